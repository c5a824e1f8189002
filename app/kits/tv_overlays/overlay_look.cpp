/*
 * Provides the drawing pieces the overlay cards share: message tones and icons, wrapped text,
 * photos, avatars, entrances and timed bars. The motion helpers work from a card time in
 * milliseconds passed in by the caller and keep no clock, so the same time gives the same picture
 * under the same motion settings. With reduced motion `vudMs` gives 0, which the helpers read as
 * already finished. A photo loads in the background; until it arrives, or if it fails, the avatar
 * shows initials instead.
 */
#include "kits/tv_overlays/overlay_look.h"

#include "core/config.h"
#include "core/detach.h"
#include "kits/tv_overlays/overlay_palette.h"
#include "ui/kit/wrapped_layout.h"
#include "ui/theme/motion.h"
#include "ui/theme/reduced_motion.h"

#include <QEasingCurve>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTextLayout>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace vud_look {

// The index is not checked and must lie in 0 to 6. The table is built on the first call and lives
// on, so references to its entries stay valid.
const VudTone &tone(int index)
{
    using namespace vud_palette;
    static const VudTone kTones[] = {
        {QStringLiteral("urgent"), kUrgent, {0xF071}},
        {QStringLiteral("equipment"), kEquipment, {0xF7D9}},
        {QStringLiteral("material"), kMaterial, {0xF466}},
        {QStringLiteral("quality"), kQuality, {0xF002}},
        {QStringLiteral("come"), kCome, {0xF554}},
        {QStringLiteral("assist"), kAssist, {0xF256}},
        {QStringLiteral("drink"), kDrink, {0xF7B6}},
    };
    return kTones[index];
}

// The position of "assist" in the table above; the two have to change together. It must also stay
// below `tone`: declared before it, this name would hide the palette's `kAssist` that the table
// uses.
constexpr int kAssist = 5;

} // namespace vud_look

double vudVw(double viewWidth, double min, double percent, double max)
{
    // `std::clamp` needs its lower bound not above the upper one, so `min` wins if the two cross.
    // Two percent of a 1920 px view is 38.4, which the bounds 20 and 30 cut to 30.
    return std::clamp(viewWidth * percent / 100.0, min, std::max(min, max));
}

QString vudInitials(const QString &name)
{
    const QStringList words = name.simplified().split(u' ', Qt::SkipEmptyParts);
    QString out;
    for (qsizetype i = 0; i < std::min<qsizetype>(2, words.size()); ++i) {
        const QString &word = words.at(i);
        // A character outside the basic plane takes two UTF-16 units; taking one would leave half
        // a character. Letter case is left as it is: "packing line two" gives "pl".
        const int length = word.at(0).isHighSurrogate() && word.size() > 1 ? 2 : 1;
        out += word.left(length);
    }
    return out;
}

const VudTone &VudTone::named(QStringView name)
{
    // The 7 is the size of the table in `tone`. An unknown name ends at the "assist" tone, so
    // callers get a usable tone for any input.
    for (int i = 0; i < 7; ++i)
        if (vud_look::tone(i).name == name)
            return vud_look::tone(i);
    return vud_look::tone(vud_look::kAssist);
}

const VudTone &VudTone::of(QStringView messageKey)
{
    static const QHash<QString, QString> kKeys = {
        {QStringLiteral("urgent"), QStringLiteral("urgent")},
        {QStringLiteral("equipment"), QStringLiteral("equipment")},
        {QStringLiteral("material"), QStringLiteral("material")},
        {QStringLiteral("quality"), QStringLiteral("quality")},
        {QStringLiteral("come_here"), QStringLiteral("come")},
        {QStringLiteral("assistance"), QStringLiteral("assist")},
        {QStringLiteral("deliver_tea"), QStringLiteral("drink")},
        {QStringLiteral("deliver_coffee"), QStringLiteral("drink")},
        {QStringLiteral("deliver_water"), QStringLiteral("drink")},
    };
    // Two steps: the message key gives a tone name, the name gives the tone. "deliver_tea" becomes
    // "drink", and a key not listed becomes "assist".
    return named(kKeys.value(messageKey.toString(), QStringLiteral("assist")));
}

bool VudTone::urgent(QStringView messageKey)
{
    return messageKey == u"urgent";
}

std::optional<VaduIcon> VudTone::fa(QStringView iconName)
{
    static const QHash<QString, char32_t> kIcons = {
        {QStringLiteral("fa-hand"), 0xF256},
        {QStringLiteral("fa-person-walking"), 0xF554},
        {QStringLiteral("fa-magnifying-glass"), 0xF002},
        {QStringLiteral("fa-box-open"), 0xF466},
        {QStringLiteral("fa-screwdriver-wrench"), 0xF7D9},
        {QStringLiteral("fa-triangle-exclamation"), 0xF071},
        {QStringLiteral("fa-mug-hot"), 0xF7B6},
        {QStringLiteral("fa-mug-saucer"), 0xF7B6},
        {QStringLiteral("fa-droplet"), 0xF043},
    };
    // Surrounding spaces are ignored, but case counts. An unknown name gives no icon, leaving the
    // choice of a substitute to the caller.
    const auto found = kIcons.constFind(iconName.trimmed().toString());
    if (found == kIcons.constEnd())
        return std::nullopt;
    return VaduIcon{*found};
}

