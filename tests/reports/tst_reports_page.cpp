/*
 * Checks the data side of the reports tab without opening a screen: the page answer and its rows
 * read from JSON, the query written back to JSON, and the helpers for texts, dates, selection and
 * the bulk result. Rows are compared as one line built by describeItem, the query as serialized
 * bytes, so that the order of its keys counts too. The dates are checked against a fixed moment,
 * which keeps the results independent of the day of the run.
 */
#include "json_fixture.h"
#include "screen_test_env.h"

#include "core/api.h"
#include "core/config.h"
#include "screens/reports/model/report_action.h"
#include "screens/reports/model/reports_page.h"
#include "screens/reports/report_common.h"

#include <QTest>

namespace {

/// A report of the tab in one line: number (whole and as given), date, subject and excerpt as
/// translated and as written and whether either differs, type and origin, status (label,
/// colour), last change, author and photo, assistant usage and the two flags.
QString describeItem(const QByteArray &json)
{
    const ReportsItem row = ReportsItem::fromJson(answerOf(json));
    // id and number come from the same key: a missing id gives 0 for the first and an empty text
    // for the second, so an empty row starts with "0//".
    return QStringList{
        QString::number(row.id) + u'/' + row.number + u'/' + row.date,
        row.subject + u'/' + row.subjectOriginal + u'/' + row.excerpt + u'/' + row.excerptOriginal +
            u'/' + (row.hasOriginal ? QStringLiteral("orig") : QStringLiteral("-")),
        row.typeLabel + u'/' + row.origin,
        row.statusLabel + u'/' + row.statusColor,
        row.updatedAt + u'/' + row.finalName + u'/' + row.finalPhoto,
        row.aiTokens + u'/' + row.aiCost,
        QString(row.canConfirm ? QStringLiteral("confirm") : QStringLiteral("-")) + u'/' +
            (row.bulkConfirmable ? QStringLiteral("bulk") : QStringLiteral("-"))}
        .join(u" | ");
}

} // namespace

