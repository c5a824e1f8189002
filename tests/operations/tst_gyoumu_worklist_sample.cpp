/*
 * Sends real requests through the API client to a sample workspace server and checks what comes
 * back, either as raw JSON or through the page type and the `gyoumu` helpers. Every test reads a
 * page, posts actions against it and then reads the page again, since the effect of a post shows
 * in the next answer and not in values already parsed. A fresh environment and server are set up
 * before each test, so ids such as 701 start from the same state every time.
 */
#include "sample_workspace.h"
#include "screen_test_env.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "screens/operations/gyoumu_worklist_model.h"
#include "screens/operations/model/endpoints.h"

#include <QTest>

namespace {

// Blocks until the answer is in, so a test can read pages and post in plain sequence.
kjson::Object page(const QString &kind, const QString &q = {})
{
    return kAwait(KApi::instance().get(area::operations::endpoints::kGyoumuWorklistPage.url(),
                                       gyoumu::pageQuery(kind, q)));
}

// `actionBody` combines the kind with the given fields, so callers pass just the operation and its
// arguments.
kjson::Object post(const QString &kind, const kjson::Object &fields)
{
    return kAwait(KApi::instance().post(area::operations::endpoints::kGyoumuWorklistPage.url(),
                                        kjson::Value(gyoumu::actionBody(kind, fields))));
}

/// The refusal of a post: its status and message.
std::pair<int, QString> refusal(const QString &kind, const kjson::Object &fields)
{
    const std::exception_ptr error =
        kAwaitError(KApi::instance().post(area::operations::endpoints::kGyoumuWorklistPage.url(),
                                          kjson::Value(gyoumu::actionBody(kind, fields))));
    try {
        // The error arrives as an `exception_ptr`; rethrowing it is the way to reach the typed
        // status and message.
        std::rethrow_exception(error);
    } catch (const KApiError &e) {
        return {e.status(), e.message()};
    } catch (...) {
    }
    // Another kind of exception ends up here as status 0, which no expected refusal equals, so the
    // comparison in the test fails.
    return {0, {}};
}

} // namespace

