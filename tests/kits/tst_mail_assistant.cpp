// The mail assistant's chat against the loopback mail service.
#include "mail_test_env.h"

#include "core/detach.h"
#include "kits/mail/assistant_screen.h"
#include "kits/mail/common_views.h"
#include "kits/mail/compose_screen.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/reader_screen.h"
#include "manual_clock.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace mail_test;
using namespace std::chrono_literals;

namespace {

// Puts one assistant screen on the navigator of a fresh mail environment. `me` is a JSON fragment
// with a leading comma, so it can follow other members of an object; by default the chat is on and
// the assistant's name is empty.
struct ChatEnv : MailEnv {
    explicit ChatEnv(QByteArray me = ",\"chatEnabled\":true,\"assistant\":{\"name\":\"\"}")
    {
        meExtra = me;
        // The refresh is awaited after `meExtra` is set and before the screen is built, so the
        // screen starts with the chat fields already known.
        kAwait(state().refreshMe());
        screen = new velmail::AssistantScreen();
        kDetach(navigator->push(screen), QStringLiteral("test"));
        kDrainEvents();
    }
    // Works through real key events. `modifiers` go with the Return key alone, not with the text.
    // The method drains events but does not wait for an answer, so tests that need the screen
    // while it is still busy call this instead of say().
    void type(const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        screen->input()->setFocus();
        QTest::keyClicks(screen->input(), text);
        QTest::keyClick(screen->input(), Qt::Key_Return, modifiers);
        kDrainEvents();
    }
    /// Types `text`, presses Enter and waits for the reply or the failure.
    bool say(const QString &text)
    {
        int ended = 0;
        // Connected before typing, because the answer may already arrive while type() drains
        // events. The slot writes to the local `ended`, so the connection has to be cut before
        // this method returns.
        const QMetaObject::Connection counting =
            QObject::connect(screen, &velmail::AssistantScreen::sendEnded, [&] { ++ended; });
        type(text);
        // False when the send did not end in time. Success and failure of the send both count as
        // an end, so callers check messages() or the snack to tell them apart.
        const bool done = kWaitFor([&] { return ended > 0; });
        QObject::disconnect(counting);
        kDrainEvents();
        return done;
    }
    // The `messages` array from the body of the chat POST at `index`, counted from 0. The index
    // must exist, as QList::at() does not allow one out of range; a body without the array gives
    // an empty one.
    [[nodiscard]] QJsonArray history(int index) const
    {
        const QList<KLocalHttpRequest> posts = to(QStringLiteral("chat"));
        return QJsonDocument::fromJson(posts.at(index).body).object().value("messages").toArray();
    }
    // Several messages can hold labels of the same name, and the last one found is read. A missing
    // label and an empty one both give an empty string, which lets a test compare "not there"
    // without a special case.
    [[nodiscard]] QString label(const QString &name) const
    {
        const QList<QLabel *> labels = screen->findChildren<QLabel *>(name);
        return labels.isEmpty() ? QString() : labels.last()->text();
    }
    // The last button of that name, or null when there is none. Tests that click the result rely
    // on the button being there.
    [[nodiscard]] QToolButton *button(const QString &name) const
    {
        const QList<QToolButton *> buttons = screen->findChildren<QToolButton *>(name);
        return buttons.isEmpty() ? nullptr : buttons.last();
    }
    /// The service answers the next send with `reply`.
    void answers(const QByteArray &reply)
    {
        server->on("POST", kApi + "chat", KScript::json(200, reply));
    }

    velmail::AssistantScreen *screen = nullptr;
};

} // namespace

