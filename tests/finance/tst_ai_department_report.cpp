/*
 * Feeds small hand-written JSON rows to fin::buildAiDepartmentReport and checks the JSON object it
 * returns. The helpers in the unnamed namespace build the three inputs (rows, hour rate settings,
 * period) and unwrap the two parts of the result, the department list and the totals. The test
 * class has no fields, so a slot depends on nothing another slot did and they can run in any
 * order. A slot whose name ends in _data fills a table, and Qt Test runs the slot of the same name
 * once per table row, where QFETCH reads the columns by name.
 */
#include "core/json_read.h"
#include "test_support.h"

#include "screens/finance/model/ai_department_report.h"
#include "screens/finance/model/dashboard_values.h"

#include <QTest>

namespace fin = area::finance;

namespace {

// Keys go in as listed, and a key given twice keeps the last value. A key left out is absent from
// the row, which is a different input from an empty string.
kjson::Object row(std::initializer_list<std::pair<const char *, kjson::Value>> members)
{
    kjson::Object out;
    for (const auto &[key, value] : members)
        out[key] = value;
    return out;
}

// A null argument leaves the key out altogether, so a test can tell a missing bound from an empty
// one.
fin::AiPeriod period(const char *from, const char *to)
{
    kjson::Object out;
    if (from)
        out["from"] = from;
    if (to)
        out["to"] = to;
    return fin::AiPeriod::fromJson(out);
}

// The rate is any JSON value, so callers may pass a number or text. The source is always set here;
// tests that need it missing build their own settings.
kjson::Object labor(kjson::Value rate)
{
    kjson::Object out;
    out["hour_rate"] = std::move(rate);
    out["source"] = "Folha 2025";
    return out;
}

// Callers that take first() from the result rely on at least one row falling inside the period,
// since first() needs a non-empty list.
QList<kjson::Object> departmentsOf(const kjson::Object &report)
{
    return kjson::objects(kjson::at(report, "departments"));
}

kjson::Object totalsOf(const kjson::Object &report)
{
    return kjson::object(kjson::at(report, "totals"));
}

// Keys come out in the order the object iterates them, so a comparison with a QStringList checks
// the order as well as the names. The length is passed with the data, so the key text need not be
// zero-terminated.
QStringList keysOf(const kjson::Object &object)
{
    QStringList out;
    for (const auto &member : object)
        out.append(QString::fromUtf8(member.key().data(), qsizetype(member.key().size())));
    return out;
}

/// The one page of a one-row report.
kjson::Object onlyPage(const kjson::Object &r)
{
    // The period spans all of 2024, so a row needs a ca in that year to produce its page.
    const kjson::Object report =
        fin::buildAiDepartmentReport({r}, labor(4200), period("2024-01-01", "2024-12-31"));
    const QList<kjson::Object> departments = departmentsOf(report);
    // Anything but exactly one department, and below exactly one page, gives an empty object
    // rather than an out-of-range access.
    if (departments.size() != 1)
        return {};
    const QList<kjson::Object> pages = kjson::objects(kjson::at(departments.first(), "pages"));
    return pages.size() == 1 ? pages.first() : kjson::Object();
}

} // namespace

