/*
 * Lays out dimension lines, arrows and labels over a drawing in view pixels, then paints them.
 * Figures are collected first: lines, rings and boxes go into lists, while labels wait in
 * m_pending with their possible places in order of preference. Then the obstacles and the
 * drawing's own segments are indexed, and labels are placed one by one, an accepted label becoming
 * an obstacle for those after it. Thus build() must finish before paint(), and the order in which
 * figures are added decides which label gets first choice. Labels point at text layouts owned by
 * the cache, so those entries must live until painting is done.
 */
#include "viewers/dxf/dxf_scene.h"

#include "ui/theme/roles.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Automatic dimensions are green; the file's dimensions and the drawing's texts blue.
constexpr QColor kCalc = KTone::kGreen700;
constexpr QColor kFile = KTone::kBlue700;

constexpr double kCell = 48;
constexpr double kGridMargin = 240;
// Bounds the work of indexGeometry on large drawings. Dimension lines and labels do not count
// towards it.
constexpr int kMaxGeometry = 6000;

// Non-finite edges must be caught before the cell arithmetic below, since casting NaN or infinity
// to int is undefined. Testing right and bottom also catches a non-finite width or height.
bool finiteRect(const QRectF &r)
{
    return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.right()) &&
           std::isfinite(r.bottom());
}

