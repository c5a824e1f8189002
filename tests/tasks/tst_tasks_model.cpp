/*
 * Tests the free functions and small types behind the tasks list and the new-task form: query
 * building, lenient JSON reading, paging, grouping, initials, dates, the create body and the
 * search for people. The helpers obj() and query() turn literal JSON into an object and a query
 * object into comparable text. Methods ending in _data fill a table, and the method of the same
 * name without the suffix runs once for each row. No state is shared between tests, so they can
 * run in any order.
 */
#include "test_support.h"

#include "core/json_read.h"
#include "screens/tasks/model/tasks_model.h"
#include "screens/tasks/model/tasks_page.h"

#include <QTest>
#include <QUrl>

namespace {

// The text must hold a valid JSON object, because the parse result is dereferenced without a
// check. The object is returned by value and so outlives the parsed document.
kjson::Object obj(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

/// The query as key=value pairs in order, values percent-encoded.
QString query(const tasks::TasksFilters &filters, int page)
{
    // Pairs follow the object's own iteration order, which makes key order part of the comparison.
    // The key is copied by pointer and length, so it needs no terminating zero. Encoding the
    // values keeps "a&b=c" a single value, a%26b%3Dc, instead of something that looks like two
    // pairs.
    QStringList pairs;
    for (const auto &entry : tasks::tasksQuery(filters, page))
        pairs.append(
            QString::fromUtf8(QByteArray(entry.key().data(), qsizetype(entry.key().size()))) +
            QLatin1Char('=') +
            QString::fromLatin1(QUrl::toPercentEncoding(kjson::str(&entry.value()))));
    return pairs.join(QLatin1Char('&'));
}

} // namespace

class TstTasksModel : public QObject {
    Q_OBJECT
private slots:
    void queryKeepsTheServersOrderAndLeavesOutEmptyFilters_data()
    {
        // Values are streamed in the order of these columns. QTest stores a plain string literal
        // as a QString, so "" fits the text columns.
        QTest::addColumn<QString>("bucket");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first") << ""
                               << "" << 1 << "tab=mine&period=all&page=1&translation_watch=1";
        // The search is trimmed, so "  rel " is sent as rel. An empty bucket or a search of blanks
        // leaves its key out altogether instead of sending it empty.
        QTest::newRow("bucket and search")
            << "overdue"
            << "  rel " << 2
            << "tab=mine&period=all&due_bucket=overdue&q=rel&page=2&translation_watch=1";
        QTest::newRow("blank search")
            << ""
            << "   " << 1 << "tab=mine&period=all&page=1&translation_watch=1";
        QTest::newRow("encoded") << ""
                                 << "a&b=c" << 1
                                 << "tab=mine&period=all&q=a%26b%3Dc&page=1&translation_watch=1";
    }
    void queryKeepsTheServersOrderAndLeavesOutEmptyFilters()
    {
        QFETCH(QString, bucket);
        QFETCH(QString, search);
        QFETCH(int, page);
        QFETCH(QString, expected);
        // Tab and period are left at their defaults, which is where tab=mine and period=all come
        // from.
        tasks::TasksFilters filters;
        filters.dueBucket = bucket;
        filters.search = search;
        QCOMPARE(query(filters, page), expected);
    }