/// The departments' report built from raw report rows: the period, the page paths and titles,
/// the status words, the history of systems, the forecast and the totals, the key order.
class TstAiDepartmentReport : public QObject {
    Q_OBJECT
private slots:
    // The row names a system and is dated inside the period, so the pages and systems lists both
    // have an entry whose keys can be read. A key added, removed, renamed or moved makes the
    // comparison fail.
    void keyOrder()
    {
        const kjson::Object report = fin::buildAiDepartmentReport(
            {row({{"odid", 3}, {"odn", "Vendas"}, {"os", "Estoque"}, {"ca", "2024-05-02"}})},
            labor(4200), period("2024-05-01", "2024-05-31"));
        QCOMPARE(keysOf(report), (QStringList{"departments", "totals"}));
        const kjson::Object department = departmentsOf(report).first();
        QCOMPARE(keysOf(department),
                 (QStringList{"id", "name", "total", "open", "resolved", "minutes", "measured",
                              "pages", "systems", "page_count", "rate", "forecast_cost"}));
        QCOMPARE(
            keysOf(kjson::objects(kjson::at(department, "pages")).first()),
            (QStringList{"label", "url", "area", "total", "open", "resolved", "minutes", "rate"}));
        QCOMPARE(keysOf(kjson::objects(kjson::at(department, "systems")).first()),
                 (QStringList{"name", "total", "open", "resolved", "total_all"}));
        QCOMPARE(keysOf(totalsOf(report)), (QStringList{"open", "coverage", "forecast_cost",
                                                        "hour_rate", "hour_rate_source"}));
    }

    // The column in tells whether the row is expected in the report. With both flags set the
    // period is 2024-05-01 to 2024-05-31, and both end days belong to it.
    void thePeriod_data()
    {
        QTest::addColumn<QString>("ca");
        QTest::addColumn<bool>("withFrom");
        QTest::addColumn<bool>("withTo");
        QTest::addColumn<bool>("in");
        // As plain text this value sorts after 2024-05-31, so a direct string comparison with the
        // bound would lose the reports of the last day.
        QTest::newRow("last second of the last day")
            << "2024-05-31 23:59:59" << true << true << true;
        QTest::newRow("the first day") << "2024-05-01" << true << true << true;
        QTest::newRow("the day after") << "2024-06-01" << true << true << false;
        QTest::newRow("the day before") << "2024-04-30 10:00" << true << true << false;
        // A missing to does not mean open-ended: a dated row is left out, while the row below with
        // an empty ca is kept, as if the upper bound were empty text.
        QTest::newRow("no to, a date") << "2024-05-02" << false << false << false;
        QTest::newRow("no to, empty") << "" << false << false << true;
        // A missing from, unlike a missing to, sets no limit.
        QTest::newRow("no from, early") << "1999-01-01" << false << true << true;
    }
    void thePeriod()
    {
        QFETCH(QString, ca);
        QFETCH(bool, withFrom);
        QFETCH(bool, withTo);
        QFETCH(bool, in);
        // With a single input row, the number of departments shows directly whether the row was
        // kept: 1 or 0.
        const kjson::Object report = fin::buildAiDepartmentReport(
            {row({{"odid", 1}, {"odn", "A"}, {"ca", kjson::jstr(ca)}})}, labor(1),
            period(withFrom ? "2024-05-01" : nullptr, withTo ? "2024-05-31" : nullptr));
        QCOMPARE(departmentsOf(report).size(), in ? 1 : 0);
    }

