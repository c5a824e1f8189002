#include "ui/theme/icons.h"

#include "ui/theme/fa_icons.h"
#include "ui/theme/font_asset.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QRawFont>
#include <QRegularExpression>
#include <QResource>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Row {
    const char *fa;
    const char *material;
};

constexpr Row kTable[] = {
#include "ui/theme/icon_table.inc"
};

const QHash<QString, QString> &table()
{
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        m.reserve(std::size(kTable));
        for (const Row &row : kTable)
            m.insert(QString::fromLatin1(row.fa), QString::fromLatin1(row.material));
        return m;
    }();
    return map;
}

// ---- icon fonts

enum class Font { Material, FaSolid, FaRegular, FaBrands, Count };

const char *const kFontFiles[] = {
    ":/icon-fonts/material-outlined.ttf",
    ":/icon-fonts/fa-solid.ttf",
    ":/icon-fonts/fa-regular.ttf",
    ":/icon-fonts/fa-brands.ttf",
};

const QRawFont &rawFont(Font font)
{
    return KFontAsset::raw(QString::fromLatin1(kFontFiles[int(font)]));
}

/// The Material font's name table ("name hex" lines), read once and looked up in place: the
/// start's first icons without a picture of their own ask it for a few names, and a hash of
/// its 2,000 names would cost more than all their lookups.
class MaterialCodepoints {
public:
    MaterialCodepoints()
    {
        QFile file(QStringLiteral(":/icon-fonts/material-outlined.codepoints"));
        if (file.open(QIODevice::ReadOnly))
            m_data = file.readAll();
        const QByteArrayView data(m_data);
        for (qsizetype at = 0; at < data.size();) {
            qsizetype end = data.indexOf('\n', at);
            if (end < 0)
                end = data.size();
            const QByteArrayView line = data.sliced(at, end - at);
            const qsizetype gap = line.indexOf(' ');
            if (gap > 0)
                m_lines.push_back({at, gap, end});
            at = end + 1;
        }
        // In name order whatever order the file comes in; of two lines with one name the
        // later one holds.
        std::stable_sort(m_lines.begin(), m_lines.end(),
                         [this](const Line &a, const Line &b) { return nameOf(a) < nameOf(b); });
    }

    /// The codepoint named `name`, 0 when the font has none by that name.
    [[nodiscard]] char32_t operator()(const QString &name) const
    {
        const QByteArray key = name.toLatin1();
        const auto it = std::upper_bound(
            m_lines.begin(), m_lines.end(), QByteArrayView(key),
            [this](QByteArrayView wanted, const Line &line) { return wanted < nameOf(line); });
        if (it == m_lines.begin() || nameOf(*std::prev(it)) != QByteArrayView(key))
            return 0;
        const Line &line = *std::prev(it);
        const QByteArrayView rest = QByteArrayView(m_data).sliced(
            line.start + line.name + 1, line.end - line.start - line.name - 1);
        const qsizetype gap = rest.indexOf(' ');
        return char32_t(rest.first(gap < 0 ? rest.size() : gap).toUInt(nullptr, 16));
    }

private:
    struct Line {
        qsizetype start;
        qsizetype name;
        qsizetype end;
    };

    [[nodiscard]] QByteArrayView nameOf(const Line &line) const
    {
        return QByteArrayView(m_data).sliced(line.start, line.name);
    }

    QByteArray m_data;
    std::vector<Line> m_lines;
};

char32_t materialCodepoint(const QString &name)
{
    static const MaterialCodepoints table;
    return table(name);
}

/// Where an icon's picture comes from, by the key the engine holds: a Material name (SVG or
/// font glyph) or "fa:<style>:<hex>".
struct Source {
    QString svg;
    Font font = Font::Material;
    char32_t codepoint = 0;
};

