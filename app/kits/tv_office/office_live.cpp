// The office view's live-operations data path (access, the V3 poll, documents by revision and
// the rebuild), its feed lines and place names, its celebrations and its stand-in scene.
#include "kits/tv_office/office_view.h"

#include "core/detach.h"
#include "core/timers.h"
#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_office/office_palette.h"
#include "kits/tv_office/office_screen.h"
#include "kits/tv_office/tv_office_style.h"
#include "kits/tv_office/tv_office_type.h"
#include "kits/tv_office_world/model/office_world_model.h"

#include <QLoggingCategory>
#include <QPainter>

#include <cmath>
#include <numbers>

// Loads the office's access answer, map and art documents and live figures through coroutines,
// then turns them into feed lines, room names, particle bursts and the painted scene. Startup goes
// through v3Access and v3MapArt; afterwards pollV3 hands each payload to v3ApplyGames, which
// starts v3Rebuild when the manifest names a revision other than the adopted one. Coroutines take
// a ticket or receive one and ask fresh() after a wait before touching members, because the view
// can be gone or restarted by then. The revisions and the rebuilding flag in m_v3 are the shared
// state that keeps polls and rebuilds from running into each other.
Q_DECLARE_LOGGING_CATEGORY(lcOfficeView)

using namespace office_world;

namespace {

/// Camera modes and floors a stored preference may name.
const QStringList kCamModes{QStringLiteral("free"), QStringLiteral("floor"),
                            QStringLiteral("room")};
// A stored floor that is not in this list is ignored, so the floor already set in m_v3 stays.
const QStringList kFloors{QStringLiteral("1"),  QStringLiteral("2"),   QStringLiteral("3"),
                          QStringLiteral("4"),  QStringLiteral("fab"), QStringLiteral("yard"),
                          QStringLiteral("all")};

// Each word serves twice: as the name of the server call and as the end of the preference key,
// giving "office.v3.mapa" and "office.v3.arte". v3Rebuild spells the same two words out itself, so
// a change here must be made there too, or the two paths would keep separate copies.
const QString kMapKind = QStringLiteral("mapa");
const QString kArtKind = QStringLiteral("arte");

// Colours of the falling bits in confetti and v3Flash, taken in turn by index modulo the list's
// size: with eight entries bit 8 has the colour of bit 0. The list must not become empty, since
// the modulo would then divide by zero.
const QStringList kPaletteA{tv_office_style::kOfficeLivePaletteASandyBrown,
                            tv_office_style::kOfficeLivePaletteADeepSkyBlue,
                            tv_office_style::kOfficeLivePaletteASpringGreen,
                            tv_office_style::kOfficeLivePaletteAMediumOrchid,
                            tv_office_style::kOfficeLivePaletteAHotPink,
                            tv_office_style::kOfficeLivePaletteAGoldenrod,
                            tv_office_style::kOfficeLivePaletteAMediumTurquoise,
                            tv_office_style::kOfficeLivePaletteALightSalmon};
// Colours of the fireworks, taken by (burst + spark) modulo the size, so each burst starts one
// colour further on than the one before.
const QStringList kPaletteB{tv_office_style::kOfficeLivePaletteBHotPink,
                            tv_office_style::kOfficeLivePaletteBGoldenrod,
                            tv_office_style::kOfficeLivePaletteBSkyBlue,
                            tv_office_style::kOfficeLivePaletteBYellowGreen,
                            tv_office_style::kOfficeLivePaletteBMediumOrchid,
                            tv_office_style::kOfficeLivePaletteBSandyBrown};

// Tells whether the actor's tile belongs to the room. The position is in world pixels and the room
// in tiles.
bool inRoom(const OActor &actor, const ORoom &room)
{
    // Floor rather than a plain cast: a cast rounds towards zero and would put an x just left of
    // the world, such as -1, in column 0 instead of -1.
    const int tx = int(std::floor(actor.x / kTilePx));
    // The row is taken 4 pixels above the actor's y, so a figure standing exactly on the lower
    // edge of a room still counts as inside it and not in the tile below.
    const int ty = int(std::floor((actor.y - 4) / kTilePx));
    return room.contains(tx, ty);
}

// The middle of the room in world pixels. Dividing by 2.0 keeps the half tile of an odd width: x 4
// and w 3 give 5.5 tiles, where whole-number division would give 5.
double centreX(const ORoom &room)
{
    return (room.x + room.w / 2.0) * kTilePx;
}

double centreY(const ORoom &room)
{
    return (room.y + room.h / 2.0) * kTilePx;
}

} // namespace