bool finiteAt(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

/// Whether two rectangles overlap with some area (touching edges do not).
bool overlaps(const QRectF &a, const QRectF &b)
{
    return a.right() > b.left() && a.left() < b.right() && a.bottom() > b.top() &&
           a.top() < b.bottom();
}

double overlapArea(const QRectF &a, const QRectF &b)
{
    // Both sides are cut off at zero separately. For rectangles apart in both directions, w = -3
    // and h = -2 would otherwise multiply to an area of 6.
    const double w = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
    const double h = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return std::max(w, 0.0) * std::max(h, 0.0);
}

/// Half-open containment: left and top edges inside, right and bottom outside.
bool holds(const QRectF &r, QPointF p)
{
    return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}

// Accepts the corners in any order, which matters because mapping to the view can turn a box
// upside down. An axis-parallel line gives a rectangle of zero width or height, so callers that
// file one widen it.
QRectF spanned(QPointF a, QPointF b)
{
    return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QRectF boxAt(QPointF c, double w, double h)
{
    return QRectF(c.x() - w / 2, c.y() - h / 2, w, h);
}

QPointF nearestIn(const QRectF &r, QPointF p)
{
    return {std::clamp(p.x(), r.left(), r.right()), std::clamp(p.y(), r.top(), r.bottom())};
}

double length(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

double dotOf(QPointF a, QPointF b)
{
    return a.x() * b.x() + a.y() * b.y();
}

QPointF rot(QPointF v, double a)
{
    return {v.x() * std::cos(a) - v.y() * std::sin(a), v.x() * std::sin(a) + v.y() * std::cos(a)};
}

/// Liang–Barsky: the part of p–q inside `r` (edges included), or none.
std::optional<QLineF> clip(QPointF p, QPointF q, const QRectF &r)
{
    double t0 = 0;
    double t1 = 1;
    const double dx = q.x() - p.x();
    const double dy = q.y() - p.y();
    // One entry for each edge: left, right, top, bottom. A negative ps means the line runs inwards
    // across that edge and raises t0; a positive one means it runs outwards and lowers t1. For p =
    // (-10, 5), q = (30, 5) and a rectangle 20 wide and 10 high at the origin, the left edge gives
    // 10 / 40 = 0.25 and the right edge 30 / 40 = 0.75, so the part from x = 0 to x = 20 remains.
    const double ps[4] = {-dx, dx, -dy, dy};
    const double qs[4] = {p.x() - r.left(), r.right() - p.x(), p.y() - r.top(), r.bottom() - p.y()};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge there is no crossing to compute, and dividing would blow up; which
        // side the line lies on decides alone.
        if (std::abs(ps[i]) < 1e-12) {
            if (qs[i] < 0)
                return std::nullopt;
            continue;
        }
        const double t = qs[i] / ps[i];
        if (ps[i] < 0) {
            if (t > t1)
                return std::nullopt;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return std::nullopt;
            t1 = std::min(t1, t);
        }
    }
    return QLineF(p + QPointF(dx, dy) * t0, p + QPointF(dx, dy) * t1);
}

/// Whether the rectangle touches the circle line: part of it within r + 1.5 of the centre and
/// part of it at least r − 1.5 away.
bool ringHit(const QRectF &rect, QPointF c, double r)
{
    const double dn = length(nearestIn(rect, c) - c);
    // The farthest point of a rectangle from any centre is one of its corners. This distance lets
    // a label sit inside a large circle: one of 20 by 10 in the middle of radius 50 has dn = 0 but
    // df = 11.2, below 48.5, so it does not touch the line.
    double df = 0;
    for (const QPointF corner :
         {rect.topLeft(), rect.topRight(), rect.bottomLeft(), rect.bottomRight()})
        df = std::max(df, length(corner - c));
    return dn <= r + 1.5 && df >= r - 1.5;
}

// Whether p–q comes within 1.5 px of c–b, tested at points along p–q. They lie at most 3 px apart
// up to a length of 120 px; beyond that the cap of 40 steps spreads them, to 7.5 px on a line of
// 300.
bool segNear(QPointF p, QPointF q, QPointF c, QPointF b)
{
    const int n = std::clamp(int(std::ceil(length(q - p) / 3)), 2, 40);
    const QPointF cb = b - c;
    const double len2 = dotOf(cb, cb);
    for (int i = 0; i <= n; ++i) {
        const QPointF s = p + (q - p) * (double(i) / n);
        // The foot of the perpendicular, held between the ends of c–b. A c–b of no length is
        // treated as the point c.
        const double t = len2 < 1e-12 ? 0 : std::clamp(dotOf(s - c, cb) / len2, 0.0, 1.0);
        if (length(s - (c + cb * t)) <= 1.5)
            return true;
    }
    return false;
}

bool parallel(QPointF p, QPointF q, QPointF c, QPointF b)
{
    const QPointF u = q - p;
    const QPointF v = b - c;
    const double lu = length(u);
    const double lv = length(v);
    if (lu < 1e-9 || lv < 1e-9)
        return false;
    // The cross product over both lengths is the sine of the angle between the lines, so this
    // accepts up to about 9.8 degrees, whichever way either line runs.
    return std::abs(u.x() * v.y() - u.y() * v.x()) / (lu * lv) < 0.17;
}

} // namespace

void DxfLaidText::paint(QPainter &p, QPointF topLeft) const
{
    p.setFont(font);
    p.setPen(color);
    // drawText wants the baseline, while callers give the top of the box. The font's own height is
    // centred in the line height before the ascent is added: 13.8 px lines with a font height of
    // 15 and an ascent of 12 give -0.6 + 12 = 11.4.
    const double inset = (lineHeight - fontHeight) / 2 + ascent;
    for (qsizetype i = 0; i < lines.size(); ++i)
        p.drawText(QPointF(topLeft.x(), topLeft.y() + double(i) * lineHeight + inset), lines[i]);
}

// Returns the layout for this text and style, measuring it on first use. Entries are held by
// pointer, so a returned reference stays good while the table grows, until its entry is removed.
const DxfLaidText &DxfTextCache::get(const QString &text, QColor color, double size, int weight)
{
    // Whatever changes the measured or painted result has to be part of the key. The text comes
    // last because it may itself contain the separator, which the numbers before it cannot.
    const QString key = QString::number(color.rgba()) + u'|' + QString::number(size, 'f', 1) +
                        u'|' + QString::number(weight) + u'|' + text;
    auto it = m_entries.constFind(key);
    if (it != m_entries.constEnd())
        return **it;
    auto laid = std::make_shared<DxfLaidText>();
    laid->text = text;
    laid->lines = text.split(u'\n');
    laid->font = dxfPaintFont();
    // Qt's pixel sizes are whole; half-pixel sizes round to the nearer one.
    laid->font.setPixelSize(std::max(1, int(std::lround(size))));
    laid->font.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    laid->color = color;
    const QFontMetricsF metrics(laid->font);
    // The widest line sets the width. An empty text still splits into one empty line and so keeps
    // the height of one line.
    for (const QString &line : laid->lines)
        laid->width = std::max(laid->width, metrics.horizontalAdvance(line));
    // Line spacing follows the whole pixel size set above, not the font's metrics: 12 px gives
    // 13.8.
    laid->lineHeight = 1.15 * double(laid->font.pixelSize());
    laid->height = laid->lineHeight * double(laid->lines.size());
    laid->ascent = metrics.ascent();
    laid->fontHeight = metrics.height();
    // Taken before the pointer is moved into the table; the object itself stays where it is.
    const DxfLaidText &out = *laid;
    m_entries.insert(key, std::move(laid));
    return out;
}

// Empties the whole cache once it is over its limit. Scene labels point straight at entries, so
// this belongs before a scene is built or after its last paint, not between the two.
void DxfTextCache::trim()
{
    if (m_entries.size() > kMaxEntries)
        clear();
}

QString DxfDimLabel::toString() const
{
    return QStringLiteral("DxfDimLabel(%1, %2, %3 %4 %5 %6)")
        .arg(source, text)
        .arg(rect.left())
        .arg(rect.top())
        .arg(rect.width())
        .arg(rect.height());
}

/// Entries by 48-pixel cell over the view and 240 pixels around it; a query yields each entry
/// once, in the order of first meeting.
class DxfDimScene::Grid {
public:
    // The added column and row hold the remainder of the division: a view 400 wide has an extent
    // of 880, and 880 / 48 = 18.3 needs 19 columns.
    explicit Grid(QSizeF size)
        : m_extent(-kGridMargin, -kGridMargin, size.width() + 2 * kGridMargin,
                   size.height() + 2 * kGridMargin),
          m_cols(int(std::floor(m_extent.width() / kCell)) + 1),
          m_rows(int(std::floor(m_extent.height() / kCell)) + 1),
          m_cells(std::size_t(m_cols) * std::size_t(m_rows))
    {
    }

    // Drops an entry that does not reach the extent. One that reaches partly in is stored with its
    // full box but filed just in the cells inside.
    void add(const Entry &e)
    {
        if (!finiteRect(e.rect) || !overlaps(e.rect, m_extent))
            return;
        const int index = int(m_items.size());
        m_items.push_back(e);
        m_seen.push_back(0);
        each(e.rect, [&](std::size_t cell) { m_cells[cell].push_back(index); });
    }

    // Returns what shares a cell with the rectangle, which may still lie up to a cell away, so the
    // caller must test the real shapes. The result holds copies and is unaffected by later
    // additions.
    [[nodiscard]] std::vector<Entry> query(const QRectF &rect)
    {
        std::vector<Entry> out;
        if (!finiteRect(rect))
            return out;
        // A new number for this query marks the entries already returned, so nothing has to be
        // reset between queries. The first query uses 1, which cannot match the 0 written by
        // add().
        ++m_stamp;
        each(rect, [&](std::size_t cell) {
            for (int i : m_cells[cell]) {
                if (m_seen[std::size_t(i)] != m_stamp) {
                    m_seen[std::size_t(i)] = m_stamp;
                    out.push_back(m_items[std::size_t(i)]);
                }
            }
        });
        return out;
    }

    // The grid knows nothing beyond its extent, so its answer is complete only for a rectangle
    // lying wholly inside. near() takes another route for the rest.
    [[nodiscard]] bool covers(const QRectF &rect) const
    {
        return finiteRect(rect) && holds(m_extent, rect.topLeft()) &&
               holds(m_extent, rect.bottomRight());
    }

    [[nodiscard]] const std::vector<Entry> &items() const { return m_items; }
    [[nodiscard]] const QRectF &extent() const { return m_extent; }

private:
    template <typename Fn>
    void each(const QRectF &rect, const Fn &fn) const
    {
        // Cutting the rectangle to the extent first keeps the indices from going negative. With
        // the extent starting at -240, a box from x = -200 to -100 covers columns floor(40 / 48) =
        // 0 to floor(140 / 48) = 2.
        const double left = std::max(rect.left(), m_extent.left());
        const double top = std::max(rect.top(), m_extent.top());
        const double right = std::min(rect.right(), m_extent.right());
        const double bottom = std::min(rect.bottom(), m_extent.bottom());
        if (right < left || bottom < top)
            return;
        const int c0 = int(std::floor((left - m_extent.left()) / kCell));
        const int c1 = std::min(int(std::floor((right - m_extent.left()) / kCell)), m_cols - 1);
        const int r0 = int(std::floor((top - m_extent.top()) / kCell));
        const int r1 = std::min(int(std::floor((bottom - m_extent.top()) / kCell)), m_rows - 1);
        for (int c = c0; c <= c1; ++c) {
            for (int r = r0; r <= r1; ++r)
                fn(std::size_t(c) * std::size_t(m_rows) + std::size_t(r));
        }
    }

    // The constructor derives the columns and rows from the extent and the cells from both, so
    // these four must stay declared in this order.
    QRectF m_extent;
    int m_cols;
    int m_rows;
    std::vector<std::vector<int>> m_cells;
    std::vector<Entry> m_items;
    // Runs parallel to m_items: the number of the last query that returned the entry.
    std::vector<std::uint32_t> m_seen;
    std::uint32_t m_stamp = 0;
};

DxfDimScene::DxfDimScene(QSizeF size, const KDxfFit &fit, const QTransform &matrix,
                         const QRectF &outline, DxfTextCache &cache, const QList<QRectF> &pathBoxes,
                         const std::vector<bool> &circlePaths)
    : m_size(size), m_fit(fit), m_matrix(matrix), m_outline(outline), m_cache(cache),
      m_pathBoxes(pathBoxes), m_circlePaths(circlePaths)
{
    // The larger stretch of the two axes. Taking the length of a matrix row keeps the value right
    // under rotation, where m11 and m22 alone may be 0.
    m_zoom =
        std::max(std::hypot(matrix.m11(), matrix.m12()), std::hypot(matrix.m21(), matrix.m22()));
}

// Makes the grid on first use. Until then m_grid is null, which near(), choose() and gridCount()
// allow for.
DxfDimScene::Grid &DxfDimScene::grid()
{
    if (!m_grid)
        m_grid = std::make_shared<Grid>(m_size);
    return *m_grid;
}

const DxfLaidText &DxfDimScene::tp(const QString &text, QColor color)
{
    // Dimension labels are laid out at 12 px. The bound on label width in addFigures relies on
    // this size.
    return m_cache.get(text, color, 12);
}

const DxfLaidText &DxfDimScene::tp(const QString &text)
{
    return tp(text, kCalc);
}

// m_lines and m_lineGroups run in parallel, so whoever appends to one must append to the other, as
// place() also does. Without a group given, the line joins the current one.
void DxfDimScene::addLine(const Line &line, std::optional<int> group)
{
    m_lines.append(line);
    m_lineGroups.append(group.value_or(m_group));
}

// Records an arrowhead 8 px long and 3 px wide, and its box as an obstacle for labels. `dir` must
// have length 1 and points from the base to the tip. The shape is computed again in paint(), so
// the two must agree.
void DxfDimScene::arrow(QPointF tip, QPointF dir, QColor color)
{
    m_arrows.append({tip, dir, color});
    const QPointF n(-dir.y(), dir.x());
    const QPointF base = tip - 8 * dir;
    QRectF box = spanned(base + 1.5 * n, base - 1.5 * n);
    box = box.united(QRectF(tip.x() - 0.5, tip.y() - 0.5, 1, 1));
    m_obstacles.append(box.adjusted(-0.5, -0.5, 0.5, 0.5));
}

int DxfDimScene::gridCount(int kind, std::optional<int> group) const
{
    if (!m_grid)
        return 0;
    return int(std::count_if(m_grid->items().begin(), m_grid->items().end(), [&](const Entry &e) {
        return e.kind == kind && (!group || e.g == *group);
    }));
}

// Files what addFigures collected, and so has to run after it and before the first label is
// scored. The entry kinds are 0 for a box, 1 for a ring, 2 for a placed label and 3 for a line;
// place() adds those of kind 2 and the lines of accepted labels.
void DxfDimScene::indexObstacles()
{
    Grid &g = grid();
    for (const QList<QRectF> *boxes : {&m_obstacles, &m_slotBoxes, &m_markBoxes}) {
        for (const QRectF &box : *boxes)
            g.add({{}, {}, 0, 0, 0, box});
    }
    // The box reaches 1.5 px beyond the ring, as far as ringHit does, so a label that just touches
    // the line still finds the entry.
    for (const Ring &ring : m_rings)
        g.add({{}, ring.c, 0, 1, ring.r, boxAt(ring.c, 2 * (ring.r + 1.5), 2 * (ring.r + 1.5))});
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &l = m_lines[i];
        g.add({l.b, l.a, m_lineGroups[i], 3, 0, spanned(l.a, l.b).adjusted(-0.5, -0.5, 0.5, 0.5)});
    }
}

