#include "json_fixture.h"
#include "test_support.h"

#include "screens/dadi_factory/model/factory_overview_page.h"

#include <QTest>

using namespace area::dadi_factory;

namespace {

QString mapText(const QHash<QString, QString> &map)
{
    QStringList keys = map.keys();
    keys.sort();
    QStringList out;
    for (const QString &key : keys)
        out << key + u'=' + map.value(key);
    return out.join(u',');
}

/// An overview page in one line: manager or not, when it was made, the figures, the tabs'
/// counts and the texts (keys sorted), and the history entries' orders.
QString describe(const FactoryOverviewPage &page)
{
    QStringList history;
    for (const kjson::Object &entry : page.history)
        history << kjson::str(entry, "ticket");
    return QStringList{page.canManage ? QStringLiteral("manager") : QStringLiteral("worker"),
                       page.generatedAt,
                       mapText(page.kpis),
                       mapText(page.tabCounts),
                       mapText(page.texts),
                       history.join(u',')}
        .join(QStringLiteral(" | "));
}

} // namespace

/// The factory overview's page type reads its answers without a widget: a full page, an empty
/// one and members of another kind (an accepted answer never fails the load; what does not
/// read is empty), texts as they come.
class TstFactoryOverviewPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a manager's overview")
            << QByteArray(R"({"ok":true,"can_manage_panel":true,"generated_at":"10:00",
                "kpis":{"open_queue":18,"no_plan":"2","odd":null},"tab_counts":{"workflow":12},
                "texts":{"history_tab":"Historico"},"history":[{"ticket":"OS-1"},"x",
                {"ticket":"OS-2"}]})")
            << QStringLiteral("manager | 10:00 | no_plan=2,odd=,open_queue=18 | workflow=12 | "
                              "history_tab=Historico | OS-1,OS-2");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("worker |  |  |  |  | ");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"can_manage_panel":1,"generated_at":["x"],"kpis":[18],
                "tab_counts":"12","texts":null,"history":{"ticket":"OS-1"}})")
            << QStringLiteral("worker |  |  |  |  | ");
        QTest::newRow("containers inside the maps and a hostile text")
            << QByteArray(R"({"kpis":{"open_queue":[1]},"tab_counts":{"done":{"n":1}},
                "texts":{"history_tab":"<b>H</b>"}})")
            << QStringLiteral("worker |  | open_queue= | done= | history_tab=<b>H</b> | ");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(FactoryOverviewPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstFactoryOverviewPage)
#include "tst_factory_overview_page.moc"