    // pu and pt are the page address and title of the input row; url and label are what the page
    // entry must show for them.
    void pagePathsAndTitles_data()
    {
        QTest::addColumn<QString>("pu");
        QTest::addColumn<QString>("pt");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("label");
        // Scheme, host, the leading /system and the query are dropped. With no title the label is
        // the last path piece without its extension, so list.php gives list.
        QTest::newRow("absolute under /system") << "https://x.test/system/app/list.php?a=1"
                                                << ""
                                                << "/app/list.php"
                                                << "list";
        // An empty address stays empty and is not turned into a slash; the title alone names the
        // page.
        QTest::newRow("empty with a title") << ""
                                            << "Home"
                                            << ""
                                            << "Home";
        // Neither a title nor a last path piece exists here, so the label falls back to a dash.
        QTest::newRow("a slash") << "/"
                                 << ""
                                 << "/"
                                 << "—";
        // Just the last extension goes, so the dot inside monthly.list survives.
        QTest::newRow("dotted last piece") << "/modules/monthly.list.php"
                                           << ""
                                           << "/modules/monthly.list.php"
                                           << "monthly.list";
        // Nothing follows the final dot, so there is no extension to remove and the dot stays in
        // the label.
        QTest::newRow("last piece ends in a dot") << "/a/report."
                                                  << ""
                                                  << "/a/report."
                                                  << "report.";
        // The fragment is cut from the address like a query, and a title takes precedence over the
        // path piece b.
        QTest::newRow("trimmed title") << "/a/b.php#top"
                                       << "  Stock  "
                                       << "/a/b.php"
                                       << "Stock";
        // One character over the limit: 43 becomes the first 40 plus the ellipsis, 41 in all.
        QTest::newRow("43 characters") << "/x" << QString(43, QLatin1Char('a')) << "/x"
                                       << QString(40, QLatin1Char('a')) + QStringLiteral("…");
        // 42 is the longest title left whole, so the limit that triggers the cut is higher than
        // the length the cut keeps.
        QTest::newRow("42 characters stay")
            << "/x" << QString(42, QLatin1Char('b')) << "/x" << QString(42, QLatin1Char('b'));
    }
    void pagePathsAndTitles()
    {
        QFETCH(QString, pu);
        QFETCH(QString, pt);
        QFETCH(QString, url);
        QFETCH(QString, label);
        const kjson::Object page = onlyPage(row({{"odid", 1},
                                                 {"odn", "A"},
                                                 {"pu", kjson::jstr(pu)},
                                                 {"pt", kjson::jstr(pt)},
                                                 {"ca", "2024-05-02"}}));
        QCOMPARE(kjson::str(page, "url"), url);
        QCOMPARE(kjson::str(page, "label"), label);
    }

    void pageKeys()
    {
        // The same path under two titles is one page; two empty paths are keyed by title.
        const kjson::Object report = fin::buildAiDepartmentReport(
            {row({{"odid", 1},
                  {"pu", "https://x.test/system/app/list.php?a=1"},
                  {"ca", "2024-05-02"}}),
             row({{"odid", 1}, {"pu", "/app/list.php"}, {"pt", "Other"}, {"ca", "2024-05-02"}}),
             row({{"odid", 1}, {"pu", ""}, {"pt", "Home"}, {"ca", "2024-05-02"}}),
             row({{"odid", 1}, {"pu", "/"}, {"ca", "2024-05-02"}})},
            labor(0), period("2024-05-01", "2024-05-31"));
        // The page with two reports comes first; the other two have one each and keep the order of
        // their rows.
        const QList<kjson::Object> pages =
            kjson::objects(kjson::at(departmentsOf(report).first(), "pages"));
        QCOMPARE(pages.size(), 3);
        // The first row has no title, so its label comes from the path. The title Other on the
        // second row adds to the count but does not replace that label.
        QCOMPARE(kjson::str(pages.at(0), "label"), QStringLiteral("list"));
        QCOMPARE(kjson::real(kjson::at(pages.at(0), "total")), 2.0);
        QCOMPARE(kjson::str(pages.at(1), "label"), QStringLiteral("Home"));
        QCOMPARE(kjson::str(pages.at(2), "label"), QStringLiteral("—"));
    }

    void titleCutKeepsSurrogatePairs()
    {
        // 43 code points, each two UTF-16 units: 40 whole ones and the ellipsis.
        QString title;
        // The character lies outside the basic plane, so each one is stored as a surrogate pair
        // and the title is 86 units long.
        for (int i = 0; i < 43; ++i)
            title += QString::fromUcs4(U"\U0001D49C", 1);
        const QString cut = fin::aiReportTitleCut(title);
        // 40 pairs make 80 units and the ellipsis is one more. A cut counted in units would keep
        // about half as many characters and could split a pair.
        QCOMPARE(cut.size(), 81);
        QVERIFY(cut.endsWith(QStringLiteral("…")));
        // Index 80 is the ellipsis, so index 79 must be the second half of the fortieth pair.
        QVERIFY(cut.at(79).isLowSurrogate());
        // 42 code points in 84 units stay whole.
        QCOMPARE(fin::aiReportTitleCut(title.left(84)), title.left(84));
    }

