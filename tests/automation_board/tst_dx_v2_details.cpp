// The detail views of the dashboard's resources in the drawer, against the loopback server:
// flow nodes, accounts, engines, models, machines and reports from one snapshot, drawers
// stacking over each other and following each snapshot, and the report view's button.
#include "dx_board_env.h"

#include "nav/nav.h"
#include "screens/automation_board/dx_v2_drawer.h"
#include "screens/automation_board/dx_v2_now.h"
#include "screens/automation_board/dx_v2_parts.h"

#include <QAbstractButton>
#include <QLabel>

using namespace area::automation_board;

namespace {

// Times in the snapshot are offsets from this instant, 10:00 in Japan, which is also where the
// environment's clock starts. That is why an expected text such as "11:00 (in 1 h)" can be written
// out in full.
constexpr qint64 kWall = KDxBoardEnv::kWall;

// Numbers have to be turned into text before they can be joined into the JSON below.
QByteArray n(qint64 v)
{
    return QByteArray::number(v);
}

// Both arguments are pasted in unchanged, so each must be a complete JSON array. The text table
// "t" holds only some of the wordings; for the others the tests expect the bare key. Changing a
// value here can affect several rows of rows_data(), as accounts, engines, models and machines all
// come from this one answer.
QByteArray snapshot(const QByteArray &tasks, const QByteArray &nowReports)
{
    return "{\"generated_at\":" + n(kWall) + ",\"day0\":1746975600,\"tasks\":" + tasks +
           R"(,"recent":[{"name":"r1","title":"Done one","outcome":"done","account":"Contact",)"
           R"("ended":)" +
           n(kWall - 300) +
           R"(}],)"
           R"("t":{"e_order":"place {n}","mc_seen":"seen {t}","just_now":"just now",)"
           R"("u_m":"{n} min","u_h":"{n} h","u_s":"{n} s","in_t":"in {t}","ago_t":"{t} ago","a_eta_full":"full ~ {t}","mc_blocked":"blocked: {r}"},)"
           R"("engines":[{"id":"e1","label":"Contact","order":25,"model":"claude","type":"cli",)"
           R"("active":1,"in_turn":1},{"id":"e2","label":"Orlun","order":24,"active":1,)"
           R"("exhausted":1,"cooldown_s":90}],)"
           R"("models":[{"model":"a","provider":"P","calls":12,"calls_1h":3,"tokens_out":900,)"
           R"("routes":["tasks","reports"],"last_at":)" +
           n(kWall - 120) +
           R"(},)"
           R"({"model":"b"},{"model":"c"},{"model":"d","lat_ms_1h":2340},)"
           R"({"model":"e","lat_ms_1h":"2340"},{"model":"f"},{"model":"g"},{"model":"h"},)"
           R"({"model":"i"},{"model":"j"}],)"
           R"("machines":[{"id":"m1","name":"Mac","ja":"マック","role":"agents","online":1,)"
           R"("disk_free_gb":0,"disk_free_pct":50,"agents":{"total":4,"used":2,"blocked":["disk"]},)"
           R"("build":{"total":2,"used":1,"queue":2,"running":[{"name":"app","step":"link",)"
           R"("started":)" +
           n(kWall - 120) + R"(},{"name":"lib","started":)" + n(kWall - 60) +
           R"(}]},"sources":["agent","metrics"]},)"
           R"({"id":"m2","name":"Box","online":true,"age_s":0,"disk_free_pct":30,"cpu_pct":55.5,)"
           R"("borrowed":true}],)"
           R"("resolver":{"now":)" +
           nowReports +
           R"(,"queue":[{"id":13,"title":"Noise","who":"Eri","started":0}],"history":[]},)"
           R"("resolver_account":"Contact",)"
           R"("quota":{"ts":)" +
           n(kWall - 60) +
           R"(,"accounts":[{"idx":0,"name":"Contact","free":true,"s":30,"w":40,"s_reset":)" +
           n(kWall + 3600) + R"(,"w_reset":)" + n(kWall + 7200) +
           R"(,"owner":true,"big_ok":1},{"idx":1,"name":"Orlun","free":false,"why":"cota esgotada",)"
           R"("s":100,"w":99},{"idx":2,"name":"Tamsel","free":1}],)"
           R"("codex":{"ok":1,"pct":37,"reset":)" +
           n(kWall + 7200) +
           R"(},)"
           R"("trend":{"c0":{"w_rate_h":1.5,"w_eta_full":0,"s_rate_h":null,"spark":[1,2,3]},)"
           R"("c1":{},"c2":{"w_rate_h":0,"w_eta_full":)" +
           n(kWall + 3600) +
           R"(},)"
           R"("codex":{"w_rate_h":0.5,"spark":[1,2]}}}})";
}

// Builds count running Codex tasks on m1, then one Contact task on m2 and one waiting task. The
// last two let a test see that the views filter by account, machine and state.
QByteArray codexTasks(int count)
{
    QByteArray out = "[";
    // Every entry ends with a comma, which is valid because the Contact task always follows, also
    // when count is 0. The start times differ by a second each, so no two tasks are equally old.
    for (int i = 0; i < count; ++i) {
        out += R"({"name":"c)" + n(i) + R"(","title":"Codex job )" + n(i) +
               R"(","state":"running","account":"Codex","machine":"m1","started":)" +
               n(kWall - 100 - i) + "},";
    }
    out += R"({"name":"k1","title":"Contact job","state":"running","account":"Contact",)"
           R"("machine":"m2","started":)" +
           n(kWall - 50) + R"(},{"name":"w1","title":"Waiting","state":"queue"}])";
    return out;
}

