/*
 * Builds the widgets that the monthly report's panels and line list are made of. Custom-painted
 * classes measure text in their size hints and repeat the same figures when painting, so each pair
 * has to stay in step. The builder functions compose these classes with stock labels and layouts,
 * and pass no parent to the widget they return, which leaves the caller owning it until it is
 * placed. Controls read the state's busy flag once when built and then follow `busyChanged`. Cells
 * and panels with a link send their tap to `mr::go`, which hands it to the navigator.
 */
#include "screens/monthly_report/mr_kit.h"

#include "core/detach.h"
#include "nav/nav.h"
#include "screens/monthly_report/model/monthly_report_link.h"
#include "screens/monthly_report/monthly_report_type.h"
#include "screens/monthly_report/mr_layout.h"
#include "screens/monthly_report/mr_list_state.h"
#include "screens/monthly_report/mr_palette.h"
#include "screens/monthly_report/mr_state.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/panes.h"
#include "ui/kit/sections.h"
#include "ui/kit/tabular.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>

namespace mr_kit {

/// A caption above a control: 11, bold, slate grey.
KKitLabel *caption(const QString &text)
{
    auto *label =
        new KKitLabel(text, monthly_report_type::kCaptionLabelBoldPx, QFont::Bold, mr::kHint);
    label->setWordWrap(true);
    return label;
}

} // namespace mr_kit

// ---- button

KMrButton::KMrButton(const QString &label, QIcon icon, bool primary, bool mini, QWidget *parent)
    : KTappable(parent), m_label(label), m_icon(std::move(icon)), m_primary(primary), m_mini(mini)
{
    // The label is kept twice: the base class gets it as its text, while `m_label` is what this
    // class measures and paints. Changing one later would leave the other behind.
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The width is the label plus one spare pixel and the side padding, with 22 more for an icon and
// its gap. A full-size button with an icon and a label 50 wide asks for 50 + 1 + 32 + 22 = 105.
// The height grows past 40 (32 when mini) once the font needs more than 28 (20 when mini).
QSize KMrButton::sizeHint() const
{
    const QFontMetrics metrics(KKitStyle::font(m_mini ? 12 : 13, QFont::Bold));
    int width = metrics.horizontalAdvance(m_label) + 1 + (m_mini ? 24 : 32);
    if (!m_icon.isNull())
        width += 16 + 6;
    return {width, std::max(m_mini ? 32 : 40, metrics.height() + 12)};
}

// Repeats the horizontal arithmetic of `paintEvent` for a button with an icon, so that the spinner
// lands where the icon was drawn. At 105 by 40 with a label 50 wide, the text takes min(51, 59) =
// 51 and the icon starts at x = (105 - 22 - 51) / 2 = 16, y = 12. A change to the font, padding or
// gap has to be made in both methods.
QRect KMrButton::iconRect() const
{
    const QFontMetrics metrics(KKitStyle::font(m_mini ? 12 : 13, QFont::Bold));
    const int iconSpace = 16 + 6;
    const int textWidth =
        std::min(metrics.horizontalAdvance(m_label) + 1, width() - iconSpace - (m_mini ? 16 : 24));
    return {(width() - iconSpace - textWidth) / 2, (height() - 16) / 2, 16, 16};
}

// The spinner's existence is the busy state itself, so there is no separate flag to keep in step.
// This changes the look alone: the button stays enabled, and blocking taps is left to whoever
// calls it.
void KMrButton::setBusy(bool busy)
{
    // A repeated call with the same value must stop here, or a second spinner would replace the
    // pointer to the first and leave that one on screen.
    if (busy == (m_spinner != nullptr))
        return;
    if (!busy) {
        // The pointer is cleared straight after the delete because `busy`, `resizeEvent` and
        // `paintEvent` all test it. The repaint then brings the icon back.
        delete m_spinner;
        m_spinner = nullptr;
        update();
        return;
    }
    // The spinner takes the ink colour of the button's own look, so that it matches the label
    // beside it.
    m_spinner = new KLoading(16, (m_primary ? mr::kFilledButton : mr::kPlainButton).fg, this);
    m_spinner->setObjectName(QStringLiteral("mr_button_busy"));
    m_spinner->setGeometry(iconRect());
    // A child created after its parent is already visible stays hidden until it is shown
    // explicitly.
    m_spinner->show();
    update();
}

// No layout manages the spinner, so it has to be moved by hand whenever the button's size shifts
// the centred content.
void KMrButton::resizeEvent(QResizeEvent *event)
{
    KTappable::resizeEvent(event);
    if (m_spinner)
        m_spinner->setGeometry(iconRect());
}

// Paints the box, then the icon and label centred as one group, then the tap feedback on top. The
// label is cut with an ellipsis when the button is narrower than its hint: at 80 wide with an
// icon, a label of 51 gets 80 - 22 - 24 = 34 pixels.
void KMrButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The reduced opacity covers box, icon and label together, so no separate disabled colours are
    // needed.
    if (!isEnabled())
        p.setOpacity(0.45);
    QPainterPath shape;
    // The half-pixel inset puts the centre of the one-pixel outline on the middle of the edge
    // pixels; without it half of the stroke would fall outside the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
    const KToneColors &look = m_primary ? mr::kFilledButton : mr::kPlainButton;
    const QColor ink = look.fg;
    p.fillPath(shape, look.bg);
    if (!m_primary)
        p.strokePath(shape, QPen(look.line, 1));
    const QFont font = KKitStyle::font(m_mini ? 12 : 13, QFont::Bold);
    const QFontMetrics metrics(font);
    const int iconSpace = m_icon.isNull() ? 0 : 16 + 6;
    // The result can be negative in a very narrow button (40 wide with an icon gives 40 - 22 - 24
    // = -6), which is why the drawing below clamps it to 0.
    const int textWidth =
        std::min(metrics.horizontalAdvance(m_label) + 1, width() - iconSpace - (m_mini ? 16 : 24));
    int x = (width() - iconSpace - textWidth) / 2;
    if (!m_icon.isNull()) {
        // While the spinner is up the icon is left out but its space is still counted, so the
        // label does not jump when the busy state changes.
        if (!m_spinner)
            KKitStyle::paintIcon(p, QRectF(x, (height() - 16) / 2.0, 16, 16), m_icon, ink);
        x += iconSpace;
    }
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRect(x, 0, std::max(0, textWidth), height()), Qt::AlignVCenter | Qt::AlignLeft,
               metrics.elidedText(m_label, Qt::ElideRight, std::max(0, textWidth)));
    // Full opacity is restored first, so that the feedback of a disabled button is not dimmed
    // along with its content.
    p.setOpacity(1);
    paintFeedback(p);
}

