/*
 * Runs the catalogue selector against a local server that answers one path with whatever m_answer
 * holds, then checks the query it received and the state of the widgets. Setting a filter or
 * choosing a kind such as steel sends a request, and the settled signal is counted to know when
 * its outcome can be examined. Tests therefore alternate an action with settle() and a rising
 * total. To get a different answer, a test assigns m_answer before the action that sends the
 * request.
 */
#include "../work_orders/wo_test_env.h"

#include "screens/stock/stock_catalog_selector.h"
#include "ui/kit/panes.h"
#include "ui/runtime/snack_bar.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/stock_edit_page.php");

// "FB" occurs twice, a null stands among the symbols and a bare text follows the only row object,
// so the reading has to filter all three. The count of 1 agrees with the one usable row. The empty
// thickness_spec must leave no gap in the row's label.
const QByteArray kAnswer =
    R"({"options":{"symbol":["FB","L","FB",null],"spec":["Flat bar"],"size":["50+6"]},)"
    R"("rows":[{"id":6,"spec_name":"Flat bar","material":"SS400","size_spec":"50+6","thickness_spec":"",)"
    R"("standard_length":5500,"thickness_mm":6},"x"],"count":1})";

} // namespace

class TstStockCatalog : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<WorkOrderTestEnv> m_env;
    StockCatalogSelector *m_selector = nullptr;
    QList<StockCatalogRow> m_applied;
    std::unique_ptr<QSignalSpy> m_settled;
    KScript m_answer;

    // The count is the total since init(), not the number of new signals, so a test passes 1, 2, 3
    // for its successive requests. Repeating a number would be met by the earlier signal and wait
    // for nothing.
    bool settle(int count)
    {
        return kWaitFor([&] { return m_settled->count() >= count; });
    }
    // Call this only after a request has reached kPath, since the result of lastTo() is
    // dereferenced at once.
    QList<std::pair<QString, QString>> lastQuery() const
    {
        return m_env->server->lastTo(kPath)->queryItems();
    }
    // Keeps the order of the query and turns an empty filter into "spec=", so a filter sent empty
    // can be told from one not sent.
    QStringList filterKeysSent() const
    {
        QStringList keys;
        for (const auto &[key, value] : lastQuery()) {
            if (StockCatalogSelector::filterNames().contains(key))
                keys << key + '=' + value;
        }
        return keys;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<WorkOrderTestEnv>(QSize(900, 900));
        m_applied.clear();
        m_answer = KScript::json(200, kAnswer);
        // The handler reads m_answer anew for each request, so assigning the member is enough to
        // change the next answer.
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &) { return m_answer; });
        m_selector =
            new StockCatalogSelector(12, [this](const StockCatalogRow &row) { m_applied << row; });
        // The spy is attached before any kind is chosen, so the total starts at zero and misses no
        // signal.
        m_settled = std::make_unique<QSignalSpy>(m_selector, &StockCatalogSelector::settled);
        m_env->place(m_selector);
    }
    void cleanup()
    {
        m_settled.reset();
        m_env.reset();
    }

    void cascadingFilters()
    {
        QVERIFY(!m_selector->findChild<QComboBox *>("scatalog-variant"));
        m_selector->findChild<QAbstractButton *>("scatalog-kind-steel")->click();
        QCOMPARE(m_selector->findChild<QAbstractButton *>("scatalog-kind-steel")->text(),
                 QStringLiteral("Profiles and bars"));
        // This and the progress check come before any wait, while the answer can't have been
        // handled yet.
        QVERIFY(m_selector->loading());
        QVERIFY(m_selector->findChild<KLoading *>("scatalog-progress"));
        QVERIFY(settle(1));
        // Only the three leading pairs are compared, in order; the filters are checked apart
        // through filterKeysSent().
        QCOMPARE(lastQuery().mid(0, 3),
                 (QList<std::pair<QString, QString>>{
                     {"id", "12"}, {"action", "catalog"}, {"source", "steel"}}));
        QVERIFY(filterKeysSent().isEmpty());
        QVERIFY(!m_selector->findChild<KLoading *>("scatalog-progress"));
        // Repeats and non-texts are dropped; the only row is chosen at once.
        QCOMPARE(m_selector->optionsOf("symbol"), (QStringList{"FB", "L"}));
        QCOMPARE(m_selector->selectedId(), QStringLiteral("6"));
        QVERIFY(m_selector->findChild<QAbstractButton *>("scatalog-apply")->isEnabled());
        QCOMPARE(m_selector->findChild<QLabel *>("scatalog-match")->text(),
                 QStringLiteral("Matching options: 1"));

        auto *symbol = m_selector->findChild<QComboBox *>("scatalog-filter-symbol");
        // A combo box emits activated when the user picks an entry, not when code sets the index,
        // so the signal is emitted by hand to take the user's path.
        emit symbol->activated(symbol->findData("FB"));
        QVERIFY(settle(2));
        m_selector->setFilter("spec", "Flat bar");
        QVERIFY(settle(3));
        m_selector->setFilter("size", "50+6");
        QVERIFY(settle(4));
        QCOMPARE(filterKeysSent(), (QStringList{"symbol=FB", "spec=Flat bar", "size=50+6"}));
        // A bare plus in a query is often read as a space, so it has to be sent as %2B. The raw
        // query is checked because the split pairs don't show how it was encoded.
        QVERIFY(m_env->server->lastTo(kPath)->rawQuery.contains("size=50%2B6"));

        // Changing the first filter clears the ones after it.
        m_selector->setFilter("symbol", "L");
        QVERIFY(settle(5));
        QCOMPARE(filterKeysSent(), QStringList{"symbol=L"});
        // "L" is no longer offered by this answer, yet it stays chosen and listed.
        m_answer = (KScript::json(200, R"({"options":{"symbol":["FB"]},"rows":[],"count":0})"));
        m_selector->setFilter("spec", "Flat bar");
        QVERIFY(settle(6));
        // Looked up again because the earlier pointer may belong to a combo box that a later
        // answer has replaced.
        symbol = m_selector->findChild<QComboBox *>("scatalog-filter-symbol");
        QCOMPARE(symbol->currentData().toString(), QStringLiteral("L"));
        // The kept choice goes ahead of the offered values: "L" plus the answer's "FB" gives L,
        // FB.
        QCOMPARE(m_selector->optionsOf("symbol"), (QStringList{"L", "FB"}));
        QCOMPARE(
            m_selector->findChild<QLabel *>("scatalog-match")->text(),
            QStringLiteral(
                "No matching option exists in this stock. Adjust the filters or enter manually."));
        QVERIFY(!m_selector->findChild<QAbstractButton *>("scatalog-apply")->isEnabled());

        // Back to "Select": the filter goes with an empty value.
        m_selector->setFilter("spec", "");
        QVERIFY(settle(7));
        // Compare the step after changing the symbol: there the later filters were left out of the
        // query, while a filter reset by hand is sent as "spec=".
        QCOMPARE(filterKeysSent(), (QStringList{"symbol=L", "spec="}));
    }

    void applying()
    {
        m_selector->chooseKind("plate");
        QVERIFY(settle(1));
        m_selector->findChild<QAbstractButton *>("scatalog-apply")->click();
        QCOMPARE(m_applied.size(), 1);
        QCOMPARE(m_applied.first().id, QStringLiteral("6"));
        QCOMPARE(KSnackBar::current(m_selector)->text(),
                 QStringLiteral("Applied. Review the fields and save the record."));
        QCOMPARE(m_applied.first().label, QStringLiteral("Flat bar · SS400 · 50+6 · 5500"));

        // Two rows, or one row with another count: nothing chosen.
        m_answer = (KScript::json(200, R"({"rows":[{"id":1},{"id":2}],"count":1})"));
        m_selector->chooseKind("plate");
        QVERIFY(settle(2));
        QVERIFY(m_selector->selectedId().isEmpty());
        m_selector->chooseVariant("2");
        QVERIFY(m_selector->findChild<QAbstractButton *>("scatalog-apply")->isEnabled());
    }

    void refusedKeepsTheOptions()
    {
        m_selector->chooseKind("pipe");
        QVERIFY(settle(1));
        // Replaces the answer only after the first one has arrived, so there are options to keep
        // when the refusal comes.
        m_answer = (KScript::json(403, R"({"message":"Sem permissão"})"));
        m_selector->setFilter("symbol", "FB");
        QVERIFY(settle(2));
        auto *error = m_selector->findChild<QLabel *>("scatalog-error");
        QVERIFY(error);
        QCOMPARE(error->text(), QStringLiteral("Sem permissão"));
        QCOMPARE(error->palette().color(QPalette::WindowText), QColor(0xDC, 0x35, 0x45));
        QCOMPARE(m_selector->optionsOf("spec"), QStringList{"Flat bar"});
        QVERIFY(m_selector->findChild<QComboBox *>("scatalog-filter-spec")->isEnabled());

        m_env->server->stop();
        m_selector->setFilter("symbol", "L");
        QVERIFY(settle(3));
        // With the server stopped no answer body supplies a message, so the test asks only for
        // some text.
        QVERIFY(m_selector->error() && !m_selector->error()->isEmpty());
    }

    void manualDropsTheLateAnswer()
    {
        // The delay of 2000 ms leaves time to switch to manual entry while the request is still
        // open.
        m_answer = (KScript::json(200, kAnswer).withDelay(2000));
        m_selector->chooseKind("steel");
        QVERIFY(m_selector->findChild<KLoading *>("scatalog-progress"));
        m_selector->findChild<QAbstractButton *>("scatalog-kind-manual")->click();
        QVERIFY(!m_selector->loading());
        QVERIFY(!m_selector->findChild<KLoading *>("scatalog-progress"));
        QVERIFY(m_selector->findChild<QLabel *>("scatalog-manual-hint"));
        // The limit of 8000 ms leaves ample room for the delayed answer, and the total must be
        // exactly 1.
        QVERIFY(kWaitFor([&] { return m_settled->count() == 1; }, 8000));
        QVERIFY(!m_selector->hasData());
        QVERIFY(m_selector->selectedId().isEmpty());
        QVERIFY(!m_selector->findChild<QComboBox *>("scatalog-variant"));
    }

    void japaneseTitle()
    {
        kAwait(KSession::instance().setLang("jp"));
        // Built after the language change, unlike the selector from init(). The empty callback
        // will do because nothing is applied here.
        StockCatalogSelector selector(1, {});
        QCOMPARE(selector.findChild<QLabel *>("scatalog-title")->text(),
                 QStringLiteral("製造用材料   · Table List"));
    }
};

QTEST_MAIN(TstStockCatalog)
#include "tst_stock_catalog.moc"
