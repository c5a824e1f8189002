#pragma once

// The knowledge graph on the wall: the notes the company's AI has learned as tinted dots and
// grey links, grouped into brains (vaults), laid out by a force layout on its own worker
// (ai_graph_layout.h) while the camera follows; then a tour between the whole graph, one
// brain and one note with its neighbours, and the live feed played on the graph (a touched
// note flashes, a learned one is born beside its brain's root hub). The state loads and polls,
// the painter draws from it, the view puts both on an `AiViewSurface` with the top bar.

#include "kits/tv_ai/ai_graph_style.h"
#include "kits/tv_ai/ai_kit.h"
#include "kits/tv_ai/ai_view_state.h"
#include "kits/tv_ai/model/graph_page.h"
#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_frame/tv_frame.h"
#include "ui/runtime/ticket_source.h"

#include <QFutureWatcher>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRandomGenerator>
#include <QRectF>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

class AiScreenSource;
class AiViewSurface;
class KTimer;

/// One note of the graph.
struct AiGraphNode {
    QString id;
    QString title;
    int vault = 0;
    int weight = 0;
    int level = 0; ///< 0 a note, 1 a hub, 2 the vault's root hub
    double time = 0;
    double radius = 3;
    double born = -1e9;
    double flash = -1e9;
    bool flashNew = false;
};

/// A graph answer read, capped and given its first placement: what `_setData` takes in. Made
/// by `aiPlaceGraph`; value type, any thread.
struct AiGraphPlaced {
    std::vector<AiGraphNode> nodes;
    QHash<QString, int> index;
    std::vector<std::int32_t> links;
    std::vector<double> factors;
    std::vector<std::vector<int>> adj;
    std::vector<double> pos;
    qsizetype sentNotes = 0;
    qsizetype sentLinks = 0;
};
/// Reads a graph answer (`ai_graph_data::GraphData`: every entry checked, what is laid out
/// capped) and places its notes; none when it does not read. Pure; any thread (the view runs
/// it in a worker: a million notes are checked there, not on the UI thread).
[[nodiscard]] std::optional<AiGraphPlaced> aiPlaceGraph(const kjson::Object &graph);

/// A camera: the world point at the view's centre and logical pixels per world unit.
struct AiGraphCam {
    double x = 0;
    double y = 0;
    double zoom = 1;
};

class VuridudGraphViewState;

/// What the graph's overlays showed in the last frame (read by tests): the info card, the live
/// feed and the brain legend, with their texts.
struct AiGraphOverlays {
    enum class Card { none, node, vault };
    Card card = Card::none;
    QRectF cardRect;
    QRgb cardColor = 0;
    QStringList cardLines; ///< each line's texts joined, in order
    QRectF feedRect;
    QString feedTitle;
    QStringList feedRows; ///< "time|kind|title" per row; the empty text alone when none
    QRectF legendRect;
    QStringList legend;       ///< the brains' names, in server order
    QList<QRgb> legendColors; ///< each line's text colour
    QList<bool> legendBold;   ///< whether a line is the chosen brain's
};

/// Draws one frame of the graph from its state: links as one line batch, nodes as one sprite
/// batch, the highlight, the flashes and the labels; while the camera flies after settling,
/// the state's picture instead. Keeps only its buffers between frames. UI thread.
class AiGraphPainter final {
public:
    explicit AiGraphPainter(VuridudGraphViewState *state) : m_state(state) {}

    /// What the last `paint` did (read by tests).
    struct Stats {
        bool drewPicture = false;
        bool drewLive = false;
        int links = 0;
        int nodes = 0;
        int highlightLines = 0;
        double highlightAlpha = 0;
        QList<int> labelled; ///< node indices, in drawing order
        QStringList labelTexts;
        QList<double> labelOpacity;
        QList<AiCanvas::Sprite> sprites;
        QList<std::pair<int, double>> ripples; ///< (node, radius beyond its rim)
    };

