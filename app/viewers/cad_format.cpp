/*
 * Rounds numbers as decimal text and appends units. The length, angle and area functions all pass
 * through cadFixed, which expands the value, cuts it one digit past the wanted decimals, carries
 * by hand and puts the separator back. No state is kept between calls.
 */
#include "viewers/cad_format.h"

#include <charconv>
#include <cmath>
#include <string>

QString cadFixed(const QString &language, double value, int decimals)
{
    // Infinities and NaN have no digits to round, so they skip the decimals and the comma.
    if (!std::isfinite(value))
        return QString::number(value);
    // The exact decimal expansion of the binary value (a double's is at most 1074 decimals
    // long), rounded by hand: printf would round an exact tie to even.
    const bool negative = value < 0;
    // Room for 309 whole digits, the point and 1074 decimals.
    char exact[1500];
    const auto [end, error] =
        std::to_chars(exact, exact + sizeof exact, std::abs(value), std::chars_format::fixed, 1074);
    std::string digits(exact, error == std::errc() ? end : exact);
    const std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : digits.substr(point + 1);
    fraction.resize(std::size_t(decimals) + 1, '0');
    // The expansion is exact, so this one digit settles ties too: 0.125 at two decimals gives
    // 0.13.
    const bool up = fraction[std::size_t(decimals)] >= '5';
    fraction.resize(std::size_t(decimals));
    std::string number = whole + fraction;
    if (up) {
        std::size_t i = number.size();
        while (i > 0) {
            --i;
            if (number[i] == '9') {
                number[i] = '0';
                continue;
            }
            ++number[i];
            break;
        }
        // The carry ran past the first digit: 9.96 at one decimal goes "99", "00", "100", then
        // "10.0".
        if (number.empty() || (i == 0 && number[0] == '0'))
            number.insert(number.begin(), '1');
    }
    std::string out = number.substr(0, number.size() - std::size_t(decimals));
    if (decimals > 0)
        out += (language == QLatin1String("pt") ? ',' : '.') +
               number.substr(number.size() - std::size_t(decimals));
    return (negative ? QStringLiteral("-") : QString()) + QString::fromLatin1(out.c_str());
}

QString cadMm(const QString &language, double mm)
{
    return cadFixed(language, mm, 1) + QStringLiteral(" mm");
}

QString cadDeg(const QString &language, double degrees)
{
    return cadFixed(language, degrees, 1) + QChar(0x00B0);
}

QString cadArea(const QString &language, double squareMm)
{
    // The unrounded area picks the decimals, so 99.996 reads "100.00".
    return cadFixed(language, squareMm, squareMm >= 100 ? 0 : 2) + QStringLiteral(" mm") +
           QChar(0x00B2);
}
