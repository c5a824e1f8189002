#include "ui/theme/icons.h"

#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <cmath>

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

QImage render(const QString &name, QSize devicePixels, const QColor &color)
{
    QImage image(devicePixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(KIcons::path(name));
    if (!renderer.isValid())
        return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(devicePixels)));
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), color);
    return image;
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

QIcon KIcons::of(QStringView classes, const QColor &color, const QString &fallback)
{
    const QString name = nameOf(classes);
    return named(name.isEmpty() ? fallback : name, color);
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
