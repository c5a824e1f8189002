// The operations television view: its boards and their dwell, the rotation status, the staff
// block's refresh on its signature and on nudges, the remote keys across boards, the key
// figures with their flashes and tones, the frame's sizes and the panel cells. Driven through
// an in-process source on the manual clock.
#include "manual_clock.h"
#include "test_support.h"

#include "core/detach.h"
#include "kits/tv_factory/ops_tone.h"
#include "kits/tv_factory/ops_v2_view.h"
#include "kits/tv_frame/chrome.h"
#include "ui/theme/motion.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <QCoro/QCoroSignal>

using namespace std::chrono_literals;

namespace {

kjson::Object obj(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

const char *const kCopy = R"({"auto":"Auto","board_hold":"Em espera","pause":"Pausado",
    "start":"Retomar","board_ops":"Operações","board_company":"Empresa","tab_staff":"Equipe"})";

/// `rows` lines of a panel block.
boost::json::array panelRows(int rows)
{
    boost::json::array out;
    for (int i = 0; i < rows; ++i) {
        kjson::Object row;
        row["title"] = kjson::jstr(QStringLiteral("Linha %1").arg(i));
        row["sub"] = "detalhe";
        out.push_back(row);
    }
    return out;
}

/// A page: every panel with `rows` lines, the settings and payload keys of `extra` on top.
kjson::Object page(int rows = 2, const QByteArray &extra = "{}", bool staff = true)
{
    kjson::Object top;
    top["copy"] = obj(kCopy);
    kjson::Object payload;
    payload["ok"] = true;
    payload["sig"] = "s1";
    for (const char *id :
         {"factory", "tasks_people", "tasks_dept", "people", "cleaning", "zangyo", "time_task",
          "calendar", "announcements", "reports", "agents", "finance", "ai"})
        payload[id] = kjson::Object{{"rows", panelRows(rows)}};
    payload["factory"] = kjson::Object{{"orders", panelRows(rows)}};
    payload["kpis"] = boost::json::array{
        obj(R"({"key":"tasks","board":0,"tone":"red","label":"Tarefas","value":"6"})"),
        obj(R"({"key":"reports","board":5,"tone":"RED","label":"DX","value":"7"})"),
        obj(R"({"key":"nothing","board":-2,"icon":"fa-nothing-here","value":"1"})"),
        obj(R"({"key":"ai","board":"x","icon":"fa-truck","value":"2"})")};
    payload["os_new"] = boost::json::array{obj(R"({"id":501,"code":"OS-1","title":"Vidro"})")};
    top["payload"] = payload;
    if (staff)
        top["staff_map"] = obj(R"({"payload":{"sig":"st-1","now":"2026-12-30T10:00:00Z"},
                                   "copy":{"tab_staff":"Pessoal"}})");
    for (const auto &[key, value] : obj(extra)) {
        if (key == "payload") {
            for (const auto &[k, v] : value.as_object())
                payload[k] = v;
            top["payload"] = payload;
        } else {
            top[key] = value;
        }
    }
    return top;
}

/// `page(1, extra)` with `rows` lines in the factory panel alone.
kjson::Object longFactory(int rows, const QByteArray &extra = "{}")
{
    kjson::Object top = page(1, extra);
    kjson::Object payload = kjson::object(kjson::at(top, "payload"));
    payload["factory"] = kjson::Object{{"orders", panelRows(rows)}};
    top["payload"] = payload;
    return top;
}

