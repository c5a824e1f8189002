#include "kits/tv_frame/dxf_drawing.h"

#include "core/dxf_numbers.h"
#include "core/dxf_strokes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHashFunctions>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

namespace {

constexpr double kDxfPi = 3.14159265358979323846;

struct DxfNameHash {
    std::size_t operator()(const QByteArray &name) const { return qHash(name); }
};

/// One group code and its value, which points into the file's text (or a kept copy). Packed to
/// 16 bytes: a large drawing holds millions of pairs.
struct DxfPair {
    const char *data;
    int code;
    quint32 length;

    [[nodiscard]] QByteArrayView value() const { return {data, qsizetype(length)}; }
};

/// One entity while reading: its type and its pairs [begin, end) in the pair list.
struct DxfEnt {
    QByteArrayView type;
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
};

/// An entity after old-style polylines were joined: a POLYLINE carries its VERTEX run.
struct DxfJoined {
    DxfEnt ent;
    std::vector<QPointF> pts;
    std::vector<double> bulges;
};

/// Whether `text` is exactly `word`.
template <std::size_t N>
bool dxfIs(QByteArrayView text, const char (&word)[N])
{
    return text.size() == qsizetype(N - 1) && std::memcmp(text.data(), word, N - 1) == 0;
}

/// The whole of `text` as a number (a leading '+' allowed), or nothing.
template <typename T>
std::optional<T> dxfNumber(QByteArrayView text)
{
    const char *first = text.data();
    const char *last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    T value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last)
        return std::nullopt;
    return value;
}

std::optional<double> dxfDouble(QByteArrayView text)
{
    return dxfNumber<double>(text);
}

std::optional<int> dxfInt(QByteArrayView text)
{
    return dxfNumber<int>(text);
}

/// A 2D affine transform: (x, y) → (a·x + c·y + e, b·x + d·y + f).
struct DxfXf {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    /// This transform first, then `outer`.
    [[nodiscard]] DxfXf then(const DxfXf &o) const
    {
        return {o.a * a + o.c * b, o.b * a + o.d * b,       o.a * c + o.c * d,
                o.b * c + o.d * d, o.a * e + o.c * f + o.e, o.b * e + o.d * f + o.f};
    }
    [[nodiscard]] double scale() const
    {
        const double det = a * d - b * c;
        return det == 0 ? 0.0 : std::sqrt(std::abs(det));
    }
    [[nodiscard]] QPointF apply(QPointF p) const
    {
        return {a * p.x() + c * p.y() + e, b * p.x() + d * p.y() + f};
    }
};

bool dxfFinite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

/// Text codes of DXF texts: "\P" a line break, "\X…;" formatting dropped, braces dropped, and
/// the three percent codes of diameter, degree and plus-minus.
QString dxfCleanText(const QString &raw)
{
    QString text = raw;
    text.replace(QLatin1String("\\P"), QLatin1String("\n"));
    QString out;
    out.reserve(text.size());
    // The next ';' at or after a position, found once per stretch: a text of many codes without
    // their semicolon must not be searched to its end for each of them.
    qsizetype semicolon = -2;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == QLatin1Char('\\') && i + 1 < text.size()) {
            const char16_t next = text[i + 1].unicode();
            if ((next >= u'A' && next <= u'Z') || (next >= u'a' && next <= u'z')) {
                if (semicolon != -1 && semicolon < i + 2)
                    semicolon = text.indexOf(QLatin1Char(';'), i + 2);
                if (semicolon >= 0) {
                    i = semicolon;
                    continue;
                }
            }
        }
        if (ch == QLatin1Char('{') || ch == QLatin1Char('}'))
            continue;
        out.append(ch);
    }
    out.replace(QLatin1String("%%c"), QStringLiteral("\u00D8"));
    out.replace(QLatin1String("%%d"), QStringLiteral("\u00B0"));
    out.replace(QLatin1String("%%p"), QStringLiteral("\u00B1"));
    return out;
}

/// One entity of a block resolved once, in the block's own units: its flattened paths, its
/// text, or the insertion it makes. Every insertion of the block only transforms these.
struct DxfShape {
    std::vector<std::vector<QPointF>> paths;
    bool isText = false;
    QPointF at;
    double height = 0;
    double rotation = 0;
    QString text; // shared by every insertion
    bool isInsert = false;
    QByteArray block;
    DxfXf local;
};

} // namespace

