// The overlay controller's queue: punch cards one after the other with their display times and
// voices, the note after a card, badges and their caps, the process sound, the material card
// behind a punch card, and the previews.
#include "../support/manual_clock.h"
#include "../support/screen_test_env.h"
#include "overlay_test_support.h"

#include "core/realtime.h"
#include "kits/tv_overlays/tv_overlays.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// Texts for the punch block, in the single-quoted form that kJ takes. The phrase "p" has a text
// here because punch() uses it by default, while "early" and "interval_return" have none among the
// phrases. The tests of the note read welcome, thanks and the action labels from this copy, and
// the previews read demo.
const char *const kPunchCopy =
    "{'phrases':{'ontime':'Bom dia','p':'Hello','out_overtime':'Thanks for the extra hours'},"
    "'actions':{'in':'Clock-in','out':'Clock-out','interval_return':'Back from break'},"
    "'welcome':'Welcome','thanks':'Thanks','demo':'Demo'}";

// With the defaults the phrase has a text in kPunchCopy, so the card asks for a voice. The name
// "Ana" comes back in the note after the card.
kjson::Object punch(const char *id, const char *action = "in", const char *phrase = "p")
{
    return kjson::Object{{"id", id}, {"action", action}, {"phrase", phrase}, {"name", "Ana"}};
}

// Wraps events in the shape of a feed answer: the rules at the top, and the copy and the events
// under "punch". The events keep the order given, which is the order in which the cards are
// expected.
kjson::Object answerWith(const char *rules, QList<kjson::Object> events,
                         const char *copy = kPunchCopy)
{
    kjson::Object out;
    out["rules"] = kJ(rules);
    kjson::Object block;
    block["copy"] = kJ(copy);
    kjson::Array list;
    for (const kjson::Object &event : events)
        list.push_back(event);
    block["events"] = std::move(list);
    out["punch"] = std::move(block);
    return out;
}

// Gives the badges in display order as ids, with "~" after those that are on their way out. One
// list comparison thus checks order, presence and leaving state together: "1~", "2" means that
// badge 1 is leaving and badge 2 stays.
QStringList idsOf(const VudProcessBadges &badges)
{
    QStringList out;
    for (const auto &badge : badges)
        out << badge->event->id + (badge->leaving ? "~" : "");
    return out;
}

QStringList idsOf(const VudPunchBadges &badges)
{
    QStringList out;
    for (const auto &badge : badges)
        out << badge->event->id + (badge->leaving ? "~" : "");
    return out;
}

// Builds an answer with count process events whose ids run upwards from the given start: count 3
// gives 1, 2, 3, and count 1 from 10 gives 10. The ids are numbers here, yet the tests compare
// them as text, so the controller has to turn them into strings.
kjson::Object processAnswer(const char *rules, int count, int from = 1)
{
    kjson::Object out;
    out["rules"] = kJ(rules);
    kjson::Object block = kJ("{'copy':{'start':'Start'}}");
    kjson::Array list;
    for (int i = 0; i < count; ++i)
        list.push_back(kjson::Object{{"id", from + i}, {"process", "cut"}, {"name", "Ana"}});
    block["events"] = std::move(list);
    out["process"] = std::move(block);
    return out;
}

} // namespace

// Runs the real controller on a hand-moved clock, with a source that answers from a lambda and a
// player that records what it was asked to play. A test normally sets the answer and the screen
// through open(), moves time with advance(), and reads the controller's observable values. Both
// helpers drain the event loop, since the work started by an answer or a timer has to finish
// before a value is compared.
class TstTvOverlayQueue : public QObject {
    Q_OBJECT

private:
    // Has to exist before the controller and outlive it, so init() makes it first and cleanup()
    // removes it last.
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KScreenTestEnv> m_env;
    // Shared with the controller, so a test can swap the answer or complete a recorded play while
    // the controller is running.
    std::shared_ptr<OverlayTestSource> m_source;
    std::shared_ptr<OverlayTestSounds> m_sounds;
    std::unique_ptr<TvOverlayController> m_c;

