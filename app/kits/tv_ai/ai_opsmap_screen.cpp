// The operations map's view: surface, painter, background and the overlays over the map.
#include "kits/tv_ai/ai_opsmap_screen.h"

#include "kits/tv_ai/ai_opsmap_style.h"
#include "kits/tv_ai/ai_style.h"
#include "kits/tv_ai/tv_ai.h"
#include "ui/theme/icons.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRegion>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include <emmintrin.h>

namespace {

using ai_opsmap_style::screen::kOvAmber;
using ai_opsmap_style::screen::kOvAmberDot;
using ai_opsmap_style::screen::kOvBannerEdge;
using ai_opsmap_style::screen::kOvBannerFill;
using ai_opsmap_style::screen::kOvBannerText;
using ai_opsmap_style::screen::kOvBar;
using ai_opsmap_style::screen::kOvBarTop;
using ai_opsmap_style::screen::kOvCardEdge;
using ai_opsmap_style::screen::kOvCardFill;
using ai_opsmap_style::screen::kOvDivider;
using ai_opsmap_style::screen::kOvMuted;
using ai_opsmap_style::screen::kOvOrange;
using ai_opsmap_style::screen::kOvPale;
using ai_opsmap_style::screen::kOvPillOff;
using ai_opsmap_style::screen::kOvPillOn;
using ai_opsmap_style::screen::kOvSky;
using ai_opsmap_style::screen::kOvSlateDot;
using ai_opsmap_style::screen::kOvText;
// The status card on the right is laid out only above this logical width (900 itself gets none).
// From the second threshold up, `layTop` also keeps the card's side out of `centerArea`, so
// between the two the card shows while the centred overlays still use the full width.
constexpr double kOvNowCardFrom = 900;
constexpr double kOvInsetFrom = 1100;

struct OvLangChoice {
    const char *code;
    const char *name;
};
// The code is compared with the state's language, passed to `onLang` and drawn in capitals; the
// name goes with the hit area. Codes are read as Latin-1 and names as UTF-8, so a code has to stay
// plain ASCII. `layTop` reserves exactly three gaps between pills, which ties its width sum to
// four entries.
constexpr std::array<OvLangChoice, 4> kOvPills{{
    {"pt", "Português"},
    {"jp", "日本語"},
    {"en", "English"},
    {"tl", "Tagalog"},
}};

QString ovNumberText(double value)
{
    // Whole values print without a decimal point or exponent: 12.0 gives "12", 12.5 falls through
    // and gives "12.5". The 1e15 bound keeps the cast within `qint64` and sends infinity to the
    // general format; NaN fails the first comparison and goes there too.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

QColor ovRgba(QRgb color, double opacity = 1)
{
    QColor out = QColor::fromRgba(color);
    // The opacity multiplies the alpha the colour already has instead of replacing it: 0.6 on an
    // opaque colour gives 0.6, on a half-transparent one 0.3.
    out.setAlphaF(float(std::clamp(opacity, 0.0, 1.0) * out.alphaF()));
    return out;
}

// The label of `text` drawn with its top left at `at` when there is a painter; its size.
QSizeF ovLabel(AiLabelCache &cache, QPainter *painter, const QString &text, double size, QRgb color,
               int weight, QPointF at, double maxWidth)
{
    const AiLabel &shown = cache.get(text, AiTextStyle{size, QColor::fromRgba(color), weight},
                                     std::max(0.0, maxWidth));
    // An empty text or a null painter draws nothing, but the size still comes back, so a caller
    // can use one call to place what follows. The width is clamped above because callers subtract
    // paddings that can exceed a very small view.
    if (painter && !text.isEmpty())
        shown.draw(*painter, at);
    return shown.size;
}

QSizeF ovMeasure(AiLabelCache &cache, const QString &text, double size, int weight,
                 double maxWidth = 4000)
{
    // No colour is given, since only the size is wanted. To centre or right-align a label
    // correctly, measure it with the size, weight and width limit that `ovLabel` will get; a
    // different limit can give a different size from the one drawn.
    return cache.get(text, AiTextStyle{size, std::nullopt, weight}, maxWidth).size;
}

// A text with letter spacing, which the label cache does not carry.
QSizeF ovSpaced(QPainter *painter, const QString &text, double size, int weight, double spacing,
                QRgb color, QPointF at)
{
    QFont font = vaduFont(size, weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    const QFontMetricsF metrics(font);
    // This width is not limited by any room the caller has, and nothing is shortened, so a caller
    // with little space has to clip, as `layTop` does for the brand.
    const QSizeF out(metrics.horizontalAdvance(text), metrics.height());
    if (painter) {
        painter->setFont(font);
        painter->setPen(QColor::fromRgba(color));
        // `drawText` clips to its rectangle when the text does not fit, so the rectangle is 2
        // pixels wider than the measured advance to keep rounding from cutting the last letter.
        // The returned size leaves these pixels out.
        painter->drawText(QRectF(at, out + QSizeF(2, 0)), Qt::TextSingleLine | Qt::AlignLeft, text);
    }
    return out;
}

void ovCard(QPainter *painter, const QRectF &rect, double radius, QRgb fill, const QColor &edge,
            double edgeWidth)
{
    if (!painter)
        return;
    painter->setPen(QPen(edge, edgeWidth));
    painter->setBrush(QColor::fromRgba(fill));
    // A pen is centred on its path, so the path is inset by half the pen's width to keep the whole
    // border inside `rect`. With an edge of 1.5 the path lies 0.75 in and the stroke's outer side
    // falls on `rect` itself.
    painter->drawRoundedRect(
        rect.adjusted(edgeWidth / 2, edgeWidth / 2, -edgeWidth / 2, -edgeWidth / 2), radius,
        radius);
}

void ovDot(QPainter *painter, QPointF center, double diameter, QRgb color)
{
    if (!painter)
        return;
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor::fromRgba(color));
    painter->drawEllipse(center, diameter / 2, diameter / 2);
}

// x × a / 255 for the four channels of a premultiplied pixel.
inline quint32 ovByteMul(quint32 x, quint32 a)
{
    // Two channels are multiplied at once, each with 16 bits of room, so their products cannot run
    // into each other. Adding the product's own high byte and 0x80 before the shift gives a
    // rounded division by 255: 200 × 128 = 25600, plus 100, plus 128 is 25828, and shifted by 8
    // that is 100 (exactly 100.39).
    quint32 t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    // Alpha and green were shifted down for the multiplication, and their results now sit in the
    // high byte of each half, which is where they belong in the pixel. So they are masked in
    // place, with no shift back.
    x &= 0xff00ff00;
    return x | t;
}

// The layer's pixels of `rect` over the frame's (both premultiplied ARGB of one size), four at
// a time: a plain loop, since the raster engine splits large blends over a thread pool that a
// single busy core only waits for.
void ovBlend(QImage &frame, const QImage &layer, const QRect &rect)
{
    // Clipping to both images keeps the row pointers below inside their buffers. An empty
    // intersection has its bottom above its top, so the row loop does not run.
    const QRect r = rect & frame.rect() & layer.rect();
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i full = _mm_set1_epi16(0xff);
    // d × (255 − a) / 255 for two pixels spread to 16 bits, their inverse alphas in `inv`.
    const auto scale = [&](__m128i d16, __m128i inv) {
        // The same rounded division by 255 as in `ovByteMul`. The lanes are read as unsigned: the
        // largest product is 255 × 255 = 65025, with the half 65153, and with its high byte added
        // 65407, so nothing overflows 16 bits. A signed shift here would break products above
        // 32767.
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(d16, inv), half);
        return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto *src = reinterpret_cast<const quint32 *>(layer.constScanLine(y)) + r.left();
        // The non-const `scanLine` detaches the frame if its pixels are shared, so the write
        // cannot reach another copy; `constScanLine` leaves the layer shared. The offset by
        // `r.left()` can put a row at any address, which is why the vector loads and stores are
        // the unaligned ones.
        auto *dst = reinterpret_cast<quint32 *>(frame.scanLine(y)) + r.left();
        int x = 0;
        for (; x + 4 <= r.width(); x += 4) {
            const __m128i s4 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + x));
            // The shift leaves the alpha in the lowest byte of each pixel and zeros in the other
            // three, which compare equal whatever the pixel is. The mask therefore keeps just bits
            // 0, 4, 8 and 12, one per pixel. If only the third pixel has any alpha, the result is
            // 0x1011 and the group is blended.
            const int alphaBits =
                _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_srli_epi32(s4, 24), zero)) & 0x1111;
            // In premultiplied form a zero alpha goes with zero colour, so the blend would give
            // the frame's pixels back unchanged. The skip therefore alters nothing and saves the
            // work over the layer's empty stretches.
            if (alphaBits == 0x1111)
                continue; // all four transparent
            __m128i d4 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(dst + x));
            // Each pixel's alpha in all four of its 16-bit lanes, inverted.
            __m128i a = _mm_srli_epi32(s4, 24);
            a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
            // Each alpha already fills both 16-bit halves of its 32-bit lane; unpacking the
            // register with itself doubles that to four lanes. The low half then holds pixels 0
            // and 1 and the high half pixels 2 and 3, the same split as the unpacked frame pixels
            // below, and the two must stay matched.
            const __m128i aLo = _mm_sub_epi16(full, _mm_unpacklo_epi32(a, a));
            const __m128i aHi = _mm_sub_epi16(full, _mm_unpackhi_epi32(a, a));
            const __m128i lo = scale(_mm_unpacklo_epi8(d4, zero), aLo);
            const __m128i hi = scale(_mm_unpackhi_epi8(d4, zero), aHi);
            // Source-over for premultiplied pixels: s + d × (255 − a) / 255. A source channel is
            // at most a and the scaled one at most 255 − a, so valid pixels never exceed 255 and
            // the saturating add changes nothing for them.
            d4 = _mm_adds_epu8(s4, _mm_packus_epi16(lo, hi));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + x), d4);
        }
        // The last one to three pixels of a row, or all of a rectangle narrower than four. The
        // rounding matches the vector part, so no seam shows where one hands over to the other. An
        // opaque pixel replaces the frame's outright.
        for (; x < r.width(); ++x) {
            const quint32 s1 = src[x];
            const quint32 a1 = s1 >> 24;
            if (a1 != 0)
                dst[x] = a1 == 255 ? s1 : s1 + ovByteMul(dst[x], 255 - a1);
        }
    }
}

} // namespace

