/*
 * Checks the three page models without a server or any widget: each test hands a small JSON
 * answer, or plain strings, to the reading functions and compares the fields and derived texts
 * that come out. Literals pass through quoted() and then parse() or value(), so a table can carry
 * JSON fragments as byte arrays. Table-driven tests pair a _data slot, which declares columns and
 * rows, with the slot of the same name, which QTest runs once per row. The slots share no state
 * and can be run singly.
 */
#include "core/json.h"
#include "screens/management/model/directors_time_page.h"
#include "screens/management/model/reports_panel_page.h"
#include "screens/management/model/site_report_page.h"

#include <QTest>

using namespace area::management;

namespace {

/// JSON written with single quotes (test literals stay free of escapes).
QByteArray quoted(QByteArray json)
{
    // replace() edits in place, which is why the parameter is taken by value. Every apostrophe
    // becomes a double quote, so no test text may hold a real one.
    return json.replace('\'', '"');
}

// The parse result is dereferenced with no check, so the literal has to be valid JSON. Any kind of
// value will do: the tables also pass arrays and a bare string.
kjson::Value value(const QByteArray &json)
{
    return *kjson::parse(quoted(json));
}

// The top level must be an object, as as_object() is called on whatever was parsed.
kjson::Object parse(const char *json)
{
    return value(QByteArray(json)).as_object();
}

} // namespace

