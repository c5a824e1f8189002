/*
 * Runs an office view from start to close: it fetches the layout, live and world answers, builds
 * the world and its simulation, has the pictures baked on a worker thread and then polls to keep
 * the simulation current. Boot raises `m_gen` and takes a ticket; after a wait the coroutines
 * compare tickets and drop work that belongs to an earlier boot, source, language, mode, account
 * or workspace. buildScene() has to come before rebake(), which needs the stored layout. Outside
 * V3 a screen object draws the frame's overlay; in V3 a layer over the simulation and a separate
 * interface take that place.
 */
#include "kits/tv_office/office_view.h"

#include "core/attempt.h"
#include "core/json_read.h"
#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_office/office_hud.h"
#include "kits/tv_office/office_screen.h"
#include "kits/tv_office/tv_office.h"

#include "core/detach.h"
#include "core/timers.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/overlay_host.h"
#include "ui/timers/app_lifecycle.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <cmath>

Q_LOGGING_CATEGORY(lcOfficeView, "brisel.office.view")

using namespace office_world;
using ai_office::AiOfficeBake;
using ai_office::AiOfficeImages;

namespace {

/// A picture of raw premultiplied RGBA bytes, copied out of the byte list.
QImage rgbaImage(const QByteArray &bytes, int width, int height)
{
    // Four bytes a pixel, so 2 by 2 needs 16. The product is worked out in qsizetype, as an int
    // could overflow for a large picture. A list that is too short gives a null image, since
    // QImage would read past its end.
    if (width <= 0 || height <= 0 || bytes.size() < qsizetype(width) * height * 4)
        return {};
    const QImage wrapped(reinterpret_cast<const uchar *>(bytes.constData()), width, height,
                         width * 4, QImage::Format_RGBA8888_Premultiplied);
    // `wrapped` only borrows the bytes; the copy owns its pixels and outlives the list.
    return wrapped.copy();
}

/// The kinds of document the office keeps by revision.
const QString kMapKind = QStringLiteral("mapa");
const QString kArtKind = QStringLiteral("arte");

} // namespace

QString ai_office::v3Yen(std::optional<double> amount)
{
    // A missing, infinite or NaN amount gives an empty text, not a zero with a currency sign.
    if (!amount || !std::isfinite(*amount))
        return {};
    return aiFmt(*amount) + QStringLiteral(" ¥");
}

// Called on a worker thread by rebake(), so it works on its arguments alone and must not reach
// into the view.
AiOfficeBake ai_office::bakeForView(const kjson::Object &layout,
                                    const std::vector<office_art::OCharReq> &requests)
{
    AiOfficeBake bake;
    bake.baked = office_art::bakeOffice(layout, requests);
    const office_art::OBaked &baked = bake.baked;
    bake.images.background =
        rgbaImage(baked.backgroundBytes, baked.backgroundWidth, baked.backgroundHeight);
    bake.images.atlas = rgbaImage(baked.atlasBytes, baked.atlasWidth, baked.atlasHeight);
    bake.images.skyNight = rgbaImage(baked.skylineBytes, baked.skylineWidth, office_art::kSkylineH);
    bake.images.skyDay =
        rgbaImage(baked.hazedSkylineBytes, baked.skylineWidth, office_art::kSkylineH);
    // Remembers which characters this bake covers; poll() compares them with a new answer to
    // decide whether another bake is needed.
    for (const office_art::OCharReq &request : requests)
        bake.keys.insert(request.key);
    return bake;
}