// The report in progress. It names no account of its own; the views take that from the snapshot's
// resolver_account.
const QByteArray kReport12 = R"([{"id":12,"title":"Leak","who":"Ken","step":"read",)"
                             R"("agent":"VELIA","started":)" +
                             n(kWall - 95) + "}]";

// The label and value list inside a detail view, or null when the view has none. The helpers below
// accept a null root, so a failed open shows as a failed comparison and not as a crash.
QWidget *dl(QWidget *root)
{
    return root ? root->findChild<QWidget *>(QStringLiteral("dx2_dl")) : nullptr;
}

// The labels in the order the rows were created. The list's other children, such as its layout, do
// not carry the property and are skipped.
QStringList rowLabels(QWidget *root)
{
    QStringList out;
    if (QWidget *list = dl(root)) {
        for (QObject *child : list->children()) {
            const QVariant label = child->property("dlLabel");
            // Checks that the property exists, not that it has text, so a row with an empty label
            // would still be listed.
            if (label.isValid())
                out.append(label.toString());
        }
    }
    return out;
}

QString rowValue(QWidget *root, const QString &label)
{
    if (QWidget *list = dl(root)) {
        for (QObject *child : list->children()) {
            if (child->property("dlLabel").toString() == label) {
                if (auto *l = qobject_cast<QLabel *>(child))
                    return l->text();
                return QStringLiteral("<view>");
            }
        }
    }
    return QStringLiteral("<none>");
}

// Reads the accessible name because the title need not be a label: a machine's title is a DxRuns.
QString titleOf(QWidget *root)
{
    QWidget *title = root ? root->findChild<QWidget *>(QStringLiteral("dx2_d_title")) : nullptr;
    return title ? title->accessibleName() : QStringLiteral("<none>");
}

QString subOf(QWidget *root)
{
    auto *sub = root ? root->findChild<QLabel *>(QStringLiteral("dx2_d_sub")) : nullptr;
    return sub ? sub->text() : QStringLiteral("<none>");
}

// Counts the lists with this name. The tests expect one for each running task shown, so the count
// stands for the number of task cards.
int cardsIn(QWidget *root)
{
    return root ? int(root->findChildren<DxNowList *>(QStringLiteral("dx2_now_cards")).size()) : 0;
}

} // namespace

