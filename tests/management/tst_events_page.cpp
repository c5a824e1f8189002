/*
 * Checks, without a window or a server, how the events and projects models turn JSON into typed
 * fields and display texts. Most tests hand a small literal through parsed() to a fromJson() and
 * compare what comes out, while filters() sets a row's fields itself and detail() reads a fixture.
 * A slot with table data gets it from the slot of the same name ending in _data, which QTest runs
 * first, and fetches each column by name and exact type. The slots share no state, so their order
 * does not matter.
 */
#include "test_support.h"

#include "screens/management/model/events_page.h"
#include "screens/management/model/pm_page.h"

#include <QTest>

using namespace area::management;

namespace {

// Dereferences the parse result without testing it, so a literal given here has to be valid JSON
// with an object at the top.
kjson::Object parsed(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

// The fields not named here keep the defaults of ProductionRow. The texts go through fromLatin1,
// which suits plain ASCII keys.
ProductionRow rowOf(const char *status, const char *kind, const char *priority, bool overdue)
{
    ProductionRow row;
    row.status = QString::fromLatin1(status);
    row.kind = QString::fromLatin1(kind);
    row.priority = QString::fromLatin1(priority);
    row.overdue = overdue;
    return row;
}

} // namespace

/// The events and projects pages read from the server's answers: the checklist's filters, the
/// rows' texts, the team, the projects' query, colours and chips.
class TstEventsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each table row holds one production row, the two filters and the expected answer. The state
    // and the kind must both let the row through, and an empty kind filter holds nothing back.
    void filters_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("priority");
        QTest::addColumn<bool>("overdue");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("kindFilter");
        QTest::addColumn<bool>("passes");
        QTest::newRow("all") << "done"
                             << "a"
                             << "" << false << "all"
                             << "" << true;
        // A state the filter does not know behaves like "all": even a cancelled row passes under
        // "x".
        QTest::newRow("unknown state") << "cancelled"
                                       << "a"
                                       << "" << false << "x"
                                       << "" << true;
        QTest::newRow("pending open") << "doing"
                                      << "a"
                                      << "" << false << "pending"
                                      << "" << true;
        // Pending is defined by exclusion. A row without a status is neither done nor cancelled,
        // so it counts as pending.
        QTest::newRow("pending other status") << ""
                                              << "a"
                                              << "" << false << "pending"
                                              << "" << true;
        QTest::newRow("pending done") << "done"
                                      << "a"
                                      << "" << false << "pending"
                                      << "" << false;
        QTest::newRow("pending cancelled") << "cancelled"
                                           << "a"
                                           << "" << false << "pending"
                                           << "" << false;
        QTest::newRow("done") << "done"
                              << "a"
                              << "" << false << "done"
                              << "" << true;
        QTest::newRow("done not") << "confirmed"
                                  << "a"
                                  << "" << false << "done"
                                  << "" << false;
        QTest::newRow("urgent open") << "doing"
                                     << "a"
                                     << "urgent" << false << "urgent"
                                     << "" << true;
        // The priority is not enough for the urgent state: the row must also be open, so the same
        // priority passes under "doing" and fails here.
        QTest::newRow("urgent done") << "done"
                                     << "a"
                                     << "urgent" << false << "urgent"
                                     << "" << false;
        QTest::newRow("urgent cancelled") << "cancelled"
                                          << "a"
                                          << "urgent" << false << "urgent"
                                          << "" << false;
        // High is not urgent; the priority key has to match exactly.
        QTest::newRow("urgent high") << "doing"
                                     << "a"
                                     << "high" << false << "urgent"
                                     << "" << false;
        // The overdue state goes by the flag and not by the status, so a done row with the flag
        // still passes. The fixture's row r1 is such a row, and the count of two in detail()
        // depends on it.
        QTest::newRow("overdue done") << "done"
                                      << "a"
                                      << "" << true << "overdue"
                                      << "" << true;
        QTest::newRow("overdue not") << "doing"
                                     << "a"
                                     << "" << false << "overdue"
                                     << "" << false;
        QTest::newRow("kind other") << "doing"
                                    << "a"
                                    << "" << false << "all"
                                    << "b" << false;
        QTest::newRow("kind same") << "doing"
                                   << "b"
                                   << "" << false << "all"
                                   << "b" << true;
        // The kind matches, but a done row is not pending, so the answer is false. The overdue
        // flag does not help under "pending".
        QTest::newRow("kind and state") << "done"
                                        << "b"
                                        << "" << true << "pending"
                                        << "b" << false;
    }
    void filters()
    {
        QFETCH(QString, status);
        QFETCH(QString, kind);
        QFETCH(QString, priority);
        QFETCH(bool, overdue);
        QFETCH(QString, state);
        QFETCH(QString, kindFilter);
        QFETCH(bool, passes);
        // rowOf() takes char pointers and the fetched columns are QStrings, so only the flag goes
        // through it and the texts are assigned afterwards.
        ProductionRow row = rowOf("", "", "", overdue);
        row.status = status;
        row.kind = kind;
        row.priority = priority;
        QCOMPARE(row.matches(state, kindFilter), passes);
    }

    // Follows a sparse row into its texts. The number 8 becomes the id "8" and the text "12"
    // becomes a task number. A unit of one blank counts as none, so the quantity is "30" alone,
    // and a missing date shows as a dash.
    void rowTexts()
    {
        const ProductionRow row = ProductionRow::fromJson(parsed(
            R"({"id":8,"kind_label":"Montagem","quantity":"30","unit":" ","when":"","owner":"Ana",)"
            R"("task_id":"12","task_status_label":"","overdue":"true"})"));
        QCOMPARE(row.id, QStringLiteral("8"));
        QCOMPARE(row.quantityText(), QStringLiteral("30"));
        QCOMPARE(row.whenText(), QStringLiteral("—"));
        QCOMPARE(row.subtitle(), QStringLiteral("Montagem · 30 · — · Ana"));
        QCOMPARE(row.taskChip(), QStringLiteral("#12"));
        QVERIFY(!row.overdue); // only the flag true

        // With quantity and kind label empty, those parts vanish from the subtitle together with
        // their separators. The dash stays, because whenText() supplies it for the empty date,
        // which gives "— · Ana".
        ProductionRow other = row;
        other.quantity.clear();
        other.taskStatusLabel = QStringLiteral("Em curso");
        other.kindLabel.clear();
        QCOMPARE(other.subtitle(), QStringLiteral("— · Ana"));
        QCOMPARE(other.taskChip(), QStringLiteral("#12 Em curso"));
        // Task id 0 means no task: the chip is empty although the status label is still set.
        other.taskId = 0;
        QVERIFY(other.taskChip().isEmpty());
    }

    // The names come from a JSON array and are joined with "、". A text or a map gives an empty
    // result and is not split or searched. In the last row null and the blank name drop out and
    // the number 7 is written as text, which leaves "Ana、7".
    void team_data()
    {
        QTest::addColumn<QByteArray>("team");
        QTest::addColumn<QString>("text");
        QTest::newRow("list") << QByteArray(R"(["Ana","Kenji"])") << "Ana、Kenji";
        QTest::newRow("absent") << QByteArray() << "";
        QTest::newRow("text") << QByteArray(R"("Ana, Kenji")") << "";
        QTest::newRow("map") << QByteArray(R"({"a":"Ana"})") << "";
        QTest::newRow("numbers and blanks") << QByteArray(R"(["Ana",null,7,""])") << "Ana、7";
    }
    void team()
    {
        QFETCH(QByteArray, team);
        QFETCH(QString, text);
        // The column is spliced in as raw JSON, so a table row can give the team any type. An
        // empty column stands for an event with no team key at all.
        const QByteArray event = team.isEmpty() ? QByteArray("{}") : "{\"team\":" + team + "}";
        const EventDetailPage page = EventDetailPage::fromJson(
            parsed("{\"event\":" + event + ",\"web_url\":\"https://a\"}"));
        QCOMPARE(page.teamText(), text);
        // The link to the production is the page's web_url with the fragment added.
        QCOMPARE(page.productionWebUrl(), QStringLiteral("https://a#production"));
        QVERIFY(!page.production);
    }

    // Reads the same fixture as the screen tests, so a change to its rows, kinds or colours has to
    // be carried through both.
    void detail()
    {
        const EventDetailPage page =
            EventDetailPage::fromJson(kFixtureJson("management/event_detail.json").as_object());
        QCOMPARE(page.meetingId, 43);
        QCOMPARE(page.tasks.at(1).status, QStringLiteral("todo")); // no caption: the key
        QCOMPARE(page.files.at(0).subtitle, QStringLiteral("Kenji Sato · 2025-02-01"));
        QVERIFY(page.production);
        QCOMPARE(page.production->rows.size(), 9);
        QCOMPARE(page.production->kinds.at(0).count, 4);
        // The urgent total is held as text. Here it agrees with the two rows that the filter finds
        // in the next check.
        QCOMPARE(page.production->urgent.value, QStringLiteral("2"));
        QCOMPARE(page.production->matching(QStringLiteral("urgent"), QString()).size(), 2);
        QCOMPARE(page.production->matching(QStringLiteral("overdue"), QString()).size(), 2);
        QCOMPARE(
            page.production->matching(QStringLiteral("all"), QStringLiteral("assembly")).size(), 4);
        QCOMPARE(page.status.color, QColor(0xDC, 0x26, 0x26));
        // A production that is no map: no checklist.
        QVERIFY(!EventDetailPage::fromJson(parsed(R"({"production":[]})")).production);
    }

    // Numbers are read leniently: the text "2" gives 2, 1.9 is cut to 1 and the id "7" gives 7.
    // The live flag is strict, so the number 1 leaves it false. The short colour #FFF is not taken
    // and falls back to slate, and an empty city leaves no stray separator in the subtitle.
    void list()
    {
        const EventsPage page = EventsPage::fromJson(parsed(
            R"({"totals":{"today":"2","done":1.9},"items":[{"id":"7","city":"","owner":"Ana",)"
            R"("live":1,"status":{"color":"#FFF"}},{"id":8,"city":"Nagoya","owner":"Ana",)"
            R"("live":true}]})"));
        QCOMPARE(page.today, 2);
        QCOMPARE(page.done, 1);
        QCOMPARE(page.items.at(0).id, 7);
        QCOMPARE(page.items.at(0).subtitle, QStringLiteral("Ana"));
        QVERIFY(!page.items.at(0).live);
        QCOMPARE(page.items.at(0).status.color, QColor(0x64, 0x74, 0x8B));
        QCOMPARE(page.items.at(1).subtitle, QStringLiteral("Nagoya · Ana"));
        QVERIFY(page.items.at(1).live);
    }

    // The query is compared as bytes, so the order status, q, page is fixed too. An empty search
    // leaves q out, while page is written even for the first page. The LL suffix gives the literal
    // the type of the qint64 column, which QTest checks.
    void pmQuery_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("search");
        QTest::addColumn<qint64>("page");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("first") << "open"
                               << "" << 1LL << QByteArray(R"({"status":"open","page":1})");
        QTest::newRow("search") << "all"
                                << "caixa" << 3LL
                                << QByteArray(R"({"status":"all","q":"caixa","page":3})");
    }
    void pmQuery()
    {
        QFETCH(QString, status);
        QFETCH(QString, search);
        QFETCH(qint64, page);
        QFETCH(QByteArray, json);
        PmQuery query;
        query.status = status;
        query.search = search;
        query.page = page;
        QCOMPARE(kjson::serialize(query.toJson()), json);
    }

    // One answer with mixed forms: numbers as text, colours with and without the hash, a numeric
    // stage key and fields left out. The first project has a normal priority and the second has
    // none, only a label for it.
    void pmPage()
    {
        const PmPage page = PmPage::fromJson(parsed(
            R"({"labels":{"intro":"Todos"},"total":"3","total_pages":2,)"
            R"("stages":[{"key":"a","label":"A","color":"2563EB"},{"key":"b","color":"#2563EB"},)"
            R"({"key":"c","color":"#FFF"},{"key":1}],)"
            R"("items":[{"id":"42","code":"PJ-1","client":"","stage":"a","stage_step":" 1",)"
            R"("stage_label":"A ","priority":"normal"},)"
            R"({"id":43,"code":"","client":"Acme","stage":1,"priority_label":"Alta",)"
            R"("responsible":"Ana"}]})"));
        QCOMPARE(page.intro, QStringLiteral("Todos"));
        QCOMPARE(page.total, 3);
        // The hash is optional, so "2563EB" and "#2563EB" give the same colour, while the
        // three-digit form falls back to slate.
        QCOMPARE(page.stages.at(0).color, QColor(0x25, 0x63, 0xEB));
        QCOMPARE(page.stages.at(1).color, page.stages.at(0).color);
        QCOMPARE(page.stages.at(2).color, QColor(0x64, 0x74, 0x8B));
        const PmProject &first = page.items.at(0);
        QCOMPARE(first.id, 42);
        QCOMPARE(first.subtitle, QStringLiteral("PJ-1"));
        // Step " 1" and label "A " are trimmed before they are joined, which gives "1 A".
        QCOMPARE(first.stageChip, QStringLiteral("1 A"));
        QVERIFY(!first.flagged);
        QVERIFY(first.responsible.isEmpty());
        const PmProject &second = page.items.at(1);
        QCOMPARE(second.subtitle, QStringLiteral("Acme"));
        QVERIFY(second.flagged); // no priority at all
        QCOMPARE(second.priorityLabel, QStringLiteral("Alta"));
        QCOMPARE(second.priorityColor, QColor(0x64, 0x74, 0x8B));
        // Stage keys compare as text: the number 1 is the stage "1".
        QCOMPARE(page.inStage(QStringLiteral("1")).size(), 1);
        QCOMPARE(page.inStage(QStringLiteral("a")).size(), 1);
        // Stage c is declared but no project is in it, so the result is an empty list.
        QVERIFY(page.inStage(QStringLiteral("c")).isEmpty());
    }
};

// A QCoreApplication is enough, since QColor needs no GUI application. The .moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstEventsPage)
#include "tst_events_page.moc"