Source sourceOf(const QString &key)
{
    if (key.startsWith(QLatin1String("fa:"))) {
        const QChar style = key.at(3);
        const Font font = style == QLatin1Char('r')   ? Font::FaRegular
                          : style == QLatin1Char('b') ? Font::FaBrands
                                                      : Font::FaSolid;
        return {{}, font, char32_t(key.mid(5).toUInt(nullptr, 16))};
    }
    static QHash<QString, bool> svgKnown;
    auto it = svgKnown.find(key);
    if (it == svgKnown.end())
        it = svgKnown.insert(key, QFile::exists(KIcons::path(key)));
    if (*it)
        return {KIcons::path(key), Font::Material, 0};
    return {{}, Font::Material, materialCodepoint(key)};
}

/// The glyph's outline fitted into a square of `side` pixels, centred.
QPainterPath glyphPath(Font font, char32_t codepoint, qreal side)
{
    const QRawFont &raw = rawFont(font);
    if (!raw.isValid() || codepoint == 0)
        return {};
    const char32_t text[] = {codepoint};
    const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(text, 1));
    if (glyphs.isEmpty() || glyphs.first() == 0)
        return {};
    const QPainterPath outline = raw.pathForGlyph(glyphs.first());
    const quint32 index = glyphs.first();
    QPointF advance;
    int count = 1;
    raw.advancesForGlyphIndexes(&index, &advance, count);
    // The glyph's design box: its advance wide, ascent to descent high.
    const QRectF box(0, -raw.ascent(), std::max(advance.x(), 1.0), raw.ascent() + raw.descent());
    const qreal scale = side / std::max(box.width(), box.height());
    QTransform t;
    t.translate(side / 2, side / 2);
    t.scale(scale, scale);
    t.translate(-box.center().x(), -box.center().y());
    return t.map(outline);
}

// ---- the kit SVGs' renderings kept between runs

/// The kit SVGs' renderings, untinted, kept in the cache folder between runs: reading one back
/// costs a small file read where drawing it again parses and renders the SVG, which the start
/// pays for every icon it shows. An entry is named by the icon and its size in device pixels
/// ("<name>-<w>x<h>", so one entry per device ratio), under a folder for the Qt version that
/// rendered it, and holds the SHA-1 of the SVG it was made from: an entry of another SVG (the
/// program updated with a new picture under the same name), of another size or cut short is
/// not used, and the icon is drawn and kept again. The pixels are the renderer's own, so a
/// read icon is the very image drawing it gives. UI thread.
namespace icon_rasters {

constexpr char kMagic[4] = {'K', 'I', 'R', '1'};
constexpr qsizetype kDigestSize = 20;
constexpr qsizetype kHeaderSize = 4 + 4 + 4 + kDigestSize;

QString folder()
{
    static const QString path = [] {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        return base.isEmpty() ? QString()
                              : base + QStringLiteral("/icons/") + QLatin1String(qVersion());
    }();
    return path;
}

/// Whether `name` may name an entry. Icon names also come in with the server's menus, so only
/// plain names are kept: one with a path part ("../", "/") could make the entry land elsewhere.
bool keepable(const QString &name)
{
    return !name.isEmpty() && std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == u'-' || c == u'_';
    });
}

QString entryPath(const QString &name, QSize devicePixels)
{
    return folder() + u'/' + name + u'-' + QString::number(devicePixels.width()) + u'x' +
           QString::number(devicePixels.height());
}

/// The SHA-1 of the SVG at `path` (a resource, read in place when it is stored uncompressed).
QByteArray digestOf(const QString &path)
{
    static QHash<QString, QByteArray> digests;
    auto it = digests.find(path);
    if (it == digests.end()) {
        QResource resource(path);
        QByteArray data = resource.isValid() ? resource.uncompressedData() : QByteArray();
        if (data.isEmpty()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                data = file.readAll();
        }
        it = digests.insert(path, QCryptographicHash::hash(data, QCryptographicHash::Sha1));
    }
    return *it;
}