// ---- pill

// ---- report builders

QWidget *mr::flowRow(int gap)
{
    auto *host = new QWidget;
    auto *flow = new KFlowLayout(host, gap, gap);
    flow->setContentsMargins(0, 0, 0, 0);
    return host;
}

KKitLabel *mr::text(const QString &value, qreal px, QFont::Weight weight, const QColor &color)
{
    auto *label = new KKitLabel(value, px, weight, color);
    label->setWordWrap(true);
    return label;
}

KMrButton *mr::button(KMonthlyReportState &state, const QString &label,
                      std::function<void()> action, const ButtonOptions &options)
{
    // A null icon is more than an empty picture: `KMrButton` tests for it and then reserves no
    // room before the label.
    QIcon icon;
    if (!options.icon.isEmpty())
        icon = KIcons::named(options.icon);
    auto *b = new KMrButton(label, icon, options.primary, options.mini);
    if (!options.id.isEmpty())
        b->setObjectName(QStringLiteral("mr-") + options.id);
    // This has to be read before `action` is moved into the click handler below. The busy handler
    // keeps a copy of it, so a button without an action is not enabled when the work ends.
    const bool runnable = bool(action);
    b->setEnabled(runnable && !state.busy());
    // The button is the context object, so the connection ends with it and the captured pointer is
    // not used after a panel has been rebuilt.
    QObject::connect(&state, &KMonthlyReportState::busyChanged, b,
                     [b, runnable](bool busy) { b->setEnabled(runnable && !busy); });
    if (runnable)
        QObject::connect(b, &KMrButton::clicked, b, [action = std::move(action)] { action(); });
    return b;
}

