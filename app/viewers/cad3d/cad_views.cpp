#include "viewers/cad3d/cad_views.h"
#include "viewers/cad3d/cad3d_type.h"

#include "core/cpu_features.h"
#include "viewers/cad3d/cad_palette.h"
#include "viewers/cad_format.h"
#include "viewers/viewer_controls.h"
#include "viewers/viewer_strings.h"

#include <QFontMetricsF>
#include <QFuture>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QThread>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <numbers>
#include <thread>

namespace cad_views_impl {

// The model viewer's drawing palette (ARGB): data of its pictures, like the renderer's.
using cadpal::views::kAxisX;
using cadpal::views::kAxisY;
using cadpal::views::kAxisZ;
using cadpal::views::kCubeLabel;
using cadpal::views::kCubeOutline;
using cadpal::views::kDimension;
using cadpal::views::kPaper;
using cadpal::views::kSceneBackground;

struct NamedView {
    const char *name;
    double theta;
    double phi;
};
constexpr NamedView kNamedViews[] = {{"front", 0, 90},  {"back", 180, 90}, {"right", 90, 90},
                                     {"left", -90, 90}, {"top", 0, 0},     {"bottom", 0, 180},
                                     {"iso", -35, 62}};

struct CubeSide {
    const char *name;
    CadVec3 normal;
};
constexpr CubeSide kCubeSides[] = {{"front", {0, 0, 1}}, {"back", {0, 0, -1}},
                                   {"right", {1, 0, 0}}, {"left", {-1, 0, 0}},
                                   {"top", {0, 1, 0}},   {"bottom", {0, -1, 0}}};

inline double dot(const CadVec3 &a, const CadVec3 &b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

inline CadVec3 cross(const CadVec3 &a, const CadVec3 &b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

/// The painter's device pixels per logical pixel, as the kit's model renderer reads it.
double deviceScale(const QPainter &painter)
{
    const QTransform device = painter.deviceTransform();
    return std::clamp(std::hypot(device.m11(), device.m12()), 0.25, 4.0);
}

QFont labelFont(double pixelSize, int weight)
{
    QFont style;
    style.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    style.setWeight(QFont::Weight(weight));
    return vwPaintText(style);
}

/// A dimension line from `a` to `b` with ticks and its label above (or left of) it.
void dimension(QPainter &painter, QPointF a, QPointF b, const QString &text, bool vertical)
{
    painter.setPen(QPen(QColor::fromRgba(kDimension), 1));
    painter.drawLine(a, b);
    const QPointF tick = vertical ? QPointF(6, 0) : QPointF(0, 6);
    painter.drawLine(a - tick, a + tick);
    painter.drawLine(b - tick, b + tick);
    const QFont font = labelFont(cad3d_type::kDimensionPx, 700);
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    const double height = metrics.height();
    painter.save();
    painter.translate((a + b) / 2);
    if (vertical)
        painter.rotate(-90);
    painter.fillRect(
        QRectF(-(width + 6) / 2, -height / 2 - 2 - (height + 2) / 2, width + 6, height + 2),
        QColor::fromRgba(kPaper));
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(kDimension));
    painter.drawText(QRectF(-width / 2, -height - 2, width, height), Qt::AlignLeft | Qt::AlignTop,
                     text);
    painter.restore();
}

} // namespace cad_views_impl

std::optional<std::array<double, 2>> cadNamedView(const QString &name)
{
    for (const auto &view : cad_views_impl::kNamedViews) {
        if (name == QLatin1String(view.name))
            return std::array<double, 2>{view.theta, view.phi};
    }
    return std::nullopt;
}

CadAxes cadCameraAxes(double theta, double phi)
{
    const double p = std::clamp(phi, 0.05, 179.95) * std::numbers::pi / 180;
    const double t = theta * std::numbers::pi / 180;
    CadAxes axes;
    axes.fwd = {-std::sin(p) * std::sin(t), -std::cos(p), -std::sin(p) * std::cos(t)};
    axes.right = {std::cos(t), 0, -std::sin(t)};
    axes.up = cad_views_impl::cross(axes.right, axes.fwd);
    return axes;
}

namespace cad_views_impl {

/// The row between `rowLo` and `rowHi` above which `share` of the work of filling `frame` in
/// those rows lies: a sample of the triangles (every one up to `samples` of them), each
/// weighing a setup, a span per row and its pixels (half its box), spread over the 64 slices of
/// rows it covers.
int balancedCut(const Vadu3dFrame &frame, int rowLo, int rowHi, double share, int samples)
{
    constexpr int kSlices = 64;
    // An estimate: single precision is plenty, and a triangle within one slice (most of them)
    // takes no division.
    constexpr float kSetup = 24, kRow = 3, kPixel = 0.5f;
    std::array<float, kSlices> work{};
    const int height = rowHi - rowLo;
    const int slices = std::min(kSlices, height);
    if (slices <= 0)
        return rowLo;
    const float rowSlices = float(slices) / float(height);
    const float topRow = float(rowLo);
    const float bottomRow = float(rowHi);
    const std::size_t count = frame.triangleCount();
    const std::size_t step = std::max<std::size_t>(1, count / std::size_t(samples));
    for (std::size_t t = 0; t < count; t += step) {
        const float *p = frame.positions.data() + 6 * t;
        const float top = std::clamp(std::min({p[1], p[3], p[5]}), topRow, bottomRow);
        const float bottom = std::clamp(std::max({p[1], p[3], p[5]}), topRow, bottomRow);
        if (!(top < bottom)) // off these rows, or NaN
            continue;
        const float left = std::min({p[0], p[2], p[4]});
        const float right = std::max({p[0], p[2], p[4]});
        const float rows = bottom - top;
        const float weight =
            kSetup + kRow * rows + kPixel * rows * std::clamp(right - left, 0.0f, 1e5f) / 2;
        const int first = std::min(slices - 1, int((top - topRow) * rowSlices));
        const int last = std::min(slices - 1, int((bottom - topRow) * rowSlices));
        if (first == last) {
            work[std::size_t(first)] += weight;
            continue;
        }
        const float part = weight / float(last - first + 1);
        for (int slice = first; slice <= last; ++slice)
            work[std::size_t(slice)] += part;
    }
    double total = 0;
    for (int slice = 0; slice < slices; ++slice)
        total += work[std::size_t(slice)];
    if (!(total > 0))
        return rowLo + int(std::lround(height * share));
    const double want = total * share;
    double sum = 0;
    int slice = 0;
    while (slice < slices - 1 && sum + work[std::size_t(slice)] < want)
        sum += work[std::size_t(slice++)];
    const double within = work[std::size_t(slice)] > 0
                              ? std::clamp((want - sum) / work[std::size_t(slice)], 0.0, 1.0)
                              : 0;
    return rowLo +
           std::clamp(int(std::lround((slice + within) * double(height) / slices)), 0, height);
}

/// Triangles `from` … `to` − 1 of `frame`, in its order.
Vadu3dFrame trianglesOf(const Vadu3dFrame &frame, std::size_t from, std::size_t to)
{
    return {frame.positions.subspan(6 * from, 6 * (to - from)),
            frame.colors.subspan(3 * from, 3 * (to - from))};
}

/// Rows `rowLo` … `rowHi` − 1 of the picture at `bits` (`width` pixels a row, rows
/// `bytesPerLine` apart) set to `colour`.
[[gnu::always_inline]] inline void clearRowsOf(uchar *bits, qsizetype bytesPerLine, int width,
                                               int rowLo, int rowHi, QRgb colour)
{
    for (int y = rowLo; y < rowHi; ++y)
        std::fill_n(reinterpret_cast<QRgb *>(bits + bytesPerLine * y), width, colour);
}

#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
/// The same in AVX2 steps.
[[gnu::target("avx2")]] void clearRowsWide(uchar *bits, qsizetype bytesPerLine, int width,
                                           int rowLo, int rowHi, QRgb colour)
{
    clearRowsOf(bits, bytesPerLine, width, rowLo, rowHi, colour);
}
#endif

void clearRows(uchar *bits, qsizetype bytesPerLine, int width, int rowLo, int rowHi, QRgb colour)
{
#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
    static const bool wide = kCpuHas(KCpuFeature::Avx2);
    if (wide) {
        clearRowsWide(bits, bytesPerLine, width, rowLo, rowHi, colour);
        return;
    }
#endif
    clearRowsOf(bits, bytesPerLine, width, rowLo, rowHi, colour);
}

/// One frame's fill shared by the calling thread and its helpers on the pool. Each thread
/// clears its rows, a few at a time, then fills them from some triangle of the list on, a
/// piece of the list at a time; the calling thread starts with every row. A thread without rows
/// works out where the rest of the busiest thread's work balances (leaving the calling thread a
/// little more) and asks for the rows below that cut, which that thread hands over between two
/// pieces (at once if it has not begun on its rows), from its next triangle on, keeping the rows
/// above (rows not yet cleared go to be cleared by their new owner). So every row is cleared once
/// and still takes the triangles in order, each from one thread; a helper that starts late costs
/// only the work it missed, one that falls behind (or is held up) gives rows back, and one that has
/// not started when the picture is done is not waited for: it finds the fill finished and touches
/// neither picture nor frame.
class SharedFill {
public:
    SharedFill(QImage &image, QRgb background, const Vadu3dFrame &frame, int threads)
        : m_bits(image.bits()), m_width(image.width()), m_height(image.height()),
          m_bytesPerLine(image.bytesPerLine()), m_format(image.format()), m_background(background),
          m_frame(frame), m_count(frame.triangleCount()),
          // About 64 KB a time.
          m_clearRows(std::max(1, 16384 / std::max(1, m_width))),
          // About 128 pieces, a multiple of four as the filler sets triangles up four at a time.
          m_piece((std::clamp<std::size_t>(m_count / 128, 64, 1024) + 3) & ~std::size_t(3)),
          m_threads(std::make_unique<Thread[]>(std::size_t(threads))), m_threadCount(threads)
    {
        m_threads[0].rowHi = m_height;
        m_threads[0].busy = true;
    }

