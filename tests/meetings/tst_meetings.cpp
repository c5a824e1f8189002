/*
 * Runs the meetings list and the meeting detail against a scripted local server and checks what
 * they request and show. A test first scripts the answers for the page path, then pushes a screen
 * on the environment's navigator, waits for its load, and finds widgets by object name. Opened
 * screens, addresses and snack messages are read back from recorders, which have to be in place
 * before the action they watch. The environment is shared through one member and rebuilt for each
 * test.
 */
#include "screen_test_env.h"

#include "manual_clock.h"
#include "screens/meetings/meeting_detail_screen.h"
#include "screens/meetings/meetings_screen.h"
#include "ui/kit/action_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/info.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/record_list.h"
#include "ui/kit/search_field.h"
#include "url_recorder.h"

#include <QFrame>
#include <QLabel>
#include <QTest>

namespace {

using Held = QList<std::shared_ptr<KLocalHttpExchange>>;

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/meetings_page.php");

// One meeting entry; the online address and the web page are on the workspace.
QByteArray meeting(int id, const char *title, const char *room = "Sala A",
                   const char *mode = "presencial", const char *color = "#16A34A")
{
    // The id fills %1 first, then the four texts fill %2 to %5 in one pass, so a percent marker
    // inside a title is not expanded again. The texts go in unescaped: a double quote or backslash
    // in an argument would break the JSON.
    return QStringLiteral(
               "{\"id\":%1,\"title\":\"%2\",\"room\":\"%3\",\"responsible\":\"Bo\",\"mode\":\"%4\","
               "\"status_label\":\"Confirmada\",\"status_color\":\"%5\",\"date\":\"Ter 12/05\","
               "\"time\":\"14:00\",\"online_url\":\"https://meet.brisel.test/x\"}")
        .arg(id)
        .arg(QString::fromUtf8(title), QString::fromUtf8(room), QString::fromUtf8(mode),
             QString::fromUtf8(color))
        .toUtf8();
}

// A list page: the meetings given, the labels, three scopes and, when asked, the new button.
QByteArray listPage(const QList<QByteArray> &items, bool canCreate = true)
{
    // The items are spliced in as finished JSON text. An empty list joins to nothing and leaves
    // "items":[], which is how the empty state is served.
    return "{\"title\":\"Reuniões\",\"labels\":{\"online\":\"Online\",\"empty\":\"Nada\",\"new\":"
           "\"Nova\"},"
           "\"scopes\":[{\"value\":\"upcoming\",\"label\":\"Próximas\"},{\"value\":\"all\","
           "\"label\":\"Todas\"}],"
           "\"can_create\":" +
           QByteArray(canCreate ? "true" : "false") +
           ",\"web_url\":\"https://acme.brisel.test/modules/meetings/new\",\"items\":[" +
           items.join(',') + "]}";
}

// The second entry carries the edge cases for the rows: an empty room, the online mode and a
// status colour that cannot be read as one.
const QList<QByteArray> kUpcoming{meeting(42, "Revisão"),
                                  meeting(43, "Cliente", "", "online", "nonsense")};

} // namespace

