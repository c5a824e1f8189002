/*
 * Shows the stock that already exists around an item being entered: an error, a progress bar, a
 * note that there is none, or a box with filter chips, a same-size warning and cards of grouped
 * items. The owner hands in a complete state through `setValues`, and `rebuild` replaces the whole
 * content from it. Opening a group or listing all its rows is the panel's own state, kept by group
 * key across rebuilds. The filter chips and the item buttons change nothing here: they call the
 * owner's callbacks, and a new filter shows only with the next `setValues`.
 */
#include "screens/dadi_stock/widgets/stock_existing_panel.h"

#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_stock/dadi_stock_qr.h"
#include "screens/dadi_stock/dadi_stock_type.h"
#include "screens/dadi_stock/model/jis_catalog.h"
#include "ui/image/image.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/panes.h"
#include "ui/kit/sections.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr QColor kExistingBlue = KRole::kAccentStrong;
constexpr QColor kExistingOrange = KRole::kAttention;
constexpr QColor kExistingGrey = KRole::kTextMuted;
constexpr QColor kExistingInk = KRole::kFloorBarText;
// Rows an open group lists before the rest waits behind a button: of 9 items 6 are shown and the
// button offers 3.
constexpr int kExistingListed = 6;

// The colours arrive as the text macros that the style sheets join at compile time, and are turned
// into `QColor` here for the frame.
QFrame *existingBox(const QString &key, const char *fill, const char *border, int radius,
                    QWidget *parent)
{
    return kFramedBox(key, QColor(QLatin1String(fill)), QColor(QLatin1String(border)), radius,
                      parent);
}

// The ink goes to the label as a colour and the fill through the style sheet. Wrapping is off so
// that the pill stays on one line.
QLabel *existingBadge(const QString &text, const char *fill, const char *ink, QWidget *parent)
{
    QLabel *badge = dadiDeviceLabel(text, dadi_stock_type::kExistingBadgeBoldPx, QFont::Bold,
                                    QColor(QLatin1String(ink)), parent);
    badge->setWordWrap(false);
    badge->setStyleSheet(QStringLiteral("background:%1;border-radius:8px;padding:1px 7px;")
                             .arg(QLatin1String(fill)));
    return badge;
}

/// A rounded square photo, the inventory placeholder without one or when it fails.
QWidget *existingPhoto(const QString &url, int side, QWidget *parent)
{
    // Builds a new box on each call, because the image takes two of them and a widget can sit in
    // only one place. The box has no parent yet; whoever calls this has to give it an owner.
    const auto placeholder = [side] {
        auto *box = new QLabel;
        box->setFixedSize(side, side);
        box->setAlignment(Qt::AlignCenter);
        box->setPixmap(dadiStockIcon(QStringLiteral("fa-boxes-stacked"), kExistingGrey, side / 2)
                           .pixmap(side / 2, side / 2));
        box->setStyleSheet(QStringLiteral("background:" KCSS_SURFACE_MUTED ";border-radius:10px;"));
        return box;
    };
    // Without an address no image is created, and the placeholder itself becomes the photo at the
    // same size.
    if (url.trimmed().isEmpty()) {
        QWidget *box = placeholder();
        // Nothing else takes this box over, so it gets its parent here; without one it would be a
        // window of its own.
        box->setParent(parent);
        return box;
    }
    KImage::Options options;
    options.url = DadiApi::absolute(url.trimmed());
    options.width = side;
    options.height = side;
    options.radius = 10;
    // One box for the time of loading and a second for a failed load.
    options.placeholder = placeholder();
    options.fallback = placeholder();
    auto *image = new KImage(std::move(options), parent);
    image->setFixedSize(side, side);
    return image;
}