/// The kept rendering of `name` at `devicePixels` made from an SVG of digest `digest`, or a
/// null image.
QImage read(const QString &name, QSize devicePixels, const QByteArray &digest)
{
    if (folder().isEmpty() || devicePixels.isEmpty() || !keepable(name))
        return {};
    QFile file(entryPath(name, devicePixels));
    const qsizetype pixelBytes = qsizetype(devicePixels.width()) * devicePixels.height() * 4;
    if (!file.open(QIODevice::ReadOnly) || file.size() != kHeaderSize + pixelBytes)
        return {};
    const QByteArray header = file.read(kHeaderSize);
    if (header.size() != kHeaderSize || !header.startsWith(QByteArrayView(kMagic, 4)) ||
        qFromLittleEndian<quint32>(header.constData() + 4) != quint32(devicePixels.width()) ||
        qFromLittleEndian<quint32>(header.constData() + 8) != quint32(devicePixels.height()) ||
        header.mid(12) != digest)
        return {};
    QImage image(devicePixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || image.bytesPerLine() != devicePixels.width() * 4 ||
        file.read(reinterpret_cast<char *>(image.bits()), pixelBytes) != pixelBytes)
        return {};
    return image;
}

void write(const QString &name, const QByteArray &digest, const QImage &image)
{
    if (folder().isEmpty() || !keepable(name) || image.isNull() ||
        image.bytesPerLine() != image.width() * 4 || !QDir().mkpath(folder()))
        return;
    QByteArray header(kMagic, 4);
    header.resize(12);
    qToLittleEndian<quint32>(quint32(image.width()), header.data() + 4);
    qToLittleEndian<quint32>(quint32(image.height()), header.data() + 8);
    header += digest;
    // Written aside and renamed, so that another instance never reads half an entry.
    QSaveFile file(entryPath(name, image.size()));
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(header);
    file.write(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
    file.commit();
}

} // namespace icon_rasters

/// The kit SVG at `path` rendered untinted at `devicePixels`: the kept rendering when there is
/// a sound one, else drawn and kept; a null image when the SVG does not read.
QImage svgRaster(const QString &key, const QString &path, QSize devicePixels)
{
    const QByteArray digest = icon_rasters::digestOf(path);
    QImage image = icon_rasters::read(key, devicePixels, digest);
    if (!image.isNull())
        return image;
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    image = QImage(devicePixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(devicePixels)));
    }
    icon_rasters::write(key, digest, image);
    return image;
}

QImage render(const QString &key, QSize devicePixels, const QColor &color)
{
    const Source source = sourceOf(key);
    if (!source.svg.isEmpty()) {
        QImage image = svgRaster(key, source.svg, devicePixels);
        if (image.isNull()) {
            image = QImage(devicePixels, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            return image;
        }
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), color);
        return image;
    }
    QImage image(devicePixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(devicePixels.width(), devicePixels.height());
    QPainterPath path = glyphPath(source.font, source.codepoint, side);
    path.translate((devicePixels.width() - side) / 2, (devicePixels.height() - side) / 2);
    p.fillPath(path, color);
    return image;
}

/// The engine key of a Font Awesome class list, or empty when none of its names is free.
QString faKey(QStringView classes)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    char wanted = 's';
    QList<QString> names;
    for (const QString &part : classes.toString().split(blanks, Qt::SkipEmptyParts)) {
        if (part == QLatin1String("fa-solid") || part == QLatin1String("fas"))
            wanted = 's';
        else if (part == QLatin1String("fa-regular") || part == QLatin1String("far"))
            wanted = 'r';
        else if (part == QLatin1String("fa-brands") || part == QLatin1String("fab"))
            wanted = 'b';
        else if (part.startsWith(QLatin1String("fa-")))
            names.append(part.mid(3));
    }
    for (const QString &name : names) {
        const KFaIcons::Entry *it = KFaIcons::entry(name);
        if (!it || it->styles.isEmpty())
            continue;
        char style = wanted;
        if (!it->styles.contains(style)) {
            for (char other : {'s', 'r', 'b'}) {
                if (it->styles.contains(other)) {
                    style = other;
                    break;
                }
            }
        }
        return QStringLiteral("fa:%1:%2").arg(QLatin1Char(style)).arg(uint(it->codepoint), 0, 16);
    }
    return {};
}