QWidget *mr::field(KMonthlyReportState &state, const QString &name, const QString &initial,
                   const FieldOptions &options)
{
    auto *host = new QWidget;
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    if (!options.label.isEmpty())
        column->addWidget(mr_kit::caption(options.label));
    auto *edit = new QLineEdit(host);
    edit->setObjectName(QStringLiteral("mr-f-") + name);
    // The state's text comes first and `initial` is handed over as the fallback, so that what the
    // user typed can survive a rebuild of the page.
    edit->setText(state.fieldText(name, initial));
    edit->setPlaceholderText(options.hint);
    edit->setFont(KKitStyle::font(monthly_report_type::kFieldEditPx));
    edit->setAlignment(options.number ? Qt::AlignRight | Qt::AlignVCenter
                                      : Qt::AlignLeft | Qt::AlignVCenter);
    edit->setInputMethodHints(options.number ? Qt::ImhFormattedNumbersOnly : Qt::ImhNone);
    // Read-only rather than disabled: the text can still be selected and copied while something
    // runs.
    edit->setReadOnly(!options.enabled || state.busy());
    column->addWidget(edit);
    if (options.width > 0)
        host->setFixedWidth(options.width);
    else
        host->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The flag is copied because `options` is a reference that may not outlive this call. It keeps
    // a field that was built as not editable read-only when the busy state ends.
    const bool enabled = options.enabled;
    QObject::connect(&state, &KMonthlyReportState::busyChanged, edit,
                     [edit, enabled](bool busy) { edit->setReadOnly(!enabled || busy); });
    // `textEdited` fires for the user's typing but not for `setText`, so filling the field in code
    // does not write back to the state through this connection.
    QObject::connect(edit, &QLineEdit::textEdited, &state,
                     [&state, name](const QString &text) { state.setFieldText(name, text); });
    return host;
}

QLineEdit *mr::fieldEdit(QWidget *field)
{
    // Searches the field's children, so it depends on `field` putting exactly one line edit in the
    // host. A null field gives null.
    return field ? field->findChild<QLineEdit *>() : nullptr;
}

KChipLabel *mr::pill(const QString &text, KToneKind tone)
{
    auto *chip = new KChipLabel(text, mr::kPill.withTone(mr::kPillTones.of(tone)));
    chip->setObjectName(QStringLiteral("mr-pill"));
    return chip;
}

KChipLabel *mr::pill(const QString &text, QStringView tone)
{
    // Turns the tone's text into a kind and leaves the rest to the other overload, so both make
    // the same chip.
    return pill(text, kToneKindOf(tone));
}

QWidget *mr::hint(const QString &text)
{
    auto *host = new QWidget;
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 8);
    auto *label = new KKitLabel(text, monthly_report_type::kHintLabelNormalPx, QFont::Normal,
                                mr::kHint, host);
    label->setWordWrap(true);
    column->addWidget(label);
    return host;
}

QWidget *mr::details(const QString &key, const QString &title, bool open,
                     std::function<void(bool)> toggle, QWidget *content, const QString &icon)
{
    // The section does not open or close by itself. A tap reports the wanted state through
    // `toggle`, and the caller has to build the section again with the new `open` to show the
    // change.
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("mr-sec-") + key);
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);

    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(6);
    row->addWidget(new KIconView(
        KIcons::named(open ? QStringLiteral("expand_more") : QStringLiteral("chevron_right")), 18,
        KTheme::kText));
    row->addWidget(new KIconView(KIcons::named(icon), 16, KTheme::kText));
    auto *heading = new KKitLabel(title, monthly_report_type::kDetailsHeadingDemiBoldPx,
                                  QFont::DemiBold, KTheme::kText);
    heading->setWordWrap(true);
    row->addWidget(heading, 1);
    auto *tap = new KTapArea(line);
    tap->setObjectName(QStringLiteral("mr-sec-") + key + QStringLiteral("-head"));
    tap->setAccessibleName(title);
    // `open` is captured by value, so this header reports the same wanted state on every tap until
    // it is rebuilt: one built closed calls `toggle(true)` each time.
    QObject::connect(tap, &KTapArea::clicked, tap,
                     [toggle = std::move(toggle), open] { toggle(!open); });
    column->addWidget(tap);
    // The section owns `content` from here on: it is adopted by the layout when open and deleted
    // when closed. The caller must not use the pointer after passing it with `open` false. Null is
    // accepted in both cases.
    if (open && content)
        column->addWidget(content);
    else
        delete content;
    return host;
}