// --- Access and preferences ---------------------------------------------------------------

QCoro::Task<void> AiOfficeV2View::v3Access(QPointer<AiOfficeV2View> self, Ticket started)
{
    // The view is passed in as a QPointer and the ticket comes from the caller, so this step
    // belongs to the caller's run: once that run is outdated it ends without touching a member.
    QCoro::Task<kjson::Object> asking = call(QStringLiteral("access"));
    kjson::Object answer = co_await std::move(asking);
    if (!fresh(self, started))
        co_return;
    // The texts come first: a refusal is shown in the answer's own words.
    const OAccessAnswer access = OAccessAnswer::fromJson(answer);
    m_accessCopy = access.copy;
    // The answer's texts are laid over m_copy, replacing entries that have the same key.
    for (auto it = m_accessCopy.cbegin(); it != m_accessCopy.cend(); ++it)
        m_copy.insert(it.key(), it.value());
    // A refusal leaves as an exception through the task, before a preference is read or the access
    // step is marked.
    if (!access.allowed)
        throw std::runtime_error("403 forbidden");

    if (AiScreenExtras *store = extras()) {
        try {
            // QCoro tasks start running when they are called, so the three reads can overlap;
            // awaiting them one after another below only collects the results.
            QCoro::Task<std::optional<QString>> camRead =
                store->prefGet(QStringLiteral("office.cam"));
            QCoro::Task<std::optional<QString>> floorRead =
                store->prefGet(QStringLiteral("office.floor"));
            QCoro::Task<std::optional<QString>> roomRead =
                store->prefGet(QStringLiteral("office.room"));
            const std::optional<QString> cam = co_await std::move(camRead);
            const std::optional<QString> floor = co_await std::move(floorRead);
            const std::optional<QString> room = co_await std::move(roomRead);
            if (fresh(self, started)) {
                // The camera mode and the floor are taken only when they are known values. The
                // room key is not checked here and is taken as stored, and a missing one clears
                // roomPref.
                if (cam && kCamModes.contains(*cam))
                    m_v3.camPref = *cam;
                if (floor && kFloors.contains(*floor))
                    m_v3.floor = *floor;
                m_v3.roomPref = room.value_or(QString());
            }
        } catch (const std::exception &) {
            // Unreadable settings leave the defaults.
        }
    }
    // Asked again outside the block, because the waits above may have outlived this run whether
    // the reads succeeded or threw.
    if (!fresh(self, started))
        co_return;
    m_v3.step(QStringLiteral("access"));
    uiTick();
}

// --- Documents by revision ----------------------------------------------------------------

