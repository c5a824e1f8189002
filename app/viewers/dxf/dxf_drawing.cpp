#include "viewers/dxf/dxf_drawing.h"

#include "core/dxf_numbers.h"

#include <QByteArrayView>
#include <QHash>
#include <QStringView>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace dxfread {

constexpr double kPi = 3.14159265358979323846;

/// One group code and its value, a view into the file's UTF-8 bytes (16 bytes: a file holds
/// millions). Only the values that become text are ever decoded.
struct Pair {
    Pair(int c, QByteArrayView v) : code(c), size(std::uint32_t(v.size())), data(v.data()) {}
    int code = 0;
    std::uint32_t size = 0;
    const char *data = nullptr;
    [[nodiscard]] QByteArrayView value() const { return {data, qsizetype(size)}; }
};

bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/// The UTF-8 text `v` without the white space at its ends, as QString::trimmed() takes it off
/// the decoded text (Unicode spaces such as U+00A0 or U+3000 included).
QByteArrayView trimmed(QByteArrayView v)
{
    qsizetype from = 0;
    qsizetype to = v.size();
    while (from < to && isAsciiSpace(v[from]))
        ++from;
    while (to > from && isAsciiSpace(v[to - 1]))
        --to;
    if (from == to)
        return {};
    if (static_cast<unsigned char>(v[from]) < 0x80 && static_cast<unsigned char>(v[to - 1]) < 0x80)
        return v.sliced(from, to - from);
    // Rare: an end that is not ASCII. The spaces cut off are whole characters, so their UTF-8
    // length is the number of bytes they took.
    const QByteArrayView rest = v.sliced(from, to - from);
    const QString text = QString::fromUtf8(rest);
    const QStringView kept = QStringView(text).trimmed();
    if (kept.isEmpty())
        return {};
    const qsizetype leadChars = kept.data() - text.constData();
    const qsizetype trailChars = text.size() - leadChars - kept.size();
    const qsizetype lead = QStringView(text).first(leadChars).toUtf8().size();
    const qsizetype trail = QStringView(text).last(trailChars).toUtf8().size();
    return rest.sliced(lead, rest.size() - lead - trail);
}

