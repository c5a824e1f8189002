/*
 * Drives the mail reader's actions against a scripted HTTP server and checks both the requests the
 * reader sends and what it then shows. The first tests call the functions behind those actions
 * directly, with no reader open: subjects, recipients, quotes, file names, web addresses, language
 * guesses and the printable page. The later ones build an ActionsEnv, register the server's
 * answers, open one message with its conversation, and then press buttons, menu entries or
 * selection chips. An answer has to be registered before the step that asks for it. Request bodies
 * are mostly compared as whole strings, so the order of their JSON keys counts too.
 */
#include "mail_test_env.h"
#include "manual_clock.h"
#include "url_recorder.h"

#include "kits/mail/attachments.h"
#include "kits/mail/reader_actions.h"
#include "kits/mail/reader_screen.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/save_bytes.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace mail_test;
using velmail::ComposeMode;
using velmail::MailMessage;
using velmail::ReaderScreen;

namespace {

// One conversation row as the service's thread answer lists it. The values are spliced into the
// JSON as they are, so a subject holding a quote or a backslash would break the whole answer;
// non-ASCII text is given as UTF-8 bytes.
QByteArray row(qint64 uid, const char *folder, const char *subject = "Relat\xc3\xb3rio mensal")
{
    return "{\"uid\":" + QByteArray::number(uid) + ",\"folder\":\"" + folder + "\",\"subject\":\"" +
           subject + "\",\"fromName\":\"Carlos\",\"fromAddr\":\"c@velmar.test\"}";
}

/// A message of the service; `extra` (",\"field\":…" pairs) replaces or adds fields.
QByteArray message(qint64 uid, const char *folder, const QByteArray &extra = {})
{
    // The defaults go through a QJsonObject instead of plain concatenation so that a field in
    // `extra` replaces the default of the same name and the answer never holds a key twice.
    QJsonObject out =
        QJsonDocument::fromJson(
            "{\"uid\":" + QByteArray::number(uid) + ",\"folder\":\"" + folder +
            "\",\"subject\":\"Relat\xc3\xb3rio mensal\",\"fromName\":\"Carlos\",\"fromAddr\":"
            "\"c@velmar.test\",\"to\":\"Ana Lima <ana@velmar.test>\",\"date\":"
            "\"2026-11-03T09:30:00Z\",\"html\":\"<p>Oi</p>\",\"text\":\"Oi\"}")
            .object();
    // mid(1) drops the leading comma of `extra`: ",\"text\":\"x\"" becomes {"text":"x"}. An empty
    // `extra` gives "{}", and the loop below then adds nothing. An `extra` that isn't valid JSON
    // also gives an empty object, so the defaults would be served without any error.
    const QJsonObject more = QJsonDocument::fromJson("{" + extra.mid(1) + "}").object();
    for (auto it = more.begin(); it != more.end(); ++it)
        out.insert(it.key(), it.value());
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

/// A batch answer with its items; with `undo`, they moved out of INBOX and can go back.
QByteArray batchAnswer(const QByteArray &op, const QByteArray &items, bool undo = false)
{
    // The undo list and the count are fixed: whatever `items` says, undo names uids 41, 38 and 12
    // and the count is 1. Tests that need other numbers write their answer out in full.
    return "{\"ok\":true,\"op\":\"" + op + "\",\"items\":" + items + ",\"undo\":" +
           (undo ? "[{\"folder\":\"INBOX.Arquivo\",\"uids\":[41,38,12],\"dest\":\"INBOX\"}]"
                 : "[]") +
           ",\"count\":1,\"undoable\":" + (undo ? "true" : "false") + "}";
}

// Builds the message through the same fromJson parser that takes service JSON, so the tests start
// from parsed fields. The parse result is dereferenced at once, which means `json` must be well
// formed.
MailMessage messageOf(const QByteArray &json)
{
    return MailMessage::fromJson(kjson::parse(json)->as_object());
}

// A mail environment with one reader in its window. It keeps the reader, the results of its close
// callback and short ways to reach buttons, menus, labels and request bodies. open() may be called
// again in one test once the earlier reader has been deleted.
struct ActionsEnv : MailEnv {
    explicit ActionsEnv(const char *lang = "en", const QByteArray &me = {})
        : MailEnv(true, QSize(900, 860), lang)
    {
        // Pushed screens are recorded in `made`, where the composer tests read the class name and
        // the values a screen was given.
        recordScreens();
        if (!me.isEmpty()) {
            // meExtra must be set before refreshMe(), because the state takes the account's flags,
            // such as aiEnabled, from that answer. Doing it in the constructor means the flags are
            // known before any reader opens.
            meExtra = me;
            [[maybe_unused]] const auto refreshed = kAwait(state().refreshMe());
        }
    }
    /// A reader of uid 41 in `folder` whose conversation is `conv` (JSON rows, newest last).
    ReaderScreen *open(const QByteArray &conv, const char *folder = "INBOX", qint64 uid = 41,
                       const QByteArray &extra = {})
    {
        // Both answers are in place before the reader exists, since it loads the message and its
        // conversation as it opens. The path holds only the uid, so a second open() with the same
        // uid replaces what the first one served.
        server->on("GET", kApi + "message/" + QString::number(uid),
                   KScript::json(200, message(uid, folder, extra)));
        server->on("GET", kApi + "thread", KScript::json(200, "{\"messages\":[" + conv + "]}"));
        velmail::ReaderInput input;
        input.row.uid = uid;
        // The row keeps the default subject even when `extra` changes the message's own subject.
        input.row.subject = QString::fromUtf8("Relat\xc3\xb3rio mensal");
        input.folder = QString::fromLatin1(folder);
        input.inPane = true;
        // Records each close with its `changed` flag instead of removing the reader. The callback
        // holds `this`, so the environment has to outlive the reader.
        input.onClose = [this](bool changed) { closed.append(changed); };
        reader = new ReaderScreen(input);
        place(reader);
        // The outcome of settling is dropped here; if loading stalls, it shows up in the checks
        // that follow in the test.
        [[maybe_unused]] const bool settled = kSettle();
        return reader;
    }
    // Returns null when no tool button has that object name, and callers click the result
    // directly, so a renamed button stops the test right there.
    QToolButton *button(const QString &key) const { return reader->findChild<QToolButton *>(key); }
    /// Chooses `value` in the menu open now.
    bool choose(const QString &value)
    {
        // The menu may need a request first, such as the folder list for the move menu, so its
        // appearance is waited for.
        if (!kWaitFor([&] { return reader->openMenu() != nullptr; }))
            return false;
        // Menu entries are found by the value they stand for and not by their text, which keeps
        // the choice independent of the interface language.
        auto *action =
            reader->openMenu()->findChild<QAction *>(QStringLiteral("velmail-menu-") + value);
        if (!action)
            return false;
        action->trigger();
        // True means the entry was found, triggered, and the work it started has come to rest. A
        // missing menu, a missing entry and work that doesn't settle all give false.
        return kSettle();
    }
    QStringList menuTexts() const
    {
        // Separators appear in the list as a dash, so a comparison also fixes where they stand.
        // With no menu open the list is empty.
        QStringList out;
        if (reader->openMenu()) {
            for (QAction *action : reader->openMenu()->actions())
                out.append(action->isSeparator() ? QStringLiteral("—") : action->text());
        }
        return out;
    }
    QList<QByteArray> bodies(const QString &path) const
    {
        // Bodies come in the order the requests arrived, from the start of the test, so last() is
        // the newest and a comparison of the whole list also proves that nothing else was sent to
        // that path.
        QList<QByteArray> out;
        for (const KLocalHttpRequest &request : to(path))
            out.append(kBodyOf(request));
        return out;
    }
    QString labelText(const QString &key) const
    {
        // Searches the whole window, so labels in dialogs outside the reader are found as well. A
        // hidden label and a missing one both give an empty string, which makes a non-empty
        // comparison also prove that the label is visible.
        auto *label = window->findChild<QLabel *>(key);
        return label && label->isVisible() ? label->text() : QString();
    }
    void rightClick(const QString &cardKey)
    {
        // A card is named by its row key, folder and uid joined by "::", for example
        // "INBOX.Trash::1062". The head is looked up inside that card because each card has a head
        // of the same name.
        QWidget *head = reader->findChild<QWidget *>(cardKey)->findChild<QWidget *>(
            QStringLiteral("velmail-card-head"));
        // The press and the release are sent as two separate events at the same point. Only queued
        // events are drained afterwards, so this doesn't wait for server answers.
        QTest::mousePress(head, Qt::RightButton, {}, QPoint(40, 10));
        QTest::mouseRelease(head, Qt::RightButton, {}, QPoint(40, 10));
        kDrainEvents();
    }
    void chip(const QString &key)
    {
        // A QVERIFY that fails in here returns from this helper only; the test is marked as failed
        // but its own body goes on with the next statement. After the click only events are
        // drained, so callers still wait for requests, dialogs or menus.
        auto *chip = reader->findChild<KChipButton *>(key);
        QVERIFY(chip);
        QVERIFY(chip->isEnabled());
        chip->click();
        kDrainEvents();
    }

    // Guarded because tests delete the reader themselves and then open another; the pointer turns
    // null at the deletion and open() fills it again.
    QPointer<ReaderScreen> reader;
    // One entry for each close callback, true when the reader reported a change. An empty list
    // means that the reader never asked to close.
    QList<bool> closed;
};

// Four messages in three folders, two of them in the inbox. The service lists the newest last
// while the reader keeps the newest first, so conversation() starts with INBOX::41 and ends with
// INBOX.Trash::1062.
const QByteArray kThreeFolders = row(1062, "INBOX.Trash") + "," + row(60, "INBOX.Sent") + "," +
                                 row(38, "INBOX") + "," + row(41, "INBOX");

} // namespace

// Qt Test runs the private slots as tests in the order of their declaration. A slot ending in
// _data isn't a test itself; it supplies the rows for the slot of the same name, which then runs
// once per row.
class TestMailReaderActions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows cover prefixes in mixed case, stacked, with a space before the colon and with none
    // after it. "Re: Fwd:" leaves nothing, and "Pedido Re: 3" stays whole because a prefix counts
    // only at the start.
    void subjectsRecipientsAndQuotes_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("base");
        QTest::newRow("mixed") << QString::fromUtf8("Re: RE: Fwd: Relat\xc3\xb3rio")
                               << QString::fromUtf8("Relat\xc3\xb3rio");
        QTest::newRow("spaced") << "RES: Fwd:  Pedido"
                                << "Pedido";
        QTest::newRow("enc") << "enc : fw:Nota"
                             << "Nota";
        QTest::newRow("only prefixes") << "Re: Fwd:"
                                       << "";
        QTest::newRow("inside") << "Pedido Re: 3"
                                << "Pedido Re: 3";
    }
    void subjectsRecipientsAndQuotes()
    {
        QFETCH(QString, subject);
        QFETCH(QString, base);
        MailEnv env(false);
        QCOMPARE(velmail::baseSubject(subject), base);
        MailMessage m = messageOf(message(41, "INBOX"));
        // The raw subject goes in with its old prefixes, so composeValues has to strip them before
        // it adds its own: "Re: RE: Fwd: X" becomes "Re: X" for a reply and "Fwd: X" for a
        // forward. For the row with prefixes only, the result is "Re: " with its trailing space.
        m.subject = subject;
        QCOMPARE(
            kjson::str(velmail::composeValues(m, ComposeMode::Reply, "ana@velmar.test"), "subject"),
            QStringLiteral("Re: ") + base);
        QCOMPARE(kjson::str(velmail::composeValues(m, ComposeMode::Forward, "ana@velmar.test"),
                            "subject"),
                 QStringLiteral("Fwd: ") + base);
    }

    void replyRecipients()
    {
        MailEnv env(false);
        MailMessage m = messageOf(message(41, "INBOX", ",\"replyTo\":\"Producao@velmar.test\""));
        // The list mixes the cases that Cc has to handle: the account's own address, one address
        // twice in different case, an empty entry and one in capitals. Six entries must come out
        // as three.
        m.allRecipients = {"c@velmar.test",
                           "ana@velmar.test",
                           "Juliana@velmar.test",
                           "juliana@velmar.test",
                           "",
                           "FERNANDA@velmar.test"};
        // The reply-to address wins over the sender's and comes out in lower case. A plain reply
        // leaves Cc empty however many recipients the message had.
        const velmail::ReplyRecipients reply =
            velmail::replyRecipients(m, ComposeMode::Reply, "Ana@velmar.test");
        QCOMPARE(reply.to, QStringLiteral("producao@velmar.test"));
        QCOMPARE(reply.cc, QString());
        // The own address is given with a capital letter here and without one in the list, so
        // leaving it out depends on a comparison that ignores case. The sender's address stays in
        // Cc because To holds the reply-to address instead.
        const velmail::ReplyRecipients all =
            velmail::replyRecipients(m, ComposeMode::ReplyAll, "Ana@velmar.test");
        QCOMPARE(all.to, QStringLiteral("producao@velmar.test"));
        QCOMPARE(all.cc,
                 QStringLiteral("c@velmar.test, juliana@velmar.test, fernanda@velmar.test"));
        // One's own message: nobody in To, the others in Cc without oneself.
        m.replyTo.clear();
        // With reply-to cleared, the sender would be the one to answer, and that is now the
        // account itself, again in different case.
        m.fromAddr = QStringLiteral("ANA@velmar.test");
        const velmail::ReplyRecipients own =
            velmail::replyRecipients(m, ComposeMode::ReplyAll, "ana@velmar.test");
        QCOMPARE(own.to, QString());
        QCOMPARE(own.cc,
                 QStringLiteral("c@velmar.test, juliana@velmar.test, fernanda@velmar.test"));
        const velmail::ReplyRecipients forward =
            velmail::replyRecipients(m, ComposeMode::Forward, "ana@velmar.test");
        QVERIFY(forward.to.isEmpty() && forward.cc.isEmpty());

        // The quote: the fixed frame, escaped header values, the text with breaks when the
        // HTML is blank.
        m.fromName = QStringLiteral("Ana <Lima>");
        // Two spaces count as blank HTML, so the quote must fall back to the text instead of
        // quoting an empty body.
        m.html = QStringLiteral("  ");
        m.text = QStringLiteral("linha 1\nlinha <2>");
        const QString quote = velmail::quotedHtml(m);
        // The start and the end of the quote are compared exactly, and the subject line by itself;
        // the part right after the middle dot is left out of the comparison.
        QVERIFY(quote.startsWith(
            "<blockquote style=\"border-left:3px solid #e3e5e8;margin:0 0 0 2px;padding-left:12px;"
            "color:#5f6368\"><div style=\"margin-bottom:8px\">Ana &lt;Lima&gt; &lt;"
            "ANA@velmar.test&gt; · "));
        // The plain text is escaped and its line break turned into <br>, so "linha <2>" shows as
        // typed and can't become a tag in the quote.
        QVERIFY(quote.endsWith("<br>linha 1<br>linha &lt;2&gt;</blockquote>"));
        QVERIFY(quote.contains("<div>Subject: " + m.subject.toHtmlEscaped()));
    }

    void namesAndAddresses()
    {
        // A letter outside ASCII becomes an underscore while the space stays. An empty subject
        // falls back to "email".
        QCOMPARE(velmail::printFileName(QString::fromUtf8("Relat\xc3\xb3rio mensal")),
                 QStringLiteral("Relat_rio mensal.html"));
        QCOMPARE(velmail::printFileName(QString()), QStringLiteral("email.html"));
        // Both slashes and the colon become underscores and the dots stay, so "../a/b:c" turns
        // into ".._a_b_c.html", a plain name with no path in it.
        QCOMPARE(velmail::printFileName(QStringLiteral("../a/b:c")),
                 QStringLiteral(".._a_b_c.html"));
        // The cut applies to the name before the extension: 50 letters shrink to 40, and with
        // ".html" the file name has 45 characters.
        QCOMPARE(velmail::printFileName(QString(50, QLatin1Char('x'))),
                 QString(40, QLatin1Char('x')) + QStringLiteral(".html"));
        // The system folders have fixed view names. Another folder below INBOX becomes "tag/" plus
        // its percent-encoded name, where the slash turns into %2F so that the name stays one
        // segment of the address. A folder outside INBOX falls back to the inbox view.
        const QList<std::pair<QString, QString>> views{
            {"INBOX", "inbox"},
            {"INBOX.Sent", "enviados"},
            {"INBOX.Drafts", "rascunhos"},
            {"INBOX.spam", "spam"},
            {"INBOX.Trash", "lixeira"},
            {"INBOX.Clientes/2024", "tag/Clientes%2F2024"},
            {"INBOX.Ação (1)", "tag/A%C3%A7%C3%A3o%20(1)"},
            {"Outro", "inbox"}};
        for (const auto &[folder, view] : views)
            QCOMPARE(velmail::webViewOf(folder), view);
        // Compared in fully encoded form, which shows that the already encoded folder name isn't
        // encoded a second time: %2F must not become %252F.
        QCOMPARE(velmail::webAddressOf("https://webmail.brisel.test", "INBOX.Clientes/2024", 9)
                     .toString(QUrl::FullyEncoded),
                 QStringLiteral("https://webmail.brisel.test/#tag/Clientes%2F2024/9"));
    }

    void languageGuess_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("guess");
        // One accented letter is enough for Portuguese here, while the next row has to be
        // recognised by its words alone. "Hello, thank you" gives too little evidence for English
        // and leaves the guess empty.
        QTest::newRow("pt letter") << "" << QString::fromUtf8("N\xc3\xa3o recebi") << "pt";
        QTest::newRow("pt words") << ""
                                  << "Bom dia, segue o anexo"
                                  << "pt";
        QTest::newRow("en one word") << ""
                                     << "Hello, thank you"
                                     << "";
        QTest::newRow("en") << "Schedule"
                            << "Please find the schedule attached, with the dates."
                            << "en";
        QTest::newRow("tl") << ""
                            << "salamat po para sa inyo"
                            << "tl";
        // The text has 29 kana and the test adds one more as the subject, which makes the 30 of
        // the row's name. The next row reaches 20 in the same way and gets no guess, so the limit
        // lies between the two.
        QTest::newRow("jp 30 of 1000")
            << "" << QString(970, QLatin1Char('a')) + QString(29, QChar(0x3042)) << "jp";
        QTest::newRow("jp 20 of 1000")
            << "" << QString(980, QLatin1Char('a')) + QString(19, QChar(0x3042)) << "";
        // The text is nothing but kana, and still one character isn't enough, so the share of kana
        // can't be the only condition.
        QTest::newRow("one kana") << "" << QString(QChar(0x3042)) << "";
        QTest::newRow("blank") << " "
                               << " "
                               << "";
    }
    void languageGuess()
    {
        QFETCH(QString, subject);
        QFETCH(QString, text);
        QFETCH(QString, guess);
        MailMessage m;
        // With the line between subject and text, a 999-character text makes 1,000 in all.
        m.subject = subject.isEmpty() && text.size() > 900 ? QString(QChar(0x3042)) : subject;
        m.text = text;
        QCOMPARE(velmail::guessLanguage(m), guess);
        // The interface's language codes differ from the ones used for translation: "ja" becomes
        // "jp" and "fil" becomes "tl". English and Portuguese keep their code, and the other
        // languages listed fall back to Portuguese.
        const QList<std::pair<QString, QString>> targets{{"ja", "jp"}, {"fil", "tl"}, {"en", "en"},
                                                         {"pt", "pt"}, {"zh", "pt"},  {"vi", "pt"},
                                                         {"es", "pt"}};
        for (const auto &[code, target] : targets)
            QCOMPARE(velmail::translationTarget(code), target);
    }

    void thePrintableCopyRunsNothing()
    {
        MailEnv env(false);
        MailMessage m = messageOf(message(41, "INBOX"));
        // One sample of each thing the page has to deal with: an event handler, a script, a remote
        // image, an embedded image and a javascript link.
        m.html =
            QStringLiteral("<p onclick=\"steal()\">Oi</p><script>fetch('https://x.test')</script>"
                           "<img src=\"https://tracker.brisel.test/open.gif\"><img "
                           "src=\"data:image/png;base64,AA\">"
                           "<a href=\"javascript:alert(1)\">x</a>");
        // Both settings are run because `remote` may change only the images. Handlers, scripts and
        // script links have to go in either case.
        for (const bool remote : {false, true}) {
            const QString page = velmail::printableHtml(m, remote);
            QVERIFY(page.startsWith(
                "<!doctype html><html><head><meta charset=\"utf-8\"><meta http-equiv=\"Content-"
                "Security-Policy\" content=\"default-src 'none'; img-src data:"));
            // Without remote images the policy names only data: as an image source, and the
            // closing quote in the expected text shows that nothing follows. With them, http: and
            // https: are added to the same list.
            QVERIFY(page.contains(remote ? "img-src data: http: https:; style-src 'unsafe-inline'"
                                         : "img-src data:; style-src 'unsafe-inline'\""));
            // The active parts must be gone from the markup itself and not just blocked by the
            // policy in the page's head.
            QVERIFY(!page.contains(u"<script"));
            QVERIFY(!page.contains(u"onclick"));
            QVERIFY(!page.contains(u"javascript"));
            // The remote image is in the page exactly when remote images are allowed; the embedded
            // one stays in both runs.
            QCOMPARE(page.contains(u"tracker.brisel.test"), remote);
            QVERIFY(page.contains(u"data:image/png;base64,AA"));
            QVERIFY(page.contains(u"<h1>Relat\u00f3rio mensal</h1><div class=\"meta\"><b>Carlos</b>"
                                  " &lt;c@velmar.test&gt;<br>"));
        }
        // With no HTML the page is built from the text, escaped and with <br> for line breaks. The
        // check includes the end tags, so nothing may follow the body.
        m.html.clear();
        m.text = QStringLiteral("a\n<b>");
        QVERIFY(velmail::printableHtml(m, false).endsWith("</div>a<br>&lt;b&gt;</body></html>"));
    }

    void archiveWidensToTheConversationOfTheFolder()
    {
        ActionsEnv env;
        // One path serves both steps, told apart by the preview flag in the body. The preview adds
        // uid 12, which isn't among the rows the reader was given, so the second request can have
        // it only from this answer.
        env.server->on("POST", kApi + "action/batch", [](const KLocalHttpRequest &request) {
            if (kBodyOf(request).contains("\"preview\":true"))
                return KScript::json(200, batchAnswer("preview",
                                                      "[{\"folder\":\"INBOX\",\"uids\":[41,38,"
                                                      "12]}]"));
            return KScript::json(
                200, batchAnswer("archive", "[{\"folder\":\"INBOX\",\"uids\":[41,38,12]}]", true));
        });
        env.open(kThreeFolders);
        // Only the messages in the open folder count, newest first. The sent copy and the one in
        // the trash belong to the conversation but are not touched by archiving from the inbox.
        QCOMPARE(env.reader->convFolderKeys(), (QStringList{"INBOX::41", "INBOX::38"}));
        env.button("velmail-reader-archive")->click();
        QVERIFY(kSettle());
        // The whole list is compared: first a preview that asks the server to expand 41 and 38 to
        // the thread, then the archive request with the three uids of the preview and no expand
        // field.
        QCOMPARE(env.bodies("action/batch"),
                 (QList<QByteArray>{
                     "{\"op\":\"preview\",\"items\":[{\"folder\":\"INBOX\",\"uids\":[41,38]}],"
                     "\"expand\":\"thread\",\"preview\":true}",
                     "{\"op\":\"archive\",\"items\":[{\"folder\":\"INBOX\",\"uids\":[41,38,12]}]"
                     "}"}));
        // Nothing of the conversation is left in the inbox: the reader closes, changed.
        QCOMPARE(env.closed, QList<bool>{true});
    }

    void theMoveMenuAndTheStar()
    {
        ActionsEnv env;
        // Three folders are offered, but the menu shows just "Clientes" and its own "Archive"
        // entry: INBOX.Arquivo isn't repeated under its own name, and the "All Mail" folder is
        // left out.
        env.server->on(
            "GET", kApi + "folders",
            KScript::json(200, "{\"tags\":[{\"path\":\"INBOX.Clientes\",\"name\":\"Clientes\"},"
                               "{\"path\":\"INBOX.Arquivo\",\"name\":\"Arquivo\"},"
                               "{\"path\":\"INBOX.Velho/All Mail\",\"name\":\"All Mail\"}]}"));
        // The answer names no moved items, and the reader stays open after the move, so the rest
        // of the test can go on using its buttons.
        env.server->on("POST", kApi + "action/batch",
                       KScript::json(200, batchAnswer("move", "[]")));
        // The first star request succeeds and each later one fails with status 500, so one test
        // sees both outcomes.
        int starAnswers = 0;
        env.server->on("POST", kApi + "action", [&starAnswers](const KLocalHttpRequest &) {
            return ++starAnswers == 1 ? KScript::json(200, "{\"ok\":true}")
                                      : KScript::json(500, "{\"error\":\"x\",\"message\":"
                                                           "\"Servidor ocupado\"}");
        });
        env.open(row(38, "INBOX") + "," + row(41, "INBOX"));
        env.button("velmail-reader-move")->click();
        QVERIFY(kWaitFor([&] { return env.reader->openMenu() != nullptr; }));
        QCOMPARE(env.menuTexts(), (QStringList{"Clientes", "Archive"}));
        QVERIFY(env.choose("__archive"));
        // The menu's value goes out unchanged as the destination, so "__archive" reaches the
        // server as it stands and isn't turned into a folder path by the reader.
        QCOMPARE(env.bodies("action/batch").last(),
                 QByteArray("{\"op\":\"move\",\"items\":[{\"folder\":\"INBOX\",\"uids\":[41,38]}],"
                            "\"dest\":\"__archive\"}"));
        // The second opening asks for no folders again.
        env.button("velmail-reader-move")->click();
        // The menu opens again although the request count below stays at one, so the folder list
        // from the first opening is reused.
        QVERIFY(kWaitFor([&] { return env.reader->openMenu() != nullptr; }));
        QCOMPARE(env.to("folders").size(), 1);
        env.reader->openMenu()->close();
        QVERIFY(kSettle());

        QVERIFY(!env.reader->isStarred());
        env.button("velmail-reader-star")->click();
        QVERIFY(kSettle());
        QCOMPARE(env.bodies("action").last(),
                 QByteArray("{\"uid\":41,\"op\":\"star\",\"folder\":\"INBOX\"}"));
        QVERIFY(env.reader->isStarred());
        QCOMPARE(env.button("velmail-reader-star")->toolTip(), QStringLiteral("Remove star"));
        env.button("velmail-reader-star")->click();
        QVERIFY(kSettle());
        QCOMPARE(env.bodies("action").last(),
                 QByteArray("{\"uid\":41,\"op\":\"unstar\",\"folder\":\"INBOX\"}"));
        // The failed request shows the server's own message, and the star stays set: a state shown
        // before the answer has to be taken back when the server refuses.
        QCOMPARE(env.snack(), QStringLiteral("Failed: Servidor ocupado"));
        QVERIFY(env.reader->isStarred());
    }

    void selectionChipsWaitAndTheTrashAsksOnce_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("delete for good") << true;
        QTest::newRow("declined") << false;
    }
    void selectionChipsWaitAndTheTrashAsksOnce()
    {
        QFETCH(bool, confirm);
        ActionsEnv env;
        // Replaces real time, so the wait after entering selection mode can be tested to the
        // millisecond without sleeping. It is set up before the reader opens.
        KManualClock clock;
        env.server->on("POST", kApi + "action/batch", [](const KLocalHttpRequest &request) {
            const QByteArray body = kBodyOf(request);
            // Messages already in the trash are sent with "delete" and the rest with "trash", and
            // each request gets an answer that names only its own items. The reader takes its rows
            // away by those answers.
            if (body.contains("\"delete\""))
                return KScript::json(
                    200, batchAnswer("delete", "[{\"folder\":\"INBOX.Trash\",\"uids\":[1062]}]"));
            return KScript::json(
                200, "{\"ok\":true,\"op\":\"trash\",\"items\":[{\"folder\":\"INBOX\",\"uids\":[38]"
                     "}],\"undo\":[{\"folder\":\"INBOX.Trash\",\"uids\":[38],\"dest\":\"INBOX\"}],"
                     "\"count\":1,\"undoable\":true}");
        });
        env.open(kThreeFolders);
        // A right click on a card starts selection mode with that card already chosen, which is
        // why the label below reads one and not zero.
        env.rightClick("INBOX.Trash::1062");
        QVERIFY(env.reader->selecting());
        QVERIFY(env.reader->findChild<QWidget *>("velmail-conv-selbar"));
        QCOMPARE(env.labelText("velmail-conv-sel-n"), QStringLiteral("1 selected"));
        auto *check = env.reader->findChild<QAbstractButton *>("velmail-conv-check-INBOX::38");
        QVERIFY(check && !check->isChecked());
        check->click();
        kDrainEvents();
        // The selection keeps the order of choosing: the trash message came first, although the
        // conversation shows it last.
        QCOMPARE(env.reader->selection(), (QStringList{"INBOX.Trash::1062", "INBOX::38"}));
        // Within 700 ms of the hold a chip does nothing.
        clock.advance(std::chrono::milliseconds(699));
        env.chip("velmail-conv-trash");
        QVERIFY(kSettle());
        // The early tap is dropped and not queued: it gives no request and no confirmation dialog,
        // and nothing may follow later.
        QVERIFY(env.to("action/batch").isEmpty());
        QVERIFY(!env.window->findChild<QWidget *>("velmail-confirm"));
        // One more millisecond makes exactly 700, the first moment at which the chip works. The
        // same chip now opens the confirmation, because one of the chosen messages is in the trash
        // and would be deleted for good.
        clock.advance(std::chrono::milliseconds(1));
        env.chip("velmail-conv-trash");
        QVERIFY(kWaitFor([&] { return env.window->findChild<QWidget *>("velmail-confirm"); }));
        env.window
            ->findChild<QPushButton *>(confirm ? "velmail-confirm-ok" : "velmail-confirm-cancel")
            ->click();
        QVERIFY(kSettle());
        QList<QByteArray> expected;
        // Declining drops only the deletion. The inbox message still goes to the trash, so the two
        // runs send two requests and one; when both are sent, the deletion goes first.
        if (confirm)
            expected << "{\"op\":\"delete\",\"items\":[{\"folder\":\"INBOX.Trash\",\"uids\":"
                        "[1062]}]}";
        expected << "{\"op\":\"trash\",\"items\":[{\"folder\":\"INBOX\",\"uids\":[38]}]}";
        QCOMPARE(env.bodies("action/batch"), expected);
        // The open message stays in the folder: the reader stays, selection mode ends.
        QVERIFY(env.closed.isEmpty());
        QVERIFY(!env.reader->selecting());
        QStringList left;
        for (const velmail::MailRow &each : env.reader->conversation())
            left.append(env.reader->rowKey(each));
        // Uid 38 has left in both runs, since moving it needed no confirmation. The trash message
        // is gone only after the confirmed deletion, and what remains is still ordered newest
        // first.
        QStringList expectedLeft{"INBOX::41", "INBOX.Sent::60"};
        if (!confirm)
            expectedLeft.append("INBOX.Trash::1062");
        QCOMPARE(left, expectedLeft);
    }

    void sentMailStaysOutOfAMoveUnlessAlone()
    {
        ActionsEnv env;
        KManualClock clock;
        env.server->on("POST", kApi + "action/batch",
                       KScript::json(200, batchAnswer("move", "[]")));
        env.server->on("GET", kApi + "folders",
                       KScript::json(200, "{\"tags\":[{\"path\":\"INBOX.Clientes\",\"name\":"
                                          "\"Clientes\"}]}"));
        // One sent message among two of the inbox, so an action on everything mixes received and
        // sent mail.
        env.open(row(60, "INBOX.Sent") + "," + row(38, "INBOX") + "," + row(41, "INBOX"));
        env.reader->enterSelection();
        env.reader->selectAll(true);
        kDrainEvents();
        QCOMPARE(env.labelText("velmail-conv-sel-n"), QStringLiteral("3 selected"));
        // Chips ignore taps in the first 700 ms of selection mode, so the clock has to move before
        // the tap has any effect.
        clock.advance(std::chrono::milliseconds(700));
        env.chip("velmail-conv-archive");
        QVERIFY(kSettle());
        // Three messages were chosen, but only the two of the inbox are sent; the sent one is left
        // out without a question or an error.
        QCOMPARE(env.bodies("action/batch").last(),
                 QByteArray("{\"op\":\"archive\",\"items\":[{\"folder\":\"INBOX\",\"uids\":[41,"
                            "38]}]}"));
        env.reader->enterSelection();
        // The sent message is the oldest and so the last in conversation(). The selection starts
        // empty again, so it is now the only one chosen, and the 700 ms have to pass once more.
        env.reader->toggleSelection(env.reader->conversation().last());
        QCOMPARE(env.reader->selection(), QStringList{"INBOX.Sent::60"});
        clock.advance(std::chrono::milliseconds(700));
        env.chip("velmail-conv-move");
        QVERIFY(kWaitFor([&] { return env.reader->openMenu() != nullptr; }));
        // For a message outside the inbox the menu also offers "Inbox", an entry that is missing
        // when the message lies in the inbox.
        QCOMPARE(env.menuTexts(), (QStringList{"Inbox", "Clientes", "Archive"}));
        QVERIFY(env.choose("INBOX.Clientes"));
        // Chosen alone, the sent message does move: it is held back only when others are chosen
        // with it.
        QCOMPARE(env.bodies("action/batch").last(),
                 QByteArray("{\"op\":\"move\",\"items\":[{\"folder\":\"INBOX.Sent\",\"uids\":[60]"
                            "}],\"dest\":\"INBOX.Clientes\"}"));
    }

    void replyAllAndForwardHandTheComposerItsValues()
    {
        ActionsEnv env;
        env.open(row(41, "INBOX"), "INBOX", 41,
                 ",\"replyTo\":\"producao@velmar.test\",\"allRecipients\":[\"c@velmar.test\","
                 "\"ana@velmar.test\",\"Juliana@velmar.test\"]");
        env.reader->findChild<QToolButton *>("velmail-reply-box-replyall")->click();
        QVERIFY(kWaitFor([&] { return env.made.size() == 1; }));
        // A reference into `made`. It is used only until the second composer is recorded, because
        // adding to a list can move its elements; the forward below therefore reads from last().
        const kjson::Object &values = env.made.first().values;
        QCOMPARE(env.made.first().className, QStringLiteral("velmail::ComposeScreen"));
        QCOMPARE(kjson::str(values, "mode"), QStringLiteral("replyAll"));
        QCOMPARE(kjson::str(values, "to"), QStringLiteral("producao@velmar.test"));
        // The own address is left out and the remaining ones are in lower case, the same result
        // that replyRecipients gives.
        QCOMPARE(kjson::str(values, "cc"), QStringLiteral("c@velmar.test, juliana@velmar.test"));
        QCOMPARE(kjson::str(values, "subject"), QString::fromUtf8("Re: Relat\xc3\xb3rio mensal"));
        QVERIFY(kjson::str(values, "quotedHtml").endsWith(u"<br><p>Oi</p></blockquote>"));
        // An ordinary reply carries no body of its own, only the quote. bodyHtml is filled when a
        // reply starts from an AI draft.
        QVERIFY(!kjson::at(values, "bodyHtml"));
        // The composer also gets the original message as JSON, and it must read back with its
        // fields intact, here the reply-to address.
        QCOMPARE(MailMessage::fromJson(kjson::object(kjson::at(values, "source"))).replyTo,
                 QStringLiteral("producao@velmar.test"));
        QVERIFY(kjson::at(values, "attachments")->as_array().empty());
        env.navigator->pop(QVariant(true));
        QVERIFY(kSettle());
        // Read after the first composer has closed with true, so that a change counted for that
        // reply can't blur the check below, where closing with false must leave the count as it
        // is.
        const int changes = env.state().changeCount();

        env.button("velmail-reader-reply-more")->click();
        QVERIFY(env.choose("forward"));
        QVERIFY(kWaitFor([&] { return env.made.size() == 2; }));
        QCOMPARE(kjson::str(env.made.last().values, "mode"), QStringLiteral("forward"));
        QCOMPARE(kjson::str(env.made.last().values, "to"), QString());
        QCOMPARE(kjson::str(env.made.last().values, "subject"),
                 QString::fromUtf8("Fwd: Relat\xc3\xb3rio mensal"));
        env.navigator->pop(QVariant(false));
        QVERIFY(kSettle());
        QCOMPARE(env.state().changeCount(), changes);
    }

    void aShareLinkWithABlankPassword()
    {
        ActionsEnv env;
        env.server->on("POST", kApi + "share",
                       KScript::json(200, "{\"ok\":true,\"url\":\"https://webmail.brisel.test/s/"
                                          "abc\",\"expiresAt\":\"2026-12-27T10:00:00Z\","
                                          "\"hasPassword\":true}"));
        env.open(row(41, "INBOX"));
        env.reader->shareLink();
        QVERIFY(kWaitFor([&] { return env.window->findChild<QWidget *>("velmail-share"); }));
        QWidget *dialog = env.window->findChild<QWidget *>("velmail-share");
        // The dialog starts at 168 hours, which is seven days. The copy button stays hidden until
        // there is a link to copy.
        QCOMPARE(dialog->findChild<QComboBox *>("velmail-share-ttl")->currentData().toInt(), 168);
        QVERIFY(!dialog->findChild<QPushButton *>("velmail-share-copy")->isVisible());
        dialog->findChild<QLineEdit *>("velmail-share-pw")->setText("   ");
        auto *create = dialog->findChild<QPushButton *>("velmail-share-create");
        QCOMPARE(create->text(), QStringLiteral("Generate link"));
        create->click();
        QVERIFY(kSettle());
        // A password of spaces only is treated as none: the request has no password field at all,
        // instead of an empty or blank one.
        QCOMPARE(env.bodies("share"),
                 QList<QByteArray>{"{\"uid\":41,\"folder\":\"INBOX\",\"ttlHours\":168}"});
        QCOMPARE(env.labelText("velmail-share-url"),
                 QStringLiteral("https://webmail.brisel.test/s/abc"));
        // The expected date is converted to local time and formatted with the same longDate, so
        // the check holds in any time zone. The lock text follows the answer's hasPassword and not
        // what was typed, since the typed password was blank.
        QCOMPARE(env.labelText("velmail-share-info"),
                 QString::fromUtf8("\xf0\x9f\x94\x92 Password protected \xc2\xb7 Expires ") +
                     velmail::longDate(
                         QDateTime::fromString("2026-12-27T10:00:00Z", Qt::ISODate).toLocalTime()));
        QCOMPARE(create->text(), QStringLiteral("Generate again"));
        dialog->findChild<QPushButton *>("velmail-share-copy")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("https://webmail.brisel.test/s/abc"));
        QCOMPARE(env.snack(), QString::fromUtf8("Link copied \xe2\x9c\x93"));
        // A second link with another expiry and a password.
        dialog->findChild<QComboBox *>("velmail-share-ttl")->setCurrentIndex(0);
        // The spaces around the password are trimmed before sending, so " s3nha " goes out as
        // "s3nha". The first entry of the expiry list stands for 24 hours.
        dialog->findChild<QLineEdit *>("velmail-share-pw")->setText(" s3nha ");
        create->click();
        QVERIFY(kSettle());
        QCOMPARE(env.bodies("share").last(),
                 QByteArray("{\"uid\":41,\"folder\":\"INBOX\",\"ttlHours\":24,\"password\":"
                            "\"s3nha\"}"));
        dialog->findChild<QPushButton *>("velmail-share-close")->click();
        QVERIFY(kSettle());
        QVERIFY(!env.window->findChild<QWidget *>("velmail-share"));
    }

    void printSavesAPrivateCopyAndTheBrowserOpensTheWebClient()
    {
        ActionsEnv env;
        // Catches the https addresses that the reader asks to open, so no browser starts and the
        // test can read them.
        KUrlRecorder recorder({QStringLiteral("https")});
        QString suggested;
        const QString target = env.dataDir() + QStringLiteral("/saved.html");
        // Stands in for the save dialog: it notes the suggested name and returns a path in the
        // test's data directory. It holds references to local variables.
        kSetSaveTargetChooser([&](QWidget *, QString, QString name) -> QCoro::Task<QString> {
            suggested = name;
            co_return target;
        });
        env.open(row(41, "INBOX"), "INBOX", 41,
                 ",\"html\":\"<p onclick=\\\"x()\\\">Oi</p><script>alert(1)</script><img "
                 "src=\\\"https://tracker.brisel.test/a.gif\\\">\"");
        env.reader->printShare();
        QVERIFY(env.choose("save"));
        QCOMPARE(suggested, QStringLiteral("Relat_rio mensal.html"));
        // Saving leaves two files: the reader's own copy in the attachment directory, under the
        // cleaned name, and the one at the chosen path. They have to be identical byte for byte.
        const QString copy =
            velmail::attachmentDirectory() + QStringLiteral("/Relat_rio mensal.html");
        QFile file(copy);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("<!doctype html><html><head><meta charset=\"utf-8\">"));
        QVERIFY(bytes.contains("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                               "'none'; img-src data:; style-src 'unsafe-inline'\">"));
        // The remote image is missing from the saved page as well, which matches the policy
        // checked above with data: as its only image source.
        QVERIFY(!bytes.contains("<script") && !bytes.contains("onclick") &&
                !bytes.contains("tracker.brisel.test"));
        // Neither the group nor other users may read the copy, because it holds the text of a
        // private mail.
        QCOMPARE(int(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup)), 0);
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), bytes);
        // The chooser outlives the test, while the lambda points to its local variables, so it has
        // to be reset before they go out of scope.
        kSetSaveTargetChooser({});

        // The first reader is deleted before the second opens, so the button lookups can't reach a
        // leftover one.
        delete env.reader;
        env.open(row(9, "INBOX.Clientes/2024"), "INBOX.Clientes/2024", 9);
        env.button("velmail-reader-more")->click();
        QVERIFY(env.choose("browser"));
        QCOMPARE(recorder.urls.size(), 1);
        QCOMPARE(recorder.urls.first().toString(QUrl::FullyEncoded),
                 QStringLiteral("https://webmail.brisel.test/#tag/Clientes%2F2024/9"));
    }

    void theAiSummarisesFailsAndTimesOut()
    {
        ActionsEnv env("en", ",\"aiEnabled\":true");
        KManualClock clock;
        int asked = 0;
        // Three outcomes in turn: a finished text, a refusal with status 200, and a job that has
        // to be polled. The job's own answer below stays pending for ever, so that request can end
        // only by running out of time.
        env.server->on("POST", kApi + "ai", [&asked](const KLocalHttpRequest &) {
            ++asked;
            if (asked == 1)
                return KScript::json(200, "{\"ok\":true,\"text\":\"**Resumo:** tudo certo\","
                                          "\"engine\":\"velmail-ai\"}");
            if (asked == 2)
                return KScript::json(200, "{\"ok\":false}");
            return KScript::json(200, "{\"jobId\":\"j1\"}");
        });
        env.server->on("GET", kApi + "ai/job/j1", KScript::json(200, "{\"pending\":true}"));
        env.open(row(60, "INBOX.Sent") + "," + row(41, "INBOX"));
        env.button("velmail-reader-ai")->click();
        QVERIFY(kWaitFor([&] { return env.reader->openMenu() != nullptr; }));
        QCOMPARE(
            env.menuTexts(),
            (QStringList{"Summarise with AI", QString::fromUtf8("Translate with AI \xe2\x96\xb8"),
                         "Reply with AI", QString::fromUtf8("\xe2\x80\x94"),
                         QString::fromUtf8("Automatic translation \xc2\xb7 English")}));
        QVERIFY(env.choose("summary"));
        // The mail is handed over as plain text with fixed Portuguese headings, although the
        // interface is English. The date is in local time with milliseconds, so the expected value
        // is computed and not written out. The refs keep the service's order, oldest first.
        QCOMPARE(env.bodies("ai").first(),
                 QByteArray("{\"action\":\"summarize\",\"thread\":\"Assunto: Relat\xc3\xb3rio "
                            "mensal\\nDe: Carlos <c@velmar.test>\\nPara: Ana Lima "
                            "<ana@velmar.test>\\nData: ") +
                     QDateTime::fromString("2026-11-03T09:30:00Z", Qt::ISODate)
                         .toLocalTime()
                         .toString("yyyy-MM-ddTHH:mm:ss.zzz")
                         .toUtf8() +
                     "\\n\\nOi\",\"refs\":[{\"folder\":\"INBOX.Sent\",\"uid\":60},{\"folder\":"
                     "\"INBOX\",\"uid\":41}]}");
        // The bold marks of the answer are removed for display; the copy button works on the
        // unchanged text.
        QCOMPARE(env.labelText("velmail-ai-text"), QStringLiteral("Resumo: tudo certo"));
        QCOMPARE(env.labelText("velmail-ai-engine"), QStringLiteral("engine: velmail-ai"));
        QVERIFY(!env.reader->findChild<QWidget *>("velmail-ai-use-draft"));

        env.reader->runAi("summarize");
        // Read before settling, because the busy line is there only until the answer arrives.
        QCOMPARE(env.labelText("velmail-ai-busy"), QStringLiteral("summarising with AI…"));
        QVERIFY(kSettle());
        // An answer with status 200 but "ok":false counts as a failure. It brings no message of
        // its own, so the general text is shown.
        QCOMPARE(env.labelText("velmail-ai-error"),
                 QStringLiteral("Failed: Couldn't finish. Please try again."));

        env.reader->runAi("summarize");
        // One active timer means that the reader has its job id and is waiting to poll. Moving the
        // clock earlier would pass time that no timer is counting.
        QVERIFY(kWaitFor([&] { return clock.activeTimers() == 1; }));
        // Each round moves 1,200 ms and so sets off one poll; 125 rounds make 150,000 ms, or two
        // and a half minutes. The answers come through the local server, so each round waits for
        // the next timer or for the end of the request before the clock moves again.
        for (int i = 0; i < 125 && env.reader->aiBusy(); ++i) {
            clock.advance(std::chrono::milliseconds(1200));
            QVERIFY(kWaitFor([&] { return clock.activeTimers() == 1 || !env.reader->aiBusy(); }));
        }
        QVERIFY(kSettle());
        QCOMPARE(env.labelText("velmail-ai-error"),
                 QStringLiteral("Failed: the AI took too long; please try again"));
        // Exactly 125 polls: the reader neither gives up early nor asks again after the time is
        // up.
        QCOMPARE(env.to("ai/job/j1").size(), 125);
    }

    void theAiPanelCopiesTheTextAsItCame()
    {
        ActionsEnv env("en", ",\"aiEnabled\":true");
        // This answer names no engine, so the panel must leave the engine line out instead of
        // showing an empty one.
        env.server->on("POST", kApi + "ai",
                       KScript::json(200, "{\"ok\":true,\"text\":\"**Resumo:** tudo certo\"}"));
        QByteArray many;
        for (int uid = 101; uid <= 114; ++uid)
            many += (many.isEmpty() ? "" : ",") + row(uid, "INBOX");
        env.open(many);
        // At most the last 12: the conversation in the service's order, then the message.
        const kjson::Array refs = env.reader->aiRefs();
        QCOMPARE(refs.size(), size_t(12));
        // Fourteen rows, 101 to 114, plus the open message 41 make fifteen; keeping the last
        // twelve drops 101, 102 and 103. The open message comes last, so the cut can't remove it.
        QCOMPARE(kjson::integer(kjson::at(refs.front().as_object(), "uid"), 0), 104);
        QCOMPARE(kjson::integer(kjson::at(refs.back().as_object(), "uid"), 0), 41);
        env.reader->runAi("summarize");
        QVERIFY(kSettle());
        QVERIFY(!env.reader->findChild<QLabel *>("velmail-ai-engine"));
        QTest::mouseClick(env.reader->findChild<QWidget *>("velmail-ai-copy"), Qt::LeftButton);
        // The clipboard gets the text with its bold marks, as the server sent it, while the panel
        // shows it without them.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("**Resumo:** tudo certo"));
        QCOMPARE(env.snack(), QString::fromUtf8("Copied \xe2\x9c\x85"));
        env.reader->findChild<QToolButton *>("velmail-ai-close")->click();
        kDrainEvents();
        QVERIFY(!env.reader->aiOpen());
        QVERIFY(!env.reader->findChild<QWidget *>("velmail-ai-panel"));
    }

    void aReplyDraftWithAnEmptyInstruction_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("own mailbox") << false;
        QTest::newRow("read-only") << true;
    }
    void aReplyDraftWithAnEmptyInstruction()
    {
        QFETCH(bool, readOnly);
        // In the second run the account in use is itself listed as read-only, so it may ask for a
        // draft but can't write a reply with it.
        ActionsEnv env("en", readOnly
                                 ? ",\"aiEnabled\":true,\"readOnlyAccounts\":[\"ana@velmar.test\"]"
                                 : ",\"aiEnabled\":true");
        KManualClock clock;
        env.server->on("POST", kApi + "ai",
                       KScript::json(200, "{\"ok\":true,\"text\":\"Ol\xc3\xa1!\\nAt\xc3\xa9 "
                                          "amanh\xc3\xa3.\",\"engine\":\"e\"}"));
        env.open(row(41, "INBOX"));
        env.button("velmail-reader-ai")->click();
        QVERIFY(env.choose("reply"));
        QVERIFY(kWaitFor([&] { return env.window->findChild<QWidget *>("velmail-ai-reply"); }));
        auto *field = env.window->findChild<QPlainTextEdit *>("velmail-ai-reply-field");
        QCOMPARE(field->toPlainText(), QStringLiteral("reply politely and to the point"));
        // The field comes filled with a default instruction. Blanking it must not bring the
        // default back: the request carries an empty instruction, which is checked below.
        field->setPlainText("   ");
        env.window->findChild<QPushButton *>("velmail-ai-reply-ok")->click();
        QVERIFY(kSettle());
        QVERIFY(
            env.bodies("ai").first().startsWith("{\"action\":\"reply\",\"thread\":\"Assunto: "));
        QVERIFY(env.bodies("ai").first().contains("\"instruction\":\"\""));
        auto *draft = env.reader->findChild<QWidget *>("velmail-ai-use-draft");
        // The draft button exists only where the mailbox may send. The read-only run ends here
        // because there is nothing to click.
        QCOMPARE(draft != nullptr, !readOnly);
        if (readOnly)
            return;
        QTest::mouseClick(draft, Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return env.made.size() == 1; }));
        QCOMPARE(kjson::str(env.made.first().values, "mode"), QStringLiteral("reply"));
        // The draft is plain text and the composer's body is HTML, so the line break arrives as
        // <br>.
        QCOMPARE(kjson::str(env.made.first().values, "bodyHtml"),
                 QString::fromUtf8("Ol\xc3\xa1!<br>At\xc3\xa9 amanh\xc3\xa3."));
    }

    void automaticTranslationOncePerMessage()
    {
        ActionsEnv env("ja", ",\"aiEnabled\":true,\"autoTranslate\":true");
        env.server->on("POST", kApi + "ai",
                       KScript::json(200, "{\"ok\":true,\"text\":\"\xe7\xbf\xbb\xe8\xa8\xb3\","
                                          "\"engine\":\"velmail-ai\"}"));
        const QByteArray english = ",\"subject\":\"Shipment\",\"text\":\"Please find the "
                                   "schedule attached with the dates.\"";
        env.open(row(41, "INBOX"), "INBOX", 41, english);
        // No button was pressed: opening a message in another language than the interface is
        // enough to send the translation request.
        QCOMPARE(env.to("ai").size(), 1);
        QVERIFY(env.bodies("ai").first().contains("\"action\":\"translate\""));
        QVERIFY(env.bodies("ai").first().contains("\"target\":\"jp\""));
        QCOMPARE(env.labelText("velmail-ai-text"), QString::fromUtf8("\xe7\xbf\xbb\xe8\xa8\xb3"));
        // A new reader of the same message must find the earlier translation. The request count
        // stays at one and the panel is open with the same text, so the cache lives outside the
        // reader.
        delete env.reader;
        env.open(row(41, "INBOX"), "INBOX", 41, english);
        QCOMPARE(env.to("ai").size(), 1);
        QVERIFY(env.reader->aiOpen());
        QCOMPARE(env.labelText("velmail-ai-text"), QString::fromUtf8("\xe7\xbf\xbb\xe8\xa8\xb3"));
        // Another mailbox of the session never sees that translation.
        const MailMessage shown = *env.reader->message();
        QVERIFY(velmail::cachedTranslation(shown, "jp"));
        // The account takes effect only with refreshMe(). The entry is hidden from the other
        // mailbox but not thrown away: after switching back, the same lookup finds it again.
        env.account = QStringLiteral("arquivo@velmar.test");
        [[maybe_unused]] const auto other = kAwait(env.state().refreshMe());
        QVERIFY(!velmail::cachedTranslation(shown, "jp"));
        env.account = QStringLiteral("ana@velmar.test");
        [[maybe_unused]] const auto back = kAwait(env.state().refreshMe());
        QVERIFY(velmail::cachedTranslation(shown, "jp"));
        // Once emptied (the kit's wipe), the cache asks again.
        velmail::clearTranslations();
        delete env.reader;
        env.open(row(41, "INBOX"), "INBOX", 41,
                 ",\"subject\":\"Hello, thank you\",\"text\":\"Hello, thank you for the\"");
        // The counts run over the whole test, so two means the one request from the start and one
        // more after the cache was emptied.
        QCOMPARE(env.to("ai").size(), 2);
        const QByteArray japanese = "\xe6\x9d\xa5\xe9\x80\xb1\xe3\x81\xae\xe8\xa6\x8b\xe7\xa9\x8d"
                                    "\xe3\x82\x92\xe9\x80\x81\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x99"
                                    "\xe3\x80\x82\xe3\x82\x88\xe3\x82\x8d\xe3\x81\x97\xe3\x81\x8f"
                                    "\xe3\x81\x8a\xe9\xa1\x98\xe3\x81\x84\xe3\x81\x97\xe3\x81\xbe"
                                    "\xe3\x81\x99";
        delete env.reader;
        env.open(row(41, "INBOX"), "INBOX", 41,
                 ",\"subject\":\"\xe8\xa6\x8b\xe7\xa9\x8d\",\"text\":\"" + japanese + japanese +
                     "\"");
        QCOMPARE(env.to("ai").size(), 2); // already Japanese
    }

    void switchingAutomaticTranslationOn()
    {
        ActionsEnv env("en", ",\"aiEnabled\":true");
        // The handler changes what the server will say about the account from now on, so the new
        // flag can reach the reader only through a fresh read of "me".
        env.server->on("POST", kApi + "settings", [&env](const KLocalHttpRequest &) {
            env.meExtra = ",\"aiEnabled\":true,\"autoTranslate\":true";
            return KScript::json(200, "{}");
        });
        env.server->on("POST", kApi + "ai",
                       KScript::json(200, "{\"ok\":true,\"text\":\"Traduzido\",\"engine\":\"e\"}"));
        env.open(row(41, "INBOX"), "INBOX", 41,
                 ",\"text\":\"N\xc3\xa3o recebi o relat\xc3\xb3rio de novembro ainda.\"");
        // The message isn't in the interface's language, but automatic translation is still off,
        // so opening it asks for nothing.
        QVERIFY(env.to("ai").isEmpty());
        const int reads = env.to("me").size();
        env.button("velmail-reader-ai")->click();
        QVERIFY(env.choose("auto"));
        QCOMPARE(env.bodies("settings"), QList<QByteArray>{"{\"ai\":{\"autoTranslate\":true}}"});
        // Exactly one new read of the account follows the setting, and the state checked below
        // comes from that answer.
        QCOMPARE(env.to("me").size(), reads + 1);
        QCOMPARE(env.snack(), QString::fromUtf8("Automatic translation enabled \xe2\x9c\x93"));
        QVERIFY(env.state().me()->autoTranslate);
        // The message is Portuguese, the interface English: translated into English.
        QCOMPARE(env.to("ai").size(), 1);
        QVERIFY(env.bodies("ai").first().contains("\"target\":\"en\""));
        // The line under the text says that this translation was automatic, unlike the plain
        // engine line under a summary that the user asked for.
        QCOMPARE(env.labelText("velmail-ai-engine"),
                 QString::fromUtf8("Automatic translation \xc2\xb7 engine: e"));
    }
};

// Provides main() with the application object that widgets need before any of them is created. The
// test class is declared in a .cpp file, so its generated moc code has to be included after it for
// the slots to be found.
QTEST_MAIN(TestMailReaderActions)
#include "tst_mail_reader_actions.moc"