class VaduDxfBuilder {
public:
    explicit VaduDxfBuilder(QByteArrayView source) : m_source(source) {}

    VaduDxfDrawing run();

private:
    // Reading.
    void read();
    void flush();
    void addPair(int code, QByteArrayView value);

    // Entity access.
    [[nodiscard]] QByteArrayView s(const DxfEnt &ent, int code) const;
    [[nodiscard]] double d(const DxfEnt &ent, int code, double fallback = 0) const;
    [[nodiscard]] std::vector<double> all(const DxfEnt &ent, int code) const;
    [[nodiscard]] bool closed(const DxfEnt &ent) const;
    [[nodiscard]] QPointF point(const DxfEnt &ent, int xCode, int yCode) const
    {
        return {d(ent, xCode), d(ent, yCode)};
    }

    // Drawing.
    [[nodiscard]] std::vector<DxfJoined> join(const std::vector<DxfEnt> &list) const;
    /// How many entities after entity `i` of the drawing belong to it: the VERTEX (and the
    /// closing SEQEND) run of an old-style polyline, else none.
    [[nodiscard]] std::size_t vertexRun(std::size_t i) const
    {
        if (!dxfIs(m_entities[i].type, "POLYLINE"))
            return 0;
        std::size_t n = 0;
        while (i + 1 + n < m_entities.size() && dxfIs(m_entities[i + 1 + n].type, "VERTEX"))
            ++n;
        if (i + 1 + n < m_entities.size() && dxfIs(m_entities[i + 1 + n].type, "SEQEND"))
            ++n;
        return n;
    }
    /// The entity in its own units; `cost` gets the points and characters it holds.
    [[nodiscard]] DxfShape resolve(const DxfJoined &joined, qsizetype &cost) const;
    [[nodiscard]] std::vector<QPointF> arc(QPointF centre, double radius, double start,
                                           double end) const;
    [[nodiscard]] std::vector<QPointF> ellipse(const DxfEnt &ent) const;
    [[nodiscard]] DxfShape text(const DxfEnt &ent) const;
    [[nodiscard]] DxfShape insertion(const DxfEnt &ent) const;
    /// The resolved entities of a block, made on its first insertion; null when there is none.
    [[nodiscard]] const std::vector<DxfShape> *block(const QByteArray &name);
    void draw(const DxfJoined &joined, const DxfXf &xf, int depth);
    void place(const DxfShape &shape, const DxfXf &xf, int depth);
    void path(const std::vector<QPointF> &points, const DxfXf &xf);
    void grow(QPointF p);
    /// The drawing's strokes at each level (see VaduDxfDrawing::strokes).
    void strokes();
    [[nodiscard]] bool full() const
    {
        return m_points >= VaduDxfDrawing::kMaxPoints || m_visits > VaduDxfDrawing::kMaxVisits;
    }

    QByteArrayView m_source;
    std::deque<QByteArray> m_copies; // lines that held a carriage return inside
    std::vector<DxfPair> m_pairs;
    std::vector<DxfEnt> m_entities;
    std::unordered_map<QByteArray, std::vector<DxfEnt>, DxfNameHash> m_blocks;
    // Node-based: a resolved list stays where it is while nested insertions add others.
    std::unordered_map<QByteArray, std::vector<DxfShape>, DxfNameHash> m_shapes;
    // Points and characters held by resolved blocks: past the drawing's limit no insertion
    // could show more, so later blocks resolve to nothing.
    qsizetype m_resolved = 0;

    // Reading state.
    QByteArrayView m_section;
    bool m_sectionNext = false;
    std::optional<DxfEnt> m_current;
    bool m_currentIsHeader = false;
    std::optional<std::vector<DxfEnt>> m_block;
    std::optional<QByteArray> m_blockName;

    // Drawing state.
    VaduDxfDrawing m_drawing;
    qsizetype m_points = 0;
    qsizetype m_visits = 0;
    double m_minX = std::numeric_limits<double>::infinity();
    double m_minY = std::numeric_limits<double>::infinity();
    double m_maxX = -std::numeric_limits<double>::infinity();
    double m_maxY = -std::numeric_limits<double>::infinity();
};