// Every test gets its own server, window and screen from init(), opens a detail by its id through
// open(), and reads the resulting view with the helpers above. An id is a kind, a colon and a key,
// as in "mac:m1". Later snapshots go in through the environment's reload(), which acts on the same
// screen.
class TstDxV2Details : public QObject {
    Q_OBJECT

    std::unique_ptr<KDxBoardEnv> m_env;
    // Not owned here: the screen is pushed to the environment's navigator and must not be used
    // once m_env is gone.
    DxV2Screen *m_screen = nullptr;

    // Opens a detail and returns the view of the topmost drawer, or null if the screen does not
    // settle or no drawer opened. Earlier drawers stay open beneath, so a second call in one test
    // stacks another.
    QWidget *open(const QString &id)
    {
        m_screen->openDetail(id);
        // The drawer is looked up only after the screen has come to rest; before that, it might
        // not be there or might still be filling.
        if (!kSettle())
            return nullptr;
        DxDrawer *drawer = m_env->drawer();
        return drawer ? drawer->detail() : nullptr;
    }

private slots:
    // Runs before each data row too, so no row sees drawers left by another.
    void init()
    {
        m_env = std::make_unique<KDxBoardEnv>(QSize(1000, 860), snapshot(codexTasks(2), kReport12));
        m_screen = m_env->open();
    }
    void cleanup()
    {
        // The environment goes first; its destructor also drops the clock that was set for DxFmt.
        m_env.reset();
        m_screen = nullptr;
    }

