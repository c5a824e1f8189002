/*
 * Runs the ledger's rules as plain function calls on rows held in memory. Rows start as small JSON
 * objects and go through RvRow::fromJson, so filters and selection work on what the reader makes
 * of an answer. The filter hands back row indexes, the paging turns three numbers into the figures
 * of a page, and the selection is a set of row keys that the caller owns and passes along. Most
 * test slots take their cases from a _data slot; the selection slot is one sequence in which later
 * checks depend on the presses before them.
 */
#include "core/json_read.h"
#include "test_support.h"

#include "screens/receivables/model/receivables_ledger.h"

#include <QTest>

namespace {

// can_edit is fixed to false, so selectable reaches the row only through can_settle: with false
// the row can be neither settled nor edited, which keeps it out of a selection.
RvRow row(const char *key, const char *search, bool selectable = true, const char *group = "open",
          const char *source = "manual", const char *kind = "receivable")
{
    kjson::Object o;
    o["key"] = key;
    o["search"] = search;
    o["can_settle"] = selectable;
    o["can_edit"] = false;
    o["status_group"] = group;
    o["source"] = source;
    o["kind"] = kind;
    return RvRow::fromJson(o);
}

// Half open: range(0, 3) gives 0, 1, 2, and to <= from gives an empty list.
QList<int> range(int from, int to)
{
    QList<int> out;
    for (int i = from; i < to; ++i)
        out.append(i);
    return out;
}

} // namespace

