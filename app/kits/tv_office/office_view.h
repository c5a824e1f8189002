#pragma once

#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_office/office_camera.h"
#include "kits/tv_office/office_painter.h"
#include "kits/tv_office/tv_office.h"
#include "kits/tv_office_world/model/office_world_model.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <deque>
#include <list>
#include <memory>
#include <optional>

class KAppLifecycle;
class KTimer;

namespace ai_office {

class AiOfficeScreen;
class AiOfficeV3Ui;

/// One line of the office's ticker: when, what, in which colour text.
struct AiOfficeFeedLine {
    QDateTime at;
    QString text;
    QString color;
};

/// The four pictures of one bake, made in the worker from its byte lists.
struct AiOfficeImages {
    QImage background;
    QImage atlas;
    QImage skyNight;
    QImage skyDay;
};

/// A finished bake: the baked data, its pictures and the character keys it was asked for.
struct AiOfficeBake {
    office_art::OBaked baked;
    AiOfficeImages images;
    QSet<QString> keys;
    /// The failure's text when the bake failed (nothing else is set then).
    QString error;
};

/// The live-operations side of the office view: boot steps, camera choices, the last world
/// answer, the selection, the map and art revisions in use and the fireworks' spacing. A plain
/// record owned by the view; a reset or a rebuild of the view replaces or clears parts of it.
struct AiOfficeV3State {
    /// Boot steps done ("access", "world", "art", "agents", "queue"), each at most once.
    QStringList steps;
    QString cam = QStringLiteral("floor");
    QString camPref = QStringLiteral("floor");
    QString roomPref;
    kjson::Object worldData;
    QString floor = QStringLiteral("1");
    bool follow = false;
    std::weak_ptr<office_world::OActor> selActor;
    QString selRoom;
    std::optional<kjson::Array> upper;
    std::optional<kjson::Array> products;
    QString mapRev;
    QString artRev;
    /// Per document kind ("mapa", "arte"): "cache" or "fetch".
    QHash<QString, QString> docFrom;
    kjson::Object ctl;
    bool rebuilding = false;
    /// The frame-rate read-out is shown (its interface refreshes twice a second).
    bool showFps = false;

    // The tap recogniser: pointers down, the press that may become a tap (view pixels) and
    // its stopwatch time (µs), whether the gesture stopped being a tap, the last tap's time.
    int pointers = 0;
    std::optional<QPointF> downAt;
    qint64 downUs = 0;
    bool dragged = false;
    qint64 tapUs = 0;

    // The painter's caches: the light map and the night veil, each rebuilt at most once a
    // second of frame-clock time, and the label sprites (least recently used, 320 at most).
    QImage lightImg;
    double lightAt = 0;
    QImage veilImg;
    double veilAt = 0;
    double veilAlpha = 0;
    static constexpr std::size_t kMaxSprites = 320;
    /// The image of a picture `draw` paints at `scale` (w × h before scaling, at least one
    /// pixel each way), kept under `key` and the scale.
    const QImage &sprite(const QString &key, const std::function<void(QPainter &)> &draw, double w,
                         double h, double scale);
    [[nodiscard]] std::size_t spriteCount() const { return spriteOrder.size(); }
    [[nodiscard]] bool hasSprite(const QString &key, double scale) const;
    /// The light map ((W × 4) × 288): `draw` paints the lights on a quarter-size canvas when
    /// it is rebuilt.
    const QImage &lightmap(const office_world::OWorld &world,
                           const std::function<void(AiCanvas &)> &draw, double t);
    /// The night veil (W × 72, one pixel per tile) for a darkness `alpha`.
    const QImage &veil(const office_world::OWorld &world, double alpha, double t);
    /// Whether the last `lightmap` or `veil` call rebuilt its image.
    bool lightRebuilt = false;
    bool veilRebuilt = false;
    std::list<std::pair<QString, QImage>> spriteOrder;
    QHash<QString, std::list<std::pair<QString, QImage>>::iterator> spriteIndex;
    std::unique_ptr<AiCanvas> lightCanvas;
    /// Per game key: frame-clock time of its last fireworks.
    QHash<QString, double> fireworksAt;
    /// Tap latencies (ms): tap to the first frame with the card, and to the first frame of
    /// the detail window; the newest 60 of each.
    std::deque<double> cardMs;
    std::deque<double> modalMs;

