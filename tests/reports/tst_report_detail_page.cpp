#include "json_fixture.h"
#include "test_support.h"

#include "screens/reports/model/report_detail_page.h"

#include <QTest>

namespace {

QString idsOf(const QList<kjson::Object> &list)
{
    QStringList ids;
    for (const kjson::Object &entry : list)
        ids << kjson::str(entry, "id");
    return ids.join(u',');
}

/// A detail page in one line: web address, two labels, the report's subject, the confirm flag,
/// the history count and the ids of the four lists.
QString describe(const ReportDetailPage &page)
{
    return QStringList{page.webUrl,
                       page.label(QStringLiteral("history")) + u'/' +
                           page.label(QStringLiteral("tab_report")),
                       kjson::str(page.report, "subject"),
                       page.allows("confirm") ? QStringLiteral("confirm") : QStringLiteral("-"),
                       QString::number(page.historyCount),
                       idsOf(page.timeline),
                       idsOf(page.linkedTasks),
                       idsOf(page.history),
                       idsOf(page.actions)}
        .join(u" | ");
}

} // namespace

/// The report detail page type reads its answers: a full page, an empty one and members of
/// another kind (a broken answer reads as empty, it never fails the load), without a widget.
class TstReportDetailPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a full page")
            << QByteArray(R"({"web_url":"https:\u002F\u002Fx/r/7","labels":{"history":"Histórico",
                "tab_report":"Relato"},"report":{"subject":"Vazamento"},"can":{"confirm":true},
                "history_count":"4","timeline":[{"id":1},2,{"id":3}],"linked_tasks":[{"id":5}],
                "history":[{"id":8}],"actions":[{"id":9},{"id":10}]})")
            << QStringLiteral("https://x/r/7 | Histórico/Relato | Vazamento | confirm | 4 | 1,3 | "
                              "5 | 8 | 9,10");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(" | / |  | - | 0 |  |  |  | ");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"web_url":["x"],"labels":["Histórico"],"report":"x",
                "can":{"confirm":"true"},"history_count":null,"timeline":{"id":1},
                "linked_tasks":"x","history":7,"actions":null})")
            << QStringLiteral(" | / |  | - | 0 |  |  |  | ");
        QTest::newRow("hostile texts")
            << QByteArray(R"({"labels":{"history":"<b>H</b>"},"report":{"subject":"<script>"}})")
            << QStringLiteral(" | <b>H</b>/ | <script> | - | 0 |  |  |  | ");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(ReportDetailPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstReportDetailPage)
#include "tst_report_detail_page.moc"
