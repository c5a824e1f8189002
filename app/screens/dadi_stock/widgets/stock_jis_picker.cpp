/*
 * Draws icons of steel shapes and runs a picker that leads from a grid of families to the grouped
 * sizes of one family and, in browse mode, to the stock items of a size. The picker's view is a
 * function of its state: load() and loadSizes() store server answers in members, clicks change
 * m_open, m_openGroup and m_openSize, and each of them then calls rebuild(), which replaces the
 * whole content widget. Answers arrive asynchronously, so both loaders check that the picker still
 * exists and that their ticket is still current before they touch it. Results leave through the
 * callbacks in the options, which registerIn() wires to close the surrounding overlay with a JSON
 * object.
 */
#include "screens/dadi_stock/widgets/stock_jis_picker.h"
#include "core/json_read.h"

#include "core/attempt.h"
#include "screens/dadi_stock/widgets/stock_existing_panel.h"
#include "ui/runtime/load_cycle.h"

#include "core/detach.h"
#include "dadi/model/dadi_model.h"
#include "nav/area_registry.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/dadi_stock/dadi_stock_qr.h"
#include "screens/dadi_stock/dadi_stock_type.h"
#include "screens/dadi_stock/model/dadi_stock_args.h"
#include "ui/kit/panes.h"
#include "ui/kit/sections.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QAbstractScrollArea>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr QColor kJisFill = KRole::kBorderStrong;
constexpr QColor kJisOutline = KRole::kTextSecondary;
constexpr QColor kJisHole = KRole::kSurface;
constexpr QColor kJisRib = KRole::kSurfaceMuted;

// Shapes are laid out in a unit square and scaled by the side s, so one set of fractions serves
// each icon size. With s = 100, the flat bar's (0.1, 0.44, 0.8, 0.1) becomes a box at (10, 44)
// that is 80 wide and 10 high.
QRectF jisBox(double s, double x, double y, double w, double h)
{
    return {x * s, y * s, w * s, h * s};
}

/// The rectangles of the keys drawn as one united silhouette.
QList<QRectF> jisRects(const QString &shape, double s)
{
    const auto r = [s](double x, double y, double w, double h) { return jisBox(s, x, y, w, h); };
    if (shape == QLatin1String("flat_bar"))
        return {r(0.1, 0.44, 0.8, 0.1)};
    // The parts must overlap or touch, or the union falls into separate pieces. Here the upright
    // runs from 0.14 to 0.86 and the foot from 0.785 to 0.86, so both end on the same lower edge.
    if (shape == QLatin1String("angle"))
        return {r(0.18, 0.14, 0.075, 0.72), r(0.18, 0.785, 0.64, 0.075)};
    if (shape == QLatin1String("angle_unequal"))
        return {r(0.18, 0.14, 0.075, 0.72), r(0.18, 0.785, 0.46, 0.075)};
    if (shape == QLatin1String("channel"))
        return {r(0.2, 0.14, 0.075, 0.72), r(0.2, 0.14, 0.58, 0.075), r(0.2, 0.785, 0.58, 0.075)};
    // The channel plus two lips. Each lip starts at 0.705 and is 0.075 wide, so it ends at 0.78,
    // exactly where the flanges end (0.2 + 0.58).
    if (shape == QLatin1String("lip_channel"))
        return {r(0.2, 0.14, 0.075, 0.72), r(0.2, 0.14, 0.58, 0.075), r(0.2, 0.785, 0.58, 0.075),
                r(0.705, 0.14, 0.075, 0.2), r(0.705, 0.66, 0.075, 0.2)};
    if (shape == QLatin1String("h_beam") || shape == QLatin1String("i_beam")) {
        // The two beams differ just in flange width, and the left edge is derived from it to keep
        // the figure centred: 0.72 starts at 0.14, 0.48 starts at 0.26. The web at 0.4675 with
        // width 0.065 is centred on 0.5 for both.
        const double flange = shape == QLatin1String("h_beam") ? 0.72 : 0.48;
        const double left = 0.5 - flange / 2;
        return {r(left, 0.12, flange, 0.065), r(left, 0.815, flange, 0.065),
                r(0.4675, 0.12, 0.065, 0.76)};
    }
    if (shape == QLatin1String("t_beam"))
        return {r(0.14, 0.16, 0.72, 0.075), r(0.4625, 0.16, 0.075, 0.68)};
    if (shape == QLatin1String("plate"))
        return {r(0.1, 0.32, 0.8, 0.36)};
    if (shape == QLatin1String("square_bar"))
        return {r(0.2, 0.2, 0.6, 0.6)};
    // An empty list means that the key is not a union of rectangles. jisShapePath() then returns
    // an empty path, and jisPaintShape() takes that as the sign to draw the shape by hand.
    return {};
}

/// The wire figure of the meshes: a frame, four uprights and, but for gratings, a middle line.
void jisPaintMesh(QPainter &painter, double s, bool middle, double outline)
{
    painter.setPen(QPen(kJisOutline, outline));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(jisBox(s, 0.12, 0.24, 0.76, 0.52));
    for (int i = 1; i <= 4; ++i) {
        // The step 0.152 is a fifth of the frame width 0.76, so the uprights at 0.272, 0.424,
        // 0.576 and 0.728 cut the frame into five equal cells.
        const double x = (0.12 + 0.152 * i) * s;
        painter.drawLine(QPointF(x, 0.24 * s), QPointF(x, 0.76 * s));
    }
    if (middle)
        painter.drawLine(QPointF(0.12 * s, 0.5 * s), QPointF(0.88 * s, 0.5 * s));
}

} // namespace

