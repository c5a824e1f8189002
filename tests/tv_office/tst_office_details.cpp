// The office detail window's tabs of rooms and figures over the V3 layer's payloads (server
// room, reception, hub, product, project, client-lobby, game and presence rooms; staff, agents,
// AI tasks, build jobs, visitors and attendants), what stays hidden outside the full view, and
// the operator's two-step controls against the loopback server (requests, slot picker, log,
// confirmation, outcomes, a view closed while a request is held).
#include "test_support.h"

#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_office/office_details.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/tv_office.h"
#include "screen_test_env.h"
#include "screens/hosts/office_screen.h"
#include "ui/runtime/snack_bar.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimeZone>

using namespace office_world;
using namespace ai_office;

namespace {

using Kpi = std::pair<QString, QString>;

/// A game room's "now" section over a game's live block as the simulation keeps it.
AiOfficeBlocks gameNow(const AiOfficeDetailInput &in, const kjson::Object &game)
{
    // The record lives only for this call, so the returned blocks must hold their own texts and
    // keep no pointer to it. Reading goes through fromJson, which lets the tests feed odd values
    // such as a text for the player count.
    const OV3GameNow read = OV3GameNow::fromJson(game);
    return detailGameNow(in, &read);
}

// One route serves the view's GET for access and texts and the POSTs of the controls; ctlBodies()
// tells the control posts apart by their `call` query value.
const QString kOffice = QStringLiteral("/api/mobile/brisel/v1/office_v3.php");

// Aborts the whole run on malformed JSON or on a root that is not an object, so a typing slip in a
// test payload cannot pass for an empty one. Request bodies go through here too, so a body that is
// no JSON object also stops the run.
kjson::Object parsed(const QByteArray &json)
{
    std::optional<kjson::Value> value = kjson::parse(json);
    if (!value || !value->is_object())
        qFatal("bad test json: %s", json.constData());
    return value->get_object();
}

kjson::Object readMap(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing %s", qPrintable(path));
    return parsed(file.readAll());
}

/// The key, then its placeholders in key order ("k(a=1,b=2)").
QString testTr(const QString &key, const OTextValues &values)
{
    // A text without placeholders comes back as its bare key, which is why most expected strings
    // below are plain keys.
    if (values.isEmpty())
        return key;
    QStringList keys = values.keys();
    // Sorting fixes the order whatever order the values were given in: min, max and s read as
    // "(max=6,min=1,s=)". A value that is empty still shows its name and the equals sign.
    keys.sort();
    QStringList parts;
    for (const QString &k : keys)
        parts.append(k + QLatin1Char('=') + values.value(k));
    return key + QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

/// 2026-03-02 03:00:00 UTC, 12:00 in Japan.
constexpr qint64 kNow = 1772420400;

// Pads the given numbers with zeros up to `size`: row({1, 2}) is 1 at hour 0, 2 at hour 1 and 22
// zeros, sum 3. Longer input is not cut. The length matters because the hour charts drop a row
// that does not have exactly 24 values.
kjson::Value row(std::initializer_list<int> first, int size = 24)
{
    kjson::Array out;
    for (int n : first)
        out.emplace_back(n);
    while (int(out.size()) < size)
        out.emplace_back(0);
    return out;
}

/// The demo office with a V3 layer whose payloads the tests write directly.
struct Stage {
    // The order of these members matters: the layer is built over a reference to the simulation,
    // and the simulation over the world. Members are destroyed in reverse order, so the layer goes
    // first.
    std::shared_ptr<OWorld> world;
    std::unique_ptr<OSim> sim;
    std::unique_ptr<OV3Layer> v3;
    std::vector<std::shared_ptr<OActor>> occupants;
    int roomInfoCalls = 0;

    Stage()
    {
        kjson::Object layout = readMap(kSampleDataDir() + QStringLiteral("/office/layout.json"));
        // Set before buildWorld reads the layout, so the world is built with the V3 flag already
        // on.
        layout["v3"] = true;
        world = buildWorld(layout);
        // The simulation's clock stands still at kNow in UTC, the same moment the detail input
        // carries in seconds, so waiting times and the current day come out the same on each run.
        sim = std::make_unique<OSim>(
            world, 7, [] { return QDateTime::fromSecsSinceEpoch(kNow, QTimeZone::utc()); });
        v3 = std::make_unique<OV3Layer>(
            *sim, testTr, [](double, double, int) {}, [](const QString &, const QString &) {});
        // Starts in the full view. Tests switch to "basic" to see what is hidden, and must switch
        // back before checking full texts on the same stage.
        v3->view = QStringLiteral("full");
    }
    // Builds a fresh input over the stage's current state, so a test changes a payload and calls
    // this again. The callbacks capture the stage, so the input must not outlive it. With
    // `withLayer` false the layer pointer is null, which stands for an office without V3 data.
    AiOfficeDetailInput input(bool withLayer = true)
    {
        AiOfficeDetailInput in;
        in.world = world.get();
        in.sim = sim.get();
        in.layer = withLayer ? v3.get() : nullptr;
        in.tr = testTr;
        in.now = kNow;
        // The prefixes st:, name: and info: show in an expected text which callback it came from,
        // and so prove that the builder asked the callback and did not use the actor's or room's
        // own fields.
        in.statusOf = [](const OActor &actor) { return QStringLiteral("st:") + actor.name; };
        in.roomName = [](const ORoom &room) { return QStringLiteral("name:") + room.key; };
        in.roomInfo = [this](const ORoom &room) {
            ++roomInfoCalls;
            return AiOfficeBlocks{AiOfficeModalBuild::_line(QStringLiteral("info:") + room.key)};
        };
        // The room is ignored: the same occupants are reported for whichever room is asked about,
        // so a test sets `occupants` just before the room it checks.
        in.inRoom = [this](const ORoom &) { return occupants; };
        in.tapFor = [](const std::shared_ptr<OActor> &) { return [] {}; };
        return in;
    }
    // Returns a reference that stays good while the stage lives, from the demo layout if the key
    // is there and otherwise from `extra`. An added room has only its key set, which is enough for
    // tabs chosen by key.
    ORoom &room(const QString &key)
    {
        if (ORoom *found = world->roomOf(key))
            return *found;
        // A room the demo layout lacks: made once, outside the grid.
        extra.push_back(ORoom{});
        extra.back().key = key;
        return extra.back();
    }
    // A deque, because adding at its end leaves references to earlier elements valid. With a
    // vector, a later room() call could move the rooms that a test still refers to.
    std::deque<ORoom> extra;
};

/// Every text a block list shows, depth first (rich rows' texts included).
void collect(const AiOfficeBlocks &blocks, QStringList &out)
{
    // The order of the output is part of what the tests compare: a block's own texts in the listed
    // order, then KPI pairs, chart labels, row texts and widget key parts, and last its children.
    // Empty block texts are skipped, but an empty KPI value or label would still be added.
    for (const AiOfficeBlock &block : blocks) {
        for (const QString &text :
             {block.text, block.sub, block.badge, block.note, block.title, block.empty}) {
            if (!text.isEmpty())
                out.append(text);
        }
        for (const auto &[value, label] : block.kpis)
            out << value << label;
        for (const AiOfficeHoursRow &series : block.rows)
            out.append(series.label);
        out += detailRowTexts(block);
        // Widgets carry their texts inside the key, joined by the separator 0x1F, so the key is
        // split to make them searchable. Row widgets are left out here because detailRowTexts has
        // already read them; splitting them too would list their texts twice.
        if (block.kind == AiOfficeBlock::Kind::Widget && !block.key.startsWith(u"row"))
            out += block.key.split(QChar(0x1F));
        collect(block.children, out);
    }
}

QStringList texts(const AiOfficeBlocks &blocks)
{
    QStringList out;
    collect(blocks, out);
    return out;
}

// The reference points into `tabs`, so a tab list made on the spot may be used only within the
// same expression; to keep the blocks longer, copy them or store the tabs first. An unknown id
// gives a shared empty list, so a missing tab and an empty one look alike here; tabIds() tells
// them apart.
const AiOfficeBlocks &tabOf(const AiOfficeTabs &tabs, const char *id)
{
    static const AiOfficeBlocks none;
    const AiOfficeTab *tab = findTab(tabs, QString::fromLatin1(id));
    return tab ? tab->blocks : none;
}

QStringList tabIds(const AiOfficeTabs &tabs)
{
    QStringList ids;
    for (const AiOfficeTab &tab : tabs)
        ids.append(tab.id);
    return ids;
}

/// The first KPI block of a list.
QList<std::pair<QString, QString>> kpisOf(const AiOfficeBlocks &blocks)
{
    // Looks at the top level only. KPIs nested in a section, such as the client tiers, are not
    // found and have to be reached through `children`. No KPI block gives an empty list, on which
    // at(0) would assert.
    for (const AiOfficeBlock &block : blocks) {
        if (block.kind == AiOfficeBlock::Kind::Kpis)
            return block.kpis;
    }
    return {};
}

// Points into the given list and is null when there is no chart, so the list must outlive the use
// of the result.
const AiOfficeBlock *hoursOf(const AiOfficeBlocks &blocks)
{
    for (const AiOfficeBlock &block : blocks) {
        if (block.kind == AiOfficeBlock::Kind::Hours)
            return &block;
    }
    return nullptr;
}

/// A figure of the V3 layer with its companion record.
std::shared_ptr<OActor> v3Figure(Stage &stage, const QString &role, const QByteArray &data,
                                 std::optional<kjson::Object> failure = std::nullopt)
{
    // The figure is put neither in the simulation nor among the occupants; a test that needs it
    // found by key adds it itself. The base kind is "task" for each role, so what the details show
    // is decided by the companion record's `kind`.
    auto actor = std::make_shared<OActor>(QStringLiteral("task"), 900 + int(stage.occupants.size()),
                                          kjson::Object());
    actor->name = QStringLiteral("figure");
    actor->v3Actor = std::make_shared<OV3Actor>();
    actor->v3Actor->kind = role;
    actor->v3Actor->data = parsed(data);
    // Copied out of the payload because task rows are matched to figures by this key; data without
    // a key leaves it empty.
    actor->v3Actor->key = kjson::str(actor->v3Actor->data, "key");
    actor->v3Actor->failure = std::move(failure);
    return actor;
}

} // namespace

// The slots fall in two groups. Those on rooms and figures build a Stage and compare block lists
// without opening a view; those on the controls call view(), run ctlRun and watch the loopback
// server, the overlays and the snack bar. init() and cleanup() give each slot a new window, server
// and source, so nothing carries over.
class TstOfficeDetails : public QObject {
    Q_OBJECT

private:
    // Owns the window and the loopback server. The view is a child of that window and holds a
    // plain pointer to the source, so cleanup() removes the view first, then the source, then
    // this.
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<OfficeV3Source> m_source;
    // Becomes null by itself when the view is deleted, so a test may delete the view midway and
    // cleanup() then deletes a null pointer, which does nothing.
    QPointer<AiOfficeV2View> m_view;
    /// The answers of the ctl posts, in turn (the last stays).
    QList<KScript> m_answers;
    // Counts the posts answered so far and is also the index of the next answer. A test that
    // replaces m_answers after a post must set it back to 0 if it wants the new list read from the
    // start.
    int m_answered = 0;