    void paint(AiCanvas &canvas, QSizeF size);
    [[nodiscard]] const Stats &stats() const { return m_stats; }
    /// Whether `stats` also lists the sprites, ripples and labels of each frame (tests).
    bool record = false;

    /// A title cut to `limit` characters: (limit − 1) and "…" when longer.
    [[nodiscard]] static QString cut(const QString &title, int limit);
    /// The radius factor and opacity of a node `age` seconds after its birth (age ≥ 0.8: full).
    [[nodiscard]] static std::pair<double, double> birth(double age);
    /// A label's visibility at `zoom` for a note of `weight` (not a root hub, no highlight).
    [[nodiscard]] static double visibility(int weight, double zoom);

private:
    void labels(AiCanvas &canvas, QSizeF size, bool hl, double zoom, double ox, double oy,
                double fade);

    VuridudGraphViewState *m_state;
    std::vector<AiCanvas::Line> m_lines;
    std::vector<AiCanvas::Sprite> m_sprites;
    std::vector<QRgb> m_tints;
    Stats m_stats;
};

/// The state of the knowledge graph on one surface: `start` loads the brains, the graph and
/// the first feed page, then polls the feed every 20 s and reloads everything every 6 hours
/// (a first load that fails is tried again every 10 s); `_setData` places the nodes and starts
/// the layout worker, whose positions replace `_pos` on the UI thread; `_frame` runs once per
/// clock tick (camera, highlight, tour, feed playback) and asks for a repaint (`repaint`) only
/// while something moves. Requests carry the surface's tickets, so nothing changes after the
/// surface is gone. Made by the view as a child of its surface; UI thread.
class VuridudGraphViewState final : public AiViewState {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFeedPeriod{20'000};
    static constexpr std::chrono::milliseconds kRebootPeriod{21'600'000};
    static constexpr std::chrono::milliseconds kRetryDelay{10'000};
    static constexpr int kMaxTicks = 900;
    static constexpr int kFeedRows = 5;
    static constexpr int kMaxQueue = 200;
    static constexpr int kMinSeen = 5'000;
    static constexpr double kPlayEvery = 2.8;
    static constexpr double kResumeAfter = 25;
    static constexpr double kStatsEvery = 15;
    static constexpr int kSpriteSize = 64;
    static constexpr int kPictureSide = 2048;

    VuridudGraphViewState(AiScreenSource *source, QString lang, VaduHost host,
                          AiViewSurface *surface);
    ~VuridudGraphViewState() override;

    /// The view's `initState`: the frame handler on the clock, then `_boot`.
    void start();

    // ---- Data and feed
    void _boot();
    void _pollFeed(bool first = false);
    /// Replaces nodes, links and positions from a graph answer, fits the camera and starts
    /// the layout; false (nothing changed) when it does not read (see
    /// `ai_graph_data::GraphData`).
    bool _setData(const kjson::Object &graph);
    /// Takes in an answer placed by `aiPlaceGraph` (the same as `_setData` from there on).
    void _takePlaced(AiGraphPlaced placed);
    void _startSim(const std::vector<double> &pos, const std::vector<double> &factors);
    void _buildCache();
    [[nodiscard]] std::optional<AiGraphCam>
    _fitCam(const std::optional<std::vector<int>> &only = {}, double scale = 1,
            int vault = -1) const;
    void _animCam(const AiGraphCam &target, int ms);
    void _dirty();
    [[nodiscard]] int _vaultIndex(const QString &key) const;
    [[nodiscard]] QRgb _vaultColor(int vault) const;
    [[nodiscard]] QRgb _nodeColor(int vault) const;
    [[nodiscard]] bool _moving() const { return _camTo.has_value(); }

    // ---- Frame, playback and tour
    void _frame() override;
    void _playQueue();
    void _nextShot();
    [[nodiscard]] int _pickNode(int vault);
    void _goVault(int vault);
    void _goNode(int node);
    void _goOverview();
    void _setHl(int node);
    /// Marks user input: the tour and any flight stop.
    void _input();
    void _onTap(QPointF pos);
    /// What a tap on node `i` does (-1: on empty space): the highlight, the shot, the brain.
    void _tapNode(int i);
    void _onWheel(double dy, QPointF pos);
    void _onScaleStart(QPointF focal);
    void _onScaleUpdate(QPointF focal, double scale);
    /// The end of a drag or pinch: the 25 s before the tour resumes count from here.
    void _onScaleEnd();
    [[nodiscard]] int _pick(QPointF pos) const;
    [[nodiscard]] QPointF _toWorld(QPointF pos) const;
    /// The surface's size (the build's `_view`); a change repaints.
    void resized(QSizeF size);

    /// Paints the top bar at scale `s` and adds its hit areas (back, language chips); its height.
    double paintTop(AiCanvas &canvas, QSizeF size, double s);
    /// The top bar's texts: today's pill, the counts (of how many the answer held, when it
    /// passed the caps), the settling note; the status dot's colour.
    [[nodiscard]] QString _todayText() const;
    [[nodiscard]] QString _countsText() const;
    [[nodiscard]] QString _settlingText() const;
    [[nodiscard]] QRgb _statusColor() const;
    /// The height of the top bar painted last (0 before).
    [[nodiscard]] double barHeight() const { return m_barHeight; }
    /// The status text while nothing is loaded.
    void paintStatus(AiCanvas &canvas, QSizeF size, double s);
    /// Paints the info card, the live feed and the brain legend at scale `s` below a top bar
    /// `barHeight` tall, and notes what they showed in `overlays`.
    void paintOverlays(AiCanvas &canvas, QSizeF size, double s, double barHeight);
    /// What the last `paintOverlays` showed.
    [[nodiscard]] const AiGraphOverlays &overlays() const { return m_overlays; }

    // ---- The overlays' texts
    /// The node card's first line: the brain's icon and name, " · " and the hub word for a hub.
    [[nodiscard]] QString _nodeHead(int node) const;
    /// The node card's last line: the links and, with a time, " · " and the Japan date.
    [[nodiscard]] QString _nodeMeta(int node) const;
    /// The vault card's count: the notes and, with learnings today, " · +N learned today".
    [[nodiscard]] QString _vaultCount(int vault) const;
    /// The card date of `seconds` since 1970: rounded to milliseconds, 9 hours on, "YYYY-MM-DD"
    /// in UTC; empty for 0 or less.
    [[nodiscard]] static QString _cardDate(double seconds);
    /// The time of a feed row: characters 11 to 15 of `at`; empty when shorter than 16.
    [[nodiscard]] static QString _feedTime(const QString &at);
    /// The brain text of `key` ("name", "icon", "what" …) of vault `vault`; empty when missing.
    [[nodiscard]] QString _vaultText(int vault, const QString &key) const;

    [[nodiscard]] AiViewSurface *surface() const { return m_surface; }
    [[nodiscard]] const VaduHost &host() const { return m_host; }
    /// The running layout's future (none before the first layout and once one has settled).
    [[nodiscard]] QFuture<QList<float>> simFuture() const { return m_simFuture; }
    /// Whether a layout runs.
    [[nodiscard]] bool simRunning() const { return m_simFuture.isRunning(); }

    // ---- The state (read by the painter, the overlays and tests)
    int _repaint = 0;
    QList<ai_graph_data::GraphVault> _vaults;
    std::vector<AiGraphNode> _nodes;
    QHash<QString, int> _noteIndex;
    std::vector<std::int32_t> _links;
    /// The notes and links the answer held; more than laid out when it passed the caps
    /// (`ai_graph_data::GraphData`), which the counts then say.
    qsizetype _sentNotes = 0;
    qsizetype _sentLinks = 0;
    std::vector<std::vector<int>> _adj;
    QList<float> _pos;
    ai_graph_data::GraphToday _today;
    bool _settling = false;
    bool _live = false;
    bool _loaded = false;
    QString _error;
    KTimer *_feedTimer = nullptr;
    KTimer *_rebootTimer = nullptr;
    QImage _sprite;
    QImage _cache;
    QRectF _cacheRect;
    bool _cacheBusy = false;
    AiGraphCam _cam;
    std::optional<AiGraphCam> _camFrom;
    std::optional<AiGraphCam> _camTo;
    double _camT0 = 0;
    double _camDur = 1;
    bool _autoFit = true;
    QSizeF _view{1920, 1080};
    int _hl = -1;
    double _hlFade = 0;
    std::vector<std::uint8_t> _mark;
    bool _tour = true;
    QString _shot = QStringLiteral("overview");
    int _tourVault = -1;
    double _shotT0 = 0;
    double _shotDur = 8;
    double _lastInput = -1e9;
    QRandomGenerator _rng{QRandomGenerator::securelySeeded()};
    QString _since;
    QSet<QString> _seen;
    std::deque<QString> _seenOrder;
    std::deque<ai_graph_data::GraphEvent> _feed;
    std::deque<ai_graph_data::GraphEvent> _queue;
    double _lastPlay = -1e9;
    double _lastLog = 0;
    double _gZoom = 1;
    QPointF _gFocal;
    double _gCamX = 0;
    double _gCamY = 0;
    /// The steps the last settled layout took (0 before).
    int _settledSteps = 0;
    /// The wall clock in seconds (a birth's `time`); tests may replace it.
    std::function<double()> wallSeconds;

    /// How many keys `_seen` keeps: 5,000, or twice the last answer's events when more.
    [[nodiscard]] int seenLimit() const { return m_seenLimit; }

Q_SIGNALS:
    /// `_repaint` moved: the surface paints a frame.
    void repaint();
    /// What the overlays show changed (data, status, feed rows, shot).
    void changed();

private:
    QCoro::Task<void> bootTask();
    QCoro::Task<void> pollTask(bool first);
    QCoro::Task<void> cacheTask();
    void failBoot(const QString &failure);
    void rebuild();
    void markSeen(const QString &key);
    void stopSim();
    void simResult(const KLoadTicket &layout, int index);
    void simDone(const KLoadTicket &layout);

    AiScreenSource *m_source;
    VaduHost m_host;
    QFuture<QList<float>> m_simFuture;
    QFutureWatcher<QList<float>> *m_simWatcher = nullptr;
    /// The layouts ("layout") and the feed polls ("poll") of this state, in the order they
    /// began; the surface's own ticket drops what another language or workspace asked for.
    KTicketSource m_steps;
    int m_seenLimit = kMinSeen;
    /// The number of the newest poll whose answer was applied: an older one does not step the
    /// status back.
    int m_appliedPoll = 0;
    double m_barHeight = 0;
    AiGraphOverlays m_overlays;
    /// The bar's Japan clock, made again when the bar's scale changes; a new minute repaints.
    AiClockText *m_clockText = nullptr;
    double m_clockScale = 0;
};

/// The knowledge graph view: a surface showing the graph state with its painter and top bar.
/// Made by the AI screen host with the source, the language and the host object; owned by
/// its parent; UI thread.
class VuridudGraphView final : public QWidget {
    Q_OBJECT
public:
    VuridudGraphView(AiScreenSource *source, QString lang, VaduHost host,
                     QWidget *parent = nullptr);
    ~VuridudGraphView() override;

    [[nodiscard]] VuridudGraphViewState *state() const { return m_state; }
    [[nodiscard]] AiViewSurface *surface() const { return m_surface; }
    [[nodiscard]] AiGraphPainter &painter() { return m_painter; }
    /// Once the graph data and the brains are in (at once when they are): "node" highlights the
    /// note with the most links as a click on it would (its card) and flies to it; "vault" starts
    /// the tour's shot of the brain with the most notes (its card). False for another look.
    bool showLook(const QString &look);

private:
    QPointer<AiViewSurface> m_surface;
    VuridudGraphViewState *m_state;
    AiGraphPainter m_painter;
};
