// The production monitor: which boards it offers and where it starts, the dwell, the saved UI
// state, the hold, the remote keys on the map board and the rail, the frame's rail and key
// figures, and the host screen's route and language. The page comes from the loopback server
// through the host's own source; time runs on the manual clock.
#include "../support/manual_clock.h"
#include "../support/painted_region.h"
#include "../support/screen_test_env.h"

#include "core/prefs.h"
#include "core/wall_clock.h"
#include "kits/tv_factory/ops_tone.h"
#include "kits/tv_maps/tv_maps.h"
#include "kits/tv_monitor/tv_monitor.h"
#include "kits/tv_monitor/zvr_fenlo_view.h"
#include "nav/nav.h"
#include "screens/tv_hosts/tv_screens.h"
#include "screens/tv_hosts/tv_sources.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScopeGuard>
#include <QTest>

#include <QCoro/QCoroSignal>

using namespace std::chrono_literals;

namespace {

const QString kPage = QStringLiteral("/api/mobile/brisel/v1/zvr_fenlo_page.php");
const QString kMapPage = QStringLiteral("/api/mobile/brisel/v1/live_map_page.php");

kjson::Object obj(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

const QByteArray kCopy = "{\"auto\":\"Auto\",\"board_hold\":\"Em espera\",\"pause\":\"Pausado\","
                         "\"board_map\":\"Mapa\",\"board_pending\":\"Pend\\u00eancias\","
                         "\"board_daskel\":\"Log\\u00edstica\",\"board_zvr_list\":\"Turnos\"}";

/// A page: the settings of `top` (JSON) over the copy (JSON), with `daskel.ok` as given and
/// the sections of `sections` (JSON) in the payload.
QByteArray page(const QByteArray &top, bool daskelOk = true, const QByteArray &sections = "{}",
                const QByteArray &copy = kCopy)
{
    kjson::Object out = obj(top);
    out["sig"] = "z1";
    out["copy"] = obj(copy);
    kjson::Object payload;
    payload["ok"] = true;
    payload["sig"] = "z1";
    payload["daskel"] = kjson::Object{{"ok", daskelOk}};
    for (const auto &entry : obj(sections))
        payload[entry.key()] = entry.value();
    out["payload"] = payload;
    return kjson::serialize(out);
}

/// A store over an in-memory text that answers when `release` fires (or at once), failing
/// when asked to; it keeps what it is given.
class MemoryStore final : public QObject {
    Q_OBJECT
public:
    std::optional<QString> text;
    bool fail = false;
    bool holdBack = false;
    QStringList saved;

    ZvrFenloStore store()
    {
        QPointer<MemoryStore> self(this);
        ZvrFenloStore out;
        out.load = [self]() { return read(self); };
        out.save = [self](QString written) { return write(self, std::move(written)); };
        return out;
    }

Q_SIGNALS:
    void release();

private:
    static QCoro::Task<std::optional<QString>> read(QPointer<MemoryStore> self)
    {
        if (self->holdBack) {
            auto released = qCoro(self.data(), &MemoryStore::release);
            co_await std::move(released);
        }
        if (self->fail)
            throw std::runtime_error("store");
        std::optional<QString> out = self->text;
        co_return out;
    }
    static QCoro::Task<void> write(QPointer<MemoryStore> self, QString written)
    {
        if (self)
            self->saved << written;
        co_return;
    }
};

QString itemText(QGraphicsScene *scene, const QString &name)
{
    for (QGraphicsItem *item : scene->items()) {
        auto *object = item->toGraphicsObject();
        if (object && object->objectName() == name) {
            if (auto *text = dynamic_cast<V2Text *>(object))
                return text->text();
        }
    }
    return {};
}

QGraphicsObject *findItem(QGraphicsScene *scene, const QString &name)
{
    for (QGraphicsItem *item : scene->items()) {
        auto *object = item->toGraphicsObject();
        if (object && object->objectName() == name)
            return object;
    }
    return nullptr;
}

QGraphicsObject *itemUnder(QGraphicsItem *root, const QString &name)
{
    for (QGraphicsItem *child : root->childItems()) {
        auto *object = child->toGraphicsObject();
        if (object && object->objectName() == name)
            return object;
        if (QGraphicsObject *deeper = itemUnder(child, name))
            return deeper;
    }
    return nullptr;
}

} // namespace

class TstTvZvrFenlo : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<DadiZftSource> m_source;
    std::unique_ptr<DadiLiveMapSource> m_mapSource;
    std::unique_ptr<MemoryStore> m_store;
    QPointer<ZvrFenloView> m_view;
    QByteArray m_page;