// The line grows with the icon but stops shrinking at 1.2, so small icons keep a visible edge. A
// side of 112 gives about 2.0, while 44 would give 0.79 and is raised to 1.2; the switch lies near
// a side of 67.
double jisShapeOutlineWidth(double side)
{
    return std::max(1.2, 0.018 * side);
}

// Gives the silhouette as one path that can be filled and outlined in a single step. Round bars
// and three of the pipes are built here, and the rest come from jisRects(). A key known to neither
// gives an empty path, which callers must be ready for.
QPainterPath jisShapePath(const QString &shape, double s)
{
    QPainterPath path;
    if (shape == QLatin1String("round_bar")) {
        path.addEllipse(jisBox(s, 0.18, 0.18, 0.64, 0.64));
        return path;
    }
    if (shape == QLatin1String("round_pipe") || shape == QLatin1String("square_pipe") ||
        shape == QLatin1String("rect_pipe")) {
        // With the odd-even rule a point inside both outlines counts as outside, so the inner
        // figure becomes a real hole instead of being filled over. The round pipe's wall is 0.23 -
        // 0.16 = 0.07 of the side.
        path.setFillRule(Qt::OddEvenFill);
        if (shape == QLatin1String("round_pipe")) {
            path.addEllipse(jisBox(s, 0.16, 0.16, 0.68, 0.68));
            path.addEllipse(jisBox(s, 0.23, 0.23, 0.54, 0.54));
        } else if (shape == QLatin1String("square_pipe")) {
            path.addRect(jisBox(s, 0.14, 0.14, 0.72, 0.72));
            path.addRect(jisBox(s, 0.21, 0.21, 0.58, 0.58));
        } else {
            path.addRect(jisBox(s, 0.14, 0.28, 0.72, 0.44));
            path.addRect(jisBox(s, 0.21, 0.35, 0.58, 0.3));
        }
        return path;
    }
    // Rectangles merge into one silhouette: one outline, no seams where they touch.
    for (const QRectF &rect : jisRects(shape, s)) {
        QPainterPath part;
        part.addRect(rect);
        path = path.united(part);
    }
    return path;
}

// Shapes with a path get the common fill and outline; the others are drawn piece by piece below.
// The painter's state is saved first and restored on both ways out, so the caller's pen, brush and
// render hints survive. A new early return has to restore as well.
void jisPaintShape(QPainter &painter, const QString &shape, double s)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double outline = jisShapeOutlineWidth(s);
    const QPainterPath path = jisShapePath(shape, s);
    if (!path.isEmpty()) {
        painter.setPen(QPen(kJisOutline, outline));
        painter.setBrush(kJisFill);
        painter.drawPath(path);
        painter.restore();
        return;
    }
    // From here on the pen is off unless a branch sets one. That lets shapes made of several
    // filled pieces, such as the rail, overlap without lines showing at the joints.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kJisFill);
    if (shape == QLatin1String("rebar")) {
        painter.drawEllipse(QPointF(0.5 * s, 0.5 * s), 0.28 * s, 0.28 * s);
        painter.setPen(QPen(kJisRib, 0.04 * s));
        // Three parallel slanted ribs. Each is centred at height c and drops by 0.16 from left to
        // right; the first goes from (0.32, 0.30) to (0.68, 0.46).
        for (double c : {0.38, 0.5, 0.62})
            painter.drawLine(QPointF(0.32 * s, (c - 0.08) * s), QPointF(0.68 * s, (c + 0.08) * s));
    } else if (shape == QLatin1String("hex_bar")) {
        QPolygonF hexagon;
        for (int k = 0; k < 6; ++k) {
            // Corners lie 60 degrees apart on a circle of radius 0.32 around the centre. The first
            // is at (0.82, 0.5), so the hexagon stands with a corner to the right and flat edges
            // at top and bottom.
            const double angle = qDegreesToRadians(60.0 * k);
            hexagon << QPointF((0.5 + 0.32 * std::cos(angle)) * s,
                               (0.5 + 0.32 * std::sin(angle)) * s);
        }
        painter.drawPolygon(hexagon);
    } else if (shape == QLatin1String("rail")) {
        painter.drawRect(jisBox(s, 0.36, 0.16, 0.28, 0.14));
        // The web starts at 0.28 although the head ends at 0.30, so the two overlap a little and
        // scaling cannot open a gap between them.
        painter.drawRect(jisBox(s, 0.45, 0.28, 0.1, 0.4));
        painter.drawRect(jisBox(s, 0.2, 0.68, 0.6, 0.12));
    } else if (shape == QLatin1String("oval_pipe")) {
        painter.drawEllipse(jisBox(s, 0.14, 0.28, 0.72, 0.44));
        // Unlike the pipes in jisShapePath(), this hole is painted over the fill with the surface
        // colour, not cut out. It has to come after the outer ellipse.
        painter.setBrush(kJisHole);
        painter.drawEllipse(jisBox(s, 0.22, 0.36, 0.56, 0.28));
    } else if (shape == QLatin1String("checker_plate")) {
        // The studs would be drawn in the plate's own colour, where they do not show.
        painter.drawRect(jisBox(s, 0.1, 0.3, 0.8, 0.4));
    } else if (shape == QLatin1String("expanded") || shape == QLatin1String("mesh")) {
        jisPaintMesh(painter, s, true, outline);
    } else if (shape == QLatin1String("grating")) {
        jisPaintMesh(painter, s, false, outline);
    } else if (shape == QLatin1String("punching")) {
        painter.setPen(QPen(kJisOutline, outline));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(jisBox(s, 0.12, 0.24, 0.76, 0.52));
        painter.setPen(Qt::NoPen);
        painter.setBrush(kJisFill);
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 3; ++j)
                painter.drawEllipse(QPointF((0.22 + 0.19 * i) * s, (0.34 + 0.16 * j) * s), 0.04 * s,
                                    0.04 * s);
        }
    } else if (shape == QLatin1String("corrugated")) {
        // The wave is made of four periods, each 0.2 wide, from x = 0.1 to 0.9. A period is an
        // upper and a lower arc: for a = 0.1 the arcs end at 0.2 and 0.3, and the next period
        // starts at 0.3. The curve reaches only half way to its control points, so it swings
        // between 0.41 and 0.59.
        QPainterPath wave(QPointF(0.1 * s, 0.5 * s));
        for (double a : {0.1, 0.3, 0.5, 0.7}) {
            wave.quadTo(QPointF((a + 0.05) * s, 0.32 * s), QPointF((a + 0.1) * s, 0.5 * s));
            wave.quadTo(QPointF((a + 0.15) * s, 0.68 * s), QPointF((a + 0.2) * s, 0.5 * s));
        }
        painter.setPen(QPen(kJisOutline, 0.07 * s));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(wave);
    } else {
        // A key that no branch knows, the empty one included, still gets a plain bar, so an icon
        // is not left blank when the server names a new shape.
        painter.drawRect(jisBox(s, 0.1, 0.38, 0.8, 0.24));
    }
    painter.restore();
}

