/*
 * Turns numbers, durations and stage names into the text and glyphs that views show. `numKey`
 * rounds a value to signed tenths and `num` writes its text from that key alone, which is why
 * equal keys read alike in one language. `stageGlyph` chooses between a solid code point and a
 * Material name, and `stageGlyphItem` builds the item that draws the choice.
 */
#include "kits/tv_factory/factory_format.h"

#include "ui/theme/icons.h"

#include <QPainter>

#include <array>
#include <cmath>

namespace factory_common {

namespace {

// Tenths beyond this are written as this (no conversion past 64 bits).
constexpr double kMaxTenths = 9.0e18;

struct GlyphRow {
    const char *name;
    char32_t codepoint;
};

// Searched from the top by exact name; two names may share one code point, as both fire names do.
constexpr std::array<GlyphRow, 12> kStageGlyphs{{
    {"fa-boxes-stacked", 0xF466},
    {"fa-scissors", 0xF0C4},
    {"fa-bullseye", 0xF192},
    {"fa-fire", 0xF06D},
    {"fa-fire-flame-curved", 0xF06D},
    {"fa-ruler-horizontal", 0xF547},
    {"fa-hammer", 0xF7D9},
    {"fa-paint-roller", 0xF5AA},
    {"fa-screwdriver-wrench", 0xF7D9},
    {"fa-clipboard-check", 0xF46C},
    {"fa-magnifying-glass", 0xF002},
    {"fa-truck", 0xF0D1},
}};

constexpr char32_t kGear = 0xF013;
const QString kTurnDown = QStringLiteral("fa-turn-down");
const QString kTurnDownMaterial = QStringLiteral("subdirectory_arrow_right");

/// An outlined Material icon in a square of `side`.
class MaterialGlyph final : public V2Item {
public:
    MaterialGlyph(QString name, qreal side, QColor color)
        : m_name(std::move(name)), m_color(std::move(color))
    {
        setSize({side, side});
    }
    // The side is fixed at construction, so a layout cannot stretch the glyph out of its square.
    void resize(QSizeF) override {}
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // The pixmap is requested at the device ratio times the painter's scale, so an enlarged
        // scene stays sharp: ratio 2 at scale 1.5 asks for 3. It is never asked for below 1.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const qreal scale = painter->worldTransform().m11();
        const int side = std::max(1, int(std::ceil(m_size.width())));
        const QPixmap pixmap =
            KIcons::pixmap(m_name, side, m_color, std::max<qreal>(1, ratio * std::abs(scale)));
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(QRectF(QPointF(), m_size), pixmap, QRectF(pixmap.rect()));
    }

private:
    QString m_name;
    QColor m_color;
};

} // namespace

qint64 numKey(double value)
{
    if (!std::isfinite(value))
        return 0;
    // The cap comes before the cast because converting a double outside the range of qint64 is
    // undefined. For -1234.56 the magnitude gives 12345.6, rounds to 12346 and returns as -12346.
    const auto tenths = static_cast<qint64>(std::min(std::round(std::abs(value) * 10), kMaxTenths));
    return value < 0 ? -tenths : tenths;
}

QString num(double value, const QString &lang)
{
    const qint64 key = numKey(value);
    const bool pt = lang == QLatin1String("pt");
    // The digits are taken from the magnitude and the sign is put back last. A key of 0 has no
    // sign, so -0.04 reads "0".
    const qint64 tenths = key < 0 ? -key : key;
    const qint64 whole = tenths / 10;
    const qint64 decimal = tenths % 10;
    const QString digits = QString::number(whole);
    QString out;
    const QChar group = pt ? u'.' : u',';
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: in 1234 that is at i
        // = 1.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += group;
        out += digits[i];
    }
    if (decimal > 0) {
        out += pt ? u',' : u'.';
        out += QString::number(decimal);
    }
    if (key < 0)
        out.prepend(u'-');
    return out;
}

QString pad2(qint64 n)
{
    const QString text = QString::number(n);
    return n <= 9 ? QStringLiteral("0") + text : text;
}

QString span(qint64 ms, const QString &dayUnit)
{
    const qint64 minutes = std::max<qint64>(0, ms / 60000);
    if (minutes < 60)
        return QString::number(minutes) + u'm';
    if (minutes >= 1440)
        return QString::number(minutes / 1440) +
               (dayUnit.isEmpty() ? QStringLiteral("d") : dayUnit);
    return QString::number(minutes / 60) + u'h' + pad2(minutes % 60) + u'm';
}

QString clock(qint64 ms)
{
    // 3725000 ms is 3725 s: 1 hour, 3725 / 60 % 60 = 2 minutes and 5 seconds, so "1:02:05".
    const qint64 seconds = std::max<qint64>(0, ms / 1000);
    return QString::number(seconds / 3600) + u':' + pad2(seconds / 60 % 60) + u':' +
           pad2(seconds % 60);
}

StageGlyph stageGlyph(const QString &name)
{
    // The gear is only a filler here, since `stageGlyphItem` looks at the Material name first.
    if (name == kTurnDown)
        return StageGlyph{VaduIcon{kGear}, kTurnDownMaterial};
    for (const GlyphRow &row : kStageGlyphs) {
        if (name == QLatin1String(row.name))
            return StageGlyph{VaduIcon{row.codepoint}, {}};
    }
    return StageGlyph{VaduIcon{kGear}, {}};
}

V2Item *stageGlyphItem(const StageGlyph &glyph, qreal side, const QColor &color)
{
    if (!glyph.material.isEmpty())
        return new MaterialGlyph(glyph.material, side, color);
    return new V2Glyph(glyph.icon, side, color);
}

} // namespace factory_common
