// The knowledge galaxy's state: boot and its retry, the feed (first answer, fresh events played
// one per 2.8 s, the seen keys, the cursor), event playback (births, pulses, waves, particles),
// the camera (plan, opening flight, flight times, portrait distances, resuming after input),
// note loading, quality drops and reboots. Answers come from the loopback server; time from
// the manual clock.
#include "test_support.h"

#include "kits/tv_ai/ai_galaxy.h"
#include "kits/tv_ai/ai_galaxy_paint.h"
#include "kits/tv_ai/ai_view_state.h"
#include "kits/tv_frame/tv_frame.h"
#include "manual_clock.h"
#include "screen_test_env.h"
#include "screens/tv_hosts/tv_screens.h"
#include "screens/tv_hosts/tv_sources.h"

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <cmath>
#include <ctime>

using namespace std::chrono_literals;
using namespace aigalaxy;

namespace {

// Boot, feed and note requests share this one path and differ by the query value "call". Counting
// requests to the path would mix them, so callsOf() filters by that value.
const QString kAi = QStringLiteral("/api/mobile/brisel/v1/ai_screens_page.php");

// `vaults` vaults "v0".."v<n−1>" of `perVault` notes each ("v<g>-<k>"); note 0 of each vault
// is its root unless `cores` is false; note 1 is a hub the others link to.
kjson::Object bootWith(int vaults, int perVault, bool cores = true)
{
    // The nodes of all vaults go into one flat list and a link is a pair of positions in that
    // list, so whoever adds or erases nodes must keep the positions that links use. Appending at
    // the end is harmless; erasing needs the links dropped too, as labelsPlaceFadeAndName does.
    kjson::Array vaultList;
    kjson::Array nodes;
    kjson::Array links;
    for (int g = 0; g < vaults; ++g) {
        kjson::Object vault;
        vault["key"] = kjson::jstr(QStringLiteral("v%1").arg(g));
        vault["color"] = "#38bdf8";
        vault["name"] = kjson::jstr(QStringLiteral("Vault %1").arg(g));
        vaultList.push_back(std::move(vault));
        // Position of this vault's note 0 in the flat list. With 12 notes per vault, vault 1
        // starts at 12, so "v1-4" is star 16 and the root of vault 2 is star 24; the tests below
        // use these sums as literals.
        const int first = int(nodes.size());
        for (int k = 0; k < perVault; ++k) {
            kjson::Array node;
            node.push_back(kjson::jstr(QStringLiteral("v%1-%2").arg(g).arg(k)));
            node.push_back(g);
            node.push_back(kjson::jstr(QStringLiteral("Note %1 of %2").arg(k).arg(g)));
            node.push_back(k == 1 ? 800 : k * 3);
            node.push_back(1.7e9 + k);
            // The level: 2 for the root, 1 for the hub, 0 for the rest. With `cores` false note 0
            // falls through to 0, so the vault has no core at all.
            node.push_back(k == 0 && cores ? 2 : k == 1 ? 1 : 0);
            nodes.push_back(std::move(node));
            // Notes 0 and 1 start no link, so a vault has perVault − 2 links: 12 notes give 10,
            // and the default three vaults give 30.
            if (k > 1) {
                kjson::Array link;
                link.push_back(first + k);
                link.push_back(first + 1);
                links.push_back(std::move(link));
            }
        }
    }
    kjson::Object out;
    out["vaults"] = std::move(vaultList);
    out["nodes"] = std::move(nodes);
    out["links"] = std::move(links);
    kjson::Object today;
    today["total"] = 12;
    out["today"] = std::move(today);
    return out;
}

// The time, the note and the kind together identify an event; the title does not count. Two calls
// that differ in the title alone therefore make the same event for the state.
kjson::Object feedEvent(const QString &at, const QString &note, const QString &kind,
                        const QString &vault = QStringLiteral("v0"),
                        const QString &title = QStringLiteral("Learned"))
{
    kjson::Object out;
    out["at"] = kjson::jstr(at);
    out["note"] = kjson::jstr(note);
    out["kind"] = kjson::jstr(kind);
    out["vault"] = kjson::jstr(vault);
    out["title"] = kjson::jstr(title);
    return out;
}

// A feed event as the state keeps it.
aigalaxy::GalaxyEvent played(const kjson::Object &event)
{
    // The result goes straight into _playEvent(), past the poll, the seen keys and the queue, so a
    // test can play an event at an exact moment.
    return aigalaxy::GalaxyEvent::fromJson(event);
}

// Events "2024-05-02 10:00:<i>" for i in [from, to), newest first.
QList<kjson::Object> updates(int from, int to)
{
    // The seconds are padded to two digits to keep the written times in a fixed form, so `to`
    // should stay at 60 or below. The notes cycle through "v0-2", "v0-3" and "v0-4": event 9 has 9
    // % 3 = 0 and updates "v0-2", while event 7 updates "v0-3".
    QList<kjson::Object> out;
    for (int i = to - 1; i >= from; --i)
        out.append(feedEvent(QStringLiteral("2024-05-02 10:00:%1").arg(i, 2, 10, QLatin1Char('0')),
                             QStringLiteral("v0-%1").arg(2 + i % 3), QStringLiteral("updated"),
                             QStringLiteral("v0"), QStringLiteral("Event %1").arg(i)));
    return out;
}

// An empty `now` leaves the field out altogether, which is the case where the cursor must stay.
// The total here is 30 while the boot payload says 12, so a test can tell which of the two answers
// the shown total came from.
QByteArray feedOf(const QList<kjson::Object> &events,
                  const QString &now = QStringLiteral("2024-03-01 00:01:00"))
{
    kjson::Array list;
    for (const kjson::Object &e : events)
        list.push_back(e);
    kjson::Object out;
    if (!now.isEmpty())
        out["now"] = kjson::jstr(now);
    out["events"] = std::move(list);
    kjson::Object today;
    today["total"] = 30;
    out["today"] = std::move(today);
    return kjson::serialize(out);
}

} // namespace