JisShapeIcon::JisShapeIcon(QString shape, int size, QWidget *parent)
    : QWidget(parent), m_shape(std::move(shape)), m_size(size)
{
    setFixedSize(size, size);
    // This attribute tells Qt not to clear the background before painting. paintEvent() must
    // therefore cover the whole rectangle itself, which its white fill does; without that fill old
    // pixels could remain under the shape.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void JisShapeIcon::setShape(const QString &shape)
{
    if (shape == m_shape)
        return;
    m_shape = shape;
    update();
}

void JisShapeIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The width alone serves as the side because the constructor fixes the widget to a square.
    jisPaintShape(painter, m_shape, width());
}

// ---- The picker.

namespace {

constexpr QColor kPickerGreen = KRole::kSuccessStrong;
constexpr QColor kPickerGrey = KRole::kTextMuted;
constexpr QColor kPickerInk = KRole::kText;
constexpr QColor kPickerAmber = KRole::kWarningDeep;

/// A button that holds a layout of its own (a tile, a header, a row): it asks for the room its
/// layout needs, wrapped labels included, where a plain button would keep its one-line height.
class PickerCard final : public QPushButton {
public:
    PickerCard() { setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); }
    [[nodiscard]] QSize sizeHint() const override
    {
        return layout() ? layout()->sizeHint() : QPushButton::sizeHint();
    }
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        return layout() ? layout()->minimumSize() : QPushButton::minimumSizeHint();
    }
    [[nodiscard]] bool hasHeightForWidth() const override
    {
        return layout() ? layout()->hasHeightForWidth() : QPushButton::hasHeightForWidth();
    }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        return layout() ? layout()->totalHeightForWidth(width) : QPushButton::heightForWidth(width);
    }
};

/// A flat clickable card: the whole surface is the button.
QPushButton *pickerCard(const QString &name, const QString &border, int radius)
{
    auto *card = new PickerCard;
    card->setObjectName(name);
    card->setCursor(Qt::PointingHandCursor);
    card->setFlat(true);
    card->setStyleSheet(QStringLiteral("QPushButton{min-height:0;padding:0;background:white;border:"
                                       "1px solid %1;border-radius:%2px;"
                                       "text-align:left;}")
                            .arg(border)
                            .arg(radius));
    return card;
}

QPushButton *pickerButton(const QString &name, const QString &icon, const QString &text)
{
    auto *button = new QPushButton(dadiStockIcon(icon, kPickerInk, 16), text);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton{background:white;color:" KCSS_TEXT
                       ";border:1px solid " KCSS_BORDER_STRONG ";"
                       "border-radius:10px;min-height:40px;padding:0 14px;font-size:%1px;}"
                       "QPushButton:hover{background:" KCSS_SURFACE_MUTED ";}")
            .arg(dadi_stock_type::kJisPickerButtonCssPx));
    return button;
}