/// A number in the usual decimal notation (optional sign, point and exponent), or nothing.
std::optional<double> toDouble(QByteArrayView text)
{
    const qsizetype n = text.size();
    if (n == 0 || n > 400)
        return std::nullopt;
    const qsizetype start = text[0] == '+' ? 1 : 0;
    if (start == n)
        return std::nullopt;
    // A byte that is not ASCII stops the conversion before the end: no number.
    double value = 0;
    const char *first = text.data() + start;
    const char *last = text.data() + n;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

/// A decimal integer with an optional sign, or nothing.
std::optional<int> toInt(QByteArrayView text)
{
    const qsizetype n = text.size();
    if (n == 0 || n > 20)
        return std::nullopt;
    const char *first = text.data() + (text[0] == '+' ? 1 : 0);
    const char *last = text.data() + n;
    if (first == last)
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

/// One raw entity: its type and its pairs [begin, end) in the reader's pair list.
struct Ent {
    QByteArrayView type;
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
};

/// An entity after old polylines were joined: a POLYLINE carries its vertices.
struct Joined {
    const Ent *ent = nullptr;
    std::vector<QPointF> pts;
    std::vector<double> bulges;
    bool hasPoints = false;
};

/// A 2D affine transform: (x, y) → (a·x + c·y + e, b·x + d·y + f).
struct Xf {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    /// This transform first, then `o`.
    [[nodiscard]] Xf then(const Xf &o) const
    {
        return {o.a * a + o.c * b, o.b * a + o.d * b,       o.a * c + o.c * d,
                o.b * c + o.d * d, o.a * e + o.c * f + o.e, o.b * e + o.d * f + o.f};
    }
    [[nodiscard]] double scale() const
    {
        const double det = a * d - b * c;
        return det == 0 ? 0.0 : std::sqrt(std::abs(det));
    }
    [[nodiscard]] double rotation() const { return std::atan2(b, a); }
    [[nodiscard]] QPointF apply(QPointF p) const
    {
        return {a * p.x() + c * p.y() + e, b * p.x() + d * p.y() + f};
    }
};

bool finite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

/// Sweep of an angle range in degrees brought into (0, 360]: equal angles give a full turn.
double sweepDegrees(double a0, double a1)
{
    double sweep = a1 - a0;
    if (sweep > 0 && sweep <= 360)
        return sweep;
    if (!std::isfinite(sweep))
        return 360;
    sweep = std::fmod(sweep, 360.0);
    if (sweep <= 0)
        sweep += 360;
    return sweep;
}

/// The reader's view of the pairs: the operations of one raw entity.
class DxfEntView {
public:
    DxfEntView(const std::vector<Pair> &pairs, const Ent &ent) : m_pairs(pairs), m_ent(ent) {}

    [[nodiscard]] const Pair *first(int code) const
    {
        for (std::uint32_t i = m_ent.begin; i < m_ent.end; ++i) {
            if (m_pairs[i].code == code)
                return &m_pairs[i];
        }
        return nullptr;
    }
    [[nodiscard]] bool has(int code) const { return first(code) != nullptr; }
    [[nodiscard]] QByteArrayView s(int code) const
    {
        const Pair *pair = first(code);
        return pair ? pair->value() : QByteArrayView();
    }
    /// The value of `code` decoded, or an empty text.
    [[nodiscard]] QString text(int code) const { return QString::fromUtf8(s(code)); }
    [[nodiscard]] double d(int code, double fallback = 0) const
    {
        const Pair *pair = first(code);
        if (!pair)
            return fallback;
        return toDouble(trimmed(pair->value())).value_or(fallback);
    }
    /// An angle, bulge or curve parameter: a value that is not finite reads as missing.
    [[nodiscard]] double angle(int code, double fallback = 0) const
    {
        const double value = d(code, fallback);
        return std::isfinite(value) ? value : fallback;
    }
    [[nodiscard]] int i(int code) const
    {
        const Pair *pair = first(code);
        return pair ? toInt(trimmed(pair->value())).value_or(0) : 0;
    }
    [[nodiscard]] std::vector<double> all(int code) const
    {
        std::vector<double> out;
        for (std::uint32_t k = m_ent.begin; k < m_ent.end; ++k) {
            if (m_pairs[k].code == code)
                out.push_back(toDouble(trimmed(m_pairs[k].value())).value_or(0));
        }
        return out;
    }
    [[nodiscard]] bool closed() const { return (i(70) & 1) != 0; }
    /// The raw text of a TEXT or MTEXT: every group 3 value, then the first group 1 value.
    [[nodiscard]] QString rawText() const
    {
        QString out;
        for (std::uint32_t k = m_ent.begin; k < m_ent.end; ++k) {
            if (m_pairs[k].code == 3)
                out += QString::fromUtf8(m_pairs[k].value());
        }
        out += text(1);
        return out;
    }
    /// The vertices of an LWPOLYLINE as its pairs give them: code 10 starts a point, 20 sets its
    /// y, 42 its bulge.
    void lwPoints(std::vector<QPointF> &pts, std::vector<double> &bulges) const
    {
        for (std::uint32_t k = m_ent.begin; k < m_ent.end; ++k) {
            const Pair &pair = m_pairs[k];
            if (pair.code == 10) {
                pts.emplace_back(toDouble(pair.value()).value_or(0), 0.0);
                bulges.push_back(0);
            } else if (pair.code == 20 && !pts.empty()) {
                pts.back().setY(toDouble(pair.value()).value_or(0));
            } else if (pair.code == 42 && !bulges.empty()) {
                const double bulge = toDouble(pair.value()).value_or(0);
                bulges.back() = std::isfinite(bulge) ? bulge : 0;
            }
        }
    }

private:
    const std::vector<Pair> &m_pairs;
    const Ent &m_ent;
};

} // namespace dxfread

/// Turns raw entities into the drawing: tessellation, records, texts, dimensions, bounds.
class DxfBuilder {
    using Pair = dxfread::Pair;
    using Ent = dxfread::Ent;
    using Joined = dxfread::Joined;
    using Xf = dxfread::Xf;
    using DxfEntView = dxfread::DxfEntView;
    static constexpr double kPi = dxfread::kPi;

public:
    DxfBuilder(const std::vector<Pair> &pairs, const QHash<QString, std::vector<Ent>> &blocks,
               const QHash<QString, QPointF> &bases)
        : m_pairs(pairs), m_blocks(blocks), m_bases(bases)
    {
    }

    std::vector<Joined> join(const std::vector<Ent> &ents) const
    {
        std::vector<Joined> out;
        out.reserve(ents.size());
        Joined *current = nullptr;
        std::size_t currentIndex = 0;
        for (const Ent &ent : ents) {
            if (ent.type == "POLYLINE") {
                out.push_back(Joined{&ent, {}, {}, true});
                currentIndex = out.size() - 1;
                current = &out.back();
            } else if (ent.type == "VERTEX" && current) {
                const DxfEntView v(m_pairs, ent);
                out[currentIndex].pts.emplace_back(v.d(10), v.d(20));
                out[currentIndex].bulges.push_back(v.angle(42));
            } else if (ent.type == "SEQEND") {
                current = nullptr;
            } else {
                current = nullptr;
                out.push_back(Joined{&ent, {}, {}, false});
            }
        }
        return out;
    }

    /// A block's entities joined, once per block however often it is inserted.
    const std::vector<Joined> *joinedBlock(const QString &name)
    {
        const auto found = m_joined.find(name);
        if (found != m_joined.end())
            return found->get();
        const auto block = m_blocks.find(name);
        if (block == m_blocks.end())
            return nullptr;
        auto joined = std::make_shared<std::vector<Joined>>(join(*block));
        m_joined.insert(name, joined);
        return joined.get();
    }

    void draw(const Joined &e, const Xf &t, int depth)
    {
        if (m_stop)
            return;
        if (++m_entities > DxfDrawing::kMaxEntities) {
            m_stop = true;
            return;
        }
        const DxfEntView v(m_pairs, *e.ent);
        const QByteArrayView type = e.ent->type;
        if (type == "LINE") {
            const QPointF p(v.d(10), v.d(20));
            const QPointF q(v.d(11), v.d(21));
            path({p, q}, t);
            addSeg(p, q, t);
        } else if (type == "CIRCLE") {
            const QPointF c(v.d(10), v.d(20));
            const double r = v.d(40);
            path(arc(c, r, 0, 360), t);
            const double radius = r * t.scale();
            const QPointF center = t.apply(c);
            if (!m_inDim && dxfPaintable(radius) && radius > 0 && dxfPaintable(center))
                m_out.m_circles.append({center, radius});
        } else if (type == "ARC") {
            const QPointF c(v.d(10), v.d(20));
            const double r = v.d(40);
            const double a0 = v.angle(50);
            const double a1 = v.angle(51);
            const double sweep = dxfread::sweepDegrees(a0, a1);
            path(arc(c, r, a0, a0 + sweep, sweep), t);
            addArc(c, t, r, a0, sweep);
        } else if (type == "LWPOLYLINE" || type == "POLYLINE") {
            std::vector<QPointF> lwPts;
            std::vector<double> lwBulges;
            if (type == "LWPOLYLINE")
                v.lwPoints(lwPts, lwBulges);
            const std::vector<QPointF> &pts = e.hasPoints ? e.pts : lwPts;
            const std::vector<double> &bulges = e.hasPoints ? e.bulges : lwBulges;
            polyline(pts, bulges, v.closed(), t);
        } else if (type == "SPLINE") {
            std::vector<double> xs = v.all(11);
            std::vector<double> ys;
            if (xs.size() >= 2) {
                ys = v.all(21);
            } else {
                xs = v.all(10);
                ys = v.all(20);
            }
            QPolygonF points;
            const std::size_t n = std::min(xs.size(), ys.size());
            points.reserve(qsizetype(n));
            for (std::size_t k = 0; k < n; ++k)
                points.append(QPointF(xs[k], ys[k]));
            path(std::move(points), t);
        } else if (type == "ELLIPSE") {
            ellipse(v, t);
        } else if (type == "TEXT" || type == "MTEXT") {
            text(v, e.ent, type == "MTEXT", t);
        } else if (type == "DIMENSION") {
            if (!m_inDim)
                dimension(v, t, depth);
        } else if (type == "INSERT") {
            insert(v, t, depth);
        }
    }

    DxfDrawing finish()
    {
        if (m_stop) {
            DxfDrawing big;
            big.m_tooBig = true;
            return big;
        }
        if (std::isfinite(m_minX))
            m_out.m_bounds = QRectF(QPointF(m_minX, m_minY), QPointF(m_maxX, m_maxY));
        if (std::isfinite(m_pathMin.x()))
            m_out.m_pathBounds = QRectF(m_pathMin, m_pathMax);
        return std::move(m_out);
    }

private:
    void grow(QPointF p)
    {
        if (!dxfPaintable(p))
            return;
        m_minX = std::min(m_minX, p.x());
        m_minY = std::min(m_minY, p.y());
        m_maxX = std::max(m_maxX, p.x());
        m_maxY = std::max(m_maxY, p.y());
    }

    void path(QPolygonF points, const Xf &t)
    {
        if (points.size() < 2 || m_stop)
            return;
        m_points += points.size();
        if (m_points > DxfDrawing::kMaxPoints) {
            m_stop = true;
            return;
        }
        // A point that left the paintable numbers cannot be drawn: it is left out.
        qsizetype kept = 0;
        for (const QPointF &raw : std::as_const(points)) {
            const QPointF p = t.apply(raw);
            if (dxfPaintable(p))
                points[kept++] = p;
        }
        points.resize(kept);
        if (points.size() < 2)
            return;
        for (const QPointF &p : std::as_const(points)) {
            grow(p);
            if (!m_inDim) {
                m_pathMin.rx() = std::min(m_pathMin.x(), p.x());
                m_pathMin.ry() = std::min(m_pathMin.y(), p.y());
                m_pathMax.rx() = std::max(m_pathMax.x(), p.x());
                m_pathMax.ry() = std::max(m_pathMax.y(), p.y());
            }
        }
        (m_inDim ? m_out.m_dimPaths : m_out.m_paths).append(std::move(points));
    }

    void addSeg(QPointF p, QPointF q, const Xf &t)
    {
        if (m_inDim)
            return;
        const QPointF a = t.apply(p);
        const QPointF b = t.apply(q);
        if (std::hypot(b.x() - a.x(), b.y() - a.y()) > 1e-9)
            m_out.m_segments.append({a, b});
    }

    static QPointF polar(QPointF c, double r, double deg)
    {
        const double phi = deg * kPi / 180;
        return {c.x() + r * std::cos(phi), c.y() + r * std::sin(phi)};
    }

    /// Points of an arc from a0 over `sweep` degrees (in (0, 360]), in steps of at most 6° with
    /// at least 8 steps, plus every quadrant angle strictly inside it so that the bounds reach
    /// the circle's extreme points.
    static QPolygonF arc(QPointF c, double r, double a0, double a1, double sweep = -1)
    {
        if (sweep < 0)
            sweep = dxfread::sweepDegrees(a0, a1);
        // Sweeps are at most 360°: at most 61 steps' ends and 4 quadrant angles, on the stack.
        const int n = std::clamp(int(std::ceil(sweep / 6)), 8, 60);
        std::array<double, 66> angles;
        std::size_t count = 0;
        for (int k = 0; k <= n; ++k)
            angles[count++] = a0 + k * sweep / n;
        const double end = a0 + sweep;
        double quadrant = std::floor(a0 / 90) * 90 + 90;
        for (int k = 0; k < 4 && quadrant < end; ++k, quadrant += 90) {
            if (quadrant > a0)
                angles[count++] = quadrant;
        }
        std::sort(angles.begin(), angles.begin() + count);
        QPolygonF points;
        points.reserve(qsizetype(count));
        for (std::size_t k = 0; k < count; ++k)
            points.append(polar(c, r, angles[k]));
        return points;
    }

    void addArc(QPointF c, const Xf &t, double r, double start, double sweep)
    {
        if (m_inDim || !dxfPaintable(r) || r <= 0 || !(sweep > 0) || !dxfPaintable(t.scale() * r) ||
            !dxfPaintable(t.apply(c)))
            return;
        m_out.m_arcs.append({t.apply(c), t.apply(polar(c, r, start)),
                             t.apply(polar(c, r, start + sweep / 2)),
                             t.apply(polar(c, r, start + sweep)), t.scale() * r, sweep});
    }

    /// One polyline edge from p to q, bent by `bulge`: its points appended to `out` (its first
    /// one only when `withStart`), the edge recorded.
    void bulgeSeg(QPolygonF &out, bool withStart, QPointF p, QPointF q, const Xf &t, double bulge)
    {
        if (std::abs(bulge) < 1e-9) {
            addSeg(p, q, t);
            if (withStart)
                out.append(p);
            out.append(q);
            return;
        }
        const double theta = 4 * std::atan(bulge);
        const double dx = q.x() - p.x();
        const double dy = q.y() - p.y();
        const double chord = std::hypot(dx, dy);
        if (!(chord >= 1e-12)) {
            if (withStart)
                out.append(p);
            out.append(q);
            return;
        }
        const double r = chord / (2 * std::sin(theta / 2));
        const QPointF m(-dy / chord, dx / chord);
        const double along = std::cos(theta / 2) * r;
        const QPointF c((p.x() + q.x()) / 2 + m.x() * along, (p.y() + q.y()) / 2 + m.y() * along);
        const double alpha = std::atan2(p.y() - c.y(), p.x() - c.x());
        // A half circle is 30 steps, not 31 by a rounding error of the division.
        const int n = std::max(int(std::ceil(std::abs(theta) / (kPi / 30) - 1e-9)), 6);
        const double radius = std::abs(r);
        for (int k = withStart ? 0 : 1; k <= n; ++k) {
            const double angle = alpha + k * theta / n;
            out.append(QPointF(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle)));
        }
        const double alphaDeg = alpha * 180 / kPi;
        const double sweepDeg = std::abs(theta) * 180 / kPi;
        addArc(c, t, radius, theta > 0 ? alphaDeg : alphaDeg - sweepDeg, sweepDeg);
    }

    void polyline(const std::vector<QPointF> &pts, const std::vector<double> &bulges, bool closed,
                  const Xf &t)
    {
        const std::size_t n = pts.size();
        if (n < 2)
            return;
        const std::size_t edges = closed ? n : n - 1;
        QPolygonF points;
        points.reserve(qsizetype(edges) + 1);
        for (std::size_t k = 0; k < edges; ++k) {
            const double bulge = k < bulges.size() ? bulges[k] : 0.0;
            // Every edge after the first starts at the vertex the previous one ended on.
            bulgeSeg(points, k == 0, pts[k], pts[(k + 1) % n], t, bulge);
            if (points.size() > DxfDrawing::kMaxPoints) {
                m_stop = true;
                return;
            }
        }
        path(std::move(points), t);
    }

    void ellipse(const DxfEntView &v, const Xf &t)
    {
        const QPointF c(v.d(10), v.d(20));
        const double mx = v.d(11);
        const double my = v.d(21);
        const double major = std::hypot(mx, my);
        const double phi = std::atan2(my, mx);
        const double ratio = v.d(40, 1);
        const double u0 = v.angle(41, 0);
        double u1 = v.angle(42, 2 * kPi);
        double span = u1 - u0;
        if (!(span > 0 && span <= 2 * kPi)) {
            span = std::isfinite(span) ? std::fmod(span, 2 * kPi) : 2 * kPi;
            if (span <= 0)
                span += 2 * kPi;
        }
        u1 = u0 + span;
        QPolygonF points;
        points.reserve(73);
        const double cp = std::cos(phi);
        const double sp = std::sin(phi);
        for (int k = 0; k <= 72; ++k) {
            const double u = u0 + span * k / 72;
            const double cu = major * std::cos(u);
            const double su = major * ratio * std::sin(u);
            points.append(QPointF(c.x() + cu * cp - su * sp, c.y() + cu * sp + su * cp));
        }
        path(std::move(points), t);
    }

    void text(const DxfEntView &v, const Ent *ent, bool mtext, const Xf &t)
    {
        if (m_inDim)
            return;
        // A text inserted many times is cleaned once and shared; its characters count against
        // the point limit, so that texts multiplied by blocks stay bounded too.
        auto cached = m_cleaned.find(ent);
        if (cached == m_cleaned.end())
            cached = m_cleaned.insert(ent, dxfCleanText(v.rawText()));
        const QString cleaned = *cached;
        if (cleaned.trimmed().isEmpty())
            return;
        m_points += std::max<qsizetype>(cleaned.size(), 1);
        if (m_points > DxfDrawing::kMaxPoints) {
            m_stop = true;
            return;
        }
        QPointF anchor(v.d(10), v.d(20));
        double rotation = v.angle(50) * kPi / 180;
        double alignX = 0;
        double alignY = 0;
        if (mtext) {
            int m = 1;
            if (v.has(71))
                m = dxfread::toInt(dxfread::trimmed(v.s(71))).value_or(1);
            m = std::clamp(m, 1, 9);
            const int k = m - 1;
            alignX = (k % 3) / 2.0;
            alignY = 1 - (k / 3) / 2.0;
            if (v.has(11) && !v.has(50))
                rotation = std::atan2(v.d(21), v.d(11));
        } else {
            const int h = v.i(72);
            const int vert = v.i(73);
            if ((h != 0 || vert != 0) && v.has(11))
                anchor = QPointF(v.d(11), v.d(21));
            if ((h == 3 || h == 5) && v.has(11))
                anchor = QPointF((v.d(10) + v.d(11)) / 2, (v.d(20) + v.d(21)) / 2);
            alignX = (h == 1 || h == 3 || h == 4 || h == 5) ? 0.5 : h == 2 ? 1.0 : 0.0;
            alignY = (h == 4 || vert == 2) ? 0.5 : vert == 3 ? 1.0 : 0.0;
        }
        const QPointF pos = t.apply(anchor);
        if (!dxfPaintable(pos))
            return;
        grow(pos);
        double height = v.d(40, 2.5) * t.scale();
        if (!(height >= 0.1))
            height = 0.1;
        if (!std::isfinite(rotation))
            rotation = 0;
        m_out.m_texts.append({pos, cleaned, height, rotation + t.rotation(), alignX, alignY});
    }

    void insert(const DxfEntView &v, const Xf &t, int depth)
    {
        if (depth >= 7)
            return;
        // Block names match as decoded text: bytes that are no UTF-8 read as U+FFFD alike.
        const QString name = v.text(2);
        const std::vector<Joined> *block = joinedBlock(name);
        if (!block)
            return;
        const QPointF at(v.d(10), v.d(20));
        const double sx = v.d(41, 1);
        const double sy = v.d(42, 1);
        const double theta = v.angle(50) * kPi / 180;
        const QPointF base = m_bases.value(name);
        Xf x;
        x.a = sx * std::cos(theta);
        x.b = sx * std::sin(theta);
        x.c = -sy * std::sin(theta);
        x.d = sy * std::cos(theta);
        x.e = at.x() - (x.a * base.x() + x.c * base.y());
        x.f = at.y() - (x.b * base.x() + x.d * base.y());
        const Xf effective = x.then(t);
        for (const Joined &entity : *block) {
            draw(entity, effective, depth + 1);
            if (m_stop)
                return;
        }
    }

    void dimension(const DxfEntView &v, const Xf &t, int depth)
    {
        const int y = v.i(70) & 7;
        const double u = t.scale() > 0 ? t.scale() : 1.0;
        const QPointF p10 = t.apply(QPointF(v.d(10), v.d(20)));
        std::optional<QPointF> p11;
        if (v.has(11))
            p11 = t.apply(QPointF(v.d(11), v.d(21)));
        const double o = v.d(42, -1);
        DxfFileDim dim;
        dim.value = std::numeric_limits<double>::quiet_NaN();
        dim.a = dim.b = p10;
        if ((y == 0 || y == 1) && v.has(13) && v.has(14)) {
            const QPointF e1 = t.apply(QPointF(v.d(13), v.d(23)));
            const QPointF e2 = t.apply(QPointF(v.d(14), v.d(24)));
            dim.ext1 = e1;
            dim.ext2 = e2;
            QPointF w = e2 - e1;
            if (y == 0) {
                const double beta = v.angle(50) * kPi / 180 + t.rotation();
                w = QPointF(std::cos(beta), std::sin(beta));
            }
            double len = std::hypot(w.x(), w.y());
            if (!(len >= 1e-12)) {
                w = QPointF(1, 0);
                len = 1;
            }
            const QPointF n = w / len;
            const auto along = [&](QPointF p) {
                return (p.x() - p10.x()) * n.x() + (p.y() - p10.y()) * n.y();
            };
            dim.a = p10 + n * along(e1);
            dim.b = p10 + n * along(e2);
            if (std::abs(n.y()) < 0.02) {
                dim.axis = QStringLiteral("x");
                dim.lo = std::min(e1.x(), e2.x());
                dim.hi = std::max(e1.x(), e2.x());
            } else if (std::abs(n.x()) < 0.02) {
                dim.axis = QStringLiteral("y");
                dim.lo = std::min(e1.y(), e2.y());
                dim.hi = std::max(e1.y(), e2.y());
            }
            dim.value = std::hypot(dim.b.x() - dim.a.x(), dim.b.y() - dim.a.y()) / u;
        }
        if (y == 3 || y == 4) {
            if (v.has(15))
                dim.b = t.apply(QPointF(v.d(15), v.d(25)));
            dim.value = std::hypot(dim.b.x() - p10.x(), dim.b.y() - p10.y()) / u;
        }
        if (o > 0)
            dim.value = (y == 2 || y == 5) ? o * 180 / kPi : o;

        const QString blockName = v.text(2);
        const auto block = m_blocks.find(blockName);
        const bool hasBlock = block != m_blocks.end();
        QString blockText;
        if (hasBlock && depth < 6) {
            for (const Ent &ent : *block) {
                if (ent.type != "TEXT" && ent.type != "MTEXT")
                    continue;
                blockText = dxfCleanText(DxfEntView(m_pairs, ent).rawText()).trimmed();
                if (!blockText.isEmpty())
                    break;
            }
        }
        QString number;
        if (std::isfinite(dim.value) && dim.value > 0) {
            number = dxfFormatNumber(dim.value);
            if (y == 2 || y == 5)
                number += QChar(0x00B0);
            else if (y == 3)
                number.prepend(QChar(0x03C6));
            else if (y == 4)
                number.prepend(QLatin1Char('R'));
        }
        const QString user = v.text(1);
        const QStringView userTrimmed = QStringView(user).trimmed();
        if (!user.isEmpty() && userTrimmed.isEmpty()) {
            dim.label.clear();
        } else if (!user.isEmpty() && userTrimmed != u"<>") {
            dim.label = dxfCleanText(user).trimmed();
            if (dim.label.contains(QLatin1String("<>"))) {
                if (number.isEmpty())
                    dim.label = blockText;
                else
                    dim.label.replace(QLatin1String("<>"), number);
            }
        } else {
            dim.label = number.isEmpty() ? blockText : number;
        }
        const bool hasLine = (y == 0 || y == 1) && dim.ext1.has_value();
        const bool hasCurve = (y == 3 || y == 4) && v.has(15);
        if (!hasLine && !hasCurve && hasBlock) {
            if (const std::vector<Joined> *joined = joinedBlock(blockName)) {
                Xf shift;
                shift.e = v.d(12);
                shift.f = v.d(22);
                const Xf under = shift.then(t);
                m_inDim = true;
                for (const Joined &entity : *joined) {
                    draw(entity, under, depth + 1);
                    if (m_stop)
                        break;
                }
                m_inDim = false;
            }
        }
        if (!dxfPaintable(dim.a) || !dxfPaintable(dim.b))
            return;
        grow(dim.a);
        grow(dim.b);
        if (dim.ext1)
            grow(*dim.ext1);
        if (dim.ext2)
            grow(*dim.ext2);
        if (p11)
            grow(*p11);
        if (dim.label.isEmpty() && !hasLine && !hasCurve)
            return;
        dim.kind = (hasLine || hasCurve) ? y : 2;
        dim.textPos = p11;
        m_out.m_fileDims.append(std::move(dim));
    }

    const std::vector<Pair> &m_pairs;
    const QHash<QString, std::vector<Ent>> &m_blocks;
    const QHash<QString, QPointF> &m_bases;
    QHash<QString, std::shared_ptr<std::vector<Joined>>> m_joined;
    QHash<const Ent *, QString> m_cleaned;
    DxfDrawing m_out;
    bool m_inDim = false;
    bool m_stop = false;
    qsizetype m_points = 0;
    qsizetype m_entities = 0;
    double m_minX = std::numeric_limits<double>::infinity();
    double m_minY = std::numeric_limits<double>::infinity();
    double m_maxX = -std::numeric_limits<double>::infinity();
    double m_maxY = -std::numeric_limits<double>::infinity();
    QPointF m_pathMin{std::numeric_limits<double>::infinity(),
                      std::numeric_limits<double>::infinity()};
    QPointF m_pathMax{-std::numeric_limits<double>::infinity(),
                      -std::numeric_limits<double>::infinity()};
};

