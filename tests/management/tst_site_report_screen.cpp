/*
 * Follows a day through the site report screen: from the route's argument into the request, from
 * the answer into the date label, and on through the arrows and chips into the next request. Many
 * tests use serveDays(), which echoes the day asked for, so a press can be checked in both the
 * last query and the label. Others register one fixed page, and one test holds the exchanges and
 * answers them by hand to see the state in between. The day shown is the base of each arrow step,
 * so a test must wait for an answer before it presses again, unless the wait is what it tests.
 */
#include "route_screen_test.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "nav/modules.h"
#include "screens/management/site_report_screen.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/kit/tab_strip.h"

#include <QTest>
#include <QToolButton>

using namespace area::management;

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/site_report_page.php");

/// JSON written with single quotes (test literals stay free of escapes).
QByteArray quoted(QByteArray json)
{
    return json.replace('\'', '"');
}

/// A day's page; `extra` (single-quoted JSON members) adds to or replaces the defaults.
QByteArray day(const QString &date, const QString &today = QStringLiteral("2025-03-10"),
               const char *extra = "")
{
    // The labels come with the answer, and the expected texts in boxes() and emptyDay() are taken
    // from here. 'yesterday' is fixed and fits only the default today; a test that passes another
    // today should not use that chip.
    QByteArray out = "{'date':'" + date.toUtf8() + "','today':'" + today.toUtf8() +
                     "','yesterday':'2025-03-09','labels':{'title':'Site','conversations':"
                     "'Conversas','empty':'Nada hoje','messages':'mensagens','tag_lead':'Lead',"
                     "'tag_handoff':'Equipe','tag_quenra':'Quenra','languages':'Idiomas',"
                     "'departments':'Departamentos','insight':'Destaque','quick_today':'Hoje',"
                     "'quick_yesterday':'Ontem'},'kpis':{'total':3,'leads':1,'lead_rate':'33%'}";
    if (*extra) {
        out += ',';
        out += extra;
    }
    out += '}';
    return quoted(out);
}

// Each row stands for one case: 41 is both lead and handoff and has no name, 42 is handoff alone
// with no time, 43 has flags of the wrong type, and 44 is AI only. The doubled backslash leaves \n
// in the JSON for the parser to turn into a line break; a raw one would not be valid inside a JSON
// string.
const char *const kConversations =
    "'conversations':[{'id':41,'created_at':'2025-03-01 09:05:33','is_lead':true,"
    "'is_handoff':true,'locale':'pt','messages':3,'assigned':'Carla'},"
    "{'id':42,'visitor':'Ana','is_handoff':true,'created_at':'2025-03-01'},"
    "{'id':43,'company':'Acme','is_lead':1,'ai_only':'true','summary':'S'},"
    "{'id':44,'visitor':'Bo','ai_only':true,'first_message':'F'}],"
    "'by_lang':[{'key':'pt','count':12},{'key':'ja','count':2}],"
    "'by_dept':[{'key':'Vendas','count':5}],'insight':'Linha 1\\nLinha 2',"
    "'error':'Importação falhou'";

} // namespace

