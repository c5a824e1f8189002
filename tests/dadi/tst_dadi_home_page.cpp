#include "json_fixture.h"
#include "test_support.h"

#include "dadi/model/dadi_home_page.h"

#include <QTest>

using namespace area::dadi;

namespace {

/// The home block's page in one line: the label, then each tile's label.
QString describe(const DadiHomePage &page)
{
    QStringList keys;
    for (const DadiShortcut &tile : page.me)
        keys << tile.label;
    return page.meLabel + QStringLiteral(" | ") + keys.join(u',');
}

} // namespace

/// The home block's page type reads the hub page without a widget: the label and the tiles,
/// an empty answer and members of another kind (nothing fails the load; what does not read is
/// empty), texts as they come.
class TstDadiHomePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("label and tiles")
            << QByteArray(R"({"me_label":"Ana Lima","me":[{"label":"cut"},"x",7,{"label":"weld"}],
                "tiles":[{"label":"other"}]})")
            << QStringLiteral("Ana Lima | cut,weld");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" | ");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"me_label":["Ana"],"me":{"label":"cut"}})") << QStringLiteral(" | ");
        QTest::newRow("a number label and a hostile text")
            << QByteArray(R"({"me_label":12,"me":[{"label":"<b>cut</b>"}]})")
            << QStringLiteral("12 | <b>cut</b>");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DadiHomePage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstDadiHomePage)
#include "tst_dadi_home_page.moc"
