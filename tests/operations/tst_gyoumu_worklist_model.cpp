/*
 * Checks the rules behind the business worklist as plain functions: rows, groups and pages are
 * read from short JSON texts, passed to the gyoumu functions, and the results compared. Queries
 * and request bodies are compared as serialized text, which covers the names, the kinds and the
 * order of their members together. The tests share no state, and apart from the case links they
 * run without a screen environment.
 */
#include "screen_test_env.h"
#include "test_support.h"

#include "screens/operations/gyoumu_worklist_model.h"
#include "ui/theme/roles.h"

#include <QTest>

namespace {

// Expects valid JSON with an object at the top level, because the parse result is used directly.
kjson::Object parsed(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

QString compact(const kjson::Object &object)
{
    return QString::fromUtf8(kjson::serialize(kjson::Value(object)));
}

} // namespace

/// The business worklist's rules: the query and bodies it sends, the receiving progress and
/// receive-all ids, the delivery step's fields and question, and the billing months, case heads
/// and column weights.
class TstGyoumuWorklistModel : public QObject {
    Q_OBJECT
private slots:
    void queriesAndBodies()
    {
        // The search text is trimmed, so " abc " is sent as "abc" and one made of blanks is left
        // out. Only the delivery query of the two carries native_deliver.
        QCOMPARE(compact(gyoumu::pageQuery(QStringLiteral("delivery"), QStringLiteral(" abc "))),
                 QStringLiteral("{\"kind\":\"delivery\",\"native_deliver\":\"1\",\"q\":\"abc\"}"));
        QCOMPARE(compact(gyoumu::pageQuery(QStringLiteral("billing"), QStringLiteral("   "))),
                 QStringLiteral("{\"kind\":\"billing\"}"));
        // The kind is put in front of the action's own fields, which follow unchanged.
        QCOMPARE(compact(gyoumu::actionBody(QStringLiteral("receiving"),
                                            parsed("{\"op\":\"receive\",\"part_id\":7}"))),
                 QStringLiteral("{\"kind\":\"receiving\",\"op\":\"receive\",\"part_id\":7}"));
    }

    void palettes()
    {
        QCOMPARE(gyoumu::paletteOf(QStringLiteral("delivery")).line, QColor(0x7C, 0x3A, 0xED));
        QCOMPARE(gyoumu::paletteOf(QStringLiteral("billing")).fg, QColor(0xBE, 0x18, 0x5D));
        // A kind that is not known still gets a palette instead of an empty one.
        QCOMPARE(gyoumu::paletteOf(QStringLiteral("foo")).line, QColor(0x08, 0x91, 0xB2));
        const KToneColors billing = gyoumu::paletteOf(QStringLiteral("billing"));
        // A pill in "review" takes the text colour of the palette passed in; "sent" and an empty
        // state have colours that do not come from it.
        QCOMPARE(gyoumu::pillOf(QStringLiteral("review"), billing).fg, billing.fg);
        QCOMPARE(gyoumu::pillOf(QStringLiteral("sent"), billing).fg, QColor(0x15, 0x80, 0x3D));
        QCOMPARE(gyoumu::pillOf(QString(), billing).fg, QColor(0x64, 0x74, 0x8B));
    }