// Qt Test calls init() and cleanup() around each test and each data row, so recorded requests and
// opened screens do not leak from one case to the next.
class TstMeetings : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // Upcoming meetings for "upcoming", the past one (17) as well for "all".
    void serveScopes()
    {
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &request) {
            // A copy, so that adding the past meeting leaves the shared constant at two entries
            // for the next request.
            QList<QByteArray> items = kUpcoming;
            if (request.queryValue("time_scope") == u"all")
                items.append(meeting(17, "Visita"));
            return KScript::json(200, listPage(items));
        });
    }
    // Returns once the first load has ended, either with a page or with the failure view. The
    // wait's result is dropped because QVERIFY returns void and cannot be used in a function with
    // a return value; a load that hangs shows up in the caller's checks.
    MeetingsScreen *open(qint64 id = 0)
    {
        auto *screen = new MeetingsScreen(id);
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        return screen;
    }
    // The queries sent to the page path in the order the server lists them, so the size counts
    // loads and the last entry is the newest load.
    [[nodiscard]] QStringList queries() const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            out << KScreenTestEnv::ownQuery(request);
        return out;
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<KScreenTestEnv>(); }
    void cleanup() { m_env.reset(); }

    void theGivenMeetingOpensByItself_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QStringList>("queries");
        QTest::addColumn<QString>("opened");
        // Meeting 42 is in the first answer, so one request is enough. Meeting 17 is served for
        // the "all" scope alone and needs the second request; 99 is in neither list, so both are
        // asked and nothing opens.
        QTest::newRow("upcoming") << qint64(42) << QStringList{"time_scope=upcoming"} << "Revisão";
        QTest::newRow("past") << qint64(17) << QStringList{"time_scope=upcoming", "time_scope=all"}
                              << "Visita";
        QTest::newRow("unknown") << qint64(99)
                                 << QStringList{"time_scope=upcoming", "time_scope=all"} << "";
    }
    void theGivenMeetingOpensByItself()
    {
        QFETCH(qint64, id);
        QFETCH(QStringList, queries);
        QFETCH(QString, opened);
        // Switched on before the screen exists, since the detail may open as soon as the first
        // answer is read.
        m_env->recordScreens();
        serveScopes();
        MeetingsScreen *screen = open(id);
        // The fetched column hides the method of the same name, hence this->queries() throughout
        // the test.
        QVERIFY(kWaitFor([&] { return this->queries().size() == queries.size(); }));
        if (!opened.isEmpty())
            QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        // Gives a surplus request or a second opening time to appear; without it the exact
        // comparisons below could pass too early.
        kDrainEvents();
        QCOMPARE(this->queries(), queries);
        if (opened.isEmpty()) {
            QVERIFY(m_env->made.isEmpty());
        } else {
            QCOMPARE(m_env->made.size(), 1);
            QCOMPARE(m_env->made.first().className, QStringLiteral("MeetingDetailScreen"));
            // The detail receives the meeting and the list page's labels as plain values, so it
            // can show translated texts without a request of its own.
            const kjson::Object &values = m_env->made.first().values;
            QCOMPARE(kjson::str(values.at("meeting"), "title"), opened);
            QCOMPARE(kjson::str(values.at("labels"), "online"), QStringLiteral("Online"));
        }
        // Later loads never look again.
        screen->reload();
        // The reload adds exactly one request. For the past meeting that makes three, and the last
        // one asks for "upcoming" again rather than going on to "all".
        QVERIFY(kWaitFor([&] { return this->queries().size() == queries.size() + 1; }));
        kDrainEvents();
        QCOMPARE(this->queries().last(), QStringLiteral("time_scope=upcoming"));
        QCOMPARE(m_env->made.size(), opened.isEmpty() ? 0 : 1);
    }

    void theRouteGivesTheMeeting()
    {
        m_env->recordScreens();
        KOpenParams params;
        params.id = 42;
        // The task is held but not awaited: the test watches the recorded screens instead of
        // waiting for the opened screen to give a result.
        QCoro::Task<QVariant> opening = KNav::instance().open(QStringLiteral("meetings"), params);
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.first().className, QStringLiteral("MeetingsScreen"));
        QCOMPARE(kjson::integer(m_env->made.first().values, "id"), 42);
    }

    // Three keystrokes lead to one request carrying the whole text. At 499 ms the count is still
    // one, and the next millisecond completes the 500 ms pause that sends it.
    void typingReloadsOnceAfterAPause()
    {
        // Created before the screen, so the pause after typing follows this clock and the test
        // needs no real waiting.
        KManualClock clock;
        serveScopes();
        MeetingsScreen *screen = open();
        auto *search = screen->findChild<KSearchField *>("mt-search");
        QTest::keyClicks(search, "rev");
        clock.advance(std::chrono::milliseconds(499));
        kDrainEvents();
        QCOMPARE(queries().size(), 1);
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        QCOMPARE(queries().last(), QStringLiteral("time_scope=upcoming&search=rev"));

        // Blank text still causes a reload, but three spaces count as no search: the query has no
        // search part at all.
        search->setText(QString());
        QTest::keyClicks(search, "   ");
        clock.advance(std::chrono::milliseconds(500));
        QVERIFY(kWaitFor([&] { return queries().size() == 3; }));
        QCOMPARE(queries().last(), QStringLiteral("time_scope=upcoming"));

        // Choosing a scope reloads without the clock moving, so the typing pause does not apply to
        // it. The blank search stays out of this query too.
        screen->chooseScope(QStringLiteral("all"));
        QVERIFY(kWaitFor([&] { return queries().size() == 4; }));
        QCOMPARE(queries().last(), QStringLiteral("time_scope=all"));
    }

    // Answers arrive in the opposite order to the searches: "old" is held back, "new" is answered
    // and shown, then the old answer is released and has to be ignored.
    void theNewestSearchWins()
    {
        Held held;
        m_env->server->onRaw("GET", kPath, [&held](std::shared_ptr<KLocalHttpExchange> ex) {
            const QString search = ex->request().queryValue("search");
            if (search == u"old") {
                // Keeping the shared pointer keeps the exchange open, so the test decides when the
                // old search gets its answer.
                held.append(ex);
                return;
            }
            ex->respondJson(200, listPage({meeting(1, search.isEmpty() ? "Primeira" : "Nova")}));
        });
        MeetingsScreen *screen = open();
        auto *search = screen->findChild<KSearchField *>("mt-search");
        search->setText(QStringLiteral("old"));
        // Submitting by signal starts the search at once, so this test needs no manual clock.
        emit search->submitted(search->text());
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        search->setText(QStringLiteral("new"));
        emit search->submitted(search->text());
        auto *list = screen->findChild<KRecordList *>("mt-list");
        // The row is tested for null first because the list may have no row at the moment the
        // condition is polled.
        QVERIFY(kWaitFor([&] { return list->rowData(0) && list->rowData(0)->title == u"Nova"; }));
        // Starts counting before the held answer is released. Waiting for that answer and then
        // draining the events proves that the screen had its chance to apply it; otherwise the
        // last check would hold trivially.
        KAnswerCounter answers(kPath);
        held.first()->respondJson(200, listPage({meeting(2, "Velha")}));
        QVERIFY(kWaitFor([&] { return answers.count() == 1; }));
        kDrainEvents();
        QCOMPARE(list->rowData(0)->title, QStringLiteral("Nova"));
    }

    void rowsShowWhatTheServerSays()
    {
        m_env->server->on("GET", kPath, KScript::json(200, listPage(kUpcoming)));
        MeetingsScreen *screen = open();
        QCOMPARE(screen->titleText(), QStringLiteral("Reuniões"));
        auto *list = screen->findChild<KRecordList *>("mt-list");
        QCOMPARE(list->rowCount(), 2);
        const KRecordRowData first = *list->rowData(0);
        // The stripe is the status colour as sent: #16A34A is 0x16, 0xA3, 0x4A.
        QCOMPARE(*first.stripe, QColor(0x16, 0xA3, 0x4A));
        QCOMPARE(first.subtitle, QStringLiteral("Sala A · Bo"));
        QCOMPARE(first.trailing, QStringLiteral("Ter 12/05"));
        QCOMPARE(first.trailingSecond, QStringLiteral("14:00"));
        // A meeting held in person has just its status chip, although the entry does carry an
        // online address: the list goes by the mode.
        QCOMPARE(first.chips.size(), 1);
        const KRecordRowData second = *list->rowData(1);
        // The unreadable colour falls back to the blue 1E5DC8. In the next check the empty room
        // leaves the responsible person alone, without a dangling separator.
        QCOMPARE(*second.stripe, QColor(0x1E, 0x5D, 0xC8));
        QCOMPARE(second.subtitle, QStringLiteral("Bo"));
        QCOMPARE(second.chips.last().label, QStringLiteral("Online"));
        QVERIFY(!screen->findChild<QWidget *>("mt-empty")->isVisible());
    }

    void theBannerButtons()
    {
        m_env->recordScreens();
        int calls = 0;
        m_env->server->on("GET", kPath, [&calls](const KLocalHttpRequest &) {
            // Both answers have no meetings; permission to create is granted in the first and
            // withdrawn in the second, so the reload has to take the button away.
            return KScript::json(200, listPage({}, ++calls == 1));
        });
        // Has to exist before the clicks, so that the web address is caught here.
        KUrlRecorder urls;
        MeetingsScreen *screen = open();
        QVERIFY(screen->findChild<QWidget *>("mt-empty")->isVisible());
        QCOMPARE(screen->findChild<QLabel *>("mt-empty-text")->text(), QStringLiteral("Nada"));
        // Looks the buttons up anew at each call, as the reload may replace them and old pointers
        // could dangle.
        const auto buttons = [screen] {
            QStringList out;
            for (KActionButton *button :
                 screen->findChild<KPageHero *>("mt-hero")->findChildren<KActionButton *>())
                out << button->action().label;
            return out;
        };
        // "Nova" comes from the page's labels, while "My calendar" is the app's own text and stays
        // when creation is not allowed.
        QCOMPARE(buttons(), (QStringList{"My calendar", "Nova"}));
        // Clicks both buttons in turn: the first opens a screen inside the app, the second hands
        // the page's web address to the recorder.
        for (KActionButton *button :
             screen->findChild<KPageHero *>("mt-hero")->findChildren<KActionButton *>())
            QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.first().className, QStringLiteral("CalendarScreen"));
        auto *page = qobject_cast<KTitledPage *>(m_env->top());
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("My calendar"));
        QCOMPARE(urls.urls, (QList<QUrl>{QUrl("https://acme.brisel.test/modules/meetings/new")}));
        m_env->navigator->pop();

        screen->reload();
        // The counter rises when the request reaches the server, before the screen has read the
        // answer, so the end of loading is awaited as well.
        QVERIFY(kWaitFor([&] { return calls == 2 && !screen->loadCycle().isLoading(); }));
        QCOMPARE(buttons(), QStringList{"My calendar"});
    }

    void failuresBeforeAndAfterAList()
    {
        int calls = 0;
        m_env->server->on("GET", kPath, [&calls](const KLocalHttpRequest &) {
            ++calls;
            // Failure, list, failure. With nothing to show, a failed load takes over the screen;
            // once a list is there, the same failure becomes a snack with the server's message and
            // the two rows stay.
            return calls == 2 ? KScript::json(200, listPage(kUpcoming))
                              : KScript::json(500, R"({"message":"Falhou"})");
        });
        MeetingsScreen *screen = open();
        QVERIFY(screen->showsFailure());
        QVERIFY(screen->findChild<QWidget *>("mt-app-bar")->isVisible());
        screen->reload();
        QVERIFY(kWaitFor([&] { return screen->page().has_value() && !screen->showsFailure(); }));
        screen->reload();
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Falhou"; }));
        QVERIFY(!screen->showsFailure());
        QCOMPARE(screen->findChild<KRecordList *>("mt-list")->rowCount(), 2);
    }

    void theDetail()
    {
        // The people cover the known responses, an unknown one, a missing one and an entry that is
        // no map; the needs mix a number with a text. There is a web page outside the workspace
        // and no online address.
        const kjson::Object entry =
            kjson::parse(
                "{\"title\":\"Revisão\",\"status_label\":\"OK\",\"status_color\":\"#16A34A\","
                "\"room\":\"Sala A\",\"responsible\":\"Bo\",\"needs\":[2,\"Café\"],"
                "\"web_url\":\"https://evil.test/"
                "m\",\"people\":[{\"name\":\"Ana\",\"response\":\"accepted\"},"
                "{\"name\":\"Bo\",\"response\":\"tentative\"},{\"name\":\"Cy\",\"response\":"
                "\"declined\"},"
                "{\"name\":\"Di\",\"response\":\"maybe\"},{\"name\":\"Ed\"},\"skipped\"]}")
                ->as_object();
        const kjson::Object labels =
            kjson::parse(R"({"online":"Online","room":"Sala"})")->as_object();
        auto *detail =
            new MeetingDetailScreen(MeetingRecord::fromJson(entry), meetingLabelsFromJson(labels));
        m_env->navigator->push(detail);
        // Green for accepted, amber for tentative, red for declined. An unknown response and a
        // missing one share the neutral grey.
        const QColor tints[] = {QColor(0x16, 0xA3, 0x4A), QColor(0xD9, 0x77, 0x06),
                                QColor(0xDC, 0x26, 0x26), QColor(0x47, 0x55, 0x69),
                                QColor(0x47, 0x55, 0x69)};
        for (int i = 0; i < 5; ++i) {
            auto *chip = detail->findChild<QFrame *>(QStringLiteral("md-person-%1").arg(i));
            QVERIFY(chip);
            QCOMPARE(chip->property("tint").value<QColor>(), tints[i]);
        }
        // The sixth entry is a bare string and is dropped, so the numbering ends at 4.
        QVERIFY(!detail->findChild<QFrame *>("md-person-5"));
        QStringList needs;
        for (KChipLabel *chip : kMetaChipsIn(detail->findChild<QWidget *>("md-needs-chips")))
            needs << kMetaChipOf(chip).label;
        QCOMPARE(needs, (QStringList{"2", "Café"}));
        auto *facts = detail->findChild<KRecordList *>("md-facts");
        QCOMPARE(facts->rowCount(), 2);
        QCOMPARE(facts->rowData(0)->subtitle, QStringLiteral("Sala"));
        // No online address: no online action; an untrusted web page: no button.
        QVERIFY(
            detail->findChild<KPageHero *>("md-hero")->findChildren<KActionButton *>().isEmpty());
        QVERIFY(!detail->findChild<KOpenWebButton *>("md-open-web")->isOffered());
    }

    void theDetailsOnlineAction()
    {
        // The mode says in person, yet the detail offers the online action because an address is
        // present. This differs from the list, whose online chip follows the mode.
        const kjson::Object entry = kjson::parse("{\"title\":\"Cliente\",\"mode\":\"presencial\","
                                                 "\"online_url\":\"https://meet.brisel.test/x\"}")
                                        ->as_object();
        KUrlRecorder urls;
        auto *detail = new MeetingDetailScreen(
            MeetingRecord::fromJson(entry),
            meetingLabelsFromJson(kjson::parse(R"({"online":"Entrar"})")->as_object()));
        m_env->navigator->push(detail);
        const QList<KActionButton *> actions =
            detail->findChild<KPageHero *>("md-hero")->findChildren<KActionButton *>();
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.first()->action().label, QStringLiteral("Entrar"));
        QTest::mouseClick(actions.first(), Qt::LeftButton);
        QCOMPARE(urls.urls, (QList<QUrl>{QUrl("https://meet.brisel.test/x")}));
        // An entry with no more than a title, a mode and an online address has no facts to list,
        // so the list is not created at all rather than shown empty.
        QVERIFY(!detail->findChild<QWidget *>("md-facts"));
    }
};

// The screens are widgets, so the main function has to create a full QApplication. The moc include
// below is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstMeetings)
#include "tst_meetings.moc"