void mr::snack(QWidget *anyInWindow, const QString &text)
{
    // A callback may arrive after its page has been hidden, and a message there would have no
    // visible place to belong to. The pointer itself must still be valid; a destroyed widget is
    // not detected.
    if (text.isEmpty() || !anyInWindow || !anyInWindow->isVisible())
        return;
    KSnackBar::show(anyInWindow, text, KSnackTone::Neutral);
}

// ---- line list builders

QWidget *ml::select(KMonthlyReportListState &state, const QString &key, const QString &label,
                    const QList<area::monthly_report::MonthlyReportChoice> &options, bool all,
                    bool wide)
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("ml-sel-") + key);
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(mr_kit::caption(label));

    // The choice at build time goes into the object name and the shown entry. The name is not
    // updated by a later pick, so it changes when the control is rebuilt.
    const QString current = state.selection(key);
    auto *box = new QComboBox(host);
    box->setObjectName(QStringLiteral("ml-") + key + QLatin1Char('-') + current);
    // Sizes the box by a minimum of 8 characters instead of its longest entry, so that one long
    // option cannot stretch the row.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    // The 40 pixels leave room for the box's own frame and arrow: a wide choice cuts its entries
    // at 170 - 40 = 130 pixels.
    const int textRoom = wide ? kSelectWidth - 40 : 360;
    int shown = -1;
    // Each entry carries three things: the cut text to show, the value as item data, and the full
    // text as a tooltip. With duplicate values the first match is the one shown, because `shown`
    // is set while it is still negative.
    const auto add = [&](const QString &value, const QString &text) {
        box->addItem(box->fontMetrics().elidedText(text, Qt::ElideRight, textRoom), value);
        box->setItemData(box->count() - 1, text, Qt::ToolTipRole);
        if (shown < 0 && value == current)
            shown = box->count() - 1;
    };
    if (all)
        add(QString(), state.t("filter_all"));
    for (const area::monthly_report::MonthlyReportChoice &option : options)
        add(option.value, option.label);
    // This is needed even when nothing matched: a combo box selects its first entry by itself as
    // items are added, and index -1 clears that, so a value without an entry is not shown as
    // another one.
    box->setCurrentIndex(shown);
    box->setEnabled(!state.busy());
    QObject::connect(&state, &KMonthlyReportListState::busyChanged, box,
                     [box](bool busy) { box->setEnabled(!busy); });
    // `activated` fires for a pick by the user and not for `setCurrentIndex`. The value is taken
    // from the item data because the visible text may have been cut.
    QObject::connect(box, &QComboBox::activated, &state, [&state, box, key](int index) {
        state.select(key, box->itemData(index).toString());
    });
    column->addWidget(box);
    if (wide)
        host->setFixedWidth(kSelectWidth);
    else
        host->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return host;
}

KMrButton *ml::button(KMonthlyReportListState &state, const QString &name, const QString &label,
                      const QString &icon, std::function<void()> action, bool primary)
{
    auto *b = new KMrButton(label, KIcons::named(icon), primary, false);
    b->setObjectName(QStringLiteral("ml-") + name);
    b->setMinimumHeight(38);
    b->setEnabled(!state.busy());
    QObject::connect(&state, &KMonthlyReportListState::busyChanged, b,
                     [b](bool busy) { b->setEnabled(!busy); });
    // `action` must be callable: unlike `mr::button`, this builder calls it without testing for an
    // empty function.
    QObject::connect(b, &KMrButton::clicked, b, [action = std::move(action)] { action(); });
    return b;
}

// ---- change badge

