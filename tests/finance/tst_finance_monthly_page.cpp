/*
 * Feeds stored report answers and inline JSON through FinanceMonthlyPage::fromJson and compares
 * the resulting page with exact expected values. Qt Test calls the private slots of the class in
 * turn, and a slot ending in _data fills the rows that the slot of the same name then fetches one
 * at a time. Each test builds its own page, so tests share no page state and depend only on the
 * session language set at the start. Two tests change the maps of a page already read, to see what
 * its notes and margin make of the new figures.
 */
#include "test_support.h"

#include "core/json.h"
#include "core/session.h"
#include "screens/finance/model/finance_monthly_page.h"

#include <QTest>

#include <stdexcept>

namespace fin = area::finance;

namespace {

kjson::Object fixture(const QString &name)
{
    return kFixtureJson(QStringLiteral("finance/") + name).as_object();
}

// Keeps a missing figure apart from a zero one: none against 0. QString::number writes six
// significant digits by default, so 1234567 would come out as 1.23457e+06; keep the figures in the
// rows short.
QString figure(const std::optional<double> &value)
{
    return value ? QString::number(*value) : QStringLiteral("none");
}

/// The trend points, the sales breakdown and the quality's last update in one text.
QString describeRows(const fin::FinanceMonthlyPage &page)
{
    QStringList parts;
    for (const fin::FinanceTrendPoint &point : page.trends)
        parts << point.key + u'=' + figure(point.figure(QStringLiteral("sales"))) + u'/' +
                     figure(point.figure(QStringLiteral("profit")));
    // The amount may be absent while the value is a plain number, so both are printed: a row
    // without an amount shows as none/0.
    for (const fin::FinanceShare &share : page.salesBreakdown)
        parts << share.label + u':' + figure(share.amount) + u'/' + QString::number(share.value) +
                     u':' + share.color;
    // Added even when empty. A page with no rows and no update therefore joins to an empty text,
    // without a stray separator.
    parts << page.lastRecordUpdate;
    return parts.join(u';');
}

} // namespace

/// The monthly finance report as read from the dashboards endpoint: which answers fail, what a
/// broken one reads as, the notes and the figures the screen derives.
class TstFinanceMonthlyPage : public QObject {
    Q_OBJECT
private:
    KTestRoot m_root;

private slots:
    // Runs once before the first test function, so each page is read with the language already
    // chosen.
    void initTestCase() { kAwait(KSession::instance().setLang(QStringLiteral("en"))); }

