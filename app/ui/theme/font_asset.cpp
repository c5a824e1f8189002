#include "ui/theme/font_asset.h"

#include <QFile>
#include <QFontDatabase>
#include <QFuture>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QResource>
#include <QtConcurrent/QtConcurrentRun>

#include <fontconfig/fontconfig.h>

#include <future>
#include <optional>

namespace {

/// fontconfig's own set-up (its configuration files and font caches), started on a thread of its
/// own from the top of the program, before the application object exists.
std::shared_future<void> &fontSetUpAhead()
{
    static std::shared_future<void> setUp;
    return setUp;
}

/// The font list read ahead on a worker, when the program asked for it.
QFuture<void> &fontListAhead()
{
    static QFuture<void> reading;
    return reading;
}

QByteArray readResource(const QString &resource)
{
    // A resource stored as it is (fonts do not shrink enough to be compressed) is read where it
    // lies in the program, which lives as long as the fonts: no copy of it on the heap.
    const QResource entry(resource);
    if (entry.isValid() && entry.compressionAlgorithm() == QResource::NoCompression &&
        entry.data() && entry.size() > 0)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(entry.data()),
                                       qsizetype(entry.size()));
    QFile file(resource);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void KFontAsset::setUpFontsAhead()
{
    if (!fontSetUpAhead().valid())
        fontSetUpAhead() = std::async(std::launch::async, [] { FcInit(); }).share();
}

void KFontAsset::readFontListAhead()
{
    fontListAhead() = QtConcurrent::run([setUp = fontSetUpAhead()] {
        // The database's own set-up asks fontconfig again: not before the first one is done.
        if (setUp.valid())
            setUp.wait();
        static_cast<void>(QFontDatabase::families());
    });
}

const QRawFont &KFontAsset::raw(const QString &resource)
{
    // Kept for the whole run: font engines must not outlive the application object, so the
    // fonts are never destroyed at exit.
    static auto *const fonts = new QHash<QString, QRawFont *>;
    QRawFont *&font = (*fonts)[resource];
    if (!font) {
        font = new QRawFont;
        const QByteArray bytes = readResource(resource);
        if (fontListAhead().isValid())
            fontListAhead().waitForFinished();
        if (!bytes.isEmpty())
            font->loadFromData(bytes, kOutlineSize, QFont::PreferNoHinting);
    }
    return *font;
}

QString KFontAsset::family(const QString &resource)
{
    static QHash<QString, QString> families;
    const auto it = families.constFind(resource);
    if (it != families.constEnd())
        return *it;
    QString name;
    const int id = QFontDatabase::addApplicationFontFromData(readResource(resource));
    if (id >= 0)
        name = QFontDatabase::applicationFontFamilies(id).value(0);
    families.insert(resource, name);
    return name;
}

bool KFontAsset::paintGlyph(QPainter &painter, const QString &resource, char32_t codepoint,
                            const QRectF &box, qreal side, const QColor &color)
{
    if (side <= 0)
        return false;
    // A glyph's outline and design box, read from the font once (icons are painted often).
    struct Outline {
        QPainterPath path;
        QRectF design;
    };
    static QHash<QPair<QString, char32_t>, std::optional<Outline>> outlines;
    std::optional<Outline> &found = outlines[{resource, codepoint}];
    if (!found) {
        const QRawFont &font = raw(resource);
        if (!font.isValid())
            return false;
        const char32_t text[] = {codepoint};
        const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(text, 1));
        if (glyphs.isEmpty() || glyphs.first() == 0)
            return false;
        const quint32 glyph = glyphs.first();
        QPointF advance;
        int count = 1;
        font.advancesForGlyphIndexes(&glyph, &advance, count);
        // The glyph's design box fitted into the square, as a font icon of that size draws.
        found =
            Outline{font.pathForGlyph(glyph), QRectF(0, -font.ascent(), std::max(advance.x(), 1.0),
                                                     font.ascent() + font.descent())};
    }
    const QRectF &design = found->design;
    const qreal scale = side / std::max(design.width(), design.height());
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(scale, scale);
    t.translate(-design.center().x(), -design.center().y());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(t.map(found->path));
    painter.restore();
    return true;
}