class Source final : public V2Pokes, public TvV2Source, public TvV2StaffSource {
    Q_OBJECT
public:
    QCoro::Task<kjson::Object> page(QString) override { co_return answer; }
    QCoro::Task<QString> sig() override { co_return QStringLiteral("s1"); }
    QCoro::Task<std::optional<kjson::Object>> detail(qint64, QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<kjson::Object> fileMeta(qint64, qint64, QString) override { co_return {}; }
    QCoro::Task<QByteArray> filePage(qint64, qint64, int) override { co_return {}; }
    QCoro::Task<QString> fileRaw(qint64, qint64) override { co_return {}; }
    QCoro::Task<QByteArray> fileModel(qint64, qint64) override { co_return {}; }
    QCoro::Task<std::optional<kjson::Object>> staffBlock(QString lang) override
    {
        blocks << lang;
        co_return block;
    }
    QCoro::Task<QString> staffSig() override
    {
        sigsAt << (clockOf ? clockOf() : -1);
        if (holdSig) {
            auto released = qCoro(this, &Source::release);
            co_await std::move(released);
        }
        if (failSig)
            throw std::runtime_error("offline");
        co_return staffSigText;
    }

    kjson::Object answer;
    QString staffSigText = QStringLiteral("st-1");
    std::optional<kjson::Object> block;
    bool holdSig = false;
    bool failSig = false;
    std::function<qint64()> clockOf;
    QList<qint64> sigsAt;
    QStringList blocks;

Q_SIGNALS:
    void release();
};

struct Rig {
    explicit Rig(kjson::Object answer = page(), QSize size = {1920, 1080}, VaduHost host = {})
    {
        source.answer = std::move(answer);
        view = std::make_unique<OpsV2View>(&source, QStringLiteral("pt"), std::move(host));
        source.clockOf = [this] { return view ? view->staffMs() : -1; };
        view->resize(size);
        view->show();
        QCoreApplication::processEvents();
        clock.advance(0ms);
        QVERIFY(kSettle());
        view->flush();
    }
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(1000ms);
            kDrainEvents();
            view->flush();
        }
    }
    void reload(kjson::Object answer)
    {
        source.answer = std::move(answer);
        kDetach(view->load(), QStringLiteral("test"));
        QVERIFY(kSettle());
        view->flush();
    }
    [[nodiscard]] QGraphicsItem *root() const { return view->frame()->root(); }

    KManualClock clock;
    Source source;
    std::unique_ptr<OpsV2View> view;
};

template <typename T>
QList<T *> itemsUnder(QGraphicsItem *root, const QString &name = {})
{
    QList<T *> out;
    QList<QGraphicsItem *> todo{root};
    while (!todo.isEmpty()) {
        QGraphicsItem *item = todo.takeFirst();
        auto *object = dynamic_cast<T *>(item);
        if constexpr (std::is_base_of_v<QObject, T>) {
            if (object && (name.isEmpty() || object->objectName() == name))
                out.append(object);
        } else if (object) {
            out.append(object);
        }
        todo.append(item->childItems());
    }
    return out;
}

V2Box *panelCard(QGraphicsItem *root, const QString &id)
{
    return itemsUnder<V2Box>(root, QStringLiteral("ops-panel-") + id).value(0);
}

} // namespace

