// workspace in every dashboard language, and the forbidden view of the company "acme".
#include "area_menus.h"
#include "sample_workspace.h"
#include "screen_test_env.h"
#include "screens/automation_board/model/endpoints.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/workspace.h"
#include "screens/automation_board/automation_board_palette.h"
#include "screens/automation_board/dx_v2_accounts.h"
#include "screens/automation_board/dx_v2_crons.h"
#include "screens/automation_board/dx_v2_engines.h"
#include "screens/automation_board/dx_v2_kpis.h"
#include "screens/automation_board/dx_v2_machines.h"
#include "screens/automation_board/dx_v2_parts.h"
#include "screens/automation_board/dx_v2_resolver.h"
#include "screens/automation_board/dx_v2_screen.h"
#include "ui/theme/chip_style.h"
// The operations dashboard against the sample workspace server: the busy day of the core

#include "manual_clock.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTest>

using namespace area::automation_board;

namespace {

/// Adds `by` to the number under `key` of `o` (when it holds one), kept below `cap`.
void moveNumber(kjson::Object &o, std::string_view key, qint64 by, qint64 cap = 1000000)
{
    // The sum wraps round instead of stopping at the cap: a session of 96 moved by 7 under a cap
    // of 100 becomes 103 % 100 = 3. A key that is absent or holds something other than a number is
    // left alone, so no member is added.
    if (const kjson::Value *v = kjson::at(o, key); v && v->is_number())
        o[key] = (kjson::integerOrHex(v) + by) % cap;
}

/// The busy day's next poll: every account's session and week further on, the key figures
/// and the resolver's waiting count up, the running tasks further on and the first machine's
/// memory reading changed.
kjson::Object nextPoll(kjson::Object day)
{
    // The day comes in by value, so the caller's own copy stays as the first answer while this one
    // is moved on. Each block below first checks the kind of value it found and skips a part that
    // is not of that kind.
    if (kjson::Object *quota = day["quota"].if_object()) {
        if (kjson::Array *accounts = (*quota)["accounts"].if_array()) {
            for (kjson::Value &account : *accounts) {
                if (kjson::Object *a = account.if_object()) {
                    moveNumber(*a, "s", 7, 100);
                    moveNumber(*a, "w", 3, 100);
                }
            }
        }
    }
    if (kjson::Object *kpis = day["kpis"].if_object()) {
        for (auto &entry : *kpis) {
            // Only members stored as signed integers go up by one. Decimals, texts and nulls keep
            // their value and their type.
            if (entry.value().is_int64())
                entry.value() = entry.value().as_int64() + 1;
        }
    }
    if (kjson::Object *resolver = day["resolver"].if_object())
        moveNumber(*resolver, "awaiting_total", 2);
    if (kjson::Array *tasks = day["tasks"].if_array()) {
        for (kjson::Value &task : *tasks) {
            kjson::Object *o = task.if_object();
            // The null check comes first because an entry that is not an object gives a null
            // pointer. The figure wraps like the others, so 97 becomes 102 % 100 = 2, but here the
            // key is written whether or not the task had one.
            if (o && kjson::fullText(kjson::at(*o, "state")) == u"running")
                (*o)["progress_pct"] =
                    (kjson::integerOrHex(kjson::at(*o, "progress_pct")) + 5) % 100;
        }
    }
    // Calling front() on an empty array is undefined, so the emptiness test has to stand before
    // it.
    if (kjson::Array *machines = day["machines"].if_array(); machines && !machines->empty()) {
        if (kjson::Object *m = machines->front().if_object())
            (*m)["mem_used_pct"] = (kjson::integerOrHex(kjson::at(*m, "mem_used_pct")) + 9) % 100;
    }
    return day;
}

/// What the screen shows, but the clock (a live part, drawn from sprites of its own) and the
/// footer (its render time is the screen's own measure).
QImage boardPicture(DxV2Screen &screen)
{
    // The grab paints the screen with its child widgets. It is turned into a QImage because two of
    // those compare by their pixels, which the poll test relies on.
    QImage picture = screen.grab().toImage();
    QPainter p(&picture);
    for (const char *key : {"dx2_clock", "dx2_footer"}) {
        // The widget may sit several parents deep, so its origin is mapped to the screen's
        // coordinates before it is blacked out. A part that is not on the screen is skipped.
        if (auto *w = screen.findChild<QWidget *>(QString::fromLatin1(key)))
            p.fillRect(QRect(w->mapTo(&screen, QPoint()), w->size()), Qt::black);
    }
    // Painting ends before the picture is handed out, so that no painter is still open on the
    // image while it is returned.
    p.end();
    return picture;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty JSON object instead of no bytes, so the caller
    // still has JSON text to pass on.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("{}");
}

} // namespace