// ---- The view

void AiOpsMapView::blendOver(QImage &frame, const QImage &layer, const QRect &rect)
{
    ovBlend(frame, layer, rect);
}

// Builds the chain a frame runs through: the surface calls back into this view, the state is made
// on the surface, and the painter reads the state. The initialisers use `m_lang`, `m_surface` and
// `m_state`, and C++ initialises members in the order they are declared, so these three have to be
// declared ahead of the members that read them.
AiOpsMapView::AiOpsMapView(AiScreenSource *source, QString lang, VaduHost host, QWidget *parent)
    : QWidget(parent), m_lang(std::move(lang)), m_host(std::move(host)),
      m_surface(new AiViewSurface(this)), m_state(new AiOpsMapViewState(source, m_lang, m_surface)),
      m_painter(std::make_unique<AiOpsPainter>(*m_state)),
      m_clock(new AiClockText(AiTextStyle{28.0, QColor(Qt::white), 700}, false, this))
{
    setObjectName(QStringLiteral("AiOpsMapView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_surface);
    // Focus given to the view goes to the surface inside it.
    setFocusProxy(m_surface);
    m_surface->setPainter([this](AiCanvas &canvas, QSizeF size) { paintFrame(canvas, size); });
    m_surface->setClock(&m_state->clock());
    connect(m_state, &AiOpsMapViewState::changed, this, &AiOpsMapView::markDirty);
    connect(m_clock, &AiClockText::changed, this, &AiOpsMapView::markDirty);
    // The state is attached and started last, with the painter, clock and connections in place, so
    // a change signalled from these calls already reaches `markDirty`.
    m_state->attach();
    m_state->start();
}

AiOpsMapView::~AiOpsMapView()
{
    // The surface (and the state, its child) goes before the painter that reads the state.
    m_surface->setPainter({});
    // Deleted by hand because `QWidget` would delete its children only after this class's own
    // members, the painter and the label cache among them, were gone, while the surface's paint
    // callback uses them through `this`. After this line `m_state` points to a deleted object and
    // must not be touched.
    delete m_surface;
    m_labels.dispose();
}

void AiOpsMapView::markDirty()
{
    // Only a flag and a repaint request: the layout itself waits for the next frame or the next
    // call of `overlays`, so several changes in between cost one layout. Moving the map alone does
    // not set it, and the stored layer is then reused as it is.
    m_dirty = true;
    m_surface->update();
}

void AiOpsMapView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The overlays are placed from `width()` and `height()`, so a new size makes every stored
    // rectangle out of date.
    m_dirty = true;
}

// What the overlays show now, laid out here if something changed since the last frame, so a caller
// need not wait for a paint. The reference is to a member that the next layout overwrites. A
// layout made here also refills the hit areas, but the surface gets them only with the next frame.
const AiOpsOverlays &AiOpsMapView::overlays()
{
    if (m_dirty)
        layOut();
    return m_overlays;
}

QImage AiOpsMapView::background(QSize devicePixels, qreal dpr)
{
    QImage out(devicePixels, QImage::Format_ARGB32_Premultiplied);
    // A zero size or a failed allocation gives a null image, on which a painter cannot be opened.
    if (out.isNull())
        return out;
    // Set before the painter opens, so that the drawing below is in logical pixels. For 3840 ×
    // 2160 device pixels at a ratio of 2, w and h are 1920 and 1080, the gradient's centre is
    // (960, 432) and its radius 1188; beyond the radius the edge colour continues.
    out.setDevicePixelRatio(dpr);
    const double w = devicePixels.width() / dpr;
    const double h = devicePixels.height() / dpr;
    QPainter painter(&out);
    // Centred a tenth of the height above the middle; the radius 1.1 × the shorter side.
    QRadialGradient gradient(QPointF(w / 2, h / 2 - 0.1 * h), 1.1 * std::min(w, h));
    gradient.setColorAt(0, QColor::fromRgba(ai_style::kOpsSkyCentre));
    gradient.setColorAt(0.5, QColor::fromRgba(ai_style::kOpsSkyMiddle));
    gradient.setColorAt(1, QColor::fromRgba(ai_style::kOpsSkyEdge));
    painter.fillRect(QRectF(0, 0, w, h), gradient);
    return out;
}

// Composes one frame from the bottom up: the ground, then the map, then the overlays from their
// stored layer. The ground and the overlay layer are kept between frames and rebuilt only when
// their size, pixel ratio or content changes; the map is painted each time once the state is
// loaded.
void AiOpsMapView::paintFrame(AiCanvas &canvas, QSizeF size)
{
    const qreal dpr = canvas.dpr();
    const QSize device = canvas.deviceSize();
    if (m_background.size() != device || m_background.devicePixelRatio() != dpr)
        m_background = background(device, dpr);
    // The background (with the links once they stand still) covers every pixel: copied in place
    // of the canvas's own fill when it can.
    const QImage &ground = m_state->loaded ? m_painter->ground(size, m_background) : m_background;
    // When the ground cannot be copied in place it is drawn through the canvas's painter instead;
    // either way it comes before the map, which would otherwise be covered.
    if (!canvas.cover(ground))
        canvas.painter().drawImage(QPointF(0, 0), ground);
    QImage &image = canvas.image();
    // The canvas's image is the measure here as well as the flag: the blend below works pixel for
    // pixel, so a layer of another size or ratio would land in the wrong place.
    if (m_dirty || m_layer.size() != image.size() || m_layer.devicePixelRatio() != dpr)
        layOut();
    if (m_state->loaded)
        m_painter->paint(canvas, size);
    // The overlays are written straight into the image's bytes, not through a painter, so the
    // canvas's own drawing has to be finished first; anything painted later would lie over them.
    canvas.end();
    // Just the rectangles the overlays occupy are blended, which spares the large empty middle of
    // the layer on every tick. An overlay that does not add itself to `m_layerParts` is drawn into
    // the layer but never reaches the screen.
    for (const QRect &rect : m_layerRects)
        blendOver(image, m_layer, rect);
    m_surface->setHitAreas(m_hits);
}

void AiOpsMapView::layOut()
{
    // Cleared before the work, so a change signalled during the layout sets it again and leads to
    // another one, where clearing it at the end would lose that change.
    m_dirty = false;
    ++m_rebuilds;
    const qreal dpr = m_surface->devicePixelRatioF();
    // Rounded up so that a fractional last pixel is still covered: 1001 × 1.25 = 1251.25 gives
    // 1252. The 1e-9 stops floating-point noise just above a whole number from adding a pixel, and
    // the minimum of 1 keeps the image valid for a view without a size.
    const QSize device(std::max(1, int(std::ceil(width() * dpr - 1e-9))),
                       std::max(1, int(std::ceil(height() * dpr - 1e-9))));
    if (m_layer.size() != device || m_layer.devicePixelRatio() != dpr) {
        m_layer = QImage(device, QImage::Format_ARGB32_Premultiplied);
        m_layer.setDevicePixelRatio(dpr);
    }
    // The image is kept when its size still fits, so the previous overlays must be wiped. The
    // parts and hit areas are emptied for the same reason: the `lay` methods only append to them.
    m_layer.fill(Qt::transparent);
    m_layerParts.clear();
    m_hits.clear();
    QPainter painter(&m_layer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_overlays = lay(&painter);
    QRegion region;
    // Parts are in logical pixels and the blend needs device pixels; `toAlignedRect` rounds
    // outwards, so edge pixels that are partly covered stay in. Adding them to a region matters:
    // overlapping parts come out as separate, non-overlapping rectangles. Blending the parts one
    // by one would apply translucent pixels twice where they overlap.
    for (const QRectF &part : std::as_const(m_layerParts))
        region += QRectF(part.x() * dpr, part.y() * dpr, part.width() * dpr, part.height() * dpr)
                      .toAlignedRect();
    region &= QRect(QPoint(0, 0), m_layer.size());
    m_layerRects.assign(region.begin(), region.end());
}

// Places all overlays and draws them when there is a painter; with a null one it only measures.
// Either way it appends to `m_layerParts` and `m_hits`, so these have to be emptied beforehand, as
// `layOut` does. The order counts: `layTop` sets the `centerArea` that the layer card and the
// banner read, and what comes later is drawn over what came earlier.
AiOpsOverlays AiOpsMapView::lay(QPainter *painter)
{
    AiOpsOverlays out;
    // The view's own size: the surface fills it, and follows it only once laid out.
    const QSizeF size(width(), height());
    out.size = size;
    // One factor for the whole layout: nearly every length and font size below is a design value
    // multiplied by it.
    out.scale = AiViewSurface::scaleFactorFor(size);
    out.loaded = m_state->loaded;
    const double s = out.scale;
    if (!out.loaded) {
        // Until the map has loaded, the middle of the view shows the state's status text, or an
        // ellipsis when there is none.
        out.status = m_state->statusText.isEmpty() ? QStringLiteral("…") : m_state->statusText;
        const QSizeF shown = ovMeasure(m_labels, out.status, 22 * s, 400, size.width() - 40 * s);
        const QPointF at((size.width() - shown.width()) / 2, (size.height() - shown.height()) / 2);
        ovLabel(m_labels, painter, out.status, 22 * s, ai_style::kStatusText, 400, at,
                size.width() - 40 * s);
        m_layerParts.append(QRectF(at, shown).adjusted(-2, -2, 2, 2));
    }
    // The top bar is laid out even before the map has loaded, so going back and changing the
    // language work while it loads or if it cannot.
    layTop(out, painter);
    if (out.loaded) {
        layLayerCard(out, painter);
        layNowCard(out, painter);
        layDetailCard(out, painter);
        layTimeline(out, painter);
        layBanner(out, painter);
    }
    return out;
}

// ---- Top bar

void AiOpsMapView::layTop(AiOpsOverlays &out, QPainter *painter)
{
    const double s = out.scale;
    const double W = out.size.width();
    const double mid = 36 * s;
    const double pad = 18 * s;
    // Null until there is a live answer; further down that counts as stale.
    const aiopsmap::OpsLivePage *live = m_state->liveData ? &*m_state->liveData : nullptr;

    // What the right end needs: live dot and word, clock, pills.
    const QString liveWord = m_state->_s(QStringLiteral("live"));
    const QSizeF liveSize = ovMeasure(m_labels, liveWord, 15 * s, 700);
    out.clock = m_clock->text();
    const QSizeF clockSize = ovMeasure(m_labels, out.clock, 28 * s, 700);
    // The pills exist only when the host can act on a choice; without the callback they take no
    // width and add no hit areas.
    const bool pills = bool(m_host.onLang);
    double pillsWidth = 0;
    std::vector<double> pillWidths;
    if (pills) {
        for (const OvLangChoice &pill : kOvPills) {
            const double w =
                ovMeasure(m_labels, QString::fromLatin1(pill.code).toUpper(), 13 * s, 700).width() +
                20 * s;
            pillWidths.push_back(w);
            pillsWidth += w;
        }
        pillsWidth += 6 * s * 3;
    }
    // The widths in the order they are placed from the left: dot 9, gap 6, word, gap 18, clock,
    // then gap 18 and the pills. The drawing at the end of this method subtracts the same numbers
    // from the right edge, so a change in one place has to be made in the other.
    const double rightCluster = 9 * s + 6 * s + liveSize.width() + 18 * s + clockSize.width() +
                                (pills ? 18 * s + pillsWidth : 0);

    // The left end: back, mark, brand and subtitle, the event counter.
    const bool back = bool(m_host.close);
    const QString subtitle = m_state->_s(QStringLiteral("subtitle"));
    // Without a painter this only measures, so the colour and the position passed are not used.
    const QSizeF brandSize =
        ovSpaced(nullptr, QStringLiteral("BRISEL AI"), 22 * s, 800, 1.5 * s, 0, {});
    const QSizeF subtitleSize = ovMeasure(m_labels, subtitle, 14 * s, 400);
    out.events = aiFmt(m_state->eventCount);
    out.eventsCaption = m_state->_s(QStringLiteral("events")) + QStringLiteral(" · ") +
                        m_state->_s(QStringLiteral("win_15m"));
    const QSizeF countSize = ovMeasure(m_labels, out.events, 34 * s, 800);
    const QSizeF captionSize = ovMeasure(m_labels, out.eventsCaption, 14 * s, 400);
    // Where the brand column begins: the padding, 48 for the back button (40 and a gap of 8) and
    // 52 for the mark (40 and a gap of 12). At scale 1 that is 118 with a back button and 70
    // without. `x` advances by the same steps below.
    const double lead = pad + (back ? 48 * s : 0) + 52 * s;
    const double eventsWidth = countSize.width() + 8 * s + captionSize.width();
    const double columnWidth = std::max(brandSize.width(), subtitleSize.width());
    // A narrow screen puts the counter and the pills on a second line.
    const bool twoRows =
        lead + columnWidth + 26 * s + eventsWidth + 24 * s + rightCluster + pad > W;
    const double barHeight = (twoRows ? 130 : 96) * s;

    if (painter) {
        QLinearGradient shade(QPointF(0, 0), QPointF(0, barHeight));
        shade.setColorAt(0, QColor::fromRgba(kOvBarTop));
        shade.setColorAt(1, QColor::fromRgba(ai_style::kOpsShadeClear));
        painter->fillRect(QRectF(0, 0, W, barHeight), shade);
    }
    m_layerParts.append(QRectF(0, 0, W, barHeight));

    double x = pad;
    if (back) {
        out.backButton = true;
        out.backRect = QRectF(x, mid - 20 * s, 40 * s, 40 * s);
        if (painter) {
            // The icon is fetched at a whole number of logical pixels, at least 1, and at the
            // layer's pixel ratio, then drawn into a square of that same side, so it is not
            // stretched.
            const int side = std::max(1, int(std::lround(24 * s)));
            const QPixmap icon = KIcons::pixmap(QStringLiteral("arrow_back"), side, Qt::white,
                                                m_layer.devicePixelRatio());
            painter->drawPixmap(
                QRectF(out.backRect.center() - QPointF(side / 2.0, side / 2.0), QSizeF(side, side)),
                icon, QRectF(icon.rect()));
        }
        // Recorded outside the painter check, so the button's area exists whether or not anything
        // is drawn.
        m_hits.append({out.backRect, m_host.close,
                       aiTr(aiKitTexts(), m_lang, QStringLiteral("back")), Qt::PointingHandCursor});
        x += 48 * s;
    }
    // The brand mark.
    const QRectF mark(x, mid - 20 * s, 40 * s, 40 * s);
    if (painter) {
        QLinearGradient fill(mark.topLeft(), mark.topRight());
        fill.setColorAt(0, QColor::fromRgba(ai_style::kOpsMarkFrom));
        fill.setColorAt(1, QColor::fromRgba(ai_style::kOpsMarkTo));
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(mark, 10 * s, 10 * s);
        const QString glyph = QStringLiteral("◈");
        const QSizeF g = ovMeasure(m_labels, glyph, 22 * s, 700);
        ovLabel(m_labels, painter, glyph, 22 * s, 0xFFFFFFFF, 700,
                mark.center() - QPointF(g.width() / 2, g.height() / 2), 40 * s);
    }
    x += 52 * s;
    // Brand and subtitle.
    const double rightStart =
        W - pad - (twoRows ? rightCluster - (pills ? 18 * s + pillsWidth : 0) : rightCluster);
    // What the brand and subtitle may use. On one row the counter stands between them and the
    // right end, so its width and both gaps are taken off; on two rows it has moved down and only
    // a gap of 16 remains. `rightStart` leaves the pills out on two rows, as they have moved down
    // too.
    const double columnRoom = std::max(
        0.0, (twoRows ? rightStart - 16 * s : rightStart - 24 * s - eventsWidth - 26 * s) - x);
    const double columnTop = mid - (brandSize.height() + subtitleSize.height()) / 2;
    if (painter) {
        painter->save();
        // The spaced brand text is never shortened to a width, so a clip keeps it out of whatever
        // stands to its right. The subtitle needs none, since its label is given the room
        // directly.
        painter->setClipRect(QRectF(x, 0, columnRoom, barHeight));
        ovSpaced(painter, QStringLiteral("BRISEL AI"), 22 * s, 800, 1.5 * s, 0xFFFFFFFF,
                 QPointF(x, columnTop));
        painter->restore();
    }
    ovLabel(m_labels, painter, subtitle, 14 * s, kOvText, 400,
            QPointF(x, columnTop + brandSize.height()), columnRoom);
    // The counter.
    const double eventsX = twoRows ? x : x + std::min(columnWidth, columnRoom) + 26 * s;
    // Counter and caption are placed from their bottom edge, since their font sizes differ. On one
    // row that edge is 56 at scale 1, level with the bottom of the brand mark; on two rows it is
    // 112, within the bar's 130.
    const double eventsBottom = twoRows ? 112 * s : mid + 20 * s;
    ovLabel(m_labels, painter, out.events, 34 * s, kOvSky, 800,
            QPointF(eventsX, eventsBottom - countSize.height()), 4000);
    // The caption is raised by 4 because the larger counter has more space below its letters. On
    // two rows its room also ends 18 before the pills, which share that line.
    ovLabel(
        m_labels, painter, out.eventsCaption, 14 * s, kOvText, 400,
        QPointF(eventsX + countSize.width() + 8 * s, eventsBottom - captionSize.height() - 4 * s),
        std::max(0.0, W - pad - eventsX - countSize.width() - 8 * s -
                          (twoRows ? pillsWidth + 18 * s : 0)));

    // Right end, from the right edge: pills, clock, live.
    double r = W - pad;
    if (pills) {
        const double pillY = twoRows ? 96 * s - 13 * s : mid - 13 * s;
        const QString current = m_state->_lang();
        // Pills are placed from the right edge inwards, so the loop runs from last to first, and
        // inserting at the front brings `out.pills` back to reading order. The hit areas are
        // appended in the order of the loop.
        for (int i = int(kOvPills.size()) - 1; i >= 0; --i) {
            const OvLangChoice &pill = kOvPills[std::size_t(i)];
            const QString code = QString::fromLatin1(pill.code);
            const double w = pillWidths[std::size_t(i)];
            const QRectF rect(r - w, pillY, w, 26 * s);
            const bool active = code == current;
            out.pills.insert(out.pills.begin(), {code, rect, active});
            if (painter) {
                painter->setPen(Qt::NoPen);
                painter->setBrush(QColor::fromRgba(active ? kOvPillOn : kOvPillOff));
                painter->drawRoundedRect(rect, 13 * s, 13 * s);
            }
            const QString text = code.toUpper();
            const QSizeF t = ovMeasure(m_labels, text, 13 * s, 700);
            ovLabel(m_labels, painter, text, 13 * s, 0xFFFFFFFF, 700,
                    rect.center() - QPointF(t.width() / 2, t.height() / 2), w);
            // The callback and the code are captured by value, because the hit area is used long
            // after this loop's variables are gone.
            const std::function<void(const QString &)> onLang = m_host.onLang;
            m_hits.append({rect, [onLang, code] { onLang(code); }, QString::fromUtf8(pill.name),
                           Qt::PointingHandCursor});
            // After the leftmost pill this has moved one gap too far; the step after the loop
            // gives those 6 back and takes the 18 before the clock instead.
            r -= w + 6 * s;
        }
        // On a narrow screen the pills have the second line to themselves.
        r = twoRows ? W - pad : r + 6 * s - 18 * s;
    }
    r -= clockSize.width();
    ovLabel(m_labels, painter, out.clock, 28 * s, 0xFFFFFFFF, 700,
            QPointF(r, mid - clockSize.height() / 2), 4000);
    r -= 18 * s + liveSize.width();
    ovLabel(m_labels, painter, liveWord, 15 * s, kOvText, 700,
            QPointF(r, mid - liveSize.height() / 2), 4000);
    // No answer yet and an answer marked stale look the same: a slate dot instead of an amber one.
    const bool stale = !live || live->stale;
    out.liveDot = stale ? kOvSlateDot : kOvAmberDot;
    // The centre lies the gap of 6 and the dot's radius of 4.5 to the left of the word, which
    // fills the 9 + 6 reserved for it in `rightCluster`.
    ovDot(painter, QPointF(r - 6 * s - 4.5 * s, mid), 9 * s, out.liveDot);

    // Where the layer card and the banner are centred.
    const double inset = W > kOvInsetFrom ? 450 * s : 0;
    const double below = twoRows ? 40 * s : 0;
    // The 450 taken off the right covers the status card, which is 420 wide with a margin of 18,
    // and leaves 12 between them. At scale 1 a width of 1200 gives an area 750 wide, centred at
    // 375. With two rows the area starts 40 lower, so the cards in it clear the taller bar.
    out.centerArea = QRectF(0, below, std::max(0.0, W - inset), out.size.height() - below);
}

// ---- Layer card

void AiOpsMapView::layLayerCard(AiOpsOverlays &out, QPainter *painter)
{
    // A negative index means that no layer is in focus, and then there is no card.
    const int index = m_state->focusIndex;
    if (index < 0)
        return;
    const double s = out.scale;
    out.layerCard = true;
    const QStringList names = m_state->_sl(QStringLiteral("levels"));
    const QStringList descs = m_state->_sl(QStringLiteral("level_desc"));
    // The index counts from 0 and the text from 1, so index 2 reads "3/7". A translation with
    // fewer names or descriptions than layers leaves that part empty instead of reading past the
    // list.
    out.layerTitle = m_state->_s(QStringLiteral("step")) + u' ' + QString::number(index + 1) +
                     QStringLiteral("/7 — ") + (index < names.size() ? names.at(index) : QString());
    out.layerDesc = index < descs.size() ? descs.at(index) : QString();
    // An index beyond the known levels gives an empty code, for which `layerColor` returns its
    // fallback colour.
    const QString level = index < int(aiopsmap::kLevels.size())
                              ? QLatin1String(aiopsmap::kLevels[std::size_t(index)])
                              : QString();
    out.layerBorder = AiOpsPainter::layerColor(level);
    const QRectF area = out.centerArea;
    // The room for text: 24 for outer margins and 44 for the padding of 22 on each side. The card
    // is then made as wide as the wider of its two texts, so it shrinks around short ones.
    const double room = std::max(0.0, area.width() - 24 * s - 44 * s);
    const QSizeF title = ovMeasure(m_labels, out.layerTitle, 28 * s, 800, room);
    const QSizeF desc = ovMeasure(m_labels, out.layerDesc, 17 * s, 400, room);
    const double width = std::max(title.width(), desc.width()) + 44 * s;
    const double height = 12 * s + title.height() + 4 * s + desc.height() + 12 * s;
    out.layerRect = QRectF(area.center().x() - width / 2, area.top() + 78 * s, width, height);
    ovCard(painter, out.layerRect, 14 * s, kOvCardFill, ovRgba(out.layerBorder, 0.6), 1.5 * s);
    ovLabel(m_labels, painter, out.layerTitle, 28 * s, 0xFFFFFFFF, 800,
            QPointF(out.layerRect.center().x() - title.width() / 2, out.layerRect.top() + 12 * s),
            room);
    ovLabel(m_labels, painter, out.layerDesc, 17 * s, kOvText, 400,
            QPointF(out.layerRect.center().x() - desc.width() / 2,
                    out.layerRect.top() + 16 * s + title.height()),
            room);
    // Two pixels more on each side, so that the smoothed edge of the card is blended with it. The
    // other cards do the same.
    m_layerParts.append(out.layerRect.adjusted(-2, -2, 2, 2));
}

// ---- Now card

QString AiOpsMapView::ago(double seconds)
{
    // A start time ahead of the local clock would give a negative age; it counts as 0. Each unit
    // is rounded to the nearest: 90 seconds read "2min", 3599 read "60min" because the hour begins
    // at 3600, and 5400 read "2h".
    const double a = std::max(0.0, std::round(seconds));
    if (a < 60)
        return QString::number(qint64(a)) + u's';
    if (a < 3600)
        return QString::number(qint64(std::round(a / 60))) + QStringLiteral("min");
    return QString::number(qint64(std::round(a / 3600))) + u'h';
}

QString AiOpsMapView::cleanLabel(const QString &label)
{
    // Both patterns are anchored and need white space next to the word, so the words are dropped
    // only at their own end of the label, and a label that consists of one of them alone stays
    // whole. Being static, they are compiled once.
    static const QRegularExpression kLead(QStringLiteral("^Claude\\s+"));
    static const QRegularExpression kTrail(QStringLiteral("\\s+Velmar$"));
    QString out = label;
    out.remove(kLead);
    out.remove(kTrail);
    return out;
}

AiOpsOverlays::AccountMark AiOpsMapView::chip(const aiopsmap::OpsAccount &account,
                                              const QString &inUse)
{
    AiOpsOverlays::AccountMark out;
    out.text = cleanLabel(account.label);
    // An empty `inUse` means no account is in use; without this check an account with an empty
    // engine id would match it.
    const bool used = !inUse.isEmpty() && account.engineId == inUse;
    const bool exhausted = account.exhausted;
    out.border = used ? kOvAmber : 0x334A5A7A;
    // Being in use wins over being exhausted for the text and border, while the reddish fill
    // depends on exhaustion alone. An account that is both has amber text on the reddish fill.
    out.color = used ? kOvAmber : exhausted ? 0xFFFCA5A5 : kOvPale;
    out.fill = exhausted ? 0x33EF4444 : 0x00000000;
    return out;
}

void AiOpsMapView::layNowCard(AiOpsOverlays &out, QPainter *painter)
{
    const double W = out.size.width();
    if (W <= kOvNowCardFrom)
        return;
    const double s = out.scale;
    out.nowCard = true;
    // An empty answer stands in until the first real one, so the card keeps its rows and the code
    // below needs no null checks. It is static because `live` is a reference and needs an object
    // that outlives the expression.
    static const aiopsmap::OpsLivePage kNone;
    const aiopsmap::OpsLivePage &live = m_state->liveData ? *m_state->liveData : kNone;
    const double now = m_state->_now();
    const double width = 420 * s;
    const double pad = 14 * s;
    const double left = W - 18 * s - width;
    const double inner = width - 2 * pad;
    const double x = left + pad;

    // Contents first (the card's height follows them), then the card under them.
    struct Line {
        // Each line is measured into this list first and drawn from it afterwards. `height`
        // includes the line's own padding and is the one number both passes share, so the card's
        // size and the positions inside it cannot drift apart.
        enum Kind { chips, row, divider, agent, dim } kind;
        QString label;
        QString value;
        double height;
    };
    std::vector<Line> lines;
    for (const aiopsmap::OpsAccount &account : live.accounts)
        out.chips.push_back(chip(account, live.inUse));
    // The chips go beside the label when all fit, else on lines of their own below it.
    const QString cascadeLabel = m_state->_s(QStringLiteral("cascade_turn"));
    // Measured on a text with both a tall letter and a descender, so all chips have one height
    // whatever their labels contain.
    const double chipHeight =
        ovMeasure(m_labels, QStringLiteral("Ag"), 13 * s, 600).height() + 6 * s;
    const QSizeF cascadeSize = ovMeasure(m_labels, cascadeLabel, 14 * s, 400, inner);
    std::vector<double> chipWidths;
    double chipsWidth = 0;
    for (const AiOpsOverlays::AccountMark &c : out.chips) {
        chipWidths.push_back(
            std::min(inner, ovMeasure(m_labels, c.text, 13 * s, 600).width() + 16 * s));
        // A gap of 5 precedes every chip but the first: at scale 1, three chips of 60 take 190.
        // With a label 100 wide, 100 + 8 + 190 = 298 fits the inner width of 392, so the chips go
        // beside it and start at 392 − 190 = 202.
        chipsWidth += chipWidths.back() + (chipWidths.size() > 1 ? 5 * s : 0);
    }
    const bool chipsBeside = cascadeSize.width() + 8 * s + chipsWidth <= inner;
    std::vector<QPointF> chipAt; // offsets from the line's top left
    double chipsHeight = 0;
    if (chipsBeside) {
        double cx = inner - chipsWidth;
        for (double w : chipWidths) {
            chipAt.emplace_back(cx, 0);
            cx += w + 5 * s;
        }
        chipsHeight = out.chips.empty() ? 0 : chipHeight;
    } else {
        double cx = 0;
        double cy = cascadeSize.height() + 4 * s;
        for (double w : chipWidths) {
            // A chip that would pass the right edge starts a new line, except at the start of a
            // line: one as wide as the card would otherwise leave an empty line above it.
            if (cx > 0 && cx + w > inner) {
                cx = 0;
                cy += chipHeight + 5 * s;
            }
            chipAt.emplace_back(cx, cy);
            cx += w + 5 * s;
        }
        chipsHeight = cy + chipHeight;
    }
    lines.push_back({Line::chips, cascadeLabel, {}, std::max(chipsHeight, cascadeSize.height())});
    lines.push_back({Line::divider, {}, {}, 14});

    const auto rowHeight = [&](const QString &l, const QString &v) {
        return 10 * s + std::max(ovMeasure(m_labels, l, 14 * s, 400).height(),
                                 ovMeasure(m_labels, v, 15 * s, 700).height());
    };
    out.resolver = QString::number(live.resolverWorking) + u'/' + live.resolverWorkers + u' ' +
                   m_state->_s(QStringLiteral("working")) + QStringLiteral(" · ") +
                   live.resolverQueue + u' ' + m_state->_s(QStringLiteral("queue")) +
                   QStringLiteral(" · ") + live.resolverToday + u' ' +
                   m_state->_s(QStringLiteral("today"));
    const QString resolverLabel = m_state->_s(QStringLiteral("resolver_now"));
    lines.push_back(
        {Line::row, resolverLabel, out.resolver, rowHeight(resolverLabel, out.resolver)});
    lines.push_back({Line::divider, {}, {}, 10});

    out.delegate = QString::number(live.running.size()) + u' ' +
                   m_state->_s(QStringLiteral("running")) + QStringLiteral(" · ") + live.opsToday +
                   u' ' + m_state->_s(QStringLiteral("today"));
    const QString delegateLabel = m_state->_s(QStringLiteral("delegar_now"));
    lines.push_back(
        {Line::row, delegateLabel, out.delegate, rowHeight(delegateLabel, out.delegate)});
    const double agentHeight =
        ovMeasure(m_labels, QStringLiteral("Ag"), 13 * s, 400).height() + 4 * s;
    if (live.running.isEmpty()) {
        out.noneRunning = true;
        out.running.append(m_state->_s(QStringLiteral("none_running")));
        lines.push_back({Line::dim, out.running.back(), {}, agentHeight});
    } else {
        int shown = 0;
        for (const aiopsmap::OpsRun &run : live.running) {
            // At most six runs are listed, which bounds the card's height; the count in the row
            // above still covers all of them.
            if (shown++ >= 6)
                break;
            // A run without a start time is given the current one, so its age reads "0s".
            const QString line = run.name + QStringLiteral(" · ") + run.model +
                                 QStringLiteral(" · ") + ago(now - run.started.value_or(now));
            out.running.append(line);
            lines.push_back({Line::agent, line, {}, agentHeight});
        }
    }
    lines.push_back({Line::divider, {}, {}, 14});

    out.velia = live.vibeRuns + u' ' + m_state->_s(QStringLiteral("vibe")) + QStringLiteral(" · ") +
                ovNumberText(live.veliaEvents) + u' ' + m_state->_s(QStringLiteral("events"));
    const QString veliaLabel = m_state->_s(QStringLiteral("velia_now"));
    lines.push_back({Line::row, veliaLabel, out.velia, rowHeight(veliaLabel, out.velia)});
    // Shows 0 until the map itself has arrived.
    out.offline = QString::number(m_state->mapData ? m_state->mapData->offline : 0);
    const QString offlineLabel = m_state->_s(QStringLiteral("offline"));
    lines.push_back({Line::row, offlineLabel, out.offline, rowHeight(offlineLabel, out.offline)});

    double height = 2 * pad;
    for (const Line &line : lines)
        height += line.height;
    out.nowRect = QRectF(left, 74 * s, width, height);
    ovCard(painter, out.nowRect, 14 * s, kOvCardFill, QColor::fromRgba(kOvCardEdge), 1);
    m_layerParts.append(out.nowRect.adjusted(-2, -2, 2, 2));

    // The second pass repeats the order and heights of the list, so each kind has to draw within
    // the `height` it was given when measured.
    double y = out.nowRect.top() + pad;
    for (const Line &line : lines) {
        switch (line.kind) {
        case Line::chips: {
            const double labelRoom =
                chipsBeside ? std::max(0.0, inner - chipsWidth - 8 * s) : inner;
            const double labelTop = chipsBeside ? y + (chipHeight - cascadeSize.height()) / 2 : y;
            ovLabel(m_labels, painter, line.label, 14 * s, kOvText, 400, QPointF(x, labelTop),
                    labelRoom);
            for (std::size_t i = 0; i < out.chips.size(); ++i) {
                const AiOpsOverlays::AccountMark &c = out.chips[i];
                const QRectF rect(QPointF(x, y) + chipAt[i], QSizeF(chipWidths[i], chipHeight));
                if (painter) {
                    painter->setPen(QPen(QColor::fromRgba(c.border), 1));
                    painter->setBrush(QColor::fromRgba(c.fill));
                    painter->drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 9 * s, 9 * s);
                }
                // Measured with the same width limit that the drawing uses, so a label that had to
                // be fitted is centred by its fitted size.
                const QSizeF t = ovMeasure(m_labels, c.text, 13 * s, 600, chipWidths[i] - 8 * s);
                ovLabel(m_labels, painter, c.text, 13 * s, c.color, 600,
                        rect.center() - QPointF(t.width() / 2, t.height() / 2),
                        chipWidths[i] - 8 * s);
            }
            break;
        }
        case Line::divider:
            if (painter) {
                painter->setPen(QPen(QColor::fromRgba(kOvDivider), 1));
                painter->drawLine(QPointF(x, y + line.height / 2),
                                  QPointF(x + inner, y + line.height / 2));
            }
            break;
        case Line::row: {
            // The value is placed first, against the right edge, and the label gets what is left
            // after a gap of 8. When space runs out the label gives way, not the number.
            const QSizeF v = ovMeasure(m_labels, line.value, 15 * s, 700, inner);
            ovLabel(m_labels, painter, line.value, 15 * s, 0xFFFFFFFF, 700,
                    QPointF(x + inner - v.width(), y + 5 * s), inner);
            ovLabel(m_labels, painter, line.label, 14 * s, kOvMuted, 400, QPointF(x, y + 5 * s),
                    std::max(0.0, inner - v.width() - 8 * s));
            break;
        }
        case Line::agent:
            ovDot(painter, QPointF(x + 3.5 * s, y + line.height / 2), 7 * s, kOvOrange);
            ovLabel(m_labels, painter, line.label, 13 * s, kOvText, 400,
                    QPointF(x + 15 * s, y + 2 * s), inner - 15 * s);
            break;
        case Line::dim:
            ovLabel(m_labels, painter, line.label, 13 * s, 0x999FB4D8, 400, QPointF(x, y + 2 * s),
                    inner);
            break;
        }
        y += line.height;
    }
}

// ---- Detail card

void AiOpsMapView::layDetailCard(AiOpsOverlays &out, QPainter *painter)
{
    const AiOpsNodePtr node = m_state->selected;
    // The card exists only while a node is selected.
    if (!node)
        return;
    const double s = out.scale;
    out.detailCard = true;
    const aiopsmap::OpsNodeRecord &record = node->record;
    const QRgb color = AiOpsPainter::layerColor(node->level());
    out.detailBorder = color;
    out.detailTitle = m_state->_text(record.label);
    const QString &value = record.value;
    if (!value.isEmpty()) {
        const QString unit = m_state->_tok(record.unit);
        out.detailValue = unit.isEmpty() ? value : value + u' ' + unit;
        out.detailValueColor = node->inUse() ? kOvAmber : color;
    }
    out.detailDesc = m_state->_text(record.desc);
    for (const auto &[key, text] : record.meta) {
        // At most five details are shown, in the order the record holds them, so a long record
        // cannot make the card grow without limit.
        if (out.meta.size() >= 5)
            break;
        out.meta.append(m_state->_tok(key) + QStringLiteral(": ") +
                        (text.isEmpty() ? QString() : m_state->_tok(text)));
    }

    const double W = out.size.width();
    // 520 wide at most; on a narrow view, the full width less a margin of 18 on each side.
    const double width = std::min(520 * s, W - 36 * s);
    const double pad = 16 * s;
    const double inner = std::max(0.0, width - 2 * pad);
    const QSizeF title = ovMeasure(m_labels, out.detailTitle, 24 * s, 800, inner);
    const QSizeF valueSize = out.detailValue.isEmpty()
                                 ? QSizeF()
                                 : ovMeasure(m_labels, out.detailValue, 17 * s, 700, inner);
    const QFont descFont = vaduFont(16 * s, 400);
    // The box is far taller than any text, so only its width decides where lines wrap. Font and
    // flags have to be the same as in the drawing below, or the text would wrap differently from
    // its measured height.
    const QRectF descBox =
        out.detailDesc.isEmpty()
            ? QRectF()
            : QFontMetricsF(descFont).boundingRect(
                  QRectF(0, 0, inner, 1e6), Qt::TextWordWrap | Qt::AlignLeft, out.detailDesc);
    const double metaLine = ovMeasure(m_labels, QStringLiteral("Ag"), 14 * s, 400).height() + 2 * s;
    const double height = 2 * pad + title.height() + valueSize.height() + 6 * s + descBox.height() +
                          (out.meta.isEmpty() ? 0 : 4 * s) + metaLine * double(out.meta.size());
    // The card is fixed at its bottom, 150 above the view's lower edge, and grows upwards with its
    // content. The timeline is 118 high, so 32 stay free between them.
    out.detailRect = QRectF(18 * s, out.size.height() - 150 * s - height, width, height);
    ovCard(painter, out.detailRect, 14 * s, kOvCardFill, ovRgba(color, 0.7), 1.5 * s);
    m_layerParts.append(out.detailRect.adjusted(-2, -2, 2, 2));
    const double x = out.detailRect.left() + pad;
    double y = out.detailRect.top() + pad;
    ovLabel(m_labels, painter, out.detailTitle, 24 * s, 0xFFFFFFFF, 800, QPointF(x, y), inner);
    y += title.height();
    if (!out.detailValue.isEmpty()) {
        ovLabel(m_labels, painter, out.detailValue, 17 * s, out.detailValueColor, 700,
                QPointF(x, y), inner);
        y += valueSize.height();
    }
    y += 6 * s;
    if (painter && !out.detailDesc.isEmpty()) {
        painter->setFont(descFont);
        painter->setPen(QColor::fromRgba(kOvPale));
        painter->drawText(QRectF(x, y, inner, descBox.height() + 2),
                          Qt::TextWordWrap | Qt::AlignLeft, out.detailDesc);
    }
    y += descBox.height() + (out.meta.isEmpty() ? 0 : 4 * s);
    for (const QString &line : std::as_const(out.meta)) {
        ovLabel(m_labels, painter, line, 14 * s, kOvMuted, 400, QPointF(x, y), inner);
        y += metaLine;
    }
}

// ---- Timeline

void AiOpsMapView::layTimeline(AiOpsOverlays &out, QPainter *painter)
{
    const double s = out.scale;
    const double W = out.size.width();
    const double H = out.size.height();
    out.timeline = true;
    out.timelineRect = QRectF(0, H - 118 * s, W, 118 * s);
    if (painter) {
        QLinearGradient shade(out.timelineRect.bottomLeft(), out.timelineRect.topLeft());
        shade.setColorAt(0, QColor::fromRgba(kOvBarTop));
        shade.setColorAt(1, QColor::fromRgba(ai_style::kOpsShadeClear));
        painter->fillRect(out.timelineRect, shade);
    }
    m_layerParts.append(out.timelineRect);
    const double top = out.timelineRect.top() + 10 * s;
    const double bottom = out.timelineRect.bottom() - 10 * s;
    const double innerLeft = 18 * s;
    // Two margins of 18 and a gap of 22 come off, and the rest is split 5 to 4. At scale 1 a width
    // of 958 leaves 900: the histogram takes 500 from 18, and the events take 400 from 540, ending
    // at 940.
    const double room = std::max(0.0, W - 36 * s - 22 * s);
    const double leftWidth = room * 5 / 9;
    const double rightLeft = innerLeft + leftWidth + 22 * s;
    const double rightWidth = room * 4 / 9;

    // Left: heading and histogram.
    const QSizeF heading = ovSpaced(painter, m_state->_s(QStringLiteral("timeline")).toUpper(),
                                    12 * s, 600, 1.2 * s, kOvMuted, QPointF(innerLeft, top));
    // The heading is called for its drawing alone; its size is not needed, since the bars are
    // placed from the bottom.
    Q_UNUSED(heading);
    static const aiopsmap::OpsLivePage kNone;
    const aiopsmap::OpsLivePage &live = m_state->liveData ? *m_state->liveData : kNone;
    const QList<double> &hist = live.hist;
    const QList<bool> &big = live.histBig;
    if (!hist.empty()) {
        // The highest bar sets the scale, but never with a value below 1, so a histogram of zeros
        // does not divide by zero.
        const double m = std::max(1.0, *std::max_element(hist.begin(), hist.end()));
        const double bw = leftWidth / double(hist.size());
        for (qsizetype i = 0; i < hist.size(); ++i) {
            // The highest bar is 56 tall, and an empty slot keeps a stub of 2 so that the time
            // axis stays visible. Values of 4, 2 and 0 at scale 1 give 56, 28 and 2.
            const double h = std::max(2.0, 56 * s * hist.at(i) / m);
            const QRectF bar(innerLeft + bw * double(i) + 1.5 * s, bottom - h,
                             std::max(0.0, bw - 3 * s), h);
            out.bars.push_back(bar);
            if (painter)
                painter->fillRect(bar, QColor::fromRgba(kOvBar));
            // The list of marks may be shorter than the histogram; slots beyond its end have no
            // dot.
            if (i < big.size() && big.at(i)) {
                // The centre is 6 above the bar, so a dot 6 across leaves a gap of 3.
                const QPointF c(bar.center().x(), bar.top() - 3 * s - 3 * s);
                out.bigDots.push_back(c);
                ovDot(painter, c, 6 * s, kOvAmber);
            }
        }
    }

    // Right: the latest events, newest first, on the bottom edge.
    const double lineHeight = 14 * s * 1.6 + 2 * s;
    // How many lines fit: at scale 1 a line takes 14 × 1.6 + 2 = 24.4 and the strip has 98, so 4.
    // The 1e-9 keeps rounding noise from dropping a line that fits exactly, and at least one is
    // allowed however small the view.
    out.eventRoom = std::max(1, int(std::floor((bottom - top) / lineHeight + 1e-9)));
    const int count = std::min(out.eventRoom, int(m_state->recentEvents.size()));
    // The block is pushed down so that its last line ends on the bottom edge. With fewer events
    // than room the free space is above, and the newest event is the block's top line.
    double y = bottom - lineHeight * count;
    for (int i = 0; i < count; ++i) {
        const aiopsmap::OpsEvent &event = m_state->recentEvents[std::size_t(i)];
        const QString &kind = event.kind;
        const bool known = aiopsmap::knownKind(kind);
        AiOpsOverlays::EventLine line;
        // A kind the map does not know still gets a line, with the painter's fallback colour and
        // no emoji. Its text then begins with the separating space, which is trimmed where the
        // text is measured and drawn; `out.eventLines` keeps it.
        line.dot = known ? aiopsmap::kindColor(kind) : AiOpsPainter::kFallbackLayer;
        const QString emoji = known ? aiopsmap::kindEmoji(kind) : QString();
        line.text = emoji + u' ' + m_state->_kind(kind);
        if (!event.label.isEmpty())
            line.text += QStringLiteral(" · ") + event.label;
        line.time = m_state->_hhmm(event.t);
        const double lineTop = y + 2 * s;
        const double mid = lineTop + (lineHeight - 2 * s) / 2;
        ovDot(painter, QPointF(rightLeft + 3.5 * s, mid), 7 * s, line.dot);
        const QSizeF time = ovMeasure(m_labels, line.time, 13 * s, 400);
        ovLabel(m_labels, painter, line.time, 13 * s, kOvMuted, 400,
                QPointF(rightLeft + rightWidth - time.width(), mid - time.height() / 2), 4000);
        const double textLeft = rightLeft + 15 * s;
        // The time is right-aligned and keeps its full width; the event's text has to fit in what
        // remains after a gap of 8.
        const double textRoom = std::max(0.0, rightWidth - 15 * s - time.width() - 8 * s);
        const QSizeF text = ovMeasure(m_labels, line.text.trimmed(), 14 * s, 400, textRoom);
        ovLabel(m_labels, painter, line.text.trimmed(), 14 * s, kOvText, 400,
                QPointF(textLeft, mid - text.height() / 2), textRoom);
        out.eventLines.push_back(line);
        y += lineHeight;
    }
}

// ---- Caption banner

void AiOpsMapView::layBanner(AiOpsOverlays &out, QPainter *painter)
{
    if (!m_state->caption)
        return;
    const double s = out.scale;
    out.banner = true;
    out.bannerText = *m_state->caption;
    const QRectF area = out.centerArea;
    // The room for text: 24 for outer margins and 36 for the padding of 18 on each side.
    const double room = std::max(0.0, area.width() - 24 * s - 36 * s);
    const QSizeF text = ovMeasure(m_labels, out.bannerText, 22 * s, 800, room);
    const double width = text.width() + 36 * s;
    const double height = text.height() + 16 * s;
    // With a layer in focus the banner starts at 170 to make way for the layer card, which starts
    // at 78 in the same area; without one it moves up to 90.
    const double top = area.top() + (m_state->focusIndex >= 0 ? 170 : 90) * s;
    out.bannerRect = QRectF(area.center().x() - width / 2, top, width, height);
    ovCard(painter, out.bannerRect, 12 * s, kOvBannerFill, QColor::fromRgba(kOvBannerEdge),
           1.5 * s);
    ovLabel(m_labels, painter, out.bannerText, 22 * s, kOvBannerText, 800,
            QPointF(out.bannerRect.left() + 18 * s, top + 8 * s), room);
    m_layerParts.append(out.bannerRect.adjusted(-2, -2, 2, 2));
}

// ---- The kit's builder

QWidget *vaduAiOpsMapView(AiScreenSource *source, const QString &lang, const VaduHost &host,
                          QWidget *parent)
{
    // With a parent the view is deleted along with it, as with any Qt child widget; with a null
    // parent that is up to the caller.
    return new AiOpsMapView(source, lang, host, parent);
}