KMrDelta::KMrDelta(const area::monthly_report::MonthlyReportDelta &delta, bool lowerIsBetter,
                   QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mr-delta"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Without a value there is nothing to compare, so the badge is a grey dash in text form, and
    // the size hint and painting leave out the icon.
    if (!delta.hasValue) {
        m_kind = Kind::None;
        m_color = mr::kGrey;
        m_text = QStringLiteral("—");
    } else {
        const double v = delta.value;
        // Changes smaller than 0.05 either way count as flat and grey, whatever their sign, though
        // the label is still shown. So 0.04 is flat, while -1.2 with `lowerIsBetter` gives the
        // falling icon in green, and without it the same icon in red.
        const bool flat = std::abs(v) < 0.05;
        const bool good = lowerIsBetter ? v <= 0 : v >= 0;
        m_kind = flat ? Kind::Flat : v > 0 ? Kind::Up : Kind::Down;
        m_color = flat ? mr::kGrey : good ? mr::kGood : mr::kBad;
        m_text = delta.label;
    }
    setAccessibleName(m_text);
}

QSize KMrDelta::sizeHint() const
{
    const QFontMetrics metrics(KKitStyle::font(monthly_report_type::kKMrDeltaPx, QFont::Bold));
    // The 12-pixel icon and 3-pixel gap here must match the text offset in `paintEvent`, or the
    // text would be clipped or leave a hole.
    const int icon = m_kind == Kind::None ? 0 : 12 + 3;
    return {icon + metrics.horizontalAdvance(m_text) + 1, std::max(14, metrics.height())};
}

void KMrDelta::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    int x = 0;
    if (m_kind != Kind::None) {
        const QString name = m_kind == Kind::Flat ? QStringLiteral("horizontal_rule")
                             : m_kind == Kind::Up ? QStringLiteral("trending_up")
                                                  : QStringLiteral("trending_down");
        KKitStyle::paintIcon(p, QRectF(0, (height() - 12) / 2.0, 12, 12), KIcons::named(name),
                             m_color);
        x = 12 + 3;
    }
    p.setFont(KKitStyle::font(monthly_report_type::kKMrDeltaPx, QFont::Bold));
    p.setPen(m_color);
    p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

// ---- cell text

