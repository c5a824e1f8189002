/*
 * Checks the portal screen's loading and display: which query it sends, how it draws header, tasks
 * and history, how it reacts to failures and access codes, and how its actions are posted.
 * Handlers set up in init() answer from m_page, m_status and m_postStatus at request time, so a
 * test changes these between steps to alter the next answer. Requests recorded by the server are
 * counted and compared to prove that something was, or was not, sent. The last test covers the
 * text table by language and needs no screen.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "l10n/extra.h"
#include "screens/field_pages/field_pages.h"
#include "screens/office_workflows/office_strings.h"
#include "screens/office_workflows/pre_registration_portal_screen.h"
#include "ui/kit/tint_chip.h"
#include "ui/theme/roles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/pre_registration_portal_page.php");

// Built around edge cases: a fractional progress, an open task that still has a completed_at,
// empty names and dates, an action with no known text ("foo"), and one that brings its own
// action_label. Tests edit this text by exact match, so spacing matters where they replace a
// piece.
const QByteArray kPage = R"({
  "entry": {"id": "pre_ana", "company_name": "ACME", "phone": "0312345678",
            "expected_delivery": "", "name": "Ana", "email": "ana@acme.co"},
  "access": {"id": "pre_ana", "token": "t1"},
  "title": "ACME · forno", "progress": 45.7, "operator": true,
  "tabs": [{"key": "overview", "label": "Resumo"}, {"key": "progress", "label": "Progresso"},
           {"key": "logs", "label": "Histórico"}, {"key": "custom", "label": "Outro"}],
  "labels": {"preview_pre_registration_progress_title": "Andamento"},
  "tasks": [
    {"title": "Conferir", "assignee_name": "Ana Costa", "assignee_photo": "/system/u/1.png",
     "start_at": "2026-12-18", "status": "done", "completed_at": "2026-12-19",
     "due_at": "2026-12-20"},
    {"title": "Visitar", "assignee_name": "", "assignee_photo": "", "start_at": "",
     "status": "open", "completed_at": "2026-12-01", "due_at": "2027-01-08"}],
  "status_labels": {"done": "Concluída", "open": "Em aberto"},
  "history": [
    {"action": "viewed", "at": "2026-12-20 14:32", "actor_name": "Ana Costa",
     "details": {"id": 7, "note": "x", "empty": null}},
    {"action": "foo", "at": "2026-12-19", "actor_name": ""},
    {"action": "approved", "action_label": "Aprovado pela equipe", "at": "", "actor_name": "Bruno"}]
})";

} // namespace

// Each slot gets its own window and server from init(), so request counts start at zero and the
// load made by open() is the first GET.
class TstPreRegistrationPortal : public QObject {
    Q_OBJECT
    std::unique_ptr<KScreenTestEnv> m_env;
    // Page text for successful loads. Replacing a piece of it changes what the next refresh shows.
    QByteArray m_page;
    // Any value but 200 is sent as the status of the GET answer, with an error message.
    int m_status = 200;
    // Just a switch: any value but 200 makes POST answer 500.
    int m_postStatus = 200;

    // Filters by method, since loads and actions go to the same path. Order is kept, so last() is
    // the most recent one of its kind.
    QList<KLocalHttpRequest> requests(const QByteArray &method) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            if (request.method == method)
                out << request;
        return out;
    }
    // Looks through the whole window and returns null if there is no such widget; the tests use
    // that null to show that something is absent.
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    // Takes the screen's arguments as JSON text, which must be an object. The screen is pushed
    // first and then waited for; the navigator has it from then on.
    PreRegistrationPortalScreen *open(const char *args)
    {
        auto *screen = new PreRegistrationPortalScreen(kjson::parse(args)->as_object());
        m_env->navigator->push(screen);
        // Left unchecked because some tests open the screen on a failing server and look at the
        // outcome themselves.
        [[maybe_unused]] const bool loaded =
            kWaitFor([screen] { return screen->page().has_value(); });
        [[maybe_unused]] const bool settled = kSettle();
        return screen;
    }
    // A missing label reads as empty text, so a comparison fails with a message instead of
    // dereferencing null.
    QString labelText(const QString &name) const
    {
        auto *label = find<QLabel>(name);
        return label ? label->text() : QString();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 900));
        // Restored for each test, because several of them edit the page or leave a failing status
        // behind.
        m_page = kPage;
        m_status = 200;
        m_postStatus = 200;
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &request) {
            // Comes before the look at the code, so a set failure applies to all loads.
            if (m_status != 200)
                return KScript::json(m_status, "{\"message\":\"Registro não encontrado.\"}");
            if (request.queryValue("code") == u"nada")
                return KScript::json(404, "{\"message\":\"Código inválido\"}");
            return KScript::json(200, m_page);
        });
        m_env->server->on("POST", kPath, [this](const KLocalHttpRequest &) {
            return m_postStatus == 200 ? KScript::json(200, "{\"message\":\"Enviado\"}")
                                       : KScript::json(500, "{\"message\":\"Falhou\"}");
        });
    }
    void cleanup() { m_env.reset(); }

    void routeArgsAreTheQueryAndTheTabTheSection()
    {
        KOpenParams params;
        params.args = kjson::parse(R"({"tab":"visits","id":"pre_ana"})")->as_object();
        // Goes through the navigation by route name, unlike open(), so the passing of route
        // arguments to the screen is tested as well.
        kDetach(KNav::instance().open(QStringLiteral("pre_registration_portal"), params),
                QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return !requests("GET").isEmpty(); }));
        QVERIFY(kSettle());
        const KLocalHttpRequest get = requests("GET").first();
        // The tab argument does two jobs: it is sent with the first load and it selects the
        // section.
        QCOMPARE(get.queryValue("tab"), QStringLiteral("visits"));
        QCOMPARE(get.queryValue("id"), QStringLiteral("pre_ana"));
        auto *screen = qobject_cast<PreRegistrationPortalScreen *>(m_env->top());
        QVERIFY(screen);
        QCOMPARE(screen->section(), QStringLiteral("visits"));
        // The access map replaces the whole query: the next load carries exactly its keys.
        QCOMPARE(kjson::serialize(kjson::Value(screen->query())),
                 QByteArray(R"({"id":"pre_ana","token":"t1"})"));
        // A refresh shows the replaced query in use: token has joined it and tab is gone.
        find<QToolButton>(QStringLiteral("portal-refresh"))->click();
        QVERIFY(kWaitFor([this] { return requests("GET").size() == 2; }));
        QVERIFY(kSettle());
        QCOMPARE(KScreenTestEnv::ownQuery(requests("GET").last()),
                 QStringLiteral("id=pre_ana&token=t1"));

        // The earlier screen is still on the stack, so the lookups below start from plain and not
        // from the window.
        PreRegistrationPortalScreen *plain = open(R"({"id":"pre_ana"})");
        QCOMPARE(plain->section(), QStringLiteral("overview"));
        auto *chip = plain->findChild<QPushButton *>(QStringLiteral("portal-tab-overview"));
        QVERIFY(chip && chip->isChecked());
        // A chip needs an entry in the page's tabs. "visits" has none, although the screen above
        // took it as its section.
        QVERIFY(!plain->findChild<QPushButton *>(QStringLiteral("portal-tab-visits")));
    }

    void anEmptyAccessKeepsTheQuery()
    {
        // With no keys in access there is nothing to replace the query with, so the opening
        // arguments stay, tab included.
        m_page.replace(R"("access": {"id": "pre_ana", "token": "t1"})", R"("access": {})");
        PreRegistrationPortalScreen *screen = open(R"({"id":"pre_ana","tab":"logs"})");
        QCOMPARE(kjson::serialize(kjson::Value(screen->query())),
                 QByteArray(R"({"id":"pre_ana","tab":"logs"})"));
        // The entry in the page gives no company type, which leaves the fallback.
        QCOMPARE(screen->companyType(), QStringLiteral("other"));
    }

    void headerProgressAndTasks()
    {
        PreRegistrationPortalScreen *screen = open(R"({"id":"pre_ana","tab":"progress"})");
        QCOMPARE(labelText(QStringLiteral("portal-subtitle")), QStringLiteral("ACME · 0312345678"));
        QCOMPARE(labelText(QStringLiteral("portal-progress")),
                 officeText(QStringLiteral("progress")) + QStringLiteral(": 45%"));
        // The fraction is cut off, not rounded: 45.7 gives 45, where rounding would give 46.
        QCOMPARE(screen->progress(), 45);
        // The same number as a string isn't converted; it counts as 0.
        m_page.replace("\"progress\": 45.7", "\"progress\": \"45.7\"");
        find<QToolButton>(QStringLiteral("portal-refresh"))->click();
        QVERIFY(kWaitFor([this] { return requests("GET").size() == 2; }));
        QVERIFY(kSettle());
        QCOMPARE(screen->progress(), 0);
        QCOMPARE(labelText(QStringLiteral("portal-progress")),
                 officeText(QStringLiteral("progress")) + QStringLiteral(": 0%"));

        QStringList subtitles;
        for (const QLabel *label :
             m_env->window->findChildren<QLabel *>(QStringLiteral("portal-task-subtitle")))
            subtitles << label->text();
        // Status picks the last date: the done task shows its completed_at, 2026-12-19, and not
        // its due date, while the open one shows due_at, 2027-01-08, and ignores its completed_at.
        // Empty parts drop out together with their separator, so the second line is the date
        // alone.
        QCOMPARE(subtitles, (QStringList{QStringLiteral("Ana Costa · 2026-12-18 · 2026-12-19"),
                                         QStringLiteral("2027-01-08")}));
        const QList<KTintChip *> chips =
            m_env->window->findChildren<KTintChip *>(QStringLiteral("portal-task-status"));
        QCOMPARE(chips.size(), 2);
        QCOMPARE(chips[0]->label(), QStringLiteral("Concluída"));
        QCOMPARE(chips[0]->color(), KRole::kSuccess);
        // A status other than done, here "open", gets the plain blue.
        QCOMPARE(chips[1]->color(), QColor(0x15, 0x36, 0x5B));
        auto *photo = find(QStringLiteral("portal-task-photo"));
        QVERIFY(photo);
        // The /system prefix is removed before the host is added: /system/u/1.png becomes /u/1.png
        // on the server.
        QCOMPARE(photo->property("portal-url").toString(),
                 QStringLiteral("https://acme.brisel.test/u/1.png"));
        // Empty stays empty, so a missing photo doesn't turn into the bare host address. A full
        // address passes unchanged, and a relative path gains host and slash.
        QCOMPARE(PreRegistrationPortalScreen::urlOf(QString()), QString());
        QCOMPARE(PreRegistrationPortalScreen::urlOf(QStringLiteral("https://x.test/a.png")),
                 QStringLiteral("https://x.test/a.png"));
        QCOMPARE(PreRegistrationPortalScreen::urlOf(QStringLiteral("u/2.png")),
                 QStringLiteral("https://acme.brisel.test/u/2.png"));
    }

    void historyTitlesAndDetails()
    {
        open(R"({"id":"pre_ana","tab":"logs"})");
        QStringList titles;
        for (const QLabel *label :
             m_env->window->findChildren<QLabel *>(QStringLiteral("portal-log-title")))
            titles << label->text();
        // Three sources in turn: "viewed" has a text in the office table, "foo" has none and shows
        // its key with the history_ prefix, and the third entry's own action_label is used as
        // given.
        QCOMPARE(titles,
                 (QStringList{QStringLiteral("Operator access"), QStringLiteral("history_foo"),
                              QStringLiteral("Aprovado pela equipe")}));
        const kjson::Value details = *kjson::parse(R"({"id":7,"note":"x","empty":null})");
        // Within an object, the id and the null value yield no text, which leaves the note.
        QCOMPARE(PreRegistrationPortalScreen::structuredTexts(&details),
                 QStringList{QStringLiteral("x")});
        const kjson::Value nested = *kjson::parse(R"([1,{"a":"b","id":2},[null]])");
        // Elements of an array give one text each, in order: 1 becomes "1", the object gives "b"
        // without its id, and [null] still keeps its place as an empty text.
        QCOMPARE(PreRegistrationPortalScreen::structuredTexts(&nested),
                 (QStringList{QStringLiteral("1"), QStringLiteral("b"), QString()}));
        // Tapping a line opens its details.
        m_env->window->findChildren<QPushButton *>(QStringLiteral("portal-log")).first()->click();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("portal-log-dialog")) != nullptr; }));
        find<QPushButton>(QStringLiteral("portal-log-cancel"))->click();
        // No overlay left means the dialog has really closed, not merely been hidden behind
        // another.
        QVERIFY(kWaitFor([this] { return m_env->overlays()->count() == 0; }));
    }

    void accessCodesAndLinks()
    {
        // Pairs of typed text and expected query. Plain text is trimmed and taken as a code; a /p/
        // path, with or without a host, gives a share and loses its own query, so x=1 is gone;
        // another link hands over its query items as they are.
        const struct {
            const char *code;
            const char *query;
        } rows[] = {{"  ABC  ", R"({"code":"ABC"})"},
                    {"https://acme.brisel.test/p/XYZ?x=1", R"({"share":"XYZ"})"},
                    {"/p/XYZ", R"({"share":"XYZ"})"},
                    {"https://h/x?id=1&k=2", R"({"id":"1","k":"2"})"}};
        for (const auto &row : rows) {
            const std::optional<kjson::Object> query =
                PreRegistrationPortalScreen::codeQuery(QString::fromUtf8(row.code));
            // Prints the input of the failing row, which the condition alone wouldn't tell.
            QVERIFY2(query, row.code);
            QCOMPARE(kjson::serialize(kjson::Value(*query)), QByteArray(row.query));
        }
        // Blank input gives no query at all, which is different from an empty one.
        QVERIFY(!PreRegistrationPortalScreen::codeQuery(QStringLiteral("   ")));
    }

    void notFoundAsksForTheCodeAndACodeOpensTheRecord()
    {
        // A 404 isn't treated as a failure: the screen asks for a code and shows the server's
        // message beside it.
        m_status = 404;
        PreRegistrationPortalScreen *screen = open(R"({"id":"nobody"})");
        QVERIFY(screen->entry().empty());
        QVERIFY(!screen->showsFailure());
        QCOMPARE(labelText(QStringLiteral("portal-code-error")),
                 QStringLiteral("Registro não encontrado."));
        QVERIFY(!find(QStringLiteral("portal-header")));
        // An empty code sends nothing.
        screen->codeInput()->setText(QStringLiteral("  "));
        find<QPushButton>(QStringLiteral("portal-open"))->click();
        QVERIFY(kSettle());
        // Still the single GET from open(), so the blank code sent nothing.
        QCOMPARE(requests("GET").size(), 1);
        m_status = 200;
        // Spaces around the code are removed before sending.
        screen->codeInput()->setText(QStringLiteral("  ABC  "));
        QTest::keyClick(screen->codeInput(), Qt::Key_Return);
        QVERIFY(kWaitFor([this] { return requests("GET").size() == 2; }));
        QVERIFY(kSettle());
        // The code replaces the former query; id=nobody isn't sent along.
        QCOMPARE(KScreenTestEnv::ownQuery(requests("GET").last()), QStringLiteral("code=ABC"));
        QVERIFY(!screen->entry().empty());
        QVERIFY(find(QStringLiteral("portal-header")));
        QVERIFY(!find(QStringLiteral("portal-code-error")));
    }

    void otherFailuresShowThePaneOrKeepThePage()
    {
        // With no page loaded yet, a failure other than 404 fills the screen with the error pane
        // and its retry button.
        m_status = 500;
        PreRegistrationPortalScreen *screen = open(R"({"id":"pre_ana"})");
        QVERIFY(kWaitFor([screen] { return screen->showsFailure(); }));
        m_status = 200;
        find<QAbstractButton>(QStringLiteral("error_retry"))->click();
        QVERIFY(kWaitFor([screen] { return screen->page().has_value(); }));
        QVERIFY(kSettle());
        QVERIFY(!screen->showsFailure());
        // Now a page is there, and a failed refresh leaves it standing, with neither pane nor
        // snack message.
        m_status = 500;
        find<QToolButton>(QStringLiteral("portal-refresh"))->click();
        // Third load: the failed first one, the retry, and this refresh.
        QVERIFY(kWaitFor([this] { return requests("GET").size() == 3; }));
        QVERIFY(kSettle());
        QVERIFY(!screen->showsFailure());
        QVERIFY(find(QStringLiteral("portal-header")));
        QCOMPARE(m_env->snack(), QString());
    }

    void quoteOpensTheBuilderForTheRecord()
    {
        open(R"({"id":"pre_ana"})");
        // Switched on before the click, so that the screen the click makes is found in made.
        m_env->recordScreens();
        find<QPushButton>(QStringLiteral("portal-quote"))->click();
        QVERIFY(kWaitFor([this] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("DadiQuoteScreen"));
        // The builder gets the record's id, under a key of its own.
        QCOMPARE(kjson::str(m_env->made.last().values, "preRegistration"),
                 QStringLiteral("pre_ana"));
    }

    void thanksAskThenPostAndReload()
    {
        // A tab the page doesn't list doesn't hinder the action, and it is missing from the body
        // below, since access has replaced the query.
        PreRegistrationPortalScreen *screen = open(R"({"id":"pre_ana","tab":"x"})");
        // Cancelling sends nothing.
        find<QPushButton>(QStringLiteral("portal-thank"))->click();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("confirm-cancel")) != nullptr; }));
        find<QAbstractButton>(QStringLiteral("confirm-cancel"))->click();
        QVERIFY(kSettle());
        QVERIFY(requests("POST").isEmpty());
        find<QPushButton>(QStringLiteral("portal-thank"))->click();
        QVERIFY(kWaitFor([this] { return find(QStringLiteral("confirm-ok")) != nullptr; }));
        find<QAbstractButton>(QStringLiteral("confirm-ok"))->click();
        // Waiting for the second GET covers both steps, as the reload follows the successful post.
        QVERIFY(kWaitFor([this] { return requests("GET").size() == 2; }));
        QVERIFY(kSettle());
        QCOMPARE(requests("POST").size(), 1);
        // Compared byte for byte: the query keys come first, then the action.
        QCOMPARE(requests("POST").first().body,
                 QByteArray(R"({"id":"pre_ana","token":"t1","action":"send_thank_you"})"));
        QCOMPARE(m_env->snack(), QStringLiteral("Enviado"));
        QVERIFY(!screen->busy());
        // A failure shows red and does not reload; an action while another runs sends nothing.
        m_postStatus = 500;
        // Started but not awaited, so the first action is still under way when the second is
        // tried. busy() is already true once the call returns.
        QCoro::Task<std::optional<kjson::Object>> first =
            screen->action(QStringLiteral("send_thank_you"));
        QVERIFY(screen->busy());
        const std::optional<kjson::Object> second =
            kAwait(screen->action(QStringLiteral("send_thank_you")));
        // Refused with an empty result, the same value that a failed post gives.
        QVERIFY(!second);
        // The task is moved in, as it has a single owner and can't be copied.
        const std::optional<kjson::Object> failed = kAwait(std::move(first));
        QVERIFY(!failed);
        QVERIFY(kSettle());
        // One successful post and one failed; the refused action added none. The GET count below
        // shows that the failure caused no reload.
        QCOMPARE(requests("POST").size(), 2);
        QCOMPARE(requests("GET").size(), 2);
        QCOMPARE(m_env->snack(), QStringLiteral("Falhou"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        // Busy has to be cleared after a failure too, or all later actions would be refused.
        QVERIFY(!screen->busy());
    }

    void multipartActionsCarryTheQueryAndFiles()
    {
        PreRegistrationPortalScreen *screen = open(R"({"id":"pre_ana"})");
        // The fields include a token that clashes with the one from access. The last argument is
        // false, and the page isn't loaded again afterwards.
        const std::optional<kjson::Object> answer = kAwait(screen->action(
            QStringLiteral("transcribe_visit_recording"),
            kjson::parse(R"({"visit_id":"3","token":"t9"})")->as_object(), {}, false));
        QVERIFY(answer);
        const KLocalHttpRequest post = requests("POST").last();
        QVERIFY(post.header("content-type").startsWith("multipart/form-data"));
        // Matches a part's header end and its value in one piece, so a value under the wrong name
        // wouldn't pass.
        QVERIFY(post.body.contains("name=\"action\"\r\n\r\ntranscribe_visit_recording"));
        QVERIFY(post.body.contains("name=\"visit_id\"\r\n\r\n3"));
        // A field overrides the query key of the same name.
        QVERIFY(post.body.contains("name=\"token\"\r\n\r\nt9"));
        // t1 is the token from the access map; finding it as a value would mean that both tokens
        // were sent.
        QVERIFY(!post.body.contains("\r\n\r\nt1\r\n"));
        QCOMPARE(requests("GET").size(), 1);
    }

    void officeTextsByLanguage()
    {
        // These four languages have their own column in the office table, which is read further
        // down.
        const struct {
            const char *lang;
            const char *text;
        } rows[] = {{"en", "Pre-registration portal"},
                    {"tl", "Pre-registration portal"},
                    {"pt", "Portal do pré-cadastro"},
                    {"jp", "事前登録ポータル"}};
        for (const auto &row : rows)
            QCOMPARE(officeText(QString::fromLatin1(row.lang), QStringLiteral("portal")),
                     QString::fromUtf8(row.text));
        // For these languages the expected text comes from KExtra, looked up by the English
        // wording, so changing that wording affects them as well.
        for (const char *lang : {"zh", "vi", "es"})
            QCOMPARE(
                officeText(QString::fromLatin1(lang), QStringLiteral("portal")),
                KExtra::text(QString::fromLatin1(lang), QStringLiteral("Pre-registration portal")));
        // An unknown key comes back as itself. The history titles rely on this for "history_foo".
        QCOMPARE(officeText(QStringLiteral("pt"), QStringLiteral("no_such_key")),
                 QStringLiteral("no_such_key"));
        QCOMPARE(officeText(QStringLiteral("en"), QStringLiteral("history_viewed")),
                 QStringLiteral("Operator access"));
        // Every language carries every key.
        QFile file(QStringLiteral(":/office_workflows/office_texts.json"));
        // The table is read from the Qt resources, so it must be built into the test program.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const kjson::Object table = kjson::parse(file.readAll())->as_object();
        for (const char *lang : {"pt", "jp", "en", "tl"}) {
            const kjson::Object *column = kjson::obj(kjson::at(table, lang));
            QVERIFY(column);
            // Compares the number of keys, not their names. A new key has to go into all four
            // columns, and this number rises with it.
            QCOMPARE(column->size(), std::size_t(86));
        }
    }
};

// Supplies main(), which creates the application object that widgets need and runs the slots in
// order of declaration. The .moc include below is required because a class with Q_OBJECT is
// defined in a source file.
QTEST_MAIN(TstPreRegistrationPortal)
#include "tst_pre_registration_portal.moc"