// Each slot builds its own ChatEnv, so no conversation, scripted answer or request count carries
// over from one test to the next.
class TestMailAssistant : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Pins that every send carries the whole conversation so far, not just the new message, and
    // that the reply is trimmed before it is shown and sent back.
    void theConversationGoesWholeInTurnOrder()
    {
        ChatEnv env;
        // No name reads as "Ilo"; the greeting is plain text.
        QCOMPARE(env.screen->assistantName(), QStringLiteral("Ilo"));
        QCOMPARE(env.label(QStringLiteral("velmail-chat-name")), QStringLiteral("Ilo"));
        auto *greeting = env.screen->findChild<velmail::KEmpty *>("velmail-chat-greeting");
        QVERIFY(greeting);
        QCOMPARE(greeting->title(), QStringLiteral("Ilo, your assistant"));
        QVERIFY(greeting->findChildren<QLabel *>().size() >= 2);
        bool plainWelcome = false;
        // The welcome is one of several labels in the greeting and is not looked up by name, so
        // one match among them is enough. startsWith() leaves the rest of the text free.
        for (QLabel *label : greeting->findChildren<QLabel *>())
            plainWelcome |=
                label->text().startsWith(QString::fromUtf8("Hi! I am Ilo \xf0\x9f\x92\xac"));
        QVERIFY(plainWelcome);

        // Blanks send nothing; Shift+Enter breaks the line.
        env.answers("{\"reply\":\" Oi, Ana! \"}");
        env.type(QStringLiteral("   "));
        QCOMPARE(env.to(QStringLiteral("chat")).size(), 0);
        // Emptied by hand so that no blanks are left in front of the "a" whose exact text is
        // compared below.
        env.screen->input()->clear();
        env.screen->input()->setFocus();
        QTest::keyClicks(env.screen->input(), QStringLiteral("a"));
        QTest::keyClick(env.screen->input(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(env.screen->input()->toPlainText(), QStringLiteral("a\n"));
        QCOMPARE(env.to(QStringLiteral("chat")).size(), 0);
        env.screen->input()->clear();

        QVERIFY(env.say(QStringLiteral("oi")));
        // Compared byte for byte, which also fixes the order of role and content and rules out
        // further fields in the request.
        QCOMPARE(env.to(QStringLiteral("chat")).first().body,
                 QByteArray("{\"messages\":[{\"role\":\"user\",\"content\":\"oi\"}]}"));
        QCOMPARE(env.screen->messages().size(), 2);
        QCOMPARE(env.screen->messages().at(1).text, QStringLiteral("Oi, Ana!"));
        QVERIFY(env.screen->input()->toPlainText().isEmpty());
        QVERIFY(env.say(QStringLiteral("tudo bem?")));
        QVERIFY(env.say(QStringLiteral("obrigada")));
        // Index 2 is the third send. Two finished exchanges give 2 x 2 = 4 messages and the new
        // question makes 5, so the roles alternate and both ends belong to the user.
        const QJsonArray third = env.history(2);
        QCOMPARE(third.size(), 5);
        const QStringList roles{"user", "assistant", "user", "assistant", "user"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(third.at(i).toObject().value("role").toString(), roles.at(i));
        QCOMPARE(third.at(4).toObject().value("content").toString(), QStringLiteral("obrigada"));
        // The service sent " Oi, Ana! " with blanks around it; the history carries the trimmed
        // text.
        QCOMPARE(third.at(1).toObject().value("content").toString(), QStringLiteral("Oi, Ana!"));
    }

    // Covers a reply that comes as a job: the screen polls every 1200 ms and gives up after 125
    // polls. The message then leaves the conversation and its text goes back to the input.
    void aJobIsPolledAndItsTimeoutGivesTheTextBack()
    {
        // Declared before the environment, so it is in place when the screen is created and is
        // destroyed after it.
        KManualClock clock;
        ChatEnv env;
        env.answers("{\"jobId\":\"j1\"}");
        env.server->on("GET", kApi + "chat/job/j1", KScript::json(200, "{\"pending\":true}"));
        env.type(QStringLiteral("resumo da semana"));
        // One active timer shows that the POST was answered with a job and the wait before the
        // first poll has begun. Moving the clock earlier would move it past nothing.
        QVERIFY(kWaitFor([&] { return clock.activeTimers() == 1; }));
        QVERIFY(env.screen->busy());
        QCOMPARE(env.label(QStringLiteral("velmail-chat-thinking")),
                 QString::fromUtf8("Ilo is thinking\xe2\x80\xa6"));
        QVERIFY(!env.button(QStringLiteral("velmail-chat-send"))->isEnabled());
        // Enter while the reply is awaited sends nothing and keeps the text.
        env.type(QStringLiteral("mais"));
        QCOMPARE(env.to(QStringLiteral("chat")).size(), 1);
        QCOMPARE(env.screen->input()->toPlainText(), QStringLiteral("mais"));
        // "mais" has to go, since text typed while waiting is kept in place of the message that
        // failed, and the check after the timeout expects that message.
        env.screen->input()->clear();

        // 1199 ms and then 1 ms more test both sides of the 1200 ms interval: no poll just before
        // it, one poll exactly on it.
        clock.advance(1199ms);
        kDrainEvents();
        QCOMPARE(env.to(QStringLiteral("chat/job/j1")).size(), 0);
        clock.advance(1ms);
        // Waits for the poll and also for the next timer. With the request alone, the following
        // advance could come before the screen has started its new wait.
        QVERIFY(kWaitFor([&] {
            return env.to(QStringLiteral("chat/job/j1")).size() == 1 && clock.activeTimers() == 1;
        }));
        // One poll is done, so 124 more make the 125 checked below; at 1200 ms each that is 150
        // seconds on the manual clock. The limit of 130 rounds only keeps the loop from running on
        // if the screen never gives up.
        for (int i = 0; i < 130 && env.screen->busy(); ++i) {
            clock.advance(1200ms);
            // The round in which the screen gives up leaves no timer behind, so an idle screen has
            // to end the wait too.
            QVERIFY(kWaitFor([&] { return clock.activeTimers() == 1 || !env.screen->busy(); }));
        }
        QVERIFY(kSettle());
        QCOMPARE(env.to(QStringLiteral("chat/job/j1")).size(), 125);
        QVERIFY(!env.screen->busy());
        QVERIFY(env.screen->messages().isEmpty());
        QCOMPARE(env.screen->input()->toPlainText(), QStringLiteral("resumo da semana"));
        QVERIFY(env.screen->input()->hasFocus());
        QCOMPARE(env.snack(), QStringLiteral("the AI took too long; please try again"));
        QCOMPARE(env.snackColour(), velmail::palette::kToastError);
    }

    // A failed send takes back only its own message. The earlier exchange stays, and text typed
    // during the wait is not overwritten by the message that failed.
    void aFailureKeepsWhatWasTypedMeanwhileAndTheTalkBefore()
    {
        KManualClock clock;
        ChatEnv env;
        // The two answers are used in order, one for each send: "ok" for the first and the job for
        // the second.
        env.answers("{\"reply\":\"ok\"}");
        env.answers("{\"jobId\":\"j2\"}");
        QVERIFY(env.say(QStringLiteral("primeira")));
        env.server->on("GET", kApi + "chat/job/j2", KScript::json(500, "{}"));
        env.type(QStringLiteral("segunda"));
        QVERIFY(kWaitFor([&] { return clock.activeTimers() == 1; }));
        env.screen->input()->setPlainText(QStringLiteral("outra coisa"));
        // A single step is enough, because the 500 on the first poll ends the send without another
        // wait.
        clock.advance(1200ms);
        QVERIFY(kWaitFor([&] { return !env.screen->busy(); }));
        kDrainEvents();
        QCOMPARE(env.screen->messages().size(), 2);
        QCOMPARE(env.screen->messages().last().text, QStringLiteral("ok"));
        QCOMPARE(env.screen->input()->toPlainText(), QStringLiteral("outra coisa"));
        QVERIFY(!env.snack().isEmpty());
        QCOMPARE(env.snackColour(), velmail::palette::kToastError);
    }

    void theExtrasOfAReply()
    {
        // One reply and what the screen must make of it. `fails` means that the whole send counts
        // as failed, `results` is the number of entries to click, and a null `confirm` means that
        // no action is offered.
        struct Case {
            const char *reply;
            bool fails;
            int results;
            bool notFound;
            bool draftButtons;
            const char *confirm;
        };
        // An empty result list says that nothing was found, and an entry that is no object, such
        // as the 3, is skipped. Results or a draft of the wrong type fail the whole reply, while a
        // blank draft body or a blank action just adds no buttons.
        const Case cases[] = {
            {"{\"reply\":\"r\",\"results\":[]}", false, 0, true, false, nullptr},
            {"{\"reply\":\"r\",\"results\":[{\"uid\":1,\"subject\":\"s\"},3]}", false, 1, false,
             false, nullptr},
            {"{\"reply\":\"r\",\"results\":\"x\"}", true, 0, false, false, nullptr},
            {"{\"reply\":\"r\",\"draft\":\"x\"}", true, 0, false, false, nullptr},
            {"{\"reply\":\"r\",\"draft\":{\"body\":\"   \"}}", false, 0, false, false, nullptr},
            {"{\"reply\":\"r\",\"draft\":{\"body\":\"a<b\\nc\"}}", false, 0, false, true, nullptr},
            {"{\"reply\":\"r\",\"action\":\"spam\"}", false, 0, false, false, "Move to Spam"},
            {"{\"reply\":\"r\",\"action\":\"apagar\"}", false, 0, false, false, "Delete"},
            {"{\"reply\":\"r\",\"action\":\"  \"}", false, 0, false, false, nullptr},
        };
        for (const Case &c : cases) {
            ChatEnv env;
            env.answers(c.reply);
            QVERIFY(env.say(QStringLiteral("q")));
            QCOMPARE(env.screen->messages().size(), c.fails ? 0 : 2);
            // After a failure no message is left and the question is back in the input, so there
            // are no extras to look at.
            if (c.fails) {
                QCOMPARE(env.screen->input()->toPlainText(), QStringLiteral("q"));
                continue;
            }
            // The pattern is anchored and ends in digits, so it counts the entries themselves and
            // not parts of them such as `velmail-chat-result-subject`.
            QCOMPARE(
                env.screen
                    ->findChildren<QToolButton *>(QRegularExpression("^velmail-chat-result-\\d+$"))
                    .size(),
                c.results);
            QCOMPARE(env.label(QStringLiteral("velmail-chat-notfound")),
                     c.notFound ? QStringLiteral("Nothing found.") : QString());
            QCOMPARE(env.button(QStringLiteral("velmail-chat-draft-review")) != nullptr,
                     c.draftButtons);
            QToolButton *confirm = env.button(QStringLiteral("velmail-chat-action-confirm"));
            QCOMPARE(confirm ? confirm->text() : QString(),
                     c.confirm ? QString::fromLatin1(c.confirm) : QString());
        }
    }

    void aDraftIsReviewedSentOrDiscarded()
    {
        ChatEnv env;
        env.answers("{\"reply\":\"Aqui\",\"draft\":{\"body\":\"a<b\\nc\"},\"action\":\"spam\"}");
        QVERIFY(env.say(QStringLiteral("rascunho")));
        // With no mail open there is nothing to reply to, so sending only brings up an error and
        // leaves the draft's buttons for the steps below.
        env.button(QStringLiteral("velmail-chat-draft-send"))->click();
        kDrainEvents();
        QCOMPARE(env.snack(), QStringLiteral("Open the email you want to reply to"));
        QCOMPARE(env.snackColour(), velmail::palette::kToastError);

        env.button(QStringLiteral("velmail-chat-draft-review"))->click();
        kDrainEvents();
        auto *compose = qobject_cast<velmail::ComposeScreen *>(env.navigator->top());
        QVERIFY(compose);
        // The draft is plain text and the editor takes HTML: the "<" is escaped and the line break
        // becomes a <br>, so "a<b" cannot turn into a tag.
        QCOMPARE(compose->input().bodyHtml, QStringLiteral("<div>a&lt;b<br>c</div>"));
        QVERIFY(!compose->input().to && !compose->input().subject);
        QVERIFY(compose->input().attachments.isEmpty());
        QCOMPARE(int(compose->input().mode), int(velmail::ComposeMode::NewMail));
        // Back to the chat, where the draft can still be discarded; reviewing it does not use it
        // up.
        env.navigator->pop();
        kDrainEvents();

        env.button(QStringLiteral("velmail-chat-draft-discard"))->click();
        kDrainEvents();
        QCOMPARE(env.label(QStringLiteral("velmail-chat-draft-discarded")),
                 QStringLiteral("Draft discarded."));
        QVERIFY(!env.button(QStringLiteral("velmail-chat-draft-review")));
        // Cancel takes the action's buttons away and moves nothing.
        env.button(QStringLiteral("velmail-chat-action-cancel"))->click();
        kDrainEvents();
        QVERIFY(!env.button(QStringLiteral("velmail-chat-action-confirm")));
        QVERIFY(env.screen->messages().last().handled);
        QCOMPARE(env.to(QStringLiteral("action")).size(), 0);
        QCOMPARE(env.to(QStringLiteral("action/batch")).size(), 0);
    }

    void aFoundMailOpensInItsOwnFolder()
    {
        ChatEnv env;
        env.answers("{\"reply\":\"r\",\"results\":[{\"uid\":61,\"folder\":\"INBOX.Sent\","
                    "\"subject\":\"Enviada\",\"fromName\":\"Ana Lima\"},{\"uid\":41,\"subject\":"
                    "\"Recebida\",\"fromName\":\"Carlos\"}]}");
        QVERIFY(env.say(QStringLiteral("obra")));
        // label() reads the last match, which here is the second result.
        QCOMPARE(env.label(QStringLiteral("velmail-chat-result-subject")),
                 QStringLiteral("Recebida"));
        const struct {
            const char *entry;
            // The row key is the folder, two colons and the uid. The second result names no folder
            // and is looked for in INBOX.
            const char *key;
        } opens[] = {{"velmail-chat-result-0", "INBOX.Sent::61"},
                     {"velmail-chat-result-1", "INBOX::41"}};
        for (const auto &open : opens) {
            env.button(QString::fromLatin1(open.entry))->click();
            kDrainEvents();
            auto *reader = qobject_cast<velmail::ReaderScreen *>(env.navigator->top());
            QVERIFY(reader);
            QCOMPARE(reader->rowKey(reader->row()), QString::fromLatin1(open.key));
            // Popped so that the next round finds its own reader on top and not the one just
            // checked.
            env.navigator->pop();
            kDrainEvents();
        }
    }

    void aFiledBugIsConfirmed()
    {
        ChatEnv env;
        env.answers("{\"reply\":\"Anotado\",\"bugFiled\":true}");
        QVERIFY(env.say(QStringLiteral("erro no webmail")));
        QCOMPARE(env.snack(),
                 QString::fromUtf8("\xf0\x9f\x90\x9e I reported this problem to the team."));
        QVERIFY(env.snackColour() != velmail::palette::kToastError);
    }

    void theAssistantsPictureComesWithoutCredentials()
    {
        ChatEnv env;
        QImage dot(4, 4, QImage::Format_ARGB32);
        dot.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        dot.save(&buffer, "PNG");
        env.server->on("GET", QStringLiteral("/ilo.png"), KScript::raw(200, "image/png", png));
        // Replaces the fragment given to ChatEnv. The address has blanks on both sides and must
        // still be fetched, so it has to be trimmed. It points to the mail service's own host,
        // where credentials would be easiest to send along by mistake.
        env.meExtra = ",\"chatEnabled\":true,\"assistant\":{\"name\":\"Ilo\",\"icon\":\"x\","
                      "\"avatarUrl\":\" " +
                      env.server->origin().toUtf8() + "/ilo.png \"}";
        kAwait(env.state().refreshMe());
        // A second screen is needed, as `env.screen` was built before the picture's address was
        // known.
        auto *screen = new velmail::AssistantScreen();
        kDetach(env.navigator->push(screen), QStringLiteral("test"));
        // Waiting for a first request also keeps the loop below from passing on an empty list.
        QVERIFY(kWaitFor(
            [&] { return !env.server->requestsTo(QStringLiteral("/ilo.png")).isEmpty(); }));
        for (const KLocalHttpRequest &request :
             env.server->requestsTo(QStringLiteral("/ilo.png"))) {
            QVERIFY(!request.hasHeader("authorization"));
            QVERIFY(!request.hasHeader("cookie"));
        }
    }

    void withoutTheChatNothingCanBeSent()
    {
        ChatEnv env(",\"chatEnabled\":false");
        auto *empty = env.screen->findChild<velmail::KEmpty *>("velmail-chat-unavailable");
        QVERIFY(empty);
        QCOMPARE(empty->title(), QStringLiteral("VELIA is unavailable right now"));
        QVERIFY(!env.screen->input()->isEnabled());
        QVERIFY(!env.button(QStringLiteral("velmail-chat-send"))->isEnabled());
        // Calls send() directly, past the disabled input and button, to show that it makes no
        // request by itself either.
        kAwait(env.screen->send());
        QCOMPARE(env.to(QStringLiteral("chat")).size(), 0);
    }
};

QTEST_MAIN(TestMailAssistant)
#include "tst_mail_assistant.moc"