    [[nodiscard]] KOverlayHost *overlays() const { return m_env->overlays(); }
    // Makes the view and returns once its texts have arrived. Tests that compare shown messages
    // need this wait, since before it even the two texts the server supplies would read as their
    // keys.
    AiOfficeV2View *view()
    {
        AiOfficeViewInput input;
        input.source = m_source.get();
        input.lang = QStringLiteral("en");
        input.v3 = true;
        m_view = new AiOfficeV2View(input, m_env->window.get());
        m_view->resize(m_env->window->size());
        m_view->show();
        AiOfficeV2View *made = m_view;
        // The access answer brings the texts (and turns the office away: nothing else loads).
        [&] {
            // text() gives the key itself until the copy is loaded, so a difference from the key
            // means the answer is in. The check sits in a lambda because QVERIFY returns without a
            // value on failure, which this function's return type does not allow; a timeout is
            // recorded and the function goes on.
            QVERIFY(
                kWaitFor([&] { return made->text("ov3_ctl_confirm_q") != u"ov3_ctl_confirm_q"; }));
        }();
        kDrainEvents();
        return m_view;
    }
    // Reads the server's own record, so it shows what was really sent, in the order the tests
    // index: the request at 0, the confirmation at 1. The access GET and posts to other calls are
    // filtered out.
    [[nodiscard]] QList<kjson::Object> ctlBodies() const
    {
        QList<kjson::Object> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kOffice)) {
            if (request.method == "POST" && request.queryValue(QStringLiteral("call")) == u"ctl")
                out.append(parsed(request.body));
        }
        return out;
    }
    /// The topmost overlay's surface.
    [[nodiscard]] QWidget *top() const
    {
        // Null when nothing is open, hence the `top() && ...` in the waits: the dialog appears
        // only after the server's answer, so the first rounds of a wait usually see no overlay.
        return overlays()->count() ? overlays()->surfaceAt(overlays()->count() - 1) : nullptr;
    }
    [[nodiscard]] QString snack() const
    {
        // No bar and a bar without text both give an empty string, so comparing with QString()
        // means that no message is readable.
        KSnackBar *bar = KSnackBar::current(m_env->window.get());
        return bar ? bar->text() : QString();
    }
    void run(const QString &action, const QString &task, std::optional<int> arg = std::nullopt)
    {
        ctlRun(m_view, m_view.data(), action, task, arg);
        kWaitFor([&] { return m_answered >= 1 || overlays()->count() > 0; }, 5000);
        kDrainEvents();
    }
    // True once at least n control posts have reached the server, or false after five seconds.
    // Arrival does not mean the answer has been handled, so the tests wait separately for the
    // message that follows.
    bool waitPosts(int n)
    {
        return kWaitFor([&] { return int(ctlBodies().size()) >= n; }, 5000);
    }

