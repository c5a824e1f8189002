// The TV boards' pages read from board maps: complete, partial, wrongly typed and broken maps,
// each described in one line, without widgets.
#include "json_fixture.h"
#include "test_support.h"

#include "kits/tv_boards/model/board_answer.h"
#include "kits/tv_boards/model/capacity_page.h"
#include "kits/tv_boards/model/department_page.h"
#include "kits/tv_boards/model/factory_page.h"
#include "kits/tv_boards/model/flow_page.h"
#include "kits/tv_boards/model/stock_page.h"
#include "kits/tv_boards/model/workload_page.h"

#include <QTest>

namespace {

/// A capacity page in one line: the head, the situation, the queue, each order, the decision,
/// each scenario, the crew and the footer.
QString describe(const tvb::CapacityPage &page)
{
    // Empty fields stay in the list as empty parts, so each value keeps its place in the line and
    // a text that lands in the wrong field shows up.
    QStringList parts{page.logo, page.title, page.subtitle, page.date};
    parts << QStringLiteral("%1 %2/%3/%4")
                 .arg(page.signalOk ? QStringLiteral("ok") : QStringLiteral("alert"),
                      page.signalLabel, page.signalValue, page.signalText);
    for (const tvb::CapacityMetric &m : page.metrics)
        parts << QStringLiteral("m %1=%2 (%3) %4/%5")
                     .arg(m.label, m.value, m.sub, m.tone, m.valueTone);
    // Each chained `arg` fills the lowest numbers still open: three texts take %1 to %3, the page
    // size %4 and the labels %5 to %7. Reordering the calls would swap the values without any
    // error.
    parts << QStringLiteral("q %1/%2/%3 x%4 [%5|%6|%7]")
                 .arg(page.queueTitle, page.queueSub, page.queueEmpty)
                 .arg(page.pageSize)
                 .arg(page.dueLabel, page.stageLabel, page.recommendLabel);
    for (const tvb::CapacityOrder &o : page.orders) {
        QStringList tags;
        // A tag is written as icon, colon and text, with "!" for a warning: "weight:1 t!". A tag
        // without an icon begins with the colon.
        for (const tvb::CapacityTag &t : o.tags)
            tags << t.icon + u':' + t.text + (t.warn ? QStringLiteral("!") : QString());
        QStringList people;
        for (const tvb::CapacityPerson &p : o.people)
            people << p.name + u'@' + p.photo;
        // "%12%" is the twelfth value followed by a plain percent sign, so 38.5 reads "38.5%".
        // Overtime has three forms: "~" when there is none, a text ending in "!" when it is
        // needed, and one ending in "." when it is not. "Absent" and "present but not needed"
        // therefore stay apart.
        parts << QStringLiteral("o %1(%2) %3 %4 [%5] due=%6%7 ot=%8 %9 %10 %11 %12% {%13}")
                     .arg(o.ref, o.risk, o.riskLabel, o.title, tags.join(u','), o.due,
                          o.late ? QStringLiteral("!") : QString(),
                          o.overtime ? o.overtime->text + (o.overtime->need ? u'!' : u'.')
                                     : QStringLiteral("~"),
                          o.forecast)
                     .arg(o.step, o.remaining)
                     .arg(o.progress)
                     .arg(people.join(u','));
    }
    parts << QStringLiteral("d %1/%2 %3/%4 %5=%6")
                 .arg(page.decisionTitle, page.decisionSub, page.headline, page.decisionText,
                      page.overtimeLabel, page.overtimeValue);
    // The title gets a part of its own even when no scenario follows, so an empty page still shows
    // "s " here.
    parts << QStringLiteral("s %1").arg(page.scenariosTitle);
    for (const tvb::CapacityScenario &s : page.scenarios)
        parts << QStringLiteral("s %1 %2 %3 %4 %5 %6 %7")
                     .arg(s.key, s.label, s.date, s.workers, s.workersLabel, s.overtime,
                          s.overtimeLabel);
    QStringList crew;
    for (const tvb::CapacityPerson &p : page.crew)
        crew << p.name + u'@' + p.photo;
    QStringList coverage;
    for (const tvb::CapacityCoverage &c : page.coverage)
        coverage << c.label + u'=' + c.value;
    // People and coverage stand in separate braces, so an empty list shows as "{}" and cannot be
    // mistaken for the other one.
    parts << QStringLiteral("c %1 {%2} {%3}")
                 .arg(page.crewTitle, crew.join(u','), coverage.join(u','));
    parts << QStringLiteral("f %1/%2 %3ms").arg(page.updated, page.method).arg(page.pageMs);
    return parts.join(u" | ");
}

/// A factory page in one line: logo and language, the texts sorted, the notices, the counters,
/// the grid's columns, rows and period, the data time, then each card with its stages.
QString describe(const tvb::FactoryPage &page)
{
    // The language is kept only as a yes or no for "pt"; whatever else the map said appears as
    // "-".
    QStringList parts{page.logo, page.pt ? QStringLiteral("pt") : QStringLiteral("-")};
    // Sorting the keys makes the line independent of the order in which the map hands them out.
    QStringList keys = page.copy.keys();
    keys.sort();
    QStringList texts;
    // A key with an empty text is written as "blank=", which differs from a key that was not kept
    // at all.
    for (const QString &key : keys)
        texts << key + u'=' + page.copy.value(key);
    parts << u'{' + texts.join(u',') + u'}';
    for (const tvb::FactoryNotice &n : page.notices)
        parts << QStringLiteral("n %1:%2").arg(n.type, n.message);
    QStringList kpi;
    // The counters are read by fixed names in a fixed order. One the map lacks prints as 0, and a
    // counter under any other name would not appear in the line.
    for (const char *key : {"all", "in_progress", "paused", "overdue", "missing"})
        kpi << QString::number(page.kpi.value(QLatin1String(key)));
    parts << QStringLiteral("k %1").arg(kpi.join(u'/'));
    parts << QStringLiteral("g %1x%2 %3ms %4")
                 .arg(page.columns)
                 .arg(page.rows)
                 .arg(page.rotateMs)
                 .arg(page.updated);
    for (const tvb::FactoryCard &c : page.cards) {
        QStringList stages;
        // Two lists of names follow each stage: "now" for the people active on it and "as" for
        // those assigned. An empty list leaves its brackets standing.
        for (const tvb::FactoryStage &st : c.stages)
            stages << QStringLiteral("%1:%2:%3%4 now[%5] as[%6]")
                          .arg(st.key, st.status, st.label,
                               st.problem ? QStringLiteral("!") : QString(),
                               st.activePeople.join(u','), st.assigned.join(u','));
        // " late" and " missing" bring their own leading blank, so a card without them has no gap
        // after the client. The last pair puts completed before required: 4 of 10 reads "4/10".
        parts << QStringLiteral("c %1 %2 %3 %4 %5%6%7 %8/%9/%10 %11/%12 [%13]")
                     .arg(c.code, c.status, c.due, c.title, c.client,
                          c.overdue ? QStringLiteral(" late") : QString(),
                          c.missing ? QStringLiteral(" missing") : QString())
                     .arg(c.plannedMinutes)
                     .arg(c.workedMinutes)
                     .arg(c.remainingMinutes)
                     .arg(c.completed)
                     .arg(c.required)
                     .arg(stages.join(u';'));
    }
    return parts.join(u" | ");
}

/// A department page in one line: logo, language, texts and totals sorted, the data time and
/// period, then each department with its KPI chips and tasks.
QString describe(const tvb::DepartmentPage &page)
{
    QStringList parts{page.logo, page.lang};
    QStringList keys = page.copy.keys();
    keys.sort();
    QStringList texts;
    for (const QString &key : keys)
        texts << key + u'=' + page.copy.value(key);
    parts << u'{' + texts.join(u',') + u'}';
    keys = page.totals.keys();
    keys.sort();
    // The list is used again for the totals. Without the clearing, the texts of the first block
    // would be repeated in the second.
    texts.clear();
    for (const QString &key : keys)
        texts << key + u'=' + QString::number(page.totals.value(key));
    parts << u'{' + texts.join(u',') + u'}';
    parts << QStringLiteral("%1 %2ms").arg(page.updated).arg(page.pageMs);
    // Departments, chips and tasks are written in the order the page holds them, unsorted, so
    // their order is part of what is compared.
    for (const tvb::Department &d : page.departments) {
        parts << QStringLiteral("d %1 %2 %3/%4").arg(d.key, d.label).arg(d.count).arg(d.overdue);
        for (const tvb::DepartmentKpi &k : d.kpis)
            parts << QStringLiteral("k %1 %2 %3 %4/%5/%6")
                         .arg(k.tone, k.icon, k.label)
                         .arg(k.count)
                         .arg(k.items)
                         .arg(k.overdue);
        // The nine texts are filled in by one call, and the numbers go into a second string that
        // counts from %1 again. A title that happened to contain "%1" therefore cannot swallow a
        // number. The "+" or "-" after "items=" tells whether the task has an items block at all,
        // which a count of 0 would leave open.
        for (const tvb::DepartmentTask &t : d.tasks)
            parts << QStringLiteral("t #%1 os=%2 %3 %4@%5 [%6] %7 %8 %9")
                             .arg(t.id, t.order, t.title, t.person, t.photo, t.section, t.priority,
                                  t.tone, t.situation) +
                         QStringLiteral(" due=%1 at=%2 items=%3 [%4] %5x%6")
                             .arg(t.dueMs)
                             .arg(t.createdMs)
                             .arg(t.hasItems ? QStringLiteral("+") : QStringLiteral("-"))
                             .arg(t.thumbs.join(u','))
                             .arg(t.itemsCount)
                             .arg(t.itemsQty);
    }
    return parts.join(u" | ");
}

/// A flow item in one line: its texts, then its numbers.
QString describe(const tvb::FlowItem &i)
{
    // `value` is the text to show and `amount` the number read from the same entry: 12 appears in
    // both places, while "x" appears as text with an amount of 0. An item that has nothing but the
    // value "x" reads "///x/////// 0 0".
    return QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8/%9/%10")
               .arg(i.tone, i.icon, i.label, i.value, i.note, i.title, i.meta, i.code, i.status)
               .arg(i.unit) +
           QStringLiteral("/%1 %2 %3").arg(i.text).arg(i.amount).arg(i.progress);
}

QString describe(const QList<tvb::FlowItem> &items)
{
    QStringList parts;
    // The call inside the loop takes the overload for a single item, which therefore has to be
    // declared above this one.
    for (const tvb::FlowItem &item : items)
        parts << describe(item);
    return u'[' + parts.join(u',') + u']';
}

/// A flow page in one line: the head, the texts, the sections, the lists, the lanes and the
/// gauge.
QString describe(const tvb::FlowPage &page)
{
    // The four head texts are joined by slashes into one part, so an empty head reads "///". The
    // colour's `name()` is "#rrggbb" in lower case, whatever the spelling in the map.
    QStringList parts{page.panel, page.period, page.updated,
                      QStringList{page.code, page.icon, page.title, page.subtitle}.join(u'/'),
                      page.accent.name()};
    QStringList copy;
    for (auto it = page.copy.cbegin(); it != page.copy.cend(); ++it)
        copy << it.key() + u'=' + it.value();
    // Here the finished "key=value" texts are sorted instead of the keys, because the loop walks
    // the map directly.
    copy.sort();
    parts << u'{' + copy.join(u',') + u'}';
    QStringList sections;
    for (auto it = page.sections.cbegin(); it != page.sections.cend(); ++it)
        sections << it.key() + u'=' + it.value().join(u';');
    sections.sort();
    parts << u'{' + sections.join(u',') + u'}';
    // The five lists come without names, so only their order tells them apart: counters, side,
    // rows, steps, legend.
    parts << describe(page.kpis) << describe(page.side) << describe(page.rows)
          << describe(page.steps) << describe(page.legend);
    // A lane without items still appears, as "doing=[]", which keeps it apart from a lane the map
    // did not name.
    QStringList lanes;
    for (auto it = page.lanes.cbegin(); it != page.lanes.cend(); ++it)
        lanes << it.key() + u'=' + describe(it.value());
    lanes.sort();
    parts << u'{' + lanes.join(u',') + u'}';
    parts
        << QStringLiteral("%1 %2/%3").arg(page.coverage).arg(page.coverageText, page.coverageLabel);
    return parts.join(QStringLiteral(" | "));
}

/// A stock row in one line: name, photo, person, unit, order, the movement's time, direction and
/// id, level, state, arrival, due day, the four quantities and the flags.
QString describe(const tvb::StockRow &r)
{
    // Two format strings are joined, each counting from %1. The three flags at the end have fixed
    // places, with "-" for one that is not set: "O--" is overdue and "-S-" is a shortage.
    return QStringLiteral("%1@%2 %3 %4 #%5 %6 %7 %8 %9")
               .arg(r.name, r.photo, r.person, r.unit, r.order, r.at, r.direction, r.eventId,
                    r.level) +
           QStringLiteral(" %1 %2 %3 %4/%5/%6/%7 %8%9%10")
               .arg(r.state, r.eta, r.due)
               .arg(r.quantity)
               .arg(r.after)
               .arg(r.balance)
               .arg(r.minimum)
               .arg(r.overdue ? QStringLiteral("O") : QStringLiteral("-"),
                    r.shortage ? QStringLiteral("S") : QStringLiteral("-"),
                    r.sameUnit ? QStringLiteral("U") : QStringLiteral("-"));
}

/// A stock page in one line: logo, language, period, texts, figures and stages sorted, data
/// time, the spotlight ("~" for none), then each list's rows.
QString describe(const tvb::StockPage &page)
{
    // One lambda serves the map of texts and the two maps of numbers: `QVariant` turns either kind
    // of value into text, so 2.5 prints as "2.5".
    const auto sorted = [](const auto &map) {
        QStringList keys = map.keys();
        keys.sort();
        QStringList out;
        for (const QString &key : keys)
            out << key + u'=' + QVariant(map.value(key)).toString();
        return u'{' + out.join(u',') + u'}';
    };
    QStringList parts{page.logo,
                      page.lang,
                      QString::number(page.pageMs) + QStringLiteral("ms"),
                      sorted(page.copy),
                      sorted(page.kpi),
                      sorted(page.stages),
                      page.at};
    parts << (page.latest ? describe(*page.latest) : QStringLiteral("~"));
    // All four lists are written with their index even when empty, so a row in the wrong list is
    // noticed. By the complete row below, 0 holds movements, 1 alerts, 2 purchases and 3 orders.
    for (int list = 0; list < 4; ++list) {
        QStringList rows;
        for (const tvb::StockRow &row : page.lists[size_t(list)])
            rows << describe(row);
        parts << QString::number(list) + QStringLiteral(": ") + rows.join(QStringLiteral(" ; "));
    }
    return parts.join(u" | ");
}

/// A workload page in one line: variant, language, logo, texts sorted, colours, period and
/// production-only mark, the periods with their days, today and the data time, then each group
/// with its blocks (sorted), days, orders and sources.
QString describe(const tvb::WorkloadPage &page)
{
    QStringList keys = page.copy.keys();
    keys.sort();
    QStringList texts;
    for (const QString &key : keys)
        texts << key + u'=' + page.copy.value(key);
    QStringList parts{page.production ? QStringLiteral("production") : QStringLiteral("standard"),
                      page.lang, page.logo, u'{' + texts.join(u',') + u'}'};
    // The mark " only" brings its own blank and disappears when it is not set, as in "15000ms".
    parts << QStringLiteral("[%1] %2ms%3")
                 .arg(page.colors.join(u','))
                 .arg(page.rotateMs)
                 .arg(page.productionOnly ? QStringLiteral(" only") : QString());
    // Unlike the texts, the periods are not sorted, so the order the page gives them is compared
    // too. The days of one period are joined by "~".
    QStringList periods;
    for (const tvb::WorkloadPeriod &p : page.periods)
        periods << p.key + u'=' + p.days.join(u'~');
    parts << periods.join(u',') << page.today << page.updated;
    for (const tvb::WorkloadGroup &g : page.groups) {
        QStringList blocks;
        QStringList names = g.metrics.keys();
        names.sort();
        for (const QString &name : names) {
            // The block is fetched through the group's `metric` and not straight from the map, so
            // that lookup is exercised as well.
            const tvb::WorkloadBlock b = g.metric(name);
            blocks << QStringLiteral("%1:%2/%3/%4/%5/%6")
                          .arg(name)
                          .arg(b.minutes)
                          .arg(b.totalMinutes)
                          .arg(b.workedMinutes)
                          .arg(b.count)
                          .arg(b.missing);
        }
        // Each day is written as its minutes, "+", and the minutes worked: "2025-03-03=120+30".
        // The loop follows the keys of `days`, so a day that has worked minutes alone would not
        // show, and one without worked minutes gets "+0".
        QStringList days;
        QStringList dayKeys = g.days.keys();
        dayKeys.sort();
        for (const QString &d : dayKeys)
            days << d + u'=' + QString::number(g.days.value(d)) + u'+' +
                        QString::number(g.daysWorked.value(d));
        QStringList orders;
        for (const tvb::WorkloadOrder &o : g.orders)
            orders << QStringLiteral("%1 %2%3 %4/%5/%6")
                          .arg(o.code, o.due, o.missing ? QStringLiteral("!") : QString())
                          .arg(o.plannedMinutes)
                          .arg(o.workedMinutes)
                          .arg(o.remainingMinutes);
        // The two source counts are texts, not numbers: a group without sources ends in a bare
        // "/", where numbers would give "0/0".
        parts << QStringLiteral("g %1 %2%3 {%4} {%5} [%6] %7/%8")
                     .arg(g.key, g.label, g.blank ? QStringLiteral(" blank") : QString(),
                          blocks.join(u','), days.join(u','), orders.join(u';'), g.sourceOrders,
                          g.sourceTasks);
    }
    return parts.join(u" | ");
}

} // namespace

