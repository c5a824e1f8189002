/*
 * Exercises the new-report screen from its form load to the filed report, with a scripted loopback
 * server in place of the real one. open() scripts the form, pushes the screen and stores what it
 * closes with in m_result; a test then scripts the chat or submit address, acts on the widgets,
 * and inspects the requests that went out. The chat path opens a conversation, sends the message
 * with its files, reads an action out of the reply, and files the report or offers a button. The
 * manual path goes from the type cards to the details and submits. Handlers must be set before the
 * step that triggers their request.
 */
#include "local_day.h"
#include "manual_clock.h"
#include "multipart.h"
#include "sample_workspace.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "desktop/file_drop.h"
#include "l10n/s.h"
#include "nav/screen_registry.h"
#include "screens/reports/report_compose_screen.h"
#include "screens/reports/report_files.h"
#include "ui/kit/action_button.h"
#include "ui/kit/date_picker.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

const QString kFormPath = QStringLiteral("/api/mobile/brisel/v1/report_form.php");
const QString kSubmitPath = QStringLiteral("/api/mobile/brisel/v1/report_submit.php");
const QString kPellixPath = QStringLiteral("/api/mobile/brisel/v1/pellix.php");

// The tests lean on this order and content: "bug" comes first and becomes the preset type, "today"
// becomes the incident date, and as no default department is named the screen starts with
// department 0. The labels differ from the program's own wording, which shows where the server's
// text is used.
const QByteArray kForm =
    "{\"types\":[{\"key\":\"bug\",\"icon\":\"fa-bug\",\"title\":\"Bug\",\"desc\":\"Broken\","
    "\"help\":\"Say what you did\",\"description_label\":\"What happened\"},"
    "{\"key\":\"incident\",\"icon\":\"fa-triangle-exclamation\",\"title\":\"Incident\"}],"
    "\"labels\":{\"modal_title\":\"File a report\",\"pellix_intro\":\"Hi, I am Pellix\","
    "\"pellix_title\":\"App report\",\"pellix_error\":\"Pellix failed\","
    "\"pellix_opening\":\"Filing it now\",\"action_incident\":\"Incident form\","
    "\"action_time_correction\":\"Correct the time\",\"action_other\":\"Use the form\","
    "\"incident_attachment\":\"Attach\",\"back\":\"Change type\"},"
    "\"departments\":[{\"id\":4,\"name\":\"Press shop\"},{\"id\":9,\"name\":\"Paint\"}],"
    "\"today\":\"2025-03-04\"}";

// One part of a multipart body. For a file, the value is its name and not its content.
struct ComposeField {
    QString name;
    QString value;
    bool file = false;
};

/// The parts of a multipart request as (name, value or file name, file?) in order.
QList<ComposeField> partsOf(const KLocalHttpRequest &request)
{
    QList<ComposeField> out;
    const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request);
    // A body that is not multipart gives an empty list, so the comparison of names fails with a
    // readable difference.
    if (!parts)
        return out;
    for (const KSamplePart &part : *parts)
        out.append(
            {part.name, part.file ? part.fileName : QString::fromUtf8(part.value), part.file});
    return out;
}

// Order and repeats are kept: two photos give "photos[]" twice, which lets a test check both the
// sequence and the number of files.
QStringList namesOf(const QList<ComposeField> &fields)
{
    QStringList names;
    for (const ComposeField &field : fields)
        names.append(field.name);
    return names;
}

// Returns the first part of that name; repeated parts such as photos have to be read by index.
QString valueOf(const QList<ComposeField> &fields, const QString &name)
{
    for (const ComposeField &field : fields) {
        if (field.name == name)
            return field.value;
    }
    // A missing part must look different from one that was sent empty.
    return QStringLiteral("<absent>");
}

/// An assistant answer carrying `content`.
QByteArray replyJson(const char *content)
{
    // Serializing escapes the quotes and line breaks that an action block inside the content
    // brings with it.
    return kjson::serialize(kjson::Object{{"content", content}});
}

// A free coroutine instead of a lambda with captures: its parameters live in the coroutine frame,
// so the shared result stays valid for as long as the page is open, even after the test has moved
// on. The optional is filled when the page closes.
QCoro::Task<void> composeAwaitPush(QWidget *page, std::shared_ptr<std::optional<QVariant>> out)
{
    *out = co_await KNav::instance().push(page);
}

} // namespace

