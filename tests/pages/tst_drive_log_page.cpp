/*
 * Feeds small JSON answers to the log, inbox and whole-number readers and compares the results
 * with expected values. For the two pages, fromJson builds the page from the JSON and a describe
 * overload flattens it into one line, so a single comparison covers all the printed members and a
 * failure shows both lines. Slots with the _data suffix fill a table, and Qt Test runs the
 * matching slot once per row. The column names and types there have to match the QFETCH lines.
 */
#include "core/json_read.h"
#include "json_fixture.h"
#include "test_support.h"

#include "screens/pages/model/drive_log_page.h"

#include <QTest>

using namespace area::pages;

namespace {

/// A filing log in one line: the totals (files, received/kept bytes, saving), the runs (type,
/// start, four counts) and the files (name, path, final name, class, status:reason, sizes, and
/// the links as label/tool/type#id/status/by/created).
QString describe(const DriveLogPage &page)
{
    const DriveLogTotals &t = page.totals;
    QStringList parts{QStringList{QString::number(t.files), QString::number(t.originalBytes),
                                  QString::number(t.storedBytes), t.savedPct}
                          .join(u',')};
    QStringList list;
    for (const DriveLogRun &r : page.runs)
        list << QStringList{r.runType,
                            r.startedAt,
                            QString::number(r.filed),
                            QString::number(r.skippedDuplicate),
                            QString::number(r.needsReview),
                            QString::number(r.errors)}
                    .join(u',');
    parts << list.join(u';');
    list.clear();
    for (const DriveLogFile &f : page.files) {
        // The target id of a link is optional: an absent id prints no mark at all, while an empty
        // one still prints the bare #, so the expected text tells the two apart.
        QStringList links;
        for (const DriveLogLink &l : f.links)
            links << QStringList{l.targetLabel,
                                 l.toolName,
                                 l.targetType + (l.targetId ? u'#' + *l.targetId : QString()),
                                 l.status,
                                 l.byHuman ? QStringLiteral("human") : QStringLiteral("ai"),
                                 l.createdAt}
                         .join(u'/');
        list << QStringList{f.originalName,
                            f.destRelPath,
                            f.finalName,
                            f.docClass,
                            f.status + u':' + f.reviewReason,
                            QString::number(f.originalBytes) + u'>' +
                                QString::number(f.storedBytes),
                            links.join(u'+')}
                    .join(u',');
    }
    parts << list.join(u';');
    return parts.join(u" | ");
}

// Prints the batches in page order, so the expected text also pins that order. The file count is a
// text, and a missing one leaves nothing after the equals sign.
QString describe(const DriveInboxPage &page)
{
    QStringList list;
    for (const DriveLogBatch &b : page.batches)
        list << b.date + u'=' + b.files;
    return list.join(u',');
}

} // namespace

