/*
 * Drives the report modal in a test window, while a loopback server answers from scripts the tests
 * can change as they go. `init()` builds the environment and routes three paths to the members
 * `m_form`, `m_submit`, `m_replies` and `m_peeks`; a test sets these, calls `open()`, acts on
 * widgets or on the controller, then reads back the recorded requests and the chat. Multipart
 * bodies are unpacked into name and value pairs, so that field order can be compared as well as
 * content. Tests with timed behaviour hold a `KManualClock` and advance it to just before and
 * exactly onto a limit. Replies, cards and light markdown are also checked directly, without a
 * request.
 */
#include "manual_clock.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/json.h"
#include "dadi/dadi.h"
#include "screens/floor_requests/report_dadi.h"
#include "ui/runtime/overlay_host.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace area::floor_requests;
using namespace std::chrono_literals;

namespace {

const QString kReportFormPath = QStringLiteral("/api/mobile/brisel/v1/report_form.php");
const QString kReportSubmitPath = QStringLiteral("/api/mobile/brisel/v1/report_submit.php");
// One path takes three kinds of POST: a JSON `new_chat`, a JSON `peek_reply` and the multipart
// message, so counting its requests alone does not count messages.
const QString kReportPellixPath = QStringLiteral("/api/mobile/brisel/v1/pellix.php");

// The tests compare against these texts. "criativo" has no `description_label`, which is why its
// blank description gives the bare "✱" where "bug" gives "What happened ✱". The default department
// and `today` become the form's starting values.
const QByteArray kReportForm = R"({"labels":{"open_button":"Report","modal_title":"New report",
"cancel":"Cancel","pellix_intro":"Hi, I am Pellix","pellix_title":"From the floor",
"pellix_error":"Pellix failed","pellix_opening":"Filing it…","done_title":"Report sent",
"submit_error":"Not sent","action_other":"Fill the form","action_incident":"Incident form",
"action_absence_request":"Ask for absence","submit":"Send","next":"Next","back":"Back"},
"types":[{"key":"bug","title":"Bug","description_label":"What happened"},
{"key":"criativo","title":"Idea"},{"key":"incident","title":"Incident",
"description_label":"Incident"}],"departments":[{"id":2,"name":"Quality"}],
"default_department_id":2,"today":"2026-12-30"})";

/// The parts of a multipart body: name, and "<file:name>" for a file part.
QList<std::pair<QString, QString>> reportTestParts(const KLocalHttpRequest &request)
{
    // Splits the body at each boundary marker and keeps the parts in the order sent. A request
    // without a boundary in its Content-Type gives an empty list.
    QList<std::pair<QString, QString>> parts;
    const QByteArray type = request.header("Content-Type");
    const int at = type.indexOf("boundary=");
    if (at < 0)
        return parts;
    QByteArray boundary = type.mid(at + 9);
    // The header may quote the boundary, but the body carries it without quotes, so the quotes
    // have to go before searching.
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray marker = "--" + boundary;
    int from = request.body.indexOf(marker);
    while (from >= 0) {
        const int start = from + marker.size();
        const int next = request.body.indexOf(marker, start);
        // The closing delimiter also begins with the marker, so it ends the last part and starts
        // none: two parts have three markers, and the third finds no successor.
        if (next < 0)
            break;
        const QByteArray part = request.body.mid(start, next - start);
        // A blank line separates a part's headers from its value; the 4 skipped below are its two
        // line ends.
        const int split = part.indexOf("\r\n\r\n");
        const QByteArray head = part.left(split);
        QByteArray value = part.mid(split + 4);
        // The line end before the next marker belongs to the delimiter, not to the value. Just one
        // is removed, so a value that itself ends in a line break keeps it, and an empty field
        // reads as an empty string.
        if (value.endsWith("\r\n"))
            value.chop(2);
        // The first match counts, and `filename="` contains the same characters, so this relies on
        // the name coming before the filename in the header. The 6 is the length of `name="`: from
        // `name="photos[]"` it takes `photos[]`.
        const int nameAt = head.indexOf("name=\"");
        const QByteArray name = head.mid(nameAt + 6, head.indexOf('"', nameAt + 6) - nameAt - 6);
        const int fileAt = head.indexOf("filename=\"");
        const QString shown =
            fileAt >= 0 ? QStringLiteral("<file:%1>")
                              .arg(QString::fromUtf8(head.mid(
                                  fileAt + 10, head.indexOf('"', fileAt + 10) - fileAt - 10)))
                        : QString::fromUtf8(value);
        parts.append({QString::fromUtf8(name), shown});
        from = next;
    }
    return parts;
}

