/*
 * Turns classified faces into label keys and formatted values: one face gives its own dimensions,
 * two give a distance or an angle. A pair is tried as plane with plane, round with round, then
 * round with plane; what is left includes a curved face and falls back to the nearest pair of
 * sampled vertices. Axes and normals must be unit vectors, since their dot products serve directly
 * as cosines and lengths.
 */
#include "viewers/cad3d/cad_measure.h"

#include "viewers/cad_format.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <unordered_set>

namespace cad_measure_impl {

// sin 1°: an axis within 1° of lying in a plane has a cosine to its normal below this.
constexpr double kSin1 = 0.017452406437283512;

double dot(const CadVec3 &a, const CadVec3 &b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

CadVec3 sub(const CadVec3 &a, const CadVec3 &b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

/// The acute angle between two directions, in degrees.
double angleBetween(const CadVec3 &a, const CadVec3 &b)
{
    // The absolute value folds opposite directions together, so a cosine of -1 gives 0°. Rounding
    // can lift the product just above 1, where acos would return NaN, hence the cap.
    return std::acos(std::min(std::abs(dot(a, b)), 1.0)) * 180.0 / std::numbers::pi;
}

bool isRound(const CadFace &face)
{
    return face.kind == CadFaceKind::cylinder || face.kind == CadFaceKind::hole;
}

QString component(double value)
{
    // Values that would round to zero lose their sign first: -0.0004 becomes 0.0.
    return cadFixed(QStringLiteral("en"), std::abs(value) < 0.0005 ? 0.0 : value, 3);
}

QString diameter(const QString &language, double radius)
{
    return QChar(0x00D8) + cadMm(language, 2 * radius);
}

} // namespace cad_measure_impl

CadMeasure cadMeasureOne(const CadFace &face, const QString &language)
{
    using namespace cad_measure_impl;
    switch (face.kind) {
    case CadFaceKind::plane:
        return {QStringLiteral("plane"),
                {{QStringLiteral("area"), cadArea(language, face.area)},
                 {QStringLiteral("normal"),
                  QStringLiteral("(%1, %2, %3)")
                      .arg(component(face.normal[0]), component(face.normal[1]),
                           component(face.normal[2]))}}};
    case CadFaceKind::cylinder:
    case CadFaceKind::hole:
        return {face.kind == CadFaceKind::hole ? QStringLiteral("hole")
                                               : QStringLiteral("cylinder"),
                {{QStringLiteral("diameter"), diameter(language, face.radius)},
                 {QStringLiteral("radius"), QLatin1Char('R') + cadMm(language, face.radius)},
                 {QStringLiteral("length"), cadMm(language, face.length)}}};
    case CadFaceKind::curved:
        break;
    }
    return {QStringLiteral("curved"), {{QStringLiteral("area"), cadArea(language, face.area)}}};
}

CadMeasure cadMeasureTwo(const CadModel &model, const CadFace &a, const CadFace &b,
                         const QString &language)
{
    using namespace cad_measure_impl;
    const auto distance = [&](double value, QList<CadMeasureLine> more = {}) {
        more.prepend({QStringLiteral("distance"), cadMm(language, value)});
        return CadMeasure{QStringLiteral("distance"), more};
    };
    const auto angle = [&](double degrees) {
        return CadMeasure{QStringLiteral("angle"),
                          {{QStringLiteral("angle"), cadDeg(language, degrees)}}};
    };
    if (a.kind == CadFaceKind::plane && b.kind == CadFaceKind::plane) {
        const double alpha = angleBetween(a.normal, b.normal);
        // Opposite normals count as parallel too. The gap is taken along a's normal, so a sideways
        // offset between the centroids drops out.
        if (alpha < 1)
            return distance(std::abs(dot(sub(b.centroid, a.centroid), a.normal)));
        return angle(alpha);
    }
    if (isRound(a) && isRound(b)) {
        const double alpha = angleBetween(a.axis, b.axis);
        if (alpha >= 1)
            return angle(alpha);
        const CadVec3 v = sub(b.center, a.center);
        const double t = dot(v, a.axis);
        // Takes the part along a's axis out of v: v = (3, 4, 10) with axis (0, 0, 1) gives t = 10,
        // across = (3, 4, 0) and a distance of 5.
        const CadVec3 across{v[0] - t * a.axis[0], v[1] - t * a.axis[1], v[2] - t * a.axis[2]};
        return distance(
            std::sqrt(dot(across, across)),
            {{QStringLiteral("diameter"), diameter(language, a.radius) + QStringLiteral(" / ") +
                                              diameter(language, b.radius)}});
    }
    if ((isRound(a) && b.kind == CadFaceKind::plane) ||
        (a.kind == CadFaceKind::plane && isRound(b))) {
        const CadFace &round = isRound(a) ? a : b;
        const CadFace &plane = isRound(a) ? b : a;
        // An axis at right angles to the normal runs along the plane. The distance is measured to
        // the axis, not to the round surface.
        if (std::abs(dot(round.axis, plane.normal)) < kSin1)
            return distance(std::abs(dot(round.center, plane.normal) - plane.d),
                            {{QStringLiteral("diameter"), diameter(language, round.radius)}});
        // The angle to the plane complements the one to its normal: an axis along the normal gives
        // 90 - 0 = 90°.
        return angle(90 - angleBetween(round.axis, plane.normal));
    }
    const std::vector<uint32_t> first = cadFaceVertices(model, a.id);
    const std::vector<uint32_t> second = cadFaceVertices(model, b.id);
    double nearest = 0;
    // A face without vertices leaves the distance at 0 instead of infinity.
    if (!first.empty() && !second.empty()) {
        double best = std::numeric_limits<double>::infinity();
        for (const uint32_t i : first) {
            const float *p = model.positions.data() + std::size_t(i) * 3;
            for (const uint32_t j : second) {
                const float *q = model.positions.data() + std::size_t(j) * 3;
                const double dx = double(p[0]) - q[0];
                const double dy = double(p[1]) - q[1];
                const double dz = double(p[2]) - q[2];
                best = std::min(best, dx * dx + dy * dy + dz * dz);
            }
        }
        nearest = std::sqrt(best);
    }
    QList<CadMeasureLine> more;
    // A zero normal has no direction, so it adds no angle. The sign counts here: opposite normals
    // read 180°.
    if (dot(a.normal, a.normal) > 0.5 && dot(b.normal, b.normal) > 0.5) {
        const double cosine = std::clamp(dot(a.normal, b.normal), -1.0, 1.0);
        more.append({QStringLiteral("angle"),
                     cadDeg(language, std::acos(cosine) * 180.0 / std::numbers::pi)});
    }
    return distance(nearest, more);
}

std::vector<uint32_t> cadFaceVertices(const CadModel &model, int faceId)
{
    std::vector<uint32_t> order;
    std::unordered_set<uint32_t> seen;
    for (std::size_t t = 0; t < model.triFace.size(); ++t) {
        if (model.triFace[t] != faceId)
            continue;
        for (std::size_t c = 0; c < 3; ++c) {
            const uint32_t vertex = model.indices[t * 3 + c];
            if (seen.insert(vertex).second)
                order.push_back(vertex);
        }
    }
    constexpr std::size_t kCap = 1500;
    if (order.size() <= kCap)
        return order;
    std::vector<uint32_t> out(kCap);
    // Multiplying before dividing spreads the picks: 3000 vertices give places 0, 2, 4 … 2998. The
    // list is longer than the cap, so no place repeats.
    for (std::size_t i = 0; i < kCap; ++i)
        out[i] = order[i * order.size() / kCap];
    return out;
}

QList<CadHoleGroup> cadHoleGroups(const CadModel &model)
{
    std::map<long long, int> counts;
    for (const CadFace &face : model.faces) {
        // Whole tenths as keys let nearly equal fits share an entry: radius 2.52 gives 50.4,
        // rounded to 50, so 5.0 mm.
        if (face.kind == CadFaceKind::hole)
            ++counts[std::llround(face.radius * 2 * 10)];
    }
    QList<CadHoleGroup> out;
    for (const auto &[tenths, count] : counts)
        out.append({double(tenths) / 10, count});
    // The map yields ascending diameters; a stable sort keeps that order at equal counts.
    std::stable_sort(out.begin(), out.end(), [](const CadHoleGroup &x, const CadHoleGroup &y) {
        return x.count > y.count;
    });
    return out;
}
