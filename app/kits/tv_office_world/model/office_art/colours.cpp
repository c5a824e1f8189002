/*
 * Turns colour texts into 32-bit words, alpha in the top byte, and does arithmetic on their
 * channels that ends in text again. Lookups by QString go through a memo held per thread, which
 * parses a text on its first use. The arithmetic reads red, green and blue through that memo and
 * writes "#rrggbb", so alpha is lost in it.
 */
#include "kits/tv_office_world/model/office_art/office_art.h"

#include <QHash>
#include <QRegularExpression>

#include <vector>

namespace office_art {

namespace office_art_colours {

// Opaque grey stands for a text that can't be read, so callers get a colour and no sign of
// failure.
constexpr std::uint32_t kUnreadable = 0xFF999999u;
/// The cache is a memo: past this many texts it starts afresh.
constexpr qsizetype kCacheTexts = 4096;

/// The hexadecimal digits after "#" (three are each doubled) as one number, its low 32 bits;
/// none when a digit is not hexadecimal or there is none.
std::optional<std::uint32_t> hexDigits(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    // Three digits are the short form: "f80" becomes 0xFF8800.
    const bool doubled = digits.size() == 3;
    std::uint32_t value = 0;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        std::uint32_t digit = 0;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else
            return std::nullopt;
        // Bits pushed past the 32nd fall off the top, which is well defined for an unsigned value.
        value = (value << 4) | digit;
        if (doubled)
            value = (value << 4) | digit;
    }
    return value;
}

/// The first "rgb(…)" or "rgba(…)" of a text: three or four numbers (more are read and
/// ignored); none when a part is not a number or there are fewer than three.
std::optional<std::uint32_t> rgbFunction(const QString &text)
{
    // The pattern is compiled once. It isn't anchored, so text around the call is ignored.
    static const QRegularExpression pattern(QStringLiteral("rgba?\\(([^)]*)\\)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QStringList parts = match.captured(1).split(QLatin1Char(','));
    if (parts.size() < 3)
        return std::nullopt;
    std::vector<double> values;
    for (const QString &part : parts) {
        bool ok = false;
        const double value = part.trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
        values.push_back(value);
    }
    // Alpha is a fraction scaled here, while the colour channels are taken as 0 to 255.
    const double alpha = values.size() >= 4 ? values[3] : 1;
    return (std::uint32_t(pxClamp(alpha * 255)) << 24) | (std::uint32_t(pxClamp(values[0])) << 16) |
           (std::uint32_t(pxClamp(values[1])) << 8) | std::uint32_t(pxClamp(values[2]));
}

} // namespace office_art_colours

std::uint32_t pxColor(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.startsWith(u'#')) {
        // The OR overwrites the top byte, so a "#" colour is opaque: "#11223344" gives 0xFF223344.
        // An rgba() text keeps its alpha.
        const std::optional<std::uint32_t> value = office_art_colours::hexDigits(trimmed.mid(1));
        return value ? (*value | 0xFF000000u) : office_art_colours::kUnreadable;
    }
    return office_art_colours::rgbFunction(trimmed.toString())
        .value_or(office_art_colours::kUnreadable);
}

std::uint32_t pxCached(const QString &text)
{
    thread_local QHash<QString, std::uint32_t> cache;
    const auto found = cache.constFind(text);
    if (found != cache.constEnd())
        return *found;
    // This is reached on a miss only and runs before the insert, so the cache holds at most
    // kCacheTexts entries.
    if (cache.size() >= office_art_colours::kCacheTexts)
        cache.clear();
    const std::uint32_t value = pxColor(text);
    cache.insert(text, value);
    return value;
}

PxRgb pxRgb(const QString &text)
{
    const std::uint32_t argb = pxCached(text);
    return {int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
}

QString pxHex(double r, double g, double b)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    QString text(7, u'#');
    int at = 1;
    for (const double channel : {r, g, b}) {
        const int v = pxClamp(channel);
        // Indexing by the two halves needs a value from 0 to 255: 202 is 0xCA and writes "ca".
        text[at++] = QLatin1Char(kDigits[v >> 4]);
        text[at++] = QLatin1Char(kDigits[v & 0xF]);
    }
    return text;
}

QString shade(const QString &colour, double amount)
{
    const PxRgb c = pxRgb(colour);
    if (amount >= 0) {
        return pxHex(c.r + (255 - c.r) * amount, c.g + (255 - c.g) * amount,
                     c.b + (255 - c.b) * amount);
    }
    return pxHex(c.r * (1 + amount), c.g * (1 + amount), c.b * (1 + amount) * (1 + 0.1 * amount));
}

QString mix(const QString &a, const QString &b, double t)
{
    const PxRgb from = pxRgb(a);
    const PxRgb to = pxRgb(b);
    // A t of 0 gives a and 1 gives b; from 0 to 200 at 0.25 is 50.
    return pxHex(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                 from.b + (to.b - from.b) * t);
}

} // namespace office_art