    /// Serves `body` for the page and {"same":true} for a change check of the current sig.
    void serve(const QByteArray &body)
    {
        m_page = body;
        m_env->server->on("GET", kPage, [this](const KLocalHttpRequest &request) {
            if (QString::fromUtf8(request.rawQuery).contains(QLatin1String("sig=z1")))
                return KScript::json(200, "{\"same\":true}");
            return KScript::json(200, m_page);
        });
    }

    ZvrFenloView *make(const QByteArray &top, bool daskelOk = true, bool withStore = true,
                       const QByteArray &sections = "{}", const QString &lang = "pt",
                       const QByteArray &copy = kCopy)
    {
        serve(page(top, daskelOk, sections, copy));
        m_source = std::make_unique<DadiZftSource>(QList<std::pair<QString, QString>>{});
        m_mapSource = std::make_unique<DadiLiveMapSource>(QString(), QString());
        VaduHost host;
        host.baseUrl = m_env->server->origin();
        auto *view =
            new ZvrFenloView(m_source.get(), m_mapSource.get(), lang, host,
                             withStore ? m_store->store() : ZvrFenloStore{}, LiveMapStore{});
        m_view = view;
        m_env->place(view);
        settle();
        return view;
    }

    // The map board asks for a screenful of tiles at once; on a loaded machine their answers
    // take longer than a page's to come back, so a settle here waits longer before it fails
    // (it still returns as soon as nothing is open).
    static constexpr int kTilesSettleMs = 30000;

    void settle()
    {
        m_clock->advance(0ms);
        QVERIFY(kSettle(kTilesSettleMs));
        kDrainEvents();
        if (m_view)
            m_view->flush();
    }

    /// Seconds of the ticker, each followed by its answers and builds.
    void seconds(int n)
    {
        for (int i = 0; i < n; ++i) {
            m_clock->advance(1s);
            QVERIFY(kSettle(kTilesSettleMs));
            kDrainEvents();
        }
        if (m_view)
            m_view->flush();
    }

