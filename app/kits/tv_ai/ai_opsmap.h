#pragma once

// The AI operations map's state: the company's AI operations as a tree of nodes in seven
// layers, the live events of the last minutes travelling through it as pulses (flashes and
// bursts with captions for the big ones), the layout of the layers, the camera with its
// flights, the unattended tour and the user's wheel, tap, pinch and drag; and the map's own
// texts. The painter and the overlays read the state directly.

#include "kits/tv_ai/ai_kit.h"
#include "kits/tv_ai/ai_style.h"
#include "kits/tv_ai/ai_view_state.h"
#include "kits/tv_ai/model/opsmap_page.h"
#include "kits/tv_ai/tv_ai.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

class AiScreenSource;
class AiViewSurface;
class KTimer;

namespace aiopsmap {

/// The seven layers, top to bottom (the values of a node's "level").
inline constexpr std::array<const char *, 7> kLevels{
    "situation", "engine", "brain", "context", "agents", "capabilities", "result"};

/// An event kind's colour (0xFF38BDF8 for a kind the map does not know).
[[nodiscard]] QRgb kindColor(const QString &kind);
/// Whether the map has a colour and an emoji of its own for the kind.
[[nodiscard]] bool knownKind(const QString &kind);
/// The emoji that opens a burst caption of the kind ("✺" for a kind the map does not know).
[[nodiscard]] QString kindEmoji(const QString &kind);

/// "HH:MM:SS" of a Unix time (seconds, rounded to the millisecond) in Japan time.
[[nodiscard]] QString hhmm(double seconds);

/// The map's text table: language → key → a text, a list of seven texts ("levels",
/// "level_desc") or a map from event kind to text ("kinds").
struct Texts {
    QHash<QString, QHash<QString, QString>> plain;
    QHash<QString, QHash<QString, QStringList>> lists;
    QHash<QString, QHash<QString, QHash<QString, QString>>> kinds;
    /// language ("en", "jp", "tl") → Portuguese word or label → translation
    QHash<QString, QHash<QString, QString>> words;
};
/// The table of opsmap_texts.json.
[[nodiscard]] const Texts &texts();

} // namespace aiopsmap

/// One node of the tree. Shared by the model, pulses and bursts: a reload replaces the model's
/// nodes, and a pulse or burst in flight keeps its own until it ends.
struct AiOpsNode {
    aiopsmap::OpsNodeRecord record; ///< the node as the map answer gave it
    double x = 0;                   ///< world units (set by the layout), y downwards
    double y = 0;
    double flash = 0; ///< raised by pulses and bursts, falls by 1.6 per second
    QRgb flashColor = ai_style::kSpriteWhite;
    double phase = 0; ///< radians; offsets the node's breathing

    [[nodiscard]] const QString &id() const { return record.id; }
    [[nodiscard]] const QString &level() const { return record.level; }
    [[nodiscard]] bool root() const { return record.root; }
    [[nodiscard]] bool inUse() const { return record.inUse; }
};
using AiOpsNodePtr = std::shared_ptr<AiOpsNode>;

/// One link whose two ends exist.
struct AiOpsLink {
    QString source;
    QString target;
    QString kind; ///< "tree", "fallback", "pin", "flow" …
};

/// One event travelling along its path.
struct AiOpsPulse {
    std::vector<AiOpsNodePtr> path; ///< the path's nodes that exist, at least two
    QRgb color = 0;
    bool big = false;
    double size = 0; ///< glow diameter of the head in pixels at zoom 1 or less
    aiopsmap::OpsEvent event;
    int seg = 0;          ///< index of the path node the pulse is leaving
    double progress = 0;  ///< 0 to 1 along the segment
    QList<QPointF> trail; ///< the head's last screen positions, newest first (the painter's)
};

/// The end of a big event.
struct AiOpsBurst {
    AiOpsNodePtr node;
    QRgb color = 0;
    QString label; ///< the caption, at most 34 UTF-16 code units
    double born = 0;
    std::vector<QPointF> sparks; ///< velocities in world units per second
};

/// An event waiting for its pulse.
struct AiOpsQueued {
    double due = 0; ///< clock seconds
    aiopsmap::OpsEvent event;
};

/// A camera view: centre in world units and pixels per world unit.
struct AiOpsCamera {
    double x = 0;
    double y = 0;
    double zoom = 1;
};

