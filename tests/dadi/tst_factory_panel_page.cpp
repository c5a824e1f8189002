/*
 * Feeds JSON text to FactoryPanelPage and FactoryOrder and checks what their readers make of it.
 * In the table-driven tests answerOf() parses a row's JSON, fromJson() builds the model, and one
 * of the two describe() overloads flattens it into a line that is compared whole, so a change in
 * one field shows up as a text difference. The last test asks two parsed orders directly for their
 * filter answers and summaries. No state is shared between tests.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/dadi_factory/model/factory_panel_page.h"

#include <QTest>

#include <algorithm>

using namespace area::dadi_factory;

namespace {

/// A work order in one line: id (and as written), ref, title, bucket, the flags, the table's
/// cells, the steps, the blocks handed on and the site and shipment facts.
QString describe(const FactoryOrder &order)
{
    // A missing member leaves its slot empty, so a step with only a key still prints five slashes,
    // as in "weld/////".
    QStringList steps;
    for (const FactoryOrderStep &step : order.planSteps)
        steps << QStringList{step.key,         step.label,  step.minutes,
                             step.responsible, step.status, step.tone}
                     .join(u'/');
    QStringList shipment;
    for (auto it = order.shipment.cbegin(); it != order.shipment.cend(); ++it)
        shipment << it.key() + u'=' + it.value();
    // Sorting makes the line independent of the order in which the container yields its keys; the
    // expected strings list them alphabetically.
    std::sort(shipment.begin(), shipment.end());
    // The number and the text of the id are printed side by side because they can differ: 7.9
    // reads as 7 but keeps "7.9" as its text.
    return QStringList{QString::number(order.id) + u'(' + order.idText + u')',
                       order.ref,
                       order.title,
                       order.bucket,
                       QStringLiteral("urgent=%1 ro=%2").arg(order.urgent).arg(order.readOnly),
                       order.tableCells.join(u','),
                       steps.join(u';'),
                       QStringLiteral("drawing=%1 gyoumu=%2 editor=%3")
                           .arg(order.drawing.has_value())
                           .arg(order.gyoumu.has_value())
                           .arg(order.deadlineEditor.size()),
                       order.sitePlan.installationDate + u'/' + order.siteStepLabels.join(u',') +
                           u'/' + order.siteBoxLabels.join(u','),
                       QString::number(order.shipmentId) + u'{' + shipment.join(u',') + u'}'}
        .join(QStringLiteral(" | "));
}

/// The page's own facts in one line: the granted permissions, the paging and the texts.
QString describe(const FactoryPanelPage &page)
{
    // Copied into a list so that it can be sorted; the expected strings rely on alphabetical
    // order.
    QStringList granted(page.permissions.cbegin(), page.permissions.cend());
    std::sort(granted.begin(), granted.end());
    QStringList texts;
    for (auto it = page.texts.cbegin(); it != page.texts.cend(); ++it)
        texts << it.key() + u'=' + it.value();
    std::sort(texts.begin(), texts.end());
    // A dash stands for an absent page or total, which keeps "not given" apart from a real number.
    return QStringList{granted.join(u','),
                       page.page ? QString::number(*page.page) : QStringLiteral("-"),
                       page.total ? QString::number(*page.total) : QStringLiteral("-"),
                       page.totalText,
                       QString::number(page.pages),
                       QString::number(page.items.size()),
                       texts.join(u','),
                       QString::number(page.drawingTexts.size())}
        .join(QStringLiteral(" | "));
}

} // namespace

/// The production panel's answer read without a widget: a whole tab, empty and broken answers
/// (nothing accepted fails; what does not read reads as none), and the rules the cards and the
/// planning filter take from a work order.
class TstFactoryPanelPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Only a JSON true grants a permission, so the string "true" and the number 1 are left
        // out. The item "x" is dropped and two remain. The nested "drawing" map reads as an empty
        // text and is counted among the drawing texts instead.
        QTest::newRow("a whole tab")
            << QByteArray(R"({"ok":true,"page":2,"pages":4,"total":31,
                "permissions":{"edit":true,"approve":"true","logistics":1,"view":true},
                "texts":{"client":"Cliente","n":5,"drawing":{"open":"Abrir"}},
                "items":[{"id":1},"x",{"id":2}]})")
            << QStringLiteral("edit,view | 2 | 31 | 31 | 4 | 2 | client=Cliente,drawing=,n=5 | 1");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("| - | - |  | 1 | 0 |  | 0");
        // A total sent as the string "12" survives as text only, while its number stays absent.
        // Unreadable pages fall back to 1.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"page":"3","pages":"x","total":"12","permissions":["edit"],
                "texts":["a"],"items":{"id":1}})")
            << QStringLiteral("| - | - | 12 | 1 | 0 |  | 0");
        // The two large numbers end differently: a page of 1e30 reads as absent, a total of 1e300
        // is capped at 9000000000000000000 while its text keeps the value as sent. Pages of -3 are
        // raised to 1.
        QTest::newRow("numbers out of range")
            << QByteArray(R"({"page":1e30,"pages":-3,"total":1e300})")
            << QStringLiteral("| - | 9000000000000000000 | 1e+300 | 1 | 0 |  | 0");
        // Page -4.5 is raised to the lowest page, 1, and pages 2.9 loses its fraction and becomes
        // 2.
        QTest::newRow("a page clamped") << QByteArray(R"({"page":-4.5,"pages":2.9})")
                                        << QStringLiteral("| 1 | - |  | 2 | 0 |  | 0");
    }

    void readsThePage()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // Without permissions the line begins with the blank of the first separator; trimming
        // removes it, which is why those expected strings start at the bar.
        QCOMPARE(describe(FactoryPanelPage::fromJson(answerOf(json))).trimmed(), expected);
    }

    void readsAWorkOrder_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Markup in the title must come through untouched. Among the table's cells, the null
        // end_user gives an empty cell, whereas a member that is not there at all gives a dash, as
        // in the last cell. The 7 among the steps is skipped.
        QTest::newRow("a planning card's order")
            << QByteArray(R"({"id":"12","ref":"OS-12","title":"<b>Frame</b>","bucket":"plan",
                "urgent":true,"read_only":false,"workflow_status":"Plan","end_user":null,
                "due_label":"03/12","planned_time":90,
                "plan_steps":[{"key":"cut","label":"Cut","minutes":30,"responsible":"Ana",
                "status":"Open","tone":"warning"},7,{"key":"weld"}],
                "drawing":{"url":"d.png"},"gyoumu":{"tag":"G"},"deadline_editor":{"can_edit":true}})")
            << QStringLiteral("12(12) | OS-12 | <b>Frame</b> | plan | urgent=1 ro=0 | "
                              "Plan,OS-12,<b>Frame</b>,,03/12,90,— | "
                              "cut/Cut/30/Ana/Open/warning;weld///// | "
                              "drawing=1 gyoumu=1 editor=1 | // | 0{}");
        // Lists of labels turn their entries into text: the number 2 becomes "2" and null an empty
        // label, hence the trailing comma after A. The string "true" does not make an order
        // urgent. The shipment's id is read as the number 40 and also stays among its texts.
        QTest::newRow("a site and a shipment")
            << QByteArray(R"({"id":7.9,"urgent":"true","read_only":true,
                "rudazo_plan":{"installation_date":"2026-03-12","selected_steps":["Survey",2],
                "box_labels":["A",null]},
                "shipment":{"id":"40","recipient_name":"Sato","dispatch_date":null}})")
            << QStringLiteral("7(7.9) |  |  |  | urgent=0 ro=1 | —,—,—,—,—,—,— |  | "
                              "drawing=0 gyoumu=0 editor=0 | 2026-03-12/Survey,2/A, | "
                              "40{dispatch_date=,id=40,recipient_name=Sato}");
        // A block of the wrong kind counts as absent and does not fail the order: an object as id
        // gives 0 with no text, and a lone step outside a list gives no steps.
        QTest::newRow("blocks of another kind")
            << QByteArray(R"({"id":{"n":1},"plan_steps":{"key":"cut"},"drawing":"d.png",
                "gyoumu":[1],"deadline_editor":true,"rudazo_plan":["x"],"shipment":[1]})")
            << QStringLiteral("0() |  |  |  | urgent=0 ro=0 | —,—,—,—,—,—,— |  | "
                              "drawing=0 gyoumu=0 editor=0 | // | 0{}");
    }

    void readsAWorkOrder()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(FactoryOrder::fromJson(answerOf(json))), expected);
    }

    void filtersAndSummarises()
    {
        const FactoryOrder urgent = FactoryOrder::fromJson(answerOf(
            R"({"ref":"OS-1","title":"Base","client":"Acme","end_user":"Sato","due_label":"03/12",
                "piece_quantity":4,"bucket":"plan","urgent":true,
                "plan_steps":[{"label":"Cut","minutes":30,"responsible":"Ana","status":"Open"}]})"));
        // Almost everything is missing here, which shows how the filter and the summary treat
        // absent members.
        const FactoryOrder activate =
            FactoryOrder::fromJson(answerOf(R"({"ref":"OS-2","bucket":"activate"})"));
        // "urgent" goes by the flag and "plan" or "activate" by the bucket, so the first order is
        // kept by both "urgent" and "plan". A filter name that fits neither order keeps neither.
        const struct {
            const char *filter;
            bool urgent;
            bool activate;
        } cases[] = {
            {"all", true, true},       {"urgent", true, false}, {"plan", true, false},
            {"activate", false, true}, {"other", false, false},
        };
        for (const auto &c : cases) {
            QCOMPARE(urgent.keptBy(QString::fromLatin1(c.filter)), c.urgent);
            QCOMPARE(activate.keptBy(QString::fromLatin1(c.filter)), c.activate);
        }
        QCOMPARE(urgent.planSummary(), QStringLiteral("OS-1 · Base\nAcme · Sato\n03/12 · 4\n"
                                                      "Cut: 30 min · Ana · Open"));
        // Separators and line breaks stay when their values are empty, and with no steps the text
        // ends in a line break.
        QCOMPARE(activate.planSummary(), QStringLiteral("OS-2 · \n · \n · \n"));
    }
};

// The test class has Q_OBJECT inside a .cpp, so the generated .moc must be included here, after
// the class definition.
QTEST_MAIN(TstFactoryPanelPage)
#include "tst_factory_panel_page.moc"
