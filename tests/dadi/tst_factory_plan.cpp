/*
 * Drives the plan screen as a user would, against a loopback HTTP server, and checks its widgets,
 * the requests it sends and the value it is popped with. init() builds a new environment and
 * routes the panel's GET and POST to m_get and m_post, which a test may replace at any moment to
 * change the next answer. open() makes the screen through the registry, pushes it and waits for
 * its load, so an answer meant for the first load must be set before it. Widgets are found by
 * object name and step cards by the step's key.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/json.h"
#include "dadi/dadi_theme.h"
#include "dadi/model/dadi_api.h"
#include "screens/dadi_factory/factory_panel.h"
#include "screens/dadi_factory/factory_plan_screen.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

namespace {

// The panel and the plan screen share this one path for loading and saving; requests are told
// apart by method, tab and action.
const QString kPanel = QStringLiteral("/api/mobile/v1/factory_panel.php");

/// The plan of work order 5: two groups, a step without one, a business case without its own
/// station name.
constexpr char kPlan[] = R"({"ok":true,
 "steps":[
  {"key":"cut","label":"Cut","group":"Corte","minutes":30,"suggested_minutes":32,
   "default_minutes":30,"history_minutes":28,"selected":true,"responsibles":[7]},
  {"key":"saw","label":"Saw","group":"Corte","minutes":0,"suggested_minutes":20,
   "default_minutes":20,"history_minutes":22},
  {"key":"weld","label":"Weld","group":"Solda","suggested_minutes":40,"gyoumu_minutes":45},
  {"key":"pack","label":"Pack","suggested_minutes":5,"responsibles":[9,9,8]}],
 "users":[{"id":7,"name":"Ana"},{"id":8,"name":"Bo"},{"id":9,"name":"Ana Lima"}],
 "gyoumu":{"title":"Case C-1","total_label":"45 min","source_label":"From the case",
  "extra":[{"label":"Inspection","minutes_label":"10 min"},{"label":"Packing","minutes_label":"5 min"}],
  "no_step":"No step","apply":"Aplicar tempos do caso","apply_hint":"Chooses the timed steps",
  "applied":"Tempos aplicados"}})";

// Has no piece_quantity on purpose: the tests that open this row expect the quantity field to
// start at 1.
constexpr char kRow[] = R"({"id":5,"ref":"OS-0005","title":"Base frame","bucket":"plan"})";

/// A planning page with an open order, a locked one (13) and one waiting for activation.
constexpr char kWorkflow[] = R"({"ok":true,"permissions":{"edit":true},"items":[
 {"id":5,"ref":"OS-0005","title":"Base frame","bucket":"plan","piece_quantity":2},
 {"id":13,"ref":"OS-0013","title":"Gate","bucket":"plan","piece_quantity":1},
 {"id":9,"ref":"PJ-9","title":"New project","bucket":"activate","piece_quantity":"3"}]})";

// The parse result is used unchecked, so the text handed in must be a valid JSON object.
kjson::Object objectOf(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

/// The posted form's pairs in order, decoded.
QString formOf(const KLocalHttpRequest &request)
{
    // QUrlQuery does not read a plus sign as a blank, so it is rewritten before decoding. A plus
    // that was typed arrives as %2B and is not touched by this. The step name "[0]" is likewise
    // sent as "%5B0%5D" and becomes readable here.
    QByteArray body = request.body;
    body.replace('+', "%20");
    return QUrlQuery(QString::fromUtf8(body)).toString(QUrl::FullyDecoded);
}

} // namespace

/// The manufacturing plan: what it shows of the server's plan, the checks before a save, what
/// a save sends and how it ends, the activation mode, the business case, the staff picker and
/// failed loads.
class TestFactoryPlan : public QObject {
    Q_OBJECT
private:
    // Owns the server, the window and the navigator of one test; recreating it is what brings the
    // request count back to zero.
    std::unique_ptr<KScreenTestEnv> m_env;
    // Looked up again for each request, so assigning a new responder takes effect without
    // registering the route again.
    KLoopbackServer::Responder m_get;
    KLoopbackServer::Responder m_post;
    // Empty as long as the page is open. Once popped it holds a value, which is an invalid
    // QVariant when the page was closed without a result, so "still open" and "closed with
    // nothing" remain distinct.
    std::optional<QVariant> m_result;

    // Builds the list from the server's record at each call, so a wait condition that calls it
    // sees requests that arrived in the meantime.
    QList<KLocalHttpRequest> requests(const QByteArray &method) const
    {
        QList<KLocalHttpRequest> found;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPanel)) {
            if (request.method == method)
                found << request;
        }
        return found;
    }
    // Number of the latest push, which lets a waiting coroutine notice that it has been overtaken.
    int m_pushes = 0;

    /// Pushes `page` and keeps what it is popped with, unless a later push came meanwhile.
    QCoro::Task<void> keepResult(QWidget *page)
    {
        // The number is kept in the coroutine across the wait. With two pages pushed, the first
        // holds 1 while m_pushes is 2, so popping the first one late cannot overwrite the result
        // of the second.
        const int push = ++m_pushes;
        QCoro::Task<QVariant> pushing = m_env->navigator->push(page);
        const QVariant result = co_await std::move(pushing);
        if (push == m_pushes)
            m_result = result;
    }
    /// Pushes the plan of `row` as the panel does and waits for its load.
    DadiFactoryPlanScreen *open(const char *row = kRow, bool activate = false,
                                const char *lang = "en")
    {
        kjson::Object values;
        values["lang"] = lang;
        values["row"] = objectOf(row);
        values["activate"] = activate;
        // The cast gives null when the registry makes no such screen, and nothing is pushed then.
        auto *screen = qobject_cast<DadiFactoryPlanScreen *>(
            KScreenRegistry::make(QStringLiteral("DadiFactoryPlanScreen"), values));
        if (!screen)
            return nullptr;
        // Must come before the push; otherwise a wait for m_result could be met by the result of
        // an earlier page.
        m_result.reset();
        // open() is no coroutine and has to return while the page is still showing, so the wait
        // for the pop runs detached. The themed widget is what gets pushed, but the caller
        // receives the screen itself.
        kDetach(keepResult(dadiThemed(screen)), QStringLiteral("showing the plan"));
        // Loading also ends when the request fails, so this serves the error tests too. A timeout
        // only warns, leaving the failure to be reported by the test's own checks.
        if (!kWaitFor([&] { return !screen->loadingPlan(); }))
            qWarning("the plan never loaded");
        return screen;
    }
    // Cards carry the step's key as their accessible name. An unknown key gives null.
    static QWidget *stepCard(const QWidget *screen, const QString &key)
    {
        for (QWidget *card : screen->findChildren<QWidget *>("factory-plan-step")) {
            if (card->accessibleName() == key)
                return card;
        }
        return nullptr;
    }
    static QString subtitle(const QWidget *screen, const QString &key)
    {
        // A missing card or label yields an empty string, so the caller's comparison fails with a
        // readable difference and no null pointer is followed.
        QWidget *card = stepCard(screen, key);
        auto *label = card ? card->findChild<QLabel *>("factory-plan-subtitle") : nullptr;
        return label ? label->text() : QString();
    }
    static QStringList chips(const QWidget *screen, const QString &key)
    {
        QStringList names;
        if (QWidget *card = stepCard(screen, key)) {
            for (QLabel *label : card->findChildren<QLabel *>("factory-plan-chip-name")) {
                // isHidden() looks at the chip's own flag and ignores its ancestors, so chips of a
                // card that is not on display are still listed.
                if (!label->parentWidget()->isHidden())
                    names << label->text();
            }
        }
        return names;
    }
    static void choose(const QWidget *screen, const QString &key, bool on = true)
    {
        // Sets the state and does not flip it: choosing a step that is already chosen changes
        // nothing. The key must belong to a card on the screen.
        stepCard(screen, key)->findChild<QCheckBox *>("factory-plan-check")->setChecked(on);
    }
    QPushButton *button(const QString &name) const
    {
        // The one of the open dialog (a closed one may wait for its deletion).
        QPushButton *found = nullptr;
        // The dialog may come up only after the event loop has run, so the search is repeated
        // until a visible button turns up. The result is null if none does in time.
        kWaitFor([&] {
            for (QPushButton *button : m_env->window->findChildren<QPushButton *>(name)) {
                if (button->isVisible())
                    found = button;
            }
            return found != nullptr;
        });
        return found;
    }
    QList<QCheckBox *> pickerRows() const
    {
        QList<QCheckBox *> rows;
        // The rows of the open picker (a closed one may wait for its deletion).
        for (QCheckBox *box : m_env->window->findChildren<QCheckBox *>("factory-staff-user")) {
            // This check also leaves out rows that the search has filtered away, so the list is
            // exactly what a user would see.
            if (box->isVisible())
                rows << box;
        }
        return rows;
    }
    QCheckBox *pickerRow(const QString &name) const
    {
        for (QCheckBox *box : pickerRows()) {
            // Compares the whole name, so "Ana" does not pick "Ana Lima". It does not wait: the
            // picker must already be visible, which button() can ensure beforehand.
            if (box->text() == name)
                return box;
        }
        return nullptr;
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test runs init() and cleanup() around each data row as well, so the rows of one test
        // do not see each other's requests.
        m_env = std::make_unique<KScreenTestEnv>(QSize(900, 1400));
        // The default answers serve both users of the path: tab=plan gets the plan, another tab
        // gets the workflow page that the panel loads.
        m_get = [](const KLocalHttpRequest &request) {
            return KScript::json(200, request.queryValue("tab") == "plan" ? QByteArray(kPlan)
                                                                          : QByteArray(kWorkflow));
        };
        // The route captures this and calls through the member; handing over m_get itself would
        // fix the answer at registration.
        m_env->server->on("GET", kPanel, [this](const KLocalHttpRequest &r) { return m_get(r); });
        // Order 13 is refused with status 200 and ok:false, so the screen has to judge by the body
        // and not by the HTTP status.
        m_post = [](const KLocalHttpRequest &request) {
            return KScript::json(200, formOf(request).contains("ticket_id=13")
                                          ? R"({"ok":false,"message":"OS bloqueada"})"
                                          : R"({"ok":true})");
        };
        m_env->server->on("POST", kPanel, [this](const KLocalHttpRequest &r) { return m_post(r); });
    }
    // Also runs after a failed test, so an early return from a check still tears down the server
    // and the window.
    void cleanup() { m_env.reset(); }

    void showsTheServersPlan()
    {
        DadiFactoryPlanScreen *screen = open();
        QVERIFY(screen);
        QCOMPARE(requests("GET").size(), 1);
        // Opening costs exactly one request, and it names the order by the id of the row.
        QCOMPARE(KScreenTestEnv::ownQuery(requests("GET").first()), QString("tab=plan&id=5"));
        QCOMPARE(screen->findChild<QLabel *>("factory-plan-heading")->text(),
                 QString("OS-0005 · Base frame"));
        // The row brings no quantity, so the field falls back to 1.
        QCOMPARE(screen->quantityField()->text(), QString("1"));
        QStringList groups;
        for (QLabel *group : screen->findChildren<QLabel *>("factory-plan-group"))
            groups << group->text();
        // Neighbouring steps of one group share a heading: cut and saw give a single "Corte". The
        // step without a group comes under an empty heading of its own.
        QCOMPARE(groups, (QStringList{"Corte", "Solda", ""}));
        QStringList order;
        for (QWidget *card : screen->findChildren<QWidget *>("factory-plan-step"))
            order << card->accessibleName();
        QCOMPARE(order, (QStringList{"cut", "saw", "weld", "pack"}));

        // Without planned minutes the suggestion shows and the field starts empty.
        QCOMPARE(subtitle(screen, "saw"), QString("20 min"));
        QCOMPARE(screen->minutesField("saw")->text(), QString());
        QCOMPARE(screen->minutesField("saw")->placeholderText(), QString("20"));
        QCOMPARE(screen->minutesField("cut")->text(), QString("30"));
        // Weld has no planned minutes, so its suggestion of 40 leads, followed by the 45 minutes
        // of the business case under the default station name.
        QCOMPARE(subtitle(screen, "weld"), QString("40 min · Cases ST 45 min"));
        auto *weld = stepCard(screen, "weld")->findChild<QLabel *>("factory-plan-subtitle");
        QCOMPARE(weld->palette().color(QPalette::WindowText), QColor("#6D28D9"));

        // Only a chosen step shows its field, times and staff.
        QVERIFY(stepCard(screen, "cut")
                    ->findChild<QWidget *>("factory-plan-details")
                    ->isVisibleTo(screen));
        QVERIFY(!stepCard(screen, "saw")
                     ->findChild<QWidget *>("factory-plan-details")
                     ->isVisibleTo(screen));
        QCOMPARE(stepCard(screen, "cut")->findChild<QLabel *>("factory-plan-times")->text(),
                 QString("Default: 30 min · History: 28 min · Suggested: 32 min"));
        QCOMPARE(chips(screen, "cut"), QStringList{"Ana"});
        // The case's extra times belong to no step; they are joined into one line behind the
        // server's own "No step" text.
        QCOMPARE(screen->findChild<QLabel *>("factory-plan-case-extra")->text(),
                 QString("No step: Inspection 10 min · Packing 5 min"));
        QVERIFY(screen->findChild<QPushButton *>("factory-plan-save")->isEnabled());
    }

    void caseStationName_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("subtitle");
        // The default station name follows the screen's language, whereas a name sent by the
        // server is used as it is.
        QTest::newRow("en") << "en"
                            << ""
                            << "40 min · Cases ST 45 min";
        QTest::newRow("pt") << "pt"
                            << ""
                            << "40 min · Casos ST 45 min";
        QTest::newRow("own name") << "en"
                                  << "ST Solda"
                                  << "40 min · ST Solda 45 min";
    }
    void caseStationName()
    {
        QFETCH(QString, lang);
        QFETCH(QString, station);
        QFETCH(QString, subtitle);
        kjson::Object plan = objectOf(kPlan);
        // For an empty station the member is left out altogether, so the first two rows cover an
        // absent name and not an empty one.
        if (!station.isEmpty())
            plan["gyoumu"].as_object()["gyoumu_st"] = kjson::jstr(station);
        const QByteArray body = kjson::serialize(plan);
        // The body is captured by value because the responder outlives this statement and is
        // called later by the server.
        m_get = [body](const KLocalHttpRequest &) { return KScript::json(200, body); };
        DadiFactoryPlanScreen *screen = open(kRow, false, lang.toLatin1().constData());
        // The fetched column hides the helper of the same name, hence the explicit this.
        QCOMPARE(this->subtitle(screen, "weld"), subtitle);
    }

    void checksBeforeSending_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("cut");
        QTest::addColumn<QString>("saw");
        QTest::addColumn<QString>("sent"); // empty: refused, nothing sent
        // The expected form is put together from the parts that stay constant: cut is chosen by
        // the server's plan and has person 7, so each accepted row sends it with that one
        // responsible.
        const QString head = "action=save_planning&ticket_id=5&piece_quantity=";
        const QString steps = "&production_steps[0]=cut&step_expected_minutes[cut]=";
        const QString staff = "&step_responsibles[cut][0]=7";
        // The quantity must be a whole number of at least 1; this row and the next three each
        // break that in another way.
        QTest::newRow("zero") << "0"
                              << "30"
                              << ""
                              << "";
        QTest::newRow("negative") << "-3"
                                  << "30"
                                  << ""
                                  << "";
        QTest::newRow("fraction") << "2.5"
                                  << "30"
                                  << ""
                                  << "";
        QTest::newRow("empty quantity") << ""
                                        << "30"
                                        << ""
                                        << "";
        // Blanks around the quantity are accepted and removed, so " 4 " is sent as 4.
        QTest::newRow("blanks around") << " 4 "
                                       << "30"
                                       << "" << head + "4" + steps + "30" + staff;
        // The upper limit is one week, 7 × 24 × 60 = 10080 minutes, and the limit itself is still
        // allowed.
        QTest::newRow("a week") << "1"
                                << "10080"
                                << "" << head + "1" + steps + "10080" + staff;
        // Zero is a permitted time, unlike a zero quantity.
        QTest::newRow("no minutes") << "1"
                                    << "0"
                                    << "" << head + "1" + steps + "0" + staff;
        // One minute past the limit is refused, which pins the boundary together with the 10080
        // row.
        QTest::newRow("over a week") << "1"
                                     << "10081"
                                     << ""
                                     << "";
        QTest::newRow("below zero") << "1"
                                    << "-1"
                                    << ""
                                    << "";
        QTest::newRow("letters") << "1"
                                 << "1a"
                                 << ""
                                 << "";
        // Empty minutes are no error: the field is sent with an empty value and is not left out.
        QTest::newRow("empty minutes") << "1"
                                       << ""
                                       << "" << head + "1" + steps + staff;
        // Minutes go out with their blanks, unlike the quantity: the check tolerates them but the
        // text is sent as typed.
        QTest::newRow("as typed") << "1"
                                  << " 12 "
                                  << "" << head + "1" + steps + " 12 " + staff;
        // The bad text sits in saw, which is not chosen, so it neither stops the save nor appears
        // in the form.
        QTest::newRow("unchosen step unchecked") << "1"
                                                 << "30"
                                                 << "1a" << head + "1" + steps + "30" + staff;
    }
    void checksBeforeSending()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, cut);
        QFETCH(QString, saw);
        QFETCH(QString, sent);
        DadiFactoryPlanScreen *screen = open();
        screen->quantityField()->setText(quantity);
        screen->minutesField("cut")->setText(cut);
        screen->minutesField("saw")->setText(saw);
        screen->findChild<QPushButton *>("factory-plan-save")->click();
        if (sent.isEmpty()) {
            // Read straight after the click without waiting: the refusal has to come from the
            // screen itself, before a request is made.
            QCOMPARE(m_env->snack(), QString("Check quantity and planned minutes"));
            QCOMPARE(m_env->snackColour(), QColor("#B91C1C"));
            // Absence can only be checked after giving a stray request time to arrive; without
            // this the next check could pass too early.
            QVERIFY(kSettle());
            QVERIFY(requests("POST").isEmpty());
            QVERIFY(!screen->saving());
            return;
        }
        QVERIFY(kWaitFor([&] { return requests("POST").size() == 1; }));
        QCOMPARE(formOf(requests("POST").first()), sent);
    }

    void savedPlanClosesAndThePanelReloads()
    {
        auto *panel = new DadiFactoryPanel(DadiApi::instance(), DadiS("en"), "workflow", {});
        m_env->place(panel);
        // The panel's own first load must be over first, because the request count further down
        // builds on it.
        QVERIFY(kWaitFor([&] { return !panel->loading(); }));
        // Goes through the panel and not through open(), since the reload after a save is the
        // panel's reaction to the page closing.
        panel->plan(area::dadi_factory::FactoryOrder::fromJson(
            objectOf(R"({"id":5,"ref":"OS-0005","title":"Base frame","bucket":"plan"})")));
        DadiFactoryPlanScreen *screen = nullptr;
        QVERIFY(kWaitFor([&] {
            // top() is null until the page is pushed, and the screen lies inside the themed page,
            // so both have to be looked for on each try.
            screen = m_env->top() ? m_env->top()->findChild<DadiFactoryPlanScreen *>() : nullptr;
            return screen && !screen->loadingPlan();
        }));
        screen->quantityField()->setText(" 4 ");
        choose(screen, "weld");
        screen->findChild<QPushButton *>("factory-plan-save")->click();
        // A successful save closes the page; from here on only the panel and the recorded requests
        // are used.
        QVERIFY(kWaitFor([&] { return m_env->top() == nullptr; }));
        // Compared undecoded to pin the encoding of the brackets and the order of the fields:
        // chosen steps first, then their minutes, then the staff. Weld has no minutes typed and
        // sends an empty value; it has no staff and so sends no entry for that.
        QCOMPARE(requests("POST").first().body,
                 QByteArray("action=save_planning&ticket_id=5&piece_quantity=4"
                            "&production_steps%5B0%5D=cut&production_steps%5B1%5D=weld"
                            "&step_expected_minutes%5Bcut%5D=30&step_expected_minutes%5Bweld%5D="
                            "&step_responsibles%5Bcut%5D%5B0%5D=7"));
        // The panel's first load, the plan's, then the panel's reload.
        QVERIFY(kWaitFor([&] { return requests("GET").size() == 3 && !panel->loading(); }));
        QCOMPARE(requests("GET").last().queryValue("tab"), QString("workflow"));
    }

    void refusedSaveKeepsThePlanAsEdited()
    {
        // Id 13 is the one the default POST answer refuses; loading its plan works as for the
        // others.
        DadiFactoryPlanScreen *screen =
            open(R"({"id":13,"ref":"OS-0013","title":"Gate","piece_quantity":1})");
        screen->quantityField()->setText("6");
        choose(screen, "saw");
        screen->minutesField("saw")->setText("25");
        auto *save = screen->findChild<QPushButton *>("factory-plan-save");
        save->click();
        // Checked with no wait in between: the screen must be marked as saving and the button
        // locked within the click itself, so that a second click cannot send the form twice.
        QVERIFY(screen->saving());
        QVERIFY(!save->isEnabled());
        QCOMPARE(save->text(), QString("Saving…"));
        QVERIFY(kWaitFor([&] { return !screen->saving(); }));
        QCOMPARE(m_env->snack(), QString("OS bloqueada"));
        QCOMPARE(m_env->snackColour(), QColor("#B91C1C"));
        // The page is still on the navigator and has not been popped, so the edits checked below
        // are the ones the user would go on with.
        QVERIFY(m_env->top());
        QVERIFY(!m_result);
        QVERIFY(save->isEnabled());
        QCOMPARE(save->text(), QString("Save"));
        QCOMPARE(screen->quantityField()->text(), QString("6"));
        QCOMPARE(screen->minutesField("saw")->text(), QString("25"));
        QVERIFY(screen->steps().at(1).selected);

        // A failed request tells the floor's sentence and keeps the screen too.
        m_post = [](const KLocalHttpRequest &) { return KScript::dropped(); };
        save->click();
        // (The network layer may send it once more on the dropped connection.)
        QVERIFY(kWaitFor([&] { return requests("POST").size() >= 2 && !screen->saving(); }));
        QCOMPARE(m_env->snack(), QString("Unable to load."));
        QVERIFY(m_env->top());
    }

    void savedPlanPopsWithTrue()
    {
        DadiFactoryPlanScreen *screen = open();
        screen->findChild<QPushButton *>("factory-plan-save")->click();
        QVERIFY(kWaitFor([&] { return m_result.has_value(); }));
        // A save is reported as true, in contrast to the invalid value that a plain pop leaves.
        QCOMPARE(*m_result, QVariant(true));
        QVERIFY(screen);
        QVERIFY(m_env->top() == nullptr);
    }

    void activationOnlySendsTheQuantity()
    {
        // The quantity comes as the string "3" here and must fill the field just as a number
        // would.
        DadiFactoryPlanScreen *screen = open(
            R"({"id":9,"ref":"PJ-9","title":"New project","bucket":"activate","piece_quantity":"3"})",
            true);
        // Activation loads no plan; settling first gives an unwanted request the chance to show
        // up.
        QVERIFY(kSettle());
        QVERIFY(requests("GET").isEmpty());
        QVERIFY(screen->findChildren<QWidget *>("factory-plan-step").isEmpty());
        QCOMPARE(screen->quantityField()->text(), QString("3"));
        screen->quantityField()->setText("2");
        screen->findChild<QPushButton *>("factory-plan-save")->click();
        QVERIFY(kWaitFor([&] { return m_result.has_value(); }));
        // Another action is sent, and no step, minutes or staff fields go with it.
        QCOMPARE(formOf(requests("POST").first()),
                 QString("action=activate_project_manufacturing&ticket_id=9&piece_quantity=2"));
    }

    void caseTimesAddToTheChoice()
    {
        DadiFactoryPlanScreen *screen = open();
        QCOMPARE(screen->findChild<QLabel *>("factory-plan-case-hint")->text(),
                 QString("Chooses the timed steps"));
        screen->findChild<QPushButton *>("factory-plan-case-apply")->click();
        QStringList chosen;
        for (const DadiPlanStep &step : screen->steps()) {
            if (step.selected)
                chosen << step.key;
        }
        // Cut has no case time but was chosen before and stays so; weld is added because of its 45
        // minutes. Saw and pack have no case time and remain unchosen.
        QCOMPARE(chosen, (QStringList{"cut", "weld"}));
        // The model and the widgets are checked separately, since the change comes from the button
        // and not from the step's own box.
        QVERIFY(
            stepCard(screen, "weld")->findChild<QCheckBox *>("factory-plan-check")->isChecked());
        QVERIFY(stepCard(screen, "weld")
                    ->findChild<QWidget *>("factory-plan-details")
                    ->isVisibleTo(screen));
        QCOMPARE(m_env->snack(), QString("Tempos aplicados"));
        QCOMPARE(m_env->snackColour(), QColor("#15803D"));

        // No step with case time: no apply button.
        m_get = [](const KLocalHttpRequest &) {
            return KScript::json(200, R"({"ok":true,"steps":[{"key":"a","label":"A"}],
                                          "gyoumu":{"title":"Case","apply":"Apply"}})");
        };
        // A second page is pushed on top of the first. Its case has a title and an apply text, yet
        // without a timed step the card appears alone, with neither button nor extra line.
        DadiFactoryPlanScreen *plain = open();
        QVERIFY(plain->findChild<QWidget *>("factory-plan-case"));
        QVERIFY(!plain->findChild<QPushButton *>("factory-plan-case-apply"));
        QVERIFY(!plain->findChild<QLabel *>("factory-plan-case-extra"));
    }

    void staffPickerWorksOnACopy()
    {
        DadiFactoryPlanScreen *screen = open();
        stepCard(screen, "cut")->findChild<QPushButton *>("factory-plan-staff")->click();
        // Looked up once, directly after the click, so the dialog has to be built by then; only
        // its becoming visible is waited for.
        auto *search = m_env->window->findChild<QLineEdit *>("factory-staff-search");
        QVERIFY(kWaitFor([&] { return search && search->isVisible(); }));
        QCOMPARE(m_env->window->findChild<QWidget *>("factory-staff")->size(), QSize(500, 360));
        QTest::keyClicks(search, "ANA");
        QStringList shown;
        for (QCheckBox *row : pickerRows())
            shown << row->text();
        // The search ignores case and leaves out Bo. The rows keep the order of the server's
        // users.
        QCOMPARE(shown, (QStringList{"Ana", "Ana Lima"}));
        QVERIFY(pickerRow("Ana")->isChecked());
        button("factory-staff-clear")->click();
        QVERIFY(!pickerRow("Ana")->isChecked());
        button("factory-staff-cancel")->click();
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
        QVERIFY(kSettle());
        // Clearing and then cancelling leaves the step as it was. The id arrives as the number 7
        // and is held as the text "7".
        QCOMPARE(screen->steps().at(0).responsibles, QStringList{"7"});

        stepCard(screen, "cut")->findChild<QPushButton *>("factory-plan-staff")->click();
        // Waits for the second picker to be visible, because pickerRow() in the next line looks
        // only once. Bo can be found again since the new picker starts without the earlier search.
        QVERIFY(button("factory-staff-ok"));
        pickerRow("Bo")->click();
        button("factory-staff-ok")->click();
        QVERIFY(kWaitFor([&] { return screen->steps().at(0).responsibles.size() == 2; }));
        // The person added follows the one already there, so the order is 7, then 8.
        QCOMPARE(screen->steps().at(0).responsibles, (QStringList{"7", "8"}));
        QVERIFY(kWaitFor([&] { return chips(screen, "cut") == QStringList({"Ana", "Bo"}); }));

        // Repeated ids count once in the picker; a chip's delete takes its id out at once.
        choose(screen, "pack");
        stepCard(screen, "pack")->findChild<QPushButton *>("factory-plan-staff")->click();
        button("factory-staff-ok")->click();
        QVERIFY(kWaitFor([&] { return screen->steps().at(3).responsibles.size() == 2; }));
        // Confirming without a change turns 9, 9, 8 into 9, 8: the first occurrence keeps its
        // place.
        QCOMPARE(screen->steps().at(3).responsibles, (QStringList{"9", "8"}));
        QWidget *cut = stepCard(screen, "cut");
        for (QWidget *chip : cut->findChildren<QWidget *>("factory-plan-chip")) {
            if (chip->accessibleName() == "Ana")
                chip->findChild<QAbstractButton *>("factory-plan-chip-delete")->click();
        }
        // The step's list is compared right after the click, while the chips on screen may follow
        // later and are waited for.
        QCOMPARE(screen->steps().at(0).responsibles, QStringList{"8"});
        QVERIFY(kWaitFor([&] { return chips(screen, "cut") == QStringList({"Bo"}); }));
    }

    void failedLoadOffersRetry_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        // The server's own message is not shown on a failed load; each of these rows expects the
        // same general sentence.
        QTest::newRow("refused") << QByteArray(R"({"ok":false,"message":"Sem acesso"})") << 200;
        // One step that is not a map fails the whole plan, even though the step before it is
        // readable.
        QTest::newRow("step not a map")
            << QByteArray(R"({"ok":true,"steps":[{"key":"a"},"b"]})") << 200;
        QTest::newRow("server error") << QByteArray(R"({"error":"down"})") << 500;
    }
    void failedLoadOffersRetry()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        m_get = [body, status](const KLocalHttpRequest &) { return KScript::json(status, body); };
        DadiFactoryPlanScreen *screen = open();
        QCOMPARE(*screen->error(), QString("Unable to load."));
        // Without a plan there is nothing to save, so the button stays locked until a load
        // succeeds.
        QVERIFY(!screen->findChild<QPushButton *>("factory-plan-save")->isEnabled());
        auto *retry = screen->findChild<QPushButton *>("dadi-load-error-retry");
        QVERIFY(retry);
        QCOMPARE(retry->text(), QString("Try again"));
        // The good answer must be in place before the retry is clicked, as the new request may be
        // answered at once.
        m_get = [](const KLocalHttpRequest &) { return KScript::json(200, kPlan); };
        // Counted relative to this point, so the check holds however many requests the failed load
        // took.
        const qsizetype before = requests("GET").size();
        retry->click();
        QVERIFY(kWaitFor([&] { return !screen->error(); }));
        QCOMPARE(requests("GET").size(), before + 1);
        QCOMPARE(screen->findChildren<QWidget *>("factory-plan-step").size(), 4);
        QVERIFY(screen->findChild<QPushButton *>("factory-plan-save")->isEnabled());
    }

    void closingWhileLoadingIsSafe()
    {
        // The answer is held back so that the page can be closed while its request is still under
        // way.
        m_get = [](const KLocalHttpRequest &) { return KScript::json(200, kPlan).withDelay(200); };
        kjson::Object values;
        values["row"] = objectOf(kRow);
        // Built by hand because open() would wait for the load to finish, which is just what must
        // not happen here.
        QWidget *screen = KScreenRegistry::make(QStringLiteral("DadiFactoryPlanScreen"), values);
        kDetach(keepResult(dadiThemed(screen)), QStringLiteral("showing the plan"));
        // The pop must not come before the request has reached the server, or there would be no
        // pending answer to test.
        QVERIFY(kWaitFor([&] { return requests("GET").size() == 1; }));
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return m_result.has_value(); }));
        // The page was closed from outside, with no save, so it yields no value.
        QVERIFY(!m_result->isValid());
        // Keeps the event loop running after the page has gone, so that work left over from the
        // interrupted load can surface within this test.
        QVERIFY(kSettle());
    }
};

QTEST_MAIN(TestFactoryPlan)
#include "tst_factory_plan.moc"
