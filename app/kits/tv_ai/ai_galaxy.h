#pragma once

// The knowledge galaxy's state: the universe built from the boot answer (again after a
// quality drop, and every 6 hours), the live feed of learning events played one by one as
// star births, pulses, waves, rings and particles, and the orbit camera with its automatic
// tour and the note loaded for the star on screen. The painter and the overlays read the
// state directly.

#include "core/json.h"
#include "kits/tv_ai/ai_galaxy_model.h"
#include "kits/tv_ai/ai_kit.h"
#include "kits/tv_ai/ai_view_state.h"
#include "kits/tv_ai/model/galaxy_page.h"
#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_frame/tv_frame.h"
#include "ui/runtime/ticket_source.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class AiScreenSource;
class AiViewSurface;
class KTimer;

namespace aigalaxy {

struct PaintData;

/// One ring or glow on a star.
struct Fx {
    int star = -1;
    double start = 0;
    double duration = 1;
    double size0 = 0; ///< world width of the sprite at the start
    double size1 = 0; ///< and at the end
    double alpha = 1;
    QRgb color = 0;
    bool ring = false;
};

/// One birth particle.
struct Burst {
    double x = 0, y = 0, z = 0;
    double vx = 0, vy = 0, vz = 0; ///< world units per second
    double start = 0;
    double duration = 0;
    QRgb color = 0;
};

/// One camera shot of the tour.
struct Shot {
    QString kind; ///< "overview", "galaxy" or "star"
    int galaxy = -1;
    int star = -1;
    double hold = 0;
    bool live = false;
    std::optional<double> travel;
    double start = 0;
    double arc = 0;
    double fromX = 0, fromY = 0, fromZ = 0, fromDistance = 0, fromPolar = 0;
};

/// Where a shot flies to.
struct Goal {
    double x = 0, y = 0, z = 0;
    double distance = 0;
    double polar = 0;
};

/// A label over a born star.
struct EventLabel {
    int star = -1;
    QString title;
    double at = 0;
};

/// The event kinds that give birth to a star: "new", "edit_create", "remembered", "proposed".
[[nodiscard]] bool isBirthKind(const QString &kind);
/// The feed cursor for a server time "YYYY-MM-DD HH:MM:SS": 120 s earlier, reckoned on the
/// written date and time (no time zone, so no daylight saving); none when it does not read.
[[nodiscard]] std::optional<QString> cursorBefore(const QString &now);
/// How long a flight over `distance` world units takes: distance / 700 + 2.5, within 3..7.5 s.
[[nodiscard]] double travelFor(double distance);

} // namespace aigalaxy