    /// The calling thread's part: its rows, then rows taken from others while there are any
    /// worth taking; then it waits for the helpers still at work.
    void own(QImage &image)
    {
        work(0, image);
        std::unique_lock lock(m_mutex);
        m_finished = true;
        m_changed.wait(lock, [this] { return m_active == 0; });
    }

    /// Helper `index`'s part (1 … threads − 1), unless the fill is finished.
    void help(int index)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (m_finished)
                return;
            ++m_active;
        }
        QImage rows(m_bits, m_width, m_height, m_bytesPerLine, m_format);
        work(index, rows);
        const std::lock_guard lock(m_mutex);
        if (--m_active == 0)
            m_changed.notify_all();
    }

private:
    enum Answer { kWaiting, kHanded, kRefused };

    /// The part of its work the calling thread keeps when a helper takes rows from it. More
    /// than half, so that the calling thread is likely the last to finish: a helper whose rows
    /// are done takes more from it between two of its pieces without stopping it, while a
    /// calling thread that runs out has to sleep until a helper hands rows over or finishes, and
    /// a thread woken from sleep starts late.
    static constexpr double kCallingShare = 0.6;

    struct Thread {
        // Under the mutex:
        int rowLo = 0, rowHi = 0; ///< the rows it fills
        int clearFrom = 0;        ///< at triangle 0: rows clearFrom … rowHi − 1 not yet cleared
        bool busy = false;        ///< it has rows and triangles left to fill
        bool started = false;     ///< it has begun on its present rows
        int askedRow = 0;         ///< a request for rows askedRow … rowHi − 1 …
        int asker = 0;            ///< … from this thread

