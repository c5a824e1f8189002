/*
 * Measures the distance between two positions, first by iterating Vincenty's inverse formula on
 * the ellipsoid and, if that gives nothing, by the haversine formula on a sphere. The first
 * function reports failure as an empty result; the second turns it into a plain number, so its
 * callers need no error path. Both take degrees.
 */
#include "core/map/geodesy.h"

#include <cmath>
#include <numbers>

std::optional<qint64> kVincentyMetres(KLatLng a, KLatLng b)
{
    constexpr double kA = 6378137.0;
    constexpr double kF = 1 / 298.257223563;
    constexpr double kB = kA * (1 - kF);
    constexpr double kRad = std::numbers::pi / 180;
    const double l = (b.lng - a.lng) * kRad;
    // Reduced latitudes place both points on an auxiliary sphere; the flattening is then made up
    // for by correcting lambda.
    const double u1 = std::atan((1 - kF) * std::tan(a.lat * kRad));
    const double u2 = std::atan((1 - kF) * std::tan(b.lat * kRad));
    const double sinU1 = std::sin(u1), cosU1 = std::cos(u1);
    const double sinU2 = std::sin(u2), cosU2 = std::cos(u2);
    // The plain longitude difference is the first guess; -340 degrees works like 20, as the
    // formulas use the sine and cosine of lambda.
    double lambda = l;
    double sinSigma = 0, cosSigma = 0, sigma = 0, cosSqAlpha = 0, cos2SigmaM = 0;
    for (int i = 0; i < 200; ++i) {
        const double sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
        const double t1 = cosU2 * sinLambda;
        const double t2 = cosU1 * sinU2 - sinU1 * cosU2 * cosLambda;
        sinSigma = std::sqrt(t1 * t1 + t2 * t2);
        // Must come before the division by sinSigma below.
        if (sinSigma == 0)
            return 0; // the same point
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        sigma = std::atan2(sinSigma, cosSigma);
        const double sinAlpha = cosU1 * cosU2 * sinLambda / sinSigma;
        cosSqAlpha = 1 - sinAlpha * sinAlpha;
        // On the equator cos²α is 0 and the term is left out.
        cos2SigmaM = cosSqAlpha != 0 ? cosSigma - 2 * sinU1 * sinU2 / cosSqAlpha : 0;
        const double c = kF / 16 * cosSqAlpha * (4 + kF * (4 - 3 * cosSqAlpha));
        const double previous = lambda;
        lambda =
            l + (1 - c) * kF * sinAlpha *
                    (sigma + c * sinSigma *
                                 (cos2SigmaM + c * cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)));
        // A change of 1e-12 radians is about 0.006 mm on the ground, far below the rounding. One
        // degree along the equator ends here with 111319.
        if (std::abs(lambda - previous) < 1e-12) {
            const double uSq = cosSqAlpha * (kA * kA - kB * kB) / (kB * kB);
            const double bigA = 1 + uSq / 16384 * (4096 + uSq * (-768 + uSq * (320 - 175 * uSq)));
            const double bigB = uSq / 1024 * (256 + uSq * (-128 + uSq * (74 - 47 * uSq)));
            const double deltaSigma =
                bigB * sinSigma *
                (cos2SigmaM + bigB / 4 *
                                  (cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM) -
                                   bigB / 6 * cos2SigmaM * (-3 + 4 * sinSigma * sinSigma) *
                                       (-3 + 4 * cos2SigmaM * cos2SigmaM)));
            const double metres = kB * bigA * (sigma - deltaSigma);
            if (!std::isfinite(metres))
                return std::nullopt;
            return qint64(std::llround(metres));
        }
    }
    return std::nullopt;
}

qint64 kGeodesicMetres(KLatLng a, KLatLng b)
{
    if (const std::optional<qint64> metres = kVincentyMetres(a, b))
        return *metres;
    constexpr double kRad = std::numbers::pi / 180;
    const double dLat = (b.lat - a.lat) * kRad;
    const double dLng = (b.lng - a.lng) * kRad;
    const double h =
        std::sin(dLat / 2) * std::sin(dLat / 2) +
        std::cos(a.lat * kRad) * std::cos(b.lat * kRad) * std::sin(dLng / 2) * std::sin(dLng / 2);
    // The cap at 1 keeps a rounding excess out of asin, which would give NaN; h = 1 yields
    // 20015114 metres, half the circumference.
    return qint64(std::llround(2 * 6371008.8 * std::asin(std::min(1.0, std::sqrt(h)))));
}