QCoro::Task<void> AiOfficeV2View::v3MapArt(QPointer<AiOfficeV2View> self, Ticket started)
{
    // Turns a failed call into an empty object, so that one of the two calls can fail without
    // losing the other's answer. The lambda captures nothing and gets the task as a parameter,
    // which lives in the coroutine's own frame.
    auto orEmpty = [](QCoro::Task<kjson::Object> task) -> QCoro::Task<kjson::Object> {
        try {
            kjson::Object answer = co_await std::move(task);
            co_return answer;
        } catch (const std::exception &) {
            co_return kjson::Object();
        }
    };
    QCoro::Task<kjson::Object> v3Call = orEmpty(call(QStringLiteral("v3")));
    QCoro::Task<kjson::Object> ctlCall = orEmpty(call(QStringLiteral("ctl")));
    const kjson::Object v3 = co_await std::move(v3Call);
    kjson::Object ctl = co_await std::move(ctlCall);
    if (!fresh(self, started) || !m_input.v3)
        co_return;
    // The ctl answer is kept even when the v3 answer holds no manifest; only the documents depend
    // on the manifest.
    m_v3.ctl = std::move(ctl);
    const std::optional<OV3Manifest> manifest = OV3Manifest::of(v3);
    if (!manifest)
        co_return;
    // Both documents are requested before either is awaited. v3Doc answers nullopt for an empty
    // revision, so a manifest naming only one of them still works.
    QCoro::Task<std::optional<kjson::Object>> mapRead = v3Doc(kMapKind, manifest->mapRev);
    QCoro::Task<std::optional<kjson::Object>> artRead = v3Doc(kArtKind, manifest->artRev);
    const std::optional<kjson::Object> mapDoc = co_await std::move(mapRead);
    const std::optional<kjson::Object> artDoc = co_await std::move(artRead);
    if (!fresh(self, started))
        co_return;
    if (mapDoc) {
        OMapDoc map = OMapDoc::fromJson(*mapDoc);
        // Only the parts the document carries replace the ones held; a map without floors or
        // products leaves the earlier ones.
        if (map.floors)
            m_v3.upper = std::move(map.floors);
        if (map.products)
            m_v3.products = std::move(map.products);
        // The revision is adopted only together with its document. When a document could not be
        // had, the old revision stays, differs from the manifest's, and lets v3ApplyGames start a
        // rebuild on a later poll.
        m_v3.mapRev = map.rev;
    }
    if (artDoc) {
        m_artDoc = artDoc;
        m_v3.artRev = kjson::str(*artDoc, "rev");
    }
}