    QGraphicsScene *scene() const { return m_view->frame()->scene(); }

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<KManualClock>();
        // The map board asks the tile host too.
        m_env = std::make_unique<KScreenTestEnv>(QSize(1920, 1080),
                                                 QStringList{QStringLiteral("tiles.brisel.test")});
        m_env->server->on("GET", kMapPage, KScript::json(200, "{\"payload\":{\"ok\":true}}"));
        m_store = std::make_unique<MemoryStore>();
    }
    void cleanup()
    {
        delete m_view.data();
        m_source.reset();
        m_mapSource.reset();
        m_store.reset();
        m_env.reset();
        m_clock.reset();
    }

    void boardList_data()
    {
        QTest::addColumn<QByteArray>("top");
        QTest::addColumn<bool>("daskelOk");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no boards") << QByteArray("{}") << true << QStringList{"zvr"} << "zvr";
        QTest::newRow("boards not a list")
            << QByteArray("{\"boards\":\"map\"}") << true << QStringList{"zvr"} << "zvr";
        QTest::newRow("logistics after the map")
            << QByteArray("{\"boards\":[\"zvr\",\"daskel\",\"map\"]}") << true
            << QStringList{"zvr", "map", "daskel"} << "zvr";
        QTest::newRow("logistics not ok") << QByteArray("{\"boards\":[\"daskel\",\"zvr\"]}")
                                          << false << QStringList{"zvr"} << "zvr";
        QTest::newRow("start key not offered")
            << QByteArray("{\"boards\":[\"map\",\"zvr\"],\"start_key\":\"pending\"}") << true
            << QStringList{"map", "zvr"} << "map";
        QTest::newRow("start key offered")
            << QByteArray("{\"boards\":[\"map\",\"zvr\",\"pending\"],\"start_key\":\"zvr\"}")
            << true << QStringList{"map", "zvr", "pending"} << "zvr";
        QTest::newRow("start index over the raw list")
            << QByteArray("{\"boards\":[\"map\",\"foo\",\"zvr\"],\"start\":2}") << true
            << QStringList{"map", "zvr"} << "zvr";
        QTest::newRow("start index out of range")
            << QByteArray("{\"boards\":[\"map\",\"zvr\"],\"start\":5}") << true
            << QStringList{"map", "zvr"} << "map";
    }
    void boardList()
    {
        QFETCH(QByteArray, top);
        QFETCH(bool, daskelOk);
        QFETCH(QStringList, kinds);
        QFETCH(QString, shown);
        ZvrFenloView *view = make(top, daskelOk, false);
        QVERIFY(view->response());
        QCOMPARE(view->kinds(), kinds);
        QCOMPARE(view->kind(), shown);
        QList<TvRailItem> rail = view->railItems();
        QCOMPARE(rail.size(), kinds.size());
        // One board: no next button; the status shows the whole dwell and does not count.
        QCOMPARE(findItem(scene(), "zft-next") != nullptr, kinds.size() > 1);
        if (kinds.size() == 1) {
            QCOMPARE(view->status()->text(), QString("Auto · 25s"));
            seconds(5);
            QCOMPARE(view->status()->text(), QString("Auto · 25s"));
            QCOMPARE(view->elapsedMs(), 0);
            QCOMPARE(itemText(scene(), "zft-status-text"), QString("Auto · 25s"));
        }
    }

    void dwell_data()
    {
        QTest::addColumn<QByteArray>("top");
        QTest::addColumn<int>("pages");
        QTest::addColumn<qint64>("dwell");
        const QByteArray zvr = "{\"boards\":[\"zvr\"],\"page_ms\":10000";
        QTest::newRow("one page") << zvr + "}" << 1 << qint64(25000);
        QTest::newRow("three pages") << zvr + "}" << 3 << qint64(30000);
        QTest::newRow("seven pages") << zvr + "}" << 7 << qint64(60000);
        QTest::newRow("bounds crossed")
            << zvr + ",\"board_min_ms\":30000,\"board_max_ms\":20000}" << 7 << qint64(30000);
        QTest::newRow("half a second reads one")
            << zvr + ",\"board_min_ms\":500,\"board_max_ms\":\"500\"}" << 3 << qint64(1000);
        QTest::newRow("map") << QByteArray("{\"boards\":[\"map\"],\"map_ms\":12000.7}") << 7
                             << qint64(12000);
    }
    void dwell()
    {
        QFETCH(QByteArray, top);
        QFETCH(int, pages);
        QFETCH(qint64, dwell);
        ZvrFenloView *view = make(top, true, false);
        // The board's list block found this many pages while laying out.
        QList<V2Line> lines;
        for (int i = 0; i < pages; ++i)
            lines << V2Line{100, {}, {}};
        view->block(QStringLiteral("zvrlist")).layout(lines, 100);
        QCOMPARE(view->computeDwell(), dwell);
    }

    void savedBoardWinsOnce()
    {
        m_store->holdBack = true;
        m_store->text = QStringLiteral("{\"board\":\"pending\",\"playing\":true}");
        ZvrFenloView *view =
            make("{\"boards\":[\"map\",\"pending\",\"zvr\"],\"start_key\":\"zvr\"}");
        // The page came first: its first board shows until the store answers.
        QVERIFY(!view->uiLoaded());
        QCOMPARE(view->kind(), QString("map"));
        Q_EMIT m_store->release();
        settle();
        QVERIFY(view->uiLoaded());
        QCOMPARE(view->kind(), QString("pending"));
        // Applied once: a later page keeps the board the viewer moved to.
        view->remoteKey(VaduKey::right);
        QCOMPARE(view->kind(), QString("zvr"));
        kAwait(view->load(true));
        settle();
        QCOMPARE(view->kind(), QString("zvr"));
    }

    void unreadableStoreGivesDefaults_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("playing");
        QTest::newRow("failing store") << true << "" << true;
        QTest::newRow("garbage") << false << "garbage" << true;
        QTest::newRow("empty") << false << "" << true;
        QTest::newRow("a list") << false << "[1]" << true;
        QTest::newRow("board not offered") << false << "{\"board\":\"daskel\"}" << true;
        QTest::newRow("paused") << false << "{\"playing\":false}" << false;
        QTest::newRow("playing as text") << false << "{\"playing\":\"false\"}" << true;
    }
    void unreadableStoreGivesDefaults()
    {
        QFETCH(bool, fail);
        QFETCH(QString, text);
        QFETCH(bool, playing);
        m_store->fail = fail;
        m_store->text = text;
        ZvrFenloView *view = make("{\"boards\":[\"map\",\"zvr\"],\"start_key\":\"zvr\"}", false);
        QVERIFY(view->uiLoaded());
        QCOMPARE(view->kind(), QString("zvr"));
        QCOMPARE(view->playing(), playing);
        QCOMPARE(view->status()->text(), playing ? QString("Auto · 25s") : QString("Pausado"));
    }

    void choicesSaveRotationDoesNot()
    {
        ZvrFenloView *view = make("{\"boards\":[\"map\",\"pending\",\"zvr\"]}");
        QCOMPARE(view->kind(), QString("map"));
        // The map is idle: RIGHT changes the board, as the viewer's choice.
        QVERIFY(view->remoteKey(VaduKey::right));
        QCOMPARE(view->kind(), QString("pending"));
        QCOMPARE(m_store->saved, QStringList{"{\"board\":\"pending\",\"playing\":true}"});
        QCOMPARE(view->holdMs(), ZvrFenloView::kUserHoldMs);
        // The hold runs out at the 30th second, then the board's 25 s: the rotation moves on
        // and saves nothing.
        seconds(29);
        QCOMPARE(view->elapsedMs(), 0);
        seconds(24);
        QCOMPARE(view->kind(), QString("pending"));
        QCOMPARE(view->elapsedMs(), 24000);
        seconds(1);
        QCOMPARE(view->kind(), QString("zvr"));
        QCOMPARE(m_store->saved.size(), 1);
        // Play/pause saves and restarts the count.
        seconds(3);
        QCOMPARE(view->elapsedMs(), 3000);
        view->togglePlay();
        QCOMPARE(view->elapsedMs(), 0);
        QCOMPARE(m_store->saved.last(), QString("{\"board\":\"zvr\",\"playing\":false}"));
        QCOMPARE(view->status()->text(), QString("Pausado"));
        seconds(40);
        QCOMPARE(view->kind(), QString("zvr"));
        view->togglePlay();
        QCOMPARE(m_store->saved.last(), QString("{\"board\":\"zvr\",\"playing\":true}"));
        seconds(24);
        QCOMPARE(view->kind(), QString("zvr"));
        seconds(1);
        QCOMPARE(view->kind(), QString("map"));
    }

    void keyHoldsAndCountingResumes()
    {
        ZvrFenloView *view = make("{\"boards\":[\"pending\",\"zvr\"]}");
        // Without input two boards of 25 s change at 25 s.
        seconds(24);
        QCOMPARE(view->kind(), QString("pending"));
        seconds(1);
        QCOMPARE(view->kind(), QString("zvr"));
        seconds(10);
        QCOMPARE(view->elapsedMs(), 10000);
        const double before = view->progress()->value();
        QVERIFY(before > 0.39 && before < 0.41);
        // Any key holds: the status says so at once and the bar stops.
        view->remoteKey(VaduKey::down);
        QCOMPARE(view->status()->text(), QString("Em espera"));
        QCOMPARE(itemText(scene(), "zft-status-text"), QString("Em espera"));
        seconds(29);
        QCOMPARE(view->elapsedMs(), 10000);
        QCOMPARE(view->progress()->value(), before);
        QCOMPARE(view->kind(), QString("zvr"));
        // Then counting resumes where it stood.
        seconds(2);
        QVERIFY(view->elapsedMs() > 10000 && view->elapsedMs() <= 12000);
        QVERIFY(view->status()->text().startsWith(QStringLiteral("Auto · ")));
    }

    void mapBoardPassesKeysToTheMap()
    {
        ZvrFenloView *view = make("{\"boards\":[\"map\",\"pending\"]}");
        QCOMPARE(view->kind(), QString("map"));
        QVERIFY(view->mapMounted());
        QVERIFY(view->mapView());
        QVERIFY(view->mapView()->isVisible());
        V2View *map = view->mapState();
        QVERIFY(map);
        QVERIFY(map->response());
        // UP, DOWN and OK always go to the map; the monitor's own cursor stays away.
        view->remoteKey(VaduKey::down);
        QCOMPARE(view->kind(), QString("map"));
        QVERIFY(!view->cursor());
        QVERIFY(map->holdMs() > 0);
        // Idle, LEFT and RIGHT change boards; the map stays built, hidden and stopped.
        map->clearCursor();
        QVERIFY(view->remoteKey(VaduKey::right));
        view->flush();
        kDrainEvents();
        QCOMPARE(view->kind(), QString("pending"));
        QVERIFY(!view->mapView()->isVisible());
        QCOMPARE(view->mapState(), map);
        QVERIFY(view->remoteKey(VaduKey::left));
        view->flush();
        kDrainEvents();
        QCOMPARE(view->kind(), QString("map"));
        QVERIFY(view->mapView()->isVisible());
        // With the map's cursor LEFT and RIGHT stay in the map and the rotation holds.
        map->setCursor(V2Cursor{QStringLiteral("drivers"), 0, 0});
        map->keepCursor();
        QVERIFY(view->held());
        QVERIFY(view->remoteKey(VaduKey::right));
        QCOMPARE(view->kind(), QString("map"));
        QVERIFY(view->holdMs() > 0);
        // While the map keeps its cursor the rotation stays held, past the key's hold and the
        // map's dwell.
        for (int i = 0; i < 4; ++i) {
            map->setCursor(V2Cursor{QStringLiteral("drivers"), 0, 0});
            map->keepCursor();
            seconds(20);
            QCOMPARE(view->kind(), QString("map"));
            QCOMPARE(view->status()->text(), QString("Em espera"));
        }
        // Once the map's cursor runs out, the count goes on.
        seconds(30 + 45);
        QCOMPARE(view->kind(), QString("pending"));
    }

    void cursorWalksBlocksAndRail()
    {
        // The production board with a day of three shifts and two alerts.
        ZvrFenloView *view =
            make("{\"boards\":[\"pending\",\"zvr\"],\"start_key\":\"zvr\"}", true, true,
                 R"({"days": [{"label": "D", "is_today": true, "rows": [{"id": 1}, {"id": 2},
                     {"id": 3}]}], "todo": [{"type": "a"}, {"type": "b"}]})");
        QCOMPARE(view->kind(), QString("zvr"));
        QVERIFY(view->remoteKey(VaduKey::down));
        QCOMPARE(view->cursor()->block, QString("zvrlist"));
        // LEFT from the left-hand block reaches the rail; LEFT on the rail does nothing.
        view->remoteKey(VaduKey::left);
        QCOMPARE(view->cursor()->block, ZvrFenloView::kRail);
        view->remoteKey(VaduKey::left);
        QCOMPARE(view->cursor()->block, ZvrFenloView::kRail);
        QCOMPARE(view->kind(), QString("zvr"));
        view->flush();
        auto *rail = dynamic_cast<TvRail *>(findItem(scene(), "zft-rail"));
        QVERIFY(rail);
        QCOMPARE(rail->config().cursor, std::optional<int>(view->cursor()->line));
        // RIGHT enters the board again, RIGHT again crosses to the to-do block, and RIGHT at
        // the outer edge switches boards as a choice.
        view->remoteKey(VaduKey::right);
        QCOMPARE(view->cursor()->block, QString("zvrlist"));
        view->remoteKey(VaduKey::right);
        QCOMPARE(view->cursor()->block, QString("todo"));
        view->remoteKey(VaduKey::right);
        QCOMPARE(view->kind(), QString("pending"));
        QVERIFY(!view->cursor());
        QCOMPARE(m_store->saved.last(), QString("{\"board\":\"pending\",\"playing\":true}"));
        // OK on a rail line shows its board; the cursor stays on the rail.
        view->setCursor(V2Cursor{ZvrFenloView::kRail, 0, 1});
        view->remoteKey(VaduKey::ok);
        QCOMPARE(view->kind(), QString("zvr"));
        QCOMPARE(view->cursor()->block, ZvrFenloView::kRail);
    }

    void railClickIsAChoice()
    {
        ZvrFenloView *view = make("{\"boards\":[\"pending\",\"daskel\",\"zvr\"]}");
        QGraphicsObject *entry = findItem(scene(), "tv-rail-daskel");
        QVERIFY(entry);
        const QPoint at =
            view->frame()->mapFromScene(entry->mapToScene(entry->boundingRect().center()));
        QTest::mouseClick(view->frame()->viewport(), Qt::LeftButton, {}, at);
        view->flush();
        QCOMPARE(view->kind(), QString("daskel"));
        QCOMPARE(m_store->saved, QStringList{"{\"board\":\"daskel\",\"playing\":true}"});
        QVERIFY(view->holdMs() >= 29000);
        QVERIFY(view->held());
    }

    void railGroupsAndLabels()
    {
        ZvrFenloView *view = make("{\"boards\":[\"map\",\"pending\",\"daskel\",\"zvr\"]}");
        QList<TvRailItem> items = view->railItems();
        QStringList groups;
        QStringList labels;
        QStringList icons;
        for (const TvRailItem &item : items) {
            groups << item.group;
            labels << item.label;
            icons << item.icon;
        }
        QCOMPARE(groups, (QStringList{"FENLO", "FENLO", "DaSkel", "ZVR"}));
        QCOMPARE(TvRail::headingsBefore(items), (QList<int>{0, 2, 3}));
        QCOMPARE(labels, (QStringList{"Mapa", "Pendências", "Logística", "Turnos"}));
        QCOMPARE(icons, (QStringList{"map", "list-checks", "truck", "table-2"}));
        // A server text of the rail wins over the board's name.
        kjson::Object top = obj(m_page);
        kjson::Object copy = kjson::object(top, "copy");
        copy["rail_pending"] = "A fazer";
        top["copy"] = copy;
        serve(kjson::serialize(top));
        kAwait(view->load(true));
        settle();
        QCOMPARE(view->railItems().at(1).label, QString("A fazer"));
    }

    void aSecondShowsWhatAFreshPaintShows()
    {
        // A second moves the header clock's time, the rail's progress bar and the footer's
        // rotation status, and repaints only them (the clock's date too when the day turns in
        // Japan): after each second, across a minute and a midnight, the window shows what
        // painting the whole view again shows.
        KWallClock::standAt(
            QDateTime::fromString(QStringLiteral("2027-01-01T14:59:57Z"), Qt::ISODate)
                .toMSecsSinceEpoch());
        const auto systemClock = qScopeGuard([] { KWallClock::standAt(0); });
        ZvrFenloView *view = make("{\"boards\":[\"zvr\",\"pending\"]}", true, false);
        QWidget *window = m_env->window.get();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        seconds(1);
        const auto shot = [window] {
            return window->screen()
                ->grabWindow(window->winId())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        QImage shown = shot();
        for (const char *now : {"23:59:59", "00:00:00", "00:00:01", "00:00:02"}) {
            const int builds = view->frame()->buildCount();
            m_clock->advance(1s);
            kDrainEvents();
            QCOMPARE(VaduClock::timeText(KWallClock::nowMs(), 0), QString::fromLatin1(now));
            QCOMPARE(view->frame()->buildCount(), builds);
            const QImage ticked = shot();
            QVERIFY(ticked != shown);
            view->frame()->viewport()->repaint();
            kDrainEvents();
            QCOMPARE(shot(), ticked);
            shown = ticked;
        }
    }

    void aTickerPaintsWhatAFreshMonitorPaints_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QByteArray>("copy");
        QTest::addColumn<int>("seconds");
        const QByteArray en = R"({"auto":"Auto rotation","board_hold":"On hold","pause":"Paused",
            "kicker":"BRISEL · PRODUCTION","title":"Production monitor","board_pending":"Pending",
            "board_zvr_list":"Shifts and alerts","legend":"Legend","lg_late":"Late",
            "lg_working":"Working","lg_route":"On the road"})";
        const QByteArray jp = R"({"auto":"自動切替","board_hold":"保留中","pause":"一時停止",
            "kicker":"BRISEL · 生産","title":"生産モニター","board_pending":"未処理",
            "board_zvr_list":"シフトと警報","legend":"凡例","lg_late":"遅れ","lg_working":"作業中",
            "lg_route":"移動中"})";
        // Accented text before the countdown's figures.
        const QByteArray pt = R"({"auto":"Rotação automática","board_hold":"Em espera",
            "pause":"Pausado","kicker":"BRISEL · PRODUÇÃO","title":"Monitor de produção",
            "board_pending":"Pendências","board_zvr_list":"Turnos e alertas","legend":"Legenda",
            "lg_late":"Atrasado","lg_working":"Trabalhando","lg_route":"Em rota"})";
        for (const auto &[lang, copy] :
             {std::pair{"en", en}, std::pair{"jp", jp}, std::pair{"pt", pt}}) {
            QTest::addRow("%s, one second", lang) << QString::fromLatin1(lang) << copy << 1;
            QTest::addRow("%s, ten seconds", lang) << QString::fromLatin1(lang) << copy << 10;
            // A minute turns on the way: the clock's minutes move too.
            QTest::addRow("%s, past a minute", lang) << QString::fromLatin1(lang) << copy << 75;
        }
    }
    void aTickerPaintsWhatAFreshMonitorPaints()
    {
        // What each second's own paints leave in the window (the first paint whole, then each
        // second's paint only where it reaches, as the window keeps its picture) is what the
        // monitor built afresh at that second paints, pixel for pixel: the header clock's time,
        // the rail's progress under its label and the footer's countdown.
        QFETCH(QString, lang);
        QFETCH(QByteArray, copy);
        QFETCH(int, seconds);
        // 18:34:50 in Japan.
        KWallClock::standAt(
            QDateTime::fromString(QStringLiteral("2027-01-01T09:34:50Z"), Qt::ISODate)
                .toMSecsSinceEpoch());
        const auto systemClock = qScopeGuard([] { KWallClock::standAt(0); });
        ZvrFenloView *view = make(R"({"boards":["zvr","pending"],"board_min_ms":600000,
            "board_max_ms":600000,"page_ms":600000,"sig_ms":3600000,"refresh_ms":3600000})",
                                  true, false, "{}", lang, copy);
        this->seconds(1);
        QWidget *viewport = view->frame()->viewport();
        QImage kept(viewport->size(), QImage::Format_RGB32);
        viewport->render(&kept);
        KPaintedRegion painted(viewport);
        const int builds = view->frame()->buildCount();
        for (int i = 0; i < seconds; ++i) {
            m_clock->advance(1s);
            kDrainEvents();
            const QRegion region = std::exchange(painted.region, QRegion());
            QVERIFY(!region.isEmpty());
            viewport->render(&kept, region.boundingRect().topLeft(), region);
            painted.region = QRegion();
        }
        QCOMPARE(view->frame()->buildCount(), builds);
        QCOMPARE(view->status()->text(),
                 kjson::str(obj(copy), "auto") + QStringLiteral(" · %1s").arg(600 - 1 - seconds));
        const auto shot = [viewport] {
            return viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        // Where two pictures differ, when they do.
        const auto differs = [](const QImage &one, const QImage &other, const QRect &leftOut) {
            QRect out;
            for (int y = 0; y < one.height(); ++y) {
                for (int x = 0; x < one.width(); ++x) {
                    if (one.pixel(x, y) != other.pixel(x, y) && !leftOut.contains(x, y))
                        out |= QRect(x, y, 1, 1);
                }
            }
            return out.isNull() ? QString()
                                : QStringLiteral("differs at %1,%2 %3×%4")
                                      .arg(out.x())
                                      .arg(out.y())
                                      .arg(out.width())
                                      .arg(out.height());
        };
        const QString againstWhole = differs(kept, shot(), QRect());
        QVERIFY2(againstWhole.isEmpty(), qPrintable(againstWhole));
        // A monitor built afresh starts its live dot's pulse over: the dot is left out.
        QRect dot;
        for (QGraphicsItem *item : scene()->items()) {
            if (dynamic_cast<VaduPulse *>(item))
                dot = view->frame()
                          ->mapFromScene(item->mapRectToScene(item->boundingRect()))
                          .boundingRect()
                          .adjusted(-2, -2, 2, 2);
        }
        QVERIFY(!dot.isNull());
        view->rebuild();
        view->flush();
        kDrainEvents();
        QVERIFY(view->frame()->buildCount() > builds);
        const QString againstFresh = differs(kept, shot(), dot);
        QVERIFY2(againstFresh.isEmpty(), qPrintable(againstFresh));
    }

    void keyFigures_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("iconBox");
        QTest::addColumn<qreal>("topBar");
        QTest::addColumn<QColor>("figure");
        QTest::addColumn<double>("share");
        QTest::newRow("tall frame")
            << QSize(1920, 1080) << "14"
            << "red" << -1.0 << true << qreal(4) << QColor(0xFFDC2626) << -1.0;
        QTest::newRow("800 high is not tall")
            << QSize(1280, 800) << "3"
            << "blue" << -1.0 << false << qreal(3) << QColor(0xFF1D4ED8) << -1.0;
        QTest::newRow("zero recedes")
            << QSize(1280, 800) << "0"
            << "green" << 0.5 << false << qreal(3) << QColor(0xFF94A3B8) << 0.5;
        QTest::newRow("share over one")
            << QSize(1920, 1080) << "7"
            << "violet" << 1.4 << true << qreal(4) << QColor(0xFF6D28D9) << 1.0;
        QTest::newRow("unknown tone")
            << QSize(1920, 1080) << "2"
            << "pink" << -0.2 << true << qreal(4) << QColor(0xFF475569) << 0.0;
    }
    void keyFigures()
    {
        QFETCH(QSize, frame);
        QFETCH(QString, value);
        QFETCH(QString, tone);
        QFETCH(double, progress);
        QFETCH(bool, iconBox);
        QFETCH(qreal, topBar);
        QFETCH(QColor, figure);
        QFETCH(double, share);
        ZvrFenloView *view = make("{}", true, false);
        const VaduMetrics m(frame.width(), frame.height());
        zvr_fenlo::Kpi kpi{
            QStringLiteral("fa-route"), QStringLiteral("Rotas"), value, {}, tone, std::nullopt};
        if (progress != -1.0)
            kpi.progress = progress;
        std::unique_ptr<V2Item> card(view->kpi(m, kpi));
        QCOMPARE(itemUnder(card.get(), "zft-kpi-icon") != nullptr, iconBox);
        auto *top = dynamic_cast<V2Box *>(itemUnder(card.get(), "zft-kpi-top"));
        QVERIFY(top);
        QCOMPARE(top->size().height(), topBar);
        QCOMPARE(top->fill, opsTone(tone).fg);
        auto *text = dynamic_cast<V2Text *>(itemUnder(card.get(), "zft-kpi-value"));
        QVERIFY(text);
        QCOMPARE(text->style().color, figure);
        auto *bar = dynamic_cast<V2Item *>(itemUnder(card.get(), "zft-kpi-bar"));
        QCOMPARE(bar != nullptr, share >= 0);
        // Unknown icon names draw the filled circle.
        QCOMPARE(ZvrFenloView::fa(QStringLiteral("fa-not-an-icon")), VaduIcon{0xF111});
        // A strip gives every card the tallest card's height.
        zvr_fenlo::Kpi tall = kpi;
        tall.progress = 0.3;
        std::unique_ptr<V2Item> strip(view->kpis(m, {kpi, tall}, 600));
        qreal first = -1;
        for (QGraphicsItem *child : strip->childItems()) {
            auto *each = dynamic_cast<V2Item *>(child);
            QVERIFY(each);
            if (first < 0)
                first = each->size().height();
            QCOMPARE(each->size().height(), first);
        }
    }

    void hostRouteLanguageAndStore()
    {
        serve(page("{\"boards\":[\"map\",\"pending\",\"zvr\"]}"));
        KOpenParams params;
        params.args = obj("{\"dwell\":\"30\"}");
        QCoro::Task<QVariant> opened =
            KNav::instance().open(QStringLiteral("zvr_fenlo_tv"), params);
        settle();
        QVERIFY(m_env->top());
        auto *screen = m_env->top()->findChild<ZvrFenloTvScreen *>();
        QVERIFY(screen);
        auto *view = qobject_cast<ZvrFenloView *>(screen->view());
        QVERIFY(view);
        m_view = nullptr;
        QVERIFY(kWaitFor([view] { return view->response().has_value(); }));
        settle();
        view->flush();
        QList<KLocalHttpRequest> asked = m_env->server->requestsTo(kPage);
        QVERIFY(!asked.isEmpty());
        QCOMPARE(KScreenTestEnv::ownQuery(asked.first()), QString("dwell=30&screen_lang=en"));
        // RIGHT from the idle map: the host keeps the choice under its key.
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(view->frame(), &right);
        QCOMPARE(view->kind(), QString("pending"));
        settle();
        QCOMPARE(KPrefs::instance().getString(QStringLiteral("dadi.zft.ui")),
                 QString("{\"board\":\"pending\",\"playing\":true}"));
        // The header's PT: the same view reloads in Portuguese and keeps its board.
        QGraphicsObject *pt = findItem(view->frame()->scene(), "tv-v2-lang-pt");
        QVERIFY(pt);
        m_env->server->clearRequests();
        const QPoint at = view->frame()->mapFromScene(pt->mapToScene(pt->boundingRect().center()));
        QTest::mouseClick(view->frame()->viewport(), Qt::LeftButton, {}, at);
        settle();
        QVERIFY(kSettle(kTilesSettleMs));
        QCOMPARE(screen->view(), view);
        QCOMPARE(view->lang(), QString("pt"));
        asked = m_env->server->requestsTo(kPage);
        QVERIFY(!asked.isEmpty());
        QCOMPARE(KScreenTestEnv::ownQuery(asked.first()), QString("dwell=30&screen_lang=pt"));
        QCOMPARE(view->kind(), QString("pending"));
    }
};

QTEST_MAIN(TstTvZvrFenlo)
#include "tst_tv_zvr_fenlo.moc"
