// The operations board of the operations TV view over its page on the loopback server: the
// factory orders and their modal, the new service orders, cleaning and its modal, the people
// tiles, the person modal, overtime, time-task days, the task load and the board's layout.
#include "../support/manual_clock.h"
#include "../support/screen_test_env.h"

#include "core/config.h"
#include "kits/tv_factory/ops_v2_view.h"
#include "kits/tv_frame/chrome.h"
#include "kits/tv_frame/modal_items.h"
#include "screens/tv_hosts/model/endpoints.h"
#include "screens/tv_hosts/tv_sources.h"
#include "ui/theme/motion.h"

#include <QGraphicsRectItem>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The path the loopback server answers for the board. Rig gives the source the endpoint's own URL,
// so both have to lead to the same path, or the first response never arrives and the wait in the
// constructor fails.
const QString kOps = QStringLiteral("/api/mobile/brisel/v1/operations_v2_page.php");

// Turns a JSON literal into an object the fixtures can merge or push into an array. The text must
// have an object at its top level, since as_object() converts nothing.
kjson::Object obj(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

// Every copy text is its key in capitals, so a test can tell which key a text came from.
const char *const kCopyKeys[] = {"factory",
                                 "h_factory",
                                 "empty_factory",
                                 "c_order",
                                 "c_client",
                                 "c_stage",
                                 "c_due",
                                 "steps_n",
                                 "no_due",
                                 "os_flash_title",
                                 "m_ticket_restricted",
                                 "remaining_steps",
                                 "m_created",
                                 "m_overview",
                                 "m_stages",
                                 "m_bom",
                                 "m_history",
                                 "cleaning",
                                 "m_state",
                                 "cleaning_department",
                                 "cleaning_performed_by",
                                 "h_people",
                                 "empty_people",
                                 "h_present",
                                 "h_departed",
                                 "h_absent",
                                 "pending_req",
                                 "time_task",
                                 "empty_time_task",
                                 "time_task_pending",
                                 "m_person",
                                 "company_now",
                                 "left_company",
                                 "absent_today",
                                 "m_presence",
                                 "clock_in",
                                 "tasks",
                                 "c_open",
                                 "c_today",
                                 "c_late",
                                 "zangyo_limit",
                                 "zangyo_total",
                                 "zangyo_exceeded",
                                 "zangyo_remaining",
                                 "zangyo_days",
                                 "m_daily",
                                 "m_requests",
                                 "dates",
                                 "empty_zangyo",
                                 "zangyo_month_cap",
                                 "zangyo_pending",
                                 "h_tasks_people",
                                 "h_tasks_dept",
                                 "empty_tasks",
                                 "last_12h"};

// Builds the copy map that page() sends beside the payload. An expected text such as "H_PRESENT"
// in a test is therefore the key h_present looked up by the view, not a real translation.
kjson::Object copy()
{
    kjson::Object out;
    for (const char *key : kCopyKeys)
        out[key] = kjson::jstr(QString::fromLatin1(key).toUpper());
    // Set after the loop, which would leave "STEPS_N" with no place for the count. The {n} is what
    // becomes "2 LEFT" in an order's status line.
    out["steps_n"] = "{n} LEFT";
    return out;
}

/// The board's blocks; `blocks` replaces whole payload entries.
QByteArray page(const QByteArray &blocks = "{}", const QByteArray &top = "{}")
{
    // Well-formed rows stand next to odd ones on purpose: a string where a list belongs, numbers
    // as strings, true as "true" or 1, missing keys. The same people recur in several blocks,
    // which the person modal tests need. Tests address rows by index, so a changed order or a new
    // row shifts their expectations.
    kjson::Object payload = obj(R"({"ok":true,"sig":"s1",
      "factory":{"orders":[
        {"id":42,"exec":101,"code":"OP-42","title":"Guarda-corpo","client":"Obra Norte",
         "status":"paused","status_label":"Pausada","overdue":true,"step":"",
         "remaining_steps":["Dobra","Solda"],"person":{"name":"Ana Lima","photo":"/p/1.jpg"},
         "deadline":{"date":"18/12","text":"2 dias atrasada","state":"late"}},
        {"id":43,"exec":102,"code":"OP-43","title":"Escada","client":"Sol","status":"in_progress",
         "status_label":"Em produção","step":"Corte","remaining_count":2,"remaining_steps":"x",
         "person":{}, "deadline":{"text":"Hoje","state":"day"}},
        {"id":44,"exec":103,"code":"OP-44","title":"Portão","status":"done","step":"Pintura",
         "remaining_count":0}]},
      "os_new":[{"id":501,"code":"OS-9","title":"Vidro","dept":"Serviços","time":"09:40"},
                {"id":43,"title":"Escada"}],
      "cleaning":{"done":3,"total":8,"rows":[
        {"title":"Refeitório","meta":"Até 10:00","detail":"Atrasada","status":"danger",
         "department":"Geral","department_color":"abc"},
        {"title":"Vestiário","meta":"Desde 09:20","detail":"Em andamento","status":"active",
         "department":"Fábrica","department_color":"2563eb","participants":[
           {"name":"Rui Costa","photo":"/p/2.jpg"},{"name":"Kenji Sato","photo":"/p/3.jpg"},
           {"name":"Maria Santos"},{"name":"Yuki Tanaka","avatar":"/p/6.jpg"},
           {"name":"Bruno Tanaka","photo":"/p/9.jpg"}]},
        {"title":"Solda","detail":"Concluída","status":"done","origin":"Rodízio",
         "department":"Fábrica","department_color":"#2563EB"},
        {"title":"Depósito","detail":"Pendente","department_color":"teal"}]},
      "people":{
        "present":[{"name":"Rui Costa","photo":"/p/2.jpg","in":"07:58"},
                   {"name":"Ana Lima","photo":"/p/1.jpg","in":"07:52"},
                   {"name":"Kenji Sato","in":"08:01"}],
        "departed":[{"name":"Joseph Reyes","in":"08:00","out":"17:10"},
                    {"name":"Rui Costa","in":"06:00","out":"09:00"}],
        "absent":[{"name":"Paulo Nunes","reason":"","pending":true},
                  {"name":"Lucas","reason":"Consulta","pending":"true"},
                  {"name":"Haruka","reason":"Folga","pending":1},
                  {"name":"Sofia"}]},
      "zangyo":{"month_label":"Dezembro","limit_label":"45 h","rows":[
        {"name":"Rui Costa","status":"over","pct":130,"minutes_label":"58 h","over_label":"13 h",
         "remaining_label":"0 h","pending_count":2,"days":18,
         "daily":[{"date":"01/12","label":"3 h"},{"date":"06/12","label":"6 h","holiday":true}],
         "pending":[{"date":"29/12","label":"5 h","holiday":true}]},
        {"name":"Kenji Sato","status":"near","pct":87.5,"minutes_label":"39 h","over_label":"",
         "remaining_label":"6 h","pending_count":0,"days":15},
        {"name":"Maria Santos","status":"over","pct":"62","over_label":"","remaining_label":"17 h",
         "pending_count":1},
        {"name":"Bruno","pct":-10},
        {"name":"Yuki"},
        {"name":"Sofia","pct":"muito"}]},
      "time_task":{"rows":[
        {"name":"Meio","days_count":"5.5"},
        {"name":"Palavra","days_count":"cinco"},
        {"name":"Maria Santos","photo":"/p/4.jpg","dates":"x","days_count":"5"},
        {"name":"Só Tempo","photo":"/p/8.jpg","dates":["01/12"],"days_count":5.0},
        {"name":"Rui Costa","dates":["14/12","15/12"],"days_count":4}]},
      "tasks":{
        "by_people":[{"name":"Rui Costa","photo":"/p/2.jpg","open":2,"today":0,"overdue":3},
                     {"name":"Bruno","open":4,"today":0,"overdue":2},
                     {"name":"Erika","open":1,"today":-2,"overdue":-1}],
        "by_department":[{"name":"Fábrica","open":12,"today":2,"overdue":1},
                         {"name":"Vendas","open":5,"today":0,"overdue":0}]}
    })");
    // The merge is shallow. {"zangyo":{"month_label":"Dezembro"}} drops the default rows together
    // with the rest of that block, while blocks not named keep their default. A null stays in the
    // payload as a null entry; it does not remove the key.
    for (const auto &[key, value] : obj(blocks))
        payload[key] = value;
    // The payload and the copy sit side by side in the answer. `top` is merged after them, so it
    // can add entries at that level or replace either one.
    kjson::Object answer{{"payload", payload}, {"copy", copy()}};
    for (const auto &[key, value] : obj(top))
        answer[key] = value;
    return kjson::serialize(answer);
}

