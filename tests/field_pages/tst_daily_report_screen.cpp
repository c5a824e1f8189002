/*
 * Runs the daily report screen against a loopback server and checks its requests, its day steps
 * and the texts it draws. The helper report builds an answer for a chosen day, and the tests
 * install a server handler that returns it or decides by the requested date. Most steps have the
 * same shape: prepare the answer, click or press F5, wait until the request or the new date is
 * seen, then compare. The handlers capture local variables by reference, so changing such a
 * variable changes the next answer.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "screens/field_pages/daily_report_screen.h"
#include "screens/field_pages/field_pages.h"
#include "ui/kit/cards.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/format.h"
#include "ui/kit/kpi.h"
#include "ui/kit/panes.h"
#include "ui/kit/tint_chip.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace area::field_pages;

namespace {

const QString kPage = QStringLiteral("/api/mobile/brisel/v1/daily_report_page.php");

/// A report of `date` with the given neighbours and people; the labels leave "kpi_gap" and
/// "zvr" out.
QByteArray report(const QString &date, const QString &prev, const QString &next,
                  const QString &today = QStringLiteral("2025-03-12"),
                  const char *people =
                      R"([{"name":"Ana","first_in":"07:55","last_out":"17:02","dept":"Usinagem",)"
                      R"("ocioso_pct":29,"company":"VELMAR","service":"CNC","overdue_total":0,)"
                      R"("done_total":6},{"name":"","first_in":"08:03","last_out":"12:00",)"
                      R"("still_open":true,"ocioso_pct":"30","company":"Tokai","service":"Eixos",)"
                      R"("overdue_total":2}])")
{
    // One arg call fills all five markers, so a percent sign inside an inserted text is not taken
    // for a marker. The people go in as raw JSON. Several values are deliberately uneven: "30" and
    // "1" are texts, the second person has no done_total, and two areas are given while the screen
    // draws six.
    return QStringLiteral(
               R"({"title":"Report %1","date":"%1","today":"%4","prev":"%2","next":"%3",)"
               R"("labels":{"today":"Today","prev_day":"Back","next_day":"Forward",)"
               R"("kpi_people":"Present","still_open":"open","col_company":"Co",)"
               R"("col_service":"Svc","col_overdue":"Late","col_done":"Done","no_people":"Nobody",)"
               R"("quotes_value":"Won"},)"
               R"("kpis":{"pessoas_presentes":6,"gap_total_min":125},"people":%5,)"
               R"("areas":{"commerce":{"valor_aceito":"1500000.4","zvr_aproximacoes":3,)"
               R"("zvr_aplicacoes":"1"},"logistica":{"valor":-1234.5}}})")
        .arg(date, prev, next, today, QString::fromUtf8(people))
        .toUtf8();
}

// Reads the first label found in the bar; a label placed ahead of the title would be read instead.
QString barTitle(DailyReportScreen *screen)
{
    return screen->frame().bar->findChild<QLabel *>()->text();
}

// Texts come in the order in which the chips are found, and some tests compare the whole list, so
// the order of chips on a card matters.
QStringList chipTexts(QWidget *card)
{
    QStringList out;
    for (const KTintChip *chip : card->findChildren<KTintChip *>())
        out.append(chip->label());
    return out;
}

} // namespace

/// The daily report against a loopback server: the query, the day steps, the report's parts
/// and the money and duration texts.
class TstDailyReportScreen : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // Registers no answer itself: the caller must have set the GET handler before, or the wait for
    // the page has nothing to wait for.
    DailyReportScreen *open(const QString &date)
    {
        auto *screen = new DailyReportScreen(date);
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        kWaitFor([screen] { return screen->hasPage(); });
        kDrainEvents();
        return screen;
    }
    [[nodiscard]] QList<KLocalHttpRequest> gets() const { return m_env->server->requestsTo(kPage); }
    [[nodiscard]] QString shownDate(DailyReportScreen *screen) const
    {
        auto *label = screen->findChild<QLabel *>(QStringLiteral("daily-report-date"));
        // A missing label gives an empty text instead of a crash, so the function can be polled
        // while a step is under way.
        return label ? label->text() : QString();
    }
    template <class W>
    W *child(QWidget *screen, const char *name) const
    {
        return screen->findChild<W *>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "en"); }
    void cleanup() { m_env.reset(); }

    void moneyAndDurations_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("yen");
        QTest::newRow("numeric text") << QByteArray(R"({"v":"1500000.4"})") << "¥1,500,000";
        // Halves round away from zero: 999.5 becomes 1,000 here and -1234.5 becomes -1,235 below,
        // with the minus sign after the yen sign.
        QTest::newRow("half up") << QByteArray(R"({"v":999.5})") << "¥1,000";
        // An absent value and a text that is no number both show as zero yen.
        QTest::newRow("absent") << QByteArray(R"({})") << "¥0";
        QTest::newRow("negative") << QByteArray(R"({"v":-1234.5})") << "¥-1,235";
        QTest::newRow("no number") << QByteArray(R"({"v":"abc"})") << "¥0";
    }
    void moneyAndDurations()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, yen);
        const kjson::Object object = kjson::parse(json)->as_object();
        QCOMPARE(drYen(kjson::at(object, "v")), yen);
        // Minutes are split by 60, with two digits for the rest and no padding of the hours: 125
        // is 2 times 60 plus 5, so 2:05.
        QCOMPARE(kHm(0), QStringLiteral("0:00"));
        QCOMPARE(kHm(75), QStringLiteral("1:15"));
        QCOMPARE(kHm(125), QStringLiteral("2:05"));
        QCOMPARE(kHm(600), QStringLiteral("10:00"));
    }

    void theReportShowsTheServersDay()
    {
        // The handler reads this variable when a request arrives, so the later assignment changes
        // what F5 fetches.
        QByteArray json = report("2025-03-12", "2025-03-11", "");
        m_env->server->onRaw("GET", kPage, [&json](std::shared_ptr<KLocalHttpExchange> ex) {
            ex->respondJson(200, json);
        });
        auto *screen = new DailyReportScreen(QString());
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        // Checked before any waiting: until the answer arrives the bar shows the app's own title,
        // and afterwards the server's.
        QCOMPARE(barTitle(screen), S::t(QStringLiteral("dr_title")));
        QVERIFY(kWaitFor([screen] { return screen->hasPage(); }));
        kDrainEvents();
        // A screen opened without a date sends none and leaves the choice of day to the server.
        QCOMPARE(KScreenTestEnv::ownQuery(gets().constLast()), QString());
        QCOMPARE(barTitle(screen), QStringLiteral("Report 2025-03-12"));
        QVERIFY(kUnnamedControls(screen).isEmpty());

        // Today's report: no "today" button, the next day off.
        QCOMPARE(shownDate(screen), QStringLiteral("2025-03-12"));
        QVERIFY(!child<QPushButton>(screen, "daily-report-today"));
        QVERIFY(!child<QToolButton>(screen, "daily-report-next")->isEnabled());
        QCOMPARE(child<QToolButton>(screen, "daily-report-prev")->toolTip(),
                 QStringLiteral("Back"));

        // Totals: a missing label shows its key; the gap in hours and minutes.
        auto *gap = child<KKpiTile>(screen, "daily-report-kpi_gap");
        QCOMPARE(gap->lineText(1), QStringLiteral("kpi_gap"));
        QCOMPARE(gap->lineText(0), QStringLiteral("2:05"));
        QCOMPARE(child<KKpiTile>(screen, "daily-report-kpi_people")->lineText(0),
                 QStringLiteral("6"));
        // The answer has no figure for idle time, so the tile is still drawn and shows 0.
        QCOMPARE(child<KKpiTile>(screen, "daily-report-kpi_idle")->lineText(0),
                 QStringLiteral("0"));
        QCOMPARE(gap->heightForWidth(260), 100);

        // People: idle tones, the overdue chip only above 0, the done chip always, the open day.
        const QList<QWidget *> cards =
            screen->findChildren<QWidget *>(QStringLiteral("daily-report-person"));
        QCOMPARE(cards.size(), 2);
        const auto idle = [](QWidget *card) {
            return card->findChild<QLabel *>(QStringLiteral("daily-report-person-idle"));
        };
        QCOMPARE(idle(cards[0])->text(), QStringLiteral("29%"));
        // Green at 29 and amber at 30 pin the tone's limit from both sides. The second value
        // arrives as the text "30" and must still be compared as a number.
        QCOMPARE(idle(cards[0])->palette().color(QPalette::WindowText), QColor("#16A34A"));
        QCOMPARE(idle(cards[1])->palette().color(QPalette::WindowText), QColor("#F59E0B"));
        // Ana's overdue total is 0, so there is no "Late" chip. The second person has no
        // done_total at all and still gets "Done 0".
        QCOMPARE(chipTexts(cards[0]), (QStringList{"Co VELMAR", "Svc CNC", "Done 6"}));
        QCOMPARE(chipTexts(cards[1]), (QStringList{"Co Tokai", "Svc Eixos", "Late 2", "Done 0"}));
        QCOMPARE(cards[0]->findChild<QLabel *>(QStringLiteral("daily-report-person-line"))->text(),
                 QStringLiteral("07:55 → 17:02 · Usinagem"));
        // While the day is open the label replaces the last_out time, so 12:00 must not appear.
        // There is no department either, and its separator goes with it.
        QCOMPARE(cards[1]->findChild<QLabel *>(QStringLiteral("daily-report-person-line"))->text(),
                 QStringLiteral("08:03 → open"));
        QCOMPARE(
            cards[1]->findChild<QWidget *>(QStringLiteral("field-avatar-text"))->accessibleName(),
            QStringLiteral("?"));

        // Areas: money in yen, a label left out shows its key, a chip without a label its value.
        const QStringList commerce =
            chipTexts(child<QWidget>(screen, "daily-report-area-commerce"));
        // The amount arrives as the text "1500000.4" and is rounded to whole yen.
        QVERIFY(commerce.contains(QStringLiteral("Won  ¥1,500,000")));
        // Two members share this chip, zvr_aproximacoes with 3 and zvr_aplicacoes with the text
        // "1".
        QVERIFY(commerce.contains(QStringLiteral("zvr  3 / 1")));
        QVERIFY(commerce.contains(QStringLiteral("quotes_new  0")));
        QCOMPARE(chipTexts(child<QWidget>(screen, "daily-report-area-logistica")),
                 (QStringList{"reports_count  0", "¥-1,235"}));
        // The answer does not mention this area, yet its card is drawn with all five chips.
        QCOMPARE(chipTexts(child<QWidget>(screen, "daily-report-area-tickets")).size(), 5);
        // Two people plus six areas; an area missing from the answer keeps its card.
        QCOMPARE(screen->findChildren<KCard *>().size(), 2 + 6);

        // An empty list of people.
        json = report("2025-03-12", "2025-03-11", "", "2025-03-12", "[]");
        QTest::keyClick(screen, Qt::Key_F5);
        // The request reaches the server before the page is redrawn, so the count is awaited first
        // and the new widget separately.
        QVERIFY(kWaitFor([this] { return gets().size() == 2; }));
        QVERIFY(kWaitFor([&] { return child<KEmpty>(screen, "daily-report-no-people"); }));
        QVERIFY(child<KEmpty>(screen, "daily-report-no-people")->findChild<QLabel *>());
    }

    void theDayBarSteps()
    {
        QByteArray json = report("2025-03-10", "2025-03-09", "2025-03-11");
        m_env->server->onRaw("GET", kPage, [&json](std::shared_ptr<KLocalHttpExchange> ex) {
            ex->respondJson(200, json);
        });
        DailyReportScreen *screen = open(QStringLiteral("2025-03-10"));
        QCOMPARE(KScreenTestEnv::ownQuery(gets().constLast()), QStringLiteral("date=2025-03-10"));
        QVERIFY(child<QToolButton>(screen, "daily-report-next")->isEnabled());

        // Set before the click, because the handler sends whatever the variable holds when the
        // request comes in.
        json = report("2025-03-09", "", "2025-03-10");
        child<QToolButton>(screen, "daily-report-prev")->click();
        QVERIFY(kWaitFor([&] { return shownDate(screen) == u"2025-03-09"; }));
        QCOMPARE(KScreenTestEnv::ownQuery(gets().constLast()), QStringLiteral("date=2025-03-09"));
        // The screen's own date has to move along with the label, since the next reload asks for
        // it.
        QCOMPARE(screen->date(), QStringLiteral("2025-03-09"));

        // An empty previous day: the arrow stays on and asks nothing.
        auto *prev = child<QToolButton>(screen, "daily-report-prev");
        QVERIFY(prev->isEnabled());
        prev->click();
        kDrainEvents();
        // The two requests are the opening and the one step back. Draining the events first gives
        // a wrong third request the chance to show up.
        QCOMPARE(gets().size(), 2);

        // "Today" asks the server's today.
        json = report("2025-03-12", "2025-03-11", "");
        // The button exists now because the shown day is not the server's today. The date asked
        // for comes from the answer's "today", so the test does not depend on the machine's clock.
        child<QPushButton>(screen, "daily-report-today")->click();
        QVERIFY(kWaitFor([&] { return shownDate(screen) == u"2025-03-12"; }));
        QCOMPARE(KScreenTestEnv::ownQuery(gets().constLast()), QStringLiteral("date=2025-03-12"));
    }

    void theNewestStepWins()
    {
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        bool hold = false;
        // Decides by date: the 9th is kept unanswered while hold is set, the 7th fails with a 500,
        // and other days get a report whose neighbours are computed from the date. From the 8th,
        // the back arrow therefore leads to the failing 7th.
        m_env->server->onRaw("GET", kPage, [&](std::shared_ptr<KLocalHttpExchange> ex) {
            const QString day = ex->request().queryValue(QStringLiteral("date"));
            if (hold && day == u"2025-03-09") {
                held.append(ex);
                return;
            }
            if (day == u"2025-03-07") {
                ex->respondJson(500, R"({"message":"down"})");
                return;
            }
            const QDate d = QDate::fromString(day, Qt::ISODate);
            ex->respondJson(200, report(day, d.addDays(-1).toString(Qt::ISODate),
                                        d.addDays(1).toString(Qt::ISODate)));
        });
        DailyReportScreen *screen = open(QStringLiteral("2025-03-10"));
        hold = true;
        screen->go(QStringLiteral("2025-03-09"));
        // The first step must have reached the server before the second starts; otherwise the late
        // answer would not be put to the test.
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        screen->go(QStringLiteral("2025-03-08"));
        QVERIFY(kWaitFor([&] { return shownDate(screen) == u"2025-03-08"; }));
        // The older request is answered last. Its report must be ignored, or the page would jump
        // from the 8th back to the 9th.
        held.first()->respondJson(200, report("2025-03-09", "2025-03-08", "2025-03-10"));
        kDrainEvents();
        QCOMPARE(shownDate(screen), QStringLiteral("2025-03-08"));

        // A failed step keeps the report shown, no pane; the page names the new day.
        const int before = int(gets().size());
        child<QToolButton>(screen, "daily-report-prev")->click();
        QVERIFY(kWaitFor([&] { return gets().size() == before + 1; }));
        kDrainEvents();
        QCOMPARE(shownDate(screen), QStringLiteral("2025-03-08"));
        // The shown day and the asked day now differ on purpose: the label stays on the 8th while
        // the screen's date is already the 7th.
        QCOMPARE(screen->date(), QStringLiteral("2025-03-07"));
        // A pane that was never made and one that exists but is hidden are both accepted.
        QVERIFY(!screen->findChild<KErrorPane *>() ||
                !screen->findChild<KErrorPane *>()->isVisible());
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(kWaitFor([&] { return gets().size() == before + 2; }));
        // F5 repeats the day that failed, not the day still on view, so a reload works as a retry
        // of the step.
        QCOMPARE(KScreenTestEnv::ownQuery(gets().constLast()), QStringLiteral("date=2025-03-07"));
    }
};

QTEST_MAIN(TstDailyReportScreen)
#include "tst_daily_report_screen.moc"
