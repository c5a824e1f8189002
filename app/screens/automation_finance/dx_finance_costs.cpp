// The costs tab of the DX finance page: the cost panel with its ceiling, the sub-view switch
// and the three sub-views (services billing, the payroll share and the cost summary).
#include "screens/automation_finance/automation_finance_type.h"
#include "screens/automation_finance/dx_finance_parts.h"
#include "screens/automation_finance/dx_finance_screen.h"

#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/search_field.h"
#include "ui/theme/icons.h"
#include "ui/theme/motion.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace dx_finance_costs {

using namespace area::automation_finance;

constexpr int kGap = 12;
constexpr int kTitleMax = 300;
constexpr int kStatusMin = 260;
constexpr int kTileMin = 200;
// Fixed width of a person's name in a wide payroll row. Because the rows share it, the figures
// that follow start at the same x from one row to the next.
constexpr int kNameWide = 220;
constexpr int kSearchWide = 360;
constexpr int kLegendWidth = 200;
constexpr int kServiceBox = 30;
constexpr int kServiceRadius = 9;
constexpr int kDot = 8;
// Padding inside a table cell on all four sides. It is taken out of the column's width: a 110
// pixel column leaves 90 for its content.
constexpr int kCellMargin = 10;
// Width counted for the stretching first column. It enters only the table's minimum width; no
// widget is given it directly.
constexpr int kFirstColumnMin = 240;
// Figure sizes of the cost equation: 15 for the two terms and 19 for the total, so the result
// stands out from what is added up.
constexpr qreal kTermText = 15;
constexpr qreal kTotalText = 19;
// Stands in for a payroll amount while the values are hidden. The length is the same for any
// amount, so the mask does not hint at the number of digits.
inline const QString kHidden = QStringLiteral("••••••");

/// The fixed columns of the services table: header key and width.
struct Column {
    const char *header;
    // Pixels, with 0 marking a column that takes the room the fixed ones leave.
    int width;
};
// The order is shared with `serviceTable`, which pairs cell `i` with entry `i` in the head and in
// the rows, and right-aligns index 3, the month's amount. Adding, removing or moving an entry
// means changing the row's cell list, that index and the minimum width checked below.
constexpr Column kColumns[] = {
    {"developer_costs_service", 0},        {"developer_costs_status", 110},
    {"developer_costs_charge_total", 230}, {"cost_col_charge", 120},
    {"dx_fin_costs_col_due", 120},         {"dx_fin_costs_col_payment_status", 130},
    {"dx_fin_costs_col_dossier", 160},     {"developer_costs_analysis_filter_label", 120},
};

// Adds the fixed widths to the first column's minimum; the stretching column itself contributes 0.
// With the widths above: 240 + 110 + 230 + 120 + 120 + 130 + 160 + 120 = 1230.
constexpr int tableMinWidth()
{
    int sum = kFirstColumnMin;
    for (const Column &c : kColumns)
        sum += c.width;
    return sum;
}
// The class constant goes to the scroll area around the table, the widths above to its cells. The
// build stops when one changes without the other, because a smaller constant would leave the
// service column less than its 240 pixels.
static_assert(tableMinWidth() == DxFinanceScreen::kCostTableMinWidth);

/// A one-line label as wide as its text.
KKitLabel *tight(const QString &text, qreal px, QFont::Weight weight, const QColor &color)
{
    KKitLabel *label = dxfLabel(text, px, weight, color, true);
    // With `Minimum` the size hint is also the lower bound, so a row takes room from its
    // stretching neighbour before it cuts this text.
    label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    return label;
}

// Stacks the parts from top to bottom without margins. A null part is skipped, which lets a caller
// write an optional line in place as `nullptr`, as `payCell` and the table's due cell do. The
// result has no parent yet; the layout it is added to gives it one.
QWidget *column(std::initializer_list<QWidget *> parts, int spacing = 2)
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(spacing);
    for (QWidget *p : parts) {
        if (p)
            col->addWidget(p);
    }
    return w;
}

QWidget *icon(const QString &name, qreal px, const QColor &color)
{
    return new KIconView(KIcons::named(name, color), px, color);
}

/// An icon beside a text.
QWidget *iconLine(const QString &iconName, const QString &text, qreal px, QFont::Weight weight,
                  const QColor &color)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    // The glyph is 2 pixels larger than the text beside it: a 13 pixel text gets a 15 pixel icon.
    line->addWidget(icon(iconName, px + 2, color), 0, Qt::AlignVCenter);
    line->addWidget(dxfLabel(text, px, weight, color), 1);
    return row;
}

/// A grid of tiles in white cells on a border-coloured ground.
QWidget *grid(const QList<QWidget *> &tiles, int maxCols, const QString &key)
{
    auto *ground = new DxfBox(std::nullopt, QMargins());
    ground->setPlain(true);
    ground->setFill(palette::kBorder);
    ground->setObjectName(key);
    auto *layout = new DxfGridLayout(nullptr, maxCols, kTileMin);
    for (QWidget *tile : tiles)
        layout->addWidget(tile);
    // The grid layout was made without a parent widget, so its tiles have none until this call,
    // which makes them children of the box.
    ground->column()->addLayout(layout);
    return ground;
}

QWidget *tile(const char *iconName, const QString &label, const QString &value, const QColor &color,
              const QString &key)
{
    auto *kv = dxfTile(QString::fromLatin1(iconName), label, value, color, {}, false);
    // The key becomes part of the object name: "payroll-paid" gives "dxf-kv-payroll-paid". Tiles
    // shown together need different keys to be told apart by name.
    kv->setObjectName(QStringLiteral("dxf-kv-") + key);
    return kv;
}

QWidget *rule()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    // A bare widget paints no background of its own; filling it with the `Window` colour set below
    // is what makes the line visible.
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, palette::kBorder);
    line->setPalette(pal);
    return line;
}

QWidget *centred(const QString &text, const QString &key)
{
    KKitLabel *label =
        dxfLabel(text, automation_finance_type::kBodyPx, QFont::Normal, palette::kMuted);
    label->setAlignment(Qt::AlignCenter);
    label->setObjectName(key);
    // The 22 pixels above and below give an empty list some height, so the note does not stick to
    // the parts around it.
    label->setContentsMargins(12, 22, 12, 22);
    return label;
}

/// A dot, a label taking the room and a value at the right.
QWidget *dotLine(const QColor &color, const QString &label, const QString &value)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    line->setSpacing(8);
    line->addWidget(new DxfDot(color), 0, Qt::AlignVCenter);
    line->addWidget(dxfLabel(label, automation_finance_type::kBodyPx, QFont::Normal, palette::kInk),
                    1);
    // Stretch 0 against the label's 1 pushes the value to the right edge, so the values of
    // successive lines end at the same x.
    line->addWidget(
        tight(value, automation_finance_type::kRowFigurePx, QFont::ExtraBold, palette::kInk), 0);
    return row;
}