private Q_SLOTS:
    void init()
    {
        // A fixed window size keeps the layout equal from run to run. The environment comes first
        // because the POST handler and the view are attached to its server and window.
        m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720));
        m_source = std::make_unique<OfficeV3Source>();
        m_answers = {KScript::json(200, R"({"ok":true,"id":41,"code":"ABC123","dry":true})")};
        m_answered = 0;
        // The office is refused, so the view loads no world data, but the copy still comes along.
        // It holds two texts only, which is why other messages show as bare keys while a range
        // error reads "between 1 and 6".
        m_env->server->on("GET", kOffice, KScript::json(200, R"({"allowed":false,"copy":{
            "ov3_ctl_confirm_q":"{a} on {t}?","ov3_ctl_err_range":"between {min} and {max}{s}"}})"));
        m_env->server->on("POST", kOffice, [this](const KLocalHttpRequest &) {
            // Takes the answers in turn and repeats the last: with two answers, posts 1, 2 and 3
            // get the first, the second and the second again. The list must hold at least one
            // entry, since an empty one would give index -1.
            const KScript answer =
                m_answers.at(std::min<qsizetype>(m_answered, m_answers.size() - 1));
            ++m_answered;
            return answer;
        });
    }
    void cleanup()
    {
        // The overlays go before the view they were opened from, and the event loop is drained
        // after each step so that deferred deletions finish while the window still exists. The
        // guard covers an environment that was not set up. This also runs after a failed test,
        // which may have left a dialog open.
        if (m_env)
            overlays()->dismissAll();
        kDrainEvents();
        delete m_view.data();
        kDrainEvents();
        m_source.reset();
        m_env.reset();
    }

    // ---- Building rooms

    void receptionList()
    {
        Stage stage;
        kjson::Array waiting;
        // Fifteen visitors wait, three above the twelve the list shows, so the closing line must
        // read n=3. Each one's position equals its order, which lets the badges be checked as #1
        // to #12.
        for (int pos = 1; pos <= 15; ++pos)
            waiting.emplace_back(kjson::Object{{"key", "w" + std::to_string(pos)},
                                               {"first", "Guest" + std::to_string(pos)},
                                               {"product", "VelMail"},
                                               {"since", kNow - 600},
                                               {"pos", pos}});
        // The first visitor's `since` lies 300 seconds before kNow and so reads 5min. The second
        // has neither `since` nor `kind`, which covers the defaults.
        stage.v3->reception = parsed(R"({"available":true,"serving":[
            {"key":"s1","first":"Hiroshi","product":"VelCAD","kind":"report","since":1772420100},
            {"key":"s2","first":"Mariana","product":"Web Shop"}]})");
        // Added after the parse because that assignment replaced the whole reception object; set
        // earlier, the list would be lost.
        stage.v3->reception["waiting"] = waiting;
        const AiOfficeBlocks list = detailRecepList(stage.input());
        QCOMPARE(list.size(), 2 + 12 + 1);
        QCOMPARE(list.at(0).badge, QString("💬"));
        QCOMPARE(list.at(0).text, QString("Hiroshi · VelCAD · ov3_recep_report · "
                                          "ov3_recep_wait_for(m=5min)"));
        // Without `since` the visitor waits from now.
        QCOMPARE(list.at(1).text,
                 QString("Mariana · Web Shop · ov3_recep_chat · ov3_recep_wait_for(m=0min)"));
        for (int i = 0; i < 12; ++i)
            QCOMPARE(list.at(2 + i).badge, QString("#%1").arg(i + 1));
        QCOMPARE(list.last().text, QString("ov3_more(n=3)"));
        QVERIFY(list.last().dim);

        // An open reception with nobody in it says so, while an unavailable one shows a dash even
        // though its payload still lists a waiting visitor. A missing layer reads the same as an
        // unavailable reception.
        stage.v3->reception = parsed(R"({"available":true,"serving":[],"waiting":[]})");
        QCOMPARE(texts(detailRecepList(stage.input())), QStringList{"ov3_recep_none"});
        stage.v3->reception = parsed(R"({"available":false,"waiting":[{"key":"w"}]})");
        QCOMPARE(texts(detailRecepList(stage.input())), QStringList{"—"});
        QCOMPARE(texts(detailRecepList(stage.input(false))), QStringList{"—"});
    }

    void taskHub()
    {
        Stage stage;
        // Each task covers one case: running with a file, running without one, queued with reason
        // and requester, held by quota, and paused with nothing else. `done` has 23 values on
        // purpose, one short of a day, while `failed` has 24 that sum to 3.
        stage.v3->vps = parsed(R"({"tasks":[
            {"key":"t1","state":"running","title":"Banner","work":{"phase":"editing","now":"a.txt"}},
            {"key":"t2","state":"running","short":"Report","work":{"phase":"testing"}},
            {"key":"t3","state":"queue","queue_pos":2,"reason":"folder","reason_arg":"X",
             "name":"web-shop-3","who":"Ana","started":1772419800,"work":{"account":"acc-1"}},
            {"key":"t4","state":"quota","name":"quota-task"},
            {"key":"t5","state":"paused"}],
            "recent":[{"key":"r1","outcome":"done","short":"Menu"},
                      {"key":"r2","outcome":"failed","short":"Sync"}],
            "hours":{"started":[1,2],"done":[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1],
                     "failed":[0,0,0,0,0,0,0,0,0,2,0,0,0,0,0,0,0,0,0,0,0,0,0,1]}})");
        stage.v3->vps["hours"].as_object()["started"] = row({1, 2});
        ORoom &hub = stage.room("hub");
        const AiOfficeTabs tabs = detailHubTabs(stage.input(), hub);
        QCOMPARE(tabIds(tabs), (QStringList{"summary", "now", "today", "details"}));
        const QList<std::pair<QString, QString>> kpis = kpisOf(tabOf(tabs, "summary"));
        QCOMPARE(kpis.size(), 4);
        // Queue counts what is not running: the queued, the quota-held and the paused task make 3,
        // and the two running ones make the next figure.
        QCOMPARE(kpis.at(0), Kpi("3", "ov3_k_queue"));
        QCOMPARE(kpis.at(1), Kpi("2", "ov3_k_running"));
        // A row of 23 sums to 0; the chart keeps only rows of 24.
        QCOMPARE(kpis.at(2), Kpi("0", "ov3_k_done_today"));
        QCOMPARE(kpis.at(3), Kpi("3", "ov3_k_failed_today"));
        const AiOfficeBlock *chart = hoursOf(tabOf(tabs, "today"));
        QVERIFY(chart);
        // Of the three series only `started` and `failed` survive; the 23-value row is dropped
        // whole and is not padded.
        QCOMPARE(v3HoursKept(chart->rows).size(), 2);
        QCOMPARE(chart->note, QString("ov3_today_tasks"));

        // The current list: titles and the subtitles by state.
        const AiOfficeBlocks now = tabOf(tabs, "now");
        QCOMPARE(now.size(), 5);
        // The title is preferred, then the short text, then the name: "Banner" comes from title,
        // "Report" from short and "web-shop-3" from name. Only the first two texts are compared
        // where the further lines are not the point.
        QCOMPARE(detailRowTexts(now.at(0)).mid(0, 2),
                 (QStringList{"Banner", "ov3_editing(f=a.txt)"}));
        QCOMPARE(detailRowTexts(now.at(1)).mid(0, 2), (QStringList{"Report", "ov3_phase_testing"}));
        // One full row, line by line: position with the folder waited for, account with an unknown
        // model, and requester with age. `started` is 600 seconds before kNow, hence 10min.
        QCOMPARE(detailRowTexts(now.at(2)),
                 (QStringList{"web-shop-3", "ov3_queue_pos(n=2) · ov3_wait_for(name=X)",
                              "acc-1 · ov3_model_unknown",
                              "ov3_requested_by(name=Ana) · ov3_age(m=10min)"}));
        QCOMPARE(detailRowTexts(now.at(3)).mid(1, 2),
                 (QStringList{"ov3_phase_working", "ov3_account_unknown · ov3_model_unknown"}));
        // Outside the full view: generic names, the account wait, no secondary lines.
        stage.v3->view = QStringLiteral("basic");
        const AiOfficeBlocks basic = detailTaskList(stage.input(), false);
        QCOMPARE(detailRowTexts(basic.at(2)),
                 (QStringList{"ov3_team_name(k=T3)", "ov3_queue_pos(n=2) · ov3_account_wait"}));
        stage.v3->view = QStringLiteral("full");

        // Today's list falls back to `recent`.
        const AiOfficeBlocks today = tabOf(tabs, "today");
        // One block comes ahead of the two finished tasks, so the rows start at index 1. The
        // failed task carries no reason and falls back to the general error text.
        QCOMPARE(today.size(), 3);
        QCOMPARE(detailRowTexts(today.at(1)).mid(0, 2), (QStringList{"Menu", "ov3_done(name=)"}));
        QCOMPARE(detailRowTexts(today.at(2)).mid(0, 2),
                 (QStringList{"Sync", "ov3_feed_fail(name=,r=ov3_reason_error)"}));
        // An empty `today` list is an answer in itself: it stops the fall back to `recent`, so the
        // list says there is nothing although two recent tasks are still in the payload.
        stage.v3->vps["today"] = kjson::Array();
        QCOMPARE(texts(detailTaskList(stage.input(), true)), QStringList{"ov3_now_none"});

        // No figure for the key: the palette circle, no tap; with one, the tap selects.
        QVERIFY(!detailRowTexts(now.at(0)).isEmpty());
        // A row that can be tapped carries "selects" in its widget key, so the key shows whether a
        // figure was found without looking at the tap itself.
        QVERIFY(!now.at(0).key.contains(u"selects"));
        auto figure = v3Figure(stage, "task", R"({"key":"t1","state":"running"})");
        // The figure shares only the key t1 with the first task. Once it is in the simulation that
        // row becomes selectable, and the second row, whose key has no figure, must not.
        stage.sim->_addActor(figure);
        const AiOfficeBlocks withFigure = detailTaskList(stage.input(), false);
        QVERIFY(withFigure.at(0).key.contains(u"selects"));
        QVERIFY(!withFigure.at(1).key.contains(u"selects"));

        // Without the layer: none and zeros.
        const AiOfficeTabs bare = detailHubTabs(stage.input(false), hub);
        QCOMPARE(texts(tabOf(bare, "now")), QStringList{"ov3_now_none"});
        QCOMPARE(kpisOf(tabOf(bare, "summary")).at(0).first, QString("0"));
    }

    void serverRoom()
    {
        Stage stage;
        // The first machine has all its fields but the disk figure; the second is offline and has
        // no `build` map and no emulator total. They show how gaps read: a dash for the disk, no
        // build line, and 0 for the missing total.
        stage.v3->builds = parsed(R"({"available":true,
            "machines":[{"label":"Mac mini","online":true,"cpu_pct":41,"mem_used_pct":63,
                         "build":{"used":1,"total":2},"emu":{"used":1,"total":1},
                         "running":[{"name":"web-shop: release"}],"emulators":[{"name":"iPhone 15"}]},
                        {"label":"VPS 1","online":false,"kind":"vps","emu":{"used":1}}],
            "recent":[{"ok":true,"name":"velmail: ios"},{"ok":false,"name":"velcad: nightly"}],
            "totals":{"vagas_usadas":3,"vagas_total":6,"fila_build":2,"maquinas_online":1},
            "hours":{"ok":[0,1],"fail":[]}})");
        stage.v3->builds["hours"].as_object()["ok"] = row({0, 1});
        ORoom &server = stage.room("server");
        AiOfficeTabs tabs = detailServerTabs(stage.input(), server);
        // Both figures come from `totals` and not from adding up the machines: 3 of 6 slots in use
        // there, though the machines' own counts give other sums.
        QCOMPARE(kpisOf(tabOf(tabs, "summary")).at(0), Kpi("3/6", "BUILD+EMU"));
        QCOMPARE(kpisOf(tabOf(tabs, "summary")).at(1), Kpi("2", "ov3_k_queue"));
        const QStringList now = texts(tabOf(tabs, "now"));
        QVERIFY(now.contains("ov3_b_build: 1/2"));
        QVERIFY(now.contains("ov3_b_cpu(c=41,d=—,m=63)"));
        QVERIFY(now.contains("🔨 web-shop: release"));
        QVERIFY(now.contains("📱 iPhone 15"));
        QVERIFY(now.contains("VPS 1 · ov3_b_offline"));
        // A machine without a build map: no build line, the emulator line with 0 for the total.
        QCOMPARE(now.count("ov3_b_build: 1/2"), 1);
        QVERIFY(now.contains("ov3_b_emu: 1/0"));
        QVERIFY(now.contains("ov3_b_vps_note"));
        QVERIFY(now.contains("✔ velmail: ios"));
        QVERIFY(now.contains("✖ velcad: nightly"));
        QCOMPARE(hoursOf(tabOf(tabs, "today"))->note, QString("ov3_today_builds"));

        stage.v3->view = QStringLiteral("basic");
        // The summary and the current tab are joined so that a name hidden in one cannot slip
        // through in the other. Running jobs still show, but under general labels.
        const QStringList basic = texts(detailServerTabs(stage.input(), server).first().blocks +
                                        tabOf(detailServerTabs(stage.input(), server), "now"));
        QVERIFY(basic.contains("🔨 ov3_b_builder"));
        QVERIFY(basic.contains("📱 ov3_b_emu_actor"));
        QVERIFY(!basic.join('|').contains("ov3_b_cpu"));
        QVERIFY(!basic.join('|').contains("web-shop"));

        // No layer: the room's information list and zeros.
        tabs = detailServerTabs(stage.input(false), server);
        // Without the layer the tab falls back to the room's own information from the roomInfo
        // callback, and the counts read 0 and do not vanish.
        QCOMPARE(texts(tabOf(tabs, "now")), QStringList{"info:server"});
        QCOMPARE(kpisOf(tabOf(tabs, "summary")).at(0).first, QString("0/0"));
        QCOMPARE(kpisOf(tabOf(tabs, "summary")).at(2).first, QString("0"));
        // `available` false gives the same fallback as no layer at all, although machines and
        // recent builds are still in the payload.
        stage.v3->builds["available"] = false;
        QCOMPARE(texts(tabOf(detailServerTabs(stage.input(), server), "now")),
                 QStringList{"info:server"});
    }

    // ---- Product, project, lobby and game rooms

    void productRooms()
    {
        Stage stage;
        // velmail is listed twice with different totals to show which entry counts. The two dx:42
        // sales are stamped 3600 and 3000 seconds before kNow, which is 11:00 and 11:10 in Japan,
        // and one has a fractional amount.
        stage.v3->fronts = parsed(R"({"products":[
            {"key":"velmail","total":5,"active_now":1},
            {"key":"velmail","total":9,"active_now":4,"count":{"paid":3,"trial":0,"free":2},
             "series":{"active":[]},"flow":{"n":[]}}],
            "sales":[{"room":"dx:42","at":1772416800,"amount":1234,"product":"VelCAD","client":"Sakura"},
                     {"room":"dx:42","at":1772417400,"amount":12800.7,"product":"Web Shop"},
                     {"room":"saas:velmail","amount":4980,"product":"VelMail"}],
            "sales_total":{"flow":[]}})");
        stage.v3->fronts["sales_total"].as_object()["flow"] = row({0, 0, 3});
        // The later of two entries of a product is used.
        const AiOfficeTabs mail = detailProductTabs(stage.input(), stage.room("saas:velmail"));
        QCOMPARE(tabIds(mail), (QStringList{"summary", "now", "today", "sales", "details"}));
        const QList<std::pair<QString, QString>> kpis = kpisOf(tabOf(mail, "summary"));
        QCOMPARE(kpis.at(1), Kpi("9", "ov3_k_clients"));
        QCOMPARE(kpis.at(2), Kpi("4", "ov3_k_active"));
        QCOMPARE(kpis.at(3), Kpi("1", "ov3_k_sales_today"));
        // Tiers above 0, in order.
        const AiOfficeBlock &tiers = tabOf(mail, "summary").at(1);
        QCOMPARE(tiers.text, QString("ov3_tiers"));
        // The trial tier is 0 and so left out entirely, where a KPI of 0 might have been expected.
        QCOMPARE(tiers.children.at(0).kpis,
                 (QList<Kpi>{{"3", "ov3_tier_paid"}, {"2", "ov3_tier_free"}}));
        QCOMPARE(hoursOf(tabOf(mail, "today"))->note, QString("ov3_today_sampling"));
        // Both series stay listed although their payload arrays are empty, so the count here is of
        // named series and not of series with data.
        QCOMPARE(hoursOf(tabOf(mail, "today"))->rows.size(), 2);

        // A project room: its own two sales, their lines.
        const AiOfficeTabs dx = detailProductTabs(stage.input(), stage.room("dx:42"));
        QCOMPARE(kpisOf(tabOf(dx, "summary")).last(), Kpi("2", "ov3_k_sales_today"));
        const AiOfficeBlocks sales = tabOf(dx, "sales");
        // The total cuts each sale to whole yen before adding: 1,234 + 12,800 = 14,034. The sale's
        // own line rounds instead and shows 12,801, so the two figures differ by one on purpose in
        // these expectations.
        QCOMPARE(kpisOf(sales),
                 (QList<Kpi>{{"2", "ov3_k_sales_today"}, {"14,034 ¥", "ov3_k_amount"}}));
        QCOMPARE(sales.at(1).text, QString("11:00  1,234 ¥  VelCAD · Sakura"));
        // A sale without a client ends after the product, with no separator left hanging.
        QCOMPARE(sales.at(2).text, QString("11:10  12,801 ¥  Web Shop"));
        QCOMPARE(sales.last().text, QString("ov3_sales_src"));
        QCOMPARE(hoursOf(tabOf(dx, "today"))->note, QString("ov3_today_events"));

        // Outside the full view: no sales KPI, no sales tab.
        stage.v3->view = QStringLiteral("basic");
        // Tab and KPI must go together: one KPI is left in the summary, and the tab list has no
        // "sales" entry, not merely an empty one.
        const AiOfficeTabs hidden = detailProductTabs(stage.input(), stage.room("dx:42"));
        QCOMPARE(tabIds(hidden), (QStringList{"summary", "now", "today", "details"}));
        QCOMPARE(kpisOf(tabOf(hidden, "summary")).size(), 1);
        stage.v3->view = QStringLiteral("full");

        // The client lobby: every sale, and the day's flow.
        const AiOfficeTabs lobby = detailProductTabs(stage.input(), stage.room("saaslobby"));
        // Counts the sales list across all rooms. The chart's total below is also 3, but it comes
        // from `sales_total`, so the two agree only through the values chosen here.
        QCOMPARE(kpisOf(tabOf(lobby, "sales")).at(0).first, QString("3"));
        const AiOfficeBlock *flow = hoursOf(tabOf(lobby, "today"));
        QCOMPARE(flow->note, QString("ov3_today_sales"));
        QCOMPARE(flow->rows.at(0).label, QString("ov3_lg_sales"));
        QCOMPARE(flow->rows.at(0).total(), 3);

        // No layer: the people KPI and the room's events.
        stage.occupants = {std::make_shared<OActor>(QStringLiteral("person"), 1, kjson::Object())};
        stage.occupants[0]->name = QStringLiteral("Ana");
        const AiOfficeTabs bare = detailProductTabs(stage.input(false), stage.room("saas:velmail"));
        QCOMPARE(kpisOf(tabOf(bare, "summary")), (QList<Kpi>{{"1", "ov3_k_people"}}));
        QCOMPARE(hoursOf(tabOf(bare, "today"))->rows.at(0).label, QString("ov3_lg_events"));
        QCOMPARE(tabOf(bare, "now").at(0).text, QString("Ana · st:Ana"));
        QVERIFY(bool(tabOf(bare, "now").at(0).tap));
    }

    void salesTotals()
    {
        QList<OV3Sale> sales;
        for (const char *json :
             {R"({"amount":1.9})", R"({"amount":-0.9})", R"({"amount":"5"})", R"({"amount":1e300})",
              R"({"amount":9000000000000000000})", R"({"amount":9000000000000000000})", R"({})"})
            sales.append(OV3Sale::fromJson(parsed(json)));
        // 1 + 0 + 0 (a text) + 0 (out of range) + two large ones, held at the 64-bit limit.
        QCOMPARE(yenSum(sales), std::numeric_limits<qint64>::max());
        // The first four amounts alone: 1.9 is cut to 1, -0.9 is cut to 0 and does not become -1,
        // and the text and the huge number count as 0. The full list adds 9e18 twice, more than 64
        // bits hold, and must stop at the limit and not wrap to a negative sum.
        QCOMPARE(yenSum(sales.mid(0, 4)), qint64(1));
    }

    void gameRooms()
    {
        Stage stage;
        kjson::Array roster;
        // The first player has an empty name, which must show as a dash. Ten are on the roster but
        // eleven are playing, so the two counts can be told apart below.
        for (int i = 0; i < 10; ++i)
            roster.emplace_back(kjson::Object{{"first", i == 0 ? "" : "P" + std::to_string(i)},
                                              {"level", i},
                                              {"platform", "ios"}});
        kjson::Object game{{"players", 11}};
        game["roster"] = roster;
        AiOfficeBlocks now = gameNow(stage.input(), game);
        QCOMPARE(now.size(), 1);
        QCOMPARE(now.at(0).text, QString("🎮 ov3_g_playing(n=11)"));
        // Eight players and one closing line. That line says 3 because it counts from the players,
        // 11 - 8, and not from the ten on the roster.
        QCOMPARE(now.at(0).children.size(), 9);
        QCOMPARE(detailRowTexts(now.at(0).children.at(0)).mid(0, 2),
                 (QStringList{"—", "ov3_g_lv(n=0) · IOS"}));
        QCOMPARE(now.at(0).children.last().text, QString("ov3_more(n=3)"));

        stage.v3->view = QStringLiteral("basic");
        now = gameNow(stage.input(), game);
        // The headline with the number of players stays outside the full view; only the people
        // under it are hidden.
        QVERIFY(now.at(0).children.isEmpty());
        stage.v3->view = QStringLiteral("full");
        // The player count decides: with 0 the section says nobody plays, though the roster still
        // holds ten entries. A count that is not a number is treated like a game without a source,
        // the same as a null record.
        game["players"] = 0;
        QCOMPARE(texts(gameNow(stage.input(), game)),
                 (QStringList{"🎮 ov3_g_playing(n=0)", "ov3_g_none"}));
        game["players"] = "x";
        QCOMPARE(texts(gameNow(stage.input(), game)), QStringList{"ov3_g_nosrc"});
        QCOMPARE(texts(detailGameNow(stage.input(), nullptr)), QStringList{"ov3_g_nosrc"});

        // In a game room the section comes before the occupants; the details name the source.
        stage.sim->games[QStringLiteral("game:arcade")] = parsed(R"({"players":2,"roster":[]})");
        const AiOfficeTabs tabs = detailProductTabs(stage.input(), stage.room("game:arcade"));
        QCOMPARE(tabOf(tabs, "now").at(0).text, QString("🎮 ov3_g_playing(n=2)"));
        QCOMPARE(tabOf(tabs, "now").at(1).text, QString("ov3_now_none"));
        QCOMPARE(tabOf(tabs, "details").at(0).text, QString("ov3_g_src"));
    }

    void roomEvents()
    {
        // Covers one and two digit hours, a time inside other words, an hour past the end of the
        // day, a text without digits, another room's event and one without a time.
        const kjson::Object world = parsed(R"({"events":[
            {"focus":"dept:3","time":"9:05"},{"focus":"dept:3","time":"09:59"},
            {"focus":"dept:3","time":"at 21:10"},{"focus":"dept:3","time":"25:00"},
            {"focus":"dept:3","time":"noon"},{"focus":"dept:4","time":"9:00"},
            {"focus":"dept:3"}]})");
        const QList<int> counts = roomEventHours(world, "dept:3");
        QCOMPARE(counts.size(), 24);
        QCOMPARE(counts.at(9), 2);
        QCOMPARE(counts.at(21), 1);
        // The hour wraps around the day: 25 counts at 25 - 24 = 1. Together with two events at 9
        // and one at 21 this makes the total of 4, so "noon", the missing time and the other
        // room's event are counted nowhere.
        QCOMPARE(counts.at(1), 1);
        QCOMPARE(std::accumulate(counts.begin(), counts.end(), 0), 4);
    }

    void presenceRooms()
    {
        Stage stage;
        // A product listed under `missing` makes the room's figures incomplete and brings up the
        // partial notice; the second room has an empty list and must not show it.
        stage.v3->presence->rooms.insert("saas:my_app",
                                         parsed(R"({"today":61,"missing":["velmail"]})"));
        stage.v3->presence->rooms.insert("saas:velcad", parsed(R"({"missing":[]})"));
        // Five users more than the 40 the room shows. User 0 is anonymous and user 1 has a photo,
        // so the first two tiles cover the special pictures and the rest are plain.
        for (int i = 0; i < 45; ++i) {
            kjson::Object person = parsed(R"({"rooms":[{"key":"saas:my_app","version":"2.1"}]})");
            person["name"] = "User " + std::to_string(i);
            if (i == 0)
                person["anonymous"] = true;
            if (i == 1)
                person["photo"] = "/p/1.jpg";
            stage.v3->presence->people.append(person);
        }
        stage.v3->presence->people.append(parsed(
            R"({"name":"Cad","rooms":[{"key":"saas:velcad","version":"9","instances":2}]})"));
        stage.v3->presence->people.append(
            parsed(R"({"name":"Cad2","rooms":[{"key":"saas:velcad"}]})"));
        // The room key has an underscore and the first task's name a hyphen, yet they belong
        // together. "myapp-build" has neither and must not be matched, so exactly one task tile is
        // expected.
        stage.v3->vps = parsed(R"({"tasks":[
            {"key":"k1","name":"my-app-build-3","title":"Build 3","state":"queue","queue_pos":1},
            {"key":"k2","name":"myapp-build","state":"running"}]})");
        const AiOfficeTabs tabs = detailPresenceTabs(stage.input(), stage.room("saas:my_app"));
        QCOMPARE(tabIds(tabs), (QStringList{"summary", "now", "today", "details"}));
        const AiOfficeBlocks &now = tabOf(tabs, "now");
        // Suffix, legend, partial, one task tile, then 40 users.
        QCOMPARE(now.at(1).text, QString("ov3_p_legend"));
        QCOMPARE(now.at(2).text, QString("ov3_p_partial"));
        QCOMPARE(detailRowTexts(now.at(3)), (QStringList{"Build 3", "ov3_queue_pos(n=1)"}));
        QCOMPARE(now.size(), 4 + 40);
        QVERIFY(now.at(4).key.startsWith(QString("row") + QChar(0x1F) + "outline"));
        // An anonymous user gets the general name, although the payload does carry "User 0".
        QCOMPARE(detailRowTexts(now.at(4)), (QStringList{"ov3_p_user", "2.1"}));
        QVERIFY(now.at(5).key.startsWith(QString("row") + QChar(0x1F) + "photo"));
        QCOMPARE(texts(tabOf(tabs, "today")), (QStringList{"ov3_p_today: 61", "ov3_p_legend"}));
        QVERIFY(texts(tabOf(tabs, "summary")).contains("info:saas:my_app"));

        const AiOfficeBlocks cad =
            tabOf(detailPresenceTabs(stage.input(), stage.room("saas:velcad")), "now");
        QCOMPARE(cad.size(), 2 + 2);
        QCOMPARE(detailRowTexts(cad.at(2)).at(1), QString("9 · 2 ov3_p_instances"));
        // A user without a version keeps the separator with nothing before it, and a missing
        // instance count reads as 1.
        QCOMPARE(detailRowTexts(cad.at(3)).at(1), QString(" · 1 ov3_p_instances"));
    }

    // ---- Figures

    void staffAndAgents()
    {
        Stage stage;
        auto agent = std::make_shared<OActor>(QStringLiteral("agent"), 12, kjson::Object());
        agent->name = QStringLiteral("Kai");
        stage.sim->live = parsed(R"({"events":[
            {"agent_uid":12,"created_at":"2026-03-02 09:15:00"},
            {"agent_uid":12,"created_at":"2026-03-02 25:00"},
            {"agent_uid":12,"created_at":"2026-03-02 1"},
            {"agent_uid":12,"created_at":"2026-03-02 xx:00"},
            {"agent_uid":12,"created_at":"2026-03-01 09:15:00"},
            {"agent_uid":"12","created_at":"2026-03-02 09:30:00"},
            {"agent_uid":13,"created_at":"2026-03-02 09:15:00"}]})");
        // The agent id matches as a number or as a text, giving two events at 9. The event of the
        // day before and the one of agent 13 do not count. The three with odd times put one at
        // hour 1 and one at hour 0, and the third is left out, which the total of 4 confirms.
        const QList<int> counts = detailAgentEvHours(stage.input(), 12);
        QCOMPARE(counts.at(9), 2);
        QCOMPARE(counts.at(1), 1);
        QCOMPARE(counts.at(0), 1);
        QCOMPARE(std::accumulate(counts.begin(), counts.end(), 0), 4);

        // In a corridor: the status line and no room KPI.
        const ORoom *corridor = nullptr;
        for (const ORoom &room : stage.world->rooms) {
            // The corridor must be over one tile wide and high, because the agent is placed one
            // tile in from its corner; in a narrower one that spot would lie outside.
            if (room.corridor && room.w > 1 && room.h > 1) {
                corridor = &room;
                break;
            }
        }
        QVERIFY(corridor);
        // From tiles to position: the corner plus one tile, times 16, plus an offset that stays
        // inside that tile (8 across, 11 down). The details find the agent's room from this
        // position alone.
        agent->x = (corridor->x + 1) * 16 + 8;
        agent->y = (corridor->y + 1) * 16 + 11;
        AiOfficeTabs tabs = detailActorTabs(stage.input(), agent);
        QCOMPARE(texts(tabOf(tabs, "summary")), QStringList{"st:Kai"});
        QCOMPARE(tabOf(tabs, "today").at(0).rows.at(0).label, QString("ov3_lg_events"));
        QCOMPARE(tabOf(tabs, "today").at(0).rows.at(0).total(), 4);
        const ORoom &lobby = *stage.world->roomOf("lobby");
        agent->x = (lobby.x + 1) * 16 + 8;
        agent->y = (lobby.y + 1) * 16 + 11;
        tabs = detailActorTabs(stage.input(), agent);
        QCOMPARE(kpisOf(tabOf(tabs, "summary")), (QList<Kpi>{{"name:lobby", "room_label"}}));

        // The busy resolver's steps, in the full view only.
        stage.v3->vps = parsed(R"({"resolver":[{"busy":false,"actions":[{"ts":"1","step":"no"}]},
            {"busy":true,"actions":[]},
            {"busy":true,"actions":[{"ts":"09:01","step":"reads"},{"step":"writes"}]}]})");
        agent->intent = OIntent{};
        agent->intent->requester = parsed(R"({"name":"Rita"})");
        QCOMPARE(
            texts(detailActorInfo(stage.input(), *agent)),
            (QStringList{"st:Kai", "Rita", "ov3_resolver_actions", "09:01  reads", "  writes"}));
        stage.v3->view = QStringLiteral("basic");
        // The requester's name stays outside the full view; only the resolver's heading and steps
        // go.
        QCOMPARE(texts(detailActorInfo(stage.input(), *agent)), (QStringList{"st:Kai", "Rita"}));
        // A staff member's chart has no series.
        auto person = std::make_shared<OActor>(QStringLiteral("person"), 3, kjson::Object());
        QVERIFY(tabOf(detailActorTabs(stage.input(), person), "today").at(0).rows.isEmpty());
        // A presence user.
        person->data["presence"] = kjson::Object();
        QCOMPARE(texts(detailActorInfo(stage.input(), *person)),
                 (QStringList{"ov3_p_online", "ov3_p_legend"}));
    }

    void buildJobsAndReception()
    {
        Stage stage;
        stage.v3->builds =
            parsed(R"({"totals":{"vagas_usadas":1,"vagas_total":4,"maquinas_online":2}})");
        auto job = v3Figure(stage, "build",
                            R"({"key":"b1","mlabel":"Mac mini","name":"web-shop","step":"Swift",
                                "started":1772420040})");
        // The first text is skipped here and only the lines after it are compared. `started` is
        // 360 seconds before kNow, hence 6min.
        QStringList info = texts(detailActorInfo(stage.input(), *job));
        QCOMPARE(info.mid(1), (QStringList{"Mac mini", "web-shop", "ov3_b_step(s=Swift)",
                                           "ov3_running_for(m=6min)", "ov3_b_src"}));
        QCOMPARE(kpisOf(tabOf(detailActorTabs(stage.input(), job), "summary")),
                 (QList<Kpi>{{"1/4", "BUILD+EMU"}, {"2", "ov3_k_machines"}}));
        stage.v3->view = QStringLiteral("basic");
        info = texts(detailActorInfo(stage.input(), *job));
        // The job's name and step are hidden, while the machine's label and the running time may
        // still be seen.
        QCOMPARE(info.mid(1), (QStringList{"Mac mini", "ov3_running_for(m=6min)", "ov3_b_src"}));

        auto attendant = v3Figure(stage, "ratt", R"({"key":"att3"})");
        QCOMPARE(texts(tabOf(detailActorTabs(stage.input(), attendant), "details")),
                 QStringList{"ov3_recep_src"});
        auto visitor = v3Figure(
            stage, "rclient", R"({"key":"c1","kind":"report","product":"VelMail","handoff":true})");
        QCOMPARE(texts(tabOf(detailActorTabs(stage.input(), visitor), "details")),
                 (QStringList{"ov3_recep_report · VelMail · ov3_recep_handoff", "ov3_recep_src"}));
        // A visitor's lines are made by the details tab itself, so the general information list
        // stays empty and the tab does not repeat them.
        QVERIFY(detailActorInfo(stage.input(), *visitor).isEmpty());
    }

    void aiTasks()
    {
        Stage stage;
        // The reason "slot" names a limit, and that number comes from here and not from the task:
        // total 4 gives n=4.
        stage.v3->vps = parsed(R"({"slots":{"total":4}})");
        auto task = v3Figure(stage, "task",
                             R"({"key":"t1","name":"web-shop-3","state":"quota","reason":"slot",
                                 "title":"Banner","who":"Ana","work":{"phase":"planning",
                                 "now":"reads","files":3,"account":"acc","model":"m-1",
                                 "median_secs":150,"actions":[{"ts":"09:01","text":"edit"}]}})");
        AiOfficeTabs tabs = detailActorTabs(stage.input(), task);
        // No `started` gives a dash and not a zero time. There is no queue KPI either, since the
        // task has no position yet.
        QCOMPARE(kpisOf(tabOf(tabs, "summary")),
                 (QList<Kpi>{{"—", "ov3_k_running_for"}, {"3", "ov3_k_files"}}));
        QVERIFY(texts(tabOf(tabs, "summary")).contains("Banner"));
        QCOMPARE(texts(tabOf(tabs, "now")),
                 (QStringList{"ov3_phase_planning · reads", "09:01  ✎ edit", "ov3_note_actions"}));
        QStringList details = texts(tabOf(tabs, "details"));
        QVERIFY(details.contains("ov3_reason_slot(n=4)"));
        QVERIFY(details.contains("ov3_account: acc"));
        QVERIFY(details.contains("ov3_model: m-1"));
        QVERIFY(details.contains("Ana"));
        // Minutes are rounded to the nearest: 150 seconds are 2.5 and show 3, and the 89 seconds
        // set further down are 1.48 and show 1.
        QVERIFY(details.contains("ov3_median(m=3)"));
        // The controls come last.
        QVERIFY(tabOf(tabs, "details").last().key.startsWith(u"ctl"));

        // The companion record is changed in place and the tabs are built again from it, so each
        // later check carries on from the state left here. With a reason the texts do not know,
        // the line falls back to one chosen by the task's state.
        task->v3Actor->data["reason"] = "other";
        task->v3Actor->data["state"] = "queue";
        task->v3Actor->data["queue_pos"] = 2;
        task->v3Actor->data["started"] = kNow - 3600;
        task->v3Actor->data["work"].as_object()["median_secs"] = 89;
        tabs = detailActorTabs(stage.input(), task);
        QCOMPARE(kpisOf(tabOf(tabs, "summary")).at(0).first, QString("1h00"));
        QCOMPARE(kpisOf(tabOf(tabs, "summary")).at(2), Kpi("#2", "ov3_k_queue"));
        details = texts(tabOf(tabs, "details"));
        QVERIFY(details.contains("ov3_phase_waiting"));
        QVERIFY(details.contains("ov3_median(m=1)"));
        task->v3Actor->data["state"] = "quota";
        QVERIFY(texts(tabOf(detailActorTabs(stage.input(), task), "details"))
                    .contains("ov3_phase_quota"));
        // Zero, a negative number and a number sent as a text all leave the median line out, and
        // do not show 0min.
        for (const char *median : {"0", "-5", "\"90\""}) {
            task->v3Actor->data["work"].as_object()["median_secs"] =
                kjson::parse(QByteArray(median)).value();
            QVERIFY2(!texts(tabOf(detailActorTabs(stage.input(), task), "details"))
                          .join('|')
                          .contains("ov3_median"),
                     median);
        }

        // Outside the full view: no title, engine, requester or actions.
        stage.v3->view = QStringLiteral("basic");
        tabs = detailActorTabs(stage.input(), task);
        QVERIFY(!texts(tabOf(tabs, "summary")).contains("Banner"));
        // The phase and its short note stay visible outside the full view. The list of actions is
        // replaced by a line saying there are none to show.
        QCOMPARE(texts(tabOf(tabs, "now")),
                 (QStringList{"ov3_phase_planning · reads", "ov3_no_actions", "ov3_note_actions"}));
        details = texts(tabOf(tabs, "details"));
        QVERIFY(!details.contains("ov3_sec_engine"));
        QVERIFY(!details.contains("Ana"));

        // A failure without a reason.
        auto failed = v3Figure(stage, "task", R"({"key":"t9","state":"running"})",
                               parsed(R"({"retry":false})"));
        details = texts(tabOf(detailActorTabs(stage.input(), failed), "details"));
        QCOMPARE(details.mid(0, 3),
                 (QStringList{"ov3_sec_result", "⚠ ov3_reason_error", "ov3_retry_no"}));
        QVERIFY(!details.contains("ov3_sec_queue"));
    }

    void nothingLeaksOutsideFullView()
    {
        Stage stage;
        // One marker word for each kind of value that must stay hidden. They are spread over the
        // payloads below in the fields where such values arrive, so the marker in a failure
        // message tells which kind got out.
        const QStringList secrets{"SecretName",   "SecretTitle",   "SecretMachine", "SecretRoster",
                                  "SecretEngine", "SecretWho",     "SecretAction",  "SecretJob",
                                  "SecretStep",   "SecretVisitor", "SecretSale"};
        stage.v3->view = QStringLiteral("basic");
        stage.v3->vps = parsed(R"({"tasks":[{"key":"t1","state":"queue","title":"SecretTitle",
            "short":"SecretName","name":"SecretName","who":"SecretWho","reason":"folder",
            "reason_arg":"SecretName","work":{"account":"SecretEngine","model":"SecretEngine"}}],
            "today":[{"key":"t2","short":"SecretName","outcome":"done"}],
            "resolver":[{"busy":true,"actions":[{"ts":"1","step":"SecretStep"}]}]})");
        stage.v3->builds = parsed(R"({"available":true,"machines":[{"label":"Mac","online":true,
            "cpu_pct":"SecretMachine","running":[{"name":"SecretJob"}],
            "emulators":[{"name":"SecretJob"}]}],"recent":[{"ok":true,"name":"SecretJob"}]})");
        stage.v3->reception = parsed(R"({"available":true,"serving":[{"key":"c1",
            "first":"SecretVisitor"}],"waiting":[]})");
        stage.v3->fronts = parsed(R"({"sales":[{"room":"dx:42","product":"SecretSale"}]})");
        stage.sim->games[QStringLiteral("game:arcade")] =
            parsed(R"({"players":3,"roster":[{"first":"SecretRoster"}]})");
        stage.v3->presence->rooms.insert("saas:my_app", parsed("{}"));
        // Its name matches the room saas:my_app, so the presence tabs have a task to draw, whose
        // title must not appear.
        stage.v3->vps["tasks"].as_array().emplace_back(
            parsed(R"({"key":"t3","name":"my-app-1","title":"SecretTitle"})"));
        const auto task = v3Figure(stage, "task", R"({"key":"t1","name":"SecretName",
            "title":"SecretTitle","who":"SecretWho","state":"queue",
            "work":{"account":"SecretEngine","model":"SecretEngine",
                    "actions":[{"ts":"1","text":"SecretAction"}]}})");
        const auto job = v3Figure(stage, "build", R"({"key":"b1","name":"SecretJob",
            "step":"SecretStep"})");
        auto agent = std::make_shared<OActor>(QStringLiteral("agent"), 12, kjson::Object());

        QList<AiOfficeTabs> all;
        for (const char *room :
             {"server", "lobby", "hub", "dx:42", "saaslobby", "game:arcade", "saas:my_app"}) {
            const ORoom &place = stage.room(room);
            // The room key picks the builder, with the product tabs for the remaining keys, so one
            // loop covers each kind of room tab.
            all.append(QString(room) == u"server"        ? detailServerTabs(stage.input(), place)
                       : QString(room) == u"lobby"       ? detailLobbyTabs(stage.input())
                       : QString(room) == u"hub"         ? detailHubTabs(stage.input(), place)
                       : QString(room) == u"saas:my_app" ? detailPresenceTabs(stage.input(), place)
                                                         : detailProductTabs(stage.input(), place));
        }
        for (const auto &actor : {task, job, agent})
            all.append(detailActorTabs(stage.input(), actor));
        // The information lists are added as a made-up tab so that the same loop searches them.
        all.append({{QStringLiteral("info"), detailActorInfo(stage.input(), *agent) +
                                                 detailActorInfo(stage.input(), *job) +
                                                 *detailServerInfo(stage.input())}});
        int blocks = 0;
        for (const AiOfficeTabs &tabs : all) {
            for (const AiOfficeTab &tab : tabs) {
                // The search covers widget keys and nested blocks too, because texts() collects
                // both; a value placed only in a key would be found.
                const QString shown = texts(tab.blocks).join(u'|');
                blocks += int(tab.blocks.size());
                for (const QString &secret : secrets)
                    QVERIFY2(!shown.contains(secret), qPrintable(tab.id + ": " + shown));
            }
        }
        // Keeps the test from passing on nothing: builders that returned empty lists would leak no
        // text either.
        QVERIFY(blocks > 40);
    }

    // ---- The operator's controls

    void controlSections()
    {
        const kjson::Object can = parsed(R"({"can":true})");
        // Makes the section for one task, with defaults for the common case that the operator may
        // act and posts are possible. A null state leaves the field out altogether, which is not
        // the same as an empty one.
        auto section = [&](const char *state, const kjson::Object &ctl = parsed(R"({"can":true})"),
                           bool canPost = true, const char *name = "t-1") {
            kjson::Object task{{"name", name}};
            if (state)
                task["state"] = state;
            return ctlSection(testTr, ctl, canPost, task);
        };
        // A queued task offers the most. The sets narrow by state below: a paused one can be
        // resumed, and a running or stateless one leaves only the log and the slots.
        QCOMPARE(section("queue").actions,
                 (QStringList{"view", "priority", "skip", "pause", "defer", "slots"}));
        QCOMPARE(section("queue").labels.last(), QString("ov3_ctl_slots (1–6)"));
        QCOMPARE(section("queue").labels.at(1), QString("ov3_ctl_priority"));
        QCOMPARE(section("paused").actions, (QStringList{"view", "resume", "slots"}));
        QCOMPARE(section("running").actions, (QStringList{"view", "slots"}));
        QCOMPARE(section("running").notes, (QStringList{"ov3_ctl_running_note", "ov3_ctl_note"}));
        QCOMPARE(section(nullptr).actions, (QStringList{"view", "slots"}));
        QCOMPARE(section("quota").notes, QStringList{"ov3_ctl_note"});
        QCOMPARE(section("queue").title, QString("ov3_ctl_title"));
        // View only: no `can`, no posts, or an unnamed task.
        for (const AiOfficeCtlSection &viewOnly :
             {section("queue", parsed("{}")), section("queue", parsed(R"({"can":"true"})")),
              section("queue", can, false), section("queue", can, true, "")}) {
            QVERIFY(!viewOnly.canAct);
            QVERIFY(viewOnly.actions.isEmpty());
            QCOMPARE(viewOnly.notes, QStringList{"👁 ov3_ctl_viewonly"});
        }
        QCOMPARE(section("queue", parsed(R"({"can":true,"dry":true})")).title,
                 QString("ov3_ctl_title · ov3_ctl_dry"));

        // Only a code of exactly six characters is split in two groups for reading; five or seven
        // are shown as they came.
        QCOMPARE(ctlCodeShown("ABC123"), QString("ABC 123"));
        QCOMPARE(ctlCodeShown("ABCDE"), QString("ABCDE"));
        QCOMPARE(ctlCodeShown("ABCDEFG"), QString("ABCDEFG"));
        QCOMPARE(ctlErr(testTr, OCtlAnswer::fromJson(
                                    parsed(R"({"ok":false,"error":"range","min":1,"max":6})"))),
                 QString("ov3_ctl_err_range(max=6,min=1,s=)"));
        // Without an error word the general text is used, and the answer's state fills the
        // placeholder s. Numbers that are missing become empty texts.
        QCOMPARE(ctlErr(testTr, OCtlAnswer::fromJson(parsed(R"({"ok":false,"state":"done"})"))),
                 QString("ov3_ctl_err_http(max=,min=,s=done)"));
        QCOMPARE(kjson::serialize(ctlRequestBody("defer", "t-1", 30)),
                 QByteArray(R"({"op":"request","action":"defer","task":"t-1","arg":30})"));
        // Without an argument the field is left out of the body, not sent as null.
        QCOMPARE(kjson::serialize(ctlRequestBody("priority", "t-1", std::nullopt)),
                 QByteArray(R"({"op":"request","action":"priority","task":"t-1"})"));
    }

    void deferConfirmedInDryRun()
    {
        view();
        // Every message while the action runs, to find the codes in none.
        static QStringList logged;
        logged.clear();
        const QtMessageHandler before =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
                logged.append(text);
            });
        // A failed check returns from the function at once, so the handler and the logging rules
        // are put back by guards. Otherwise the tests after this one would write their messages
        // into this list.
        const auto restore = qScopeGuard([before] { qInstallMessageHandler(before); });
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        const auto quiet = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
        // Set before the action starts: the first answer opens the confirmation dialog, the second
        // is the reply to the typed code.
        m_answers = {KScript::json(200, R"({"ok":true,"id":41,"code":"ABC123","dry":true})"),
                     KScript::json(200, R"({"ok":true,"state":"dry_run"})")};
        ctlRun(m_view, m_view.data(), "defer", "t-1", 30);
        QVERIFY(
            kWaitFor([&] { return top() && top()->findChild<QLineEdit *>("office-ctl-typed"); }));
        QCOMPARE(kjson::serialize(ctlBodies().at(0)),
                 QByteArray(R"({"op":"request","action":"defer","task":"t-1","arg":30})"));
        QWidget *dialog = top();
        QCOMPARE(dialog->findChild<QLabel *>("office-ctl-code")->text(), QString("ABC 123"));
        QCOMPARE(dialog->findChild<QLabel *>("office-ctl-dry")->text(),
                 QString("ov3_ctl_dry_text"));
        auto *typed = dialog->findChild<QLineEdit *>("office-ctl-typed");
        // Six characters and the space shown between the groups, so a code copied as displayed
        // still fits.
        QCOMPARE(typed->maxLength(), 7);
        QVERIFY(kWaitFor([&] { return typed->hasFocus(); }));
        // Typed in lower case with stray spaces, and wrong besides: the body below must carry it
        // exactly as typed, since judging the code is left to the server.
        typed->setText(" ab 12");
        QTest::mouseClick(dialog->findChild<QPushButton *>("office-ctl-confirm"), Qt::LeftButton);
        QVERIFY(waitPosts(2));
        QCOMPARE(kjson::serialize(ctlBodies().at(1)),
                 QByteArray(R"({"op":"confirm","id":41,"code":" ab 12"})"));
        QVERIFY(kWaitFor([&] { return snack() == u"ov3_ctl_done_dry"; }));
        // Neither the issued code nor the typed one may appear in a message, with debug output
        // switched on for each category.
        for (const QString &line : std::as_const(logged)) {
            QVERIFY2(!line.contains(u"ABC123") && !line.contains(u"ab 12"), qPrintable(line));
        }
    }

    void slotsPickedAndQuestioned()
    {
        view();
        m_answers = {KScript::json(200, R"({"ok":true,"id":"c-7","code":"XY9"})"),
                     KScript::json(200, R"({"ok":true,"state":"queued"})")};
        // A dismissed picker sends nothing.
        ctlRun(m_view, m_view.data(), "slots", "", std::nullopt);
        QVERIFY(kWaitFor(
            [&] { return top() && top()->findChild<QPushButton *>("office-ctl-slot-4"); }));
        overlays()->dismissTop();
        kDrainEvents();
        QVERIFY(ctlBodies().isEmpty());

        ctlRun(m_view, m_view.data(), "slots", "", std::nullopt);
        QVERIFY(kWaitFor(
            [&] { return top() && top()->findChild<QPushButton *>("office-ctl-slot-4"); }));
        // The picked number becomes the argument, so the request carries 4. The task stays empty
        // because the slots belong to the whole system.
        QTest::mouseClick(top()->findChild<QPushButton *>("office-ctl-slot-4"), Qt::LeftButton);
        QVERIFY(
            kWaitFor([&] { return top() && top()->findChild<QLineEdit *>("office-ctl-typed"); }));
        QCOMPARE(kjson::serialize(ctlBodies().at(0)),
                 QByteArray(R"({"op":"request","action":"slots","task":"","arg":4})"));
        QCOMPARE(top()->findChild<QLabel *>("office-ctl-code")->text(), QString("XY9"));
        // The answer has no `dry` field, so the label must not exist at all, not merely be blank.
        QVERIFY(!top()->findChild<QLabel *>("office-ctl-dry"));
        top()->findChild<QLineEdit *>("office-ctl-typed")->setText("XY9");
        QTest::mouseClick(top()->findChild<QPushButton *>("office-ctl-confirm"), Qt::LeftButton);
        QVERIFY(waitPosts(2));
        // The id goes back as it came (a text stays a text).
        QCOMPARE(kjson::serialize(ctlBodies().at(1)),
                 QByteArray(R"({"op":"confirm","id":"c-7","code":"XY9"})"));
        QVERIFY(kWaitFor([&] { return snack() == u"ov3_ctl_done_queued"; }));
    }

    void slotsQuestionNamesTheSystem()
    {
        view();
        m_answers = {KScript::json(200, R"({"ok":true,"id":1,"code":"123456"})")};
        // With the number already given no picker opens, and the action goes straight to the
        // request and its confirmation.
        ctlRun(m_view, m_view.data(), "slots", "", 4);
        QVERIFY(
            kWaitFor([&] { return top() && top()->findChild<QLineEdit *>("office-ctl-typed"); }));
        QStringList shown;
        for (QLabel *label : top()->findChildren<QLabel *>())
            shown.append(label->text());
        // The server's text "{a} on {t}?" is filled with the action and its number, and with the
        // name for the system because the task is empty.
        QVERIFY(shown.contains("ov3_ctl_slots → 4 on ov3_ctl_system?"));
        QCOMPARE(shown.count("123 456"), 1);
        // Closing the confirmation sends no confirm.
        QTest::mouseClick(top()->findChild<QPushButton *>("office-ctl-close"), Qt::LeftButton);
        kDrainEvents();
        QCOMPARE(ctlBodies().size(), 1);
        QCOMPARE(snack(), QString());
    }

    void outcomes_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("requestStatus");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("confirmStatus");
        QTest::addColumn<QByteArray>("confirm");
        QTest::addColumn<QString>("shown");
        // A good first answer for the rows that get as far as the confirmation. In those rows
        // confirmStatus is not 0; 0 means that no confirmation may be sent, and -1 stands for a
        // dropped connection.
        const QByteArray code = R"({"ok":true,"id":41,"code":"ABC123"})";
        QTest::newRow("range") << "priority" << 200
                               << QByteArray(R"({"ok":false,"error":"range","min":1,"max":6})") << 0
                               << QByteArray() << "between 1 and 6";
        QTest::newRow("no error word") << "skip" << 200 << QByteArray(R"({"ok":false})") << 0
                                       << QByteArray() << "ov3_ctl_err_http";
        QTest::newRow("ok not true") << "skip" << 200 << QByteArray(R"({"ok":"yes"})") << 0
                                     << QByteArray() << "ov3_ctl_err_http";
        QTest::newRow("forbidden") << "pause" << 403 << QByteArray(R"({"error":"x"})") << 0
                                   << QByteArray() << "ov3_ctl_err_forbidden";
        QTest::newRow("server error")
            << "pause" << 500 << QByteArray("{}") << 0 << QByteArray() << "ov3_ctl_err_http";
        QTest::newRow("dropped") << "pause" << -1 << QByteArray() << 0 << QByteArray()
                                 << "ov3_ctl_err_http";
        QTest::newRow("confirm refused")
            << "resume" << 200 << code << 200 << QByteArray(R"({"ok":false,"error":"bad_code"})")
            << "ov3_ctl_err_bad_code";
        // A 403 reads differently at the two steps: on the request it is reported as forbidden, on
        // the confirmation as a general failure.
        QTest::newRow("confirm failed")
            << "resume" << 200 << code << 403 << QByteArray("{}") << "ov3_ctl_err_http";
        QTest::newRow("confirm dropped")
            << "resume" << 200 << code << -1 << QByteArray() << "ov3_ctl_err_http";
        // A state without `ok` is not taken as success, even the "dry_run" that a good answer
        // would carry.
        QTest::newRow("confirm not ok")
            << "resume" << 200 << code << 200 << QByteArray(R"({"state":"dry_run"})")
            << "ov3_ctl_err_http";
    }
    void outcomes()
    {
        QFETCH(QString, action);
        QFETCH(int, requestStatus);
        QFETCH(QByteArray, request);
        QFETCH(int, confirmStatus);
        QFETCH(QByteArray, confirm);
        QFETCH(QString, shown);
        view();
        auto script = [](int status, const QByteArray &body) {
            return status < 0 ? KScript::dropped() : KScript::json(status, body);
        };
        m_answers = {script(requestStatus, request)};
        if (confirmStatus)
            m_answers.append(script(confirmStatus, confirm));
        ctlRun(m_view, m_view.data(), action, "t-1", std::nullopt);
        if (confirmStatus) {
            QVERIFY(kWaitFor(
                [&] { return top() && top()->findChild<QLineEdit *>("office-ctl-typed"); }));
            top()->findChild<QLineEdit *>("office-ctl-typed")->setText("ABC123");
            QTest::mouseClick(top()->findChild<QPushButton *>("office-ctl-confirm"),
                              Qt::LeftButton);
        }
        // Waits for any message and compares afterwards, so a wrong one is reported with its text
        // and not as a timeout.
        QVERIFY(kWaitFor([&] { return !snack().isEmpty(); }));
        QCOMPARE(snack(), shown);
        // A failure never reads as done, and no dialog is left open.
        QCOMPARE(overlays()->count(), 0);
        // (Qt's network layer sends a request again once when the connection drops before any
        // answer: a dropped row may show two of the same.)
        int confirms = 0;
        for (const kjson::Object &body : ctlBodies())
            confirms += kjson::str(body, "op") == u"confirm" ? 1 : 0;
        // Compares whether a confirmation was sent, not how many, because a repeated request may
        // be on record.
        QCOMPARE(confirms > 0, confirmStatus != 0);
    }

    void logOfATask()
    {
        view();
        // The second line looks like markup on purpose: the log has to show the tags as
        // characters, so it must go through a plain text widget. Viewing needs no code, and one
        // post opens the log directly.
        m_answers = {KScript::json(200, R"({"ok":true,"lines":["step 1","<b>step 2</b>"]})")};
        ctlRun(m_view, m_view.data(), "view", "t-1", std::nullopt);
        QVERIFY(kWaitFor([&] { return top() && top()->findChild<QPlainTextEdit *>(); }));
        auto *log = top()->findChild<QPlainTextEdit *>("office-ctl-log-text");
        QCOMPARE(log->toPlainText(), QString("step 1\n<b>step 2</b>"));
        QVERIFY(log->isReadOnly());
        QCOMPARE(log->width(), 520);
        QTest::mouseClick(top()->findChild<QPushButton *>("office-ctl-close"), Qt::LeftButton);
        kDrainEvents();
        QCOMPARE(overlays()->count(), 0);
        QCOMPARE(snack(), QString());
        for (const QByteArray &answer :
             {QByteArray(R"({"ok":true,"lines":[]})"), QByteArray(R"({"ok":true})")}) {
            m_answers = {KScript::json(200, answer)};
            // Back to the first answer for this round; the list was just replaced and holds one
            // entry. An empty `lines` and a missing one must give the same text.
            m_answered = 0;
            ctlRun(m_view, m_view.data(), "view", "t-1", std::nullopt);
            QVERIFY(kWaitFor([&] { return top() && top()->findChild<QPlainTextEdit *>(); }));
            QCOMPARE(top()->findChild<QPlainTextEdit *>()->toPlainText(),
                     QString("ov3_ctl_view_empty"));
            overlays()->dismissAll();
            kDrainEvents();
        }
    }

    void officeClosedWhileHeld()
    {
        view();
        std::shared_ptr<KLocalHttpExchange> held;
        // Takes over the POST route from the handler set in init() and answers nothing, so the
        // request hangs until the test responds.
        m_env->server->onRaw("POST", kOffice, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held = exchange;
        });
        ctlRun(m_view, m_view.data(), "skip", "t-1", std::nullopt);
        QVERIFY(kWaitFor([&] { return bool(held); }));
        // The view goes while its action still waits for the answer. What continues after that
        // must notice through the QPointer that the view is gone and must not touch it.
        delete m_view.data();
        kDrainEvents();
        held->respond(200, {{"Content-Type", "application/json"}},
                      R"({"ok":true,"id":41,"code":"ABC123"})");
        held.reset();
        // Several rounds of the event loop give the late answer time to arrive and be handled.
        // Checked at once, the empty overlay list would prove nothing.
        kDrainEvents();
        QTest::qWait(0);
        kDrainEvents();
        QCOMPARE(overlays()->count(), 0);
        QCOMPARE(snack(), QString());
    }

    void viewWithoutPostsDoesNothing()
    {
        // A read-only source: nothing is asked.
        class ReadOnly final : public AiScreenSource {
        public:
            QCoro::Task<kjson::Object> get(QString, QString, QString,
                                           std::optional<kjson::Object>) override
            {
                co_return kjson::Object();
            }
        } readOnly;
        AiOfficeViewInput input;
        input.source = &readOnly;
        input.lang = QStringLiteral("en");
        input.v3 = true;
        auto *plain = new AiOfficeV2View(input, m_env->window.get());
        QPointer<AiOfficeV2View> guard(plain);
        ctlRun(guard, plain, "skip", "t-1", std::nullopt);
        kDrainEvents();
        QVERIFY(ctlBodies().isEmpty());
        QCOMPARE(overlays()->count(), 0);
        // Deleted by hand because the source is a local object to which the view holds a pointer,
        // and m_view does not know this view, so cleanup() would not remove it in time.
        delete plain;
        kDrainEvents();
    }
};

// Provides main() with a GUI application, which the widget tests need. The moc file is included
// below it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstOfficeDetails)
#include "tst_office_details.moc"
