/*
 * Checks the receipt ledger's calculations on small JSON snippets, with no window and with a fixed
 * date in place of the clock. The snippets pass through the same JSON readers the ledger functions
 * take their rows from, so the reading rules are pinned down first and the later tests build on
 * them. Months and dates follow, then grouping, sums, running balances and department filters. The
 * tests share no changing state and can run in any order. Within a test, the parsed rows have to
 * outlive groups and pointer lists made from them, because these refer to the rows in place.
 */
#include "screens/financial_receipts/model/receipt_ledger.h"

#include <QTest>

namespace {

// Unwraps the parse result without testing for failure first, so the text handed in has to be
// valid JSON.
kjson::Value parsed(const QByteArray &json)
{
    return kjson::parse(json).value();
}

// Keeps the objects of the "rows" array and drops other elements, so an index into the result
// matches the JSON position only when every element is an object.
QList<kjson::Object> rowsOf(const QByteArray &json)
{
    return kjson::objects(parsed(json).as_object(), "rows");
}

// Stands in for the current date, which makes each fallback to "this month" come out as 2025-06
// whenever the tests run.
const QDate kToday(2025, 6, 10);

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row, so the two names have to be changed together.
class TstReceiptLedger : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives one JSON value and its three readings: as text, as a number, and as money
    // formatted from that number. What can't be read as a number counts as 0 and is not an error.
    void readers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("money");
        QTest::newRow("none") << QByteArray("null") << QString() << 0.0 << QStringLiteral("0");
        // A flag keeps its word as text but does not count as 1.
        QTest::newRow("true") << QByteArray("true") << QStringLiteral("true") << 0.0
                              << QStringLiteral("0");
        QTest::newRow("integer") << QByteArray("1200") << QStringLiteral("1200") << 1200.0
                                 << QStringLiteral("1,200");
        // The text keeps the ".0" of a whole double, while money drops it.
        QTest::newRow("whole double")
            << QByteArray("12.0") << QStringLiteral("12.0") << 12.0 << QStringLiteral("12");
        QTest::newRow("text with zero fraction")
            << QByteArray("\"1200.0\"") << QStringLiteral("1200.0") << 1200.0
            << QStringLiteral("1,200");
        QTest::newRow("blanks kept in text, ignored in number")
            << QByteArray("\" 12 \"") << QStringLiteral(" 12 ") << 12.0 << QStringLiteral("12");
        // Grouped digits are not read back: money turns 1200 into "1,200", yet that text reads as
        // 0. Formatted output must therefore not be fed in again as an amount.
        QTest::newRow("thousands separator")
            << QByteArray("\"1,200\"") << QStringLiteral("1,200") << 0.0 << QStringLiteral("0");
        QTest::newRow("currency sign")
            << QByteArray("\"¥5\"") << QStringLiteral("¥5") << 0.0 << QStringLiteral("0");
        QTest::newRow("exponent") << QByteArray("\"1e3\"") << QStringLiteral("1e3") << 1000.0
                                  << QStringLiteral("1,000");
        // Number parsers often accept "nan" and "inf". Here both read as 0, since a single one let
        // through would spoil every sum it entered.
        QTest::newRow("not a number")
            << QByteArray("\"nan\"") << QStringLiteral("nan") << 0.0 << QStringLiteral("0");
        QTest::newRow("infinity") << QByteArray("\"-inf\"") << QStringLiteral("-inf") << 0.0
                                  << QStringLiteral("0");
        QTest::newRow("fraction") << QByteArray("1234.5") << QStringLiteral("1234.5") << 1234.5
                                  << QStringLiteral("1,234.5");
        // 0.125 is exact in binary, so this is a true tie: it goes away from zero to 0.13, where
        // rounding half to even would give 0.12.
        QTest::newRow("rounded half away")
            << QByteArray("0.125") << QStringLiteral("0.125") << 0.125 << QStringLiteral("0.13");
        QTest::newRow("negative half away")
            << QByteArray("-1234.125") << QStringLiteral("-1234.125") << -1234.125
            << QStringLiteral("-1,234.13");
        QTest::newRow("trailing zero dropped")
            << QByteArray("1.10") << QStringLiteral("1.1") << 1.1 << QStringLiteral("1.1");
        // Rounding comes before grouping: 999.999 becomes 1000.00, which then gains its separator
        // and loses its zero fraction.
        QTest::newRow("rounds to whole") << QByteArray("999.999") << QStringLiteral("999.999")
                                         << 999.999 << QStringLiteral("1,000");
        // Rounds to zero, and the minus sign has to go with the digits, so the result is "0" and
        // not "-0".
        QTest::newRow("tiny negative")
            << QByteArray("-0.001") << QStringLiteral("-0.001") << -0.001 << QStringLiteral("0");
        QTest::newRow("millions") << QByteArray("-1234567.05") << QStringLiteral("-1234567.05")
                                  << -1234567.05 << QStringLiteral("-1,234,567.05");
        QTest::newRow("list") << QByteArray("[1]") << QString() << 0.0 << QStringLiteral("0");
        QTest::newRow("map") << QByteArray("{\"a\":1}") << QString() << 0.0 << QStringLiteral("0");
        QTest::newRow("false") << QByteArray("false") << QStringLiteral("false") << 0.0
                               << QStringLiteral("0");
        // This is 2^64 - 1. The text keeps every digit, but the nearest double is 2^64, which is
        // why the money ends in 616 and not 615.
        QTest::newRow("past 63 bits")
            << QByteArray("18446744073709551615") << QStringLiteral("18446744073709551615")
            << 18446744073709551615.0 << QStringLiteral("18,446,744,073,709,551,616");
        // Unquoted, the value overflows to infinity and its text says so; quoted, as in the next
        // row, the text stays as written. The number is 0 both times.
        QTest::newRow("past a double")
            << QByteArray("1e400") << QStringLiteral("Infinity") << 0.0 << QStringLiteral("0");
        QTest::newRow("text past a double")
            << QByteArray("\"1e400\"") << QStringLiteral("1e400") << 0.0 << QStringLiteral("0");
        QTest::newRow("hexadecimal text")
            << QByteArray("\"0x10\"") << QStringLiteral("0x10") << 0.0 << QStringLiteral("0");
    }
    // Both readers take a pointer, and a null one reads as empty text and 0, so a missing member
    // needs no check of its own.
    void readers()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(QString, money);
        const kjson::Value value = parsed(json);
        QCOMPARE(kjson::str(&value), text);
        QCOMPARE(kjson::real(&value), number);
        QCOMPARE(receipts::money(kjson::real(&value)), money);
        QCOMPARE(kjson::str(nullptr), QString());
        QCOMPARE(kjson::real(nullptr), 0.0);
    }

    // A nested object comes back by value: setting x to 2 in the copy leaves the page's own x at
    // 1. A list, a null and a missing member all read as an empty object.
    void mapsAreCopies()
    {
        kjson::Object page = parsed("{\"a\":{\"x\":1},\"b\":[1],\"c\":null}").as_object();
        kjson::Object copy = kjson::object(page, "a");
        copy["x"] = 2;
        QCOMPARE(kjson::integer(kjson::at(*kjson::at(page, "a"), "x")), 1);
        QVERIFY(kjson::object(page, "b").empty());
        QVERIFY(kjson::object(page, "c").empty());
        QVERIFY(kjson::object(page, "missing").empty());
        // Two of the four elements are objects; the number and the text are skipped without
        // failing the list.
        QCOMPARE(
            kjson::objects(parsed("{\"rows\":[{\"id\":1},2,\"x\",{\"id\":3}]}").as_object(), "rows")
                .size(),
            2);
        // A single object where a list is expected is not taken as a list of one.
        QVERIFY(kjson::objects(parsed("{\"rows\":{\"id\":1}}").as_object(), "rows").isEmpty());
    }

    // Three parts split by "-" lose the first and are joined by "/", with leading zeros removed.
    // Any other number of parts comes back unchanged.
    void cardDays_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("shown");
        QTest::newRow("16th") << QStringLiteral("2025-04-16") << QStringLiteral("4/16");
        QTest::newRow("1st") << QStringLiteral("2025-04-01") << QStringLiteral("4/1");
        QTest::newRow("no leading zeros") << QStringLiteral("2025-4-7") << QStringLiteral("4/7");
        QTest::newRow("month only") << QStringLiteral("2025-04") << QStringLiteral("2025-04");
        QTest::newRow("empty") << QString() << QString();
        // The parts are not checked to be a date.
        QTest::newRow("not numbers") << QStringLiteral("x-ab-c1") << QStringLiteral("ab/c1");
        QTest::newRow("four parts") << QStringLiteral("1-2-3-4") << QStringLiteral("1-2-3-4");
    }
    void cardDays()
    {
        QFETCH(QString, date);
        QFETCH(QString, shown);
        QCOMPARE(receipts::cardDay(date), shown);
    }

    void months_data()
    {
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("leap February") << QStringLiteral("2024-02") << QStringLiteral("2024-02-01")
                                       << QStringLiteral("2024-02-29");
        QTest::newRow("February") << QStringLiteral("2023-02") << QStringLiteral("2023-02-01")
                                  << QStringLiteral("2023-02-28");
        // 2100 is divisible by 100 but not by 400, so it is no leap year.
        QTest::newRow("century February")
            << QStringLiteral("2100-02") << QStringLiteral("2100-02-01")
            << QStringLiteral("2100-02-28");
        QTest::newRow("December") << QStringLiteral("2025-12") << QStringLiteral("2025-12-01")
                                  << QStringLiteral("2025-12-31");
        QTest::newRow("April") << QStringLiteral("2025-04") << QStringLiteral("2025-04-01")
                               << QStringLiteral("2025-04-30");
        // The month number is not brought into range: 13 stays in both bounds, and the last day is
        // January's 31.
        QTest::newRow("month 13 runs into January")
            << QStringLiteral("2024-13") << QStringLiteral("2024-13-01")
            << QStringLiteral("2024-13-31");
        QTest::newRow("unreadable takes today's")
            << QStringLiteral("abcd-xy") << QStringLiteral("2025-06-01")
            << QStringLiteral("2025-06-30");
    }
    void months()
    {
        QFETCH(QString, month);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QCOMPARE(receipts::monthRange(month, kToday), (receipts::Period{from, to}));
    }

    // Shifts carry across years in both directions. Counting months from zero, 2025-05 is 2025 *
    // 12 + 4 = 24304; less 29 that is 24275, or 2022 * 12 + 11, hence 2022-12.
    void shifts()
    {
        QCOMPARE(receipts::shiftMonth(QStringLiteral("2025-01"), -1, kToday),
                 QStringLiteral("2024-12"));
        QCOMPARE(receipts::shiftMonth(QStringLiteral("2025-12"), 1, kToday),
                 QStringLiteral("2026-01"));
        QCOMPARE(receipts::shiftMonth(QStringLiteral("2025-05"), 13, kToday),
                 QStringLiteral("2026-06"));
        QCOMPARE(receipts::shiftMonth(QStringLiteral("2025-05"), -29, kToday),
                 QStringLiteral("2022-12"));
        // The year is padded to four digits, which keeps month texts the same length.
        QCOMPARE(receipts::monthOf(QDate(987, 3, 4)), QStringLiteral("0987-03"));
    }

    // An unusable month gives way to the month of "from", and failing that to today's. The check
    // is stricter than in monthRange, which lets month 13 through.
    void initialMonths_data()
    {
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<QString>("month");
        QTest::newRow("month") << QByteArray("{\"month\":\"2025-04\"}")
                               << QStringLiteral("2025-04");
        QTest::newRow("month 13 with from")
            << QByteArray("{\"month\":\"2024-13\",\"from\":\"2024-02-10\"}")
            << QStringLiteral("2024-02");
        QTest::newRow("one-digit month")
            << QByteArray("{\"month\":\"2025-4\"}") << QStringLiteral("2025-06");
        QTest::newRow("blank before")
            << QByteArray("{\"month\":\" 2025-04\"}") << QStringLiteral("2025-06");
        QTest::newRow("month 00") << QByteArray("{\"month\":\"2025-00\"}")
                                  << QStringLiteral("2025-06");
        // "from" has to be a full date with a two-digit day, even though only its year and month
        // are used.
        QTest::newRow("short from")
            << QByteArray("{\"from\":\"2024-02-1\"}") << QStringLiteral("2025-06");
        QTest::newRow("from month 13")
            << QByteArray("{\"from\":\"2024-13-01\"}") << QStringLiteral("2025-06");
        QTest::newRow("empty") << QByteArray("{}") << QStringLiteral("2025-06");
    }
    void initialMonths()
    {
        QFETCH(QByteArray, args);
        QFETCH(QString, month);
        QCOMPARE(receipts::initialMonth(parsed(args).as_object(), kToday), month);
    }

    // Payment types match exactly, so "Cash", " cash" and "bank" all land in the unclassified
    // group: 3 + 4 + 7 = 14. Brands are case-sensitive too, which keeps "VISA" and "visa" apart.
    void groupsInOrder()
    {
        const QList<kjson::Object> rows = rowsOf(
            "{\"rows\":[{\"payment_type\":\"card\",\"card_brand\":\"VISA\",\"amount\":100},"
            "{\"payment_type\":\"card\",\"card_brand\":\"\",\"amount\":\"50\"},"
            "{\"payment_type\":\"card\",\"card_brand\":\"AMEX\",\"amount\":1,\"tax_amount\":0.1},"
            "{\"payment_type\":\"cash\",\"amount\":\"1,200\"},"
            "{\"payment_type\":\"bank\",\"amount\":7},"
            "{\"payment_type\":\"card\",\"amount\":25},"
            "{\"payment_type\":\"Cash\",\"amount\":3},"
            "{\"payment_type\":\"card\",\"card_brand\":\"visa\",\"amount\":2},"
            "{\"payment_type\":\" cash\",\"amount\":4},"
            "{\"payment_type\":\"cash\",\"amount\":1200}]}");
        // The groups point into rows, so the list needs a name and must outlive them; a temporary
        // would leave the pointers dangling. The two texts become the labels of the cash and
        // unclassified groups.
        const QList<receipts::LedgerGroup> groups =
            receipts::ledgerGroups(rows, QStringLiteral("現金"), QStringLiteral("—"));
        QStringList keys;
        for (const receipts::LedgerGroup &group : groups)
            keys << group.key;
        // Cash leads, the cards follow by brand, and the unclassified rows close the list,
        // whatever the order of the input.
        QCOMPARE(keys,
                 (QStringList{"cash", "card:AMEX", "card:Card", "card:VISA", "card:visa", "none"}));
        QCOMPARE(groups.at(0).label, QStringLiteral("現金"));
        QCOMPARE(groups.at(0).amount, 1200.0); // "1,200" adds nothing
        // The row whose amount can't be read still belongs to its group.
        QCOMPARE(groups.at(0).rows.size(), 2);
        QVERIFY(groups.at(0).isCash() && !groups.at(0).isCard());
        QCOMPARE(groups.at(1).taxAmount, 0.1);
        QCOMPARE(groups.at(2).label, QStringLiteral("Card"));
        QCOMPARE(groups.at(2).amount, 75.0); // empty and missing brands join "Card"
        QVERIFY(groups.at(2).isCard());
        QCOMPARE(groups.at(5).label, QStringLiteral("—"));
        QCOMPARE(groups.at(5).amount, 14.0);
        QCOMPARE(groups.at(5).order, int(receipts::LedgerGroup::Unclassified));
        // The rows are the given ones, not copies.
        QCOMPARE(groups.at(0).rows.at(0), &rows.at(3));
        QVERIFY(receipts::ledgerGroups({}, {}, {}).isEmpty());
    }

    // Net is amount less tax, rounded to cents; the amount itself stays unrounded.
    void sums()
    {
        receipts::Sums s =
            receipts::rowSums(rowsOf("{\"rows\":[{\"amount\":100.125,\"tax_amount\":0}]}"));
        QCOMPARE(s.net, 100.13);
        QCOMPARE(s.count, 1);
        s = receipts::rowSums(rowsOf("{\"rows\":[{\"amount\":100,\"tax_amount\":9.09},{\"amount\":"
                                     "50,\"tax_amount\":4.55}]}"));
        QCOMPARE(s.net, 136.36);
        // Only a number is taken from the result, so the temporary rows may go once the comparison
        // ends.
        QCOMPARE(receipts::ledger(rowsOf("{\"rows\":[{\"amount\":100,\"tax_amount\":9.09},"
                                         "{\"amount\":50,\"tax_amount\":4.55}]}"),
                                  {}, {})
                     .sums.net,
                 136.36);
        // Needs a plain != because QCOMPARE tolerates a tiny relative difference between doubles
        // and would not show this one.
        QVERIFY(100.0 - 9.09 + 50.0 - 4.55 != 136.36); // the running value comes to less
        s = receipts::rowSums(rowsOf("{\"rows\":[{\"amount\":0.1},{\"amount\":0.2}]}"));
        // 0.1 + 0.2 gives 0.30000000000000004 in doubles, which shows that the amount is summed
        // without rounding.
        QVERIFY(s.amount > 0.3);
        QCOMPARE(s.net, 0.3);
        QCOMPARE(s.taxAmount, 0.0);
        // Unreadable amounts add 0, but their rows are still counted.
        s = receipts::rowSums(rowsOf("{\"rows\":[{\"amount\":\"x\"},{\"amount\":\"1e400\"}]}"));
        QCOMPARE(s.amount, 0.0);
        QCOMPARE(s.count, 2);
        QCOMPARE(receipts::roundCents(-0.125), -0.13);
    }

    // Each balance adds the row's amount to the one before: 100, then 150, then 130. The tax of 10
    // plays no part, and the text "50" counts as a number.
    void balancesRunOverAmounts()
    {
        const QList<kjson::Object> rows = rowsOf(
            "{\"rows\":[{\"amount\":100,\"tax_amount\":10},{\"amount\":\"50\"},{\"amount\":-20}]}");
        QList<const kjson::Object *> pointers;
        // The loop variable has to be a reference, or each stored address would be that of a
        // short-lived copy and not of the row in the list.
        for (const kjson::Object &row : rows)
            pointers << &row;
        QCOMPARE(receipts::runningBalances(pointers), (QList<double>{100, 150, 130}));
    }

    // "all" selects every row, even one without a department. Any other key has to match exactly,
    // so the variants with a leading blank or a capital letter are left out and two of the five
    // rows remain.
    void departments()
    {
        const QList<kjson::Object> rows = rowsOf(
            "{\"rows\":[{\"expense_department\":\"logistics\"},{},{\"expense_department\":\" "
            "logistics\"},"
            "{\"expense_department\":\"Logistics\"},{\"expense_department\":\"logistics\"}]}");
        QCOMPARE(receipts::departmentRows(rows, QStringLiteral("all")).size(), 5);
        QCOMPARE(receipts::departmentRows(rows, QStringLiteral("logistics")).size(), 2);
        QCOMPARE(receipts::departmentCount(rows, QStringLiteral("logistics")), 2);
        QCOMPARE(receipts::departmentCount(rows, QStringLiteral("all")), 5);
        QVERIFY(receipts::departmentRows(rows, QStringLiteral("sales")).isEmpty());
    }
};

// Starts a core application without GUI support, so a test that needs widgets or fonts can't be
// added here without changing this macro.
QTEST_GUILESS_MAIN(TstReceiptLedger)
#include "tst_receipt_ledger.moc"
