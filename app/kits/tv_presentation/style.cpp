/*
 * Converts loosely typed JSON values into numbers, objects, lists, texts and colours, and supplies
 * the look shared by the boards: tones, fonts, icons, photo addresses and row heights. Unusable
 * input mostly falls back to zero, an empty value or a default; vaduL is stricter and throws on a
 * value that is neither null nor a list. vaduPhoto relies on the address kept by vaduSetBaseUrl,
 * which has to be set before server-relative photos are resolved.
 */
#include "kits/tv_presentation/style.h"

#include "brisel_build_config.h"

#include <QSizeF>
#include <QUrl>

#include <cmath>

namespace {

/// An integer text as the platform's integer parser reads it without a radix: blanks around,
/// one sign, then decimal digits or 0x-hexadecimal ones; 0 when it is not one or overflows.
qint64 parseInteger(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    // One sign is removed, so a second one, as in "+-5", reaches the digit loop and makes the
    // result 0.
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        text = text.mid(1);
    }
    int base = 10;
    // A bare "0x" is too short for this branch; it stays decimal and fails at the x, giving 0.
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        base = 16;
        text = text.mid(2);
    }
    if (text.isEmpty())
        return 0;
    // Accumulated as a negative number, which reaches the 64-bit minimum.
    qint64 value = 0;
    const qint64 floor = std::numeric_limits<qint64>::min();
    for (const QChar c : text) {
        // isDigit also accepts digits of other scripts, so the limit of 128 keeps the subtraction
        // to ASCII.
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - u'0'
                          : base == 16 && c.toLower() >= u'a' && c.toLower() <= u'f'
                              ? c.toLower().unicode() - u'a' + 10
                              : -1;
        if (digit < 0 || digit >= base)
            return 0;
        // Tests for overflow before multiplying. In base 10 with value -922337203685477580, a next
        // digit 8 has that same number as its bound and lands exactly on the minimum, while 9 has
        // the bound -922337203685477579 and gives 0.
        if (value < (floor + digit) / base)
            return 0;
        value = value * base - digit;
    }
    // The minimum has no positive counterpart in 64 bits, so 9223372036854775808 without a minus
    // sign counts as overflow.
    if (!negative && value == floor)
        return 0;
    return negative ? value : -value;
}

QString &baseUrlStore()
{
    // One address for the whole process, empty until it is set.
    static QString url;
    return url;
}

} // namespace

qint64 vaduI(const kjson::Value *value)
{
    if (!value)
        return 0;
    if (value->is_int64())
        return value->get_int64();
    if (value->is_uint64()) {
        const std::uint64_t u = value->get_uint64();
        return u > std::uint64_t(std::numeric_limits<qint64>::max()) ? 0 : qint64(u);
    }
    if (value->is_double()) {
        const double d = std::trunc(value->get_double());
        // Fractions are already cut toward zero (-2.9 gives -2). The upper bound is excluded
        // because 2^63 does not fit, while the lower one, -2^63, does.
        if (!std::isfinite(d) || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18)
            return 0;
        return qint64(d);
    }
    if (value->is_string())
        return parseInteger(kjson::qstr(value->get_string()));
    return 0; // flags, containers and null read as texts that are no integers
}

kjson::Object vaduM(const kjson::Value *value)
{
    if (const kjson::Object *object = kjson::obj(value))
        return *object;
    return {};
}

QList<kjson::Object> vaduL(const kjson::Value *value)
{
    if (!value || value->is_null())
        return {};
    const kjson::Array *array = kjson::arr(value);
    if (!array)
        throw VaduTypeError("expected a list");
    QList<kjson::Object> maps;
    for (const kjson::Value &item : *array) {
        // Entries that are not objects are skipped, so the result can be shorter than the array
        // and its indexes can differ.
        if (const kjson::Object *object = item.if_object())
            maps.append(*object);
    }
    return maps;
}

QString vaduS(const kjson::Value *value)
{
    if (!value || value->is_null())
        return {};
    if (value->is_object() || value->is_array())
        return QString::fromUtf8(kjson::serialize(*value));
    return kjson::str(value);
}

QColor vaduHex(const QString &text, const QColor &fallback)
{
    QString rest = text;
    // Removes the first # wherever it stands; exactly six hex digits have to remain. "#0E7490"
    // gives an opaque colour, while the short form "#f00" gives the fallback.
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        rest.remove(hash, 1);
    if (rest.size() != 6)
        return fallback;
    for (const QChar c : rest) {
        if (!isxdigit(c.unicode()) || c.unicode() > 127)
            return fallback;
    }
    return QColor(QRgb(0xFF000000u | rest.toUInt(nullptr, 16)));
}

