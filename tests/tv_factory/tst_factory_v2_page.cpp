// The factory V2 board's page without widgets: key figures, notices, processes, the people
// working now and the orders that need attention, over good and broken answers.
#include "json_fixture.h"

#include "kits/tv_factory/model/factory_v2_page.h"

#include <QTest>

using namespace factory_v2;

// Qt Test calls a slot ending in _data before the slot of the same name, which then runs once for
// each row. Rows fill the columns in the order they were added, and QFETCH finds a column by name
// and type, so columns, row values and fetches have to change together.
class TstFactoryV2Page : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sizes_data()
    {
        QTest::addColumn<QByteArray>("payload");
        // notices, processes, now_working, attention
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("empty") << QByteArray("{}") << QList<int>{0, 0, 0, 0};
        QTest::newRow("no json") << QByteArray("not json") << QList<int>{0, 0, 0, 0};
        // Each member has a kind that can't be walked as a list: a text, a map, a number and null.
        // The kpi given as a list must not disturb the four sizes either.
        QTest::newRow("lists that are no lists")
            << QByteArray(R"({"notices":"x","processes":{},"now_working":3,"attention":null,
                "kpi":[1]})")
            << QList<int>{0, 0, 0, 0};
        // The kind of an entry decides, not its content, so an empty map still counts. notices
        // keeps {} and drops 1, processes drops "a", now_working keeps both maps, and attention
        // keeps one of three: 1, 1, 2, 1.
        QTest::newRow("entries that are no maps are left out")
            << QByteArray(R"({"notices":[{},1],"processes":["a",{}],"now_working":[{},{}],
                "attention":[null,{},"x"]})")
            << QList<int>{1, 1, 2, 1};
    }
    void sizes()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QList<int>, sizes);
        const FactoryV2Page page = FactoryV2Page::fromJson(answerOf(payload));
        // The inner parentheses keep the commas of the braced list from splitting the macro's
        // arguments. The casts let the braces compile where size() is wider than int.
        QCOMPARE((QList<int>{int(page.notices.size()), int(page.processes.size()),
                             int(page.nowWorking.size()), int(page.attention.size())}),
                 sizes);
    }

    void figures_data()
    {
        QTest::addColumn<QByteArray>("kpi");
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("value");
        QTest::newRow("number") << QByteArray(R"({"all":14})") << QStringLiteral("all")
                                << qint64(14);
        QTest::newRow("text") << QByteArray(R"({"paused":"3"})") << QStringLiteral("paused")
                              << qint64(3);
        // A fraction is cut, not rounded: 2.7 gives 2.
        QTest::newRow("fraction") << QByteArray(R"({"people":2.7})") << QStringLiteral("people")
                                  << qint64(2);
        QTest::newRow("missing") << QByteArray(R"({"all":1})") << QStringLiteral("overdue")
                                 << qint64(0);
        // Here missing is the name of a figure, not an absent one. Its text holds no number, so it
        // reads as 0.
        QTest::newRow("word") << QByteArray(R"({"missing":"many"})") << QStringLiteral("missing")
                              << qint64(0);
        QTest::newRow("list") << QByteArray(R"({"problem":[4]})") << QStringLiteral("problem")
                              << qint64(0);
        QTest::newRow("kpi no map") << QByteArray(R"("all")") << QStringLiteral("all") << qint64(0);
    }
    void figures()
    {
        QFETCH(QByteArray, kpi);
        QFETCH(QString, key);
        QFETCH(qint64, value);
        // The pieces join into one answer: {"all":14} becomes {"kpi":{"all":14}}. The value in a
        // row therefore has to be complete JSON by itself.
        const FactoryV2Page page =
            FactoryV2Page::fromJson(answerOf(QByteArray(R"({"kpi":)") + kpi + "}"));
        QCOMPARE(page.figure(key), value);
    }

    void processLabels()
    {
        const FactoryV2Page page = FactoryV2Page::fromJson(
            answerOf(R"({"processes":[{"key":"cut","label":"Cutting"},{"key":"weld"},
                {"key":7,"label":"Seven"}]})"));
        QCOMPARE(page.processLabel(QStringLiteral("cut")), QStringLiteral("Cutting"));
        // A process listed without a label gives an empty text. The key stands in only when no
        // process has it, as for paint below.
        QCOMPARE(page.processLabel(QStringLiteral("weld")), QString());
        // The key came as the number 7 and is found by its text.
        QCOMPARE(page.processLabel(QStringLiteral("7")), QStringLiteral("Seven"));
        QCOMPARE(page.processLabel(QStringLiteral("paint")), QStringLiteral("paint"));
    }

    void entries()
    {
        // One answer mixes numbers given as texts, texts given as numbers and nested members of
        // the wrong kind. The second entries of now_working and attention hold the broken nested
        // members.
        const FactoryV2Page page = FactoryV2Page::fromJson(answerOf(
            R"({"notices":[{"type":"urgent","message":5}],
                "now_working":[{"id":"9","code":"OS-9","icon":"fa-fire","stage":"Weld",
                "since_ms":1700000000000,"since_hm":"08:10","person":{"name":"Ana","photo":"a"}},
                {"person":"Ana"}],
                "attention":[{"id":3,"exec":"2","code":"OS-3","title":"Door","stage":"Paint",
                "stage_icon":"fa-brush","problem":true,"overdue":"true","problem_since_ms":"5",
                "paused_since_ms":null,"flags":[{"key":"problem","label":"P"},2],
                "deadline":{"tone":"late"}},{"deadline":"soon","flags":"x"}]})"));
        QCOMPARE(page.notices.first().type, QStringLiteral("urgent"));
        QCOMPARE(page.notices.first().message, QStringLiteral("5"));

        const WorkingEntry &w = page.nowWorking.at(0);
        QCOMPARE(w.id, 9);
        QCOMPARE(w.code, QStringLiteral("OS-9"));
        QCOMPARE(w.icon, QStringLiteral("fa-fire"));
        QCOMPARE(w.sinceMs, Q_INT64_C(1700000000000));
        QCOMPARE(w.sinceHm, QStringLiteral("08:10"));
        QCOMPARE(w.personName, QStringLiteral("Ana"));
        QCOMPARE(kjson::str(w.person, "photo"), QStringLiteral("a"));
        // A person that is no map reads as an empty one.
        QVERIFY(page.nowWorking.at(1).person.empty());
        QCOMPARE(page.nowWorking.at(1).personName, QString());

        const AttentionEntry &a = page.attention.at(0);
        QCOMPARE(a.id, 3);
        QCOMPARE(a.exec, 2);
        QVERIFY(a.problem);
        QVERIFY(!a.overdue); // the literal true only
        QCOMPARE(a.problemSinceMs, 5);
        // A null time reads as 0, while the text "5" above reads as 5.
        QCOMPARE(a.pausedSinceMs, 0);
        QCOMPARE(a.flags.size(), 1);
        QCOMPARE(kjson::str(a.deadline, "tone"), QStringLiteral("late"));
        QVERIFY(page.attention.at(1).deadline.empty());
        QVERIFY(page.attention.at(1).flags.isEmpty());
    }

    void orders_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<qint64>("nowMs");
        QTest::newRow("none") << QByteArray("{}") << QStringList() << qint64(0);
        // A single map isn't taken as a list of one order. now_ms is read on its own, so the text
        // "12" still gives 12.
        QTest::newRow("cards no list")
            << QByteArray(R"({"cards":{"code":"A"},"now_ms":"12"})") << QStringList() << qint64(12);
        // Of five entries the three maps stay, in their order: code A, the number 7 as text, and
        // an empty map with an empty code. now_ms is cut from 1.5 to 1.
        QTest::newRow("entries that are no maps are left out")
            << QByteArray(R"({"cards":[{"code":"A"},3,null,{"code":7},{}],"now_ms":1.5})")
            << QStringList{"A", "7", ""} << qint64(1);
        QTest::newRow("now that is no number")
            << QByteArray(R"({"cards":[],"now_ms":"soon"})") << QStringList() << qint64(0);
    }
    void orders()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QStringList, codes);
        QFETCH(qint64, nowMs);
        const FactoryV2Page page = FactoryV2Page::fromJson(answerOf(payload));
        QStringList got;
        for (const Order &order : page.orders)
            got << order.card.code;
        QCOMPARE(got, codes);
        QCOMPARE(page.nowMs, nowMs);
    }

    void readAgainstTheLastPage_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // The rows below change copies of this text, so each pattern has to match it byte for
        // byte. A pattern that finds nothing leaves the copy as it was, and its row merely repeats
        // the first one.
        const QByteArray base = R"({"now_ms":5,"cards":[
            {"id":1,"code":"A1","title":"Rampa","overdue":true},
            {"id":2,"code":"A2","title":"Escada","stages":[{"key":"cut","label":"Corte"}]},
            {"id":3,"code":"A3","title":"Porta"}]})";
        QTest::newRow("the same answer") << base << base;
        QByteArray title = base;
        title.replace("Escada", "Guarda-corpo");
        QTest::newRow("an order changed") << base << title;
        QByteArray flag = base;
        // Only a flag of order 1 differs, so trueMembers must lose overdue although id, code and
        // title are unchanged.
        flag.replace("\"overdue\":true", "\"overdue\":false");
        QTest::newRow("a flag went") << base << flag;
        QByteArray fewer = base;
        // The comma goes with the order, which keeps the list valid JSON. Orders 2 and 3 now sit
        // at positions 0 and 1, where other orders stood last time.
        fewer.replace(R"({"id":1,"code":"A1","title":"Rampa","overdue":true},)", "");
        QTest::newRow("an order went, the others moved up") << base << fewer;
        QByteArray more = base;
        // The stray text takes a position in the answer but yields no order. Order 1 is now third
        // in the answer and second on the page, where it was first in both before.
        more.replace(R"("cards":[)", R"("cards":["x",{"id":9,"code":"A9"},)");
        QTest::newRow("an order and a stray entry came first") << base << more;
        QTest::newRow("from an empty page") << QByteArray("{}") << base;
        QTest::newRow("to an empty page") << base << QByteArray("{}");
    }
    void readAgainstTheLastPage()
    {
        // What is taken from the page shown until now reads as the new answer read afresh.
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const FactoryV2Page last = FactoryV2Page::fromJson(answerOf(before));
        const FactoryV2Page fresh = FactoryV2Page::fromJson(answerOf(after));
        const FactoryV2Page next = FactoryV2Page::fromJson(answerOf(after), &last);
        // Writes an order as one line, so a mismatch shows which order differs. The list keeps the
        // page's sequence, so orders in the wrong sequence fail as well.
        const auto facts = [](const FactoryV2Page &page) {
            QStringList out;
            for (const Order &order : page.orders)
                out << QString::number(order.card.id) + u'/' + order.card.code + u'/' +
                           order.card.title + u'/' + order.trueMembers.join(u',') + u'/' +
                           order.searchText + u'/' + QString::fromUtf8(order.source);
            return out;
        };
        QCOMPARE(facts(next), facts(fresh));
        QCOMPARE(next.nowMs, fresh.nowMs);
    }

    void statusMembers_data()
    {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("set");
        QTest::newRow("true") << QByteArray(R"({"overdue":true})") << "overdue" << true;
        QTest::newRow("any member") << QByteArray(R"({"no_time":true})") << "no_time" << true;
        QTest::newRow("false") << QByteArray(R"({"overdue":false})") << "overdue" << false;
        // Only the JSON value true sets a member; the number 1 and the text "true" below don't.
        QTest::newRow("one") << QByteArray(R"({"problem":1})") << "problem" << false;
        QTest::newRow("text") << QByteArray(R"({"missing":"true"})") << "missing" << false;
        QTest::newRow("missing") << QByteArray(R"({"problem":true})") << "overdue" << false;
    }
    void statusMembers()
    {
        QFETCH(QByteArray, order);
        QFETCH(QString, member);
        QFETCH(bool, set);
        QCOMPARE(Order::fromJson(answerOf(order)).isTrue(member), set);
    }

    void searchText_data()
    {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QString>("text");
        // Code, title and client are joined by spaces even when empty: three empty parts leave two
        // spaces.
        QTest::newRow("empty") << QByteArray("{}") << QStringLiteral("  ");
        // The text is in lower case: code, title and client, then for each stage its label, the
        // names in assigned_people, the entries of assigned and the names in active_people. The 4
        // in assigned counts as a name, while "x" among the people and the stage 7 add nothing.
        QTest::newRow("order and stages")
            << QByteArray(R"({"code":"OP-1","title":"Porta","client":"ACME","stages":[
                {"label":"Corte","assigned_people":[{"name":"Ana"},"x"],"assigned":["Rui",4],
                 "active_people":[{"name":"Eva"}]},7,{"label":"Solda"}]})")
            << QStringLiteral("op-1 porta acme corte ana rui 4 eva solda");
        // Title and client are missing, and their empty parts leave three spaces between a and b.
        // The text in assigned and the map in active_people add no names.
        QTest::newRow("people that are no maps, names that are no list")
            << QByteArray(R"({"code":"A","stages":[{"label":"B","assigned":"Rui",
                "active_people":{"name":"Eva"}}]})")
            << QStringLiteral("a   b");
    }
    void searchText()
    {
        QFETCH(QByteArray, order);
        QFETCH(QString, text);
        QCOMPARE(Order::fromJson(answerOf(order)).searchText, text);
    }

    void orderFacts()
    {
        const Order order = Order::fromJson(answerOf(
            R"({"id":"12","exec":4,"status":"paused","problem":true,"overdue":"yes",
                "priority":true,"running_people":"2","worked_minutes":"90",
                "current":{"key":"weld"},"owner":{"name":"Ana"},
                "flags":[{"key":"problem","label":"P"},"x"],"deadline":{"tone":"late"}})"));
        QCOMPARE(order.card.id, 12);
        QCOMPARE(order.card.exec, 4);
        QCOMPARE(order.card.status, QStringLiteral("paused"));
        // overdue holds the text "yes", which isn't the value true, so only problem and priority
        // are set.
        QCOMPARE((QList<bool>{order.card.problem, order.card.overdue, order.card.priority}),
                 (QList<bool>{true, false, true}));
        QCOMPARE(order.card.runningPeople, 2);
        QCOMPARE(order.card.workedMinutes, 90.0);
        QCOMPARE(order.card.currentKey, QStringLiteral("weld"));
        QCOMPARE(order.card.owner.name, QStringLiteral("Ana"));
        QCOMPARE(order.card.flags.size(), 1);
        QCOMPARE(order.card.flags.value(0).key, QStringLiteral("problem"));
        QCOMPARE(kjson::str(order.deadline, "tone"), QStringLiteral("late"));
        // The sequence counts too: problem stands before priority, as in the answer. Sorted by
        // name they would be the other way round.
        QCOMPARE(order.trueMembers, (QStringList{"problem", "priority"}));
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The class is declared in this
// source file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TstFactoryV2Page)
#include "tst_factory_v2_page.moc"