void VaduDxfBuilder::read()
{
    const char *data = m_source.data();
    const qsizetype size = m_source.size();
    // About one pair per 10 bytes and one entity per 120 in drawings as files hold them.
    m_pairs.reserve(std::size_t(size / 10));
    m_entities.reserve(std::size_t(size / 120));
    qsizetype pos = 0;
    bool atEnd = false;
    // The next line (without its line feed, carriage returns removed, trimmed); none at the end.
    auto nextLine = [&]() -> std::optional<QByteArrayView> {
        if (atEnd)
            return std::nullopt;
        const char *start = data + pos;
        const void *feed = pos < size ? std::memchr(start, '\n', std::size_t(size - pos)) : nullptr;
        qsizetype length;
        if (feed) {
            length = static_cast<const char *>(feed) - start;
            pos += length + 1;
        } else {
            length = size - pos;
            pos = size;
            atEnd = true;
        }
        QByteArrayView line(start, length);
        line = line.trimmed();
        if (line.contains('\r')) {
            QByteArray copy = line.toByteArray();
            copy.replace('\r', QByteArray());
            m_copies.push_back(copy.trimmed());
            line = m_copies.back();
        }
        return line;
    };
    std::optional<QByteArrayView> codeLine = nextLine();
    while (codeLine) {
        std::optional<QByteArrayView> valueLine = nextLine();
        if (!valueLine)
            break;
        const std::optional<int> code = dxfInt(*codeLine);
        if (!code) {
            codeLine = valueLine;
            continue;
        }
        addPair(*code, *valueLine);
        codeLine = nextLine();
    }
    flush();
}

void VaduDxfBuilder::addPair(int code, QByteArrayView value)
{
    if (m_sectionNext) {
        m_sectionNext = false;
        if (code == 2)
            m_section = value;
    }
    if (code != 0) {
        if (!m_current)
            return;
        if (m_currentIsHeader) {
            if (code == 2)
                m_blockName = value.toByteArray();
            return;
        }
        m_pairs.push_back(
            {value.data(), code, quint32(std::min<qsizetype>(value.size(), 0xFFFFFFFF))});
        m_current->end = std::uint32_t(m_pairs.size());
        return;
    }
    flush();
    const bool inBlocks = dxfIs(m_section, "BLOCKS");
    if (dxfIs(value, "SECTION")) {
        m_sectionNext = true;
    } else if (dxfIs(value, "ENDSEC")) {
        m_section = {};
    } else if (dxfIs(value, "BLOCK") && inBlocks) {
        m_block.emplace();
        m_blockName.reset();
        m_current = DxfEnt{value, std::uint32_t(m_pairs.size()), std::uint32_t(m_pairs.size())};
        m_currentIsHeader = true;
    } else if (dxfIs(value, "ENDBLK") && inBlocks) {
        if (m_blockName && m_block)
            m_blocks[*m_blockName] = std::move(*m_block);
        m_block.reset();
    } else {
        m_current = DxfEnt{value, std::uint32_t(m_pairs.size()), std::uint32_t(m_pairs.size())};
        m_currentIsHeader = dxfIs(value, "BLOCK");
    }
}

void VaduDxfBuilder::flush()
{
    if (!m_current)
        return;
    // A block's header entity belongs to its block but draws nothing: it is not kept.
    if (!m_currentIsHeader) {
        if (dxfIs(m_section, "BLOCKS") && m_block)
            m_block->push_back(*m_current);
        else if (dxfIs(m_section, "ENTITIES"))
            m_entities.push_back(*m_current);
    }
    m_current.reset();
    m_currentIsHeader = false;
}

QByteArrayView VaduDxfBuilder::s(const DxfEnt &ent, int code) const
{
    for (std::uint32_t i = ent.begin; i < ent.end; ++i) {
        if (m_pairs[i].code == code)
            return m_pairs[i].value();
    }
    return {};
}