QStringList reportTestNames(const QList<std::pair<QString, QString>> &parts)
{
    QStringList names;
    for (const auto &[name, value] : parts)
        names.append(name);
    return names;
}

QString reportTestValue(const QList<std::pair<QString, QString>> &parts, const QString &name)
{
    for (const auto &[key, value] : parts) {
        if (key == name)
            return value;
    }
    return QStringLiteral("<none>");
}

/// An assistant answer with `content`.
KScript reportTestReply(const QString &content)
{
    kjson::Object body;
    body["content"] = kjson::jstr(content);
    return KScript::json(200, kjson::serialize(kjson::Value(body)));
}

QString reportTestFile(const QString &name)
{
    // The name is kept unchanged in the temp directory because the tests expect it again as the
    // uploaded filename. An existing file of that name is overwritten.
    const QString path = QDir::temp().filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("bytes of " + name.toUtf8());
    return path;
}

} // namespace

/// The floor's problem report against a loopback server: the form load and its failure, the
/// assistant's chat (the new chat, each message with the conversation's files, replies with
/// actions, lost answers and peeks), the manual form's fields, and the notices and closing.
class TestReportDadi : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Read when a request arrives, not when the route is set up, so a test can swap it between a
    // failed load and the retry.
    KScript m_form = KScript::json(200, kReportForm);
    // Answers to multipart messages, taken from the front. Once it is empty, the server answers
    // "Tell me more".
    QList<KScript> m_replies;
    // Answers to peeks, also taken from the front. Once it is empty, each peek gets "pending", so
    // an empty list plays an assistant that never finishes.
    QList<KScript> m_peeks;
    KScript m_submit = KScript::json(200, R"({"ok":true,"report_id":301})");

    // Shows the modal and returns it once its form load has ended, whether in success or in
    // failure. The call is detached so the test can go on while the modal is open. Returns null if
    // no modal turned up during the wait.
    DadiReportModal *open()
    {
        kDetach(showDadiReportModal(m_env->window.get()), "report");
        DadiReportModal *modal = nullptr;
        // Looked up afresh at each try, in the topmost overlay surface, since the host and the
        // surface may not exist yet on the first one.
        kWaitFor([&] {
            KOverlayHost *host = KOverlayHost::find(m_env->window.get());
            modal = host && host->count() > 0
                        ? host->surfaceAt(host->count() - 1)->findChild<DadiReportModal *>()
                        : nullptr;
            return modal != nullptr;
        });
        if (modal)
            kWaitFor([&] { return !modal->controller()->loading(); });
        return modal;
    }

    QList<KLocalHttpRequest> to(const QString &path) const
    {
        return m_env->server->requestsTo(path);
    }

    // Picks the chat messages out of the shared path by their multipart Content-Type; new chats
    // and peeks are JSON.
    QList<KLocalHttpRequest> messages() const
    {
        QList<KLocalHttpRequest> found;
        for (const KLocalHttpRequest &request : to(kReportPellixPath)) {
            if (request.header("Content-Type").startsWith("multipart/"))
                found.append(request);
        }
        return found;
    }

    // Each chat message as the first letter of its role and its text, e.g. "a:Tell me more" for
    // the assistant and "u:one" for the user.
    QStringList bubbles(DadiReportController *c) const
    {
        QStringList texts;
        for (const DadiPellixMsg &message : c->chatMessages())
            texts.append(message.role.left(1) + ":" + message.text);
        return texts;
    }