    void toleratesOtherKindsWhereListsAndNumbersBelong()
    {
        // An object, a text and a null all read as an empty list. In the mixed list only the entry
        // that is an object is kept, so three entries give one.
        const kjson::Object page = obj("{\"tabs\":{\"a\":1},\"kpis\":\"x\",\"sections\":null,"
                                       "\"periods\":[1,{\"value\":\"all\"},\"w\"]}");
        QVERIFY(tasks::list(page, "tabs").isEmpty());
        QVERIFY(tasks::list(page, "kpis").isEmpty());
        QVERIFY(tasks::list(page, "sections").isEmpty());
        QCOMPARE(tasks::list(page, "periods").size(), 1);
        // A count needs a real JSON number: 2.9 is cut to 2, while "3", true and null give none.
        // 1e300 does not fit an int and gives none too, where a plain cast would be undefined
        // behaviour.
        const kjson::Object counts =
            obj("{\"n\":3,\"t\":\"3\",\"f\":2.9,\"b\":true,\"z\":null,\"big\":1e300}");
        QCOMPARE(tasks::tasksCount(kjson::number(counts, "n")), std::optional<int>(3));
        QCOMPARE(tasks::tasksCount(kjson::number(counts, "t")), std::nullopt);
        QCOMPARE(tasks::tasksCount(kjson::number(counts, "f")), std::optional<int>(2));
        QCOMPARE(tasks::tasksCount(kjson::number(counts, "b")), std::nullopt);
        QCOMPARE(tasks::tasksCount(kjson::number(counts, "z")), std::nullopt);
        QCOMPARE(tasks::tasksCount(kjson::number(counts, "big")), std::nullopt);
        QCOMPARE(tasks::tasksCount(kjson::number(counts, "missing")), std::nullopt);
        // The fallback stands in for a missing or null member only; the text "3" comes through
        // unchanged.
        QCOMPARE(kjson::textOr(counts, "missing", QStringLiteral("0")), QStringLiteral("0"));
        QCOMPARE(kjson::textOr(counts, "z", QStringLiteral("0")), QStringLiteral("0"));
        QCOMPARE(kjson::textOr(counts, "t", QStringLiteral("0")), QStringLiteral("3"));
    }

    void pagingCountsMissingValuesAsOne()
    {
        // More pages follow when page is less than total_pages, each counting as 1 when absent: {}
        // compares 1 < 1 and gives false, total_pages 3 alone compares 1 < 3 and gives true, and
        // page 3 of 3 gives false.
        QVERIFY(!tasks::tasksHasMore(obj("{}")));
        QVERIFY(!tasks::tasksHasMore(obj("{\"page\":1}")));
        QVERIFY(tasks::tasksHasMore(obj("{\"total_pages\":3}")));
        QVERIFY(tasks::tasksHasMore(obj("{\"page\":2,\"total_pages\":3}")));
        QVERIFY(!tasks::tasksHasMore(obj("{\"page\":3,\"total_pages\":3}")));
    }

    void groupsFollowTheSectionsAndDropUnknownBuckets()
    {
        const kjson::Object page =
            kjson::parse(kFixture(QStringLiteral("tasks/page.json")))->as_object();
        // Groups refer to tasks by their index in this list, so rows must keep the order of the
        // items.
        QList<tasks::TasksRow> rows;
        for (const kjson::Object &item : tasks::list(page, "items"))
            rows.append(tasks::TasksRow::fromJson(item));
        const QList<tasks::TasksGroup> groups =
            tasks::tasksGroups(tasks::TasksPage::fromJson(page).sections, rows);
        QCOMPARE(groups.size(), 3);
        QCOMPARE(groups[0].section.key, QStringLiteral("overdue"));
        // These are row indexes, not task ids: 0 is the first item read and 2 the third.
        QCOMPARE(groups[0].tasks, QList<int>({0}));
        QCOMPARE(groups[2].tasks, QList<int>({2}));
        // Task 4 names no section: it is in no group.
        int listed = 0;
        for (const tasks::TasksGroup &g : groups)
            listed += int(g.tasks.size());
        // The first and last groups hold one task each, so a sum of 3 also proves that the middle
        // group holds exactly one.
        QCOMPARE(listed, 3);
    }