class TstTvOpsV2 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { KMotion::setFactor(0); }

    // ---- boards, dwell and status

    void boardsWithoutStaff_data()
    {
        QTest::addColumn<QByteArray>("staff");
        QTest::newRow("none") << QByteArray();
        QTest::newRow("empty map") << QByteArray(R"({"staff_map":{}})");
        QTest::newRow("not a map") << QByteArray(R"({"staff_map":"x"})");
    }

    void boardsWithoutStaff()
    {
        QFETCH(QByteArray, staff);
        Rig rig(page(2, staff.isEmpty() ? "{}" : staff, false));
        QCOMPARE(rig.view->boardCount(), 2);
        QVERIFY(!rig.view->listensToPokes());
        QVERIFY(itemsUnder<V2Box>(rig.root(), QStringLiteral("ops-tab-2")).isEmpty());
        QCOMPARE(itemsUnder<V2Box>(rig.root(), QStringLiteral("ops-tab-1")).size(), 1);
        rig.tick(60);
        QVERIFY(rig.source.sigsAt.isEmpty());
        QVERIFY(rig.source.blocks.isEmpty());
        // Two boards take turns.
        QVERIFY(rig.view->board() == 0 || rig.view->board() == 1);
    }

    void staffBoardGoesWithItsBlock()
    {
        Rig rig;
        QCOMPARE(rig.view->boardCount(), 3);
        QVERIFY(rig.view->listensToPokes());
        QCOMPARE(itemsUnder<V2Box>(rig.root(), QStringLiteral("ops-tab-2")).size(), 1);
        rig.view->showBoard(2);
        rig.view->rebuild();
        rig.view->flush();
        // Board 2 is the staff board: the map panel beside the list block.
        QCOMPARE(itemsUnder<V2Item>(rig.root(), QStringLiteral("staff-board")).size(), 1);
        QCOMPARE(itemsUnder<V2Box>(rig.root(), QStringLiteral("staff-map-panel")).size(), 1);
        QVERIFY(rig.view->findBlock(OpsV2View::kStaffMap));
        rig.reload(page(2, "{}", false));
        QCOMPARE(rig.view->board(), 0);
        QVERIFY(panelCard(rig.root(), QStringLiteral("factory")));
    }

    void dwellFollowsThePages()
    {
        // How many lines a page of the factory panel holds at this size.
        Rig rig(longFactory(60));
        const V2Block *factory = rig.view->findBlock(QStringLiteral("factory"));
        QVERIFY(factory && factory->pageCount() > 1);
        const int perPage = factory->range(0).second;
        rig.reload(longFactory(3 * perPage));
        QCOMPARE(rig.view->findBlock(QStringLiteral("factory"))->pageCount(), 3);
        QCOMPARE(rig.view->computeDwell(), 30000);
        rig.reload(longFactory(3 * perPage, R"({"board_min_ms":70000,"board_max_ms":60000})"));
        QCOMPARE(rig.view->computeDwell(), 70000);
        rig.reload(longFactory(3 * perPage, R"({"board_min_ms":1000,"page_ms":500})"));
        QCOMPARE(rig.view->computeDwell(), 3000);
        // A board whose blocks were never laid out counts one page each.
        rig.reload(longFactory(3 * perPage));
        rig.view->showBoard(1);
        QVERIFY(!rig.view->findBlock(QStringLiteral("calendar")));
        QCOMPARE(rig.view->dwell(), 25000);
    }

    void statusCountsHoldsAndPauses()
    {
        Rig rig;
        QCOMPARE(rig.view->dwell(), 25000);
        rig.tick(8);
        QCOMPARE(rig.view->live()->status(), QStringLiteral("Auto · 17s"));
        QVERIFY(std::abs(rig.view->live()->progress() - 8.0 / 25) < 1e-9);
        rig.view->remoteKey(VaduKey::down);
        QCOMPARE(rig.view->live()->status(), QStringLiteral("Em espera"));
        rig.tick(29);
        QCOMPARE(rig.view->live()->status(), QStringLiteral("Em espera"));
        QCOMPARE(rig.view->boardMs(), 8000);
        rig.tick();
        QCOMPARE(rig.view->boardMs(), 9000);
        rig.view->toggleAuto();
        rig.tick(3);
        QCOMPARE(rig.view->live()->status(), QStringLiteral("Pausado"));
        QCOMPARE(rig.view->boardMs(), 0);
        const double kept = rig.view->live()->progress();
        rig.tick(40);
        QCOMPARE(rig.view->live()->progress(), kept);
        QCOMPARE(rig.view->board(), 0);
        rig.view->toggleAuto();
        QCOMPARE(rig.view->boardMs(), 0);
        rig.tick(25);
        QCOMPARE(rig.view->board(), 1);
    }

    // ---- the staff block

    void staffChecksFollowTheirPeriod_data()
    {
        QTest::addColumn<QByteArray>("sigMs");
        QTest::addColumn<QList<qint64>>("at");
        QTest::newRow("missing") << QByteArray("null") << QList<qint64>{15000};
        QTest::newRow("zero") << QByteArray("0") << QList<qint64>{15000};
        QTest::newRow("2000") << QByteArray("2000") << QList<qint64>{5000, 10000, 15000};
        QTest::newRow("7500") << QByteArray("7500") << QList<qint64>{8000, 15000};
    }

    void staffChecksFollowTheirPeriod()
    {
        QFETCH(QByteArray, sigMs);
        QFETCH(QList<qint64>, at);
        kjson::Object answer = page();
        kjson::Object staff = kjson::object(kjson::at(answer, "staff_map"));
        if (sigMs != "null")
            staff["sig_ms"] = sigMs.toLongLong();
        answer["staff_map"] = staff;
        Rig rig(answer);
        rig.tick(16);
        QCOMPARE(rig.source.sigsAt, at);
        // The signature did not move: no block was asked for.
        QVERIFY(rig.source.blocks.isEmpty());
    }

    void staffBlockFollowsItsSignature()
    {
        Rig rig;
        QCOMPARE(rig.view->staffSig(), QStringLiteral("st-1"));
        // An empty signature asks for nothing either.
        rig.source.staffSigText.clear();
        rig.view->refreshStaffNow();
        QVERIFY(kSettle());
        QVERIFY(rig.source.blocks.isEmpty());
        // A new one fetches the block and takes its signature.
        rig.source.staffSigText = QStringLiteral("st-2");
        rig.source.block = obj(R"({"payload":{"sig":"st-2b"},"copy":{"tab_staff":"Gente"}})");
        rig.view->refreshStaffNow();
        QVERIFY(kSettle());
        QCOMPARE(rig.source.blocks, QStringList{"pt"});
        QCOMPARE(rig.view->staffSig(), QStringLiteral("st-2b"));
        QCOMPARE(rig.view->ts(QStringLiteral("tab_staff")), QStringLiteral("Gente"));
        // A failed check, and a block that cannot be had, keep what is shown.
        rig.source.failSig = true;
        rig.view->refreshStaffNow();
        QVERIFY(kSettle());
        rig.source.failSig = false;
        rig.source.staffSigText = QStringLiteral("st-3");
        rig.source.block.reset();
        rig.view->refreshStaffNow();
        QVERIFY(kSettle());
        QCOMPARE(rig.view->staffSig(), QStringLiteral("st-2b"));
        QCOMPARE(rig.view->ts(QStringLiteral("tab_staff")), QStringLiteral("Gente"));
    }

    void nudgesAreDebouncedAndSerialised()
    {
        Rig rig;
        Source &source = rig.source;
        Q_EMIT source.poked(QStringLiteral("team_map"));
        rig.clock.advance(100ms);
        Q_EMIT source.poked(QStringLiteral("team_map"));
        Q_EMIT source.poked(QStringLiteral("chat"));
        rig.clock.advance(299ms);
        kDrainEvents();
        QCOMPARE(source.sigsAt.size(), 0);
        rig.clock.advance(1ms);
        kDrainEvents();
        QCOMPARE(source.sigsAt.size(), 1);
        Q_EMIT source.poked(QStringLiteral("chat"));
        rig.clock.advance(1000ms);
        kDrainEvents();
        QCOMPARE(source.sigsAt.size(), 1);

        // A nudge while a check runs: exactly one more after it.
        source.holdSig = true;
        Q_EMIT source.poked(QStringLiteral("team_map"));
        rig.clock.advance(300ms);
        kDrainEvents();
        QCOMPARE(source.sigsAt.size(), 2);
        Q_EMIT source.poked(QStringLiteral("team_map"));
        rig.clock.advance(300ms);
        Q_EMIT source.poked(QStringLiteral("team_map"));
        rig.clock.advance(300ms);
        kDrainEvents();
        QCOMPARE(source.sigsAt.size(), 2);
        source.holdSig = false;
        Q_EMIT source.release();
        kDrainEvents();
        QCOMPARE(source.sigsAt.size(), 3);
        rig.clock.advance(1000ms);
        kDrainEvents();
        QCOMPARE(source.sigsAt.size(), 3);
    }

    void hiddenNudgeRefreshesOnShowing()
    {
        Rig rig;
        rig.tick(3);
        const qint64 staffClock = rig.view->staffMs();
        rig.view->hide();
        Q_EMIT rig.source.poked(QStringLiteral("team_map"));
        Q_EMIT rig.source.poked(QStringLiteral("team_map"));
        rig.clock.advance(20s);
        kDrainEvents();
        QCOMPARE(rig.source.sigsAt.size(), 0);
        // No ticks while hidden: the staff clock stands too.
        QCOMPARE(rig.view->staffMs(), staffClock);
        rig.view->show();
        kDrainEvents();
        QCOMPARE(rig.source.sigsAt.size(), 1);
    }

    void answersAfterClosingAreDropped()
    {
        Rig rig;
        rig.source.holdSig = true;
        rig.source.staffSigText = QStringLiteral("st-9");
        rig.source.block = obj(R"({"payload":{"sig":"st-9"}})");
        rig.view->refreshStaffNow();
        kDrainEvents();
        QCOMPARE(rig.source.sigsAt.size(), 1);
        rig.view.reset();
        Q_EMIT rig.source.release();
        kDrainEvents();
        QVERIFY(rig.source.blocks.isEmpty());
    }

    // ---- remote keys

    void keysCrossTheBoards()
    {
        Rig rig;
        // Left edge of "factory": the staff board, on its block.
        rig.view->setCursor(V2Cursor{QStringLiteral("factory"), 0, 0});
        rig.view->remoteKey(VaduKey::left);
        kDrainEvents();
        rig.view->flush();
        QCOMPARE(rig.view->board(), 2);
        QVERIFY(rig.view->cursor());
        QCOMPARE(rig.view->cursor()->block, OpsV2View::kStaffMap);
        QCOMPARE(rig.view->holdMs(), OpsV2View::kUserHoldMs);

        // Right edge of "zangyo": the company board, on "calendar".
        rig.view->showBoard(0);
        rig.view->rebuild();
        rig.view->flush();
        rig.view->setCursor(V2Cursor{QStringLiteral("zangyo"), 0, 0});
        rig.view->remoteKey(VaduKey::right);
        kDrainEvents();
        rig.view->flush();
        QCOMPARE(rig.view->board(), 1);
        QCOMPARE(rig.view->cursor()->block, QStringLiteral("calendar"));

        // The strips never switch boards.
        for (const QString &strip : {OpsV2View::kKpis, OpsV2View::kOsNew}) {
            const int cells = strip == OpsV2View::kKpis ? 4 : 1;
            for (VaduKey key : {VaduKey::left, VaduKey::right}) {
                rig.view->setCursor(V2Cursor{strip, key == VaduKey::left ? 0 : cells - 1, 0});
                rig.view->remoteKey(key);
                kDrainEvents();
                QCOMPARE(rig.view->board(), 1);
            }
        }

        // No cursor: RIGHT shows the next board, held 30 s.
        rig.view->clearCursor();
        rig.tick(31);
        QCOMPARE(rig.view->holdMs() <= 0, true);
        const int before = rig.view->board();
        rig.view->remoteKey(VaduKey::right);
        QCOMPARE(rig.view->board(), (before + 1) % 3);
        QCOMPARE(rig.view->boardMs(), 0);
        QCOMPARE(rig.view->holdMs(), OpsV2View::kUserHoldMs);
    }

    // ---- key figures

    void figuresPickTheirBoard_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("board");
        QTest::addColumn<QString>("flash");
        QTest::newRow("tasks") << 0 << 0 << "tasks_people";
        QTest::newRow("board 5") << 1 << 1 << "reports";
        QTest::newRow("board -2") << 2 << 0 << "";
        QTest::newRow("board x") << 3 << 0 << "ai";
    }

    void figuresPickTheirBoard()
    {
        QFETCH(int, index);
        QFETCH(int, board);
        QFETCH(QString, flash);
        Rig rig;
        rig.view->showBoard(1 - board);
        rig.view->kpiTap(ops_v2::KeyFigure::fromJson(kjson::objects(rig.view->p(), "kpis")[index]));
        QCOMPARE(rig.view->board(), board);
        QCOMPARE(rig.view->flashKey(), flash);
        QCOMPARE(rig.view->holdMs(), OpsV2View::kUserHoldMs);
    }

    void tappedPanelBlinksOnce()
    {
        Rig rig;
        rig.view->showBoard(1);
        rig.view->rebuild();
        rig.view->flush();
        const kjson::Object tasks = kjson::objects(rig.view->p(), "kpis")[0];
        auto rings = [&rig]() {
            QList<bool> out;
            for (int i = 0; i < 9; ++i) {
                V2Box *people = panelCard(rig.root(), QStringLiteral("tasks_people"));
                V2Box *dept = panelCard(rig.root(), QStringLiteral("tasks_dept"));
                out << (people && people->ring == QColor(0xFFFBBF24));
                if (dept && dept->ring)
                    out << false << false;
                rig.clock.advance(400ms);
                rig.view->flush();
            }
            return out;
        };
        const QList<bool> four{false, true, false, true, false, true, false, true, false};
        const QList<bool> still(9, false);
        // The tap that switches the board blinks too.
        rig.view->kpiTap(ops_v2::KeyFigure::fromJson(tasks));
        rig.view->flush();
        QCOMPARE(rings(), four);
        rig.view->kpiTap(ops_v2::KeyFigure::fromJson(tasks));
        rig.view->flush();
        QCOMPARE(rings(), four);
        // Away and back: no blink.
        rig.view->showBoard(1);
        rig.view->rebuild();
        rig.view->flush();
        rig.view->showBoard(0);
        rig.view->rebuild();
        rig.view->flush();
        QCOMPARE(rings(), still);
    }

    void figureTonesAndIcons()
    {
        QCOMPARE(opsTone(QStringLiteral("RED")).fg, QColor(0xFF475569));
        QCOMPARE(opsTone(QStringLiteral("red")).fg, QColor(0xFFDC2626));
        QCOMPARE(opsTone(QStringLiteral("blue")).bg, QColor(0xFFDBEAFE));
        QCOMPARE(ops_v2::faIcon(QStringLiteral("fa-nothing-here")).codepoint, char32_t(0xF111));
        QCOMPARE(ops_v2::faIcon(QStringLiteral("fa-broom")).codepoint, char32_t(0xF51A));
        QCOMPARE(ops_v2::faIcon(QStringLiteral("fa-truck")), *Fa::byName(u"fa-truck"));

        Rig rig;
        const QList<V2Box *> cards = itemsUnder<V2Box>(rig.root(), QStringLiteral("ops-kpi"));
        QCOMPARE(cards.size(), 4);
        auto valueColour = [](V2Box *card) {
            return itemsUnder<V2Text>(card, QStringLiteral("ops-kpi-value"))[0]->style().color;
        };
        QCOMPARE(valueColour(cards[0]), QColor(0xFFDC2626));
        QVERIFY(cards[0]->gradient.has_value());
        QCOMPARE(valueColour(cards[1]), QColor(0xFF475569));
        QVERIFY(!cards[1]->gradient.has_value());
        QCOMPARE(
            itemsUnder<V2Glyph>(cards[2], QStringLiteral("ops-kpi-glyph"))[0]->icon().codepoint,
            char32_t(0xF111));

        // No figures: an empty strip; one figure: the whole width.
        rig.reload(page(2, R"({"payload":{"kpis":[]}})"));
        QVERIFY(itemsUnder<V2Box>(rig.root(), QStringLiteral("ops-kpi")).isEmpty());
        rig.reload(page(2, R"({"payload":{"kpis":[{"label":"Só","value":"1"}]}})"));
        const QList<V2Box *> one = itemsUnder<V2Box>(rig.root(), QStringLiteral("ops-kpi"));
        QCOMPARE(one.size(), 1);
        V2Item *strip = itemsUnder<V2Item>(rig.root(), QStringLiteral("ops-kpis"))[0];
        QCOMPARE(one[0]->size().width(), strip->size().width());
    }

    // ---- the frame

    void frameSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("large");
        QTest::newRow("1280x720") << QSize(1280, 720) << false;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << true;
    }

    void frameSizes()
    {
        QFETCH(QSize, size);
        QFETCH(bool, large);
        Rig rig(page(2, R"({"payload":{"os_new":[]}})"), size);
        QGraphicsItem *root = rig.root();
        QCOMPARE(itemsUnder<V2Box>(root, QStringLiteral("ops-kpi-icon")).isEmpty(), !large);
        QCOMPARE(itemsUnder<V2Item>(root, QStringLiteral("tv-v2-hint")).isEmpty(), !large);
        QCOMPARE(itemsUnder<V2Text>(root, QStringLiteral("ops-legend-word")).isEmpty(), !large);
        QCOMPARE(itemsUnder<V2Glyph>(root, QStringLiteral("ops-tab-glyph")).isEmpty(), !large);
        QVERIFY(itemsUnder<V2Box>(root, QStringLiteral("ops-v1")).isEmpty());
        QVERIFY(itemsUnder<V2Box>(root, QStringLiteral("ops-osnew")).isEmpty());
        // The gaps: between the figures and the board, and between two panels.
        V2Item *strip = itemsUnder<V2Item>(root, QStringLiteral("ops-kpis"))[0];
        V2Item *row = itemsUnder<V2Item>(root, QStringLiteral("ops-board-0"))[0];
        const qreal below = row->scenePos().y() - strip->scenePos().y() - strip->size().height();
        QCOMPARE(below, large ? 7.0 : 6.0);
        V2Box *factory = panelCard(root, QStringLiteral("factory"));
        V2Box *people = panelCard(root, QStringLiteral("people"));
        const qreal between =
            people->scenePos().x() - factory->scenePos().x() - factory->size().width();
        QVERIFY(std::abs(between - (large ? 9.0 : 6.0)) < 0.01);
    }

    void tabTracksAndIdleBordersAreFaint()
    {
        // Painted over black, a faint white shows as a dark grey of its alpha; an opaque one as
        // white. The tabs sit on the dark header, so an opaque track or outline glares.
        const auto paintedOverBlack = [](QGraphicsItem *item, QSizeF size) {
            QImage image(size.toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.translate(1, 1);
            item->paint(&painter, nullptr, nullptr);
            painter.end();
            return image;
        };
        Rig rig;
        const int active = rig.view->board();
        int idleTabs = 0;
        for (V2Box *tab : itemsUnder<V2Box>(rig.root())) {
            if (!tab->objectName().startsWith(QStringLiteral("ops-tab-")))
                continue;
            const bool idle = tab->objectName() != QStringLiteral("ops-tab-%1").arg(active);
            V2Item *track = itemsUnder<V2Item>(tab, QStringLiteral("ops-tab-progress")).value(0);
            QVERIFY(track);
            // The right end of the track, which the share has not reached at the start.
            const QImage strip = paintedOverBlack(track, track->size());
            const int trackGrey = qRed(strip.pixel(strip.width() - 3, strip.height() / 2));
            QVERIFY2(std::abs(trackGrey - (idle ? 0x14 : 0x33)) <= 1,
                     qPrintable(tab->objectName() + QStringLiteral(": %1").arg(trackGrey)));
            if (!idle)
                continue;
            ++idleTabs;
            // The brightest pixel of the outline's top edge, in the middle of the tab.
            const QImage box = paintedOverBlack(tab, tab->size());
            int edge = 0;
            for (int y = 0; y < 4; ++y)
                edge = std::max(edge, qRed(box.pixel(box.width() / 2, y)));
            QVERIFY2(edge > 0 && edge <= 0x41,
                     qPrintable(tab->objectName() + QStringLiteral(": %1").arg(edge)));
        }
        QVERIFY(idleTabs > 0);
    }

    void v1LinkHandsTheHostItsPath()
    {
        QStringList opened;
        VaduHost host;
        host.openUrl = [&opened](const QString &url) { opened << url; };
        Rig rig(page(), {1920, 1080}, host);
        const QList<V2Box *> links = itemsUnder<V2Box>(rig.root(), QStringLiteral("ops-v1"));
        QCOMPARE(links.size(), 1);
        links[0]->tap();
        QCOMPARE(opened, QStringList{"/operations-tv.php?tv=1&lang=pt"});
    }

    // ---- panel cells

    void summaryCells_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("1280") << 1280 << QList<int>{2, 2, 2};
        QTest::newRow("1920") << 1920 << QList<int>{4, 4};
    }

    void summaryCells()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, rows);
        const VaduMetrics m(width, 900);
        const QList<ops_v2::SummaryItem> items{{"a", "1", "um"},
                                               {"b", "2", "dois"},
                                               {"c", "3", "três"},
                                               {"d", "4", "quatro"},
                                               {"e", "5", "cinco"}};
        std::unique_ptr<V2Item> strip(
            OpsV2View::summary(m, items, {{"b", "blue"}, {"c", "green"}}, 400));
        QList<int> places;
        QList<int> filled;
        for (V2Strip *row : itemsUnder<V2Strip>(strip.get(), QStringLiteral("ops-summary-row"))) {
            places << int(row->items().size());
            filled << int(itemsUnder<V2Box>(row, QStringLiteral("ops-summary-cell")).size());
            for (V2Item *cell : row->items())
                QCOMPARE(cell->size().width(), row->items()[0]->size().width());
        }
        QCOMPARE(places, rows);
        QCOMPARE(filled.last(), 1);
        const QList<V2Box *> cells =
            itemsUnder<V2Box>(strip.get(), QStringLiteral("ops-summary-cell"));
        QCOMPARE(cells[0]->fill, vaduTone(QStringLiteral("slate")).first);
        QCOMPARE(cells[1]->fill, QColor(Qt::transparent));
        QCOMPARE(
            itemsUnder<V2Text>(cells[1], QStringLiteral("ops-summary-value"))[0]->style().color,
            QColor(0xFF14213A));
        QCOMPARE(cells[2]->fill, vaduTone(QStringLiteral("green")).first);
        // No items: nothing at all.
        std::unique_ptr<V2Item> none(OpsV2View::summary(m, {}, {}, 400));
        QCOMPARE(none->size().height(), 0.0);
    }

    void avatarWithOnlyAnInitialIsThePlaceholder()
    {
        const VaduMetrics m(1920, 1080);
        std::unique_ptr<V2Item> nobody(OpsV2View::avatar(m, {}, {}, QStringLiteral("A")));
        auto *face = static_cast<VaduAvatar *>(static_cast<V2Wrap *>(nobody.get())->item());
        QCOMPARE(face->content(), VaduAvatar::Content::PersonIcon);
        std::unique_ptr<V2Item> named(OpsV2View::avatar(m, QStringLiteral("Ana"), {}));
        face = static_cast<VaduAvatar *>(static_cast<V2Wrap *>(named.get())->item());
        QCOMPARE(face->content(), VaduAvatar::Content::Initial);
    }

    void rowTapAfterAShorterReloadOpensNothing()
    {
        Rig rig(page(5));
        rig.view->showBoard(1);
        rig.view->rebuild();
        rig.view->flush();
        QCOMPARE(itemsUnder<V2Row>(panelCard(rig.root(), QStringLiteral("calendar")),
                                   QStringLiteral("ops-line"))
                     .size(),
                 5);
        // The last line's tap as built, run after a reload that left two rows.
        const std::function<void()> tap =
            rig.view->findBlock(QStringLiteral("calendar"))->lines[4].cells[0];
        rig.reload(page(2));
        tap();
        QVERIFY(!rig.view->modalRequest());
        rig.view->findBlock(QStringLiteral("calendar"))->lines[1].cells[0]();
        QVERIFY(rig.view->modalRequest());
        QCOMPARE(rig.view->modalRequest()->kind, QStringLiteral("info"));
    }
};

QTEST_MAIN(TstTvOpsV2)
#include "tst_tv_ops_v2.moc"
