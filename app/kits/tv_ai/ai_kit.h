#pragma once

// The toolkit of the AI television views (operations map, knowledge galaxy, knowledge graph)
// and of the AI office screen: the frame clock with its render quality, the label cache, the
// small colour, number, text and random helpers, the glow and cloud sprites, the Japan-time
// clock texts, and (in the headers named at the end) the frame canvas and the view surface.
// UI thread unless a declaration says otherwise.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QStaticText>
#include <QString>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

class KTimer;
class QPainter;
class QWidget;

/// The render quality of an AI view, lowest first. Views choose their detail from it; the
/// frame clock only ever lowers it.
enum class AiQuality { low, mid, high };

/// "low", "mid" or "high".
[[nodiscard]] QString aiQualityName(AiQuality quality);

/// One painted frame: the instants (µs on `AiFrameTimings::nowUs`) at which its build (the
/// clock's listeners) and its raster (the widget's paint event) began and ended.
struct AiFrameTiming {
    qint64 buildStartUs = 0;
    qint64 buildEndUs = 0;
    qint64 rasterStartUs = 0;
    qint64 rasterEndUs = 0;
};

class AiFrameClock;

/// The program's record of painted frames, which the running frame clocks receive (the part a
/// game engine's frame timings play). A clock notes the build phase of its tick; a painted
/// widget (an `AiViewSurface`, the office view) wraps its paint event in a `Paint` scope, which
/// reports one record per painted frame with the last noted build (an empty build when none
/// was noted since the last paint). Process-wide state of the UI thread.
class AiFrameTimings final {
public:
    AiFrameTimings() = delete;

    /// Microseconds on a steady clock (real time, also in tests).
    [[nodiscard]] static qint64 nowUs();
    /// Notes the build phase of the frame that is painted next.
    static void noteBuild(qint64 startUs, qint64 endUs);
    /// Hands a batch of frames to every clock that receives timings.
    static void report(std::span<const AiFrameTiming> frames);

    /// The raster phase of one painted frame: from construction to destruction.
    class Paint final {
    public:
        Paint();
        ~Paint();
        Paint(const Paint &) = delete;
        Paint &operator=(const Paint &) = delete;

    private:
        qint64 m_startUs;
    };

private:
    friend class AiFrameClock;
    static void addReceiver(AiFrameClock *clock);
    static void removeReceiver(AiFrameClock *clock);
};

/// The frame clock of an AI view: about 60 ticks a second from a repeating 16 ms timer made
/// through `KTimers` (so a test's manual clock drives it: one `advance(16ms)` is one tick), a
/// clamped step `dt` (0.015 to 0.1 s), an animation time `t` (the sum of the steps), and the
/// statistics of the painted frames in 5-second windows (frames per second, mean and 50th and
/// 90th percentile of build and raster times). After two bad windows in a row (below 48 fps, or
/// a mean above 14.166666666666668 ms) it lowers the quality one step and calls `onQuality`;
/// it never raises it. Listeners (`frame`) run once per tick, after the statistics. Stopped
/// after creation; `start` or `startVsync` runs it (only the first takes effect); `dispose`
/// (also the destructor) stops its timer, withdraws its timings receiver and drops every
/// listener. Owned by its view (or the view's state); UI thread.
class AiFrameClock final : public QObject {
    Q_OBJECT
public:
    using QualityFn = std::function<void(AiQuality)>;

    static constexpr std::chrono::milliseconds kTickInterval{16};
    static constexpr qint64 kVsyncGateUs = 15'000;
    static constexpr double kMinStep = 0.015;
    static constexpr double kMaxStep = 0.1;
    static constexpr qint64 kWindowUs = 5'000'000;
    static constexpr double kMinFps = 48;
    /// 0.85 of a 60 Hz frame: 14.166666666666668 ms.
    static constexpr double kBudgetMs = 0.85 * (1000.0 / 60);
    static constexpr int kMaxSamples = 2'000;

    explicit AiFrameClock(QualityFn onQuality = {}, QObject *parent = nullptr);
    ~AiFrameClock() override;