// Gets one document at exactly the wanted revision: first from the stored preferences, else from
// the server, which is then stored. An empty revision, an outdated view, a failed call or an
// answer of another revision all end as nullopt. The parameters are taken by value because the
// coroutine may still be suspended when the caller's strings have changed.
QCoro::Task<std::optional<kjson::Object>> AiOfficeV2View::v3Doc(QString kind, QString rev)
{
    if (rev.isEmpty())
        co_return std::nullopt;
    QPointer<AiOfficeV2View> self(this);
    const Ticket started = ticket();
    const QString prefKey = QStringLiteral("office.v3.") + kind;
    AiScreenExtras *store = extras();
    if (store) {
        try {
            QCoro::Task<std::optional<QString>> reading = store->prefGet(prefKey);
            const std::optional<QString> stored = co_await std::move(reading);
            if (!fresh(self, started))
                co_return std::nullopt;
            if (stored) {
                // Text that does not parse, is not an object or has another revision is no hit and
                // falls through to the fetch.
                const std::optional<kjson::Value> doc = kjson::parse(stored->toUtf8());
                // The revision is compared as it is written: a number is no hit for a text.
                if (doc && doc->is_object()) {
                    if (oDocIsRev(doc->as_object(), rev)) {
                        // Records for each kind whether its document came from the store or the
                        // server.
                        m_v3.docFrom.insert(kind, QStringLiteral("cache"));
                        co_return doc->as_object();
                    }
                }
            }
        } catch (const std::exception &) {
            // A store that cannot be read: fetch instead.
        }
    }
    try {
        kjson::Object extra;
        extra["rev"] = kjson::jstr(rev);
        QCoro::Task<kjson::Object> fetching = call(kind, extra);
        kjson::Object answer = co_await std::move(fetching);
        if (!fresh(self, started))
            co_return std::nullopt;
        // An answer of another revision is neither returned nor stored, so the store cannot come
        // to hold a document that was not asked for.
        if (!oDocIsRev(answer, rev))
            co_return std::nullopt;
        if (store) {
            // Writing runs detached, so the caller gets its document without waiting for the
            // store. The coroutine can outlive this function, which is why everything it needs is
            // passed by value and nothing is captured. There is one key per kind, so a newer
            // revision overwrites the older one.
            auto keep = [](AiScreenExtras *store, QString key, QString text) -> QCoro::Task<void> {
                try {
                    QCoro::Task<void> writing = store->prefSet(std::move(key), std::move(text));
                    co_await std::move(writing);
                } catch (const std::exception &) {
                    // Not kept: fetched again next time.
                }
            };
            kDetach(keep(store, prefKey, QString::fromUtf8(kjson::serialize(answer))),
                    QStringLiteral("keeping an office document"));
        }
        m_v3.docFrom.insert(kind, QStringLiteral("fetch"));
        co_return answer;
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

// --- The V3 poll --------------------------------------------------------------------------

QCoro::Task<void> AiOfficeV2View::pollV3()
{
    if (!m_v3Layer)
        co_return;
    QPointer<AiOfficeV2View> self(this);
    const Ticket started = ticket();
    try {
        QCoro::Task<kjson::Object> reading = call(QStringLiteral("v3"));
        kjson::Object payload = co_await std::move(reading);
        if (!fresh(self, started) || !m_v3Layer)
            co_return;
        // The two flags tell two cases apart. An answer that arrives but is rejected by apply()
        // sets stale alone; a call that fails sets both stale and pollFailed. A good answer clears
        // both.
        m_v3Layer->pollFailed = false;
        try {
            m_v3Layer->apply(payload);
            m_v3Layer->stale = false;
        } catch (const OV3Error &error) {
            qCDebug(lcOfficeView).noquote() << "[office v3] answer:" << error.what();
            m_v3Layer->stale = true;
        }
        // Runs even when the layer rejected the payload, so game blocks and new revisions are
        // still picked up from it.
        v3ApplyGames(payload);
    } catch (const std::exception &) {
        if (!fresh(self, started))
            co_return;
        if (m_v3Layer) {
            m_v3Layer->stale = true;
            m_v3Layer->pollFailed = true;
        }
    }
    uiTick();
}

// Copies each game's block into the simulation, sets off fireworks where asked, and compares the
// manifest's revisions with the adopted ones. Without a simulation nothing is done, not even the
// revision check.
void AiOfficeV2View::v3ApplyGames(const kjson::Object &payload)
{
    if (!m_sim)
        return;
    const double t = m_clock->t();
    for (const OV3Game &game : ov3Games(payload)) {
        const QString &key = game.key;
        m_sim->games[key] = game.block;
        if (!game.fireworks)
            continue;
        // One room's fireworks are at least 20 apart on the view's clock. After a show at 100, a
        // poll at 115 is skipped (15) and one at 121 fires (21). A skipped poll does not move the
        // stored time, and the default of -1e9 lets the first show through.
        if (t - m_v3.fireworksAt.value(key, -1e9) <= 20)
            continue;
        m_v3.fireworksAt.insert(key, t);
        ORoom *room = nullptr;
        if (m_world) {
            for (ORoom &candidate : m_world->rooms) {
                if (candidate.key == key) {
                    room = &candidate;
                    break;
                }
            }
        }
        // The room stays null when no room has the game's key; v3Fireworks then does nothing.
        v3Fireworks(room);
    }
    const std::optional<OV3Manifest> manifest = OV3Manifest::of(payload);
    // A rebuild under way blocks a second one. v3Rebuild itself calls pollV3 near its end and
    // relies on this to keep that poll from starting another.
    if (!manifest || m_v3.rebuilding)
        return;
    const QString &mapRev = manifest->mapRev;
    const QString &artRev = manifest->artRev;
    // An empty revision means the manifest names no such document and never counts as a change.
    if ((!mapRev.isEmpty() && mapRev != m_v3.mapRev) ||
        (!artRev.isEmpty() && artRev != m_v3.artRev)) {
        // Set before the task is created, since its first part runs at once, inside this call.
        m_v3.rebuilding = true;
        kDetach(v3Rebuild(*manifest), QStringLiteral("rebuilding the office"));
    }
}

// Fetches the changed documents, waits for the selection to close, builds the new world and then
// adopts its revisions. The manifest is taken by value, because the caller's copy is gone by the
// time the first wait ends.
QCoro::Task<void> AiOfficeV2View::v3Rebuild(office_world::OV3Manifest manifest)
{
    QPointer<AiOfficeV2View> self(this);
    const Ticket started = ticket();
    try {
        // The upper-floor room keys must be collected before buildScene replaces the world; they
        // decide later which rooms the feed calls new.
        QSet<QString> oldRooms;
        if (m_world) {
            for (const ORoom &room : m_world->rooms) {
                if (room.upper > 0)
                    oldRooms.insert(room.key);
            }
        }
        const QString mapRev = manifest.mapRev;
        const QString artRev = manifest.artRev;
        std::optional<kjson::Object> mapDoc;
        // Only a document whose revision differs is read; the other stays empty and its present
        // content is used again below.
        if (mapRev != m_v3.mapRev) {
            QCoro::Task<std::optional<kjson::Object>> reading =
                v3Doc(QStringLiteral("mapa"), mapRev);
            mapDoc = co_await std::move(reading);
            if (!fresh(self, started))
                co_return;
        }
        std::optional<OMapDoc> map;
        if (mapDoc)
            map = OMapDoc::fromJson(*mapDoc);
        std::optional<kjson::Object> artDoc;
        if (artRev != m_v3.artRev) {
            QCoro::Task<std::optional<kjson::Object>> reading =
                v3Doc(QStringLiteral("arte"), artRev);
            artDoc = co_await std::move(reading);
            if (!fresh(self, started))
                co_return;
        }
        // Nothing could be had, so the flag is released and the next poll may try again.
        if (!mapDoc && !artDoc) {
            m_v3.rebuilding = false;
            co_return;
        }
        // The world is never swapped under an open selection.
        while (m_v3.hasSelection()) {
            // The selection is looked at again after every sleep, and so is the ticket, since the
            // view may be closed during a long wait.
            QCoro::Task<void> waiting = KTimers::sleep(kSelectionWait);
            co_await std::move(waiting);
            if (!fresh(self, started))
                co_return;
        }
        if (!m_layout) {
            m_v3.rebuilding = false;
            co_return;
        }
        // The floors and products are put into a copy, so these edits do not reach m_layout from
        // here.
        kjson::Object layout = *m_layout;
        // Starts from the floors and products in use and replaces only what the new map brings, so
        // a change of art alone keeps both.
        std::optional<kjson::Array> upper = m_v3.upper;
        std::optional<kjson::Array> products = m_v3.products;
        if (map) {
            if (map->floors)
                upper = map->floors;
            if (map->products)
                products = map->products;
        }
        // The upper floors are always written, as an empty list when there are none, while the
        // products are written only when known and otherwise leave the layout's own entry
        // standing.
        layout["upper"] = upper.value_or(kjson::Array());
        if (products)
            layout["saasProducts"] = *products;

        // The live data is read before the scene is touched: if the call fails, the old world is
        // still whole, and no wait falls between the build and the adoption of its revisions.
        QCoro::Task<kjson::Object> liveRead = call(QStringLiteral("live"));
        kjson::Object live = co_await std::move(liveRead);
        if (!fresh(self, started))
            co_return;

        // Build first: the revisions are adopted only with the new world, so a rebuild that
        // fails before leaves them, and the next poll tries again.
        std::optional<kjson::Object> previousArt = m_artDoc;
        // The art is swapped in before the build and put back when the build throws, so m_artDoc
        // and m_v3.artRev keep describing the same document. The exception goes on to the outer
        // handler, which releases the flag.
        if (artDoc)
            m_artDoc = artDoc;
        try {
            buildScene(layout);
        } catch (...) {
            m_artDoc = previousArt;
            throw;
        }
        m_v3.upper = upper;
        m_v3.products = products;
        if (map)
            m_v3.mapRev = map->rev;
        if (artDoc)
            m_v3.artRev = kjson::str(*artDoc, "rev");
        m_v3.dispose();

        QCoro::Task<void> baking = rebake(live);
        co_await std::move(baking);
        if (!fresh(self, started))
            co_return;
        if (m_sim) {
            // The live figures and the last world data are applied again after the build and the
            // bake. World data that cannot be applied is passed over and the rebuild goes on.
            m_sim->applyData(live);
            if (!m_v3.worldData.empty()) {
                try {
                    m_sim->applyWorld(m_v3.worldData);
                } catch (const std::exception &) {
                }
            }
        }
        // A floor in view is framed again at once on the new world.
        if (m_v3.cam == u"floor")
            v3Floor(m_v3.floor, 0, false);
        // Polled at once so the rebuilt office gets current V3 data without waiting for the next
        // round. The rebuilding flag is still set here on purpose.
        QCoro::Task<void> polling = pollV3();
        co_await std::move(polling);
        if (!fresh(self, started))
            co_return;

        // New rooms are those of the map whose key was not among the old upper rooms. The feed
        // names three at most: five new rooms A to E are shown as "A, B, C". Without a new room,
        // or with only new art, the general line is used.
        QStringList newRooms;
        if (map) {
            for (const auto &[key, name] : std::as_const(map->rooms)) {
                if (!oldRooms.contains(key))
                    newRooms.append(name);
            }
        }
        if (!newRooms.isEmpty())
            v3Feed(text(QStringLiteral("ov3_map_new_rooms"),
                        {{QStringLiteral("n"), newRooms.mid(0, 3).join(QStringLiteral(", "))}}),
                   tv_office_style::kV3RebuildNLightSkyBlue);
        else
            v3Feed(text(QStringLiteral("ov3_map_changed")),
                   tv_office_style::kV3RebuildLightSkyBlue);
        m_v3.rebuilding = false;
    } catch (const std::exception &error) {
        qCDebug(lcOfficeView).noquote() << "[office v3] rebuild:" << error.what();
        // The flag lives in the view, so it is touched only while the view and its run are still
        // current.
        if (fresh(self, started))
            m_v3.rebuilding = false;
    }
}

// --- Feed lines and names -----------------------------------------------------------------

void AiOfficeV2View::v3Feed(const QString &text, const QString &color)
{
    // The newest line is at the front and the oldest falls off the back, so the list never stays
    // longer than kFeedLines.
    m_feed.push_front({QDateTime::currentDateTime(), text, color});
    while (m_feed.size() > std::size_t(kFeedLines))
        m_feed.pop_back();
    uiTick();
}

// Turns a simulation event into a feed line. Items can come without an actor or without data; the
// name, the work text and the colour are then empty.
void AiOfficeV2View::onFeed(const OFeedItem &item)
{
    const QString name = item.actor ? item.actor->name : QString();
    QString what;
    if (item.data && item.data->kind == u"work") {
        // Screens other than report and ocr, and a missing one, are worded as a task.
        const QString sub = item.data->screen.value_or(QString());
        what = text(sub == u"report" ? QStringLiteral("work_report")
                    : sub == u"ocr"  ? QStringLiteral("work_ocr")
                                     : QStringLiteral("work_task"));
    }
    QString line;
    if (item.kind == u"start") {
        line = text(QStringLiteral("feed_start"), {{"name", name}, {"what", what}});
    } else if (item.kind == u"event") {
        line = text(QStringLiteral("feed_event"),
                    {{"name", name}, {"what", text(QStringLiteral("st_recent"), {{"min", "0"}})}});
    } else if (item.kind == u"arrive") {
        line = text(QStringLiteral("feed_arrive"), {{"name", name}});
    } else if (item.kind == u"leave") {
        line = text(QStringLiteral("feed_leave"), {{"name", name}});
    } else if (item.kind == u"fab_start") {
        QString process;
        if (item.data)
            process = oFirstText(item.data->worker, {"process"});
        line = text(QStringLiteral("feed_fab_start"), {{"name", name}, {"p", procName(process)}});
    } else {
        // A kind not handled above still gives a line, with the name alone.
        line = name;
    }
    // Carries the event's own time, where v3Feed stamps the moment of the call.
    m_feed.push_front({item.at, line, item.actor ? item.actor->color : QString()});
    while (m_feed.size() > std::size_t(kFeedLines))
        m_feed.pop_back();
    changed();
}

// The readable name of a process: the label, else the name, of the first station whose process has
// this key. Without a factory, a match or a text, the key itself is returned, so the line still
// shows something.
QString AiOfficeV2View::procName(const QString &key) const
{
    if (!m_world || !m_world->fab.isSet())
        return key;
    for (const OFabStation &station : m_world->fab().stations) {
        if (!station.proc)
            continue;
        if (oFirstText(station.proc, {"key"}) != key)
            continue;
        const QString text = oFirstText(station.proc, {"label", "name"});
        return text.isEmpty() ? key : text;
    }
    return key;
}

// Picks a room's name by the form of its key, testing prefixes in order; each branch has its own
// fallback for missing data.
QString AiOfficeV2View::roomName(const ORoom &room) const
{
    const QString &key = room.key;
    if (key.startsWith(u"dept:")) {
        bool ok = false;
        // The number after "dept:" is looked up in the live data. A part that is no number, no
        // simulation or an empty name gives the general department text.
        const qint64 id = key.mid(5).toLongLong(&ok);
        if (ok && m_sim) {
            const QString name = oDepartmentName(m_sim->live, id, lang());
            if (!name.isEmpty())
                return name;
        }
        return text(QStringLiteral("room_department"));
    }
    if (key.startsWith(u"dxc:"))
        return text(QStringLiteral("room_clients"));
    if (key.startsWith(u"saas:")) {
        const QString name = oFirstText(room.product, {"name"});
        return name.isEmpty() ? key : name;
    }
    if (key.startsWith(u"game:")) {
        const QString name = oFirstText(room.game, {"name"});
        // A nameless game shows its key without the prefix: "game:abc" becomes "abc".
        return name.isEmpty() ? key.mid(5) : name;
    }
    // The floor test is needed beside the letter, because "fabp:" keys handled further down begin
    // with the same letter.
    if (room.upper > 0 && key.startsWith(u'f')) {
        const OTextValues floor{{QStringLiteral("f"), QString::number(room.upper)}};
        return key.endsWith(u"lobby") ? text(QStringLiteral("ov3_upper_lobby"), floor)
                                      : text(QStringLiteral("ov3_upper_corridor"), floor);
    }
    if (key.startsWith(u"fabp:")) {
        if (!room.station)
            return text(QStringLiteral("room_fab"));
        const QString name = oFirstText(room.station, {"label", "name", "key"});
        return name.isEmpty() ? text(QStringLiteral("room_fab")) : name;
    }
    if (key == u"server" && m_v3Layer)
        return text(QStringLiteral("ov3_room_builds"));
    // Other rooms take their text by key: a room "x" reads the entry "room_x".
    return text(QStringLiteral("room_") + key);
}

// --- Celebrations -------------------------------------------------------------------------

void AiOfficeV2View::addParticle(OParticle particle)
{
    // The simulation drops its oldest particle past 400.
    m_sim->emitParticle(std::move(particle));
}

// Throws `count` bits up from a point. They start within 4 pixels either side of x, with a
// sideways speed up to 35 and an upward speed from 40 to 100 (y grows downwards), and gravity
// pulls them back.
void AiOfficeV2View::confetti(int count, double x, double y)
{
    if (!m_sim)
        return;
    for (int i = 0; i < count; ++i) {
        OParticle bit;
        bit.kind = QStringLiteral("bit");
        bit.x = x + (m_random.generateDouble() - 0.5) * 8;
        bit.y = y;
        bit.vx = (m_random.generateDouble() - 0.5) * 70;
        bit.vy = -40 - 60 * m_random.generateDouble();
        bit.gravity = 120;
        bit.life = 1.6 + m_random.generateDouble();
        bit.fade = 0.6;
        bit.alpha = 1;
        bit.color = kPaletteA.at(i % kPaletteA.size());
        addParticle(std::move(bit));
    }
}

void AiOfficeV2View::v3Flash(ORoom &room, const QString &product, std::optional<double> amount)
{
    if (!m_sim)
        return;
    for (int i = 0; i < 90; ++i) {
        OParticle bit;
        bit.kind = QStringLiteral("bit");
        // The bits start over a strip 10 pixels wide for each tile of room width: a room 6 tiles
        // wide spreads them 30 pixels to each side of its centre.
        bit.x = centreX(room) + (m_random.generateDouble() - 0.5) * room.w * 10;
        bit.y = centreY(room) - 10;
        bit.vx = (m_random.generateDouble() - 0.5) * 90;
        bit.vy = -50 - 70 * m_random.generateDouble();
        bit.gravity = 120;
        bit.life = 1.8 + m_random.generateDouble();
        bit.fade = 0.6;
        bit.alpha = 1;
        bit.color = kPaletteA.at(i % kPaletteA.size());
        addParticle(std::move(bit));
    }
    for (const std::shared_ptr<OActor> &actor : m_sim->actors) {
        // Only visible figures standing in the room celebrate; their bubble is timed on the
        // simulation's own clock.
        if (!actor->visible || !inRoom(*actor, room))
            continue;
        actor->bubble = QStringLiteral("🎉");
        actor->bubbleTone = QStringLiteral("ok");
        actor->bubbleUntil = m_sim->now + 3;
        actor->chatterUntil = m_sim->now + 2.4;
    }
    v3Feed(text(QStringLiteral("ov3_feed_sale"),
                {{QStringLiteral("p"), product}, {QStringLiteral("a"), ai_office::v3Yen(amount)}}),
           tv_office_style::kV3FlashGoldenrod);
}

// Three bursts of 36 sparks over the room, then a cheer from the figures in it who are free to
// pose.
void AiOfficeV2View::v3Fireworks(ORoom *room)
{
    if (!room || !m_sim || !m_world)
        return;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 36; ++j) {
            // 36 sparks share the full circle, one every 10 degrees, each with a speed from 40 to
            // 90.
            const double a = double(j) / 36 * 2 * std::numbers::pi;
            const double v = 40 + 50 * m_random.generateDouble();
            OParticle bit;
            bit.kind = QStringLiteral("bit");
            // The bursts stand 40 pixels left of the centre, on it and 40 right, at heights 22, 14
            // and 6. The heights do not depend on the room, so the show is near the top of the
            // world whichever floor the room is on.
            bit.x = centreX(*room) + 40 * i - 40;
            bit.y = 22 - 8 * i;
            bit.vx = std::cos(a) * v;
            // The 20 taken off lifts the whole ring a little before gravity bends it down.
            bit.vy = std::sin(a) * v - 20;
            bit.gravity = 60;
            bit.life = 1.4 + 0.6 * m_random.generateDouble();
            bit.fade = 0.5;
            bit.alpha = 1;
            bit.color = kPaletteB.at((i + j) % kPaletteB.size());
            addParticle(std::move(bit));
        }
    }
    // This end time is on the view's clock, while the bubbles in v3Flash use m_sim->now.
    const double until = m_clock->t() + 2.6;
    for (const std::shared_ptr<OActor> &actor : m_sim->actors) {
        // Walking figures and those at a desk keep their pose.
        if (!actor->visible || actor->state == u"walking" || !inRoom(*actor, *room))
            continue;
        if (actor->spot && actor->spot->kind == u"desk")
            continue;
        actor->wavePose = QStringLiteral("cheer");
        actor->waveUntil = until;
        // An empty callback is set only when there is none, so an action already waiting for the
        // end of a wave is kept.
        if (!actor->afterWave)
            actor->afterWave = [](OActor &) {};
    }
}

