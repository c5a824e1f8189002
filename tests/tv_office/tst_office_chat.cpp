// The conversation with an office agent or about a task: the access step and its texts, the
// thread or task key of each load, the reload schedule (4 s, 500 ms during a turn, paused
// while the application is not active), the messages shown, the list that follows or stays,
// sending with its nonce, proposals, read-only sources, and the panel the office opens.
// Everything goes through the office host's source to the loopback server; timers run on the
// manual clock.
#include "test_support.h"

#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_office/office_city.h"
#include "kits/tv_office/office_hud.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/tv_office.h"
#include "manual_clock.h"
#include "screen_test_env.h"
#include "screens/hosts/office_screen.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace std::chrono_literals;
using namespace ai_office;

namespace {

// Reads and sends share this path: the method tells them apart, and the `call` parameter names the
// document.
const QString kOffice = QStringLiteral("/api/mobile/brisel/v1/office_v3.php");

// Passes reading on to a real source and offers nothing for sending, so the conversation can load
// with it but has to refuse to post.
class ReadOnlySource final : public AiScreenSource {
public:
    // The parameters are taken by value, so they belong to the coroutine and stay valid while it
    // is suspended. The inner source has to outlive the reading, which is why cleanup() deletes
    // the chat before this object.
    QCoro::Task<kjson::Object> get(QString screen, QString call, QString lang,
                                   std::optional<kjson::Object> extra) override
    {
        QCoro::Task<kjson::Object> reading =
            m_inner.get(std::move(screen), std::move(call), std::move(lang), std::move(extra));
        kjson::Object answer = co_await std::move(reading);
        co_return answer;
    }

private:
    OfficeV3Source m_inner;
};

// Text that is not a JSON object gives an empty one, so a slip in a test's JSON appears as missing
// fields and not as a crash.
kjson::Object parsed(const QByteArray &json)
{
    const std::optional<kjson::Value> value = kjson::parse(json);
    return value && value->is_object() ? value->as_object() : kjson::Object();
}

/// A version 2 thread of `count` messages "m0" … with the given turn state.
QByteArray talkThread(int count, const QByteArray &turn = "done", const QByteArray &more = {})
{
    // The ids count from 0, with even ones from the user and odd ones from the agent.
    // talkThread(3) gives m0 (user), m1 (agent) and m2 (user), so a test can tell from the texts
    // which part of a thread is shown.
    QByteArray messages;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            messages += ',';
        messages += R"({"id":)" + QByteArray::number(i) + R"(,"role":")" +
                    (i % 2 ? "agent" : "user") + R"(","text":"m)" + QByteArray::number(i) + R"("})";
    }
    // `more` is placed after the messages and before the closing brace, so it has to begin with a
    // comma.
    return R"({"thread":"agent:7","capabilities":{"can_talk":true},"turn":{"state":")" + turn +
           R"("},"messages":[)" + messages + "]" + more + "}";
}

} // namespace