    /// Runs the clock on its 16 ms timer; nothing when it runs already.
    void start();
    /// Runs the clock as a display-driven ticker would: the same timer, ticking only when at
    /// least 15 ms passed since the last tick, stopped while paused. Nothing when it runs
    /// already.
    void startVsync();
    /// While paused ticks are ignored (a vsync clock stops its timer); either way the next
    /// step is measured from this call, so a pause is no jump.
    void pause(bool paused);
    /// Stops the clock for good: timer, timings receiver, listeners.
    void dispose();
    /// Pauses the clock while `widget` is hidden, its screen is covered or hidden
    /// (`KScreenVisibility`), or its window is minimised or hidden or the program quits
    /// (`KAppLifecycle`); the clock follows one widget at a time.
    void followVisibility(QWidget *widget);

    /// Receives the frames of one batch (the engine's report); public for tests.
    void addTimings(std::span<const AiFrameTiming> frames);

    [[nodiscard]] AiQuality quality() const { return m_quality; }
    [[nodiscard]] double t() const { return m_t; }
    [[nodiscard]] double dt() const { return m_dt; }
    [[nodiscard]] double fps() const { return m_fps; }
    [[nodiscard]] double buildMs() const { return m_buildMs; }
    [[nodiscard]] double rasterMs() const { return m_rasterMs; }
    [[nodiscard]] double buildP50() const { return m_buildP50; }
    [[nodiscard]] double buildP90() const { return m_buildP90; }
    [[nodiscard]] double rasterP50() const { return m_rasterP50; }
    [[nodiscard]] double rasterP90() const { return m_rasterP90; }
    [[nodiscard]] bool paused() const { return m_paused; }
    /// Whether `start` or `startVsync` took effect (and no `dispose` since).
    [[nodiscard]] bool running() const { return m_timer != nullptr; }
    [[nodiscard]] bool vsync() const { return m_vsync; }
    [[nodiscard]] bool disposed() const { return m_disposed; }
    /// Per-frame samples held for the current window (at most `kMaxSamples`).
    [[nodiscard]] int sampleCount() const { return int(m_buildSamples.size()); }
    /// Frame timings received in the current window.
    [[nodiscard]] int timingCount() const { return m_timingCount; }

    /// The percentile rule of the statistics: 0 for an empty list, else the element at
    /// min(n − 1, floor(n × p)) of the sorted list.
    [[nodiscard]] static double percentile(std::vector<double> values, double p);
    /// Whether a closed window failed the budget: below 48 fps, or the larger mean above
    /// `kBudgetMs` (a mean of exactly the budget is good).
    [[nodiscard]] static bool windowIsBad(double fps, double buildMs, double rasterMs);

Q_SIGNALS:
    /// One tick: the listeners' frame callback.
    void frame();

private:
    void run(bool vsync);
    void tick();
    void closeWindow();
    void adapt();
    void updatePause();
    [[nodiscard]] static qint64 stopwatchUs();

    QualityFn m_onQuality;
    AiQuality m_quality = AiQuality::high;
    double m_t = 0;
    double m_dt = 0;
    double m_fps = 0;
    double m_buildMs = 0;
    double m_rasterMs = 0;
    double m_buildP50 = 0;
    double m_buildP90 = 0;
    double m_rasterP50 = 0;
    double m_rasterP90 = 0;
    bool m_paused = false;
    bool m_vsync = false;
    bool m_disposed = false;
    KTimer *m_timer = nullptr;
    qint64 m_lastTickUs = 0;
    qint64 m_windowUs = 0;
    int m_badWindows = 0;
    double m_buildSum = 0;
    double m_rasterSum = 0;
    int m_timingCount = 0;
    std::vector<double> m_buildSamples;
    std::vector<double> m_rasterSamples;

    // What `followVisibility` follows; the clock is paused by it while any is false.
    QPointer<QWidget> m_followed;
    QPointer<QObject> m_watcher;
    bool m_ownPause = false;
    bool m_hiddenPause = false;
};

/// The text style of a label: each property may be absent.
struct AiTextStyle {
    std::optional<qreal> size;
    std::optional<QColor> color;
    std::optional<int> weight;

