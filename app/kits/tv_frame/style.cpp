/*
 * Small look-and-layout helpers for the TV frame: text overrides, colours, fonts, icons, photo
 * addresses and size arithmetic. Most lookups give the caller's default or a built-in one when the
 * input is unknown, so a view can paint whatever it gets. The base address is the one value kept
 * between calls that can change; it must be set before rooted photo paths are resolved, because
 * vaduPhoto reads it at each call.
 */
#include "kits/tv_frame/tv_frame.h"

#include "brisel_build_config.h"
#include "kits/tv_frame/tv_frame_style.h"

#include <QFile>
#include <QSizeF>
#include <QUrl>

#include <cmath>

namespace {

QString &baseUrlStore()
{
    static QString url;
    return url;
}

} // namespace

QHash<QString, QStringList> vaduReadCopy(const QString &path, QHash<QString, QStringList> base)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return base;
    const std::optional<kjson::Value> root = kjson::parse(file.readAll());
    if (!root)
        return base;
    if (const kjson::Object *texts = kjson::obj(kjson::at(*root, "texts"))) {
        // A row replaces the whole list under its key; keys the file does not name keep their list
        // from base.
        for (const auto &row : *texts)
            base.insert(kjson::qstr(row.key()), kjson::strings(&row.value()));
    }
    return base;
}

QColor vaduHex(const QString &text, const QColor &fallback)
{
    QString rest = text;
    // Only the first '#' goes, so "#1468E8" and "1468E8" give the same colour, while a short form
    // such as "#FFF" falls back.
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

std::pair<QColor, QColor> vaduTone(const QString &name)
{
    struct Tone {
        const char16_t *name;
        QRgb background;
        QRgb foreground;
    };
    // The entries carry no alpha byte; QColor built from a QRgb ignores alpha and is opaque.
    static constexpr Tone kTones[] = {
        {u"red", 0xFEE2E2, 0xB91C1C},    {u"amber", 0xFEF3C7, 0xB45309},
        {u"violet", 0xEDE9FE, 0x6D28D9}, {u"green", 0xDCFCE7, 0x047857},
        {u"cyan", 0xCFFAFE, 0x0E7490},
    };
    for (const Tone &tone : kTones) {
        if (name == QStringView(tone.name))
            return {QColor(tone.background), QColor(tone.foreground)};
    }
    return {QColor(tv_frame_style::kVaduToneAliceBlue),
            QColor(tv_frame_style::kVaduToneDarkSlateGray)};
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
    // The added dot keeps the match on a label boundary: for example.com, img.example.com passes
    // and notexample.com does not.
    if (domain.isEmpty() || (host != domain && !host.endsWith(QLatin1Char('.') + domain)))
        return text;
    url.setScheme(QStringLiteral("https"));
    // Drops an explicit port, since one meant for http, such as 80, would otherwise stay in the
    // https address.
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
    // Qt takes only whole pixel sizes above zero: 11.5 becomes 12, and 0 becomes 1.
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    return font;
}

VaduIcon vaduIcon(QStringView classes)
{
    // The shared table wins; the extras are tried only for names it lacks, and must equal the
    // whole string.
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
    // The upper bound is applied last, so hi wins if lo exceeds it.
    return std::min(hi, std::max(lo, v));
}

QSizeF VaduMetrics::layoutSize(const QSizeF &available)
{
    // Also keeps a zero width out of the division below.
    if (available.width() >= 1280 || available.width() <= 0 || available.height() <= 0)
        return available;
    // Keeps the aspect ratio: 960 × 540 is laid out as 1280 × 720.
    return {1280, available.height() * 1280 / available.width()};
}

double VaduMetrics::row() const
{
    // With fs 16, fsS 12 and not tall, the text needs 20 + 15 + 8 = 43, used unless rowMin is
    // larger.
    return std::max(rowMin(), 1.25 * fs() + 1.25 * fsS() + (tall() ? 10 : 8));
}

double VaduMetrics::rowMat2() const
{
    return std::max(0.9 * rowMin(), 1.32 * fs() + 1.42 * fsS() + 10);
}