    // st is the status word and ra a separate mark. Either one can make a report resolved.
    void statusWords_data()
    {
        QTest::addColumn<QString>("st");
        QTest::addColumn<QString>("ra");
        QTest::addColumn<bool>("resolved");
        // Letter case and surrounding blanks do not matter when the word is matched.
        QTest::newRow("Done with a blank") << "Done "
                                           << "" << true;
        QTest::newRow("IMPLEMENTED") << "IMPLEMENTED"
                                     << "" << true;
        QTest::newRow("declined") << "declined"
                                  << "" << true;
        QTest::newRow("corrected") << "corrected"
                                   << "" << true;
        // A non-blank mark resolves the report even though its status still says open.
        QTest::newRow("open with a mark") << "open"
                                          << "x" << true;
        // A mark made of blanks counts as no mark.
        QTest::newRow("open, blank mark") << "open"
                                          << "  " << false;
        QTest::newRow("pending") << "pending"
                                 << "" << false;
        // A word that is not recognised leaves the report open, so it stays in the forecast's open
        // count instead of vanishing.
        QTest::newRow("unknown word") << "in review"
                                      << "" << false;
    }
    void statusWords()
    {
        QFETCH(QString, st);
        QFETCH(QString, ra);
        QFETCH(bool, resolved);
        const kjson::Object report =
            fin::buildAiDepartmentReport({row({{"odid", 1},
                                               {"st", kjson::jstr(st)},
                                               {"ra", kjson::jstr(ra)},
                                               {"ca", "2024-05-02"}})},
                                         labor(0), period("2024-05-01", "2024-05-31"));
        // The single row lands in either resolved or open, never both, so the two counts add up to
        // 1 and the rate is 100 or 0.
        const kjson::Object department = departmentsOf(report).first();
        QCOMPARE(kjson::real(kjson::at(department, "resolved")), resolved ? 1.0 : 0.0);
        QCOMPARE(kjson::real(kjson::at(department, "open")), resolved ? 0.0 : 1.0);
        // as_int64 requires the value to be stored as an integer, so a rate written as 100.0 would
        // not pass.
        QCOMPARE(kjson::at(department, "rate")->as_int64(), resolved ? 100 : 0);
    }

    void classifiedOrigin()
    {
        // "1" counts; 2 and true do not: one of three.
        const kjson::Object report =
            fin::buildAiDepartmentReport({row({{"odid", 1}, {"oc", "1"}, {"ca", "2024-05-02"}}),
                                          row({{"odid", 1}, {"oc", 2}, {"ca", "2024-05-02"}}),
                                          row({{"odid", 1}, {"oc", true}, {"ca", "2024-05-02"}})},
                                         labor(0), period("2024-05-01", "2024-05-31"));
        // One of three is 33.3 percent, and the result must be the whole number 33 stored as an
        // integer.
        QCOMPARE(kjson::at(totalsOf(report), "coverage")->as_int64(), 33);
    }

    void withoutDepartmentId()
    {
        // Counted under "0" and its name, never in the history: its systems' total_all is
        // their total.
        const kjson::Object report = fin::buildAiDepartmentReport(
            {row({{"odn", "Portaria"}, {"os", "Acesso"}, {"ca", "2024-05-02"}}),
             row({{"odn", "Portaria"}, {"os", "Acesso"}, {"ca", "2023-01-02"}})},
            labor(0), period("2024-05-01", "2024-05-31"));
        const QList<kjson::Object> departments = departmentsOf(report);
        QCOMPARE(departments.size(), 1);
        QCOMPARE(kjson::str(departments.first(), "id"), QStringLiteral("0"));
        // The second row is dated before the period. It adds nothing to total, and since a row
        // without an id has no history, nothing to total_all either; with a history the last check
        // would see 2.
        const kjson::Object system =
            kjson::objects(kjson::at(departments.first(), "systems")).first();
        QCOMPARE(kjson::real(kjson::at(system, "total")), 1.0);
        QCOMPARE(kjson::real(kjson::at(system, "total_all")), 1.0);
    }