/// Labels inside a card must let clicks through to it.
void passClicks(QWidget *widget)
{
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

// The options are moved into m_options, so m_open reads the initial name from there and m_options
// has to be declared before m_open. The cycle and the column must exist before rebuild() and
// load(), which use them at once.
StockJisPicker::StockJisPicker(Options options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_open(m_options.initialSpecName)
{
    setObjectName(QStringLiteral("dadi-stock-jis-picker"));
    m_cycle = new KLoadCycle(this);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    rebuild();
    kDetach(load(), QStringLiteral("loading steel-shape families"));
}

// Both limits belong to the wider layout: 1000 gives four columns, 999 and 680 give three, 679
// gives two.
int StockJisPicker::columnsFor(int width)
{
    return width >= 1000 ? 4 : width >= 680 ? 3 : 2;
}

// Cached sizes were asked for with the old stock type, so they are thrown away along with the
// marks for running requests. The open family is kept: once the new list has arrived, load() asks
// for its sizes again. Setting the same type does nothing.
void StockJisPicker::setStockType(const QString &stockType)
{
    if (stockType == m_options.stockType)
        return;
    m_options.stockType = stockType;
    m_sizes.clear();
    m_sizesLoading.clear();
    kDetach(load(), QStringLiteral("loading steel-shape families"));
}

QString StockJisPicker::ui(const char *key, const char *fallback) const
{
    return m_page.ui.text(QString::fromLatin1(key), QString::fromUtf8(fallback));
}

// The pointer leads into m_page.families and is valid until load() replaces the page. Use it at
// once, and copy the family for anything that runs later, as the click handlers do. Null means an
// empty or unknown name.
const JisFamily *StockJisPicker::familyOf(const QString &specName) const
{
    if (specName.isEmpty())
        return nullptr;
    for (const JisFamily &family : m_page.families) {
        if (family.specName == specName)
            return &family;
    }
    return nullptr;
}

// Fetches the families for the current stock type and then the sizes of the family that is open,
// if there is one. The constructor, setStockType() and the retry button start it. A failure leaves
// the earlier page in m_page, but rebuild() shows the retry row instead.
QCoro::Task<void> StockJisPicker::load()
{
    // The picker can be destroyed while the request is running. After the co_await the members may
    // be reached only once this pointer has been checked.
    QPointer<StockJisPicker> self(this);
    // The ticket is also kept in a member because loadSizes() copies it, which ties the size
    // requests to this family list.
    m_familiesTicket = m_cycle->side(QStringLiteral("families"));
    const KLoadTicket ticket = m_familiesTicket;
    m_loading = true;
    m_failed = false;
    rebuild();
    const DadiPairs query{{QStringLiteral("op"), QStringLiteral("catalog_families")},
                          {QStringLiteral("stock_type"), m_options.stockType}};
    QCoro::Task<kjson::Object> getting = DadiApi::instance().getJson(m_options.endpoint, query);
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(getting));
    // An answer for an earlier stock type is dropped.
    if (!self || !ticket)
        co_return;
    // A failed request becomes a default page, so it goes through the same test of ok as an answer
    // that the server refused.
    JisFamiliesPage page = answer ? JisFamiliesPage::fromJson(*answer) : JisFamiliesPage();
    if (!page.ok) {
        self->m_loading = false;
        self->m_failed = true;
        self->rebuild();
        co_return;
    }
    self->m_page = std::move(page);
    // The flag has to be cleared before the rebuild, because rebuild() stops at the progress bar
    // while it is set.
    self->m_loading = false;
    self->rebuild();
    if (!self->m_open.isEmpty())
        self->startSizes(self->m_open);
}

// Does nothing when the sizes are cached or already on their way, so repeated clicks send one
// request. A failed request is in neither collection, and therefore the retry button can call this
// again.
void StockJisPicker::startSizes(const QString &specName)
{
    if (m_sizes.contains(specName) || m_sizesLoading.contains(specName))
        return;
    kDetach(loadSizes(specName), QStringLiteral("loading steel-shape sizes"));
}

// The name is taken by value so that the coroutine holds its own copy. Callers pass m_open, which
// the worker may change while the request is waiting.
QCoro::Task<void> StockJisPicker::loadSizes(QString specName)
{
    QPointer<StockJisPicker> self(this);
    // Sizes belong to the family list they were asked for under.
    const KLoadTicket ticket = m_familiesTicket;
    m_sizesLoading.insert(specName);
    rebuild();
    DadiPairs query{{QStringLiteral("op"), QStringLiteral("catalog_family_sizes")},
                    {QStringLiteral("type"), specName},
                    {QStringLiteral("stock_type"), m_options.stockType}};
    // The stock items of each size are asked for just in browse mode, where sizeRow() lists them.
    if (m_options.withItems)
        query.append({QStringLiteral("with_items"), QStringLiteral("1")});
    QCoro::Task<kjson::Object> getting = DadiApi::instance().getJson(m_options.endpoint, query);
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(getting));
    if (!self || !ticket)
        co_return;
    // This must stay behind the ticket check. After a change of stock type, m_sizesLoading may
    // hold the same name for a newer request, and an outdated answer must not remove that mark.
    self->m_sizesLoading.remove(specName);
    if (answer) {
        JisSizesPage sizes = JisSizesPage::fromJson(*answer);
        // An answer without ok is not cached. The name is then neither cached nor loading, and
        // buildFamily() offers the retry button for that state.
        if (sizes.ok)
            self->m_sizes.insert(specName, std::move(sizes));
    }
    self->rebuild();
}

// Opens a family from its tile with all groups closed. The family view is built first; if the
// sizes are not cached, startSizes() marks them as loading and rebuilds again with a progress bar.
// Going back is done by the button in buildFamily().
void StockJisPicker::toggle(const QString &specName)
{
    m_open = specName;
    m_openGroup.clear();
    m_openSize.clear();
    rebuild();
    startSizes(specName);
    scrollTop();
}

void StockJisPicker::scrollTop()
{
    QPointer<StockJisPicker> self(this);
    // Waits for the next turn of the event loop, so the scroll happens after the current handler
    // has finished building the new content. Only the nearest scroll area above the picker is
    // moved.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        for (QWidget *up = self->parentWidget(); up; up = up->parentWidget()) {
            if (auto *scroll = qobject_cast<QAbstractScrollArea *>(up)) {
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->minimum());
                return;
            }
        }
    });
}

// Only the family grid depends on the column count, so the content is rebuilt just when the count
// changes while that grid is showing. Going from 690 to 1010 wide changes three columns to four;
// 690 to 900 changes nothing. In the other states the new count is stored and used by the next
// grid.
void StockJisPicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int columns = columnsFor(width());
    if (columns != m_columns) {
        m_columns = columns;
        if (!familyOf(m_open) && !m_loading && !m_failed)
            QTimer::singleShot(0, this, [self = QPointer<StockJisPicker>(this)] {
                if (self)
                    self->rebuild();
            });
    }
}

