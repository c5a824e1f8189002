#include "sample_workspace.h"
#include "../support/screen_test_env.h"

#include "kits/calendar/body.h"
#include "screens/calendar/calendar_page.h"
#include "screens/calendar/calendar_screen.h"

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
};

QTEST_MAIN(TstCalendarSample)
#include "tst_calendar_sample.moc"