        std::atomic<std::size_t> next{0}; ///< the first triangle it has not begun
        std::atomic<bool> asked{false};
        std::atomic<int> answer{kWaiting}; ///< to its own request
    };

    void work(int index, QImage &image)
    {
        Thread &me = m_threads[std::size_t(index)];
        // The calling thread starts with every row; every other task is taken from a thread.
        for (bool given = index == 0; given || take(index); given = false) {
            std::size_t t = me.next.load(std::memory_order_relaxed);
            int rowLo = 0, rowHi = 0, clearFrom = 0;
            {
                const std::lock_guard lock(m_mutex);
                rowLo = me.rowLo;
                rowHi = me.rowHi;
                clearFrom = t == 0 ? std::max(rowLo, me.clearFrom) : rowHi;
                me.started = true;
            }
            // Its rows cleared just before it fills them (so they are still in its cache), a
            // few at a time, handing rows over in between.
            while (clearFrom < rowHi) {
                const int end = std::min(rowHi, clearFrom + m_clearRows);
                clearRows(m_bits, m_bytesPerLine, m_width, clearFrom, end, m_background);
                clearFrom = end;
                if (t < m_count && me.asked.load(std::memory_order_acquire))
                    rowHi = hand(me, t, clearFrom);
            }
            while (t < m_count) {
                const std::size_t end = std::min(m_count, t + m_piece);
                Vadu3dRenderer::fill(image, trianglesOf(m_frame, t, end), rowLo, rowHi);
                t = end;
                me.next.store(t, std::memory_order_relaxed);
                if (t < m_count && me.asked.load(std::memory_order_acquire))
                    rowHi = hand(me, t, rowHi);
            }
            const std::lock_guard lock(m_mutex);
            me.busy = false;
            if (me.asked.load(std::memory_order_relaxed))
                answer(me, kRefused);
        }
    }

