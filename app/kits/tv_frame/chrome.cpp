#include "kits/tv_frame/chrome.h"

#include "core/detach.h"
#include "core/media_cache.h"
#include "core/timers.h"
#include "core/wall_clock.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_frame/tv_frame_style.h"
#include "ui/kit/tabular.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRawFont>
#include <QStaticText>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTimeZone>

#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <typeinfo>
#include <vector>

namespace {

using tv_frame_style::chrome::kLiveGreen;
using tv_frame_style::chrome::kOffGrey;
constexpr double kHaloMax = 8;

} // namespace

// ---- live dot

VaduPulse::VaduPulse(bool on, qreal size, bool animate, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_on(on), m_size(size), m_animate(animate),
      m_timer(KTimers::make(this))
{
    m_timer->setInterval(std::chrono::milliseconds(100));
    connect(m_timer, &KTimer::timeout, this, &VaduPulse::tick);
    m_timer->start();
}

void VaduPulse::setOn(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    update();
}

void VaduPulse::tick()
{
    const bool shown = haloShows();
    m_phase = std::fmod(m_phase + 0.05, 1.0);
    // Floating steps would leave 0.9999…: a whole pulse is 20 ticks.
    if (m_phase > 0.9999 || m_phase < 1e-9)
        m_phase = 0;
    // Between the fading out of one pulse and the start of the next the dot stays as it is.
    if (m_on && m_animate && (shown || haloShows()))
        update();
}

bool VaduPulse::haloShows() const
{
    QColor halo(kLiveGreen);
    halo.setAlphaF(float(haloOpacity()));
    return haloSpread() > 0 && halo.alpha() > 0;
}

double VaduPulse::haloSpread() const
{
    if (!m_on || !m_animate)
        return 0;
    return std::clamp(m_phase / 0.7, 0.0, 1.0) * kHaloMax;
}

double VaduPulse::haloOpacity() const
{
    if (!m_on || !m_animate)
        return 0;
    return (1 - std::clamp(m_phase / 0.7, 0.0, 1.0)) * 0.53;
}

QRectF VaduPulse::boundingRect() const
{
    const qreal r = m_size / 2 + kHaloMax;
    return {-r, -r, 2 * r, 2 * r};
}

int VaduPulse::haloStep() const
{
    if (!m_on || !haloShows())
        return -1;
    return int(std::clamp<long>(std::lround(m_phase * 20), 0, 19));
}

const QPainterPath &VaduPulse::ring(int step)
{
    std::optional<QPainterPath> &ring = m_rings[std::size_t(step)];
    if (!ring) {
        const qreal r = m_size / 2;
        const double spread = haloSpread();
        QPainterPath outer;
        outer.addEllipse(QPointF(0, 0), r + spread, r + spread);
        QPainterPath dot;
        dot.addEllipse(QPointF(0, 0), r, r);
        ring = outer.subtracted(dot);
    }
    return *ring;
}

void VaduPulse::fill(QPainter &painter, int step)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal r = m_size / 2;
    if (!m_on) {
        painter.setBrush(QColor(kOffGrey));
        painter.drawEllipse(QPointF(0, 0), r, r);
        return;
    }
    if (step >= 0) {
        QColor halo(kLiveGreen);
        halo.setAlphaF(float(haloOpacity()));
        painter.setBrush(halo);
        const QPainterPath &path = ring(step);
        // Qt's raster engine hands the spans of an anti-aliased ring this size to its thread
        // pool in one fill and waits for them, which costs more than the fill: the ring goes in
        // bands of a few device rows, each pixel covered as by one fill.
        const QTransform device = painter.deviceTransform();
        if (device.type() <= QTransform::TxScale && device.isInvertible()) {
            constexpr int kBand = 4;
            const QRect rows = device.mapRect(path.boundingRect()).toAlignedRect();
            const QTransform back = device.inverted();
            for (int top = rows.top(); top <= rows.bottom(); top += kBand) {
                painter.save();
                painter.setClipRect(back.mapRect(QRectF(rows.left(), top, rows.width(), kBand)),
                                    Qt::IntersectClip);
                painter.drawPath(path);
                painter.restore();
            }
        } else {
            painter.drawPath(path);
        }
    }
    painter.setBrush(QColor(kLiveGreen));
    painter.drawEllipse(QPointF(0, 0), r, r);
}

