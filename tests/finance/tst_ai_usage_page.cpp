#include "json_fixture.h"
#include "test_support.h"

#include "screens/finance/model/ai_usage_page.h"

#include <QTest>

namespace fin = area::finance;

namespace {

/// The daily bars in one line: each day as label=tokens/calls/bar.
QString describeDays(const fin::AiUsagePage &page)
{
    QStringList days;
    for (const fin::AiDay &day : page.daily)
        days << QStringLiteral("%1=%2/%3/%4")
                    .arg(day.label)
                    .arg(day.tokens)
                    .arg(day.calls)
                    .arg(day.bar);
    return days.join(u';');
}

} // namespace

/// The AI usage report as read from the dashboards endpoint: nothing fails the load; the days
/// of the daily bars read tolerantly, entries that are not maps dropped.
class TstAiUsagePage : public QObject {
    Q_OBJECT
private slots:
    void readsTheDays_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"daily":[{"label":"05/12","tokens_total":120000,"calls":50,
                "bar":40.5},{"label":"Mon","tokens_total":"7","calls":"2.5","bar":"3"}]})")
            << QStringLiteral("05/12=120000/50/40.5;Mon=7/2.5/3");
        QTest::newRow("empty answer") << QByteArray("{}") << QString();
        QTest::newRow("no JSON") << QByteArray("[1,") << QString();
        QTest::newRow("daily of another kind")
            << QByteArray(R"({"daily":{"label":"x"}})") << QString();
        QTest::newRow("entries of another kind, figures that do not read")
            << QByteArray(R"({"daily":[3,"x",null,{"label":12,"tokens_total":"1,234",
                "calls":"NaN","bar":"1e400"},{}]})")
            << QStringLiteral("12=0/0/0;=0/0/0");
        QTest::newRow("hostile label")
            << QByteArray(R"({"daily":[{"label":"<b>05</b>/12","bar":-4}]})")
            << QStringLiteral("<b>05</b>/12=0/0/-4");
    }
    void readsTheDays()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeDays(fin::AiUsagePage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstAiUsagePage)
#include "tst_ai_usage_page.moc"