    void basis_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("due") << QStringLiteral("report_2024_12.json") << true;
        QTest::newRow("cash") << QStringLiteral("basis_cash.json") << false;
        QTest::newRow("no basis") << QStringLiteral("basis_missing.json") << false;
        QTest::newRow("data a list") << QStringLiteral("data_list.json") << false;
        QTest::newRow("mistyped but due") << QStringLiteral("mistyped.json") << true;
    }
    void basis()
    {
        QFETCH(QString, file);
        QFETCH(bool, accepted);
        const kjson::Object answer = fixture(file);
        // Nothing is compared here: an exception leaving fromJson is what would fail an accepted
        // row.
        if (accepted) {
            [[maybe_unused]] const fin::FinanceMonthlyPage page =
                fin::FinanceMonthlyPage::fromJson(answer);
            return;
        }
        // Every refused row must give the same message, even where data is a list and has no basis
        // to look at. An exception not derived from std::runtime_error is not caught and fails the
        // test as well.
        try {
            [[maybe_unused]] const fin::FinanceMonthlyPage page =
                fin::FinanceMonthlyPage::fromJson(answer);
            QFAIL("the answer was accepted");
        } catch (const std::runtime_error &error) {
            QCOMPARE(QString::fromLatin1(error.what()), QStringLiteral("Unexpected report basis"));
        }
    }

    void basisOnlyAsText()
    {
        // The basis must be the text "due" itself, not a value whose text form reads so.
        kjson::Object answer = fixture(QStringLiteral("report_2024_12.json"));
        // The unchanged fixture is accepted by the "due" row of basis(), so this one replaced
        // value alone causes the throw.
        answer["data"].as_object()["basis"] = kjson::Array{"due"};
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 static_cast<void>(fin::FinanceMonthlyPage::fromJson(answer)));
        // The comparison is also case-sensitive.
        answer["data"].as_object()["basis"] = "Due";
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 static_cast<void>(fin::FinanceMonthlyPage::fromJson(answer)));
    }

    void reads()
    {
        const fin::FinanceMonthlyPage page =
            fin::FinanceMonthlyPage::fromJson(fixture(QStringLiteral("report_2024_12.json")));
        QCOMPARE(page.title, QStringLiteral("Monthly finance"));
        QCOMPARE(page.month, QStringLiteral("2024-12"));
        QCOMPARE(page.periodStart, QStringLiteral("2024-12-01"));
        QCOMPARE(page.periodEnd, QStringLiteral("2024-12-31"));
        QCOMPARE(page.generatedAt, QStringLiteral("2025-01-03 09:15"));
        QCOMPARE(page.trends.size(), 3); // the number among the points is skipped
        QCOMPARE(page.salesBreakdown.size(), 2);
        QCOMPARE(page.keyCosts.size(), 3);
        QVERIFY(page.keyCosts.at(0).connected);
        QVERIFY(!page.keyCosts.at(1).connected); // the text "true" is not the literal
        QVERIFY(!page.keyCosts.at(2).amount);
        QCOMPARE(page.t("sales"), QStringLiteral("Sales"));
        // QCOMPARE treats a null and an empty QString as equal, so these lines only ask for no
        // text, not for a null one.
        QCOMPARE(page.t("department"), QString());
        QCOMPARE(page.t("nothing"), QString());
    }

    void mistyped()
    {
        // Every entry of the wrong kind reads as empty; nothing fails but the basis.
        const fin::FinanceMonthlyPage page =
            fin::FinanceMonthlyPage::fromJson(fixture(QStringLiteral("mistyped.json")));
        QCOMPARE(page.title, QString());
        // The month is not checked for the year-month form: 7 passes through as text, while the
        // title and period start read as empty.
        QCOMPARE(page.month, QStringLiteral("7"));
        QCOMPARE(page.periodStart, QString());
        QVERIFY(page.texts.empty());
        QVERIFY(page.kpis.empty());
        QVERIFY(page.trends.isEmpty());
        QVERIFY(page.salesBreakdown.isEmpty());
        // A cost entry is kept even when its label reads as empty.
        QCOMPARE(page.keyCosts.size(), 1);
        QCOMPARE(page.keyCosts.at(0).label, QString());
        QVERIFY(page.quality.empty());
        QCOMPARE(page.t("sales"), QString());
        // With no texts at all every note is empty and dropped.
        QVERIFY(page.notes().isEmpty());
        // Without a sales figure the margin is a plain zero. The comparison with 0.0 has no
        // tolerance, and a NaN would fail it.
        QCOMPARE(page.margin(), 0.0);
    }

    /// The trend points and breakdown rows: a null figure or amount is none (shown "—"), a
    /// missing one too, texts of numbers read as numbers, entries that are not maps dropped.
    void readsTheRows_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The list entries 3 and "x" are dropped. The numeric key 10 becomes text, and its null
        // sales and absent profit both give none. The Loja row has no color, hence nothing between
        // its last colon and the semicolon.
        QTest::newRow("whole")
            << QByteArray("{\"data\":{\"basis\":\"due\",\"trends\":[{\"key\":\"09/24\",\"sales\":"
                          "\"1200\",\"profit\":-300},{\"key\":10,\"sales\":null},3],"
                          "\"sales_breakdown\":[{\"label\":\"Web\",\"amount\":500,\"color\":"
                          "\"\u0023336699\"},{\"label\":\"Loja\",\"amount\":null},\"x\"],"
                          "\"quality\":{\"last_record_update\":\"2025-01-31 10:00\"}}}")
            << QStringLiteral("09/24=1200/-300;10=none/none;Web:500/500:\u0023336699;"
                              "Loja:none/0:;2025-01-31 10:00");
        QTest::newRow("broken: lists of another kind")
            << QByteArray("{\"data\":{\"basis\":\"due\",\"trends\":{\"key\":\"a\"},"
                          "\"sales_breakdown\":\"x\",\"quality\":[1]}}")
            << QString();
    }
    void readsTheRows()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const std::optional<kjson::Value> answer = kjson::parse(json);
        // Must stay ahead of the next line: QVERIFY leaves the function on failure, so an empty
        // answer is never dereferenced.
        QVERIFY(answer && answer->is_object());
        QCOMPARE(describeRows(fin::FinanceMonthlyPage::fromJson(answer->as_object())), expected);
    }

    void notes()
    {
        const fin::FinanceMonthlyPage page =
            fin::FinanceMonthlyPage::fromJson(fixture(QStringLiteral("report_2024_12.json")));
        // The order counts, as the lists are compared entry by entry. A zero prints as ¥0 and a
        // missing figure as —, and a pair note appears even if just one side has an amount.
        const QStringList expected{
            QStringLiteral("Cash ¥11,353,000 in, ¥9,584,000 out, ¥1,769,000 net."),
            QStringLiteral("Other month ¥380,000 / ¥0."),
            QStringLiteral("Undated cash ¥0 / ¥18,000."),
            QStringLiteral("3 paid without due (¥212,000 / ¥87,500)."),
            QStringLiteral("2 open without due (¥145,000 / —)."),
            QStringLiteral("1 undated (— / ¥32,400)."),
            QStringLiteral("Invoiced ¥12,834,000 / ¥10,078,000."),
            QStringLiteral("Some departments have no target."),
        };
        QCOMPARE(page.notes(), expected);
    }

    void quietNotes()
    {
        // Quality figures of 0 or missing: the cash and invoiced notes alone; the
        // partial-target note joins when fewer departments have a target than are active.
        kjson::Object answer = fixture(QStringLiteral("quiet.json"));
        fin::FinanceMonthlyPage page = fin::FinanceMonthlyPage::fromJson(answer);
        QCOMPARE(page.notes(), (QStringList{QStringLiteral("Cash — in, — out, — net."),
                                            QStringLiteral("Invoiced — / —.")}));
        // With 2 departments out of 3 having a target, the partial-target note comes last and
        // makes three. notes() works from the current maps on each call, so no new read is needed.
        page.quality[QStringLiteral("target_departments")] = 2.0;
        page.quality[QStringLiteral("active_departments")] = 3.0;
        QCOMPARE(page.notes().size(), 3);
        QCOMPARE(page.notes().last(), QStringLiteral("Some departments have no target."));
        // A template missing from the texts gives no note.
        page.texts.remove(QStringLiteral("cash_note"));
        QCOMPARE(page.notes().size(), 2);
    }

    void fill()
    {
        const fin::FinanceMonthlyPage page =
            fin::FinanceMonthlyPage::fromJson(fixture(QStringLiteral("report_2024_12.json")));
        // A placeholder with no entry stays as written, here {outflow}. One given an empty value
        // is replaced by nothing, which leaves two spaces before "net".
        QCOMPARE(page.fill("cash_note", {{QStringLiteral("inflow"), QStringLiteral("A")},
                                         {QStringLiteral("net"), QString()}}),
                 QStringLiteral("Cash A in, {outflow} out,  net."));
    }

    void margin()
    {
        fin::FinanceMonthlyPage page =
            fin::FinanceMonthlyPage::fromJson(fixture(QStringLiteral("report_2024_12.json")));
        QCOMPARE(fin::financePercent(page.margin()), QStringLiteral("19.9%"));
        // Zero sales must give a zero margin, not a division by zero.
        page.kpis[QStringLiteral("sales")] = 0.0;
        QCOMPARE(fin::financePercent(page.margin()), QStringLiteral("0.0%"));
        // financePercent takes percent units, not a fraction: -0.04 rounds to zero at one decimal,
        // and the minus sign must not survive as -0.0%.
        QCOMPARE(fin::financePercent(-0.04), QStringLiteral("0.0%"));
    }
};

// Supplies main() and runs the class. The moc file has to be included below because a class with
// Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(TstFinanceMonthlyPage)
#include "tst_finance_monthly_page.moc"