// Collects the items of type T below `root`, with `root` itself included. The walk is breadth
// first, level by level, with siblings in childItems() order, and tests that read [0] or [i] rely
// on that. `root` must not be null, because its children are read. The name filter works for
// QObject types; for any other T it is ignored.
template <typename T>
QList<T *> itemsUnder(QGraphicsItem *root, const QString &name = {})
{
    QList<T *> out;
    QList<QGraphicsItem *> todo{root};
    while (!todo.isEmpty()) {
        QGraphicsItem *item = todo.takeFirst();
        auto *object = dynamic_cast<T *>(item);
        // Must be decided at compile time: objectName() does not exist on a plain QGraphicsItem
        // type, so the first branch would not compile for one.
        if constexpr (std::is_base_of_v<QObject, T>) {
            if (object && (name.isEmpty() || object->objectName() == name))
                out.append(object);
        } else if (object) {
            out.append(object);
        }
        // Children are queued even when their parent matched, so a match nested inside another
        // match is found too.
        todo.append(item->childItems());
    }
    return out;
}

// Collects in two passes, first the V2Text items and then the VaduModalText items. The order is
// thus not the reading order on screen; the first entry is the V2Text nearest the root. Tests
// mostly ask whether a text is contained, and contains() on the list wants the whole text, not a
// part.
QStringList textsUnder(QGraphicsItem *root)
{
    QStringList out;
    for (V2Text *text : itemsUnder<V2Text>(root))
        out << text->text();
    for (VaduModalText *text : itemsUnder<VaduModalText>(root))
        out << text->text();
    return out;
}

// One board under test: the server, the answers it gives, the source and the view. The constructor
// returns after the first page has been waited for and laid out, so a test can look at items at
// once. The server's handler holds `this`, so a Rig has to stay where it was built.
struct Rig {
    Rig(QByteArray answer, QSize size = {1920, 1080})
        : env(size), body(std::move(answer)),
          source(area::tv_hosts::endpoints::kOperationsV2Page.url(), QString())
    {
        // One path serves two kinds of request. Without a `detail` parameter the whole page goes
        // out; with one, the answer stored for that order id. `body` and `answers` are read when
        // the request comes in, so a test can change them after the Rig is built.
        env.server->on("GET", kOps, [this](const KLocalHttpRequest &request) {
            const QString id = request.queryValue("detail");
            if (id.isEmpty())
                return KScript::json(200, body);
            // Logged before the lookup, so a detail request that ends in a 404 is on the list as
            // well.
            details << KScreenTestEnv::ownQuery(request);
            // An id with no stored answer gets a 404. Tests use this to bring about a failed
            // detail simply by storing nothing.
            const auto it = answers.find(id);
            return it == answers.end() ? KScript::json(404, R"({"error":"not_found"})")
                                       : KScript::json(200, *it);
        });
        // Created after the handler is registered, so the view's first request already finds an
        // answer.
        view = std::make_unique<OpsV2View>(&source, QStringLiteral("pt"), VaduHost{});
        view->resize(size);
        view->show();
        QCoreApplication::processEvents();
        clock.advance(0ms);
        // QVERIFY leaves the function it stands in when it fails. Inside this lambda that ends the
        // lambda alone: the failure is recorded, then the flush below and the test body still run.
        [this] { QVERIFY(kWaitFor([this] { return view->response().has_value(); })); }();
        view->flush();
    }
    // Serves a new page to the same view. The body has to be swapped before load(), since the
    // handler reads it during the request. Tests look up panels and rows again afterwards and do
    // not go on with item pointers from before.
    void reload(QByteArray answer)
    {
        body = std::move(answer);
        kAwait(view->load());
        view->flush();
    }
    // Sends one remote key and then drains events and flushes, so that the cursor, the modal
    // request and the items can be read as soon as it returns.
    void key(VaduKey k)
    {
        view->remoteKey(k);
        kDrainEvents();
        view->flush();
    }
    [[nodiscard]] QGraphicsItem *root() const { return view->frame()->root(); }
    // Finds a panel by its object name, "ops-panel-" plus the block id. value(0) yields null when
    // there is no such panel.
    [[nodiscard]] V2Box *panel(const QString &id) const
    {
        return itemsUnder<V2Box>(root(), QStringLiteral("ops-panel-") + id).value(0);
    }
    // The rows laid out in a panel, top level first. The panel must exist, as its children are
    // read. This can be fewer than the lines of findBlock(): the cleaning test wants exactly four
    // lines there and at least three rows here.
    [[nodiscard]] QList<V2Row *> lines(const QString &id) const
    {
        return itemsUnder<V2Row>(panel(id), QStringLiteral("ops-line"));
    }
    /// The open info card's body, laid out under a scratch item at 600 wide.
    [[nodiscard]] std::unique_ptr<QGraphicsRectItem> infoBody()
    {
        // The scratch item belongs to no scene and owns what is built under it, so the caller
        // frees the whole body by dropping the pointer.
        auto holder = std::make_unique<QGraphicsRectItem>();
        // Without an open info card the result is an empty item, in which no text is found. A
        // check that some text is missing would then pass for nothing, so tests wait for modal()
        // before they call this.
        const VaduModalRequest::Ptr &request = view->modalRequest();
        if (!request || !request->infoCard || !view->modal())
            return holder;
        // The parts are made anew from the live modal on each call, so the result reflects what
        // the modal holds now.
        for (const VaduPart &part : request->infoCard->body(*view->modal())) {
            // Each part gets its own slot, a child of the holder, so parts do not share a parent
            // item. The slots are not placed below one another; tests look at texts, sizes and
            // colours, not at positions.
            auto *slot = new QGraphicsRectItem(holder.get());
            part(slot, {600, 0});
        }
        return holder;
    }

    // Members are destroyed from the last to the first. The view holds the address of `source`, so
    // it must stay declared after it.
    KManualClock clock;
    KScreenTestEnv env;
    // The page answer for the next load. Replacing it alone changes nothing on screen; reload()
    // also fetches it.
    QByteArray body;
    // Raw detail answers by order id. An answer must be stored before the order is opened, because
    // the modal asks for its detail on opening.
    QHash<QString, QByteArray> answers;
    // The queries of the detail requests in the order they came, which lets a test check both
    // their number and their parameters. Page loads are not listed.
    QStringList details;
    DadiV2Source source;
    std::unique_ptr<OpsV2View> view;
};

} // namespace