    /// Drops the painter's caches of the world being replaced (light map, night veil, label
    /// sprites), so that no frame shows them stretched over the new one.
    void dispose()
    {
        lightImg = QImage();
        lightAt = 0;
        veilImg = QImage();
        veilAt = 0;
        veilAlpha = 0;
        spriteIndex.clear();
        spriteOrder.clear();
    }

    void step(const QString &name)
    {
        if (!steps.contains(name))
            steps.append(name);
    }
    [[nodiscard]] bool hasSelection() const { return !selActor.expired() || !selRoom.isEmpty(); }
};

/// An amount in yen: rounded half away from zero, "," every three digits, then " ¥"; none or
/// a non-finite amount gives "".
[[nodiscard]] QString v3Yen(std::optional<double> amount);

/// Runs `bakeOffice` and makes its four pictures: a pure function of plain copies, for the
/// worker (any thread).
[[nodiscard]] AiOfficeBake bakeForView(const kjson::Object &layout,
                                       const std::vector<office_art::OCharReq> &requests);

} // namespace ai_office

/// The AI office view: loads the office (access in V3 mode, layout, live and world answers),
/// builds its world, simulation and live-operations layer, bakes its pictures in a worker, and
/// keeps everything current with the live poll (5 s), the world poll (30 s) and the V3 poll
/// (5 s), which also rebuilds the office when the server announces a new plan or new art. It
/// turns the simulation's moments into feed lines and plays the celebrations. Every answer is
/// checked for freshness (the view alive, the same boot, source, language and sign-in) before
/// it changes anything. The state below is read by the camera, the painters and the screen
/// controls. UI thread; owned by its host.
class AiOfficeV2View final : public QWidget {
    Q_OBJECT
public:
    AiOfficeV2View(const AiOfficeViewInput &input, QWidget *parent = nullptr);
    ~AiOfficeV2View() override;

    static constexpr std::chrono::milliseconds kPollPeriod{5000};
    static constexpr std::chrono::milliseconds kWorldPeriod{30000};
    static constexpr std::chrono::milliseconds kV3Period{5000};
    static constexpr std::chrono::milliseconds kRetryDelay{10000};
    static constexpr std::chrono::milliseconds kSelectionWait{2000};
    static constexpr int kFeedLines = 5;

    // --- Input ---
    [[nodiscard]] const AiOfficeViewInput &input() const { return m_input; }
    [[nodiscard]] bool isV3() const { return m_input.v3; }
    [[nodiscard]] AiScreenSource *source() const { return m_input.source; }
    /// The language sent to the server: "ja" goes as "jp", any other as it is.
    [[nodiscard]] QString lang() const;

    // --- Texts ---
    /// The server's text of `key` ("key" itself when it has none) with every "{name}" of
    /// `vars` filled in.
    [[nodiscard]] QString text(const QString &key,
                               const office_world::OTextValues &vars = {}) const;
    [[nodiscard]] const QHash<QString, QString> &copy() const { return m_copy; }

