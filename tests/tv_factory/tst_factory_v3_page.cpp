// The factory V3 board's page without widgets: its processes with their counters and stage
// totals, the live totals, the columns' limits and keys, the key figures and the notices, over
// good and broken answers.
#include "json_fixture.h"

#include "kits/tv_factory/model/factory_v3_page.h"

#include <QTest>

using namespace factory_v3;

// Some rows hold a whole answer, others just one member that the test wraps into an answer.
// Several tests flatten the result into one list of texts or numbers, so the expected list depends
// on the sequence written in the test itself.
class TstFactoryV3Page : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shapes_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("notices");
        QTest::newRow("empty") << QByteArray("{}") << QStringList() << 0;
        // The answer breaks off after a member's name and reads like an empty one.
        QTest::newRow("no json") << QByteArray("{\"processes\":") << QStringList() << 0;
        QTest::newRow("lists that are no lists")
            << QByteArray(R"({"processes":{"key":"cut"},"notices":"x","kpi":[1]})") << QStringList()
            << 0;
        // Three maps stay, in their order: cut, the number 7 as text, and an empty map with an
        // empty key. Of the notices only the map counts.
        QTest::newRow("entries that are no maps are left out")
            << QByteArray(R"({"processes":[{"key":"cut"},"weld",null,{"key":7},{}],
                "notices":[1,{"type":"urgent"}]})")
            << QStringList{"cut", "7", ""} << 1;
    }
    void shapes()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QStringList, keys);
        QFETCH(int, notices);
        const FactoryV3Page page = FactoryV3Page::fromJson(answerOf(payload));
        QStringList got;
        for (const Process &process : page.processes)
            got << process.key;
        QCOMPARE(got, keys);
        QCOMPARE(int(page.notices.size()), notices);
    }

    void maxColumns_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("columns");
        QTest::newRow("number") << QByteArray("3") << 3;
        QTest::newRow("fraction") << QByteArray("2.9") << 2;
        // Zero and negative limits fall back to 4 columns, like the values below that aren't
        // numbers.
        QTest::newRow("zero") << QByteArray("0") << 4;
        QTest::newRow("negative") << QByteArray("-2") << 4;
        // Unlike the counters and key figures, the limit isn't read from a text: "3" gives 4.
        QTest::newRow("text") << QByteArray(R"("3")") << 4;
        QTest::newRow("null") << QByteArray("null") << 4;
        // 1e30 doesn't fit a 64-bit integer and falls back to 4. 5000000000 fits 64 bits but not
        // an int, so it is held at the largest int instead.
        QTest::newRow("huge") << QByteArray("1e30") << 4;
        QTest::newRow("past int") << QByteArray("5000000000") << 2147483647;
    }
    void maxColumns()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, columns);
        QCOMPARE(FactoryV3Page::fromJson(answerOf("{\"max_columns\":" + value + "}")).maxColumns,
                 columns);
    }

    void keys_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("texts") << QByteArray(R"(["cut","weld"])") << QStringList{"cut", "weld"};
        // Entries of another kind aren't dropped here, as they are among processes and notices.
        // Each becomes a text: null an empty one, and the nested list its JSON, ["a"].
        QTest::newRow("any entry as text") << QByteArray(R"([7,null,true,["a"]])")
                                           << QStringList{"7", "", "true", "[\u0022a\u0022]"};
        QTest::newRow("no list") << QByteArray(R"("cut")") << QStringList();
        // An empty value stands for a missing member. keys() then builds {}, since a member name
        // without a value would be broken JSON.
        QTest::newRow("missing") << QByteArray() << QStringList();
    }
    void keys()
    {
        QFETCH(QByteArray, value);
        QFETCH(QStringList, keys);
        const QByteArray json = value.isEmpty() ? "{}" : "{\"default\":" + value + "}";
        const kjson::Object payload = answerOf(json);
        QCOMPARE(FactoryV3Page::fromJson(payload).defaultKeys, keys);
        // The same value is read three ways, as the page's default member, by keyList on the bare
        // value and by selectedOf on an answer's selected member, and the results have to agree.
        QCOMPARE(keyList(kjson::at(payload, "default")), keys);
        const QByteArray answer = value.isEmpty() ? "{}" : "{\"selected\":" + value + "}";
        QCOMPARE(FactoryV3Page::selectedOf(answerOf(answer)), keys);
    }

    void process()
    {
        // The raw string leaves the escapes in the colours as they are, and the JSON reader turns
        // them into the # sign. The expected colours build the same sign with QChar(0x23).
        const FactoryV3Page page = FactoryV3Page::fromJson(answerOf(
            R"({"now_ms":"1000","kpi":{"in_progress":"3","people":2.5,"overdue":"x"},
                "notices":[{"type":"urgent","message":5}],
                "processes":[{"key":"cut","label":"Corte","icon":"fa-scissors",
                  "colors":{"base":"\u00230ea5e9","soft":"\u0023e0f2fe","on":7},
                  "counts":{"total":"6","running":2,"paused":1.9,"waiting":"many","late":1,
                    "problem":1,"material_items":4,"materials_late":0},
                  "st":{"no_st":1,"planned_minutes":"600","worked_minutes":300,
                    "worked_st_minutes":280,"remaining_minutes":300},
                  "running":[{"stage":{"active_count":"2","missing":true}},{"stage":[1]},3,
                    {"stage":{"active_count":1,"planned_minutes":60,"worked_minutes":"20"}}]},
                  {"key":"cut","label":"Second"}]})"));
        QCOMPARE(page.nowMs, 1000);
        // The text "3" gives 3 and 2.5 is cut to 2, while the text "x" and a figure that isn't in
        // the answer both give 0.
        QCOMPARE((QList<qint64>{page.figure("in_progress"), page.figure("people"),
                                page.figure("overdue"), page.figure("gone")}),
                 (QList<qint64>{3, 2, 0, 0}));
        QCOMPARE(page.notices.value(0).message, QStringLiteral("5"));
        const Process *cut = page.process(QStringLiteral("cut"));
        QVERIFY(cut);
        // The first of a key.
        QCOMPARE(cut->label, QStringLiteral("Corte"));
        // A key that no process has gives a null pointer, so callers have to check the result
        // before they use it.
        QVERIFY(!page.process(QStringLiteral("weld")));
        QCOMPARE(cut->icon, QStringLiteral("fa-scissors"));
        // The missing tint reads as an empty text, and the number 7 for on as the text "7".
        QCOMPARE((QStringList{cut->baseColor, cut->softColor, cut->tintColor, cut->onColor}),
                 (QStringList{QChar(0x23) + QStringLiteral("0ea5e9"),
                              QChar(0x23) + QStringLiteral("e0f2fe"), "", "7"}));
        QCOMPARE((QList<qint64>{cut->total, cut->running, cut->paused, cut->waiting, cut->late,
                                cut->problem, cut->materialItems, cut->materialsLate}),
                 (QList<qint64>{6, 2, 1, 0, 1, 1, 4, 0}));
        // The braces fill the totals by position: no_st, planned_minutes, the two equal 300s for
        // worked and remaining, then worked_st_minutes. Another sequence of members would shift
        // these values.
        QCOMPARE(cut->st, (StTotals{1, 600, 300, 300, 280}));
        // Entries that are no maps are left out; a stage that is no map reads as an empty one.
        QCOMPARE(cut->runningOrders.size(), 3);
        QCOMPARE(cut->runningOrders[0].stage.activeCount, 2);
        QVERIFY(cut->runningOrders[0].stage.missing);
        // The stage [1] has nobody active. The stray 3 takes no place in the list, so index 2
        // below is the answer's fourth entry.
        QCOMPARE(cut->runningOrders[1].stage.activeCount, 0);
        QCOMPARE(cut->runningOrders[2].stage.workedMinutes, 20.0);
    }

    void liveTotals_data()
    {
        QTest::addColumn<qint64>("now");
        // From 1000 to 181000 pass 180000 ms, or 3 minutes. Three people are active, so worked
        // grows by 9 to 309. One of them is on a stage with standard time, so stWorked goes from
        // 280 to 283 and remaining from 300 to 297.
        QTest::addColumn<qint64>("pageNow");
        // worked, stWorked, remaining
        QTest::addColumn<QList<double>>("totals");
        // Two people on a stage without standard time, one on a stage with 40 minutes left;
        // three minutes after the page.
        QTest::newRow("three minutes")
            << qint64(181000) << qint64(1000) << QList<double>{309, 283, 297};
        QTest::newRow("at the page time")
            << qint64(1000) << qint64(1000) << QList<double>{300, 280, 300};
        // A clock behind the page's time must not take minutes away; the totals stay as the page
        // gave them.
        QTest::newRow("before the page")
            << qint64(500) << qint64(1000) << QList<double>{300, 280, 300};
        // A page time of 0 counts as none. Measuring from it would add about three minutes for
        // each active person.
        QTest::newRow("no page time")
            << qint64(181000) << qint64(0) << QList<double>{300, 280, 300};
        // Past the plan the remaining time stops at the 40 minutes that were left.
        QTest::newRow("an hour") << qint64(3601000) << qint64(1000) << QList<double>{480, 340, 260};
    }
    // In the last row 60 minutes pass: worked gains 3 times 60 and reaches 480, stWorked gains 60
    // and reaches 340. The stage has 60 minutes planned and 20 worked, so remaining falls by only
    // 40, to 260.
    void liveTotals()
    {
        QFETCH(qint64, now);
        QFETCH(qint64, pageNow);
        QFETCH(QList<double>, totals);
        // The third stage has a plan but nobody active, so it must not move the totals.
        const Process process = Process::fromJson(answerOf(
            R"({"st":{"planned_minutes":600,"worked_minutes":300,"worked_st_minutes":280,
                "remaining_minutes":300},"running":[
                {"stage":{"active_count":2,"missing":true}},
                {"stage":{"active_count":1,"planned_minutes":60,"worked_minutes":20}},
                {"stage":{"active_count":0,"planned_minutes":60}}]})"));
        const StTotals live = process.liveTotals(now, pageNow);
        QCOMPARE((QList<double>{live.worked, live.stWorked, live.remaining}), totals);
        QCOMPARE(live.planned, 600.0);
    }

    void orders_data()
    {
        QTest::addColumn<QByteArray>("order");
        // id, before, has current, ready, stage problem, case label
        QTest::addColumn<QStringList>("facts");
        QTest::newRow("empty") << QByteArray("{}") << QStringList{"0", "0", "n", "n", "n", ""};
        QTest::newRow("texts for numbers") << QByteArray(R"({"id":"12","before":"3","ready":true})")
                                           << QStringList{"12", "3", "n", "y", "n", ""};
        QTest::newRow("fraction id")
            << QByteArray(R"({"id":12.7})") << QStringList{"12", "0", "n", "n", "n", ""};
        // ready needs the value true; the text "true" leaves it off, although numbers are accepted
        // as texts.
        QTest::newRow("word id") << QByteArray(R"({"id":"x","ready":"true"})")
                                 << QStringList{"0", "0", "n", "n", "n", ""};
        QTest::newRow("current and stage")
            << QByteArray(R"({"current":{"key":"weld"},"stage":{"problem":true},
                "case_state":{"label":"Reservado","color":"green"}})")
            << QStringList{"0", "0", "y", "n", "y", "Reservado"};
        // An empty current map counts as no current stage, even though the member is there.
        QTest::newRow("empty current, stage no map")
            << QByteArray(R"({"current":{},"stage":[1],"case_state":"x"})")
            << QStringList{"0", "0", "n", "n", "n", ""};
    }
    void orders()
    {
        QFETCH(QByteArray, order);
        QFETCH(QStringList, facts);
        const Order o = Order::fromJson(answerOf(order));
        // Turns a flag into y or n, so numbers, flags and the label fit into one list of texts.
        const auto yes = [](bool on) { return on ? QStringLiteral("y") : QStringLiteral("n"); };
        QCOMPARE((QStringList{QString::number(o.card.id), QString::number(o.before),
                              yes(o.hasCurrent), yes(o.ready), yes(o.stage.problem), o.caseLabel}),
                 facts);
    }

    void findsOrders()
    {
        const FactoryV3Page page = FactoryV3Page::fromJson(
            answerOf(R"({"processes":[{"key":"a","waiting":[{"id":5,"code":"A5"}],
                "running":[{"id":7,"code":"A7"}]},{"key":"b","paused":[{"id":5,"code":"B5"},3]},
                {"key":"c","running":{"id":9}}]})"));
        // Order 5 stands in two processes, and the first one wins: A5 among the waiting orders of
        // a, not B5 among the paused ones of b.
        QCOMPARE(page.order(5)->card.code, QStringLiteral("A5"));
        QCOMPARE(page.order(7)->card.code, QStringLiteral("A7"));
        // In process c running is a map, not a list, so order 9 isn't on the page.
        QVERIFY(!page.order(9));
        QCOMPARE(page.processes.value(1).pausedOrders.size(), 1);
    }

    void materials_data()
    {
        QTest::addColumn<QByteArray>("payload");
        // ticket ids of the first process's lines
        QTest::addColumn<QList<qint64>>("tickets");
        // This fragment has no outer braces; the rows add them together with their summaries.
        const QByteArray lines = R"("processes":[{"key":"cut","materials":[{"ticket_id":5},
            {"ticket_id":"6"},{"ticket_id":7},3,{"code":"none"}]}])";
        // A line stays only if its ticket has a summary that is a map, even an empty one. 5 and 6
        // pass, the summary of 7 is a list, the entry 3 is no map, and the line without an id
        // finds nothing under 0.
        QTest::newRow("summaries by ticket")
            << "{" + lines + R"(,"materials_by_ticket":{"5":{},"6":{"total":2},"7":[1]}})"
            << QList<qint64>{5, 6};
        QTest::newRow("no summaries") << "{" + lines + "}" << QList<qint64>();
        QTest::newRow("summaries no map")
            << "{" + lines + R"(,"materials_by_ticket":[{"5":{}}]})" << QList<qint64>();
        QTest::newRow("a ticket without id is ticket 0")
            << "{" + lines + R"(,"materials_by_ticket":{"0":{"total":1}}})" << QList<qint64>{0};
    }
    void materials()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QList<qint64>, tickets);
        const FactoryV3Page page = FactoryV3Page::fromJson(answerOf(payload));
        QList<qint64> got;
        // value(0) gives a default process when the list is empty, so a bad answer ends as a
        // mismatch below. The temporary lives through the loop because the range is a direct
        // member of it; a function call put in between could end that.
        for (const Material &material : page.processes.value(0).materials)
            got << material.ticketId;
        QCOMPARE(got, tickets);
    }

    void readAgainstTheLastPage_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray base = R"({"processes":[{"key":"cut","running":[
            {"id":1,"code":"A1","title":"Rampa"},{"id":2,"code":"A2","title":"Escada"}],
            "materials":[{"ticket_id":1,"code":"A1"},{"ticket_id":2,"code":"A2"}]},
            {"key":"weld","waiting":[{"id":3,"code":"A3","before":2}]}],
            "materials_by_ticket":{"1":{"total":1},"2":{"total":2}}})";
        QTest::newRow("the same answer") << base << base;
        QByteArray title = base;
        title.replace("Escada", "Guarda-corpo");
        QTest::newRow("an order changed") << base << title;
        QByteArray before = base;
        // Only the count before changes while code and title stay, so those two alone can't tell
        // that an order is unchanged.
        before.replace("\"before\":2", "\"before\":5");
        QTest::newRow("a waiting order moved on") << base << before;
        QByteArray summary = base;
        // The material's own map stays the same and only the summary of its ticket changes, so
        // comparing the line alone isn't enough to take it over.
        summary.replace("\"2\":{\"total\":2}", "\"2\":{\"total\":2,\"late\":1}");
        QTest::newRow("a ticket's summary changed") << base << summary;
        QByteArray swapped = base;
        // The name tmp keeps the keys apart during the exchange. Turning cut into weld directly
        // would leave two welds, and the next step would turn both into cut.
        swapped.replace("\"cut\"", "\"tmp\"")
            .replace("\"weld\"", "\"cut\"")
            .replace("\"tmp\"", "\"weld\"");
        QTest::newRow("processes swapped keys") << base << swapped;
        QByteArray fewer = base;
        // Only the entry among the running orders has a title, so the material of ticket 1 stays.
        // A2 moves from position 1 to 0.
        fewer.replace(R"({"id":1,"code":"A1","title":"Rampa"},)", "");
        QTest::newRow("an order went, the others moved up") << base << fewer;
        QTest::newRow("from an empty page") << QByteArray("{}") << base;
    }
    void readAgainstTheLastPage()
    {
        // What is taken from the page shown until now reads as the new answer read afresh.
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const FactoryV3Page last = FactoryV3Page::fromJson(answerOf(before));
        const FactoryV3Page fresh = FactoryV3Page::fromJson(answerOf(after));
        const FactoryV3Page next = FactoryV3Page::fromJson(answerOf(after), &last);
        const auto facts = [](const FactoryV3Page &page) {
            QStringList out;
            for (const Process &process : page.processes) {
                out << process.key;
                // The braces hold pointers, so the three lists are walked in a fixed sequence
                // without being copied.
                for (const QList<Order> *list :
                     {&process.runningOrders, &process.pausedOrders, &process.waitingOrders}) {
                    for (const Order &order : *list)
                        out << order.card.code + u'/' + order.card.title + u'/' +
                                   QString::number(order.before) + u'/' +
                                   QString::fromUtf8(order.source);
                }
                // The summary's counts stand beside the line's source, so a stale summary shows
                // even where the line is the same.
                for (const Material &material : process.materials)
                    out << QString::number(material.ticketId) + u'/' + material.code + u'/' +
                               QString::number(material.summary.total) + u'/' +
                               QString::number(material.summary.late) + u'/' +
                               QString::fromUtf8(material.source);
            }
            return out;
        };
        QCOMPARE(facts(next), facts(fresh));
    }

    void ticketSummary()
    {
        // A material is built from two maps, the line itself and the summary of its ticket, which
        // the page otherwise looks up in materials_by_ticket.
        const Material material = Material::fromJson(
            answerOf(R"({"ticket_id":"5","code":"OP-5","bucket":"paused","ready":true})"),
            answerOf(R"({"total":"3","late":1,"not_released":"x","to_order":2.5,
                "next_eta":"2025-03-08 10:00","next":{"eta_text":"Amanhã","eta_tone":"soon"},
                "items":[{"name":"Chapa","qty":2,"eta_text":"ontem","eta_days":-1.5},"x",
                {"name":"Tubo","eta_days":"-3"}]})"));
        QCOMPARE(material.ticketId, 5);
        QCOMPARE(material.code, QStringLiteral("OP-5"));
        QCOMPARE(material.bucket, QStringLiteral("paused"));
        QVERIFY(material.ready);
        const TicketSummary &summary = material.summary;
        QCOMPARE((QList<qint64>{summary.total, summary.late, summary.notReleased, summary.toOrder}),
                 (QList<qint64>{3, 1, 0, 2}));
        QCOMPARE(summary.nextEta, QStringLiteral("2025-03-08 10:00"));
        QVERIFY(summary.hasNext);
        QCOMPARE(summary.nextEtaText, QStringLiteral("Amanhã"));
        QCOMPARE(summary.nextEtaTone, QStringLiteral("soon"));
        QCOMPARE(summary.items.size(), 2);
        QCOMPARE(summary.items[0].qty, QStringLiteral("2"));
        // The days are optional and keep their sign and fraction, where the counts above are cut,
        // as to_order from 2.5 to 2.
        QCOMPARE(summary.items[0].etaDays, std::optional(-1.5));
        // Days in a text are no days.
        QVERIFY(!summary.items[1].etaDays);
        // An empty next counts as none, like an empty current in an order.
        QVERIFY(!TicketSummary::fromJson(answerOf(R"({"next":{}})")).hasNext);
    }
};

QTEST_GUILESS_MAIN(TstFactoryV3Page)
#include "tst_factory_v3_page.moc"