// Each test builds its own Rig with a fresh page, so no test depends on what another one left
// behind. Slots ending in _data supply the rows for the test of the same name.
class TstTvOpsBoard0 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test and holds for the whole run. With the motion factor at zero
    // the tests compare colours and widths straight after a flush and do not wait for movement.
    void initTestCase() { KMotion::setFactor(0); }

    // ---- factory orders

    void factoryColumnsFollowTheFrame_data()
    {
        // The due column follows the width: 115.2 / 1920 and 76.8 / 1280 are both 0.06. The other
        // two stop shrinking. Scaled by two thirds, 32.64 would be 21.76 and 31.32 would be 20.88,
        // but the smaller frame expects 24 and 28, so that row checks their lower limits.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("number");
        QTest::addColumn<qreal>("face");
        QTest::addColumn<qreal>("due");
        QTest::newRow("1920") << QSize(1920, 1080) << 32.64 << 31.32 << 115.2;
        QTest::newRow("1280") << QSize(1280, 720) << 24.0 << 28.0 << 76.8;
    }
    void factoryColumnsFollowTheFrame()
    {
        QFETCH(QSize, size);
        QFETCH(qreal, number);
        QFETCH(qreal, face);
        QFETCH(qreal, due);
        Rig rig(page(), size);
        V2Box *card = rig.panel(QStringLiteral("factory"));
        QVERIFY(card);
        // Reads the first item with that name in the card. The column must be there, since the
        // item is used without a null check.
        auto width = [card](const char *name) {
            return itemsUnder<V2Item>(card, QLatin1String(name)).value(0)->size().width();
        };
        // The widths come out of floating-point shares, so they are compared with a tolerance of
        // 0.01 instead of exactly.
        QVERIFY(std::abs(width("ops-col-exec") - number) < 0.01);
        QVERIFY(std::abs(width("ops-col-avatar") - face) < 0.01);
        QVERIFY(std::abs(width("ops-col-due") - due) < 0.01);
        // Order and stage are checked as a ratio, 100 to 75, because the space they divide differs
        // between the two frame sizes while the ratio does not.
        QVERIFY(std::abs(width("ops-col-order") / width("ops-col-stage") - 100.0 / 75) < 0.01);
    }

    // Covers one order of each kind in the fixture, late and paused, in progress, and done, and
    // then the panel without orders.
    void factoryLinesMarkTheirState()
    {
        Rig rig(page());
        const QList<V2Row *> lines = rig.lines(QStringLiteral("factory"));
        // Order matters from here on: index 0 is the late order, 1 the one in progress, 2 the
        // finished one.
        QCOMPARE(lines.size(), 3);
        // Late wins over paused: red edge and fade, red badge, amber step tag reading "—".
        QCOMPARE(lines[0]->config().accent, QColor(0xFFDC2626));
        QVERIFY(lines[0]->config().gradient);
        QCOMPARE(lines[0]->config().gradient->from, QColor(0xFFFFF1F1));
        QCOMPARE(itemsUnder<V2Box>(lines[0], QStringLiteral("ops-exec"))[0]->fill,
                 QColor(0xFFDC2626));
        V2Box *tag = itemsUnder<V2Box>(lines[0], QStringLiteral("tv-v2-tag"))[0];
        QCOMPARE(tag->fill, vaduTone(QStringLiteral("amber")).first);
        QCOMPARE(textsUnder(tag), QStringList{"—"});
        // Without a remaining count the status line counts 0.
        QCOMPARE(itemsUnder<V2Text>(lines[0], QStringLiteral("ops-factory-steps"))[0]->text(),
                 QStringLiteral("Pausada · 0 LEFT"));
        // In progress: green edge, no fade, navy number. Its count of 2 comes from
        // remaining_count; remaining_steps is the string "x" here. The first order is the reverse
        // case: its list names two steps, yet without remaining_count it shows 0.
        QCOMPARE(lines[1]->config().accent, QColor(0xFF22C55E));
        QVERIFY(!lines[1]->config().gradient);
        QCOMPARE(itemsUnder<V2Box>(lines[1], QStringLiteral("ops-exec"))[0]->fill,
                 QColor(0xFF10264C));
        QCOMPARE(itemsUnder<V2Box>(lines[1], QStringLiteral("tv-v2-tag"))[0]->fill,
                 vaduTone(QStringLiteral("cyan")).first);
        QCOMPARE(itemsUnder<V2Text>(lines[1], QStringLiteral("ops-factory-steps"))[0]->text(),
                 QStringLiteral("Em produção · 2 LEFT"));
        // A finished order has no coloured edge; its step tag alone turns green.
        QCOMPARE(lines[2]->config().accent, QColor(Qt::transparent));
        QCOMPARE(itemsUnder<V2Box>(lines[2], QStringLiteral("tv-v2-tag"))[0]->fill,
                 vaduTone(QStringLiteral("green")).first);
        // No orders: the empty note with the column headings still there.
        rig.reload(page(R"({"factory":{"orders":[]}})"));
        // Looked up after the reload, so that it is the panel laid out for the new page.
        V2Box *card = rig.panel(QStringLiteral("factory"));
        QVERIFY(rig.lines(QStringLiteral("factory")).isEmpty());
        QVERIFY(textsUnder(card).contains(QStringLiteral("EMPTY_FACTORY")));
        QVERIFY(textsUnder(itemsUnder<V2Item>(card, QStringLiteral("tv-v2-count"))[0])
                    .contains(QStringLiteral("0")));
        QCOMPARE(itemsUnder<V2Item>(card, QStringLiteral("ops-factory-cols")).size(), 1);
    }

    // Follows an order's modal through its two stages: first the head made from the board's own
    // data, then the head and tabs once the detail has arrived.
    void orderModalFillsInTheServersDetail()
    {
        Rig rig(page());
        rig.answers.insert(QStringLiteral("42"),
                           R"({"detail":{"code":"OP-42","title":"Guarda-corpo inox",
            "client":"Obra Norte","person":{"name":"Rui Costa","photo":"/p/2.jpg"},
            "deadline":{"date":"18/12","text":"Atrasada"},"web_url":"/factory/orders.php?id=42",
            "created":"01/12","stages":[{"label":"Corte","status":"done"}],
            "materials":[{"item":"Chapa"},{"item":"Tubo"}],"history":[{"text":"Criada"}]}})");
        // Calls the cell's own action, the one the factory line offers for its order. Going
        // through the cell also checks that the line is tied to order 42.
        rig.view->findBlock(QStringLiteral("factory"))->lines[0].cells[0]();
        // Read at once, with no wait between. The request exists as soon as the order is opened,
        // while the detail is still on its way.
        const VaduModalRequest::Ptr request = rig.view->modalRequest();
        QVERIFY(request && request->v2Ticket);
        QCOMPARE(request->kind, QStringLiteral("v2ticket"));
        QCOMPARE(request->id, qint64(42));
        // What the board knows, before any answer.
        const std::optional<VaduV2Head> before = request->v2Ticket->head(nullptr, nullptr);
        QCOMPARE(before->kicker, QStringLiteral("FACTORY · OP-42"));
        // The client comes first, then the due text with its date in brackets. The person is no
        // line of the text here but a separate field with name and photo.
        QCOMPARE(before->lines, (QStringList{"Obra Norte", "2 dias atrasada (18/12)"}));
        QCOMPARE(before->person->name, QStringLiteral("Ana Lima"));
        QVERIFY(!before->icon);
        // Both conditions are needed: modal() can still be null right after opening, and once it
        // exists it is loading until the answer is in.
        QVERIFY(kWaitFor([&rig] { return rig.view->modal() && !rig.view->modal()->loading(); }));
        // Exactly one request, carrying the order id and the language the view was built with.
        QCOMPARE(rig.details, QStringList{"detail=42&screen_lang=pt"});
        const std::optional<kjson::Object> &detail = rig.view->modal()->detail();
        QVERIFY(detail);
        // The detail is now passed by pointer, and where it has a value it replaces the board's:
        // the title gains "inox" and the due text changes to "Atrasada". The pointer refers to the
        // modal's own data, so the modal has to stay open while it is used.
        const std::optional<VaduV2Head> head = request->v2Ticket->head(&*detail, nullptr);
        QCOMPARE(head->kicker, QStringLiteral("FACTORY · OP-42"));
        QCOMPARE(head->title, QStringLiteral("Guarda-corpo inox"));
        // With the detail, the person's name appears as a line between client and due date.
        QCOMPARE(head->lines, (QStringList{"Obra Norte", "Rui Costa", "Atrasada (18/12)"}));
        QCOMPARE(head->webUrl, QStringLiteral("/factory/orders.php?id=42"));
        const QList<VaduV2Tab> tabs = request->v2Ticket->tabs(&*detail, nullptr);
        // The detail has a list of stages as well, but it gets no tab of its own: overview,
        // materials and history are the three. The materials tab carries a count, 2 for the two
        // entries.
        QCOMPARE(tabs.size(), 3);
        QCOMPARE(tabs[0].label, QStringLiteral("M_OVERVIEW"));
        QCOMPARE(tabs[1].label, QStringLiteral("M_BOM"));
        QCOMPARE(tabs[1].count.value_or(0), qint64(2));
        QCOMPARE(tabs[2].label, QStringLiteral("M_HISTORY"));
        // The overview's facts: stage, due, the remaining steps as chips, created and client.
        auto holder = std::make_unique<QGraphicsRectItem>();
        // A double call: build() makes the tab's content for this modal, and the result is then
        // laid out under the holder at 700 by 600.
        tabs[0].build (*rig.view->modal())(holder.get(), {700, 600});
        const QStringList texts = textsUnder(holder.get());
        // The overview mixes both origins. The status "Pausada" and the due text "2 dias atrasada"
        // are the board's, although the detail says "Atrasada"; the creation date 01/12 is in the
        // detail alone.
        for (const char *text : {"Pausada", "18/12 · 2 dias atrasada", "01/12", "Obra Norte"})
            QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
        // One box for each of the two remaining steps is the least to expect. Other boxes may be
        // present, hence no exact number.
        QCOMPARE(itemsUnder<VaduModalBox>(holder.get()).size() >= 2, true);
    }

    void orderModalWithoutDetail_data()
    {
        // The two ways to end up without a detail. An empty answer means none is stored, so the
        // server sends a 404 and the modal counts as failed. The second row answers 200 with a
        // string where the map belongs: the load succeeds, yet there is no detail.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("failed");
        QTest::newRow("404") << QByteArray() << true;
        QTest::newRow("no detail map") << QByteArray(R"({"ok":true,"detail":"x"})") << false;
    }
    void orderModalWithoutDetail()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, failed);
        Rig rig(page());
        if (!answer.isEmpty())
            rig.answers.insert(QStringLiteral("43"), answer);
        // Order 43 is listed among the factory orders and also in the strip of new service orders.
        // The factory entry wins, as the kicker "FACTORY · OP-43" below shows.
        rig.view->openOrder(43);
        QVERIFY(kWaitFor([&rig] { return rig.view->modal() && !rig.view->modal()->loading(); }));
        QCOMPARE(rig.view->modal()->failed(), failed);
        QVERIFY(!rig.view->modal()->detail());
        const VaduModalRequest::Ptr request = rig.view->modalRequest();
        // The head stays on the board's order; an order without a person shows none.
        const std::optional<VaduV2Head> head = request->v2Ticket->head(nullptr, nullptr);
        QCOMPARE(head->kicker, QStringLiteral("FACTORY · OP-43"));
        // This deadline has a text but no date, so the line is the bare "Hoje" without brackets.
        QCOMPARE(head->lines, (QStringList{"Sol", "Hoje"}));
        // The order does have a person entry, but an empty one, and that counts as no person.
        QVERIFY(!head->person);
        QCOMPARE(request->v2Ticket->restricted, QStringLiteral("M_TICKET_RESTRICTED"));
        // Without a detail the overview is the single tab left, built from what the board knows.
        const QList<VaduV2Tab> tabs = request->v2Ticket->tabs(nullptr, nullptr);
        QCOMPARE(tabs.size(), 1);
        // A remaining-steps value that is no list reads as none.
        auto holder = std::make_unique<QGraphicsRectItem>();
        tabs[0].build (*rig.view->modal())(holder.get(), {700, 600});
        QVERIFY(textsUnder(holder.get()).contains(QStringLiteral("—")));
    }

    // An order that is in the strip but not among the factory orders has no stage, client or
    // deadline to show, so its head is made from department and time.
    void serviceOrderOnlyInTheStrip()
    {
        Rig rig(page());
        rig.answers.insert(QStringLiteral("501"), R"({"detail":{"code":"OS-9","title":"Vidro"}})");
        // Id 501 occurs in os_new alone, which leads to the strip's kicker and an icon in the
        // head.
        rig.view->openOrder(501);
        const VaduModalRequest::Ptr request = rig.view->modalRequest();
        const std::optional<VaduV2Head> head = request->v2Ticket->head(nullptr, nullptr);
        // The icon is checked by its code point, the bell that the last case of this test expects
        // as well.
        QCOMPARE(head->icon->codepoint, char32_t(0xF0F3));
        QCOMPARE(head->kicker, QStringLiteral("OS_FLASH_TITLE · OS-9"));
        QCOMPARE(head->lines, QStringList{"Serviços · 09:40"});
        QCOMPARE(head->title, QStringLiteral("Vidro"));
        // No stage facts: with the detail only created and due.
        QVERIFY(kWaitFor([&rig] { return rig.view->modal() && !rig.view->modal()->loading(); }));
        // Dereferences the detail, so it relies on the answer stored above for 501 as well as on
        // the wait.
        const QList<VaduV2Tab> tabs =
            request->v2Ticket->tabs(&*rig.view->modal()->detail(), nullptr);
        auto holder = std::make_unique<QGraphicsRectItem>();
        tabs[0].build (*rig.view->modal())(holder.get(), {700, 600});
        const QStringList texts = textsUnder(holder.get());
        QVERIFY(!texts.contains(QStringLiteral("C_STAGE")));
        QVERIFY(!texts.contains(QStringLiteral("REMAINING_STEPS")));
        // An id in neither list: the bell, the strip's word and nothing else.
        rig.view->openOrder(999);
        const std::optional<VaduV2Head> none =
            rig.view->modalRequest()->v2Ticket->head(nullptr, nullptr);
        QCOMPARE(none->kicker, QStringLiteral("OS_FLASH_TITLE"));
        QVERIFY(none->lines.isEmpty() && none->title.isEmpty() && none->icon);
    }

    void serviceOrderStrip()
    {
        // With an empty list the strip is not drawn at all, in contrast to the panels, which stay
        // and show a note.
        Rig rig(page(R"({"os_new":[]})"));
        QVERIFY(itemsUnder<V2Box>(rig.root(), QStringLiteral("ops-osnew")).isEmpty());
        // Eight entries with ids 600 to 607. arg() fills both places marked %1, so the id and the
        // code carry the same number.
        boost::json::array entries;
        for (int i = 0; i < 8; ++i)
            entries.push_back(
                obj(QStringLiteral(R"({"id":%1,"code":"OS-%1","title":"Pedido de serviço longo"})")
                        .arg(600 + i)
                        .toUtf8()));
        // The fourth entry loses its code, to see what a chip does without one.
        entries[3].as_object().erase("code");
        rig.reload(page(kjson::serialize(kjson::Object{{"os_new", entries}})));
        QList<V2Box *> chips = itemsUnder<V2Box>(rig.root(), QStringLiteral("ops-osnew-chip"));
        QCOMPARE(chips.size(), 8);
        // All chips share one width, whatever their texts; the one without a code has less to show
        // and is just as wide.
        for (V2Box *chip : chips)
            QCOMPARE(chip->size().width(), chips[0]->size().width());
        // The chip's text is code, two blanks, title. With no code the two blanks remain in front.
        QVERIFY(textsUnder(chips[3])[0].startsWith(QStringLiteral("  Pedido")));
        // The cursor walks every chip; OK opens the one under it.
        rig.view->setCursor(V2Cursor{OpsV2View::kOsNew, 0, 0});
        // Seven steps from cell 0 end on cell 7, the last of the eight.
        for (int i = 0; i < 7; ++i)
            rig.key(VaduKey::right);
        QCOMPARE(rig.view->cursor()->cell, 7);
        // Fetched again, since the chips on screen may no longer be the ones found before the
        // keys.
        chips = itemsUnder<V2Box>(rig.root(), QStringLiteral("ops-osnew-chip"));
        QCOMPARE(chips[7]->border, QColor(0xFF1468E8));
        QCOMPARE(chips[7]->borderWidth, 3.0);
        rig.key(VaduKey::ok);
        // Cell 7 belongs to id 600 + 7, so OK opened the chip under the cursor and not the first
        // one.
        QCOMPARE(rig.view->modalRequest()->id, qint64(607));
    }

    // ---- cleaning

    void cleaningRowsAndTheirModal()
    {
        Rig rig(page());
        V2Box *card = rig.panel(QStringLiteral("cleaning"));
        // The 3/8 is the block's own `done` and `total`. Counting the rows would give 1 of 4.
        QVERIFY(textsUnder(itemsUnder<V2Item>(card, QStringLiteral("tv-v2-count"))[0])
                    .contains(QStringLiteral("3/8")));
        // The block has all four lines, whereas the card may have room for fewer. The rows on
        // screen are therefore only required to be three or more.
        QCOMPARE(rig.view->findBlock(QStringLiteral("cleaning"))->lines.size(), 4);
        const QList<V2Row *> lines = rig.lines(QStringLiteral("cleaning"));
        QVERIFY(lines.size() >= 3);
        QCOMPARE(lines[0]->config().accent, QColor(0xFFDC2626));
        QVERIFY(lines[0]->config().gradient);
        QCOMPARE(lines[1]->config().accent, QColor(0xFF22C55E));
        QCOMPARE(lines[2]->config().accent, QColor(Qt::transparent));
        // Tones by status: danger is red, active is green, done is slate, and a row with no status
        // is slate too.
        const QStringList tones{"red", "green", "slate", "slate"};
        // A colour is taken as six hex digits, with or without the #, so "2563eb" and "#2563EB"
        // give the same blue. "abc" and "teal" do not qualify and fall back to the default 0F766E.
        const QList<QColor> depts{QColor(0xFF0F766E), QColor(0xFF2563EB), QColor(0xFF2563EB),
                                  QColor(0xFF0F766E)};
        // Runs over the rows laid out, so the fourth row's tone and colour are checked when it
        // fits on the card.
        for (int i = 0; i < lines.size(); ++i) {
            QCOMPARE(itemsUnder<V2Box>(lines[i], QStringLiteral("ops-cleaning-state"))[0]->fill,
                     vaduTone(tones[i]).first);
            QCOMPARE(itemsUnder<V2Box>(lines[i], QStringLiteral("ops-dept"))[0]->fill, depts[i]);
        }
        // The third row has an origin, and the origin's text appears in its department badge.
        QVERIFY(textsUnder(itemsUnder<V2Box>(lines[2], QStringLiteral("ops-dept"))[0])
                    .contains(QStringLiteral("Rodízio")));
        // The row has five participants but shows three faces; the modal further down lists all
        // five.
        QCOMPARE(
            itemsUnder<VaduAvatar>(itemsUnder<V2Item>(lines[1], QStringLiteral("tv-v2-faces"))[0])
                .size(),
            3);
        QVERIFY(itemsUnder<V2Item>(lines[0], QStringLiteral("tv-v2-faces")).isEmpty());

        // The modal: the row's texts, the broom, five person chips.
        rig.view->findBlock(QStringLiteral("cleaning"))->lines[1].cells[0]();
        VaduModalRequest::Ptr request = rig.view->modalRequest();
        QCOMPARE(request->kind, QStringLiteral("info"));
        QCOMPARE(request->infoCard->head.kicker, QStringLiteral("CLEANING"));
        QCOMPARE(request->infoCard->head.title, QStringLiteral("Vestiário"));
        QCOMPARE(request->infoCard->head.lines, QStringList{"Desde 09:20"});
        QCOMPARE(request->infoCard->head.icon->codepoint, char32_t(0xF51A));
        QVERIFY(!request->infoCard->head.person);
        QVERIFY(kWaitFor([&rig] { return rig.view->modal(); }));
        // A reload while it is open changes nothing of it.
        rig.reload(page(R"({"cleaning":{"rows":[]}})"));
        auto body = rig.infoBody();
        const QList<V2Box *> chips =
            itemsUnder<V2Box>(body.get(), QStringLiteral("ops-person-chip"));
        QCOMPARE(chips.size(), 5);
        QCOMPARE(chips[0]->fill, QColor(0xFFF1F5F9));
        // The fourth participant has no `photo`, just an `avatar`, and the picture is taken from
        // there. Only the end of the address is compared, as the part before it depends on the
        // server.
        auto *yuki = itemsUnder<VaduAvatar>(chips[3])[0];
        QCOMPARE(yuki->photoUrl().endsWith(QStringLiteral("/p/6.jpg")), true);
        QVERIFY(textsUnder(body.get()).contains(QStringLiteral("CLEANING_PERFORMED_BY")));
        V2Box *tag = itemsUnder<V2Box>(body.get(), QStringLiteral("ops-dept"))[0];
        QVERIFY(tag->size().width() <= 89.6 + 0.01);
        // Rows gone after a reload: a tap opens nothing; a row without people has no section.
        rig.view->closeModal();
        // The page loaded last has no rows, so index 1 points at nothing and no modal is
        // requested. The modal had to be closed first, or its request would still be there.
        rig.view->openCleaning(1);
        QVERIFY(!rig.view->modalRequest());
        rig.reload(page());
        // With the default page back, row 0 exists again. It has no participants, which is why the
        // section for them must be missing.
        rig.view->openCleaning(0);
        QVERIFY(kWaitFor([&rig] { return rig.view->modal(); }));
        body = rig.infoBody();
        QVERIFY(!textsUnder(body.get()).contains(QStringLiteral("CLEANING_PERFORMED_BY")));
        QVERIFY(textsUnder(body.get()).contains(QStringLiteral("Atrasada")));
        // No block: 0/0 and the empty note with the broom.
        rig.view->closeModal();
        // A null block is treated like an empty one: the counts read 0/0 and the card keeps its
        // place.
        rig.reload(page(R"({"cleaning":null})"));
        card = rig.panel(QStringLiteral("cleaning"));
        QVERIFY(textsUnder(itemsUnder<V2Item>(card, QStringLiteral("tv-v2-count"))[0])
                    .contains(QStringLiteral("0/0")));
        QVERIFY(textsUnder(card).contains(QStringLiteral("—")));
    }

    // ---- people

    void peopleTilesInTheirGroups()
    {
        Rig rig(page());
        V2Box *card = rig.panel(QStringLiteral("people"));
        // Three are present, and three present plus two departed make 5. The four absent people
        // are not part of the total.
        QVERIFY(textsUnder(itemsUnder<V2Item>(card, QStringLiteral("tv-v2-count"))[0])
                    .contains(QStringLiteral("3 / 5")));
        QStringList headers;
        for (V2Box *group : itemsUnder<V2Box>(card, QStringLiteral("ops-people-group")))
            headers << textsUnder(group)[0];
        QCOMPARE(headers, (QStringList{"H_PRESENT", "H_DEPARTED", "H_ABSENT"}));
        // Tiles per row from the lines' width; header lines carry no cell.
        const V2Block *block = rig.view->findBlock(QStringLiteral("people"));
        const QList<V2Item *> rows = itemsUnder<V2Item>(card, QStringLiteral("ops-tiles"));
        // A tile needs 201.6 of width, and a narrower row still holds one. A row 650 wide gives
        // 650 / 201.6 = 3.2, so three tiles.
        const int perRow = std::max(1, int(rows[0]->size().width() / 201.6));
        // The number of cells for each line of the block. With three tiles per row this starts 0,
        // 3, 0, 2: a header, the present, a header, the departed.
        QList<int> cells;
        for (const V2Line &line : block->lines)
            cells << int(line.cells.size());
        QCOMPARE(cells.first(), 0);
        // One line without cells for each of the three group headers.
        QCOMPARE(cells.count(0), 3);
        QCOMPARE(cells.value(1), std::min(3, perRow));
        V2Row *present = itemsUnder<V2Row>(card, QStringLiteral("ops-tile-in"))[0];
        QCOMPARE(present->config().accent, QColor(0xFF22C55E));
        // A tile takes its share of the full row, even in a row that is not filled.
        QCOMPARE(present->size().width(), rows[0]->size().width() / perRow);
        QCOMPARE(itemsUnder<V2Glyph>(present)[0]->icon().codepoint, char32_t(0xF2F6));
        V2Row *departed = itemsUnder<V2Row>(card, QStringLiteral("ops-tile-out"))[0];
        QCOMPARE(departed->config().accent, QColor(Qt::transparent));
        QVERIFY(textsUnder(departed).contains(QStringLiteral("08:00–17:10")));
        QCOMPARE(itemsUnder<V2Text>(departed, QStringLiteral("tv-v2-main-title"))[0]->style().color,
                 QColor(0xFF5B6B82));
        // The absent come last and may lie beyond what the card shows, so their tiles are checked
        // only if there are any.
        const QList<V2Row *> absent = itemsUnder<V2Row>(card, QStringLiteral("ops-tile-absent"));
        if (!absent.isEmpty()) {
            QCOMPARE(absent[0]->config().accent, QColor(0xFFF59E0B));
            QCOMPARE(absent[0]->config().background, QColor(0xFFFFFBEB));
        }
        // Only the literal true gives the pending chip.
        for (V2Row *tile : absent) {
            const bool chip = !itemsUnder<V2Item>(tile, QStringLiteral("v2-chip")).isEmpty();
            QCOMPARE(chip, textsUnder(tile).contains(QStringLiteral("Paulo Nunes")));
        }
        // DOWN from the first tile row passes over the next header; OK opens that person.
        const int first = int(cells.indexOf(cells.value(1)));
        rig.view->setCursor(V2Cursor{QStringLiteral("people"), 0, first});
        int row = first;
        // Moves on to the last tile row of the first group, the one directly above the next
        // header.
        while (row + 1 < cells.size() && cells[row + 1] != 0)
            ++row;
        rig.view->setCursor(V2Cursor{QStringLiteral("people"), 0, row});
        rig.key(VaduKey::down);
        // Line row + 1 is the header, which has no cells, so DOWN lands on row + 2. UP must pass
        // the same header on the way back.
        QCOMPARE(rig.view->cursor()->line, row + 2);
        rig.key(VaduKey::up);
        QCOMPARE(rig.view->cursor()->line, row);
        // RIGHT walks the row's tiles; OK opens the selected one's person.
        rig.view->setCursor(V2Cursor{QStringLiteral("people"), 0, first});
        rig.key(VaduKey::right);
        // With one tile per row there is nothing to the right and the cell stays 0; otherwise it
        // becomes 1.
        QCOMPARE(rig.view->cursor()->cell, std::min(1, cells[first] - 1));
        rig.key(VaduKey::ok);
        QVERIFY(rig.view->modalRequest());
        // Tiles keep the order of the payload. The second person clocked in at 07:52, before the
        // first at 07:58, and still stands second.
        QCOMPARE(rig.view->modalRequest()->infoCard->head.title,
                 cells[first] > 1 ? QStringLiteral("Ana Lima") : QStringLiteral("Rui Costa"));
        rig.view->closeModal();
        // Everybody gone: the empty note and 0 / 0.
        rig.reload(page(R"({"people":{"present":[],"departed":"x"}})"));
        card = rig.panel(QStringLiteral("people"));
        QVERIFY(textsUnder(card).contains(QStringLiteral("EMPTY_PEOPLE")));
        QVERIFY(textsUnder(itemsUnder<V2Item>(card, QStringLiteral("tv-v2-count"))[0])
                    .contains(QStringLiteral("0 / 0")));
    }

    void peopleTilesWrapIntoRows()
    {
        // Seven present people on a wide frame: rows of the tile count, the last one short.
        boost::json::array seven;
        // Seven people with distinct names; the other groups are missing, so one header is
        // expected.
        for (int i = 0; i < 7; ++i)
            seven.push_back(obj(QStringLiteral(R"({"name":"P%1","in":"08:0%1"})").arg(i).toUtf8()));
        Rig rig(
            page(kjson::serialize(kjson::Object{{"people", kjson::Object{{"present", seven}}}})));
        V2Box *card = rig.panel(QStringLiteral("people"));
        const qreal width =
            itemsUnder<V2Item>(card, QStringLiteral("ops-tiles"))[0]->size().width();
        const int perRow = std::max(1, int(width / 201.6));
        QList<int> cells;
        for (const V2Line &line : rig.view->findBlock(QStringLiteral("people"))->lines)
            cells << int(line.cells.size());
        // Starts with the header's 0 and then takes off one row at a time. With three tiles per
        // row: 7, 4, 1 left gives 0, 3, 3, 1.
        QList<int> expected{0};
        for (int left = 7; left > 0; left -= perRow)
            expected << std::min(left, perRow);
        QCOMPARE(cells, expected);
    }

    // ---- the person modal

    void personModalGathersTheBoard()
    {
        Rig rig(page());
        // This name is among the present and, with other times, among the departed. The 07:58
        // expected below, and not 06:00, shows that the present entry was used.
        rig.view->openPerson(QStringLiteral("Rui Costa"));
        QVERIFY(kWaitFor([&rig] { return rig.view->modal(); }));
        const VaduV2Head &head = rig.view->modalRequest()->infoCard->head;
        QCOMPARE(head.kicker, QStringLiteral("M_PERSON"));
        QCOMPARE(head.title, QStringLiteral("Rui Costa"));
        // The first match in present, departed, absent order.
        QCOMPARE(head.lines, QStringList{"COMPANY_NOW"});
        QCOMPARE(head.person->photo, QStringLiteral("/p/2.jpg"));
        QVERIFY(!head.icon);
        auto body = rig.infoBody();
        const QStringList texts = textsUnder(body.get());
        // The dash stands for the missing clock-out. The overtime line reads worked hours, limit
        // and percentage, with the percentage above 100 shown as it is.
        for (const char *text :
             {"M_PRESENCE", "07:58", "—", "TASKS", "ZANGYO_LIMIT · DEZEMBRO", "58 h / 45 h (130%)",
              "ZANGYO_EXCEEDED", "13 h", "M_DAILY", "M_REQUESTS", "TIME_TASK", "14/12 · 15/12"})
            QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
        // Someone over the limit sees the exceeded hours in place of the remaining ones, even
        // though the payload also has a remaining label.
        QVERIFY(!texts.contains(QStringLiteral("ZANGYO_REMAINING")));
        const QList<V2Text *> facts = itemsUnder<V2Text>(body.get(), QStringLiteral("ops-fact"));
        // The 3 is the number of late tasks, which is red when above zero. Facts have one common
        // name, so this one is picked by its text.
        for (V2Text *fact : facts) {
            if (fact->text() == u"3")
                QCOMPARE(fact->style().color, QColor(0xFFDC2626));
        }
        // Holidays in the red tints, in both day lists.
        const QList<V2Box *> days = itemsUnder<V2Box>(body.get(), QStringLiteral("ops-day-chip"));
        // Two days of the daily list plus one of the pending list. The first is an ordinary day in
        // the orange tint; the other two are holidays.
        QCOMPARE(days.size(), 3);
        QCOMPARE(days[0]->fill, QColor(0xFFFFF7ED));
        QCOMPARE(days[1]->fill, QColor(0xFFFEF2F2));
        QCOMPARE(days[1]->border, QColor(0xFFFECACA));
        QCOMPARE(days[2]->fill, QColor(0xFFFEF2F2));
    }

    void personModalCases_data()
    {
        // Each row gives a name, the head's lines and photo, the texts the body must show and the
        // texts it must not show.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("photo");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("absentTexts");
        // Known from the time-task block alone: no presence line, the photo from that block, and
        // 5.0 days written as "5". The sections without data are left out.
        QTest::newRow("only time-task")
            << "Só Tempo" << QStringList{} << "/p/8.jpg" << QStringList{"TIME_TASK", "5", "01/12"}
            << QStringList{"M_PRESENCE", "TASKS"};
        // An absent person whose reason is empty: the modal shows a dash for it and no clock
        // times.
        QTest::newRow("absent, pending")
            << "Paulo Nunes" << QStringList{"ABSENT_TODAY"} << ""
            << QStringList{"M_PRESENCE", "H_ABSENT", "—"} << QStringList{"CLOCK_IN"};
        // The status says over, but over_label is empty, so the remaining hours are shown after
        // all. There is no minutes_label either, which leaves the line starting with " / 45 h".
        // The percentage given as the string "62" is shown like a number.
        QTest::newRow("over without label")
            << "Maria Santos" << QStringList{} << "/p/4.jpg"
            << QStringList{"ZANGYO_REMAINING", "17 h", " / 45 h (62%)"}
            << QStringList{"ZANGYO_EXCEEDED"};
        // A name found in no block still opens a modal, with the name's own head and an empty
        // body.
        QTest::newRow("unknown") << "Ninguém" << QStringList{} << "" << QStringList{}
                                 << QStringList{"M_PRESENCE", "TASKS", "TIME_TASK"};
    }
    void personModalCases()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, lines);
        QFETCH(QString, photo);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absentTexts);
        Rig rig(page());
        rig.view->openPerson(name);
        QVERIFY(kWaitFor([&rig] { return rig.view->modal(); }));
        const VaduV2Head &head = rig.view->modalRequest()->infoCard->head;
        QCOMPARE(head.lines, lines);
        // The head has a person even for an unknown name; the photo is then an empty text.
        QCOMPARE(head.person->photo, photo);
        auto body = rig.infoBody();
        const QStringList texts = textsUnder(body.get());
        for (const QString &text : shown)
            QVERIFY2(texts.contains(text), qPrintable(text));
        for (const QString &text : absentTexts)
            QVERIFY2(!texts.contains(text), qPrintable(text));
        // The one chip is the pending mark, as this person's `pending` is the literal true.
        if (name == u"Paulo Nunes")
            QCOMPARE(itemsUnder<V2Item>(body.get(), QStringLiteral("v2-chip")).size(), 1);
        if (name == u"Ninguém")
            QVERIFY(texts.isEmpty());
    }

    // ---- overtime and time-task days

    void overtimeBarsAndChips()
    {
        Rig rig(page());
        // Six rows in the block; the card may show fewer, and at least four are needed for the
        // index 3 used below.
        QCOMPARE(rig.view->findBlock(QStringLiteral("zangyo"))->lines.size(), 6);
        const QList<V2Row *> lines = rig.lines(QStringLiteral("zangyo"));
        QVERIFY(lines.size() >= 4);
        struct Expect {
            qreal share;
            const char *label;
        };
        // The bar is limited to the range 0 to 1 while the label prints the value as sent: 130
        // fills the bar and reads 130%, -10 leaves it empty and reads -10%. A missing value or a
        // word counts as 0 for the bar, with the label "%" or "muito%".
        const Expect expected[] = {{1, "130%"}, {0.875, "87.5%"}, {0.62, "62%"},
                                   {0, "-10%"}, {0, "%"},         {0, "muito%"}};
        for (int i = 0; i < lines.size(); ++i) {
            V2Box *bar = itemsUnder<V2Box>(lines[i], QStringLiteral("ops-zangyo-bar"))[0];
            QVERIFY(std::abs(bar->size().width() - 107.52) < 0.01);
            QVERIFY(std::abs(bar->size().height() - 25.92) < 0.01);
            V2Box *fill = itemsUnder<V2Box>(bar, QStringLiteral("ops-zangyo-fill"))[0];
            // The fill is a share of the bar's full width, so 87.5 percent of 107.52 is 94.08.
            QVERIFY2(std::abs(fill->size().width() - 107.52 * expected[i].share) < 0.01,
                     expected[i].label);
            QCOMPARE(itemsUnder<V2Text>(bar, QStringLiteral("ops-zangyo-pct"))[0]->text(),
                     QString::fromUtf8(expected[i].label));
        }
        // Over: red edge, fade and bar, the exceeded chip alone.
        QCOMPARE(lines[0]->config().accent, QColor(0xFFDC2626));
        QVERIFY(lines[0]->config().gradient);
        // This row has two pending requests as well. The exceeded chip takes precedence, so the
        // pending one must be missing.
        QCOMPARE(itemsUnder<V2Item>(lines[0], QStringLiteral("ops-zangyo-over")).size(), 1);
        QVERIFY(itemsUnder<V2Item>(lines[0], QStringLiteral("ops-zangyo-pending")).isEmpty());
        // Near without requests: orange edge, amber bar, no chip.
        QCOMPARE(lines[1]->config().accent, QColor(0xFFF97316));
        QCOMPARE(itemsUnder<V2Box>(lines[1], QStringLiteral("ops-zangyo-fill"))[0]->fill,
                 QColor(0xFFF59E0B));
        QVERIFY(itemsUnder<V2Item>(lines[1], QStringLiteral("v2-chip")).isEmpty());
        // Any other status: green, no edge.
        QCOMPARE(lines[3]->config().accent, QColor(Qt::transparent));
        QCOMPARE(itemsUnder<V2Box>(lines[3], QStringLiteral("ops-zangyo-fill"))[0]->fill,
                 QColor(0xFF22C55E));
        QCOMPARE(itemsUnder<V2Text>(rig.panel(QStringLiteral("zangyo")),
                                    QStringLiteral("ops-zangyo-cap"))[0]
                     ->text(),
                 QStringLiteral("Dezembro · ZANGYO_MONTH_CAP 45 h"));
        // No rows: the empty note, and the header line still there.
        rig.reload(page(R"({"zangyo":{"month_label":"Dezembro","limit_label":"45 h"}})"));
        V2Box *card = rig.panel(QStringLiteral("zangyo"));
        QVERIFY(textsUnder(card).contains(QStringLiteral("EMPTY_ZANGYO")));
        QCOMPARE(itemsUnder<V2Text>(card, QStringLiteral("ops-zangyo-cap")).size(), 1);
    }

    void timeTaskRowsCountTheirDays()
    {
        Rig rig(page());
        QCOMPARE(rig.view->findBlock(QStringLiteral("time_task"))->lines.size(), 5);
        const QList<V2Row *> lines = rig.lines(QStringLiteral("time_task"));
        QVERIFY(lines.size() >= 3);
        // How a day count is read: whole numbers pass as a number or as text, so "5" and 5.0 both
        // give 5. "5.5" and "cinco" give 0.
        const QStringList counts{"0 ", "0 ", "5 ", "5 ", "4 "};
        for (int i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines[i]->config().accent, QColor(0xFFDC2626));
            QVERIFY(lines[i]->config().gradient);
            V2Box *pill = itemsUnder<V2Box>(lines[i], QStringLiteral("ops-time-task-pill"))[0];
            QCOMPARE(pill->fill, QColor(0xFFFEE2E2));
            // The cast is unchecked and relies on the pill having a V2Text as its one child. The
            // spans are needed because number and word are separate pieces of that text; the
            // number brings its own trailing blank.
            auto *text = static_cast<V2Text *>(pill->child());
            QCOMPARE(text->spans()[0].text, counts[i]);
            QCOMPARE(text->spans()[1].text, QStringLiteral("TIME_TASK_PENDING"));
            QCOMPARE(text->style().color, QColor(0xFFB91C1C));
        }
        // Dates that are no list read as none.
        QVERIFY(itemsUnder<V2Text>(lines[2], QStringLiteral("tv-v2-main-sub")).isEmpty());
        // The block exists but has no rows, which leads to the empty note and a count of 0.
        rig.reload(page(R"({"time_task":{}})"));
        V2Box *card = rig.panel(QStringLiteral("time_task"));
        QVERIFY(textsUnder(card).contains(QStringLiteral("EMPTY_TIME_TASK")));
        QVERIFY(textsUnder(itemsUnder<V2Item>(card, QStringLiteral("tv-v2-count"))[0])
                    .contains(QStringLiteral("0")));
    }

    // ---- task load

    void taskCountsAndTheirMarks()
    {
        Rig rig(page());
        const QList<V2Row *> people = rig.lines(QStringLiteral("tasks_people"));
        QCOMPARE(people.size(), 3);
        // 4 / 0 / 2: navy, light slate, white on a red pill; red edge and fade.
        const QList<V2Text *> bruno = itemsUnder<V2Text>(people[1], QStringLiteral("ops-num"));
        QCOMPARE(bruno[0]->style().color, QColor(0xFF10264C));
        QCOMPARE(bruno[1]->style().color, QColor(0xFFCBD5E1));
        QCOMPARE(bruno[2]->style().color, QColor(Qt::white));
        QCOMPARE(itemsUnder<V2Box>(people[1], QStringLiteral("ops-num-pill")).size(), 1);
        QCOMPARE(people[1]->config().accent, QColor(0xFFDC2626));
        QVERIFY(people[1]->config().gradient);
        // Negative counts: their kind's colour, no pill, no red.
        const QList<V2Text *> erika = itemsUnder<V2Text>(people[2], QStringLiteral("ops-num"));
        QCOMPARE(erika[1]->style().color, QColor(0xFFB45309));
        QCOMPARE(erika[2]->style().color, QColor(0xFF10264C));
        QVERIFY(itemsUnder<V2Box>(people[2], QStringLiteral("ops-num-pill")).isEmpty());
        QCOMPARE(people[2]->config().accent, QColor(Qt::transparent));
        // Departments: red when late, yet never a cell for the cursor.
        const QList<V2Row *> depts = rig.lines(QStringLiteral("tasks_dept"));
        // The first department has one late task; the edge follows the same rule as for people.
        QCOMPARE(depts[0]->config().accent, QColor(0xFFDC2626));
        // A line without cells offers the cursor nothing to stand on. This is what makes the key
        // below skip the panel.
        for (const V2Line &line : rig.view->findBlock(QStringLiteral("tasks_dept"))->lines)
            QVERIFY(line.cells.isEmpty());
        // RIGHT from the people's tasks passes the department panel.
        rig.view->setCursor(V2Cursor{QStringLiteral("tasks_people"), 0, 0});
        rig.key(VaduKey::right);
        // The department panel lies between the two on screen, but the cursor ends up in the
        // cleaning block.
        QCOMPARE(rig.view->cursor()->block, QStringLiteral("cleaning"));
        // A person's line opens the person modal.
        rig.view->findBlock(QStringLiteral("tasks_people"))->lines[0].cells[0]();
        QCOMPARE(rig.view->modalRequest()->infoCard->head.title, QStringLiteral("Rui Costa"));
    }

    // ---- the board

    void boardKeepsItsSharesWhenEmpty_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1920") << QSize(1920, 1080);
        QTest::newRow("1280") << QSize(1280, 720);
    }
    void boardKeepsItsSharesWhenEmpty()
    {
        QFETCH(QSize, size);
        // All seven blocks are null, so the sizes checked below come from the board's own shares
        // and owe nothing to content.
        Rig rig(page(R"({"factory":null,"os_new":null,"cleaning":null,"people":null,
                         "zangyo":null,"time_task":null,"tasks":null})"),
                size);
        V2Item *row = itemsUnder<V2Item>(rig.root(), QStringLiteral("ops-board-0"))[0];
        // The space between panels depends on the frame's height: 9 for 1080 and 6 for 720.
        const qreal gap = size.height() > 800 ? 9 : 6;
        const QSizeF all = row->size();
        // Gives a panel's rectangle in the coordinates of the board's row, so that the edges of
        // panels with different parents can be compared.
        auto box = [&rig, row](const char *id) {
            V2Box *card = rig.panel(QLatin1String(id));
            return QRectF(card->mapToItem(row, QPointF()), card->size());
        };
        // Three columns with two gaps between them; the first has 145 of 345 parts. A row 1743
        // wide with gaps of 9 leaves 1725, and 1725 × 145 / 345 = 725.
        const qreal column = (all.width() - 2 * gap) * 145 / 345;
        // The first column has two levels and one gap, the upper with 170 of 270 parts. A height
        // of 1089 leaves 1080, of which the factory panel gets 680.
        const qreal upper = (all.height() - gap) * 170 / 270;
        QVERIFY(std::abs(box("factory").width() - column) < 0.01);
        QVERIFY(std::abs(box("factory").height() - upper) < 0.01);
        QVERIFY(std::abs(box("tasks_people").width() - box("tasks_dept").width()) < 0.01);
        // The two task panels stand side by side under the factory panel and, with one gap, fill
        // its width exactly: in a column of 725 each is (725 - 9) / 2 = 358 wide.
        QVERIFY(std::abs(box("tasks_people").width() * 2 + gap - column) < 0.01);
        // The people panel has its own split, 145 of 245 parts, so its lower edge does not line up
        // with that of the factory panel.
        QVERIFY(std::abs(box("people").height() - (all.height() - gap) * 145 / 245) < 0.01);
        QVERIFY(std::abs(box("zangyo").left() - box("people").right() - gap) < 0.01);
        for (const char *id : {"factory", "tasks_people", "tasks_dept", "people", "cleaning",
                               "zangyo", "time_task"}) {
            // No rows, yet every panel keeps some height: an empty block must not fold its panel
            // away.
            QVERIFY2(rig.lines(QLatin1String(id)).isEmpty(), id);
            QVERIFY2(box(id).height() > 0, id);
        }
        // Cleaning is not in this list because its empty note is a dash and not a copy text.
        for (const char *text :
             {"EMPTY_FACTORY", "EMPTY_PEOPLE", "EMPTY_ZANGYO", "EMPTY_TIME_TASK", "EMPTY_TASKS"})
            QVERIFY2(textsUnder(row).contains(QString::fromUtf8(text)), text);
    }
};

// Supplies main() with the application object that widgets need. The .moc include has to come
// after the class, because a Q_OBJECT class defined in a .cpp file needs its generated code in the
// same file.
QTEST_MAIN(TstTvOpsBoard0)
#include "tst_tv_ops_board0.moc"