    /// The kit font at the size (14 when absent) and weight (400 when absent).
    [[nodiscard]] QFont font() const;
    /// The colour, white when absent.
    [[nodiscard]] QColor penColor() const;
};

/// One laid-out label of the cache: a plain-text static text on one line, cut with "…" to the
/// width it was made for, in its font and colour. `image` is free for a painter that keeps a
/// rendered form (a shadowed label). Owned by the cache.
struct AiLabel {
    QString text; ///< what is shown (the cut text)
    QFont font;
    QColor color;
    QStaticText staticText;
    QSizeF size; ///< width and height of the laid-out line
    QImage image;

    /// Paints the line with its top left at `topLeft`.
    void draw(QPainter &painter, QPointF topLeft) const;
};

/// Laid-out one-line labels for painters that draw many each frame, keyed by text, font size,
/// colour, weight and maximum width. A miss finding more than 400 labels empties the cache
/// first, so it never holds more than 401. Owned by its view state; UI thread.
class AiLabelCache final {
public:
    static constexpr qreal kDefaultMaxWidth = 420;
    static constexpr std::size_t kMaxEntries = 400;

    AiLabelCache() = default;
    AiLabelCache(const AiLabelCache &) = delete;
    AiLabelCache &operator=(const AiLabelCache &) = delete;

    /// The label of `text` in `style`, cut to `maxWidth`: the same object for the same key
    /// until the cache empties. Line breaks end the line (the rest is cut).
    AiLabel &get(const QString &text, const AiTextStyle &style, qreal maxWidth = kDefaultMaxWidth);
    [[nodiscard]] std::size_t size() const { return m_labels.size(); }
    /// Releases every label.
    void dispose() { m_labels.clear(); }

    /// The cache key of a label ("text|size|argb|weight|width", an absent property empty).
    [[nodiscard]] static QString key(const QString &text, const AiTextStyle &style, qreal maxWidth);

private:
    std::unordered_map<QString, std::unique_ptr<AiLabel>> m_labels;
};

/// The opaque colour of six hexadecimal digits after one "#" (the first, wherever it stands)
/// is removed; slate grey 0xFF94A3B8 for anything else ("#999", "-12345", "").
[[nodiscard]] QColor aiHex(const QString &text);
/// `low` below `low`, `high` above `high`, else `value`.
[[nodiscard]] double aiClamp(double value, double low, double high);
/// The cubic ease in and out of a flight's progress `p` (0 to 1): slow at both ends.
[[nodiscard]] double aiEaseInOut(double p);
/// The value at `r` of straight lines through `points` (x, y), two or more by rising x: below
/// the first x the first line goes on, beyond the last x the last y.
[[nodiscard]] double aiPiecewise(double r, std::initializer_list<std::pair<double, double>> points);
/// The number rounded to an integer (halves away from zero) with "," between groups of three:
/// 1234567.4 gives "1,234,567", -1234.5 "-1,235". A non-finite number gives "0"; a value that
/// rounds to zero is never "-0"; large values keep every digit (no 64-bit integer on the way).
[[nodiscard]] QString aiFmt(double value);

/// A text table of a view: language ("pt", "jp", "en", "tl") → key → text.
using AiTexts = QHash<QString, QHash<QString, QString>>;
/// Placeholder values of `aiTr`, filled in this order.
using AiTrValues = QList<std::pair<QString, QString>>;

/// Reads a text table in the kit's JSON form: {"columns": ["pt", "jp", "en", "tl"], "texts":
/// {key: [texts by column]}}. Rows shorter than the columns leave the missing languages out;
/// anything malformed gives what could be read (an empty table at worst).
[[nodiscard]] AiTexts aiTextsFromJson(const QByteArray &json);
/// `aiTextsFromJson` of a file or resource; empty when it cannot be read.
[[nodiscard]] AiTexts aiTextsFromFile(const QString &path);
/// The kit's own texts (ai_texts.json: live, offline, loading …).
[[nodiscard]] const AiTexts &aiKitTexts();