    // Gives the answer to the request that carries "rt", which is the opening one, and an empty
    // object to the others, so later polls bring no new events. The answer is captured by value
    // because the lambda is still called after this method has returned.
    void open(kjson::Object first, const char *lang = "jp")
    {
        m_source->respond = [first](const OverlayTestSource::Call &call) {
            return call.has("rt") ? first : kjson::Object();
        };
        m_c->setScreen(QStringLiteral("sales_design_tv"), QString::fromLatin1(lang));
        kDrainEvents();
    }
    // Moves the clock by the whole span and then lets the resulting work run. Tests stop 1 ms
    // before a limit and then step over it, which pins the limit to the millisecond.
    void advance(std::chrono::milliseconds by)
    {
        m_clock->advance(by);
        kDrainEvents();
    }
    // An empty string means that no punch card is on show, so a failed comparison prints the id or
    // nothing instead of reading a null card.
    [[nodiscard]] QString shownId() const
    {
        return m_c->punch().value() ? m_c->punch().value()->event->id : QString();
    }

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<KManualClock>();
        m_env = std::make_unique<KScreenTestEnv>(QSize(800, 600));
        m_source = std::make_shared<OverlayTestSource>();
        m_sounds = std::make_shared<OverlayTestSounds>();
        m_c = std::make_unique<TvOverlayController>(m_source, overlayTestAudio(m_sounds));
    }
    // Takes things down in the reverse of the order in init(): the controller goes while the
    // environment and the clock it runs on still exist.
    void cleanup()
    {
        m_c.reset();
        m_env.reset();
        m_clock.reset();
    }

    void oldPunchesAreDropped()
    {
        // A call on show holds the queue back while the events age.
        auto call = std::make_shared<VudCallState>();
        // The call is set before the screen opens, so the very first answer already finds the
        // queue held.
        call->event = std::make_shared<kjson::Object>(kJ("{'id':'c1'}"));
        m_c->call().set(call);
        const kjson::Object first = answerWith("{'punch':true}", {punch("old")});
        const kjson::Object second = answerWith("{'punch':true}", {punch("young")});
        int asked = 0;
        m_source->respond = [&asked, first, second](const OverlayTestSource::Call &) {
            ++asked;
            // The answers go by request number: the first brings "old", the second "young", and
            // later ones are empty, so the queue stays at two during the long wait.
            return asked == 1 ? first : asked == 2 ? second : kjson::Object();
        };
        m_c->setScreen(QStringLiteral("sales_design_tv"), QStringLiteral("jp"));
        kDrainEvents();
        advance(6s); // "young" arrives
        QCOMPARE(m_c->punchQueued(), 2);
        advance(179s);
        m_c->call().set(nullptr);
        // Clearing the call does not run the queue step by itself, so both events are still
        // queued, even the one past its age.
        QCOMPARE(m_c->punchQueued(), 2);
        // A preview runs the queue step now: "old" is 185 s old and goes, "young" (179 s)
        // shows; the preview waits behind it.
        QVERIFY(m_c->previewPunch());
        QCOMPARE(shownId(), QString("young"));
        // The one left is the preview. Had "old" been kept, it would have been on show and two
        // would wait.
        QCOMPARE(m_c->punchQueued(), 1);
    }

    // The empty text and the 30 characters both give 14 s, so short texts share a lower bound. The
    // rate depends on the language: 100 Japanese characters get 18 s, while 200 Portuguese ones
    // get 17 s.
    void displayTime_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("ms");
        QTest::newRow("jp 30") << "jp" << 30 << 14000;
        QTest::newRow("jp 100") << "jp" << 100 << 18000;
        QTest::newRow("pt 200") << "pt" << 200 << 17000;
        QTest::newRow("pt 600") << "pt" << 600 << 40000;
        QTest::newRow("en empty") << "en" << 0 << 14000;
    }
    void displayTime()
    {
        QFETCH(QString, lang);
        QFETCH(int, points);
        QFETCH(int, ms);
        // Kanji outside the basic plane count as one code point each.
        QString phrase;
        // The two kinds of kanji alternate, one taking two UTF-16 units and the other one. For 100
        // points the string is 150 units long, so a count by QString::size() would give a longer
        // time than the row expects.
        for (int i = 0; i < points; ++i)
            phrase += i % 2 ? QStringLiteral("山") : QString::fromUcs4(U"\U00020B9F", 1);
        kjson::Object first = answerWith("{'punch':true}", {punch("1")});
        kjson::Object copy = kJ(kPunchCopy);
        // The phrases are replaced as a whole, so "p" is the single phrase left and its length
        // alone decides the time. With 0 points its text is empty.
        kjson::Object phrases;
        phrases["p"] = kjson::jstr(phrase);
        copy["phrases"] = std::move(phrases);
        first["punch"].as_object()["copy"] = copy;
        open(first, lang.toLatin1().constData());
        QVERIFY(m_c->punch().value());
        QCOMPARE(m_c->punch().value()->duration.count(), ms);
        // The recorded voice is not completed in this test, so nothing shortens the card and it
        // stays for its full duration.
        advance(std::chrono::milliseconds(ms - 1));
        QVERIFY(m_c->punch().value());
        advance(1ms);
        QVERIFY(!m_c->punch().value());
    }

    // The first three rows fit one rule: the card goes 1.8 s after the voice, but not before 6.5 s
    // and not after its own 14 s. So 9 s gives 10.8 s, 3 s would give 4.8 s and is raised to 6.5
    // s, and 13 s would give 14.8 s and is held at 14 s. A failed voice leaves the time as it was.
    void theVoiceShortensTheCard_data()
    {
        QTest::addColumn<int>("endsAt");
        QTest::addColumn<bool>("played");
        QTest::addColumn<int>("goneAt");
        QTest::newRow("ends at 3 s") << 3000 << true << 6500;
        QTest::newRow("ends at 9 s") << 9000 << true << 10800;
        QTest::newRow("ends at 13 s") << 13000 << true << 14000;
        QTest::newRow("failed") << 2000 << false << 14000;
    }
    void theVoiceShortensTheCard()
    {
        QFETCH(int, endsAt);
        QFETCH(bool, played);
        QFETCH(int, goneAt);
        open(answerWith("{'punch':true}", {punch("1")}));
        QCOMPARE(m_sounds->plays.size(), 1);
        const auto voice = m_sounds->plays.constFirst();
        // The address is built from the screen, the TV language and the phrase key, not from the
        // phrase's text.
        QCOMPARE(voice->url, QString("https://acme.brisel.test/voice/sales_design_tv/jp/p"));
        QCOMPARE(voice->limit, 40s);
        QCOMPARE(voice->headers.value(0).second, QString("Bearer T"));
        advance(std::chrono::milliseconds(endsAt));
        // Completing the recorded play is what tells the controller that the voice has ended. The
        // value says whether it was heard, and false must not shorten the card.
        voice->done.complete(played);
        kDrainEvents();
        // Goes to 1 ms before the expected end, counted from the opening: for the first row 6500 -
        // 3000 - 1 = 3499 ms more, which is 6499 ms in all.
        advance(std::chrono::milliseconds(goneAt - endsAt - 1));
        QVERIFY(m_c->punch().value());
        advance(1ms);
        QVERIFY(!m_c->punch().value());
        // The end stops the player.
        QVERIFY(m_sounds->stops >= 1);
    }

    // Going out takes the "thanks" text and coming in takes "welcome", while a return from a break
    // falls back to the label of its action. An action without a label gives an empty message, but
    // the note still appears with the name.
    void theNoteFollowsTheCard_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("out") << "out"
                             << "Thanks";
        QTest::newRow("in") << "in"
                            << "Welcome";
        QTest::newRow("break") << "interval_return"
                               << "Back from break";
        QTest::newRow("unknown") << "whatever"
                                 << "";
    }
    void theNoteFollowsTheCard()
    {
        QFETCH(QString, action);
        QFETCH(QString, message);
        const QByteArray actionBytes = action.toLatin1();
        open(answerWith("{'punch':true}", {punch("1", actionBytes.constData())}));
        // The note belongs after the card, so it must not be there while the card is on show.
        QVERIFY(!m_c->punchNote().value());
        // "Hello" is short and its voice is left unfinished, so the card lasts the minimum of 14
        // s.
        advance(14s);
        QVERIFY(!m_c->punch().value());
        QCOMPARE(m_c->punchNote().value(), std::optional(VudPunchNote{"Ana", message}));
        // The note lasts 10 s from the end of the card: still there at 9999 ms and gone 1 ms
        // later.
        advance(9999ms);
        QVERIFY(m_c->punchNote().value());
        advance(1ms);
        QVERIFY(!m_c->punchNote().value());
    }

    // Covers the priority between the kinds of card: the material event arrives together with two
    // punches, and has to wait until both have been shown.
    void cardsFollowOneAnotherAndMaterialWaits()
    {
        kjson::Object first =
            answerWith("{'punch':true,'material':true}", {punch("1"), punch("2")});
        first["material"] = kJ("{'copy':{'arrived':'Arrived'},"
                               "'recent':[{'id':'m0','item':'Bolt'}],"
                               "'events':[{'id':'m1','kind':'arrived',"
                               "'requester_photo':'/system/people/7.jpg'}]}");
        open(first);
        QCOMPARE(shownId(), QString("1"));
        QVERIFY(!m_c->material().value());
        advance(14s);
        QVERIFY(!m_c->punch().value());
        // Between two cards the screen stays free for 900 ms, so the second one appears 14.9 s
        // after the first. The material card must not slip into that gap.
        advance(899ms);
        QVERIFY(!m_c->punch().value());
        advance(1ms);
        QCOMPARE(shownId(), QString("2"));
        QVERIFY(!m_c->material().value());
        // Covers the 14 s of the second card and the 900 ms pause after it in a single step.
        advance(14'900ms);
        // After the second card the queue step shows the material card (no punch waits).
        QVERIFY(!m_c->punch().value());
        const auto material = m_c->material().value();
        QVERIFY(material);
        // The answer holds a path without a host. The controller has to make it absolute through
        // the source before the card gets it.
        QCOMPARE(material->event->requesterPhoto,
                 QString("https://acme.brisel.test/system/people/7.jpg"));
        QCOMPARE(material->recent.size(), 1);
        QCOMPARE(material->duration, 9s);
        advance(8999ms);
        QVERIFY(m_c->material().value());
        advance(1ms);
        QVERIFY(!m_c->material().value());
    }

    // In badge style the punches skip the card queue, so both appear in the same step. Each stays
    // for 8 s, is then marked as leaving, and is removed 260 ms later.
    void badgeModeShowsEveryPunchAtOnce()
    {
        open(answerWith("{'punch':true,'punch_style':'badge'}", {punch("1"), punch("2")}));
        QVERIFY(!m_c->punch().value());
        QCOMPARE(idsOf(m_c->punchBadges().value()), (QStringList{"1", "2"}));
        advance(8s);
        QCOMPARE(idsOf(m_c->punchBadges().value()), (QStringList{"1~", "2~"}));
        advance(260ms);
        QVERIFY(m_c->punchBadges().value().isEmpty());
    }

    // Four punch badges may stay at once. The fifth marks the oldest as leaving instead of
    // removing it, so the list holds five entries for the 260 ms of the exit.
    void theFifthPunchBadgeMakesTheOldestLeave()
    {
        open(answerWith("{'punch':true,'punch_style':'badge'}",
                        {punch("1"), punch("2"), punch("3"), punch("4"), punch("5")}));
        QCOMPARE(idsOf(m_c->punchBadges().value()), (QStringList{"1~", "2", "3", "4", "5"}));
        advance(259ms);
        QCOMPARE(m_c->punchBadges().value().size(), 5);
        advance(1ms);
        QCOMPARE(idsOf(m_c->punchBadges().value()), (QStringList{"2", "3", "4", "5"}));
    }

    // The limit is held between 1 and 5 and is 3 when the rules give none. Each row sends one
    // event more than its limit, so exactly the oldest badge must be leaving: with 9 the limit is
    // 5, and of six badges the first goes.
    void processBadgeCaps_data()
    {
        QTest::addColumn<QByteArray>("rules");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("max 2") << QByteArray("'process_max':2") << 3 << QStringList{"1~", "2", "3"};
        QTest::newRow("max 0 is 1") << QByteArray("'process_max':0") << 2 << QStringList{"1~", "2"};
        QTest::newRow("max 9 is 5")
            << QByteArray("'process_max':9") << 6 << QStringList{"1~", "2", "3", "4", "5", "6"};
        QTest::newRow("default 3") << QByteArray("'x':0") << 4 << QStringList{"1~", "2", "3", "4"};
    }
    void processBadgeCaps()
    {
        QFETCH(QByteArray, rules);
        QFETCH(int, count);
        QFETCH(QStringList, shown);
        const QByteArray json = "{'process':true," + rules + "}";
        open(processAnswer(json.constData(), count));
        QCOMPARE(idsOf(m_c->processBadges().value()), shown);
    }

    // The time is held between 4 s and 20 s, with 8 s when the rules give none. The default row
    // passes an unrelated key so that the text joined below stays valid JSON.
    void processDisplayTime_data()
    {
        QTest::addColumn<QByteArray>("rules");
        QTest::addColumn<int>("ms");
        QTest::newRow("1000 is 4000") << QByteArray("'process_ms':1000") << 4000;
        QTest::newRow("default") << QByteArray("'x':0") << 8000;
        QTest::newRow("99000 is 20000") << QByteArray("'process_ms':99000") << 20000;
    }
    void processDisplayTime()
    {
        QFETCH(QByteArray, rules);
        QFETCH(int, ms);
        const QByteArray json = "{'process':true," + rules + "}";
        open(processAnswer(json.constData(), 1));
        advance(std::chrono::milliseconds(ms - 1));
        QCOMPARE(idsOf(m_c->processBadges().value()), (QStringList{"1"}));
        advance(1ms);
        // At the end of its time the badge is marked as leaving and is still in the list.
        QCOMPARE(idsOf(m_c->processBadges().value()), (QStringList{"1~"}));
    }

    void badgesTogetherMakeOneSound()
    {
        QList<std::shared_ptr<KLocalHttpExchange>> streams;
        m_env->server->onRaw(
            "GET", "/rt/events", [&streams](std::shared_ptr<KLocalHttpExchange> exchange) {
                streams.append(exchange);
                // Keeps the response open as an event stream. The line written next starts with a
                // colon, which makes it a comment in that format, so it reaches the client without
                // being an event.
                exchange->startStream(200, {{"Content-Type", "text/event-stream"}});
                exchange->write(": hi\n\n");
            });
        const char *rules =
            "{'process':true,'process_sound':true,'process_sound_url':'/sounds/ding.ogg'}";
        kjson::Object first = processAnswer(rules, 3);
        first["rt"] = kJ("{'token':'abc'}");
        int next = 10;
        m_source->respond = [first, rules, &next](const OverlayTestSource::Call &call) {
            if (call.has("rt"))
                return first;
            // Every later poll brings one process event with a new id, so it counts as a new
            // badge. The rules are taken out, so the sound settings have to last from the first
            // answer.
            kjson::Object poll = processAnswer(rules, 1, next++);
            poll.erase("rules");
            return poll;
        };
        m_c->setScreen(QStringLiteral("factory_v3_tv"), QStringLiteral("jp"));
        kDrainEvents();
        QCOMPARE(m_c->processBadges().value().size(), 3);
        QCOMPARE(m_sounds->plays.size(), 1);
        QCOMPARE(m_sounds->plays.constFirst()->url,
                 QString("https://acme.brisel.test/sounds/ding.ogg"));
        QCOMPARE(m_sounds->plays.constFirst()->limit, 5s);
        // The connection comes up through the local server, not through the manual clock, so it
        // has to be waited for. Before that a poke would have no stream to write to.
        QVERIFY(kWaitFor([this] { return m_c->live().value(); }));
        VudRealtime *client = m_c->realtime();
        // Writes one event and waits until the client has read its three lines: event, data and
        // the blank line that ends it. Without that wait the clock could move before the event is
        // known, and the poll would come too late.
        const auto poke = [&streams, client] {
            const quint64 read = client->linesRead();
            streams.constFirst()->write("event: fab_process\ndata: {}\n\n");
            return kWaitFor([client, read] { return client->linesRead() >= read + 3; });
        };
        advance(800ms);
        QVERIFY(poke());
        advance(400ms); // a badge 1.2 s after the sound: none
        // The default limit is 3, so the new badge makes the oldest leave. That one is still in
        // the list, which makes four.
        QCOMPARE(m_c->processBadges().value().size(), 4);
        QCOMPARE(m_sounds->plays.size(), 1);
        // Brings the clock to 1.6 s after the first sound. The poke and the next 400 ms then put
        // the new badge at 2 s, far enough from that sound for another one.
        advance(400ms);
        QVERIFY(poke());
        advance(400ms); // 2 s after the sound: one
        QCOMPARE(m_sounds->plays.size(), 2);
        // Previews make no sound.
        QVERIFY(m_c->previewProcess());
        advance(2s);
        QCOMPARE(m_sounds->plays.size(), 2);
    }

    // A preview needs a screen and the texts of a feed answer, and returns false until it has
    // both.
    void punchPreviewsCycleThePhrases()
    {
        QVERIFY(!m_c->previewPunch()); // no screen
        m_c->setScreen(QStringLiteral("other_tv"), QStringLiteral("jp"));
        kDrainEvents();
        QVERIFY(!m_c->previewPunch()); // no texts yet
        open(answerWith("{'punch':true,'punch_style':'badge'}", {}));
        QStringList phrases;
        // Five previews exceed the limit of four badges, but no time passes, so the leaving first
        // one is still listed and all five phrases can be read. The cycle has four phrases, so the
        // fifth preview starts again at "ontime".
        for (int i = 0; i < 5; ++i)
            QVERIFY(m_c->previewPunch());
        for (const auto &badge : m_c->punchBadges().value()) {
            phrases << badge->event->phrase;
            QVERIFY(badge->event->demo);
            QCOMPARE(badge->event->name, QString("VELMAR"));
            QCOMPARE(badge->event->location, QString("Demo"));
        }
        QCOMPARE(phrases,
                 (QStringList{"ontime", "early", "out_overtime", "interval_return", "ontime"}));
        const auto third = m_c->punchBadges().value().at(2)->event;
        // The action has to suit the phrase: "out_overtime" belongs to a clock-out.
        QCOMPARE(third->action, QString("out"));
        // A preview card plays no voice when its phrase has no text, and leaves no note.
        QVERIFY(m_sounds->plays.isEmpty());
    }

    void materialAndProcessPreviews()
    {
        kjson::Object first;
        first["rules"] = kJ("{'process':true,'material':true,'process_filter':'columns'}");
        first["material"] = kJ("{'copy':{'arrived':'Arrived','unit':'pcs'}}");
        first["process"] = kJ("{'copy':{'start':'Started','complete':'Done'},'catalog':["
                              "{'key':'bend','slug':'b','label':'Bending','color':'#7C3AED'},"
                              "{'key':'cut','slug':'c','label':'Cutting','icon':'fa-scissors'}]}");
        // With the filter "columns" the rules limit processes to the slugs set here. Only "c" is
        // set, so the previews must use Cutting and leave out Bending, although Bending comes
        // first in the catalog.
        VudProcessColumns::instance().set(QStringList{"c"});
        open(first);
        QVERIFY(m_c->previewMaterial());
        const auto material = m_c->material().value();
        QVERIFY(material);
        QCOMPARE(material->event->title, QString("Arrived"));
        // The unit comes from the copy of the answer, the number from the preview itself.
        QCOMPARE(material->event->qty, QString("3 pcs"));
        QCOMPARE(material->event->item, QString("SS400 PL t9×1219×2438"));
        // One call adds three badges, one for each action. The copy has no text for "pause", so
        // its label falls back to the action's own key, while the process label and icon come from
        // the catalog.
        QVERIFY(m_c->previewProcess());
        QStringList labels;
        for (const auto &badge : m_c->processBadges().value())
            labels << badge->event->action + "/" + badge->event->actionLabel + "/" +
                          badge->event->processLabel + "/" + badge->event->processIcon;
        QCOMPARE(labels, (QStringList{"start/Started/Cutting/fa-scissors",
                                      "pause/pause/Cutting/fa-scissors",
                                      "complete/Done/Cutting/fa-scissors"}));
    }
};

QTEST_MAIN(TstTvOverlayQueue)
#include "tst_tv_overlay_queue.moc"
