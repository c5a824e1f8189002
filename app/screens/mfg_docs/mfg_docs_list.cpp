// The list tab of the documents screen: summary cards, filters, the table and the cards.
#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/mfg_docs/md_kit.h"
#include "screens/mfg_docs/md_list_parts.h"
#include "screens/mfg_docs/md_views.h"
#include "screens/mfg_docs/mfg_docs_palette.h"
#include "screens/mfg_docs/mfg_docs_screen.h"
#include "screens/mfg_docs/mfg_docs_type.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include <cmath>
#include <memory>

namespace mdlist {

constexpr int kCardGap = 10;
// The summary cards and the tap areas drawn as cards round their corners by this one value, so
// changing it keeps the cards, the table and the filter frame alike.
constexpr int kCardRadius = 10;

// Builds a label without a parent; the layout it is added to gives it one. `maxLines` picks the
// mode: 1 keeps the text on one line, 0 wraps without a limit, and 2 or more wraps and caps the
// height. With a line spacing of 18 and `maxLines` 2 the cap is 18 * 2 + 2 = 38 pixels.
KKitLabel *plain(const QString &text, qreal px, QFont::Weight weight, const QColor &color,
                 int maxLines = 0)
{
    auto *label = new KKitLabel(text, px, weight, color);
    // Client names, titles and other document data go through here. Without the plain format a
    // label guesses whether its text is rich text, and a title with tags in it would be rendered
    // instead of shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(maxLines != 1);
    if (maxLines > 1) {
        const QFontMetrics fm(KKitStyle::font(px, weight));
        label->setMaximumHeight(fm.lineSpacing() * maxLines + 2);
    }
    return label;
}

QString dash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("—") : text;
}

// Each option is a pair of stored value and shown label: the value goes into the item data, where
// the change handler reads it back, and the label is what the user sees. A `value` that matches no
// option leaves the first entry chosen, which the callers here make the "no filter" entry with an
// empty value.
QComboBox *select(const QString &key, const QList<std::pair<QString, QString>> &options,
                  const QString &value)
{
    auto *box = new QComboBox;
    box->setObjectName(key);
    int current = 0;
    for (int i = 0; i < options.size(); ++i) {
        box->addItem(options[i].second, options[i].first);
        if (options[i].first == value)
            current = i;
    }
    box->setCurrentIndex(current);
    return box;
}

// The key becomes the object name, by which the widget can be found. The field starts with the
// stored filter text, so rebuilding the form keeps what the user typed.
QLineEdit *textField(const QString &key, const QString &value, const QString &hint)
{
    auto *field = new QLineEdit(value);
    field->setObjectName(key);
    field->setPlaceholderText(hint);
    field->setClearButtonEnabled(true);
    return field;
}

/// A caption above a control.
QWidget *labelled(const QString &caption, QWidget *control, int width)
{
    // The layout takes the control over, so the returned box owns it and deletes it. A width of 0
    // leaves the box free to fill the space it gets, which the narrow form relies on; an empty
    // caption adds no label at all, so the control then sits at the top of the box.
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    if (!caption.isEmpty())
        column->addWidget(
            plain(caption, mfg_docs_type::kLabelledDemiBoldPx, QFont::DemiBold, mdpal::kMuted, 1));
    column->addWidget(control);
    if (width > 0)
        box->setFixedWidth(width);
    return box;
}

} // namespace mdlist

// ---- small views