/// Opens or folds `body`, its height running through the motion factor (at once when
/// animations are off).
void fold(QWidget *body, bool open)
{
    constexpr int kFoldMs = 180;
    const int ms = KMotion::ms(kFoldMs);
    // Without a running time the end state is set directly. The height limit is lifted here too,
    // so both paths leave the body in the same state: no limit, and shown or hidden as asked.
    if (ms <= 0) {
        body->setMaximumHeight(QWIDGETSIZE_MAX);
        body->setVisible(open);
        return;
    }
    // An opening run aims at the size hint, because the current height of a hidden body does not
    // tell what its content needs.
    const int full = body->sizeHint().height();
    auto *run = new QPropertyAnimation(body, "maximumHeight", body);
    run->setDuration(ms);
    // Closing starts from the height on screen rather than the size hint, so the first frame does
    // not jump.
    run->setStartValue(open ? 0 : body->height());
    run->setEndValue(open ? full : 0);
    // The limit drops to 0 before the body is shown; the other way round it could appear at full
    // height for a moment before the run begins.
    if (open) {
        body->setMaximumHeight(0);
        body->setVisible(true);
    }
    // The limit is only a tool of the run. Left at its end value it would clip an open body whose
    // content later needs more height, for example when the legend wraps onto more rows in a
    // narrower window. `body` as context drops the connection along with the widget.
    QObject::connect(run, &QPropertyAnimation::finished, body, [body, open] {
        body->setMaximumHeight(QWIDGETSIZE_MAX);
        body->setVisible(open);
    });
    // The animation deletes itself once stopped, and as a child of `body` it also goes when the
    // body is destroyed during a run.
    run->start(QAbstractAnimation::DeleteWhenStopped);
}

// Maps a service's state to the tone word of its pill. A state not named here, such as the
// "inactive" of the filter chips, gives an empty word. The summary's dots map the same three
// states in `palette::stateColor`, so a new coloured state has to be added in both places or pill
// and dot will disagree.
QString stateTone(const QString &state)
{
    if (state == u"contracted")
        return QStringLiteral("ok");
    if (state == u"planned")
        return QStringLiteral("warn");
    if (state == u"cancelled")
        return QStringLiteral("bad");
    return {};
}

} // namespace dx_finance_costs

using namespace area::automation_finance;
namespace dfc = dx_finance_costs;

// ---------------------------------------------------------------------------------------------
// Painted parts.

DxfDot::DxfDot(const QColor &color, QWidget *parent) : QWidget(parent), m_color(color)
{
    setFixedSize(dfc::kDot, dfc::kDot);
}

void DxfDot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawEllipse(rect());
}

DxfCeilingBar::DxfCeilingBar(DxfCeiling ceiling, QWidget *parent)
    : QWidget(parent), m_ceiling(std::move(ceiling))
{
    // Only the height is fixed; the width follows the layout, which is why the painting works from
    // the current size each time.
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DxfCeilingBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal h = height();
    const qreal r = h / 2;
    // `parts()` supplies the positions and this method just paints them. The order counts: the
    // track lies at the bottom, then the fill, then the part over the ceiling, and the marker
    // comes last so that neither coloured part can cover it.
    const DxfCeiling::Bar bar = parts();
    p.setBrush(palette::kCeilingTrack);
    p.drawRoundedRect(QRectF(0, 0, width(), h), r, r);
    // The gradient spans the filled part and not the whole track, so its end colour is reached at
    // the end of the fill however short that is. A width of 0 paints nothing.
    if (bar.fillWidth > 0) {
        QLinearGradient gradient(0, 0, bar.fillWidth, 0);
        gradient.setColorAt(0, palette::kFillFrom);
        gradient.setColorAt(1, palette::kFillTo);
        p.setBrush(gradient);
        p.drawRoundedRect(QRectF(0, 0, bar.fillWidth, h), r, r);
    }
    if (bar.overWidth > 0) {
        p.setBrush(palette::kCeilingOver);
        p.drawRoundedRect(QRectF(bar.overFrom, 0, bar.overWidth, h), r, r);
    }
    // The marker is a 2 pixel wide, square-cornered stroke over the full height, starting at
    // `markerX`.
    p.setBrush(palette::kInk);
    p.drawRect(QRectF(bar.markerX, 0, 2, h));
}

DxfStackBar::DxfStackBar(QList<std::pair<QColor, int>> segments, QWidget *parent)
    : QWidget(parent), m_segments(std::move(segments))
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Splits `width` among the segments in proportion to their weights, one entry per segment in the
// same order. Weights 30 and 10 at a width of 200 give 150 and 50. When the weights add up to 0
// the widths are 0, which avoids a division by zero and leaves the bar empty.
QList<double> DxfStackBar::widthsAt(double width) const
{
    // A floating-point total keeps the shares below fractional; the weights themselves are
    // integers.
    double total = 0;
    for (const auto &s : m_segments)
        total += s.second;
    QList<double> out;
    for (const auto &s : m_segments)
        out.append(total > 0 ? width * s.second / total : 0.0);
    return out;
}

void DxfStackBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal h = height();
    // The segments are plain rectangles laid edge to edge. Clipping to one rounded shape rounds
    // the outer ends of the bar while the joins between segments stay straight.
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), h / 2, h / 2);
    p.setClipPath(clip);
    const QList<double> widths = widthsAt(width());
    double x = 0;
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        p.setBrush(m_segments[i].first);
        p.drawRect(QRectF(x, 0, widths[i], h));
        // The unrounded width is carried on, so no rounding error builds up and the last segment
        // ends at the bar's right edge.
        x += widths[i];
    }
}

DxfServiceIcon::DxfServiceIcon(const QString &icon, const QColor &color, QWidget *parent)
    : QWidget(parent), m_color(color)
{
    // The icon name gets the prefix "fas " before the lookup, so `icon` is expected without it.
    m_icon = KIcons::of(QStringLiteral("fas ") + icon, color, QStringLiteral("layers"));
    setFixedSize(dfc::kServiceBox, dfc::kServiceBox);
}

void DxfServiceIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The ground is the service's own colour at 12 percent opacity, so one colour sets both glyph
    // and square and the surface beneath shows through.
    QColor ground = m_color;
    ground.setAlphaF(0.12F);
    p.setBrush(ground);
    p.drawRoundedRect(QRectF(rect()), dfc::kServiceRadius, dfc::kServiceRadius);
    constexpr int kGlyph = 16;
    // Centres the 16 pixel glyph in the 30 pixel box: (30 - 16) / 2 leaves 7 pixels on each side.
    m_icon.paint(&p, QRect((width() - kGlyph) / 2, (height() - kGlyph) / 2, kGlyph, kGlyph));
}

