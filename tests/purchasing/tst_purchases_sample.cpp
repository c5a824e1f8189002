/*
 * Runs the purchases screen and its endpoints against a sample workspace server that init makes
 * anew for each test. One test drives the screen through its paging, while the other two call KApi
 * directly and check the JSON that comes back. Loads and requests are asynchronous, so kWaitFor
 * waits on the screen's state, and kAwait or kAwaitError holds the test until a request has ended.
 */
#include "sample_workspace.h"
#include "screen_test_env.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "screens/purchasing/model/endpoints.h"
#include "screens/purchasing/purchase_cards.h"
#include "screens/purchasing/purchases_screen.h"

#include <QTest>

/// The purchasing board against the sample workspace server: three pages waiting for approval,
/// the price sections, the sent orders as PDFs and the corrections it keeps.
class TstPurchasesSample : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>();
        m_sample = kSampleWorkspace();
        // A null server fails here, and Qt Test then skips the test function instead of running it
        // without a server.
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        // The environment goes first, so that it is torn down while the server still exists.
        m_env.reset();
        m_sample.reset();
    }

    void pagesThroughTheBoard()
    {
        auto *screen = new PurchasesScreen;
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        // Both conditions are needed, since an idle load cycle alone could also mean that nothing
        // has been loaded yet.
        QVERIFY(kWaitFor(
            [&] { return screen->page().has_value() && !screen->loadCycle().isLoading(); }));
        QCOMPARE(screen->purchases().size(), 40);
        QVERIFY(screen->offersMore());
        screen->loadMore();
        QVERIFY(kWaitFor([&] { return screen->purchases().size() == 80; }));
        // The row count may reach 80 before the loading flag drops, so the flag is awaited too
        // before the third page is asked for.
        QVERIFY(kWaitFor([&] { return !screen->isLoadingMore(); }));
        screen->loadMore();
        QVERIFY(kWaitFor([&] { return screen->purchases().size() == 120; }));
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        // Pages of 40 add up to 120 here, and after the third one nothing more may be offered.
        QVERIFY(!screen->offersMore());
        // The purchases without a price come first, under their head.
        const QList<purchasing::BoardEntry> &entries = screen->cards()->cardModel()->entries();
        QCOMPARE(entries.first().kind, purchasing::BoardEntry::Kind::Head);
        QVERIFY(entries.first().missing);
        int heads = 0;
        for (const purchasing::BoardEntry &entry : entries)
            heads += entry.kind == purchasing::BoardEntry::Kind::Head ? 1 : 0;
        // Two heads for 120 purchases over three pages: appending a page must not add a head of
        // its own.
        QCOMPARE(heads, 2);
    }

    void quotationHistoryFiltersAndRestores()
    {
        kjson::Object query;
        query["ticket_id"] = 12;
        const kjson::Object scoped = kAwait(
            KApi::instance().get(area::purchasing::endpoints::kQuotationHistoryPage.url(), query));
        QCOMPARE(kjson::objects(scoped, "groups").size(), 1);
        // The query is replaced whole, which drops the ticket filter; the same object is used
        // again after the restore.
        query = kjson::Object{{"view", "archived"}, {"supplier", "NTN"}};
        const kjson::Object archived = kAwait(
            KApi::instance().get(area::purchasing::endpoints::kQuotationHistoryPage.url(), query));
        QCOMPARE(kjson::objects(archived, "archived").size(), 1);
        // Taken before the restore, so the last check compares a difference and not a fixed total.
        const qint64 before =
            kjson::integer(kjson::object(kjson::object(archived, "counts"), "archived"), "all");

        kjson::Object restore;
        restore["action"] = "restore";
        restore["part_ids"] = kjson::Array{18};
        // The same restore is posted twice: the first brings back part 18 and counts 1, the second
        // finds nothing left to restore and counts 0 without an error.
        for (const int count : {1, 0}) {
            const kjson::Object answer = kAwait(KApi::instance().post(
                area::purchasing::endpoints::kQuotationHistoryPage.url(), kjson::Value(restore)));
            QCOMPARE(kjson::integer(answer, "count"), count);
        }
        const kjson::Object after = kAwait(
            KApi::instance().get(area::purchasing::endpoints::kQuotationHistoryPage.url(), query));
        QVERIFY(kjson::objects(after, "archived").isEmpty());
        QCOMPARE(kjson::integer(kjson::object(kjson::object(after, "counts"), "archived"), "all"),
                 before - 1);
    }

    void sentOrdersAndCorrections()
    {
        kjson::Object query;
        query["tab"] = "in_transit";
        query["scope"] = "all";
        query["page"] = 1;
        const kjson::Object page =
            kAwait(KApi::instance().get(area::purchasing::endpoints::kPurchasesPage.url(), query));
        const QList<kjson::Object> groups = purchasing::records(page, "groups");
        QVERIFY(!groups.isEmpty());
        const qint64 part = kjson::integer(groups[0], "sent_order_part");
        QVERIFY(part > 0);
        kjson::Object order;
        order["part_id"] = part;
        const QByteArray pdf = kAwait(KApi::instance().getBytes(
            area::purchasing::endpoints::kPurchaseSentOrder.url(), order));
        QVERIFY(pdf.startsWith("%PDF-"));
        // Part 1 has no sent order, so this request has to fail.
        order["part_id"] = 1;
        const std::exception_ptr missing = kAwaitError(KApi::instance().getBytes(
            area::purchasing::endpoints::kPurchaseSentOrder.url(), order));
        // The failure arrives as an exception_ptr, and rethrowing it is the way to reach its type
        // and message.
        try {
            std::rethrow_exception(missing);
        } catch (const KApiError &error) {
            // The sample answers in the session's language, English here.
            QCOMPARE(error.message(), QStringLiteral("No order"));
        } catch (...) {
            QFAIL("not an API error");
        }

        const kjson::Object item = purchasing::records(groups[0], "items").value(0);
        QVERIFY(kjson::isTrue(kjson::at(item, "can_edit_received")));
        kjson::Object edit;
        // The id is posted back exactly as the server sent it, whatever its JSON type.
        edit["part_id"] = *kjson::at(item, "id");
        edit["quantity"] = "abc";
        edit["unit_price"] = "10";
        edit["note"] = "";
        // A quantity that is no number is refused.
        QVERIFY(kAwaitError(
            KApi::instance().post(area::purchasing::endpoints::kPurchaseReceivedEdit.url(), edit)));
        edit["quantity"] = "2.5";
        edit["unit_price"] = "1000";
        kAwait(
            KApi::instance().post(area::purchasing::endpoints::kPurchaseReceivedEdit.url(), edit));
        const kjson::Object again =
            kAwait(KApi::instance().get(area::purchasing::endpoints::kPurchasesPage.url(), query));
        const kjson::Object corrected =
            purchasing::records(purchasing::records(again, "groups").value(0), "items").value(0);
        // 2.5 at 1000 each gives the total ¥2,500.
        QCOMPARE(kjson::str(corrected, "received_qty"), QStringLiteral("2.5"));
        QCOMPARE(kjson::str(corrected, "total"), QStringLiteral("¥2,500"));
        // One history line for two posts, so the refused edit left no trace.
        QCOMPARE(purchasing::records(corrected, "edit_history").size(), 1);
    }
};

QTEST_MAIN(TstPurchasesSample)
#include "tst_purchases_sample.moc"