    /// Hands the rows asked of `me` over from triangle `t` on, those from `clearFrom` on not yet
    /// cleared; its rows' new end.
    int hand(Thread &me, std::size_t t, int clearFrom)
    {
        const std::lock_guard lock(m_mutex);
        Thread &asker = m_threads[std::size_t(me.asker)];
        asker.rowLo = me.askedRow;
        asker.rowHi = me.rowHi;
        asker.clearFrom = std::max(me.askedRow, clearFrom);
        asker.next.store(t, std::memory_order_relaxed);
        asker.busy = true;
        asker.started = false;
        me.rowHi = me.askedRow;
        answer(me, kHanded);
        return me.rowHi;
    }

    /// Answers the request made of `me` (under the mutex).
    void answer(Thread &me, Answer reply)
    {
        me.asked.store(false, std::memory_order_relaxed);
        m_threads[std::size_t(me.asker)].answer.store(reply, std::memory_order_release);
        if (me.asker == 0)
            m_changed.notify_all();
    }

    /// Asks the thread with the most left for the lower part of its rows; false when no thread
    /// has enough left to share.
    bool take(int index)
    {
        Thread &me = m_threads[std::size_t(index)];
        const std::lock_guard asking(m_asking);
        for (;;) {
            int victim = -1, rowLo = 0, rowHi = 0;
            std::size_t from = 0;
            {
                const std::lock_guard lock(m_mutex);
                double most = 0;
                for (int other = 0; other < m_threadCount; ++other) {
                    const Thread &them = m_threads[std::size_t(other)];
                    const std::size_t next = them.next.load(std::memory_order_relaxed);
                    if (other == index || !them.busy || them.rowHi - them.rowLo < 2 ||
                        m_count - next < 2 * m_piece)
                        continue;
                    const double left = double(m_count - next) * (them.rowHi - them.rowLo);
                    if (left > most) {
                        most = left;
                        victim = other;
                        rowLo = them.rowLo;
                        rowHi = them.rowHi;
                        from = next;
                    }
                }
            }
            if (victim < 0)
                return false;
            // The first cut shares the most work; a later one less, which a smaller sample does.
            const int cut = balancedCut(trianglesOf(m_frame, from, m_count), rowLo, rowHi,
                                        victim == 0 ? kCallingShare : 0.5,
                                        rowHi - rowLo == m_height ? 4096 : 1024);
            if (cut <= rowLo || cut >= rowHi)
                return false;
            std::unique_lock lock(m_mutex);
            Thread &them = m_threads[std::size_t(victim)];
            if (!them.busy)
                continue; // it finished meanwhile: look again
            if (!them.started) {
                // It has not begun on these rows (a calling thread held up right after it
                // queued its helpers, or a thread just handed them): they change hands at once,
                // with nothing to wait for.
                me.rowLo = cut;
                me.rowHi = them.rowHi;
                me.clearFrom = std::max(cut, them.clearFrom);
                me.next.store(from, std::memory_order_relaxed);
                me.busy = true;
                me.started = false;
                them.rowHi = cut;
                return true;
            }
            me.answer.store(kWaiting, std::memory_order_relaxed);
            them.askedRow = cut;
            them.asker = index;
            them.asked.store(true, std::memory_order_release);
            // It answers between two pieces, within a few dozen microseconds. The calling thread
            // sleeps until then; a helper looks again after giving way.
            if (index == 0) {
                m_changed.wait(
                    lock, [&me] { return me.answer.load(std::memory_order_relaxed) != kWaiting; });
            } else {
                lock.unlock();
                while (me.answer.load(std::memory_order_acquire) == kWaiting)
                    std::this_thread::yield();
            }
            if (me.answer.load(std::memory_order_acquire) == kHanded)
                return true;
        }
    }