    void receivingProgress_data()
    {
        QTest::addColumn<QByteArray>("group");
        // The ids received on this device, which are added to the count the server reports.
        QTest::addColumn<QList<qint64>>("here");
        QTest::addColumn<qint64>("received");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QList<qint64>>("open");
        // Six rows, of which 5, 6 and 7 can be received. Id 0 is not a usable id, 8 has no action
        // and the action of 9 is null, so none of these three may appear among the open ids.
        const QByteArray four = "{\"progress\":{\"total\":4,\"recv\":1},\"rows\":"
                                "[{\"id\":5,\"action\":{}},{\"id\":6,\"action\":{}},"
                                "{\"id\":7,\"action\":{}},{\"id\":0,\"action\":{}},"
                                "{\"id\":8},{\"id\":9,\"action\":null}]}";
        // The server's 1 plus the two received here make 3 of 4, a fraction of 0.75, and 7 is left
        // open.
        QTest::newRow("two here") << four << QList<qint64>{5, 6} << qint64(3) << 0.75 << false
                                  << QList<qint64>{7};
        QTest::newRow("fourth") << four << QList<qint64>{5, 6, 7} << qint64(4) << 1.0 << true
                                << QList<qint64>{};
        // Complete although 1 of 4 is only a quarter: with no row left to receive, the group
        // counts as done.
        QTest::newRow("no rows") << QByteArray("{\"progress\":{\"total\":4,\"recv\":1}}")
                                 << QList<qint64>{} << qint64(1) << 0.25 << true << QList<qint64>{};
        // Without a progress member the count and the fraction are 0, and the open row 3 keeps the
        // group from being complete.
        QTest::newRow("defaults") << QByteArray("{\"rows\":[{\"id\":3,\"action\":{}}]}")
                                  << QList<qint64>{} << qint64(0) << 0.0 << false
                                  << QList<qint64>{3};
        // A total of 0 must not be divided by: the fraction is 1.0 and the group is complete, even
        // though row 3 is still listed as open.
        QTest::newRow("zero total")
            << QByteArray("{\"progress\":{\"total\":0,\"recv\":2},"
                          "\"rows\":[{\"id\":3,\"action\":{}}]}")
            << QList<qint64>{} << qint64(2) << 1.0 << true << QList<qint64>{3};
    }
    void receivingProgress()
    {
        QFETCH(QByteArray, group);
        QFETCH(QList<qint64>, here);
        QFETCH(qint64, received);
        QFETCH(double, fraction);
        QFETCH(bool, complete);
        QFETCH(QList<qint64>, open);
        const area::operations::GyoumuGroup g =
            area::operations::GyoumuGroup::fromJson(kjson::parse(group)->as_object());
        const QSet<qint64> set(here.begin(), here.end());
        const gyoumu::Progress p = gyoumu::receivingProgress(g, set);
        QCOMPARE(p.received, received);
        QCOMPARE(p.fraction, fraction);
        QCOMPARE(p.complete, complete);
        QCOMPARE(gyoumu::openPartIds(g, set), open);
    }

    void deliverySteps()
    {
        const kjson::Object page = parsed("{\"confirm_deliver\":\"Deliver?\","
                                          "\"confirm_publish\":\"Publish?\"}");
        const area::operations::GyoumuRow to = area::operations::GyoumuRow::fromJson(
            parsed("{\"id\":12,\"action\":{\"op\":\"to\",\"to\":\"approved\",\"confirm\":true}}"));
        // The confirm flag steers the app and is not part of the fields sent.
        QCOMPARE(compact(gyoumu::deliveryFields(to)),
                 QStringLiteral("{\"op\":\"to\",\"id\":12,\"to\":\"approved\"}"));
        // A "to" step asks the publish question; the deliver question belongs to the "deliver"
        // step.
        QCOMPARE(gyoumu::deliveryQuestion(area::operations::GyoumuWorklistPage::fromJson(page), to),
                 std::optional<QString>(QStringLiteral("Publish?")));
        // The id came as text and is sent back as text, not turned into a number. The target "to"
        // is dropped, because only a "to" step sends it.
        const area::operations::GyoumuRow deliver = area::operations::GyoumuRow::fromJson(parsed(
            "{\"id\":\"12\",\"action\":{\"op\":\"deliver\",\"to\":\"x\",\"confirm\":true}}"));
        QCOMPARE(compact(gyoumu::deliveryFields(deliver)),
                 QStringLiteral("{\"op\":\"deliver\",\"id\":\"12\"}"));
        QCOMPARE(
            gyoumu::deliveryQuestion(area::operations::GyoumuWorklistPage::fromJson(page), deliver),
            std::optional<QString>(QStringLiteral("Deliver?")));
        // A missing id is sent as 0. The flag has to be a real true: the number 1 does not count,
        // so no question is asked.
        const area::operations::GyoumuRow publish = area::operations::GyoumuRow::fromJson(
            parsed("{\"action\":{\"op\":\"publish\",\"confirm\":1}}"));
        QCOMPARE(compact(gyoumu::deliveryFields(publish)),
                 QStringLiteral("{\"op\":\"publish\",\"id\":0}"));
        QVERIFY(!gyoumu::deliveryQuestion(area::operations::GyoumuWorklistPage::fromJson(page),
                                          publish));
        // A page without texts gives an empty question, which is not the same as none: the step
        // still has to be confirmed.
        QCOMPARE(gyoumu::deliveryQuestion(area::operations::GyoumuWorklistPage(), to),
                 std::optional<QString>(QString()));
    }

