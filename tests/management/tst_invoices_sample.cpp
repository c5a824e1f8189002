/*
 * Runs the invoice screens against a sample workspace server that keeps real state, so a decision
 * made through the window can be read back from the server. Each test starts with a new window and
 * a new server. The decision test depends on its order: two invoices wait at first, an approval
 * leaves one, a return leaves none, and the last request repeats a decision already made.
 */
#include "../support/screen_test_env.h"
#include "sample_workspace.h"

#include "handlers/invoices.h"
#include "handlers/payments.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "screens/management/invoices_screen.h"
#include "screens/management/model/endpoints.h"
#include "screens/management/v19_decision.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Returns -1 when the list has no invoices entry, so a missing entry cannot pass for a count of 0.
qint64 extraCount(const kjson::Object &answer, std::string_view key)
{
    for (const kjson::Object &extra : kjson::objects(answer, key)) {
        if (kjson::str(extra, "key") == u"invoices")
            return kjson::integer(extra, "count");
    }
    return -1;
}

} // namespace

/// The invoices against the sample workspace server: its months, a decision of each kind, and
/// the hub's and the approvals inbox's counts that follow them.
class TstInvoicesSample : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KSampleServer> m_sample;

    // Waits until the wanted screen is on top and its page has loaded. The outcome of the wait is
    // not returned; the pointer is null if the top screen is of another type.
    template <class Screen>
    Screen *open(const char *route, qint64 id = 0)
    {
        KOpenParams params;
        params.id = id;
        kDetach(KNav::instance().open(QString::fromLatin1(route), params), QStringLiteral("test"));
        Screen *screen = nullptr;
        kWaitFor([&] {
            screen = qobject_cast<Screen *>(KScreen::within(m_env->top()));
            return screen && screen->page().has_value();
        });
        kDrainEvents();
        return screen;
    }
    // Asks the server directly, so the counts do not depend on what a screen holds.
    [[nodiscard]] kjson::Object get(const QString &url, kjson::Object query = {}) const
    {
        return kAwait(KApi::instance().get(url, std::move(query)));
    }
    // Takes one decision through the buttons and returns once the invoice has reloaded. A failed
    // QVERIFY in here leaves only this helper; the calling test goes on.
    void decide(InvoiceDetailScreen *screen, bool approve, const QString &reason = {})
    {
        auto *button =
            m_env->window->findChild<QPushButton *>(approve ? "invoice-approve" : "invoice-return");
        QVERIFY(button);
        button->click();
        V19DecisionSheet *sheet = nullptr;
        // The lambda stores the sheet it finds, and the pointer doubles as the condition.
        QVERIFY(kWaitFor([&] { return (sheet = m_env->window->findChild<V19DecisionSheet *>()); }));
        // An approval's sheet has no reason field, so it may be touched only for a return.
        if (!approve)
            sheet->reasonField()->setPlainText(reason);
        sheet->confirmButton()->click();
        QVERIFY(kWaitFor([&] { return !m_env->snack().isEmpty() && !screen->deciding(); }));
        // The message can come before the reload ends; without this wait the caller could read the
        // old steps.
        QVERIFY(kWaitFor(
            [&] { return screen->page().has_value() && !screen->loadCycle().isLoading(); }));
        QVERIFY(kSettle());
    }