/// The ledger's rules without a screen: search and filters, paging, selection, and the checks
/// of the settlement dialog.
class TstReceivablesLedger : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void searchAndFilters_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("keys");
        // Tokens in any order and case, also inside longer words; all must be there.
        QTest::newRow("tokens") << "INV 2024"
                                << "all"
                                << "all" << QStringList{"a", "c"};
        // A run of blanks splits like a single one, so no empty token arises; rows a and c hold
        // both 2024 and inv.
        QTest::newRow("order") << "2024   inv"
                               << "all"
                               << "all" << QStringList{"a", "c"};
        QTest::newRow("inside") << "okin"
                                << "all"
                                << "all" << QStringList{"c"};
        // Blanks alone leave no token to look for, so every row passes.
        QTest::newRow("blanks") << "  \t "
                                << "all"
                                << "all" << QStringList{"a", "b", "c", "d"};
        // inv alone would find a and c, but one absent token is enough to drop a row.
        QTest::newRow("missing token") << "inv 2031"
                                       << "all"
                                       << "all" << QStringList{};
        QTest::newRow("status") << ""
                                << "overdue"
                                << "all" << QStringList{"b"};
        // Filters compare exactly: no case folding, no trimming.
        QTest::newRow("exact") << ""
                               << "Overdue"
                               << "all" << QStringList{};
        // The conditions add up: inv finds a and c, and of these only c has the source nfe.
        QTest::newRow("source and search") << "inv"
                                           << "all"
                                           << "nfe" << QStringList{"c"};
        // Case folding has to cover letters beyond ASCII: Ç in the search must meet ç in Aços.
        QTest::newRow("accents") << "AÇOS"
                                 << "all"
                                 << "all" << QStringList{"d"};
    }
    void searchAndFilters()
    {
        QFETCH(QString, search);
        QFETCH(QString, status);
        QFETCH(QString, source);
        QFETCH(QStringList, keys);
        const QList<RvRow> rows{
            row("a", "INV-0001/2024 Hamada"),
            row("b", "NF-4100/2023 Yamato", true, "overdue"),
            row("c", "Fatura inv-0007 Construtora OKINAWA 2024", true, "open", "nfe"),
            row("d", "NF-4109 Aços Kanto", true, "open", "manual", "payable"),
        };
        RvFilter filter;
        filter.search = search;
        filter.status = status;
        filter.source = source;
        QStringList got;
        // apply gives indexes into rows; collecting the keys in that order also fixes that the
        // filter keeps the order of the rows.
        for (const int i : filter.apply(rows))
            got.append(rows[i].key);
        QCOMPARE(got, keys);
    }

    void paging_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("stored");
        // first and last count rows from 1, from is the 0-based offset: page 3 of 60 rows by 25
        // starts at (3 - 1) * 25 = 50, so it shows rows 51 to 60, 10 in all.
        QTest::addColumn<QList<int>>("expected"); // page, pages, first, last, from, shown
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        QTest::newRow("first of three")
            << 60 << 25 << 1 << QList<int>{1, 3, 1, 25, 0, 25} << false << true;
        QTest::newRow("last, short")
            << 60 << 25 << 3 << QList<int>{3, 3, 51, 60, 50, 10} << true << false;
        // The stored page is kept but the shown one never passes the last.
        QTest::newRow("beyond") << 60 << 25 << 9 << QList<int>{3, 3, 51, 60, 50, 10} << true
                                << false;
        // Size 0 puts all rows on one page, so the stored page 2 falls back to 1.
        QTest::newRow("all") << 60 << 0 << 2 << QList<int>{1, 1, 1, 60, 0, 60} << false << false;
        // Without rows there is still page 1 of 1, but first is 0 rather than 1, as there is no
        // first row to name.
        QTest::newRow("none") << 0 << 25 << 1 << QList<int>{1, 1, 0, 0, 0, 0} << false << false;
        QTest::newRow("none, all") << 0 << 0 << 1 << QList<int>{1, 1, 0, 0, 0, 0} << false << false;
        // 50 / 25 leaves no remainder: two pages, with no empty third one after them.
        QTest::newRow("exact pages")
            << 50 << 25 << 2 << QList<int>{2, 2, 26, 50, 25, 25} << true << false;
    }
    void paging()
    {
        QFETCH(int, count);
        QFETCH(int, size);
        QFETCH(int, stored);
        QFETCH(QList<int>, expected);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        const RvPaging p = RvPaging::of(count, size, stored);
        // The extra parentheses keep the commas of the braced list from separating macro
        // arguments.
        QCOMPARE((QList<int>{p.page, p.pages, p.first, p.last, p.from, p.shown}), expected);
        QCOMPARE(p.canPrevious(), previous);
        QCOMPARE(p.canNext(), next);
    }

    void selection()
    {
        const QList<RvRow> rows{row("r:1", ""), row("r:2", "", false), row("p:9", ""),
                                row("r:4", "")};
        const QList<int> page = range(0, 3); // r:1, r:2, p:9 shown
        // Holds keys, not indexes, so a choice outlives a change of page.
        QSet<QString> selection;
        QCOMPARE(rvselect::state(rows, page, selection), RvSelectAll::Unchecked);
        // Select-all never takes the row that can be neither settled nor edited.
        rvselect::press(rows, page, selection);
        QCOMPARE(selection, (QSet<QString>{"r:1", "p:9"}));
        QCOMPARE(rvselect::state(rows, page, selection), RvSelectAll::Checked);
        // From Checked a press takes the page's keys out again.
        rvselect::press(rows, page, selection);
        QVERIFY(selection.isEmpty());
        // A key of another page alone: mixed, also for a page without selectable rows.
        selection.insert("r:4");
        QCOMPARE(rvselect::state(rows, page, selection), RvSelectAll::Mixed);
        QCOMPARE(rvselect::state(rows, QList<int>{1}, selection), RvSelectAll::Mixed);
        // The page holds only r:2, which cannot be selected. With nothing to tick the state is
        // Unchecked, not Checked, although no selectable row is left unticked.
        QCOMPARE(rvselect::state(rows, QList<int>{1}, QSet<QString>()), RvSelectAll::Unchecked);
        // Pressing from mixed adds the page, keeping the other page's key.
        rvselect::press(rows, page, selection);
        QCOMPARE(selection, (QSet<QString>{"r:1", "p:9", "r:4"}));
        // Bulk ids: selected keys of the page model in its order; keys no longer there left out.
        selection.insert("r:99");
        // A QSet has no order of its own, so the order has to come from rows.
        QCOMPARE(rvselect::ids(rows, selection), (QStringList{"r:1", "p:9", "r:4"}));
    }

    void amounts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("check");
        const int ok = int(rvcheck::Amount::Ok);
        const int required = int(rvcheck::Amount::Required);
        const int exceeds = int(rvcheck::Amount::ExceedsBalance);
        QTest::newRow("balance") << "1250.50" << ok;
        // The balance is 1250.5. An excess of 0.000005 passes and one of 0.0001 does not, so the
        // tolerance lies between the two.
        QTest::newRow("within tolerance") << "1250.500005" << ok;
        QTest::newRow("above") << "1250.5001" << exceeds;
        QTest::newRow("part") << "0.01" << ok;
        QTest::newRow("zero") << "0" << required;
        QTest::newRow("empty") << "" << required;
        // Zero, negative and unreadable input share the answer Required; a wrong sign has no
        // answer of its own.
        QTest::newRow("negative") << "-5" << required;
        QTest::newRow("words") << "mil" << required;
        // nan > 1250.5 is false, as an ordering comparison with NaN always is, so a test against
        // the balance alone would let it pass.
        QTest::newRow("not a number") << "nan" << required;
        QTest::newRow("infinite") << "inf" << required;
        QTest::newRow("comma") << "1250,50" << required;
    }
    void amounts()
    {
        QFETCH(QString, typed);
        QFETCH(int, check);
        QCOMPARE(int(rvcheck::amount(typed, 1250.5)), check);
        // Does not depend on the typed text: 1250.5 is padded to two decimals, with a point.
        QCOMPARE(rvcheck::twoDecimals(1250.5), QStringLiteral("1250.50"));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::newRow("date") << "2024-02-03" << true;
        QTest::newRow("date and time") << "2024-02-03T10:00" << true;
        QTest::newRow("seconds and ms") << "2024-02-03T10:00:05.250" << true;
        QTest::newRow("hour only") << "2024-02-03T10" << true;
        QTest::newRow("leap day") << "2024-02-29" << true;
        QTest::newRow("short parts") << "2024-2-3" << false;
        QTest::newRow("day first") << "03/02/2024" << false;
        // 30 February must be refused, not carried over to 1 March.
        QTest::newRow("rolls over") << "2024-02-30" << false;
        QTest::newRow("not leap") << "2023-02-29" << false;
        QTest::newRow("hour 24") << "2024-02-03T24:00" << false;
        QTest::newRow("space") << "2024-02-03 10:00" << false;
        // The text is not trimmed before the check: one leading blank makes it invalid.
        QTest::newRow("blanks") << " 2024-02-03" << false;
        QTest::newRow("empty") << "" << false;
    }
    void dates()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QCOMPARE(rvcheck::date(typed), valid);
    }

    void tolerantReaders()
    {
        const auto parsed = kjson::parse(
            R"({"a":"12.5","b":7,"c":"x","d":null,"e":true,"f":"true","labels":[],"permissions":{"settle":true,"edit":"true"}})");
        const kjson::Object page = parsed->as_object();
        // real takes numbers and numeric texts alike; other text and an absent key both give 0.0,
        // so the result cannot tell them from a zero that was sent.
        QCOMPARE(kjson::real(kjson::at(page, "a")), 12.5);
        QCOMPARE(kjson::real(kjson::at(page, "b")), 7.0);
        QCOMPARE(kjson::real(kjson::at(page, "c")), 0.0);
        QCOMPARE(kjson::real(kjson::at(page, "zz")), 0.0);
        QCOMPARE(kjson::str(page, "b"), QStringLiteral("7"));
        QCOMPARE(kjson::str(page, "d"), QString());
        QVERIFY(kjson::isTrue(page, "e"));
        QVERIFY(!kjson::isTrue(page, "f"));
        // labels is a list here. object gives an empty object for it, so reading title through it
        // yields an empty text instead of failing.
        QCOMPARE(kjson::str(kjson::object(page, "labels"), "title"), QString());
        QVERIFY(kjson::isTrue(kjson::object(page, "permissions"), "settle"));
        QVERIFY(!kjson::isTrue(kjson::object(page, "permissions"), "edit"));
    }
};

// Needs only a QCoreApplication, so it runs without a display. The moc include that follows is
// required because the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TstReceivablesLedger)
#include "tst_receivables_ledger.moc"