// ---------------------------------------------------------------------------------------------
// The tab.

QWidget *DxFinanceScreen::costs()
{
    // The width is read once and passed down, so the sub-view chooses its narrow or wide form from
    // a single value. The page is dereferenced without a check: `m_page` has to be loaded before
    // this is called.
    const int w = width();
    const DxfCosts &c = m_page->costs;
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("dxf-costs"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(dfc::kGap);
    column->addWidget(costPanel(c));
    column->addWidget(costSwitch(c));
    // The words match those of `costSwitch`. Any other value, an empty one included, falls through
    // to the services view.
    if (m_costSub == u"payroll")
        column->addWidget(payroll(c, w));
    else if (m_costSub == u"reports")
        column->addWidget(reports(c, w));
    else
        column->addWidget(services(c, w));
    return body;
}

QWidget *DxFinanceScreen::costPanel(const DxfCosts &c)
{
    // Without a ceiling the panel counts as within it: it gets the green edge, and the status box,
    // the bar and the notes are left out.
    const bool over = c.ceiling && c.ceiling->over;
    auto *box = new DxfBox(over ? palette::kCeilingOver : palette::kCeilingWithin,
                           QMargins(16, 14, 16, 14), true, 3);
    box->setObjectName(QStringLiteral("dxf-cost-panel"));
    QVBoxLayout *col = box->column();
    col->setSpacing(dfc::kGap);

    auto *first = new QWidget;
    // The title, the equation and the status box sit in a flow layout, so they wrap beneath each
    // other when the window is too narrow for one line.
    auto *flow = new KFlowLayout(first, 18, 10);
    QWidget *title = dfc::column(
        {dxfLabel(t("cost_total_title"), automation_finance_type::kCardTitlePx, QFont::Black,
                  palette::kInk),
         dxfLabel(t("dx_fin_costs_total_hint"), kSmallText, QFont::Normal, palette::kMuted)});
    title->setMaximumWidth(dfc::kTitleMax);
    flow->addWidget(title);

    auto *equation = new QWidget;
    equation->setObjectName(QStringLiteral("dxf-cost-equation"));
    auto *eq = new QHBoxLayout(equation);
    eq->setContentsMargins(0, 0, 0, 0);
    eq->setSpacing(10);
    // Builds one caption-over-figure block of the equation. `total` picks the larger size and the
    // ink colour for the result; the two terms get the smaller size and blue.
    const auto term = [](const QString &caption, const QString &value, bool total) {
        return dfc::column({dfc::tight(caption, automation_finance_type::kCaptionPx, QFont::Normal,
                                       palette::kMuted),
                            dfc::tight(value, total ? dfc::kTotalText : dfc::kTermText, QFont::Bold,
                                       total ? palette::kInk : palette::kChipSelected)});
    };
    // Nothing is added up here. The two terms and the total are three ready texts of the page, so
    // the equation is only as consistent as the figures it is given.
    eq->addWidget(term(t("dx_fin_costs_services_budget"), c.servicesBudget, false));
    eq->addWidget(dfc::tight(QStringLiteral("+"), automation_finance_type::kOperatorPx, QFont::Bold,
                             palette::kFaint));
    eq->addWidget(term(t("dx_fin_payroll_allocated"), c.payrollAllocated, false));
    eq->addWidget(dfc::tight(QStringLiteral("="), automation_finance_type::kOperatorPx, QFont::Bold,
                             palette::kFaint));
    eq->addWidget(term(t("dx_fin_costs_total_monthly"), c.totalMonthly, true));
    flow->addWidget(equation);

    if (c.ceiling) {
        const DxfCeiling &l = *c.ceiling;
        auto *status = new DxfBox(std::nullopt, QMargins(12, 8, 12, 8));
        status->setObjectName(QStringLiteral("dxf-ceiling-status"));
        status->setMinimumWidth(dfc::kStatusMin);
        // One tone supplies ground, line and ink of the status box, so a change in the palette
        // keeps the three matching.
        const KToneColors &tone = over ? palette::kOver : palette::kWithin;
        status->setFill(tone.bg);
        status->setBorder(tone.line);
        const QColor ink = tone.fg;
        QWidget *head = dfc::iconLine(
            over ? QStringLiteral("warning_amber") : QStringLiteral("check_circle"),
            over ? t("developer_costs_over_ceiling") : t("developer_costs_within_ceiling"),
            automation_finance_type::kBodyPx, QFont::Bold, ink);
        head->setObjectName(QStringLiteral("dxf-ceiling-head"));
        status->column()->addWidget(head);
        status->column()->addWidget(dxfLabel(t("developer_costs_projected_monthly") +
                                                 QStringLiteral(": ") + l.projected +
                                                 QStringLiteral(" · ") + l.usage,
                                             kSmallText, QFont::Normal, ink));
        flow->addWidget(status);
    }
    col->addWidget(first);

    // The ceiling is tested a second time because the bar and its notes go below the wrapping row,
    // which had to be added to the panel first.
    if (c.ceiling) {
        const DxfCeiling &l = *c.ceiling;
        // The bar takes its own copy of the ceiling, so later repaints do not depend on the page
        // this panel was built from.
        auto *bar = new DxfCeilingBar(l);
        bar->setObjectName(QStringLiteral("dxf-ceiling-bar"));
        col->addWidget(bar);
        auto *notesRow = new QWidget;
        auto *notes = new KFlowLayout(notesRow, 18, 4);
        notes->addWidget(dxfLabel(QStringLiteral("■ ") + t("developer_costs_cost_limit") +
                                      QStringLiteral(": ") + l.limit,
                                  kSmallText, QFont::Normal, palette::kMuted));
        // Exactly one of two notes is made: the excess in bold red when the ceiling is passed,
        // otherwise the headroom in muted text. Both carry the same object name.
        KKitLabel *second =
            l.over ? dxfLabel(QStringLiteral("■ ") + t("developer_costs_ceiling_excess") +
                                  QStringLiteral(": ") + l.excess,
                              kSmallText, QFont::Bold, palette::kCeilingOver)
                   : dxfLabel(QStringLiteral("■ ") + t("developer_costs_ceiling_headroom") +
                                  QStringLiteral(": ") + l.headroom,
                              kSmallText, QFont::Normal, palette::kMuted);
        second->setObjectName(QStringLiteral("dxf-ceiling-note"));
        notes->addWidget(second);
        col->addWidget(notesRow);
    }

    QList<QWidget *> tiles;
    // `key` is used twice, as the text key of the caption and as the end of the object name, so
    // renaming one renames the other. The values are references into `c`, which outlives this
    // array.
    const struct {
        const char *key;
        const QString &value;
        QColor edge;
    } figures[] = {
        {"developer_costs_current_monthly", c.contracted, palette::kCeilingWithin},
        {"developer_costs_planned_monthly", c.planned, palette::kPlanned},
        {"developer_costs_projected_annual", c.annual, palette::kBorder},
    };
    for (const auto &f : figures) {
        auto *cell = new DxfBox(f.edge, QMargins(12, 10, 12, 10));
        cell->setPlain(true);
        cell->setFill(palette::kHeadStrip);
        cell->setObjectName(QStringLiteral("dxf-cost-tile-") + QLatin1String(f.key));
        cell->column()->addWidget(dxfLabel(t(f.key), automation_finance_type::kCaptionPx,
                                           QFont::Normal, palette::kMuted));
        cell->column()->addWidget(
            dxfLabel(f.value, automation_finance_type::kCellFigurePx, QFont::Bold, palette::kInk));
        tiles.append(cell);
    }
    col->addWidget(dfc::grid(tiles, 3, QStringLiteral("dxf-cost-tiles")));
    return box;
}

QWidget *DxFinanceScreen::costSwitch(const DxfCosts &c)
{
    auto *card = new DxfBox(std::nullopt, QMargins(6, 6, 6, 6));
    card->setObjectName(QStringLiteral("dxf-cost-switch"));
    auto *row = new QWidget;
    auto *flow = new KFlowLayout(row, 6, 6);
    // `word` is the value kept in `m_costSub` and also the end of the button's object name. A new
    // sub-view needs an entry here and a branch in `costs()`; without the branch its button would
    // open the services view.
    const struct {
        const char *word;
        const char *icon;
        QString label;
        const QString &count;
    } choices[] = {
        {"services", "layers", t("dx_fin_cost_sub_services"), c.servicesCount},
        {"payroll", "groups", t("dx_fin_cost_sub_payroll"), c.payrollCount},
        {"reports", "bar_chart", t("dx_fin_reports"), c.reportsCount},
    };
    for (const auto &choice : choices) {
        const QString word = QString::fromLatin1(choice.word);
        auto *button = new DxfTabButton(DxfTabButton::Shape::Chip, QString::fromLatin1(choice.icon),
                                        choice.label, choice.count, m_costSub == word);
        button->setAlwaysBadge(true);
        button->setObjectName(QStringLiteral("dxf-cost-") + word);
        // `word` is captured by value because the click comes long after the loop, and this
        // function, have ended.
        connect(button, &QAbstractButton::clicked, this, [this, word] { selectCostSub(word); });
        flow->addWidget(button);
    }
    card->column()->addWidget(row);
    return card;
}

// ---------------------------------------------------------------------------------------------
// Payroll.

QWidget *DxFinanceScreen::payroll(const DxfCosts &c, int w)
{
    // Builds the payroll section: the buttons for its head, the figures, one row per person and a
    // total line. The page's order of people is kept. With nobody in the list it ends early with a
    // note in place of figures, rows and total.
    const DxfPayroll &pay = c.payroll;
    const bool wide = w >= kPickerWide;
    auto *trailing = new QWidget;
    auto *buttons = new QHBoxLayout(trailing);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    // Label and icon name what a click will do, not the present state: while the amounts show, the
    // button offers to hide them.
    auto *toggle = new DxfButton(
        m_payShown ? t("dx_fin_hide_payroll_values") : t("dx_fin_show_payroll_values"),
        m_payShown ? QStringLiteral("visibility_off") : QStringLiteral("visibility"),
        QStringLiteral("payroll-toggle"), false);
    connect(toggle, &QAbstractButton::clicked, this, [this] { togglePayroll(); });
    buttons->addWidget(toggle);
    if (wide) {
        auto *time = new DxfButton(t("dx_fin_payroll_open_time"), QStringLiteral("schedule"),
                                   QStringLiteral("payroll-time"), false);
        // The link is read from the page at the time of the click, so nothing of `pay` is held by
        // the button. Below `kPickerWide` this button and the dossier button are not made, and the
        // toggle stands alone.
        connect(time, &QAbstractButton::clicked, this,
                [this] { go(m_page->costs.payroll.timeLink); });
        auto *dossiers =
            new DxfButton(t("dx_fin_payroll_open_dossiers"), QStringLiteral("folder_open"),
                          QStringLiteral("payroll-dossiers"), true);
        connect(dossiers, &QAbstractButton::clicked, this,
                [this] { go(m_page->costs.payroll.dossiersLink); });
        buttons->addWidget(time);
        buttons->addWidget(dossiers);
    }

    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    if (pay.items.isEmpty()) {
        col->addWidget(
            dfc::centred(t("dx_fin_payroll_empty"), QStringLiteral("dxf-payroll-empty")));
        // The head buttons are passed on in the empty case too; `trailing` has no parent yet and
        // would otherwise be left without an owner.
        return section(t("payroll_title"), body, trailing, QStringLiteral("payroll"));
    }
    auto *top = new QWidget;
    auto *topCol = new QVBoxLayout(top);
    topCol->setContentsMargins(14, 12, 14, 12);
    topCol->setSpacing(10);
    topCol->addWidget(
        dxfLabel(t("dx_fin_payroll_hint"), kSmallText, QFont::Normal, palette::kMuted));
    topCol->addWidget(
        dfc::grid({dfc::tile("groups", t("dx_fin_payroll_people"), pay.count, palette::kBrand,
                             QStringLiteral("payroll-people")),
                   dfc::tile("pie_chart", t("dx_fin_payroll_allocated"), pay.allocated,
                             palette::kBrand, QStringLiteral("payroll-allocated")),
                   dfc::tile("check", t("dx_fin_payroll_paid"), pay.paid, palette::kMoneyIn,
                             QStringLiteral("payroll-paid")),
                   dfc::tile("schedule", t("dx_fin_payroll_open"), pay.open, palette::kCosts,
                             QStringLiteral("payroll-open"))},
                  4, QStringLiteral("dxf-payroll-figures")));
    // `pay.missing` is one ready text for the whole list, while `item.missing` further down tints
    // a single row. The two are read independently of each other.
    if (!pay.missing.isEmpty()) {
        QWidget *warn = dfc::iconLine(QStringLiteral("warning_amber"), pay.missing, kSmallText,
                                      QFont::Normal, palette::kCosts);
        warn->setObjectName(QStringLiteral("dxf-payroll-missing"));
        topCol->addWidget(warn);
    }
    col->addWidget(top);
    // Counts the rows from 0 for their object names. It is a position in the shown list, not an
    // identity: the same person can get another number when the list changes.
    int index = 0;
    for (const DxfPayrollItem &item : pay.items) {
        auto *line = new DxfBox(std::nullopt, QMargins(14, 10, 14, 10));
        line->setPlain(true);
        line->setRule(true);
        line->setObjectName(QStringLiteral("dxf-payroll-row-") + QString::number(index));
        if (item.missing)
            line->setFill(palette::kMissingRow);
        auto *partsRow = new QWidget;
        auto *flow = new KFlowLayout(partsRow, 18, 8);
        QWidget *name = dfc::column(
            {dxfLabel(item.name, automation_finance_type::kItemNamePx, QFont::Bold, palette::kInk),
             dxfLabel(item.sub, kSmallText, QFont::Normal, palette::kMuted)});
        name->setObjectName(QStringLiteral("dxf-payroll-name-") + QString::number(index));
        // In a wide window the name joins the flow with the other parts at a fixed 220 pixels.
        if (wide) {
            name->setFixedWidth(dfc::kNameWide);
            flow->addWidget(name);
        } else {
            // The name takes the whole width; the other parts wrap beneath it.
            line->column()->addWidget(name);
        }
        // Only the two amounts are masked while the values are hidden; departments and share stay
        // readable. The choice is made as the row is built, so a toggle takes effect through a new
        // `render()`.
        const struct {
            const char *caption;
            QString value;
            const char *key;
        } pairs[] = {
            {"dx_fin_payroll_col_full_cost", m_payShown ? item.gross : dfc::kHidden, "gross"},
            {"dx_fin_payroll_col_departments", item.departments, "departments"},
            {"dx_fin_payroll_col_share", item.share, "share"},
            {"dx_fin_payroll_col_dx_cost", m_payShown ? item.allocated : dfc::kHidden, "allocated"},
        };
        for (const auto &pair : pairs) {
            KKitLabel *value = dfc::tight(pair.value, automation_finance_type::kRowFigurePx,
                                          QFont::Bold, palette::kInk);
            // The third row's share, for instance, is named "dxf-payroll-share-2".
            value->setObjectName(QStringLiteral("dxf-payroll-") + QLatin1String(pair.key) +
                                 QLatin1Char('-') + QString::number(index));
            flow->addWidget(
                dfc::column({dxfLabel(t(pair.caption), automation_finance_type::kCaptionPx,
                                      QFont::Normal, palette::kMuted),
                             value}));
        }
        auto *pill = dxfPillLabel(item.statusLabel, DxfPayrollItem::toneOf(item.status), false);
        pill->setObjectName(QStringLiteral("dxf-payroll-status-") + QString::number(index));
        flow->addWidget(pill);
        if (item.dossier) {
            auto *link = new KTapArea(dfc::iconLine(
                QStringLiteral("folder_open"), item.dossier->code,
                automation_finance_type::kDossierCodePx, QFont::Bold, palette::kBrand));
            link->setObjectName(QStringLiteral("dxf-payroll-dossier-") + QString::number(index));
            // The tap area shows its text through a child widget, so the dossier code is set as
            // its own accessible name as well.
            link->setAccessibleName(item.dossier->code);
            // The link is copied because `item` is a reference into the page, and a later click
            // must not depend on that page still being held.
            const DxfLink target = item.dossier->link;
            connect(link, &QAbstractButton::clicked, this, [this, target] { go(target); });
            flow->addWidget(link);
        }
        line->column()->addWidget(partsRow);
        col->addWidget(line);
        ++index;
    }
    auto *total = new DxfBox(std::nullopt, QMargins(14, 10, 14, 10));
    total->setPlain(true);
    total->setFill(palette::kHeadStrip);
    total->setObjectName(QStringLiteral("dxf-payroll-total"));
    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(dxfLabel(t("dx_fin_payroll_allocated_total"),
                                 automation_finance_type::kTotalLabelPx, QFont::Bold,
                                 palette::kInk),
                        1);
    // The total is the same ready text as the figure at the top of the section; the rows are not
    // added up.
    KKitLabel *amount = dfc::tight(pay.allocated, automation_finance_type::kTotalFigurePx,
                                   QFont::ExtraBold, palette::kInk);
    amount->setObjectName(QStringLiteral("dxf-payroll-total-amount"));
    totalRow->addWidget(amount);
    total->column()->addLayout(totalRow);
    col->addWidget(total);
    return section(t("payroll_title"), body, trailing, QStringLiteral("payroll"));
}

// ---------------------------------------------------------------------------------------------
// Services.

QList<DxfService> DxFinanceScreen::visibleServices() const
{
    // Applies the chosen state and the search text together and keeps the page's order. The result
    // holds copies, so callers may keep it apart from the page. Without a page it is empty, unlike
    // the builders here, which need one.
    QList<DxfService> out;
    if (!m_page)
        return out;
    for (const DxfService &s : m_page->costs.services) {
        if (s.passes(m_svcState, m_svcQuery))
            out.append(s);
    }
    return out;
}

QWidget *DxFinanceScreen::services(const DxfCosts &c, int w)
{
    // Narrow windows put the buttons in the body, where they wrap.
    const bool narrow = w < kWideMargin;
    QWidget *trailing = new QWidget;
    QLayout *buttons = nullptr;
    if (narrow) {
        buttons = new KFlowLayout(trailing, 8, 8);
    } else {
        auto *row = new QHBoxLayout(trailing);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        buttons = row;
    }
    auto *dossiers =
        new DxfButton(t("dx_fin_costs_open_month_dossiers"), QStringLiteral("folder_open"),
                      QStringLiteral("month-dossiers"), false);
    connect(dossiers, &QAbstractButton::clicked, this,
            [this] { go(m_page->costs.monthDossiersLink); });
    buttons->addWidget(dossiers);
    // The web button is offered only to those who may edit; the dossier button beside it is there
    // for everyone.
    if (m_page->canEdit)
        buttons->addWidget(webButton(QStringLiteral("costs")));

    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(10);
    // Added before the hint so that the buttons stand at the top of the body, where the section's
    // head would otherwise have them.
    if (narrow)
        col->addWidget(trailing);
    col->addWidget(
        dxfLabel(t("developer_costs_manage_hint"), kSmallText, QFont::Normal, palette::kMuted));
    col->addWidget(
        dfc::grid({dfc::tile("request_quote", t("dx_fin_costs_month_due"), c.monthDue,
                             palette::kBrand, QStringLiteral("month-due")),
                   dfc::tile("check", t("dx_fin_costs_month_paid"), c.monthPaid, palette::kMoneyIn,
                             QStringLiteral("month-paid")),
                   dfc::tile("schedule", t("dx_fin_costs_month_open"), c.monthOpen, palette::kCosts,
                             QStringLiteral("month-open")),
                   dfc::tile("account_tree", t("dx_fin_costs_month_linked"), c.monthLinked,
                             palette::kBrand, QStringLiteral("month-linked"))},
                  4, QStringLiteral("dxf-month-figures")));
    col->addWidget(dfc::rule());

    // The filter bar.
    const QList<DxfService> rows = visibleServices();
    auto *barRow = new QWidget;
    auto *bar = new KFlowLayout(barRow, 8, 8);
    auto *search = new KSearchField(t("developer_costs_search_placeholder"));
    search->setObjectName(QStringLiteral("dxf-cost-search"));
    search->setAccessibleName(t("developer_costs_search_placeholder"));
    // The field is new on each build and gets its text back from `m_svcQuery`, which is where the
    // search survives a `render()`.
    search->setText(m_svcQuery);
    // In a wide window the field shares the flowing bar with the chips at a fixed 360 pixels.
    // Otherwise it goes straight into the column, and so stands on a line of its own above the
    // chips, since `barRow` is added later.
    if (w >= kPickerWide) {
        search->setFixedWidth(dfc::kSearchWide);
        bar->addWidget(search);
    } else {
        col->addWidget(search);
    }
    // Typing and submitting lead to the same setter. A submit after the last keystroke brings a
    // text that is already set, and `setServiceQuery` returns without building anything.
    connect(search, &KSearchField::changed, this, [this](const QString &q) { setServiceQuery(q); });
    connect(search, &KSearchField::submitted, this,
            [this](const QString &q) { setServiceQuery(q); });
    // Each word serves as the filter value, the end of the object name and the end of a text key,
    // so "planned" uses the text "developer_costs_filter_planned". These keys are put together at
    // run time: searching the code for a full key finds nothing.
    for (const char *word : {"all", "contracted", "planned", "inactive", "cancelled"}) {
        const QString state = QString::fromLatin1(word);
        // "all" counts the listed services themselves; the other chips show the page's own count
        // for their state. Neither depends on the search text, so the numbers on the chips stay
        // put while typing.
        const QString count =
            state == u"all" ? QString::number(c.services.size()) : c.stateCount(state);
        const QByteArray key = QByteArray("developer_costs_filter_") + word;
        auto *chip = new DxfTabButton(DxfTabButton::Shape::Chip, {},
                                      t(key.constData()) + QLatin1Char(' ') + count, {},
                                      m_svcState == state);
        chip->setObjectName(QStringLiteral("dxf-cost-st-") + state);
        connect(chip, &QAbstractButton::clicked, this,
                [this, state] { selectServiceState(state); });
        bar->addWidget(chip);
    }
    // The text holds the placeholder "%d": with three rows, "%d visible" would read "3 visible". A
    // text without the placeholder is shown unchanged.
    QString visible = t("visible_count");
    visible.replace(QStringLiteral("%d"), QString::number(rows.size()));
    KKitLabel *count = dfc::tight(visible, kSmallText, QFont::Normal, palette::kMuted);
    count->setObjectName(QStringLiteral("dxf-cost-visible"));
    bar->addWidget(count);
    col->addWidget(barRow);

    if (rows.isEmpty())
        col->addWidget(dfc::centred(t("developer_costs_empty"), QStringLiteral("dxf-cost-empty")));
    else if (w >= kTableFrom)
        col->addWidget(serviceTable(rows));
    else
        col->addWidget(serviceCards(rows));

    if (!c.categories.isEmpty())
        col->addWidget(budgetBreakdown(c));
    // In the narrow form the buttons already sit in the body, so the section gets none; passing
    // the same widget again would move it out of there.
    return section(t("developer_costs_table_title"), body, narrow ? nullptr : trailing,
                   QStringLiteral("services"));
}

QWidget *DxFinanceScreen::serviceCell(const DxfService &s)
{
    // The colour text is parsed once and used for both the glyph and the tinted square behind it.
    const QColor color = dxfHex(s.color);
    auto *cell = new QWidget;
    auto *line = new QHBoxLayout(cell);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    auto *mark = new DxfServiceIcon(s.icon, color);
    mark->setObjectName(QStringLiteral("dxf-service-icon"));
    line->addWidget(mark, 0, Qt::AlignVCenter);
    line->addWidget(dfc::column({dxfLabel(s.name, automation_finance_type::kItemNamePx, QFont::Bold,
                                          palette::kInk),
                                 dxfLabel(s.sub, kSmallText, QFont::Normal, palette::kMuted)}),
                    1);
    return cell;
}

QWidget *DxFinanceScreen::payCell(const DxfService &s)
{
    // The tone stays empty and the icon stays "event_busy" for any status other than the four
    // below, so an unknown one still gets a pill with its label.
    QString tone;
    QString iconName = QStringLiteral("event_busy");
    if (s.payStatus == u"paid") {
        tone = QStringLiteral("ok");
        iconName = QStringLiteral("check_circle");
    } else if (s.payStatus == u"partial") {
        tone = QStringLiteral("info");
        iconName = QStringLiteral("contrast");
    } else if (s.payStatus == u"overdue") {
        tone = QStringLiteral("bad");
        iconName = QStringLiteral("warning_amber");
    } else if (s.payStatus == u"pending") {
        tone = QStringLiteral("warn");
        iconName = QStringLiteral("schedule");
    }
    auto *pill = dxfPayPillLabel(s.payLabel, tone, iconName);
    pill->setObjectName(QStringLiteral("dxf-pay-pill"));
    // Without a note this is null, and `dfc::column` leaves the line out instead of keeping an
    // empty one.
    QWidget *note = s.paidNote.isEmpty() ? nullptr
                                         : dxfLabel(s.paidNote, automation_finance_type::kCaptionPx,
                                                    QFont::Normal, palette::kMuted);
    auto *cell = dfc::column({pill, note});
    // Without the alignment the pill would be stretched to the full width of the cell.
    cell->layout()->setAlignment(pill, Qt::AlignLeft);
    return cell;
}

QWidget *DxFinanceScreen::serviceDossier(const DxfService &s)
{
    // A service without a dossier gets a plain muted text, which cannot be tapped.
    if (!s.dossier)
        return dxfLabel(t("dx_fin_costs_no_dossier"), kSmallText, QFont::Normal, palette::kMuted);
    auto *inner = dfc::column(
        {dfc::iconLine(QStringLiteral("folder_open"), s.dossier->code,
                       automation_finance_type::kDossierCodePx, QFont::Bold, palette::kBrand),
         dxfLabel(s.dossier->meta, automation_finance_type::kCaptionPx, QFont::Normal,
                  palette::kMuted)});
    auto *tap = new KTapArea(inner);
    tap->setObjectName(QStringLiteral("dxf-service-dossier"));
    tap->setAccessibleName(s.dossier->code);
    // Copied for the same reason as in the payroll rows: the lambda outlives `s`.
    const DxfLink target = s.dossier->link;
    connect(tap, &QAbstractButton::clicked, this, [this, target] { go(target); });
    return tap;
}

QWidget *DxFinanceScreen::analysisCell(const DxfService &s)
{
    return s.analysis ? dfc::iconLine(QStringLiteral("trending_up"),
                                      t("developer_costs_analysis_included"), kSmallText,
                                      QFont::DemiBold, palette::kMoneyIn)
                      : dfc::iconLine(QStringLiteral("visibility_off"),
                                      t("developer_costs_analysis_excluded"), kSmallText,
                                      QFont::Normal, palette::kMuted);
}

QWidget *DxFinanceScreen::serviceTable(const QList<DxfService> &rows)
{
    auto *table = new QWidget;
    table->setObjectName(QStringLiteral("dxf-cost-table"));
    auto *col = new QVBoxLayout(table);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // Builds the head and the rows alike, so their columns line up. `cells` may hold no more
    // entries than `kColumns`, since the index is used in both. Each cell gets a holder that
    // carries the padding and the column's width.
    const auto line = [](const QList<QWidget *> &cells, bool head) {
        auto *box = new DxfBox(std::nullopt, QMargins());
        box->setPlain(true);
        box->setRule(true);
        if (head)
            box->setFill(palette::kHeadStrip);
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        for (qsizetype i = 0; i < cells.size(); ++i) {
            auto *holder = new QWidget;
            auto *h = new QVBoxLayout(holder);
            h->setContentsMargins(dfc::kCellMargin, dfc::kCellMargin, dfc::kCellMargin,
                                  dfc::kCellMargin);
            // Index 3 is the month's amount; right alignment puts the ends of the figures, and of
            // their heading, below each other.
            h->addWidget(cells[i], 0, (i == 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            const int width = dfc::kColumns[i].width;
            if (width > 0)
                holder->setFixedWidth(width);
            // Fixed columns get stretch 0 and the first one stretch 1, so it takes what is left:
            // in a table 1400 pixels wide the others need 990 and the service column gets 410.
            row->addWidget(holder, width > 0 ? 0 : 1);
        }
        box->column()->addLayout(row);
        return box;
    };
    QList<QWidget *> heads;
    for (const dfc::Column &c : dfc::kColumns) {
        KKitLabel *head = dfc::tight(t(c.header).toUpper(), automation_finance_type::kTableHeadPx,
                                     QFont::Bold, palette::kFaint);
        QFont f = head->font();
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
        head->setFont(f);
        heads.append(head);
    }
    QWidget *headLine = line(heads, true);
    headLine->setObjectName(QStringLiteral("dxf-cost-head"));
    col->addWidget(headLine);
    int index = 0;
    for (const DxfService &s : rows) {
        QWidget *due = dfc::column(
            {dxfLabel(s.due, kSmallText, QFont::Normal, palette::kInk),
             s.notDueHint.isEmpty() ? nullptr
                                    : dxfLabel(s.notDueHint, automation_finance_type::kCaptionPx,
                                               QFont::Normal, palette::kMuted)});
        // The eight cells follow the order of `kColumns`: service, state, charge, month's amount,
        // due date, payment, dossier and analysis.
        QWidget *row =
            line({serviceCell(s), dxfPillLabel(s.stateLabel, dfc::stateTone(s.state), false),
                  dfc::column({dxfLabel(s.charge, kSmallText, QFont::Bold, palette::kInk),
                               dxfLabel(s.chargeSub, automation_finance_type::kCaptionPx,
                                        QFont::Normal, palette::kMuted)}),
                  dfc::tight(s.monthAmount, automation_finance_type::kRowFigurePx, QFont::Bold,
                             palette::kInk),
                  due, payCell(s), serviceDossier(s), analysisCell(s)},
                 false);
        row->setObjectName(QStringLiteral("dxf-cost-row-") + QString::number(index++));
        col->addWidget(row);
    }
    // The table keeps its minimum of 1230 pixels inside the scroll area, so a narrower window
    // scrolls sideways instead of squeezing the columns.
    auto *scroll = new DxfSideScroll(table, kCostTableMinWidth);
    scroll->setObjectName(QStringLiteral("dxf-cost-table-scroll"));
    return scroll;
}

// The narrow counterpart of `serviceTable`: it shows the same facts from the same cell builders,
// stacked in a card per service. A fact added to one form has to be added to the other by hand.
QWidget *DxFinanceScreen::serviceCards(const QList<DxfService> &rows)
{
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("dxf-cost-cards"));
    auto *col = new QVBoxLayout(list);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    int index = 0;
    for (const DxfService &s : rows) {
        auto *card = new DxfBox(std::nullopt, QMargins(0, 10, 0, 10));
        card->setPlain(true);
        card->setRule(true);
        card->setObjectName(QStringLiteral("dxf-cost-card-") + QString::number(index++));
        QVBoxLayout *c = card->column();
        c->setSpacing(6);
        auto *first = new QHBoxLayout;
        first->addWidget(serviceCell(s), 1);
        first->addWidget(dfc::tight(s.monthAmount, automation_finance_type::kCardFigurePx,
                                    QFont::ExtraBold, palette::kInk));
        c->addLayout(first);
        auto *pillsRow = new QWidget;
        auto *pills = new KFlowLayout(pillsRow, 8, 6);
        pills->addWidget(dxfPillLabel(s.stateLabel, dfc::stateTone(s.state), false));
        pills->addWidget(payCell(s));
        pills->addWidget(dxfLabel(t("dx_fin_costs_col_due") + QStringLiteral(": ") + s.due,
                                  kSmallText, QFont::Normal, palette::kInk));
        c->addWidget(pillsRow);
        // Charge and its detail, two lines in the table, are joined into one here.
        c->addWidget(dxfLabel(s.charge + QStringLiteral(" · ") + s.chargeSub, kSmallText,
                              QFont::Normal, palette::kMuted));
        if (!s.notDueHint.isEmpty())
            c->addWidget(dxfLabel(s.notDueHint, automation_finance_type::kCaptionPx, QFont::Normal,
                                  palette::kFaint));
        auto *last = new QHBoxLayout;
        last->addWidget(serviceDossier(s), 1);
        last->addWidget(analysisCell(s));
        c->addLayout(last);
        col->addWidget(card);
    }
    return list;
}

QWidget *DxFinanceScreen::budgetBreakdown(const DxfCosts &c)
{
    auto *panel = new DxfBox(std::nullopt, QMargins(12, 10, 12, 10));
    panel->setObjectName(QStringLiteral("dxf-budget"));
    // The services budget stands in the button's own label, so the sum can be read while the
    // breakdown is folded.
    auto *head =
        new DxfButton(t("dx_fin_costs_budget_breakdown") + QStringLiteral("  ") + c.servicesBudget +
                          QStringLiteral(" / ") + t("dx_fin_per_month"),
                      QStringLiteral("expand_more"), QStringLiteral("budget-toggle"), false);
    panel->column()->addWidget(head, 0, Qt::AlignLeft);
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("dxf-budget-body"));
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 8, 0, 0);
    col->setSpacing(10);
    QList<std::pair<QColor, int>> segments;
    // The weights are relative: the bar divides by their sum, so they need not add up to 100.
    for (const DxfCategory &cat : c.categories)
        segments.append({dxfHex(cat.color), cat.weight});
    auto *bar = new DxfStackBar(segments);
    bar->setObjectName(QStringLiteral("dxf-budget-bar"));
    col->addWidget(bar);
    auto *legendRow = new QWidget;
    auto *legend = new KFlowLayout(legendRow, 10, 10);
    // The legend walks the same list in the same order as the segments, and each dot takes the
    // colour of its segment.
    for (const DxfCategory &cat : c.categories) {
        auto *top = new QWidget;
        auto *topLine = new QHBoxLayout(top);
        topLine->setContentsMargins(0, 0, 0, 0);
        topLine->setSpacing(6);
        topLine->addWidget(new DxfDot(dxfHex(cat.color)), 0, Qt::AlignVCenter);
        topLine->addWidget(dxfLabel(cat.label, kSmallText, QFont::Normal, palette::kInk), 1);
        QWidget *block = dfc::column({top,
                                      dxfLabel(cat.monthly, automation_finance_type::kCardFigurePx,
                                               QFont::ExtraBold, palette::kInk),
                                      dxfLabel(cat.meta, automation_finance_type::kCaptionPx,
                                               QFont::Normal, palette::kMuted)});
        block->setFixedWidth(dfc::kLegendWidth);
        legend->addWidget(block);
    }
    col->addWidget(legendRow);
    // Hidden before it joins the panel, so showing the panel does not open it. The open state is
    // not stored anywhere: after each `render()` the breakdown is folded again.
    body->setVisible(false);
    panel->column()->addWidget(body);
    // `isHidden()` tells whether the body itself was hidden, regardless of its parents, so it
    // gives the right direction for the click.
    connect(head, &QAbstractButton::clicked, body, [body] { dfc::fold(body, body->isHidden()); });
    return panel;
}

