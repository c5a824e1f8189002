/*
 * Builds the widget for a TV host screen from one plain input struct. `dadiTvBuildView` switches
 * on the view value and calls one builder, which passes on the source, language and host object
 * and reads the view's own settings out of `args` by name. Views that remember state get callbacks
 * made from a store found by its role. Those callbacks hold the raw store pointer, so the screen
 * must keep its stores alive for as long as the view may call them. A `DadiTvStore` holds only its
 * key: each load and save goes to `KPrefs`.
 */
#include "screens/tv_hosts/tv_views.h"

#include "core/json_read.h"
#include "core/prefs.h"
#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_boards/tv_boards.h"
#include "kits/tv_factory/tv_factory.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_maps/tv_maps.h"
#include "kits/tv_monitor/tv_monitor.h"
#include "kits/tv_office/tv_office.h"
#include "kits/tv_people/tv_people.h"

#include <QVBoxLayout>

namespace dadi_tv_views {

using Builder = std::function<QWidget *(const DadiTvViewInput &input, QWidget *parent)>;

QWidget *salesDesign(const DadiTvViewInput &input, QWidget *parent)
{
    return vaduSalesDesignView(input.vadu, input.lang, input.host, parent);
}

QWidget *peopleV2(const DadiTvViewInput &input, QWidget *parent)
{
    return vaduPeopleV2View(input.v2, input.lang, input.host, kjson::str(input.args, "key"),
                            kjson::isTrue(kjson::at(input.args, "dark")), input.toggleTheme,
                            parent);
}

QWidget *factoryV2(const DadiTvViewInput &input, QWidget *parent)
{
    return vaduFactoryV2View(input.v2, input.lang, input.host, parent);
}

QWidget *opsV2(const DadiTvViewInput &input, QWidget *parent)
{
    return vaduOpsV2View(input.v2, input.lang, input.host, parent);
}

// The first store listed under the role wins. Null when the role is absent, and the builders then
// leave the view's store callbacks empty.
DadiTvStore *storeOf(const DadiTvViewInput &input, const QString &role)
{
    for (const auto &[name, store] : input.stores) {
        if (name == role)
            return store;
    }
    return nullptr;
}

// Wraps the synchronous read as a coroutine, because the kits' store callbacks return tasks.
QCoro::Task<std::optional<QString>> readStore(DadiTvStore *store)
{
    co_return store->load();
}

// Takes the text by value so that the coroutine frame owns it. The write goes through `save`,
// which reports nothing back, so a view using this never learns of a lost write.
QCoro::Task<void> writeStore(DadiTvStore *store, QString text)
{
    store->save(text);
    co_return;
}

/// The live map's UI state store over a saved preference text (the screen keeps the store).
LiveMapStore liveMapStore(DadiTvStore *store)
{
    LiveMapStore out;
    // Without a store both callbacks stay empty functions.
    if (!store)
        return out;
    // Captures the store pointer and not `input`, which is a reference that need not outlive the
    // builder call.
    out.read = [store] { return readStore(store); };
    out.write = [store](QString text) { return writeStore(store, std::move(text)); };
    return out;
}

QWidget *liveMap(const DadiTvViewInput &input, QWidget *parent)
{
    LiveMapViewOptions options;
    options.embedded = kjson::isTrue(input.args, "embedded");
    options.dark = kjson::isTrue(input.args, "dark");
    options.startCompany = kjson::str(input.args, "company");
    options.onTheme = input.toggleTheme;
    options.store = liveMapStore(storeOf(input, QStringLiteral("store")));
    return vaduLiveMapView(input.liveMap, input.lang, input.host, std::move(options), parent);
}

/// The production monitor: its UI state in the store "store", the embedded map's in
/// "liveMapStore" (the screen keeps both).
QWidget *zvrFenlo(const DadiTvViewInput &input, QWidget *parent)
{
    // The monitor's store and the map's are looked up separately, so either may be missing. With
    // only "store" listed, the monitor keeps its state and the map gets empty callbacks.
    ZvrFenloStore store;
    if (DadiTvStore *own = storeOf(input, QStringLiteral("store"))) {
        store.load = [own] { return readStore(own); };
        store.save = [own](QString text) { return writeStore(own, std::move(text)); };
    }
    return vaduZvrFenloView(input.v2, input.liveMap, input.lang, input.host, std::move(store),
                            liveMapStore(storeOf(input, QStringLiteral("liveMapStore"))), parent);
}

QWidget *teamMap(const DadiTvViewInput &input, QWidget *parent)
{
    return vaduTeamMapView(input.teamMap, input.lang, input.host, kjson::str(input.args, "dept"),
                           parent);
}

QWidget *tvBoard(const DadiTvViewInput &input, QWidget *parent)
{
    // This view takes `boardHost` instead of `host`, and its two status texts come from the screen
    // through `args`.
    QHash<QString, QString> texts;
    texts.insert(QStringLiteral("loading"), kjson::str(input.args, "loading"));
    texts.insert(QStringLiteral("offline"), kjson::str(input.args, "offline"));
    return new TvBoardView(kjson::str(input.args, "key"), input.board, input.lang, input.boardHost,
                           texts, parent);
}

QWidget *aiOffice(const DadiTvViewInput &input, QWidget *parent)
{
    AiOfficeViewInput office;
    office.source = input.ai;
    office.lang = input.lang;
    office.host = input.host;
    // The argument is called "extended" while the view's field is `v3`; a rename on one side must
    // keep this pairing.
    office.v3 = kjson::isTrue(kjson::at(input.args, "extended"));
    office.flagA = kjson::isTrue(kjson::at(input.args, "flagA"));
    office.flagB = kjson::isTrue(kjson::at(input.args, "flagB"));
    // A fixed key, not taken from `args`, so every office view built here gets the same one.
    office.key = QStringLiteral("dadi_ai_office_v2");
    return vaduAiOfficeView(office, parent);
}

QWidget *aiOpsMap(const DadiTvViewInput &input, QWidget *parent)
{
    return vaduAiOpsMapView(input.ai, input.lang, input.host, parent);
}

/// The factory V3 view: its columns in the store "store" (the screen keeps it), saved through
/// to the disk so that a failed write reaches the view.
QWidget *factoryV3(const DadiTvViewInput &input, QWidget *parent)
{
    FactoryV3Store store;
    if (DadiTvStore *own = storeOf(input, QStringLiteral("store"))) {
        store.load = [own] { return readStore(own); };
        // Returns the store's own task instead of going through `writeStore`, so a
        // `KPrefsWriteError` is rethrown where the view awaits it.
        store.save = [own](QString text) { return own->saveWritten(std::move(text)); };
    }
    return vaduFactoryV3View(input.v2, input.lang, input.host, kjson::str(input.args, "procs"),
                             std::move(store), input.reportColumns, parent);
}

QWidget *graph(const DadiTvViewInput &input, QWidget *parent)
{
    return vaduGraphView(input.ai, input.lang, input.host, parent);
}

QWidget *galaxy(const DadiTvViewInput &input, QWidget *parent)
{
    return vaduGalaxyView(input.ai, input.lang, input.host, parent);
}

} // namespace dadi_tv_views