double VaduDxfBuilder::d(const DxfEnt &ent, int code, double fallback) const
{
    for (std::uint32_t i = ent.begin; i < ent.end; ++i) {
        if (m_pairs[i].code == code)
            return dxfDouble(m_pairs[i].value()).value_or(fallback);
    }
    return fallback;
}

std::vector<double> VaduDxfBuilder::all(const DxfEnt &ent, int code) const
{
    std::vector<double> out;
    for (std::uint32_t i = ent.begin; i < ent.end; ++i) {
        if (m_pairs[i].code == code)
            out.push_back(dxfDouble(m_pairs[i].value()).value_or(0.0));
    }
    return out;
}

bool VaduDxfBuilder::closed(const DxfEnt &ent) const
{
    return (dxfInt(s(ent, 70)).value_or(0) & 1) != 0;
}

std::vector<DxfJoined> VaduDxfBuilder::join(const std::vector<DxfEnt> &list) const
{
    std::vector<DxfJoined> out;
    out.reserve(list.size());
    std::optional<std::size_t> polyline;
    for (const DxfEnt &ent : list) {
        if (dxfIs(ent.type, "POLYLINE")) {
            out.push_back({ent, {}, {}});
            polyline = out.size() - 1;
        } else if (dxfIs(ent.type, "VERTEX") && polyline) {
            DxfJoined &owner = out[*polyline];
            owner.pts.push_back(point(ent, 10, 20));
            owner.bulges.push_back(d(ent, 42));
        } else {
            if (!dxfIs(ent.type, "SEQEND"))
                out.push_back({ent, {}, {}});
            polyline.reset();
        }
    }
    return out;
}

void VaduDxfBuilder::grow(QPointF p)
{
    if (!dxfPaintable(p))
        return;
    m_minX = std::min(m_minX, p.x());
    m_minY = std::min(m_minY, p.y());
    m_maxX = std::max(m_maxX, p.x());
    m_maxY = std::max(m_maxY, p.y());
}

void VaduDxfBuilder::path(const std::vector<QPointF> &points, const DxfXf &xf)
{
    if (points.size() < 2 || full())
        return;
    // The limit holds inside one entity too: a path longer than what is left is cut there.
    const qsizetype room = VaduDxfDrawing::kMaxPoints - m_points;
    QPolygonF mapped;
    mapped.reserve(std::min(qsizetype(points.size()), room));
    for (const QPointF &p : points) {
        if (mapped.size() >= room)
            break;
        // A point that left the paintable numbers cannot be painted: it is left out.
        const QPointF q = xf.apply(p);
        if (dxfPaintable(q))
            mapped.append(q);
    }
    if (mapped.size() < 2)
        return;
    for (const QPointF &q : std::as_const(mapped))
        grow(q);
    m_points += mapped.size();
    m_drawing.m_paths.append(std::move(mapped));
}

std::vector<QPointF> VaduDxfBuilder::arc(QPointF centre, double radius, double start,
                                         double end) const
{
    if (!dxfFinite(centre) || !std::isfinite(radius) || !std::isfinite(start) ||
        !std::isfinite(end))
        return {};
    // The sweep runs counter-clockwise from start to end, within (0, 360]: equal angles give
    // a full circle.
    double sweep = std::fmod(end - start, 360.0);
    if (!(sweep > 0))
        sweep += 360.0;
    if (!std::isfinite(sweep) || sweep <= 0 || sweep > 360)
        sweep = 360.0;
    const int n = std::max(8, int(std::ceil(sweep / 6)));
    std::vector<QPointF> points;
    points.reserve(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double theta = (start + i * sweep / n) * kDxfPi / 180;
        points.emplace_back(centre.x() + radius * std::cos(theta),
                            centre.y() + radius * std::sin(theta));
    }
    return points;
}

