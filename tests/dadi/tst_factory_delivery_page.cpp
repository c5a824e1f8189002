#include "json_fixture.h"
#include "test_support.h"

#include "screens/dadi_factory/model/factory_delivery_page.h"

#include <QTest>

using namespace area::dadi_factory;

namespace {

/// A delivery page in one line: the orders' ids, the batch limit, whether the user may
/// deliver, the date and the text "batch_btn" (or "~" for the fallback).
QString describe(const FactoryDeliveryPage &page)
{
    QStringList ids;
    for (const kjson::Object &item : page.items)
        ids << kjson::str(item, "id");
    return QStringList{ids.join(u','), QString::number(page.batchLimit),
                       page.canDeliver ? QStringLiteral("deliver") : QStringLiteral("view"),
                       page.today, page.text("batch_btn", QStringLiteral("~"))}
        .join(QStringLiteral(" | "));
}

} // namespace

/// The delivery list's page type reads its answers without a widget: a full page, an empty
/// one and members of another kind (an accepted answer never fails the load; what does not
/// read falls back), texts as they come; the same for the words of a leader's prompt.
class TstFactoryDeliveryPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a page of orders")
            << QByteArray(R"({"ok":true,"items":[{"id":41},"x",{"id":42}],"batch_limit":"3",
                "can_deliver":true,"today":"2024-03-07","texts":{"batch_btn":"Entregar"}})")
            << QStringLiteral("41,42 | 3 | deliver | 2024-03-07 | Entregar");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" | 100 | view |  | ~");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"items":{"id":1},"batch_limit":"many","can_deliver":"true",
                "today":["x"],"texts":["Entregar"]})")
            << QStringLiteral(" | 100 | view |  | ~");
        QTest::newRow("a limit out of range, a number flag and a null text")
            << QByteArray(R"({"batch_limit":2e9,"can_deliver":1,"texts":{"batch_btn":null}})")
            << QStringLiteral(" | 100 | view |  | ~");
        QTest::newRow("a number text, a negative limit and a hostile text")
            << QByteArray(R"({"batch_limit":-2.7,"today":20240307,
                "texts":{"batch_btn":"<b>Entregar</b>"}})")
            << QStringLiteral(" | -2 | view | 20240307 | <b>Entregar</b>");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(FactoryDeliveryPage::fromJson(answerOf(json))), expected);
    }

    void readsTheLeaderPrompt_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the server's words")
            << QByteArray(R"({"copy":{"title":"Leader","placeholder":"Badge","body":"<i>Scan</i>",
                "enter":"Identify"}})")
            << QStringLiteral("Leader|Badge|<i>Scan</i>|Identify");
        QTest::newRow("no copy") << QByteArray("{}") << QStringLiteral("|||");
        QTest::newRow("a copy of another kind")
            << QByteArray(R"({"copy":["Leader"]})") << QStringLiteral("|||");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"copy":{"title":null,"placeholder":7,"body":{"x":1},"enter":true}})")
            << QStringLiteral("|7||true");
    }

    void readsTheLeaderPrompt()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const kjson::Object answer = answerOf(json);
        const FactoryLeaderPrompt prompt = FactoryLeaderPrompt::fromJson(kjson::at(answer, "copy"));
        QCOMPARE(
            QStringList({prompt.title, prompt.placeholder, prompt.body, prompt.enter}).join(u'|'),
            expected);
    }
};

QTEST_MAIN(TstFactoryDeliveryPage)
#include "tst_factory_delivery_page.moc"