    uchar *m_bits;
    int m_width, m_height;
    qsizetype m_bytesPerLine;
    QImage::Format m_format;
    QRgb m_background;
    Vadu3dFrame m_frame;
    std::size_t m_count;
    int m_clearRows;     ///< rows a thread clears between two looks at a request
    std::size_t m_piece; ///< triangles a thread fills between two looks at a request

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::mutex m_asking; ///< one request at a time
    // Under the mutex:
    std::unique_ptr<Thread[]> m_threads; ///< the calling thread first
    int m_threadCount;
    bool m_finished = false; ///< the calling thread is done: no helper starts any more
    int m_active = 0;        ///< helpers at work
};

} // namespace cad_views_impl

void cadFillFrame(QImage &image, QRgb background, const Vadu3dFrame &frame, int bands)
{
    bands = std::clamp(bands, 1, std::max(1, image.height()));
    if (bands == 1 || image.width() <= 0) {
        image.fill(background);
        Vadu3dRenderer::fill(image, frame);
        return;
    }
    const auto shared =
        std::make_shared<cad_views_impl::SharedFill>(image, background, frame, bands);
    for (int helper = 1; helper < bands; ++helper) {
        // Not waited for: a helper that starts after the fill finds it finished.
        const QFuture<void> helping = QtConcurrent::run([shared, helper] { shared->help(helper); });
    }
    shared->own(image);
}

void CadScenePainter::paint(QImage &image, QSizeF size, double scale) const
{
    const QSize pixels(std::max(1, int(std::ceil(size.width() * scale))),
                       std::max(1, int(std::ceil(size.height() * scale))));
    if (image.size() != pixels || image.format() != QImage::Format_ARGB32_Premultiplied)
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    if (size.width() <= 0 || size.height() <= 0 || !renderer) {
        image.fill(cad_views_impl::kSceneBackground);
        return;
    }
    CadRenderer *drawing = style.fast && lodRenderer ? lodRenderer : renderer;
    CadStyle deviceStyle = style;
    deviceStyle.edgeWidth = style.edgeWidth * scale;
    const Vadu3dFrame frame = drawing->build(QSizeF(pixels), camera, deviceStyle);
    cadFillFrame(image, cad_views_impl::kSceneBackground, frame,
                 bands > 0 ? bands : std::min(2, QThread::idealThreadCount()));
    if (!overlay && !showAxes)
        return;
    QPainter painter(&image);
    if (overlay) {
        painter.save();
        painter.scale(1 / scale, 1 / scale);
        overlay(painter, QSizeF(pixels), *drawing);
        painter.restore();
    }
    if (showAxes) {
        if (const std::optional<CadAxes> axes = drawing->axes())
            cadPaintAxes(painter, size, *axes);
    }
}

bool CadScenePainter::shouldRepaint(const CadScenePainter &old) const
{
    return revision != old.revision || renderer != old.renderer || !(camera == old.camera) ||
           showAxes != old.showAxes;
}

void cadPaintAxes(QPainter &painter, QSizeF size, const CadAxes &axes)
{
    using namespace cad_views_impl;
    const QPointF origin(44, size.height() - 44);
    const struct {
        CadVec3 axis;
        QRgb color;
        const char *label;
    } worldAxes[] = {{{1, 0, 0}, kAxisX, "X"}, {{0, 1, 0}, kAxisY, "Y"}, {{0, 0, 1}, kAxisZ, "Z"}};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = labelFont(cad3d_type::kAxesPx, 800);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    for (const auto &world : worldAxes) {
        const QPointF e(dot(world.axis, axes.right) * 24, -dot(world.axis, axes.up) * 24);
        QPen pen(QColor::fromRgba(world.color), 2.2);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(origin, origin + e);
        const QString label = QString::fromLatin1(world.label);
        const QPointF at = origin + 1.25 * e;
        const double width = metrics.horizontalAdvance(label);
        painter.drawText(
            QRectF(at.x() - width / 2, at.y() - metrics.height() / 2, width, metrics.height()),
            Qt::AlignCenter, label);
    }
    painter.restore();
}