namespace {

void dxfBulgeSeg(QPointF p1, QPointF p2, double bulge, std::vector<QPointF> &out, bool skipFirst)
{
    auto put = [&](QPointF p, int i) {
        if (!(skipFirst && i == 0))
            out.push_back(p);
    };
    if (!std::isfinite(bulge) || std::abs(bulge) < 1e-9) {
        put(p1, 0);
        put(p2, 1);
        return;
    }
    const double theta = 4 * std::atan(bulge);
    const double dx = p2.x() - p1.x();
    const double dy = p2.y() - p1.y();
    const double chord = std::sqrt(dx * dx + dy * dy);
    if (!(chord >= 1e-12)) {
        put(p1, 0);
        put(p2, 1);
        return;
    }
    const double r = chord / (2 * std::sin(theta / 2));
    const double h = std::cos(theta / 2) * r;
    const double cx = (p1.x() + p2.x()) / 2 - dy / chord * h;
    const double cy = (p1.y() + p2.y()) / 2 + dx / chord * h;
    const double a0 = std::atan2(p1.y() - cy, p1.x() - cx);
    const int n = std::max(6, int(std::ceil(std::abs(theta) / (kDxfPi / 30))));
    for (int i = 0; i <= n; ++i) {
        const double angle = a0 + i * theta / n;
        put(QPointF(cx + std::abs(r) * std::cos(angle), cy + std::abs(r) * std::sin(angle)), i);
    }
}

} // namespace

namespace {

/// A chain of points with bulges flattened, at most `limit` points (what no drawing can exceed).
std::vector<QPointF> dxfChain(const std::vector<QPointF> &pts, const std::vector<double> &bulges,
                              bool isClosed, std::size_t limit)
{
    const std::size_t n = pts.size();
    if (n < 2)
        return {};
    const std::size_t segments = isClosed ? n : n - 1;
    std::vector<QPointF> points;
    points.reserve(std::min(segments * 2, limit));
    for (std::size_t i = 0; i < segments && points.size() < limit; ++i) {
        const double bulge = i < bulges.size() ? bulges[i] : 0.0;
        dxfBulgeSeg(pts[i], pts[(i + 1) % n], bulge, points, i > 0);
    }
    if (points.size() > limit)
        points.resize(limit);
    return points;
}

} // namespace

std::vector<QPointF> VaduDxfBuilder::ellipse(const DxfEnt &ent) const
{
    const QPointF centre = point(ent, 10, 20);
    const QPointF major = point(ent, 11, 21);
    const double ratio = d(ent, 40, 1);
    const double start = d(ent, 41, 0);
    const double end = d(ent, 42, 2 * kDxfPi);
    if (!dxfFinite(centre) || !dxfFinite(major) || !std::isfinite(ratio) || !std::isfinite(start) ||
        !std::isfinite(end))
        return {};
    const double radius = std::hypot(major.x(), major.y());
    const double rot = std::atan2(major.y(), major.x());
    double sweep = std::fmod(end - start, 2 * kDxfPi);
    if (!(sweep > 0))
        sweep += 2 * kDxfPi;
    std::vector<QPointF> points;
    points.reserve(73);
    for (int k = 0; k <= 72; ++k) {
        const double t = start + sweep * k / 72;
        points.emplace_back(centre.x() + radius * std::cos(t) * std::cos(rot) -
                                radius * ratio * std::sin(t) * std::sin(rot),
                            centre.y() + radius * std::cos(t) * std::sin(rot) +
                                radius * ratio * std::sin(t) * std::cos(rot));
    }
    return points;
}

DxfShape VaduDxfBuilder::text(const DxfEnt &ent) const
{
    DxfShape shape;
    QByteArray raw;
    for (std::uint32_t i = ent.begin; i < ent.end; ++i) {
        if (m_pairs[i].code == 3)
            raw.append(m_pairs[i].value());
    }
    raw.append(s(ent, 1));
    QString cleaned = dxfCleanText(QString::fromUtf8(raw));
    if (cleaned.trimmed().isEmpty())
        return shape;
    shape.isText = true;
    shape.at = point(ent, 10, 20);
    shape.height = d(ent, 40, 2.5);
    shape.rotation = d(ent, 50) * kDxfPi / 180;
    shape.text = std::move(cleaned);
    return shape;
}

DxfShape VaduDxfBuilder::insertion(const DxfEnt &ent) const
{
    DxfShape shape;
    const double sx = d(ent, 41, 1);
    const double sy = d(ent, 42, 1);
    const double phi = d(ent, 50, 0) * kDxfPi / 180;
    const QPointF at = point(ent, 10, 20);
    if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(phi) || !dxfFinite(at))
        return shape;
    shape.isInsert = true;
    shape.block = s(ent, 2).toByteArray();
    shape.local = DxfXf{sx * std::cos(phi),
                        sx * std::sin(phi),
                        -sy * std::sin(phi),
                        sy * std::cos(phi),
                        at.x(),
                        at.y()};
    return shape;
}