void StockJisPicker::rebuild()
{
    if (m_content)
        m_content->deleteLater();
    m_content = new QWidget(this);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_column->addWidget(m_content);
    // The order of the checks decides what is shown: loading wins over failure, and failure wins
    // over the catalogue. A retry sets the one flag and clears the other, so the progress bar
    // replaces the retry row.
    if (m_loading) {
        auto *progress = KLoading::bar();
        progress->setObjectName(QStringLiteral("dadi-stock-jis-loading"));
        progress->setMaximumWidth(160);
        column->addWidget(progress, 0, Qt::AlignHCenter);
        return;
    }
    if (m_failed) {
        auto *row = new QHBoxLayout;
        auto *icon = new QLabel;
        icon->setPixmap(dadiStockIcon(QStringLiteral("fa-wifi"), kPickerGrey, 20).pixmap(20, 20));
        row->addWidget(icon);
        row->addWidget(jisPlainLabel(ui("loading", "…"), kPickerGrey, 14));
        auto *retry = pickerButton(QStringLiteral("dadi-stock-jis-retry"),
                                   QStringLiteral("fa-rotate-right"), {});
        connect(retry, &QPushButton::clicked, this,
                [this] { kDetach(load(), QStringLiteral("loading steel-shape families")); });
        row->addWidget(retry);
        row->addStretch(1);
        column->addLayout(row);
        return;
    }
    // A name that the page does not list, for instance an unknown initial one, leads to the family
    // grid instead of an empty view.
    if (const JisFamily *family = familyOf(m_open))
        buildFamily(*family);
    else
        buildFamilies();
}

void StockJisPicker::buildFamilies()
{
    // The cast relies on rebuild(), which gives m_content a QVBoxLayout just before calling this.
    // buildFamily() depends on the same thing.
    auto *column = static_cast<QVBoxLayout *>(m_content->layout());
    QLabel *heading = jisPlainLabel(ui("pick_family"), kPickerInk,
                                    dadi_stock_type::kBuildFamiliesHeadingBoldPx, QFont::Bold);
    heading->setObjectName(QStringLiteral("dadi-stock-jis-heading"));
    column->addWidget(heading);
    column->addSpacing(KTheme::kSpaceM);
    auto *grid = new QGridLayout;
    grid->setSpacing(KTheme::kSpaceM);
    const int columns = m_columns;
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    // Fills the grid row by row. With four columns, the sixth family (i = 5) lands in row 1,
    // column 1. The column count must not be zero, since it is the divisor here.
    for (qsizetype i = 0; i < m_page.families.size(); ++i)
        grid->addWidget(familyTile(m_page.families.at(i)), int(i / columns), int(i % columns));
    column->addLayout(grid);
    if (m_options.onCustom) {
        column->addSpacing(KTheme::kSpaceM);
        auto *custom = pickerButton(QStringLiteral("dadi-stock-jis-custom"),
                                    QStringLiteral("fa-keyboard"), ui("custom"));
        connect(custom, &QPushButton::clicked, this, [this] {
            if (m_options.onCustom)
                m_options.onCustom(JisFamily());
        });
        column->addWidget(custom, 0, Qt::AlignLeft);
    }
}

QWidget *StockJisPicker::familyTile(const JisFamily &family)
{
    const QString spec = family.specName;
    QPushButton *tile = pickerCard(QStringLiteral("dadi-stock-jis-family-") + spec,
                                   QStringLiteral(KCSS_BORDER), 12);
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(10, 12, 10, 12);
    column->setSpacing(KTheme::kSpaceXs);
    column->addWidget(new JisShapeIcon(family.shape, 112), 0, Qt::AlignHCenter);
    QLabel *title = jisPlainLabel(family.title(DadiApi::lang()), kPickerInk,
                                  dadi_stock_type::kFamilyTileTitleDemiBoldPx, QFont::DemiBold);
    title->setAlignment(Qt::AlignHCenter);
    // Limits the title to two lines plus two pixels, so a long name cannot stretch its row of
    // tiles. A line spacing of 20 allows a height of 42.
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(title);
    const QString jp = family.labelJp;
    QLabel *second = jisPlainLabel(jp, kPickerGrey, 12);
    second->setWordWrap(false);
    second->setAlignment(Qt::AlignHCenter);
    column->addWidget(second);
    QLabel *stock = jisPlainLabel(jisStockLabel(m_page.ui, family.stock, true),
                                  family.stock.units > 0 ? kPickerGreen : kPickerGrey,
                                  dadi_stock_type::kFamilyTileStockDemiBoldPx, QFont::DemiBold);
    stock->setAlignment(Qt::AlignHCenter);
    column->addWidget(stock);
    QLabel *count = jisPlainLabel(jisFmt(ui("sizes", "%d"), {family.sizesText}), kPickerGrey, 12);
    count->setAlignment(Qt::AlignHCenter);
    column->addWidget(count);
    if (QWidget *notice = mismatchNotice(family, true))
        column->addWidget(notice);
    column->addStretch(1);
    passClicks(tile);
    // The name is captured by value, because the family reference points into m_page, which a
    // later load replaces while the tile may still exist.
    connect(tile, &QPushButton::clicked, this, [this, spec] { toggle(spec); });
    return tile;
}

// Returns null when there are no mismatched items or the server sent no text for them, so callers
// add the result only after a check. The compact form is for tiles and uses smaller type.
QWidget *StockJisPicker::mismatchNotice(const JisFamily &family, bool compact)
{
    const qint64 count = family.mismatchItems;
    const QString text = ui("unit_mismatch");
    if (count < 1 || text.isEmpty())
        return nullptr;
    const KBoxColors warning = kBoxColors(KBoxTone::Warning);
    QFrame *box = kFramedBox(QStringLiteral("dadi-stock-jis-mismatch"), warning.fill, warning.line);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(8, 8, 8, 8);
    auto *icon = new QLabel;
    icon->setPixmap(
        dadiStockIcon(QStringLiteral("fa-circle-info"), kPickerAmber, 16).pixmap(16, 16));
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(jisPlainLabel(jisFmt(text, {QString::number(count)}), kPickerAmber,
                                 compact ? 11.5 : 13, QFont::DemiBold),
                   1);
    // The outer widget carries the gap of 8 above the box. This way the gap disappears together
    // with the notice, and callers need no spacing of their own.
    auto *wrap = new QWidget;
    auto *column = new QVBoxLayout(wrap);
    column->setContentsMargins(0, 8, 0, 0);
    column->addWidget(box);
    return wrap;
}