QColor mdDotColor(const QString &dot)
{
    // Reads a colour text as a hexadecimal number and makes it opaque: "#1A2B3C" loses its "#",
    // parses to 0x1A2B3C and gets the alpha byte 0xFF. Empty text, characters that are not
    // hexadecimal and more than six digits (so also a form with alpha) fall back to indigo. Fewer
    // digits count as the low end of the number: "FF" is pure blue.
    QString hex = dot;
    hex.remove(u'#');
    bool ok = false;
    const uint rgb = hex.toUInt(&ok, 16);
    if (!ok || hex.isEmpty() || hex.size() > 6)
        return mdpal::kIndigo;
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

KChipLabel *mdPill(const QString &text, const QColor &background, const QColor &foreground,
                   const QString &icon)
{
    // Without an icon name the icon size is set to 0 and an empty icon is handed over. With one,
    // the icon is 12 pixels and is inked in the foreground colour, so that it matches the text.
    const KChipStyle style =
        mdpal::kPill.withIcon(icon.isEmpty() ? 0 : 12, 4).withTone(kToneOn(foreground, background));
    return new KChipLabel(text, style, icon.isEmpty() ? QIcon() : KIcons::named(icon, foreground));
}

// The label is kept as the button's own text, which both `sizeHint` and `paintEvent` read. The
// text is set as the accessible name too, since the button paints itself.
MdTabButton::MdTabButton(const QString &label, const QString &icon, bool chosen, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_chosen(chosen)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    KKitStyle::followTextScale(this);
}

QSize MdTabButton::sizeHint() const
{
    const QFontMetricsF fm(KKitStyle::font(mfg_docs_type::kMdTabButtonPx, QFont::DemiBold));
    // The sum mirrors the positions in `paintEvent`: 14 on the left, a 16 pixel icon, a gap of 6,
    // the text and 14 on the right. A text 60.3 wide is rounded up to 61 and gives 111; painting
    // then leaves it 111 - 50 = 61. Rounding down, or changing one place without the other, would
    // cut the last letter.
    return {int(std::ceil(fm.horizontalAdvance(text()))) + 16 + 6 + 28, 38};
}

void MdTabButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = m_chosen ? mdpal::kConfirm : mdpal::kSurface;
    const QColor ink = m_chosen ? mdpal::kSurface : mdpal::kInk;
    const QPainterPath shape = KKitStyle::roundedPath(QRectF(rect()), 8);
    p.fillPath(shape, fill);
    p.strokePath(shape, QPen(m_chosen ? mdpal::kConfirm : mdpal::kCardLine, 1));
    KKitStyle::paintInteraction(p, shape, underMouse(), isDown(), hasFocus());
    KKitStyle::paintIcon(p, QRectF(14, (height() - 16) / 2.0, 16, 16), KIcons::named(m_icon, ink),
                         ink);
    p.setFont(KKitStyle::font(mfg_docs_type::kMdTabButtonPx, QFont::DemiBold));
    p.setPen(ink);
    // The text starts at 36, which is the left space 14 plus the icon 16 plus the gap 6. The 50
    // taken from the width is that 36 plus the right space of 14.
    p.drawText(QRectF(36, 0, width() - 50, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

MdSummaryCard::MdSummaryCard(const QString &label, qint64 count, const QColor &dot, bool chosen,
                             QWidget *parent)
    : QAbstractButton(parent), m_count(count), m_dot(dot), m_chosen(chosen)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The width hint is ignored so that the grid alone sets the width: with equal column stretches
    // the cards come out equally wide, whatever their labels. The height stays fixed at the hint,
    // which depends on the fonts.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    KKitStyle::followTextScale(this);
}

QSize MdSummaryCard::sizeHint() const
{
    const QFontMetricsF big(KKitStyle::font(mfg_docs_type::kMdSummaryCardPx, QFont::Bold));
    const QFontMetricsF small(
        KKitStyle::font(mfg_docs_type::kMdSummaryCardMediumPx, QFont::Medium));
    // The height holds the number, two label lines and 24 pixels of space: 10 above the number, 2
    // between number and label and 12 below. Room for the second line is kept even for short
    // labels, so all the cards of a row have the same height.
    return {140, int(std::ceil(big.height() + 2 * small.lineSpacing())) + 24};
}

QSize MdSummaryCard::minimumSizeHint() const
{
    return {60, sizeHint().height()};
}

void MdSummaryCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline is inset by half a pixel so that a pen 1 wide, which is centred on the path,
    // covers whole pixels and stays inside the widget instead of losing its outer half at the
    // edge.
    const QPainterPath shape =
        KKitStyle::roundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), mdlist::kCardRadius);
    p.fillPath(shape, m_chosen ? mdpal::kIndigoSoft : mdpal::kSurface);
    p.strokePath(shape, QPen(m_chosen ? mdpal::kIndigo : mdpal::kCardLine, m_chosen ? 1.5 : 1));
    KKitStyle::paintInteraction(p, shape, underMouse(), isDown(), hasFocus());
    const QFont big = KKitStyle::font(mfg_docs_type::kMdSummaryCardPx, QFont::Bold);
    const QFontMetricsF bfm(big);
    p.setFont(big);
    p.setPen(mdpal::kInk);
    p.drawText(QRectF(12, 10, width() - 24, bfm.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QString::number(m_count));
    const QFont small = KKitStyle::font(mfg_docs_type::kMdSummaryCardMediumPx, QFont::Medium);
    const QFontMetricsF sfm(small);
    // Start of the label block: the top space, the number's height and a gap of 2. The dot and the
    // label are both placed from this value, so they move together when the font size changes.
    const qreal top = 10 + bfm.height() + 2;
    p.setPen(Qt::NoPen);
    p.setBrush(m_dot);
    // Centres the 8 pixel dot on the first label line, not on the whole block. With a line spacing
    // of 18 it sits 5 below `top`, and stays there when the label wraps to a second line.
    p.drawEllipse(QRectF(12, top + (sfm.lineSpacing() - 8) / 2, 8, 8));
    p.setFont(small);
    p.setPen(mdpal::kMuted);
    // The label starts at 26: 12 of side space, 8 for the dot and a gap of 6. The 38 taken from
    // the width adds the 12 on the right, so a wrapped second line lines up under the first and
    // not under the dot.
    p.drawText(QRectF(26, top, width() - 38, sfm.lineSpacing() * 2),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
}

// An area that may react to a tap, draw a card ground, or both. An empty `onTap` is allowed and
// makes it a mere frame, as the filter box and the table use it; with `card` false it paints
// nothing and its parent shows through.
MdTapArea::MdTapArea(std::function<void()> onTap, bool card, QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap)), m_card(card)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_StyledBackground, false);
}

void MdTapArea::tap()
{
    // The callback is copied before it is called. If it leads to this widget being deleted, the
    // member goes with it, while the copy lives until the call returns; calling the member
    // directly would destroy the function, and the values it captured, while it runs.
    if (const auto onTap = m_onTap)
        onTap();
}

void MdTapArea::paintEvent(QPaintEvent *)
{
    if (!m_card)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape =
        KKitStyle::roundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), mdlist::kCardRadius);
    p.fillPath(shape, mdpal::kSurface);
    p.strokePath(shape, QPen(mdpal::kCardLine, 1));
}

void MdTapArea::mouseReleaseEvent(QMouseEvent *event)
{
    // The tap counts on release and only inside the area, so a user can still cancel by dragging
    // out before letting go. Labels inside pass the mouse events they ignore up to this widget, so
    // the whole row reacts, while buttons inside it keep their own clicks.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
}

// ---- the screen's list parts

QString MfgDocsScreen::groupLabel(const MfgDocsRow &row) const
{
    // For canceled and deleted rows the label comes from the row's status, for other groups from
    // the group itself. With kind "dn", group "canceled" and status "canceled" the key is
    // "md_dn_st_canceled"; a group "x" gives "md_dn_g_x". Each group and status that can occur
    // therefore needs a text under its key.
    const QString &group = row.group;
    if (group == QLatin1String("canceled") || group == QLatin1String("deleted"))
        return S::t(QStringLiteral("md_") + m_args.kind + QStringLiteral("_st_") + row.status);
    return S::t(QStringLiteral("md_") + m_args.kind + QStringLiteral("_g_") + group);
}

