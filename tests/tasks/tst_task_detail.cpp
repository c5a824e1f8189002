/*
 * Drives the task detail screen against a local server, from its opening by route to comments,
 * completion, editing and attachments. Most tests call open(), which scripts the view's GET and
 * POST, opens the route "task" with id 12 and picks the screen from the top of the navigator. They
 * then act through the screen's methods or widgets and check the requests the server received, the
 * snack and the widgets, which are found by name. The test of competing loads builds its own
 * environment, because it must hold back answers and release them out of order. m_post has to be
 * set before open().
 */
#include "multipart.h"
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "nav/area_registry.h"
#include "nav/guided_form.h"
#include "nav/route_open.h"
#include "screens/tasks/task_detail_screen.h"
#include "ui/kit/info.h"
#include "ui/kit/record_list.h"
#include "ui/kit/tab_strip.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// Loads the task on GET and takes its actions on POST. The body's "action" tells a comment from a
// completion.
const QString kView = QStringLiteral("/api/mobile/brisel/v1/task_view.php");
// Gives the edit form on GET and takes it back as multipart on POST.
const QString kEditor = QStringLiteral("/api/mobile/brisel/v1/task_editor_page.php");

} // namespace

class TstTaskDetail : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::function<KScript(const KLocalHttpRequest &)> m_post;
    // The view's current answer. The GET handler reads it at each request, so the first load and
    // every reload get the same fixture.
    QByteArray m_page;

    // Goes through the route instead of building the screen, so the way from the route's
    // parameters to the request is covered too. The id is 12 whatever the fixture holds.
    TaskDetailScreen *open(const QString &fixture = QStringLiteral("tasks/view.json"))
    {
        m_env = std::make_unique<KScreenTestEnv>();
        m_page = kFixture(fixture);
        m_env->server->on("GET", kView,
                          [this](const KLocalHttpRequest &) { return KScript::json(200, m_page); });
        // An empty object is an accepted answer without a message. The tests that do not look at
        // POST answers rely on it.
        if (!m_post)
            m_post = [](const KLocalHttpRequest &) { return KScript::json(200, "{}"); };
        m_env->server->on("POST", kView, [this](const KLocalHttpRequest &r) { return m_post(r); });
        KOpenParams params;
        params.id = 12;
        kDetach(KNav::instance().open(QStringLiteral("task"), params), QStringLiteral("test"));
        // The route creates the screen, so it is looked up at the top of the navigator again at
        // each try until its page has loaded.
        TaskDetailScreen *screen = nullptr;
        kWaitFor([&] {
            screen = qobject_cast<TaskDetailScreen *>(KScreen::within(m_env->top()));
            return screen && screen->page().has_value();
        });
        return screen;
    }
    // Counts by method because the view's path receives both GET and POST. Tests note the GET
    // count before an action and expect one more after it, which proves a single reload.
    int requests(const char *method, const QString &path) const
    {
        int n = 0;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(path))
            n += r.method == method;
        return n;
    }
    // Looks in the whole window, dialogs included, and gives null when there is no such widget.
    // Tests use that null to see that a dialog has closed.
    QWidget *named(const QString &name) const { return m_env->window->findChild<QWidget *>(name); }

