/*
 * Feeds small JSON answers to FactoryPlanPage::fromJson and FactoryPlanRow::fromJson and compares
 * the results as text. describe() flattens a whole page into one string, so one QCOMPARE covers
 * the steps, users and case, and a failure prints all of them. The data slots supply pairs of
 * answer and expected text, and the slots of the same name without _data run once for each pair. A
 * malformed step is tested apart, because it throws instead of giving a page.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "core/json_shape.h"
#include "screens/dadi_factory/model/factory_plan_page.h"

#include <QTest>

using namespace area::dadi_factory;

namespace {

// An absent value prints as "-", so it can't be mistaken for a real 0, which prints as "0".
QString minutesText(const std::optional<double> &value)
{
    return value ? QString::number(*value) : QStringLiteral("-");
}

/// A plan page in one line: each step as key/label/group/minutes,suggested,default,history,
/// case minutes/selected/responsibles, the users as id=name, and the case (title, station,
/// total, source, no-step text, apply, hint, applied, extras) or "no case".
QString describe(const FactoryPlanPage &page)
{
    QStringList steps;
    // Empty members keep their separators: a step without responsibles ends in "/", as in "off/",
    // so a value that slips into the wrong member changes the text.
    for (const DadiPlanStep &step : page.steps)
        steps << QStringList{step.key,
                             step.label,
                             step.group,
                             QStringList{minutesText(step.minutes), minutesText(step.suggested),
                                         minutesText(step.standard), minutesText(step.history)}
                                 .join(u','),
                             QString::number(step.caseMinutes),
                             step.selected ? QStringLiteral("on") : QStringLiteral("off"),
                             step.responsibles.join(u',')}
                     .join(u'/');
    QStringList users;
    for (const DadiPlanUser &user : page.users)
        users << user.id + u'=' + user.name;
    QString planCase = QStringLiteral("no case");
    // A case that is present but blank prints nine empty parts joined by eight slashes, which
    // keeps it distinct from "no case".
    if (page.planCase) {
        const FactoryPlanCase &c = *page.planCase;
        planCase = QStringList{c.title, c.station,   c.totalLabel, c.sourceLabel,      c.noStep,
                               c.apply, c.applyHint, c.applied,    c.extras.join(u'+')}
                       .join(u'/');
    }
    return QStringList{steps.join(u';'), users.join(u','), planCase}.join(QStringLiteral(" | "));
}

} // namespace

/// The manufacturing plan's page type reads its answers without a widget: a full plan, an
/// empty one, members of another kind (they read as none) and a step that is no map (the load
/// fails).
class TstFactoryPlanPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Mixes numbers and numeric texts on purpose: "32" reads as 32 minutes and the ids 7 and
        // "8" both become text. Entries that can't be used drop out one by one: the empty
        // responsible, the user "x" and the extra 3. The weld step has only gyoumu_minutes, so its
        // four optional minutes print "-" while its case minutes are 45.
        QTest::newRow("a full plan")
            << QByteArray(R"({"ok":true,"steps":[
                {"key":"cut","label":"Cut","group":"Corte","minutes":30,"suggested_minutes":"32",
                 "default_minutes":30,"history_minutes":28,"selected":true,"responsibles":[7,"",8]},
                {"key":"weld","label":"Weld","group":"Solda","gyoumu_minutes":45}],
                "users":[{"id":7,"name":"Ana"},"x",{"id":"8","name":"Bo"}],
                "gyoumu":{"title":"Case C-1","gyoumu_st":"ST 4","total_label":"45 min",
                 "source_label":"From the case","no_step":"No step","apply":"Apply",
                 "apply_hint":"Hint","applied":"Applied",
                 "extra":[{"label":"Inspection","minutes_label":"10 min"},3]}})")
            << QStringLiteral("cut/Cut/Corte/30,32,30,28/0/on/7,8;weld/Weld/Solda/-,-,-,-/45/off/"
                              " | 7=Ana,8=Bo | Case C-1/ST 4/45 min/From the case/No step/Apply/"
                              "Hint/Applied/Inspection 10 min");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" |  | no case");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"steps":{"key":"cut"},"users":"Ana","gyoumu":["Case"]})")
            << QStringLiteral(" |  | no case");
        // Wrong values fall back member by member and the step survives: "many" gives no minutes,
        // "nan" gives 0 case minutes, the text "true" does not select, and a responsibles text is
        // not a list. Markup passes through unchanged.
        QTest::newRow("an empty case, odd step members and hostile texts")
            << QByteArray(R"({"steps":[{"key":1,"label":"<b>Cut</b>","minutes":"many",
                "gyoumu_minutes":"nan","selected":"true","responsibles":"7"}],
                "gyoumu":{"title":null,"extra":{"label":"x"}}})")
            << QStringLiteral("1/<b>Cut</b>//-,-,-,-/0/off/ |  | ////////");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(FactoryPlanPage::fromJson(answerOf(json))), expected);
    }

    // Steps are stricter than users: a stray text among the users is skipped, but here the valid
    // "cut" step does not save the page once "weld" turns up as a bare text.
    void aStepThatIsNoMapFailsTheLoad()
    {
        QVERIFY_THROWS_EXCEPTION(KShapeError,
                                 (void)FactoryPlanPage::fromJson(
                                     answerOf(R"({"ok":true,"steps":[{"key":"cut"},"weld"]})")));
    }

    void readsThePanelRow_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a whole row")
            << QByteArray(R"({"id":23,"ref":"OS-23","title":"<b>Frame</b>","piece_quantity":2.5})")
            << QStringLiteral("23|OS-23 · <b>Frame</b>|2.5|");
        // Only a JSON number fills quantity. Text goes to quantityText instead, trimmed from " 4 "
        // to "4", and quantity stays unset. The heading keeps its " · " even when ref and title
        // are both missing.
        QTest::newRow("a quantity as text")
            << QByteArray(R"({"id":"23","piece_quantity":" 4 "})") << QStringLiteral("23| · |-|4");
        QTest::newRow("empty row") << QByteArray("{}") << QStringLiteral("| · |-|");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"id":[1],"ref":null,"piece_quantity":{"n":1}})")
            << QStringLiteral("| · |-|");
    }

    void readsThePanelRow()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const FactoryPlanRow row = FactoryPlanRow::fromJson(answerOf(json));
        QCOMPARE(QStringList({row.id, row.heading,
                              row.quantity ? QString::number(*row.quantity) : QStringLiteral("-"),
                              row.quantityText})
                     .join(u'|'),
                 expected);
    }
};

// The test class is defined in this .cpp, so its moc output has to be included after it for the
// Q_OBJECT parts to link.
QTEST_MAIN(TstFactoryPlanPage)
#include "tst_factory_plan_page.moc"
