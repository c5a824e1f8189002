#include "json_fixture.h"
#include "test_support.h"

#include "screens/logistics/model/logi_live_map_page.h"

#include <QTest>

using namespace area::logistics;

namespace {

/// A live map page in one line: two words, the tile template, the day and the polling period.
QString describe(const LogiLiveMapPage &page)
{
    return QStringList{page.texts.label(u"title") + u'/' + page.texts.label(u"empty"), page.tiles,
                       page.today, QString::number(page.pollSeconds)}
        .join(u" | ");
}

} // namespace

/// The live map's page type reads its answers: a full page, an empty one, members of another
/// kind (a broken answer reads as empty or the defaults, it never fails the load), the bounds of
/// the polling period and texts as they come, without a widget.
class TstLogiLiveMapPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a page")
            << QByteArray(R"({"t":{"title":"Mapa","empty":""},"tiles":"  t/{z}/{x}/{y}.png ",
                "today":"2025-03-07","poll_seconds":7.9})")
            << QStringLiteral("Mapa/empty | t/{z}/{x}/{y}.png | 2025-03-07 | 7");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("title/empty |  |  | 15");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"t":["Mapa"],"tiles":{"a":1},"today":null,"poll_seconds":"30"})")
            << QStringLiteral("title/empty |  |  | 15");
        QTest::newRow("a number for a text")
            << QByteArray(R"({"t":{"title":12},"today":20250307,"poll_seconds":1})")
            << QStringLiteral("12/empty |  | 20250307 | 1");
        QTest::newRow("period below one")
            << QByteArray(R"({"poll_seconds":0.5})") << QStringLiteral("title/empty |  |  | 15");
        QTest::newRow("period above a day") << QByteArray(R"({"poll_seconds":90000})")
                                            << QStringLiteral("title/empty |  |  | 86400");
        QTest::newRow("hostile texts")
            << QByteArray(R"({"t":{"title":"<b>Mapa</b>"},"today":"<i>hoje</i>"})")
            << QStringLiteral("<b>Mapa</b>/empty |  | <i>hoje</i> | 15");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(LogiLiveMapPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstLogiLiveMapPage)
#include "tst_logi_live_map_page.moc"