private slots:
    // A test's m_post may refer to its local variables, so it is dropped before the next test can
    // use it.
    void init() { m_post = nullptr; }
    void cleanup() { m_env.reset(); }

    // Uses the sparse fixture to check what the screen puts in place of missing labels, people,
    // authors and photos.
    void theRouteAsksForTheTaskAndShowsWhatItLacks()
    {
        TaskDetailScreen *screen = open(QStringLiteral("tasks/view_bare.json"));
        QVERIFY(screen);
        QCOMPARE(screen->id(), 12);
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kView).constFirst()),
                 QStringLiteral("id=12&translation_watch=1"));
        // No labels: empty captions, and the bar falls back to the shared title.
        auto *bar = screen->findChild<QWidget *>(QStringLiteral("task-app-bar"));
        QVERIFY(bar);
        QVERIFY(bar->findChild<QLabel *>()->text() == u"My tasks");
        // Done and overdue: the due fact shows the completion, in red; the overdue pill shows.
        QWidget *due = named(QStringLiteral("task_fact_due"));
        QVERIFY(due);
        auto *value = due->findChild<QLabel *>(QStringLiteral("task_fact_value"));
        QCOMPARE(value->text(), QStringLiteral("15/12/2026"));
        // The colour is read from the label's palette, so no rendering is needed to check it.
        QCOMPARE(value->palette().color(QPalette::WindowText), QColor(0xDC, 0x26, 0x26));
        QVERIFY(named(QStringLiteral("task_pill_overdue")));
        QVERIFY(named(QStringLiteral("task_blocked")));
        // An untrusted editor: the hero's action, no bar icon.
        QVERIFY(!named(QStringLiteral("task-web-edit"))->isVisibleTo(screen));
        // Nobody responsible: "-"; a comment without author or photo: "?".
        QVERIFY(named(QStringLiteral("task_people"))->findChild<QLabel *>() != nullptr);
        // The card holds several labels, so each is examined and one "-" is enough.
        bool dash = false;
        for (QLabel *l : named(QStringLiteral("task_people"))->findChildren<QLabel *>())
            dash = dash || l->text() == u"-";
        QVERIFY(dash);
        // The avatar lies beside the comment's bubble and not inside it, hence the step up to the
        // parent.
        QWidget *avatar = named(QStringLiteral("task_comment_5"))
                              ->parentWidget()
                              ->findChild<QWidget *>(QStringLiteral("task_avatar"));
        QVERIFY(avatar);
        QCOMPARE(avatar->accessibleName(), QStringLiteral("?"));
    }

    // Going to the next task must not pile up screens: going back from task 13 leaves the tasks,
    // without passing through task 12 again.
    void aNextTaskReplacesThePage()
    {
        TaskDetailScreen *screen = open();
        QVERIFY(screen);
        auto *list = qobject_cast<KRecordList *>(named(QStringLiteral("task_next_list")));
        QVERIFY(list);
        // The first row shows no second line, the second its date, so the subtitle is optional per
        // row.
        QCOMPARE(list->rowData(0)->subtitle, QString());
        QCOMPARE(list->rowData(1)->subtitle, QStringLiteral("22/12/2026"));
        const int depth = m_env->navigator->depth();
        // Emitted in place of a tap. The row's key is the id of the task to open.
        Q_EMIT list->activated(QStringLiteral("13"));
        TaskDetailScreen *next = nullptr;
        QVERIFY(kWaitFor([&] {
            next = qobject_cast<TaskDetailScreen *>(KScreen::within(m_env->top()));
            return next && next->id() == 13;
        }));
        // An unchanged depth, together with the new id at the top, shows that task 12 was replaced
        // and not covered.
        QCOMPARE(m_env->navigator->depth(), depth);
        QVERIFY(kWaitFor([&] { return next->page().has_value(); }));
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return m_env->navigator->depth() == depth - 1; }));
        QVERIFY(!qobject_cast<TaskDetailScreen *>(KScreen::within(m_env->top())));
    }

    // Holds the server's answers and releases them in a chosen order, to show that an answer to an
    // outdated load never reaches the page.
    void theNewestLoadWins()
    {
        m_env = std::make_unique<KScreenTestEnv>();
        std::vector<std::shared_ptr<KLocalHttpExchange>> held;
        // The raw handler stores each exchange without answering, so held[n] is the screen's load
        // number n + 1, still open until respondJson is called on it.
        m_env->server->onRaw("GET", kView, [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.push_back(std::move(exchange));
        });
        auto *screen = new TaskDetailScreen(12);
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        screen->reload();
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        // The second load is answered first and fills the page. The first one's answer comes later
        // with the other fixture, whose content would show up if it were used.
        held[1]->respondJson(200, kFixture(QStringLiteral("tasks/view.json")));
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        held[0]->respondJson(200, kFixture(QStringLiteral("tasks/view_bare.json")));
        // Gives the late answer time to be processed. Checking at once would pass even if the
        // screen were about to take it.
        QVERIFY(kSettle());
        QCOMPARE(screen->page()->task.title.shown, QStringLiteral("Ligar para o cliente"));

        // A workspace change during a load drops its answer.
        screen->reload();
        QVERIFY(kWaitFor([&] { return held.size() == 3; }));
        auto other = KWorkspace::fromJson(
            kjson::parse("{\"key\":\"beta\",\"name\":\"Beta\",\"host\":\"acme.brisel.test\"}")
                .value());
        // The change falls between the third request and its answer, so that answer belongs to the
        // workspace just left.
        KWorkspaceStore::instance().applyEphemeral(*other);
        held[2]->respondJson(200, kFixture(QStringLiteral("tasks/view_bare.json")));
        // The screen asks again by itself after the change; the test does not call reload() for
        // this fourth request.
        QVERIFY(kWaitFor([&] { return held.size() == 4; }));
        QVERIFY(kSettleHolding(1));
        // The fourth request is still unanswered, so the title must be the one from held[1]: the
        // page stays as it was and held[2] has been dropped.
        QCOMPARE(screen->page()->task.title.shown, QStringLiteral("Ligar para o cliente"));
    }

    // Sends a blank, an accepted and a refused comment in turn. The field is cleared, and the task
    // reloaded, after the accepted one.
    void commentsAreSentAndRefusalsKeepTheInput()
    {
        bool refuse = false;
        // Captured by reference, so that setting refuse later changes the answer without opening
        // the screen again.
        m_post = [&refuse](const KLocalHttpRequest &) {
            return refuse ? KScript::json(422, "{\"message\":\"Fechada\"}")
                          : KScript::json(200, "{\"message\":\"\"}");
        };
        TaskDetailScreen *screen = open();
        QVERIFY(screen);
        screen->commentInput()->setPlainText(QStringLiteral("   "));
        kAwait(screen->sendComment());
        // A comment of spaces alone is stopped before any request is made.
        QCOMPARE(requests("POST", kView), 0);
        const int gets = requests("GET", kView);
        screen->commentInput()->setPlainText(QStringLiteral(" Ok "));
        kAwait(screen->sendComment());
        QCOMPARE(requests("POST", kView), 1);
        QByteArray body;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kView))
            if (r.method == "POST")
                body = r.body;
        // The text is sent trimmed, " Ok " as "Ok", and the id goes as a number.
        QCOMPARE(body,
                 QByteArray("{\"id\":12,\"action\":\"add_comment\",\"comment_body\":\"Ok\"}"));
        // The accepted answer has an empty message, which counts as none and gives the general
        // text.
        QCOMPARE(m_env->snack(), QStringLiteral("Done."));
        QCOMPARE(m_env->snackColour(), QColor(0x16, 0xA3, 0x4A));
        QCOMPARE(screen->commentInput()->toPlainText(), QString());
        // sendComment has already reloaded the task by the time it ends, so the count needs no
        // wait.
        QCOMPARE(requests("GET", kView), gets + 1);

        refuse = true;
        screen->commentInput()->setPlainText(QStringLiteral("Mais"));
        kAwait(screen->sendComment());
        QCOMPARE(m_env->snack(), QStringLiteral("Fechada"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        QCOMPARE(screen->commentInput()->toPlainText(), QStringLiteral("Mais"));
        QVERIFY(!screen->busy());
        // After a refusal the button must work again, or the text that was kept could not be sent
        // a second time.
        QVERIFY(named(QStringLiteral("task_comment_send"))->isEnabled());
    }

    // One row for each way out of the minutes dialog. An empty "sent" means that no request may be
    // made.
    void completingAsksForTheMinutes_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("typed") << "task_complete_ok"
                               << " 45 "
                               << QByteArray("{\"id\":12,\"action\":\"complete_task\","
                                             "\"actual_minutes\":\"45\"}");
        // Skipping completes the task all the same but sends empty minutes, even though "45" was
        // typed.
        QTest::newRow("skip") << "task_complete_skip"
                              << "45"
                              << QByteArray("{\"id\":12,\"action\":\"complete_task\","
                                            "\"actual_minutes\":\"\"}");
        QTest::newRow("cancel") << "task_complete_cancel"
                                << "45" << QByteArray();
    }
    void completingAsksForTheMinutes()
    {
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QByteArray, sent);
        TaskDetailScreen *screen = open();
        QVERIFY(screen);
        // Detached, because complete() waits for the dialog, which the lines below have to answer.
        kDetach(screen->complete(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return named(QStringLiteral("task_complete_minutes")); }));
        auto *input = qobject_cast<QLineEdit *>(named(QStringLiteral("task_complete_minutes")));
        // The field opens already filled in, so the typed text replaces a suggestion.
        QCOMPARE(input->text(), QStringLiteral("30"));
        input->setText(typed);
        qobject_cast<QAbstractButton *>(named(button))->click();
        if (sent.isEmpty()) {
            QVERIFY(kWaitFor([&] { return !named(QStringLiteral("task_complete_minutes")); }));
            // Proving that nothing was sent takes time: a count made as soon as the dialog closes
            // could miss a request about to leave.
            QVERIFY(kSettle());
            QCOMPARE(requests("POST", kView), 0);
            return;
        }
        QVERIFY(kWaitFor([&] { return requests("POST", kView) == 1; }));
        QByteArray body;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kView))
            if (r.method == "POST")
                body = r.body;
        QCOMPARE(body, sent);
        QVERIFY(kWaitFor([&] { return !screen->busy(); }));
    }

    // Follows an edit from the fetch through the guided form and its submit to the reload of the
    // task behind it.
    void editingOpensTheGuidedFormWithTheFetchedAnswer()
    {
        TaskDetailScreen *screen = open();
        QVERIFY(screen);
        // Set up after open(), which is early enough because the editor's answer is fetched by
        // edit() and not with the task.
        m_env->server->on("GET", kEditor,
                          KScript::json(200, "{\"title\":\"Editar\",\"form_nonce\":\"n1\","
                                             "\"sections\":[{\"title\":\"Tarefa\",\"fields\":"
                                             "[{\"name\":\"title\",\"value\":\"Pintar\"}]}]}"));
        m_env->server->on("POST", kEditor, KScript::json(200, "{\"message\":\"Salvo\"}"));
        const int gets = requests("GET", kView);
        kDetach(screen->edit(), QStringLiteral("test"));
        const auto button = [this](const char *name) {
            return m_env->window->findChild<QAbstractButton *>(QString::fromLatin1(name));
        };
        // The form runs on the answer the task screen fetched: one section, then the review.
        QVERIFY(kWaitFor([&] { return m_env->top() && button("guided-main"); }));
        QCOMPARE(m_env->top()->objectName(), QStringLiteral("GuidedFormScreen"));
        // One GET in all: the form does not fetch again what the task screen has already received.
        QCOMPARE(requests("GET", kEditor), 1);
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kEditor).constFirst()),
                 QStringLiteral("id=12"));
        // The first click goes from the only section to the review, where "guided-back" appears.
        // The second click, on the same button, submits.
        button("guided-main")->click();
        QVERIFY(kWaitFor([&] { return button("guided-back"); }));
        button("guided-main")->click();
        QVERIFY(kWaitFor([&] { return button("guided-success-ok"); }));
        // The last request to the editor's path is the submit, as the GET came before the form
        // opened.
        const QList<KSamplePart> parts =
            kSampleMultipart(m_env->server->requestsTo(kEditor).constLast()).value();
        QCOMPARE(QString::fromUtf8(kSamplePart(parts, QStringLiteral("title"))->value),
                 QStringLiteral("Pintar"));
        // The fetched form has no field "id", so the value must have been added from the task
        // being edited.
        QCOMPARE(QString::fromUtf8(kSamplePart(parts, QStringLiteral("id"))->value),
                 QStringLiteral("12"));
        button("guided-success-ok")->click();
        // Closed after an accepted submit: the task loads again.
        QVERIFY(kWaitFor([&] { return !screen->busy(); }));
        QCOMPARE(requests("GET", kView), gets + 1);
    }

    // Two kinds of refusal: a 404 or the code "unsupported_task" sends the user to the web editor
    // without a message, while a 403 or a 500 opens nothing and shows a text.
    void editorRefusals_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("web");
        QTest::addColumn<QString>("snack");
        QTest::newRow("404") << 404 << QByteArray("{}") << true << QString();
        QTest::newRow("unsupported")
            << 422 << QByteArray("{\"code\":\"unsupported_task\"}") << true << QString();
        QTest::newRow("403") << 403 << QByteArray("{}") << false
                             << QStringLiteral("You do not have permission to view this.");
        QTest::newRow("500") << 500 << QByteArray("{}") << false
                             << QStringLiteral("Something went wrong.");
    }
    void editorRefusals()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(bool, web);
        QFETCH(QString, snack);
        // Created before edit() so that it is there to record the address the screen opens.
        KUrlRecorder urls;
        TaskDetailScreen *screen = open();
        QVERIFY(screen);
        m_env->server->on("GET", kEditor, KScript::json(status, answer));
        kAwait(screen->edit());
        QCOMPARE(urls.urls.size(), web ? 1 : 0);
        // The size check above returns from the test when it fails, so urls[0] exists by the time
        // it is read.
        if (web)
            QCOMPARE(urls.urls[0].toString(),
                     QStringLiteral("https://acme.brisel.test/modules/tasks/edit.php?id=12"));
        // In the web cases this expects an empty text, so the hand-over to the browser happens
        // without any snack.
        QCOMPARE(m_env->snack(), snack);
        // These refusals are shown in some other colour than the red used for a refused comment.
        if (!snack.isEmpty())
            QVERIFY(m_env->snackColour() != QColor(0xB9, 0x1C, 0x1C));
        QVERIFY(!screen->busy());
    }

    // Comments 1 and 2 differ in each mark checked, fill, files and toggle, so every check has its
    // counterpart.
    void commentsAndAttachmentsShowTheirMarks()
    {
        TaskDetailScreen *screen = open();
        QVERIFY(screen);
        QCOMPARE(named(QStringLiteral("task_comment_1"))->property("fill").value<QColor>(),
                 QColor(0xEF, 0xF4, 0xFD));
        QCOMPARE(named(QStringLiteral("task_comment_2"))->property("fill").value<QColor>(),
                 QColor(0xF8, 0xFA, 0xFC));
        QVERIFY(named(QStringLiteral("task_comment_1"))
                    ->findChild<QLabel *>(QStringLiteral("task_comment_files")));
        QVERIFY(!named(QStringLiteral("task_comment_2"))
                     ->findChild<QLabel *>(QStringLiteral("task_comment_files")));
        QVERIFY(named(QStringLiteral("task_comment_toggle_2")));
        QVERIFY(!named(QStringLiteral("task_comment_toggle_1")));
        // The tab is switched by method, and the same "task_comments" container then shows the
        // attachments.
        screen->setAttachmentsTab(true);
        bool dash = false;
        for (QLabel *l : named(QStringLiteral("task_comments"))->findChildren<QLabel *>())
            dash = dash || l->text() == u"-";
        QVERIFY(dash);
        QVERIFY(named(QStringLiteral("task_comments"))->findChild<KOpenWebButton *>());
        // The tab survives a reload.
        screen->reload();
        // Waits for the reload to end, since the tab is at risk when the new page is built and not
        // when the request is sent.
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        QVERIFY(screen->attachmentsTab());
    }
};

QTEST_MAIN(TstTaskDetail)
#include "tst_task_detail.moc"