// Shows the header first, which needs just the family record, and below it the sizes, a progress
// bar or a retry button, depending on what has arrived. The header is therefore visible while the
// sizes are still loading.
void StockJisPicker::buildFamily(const JisFamily &family)
{
    auto *column = static_cast<QVBoxLayout *>(m_content->layout());
    const QString spec = family.specName;
    auto *back = pickerButton(QStringLiteral("dadi-stock-jis-families-back"),
                              QStringLiteral("fa-arrow-left"), ui("pick_family"));
    // Replaces the whole style set by pickerButton(), so this button looks like a plain link with
    // a hover shade.
    back->setStyleSheet(QStringLiteral("QPushButton{background:transparent;color:" KCSS_TEXT
                                       ";border:none;min-height:40px;"
                                       "padding:0 8px;font-size:%1px;text-align:left;}"
                                       "QPushButton:hover{background:" KCSS_BORDER
                                       ";border-radius:8px;}")
                            .arg(dadi_stock_type::kJisPickerBackCssPx));
    // Clearing the open name brings the family grid back from the page already held; nothing is
    // fetched. The group and the size are cleared too, so the next family starts folded.
    connect(back, &QPushButton::clicked, this, [this] {
        m_open.clear();
        m_openGroup.clear();
        m_openSize.clear();
        rebuild();
        scrollTop();
    });
    column->addWidget(back, 0, Qt::AlignLeft);
    column->addSpacing(10);
    auto *header = new QHBoxLayout;
    header->setSpacing(KTheme::kSpaceM);
    header->addWidget(new JisShapeIcon(family.shape, 72));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(jisPlainLabel(family.title(DadiApi::lang()), kPickerInk,
                                    dadi_stock_type::kBuildFamilyBoldPx, QFont::Bold));
    if (const QString jp = family.labelJp; !jp.isEmpty())
        titles->addWidget(jisPlainLabel(jp, kPickerGrey, 13));
    titles->addWidget(jisPlainLabel(jisStockLabel(m_page.ui, family.stock, true), kPickerGreen,
                                    dadi_stock_type::kBuildFamilyDemiBoldPx, QFont::DemiBold));
    header->addLayout(titles, 1);
    column->addLayout(header);
    if (QWidget *notice = mismatchNotice(family, false))
        column->addWidget(notice);
    column->addSpacing(KTheme::kSpaceM);

    const auto cached = m_sizes.constFind(spec);
    if (cached == m_sizes.constEnd()) {
        if (m_sizesLoading.contains(spec)) {
            auto *progress = KLoading::bar();
            progress->setObjectName(QStringLiteral("dadi-stock-jis-sizes-loading"));
            progress->setMaximumWidth(160);
            column->addWidget(progress, 0, Qt::AlignHCenter);
        } else {
            auto *refresh = pickerButton(QStringLiteral("dadi-stock-jis-sizes-retry"),
                                         QStringLiteral("fa-rotate-right"), {});
            connect(refresh, &QPushButton::clicked, this, [this, spec] { startSizes(spec); });
            column->addWidget(refresh, 0, Qt::AlignHCenter);
        }
        return;
    }
    // The reference points into m_sizes and holds while the widgets are being built. The handlers
    // that run later capture copies, because setStockType() empties the cache.
    const JisSizesPage &answer = *cached;
    for (const auto &[key, sizes] : jisGroupSizes(family, answer))
        column->addWidget(groupCard(family, answer, key, sizes));
    const double others = jisOthersUnits(family, answer);
    if (others > 0 && !ui("others").isEmpty()) {
        QLabel *line = jisPlainLabel(jisFmt(ui("others"), {jisNum(others)}), kPickerGrey, 13);
        line->setObjectName(QStringLiteral("dadi-stock-jis-others"));
        column->addWidget(line);
    }
    if (m_options.onCustom) {
        column->addSpacing(KTheme::kSpaceM);
        auto *custom = pickerButton(QStringLiteral("dadi-stock-jis-custom-") + spec,
                                    QStringLiteral("fa-keyboard"), ui("custom"));
        // A copy for the handler, since the family itself lives in m_page and can be replaced
        // before the click.
        const JisFamily record = family;
        connect(custom, &QPushButton::clicked, this, [this, record] {
            if (m_options.onCustom)
                m_options.onCustom(record);
        });
        column->addWidget(custom, 0, Qt::AlignLeft);
    }
}

