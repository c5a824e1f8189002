/*
 * Builds the detail sheet of one calendar item and shows it over the current screen. The
 * KCalEventSheet constructor turns the item into widgets once, leaving out the status, info lines
 * and description that are empty, and puts them in a scroll area. kShowCalendarEventSheet() finds
 * the overlay host of the calling widget, hands it a new sheet and waits for the host's task to
 * end.
 */
#include "screens/calendar/event_sheet.h"
#include "screens/calendar/calendar_palette.h"

#include "l10n/s.h"
#include "screens/calendar/calendar_type.h"
#include "ui/kit/chips.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Makes one row of icon and selectable text; the key becomes the row's object name, and the parent
// owns the row.
QWidget *infoLine(const QString &icon, const QString &text, const QString &key, QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setObjectName(key);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(KTheme::kSpaceS);
    // Aligned to the top so that the icon stays beside the first line when a long text wraps.
    row->addWidget(new KIconView(KIcons::named(icon), 16, calpal::kMuted, line), 0, Qt::AlignTop);
    auto *label = new KKitLabel(text, calendar_type::kInfoLineLabelNormalPx, QFont::Normal,
                                calpal::kInk, line);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The stretch factor gives the label all the width the icon leaves, which is the width its
    // text wraps to.
    row->addWidget(label, 1);
    return line;
}

} // namespace

KCalEventSheet::KCalEventSheet(const CalendarItemDetail &item, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cal-event-sheet"));
    setAccessibleName(S::t(QStringLiteral("cal_event_details")));
    const QColor accent = KTheme::fromCss(item.accent, calpal::kChosen);

    // Has no parent yet: the content is built first and handed to the scroll area at the end.
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(10);

    auto *chips = new QHBoxLayout;
    chips->setSpacing(KTheme::kSpaceS);
    KMetaChipData type;
    type.label = item.typeLabel;
    type.icon = KIcons::of(item.icon, accent);
    type.color = accent;
    auto *typeChip = kMetaChip(type, body);
    typeChip->setObjectName(QStringLiteral("cal-event-type"));
    chips->addWidget(typeChip);
    // Keeps the two chips at opposite ends of the row; without a status, the type chip still keeps
    // its place at the start.
    chips->addStretch(1);
    const QString &status = item.statusLabel;
    if (!status.isEmpty()) {
        KMetaChipData statusData;
        statusData.label = status;
        statusData.color = KTheme::fromCss(item.statusText, calpal::kSlate);
        auto *statusChip = kMetaChip(statusData, body);
        statusChip->setObjectName(QStringLiteral("cal-event-status"));
        chips->addWidget(statusChip);
    }
    column->addLayout(chips);

    auto *title = new KKitLabel(item.title, calendar_type::kKCalEventSheetTitleBoldPx, QFont::Bold,
                                calpal::kInk, body);
    title->setObjectName(QStringLiteral("cal-event-title"));
    title->setWordWrap(true);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(title);

    // Paired by index with kIcons: entry 1 joins the location with "place" and names its row
    // cal-event-location. A new entry needs its icon at the same position and a higher loop bound.
    // The pointers refer to the caller's item and are used only within this constructor.
    const std::pair<const char *, const QString *> lines[] = {{"time", &item.time},
                                                              {"location", &item.location},
                                                              {"subtitle", &item.subtitle},
                                                              {"calendar", &item.calendar}};
    static constexpr const char *kIcons[] = {"schedule", "place", "person", "calendar_today"};
    for (int i = 0; i < 4; ++i) {
        const char *key = lines[i].first;
        const char *icon = kIcons[i];
        const QString &text = *lines[i].second;
        // An empty text gets no row at all, so no lone icon or gap is left. An item with just a
        // time and a location shows two rows.
        if (!text.isEmpty())
            column->addWidget(infoLine(QString::fromLatin1(icon), text,
                                       QStringLiteral("cal-event-") + QString::fromLatin1(key),
                                       body));
    }
    const QString &description = item.description;
    if (!description.isEmpty()) {
        auto *paragraph =
            new KKitLabel(description, calendar_type::kKCalEventSheetParagraphNormalPx,
                          QFont::Normal, KTheme::kText, body);
        paragraph->setObjectName(QStringLiteral("cal-event-description"));
        paragraph->setWordWrap(true);
        paragraph->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(paragraph);
    }
    auto *web = new KOpenWebButton(item.webUrl, body);
    web->setObjectName(QStringLiteral("cal-event-web"));
    column->addWidget(web);
    // Takes up spare height, so that short content stays together at the top.
    column->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    // The margins belong to the body instead, so they scroll with the content and the scroll area
    // reaches the sheet's edges.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new KContentScroll(body, this));
}

// The item is taken by value so that the coroutine keeps its own copy and does not depend on the
// caller's.
QCoro::Task<void> kShowCalendarEventSheet(QWidget *context, CalendarItemDetail item)
{
    // With no context or no overlay host the call ends quietly and nothing is shown.
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return;
    // Takes keyboard focus from the widget behind before the sheet opens, so that typing does not
    // go on reaching it.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    KOverlayOptions options;
    options.dragHandle = true;
    options.radius = 18;
    options.maxHeightFactor = 1.0;
    options.surface = KTheme::kSurface;
    options.objectName = QStringLiteral("cal-event-surface");
    // The result is dropped: the sheet only displays, so the caller learns no more than that the
    // task has ended.
    QCoro::Task<std::optional<QVariant>> shown = host->showSheet(new KCalEventSheet(item), options);
    co_await std::move(shown);
}