QList<CadCubeSide> cadCubeSides(const CadCamera &camera)
{
    using namespace cad_views_impl;
    const CadAxes axes = cadCameraAxes(camera.theta, camera.phi);
    QList<CadCubeSide> sides;
    for (const auto &side : kCubeSides) {
        const CadVec3 &n = side.normal;
        const double facing = -dot(n, axes.fwd);
        if (!(facing > 0.02))
            continue;
        const CadVec3 u = n[0] != 0 ? CadVec3{0, 1, 0} : CadVec3{1, 0, 0};
        const CadVec3 v = cross(n, u);
        CadCubeSide out;
        out.name = QString::fromLatin1(side.name);
        out.facing = facing;
        static constexpr double kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (std::size_t c = 0; c < 4; ++c) {
            const double s = kCorners[c][0];
            const double t = kCorners[c][1];
            const CadVec3 p{n[0] + s * u[0] + t * v[0], n[1] + s * u[1] + t * v[1],
                            n[2] + s * u[2] + t * v[2]};
            out.corners[c] = QPointF(42 + dot(p, axes.right) * 22, 42 - dot(p, axes.up) * 22);
        }
        sides.append(out);
    }
    std::stable_sort(sides.begin(), sides.end(), [](const CadCubeSide &a, const CadCubeSide &b) {
        return a.facing < b.facing;
    });
    return sides;
}

QString cadCubeTap(const QList<CadCubeSide> &sides, QPointF point)
{
    // A side is a convex quadrilateral: the point is on it when it lies on the inner side of
    // all four edges, the edges themselves included (so that where two sides meet, the side
    // painted last, which faces the viewer more, takes the tap).
    const auto contains = [&point](const CadCubeSide &side) {
        int positive = 0;
        int negative = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const QPointF a = side.corners[i];
            const QPointF b = side.corners[(i + 1) % 4];
            const double turn =
                (b.x() - a.x()) * (point.y() - a.y()) - (b.y() - a.y()) * (point.x() - a.x());
            const double tolerance = 1e-9 * std::max(1.0, QLineF(a, b).length());
            positive += turn > tolerance ? 1 : 0;
            negative += turn < -tolerance ? 1 : 0;
        }
        return positive == 0 || negative == 0;
    };
    for (qsizetype i = sides.size() - 1; i >= 0; --i) {
        if (contains(sides[i]))
            return sides[i].name;
    }
    return {};
}

CadViewCube::CadViewCube(const ViewerStrings &strings, std::function<void(const QString &)> onView,
                         QWidget *parent)
    : QWidget(parent), m_onView(std::move(onView))
{
    setObjectName(QStringLiteral("vw-cube"));
    setFixedSize(84, 84);
    setAttribute(Qt::WA_TranslucentBackground);
    for (const auto &side : cad_views_impl::kCubeSides) {
        const QString name = QString::fromLatin1(side.name);
        m_labels.insert(name, strings.t(name));
    }
    setToolTip(strings.t(QStringLiteral("front")) + QStringLiteral(" / ") +
               strings.t(QStringLiteral("top")) + QStringLiteral(" / ") +
               strings.t(QStringLiteral("right")) + QStringLiteral("…"));
    setCamera(CadCamera{});
}

void CadViewCube::setCamera(const CadCamera &camera)
{
    m_sides = cadCubeSides(camera);
    update();
}