// Builds one foldable group. m_openGroup holds a single key, so opening a group closes the one
// that was open. The size rows are created only for the open group, which keeps long catalogues
// light.
QWidget *StockJisPicker::groupCard(const JisFamily &family, const JisSizesPage &answer,
                                   const QString &key, const QList<JisSize> &sizes)
{
    const bool expanded = m_openGroup == key;
    QFrame *card = kFramedBox(QStringLiteral("dadi-stock-jis-group-") + key, KRole::kSurface,
                              expanded ? KRole::kAccentLineStrong : KRole::kBorder, 10);
    auto *column = new QVBoxLayout(card);
    // The margin of one pixel keeps the head and the rows from covering the card's border.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    auto *head = new PickerCard;
    head->setObjectName(QStringLiteral("dadi-stock-jis-group-head"));
    head->setFlat(true);
    head->setCursor(Qt::PointingHandCursor);
    head->setStyleSheet(
        QStringLiteral("QPushButton{min-height:0;padding:0;border:none;background:transparent;}"));
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    row->addWidget(new JisShapeIcon(family.shape, 44));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(
        jisPlainLabel(key, kPickerInk, dadi_stock_type::kGroupCardDemiBoldPx2, QFont::DemiBold));
    // The head shows the stock of the whole group, so units and meters are added up over its
    // sizes. Two sizes with 3 and 5 units give 8. With a sum of zero the stock part is left out
    // and the line turns grey.
    JisStock sum;
    for (const JisSize &size : sizes) {
        sum.units += size.stock.units;
        sum.meters += size.stock.meters;
    }
    const double units = sum.units;
    QStringList line{jisFmt(ui("sizes", "%d"), {QString::number(sizes.size())})};
    if (units > 0)
        line.append(jisStockLabel(m_page.ui, sum));
    titles->addWidget(jisPlainLabel(line.join(QStringLiteral(" · ")),
                                    units > 0 ? kPickerGreen : kPickerGrey, 12.5));
    row->addLayout(titles, 1);
    auto *arrow = new QLabel;
    arrow->setPixmap(dadiStockIcon(expanded ? QStringLiteral("fa-chevron-up")
                                            : QStringLiteral("fa-chevron-down"),
                                   kPickerGrey, 16)
                         .pixmap(16, 16));
    row->addWidget(arrow);
    passClicks(head);
    connect(head, &QPushButton::clicked, this, [this, key] {
        // A click on the open group closes it, and a click on another one switches to it. The open
        // size is cleared in both cases, so no item list reappears by itself later.
        m_openGroup = m_openGroup == key ? QString() : key;
        m_openSize.clear();
        rebuild();
    });
    column->addWidget(head);
    if (expanded) {
        auto *divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        divider->setStyleSheet(QStringLiteral("color:" KCSS_BORDER ";"));
        column->addWidget(divider);
        for (const JisSize &size : sizes)
            column->addWidget(sizeRow(family, answer, size));
    }
    auto *wrap = new QWidget;
    auto *outer = new QVBoxLayout(wrap);
    outer->setContentsMargins(0, 0, 0, 10);
    outer->addWidget(card);
    return wrap;
}

// Builds one size with two uses. In pick mode a click hands the size to onPick; in browse mode it
// folds the size's stock items out or in below the row. m_openSize allows one open size at a time.
QWidget *StockJisPicker::sizeRow(const JisFamily &family, const JisSizesPage &answer,
                                 const JisSize &size)
{
    const QString sizeKey = size.key;
    // The family name is part of the key, so an equal size key in another family does not count as
    // open.
    const QString openKey = family.specName + QLatin1Char('|') + sizeKey;
    const bool expanded = m_options.withItems && m_openSize == openKey;
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new PickerCard;
    row->setObjectName(QStringLiteral("dadi-stock-jis-size-") + sizeKey);
    row->setFlat(true);
    row->setCursor(Qt::PointingHandCursor);
    row->setStyleSheet(
        QStringLiteral("QPushButton{min-height:0;padding:0;border:none;background:%1;}")
            .arg(expanded ? QStringLiteral(KCSS_ACCENT_SOFT) : QStringLiteral("transparent")));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(12, 6, 12, 6);
    line->setSpacing(10);
    line->addWidget(new JisShapeIcon(family.shape, 34));
    auto *titles = new QVBoxLayout;
    titles->setSpacing(1);
    titles->addWidget(jisPlainLabel(size.label, kPickerInk, dadi_stock_type::kSizeRowDemiBoldPx,
                                    QFont::DemiBold));
    if (const QString stock = jisStockLabel(m_page.ui, size.stock); !stock.isEmpty())
        titles->addWidget(jisPlainLabel(stock, kPickerGreen, 12.5));
    line->addLayout(titles, 1);
    const QString material = size.referenceMaterial;
    const QString mass = jisMassLabel(m_page.ui, size.mass);
    // Material and mass are shown together or not at all, because a mass without the material it
    // was worked out for would mislead.
    if (!material.isEmpty() && !mass.isEmpty()) {
        auto *right = new QVBoxLayout;
        right->setSpacing(1);
        QLabel *top = jisPlainLabel(material, kPickerInk, dadi_stock_type::kSizeRowTopDemiBoldPx,
                                    QFont::DemiBold);
        top->setAlignment(Qt::AlignRight);
        QLabel *bottom = jisPlainLabel(mass, kPickerGrey, 12);
        bottom->setAlignment(Qt::AlignRight);
        right->addWidget(top);
        right->addWidget(bottom);
        line->addLayout(right);
    }
    auto *arrow = new QLabel;
    const QString arrowName = !m_options.withItems ? QStringLiteral("fa-chevron-right")
                              : expanded           ? QStringLiteral("fa-chevron-up")
                                                   : QStringLiteral("fa-chevron-down");
    arrow->setPixmap(dadiStockIcon(arrowName, kPickerGrey, 14).pixmap(14, 14));
    line->addWidget(arrow);
    passClicks(row);
    row->setMinimumHeight(56);
    const JisFamily familyRecord = family;
    const JisSize sizeRecord = size;
    const JisSizesPage answerRecord = answer;
    // The handler holds its own copies of the family, the size and the answer, since the originals
    // may be replaced in m_page and m_sizes before the click.
    connect(row, &QPushButton::clicked, this,
            [this, familyRecord, sizeRecord, answerRecord, openKey] {
                if (!m_options.withItems) {
                    if (m_options.onPick)
                        m_options.onPick(familyRecord, sizeRecord, answerRecord);
                    return;
                }
                m_openSize = m_openSize == openKey ? QString() : openKey;
                rebuild();
            });
    column->addWidget(row);
    if (!expanded)
        return box;

    auto *items = new QVBoxLayout;
    // The left margin of 56 is the row's margin 12, the icon 34 and the spacing 10 added together,
    // so the items start right under the size label. Change it along with those values.
    items->setContentsMargins(56, 4, 12, 8);
    items->setSpacing(2);
    if (size.items.isEmpty())
        items->addWidget(jisPlainLabel(ui("no_items"), kPickerGrey, 13));
    for (const JisStockItem &item : size.items) {
        QStringList parts;
        // Blank parts are skipped, so no separator stands alone: a spec "A" with an empty model
        // and no reuse mark reads "A", and with the mark it reads "A · " and the reuse caption.
        for (QString part : {item.spec, item.model, item.reuse ? ui("reuse") : QString()}) {
            if (!part.trimmed().isEmpty())
                parts.append(part);
        }
        const std::optional<double> current = item.currentStock;
        auto *entry = new PickerCard;
        entry->setObjectName(QStringLiteral("dadi-stock-jis-item-") + item.id);
        entry->setFlat(true);
        entry->setCursor(Qt::PointingHandCursor);
        entry->setStyleSheet(QStringLiteral(
            "QPushButton{min-height:0;padding:0;border:none;background:transparent;}"));
        auto *entryRow = new QHBoxLayout(entry);
        entryRow->setContentsMargins(0, 4, 0, 4);
        // An item whose stock is unknown counts as zero here and is grey, like one that has run
        // out. The number beside it comes from the server's own text.
        entryRow->addWidget(jisPlainLabel(parts.join(QStringLiteral(" · ")),
                                          current.value_or(0.0) > 0 ? kPickerInk : kPickerGrey, 13),
                            1);
        entryRow->addWidget(jisPlainLabel(jisFmt(ui("pieces", "%s"), {item.currentStockText}),
                                          kPickerInk, dadi_stock_type::kSizeRowDemiBoldPx2,
                                          QFont::DemiBold));
        passClicks(entry);
        const JisStockItem record = item;
        connect(entry, &QPushButton::clicked, this, [this, record] {
            if (m_options.onItem)
                m_options.onItem(record);
        });
        items->addWidget(entry);
    }
    if (m_options.onRegisterNew) {
        auto *add = pickerButton(QStringLiteral("dadi-stock-jis-register-new"),
                                 QStringLiteral("fa-plus"), ui("register_new"));
        connect(add, &QPushButton::clicked, this, [this, familyRecord, sizeRecord, answerRecord] {
            if (m_options.onRegisterNew)
                m_options.onRegisterNew(familyRecord, sizeRecord, answerRecord);
        });
        items->addWidget(add, 0, Qt::AlignLeft);
    }
    column->addLayout(items);
    return box;
}