QFont vudFont(qreal pixelSize, int weight)
{
    return vaduFont(pixelSize, weight);
}

bool vudMotion()
{
    return !KReducedMotion::current();
}

int vudMs(int baseMs)
{
    return vudMotion() ? KMotion::ms(baseMs) : 0;
}

double vudLeaveProgress(std::optional<qint64> leftAt, qint64 ms, int baseMs)
{
    if (!leftAt)
        return 0;
    const int duration = vudMs(baseMs);
    // Without motion a card that leaves is gone at once. Checking this first also avoids dividing
    // by zero.
    if (duration <= 0)
        return 1;
    // `leftAt` and `ms` must come from the same clock. Left at 5000 with a duration of 200, the
    // progress at 5100 is 0.5.
    return std::clamp(double(ms - *leftAt) / duration, 0.0, 1.0);
}

// ---- Text

VudText VudText::make(const QString &text, const QFont &font, qreal width, int maxLines,
                      qreal lineHeightFactor)
{
    VudText out;
    out.text = text;
    out.font = font;
    const QFontMetricsF metrics(font);
    out.lineHeight = lineHeightFactor > 0 ? font.pixelSize() * lineHeightFactor : metrics.height();
    // Empty text, no lines or no width gives a block without lines, which `draw` skips;
    // `lineHeight` is set all the same.
    if (text.isEmpty() || maxLines <= 0 || width <= 0)
        return out;
    // Breaks and newlines read as spaces: each block is laid out as one paragraph.
    QString flat = text;
    // Each replacement is one character for one, so no text is joined or lost.
    flat.replace(QChar::LineSeparator, u' ').replace(u'\n', u' ').replace(u'\r', u' ');
    QTextLayout layout(flat, font);
    kBeginWrappedLayout(layout);
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const int start = line.textStart();
        // The last line allowed takes all the remaining text and elides it, rather than only the
        // part that wrapping would put there. With `maxLines` 1 this is already the first line. If
        // the rest fits it stays whole and `cut` is false.
        if (out.lines.size() == maxLines - 1) {
            const QString rest = flat.mid(start);
            const QString cut = metrics.elidedText(rest, Qt::ElideRight, width);
            out.cut = cut != rest;
            out.lines.append(cut);
            break;
        }
        out.lines.append(flat.mid(start, line.textLength()).trimmed());
    }
    layout.endLayout();
    // The widest line becomes the block's width, which `draw` aligns within when it is given no
    // box width.
    for (const QString &line : std::as_const(out.lines))
        out.width = std::max(out.width, metrics.horizontalAdvance(line));
    return out;
}

void VudText::draw(QPainter &painter, const QPointF &topLeft, const QColor &color, qreal boxWidth,
                   Qt::Alignment align) const
{
    if (lines.isEmpty())
        return;
    painter.setFont(font);
    painter.setPen(color);
    const QFontMetricsF metrics(font);
    const qreal box = boxWidth > 0 ? boxWidth : width;
    // Centres the font's height in the line; negative when the line is lower than the font. With
    // line height 30, font height 24 and ascent 19, the baseline lies 3 + 19 = 22 below the line's
    // top.
    const qreal lead = (lineHeight - metrics.height()) / 2;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qreal advance = metrics.horizontalAdvance(lines.at(i));
        qreal x = topLeft.x();
        if (align & Qt::AlignHCenter)
            x += (box - advance) / 2;
        else if (align & Qt::AlignRight)
            x += box - advance;
        painter.drawText(QPointF(x, topLeft.y() + i * lineHeight + lead + metrics.ascent()),
                         lines.at(i));
    }
}

// ---- Photos

namespace vud_look {

bool onWorkspace(const QString &url)
{
    const QUrl target(url);
    const QUrl base(KConfig::baseUrl());
    // Scheme, host and port must all match. An address without a port counts as 443, so it equals
    // one that names 443.
    return target.scheme() == u"https" && base.scheme() == u"https" &&
           target.host() == base.host() && target.port(443) == base.port(443);
}

} // namespace vud_look

VudPhoto::VudPhoto(QString url, KMediaHeaders headers, int decodeWidth, QObject *parent)
    : QObject(parent), m_url(std::move(url)), m_decodeWidth(decodeWidth)
{
    // Request headers may hold the bearer: they go to the workspace's https origin alone.
    if (!headers.isEmpty() && vud_look::onWorkspace(m_url))
        m_headers = std::move(headers);
    // An address elsewhere is still loaded, just without the headers. An empty one loads nothing
    // and the photo stays blank.
    if (!m_url.isEmpty())
        kDetach(load(), QStringLiteral("loading an overlay photo"));
}