// Sends JSON bytes through `answerOf` and the `fromJson` of a page, flattens the result with the
// `describe` overload for its type, and compares it with one expected line. For most pages the
// rows go from bytes that cannot be parsed over an empty map and blocks of the wrong kind to a
// complete map, then to figures out of range. Since the line spells out the page, a change to a
// default, a bound or a `describe` overload has to be followed in the expected texts.
class TstTvBoardPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void capacityPage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");

        // This line fixes the defaults: the signal is on alert, a queue page holds 5 orders and a
        // page stays for 12000 ms. The rows without usable input all expect exactly this.
        const QString empty = QStringLiteral(" |  |  |  | alert // | q // x5 [||] | d / / = | s  | "
                                             "c  {} {} | f / 12000ms");
        QTest::newRow("no json") << QByteArray("not json") << empty;
        // Valid JSON whose root is a list is treated like bytes that do not parse: the page keeps
        // its defaults.
        QTest::newRow("a list") << QByteArray("[1, 2]") << empty;
        QTest::newRow("empty") << QByteArray("{}") << empty;
        // Each block has a kind the reader does not expect and counts as absent, so the result
        // equals that of an empty map.
        QTest::newRow("blocks of the wrong kind")
            << QByteArray("{\"signal\": [1], \"metrics\": {\"a\": 1}, \"queue\": \"x\", "
                          "\"decision\": 3, \"scenarios\": null, \"crew\": true, "
                          "\"footer\": []}")
            << empty;
        // Numbers may come as texts, even with blanks around them: "3" and " 38.5 " are read. A
        // period of 15000.9 loses its fraction. Flags need a real JSON true: `warn` 1 and `late`
        // "true" leave no "!". Entries that are no objects, such as the metric 7 and the person
        // "Bruno", are dropped, and an empty `zangyo` counts as none. A null label becomes an
        // empty text, and a progress of true becomes 0.
        QTest::newRow("complete")
            << QByteArray(
                   "{\"logo\": \"/l.png\", \"title\": \"Cap\", \"subtitle\": \"Sub\", "
                   "\"date\": \"sexta\", \"page_ms\": 15000.9,"
                   "\"signal\": {\"ok\": true, \"label\": \"OK\", \"value\": 98, \"text\": \"t\"},"
                   "\"metrics\": [{\"label\": \"H\", \"value\": \"486 h\", \"sub\": \"7\", "
                   "\"tone\": \"blue\", \"value_tone\": \"negative\"}, 7],"
                   "\"queue\": {\"title\": \"Fila\", \"sub\": \"por\", \"empty\": \"nada\", "
                   "\"page_size\": \"3\", \"labels\": {\"due\": \"Prazo\", \"stage\": \"Etapa\", "
                   "\"recommend\": null}, \"orders\": [{\"ref\": \"OS 1\", \"risk\": "
                   "\"critical\", \"risk_label\": \"Crítico\", \"title\": \"T\", \"tags\": "
                   "[{\"icon\": \"weight\", \"text\": \"1 t\", \"warn\": true}, {\"text\": \"x\", "
                   "\"warn\": 1}], \"due\": \"10/03\", \"late\": true, \"zangyo\": {\"need\": "
                   "true, \"text\": \"12 h\"}, \"forecast\": \"F\", \"step\": \"Solda\", "
                   "\"remaining\": \"46 h\", \"progress\": \" 38.5 \", \"people\": [{\"name\": "
                   "\"Ana\", \"photo\": \"/a.png\"}, \"Bruno\"]}, {\"ref\": \"OS 2\", \"late\": "
                   "\"true\", \"zangyo\": {}, \"progress\": true}]},"
                   "\"decision\": {\"title\": \"D\", \"sub\": \"s\", \"headline\": \"H\", "
                   "\"text\": \"x\", \"ot_label\": \"OT\", \"ot_value\": \"12 h\"},"
                   "\"scenarios\": {\"title\": \"Cen\", \"items\": [{\"key\": \"fast\", "
                   "\"label\": \"R\", \"date\": \"10/03\", \"workers\": 11, \"workers_label\": "
                   "\"p\", \"zangyo\": 20, \"zangyo_label\": \"h\"}]},"
                   "\"crew\": {\"title\": \"Eq\", \"people\": [{\"name\": \"Ana\"}], "
                   "\"coverage\": [{\"label\": \"Solda\", \"value\": \"3/4\"}]},"
                   "\"footer\": {\"updated\": \"21:00\", \"method\": \"M\"}}")
            << QStringLiteral(
                   "/l.png | Cap | Sub | sexta | ok OK/98/t | m H=486 h (7) blue/negative | "
                   "q Fila/por/nada x3 [Prazo|Etapa|] | o OS 1(critical) Crítico T "
                   "[weight:1 t!,:x] due=10/03! ot=12 h! F Solda 46 h 38.5% {Ana@/a.png} | "
                   "o OS 2()   [] due= ot=~    0% {} | d D/s H/x OT=12 h | s Cen | "
                   "s fast R 10/03 11 p 20 h | c Eq {Ana@} {Solda=3/4} | f 21:00/M 15000ms");
        // Objects and lists given as texts appear as compact JSON. Sizes are held to upper bounds:
        // 1e300 orders a page become 10, and a period of "1e9" becomes 120000 ms. A progress of
        // "NaN" becomes 0. Overtime that has a text but no `need` is present and not needed, hence
        // "5.".
        QTest::newRow("numbers and objects as texts, hostile sizes")
            << QByteArray("{\"title\": {\"a\": 1}, \"date\": [1, \"x\"], \"page_ms\": \"1e9\", "
                          "\"signal\": {\"ok\": \"true\", \"value\": 1.5}, "
                          "\"queue\": {\"page_size\": 1e300, \"orders\": [{\"progress\": "
                          "\"NaN\", \"zangyo\": {\"text\": 5}}]}}")
            << QStringLiteral(" | {\"a\":1} |  | [1,\"x\"] | alert /1.5/ | q // x10 [||] | "
                              "o ()   [] due= ot=5.    0% {} | d / / = | s  | c  {} {} | "
                              "f / 120000ms");
    }
    void capacityPage()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // A single comparison covers all printed fields, so a stray value anywhere in the page
        // fails the row.
        QCOMPARE(describe(tvb::CapacityPage::fromJson(answerOf(json))), expected);
    }

    void factoryPage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");

        // The defaults here are a grid of 0 × 0 and a period of 15000 ms. The line ends in a blank
        // because the data time after it is empty.
        const QString empty = QStringLiteral(" | - | {} | k 0/0/0/0/0 | g 0x0 15000ms ");
        QTest::newRow("no json") << QByteArray("[") << empty;
        QTest::newRow("empty") << QByteArray("{}") << empty;
        // A list that contains "pt" is not the text "pt", so the language mark stays "-".
        QTest::newRow("blocks of the wrong kind")
            << QByteArray("{\"copy\": [1], \"notices\": {\"a\": 1}, \"config\": 4, "
                          "\"payload\": \"x\", \"lang\": [\"pt\"]}")
            << empty;
        // Columns of 3.7 are cut to 3, and rows of "-2" stay negative, so whoever lays out the
        // grid gets that value as it is. Counters keep fractions (1.5), while true counts as 0.
        // Minutes that cannot be read become 0 and are not worked out from the others. Active
        // people need an object with a name, so "Bia" and the empty name go. Assigned people are
        // plain values: "Caio" and 7 stay, the empty text and null go.
        QTest::newRow("complete")
            << QByteArray("{\"logo\": \"/logo.png\", \"lang\": \"pt\", \"copy\": {\"title\": "
                          "\"Fábrica\", \"urgent\": \"Urgente\", \"n\": 3, \"blank\": \"\", "
                          "\"none\": null, \"list\": [1]}, \"notices\": [{\"type\": \"urgent\", "
                          "\"message\": \"Parada\"}, \"x\"], \"config\": {\"columns\": 3.7, "
                          "\"rows\": \"-2\", \"rotateMs\": 20000}, \"payload\": {\"updated\": "
                          "\"21:04\", \"kpi\": {\"all\": 7, \"in_progress\": \"2\", \"paused\": "
                          "true, \"overdue\": 1.5}, \"cards\": [{\"code\": \"OS 1\", \"status\": "
                          "\"in_progress\", \"due\": \"2025-03-10\", \"title\": \"T\", "
                          "\"client\": \"C\", \"overdue\": true, \"missing\": 1, "
                          "\"planned_minutes\": 600, \"worked_minutes\": \"90\", "
                          "\"remaining_minutes\": \"x\", \"required\": 10, \"completed\": 4, "
                          "\"stages\": [{\"key\": \"cut\", \"status\": \"done\", \"label\": "
                          "\"Corte\", \"problem\": true, \"active_people\": [{\"name\": \"Ana\"}, "
                          "{\"name\": \"\"}, \"Bia\"], \"assigned\": [\"Caio\", \"\", 7, null]}, "
                          "3]}, 5]}}")
            << QStringLiteral(
                   "/logo.png | pt | {blank=,list=[1],n=3,none=,title=Fábrica,urgent=Urgente} | "
                   "n urgent:Parada | k 7/2/0/1.5/0 | g 3x-2 20000ms 21:04 | "
                   "c OS 1 in_progress 2025-03-10 T C late 600/90/0 4/10 "
                   "[cut:done:Corte! now[Ana] as[Caio,7]]");
        // A number that is finite but huge is held to 10 to the power of 15. "NaN", "Infinity" and
        // "1e400", which overflows a double, do not count as numbers: rows and counter become 0
        // and the period falls back to 15000. Stages given as an object leave the card with none.
        QTest::newRow("hostile numbers")
            << QByteArray("{\"config\": {\"columns\": 1e300, \"rows\": \"NaN\", "
                          "\"rotateMs\": \"Infinity\"}, \"payload\": {\"kpi\": {\"all\": "
                          "\"1e400\"}, \"cards\": [{\"stages\": {\"a\": 1}}]}}")
            << QStringLiteral(" | - | {} | k 0/0/0/0/0 | g 1000000000000000x0 15000ms  | "
                              "c      0/0/0 0/0 []");
    }
    void factoryPage()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(tvb::FactoryPage::fromJson(answerOf(json))), expected);
    }

    void departmentPage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");

        // Without usable input the texts and totals are empty, there are no departments and the
        // period is 12000 ms.
        const QString empty = QStringLiteral(" |  | {} | {} |  12000ms");
        QTest::newRow("no json") << QByteArray("nope") << empty;
        QTest::newRow("empty") << QByteArray("{}") << empty;
        QTest::newRow("blocks of the wrong kind")
            << QByteArray("{\"copy\": \"x\", \"payload\": [1], \"config\": []}") << empty;
        // Counts are whole numbers: 2.9 becomes 2, while -1 stays negative. Texts are not trimmed,
        // so " Ana " keeps its blanks. Only the first three thumbnails are kept, and an empty one
        // still takes a place: "/1.png", "" and 3 fill the list and "/4.png" falls out. Times lose
        // their fraction and may come as text. The time 9e15 is out of range and becomes 0, the
        // same as no time. An empty `items` block counts as none.
        QTest::newRow("complete")
            << QByteArray("{\"logo\": \"/l.png\", \"lang\": \"jp\", \"config\": {\"pageMs\": "
                          "7500.9}, \"copy\": {\"title\": \"部署\", \"items\": \"件\", "
                          "\"blank\": \"\"}, \"payload\": {\"updated\": \"21:04\", \"totals\": "
                          "{\"count\": 12, \"overdue\": \"3\", \"today\": \"x\"}, "
                          "\"departments\": [{\"key\": \"4\", \"label\": \"Service\", "
                          "\"count\": 2.9, \"overdue\": \"1\", \"kpis\": [{\"tone\": \"red\", "
                          "\"icon\": \"fa-bug\", \"label\": \"Bugs\", \"count\": 5, \"items\": "
                          "\"2\", \"overdue\": -1}, 9], \"tasks\": [{\"id\": 41, \"os\": "
                          "\"2280\", \"title\": \"Fix\", \"person\": \" Ana \", \"photo\": "
                          "\"/a.png\", \"section\": \"A\", \"priority\": \"urgent\", \"tone\": "
                          "\"amber\", \"situation\": \"Doing\", \"due_ms\": 1741349049000.7, "
                          "\"created_ms\": \"1741300000000\", \"items\": {\"count\": 5, "
                          "\"qty\": 12, \"thumbs\": [\"/1.png\", \"\", 3, \"/4.png\"]}}, "
                          "{\"id\": \"42\", \"due_ms\": 9e15, \"items\": {}}]}, 7]}}")
            << QStringLiteral(
                   "/l.png | jp | {blank=,items=件,title=部署} | {count=12,overdue=3,today=0} | "
                   "21:04 7500ms | d 4 Service 2/1 | k red fa-bug Bugs 5/2/-1 | "
                   "t #41 os=2280 Fix  Ana @/a.png [A] urgent amber Doing due=1741349049000 "
                   "at=1741300000000 items=+ [/1.png,,3] 5x12 | "
                   "t #42 os=  @ []    due=0 at=0 items=- [] 0x");
        // The period must be a JSON number here: the text "9000" is ignored and 12000 stays,
        // although counts do accept texts. A total of 1e300 is held to 10 to the power of 15,
        // whereas a time of "-Infinity" becomes 0. Items given as a list count as no items.
        QTest::newRow("hostile figures")
            << QByteArray("{\"config\": {\"pageMs\": \"9000\"}, \"payload\": {\"totals\": "
                          "{\"count\": 1e300}, \"departments\": [{\"count\": \"NaN\", "
                          "\"tasks\": [{\"due_ms\": \"-Infinity\", \"items\": [1]}], "
                          "\"kpis\": {\"a\": 1}}]}}")
            << QStringLiteral(" |  | {} | {count=1000000000000000} |  12000ms | d   0/0 | "
                              "t # os=  @ []    due=0 at=0 items=- [] 0x");
    }
    void departmentPage()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(tvb::DepartmentPage::fromJson(answerOf(json))), expected);
    }

    void flowPage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");

        // "#2563eb" is the accent a page has when the map names none that can be used. The final
        // "0 /" is a coverage of 0 with empty text and label.
        const QString empty = QStringLiteral(" |  |  | /// | #2563eb | {} | {} | [] | [] | [] | "
                                             "[] | [] | {} | 0 /");
        QTest::newRow("no json") << QByteArray("[}") << empty;
        QTest::newRow("empty") << QByteArray("{}") << empty;
        QTest::newRow("blocks of the wrong kind")
            << QByteArray("{\"meta\": [1], \"copy\": 3, \"sections\": \"x\", \"kpis\": "
                          "{\"a\": 1}, \"side\": 4, \"rows\": null, \"lanes\": [], "
                          "\"legend\": \"y\"}")
            << empty;
        // The short form "#abc" is not accepted as an accent, so the default stays. A lane whose
        // value is no list is kept by name with no items, while a step that is no object is
        // dropped.
        QTest::newRow("accents that are no colours")
            << QByteArray("{\"meta\": {\"accent\": \"#abc\"}, \"steps\": [{\"value\": "
                          "\"x\"}, 5], \"lanes\": {\"doing\": 7}}")
            << QStringLiteral(" |  |  | /// | #2563eb | {} | {} | [] | [] | [] | "
                              "[///x/////// 0 0] | [] | {doing=[]} | 0 /");
        // The accent is accepted with blanks around it. Null has two readings: as the subtitle it
        // is an empty text, but inside a section's list it becomes the word "null" and keeps its
        // place. A section that is no list ("flow") is dropped, whereas a lane that is no list
        // ("queue") stays and is empty. Progress and coverage may be texts, " 40 " and "62.5", but
        // a progress of true is 0.
        QTest::newRow("complete")
            << QByteArray("{\"panel\": \"tasks\", \"period\": \"Mar\", \"updated\": 1400, "
                          "\"meta\": {\"code\": \"ZVR\", \"icon\": \"fa-bolt\", \"title\": "
                          "\"Fluxo\", \"subtitle\": null, \"accent\": \" #16A34A \"}, \"copy\": "
                          "{\"updated\": \"Atualizado\", \"blank\": \"\", \"n\": 3}, "
                          "\"sections\": {\"side\": [\"Ranking\", null, 3], \"flow\": \"t\"}, "
                          "\"kpis\": [{\"tone\": \"green\", \"icon\": \"fa-a\", \"label\": "
                          "\"OS\", \"value\": 12, \"note\": \"up\"}, 3], \"side\": [{\"title\": "
                          "\"Ana\", \"meta\": \"m\", \"value\": \"7.5\", \"progress\": \" 40 \"}], "
                          "\"rows\": [{\"code\": \"C1\", \"status\": \"ok\", \"unit\": \"h\", "
                          "\"progress\": true}], \"steps\": [{\"label\": \"L\", \"text\": "
                          "\"9\", \"value\": 9}], \"legend\": [{\"tone\": \"red\", \"text\": "
                          "[1]}], \"lanes\": {\"urgent\": [{\"code\": \"U1\"}], \"queue\": 2}, "
                          "\"coverage\": \"62.5\", \"coverage_text\": \"62%\", "
                          "\"coverage_label\": \"Cobertura\"}")
            << QStringLiteral(
                   "tasks | Mar | 1400 | ZVR/fa-bolt/Fluxo/ | #16a34a | "
                   "{blank=,n=3,updated=Atualizado} | {side=Ranking;null;3} | "
                   "[green/fa-a/OS/12/up////// 12 0] | [///7.5//Ana/m//// 7.5 40] | "
                   "[///////C1/ok/h/ 0 0] | [//L/9///////9 9 0] | [red//////////[1] 0 0] | "
                   "{queue=[],urgent=[///////U1/// 0 0]} | 62.5 62%/Cobertura");
        // 1e999 is beyond the range of a double. The text to show becomes "Infinity", but the
        // amount becomes 0, so no infinite number reaches whatever computes with it.
        QTest::newRow("hostile figures")
            << QByteArray("{\"coverage\": \"NaN\", \"side\": [{\"value\": 1e999, "
                          "\"progress\": \"-Infinity\"}]}")
            << QStringLiteral(" |  |  | /// | #2563eb | {} | {} | [] | [///Infinity/////// 0 0] | "
                              "[] | [] | [] | {} | 0 /");
    }
    void flowPage()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(tvb::FlowPage::fromJson(answerOf(json))), expected);
    }

    void stockPage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");

        // "~" says that there is no spotlight, and the four lists are present but empty.
        const QString empty = QStringLiteral(" |  | 12000ms | {} | {} | {} |  | ~ | 0:  | 1:  | "
                                             "2:  | 3: ");
        QTest::newRow("no json") << QByteArray("}") << empty;
        QTest::newRow("empty") << QByteArray("{}") << empty;
        // `data` has to be an object. Movements inside a list are not searched for, even where
        // they are well formed.
        QTest::newRow("data of the wrong kind")
            << QByteArray("{\"data\": [{\"movements\": [{\"name\": \"A\"}]}]}") << empty;
        QTest::newRow("blocks of the wrong kind")
            << QByteArray("{\"data\": {\"copy\": [1], \"kpi\": 3, \"stages\": \"x\", "
                          "\"movements\": {\"a\": 1}, \"alerts\": 4, \"orders\": null}}")
            << empty;
        // The first usable movement becomes the spotlight and is left out of list 0, so a single
        // movement leaves that list empty. The 7 before it is skipped and does not use up the
        // spotlight. A period of 1000 is raised to the lower bound of 4000 ms.
        QTest::newRow("one movement: the spotlight alone")
            << QByteArray("{\"lang\": \"pt\", \"page_ms\": 1000, \"data\": {\"movements\": "
                          "[7, {\"event_id\": 91, \"name\": \"Disco\", \"direction\": "
                          "\"out\", \"quantity\": \"2.5\"}]}}")
            << QStringLiteral(
                   " | pt | 4000ms | {} | {} | {} |  | Disco@   #  out 91     2.5/0/0/0 --- "
                   "| 0:  | 1:  | 2:  | 3: ");
        // Of two movements, A goes to the spotlight and B into list 0. Quantities may be negative
        // (-1 after, -2 in balance) and may come as text ("4"). A counter of true is 0.
        // `same_unit` is the number 1 and not true, so the last flag of E stays "-".
        QTest::newRow("complete")
            << QByteArray(
                   "{\"logo\": \"/l.png\", \"lang\": \"en\", \"page_ms\": 20000, "
                   "\"data\": {\"copy\": {\"title\": \"Stock\", \"n\": 5}, \"kpi\": "
                   "{\"in\": 12, \"low\": \"3\", \"zero\": true}, \"stages\": "
                   "{\"buying\": 2.5}, \"at\": \"2024-05-03\", \"movements\": [{\"event_id\": "
                   "\"e1\", \"name\": \"A\"}, {\"name\": \"B\", \"person\": \"Ana\", "
                   "\"at\": \"2024-05-03T08:00:00\", \"order\": 17, \"unit\": \"kg\", "
                   "\"after\": -1}], \"alerts\": [{\"name\": \"C\", \"level\": \"zero\", "
                   "\"balance\": -2, \"minimum\": \"4\"}], \"purchases\": [{\"name\": "
                   "\"D\", \"state\": \"transit\", \"eta\": \"2024-05-06\", \"overdue\": "
                   "true}], \"orders\": [{\"name\": \"E\", \"due\": \"2024-05-07\", "
                   "\"shortage\": true, \"same_unit\": 1, \"photo\": \"/e.png\"}]}}")
            << QStringLiteral(
                   "/l.png | en | 20000ms | {n=5,title=Stock} | {in=12,low=3,zero=0} | "
                   "{buying=2.5} | 2024-05-03 | A@   #   e1     0/0/0/0 --- | "
                   "0: B@ Ana kg #17 2024-05-03T08:00:00       0/-1/0/0 --- | "
                   "1: C@   #    zero    0/0/-2/4 --- | 2: D@   #     transit 2024-05-06  "
                   "0/0/0/0 O-- | 3: E@/e.png   #       2024-05-07 0/0/0/0 -S-");
    }
    void stockPage()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(tvb::StockPage::fromJson(answerOf(json))), expected);
    }

    void workloadPage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");

        // A page is of the standard variant unless the map says otherwise, and its period is 15000
        // ms.
        const QString empty = QStringLiteral("standard |  |  | {} | [] 15000ms |  |  | ");
        QTest::newRow("no json") << QByteArray("{]") << empty;
        QTest::newRow("empty") << QByteArray("{}") << empty;
        QTest::newRow("blocks of the wrong kind")
            << QByteArray("{\"copy\": 3, \"config\": [1], \"payload\": \"x\"}") << empty;
        // Broken parts keep their key and lose their content: the period "month" has no days, the
        // block "backlog" is all zeros and the day "x" counts 0. The order gives no remaining
        // minutes and shows 0, not 600 - 90 = 510, so the reader does not derive them. An empty
        // group object stays as a blank group, while the 9 after it is dropped. The period may
        // come as text here.
        QTest::newRow("complete")
            << QByteArray(
                   "{\"variant\": \"production\", \"lang\": \"pt\", \"logo\": \"/l.png\", "
                   "\"copy\": {\"all\": \"Todos\"}, \"config\": {\"colors\": [\"#0E9885\", "
                   "5], \"rotateMs\": \"20000\", \"productionOnly\": true}, \"payload\": "
                   "{\"today\": \"2025-03-07\", \"updated\": \"21:04\", \"periods\": "
                   "{\"week\": [\"2025-03-03\", \"2025-03-09\"], \"month\": \"x\", "
                   "\"today\": [\"2025-03-07\"]}, \"groups\": [{\"key\": \"all\", "
                   "\"metrics\": {\"week\": {\"minutes\": 60, \"total_minutes\": \"90\", "
                   "\"worked_minutes\": 30, \"count\": 4, \"missing\": 1}, \"backlog\": 7}, "
                   "\"days\": {\"2025-03-03\": 120, \"2025-03-04\": \"x\"}, \"days_worked\": "
                   "{\"2025-03-03\": 30}, \"orders\": [{\"code\": \"OS 1\", \"due\": "
                   "\"2025-03-01\", \"missing\": true, \"planned_minutes\": 600, "
                   "\"worked_minutes\": \"90\"}, 4], \"sources\": {\"orders\": 3, "
                   "\"tasks\": \"2\"}}, {}, 9]}}")
            << QStringLiteral(
                   "production | pt | /l.png | {all=Todos} | [#0E9885,5] 20000ms only | "
                   "week=2025-03-03~2025-03-09,month=,today=2025-03-07 | 2025-03-07 | 21:04 | "
                   "g all  {backlog:0/0/0/0/0,week:60/90/30/4/1} "
                   "{2025-03-03=120+30,2025-03-04=0+0} [OS 1 2025-03-01! 600/90/0] 3/2 | "
                   "g   blank {} {} [] /");
    }
    void workloadPage()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(tvb::WorkloadPage::fromJson(answerOf(json))), expected);
    }

    /// What the frame reads of an answer: the flag, the signature and kind as texts and the
    /// reload period (none for a period that is no JSON number).
    void boardAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The fraction of the period is cut off, not rounded: 30000.9 gives 30000.
        QTest::newRow("a new map")
            << QByteArray(R"({"kind":"groups","sig":"a1","refresh_ms":30000.9})")
            << QStringLiteral("new a1 groups 30000");
        // A period of null counts as not given and yields the default of 60000, unlike a period of
        // the wrong kind.
        QTest::newRow("unchanged")
            << QByteArray(R"({"same":true,"refresh_ms":null})") << QStringLiteral("same   60000");
        // The number 1 does not set the flag, and a signature of 7 is read as the text "7". A kind
        // given as a list becomes empty here, where the pages' texts would show it as JSON. The
        // period -5 is raised to the lower bound of 15000.
        QTest::newRow("kept to the bounds")
            << QByteArray(R"({"same":1,"sig":7,"kind":["x"],"refresh_ms":-5})")
            << QStringLiteral("new 7  15000");
        // A period in quotes gives no value at all rather than the default, so whoever reads the
        // answer can tell it from one that was left out.
        QTest::newRow("a period in text fails")
            << QByteArray(R"({"same":"true","refresh_ms":"30000"})")
            << QStringLiteral("new   none");
        // Bytes that do not parse give the same answer as an empty map: a new one, without
        // signature or kind, with the default period.
        QTest::newRow("no JSON") << QByteArray("{\"kind\":") << QStringLiteral("new   60000");
    }
    void boardAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const tvb::BoardAnswer read = tvb::BoardAnswer::fromJson(answerOf(json));
        // Empty texts leave their blanks behind: "same   60000" has three in a row because
        // signature and kind are both empty.
        QCOMPARE(
            QStringLiteral("%1 %2 %3 %4")
                .arg(read.same ? QStringLiteral("same") : QStringLiteral("new"), read.sig,
                     read.kind,
                     read.refreshMs ? QString::number(*read.refreshMs) : QStringLiteral("none")),
            expected);
    }
};

// This main starts without a GUI application, so the page readers and `describe` must get by
// without fonts, pixmaps and widgets. `QColor` is a plain value and works here.
QTEST_GUILESS_MAIN(TstTvBoardPages)
#include "tst_tv_board_pages.moc"