// The one look of the item buttons. `ink` colours both icon and text, so the two cannot drift
// apart; `key` becomes the object name and repeats for every item, so it does not identify a
// single button.
QPushButton *existingAction(const QString &key, const QString &text, const QString &icon,
                            const char *ink, const char *fill, const char *border, QWidget *parent)
{
    auto *button = new QPushButton(dadiStockIcon(icon, QColor(QLatin1String(ink)), 14),
                                   kPlainButtonText(text), parent);
    button->setObjectName(key);
    button->setMinimumHeight(40);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:%2;border:1px solid %3;"
                                         "border-radius:6px;padding:0 10px;font-weight:600;}")
                              .arg(QLatin1String(ink), QLatin1String(fill), QLatin1String(border)));
    return button;
}

} // namespace

// Follows the rules of `jisFmt`, so an empty pattern gives an empty text even when there are
// values.
QString stockExistingFmt(const QString &pattern, const QStringList &values)
{
    return jisFmt(pattern, values);
}

QList<DadiStockExistingItem>
stockExistingExactItems(const std::optional<DadiStockExistingPage> &answer,
                        const QString &stockType)
{
    // No answer yet and an answer without a match both give an empty list; a caller that has to
    // tell them apart must look at `answer`.
    return answer ? answer->exactItems(stockType) : QList<DadiStockExistingItem>();
}

StockExistingPanel::StockExistingPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dadi-stock-existing"));
    // This outer layout lives as long as the panel and holds one widget, the content that
    // `rebuild` swaps. Until the first `setValues` the panel is empty.
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
}

// Rebuilds on every call, even with equal values. The open and show-all marks are not cleared, so
// a group whose key comes back in a new answer keeps its state.
void StockExistingPanel::setValues(StockExistingPanelValues values)
{
    m_values = std::move(values);
    rebuild();
}

// Captions come with the answer, so before the first result each one is "". Code that runs without
// a result needs its own fallback, as the error text has.
QString StockExistingPanel::caption(const char *key) const
{
    if (!m_values.result)
        return {};
    return m_values.result->caption(QString::fromLatin1(key));
}

