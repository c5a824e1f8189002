/*
 * Drives the mail composer as a user would, against a local HTTP server, and checks both the
 * requests it sends and the notices it shows. A test usually registers the server's answers,
 * pushes a composer on the test window's navigator, acts on it, and then reads the recorded
 * requests and the snack bar. Pauses and countdowns run on a manual clock, so time passes only
 * when a test advances it. Where both are used, the clock is declared before the environment, so
 * it is in place when the environment is built and outlives it. Answers must be registered before
 * the action that asks for them.
 */
#include "mail_test_env.h"
#include "manual_clock.h"
#include "multipart.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "kits/mail/compose_screen.h"
#include "kits/mail/recipient_field.h"
#include "kits/mail/rich_body.h"
#include "kits/mail/send_job.h"
#include "ui/runtime/snack_bar.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>

using namespace mail_test;
using namespace std::chrono_literals;

namespace {

/// Hands back fixed files.
class FixedPicker final : public KFilePicker {
public:
    // The options are ignored, so the picker may hand back more files than the composer takes and
    // the composer has to apply its own limits.
    QCoro::Task<QStringList> choose(KPickOptions) override { co_return files; }
    QStringList files;
};

// A body that is not a JSON object comes back as an empty object, whose fields read as empty text
// or zero.
QJsonObject jsonOf(const KLocalHttpRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// A missing bar and a hidden one both read as empty text, so tests can treat an empty string as
// "no notice showing".
QString snackText(MailEnv &env)
{
    KSnackBar *bar = KSnackBar::current(env.window.get());
    return bar && bar->isVisible() ? bar->text() : QString();
}

/// A composer pushed on the test window's navigator.
velmail::ComposeScreen *pushed(MailEnv &env, velmail::ComposeInput input = {})
{
    // The push is detached, not awaited, and the helper waits for the screen to become visible
    // instead, so a caller can focus and type at once. The plain pointer returned may dangle after
    // the screen closes; tests that go on past that point hold a QPointer.
    auto *screen = new velmail::ComposeScreen(std::move(input));
    kDetach(env.navigator->push(screen), QStringLiteral("test"));
    kWaitFor([screen] { return screen->isVisible(); });
    kDrainEvents();
    return screen;
}

// The cast gives null when something other than a composer is on top, which is how tests see that
// the composer has gone.
velmail::ComposeScreen *topComposer(MailEnv &env)
{
    return qobject_cast<velmail::ComposeScreen *>(env.navigator->top());
}

// Sends key events instead of setting the text, so the editor treats it as typing and the pause
// before a draft save starts.
void type(velmail::ComposeScreen *screen, const QString &text)
{
    screen->editor()->setFocus();
    QTest::keyClicks(screen->editor(), text);
}

QByteArray contactsJson(int count)
{
    QByteArray out = "{\"contacts\":[";
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ',';
        out += "{\"email\":\"c" + QByteArray::number(i) + "@x.test\",\"name\":\"C" +
               QByteArray::number(i) + "\"}";
    }
    return out + "]}";
}

} // namespace

