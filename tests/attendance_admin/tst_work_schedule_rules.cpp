/*
 * Drives the work schedule rules screen against a scripted local server: how rules are shown, how
 * one is added through the guided form, and what happens when a form or a delete is abandoned or
 * fails. open() installs one responder for the list and the form and waits for the first load; the
 * tests then start edit() or remove() detached and click through the dialogs while the screen is
 * busy. Flags and counters in the test class steer the responder and count change callbacks, so
 * init() resets them each time.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "nav/area_registry.h"
#include "nav/guided_form.h"
#include "screens/attendance_admin/work_schedule_rules_screen.h"
#include "ui/kit/record_list.h"
#include "ui/theme/lucide.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/work_schedule_rules_page.php");

QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QJsonObject rulesPage(bool withLabels)
{
    // Each row covers a different case. Rule 3 has no end date and a zero break, rule 4 has both
    // dates and a break but only a foreign profile address, and rule 5 lacks dates, scope and
    // state, so the screen must fill in for missing keys.
    const QJsonArray rows{
        QJsonObject{{"id", 3},
                    {"name", "Turno A"},
                    {"label", "Seg-sex"},
                    {"scope", "department"},
                    {"user_id", 0},
                    {"from", "2025-04-01"},
                    {"start", "08:00"},
                    {"end", "17:00"},
                    {"break", 0},
                    {"active", true},
                    {"delete_nonce", "d3"}},
        QJsonObject{{"id", 4},
                    {"name", "Ana"},
                    {"scope", "user"},
                    {"user_id", 12},
                    {"user_profile", QJsonObject{{"url", "https://evil.example/u/12"}}},
                    {"from", "2025-01-01"},
                    {"to", "2025-12-31"},
                    {"break", 45},
                    {"active", false}},
        QJsonObject{{"id", 5},
                    {"name", "Bo"},
                    {"user_id", 13},
                    {"user_profile",
                     QJsonObject{{"url", "https://acme.brisel.test/p/13"}, {"route", "profile"}}}}};
    QJsonObject p{{"title", "Regras"}, {"rows", rows}};
    if (withLabels)
        p.insert("labels", QJsonObject{{"delete", "Excluir"},
                                       {"work_schedule_rules_delete_confirm", "Excluir a regra"}});
    return p;
}

/// The guided form of a rule: one section with the rule's name, with a nonce the first time.
QJsonObject ruleForm(bool withNonce)
{
    const QJsonArray fields{QJsonObject{{"name", "name"}, {"label", "Nome"}, {"value", "Turno A"}}};
    QJsonObject form{{"title", "Regra"},
                     {"sections", QJsonArray{QJsonObject{{"title", "Regra"}, {"fields", fields}}}}};
    // The key is left out, not sent empty, when there is no nonce. addWithTheForm() uses this to
    // see that a nonce from an earlier form is not used again.
    if (withNonce)
        form.insert("form_nonce", "f-1");
    return form;
}

} // namespace

class TstWorkScheduleRules : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Raised by the callback given to the screen, which is to report a change to the rules: once
    // after a successful save, not after a cancelled form or a failed delete.
    int m_changed = 0;

    QList<KLocalHttpRequest> requests(const QByteArray &method) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == method)
                out << request;
        return out;
    }
    // Read by the responder at the time of each request, so a test can let the screen open
    // normally and make later loads fail.
    bool m_failLoads = false;
    int m_forms = 0;

    /// Opens the screen over one responder (scripts of a route are used in turn, the last
    /// one staying): form loads answer with a nonce the first time, page loads fail while
    /// `m_failLoads` is set.
    WorkScheduleRulesScreen *open(bool withLabels = true)
    {
        m_env->server->on("GET", kPath, [this, withLabels](const KLocalHttpRequest &request) {
            // The counter is raised before the comparison, so the first form load of a test gets
            // the nonce and later ones do not.
            if (request.queryValue("action") == u"form")
                return KScript::json(200, compact(ruleForm(++m_forms == 1)));
            if (m_failLoads)
                return KScript::json(500, R"({"message":"fora"})");
            return KScript::json(200, compact(rulesPage(withLabels)));
        });
        auto *screen = new WorkScheduleRulesScreen(QStringLiteral("Escalas"),
                                                   QStringLiteral("https://evil.example/rules"),
                                                   [this] { ++m_changed; });
        m_env->navigator->push(screen);
        // The wait for the first page comes before settling, because callers use rules() and
        // list() straight away. The outcome is not checked here; a screen that failed to load
        // shows up in the caller's own checks.
        [[maybe_unused]] const bool shown =
            kWaitFor([screen] { return screen->page().has_value(); });
        [[maybe_unused]] const bool settled = kSettle();
        return screen;
    }
    static bool sameIcon(const QIcon &a, const QIcon &b)
    {
        // QIcon has no equality operator, so the rendered pixels are compared. Colour counts as
        // well as shape, which is why the expected icons below are built with the exact colour.
        return a.pixmap(24, 24).toImage() == b.pixmap(24, 24).toImage();
    }
    /// Runs the open guided form to its end: Next, Done, then OK in the success dialog.
    void submitTheForm()
    {
        // Searches the whole window and not just the top page, so that the form's buttons and
        // those of the success dialog are found the same way.
        const auto button = [this](const char *name) {
            return m_env->window->findChild<QAbstractButton *>(QString::fromLatin1(name));
        };
        QVERIFY(kWaitFor([&] { return button("guided-main"); }));
        button("guided-main")->click();
        // The back button appears once the form has moved past its single section. Waiting for it
        // keeps the second click on the same main button from landing before that step.
        QVERIFY(kWaitFor([&] { return button("guided-back"); }));
        button("guided-main")->click();
        QVERIFY(kWaitFor([&] { return button("guided-success-ok"); }));
        button("guided-success-ok")->click();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860));
        m_changed = 0;
        m_failLoads = false;
        m_forms = 0;
    }
    void cleanup() { m_env.reset(); }

    void rows()
    {
        // Opened without labels to see the fallbacks. Four texts turn into the general error
        // message, whereas break_minutes falls back to its own key.
        WorkScheduleRulesScreen *screen = open(false);
        QCOMPARE(requests("GET").size(), 1);
        QCOMPARE(KScreenTestEnv::ownQuery(requests("GET").first()), QString());
        QCOMPARE(screen->titleText(), QStringLiteral("Regras"));
        QVERIFY(!m_env->window->findChild<QWidget *>(QStringLiteral("work-schedule-rules-web")));
        const QString error = QStringLiteral("Something went wrong.");
        for (const char *key : {"work_schedule_rules_kpi_total", "work_schedule_rules_legacy_note",
                                "work_schedule_rules_add", "work_schedule_rules_empty"})
            QCOMPARE(screen->label(QString::fromLatin1(key)), error);
        QCOMPARE(screen->label(QStringLiteral("break_minutes")), QStringLiteral("break_minutes"));

        KRecordList *list = screen->list();
        QVERIFY(list);
        QCOMPARE(list->rowCount(), 3);
        const KRecordRowData first = *list->rowData(0);
        // A rule without an end date is shown as open-ended. The zero break of this rule gets no
        // chip, hence three chips here against four in the next row, where the 45 minutes add one.
        QCOMPARE(first.chips.first().label, QStringLiteral("2025-04-01 – ∞"));
        QCOMPARE(first.chips.size(), 3);
        QVERIFY(sameIcon(first.leadingIcon,
                         KLucide::icon(QStringLiteral("building"), QColor(0x1A, 0x2C, 0x4E))));
        const KRecordRowData second = *list->rowData(1);
        QCOMPARE(second.chips.size(), 4);
        QCOMPARE(second.chips.at(2).label, QStringLiteral("break_minutes 45"));
        QVERIFY(sameIcon(second.leadingIcon,
                         KLucide::icon(QStringLiteral("user"), QColor(0x1A, 0x2C, 0x4E))));
        const QList<WorkScheduleRule> rules = screen->rules();
        // Rule 4 has a profile entry, but with nothing except an address on another host, so its
        // menu offers no "user". Rule 5, whose profile also names a route, gets it between edit
        // and delete.
        QCOMPARE(screen->menuEntries(rules.at(1)),
                 (QStringList{QStringLiteral("edit"), QStringLiteral("delete")}));
        QCOMPARE(screen->menuEntries(rules.at(2)),
                 (QStringList{QStringLiteral("edit"), QStringLiteral("user"),
                              QStringLiteral("delete")}));
        QVERIFY(screen->deleteQuestion(rules.at(0)).contains(QStringLiteral("2025-04-01 – ∞")));
    }

    void addWithTheForm()
    {
        WorkScheduleRulesScreen *screen = open();
        m_env->server->on("POST", kPath, KScript::json(200, R"({"message":"ok"})"));
        // Drops the opening load from the record, so GET 0 below is the form and GET 1 the reload
        // of the list that follows a successful save. Id 0 stands for a new rule.
        m_env->server->clearRequests();
        kDetach(screen->edit(kjson::Value(0)), QStringLiteral("test"));
        submitTheForm();
        QVERIFY(kWaitFor([screen] { return !screen->busy(); }));
        QCOMPARE(KScreenTestEnv::ownQuery(requests("GET").at(0)),
                 QStringLiteral("action=form&id=0"));
        QCOMPARE(
            kBodyOf(requests("POST").at(0)),
            QByteArray(R"({"action":"save","id":0,"nonce":"f-1","fields":{"name":"Turno A"}})"));
        QCOMPARE(m_changed, 1);
        QCOMPARE(requests("GET").size(), 2);
        QVERIFY(KScreenTestEnv::ownQuery(requests("GET").at(1)).isEmpty());

        kDetach(screen->edit(kjson::Value(0)), QStringLiteral("test"));
        submitTheForm();
        QVERIFY(kWaitFor([screen] { return !screen->busy(); }));
        // The second form came without a nonce. An empty one is sent, which shows that "f-1" was
        // not carried over from the first form.
        QCOMPARE(kBodyOf(requests("POST").at(1)),
                 QByteArray(R"({"action":"save","id":0,"nonce":"","fields":{"name":"Turno A"}})"));
    }

    void closingTheFormUnsavedChangesNothing()
    {
        WorkScheduleRulesScreen *screen = open();
        kDetach(screen->edit(kjson::Value(3)), QStringLiteral("test"));
        // Waits for both the form on top and its request, the second GET after the opening load.
        // The screen counts as busy for as long as the form is open.
        QVERIFY(kWaitFor([this] {
            return m_env->top() && m_env->top()->objectName() == u"GuidedFormScreen" &&
                   requests("GET").size() == 2;
        }));
        QCOMPARE(KScreenTestEnv::ownQuery(requests("GET").at(1)),
                 QStringLiteral("action=form&id=3"));
        QVERIFY(screen->busy());
        m_env->navigator->pop();
        QVERIFY(kWaitFor([screen] { return !screen->busy(); }));
        QVERIFY(kSettle());
        QCOMPARE(m_changed, 0);
        // Still the opening load and the form load: leaving without saving triggers neither a
        // reload nor a POST.
        QCOMPARE(requests("GET").size(), 2);
        QVERIFY(requests("POST").isEmpty());
    }

    void remove()
    {
        WorkScheduleRulesScreen *screen = open();
        const WorkScheduleRule rule = screen->rules().first();
        kDetach(screen->remove(rule), QStringLiteral("test"));
        QPushButton *cancel = nullptr;
        QVERIFY(kWaitFor([&] {
            // The assignment is intended: the pointer found ends the wait when it is not null and
            // is kept for the click.
            return cancel = m_env->window->findChild<QPushButton *>("attendance-confirm-cancel");
        }));
        cancel->click();
        QVERIFY(kWaitFor([screen] { return !screen->busy(); }));
        QVERIFY(kSettle());
        QVERIFY(requests("POST").isEmpty());

        // The server's message is empty, so the snack has to fall back to the general error text.
        // The delete sends the rule's own id and nonce, 3 and "d3".
        m_env->server->on("POST", kPath, KScript::json(500, R"({"message":""})"));
        kDetach(screen->remove(rule), QStringLiteral("test"));
        QPushButton *ok = nullptr;
        QVERIFY(kWaitFor(
            [&] { return ok = m_env->window->findChild<QPushButton *>("attendance-confirm-ok"); }));
        QCOMPARE(ok->text(), QStringLiteral("Excluir"));
        ok->click();
        QVERIFY(kWaitFor([screen] { return !screen->busy(); }));
        QCOMPARE(kBodyOf(requests("POST").first()),
                 QByteArray(R"({"action":"delete","id":3,"nonce":"d3"})"));
        QCOMPARE(m_env->snack(), QStringLiteral("Something went wrong."));
        // The opening load and one more: the list is read again although the delete failed, but no
        // change is reported.
        QCOMPARE(requests("GET").size(), 2);
        QCOMPARE(m_changed, 0);

        // A failed reload over the list: the failed-load pane with its retry.
        m_failLoads = true;
        screen->reload();
        QVERIFY(kWaitFor([screen] { return screen->showsFailure(); }));
    }
};

// Each test file has its own main function and so builds as a separate program.
QTEST_MAIN(TstWorkScheduleRules)
#include "tst_work_schedule_rules.moc"