QCoro::Task<void> VudPhoto::load()
{
    // The photo may be destroyed while the load is suspended. After the await, members are touched
    // only once this pointer has been checked.
    QPointer<VudPhoto> self(this);
    const KCachedImage image(m_url, m_headers, m_decodeWidth);
    QImage loaded;
    try {
        QCoro::Task<QImage> loading = image.load();
        loaded = co_await std::move(loading);
    } catch (...) {
        // A failed load ends quietly: `arrived` is not emitted and `paint` keeps returning false.
        co_return;
    }
    if (!self || loaded.isNull())
        co_return;
    m_image = std::move(loaded);
    Q_EMIT arrived();
}

bool VudPhoto::paint(QPainter &painter, const QRectF &box) const
{
    if (m_image.isNull() || box.isEmpty())
        return false;
    const QSizeF source = m_image.size();
    // The larger ratio makes the image cover the box, with the overhang cropped evenly on both
    // sides. A 400 x 200 image in a 100 x 100 box gets scale 0.5, so the middle 200 x 200 is
    // drawn, starting at x = 100.
    const qreal scale = std::max(box.width() / source.width(), box.height() / source.height());
    const QSizeF cropped(box.width() / scale, box.height() / scale);
    const QRectF from((source.width() - cropped.width()) / 2,
                      (source.height() - cropped.height()) / 2, cropped.width(), cropped.height());
    painter.drawImage(box, m_image, from);
    return true;
}

// ---- Avatar

void VudAvatar::paint(QPainter &painter, const QPointF &topLeft) const
{
    const QRectF box(topLeft, QSizeF(size, size));
    QPainterPath shape;
    if (round)
        shape.addEllipse(box);
    else
        shape.addRoundedRect(box, radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape, vud_palette::kAvatarFill);
    painter.setClipPath(shape);
    // The fill is already down, so it shows behind the initials and through transparent parts of a
    // photo.
    const bool covered = photo && photo->paint(painter, box);
    if (!covered) {
        const QString initials = vudInitials(name);
        if (!initials.isEmpty()) {
            painter.setFont(vudFont(std::max<qreal>(12, size * 0.3), 700));
            painter.setPen(color);
            painter.drawText(box, Qt::AlignCenter, initials);
        }
    }
    // The border is drawn unclipped so that the clip does not roughen its outer edge; `restore`
    // brings the caller's clip back.
    painter.setClipping(false);
    if (borderWidth > 0) {
        painter.setPen(QPen(color, borderWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen paints half its width on either side of the path. Moving a 4 px border in by 2 px
        // keeps it inside the box, and the corner radius shrinks by the same amount.
        const qreal inset = borderWidth / 2;
        const QRectF edge = box.adjusted(inset, inset, -inset, -inset);
        if (round)
            painter.drawEllipse(edge);
        else
            painter.drawRoundedRect(edge, std::max<qreal>(0, radius - inset),
                                    std::max<qreal>(0, radius - inset));
    }
    painter.restore();
}

// ---- Motion

double VudEnter::value(qint64 ms) const
{
    const int duration = vudMs(durationMs);
    // Tested before `ms`, so that without motion a card is fully there even at time 0.
    if (duration <= 0 || ms >= duration)
        return 1;
    if (ms <= 0)
        return 0;
    return QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(double(ms) / duration);
}

void VudEnter::apply(QPainter &painter, const QSizeF &size, qint64 ms) const
{
    const double v = value(ms);
    if (v >= 1)
        return;
    // Halfway in, the card has half its opacity, sits 8 px low and is scaled to 0.99 about its
    // centre. The painter stays changed, so the caller has to save and restore it. Once the
    // entrance is over nothing is touched.
    painter.setOpacity(painter.opacity() * v);
    painter.translate(0, (1 - v) * 16);
    const double scale = 0.98 + 0.02 * v;
    painter.translate(size.width() / 2, size.height() / 2);
    painter.scale(scale, scale);
    painter.translate(-size.width() / 2, -size.height() / 2);
}

double VudTimedBar::filled(qint64 ms) const
{
    // Without motion the duration is 0 and the bar reads as empty, not as full.
    const qint64 duration = vudMotion() ? qint64(KMotion::factor() * durationMs + 0.5) : 0;
    if (duration <= 0)
        return 0;
    // Runs from full to empty: of 8000 ms at factor 1, 0.75 is left after 2000 ms.
    return std::clamp(1.0 - double(ms) / double(duration), 0.0, 1.0);
}

void VudTimedBar::paint(QPainter &painter, const QRectF &box, qint64 ms) const
{
    // The bar lies along the bottom edge inside the box. Its track is painted even when nothing is
    // left to fill.
    const QRectF bar(box.left(), box.bottom() - height, box.width(), height);
    painter.fillRect(bar, vud_palette::kBarTrack);
    const double share = filled(ms);
    if (share > 0)
        painter.fillRect(QRectF(bar.left(), bar.top(), bar.width() * share, height), color);
}

void vudPaintDashedTop(QPainter &painter, const QRectF &box, const QColor &color)
{
    // Three pixels on, three off, with the last dash cut at the box's edge: a width of 8 gives
    // dashes from 0 to 3 and from 6 to 8.
    for (qreal x = 0; x < box.width(); x += 6)
        painter.fillRect(QRectF(box.left() + x, box.top(), std::min<qreal>(3, box.width() - x), 1),
                         color);
}