// The pair is background first, then foreground, the reverse of OpsTone. Names match exactly,
// including case, and others get slate.
std::pair<QColor, QColor> vaduTone(const QString &name)
{
    struct Tone {
        const char16_t *name;
        QRgb background;
        QRgb foreground;
    };
    static constexpr Tone kTones[] = {
        {u"red", 0xFEE2E2, 0xB91C1C},   {u"amber", 0xFEF3C7, 0xB45309},
        {u"violet", 0xEDE9FE, 0x6D28D9}, {u"green", 0xDCFCE7, 0x047857},
        {u"cyan", 0xCFFAFE, 0x0E7490},
    };
    for (const Tone &tone : kTones) {
        if (name == QStringView(tone.name))
            return {QColor(tone.background), QColor(tone.foreground)};
    }
    return {QColor(0xE2E8F0), QColor(0x475569)};
}

void vaduSetBaseUrl(const QString &baseUrl)
{
    baseUrlStore() = baseUrl;
}

QString vaduBaseUrl()
{
    return baseUrlStore();
}

QString vaduMakerDomain()
{
    return QString::fromLatin1(brisel::build::kMakerDomain).toLower();
}

QString vaduPhoto(const QString &text)
{
    if (text.isEmpty())
        return text;
    if (text.startsWith(QLatin1Char('/')))
        return vaduBaseUrl() + text;
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("http"))
        return text;
    const QString host = url.host().toLower();
    const QString domain = vaduMakerDomain();
    // The added dot lets subdomains match but not a host whose name merely ends in the same
    // letters.
    if (domain.isEmpty() || (host != domain && !host.endsWith(QLatin1Char('.') + domain)))
        return text;
    url.setScheme(QStringLiteral("https"));
    // Drops an explicit port, since one meant for http would otherwise be carried into the https
    // address.
    url.setPort(-1);
    return url.toString(QUrl::FullyEncoded);
}

const QStringList &vaduFontFamilies()
{
    static const QStringList families = {QStringLiteral("Inter"), QStringLiteral("Noto Sans JP"),
                                         QStringLiteral("Noto Sans CJK JP"),
                                         QStringLiteral("sans-serif")};
    return families;
}

QFont vaduFont(qreal pixelSize, int weight)
{
    QFont font;
    font.setFamilies(vaduFontFamilies());
    // Qt needs a pixel size above zero, so 0.3 becomes 1; 13.5 rounds to 14.
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    return font;
}

VaduIcon vaduIcon(QStringView classes)
{
    // The kit's own table wins; the extras cover only names it does not know, and the last resort
    // is a circle.
    if (const std::optional<VaduIcon> found = Fa::byName(classes))
        return *found;
    struct Extra {
        const char16_t *classes;
        char32_t codepoint;
    };
    static constexpr Extra kExtras[] = {
        {u"fa-circle-check", 0xF058}, {u"fa-file-circle-check", 0xF46C},
        {u"fa-paper-plane", 0xF1D8},  {u"fa-pen-ruler", 0xF5AE},
        {u"fa-user-check", 0xF4FC},   {u"fa-hourglass-half", 0xF254},
        {u"fa-check", 0xF00C},
    };
    for (const Extra &extra : kExtras) {
        if (classes == QStringView(extra.classes))
            return VaduIcon{extra.codepoint};
    }
    return VaduIcon{0xF111};
}

double VaduMetrics::clamp(double lo, double v, double hi)
{
    // If lo exceeds hi, hi wins; std::clamp would be undefined there.
    return std::min(hi, std::max(lo, v));
}

QSizeF VaduMetrics::layoutSize(const QSizeF &available)
{
    if (available.width() >= 1280 || available.width() <= 0 || available.height() <= 0)
        return available;
    // Narrow areas are laid out 1280 wide with their proportions kept: 960 by 540 becomes 1280 by
    // 720.
    return {1280, available.height() * 1280 / available.width()};
}

double VaduMetrics::row() const
{
    // Room for one line in each font size plus padding: fs 16 and fsS 12 need 20 + 15 + 8 = 43, or
    // 45 when tall, unless rowMin is larger.
    return std::max(rowMin(), 1.25 * fs() + 1.25 * fsS() + (tall() ? 10 : 8));
}

double VaduMetrics::rowMat2() const
{
    // Looser line heights with a lower floor than row(): the same sizes give 21.12 + 17.04 + 10 =
    // 48.16.
    return std::max(0.9 * rowMin(), 1.32 * fs() + 1.42 * fsS() + 10);
}