AiOfficeV2View::AiOfficeV2View(const AiOfficeViewInput &input, QWidget *parent)
    : QWidget(parent), m_input(input), m_random(QRandomGenerator::securelySeeded())
{
    setObjectName(QStringLiteral("AiOfficeV2View"));
    m_clock = new AiFrameClock({}, this);
    connect(m_clock, &AiFrameClock::frame, this, &AiOfficeV2View::frame);
    // The scene is painted on the surface, which also hands over the gestures. No frames for
    // an office nobody sees (hidden, covered by another page); the polls go on.
    m_painter = std::make_unique<ai_office::AiOfficePainter>(*this);
    m_surface = new AiViewSurface(this);
    m_surface->setObjectName(QStringLiteral("AiOfficeSurface"));
    m_surface->setClock(m_clock);
    m_surface->setPainter([this](AiCanvas &canvas, QSizeF size) { paintScene(canvas, size); });
    // Made after the surface, which the screen asks for repaints and hands its hit areas to. In V3
    // there is none.
    if (!m_input.v3)
        m_screen = std::make_unique<ai_office::AiOfficeScreen>(*this);
    // In V3 a gesture on the scene makes the camera free and ends the follow (the selection
    // and its card stay).
    auto freeCamera = [this] {
        if (m_input.v3) {
            m_v3.cam = QStringLiteral("free");
            m_v3.follow = false;
        }
    };
    m_surface->onWheel = [this, freeCamera](double dy, QPointF pos) {
        freeCamera();
        wheelZoom(dy, pos);
    };
    m_surface->onScaleStart = [this, freeCamera](QPointF focal, int) {
        freeCamera();
        scaleStart(focal);
    };
    // An update follows a start, which has already freed the camera.
    m_surface->onScaleUpdate = [this](const AiScaleUpdate &gesture) {
        scaleUpdate(gesture.focal, gesture.scale);
    };
    if (m_input.v3)
        installV3Ui();
    layoutCamera();
    m_lifecycle = new KAppLifecycle(this);
    connect(m_lifecycle, &KAppLifecycle::activeChanged, this, &AiOfficeV2View::setAppActive);
    // Comes last because a QCoro task runs at once up to its first wait, so boot() already uses
    // the members set up above.
    startBoot();
}

AiOfficeV2View::~AiOfficeV2View()
{
    // Closing, in order: every answer still on its way is stale from here on; the windows over
    // the view go (their timers with them); no application state reaches the view any more;
    // the polls stop; the interface's caches, the frame clock and the labels go; then the
    // pictures of the last bake, the layer (it unhooks itself from the simulation) and the
    // simulation.
    ++m_gen;
    if (m_v3Ui) {
        // The window pointers are guarded ones: a window that has already gone reads as null and
        // is skipped.
        for (QWidget *window :
             {m_v3Ui->modalWindow.data(), m_v3Ui->pushWindow.data(), m_v3Ui->talkWindow.data()}) {
            if (window)
                KOverlayHost::close(window, std::nullopt);
        }
    }
    if (m_lifecycle)
        m_lifecycle->disconnect(this);
    stopTimers();
    m_v3 = ai_office::AiOfficeV3State();
    m_clock->disconnect(this);
    m_clock->dispose();
    m_screen.reset();
    m_labels.dispose();
    m_images = {};
    m_baked.reset();
    m_v3Layer.reset();
    m_sim.reset();
}

QString AiOfficeV2View::lang() const
{
    return aiLangCode(m_input.lang);
}

QString AiOfficeV2View::text(const QString &key, const OTextValues &vars) const
{
    // An unknown key comes back as itself, so a missing text shows its key and not a blank.
    QString out = m_copy.value(key, key);
    // With min set to "≤15", each "{min}" in the text becomes "≤15". The values go in one after
    // another on the same string, so a value that itself contains a later placeholder has it
    // replaced too.
    for (auto it = vars.cbegin(); it != vars.cend(); ++it)
        out.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
    return out;
}

AiOfficeV2View::Ticket AiOfficeV2View::ticket() const
{
    const KLoadContext context = KLoadContext::current();
    // A picture of everything an answer depends on, taken before the wait and compared by fresh()
    // after it.
    return {m_gen,        m_input.source,  lang(),           m_input.v3,
            context.lang, context.account, context.workspace};
}

bool AiOfficeV2View::fresh(const QPointer<AiOfficeV2View> &self, const Ticket &ticket)
{
    // Has to come first: the view can be deleted during a wait, and the guarded pointer is then
    // null. If a new boot has raised the generation from 3 to 4, a ticket of 3 no longer matches
    // even when all else is equal.
    if (!self)
        return false;
    const Ticket now = self->ticket();
    return now.gen == ticket.gen && now.source == ticket.source && now.lang == ticket.lang &&
           now.v3 == ticket.v3 && now.loadLang == ticket.loadLang &&
           now.account == ticket.account && now.workspace == ticket.workspace;
}

AiScreenExtras *AiOfficeV2View::extras() const
{
    // Null when there is no source or when the source does not offer the extras; savePref() then
    // does nothing.
    return dynamic_cast<AiScreenExtras *>(m_input.source);
}