    void initialsAreGraphemes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("latin") << "carla"
                               << "c";
        QTest::newRow("blanks") << "   "
                                << "?";
        QTest::newRow("empty") << ""
                               << "?";
        // An initial is a whole user-perceived character, not one QChar. Here it is the letter
        // plus its combining accent, two UTF-16 units; the emoji below takes five, two surrogate
        // pairs around a joiner. Cutting at the first unit would break both. Case is kept, so
        // "carla" gives a small c.
        QTest::newRow("accent") << QStringLiteral("e\u0301va") << QStringLiteral("e\u0301");
        QTest::newRow("emoji") << QStringLiteral("\U0001F469\u200D\U0001F4BB Ana")
                               << QStringLiteral("\U0001F469\u200D\U0001F4BB");
        QTest::newRow("kanji") << QStringLiteral("佐藤") << QStringLiteral("佐");
    }
    void initialsAreGraphemes()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(tasks::taskInitial(name), initial);
    }

    void datesShowAndRead()
    {
        QCOMPARE(tasks::taskDateText(QString()), QStringLiteral("—"));
        // Month, day, hour and minute are padded to two digits. This is the form the create body
        // carries in due_at, and taskDateText and taskDateRead both accept it.
        const QString value = tasks::taskDateValue(QDate(2025, 3, 7), QTime(9, 5));
        QCOMPARE(value, QStringLiteral("2025-03-07T09:05"));
        QCOMPARE(tasks::taskDateText(value), QStringLiteral("2025/03/07 09:05"));
        QCOMPARE(tasks::taskDateRead(value)->date(), QDate(2025, 3, 7));
        // Text that is no date reads as none.
        QVERIFY(!tasks::taskDateRead(QStringLiteral("soon")));
        // For 2026-01-01 the bounds are 2025-01-01 and 2028-01-01, since addDays(1) carries
        // 2027-12-31 into the next year.
        QCOMPARE(tasks::taskPickFirst(QDate(2026, 1, 1)), QDate(2025, 1, 1));
        QCOMPARE(tasks::taskPickLast(QDate(2026, 1, 1)), QDate(2027, 12, 31).addDays(1));
    }

    void officialBodyCarriesPeopleInTheServersOrder()
    {
        tasks::TaskCreateInput input;
        input.scope = QStringLiteral("official");
        input.title = QStringLiteral("  Ligar  ");
        input.responsible = tasks::TaskAssignee::fromJson(obj("{\"id\":3,\"name\":\"Carla\"}"));
        // Secondary people keep the order in which they were added: 12 then 7 is sent as "12,7",
        // unsorted. Adding id 7 again returns false and leaves the list as it was.
        QVERIFY(tasks::taskAddSecondary(input.secondary,
                                        tasks::TaskAssignee::fromJson(obj("{\"id\":12}"))));
        QVERIFY(tasks::taskAddSecondary(input.secondary,
                                        tasks::TaskAssignee::fromJson(obj("{\"id\":7}"))));
        QVERIFY(!tasks::taskAddSecondary(input.secondary,
                                         tasks::TaskAssignee::fromJson(obj("{\"id\":7}"))));
        input.due = QStringLiteral("2025-03-07T09:05");
        // Comparing the serialized text fixes the order of the keys as well as their values. The
        // title is trimmed, the numeric id stays unquoted, and fields left blank are sent as empty
        // texts.
        QCOMPARE(QString::fromUtf8(kjson::serialize(tasks::taskCreateBody(input))),
                 QStringLiteral("{\"task_scope\":\"official\",\"title\":\"Ligar\","
                                "\"description\":\"\",\"status\":\"todo\",\"priority\":\"normal\","
                                "\"estimated_minutes\":\"\",\"assigned_user_id\":3,"
                                "\"secondary_user_ids\":\"12,7\",\"start_at\":\"\","
                                "\"due_at\":\"2025-03-07T09:05\",\"department\":\"\","
                                "\"recurrence_frequency\":\"none\"}"));
        // Without a responsible person the key is left out; the rest stays.
        input.responsible.reset();
        input.secondary.clear();
        const kjson::Object none = tasks::taskCreateBody(input);
        QVERIFY(!kjson::at(none, "assigned_user_id"));
        QCOMPARE(kjson::str(none, "secondary_user_ids"), QString());
        // The personal scope carries none of the official keys.
        input.scope = QStringLiteral("personal");
        // A responsible person and a department are set again, so their absence from the body
        // comes from the scope and not from empty input.
        input.responsible = tasks::TaskAssignee::fromJson(obj("{\"id\":3}"));
        input.department = QStringLiteral("Obras");
        const kjson::Object personal = tasks::taskCreateBody(input);
        QVERIFY(!kjson::at(personal, "assigned_user_id"));
        QVERIFY(!kjson::at(personal, "secondary_user_ids"));
        QVERIFY(!kjson::at(personal, "department"));
        // The official body above has twelve keys; without the person, the secondary people and
        // the department, nine remain.
        QCOMPARE(personal.size(), size_t(9));
    }

    void aPersonKeepsItsIdAsItCame_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("seen");
        // The id is kept twice: as text in id, and in sentId with its JSON kind. So 3 is sent back
        // as 3, "x7" keeps its quotes, and a missing id gives empty text and null.
        QTest::newRow("a number") << QByteArray("{\"id\":3,\"name\":\"Carla\",\"sub\":\"Obras\"}")
                                  << QStringLiteral("3 3 Carla Obras");
        QTest::newRow("a text") << QByteArray("{\"id\":\"x7\",\"name\":5}")
                                << QStringLiteral("x7 \"x7\" 5 ");
        QTest::newRow("no id") << QByteArray("{\"name\":\"Rui\"}") << QStringLiteral(" null Rui ");
    }

    void aPersonKeepsItsIdAsItCame()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, seen);
        const tasks::TaskAssignee person = tasks::TaskAssignee::fromJson(obj(json.constData()));
        QCOMPARE(person.id + u' ' + QString::fromUtf8(kjson::serialize(person.sentId)) + u' ' +
                     person.name + u' ' + person.sub,
                 seen);
    }

    void peopleMatchNameAndSub()
    {
        const QList<tasks::TaskAssignee> people = {
            tasks::TaskAssignee::fromJson(
                obj("{\"id\":1,\"name\":\"Carla Mendes\",\"sub\":\"Obras\"}")),
            tasks::TaskAssignee::fromJson(
                obj("{\"id\":2,\"name\":\"Bruno\",\"sub\":\"Comercial\"}"))};
        // The result lists positions in people, not the people themselves. A blank search matches
        // everyone, case is ignored, and "mendes obras" finds Carla although one word is in her
        // name and the other in her sub.
        QCOMPARE(tasks::taskPeopleMatching(people, QStringLiteral("  ")).size(), 2);
        QCOMPARE(tasks::taskPeopleMatching(people, QStringLiteral("OBRAS")).size(), 1);
        QCOMPARE(tasks::taskPeopleMatching(people, QStringLiteral("mendes obras")),
                 QList<qsizetype>{0});
        QCOMPARE(tasks::taskPeopleMatching(people, QStringLiteral("comercial")),
                 QList<qsizetype>{1});
        QCOMPARE(tasks::taskPeopleMatching(people, QStringLiteral("zz")).size(), 0);
    }

    void createdIdIsANumberOrZero_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // The column is qint64, so rows have to stream qint64(58); a bare 58 is an int and QTest
        // rejects the type.
        QTest::addColumn<qint64>("id");
        QTest::newRow("number") << QByteArray("{\"task_id\":58}") << qint64(58);
        QTest::newRow("double") << QByteArray("{\"task_id\":58.9}") << qint64(58);
        // Only a JSON number counts as an id. The text "58" gives 0, just as a missing or null id
        // does, so 0 means that no id was read.
        QTest::newRow("text") << QByteArray("{\"task_id\":\"58\"}") << qint64(0);
        QTest::newRow("missing") << QByteArray("{}") << qint64(0);
        QTest::newRow("null") << QByteArray("{\"task_id\":null}") << qint64(0);
    }
    void createdIdIsANumberOrZero()
    {
        QFETCH(QByteArray, answer);
        QFETCH(qint64, id);
        QCOMPARE(tasks::taskCreatedId(kjson::parse(answer)->as_object()), id);
    }
};

// These tests need no window system, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TstTasksModel)
#include "tst_tasks_model.moc"