const VaduPulse::Layers *VaduPulse::layers(const QTransform &device, int step)
{
    // The pixel the dot's box starts in, and where the dot's centre lies within it.
    const QRect pixels = device.mapRect(boundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
    const qreal dx = device.dx() - pixels.left();
    const qreal dy = device.dy() - pixels.top();
    for (const Layers &kept : m_layers) {
        if (kept.step == step && kept.on == m_on && kept.scaleX == device.m11() &&
            kept.scaleY == device.m22() && kept.dx == dx && kept.dy == dy)
            return &kept;
    }
    if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > 40'000)
        return nullptr;
    if (m_layers.size() >= 64)
        m_layers.clear();
    Layers made;
    made.step = step;
    made.on = m_on;
    made.scaleX = device.m11();
    made.scaleY = device.m22();
    made.dx = dx;
    made.dy = dy;
    made.origin = pixels.topLeft();
    const QTransform local(device.m11(), 0, 0, device.m22(), dx, dy);
    const auto layer = [&](const std::function<void(QPainter &)> &draw) {
        QImage image(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter into(&image);
        into.setTransform(local);
        into.setRenderHint(QPainter::Antialiasing);
        into.setPen(Qt::NoPen);
        draw(into);
        into.end();
        return image;
    };
    const qreal r = m_size / 2;
    if (m_on && step >= 0) {
        made.ring = layer([&](QPainter &into) {
            QColor halo(kLiveGreen);
            halo.setAlphaF(float(haloOpacity()));
            into.setBrush(halo);
            into.drawPath(ring(step));
        });
    }
    made.dot = layer([&](QPainter &into) {
        into.setBrush(QColor(m_on ? kLiveGreen : kOffGrey));
        into.drawEllipse(QPointF(0, 0), r, r);
    });
    m_layers.push_back(std::move(made));
    return &m_layers.back();
}

void VaduPulse::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const int step = haloStep();
    // A second's repaint lays the step's kept layers over the device instead of filling the
    // ring and the dot again (a ring this size goes to Qt's thread pool in one fill). Each
    // layer's pixel is the fill's colour by its coverage, which blends over the device as the
    // fill does: the same pixels.
    // Placed by the painter's own transform (a widget painted into its window's picture lies
    // off the device by its whole-pixel place there, which the painter adds again).
    const QTransform world = painter->worldTransform();
    const bool plain = world.type() <= QTransform::TxScale && world.m11() > 0 && world.m22() > 0 &&
                       painter->device() && painter->device()->devicePixelRatio() == 1 &&
                       painter->opacity() == 1 &&
                       painter->compositionMode() == QPainter::CompositionMode_SourceOver;
    const Layers *kept = plain ? layers(world, step) : nullptr;
    if (!kept) {
        painter->save();
        fill(*painter, step);
        painter->restore();
        return;
    }
    painter->save();
    painter->resetTransform();
    if (!kept->ring.isNull())
        painter->drawImage(kept->origin, kept->ring);
    painter->drawImage(kept->origin, kept->dot);
    painter->restore();
}

// ---- clock

VaduClock::VaduClock(qint64 offsetMs, QString lang, qreal size, qreal dateSize,
                     QGraphicsItem *parent)
    : QGraphicsObject(parent), m_offsetMs(offsetMs), m_lang(std::move(lang)), m_size(size),
      m_dateSize(dateSize), m_timer(KTimers::make(this))
{
    m_timer->setInterval(std::chrono::seconds(1));
    connect(m_timer, &KTimer::timeout, this, &VaduClock::tick);
    m_timer->start();
}

void VaduClock::tickWith(KTimer *beat)
{
    m_timer->stop();
    connect(beat, &KTimer::timeout, this, &VaduClock::tick);
}

namespace {

constexpr qint64 kDayMs = 24LL * 3600 * 1000;
constexpr qint64 kJapanMs = 9LL * 3600 * 1000;

/// The day of the instant in Japan, counted from the epoch's.
qint64 japanDay(qint64 utcMs, qint64 offsetMs)
{
    const qint64 local = utcMs + offsetMs + kJapanMs;
    return local / kDayMs - (local % kDayMs < 0 ? 1 : 0);
}

} // namespace

const QString &VaduClock::shownDate(qint64 utcMs) const
{
    std::tuple<qint64, qint64, QString> day{japanDay(utcMs, m_offsetMs), m_offsetMs, m_lang};
    if (day != m_dateFor) {
        m_date = dateText(utcMs, m_offsetMs, m_lang);
        m_dateFor = std::move(day);
    }
    return m_date;
}

namespace {

QDateTime japanFields(qint64 utcMs, qint64 offsetMs)
{
    // Shifted by nine hours and read as UTC fields: Japan has no daylight-saving time.
    return QDateTime::fromMSecsSinceEpoch(utcMs + offsetMs + 9LL * 3600 * 1000, QTimeZone::utc());
}

QFont clockFont(qreal size)
{
    return vaduFont(size, 900);
}

/// The date line laid out once per text and font (it changes once a day), and how far below
/// the line's top its glyphs' ink starts: a second's tick draws its glyphs again without shaping
/// it anew, or not at all when it repaints only the time line. A few are kept (the clocks of the
/// views open at once).
struct DateLine {
    QStaticText layout;
    qreal inkTop = 0;
};

DateLine dateLayout(const QString &text, const QFont &font)
{
    struct Kept {
        QString text;
        QFont font;
        DateLine line;
    };
    static auto *kept = new std::vector<Kept>;
    for (const Kept &k : *kept) {
        if (k.text == text && k.font == font)
            return k.line;
    }
    if (kept->size() >= 8)
        kept->clear();
    QStaticText layout(text);
    layout.setTextFormat(Qt::PlainText);
    layout.prepare(QTransform(), font);
    QTextLayout shaped(text, font);
    shaped.beginLayout();
    QTextLine line = shaped.createLine();
    shaped.endLayout();
    qreal inkTop = 0;
    if (line.isValid()) {
        inkTop = line.ascent();
        for (const QGlyphRun &run : shaped.glyphRuns()) {
            const QRawFont face = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> places = run.positions();
            for (qsizetype i = 0; i < glyphs.size() && i < places.size(); ++i)
                inkTop = std::min(inkTop, places[i].y() + face.boundingRect(glyphs[i]).top());
        }
    }
    kept->push_back({text, font, {layout, std::max<qreal>(0, inkTop)}});
    return kept->back().line;
}

/// Whether this paint changes any pixel of `box` (item coordinates, in whole device pixels
/// about it); true when the paint does not tell (a picture being made).
bool paintReaches(const QPainter &painter, const QRectF &box)
{
    const std::optional<QRegion> exposed = vaduExposedPixels(painter);
    if (!exposed)
        return true;
    const QTransform pixels = vaduDevicePixels(painter);
    if (pixels.type() > QTransform::TxScale)
        return true;
    return exposed->intersects(pixels.mapRect(box).toAlignedRect());
}

/// The time line "HH:MM:SS" of a font in tabular figures, as glyphs, so that a new second places
/// kept glyphs instead of laying texts out: every figure stands centred in a cell as wide as the
/// font's widest figure and each colon in its own advance, as `kDrawTabular` draws a text
/// character by character, so the line keeps its width and a second changes only the figures
/// that turned. The glyph of each figure and of the colon and how wide each lays out are taken
/// from the font's own layout of the character alone, the cells from its metrics as
/// `kDrawTabular` takes them; kept only when every character lays out as one glyph of one face
/// from its line's start, on one baseline and line height, none otherwise (the clock then draws
/// its text through `kDrawTabular`).
/// `v` cut to the 64th of a pixel, as a text's place is when it is laid out.
qreal toFixed(qreal v)
{
    return qreal(qint64(v * 64)) / 64;
}

struct ClockGlyphs {
    QRawFont face;
    std::array<quint32, 10> figures{};
    quint32 colon = 0;
    /// What each figure and the colon lay out wide, alone on a line.
    std::array<qreal, 10> figureWidth{};
    qreal colonWidth = 0;
    /// The width of a figure's cell and of a colon's.
    qreal figureCell = 0;
    qreal colonCell = 0;
    qreal baseline = 0;
    qreal height = 0;

    /// Where a glyph placed at `at` (its baseline's start) may change pixels: its ink, and a
    /// pixel more about it for the hinting and the anti-aliased edge (two at the sides and
    /// above). Below, one: with the view's own margin about each update it covers the edge,
    /// and a second's update stops short of the date's ink under the figures.
    [[nodiscard]] QRectF ink(quint32 glyph, QPointF at) const
    {
        return face.boundingRect(glyph).translated(at.x(), at.y()).adjusted(-2, -2, 2, 1);
    }

    /// The glyphs of a time line "HH:MM:SS" right-aligned and centred in `box`: where each
    /// stands, the cell it is drawn in and the box its line takes there.
    struct Placed {
        std::array<quint32, 8> glyphs{};
        std::array<QPointF, 8> places{};
        std::array<QRectF, 8> cells{};
        std::array<QRectF, 8> lines{};
    };
    [[nodiscard]] Placed placed(const QString &time, const QRectF &box) const
    {
        // Summed in the order `kTabularAdvance` sums, so that the line starts where it does.
        qreal total = 0;
        for (int i = 0; i < 8; ++i)
            total += i % 3 == 2 ? colonCell : figureCell;
        const qreal top = box.top() + (box.height() - height) / 2;
        qreal x = box.right() - total;
        Placed out;
        for (int i = 0; i < 8; ++i) {
            const bool isColon = i % 3 == 2;
            const int figure = time[i].unicode() - u'0';
            const qreal cell = isColon ? colonCell : figureCell;
            const qreal width = isColon ? colonWidth : figureWidth[figure];
            const qreal left = x + (cell - width) / 2;
            out.glyphs[i] = isColon ? colon : figures[figure];
            // A text's line starts on the 64th of a pixel its place is cut to, before the
            // painter's transform places it.
            out.places[i] = QPointF(toFixed(left), toFixed(top) + baseline);
            out.cells[i] = QRectF(x, box.top(), cell, box.height());
            out.lines[i] = QRectF(left, top, width, height);
            x += cell;
        }
        return out;
    }
};

/// A time line "HH:MM:SS" (figures and colons in their places).
bool isTimeLine(const QString &text)
{
    if (text.size() != 8)
        return false;
    for (int i = 0; i < 8; ++i) {
        const char16_t c = text[i].unicode();
        if (i % 3 == 2 ? c != u':' : (c < u'0' || c > u'9'))
            return false;
    }
    return true;
}

std::optional<ClockGlyphs> shapeClock(const QFont &font)
{
    ClockGlyphs out;
    bool first = true;
    // One character laid out alone from (0, 0), as `drawText` lays out each of `kDrawTabular`'s:
    // its glyph, and its width.
    const auto shape = [&](QChar c, quint32 &glyph, qreal &width) {
        QTextLayout layout(QString(c), font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (!line.isValid())
            return false;
        const QList<QGlyphRun> runs = layout.glyphRuns();
        if (runs.size() != 1 || runs[0].flags() != QGlyphRun::GlyphRunFlags() ||
            runs[0].glyphIndexes().size() != 1 || runs[0].positions().size() != 1 ||
            runs[0].positions()[0].x() != 0 || line.naturalTextWidth() != line.horizontalAdvance())
            return false;
        const qreal height = line.ascent() + line.descent();
        const qreal baseline = runs[0].positions()[0].y();
        if (first) {
            out.face = runs[0].rawFont();
            out.baseline = baseline;
            out.height = height;
            first = false;
        } else if (runs[0].rawFont() != out.face || baseline != out.baseline ||
                   height != out.height) {
            return false;
        }
        glyph = runs[0].glyphIndexes()[0];
        width = line.horizontalAdvance();
        return true;
    };
    for (int figure = 0; figure < 10; ++figure) {
        if (!shape(QChar(char16_t(u'0' + figure)), out.figures[figure], out.figureWidth[figure]))
            return std::nullopt;
    }
    if (!shape(QChar(u':'), out.colon, out.colonWidth))
        return std::nullopt;
    const QFontMetricsF metrics(font);
    out.figureCell = kTabularDigitCell(metrics);
    out.colonCell = metrics.horizontalAdvance(QLatin1Char(':'));
    return out;
}

/// `clockGlyphs` of the clocks' fonts, taken once each. A few are kept (the clocks of the views
/// open at once).
const ClockGlyphs *clockGlyphs(const QFont &font)
{
    struct Kept {
        QFont font;
        std::optional<ClockGlyphs> glyphs;
    };
    static auto *kept = new std::vector<Kept>;
    for (const Kept &k : *kept) {
        if (k.font == font)
            return k.glyphs ? &*k.glyphs : nullptr;
    }
    if (kept->size() >= 8)
        kept->clear();
    kept->push_back({font, shapeClock(font)});
    return kept->back().glyphs ? &*kept->back().glyphs : nullptr;
}

/// Draws the time line right-aligned and centred in `box` in tabular figures as `kDrawTabular`
/// with those flags draws it (each character clipped to its cell when its line's height
/// overflows the box), from the glyphs kept for the font.
void drawTime(QPainter &painter, const QRectF &box, const QString &time)
{
    const ClockGlyphs *glyphs = isTimeLine(time) ? clockGlyphs(painter.font()) : nullptr;
    if (!glyphs) {
        kDrawTabular(painter, box, Qt::AlignRight | Qt::AlignVCenter, time);
        return;
    }
    const ClockGlyphs::Placed placed = glyphs->placed(time, box);
    // A second's repaint reaches the figures that changed: the others are left out.
    const std::optional<QRegion> exposed = vaduExposedPixels(painter);
    const QTransform pixels = vaduDevicePixels(painter);
    const bool reachKnown = exposed && pixels.type() <= QTransform::TxScale;
    QList<quint32> runGlyphs;
    QList<QPointF> runPlaces;
    const auto drawRun = [&] {
        if (runGlyphs.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(glyphs->face);
        run.setGlyphIndexes(runGlyphs);
        run.setPositions(runPlaces);
        painter.drawGlyphRun(QPointF(), run);
        runGlyphs.clear();
        runPlaces.clear();
    };
    for (std::size_t i = 0; i < placed.glyphs.size(); ++i) {
        if (reachKnown &&
            !exposed->intersects(
                pixels.mapRect(glyphs->ink(placed.glyphs[i], placed.places[i])).toAlignedRect()))
            continue;
        if (placed.cells[i].contains(placed.lines[i])) {
            runGlyphs.append(placed.glyphs[i]);
            runPlaces.append(placed.places[i]);
            continue;
        }
        painter.save();
        painter.setClipRect(placed.cells[i], Qt::IntersectClip);
        runGlyphs.append(placed.glyphs[i]);
        runPlaces.append(placed.places[i]);
        drawRun();
        painter.restore();
    }
    drawRun();
}

/// The part of the time line's `box` a new second changes from `before` to `after`: the ink of
/// every figure that turned (the line keeps its width, so the others stay where they stood),
/// or the whole box when the font's glyphs are not kept. The ink leaves the line's empty rows
/// out, and with them the date's glyphs below.
QRectF timeChange(const QFont &font, const QRectF &box, const QString &before, const QString &after)
{
    const ClockGlyphs *glyphs =
        isTimeLine(before) && isTimeLine(after) ? clockGlyphs(font) : nullptr;
    if (!glyphs)
        return box;
    const ClockGlyphs::Placed was = glyphs->placed(before, box);
    const ClockGlyphs::Placed now = glyphs->placed(after, box);
    QRectF changed;
    for (std::size_t i = 0; i < now.glyphs.size(); ++i) {
        if (was.places[i] == now.places[i] && was.glyphs[i] == now.glyphs[i])
            continue;
        changed |= glyphs->ink(was.glyphs[i], was.places[i]);
        changed |= glyphs->ink(now.glyphs[i], now.places[i]);
    }
    return changed & box;
}

} // namespace

void VaduClock::tick()
{
    // Within a day only the time line changes, and of it the glyphs that are new; the date line
    // repaints when its text may (a new day, offset or language), the first tick repainting the
    // whole clock. A paint shows the instant of the last tick, so what a tick repaints is what
    // changed.
    const qint64 now = KWallClock::nowMs();
    const std::optional<qint64> was = std::exchange(m_tickedMs, now);
    std::tuple<qint64, qint64, QString> day{japanDay(now, m_offsetMs), m_offsetMs, m_lang};
    if (day != m_ticked || !was) {
        m_ticked = std::move(day);
        update();
        return;
    }
    const QRectF line(0, 0, boundingRect().width(), m_size);
    const QRectF changed =
        timeChange(clockFont(m_size), line, timeText(*was, m_offsetMs), timeText(now, m_offsetMs));
    if (!changed.isEmpty())
        update(changed);
}

QString VaduClock::timeText(qint64 utcMs, qint64 offsetMs)
{
    // Figured from the milliseconds: the clock asks every second.
    const qint64 local = utcMs + offsetMs + kJapanMs;
    qint64 ms = local % kDayMs;
    if (ms < 0)
        ms += kDayMs;
    const int second = int(ms / 1000);
    const int fields[] = {second / 3600, second / 60 % 60, second % 60};
    QString out(8, QLatin1Char(':'));
    for (int i = 0; i < 3; ++i) {
        out[i * 3] = QLatin1Char(char('0' + fields[i] / 10));
        out[i * 3 + 1] = QLatin1Char(char('0' + fields[i] % 10));
    }
    return out;
}

QString VaduClock::dateText(qint64 utcMs, qint64 offsetMs, const QString &lang)
{
    static const QHash<QString, QStringList> kWeekdays = {
        {QStringLiteral("jp"),
         {u"月"_qs, u"火"_qs, u"水"_qs, u"木"_qs, u"金"_qs, u"土"_qs, u"日"_qs}},
        {QStringLiteral("pt"),
         {u"seg"_qs, u"ter"_qs, u"qua"_qs, u"qui"_qs, u"sex"_qs, u"sáb"_qs, u"dom"_qs}},
        {QStringLiteral("tl"),
         {u"Lun"_qs, u"Mar"_qs, u"Miy"_qs, u"Huw"_qs, u"Biy"_qs, u"Sab"_qs, u"Lin"_qs}},
    };
    static const QStringList kEnglish = {u"Mon"_qs, u"Tue"_qs, u"Wed"_qs, u"Thu"_qs,
                                         u"Fri"_qs, u"Sat"_qs, u"Sun"_qs};
    const QDateTime t = japanFields(utcMs, offsetMs);
    const QStringList &names = kWeekdays.contains(lang) ? *kWeekdays.constFind(lang) : kEnglish;
    return t.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" (") +
           names.at(t.date().dayOfWeek() - 1) + QStringLiteral(") JST");
}

QRectF VaduClock::boundingRect() const
{
    if (!m_box) {
        const QFontMetricsF time(clockFont(m_size));
        const QFontMetricsF date(vaduFont(m_dateSize));
        const qreal width =
            std::max(kTabularAdvance(time, QStringLiteral("00:00:00")),
                     date.horizontalAdvance(QStringLiteral("0000/00/00 (Wed) JST")));
        m_box = QRectF(0, 0, std::ceil(width) + 2, std::ceil(m_size + date.height()));
    }
    return *m_box;
}

void VaduClock::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const qint64 now = m_tickedMs.value_or(KWallClock::nowMs());
    const QRectF box = boundingRect();
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setFont(clockFont(m_size));
    painter->setPen(m_timeColor);
    drawTime(*painter, QRectF(0, 0, box.width(), m_size), timeText(now, m_offsetMs));
    const QFont dateFont = vaduFont(m_dateSize);
    const DateLine date = dateLayout(shownDate(now), dateFont);
    const QPointF at(box.width() - date.layout.size().width(), m_size);
    // A second's tick repaints the time line: the date's glyphs, a pixel more about their ink
    // for the hinting and the anti-aliased edge, lie below what it reaches.
    if (!paintReaches(*painter,
                      QRectF(at.x() - 2, at.y() + date.inkTop - 1, date.layout.size().width() + 4,
                             box.height() - m_size - date.inkTop + 2)))
        return;
    painter->setFont(dateFont);
    painter->setPen(m_dateColor);
    painter->drawStaticText(at, date.layout);
}

// ---- avatar

VaduAvatar::VaduAvatar(const kjson::Object *person, qreal size, Options options,
                       QGraphicsItem *parent)
    : VaduAvatar(person ? VaduPerson::fromJson(*person) : VaduPerson{}, size, std::move(options),
                 parent)
{
}

VaduAvatar::VaduAvatar(const VaduPerson &person, qreal size, Options options, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_name(person.name), m_photoUrl(vaduPhoto(person.photo)),
      m_letter(!person.initial.isEmpty() ? person.initial : firstGrapheme(person.name)),
      m_size(size), m_options(std::move(options))
{
    if (!m_name.isEmpty())
        setToolTip(m_name);
    if (content() == Content::Photo)
        kDetach(loadPhoto(), QStringLiteral("loading an avatar photo"));
}

QString VaduAvatar::firstGrapheme(const QString &text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return text.left(end > 0 ? end : text.size());
}

VaduAvatar::Content VaduAvatar::content() const
{
    if (m_options.icon)
        return Content::Icon;
    if (!m_photoUrl.isEmpty())
        return Content::Photo;
    if (!m_name.isEmpty())
        return Content::Initial;
    return Content::PersonIcon;
}

int VaduAvatar::photoWidth() const
{
    return int(std::lround(m_size * 2));
}

QCoro::Task<void> VaduAvatar::loadPhoto()
{
    QPointer<VaduAvatar> guard(this);
    // Photo links must be readable without the user's credentials: none are sent.
    const KCachedImage provider(m_photoUrl, {}, photoWidth());
    try {
        QImage image = co_await provider.load();
        if (!guard)
            co_return;
        m_photo = std::move(image);
    } catch (const KImageError &) {
        // The initial stays in its place.
        if (!guard)
            co_return;
    }
    update();
    Q_EMIT photoSettled();
}

bool VaduAvatar::paintKey(V2PaintKey &key) const
{
    key.add(m_size);
    key.add(m_name.isEmpty());
    key.add(m_letter);
    key.add(int(content()));
    key.add(m_options.ring);
    key.add(m_options.icon ? m_options.icon->codepoint : char32_t(0));
    key.add(m_options.background);
    key.add(m_options.opacity);
    key.add(m_options.greyed);
    // A photo that arrives later paints over the initial.
    key.add(m_photo.cacheKey());
    return true;
}

QRectF VaduAvatar::boundingRect() const
{
    return {-1, -1, m_size + 2, m_size + 2};
}

namespace {

QImage withoutColour(const QImage &image)
{
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int v = qGray(line[x]);
            line[x] = qRgba(v, v, v, qAlpha(line[x]));
        }
    }
    return grey;
}

} // namespace

