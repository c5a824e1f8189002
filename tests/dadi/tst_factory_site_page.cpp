#include "json_fixture.h"
#include "test_support.h"

#include "screens/dadi_factory/model/factory_site_page.h"

#include <QTest>

using namespace area::dadi_factory;

namespace {

/// The site plan's choices in one line: the steps as key=label, the boxes as id=label.
QString describe(const FactorySiteOptionsPage &page)
{
    QStringList steps;
    for (const FactorySiteOptionsPage::Step &step : page.steps)
        steps << step.key + u'=' + step.label;
    QStringList boxes;
    for (const FactorySiteOptionsPage::Box &box : page.boxes)
        boxes << QString::number(box.id) + u'=' + box.label;
    return steps.join(u',') + QStringLiteral(" | ") + boxes.join(u',');
}

/// A stored site plan in one line: the date, the chosen steps and the chosen toolboxes.
QString describe(const FactorySitePlan &plan)
{
    QStringList boxes;
    for (const qint64 id : plan.boxIds)
        boxes << QString::number(id);
    return QStringList{plan.installationDate, plan.steps.join(u','), boxes.join(u',')}.join(
        QStringLiteral(" | "));
}

} // namespace

/// The site plan's choices and a work order's stored site plan read without a widget: full
/// answers, empty ones and members of another kind (nothing here fails: what does not read
/// reads as none).
class TstFactorySitePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheChoices_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("steps in the server's order and boxes")
            << QByteArray(R"({"ok":true,"steps":{"survey":"Survey","install":"Install","n":7},
                "boxes":[{"id":2,"label":"Box B"},"x",{"id":"5","label":"<b>E</b>"},{"label":"?"}]})")
            << QStringLiteral("survey=Survey,install=Install,n=7 | 2=Box B,5=<b>E</b>,0=?");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" | ");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"steps":["Survey"],"boxes":{"id":1,"label":"A"}})")
            << QStringLiteral(" | ");
    }

    void readsTheChoices()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(FactorySiteOptionsPage::fromJson(answerOf(json))), expected);
    }

    void readsTheStoredPlan_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a stored plan")
            << QByteArray(R"({"plan":{"installation_date":"2026-03-12","steps":[
                {"key":"install","selected":true},{"key":"survey","selected":"true"},
                {"key":"install","selected":true},"x",{"key":"fix","selected":true}],
                "box_ids":[2," 5 ",2,"x",1.5,4]}})")
            << QStringLiteral("2026-03-12 | install,fix | 2,5,4");
        QTest::newRow("no plan") << QByteArray("{}") << QStringLiteral(" |  | ");
        QTest::newRow("a plan of another kind")
            << QByteArray(R"({"plan":["2026-03-12"]})") << QStringLiteral(" |  | ");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"plan":{"installation_date":20260312,"steps":{"key":"install"},
                "box_ids":"2"}})")
            << QStringLiteral("20260312 |  | ");
    }

    void readsTheStoredPlan()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const kjson::Object answer = answerOf(json);
        QCOMPARE(describe(FactorySitePlan::fromJson(kjson::at(answer, "plan"))), expected);
    }
};

QTEST_MAIN(TstFactorySitePage)
#include "tst_factory_site_page.moc"