// Builds the form anew from `m_filters`, so the widgets hold no state of their own that has to
// survive. There are two ways back: text fields only store what is typed and wait for Enter or the
// apply button, while lists, date and check box hand their change to `editFilters` at once. Once
// the controls are built, `m_page` must be set, since years, periods and statuses come from it.
QWidget *MfgDocsScreen::buildFilters()
{
    using namespace mdlist; // NOLINT: this function's own helpers
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("md-filters"));
    auto *outer = new QVBoxLayout(card);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(KTheme::kSpaceS);
    // Used only for its drawn card, hence the empty callback; the cursor is set back to the arrow
    // because a tap area shows the pointing hand by default.
    auto *frame = new MdTapArea({}, true);
    frame->setCursor(Qt::ArrowCursor);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(KTheme::kSpaceS);
    outer->addWidget(frame);

    // The delivery note form can be folded by its header, as it has more fields. The invoice form
    // gets no header and is shown in full each time.
    if (isDn()) {
        auto *header = new MdTapArea([this] { toggleFilterPanel(); }, false);
        header->setObjectName(QStringLiteral("md-filters-head"));
        auto *row = new QHBoxLayout(header);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(KTheme::kSpaceS);
        row->addWidget(new KIconView(KIcons::named(filtersShown() ? QStringLiteral("expand_more")
                                                                  : QStringLiteral("chevron_right"),
                                                   mdpal::kMuted),
                                     18, mdpal::kMuted));
        row->addWidget(new KIconView(KIcons::named(QStringLiteral("filter_list"), mdpal::kInk), 18,
                                     mdpal::kInk));
        row->addWidget(plain(S::t(QStringLiteral("md_filters")),
                             mfg_docs_type::kBuildFiltersDemiBoldPx, QFont::DemiBold, mdpal::kInk,
                             1));
        // The count is added before the folded form returns, so the user can see that filters are
        // in force even while their controls are hidden. With none active there is no pill.
        if (const int n = activeFilters(); n > 0) {
            auto *pill = mdPill(QString::number(n), KKitStyle::withAlpha(mdpal::kPrimary, 0.1),
                                mdpal::kPrimary);
            pill->setObjectName(QStringLiteral("md-filters-count"));
            row->addWidget(pill);
        }
        row->addStretch(1);
        column->addWidget(header);
        // A folded panel ends here with the header alone; the controls are not built. The filter
        // values are kept in `m_filters`, so folding loses nothing.
        if (!filtersShown())
            return card;
    }

    auto *controls = new QWidget;
    // Wide screens let the controls flow into as many rows as they need, narrow ones stack them.
    // The casts give both branches one type, which the conditional operator needs. The flow layout
    // gets its gaps of 10 in the constructor, so only the column has its spacing set below.
    QLayout *flow = m_wide ? static_cast<QLayout *>(new KFlowLayout(controls, 10, 10))
                           : static_cast<QLayout *>(new QVBoxLayout(controls));
    flow->setContentsMargins(0, 0, 0, 0);
    if (!m_wide)
        flow->setSpacing(10);
    // Gives the fixed width on wide screens and 0 on narrow ones, which `labelled` takes as "do
    // not fix". A field asked for at 220 thus fills the whole width of the stacked form.
    const auto width = [this](int w) { return m_wide ? w : 0; };
    // `field` points to the member of `Filters` that the edit fills, so one helper serves every
    // text filter. The connected handlers capture it by value, because they run long after this
    // function and its locals are gone.
    const auto addText = [&](const char *key, const QString &caption, QString Filters::*field,
                             const QString &hint, int w) {
        auto *edit = textField(QString::fromLatin1(key), m_filters.*field, hint);
        // Typing only stores the text and starts no search. `textEdited` reports the user's edits
        // and not text set by code, so filling the field at construction does not write back.
        connect(edit, &QLineEdit::textEdited, this,
                [this, field](const QString &text) { m_filters.*field = text; });
        connect(edit, &QLineEdit::returnPressed, this, [this] { applyFilters(); });
        flow->addWidget(labelled(caption, edit, width(w)));
    };
    const auto addSelect = [&](const char *key, const QString &caption,
                               const QList<std::pair<QString, QString>> &options,
                               QString Filters::*field, int w) {
        QComboBox *box = select(QString::fromLatin1(key), options, m_filters.*field);
        // `activated` fires only for a choice made by the user, so setting the current entry in
        // `select` triggers nothing. It also fires when the entry already chosen is picked again.
        connect(box, &QComboBox::activated, this, [this, box, field](int index) {
            // The value is copied out of the box first and the change then carries its own copy,
            // so applying it does not depend on the box, which may be replaced when the form is
            // rebuilt.
            const QString value = box->itemData(index).toString();
            editFilters([field, value](Filters &f) { f.*field = value; });
        });
        flow->addWidget(labelled(caption, box, width(w)));
    };

    addText(
        "md-f-search", S::t(QStringLiteral("md_f_search")), &Filters::search,
        S::t(isDn() ? QStringLiteral("md_f_search_ph_dn") : QStringLiteral("md_f_search_ph_inv")),
        220);
    addText("md-f-client", S::t(QStringLiteral("md_f_client")), &Filters::client, {}, 170);
    const MfgDocsPage &page = *m_page;
    if (isDn()) {
        addText("md-f-product", S::t(QStringLiteral("md_f_product")), &Filters::product, {}, 130);
        addText("md-f-order", S::t(QStringLiteral("md_f_order")), &Filters::order, {}, 130);

        auto *dateBox = new QWidget;
        auto *dateRow = new QHBoxLayout(dateBox);
        dateRow->setContentsMargins(0, 0, 0, 0);
        dateRow->setSpacing(KTheme::kSpaceXs);
        const QString shown = mdkit::date(m_filters.deliveryDate, S::lang());
        auto *date = new QPushButton(shown.isEmpty() ? QStringLiteral("—") : shown);
        date->setObjectName(QStringLiteral("md-f-date"));
        connect(date, &QPushButton::clicked, this, [this] {
            QPointer<MfgDocsScreen> guard(this);
            KDatePickerOptions options;
            // The filter holds the date as ISO text. With no date set the text is empty and the
            // parse gives an invalid date, so the picker is then opened without a valid initial
            // day.
            options.initial = QDate::fromString(m_filters.deliveryDate, Qt::ISODate);
            options.minimum = QDate(2018, 1, 1);
            options.maximum = QDate(2100, 1, 1);
            options.objectName = QStringLiteral("md-f-date-picker");
            // The picker is awaited in a detached coroutine. Its lambda captures nothing and gets
            // the screen and the options as parameters on purpose: parameters are copied into the
            // coroutine's frame, whereas captures live in the lambda object, a temporary that is
            // gone once this statement ends, while the coroutine is still waiting.
            kDetach(
                [](QPointer<MfgDocsScreen> screen, KDatePickerOptions opts) -> QCoro::Task<void> {
                    const std::optional<KDatePick> picked =
                        co_await KDatePicker::pick(screen.data(), std::move(opts));
                    // The screen may have been closed while the picker was open; the guarded
                    // pointer is then null and must not be used. An empty result means that no
                    // date was picked and leaves the filter as it was.
                    if (!screen || !picked)
                        co_return;
                    // Written in the same ISO form that the handler parses when the picker opens
                    // again: 5 March 2024 is stored as "2024-03-05". The format that the user sees
                    // is made separately by `mdkit::date`.
                    const QString value = picked->date.toString(QStringLiteral("yyyy-MM-dd"));
                    screen->editFilters([value](Filters &f) { f.deliveryDate = value; });
                }(guard, std::move(options)),
                QStringLiteral("mfg_docs date"));
        });
        dateRow->addWidget(date, 1);
        // The clear button exists only while a date is set, so the date button has the full width
        // otherwise.
        if (!m_filters.deliveryDate.isEmpty()) {
            auto *clear = new MdButton(
                {}, QStringLiteral("close"),
                [this] { editFilters([](Filters &f) { f.deliveryDate.clear(); }); },
                QStringLiteral("secondary"), true, true);
            clear->setObjectName(QStringLiteral("md-f-date-clear"));
            dateRow->addWidget(clear);
        }
        flow->addWidget(labelled(S::t(QStringLiteral("md_f_delivery_date")), dateBox, width(160)));

        // The first entry has an empty value, which stands for no filter, and comes first because
        // `select` falls back to it when the stored year is not among the page's years.
        QList<std::pair<QString, QString>> years{{QString(), QStringLiteral("—")}};
        for (const QString &y : page.years)
            years.append({y, y});
        addSelect("md-f-year", S::t(QStringLiteral("md_f_year")), years, &Filters::year, 100);
        QList<std::pair<QString, QString>> months{{QString(), QStringLiteral("—")}};
        // The stored value has no leading zero, the label has two digits: March is stored as "3"
        // and shown as "03". A filter holding "03" would match no entry and show as the dash.
        for (int m = 1; m <= 12; ++m)
            months.append(
                {QString::number(m), QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'))});
        addSelect("md-f-month", S::t(QStringLiteral("md_f_month")), months, &Filters::month, 90);
    } else {
        QList<std::pair<QString, QString>> periods{{QString(), S::t(QStringLiteral("md_all"))}};
        for (const QString &period : page.periods)
            periods.append({period, period});
        addSelect("md-f-period", S::t(QStringLiteral("md_f_period")), periods, &Filters::period,
                  140);
    }
    QList<std::pair<QString, QString>> statuses{{QString(), S::t(QStringLiteral("md_all"))}};
    // The server's status key stays the stored value and only the label is translated, with the
    // same kind of key that `groupLabel` uses for canceled rows.
    for (const QString &key : page.statuses) {
        statuses.append(
            {key, S::t(QStringLiteral("md_") + m_args.kind + QStringLiteral("_st_") + key)});
    }
    addSelect("md-f-status", S::t(QStringLiteral("md_f_status")), statuses, &Filters::status, 150);
    if (!isDn()) {
        auto *check = new QCheckBox(S::t(QStringLiteral("md_f_show_canceled")));
        check->setObjectName(QStringLiteral("md-f-canceled"));
        // Set before the signal is connected: `toggled` also fires for changes made by code, so
        // with the order reversed, building the form with the box checked would run `editFilters`
        // from within the build.
        check->setChecked(m_filters.showCanceled);
        connect(check, &QCheckBox::toggled, this,
                [this](bool on) { editFilters([on](Filters &f) { f.showCanceled = on; }); });
        flow->addWidget(labelled({}, check, width(190)));
    }
    auto *buttons = new QWidget;
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(KTheme::kSpaceS);
    auto *apply = new MdButton(
        S::t(QStringLiteral("md_f_apply")), QStringLiteral("search"), [this] { applyFilters(); },
        QStringLiteral("primary"), false, false);
    apply->setObjectName(QStringLiteral("md-f-apply"));
    buttonRow->addWidget(apply);
    auto *clear = new MdButton(
        S::t(QStringLiteral("md_f_clear")), QStringLiteral("clear"), [this] { clearFilters(); },
        QStringLiteral("secondary"), true, false);
    clear->setObjectName(QStringLiteral("md-f-clear"));
    buttonRow->addWidget(clear);
    buttonRow->addStretch(1);
    flow->addWidget(buttons);
    column->addWidget(controls);
    return card;
}

// Makes a card for the whole list, one for each group of the page and, for invoices, up to two
// special ones. The counts come from the page as delivered and are not computed from the rows
// shown. A click passes only the card's key to `chooseCard`.
QWidget *MfgDocsScreen::buildCards()
{
    const MfgDocsPage &page = *m_page;
    struct Card {
        QString key;
        QString label;
        qint64 count;
        QColor dot;
        bool chosen;
    };
    // True while none of the special invoice views is on. "All" and the group cards are marked
    // only then: with no group set but canceled invoices shown, the canceled card is marked and
    // "all" is not. A status filter other than "canceled" does not affect the marks.
    const bool plainList = !m_filters.showCanceled &&
                           m_filters.status != QLatin1String("canceled") &&
                           !m_filters.accessPending;
    QList<Card> cards;
    cards.append({QStringLiteral("all"), S::t(QStringLiteral("md_all")), page.allCount,
                  mdpal::kIndigo, m_filters.group.isEmpty() && plainList});
    for (const MfgDocsGroup &group : page.groups) {
        const QString &key = group.key;
        cards.append({key, S::t(QStringLiteral("md_") + m_args.kind + QStringLiteral("_g_") + key),
                      group.count, mdDotColor(group.dot), m_filters.group == key && plainList});
    }
    if (!isDn()) {
        if (page.hasAccessSummary) {
            // The card counts pending invoices, while its colour depends on overdue ones: 5
            // pending with 1 overdue shows 5 with the alert dot, 5 pending with none overdue shows
            // 5 with the unread dot.
            const bool overdue = page.accessOverdue >= 1;
            cards.append({QStringLiteral("access"), S::t(QStringLiteral("mia_pending")),
                          page.accessPending, overdue ? mdpal::kAccessAlert : mdpal::kAccessUnread,
                          m_filters.accessPending});
        }
        // No card is made for a count of 0. The card is marked both for the status filter
        // "canceled" and for the check box that shows canceled invoices, as either brings them
        // into view.
        if (const qint64 canceled = page.canceledCount; canceled > 0)
            cards.append({QStringLiteral("canceled"), S::t(QStringLiteral("md_canceled_card")),
                          canceled, mdpal::kCanceledDot,
                          m_filters.status == QLatin1String("canceled") || m_filters.showCanceled});
    }
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("md-cards"));
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(mdlist::kCardGap);
    // Wide screens put all cards in one row, narrow ones use two columns: card 4 of a narrow grid
    // (counted from 0) lands in row 4 / 2 = 2, column 4 % 2 = 0. The lower bound of 1 keeps the
    // division below from ever dividing by 0.
    const int columns = m_wide ? std::max<int>(1, int(cards.size())) : 2;
    for (int i = 0; i < cards.size(); ++i) {
        const Card &c = cards[i];
        auto *card = new MdSummaryCard(c.label, c.count, c.dot, c.chosen);
        card->setObjectName(QStringLiteral("md-card-") +
                            (c.key.isEmpty() ? QStringLiteral("_") : c.key));
        // A copy for the handler, since `c` refers into a local list that is gone when the user
        // clicks.
        const QString key = c.key;
        connect(card, &QAbstractButton::clicked, this, [this, key] { chooseCard(key); });
        layout->addWidget(card, i / columns, i % columns);
    }
    // Equal stretches share the width evenly, which works because the cards ignore their own width
    // hint.
    for (int c = 0; c < columns; ++c)
        layout->setColumnStretch(c, 1);
    return grid;
}