// Files the drawing's own segments as lines of group -1, which choose() counts only for labels
// that avoid geometry.
void DxfDimScene::indexGeometry(const DxfDrawing &drawing)
{
    Grid &g = grid();
    const QRectF visible = viewRect().adjusted(-40, -40, 40, 40);
    const QPointF o = scr(QPointF(0, 0));
    // The images of two points give scale and offset, so a vertex costs two multiplications. With
    // an origin at (100, 300) and (1, 1) shown at (102, 298), the scale is (2, -2) and (10, 20)
    // lands at (120, 260). This requires a mapping without rotation or shear.
    const QPointF s = scr(QPointF(1, 1)) - o;
    const auto map = [&](QPointF p) {
        return QPointF(p.x() * s.x() + o.x(), p.y() * s.y() + o.y());
    };
    const QList<QPolygonF> &paths = drawing.paths();
    const qsizetype n = std::min(paths.size(), m_pathBoxes.size());
    int added = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QRectF &box = m_pathBoxes[i];
        // A null box has neither width nor height; a straight horizontal or vertical path keeps
        // one of them and stays in. A path beyond the end of m_circlePaths counts as not flagged.
        if (box.isNull() ||
            (std::size_t(i) < m_circlePaths.size() && m_circlePaths[std::size_t(i)]))
            continue;
        // Testing the whole path's box first spares mapping the vertices of paths out of sight.
        if (!overlaps(spanned(map(box.topLeft()), map(box.bottomRight())), visible))
            continue;
        const QPolygonF &path = paths[i];
        for (qsizetype k = 0; k + 1 < path.size(); ++k) {
            const QPointF a = map(path[k]);
            const QPointF b = map(path[k + 1]);
            const QRectF seg = spanned(a, b);
            if (!overlaps(seg, visible))
                continue;
            g.add({b, a, -1, 3, 0, seg.adjusted(-0.5, -0.5, 0.5, 0.5)});
            // Ends the whole indexing, not just this path. Segments after this point are unknown
            // to the label scoring.
            if (++added > kMaxGeometry)
                return;
        }
    }
}

/// The scene's objects by 128-pixel cell over the view and 1,264 pixels around it (the grid's
/// extent and 1,024 more): what a query beyond the grid's extent lists, without walking every
/// object of a large drawing (the hole marks of a plate far off the view). An object is filed
/// in the cells its box reaches within the region; one wholly outside it is filed nowhere, and
/// a query not within the region walks the lists. Objects are filed as the lists grow.
class DxfDimScene::Reach {
public:
    // Hides the 48 px constant of the same name, so the cell arithmetic in this class runs on 128.
    static constexpr double kCell = 128;
    static constexpr double kMargin = kGridMargin + 1024;

    explicit Reach(QSizeF size)
        : m_region(-kMargin, -kMargin, size.width() + 2 * kMargin, size.height() + 2 * kMargin),
          m_cols(int(std::floor(m_region.width() / kCell)) + 1),
          m_rows(int(std::floor(m_region.height() / kCell)) + 1),
          m_cells(std::size_t(m_cols) * std::size_t(m_rows))
    {
    }

    /// Whether a query of `rect` can be answered from the cells: it lies within the region.
    [[nodiscard]] bool holds(const QRectF &rect) const
    {
        return finiteRect(rect) && rect.left() >= m_region.left() &&
               rect.right() <= m_region.right() && rect.top() >= m_region.top() &&
               rect.bottom() <= m_region.bottom();
    }

    /// Files object `index` of list `list` (its reach box `box`) in the cells it reaches.
    void file(int list, qsizetype index, const QRectF &box)
    {
        // The list number sits in the upper 32 bits and the index in the lower ones, so sorting
        // ids orders by list and then by index. near() takes them apart the same way.
        const std::uint64_t id = (std::uint64_t(list) << 32) | std::uint64_t(index);
        each(box, [&](std::size_t cell) { m_cells[cell].push_back(id); });
    }