/// The new-report screen against the loopback server: the form load, the chat with the
/// assistant (conversation, files, polling, actions) and the manual form's submissions.
class TstReportCompose : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Lives as long as the test object, so the files of one test are still on disk in the next;
    // writing the same name again replaces the content.
    QTemporaryDir m_files;
    // The outer optional tells whether the screen has closed, the inner value what it closed with.
    // An invalid QVariant means that it closed without a result, true that a report was sent.
    std::shared_ptr<std::optional<QVariant>> m_result;

    RPickedFile file(const QString &name)
    {
        const QString path = m_files.filePath(name);
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write("bytes of " + name.toUtf8());
        return RPickedFile::fromPath(path);
    }

    // Returns once the form is there or the screen shows a failure, so a screen handed back may be
    // the failed one. Null means that neither happened in time.
    ReportComposeScreen *open(QList<RPickedFile> files = {}, const QByteArray &form = kForm)
    {
        // Set before the screen is made, because the screen asks for the form by itself.
        m_env->server->on("GET", kFormPath, KScript::json(200, form));
        kjson::Array initial;
        // The registry takes JSON values, so the files travel as maps of path and name.
        for (const RPickedFile &f : files)
            initial.push_back(
                kjson::Object{{"path", kjson::jstr(f.path)}, {"name", kjson::jstr(f.name)}});
        auto *screen = qobject_cast<ReportComposeScreen *>(KScreenRegistry::make(
            QStringLiteral("ReportComposeScreen"), kjson::Object{{"initialFiles", initial}}));
        // A fresh holder for every screen; a coroutine of an earlier one keeps writing to its own.
        m_result = std::make_shared<std::optional<QVariant>>();
        kDetach(composeAwaitPush(screen, m_result), QStringLiteral("test"));
        if (!kWaitFor([&] { return screen->form().has_value() || screen->showsFailure(); }))
            return nullptr;
        return screen;
    }

    // Types and clicks as a user would, which needs the chat step to be the one shown, since the
    // send button is looked up there.
    void say(ReportComposeScreen *screen, const QString &text)
    {
        screen->chatInput()->setPlainText(text);
        QTest::mouseClick(screen->findChild<QToolButton *>(QStringLiteral("report-chat-send")),
                          Qt::LeftButton);
    }

    // Gives "role:text" per message. The greeting is always entry 0 in these tests, so many of
    // them compare from mid(1).
    static QStringList texts(const ReportComposeScreen *screen)
    {
        QStringList out;
        for (const ReportComposeScreen::Msg &msg : screen->messages())
            out.append(msg.role + QLatin1Char(':') + msg.text);
        return out;
    }

    // The address serves two requests, told apart by their content type: a JSON body opens the
    // conversation and gets number 55, a multipart body is the message and gets the reply.
    void scriptChat(const QByteArray &reply)
    {
        m_env->server->on("POST", kPellixPath, [reply](const KLocalHttpRequest &request) {
            if (request.header("Content-Type").startsWith("application/json"))
                return KScript::json(200, R"({"chat_id":55})");
            return KScript::json(200, reply);
        });
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>();
        // The composer itself is made for real; only the screens it opens are recorded.
        KScreenRegistry::setRecorder([this](const QString &className, const kjson::Object &values,
                                            const KScreenActions &actions) -> QWidget * {
            // Null tells the registry to build the real screen. Other names get a placeholder
            // page, which can still be pushed and popped, and are noted in m_env->made.
            if (className == u"ReportComposeScreen")
                return nullptr;
            m_env->made.append({className, values});
            return new KPlaceholderPage(className, values, actions);
        });
    }
    void cleanup() { m_env.reset(); }

    void loadsTheFormOnceAndGreets()
    {
        ReportComposeScreen *screen = open();
        QVERIFY(screen);
        QCOMPARE(m_env->server->requestsTo(kFormPath).size(), 1);
        QCOMPARE(screen->title(), QStringLiteral("File a report"));
        QCOMPARE(texts(screen), QStringList{"assistant:Hi, I am Pellix"});
        QCOMPARE(screen->type(), QStringLiteral("bug"));
        // The date comes from the form's "today" and not from the clock of the machine.
        QCOMPARE(screen->incidentDate(), QStringLiteral("2025-03-04"));
        QCOMPARE(screen->departmentId(), 0);
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("report-chat-msg-0"))->isVisible());
        // A reload of the shell does not load the form again nor greet twice.
        screen->reload();
        // Settling first gives an unwanted second request time to show up before the requests are
        // counted.
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo(kFormPath).size(), 1);
        QCOMPARE(screen->messages().size(), 1);
    }

    void formWithoutLabelsOrTypes()
    {
        // A form with no labels and no types, but with a default department, which the screen must
        // take over.
        ReportComposeScreen *screen = open({}, R"({"types":[],"default_department_id":3})");
        QVERIFY(screen);
        // Without a server label the title falls back to the program's own translation.
        QCOMPARE(screen->title(), S::t(QStringLiteral("rep_new")));
        QCOMPARE(screen->type(), QStringLiteral("bug"));
        QCOMPARE(screen->departmentId(), 3);
        // The greeting is still added when its text is missing, as a message with empty text.
        QCOMPARE(texts(screen), QStringList{"assistant:"});
        screen->setStep(QStringLiteral("type"));
        // The pattern matches the object name of any type card, whatever its key.
        QVERIFY(
            screen->findChildren<QAbstractButton *>(QRegularExpression("^report-type-")).isEmpty());
        screen->setStep(QStringLiteral("details"));
        QVERIFY(!screen->findChild<QLabel *>(QStringLiteral("report-details-title")));
        // Several labels share this object name, so the loop looks for one that carries the
        // fallback wording.
        bool fallback = false;
        for (QLabel *label : screen->findChildren<QLabel *>(QStringLiteral("report-field-label")))
            fallback = fallback || label->text() == S::t(QStringLiteral("rep_description"));
        QVERIFY(fallback);
    }

    void brokenDepartmentFailsTheLoadUntilRetried()
    {
        int loads = 0;
        m_env->server->on("GET", kFormPath, [&loads](const KLocalHttpRequest &) {
            return KScript::json(
                200,
                loads++ == 0 ? QByteArray(R"({"labels":{},"default_department_id":"2"})") : kForm);
        });
        // Opened by hand, because open() would replace the handler above with its own.
        auto *screen = qobject_cast<ReportComposeScreen *>(
            KScreenRegistry::make(QStringLiteral("ReportComposeScreen")));
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        QVERIFY(!screen->form());
        auto *retry = screen->findChild<QAbstractButton *>(QStringLiteral("error_retry"));
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return screen->form().has_value(); }));
        QCOMPARE(loads, 2);
        QCOMPARE(screen->departmentId(), 0);
        // One message: the failed load added no greeting, and the retry added one.
        QCOMPARE(screen->messages().size(), 1);
    }

    void chatSendsTheMessageWithItsFiles()
    {
        ReportComposeScreen *screen = open({file(QStringLiteral("a.png"))});
        QVERIFY(screen);
        scriptChat(R"({"content":"Tell me more"})");
        QVERIFY(screen->findChild<RPickedStrip *>(QStringLiteral("report-chat-files")));

        // A file alone is no message.
        say(screen, QStringLiteral("   "));
        // Blanks are not a message, even with a file attached. Settling before the check makes the
        // absence of a request meaningful.
        QVERIFY(kSettle());
        QVERIFY(m_env->server->requestsTo(kPellixPath).isEmpty());

        say(screen, QStringLiteral("printer jams"));
        // Three messages are the greeting, the user's text and the reply. The sending flag is
        // waited for as well, so that the next message starts from rest.
        QVERIFY(kWaitFor([&] { return screen->messages().size() == 3 && !screen->sending(); }));
        const QList<KLocalHttpRequest> sent = m_env->server->requestsTo(kPellixPath);
        // The first message costs two requests, one to open the conversation and one to send.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(kBodyOf(sent[0]), QByteArray(R"({"action":"new_chat","title":"App report"})"));
        const QList<ComposeField> parts = partsOf(sent[1]);
        // The names are compared in order; the file itself comes last, after the JSON list of the
        // file names.
        QCOMPARE(namesOf(parts), (QStringList{"action", "chat_id", "content", "page_title",
                                              "attachments_info", "pellix_attachments[]"}));
        QCOMPARE(valueOf(parts, "action"), QStringLiteral("send_message"));
        QCOMPARE(valueOf(parts, "chat_id"), QStringLiteral("55"));
        QCOMPARE(valueOf(parts, "content"), QStringLiteral("printer jams"));
        QCOMPARE(valueOf(parts, "page_title"), QStringLiteral("BRISEL App"));
        QCOMPARE(valueOf(parts, "attachments_info"), QStringLiteral(R"(["a.png"])"));
        QCOMPARE(valueOf(parts, "pellix_attachments[]"), QStringLiteral("a.png"));
        QCOMPARE(texts(screen).mid(1),
                 (QStringList{"user:printer jams", "assistant:Tell me more"}));
        QVERIFY(screen->chatInput()->toPlainText().isEmpty());

        // The files stay attached; a name with quotes stays valid JSON.
        screen->addChatFiles({file(QStringLiteral("say \"hi\".txt"))});
        say(screen, QStringLiteral("it is the second tray"));
        // Three requests in total and not four: conversation 55 is used again, and no new one is
        // opened.
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kPellixPath).size() == 3; }));
        const QList<ComposeField> again = partsOf(m_env->server->requestsTo(kPellixPath).last());
        QCOMPARE(valueOf(again, "chat_id"), QStringLiteral("55"));
        QCOMPARE(valueOf(again, "attachments_info"),
                 QStringLiteral("[\"a.png\",\"say \\\"hi\\\".txt\"]"));
        // Files stay attached, so the second message carries "a.png" again next to the new one.
        QCOMPARE(namesOf(again).count(QStringLiteral("pellix_attachments[]")), 2);
    }

    void chatWithoutConversationNumberOpensOneAgain()
    {
        ReportComposeScreen *screen = open();
        QVERIFY(screen);
        m_env->server->on("POST", kPellixPath, [](const KLocalHttpRequest &request) {
            if (request.header("Content-Type").startsWith("application/json"))
                return KScript::json(200, R"({})");
            return KScript::json(200, R"({"content":"ok"})");
        });
        // The answer to new_chat holds no number, so this message goes out with conversation 0.
        say(screen, QStringLiteral("one"));
        QVERIFY(kWaitFor([&] {
            return m_env->server->requestsTo(kPellixPath).size() == 2 && !screen->sending();
        }));
        QCOMPARE(valueOf(partsOf(m_env->server->requestsTo(kPellixPath)[1]), "chat_id"),
                 QStringLiteral("0"));
        say(screen, QStringLiteral("two"));
        // A conversation of 0 is not kept: the second message asks for a new one first, which
        // makes requests 3 and 4. The body checked below is the third.
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kPellixPath).size() == 4; }));
        QCOMPARE(kBodyOf(m_env->server->requestsTo(kPellixPath)[2]),
                 QByteArray(R"({"action":"new_chat","title":"App report"})"));
    }

    void readsReplies_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("actionType");
        QTest::newRow("plain") << "Hello **there**"
                               << "Hello **there**"
                               << "";
        // The tag is found in any case, while the type inside keeps its spelling; lowering it is
        // left to filedTypeOf().
        QTest::newRow("tag in any case") << "Ok ```Pellix-Action\n{\"type\":\"Idea\"}\n```"
                                         << "Ok"
                                         << "Idea";
        QTest::newRow("only a block") << "```pellix-action {\"type\":\"incident\"}```"
                                      << ""
                                      << "incident";
        // A block that cannot be read is still taken out of the text and gives no action. The
        // blanks on both sides of it remain, hence the two in the middle.
        QTest::newRow("not JSON") << "See ```pellix-action\n{type: bug}\n``` now"
                                  << "See  now"
                                  << "";
        QTest::newRow("not an object") << "A ```pellix-action [1]```"
                                       << "A"
                                       << "";
        // One block per reply is used: the first becomes the action, the second stays in the text
        // as written.
        QTest::newRow("two blocks")
            << "A ```pellix-action {\"type\":\"bug\"}``` B ```pellix-action {\"type\":\"guide\"}```"
            << "A  B ```pellix-action {\"type\":\"guide\"}```"
            << "bug";
        QTest::newRow("other tag") << "```json {\"type\":\"bug\"}```"
                                   << "```json {\"type\":\"bug\"}```"
                                   << "";
    }
    void readsReplies()
    {
        QFETCH(QString, reply);
        QFETCH(QString, text);
        QFETCH(QString, actionType);
        const ReportPellixReply read = ReportComposeScreen::parseReply(reply);
        QCOMPARE(read.text, text);
        // An empty type in the table means that no action is expected.
        QCOMPARE(read.action.has_value(), !actionType.isEmpty());
        if (read.action)
            QCOMPARE(read.action->type, actionType);
    }

    void filedTypes()
    {
        // Maps an action to the type under which the chat may file it. The comparison ignores
        // case, "idea" is filed as "criativo", and an empty result means that the chat does not
        // file it, as for incidents and unknown types.
        const auto typeOf = [](const char *json) {
            return ReportComposeScreen::filedTypeOf(
                ReportPellixAction::fromJson(kjson::parse(json)->as_object()));
        };
        QCOMPARE(typeOf(R"({"type":"Bug"})"), QStringLiteral("bug"));
        QCOMPARE(typeOf(R"({"type":"idea"})"), QStringLiteral("criativo"));
        QCOMPARE(typeOf(R"({"type":"GUIDE"})"), QStringLiteral("guide"));
        QCOMPARE(typeOf(R"({"type":"incident"})"), QString());
        QCOMPARE(typeOf(R"({})"), QString());
    }

    void assistantFilesTheReportAndCloses()
    {
        ReportComposeScreen *screen =
            open({file(QStringLiteral("a.png")), file(QStringLiteral("b.pdf"))});
        QVERIFY(screen);
        scriptChat(replyJson(
            "Ok "
            "```Pellix-Action\n{\"type\":\"Idea\",\"subject\":\"S\",\"description\":\"D\"}\n```"));
        // Scripted before the message is sent, because the reply starts the filing with no further
        // click.
        m_env->server->on("POST", kSubmitPath, KScript::json(200, R"({"ok":true,"report_id":9})"));
        say(screen, QStringLiteral("make the badge reader faster"));
        QVERIFY(kWaitFor([&] { return m_env->server->lastTo(kSubmitPath).has_value(); }));
        const QList<ComposeField> parts = partsOf(*m_env->server->lastTo(kSubmitPath));
        // Both files given to the chat travel with the report as photos, in a repeated field.
        QCOMPARE(namesOf(parts), (QStringList{"report_type", "subject", "description", "page_title",
                                              "current_page_related", "photos[]", "photos[]"}));
        QCOMPARE(valueOf(parts, "report_type"), QStringLiteral("criativo"));
        QCOMPARE(valueOf(parts, "subject"), QStringLiteral("S"));
        QCOMPARE(valueOf(parts, "description"), QStringLiteral("D"));
        QCOMPARE(valueOf(parts, "current_page_related"), QStringLiteral("1"));
        // The screen closes a moment after the request, so the result is waited for and not read
        // at once.
        QVERIFY(kWaitFor([&] { return m_result->has_value(); }));
        QCOMPARE(m_result->value(), QVariant(true));
        QCOMPARE(m_env->snack(), QStringLiteral("Report #9 sent."));
        QCOMPARE(m_env->snackColour(), QColor(0x16, 0xA3, 0x4A));
    }

    void assistantFilingKeepsTheChatWhenRefused()
    {
        ReportComposeScreen *screen = open();
        QVERIFY(screen);
        // The reply is nothing but an action block, so no text is left to show; the message then
        // reads "…".
        scriptChat(replyJson("```pellix-action {\"type\":\"bug\",\"subject\":\"Jam\"}```"));
        m_env->server->on("POST", kSubmitPath, KScript::json(200, R"({"ok":false})"));
        say(screen, QStringLiteral("printer jams"));
        // The request arrives before its answer is handled. Waiting for submitting() to end as
        // well keeps the checks from running too early.
        QVERIFY(kWaitFor([&] {
            return m_env->server->lastTo(kSubmitPath).has_value() && !screen->submitting();
        }));
        QCOMPARE(texts(screen).mid(1),
                 (QStringList{"user:printer jams", "assistant:…", "assistant:Filing it now"}));
        // After a refusal the filing flag is cleared and the screen stays open with the
        // conversation as it was.
        QVERIFY(!screen->filing());
        QCOMPARE(m_env->snack(), S::t(QStringLiteral("common_error")));
        QVERIFY(!m_result->has_value());
    }

    void oneFilingAtATime()
    {
        ReportComposeScreen *screen = open();
        QVERIFY(screen);
        // The delay keeps the first filing under way while the second reply is handled.
        m_env->server->on("POST", kSubmitPath,
                          KScript::json(200, R"({"ok":true,"report_id":3})").withDelay(200));
        // Calling handleReply() directly skips the chat request; filing() is already true when it
        // returns.
        screen->handleReply(
            QStringLiteral("First ```pellix-action {\"type\":\"bug\",\"subject\":\"A\"}```"));
        QVERIFY(screen->filing());
        screen->handleReply(
            QStringLiteral("Second ```pellix-action {\"type\":\"guide\",\"subject\":\"B\"}```"));
        // The second reply shows its text but starts nothing: there is no second "Filing it now",
        // and one request is all that goes out.
        QCOMPARE(texts(screen).mid(1),
                 (QStringList{"assistant:First", "assistant:Filing it now", "assistant:Second"}));
        // The sent report shows in the chat for a moment before the screen closes.
        QVERIFY(kWaitFor([&] { return texts(screen).last() == u"assistant:✅ Report #3 sent."; }));
        QVERIFY(kWaitFor([&] { return m_result->has_value(); }));
        QCOMPARE(m_env->server->requestsTo(kSubmitPath).size(), 1);
        QCOMPARE(valueOf(partsOf(m_env->server->requestsTo(kSubmitPath).first()), "report_type"),
                 QStringLiteral("bug"));
    }

    void actionButtonsOpenForms()
    {
        ReportComposeScreen *screen = open();
        QVERIFY(screen);
        // This type is not filed from the chat but offers a button, and the date in the block is
        // passed on to the form it opens.
        screen->handleReply(QStringLiteral(
            "Fix it ```pellix-action {\"type\":\"time_correction\",\"date\":\"2024-05-02\"}```"));
        QCOMPARE(screen->messages().last().text, QStringLiteral("Fix it"));
        // Buttons of earlier replies stay in the conversation, so the newest one is the last.
        auto *button =
            screen->findChildren<KActionButton *>(QStringLiteral("report-chat-action")).last();
        QCOMPARE(button->action().label, QStringLiteral("Correct the time"));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("AttendanceRequestFormScreen"));
        QCOMPARE(kjson::str(kjson::at(m_env->made.last().values, "date")),
                 QStringLiteral("2024-05-02"));
        QCOMPARE(kjson::str(kjson::at(m_env->made.last().values, "kind")),
                 QStringLiteral("correction"));
        QCOMPARE(m_env->navigator->depth(), 3); // the form stands over the composer
        m_env->navigator->pop();

        // The next reply must wait until the placeholder form is gone and the composer is on top
        // again.
        QVERIFY(kWaitFor([&] { return m_env->top() == screen; }));
        screen->handleReply(QStringLiteral("```pellix-action {\"type\":\"incident\"}```"));
        button = screen->findChildren<KActionButton *>(QStringLiteral("report-chat-action")).last();
        QCOMPARE(button->action().label, QStringLiteral("Incident form"));
        QTest::mouseClick(button, Qt::LeftButton);
        // An incident skips the type cards, as its type is already known. An unknown type, tried
        // further down, leads to the cards instead.
        QCOMPARE(screen->step(), QStringLiteral("details"));
        QCOMPARE(screen->type(), QStringLiteral("incident"));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("report-incident")));

        screen->setStep(QStringLiteral("pellix"));
        screen->handleReply(QStringLiteral("```pellix-action {\"type\":\"something\"}```"));
        button = screen->findChildren<KActionButton *>(QStringLiteral("report-chat-action")).last();
        QCOMPARE(button->action().label, QStringLiteral("Use the form"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(screen->step(), QStringLiteral("type"));
    }

    void lostSendIsPolledFor_data()
    {
        // The states are what the server answers to one poll after the other, the last one
        // repeating; "polls" is how many requests are expected before the screen stops asking.
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<int>("polls");
        QTest::addColumn<QString>("last");
        QTest::newRow("ready") << QStringList{"pending", "ready"} << 2 << "assistant:Late reply";
        QTest::newRow("not sent") << QStringList{"not_sent"} << 1
                                  << "system:Pellix failed (Pellix failed)";
        // An answer that stays "pending" is given up after 12 polls; at 5 seconds each that is one
        // minute.
        QTest::newRow("never") << QStringList{"pending"} << 12
                               << "system:Pellix failed (Pellix failed)";
    }
    void lostSendIsPolledFor()
    {
        QFETCH(QStringList, states);
        QFETCH(int, polls);
        QFETCH(QString, last);
        // Stands in for the real clock from before the screen exists, so that the waits between
        // polls run on it and the test does not take a minute.
        KManualClock clock;
        ReportComposeScreen *screen = open();
        QVERIFY(screen);
        int peeks = 0;
        m_env->server->on("POST", kPellixPath, [&peeks, states](const KLocalHttpRequest &request) {
            // Dropping the connection leaves open whether the message arrived, which is the case
            // that makes the screen ask for the reply instead of sending again.
            if (!request.header("Content-Type").startsWith("application/json"))
                return KScript::dropped();
            if (request.body.contains("new_chat"))
                return KScript::json(200, R"({"chat_id":55})");
            // The index stops at the last state. With "pending" and "ready" the polls read entries
            // 0, 1, 1 and so on.
            const QString state = states.value(std::min<int>(peeks++, int(states.size()) - 1));
            return KScript::json(
                200,
                QStringLiteral(R"({"state":"%1","content":"Late reply"})").arg(state).toUtf8());
        });
        say(screen, QStringLiteral("printer jams"));
        const auto peekRequests = [this] {
            QList<KLocalHttpRequest> out;
            for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPellixPath)) {
                if (r.body.contains("peek_reply"))
                    out.append(r);
            }
            return out;
        };
        // The limit of 20 rounds lies above the expected 12, so endless polling ends the loop and
        // fails the sending check after it.
        for (int i = 0; i < 20 && screen->sending(); ++i) {
            // Each poll waits for the clock before it asks.
            QVERIFY(kWaitFor([&] { return clock.activeTimers() > 0 || !screen->sending(); }));
            const qsizetype before = peekRequests().size();
            // One millisecond short of five seconds must not bring a request, and the next one
            // must. This fixes the interval exactly.
            clock.advance(std::chrono::milliseconds(4'999));
            QVERIFY(kSettle());
            QCOMPARE(peekRequests().size(), before);
            clock.advance(std::chrono::milliseconds(1));
            QVERIFY(kWaitFor([&] { return peekRequests().size() > before || !screen->sending(); }));
            QVERIFY(kWaitFor([&] { return clock.activeTimers() > 0 || !screen->sending(); }));
        }
        QVERIFY(!screen->sending());
        const QList<KLocalHttpRequest> sent = peekRequests();
        QCOMPARE(sent.size(), polls);
        // A poll names the conversation and repeats the text, so it says which message it is
        // asking about.
        QCOMPARE(kBodyOf(sent.first()),
                 QByteArray(R"({"action":"peek_reply","chat_id":55,"content":"printer jams"})"));
        QCOMPARE(texts(screen).last(), last);
    }

    void closedWhilePollingSendsNothingMore()
    {
        KManualClock clock;
        ReportComposeScreen *screen = open();
        QVERIFY(screen);
        m_env->server->on("POST", kPellixPath, [](const KLocalHttpRequest &request) {
            if (!request.header("Content-Type").startsWith("application/json"))
                return KScript::dropped();
            // One answer serves both JSON requests: the number is read when the conversation
            // opens, the state when polling.
            return KScript::json(200, R"({"chat_id":55,"state":"pending"})");
        });
        say(screen, QStringLiteral("printer jams"));
        // A running timer shows that the send was lost and the first poll is waiting, which is the
        // moment to close the screen.
        QVERIFY(kWaitFor([&] { return clock.activeTimers() > 0; }));
        const qsizetype before = m_env->server->requestsTo(kPellixPath).size();
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return m_result->has_value(); }));
        // Long enough for all 12 polls, had the closed screen gone on.
        clock.advance(std::chrono::milliseconds(60'000));
        QVERIFY(kSettle());
        QCOMPARE(m_env->server->requestsTo(kPellixPath).size(), before);
        QCOMPARE(m_env->snack(), QString());
    }

    void manualFormNeedsText()
    {
        ReportComposeScreen *screen = open();
        QVERIFY(screen);
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("report-chat-other")),
                          Qt::LeftButton);
        QCOMPARE(screen->step(), QStringLiteral("type"));
        QTest::mouseClick(screen->findChild<QAbstractButton *>(QStringLiteral("report-type-bug")),
                          Qt::LeftButton);
        QCOMPARE(screen->step(), QStringLiteral("details"));
        // Blanks and line breaks alone count as empty in both fields. One of the two with real
        // text is enough, as the incident test shows with its empty subject.
        screen->subjectInput()->setText(QStringLiteral("   "));
        screen->descriptionInput()->setPlainText(QStringLiteral(" \n "));
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("report-submit")),
                          Qt::LeftButton);
        QVERIFY(kSettle());
        QVERIFY(!m_env->server->lastTo(kSubmitPath));
        QCOMPARE(m_env->snack(), QStringLiteral("Write a subject or a description."));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
    }

    void manualBugReport()
    {
        ReportComposeScreen *screen = open();
        QVERIFY(screen);
        screen->chooseType(QStringLiteral("bug"));
        // The field keeps these blanks, as checked after the trip to the type cards; they are
        // trimmed just for the request.
        screen->subjectInput()->setText(QStringLiteral("  Export fails "));
        screen->descriptionInput()->setPlainText(QStringLiteral("The CSV is empty"));
        screen->addFormFiles({file(QStringLiteral("one.png")), file(QStringLiteral("two.txt"))});
        // Answering that the report is not about this page shows the link field and sends "0" as
        // current_page_related. The link stays empty here and adds no part.
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("report-page-no")),
                          Qt::LeftButton);
        QVERIFY(screen->linkInput()->isVisible());
        // The texts survive a trip to the type cards and back.
        screen->setStep(QStringLiteral("type"));
        screen->chooseType(QStringLiteral("bug"));
        QCOMPARE(screen->subjectInput()->text(), QStringLiteral("  Export fails "));
        // The answer says "success" and not "ok"; both count as sent. With no report number, the
        // message is the short "Report sent."
        m_env->server->on("POST", kSubmitPath, KScript::json(200, R"({"success":true})"));
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("report-submit")),
                          Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return m_result->has_value(); }));
        const QList<ComposeField> parts = partsOf(*m_env->server->lastTo(kSubmitPath));
        QCOMPARE(namesOf(parts), (QStringList{"report_type", "subject", "description", "page_title",
                                              "current_page_related", "photos[]", "photos[]"}));
        QCOMPARE(valueOf(parts, "subject"), QStringLiteral("Export fails"));
        QCOMPARE(valueOf(parts, "current_page_related"), QStringLiteral("0"));
        // Five text fields come first, so the files are parts 5 and 6, in the order in which they
        // were added.
        QCOMPARE(parts[5].value, QStringLiteral("one.png"));
        QCOMPARE(parts[6].value, QStringLiteral("two.txt"));
        QCOMPARE(m_result->value(), QVariant(true));
        QCOMPARE(m_env->snack(), QStringLiteral("Report sent."));
    }

    void manualIncidentReport()
    {
        ReportComposeScreen *screen = open();
        QVERIFY(screen);
        // Set before the type is chosen: the incident form does not ask this question, but the
        // answer given earlier is still sent.
        screen->setPageRelated(false);
        screen->chooseType(QStringLiteral("incident"));
        QVERIFY(!screen->findChild<QPushButton *>(QStringLiteral("report-page-no")));
        auto *department =
            screen->findChild<QComboBox *>(QStringLiteral("report-incident-department"));
        // No department is preselected although two are offered. The report can be sent like this
        // and then carries department 0.
        QCOMPARE(department->currentIndex(), -1);
        QCOMPARE(department->count(), 2);
        screen->descriptionInput()->setPlainText(QStringLiteral("Slipped near press 3"));
        screen->sectorInput()->setText(QStringLiteral(" Line 2 "));
        // A number of 0 is treated like none, so the message must not read "Report #0 sent."
        m_env->server->on("POST", kSubmitPath, KScript::json(200, R"({"ok":true,"report_id":0})"));
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("report-submit")),
                          Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return m_result->has_value(); }));
        const QList<ComposeField> parts = partsOf(*m_env->server->lastTo(kSubmitPath));
        // The incident fields are sent even when they are empty; an attachment part is added only
        // when a file was chosen.
        QCOMPARE(namesOf(parts),
                 (QStringList{"report_type", "subject", "description", "page_title",
                              "current_page_related", "incident_department_id", "incident_sector",
                              "incident_occurrence_date", "incident_reason", "incident_objective",
                              "incident_recommended_solution"}));
        QCOMPARE(valueOf(parts, "current_page_related"), QStringLiteral("0"));
        QCOMPARE(valueOf(parts, "incident_department_id"), QStringLiteral("0"));
        QCOMPARE(valueOf(parts, "incident_sector"), QStringLiteral("Line 2"));
        QCOMPARE(valueOf(parts, "incident_occurrence_date"), QStringLiteral("2025-03-04"));
        QCOMPARE(m_env->snack(), QStringLiteral("Report sent."));
    }

    void incidentDepartmentDateAndAttachment()
    {
        ReportComposeScreen *screen = open();
        QVERIFY(screen);
        screen->chooseType(QStringLiteral("incident"));
        auto *department =
            screen->findChild<QComboBox *>(QStringLiteral("report-incident-department"));
        // Entry 1 of the list is "Paint", whose id is 9: the screen keeps the id and not the
        // position.
        department->setCurrentIndex(1);
        QCOMPARE(screen->departmentId(), 9);

        // Read before the picker opens, because midnight may pass between this line and the check
        // of the latest date.
        const QDate since = QDate::currentDate();
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("report-incident-date")),
                          Qt::LeftButton);
        KDatePicker *dates = nullptr;
        // The picker appears some time after the click; the condition also stores it, so the
        // pointer is set once the wait succeeds.
        QVERIFY(kWaitFor(
            [&] { return (dates = m_env->window->findChild<KDatePicker *>()) != nullptr; }));
        QCOMPARE(dates->options().minimum, QDate(2020, 1, 1));
        QCOMPARE(dates->options().maximum, kOfToday(since, dates->options().maximum));
        QCOMPARE(dates->current().date, QDate(2025, 3, 4));
        // Accepting without a change must keep the form's date. The wait that follows also needs
        // the picker to be gone before the test goes on with the form.
        dates->accept();
        QVERIFY(kWaitFor([&] {
            return screen->incidentDate() == u"2025-03-04" &&
                   !m_env->window->findChild<KDatePicker *>();
        }));

        screen->setIncidentFile(file(QStringLiteral("first.pdf")));
        auto *attach =
            screen->findChild<QPushButton *>(QStringLiteral("report-incident-attachment"));
        QCOMPARE(attach->text(), QStringLiteral("first.pdf"));
        screen->subjectInput()->setText(QStringLiteral("Guard"));
        m_env->server->on("POST", kSubmitPath, KScript::json(200, R"({"ok":true})"));
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("report-submit")),
                          Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return m_result->has_value(); }));
        const QList<ComposeField> parts = partsOf(*m_env->server->lastTo(kSubmitPath));
        QCOMPARE(valueOf(parts, "incident_department_id"), QStringLiteral("9"));
        // The attachment has a field of its own and comes last, apart from the photos.
        QCOMPARE(parts.last().name, QStringLiteral("incident_attachment"));
        QCOMPARE(parts.last().value, QStringLiteral("first.pdf"));
    }

    void refusedOrFailedSubmissionKeepsEverything_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("snack");
        // Status 200 with "ok" false is a refusal. The general wording is used if the answer
        // brings no message; otherwise the server's text is shown, and this holds for status 500
        // too.
        QTest::newRow("refused") << 200 << QByteArray(R"({"ok":false})") << "Something went wrong.";
        QTest::newRow("refused with a message")
            << 200 << QByteArray(R"({"ok":false,"message":"Too late"})") << "Too late";
        QTest::newRow("server error") << 500 << QByteArray(R"({"message":"boom"})") << "boom";
    }
    void refusedOrFailedSubmissionKeepsEverything()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, snack);
        ReportComposeScreen *screen = open();
        QVERIFY(screen);
        screen->chooseType(QStringLiteral("bug"));
        screen->subjectInput()->setText(QStringLiteral("Subject"));
        screen->addFormFiles({file(QStringLiteral("one.png"))});
        m_env->server->on("POST", kSubmitPath, KScript::json(status, answer));
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("report-submit")),
                          Qt::LeftButton);
        // Both conditions are needed: the request is on record before its answer has been handled,
        // and the snack appears only with the answer.
        QVERIFY(
            kWaitFor([&] { return m_env->server->lastTo(kSubmitPath) && !screen->submitting(); }));
        QCOMPARE(m_env->snack(), snack);
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        // After a failure the user can send again right away: text and file are still there, the
        // button is enabled and the screen is open.
        QCOMPARE(screen->subjectInput()->text(), QStringLiteral("Subject"));
        QCOMPARE(screen->files().size(), 1);
        QCOMPARE(screen->messages().size(), 1);
        QVERIFY(screen->findChild<QPushButton *>(QStringLiteral("report-submit"))->isEnabled());
        QVERIFY(!m_result->has_value());
    }

    void closedDuringSubmissionShowsNothing()
    {
        ReportComposeScreen *screen = open();
        QVERIFY(screen);
        screen->chooseType(QStringLiteral("bug"));
        screen->subjectInput()->setText(QStringLiteral("Subject"));
        // The delay leaves time to close the screen while the answer is still on its way.
        m_env->server->on("POST", kSubmitPath,
                          KScript::json(200, R"({"ok":true,"report_id":5})").withDelay(300));
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("report-submit")),
                          Qt::LeftButton);
        QVERIFY(screen->submitting());
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return m_result->has_value(); }));
        // Closed by the user and not by a sent report, so there is no value, although the server
        // accepted the report.
        QVERIFY(!m_result->value().isValid());
        QVERIFY(kSettle());
        QCOMPARE(m_env->snack(), QString());
    }

    void droppedFilesGoToTheStepShown()
    {
        ReportComposeScreen *screen = open();
        QVERIFY(screen);
        // The same drop goes to different lists: at the chat step the file joins the chat, at the
        // type cards or the details it joins the form. The end result is one chat file and two
        // form files.
        QVERIFY(KFileDrop::instance().deliver({file(QStringLiteral("chat.png"))}));
        QCOMPARE(screen->chatFiles().size(), 1);
        QVERIFY(screen->findChild<RPickedStrip *>(QStringLiteral("report-chat-files")));
        screen->setStep(QStringLiteral("type"));
        QVERIFY(KFileDrop::instance().deliver({file(QStringLiteral("form.png"))}));
        screen->chooseType(QStringLiteral("bug"));
        QVERIFY(KFileDrop::instance().deliver({file(QStringLiteral("more.png"))}));
        QCOMPARE(screen->chatFiles().size(), 1);
        QCOMPARE(screen->files().size(), 2);
        QCOMPARE(screen->files().at(1).name, QStringLiteral("more.png"));
        QCOMPARE(
            screen->findChild<RPickedStrip *>(QStringLiteral("report-form-files"))->chips().size(),
            2);
    }

    void theRouteOpensTheComposer()
    {
        m_env->server->on("GET", kFormPath, KScript::json(200, kForm));
        // The part after the colon names the step at which the composer opens.
        kDetach(KNav::instance().open(QStringLiteral("report_new:type")), QStringLiteral("test"));
        ReportComposeScreen *screen = nullptr;
        QVERIFY(kWaitFor([&] {
            // Another page may still be on top at first; the cast then gives null and the wait
            // goes on.
            screen = qobject_cast<ReportComposeScreen *>(m_env->top());
            return screen && screen->form();
        }));
        QCOMPARE(screen->step(), QStringLiteral("type"));
        QVERIFY(screen->findChild<QAbstractButton *>(QStringLiteral("report-type-incident")));
    }

    void sampleServerFilesWhatPellixHeard()
    {
        // This test uses the sample workspace server instead of scripted answers, so the whole
        // chain from message to stored report runs through one server that keeps state.
        auto sample = kSampleWorkspace();
        QVERIFY(sample);
        auto *screen = qobject_cast<ReportComposeScreen *>(
            KScreenRegistry::make(QStringLiteral("ReportComposeScreen")));
        m_result = std::make_shared<std::optional<QVariant>>();
        kDetach(composeAwaitPush(screen, m_result), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return screen->form().has_value(); }));
        QCOMPARE(screen->title(), QStringLiteral("New report"));
        QVERIFY(!screen->messages().first().text.isEmpty());
        screen->addChatFiles({file(QStringLiteral("jam.png"))});
        say(screen, QStringLiteral("The label printer shows an error and jams"));
        // Given 8 seconds because one message sets off several steps: open the conversation, send,
        // file the report, show it in the chat and close.
        QVERIFY(kWaitFor([&] { return m_result->has_value(); }, 8000));
        QCOMPARE(m_result->value(), QVariant(true));
        // Read from the server's state and not from the screen, which proves that the report was
        // stored with the type, status and file that the chat gave it.
        const QJsonArray filed =
            sample->state().value(QStringLiteral("filed_reports")).toJsonArray();
        QCOMPARE(filed.size(), 1);
        const QJsonObject report = filed.first().toObject();
        QCOMPARE(report.value("type").toString(), QStringLiteral("bug"));
        QCOMPARE(report.value("status").toString(), QStringLiteral("open"));
        QCOMPARE(report.value("files").toArray().size(), 1);
        QVERIFY(report.value("id").toInt() > 0);
    }
};

// The generated main() sets up the Qt application before the test class is built. The moc include
// below belongs to the class above and has to come after it.
QTEST_MAIN(TstReportCompose)
#include "tst_report_compose.moc"