/// The message of a failed load for the views' log: the server's message of a `KApiError`,
/// the text of any other exception, else "unknown failure".
[[nodiscard]] QString aiFailureText(const std::exception_ptr &failure);

/// The AI views' code of a language: "jp" for "ja", the others as they are.
[[nodiscard]] inline QString aiLangCode(const QString &lang)
{
    return lang == u"ja" ? QStringLiteral("jp") : lang;
}

/// The text of `key` in `lang` ("ja" read as "jp"), else in "en", else in "jp", else the key
/// itself; then every "{name}" of `values` is replaced, in order. Placeholders without a value
/// stay.
[[nodiscard]] QString aiTr(const AiTexts &table, const QString &lang, const QString &key,
                           const AiTrValues &values = {});

/// 32-bit FNV-1a over the text's UTF-16 code units.
[[nodiscard]] std::uint32_t aiHashStr(const QString &text);

/// The seeded generator of the AI views (Mulberry32, as the office art's `arng`) with a
/// Gaussian draw. Value type; belongs to the code that made it.
class AiRng final {
public:
    explicit AiRng(std::uint64_t seed = 0) : m_state(std::uint32_t(seed)) {}

    /// A double in [0, 1).
    double operator()();
    double next() { return (*this)(); }
    /// A standard normal double (Box–Muller; the first draw is taken again while it is 0).
    double gauss();
    [[nodiscard]] std::uint32_t state() const { return m_state; }

private:
    std::uint32_t m_state;
};

/// A square white glow of `size` pixels (premultiplied ARGB): the opacity at distance d from
/// the centre is `opacity`((d / (size / 2))²), held within 0..1; outside the circle nothing.
[[nodiscard]] QImage aiSprite(int size, const std::function<double(double)> &opacity);
/// The opacity of a ring sprite at squared distance `squared` (0 at the centre, 1 at the edge):
/// clear inside 0.3, rising to 0.9, falling to 0.35 and fading out at the edge.
[[nodiscard]] double aiRingFalloff(double squared);
/// A soft 128 × 128 white nebula cloud of seed `seed` (46 additive puffs under a radial mask;
/// the seed also squashes it vertically: 0.55 + 0.2 × seed).
[[nodiscard]] QImage aiCloudSprite(int seed);

/// The Japan-time clock of the AI views' top bars: "HH:MM" of UTC + 9 h, optionally followed
/// by " JST" at 0.4 × the size and weight 600. It refreshes itself at each new minute of the
/// local clock (a one-shot timer of 60 − the current second, through `KTimers`) and says so
/// with `changed`; destroying it cancels the pending timer. Owned by its view; UI thread.
class AiClockText final : public QObject {
    Q_OBJECT
public:
    AiClockText(AiTextStyle style, bool jstSuffix, QObject *parent = nullptr);

    /// "HH:MM" in Japan time of the instant `utcMs` (ms since the epoch).
    [[nodiscard]] static QString timeText(qint64 utcMs);
    /// How long after `localTime` the next refresh falls: 60 − its second (the fraction of the
    /// second ignored).
    [[nodiscard]] static std::chrono::seconds untilRefresh(const QTime &localTime);
    /// The suffix's style: the size × 0.4 (30 × 0.4 when the style has none), weight 600.
    [[nodiscard]] static AiTextStyle suffixStyle(const AiTextStyle &style);

    /// The time shown now.
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] bool jstSuffix() const { return m_jst; }
    /// The width and height of the whole text.
    [[nodiscard]] QSizeF size() const;
    /// Paints the text with its top left at `topLeft` (the suffix on the same baseline).
    void paint(QPainter &painter, QPointF topLeft) const;

Q_SIGNALS:
    void changed();

private:
    void refresh();

    AiTextStyle m_style;
    bool m_jst;
    QString m_text;
    KTimer *m_timer;
};

namespace aikit {

/// The decimal text of `value` left-padded with "0" to two characters (7 → "07", 123 stays).
[[nodiscard]] QString _2(int value);

} // namespace aikit

#include "kits/tv_ai/ai_canvas.h"
#include "kits/tv_ai/ai_view_surface.h"