void AiOfficeV2View::savePref(const QString &key, const QString &value)
{
    AiScreenExtras *store = extras();
    if (!store)
        return;
    // The values come in as parameters and not as captures: a coroutine keeps its parameters in
    // its own frame, while captures would die with this lambda as savePref() returns.
    auto write = [](AiScreenExtras *store, QString key, QString value) -> QCoro::Task<void> {
        try {
            QCoro::Task<void> writing = store->prefSet(std::move(key), std::move(value));
            co_await std::move(writing);
        } catch (const std::exception &) {
            // A setting that could not be written is simply read again as before.
        }
    };
    kDetach(write(store, QStringLiteral("office.") + key, value),
            QStringLiteral("saving an office setting"));
}

QCoro::Task<kjson::Object> AiOfficeV2View::call(QString name, std::optional<kjson::Object> extra)
{
    // Thrown inside a coroutine, so it reaches the caller at its co_await. Boot then treats it
    // like any failed request, and a live poll marks the office offline.
    if (!m_input.source)
        throw std::runtime_error("no source");
    QCoro::Task<kjson::Object> reading =
        m_input.source->get(QStringLiteral("office"), std::move(name), lang(), std::move(extra));
    kjson::Object answer = co_await std::move(reading);
    co_return answer;
}

void AiOfficeV2View::uiTick()
{
    ++m_ui;
    Q_EMIT uiTicked();
}

void AiOfficeV2View::changed()
{
    if (m_input.v3)
        uiTick();
    else
        update();
    Q_EMIT stateChanged();
}

// --- Boot ---------------------------------------------------------------------------------

void AiOfficeV2View::startBoot()
{
    kDetach(boot(), QStringLiteral("starting the AI office"));
}

QCoro::Task<void> AiOfficeV2View::boot()
{
    QPointer<AiOfficeV2View> self(this);
    // Raised before the ticket is taken, so this boot carries the new number and whatever an
    // earlier boot or poll still awaits becomes stale.
    ++m_gen;
    const Ticket started = ticket();
    try {
        QCoro::Task<void> steps = bootSteps(self, started);
        co_await std::move(steps);
    } catch (const std::exception &error) {
        const QString message = QString::fromUtf8(error.what());
        qCDebug(lcOfficeView).noquote() << "[ai-tv] office boot:" << message;
        if (fresh(self, started))
            bootFailed(started, message);
    }
}

void AiOfficeV2View::bootFailed(const Ticket &started, const QString &message)
{
    // In V3 a message containing "403" ends the attempt: the text says so and no retry is set.
    // Other failures try again after `kRetryDelay`.
    if (m_input.v3 && message.contains(QLatin1String("403"))) {
        m_bootError = text(QStringLiteral("ov3_app_forbidden"));
        update();
        Q_EMIT stateChanged();
        return;
    }
    m_bootError = text(m_input.v3 ? QStringLiteral("ov3_app_offline") : QStringLiteral("offline"));
    update();
    Q_EMIT stateChanged();
    QPointer<AiOfficeV2View> self(this);
    // The retry is dropped if the view has gone, another boot has started since or a background
    // picture is already in place.
    KTimers::singleShot(kRetryDelay, this, [self, started] {
        if (self && self->fresh(self, started) && self->m_images.background.isNull())
            self->startBoot();
    });
}

