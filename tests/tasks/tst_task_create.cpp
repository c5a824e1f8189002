/*
 * Drives the real task creation screen against a local server: it opens the form, fills it through
 * its widgets and methods, and checks the body posted, the snack shown and the value the screen
 * closes with. Every test goes through open(), which builds a fresh environment, scripts the
 * form's GET and POST, pushes the screen and waits for its page. A detached coroutine waits for
 * the screen to close and stores the outcome in m_result and m_closed. A test that wants another
 * POST answer must set m_post before it calls open().
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/tasks/task_create_screen.h"
#include "ui/kit/date_picker.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

// The same path serves the form on GET and takes the new task on POST, so code that counts
// requests has to look at the method too.
const QString kForm = QStringLiteral("/api/mobile/brisel/v1/task_create.php");

// Built through TaskAssignee::fromJson, so the person has the same form as one read from a server
// answer.
tasks::TaskAssignee person(qint64 id, const char *name)
{
    kjson::Object o;
    o["id"] = id;
    o["name"] = name;
    return tasks::TaskAssignee::fromJson(o);
}

} // namespace

/// A widget of the test's window by name (outside the test class: moc skips classes with
/// template members).
template <typename T>
T *findIn(const std::unique_ptr<KScreenTestEnv> &env, const QString &name)
{
    // Searches the whole tree under the window and gives null when nothing matches, or when the
    // widget found by name is not a T. The tests use that null both to wait for a widget and to
    // prove that it is absent.
    return env->window->findChild<T *>(name);
}

class TstTaskCreate : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Answers the form's POST. It is looked up at each request and is never empty once open() has
    // run.
    std::function<KScript(const KLocalHttpRequest &)> m_post;
    // Holds the value the screen closed with. It means something only once m_closed is true,
    // because an invalid QVariant also converts to 0.
    QVariant m_result;
    bool m_closed = false;

    // Returns the screen once its page has loaded, or null if that does not happen in time, so
    // callers check the pointer before they use it.
    TaskCreateScreen *open(const QString &scope)
    {
        m_env = std::make_unique<KScreenTestEnv>();
        m_env->server->on("GET", kForm,
                          KScript::json(200, kFixture(QStringLiteral("tasks/create_form.json"))));
        // Fills in an answer only when the test gave none. This one has a task_id and no message,
        // which leads to the "Done." snack and the result 58.
        if (!m_post)
            m_post = [](const KLocalHttpRequest &) {
                return KScript::json(200, "{\"task_id\":58}");
            };
        m_env->server->on("POST", kForm, [this](const KLocalHttpRequest &r) { return m_post(r); });
        auto *screen = new TaskCreateScreen(scope);
        // Both are reset before the push, so nothing from an earlier screen can pass for this
        // one's result.
        m_closed = false;
        m_result = QVariant();
        // The lambda captures nothing and takes its state as parameters: a coroutine copies its
        // parameters into its frame, whereas captures live in the lambda object, which is gone
        // after this statement. The QPointer lets the coroutine notice that the test object has
        // been destroyed while it was waiting.
        kDetach(
            [](QPointer<TstTaskCreate> test, QWidget *page) -> QCoro::Task<void> {
                QCoro::Task<QVariant> pushed = KNav::instance().push(page);
                const QVariant result = co_await std::move(pushed);
                // A page still open when the test ends closes as the application goes.
                if (!test)
                    co_return;
                test->m_result = result;
                test->m_closed = true;
            }(QPointer<TstTaskCreate>(this), screen),
            QStringLiteral("test"));
        // The screen may be deleted while the wait runs the event loop. The QPointer turns null in
        // that case, so the condition never touches a dead object.
        QPointer<TaskCreateScreen> guard(screen);
        if (!kWaitFor([&] { return guard && guard->page().has_value(); }))
            return nullptr;
        return screen;
    }
    // Leaves out the GET that loaded the form, so an empty list means that nothing was submitted.
    QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kForm))
            if (r.method == "POST")
                out.append(r);
        return out;
    }

private slots:
    // Drops the previous test's answer, so open() installs the default again unless the test sets
    // its own.
    void init() { m_post = nullptr; }
    void cleanup() { m_env.reset(); }

    // Goes through the whole official form: people, a due date chosen in two dialogs, the exact
    // body sent, and the new task's id as the closing value.
    void anOfficialTaskIsSentWithItsPeopleAndOpensItsId()
    {
        TaskCreateScreen *screen = open(QStringLiteral("official"));
        QVERIFY(screen);
        const KLocalHttpRequest get = m_env->server->requestsTo(kForm).constFirst();
        QCOMPARE(KScreenTestEnv::ownQuery(get), QStringLiteral("task_scope=official"));
        // Defaults without a status or a priority keep "todo" and "normal".
        QCOMPARE(screen->input().status, QStringLiteral("todo"));
        QCOMPARE(screen->input().priority, QStringLiteral("normal"));
        QVERIFY(findIn<QWidget>(m_env, QStringLiteral("task_people")));
        QVERIFY(findIn<QWidget>(m_env, QStringLiteral("task_department")));
        // The spaces around the title stay in the field while editing and are gone from the body,
        // which has "Ligar".
        screen->titleInput()->setText(QStringLiteral("  Ligar  "));
        screen->setResponsible(person(3, "Carla Mendes"));
        screen->addSecondary(person(12, "Lucas Martins"));
        // Bruno is added twice on purpose. The body must name him once, after Lucas, as "12,7".
        screen->addSecondary(person(7, "Bruno Sato"));
        screen->addSecondary(person(7, "Bruno Sato"));
        QVERIFY(findIn<QAbstractButton>(m_env, QStringLiteral("task_secondary_12")));
        // The title typed survives the rebuilds.
        QCOMPARE(screen->titleInput()->text(), QStringLiteral("  Ligar  "));

        // The due date: a day, then a time.
        kDetach(screen->pickDateTime(true), QStringLiteral("test"));
        // pickDateTime runs detached because it waits for the user, so the test has to wait for
        // each dialog to appear before it can act on it.
        QVERIFY(kWaitFor([&] {
            return findIn<QCalendarWidget>(m_env, QStringLiteral("task-date-picker-calendar"));
        }));
        auto *calendar =
            findIn<QCalendarWidget>(m_env, QStringLiteral("task-date-picker-calendar"));
        // Counted from today, so the chosen day lies in the future whenever the test runs.
        const QDate day = QDate::currentDate().addDays(3);
        calendar->setSelectedDate(day);
        findIn<QAbstractButton>(m_env, QStringLiteral("task-date-picker-ok"))->click();
        // Accepting the day does not finish the choice: the time dialog follows, and the due date
        // is set after both are accepted.
        QVERIFY(
            kWaitFor([&] { return findIn<QWidget>(m_env, QStringLiteral("time-picker-edit")); }));
        auto *time = findIn<QDateTimeEdit>(m_env, QStringLiteral("time-picker-edit"));
        QVERIFY(time);
        time->setTime(QTime(9, 5));
        findIn<QAbstractButton>(m_env, QStringLiteral("time-picker-ok"))->click();
        // The expected value comes from the same helpers the model offers, so the test does not
        // depend on how a date is written.
        const QString due = tasks::taskDateValue(day, QTime(9, 5));
        QVERIFY(kWaitFor([&] { return screen->input().due == due; }));
        QCOMPARE(findIn<QAbstractButton>(m_env, QStringLiteral("task_due"))->text(),
                 tasks::taskDateText(due));

        kAwait(screen->submit());
        QCOMPARE(posts().size(), 1);
        // Compares the text of the whole body, so the order of the keys counts as well. The
        // responsible person goes as the number 3, the secondary people as one comma-separated
        // text, and fields left blank go as empty texts instead of being left out.
        QCOMPARE(
            QString::fromUtf8(posts()[0].body),
            QStringLiteral("{\"task_scope\":\"official\",\"title\":\"Ligar\",\"description\":\"\","
                           "\"status\":\"todo\",\"priority\":\"normal\",\"estimated_minutes\":\"\","
                           "\"assigned_user_id\":3,\"secondary_user_ids\":\"12,7\","
                           "\"start_at\":\"\",\"due_at\":\"") +
                due + QStringLiteral("\",\"department\":\"\",\"recurrence_frequency\":\"none\"}"));
        QCOMPARE(m_env->snack(), QStringLiteral("Done."));
        QCOMPARE(m_env->snackColour(), QColor(0x16, 0xA3, 0x4A));
        // The result reaches m_result through the detached coroutine, possibly after submit() has
        // returned, so it is read only once m_closed is set.
        QVERIFY(kWaitFor([&] { return m_closed; }));
        QCOMPARE(m_result.toLongLong(), 58);
    }

    // Switching the scope after choosing a person shows that the choice neither stays on screen
    // nor leaks into the body.
    void aPersonalTaskCarriesNoOfficialKeys()
    {
        m_post = [](const KLocalHttpRequest &) {
            return KScript::json(200, "{\"message\":\"Criada.\"}");
        };
        TaskCreateScreen *screen = open(QStringLiteral("official"));
        QVERIFY(screen);
        // Chosen while the form is still official. Without this step the missing assigned_user_id
        // below would prove nothing.
        screen->setResponsible(person(3, "Carla Mendes"));
        findIn<QAbstractButton>(m_env, QStringLiteral("task_scope_personal"))->click();
        QVERIFY(!findIn<QWidget>(m_env, QStringLiteral("task_people")));
        QVERIFY(!findIn<QWidget>(m_env, QStringLiteral("task_department")));
        screen->titleInput()->setText(QStringLiteral("Seguro"));
        screen->estimateInput()->setText(QStringLiteral(" 30 "));
        kAwait(screen->submit());
        QCOMPARE(posts().size(), 1);
        const kjson::Object body = kjson::parse(posts()[0].body)->as_object();
        QCOMPARE(kjson::str(body, "task_scope"), QStringLiteral("personal"));
        QCOMPARE(kjson::str(body, "estimated_minutes"), QStringLiteral("30"));
        // The keys must be absent, not just empty: the official body sends "department" even when
        // it is blank.
        QVERIFY(!kjson::at(body, "assigned_user_id"));
        QVERIFY(!kjson::at(body, "secondary_user_ids"));
        QVERIFY(!kjson::at(body, "department"));
        // The server's message; no task_id closes with 0.
        QCOMPARE(m_env->snack(), QStringLiteral("Criada."));
        QVERIFY(kWaitFor([&] { return m_closed; }));
        // Waiting for m_closed first matters here, since an m_result that was never set would
        // convert to 0 as well.
        QCOMPARE(m_result.toLongLong(), 0);
    }

    // Covers two ways a submit can fail: stopped on the device by a blank title, and refused by
    // the server with a 422.
    void aBlankTitleOrARefusalKeepsTheForm()
    {
        m_post = [](const KLocalHttpRequest &) {
            return KScript::json(422, "{\"message\":\"Fechada\"}");
        };
        TaskCreateScreen *screen = open(QStringLiteral("personal"));
        QVERIFY(screen);
        screen->titleInput()->setText(QStringLiteral("   "));
        kAwait(screen->submit());
        QCOMPARE(m_env->snack(), QStringLiteral("Missing permission"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        // The blank title is caught before any request is made.
        QVERIFY(posts().isEmpty());
        screen->titleInput()->setText(QStringLiteral("Ligar"));
        findIn<QAbstractButton>(m_env, QStringLiteral("task_submit"))->click();
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Fechada"; }));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        // The snack can show before the submit has ended, so the field and the button are checked
        // once saving() is false.
        QVERIFY(kWaitFor([&] { return !screen->saving(); }));
        QCOMPARE(screen->titleInput()->text(), QStringLiteral("Ligar"));
        QVERIFY(findIn<QAbstractButton>(m_env, QStringLiteral("task_submit"))->isEnabled());
        QVERIFY(!m_closed);
    }

    // Accepts a day and then cancels the time, which must discard the day too, and afterwards
    // picks a person through the search.
    void cancellingTheTimeLeavesTheDateAndThePickerFindsPeople()
    {
        TaskCreateScreen *screen = open(QStringLiteral("official"));
        QVERIFY(screen);
        // The argument chooses the field: false fills the start, true the due date.
        kDetach(screen->pickDateTime(false), QStringLiteral("test"));
        QVERIFY(kWaitFor(
            [&] { return findIn<QAbstractButton>(m_env, QStringLiteral("task-date-picker-ok")); }));
        findIn<QAbstractButton>(m_env, QStringLiteral("task-date-picker-ok"))->click();
        QVERIFY(kWaitFor(
            [&] { return findIn<QAbstractButton>(m_env, QStringLiteral("time-picker-cancel")); }));
        findIn<QAbstractButton>(m_env, QStringLiteral("time-picker-cancel"))->click();
        // Waits until the dialog has gone, so that the cancelled choice has been handled before
        // the start is read.
        QVERIFY(kWaitFor([&] { return !findIn<QWidget>(m_env, QStringLiteral("time-picker")); }));
        QCOMPARE(screen->input().start, QString());
        QCOMPARE(findIn<QAbstractButton>(m_env, QStringLiteral("task_start"))->text(),
                 QStringLiteral("—"));

        // The people picker filters by name and second line; a tap picks.
        std::optional<tasks::TaskAssignee> picked;
        // Tells when pickPerson has ended. The optional alone cannot, since it is empty both while
        // the picker is open and when nobody was picked.
        bool done = false;
        kDetach(
            [](TaskCreateScreen *s, std::optional<tasks::TaskAssignee> *out,
               bool *flag) -> QCoro::Task<void> {
                QCoro::Task<std::optional<tasks::TaskAssignee>> asking = s->pickPerson();
                *out = co_await std::move(asking);
                *flag = true;
            }(screen, &picked, &done),
            QStringLiteral("test"));
        QVERIFY(kWaitFor(
            [&] { return findIn<QListWidget>(m_env, QStringLiteral("task_people_list")); }));
        auto *list = findIn<QListWidget>(m_env, QStringLiteral("task_people_list"));
        QCOMPARE(list->count(), 3);
        auto *search = findIn<QLineEdit>(m_env, QStringLiteral("task_people_search"));
        search->setText(QStringLiteral("comercial"));
        // QLineEdit emits textEdited for typing but not for setText, so the signal is sent by hand
        // to set off the filter.
        Q_EMIT search->textEdited(search->text());
        QVERIFY(kWaitFor([&] { return list->count() == 1; }));
        // Item views take mouse events on their viewport, and visualItemRect gives coordinates in
        // that viewport, so the click lands in the middle of the one row left.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        QVERIFY(kWaitFor([&] { return done; }));
        QVERIFY(picked);
        QCOMPARE(kjson::integer(&picked->sentId), 7);
    }
};

QTEST_MAIN(TstTaskCreate)
#include "tst_task_create.moc"
