/*
 * Turns bundled Lucide drawings into tinted pixmaps and picks drawing names for menu data. A
 * lookup takes a section key or Font Awesome class text through the compiled-in tables to a name;
 * the name then goes through drawingOf and svgOf to pixmap, which renders and tints, and both the
 * widget and icon draw from that. The drawing bodies and the pixmaps sit in two function-local
 * caches that are never emptied and have no lock, so calls must stay on the UI thread.
 */
#include "ui/theme/lucide.h"

#include "ui/theme/licences.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <cmath>

namespace {

struct LucideSectionRow {
    const char *key;
    const char *icon;
};
struct LucideFaRow {
    const char *fa;
    const char *section;
    const char *item;
};

// The same table file is included twice; each time one macro expands to a row and the other to
// nothing, so each array takes only its own rows.
constexpr LucideSectionRow kLucideSections[] = {
#define K_LUCIDE_SECTION(key, icon) {key, icon},
#define K_LUCIDE_FA(fa, section, item)
#include "ui/theme/lucide_table.inc"
#undef K_LUCIDE_SECTION
#undef K_LUCIDE_FA
};
constexpr LucideFaRow kLucideFa[] = {
#define K_LUCIDE_SECTION(key, icon)
#define K_LUCIDE_FA(fa, section, item) {fa, section, item},
#include "ui/theme/lucide_table.inc"
#undef K_LUCIDE_SECTION
#undef K_LUCIDE_FA
};

const LucideFaRow *faRow(const QString &cls)
{
    if (cls.isEmpty())
        return nullptr;
    static const QHash<QString, const LucideFaRow *> rows = [] {
        QHash<QString, const LucideFaRow *> map;
        // A class listed twice ends with its later row, because insert replaces; the pointers stay
        // valid since the array is static.
        for (const LucideFaRow &row : kLucideFa)
            map.insert(QString::fromLatin1(row.fa), &row);
        return map;
    }();
    return rows.value(cls, nullptr);
}

/// The child elements of a bundled drawing (what lies inside its svg element).
QString drawingOf(const QString &name)
{
    static QHash<QString, QString> cache;
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return *found;
    QString body;
    static const QRegularExpression safeName(QStringLiteral("^[a-z0-9-]+$"));
    // A name with a slash, dot or capital never becomes a resource path.
    if (safeName.match(name).hasMatch()) {
        QFile file(QStringLiteral(":/lucide/") + name + QStringLiteral(".svg"));
        if (file.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromUtf8(file.readAll());
            const qsizetype open = text.indexOf(QStringLiteral("<svg"));
            const qsizetype start = open < 0 ? -1 : text.indexOf(u'>', open);
            const qsizetype end = text.lastIndexOf(QStringLiteral("</svg>"));
            // With the opening tag's bracket at 10 and the closing tag at 18, mid(11, 7) gives the
            // text between them.
            if (start >= 0 && end > start)
                body = text.mid(start + 1, end - start - 1).trimmed();
        }
    }
    // Misses are cached as empty text too, so an unknown name costs one file lookup per run.
    cache.insert(name, body);
    return body;
}

} // namespace

KLucide::KLucide(const QString &name, int size, std::optional<QColor> color, QWidget *fallback,
                 QWidget *parent)
    : QWidget(parent), m_name(name), m_size(size), m_color(color.value_or(kDefaultColor)),
      m_fallback(fallback)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The fallback is owned from here on: the layout makes it a child, or it is deleted at once
    // when the drawing exists, after which the QPointer reads null.
    if (m_fallback && !has(name)) {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_fallback);
    } else if (m_fallback) {
        delete m_fallback;
    }
}

void KLucide::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void KLucide::paintEvent(QPaintEvent *)
{
    if (!has(m_name))
        return;
    QPainter p(this);
    p.drawPixmap(0, 0, pixmap(m_name, m_size, m_color, devicePixelRatioF()));
}

QString KLucide::svgOf(const QString &name)
{
    const QString body = drawingOf(name);
    if (body.isEmpty())
        return {};
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" "
                          "fill=\"none\" stroke=\"#000\" stroke-width=\"1.9\" "
                          "stroke-linecap=\"round\" stroke-linejoin=\"round\">") +
           body + QStringLiteral("</svg>");
}

bool KLucide::has(const QString &name)
{
    return !name.isEmpty() && !drawingOf(name).isEmpty();
}

QString KLucide::fa(const QString &text)
{
    static const QRegularExpression faClass(QStringLiteral("fa-[a-z0-9-]+"));
    QRegularExpressionMatchIterator it = faClass.globalMatch(text);
    while (it.hasNext()) {
        const QString cls = it.next().captured();
        // For "fa-solid fa-truck" the first match is skipped as a style and fa-truck is returned.
        if (cls != u"fa-solid" && cls != u"fa-regular" && cls != u"fa-fw")
            return cls;
    }
    return {};
}

QString KLucide::forSection(const QString &key, const QString &icon)
{
    for (const LucideSectionRow &row : kLucideSections) {
        if (key == QLatin1String(row.key))
            return QString::fromLatin1(row.icon);
    }
    const LucideFaRow *row = faRow(fa(icon));
    return row ? QString::fromLatin1(row->section) : QString();
}

QString KLucide::forItem(const QString &icon)
{
    const LucideFaRow *row = faRow(fa(icon));
    return row ? QString::fromLatin1(row->item) : QString();
}

QPixmap KLucide::pixmap(const QString &name, int logicalSize, const QColor &color,
                        qreal devicePixelRatio)
{
    // 17 logical pixels at ratio 1.5 give 25.5, rounded to 26; the minimum of 1 keeps the image
    // from being null.
    const int side = std::max(1, int(std::lround(logicalSize * devicePixelRatio)));
    // The key holds device pixels, not the ratio: 24 at ratio 2 and 48 at ratio 1 share one entry,
    // so the ratio is set on the returned copy.
    const QString key =
        name + u'/' + QString::number(side) + u'/' + QString::number(color.rgba(), 16);
    static QHash<QString, QPixmap> cache;
    auto found = cache.constFind(key);
    if (found == cache.constEnd()) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        const QString svg = svgOf(name);
        if (!svg.isEmpty()) {
            QSvgRenderer renderer(svg.toUtf8());
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            renderer.render(&p, QRectF(0, 0, side, side));
            // SourceIn keeps the alpha of the strokes already drawn and replaces their black, so
            // it must follow render.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(image.rect(), color);
        }
        found = cache.insert(key, QPixmap::fromImage(image));
    }
    QPixmap pm = *found;
    pm.setDevicePixelRatio(devicePixelRatio);
    return pm;
}

QIcon KLucide::icon(const QString &name, const QColor &color, int logicalSize)
{
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0})
        icon.addPixmap(pixmap(name, logicalSize, color, ratio));
    return icon;
}

void KLucide::registerLicence()
{
    if (KLicences::has(QStringLiteral("lucide")))
        return;
    QFile file(QStringLiteral(":/lucide/LICENSE"));
    // If the resource cannot be opened nothing is listed, and a later call tries again.
    if (file.open(QIODevice::ReadOnly))
        KLicences::add(QStringLiteral("lucide"), QString::fromUtf8(file.readAll()));
}