/// The reports panel's, the site report's and the directors' time pages read from their
/// answers, hostile values included; the day step and the queries.
class TstReportsPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Year 0 and an empty month both stand for "not chosen" and are left out of the query.
    void panelQuery_data()
    {
        QTest::addColumn<qint64>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QByteArray>("query");
        // QTest compares the streamed type with the column's, so the year is written 0LL; a plain
        // int would not match qint64.
        QTest::newRow("nothing") << 0LL << QString() << QByteArray("{}");
        QTest::newRow("month alone") << 0LL << QStringLiteral("05") << QByteArray("{'month':'05'}");
        QTest::newRow("both") << 2024LL << QStringLiteral("05")
                              << QByteArray("{'year':2024,'month':'05'}");
        // A negative year is dropped just like 0; it is not sent to the server.
        QTest::newRow("year below 1") << -3LL << QString() << QByteArray("{}");
    }
    void panelQuery()
    {
        QFETCH(qint64, year);
        QFETCH(QString, month);
        QFETCH(QByteArray, query);
        // Comparing serialized text also fixes the order of the members: year comes before month.
        QCOMPARE(kjson::serialize(ReportsPanelQuery{year, month}.toJson()), quoted(query));
    }

    void panelYearsAndPeriod()
    {
        // The years mix numbers, text and junk on purpose, and the period names a year and a month
        // that the lists do not offer.
        const ReportsPanelPage page = ReportsPanelPage::fromJson(
            parse("{'title':'Painel','period':{'label':'Maio 2025','previous_label':'Abril "
                  "2025','year':'2019','month':'13'},'years':[2025,2024.9,'2023','x',null,"
                  "{'a':1}],'months':[{'key':'05','label':'Maio'},{'key':6,'label':'Junho'}]}"));
        // Fractions are cut, not rounded (2024.9 gives 2024), and numeric text is read. 'x', null
        // and the object become 0 but keep their places, so six entries give six years. The extra
        // parentheses stop the commas in the braces from splitting the macro's arguments.
        QCOMPARE(page.years, (QList<qint64>{2025, 2024, 2023, 0, 0, 0}));
        QCOMPARE(page.subtitle(), QStringLiteral("Maio 2025  ←  Abril 2025"));
        // 2019 is not among the years and '13' is no month key, so both indexes are -1 and do not
        // fall back to the first entry.
        QCOMPARE(page.yearIndex(), -1);
        QCOMPARE(page.monthIndex(), -1);
        // A numeric key turns into text as it is, with no zero in front: 6 gives "6", not "06".
        QCOMPARE(page.months.at(1).key, QStringLiteral("6"));
        // Text and numbers meet after reading: the period's 2023 finds '2023' at index 1, and its
        // month '6' finds the numeric key 6 at index 0.
        const ReportsPanelPage chosen =
            ReportsPanelPage::fromJson(parse("{'period':{'year':2023,'month':'6'},"
                                             "'years':[2025,'2023'],'months':[{'key':6}]}"));
        QCOMPARE(chosen.yearIndex(), 1);
        QCOMPARE(chosen.monthIndex(), 0);
        // Nothing at all reads as empty.
        const ReportsPanelPage empty = ReportsPanelPage::fromJson({});
        QVERIFY(empty.years.isEmpty() && empty.cards.isEmpty() && empty.series.isEmpty());
        // The arrow and its spaces stay even when both labels are missing.
        QCOMPARE(empty.subtitle(), QStringLiteral("  ←  "));
    }

    // The sign in the pill comes from the tone, not from the number, which is shown as an absolute
    // value with one decimal: -12.34 with 'down' gives "▼ 12.3%".
    void pill_data()
    {
        QTest::addColumn<QByteArray>("card");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tone");
        QTest::newRow("down") << QByteArray("{'delta_percent':-12.34,'tone':'down'}")
                              << QStringLiteral("▼ 12.3%") << int(ReportsTone::Down);
        QTest::newRow("up") << QByteArray("{'delta_percent':8.06,'tone':'up'}")
                            << QStringLiteral("▲ 8.1%") << int(ReportsTone::Up);
        // Zero is a figure and still gets a pill; only a missing or non-numeric delta leaves the
        // text empty.
        QTest::newRow("flat zero") << QByteArray("{'delta_percent':0,'tone':'flat'}")
                                   << QStringLiteral("• 0.0%") << int(ReportsTone::Flat);
        // The tone is matched with its exact case. 'DOWN' therefore reads as Flat, and -4 shows as
        // "• 4.0%" with no trace of its sign.
        QTest::newRow("other tone") << QByteArray("{'delta_percent':-4,'tone':'DOWN'}")
                                    << QStringLiteral("• 4.0%") << int(ReportsTone::Flat);
        // The tone is read even when there is no delta, so an empty pill can still be Up.
        QTest::newRow("none") << QByteArray("{'tone':'up'}") << QString() << int(ReportsTone::Up);
        QTest::newRow("text") << QByteArray("{'delta_percent':'abc','tone':'up'}") << QString()
                              << int(ReportsTone::Up);
        // Text is not accepted as a delta, even when it looks like a number, unlike the years
        // above, where '2023' counts as 2023.
        QTest::newRow("numeric text")
            << QByteArray("{'delta_percent':'5','tone':'up'}") << QString() << int(ReportsTone::Up);
        QTest::newRow("null") << QByteArray("{'delta_percent':null}") << QString()
                              << int(ReportsTone::Flat);
    }
    void pill()
    {
        QFETCH(QByteArray, card);
        QFETCH(QString, text);
        QFETCH(int, tone);
        // The card is wrapped as the only entry of an answer, so it takes the same way through the
        // page reader as real ones do.
        kjson::Object answer;
        answer["cards"] = kjson::Array{value(card)};
        const ReportsPanelPage page = ReportsPanelPage::fromJson(answer);
        QCOMPARE(page.cards.size(), 1);
        QCOMPARE(page.cards.at(0).pillText(), text);
        QCOMPARE(int(page.cards.at(0).tone), tone);
    }

    // Having a destination and opening natively are separate questions: 'payments' has a route,
    // hence a chevron, but does not open natively.
    void destinations_data()
    {
        QTest::addColumn<QByteArray>("destination");
        QTest::addColumn<bool>("chevron");
        QTest::addColumn<bool>("native");
        QTest::addColumn<QString>("route");
        QTest::newRow("history") << QByteArray("{'route':'delivery_history'}") << true << true
                                 << QStringLiteral("delivery_history");
        QTest::newRow("page") << QByteArray("{'route':'native_page','args':{'page':'a'}}") << true
                              << true << QStringLiteral("native_page");
        QTest::newRow("other route")
            << QByteArray("{'route':'payments'}") << true << false << QStringLiteral("payments");
        QTest::newRow("empty map") << QByteArray("{}") << false << false << QString();
        // A bare string in place of the map counts as no destination, even though its text is a
        // known route name.
        QTest::newRow("not a map")
            << QByteArray("'delivery_history'") << false << false << QString();
    }
    void destinations()
    {
        QFETCH(QByteArray, destination);
        QFETCH(bool, chevron);
        QFETCH(bool, native);
        QFETCH(QString, route);
        kjson::Object card;
        card["native_destination"] = value(destination);
        kjson::Object answer;
        answer["cards"] = kjson::Array{card};
        // The card is copied out because the page it belongs to is a temporary that ends with this
        // statement; a reference to it would dangle.
        const ReportsCard read = ReportsPanelPage::fromJson(answer).cards.at(0);
        QCOMPARE(read.hasDestination(), chevron);
        QCOMPARE(read.opensNative(), native);
        QCOMPARE(read.route(), route);
    }

    // Heights are percentages of the largest figure in the whole series, listed as value and then
    // previous for each entry.
    void bars_data()
    {
        QTest::addColumn<QByteArray>("series");
        QTest::addColumn<QList<int>>("heights");
        // With nothing above zero the heights are 0, so the scale must not divide by the largest
        // figure as it stands. A missing previous also counts as 0.
        QTest::newRow("all zero") << QByteArray("[{'value':0,'previous':0},{'value':0}]")
                                  << QList<int>{0, 0, 0, 0};
        // 250 is the largest and gives 100, and 125 gives 125 / 250 = 50. The negative value is
        // held at 0. The text '90' is not read as a number, or it would give 36.
        QTest::newRow("largest 250")
            << QByteArray("[{'value':250,'previous':125},{'value':-5,'previous':'90'}]")
            << QList<int>{100, 50, 0, 0};
        // The divisor does not go below 1: 0.5 / 1 gives 50, where dividing by the largest figure
        // itself would give 100.
        QTest::newRow("below one") << QByteArray("[{'value':0.5}]") << QList<int>{50, 0};
        QTest::newRow("not numbers")
            << QByteArray("[{'value':null,'previous':true},{}]") << QList<int>{0, 0, 0, 0};
    }
    void bars()
    {
        QFETCH(QByteArray, series);
        QFETCH(QList<int>, heights);
        kjson::Object answer;
        answer["series"] = value(series);
        const ReportsPanelPage page = ReportsPanelPage::fromJson(answer);
        QList<int> got;
        // The order of the two calls has to match the order of the heights in the table.
        for (const ReportsBar &bar : page.series)
            got << page.barHeight(bar.value) << page.barHeight(bar.previous);
        QCOMPARE(got, heights);
    }

    void dayShift_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("expected");
        // QTest stores a char literal as a QString, so plain literals fit the QString columns.
        // 2025 is no leap year, hence the 28th.
        QTest::newRow("month start back") << "2025-03-01" << -1 << "2025-02-28";
        QTest::newRow("leap day") << "2024-03-01" << -1 << "2024-02-29";
        QTest::newRow("year end forward") << "2024-12-31" << 1 << "2025-01-01";
        QTest::newRow("plain") << "2025-06-10" << 1 << "2025-06-11";
        // A date that is not in the calendar gives no result; it is not rolled over into March.
        QTest::newRow("not a day") << "2025-02-30" << 1 << "";
        QTest::newRow("other form") << "2025-3-01" << 1 << "";
        QTest::newRow("slashes") << "2025/03/01" << 1 << "";
        QTest::newRow("empty") << "" << -1 << "";
        // A day before the first day of year 1 is out of range, so the step yields nothing.
        QTest::newRow("first day") << "0001-01-01" << -1 << "";
    }
    void dayShift()
    {
        QFETCH(QString, date);
        QFETCH(int, delta);
        QFETCH(QString, expected);
        // A refused step comes back without a value; value_or() turns that into the empty text
        // that the table uses for it.
        QCOMPARE(siteShiftDay(date, delta).value_or(QString()), expected);
    }

    void siteDayShape()
    {
        // The shape check looks at digits and dashes, not at the calendar: 30 February passes here
        // although siteShiftDay() refuses it.
        QVERIFY(siteDayShaped(QStringLiteral("2025-02-30")));
        QVERIFY(!siteDayShaped(QStringLiteral("2025-2-03")));
        QVERIFY(!siteDayShaped(QStringLiteral(" 2025-02-03")));
        // These are full-width digits, which QChar::isDigit() would accept; the shape takes ASCII
        // digits alone.
        QVERIFY(!siteDayShaped(QStringLiteral("２０２５-02-03")));
        // An empty date adds no member at all, so the request leaves the choice of day to the
        // server.
        QCOMPARE(kjson::serialize(siteReportQuery({})), QByteArray("{}"));
        QCOMPARE(kjson::serialize(siteReportQuery(QStringLiteral("2025-01-02"))),
                 quoted("{'date':'2025-01-02'}"));
    }

    // Stepping forward needs a real day that lies strictly before a known today.
    void siteForward_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("today");
        QTest::addColumn<bool>("forward");
        QTest::newRow("today") << "2025-03-10"
                               << "2025-03-10" << false;
        QTest::newRow("a day before") << "2025-03-09"
                                      << "2025-03-10" << true;
        // Without today there is no upper limit to compare with, so the step stays closed.
        QTest::newRow("no today") << "2025-03-09"
                                  << "" << false;
        // As text, 2025-13-01 sorts before 2026-01-01, so a comparison alone would say yes; it is
        // refused because no such day exists.
        QTest::newRow("not a day") << "2025-13-01"
                                   << "2026-01-01" << false;
        QTest::newRow("after today") << "2025-03-11"
                                     << "2025-03-10" << false;
    }
    void siteForward()
    {
        QFETCH(QString, date);
        QFETCH(QString, today);
        QFETCH(bool, forward);
        SiteReportPage page;
        page.date = date;
        page.today = today;
        QCOMPARE(page.canStepForward(), forward);
    }

    void conversations_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QList<bool>>("flags");
        // The summary wins over the first message, and the time is the hour and minute cut from
        // the stamp, seconds dropped.
        QTest::newRow("full") << QByteArray(
                                     "{'id':41,'visitor':'Ana','company':'Acme','summary':'S',"
                                     "'first_message':'F','is_lead':true,'is_handoff':true,"
                                     "'created_at':'2025-03-01 09:05:33'}")
                              << "Ana · Acme"
                              << "S"
                              << "09:05" << QList<bool>{true, true, false};
        // With neither visitor nor company the title falls back to '#' and the id, which may be
        // text. The subtitle falls back to the first message, and a stamp without a time gives an
        // empty time.
        QTest::newRow("nobody") << QByteArray("{'id':'41','first_message':'F','ai_only':true,"
                                              "'created_at':'2025-03-01'}")
                                << "#41"
                                << "F"
                                << "" << QList<bool>{false, false, true};
        // Flags count only as a JSON true: 1 and the text 'true' both read as false.
        QTest::newRow("company alone")
            << QByteArray("{'company':'Acme','is_lead':1,'is_handoff':'true',"
                          "'created_at':'2025-03-01 09:05'}")
            << "Acme"
            << ""
            << "09:05" << QList<bool>{false, false, false};
        // With a one-digit hour the stamp has 15 characters, one short of "2025-03-01 09:05", so
        // no time is taken from it.
        QTest::newRow("short stamp")
            << QByteArray("{'visitor':'V','created_at':'2025-03-01 9:05'}") << "V"
            << ""
            << "" << QList<bool>{false, false, false};
    }
    void conversations()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, time);
        QFETCH(QList<bool>, flags);
        kjson::Object answer;
        answer["conversations"] = kjson::Array{value(row)};
        const SiteReportPage page = SiteReportPage::fromJson(answer);
        QCOMPARE(page.conversations.size(), 1);
        const SiteConversation &c = page.conversations.at(0);
        QCOMPARE(c.title, title);
        QCOMPARE(c.subtitle, subtitle);
        QCOMPARE(c.time, time);
        QCOMPARE((QList<bool>{c.lead, c.handoff, c.aiOnly}), flags);
    }

    void siteFigures()
    {
        const SiteReportPage page = SiteReportPage::fromJson(
            parse("{'kpis':{'total':'12','leads':3,'lead_rate':'25%','ai_only':2.7},"
                  "'by_lang':[{'key':'pt','count':12},'x'],'by_dept':[{'key':'Vendas'}],"
                  "'error':'','insight':null}"));
        // Counts accept numeric text and cut fractions: '12' gives 12, and 2.7 below gives 2.
        QCOMPARE(page.total, 12);
        QCOMPARE(page.leads, 3);
        QCOMPARE(page.leadRate, QStringLiteral("25%"));
        QCOMPARE(page.aiOnly, 2);
        // The entry 'x' is no object and is dropped, unlike an unreadable year in the reports
        // panel, which stays as 0.
        QCOMPARE(page.byLang.size(), 1);
        QCOMPARE(page.byDept.at(0).count, 0);
        QVERIFY(page.error.isEmpty() && page.insight.isEmpty());
    }

    // Only exact, known names pass through; anything else, the empty text and a different case
    // included, becomes "month".
    void directorsRange_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("range");
        QTest::newRow("none") << ""
                              << "month";
        QTest::newRow("week") << "week"
                              << "month";
        QTest::newRow("prev") << "prev"
                              << "prev";
        QTest::newRow("30d") << "30d"
                             << "30d";
        QTest::newRow("case") << "Prev"
                              << "month";
    }
    void directorsRange()
    {
        QFETCH(QString, requested);
        QFETCH(QString, range);
        QCOMPARE(directorsRangeOf(requested), range);
        // The query is built from the normalized range, so an unknown request is sent as 'month'.
        QCOMPARE(kjson::serialize(directorsTimeQuery(directorsRangeOf(requested))),
                 quoted("{'range':'" + range.toUtf8() + "'}"));
    }

    void directors()
    {
        const DirectorsTimePage page = DirectorsTimePage::fromJson(
            parse("{'totals':{'people_pending':'2','resolution_rate':87.6,'gap':'13h'},'rows':["
                  "{'pending':true,'name':'Élodie Kato','department':'Dir','role':'CEO',"
                  "'days':[{'label':'a','gap':'1h','critical':true},{'label':'b','critical':1}]},"
                  "{'pending':'true','name':'','role':'Sales','justified':'4'},"
                  "{'pending':1,'name':'👩‍💼 Ana','department':'','role':''}]}"));
        QCOMPARE(page.peoplePending, 2);
        QCOMPARE(page.resolutionRate, 87);
        QCOMPARE(page.gap, QStringLiteral("13h"));
        // Only a JSON true makes a row pending. The rows with 'true' and 1 land in settled(), so
        // the two lists still add up to the three rows read.
        QCOMPARE(page.pending().size(), 1);
        QCOMPARE(page.settled().size(), 2);
        const Director &first = page.rows.at(0);
        // One critical day is enough for the person. Day b carries 1 instead of true and does not
        // count.
        QVERIFY(first.critical());
        QVERIFY(!first.days.at(1).critical);
        QCOMPARE(first.subtitle, QStringLiteral("Dir · CEO"));
        QCOMPARE(first.initial(), QStringLiteral("É"));
        QCOMPARE(page.rows.at(1).initial(), QString());
        // The separator appears only between two filled parts: a role without a department stands
        // alone.
        QCOMPARE(page.rows.at(1).subtitle, QStringLiteral("Sales"));
        QCOMPARE(page.rows.at(1).justified, 4);
        // A whole grapheme: the emoji with its joiners, not half of a surrogate pair.
        QCOMPARE(page.rows.at(2).initial(), QStringLiteral("👩‍💼"));
        QCOMPARE(page.rows.at(2).subtitle, QString());
        QCOMPARE(DirectorsTimePage::fromJson({}).resolutionRate, 0);
    }
};

// The class with Q_OBJECT lives in a .cpp file, so its generated .moc has to be included after it;
// without that the meta-object code would be missing at link time.
QTEST_MAIN(TstReportsPages)
#include "tst_reports_pages.moc"