/// The state of the AI operations map on one surface: it loads the map (again every 10 s
/// after a failure, until one arrives), polls the live events every 4 s and reloads the map
/// every 60 s, runs the frame clock and on each tick moves the camera, the tour, the queued
/// events, the pulses, bursts and flashes. Requests carry the surface's tickets (the first load
/// a load ticket, polls the poll ticket, reloads the "map" side lane), so nothing changes
/// after the surface is gone. Input arrives through the surface's handlers (`attach`). Made
/// by the view that shows the map, as a child of its surface; UI thread.
class AiOpsMapViewState final : public AiViewState {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kLivePeriod{4'000};
    static constexpr std::chrono::milliseconds kMapPeriod{60'000};
    static constexpr std::chrono::milliseconds kRetryDelay{10'000};
    static constexpr int kFirstReplay = 8;
    static constexpr double kFirstDelay = 0.6;
    static constexpr double kFirstSpacing = 0.7;
    static constexpr double kLaterSpacing = 0.45;
    static constexpr int kMaxQueue = 40;
    static constexpr int kMaxPulses = 60;
    static constexpr int kMaxBursts = 7;
    static constexpr int kMaxRecent = 6;
    static constexpr int kMaxTrail = 12;
    static constexpr int kLabelUnits = 34;
    static constexpr double kBurstLife = 2.2;
    static constexpr double kCaptionLife = 2.6;
    static constexpr double kFlashFall = 1.6;
    static constexpr double kStatsEvery = 15;
    static constexpr double kPulseSpeed = 300;
    static constexpr double kMinSegment = 0.22;
    static constexpr double kMaxSegment = 0.75;
    static constexpr int kMinSeenKeys = 5'000;
    static constexpr double kTourEvery = 9;
    static constexpr double kTourPause = 40;
    static constexpr double kOverviewFlight = 1.2;
    static constexpr double kFocusFlight = 1.4;
    static constexpr double kMinZoom = 0.2;
    static constexpr double kMaxZoom = 6;
    static constexpr double kHitPixels = 30;

    AiOpsMapViewState(AiScreenSource *source, QString lang, AiViewSurface *surface);
    ~AiOpsMapViewState() override;

    /// Starts the first load (the view's `initState`).
    void start();
    /// Attaches the wheel, tap and scale handlers to the surface and follows its size; the
    /// screen that paints the map hands the surface `clock()` with its painter.
    void attach();

    // ---- Loading and the feed
    void _load();
    void _pollLive();
    /// Reads a map answer into the model; false (nothing changed) when it does not read (see
    /// `aiopsmap::OpsMapPage`).
    bool _build(const kjson::Object &answer, bool keepCamera = false);
    void _frame() override;
    void _startPulse(const aiopsmap::OpsEvent &event);
    void _burst(const AiOpsNodePtr &node, QRgb color, const aiopsmap::OpsEvent &event);
    static void _flash(AiOpsNode &node, QRgb color, double amount);
    /// Sparks of a burst at a quality: 50 at low, 110 otherwise.
    [[nodiscard]] static int sparkCount(AiQuality quality);
    /// How long a pulse takes over a segment of `length` world units.
    [[nodiscard]] static double segmentSeconds(double length);

    // ---- Layout, camera and tour
    void _positions();
    [[nodiscard]] AiOpsCamera _fitOf(const std::vector<AiOpsNodePtr> &list,
                                     double extraTop = 0) const;
    void _fitView(double seconds);
    void _focusLayer(int index);
    void _camTo(const AiOpsCamera &view, double seconds);
    void _tvStep();
    void _input();
    /// The surface's size changed (after the frame that laid it out; `attach` calls it at the
    /// tick after a resize).
    void resized(QSizeF size);
    void _onWheel(double dy, QPointF pos);
    void _onTap(QPointF pos);
    void _onScaleStart(QPointF focal);
    void _onScaleUpdate(QPointF focal, double scale);

    // ---- Texts
    [[nodiscard]] QString _s(const QString &key) const;
    [[nodiscard]] QStringList _sl(const QString &key) const;
    [[nodiscard]] QString _kind(const QString &kind) const;
    [[nodiscard]] QString _tok(const QString &word) const;
    [[nodiscard]] QString _text(const aiopsmap::LocalText &text) const;
    [[nodiscard]] static QString _hhmm(double seconds) { return aiopsmap::hhmm(seconds); }

    // ---- The state (read by the painter, the overlays and tests)
    std::optional<aiopsmap::OpsMapPage> mapData;
    std::optional<aiopsmap::OpsLivePage> liveData;
    std::vector<AiOpsNodePtr> nodes;
    QHash<QString, AiOpsNodePtr> nodeById;
    std::vector<AiOpsLink> links;
    QString statusText;
    bool loaded = false;
    KTimer *liveTimer = nullptr;
    KTimer *mapTimer = nullptr;
    bool firstPoll = true;
    /// Keys taken in, newest last in `seenOrder`; the newest `seenLimit()` are kept.
    std::unordered_set<QString> seenKeys;
    std::deque<QString> seenOrder;
    std::deque<AiOpsQueued> eventQueue;
    int liveTotal = 0;
    int eventCount = 0;
    std::deque<aiopsmap::OpsEvent> recentEvents;
    std::deque<AiOpsPulse> pulses;
    std::deque<AiOpsBurst> bursts;
    std::optional<QString> caption;
    double captionAt = -1e9;
    AiRng rng{3};
    QImage glowSprite;
    QImage ringSprite;
    double lastStatsAt = 0;
    double camX = 0, camY = 0, zoom = 1;
    double fromX = 0, fromY = 0, fromZoom = 1, toX = 0, toY = 0, toZoom = 1;
    double camStart = -1;
    double camDuration = 1.2;
    QSizeF viewSize{1920, 1080};
    QString focusLevel;
    int focusIndex = -1;
    bool tvOn = true;
    int tourStep = 0;
    double lastTourAt = 0;
    double lastInputAt = -1e9;
    AiOpsNodePtr selected;
    double pinchZoom = 1, pinchX = 0, pinchY = 0;
    QPointF pinchFocal;
    /// Sequence of the last live poll sent and of the last one applied.
    int pollSeq = 0;
    int appliedPollSeq = 0;
    /// The wall clock in Unix seconds with milliseconds (the painter's heat window and the now
    /// card's ages); tests replace it.
    std::function<double()> wallNow;
    /// `wallNow`, or the system clock when it is not set.
    [[nodiscard]] double _now() const;

    /// How many keys `seenKeys` keeps: 5,000, or twice the last answer's events when more.
    [[nodiscard]] int seenLimit() const { return m_seenLimit; }

Q_SIGNALS:
    /// The screen around the map shows something new (data, status, caption, focus,
    /// selection).
    void changed();

private:
    QCoro::Task<void> loadTask();
    QCoro::Task<void> pollTask();
    QCoro::Task<void> reloadTask();
    void startTimers();
    void markSeen(const QString &key);

    AiScreenSource *m_source;
    int m_seenLimit = kMinSeenKeys;
    /// The surface's size after a resize, applied at the next tick.
    std::optional<QSizeF> m_pendingSize;
};