// Turns the screen arguments into options and callbacks. With browse set, the result is an
// existing item or, if creating is allowed, a size for a new one; without it, the result is the
// picked size. The results carry the stored JSON records under the keys the receiver reads.
void StockJisPicker::registerIn(KAreaRegistry &registry)
{
    registry.addScreen<StockJisPickerArgs>([](StockJisPickerArgs args) -> QWidget * {
        Options options;
        // An empty endpoint leaves the default of Options in place.
        if (!args.endpoint.isEmpty())
            options.endpoint = args.endpoint;
        options.stockType = args.stockType;
        options.withItems = args.browse;
        options.initialSpecName = args.specName;
        // The callbacks close the overlay around the picker, which exists once they can run.
        auto holder = std::make_shared<QPointer<StockJisPicker>>();
        // The callbacks must be ready before the picker is constructed, so they share a holder
        // that is filled afterwards. It does not own the picker: the callbacks live inside the
        // picker and do not keep it alive, and the pointer turns null when the picker is
        // destroyed.
        const auto closeWith = [holder](const kjson::Object &result) {
            if (*holder)
                KOverlayHost::close(holder->data(), QVariant::fromValue(result));
        };
        const SizeCallback chosen = [closeWith](const JisFamily &family, const JisSize &size,
                                                const JisSizesPage &answer) {
            kjson::Object result;
            result["jis_family"] = family.record;
            result["jis_size"] = size.record;
            result["jis_data"] = answer.record;
            closeWith(result);
        };
        if (options.withItems) {
            options.onItem = [closeWith](const JisStockItem &item) {
                kjson::Object result;
                result["item"] = item.record;
                closeWith(result);
            };
            // Without this callback sizeRow() leaves out the button for registering a new item, so
            // the permission is enforced by not setting it.
            if (args.canCreate)
                options.onRegisterNew = chosen;
        } else {
            options.onPick = chosen;
        }
        auto *picker = new StockJisPicker(std::move(options));
        *holder = picker;
        return picker;
    });
}

QLabel *jisPlainLabel(const QString &text, const QColor &color, double points, int weight)
{
    auto *label = new QLabel(text);
    // Plain text keeps Qt from reading markup in captions and item names that come from the
    // server; a "<b>" shows as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    // Despite its name, the argument is a size in CSS pixels, and a pixel is 0.75 points: 12
    // becomes 9 points and 12.5 becomes 9.375.
    font.setPointSizeF(points * 0.75);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    // Inside a styled button the palette alone gives way to the button's text colour.
    label->setStyleSheet(QStringLiteral("QLabel{color:%1;}").arg(color.name()));
    return label;
}

// Opens the picker in browse mode through the screen registry, so registerIn() supplies the
// callbacks. Stock type and family keep their defaults in the arguments.
QWidget *dadiStockJisBrowser(const QString &endpoint, bool canCreate)
{
    StockJisPickerArgs args;
    args.lang = DadiApi::lang();
    args.endpoint = endpoint;
    args.browse = true;
    args.canCreate = canCreate;
    return kMakeScreen(args);
}