    // Each row names a detail, a row label and the expected value. Where the snapshot has no
    // wording for a key, the expected text is the key itself, as with "a_free" or "t_state".
    void rows_data()
    {
        // Qt calls this function before init(), so there is no screen yet to lend its formatter.
        // This one holds just the unit texts needed for the expected values.
        const DxFmt f(QStringLiteral("en"),
                      DxText(QStringLiteral("en"),
                             kjson::parse(R"({"u_m":"{n} min","ago_t":"{t} ago","u_s":"{n} s",)"
                                          R"("just_now":"just now","in_t":"in {t}","u_h":"{n} h"})")
                                 ->as_object()));
        // when() compares with the current day, so the clock must be set before the expected value
        // is formatted. The environment made in init() then installs its own.
        DxFmt::setClock([] { return kWall; });
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        // Codex: week, rate and state from the Codex quota and its series.
        QTest::newRow("codex week") << "acc:codex"
                                    << "a_week"
                                    << "37% · ↻ 12:00";
        QTest::newRow("codex rate") << "acc:codex"
                                    << "a_rate"
                                    << "0.5";
        QTest::newRow("codex state") << "acc:codex"
                                     << "t_state"
                                     << "a_free";
        // The reset lies 3600 seconds ahead, which gives both the hour, 11:00, and the distance in
        // brackets.
        QTest::newRow("account session") << "acc:0"
                                         << "a_session" << QStringLiteral("30% · ↻ 11:00 (in 1 h)");
        // A null rate means that there is not enough data yet. An absent rate, as on account 1,
        // reads the same.
        QTest::newRow("rate null") << "acc:0"
                                   << "a_rate (a_session)"
                                   << "a_collecting";
        QTest::newRow("rate given") << "acc:0"
                                    << "a_rate (a_week)"
                                    << "1.5";
        // The account has a weekly rate of 1.5 but an expected full time of 0, which means that it
        // will not fill up.
        QTest::newRow("safe") << "acc:0"
                              << "full"
                              << "a_safe";
        QTest::newRow("big") << "acc:0"
                             << "a_big"
                             << "✓";
        QTest::newRow("read") << "acc:0"
                              << "a_read"
                              << "1 min ago";
        // Without a rate nothing can be said about filling up, so the same zero-like absence gives
        // a dash here and not "safe".
        QTest::newRow("no rate, no eta") << "acc:1"
                                         << "full"
                                         << "—";
        QTest::newRow("rate absent") << "acc:1"
                                     << "a_rate (a_week)"
                                     << "a_collecting";
        QTest::newRow("out with reason") << "acc:1"
                                         << "t_state"
                                         << "a_out · why_exhausted";
        QTest::newRow("not big") << "acc:1"
                                 << "a_big"
                                 << "—";
        // Zero is a measured rate and is shown as such, unlike null or a missing value.
        QTest::newRow("rate 0") << "acc:2"
                                << "a_rate (a_week)"
                                << "0";
        // Built with the formatter, so the row follows the date format, whatever that is; the time
        // lies an hour after the clock.
        QTest::newRow("projected") << "acc:2"
                                   << "full" << f.when(kWall + 3600);
        QTest::newRow("engine state") << "eng:e1"
                                      << "t_state"
                                      << "a_in_turn";
        QTest::newRow("engine type") << "eng:e1"
                                     << "e_type"
                                     << "cli";
        // This engine is both active and exhausted, and exhausted wins.
        QTest::newRow("exhausted engine") << "eng:e2"
                                          << "t_state"
                                          << "e_exhausted";
        QTest::newRow("model calls") << "model:0"
                                     << "m_calls"
                                     << "12";
        QTest::newRow("model routes") << "model:0"
                                      << "m_routes"
                                      << "tasks, reports";
        QTest::newRow("model last") << "model:0"
                                    << "m_last"
                                    << "2 min ago";
        // 2340 milliseconds shown in seconds with one decimal. The next row sends the same number
        // as text and must look the same.
        QTest::newRow("latency number") << "model:3"
                                        << "m_lat"
                                        << "2.3 s";
        QTest::newRow("latency text") << "model:4"
                                      << "m_lat"
                                      << "2.3 s";
        QTest::newRow("latency none") << "model:5"
                                      << "m_lat"
                                      << "—";
        // This machine says it is online but sends no age, and its state reads as no data. The
        // machine m2 sends true with an age of 0 and does count as online.
        QTest::newRow("online 1") << "mac:m1"
                                  << "t_state"
                                  << "mc_nodata";
        QTest::newRow("no age") << "mac:m1"
                                << "seen"
                                << "—";
        // Zero gigabytes is a real reading and is preferred to the 50 percent also sent. The
        // percentage is used for m2, which sends no gigabytes.
        QTest::newRow("disk 0 GB") << "mac:m1"
                                   << "mc_disk"
                                   << "0 GB";
        QTest::newRow("agents") << "mac:m1"
                                << "mc_agents"
                                << "2/4";
        QTest::newRow("blocked") << "mac:m1"
                                 << "blocked"
                                 << "disk";
        // One of two build places is in use. The queue part shows its bare key because the table
        // has no text for it, so the number 2 does not appear.
        QTest::newRow("builds") << "mac:m1"
                                << "mc_build"
                                << "1/2 · mc_queue";
        // One line for each build. The second has no step, so the dash goes too; the ages come
        // from starts 120 and 60 seconds back.
        QTest::newRow("running builds")
            << "mac:m1"
            << "mc_running_build" << QStringLiteral("app — link (2 min ago)\nlib (1 min ago)");
        QTest::newRow("sources") << "mac:m1"
                                 << "mc_sources"
                                 << "agent, metrics";
        QTest::newRow("online") << "mac:m2"
                                << "t_state"
                                << "mc_online";
        // An age of 0 means seen at this moment; it must not be taken for a missing age, which
        // gives a dash on m1.
        QTest::newRow("seen now") << "mac:m2"
                                  << "seen"
                                  << "just now";
        QTest::newRow("cpu") << "mac:m2"
                             << "mc_cpu"
                             << "55.5%";
        QTest::newRow("disk pct") << "mac:m2"
                                  << "mc_disk"
                                  << "30%";
        QTest::newRow("no sources") << "mac:m2"
                                    << "mc_sources"
                                    << "mc_nodata";
        // A machine without emulators has no such row at all, whereas missing sources keep their
        // row and say so.
        QTest::newRow("no emulators") << "mac:m2"
                                      << "mc_emu"
                                      << "<none>";
        QTest::newRow("report account") << "rep:12"
                                        << "t_account"
                                        << "Contact";
        QTest::newRow("report step") << "rep:12"
                                     << "rv_agent"
                                     << "VELIA";
        // A report still in the queue has no account yet, so the row is left out and the
        // resolver's account is not shown for it.
        QTest::newRow("queued report") << "rep:13"
                                       << "t_account"
                                       << "<none>";
        QTest::newRow("queued who") << "rep:13"
                                    << "t_who"
                                    << "Eri";
    }
    void rows()
    {
        QFETCH(QString, id);
        QFETCH(QString, label);
        QFETCH(QString, value);
        QWidget *view = open(id);
        QVERIFY(view);
        QCOMPARE(rowValue(view, label), value);
    }