void CadViewCube::paintEvent(QPaintEvent *)
{
    using namespace cad_views_impl;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const CadCubeSide &side : m_sides) {
        const int c = std::clamp(int(std::lround(20 * side.facing + 235)), 0, 255);
        const QPolygonF polygon(
            {side.corners[0], side.corners[1], side.corners[2], side.corners[3]});
        QPainterPath path;
        path.addPolygon(polygon);
        path.closeSubpath();
        painter.fillPath(path, QColor::fromRgb(qRgb(c, c, 255)));
        painter.setPen(QPen(QColor::fromRgba(kCubeOutline), 1));
        painter.drawPath(path);
        if (side.facing < 0.3)
            continue;
        const QString label = m_labels.value(side.name);
        const QFont font = labelFont(9.5 + 2 * side.facing, 700);
        const QFontMetricsF metrics(font);
        const double edge = std::min(QLineF(side.corners[0], side.corners[1]).length(),
                                     QLineF(side.corners[1], side.corners[2]).length());
        const double room = std::min(0.9 * edge, 38.0);
        const double width = metrics.horizontalAdvance(label);
        const double shrink = width > room && width > 0 ? room / width : 1.0;
        const QPointF center =
            (side.corners[0] + side.corners[1] + side.corners[2] + side.corners[3]) / 4;
        painter.save();
        painter.translate(center);
        painter.scale(shrink, shrink);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(kCubeLabel));
        painter.drawText(QRectF(-width / 2, -metrics.height() / 2, width, metrics.height()),
                         Qt::AlignCenter | Qt::TextSingleLine, label);
        painter.restore();
    }
}

void CadViewCube::mouseReleaseEvent(QMouseEvent *event)
{
    const QString name = cadCubeTap(m_sides, event->position());
    if (!name.isEmpty() && m_onView)
        m_onView(name);
}

CadOrthoLayout cadOrthoLayout(QSizeF area, const CadVec3 &modelSize)
{
    const double sx = std::max(modelSize[0], 1e-6);
    const double sy = std::max(modelSize[1], 1e-6);
    const double sz = std::max(modelSize[2], 1e-6);
    const double w = area.width();
    const double h = area.height();
    CadOrthoLayout out;
    out.scale = std::max(std::min((w - 168) / (sx + sz), (h - 168) / (sz + sy)), 1e-6);
    const double a = out.scale;
    const double ox = (w - (sx + sz) * a - 168) / 2;
    const double oy = (h - (sz + sy) * a - 168) / 2;
    out.top = QRectF(ox + 56, oy + 56, sx * a, sz * a);
    out.front = QRectF(ox + 56, oy + 112 + sz * a, sx * a, sy * a);
    out.right = QRectF(ox + 112 + sx * a, oy + 112 + sz * a, sz * a, sy * a);
    return out;
}

QString cadDimensionText(const QString &lang, double value)
{
    QString text = cadMm(lang, value);
    if (text.endsWith(QStringLiteral(" mm")))
        text.chop(3);
    return text;
}