/// The site report against a loopback server: the day steps and chips and what they ask, the
/// boxes that show or not, and the conversations' rows.
class TstSiteReportScreen : public QObject, protected KRouteScreenTest<SiteReportScreen> {
    Q_OBJECT
private:
    [[nodiscard]] QStringList queries() const { return queriesTo(kPath); }
    /// Answers every request with the page of the day it asks for (today when none).
    void serveDays(const QString &today = QStringLiteral("2025-03-10"))
    {
        // today is captured by value because the handler runs on later requests, after serveDays()
        // has returned.
        m_env->server->on("GET", kPath, [today](const KLocalHttpRequest &request) {
            QString date = QUrlQuery(QString::fromUtf8(request.rawQuery))
                               .queryItemValue(QStringLiteral("date"));
            if (date.isEmpty())
                date = today;
            return KScript::json(200, day(date, today));
        });
    }
    // The arguments are parsed without a check and must form a single-quoted JSON object.
    SiteReportScreen *open(const char *args = "{}")
    {
        return openRoute(QStringLiteral("site_report"), kjson::parse(quoted(args))->as_object());
    }
    QToolButton *arrow(const char *which) const
    {
        return child<QToolButton>(QStringLiteral("site_report-") + QLatin1String(which));
    }
    // A missing label reads as an empty text, so a wait may poll this while the label does not
    // exist.
    [[nodiscard]] QString shownDate() const
    {
        auto *label = child<QLabel>("site_report-date");
        return label ? label->text() : QString();
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900), QStringList{}, "pt"); }
    void cleanup() { m_env.reset(); }

    // A date that does not have the year-month-day shape is dropped, and the request then goes out
    // with no date.
    void routeDay_data()
    {
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<QString>("query");
        QTest::newRow("day") << QByteArray("{'date':'2025-03-05'}")
                             << QStringLiteral("date=2025-03-05");
        QTest::newRow("none") << QByteArray("{}") << QString();
        QTest::newRow("other form") << QByteArray("{'date':'5/3/2025'}") << QString();
        // The leading space is not trimmed; it spoils the shape and the day is ignored.
        QTest::newRow("blank") << QByteArray("{'date':' 2025-03-05'}") << QString();
    }
    void routeDay()
    {
        QFETCH(QByteArray, args);
        QFETCH(QString, query);
        serveDays();
        QVERIFY(open(args.constData()));
        // Comparing the whole list also proves that a single request was made, with no second try
        // after a rejected date.
        QCOMPARE(queries(), QStringList{query});
        std::unique_ptr<QWidget> module(KModules::screenFor(QStringLiteral("site_report")));
        auto *fromModule = qobject_cast<SiteReportScreen *>(module.get());
        QVERIFY(fromModule);
        // Opened as a module the screen gets no arguments, so it holds no day of its own.
        QCOMPARE(fromModule->date(), QString());
    }

    void forwardArrow()
    {
        serveDays();
        QVERIFY(open());
        QCOMPARE(shownDate(), QStringLiteral("2025-03-10"));
        QVERIFY(!arrow("next")->isEnabled());
        QVERIFY(arrow("prev")->isEnabled());
        // click() on a disabled button does nothing in Qt, so the count below must stay at the one
        // request from opening.
        arrow("next")->click();
        QVERIFY(kSettle());
        QCOMPARE(queries().size(), 1);
        arrow("prev")->click();
        QVERIFY(kSettle());
        QCOMPARE(queries().last(), QStringLiteral("date=2025-03-09"));
        QCOMPARE(shownDate(), QStringLiteral("2025-03-09"));
        // The 9th lies before today, the 10th, so the way forward opens; it closes again once the
        // next step reaches today.
        QVERIFY(arrow("next")->isEnabled());
        arrow("next")->click();
        QVERIFY(kSettle());
        QCOMPARE(queries().last(), QStringLiteral("date=2025-03-10"));
        QVERIFY(!arrow("next")->isEnabled());
    }

    // The steps cross a month, a year and a leap day, to show that the screen counts by the
    // calendar and sends the result in the same form.
    void steps_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("today");
        QTest::addColumn<bool>("back");
        QTest::addColumn<QString>("asked");
        QTest::newRow("month end") << "2025-03-01"
                                   << "2025-03-10" << true << "date=2025-02-28";
        QTest::newRow("year end") << "2024-12-31"
                                  << "2025-03-10" << false << "date=2025-01-01";
        QTest::newRow("leap") << "2024-03-01"
                              << "2025-03-10" << true << "date=2024-02-29";
    }
    void steps()
    {
        QFETCH(QString, date);
        QFETCH(QString, today);
        QFETCH(bool, back);
        QFETCH(QString, asked);
        serveDays(today);
        // The joined bytes last until the end of this statement, which is long enough for open()
        // to parse them.
        QVERIFY(open(("{'date':'" + date.toUtf8() + "'}").constData()));
        arrow(back ? "prev" : "next")->click();
        QVERIFY(kSettle());
        QCOMPARE(queries().last(), asked);
    }

    void notADayDisablesArrows()
    {
        // 30 February has the right shape but is not in the calendar, so it has neither a day
        // before nor a day after to step to.
        m_env->server->on("GET", kPath, KScript::json(200, day(QStringLiteral("2025-02-30"))));
        QVERIFY(open());
        QVERIFY(!arrow("prev")->isEnabled());
        QVERIFY(!arrow("next")->isEnabled());
        // The quick chips still work.
        emit child<KSegmented>("site_report-quick")->changed(QStringLiteral("yesterday"));
        QVERIFY(kSettle());
        // The shown day cannot lead to this date; it equals the 'yesterday' in the answer.
        QCOMPARE(queries().last(), QStringLiteral("date=2025-03-09"));
    }

    void twoPressesWhileHeldAskOnce()
    {
        // Holding the exchanges keeps the requests unanswered until the test responds, so it
        // decides how long the screen waits.
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        m_env->server->onRaw("GET", kPath, [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.append(std::move(exchange));
        });
        // The opening is started and left to run: the answer is sent further down, so waiting for
        // the end here would block the test.
        kDetach(KNav::instance().open(QStringLiteral("site_report")), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        held.at(0)->respondJson(200, day(QStringLiteral("2025-03-05")));
        // The screen has to exist before its page can be asked for, and the arrows need the page.
        QVERIFY(kWaitFor([&] { return screen() && screen()->page().has_value(); }));
        kDrainEvents();
        arrow("prev")->click();
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        // The day shown stays until the answer; the second press starts from it as well.
        QCOMPARE(shownDate(), QStringLiteral("2025-03-05"));
        arrow("prev")->click();
        // One exchange, the second, is still unanswered at this point, which is what the argument
        // allows for.
        QVERIFY(kSettleHolding(1));
        // Both presses start from 5 March and ask for 4 March, so the second adds no request.
        // Starting from the day already asked for would have sent 3 March.
        QCOMPARE(held.size(), 2);
        QCOMPARE(queries(), (QStringList{QString(), QStringLiteral("date=2025-03-04")}));
        held.at(1)->respondJson(200, day(QStringLiteral("2025-03-04")));
        QVERIFY(kWaitFor([&] { return shownDate() == u"2025-03-04"; }));
        // Today's chip from the page shown.
        emit child<KSegmented>("site_report-quick")->changed(QStringLiteral("today"));
        QVERIFY(kWaitFor([&] { return held.size() == 3; }));
        QCOMPARE(queries().last(), QStringLiteral("date=2025-03-10"));
        held.at(2)->respondJson(200, day(QStringLiteral("2025-03-10")));
        QVERIFY(kWaitFor([&] { return shownDate() == u"2025-03-10"; }));
    }

    void boxes()
    {
        m_env->server->on("GET", kPath,
                          KScript::json(200, day(QStringLiteral("2025-03-01"),
                                                 QStringLiteral("2025-03-10"), kConversations)));
        QVERIFY(open());
        QVERIFY(child<KAlert>("site_report-error"));
        QVERIFY(child<KPanel>("site_report-insight"));
        auto *insight = child<SiteInsightText>("site_report-insight-text");
        QCOMPARE(insight->text(), QStringLiteral("Linha 1\nLinha 2"));
        auto *breakdown = child<KPanel>("site_report-breakdown");
        QVERIFY(breakdown);
        QStringList chips;
        for (const KChipLabel *chip : kMetaChipsIn(breakdown))
            chips << kMetaChipOf(chip).label;
        // Languages come first with their keys in capitals, then the departments as written, each
        // with its count.
        QCOMPARE(chips, (QStringList{"PT 12", "JA 2", "Vendas 5"}));
        // The number is the count of rows, 4, not the 'total' of 3 among the figures.
        QVERIFY(child<KSectionTitle>("site_report-conversations-title")
                    ->findChildren<QLabel *>()
                    .constFirst()
                    ->text()
                    .endsWith(QStringLiteral("Conversas (4)")));

        auto *list = child<KRecordListView>("site_report-conversations");
        QVERIFY(list);
        QCOMPARE(list->recordModel()->rowCount(), 4);
        const KRecordRowData &both = list->recordModel()->row(0);
        QCOMPARE(both.title, QStringLiteral("#41"));
        QCOMPARE(both.trailing, QStringLiteral("09:05"));
        // When a row is both lead and handoff, the lead's green wins. The handoff's amber shows in
        // the next row, and a row with neither flag gets violet.
        QCOMPARE(*both.stripe, QColor(0x16, 0xA3, 0x4A));
        QStringList labels;
        for (const KMetaChipData &chip : both.chips)
            labels << chip.label;
        // The chips keep a fixed order: locale, lead, handoff, message count, assigned person.
        QCOMPARE(labels, (QStringList{"pt", "Lead", "Equipe", "3 mensagens", "Carla"}));
        QVERIFY(!both.tappable);
        const KRecordRowData &handoff = list->recordModel()->row(1);
        QCOMPARE(handoff.trailing, QString());
        QCOMPARE(*handoff.stripe, QColor(0xD9, 0x77, 0x06));
        const KRecordRowData &loose = list->recordModel()->row(2);
        QCOMPARE(loose.title, QStringLiteral("Acme"));
        QCOMPARE(*loose.stripe, QColor(0x7C, 0x3A, 0xED));
        labels.clear();
        for (const KMetaChipData &chip : loose.chips)
            labels << chip.label;
        // 1 and 'true' do not count as flags, so no tag appears. The message count is shown even
        // when the answer has none, as 0.
        QCOMPARE(labels, QStringList{"0 mensagens"});
        const KRecordRowData &alone = list->recordModel()->row(3);
        QCOMPARE(alone.subtitle, QStringLiteral("F"));
        // This row has no locale, lead or handoff, so the AI tag moves up to the first place.
        QCOMPARE(alone.chips.at(0).label, QStringLiteral("Quenra"));
    }

    void emptyDay()
    {
        // The answer has no 'conversations' member at all, which must read the same as an empty
        // list. Empty texts and empty lists hide their boxes.
        m_env->server->on(
            "GET", kPath,
            KScript::json(200, day(QStringLiteral("2025-03-01"), QStringLiteral("2025-03-10"),
                                   "'error':'','insight':'','by_lang':[],'by_dept':[]")));
        QVERIFY(open());
        QVERIFY(!child<KAlert>("site_report-error"));
        QVERIFY(!child<KPanel>("site_report-insight"));
        QVERIFY(!child<KPanel>("site_report-breakdown"));
        auto *title = child<KSectionTitle>("site_report-conversations-title");
        QVERIFY(title);
        QStringList texts;
        // All labels of the title are gathered, so the check does not depend on which of them
        // holds the count.
        for (const QLabel *label : title->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("Conversas (0)")));
        auto *empty = child<KEmpty>("site_report-empty");
        QVERIFY(empty);
        texts.clear();
        for (const QLabel *label : empty->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY(texts.contains(QStringLiteral("Nada hoje")));
        // The empty notice takes the place of the list; the two are not shown together.
        QVERIFY(!child<KRecordListView>("site_report-conversations"));
    }
};

QTEST_MAIN(TstSiteReportScreen)
#include "tst_site_report_screen.moc"