DxfShape VaduDxfBuilder::resolve(const DxfJoined &joined, qsizetype &cost) const
{
    const DxfEnt &ent = joined.ent;
    const QByteArrayView type = ent.type;
    const auto limit = std::size_t(VaduDxfDrawing::kMaxPoints);
    DxfShape shape;
    std::vector<QPointF> points;
    if (dxfIs(type, "LINE")) {
        points = {point(ent, 10, 20), point(ent, 11, 21)};
    } else if (dxfIs(type, "CIRCLE")) {
        points = arc(point(ent, 10, 20), d(ent, 40), 0, 360);
    } else if (dxfIs(type, "ARC")) {
        points = arc(point(ent, 10, 20), d(ent, 40), d(ent, 50), d(ent, 51));
    } else if (dxfIs(type, "LWPOLYLINE")) {
        std::vector<QPointF> pts;
        std::vector<double> bulges;
        for (std::uint32_t i = ent.begin; i < ent.end; ++i) {
            const DxfPair &pair = m_pairs[i];
            if (pair.code == 10) {
                pts.emplace_back(dxfDouble(pair.value()).value_or(0.0), 0.0);
                bulges.push_back(0);
            } else if (pair.code == 20 && !pts.empty()) {
                pts.back().setY(dxfDouble(pair.value()).value_or(0.0));
            } else if (pair.code == 42 && !pts.empty()) {
                bulges.back() = dxfDouble(pair.value()).value_or(0.0);
            }
        }
        points = dxfChain(pts, bulges, closed(ent), limit);
    } else if (dxfIs(type, "POLYLINE")) {
        points = dxfChain(joined.pts, joined.bulges, closed(ent), limit);
    } else if (dxfIs(type, "SPLINE")) {
        std::vector<double> xs = all(ent, 11);
        std::vector<double> ys;
        if (xs.size() >= 2) {
            ys = all(ent, 21);
        } else {
            xs = all(ent, 10);
            ys = all(ent, 20);
        }
        const std::size_t count = std::min({xs.size(), ys.size(), limit});
        points.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            points.emplace_back(xs[i], ys[i]);
    } else if (dxfIs(type, "ELLIPSE")) {
        points = ellipse(ent);
    } else if (dxfIs(type, "TEXT") || dxfIs(type, "MTEXT")) {
        shape = text(ent);
        cost += shape.text.size();
        return shape;
    } else if (dxfIs(type, "INSERT")) {
        return insertion(ent);
    }
    if (points.size() >= 2) {
        cost += qsizetype(points.size());
        shape.paths.push_back(std::move(points));
    }
    return shape;
}

const std::vector<DxfShape> *VaduDxfBuilder::block(const QByteArray &name)
{
    if (const auto known = m_shapes.find(name); known != m_shapes.end())
        return &known->second;
    const auto entities = m_blocks.find(name);
    if (entities == m_blocks.end())
        return nullptr;
    std::vector<DxfShape> shapes;
    const std::vector<DxfJoined> joined = join(entities->second);
    shapes.reserve(joined.size());
    for (const DxfJoined &entity : joined) {
        if (m_resolved > VaduDxfDrawing::kMaxPoints)
            break;
        shapes.push_back(resolve(entity, m_resolved));
    }
    // The map is node-based: the list stays where it is while nested blocks are added.
    return &m_shapes.emplace(name, std::move(shapes)).first->second;
}