    // --- State ---
    [[nodiscard]] const std::optional<kjson::Object> &layout() const { return m_layout; }
    [[nodiscard]] office_world::OWorld *world() const { return m_world.get(); }
    [[nodiscard]] office_world::OSim *sim() const { return m_sim.get(); }
    [[nodiscard]] office_world::OV3Layer *v3Layer() const { return m_v3Layer.get(); }
    [[nodiscard]] const std::optional<office_art::OBaked> &baked() const { return m_baked; }
    [[nodiscard]] const ai_office::AiOfficeImages &images() const { return m_images; }
    [[nodiscard]] const QSet<QString> &bakedKeys() const { return m_bakedKeys; }
    [[nodiscard]] bool baking() const { return m_baking; }
    /// Bakes started since the view was made (for tests and the statistics line).
    [[nodiscard]] int bakesStarted() const { return m_bakesStarted; }
    [[nodiscard]] bool online() const { return m_online; }
    [[nodiscard]] const QString &bootError() const { return m_bootError; }
    [[nodiscard]] const std::deque<ai_office::AiOfficeFeedLine> &feed() const { return m_feed; }
    [[nodiscard]] int uiCounter() const { return m_ui; }
    [[nodiscard]] ai_office::AiOfficeV3State &v3State() { return m_v3; }
    [[nodiscard]] const ai_office::AiOfficeV3State &v3State() const { return m_v3; }
    [[nodiscard]] int generation() const { return m_gen; }
    [[nodiscard]] bool paused() const { return m_paused; }
    [[nodiscard]] AiFrameClock *clock() const { return m_clock; }
    [[nodiscard]] AiLabelCache &labels() { return m_labels; }
    /// The scene can be drawn: pictures and simulation exist.
    [[nodiscard]] bool ready() const { return !m_images.atlas.isNull() && m_sim; }

    // --- Camera (office_camera.cpp) ---
    [[nodiscard]] const ai_office::AiOfficeCamera &camera() const { return m_cam; }
    [[nodiscard]] ai_office::AiOfficeCamera &camera() { return m_cam; }
    /// The time of day of the last frame (the painter of that frame reads the same).
    [[nodiscard]] const ai_office::AiOfficeEnv &env() const { return m_env; }
    /// Sets the time of day the next paint uses (the next frame takes it anew; for tests and
    /// the benchmark).
    void setEnv(const ai_office::AiOfficeEnv &env) { m_env = env; }
    /// The time of day now, by the wall clock.
    [[nodiscard]] ai_office::AiOfficeEnv currentEnv() const;
    /// Where the present instant comes from (tests set a fixed one); the system's UTC clock
    /// when empty.
    void setWallClock(std::function<QDateTime()> clock) { m_wallClock = std::move(clock); }
    [[nodiscard]] QDateTime wallNow() const;
    /// The zoom that shows the whole world.
    [[nodiscard]] double fitZ() const;
    /// The close-up zoom.
    [[nodiscard]] double roomZ() const;
    /// The frame clock's time.
    [[nodiscard]] double clockTime() const;
    /// Aims the camera: 0 seconds jumps, more flies.
    void goTarget(ai_office::AiOfficeTarget target, double seconds);
    /// The tour's next target, flown to in 1.8 s.
    void nextTarget();
    /// User input: the tour stops, a flight stops where it is, the target goes.
    void markInput();
    /// Wheel zoom about `pos` (view pixels); `dy` positive zooms out.
    void wheelZoom(double dy, QPointF pos);
    void scaleStart(QPointF focal);
    void scaleUpdate(QPointF focal, double scale);
    /// The part of the view the V3 interface leaves open, in view pixels.
    [[nodiscard]] QRectF v3Free() const;
    /// Frames a tile rectangle with `pad` tiles around it, zoom at most `maxZ`.
    void v3Frame0(const ai_office::AiOfficeBox &tiles, double duration, double pad,
                  double maxZ = 6);
    /// Shows a floor ("1", "2", an upper level, "fab", "yard", "all"); `remember` stores the
    /// choice when it changes.
    void v3Floor(const QString &key, double duration, bool remember = true);
    /// Frames a room (the caller selects it).
    void v3Room(const office_world::ORoom &room, double duration);
    /// The first camera placement of a V3 boot: the stored room, floor or the free camera.
    void v3CamBoot();
    /// Objects and doors of the world in drawing order.
    [[nodiscard]] const std::vector<ai_office::AiOfficeStatic> &staticOrder() const
    {
        return m_staticOrder;
    }
    /// The frame statistics line ("[ai-tv] office fps=…").
    [[nodiscard]] QString statsLine() const;
    /// The painted surface: input arrives through it.
    [[nodiscard]] AiViewSurface *surface() const { return m_surface; }
    /// The scene painter.
    [[nodiscard]] ai_office::AiOfficePainter &painter() { return *m_painter; }
    /// The television screen over the scene (V2 mode; none in V3 mode).
    [[nodiscard]] ai_office::AiOfficeScreen *screen() const { return m_screen.get(); }