    void caseLinks_data()
    {
        QTest::addColumn<int>("products");
        QTest::addColumn<int>("ticket");
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("kind");
        const QString products = QStringLiteral(
            "https://acme.brisel.test/modules/tickets/gyoumu/case_list?scope=product&case=17");
        using K = gyoumu::CaseLink::Kind;
        // The product list needs all three: more than one product, an address in the workspace and
        // scope=product in it. The rows below take away one condition each and fall back to the
        // ticket.
        QTest::newRow("products") << 2 << 42 << products << int(K::Products);
        QTest::newRow("one product") << 1 << 42 << products << int(K::Ticket);
        QTest::newRow("untrusted")
            << 2 << 42
            << QStringLiteral(
                   "https://evil.example/modules/tickets/gyoumu/case_list?scope=product&case=17")
            << int(K::Ticket);
        QTest::newRow("not products")
            << 2 << 42
            << QStringLiteral("https://acme.brisel.test/modules/tickets/gyoumu/case_list?case=17")
            << int(K::Ticket);
        // One product rules out the list and ticket 0 is no ticket, so there is nothing to open.
        QTest::newRow("inert") << 1 << 0 << products << int(K::None);
    }
    void caseLinks()
    {
        QFETCH(int, products);
        QFETCH(int, ticket);
        QFETCH(QString, url);
        QFETCH(int, kind);
        KScreenTestEnv env;
        const gyoumu::CaseLink link = gyoumu::caseLinkOf(products, ticket, url);
        QCOMPARE(int(link.kind), kind);
        // Only the member that fits the kind is filled; the other stays empty or 0, so a caller
        // has to look at the kind first.
        QCOMPARE(link.url, kind == int(gyoumu::CaseLink::Kind::Products) ? url : QString());
        QCOMPARE(link.ticket, kind == int(gyoumu::CaseLink::Kind::Ticket) ? qint64(ticket) : 0);
    }

    void billingMonths()
    {
        const gyoumu::Months jan =
            gyoumu::billingMonths(QStringLiteral("2024-01"), QDate(2026, 7, 9));
        // Two months ahead, the month itself and twelve back make 15, newest first. For 2024-01
        // that runs from 2024-03 to 2023-01 with the selection at index 2, and the date passed in
        // plays no part.
        QCOMPARE(jan.months.size(), 15);
        QCOMPARE(jan.months.first(), QStringLiteral("2024-03"));
        QCOMPARE(jan.months.last(), QStringLiteral("2023-01"));
        QCOMPARE(jan.months.at(jan.selected), QStringLiteral("2024-01"));
        // An empty, impossible or unreadable month falls back to the month of the given date. The
        // last day of December tests the steps across the year and into the shorter February: the
        // list starts at 2027-02.
        for (const QString &odd : {QString(), QStringLiteral("2024-13"), QStringLiteral("Jan")}) {
            const gyoumu::Months now = gyoumu::billingMonths(odd, QDate(2026, 12, 31));
            QCOMPARE(now.months.first(), QStringLiteral("2027-02"));
            QCOMPARE(now.months.at(now.selected), QStringLiteral("2026-12"));
            QCOMPARE(now.months.last(), QStringLiteral("2025-12"));
        }
    }

    void billingLines()
    {
        QList<area::operations::GyoumuRow> rows;
        // C-1 occurs four times, in places separated by other cases, C-2 twice and S-1 once.
        for (const char *caseNo : {"C-1", "C-1", "S-1", "C-1", "C-2", "C-2", "C-1"})
            rows.append(area::operations::GyoumuRow::fromJson(kjson::Object{{"case_no", caseNo}}));
        QStringList shown;
        for (const gyoumu::BillingLine &line : gyoumu::billingLines(rows))
            shown.append(line.head ? QStringLiteral("[%1 %2]").arg(line.caseNo).arg(line.count)
                                   : QString::number(line.row) + (line.multi ? "m" : ""));
        // A head carries the case's count over all rows, so both C-1 heads say 4. The single S-1
        // gets no head and does not end the C-1 block, so row 3 follows without a new one; after
        // the C-2 head, row 6 needs the C-1 head again.
        QCOMPARE(shown, QStringList({"[C-1 4]", "0m", "1m", "2", "3m", "[C-2 2]", "4m", "5m",
                                     "[C-1 4]", "6m"}));
        QCOMPARE(gyoumu::billingWeight(5), 2);
        QCOMPARE(gyoumu::billingWeight(6), 5);
        QCOMPARE(gyoumu::tableWeight({5, 1, 3, 2, 2}, 1), 1);
        // Index 7 lies past the five weights and still gives a usable weight, here 2.
        QCOMPARE(gyoumu::tableWeight({5, 1, 3, 2, 2}, 7), 2);
    }
};

// As the class is declared in this .cpp file, its generated moc code has to be included below it.
QTEST_MAIN(TstGyoumuWorklistModel)
#include "tst_gyoumu_worklist_model.moc"