DxfDrawing DxfDrawing::parse(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return read(utf8);
}

DxfDrawing DxfDrawing::parse(QByteArrayView file)
{
    // Read as a UTF-8 decoder reads the file: a byte order mark is no text, and a character cut
    // short by the end of the file is dropped (its lead byte, then fewer continuation bytes than
    // it announces).
    if (file.startsWith("\xEF\xBB\xBF"))
        file = file.sliced(3);
    const qsizetype n = file.size();
    for (qsizetype k = n - 1; k >= 0 && k >= n - 3; --k) {
        const auto c = static_cast<unsigned char>(file[k]);
        if ((c & 0xC0) == 0x80)
            continue;
        const qsizetype needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        if (c >= 0xC2 && c <= 0xF4 && n - k < needed)
            file.truncate(k);
        break;
    }
    return read(file);
}

DxfDrawing DxfDrawing::read(QByteArrayView utf8)
{
    using dxfread::Ent;
    using dxfread::Pair;
    // Group codes and values paired line by line, a line that is no code shifting the pairing
    // by one. Line ends are "\n", one carriage return before it dropped; the rare line holding a
    // carriage return elsewhere is copied without it into `stripped`, whose copies never
    // move (a QByteArray keeps its bytes where they are when the vector grows). The bytes stay
    // UTF-8: "\n" and "\r" never occur inside a character, and a value decoded alone reads as it
    // does in the whole text.
    const QByteArrayView all = utf8;
    const qsizetype n = all.size();
    const char *const bytes = all.data();
    qsizetype lineCount = 1;
    bool innerCr = false;
    for (qsizetype k = 0; k < n; ++k) {
        const char c = bytes[k];
        if (c == '\n')
            ++lineCount;
        else if (c == '\r' && k + 1 < n && bytes[k + 1] != '\n')
            innerCr = true;
    }
    std::vector<QByteArray> stripped;
    qsizetype at = 0;
    // The next line, or nothing at the end (a last line that is empty is no line).
    const auto nextLine = [&]() -> std::optional<QByteArrayView> {
        if (at >= n)
            return std::nullopt;
        const qsizetype from = at;
        const void *found = std::memchr(bytes + from, '\n', std::size_t(n - from));
        const qsizetype to = found ? static_cast<const char *>(found) - bytes : n;
        at = to + 1;
        QByteArrayView line = all.sliced(from, to - from);
        if (line.endsWith('\r'))
            line.chop(1);
        if (innerCr && line.contains('\r')) {
            // Removed from the decoded text, so that a carriage return inside a character's
            // bytes still splits it as it splits the text; re-encoded, it reads the same.
            QString decoded = QString::fromUtf8(line);
            decoded.remove(u'\r');
            stripped.push_back(decoded.toUtf8());
            line = QByteArrayView(stripped.back());
        }
        return line;
    };
    std::vector<Pair> pairs;
    pairs.reserve(std::size_t(lineCount / 2 + 1));
    std::optional<QByteArrayView> line = nextLine();
    while (line) {
        const std::optional<QByteArrayView> valueLine = nextLine();
        if (!valueLine)
            break;
        const std::optional<int> code = dxfread::toInt(dxfread::trimmed(*line));
        if (!code) {
            line = valueLine;
            continue;
        }
        QByteArrayView value = *valueLine;
        if (*code != 1 && *code != 3)
            value = dxfread::trimmed(value);
        pairs.emplace_back(*code, value);
        line = nextLine();
    }

    // Sections, blocks and entities.
    QHash<QString, std::vector<Ent>> blocks;
    QHash<QString, QPointF> bases;
    std::vector<Ent> entities;
    QByteArrayView section;
    std::optional<Ent> current;
    std::optional<std::vector<Ent>> open;
    std::optional<QByteArrayView> blockName;
    QPointF base;
    const auto flush = [&] {
        if (!current)
            return;
        if (section == "BLOCKS" && open) {
            if (current->type != "BLOCK")
                open->push_back(*current);
        } else if (section == "ENTITIES") {
            entities.push_back(*current);
        }
        current.reset();
    };
    for (std::size_t k = 0; k < pairs.size(); ++k) {
        const Pair &pair = pairs[k];
        if (pair.code == 0) {
            flush();
            const QByteArrayView type = pair.value();
            if (type == "SECTION") {
                if (k + 1 < pairs.size() && pairs[k + 1].code == 2)
                    section = pairs[k + 1].value();
            } else if (type == "ENDSEC") {
                section = QByteArrayView();
            } else if (type == "BLOCK" && section == "BLOCKS") {
                open.emplace();
                blockName.reset();
                base = QPointF();
                current = Ent{type, std::uint32_t(k + 1), std::uint32_t(k + 1)};
            } else if (type == "ENDBLK" && section == "BLOCKS") {
                if (blockName && open) {
                    const QString name = QString::fromUtf8(*blockName);
                    blocks.insert(name, std::move(*open));
                    bases.insert(name, base);
                }
                open.reset();
            } else {
                current = Ent{type, std::uint32_t(k + 1), std::uint32_t(k + 1)};
            }
            continue;
        }
        if (current && current->type == "BLOCK") {
            if (pair.code == 2)
                blockName = pair.value();
            else if (pair.code == 10)
                base.setX(dxfread::toDouble(pair.value()).value_or(0));
            else if (pair.code == 20)
                base.setY(dxfread::toDouble(pair.value()).value_or(0));
            continue;
        }
        // Pairs of one entity follow one another: its range simply grows.
        if (current)
            current->end = std::uint32_t(k + 1);
    }
    flush();

    DxfBuilder builder(pairs, blocks, bases);
    const std::vector<dxfread::Joined> joined = builder.join(entities);
    for (const dxfread::Joined &entity : joined)
        builder.draw(entity, dxfread::Xf(), 0);
    return builder.finish();
}

