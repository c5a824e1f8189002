// The knowledge graph's painter: links, the highlighted note's lines, the nodes, the ring,
// the flashes and the placed labels, or the picture of the whole graph while the camera flies.
#include "kits/tv_ai/ai_graph.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace ai_graph_paint {

// Margins in screen pixels around the canvas. A node or label whose anchor lies a little outside
// is kept, because its disc or text can still reach into the frame. Labels get more room sideways
// than up and down since they are wide and low.
constexpr double kCullNode = 30;
constexpr double kCullLabelX = 80;
constexpr double kCullLabelY = 20;
// Both lives are declared again in ai_graph_tour.cpp, where they decide how long _frame keeps
// asking for repaints. The two pairs must stay equal, or an animation here would stop halfway or
// be repainted after it has ended. Growth takes 0.7 of the 0.8, so a node is at full size before
// its birth counts as over.
constexpr double kBirthLife = 0.8;
constexpr double kBirthGrow = 0.7;
constexpr double kFlashLife = 2.6;
constexpr int kMaxLabels = 220;
constexpr int kCell = 32;
// Folds a cell's column and row into one grid key. Two distant cells may share a key, which costs
// a few extra comparisons but no wrong answer, since overlaps() tests the real rectangles.
constexpr std::int64_t kCellKey = 7919;

// Replaces the colour's own alpha and leaves red, green and blue unmultiplied. The link grey
// 0xFF969696 at 0.22 gives 56, so the result is 0x38969696. Opacities outside 0 to 1 are clamped
// first, which keeps the shifted byte in range.
QRgb withAlpha(QRgb color, double opacity)
{
    const int a = int(std::lround(aiClamp(opacity, 0, 1) * 255));
    return (color & 0x00FFFFFFu) | (QRgb(a) << 24);
}

QColor colorAt(QRgb color, double opacity)
{
    QColor out = QColor::fromRgba(color);
    out.setAlphaF(float(aiClamp(opacity, 0, 1)));
    return out;
}

// The comparisons are strict, so rectangles that merely share an edge do not count as overlapping.
bool overlaps(const QRectF &a, const QRectF &b)
{
    return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() &&
           b.top() < a.bottom();
}

// The label's text with its four hard one-pixel shadows, rendered once into its image.
void ensureShadowed(AiLabel &label, qreal dpr)
{
    // Only the pixel ratio is compared, so a label's text, font and colour must not change once
    // its image exists. A new ratio, as after a move to another screen, renders it again.
    if (!label.image.isNull() && qFuzzyCompare(label.image.devicePixelRatio(), dpr))
        return;
    // The two extra units leave one pixel on each side for the shadows. A 100 by 20 label at ratio
    // 2 becomes 204 by 44 device pixels.
    const QSize px(int(std::ceil((label.size.width() + 2) * dpr)),
                   int(std::ceil((label.size.height() + 2) * dpr)));
    // An empty label would give an image of no size, on which a painter cannot begin, so at least
    // one pixel is kept.
    QImage image(px.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is moved into the label.
        QPainter p(&image);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(label.font);
        const QColor shadow = colorAt(graph_style::kGround, label.color.alphaF());
        const QColor text = label.color;
        QStaticText shadowText = label.staticText;
        // The text itself goes at (1, 1), so these four places are one pixel right, left, below
        // and above it.
        const std::array<QPointF, 4> offsets{QPointF(2, 1), QPointF(0, 1), QPointF(1, 2),
                                             QPointF(1, 0)};
        p.setPen(shadow);
        for (const QPointF &at : offsets)
            p.drawStaticText(at, shadowText);
        p.setPen(text);
        p.drawStaticText(QPointF(1, 1), label.staticText);
    }
    label.image = std::move(image);
}

} // namespace ai_graph_paint

// The ellipsis counts towards the limit: with a limit of 34, a title of 40 characters keeps 33 and
// gains the ellipsis.
QString AiGraphPainter::cut(const QString &title, int limit)
{
    if (title.size() <= limit)
        return title;
    return title.left(limit - 1) + QStringLiteral("…");
}

// Returns the size factor and the opacity of a node at this age. Size overshoots before it rests:
// halfway through the growth k is -0.5 and grow is 1 - 0.325 + 0.4 = 1.075. At age 0 the cubic
// gives 0, which the floor lifts to 0.05. Opacity follows a smoothstep and does not overshoot.
std::pair<double, double> AiGraphPainter::birth(double age)
{
    if (age >= ai_graph_paint::kBirthLife)
        return {1, 1};
    const double u = aiClamp(age / ai_graph_paint::kBirthGrow, 0, 1);
    const double k = u - 1;
    const double grow = std::max(0.05, 1 + 2.6 * k * k * k + 1.6 * k * k);
    return {grow, u * u * (3 - 2 * u)};
}