    void oneIdTwoNames()
    {
        // Two departments with the same history counts; a system reported only before the
        // period shows with zero counts of the period.
        const kjson::Object report = fin::buildAiDepartmentReport(
            {row({{"odid", 7}, {"odn", "Vendas"}, {"os", "Estoque"}, {"ca", "2024-05-02"}}),
             row({{"odid", "7"}, {"odn", "Vendas SP"}, {"os", "Estoque"}, {"ca", "2024-05-03"}}),
             row({{"odid", 7.2}, {"odn", "Vendas"}, {"os", "Estoque"}, {"ca", "2023-02-03"}}),
             row({{"odid", 7}, {"odn", "Vendas"}, {"os", "Frota"}, {"ca", "2023-02-03"}})},
            labor(0), period("2024-05-01", "2024-05-31"));
        // The ids 7, "7" and 7.2 all become "7", so the split into two departments comes from the
        // names alone. The two rows from 2023 fall outside the period and open no department of
        // their own.
        const QList<kjson::Object> departments = departmentsOf(report);
        QCOMPARE(departments.size(), 2);
        for (const kjson::Object &department : departments) {
            QCOMPARE(kjson::str(department, "id"), QStringLiteral("7"));
            const QList<kjson::Object> systems = kjson::objects(kjson::at(department, "systems"));
            QCOMPARE(systems.size(), 2);
            QCOMPARE(kjson::str(systems.at(0), "name"), QStringLiteral("Estoque"));
            // The history is kept by id and not by name: the May row of Vendas, the May row of
            // Vendas SP and the 2023 row make 3, and both departments show that same 3.
            QCOMPARE(kjson::real(kjson::at(systems.at(0), "total_all")), 3.0);
            QCOMPARE(kjson::str(systems.at(1), "name"), QStringLiteral("Frota"));
            // Frota was reported under Vendas in 2023, yet it is also listed for Vendas SP because
            // the two share the id.
            QCOMPARE(kjson::real(kjson::at(systems.at(1), "total")), 0.0);
            QCOMPARE(kjson::real(kjson::at(systems.at(1), "total_all")), 1.0);
        }
        QCOMPARE(kjson::str(departments.at(1), "name"), QStringLiteral("Vendas SP"));
    }

    // Empty ca values with no period bounds let all three rows through, so the ids can be checked
    // without any dates.
    void idWithoutFraction()
    {
        const kjson::Object report = fin::buildAiDepartmentReport(
            {row({{"odid", 1e15}, {"ca", ""}}), row({{"odid", "NaN"}, {"ca", ""}}),
             row({{"odid", -2.5}, {"ca", ""}})},
            labor(0), period(nullptr, nullptr));
        QStringList ids;
        for (const kjson::Object &department : departmentsOf(report))
            ids.append(kjson::str(department, "id"));
        // 1e15 is written out in digits rather than with an exponent, text that is not a usable
        // number falls back to 0, and -2.5 goes down to -3 where dropping the fraction would give
        // -2. Totals are equal, so the ids keep the order of the rows.
        QCOMPARE(ids, (QStringList{"1000000000000000", "0", "-3"}));
    }