    /// The objects filed in the cells `rect` reaches, in list order and then index order.
    [[nodiscard]] std::vector<std::uint64_t> query(const QRectF &rect) const
    {
        std::vector<std::uint64_t> out;
        each(rect, [&](std::size_t cell) {
            out.insert(out.end(), m_cells[cell].begin(), m_cells[cell].end());
        });
        // An object spanning several cells was collected once for each of them. Sorting brings the
        // copies together for unique() and gives the same order as a walk over the lists.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

    /// How many objects of each list are filed.
    std::array<qsizetype, 6> filed{};

private:
    template <typename Fn>
    void each(const QRectF &box, const Fn &fn) const
    {
        // Closed boxes: an object touching the query shares a point with it, and that point's
        // cell is reached by both.
        if (!(box.right() >= m_region.left() && box.left() <= m_region.right() &&
              box.bottom() >= m_region.top() && box.top() <= m_region.bottom()))
            return;
        // A box with a NaN edge has already left through the negated test above, and these limits
        // cut off infinite edges, so the casts below get finite numbers.
        const double left = std::max(box.left(), m_region.left());
        const double top = std::max(box.top(), m_region.top());
        const double right = std::min(box.right(), m_region.right());
        const double bottom = std::min(box.bottom(), m_region.bottom());
        const int c0 = std::clamp(int(std::floor((left - m_region.left()) / kCell)), 0, m_cols - 1);
        const int c1 =
            std::clamp(int(std::floor((right - m_region.left()) / kCell)), 0, m_cols - 1);
        const int r0 = std::clamp(int(std::floor((top - m_region.top()) / kCell)), 0, m_rows - 1);
        const int r1 =
            std::clamp(int(std::floor((bottom - m_region.top()) / kCell)), 0, m_rows - 1);
        for (int c = c0; c <= c1; ++c) {
            for (int r = r0; r <= r1; ++r)
                fn(std::size_t(c) * std::size_t(m_rows) + std::size_t(r));
        }
    }

    QRectF m_region;
    int m_cols;
    int m_rows;
    std::vector<std::vector<std::uint64_t>> m_cells;
};

namespace {

/// Whether an object's box touches the rectangle (edges included).
bool touches(const QRectF &box, const QRectF &rect)
{
    return box.right() >= rect.left() && box.left() <= rect.right() && box.bottom() >= rect.top() &&
           box.top() <= rect.bottom();
}

} // namespace

// The lists are numbered 0 to 5, with lines as the default case. reachBox, listIfTouching, the
// list count in near() and the size of `filed` share this numbering and must change together.
qsizetype DxfDimScene::listSize(int list) const
{
    switch (list) {
    case 0:
        return m_obstacles.size();
    case 1:
        return m_slotBoxes.size();
    case 2:
        return m_markBoxes.size();
    case 3:
        return m_rings.size();
    case 4:
        return m_labels.size();
    default:
        return m_lines.size();
    }
}

// The box under which Reach files an object. It must cover everything scoring can count and match
// the box tested in listIfTouching; if it were smaller, a query could miss an object it touches.
QRectF DxfDimScene::reachBox(int list, qsizetype i) const
{
    switch (list) {
    case 0:
        return m_obstacles[i];
    case 1:
        return m_slotBoxes[i];
    case 2:
        return m_markBoxes[i];
    case 3:
        return boxAt(m_rings[i].c, 2 * (m_rings[i].r + 1.5), 2 * (m_rings[i].r + 1.5));
    case 4:
        return m_labels[i].rect;
    default:
        return spanned(m_lines[i].a, m_lines[i].b).adjusted(-2, -2, 2, 2);
    }
}

// Cells are coarse, so the box is tested again here before an entry is made. Lists 0 to 2 become
// kind 0, rings kind 1, labels kind 2 and lines kind 3, the same kinds the grid uses.
void DxfDimScene::listIfTouching(int list, qsizetype i, const QRectF &rect,
                                 std::vector<Entry> &out) const
{
    if (list == 5) {
        const Line &l = m_lines[i];
        const QRectF box = spanned(l.a, l.b);
        // The margin widens the search, while the entry keeps the bare box; scoring works on a
        // line's two ends.
        if (touches(box.adjusted(-2, -2, 2, 2), rect))
            out.push_back({l.b, l.a, m_lineGroups[i], 3, 0, box});
        return;
    }
    const QRectF box = reachBox(list, i);
    if (!touches(box, rect))
        return;
    if (list == 3)
        out.push_back({{}, m_rings[i].c, 0, 1, m_rings[i].r, box});
    else
        out.push_back({{}, {}, 0, list == 4 ? 2 : 0, 0, box});
}

std::vector<DxfDimScene::Entry> DxfDimScene::near(const QRectF &rect)
{
    if (m_grid && m_grid->covers(rect))
        return m_grid->query(rect);
    // Beyond the grid: the objects of the scene whose boxes touch the rectangle, in the order of
    // their lists (boxes, slot boxes, mark boxes, rings, labels, lines). Nothing the scoring
    // counts lies farther off (its tests reach 1.5 px beyond a line and a ring's line, both
    // inside the boxes tested here).
    std::vector<Entry> out;
    constexpr int kLists = 6;
    if (!m_reach)
        m_reach = std::make_shared<Reach>(m_size);
    Reach &reach = *m_reach;
    // The cells cannot answer for a rectangle leaving the region, so all the objects are tested
    // one by one.
    if (!reach.holds(rect)) {
        for (int list = 0; list < kLists; ++list) {
            for (qsizetype i = 0; i < listSize(list); ++i)
                listIfTouching(list, i, rect, out);
        }
        return out;
    }
    // Files just the objects added since the last query, `filed` remembering how far each list has
    // been read. This depends on the lists growing at the end and on filed boxes staying as they
    // are.
    for (int list = 0; list < kLists; ++list) {
        for (qsizetype &i = reach.filed[std::size_t(list)]; i < listSize(list); ++i)
            reach.file(list, i, reachBox(list, i));
    }
    for (const std::uint64_t id : reach.query(rect))
        listIfTouching(int(id >> 32), qsizetype(id & 0xFFFFFFFFu), rect, out);
    return out;
}

// Scores a label's places and returns the index of the best with whether it may be used. The first
// place without any conflict wins at once, so the order of `cands` is an order of preference.
// `hard` gathers collisions, `soft` overlaps that are merely undesirable.
std::pair<int, bool> DxfDimScene::choose(const Pending &label)
{
    const QRectF view = viewRect();
    // A label none of whose places reaches the grid's extent cannot be accepted, and none of
    // its places overlaps the view: it is settled without scoring (only its anchor may still
    // count it as hidden).
    if (m_grid && std::none_of(label.cands.begin(), label.cands.end(), [&](const Cand &c) {
            return finiteRect(c.rect) && overlaps(c.rect, m_grid->extent());
        }))
        return {0, false};
    int best = -1;
    double bestScore = std::numeric_limits<double>::infinity();
    for (qsizetype i = 0; i < label.cands.size(); ++i) {
        const Cand &cand = label.cands[i];
        const QRectF &r = cand.rect;
        if (!finiteRect(r))
            continue;
        // One pixel is taken off all round because clip counts edges as inside; a line running
        // along the label's border is no collision.
        const QRectF inner = r.adjusted(1, 1, -1, -1);
        double hard = 0;
        double soft = 0;
        for (const Entry &e : near(r)) {
            if (e.kind == 3) {
                // A label may cover the lines of its own group, such as the dimension line it
                // interrupts.
                if (e.g == label.group || (e.g == -1 && !label.avoidGeometry))
                    continue;
                if (clip(e.c, e.b, inner))
                    hard += 20;
            } else if (e.kind == 1) {
                if (ringHit(r, e.c, e.r))
                    hard += 100;
                if (overlaps(r, e.rect))
                    soft += std::max(overlapArea(r, e.rect), 0.01);
            } else if (overlaps(r, e.rect)) {
                hard += std::max(overlapArea(r, e.rect), 0.01);
            }
        }
        // Scores the lines that tie the label to its figure. Only places made by leader() carry
        // test lines; the connecting lines of other labels are drawn unscored.
        for (const QLineF &t : cand.testLines) {
            const QPointF p = t.p1();
            const QPointF q = t.p2();
            for (const Entry &e : near(spanned(p, q).adjusted(-2, -2, 2, 2))) {
                if (e.kind == 2) {
                    // Seventeen points along the line stand for it, and a label that is hit costs
                    // 50 once, however many points fall inside.
                    for (int k = 0; k <= 16; ++k) {
                        if (holds(e.rect, p + (q - p) * (k / 16.0))) {
                            hard += 50;
                            break;
                        }
                    }
                } else if (e.kind == 3 && e.g != label.group) {
                    if (e.g == -1) {
                        // Merely crossing another dimension line is free; the branch below charges
                        // for running close beside one at nearly the same angle. The drawing's own
                        // lines cost at any angle.
                        if (label.avoidGeometry && segNear(p, q, e.c, e.b))
                            hard += 30;
                    } else if (e.g >= 0 && parallel(p, q, e.c, e.b) && segNear(p, q, e.c, e.b)) {
                        hard += 30;
                    }
                }
            }
        }
        const bool inside = holds(view, r.topLeft()) && holds(view, r.bottomRight());
        if (hard == 0 && soft == 0 && inside)
            return {int(i), true};
        // The weights keep the reasons apart. An overlap of 300 with a ring's box scores 300 and
        // is accepted, a free place partly out of view scores 100,000 and is refused, and one
        // crossed line scores 20 million. The cap on `soft` keeps it from causing a refusal on its
        // own.
        const double score = hard * 1e6 + (inside ? 0 : 1e5) + std::min(soft, 5e4);
        if (score < bestScore) {
            bestScore = score;
            best = int(i);
        }
    }
    // No place had finite coordinates. Index 0 is still valid for the caller, which has ruled out
    // an empty list.
    if (best < 0)
        return {0, false};
    return {best, bestScore < 1e5};
}

// Settles one label for good. Accepted, it becomes an obstacle for the labels after it; refused,
// it leaves no trace but the hidden count.
void DxfDimScene::place(const Pending &label)
{
    if (label.cands.isEmpty())
        return;
    const auto [index, accepted] = choose(label);
    const Cand &cand = label.cands[index];
    const QRectF view = viewRect();
    if (!accepted) {
        // Counted as hidden only when the user could miss it: its best place reaches into the
        // view, or the point it belongs to is visible.
        if (overlaps(cand.rect, view) || (label.anchor && holds(view, *label.anchor)))
            ++m_hidden;
        return;
    }
    // The lines and the rectangle go both into the lists and into the grid, since near() answers
    // from one or the other depending on where the next label lies.
    Grid &g = grid();
    for (const QLineF &l : cand.lines) {
        m_lines.append({l.p1(), l.p2(), 1, 1, label.color});
        m_lineGroups.append(label.group);
        g.add({l.p2(), l.p1(), label.group, 3, 0,
               spanned(l.p1(), l.p2()).adjusted(-0.5, -0.5, 0.5, 0.5)});
    }
    m_placed.append({label, cand.rect});
    g.add({{}, {}, 0, 2, 0, cand.rect});
    m_labels.append({cand.rect, label.tp ? label.tp->text : QString(), label.source});
}

QRectF DxfDimScene::outlineView() const
{
    return spanned(scr(m_outline.topLeft()), scr(m_outline.bottomRight()));
}

double DxfDimScene::featureX(double x, double side) const
{
    return featureAt(true, x, side);
}

double DxfDimScene::featureY(double y, double side) const
{
    return featureAt(false, y, side);
}

// Where an extension line starts, in view pixels across its direction: 2 px beyond the outermost
// feature centred at `at`, or 2 px beyond the outline if there is none. With side 1, features
// shown at 200 and 260 with radii 10 and 5 give 212 and 267, so 267 is used.
double DxfDimScene::featureAt(bool alongX, double at, double side) const
{
    const QRectF ov = outlineView();
    const double fallback = alongX ? (side >= 0 ? ov.bottom() + 2 * side : ov.top() + 2 * side)
                                   : (side >= 0 ? ov.right() + 2 * side : ov.left() + 2 * side);
    const double low = alongX ? m_outline.left() : m_outline.top();
    const double high = alongX ? m_outline.right() : m_outline.bottom();
    // A position on the outline's own edge is measured from the outline, even if a feature lies on
    // it.
    if (std::abs(at - low) <= 1e-6 || std::abs(at - high) <= 1e-6)
        return fallback;
    std::optional<double> best;
    for (const DxfDim &f : m_features) {
        // `at` and this tolerance are in drawing units, while the result is in view pixels.
        if (std::abs((alongX ? f.p1.x() : f.p1.y()) - at) > 0.05)
            continue;
        const QPointF shown = scr(f.p1);
        const double v = (alongX ? shown.y() : shown.x()) + (rad(f.r) + 2) * side;
        best = !best ? v : side >= 0 ? std::max(*best, v) : std::min(*best, v);
    }
    return best.value_or(fallback);
}

// Records centre marks, rings and slot boxes. It has to run before the rows of dimensions, as
// featureAt searches m_features for where their extension lines start.
void DxfDimScene::features(const QList<DxfDim> &dims)
{
    for (const DxfDim &d : dims) {
        if (d.kind != DxfDimKind::center && d.kind != DxfDimKind::slot)
            continue;
        m_features.append(d);
        const QPointF c = scr(d.p1);
        const double rr = rad(d.r);
        if (d.kind == DxfDimKind::slot)
            m_slotBoxes.append(spanned(scr(d.box.topLeft()), scr(d.box.bottomRight()))
                                   .adjusted(-1.5, -1.5, 1.5, 1.5));
        else
            m_rings.append({c, rr});
        // Half the length of the centre mark's strokes: a radius of 8 px gives 4, and small or
        // large holes stay within 3 to 6.
        const double m = std::clamp(rr / 2, 3.0, 6.0);
        m_marks.append({c, m});
        m_markBoxes.append(boxAt(c, 2 * m + 2, 2 * m + 2));
    }
}

// Draws a row of dimensions sharing one line at `at` and queues their labels. Positions are
// handled as along and across the row, and P turns them into points, so one body serves both
// directions. `side` is 1 or -1 and points away from the part; `foot` tells where an extension
// line starts. The row forms one group, so its labels do not count its own lines as obstacles.
void DxfDimScene::linear(const QList<const DxfDim *> &dims,
                         const std::function<double(QPointF)> &foot, bool vertical, double side,
                         double at)
{
    const int group = nextGroup();
    const auto P = [vertical](double along, double across) {
        return vertical ? QPointF(across, along) : QPointF(along, across);
    };
    const QPointF u = vertical ? QPointF(0, 1) : QPointF(1, 0);
    const auto alongOf = [vertical](QPointF p) { return vertical ? p.y() : p.x(); };
    struct Span {
        double lo;
        double hi;
        const DxfDim *dim;
    };
    std::vector<std::pair<double, double>> stops;
    std::vector<Span> spans;
    const auto addStop = [&](double pos, QPointF point) {
        // Neighbouring dimensions share an end, and ends within half a pixel get one extension
        // line, started from the first point seen.
        for (const auto &s : stops) {
            if (std::abs(s.first - pos) <= 0.5)
                return;
        }
        stops.emplace_back(pos, foot(point));
    };
    for (const DxfDim *d : dims) {
        const double a = alongOf(scr(d->p1));
        const double b = alongOf(scr(d->p2));
        spans.push_back({std::min(a, b), std::max(a, b), d});
        addStop(a, d->p1);
        addStop(b, d->p2);
    }
    if (spans.empty())
        return;
    double minLo = spans.front().lo;
    double maxHi = spans.front().hi;
    for (const Span &s : spans) {
        minLo = std::min(minLo, s.lo);
        maxHi = std::max(maxHi, s.hi);
    }
    for (const auto &[pos, from] : stops)
        addLine({P(pos, from), P(pos, at + 4 * side), 0.8, 0.55, kCalc}, group);
    bool narrowStart = false;
    bool narrowEnd = false;
    for (const Span &s : spans) {
        // Two arrowheads of 8 px fit inside 19 px with 3 to spare. In a shorter span they stand
        // outside pointing inwards, on a line drawn 13 px beyond both ends.
        if (s.hi - s.lo >= 19) {
            addLine({P(s.lo, at), P(s.hi, at), 1, 1, kCalc}, group);
            arrow(P(s.lo, at), -u, kCalc);
            arrow(P(s.hi, at), u, kCalc);
        } else {
            addLine({P(s.lo - 13, at), P(s.hi + 13, at), 1, 1, kCalc}, group);
            arrow(P(s.lo, at), u, kCalc);
            arrow(P(s.hi, at), -u, kCalc);
            // At the end of the row that outside arrow takes up room, so a label set beyond it has
            // to start 19 px out instead of 6.
            if (std::abs(s.lo - minLo) <= 0.5)
                narrowStart = true;
            if (std::abs(s.hi - maxHi) <= 0.5)
                narrowEnd = true;
        }
    }
    const double limit = vertical ? m_size.height() : m_size.width();
    for (const Span &s : spans) {
        if (s.hi < 0 || s.lo > limit)
            continue;
        const DxfLaidText &text = tp(s.dim->text);
        const double W = text.width + 6;
        const double H = text.height + 2;
        const auto rectAt = [&](double along, double across) {
            return vertical ? boxAt(P(along, across), H, W) : boxAt(P(along, across), W, H);
        };
        double mid = (s.lo + s.hi) / 2;
        // Moves the label to the visible part of a span. In a view 400 wide, a span from 100 to
        // 900 with W = 40 has its middle at 500; g1 = 132 and g2 = 368, so the label goes to 368.
        // A visible part that is too short leaves the middle as it is.
        const double g1 = std::max(s.lo, 0.0) + W / 2 + 12;
        const double g2 = std::min(s.hi, limit) - W / 2 - 12;
        if (g1 <= g2)
            mid = std::clamp(mid, g1, g2);
        QList<Cand> cands;
        const bool wide = s.hi - s.lo >= 19;
        // On the line itself the label needs 10 px free at both ends for the arrows.
        if (wide && s.hi - s.lo - 20 >= W)
            cands.append({rectAt(mid, at), {}, {}});
        // Only spans at an end of the row may put their label beyond it; for an inner span that
        // place would belong to a neighbour.
        if (std::abs(s.hi - maxHi) <= 0.5) {
            const double e = maxHi + (narrowEnd ? 19 : 6);
            cands.append({rectAt(e + W / 2, at), {QLineF(P(s.hi, at), P(e, at))}, {}});
        }
        if (std::abs(s.lo - minLo) <= 0.5) {
            const double e = minLo - (narrowStart ? 19 : 6);
            cands.append({rectAt(e - W / 2, at), {QLineF(P(e, at), P(s.lo, at))}, {}});
        }
        // Then places beside the line, in three rows 22 px apart, each trying the middle before
        // shifting along. The box starts 2 px off the line in the first row.
        for (int k = 0; k <= 2; ++k) {
            for (const double off : {0.0, W / 2 + 6, -(W / 2 + 6), W + 12, -(W + 12)}) {
                Cand cand{rectAt(mid + off, at + side * (22 * k + H / 2 + 2)), {}, {}};
                // A label moved from its natural place gets a line from the middle of its span to
                // the nearest point of the box's facing edge.
                if (k != 0 || off != 0)
                    cand.lines.append(
                        QLineF(P(mid, at), P(std::clamp(mid, mid + off - W / 2, mid + off + W / 2),
                                             at + side * (22 * k + 2))));
                cands.append(cand);
            }
        }
        Pending label;
        label.tp = &text;
        label.cands = std::move(cands);
        label.group = group;
        label.vertical = vertical;
        label.color = kCalc;
        label.anchor = P(mid, at);
        m_pending.append(std::move(label));
    }
}

// Queues a label on a bent line: from a start on the figure to an elbow, then along a shelf under
// the text. A start is a point with a direction of length 1.
void DxfDimScene::leader(const QString &text, const QList<std::pair<QPointF, QPointF>> &starts)
{
    if (text.isEmpty() || starts.isEmpty())
        return;
    // Taken before the test below, and addFigures takes one for a group it skips, so the numbers
    // of later groups do not depend on what is in view.
    const int group = nextGroup();
    const DxfLaidText &laid = tp(text);
    const double W = laid.width + 6;
    const double H = laid.height + 2;
    // Every place lies within 72 + W + 4 across and 72 + H + 2 up or down of its start: when
    // that reaches the grid's extent for no start, the label can never be placed nor counted
    // (its anchor would be a start in view), and it is not built at all.
    const QRectF extent = viewRect().adjusted(-kGridMargin, -kGridMargin, kGridMargin, kGridMargin);
    if (std::none_of(starts.begin(), starts.end(), [&](const auto &start) {
            const QPointF s = start.first;
            const double dx = 72 + W + 4;
            const double dy = 72 + H + 2;
            return !finiteAt(s) || overlaps(QRectF(s.x() - dx, s.y() - dy, 2 * dx, 2 * dy), extent);
        }))
        return;
    QList<Cand> cands;
    cands.reserve(4 * starts.size());
    // The distance is the outer loop, so all starts are tried with a short line before any gets a
    // longer one.
    for (const double distance : {16.0, 30.0, 48.0, 72.0}) {
        for (const auto &[s, d] : starts) {
            const QPointF elbow = s + d * distance;
            // The shelf runs to the side the line leans to. With an elbow at (100, 50), W = 40 and
            // H = 16, a line leaning right puts the text from x = 102 to 142 and y = 33 to 49,
            // above a shelf ending at x = 144.
            const double sigma = d.x() >= 0 ? 1 : -1;
            const QPointF shelf = elbow + QPointF(sigma * (W + 4), 0);
            const double left = sigma > 0 ? elbow.x() + 2 : elbow.x() - 2 - W;
            cands.append({QRectF(left, elbow.y() - 1 - H, W, H),
                          {QLineF(s, elbow), QLineF(elbow, shelf)},
                          {QLineF(s + 3 * d, elbow), QLineF(elbow, shelf)}});
        }
    }
    Pending label;
    label.tp = &laid;
    label.cands = std::move(cands);
    label.group = group;
    label.color = kCalc;
    // With no start in view the label has no anchor, so a refusal counts as hidden only if its
    // best place overlaps the view.
    for (const auto &start : starts) {
        if (holds(viewRect(), start.first)) {
            label.anchor = start.first;
            break;
        }
    }
    m_pending.append(std::move(label));
}

// Draws a dimension stored in the drawing in one of three ways: with extension lines, as a line
// between its two points for kinds 3 and 4, or as bare text at its stored position. The first two
// can return after drawing their lines when there is no label.
void DxfDimScene::fileDim(const DxfFileDim &d)
{
    const int group = nextGroup();
    const QRectF view = viewRect();
    const QRectF view60 = view.adjusted(-60, -60, 60, 60);
    // Leaves a gap of 2 px at the measured point and runs 3 px past the dimension line: an offset
    // of 50 px gives a line from 2 to 53. Offsets of 2 px or less draw nothing.
    const auto extLine = [&](QPointF origin, QPointF target) {
        const QPointF v = target - origin;
        const double L = length(v);
        if (L <= 2)
            return;
        addLine({origin + 2 * v / L, target + 3 * v / L, 0.8, 0.55, kFile}, group);
    };
    if (d.isLinear() && d.ext1 && d.ext2) {
        QPointF a = scr(d.a);
        QPointF b = scr(d.b);
        // The third test keeps a dimension that crosses the view with both its ends outside.
        if (!view60.contains(a) && !view60.contains(b) && !overlaps(spanned(a, b), view60))
            return;
        extLine(scr(*d.ext1), a);
        extLine(scr(*d.ext2), b);
        const double L = length(b - a);
        if (L < 1e-6)
            return;
        const QPointF u = (b - a) / L;
        if (L >= 19) {
            addLine({a, b, 1, 1, kFile}, group);
            arrow(a, -u, kFile);
            arrow(b, u, kFile);
        } else {
            addLine({a - 13 * u, b + 13 * u, 1, 1, kFile}, group);
            arrow(a, u, kFile);
            arrow(b, -u, kFile);
        }
        if (d.label.isEmpty())
            return;
        const bool vertical = std::abs(u.y()) > std::abs(u.x());
        const DxfLaidText &laid = tp(d.label, kFile);
        const double W = laid.width + 6;
        const double H = laid.height + 2;
        const double bw = vertical ? H : W;
        const double bh = vertical ? W : H;
        // Centres the label on the visible part. It must follow the lines and arrows above, which
        // need the true ends.
        if (const auto inView = clip(a, b, view)) {
            a = inView->p1();
            b = inView->p2();
        }
        const QPointF mid = (a + b) / 2;
        QPointF n(-u.y(), u.x());
        // Decides which side of the line the label prefers: towards the stored text position, or
        // else away from the outline's centre. n is turned round if it points the other way.
        const QPointF ref = d.textPos ? scr(*d.textPos) : mid + (mid - scr(m_outline.center()));
        if (dotOf(ref - mid, n) < 0)
            n = -n;
        const double t = H / 2 + 2;
        // The order of preference: the stored position, close to the line on the preferred side,
        // then steps of 13.2 px outwards with shifts along the line, and the opposite side last.
        QList<Cand> cands;
        if (d.textPos)
            cands.append({boxAt(scr(*d.textPos), bw, bh), {}, {}});
        cands.append({boxAt(mid + n * t, bw, bh), {}, {}});
        for (int k = 1; k <= 3; ++k) {
            for (const double s : {0.0, 0.5, -0.5, 1.0, -1.0}) {
                const QRectF box = boxAt(mid + n * (t + 0.6 * 22 * k) + u * s * (W + 8), bw, bh);
                cands.append({box, {QLineF(mid, nearestIn(box, mid))}, {}});
            }
        }
        cands.append({boxAt(mid - n * t, bw, bh), {}, {}});
        Pending label;
        label.tp = &laid;
        label.cands = std::move(cands);
        label.group = group;
        label.vertical = vertical;
        label.color = kFile;
        label.source = QStringLiteral("file");
        label.anchor = mid;
        m_pending.append(std::move(label));
        return;
    }
    if (d.kind == 3 || d.kind == 4) {
        const QPointF p1 = scr(d.a);
        const QPointF p2 = scr(d.b);
        const double L = length(p2 - p1);
        // Used when both points coincide: no line or arrow is drawn, but the label still needs a
        // direction to move in.
        QPointF u(1, 0);
        if (L > 1e-6) {
            u = (p2 - p1) / L;
            addLine({p1, p2, 1, 1, kFile}, group);
            arrow(p2, u, kFile);
            if (d.kind == 3)
                arrow(p1, -u, kFile);
        }
        if (d.label.isEmpty())
            return;
        const DxfLaidText &laid = tp(d.label, kFile);
        const double W = laid.width + 6;
        const double H = laid.height + 2;
        QList<Cand> cands;
        if (d.textPos) {
            const QRectF box = boxAt(scr(*d.textPos), W, H);
            cands.append({box, {QLineF(p2, nearestIn(box, p2))}, {}});
        }
        // Tries both ends at one distance before moving farther out, starting at the second point.
        for (const double distance : {10.0, 26.0, 44.0}) {
            for (const bool atArc : {true, false}) {
                const QPointF end = atArc ? p2 : p1;
                const QPointF dir = atArc ? u : -u;
                const QRectF box = boxAt(end + dir * (distance + W / 2), W, H);
                cands.append({box, {QLineF(end, nearestIn(box, end))}, {}});
            }
        }
        Pending label;
        label.tp = &laid;
        label.cands = std::move(cands);
        label.group = group;
        label.color = kFile;
        label.source = QStringLiteral("file");
        label.anchor = p2;
        m_pending.append(std::move(label));
        return;
    }
    if (d.label.isEmpty() || !d.textPos)
        return;
    const QPointF p = scr(*d.textPos);
    if (!view60.contains(p))
        return;
    const DxfLaidText &laid = tp(d.label, kFile);
    const double W = laid.width + 6;
    const double H = laid.height + 2;
    QList<Cand> cands;
    // The stored place first, then one label height up and down, one width right and left, and two
    // heights up and down.
    for (const auto &[ox, oy] :
         {std::pair{0, 0}, {0, -1}, {0, 1}, {1, 0}, {-1, 0}, {0, -2}, {0, 2}})
        cands.append({boxAt(p + QPointF(ox * (W + 4), oy * (H + 3)), W, H), {}, {}});
    Pending label;
    label.tp = &laid;
    label.cands = std::move(cands);
    label.group = group;
    label.color = kFile;
    label.source = QStringLiteral("file");
    label.anchor = p;
    m_pending.append(std::move(label));
}

// Places the drawing's texts at once instead of queueing them, so it has to run when the dimension
// labels are already settled. At most the first 400 are considered.
void DxfDimScene::texts(const DxfDrawing &drawing)
{
    const QRectF near = viewRect().adjusted(-40, -40, 40, 40);
    const QList<DxfText> &all = drawing.texts();
    for (qsizetype i = 0; i < std::min<qsizetype>(all.size(), 400); ++i) {
        const DxfText &t = all[i];
        const QPointF p = scr(t.pos);
        if (!near.contains(p))
            continue;
        double size = std::clamp(t.height * m_fit.k() * m_zoom / 0.72, 9.0, 18.0);
        // Rounding to half pixels leaves 19 possible sizes between 9 and 18, so texts of similar
        // height share cached layouts.
        size = std::round(size * 2) / 2;
        const DxfLaidText &laid = m_cache.get(t.text, kFile, size, 500);
        const double w = laid.width;
        const double h = laid.height;
        const double a = t.rotation;
        // Offset from the anchor to the text's centre, in the text's own directions with y up.
        // Alignment 0, 0 with w = 40 and h = 10 gives q = 20 and s = 5, so an unrotated text is
        // centred 20 right of and 5 above its anchor. The minus sign below turns y to the view's
        // downward axis.
        const double q = (0.5 - t.alignX) * w;
        const double s = (0.5 - t.alignY) * h;
        const QPointF centre =
            p + QPointF(q * std::cos(a) - s * std::sin(a), -(q * std::sin(a) + s * std::cos(a)));
        // The upright box around the rotated text: 40 by 10 turned by 90 degrees takes 10 by 40.
        const double bw = std::abs(w * std::cos(a)) + std::abs(h * std::sin(a));
        const double bh = std::abs(w * std::sin(a)) + std::abs(h * std::cos(a));
        Pending label;
        label.tp = &laid;
        // Shifts by whole rows at right angles to the text's own baseline: in place, one row up,
        // one down, then two.
        for (const int k : {0, 1, -1, 2, -2}) {
            const double d = k * (h + 2);
            label.cands.append(
                {boxAt(centre + QPointF(-std::sin(a) * d, -std::cos(a) * d), bw + 4, bh + 2),
                 {},
                 {}});
        }
        // No line has this group. Together with avoidGeometry being off, it lets a text lie across
        // the drawing's lines but not across dimension lines.
        label.group = -2;
        label.angle = a;
        label.color = kFile;
        label.source = QStringLiteral("text");
        label.avoidGeometry = false;
        place(label);
    }
}

void DxfDimScene::build(const QList<DxfDim> &dims, const DxfDrawing &drawing)
{
    addFigures(dims, drawing);
    placeAll(drawing);
}

// Collects figures and queues labels without placing any. The order matters twice: features() must
// come first because the rows look up where features lie, and labels queued earlier choose their
// places earlier, which puts the file's own dimensions ahead of the automatic ones.
void DxfDimScene::addFigures(const QList<DxfDim> &dims, const DxfDrawing &drawing)
{
    features(dims);
    const QList<DxfFileDim> &fileDims = drawing.fileDims();
    for (qsizetype i = 0; i < std::min<qsizetype>(fileDims.size(), 300); ++i)
        fileDim(fileDims[i]);

    const auto ofKind = [&](DxfDimKind kind) {
        QList<const DxfDim *> out;
        for (const DxfDim &d : dims) {
            if (d.kind == kind)
                out.append(&d);
        }
        return out;
    };
    // Rows go below and to the left for overall sizes, above and to the right for chains. Widths
    // and heights move out from 22 to 44 px when an outline row already takes the inner place.
    const QRectF ov = outlineView();
    const QList<const DxfDim *> outlineX = ofKind(DxfDimKind::outlineX);
    const QList<const DxfDim *> outlineY = ofKind(DxfDimKind::outlineY);
    if (!outlineX.isEmpty())
        linear(
            outlineX, [&](QPointF) { return ov.bottom() + 2; }, false, 1, ov.bottom() + 22);
    if (const auto width = ofKind(DxfDimKind::width); !width.isEmpty())
        linear(
            width, [&](QPointF p) { return featureX(p.x(), 1); }, false, 1,
            ov.bottom() + (outlineX.isEmpty() ? 22 : 44));
    if (!outlineY.isEmpty())
        linear(
            outlineY, [&](QPointF) { return ov.left() - 2; }, true, -1, ov.left() - 22);
    if (const auto height = ofKind(DxfDimKind::height); !height.isEmpty())
        linear(
            height, [&](QPointF p) { return featureY(p.y(), -1); }, true, -1,
            ov.left() - (outlineY.isEmpty() ? 22 : 44));
    if (const auto chainX = ofKind(DxfDimKind::chainX); !chainX.isEmpty())
        linear(
            chainX, [&](QPointF p) { return featureX(p.x(), -1); }, false, -1, ov.top() - 22);
    if (const auto chainY = ofKind(DxfDimKind::chainY); !chainY.isEmpty())
        linear(
            chainY, [&](QPointF p) { return featureY(p.y(), 1); }, true, 1, ov.right() + 22);

    for (const DxfDim &d : dims) {
        if (d.kind != DxfDimKind::slotLen && d.kind != DxfDimKind::slotWid)
            continue;
        const QRectF B = spanned(scr(d.box.topLeft()), scr(d.box.bottomRight()));
        // A dimension whose ends differ in x is drawn above the slot's box, any other to the left
        // of it.
        if (std::abs(d.p1.x() - d.p2.x()) >= 1e-9)
            linear(
                {&d}, [&](QPointF) { return B.top() - 2; }, false, -1, B.top() - 14);
        else
            linear(
                {&d}, [&](QPointF) { return B.left() - 2; }, true, -1, B.left() - 14);
    }

    // Directions of length 1 in view coordinates, where negative y is up. Diagonals come first,
    // the upper ones before the lower.
    static const QPointF kDirs[6] = {{0.7071, -0.7071},
                                     {-0.7071, -0.7071},
                                     {0.7071, 0.7071},
                                     {-0.7071, 0.7071},
                                     {1, 0},
                                     {-1, 0}};
    for (const DxfDim &d : dims) {
        QList<std::pair<QPointF, QPointF>> starts;
        if (d.kind == DxfDimKind::hole || d.kind == DxfDimKind::outerDia) {
            const double rr = rad(d.r);
            // At most six holes of a group offer starting points, and a group without points uses
            // p1. One label stands for the whole group.
            QList<QPointF> centres = d.points.mid(0, 6);
            if (centres.isEmpty())
                centres.append(d.p1);
            // A group far off the view (most of a large plate when zoomed in) is settled here,
            // before its starts and text are made: `leader` would find that none of its places
            // can reach the grid. The reach bounds the label's width by its length (no glyph of
            // the 12 px label font is wider than 24 px).
            const double reach = kGridMargin + rr + 72 + 4 + 6 + 24.0 * double(d.text.size());
            const QRectF around = viewRect().adjusted(-reach, -reach, reach, reach);
            if (!d.text.isEmpty() && std::none_of(centres.begin(), centres.end(), [&](QPointF c) {
                    const QPointF sc = scr(c);
                    return !finiteAt(sc) || holds(around, sc);
                })) {
                (void)nextGroup();
                continue;
            }
            // Starts lie on the circle's line, not at its centre, and lead straight outwards.
            for (const QPointF &c : centres) {
                const QPointF sc = scr(c);
                for (const QPointF &dir : kDirs)
                    starts.append({sc + dir * rr, dir});
            }
        } else if (d.kind == DxfDimKind::radius || d.kind == DxfDimKind::chamfer) {
            for (qsizetype i = 0; i < d.points.size(); ++i) {
                const QPointF p = scr(d.points[i]);
                // Directions are given with y up and are flipped for the view. A missing one
                // becomes (1, 1), and one of no length becomes (1, 0) rather than dividing by
                // zero.
                const QPointF v = i < d.dirs.size() ? d.dirs[i] : QPointF(1, 1);
                QPointF vv(v.x(), -v.y());
                const double len = length(vv);
                vv = len < 1e-12 ? QPointF(1, 0) : vv / len;
                starts.append({p, vv});
                // Half a radian, about 29 degrees, to either side of the natural direction. The
                // general directions follow in a second loop, after the natural ones of all
                // points.
                starts.append({p, rot(vv, 0.5)});
                starts.append({p, rot(vv, -0.5)});
            }
            for (const QPointF &point : d.points) {
                const QPointF p = scr(point);
                for (const QPointF &dir : kDirs)
                    starts.append({p, dir});
            }
        } else {
            continue;
        }
        leader(d.text, starts);
    }
}

void DxfDimScene::placeAll(const DxfDrawing &drawing)
{
    // Both indexes must be filled before the first label is scored, or it would be set over lines
    // it cannot see.
    indexObstacles();
    indexGeometry(drawing);
    // Accepted labels are copied into m_placed, so the queue can be cleared afterwards. Texts come
    // last and give way to dimension labels.
    for (const Pending &label : std::as_const(m_pending))
        place(label);
    m_pending.clear();
    texts(drawing);
}

// Draws from the finished lists, in an order that matters: lines, centre marks and arrows first,
// then labels on white boxes that blank out what lies beneath, and the note about hidden labels on
// top.
void DxfDimScene::paint(QPainter &p, const std::function<QString(int)> &hint) const
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // What lies wholly outside the view is not handed to the painter (the same picture).
    const QRectF shown = viewRect().adjusted(-4, -4, 4, 4);
    for (const Line &l : m_lines) {
        if (!overlaps(spanned(l.a, l.b).adjusted(-l.width, -l.width, l.width, l.width), shown))
            continue;
        QColor c = l.color;
        c.setAlphaF(float(l.opacity));
        p.setPen(QPen(c, l.width));
        p.drawLine(l.a, l.b);
    }
    p.setPen(QPen(kCalc, 0.9));
    for (const Mark &m : m_marks) {
        if (!overlaps(boxAt(m.c, 2 * m.m + 2, 2 * m.m + 2), shown))
            continue;
        p.drawLine(QPointF(m.c.x() - m.m, m.c.y()), QPointF(m.c.x() + m.m, m.c.y()));
        p.drawLine(QPointF(m.c.x(), m.c.y() - m.m), QPointF(m.c.x(), m.c.y() + m.m));
    }
    p.setPen(Qt::NoPen);
    for (const Arrow &a : m_arrows) {
        // A box reaching 10 px from the tip holds the 8 px arrowhead whichever way it points.
        if (!overlaps(boxAt(a.tip, 20, 20), shown))
            continue;
        const QPointF n(-a.dir.y(), a.dir.x());
        const QPointF base = a.tip - 8 * a.dir;
        const QPointF tri[3] = {a.tip, base + 1.5 * n, base - 1.5 * n};
        p.setBrush(a.color);
        p.drawPolygon(tri, 3);
    }
    for (const Placed &placed : m_placed) {
        const DxfLaidText *text = placed.label.tp;
        if (!text)
            continue;
        const double w = text->width;
        const double h = text->height;
        const QPointF c = placed.rect.center();
        // The angle is in radians, counter-clockwise; the painter turns clockwise in degrees,
        // hence the minus sign. The white box is drawn in the turned frame from the text's own
        // size, since placed.rect is the larger upright box around it.
        if (std::abs(placed.label.angle) > 1e-6) {
            p.save();
            p.translate(c);
            p.rotate(-placed.label.angle * 180 / 3.14159265358979323846);
            p.setPen(Qt::NoPen);
            p.setBrush(KTone::kWhite);
            p.drawRoundedRect(QRectF(-(w + 4) / 2, -(h + 2) / 2, w + 4, h + 2), 2, 2);
            text->paint(p, QPointF(-w / 2, -h / 2));
            p.restore();
            continue;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(KTone::kWhite);
        p.drawRoundedRect(placed.rect, 2, 2);
        // The rectangle was made with width and height exchanged, so it is filled before turning;
        // the text alone is turned, to read from bottom to top.
        if (placed.label.vertical) {
            p.save();
            p.translate(c);
            p.rotate(-90);
            text->paint(p, QPointF(-w / 2, -h / 2));
            p.restore();
        } else {
            text->paint(p, QPointF(c.x() - w / 2, c.y() - h / 2));
        }
    }
    // The note sits 8 px from the left and bottom edges, with 6 px of padding beside the text and
    // 3 above and below. It is left out when nothing is hidden or no `hint` was given.
    if (m_hidden > 0 && hint) {
        const DxfLaidText &laid = m_cache.get(hint(m_hidden), KTone::kSlate600, 11, 600);
        const double top = m_size.height() - 8 - (laid.height + 6);
        QColor fill = KTone::kSlate100;
        fill.setAlpha(0xE6);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(8, top, laid.width + 12, laid.height + 6), 6, 6);
        laid.paint(p, QPointF(14, top + 3));
    }
    p.restore();
}