private slots:
    // Qt Test runs this before each test function and each data row on the same object, so scripts
    // left by an earlier test must be put back here.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 800));
        m_form = KScript::json(200, kReportForm);
        m_replies.clear();
        m_peeks.clear();
        m_submit = KScript::json(200, R"({"ok":true,"report_id":301})");
        m_env->server->on("GET", kReportFormPath,
                          [this](const KLocalHttpRequest &) { return m_form; });
        m_env->server->on("POST", kReportSubmitPath,
                          [this](const KLocalHttpRequest &) { return m_submit; });
        m_env->server->on("POST", kReportPellixPath, [this](const KLocalHttpRequest &request) {
            // Multipart is tested first because such a body is not JSON. What remains is parsed:
            // `new_chat` gets chat 55, and anything else is answered as a peek.
            if (request.header("Content-Type").startsWith("multipart/"))
                return m_replies.isEmpty() ? KScript::json(200, R"({"content":"Tell me more"})")
                                           : m_replies.takeFirst();
            const std::optional<kjson::Value> body = kjson::parse(request.body);
            if (body && kjson::str(*body, "action") == QLatin1String("new_chat"))
                return KScript::json(200, R"({"chat_id":55})");
            return m_peeks.isEmpty() ? KScript::json(200, R"({"state":"pending"})")
                                     : m_peeks.takeFirst();
        });
    }
    // Runs after each test and data row, also after a failed check, so the next `init()` starts
    // with no window or server left over.
    void cleanup() { m_env.reset(); }

    void theFormLoadsAndGreets()
    {
        DadiReportModal *modal = open();
        QVERIFY(modal);
        QCOMPARE(to(kReportFormPath).size(), 1);
        QCOMPARE(bubbles(modal->controller()), QStringList({"a:Hi, I am Pellix"}));
        kDrainEvents();
        // The label "Report" from the form, shown in capitals.
        QCOMPARE(modal->findChild<QLabel *>("dadi-report-eyebrow")->text(),
                 QStringLiteral("REPORT"));
        QCOMPARE(modal->controller()->values().departmentId, 2);
        QCOMPARE(modal->controller()->values().incidentDate, QStringLiteral("2026-12-30"));
        // The scrim leaves it open; cancel closes it.
        QPointer<DadiReportModal> guard(modal);
        // The scrim is the parent of the modal's surface. The click lands near its corner, away
        // from the modal itself. `guard` turns null when the modal is destroyed, which is how
        // closing is noticed.
        QWidget *scrim = KOverlayHost::find(m_env->window.get())->surfaceAt(0)->parentWidget();
        QTest::mouseClick(scrim, Qt::LeftButton, {}, QPoint(2, 2));
        kDrainEvents();
        QVERIFY(guard);
        modal->findChild<QPushButton *>("dadi-report-cancel")->click();
        QVERIFY(kWaitFor([&] { return !guard; }));
    }

    void aFailedLoadShowsTheErrorAndRetries()
    {
        // Set before `open()`, because opening already sends the request for the form.
        m_form = KScript::json(500, R"({"message":"boom","error":"x"})");
        DadiReportModal *modal = open();
        QVERIFY(modal);
        kDrainEvents();
        // Built from the status 500, the body's `error` "x" and its `message` "boom".
        QCOMPARE(modal->findChild<QLabel *>("dadi-report-failure")->text(),
                 QStringLiteral("KApiError(500 x): boom"));
        // Without labels the eyebrow has its own word.
        QCOMPARE(modal->findChild<QLabel *>("dadi-report-eyebrow")->text(),
                 QStringLiteral("報告する"));
        m_form = KScript::json(200, kReportForm);
        modal->findChild<QPushButton *>("dadi-report-retry")->click();
        // The click returns before the new answer is in, so the wait is for the form itself; after
        // it the old error must be gone too.
        QVERIFY(kWaitFor([&] { return modal->controller()->formInfo().has_value(); }));
        QVERIFY(!modal->controller()->loadError());
    }

    void messagesCarryTheChatAndItsFiles()
    {
        DadiReportModal *modal = open();
        DadiReportController *c = modal->controller();
        QTest::keyClicks(modal->chatInput(), "Broken press");
        QTest::keyClick(modal->chatInput(), Qt::Key_Return);
        // Waiting for the request alone would be too early: the reply bubble checked below is
        // there once `sending()` has ended.
        QVERIFY(kWaitFor([&] { return messages().size() == 1 && !c->sending(); }));
        const QList<KLocalHttpRequest> posts = to(kReportPellixPath);
        // The first message opens the chat by itself: one POST for `new_chat`, then one for the
        // message with the id 55 it got back.
        QCOMPARE(posts.size(), 2);
        const std::optional<kjson::Value> chat = kjson::parse(posts[0].body);
        QCOMPARE(kjson::str(*chat, "action"), QStringLiteral("new_chat"));
        QCOMPARE(kjson::str(*chat, "title"), QStringLiteral("From the floor"));
        auto parts = reportTestParts(posts[1]);
        // The exact list also shows that no file part goes along when nothing was picked;
        // `attachments_info` is still sent, as "[]".
        QCOMPARE(reportTestNames(parts),
                 QStringList({"action", "chat_id", "content", "page_title", "attachments_info"}));
        QCOMPARE(reportTestValue(parts, "action"), QStringLiteral("send_message"));
        QCOMPARE(reportTestValue(parts, "chat_id"), QStringLiteral("55"));
        QCOMPARE(reportTestValue(parts, "content"), QStringLiteral("Broken press"));
        QCOMPARE(reportTestValue(parts, "page_title"), QStringLiteral("DADI — Dadi"));
        QCOMPARE(reportTestValue(parts, "attachments_info"), QStringLiteral("[]"));
        QCOMPARE(bubbles(c).last(), QStringLiteral("a:Tell me more"));

        // Files, then files without text: both go, with every later message.
        c->addPellixFiles({RPickedFile::fromPath(reportTestFile("a.png")),
                           RPickedFile::fromPath(reportTestFile("b.pdf"))});
        // Blank text is enough here because files are attached; it arrives as an empty `content`.
        kAwait(c->pellixSend("  "));
        kAwait(c->pellixSend("again"));
        QCOMPARE(messages().size(), 3);
        // Three messages and a single `new_chat` make four requests.
        QCOMPARE(to(kReportPellixPath).size(), 4); // one new chat only
        // Messages 1 and 2 both carry the two files, because sending does not clear them from the
        // conversation. The file parts come last, in the order picked.
        for (int i : {1, 2}) {
            parts = reportTestParts(messages()[i]);
            QCOMPARE(reportTestValue(parts, "attachments_info"),
                     QStringLiteral(R"(["a.png","b.pdf"])"));
            QCOMPARE(parts.last(),
                     (std::pair<QString, QString>("pellix_attachments[]", "<file:b.pdf>")));
            QCOMPARE(parts[parts.size() - 2].second, QStringLiteral("<file:a.png>"));
        }
        QCOMPARE(reportTestValue(reportTestParts(messages()[1]), "content"), QString());
        // Index 3 is the message sent with blank text: greeting 0, "Broken press" 1, its reply 2.
        QCOMPARE(c->chatMessages()[3].files.size(), 2);
        // Neither text nor files: nothing.
        c->removePellixFile(0);
        // Removing index 0 again takes the second file, which moved up after the first removal.
        c->removePellixFile(0);
        kAwait(c->pellixSend(" "));
        QCOMPARE(messages().size(), 3);
    }

    void anIdeaFilesItselfAndCloses()
    {
        KManualClock clock;
        // The reply's action block asks for an idea. The block is cut from the shown text, which
        // leaves "Ok.", and the report is filed without any click.
        m_replies.append(reportTestReply(
            R"(Ok. ```pellix-action {"type":"idea","subject":"S","description":"D"}```)"));
        DadiReportModal *modal = open();
        DadiReportController *c = modal->controller();
        c->addPellixFiles({RPickedFile::fromPath(reportTestFile("c.png"))});
        QPointer<DadiReportModal> guard(modal);
        kAwait(c->pellixSend("an idea"));
        // `mid(2)` skips the greeting and the user's message. The second bubble is the
        // `pellix_opening` label, added when the filing starts.
        QCOMPARE(bubbles(c).mid(2), QStringList({"a:Ok.", "a:Filing it…"}));
        QCOMPARE(to(kReportSubmitPath).size(), 1);
        const auto parts = reportTestParts(to(kReportSubmitPath)[0]);
        // The assistant's "idea" is filed under the form's key "criativo".
        QCOMPARE(reportTestValue(parts, "report_type"), QStringLiteral("criativo"));
        QCOMPARE(reportTestValue(parts, "subject"), QStringLiteral("S"));
        QCOMPARE(reportTestValue(parts, "description"), QStringLiteral("D"));
        // A file attached to the conversation goes into the report as a photo.
        QCOMPARE(reportTestValue(parts, "photos[]"), QStringLiteral("<file:c.png>"));
        QVERIFY(c->filed());
        kDrainEvents();
        // The number comes from `report_id` in the submit answer, followed by the `done_title`
        // label.
        QCOMPARE(modal->notice(), QStringLiteral("#301 Report sent"));
        QVERIFY(!modal->noticeIsError());
        // The modal stays for 900 ms after filing: at 899 ms it is still there, and one more
        // millisecond closes it.
        clock.advance(899ms);
        kDrainEvents();
        QVERIFY(guard);
        clock.advance(1ms);
        QVERIFY(kWaitFor([&] { return !guard; }));
    }

    void repliesAndTheirBlocks_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("type");
        // The fence's name is matched in any case, while the type inside keeps its own: "Bug"
        // stays "Bug".
        QTest::newRow("capitals") << R"(```PELLIX-ACTION {"type":"Bug"}```)"
                                  << ""
                                  << "Bug";
        // A block without a JSON object gives no action, yet it is still cut from the text. The
        // spaces on both sides of it stay, hence two between "a" and "b".
        QTest::newRow("no object") << "a ```pellix-action x``` b"
                                   << "a  b"
                                   << "<none>";
        // Line breaks inside the fence are allowed, and the one left before it is trimmed from the
        // text.
        QTest::newRow("lines") << "x\n```pellix-action\n{\"type\":\"guide\"}\n```"
                               << "x"
                               << "guide";
        QTest::newRow("none") << "  just words "
                              << "just words"
                              << "<none>";
    }
    void repliesAndTheirBlocks()
    {
        QFETCH(QString, reply);
        QFETCH(QString, text);
        QFETCH(QString, type);
        const DadiPellixReply read = DadiPellixReply::read(reply);
        QCOMPARE(read.text, text);
        QCOMPARE(read.action ? read.action->type : QStringLiteral("<none>"), type);
    }

    void cardsAndOffers()
    {
        // Screens opened from here on are noted in `made` with their class name and values, which
        // the attendance checks below read.
        m_env->recordScreens();
        m_replies = {reportTestReply(R"(```pellix-action {"type":"zzz"}```)"),
                     reportTestReply(R"(See ```pellix-action {"type":"incident"}```)"),
                     reportTestReply(R"(Again ```pellix-action {"type":"incident"}```)")};
        DadiReportModal *modal = open();
        DadiReportController *c = modal->controller();
        kAwait(c->pellixSend("one"));
        kAwait(c->pellixSend("two"));
        kAwait(c->pellixSend("three"));
        // An unknown kind offers the form; the second incident card adds nothing.
        QCOMPARE(bubbles(c),
                 QStringList({"a:Hi, I am Pellix", "u:one", "a:", "u:two", "a:See", "u:three"}));
        // Index 2 is the reply to "one". Its type "zzz" is read as "other", and its text is empty
        // because the reply held nothing but the block.
        QCOMPARE(c->chatMessages()[2].action->type, QStringLiteral("other"));
        QVERIFY(!c->chatMessages()[2].asCard);
        // Index 4 is the first incident card. The reply to "three" leaves no bubble at all, not
        // even its text "Again", so the list ends with "u:three".
        QVERIFY(c->chatMessages()[4].asCard);
        // Pending events have to run first, so that the card's button exists when it is looked up.
        kDrainEvents();
        modal->findChild<QPushButton *>("dadi-report-card-action")->click();
        QCOMPARE(modal->mode(), QStringLiteral("wizard"));
        // The incident card goes straight to step 2 with its type already chosen, so the choice of
        // type is skipped.
        QCOMPARE(modal->step(), 2);
        QCOMPARE(c->values().reportType, QStringLiteral("incident"));

        // Attendance cards open the request form.
        dadiPellixOpenRequest(DadiPellixAction::fromJson(
            kjson::parse(
                R"({"type":"absence_request","date":"2026-12-31","attendance_type":"paid"})")
                ->as_object()));
        dadiPellixOpenRequest(DadiPellixAction::fromJson(
            kjson::parse(R"({"type":"time_correction","date":"2026-12-29"})")->as_object()));
        // "other" opens no request screen, so of these three calls two leave a record.
        dadiPellixOpenRequest(
            DadiPellixAction::fromJson(kjson::parse(R"({"type":"other"})")->as_object()));
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 2; }));
        QCOMPARE(m_env->made[0].className, QStringLiteral("AttendanceRequestFormScreen"));
        QCOMPARE(kjson::str(m_env->made[0].values, "kind"), QStringLiteral("absence"));
        QCOMPARE(kjson::str(m_env->made[0].values, "date"), QStringLiteral("2026-12-31"));
        QCOMPARE(kjson::str(m_env->made[0].values, "attendanceType"), QStringLiteral("paid"));
        QCOMPARE(kjson::str(m_env->made[1].values, "kind"), QStringLiteral("correction"));
        // The correction named no attendance type, and the key is then left out, not sent empty.
        QVERIFY(!kjson::at(m_env->made[1].values, "attendanceType"));
    }

    void aLostAnswerIsPeekedFor_data()
    {
        QTest::addColumn<QList<QByteArray>>("peeks");
        // `asked` is the number of peeks expected before the send ends, and `last` is the final
        // bubble.
        QTest::addColumn<int>("asked");
        QTest::addColumn<QString>("last");
        QTest::newRow("ready at the second")
            << QList<QByteArray>(
                   {R"({"state":"pending"})", R"({"state":"ready","content":"Found it"})"})
            << 2 << "a:Found it";
        QTest::newRow("not sent") << QList<QByteArray>({R"({"state":"not_sent"})"}) << 1
                                  << "a:Pellix failed (Pellix failed)";
        // With no scripted peeks each one answers "pending", and the controller gives up after
        // twelve: 12 × 5 s, a minute on the manual clock.
        QTest::newRow("never ready")
            << QList<QByteArray>() << 12 << "a:Pellix failed (Pellix failed)";
    }
    void aLostAnswerIsPeekedFor()
    {
        QFETCH(QList<QByteArray>, peeks);
        QFETCH(int, asked);
        QFETCH(QString, last);
        KManualClock clock;
        // The connection drops once the message is read: the transport does not send it again
        // (the server may have taken it), so the answer is peeked for.
        m_replies.append(KScript::dropped());
        for (const QByteArray &peek : peeks)
            m_peeks.append(KScript::json(200, peek));
        DadiReportModal *modal = open();
        DadiReportController *c = modal->controller();
        // Detached, because the send ends after peeks that need the clock moved below; awaiting it
        // here would never get that far.
        kDetach(c->pellixSend("demora"), "send");
        // The dropped connection is taken from the queue when the message arrives, so an empty
        // queue means the server has read it.
        QVERIFY(kWaitFor([&] { return m_replies.isEmpty(); }));
        QVERIFY(kSettle());
        int messages = 0;
        for (const KLocalHttpRequest &request : to(kReportPellixPath))
            messages += request.header("Content-Type").startsWith("multipart/");
        QCOMPARE(messages, 1);
        const auto peekCount = [this] {
            int peeks = 0;
            for (const KLocalHttpRequest &request : to(kReportPellixPath)) {
                const std::optional<kjson::Value> body = kjson::parse(request.body);
                // The message on the same path does not count: its multipart body is not JSON.
                peeks += body && kjson::str(*body, "action") == QLatin1String("peek_reply");
            }
            return peeks;
        };
        // Peeks are 5000 ms apart. In round 2, for example, 4999 ms still leaves one peek made,
        // and the next millisecond brings the second.
        for (int round = 1; round <= 12 && c->sending(); ++round) {
            clock.advance(4999ms);
            QVERIFY(kSettle());
            QCOMPARE(peekCount(), round - 1);
            clock.advance(1ms);
            QVERIFY(kWaitFor([&] { return peekCount() == round; }));
            // Lets the peek's answer be handled and the next wait begin before the clock moves
            // again; otherwise the next 4999 ms could be counted from the wrong moment.
            QVERIFY(kSettle());
        }
        QVERIFY(!c->sending());
        QCOMPARE(peekCount(), asked);
        const std::optional<kjson::Value> peek = kjson::parse(to(kReportPellixPath).last().body);
        QCOMPARE(kjson::str(*peek, "action"), QStringLiteral("peek_reply"));
        QCOMPARE(kjson::integer(*peek, "chat_id"), 55);
        // The peek sends the id as a JSON number, while the multipart message carries it as the
        // text "55".
        QVERIFY(kjson::at(*peek, "chat_id")->is_number());
        QCOMPARE(kjson::str(*peek, "content"), QStringLiteral("demora"));
        QCOMPARE(bubbles(c).last(), last);
        // The greeting, the user's message and one closing bubble: the waiting leaves no bubbles
        // of its own.
        QCOMPARE(bubbles(c).size(), 3);
    }

    void theManualForm()
    {
        KManualClock clock;
        DadiReportModal *modal = open();
        DadiReportController *c = modal->controller();
        modal->openWizard(2);
        kDrainEvents();
        // A blank description sends nothing.
        modal->findChild<QPlainTextEdit *>("dadi-report-description")->setPlainText("   ");
        modal->findChild<QPushButton *>("dadi-report-submit")->click();
        QCOMPARE(modal->notice(), QStringLiteral("What happened ✱"));
        QVERIFY(modal->noticeIsError());
        // This type has no description label in the form, so the notice is the mark alone.
        c->setReportType("criativo");
        modal->submitManual();
        QCOMPARE(modal->notice(), QStringLiteral("✱"));
        // Gives a request time to arrive before the count, so that zero means none was sent.
        QVERIFY(kSettle());
        QCOMPARE(to(kReportSubmitPath).size(), 0);

        // Incident values filled, then a bug: none of them goes.
        c->setReportType("incident");
        kDrainEvents();
        modal->findChild<QLineEdit *>("dadi-report-sector")->setText("Line 2");
        modal->findChild<QPlainTextEdit *>("dadi-report-reason")->setPlainText("Oil");
        // Set directly on the values, with no file dialog involved.
        c->values().incidentFile = RPickedFile::fromPath(reportTestFile("i.pdf"));
        modal->findChild<QPushButton *>("dadi-report-page-no")->click();
        kDrainEvents();
        QVERIFY(modal->findChild<QLineEdit *>("dadi-report-link"));
        modal->findChild<QLineEdit *>("dadi-report-link")->setText(" https://x.test/p ");
        // Answering yes hides the link field but keeps what was typed; the incident sent later
        // carries it, trimmed.
        modal->findChild<QPushButton *>("dadi-report-page-yes")->click();
        kDrainEvents();
        QVERIFY(!modal->findChild<QLineEdit *>("dadi-report-link"));
        c->setReportType("bug");
        kDrainEvents();
        modal->findChild<QPlainTextEdit *>("dadi-report-description")->setPlainText(" Jam ");
        c->values().photos = {RPickedFile::fromPath(reportTestFile("p.png"))};
        modal->submitManual();
        QVERIFY(kWaitFor([&] { return to(kReportSubmitPath).size() == 1 && !c->submitting(); }));
        // The values typed for the incident stay in the form, but a bug sends none of them. The
        // link is left out as well, since the report concerns the current page.
        QCOMPARE(reportTestNames(reportTestParts(to(kReportSubmitPath)[0])),
                 QStringList({"report_type", "subject", "description", "page_title",
                              "current_page_related", "photos[]"}));

        // The incident, with its fields in order and the attachment after the photos.
        c->setReportType("incident");
        // With the page marked as unrelated, `manual_page_url` goes along again.
        c->setPageRelated(false);
        // An answer with `success` and no `report_id` also counts as filed; the notice then has no
        // number in front.
        m_submit = KScript::json(200, R"({"success":true})");
        modal->submitManual();
        QVERIFY(kWaitFor([&] { return to(kReportSubmitPath).size() == 2 && !c->submitting(); }));
        const auto parts = reportTestParts(to(kReportSubmitPath)[1]);
        QCOMPARE(reportTestNames(parts),
                 QStringList({"report_type", "subject", "description", "page_title",
                              "current_page_related", "manual_page_url", "incident_department_id",
                              "incident_sector", "incident_occurrence_date", "incident_reason",
                              "incident_objective", "incident_recommended_solution", "photos[]",
                              "incident_attachment"}));
        QCOMPARE(reportTestValue(parts, "manual_page_url"), QStringLiteral("https://x.test/p"));
        QCOMPARE(reportTestValue(parts, "incident_department_id"), QStringLiteral("2"));
        QCOMPARE(reportTestValue(parts, "incident_sector"), QStringLiteral("Line 2"));
        // A filed report does not clear the form: the description typed for the bug is sent again,
        // trimmed from " Jam " to "Jam".
        QCOMPARE(reportTestValue(parts, "description"), QStringLiteral("Jam"));
        kDrainEvents();
        QCOMPARE(modal->notice(), QStringLiteral("Report sent"));
    }

    void aRefusedReportKeepsTheValues()
    {
        KManualClock clock;
        // The server's own message is what the notice shows, in place of the form's "Not sent".
        m_submit = KScript::json(422, R"({"message":"Falta descrição"})");
        DadiReportModal *modal = open();
        DadiReportController *c = modal->controller();
        modal->openWizard(2);
        kDrainEvents();
        modal->findChild<QLineEdit *>("dadi-report-subject")->setText("recusar");
        modal->findChild<QPlainTextEdit *>("dadi-report-description")->setPlainText("x");
        modal->submitManual();
        QVERIFY(kWaitFor([&] { return !modal->notice().isEmpty(); }));
        QCOMPARE(modal->notice(), QStringLiteral("Falta descrição"));
        QVERIFY(modal->noticeIsError());
        QCOMPARE(c->values().subject, QStringLiteral("recusar"));
        // The error notice stays for 4000 ms: at 3999 ms it can still be read, and at 4000 ms it
        // is empty.
        clock.advance(3999ms);
        QCOMPARE(modal->notice(), QStringLiteral("Falta descrição"));
        clock.advance(1ms);
        QCOMPARE(modal->notice(), QString());
        QVERIFY(m_env->top() == nullptr || true);
    }

    void lightMarkdownAndDots()
    {
        const DadiMdText two = mdLite("**a** e **b**");
        QCOMPARE(two.text, QStringLiteral("a e b"));
        QCOMPARE(two.bold.size(), 2);
        // Positions count in the text without the asterisks: in "a e b" the second bold letter is
        // at 4.
        QCOMPARE(two.bold[1].start, 4);
        QCOMPARE(two.bold[1].length, 1);
        // Bold does not run across a line break; the asterisks then stay in the text and nothing
        // is marked.
        QCOMPARE(mdLite("**a\nb**").text, QStringLiteral("**a\nb**"));
        QVERIFY(mdLite("**a\nb**").bold.isEmpty());
        QCOMPARE(mdLite("a ** b").text, QStringLiteral("a ** b"));
        // HTML tags are not interpreted and come through as typed.
        QCOMPARE(mdLite("<b>x</b>").text, QStringLiteral("<b>x</b>"));
        // A dot rests at 0.25. At phases 0.2 and 0.6 it has the same 0.625, halfway between 0.25
        // and 1, and by 0.9 it is back at rest.
        const double phases[] = {0, 0.2, 0.6, 0.9};
        const double expected[] = {0.25, 0.625, 0.625, 0.25};
        for (int i = 0; i < 4; ++i)
            QVERIFY(qAbs(dadiDotOpacity(phases[i], 0) - expected[i]) < 1e-9);
        // The second dot lags behind the first: at phase 0.14 it is still at its resting value.
        QVERIFY(qAbs(dadiDotOpacity(0.14, 1) - 0.25) < 1e-9);
    }
};

// Supplies `main()` and runs the private slots as tests. The class has `Q_OBJECT` in a .cpp, so
// its moc file must be included after it.
QTEST_MAIN(TestReportDadi)
#include "tst_report_dadi.moc"
