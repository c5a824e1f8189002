/*
 * Runs the attendance screens end to end against a sample workspace server instead of canned
 * answers. One test carries a day through its whole cycle: it finds an open day in the month
 * report, justifies it, reloads the report, opens the day again and exports the month as CSV. The
 * other checks that the team report, a person's report and the summary arrive with their content.
 * Screens are pushed without waiting, so each test waits for the page itself before reading it.
 */
#include "../support/screen_test_env.h"
#include "sample_workspace.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/http_transport.h"
#include "nav/screen_registry.h"
#include "screens/attendance/attendance_page.h"
#include "screens/attendance/attendance_report_screen.h"
#include "screens/attendance/justify_day_screen.h"
#include "screens/attendance/model/endpoints.h"
#include "screens/attendance/summary_screen.h"
#include "screens/attendance/time_report_screen.h"

#include <QComboBox>
#include <QDate>
#include <QTest>

/// The month reports against the sample workspace server.
class TstAttendanceSample : public QObject {
    Q_OBJECT
private:
    // Members are destroyed in reverse order, which would end the server first; cleanup()
    // therefore resets both by hand, the environment before the server.
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    // The registry finds the class by its name and the result is cast unchecked, so className has
    // to name the same class as Screen.
    template <typename Screen>
    Screen *pushed(const char *className, const kjson::Object &values)
    {
        auto *screen =
            static_cast<Screen *>(KScreenRegistry::make(QString::fromLatin1(className), values));
        kDetach(KNav::instance().push(screen), "test");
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

    void aJustifiedDayComesBackUnderReview()
    {
        // The month before the current one has a month after it, which the check on nextMonth
        // below relies on.
        const QString month = QDate::currentDate().addMonths(-1).toString("yyyy-MM");
        kjson::Object values;
        values["month"] = kjson::jstr(month);
        auto *report = pushed<TimeReportScreen>("TimeReportScreen", values);
        QVERIFY(kWaitFor([&] { return report->reportPage().has_value(); }));
        QCOMPARE(report->month(), month);
        QVERIFY(!report->reportPage()->nextMonth.isEmpty());
        // Stays empty until the first open day is found; the test on open.empty() then keeps later
        // open days from replacing it. The day's source object is what the justification screen
        // takes as its "day".
        kjson::Object open;
        for (const TimeReportDay &day : report->reportPage()->days)
            if (open.empty() && day.status == QLatin1String("open"))
                open = day.source;
        QVERIFY(!open.empty());
        const QString date = kjson::str(open, "day");

        kjson::Object dayValues;
        dayValues["day"] = open;
        dayValues["labels"] = report->reportPage()->labelsSource;
        auto *justify = pushed<JustifyDayScreen>("JustifyDayScreen", dayValues);
        QVERIFY(kWaitFor([&] { return justify->loaded(); }));
        QCOMPARE(justify->blocks().size(), 1);
        justify->setCategory(0, "meeting");
        justify->setNote(0, "Reunião de segurança");
        kAwait(justify->save());
        QVERIFY(!m_env->snack().isEmpty());

        report->reload();
        // The old page stays readable during the reload, so the day is looked up afresh on each
        // poll until its status has turned from open to await.
        QVERIFY(kWaitFor([&] {
            for (const TimeReportDay &day : report->reportPage()->days)
                if (kjson::str(day.source, "day") == date)
                    return day.status == QLatin1String("await");
            return false;
        }));
        // The recorded blocks come back when the day is opened again.
        auto *again = pushed<JustifyDayScreen>("JustifyDayScreen", dayValues);
        QVERIFY(kWaitFor([&] { return again->loaded(); }));
        QCOMPARE(again->blocks().first().category, QString("meeting"));
        QCOMPARE(again->blocks().first().note, QString("Reunião de segurança"));

        kjson::Object query;
        query["action"] = "export_csv";
        query["month"] = kjson::jstr(month);
        const QByteArray csv = kAwait(KApi::instance().getCsvBytes(
            area::attendance::endpoints::kTimeReportPage.url(), query));
        // The export has to begin with the UTF-8 byte order mark and to contain the justified day.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        QVERIFY(csv.contains(date.toUtf8()));
    }

    void theReportsAndTheSummaryCarryEveryBlock()
    {
        auto *team = pushed<AttendanceReportScreen>("AttendanceReportScreen", {});
        QVERIFY(kWaitFor([&] { return team->reportPage().has_value(); }));
        QCOMPARE(team->reportPage()->people.size(), 5);
        team->chooseCategory("outsourced");
        // The page with five people is still held until the filtered answer arrives, hence the
        // wait for the new count.
        QVERIFY(kWaitFor([&] { return team->reportPage()->people.size() == 3; }));

        kjson::Object values;
        values["target"] = "staff:5";
        auto *person = pushed<AttendanceReportScreen>("AttendanceReportScreen", values);
        QVERIFY(kWaitFor([&] { return person->reportPage().has_value(); }));
        QCOMPARE(person->titleText(), QString("Ana Lima"));
        QVERIFY(!person->reportPage()->rows.isEmpty());

        auto *summary = pushed<SummaryScreen>("SummaryScreen", {});
        QVERIFY(kWaitFor([&] {
            return summary->summaryPage().has_value() && !summary->loadCycle().isLoading();
        }));
        QVERIFY(summary->summaryPage()->myMonth);
        QVERIFY(summary->summaryPage()->teamToday);
        QVERIFY(summary->summaryPage()->production);
    }
};

QTEST_MAIN(TstAttendanceSample)
#include "tst_attendance_sample.moc"