private Q_SLOTS:
    void init()
    {
        // The expected messages and titles are English, hence the language given here.
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "en");
        m_sample = kSampleWorkspace();
        QVERIFY(m_sample);
    }
    void cleanup()
    {
        // The window goes first, so no screen outlives the server it talks to.
        m_env.reset();
        m_sample.reset();
    }

    void monthsOfTheSampleCompany()
    {
        // The sample company's invoices lie in the current month and the two before it.
        const auto month = [](int back) {
            // addMonths() falls back to the last valid day, so 31 March less one month is still
            // February and no month is skipped.
            return QDate::currentDate().addMonths(-back).toString(QStringLiteral("yyyy-MM"));
        };
        auto *list = open<InvoicesScreen>("invoices");
        QVERIFY(list);
        QCOMPARE(list->page()->ym, month(0));
        QCOMPARE(list->page()->title, QStringLiteral("Invoices of the month"));
        QCOMPARE(list->page()->mine.size(), 2);
        QCOMPARE(list->page()->items.size(), 3);
        list->stepMonth(-1);
        // Waits for the month itself, since the earlier page may still be held just after the
        // step.
        QVERIFY(kWaitFor([&] { return list->page()->ym == month(1); }));
        QCOMPARE(list->page()->items.size(), 4);
        list->stepMonth(-1);
        QVERIFY(kWaitFor([&] { return list->page()->ym == month(2); }));
        QCOMPARE(list->page()->items.size(), 3);
        list->stepMonth(-1);
        QVERIFY(kWaitFor([&] { return list->page()->ym == month(3); }));
        QVERIFY(list->page()->items.isEmpty());
    }

    void decisionsMoveTheCounts()
    {
        const QString modules = KConfig::baseUrl() + "/api/mobile/brisel/v1/modules.php";
        const QString approvals = KConfig::baseUrl() + "/api/mobile/brisel/v1/approvals.php";
        auto *detail = open<InvoiceDetailScreen>("invoice", 111);
        QVERIFY(detail);
        QVERIFY(detail->page()->canDecide());
        QCOMPARE(detail->page()->steps.size(), 3);
        decide(detail, true);
        QCOMPARE(m_env->snack(), QStringLiteral("Invoice approved"));
        QVERIFY(!detail->page()->canDecide());
        QCOMPARE(detail->page()->steps[1].state, V19StepState::Approved);
        // The chain is not finished, but the step left is not this user's, so canDecide() is false
        // and the count drops.
        QCOMPARE(detail->page()->steps[2].state, V19StepState::Pending);
        QCOMPARE(extraCount(get(approvals), "extra"), 1);

        // decide() finds its buttons by name across the window, so the first invoice is closed
        // before the second opens.
        QVERIFY(m_env->navigator->pop());
        auto *other = open<InvoiceDetailScreen>("invoice", 121);
        QVERIFY(other && other->page()->canDecide());
        decide(other, false, QStringLiteral("  Wrong quantity  "));
        QCOMPARE(m_env->snack(), QStringLiteral("Invoice returned"));
        // The blanks typed around the reason are gone.
        QCOMPARE(other->page()->note, QStringLiteral("Wrong quantity"));
        QCOMPARE(other->page()->steps[1].state, V19StepState::Returned);
        QVERIFY(!other->page()->canDecide());
        QCOMPARE(extraCount(get(approvals), "extra"), 0);
        // The hub's approval_extras follow the same count (the core workspace's hub lists it).
        QCOMPARE(kSampleInvoicesAwaiting(*m_sample, QStringLiteral("acme.brisel.test")), 0);
        // Every management page's entry follows its own decisions.
        const QJsonArray extras =
            kSampleFollowApprovals(*m_sample, QStringLiteral("acme.brisel.test"),
                                   QJsonArray{QJsonObject{{"key", "payments"}, {"count", 2}},
                                              QJsonObject{{"key", "invoices"}, {"count", 2}}});
        QCOMPARE(extras.at(0).toObject().value("count").toInt(),
                 kSamplePaymentsAwaiting(*m_sample, QStringLiteral("acme.brisel.test")));
        // The counts passed in, 2 and 2, are replaced by the workspace's own, 3 and 0, and the
        // entries keep their order.
        QCOMPARE(extras.at(0).toObject().value("count").toInt(), 3);
        QCOMPARE(extras.at(1).toObject().value("count").toInt(), 0);
        // The other workspace keeps its two: decisions stay within one workspace.
        QCOMPARE(kSampleInvoicesAwaiting(*m_sample, QStringLiteral("core.brisel.test")), 2);

        // A step decided already is refused.
        kjson::Object body;
        body["action"] = "approve";
        body["approval_id"] = 1112;
        body["id"] = 111;
        body["comment"] = "";
        // Posted directly, because the screen no longer offers the buttons for this invoice.
        const std::exception_ptr refused = kAwaitError(
            KApi::instance().post(area::management::endpoints::kInvoicesPage.url(), body));
        // std::rethrow_exception() must not be given a null pointer, so this check comes first.
        QVERIFY(refused);
        try {
            std::rethrow_exception(refused);
        } catch (const KApiError &error) {
            QCOMPARE(error.status(), 409);
        }
        (void)modules;
    }
};

QTEST_MAIN(TstInvoicesSample)
#include "tst_invoices_sample.moc"