// --- The scene ----------------------------------------------------------------------------

void AiOfficeV2View::paintScene(AiCanvas &canvas, QSizeF size)
{
    // The first painter that applies draws the whole frame: the V3 path, then a screen, then the
    // plain scene once it is ready without a boot error, and otherwise a status text on the ground
    // colour.
    if (m_input.v3) {
        v3Paint(canvas, size);
        return;
    }
    if (m_screen) {
        m_screen->paint(canvas, size);
        return;
    }
    // The night-blue ground of the office page around the building.
    QPainter &painter = canvas.painter();
    const QRectF area(QPointF(0, 0), size);
    painter.fillRect(area, QColor::fromRgba(ai_office::palette::kGround));
    if (ready() && m_bootError.isEmpty()) {
        m_painter->paint(canvas, size);
        return;
    }
    QFont font = painter.font();
    font.setPixelSize(tv_office_type::kPaintScenePx);
    painter.setFont(font);
    painter.setPen(QColor(tv_office_style::kPaintSceneAliceBlue));
    // A boot error is shown in place of the loading text, and also when ready() is already true.
    const QString status =
        !m_bootError.isEmpty()
            ? m_bootError
            : text(m_input.v3 ? QStringLiteral("ov3_app_loading") : QStringLiteral("loading"));
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, status);
}