void VaduDxfBuilder::place(const DxfShape &shape, const DxfXf &xf, int depth)
{
    for (const std::vector<QPointF> &points : shape.paths)
        path(points, xf);
    if (shape.isText) {
        const QPointF at = xf.apply(shape.at);
        const double height = std::max(shape.height * xf.scale(), 0.1);
        const double rotation = shape.rotation + std::atan2(xf.b, xf.a);
        if (!dxfPaintable(at) || !std::isfinite(height) || !std::isfinite(rotation) || full())
            return;
        // A text counts its characters against the limit: a long text placed by many
        // insertions is as much to lay out and paint as as many points.
        const qsizetype cost = std::max<qsizetype>(1, shape.text.size());
        if (cost > VaduDxfDrawing::kMaxPoints - m_points) {
            m_points = VaduDxfDrawing::kMaxPoints;
            return;
        }
        grow(at);
        m_points += cost;
        m_drawing.m_texts.append(VaduDxfText{at, height, rotation, shape.text});
    }
    if (shape.isInsert && depth < 7) {
        const std::vector<DxfShape> *children = block(shape.block);
        if (!children)
            return;
        const DxfXf combined = shape.local.then(xf);
        for (const DxfShape &child : *children) {
            ++m_visits;
            if (full())
                return;
            place(child, combined, depth + 1);
        }
    }
}

void VaduDxfBuilder::draw(const DxfJoined &joined, const DxfXf &xf, int depth)
{
    ++m_visits;
    if (full())
        return;
    qsizetype cost = 0;
    place(resolve(joined, cost), xf, depth);
}

VaduDxfDrawing VaduDxfBuilder::run()
{
    read();
    // The drawing's own entities are joined a polyline at a time as they are drawn.
    const DxfXf identity;
    std::size_t i = 0;
    while (i < m_entities.size() && !full()) {
        const std::size_t run = vertexRun(i);
        if (run == 0) {
            if (!dxfIs(m_entities[i].type, "SEQEND"))
                draw(DxfJoined{m_entities[i], {}, {}}, identity, 0);
            ++i;
            continue;
        }
        const std::vector<DxfEnt> polyline(m_entities.begin() + std::ptrdiff_t(i),
                                           m_entities.begin() + std::ptrdiff_t(i + 1 + run));
        for (const DxfJoined &entity : join(polyline))
            draw(entity, identity, 0);
        i += 1 + run;
    }
    if (std::isfinite(m_minX))
        m_drawing.m_bounds = QRectF(QPointF(m_minX, m_minY), QPointF(m_maxX, m_maxY));
    strokes();
    return std::move(m_drawing);
}

void VaduDxfBuilder::strokes()
{
    const QRectF box = m_drawing.m_bounds;
    const double extent = std::max(box.width(), box.height());
    // A fitted view is at most a few thousand pixels wide; the middle level serves zooms up
    // to about eight times, the exact one anything closer.
    const double merges[] = {extent / 4096, extent / 32768, 0};
    for (const double merge : merges) {
        if (merge != 0 && !(merge > 0 && std::isfinite(merge)))
            continue;
        QList<VaduDxfStroke> level;
        for (const QPolygonF &path : std::as_const(m_drawing.m_paths)) {
            if (path.size() > VaduDxfDrawing::kStrokeFrom)
                kDxfStrokesOf(path, merge, level);
        }
        m_drawing.m_levels.append({merge, std::move(level)});
    }
}

VaduDxfDrawing VaduDxfDrawing::parse(const QByteArray &text)
{
    VaduDxfBuilder builder(text);
    return builder.run();
}

const QList<VaduDxfStroke> &VaduDxfDrawing::strokes(double unitsPerPixel) const
{
    static const QList<VaduDxfStroke> none;
    // The coarsest level whose merge distance stays under half a pixel.
    for (const auto &[merge, level] : m_levels) {
        if (merge <= unitsPerPixel / 2)
            return level;
    }
    return m_levels.isEmpty() ? none : m_levels.constLast().second;
}

qsizetype VaduDxfDrawing::strokePointCount(double unitsPerPixel) const
{
    qsizetype count = 0;
    for (const VaduDxfStroke &stroke : strokes(unitsPerPixel))
        count += stroke.points.size();
    return count;
}

qsizetype VaduDxfDrawing::pointCount() const
{
    qsizetype count = 0;
    for (const QPolygonF &path : m_paths)
        count += path.size();
    return count;
}

QFuture<VaduDxfDrawing> vaduParseDxfAsync(QByteArray text)
{
    return QtConcurrent::run([text = std::move(text)] { return VaduDxfDrawing::parse(text); });
}