// Runs the sample workspace's answers through the real request path and checks them on three
// levels: the raw JSON, the records and faces built from it, and the painted screen. The
// environment and the sample server are made anew for each test function and data row, while the
// transport, the workspace store, the session and the clock of DxFmt are shared by the whole
// process, so each test sets the ones it depends on.
class TstDxV2Sample : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    // Points both host names at the sample server and then makes the core workspace the current
    // one. It reads the server's origin, so it can only run after init(), and it has to come
    // before the first request or language change of a test that wants the busy day. Tests that
    // skip it stay in the workspace the environment set up.
    void useCore()
    {
        KHttpTransport::instance().setDevHosts("acme.brisel.test=" + m_sample->origin() + "," +
                                               KWorkspace::core().host() + "=" +
                                               m_sample->origin());
        KWorkspaceStore::instance().applyEphemeral(KWorkspace::core());
    }
    // Fetches one snapshot from the current workspace and waits for it. The dashboard's texts are
    // asked for with "t" and come in the session's language, so setLang() has to be awaited before
    // this call when a test looks at them.
    static kjson::Object get(bool texts)
    {
        kjson::Object query;
        query["parte"] = "snapshot";
        if (texts)
            query["t"] = 1;
        return kAwait(KApi::instance().get(area::automation_board::endpoints::kDxV2Page.url(),
                                           std::move(query)));
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. When the check on the server
    // fails here, the test function itself is not run.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        // The environment goes first, so that the screens and requests it still holds are gone
        // before the server they may be talking to.
        m_env.reset();
        m_sample.reset();
    }

    void acmeHasNoGrant()
    {
        // There is no useCore() here on purpose of the case: the screen loads in the environment's
        // own workspace, where the page is refused.
        auto *screen = new DxV2Screen;
        m_env->navigator->push(screen);
        // The refusal is known only once the answer has arrived, so the test waits for it before
        // it reads the code and looks for the view.
        QVERIFY(kWaitFor([&] { return screen->forbidden(); }));
        QCOMPARE(screen->forbiddenCode(), QStringLiteral("dx_grant_missing"));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("dx2_forbidden")));
    }

    // Each row pairs a language code with the title the server must send for it. The titles are
    // compared letter by letter, so a changed translation in the sample data needs the same change
    // here.
    void busyDayInEveryLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("title");
        QTest::newRow("pt") << "pt"
                            << "DX v2 · Central de operações";
        QTest::newRow("jp") << "jp"
                            << "DX v2 · オペレーション・センター";
        QTest::newRow("en") << "en"
                            << "DX v2 · Operations center";
        QTest::newRow("tl") << "tl"
                            << "DX v2 · Sentro ng operasyon";
    }
    void busyDayInEveryLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, title);
        useCore();
        // The language is set before the request because the texts are picked by the server for
        // the session's language.
        kAwait(KSession::instance().setLang(lang));
        const kjson::Object withTexts = get(true);
        QCOMPARE(kjson::str(kjson::at(*kjson::obj(kjson::at(withTexts, "t")), "title")), title);
        // The second request leaves "t" out and must come back without texts. The rest of the test
        // reads the day from this answer and only the words from the first one.
        const kjson::Object plain = get(false);
        QVERIFY(!kjson::at(plain, "t"));
        // Only the presence of each key is checked here. The key itself is the failure message, so
        // a missing one is named in the log.
        for (const char *key :
             {"generated_at", "build_ms", "tasks", "recent", "kpis", "resolver", "resolver_account",
              "engines", "machines", "crons", "quota", "forecast", "pools", "models", "probes",
              "velia", "hours", "day0", "stale"})
            QVERIFY2(kjson::at(plain, key), key);
        // A set is enough because each of the five states has to occur at least once. Several
        // tasks may share a state, and further states do not fail the test.
        QSet<QString> states;
        for (const kjson::Object &task : kjson::objects(kjson::at(plain, "tasks")))
            states.insert(kjson::fullText(kjson::at(task, "state")));
        for (const char *state : {"running", "stale", "queue", "quota", "paused"})
            QVERIFY2(states.contains(QString::fromLatin1(state)), state);
        QCOMPARE(kjson::objects(kjson::at(plain, "engines")).size(), 6);
        QCOMPARE(kjson::objects(kjson::at(plain, "machines")).size(), 5);
        // The sample day has to be dated at the moment it is served, not at a fixed time. The
        // absolute difference leaves room for a clock step to either side, and the limit is 60
        // seconds.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        QVERIFY(qAbs(kjson::integerOrHex(kjson::at(plain, "generated_at")) - now) < 60);
        const qint64 day0 = kjson::integerOrHex(kjson::at(plain, "day0"));
        // The start of the day may not lie ahead and has to be less than 86400 seconds back: a
        // difference of 54000 passes, 86400 does not.
        QVERIFY(day0 <= now && now - day0 < 86400);

        const DxText t(dxLang(lang), *kjson::obj(kjson::at(withTexts, "t")));
        // The graph is built from the plain answer, with the texts and rules passed in apart. Its
        // nodes are looked up by a prefix and an id, "m:" for machines and "acc:" for accounts.
        const DxFlow flow = DxFlow::build(DxV2Page::fromJson(plain), t, DxRules(t));
        QVERIFY(flow.node(QStringLiteral("m:velia")));
        QCOMPARE(flow.node(QStringLiteral("m:m3"))->sub, t("mc_offline"));
        // The borrowed machine without work is left out of the graph.
        QVERIFY(!flow.node(QStringLiteral("m:m5")));
        QVERIFY(flow.anyLive());
        // The colour is compared with what the palette function gives for the same key, so a
        // change of palette does not break the test.
        QCOMPARE(flow.node(QStringLiteral("acc:openrouter.ai"))->color, DxC::acc("openrouter.ai"));
    }

    void theWebMenuOpensIt()
    {
        // The menu is read from the sample data on disk and joined with the area's own entries,
        // without a request to the server.
        const kjson::Value menu =
            kjson::parse(
                kSampleMergeAreaMenus(
                    kSampleDataDir(), QStringLiteral("api/mobile/brisel/v1/web_menu.php.json"),
                    readFile(kSampleDataDir() + "/api/mobile/brisel/v1/web_menu.php.json")))
                .value();
        // The address stays empty when no entry matches, and the comparison after the loops then
        // fails. An item counts only inside a group labelled "DX", so an equal label elsewhere in
        // the menu is not taken.
        QString url;
        for (const kjson::Object &section : kjson::objects(kjson::at(menu, "sections"))) {
            for (const kjson::Object &group : kjson::objects(kjson::at(section, "groups"))) {
                if (kjson::fullText(kjson::at(group, "label")) != u"DX")
                    continue;
                for (const kjson::Object &item : kjson::objects(kjson::at(group, "items"))) {
                    if (kjson::fullText(kjson::at(item, "label")) == u"Central de operações")
                        url = kjson::fullText(kjson::at(item, "url"));
                }
            }
        }
        QCOMPARE(url, QStringLiteral("/modules/developer/dx_operations"));
        // Recording has to be on before the address is opened, because the checks below read the
        // screen's class and values from the environment's list.
        m_env->recordScreens();
        KOpenParams params;
        params.webUrl = "https://acme.brisel.test" + url;
        // The task is kept but not awaited. The test waits for the first recorded screen instead
        // of for the end of the opening.
        QCoro::Task<QVariant> opened = KNav::instance().openWeb(params);
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("DxV2Screen"));
        QCOMPARE(kjson::integer(m_env->made.last().values, "periodSeconds"), qint64(10));
    }

    void everySampleTaskHasItsLog()
    {
        useCore();
        kAwait(KSession::instance().setLang(QStringLiteral("pt")));
        const kjson::Object plain = get(false);
        QList<kjson::Object> all = kjson::objects(kjson::at(plain, "tasks"));
        all += kjson::objects(kjson::at(plain, "recent"));
        // This lower bound keeps the loop below from passing on an empty or nearly empty list.
        QVERIFY(all.size() >= 10);
        const QSet<QString> kinds{"plan", "tool", "build", "note"};
        for (const kjson::Object &task : all) {
            const QString name = kjson::fullText(kjson::at(task, "name"));
            // The query is built anew for each task because it is moved into the request.
            kjson::Object query;
            query["parte"] = "task";
            query["name"] = kjson::jstr(name);
            const kjson::Object answer = kAwait(KApi::instance().get(
                area::automation_board::endpoints::kDxV2Page.url(), std::move(query)));
            // The answer has to name the task that was asked for, which would catch a server that
            // gives one fixed log for every name.
            QCOMPARE(kjson::fullText(kjson::at(*kjson::obj(kjson::at(answer, "task")), "name")),
                     name);
            const QList<kjson::Object> log = kjson::objects(kjson::at(answer, "log"));
            QVERIFY2(log.size() >= 12 && log.size() <= 40, qPrintable(name));
            for (const kjson::Object &entry : log) {
                // The kinds form a closed set. A new kind in the sample logs fails here, with the
                // name of the task it was found in, until it is added to the set.
                QVERIFY2(kinds.contains(kjson::fullText(kjson::at(entry, "kind"))),
                         qPrintable(name));
                QVERIFY(!kjson::fullText(kjson::at(entry, "text")).isEmpty());
            }
        }
        kjson::Object query;
        query["parte"] = "task";
        query["name"] = "dx-0000";
        // A name the sample does not hold has to fail the request. The failure stays in a variable
        // of its own because the typed error read below is a pointer obtained from it.
        const std::exception_ptr failure = kAwaitError(KApi::instance().get(
            area::automation_board::endpoints::kDxV2Page.url(), std::move(query)));
        const KApiError *error = kFailureAs<KApiError>(failure);
        QVERIFY(error);
        QCOMPARE(error->status(), 404);
        QCOMPARE(error->message(), QStringLiteral("not found"));
    }

    void panelTextsInEveryLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        // The code serves both as the row's name and as its value, so a failing row shows its
        // language.
        for (const char *lang : {"pt", "jp", "en", "tl"})
            QTest::newRow(lang) << QString::fromLatin1(lang);
    }
    void panelTextsInEveryLanguage()
    {
        QFETCH(QString, lang);
        useCore();
        kAwait(KSession::instance().setLang(lang));
        const kjson::Object answer = get(true);
        const kjson::Object *t = kjson::obj(kjson::at(answer, "t"));
        QVERIFY(t);
        // The texts are checked panel by panel, and a key used by several panels may stand in more
        // than one list, as "s_now" does. Only an empty text fails; the wording is not compared.
        for (const char *key :
             {"f_request",  "f_queue",   "f_account", "f_machine",     "f_result",    "s_flow",
              "s_flow_sub", "f_hint",    "s_day",     "d_started",     "d_done",      "d_failed",
              "d_builds",   "s_now",     "s_queue",   "empty_running", "empty_queue", "t_eta",
              "close",      "t_name",    "t_who",     "t_account",     "t_model",     "t_machine",
              "t_slot",     "t_started", "t_ended",   "t_progress",    "t_now",       "t_project",
              "t_files",    "t_reason",  "t_pos",     "t_priority",    "t_log",       "t_nolog",
              "r_slots",    "r_machine"})
            QVERIFY2(!kjson::str(kjson::at(*t, key)).isEmpty(), key);
        // The machines, engines and accounts panels and the resource details.
        for (const char *key :
             {"s_machines",    "mc_borrowed",    "mc_agents",    "mc_cpu",       "mc_ram",
              "mc_disk",       "mc_build",       "mc_queue",     "mc_emu",       "mc_blocked",
              "mc_seen",       "mc_nodata",      "mc_online",    "mc_offline",   "mc_running_build",
              "mc_sources",    "s_engines",      "e_cascade",    "e_essential",  "e_exhausted",
              "e_off",         "e_models_today", "e_order",      "e_type",       "m_calls",
              "m_lat",         "m_1h",           "m_tokens_out", "m_routes",     "m_last",
              "k_cost_note",   "p_services",     "p_up",         "p_down",       "p_disabled",
              "velia_slots",   "s_accounts",     "a_in_turn",    "a_free",       "a_out",
              "why_exhausted", "a_sim",          "a_session",    "a_week",       "a_owner",
              "a_nodata",      "a_full",         "a_reset",      "a_collecting", "a_rate",
              "a_safe",        "a_eta_full",     "a_big",        "a_read",       "resolver_on",
              "forecast",      "pool_office",    "pool_builds",  "t_state",      "t_step",
              "rv_agent",      "open_report",    "s_now"})
            QVERIFY2(!kjson::str(kjson::at(*t, key)).isEmpty(), key);
        // The key figures, the banner, the resolver and the scheduled jobs.
        for (const char *key :
             {"k_running",     "k_running_sub", "k_done",        "k_done_sub",    "k_reports",
              "k_reports_sub", "k_slots",       "k_slots_sub",   "k_machines",    "k_machines_sub",
              "k_ai",          "k_ai_sub",      "k_crons",       "k_crons_sub",   "k_freio",
              "stale_src",     "src_quota",     "src_machines",  "motor_contact", "rv_now",
              "rv_queue",      "rv_awaiting",   "rv_done_today", "rv_routing",    "rv_avg",
              "rv_last",       "s_resolver",    "s_crons",       "c_brisel",      "c_ok_all",
              "c_failing",     "c_show_all",    "c_show_less",   "c_host",        "c_disabled",
              "c_running",     "c_noline",      "c_no_hour",     "t_started",     "t_ended",
              "c_dur",         "c_runs",        "c_errors",      "c_error",       "c_last"})
            QVERIFY2(!kjson::str(kjson::at(*t, key)).isEmpty(), key);
    }

    void resourcesOfTheBusyDay()
    {
        useCore();
        const kjson::Object plain = get(false);
        // The text table is left empty on purpose of the checks: the faces then show the keys
        // themselves, such as "mc_nodata", and the expected values below do not depend on a
        // translation.
        const DxText t(QStringLiteral("en"), {});
        const DxRules r(t);
        const DxFmt f(QStringLiteral("en"), t);
        // The time comes from the answer and not from the system clock, so ages and states are
        // worked out for the moment the day was served.
        const qint64 now = kjson::integerOrHex(kjson::at(plain, "generated_at"));
        // Engines: places 1, 3 and 3 for the first three.
        QStringList places;
        for (const DxEngineRecord &engine : DxV2Page::fromJson(plain).engines)
            places.append(DxEngineFace::of(engine, t, f).place);
        QCOMPARE(places.mid(0, 3), (QStringList{"1", "3", "3"}));
        // Ten models, the ninth with the most calls.
        const QList<kjson::Object> models = kjson::objects(kjson::at(plain, "models"));
        QCOMPARE(models.size(), 10);
        qint64 most = 0;
        for (const kjson::Object &m : models)
            most = std::max(most, kjson::integerOrHex(kjson::at(m, "calls")));
        // The ninth model is at index 8, which the size check above makes valid. The list of faces
        // is shorter than the data: 8 rows for 10 models.
        QCOMPARE(kjson::integerOrHex(kjson::at(models[8], "calls")), most);
        QCOMPARE(DxModelFace::rows(DxV2Page::fromJson(plain).models, f).size(), 8);
        // Probes up, down and disabled; the assistant's slots.
        QSet<QRgb> probes;
        // The set holds colours and not probes, so three entries mean that three different looks
        // occur, however many probes there are.
        for (const kjson::Object &p : kjson::objects(kjson::at(plain, "probes")))
            probes.insert(DxProbeFace::of(DxProbeRecord::fromJson(p), t).color);
        QCOMPARE(probes.size(), 3);
        QVERIFY(kjson::integerOrHex(kjson::at(
                    kjson::object(kjson::at(kjson::object(kjson::at(plain, "velia")), "slots")),
                    "total")) > 0);
        // Machines: 20 slots with 18 used, a running build, an offline one, one without a
        // reading, and where the readings come from.
        QHash<QString, DxMachineFace> machines;
        // The faces are kept by id because the checks below ask for single machines. The flag for
        // the sources stays true once one machine has them.
        bool sources = false;
        for (const kjson::Object &m : kjson::objects(kjson::at(plain, "machines"))) {
            const DxMachineFace face =
                DxMachineFace::of(DxMachineRecord::fromJson(m), t, r, f, now);
            machines.insert(face.id, face);
            sources = sources || !kjson::objects(kjson::at(m, "sources")).isEmpty() ||
                      kjson::arr(kjson::at(m, "sources"));
        }
        QCOMPARE(machines["m1"].slotTip, QStringLiteral("mc_agents 18/20"));
        // There are 16 marks for 20 slots, so a machine's marks are not one per slot, and the
        // exact 18/20 is read from the tip.
        QCOMPARE(machines["m1"].marks, 16);
        QVERIFY(machines["m2"].status.startsWith(QStringLiteral("⚙ ")));
        QVERIFY(machines["m3"].offline);
        // This is the borrowed machine that the graph leaves out. It still gets a face among the
        // machines.
        QCOMPARE(machines["m5"].status, QStringLiteral("mc_nodata"));
        QVERIFY(sources);
        // Accounts: one in turn, one out of quota, one simulated, the owner's; trends with and
        // without a rate; the Codex quota's five-hour window; two pools on an exhausted member.
        const DxV2Page page = DxV2Page::fromJson(plain);
        // Which account is in turn is worked out from the engines and then passed to each face, so
        // the accounts and the engines have to come from the same page.
        const QString inTurn = dxInTurnLabel(page.engines);
        QSet<QString> kinds;
        // Each account may add several kinds, so these are separate tests and not a chain. The
        // positions matter: the chip for a used-up quota is looked for at the end and the one for
        // a simulated account at the start. The comparison after the loop needs all six kinds to
        // have occurred.
        for (const DxAccountRecord &a : page.quota.accounts) {
            const DxAccountFace face = DxAccountFace::ofAccount(a, inTurn, t, r, f);
            if (face.inTurn)
                kinds.insert("turn");
            if (face.chips.last().text == u"a_out · why_exhausted")
                kinds.insert("out");
            if (face.chips.first().text == u"a_sim")
                kinds.insert("sim");
            if (!face.owner.isEmpty())
                kinds.insert("owner");
            if (face.eta && face.eta->text == u"a_collecting")
                kinds.insert("collecting");
            if (face.eta && face.eta->text.startsWith(u"a_safe"))
                kinds.insert("rate");
        }
        QCOMPARE(kinds, (QSet<QString>{"turn", "out", "sim", "owner", "collecting", "rate"}));
        const DxAccountFace codex = DxAccountFace::ofCodex(page.quota.codex, inTurn, t, f);
        // The window is 18000 seconds, which is 5 × 3600. The expected text goes through the same
        // formatter, so only the length is fixed here and not its wording.
        QCOMPARE(codex.metaRight, f.dur(18000));
        int exhaustedActive = 0;
        for (const QList<DxPoolRun> &line : dxPoolsLines(page, t, r, f)) {
            for (const DxPoolRun &run : line) {
                // Only bold runs count, so a plain mention of the same member in a pool's line
                // does not raise the number.
                if (run.bold && run.text == u"Orlun")
                    ++exhaustedActive;
            }
        }
        QCOMPARE(exhaustedActive, 2);
    }

    void figuresResolverAndJobsOfTheBusyDay()
    {
        useCore();
        const kjson::Object plain = get(false);
        const DxText t(QStringLiteral("en"), {});
        const DxFmt f(QStringLiteral("en"), t);
        const qint64 now = kjson::integerOrHex(kjson::at(plain, "generated_at"));
        // Every key figure is there; the brake is off.
        const kjson::Object kpis = kjson::object(kjson::at(plain, "kpis"));
        for (const char *key : {"running",          "queue",
                                "quota_wait",       "done_today",
                                "failed_today",     "success_pct",
                                "reports_running",  "reports_queue",
                                "reports_awaiting", "reports_resolved_today",
                                "slots_used",       "slots_total",
                                "vagas_pct",        "motor",
                                "machines_online",  "machines_known",
                                "machines_total",   "ai_calls_today",
                                "ai_tokens_today",  "ai_cost_equiv_usd",
                                "crons_failing",    "crons_running",
                                "crons_total",      "freio"})
            QVERIFY2(kjson::at(kpis, key), key);
        // The tiles are read by position, so an added or moved tile shifts the indexes used below.
        const QList<DxKpiFace> tiles = dxKpiFaces(DxV2Page::fromJson(plain), t, f, now);
        QCOMPARE(tiles[5].sub, QStringLiteral("k_ai_sub"));
        QVERIFY(!tiles[7].bad);
        // The amber banner names the one source that is stale (the other is a 1).
        const std::optional<DxAlertFace> alert = DxAlertFace::of(DxV2Page::fromJson(plain), t);
        QVERIFY(alert);
        QCOMPARE(alert->tone, dx_palette::kAmber);
        // The full sentence needs the real texts, as the empty table gives only keys. They come in
        // the session's language, so the expected words rest on the session being in English.
        const DxText withTexts(QStringLiteral("en"), *kjson::obj(kjson::at(get(true), "t")));
        QCOMPARE(DxAlertFace::of(DxV2Page::fromJson(plain), withTexts)->text,
                 QStringLiteral("Stale data: account quotas"));
        // The resolver: two reports in work, six queued, seven finished.
        const DxResolverFace resolver =
            DxResolverFace::of(DxResolverRecord::fromJson(plain), t, f, now);
        QCOMPARE(resolver.stats.mid(0, 2), (QStringList{"2", "6"}));
        // The figures count everything while the lists are cut: 6 reports are queued but 4 are
        // listed, and 5 of the 7 finished ones are in the history.
        QCOMPARE(resolver.queue.size(), 4);
        QCOMPARE(resolver.history.size(), 5);
        // The second card has nothing before the slash, so its time begins with the separator.
        QVERIFY(resolver.cards[1].time.startsWith(QStringLiteral(" / ~")));
        // Fifteen jobs, two failing, one running; three of the host, one not available.
        const DxJobsFace jobs = DxJobsFace::of(DxV2Page::fromJson(plain), false, t, f);
        QCOMPARE(jobs.total, 15);
        QCOMPARE(jobs.failing, 2);
        QCOMPARE(jobs.rows.size(), 8);
        QCOMPARE(jobs.rows[2].time, QStringLiteral("c_running"));
        QCOMPARE(jobs.hosts.size(), 3);
        QCOMPARE(jobs.hosts[1].nameColor, dx_palette::kAmber);
        QCOMPARE(jobs.hosts[2].below, QStringLiteral("c_noline"));
        // The flag is on here because the jobs counted below need not be among the eight rows of
        // the folded list. A row with a chip adds one, and two are expected.
        const DxJobsFace all = DxJobsFace::of(DxV2Page::fromJson(plain), true, t, f);
        int off = 0;
        for (const DxJobRowFace &row : all.rows)
            off += row.chip.isEmpty() ? 0 : 1;
        QCOMPARE(off, 2);
    }

    // The busy day on a 1600 × 1000 window beside the sidebar, on the whole window and on a
    // phone, in English and Japanese: every one-line text of the dashboard stands whole. Each
    // widget paints once on its own (so the panels below the fold of the scrolling layout
    // paint too); a painted text that had to be cut, a chip or a label narrower than its
    // words, or a painted piece lower than the height its width asks for, fails the row,
    // measured in the machine's own fonts.
    void everyTextStandsWhole_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QSize>("size");
        for (const char *lang : {"en", "jp"}) {
            const QByteArray name(lang);
            // This is what remains of the 1600 × 1000 window beside the sidebar: 1600 − 277 = 1323
            // wide and 1000 − 46 = 954 high.
            QTest::newRow(name + " 1600 beside the sidebar") << lang << QSize(1323, 954);
            QTest::newRow(name + " 1600") << lang << QSize(1600, 1000);
            QTest::newRow(name + " 1920") << lang << QSize(1920, 1080);
            QTest::newRow(name + " 1100") << lang << QSize(1100, 800);
            QTest::newRow(name + " 420") << lang << QSize(420, 860);
        }
    }
    void everyTextStandsWhole()
    {
        QFETCH(QString, lang);
        QFETCH(QSize, size);
        // Both the window and the navigator are resized before the screen is made, so its first
        // layout already has the row's size. The comparison further down confirms that the screen
        // really got it.
        m_env->window->resize(size);
        m_env->navigator->resize(size);
        useCore();
        kAwait(KSession::instance().setLang(lang));
        auto *screen = new DxV2Screen;
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        QVERIFY(kSettle());
        QCOMPARE(screen->size(), size);
        QStringList cut;
        {
            // The watch collects the texts cut while it is alive, so it has to enclose the whole
            // painting loop, and its list is read before the block ends.
            DxCutWatch watch;
            for (QWidget *w : screen->findChildren<QWidget *>()) {
                // Visibility is asked relative to the screen, so a panel that is only scrolled out
                // of view still counts and a hidden one does not. Widgets without an area are
                // skipped because a pixmap of no size cannot be painted on.
                if (!w->isVisibleTo(screen) || w->width() <= 0 || w->height() <= 0)
                    continue;
                QPixmap picture(w->size());
                // The empty flags leave out Qt's default of drawing the children too. Each child
                // has its own turn in the loop, so every paint here belongs to one widget.
                w->render(&picture, {}, {}, {});
                // A painted piece that lays out by its width gets the height it asks for, so
                // that a line it adds (a chip or a caption under its texts) is not cut off.
                if (w->hasHeightForWidth() && !w->layout() &&
                    w->height() < w->heightForWidth(w->width()))
                    cut << QStringLiteral("%1 %2 high < %3")
                               .arg(w->objectName())
                               .arg(w->height())
                               .arg(w->heightForWidth(w->width()));
                if (const auto *chip = qobject_cast<KChipLabel *>(w);
                    chip && chip->width() < chip->sizeHint().width())
                    cut << QStringLiteral("chip \"%1\" %2 < %3")
                               .arg(chip->text())
                               .arg(chip->width())
                               .arg(chip->sizeHint().width());
                // Labels that wrap are left out, since they may be narrower than their text on one
                // line and still show all of it.
                if (const auto *label = qobject_cast<QLabel *>(w);
                    label && !label->wordWrap() && !label->text().isEmpty() &&
                    label->width() < label->sizeHint().width())
                    cut << QStringLiteral("label \"%1\" %2 < %3")
                               .arg(label->text())
                               .arg(label->width())
                               .arg(label->sizeHint().width());
            }
            for (const DxCutWatch::Cut &c : watch.cuts())
                cut << QStringLiteral("\"%1\" in %2").arg(c.text).arg(c.width);
        }
        // The same text can be cut in several places or paints, so repeats are dropped, and the
        // message then lists each remaining finding once.
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("\n"))));
    }

    void aPollTakenInPaintsAsABoardBuiltFresh()
    {
        KManualClock clock;
        useCore();
        // The day has to be fetched before the hosts are mapped anew below, as it comes from the
        // sample server.
        const kjson::Object day = get(true);
        QVERIFY(!day.empty());
        // The formatter's clock stands still ten seconds after the day's own time. The two boards
        // are painted at different real moments, and with a running clock their ages could differ
        // even if the data were equal.
        const qint64 at = kjson::integerOrHex(kjson::at(day, "generated_at")) + 10;
        DxFmt::setClock([at] { return at; });
        // Back to the test workspace, whose loopback server answers the day, then its next poll.
        m_env->server->mapHosts({QStringLiteral("acme.brisel.test")});
        const auto acme = KWorkspace::fromJson(
            kjson::parse(R"({"key":"acme","name":"Acme","host":"acme.brisel.test"})").value());
        KWorkspaceStore::instance().applyEphemeral(*acme);
        (void)kAwait(KSession::instance().signIn("T", kjson::parse(R"({"id":7})")->as_object()));
        const QByteArray first = kjson::serialize(day);
        const QByteArray next = kjson::serialize(nextPoll(day));
        // If the next poll were equal to the first, a board that ignored it would pass as well, so
        // the two bodies have to differ.
        QVERIFY(first != next);
        int served = 0;
        m_env->server->onRaw("GET", QStringLiteral("/api/mobile/brisel/v1/dx_v2_page.php"),
                             [&](std::shared_ptr<KLocalHttpExchange> exchange) {
                                 // The first request gets the day and each later one the next
                                 // poll. The polled board thus sees both in turn, and the fresh
                                 // board, as the third request, sees only the second body.
                                 exchange->respondJson(200, served++ == 0 ? first : next);
                             });
        m_env->window->resize(1920, 1080);
        m_env->navigator->resize(1920, 1080);
        auto *polled = new DxV2Screen;
        m_env->navigator->push(polled);
        QVERIFY(kSettle());
        // The panels are expected to stay in place in the fixed layout, so the test first makes
        // sure that this size gives it.
        QVERIFY(polled->page() && polled->currentLayout().fixed);
        const auto panel = [](DxV2Screen *screen, const char *key) {
            // A QPointer turns null when its widget is deleted. A panel that was torn down and
            // built again is noticed even if the new widget happened to get the same address.
            return QPointer<QWidget>(screen->findChild<QWidget *>(QString::fromLatin1(key)));
        };
        const char *const kept[] = {"dx2_kpis", "dx2_accounts", "dx2_now", "dx2_machines",
                                    "dx2_resolver"};
        QList<QPointer<QWidget>> before;
        for (const char *key : kept)
            before.append(panel(polled, key));
        // The poll is asked for by hand, and the count of exactly two requests afterwards shows
        // that no other load slipped in.
        polled->requestLoad();
        QVERIFY(kSettle());
        QCOMPARE(served, 2);
        // The panels took the poll in place.
        for (qsizetype i = 0; i < before.size(); ++i) {
            QVERIFY2(before[i], kept[i]);
            QCOMPARE(panel(polled, kept[i]).data(), before[i].data());
        }
        // The picture of the polled board is taken before the fresh screen is pushed on top of it.
        const QImage taken = boardPicture(*polled);
        auto *fresh = new DxV2Screen;
        m_env->navigator->push(fresh);
        QVERIFY(kSettle());
        QCOMPARE(served, 3);
        // The sizes are compared first, so a difference in layout size is reported as such and not
        // as two unequal pictures.
        QCOMPARE(fresh->size(), polled->size());
        QCOMPARE(boardPicture(*fresh), taken);
        // The formatter's clock is shared by all tests of the process, so the fixed one is taken
        // off again at the end.
        DxFmt::setClock({});
    }

    void screenShowsTheDay()
    {
        useCore();
        auto *screen = new DxV2Screen;
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("dx2_fixed")));
        // The placeholder named "t" inside the text is filled with "5 s". The words come from the
        // screen's own loaded texts, so this also shows that they arrived with the page.
        QCOMPARE(screen->t()("updated_ago", {{QStringLiteral("t"), "5 s"}}),
                 QStringLiteral("updated 5 s ago"));
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included below it; without it the meta-object would be missing at link time.
QTEST_MAIN(TstDxV2Sample)
#include "tst_dx_v2_sample.moc"