// The id and the name are copied into the action because the row belongs to the page, which may be
// replaced before the press. The name is the code of a delivery note or the number of an invoice.
QWidget *MfgDocsScreen::pdfButton(const MfgDocsRow &row)
{
    const qint64 id = row.id;
    const QString name = isDn() ? row.code : row.number;
    auto *button = new MdButton(
        {}, QStringLiteral("picture_as_pdf"),
        [this, id, name] { kDetach(openPdf(id, name), QStringLiteral("mfg_docs pdf")); },
        QStringLiteral("secondary"), true, true);
    button->setObjectName(QStringLiteral("md-pdf-") + QString::number(id));
    // The button has no label, so the tool tip is also its accessible name. Tool tips can be read
    // as rich text, hence the escaping.
    button->setToolTip(S::t(QStringLiteral("md_pdf")).toHtmlEscaped());
    return button;
}

// Gives one of three widgets: a grey dash without a product number, plain text when there is no
// ticket (an id below 1), or a link written as "#" and the number. The link opens the ticket by
// its id, not by the number shown.
QWidget *MfgDocsScreen::productCell(const MfgDocsRow &row)
{
    const QString &product = row.productNo;
    if (product.isEmpty())
        return mdlist::plain(QStringLiteral("—"), mfg_docs_type::kProductCellNormalPx,
                             QFont::Normal, mdpal::kMuted, 1);
    const qint64 ticket = row.ticketId;
    if (ticket < 1)
        return mdlist::plain(product, mfg_docs_type::kProductCellNormalPx, QFont::Normal,
                             mdpal::kInk, 2);
    auto *link = new QPushButton(QStringLiteral("#") + product);
    // Named after the row and not the ticket, so that the names stay distinct when two rows lead
    // to the same ticket.
    link->setObjectName(QStringLiteral("md-ticket-") + QString::number(row.id));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    // The application sheet sizes push buttons: the link's own sheet sets its look whole.
    link->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; text-align: left; "
                                       "padding: 0; background: transparent; font-size: %2px; "
                                       "font-weight: 500; text-decoration: underline; "
                                       "min-height: 0; }")
                            .arg(mdpal::kLink.name())
                            .arg(KTheme::px(13)));
    // The handler needs only the ticket id and captures nothing of the screen. The screen is still
    // given as the context, so the connection ends with it.
    connect(link, &QPushButton::clicked, this, [ticket] {
        KOpenParams params;
        params.id = ticket;
        kDetach(KNav::instance().open(QStringLiteral("ticket"), std::move(params)),
                QStringLiteral("mfg_docs ticket"));
    });
    return link;
}