// The slots share no state: each builds its own environment or controller, so they can run alone
// or in any order.
class TestMailCompose : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // "header" is what has become a recipient and "left" is what stays in the box for the user to
    // correct.
    void recipientsCommit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("left");
        QTest::newRow("an address and a word") << "ana@velmar.test, bob"
                                               << "ana@velmar.test"
                                               << "bob";
        QTest::newRow("a name and an address") << "Ana Lima <ana@velmar.test>"
                                               << "Ana Lima <ana@velmar.test>"
                                               << "";
        QTest::newRow("an address in brackets") << "<ana@velmar.test>"
                                                << "ana@velmar.test"
                                                << "";
        // The split at the comma pays no heed to quotes. The first piece, "Lima with its opening
        // quote, has no address and stays in the box; the second loses its stray quote and becomes
        // Ana with her address.
        QTest::newRow("a quoted name with a comma is split") << "\"Lima, Ana\" <ana@velmar.test>"
                                                             << "Ana <ana@velmar.test>"
                                                             << "\"Lima";
        QTest::newRow("no dot after the at sign") << "ana@velmar"
                                                  << ""
                                                  << "ana@velmar";
        // Addresses are compared without regard to case, and the first spelling is the one kept. A
        // semicolon separates just as a comma does.
        QTest::newRow("the same address in other letters") << "ana@velmar.test; ANA@Velmar.test"
                                                           << "ana@velmar.test"
                                                           << "";
        // The line breaks are taken out and not turned into spaces, hence "AnaBcc". A break left
        // in a name would start a new line in the mail's header.
        QTest::newRow("line breaks never reach the header")
            << "Ana\r\nBcc: x@y.test <ana@velmar.test>"
            << "AnaBcc: x@y.test <ana@velmar.test>"
            << "";
    }
    void recipientsCommit()
    {
        QFETCH(QString, typed);
        velmail::RecipientController line;
        line.setPending(typed);
        const QStringList invalid = line.commitPending();
        QTEST(line.header(), "header");
        QTEST(line.pending(), "left");
        // The refused pieces that are returned and the text left pending are the same, joined by a
        // comma, so the notice and the box agree.
        QCOMPARE(invalid.join(QStringLiteral(", ")), line.pending());
    }

    void recipientHeaders()
    {
        // A header keeps what parses without testing its form.
        velmail::RecipientController line(QStringLiteral("ana@velmar, nobody, Bob <b@x.test>"));
        // "ana@velmar" stays here although typing it would be refused, as the rows above show;
        // "nobody" has no address at all and is dropped.
        QCOMPARE(line.header(), QStringLiteral("ana@velmar, Bob <b@x.test>"));
        line.setPending(QStringLiteral("  carla  "));
        // Trims the pending text and adds it to the header without testing or committing it, so
        // half-typed input can be kept in a draft.
        QCOMPARE(line.headerWithPending(), QStringLiteral("ana@velmar, Bob <b@x.test>, carla"));
        QVERIFY(line.commitPending() == QStringList{QStringLiteral("carla")});
        velmail::RecipientController empty;
        empty.setPending(QStringLiteral("   "));
        // Spaces alone do not count as input: the line is empty and a commit refuses nothing, but
        // the spaces are left in place as typed.
        QVERIFY(empty.isEmpty());
        QVERIFY(empty.commitPending().isEmpty());
        QCOMPARE(empty.pending(), QStringLiteral("   "));
        empty.setPending(QStringLiteral(" bob "));
        QCOMPARE(empty.headerWithPending(), QStringLiteral("bob"));
    }

    void recipientFieldTypesAndSuggests()
    {
        KManualClock clock;
        MailEnv env;
        int searches = 0;
        // The raw handler receives the exchange itself, so keeping it here leaves the request
        // unanswered until the test chooses to respond.
        std::shared_ptr<KLocalHttpExchange> held;
        env.server->onRaw("GET", kApi + "contacts",
                          [&](std::shared_ptr<KLocalHttpExchange> exchange) {
                              ++searches;
                              const QString q = exchange->request().queryValue("q");
                              if (q == u"slow") {
                                  held = exchange;
                                  return;
                              }
                              // The query decides the size of the answer: "an" brings twenty
                              // contacts and anything else one, so the number of suggestions tells
                              // which answer was used.
                              exchange->respond(200, {{"Content-Type", "application/json"}},
                                                contactsJson(q == u"an" ? 20 : 1));
                          });
        velmail::ComposeScreen *screen = pushed(env);
        velmail::RecipientField *field = screen->toField();
        QLineEdit *box = field->input();
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("ana@velmar.test, bob"));
        // The address has already become a recipient; this comma tries to commit "bob", which
        // stays in the box and is named in the notice.
        QTest::keyClicks(box, QStringLiteral(","));
        QCOMPARE(screen->to()->header(), QStringLiteral("ana@velmar.test"));
        QCOMPARE(box->text(), QStringLiteral("bob"));
        auto *notice = field->findChild<QLabel *>(QStringLiteral("velmail-rcpt-invalid"));
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("Invalid address: bob"));

        // One search 180 ms after the last key; eight of twenty shown.
        box->clear();
        // Empties the controller's pending text along with the box, so "bob" is gone from both.
        // The counter restarts because the earlier typing may have searched as well.
        screen->to()->setPending(QString());
        searches = 0;
        QTest::keyClicks(box, QStringLiteral("an"));
        clock.advance(179ms);
        kDrainEvents();
        QCOMPARE(searches, 0);
        clock.advance(1ms);
        QVERIFY(kWaitFor([&] { return field->menu() != nullptr; }));
        QCOMPARE(searches, 1);
        QCOMPARE(field->suggestions().size(), 8);
        QCOMPARE(field->suggestions().first().email, QStringLiteral("c0@x.test"));
        // The open menu must not take the focus, or the next keys would no longer reach the box.
        QVERIFY(box->hasFocus());

        // A late answer for an older query changes nothing.
        box->clear();
        QTest::keyClicks(box, QStringLiteral("slow"));
        clock.advance(180ms);
        QVERIFY(kWaitFor([&] { return held != nullptr; }));
        // The box now reads "slower", a new query that the handler answers at once with one
        // contact while "slow" is still held.
        QTest::keyClicks(box, QStringLiteral("er"));
        clock.advance(180ms);
        QVERIFY(kWaitFor([&] { return field->suggestions().size() == 1; }));
        held->respond(200, {{"Content-Type", "application/json"}}, contactsJson(20));
        kDrainEvents();
        // The late answer carries twenty contacts and would have filled the menu with eight, so a
        // count of 1 shows that it was dropped.
        QCOMPARE(field->suggestions().size(), 1);

        // A pick is a chip with the contact's name; the box empties and keeps the focus.
        field->pick(field->suggestions().first());
        QCOMPARE(screen->to()->header(), QStringLiteral("ana@velmar.test, C0 <c0@x.test>"));
        QCOMPARE(box->text(), QString());
        QVERIFY(!field->menu());

        // Backspace held down in an empty box removes one chip.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        for (int i = 0; i < 5; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(box, &repeat);
        }
        QCOMPARE(screen->to()->header(), QStringLiteral("ana@velmar.test"));
    }

    // A draft is saved 3000 ms after a change to the content. The first answer brings the uid that
    // later saves of the same mail send along.
    void draftsSaveAfterAPause()
    {
        KManualClock clock;
        MailEnv env;
        int saves = 0;
        env.server->on("POST", kApi + "draft", [&](const KLocalHttpRequest &) {
            ++saves;
            return KScript::json(200, "{\"ok\":true,\"draftUid\":77}");
        });
        velmail::ComposeScreen *screen = pushed(env);
        type(screen, QStringLiteral("H"));
        clock.advance(2999ms);
        kDrainEvents();
        QCOMPARE(saves, 0);
        clock.advance(1ms);
        // Waits for the uid and not for the request: the server has counted the save before the
        // composer has read the answer.
        QVERIFY(kWaitFor([&] { return screen->draftUid() == 77; }));
        const QJsonObject first = jsonOf(env.to("draft").first());
        QCOMPARE(first.value("to").toString(), QString());
        QCOMPARE(first.value("cc").toString(), QString());
        QCOMPARE(first.value("bcc").toString(), QString());
        QCOMPARE(first.value("subject").toString(), QString());
        QCOMPARE(first.value("body").toString(), QStringLiteral("H"));
        QCOMPARE(first.value("bodyHtml").toString(), QStringLiteral("H"));
        // A mail never saved before has no uid to send, so the field is left out altogether and
        // not sent as zero.
        QVERIFY(!first.contains("draftUid"));
        QCOMPARE(screen->draftStatus(), QStringLiteral("draft saved"));

        // Moving the cursor and pressing B save nothing.
        screen->editor()->moveCursor(QTextCursor::Start);
        screen->findChild<QToolButton *>(QStringLiteral("velmail-cp-bold"))->click();
        // Well past the pause, so a save set off by either action would have shown up by now. With
        // nothing selected, B changes the format to come and not the content, yet the "draft
        // saved" status is cleared.
        clock.advance(5000ms);
        kDrainEvents();
        QCOMPARE(saves, 1);
        QCOMPARE(screen->draftStatus(), QString());

        // Typed but not committed, "bob" goes into the draft; Send refuses it.
        QLineEdit *box = screen->toField()->input();
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("bob"));
        clock.advance(3000ms);
        QVERIFY(kWaitFor([&] { return saves == 2; }));
        const QJsonObject second = jsonOf(env.to("draft").last());
        // The draft takes the pending text as it stands, so an unfinished address is not lost, and
        // the uid 77 ties the save to the first draft.
        QCOMPARE(second.value("to").toString(), QStringLiteral("bob"));
        QCOMPARE(second.value("draftUid").toInteger(), 77);
        // Send commits the recipients first. "bob" is no address, so none is left: the notice
        // appears, the text stays in the box and no request goes out.
        screen->send();
        QCOMPARE(snackText(env), QStringLiteral("Enter a recipient"));
        QCOMPARE(box->text(), QStringLiteral("bob"));
        QVERIFY(env.to("send").isEmpty());
    }

    // Two saves must not overlap: a second one sent before the first had answered would carry no
    // uid and would look like a new draft to the server.
    void aSaveUnderWayIsWaitedFor()
    {
        KManualClock clock;
        MailEnv env;
        std::shared_ptr<KLocalHttpExchange> held;
        env.server->onRaw("POST", kApi + "draft", [&](std::shared_ptr<KLocalHttpExchange> x) {
            // Only the first save is held back; later ones get their answer at once.
            if (!held) {
                held = x;
                return;
            }
            x->respond(200, {{"Content-Type", "application/json"}}, "{\"draftUid\":5}");
        });
        velmail::ComposeScreen *screen = pushed(env);
        type(screen, QStringLiteral("Hi"));
        clock.advance(3000ms);
        QVERIFY(kWaitFor([&] { return held != nullptr; }));
        // Minimised while the first save has not answered: its uid goes with the second.
        QPointer<velmail::ComposeScreen> guard(screen);
        // Detached because it cannot finish before the held save has answered; awaiting it here
        // would block the test before it could respond.
        kDetach(screen->minimize(), QStringLiteral("test"));
        kDrainEvents();
        // Still one request after the events have run, so the save made by minimising is waiting
        // for its turn.
        QCOMPARE(env.to("draft").size(), 1);
        held->respond(200, {{"Content-Type", "application/json"}}, "{\"draftUid\":5}");
        QVERIFY(kWaitFor([&] { return env.to("draft").size() == 2; }));
        QCOMPARE(jsonOf(env.to("draft").last()).value("draftUid").toInteger(), 5);
        // The screen may be deleted or just hidden by now. The guard turns null on deletion, so
        // both cases are checked without touching a dead object.
        QVERIFY(kWaitFor([&] { return !guard || !guard->isVisible(); }));
        QCOMPARE(snackText(env), QStringLiteral("Draft saved in Drafts."));
    }

    void attachmentLimits()
    {
        MailEnv env;
        QTemporaryDir dir;
        QStringList paths;
        for (int i = 0; i < 3; ++i) {
            paths.append(dir.filePath(QStringLiteral("f%1.txt").arg(i)));
            QFile file(paths.last());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        velmail::ComposeScreen *screen = pushed(env);
        // The limit is 25 × 1024 × 1024 = 26,214,400 bytes and includes that size itself; one byte
        // more is refused, although the rounded text still says 25.0 MB. The size is taken from
        // the argument, so a one-byte file can stand behind it.
        QVERIFY(screen->addAttachment(QStringLiteral("exact.bin"), 26'214'400, paths.at(0)));
        QVERIFY(!screen->addAttachment(QStringLiteral("big.bin"), 26'214'401, paths.at(0)));
        QCOMPARE(snackText(env),
                 QStringLiteral("big.bin · 25.0 MB — is larger than the 25 MB per-file limit"));
        // Eight more files, which with exact.bin makes nine and leaves one place for the picker's
        // three.
        for (int i = 1; i < 9; ++i)
            QVERIFY(screen->addAttachment(QStringLiteral("a%1").arg(i), 10, paths.at(0)));
        FixedPicker picker;
        picker.files = paths;
        // The instance is shared by the whole process and points to a local object, so it is reset
        // right after use; otherwise later code would reach a picker that no longer exists.
        KFilePicker::setInstance(&picker);
        kAwait(screen->pickFiles());
        KFilePicker::setInstance(nullptr);
        // Of the three files picked only f0.txt is taken, with its size of 1 read from disk. The
        // others are left out with one notice, and the nine already there are kept.
        QCOMPARE(screen->attachments().size(), 10);
        QCOMPARE(screen->attachments().last().name, QStringLiteral("f0.txt"));
        QCOMPARE(screen->attachments().last().size, 1);
        QCOMPARE(snackText(env), QStringLiteral("Limit of 10 files per message"));
    }

    void modesStartFromTheSource()
    {
        velmail::MailMessage source;
        // Prefixes in any letter case, several in a row, one with a space before its colon and one
        // with none after. All of them go before the new "Re: " or "Fwd: " is put in front.
        source.subject = QStringLiteral("RE: fwd : Re:Budget");
        source.fromName = QStringLiteral("Ana");
        source.fromAddr = QStringLiteral("Ana@Velmar.test");
        // Holds the sender in another letter case and Bob twice, once with a leading space, so
        // trimming and comparing without case are both needed to get each address once.
        source.allRecipients = {QStringLiteral("ana@velmar.test"), QStringLiteral("Bob@x.test"),
                                QStringLiteral(" bob@x.test"), QStringLiteral("carla@y.test")};
        const QString me = QStringLiteral("ana@velmar.test");
        // Reply to all on my own message: nobody in To, the others once in Cc.
        const velmail::ComposeDefaults all =
            velmail::composeDefaults(velmail::ComposeMode::ReplyAll, source, me);
        QCOMPARE(all.to, QString());
        QCOMPARE(all.cc, QStringLiteral("bob@x.test, carla@y.test"));
        QCOMPARE(all.subject, QStringLiteral("Re: Budget"));
        const velmail::ComposeDefaults reply =
            velmail::composeDefaults(velmail::ComposeMode::Reply, source, me);
        // A plain reply to one's own mail still goes to the sender; only reply to all leaves one's
        // own address out.
        QCOMPARE(reply.to, QStringLiteral("Ana <ana@velmar.test>"));
        QCOMPARE(velmail::composeDefaults(velmail::ComposeMode::Forward, source, me).subject,
                 QStringLiteral("Fwd: Budget"));

        MailEnv env;
        source.text = QStringLiteral("The numbers.");
        velmail::ComposeInput input;
        input.mode = velmail::ComposeMode::Forward;
        input.source = source;
        velmail::ComposeScreen *forward = pushed(env, input);
        QVERIFY(forward->quoteText().startsWith(QStringLiteral("\n\n----- Original message")));
        // The quote keeps the subject as it was received; only the new mail's own subject line is
        // cleaned.
        QVERIFY(forward->quoteText().endsWith(QStringLiteral("Subject: RE: fwd : Re:Budget\n\n"
                                                             "The numbers.")));
        // The quoted sender keeps its original letter case, unlike the lower-cased address in the
        // reply, and its angle brackets are escaped because this is HTML.
        QVERIFY(forward->quoteHtml().contains(QStringLiteral("From: Ana &lt;Ana@Velmar.test&gt;")));
        QCOMPARE(forward->subject()->text(), QStringLiteral("Fwd: Budget"));
        // The values a caller gives come back the same.
        const velmail::ComposeInput again = velmail::ComposeInput::fromValues(input.toValues());
        QCOMPARE(again.mode, velmail::ComposeMode::Forward);
        QCOMPARE(again.source->allRecipients, source.allRecipients);
        // Fields never set must come back unset and not as empty text, so that the composer can
        // still tell "not given" from "given as empty".
        QVERIFY(!again.to && !again.subject);
    }

    // The editor drops the image and keeps the text, so the user is told through a notice. Once
    // hidden, the notice does not come back.
    void imagesInADraftAreNamedOnce()
    {
        MailEnv env;
        velmail::ComposeInput input;
        input.bodyHtml = QStringLiteral("<p>Hi <img src=\"cid:1\"></p>");
        velmail::ComposeScreen *screen = pushed(env, input);
        QCOMPARE(screen->body()->text(), QStringLiteral("Hi"));
        QVERIFY(kWaitFor([&] {
            return snackText(env).startsWith(QStringLiteral("This draft has images in the body."));
        }));
        KSnackBar::hide(env.window.get());
        kDrainEvents();
        QCOMPARE(snackText(env), QString());
    }

    void closingAsksAndKeepsTheDraft()
    {
        KManualClock clock;
        MailEnv env;
        env.server->on("POST", kApi + "draft", KScript::json(200, "{\"draftUid\":9}"));
        // Empty: closes without asking and saves nothing.
        velmail::ComposeScreen *empty = pushed(env);
        QPointer<velmail::ComposeScreen> emptyGuard(empty);
        kDetach(empty->close(), QStringLiteral("test"));
        // True when the screen has been deleted or is no longer on top, since closing may come
        // before the deletion.
        QVERIFY(kWaitFor([&] { return !emptyGuard || topComposer(env) != emptyGuard; }));
        QVERIFY(env.to("draft").isEmpty());

        velmail::ComposeScreen *screen = pushed(env);
        // Text in the subject alone is enough to make the composer ask before it closes.
        screen->subject()->setText(QStringLiteral("Budget"));
        kDetach(screen->close(), QStringLiteral("test"));
        QPushButton *ok = nullptr;
        QVERIFY(kWaitFor([&] {
            ok = env.window->findChild<QPushButton *>(QStringLiteral("velmail-confirm-ok"));
            return ok != nullptr;
        }));
        // The first label inside the dialog is its title.
        QVERIFY(env.window->findChild<QWidget *>(QStringLiteral("velmail-confirm"))
                    ->findChildren<QLabel *>()
                    .first()
                    ->text()
                    .contains(QStringLiteral("Close message")));
        ok->click();
        // The clock is never advanced in this test, so this save cannot come from the pause after
        // typing: it is the one made by confirming.
        QVERIFY(kWaitFor([&] { return env.to("draft").size() == 1; }));
        QCOMPARE(jsonOf(env.to("draft").first()).value("subject").toString(),
                 QStringLiteral("Budget"));
        QVERIFY(kWaitFor([&] { return topComposer(env) == nullptr; }));
    }

    void aReadOnlyMailboxSeesTheLock()
    {
        // Here the test signs in by itself, because the "me" answer has to name the active account
        // among the read-only ones before the composer is built.
        MailEnv env(false);
        env.server->on("POST", kApi + "auth/sso/exchange",
                       KScript::json(200, "{\"token\":\"K1\"}"));
        env.server->on("GET", kApi + "me",
                       KScript::json(200, "{\"email\":\"ana@velmar.test\",\"activeAccount\":"
                                          "\"arquivo@velmar.test\",\"readOnlyAccounts\":"
                                          "[\"arquivo@velmar.test\"]}"));
        kAwait(env.state().startEmbedded(env.host));
        velmail::ComposeScreen *screen = pushed(env);
        QVERIFY(screen->readOnly());
        // The lock takes the place of the form, so there is no editor and no button to minimise,
        // and closing needs no question.
        QVERIFY(!screen->editor());
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("velmail-cp-readonly")));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("velmail-cp-title"))->text(),
                 QStringLiteral("New message"));
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("velmail-cp-min")));
        screen->findChild<QToolButton *>(QStringLiteral("velmail-cp-close"))->click();
        QVERIFY(kWaitFor([&] { return topComposer(env) == nullptr; }));
    }

    void sendWaitsAndCanBeUndone()
    {
        KManualClock clock;
        MailEnv env;
        velmail::ComposeInput input;
        input.to = QStringLiteral("Bob Souza <bob@souza.test>");
        input.cc = QStringLiteral("carla@dias.test");
        input.bcc = QStringLiteral("d@x.test");
        input.subject = QStringLiteral("Plan");
        input.bodyHtml = QStringLiteral("<b>Hi</b>");
        input.quotedHtml = QStringLiteral("<p>old</p>");
        // Nothing is uploaded in this test, so the path need not lead to a real file; it only has
        // to come back unchanged.
        input.attachments = {{QStringLiteral("a.txt"), 3, QStringLiteral("/tmp/a.txt")}};
        input.draftUid = 44;
        input.mode = velmail::ComposeMode::ReplyAll;
        velmail::ComposeScreen *screen = pushed(env, input);
        QPointer<velmail::ComposeScreen> guard(screen);
        // The composer closes at once while the mail waits, so what the user gets back on undo is
        // a new composer filled from the kept input.
        screen->send();
        QVERIFY(kWaitFor([&] { return !guard || topComposer(env) != guard; }));
        QCOMPARE(snackText(env), QStringLiteral("Sending in 5 s…"));
        // Less than the six seconds after which a mail goes out, so the notice and its undo button
        // are still there.
        clock.advance(4000ms);
        KSnackBar::current(env.window.get())->actionButton()->click();
        // Long past the send moment, to show that the job was cancelled and not merely put off.
        clock.advance(10'000ms);
        kDrainEvents();
        QVERIFY(env.to("send").isEmpty());
        QCOMPARE(snackText(env),
                 QStringLiteral("Sending cancelled. The message is back for you to edit."));
        velmail::ComposeScreen *again = nullptr;
        QVERIFY(kWaitFor([&] { return (again = topComposer(env)) != nullptr; }));
        // Compares every field with the input handed over at the start; the helper took a copy, so
        // it is unchanged. The draft uid matters too: without it, the next save would start a
        // second draft.
        QCOMPARE(again->to()->header(), *input.to);
        QCOMPARE(again->cc()->header(), *input.cc);
        QCOMPARE(again->bcc()->header(), *input.bcc);
        QCOMPARE(again->subject()->text(), *input.subject);
        QCOMPARE(again->body()->toHtml(), input.bodyHtml);
        QCOMPARE(again->quoteHtml(), input.quotedHtml);
        QVERIFY(again->attachments() == input.attachments);
        QCOMPARE(again->draftUid(), input.draftUid);
        QCOMPARE(again->mode(), velmail::ComposeMode::ReplyAll);
        // The Cc and Bcc lines are open because both hold something; hidden, they would leave
        // recipients the user cannot see.
        QVERIFY(again->showCc() && again->showBcc());
    }

    // Follows one mail from the countdown through upload, notices and contact offer. The notices
    // come one after another on the clock: "Sent ✓", the warning 400 ms later, and the question
    // about the contact 3000 ms after that.
    void sentMailReportsAndOffersAContact()
    {
        KManualClock clock;
        MailEnv env;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.txt"));
        {
            // The braces close the file before it is used, so its content is on disk when the
            // upload reads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the plan");
        }
        env.server->on("POST", kApi + "send", KScript::json(200, "{\"savedToSent\":false}"));
        env.server->on("GET", kApi + "contacts",
                       KScript::json(200, "{\"contacts\":[{\"email\":\"Bob@souza.test\","
                                          "\"name\":\"Bob Souza\",\"saved\":false}]}"));
        env.server->on("POST", kApi + "contacts/save", KScript::json(200, "{\"ok\":true}"));
        velmail::ComposeInput input;
        input.to = QStringLiteral("bob@souza.test");
        input.subject = QStringLiteral("Plan");
        input.bodyHtml = QStringLiteral("Hi");
        input.draftUid = 12;
        velmail::ComposeScreen *screen = pushed(env, input);
        // The name differs from the file's own, "plan.txt", to show that the upload uses the name
        // given here and reads the content from the path.
        QVERIFY(screen->addAttachment(QStringLiteral("plano.txt"), 8, path));
        screen->send();
        // One millisecond short of the six seconds the mail waits, so the next step of 1 ms marks
        // the exact send moment.
        clock.advance(5999ms);
        kDrainEvents();
        QVERIFY(env.to("send").isEmpty());
        clock.advance(1ms);
        QVERIFY(kWaitFor([&] { return env.to("send").size() == 1; }));
        const KLocalHttpRequest sent = env.to("send").first();
        QCOMPARE(kSampleFormField(sent, "to"), QStringLiteral("bob@souza.test"));
        QCOMPARE(kSampleFormField(sent, "subject"), QStringLiteral("Plan"));
        QCOMPARE(kSampleFormField(sent, "body"), QStringLiteral("Hi"));
        QCOMPARE(kSampleFormField(sent, "bodyHtml"), QStringLiteral("Hi"));
        QCOMPARE(kSampleFormField(sent, "draftUid"), QStringLiteral("12"));
        const QList<KSamplePart> parts = *kSampleMultipart(sent);
        int files = 0;
        for (const KSamplePart &part : parts) {
            if (part.name == u"files") {
                ++files;
                QCOMPARE(part.fileName, QStringLiteral("plano.txt"));
                QCOMPARE(part.value, QByteArray("the plan"));
            }
        }
        // One part, so the file is attached once and nothing else goes out under the name "files".
        QCOMPARE(files, 1);
        QVERIFY(kWaitFor([&] { return snackText(env) == QStringLiteral("Sent ✓"); }));
        clock.advance(400ms);
        QVERIFY(snackText(env).startsWith(QStringLiteral("Sent, but")));
        clock.advance(3000ms);
        QVERIFY(kWaitFor(
            [&] { return snackText(env) == QStringLiteral("Add Bob Souza to contacts?"); }));
        QCOMPARE(env.to("contacts").first().queryValue("q"), QStringLiteral("bob@souza.test"));
        KSnackBar::current(env.window.get())->actionButton()->click();
        QVERIFY(kWaitFor([&] { return env.to("contacts/save").size() == 1; }));
        // The address saved is the recipient's, in lower case, while the name comes from the
        // contact that was looked up.
        QCOMPARE(jsonOf(env.to("contacts/save").first()),
                 QJsonObject({{"email", "bob@souza.test"}, {"name", "Bob Souza"}}));
        QVERIFY(kWaitFor([&] { return snackText(env) == QStringLiteral("Contact added ✓"); }));
    }

    // Only an explicit false brings the warning; an answer that says nothing about the Sent folder
    // counts as success.
    void sentNoticesFollowTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("not saved to Sent")
            << QByteArray("{\"savedToSent\":false}")
            << QStringList{"Sent ✓", "Sent, but I could not save it to Sent right now"};
        QTest::newRow("no word on Sent") << QByteArray("{}") << QStringList{"Sent ✓"};
    }
    void sentNoticesFollowTheAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, notices);
        KManualClock clock;
        MailEnv env;
        env.server->on("POST", kApi + "send", KScript::json(200, answer));
        // Sent to oneself: no contact is offered.
        velmail::ComposeInput input;
        input.to = QStringLiteral("ana@velmar.test");
        velmail::ComposeScreen *screen = pushed(env, input);
        QStringList seen;
        screen->send();
        clock.advance(6000ms);
        // The countdown is itself a notice, so the wait passes over it and ends at the first one
        // that follows.
        QVERIFY(kWaitFor([&] {
            return !snackText(env).isEmpty() && snackText(env) != QStringLiteral("Sending in 5 s…");
        }));
        seen.append(snackText(env));
        clock.advance(400ms);
        kDrainEvents();
        // Without a second notice the bar may still show the first, so a text is added only when
        // it has changed.
        if (snackText(env) != seen.last())
            seen.append(snackText(env));
        QCOMPARE(seen, notices);
    }

    // A failed mail is not lost: the notice offers to open it again in a new composer.
    void aFailedSendCanBeOpenedAgain()
    {
        KManualClock clock;
        MailEnv env;
        env.server->on(
            "POST", kApi + "send",
            KScript::json(413, "{\"error\":\"attachment_too_large\",\"message\":\"x\"}"));
        velmail::ComposeInput input;
        input.to = QStringLiteral("bob@souza.test");
        input.subject = QStringLiteral("Plan");
        velmail::ComposeScreen *screen = pushed(env, input);
        screen->send();
        clock.advance(6000ms);
        QVERIFY(kWaitFor([&] {
            // The text is chosen by the error code in the answer, not by its message, which is
            // only "x" here.
            return snackText(env) ==
                   QStringLiteral("Failed to send: is larger than the 25 MB per-file limit");
        }));
        QPushButton *open = KSnackBar::current(env.window.get())->actionButton();
        QCOMPARE(open->text(), QStringLiteral("Open"));
        open->click();
        velmail::ComposeScreen *again = nullptr;
        QVERIFY(kWaitFor([&] { return (again = topComposer(env)) != nullptr; }));
        QCOMPARE(again->subject()->text(), QStringLiteral("Plan"));
    }

    void schedulePresets()
    {
        const QDateTime monday(QDate(2026, 12, 21), QTime(10, 15, 42));
        QCOMPARE(monday.date().dayOfWeek(), 1);
        // On a Monday, "monday8" means the Monday after, here the 28th and not the same day, whose
        // 08:00 is already past at 10:15.
        QCOMPARE(velmail::schedulePresets(monday).monday8,
                 QDateTime(QDate(2026, 12, 28), QTime(8, 0)));
        // From Sunday the 20th the next day is already the right one.
        QCOMPARE(velmail::schedulePresets(monday.addDays(-1)).monday8,
                 QDateTime(QDate(2026, 12, 21), QTime(8, 0)));
        const QDateTime lastOfJanuary(QDate(2027, 1, 31), QTime(22, 0));
        // The day after 31 January has to carry into the next month.
        QCOMPARE(velmail::schedulePresets(lastOfJanuary).tomorrow8,
                 QDateTime(QDate(2027, 2, 1), QTime(8, 0)));
        // Exactly an hour on from the given moment, with no rounding to a full hour.
        QCOMPARE(velmail::schedulePresets(lastOfJanuary).inOneHour, lastOfJanuary.addSecs(3600));
    }

    // Uses the real clock, since the dialog compares the chosen time with the current one; the
    // checks therefore leave some seconds of slack.
    void schedulingHandsTheMailOver()
    {
        MailEnv env;
        env.server->on("POST", kApi + "schedule",
                       KScript::json(200, "{\"ok\":true,\"id\":\"s9\"}"));
        velmail::ComposeInput input;
        input.to = QStringLiteral("bob@souza.test");
        input.subject = QStringLiteral("Later");
        input.attachments = {{QStringLiteral("a.txt"), 3, QStringLiteral("/tmp/a.txt")}};
        velmail::ComposeScreen *screen = pushed(env, input);
        QPointer<velmail::ComposeScreen> guard(screen);
        // Detached because the call stays open as long as the dialog does, and the test has to
        // work the dialog meanwhile.
        kDetach(screen->openSchedule(), QStringLiteral("test"));
        velmail::ScheduleDialog *dialog = nullptr;
        QVERIFY(kWaitFor([&] {
            dialog = env.window->findChild<velmail::ScheduleDialog *>();
            return dialog != nullptr;
        }));
        QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("velmail-sch-warning"))
                    ->text()
                    .startsWith(QStringLiteral("Attachments do NOT go with a send scheduled")));
        // The dialog opens with a time about an hour ahead; 3500 instead of 3600 seconds allows
        // for a slow run.
        QVERIFY(dialog->selected() > QDateTime::currentDateTime().addSecs(3500));

        // The pickers give a time with seconds 0.
        kDetach(dialog->pickDateTime(), QStringLiteral("test"));
        QPushButton *dayOk = nullptr;
        QVERIFY(kWaitFor([&] {
            dayOk = env.window->findChild<QPushButton *>(QStringLiteral("velmail-sch-date-ok"));
            // The button may exist before it is shown, and a click is only wanted once the picker
            // is really open.
            return dayOk && dayOk->isVisible();
        }));
        dayOk->click();
        QPushButton *timeOk = nullptr;
        QVERIFY(kWaitFor([&] {
            timeOk = env.window->findChild<QPushButton *>(QStringLiteral("time-picker-ok"));
            return timeOk && timeOk->isVisible();
        }));
        timeOk->click();
        QVERIFY(kWaitFor([&] { return dialog->selected().time().second() == 0; }));

        // Twenty seconds ahead is in the future but too near, so it is refused and the dialog
        // stays open; 31 seconds is accepted below. The least lead time lies between the two.
        dialog->select(QDateTime::currentDateTime().addSecs(20));
        dialog->confirm();
        QCOMPARE(snackText(env), QStringLiteral("pick a time in the future"));
        QVERIFY(env.window->findChild<velmail::ScheduleDialog *>());
        const QDateTime when = QDateTime::currentDateTime().addSecs(31);
        dialog->select(when);
        dialog->confirm();
        QVERIFY(kWaitFor([&] { return env.to("schedule").size() == 1; }));
        const QJsonObject body = jsonOf(env.to("schedule").first());
        // The moment goes out as milliseconds since the epoch, which does not depend on the time
        // zone, and nothing is rounded on the way.
        QCOMPARE(body.value("fireAt").toInteger(), when.toMSecsSinceEpoch());
        QCOMPARE(body.value("to").toString(), QStringLiteral("bob@souza.test"));
        QCOMPARE(body.value("subject").toString(), QStringLiteral("Later"));
        QVERIFY(kWaitFor([&] { return !guard || topComposer(env) != guard; }));
        QCOMPARE(snackText(env), QStringLiteral("Scheduled for ") + velmail::fmtWhen(when));
    }

    // A waiting mail belongs to the session it was written in, so ending the session drops it and
    // says so.
    void signingOutDropsWaitingMail()
    {
        KManualClock clock;
        MailEnv env;
        velmail::ComposeInput input;
        input.to = QStringLiteral("bob@souza.test");
        pushed(env, input)->send();
        kAwait(env.state().wipeEmbedded());
        // Moves past the send moment, so a timer left running would have sent the mail by now.
        clock.advance(6000ms);
        kDrainEvents();
        QVERIFY(env.to("send").isEmpty());
        QVERIFY(velmail::SendJob::waiting().isEmpty());
        QCOMPARE(snackText(env),
                 QStringLiteral("Not sent: the session ended before the message went."));
    }

    // The first two rows lose the token in different ways and recover it; in the third the new
    // sign-in is refused. The notice is compared as a beginning, which lets the last row leave out
    // the reason.
    void aSendDuringAReSignInWaitsForIt_data()
    {
        QTest::addColumn<bool>("pageOpenedAgain");
        QTest::addColumn<bool>("signInWorks");
        QTest::addColumn<QString>("notice");
        QTest::newRow("after a 401") << false << true << QStringLiteral("Sent ✓");
        QTest::newRow("the mail page opened again") << true << true << QStringLiteral("Sent ✓");
        QTest::newRow("a re-sign-in that fails")
            << false << false << QStringLiteral("Failed to send: ");
    }
    void aSendDuringAReSignInWaitsForIt()
    {
        QFETCH(bool, pageOpenedAgain);
        QFETCH(bool, signInWorks);
        QFETCH(QString, notice);
        KManualClock clock;
        MailEnv env(false);
        env.server->on("POST", kApi + "send", KScript::json(200, "{}"));
        env.server->on("POST", kApi + "auth/sso/exchange",
                       KScript::json(200, "{\"token\":\"K1\"}"));
        // Answers for the same route are used in turn: the first sign-in gets K1 and the second
        // this 503.
        if (!signInWorks)
            env.server->on("POST", kApi + "auth/sso/exchange",
                           KScript::json(503, "{\"error\":\"down\",\"message\":\"try later\"}"));
        env.server->on("GET", kApi + "me", KScript::json(200, "{\"email\":\"ana@velmar.test\"}"));
        kAwait(env.state().startEmbedded(env.host));
        QVERIFY(env.state().token());
        velmail::ComposeInput input;
        input.to = QStringLiteral("bob@souza.test");
        input.subject = QStringLiteral("Through a sign-in");
        pushed(env, input)->send();
        // Stops 100 ms before the send moment, so the token can be lost while the mail is still
        // waiting.
        clock.advance(5900ms);
        if (pageOpenedAgain)
            kDetach(env.state().startEmbedded(env.host), QStringLiteral("test"));
        else
            env.state().onUnauthorized();
        // Without a token the mail cannot go out yet; the job has to wait for the sign-in under
        // way and neither fail nor send without one.
        QVERIFY(!env.state().token());
        // The send moment falls inside the sign-in.
        clock.advance(100ms);
        QVERIFY(kWaitFor([&] { return velmail::SendJob::waiting().isEmpty(); }));
        QVERIFY(kSettle());
        // On failure the message shows the notice followed by the number of sign-ins and of sends.
        QVERIFY2(kWaitFor([&] { return snackText(env).startsWith(notice); }),
                 qPrintable(snackText(env) + QString::number(env.to("auth/sso/exchange").size()) +
                            QString::number(env.to("send").size())));
        // One sign-in at the start and one after the token was lost: the waiting mail joins the
        // one under way and does not start a third.
        QCOMPARE(env.to("auth/sso/exchange").size(), 2);
        if (!signInWorks) {
            QVERIFY2(env.to("send").isEmpty(), qPrintable(snackText(env)));
            // The reason is the message from the sign-in's answer, and the button is there so that
            // the mail can still be opened.
            QCOMPARE(snackText(env), QStringLiteral("Failed to send: try later"));
            QVERIFY(KSnackBar::current(env.window.get())->actionButton());
            return;
        }
        QCOMPARE(env.to("send").size(), 1);
        QCOMPARE(kSampleFormField(env.to("send").first(), "subject"),
                 QStringLiteral("Through a sign-in"));
        // The token was gone just before the send moment, so this header shows that the request
        // went out after the sign-in had brought one back.
        QCOMPARE(env.to("send").first().header("authorization"), QByteArray("Bearer K1"));
    }

    // Quitting cannot wait for the countdown, so flushAll() sends what is waiting and finishes
    // when that is done.
    void quittingSendsWaitingMailAtOnce()
    {
        KManualClock clock;
        MailEnv env;
        velmail::ComposeInput input;
        input.to = QStringLiteral("bob@souza.test");
        input.subject = QStringLiteral("Before I go");
        pushed(env, input)->send();
        QCOMPARE(velmail::SendJob::waiting().size(), 1);
        kAwait(velmail::SendJob::flushAll());
        QCOMPARE(env.to("send").size(), 1);
        QCOMPARE(kSampleFormField(env.to("send").first(), "subject"),
                 QStringLiteral("Before I go"));
        clock.advance(6000ms);
        kDrainEvents();
        // The six seconds have now passed as well and there is still one request: the flushed job
        // no longer has a timer that would send the mail twice.
        QCOMPARE(env.to("send").size(), 1);
    }
};

QTEST_MAIN(TestMailCompose)
#include "tst_mail_compose.moc"