    void forecast()
    {
        // A: one measured (30 min) and one open report; B: only open reports, forecast from the
        // overall average (30 + 10) / 2 = 20 min; a resolved report of 0 minutes is not measured.
        const QList<kjson::Object> rows = {
            row({{"odid", 1}, {"odn", "A"}, {"st", "done"}, {"rm", 30}, {"ca", "2024-05-02"}}),
            row({{"odid", 1}, {"odn", "A"}, {"st", "open"}, {"rm", 5}, {"ca", "2024-05-02"}}),
            row({{"odid", 1}, {"odn", "A"}, {"st", "closed"}, {"rm", -3}, {"ca", "2024-05-02"}}),
            row({{"odid", 2}, {"odn", "B"}, {"st", "open"}, {"ca", "2024-05-02"}}),
            row({{"odid", 2}, {"odn", "B"}, {"st", "open"}, {"ca", "2024-05-02"}}),
            row({{"odid", 3}, {"odn", "C"}, {"st", "closed"}, {"rm", "10"}, {"ca", "2024-05-02"}}),
        };
        const kjson::Object report =
            fin::buildAiDepartmentReport(rows, labor(6000), period("2024-05-01", "2024-05-31"));
        // Departments come with the largest total first: A has 3 reports, B has 2 and C has 1.
        const QList<kjson::Object> departments = departmentsOf(report);
        QCOMPARE(departments.size(), 3);
        const kjson::Object &a = departments.at(0);
        QCOMPARE(kjson::str(a, "name"), QStringLiteral("A"));
        // The closed report with -3 minutes adds 0 instead of lowering the sum, and the 5 minutes
        // of the open report are left out: 30 + 0 + 0.
        QCOMPARE(kjson::real(kjson::at(a, "minutes")), 30.0);
        // The closed report counts as resolved but not as measured. Were it measured, A's average
        // would drop from 30 to 15 and its forecast with it.
        QCOMPARE(kjson::real(kjson::at(a, "measured")), 1.0);
        // (30 + 1 × 30) / 60 × 6000
        QCOMPARE(kjson::real(kjson::at(a, "forecast_cost")), 6000.0);
        // The open report's minutes still count on its page.
        QCOMPARE(kjson::real(kjson::at(kjson::objects(kjson::at(a, "pages")).first(), "minutes")),
                 35.0);
        // B has no measured report of its own, which is what makes it use the overall average.
        const kjson::Object &b = departments.at(1);
        QCOMPARE(kjson::str(b, "name"), QStringLiteral("B"));
        // (0 + 2 × 20) / 60 × 6000
        QCOMPARE(kjson::real(kjson::at(b, "forecast_cost")), 4000.0);
        const kjson::Object totals = totalsOf(report);
        // One open report in A, two in B and none in C.
        QCOMPARE(kjson::real(kjson::at(totals, "open")), 3.0);
        // The last 1000 is C, whose minutes arrive as the text "10" and still count: (10 + 0 × 10)
        // / 60 × 6000.
        QCOMPARE(kjson::real(kjson::at(totals, "forecast_cost")), 6000.0 + 4000.0 + 1000.0);
    }

    // The rate is valid but no department has a measured report, so there is no average at all.
    // The cost must then be 0, not null, which is kept for an unusable rate.
    void noMeasuredReport()
    {
        const kjson::Object report =
            fin::buildAiDepartmentReport({row({{"odid", 1}, {"st", "open"}, {"ca", "2024-05-02"}})},
                                         labor(6000), period("2024-05-01", "2024-05-31"));
        QCOMPARE(kjson::real(kjson::at(departmentsOf(report).first(), "forecast_cost")), 0.0);
    }