QCoro::Task<void> AiOfficeV2View::bootSteps(QPointer<AiOfficeV2View> self, Ticket started)
{
    if (m_input.v3) {
        QCoro::Task<void> access = v3Access(self, started);
        co_await std::move(access);
    }
    if (!fresh(self, started))
        co_return;
    m_v3.step(QStringLiteral("world"));
    uiTick();

    // Layout, live and world go out together; a failed world answer is no answer.
    // In V3 the map and art documents come beside them (their failures are empty answers).
    auto mapArtOrNothing = [](QCoro::Task<void> task) -> QCoro::Task<void> {
        try {
            co_await std::move(task);
        } catch (const std::exception &) {
        }
    };
    QCoro::Task<void> mapArt = mapArtOrNothing(
        m_input.v3 ? v3MapArt(self, started) : []() -> QCoro::Task<void> { co_return; }());
    // Calling a QCoro task starts it, so these requests are all on their way before the first
    // co_await below. Awaiting each where it is made would run them one after another.
    QCoro::Task<kjson::Object> layoutCall = call(QStringLiteral("layout"));
    QCoro::Task<kjson::Object> liveCall = call(QStringLiteral("live"));
    auto worldOrNone =
        [](QCoro::Task<kjson::Object> task) -> QCoro::Task<std::optional<kjson::Object>> {
        try {
            kjson::Object answer = co_await std::move(task);
            co_return answer;
        } catch (const std::exception &) {
            co_return std::nullopt;
        }
    };
    QCoro::Task<std::optional<kjson::Object>> worldCall =
        worldOrNone(call(QStringLiteral("world")));
    // kAttempt keeps a failure as a value, so one failed request does not leave this function
    // while the others are still running. The errors are raised further down, once all have ended.
    KOutcome<kjson::Object> layoutAnswer = co_await kAttempt(std::move(layoutCall));
    KOutcome<kjson::Object> liveAnswer = co_await kAttempt(std::move(liveCall));
    std::optional<kjson::Object> worldAnswer = co_await std::move(worldCall);
    co_await std::move(mapArt);
    if (!self)
        co_return;
    // The layout's failure goes first, as the two were asked for together.
    layoutAnswer.rethrow();
    liveAnswer.rethrow();
    if (!fresh(self, started))
        co_return;
    m_v3.step(QStringLiteral("art"));
    uiTick();
    m_v3.step(QStringLiteral("agents"));
    uiTick();

    // The copy answer's texts, numbers in decimal.
    QHash<QString, QString> copy = kjson::textMap(kjson::at(*layoutAnswer, "copy"));
    // On the same key the access texts win over those of the layout answer, because insert()
    // replaces.
    for (auto it = m_accessCopy.cbegin(); it != m_accessCopy.cend(); ++it)
        copy.insert(it.key(), it.value());
    m_copy = std::move(copy);

    kjson::Object layout = kjson::object(kjson::at(*layoutAnswer, "layout"));
    if (m_input.v3) {
        // These additions go in before buildScene(), as the world is built from this object and
        // the bake uses the stored copy.
        layout["v3"] = true;
        if (m_v3.products)
            layout["saasProducts"] = *m_v3.products;
        if (m_v3.upper)
            layout["upper"] = *m_v3.upper;
    }
    buildScene(std::move(layout));

    QCoro::Task<void> baking = rebake(*liveAnswer);
    co_await std::move(baking);
    // The bake was a long wait: the view may have closed or a new boot begun, and the simulation
    // is tested before it is used.
    if (!fresh(self, started) || !m_sim)
        co_return;
    m_sim->applyData(*liveAnswer);
    m_online = true;
    if (worldAnswer) {
        m_v3.worldData = *worldAnswer;
        try {
            m_sim->applyWorld(*worldAnswer);
        } catch (const std::exception &) {
            // The world answer only decorates; the office runs without it.
        }
    }

    // The camera starts on the whole building.
    m_cam.x = m_world->W() * kTilePx / 2.0;
    m_cam.y = 576;
    m_cam.zoom = fitZ();
    m_env = currentEnv();
    if (m_input.v3) {
        m_cam.autoTour = false;
        QCoro::Task<void> first = pollV3();
        co_await std::move(first);
        if (!fresh(self, started))
            co_return;
        m_v3.step(QStringLiteral("queue"));
        v3CamBoot();
    } else {
        goTarget({QStringLiteral("overview"), nullptr, {}, QString()}, 0);
    }
    startTimers();
    // The application may have gone inactive while this was loading; the clock starts in the state
    // that setAppActive() left.
    m_clock->pause(m_paused);
    if (m_input.v3)
        m_clock->startVsync();
    else
        m_clock->start();
    changed();
}

void AiOfficeV2View::buildScene(kjson::Object layout)
{
    std::shared_ptr<OWorld> world = buildWorld(layout);
    auto sim = std::make_unique<OSim>(world, OSim::systemSeed());
    if (m_artDoc)
        sim->officeArt = m_artDoc;
    QPointer<AiOfficeV2View> self(this);
    // The callbacks hold a guarded pointer, so one that comes after the view has gone does
    // nothing.
    sim->onFeed = [self](const OFeedItem &item) {
        if (self)
            self->onFeed(item);
    };
    // The layer works on the old simulation, so it goes before `m_sim` is replaced.
    m_v3Layer.reset();
    // A room or actor of the old world is no aim in the new one.
    m_cam.target.reset();
    m_sim = std::move(sim);
    m_world = std::move(world);
    m_layout = std::move(layout);
    m_staticOrder = ai_office::officeStaticOrder(*m_world);
    if (m_input.v3)
        v3ElevSetup();
    if (m_input.v3) {
        auto trFn = [self](const QString &key, const OTextValues &values) {
            return self ? self->text(key, values) : key;
        };
        auto confettiFn = [self](double x, double y, int count) {
            if (self)
                self->confetti(count, x, y);
        };
        auto feedFn = [self](const QString &text, const QString &color) {
            if (self)
                self->v3Feed(text, color);
        };
        m_v3Layer = std::make_unique<OV3Layer>(*m_sim, trFn, confettiFn, feedFn);
        m_v3Layer->onFlash = [self](ORoom &room, const QString &product,
                                    std::optional<double> amount) {
            if (self)
                self->v3Flash(room, product, amount);
        };
    }
}