/// The reports tab's page answer, its rows, query, text fill and date fields.
class TstReportsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePage()
    {
        const auto answer = kjson::parse(QByteArray(
            "{\"title\":\"My reports\",\"labels\":{\"new\":\"New\",\"bulk_ask\":\"Confirm %d "
            "reports?\",\"n\":3},"
            "\"folders\":[{\"key\":\"sent\",\"label\":\"Sent\",\"icon\":\"fa-paper-plane\","
            "\"count\":4},"
            "{\"key\":\"closed\",\"label\":\"Closed\"},7],"
            "\"total\":12,\"filters\":{\"title\":\"Filters\",\"labels\":{\"type\":\"Type\"},"
            "\"types\":[{\"value\":\"bug\",\"label\":\"Issue\"},{\"value\":2,\"label\":\"Two\"}]},"
            "\"items\":[{\"id\":3},\"x\"],\"page\":2,\"total_pages\":3,\"center\":{\"mine_label\":"
            "\"Mine\",\"label\":\"Center\"}}"));
        const ReportsPage page = ReportsPage::fromJson(answer->as_object());
        QCOMPARE(page.title, QStringLiteral("My reports"));
        QCOMPARE(page.label(QStringLiteral("bulk_ask")), QStringLiteral("Confirm %d reports?"));
        // A label sent as a number is taken as its text, 3 as "3".
        QCOMPARE(page.label(QStringLiteral("n")), QStringLiteral("3"));
        // Three entries were sent; the bare 7 is no map and is skipped.
        QCOMPARE(page.folders.size(), 2);
        QCOMPARE(page.folders.at(0).count, std::optional<qint64>(4));
        // A folder without a count keeps none, which differs from a count of 0.
        QCOMPARE(page.folders.at(1).count, std::nullopt);
        QCOMPARE(page.folder(QStringLiteral("closed"))->label, QStringLiteral("Closed"));
        // Asking for a key that the page does not list gives a null result, not an empty folder.
        QVERIFY(!page.folder(QStringLiteral("awaiting")));
        QCOMPARE(page.total, QStringLiteral("12"));
        QCOMPARE(page.filterLabel(QStringLiteral("type")), QStringLiteral("Type"));
        QCOMPARE(page.types.at(1).value, QStringLiteral("2"));
        // items holds the JSON objects and rows the values read from them; "x" is left out of
        // both, so the two lists stay the same length here.
        QCOMPARE(page.items.size(), 1);
        QCOMPARE(page.rows.size(), 1);
        QCOMPARE(page.rows.at(0).id, 3);
        // Page 2 of 3, so one more page can be loaded.
        QVERIFY(page.hasMore());
        QCOMPARE(page.center->mineLabel, QStringLiteral("Mine"));

        // Defaults, and forms that read as empty or absent.
        const ReportsPage bare = ReportsPage::fromJson(
            kjson::parse(QByteArray("{\"labels\":[1],\"filters\":\"x\",\"center\":[]}"))
                ->as_object());
        QCOMPARE(bare.page, 1);
        QCOMPARE(bare.totalPages, 1);
        QVERIFY(!bare.hasMore());
        QCOMPARE(bare.total, QStringLiteral("0"));
        QVERIFY(bare.labels.isEmpty());
        // An empty list is not a map, so it counts as no center at all.
        QVERIFY(!bare.center);
    }

    void readsARow_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The id 12 shows twice, as number and as text. The author's name and photo lose their
        // outer blanks, " Kenji " becoming "Kenji".
        QTest::newRow("a full row")
            << QByteArray(R"({"id":12,"date":"2024/03/07","subject":"Leak","excerpt":"Water",
                "subject_original":"漏れ","excerpt_original":"水","type_label":"Issue",
                "origin":"App","status_label":"Open","status_color":"red","updated_at":"03/05",
                "final_name":" Kenji ","final_photo":" k.png ","ai_tokens":"1.2k",
                "ai_cost":"¥3","can_confirm":true,"bulk_confirmable":true})")
            << QStringLiteral("12/12/2024/03/07 | Leak/漏れ/Water/水/orig | Issue/App | Open/red | "
                              "03/05/Kenji/k.png | 1.2k/¥3 | confirm/bulk");
        QTest::newRow("empty row")
            << QByteArray("{}") << QStringLiteral("0// | ////- | / | / | // | / | -/-");
        // Without an original of its own the subject stands in for it, "S/S", and the differing
        // excerpt alone is enough for "orig". The id "4" in text is accepted.
        QTest::newRow("only the excerpt has an original")
            << QByteArray(R"({"id":"4","subject":"S","excerpt":"E","excerpt_original":"e"})")
            << QStringLiteral("4/4/ | S/S/E/e/orig | / | / | // | / | -/-");
        // A blank original counts as missing, so the subject repeats. " E" is kept with its blank,
        // yet does not count as different from "E", so the row has no original to switch to.
        QTest::newRow("blank originals, a blank author")
            << QByteArray(R"({"id":4,"subject":"S","subject_original":" ","excerpt":"E",
                "excerpt_original":" E","final_name":"  "})")
            << QStringLiteral("4/4/ | S/S/E/ E/- | / | / | // | / | -/-");
        // Numbers turn into text for the type and the cost, but not for an original:
        // excerpt_original 3 leaves both excerpts empty. A flag needs a JSON true; neither 1 nor
        // "true" sets it.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"id":{"n":1},"date":null,"subject":["S"],"excerpt_original":3,
                "type_label":2,"ai_cost":0.5,"can_confirm":1,"bulk_confirmable":"true"})")
            << QStringLiteral("0// | ////- | 2/ | / | // | /0.5 | -/-");
    }

    void readsARow()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeItem(json), expected);
    }

    void listsThatAreNotListsFail_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("items") << QByteArray("{\"items\":{\"id\":1}}");
        QTest::newRow("folders") << QByteArray("{\"folders\":\"sent\"}");
        QTest::newRow("types") << QByteArray("{\"filters\":{\"types\":{}}}");
        QTest::newRow("statuses") << QByteArray("{\"filters\":{\"statuses\":3}}");
        // Not a list, but held to the same strictness: a page number in text fails the load
        // instead of falling back to 1.
        QTest::newRow("page as text") << QByteArray("{\"page\":\"2\"}");
    }
    void listsThatAreNotListsFail()
    {
        QFETCH(QByteArray, answer);
        // The literals in the table parse as JSON objects, so the exception expected here comes
        // from fromJson and not from the steps before it.
        QVERIFY_THROWS_EXCEPTION(KShapeError,
                                 (void)ReportsPage::fromJson(kjson::parse(answer)->as_object()));
    }

    void queryKeepsItsOrder()
    {
        ReportsQuery query;
        // Serialized bytes are compared, so a changed key order fails as well. A fresh query asks
        // for page 1 of "sent" and leaves its empty filters out altogether.
        QCOMPARE(kjson::serialize(kjson::Value(query.toJson())),
                 QByteArray("{\"folder\":\"sent\",\"page\":1,\"translation_watch\":\"1\"}"));
        query.folder = QStringLiteral("awaiting");
        query.search = QStringLiteral("  press ");
        query.type = QStringLiteral("bug");
        query.status = QStringLiteral("open");
        query.from = QStringLiteral("2024-03-01");
        query.to = QStringLiteral("2024-03-07");
        query.page = 3;
        QCOMPARE(
            kjson::serialize(kjson::Value(query.toJson())),
            QByteArray(
                "{\"folder\":\"awaiting\",\"q\":\"press\",\"ftype\":\"bug\",\"status\":\"open\","
                "\"dfrom\":\"2024-03-01\",\"dto\":\"2024-03-07\",\"page\":3,\"translation_watch\":"
                "\"1\"}"));
        // The search is trimmed before it is tested for being empty, so blanks alone leave "q"
        // out.
        query.search = QStringLiteral("   ");
        QVERIFY(!query.toJson().contains("q"));
    }

    void fill_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint64>>("values");
        QTest::addColumn<QString>("out");
        QTest::newRow("one") << "Confirm %d reports?" << QList<qint64>{3} << "Confirm 3 reports?";
        // Values are used up from left to right; a placeholder with no value left stays as "%d".
        QTest::newRow("second stays") << "%d of %d" << QList<qint64>{2} << "2 of %d";
        QTest::newRow("two") << "%d of %d" << QList<qint64>{2, 5} << "2 of 5";
        QTest::newRow("no placeholder") << "Done" << QList<qint64>{4} << "Done";
        // Just "%d" is a placeholder: the marks before it stay and use up no value, so 7 lands in
        // the last place.
        QTest::newRow("no format") << "%s %n %1 %d" << QList<qint64>{7} << "%s %n %1 7";
        QTest::newRow("empty") << "" << QList<qint64>{1} << "";
    }
    void fill()
    {
        QFETCH(QString, text);
        QFETCH(QList<qint64>, values);
        QFETCH(QString, out);
        QCOMPARE(reportsFill(text, values), out);
    }

    void dateFields()
    {
        QCOMPARE(reportsDateLabel(QStringLiteral("2024-03-07")), QStringLiteral("2024/03/07"));
        QCOMPARE(reportsDateLabel(QString()), QStringLiteral("—"));
        // A fixed moment late in the year: 30 days after 18 December is 17 January of the next
        // year, which shows that the range's end crosses the year.
        const QDateTime now(QDate(2026, 12, 18), QTime(1, 0));
        ReportsDateRange range = reportsDateRange(QStringLiteral("2024-03-07"), now);
        QCOMPARE(range.first, QDate(2020, 1, 1));
        QCOMPARE(range.last, QDate(2027, 1, 17));
        QCOMPARE(range.initial, QDate(2024, 3, 7));
        // A date outside the range moves to its nearer end, here from 2019 up to the first day; a
        // text that is no date starts at today instead.
        QCOMPARE(reportsDateRange(QStringLiteral("2019-05-01"), now).initial, QDate(2020, 1, 1));
        QCOMPARE(reportsDateRange(QStringLiteral("2030-01-01"), now).initial, QDate(2027, 1, 17));
        QCOMPARE(reportsDateRange(QStringLiteral("soon"), now).initial, QDate(2026, 12, 18));
        QCOMPARE(reportsDateValue(QDate(2024, 3, 7)), QStringLiteral("2024-03-07"));
    }

    void selectionAndBulkSummary()
    {
        const QList<kjson::Object> items{
            kjson::parse(QByteArray("{\"id\":3,\"bulk_confirmable\":true}"))->as_object(),
            kjson::parse(QByteArray("{\"id\":4,\"can_confirm\":true}"))->as_object(),
            kjson::parse(QByteArray("{\"id\":5,\"bulk_confirmable\":true}"))->as_object()};
        // Report 4 can be confirmed, but not in bulk, so it is left out.
        QCOMPARE(reportsConfirmable(items), (QList<qint64>{3, 5}));
        // Another folder's id stays through both toggles.
        QSet<qint64> selected{9, 3};
        // With 3 selected and 5 not, the toggle completes the selection; with both selected, the
        // next one takes both out.
        selected = reportsToggleAll(selected, items);
        QCOMPARE(selected, (QSet<qint64>{3, 5, 9}));
        selected = reportsToggleAll(selected, items);
        QCOMPARE(selected, (QSet<qint64>{9}));
        // With nothing to confirm there is nothing to toggle, and the selection comes back as it
        // was.
        QCOMPARE(reportsToggleAll({9}, {}), (QSet<qint64>{9}));

        ReportsPage page;
        page.labels.insert(QStringLiteral("bulk_done"), QStringLiteral("%d confirmed"));
        page.labels.insert(QStringLiteral("bulk_failed"), QStringLiteral("%d failed"));
        // The line of failures follows the line of successes after a line break, and is left out
        // when the count of failures is 0.
        QCOMPARE(reportsBulkSummary(page, 2, 1).text, QStringLiteral("2 confirmed\n1 failed"));
        QVERIFY(reportsBulkSummary(page, 2, 1).failed);
        QCOMPARE(reportsBulkSummary(page, 3, 0).text, QStringLiteral("3 confirmed"));
        QVERIFY(!reportsBulkSummary(page, 3, 0).failed);
    }
};

QTEST_MAIN(TstReportsPage)
#include "tst_reports_page.moc"