    // The column holds JSON text that the test parses, so one string column can carry numbers and
    // strings alike. An empty cell means the key is not set.
    void withoutARate_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::newRow("0") << "0";
        QTest::newRow("negative") << "-10";
        // The inner quotes make this a JSON string; without them the text would not parse.
        QTest::newRow("not numeric") << "\"x\"";
        QTest::newRow("missing") << "";
    }
    void withoutARate()
    {
        QFETCH(QString, rate);
        // Built by hand instead of with labor(), which always sets both the rate and the source.
        kjson::Object settings;
        if (!rate.isEmpty())
            settings["hour_rate"] = boost::json::parse(rate.toStdString());
        const kjson::Object report = fin::buildAiDepartmentReport(
            {row({{"odid", 1}, {"st", "done"}, {"rm", 30}, {"ca", "2024-05-02"}}),
             row({{"odid", 2}, {"st", "open"}, {"ca", "2024-05-02"}})},
            settings, period("2024-05-01", "2024-05-31"));
        // The null applies to the department with 30 measured minutes as well as to the one with
        // just an open report, so it depends on the rate and not on the data.
        for (const kjson::Object &department : departmentsOf(report))
            QVERIFY(kjson::at(department, "forecast_cost")->is_null());
        const kjson::Object totals = totalsOf(report);
        // Null department costs add nothing, and the total remains a number rather than becoming
        // null too.
        QCOMPARE(kjson::real(kjson::at(totals, "forecast_cost")), 0.0);
        // A rate that is present but unusable is still passed through to the totals; null stands
        // for a missing one.
        QCOMPARE(kjson::at(totals, "hour_rate")->is_null(), rate.isEmpty());
        QVERIFY(kjson::at(totals, "hour_rate_source")->is_null());
    }

    // The input has a row, but its date is before the period. The totals must still be complete,
    // with zeros for the counts and the cost.
    void nothingInThePeriod()
    {
        kjson::Object settings;
        settings["hour_rate"] = "4200";
        settings["source"] = "Folha 2025";
        const kjson::Object report =
            fin::buildAiDepartmentReport({row({{"odid", 1}, {"ca", "2023-01-01"}})}, settings,
                                         period("2024-05-01", "2024-05-31"));
        QVERIFY(departmentsOf(report).isEmpty());
        const kjson::Object totals = totalsOf(report);
        QCOMPARE(kjson::real(kjson::at(totals, "open")), 0.0);
        // No report is left to divide by, and the coverage is an integer 0.
        QCOMPARE(kjson::at(totals, "coverage")->as_int64(), 0);
        QCOMPARE(kjson::real(kjson::at(totals, "forecast_cost")), 0.0);
        // The rate and its source come from the settings, so they appear even when no department
        // does. The rate was given as text and reads back the same.
        QCOMPARE(kjson::str(totals, "hour_rate"), QStringLiteral("4200"));
        QCOMPARE(kjson::str(totals, "hour_rate_source"), QStringLiteral("Folha 2025"));
    }

    void stableOrder()
    {
        // Equal totals keep the order first seen; the inputs stay as they were.
        const QList<kjson::Object> rows = {
            row({{"odid", 1}, {"odn", "B"}, {"os", "Y"}, {"ca", "2024-05-02"}}),
            row({{"odid", 2}, {"odn", "A"}, {"os", "X"}, {"ca", "2024-05-02"}}),
            row({{"odid", 1}, {"odn", "B"}, {"os", "X"}, {"ca", "2024-05-02"}}),
            row({{"odid", 2}, {"odn", "A"}, {"os", "Y"}, {"ca", "2024-05-02"}}),
        };
        const QList<kjson::Object> before = rows;
        const kjson::Object report =
            fin::buildAiDepartmentReport(rows, labor(1), period("2024-05-01", "2024-05-31"));
        const QList<kjson::Object> departments = departmentsOf(report);
        // Both departments have two reports. B was seen first, so it stays ahead of A; sorting
        // ties by name or by the last row would swap them.
        QCOMPARE(kjson::str(departments.at(0), "name"), QStringLiteral("B"));
        QCOMPARE(kjson::str(departments.at(1), "name"), QStringLiteral("A"));
        // The systems of B follow the same rule: Y and X have one report each, and Y came first.
        QCOMPARE(
            kjson::str(kjson::objects(kjson::at(departments.at(0), "systems")).first(), "name"),
            QStringLiteral("Y"));
        QCOMPARE(rows, before);
    }
};

// The guiless main creates a core application, so the tests need no display. The moc output is
// included after the class because Q_OBJECT is used in a source file and the generated code needs
// the full class definition.
QTEST_GUILESS_MAIN(TstAiDepartmentReport)
#include "tst_ai_department_report.moc"