void VaduAvatar::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // The circles, the initial or the photo from a picture kept per look, size and place
    // within the device pixel: a board of faces draws each look once.
    V2PaintKey look;
    look.add(typeid(VaduAvatar).hash_code());
    if (!paintKey(look) || !vaduPaintKept(*painter, boundingRect(), std::move(look),
                                          [this](QPainter &into) { paintFace(into); }))
        paintFace(*painter);
}

void VaduAvatar::paintFace(QPainter &into) const
{
    QPainter *painter = &into;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle(0, 0, m_size, m_size);
    const Content shown = content();
    // Ring, white border, fill.
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_options.ring);
    painter->drawEllipse(circle.adjusted(-1, -1, 1, 1));
    painter->setBrush(Qt::white);
    painter->drawEllipse(circle);
    const QColor fill = m_options.background ? *m_options.background
                        : (!m_name.isEmpty() || m_options.icon)
                            ? QColor(tv_frame_style::kVaduAvatarPaintFillAliceBlue)
                            : QColor(tv_frame_style::kVaduAvatarPaintFillAliceBlue2);
    const QRectF inner = circle.adjusted(2, 2, -2, -2);
    painter->setBrush(fill);
    painter->drawEllipse(inner);

    QPainterPath clip;
    clip.addEllipse(inner);
    painter->save();
    painter->setClipPath(clip);
    const QColor ink = m_options.background
                           ? QColor(Qt::white)
                           : QColor(tv_frame_style::kVaduAvatarPaintInkDarkSlateGray);
    const auto drawInitial = [&] {
        if (m_letter.isEmpty())
            return;
        painter->setOpacity(m_options.opacity);
        painter->setPen(ink);
        painter->setFont(vaduFont(m_size * 0.42, 900));
        painter->drawText(circle, Qt::AlignCenter, m_letter);
    };
    switch (shown) {
    case Content::Icon:
        m_options.icon->paint(*painter, circle, m_size * 0.5, ink);
        break;
    case Content::Photo:
        if (!m_photo.isNull()) {
            const QImage photo = m_options.greyed ? withoutColour(m_photo) : m_photo;
            // Cover: the photo's centre part with the circle's aspect.
            const QSizeF source = photo.size();
            const qreal side = std::min(source.width(), source.height());
            const QRectF part((source.width() - side) / 2, (source.height() - side) / 2, side,
                              side);
            if (m_options.opacity < 1)
                painter->setOpacity(m_options.opacity);
            painter->drawImage(inner, photo, part);
        } else {
            drawInitial();
        }
        break;
    case Content::Initial:
        drawInitial();
        break;
    case Content::PersonIcon:
        VaduIcon{0xF007}.paint(*painter, circle, m_size * 0.55, QColor(kOffGrey));
        break;
    }
    painter->restore();
}