/// The filing log's page types read their answers without a widget: a full log, an empty one,
/// members of another kind and broken answers (each reads as empty, none fails the load), sizes
/// that only count when their text is a whole number, and texts kept as they come.
class TstDriveLogPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheLog_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The entries "run", 7 and null are not maps and leave no trace. The error count "x" reads
        // as 0, while the text "7" counts as 7. The second link has a null target id, so it prints
        // order without #.
        QTest::newRow("a day of filing")
            << QByteArray(R"({"totals":{"files":3,"original_bytes":"2048","stored_bytes":1024,
                "saved_pct":50},"runs":[{"run_type":"auto","started_at":"2024-05-01 09:00",
                "filed":"7","skipped_duplicate":1,"needs_review":2,"errors":"x"},"run"],
                "files":[{"original_name":"a <b>.pdf","dest_rel_path":"a/b","final_name":"c.pdf",
                "ai_doc_class":"invoice","status":"needs_review","review_reason":"dup",
                "original_bytes":1000,"stored_bytes":250,"links":[{"target_label":"Acme",
                "tool_name":"t","target_type":"client","target_id":42,"status":"linked",
                "decided_by":"human","created_at":"2024-05-01"},{"target_type":"order",
                "target_id":null,"decided_by":"ai"},7]},null]})")
            << QStringLiteral("3,2048,1024,50 | auto,2024-05-01 09:00,7,1,2,0 | a <b>.pdf,a/b,"
                              "c.pdf,invoice,needs_review:dup,1000>250,Acme/t/client#42/linked/"
                              "human/2024-05-01+//order//ai/");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral("0,0,0,0 |  | ");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"totals":[1],"runs":{"run_type":"x"},"files":"a.pdf"})")
            << QStringLiteral("0,0,0,0 |  | ");
        QTest::newRow("broken answer")
            << QByteArray(R"({"totals":{"files":)") << QStringLiteral("0,0,0,0 |  | ");
        QTest::newRow("not a map") << QByteArray("[1,2]") << QStringLiteral("0,0,0,0 |  | ");
        // A fraction is enough to lose the number: 2.0 and "12.5" give 0, while " 12 " gives 12
        // despite its blanks and -5 keeps its sign. The target_id sits on the file, not on a link,
        // so it prints nowhere.
        QTest::newRow("sizes that are no whole numbers")
            << QByteArray(R"({"totals":{"files":2.0,"original_bytes":"12.5","stored_bytes":
                " 12 ","saved_pct":null},"files":[{"original_bytes":-5,"stored_bytes":true,
                "links":"no","target_id":1}]})")
            << QStringLiteral("0,0,12,0 |  | ,,,,:,-5>0,");
        // A number becomes its text (12, 1.5), but a list or a map reads as an empty text. "Human"
        // gives ai because only the lower-case spelling counts as human.
        QTest::newRow("texts of other kinds")
            << QByteArray(R"({"totals":{"saved_pct":"x"},"files":[{"original_name":12,
                "final_name":["a"],"status":{"s":1},"links":[{"target_id":"","created_at":1.5,
                "decided_by":"Human"}]}]})")
            << QStringLiteral("0,0,0,x |  | 12,,,,:,0>0,//#//ai/1.5");
    }
    void readsTheLog()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DriveLogPage::fromJson(answerOf(json))), expected);
    }

    void readsTheInbox_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // A batch needs a date to be listed: the empty, missing and null ones drop out along with
        // the entry "x". A date sent as a number is kept as its text, and the later day stays
        // first, as it came.
        QTest::newRow("dated batches in order")
            << QByteArray(R"({"batches":[{"date":"2024-05-02","files":3},{"date":"","files":1},
                {"files":2},{"date":null},"x",{"date":"2024-05-01","files":"12"},
                {"date":20240430}]})")
            << QStringLiteral("2024-05-02=3,2024-05-01=12,20240430=");
        QTest::newRow("empty answer") << QByteArray("{}") << QString();
        QTest::newRow("batches of another kind")
            << QByteArray(R"({"batches":{"date":"2024-05-01"}})") << QString();
        QTest::newRow("broken answer") << QByteArray(R"({"batches":[)") << QString();
    }
    void readsTheInbox()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DriveInboxPage::fromJson(answerOf(json))), expected);
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint64>("number");
        QTest::newRow("integer") << QByteArray("1536") << qint64(1536);
        QTest::newRow("text") << QByteArray("\" 2048 \"") << qint64(2048);
        QTest::newRow("negative") << QByteArray("-5") << qint64(-5);
        QTest::newRow("decimal text") << QByteArray("\"12.5\"") << qint64(0);
        // The way the number is written decides, not its value: 12.0 equals 12 but carries a
        // fraction, so it reads as 0.
        QTest::newRow("double") << QByteArray("12.0") << qint64(0);
        QTest::newRow("null") << QByteArray("null") << qint64(0);
        QTest::newRow("list") << QByteArray("[3]") << qint64(0);
        QTest::newRow("beyond 64 bits") << QByteArray("\"99999999999999999999\"") << qint64(0);
    }
    void wholeNumbers()
    {
        QFETCH(QByteArray, value);
        QFETCH(qint64, number);
        const std::optional<kjson::Value> parsed = kjson::parse(value);
        // Ends the row when the JSON does not parse, since the dereference below needs a value.
        // The JSON null does parse, so its row goes on.
        QVERIFY(parsed);
        QCOMPARE(kjson::wholeText(&*parsed), number);
        // The pointer itself may be null, which also gives 0.
        QCOMPARE(kjson::wholeText(nullptr), qint64(0));
    }
};

// Generates main, which runs the private slots. The Q_OBJECT class is declared in a .cpp file, so
// its moc output has to be included here, under this file's base name.
QTEST_MAIN(TstDriveLogPage)
#include "tst_drive_log_page.moc"