    // --- The V3 screen: taps, selection, camera modes (office_input.cpp) ---
    /// The overlay of the V3 screen (none in V2).
    [[nodiscard]] ai_office::AiOfficeV3Ui *v3Ui() const { return m_v3Ui.get(); }
    /// The tap recogniser's pointer down, move, up and cancel (view pixels, stopwatch µs).
    void v3Down(QPointF pos, qint64 us);
    void v3Move(QPointF pos);
    void v3Up(QPointF pos, qint64 us);
    void v3Cancel();
    /// A tap on the scene: selects an actor or a room, clears the selection or asks for the
    /// detail window.
    void v3Tap(QPointF pos, qint64 us);
    /// Selects an actor: the camera follows it (flying closer when far) and, where the
    /// office's city allows, its conversation opens.
    void v3Select(const std::shared_ptr<office_world::OActor> &actor, qint64 us);
    /// The visible actor under a world point, or none.
    [[nodiscard]] std::shared_ptr<office_world::OActor> v3HitActor(QPointF world) const;
    /// The room of the tile under a world point (none outside the grid).
    [[nodiscard]] office_world::ORoom *v3RoomAt(QPointF world) const;
    /// The camera toggle: "free", "floor" or "room"; the choice is stored.
    void v3SetCam(const QString &mode);
    /// The world point under a view point.
    [[nodiscard]] QPointF v3World(QPointF pos) const;
    /// Opens the detail window of the selection (nothing without one); `us` is the stopwatch
    /// time of the tap that asked for it.
    void v3Modal(qint64 us);
    /// Opens the push-preference window (the bell).
    void v3PushSheet();
    /// The card's close button: the selection and the follow end, the floor is framed again
    /// in 0.45 s unless the chosen mode is free.
    void v3CloseCard();
    /// The loading screen's retry: the error goes and the boot starts again at once.
    void v3Retry();
    /// The frame-rate switch.
    void v3ToggleFps();
    /// The source also keeps settings and posts (the office host's source).
    [[nodiscard]] bool hasExtras() const { return extras() != nullptr; }

    // --- Names ---
    [[nodiscard]] QString roomName(const office_world::ORoom &room) const;
    [[nodiscard]] QString procName(const QString &key) const;

    // --- Loading ---
    /// Starts a boot (the first runs when the view is made; the loading screen's retry).
    void startBoot();
    /// Applies the application's state: false (minimised, hidden, quitting) pauses the frame
    /// clock; back to true after a pause polls once (live, and V3 in V3 mode).
    void setAppActive(bool active);

    // --- Feed and celebrations (the simulation's and the layer's callbacks) ---
    void onFeed(const office_world::OFeedItem &item);
    void v3Feed(const QString &text, const QString &color);
    void confetti(int count, double x, double y);
    void v3Flash(office_world::ORoom &room, const QString &product, std::optional<double> amount);
    void v3Fireworks(office_world::ORoom *room);
    /// The generator of the celebrations (tests seed it).
    void seedCelebrations(quint32 seed) { m_random.seed(seed); }

Q_SIGNALS:
    /// The screen's state changed (the V3 interface rebuilds on it).
    void uiTicked();
    /// A bake's pictures were installed.
    void bakeInstalled();
    /// The scene or a failure is ready to show.
    void stateChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Ticket {
        int gen = 0;
        AiScreenSource *source = nullptr;
        QString lang;
        bool v3 = false;
        QString loadLang;
        QString account;
        QString workspace;
    };
    [[nodiscard]] Ticket ticket() const;
    /// Static: it is asked after a wait, when the view may be gone (`self` says so).
    [[nodiscard]] static bool fresh(const QPointer<AiOfficeV2View> &self, const Ticket &ticket);