void AiOfficeV2View::startTimers()
{
    // A second boot comes through here as well; without this the old timers would go on polling
    // beside the new ones.
    stopTimers();
    auto every = [this](std::chrono::milliseconds period, auto run) {
        KTimer *timer = KTimers::make(this);
        timer->setInterval(period);
        connect(timer, &KTimer::timeout, this, run);
        timer->start();
        return timer;
    };
    m_pollTimer =
        every(kPollPeriod, [this] { kDetach(poll(), QStringLiteral("office live poll")); });
    m_worldTimer =
        every(kWorldPeriod, [this] { kDetach(pollWorld(), QStringLiteral("office world poll")); });
    if (m_input.v3)
        m_v3Timer =
            every(kV3Period, [this] { kDetach(pollV3(), QStringLiteral("office V3 poll")); });
}

void AiOfficeV2View::stopTimers()
{
    // Goes through the addresses of the members so each can be set to null, which makes a second
    // call harmless. deleteLater() allows the call to come from a timer's own timeout.
    for (KTimer **timer : {&m_pollTimer, &m_worldTimer, &m_v3Timer}) {
        if (*timer) {
            (*timer)->stop();
            (*timer)->deleteLater();
            *timer = nullptr;
        }
    }
}

void AiOfficeV2View::setAppActive(bool active)
{
    // Only the frame clock is held; the poll timers are left running.
    if (!active) {
        m_clock->pause(true);
        m_paused = true;
        return;
    }
    m_clock->pause(false);
    // Becoming active without an earlier pause asks for nothing. After a real pause the polls go
    // out at once and do not wait for their next period.
    if (!m_paused)
        return;
    m_paused = false;
    kDetach(poll(), QStringLiteral("office live poll"));
    if (m_input.v3)
        kDetach(pollV3(), QStringLiteral("office V3 poll"));
}

// --- Polls --------------------------------------------------------------------------------

QCoro::Task<void> AiOfficeV2View::poll()
{
    QPointer<AiOfficeV2View> self(this);
    const Ticket started = ticket();
    // Numbers the requests in the order they are asked. If 5 and 6 are both out and 6 is applied
    // first, 5 is below `m_liveApplied` when it arrives and is dropped.
    const qint64 seq = ++m_liveAsked;
    try {
        QCoro::Task<kjson::Object> reading = call(QStringLiteral("live"));
        kjson::Object answer = co_await std::move(reading);
        if (!fresh(self, started) || !m_sim)
            co_return;
        // An older answer overtaken by a newer one would step the office back.
        if (seq < m_liveApplied)
            co_return;
        const QSet<QString> keys = charKeys(answer);
        // Asks whether the bake covers the answer, not whether the two are equal. With a1, a2 and
        // p7 baked, an answer of a1 and p7 needs nothing, while one with a3 starts a bake.
        if (!m_bakedKeys.contains(keys)) {
            QCoro::Task<void> baking = rebake(answer);
            co_await std::move(baking);
            if (!fresh(self, started) || !m_sim || seq < m_liveApplied)
                co_return;
        }
        m_liveApplied = seq;
        m_sim->applyData(answer);
        if (!m_online) {
            m_online = true;
            changed();
        }
    } catch (const std::exception &error) {
        // A failure that belongs to an earlier state says nothing about the present connection, so
        // it leaves the online mark alone. The signal goes out only when that mark flips.
        if (!fresh(self, started))
            co_return;
        qCDebug(lcOfficeView).noquote() << "[ai-tv] office live poll:" << error.what();
        if (m_online) {
            m_online = false;
            changed();
        }
    }
}

QCoro::Task<void> AiOfficeV2View::pollWorld()
{
    QPointer<AiOfficeV2View> self(this);
    const Ticket started = ticket();
    try {
        QCoro::Task<kjson::Object> reading = call(QStringLiteral("world"));
        kjson::Object answer = co_await std::move(reading);
        if (!fresh(self, started))
            co_return;
        // Kept even if the simulation then refuses the answer. A failed world poll, unlike a live
        // one, does not touch the online mark.
        m_v3.worldData = answer;
        if (m_sim) {
            try {
                m_sim->applyWorld(answer);
            } catch (const std::exception &) {
                // A world answer of the wrong form leaves the last one in force.
            }
        }
        uiTick();
    } catch (const std::exception &) {
        if (fresh(self, started))
            uiTick();
    }
}