/// The business worklist against the sample workspace server: each kind's page, the steps it
/// keeps while it runs and the refusals it answers.
class TstGyoumuWorklistSample : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>();
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        // The environment goes before the server. Left to the destructor, the order would be the
        // reverse, as members are destroyed from last to first.
        m_env.reset();
        m_sample.reset();
    }

    // The second argument of the helpers is empty throughout, so their results rest on the
    // server's page alone.
    void receivingKeepsWhatArrived()
    {
        const QList<area::operations::GyoumuGroup> groups =
            area::operations::GyoumuWorklistPage::fromJson(page(QStringLiteral("receiving")))
                .groups;
        QCOMPARE(groups.size(), 4);
        QVERIFY(gyoumu::receivingProgress(groups.at(3), {}).complete); // no rows
        QVERIFY(gyoumu::receivingProgress(groups.at(2), {}).complete); // every part in
        QCOMPARE(gyoumu::openPartIds(groups.at(0), {}), (QList<qint64>{701, 702, 703, 704}));

        QCOMPARE(kjson::str(post(QStringLiteral("receiving"),
                                 kjson::Object{{"op", "receive"}, {"part_id", 701}}),
                            "message"),
                 QStringLiteral("Recebido"));
        // Receiving is not repeatable: part 701 was accepted just above, so the same post now
        // answers 422.
        QCOMPARE(refusal(QStringLiteral("receiving"), {{"op", "receive"}, {"part_id", 701}}).first,
                 422);
        QCOMPARE(refusal(QStringLiteral("receiving"), {{"op", "receive"}, {"part_id", 704}}),
                 (std::pair<int, QString>{422, QStringLiteral("Locked")}));
        const area::operations::GyoumuGroup press =
            area::operations::GyoumuWorklistPage::fromJson(page(QStringLiteral("receiving")))
                .groups.at(0);
        QCOMPARE(gyoumu::openPartIds(press, {}), (QList<qint64>{702, 703, 704}));
        // One post was accepted here, yet two parts count as received, because the case already
        // had one in. The refused posts for 701 and 704 add nothing.
        QCOMPARE(gyoumu::receivingProgress(press, {}).received, 2);
        QCOMPARE(
            kjson::objects(page(QStringLiteral("receiving"), QStringLiteral("toyoda")), "groups")
                .size(),
            1);
    }

    // Rows without an action read as an empty op, which is why the expected list ends in two empty
    // strings.
    void deliveryStepsMoveOn()
    {
        const kjson::Object delivery = page(QStringLiteral("delivery"));
        QStringList ops;
        for (const kjson::Object &group : kjson::objects(delivery, "groups")) {
            for (const kjson::Object &row : kjson::objects(group, "rows"))
                ops.append(kjson::str(kjson::object(row, "action"), "op"));
        }
        QCOMPARE(ops, QStringList({"create", "start", "to", "publish", "deliver", "", ""}));
        const area::operations::GyoumuRow gauge =
            area::operations::GyoumuWorklistPage::fromJson(delivery).groups.at(1).rows.at(0);
        QCOMPARE(gyoumu::deliveryQuestion(area::operations::GyoumuWorklistPage::fromJson(delivery),
                                          gauge),
                 std::optional<QString>(kjson::str(delivery, "confirm_publish")));
        // The fields come from the parsed row, so this also checks that `deliveryFields` builds a
        // body the server accepts. The page must be read again to see the row's new step.
        post(QStringLiteral("delivery"), gyoumu::deliveryFields(gauge));
        const kjson::Object moved =
            kjson::objects(kjson::objects(page(QStringLiteral("delivery")), "groups").at(1), "rows")
                .at(0);
        QCOMPARE(kjson::str(kjson::object(moved, "action"), "op"), QStringLiteral("publish"));
    }

    void billingSendsAndGenerates()
    {
        const kjson::Object billing = page(QStringLiteral("billing"));
        QCOMPARE(kjson::str(billing, "period_default"), QStringLiteral("2024-01"));
        const QList<kjson::Object> groups = kjson::objects(billing, "groups");
        // A case of two products split by a single-product row: one head.
        int heads = 0;
        // Counts the lines marked as head. The two products of one case must share a head even
        // though another case's row stands between them.
        for (const gyoumu::BillingLine &line :
             gyoumu::billingLines(area::operations::GyoumuGroup::fromJson(groups.at(0)).rows))
            heads += line.head ? 1 : 0;
        QCOMPARE(heads, 1);
        QVERIFY(kjson::isTrue(kjson::at(kjson::object(groups.at(1), "invoice"), "generate")));

        post(QStringLiteral("billing"), {{"op", "to"}, {"invoice_id", 5}, {"to", "sent"}});
        const kjson::Object generated =
            post(QStringLiteral("billing"),
                 {{"op", "generate"}, {"client_id", 3}, {"period", "2024-01"}});
        QCOMPARE(kjson::str(generated, "message"), QStringLiteral("Fatura de 2024-01 gerada"));
        // Month 13 does not exist, so the period is refused although the same client was accepted
        // with 2024-01.
        QCOMPARE(refusal(QStringLiteral("billing"),
                         {{"op", "generate"}, {"client_id", 3}, {"period", "2024-13"}})
                     .first,
                 422);
        const QList<kjson::Object> after =
            kjson::objects(page(QStringLiteral("billing")), "groups");
        // The first invoice took the step posted above, and the second group now has an invoice
        // that can itself be sent.
        QCOMPARE(kjson::str(kjson::object(after.at(0), "invoice"), "tone"), QStringLiteral("sent"));
        QCOMPARE(kjson::str(kjson::object(after.at(1), "invoice"), "next"), QStringLiteral("sent"));
    }
};

QTEST_MAIN(TstGyoumuWorklistSample)
#include "tst_gyoumu_worklist_sample.moc"