// Shows the actions that the row's flags allow: regenerate and delete when `canceledTools` is set,
// otherwise cancel when `canCancel` is set, otherwise a dash. `canceledTools` wins if both are
// set. The user's right to edit is not checked here; the table and the invoice card do that before
// they call.
QWidget *MfgDocsScreen::invRowOps(const MfgDocsRow &row)
{
    const qint64 id = row.id;
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("md-ops-") + QString::number(id));
    auto *ops = new QHBoxLayout(box);
    ops->setContentsMargins(0, 0, 0, 0);
    ops->setSpacing(KTheme::kSpaceXs);
    ops->addStretch(1);
    if (row.canceledTools) {
        auto *regen = new MdButton(
            S::t(QStringLiteral("md_regen")), QStringLiteral("refresh"),
            [this, id] { runTask(regenerate(id)); }, QStringLiteral("primary"), true, true);
        regen->setObjectName(QStringLiteral("md-regen-") + QString::number(id));
        ops->addWidget(regen);
        auto *del = new MdButton(
            S::t(QStringLiteral("md_delete")), QStringLiteral("delete"),
            [this, id] { runTask(deleteInvoice(id)); }, KToneKind::Danger, true, true);
        del->setObjectName(QStringLiteral("md-delete-") + QString::number(id));
        ops->addWidget(del);
    } else if (row.canCancel) {
        auto *cancel = new MdButton(
            {}, QStringLiteral("block"), [this, id] { runTask(cancelInvoice(id)); },
            KToneKind::Danger, true, true);
        cancel->setObjectName(QStringLiteral("md-cancel-") + QString::number(id));
        cancel->setToolTip(S::t(QStringLiteral("md_cancel_inv")).toHtmlEscaped());
        ops->addWidget(cancel);
    } else {
        ops->addWidget(mdlist::plain(QStringLiteral("—"), mfg_docs_type::kInvRowOpsNormalPx,
                                     QFont::Normal, mdpal::kMuted, 1));
    }
    ops->addStretch(1);
    return box;
}