// Two kinds of time meet in these tests. The view's time moves when a test advances the manual
// clock, but answers from the loopback server arrive in real time through the event loop. So a
// test first waits for an answer with kWaitFor() or kSettle(), then moves the clock with ticks().
class TstAiGalaxy : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<DadiAiSource> m_source;
    // Holds the surface made last by makeState(). A test that makes several states overwrites it,
    // and the earlier surfaces are left to their parent, the window. The guarded pointer reads
    // null once its surface is gone, so cleanup() cannot delete it twice.
    QPointer<AiViewSurface> m_surface;
    // The answers' bodies and statuses are read when a request arrives, not when the handler is
    // installed. Changing a member between two calls is enough to change the next answer.
    QByteArray m_boot;
    QByteArray m_feed;
    int m_bootStatus = 200;
    int m_noteStatus = 200;
    int m_bootDelayMs = 0;
    // Log lines of the states made by makeState(). Tests that build a whole view replace the log
    // with an empty function, so nothing lands here for them.
    QStringList m_lines;

    // Makes a state without starting it, for tests that need to see a failing boot or texts that
    // need no model. Call start(), or use booted(), before anything that needs a running clock.
    VuridudGalaxyViewState *makeState(const QString &lang = QStringLiteral("en"))
    {
        m_surface = new AiViewSurface(m_env->window.get());
        auto *state = new VuridudGalaxyViewState(m_source.get(), lang, m_surface);
        state->log = [this](const QString &line) { m_lines.append(line); };
        // A fixed seed makes the random draws repeat from run to run, so a failure can be
        // reproduced.
        state->_rng.seed(7);
        return state;
    }
    VuridudGalaxyViewState *booted(const QString &lang = QStringLiteral("en"))
    {
        VuridudGalaxyViewState *state = makeState(lang);
        state->start();
        // QVERIFY returns without a value when it fails, which does not compile in a function that
        // returns a pointer, hence the lambda. A failure is recorded but leaves just the lambda:
        // the state is returned all the same and the test goes on.
        [&] { QVERIFY(kWaitFor([&] { return state->clock().running(); })); }();
        return state;
    }
    // Runs the clock for `seconds`, each tick a painted frame well within budget (so the
    // quality holds), unless `painted` is false.
    void ticks(VuridudGalaxyViewState *state, double seconds, bool painted = true)
    {
        // The loop ends on the state's own time, so the state's clock must be running, or _t()
        // stands still and this never returns. Time moves in whole steps of 16 ms and a span is
        // rounded up: 0.02 s takes two steps, 32 ms. The 1e-9 keeps a rounding error from adding
        // one step too many.
        const double until = state->_t() + seconds;
        while (state->_t() < until - 1e-9) {
            if (painted) {
                const AiFrameTiming frame{0, 1'000, 1'000, 2'000};
                state->clock().addTimings(std::span(&frame, 1));
            }
            m_clock->advance(16ms);
        }
    }
    // Counts since init(), which makes a new server for each test and each data row. A request
    // counts as soon as it reaches the server, before the state has handled the answer, so a check
    // on the outcome needs a kSettle() after waiting for the count.
    int callsOf(const QString &call) const
    {
        int n = 0;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kAi))
            n += request.queryValue("call") == call ? 1 : 0;
        return n;
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each row of a data-driven one.
    // The answers must be reset here because the test object, and with it what an earlier test
    // stored in these members, lives on through the run.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720));
        m_clock = std::make_unique<KManualClock>();
        m_source = std::make_unique<DadiAiSource>();
        // Three vaults of 12 notes: 36 stars and 30 links. Slots 0 to 11 belong to "v0", 12 to 23
        // to "v1" and 24 to 35 to "v2".
        m_boot = kjson::serialize(bootWith(3, 12));
        m_feed = feedOf(updates(0, 7));
        m_bootStatus = 200;
        m_noteStatus = 200;
        m_bootDelayMs = 0;
        m_lines.clear();
        m_env->server->on("GET", kAi, [this](const KLocalHttpRequest &request) {
            const QString call = request.queryValue("call");
            if (call == u"boot") {
                KScript answer = KScript::json(m_bootStatus, m_boot);
                // The delay applies to the boot answer alone, so a test can close the view while
                // its boot is still unanswered.
                answer.withDelay(m_bootDelayMs);
                return answer;
            }
            if (call == u"note") {
                kjson::Object note;
                note["learned_by"] = "owner_chat";
                note["links"] = 4;
                // The answer repeats the id it was asked for, which lets a test see which star the
                // loaded note belongs to.
                note["id"] = kjson::jstr(request.queryValue("id"));
                kjson::Object out;
                out["note"] = std::move(note);
                return KScript::json(m_noteStatus, kjson::serialize(out));
            }
            // Every call other than "boot" and "note" gets the feed, with status 200.
            return KScript::json(200, m_feed);
        });
    }
    void cleanup()
    {
        // The surface goes first, since the state was built on it and points at the source. The
        // source, the clock and the server's environment follow. In tests that never call
        // makeState() the pointer is null and the delete does nothing.
        delete m_surface.data();
        m_source.reset();
        m_clock.reset();
        m_env.reset();
    }

    // ---- Boot and feed

    void firstFeedFillsThePanelAndPlaysNothing()
    {
        VuridudGalaxyViewState *state = booted();
        QVERIFY(state->_model);
        QCOMPARE(state->_model->noteCount, 36);
        QCOMPARE(int(state->_vaults.size()), 3);
        QCOMPARE(state->_linkCount, 30);
        // The answer holds seven events. The panel keeps the newest five, Events 6 to 2, while the
        // history and the seen keys take all seven.
        QCOMPARE(int(state->_feed.size()), 5);
        QCOMPARE(state->_feed.front().title.text(), QString("Event 6"));
        QCOMPARE(int(state->_history.size()), 7);
        QCOMPARE(int(state->_seen.size()), 7);
        QVERIFY(state->_queue.empty());
        QVERIFY(state->_live);
        // 30 is the feed's total; the boot payload's 12 has been replaced.
        QCOMPARE(state->_today.total, std::optional<double>(30));
        // The feed's "now" of 2024-03-01 00:01:00 less two minutes, across the end of a leap
        // February.
        QCOMPARE(state->_since, QString("2024-02-29 23:59:00"));
        // Arrays sized for the model, spare slots unborn.
        const int n = state->_model->noteCount;
        QCOMPARE(int(state->_birth.size()), state->_model->slotCount());
        // Birth times are in the state's own seconds. 1e9 lies so far ahead that a spare slot
        // counts as unborn, and −1000 so far back that a booted star is past its birth effect.
        // Slots from `n` on are the spare ones.
        QCOMPARE(state->_birth[std::size_t(n)], 1e9);
        QCOMPARE(state->_birth[0], -1000.0);
        QCOMPARE(int(state->_wave.size()), 3);
        // Longer than the 2.8 s between two played events, so an event queued by mistake would
        // show up as an effect by now.
        ticks(state, 3);
        QCOMPARE(int(state->_feed.size()), 5);
        QVERIFY(state->_fx.empty());
        // The calls, in the view's language; the next poll asks from the cursor.
        const QList<KLocalHttpRequest> asked = m_env->server->requestsTo(kAi);
        QCOMPARE(KScreenTestEnv::ownQuery(asked.at(0)),
                 QString("screen=galaxy&call=boot&screen_lang=en"));
        QCOMPARE(KScreenTestEnv::ownQuery(asked.at(1)),
                 QString("screen=galaxy&call=feed&screen_lang=en"));
        m_feed = feedOf(updates(0, 7), QString());
        // Polls at once instead of waiting for the timer. This is the second feed request; the
        // first came with the boot and carried no "since".
        state->_pollFeed();
        QVERIFY(kWaitFor([&] { return callsOf("feed") == 2; }));
        kSettle();
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kAi).last()),
                 QString("screen=galaxy&call=feed&screen_lang=en&since=2024-02-29 23:59:00"));
        // No "now": the cursor stays.
        QCOMPARE(state->_since, QString("2024-02-29 23:59:00"));
        // The feed timer polls every 20 s.
        ticks(state, 20.1);
        kSettle();
        // The boot's request, the direct poll and one from the timer.
        QCOMPARE(callsOf("feed"), 3);
    }

    void cursorIsTwoMinutesBeforeTheServerTime_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("cursor");
        QTest::newRow("leap day") << "2024-03-01 00:01:00"
                                  << "2024-02-29 23:59:00";
        QTest::newRow("new year") << "2025-01-01 00:00:30"
                                  << "2024-12-31 23:58:30";
        // On that night Berlin's clocks jump from 02:00 to 03:00, so 02:01 does not exist there as
        // local time. The cursor must still come out as the written fields less two minutes,
        // 01:59.
        QTest::newRow("in the Berlin summer-time gap") << "2024-03-31 02:01:00"
                                                       << "2024-03-31 01:59:00";
        QTest::newRow("T form") << "2024-05-02T10:00:00"
                                << "2024-05-02 09:58:00";
        QTest::newRow("unreadable") << "yesterday"
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void cursorIsTwoMinutesBeforeTheServerTime()
    {
        QFETCH(QString, now);
        QFETCH(QString, cursor);
        // An unreadable or empty time gives no cursor. value_or() turns that into an empty string,
        // so the last two rows can share this comparison with the others.
        QCOMPARE(cursorBefore(now).value_or(QString()), cursor);
        // The machine's zone never moves the written fields, not even in a summer-time gap.
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        // The C library keeps the zone it has already read, so a changed TZ takes effect for it
        // after tzset(). The same call is needed again once the variable is put back.
        tzset();
        QCOMPARE(cursorBefore(now).value_or(QString()), cursor);
        if (zone.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        tzset();
    }

    void freshEventsPlayOldestFirstOnePerInterval()
    {
        VuridudGalaxyViewState *state = booted();
        ticks(state, 1);
        m_feed = feedOf(updates(0, 10));
        state->_pollFeed();
        // Seven of the ten events are already seen, leaving Events 7, 8 and 9. Three queued plus
        // ten in the history make 13, and waiting for the sum makes sure both have been filled.
        QVERIFY(kWaitFor([&] { return state->_queue.size() + state->_history.size() >= 13; }));
        // Queued oldest first; nothing enters the panel before it plays.
        QCOMPARE(state->_feed.front().title.text(), QString("Event 6"));
        // The history takes new events as soon as the answer is in; the panel gets each one when
        // it plays. Between the two, history and panel rightly show different newest events.
        QCOMPARE(int(state->_history.size()), 10);
        QCOMPARE(state->_history.front().title.text(), QString("Event 9"));
        // One or two steps are enough for the first queued event, as the last interval has long
        // passed. Event 7 plays and two stay queued.
        ticks(state, 0.02);
        QCOMPARE(state->_feed.front().title.text(), QString("Event 7"));
        QCOMPARE(int(state->_queue.size()), 2);
        // 2.7 s stays short of the 2.8 s interval even with the steps already run, so Event 8 must
        // still wait. The 0.15 s that follow cross the limit.
        ticks(state, 2.7);
        QCOMPARE(state->_feed.front().title.text(), QString("Event 7"));
        ticks(state, 0.15);
        QCOMPARE(state->_feed.front().title.text(), QString("Event 8"));
        ticks(state, 2.8);
        QCOMPARE(state->_feed.front().title.text(), QString("Event 9"));
        QCOMPARE(int(state->_feed.size()), 5);
        QVERIFY(state->_queue.empty());
        // The update of a known note pulsed it and waved its galaxy.
        QVERIFY(state->_wave[0] > 0);
        // A pulse holds the time it began, so above zero means it was set. The index follows from
        // Event 9: its note is "v0-" plus 2 + 9 % 3, that is slot 2.
        QVERIFY(state->_pulse[std::size_t(2 + 9 % 3)] > 0);
    }

    void aSeenEventNeverPlaysAgain()
    {
        VuridudGalaxyViewState *state = booted();
        // The same time, note and kind under another title is the same event.
        QList<kjson::Object> again = updates(0, 7);
        again.first()["title"] = "Renamed";
        m_feed = feedOf(again);
        state->_pollFeed();
        // The count shows that the second answer was asked for, and kSettle() lets the state
        // handle it. Without that an empty queue would prove nothing.
        QVERIFY(kWaitFor([&] { return callsOf("feed") == 2; }));
        kSettle();
        QVERIFY(state->_queue.empty());
        // A reboot takes its first answer into the panel without playing it.
        m_feed = feedOf(updates(0, 9));
        const std::shared_ptr<Model> before = state->_model;
        state->_boot();
        // The reboot's feed brings Events 7 and 8, which the state has not seen. They raise the
        // history from seven to nine but must not be queued. The old model is held in `before`, so
        // the new one cannot reuse its address and pass for the same.
        QVERIFY(kWaitFor([&] { return state->_history.size() == 9; }));
        QVERIFY(state->_model != before);
        QVERIFY(state->_queue.empty());
        QCOMPARE(state->_feed.front().title.text(), QString("Event 8"));
        m_feed = feedOf(updates(0, 9));
        state->_pollFeed();
        // Four feed requests: first boot, direct poll, reboot, and this poll. The last one repeats
        // what the reboot took in, so the seen keys must hold those events too.
        QVERIFY(kWaitFor([&] { return callsOf("feed") == 4; }));
        kSettle();
        QVERIFY(state->_queue.empty());
    }

    void failedBootShowsTheErrorAndRetries()
    {
        m_bootStatus = 500;
        VuridudGalaxyViewState *state = makeState();
        state->start();
        QVERIFY(kWaitFor([&] { return !state->_error.isEmpty(); }));
        QCOMPARE(state->_error, QString("Could not load the brain. Retrying…"));
        QVERIFY(!state->_model);
        QVERIFY(!state->_live);
        QVERIFY(m_lines.last().startsWith("[ai-tv] galaxy boot: "));
        // An error text may span several lines; the log entry must be a single one.
        QVERIFY(!m_lines.last().contains('\n'));
        // A payload of the wrong shape fails the same way.
        m_bootStatus = 200;
        // With two vaults the valid indices are 0 and 1. The 5 is well-formed JSON and comes with
        // status 200, so it has to be the check of the payload that rejects it.
        kjson::Object bad = bootWith(2, 3);
        // A node points past the vaults.
        bad["nodes"].as_array()[0].as_array()[1] = 5;
        m_boot = kjson::serialize(bad);
        // The retry comes 10 s after a failure, on the manual clock. Waiting for the second log
        // line as well as the second request matters, because the request is counted before its
        // answer has been read and refused.
        m_clock->advance(10s);
        QVERIFY(kWaitFor([&] { return callsOf("boot") == 2 && m_lines.size() == 2; }));
        QVERIFY(m_lines.last().contains("vault_index"));
        QVERIFY(!state->_model);
        m_boot = kjson::serialize(bootWith(2, 3));
        m_clock->advance(10s);
        QVERIFY(kWaitFor([&] { return state->_model != nullptr; }));
        // A successful retry must also clear the message of the failures before it.
        QVERIFY(state->_error.isEmpty());
        QCOMPARE(state->_tr("loading"), QString("Lighting up the stars…"));
    }

    void japaneseAsksInJp()
    {
        VuridudGalaxyViewState *state = booted(QStringLiteral("ja"));
        // The view's language code is "ja", but the server is asked for "jp"; the texts still come
        // from the Japanese table.
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kAi).at(0)),
                 QString("screen=galaxy&call=boot&screen_lang=jp"));
        QCOMPARE(state->_tr("load_error"), QString("ブレインを読み込めませんでした。再試行中…"));
    }

    // ---- Events

    void birthsPulsesAndWaves()
    {
        VuridudGalaxyViewState *state = booted();
        ticks(state, 0.5);
        const int n = state->_model->noteCount;
        qint64 micros = 1'700'000'000'000'000;
        state->wallMicros = [&micros] { return micros++; };
        // No tick runs until the "cron" event has been checked, so all births and waves up to
        // there carry exactly this time and can be compared for equality.
        const double t = state->_t();

        // A birth on a note that has a star replays the birth there.
        state->_playEvent(played(feedEvent("2024-05-02 11:00:00", "v1-4", "new", "v1", "Again")));
        QCOMPARE(state->_bornCount, 0);
        QCOMPARE(state->_birth[std::size_t(12 + 4)], t);
        QCOMPARE(int(state->_fx.size()), 3);
        // One birth at high quality gives 140 particles, the figure particleCount() returns for
        // it.
        QCOMPARE(int(state->_bursts.size()), 140);
        QCOMPARE(int(state->_eventLabels.size()), 1);
        QCOMPARE(state->_banner->title.text(), QString("Again"));
        QVERIFY(state->_shot && state->_shot->kind == u"star" && state->_shot->live);
        // "v1-4" is 12 + 4 = 16. The birth reuses the star's own slot, which is why no spare slot
        // was counted as born.
        QCOMPARE(state->_shot->star, 16);
        QCOMPARE(*state->_shot->travel, 3.2);
        QCOMPARE(state->_wave[1], t);

        // The replayed star's shot loads its note.
        QVERIFY(kWaitFor([&] { return callsOf("note") == 1; }));
        // Empty note ids give new stars under "live:" and the wall clock's microseconds.
        state->_playEvent(
            played(feedEvent("2024-05-02 11:00:01", "", "edit_create", "v2", "Fresh")));
        state->_playEvent(
            played(feedEvent("2024-05-02 11:00:02", "", "remembered", "v2", "Fresher")));
        // Born stars take the spare slots right behind the notes, in order: the first gets slot
        // 36, the second 37.
        QCOMPARE(state->_bornCount, 2);
        QCOMPARE(state->_model->ids[std::size_t(n)], QString("live:1700000000000000"));
        QCOMPARE(state->_model->ids[std::size_t(n + 1)], QString("live:1700000000000001"));
        QCOMPARE(state->_model->titles[std::size_t(n + 1)], QString("Fresher"));
        QCOMPARE(int(state->_model->galaxyOf[std::size_t(n)]), 2);
        QCOMPARE(state->_model->sizes[std::size_t(n)], 5.5);
        QCOMPARE(state->_birth[std::size_t(n)], t);
        QCOMPARE(int(state->_bornLinks.size()), 2);
        // A born star is linked from its vault's core: star 24 is the root of "v2", at 2 × 12.
        QCOMPARE(state->_bornLinks[0], std::make_pair(24, n));
        // The same id always lands on the same place.
        const double r = state->_model->polar[3 * std::size_t(n)];
        // `polar` holds three numbers per slot, the first being the distance from the galaxy's
        // centre. A born star keeps at least a quarter of the radius away from it; the 1e-9 allows
        // for rounding.
        QVERIFY(r >= 0.25 * state->_model->galaxies[2].radius - 1e-9);
        // A born star's shot shows its title but loads no note.
        QCOMPARE(state->_shot->star, n + 1);
        kSettle();
        QCOMPARE(callsOf("note"), 1);
        // The note loaded for "v1-4" must not stay on the card of the star the camera has moved on
        // to.
        QVERIFY(!state->_note);
        // Bursts never pass 600.
        for (int i = 0; i < 3; ++i)
            state->_playEvent(played(
                feedEvent(QStringLiteral("2024-05-02 11:01:0%1").arg(i), "v0-3", "proposed")));
        // Three births before this loop left 3 × 140 = 420 particles. Three more would make 840,
        // so the limit of 600 is really reached here.
        QCOMPARE(int(state->_bursts.size()), 600);

        // "cron" on a note without a star: the wave and the row only.
        const std::size_t fx = state->_fx.size();
        state->_playEvent(
            played(feedEvent("2024-05-02 11:02:00", "cron-x", "cron", "v0", "Hourly")));
        QCOMPARE(state->_fx.size(), fx);
        QCOMPARE(state->_feed.front().title.text(), QString("Hourly"));
        // An update on a note without a star pulses the core.
        ticks(state, 0.1);
        state->_playEvent(played(feedEvent("2024-05-02 11:02:01", "gone", "updated", "v1")));
        // "gone" has no star, so the pulse goes to slot 12, the core of "v1". The short run of the
        // clock above makes this time differ from that of the earlier births.
        QCOMPARE(state->_pulse[12], state->_t());
        QCOMPARE(state->_fx.size(), fx + 1);
        // An unknown vault: a row only.
        state->_playEvent(
            played(feedEvent("2024-05-02 11:02:02", "v0-2", "updated", "nowhere", "Lost")));
        QCOMPARE(state->_fx.size(), fx + 1);
        QCOMPARE(state->_feed.front().title.text(), QString("Lost"));
        QCOMPARE(int(state->_feed.size()), 5);
    }

    void withoutACoreOnlyTheWave()
    {
        // The same event as in the test above, but now there is no root to stand in for the
        // missing star, so neither a pulse nor a filament has a place to go.
        m_boot = kjson::serialize(bootWith(2, 6, false));
        VuridudGalaxyViewState *state = booted();
        ticks(state, 0.2);
        state->_playEvent(played(feedEvent("2024-05-02 11:02:01", "gone", "updated", "v1")));
        QVERIFY(state->_fx.empty());
        QCOMPARE(state->_wave[1], state->_t());
        QVERIFY(state->_bornLinks.empty());
    }

    void theThreeHundredFirstBirthPulsesTheCore()
    {
        VuridudGalaxyViewState *state = booted();
        ticks(state, 0.2);
        for (int i = 0; i < 300; ++i)
            QVERIFY(state->_birthStar(0, QStringLiteral("born-%1").arg(i), "x") >= 0);
        // The 300 spare slots are used up. −1 tells the caller that no star could be born, and
        // nothing may be written past the last slot.
        QCOMPARE(state->_birthStar(0, "one more", "x"), -1);
        // Clears what is there, so that whatever the next event adds is alone in the list.
        state->_fx.clear();
        state->_playEvent(played(feedEvent("2024-05-02 12:00:00", "born-new", "new", "v0")));
        QCOMPARE(state->_bornCount, 300);
        // With no slot left, the event still shows as a ringed pulse on star 0, the core of "v0".
        // The count of born stars and their filaments stays at 300.
        QCOMPARE(int(state->_fx.size()), 1);
        QCOMPARE(state->_fx[0].star, 0);
        QVERIFY(state->_fx[0].ring);
        QCOMPARE(int(state->_bornLinks.size()), 300);
        // Particles by quality.
        QCOMPARE(VuridudGalaxyViewState::particleCount(AiQuality::low), 40);
        QCOMPARE(VuridudGalaxyViewState::particleCount(AiQuality::mid), 80);
        QCOMPARE(VuridudGalaxyViewState::particleCount(AiQuality::high), 140);
    }

    void effectsParticlesLabelsAndBannerExpire()
    {
        VuridudGalaxyViewState *state = booted();
        ticks(state, 0.2);
        state->_playEvent(played(feedEvent("2024-05-02 11:00:00", "v1-4", "new", "v1", "Again")));
        // A copy, not a reference: the particle itself is moved on by the ticks that follow.
        const Burst first = state->_bursts.front();
        ticks(state, 1);
        QVERIFY(std::hypot(state->_bursts.front().x - first.x, state->_bursts.front().z - first.z) >
                0);
        QCOMPARE(int(state->_fx.size()), 3);
        ticks(state, 4.5); // 5.5 s: the 5 s ring is gone, every particle too
        QVERIFY(state->_fx.empty());
        QVERIFY(state->_bursts.empty());
        // The parts of one event end at different times: at 5.5 s effects and particles are gone
        // and the banner is still up, at 6.1 s the banner is gone and the label remains, and at
        // 9.1 s the label has gone as well.
        QVERIFY(state->_banner);
        ticks(state, 0.6);
        QVERIFY(!state->_banner);
        QCOMPARE(int(state->_eventLabels.size()), 1);
        ticks(state, 3);
        QVERIFY(state->_eventLabels.empty());
    }

    // ---- Camera and tour

    void planOverviewsEveryFourthGalaxy()
    {
        m_boot = kjson::serialize(bootWith(9, 3));
        VuridudGalaxyViewState *state = booted();
        // The opening flight: an overview, then straight to the first galaxy.
        QVERIFY(state->_shot);
        QCOMPARE(state->_shot->kind, QString("overview"));
        QCOMPARE(state->_shot->hold, 4.5);
        QCOMPARE(*state->_shot->travel, 6.0);
        // The opening shot already is the overview, so the plan behind it must not begin with
        // another one. A plan made later by _planTour() does begin with one, as checked below.
        QCOMPARE(state->_plan.front().kind, QString("galaxy"));
        state->_planTour();
        QStringList kinds;
        int galaxies = 0;
        // For each overview, the number of galaxy shots planned before it. Nine galaxies give 0, 4
        // and 8: one at the start and one after each full group of four.
        std::vector<int> overviewsBefore;
        for (const Shot &shot : state->_plan) {
            if (shot.kind == u"overview")
                overviewsBefore.push_back(galaxies);
            if (shot.kind == u"galaxy")
                ++galaxies;
            if (shot.kind == u"star") {
                QVERIFY(shot.star < state->_model->noteCount);
                // Level 2 is a vault's root. The tour's star shots go to other notes than that.
                QVERIFY(state->_model->levels[std::size_t(shot.star)] != 2);
            }
        }
        QCOMPARE(galaxies, 9);
        QCOMPARE(overviewsBefore, (std::vector<int>{0, 4, 8}));
        QCOMPARE(state->_plan.front().kind, QString("overview"));
        // The feed's galaxies come first: every event was in "v0".
        QCOMPARE(state->_plan[1].galaxy, 0);
    }

    void flightTimesAndArcs()
    {
        // These values lie on 2.5 + distance / 700: 350 gives 3.0, 2800 gives 6.5 and 3500 gives
        // 7.5. For 9000 the sum would be about 15.4, so the flight time is held at 7.5 s.
        QCOMPARE(travelFor(350), 3.0);
        QCOMPARE(travelFor(2800), 6.5);
        QCOMPARE(travelFor(3500), 7.5);
        QCOMPARE(travelFor(9000), 7.5);
        m_boot = kjson::serialize(bootWith(4, 5));
        VuridudGalaxyViewState *state = booted();
        ticks(state, 0.1);
        // With the camera's target at the origin, the length of the flight is simply the distance
        // of the galaxy's centre from the origin, `b` below.
        state->_targetX = state->_targetY = state->_targetZ = 0;
        Shot galaxy;
        galaxy.kind = QStringLiteral("galaxy");
        galaxy.galaxy = 2;
        galaxy.hold = 6.5;
        state->_startShot(galaxy);
        const auto [x, y, z] = state->_galCenter(2);
        const double b = std::sqrt(x * x + y * y + z * z);
        // The flight bends out by 0.38 of its length, up to 2600. The limit takes over for flights
        // longer than about 6,842.
        QCOMPARE(state->_shot->arc, std::min(0.38 * b, 2600.0));
        // The shot was given no travel time of its own, so it is filled in from the distance. The
        // opening flight and the live star shots show the other case, with set times of 6.0 and
        // 3.2 s.
        QCOMPARE(*state->_shot->travel, travelFor(b));
        QCOMPARE(state->_cardGalaxy, 2);
        Shot overview;
        overview.kind = QStringLiteral("overview");
        state->_startShot(overview);
        QCOMPARE(state->_shot->arc, 0.0);
        QCOMPARE(state->_cardGalaxy, -1);
    }

    void aShotOnTheCardsGalaxyKeepsTheNote()
    {
        VuridudGalaxyViewState *state = booted();
        ticks(state, 0.1);
        Shot galaxy;
        galaxy.kind = QStringLiteral("galaxy");
        galaxy.galaxy = 1;
        state->_startShot(galaxy);
        kjson::Object note;
        note["links"] = 3;
        state->_note = aigalaxy::GalaxyNote::fromJson(note);
        QSignalSpy changed(state, &VuridudGalaxyViewState::changed);
        // The same galaxy again. Starting the shot must not announce a change, since the card
        // stays as it is, and must not drop the note either.
        state->_startShot(galaxy);
        QCOMPARE(changed.count(), 0);
        QVERIFY(state->_note);
    }

    void aStarShotLoadsItsNoteOnce()
    {
        VuridudGalaxyViewState *state = booted();
        ticks(state, 0.1);
        Shot star;
        star.kind = QStringLiteral("star");
        star.star = 5;
        star.hold = 6;
        state->_startShot(star);
        QVERIFY(kWaitFor([&] { return state->_note.has_value(); }));
        QCOMPARE(state->_note->learnedBy, QString("owner_chat"));
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kAi).last()),
                 QString("screen=galaxy&call=note&screen_lang=en&id=v0-5"));
        Shot overview;
        overview.kind = QStringLiteral("overview");
        state->_startShot(overview);
        QCOMPARE(state->_tourStar, -1);
        state->_startShot(star);
        // Checked without waiting: the note has to come from the cache at once, and the count
        // below shows that no second request went out.
        QVERIFY(state->_note);
        QCOMPARE(callsOf("note"), 1);
        // A failed note is not cached: the next shot asks again.
        m_noteStatus = 500;
        star.star = 6;
        state->_startShot(star);
        QVERIFY(kWaitFor([&] { return callsOf("note") == 2; }));
        kSettle();
        // The failed answer leaves no note, and the repeated shot below must ask again, bringing
        // the count to three. Going through the overview first makes the second star shot a new
        // one.
        QVERIFY(!state->_note);
        state->_startShot(overview);
        state->_startShot(star);
        QVERIFY(kWaitFor([&] { return callsOf("note") == 3; }));
        // A picked star keeps its note through the tour's star shots.
        m_noteStatus = 200;
        state->_pick(7);
        QVERIFY(kWaitFor([&] { return state->_note.has_value(); }));
        QCOMPARE(state->_note->id, QString("v0-7"));
        // A pick is user input and stops the tour. It is switched back on by hand here so that the
        // star shot runs as part of the tour while the pick still stands.
        state->_tour = true;
        star.star = 8;
        state->_startShot(star);
        // The tour's star does load its note, the fifth request: one for star 5, two for star 6,
        // then 7 and 8. The answer may fill the cache but must not replace the picked star's note
        // on the card.
        QVERIFY(kWaitFor([&] { return callsOf("note") == 5; }));
        kSettle();
        QCOMPARE(state->_note->id, QString("v0-7"));
        state->_pick(-1);
        QVERIFY(!state->_note);
        QCOMPARE(state->_pickStar, -1);
    }

    void aPickedStarHoldsTheCardThroughTheTour()
    {
        using Card = VuridudGalaxyViewState::Card;
        VuridudGalaxyViewState *state = booted();
        ticks(state, 0.1);
        Shot galaxy;
        galaxy.kind = QStringLiteral("galaxy");
        galaxy.galaxy = 2;
        state->_startShot(galaxy);
        QCOMPARE(state->card(), Card::galaxy);
        state->_pick(4);
        QCOMPARE(state->card(), Card::note);
        // The tour resumes with its galaxy shots; the picked star keeps the card.
        ticks(state, 22.1);
        QVERIFY(state->_tour);
        galaxy.galaxy = 1;
        state->_startShot(galaxy);
        // The tour's galaxy is still tracked behind the pick. The pick decides what card()
        // reports, not what the tour records.
        QCOMPARE(state->_cardGalaxy, 1);
        QCOMPARE(state->card(), Card::note);
        QCOMPARE(state->cardStar(), 4);
        // A tap on empty space ends the pick; the next galaxy shot shows its card again.
        state->_pick(-1);
        QCOMPARE(state->card(), Card::none);
        ticks(state, 22.1);
        galaxy.galaxy = 0;
        state->_startShot(galaxy);
        QCOMPARE(state->card(), Card::galaxy);
    }

    void portraitViewsMoveTheCameraBack()
    {
        VuridudGalaxyViewState *state = booted();
        state->setViewSize(QSizeF(1920, 1080));
        const double overview = state->_overviewDist();
        const double galaxy = state->_galaxyDist(1);
        // On a wide view a galaxy is seen from 2.5 of its radii.
        QCOMPARE(galaxy, state->_model->galaxies[1].radius * 2.5);
        state->setViewSize(QSizeF(1080, 1920));
        // The portrait ratio is 0.5625, so the overview moves back by 1.1 / 0.5625, about 1.96
        // times, and the galaxy distance by 1.25 / 0.5625, about 2.22 times. Otherwise the narrow
        // width would cut off the sides.
        const double a = 1080.0 / 1920;
        QCOMPARE(state->_overviewDist(), overview * 1.1 / a);
        QCOMPARE(state->_galaxyDist(1), galaxy * 1.25 / a);
        // The reach of the whole scene: for each galaxy the distance of its centre from the origin
        // plus its radius, and the largest of these sums.
        double extent = 0;
        for (const Gal &g : state->_model->galaxies)
            extent =
                std::max(extent, std::sqrt(g.cx * g.cx + g.cy * g.cy + g.cz * g.cz) + g.radius);
        state->setViewSize(QSizeF(1920, 1080));
        // Dividing the reach by the tangent gives the distance at which it fills a cone with a
        // half angle of 27.5 degrees, the value written here in radians. The factor 0.86 then
        // brings the camera somewhat nearer.
        QCOMPARE(state->_overviewDist(), extent / std::tan(0.4799655442984406) * 0.86);
    }

    void theTourResumesTwentyTwoSecondsAfterInput()
    {
        VuridudGalaxyViewState *state = booted();
        ticks(state, 1);
        const double distance = state->_goalDistance;
        state->_onWheel(120);
        QVERIFY(!state->_tour);
        // One notch of 120 multiplies the distance by e^0.144, about 1.155. The result may not
        // pass 2.5 overview distances.
        QCOMPARE(state->_goalDistance,
                 std::min(distance * std::exp(120 * 0.0012), state->_overviewDist() * 2.5));
        // The exponential of −1200 is practically zero, so what remains is the lower limit of 40.
        state->_onWheel(-1e6);
        QCOMPARE(state->_goalDistance, 40.0);
        ticks(state, 21);
        QVERIFY(!state->_tour);
        // The free camera eased toward the goal.
        QVERIFY(std::abs(state->_distance - 40) < 1);
        ticks(state, 1.05);
        QVERIFY(state->_tour);
        QVERIFY(state->_shot);
        // The tour starts a new shot when it resumes instead of finishing the interrupted one. The
        // 0.02 leaves room for one 16 ms step.
        QVERIFY(state->_shot->start > state->_lastInput + 22 - 0.02);
        // A held drag keeps the camera free however long it lasts.
        state->_onScaleStart();
        AiScaleUpdate drag;
        // A drag far beyond any real one, to push the camera's tilt against its upper limit of
        // 2.9.
        drag.focalDelta = QPointF(0, -1e5);
        state->_onScaleUpdate(drag);
        QCOMPARE(state->_goalPolar, 2.9);
        ticks(state, 30);
        QVERIFY(!state->_tour);
        // The 22 s count from the release, not from the last movement: 21.5 s after it the tour is
        // still off, at 22.1 s it is back.
        state->_onScaleEnd();
        ticks(state, 21.5);
        QVERIFY(!state->_tour);
        ticks(state, 0.6);
        QVERIFY(state->_tour);
    }

    // ---- Input

    void wheelScalesTheGoalDistance_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("expected"); // a negative value: that many overview distances
        QTest::newRow("one notch down") << 1000.0 << 120.0 << 1000 * std::exp(0.144);
        QTest::newRow("one notch up") << 1000.0 << -120.0 << 1000 / std::exp(0.144);
        QTest::newRow("a delta of 100") << 1000.0 << 100.0 << 1000 * std::exp(0.12);
        QTest::newRow("a delta of -100") << 1000.0 << -100.0 << 1000 / std::exp(0.12);
        // 41 divided by about 1.155 would be 35.5, so the lower limit decides.
        QTest::newRow("never nearer than 40") << 41.0 << -120.0 << 40.0;
        // A negative start is a multiple of the overview distance as well, because that distance
        // is known only after the boot. 2.4 times 1.155 is about 2.77, above the limit of 2.5.
        QTest::newRow("never beyond 2.5 overviews") << -2.4 << 120.0 << -2.5;
    }
    void wheelScalesTheGoalDistance()
    {
        QFETCH(double, start);
        QFETCH(double, dy);
        QFETCH(double, expected);
        VuridudGalaxyViewState *state = booted();
        ticks(state, 0.5);
        // The tour must be off before the goal is set. The wheel then scales the goal written
        // here, not a distance taken over from the tour as the first input does.
        state->_userInput();
        const double overview = state->_overviewDist();
        state->_goalDistance = start < 0 ? -start * overview : start;
        state->_onWheel(dy);
        const double goal = expected < 0 ? -expected * overview : expected;
        // A relative tolerance, since the distances in the rows differ widely. The message prints
        // 17 digits, enough to tell any two doubles apart.
        QVERIFY2(std::abs(state->_goalDistance - goal) <= 1e-9 * goal,
                 qPrintable(QString::number(state->_goalDistance, 'g', 17)));
    }

    void theFirstInputStopsTheTourAndClosesItsCard()
    {
        // A whole view instead of a bare state: the wheel event has to travel through the
        // surface's own handler, including the change of sign. The view boots by itself, so
        // start() is not called.
        auto *view =
            new VuridudGalaxyView(m_source.get(), QStringLiteral("en"), {}, m_env->window.get());
        m_env->place(view);
        VuridudGalaxyViewState *state = view->state();
        state->log = [](const QString &) {};
        QVERIFY(kWaitFor([&] { return state->clock().running(); }));
        ticks(state, 0.5);
        Shot galaxy;
        galaxy.kind = QStringLiteral("galaxy");
        galaxy.galaxy = 1;
        state->_startShot(galaxy);
        QCOMPARE(state->card(), VuridudGalaxyViewState::Card::galaxy);
        const double distance = state->_distance;
        // One notch toward the user: the wheel's angle delta is −120, the view's dy +120.
        QWheelEvent wheel(QPointF(40, 40), view->surface()->mapToGlobal(QPointF(40, 40)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent() returns after the handler has run, so the state can be checked right away.
        QCoreApplication::sendEvent(view->surface(), &wheel);
        QVERIFY(!state->_tour);
        QCOMPARE(state->card(), VuridudGalaxyViewState::Card::none);
        QCOMPARE(state->_lastInput, state->_t());
        // The opening flight starts beyond the wheel's farthest goal.
        const double goal = std::min(distance * std::exp(0.144), 2.5 * state->_overviewDist());
        QVERIFY(std::abs(state->_goalDistance - goal) <= 1e-9 * goal);
        // Makes sure the case is the intended one: the limit, not the plain scaling, has decided
        // the goal. In a scene with other distances this check fails first and tells why.
        QVERIFY(goal < distance * std::exp(0.144));
        // The view uses the source it was given, so it must go before cleanup() destroys that
        // source.
        delete view;
    }

    void dragOrbitsAndPinchZooms()
    {
        VuridudGalaxyViewState *state = booted();
        ticks(state, 0.5);
        state->_userInput();
        state->_goalDistance = 100;
        state->_onScaleStart();
        QVERIFY(state->_dragging);
        const double yaw = state->_goalAzimuth;
        AiScaleUpdate drag;
        drag.focalDelta = QPointF(100, 0);
        state->_onScaleUpdate(drag);
        // 100 pixels to the right turn the goal by −0.5, that is 0.005 radians per pixel.
        QVERIFY(std::abs(state->_goalAzimuth - (yaw - 0.5)) < 1e-12);
        QCOMPARE(state->_goalDistance, 100.0);
        drag.focalDelta = QPointF(0, 1e5);
        state->_onScaleUpdate(drag);
        QCOMPARE(state->_goalPolar, 0.15);
        drag.focalDelta = QPointF(0, -1e5);
        state->_onScaleUpdate(drag);
        QCOMPARE(state->_goalPolar, 2.9);
        // A pinch scales the distance the gesture began with, no further out than at 0.2.
        AiScaleUpdate pinch;
        pinch.pointers = 2;
        // Each scale applies to the 100 the gesture began with, not to the result of the previous
        // step: 100 / 2 = 50, 100 / 0.2 = 500, and 0.1 is treated as 0.2. Back at scale 1 the goal
        // is 100 again, which a running product would not give.
        for (const auto &[scale, goal] : {std::pair{2.0, 50.0}, std::pair{0.2, 500.0},
                                          std::pair{0.1, 500.0}, std::pair{1.0, 100.0}}) {
            pinch.scale = scale;
            state->_onScaleUpdate(pinch);
            QCOMPARE(state->_goalDistance, goal);
        }
        // Held: the tour waits however long; 22 s after the end it takes over again.
        ticks(state, 30);
        QVERIFY(!state->_tour);
        state->_onScaleEnd();
        QVERIFY(!state->_dragging);
        ticks(state, 21.9);
        QVERIFY(!state->_tour);
        ticks(state, 0.2);
        QVERIFY(state->_tour);
    }

    void aTapPicksTheNearestVisibleStar_data()
    {
        // Stars as (slot, x, y); the tap at (100, 100). A negative slot counts from the end of
        // the notes (−1: the first spare slot, −301: the first other point).
        QTest::addColumn<QList<QPointF>>("stars");
        QTest::addColumn<QList<int>>("indices");
        QTest::addColumn<int>("expected");
        QTest::newRow("25.9 px") << QList<QPointF>{{125.9, 100}} << QList<int>{3} << 3;
        // The reach is 26 pixels with the limit itself excluded: 25.9 still picks, 26 does not.
        QTest::newRow("26 px") << QList<QPointF>{{126, 100}} << QList<int>{3} << -1;
        // Slot 2 is 10 pixels away and slot 9, at (104, 103), is 5 pixels away. The higher slot
        // wins here, so distance comes before order.
        QTest::newRow("the nearer of two")
            << QList<QPointF>{{110, 100}, {104, 103}} << QList<int>{2, 9} << 9;
        QTest::newRow("equal distance: the lower slot")
            << QList<QPointF>{{90, 100}, {110, 100}} << QList<int>{5, 2} << 2;
        // −1000 stands for the first spare slot. The rows are made without a model, so they cannot
        // name the slot by number.
        QTest::newRow("a star born live") << QList<QPointF>{{101, 100}} << QList<int>{-1} << -1000;
        QTest::newRow("no other point") << QList<QPointF>{{101, 100}} << QList<int>{-301} << -1;
    }
    void aTapPicksTheNearestVisibleStar()
    {
        QFETCH(QList<QPointF>, stars);
        QFETCH(QList<int>, indices);
        QFETCH(int, expected);
        VuridudGalaxyViewState *state = booted();
        PaintData &data = *state->_paintData;
        const int n = state->_model->noteCount;
        // Hides all points first, so that the ones listed in the row are the only candidates.
        std::fill(data.vis.begin(), data.vis.end(), std::uint8_t(0));
        // Turns a negative entry into a slot past the notes: −1 gives n, the first spare slot, and
        // −301 gives n + 300, the first point behind the 300 spare ones. Points from there on can
        // be drawn but not picked.
        const auto slotOf = [n](int slot) { return slot >= 0 ? slot : n - 1 - slot; };
        for (qsizetype i = 0; i < stars.size(); ++i) {
            const auto slot = std::size_t(slotOf(indices.at(i)));
            QVERIFY(slot < data.vis.size());
            data.vis[slot] = 1;
            data.sx[slot] = float(stars.at(i).x());
            data.sy[slot] = float(stars.at(i).y());
        }
        // An invisible star under the tap is never picked.
        data.sx[0] = 100;
        data.sy[0] = 100;
        QCOMPARE(data.pick(QPointF(100, 100)), expected == -1000 ? n : expected);
    }

    void aTapClosesInToHalfTheGalaxy_data()
    {
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("goal");
        QTest::addColumn<double>("expected");
        // The goal becomes half the galaxy's radius, but at least 45, and a tap never moves the
        // camera out: 300 gives 150, 60 would give 30 and is raised to 45, and a goal of 30 stays.
        QTest::newRow("radius 300") << 300.0 << 5000.0 << 150.0;
        QTest::newRow("radius 60: no nearer than 45") << 60.0 << 5000.0 << 45.0;
        QTest::newRow("already nearer") << 300.0 << 30.0 << 30.0;
    }
    void aTapClosesInToHalfTheGalaxy()
    {
        QFETCH(double, radius);
        QFETCH(double, goal);
        QFETCH(double, expected);
        VuridudGalaxyViewState *state = booted();
        ticks(state, 0.5);
        const int star = 14;
        // Star 14 is "v1-2". Its galaxy's radius is written straight into the model, so the row
        // decides the size, not the layout.
        state->_model->galaxies[state->_model->galaxyOf[star]].radius = radius;
        state->_userInput();
        state->_goalDistance = goal;
        state->_pick(star);
        QCOMPARE(state->_goalDistance, expected);
        QCOMPARE(state->_followStar, star);
        QCOMPARE(state->_pickStar, star);
    }

    void aTapShowsTheStarThenItsNoteOnce()
    {
        VuridudGalaxyViewState *state = booted();
        ticks(state, 0.5);
        // The tour may already have loaded a star's note. Such a note would show at once from the
        // cache, without the request this test counts.
        int star = 0;
        while (state->_noteCache.contains(state->_model->ids[std::size_t(star)]))
            ++star;
        const QString id = state->_model->ids[std::size_t(star)];
        QVERIFY(kSettle());
        const int before = callsOf("note");
        state->_pick(star);
        // The card shows the star at once; its note follows.
        QCOMPARE(state->card(), VuridudGalaxyViewState::Card::note);
        QCOMPARE(state->cardStar(), star);
        // The answer can arrive when the event loop runs, which has not happened since the pick,
        // so the card must show the star without its note.
        QVERIFY(!state->_note);
        QVERIFY(kWaitFor([&] { return state->_note.has_value(); }));
        QCOMPARE(callsOf("note"), before + 1);
        const QList<KLocalHttpRequest> requests = m_env->server->requestsTo(kAi);
        QCOMPARE(requests.last().queryValue("call"), QString("note"));
        QCOMPARE(requests.last().queryValue("id"), id);
        QCOMPARE(state->_note->id, id);
        // A second tap on it asks nothing.
        state->_pick(star);
        QVERIFY(state->_note.has_value());
        QVERIFY(kSettle());
        QCOMPARE(callsOf("note"), before + 1);
        // Empty space closes the card; the tour stays off.
        state->_pick(-1);
        QCOMPARE(state->card(), VuridudGalaxyViewState::Card::none);
        QVERIFY(!state->_note);
        QVERIFY(!state->_tour);
    }

    void aTapBeforeTheFirstPaintOpensNothing()
    {
        auto *view =
            new VuridudGalaxyView(m_source.get(), QStringLiteral("en"), {}, m_env->window.get());
        // The view is sized but not shown, so its clock runs while nothing has been painted and no
        // star has a place on screen yet.
        view->resize(1280, 720);
        VuridudGalaxyViewState *state = view->state();
        state->log = [](const QString &) {};
        QVERIFY(kWaitFor([&] { return state->clock().running(); }));
        QCOMPARE(view->surface()->paintCount(), 0);
        QVERIFY(view->surface()->onTap);
        view->surface()->onTap(QPointF(640, 400));
        // The tap still counts as input and stops the tour, although there is nothing to pick.
        QVERIFY(!state->_tour);
        QCOMPARE(state->_pickStar, -1);
        QCOMPARE(state->card(), VuridudGalaxyViewState::Card::none);
        QVERIFY(kSettle());
        QCOMPARE(callsOf("note"), 0);
        delete view;
    }

    // ---- The top bar

    void theTopBarShowsWhatTheHostOffers_data()
    {
        QTest::addColumn<bool>("close");
        QTest::addColumn<bool>("languages");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("pills");
        QTest::addColumn<QString>("selected");
        const QStringList four{"JP", "PT", "EN", "TL"};
        QTest::newRow("ja lights JP") << true << true << "ja" << four << "JP";
        QTest::newRow("no close action") << false << true << "pt" << four << "PT";
        QTest::newRow("no language action") << true << false << "en" << QStringList() << "";
        QTest::newRow("neither") << false << false << "tl" << QStringList() << "";
    }
    void theTopBarShowsWhatTheHostOffers()
    {
        QFETCH(bool, close);
        QFETCH(bool, languages);
        QFETCH(QString, lang);
        QFETCH(QStringList, pills);
        QFETCH(QString, selected);
        // A host function left empty means the host does not offer that action, and the bar must
        // then show no control for it.
        VaduHost host;
        int closes = 0;
        QStringList asked;
        if (close)
            host.close = [&closes] { ++closes; };
        if (languages)
            host.onLang = [&asked](const QString &code) { asked.append(code); };
        auto *view = new VuridudGalaxyView(m_source.get(), lang, host, m_env->window.get());
        view->resize(1920, 1080);
        view->state()->log = [](const QString &) {};
        (void)view->grab();
        const VuridudGalaxyView::TopBar &top = view->topBar();
        QCOMPARE(top.back, close);
        QCOMPARE(top.pills, pills);
        QCOMPARE(top.selected, selected);
        QVERIFY(top.rect.height() > 60 && top.rect.height() < 260);
        // Back and pills are the bar's hit areas, named by their tooltips; each acts queued.
        const QList<AiHitArea> &areas = view->surface()->hitAreas();
        // The back button, if present, comes before the pills, and the areas follow the order in
        // which they are shown.
        QCOMPARE(areas.size(), (close ? 1 : 0) + pills.size());
        for (qsizetype i = 0; i < areas.size(); ++i) {
            QVERIFY(top.rect.contains(areas.at(i).rect));
            view->surface()->press(int(i));
        }
        kDrainEvents();
        QCOMPARE(closes, close ? 1 : 0);
        QStringList codes;
        // The host gets the code on the pill in lower case, so the Japanese pill reports "jp" even
        // though the view itself was opened with "ja".
        for (const QString &pill : pills)
            codes.append(pill.toLower());
        QCOMPARE(asked, codes);
        delete view;
    }

    void theTopBarTexts()
    {
        VuridudGalaxyViewState *state = booted();
        // Sends the value through the same JSON reader the answers use, so values of the wrong
        // type are covered as well as numbers.
        const auto total = [state](kjson::Value value) {
            const kjson::Value today = kjson::Object{{"total", value}};
            state->_today = aigalaxy::GalaxyToday::fromJson(&today);
            return state->_todayText();
        };
        QCOMPARE(total(1234567.4), QString("1,234,567"));
        // Fractions are cut off toward zero, not rounded: 999.99 stays 999, and −3.7 becomes −3. A
        // number written as text does not count as a number and shows 0.
        QCOMPARE(total(999.99), QString("999"));
        QCOMPARE(total(-3.7), QString("-3"));
        QCOMPARE(total("12"), QString("0"));
        QCOMPARE(total(nullptr), QString("0"));
        state->_today = {};
        QCOMPARE(state->_todayText(), QString("0"));
        // Three vaults of twelve notes, ten links each.
        QCOMPARE(state->_countsText(), QString("36 stars   30 links   3 brains"));
        (void)state->_birthStar(0, "born", "t");
        // A born star counts among the stars, but the filament to its core is not added to the
        // links.
        QCOMPARE(state->_countsText(), QString("37 stars   30 links   3 brains"));
        state->_live = true;
        QCOMPARE(state->_liveColor(), QRgb(0xFF22C55E));
        QCOMPARE(state->_liveText(), QString("Live"));
        state->_live = false;
        QCOMPARE(state->_liveColor(), QRgb(0xFFF59E0B));
        QCOMPARE(state->_liveText(), QString("Offline — showing the last state"));
        // The clock text runs nine hours ahead of UTC whatever the machine's zone. 23:59:30 UTC
        // shows as 08:59 with the seconds dropped, and 30 s later as 09:00.
        const qint64 lateUtc =
            QDateTime(QDate(2026, 12, 30), QTime(23, 59, 30), Qt::UTC).toMSecsSinceEpoch();
        QCOMPARE(AiClockText::timeText(lateUtc), QString("08:59"));
        QCOMPARE(AiClockText::timeText(lateUtc + 30'000), QString("09:00"));
        VuridudGalaxyViewState *japanese = makeState(QStringLiteral("ja"));
        // This state was never started, so it has no model, and the counts stay empty instead of
        // showing zeros.
        QCOMPARE(japanese->_countsText(), QString());
        QCOMPARE(japanese->_liveText(), QString("オフライン — 最後の状態を表示中"));
    }

    void theCountersShowWholeInEveryLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QSize>("size");
        for (const char *lang : {"pt", "ja", "en", "tl"}) {
            for (const QSize size : {QSize(1920, 1080), QSize(1280, 720), QSize(420, 860)})
                QTest::addRow("%s %dx%d", lang, size.width(), size.height()) << lang << size;
        }
    }
    void theCountersShowWholeInEveryLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QSize, size);
        // Wider numbers than today's pill holds, as on the sample workspace.
        m_boot = kjson::serialize(bootWith(6, 700));
        VaduHost host;
        host.close = [] {};
        host.onLang = [](const QString &) {};
        auto *view = new VuridudGalaxyView(m_source.get(), lang, host, m_env->window.get());
        view->resize(size);
        view->show();
        VuridudGalaxyViewState *state = view->state();
        state->log = [](const QString &) {};
        QVERIFY(kWaitFor([&] { return state->_model != nullptr; }));
        (void)view->grab();
        const VuridudGalaxyView::TopBar &top = view->topBar();
        // Six vaults of 700 notes give 4,200 stars. The comparison below then demands that the bar
        // shows the text in full, not shortened, even at a width of 420.
        QVERIFY(top.counts.startsWith(QStringLiteral("4,200 ")));
        QCOMPARE(top.countsShown, top.counts);
        QVERIFY(top.rect.bottom() < size.height() / 2.0);
        delete view;
    }

    void aLanguagePillRebuildsTheScreenWithAFreshView()
    {
        auto *screen = new AiScreenTvScreen(QStringLiteral("galaxy"), m_env->window.get());
        screen->resize(1440, 900);
        // A guarded pointer, because the press must end in this view being deleted, and the test
        // waits for exactly that.
        QPointer<VuridudGalaxyView> first = qobject_cast<VuridudGalaxyView *>(screen->view());
        QVERIFY(first);
        first->state()->log = [](const QString &) {};
        (void)first->grab();
        // Chooses a language other than the current one, which depends on where the screen starts,
        // so that the press is a real change.
        const QString other = first->state()->_lang() == u"pt" ? "EN" : "PT";
        int pill = -1;
        const QList<AiHitArea> &areas = first->surface()->hitAreas();
        for (qsizetype i = 0; i < areas.size(); ++i) {
            if (areas.at(i).tooltip == other)
                pill = int(i);
        }
        QVERIFY(pill >= 0);
        // The first view's boot request has to be counted before `boots` is read. If it arrived
        // later, it would pass for the second view's.
        QVERIFY(kSettle());
        const int boots = callsOf("boot");
        first->surface()->press(pill);
        QVERIFY(kWaitFor([&] { return first.isNull(); }));
        auto *second = qobject_cast<VuridudGalaxyView *>(screen->view());
        QVERIFY(second);
        QCOMPARE(second->state()->_lang(), other.toLower());
        QVERIFY(kWaitFor([&] { return callsOf("boot") == boots + 1; }));
        // The last request may be the new view's boot or already its feed; both carry the new
        // language.
        QCOMPARE(m_env->server->requestsTo(kAi).last().queryValue("screen_lang"), other.toLower());
        delete screen;
        QVERIFY(kSettle());
    }

    void aLookShowsItsCardOnceTheModelIsIn_data()
    {
        QTest::addColumn<QString>("look");
        QTest::addColumn<int>("card");
        QTest::newRow("star") << "star" << int(VuridudGalaxyViewState::Card::note);
        QTest::newRow("galaxy") << "galaxy" << int(VuridudGalaxyViewState::Card::galaxy);
        QTest::newRow("another") << "node" << int(VuridudGalaxyViewState::Card::none);
    }
    void aLookShowsItsCardOnceTheModelIsIn()
    {
        QFETCH(QString, look);
        QFETCH(int, card);
        // The second vault holds the most notes.
        kjson::Object boot = bootWith(3, 6);
        kjson::Array &nodes = boot["nodes"].as_array();
        // Five more notes for vault 1 make 11 against six in each of the others. They go to the
        // end of the list, so the links' positions stay right.
        for (int k = 0; k < 5; ++k) {
            kjson::Array node{
                kjson::jstr(QStringLiteral("extra-%1").arg(k)), 1, "Extra", 2, 1.7e9, 0};
            nodes.push_back(std::move(node));
        }
        m_boot = kjson::serialize(boot);
        auto *screen = new AiScreenTvScreen(QStringLiteral("galaxy"), look, m_env->window.get());
        screen->resize(1280, 720);
        auto *view = qobject_cast<VuridudGalaxyView *>(screen->view());
        QVERIFY(view);
        VuridudGalaxyViewState *state = view->state();
        state->log = [](const QString &) {};
        QCOMPARE(state->card(), VuridudGalaxyViewState::Card::none);
        QVERIFY(kWaitFor([&] { return state->_model != nullptr; }));
        // Checked as soon as the model is there, without a tick: the card must come with the model
        // and not with a later shot of the tour.
        QCOMPARE(int(state->card()), card);
        if (card != int(VuridudGalaxyViewState::Card::none)) {
            const int star = state->cardStar();
            const int galaxy =
                star >= 0 ? int(state->_model->galaxyOf[std::size_t(star)]) : state->_cardGalaxy;
            QCOMPARE(galaxy, 1);
        }
        if (look == u"star") {
            QVERIFY(!state->_tour);
            QVERIFY(kWaitFor([&] { return state->_note.has_value(); }));
        }
        delete screen;
        QVERIFY(kSettle());
    }

    // ---- The picture

    void smallStarsFlaresAndQuality()
    {
        // A star under 1.6 in size is drawn at 1.6 and dimmed instead: 0.8 / 1.6 gives an alpha of
        // 0.5. For 0.1 that would be about 0.06, so the floor of 0.12 applies. Larger stars keep
        // their size and full alpha.
        QCOMPARE(smallStar(0.8), std::make_pair(1.6, 0.5));
        QCOMPARE(smallStar(0.1), std::make_pair(1.6, 0.12));
        QCOMPARE(smallStar(3.0), std::make_pair(3.0, 1.0));
        // The flare starts with no size and an alpha of 3, swells to about eight times the normal
        // size after 0.3 s, and settles at size 1 with nothing left of the glow.
        QCOMPARE(birthFlare(0).size, 0.0);
        QCOMPARE(birthFlare(0).alpha, 3.0);
        QVERIFY(std::abs(birthFlare(0.3).size - 7.97) < 0.01);
        QCOMPARE(birthFlare(9).size, 1.0);
        QCOMPARE(birthFlare(9).alpha, 0.0);
        const PaintQuality low = paintQuality(AiQuality::low);
        QVERIFY(!low.nebulae);
        QCOMPARE(low.dashStride, 5);
        QCOMPARE(low.lineFactor, 0.11);
        QVERIFY(!low.antialias);
        QCOMPARE(paintQuality(AiQuality::high).dashStride, 1);
        QCOMPARE(paintQuality(AiQuality::high).starCap, 240.0);
    }

    void theFramePlacesStarsAndPicks()
    {
        VuridudGalaxyViewState *state = booted();
        PaintData &data = *state->_paintData;
        QCOMPARE(data.model, state->_model);
        AiCanvas canvas;
        const QSizeF size(1280, 720);
        // Before the galaxies are placed nothing is drawn.
        state->_galaxyMatrices.clear();
        canvas.begin(size);
        paintGalaxy(canvas, size, *state, data, AiQuality::high);
        canvas.end();
        QCOMPARE(data.frames, 0);
        // Longer than the opening shot, 6 s of flight and 4.5 s of hold. The ticks also place the
        // galaxies again after the list was cleared, or the next paint would draw nothing either.
        ticks(state, 12);
        canvas.begin(size);
        paintGalaxy(canvas, size, *state, data, AiQuality::high);
        canvas.end();
        QCOMPARE(data.frames, 1);
        const int n = state->_model->noteCount;
        int drawn = 0;
        for (int s = 0; s < n; ++s)
            drawn += data.vis[std::size_t(s)];
        QVERIFY(drawn > n / 2);
        // Unborn spare slots are invisible.
        for (int s = n; s < n + kSpareSlots; ++s)
            QCOMPARE(int(data.vis[std::size_t(s)]), 0);
        // A tap picks the drawn star under it, none far from every star.
        int star = -1;
        for (int s = 0; s < n && star < 0; ++s) {
            if (data.vis[std::size_t(s)])
                star = s;
        }
        const QPointF at(data.sx[std::size_t(star)], data.sy[std::size_t(star)]);
        // The tap is off by one pixel both ways, a distance of √2. Another star may lie nearer to
        // it, so the test asks for a pick at most that far away, not for this very star.
        const int picked = data.pick(at + QPointF(1, 1));
        QVERIFY(picked >= 0);
        QVERIFY(std::hypot(data.sx[std::size_t(picked)] - at.x() - 1,
                           data.sy[std::size_t(picked)] - at.y() - 1) <= std::sqrt(2.0) + 1e-3);
        QCOMPARE(data.pick(QPointF(-500, -500)), -1);
        // Something lit the frame.
        const QImage &image = canvas.image();
        int lit = 0;
        for (int y = 0; y < image.height(); y += 8) {
            // Looks at every eighth pixel in both directions, 160 by 90 points, and asks for more
            // than 20 that are clearly brighter than black.
            for (int x = 0; x < image.width(); x += 8)
                lit += qGray(image.pixel(x, y)) > 40 ? 1 : 0;
        }
        QVERIFY(lit > 20);
    }

    void theLayersUnderTheStarsAreKeptOnlyWhileNothingInThemMoves_data()
    {
        QTest::addColumn<int>("quality");
        QTest::newRow("low") << int(AiQuality::low);
        QTest::newRow("high") << int(AiQuality::high);
    }

    // A kept layer shows what a fresh paint shows: the same scene, or any scene that moved by
    // more than the layer keeps, paints the pixels a new view paints.
    void theLayersUnderTheStarsAreKeptOnlyWhileNothingInThemMoves()
    {
        QFETCH(int, quality);
        const auto q = AiQuality(quality);
        VuridudGalaxyViewState *state = booted();
        ticks(state, 12);
        const QSizeF size(1280, 720);
        // This paint data lives through the whole test and may keep its layers. fresh() starts
        // from empty paint data each time and so has to draw them all; the two pictures must
        // match.
        PaintData kept(state->_model);
        AiCanvas canvas;
        const auto paint = [&](AiCanvas &into, PaintData &data) {
            into.begin(size, 1, 0xFF02020A);
            paintGalaxy(into, size, *state, data, q);
            into.end();
            // A copy of its own, since the same canvas is painted again before the pictures are
            // compared.
            return into.image().copy();
        };
        const auto fresh = [&] {
            PaintData data(state->_model);
            AiCanvas into;
            return paint(into, data);
        };
        QCOMPARE(paint(canvas, kept), fresh());
        QCOMPARE(kept.layerPaints, 1);
        QCOMPARE(paint(canvas, kept), fresh());
        QCOMPARE(kept.layerPaints, 1);
        // A turn of a ten-thousandth of a radian moves nothing by half a layer pixel.
        state->_azimuth += 1e-4;
        // The picture itself is not compared here. A kept layer may differ from a fresh one by
        // less than the eye can see, so only the number of layer paints is checked.
        paint(canvas, kept);
        QCOMPARE(kept.layerPaints, 1);
        // Two stars on screen far apart, for a new filament between them.
        int from = -1;
        int to = -1;
        for (int s = 0; s < state->_model->noteCount && to < 0; ++s) {
            if (!kept.vis[std::size_t(s)])
                continue;
            if (from < 0)
                from = s;
            else if (std::hypot(kept.sx[std::size_t(s)] - kept.sx[std::size_t(from)],
                                kept.sy[std::size_t(s)] - kept.sy[std::size_t(from)]) > 200)
                to = s;
        }
        QVERIFY(to >= 0);
        QCOMPARE(kept.softPaints, 1);
        // Each change, and whether it moves the clouds and glows too.
        const std::vector<std::pair<std::function<void()>, bool>> changes{
            // Only a line changes: a born star's filament (born three seconds ago) appears, and
            // the soft layer under the links is kept (the camera back where it was drawn).
            {[state, from, to] {
                 // Undoes the small turn first, so that the kept soft layer is compared with a
                 // fresh one from the very same camera.
                 state->_azimuth -= 1e-4;
                 state->_birth[std::size_t(to)] = state->_t() - 3;
                 state->_bornLinks.emplace_back(from, to);
             },
             false},
            {[state] { state->_azimuth += 0.05; }, true},
            {[state] { state->_distance *= 0.9; }, true},
            {[state] { state->_polar -= 0.02; }, true},
            {[this, state] { ticks(state, 2, false); }, true},
        };
        int softPaints = 1;
        for (std::size_t n = 0; n < changes.size(); ++n) {
            changes[n].first();
            QCOMPARE(paint(canvas, kept), fresh());
            // One paint before the list and one per change, so change 0 brings the count to 2. A
            // higher count would mean layers drawn more often than needed, a lower one a change
            // that was missed.
            QCOMPARE(kept.layerPaints, int(n) + 2);
            softPaints += changes[n].second ? 1 : 0;
            QCOMPARE(kept.softPaints, softPaints);
        }
    }

    void aFrameSharedWithASecondThreadIsTheOneThreadFrame_data()
    {
        QTest::addColumn<int>("quality");
        QTest::addColumn<int>("perVault");
        QTest::newRow("low") << int(AiQuality::low) << 12;
        QTest::newRow("high") << int(AiQuality::high) << 12;
        // More links on screen than the frame has dashes for (at most 9,000).
        QTest::newRow("high, more links than dashes") << int(AiQuality::high) << 3'000;
    }

    // Where the machine has a second core the frame's work is shared with it: frame after frame
    // of a turning camera (layers kept, then drawn afresh), with a star being born, the picture
    // is the one a single thread paints.
    void aFrameSharedWithASecondThreadIsTheOneThreadFrame()
    {
        QFETCH(int, quality);
        QFETCH(int, perVault);
        const auto q = AiQuality(quality);
        m_boot = kjson::serialize(bootWith(4, perVault));
        VuridudGalaxyViewState *state = booted();
        ticks(state, 12);
        const QSizeF size(1920, 1080);
        PaintData oneData(state->_model);
        PaintData twoData(state->_model);
        AiCanvas one;
        AiCanvas two;
        // Set by hand, so the second thread is used whatever number the canvas would choose on
        // this machine.
        two.setPassThreads(2);
        QCOMPARE(two.passThreads(), 2);
        const auto paint = [&](AiCanvas &into, PaintData &data) {
            into.begin(size, 1, 0xFF02020A);
            paintGalaxy(into, size, *state, data, q);
            into.end();
            return into.image().copy();
        };
        // Puts a star half a second into its birth in the first spare slot. The clock stands still
        // during the loop, so both canvases paint it at the same age.
        state->_birth[std::size_t(state->_model->noteCount)] = state->_t() - 0.5;
        for (int frame = 0; frame < 9; ++frame) {
            const QImage alone = paint(one, oneData);
            QCOMPARE(paint(two, twoData), alone);
            // Two small turns the layers keep, then one they are drawn afresh for.
            state->_azimuth += frame % 3 == 2 ? 0.05 : 1e-4;
        }
        QCOMPARE(twoData.layerPaints, oneData.layerPaints);
        QCOMPARE(twoData.softPaints, oneData.softPaints);
        QVERIFY(twoData.layerPaints > 1);
        // The turn of 0.05 follows each third frame, so some of the nine frames reuse the layers
        // and others draw them anew. Both ways have to occur, or the comparison would cover just
        // one of them.
        QVERIFY(twoData.layerPaints < twoData.frames);
        QCOMPARE(twoData.dashPos, oneData.dashPos);
        if (perVault > 12)
            QCOMPARE(int(twoData.dashPos.size()), 9'000);
    }

    void labelsPlaceFadeAndName()
    {
        m_boot = kjson::serialize(bootWith(2, 30));
        kjson::Object boot = bootWith(2, 30);
        // Vault 1 has 10 notes, vault 0 30; vault 0 has no name.
        kjson::Array &nodes = boot["nodes"].as_array();
        nodes.erase(nodes.begin() + 40, nodes.end());
        // Links are positions in the node list, and those of vault 1 reach past the 40 nodes that
        // are left.
        boot["links"] = kjson::Array();
        boot["vaults"].as_array()[0].as_object().erase("name");
        m_boot = kjson::serialize(boot);
        VuridudGalaxyViewState *state = booted();
        ticks(state, 0.2);
        PaintData &data = *state->_paintData;
        const QSizeF size(1920, 1080);
        AiCanvas canvas;
        const auto frameAt = [&](std::array<double, 3> target, double distance, double azimuth,
                                 double polar) {
            // Ends the tour before the camera is set by hand. _syncGoal() then makes the goal
            // match this camera, so that it does not ease away from the place the test asked for.
            state->_userInput();
            state->_targetX = target[0];
            state->_targetY = target[1];
            state->_targetZ = target[2];
            state->_distance = distance;
            state->_azimuth = azimuth;
            state->_polar = polar;
            state->_syncGoal();
            canvas.begin(size);
            paintGalaxy(canvas, size, *state, data, AiQuality::high);
            canvas.end();
        };
        const auto labelsOf = [&](PaintData::Label::Kind kind) {
            std::vector<PaintData::Label> out;
            for (const auto &label : data.labels) {
                if (label.kind == kind)
                    out.push_back(label);
            }
            return out;
        };
        const Gal &big = state->_model->galaxies[0];
        QCOMPARE(big.count, 30);
        // Seen along the line through both galaxies, the pills would overlap: only the bigger
        // galaxy is named.
        const auto c0 = state->_galCenter(0);
        const auto c1 = state->_galCenter(1);
        const std::array<double, 3> mid{(c0[0] + c1[0]) / 2, (c0[1] + c1[1]) / 2,
                                        (c0[2] + c1[2]) / 2};
        const double dx = c0[0] - c1[0], dz = c0[2] - c1[2];
        const double azimuth = std::atan2(dx, dz);
        const double horizontal = std::hypot(dx, dz);
        // The tilt is measured from the vertical axis, hence the horizontal distance as the first
        // argument. Together with the azimuth it puts the camera on the line through both centres,
        // so one galaxy stands right in front of the other.
        const double polar = std::atan2(horizontal, c0[1] - c1[1]);
        frameAt(mid, 16'000, azimuth, polar);
        std::vector<PaintData::Label> names = labelsOf(PaintData::Label::Kind::galaxy);
        QCOMPARE(int(names.size()), 1);
        QCOMPARE(names[0].index, 0);
        // A vault without a name shows its key; one without an icon starts with a space.
        QCOMPARE(names[0].text, QString(" v0  30"));
        // From one radius away the name is at half opacity; within 0.6 radii there is none.
        frameAt(c0, big.radius, 0.6, 1);
        names = labelsOf(PaintData::Label::Kind::galaxy);
        QVERIFY(!names.empty());
        QCOMPARE(names[0].index, 0);
        // The name fades with nearness: half opaque at one radius from the centre, and gone at
        // half a radius below.
        QCOMPARE(names[0].opacity, 0.5);
        frameAt(c0, big.radius * 0.5, 0.6, 1);
        for (const auto &label : labelsOf(PaintData::Label::Kind::galaxy))
            QVERIFY(label.index != 0);
        // Hub titles: close to the galaxy, never from far away.
        frameAt(c0, big.radius * 1.5, 0.6, 0.9);
        const std::vector<PaintData::Label> hubs = labelsOf(PaintData::Label::Kind::hub);
        QCOMPARE(int(hubs.size()), 1);
        QCOMPARE(hubs[0].index, 1);
        frameAt(c0, big.radius * 5, 0.6, 0.9);
        QVERIFY(labelsOf(PaintData::Label::Kind::hub).empty());
        // The focused star gets its ring and title; an event label on it takes their place.
        frameAt(c0, big.radius * 1.5, 0.6, 0.9);
        // Written directly instead of through _pick(), which would also load the note and move the
        // camera's goal.
        state->_pickStar = 1;
        frameAt(c0, big.radius * 1.5, 0.6, 0.9);
        QCOMPARE(int(labelsOf(PaintData::Label::Kind::focus).size()), 1);
        // Star 1 is the hub as well as the focus. One title is enough, so the hub label gives way.
        QVERIFY(labelsOf(PaintData::Label::Kind::hub).empty());
        state->_eventLabels.push_back({1, QStringLiteral("Learned again"), state->_t() - 0.3});
        frameAt(c0, big.radius * 1.5, 0.6, 0.9);
        QVERIFY(labelsOf(PaintData::Label::Kind::focus).empty());
        std::vector<PaintData::Label> events = labelsOf(PaintData::Label::Kind::event);
        QCOMPARE(int(events.size()), 1);
        QCOMPARE(events[0].text, QString("✦ Learned again"));
        // 0.3 s after the event the label is still fading in, at half its opacity.
        QCOMPARE(events[0].opacity, 0.5);
        const double top = events[0].rect.center().y() - data.sy[1];
        state->_eventLabels.back().at -= 2; // 2.3 s old
        frameAt(c0, big.radius * 1.5, 0.6, 0.9);
        events = labelsOf(PaintData::Label::Kind::event);
        QCOMPARE(events[0].opacity, 1.0);
        // Two seconds later the label has risen by 6 pixels. It is measured against the star's own
        // place on screen, so a small movement of the star would not count.
        QVERIFY(std::abs((top - (events[0].rect.center().y() - data.sy[1])) - 6) < 0.5);
        // The ages add up: 0.3 + 2 + 6.45 = 8.75 s, shortly before the label expires, when it has
        // faded to 0.2.
        state->_eventLabels.back().at -= 6.45; // 8.75 s old
        frameAt(c0, big.radius * 1.5, 0.6, 0.9);
        QCOMPARE(labelsOf(PaintData::Label::Kind::event)[0].opacity, 0.2);
    }

    void overlayTexts()
    {
        QCOMPARE(feedTime("2024-05-02 09:05:33"), QString("09:05"));
        // One digit short of full minutes. Such a time gives no text instead of a cut-off one.
        QCOMPARE(feedTime("2024-05-02 09:0"), QString());
        VuridudGalaxyViewState *state = makeState();
        const auto tr = [state](const QString &key) { return state->_tr(key); };
        kjson::Object note;
        note["learned_by"] = "owner_chat";
        note["created"] = "2024-05-02 10:11:12";
        note["updated"] = "2024-05-02 18:00:00";
        std::vector<CardItem> items = noteCardItems(GalaxyNote::fromJson(note), tr);
        // Three rows, not four: the note was updated on the day it was created, so the update has
        // no row of its own. Missing links count as 0.
        QCOMPARE(int(items.size()), 3);
        QCOMPARE(items[0].label, QString("How it learned"));
        QCOMPARE(items[0].value, QString("Owner's chat with the AI"));
        QCOMPARE(items[1].value, QString("2024-05-02"));
        QCOMPARE(items[2].label, QString("Links"));
        QCOMPARE(items[2].value, QString("0"));
        note["updated"] = "2024-06-01 08:00:00";
        note["learned_by"] = "legacy_import";
        note["links"] = 1234;
        items = noteCardItems(GalaxyNote::fromJson(note), tr);
        // Three again, for another reason: the update on a later day gains a row, while the
        // unknown "legacy_import" loses the row on how the note was learned.
        QCOMPARE(int(items.size()), 3);
        QCOMPARE(items[0].label, QString("Learned on"));
        QCOMPARE(items[1].value, QString("2024-06-01"));
        QCOMPARE(items[2].value, QString("1,234"));
        // An unknown key comes back as it is, so a new kind of event shows its raw name instead of
        // an empty label.
        QCOMPARE(state->_tr("ev_foo"), QString("ev_foo"));
        QCOMPARE(state->_tr("ev_new"), QString("learned"));
        VuridudGalaxyViewState *japanese = makeState(QStringLiteral("ja"));
        QCOMPARE(japanese->_tr("birth"), QString("新しい星"));
        VuridudGalaxyViewState *tagalog = makeState(QStringLiteral("tl"));
        QCOMPARE(tagalog->_tr("birth"), QString("Bagong bituin"));
        QCOMPARE(AiViewSurface::scaleFactorFor(QSizeF(960, 540)), 0.5);
        // Here the height decides: 1728 / 1080 = 1.6, while the width would give 3000 / 1920,
        // about 1.56. A larger view stays at 1.6, although 2160 / 1080 would be 2.
        QCOMPARE(AiViewSurface::scaleFactorFor(QSizeF(3000, 1728)), 1.6);
        QCOMPARE(AiViewSurface::scaleFactorFor(QSizeF(3840, 2160)), 1.6);
    }

    void theViewShowsCardsFeedAndBanner()
    {
        m_boot = kjson::serialize(bootWith(3, 12));
        auto *view =
            new VuridudGalaxyView(m_source.get(), QStringLiteral("en"), {}, m_env->window.get());
        view->resize(1920, 1080);
        view->show();
        VuridudGalaxyViewState *state = view->state();
        state->log = [](const QString &) {};
        // Before the model: the loading text.
        QImage before = view->grab().toImage();
        QVERIFY(!before.isNull());
        QVERIFY(kWaitFor([&] { return state->clock().running(); }));
        ticks(state, 1);
        Shot galaxy;
        galaxy.kind = QStringLiteral("galaxy");
        galaxy.galaxy = 1;
        state->_startShot(galaxy);
        state->_playEvent(
            played(feedEvent("2024-05-02 11:00:00", "", "new", "v1", "A fresh note")));
        const QImage withCard = view->grab().toImage();
        QVERIFY(state->_paintData->frames > 0);
        // With this variable set to an existing folder, the pictures are also saved there to be
        // looked at. Without it the test writes no files.
        if (const QByteArray dir = qgetenv("GALAXY_SHOTS"); !dir.isEmpty())
            withCard.save(QString::fromLocal8Bit(dir) + "/card.png");
        state->_pick(5);
        QVERIFY(kWaitFor([&] { return state->_note.has_value(); }));
        const QImage noteCard = view->grab().toImage();
        if (const QByteArray dir = qgetenv("GALAXY_SHOTS"); !dir.isEmpty())
            noteCard.save(QString::fromLocal8Bit(dir) + "/note.png");
        QVERIFY(noteCard != withCard);
        delete view;
    }

    // ---- Rebuilds and closing

    void aQualityDropRebuildsWithLessDust()
    {
        VuridudGalaxyViewState *state = booted();
        const int dust = state->_model->dustCount;
        (void)state->_birthStar(0, "born", "t");
        QSignalSpy installed(state, &VuridudGalaxyViewState::modelInstalled);
        // No frame timings are reported, which the clock takes as frames that were not painted in
        // time. That lowers the quality from high to mid.
        ticks(state, 10.1, false); // two windows without painted frames
        QVERIFY(kWaitFor([&] { return installed.count() == 1; }));
        QCOMPARE(state->clock().quality(), AiQuality::mid);
        QVERIFY(state->_model->dustCount < dust);
        // The rebuilt model starts with all its spare slots free, so the star born before the drop
        // is not carried over.
        QCOMPARE(state->_bornCount, 0);
    }

    void aReloadWithFewerVaultsReplans()
    {
        m_boot = kjson::serialize(bootWith(9, 6));
        VuridudGalaxyViewState *state = booted();
        ticks(state, 0.5);
        // Touring the last galaxy, picked and followed stars in it.
        Shot galaxy;
        galaxy.kind = QStringLiteral("galaxy");
        galaxy.galaxy = 8;
        state->_startShot(galaxy);
        state->_planTour();
        // Stars 51 and 52 of 54. The next model has just 12, so any index that is kept by mistake
        // would point past the ends of its arrays.
        state->_pickStar = 8 * 6 + 3;
        state->_followStar = 8 * 6 + 4;
        state->_fx.push_back({8 * 6 + 3, state->_t(), 5, 1, 2, 1, 0xFFFFFFFF, true});
        m_boot = kjson::serialize(bootWith(2, 6));
        const std::shared_ptr<Model> before = state->_model;
        state->_boot();
        // The old galaxy stays until the new one is in.
        QCOMPARE(state->_model, before);
        QSignalSpy installed(state, &VuridudGalaxyViewState::modelInstalled);
        QVERIFY(kWaitFor([&] { return installed.count() == 1; }));
        QCOMPARE(int(state->_model->galaxies.size()), 2);
        QVERIFY(!state->_shot || state->_shot->kind != u"galaxy" || state->_shot->galaxy < 2);
        for (const Shot &shot : state->_plan) {
            QVERIFY(shot.galaxy < 2);
            QVERIFY(shot.star < state->_model->noteCount);
        }
        QCOMPARE(state->_pickStar, -1);
        QCOMPARE(state->_followStar, -1);
        QCOMPARE(state->_cardGalaxy, -1);
        QVERIFY(state->_fx.empty());
        // Runs the new plan for a while, which would reach for a galaxy or star of the old model
        // if one had been left in it.
        ticks(state, 30);
        QVERIFY(state->_shot);
        // A star that survives keeps its pick.
        state->_pickStar = 7;
        m_boot = kjson::serialize(bootWith(3, 6));
        state->_boot();
        QVERIFY(kWaitFor([&] { return installed.count() == 2; }));
        // Star 7 is "v1-1" in both models, so the pick still means the same note and must be kept.
        QCOMPARE(state->_pickStar, 7);
    }

    void closingWhileTheBootIsHeldLeavesNothingBehind()
    {
        m_bootDelayMs = 2000;
        auto *view =
            new VuridudGalaxyView(m_source.get(), QStringLiteral("en"), {}, m_env->window.get());
        view->resize(1280, 720);
        view->show();
        // The request has reached the server but its answer is held for two seconds, so the view
        // is deleted right between the two.
        QVERIFY(kWaitFor([&] { return callsOf("boot") == 1; }));
        const int receivers = aiFrameTimingsReceivers();
        QPointer<AiViewSurface> surface = view->surface();
        QPointer<AiFrameClock> clock = &view->state()->clock();
        delete view;
        QVERIFY(surface.isNull());
        QVERIFY(clock.isNull());
        // Deleting the view must leave the number of frame timing receivers as it was while the
        // boot was held.
        QCOMPARE(aiFrameTimingsReceivers(), receivers);
        QVERIFY(kSettle());
        const int requests = int(m_env->server->requestsTo(kAi).size());
        // Seven hours: past the retry, the feed period and the reboot.
        for (int i = 0; i < 7 * 60; ++i)
            m_clock->advance(60s);
        kDrainEvents();
        QVERIFY(kSettle());
        QCOMPARE(int(m_env->server->requestsTo(kAi).size()), requests);
    }

    void aRebuildWithTheSamePaintDataStillPaintsOnTheNextTick()
    {
        auto *view =
            new VuridudGalaxyView(m_source.get(), QStringLiteral("en"), {}, m_env->window.get());
        m_env->place(view);
        VuridudGalaxyViewState *state = view->state();
        state->log = [](const QString &) {};
        QVERIFY(kWaitFor([&] { return state->clock().running(); }));
        // A window that is not exposed gets no paint events, and the paint counts below would
        // stand still whatever the state did.
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        ticks(state, 0.1);
        kDrainEvents();
        const std::shared_ptr<PaintData> data = state->_paintData;
        const int painted = view->surface()->paintCount();
        // Makes the view rebuild itself although the paint data stays the same object. The next
        // tick has to paint again all the same: an unchanged pointer does not mean an unchanged
        // picture.
        Q_EMIT state->changed();
        kDrainEvents();
        const int afterRebuild = view->surface()->paintCount();
        m_clock->advance(16ms);
        kDrainEvents();
        QCOMPARE(state->_paintData, data);
        QVERIFY(view->surface()->paintCount() > afterRebuild);
        QVERIFY(afterRebuild >= painted);
        delete view;
    }

    void closingDuringBootOrPollChangesNothing()
    {
        VuridudGalaxyViewState *state = makeState();
        state->start();
        state->close();
        kSettle();
        // The request still goes out after close(). What counts is that its answer is dropped: no
        // model is installed and the clock does not start.
        QVERIFY(kWaitFor([&] { return callsOf("boot") == 1; }));
        kSettle();
        QVERIFY(!state->_model);
        QVERIFY(!state->clock().running());

        VuridudGalaxyViewState *other = booted();
        m_feed = feedOf(updates(0, 12));
        QSignalSpy changed(other, &VuridudGalaxyViewState::changed);
        other->_pollFeed();
        other->close();
        QVERIFY(kWaitFor([&] { return callsOf("feed") == 2; }));
        kSettle();
        // The poll's answer holds five new events, yet a closed state must neither queue them nor
        // announce a change.
        QCOMPARE(changed.count(), 0);
        QVERIFY(other->_queue.empty());
        QVERIFY(other->closed());

        // A note load and a rebuild for a lower quality, both under way when the view closes.
        VuridudGalaxyViewState *third = booted();
        // What the boot itself still has on its way (its first poll, its paint data) lands
        // before the spy: only what closing leaves behind counts.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(20'000));
        kSettle();
        int star = 0;
        // A cached note would be served without a request, and then there would be nothing under
        // way when the view closes.
        while (third->_noteCache.contains(third->_model->ids[std::size_t(star)]))
            ++star;
        const QString id = third->_model->ids[std::size_t(star)];
        const std::shared_ptr<aigalaxy::Model> model = third->_model;
        QSignalSpy thirdChanged(third, &VuridudGalaxyViewState::changed);
        const int notes = callsOf("note");
        third->_loadNote(star);
        third->_rebuildForQuality();
        third->close();
        QVERIFY(kWaitFor([&] { return callsOf("note") == notes + 1; }));
        // The rebuild runs on the global thread pool. Waiting for the pool and then for the event
        // loop gives a late result every chance to arrive before the checks.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(20'000));
        kSettle();
        QCOMPARE(thirdChanged.count(), 0);
        // The same object as before closing: the finished rebuild was thrown away, and the note's
        // answer reached neither the card nor the cache.
        QCOMPARE(third->_model, model);
        QVERIFY(!third->_note);
        QVERIFY(!third->_noteCache.contains(id));
    }
};

// The test class is defined in this .cpp and has Q_OBJECT, so the code moc generates for it must
// be included below the class, or the program does not link.
QTEST_MAIN(TstAiGalaxy)
#include "tst_ai_galaxy.moc"