// The server's answers are kept in members and read when a request arrives, so a test changes a
// member and then moves the clock to the next load to see the effect. open() makes the
// conversation, settle() waits for its requests, and calls() and callOrder() read the server's log
// of what was asked.
class TstOfficeChat : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<OfficeV3Source> m_source;
    std::unique_ptr<ReadOnlySource> m_readOnly;
    // A QPointer because one test deletes the chat itself; cleanup() then deletes null, which does
    // nothing.
    QPointer<AiOfficeAgentChat> m_chat;
    // Version 2 of the talk makes the chat use the `talk` call. The two texts are what the tests
    // look for as the error line and as the label of a button.
    QByteArray m_access = R"({"allowed":true,"talk_version":2,"copy":{)"
                          R"("ov3_chat_unavailable":"Down","ov3_chat_send_note":"Note it"}})";
    int m_getStatus = 200;
    QByteArray m_talk = talkThread(2);
    QByteArray m_chatAnswer = R"({"agent":{"messages":["a","b"]}})";
    int m_postStatus = 200;
    QByteArray m_postAnswer = R"({"ok":true})";

    // Places a chat and returns it once its first load has ended. Without a source of its own a
    // test gets the one that can also send. The subject decides what is loaded: its thread if it
    // has one, or else its key.
    AiOfficeAgentChat *open(const QByteArray &subject, AiScreenSource *source = nullptr,
                            const QString &lang = QStringLiteral("jp"))
    {
        m_chat = new AiOfficeAgentChat(source ? source : m_source.get(), lang, parsed(subject),
                                       parsed(R"({"conversation":"Chat"})"));
        m_env->place(m_chat);
        // A fixed size, so that long threads have something to scroll.
        m_chat->resize(430, 600);
        AiOfficeAgentChat *chat = m_chat;
        // QVERIFY returns without a value, which this function cannot do, so the wait sits in a
        // lambda called on the spot. If it fails, the failure is recorded and the chat is returned
        // all the same.
        [&] { QVERIFY(kWaitFor([&] { return !chat->loading(); })); }();
        kDrainEvents();
        return chat;
    }
    // Moves the schedule but does not wait for the server. After a step that starts a load,
    // settle() has to follow before the result is read.
    void advance(std::chrono::milliseconds by)
    {
        m_clock->advance(by);
        kDrainEvents();
    }
    /// Waits for the chat's load that the last step started.
    void settle(AiOfficeAgentChat *chat)
    {
        // Both flags have to be down: `busy` covers the sending and `loading` the reading that
        // follows it. Waiting for one alone could end between the two.
        QVERIFY(kWaitFor([&] { return !chat->loading() && !chat->busy(); }));
        kDrainEvents();
    }
    // Filters by method too, since reading a thread and posting to it use the same `call`.
    [[nodiscard]] QList<KLocalHttpRequest> calls(const char *call, const char *method = "GET") const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kOffice)) {
            if (request.method == method &&
                request.queryValue(QStringLiteral("call")) == QLatin1String(call))
                out.append(request);
        }
        return out;
    }
    // The requests in the order of their arrival, for tests in which the sequence matters and not
    // just the number.
    [[nodiscard]] QStringList callOrder() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kOffice))
            out.append(QString::fromLatin1(request.method) + QLatin1Char(' ') +
                       request.queryValue(QStringLiteral("call")));
        return out;
    }
    // Reads the texts from the widgets rather than from the state, so it shows what the user sees.
    // Cards without a text label are passed over.
    static QStringList texts(const AiOfficeAgentChat &chat)
    {
        QStringList out;
        for (QWidget *card : chat.cards()) {
            if (auto *label = card->findChild<QLabel *>("office-chat-text"))
                out.append(label->text());
        }
        return out;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720));
        m_clock = std::make_unique<KManualClock>();
        m_source = std::make_unique<OfficeV3Source>();
        m_readOnly = std::make_unique<ReadOnlySource>();
        // Set again for each test, because the tests change these members and the one test object
        // serves them all.
        m_access = R"({"allowed":true,"talk_version":2,"copy":{)"
                   R"("ov3_chat_unavailable":"Down","ov3_chat_send_note":"Note it"}})";
        m_talk = talkThread(2);
        m_getStatus = 200;
        m_postStatus = 200;
        m_postAnswer = R"({"ok":true})";
        // Captures `this`, not copies, so each request sees the members as they are at that
        // moment.
        m_env->server->on("GET", kOffice, [this](const KLocalHttpRequest &request) {
            const QString call = request.queryValue(QStringLiteral("call"));
            // A failure hits every read, the access step included, as it would with a server that
            // is down.
            if (m_getStatus != 200)
                return KScript::json(m_getStatus, "{}");
            if (call == u"access")
                return KScript::json(200, m_access);
            if (call == u"talk")
                return KScript::json(200, m_talk);
            if (call == u"chat")
                return KScript::json(200, m_chatAnswer);
            // This document and the next are for the test that boots a whole office view; the chat
            // alone does not depend on them.
            if (call == u"layout")
                return KScript::json(200, R"({"copy":{},"layout":{}})");
            if (call == u"world")
                return KScript::json(200, R"({"city":{"enabled":true,"copy":{"close":"Fechar"}}})");
            return KScript::json(200, "{}");
        });
        m_env->server->on("POST", kOffice, [this](const KLocalHttpRequest &) {
            // A failed post has an empty object as its body, so the chat gets no reason it could
            // show and has to use its own text.
            return KScript::json(m_postStatus, m_postStatus == 200 ? m_postAnswer : "{}");
        });
    }
    void cleanup()
    {
        // The chat uses its source by plain pointer and the manual clock for its schedule, so it
        // goes before all of them.
        delete m_chat.data();
        kDrainEvents();
        m_readOnly.reset();
        m_source.reset();
        m_clock.reset();
        m_env.reset();
    }

    void helpers()
    {
        QCOMPARE(kjson::serialize(cityMap(nullptr)), QByteArray("{}"));
        // "l" mixes two objects with a number and a text, "m" is an object where a list is
        // expected, and "n" is a number where an object is expected. cityList() has to keep the
        // two objects and give nothing for "m"; cityMap() has to give an empty object for "n".
        const kjson::Object list = parsed(R"({"l":[{"a":1},2,"x",{"b":2}],"m":{"k":1},"n":3})");
        QCOMPARE(cityList(kjson::at(list, "l")).size(), 2);
        QCOMPARE(cityList(kjson::at(list, "m")).size(), 0);
        QCOMPARE(kjson::serialize(cityMap(kjson::at(list, "m"))), QByteArray(R"({"k":1})"));
        QCOMPARE(kjson::serialize(cityMap(kjson::at(list, "n"))), QByteArray("{}"));
        // Sixteen hexadecimal digits are 64 bits. Among 50 nonces spread evenly over that range a
        // repeat is practically impossible, so a smaller set at the end means that they are not
        // random.
        const QRegularExpression hex("^[0-9a-f]{16}$");
        QSet<QString> seen;
        for (int i = 0; i < 50; ++i) {
            const QString nonce = cityNonce();
            QVERIFY2(hex.match(nonce).hasMatch(), qPrintable(nonce));
            seen.insert(nonce);
        }
        QCOMPARE(seen.size(), 50);
    }

    void accessThenTheAgentsThread()
    {
        AiOfficeAgentChat *chat = open(R"({"thread":"agent:7","title":"Velia"})");
        // The access step has to come first, since its answer decides between the `talk` and the
        // `chat` call.
        QCOMPARE(callOrder(), QStringList({"GET access", "GET talk"}));
        QCOMPARE(calls("talk").first().queryValue("thread"), QString("agent:7"));
        QCOMPARE(calls("talk").first().queryValue("screen_lang"), QString("jp"));
        QVERIFY(chat->talkV2());
        QCOMPARE(chat->thread(), QString("agent:7"));
        QCOMPARE(texts(*chat), QStringList({"m0", "m1"}));
        QCOMPARE(chat->findChild<QLabel *>("office-chat-title")->text(), QString("Velia"));
        // The texts came once: the next load asks for the thread alone, 4 s later.
        QCOMPARE(chat->nextLoad(), std::optional<std::chrono::milliseconds>(4000ms));
        // One millisecond short of the period nothing may be asked; the next millisecond starts
        // the load.
        advance(3999ms);
        QCOMPARE(calls("talk").size(), 1);
        advance(1ms);
        settle(chat);
        QCOMPARE(callOrder(), QStringList({"GET access", "GET talk", "GET talk"}));
        // The server names the thread from now on.
        m_talk = R"({"thread":"agent:7b","capabilities":{"can_talk":true},"messages":[]})";
        // This load still asks for agent:7, because the new name arrives in its answer. The one
        // after it has to use agent:7b.
        advance(4000ms);
        settle(chat);
        QCOMPARE(chat->thread(), QString("agent:7b"));
        advance(4000ms);
        settle(chat);
        QCOMPARE(calls("talk").last().queryValue("thread"), QString("agent:7b"));
    }

    // An empty set of texts counts as not yet loaded, so each load goes through the access step
    // again. The subject has a key and no thread, so its thread is named after the key: T-9
    // becomes task:T-9.
    void emptyTextsAskAgainAndTasksUseTheirKey()
    {
        m_access = R"({"talk_version":2,"copy":{}})";
        m_talk = R"({"capabilities":{"can_talk":true},"messages":[]})";
        AiOfficeAgentChat *chat = open(R"({"key":"T-9","title":"Invoices"})");
        QCOMPARE(chat->thread(), QString("task:T-9"));
        QCOMPARE(calls("talk").first().queryValue("thread"), QString("task:T-9"));
        advance(4000ms);
        settle(chat);
        QCOMPARE(callOrder(), QStringList({"GET access", "GET talk", "GET access", "GET talk"}));
    }

    // Without a talk version in the access answer the chat uses the older `chat` call: messages
    // are plain texts, and sending leaves a note that is tracked by a receipt.
    void noteDialect()
    {
        m_access = R"({"copy":{"ov3_chat_pending":"Waiting"}})";
        m_chatAnswer = R"({"agent":{"messages":["a","b"]},"receipt":{"status":"pending"},)"
                       R"("capabilities":{"can_delegate":true,"bridge":{"available":true}}})";
        AiOfficeAgentChat *chat = open(R"({"key":9,"title":"Invoices"})");
        QVERIFY(!chat->talkV2());
        QCOMPARE(callOrder(), QStringList({"GET access", "GET chat"}));
        // The key is the number 9 in the subject. In the query it is text, as any query value is.
        QCOMPARE(calls("chat").first().queryValue("key"), QString("9"));
        // There is no receipt before the first note, so none may be asked for.
        QVERIFY(calls("chat").first().queryValue("receipt").isEmpty());
        QCOMPARE(texts(*chat), QStringList({"a", "b"}));
        // A note: the key goes as the server gave it; the receipt is asked for afterwards.
        m_postAnswer = R"({"ok":true,"receipt":"r1"})";
        chat->input()->setPlainText("ok");
        chat->sendButton()->click();
        settle(chat);
        const QByteArray body = calls("chat", "POST").first().body;
        const kjson::Object sent = parsed(body);
        // Compared in serialised form to tell the number 9 from the text "9": the key has to go
        // back with the type it came with.
        QCOMPARE(kjson::serialize(*kjson::at(sent, "key")), QByteArray("9"));
        QCOMPARE(kjson::str(kjson::at(sent, "op")), QString("note"));
        QCOMPARE(chat->receipt(), QString("r1"));
        // The receipt from the answer to the post goes into the load that follows, and its status
        // "pending" is shown with the text from the access step.
        QCOMPARE(calls("chat").last().queryValue("receipt"), QString("r1"));
        QCOMPARE(chat->findChild<QLabel *>("office-chat-receipt")->text(), QString("Waiting"));
        // Without a list: the subject's progress stands in.
        m_chatAnswer = R"({"agent":{}})";
        // This subject has a key and a title but no progress of its own, so a single card with the
        // title fills the place of the missing list.
        advance(4000ms);
        settle(chat);
        QCOMPARE(texts(*chat), QStringList({"Invoices"}));
    }

    // The nonce marks one message across its attempts. It is kept while the same text is tried
    // again and given up when the text changes or has been sent.
    void sendingKeepsItsNonceUntilItGoes()
    {
        AiOfficeAgentChat *chat = open(R"({"thread":"agent:7","title":"Velia"})");
        m_postStatus = 500;
        // The spaces show the difference between the two places: the body carries the trimmed
        // "oi", while the field keeps what was typed.
        chat->input()->setPlainText("  oi ");
        chat->sendButton()->click();
        settle(chat);
        QCOMPARE(calls("talk", "POST").size(), 1);
        const QByteArray first = calls("talk", "POST").first().body;
        const QString nonce = chat->nonce();
        QVERIFY(QRegularExpression("^[0-9a-f]{16}$").match(nonce).hasMatch());
        // Compared byte for byte, so the order of the fields and the absence of further ones are
        // part of the check.
        QCOMPARE(first, QByteArray(R"({"op":"talk","thread":"agent:7","lang":"jp","text":"oi",)"
                                   R"("nonce":")") +
                            nonce.toLatin1() + "\"}");
        QCOMPARE(calls("talk", "POST").first().queryValue("screen_lang"), QString("jp"));
        // The failure keeps the text and the nonce; the retry repeats it.
        QCOMPARE(chat->input()->toPlainText(), QString("  oi "));
        QCOMPARE(chat->findChild<QLabel *>("office-chat-error")->text(), QString("Down"));
        // After a failure the button has to work again, or the message could not be repeated.
        QVERIFY(chat->sendButton()->isEnabled());
        chat->sendButton()->click();
        settle(chat);
        QCOMPARE(kjson::str(kjson::at(parsed(calls("talk", "POST").last().body), "nonce")), nonce);
        // An edit makes it a new message.
        chat->input()->setPlainText("oi!");
        // Changing the text is enough to drop the nonce, before anything is sent. Otherwise the
        // new text would go out under the mark of the old one.
        QVERIFY(chat->nonce().isEmpty());
        m_postStatus = 200;
        m_postAnswer = R"({"ok":true,"turn":{"state":"running","text":"On it"}})";
        m_talk = talkThread(2, "running");
        chat->sendButton()->click();
        settle(chat);
        const kjson::Object sent = parsed(calls("talk", "POST").last().body);
        QVERIFY(kjson::str(kjson::at(sent, "nonce")) != nonce);
        QCOMPARE(kjson::str(kjson::at(sent, "text")), QString("oi!"));
        // Sent: the field empties, and a load follows at once.
        QVERIFY(chat->input()->toPlainText().isEmpty());
        QVERIFY(chat->nonce().isEmpty());
        // The clock has not been moved since the click, so this load comes from the sending itself
        // and not from the schedule.
        QCOMPARE(callOrder().last(), QString("GET talk"));
        QVERIFY(chat->error().isEmpty());
    }

    // While the agent is at work the chat reloads every 500 ms instead of every 4 s, and a second
    // message has to wait. Both follow the turn state of the last load and return to normal with
    // it.
    void aTurnReloadsFastAndBlocksSending()
    {
        m_talk = talkThread(2, "thinking");
        AiOfficeAgentChat *chat = open(R"({"thread":"agent:7"})");
        QVERIFY(chat->turnActive());
        QCOMPARE(chat->nextLoad(), std::optional<std::chrono::milliseconds>(500ms));
        QVERIFY(!chat->sendButton()->isEnabled());
        // The access answer has no text for this state, so the label shows the key itself.
        QCOMPARE(chat->findChild<QLabel *>("office-chat-turn")->text(), QString("st_thinking"));
        // With text already in the field, the button enabled at the end is down to the turn being
        // over.
        chat->input()->setPlainText("oi");
        advance(500ms);
        settle(chat);
        QCOMPARE(calls("talk").size(), 2);
        m_talk = talkThread(2, "done");
        advance(500ms);
        settle(chat);
        QVERIFY(!chat->turnActive());
        QCOMPARE(chat->nextLoad(), std::optional<std::chrono::milliseconds>(4000ms));
        QVERIFY(chat->sendButton()->isEnabled());
        QVERIFY(!chat->findChild<QLabel *>("office-chat-turn"));
    }

    void showsTheLast80AndStaysWhereTheUserScrolled()
    {
        m_talk = talkThread(120);
        AiOfficeAgentChat *chat = open(R"({"thread":"agent:7"})");
        const QStringList shown = texts(*chat);
        // Of the messages m0 to m119 the last 80 are shown, which begins at m40. Older ones are
        // left out, so the list does not grow with the thread.
        QCOMPARE(shown.size(), 80);
        QCOMPARE(shown.first(), QString("m40"));
        QCOMPARE(shown.last(), QString("m119"));
        QScrollBar *bar = chat->list()->verticalScrollBar();
        // A precondition: the steps of 200 and 60 px below need a list clearly longer than its
        // window.
        QVERIFY(bar->maximum() > 400);
        // At the end, it follows what arrives.
        QCOMPARE(bar->value(), bar->maximum());
        // Four new messages push out four old ones. The list has to move to its new end, because
        // it stood at the end before the load.
        m_talk = talkThread(124);
        advance(4000ms);
        settle(chat);
        QCOMPARE(texts(*chat).last(), QString("m123"));
        QCOMPARE(bar->value(), bar->maximum());
        // Scrolled up more than 80 px, it stays put.
        bar->setValue(bar->maximum() - 200);
        // 200 px above the end is outside the 80 px that count as the end, so the load must leave
        // the position alone while the user reads.
        const int kept = bar->value();
        m_talk = talkThread(126);
        advance(4000ms);
        settle(chat);
        QCOMPARE(texts(*chat).last(), QString("m125"));
        QCOMPARE(bar->value(), kept);
        // Within 80 px of the end counts as the end.
        bar->setValue(bar->maximum() - 60);
        // The position is now 60 px above the end, so the list follows again and closes the gap.
        m_talk = talkThread(128);
        advance(4000ms);
        settle(chat);
        QCOMPARE(bar->value(), bar->maximum());
    }

    // What a proposal offers depends on the rights, on the bridge and on the proposal's own
    // "can_note"; the test changes one of them at a time.
    void proposals()
    {
        const QByteArray offer =
            R"({"thread":"agent:7","capabilities":{"can_talk":true,"can_delegate":true,)"
            R"("bridge":{"available":true}},"subject":{"name":"Velia"},"messages":[)"
            R"({"id":12,"role":"agent","text":"Note it?","files":[{"name":"a.csv","size":2048}],)"
            R"("proposal":{"status":"open","can_note":true}}]})";
        m_talk = offer;
        AiOfficeAgentChat *chat = open(R"({"thread":"agent:7"})");
        QCOMPARE(chat->cards().size(), 1);
        QWidget *card = chat->cards().first();
        QStringList labels;
        for (QLabel *label : card->findChildren<QLabel *>())
            labels.append(label->text());
        // The message names no sender, so the agent's name has to come from the thread's subject.
        QVERIFY(labels.contains("Velia"));
        // Sizes are shown in bytes as they come: 2048 stays "2048 B" and does not become 2 kB.
        QVERIFY(labels.contains("a.csv · 2048 B"));
        auto *note = card->findChild<QPushButton *>("office-chat-send_note");
        QVERIFY(note);
        QCOMPARE(note->text(), QString("Note it"));
        QVERIFY(card->findChild<QPushButton *>("office-chat-new_task_alt"));
        QVERIFY(card->findChild<QPushButton *>("office-chat-dismiss"));
        QVERIFY(!card->findChild<QPushButton *>("office-chat-open_task"));
        note->click();
        settle(chat);
        // The id has to go back as the number 12. Both answers to a proposal name the message they
        // belong to, and a confirmation also says in which mode.
        QCOMPARE(calls("talk", "POST").last().body,
                 QByteArray(R"({"op":"confirm","message_id":12,"mode":"note","lang":"jp"})"));
        QCOMPARE(callOrder().last(), QString("GET talk"));
        // The card is fetched anew instead of through `card`, because the load after the
        // confirmation may have replaced the widgets.
        chat->cards().first()->findChild<QPushButton *>("office-chat-dismiss")->click();
        settle(chat);
        QCOMPARE(calls("talk", "POST").last().body,
                 QByteArray(R"({"op":"dismiss","message_id":12,"lang":"jp"})"));

        // Without the bridge: only dismiss; without "can_note": open a task.
        m_talk = QByteArray(offer).replace(R"("available":true)", R"("available":false)");
        advance(4000ms);
        settle(chat);
        card = chat->cards().first();
        QVERIFY(!card->findChild<QPushButton *>("office-chat-send_note"));
        QVERIFY(card->findChild<QPushButton *>("office-chat-dismiss"));
        // The change is made on a copy of the offer, since QByteArray::replace() works in place.
        // The bridge is available again here, so the missing right to note is the one difference
        // from the first offer.
        m_talk = QByteArray(offer).replace(R"("can_note":true)", R"("can_note":false)");
        advance(4000ms);
        settle(chat);
        card = chat->cards().first();
        QVERIFY(card->findChild<QPushButton *>("office-chat-open_task"));
        QVERIFY(!card->findChild<QPushButton *>("office-chat-new_task_alt"));
    }

    // Away from the foreground there is no next load at all, not just a slower one.
    void pausedWhileTheApplicationIsAway()
    {
        AiOfficeAgentChat *chat = open(R"({"thread":"agent:7"})");
        chat->setApplicationState(Qt::ApplicationInactive);
        QVERIFY(chat->paused());
        QVERIFY(!chat->nextLoad());
        // Five periods of 4 s pass without a request beyond the first.
        advance(20000ms);
        QCOMPARE(calls("talk").size(), 1);
        chat->setApplicationState(Qt::ApplicationActive);
        // No time is advanced here: coming back loads at once and then starts the usual period.
        settle(chat);
        QCOMPARE(calls("talk").size(), 2);
        QCOMPARE(chat->nextLoad(), std::optional<std::chrono::milliseconds>(4000ms));
    }

    void closedWithAReloadPendingAsksNoMore()
    {
        AiOfficeAgentChat *chat = open(R"({"thread":"agent:7"})");
        QCOMPARE(chat->nextLoad(), std::optional<std::chrono::milliseconds>(4000ms));
        // Makes sure that a timer exists before the chat goes; without it, the count of 0 below
        // would prove nothing.
        QVERIFY(m_clock->activeTimers() > 0);
        delete chat;
        kDrainEvents();
        // The timers have to end with the chat. One left behind would fire into a deleted object.
        QCOMPARE(m_clock->activeTimers(), 0);
        advance(20000ms);
        QCOMPARE(calls("talk").size(), 1);
    }

    void failuresShowAndTheScheduleGoesOn()
    {
        AiOfficeAgentChat *chat = open(R"({"thread":"agent:7"})");
        m_getStatus = 500;
        advance(4000ms);
        settle(chat);
        // The text comes from the access step of the first load, when the server still answered,
        // so it is available just when it is needed.
        QCOMPARE(chat->error(), QString("Down"));
        // An error does not end the schedule, and so the chat recovers without the user's help
        // when the server answers again.
        QCOMPARE(chat->nextLoad(), std::optional<std::chrono::milliseconds>(4000ms));
        m_getStatus = 200;
        advance(4000ms);
        settle(chat);
        QVERIFY(chat->error().isEmpty());
        QVERIFY(!chat->findChild<QLabel *>("office-chat-error"));
    }

    void readOnlyAndNoRight()
    {
        m_talk = R"({"capabilities":{"can_talk":false,"can_delegate":true},"messages":[]})";
        m_access = R"({"talk_version":2,"copy":{"ov3_chat_host":"Use the app"}})";
        AiOfficeAgentChat *chat = open(R"({"thread":"agent:7"})", m_readOnly.get());
        // isVisibleTo() asks whether the field itself is hidden within the chat, whatever the
        // state of the windows around it.
        QVERIFY(!chat->input()->isVisibleTo(chat));
        auto *line = chat->findChild<QLabel *>("office-chat-footer-line");
        QCOMPARE(line->text(), QString("Use the app"));
        // A read-only source sends nothing, whatever the server allows.
        m_talk = talkThread(1);
        advance(4000ms);
        settle(chat);
        QVERIFY(chat->input()->isVisibleTo(chat));
        chat->input()->setPlainText("oi");
        // Calls send() directly, past the button, and waits for its end. The refusal has to sit in
        // the sending itself, not just in what the interface offers.
        kAwait(chat->send());
        QVERIFY(calls("talk", "POST").isEmpty());
        QVERIFY(!chat->busy());
    }

    void inputLimits()
    {
        AiOfficeAgentChat *chat = open(R"({"thread":"agent:7"})");
        chat->input()->setPlainText(QString(4100, QLatin1Char('x')));
        // The text is cut to 4000 characters as it goes into the field, not when it is sent.
        QCOMPARE(chat->input()->toPlainText().size(), 4000);
        chat->input()->setPlainText("x");
        const int one = chat->input()->height();
        chat->input()->setPlainText("a\nb\nc\nd\ne\nf");
        QVERIFY(chat->input()->height() > one);
        // The height after six lines. Eight lines give the same, so the field has stopped growing
        // by then and scrolls inside instead of taking room from the list.
        const int four = chat->input()->height();
        chat->input()->setPlainText("a\nb\nc\nd\ne\nf\ng\nh");
        QCOMPARE(chat->input()->height(), four);
    }

    void theOfficeOpensThePanel_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("panel");
        // The panel is 430 px wide where there is room, and takes the full width of a window
        // narrower than that.
        QTest::newRow("1280") << 1280 << 430;
        QTest::newRow("400") << 400 << 400;
    }
    void theOfficeOpensThePanel()
    {
        QFETCH(int, width);
        QFETCH(int, panel);
        // The navigator is resized along with the window, because the width of the panel is
        // measured inside this environment.
        m_env->window->resize(width, 700);
        m_env->navigator->resize(width, 700);
        AiOfficeViewInput input;
        input.source = m_source.get();
        input.lang = QStringLiteral("pt");
        input.v3 = true;
        auto *view = new AiOfficeV2View(input, m_env->window.get());
        view->resize(width, 700);
        view->show();
        QVERIFY(kWaitFor([&] { return view->clock()->running(); }, 60000));
        QVERIFY(kWaitFor([&] { return !view->baking(); }, 60000));
        kDrainEvents();
        // The kind and the id of the actor make up the thread that is asked for: "agent" and 7
        // give agent:7.
        auto agent = std::make_shared<office_world::OActor>("agent", 7, kjson::Object());
        agent->name = "Velia";
        agent->visible = true;
        view->sim()->_addActor(agent);
        view->v3Select(agent, 1);
        kDrainEvents();
        KOverlayHost *host = m_env->overlays();
        // One overlay, and of the side panel kind: the office stays visible beside the
        // conversation.
        QCOMPARE(host->count(), 1);
        QCOMPARE(host->kindAt(0), KOverlayKind::SidePanel);
        QCOMPARE(host->surfaceAt(0)->width(), panel);
        QPointer<AiOfficeAgentChat> chat(
            qobject_cast<AiOfficeAgentChat *>(view->v3Ui()->talkWindow.data()));
        QVERIFY(chat);
        QVERIFY(kWaitFor([&] { return !calls("talk").isEmpty(); }));
        QCOMPARE(calls("talk").first().queryValue("thread"), QString("agent:7"));
        QCOMPARE(calls("talk").first().queryValue("screen_lang"), QString("pt"));
        // Another agent takes the panel's place.
        auto other = std::make_shared<office_world::OActor>("agent", 8, kjson::Object());
        other->visible = true;
        view->sim()->_addActor(other);
        view->v3Select(other, 2);
        kDrainEvents();
        // The count stays at one and the first chat is gone, so the panels do not pile up and the
        // old conversation stops reloading.
        QVERIFY(kWaitFor([&] { return host->count() == 1 && !chat; }));
        QVERIFY(view->v3Ui()->talkWindow);
        // The view goes (its host closed) while a conversation is open: the panel closes and
        // asks nothing more of the source.
        QPointer<AiOfficeAgentChat> open(
            qobject_cast<AiOfficeAgentChat *>(view->v3Ui()->talkWindow.data()));
        // The load has to be over before the view is deleted, so that a request still on its way
        // is not mistaken for a later one.
        QVERIFY(kWaitFor([&] { return open && !open->loading(); }));
        delete view;
        kDrainEvents();
        QVERIFY(kWaitFor([&] { return host->count() == 0; }));
        // The log is emptied after the view has gone. Any `talk` call found after these 8 s, two
        // full periods, would come from a chat that outlived it.
        m_env->server->clearRequests();
        advance(8000ms);
        QVERIFY(calls("talk").isEmpty());
    }
};

QTEST_MAIN(TstOfficeChat)
#include "tst_office_chat.moc"
