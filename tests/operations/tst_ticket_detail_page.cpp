/*
 * Feeds JSON to TicketDetailPage::fromJson() and compares the result as one line of text. Most
 * rows mix good members with ones of the wrong kind, so a single comparison shows what is kept,
 * what is dropped and which default takes its place. Answers without a ticket map are tested
 * apart, by the code of the error they raise.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "core/api_error.h"
#include "screens/operations/model/ticket_detail_page.h"

#include <QTest>

using namespace area::operations;

namespace {

/// A work order's detail in one line: code and title, status (label:fg:bg), stage, priority,
/// due (! when overdue), file count ("-" for none), the stages' item count ("-" for none), the
/// sections (key[field=value,…]), the description, the comment count and comments
/// (author@time:body, * when mine), the web address and C when the user may comment.
QString describe(const TicketDetailPage &page)
{
    // An entry that fromJson() dropped simply does not appear here, so the expected line also
    // proves what was left out.
    QStringList sections;
    for (const TicketDetailSection &section : page.sections) {
        QStringList rows;
        for (const TicketDetailField &row : section.rows)
            rows << row.key + u'=' + row.value;
        sections << section.key + u'[' + rows.join(u',') + u']';
    }
    QStringList comments;
    for (const TicketDetailComment &c : page.comments)
        comments << c.author + u'@' + c.createdAt + u':' + c.body + (c.mine ? u"*"_qs : QString());
    // -1 marks unset stages and is printed as "-". The list is dereferenced unchecked, which
    // relies on fromJson() leaving `stages` unset when "items" is no list; the row "stages without
    // a list" covers that.
    const qsizetype items =
        page.stages ? qsizetype(kjson::arr(kjson::at(*page.stages, "items"))->size()) : -1;
    // Empty parts keep their place between the bars, so a value that lands in the wrong member
    // changes the line.
    return QStringList{page.code + u'/' + page.title,
                       page.statusLabel + u':' + page.statusFg + u':' + page.statusBg,
                       page.stageLabel,
                       page.priorityLabel,
                       page.dueDate + (page.overdue ? u"!"_qs : QString()),
                       page.fileCount ? QString::number(*page.fileCount) : u"-"_qs,
                       items < 0 ? u"-"_qs : QString::number(items),
                       sections.join(u' '),
                       page.description,
                       QString::number(page.commentCount) + u'=' + comments.join(u','),
                       page.webUrl + (page.canComment ? u" C"_qs : QString())}
        .join(u" | ");
}

} // namespace

/// The work order's page type reads its answers without a widget: a full work order, an empty
/// one, members of another kind (which read as empty) and answers without a work order, which
/// fail the load.
class TstTicketDetailPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The file count sent as the text "3" reads as 3, the quantity 4 becomes text, and the
        // description loses its outer spaces. The section "x" and the comment 7 are dropped, yet
        // the comment count stays at 3 as sent. Rui's "mine":1 is not true, so he gets no star,
        // and his absent time and body leave "Rui@:".
        QTest::newRow("a full work order")
            << QByteArray(R"({"ticket":{"code":"OS-42","title":"Eixo","status_label":"Aberta",
                "status_tone":{"fg":"1d4ed8","bg":"dbeafe"},"stage_label":"Corte",
                "priority_label":"Alta","due_date":"2025-03-09","due_state":"overdue",
                "file_count":"3","stages":{"items":[{"key":"cut"},{"key":"weld"}]},
                "sections":[{"key":"client","rows":[{"key":"client","value":"Acme"},
                {"key":"qty","value":4}]},"x"],"description":"  Texto  ","comments":[{"author":
                "Ana","created_at":"2025-03-01 10:00","body":"Ok","mine":true},7,{"author":
                "Rui","mine":1}]},"web_url":"/t/42","can_comment":true})")
            << QStringLiteral("OS-42/Eixo | Aberta:1d4ed8:dbeafe | Corte | Alta | 2025-03-09! | "
                              "3 | 2 | client[client=Acme,qty=4] | Texto | "
                              "3=Ana@2025-03-01 10:00:Ok*,Rui@: | "
                              "/t/42 C");
        QTest::newRow("an empty work order")
            << QByteArray(R"({"ticket":{}})")
            << QStringLiteral("/ | :: |  |  |  | - | - |  |  | 0= | ");
        // A file count that is no number reads as none, an empty stage list as no stages, and
        // "can_comment":1 does not permit comments. The comments sent as text count as 0.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"ticket":{"title":["x"],"status_tone":"red","file_count":"x",
                "stages":{"items":[]},"sections":{"key":"a"},"comments":"x"},"can_comment":1})")
            << QStringLiteral("/ | :: |  |  |  | - | - |  |  | 0= | ");
        // A file count of 0 is kept as 0 and differs from the "-" of an absent one; only the
        // stages fall back to none here.
        QTest::newRow("stages without a list")
            << QByteArray(R"({"ticket":{"stages":{"items":{"a":1}},"file_count":0}})")
            << QStringLiteral("/ | :: |  |  |  | 0 | - |  |  | 0= | ");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(TicketDetailPage::fromJson(answerOf(json))), expected);
    }

    // The second row shows that a list is refused even when it holds a usable ticket map, and the
    // third that null is treated like an absent member.
    void failsWithoutAWorkOrder_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no ticket") << QByteArray(R"({"web_url":"x"})");
        QTest::newRow("a list") << QByteArray(R"({"ticket":[{"code":"OS-1"}]})");
        QTest::newRow("null") << QByteArray(R"({"ticket":null})");
    }

    void failsWithoutAWorkOrder()
    {
        QFETCH(QByteArray, json);
        // Stays false when nothing is thrown and also when the error carries another code, so the
        // test passes only for "bad_payload". An exception of another type is not caught here and
        // fails the test by itself.
        bool failed = false;
        try {
            (void)TicketDetailPage::fromJson(answerOf(json));
        } catch (const KApiError &error) {
            failed = error.code() == u"bad_payload";
        }
        QVERIFY(failed);
    }
};

QTEST_MAIN(TstTicketDetailPage)
#include "tst_ticket_detail_page.moc"
