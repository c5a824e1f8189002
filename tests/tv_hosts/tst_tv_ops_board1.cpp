// The company board of the operations TV view over its page on the loopback server: calendar,
// announcements, reports, agents, finance and AI usage, their modals and the board's layout.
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

// The loopback handler is registered under this path, while the view's source takes its address
// from kOperationsV2Page. Both must name the same path, or the view's request does not reach the
// handler.
const QString kOps = QStringLiteral("/api/mobile/brisel/v1/operations_v2_page.php");

// The text must hold a JSON object at its top level. The result is returned by value, so callers
// can loop over it or change it without holding on to the parsed document.
kjson::Object obj(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

// Labels the tests can look for. The page serves each one as its own key in upper case, so finding
// "M_TASK" on screen shows that the view looked up m_task and did not use a fixed text. A label
// that a new test expects has to be added here first.
const char *const kCopyKeys[] = {
    "calendar",      "empty_calendar", "events_today",  "m_when",        "m_location",
    "m_owner",       "m_participants", "m_description", "announcements", "empty_announcements",
    "m_author",      "m_expires",      "dx_reports",    "m_reporter",    "m_state",
    "updated",       "agents",         "empty_agents",  "m_state_ag",    "m_kind",
    "m_wait",        "m_task",         "since",         "forecast",      "requester",
    "finance_month", "ai_usage",       "ai_calls",      "ai_tokens",     "ai_rank",
    "ai_cost"};

// Turns each key into its own value: m_task becomes "M_TASK".
kjson::Object copy()
{
    kjson::Object out;
    for (const char *key : kCopyKeys)
        out[key] = kjson::jstr(QString::fromLatin1(key).toUpper());
    return out;
}

// Builds the full reply, payload and copy together. Each top-level key in blocks replaces that key
// of the default payload as a whole and the remaining keys stay, so a test spells out just the
// panels it changes.
QByteArray page(const QByteArray &blocks = "{}")
{
    // The rows differ on purpose, and tests refer to them by index. "today" comes as true, "true"
    // and 1, net_value as -1, 5 and the text "-3", and several rows leave keys out or empty.
    // Reordering rows or filling in a gap changes what the tests check.
    kjson::Object payload = obj(R"({"ok":true,"sig":"s1",
      "calendar":{"rows":[
        {"title":"Reunião","today":true,"day_label":"Hoje","time":"09:00","location":"Sala 2",
         "owner":"Ana","participants":[{"name":"A"},{"name":"B"},{"name":"C"},{"name":"D"},
           {"name":"E"},{"name":"F","avatar":"/p/6.jpg"}],"description":"Pauta longa"},
        {"title":"Entrega","today":"true","day_label":"Amanhã","time":"08:30","owner":"Carla"},
        {"title":"Inventário","today":1,"day_label":"sex","time":"dia todo"}]},
      "announcements":{"rows":[
        {"title":"Inventário","body":"O depósito fecha às 15:00.","author":"Ana Lima",
         "created":"ontem","expires":"02/01"},
        {"title":"Recesso","body":"Fechado de 31/12 a 03/01.","author":"","created":"20/12"}],
        "summary":[{"key":"x","value":"1","label":"um"}]},
      "reports":{"total":12,"summary":[{"key":"queue","value":"4","label":"fila"},
                                      {"key":"new","value":"1","label":"novo"}],"rows":[
        {"id":118,"title":"Envio falhando","reporter":"Erika","updated":"há 12 min",
         "status":"new","status_label":"Novo"},
        {"id":117,"title":"Relatório lento","reporter":"Ana","updated":"","status":"pending",
         "status_label":"Pendente"},
        {"id":115,"title":"Etiqueta","reporter":"Kenji","status":"odd","status_label":"Outro"},
        {"id":112,"title":"Foto","reporter":"Bruno","status":"triaged","status_label":""}]},
      "agents":{"counts":{"running":2},"rows":[
        {"name":"Orçamentos","icon":"Q","state":"running","state_label":"Rodando",
         "detail":"OP-2410","requester":"Erika","since":"09:12","since_at":"hoje"},
        {"name":"Estoque","state":"paused","state_label":"Pausado","detail":"Preço",
         "requester":"Kenji","since":"08:40"},
        {"name":"Relatórios","state":"queue","state_label":"Na fila","requester":"Ana"},
        {"name":"Atendimento","state":"","task":"Chat","requester":"Rui","since":"07:30"},
        {"name":"Agenda","state":"running","state_label":"Rodando","detail":null,
         "task":"Visitas","since":"","since_at":"09:00"}]},
      "finance":{"value":"-¥12,000","metric":"dezembro",
        "summary":[{"key":"finance_net","value":"-¥12,000","label":"saldo"}],
        "chart":{"scale":0,"inflow":"¥12.8 M","inflow_label":"In","inflow_value":0.5,
                 "outflow":"¥12.9 M","outflow_label":"Out","outflow_value":-2},
        "rows":[
          {"title":"Obras","inflow":"¥8","outflow":"¥9","net":"-¥1","net_value":-1,
           "net_label":"Saldo","pending_in":"¥2","pending_out":"¥1","pending_in_label":"A receber",
           "pending_out_label":"A pagar","pending_not_cash_label":""},
          {"title":"Serviços","net":"¥5","net_value":5},
          {"title":"Despesas","net":"-¥3","net_value":"-3"}]},
      "ai":{"metric":"dezembro","summary":[{"key":"ai_calls","value":"1,284","label":"c"},
          {"key":"ai_users","value":"12","label":"u"},{"key":"ai_tokens","value":"3 M","label":"t"},
          {"key":"ai_cost","value":"¥8,020","label":"$"}],"rows":[
        {"rank":"3","title":"Ana Lima","department":"Adm","calls":"312","tokens":"780 k",
         "cost":"¥1,920","share":"24%"},
        {"title":"Erika","department":"","calls":"96","tokens":"4 k","cost":"¥10","share":"1%"}]}
    })");
    // This is no deep merge: {"agents":{"counts":{}}} would also drop the five default agent rows.
    for (const auto &[key, value] : obj(blocks))
        payload[key] = value;
    return kjson::serialize(kjson::Object{{"payload", payload}, {"copy", copy()}});
}