    QCoro::Task<void> boot();
    QCoro::Task<void> bootSteps(QPointer<AiOfficeV2View> self, Ticket ticket);
    void bootFailed(const Ticket &ticket, const QString &message);
    QCoro::Task<void> poll();
    QCoro::Task<void> pollWorld();
    QCoro::Task<void> pollV3();
    QCoro::Task<void> v3Access(QPointer<AiOfficeV2View> self, Ticket ticket);
    QCoro::Task<std::optional<kjson::Object>> v3Doc(QString kind, QString rev);
    void v3ApplyGames(const kjson::Object &payload);
    QCoro::Task<void> v3Rebuild(office_world::OV3Manifest manifest);
    QCoro::Task<void> rebake(kjson::Object live);
    QCoro::Task<kjson::Object> call(QString name, std::optional<kjson::Object> extra = {});

    void buildScene(kjson::Object layout);
    [[nodiscard]] std::vector<office_art::OCharReq> charRequests(const kjson::Object &live) const;
    [[nodiscard]] QSet<QString> charKeys(const kjson::Object &live) const;
    void uiTick();
    void changed();
    void startTimers();
    void stopTimers();
    void frame();
    void v3Frame();
    void v3ElevSetup();
    QCoro::Task<void> v3MapArt(QPointer<AiOfficeV2View> self, Ticket ticket);
    void layoutCamera();
    void paintScene(AiCanvas &canvas, QSizeF size);
    void installV3Ui();
    void v3Paint(AiCanvas &canvas, QSizeF size);
    /// After a resize in floor mode the floor is framed again (after that frame).
    void v3Resized(QSizeF before);
    void addParticle(office_world::OParticle particle);
    [[nodiscard]] AiScreenExtras *extras() const;
    void savePref(const QString &key, const QString &value);

    AiOfficeViewInput m_input;
    AiFrameClock *m_clock = nullptr;
    KAppLifecycle *m_lifecycle = nullptr;
    QHash<QString, QString> m_copy;
    QHash<QString, QString> m_accessCopy;
    std::optional<kjson::Object> m_layout;
    std::shared_ptr<office_world::OWorld> m_world;
    std::unique_ptr<office_world::OSim> m_sim;
    std::unique_ptr<office_world::OV3Layer> m_v3Layer;
    std::optional<office_art::OBaked> m_baked;
    ai_office::AiOfficeImages m_images;
    QSet<QString> m_bakedKeys;
    bool m_baking = false;
    int m_bakeGen = 0;
    int m_bakesStarted = 0;
    bool m_online = false;
    QString m_bootError;
    KTimer *m_pollTimer = nullptr;
    KTimer *m_worldTimer = nullptr;
    KTimer *m_v3Timer = nullptr;
    AiLabelCache m_labels;
    std::deque<ai_office::AiOfficeFeedLine> m_feed;
    int m_ui = 0;
    ai_office::AiOfficeV3State m_v3;
    int m_gen = 0;
    bool m_paused = false;
    /// Live polls in order of asking; an answer older than the last applied is dropped.
    qint64 m_liveAsked = 0;
    qint64 m_liveApplied = 0;
    std::optional<kjson::Object> m_artDoc;
    QRandomGenerator m_random;
    AiViewSurface *m_surface = nullptr;
    std::unique_ptr<ai_office::AiOfficePainter> m_painter;
    std::unique_ptr<ai_office::AiOfficeScreen> m_screen;
    ai_office::AiOfficeCamera m_cam;
    ai_office::AiOfficeEnv m_env;
    std::function<QDateTime()> m_wallClock;
    std::vector<ai_office::AiOfficeStatic> m_staticOrder;
    std::unique_ptr<ai_office::AiOfficeV3Ui> m_v3Ui;
};