// Heavier notes get their label at a lower zoom. With weight 0 the logarithm is 1, so the label
// starts at zoom 1.625 and is full at 2.6. With weight 62 it is 6, and the range falls to about
// 0.57 to 0.90. The smoothstep softens both ends of the fade.
double AiGraphPainter::visibility(int weight, double zoom)
{
    const double p = std::log2(double(weight) + 2);
    const double e = aiClamp(((0.6 * p + 1) * zoom - 2.6) / 1.56, 0, 1);
    return e * e * (3 - 2 * e);
}

void AiGraphPainter::paint(AiCanvas &canvas, QSizeF size)
{
    // Cleared before the early return, so a frame that draws nothing does not report the figures
    // of the last one.
    m_stats = {};
    VuridudGraphViewState &st = *m_state;
    const auto n = qsizetype(st._nodes.size());
    // The positions are x, y pairs in node order. With fewer than two numbers per node the
    // indexing below would run past the end, so such a frame is skipped whole.
    if (n == 0 || st._pos.size() < 2 * n)
        return;
    const double W = size.width();
    const double H = size.height();
    const double zoom = st._cam.zoom;
    // With these offsets a world point lands at x * zoom + ox, which puts the camera's centre in
    // the middle of the canvas. _toWorld in the state is the inverse, so a change to one needs the
    // same change in the other.
    const double ox = W / 2 - st._cam.x * zoom;
    const double oy = H / 2 - st._cam.y * zoom;
    const float *pos = st._pos.constData();
    // During a flight one scaled picture stands in for links, nodes, rings and labels alike. While
    // the layout settles the nodes move too, so the picture would not match them and the live path
    // is taken.
    if (st._moving() && !st._cache.isNull() && !st._settling) {
        const QRectF r = st._cacheRect;
        const QRectF target(QPointF(r.left() * zoom + ox, r.top() * zoom + oy),
                            QPointF(r.right() * zoom + ox, r.bottom() * zoom + oy));
        // The picture's rim is the frame's ground: its edge needs no coverage. Scaled by the canvas
        // on this thread: the raster engine hands a blend of more than about a hundred rows to a
        // thread pool and waits for it, which on a busy core costs more than the blend.
        canvas.drawScaled(st._cache, target);
        m_stats.drewPicture = true;
        return;
    }
    m_stats.drewLive = true;
    const double t = st._t();
    // Each highlight effect below depends on this test, so _hl and _mark are not used as indices
    // unless a node inside the list is chosen.
    const bool hl = st._hlFade > 0.003 && st._hl >= 0 && st._hl < n;
    const int h = hl ? st._hl : -1;
    const double f = hl ? st._hlFade : 0;

    // Links.
    if (m_lines.capacity() < st._links.size() / 2)
        m_lines.reserve(st._links.size() / 2 + 64);
    m_lines.clear();
    // At full highlight the ordinary links drop to 0.22 * 0.15 = 0.033, which leaves them as a
    // faint ground behind the chosen node's own lines.
    double linkOpacity = 0.22 * (zoom < 0.25 ? 0.75 : 1) * (hl ? 1 - 0.85 * f : 1);
    const QRgb linkColor = ai_graph_paint::withAlpha(graph_style::kLink, linkOpacity);
    for (std::size_t i = 0; i + 1 < st._links.size(); i += 2) {
        const int a = st._links[i];
        const int b = st._links[i + 1];
        if (a < 0 || b < 0 || a >= n || b >= n)
            continue;
        const double ax = pos[2 * a] * zoom + ox, ay = pos[2 * a + 1] * zoom + oy;
        const double bx = pos[2 * b] * zoom + ox, by = pos[2 * b + 1] * zoom + oy;
        // Drops a link only when both ends lie beyond the same edge. One whose ends are off screen
        // on different sides may still cross the view and is kept.
        if ((ax < 0 && bx < 0) || (ax > W && bx > W) || (ay < 0 && by < 0) || (ay > H && by > H))
            continue;
        if (std::abs(ax - bx) < 1.5 && std::abs(ay - by) < 1.5)
            continue;
        // The chosen node's links are left out here because the highlight batch draws them in its
        // brain's colour.
        if (hl && (a == h || b == h))
            continue;
        // A link waits until both of its nodes have finished growing, so no line runs to a node
        // that is still barely visible.
        if (t - st._nodes[std::size_t(a)].born < ai_graph_paint::kBirthLife ||
            t - st._nodes[std::size_t(b)].born < ai_graph_paint::kBirthLife)
            continue;
        // A NaN makes each comparison above false and so gets through the culls. It has to be
        // stopped here, before it reaches the canvas.
        if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by))
            continue;
        m_lines.push_back({QPointF(ax, ay), QPointF(bx, by), 0.9, linkColor});
    }
    m_stats.links = int(m_lines.size());
    if (!m_lines.empty())
        canvas.drawLines(m_lines, true);

    // Highlight lines: a second batch of the canvas (the raster engine hands each long
    // anti-aliased stroke to a thread pool and waits for it).
    if (hl) {
        const auto &adj = st._adj[std::size_t(h)];
        // A node with more than 60 neighbours gets fainter lines, since so many of them overlap
        // near the centre.
        const double alpha = 0.6 * f * (adj.size() > 60 ? 0.75 : 1);
        m_stats.highlightAlpha = alpha;
        const QRgb color =
            ai_graph_paint::withAlpha(st._nodeColor(st._nodes[std::size_t(h)].vault), alpha);
        const QPointF from(pos[2 * h] * zoom + ox, pos[2 * h + 1] * zoom + oy);
        m_lines.clear();
        for (int j : adj) {
            if (j < 0 || j >= n)
                continue;
            m_lines.push_back(
                {from, QPointF(pos[2 * j] * zoom + ox, pos[2 * j + 1] * zoom + oy), 1.3, color});
            ++m_stats.highlightLines;
        }
        if (!m_lines.empty())
            canvas.drawLines(m_lines, true);
    }

    // Nodes.
    if (m_sprites.capacity() < std::size_t(n))
        m_sprites.reserve(std::size_t(4 * n + 64));
    // The sprite and line lists are members, emptied but not freed, so a steady graph allocates
    // nothing for them from frame to frame.
    m_sprites.clear();
    const double side = st._sprite.isNull() ? 64 : st._sprite.width();
    // Each brain's tint once per frame, not once per node.
    const auto vaults = int(st._vaults.size());
    m_tints.resize(std::size_t(vaults) + 1);
    for (int v = 0; v < vaults; ++v)
        m_tints[std::size_t(v)] = st._nodeColor(v);
    // The extra last slot holds the colour for nodes without a known brain. Any vault index
    // outside the list is sent to it below.
    m_tints[std::size_t(vaults)] = st._nodeColor(-1);
    for (qsizetype i = 0; i < n; ++i) {
        const AiGraphNode &node = st._nodes[std::size_t(i)];
        const double sx = pos[2 * i] * zoom + ox;
        const double sy = pos[2 * i + 1] * zoom + oy;
        // Written as a negated inside test so that a NaN position also counts as outside and is
        // skipped.
        if (!(sx >= -ai_graph_paint::kCullNode && sx <= W + ai_graph_paint::kCullNode &&
              sy >= -ai_graph_paint::kCullNode && sy <= H + ai_graph_paint::kCullNode))
            continue;
        const double age = t - node.born;
        if (age < 0)
            continue;
        const auto [grow, fade] = birth(age);
        double opacity = fade;
        // The 1.5 pixel floor keeps small nodes visible when zoomed far out. It applies before the
        // birth factor, so a new node still grows from almost nothing.
        const double radius = std::max(node.radius * zoom, 1.5) * grow;
        // Nodes that are neither chosen nor a neighbour fade with the highlight, down to 0.14 of
        // their opacity.
        if (hl && std::size_t(i) < st._mark.size() && st._mark[std::size_t(i)] == 0)
            opacity *= 1 - 0.86 * f;
        // The scale relates the drawn diameter to the sprite's width: a radius of 8 on a 64 pixel
        // sprite gives 0.25.
        m_sprites.push_back(
            {QPointF(sx, sy), 2 * radius / side, 0, QRect(),
             ai_graph_paint::withAlpha(
                 m_tints[std::size_t(node.vault >= 0 && node.vault < vaults ? node.vault : vaults)],
                 opacity)});
    }
    m_stats.nodes = int(m_sprites.size());
    if (record)
        m_stats.sprites = QList<AiCanvas::Sprite>(m_sprites.begin(), m_sprites.end());
    if (!m_sprites.empty() && !st._sprite.isNull())
        canvas.drawSprites(st._sprite, m_sprites, AiCanvas::Blend::sourceOver);

    QPainter &p = canvas.painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Highlight ring.
    if (hl) {
        const double r = std::max(st._nodes[std::size_t(h)].radius * zoom, 1.5);
        p.setPen(QPen(ai_graph_paint::colorAt(graph_style::kLabel, f), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(pos[2 * h] * zoom + ox, pos[2 * h + 1] * zoom + oy), r + 4, r + 4);
    }
    // Flashes.
    for (qsizetype i = 0; i < n; ++i) {
        const AiGraphNode &node = st._nodes[std::size_t(i)];
        const double a = t - node.flash;
        if (a < 0 || a > ai_graph_paint::kFlashLife)
            continue;
        const QPointF at(pos[2 * i] * zoom + ox, pos[2 * i + 1] * zoom + oy);
        const double r = std::max(node.radius * zoom, 1.5);
        if (node.flashNew) {
            p.setBrush(Qt::NoBrush);
            // Two rings leave the node 0.65 apart and each lives 1.3, so the last is gone at 1.95,
            // inside the flash's life. Each widens from 3 to 33 pixels beyond the node while it
            // fades.
            for (int j = 0; j < 2; ++j) {
                const double k = (a - 0.65 * j) / 1.3;
                if (k < 0 || k > 1)
                    continue;
                const double beyond = 3 + 30 * k;
                p.setPen(QPen(ai_graph_paint::colorAt(graph_style::kFlash, 0.8 * (1 - k)), 2.2));
                p.drawEllipse(at, r + beyond, r + beyond);
                if (record)
                    m_stats.ripples.append({int(i), beyond});
            }
        } else {
            // The squared sine gives two beats within the 2.6 life, peaking at 0.65 and 1.95. The
            // falling factor makes them 0.75 and 0.25 strong, and the flash ends at zero without a
            // jump.
            const double beat = std::sin(a * std::numbers::pi / 1.3);
            const double g = beat * beat * (1 - a / ai_graph_paint::kFlashLife);
            p.setPen(Qt::NoPen);
            p.setBrush(ai_graph_paint::colorAt(graph_style::kFlash, 0.35 * g));
            p.drawEllipse(at, r + 6, r + 6);
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(ai_graph_paint::colorAt(graph_style::kFlash, 0.9 * g), 1.5));
            p.drawEllipse(at, r + 2.5, r + 2.5);
        }
    }
    p.restore();
    labels(canvas, size, hl, zoom, ox, oy, f);
}