// --- Bake ---------------------------------------------------------------------------------

QSet<QString> AiOfficeV2View::charKeys(const kjson::Object &live) const
{
    // The letter keeps agent 7 ("a7") and person 7 ("p7") apart. The spelling has to match the
    // keys that OSim::charReq puts in its requests, or poll() would find characters missing after
    // every bake.
    QSet<QString> keys;
    for (const kjson::Object &agent : kjson::objects(live, "agents")) {
        if (const std::optional<qint64> uid = oWholeNumber(kjson::number(agent, "uid")))
            keys.insert(QStringLiteral("a") + QString::number(*uid));
    }
    for (const kjson::Object &person : kjson::objects(live, "people")) {
        if (const std::optional<qint64> id = oWholeNumber(kjson::number(person, "id")))
            keys.insert(QStringLiteral("p") + QString::number(*id));
    }
    return keys;
}

std::vector<office_art::OCharReq> AiOfficeV2View::charRequests(const kjson::Object &live) const
{
    const kjson::Object *art = m_artDoc ? &*m_artDoc : nullptr;
    std::vector<office_art::OCharReq> requests;
    // A record without a whole-number id is left out: one bad record must not keep the
    // office from starting.
    for (const kjson::Object &agent : kjson::objects(live, "agents")) {
        if (const std::optional<qint64> uid = oWholeNumber(kjson::number(agent, "uid")))
            requests.push_back(OSim::charReq(QStringLiteral("agent"), int(*uid), agent, art));
    }
    for (const kjson::Object &person : kjson::objects(live, "people")) {
        if (const std::optional<qint64> id = oWholeNumber(kjson::number(person, "id")))
            requests.push_back(OSim::charReq(QStringLiteral("person"), int(*id), person, art));
    }
    if (m_input.v3) {
        // These extra characters only widen the set of baked keys; charKeys() does not list them,
        // and the test in poll() still holds.
        for (const office_art::OCharReq &request : ov3CharReqs(art))
            requests.push_back(request);
    }
    return requests;
}

QCoro::Task<void> AiOfficeV2View::rebake(kjson::Object live)
{
    // One bake at a time for a generation; a second request returns without waiting for the first.
    // Characters it would have added are still missing from `m_bakedKeys`, so a later poll asks
    // again.
    const int gen = m_gen;
    if (m_baking && m_bakeGen == gen)
        co_return;
    if (!m_layout)
        co_return;
    QPointer<AiOfficeV2View> self(this);
    const Ticket started = ticket();
    m_baking = true;
    m_bakeGen = gen;
    ++m_bakesStarted;
    // The worker gets plain copies; it shares nothing with the view.
    QFuture<AiOfficeBake> work =
        QtConcurrent::run([layout = *m_layout, requests = charRequests(live)] {
            try {
                return ai_office::bakeForView(layout, requests);
            } catch (const std::exception &error) {
                AiOfficeBake failed;
                failed.error = QString::fromUtf8(error.what());
                // An empty error means success to the code after the wait, so a failure without a
                // message is given one.
                if (failed.error.isEmpty())
                    failed.error = QStringLiteral("bake failed");
                return failed;
            }
        });
    AiOfficeBake result = co_await work;
    // A view closed while its bake ran ends here; the worker's copies go with the result.
    if (!self)
        co_return;
    // A newer boot may have started its own bake meanwhile; its mark must not be cleared by this
    // older one.
    if (m_bakeGen == gen)
        m_baking = false;
    // The error goes on to the caller: boot shows its failure text, a live poll goes offline. The
    // pictures of the last bake stay in place.
    if (!result.error.isEmpty())
        throw std::runtime_error(result.error.toStdString());
    if (!fresh(self, started))
        co_return;
    // Data, pictures and keys change together with no wait in between, so no frame sees a mixture;
    // the painter is told once all three are in.
    m_baked = std::move(result.baked);
    m_images = std::move(result.images);
    m_bakedKeys = std::move(result.keys);
    m_painter->installBake();
    update();
    Q_EMIT bakeInstalled();
}

QWidget *vaduAiOfficeView(const AiOfficeViewInput &input, QWidget *parent)
{
    return new AiOfficeV2View(input, parent);
}