// Builds the header and the rows as separate horizontal layouts which line up because each is laid
// out by the same `columns`. The cells of a row must follow the columns in order and number:
// `line` matches them by position and stops at the shorter list, so a new column needs its cell at
// the same place in the row code.
QWidget *MfgDocsScreen::buildTable()
{
    using namespace mdlist; // NOLINT: this function's own helpers
    const MfgDocsPage &page = *m_page;
    const bool edit = canEdit();
    struct Column {
        QString label;
        // A stretch factor relative to the other columns, not a percentage. The delivery note
        // shares add up to 105, so the number column with 15 gets about a seventh of the width, as
        // long as no column needs more for its `least`.
        int share;
        Qt::Alignment align;
        /// At least this wide (the number column: its widest number; the status column: its
        /// widest badge; so that none is cut).
        int least = 0;
    };
    QList<Column> columns;
    const auto key = [](const char *k) { return S::t(QString::fromLatin1(k)); };
    if (isDn()) {
        columns = {{key("md_c_dn_no"), 15, Qt::AlignLeft},
                   {key("md_c_product"), 9, Qt::AlignLeft},
                   {key("md_c_client"), 14, Qt::AlignLeft},
                   {key("md_c_client_no"), 6, Qt::AlignLeft},
                   {key("md_c_order"), 8, Qt::AlignLeft},
                   {key("md_c_title"), 18, Qt::AlignLeft},
                   {key("md_c_delivery"), 10, Qt::AlignLeft},
                   {key("md_c_total"), 9, Qt::AlignRight},
                   {key("md_c_status"), 12, Qt::AlignLeft},
                   {QStringLiteral("PDF"), 4, Qt::AlignHCenter}};
    } else {
        columns = {
            {key("md_c_inv_no"), 13, Qt::AlignLeft},     {key("md_c_client"), 16, Qt::AlignLeft},
            {key("md_c_period"), 7, Qt::AlignLeft},      {key("md_c_issue"), 10, Qt::AlignLeft},
            {key("md_c_due"), 10, Qt::AlignLeft},        {key("md_c_dns"), 5, Qt::AlignHCenter},
            {key("md_c_inv_total"), 10, Qt::AlignRight}, {key("md_c_status"), 12, Qt::AlignLeft},
            {key("mia_title"), 14, Qt::AlignLeft}};
        // The actions column exists only for users who may edit and stands before the PDF column;
        // the row code adds its cells under the same condition and in the same order.
        if (edit)
            columns.append({key("md_c_ops"), 10, Qt::AlignHCenter});
        columns.append({QStringLiteral("PDF"), 4, Qt::AlignHCenter});
    }
    const QList<MfgDocsRow> &rows = page.rows;
    // A note's or an invoice's number has no place to wrap: its column is as wide as the
    // widest number of the page.
    for (const MfgDocsRow &row : rows) {
        const KKitLabel number(isDn() ? row.code : row.number, mfg_docs_type::kBuildTableBoldPx,
                               QFont::Bold, mdpal::kInk);
        // Relies on the number being column 0 in both tables. With no rows the least width stays
        // 0.
        columns[0].least = std::max(columns[0].least, number.sizeHint().width());
    }
    for (Column &c : columns) {
        if (c.label != key("md_c_status"))
            continue;
        // Builds a real badge for each row only to measure it. The badge has no parent, so the
        // `unique_ptr` deletes it as soon as its width is read; the badge shown in the table is
        // made separately below.
        for (const MfgDocsRow &row : rows)
            c.least = std::max(c.least, std::unique_ptr<KChipLabel>(
                                            mdBadge(m_args.kind, row.group, groupLabel(row)))
                                            ->sizeHint()
                                            .width());
    }
    // Puts each cell into a slot whose width depends only on the column's share and least width,
    // never on the cell's content. That is what keeps the columns straight: each row is its own
    // layout, and a slot sized by its text would shift the columns from row to row.
    const auto line = [&columns](QWidget *host, const QList<QWidget *> &cells) {
        auto *row = new QHBoxLayout(host);
        row->setContentsMargins(12, 8, 4, 8);
        row->setSpacing(KTheme::kSpaceS);
        for (int i = 0; i < cells.size() && i < columns.size(); ++i) {
            QWidget *cell = cells[i];
            // Long text must not widen the column, so the cell's width hint is ignored. The
            // vertical policy is kept, so the cell still takes part in setting the row's height.
            cell->setSizePolicy(QSizePolicy::Ignored, cell->sizePolicy().verticalPolicy());
            auto *slot = new QWidget;
            slot->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            slot->setMinimumWidth(columns[i].least);
            auto *inner = new QHBoxLayout(slot);
            inner->setContentsMargins(0, 0, 0, 0);
            if (columns[i].align == Qt::AlignLeft) {
                inner->addWidget(cell, 1);
            } else {
                // Cells that are not left aligned keep to their natural width at most, so that the
                // stretches around them can move them. Left aligned cells fill the slot instead.
                cell->setSizePolicy(QSizePolicy::Maximum, cell->sizePolicy().verticalPolicy());
                if (columns[i].align != Qt::AlignRight)
                    inner->addStretch(1);
                else
                    inner->addStretch(1);
                inner->addWidget(cell);
                // The stretch before the cell alone pushes it to the right edge; this second one
                // after it balances the first and centres the cell.
                if (columns[i].align == Qt::AlignHCenter)
                    inner->addStretch(1);
            }
            row->addWidget(slot, columns[i].share);
        }
    };

    auto *table = new MdTapArea({}, true);
    table->setObjectName(QStringLiteral("md-table"));
    table->setCursor(Qt::ArrowCursor);
    auto *column = new QVBoxLayout(table);
    // One pixel is left free on each side so that the rows and the filled header do not cover the
    // border the tap area paints.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("md-table-head"));
    // A plain widget does not paint its palette's window colour by itself when it is a child;
    // without this flag the header colour set below would not show.
    head->setAutoFillBackground(true);
    QPalette headPalette = head->palette();
    headPalette.setColor(QPalette::Window, mdpal::kTableHead);
    head->setPalette(headPalette);
    QList<QWidget *> headCells;
    for (const Column &c : std::as_const(columns)) {
        auto *label =
            plain(c.label, mfg_docs_type::kBuildTableLabelBoldPx, QFont::Bold, mdpal::kMuted, 2);
        label->setAlignment(c.align | Qt::AlignVCenter);
        headCells.append(label);
    }
    for (QWidget *cell : headCells)
        cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line(head, headCells);
    column->addWidget(head);

    // The header stays above the empty message, so the columns remain visible when a filter finds
    // nothing.
    if (rows.isEmpty()) {
        auto *empty =
            plain(S::t(isDn() ? QStringLiteral("md_dn_empty") : QStringLiteral("md_inv_empty")),
                  mfg_docs_type::kBuildTableEmptyNormalPx, QFont::Normal, mdpal::kMuted);
        empty->setObjectName(QStringLiteral("md-empty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(12, 24, 12, 24);
        column->addWidget(empty);
    }
    for (const MfgDocsRow &row : rows) {
        const qint64 id = row.id;
        auto *divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        divider->setFixedHeight(1);
        divider->setStyleSheet(
            QStringLiteral("background: %1; border: none;").arg(mdpal::kCardLine.name()));
        column->addWidget(divider);
        // A tap anywhere in the row opens the document, except on the buttons and links inside,
        // which take their own clicks. Only the id is captured, since `row` refers into the page's
        // data.
        auto *host = new MdTapArea([this, id] { runTask(openDetail(id)); }, false);
        host->setObjectName(QStringLiteral("md-row-") + QString::number(id));
        const QString lang = S::lang();
        QList<QWidget *> cells;
        // Created before the split because both kinds show it; each branch has to place it in its
        // list exactly once, as it has no parent until `line` puts it into a slot.
        auto *badge = mdBadge(m_args.kind, row.group, groupLabel(row));
        if (isDn()) {
            cells = {
                plain(row.code, mfg_docs_type::kBuildTableCellsBoldPx, QFont::Bold, mdpal::kInk, 2),
                productCell(row),
                plain(row.client, mfg_docs_type::kBuildTableCellsNormalPx, QFont::Normal,
                      mdpal::kInk, 2),
                plain(dash(row.clientCode), mfg_docs_type::kBuildTableCellsNormalPx, QFont::Normal,
                      row.clientCode.isEmpty() ? mdpal::kMuted : mdpal::kInk, 1),
                plain(row.orderNumber, mfg_docs_type::kBuildTableCellsNormalPx, QFont::Normal,
                      mdpal::kInk, 2),
                plain(row.title, mfg_docs_type::kBuildTableCellsDemiBoldPx, QFont::DemiBold,
                      mdpal::kInk, 3),
                plain(mdkit::date(row.deliveryDate, lang), mfg_docs_type::kBuildTableCellsNormalPx,
                      QFont::Normal, mdpal::kInk, 1),
                plain(mdkit::yen(row.total), mfg_docs_type::kBuildTableCellsBoldPx, QFont::Bold,
                      mdpal::kInk, 1),
                badge,
                pdfButton(row)};
        } else {
            // The access view is added even for a row without access data, where it shows a dash,
            // because leaving the cell out would move the cells after it into the wrong columns.
            cells = {plain(row.number, mfg_docs_type::kBuildTableCellsBoldPx, QFont::Bold,
                           mdpal::kInk, 2),
                     plain(row.client, mfg_docs_type::kBuildTableCellsNormalPx, QFont::Normal,
                           mdpal::kInk, 2),
                     plain(row.periodMonth, mfg_docs_type::kBuildTableCellsNormalPx, QFont::Normal,
                           mdpal::kInk, 1),
                     plain(mdkit::date(row.issueDate, lang),
                           mfg_docs_type::kBuildTableCellsNormalPx, QFont::Normal, mdpal::kInk, 1),
                     plain(mdkit::date(row.dueDate, lang), mfg_docs_type::kBuildTableCellsNormalPx,
                           QFont::Normal, mdpal::kInk, 1),
                     plain(QString::number(row.dnCount), mfg_docs_type::kBuildTableCellsNormalPx,
                           QFont::Normal, mdpal::kInk, 1),
                     plain(mdkit::yen(row.total), mfg_docs_type::kBuildTableCellsBoldPx,
                           QFont::Bold, mdpal::kInk, 1),
                     badge,
                     new MdInvoiceAccess(row.customerAccess, false)};
            if (edit)
                cells.append(invRowOps(row));
            cells.append(pdfButton(row));
        }
        line(host, cells);
        column->addWidget(host);
    }
    return table;
}

// Makes the part that both kinds of card share: the tappable frame and the top line with the
// heading, badge and PDF button. The layout is handed back through `column`, so that the caller
// can add its own lines below; it belongs to the card.
QWidget *MfgDocsScreen::cardFrame(const MfgDocsRow &row, const QString &head, QVBoxLayout *&column)
{
    using namespace mdlist; // NOLINT: this function's own helpers
    const qint64 id = row.id;
    auto *card = new MdTapArea([this, id] { runTask(openDetail(id)); }, true);
    card->setObjectName(QStringLiteral("md-row-") + QString::number(id));
    column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(KTheme::kSpaceS);
    // The heading takes all the spare width, which keeps the badge and the PDF button at the right
    // edge.
    top->addWidget(plain(head, mfg_docs_type::kCardFrameBoldPx, QFont::Bold, mdpal::kInk, 1), 1);
    top->addWidget(mdBadge(m_args.kind, row.group, groupLabel(row)));
    top->addWidget(pdfButton(row));
    column->addLayout(top);
    return card;
}

QWidget *MfgDocsScreen::dnCard(const MfgDocsRow &row)
{
    using namespace mdlist; // NOLINT: this function's own helpers
    const qint64 id = row.id;
    QVBoxLayout *column = nullptr;
    QWidget *card = cardFrame(row, row.code, column);
    column->addWidget(
        plain(dash(row.title), mfg_docs_type::kDnCardDemiBoldPx, QFont::DemiBold, mdpal::kInk));
    // The client's code follows the name in brackets when there is one: a client "North" with code
    // "42" reads "North (42)", without a code just "North".
    QString client = row.client;
    const QString &code = row.clientCode;
    if (!code.isEmpty())
        client += QStringLiteral(" (") + code + u')';
    auto *clientLine =
        plain(client, mfg_docs_type::kDnCardClientLineNormalPx, QFont::Normal, mdpal::kMuted);
    clientLine->setObjectName(QStringLiteral("md-client-") + QString::number(id));
    column->addWidget(clientLine);
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(KTheme::kSpaceS);
    const QString &product = row.productNo;
    // Product and delivery date appear with their icons only when present. `productCell` is thus
    // called with a product number here, and its dash shows up only in the table.
    if (!product.isEmpty()) {
        bottom->addWidget(
            new KIconView(KIcons::named(QStringLiteral("sell"), mdpal::kMuted), 14, mdpal::kMuted));
        bottom->addWidget(productCell(row));
    }
    const QString &delivery = row.deliveryDate;
    if (!delivery.isEmpty()) {
        bottom->addWidget(new KIconView(
            KIcons::named(QStringLiteral("local_shipping"), mdpal::kMuted), 14, mdpal::kMuted));
        bottom->addWidget(plain(mdkit::date(delivery, S::lang()), mfg_docs_type::kDnCardNormalPx,
                                QFont::Normal, mdpal::kMuted, 1));
    }
    bottom->addStretch(1);
    bottom->addWidget(
        plain(mdkit::yen(row.total), mfg_docs_type::kDnCardBoldPx, QFont::Bold, mdpal::kInk, 1));
    column->addLayout(bottom);
    return card;
}

// `canEdit` is passed in by the list, which asks once for all its cards, and hides the method of
// the same name within this function.
QWidget *MfgDocsScreen::invCard(const MfgDocsRow &row, bool canEdit)
{
    using namespace mdlist; // NOLINT: this function's own helpers
    QVBoxLayout *column = nullptr;
    QWidget *card = cardFrame(row, row.number, column);
    column->addWidget(
        plain(row.client, mfg_docs_type::kInvCardDemiBoldPx, QFont::DemiBold, mdpal::kInk));
    // A card has no columns to keep in line, so the access view is simply left out when the
    // invoice has no such data, unlike in the table.
    if (row.customerAccess.present)
        column->addWidget(new MdInvoiceAccess(row.customerAccess, false));
    const QString lang = S::lang();
    column->addWidget(plain(S::t(QStringLiteral("md_c_period")) + u' ' + row.periodMonth +
                                QStringLiteral(" · ") + S::t(QStringLiteral("md_c_issue")) + u' ' +
                                mdkit::date(row.issueDate, lang) + QStringLiteral(" · ") +
                                S::t(QStringLiteral("md_c_due")) + u' ' +
                                mdkit::date(row.dueDate, lang),
                            mfg_docs_type::kInvCardNormalPx, QFont::Normal, mdpal::kMuted));
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(KTheme::kSpaceS);
    bottom->addWidget(new KIconView(KIcons::named(QStringLiteral("description"), mdpal::kMuted), 14,
                                    mdpal::kMuted));
    bottom->addWidget(plain(QString::number(row.dnCount), mfg_docs_type::kInvCardNormalPx2,
                            QFont::Normal, mdpal::kMuted, 1));
    bottom->addStretch(1);
    // The flags are tested here as well, so that a card without any possible action gets no
    // actions box; `invRowOps` would otherwise add its dash.
    if (canEdit && (row.canceledTools || row.canCancel))
        bottom->addWidget(invRowOps(row));
    bottom->addWidget(
        plain(mdkit::yen(row.total), mfg_docs_type::kInvCardBoldPx, QFont::Bold, mdpal::kInk, 1));
    column->addLayout(bottom);
    return card;
}

// Shows the page's rows as cards, one below the other. Rows and the empty message have the same
// object names as in `buildTable`, so they can be looked up alike in either form.
QWidget *MfgDocsScreen::buildCardList()
{
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("md-list"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    const QList<MfgDocsRow> &rows = m_page->rows;
    // The message gets a card frame of its own, with an empty callback since there is nothing to
    // open. The loop below then has no rows to add.
    if (rows.isEmpty()) {
        auto *card = new MdTapArea({}, true);
        auto *inner = new QVBoxLayout(card);
        inner->setContentsMargins(12, 24, 12, 24);
        auto *empty = mdlist::plain(
            S::t(isDn() ? QStringLiteral("md_dn_empty") : QStringLiteral("md_inv_empty")),
            mfg_docs_type::kBuildCardListEmptyNormalPx, QFont::Normal, mdpal::kMuted);
        empty->setObjectName(QStringLiteral("md-empty"));
        empty->setAlignment(Qt::AlignCenter);
        inner->addWidget(empty);
        column->addWidget(card);
    }
    const bool edit = canEdit();
    for (const MfgDocsRow &row : rows)
        column->addWidget(isDn() ? dnCard(row) : invCard(row, edit));
    return list;
}
