#include "sample_workspace.h"
#include "../support/screen_test_env.h"

#include "core/api.h"
#include "core/config.h"
#include "handlers/calendar.h"
#include "handlers/realtime_events.h"
#include "kits/calendar/body.h"
#include "screens/calendar/calendar_live.h"
#include "screens/calendar/calendar_page.h"
#include "screens/calendar/calendar_screen.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

/// The calendar against the sample workspace server, whose calendar is made around today.
class TstCalendarSample : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    CalendarScreen *open()
    {
        auto *screen = new CalendarScreen;
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        return screen;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        m_env.reset();
        m_sample.reset();
    }

    void thisWeekIsBusy()
    {
        CalendarScreen *screen = open();
        QVERIFY(screen->page());
        const QDate today = QDate::currentDate();
        const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
        QCOMPARE(screen->focus(), today.toString(Qt::ISODate));
        const VelmarCalendarInputs &shown = screen->body()->inputs();
        QVERIFY(shown.items.size() >= 8);
        QSet<QString> kinds;
        for (const KCalItem &item : shown.items) {
            QVERIFY(item.startDay() >= sunday && item.startDay() <= sunday.addDays(6));
            kinds << kjson::str(item.raw, "type");
        }
        QVERIFY(kinds.contains("event") && kinds.contains("ticket") && kinds.contains("absence"));
        QVERIFY(shown.marks.value(kcalpage::ymd(sunday.addDays(5))).holiday);
        const kjson::Object people = kjson::obj(kjson::at(*screen->page(), "people_filter")) ?
            *kjson::obj(kjson::at(*screen->page(), "people_filter")) : kjson::Object();
        QCOMPARE(kjson::integer(people, "me"), 7);
        QVERIFY(kjson::objects(kjson::at(people, "options")).size() >= 30);
        QVERIFY(kjson::isTrue(kjson::at(*screen->page(), "can_create")));
    }

    void nextWeekHasTheWorkingSaturdayAndTheYearItsCounts()
    {
        CalendarScreen *screen = open();
        screen->shift(1);
        const QDate today = QDate::currentDate();
        const QDate saturday = today.addDays(6 - (today.dayOfWeek() % 7) + 7);
        QVERIFY(kWaitFor([&] { return screen->body()->inputs().marks.contains(kcalpage::ymd(saturday)); }));
        QVERIFY(!screen->body()->inputs().marks.value(kcalpage::ymd(saturday)).holiday);

        screen->setKView(KCalView::Year);
        QVERIFY(kWaitFor([&] { return !screen->body()->inputs().yearCounts.isEmpty(); }));
        const QString newYear = kcalpage::ymd(QDate(QDate::fromString(screen->focus(), Qt::ISODate).year(), 1, 1));
        QVERIFY(screen->body()->inputs().marks.value(newYear).holiday);
    }

    void onePersonsCalendar()
    {
        CalendarScreen *screen = open();
        const qsizetype everybody = screen->body()->inputs().items.size();
        KCalFilters bruno;
        bruno.people = {8};
        bruno.save();
        m_env->navigator->pop();
        CalendarScreen *mine = open();
        QVERIFY(kWaitFor([&] { return mine->page().has_value(); }));
        const qsizetype his = mine->body()->inputs().items.size();
        QVERIFY(his > 0);
        QVERIFY(his < everybody);
    }

    // The page's range stamp is what the stamp check answers until the calendar is written.
    void theStampChangesWithEveryWrite()
    {
        kjson::Object query;
        query["lite"] = "1";
        query["view"] = "week";
        const kjson::Object page = kAwait(KApi::instance().get(KConfig::calendarPage(), query));
        const kjson::Object *live = kjson::obj(kjson::at(page, "live"));
        QVERIFY(live);
        const QDate today = QDate::currentDate();
        const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
        QCOMPARE(kjson::str(*live, "from"), sunday.toString(Qt::ISODate));
        QCOMPARE(kjson::str(*live, "to"), sunday.addDays(6).toString(Qt::ISODate));
        const QString stamp = kjson::str(*live, "stamp");
        QVERIFY(!stamp.isEmpty());

        kjson::Object range;
        range["from"] = kjson::jstr(kjson::str(*live, "from"));
        range["to"] = kjson::jstr(kjson::str(*live, "to"));
        QCOMPARE(kjson::str(kAwait(KApi::instance().get(KCalendarLive::stampUrl(), range)), "stamp"), stamp);
        kSampleCalendarAdd(*m_sample, QJsonObject{{"date", today.toString(Qt::ISODate)}, {"type", "event"},
                                                  {"id", 999}, {"title", "Café com a diretoria"}});
        QVERIFY(kjson::str(kAwait(KApi::instance().get(KCalendarLive::stampUrl(), range)), "stamp") != stamp);

        kjson::Object rtQuery;
        rtQuery["rt"] = "1";
        const kjson::Object rtAnswer = kAwait(KApi::instance().get(KCalendarLive::stampUrl(), rtQuery));
        const kjson::Object *rt = kjson::obj(kjson::at(rtAnswer, "rt"));
        QVERIFY(rt);
        QVERIFY(!kjson::str(*rt, "token").isEmpty());
        QCOMPARE(kjson::str(*rt, "url"), QStringLiteral("/rt/events"));

        // The token opens the stream, unless the server refuses streams.
        const auto streamStatus = [&](const QString &token) {
            QNetworkAccessManager manager;
            QNetworkReply *reply =
                manager.get(QNetworkRequest(QUrl(m_sample->origin() + "/rt/events?t=" + token)));
            kWaitFor([reply] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid(); });
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            reply->abort();
            delete reply;
            return status;
        };
        QCOMPARE(streamStatus(kjson::str(*rt, "token")), 200);
        QCOMPARE(streamStatus(QStringLiteral("made-up")), 401);
        kSampleRealtimeRefuse(*m_sample, true);
        QCOMPARE(streamStatus(kjson::str(*rt, "token")), 404);
    }

    // The server's script adds a visit for today; the open calendar shows it by itself.
    void aVisitTheServerAddsShowsWithoutAReload()
    {
        kSampleCalendarSetScriptDelay(*m_sample, 300);
        CalendarScreen *screen = open();
        const auto shown = [screen] {
            for (const KCalItem &item : screen->body()->inputs().items)
                if (item.title == u"Visita: transportadora Sakura")
                    return true;
            return false;
        };
        QVERIFY(!shown());
        QVERIFY(kWaitFor(shown, 10'000));
        QVERIFY(screen->live()->connected());
    }
};

QTEST_MAIN(TstCalendarSample)
#include "tst_calendar_sample.moc"