KMrText::KMrText(const QString &text, qreal px, QFont::Weight weight, const QColor &color,
                 bool right, QWidget *parent)
    : KTappable(parent), m_text(text), m_font(KKitStyle::font(px, weight)), m_color(color),
      m_right(right)
{
    setText(text);
    setAccessibleName(text);
    // Plain text takes no taps; `setLink` turns them on.
    setTappable(false);
    // A right-aligned figure keeps its full natural width in a layout, while left-aligned text may
    // be squeezed down to `minimumSizeHint` and is then cut.
    setSizePolicy(right ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// `line` must be a valid colour, because `hasLink` and the painting take its validity as the sign
// that there is a link.
void KMrText::setLink(const QColor &line)
{
    m_line = line;
    m_font.setUnderline(true);
    setTappable(true);
    setCursor(Qt::PointingHandCursor);
    update();
}

int KMrText::naturalWidth() const
{
    // Measured with equal-width digits, as the uncut text is drawn. The fraction is rounded up and
    // one spare pixel added: an advance of 41.2 gives 43.
    return int(std::ceil(kTabularAdvance(QFontMetricsF(m_font), m_text))) + 1;
}

QSize KMrText::sizeHint() const
{
    return {naturalWidth(), QFontMetrics(m_font).height() + 2};
}

QSize KMrText::minimumSizeHint() const
{
    // Text may shrink to 24 pixels before the layout has to give it more room; shorter text asks
    // for no more than it needs.
    return {std::min(naturalWidth(), 24), QFontMetrics(m_font).height() + 2};
}

void KMrText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = m_font;
    // The font's own underline is switched off for drawing, because it would take the text's
    // colour. The link line is filled by hand below in `m_line`.
    font.setUnderline(false);
    p.setFont(font);
    const QFontMetrics metrics(font);
    const int natural = naturalWidth();
    // `drawText` with a point expects the baseline, not the top. In a cell 20 high with a font 16
    // high and an ascent of 12, this is 2 + 12 = 14.
    const int baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    if (natural > width()) {
        // Too long for its cell: cut, the whole text as the tooltip.
        setToolTip(m_text);
        const QString cut = metrics.elidedText(m_text, Qt::ElideRight, width());
        p.setPen(m_color);
        // Cut text starts at the left edge even in a right-aligned cell, and is drawn with
        // ordinary digit widths since it no longer lines up with a column.
        p.drawText(QPoint(0, baseline), cut);
        if (m_line.isValid())
            p.fillRect(QRect(0, baseline + 2, width(), 1), m_line);
        paintFeedback(p);
        return;
    }
    const int start = m_right ? width() - natural : 0;
    p.setPen(m_color);
    // The rectangle is already shifted for right alignment, so the text is drawn from its left.
    // The same `start` then places the underline, which leaves out the spare pixel of
    // `naturalWidth`.
    kDrawTabular(p, QRectF(start, 0, natural, height()), Qt::AlignLeft, m_text);
    if (m_line.isValid())
        p.fillRect(QRect(start, baseline + 2, natural - 1, 1), m_line);
    paintFeedback(p);
}

// ---- fitted figure

KMrFitText::KMrFitText(const QString &text, qreal px, QFont::Weight weight, const QColor &color,
                       QWidget *parent)
    : QWidget(parent), m_text(text), m_px(px), m_weight(weight), m_color(color)
{
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

qreal KMrFitText::drawnPx() const
{
    // Scales the size by the ratio of available to natural width, with a floor of 6. A figure of
    // size 20 that needs 150 pixels is drawn at 20 * 120 / 150 = 16 in 120, and at 6 instead of 5
    // when it needs 400 and has 100. Empty text has no width and keeps its size, which also avoids
    // dividing by 0.
    const int natural = QFontMetrics(KKitStyle::font(m_px, m_weight)).horizontalAdvance(m_text);
    if (natural <= width() || natural <= 0)
        return m_px;
    return std::max(6.0, m_px * width() / natural);
}

QSize KMrFitText::sizeHint() const
{
    const QFontMetrics metrics(KKitStyle::font(m_px, m_weight));
    return {metrics.horizontalAdvance(m_text) + 1, metrics.height()};
}

QSize KMrFitText::minimumSizeHint() const
{
    // A minimum width of 0 lets the layout squeeze the figure, and `drawnPx` then shrinks the text
    // to follow. The height stays that of the full size, so the row does not change with the
    // width.
    return {0, sizeHint().height()};
}

void KMrFitText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(KKitStyle::font(drawnPx(), m_weight));
    p.setPen(m_color);
    p.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

// ---- readers and cells

QColor mr::hexColor(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    // Six digits carry no alpha, and would read as fully transparent without the prefix: "#1A2B3C"
    // becomes "FF1A2B3C".
    if (digits.size() == 6)
        digits.prepend(QStringLiteral("FF"));
    bool ok = false;
    // Parsing into 64 bits lets a text of nine or more digits be recognised as too large, where a
    // cast to 32 bits would silently drop its leading digits.
    const quint64 value = digits.toULongLong(&ok, 16);
    if (!ok || digits.isEmpty() || value > 0xFFFFFFFFULL)
        return kGrey;
    return QColor::fromRgba(QRgb(value));
}

void mr::go(const area::monthly_report::MonthlyReportLink &target)
{
    if (target.empty())
        return;
    KOpenParams params;
    params.id = target.id;
    params.webUrl = target.webUrl;
    params.args = target.args;
    kDetach(KNav::instance().open(target.route, std::move(params)),
            QStringLiteral("opening a report link"));
}

KMrText *mr::nameCell(const QString &text, const area::monthly_report::MonthlyReportLink &link)
{
    auto *cell = new KMrText(text, monthly_report_type::kNameCellBoldPx, QFont::Bold, kInk);
    cell->setObjectName(QStringLiteral("mr-name"));
    if (!link.empty()) {
        cell->setLink(kGrey);
        // The link is captured by copy, since the parameter is a reference that may be to a
        // temporary, while the tap comes long after this call.
        QObject::connect(cell, &KMrText::clicked, cell, [link] { go(link); });
    }
    return cell;
}

KMrText *mr::numCell(const QString &text, bool bold, QColor color,
                     const area::monthly_report::MonthlyReportLink &link)
{
    // A link overrides the caller's colour, and an invalid `color`, the default, falls back to
    // slate.
    const QColor ink = !link.empty() ? kLink : color.isValid() ? color : kSlate;
    auto *cell = new KMrText(text, 12.5, bold ? QFont::ExtraBold : QFont::Normal, ink, true);
    cell->setObjectName(QStringLiteral("mr-num"));
    if (!link.empty()) {
        cell->setLink(kLink);
        QObject::connect(cell, &KMrText::clicked, cell, [link] { go(link); });
    }
    return cell;
}

KKitLabel *mr::plainCell(const QString &text)
{
    auto *label = new KKitLabel(text, monthly_report_type::kPlainCellLabelNormalPx, QFont::Normal,
                                KTheme::kText);
    label->setWordWrap(true);
    return label;
}

QWidget *mr::th(const QString &text, bool numeric)
{
    auto *host = new QWidget;
    auto *row = new QHBoxLayout(host);
    row->setContentsMargins(10, 8, 10, 8);
    auto *label = new KKitLabel(text, monthly_report_type::kThLabelBoldPx, QFont::Bold, kSlate);
    label->setAlignment(numeric ? Qt::AlignRight | Qt::AlignVCenter
                                : Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(label);
    return host;
}

QWidget *mr::total(const QString &label, const QString &value)
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("mr-total"));
    auto *row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Both labels align on the baseline, because their font sizes differ and centring would set
    // the smaller one off the line.
    row->addWidget(new KKitLabel(label, monthly_report_type::kTotalNormalPx, QFont::Normal, kSlate),
                   0, Qt::AlignBaseline);
    auto *figure =
        new KKitLabel(value, monthly_report_type::kTotalFigureExtraBoldPx, QFont::ExtraBold, kInk);
    figure->setObjectName(QStringLiteral("mr-total-value"));
    row->addWidget(figure, 0, Qt::AlignBaseline);
    host->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return host;
}

QWidget *mr::panel(const QString &key, const QString &title, QWidget *content,
                   const PanelOptions &options)
{
    QFrame *frame =
        kFramedBox(QStringLiteral("mr-panel-") + key, kWhite, kRule, KTheme::kRadiusCard);
    auto *column = new QVBoxLayout(frame);
    // The one-pixel margin keeps the header, the filled line and the body off the frame's border.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("mr-panel-head"));
    auto *spread = new KMrSpreadLayout(head, 12, 6);
    spread->setContentsMargins(16, 13, 16, 13);
    auto *lead = new QWidget;
    auto *leadRow = new KFlowLayout(lead, 10, 4);
    leadRow->setContentsMargins(0, 0, 0, 0);
    auto *heading =
        new KKitLabel(title, monthly_report_type::kPanelHeadingBoldPx, QFont::Bold, kInk);
    heading->setObjectName(QStringLiteral("mr-panel-title"));
    leadRow->addWidget(heading);
    // The panel takes over `options.total` by placing it in its layout, so the same widget cannot
    // serve two panels.
    if (options.total)
        leadRow->addWidget(options.total);
    spread->addWidget(lead);
    if (!options.link.empty()) {
        auto *label = new KKitLabel(options.seeAll + QStringLiteral(" ›"),
                                    monthly_report_type::kPanelLabelBoldPx, QFont::Bold, kLink);
        auto *tap = new KTapArea(label, QMargins(4, 2, 4, 2));
        tap->setObjectName(QStringLiteral("mr-see-all-") + key);
        tap->setAccessibleName(options.seeAll);
        // Copied out of `options` for the same reason as in the cells: the handler runs after the
        // reference may have gone.
        const area::monthly_report::MonthlyReportLink link = options.link;
        QObject::connect(tap, &KTapArea::clicked, tap, [link] { go(link); });
        spread->addWidget(tap);
    }
    column->addWidget(head);
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("mr-panel-line"));
    line->setFixedHeight(1);
    // A plain widget does not paint its palette's window colour unless this is set, and the line
    // would be invisible.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, options.headLine.isValid() ? options.headLine : kRule);
    line->setPalette(palette);
    column->addWidget(line);

    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(14, 14, 14, 14);
    bodyColumn->addWidget(content);
    column->addWidget(body);
    return frame;
}

QWidget *mr::grid(const QList<QWidget *> &children, const QList<double> &flexes)
{
    auto *host = new QWidget;
    auto *layout = new KMrGridLayout(host, 16, 16);
    // The number of flexes sets the number of columns: two flexes and five children give rows of
    // 2, 2 and 1.
    layout->setFlexes(flexes);
    for (QWidget *child : children)
        layout->addWidget(child);
    return host;
}
