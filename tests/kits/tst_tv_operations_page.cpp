// The operations board's page read from board maps: complete, partial, wrongly typed and broken
// maps, each described in one line, without widgets.
#include "json_fixture.h"
#include "test_support.h"

#include "kits/tv_boards/model/operations_page.h"

#include <QTest>

namespace {

// Joins entries as name@avatar, adding ~reason only when one is set, so an absence gives
// {Rui@/r.png~férias} and a participant with just a name gives {Bia@}. An empty list still gives
// {}.
QString people(const QList<tvb::OperationsPerson> &list)
{
    QStringList parts;
    for (const tvb::OperationsPerson &p : list)
        parts << p.name + u'@' + p.avatar + (p.reason.isEmpty() ? QString() : u'~' + p.reason);
    return u'{' + parts.join(u',') + u'}';
}

// QHash has no stable iteration order, so the keys are sorted before joining; otherwise the
// expected line could differ from run to run.
QString sorted(const QHash<QString, QString> &texts)
{
    QStringList keys = texts.keys();
    keys.sort();
    QStringList parts;
    for (const QString &key : keys)
        parts << key + u'=' + texts.value(key);
    return u'{' + parts.join(u',') + u'}';
}

/// An item in one line: the members every card shows, then the kind's own ones that are set.
QString describe(const tvb::OperationsItem &i)
{
    // These five are printed even when empty, which keeps their positions fixed: an item with just
    // a title and an avatar reads |Ana|||/a.png.
    QStringList parts{i.status, i.title, i.meta, i.detail, i.avatar};
    // Each group below appears only when one of the tested members is set, so a member filled in
    // by mistake for another kind of item shows up as an extra group and fails the row.
    if (i.overdue || !i.stateLabel.isEmpty() || !i.stateKey.isEmpty() || !i.remaining.isEmpty() ||
        i.remainingMore)
        parts << QStringLiteral("factory%1 %2/%3 [%4] +%5")
                     .arg(i.overdue ? QStringLiteral("!") : QString(), i.stateLabel, i.stateKey,
                          i.remaining.join(u','))
                     .arg(i.remainingMore);
    if (!i.inTime.isEmpty() || !i.outTime.isEmpty())
        parts << QStringLiteral("in %1 out %2").arg(i.inTime, i.outTime);
    // The rank prints as a whole number: the fixture's "2.9" is a string and comes out as #2.
    if (i.rank || !i.share.isEmpty() || !i.calls.isEmpty())
        parts << QStringLiteral("#%1 %2 %3 %4/%5/%6")
                     .arg(i.rank)
                     .arg(i.share, i.department, i.calls, i.tokens, i.cost);
    if (!i.statusKey.isEmpty())
        parts << QStringLiteral("key %1").arg(i.statusKey);
    // The day texts come ready-made from the page type. In the full map 65 minutes reads 1h05,
    // "29.5" reads 0h30 and -3 reads 0h00; the entry from the pending list carries ! instead of
    // the tick.
    if (i.pendingCount || !i.days.isEmpty()) {
        QStringList days;
        for (const tvb::operations::DayMark &d : i.days)
            days << d.text;
        parts << QStringLiteral("ot %1 [%2]").arg(i.pendingCount).arg(days.join(u','));
    }
    // The pending text, the inflow text and the net label are printed here but do not open the
    // group by themselves; a row that wants to see them must also set one of the tested members.
    if (!i.outflow.isEmpty() || !i.net.isEmpty() || i.outflowValue || i.inflowValue || i.netValue)
        parts << QStringLiteral("fin %1 %2/%3 %4 %5 (%6/%7/%8)")
                     .arg(i.pending, i.outflow, i.inflow, i.net, i.netLabel)
                     .arg(i.outflowValue)
                     .arg(i.inflowValue)
                     .arg(i.netValue);
    // Participants alone open this group, so a calendar item prints it too, with the colour and
    // origin left blank: clean   {Ana@/a.png}.
    if (i.municipal || !i.departmentColor.isEmpty() || !i.origin.isEmpty() ||
        !i.participants.isEmpty())
        parts << QStringLiteral("clean%1 %2 %3 %4")
                     .arg(i.municipal ? QStringLiteral("!") : QString(), i.departmentColor,
                          i.origin, people(i.participants));
    if (!i.requester.isEmpty() || !i.forecast.isEmpty())
        parts << QStringLiteral("asked %1@%2 %3").arg(i.requester, i.requesterAvatar, i.forecast);
    if (!i.author.isEmpty() || !i.authorAvatar.isEmpty())
        parts << QStringLiteral("by %1@%2").arg(i.author, i.authorAvatar);
    // An item with neither a start nor a day label still prints this part in the expected lines:
    // its day holds five blanks, as wide as 04/03, and so is not empty. Overview cards have an
    // empty day and skip it.
    if (!i.day.isEmpty())
        parts << QStringLiteral("day %1").arg(i.day);
    if (!i.domainIcon.isEmpty() || !i.domainColor.isEmpty())
        parts << QStringLiteral("dom %1 %2").arg(i.domainIcon, i.domainColor);
    return parts.join(u'|');
}

/// A page in one line: the head, the texts, the orders, then each domain (with its tiles,
/// items, task groups, absences and chart), the slide domains' ids and the overview cards.
QString describe(const tvb::OperationsPage &page)
{
    // The five-string arg() fills %1 to %5 in one pass; each later call takes the lowest marker
    // left, so the calls must stay in marker order. With empty texts the head shrinks to two
    // slashes and three spaces before the milliseconds.
    QStringList parts{QStringLiteral("%1/%2/%3 %4 %5 %6ms os=%7")
                          .arg(page.logo, page.centerLabel, page.centerSub, page.lang, page.updated)
                          .arg(page.slideMs)
                          .arg(page.newestOs)};
    parts << sorted(page.copy) << sorted(page.labels);
    for (const tvb::OperationsOrder &o : page.orders)
        parts << QStringLiteral("o %1 %2 %3 %4").arg(o.ref, o.title, o.dept, o.time);
    for (const tvb::OperationsDomain &d : page.domains) {
        parts << QStringLiteral("d %1 %2 (%3) %4 %5 %6 %7")
                     .arg(d.id, d.label, d.sub, d.value, d.metric, d.icon, d.color);
        for (const tvb::OperationsTile &t : d.summary)
            parts << QStringLiteral("t %1=%2 %3").arg(t.key, t.value, t.label);
        for (const tvb::OperationsItem &i : d.items)
            parts << QStringLiteral("i ") + describe(i);
        // The three counts are streamed as they are held, so a fraction survives: open "4", today
        // 1 and overdue 0.5 print as 4/1/0.5.
        for (const tvb::OperationsTaskGroup &g : d.taskGroups) {
            QStringList entries;
            for (const tvb::OperationsTaskEntry &e : g.entries)
                entries << QStringLiteral("%1@%2 %3/%4/%5")
                               .arg(e.title, e.avatar)
                               .arg(e.open)
                               .arg(e.today)
                               .arg(e.overdue);
            parts << QStringLiteral("g %1 %2 [%3]").arg(g.icon, g.label, entries.join(u','));
        }
        if (!d.absent.isEmpty())
            parts << QStringLiteral("a ") + people(d.absent);
        const tvb::OperationsChart &c = d.chart;
        // A chart at its defaults, with scale 1 and no net, is left out of the line. Qt reads %10
        // as marker ten, not as %1 followed by a zero, so the scale can stay last in the chain.
        if (!c.net.isEmpty() || c.scale != 1 || c.netValue)
            parts << QStringLiteral("c %1 %2 %3 %4 %5 %6 (%7/%8/%9) x%10")
                         .arg(c.netLabel, c.net, c.outflowLabel, c.outflow, c.inflowLabel, c.inflow)
                         .arg(c.netValue)
                         .arg(c.outflowValue)
                         .arg(c.inflowValue)
                         .arg(c.scale);
    }
    // The slide list is separate from the domain list: the full map has ten domains, but calendar
    // and announcements are missing from its eight slides.
    QStringList slides;
    for (const tvb::OperationsDomain &d : page.slides)
        slides << d.id;
    parts
        << QStringLiteral("slides [%1] scale %2").arg(slides.join(u',')).arg(page.departmentScale);
    // Overview cards use the item format with an i replaced by a v. In the expected lines there is
    // one per slide domain, active for the values 3 and "1 de 2", idle for "0" and for an empty
    // value.
    for (const tvb::OperationsItem &i : page.overview)
        parts << QStringLiteral("v ") + describe(i);
    return parts.join(u" | ");
}

} // namespace