CadOrtho2D::CadOrtho2D(CadRenderer *renderer, QWidget *parent)
    : QWidget(parent), m_renderer(renderer)
{
    setObjectName(QStringLiteral("vw-2d"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CadOrtho2D::setView(std::vector<uint8_t> hidden, const QString &lang)
{
    if (hidden == m_hidden && lang == m_lang && !m_builtFor.isEmpty())
        return;
    m_hidden = std::move(hidden);
    m_lang = lang;
    m_builtFor = QSizeF();
    update();
}

void CadOrtho2D::rebuild()
{
    m_builtFor = QSizeF(size());
    m_positions.clear();
    m_colors.clear();
    const CadModel &model = m_renderer->model();
    CadVec3 modelSize = model.size();
    for (double &s : modelSize)
        s = std::max(s, 1e-6);
    m_layout = cadOrthoLayout(m_builtFor, modelSize);
    CadStyle style;
    style.mode = CadRenderMode::drawing;
    style.hidden = m_hidden;
    style.edgeWidth = 1.3;
    const auto target = std::make_shared<const CadVec3>(model.center());
    const std::pair<const char *, QRectF> views[] = {
        {"top", m_layout.top}, {"front", m_layout.front}, {"right", m_layout.right}};
    for (const auto &[name, rect] : views) {
        const std::array<double, 2> angles = *cadNamedView(QString::fromLatin1(name));
        CadCamera camera;
        camera.theta = angles[0];
        camera.phi = angles[1];
        camera.ortho = true;
        camera.orthoScale = m_layout.scale;
        camera.target = target;
        // Kept and filled again through the pan and zoom: every triangle stays in the list.
        const Vadu3dFrame frame = m_renderer->build(rect.size(), camera, style, false);
        const std::size_t at = m_positions.size();
        m_positions.insert(m_positions.end(), frame.positions.begin(), frame.positions.end());
        for (std::size_t i = at; i < m_positions.size(); i += 2) {
            m_positions[i] += float(rect.left());
            m_positions[i + 1] += float(rect.top());
        }
        m_colors.insert(m_colors.end(), frame.colors.begin(), frame.colors.end());
    }
    m_labels = {
        cadDimensionText(m_lang, model.size()[0]), cadDimensionText(m_lang, model.size()[1]),
        cadDimensionText(m_lang, model.size()[2]), cadDimensionText(m_lang, model.size()[2])};
}

void CadOrtho2D::zoomBy(double factor, QPointF anchor)
{
    const double zoom = std::clamp(m_zoom * factor, 0.5, 12.0);
    // The drawing point under the anchor stays there.
    const QPointF drawing = (anchor - m_pan) / m_zoom;
    m_zoom = zoom;
    m_pan = anchor - drawing * m_zoom;
    clampPan();
    update();
}

void CadOrtho2D::panBy(QPointF delta)
{
    m_pan += delta;
    clampPan();
    update();
}

void CadOrtho2D::clampPan()
{
    // The drawing (the widget's size at zoom 1) may move until 200 pixels of margin show.
    const double w = width() * m_zoom;
    const double h = height() * m_zoom;
    const double minX = std::min(0.0, width() - w) - 200;
    const double maxX = std::max(0.0, width() - w) + 200;
    const double minY = std::min(0.0, height() - h) - 200;
    const double maxY = std::max(0.0, height() - h) + 200;
    m_pan = QPointF(std::clamp(m_pan.x(), minX, maxX), std::clamp(m_pan.y(), minY, maxY));
}

void CadOrtho2D::paintEvent(QPaintEvent *)
{
    using namespace cad_views_impl;
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kPaper));
    if (width() <= 0 || height() <= 0)
        return;
    if (m_builtFor != QSizeF(size()))
        rebuild();
    const double scale = deviceScale(painter);
    const QSize pixels(std::max(1, int(std::ceil(width() * scale))),
                       std::max(1, int(std::ceil(height() * scale))));
    if (m_image.size() != pixels)
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_image.fill(kPaper);
    // The kept triangles through pan and zoom, in device pixels.
    m_transformed.resize(m_positions.size());
    const double k = m_zoom * scale;
    for (std::size_t i = 0; i < m_positions.size(); i += 2) {
        m_transformed[i] = float(m_positions[i] * k + m_pan.x() * scale);
        m_transformed[i + 1] = float(m_positions[i + 1] * k + m_pan.y() * scale);
    }
    Vadu3dRenderer::fill(m_image, {m_transformed, m_colors});
    m_image.setDevicePixelRatio(scale);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size())), m_image);

    painter.save();
    painter.translate(m_pan);
    painter.scale(m_zoom, m_zoom);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF &f = m_layout.front;
    const QRectF &t = m_layout.top;
    const QRectF &r = m_layout.right;
    dimension(painter, QPointF(f.left(), f.bottom() + 22), QPointF(f.right(), f.bottom() + 22),
              m_labels.value(0), false);
    dimension(painter, QPointF(f.left() - 22, f.top()), QPointF(f.left() - 22, f.bottom()),
              m_labels.value(1), true);
    dimension(painter, QPointF(t.left() - 22, t.top()), QPointF(t.left() - 22, t.bottom()),
              m_labels.value(2), true);
    dimension(painter, QPointF(r.left(), f.bottom() + 22), QPointF(r.right(), f.bottom() + 22),
              m_labels.value(3), false);
    painter.restore();
}

void CadOrtho2D::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    clampPan();
}

void CadOrtho2D::mousePressEvent(QMouseEvent *event)
{
    m_dragFrom = event->position();
}

void CadOrtho2D::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    panBy(event->position() - m_dragFrom);
    m_dragFrom = event->position();
}

void CadOrtho2D::wheelEvent(QWheelEvent *event)
{
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0)
        zoomBy(std::pow(1.15, steps), event->position());
}