// Walks the item tree breadth first, starting with root itself, so index 0 is the match nearest to
// the root. The name narrows the search for QObject types only; for others it is ignored. The root
// must not be null, because its children are read without a check.
template <typename T>
QList<T *> itemsUnder(QGraphicsItem *root, const QString &name = {})
{
    QList<T *> out;
    QList<QGraphicsItem *> todo{root};
    while (!todo.isEmpty()) {
        QGraphicsItem *item = todo.takeFirst();
        auto *object = dynamic_cast<T *>(item);
        // The branch has to be chosen at compile time: objectName() does not exist on plain
        // graphics items, and an ordinary if would not compile for them.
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

// Lists all V2Text strings first and the VaduModalText strings after them, each group in
// breadth-first order. Exact list comparisons depend on this order, which need not be the order on
// screen.
QStringList textsUnder(QGraphicsItem *root)
{
    QStringList out;
    for (V2Text *text : itemsUnder<V2Text>(root))
        out << text->text();
    for (VaduModalText *text : itemsUnder<VaduModalText>(root))
        out << text->text();
    return out;
}

// One test's whole setup: server, clock, source and view. When the constructor ends, the first
// reply has normally arrived and board 1 is built, so tests can read items at once. The request
// handler captures this, so a Rig has to stay where it was constructed.
struct Rig {
    Rig(QByteArray answer, QSize size = {1920, 1080})
        : env(size), body(std::move(answer)),
          source(area::tv_hosts::endpoints::kOperationsV2Page.url(), QString())
    {
        // One route answers two kinds of request. Without a "detail" parameter it returns the
        // current page body; with one, it logs the query and returns the entry stored in answers
        // for that id, or a 404 if there is none. The body is read at request time, which is what
        // lets reload() change the reply.
        env.server->on("GET", kOps, [this](const KLocalHttpRequest &request) {
            const QString id = request.queryValue("detail");
            if (id.isEmpty())
                return KScript::json(200, body);
            details << KScreenTestEnv::ownQuery(request);
            const auto it = answers.find(id);
            return it == answers.end() ? KScript::json(404, R"({"error":"not_found"})")
                                       : KScript::json(200, *it);
        });
        view = std::make_unique<OpsV2View>(&source, QStringLiteral("pt"), VaduHost{});
        view->resize(size);
        view->show();
        QCoreApplication::processEvents();
        clock.advance(0ms);
        // A failing QVERIFY returns from the function around it. Here that is just the lambda, so
        // a timeout is recorded as a failure and the constructor still goes on with the steps
        // below.
        [this] { QVERIFY(kWaitFor([this] { return view->response().has_value(); })); }();
        // Board 1 is the one under test. The rebuild and flush come after the switch, so the item
        // tree the tests walk belongs to this board.
        view->showBoard(1);
        view->rebuild();
        view->flush();
    }
    // The new body must be in place before load(), since the handler serves whatever body holds
    // when the request comes in. Waiting for the load and then flushing brings the items up to
    // date. Fetch panel and row pointers again afterwards, as the old ones may belong to replaced
    // items.
    void reload(QByteArray answer)
    {
        body = std::move(answer);
        kAwait(view->load());
        view->flush();
    }
    void key(VaduKey k)
    {
        view->remoteKey(k);
        kDrainEvents();
        view->flush();
    }
    [[nodiscard]] QGraphicsItem *root() const { return view->frame()->root(); }
    // Gives null when the board has no panel with this id.
    [[nodiscard]] V2Box *panel(const QString &id) const
    {
        return itemsUnder<V2Box>(root(), QStringLiteral("ops-panel-") + id).value(0);
    }
    // The rows drawn on the board, which can be fewer than the lines kept in the view's block. The
    // panel must exist, because it is passed on as the root of the search.
    [[nodiscard]] QList<V2Row *> lines(const QString &id) const
    {
        return itemsUnder<V2Row>(panel(id), QStringLiteral("ops-line"));
    }
    /// The open info card's body, laid out under a scratch item at 600 wide.
    [[nodiscard]] std::unique_ptr<QGraphicsRectItem> infoBody()
    {
        // With no open modal, no request or no info card, the holder comes back empty and so does
        // every text search in it. A check that some text is absent therefore needs a check for a
        // present text beside it.
        auto holder = std::make_unique<QGraphicsRectItem>();
        const VaduModalRequest::Ptr &request = view->modalRequest();
        if (!request || !request->infoCard || !view->modal())
            return holder;
        for (const VaduPart &part : request->infoCard->body(*view->modal())) {
            // Each slot is a child of the holder and is deleted with it, so the returned pointer
            // must outlive any item taken from the body. The slots all sit at the origin, which is
            // enough for reading texts and counting items.
            auto *slot = new QGraphicsRectItem(holder.get());
            part(slot, {600, 0});
        }
        return holder;
    }

    KManualClock clock;
    KScreenTestEnv env;
    QByteArray body;
    // Replies to detail requests, keyed by the id in the query.
    QHash<QString, QByteArray> answers;
    // The query of each detail request, in order of arrival.
    QStringList details;
    DadiV2Source source;
    // Declared last and so destroyed first, while the source it points to and the server are still
    // alive.
    std::unique_ptr<OpsV2View> view;
};

// The panel's count item, or null if it has none; textsUnder() needs a real item.
V2Item *count(V2Box *card)
{
    return itemsUnder<V2Item>(card, QStringLiteral("tv-v2-count")).value(0);
}

} // namespace

// Each test builds its own Rig, so tests share no view or server state. The usual course is to
// read accents, fills and texts from the item tree, then open a row and compare the modal's head
// and its laid-out body.
class TstTvOpsBoard1 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the first test, so every Rig is built with the motion factor
    // already at 0.
    void initTestCase() { KMotion::setFactor(0); }

    void boardKeepsItsShares()
    {
        // Null blocks bring out the empty texts, and the panel sizes must hold without any rows to
        // fill them.
        Rig rig(page(R"({"calendar":null,"announcements":null,"reports":null,"agents":null,
                         "finance":null,"ai":null})"));
        V2Item *row = itemsUnder<V2Item>(rig.root(), QStringLiteral("ops-board-1"))[0];
        const QSizeF all = row->size();
        // Maps a panel's origin into the row's coordinates, so the edges of panels with different
        // parents can be compared.
        auto box = [&rig, row](const char *id) {
            V2Box *card = rig.panel(QLatin1String(id));
            return QRectF(card->mapToItem(row, QPointF()), card->size());
        };
        // The 18 taken off is two gaps of 9, and the rest is shared by weight. For a row 708 wide
        // the calendar gets (708 - 18) * 145 / 345 = 290. Heights lose a single gap: at 279 high
        // it gets (279 - 9) * 170 / 270 = 170.
        QVERIFY(std::abs(box("calendar").width() - (all.width() - 18) * 145 / 345) < 0.01);
        QVERIFY(std::abs(box("calendar").height() - (all.height() - 9) * 170 / 270) < 0.01);
        QVERIFY(std::abs(box("reports").height() - (all.height() - 9) * 145 / 245) < 0.01);
        QVERIFY(std::abs(box("finance").left() - box("reports").right() - 9) < 0.01);
        for (const char *text : {"EMPTY_CALENDAR", "EMPTY_ANNOUNCEMENTS", "EMPTY_AGENTS"})
            QVERIFY2(textsUnder(row).contains(QLatin1String(text)), text);
        // Counted over the whole row, so a stray dash in any panel fails the test.
        QCOMPARE(textsUnder(row).count(QStringLiteral("—")), 3);
    }

    // The first row carries today:true, and its top text becomes the EVENTS_TODAY label in place
    // of its day_label "Hoje". The modal still uses the day_label, hence "Hoje 09:00" further
    // down.
    void calendarMarksToday()
    {
        Rig rig(page());
        const QList<V2Row *> lines = rig.lines(QStringLiteral("calendar"));
        QCOMPARE(lines.size(), 3);
        V2Text *top = itemsUnder<V2Text>(lines[0])[0];
        QCOMPARE(top->text(), QStringLiteral("EVENTS_TODAY"));
        QCOMPARE(top->style().color, QColor(0xFF047857));
        QCOMPARE(lines[0]->config().accent, QColor(0xFF22C55E));
        QCOMPARE(lines[0]->config().gradient->from, QColor(0xFFECFDF5));
        QCOMPARE(itemsUnder<V2Glyph>(lines[0])[0]->icon().codepoint, char32_t(0xF3C5));
        // The event has six participants and its row draws four avatars; the modal below shows all
        // six as chips.
        QCOMPARE(itemsUnder<VaduAvatar>(lines[0]).size(), 4);
        // Only the literal true is today; an owner alone has no separator; nothing is nothing.
        for (int i : {1, 2}) {
            QCOMPARE(lines[i]->config().accent, QColor(Qt::transparent));
            QVERIFY(!lines[i]->config().gradient);
        }
        QCOMPARE(itemsUnder<V2Text>(lines[1])[0]->text(), QStringLiteral("Amanhã"));
        QCOMPARE(textsUnder(itemsUnder<V2Strip>(lines[1], QStringLiteral("ops-event-sub"))[0]),
                 QStringList{"Carla"});
        QVERIFY(textsUnder(itemsUnder<V2Strip>(lines[2], QStringLiteral("ops-event-sub"))[0])
                    .isEmpty());
        QVERIFY(itemsUnder<VaduAvatar>(lines[1]).isEmpty());

        // Calls the line's own tap action, so the path from row to modal is tested along with the
        // modal.
        rig.view->findBlock(QStringLiteral("calendar"))->lines[0].cells[0]();
        QVERIFY(kWaitFor([&rig] { return rig.view->modal(); }));
        // A reference into the current request. It must be read before another line is opened,
        // because that puts a new request in its place.
        const VaduV2Head &head = rig.view->modalRequest()->infoCard->head;
        QCOMPARE(head.kicker, QStringLiteral("CALENDAR · EVENTS_TODAY"));
        QCOMPARE(head.lines, (QStringList{"09:00", "Sala 2"}));
        auto body = rig.infoBody();
        QVERIFY(textsUnder(body.get()).contains(QStringLiteral("Hoje 09:00")));
        QCOMPARE(itemsUnder<V2Box>(body.get(), QStringLiteral("ops-person-chip")).size(), 6);
        QVERIFY(textsUnder(body.get()).contains(QStringLiteral("Pauta longa")));
        // This event has neither participants nor a description: the participants heading is left
        // out, and a dash stands in the body.
        rig.view->findBlock(QStringLiteral("calendar"))->lines[2].cells[0]();
        body = rig.infoBody();
        QVERIFY(!textsUnder(body.get()).contains(QStringLiteral("M_PARTICIPANTS")));
        QVERIFY(textsUnder(body.get()).contains(QStringLiteral("—")));
    }

    void announcementsShowTheirAuthor()
    {
        Rig rig(page());
        V2Box *card = rig.panel(QStringLiteral("announcements"));
        // The fixture does give this block a summary, but the announcements panel must not draw
        // one.
        QVERIFY(itemsUnder<V2Item>(card, QStringLiteral("ops-summary")).isEmpty());
        QCOMPARE(textsUnder(count(card)), QStringList{"2"});
        const QList<V2Row *> lines = rig.lines(QStringLiteral("announcements"));
        // The second announcement has an empty author, so there is no name to take a letter from
        // and the avatar falls back to the person icon.
        QCOMPARE(itemsUnder<VaduAvatar>(lines[1])[0]->content(), VaduAvatar::Content::PersonIcon);
        rig.view->findBlock(QStringLiteral("announcements"))->lines[1].cells[0]();
        QVERIFY(kWaitFor([&rig] { return rig.view->modal(); }));
        QCOMPARE(rig.view->modalRequest()->infoCard->head.kicker,
                 QStringLiteral("ANNOUNCEMENTS · 20/12"));
        auto body = rig.infoBody();
        QCOMPARE(textsUnder(itemsUnder<V2Box>(body.get(), QStringLiteral("ops-desc"))[0]),
                 QStringList{"Fechado de 31/12 a 03/01."});
        // The row has an empty author and no expiry date, and the body shows two dashes.
        QCOMPARE(textsUnder(body.get()).count(QStringLiteral("—")), 2);
    }

    void reportsTagTheirState()
    {
        Rig rig(page());
        V2Box *card = rig.panel(QStringLiteral("reports"));
        // The count comes from the block's "total" of 12, not from the four rows sent.
        QCOMPARE(textsUnder(count(card)), QStringList{"12"});
        // The summary's own tones: "queue" red, "new" slate there.
        const QList<V2Box *> cells = itemsUnder<V2Box>(card, QStringLiteral("ops-summary-cell"));
        QCOMPARE(cells[0]->fill, vaduTone(QStringLiteral("red")).first);
        QCOMPARE(cells[1]->fill, vaduTone(QStringLiteral("slate")).first);
        const QList<V2Row *> lines = rig.lines(QStringLiteral("reports"));
        QCOMPARE(lines.size(), 4);
        // Gives null for a row without a tag, so a test can check for the tag itself before
        // reading its fill.
        auto tag = [&lines](int i) {
            return itemsUnder<V2Box>(lines[i], QStringLiteral("ops-state-tag")).value(0);
        };
        // Accent and gradient belong to status "new". A "pending" report has the same red tag but
        // a plain row, and the unknown status "odd" falls back to a slate tag.
        QCOMPARE(lines[0]->config().accent, QColor(0xFFDC2626));
        QVERIFY(lines[0]->config().gradient);
        QCOMPARE(tag(0)->fill, vaduTone(QStringLiteral("red")).first);
        QCOMPARE(lines[1]->config().accent, QColor(Qt::transparent));
        QCOMPARE(tag(1)->fill, vaduTone(QStringLiteral("red")).first);
        // The second report has an empty "updated", and the separator after the reporter stays.
        QVERIFY(textsUnder(lines[1]).contains(QStringLiteral("Ana · ")));
        QCOMPARE(tag(2)->fill, vaduTone(QStringLiteral("slate")).first);
        // An empty status_label still gets a tag here, unlike an agent without state text.
        QVERIFY(tag(3));
        rig.view->findBlock(QStringLiteral("reports"))->lines[0].cells[0]();
        QVERIFY(kWaitFor([&rig] { return rig.view->modal(); }));
        QCOMPARE(rig.view->modalRequest()->infoCard->head.kicker,
                 QStringLiteral("DX_REPORTS · #118"));
        // The report has no description of its own, so its title fills the description box.
        auto body = rig.infoBody();
        QCOMPARE(textsUnder(itemsUnder<V2Box>(body.get(), QStringLiteral("ops-desc"))[0]),
                 QStringList{"Envio falhando"});
    }

    // With empty counts the panel shows just the number of rows, "5". Once counts holds any entry
    // it shows running / rows, and a missing "running" reads as 0: {"paused":1} gives "0 / 5".
    void agentCount_data()
    {
        QTest::addColumn<QByteArray>("counts");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QByteArray("{}") << "5";
        QTest::newRow("running") << QByteArray(R"({"running":2})") << "2 / 5";
        QTest::newRow("paused only") << QByteArray(R"({"paused":1})") << "0 / 5";
    }
    void agentCount()
    {
        QFETCH(QByteArray, counts);
        QFETCH(QString, shown);
        // Starts from the default agents block and swaps its counts alone. Passing a block with
        // nothing but counts to page() would lose the five rows that the second number is taken
        // from.
        kjson::Object agents =
            kjson::object(kjson::at(obj(page()), "payload")).at("agents").as_object();
        agents["counts"] = obj(counts);
        Rig rig(page(kjson::serialize(kjson::Object{{"agents", agents}})));
        QCOMPARE(textsUnder(count(rig.panel(QStringLiteral("agents")))), QStringList{shown});
    }

    void agentLinesAndModal()
    {
        Rig rig(page());
        const QList<V2Row *> lines = rig.lines(QStringLiteral("agents"));
        // The board may draw fewer than the five agents, while the block checked below keeps all
        // of them. That is why openAgent(4) works even if the fifth row is not drawn.
        QVERIFY(lines.size() >= 4);
        // Green goes with "running" and red with "paused", while "queue" leaves the row plain. The
        // fourth agent has an empty state and is expected in green as well.
        QCOMPARE(lines[0]->config().accent, QColor(0xFF22C55E));
        QCOMPARE(lines[1]->config().accent, QColor(0xFFDC2626));
        QCOMPARE(lines[2]->config().accent, QColor(Qt::transparent));
        QCOMPARE(lines[3]->config().accent, QColor(0xFF22C55E));
        // No state text: no tag; the requester's name in the avatar.
        QVERIFY(itemsUnder<V2Box>(lines[3], QStringLiteral("ops-state-tag")).isEmpty());
        // The row's icon "Q" takes precedence over the requester, Erika.
        QCOMPARE(itemsUnder<VaduAvatar>(lines[0])[0]->letter(), QStringLiteral("Q"));
        const V2Block *block = rig.view->findBlock(QStringLiteral("agents"));
        QCOMPARE(block->lines.size(), 5);

        // Reads the body right after opening, without waiting, so it relies on openAgent() having
        // set the modal by the time it returns.
        auto open = [&rig](int i) {
            rig.view->openAgent(i);
            return rig.infoBody();
        };
        auto body = open(0);
        QStringList texts = textsUnder(body.get());
        // "09:12 · hoje" is since and since_at joined by a separator.
        for (const char *text : {"M_STATE_AG", "M_KIND", "OP-2410", "09:12 · hoje", "REQUESTER"})
            QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
        body = open(3);
        texts = textsUnder(body.get());
        QVERIFY(texts.contains(QStringLiteral("M_TASK")));
        QVERIFY(!texts.contains(QStringLiteral("M_STATE_AG")));
        // A null detail with a task: an empty sub-line; an empty since: "—".
        body = open(4);
        texts = textsUnder(body.get());
        QVERIFY(!texts.contains(QStringLiteral("REQUESTER")));
        QCOMPARE(texts.count(QStringLiteral("—")), 3);
        rig.reload(page(R"({"agents":{"rows":[{"name":"Agenda","detail":null,"task":"Visitas",
                                               "state":"running","state_label":"R"}]}})"));
        const QList<V2Row *> one = rig.lines(QStringLiteral("agents"));
        QVERIFY(itemsUnder<V2Text>(one[0], QStringLiteral("tv-v2-main-sub")).isEmpty());
        QCOMPARE(textsUnder(itemsUnder<V2Item>(one[0])[0]).contains(QStringLiteral("—")), true);
        // With neither an icon nor a requester, the letter comes from the agent's name, Agenda.
        QCOMPARE(itemsUnder<VaduAvatar>(one[0])[0]->letter(), QStringLiteral("A"));
    }

    void financeBarsLinesAndModal()
    {
        Rig rig(page());
        V2Box *card = rig.panel(QStringLiteral("finance"));
        // The value "-¥12,000" makes the finance_net cell red. The cases at the end use "1" under
        // the same key and expect green.
        QCOMPARE(itemsUnder<V2Box>(card, QStringLiteral("ops-summary-cell"))[0]->fill,
                 vaduTone(QStringLiteral("red")).first);
        // Scale 0 counts as 1: half a bar, and a negative value none.
        const QList<V2Item *> tracks =
            itemsUnder<V2Item>(card, QStringLiteral("ops-finance-track"));
        QCOMPARE(tracks.size(), 2);
        QCOMPARE(tracks[0]->property("fraction").toDouble(), 0.5);
        QCOMPARE(tracks[1]->property("fraction").toDouble(), 0.0);
        const QList<V2Row *> lines = rig.lines(QStringLiteral("finance"));
        QCOMPARE(lines[0]->config().accent, QColor(0xFFDC2626));
        QVERIFY(lines[0]->config().gradient);
        QCOMPARE(itemsUnder<V2Box>(lines[0], QStringLiteral("ops-amount-pill")).size(), 1);
        // The second row is positive and stays plain. The third has net_value "-3" as text, which
        // does not count as a negative number, so it gets no accent either. Neither row has
        // pending amounts, so there is no pill.
        for (int i : {1, 2}) {
            QCOMPARE(lines[i]->config().accent, QColor(Qt::transparent));
            QVERIFY(itemsUnder<V2Box>(lines[i], QStringLiteral("ops-amount-pill")).isEmpty());
        }
        rig.view->openFinance(0);
        QVERIFY(kWaitFor([&rig] { return rig.view->modal(); }));
        const VaduV2Head &head = rig.view->modalRequest()->infoCard->head;
        QCOMPARE(head.kicker, QStringLiteral("FINANCE_MONTH · dezembro"));
        // The head line joins the row's own net_label and net, while the kicker takes its month
        // from the block's metric.
        QCOMPARE(head.lines, QStringList{"Saldo -¥1"});
        auto body = rig.infoBody();
        QVERIFY(textsUnder(body.get()).contains(QStringLiteral("¥2 / ¥1")));
        // Other scales and an empty inflow text.
        struct Case {
            // Spliced into the page as raw JSON, so it must be a complete object.
            QByteArray chart;
            // Expected number of tracks; with 0 there is no track to read and share is not
            // compared.
            int bars;
            double share;
        };
        // The fraction is value over scale, with the scale at least 1 and the result kept within 0
        // to 1. So 0.5 at scale 0.5 gives 0.5 and not 1, 3 with no scale gives 1.0, and 1 at scale
        // 4 gives 0.25. An empty inflow text removes both tracks, whatever the value.
        const Case cases[] = {
            {R"({"scale":0.5,"inflow":"x","inflow_value":0.5})", 2, 0.5},
            {R"({"inflow":"x","inflow_value":3})", 2, 1.0},
            {R"({"scale":4,"inflow":"x","inflow_value":1})", 2, 0.25},
            {R"({"scale":4,"inflow":"","inflow_value":1})", 0, 0},
        };
        for (const Case &c : cases) {
            rig.view->closeModal();
            rig.reload(page(R"({"finance":{"value":"¥1","chart":)" + c.chart +
                            R"(,"summary":[{"key":"finance_net","value":"1"}]}})"));
            // The reload may have replaced the panel, so the pointer from before is not used
            // again.
            card = rig.panel(QStringLiteral("finance"));
            const QList<V2Item *> found =
                itemsUnder<V2Item>(card, QStringLiteral("ops-finance-track"));
            QCOMPARE(int(found.size()), c.bars);
            if (c.bars)
                QCOMPARE(found[0]->property("fraction").toDouble(), c.share);
            QCOMPARE(itemsUnder<V2Box>(card, QStringLiteral("ops-summary-cell"))[0]->fill,
                     vaduTone(QStringLiteral("green")).first);
        }
    }

    void aiRanksAndShares()
    {
        Rig rig(page());
        V2Box *card = rig.panel(QStringLiteral("ai"));
        const QList<V2Box *> cells = itemsUnder<V2Box>(card, QStringLiteral("ops-summary-cell"));
        // Tones follow the cell's key: ai_calls has no fill, and ai_users, ai_tokens and ai_cost
        // each have their own.
        QCOMPARE(cells[0]->fill, QColor(Qt::transparent));
        QCOMPARE(cells[1]->fill, vaduTone(QStringLiteral("cyan")).first);
        QCOMPARE(cells[2]->fill, vaduTone(QStringLiteral("violet")).first);
        QCOMPARE(cells[3]->fill, vaduTone(QStringLiteral("amber")).first);
        const QList<V2Row *> lines = rig.lines(QStringLiteral("ai"));
        QCOMPARE(textsUnder(itemsUnder<V2Box>(lines[0], QStringLiteral("ops-exec"))[0]),
                 QStringList{"3"});
        // The second row has no rank and shows "0", which the modal repeats as "#0".
        QCOMPARE(textsUnder(itemsUnder<V2Box>(lines[1], QStringLiteral("ops-exec"))[0]),
                 QStringList{"0"});
        QCOMPARE(textsUnder(itemsUnder<V2Item>(lines[0], QStringLiteral("ops-ai-figure"))[1]),
                 (QStringList{"¥1,920", "24%"}));
        // An empty department leaves the separator at the start of the line.
        QCOMPARE(itemsUnder<V2Text>(lines[1], QStringLiteral("tv-v2-main-sub"))[0]->text(),
                 QStringLiteral(" · 96 AI_CALLS"));
        rig.view->openAi(1);
        QVERIFY(kWaitFor([&rig] { return rig.view->modal(); }));
        QCOMPARE(rig.view->modalRequest()->infoCard->head.kicker,
                 QStringLiteral("AI_USAGE · dezembro"));
        auto body = rig.infoBody();
        const QStringList texts = textsUnder(body.get());
        QVERIFY(texts.contains(QStringLiteral("#0")));
        QVERIFY(texts.contains(QStringLiteral("4 k (1%)")));
    }

    // A tap action may be called after the data under it has changed. It has to look its row up
    // again by index and do nothing when that row is gone, instead of showing what it saw when the
    // board was built.
    void openersReadTheRowsAgain()
    {
        Rig rig(page());
        const QStringList ids{"calendar", "announcements", "reports", "agents", "finance", "ai"};
        QList<std::function<void()>> taps;
        // Copies the action of each panel's second line, so it outlives the blocks that the reload
        // rebuilds.
        for (const QString &id : ids)
            taps << rig.view->findBlock(id)->lines[1].cells[0];
        // Every block now has one empty row, so index 1 held by the copied actions is past the end
        // and no modal request may appear.
        rig.reload(page(R"({"calendar":{"rows":[{}]},"announcements":{"rows":[{}]},
                            "reports":{"rows":[{}]},"agents":{"rows":[{}]},
                            "finance":{"rows":[{}]},"ai":{"rows":[{}]}})"));
        for (int i = 0; i < taps.size(); ++i) {
            taps[i]();
            QVERIFY2(!rig.view->modalRequest(), qPrintable(ids[i]));
        }
        // A key figure of the reports blinks that panel only, from the operations board too.
        rig.view->showBoard(0);
        // The view is on board 0 at this point, so the tap has to switch to the figure's board
        // before the reports panel blinks.
        rig.view->kpiTap(ops_v2::KeyFigure::fromJson(obj(R"({"key":"reports","board":1})")));
        QCOMPARE(rig.view->board(), 1);
        QVERIFY(rig.view->flashOf(QStringLiteral("reports")) > 0);
        for (const QString &id : ids) {
            if (id != u"reports")
                QCOMPARE(rig.view->flashOf(id), 0);
        }
    }
};

// The test class is declared in this source file, so its moc output must be included below;
// without it the meta-object code for Q_OBJECT would be missing at link time.
QTEST_MAIN(TstTvOpsBoard1)
#include "tst_tv_ops_board1.moc"