QPixmap cached(const QString &name, QSize devicePixels, const QColor &color)
{
    const QString key = QStringLiteral("kicon/%1/%2x%3/%4")
                            .arg(name)
                            .arg(devicePixels.width())
                            .arg(devicePixels.height())
                            .arg(color.rgba(), 0, 16);
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    pm = QPixmap::fromImage(render(name, devicePixels, color));
    QPixmapCache::insert(key, pm);
    return pm;
}

/// Draws one SVG tinted in one colour at whatever size is asked.
class TintedSvgEngine final : public QIconEngine {
public:
    TintedSvgEngine(QString name, QColor color) : m_name(std::move(name)), m_color(color) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap pm = cached(m_name, (QSizeF(rect.size()) * dpr).toSize(), colorFor(mode));
        pm.setDevicePixelRatio(dpr);
        painter->drawPixmap(rect, pm);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        return cached(m_name, size, colorFor(mode));
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        QPixmap pm = cached(m_name, (QSizeF(size) * scale).toSize(), colorFor(mode));
        pm.setDevicePixelRatio(scale);
        return pm;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine *clone() const override { return new TintedSvgEngine(m_name, m_color); }
    QString key() const override { return QStringLiteral("KTintedSvg"); }
    QString iconName() override { return m_name; }

private:
    QColor colorFor(QIcon::Mode mode) const
    {
        if (mode != QIcon::Disabled)
            return m_color;
        QColor c = m_color;
        c.setAlphaF(c.alphaF() * 0.38f);
        return c;
    }

    QString m_name;
    QColor m_color;
};

} // namespace

QString KIcons::nameOf(QStringView classes)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QString trimmed = classes.trimmed().toString();
    if (trimmed.isEmpty())
        return {};
    for (const QString &part : trimmed.split(blanks, Qt::SkipEmptyParts)) {
        if (!part.startsWith(QLatin1String("fa-")))
            continue;
        const auto it = table().constFind(part);
        if (it != table().constEnd())
            return *it;
    }
    return {};
}

namespace {

/// The engine key for `of`, or empty.
QString keyOf(QStringView classes)
{
    QString key = KIcons::nameOf(classes);
    if (key.isEmpty())
        key = faKey(classes);
    if (key.isEmpty()) {
        const QString name = classes.trimmed().toString();
        if (KIcons::isMaterial(name))
            key = name;
    }
    return key;
}

} // namespace

QIcon KIcons::of(QStringView classes, const QColor &color, const QString &fallback)
{
    const QString key = keyOf(classes);
    return QIcon(new TintedSvgEngine(key.isEmpty() ? fallback : key, color));
}

bool KIcons::has(QStringView nameOrClasses)
{
    return !keyOf(nameOrClasses).isEmpty();
}

bool KIcons::isMaterial(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char(':')))
        return false;
    const Source source = sourceOf(name);
    return !source.svg.isEmpty() || source.codepoint != 0;
}

QIcon KIcons::named(const QString &name, const QColor &color)
{
    return QIcon(new TintedSvgEngine(name, color));
}

QPixmap KIcons::pixmap(const QString &name, int logicalSize, const QColor &color,
                       qreal devicePixelRatio)
{
    const int side = std::max(1, int(std::lround(logicalSize * devicePixelRatio)));
    QPixmap pm = cached(name, QSize(side, side), color);
    pm.setDevicePixelRatio(devicePixelRatio);
    return pm;
}

QString KIcons::path(const QString &name)
{
    return QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
}

QStringList KIcons::faNames()
{
    QStringList names;
    names.reserve(std::size(kTable));
    for (const Row &row : kTable)
        names << QString::fromLatin1(row.fa);
    return names;
}