void StockExistingPanel::rebuild()
{
    // A button of the old content may be the one that asked for this: it goes after the event.
    if (m_content) {
        // Deletion waits for the event loop, so the old content is hidden and taken out of the
        // layout now; otherwise old and new would share the panel until then.
        m_content->hide();
        m_column->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    m_column->addWidget(m_content);
    // A reference into the panel's own state, good for the length of this call. The click handlers
    // below therefore capture copies and not `v`.
    const StockExistingPanelValues &v = m_values;

    // An error comes before everything else: a result that is still held is not drawn and only
    // lends its `error` caption.
    if (v.error) {
        QFrame *box = existingBox(QStringLiteral("dadi-stock-existing-error"), KCSS_ATTENTION_SOFT,
                                  KCSS_ORANGE_200, 10, m_content);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(12, 10, 12, 10);
        QString pattern = caption("error");
        // Without a result there is no caption, and an empty pattern would swallow the message;
        // "%s" shows it bare.
        if (pattern.isEmpty())
            pattern = QStringLiteral("%s");
        QLabel *text = dadiDeviceLabel(stockExistingFmt(pattern, {*v.error}),
                                       dadi_stock_type::kStockExistingPanelTextDemiBoldPx,
                                       QFont::DemiBold, KRole::kAttentionDeep, box);
        text->setObjectName(QStringLiteral("dadi-stock-existing-error-text"));
        row->addWidget(text);
        column->addWidget(box);
        return;
    }
    // The bar is for the first load only. While a later one runs, the old result stays in view
    // with a small spinner in its head. With neither result nor loading the content stays empty.
    if (!v.result) {
        if (v.loading) {
            auto *bar = KLoading::bar(m_content, 2);
            bar->setObjectName(QStringLiteral("dadi-stock-existing-progress"));
            column->setContentsMargins(0, 6, 0, 6);
            column->addWidget(bar);
        }
        return;
    }
    const DadiStockExistingPage &answer = *v.result;
    const qint64 total = answer.total;
    // Nothing in any type. Having none in the chosen type alone is another case, handled at the
    // end of the box.
    if (total == 0) {
        QFrame *box = existingBox(QStringLiteral("dadi-stock-existing-none"), KCSS_SUCCESS_SOFT,
                                  KCSS_GREEN_200, 10, m_content);
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(KTheme::kSpaceS);
        row->addWidget(new KFaIcon(QStringLiteral("fa-check"), 14, KRole::kSuccessStrong, box));
        QLabel *text =
            dadiDeviceLabel(caption("none"), dadi_stock_type::kStockExistingPanelTextDemiBoldPx,
                            QFont::DemiBold, KRole::kSuccessDeep, box);
        text->setObjectName(QStringLiteral("dadi-stock-existing-none-text"));
        row->addWidget(text, 1);
        column->addWidget(box);
        return;
    }

    // The type's name and count as the answer has them.
    QString typeLabel = v.typeLabel.isEmpty() ? v.stockType : v.typeLabel;
    qint64 typeCount = 0;
    // An entry for the chosen type replaces the owner's label, and one with an empty label gives
    // the type's code. Without an entry the label stays as set above and the count stays 0.
    for (const DadiStockTypeCount &entry : answer.typeCounts) {
        if (entry.stockType != v.stockType)
            continue;
        typeLabel = entry.label.isEmpty() ? v.stockType : entry.label;
        typeCount = entry.count;
        break;
    }
    // The filter needs a type: `sameTypeOnly` without one is ignored, just as no chips are shown
    // then.
    const bool filtered = !v.stockType.isEmpty() && v.sameTypeOnly;
    const qint64 inType = answer.totalInType;

    QFrame *box = existingBox(QStringLiteral("dadi-stock-existing-box"), KCSS_MIST_BLUE,
                              KCSS_LIGHT_BLUE, 12, m_content);
    auto *inside = new QVBoxLayout(box);
    inside->setContentsMargins(12, 10, 12, 12);
    inside->setSpacing(KTheme::kSpaceS);
    auto *head = new QWidget(box);
    auto *headFlow = new KFlowLayout(head, 8, 6);
    headFlow->setContentsMargins(0, 0, 0, 0);
    headFlow->addWidget(new KFaIcon(QStringLiteral("fa-layer-group"), 15, kExistingBlue, head));
    headFlow->addWidget(dadiDeviceLabel(caption("title"),
                                        dadi_stock_type::kStockExistingPanelBoldPx, QFont::Bold,
                                        kExistingInk, head));
    // The number follows the filter: with 12 items of which 3 are of the type, it reads 3 with the
    // filter on and 12 with it off.
    QLabel *count = existingBadge(QString::number(filtered ? inType : total), KCSS_ACCENT_STRONG,
                                  KCSS_SURFACE, head);
    count->setObjectName(QStringLiteral("dadi-stock-existing-count"));
    headFlow->addWidget(count);
    if (!v.stockType.isEmpty()) {
        // `selected` is how the chip is drawn now, `value` what its click asks for: true for the
        // type only, false for all types.
        const auto chip = [&](const QString &key, const QString &text, bool selected, bool value) {
            auto *button = new QPushButton(kPlainButtonText(text), head);
            button->setObjectName(key);
            button->setCheckable(true);
            button->setChecked(selected);
            button->setCursor(Qt::PointingHandCursor);
            button->setStyleSheet(QStringLiteral(
                "QPushButton{background:white;color:" KCSS_TEXT_BODY
                ";border:1px solid " KCSS_BORDER_STRONG ";border-radius:12px;"
                "padding:3px 10px;}QPushButton:checked{background:" KCSS_ACCENT_STRONG
                ";color:white;border-color:" KCSS_ACCENT_STRONG ";}"));
            // `value` is captured by copy because it is gone when this lambda returns. Qt switches
            // the clicked chip's checked state by itself, and the chips are not in an exclusive
            // group, so the pair agrees with the filter again once the owner sets new values.
            connect(button, &QPushButton::clicked, this, [this, value] {
                if (onSameTypeChanged)
                    onSameTypeChanged(value);
            });
            headFlow->addWidget(button);
        };
        // Reads like "Type: Bars (3)". Both chips carry their own count, so the effect of a switch
        // can be seen before the click.
        chip(QStringLiteral("dadi-stock-existing-filter-type"),
             caption("filter_type") + QStringLiteral(": ") + typeLabel + QStringLiteral(" (") +
                 QString::number(typeCount) + QLatin1Char(')'),
             v.sameTypeOnly, true);
        chip(QStringLiteral("dadi-stock-existing-all-types"),
             caption("all_types") + QStringLiteral(" (") + QString::number(total) +
                 QLatin1Char(')'),
             !v.sameTypeOnly, false);
    }
    if (v.loading)
        headFlow->addWidget(new KLoading(14, kExistingBlue, head));
    inside->addWidget(head);

    // Only an active filter that finds nothing skips the list. Without the filter the groups are
    // shown even when the chosen type has none.
    if (!filtered || inType != 0) {
        inside->addWidget(dadiDeviceLabel(caption("subtitle"),
                                          dadi_stock_type::kStockExistingPanelNormalPx,
                                          QFont::Normal, kExistingGrey, box));
        // Asks for the chosen type whether or not the filter is on, so showing all types does not
        // change which items can raise the warning.
        const QList<DadiStockExistingItem> exact = answer.exactItems(v.stockType);
        if (!exact.isEmpty()) {
            // Only the first match is named in the warning. The reference points into `exact`,
            // which lives to the end of this block; the buttons made from it copy the item and may
            // outlive it.
            const DadiStockExistingItem &first = exact.first();
            QFrame *warning = existingBox(QStringLiteral("dadi-stock-existing-warning"),
                                          KCSS_ATTENTION_SOFT, KCSS_ORANGE_300, 10, box);
            auto *warningColumn = new QVBoxLayout(warning);
            warningColumn->setContentsMargins(12, 10, 12, 10);
            warningColumn->setSpacing(KTheme::kSpaceXs);
            auto *title = new QHBoxLayout;
            title->addWidget(new KFaIcon(QStringLiteral("fa-triangle-exclamation"), 14,
                                         kExistingOrange, warning));
            title->addWidget(dadiDeviceLabel(caption("size_exists"),
                                             dadi_stock_type::kStockExistingPanelBoldPx2,
                                             QFont::Bold, kExistingOrange, warning),
                             1);
            warningColumn->addLayout(title);
            warningColumn->addWidget(dadiDeviceLabel(
                first.name + QStringLiteral(" · ") + first.spec + QStringLiteral(" · ") +
                    caption("col_stock") + QLatin1Char(' ') + first.currentStockLabel,
                dadi_stock_type::kStockExistingPanelDemiBoldPx, QFont::DemiBold, kExistingInk,
                warning));
            warningColumn->addWidget(dadiDeviceLabel(caption("size_exists_hint"),
                                                     dadi_stock_type::kStockExistingPanelNormalPx,
                                                     QFont::Normal, kExistingGrey, warning));
            warningColumn->addWidget(actions(first));
            inside->addWidget(warning);
        }
        const QList<DadiStockExistingGroup> &groups = answer.groups;
        // The position goes along because it decides whether a card starts open, and the count of
        // groups with it.
        for (int i = 0; i < groups.size(); ++i)
            inside->addWidget(groupCard(groups.at(i), i, int(groups.size())));
    } else {
        // The number is the total over all types: with 12 items and none in the type the text gets
        // 12, which tells the user that the other chip has something to show.
        QLabel *none = dadiDeviceLabel(
            stockExistingFmt(caption("none_in_type"), {QString::number(total)}),
            dadi_stock_type::kStockExistingPanelNoneNormalPx, QFont::Normal, kExistingGrey, box);
        none->setObjectName(QStringLiteral("dadi-stock-existing-none-in-type"));
        inside->addWidget(none);
    }
    column->addWidget(box);
}

// Builds one card: a head with photo, name, size count and type badges, and below it the rows when
// it is open. The open state is worked out anew at each rebuild from the position and the stored
// flip.
QWidget *StockExistingPanel::groupCard(const DadiStockExistingGroup &group, int index, int groups)
{
    // The key under which the flip and show-all marks are stored. A group without its own key uses
    // its position, so its marks stay with the place and not with the group when the order
    // changes.
    const QString key = group.key.value_or(QString::number(index));
    const QList<DadiStockExistingItem> &items = group.items;
    // The answer may count more items than it sends; without a count the items sent are the count.
    const qint64 count = group.count.value_or(items.size());
    // The first group starts open and the later ones closed.
    bool open = !(index >= 1 && groups >= 2);
    // `m_flipped` stores a departure from the default, not "open": a flip closes the first group
    // and opens the third. A key that was not clicked reads as false.
    if (m_flipped.value(key))
        open = !open;

    // Made without a parent; the caller has to add the card to a layout, which takes it over.
    QFrame *card =
        existingBox(QStringLiteral("dadi-stock-existing-group-") + QString::number(index),
                    KCSS_SURFACE, KCSS_BORDER, 12, nullptr);
    card->setProperty("groupKey", key);
    card->setProperty("open", open);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(6);
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    // Also handed to the rows, which leave out a photo equal to it.
    const QString &groupPhoto = group.photoUrl;
    head->addWidget(existingPhoto(groupPhoto, 44, card));
    auto *names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(dadiDeviceLabel(group.name, dadi_stock_type::kGroupCardBoldPx, QFont::Bold,
                                     kExistingInk, card));
    auto *line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(dadiDeviceLabel(stockExistingFmt(caption("sizes"), {QString::number(count)}),
                                    dadi_stock_type::kGroupCardDemiBoldPx, QFont::DemiBold,
                                    kExistingBlue, card));
    if (m_values.result) {
        // The answer's type counts serve as the list of type names here. A type without an entry,
        // or whose entry has no label, shows its code.
        for (const QString &type : group.stockTypes) {
            QString label = type;
            for (const DadiStockTypeCount &entry : m_values.result->typeCounts) {
                if (entry.stockType == label && !entry.label.isEmpty())
                    label = entry.label;
            }
            line->addWidget(existingBadge(label, KCSS_SURFACE_MUTED, KCSS_TEXT_SECONDARY, card));
        }
    }
    line->addStretch(1);
    names->addLayout(line);
    head->addLayout(names, 1);
    auto *toggle = new QToolButton(card);
    toggle->setObjectName(QStringLiteral("dadi-stock-existing-toggle"));
    toggle->setAutoRaise(true);
    toggle->setFixedSize(36, 36);
    toggle->setIcon(
        dadiStockIcon(open ? QStringLiteral("fa-chevron-up") : QStringLiteral("fa-chevron-down"),
                      kExistingGrey, 14));
    // Qt draws a tool tip that looks like markup as rich text, so tags in a caption are escaped.
    toggle->setToolTip((open ? caption("collapse") : caption("expand")).toHtmlEscaped());
    // The handler owns a copy of the key, since `key` ends with this call. The rebuild it starts
    // also discards this very button, which works because the old content is deleted only after
    // the event.
    connect(toggle, &QToolButton::clicked, this, [this, key] {
        m_flipped[key] = !m_flipped.value(key);
        rebuild();
    });
    head->addWidget(toggle);
    column->addLayout(head);
    // A closed card ends here: its rows and their photos are not even created, which keeps long
    // answers cheap to rebuild.
    if (!open)
        return card;
    // Show-all is remembered by key and is not cleared by closing, so a group opened again still
    // lists everything.
    const qsizetype listed =
        m_showAll.contains(key) ? items.size() : std::min<qsizetype>(items.size(), kExistingListed);
    for (qsizetype i = 0; i < listed; ++i)
        column->addWidget(itemRow(items.at(i), groupPhoto));
    if (listed < items.size()) {
        auto *more = new QPushButton(
            stockExistingFmt(caption("show_more"), {QString::number(items.size() - listed)}), card);
        more->setObjectName(QStringLiteral("dadi-stock-existing-show-more"));
        more->setFlat(true);
        more->setMinimumHeight(40);
        more->setStyleSheet(QStringLiteral("QPushButton{color:" KCSS_ACCENT_STRONG
                                           ";font-weight:600;border:none;}"));
        // Only marks the group and rebuilds; the next pass then takes the full length and leaves
        // this button out.
        connect(more, &QPushButton::clicked, this, [this, key] {
            m_showAll.insert(key);
            rebuild();
        });
        column->addWidget(more);
    } else if (count > items.size()) {
        // Reached only when all the items sent are listed. With a count of 40 and 25 items sent it
        // says 15; while the button above is there, this note waits until it has been used.
        QLabel *hidden = dadiDeviceLabel(
            stockExistingFmt(caption("more_hidden"), {QString::number(count - items.size())}),
            dadi_stock_type::kGroupCardHiddenNormalPx, QFont::Normal, kExistingGrey, card);
        hidden->setObjectName(QStringLiteral("dadi-stock-existing-more-hidden"));
        column->addWidget(hidden);
    }
    return card;
}

// Builds one item's row: an optional photo, a middle column with size, badges and buttons, and the
// stock at the right. Like the card it has no parent until the caller adds it to a layout.
QWidget *StockExistingPanel::itemRow(const DadiStockExistingItem &item, const QString &groupPhoto)
{
    const bool exact = item.sizeExact;
    const bool zero = item.isZero;
    auto *row = new QFrame;
    row->setObjectName(QStringLiteral("dadi-stock-existing-item"));
    row->setProperty("itemId", item.id);
    // The selector names this row's object name, so that background and borders stay off the
    // labels inside; the two names have to change together. The left border is 4 px wide for every
    // row and only transparent without an exact match, so the texts line up.
    row->setStyleSheet(
        QStringLiteral("#dadi-stock-existing-item{background:%1;border:none;"
                       "border-left:4px solid %2;border-top:1px solid " KCSS_SURFACE_MUTED ";}")
            .arg(exact ? QStringLiteral(KCSS_ATTENTION_SOFT) : QStringLiteral("transparent"),
                 exact ? QStringLiteral(KCSS_ORANGE_500) : QStringLiteral("transparent")));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(8, 8, 4, 8);
    line->setSpacing(10);
    const QString &photo = item.photoUrl;
    // A photo of its own is drawn only when it differs from the one in the card's head. A row
    // without one gets no placeholder, and its text moves to the left.
    if (!photo.isEmpty() && photo != groupPhoto)
        line->addWidget(existingPhoto(photo, 32, row), 0, Qt::AlignTop);
    auto *middle = new QVBoxLayout;
    middle->setSpacing(KTheme::kSpaceXs);
    auto *specLine = new QHBoxLayout;
    specLine->setSpacing(6);
    const QString &spec = item.spec;
    // An item without a size says so in a faint tone instead of leaving a gap.
    specLine->addWidget(spec.isEmpty()
                            ? dadiDeviceLabel(caption("no_size"), dadi_stock_type::kItemRowNormalPx,
                                              QFont::Normal, KRole::kTextFaint, row)
                            : dadiDeviceLabel(spec, dadi_stock_type::kItemRowBoldPx, QFont::Bold,
                                              kExistingInk, row));
    if (exact)
        specLine->addWidget(
            existingBadge(caption("same_size_badge"), KCSS_ORANGE_500, KCSS_SURFACE, row));
    specLine->addStretch(1);
    middle->addLayout(specLine);
    auto *badges = new QWidget(row);
    auto *flow = new KFlowLayout(badges, 6, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(existingBadge(item.stockTypeLabel, KCSS_INDIGO_100, KCSS_INDIGO_800, badges));
    if (!item.categoryLabel.isEmpty())
        flow->addWidget(
            existingBadge(item.categoryLabel, KCSS_SURFACE_MUTED, KCSS_TEXT_SECONDARY, badges));
    // Walks pointers to the members so that no text is copied. The order is the one shown, and
    // empty texts add no label and no gap.
    for (const QString *text : {&item.model, &item.location, &item.code}) {
        const QString &note = *text;
        if (!note.isEmpty())
            flow->addWidget(dadiDeviceLabel(note, dadi_stock_type::kItemRowNormalPx2, QFont::Normal,
                                            kExistingGrey, badges));
    }
    middle->addWidget(badges);
    middle->addWidget(actions(item));
    line->addLayout(middle, 1);
    auto *stock = new QVBoxLayout;
    stock->setSpacing(0);
    stock->addWidget(dadiDeviceLabel(caption("col_stock"), dadi_stock_type::kItemRowNormalPx3,
                                     QFont::Normal, kExistingGrey, row),
                     0, Qt::AlignRight);
    // The warning colour follows the item's own zero flag, not the text of the label, which may
    // carry a unit or another format.
    stock->addWidget(dadiDeviceLabel(item.currentStockLabel, dadi_stock_type::kItemRowBoldPx2,
                                     QFont::Bold,
                                     zero ? KRole::kDangerStrong : DadiTokens::kRoutine.fg, row),
                     0, Qt::AlignRight);
    if (zero)
        stock->addWidget(dadiDeviceLabel(caption("zero"), dadi_stock_type::kItemRowNormalPx3,
                                         QFont::Normal, KRole::kDangerStrong, row),
                         0, Qt::AlignRight);
    // Keeps the stock at the top when the middle column is the taller one.
    stock->addStretch(1);
    line->addLayout(stock);
    return row;
}

// Builds the buttons for one item, used by both the same-size warning and the rows, so an item has
// the same choices in both places. The returned widget has no parent until a layout takes it.
QWidget *StockExistingPanel::actions(const DadiStockExistingItem &item)
{
    auto *row = new QWidget;
    auto *flow = new KFlowLayout(row, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    QPushButton *open = existingAction(QStringLiteral("dadi-stock-existing-open"), caption("open"),
                                       QStringLiteral("fa-arrow-up-right-from-square"),
                                       KCSS_TEXT_BODY, KCSS_SURFACE, KCSS_BORDER_STRONG, row);
    // The item is captured by copy because the answer it came from may be replaced while this
    // button still exists, for instance when the callback itself sets new values. The callback is
    // looked up at the click, so it may be set after the panel was built, or not at all.
    connect(open, &QPushButton::clicked, this, [this, item] {
        if (onOpen)
            onOpen(item);
    });
    flow->addWidget(open);
    // Offered when the item brings its own entry address or the answer allows adjustments; one of
    // the two is enough. Which way the entry then goes is up to the owner's callback.
    if (!item.entryUrl.isEmpty() || (m_values.result && m_values.result->canAdjust)) {
        QPushButton *entry = existingAction(
            QStringLiteral("dadi-stock-existing-entry"), caption("entry"),
            QStringLiteral("fa-plus"), KCSS_SUCCESS_STRONG, KCSS_SUCCESS_SOFT, KCSS_SUCCESS, row);
        connect(entry, &QPushButton::clicked, this, [this, item] {
            if (onEntry)
                onEntry(item);
        });
        flow->addWidget(entry);
    }
    // Needs no right or address, so it is there for every item, as is the open button.
    QPushButton *model = existingAction(
        QStringLiteral("dadi-stock-existing-use-model"), caption("use_model_short"),
        QStringLiteral("fa-copy"), KCSS_ACCENT_STRONG, KCSS_SURFACE, KCSS_ACCENT_LINE_STRONG, row);
    connect(model, &QPushButton::clicked, this, [this, item] {
        if (onUseAsModel)
            onUseAsModel(item);
    });
    flow->addWidget(model);
    return row;
}