    // Codex has one weekly quota and no session, so its view is shorter than that of a normal
    // account. The list is compared as a whole, which also fixes the order of the rows.
    void codexHasThreeRows()
    {
        QWidget *view = open(QStringLiteral("acc:codex"));
        QCOMPARE(rowLabels(view), (QStringList{"a_week", "a_rate", "t_state"}));
        QCOMPARE(titleOf(view), QStringLiteral("Codex"));
        // The series' two values draw the sparkline; both running Codex tasks follow.
        QVERIFY(view->findChild<QWidget *>(QStringLiteral("dx2-spark")));
        QCOMPARE(cardsIn(view), 2);
        auto *now = view->findChild<DxLine *>(QStringLiteral("dx2_detail_now"));
        QVERIFY(now);
        // The number in the heading must match the cards below it; the Contact task is left out of
        // both.
        QCOMPARE(now->text(), QStringLiteral("s_now · 2"));
    }

    void headsAndEmptyViews_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sub");
        QTest::newRow("owner") << "acc:0"
                               << "Contact"
                               << "a_owner";
        // The place comes from the engine's order value, not from its position in the list:
        // Contact is listed first and yet shows place 3.
        QTest::newRow("order 25") << "eng:e1"
                                  << "Contact"
                                  << "place 3";
        QTest::newRow("order 24") << "eng:e2"
                                  << "Orlun"
                                  << "place 2";
        QTest::newRow("model") << "model:0"
                               << "a"
                               << "P";
        QTest::newRow("machine") << "mac:m2"
                                 << "Box"
                                 << "mc_borrowed";
        // A report has a title but no sub-line widget, which is different from an empty sub-line.
        QTest::newRow("report") << "rep:12"
                                << "#12 Leak"
                                << "<none>";
        // Models are addressed by their position in the list. There are ten, 0 to 9, so 10 is the
        // first position past the end.
        QTest::newRow("model:10") << "model:10"
                                  << "<none>"
                                  << "<none>";
        QTest::newRow("model:-1") << "model:-1"
                                  << "<none>"
                                  << "<none>";
        // Text that is no number must not be read as position 0, which would open the first model.
        QTest::newRow("model:x") << "model:x"
                                 << "<none>"
                                 << "<none>";
        QTest::newRow("no account") << "acc:9"
                                    << "<none>"
                                    << "<none>";
        QTest::newRow("no engine") << "eng:zz"
                                   << "<none>"
                                   << "<none>";
        QTest::newRow("no machine") << "mac:zz"
                                    << "<none>"
                                    << "<none>";
        QTest::newRow("no node") << "node:zz"
                                 << "<none>"
                                 << "<none>";
    }
    void headsAndEmptyViews()
    {
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(QString, sub);
        QWidget *view = open(id);
        QVERIFY(view);
        QCOMPARE(titleOf(view), title);
        QCOMPARE(subOf(view), sub);
        // An unknown id still opens a drawer. Its view must hold the dash, so that the user sees
        // more than an empty panel.
        if (title == u"<none>") {
            // The em dash alone.
            auto *label = view->findChild<QLabel *>();
            QVERIFY(label);
            QCOMPARE(label->text(), QStringLiteral("—"));
        }
    }

    // The machine's title joins two names in one DxRuns, and its cards are the running tasks whose
    // machine is this one; the Contact task on m2 must not be among them.
    void machineTitleAndTasks()
    {
        QWidget *view = open(QStringLiteral("mac:m1"));
        auto *title = view->findChild<DxRuns *>();
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Mac  マック"));
        QCOMPARE(subOf(view), QStringLiteral("agents"));
        // The two Codex tasks run on m1.
        QCOMPARE(cardsIn(view), 2);
        // The running builds are one selectable value.
        QLabel *builds = nullptr;
        // Looks for the label by its stored property, as rowValue() does, but needs the widget
        // itself to check how it treats its text.
        for (QLabel *label : dl(view)->findChildren<QLabel *>()) {
            if (label->property("dlLabel").toString() == u"mc_running_build")
                builds = label;
        }
        QVERIFY(builds);
        QVERIFY(builds->textInteractionFlags() & Qt::TextSelectableByMouse);
        // Build names come from the server; as plain text, any markup characters in them are shown
        // and not interpreted.
        QCOMPARE(builds->textFormat(), Qt::PlainText);
    }

    // Unlike the other kinds, a report with an unreadable id still gets a full view. The id
    // becomes 0, the title is empty after the number, there are no rows, and the button remains as
    // a way to the list of reports.
    void unknownReport()
    {
        QWidget *view = open(QStringLiteral("rep:abc"));
        QCOMPARE(titleOf(view), QStringLiteral("#0 "));
        QVERIFY(rowLabels(view).isEmpty());
        auto *button = view->findChild<QAbstractButton *>(QStringLiteral("dx2_open_report"));
        QVERIFY(button);
        QVERIFY(button->height() >= 38);
        // Id 0: the shell's reports tab.
        QObject owner;
        int tab = -1;
        // Replaces the shell's tab switch with one that records the tab. It writes to a local
        // variable, so it may be called only while this test runs.
        KNav::instance().setGoToTab(&owner, [&tab](int t) { tab = t; });
        button->click();
        // Waits, because the switch need not happen within the click itself.
        QVERIFY(kWaitFor([&] { return tab == KNav::ReportsTab; }));
        QVERIFY(kSettle());
        // Leaving for another tab also closes the drawer the button was in.
        QCOMPARE(m_env->drawers(), 0);
    }

    // Opens two nodes in a row; the second drawer lies over the first, and view then points to the
    // upper one.
    void nodes()
    {
        // Reports as a source: the report in progress as a row that opens it.
        QWidget *view = open(QStringLiteral("node:src:reports"));
        QVERIFY(view->findChild<DxTap *>(QStringLiteral("dx2_open_rep:12")));
        // A node shows links to its contents and has no label and value list.
        QVERIFY(!view->findChild<QWidget *>(QStringLiteral("dx2_dl")));
        // A finished task is a row with its mark and end time.
        view = open(QStringLiteral("node:r:done"));
        const QList<DxNowList *> rows =
            view->findChildren<DxNowList *>(QStringLiteral("dx2_now_rows"));
        QCOMPARE(rows.size(), 1);
        const DxNowItem item = rows[0]->items().first();
        QCOMPARE(item.pos, QStringLiteral("✓"));
        QCOMPARE(item.text, QStringLiteral("Done one"));
        // Compared through the screen's own formatter, so that the test depends on neither
        // language nor wording. The task ended 300 seconds before the clock.
        QCOMPARE(item.time, m_screen->f().when(kWall - 300));
        // The row carries the id that openDetail() takes, which is how a tap leads to the task.
        QCOMPARE(item.id, QStringLiteral("task:r1"));
    }

    // With no report in progress the node still counts the one in the queue, hence the sub-line
    // "1". The view must stay apart from that of an unknown id, which shows a dash.
    void reportsNodeWithNothingInProgress()
    {
        QVERIFY(m_env->reload(snapshot("[]", "[]")));
        QWidget *view = open(QStringLiteral("node:src:reports"));
        QVERIFY(view);
        QCOMPARE(titleOf(view), m_screen->t()("f_src_reports"));
        QCOMPARE(subOf(view), QStringLiteral("1"));
        // Title and sub-line only: no em dash, no rows.
        QCOMPARE(view->findChildren<DxNowList *>().size(), 0);
        // Goes through all labels, since the dash could stand anywhere in the view.
        for (QLabel *label : view->findChildren<QLabel *>())
            QVERIFY(label->text() != u"—");
    }

    // Checks two things about covered drawers: closing the upper one leaves the lower one open,
    // and the lower one still receives new snapshots.
    void drawersStackAndFollowTheSnapshot()
    {
        QWidget *view = open(QStringLiteral("node:acc:Codex"));
        QCOMPARE(cardsIn(view), 2);
        auto *tap = view->findChild<DxTap *>(QStringLiteral("dx2_open_task:c0"));
        QVERIFY(tap);
        tap->click();
        QVERIFY(kSettle());
        QCOMPARE(m_env->drawers(), 2);
        QCOMPARE(m_env->drawer()->kind(), QStringLiteral("task"));
        auto *close =
            m_env->drawer()->findChild<QAbstractButton *>(QStringLiteral("dx2_drawer_close"));
        close->click();
        QVERIFY(kSettle());
        QCOMPARE(m_env->drawers(), 1);
        // The key is the id without its kind: "node:" is gone and the rest keeps its own colon.
        QCOMPARE(m_env->drawer()->key(), QStringLiteral("acc:Codex"));
        // The uncovered drawer goes on following each snapshot.
        QVERIFY(m_env->reload(snapshot(codexTasks(3), kReport12)));
        // Asks the drawer for its detail again; the pointer from the start of the test may be out
        // of date after a reload. The third Codex task must now have a card.
        QCOMPARE(cardsIn(m_env->drawer()->detail()), 3);
    }

    // The path is node, report, report panel. The button has to close the report's drawer alone,
    // so that the node's drawer is still there when the panel is left.
    void openReportClosesOnlyItsDrawer()
    {
        QWidget *node = open(QStringLiteral("node:src:reports"));
        auto *row = node->findChild<DxTap *>(QStringLiteral("dx2_open_rep:12"));
        QVERIFY(row);
        row->click();
        QVERIFY(kSettle());
        QCOMPARE(m_env->drawers(), 2);
        auto *button = m_env->drawer()->detail()->findChild<QAbstractButton *>(
            QStringLiteral("dx2_open_report"));
        QVERIFY(button);
        button->click();
        // The report panel opens on report 12 through the reports area's hook.
        QVERIFY(kWaitFor([&] {
            // Compares class names through the meta-object, so the test needs no header from the
            // reports area.
            for (QWidget *w : m_env->env->window->findChildren<QWidget *>()) {
                if (qstrcmp(w->metaObject()->className(), "KReportPanel") == 0)
                    return true;
            }
            return false;
        }));
        // Its own drawer closed; the one below stays and follows the next snapshot.
        QVERIFY(kWaitFor(
            [&] { return m_env->drawers() >= 1 && m_env->drawer(0)->key() == u"src:reports"; }));
        int mine = 0;
        // The host may hold surfaces that are not dashboard drawers, such as the report panel's;
        // drawer() returns null for those and they are passed over.
        for (int i = 0; i < m_env->drawers(); ++i) {
            if (m_env->drawer(i) && m_env->drawer(i)->kind() == u"node")
                ++mine;
            QVERIFY(!m_env->drawer(i) || m_env->drawer(i)->kind() != u"rep");
        }
        QCOMPARE(mine, 1);
        // The next snapshot has no report in progress, so the row disappears only if the remaining
        // drawer was really rebuilt from it.
        QVERIFY(m_env->reload(snapshot(codexTasks(2), "[]")));
        QVERIFY(!m_env->drawer(0)->detail()->findChild<DxTap *>(QStringLiteral("dx2_open_rep:12")));
    }
};

// These tests need widgets and a window, so this main starts a GUI application, unlike the one for
// the data tests.
QTEST_MAIN(TstDxV2Details)
#include "tst_dx_v2_details.moc"