// ---------------------------------------------------------------------------------------------
// Reports.

QWidget *DxFinanceScreen::reports(const DxfCosts &c, int w)
{
    auto *open = new DxfButton(t("developer_costs_open_reports"), QStringLiteral("bar_chart"),
                               QStringLiteral("open-reports"), true);
    // Like the other head buttons, this one looks its link up in the page when it is clicked.
    connect(open, &QAbstractButton::clicked, this, [this] { go(m_page->costs.reportsLink); });
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(12);
    col->addWidget(dxfLabel(t("developer_costs_summary_modal_hint"), kSmallText, QFont::Normal,
                            palette::kMuted));
    col->addWidget(dfc::grid(
        {dfc::tile("check_circle_outline", t("developer_costs_current_monthly_total"), c.contracted,
                   palette::kBrand, QStringLiteral("report-current")),
         dfc::tile("trending_up", t("developer_costs_future_increase_monthly"), c.planned,
                   palette::kBrand, QStringLiteral("report-future")),
         dfc::tile("calendar_today", t("developer_costs_projection_after_contract_annual"),
                   c.annual, palette::kBrand, QStringLiteral("report-annual")),
         dfc::tile("layers", t("developer_costs_registered_items"), c.reportItems, palette::kBrand,
                   QStringLiteral("report-items"))},
        4, QStringLiteral("dxf-report-figures")));
    // Builds a titled box around ready lines; with an empty list just the title remains.
    const auto list = [](const QString &title, const QList<QWidget *> &lines, const QString &key) {
        auto *box = new DxfBox(std::nullopt, QMargins(12, 10, 12, 10));
        box->setObjectName(key);
        box->column()->setSpacing(6);
        box->column()->addWidget(
            dxfLabel(title, automation_finance_type::kBoxTitlePx, QFont::Bold, palette::kInk));
        for (QWidget *l : lines)
            box->column()->addWidget(l);
        return box;
    };
    QList<QWidget *> statusLines;
    for (const DxfReportLine &l : c.reportStatus)
        statusLines.append(dfc::dotLine(palette::stateColor(l.key), l.label, l.count));
    // The category lines put the count next to the name, as in "Hosting  3", because the
    // right-hand place is taken by the monthly amount. The status lines above have no amount and
    // show the count there. Their colours differ in source too: the state's key picks it there,
    // the category's own colour text here.
    QList<QWidget *> categoryLines;
    for (const DxfReportLine &l : c.reportCategories)
        categoryLines.append(
            dfc::dotLine(dxfHex(l.color), l.label + QStringLiteral("  ") + l.count, l.monthly));
    QWidget *statusBox = list(t("developer_costs_status_breakdown_title"), statusLines,
                              QStringLiteral("dxf-report-status"));
    QWidget *categoryBox =
        list(t("dx_fin_costs_by_category"), categoryLines, QStringLiteral("dxf-report-categories"));
    if (w >= kPickerWide) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        // Equal stretch gives the two boxes the same width, and aligning them at the top keeps the
        // shorter one from being drawn out to the height of the longer.
        row->addWidget(statusBox, 1, Qt::AlignTop);
        row->addWidget(categoryBox, 1, Qt::AlignTop);
        col->addLayout(row);
    } else {
        col->addWidget(statusBox);
        col->addWidget(categoryBox);
    }
    col->addWidget(
        dxfLabel(QStringLiteral("ⓘ ") + t("developer_costs_projection_after_contract_hint"),
                 kSmallText, QFont::Normal, palette::kMuted));
    return section(t("developer_costs_summary_modal_title"), body, open, QStringLiteral("reports"));
}

// Flips the flag and builds the page anew, since the amounts or their masks are put into the
// labels when the rows are made.
void DxFinanceScreen::togglePayroll()
{
    m_payShown = !m_payShown;
    render();
}

// Sets the state filter and leaves the search text alone, so the two keep working together in
// `visibleServices()`.
void DxFinanceScreen::selectServiceState(const QString &state)
{
    m_svcState = state;
    render();
}

void DxFinanceScreen::setServiceQuery(const QString &query)
{
    // An unchanged text ends here. Without this check a submit, or a change signal that repeats
    // the current text, would rebuild the whole page for nothing.
    if (m_svcQuery == query)
        return;
    m_svcQuery = query;
    render();
    // The field was made anew: typing goes on in it.
    if (auto *field = findChild<KSearchField *>(QStringLiteral("dxf-cost-search"))) {
        field->setFocus(Qt::OtherFocusReason);
        // The new field holds the full query; with the cursor behind its last character, the next
        // key continues the word. After "host" that is position 4.
        field->setCursorPosition(int(field->text().size()));
    }
}