QWidget *dadiTvBuildView(const DadiTvViewInput &input, QWidget *parent)
{
    namespace v = dadi_tv_views;
    // No default: a new view without its builder is a compile error, not a blank screen.
    switch (input.view) {
    case DadiTvView::SalesDesign:
        return v::salesDesign(input, parent);
    case DadiTvView::FactoryV2:
        return v::factoryV2(input, parent);
    case DadiTvView::FactoryV3:
        return v::factoryV3(input, parent);
    case DadiTvView::OpsV2:
        return v::opsV2(input, parent);
    case DadiTvView::PeopleV2:
        return v::peopleV2(input, parent);
    case DadiTvView::LiveMap:
        return v::liveMap(input, parent);
    case DadiTvView::TeamMap:
        return v::teamMap(input, parent);
    case DadiTvView::ZvrFenlo:
        return v::zvrFenlo(input, parent);
    case DadiTvView::TvBoard:
        return v::tvBoard(input, parent);
    case DadiTvView::AiOffice:
        return v::aiOffice(input, parent);
    case DadiTvView::AiGraph:
        return v::graph(input, parent);
    case DadiTvView::AiGalaxy:
        return v::galaxy(input, parent);
    case DadiTvView::AiOpsMap:
        return v::aiOpsMap(input, parent);
    }
    // Reached only by a value outside the enum, such as a bad cast from an integer. Callers must
    // not pass one: the macro tells the compiler this point is never reached, so the null below is
    // no fallback to rely on.
    Q_UNREACHABLE();
    return nullptr;
}

// None also stands for a missing preferences instance, so a caller can't tell that from a text
// never saved.
std::optional<QString> DadiTvStore::load() const
{
    if (!KPrefs::hasInstance())
        return std::nullopt;
    return KPrefs::instance().getString(m_key);
}

// Without a preferences instance the text is dropped silently; `saveWritten` is the variant that
// reports this.
void DadiTvStore::save(const QString &text) const
{
    if (KPrefs::hasInstance())
        KPrefs::instance().setString(m_key, text);
}

QCoro::Task<void> DadiTvStore::saveWritten(QString text) const
{
    // Thrown inside a coroutine, so the error reaches the caller when it awaits the task, not at
    // the call itself.
    if (!KPrefs::hasInstance())
        throw KPrefsWriteError("no preferences store");
    // The key is copied into the coroutine frame, so nothing after the suspension below reads this
    // store again.
    const QString key = m_key;
    QCoro::Task<void> writing = KPrefs::instance().setStringWritten(key, std::move(text));
    co_await std::move(writing);
}