/// The operations board's page type reads its maps: a full map, an empty one, members of
/// another kind and broken lists (no map fails the load; what does not read is empty), without
/// a widget.
class TstTvOperationsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs this with readsTheMap() by the _data suffix and runs that test once per row.
    void readsTheMap_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a map of every kind of domain")
            << QByteArray(R"({"kind":"operations","slide_ms":12000.7,"updated":"12:04",
                "copy":{"live":"Ao vivo","n":3,"none":null},
                "os":[{"ref":"OS-9","title":"Bomba","dept":"Manut.","time":"12:00",
                       "created_at":"2025-03-07 12:00"},{"ref":"OS-8"},"x"],
                "data":{"lang":"pt","center":{"logo":"/l.png","label":"Empresa","sub":"Hoje"},
                 "labels":{"overview":"Visão geral","aiCalls":"chamadas"},
                 "domains":[
                  {"id":"factory","label":"Fábrica","value":3,"metric":"OS","icon":"factory",
                   "color":"\u0023123456","summary":[{"key":"queue","value":"2","label":"Fila"}],
                   "items":[{"status":"active","title":"OS-1","overdue":true,"state_label":"Em curso",
                     "state_key":"in_progress","remaining":["Corte",7,null],"remaining_count":5}]},
                  {"id":"people","label":"Pessoas","value":"0","items":[{"title":"Ana",
                     "avatar":"/a.png","in_time":"08:00","out_time":null}],
                   "absent":[{"name":"Rui","avatar":"/r.png","reason":"férias"},7]},
                  {"id":"ai-usage","value":"1 de 2","items":[{"title":"Eva","rank":"2.9",
                     "share":"40%","department":"TI","calls":12,"tokens":"3k","cost":"¥9"}]},
                  {"id":"zangyo-limit","items":[{"title":"Leo","pending_count":2.5,
                     "daily":[{"date":"2025-03-01","minutes":65},{"date":"2025-03-02","minutes":"29.5"}],
                     "pending":[{"date":"2025-03-07","minutes":-3}]}]},
                  {"id":"finance-month","items":[{"title":"Vendas","pending":"2 abertos",
                     "outflow":"¥1","inflow":"¥2","net":"¥1","net_label":"Saldo",
                     "outflow_value":"100","inflow_value":200,"net_value":-5}],
                   "chart":{"net":"¥9","net_label":"Saldo","outflow":"¥3","outflow_label":"Saída",
                     "inflow":"¥12","inflow_label":"Entrada","net_value":9,"outflow_value":3,
                     "inflow_value":" 12 ","scale":0.5,"department_scale":"5000"}},
                  {"id":"tasks","task_groups":[{"icon":"fa-building","label":"Obras",
                     "items":[{"title":"Sede","avatar":"/s.png","open":"4","today":1,"overdue":0.5},"x"]}]},
                  {"id":"cleaning","items":[{"title":"Sala","department_color":"\u0023abcdef",
                     "is_municipal":true,"origin":"Prefeitura","participants":[{"name":"Bia"},null]}]},
                  {"id":"agents","items":[{"title":"Bot","requester":"Ana","requester_avatar":"/a.png",
                     "forecast":"amanhã","detail":"rodando"}]},
                  {"id":"calendar","items":[{"title":"Reunião","start":"2025-04-03 10:00",
                     "participants":[{"name":"Ana","avatar":"/a.png"}]},{"title":"Festa","day_label":"Hoje"}]},
                  {"id":"announcements","items":[{"title":"Aviso","author":"RH","author_avatar":"/rh.png"}]}
                 ]}})")
            << QStringLiteral(
                   "/l.png/Empresa/Hoje pt 12:04 12000ms os=2025-03-07 12:00 | "
                   "{live=Ao vivo,n=3,none=} | {aiCalls=chamadas,overview=Visão geral} | "
                   "o OS-9 Bomba Manut. 12:00 | o OS-8    | "
                   "d factory Fábrica () 3 OS factory #123456 | t queue=2 Fila | "
                   "i active|OS-1||||factory! Em curso/in_progress [Corte,7,] +2|day       | "
                   "d people Pessoas () 0    | i |Ana|||/a.png|in 08:00 out |day       | "
                   "a {Rui@/r.png~férias} | d ai-usage  () 1 de 2    | "
                   "i |Eva||||#2 40% TI 12/3k/¥9|day       | d zangyo-limit  ()     | "
                   "i |Leo||||ot 2 [\u2713 03/01 1h05,\u2713 03/02 0h30,! 03/07 0h00]|day       | "
                   "d finance-month  ()     | "
                   "i |Vendas||||fin 2 abertos ¥1/¥2 ¥1 Saldo (100/200/-5)|day       | "
                   "c Saldo ¥9 Saída ¥3 Entrada ¥12 (9/3/12) x1 | d tasks  ()     | "
                   "g fa-building Obras [Sede@/s.png 4/1/0.5] | d cleaning  ()     | "
                   "i |Sala||||clean! #abcdef Prefeitura {Bia@}|day       | d agents  ()     | "
                   "i |Bot||rodando||asked Ana@/a.png amanhã|day       | d calendar  ()     | "
                   "i |Reunião||||clean   {Ana@/a.png}|day 04/03 | i |Festa||||day Hoje | "
                   "d announcements  ()     | i |Aviso||||by RH@/rh.png|day       | "
                   "slides "
                   "[factory,people,ai-usage,zangyo-limit,finance-month,tasks,cleaning,agents] "
                   "scale 5000 | "
                   "v active|Fábrica|3 · OS|||dom factory #123456 | v idle|Pessoas|0 · || | "
                   "v active||1 de 2 · || | v idle|| · || | v idle|| · || | v idle|| · || | "
                   "v idle|| · || | v idle|| · ||");
        // Shows the defaults the other rows build on: 7000 ms per slide, department scale 1 and
        // empty lists.
        QTest::newRow("empty map")
            << QByteArray("{}") << QStringLiteral("//   7000ms os= | {} | {} | slides [] scale 1");
        // Scalars and containers behave differently here. The number 7 and the list [1] become
        // text for lang and updated, whereas a list or string in place of an object, or an object
        // in place of a list, counts as empty. A slide time given as a string falls back to 7000.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"slide_ms":"9000","copy":["x"],"os":{"ref":"OS-1"},"updated":[1],
                "data":{"center":"Empresa","labels":"x","lang":7,"domains":{"id":"factory"}}})")
            << QStringLiteral("// 7 [1] 7000ms os= | {} | {} | slides [] scale 1");
        // The slide time 999999 is held to 60000. In the last item "true" and 1 do not count as
        // booleans, "x" gives rank 0, and "1e999", too large for a double, gives 0, so no kind
        // group opens. An id that is a list is kept as its JSON text.
        QTest::newRow("broken entries")
            << QByteArray(R"({"slide_ms":999999,"os":[{"created_at":null,"ref":1}],
                "data":{"domains":[7,null,{"id":["x"],"summary":"x","items":{"title":"a"},
                 "task_groups":[{"items":"x"}],"absent":{"name":"x"},"chart":"x"},
                 {"items":[{"rank":"x","overdue":"true","is_municipal":1,"remaining":"Corte",
                   "remaining_count":"x","daily":"x","outflow_value":"1e999"}]}]}})")
            << QStringLiteral(
                   "//   60000ms os= | {} | {} | o 1    | d [\"x\"]  ()     | g   [] | d   ()     "
                   "| "
                   "i |||||day       | slides [[\"x\"],] scale 1 | v idle|| · || | v idle|| · ||");
        // Text cut off in the middle must give the same line as the empty map.
        QTest::newRow("no JSON") << QByteArray("{\"data\":")
                                 << QStringLiteral("//   7000ms os= | {} | {} | slides [] scale 1");
    }
    void readsTheMap()
    {
        // QFETCH looks the column up by this variable's name and checks its type, so both must
        // match the addColumn calls.
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(tvb::OperationsPage::fromJson(answerOf(json))), expected);
    }
};

// The guiless main creates only a QCoreApplication, so the page type has to work without fonts,
// pixmaps or a screen.
QTEST_GUILESS_MAIN(TstTvOperationsPage)
#include "tst_tv_operations_page.moc"