// Gathers the labels worth showing, sorts them by importance, then places them greedily: a label
// that would cover one already placed is dropped for this frame. Placement is done afresh each
// frame and uses the same zoom and offsets as paint(), so text and nodes stay together.
void AiGraphPainter::labels(AiCanvas &canvas, QSizeF size, bool hl, double zoom, double ox,
                            double oy, double fade)
{
    VuridudGraphViewState &st = *m_state;
    const double W = size.width();
    const double H = size.height();
    // Label sizes follow the canvas height, with 1080 as the unit. The clamp holds them steady
    // below 648 and above 1728.
    const double q = aiClamp(H / 1080, 0.6, 1.6);
    const double t = st._t();
    const float *pos = st._pos.constData();
    struct Candidate {
        int node;
        double sx;
        double sy;
        double v;
        double priority;
    };
    std::vector<Candidate> candidates;
    const auto n = int(st._nodes.size());
    for (int i = 0; i < n; ++i) {
        const AiGraphNode &node = st._nodes[std::size_t(i)];
        const double sx = pos[2 * i] * zoom + ox;
        const double sy = pos[2 * i + 1] * zoom + oy;
        if (!(sx >= -ai_graph_paint::kCullLabelX && sx <= W + ai_graph_paint::kCullLabelX &&
              sy >= -ai_graph_paint::kCullLabelY && sy <= H + ai_graph_paint::kCullLabelY))
            continue;
        // Root nodes start at 99, above any weight, since the logarithm of an int stays near 31 at
        // most. The highlight adds 100 for a neighbour and 1000 for the chosen node, so the order
        // is chosen node, neighbours, roots, then the rest by weight.
        double priority = 99;
        double v = 1;
        if (node.level != 2) {
            priority = std::log2(double(node.weight) + 2);
            v = visibility(node.weight, zoom);
        }
        if (hl) {
            const std::uint8_t mark =
                std::size_t(i) < st._mark.size() ? st._mark[std::size_t(i)] : 0;
            if (mark != 0) {
                // A neighbour too light to be labelled at this zoom appears along with the
                // highlight, while one already visible is not dimmed by it.
                v = std::max(v, fade);
                priority += mark == 2 ? 1000 : 100;
            } else {
                v *= 1 - fade;
            }
        }
        const double age = t - node.born;
        if (age < ai_graph_paint::kBirthLife)
            v *= aiClamp(age / ai_graph_paint::kBirthGrow, 0, 1);
        // Labels too faint to matter are left out before placement, so they do not take room from
        // visible ones.
        if (v >= 0.05)
            candidates.push_back({i, sx, sy, v, priority});
    }
    // A stable sort keeps equal priorities in node order. Otherwise equal labels could trade
    // places between frames and flicker.
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const Candidate &a, const Candidate &b) { return a.priority > b.priority; });
    std::unordered_map<std::int64_t, std::vector<QRectF>> grid;
    // Calls fn for each grid cell the rectangle touches. One from 40 to 100 covers columns 1 to 3.
    // Rounding down rather than towards zero keeps cells left of or above the canvas apart from
    // the first ones inside it.
    const auto cellsOf = [](const QRectF &r, auto &&fn) {
        const auto x0 = std::int64_t(std::floor(r.left() / ai_graph_paint::kCell));
        const auto x1 = std::int64_t(std::floor(r.right() / ai_graph_paint::kCell));
        const auto y0 = std::int64_t(std::floor(r.top() / ai_graph_paint::kCell));
        const auto y1 = std::int64_t(std::floor(r.bottom() / ai_graph_paint::kCell));
        for (std::int64_t cx = x0; cx <= x1; ++cx)
            for (std::int64_t cy = y0; cy <= y1; ++cy)
                fn(cx * ai_graph_paint::kCellKey + cy);
    };
    QPainter &p = canvas.painter();
    const qreal dpr = canvas.dpr();
    int drawn = 0;
    for (const Candidate &c : candidates) {
        // Counts labels drawn, not tried, so those lost to a clash do not use up the allowance.
        if (drawn >= ai_graph_paint::kMaxLabels)
            break;
        const AiGraphNode &node = st._nodes[std::size_t(c.node)];
        const bool mine = hl && c.node == st._hl;
        const bool root = node.level == 2;
        const int limit = mine ? 90 : root ? 40 : 34;
        const QString text = cut(node.title, limit);
        if (text.isEmpty())
            continue;
        AiTextStyle style;
        style.size = (root ? 17 : 14) * q;
        style.weight = root || mine ? 600 : 400;
        // Opacity goes in steps of a tenth, so a fade asks the cache for at most ten versions of a
        // text instead of a new one each frame. The 0.05 threshold above rounds up to 0.1, so no
        // label is rendered fully transparent.
        style.color = ai_graph_paint::colorAt(graph_style::kLabel, std::round(c.v * 10) / 10);
        AiLabel &label = st._labelCache.get(text, style, 520 * q);
        const double r = std::max(node.radius * zoom, 1.5);
        const QRectF rect(c.sx - label.size.width() / 2, c.sy + r + 3, label.size.width(),
                          label.size.height());
        // The chosen node's label skips the test and is placed whatever surrounds it. It still
        // enters the grid, so later labels give way to it.
        if (!mine) {
            bool clash = false;
            cellsOf(rect, [&](std::int64_t key) {
                if (clash)
                    return;
                const auto found = grid.find(key);
                if (found == grid.end())
                    return;
                for (const QRectF &other : found->second) {
                    if (ai_graph_paint::overlaps(rect, other)) {
                        clash = true;
                        return;
                    }
                }
            });
            if (clash)
                continue;
        }
        // The stored rectangle is two pixels larger on each side, so a later label that meets it
        // in a shared cell must also keep clear of that margin.
        const QRectF grown = rect.adjusted(-2, -2, 2, 2);
        cellsOf(rect, [&](std::int64_t key) { grid[key].push_back(grown); });
        ai_graph_paint::ensureShadowed(label, dpr);
        // The image carries the one pixel shadow border, so it starts one pixel up and left for
        // the text itself to fall on rect.
        p.drawImage(QPointF(rect.left() - 1, rect.top() - 1), label.image);
        if (record) {
            m_stats.labelled.append(c.node);
            m_stats.labelTexts.append(label.text);
            m_stats.labelOpacity.append(std::round(c.v * 10) / 10);
        }
        ++drawn;
    }
}