/// The state of the knowledge galaxy on one surface. It boots ("galaxy"/"boot" under the
/// surface's load ticket), builds the model in a one-shot worker and installs it in one step,
/// polls "feed" every 20 s and reloads everything every 6 hours (a failed first boot retries
/// every 10 s); events play one per 2.8 s. The clock's ticks drive `_frame`: galaxy matrices,
/// camera, effects, particles, labels, the queue and the banner. Polls and note loads share
/// the surface's poll ticket, so nothing changes once the surface is gone. Made by the view
/// that shows the galaxy, as a child of its surface; UI thread.
class VuridudGalaxyViewState final : public AiViewState {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFeedPeriod{20'000};
    static constexpr std::chrono::milliseconds kRebootDelay{21'600'000};
    static constexpr std::chrono::milliseconds kRetryDelay{10'000};
    static constexpr double kPlayEvery = 2.8;
    static constexpr int kMaxHistory = 60;
    static constexpr int kMaxFeedRows = 5;
    static constexpr int kMaxQueue = 200;
    static constexpr int kMinSeenKeys = 5'000;
    static constexpr int kMaxBursts = 600;
    static constexpr int kMaxBornLinks = 300;
    static constexpr double kLabelLife = 9;
    static constexpr double kBannerLife = 6;
    static constexpr double kStatsEvery = 15;
    static constexpr double kSpinRate = 0.0011;
    static constexpr double kResumeAfter = 22;
    static constexpr double kHalfFov = 0.4799655442984406;

    VuridudGalaxyViewState(AiScreenSource *source, QString lang, AiViewSurface *surface);
    ~VuridudGalaxyViewState() override;

    /// Listens to the clock and boots (the view's creation).
    void start();
    /// Stops for good, in this order: the feed and reboot timers, the clock's listener, the
    /// clock, the label cache (the view's closing; also the destructor's).
    void close();

    // ---- Loading and the feed
    void _boot();
    void _assemble();
    void _rebuildForQuality();
    void _pollFeed(bool first = false);
    [[nodiscard]] int _galaxyIndex(const QString &key) const;
    void _playQueue();
    void _playEvent(const aigalaxy::GalaxyEvent &event);
    int _birthStar(int galaxy, const QString &id, const QString &title);
    void _pulseStar(int star);
    void _spawnFx(int star, QRgb color, bool birth);
    void _frame() override;
    /// Particles of a birth: 40 at low, 80 at mid, 140 at high.
    [[nodiscard]] static int particleCount(AiQuality quality);

    // ---- Camera and tour
    void _updateGalaxies();
    void _updateCamera(double dt);
    [[nodiscard]] std::array<double, 3> _starWorld(int star) const;
    [[nodiscard]] std::array<double, 3> _galCenter(int galaxy) const;
    [[nodiscard]] double _overviewDist() const;
    [[nodiscard]] double _galaxyDist(int galaxy) const;
    [[nodiscard]] aigalaxy::Goal _shotGoal(const aigalaxy::Shot &shot) const;
    void _startShot(aigalaxy::Shot shot);
    void _nextShot();
    void _planTour();
    [[nodiscard]] int _pickShowcaseStar(int galaxy);
    void _syncGoal();
    void _loadNote(int star);
    /// The star whose note card shows: the picked one, else the tour's.
    [[nodiscard]] int cardStar() const { return _pickStar >= 0 ? _pickStar : _tourStar; }
    /// The card at the bottom: the galaxy card while a galaxy shot shows one and no star is
    /// picked, else the note card of `cardStar()` when it is a note or spare slot, else none.
    enum class Card { none, galaxy, note };
    [[nodiscard]] Card card() const;
    /// The eye's world position.
    [[nodiscard]] std::array<double, 3> eye() const;

    // ---- The top bar's texts
    /// Today's learnings: the entry "total" of `_today` truncated to an integer, through
    /// `aiFmt` (0 when absent or not a number).
    [[nodiscard]] QString _todayText() const;
    /// The counters line "N stars   L links   G brains" (the stars with those born live);
    /// empty without a model.
    [[nodiscard]] QString _countsText() const;
    /// The live state's dot colour and text.
    [[nodiscard]] QRgb _liveColor() const;
    [[nodiscard]] QString _liveText() const;

    // ---- Input (the surface's handlers)
    void _userInput();
    void _onWheel(double dy);
    void _onScaleStart();
    void _onScaleUpdate(const AiScaleUpdate &update);
    void _onScaleEnd();
    /// A star chosen by a tap (−1: empty space).
    void _pick(int star);
    /// The layout size (the camera's distances follow its aspect).
    void setViewSize(QSizeF size) { _view = size; }

    /// Installs a finished model with `boot` (the answer it was built from) in one step: the
    /// arrays sized for it, the painter's buffers, the indices that follow their notes and
    /// vaults, the opening flight at the first model. Public for the benchmark.
    void install(std::shared_ptr<aigalaxy::Model> model, const kjson::Object &boot);

    // ---- The state (read by the painter, the overlays and tests)
    std::shared_ptr<aigalaxy::Model> _model;
    QList<aigalaxy::GalaxyVault> _vaults;
    aigalaxy::GalaxyToday _today;
    int _linkCount = 0;
    QString _error;
    bool _live = false;
    KTimer *_feedTimer = nullptr;
    KTimer *_rebootTimer = nullptr;
    std::shared_ptr<const kjson::Object> _bootData;
    std::vector<double> _birth;
    std::vector<double> _pulse;
    std::vector<double> _wave;
    int _bornCount = 0;
    std::vector<std::pair<int, int>> _bornLinks;
    std::vector<aigalaxy::Fx> _fx;
    std::deque<aigalaxy::Burst> _bursts;
    double _targetX = 0, _targetY = 0, _targetZ = 0;
    double _distance = 16'000;
    double _azimuth = 0.6;
    double _polar = 1;
    double _goalX = 0, _goalY = 0, _goalZ = 0;
    double _goalDistance = 16'000;
    double _goalAzimuth = 0.6;
    double _goalPolar = 1;
    bool _tour = true;
    std::optional<aigalaxy::Shot> _shot;
    std::deque<aigalaxy::Shot> _plan;
    double _lastInput = -1e9;
    int _tourStar = -1;
    int _pickStar = -1;
    int _followStar = -1;
    double _spin = 0;
    QString _since;
    std::unordered_set<QString> _seen;
    std::deque<aigalaxy::GalaxyEvent> _history;
    std::deque<aigalaxy::GalaxyEvent> _queue;
    double _lastPlay = -1e9;
    std::deque<aigalaxy::GalaxyEvent> _feed;
    std::vector<aigalaxy::EventLabel> _eventLabels;
    std::optional<aigalaxy::GalaxyEvent> _banner;
    double _bannerAt = -1e9;
    int _cardGalaxy = -1;
    std::optional<aigalaxy::GalaxyNote> _note;
    QHash<QString, aigalaxy::GalaxyNote> _noteCache;
    QRandomGenerator _rng;
    double _lastLog = 0;
    std::vector<std::array<double, 12>> _galaxyMatrices;
    QSizeF _view{1920, 1080};
    /// The painter's buffers of the current model.
    std::shared_ptr<aigalaxy::PaintData> _paintData;
    bool _dragging = false;
    double _pinchDist = 0;
    /// Microseconds since the epoch for the ids of stars born without a note (tests set it).
    std::function<qint64()> wallMicros;

    /// How many keys `_seen` keeps: 5,000, or twice the last answer's events when more.
    [[nodiscard]] int seenLimit() const { return m_seenLimit; }
    /// Builds started and the newest one installed (a build older than the newest started is
    /// dropped when it ends).
    [[nodiscard]] int buildsStarted() const { return m_steps.sideSeq(QStringLiteral("build")); }

Q_SIGNALS:
    /// What the view shows around the picture changed (the "rebuild").
    void changed();
    /// A model was installed.
    void modelInstalled();

private:
    QCoro::Task<void> bootTask();
    QCoro::Task<std::optional<QString>> assembleTask();
    QCoro::Task<void> rebuildTask();
    QCoro::Task<void> pollTask(bool first);
    QCoro::Task<void> noteTask(int star, QString id);
    void remapAfter(const aigalaxy::Model *old);
    void markSeen(const QString &key);
    [[nodiscard]] double uniform() { return _rng.generateDouble(); }
    [[nodiscard]] QRgb galaxyColor(int galaxy) const;

    AiScreenSource *m_source;
    int m_seenLimit = kMinSeenKeys;
    std::deque<QString> m_seenOrder;
    /// The model builds ("build") and the feed polls ("poll") of this state, in the order they
    /// began; the surface's own ticket drops what another language or workspace asked for.
    KTicketSource m_steps;
    /// The number of the newest poll whose answer was taken in: an older one adds only its
    /// fresh events.
    int m_appliedPoll = 0;
};

/// The knowledge galaxy on the wall: one `AiViewSurface` painted on every tick of the state's
/// clock (the universe, its labels and the overlays: card, live feed, legend, birth banner),
/// the loading or error text before a model, the wheel, drag, pinch and tap handed to the
/// state, and Esc calling `close` (the host's close action, when given). Owned by its parent;
/// UI thread.
class VuridudGalaxyView final : public QWidget {
    Q_OBJECT
public:
    VuridudGalaxyView(AiScreenSource *source, QString lang, VaduHost host,
                      QWidget *parent = nullptr);
    ~VuridudGalaxyView() override;

