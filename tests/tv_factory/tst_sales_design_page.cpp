// The sales-and-design board's page without widgets: which lists each block reads, how rows,
// key figures and the scope read, and which answers fail the load.
#include "json_fixture.h"

#include "kits/tv_factory/model/sales_design_page.h"

#include <QTest>

using namespace sales_design;

// Covers two different answers to bad input. A wrong single value, or a half of the page that is
// no map, reads as empty, while a list member of the wrong type throws KShapeError and fails the
// whole page. Rows are looked up by block id in page.rows.
class TstSalesDesignPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void blockSizes_data()
    {
        QTest::addColumn<QByteArray>("payload");
        // quotes, meetings, clients, orders, mat_buy, mat_in
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("empty") << QByteArray("{}") << QList<int>{0, 0, 0, 0, 0, 0};
        QTest::newRow("halves that are no maps")
            << QByteArray(R"({"sales":[1],"design":"x"})") << QList<int>{0, 0, 0, 0, 0, 0};
        // A null list is allowed and counts as empty, which is why clients gives 0 here instead of
        // failing.
        QTest::newRow("all lists")
            << QByteArray(R"({"sales":{"quotes":[{},{}],"meetings":[{}],"clients":null},
                "design":{"orders":[{},{},{}],"to_buy":[{}],"incoming":[{},{}]}})")
            << QList<int>{2, 1, 0, 3, 1, 2};
        // Without lists of their own, both material blocks are filled from "materials":
        // purchase_wait goes to kMatBuy and the rest to kMatIn, including the entry with no state.
        // Four entries split into 2 and 2.
        QTest::newRow("materials split by state")
            << QByteArray(R"({"design":{"materials":[{"state":"purchase_wait"},
                {"state":"ordered"},{"state":"purchase_wait"},{}]}})")
            << QList<int>{0, 0, 0, 0, 2, 2};
        // The key to_buy is present, so its null stands and the purchase_wait entry is not used.
        // The key incoming is missing, so kMatIn still takes the ordered entry from "materials",
        // giving 0 and 1.
        QTest::newRow("own keys win, null is empty")
            << QByteArray(R"({"design":{"to_buy":null,"materials":[{"state":"purchase_wait"},
                {"state":"ordered"}]}})")
            << QList<int>{0, 0, 0, 0, 0, 1};
        QTest::newRow("entries that are no maps are left out")
            << QByteArray(R"({"sales":{"quotes":[1,"a",{},null]}})")
            << QList<int>{1, 0, 0, 0, 0, 0};
    }
    void blockSizes()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QList<int>, sizes);
        const SalesDesignPage page = SalesDesignPage::fromJson(answerOf(payload));
        // The order must match the numbers in the sizes column, as the two lists are compared by
        // position.
        const QStringList ids{kQuotes, kMeetings, kClients, kOrders, kMatBuy, kMatIn};
        QList<int> got;
        for (const QString &id : ids) {
            // Looking up a missing id would also give an empty list of size 0, so this check is
            // what tells an absent block from an empty one.
            QVERIFY(page.rows.contains(id));
            got << int(page.rows.value(id).size());
        }
        QCOMPARE(got, sizes);
    }

    void brokenListsFailTheLoad_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("quotes text") << QByteArray(R"({"sales":{"quotes":"many"}})");
        QTest::newRow("meetings map") << QByteArray(R"({"sales":{"meetings":{}}})");
        QTest::newRow("clients number") << QByteArray(R"({"sales":{"clients":3}})");
        QTest::newRow("orders true") << QByteArray(R"({"design":{"orders":true}})");
        QTest::newRow("incoming number") << QByteArray(R"({"design":{"incoming":7}})");
        QTest::newRow("materials text") << QByteArray(R"({"design":{"materials":"x"}})");
        // With incoming missing, "materials" is still needed for that block, so its wrong type
        // fails the load even though to_buy is given.
        QTest::newRow("materials beside one own key")
            << QByteArray(R"({"design":{"to_buy":[],"materials":{}}})");
        // One bad nested list is enough: the first order is fine, but the second one's blockers
        // fail the whole page.
        QTest::newRow("an order's blockers text")
            << QByteArray(R"({"design":{"orders":[{},{"blockers":"x"}]}})");
        QTest::newRow("a meeting's people map")
            << QByteArray(R"({"sales":{"meetings":[{"people":{}}]}})");
        QTest::newRow("departments text") << QByteArray(R"({"scope":{"departments":"all"}})");
    }
    void brokenListsFailTheLoad()
    {
        QFETCH(QByteArray, payload);
        // The macro passes only if this exception type is thrown. The cast to void discards the
        // unused page.
        QVERIFY_THROWS_EXCEPTION(KShapeError, (void)SalesDesignPage::fromJson(answerOf(payload)));
    }

    void brokenAnswersReadEmpty()
    {
        // No JSON, or both own material keys present beside a broken "materials": nothing
        // reads the broken list.
        for (const QByteArray &text :
             {QByteArray("not json"), QByteArray("[1,2]"),
              QByteArray(R"({"design":{"to_buy":[],"incoming":[],"materials":"x"}})")}) {
            const SalesDesignPage page = SalesDesignPage::fromJson(answerOf(text));
            QCOMPARE(page.rows.value(kMatBuy).size(), 0);
            QVERIFY(page.departments.isEmpty());
        }
    }

    void kpis()
    {
        // Counts accept several forms: "4" as text, "0x2" with a hexadecimal prefix, and 1.9,
        // which is cut to 1 rather than rounded to 2. Null, "x" and a list give 0. The amount is
        // kept as text, so 12 becomes "12" and a missing one is empty.
        const SalesDesignPage page = SalesDesignPage::fromJson(answerOf(
            R"({"sales":{"kpi":{"quotes":"4","quotes_sent":"0x2","amount":12,"meetings_today":1.9,
                "clients":null}},
                "design":{"kpi":{"orders":5,"in_design":2,"blocked":"x","to_buy":[1]}}})"));
        QCOMPARE(page.sales.quotes, 4);
        QCOMPARE(page.sales.quotesSent, 2);
        QCOMPARE(page.sales.amount, QStringLiteral("12"));
        QCOMPARE(page.sales.meetingsToday, 1);
        QCOMPARE(page.sales.clients, 0);
        QCOMPARE(page.design.orders, 5);
        QCOMPARE(page.design.inDesign, 2);
        QCOMPARE(page.design.blocked, 0);
        QCOMPARE(page.design.toBuy, 0);
        QCOMPARE(page.design.amount, QString());
    }

    void departments_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QStringList>("labels");
        // A department without a label stays as an empty name, while the entry "x" is no map and
        // is dropped, so four entries give three labels.
        QTest::newRow("labels")
            << QByteArray(R"({"scope":{"departments":[{"label":"Sales"},{"label":7},{},"x"]}})")
            << QStringList{"Sales", "7", ""};
        QTest::newRow("none") << QByteArray("{}") << QStringList{};
        QTest::newRow("null") << QByteArray(R"({"scope":{"departments":null}})") << QStringList{};
        QTest::newRow("scope no map") << QByteArray(R"({"scope":[1]})") << QStringList{};
    }
    void departments()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QStringList, labels);
        QCOMPARE(SalesDesignPage::fromJson(answerOf(payload)).departments, labels);
    }

    void rowFields()
    {
        // One page with an order, a meeting and a quote, mixing numbers sent as text, entries of
        // the wrong kind and flags that are not real booleans.
        const SalesDesignPage page = SalesDesignPage::fromJson(answerOf(
            R"({"design":{"orders":[{"id":"12","exec":3,"code":"OS-1","title":"Door","client":"Acme",
                "person":{"name":"Rui","photo":"p.jpg"},"stage":"project","stage_color":"\u0023123456",
                "stage_label":"Project","sub_status":"drawing","materials":{"total":4,"received":"1"},
                "deadline":{"tone":"late","text":"2d","date":"03-14","overdue":true},
                "blocked":true,"ready":1,
                "blockers":[{"key":"k","label":"L","tone":"red","n":"2"},7]}]},
                "sales":{"meetings":[{"id":9,"live":true,"people":[{"name":"A"},{"name":null}]}],
                "quotes":[{"status":{"color":"\u0023ff0000","label":"Sent","blocked":"b"},
                "photo_person":{"name":"P"},"draft_kept":"true","amount":1500}]}})"));
        // value(0) returns a default row if the list is empty, so a lost row shows up as a failed
        // comparison instead of an invalid access.
        const Row order = page.rows.value(kOrders).value(0);
        QCOMPARE(order.id, 12);
        QCOMPARE(order.exec, 3);
        QCOMPARE(order.personName, QStringLiteral("Rui"));
        // Must come before the next line, which dereferences the person.
        QVERIFY(order.person);
        QCOMPARE(order.person->photo, QStringLiteral("p.jpg"));
        // Inside an order, "materials" is a map of two counts, unlike the list of the same name
        // directly under design.
        QCOMPARE(order.materialsTotal, 4);
        QCOMPARE(order.materialsReceived, 1);
        QCOMPARE(order.deadline.tone, QStringLiteral("late"));
        QVERIFY(order.deadline.overdue);
        QVERIFY(order.blocked);
        QVERIFY(!order.ready); // the literal true only
        // The blocker 7 is no map and is left out. Checking the size first also makes the first()
        // call below valid.
        QCOMPARE(order.blockers.size(), 1);
        QCOMPARE(order.blockers.first().n, 2);
        // The row keeps its source map, so members can still be looked up there by their JSON
        // names.
        QVERIFY(order.raw.contains("stage_color"));

        const Row meeting = page.rows.value(kMeetings).value(0);
        QVERIFY(meeting.live);
        QCOMPARE(meeting.people.size(), 2);
        // The null name is kept as an empty text, so the names stay in step with the people.
        QCOMPARE(meeting.peopleNames, (QStringList{"A", ""}));

        const Row quote = page.rows.value(kQuotes).value(0);
        // Character 0x23 is the hash sign, written in the JSON as an escape.
        QCOMPARE(quote.status.color, QLatin1Char(0x23) + QStringLiteral("ff0000"));
        // In a quote's status, blocked is a text, whereas an order's own blocked is a flag.
        QCOMPARE(quote.status.blocked, QStringLiteral("b"));
        QCOMPARE(quote.photoPersonName, QStringLiteral("P"));
        // A photo_person fills only its own name field and does not stand in for the missing
        // person.
        QVERIFY(!quote.person);
        // The text "true" does not set the flag.
        QVERIFY(!quote.draftKept);
        QCOMPARE(quote.amount, QStringLiteral("1500"));
    }

    void nestedListsByBlock()
    {
        // Blockers are an order's and people a meeting's: another block's row never reads
        // them, so they may be anything there; null reads as empty.
        const SalesDesignPage page = SalesDesignPage::fromJson(
            answerOf(R"({"design":{"orders":[{"blockers":null,"people":"x"}]},
                "sales":{"meetings":[{"blockers":"x"}],"quotes":[{"blockers":1,"people":2}]}})"));
        QVERIFY(page.rows.value(kOrders).at(0).blockers.isEmpty());
        QVERIFY(page.rows.value(kMeetings).at(0).people.isEmpty());
        // The quote has numbers for both lists, so its presence shows that neither was read, as
        // reading them would have thrown.
        QCOMPARE(page.rows.value(kQuotes).size(), 1);
    }

    void rowLate_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<bool>("late");
        // Only a real true marks a row as overdue; the text "true" in the next row does not.
        QTest::newRow("overdue") << kOrders << QByteArray(R"({"deadline":{"overdue":true}})")
                                 << true;
        QTest::newRow("overdue text")
            << kOrders << QByteArray(R"({"deadline":{"overdue":"true"}})") << false;
        // The arrival tone makes a kMatIn row late, while the same tone in a kMatBuy row is
        // ignored.
        QTest::newRow("late arrival") << kMatIn << QByteArray(R"({"eta_tone":"late"})") << true;
        QTest::newRow("late tone elsewhere")
            << kMatBuy << QByteArray(R"({"eta_tone":"late"})") << false;
        QTest::newRow("deadline no map") << kQuotes << QByteArray(R"({"deadline":true})") << false;
    }
    void rowLate()
    {
        QFETCH(QString, block);
        QFETCH(QByteArray, row);
        QFETCH(bool, late);
        // The block id is needed twice: for reading the row, as it decides which nested lists are
        // read, and for choosing the lateness rule.
        QCOMPARE(isLate(block, Row::fromJson(answerOf(row), block)), late);
    }
};

QTEST_GUILESS_MAIN(TstSalesDesignPage)
#include "tst_sales_design_page.moc"