namespace dxftext {

bool isHex(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

/// Step 1: "\U+XXXX" becomes its character.
QString unicodeEscapes(const QString &in)
{
    if (!in.contains(QLatin1String("\\U+")))
        return in;
    QString out;
    out.reserve(in.size());
    const qsizetype n = in.size();
    for (qsizetype k = 0; k < n; ++k) {
        if (in[k] == u'\\' && k + 6 < n + 0 && in[k + 1] == u'U' && in[k + 2] == u'+' &&
            isHex(in[k + 3]) && isHex(in[k + 4]) && isHex(in[k + 5]) && isHex(in[k + 6])) {
            out.append(QChar(char16_t(in.mid(k + 3, 4).toUShort(nullptr, 16))));
            k += 6;
            continue;
        }
        out.append(in[k]);
    }
    return out;
}

/// A backslash followed by one of `letters` replaced by `with` (steps 2 and 6).
QString switches(const QString &in, QLatin1String letters, QStringView with)
{
    QString out;
    out.reserve(in.size());
    const qsizetype n = in.size();
    for (qsizetype k = 0; k < n; ++k) {
        if (in[k] == u'\\' && k + 1 < n && letters.contains(in[k + 1])) {
            out.append(with);
            ++k;
            continue;
        }
        out.append(in[k]);
    }
    return out;
}

/// Step 4: stacked fractions "\Stop^bottom;" (or "/" or "#") as "top/bottom". The next
/// separator and the next ';' are found once per stretch of the text, never again for each
/// "\S" in it, so a text of many "\S" without ';' stays linear.
QString stacks(const QString &in)
{
    if (!in.contains(QLatin1String("\\S")))
        return in;
    QString out;
    out.reserve(in.size());
    const qsizetype n = in.size();
    qsizetype special = -1; // next of ";^/#" at or after the last query
    qsizetype specialFrom = -1;
    qsizetype semi = -1;
    qsizetype semiFrom = -1;
    const auto nextSpecial = [&](qsizetype from) {
        if (specialFrom < 0 || from > special || from < specialFrom) {
            special = n;
            for (qsizetype j = from; j < n; ++j) {
                const char16_t c = in[j].unicode();
                if (c == ';' || c == '^' || c == '/' || c == '#') {
                    special = j;
                    break;
                }
            }
            specialFrom = from;
        }
        return special;
    };
    const auto nextSemi = [&](qsizetype from) {
        if (semiFrom < 0 || from > semi || from < semiFrom) {
            semi = n;
            for (qsizetype j = from; j < n; ++j) {
                if (in[j] == u';') {
                    semi = j;
                    break;
                }
            }
            semiFrom = from;
        }
        return semi;
    };
    for (qsizetype k = 0; k < n; ++k) {
        if (in[k] == u'\\' && k + 1 < n && in[k + 1] == u'S') {
            const qsizetype sep = nextSpecial(k + 2);
            if (sep < n && in[sep] != u';') {
                const qsizetype end = nextSemi(sep + 1);
                if (end < n) {
                    out.append(QStringView(in).mid(k + 2, sep - k - 2).trimmed());
                    out.append(u'/');
                    out.append(QStringView(in).mid(sep + 1, end - sep - 1).trimmed());
                    k = end;
                    continue;
                }
            }
        }
        out.append(in[k]);
    }
    return out;
}

/// Step 5: formatting codes with an argument up to their ';' dropped.
QString formatCodes(const QString &in)
{
    static const QLatin1String letters("ACcFfHhQTtWw");
    QString out;
    out.reserve(in.size());
    const qsizetype n = in.size();
    for (qsizetype k = 0; k < n; ++k) {
        if (in[k] == u'\\' && k + 1 < n && letters.contains(in[k + 1])) {
            // The argument runs to ';' and may hold no backslash: a scan that meets one stops
            // there, so scans never overlap and the pass stays linear.
            qsizetype j = k + 2;
            while (j < n && in[j] != u';' && in[j] != u'\\')
                ++j;
            if (j < n && in[j] == u';') {
                k = j;
                continue;
            }
        }
        out.append(in[k]);
    }
    return out;
}

/// Steps 3, 7 and 8 to 13 in one pass each where they cannot feed one another.
QString plainCodes(const QString &in)
{
    QString out;
    out.reserve(in.size());
    const qsizetype n = in.size();
    for (qsizetype k = 0; k < n; ++k) {
        const QChar c = in[k];
        if (c == u'%' && k + 2 < n && in[k + 1] == u'%') {
            const char16_t code = in[k + 2].unicode();
            if (code == 'c' || code == 'C') {
                out.append(QChar(0x00D8));
                k += 2;
                continue;
            }
            if (code == 'd' || code == 'D') {
                out.append(QChar(0x00B0));
                k += 2;
                continue;
            }
            if (code == 'p' || code == 'P') {
                out.append(QChar(0x00B1));
                k += 2;
                continue;
            }
            if (code == 'u' || code == 'U' || code == 'o' || code == 'O' || code == 'k' ||
                code == 'K') {
                k += 2;
                continue;
            }
        }
        if (c.unicode() == 0x2205 || c.unicode() == 0x2300) {
            out.append(QChar(0x00D8));
            continue;
        }
        out.append(c);
    }
    return out;
}

/// What the steps may find in a text: a step without its trigger would give the text back
/// unchanged, so it is skipped (no copy); after a step that ran, the text is looked at again,
/// as a step may join what the next one looks for.
struct Triggers {
    bool unicode = false;   // "\U+"
    bool paragraph = false; // "\P", "\p"
    bool space = false;     // "\~"
    bool stack = false;     // "\S"
    bool separator = false; // '^', '/' or '#'
    bool format = false;    // "\" and one of "ACcFfHhQTtWw"
    bool toggle = false;    // "\" and one of "LlOoKk"
    bool brace = false;     // '{', '}'
    bool plain = false;     // "%%", U+2205, U+2300

    static Triggers of(const QString &s)
    {
        Triggers t;
        const qsizetype n = s.size();
        const QChar *d = s.constData();
        for (qsizetype k = 0; k < n; ++k) {
            const char16_t c = d[k].unicode();
            if (c > u'~') {
                t.plain = t.plain || c == 0x2205 || c == 0x2300;
                continue;
            }
            switch (c) {
            case u'\\': {
                const char16_t next = k + 1 < n ? d[k + 1].unicode() : 0;
                switch (next) {
                case u'U':
                    t.unicode = t.unicode || (k + 2 < n && d[k + 2] == u'+');
                    break;
                case u'P':
                case u'p':
                    t.paragraph = true;
                    break;
                case u'~':
                    t.space = true;
                    break;
                case u'S':
                    t.stack = true;
                    break;
                case u'A':
                case u'C':
                case u'c':
                case u'F':
                case u'f':
                case u'H':
                case u'h':
                case u'Q':
                case u'T':
                case u't':
                case u'W':
                case u'w':
                    t.format = true;
                    break;
                case u'L':
                case u'l':
                case u'O':
                case u'o':
                case u'K':
                case u'k':
                    t.toggle = true;
                    break;
                default:
                    break;
                }
                break;
            }
            case u'^':
            case u'/':
            case u'#':
                t.separator = true;
                break;
            case u'{':
            case u'}':
                t.brace = true;
                break;
            case u'%':
                t.plain = t.plain || (k + 1 < n && d[k + 1] == u'%');
                break;
            default:
                break;
            }
        }
        return t;
    }
};

} // namespace dxftext

QString dxfCleanText(const QString &text)
{
    using namespace dxftext;
    QString s = text;
    Triggers t = Triggers::of(s);
    if (t.unicode) {
        s = unicodeEscapes(s);
        t = Triggers::of(s);
    }
    if (t.paragraph) {
        s = switches(s, QLatin1String("Pp"), u"\n");
        t = Triggers::of(s);
    }
    if (t.space) {
        s.replace(QLatin1String("\\~"), QLatin1String(" "));
        t = Triggers::of(s);
    }
    // A stacked fraction needs a separator other than ';' after its "\S".
    if (t.stack && t.separator) {
        s = stacks(s);
        t = Triggers::of(s);
    }
    if (t.format) {
        s = formatCodes(s);
        t = Triggers::of(s);
    }
    if (t.toggle) {
        s = switches(s, QLatin1String("LlOoKk"), u"");
        t = Triggers::of(s);
    }
    if (t.brace) {
        s.remove(u'{');
        s.remove(u'}');
        t = Triggers::of(s);
    }
    return t.plain ? plainCodes(s) : s;
}

QString dxfFormatNumber(double value)
{
    // Beyond 2^52 every double is whole: no rounding, and never through a 64-bit integer.
    double rounded = std::abs(value) >= 4503599627370496.0 ? value : std::round(value * 100) / 100;
    if (std::abs(rounded - std::round(rounded)) < 1e-9) {
        rounded = std::round(rounded);
        if (rounded == 0)
            return QStringLiteral("0");
        return QString::number(rounded, 'f', 0);
    }
    QString out = QString::number(rounded, 'f', 2);
    while (out.contains(u'.') && out.endsWith(u'0'))
        out.chop(1);
    return out;
}