    [[nodiscard]] VuridudGalaxyViewState *state() const { return m_state; }
    [[nodiscard]] AiViewSurface *surface() const { return m_surface; }
    /// Once the model is in (at once when it is): "star" picks a showcase star of the galaxy with
    /// the most notes, as a click on it would (its card, then its note); "galaxy" starts the
    /// tour's shot of that galaxy (its card). False for another look.
    bool showLook(const QString &look);

    /// What the top bar of the last frame showed.
    struct TopBar {
        QRectF rect; ///< the band across the top
        bool back = false;
        QStringList pills; ///< the language pills' labels, in order
        QString selected;  ///< the selected pill's label
        QString title;
        QString today;
        QString counts;
        QString countsShown; ///< the counters as drawn: cut with "…" only when the bar is narrow
        QString clock;
        QString live;
        QRgb liveColor = 0;
    };
    [[nodiscard]] const TopBar &topBar() const { return m_top; }
    /// The pill label of each language code ("jp" → "JP"), in the bar's order.
    static constexpr std::array<const char *, 4> kPillCodes{"jp", "pt", "en", "tl"};

private:
    void paint(AiCanvas &canvas, QSizeF size);
    /// Paints the top bar at scale `s` and adds its hit areas (back, pills).
    void paintTop(AiCanvas &canvas, QSizeF size, double s);
    void overlays(QPainter &painter, QSizeF size);

    AiViewSurface *m_surface;
    VuridudGalaxyViewState *m_state;
    VaduHost m_host;
    /// The Japan-time clock of the bar, made again when the bar's scale changes.
    AiClockText *m_clock = nullptr;
    double m_clockScale = 0;
    TopBar m_top;
};
