/*
 * Checks how office JSON becomes plain structs by printing each parsed result as one short line
 * and comparing it with an expected line. A data row carries JSON text; answerOf makes it an
 * object, a fromJson or hour function reads it, and the helpers in the unnamed namespace join the
 * fields with fixed separators. Values that could look alike, such as an absent optional and an
 * empty one, get different texts, so one string comparison covers many fields. The tests share no
 * state; the order in which a helper joins its fields has to match the expected strings.
 */
#include "json_fixture.h"

#include "kits/tv_office_world/model/office_world/office_v3_parts.h"

#include <QTest>

using namespace office_world;

namespace {

// Prints an hour row as its sum, a slash and its first hour, so both a lost hour and a shifted row
// change the text: a row that starts with 1 and adds up to 5 gives "5/1".
QString rowText(const QList<int> &row)
{
    // An empty list stands for a row that could not be read, and first() needs an element, so this
    // check has to come before it. A readable row of zeros prints "0/0" instead.
    if (row.isEmpty())
        return QStringLiteral("-");
    return QString::number(hourSum(row)) + u'/' + QString::number(row.first());
}

// Each visitor becomes since, report or chat, product, pos and first@key. Only an absent since
// prints "now"; a JSON null is read as 0 and prints "0", as the waiting visitor w1 in
// readsReception_data shows.
QString visitorsText(const QList<OV3Visitor> &visitors)
{
    QStringList out;
    for (const OV3Visitor &v : visitors)
        out << QStringList{v.since ? QString::number(*v.since) : QStringLiteral("now"),
                           v.report ? QStringLiteral("report") : QStringLiteral("chat"), v.product,
                           v.pos, v.first + u'@' + v.key}
                   .join(u',');
    return out.join(u';');
}

// Joins fourteen fields per task and keeps the empty ones, so a value read into the wrong member
// moves between the commas. A task with nothing readable prints nine empty fields, started as 0
// and four more empty fields.
QString tasksText(const QList<OV3TaskRow> &rows)
{
    QStringList out;
    for (const OV3TaskRow &t : rows)
        out << QStringList{t.key,         t.state,
                           t.title,       t.outcome,
                           t.reason,      t.reasonArg,
                           t.queuePos,    t.who,
                           t.model,       QString::number(t.started),
                           t.workNow,     t.workPhase,
                           t.workAccount, t.workModel}
                   .join(u',');
    return out.join(u';');
}

/// A presence user, an occupancy room, a game's "now" or a room's event hours as one line.
QString roomPartText(const QString &kind, const kjson::Object &json)
{
    // The kind column picks the parser. A kind that matches none of the branches falls through to
    // the room event hours at the end, which is how "events" gets there; a misspelled kind would
    // end up there too.
    if (kind == u"user") {
        const OV3PresenceUser user = OV3PresenceUser::fromJson(json);
        QStringList rooms;
        // An absent instances prints "-", while one that is there as null prints nothing after the
        // x, as in "saas:velcad@x".
        for (const OV3Membership &m : user.rooms)
            rooms << m.room + u'@' + m.version + u'x' + m.instances.value_or(QStringLiteral("-"));
        // The result is null when the user is not in that room. It needs its own text, since a
        // membership with an empty version prints nothing in this place.
        const OV3Membership *velcad = user.in(QStringLiteral("saas:velcad"));
        return QStringList{user.anonymous ? QStringLiteral("anon") : QStringLiteral("named"),
                           user.photo, user.name, rooms.join(u';'),
                           velcad ? velcad->version : QStringLiteral("not in velcad")}
            .join(u'|');
    }
    if (kind == u"room") {
        const OV3OccupancyRoom room = OV3OccupancyRoom::fromJson(json);
        return (room.partial ? QStringLiteral("partial|") : QStringLiteral("whole|")) + room.today;
    }
    if (kind == u"game") {
        const OV3GameNow game = OV3GameNow::fromJson(json);
        QStringList roster;
        // Three cases stay apart here: no list at all prints "no roster", a null entry inside the
        // list prints "none", and a player whose fields are empty prints "//".
        if (game.roster) {
            for (const std::optional<OV3Player> &p : *game.roster)
                roster << (p ? p->first + u'/' + p->level.value_or(QStringLiteral("-")) + u'/' +
                                   p->platform
                             : QStringLiteral("none"));
        }
        // hasPlayers tells that the member is there, players that it holds a number. So a null or
        // a text gives "has|-" and an empty block "lacks|-".
        return QStringList{game.hasPlayers ? QStringLiteral("has") : QStringLiteral("lacks"),
                           game.players ? QString::number(*game.players) : QStringLiteral("-"),
                           game.roster ? roster.join(u';') : QStringLiteral("no roster")}
            .join(u'|');
    }
    if (kind == u"failure") {
        const OV3Failure failure = OV3Failure::fromJson(json);
        return failure.reason +
               (failure.retry ? QStringLiteral("|retry") : QStringLiteral("|final"));
    }
    if (kind == u"job") {
        const OV3Job job = OV3Job::fromJson(json);
        return QStringList{job.machine, job.name, job.step, QString::number(job.started)}.join(
            u'|');
    }
    if (kind == u"visit") {
        const OV3Visit visit = OV3Visit::fromJson(json);
        return QStringList{visit.report ? QStringLiteral("report") : QStringLiteral("chat"),
                           visit.product,
                           visit.handoff ? QStringLiteral("handoff") : QStringLiteral("kept")}
            .join(u'|');
    }
    if (kind == u"resolver") {
        QStringList out;
        // The pairs are unpacked by position: busy before the actions, ts before the step.
        // Reordering them in the struct would change this text without a compile error where the
        // types agree.
        for (const auto &[busy, actions] : OV3Tasks::fromJson(json).resolvers) {
            QStringList steps;
            for (const auto &[ts, step] : actions)
                steps << ts + u' ' + step;
            out << (busy ? QStringLiteral("busy:") : QStringLiteral("idle:")) + steps.join(u',');
        }
        return out.join(u'|');
    }
    if (kind == u"agent") {
        // The id and the day are fixed here, so an event in the data rows counts only if it
        // carries both of them.
        const QList<int> hours = agentEventHours(json, 12, QStringLiteral("2026-03-02"));
        QStringList out;
        // Only hours with events are printed, as hour=count. The size in front still proves that
        // the row has its 24 hours when nothing was counted, as in "24:".
        for (int h = 0; h < hours.size(); ++h) {
            if (hours.at(h))
                out << QString::number(h) + u'=' + QString::number(hours.at(h));
        }
        return QString::number(hours.size()) + u':' + out.join(u',');
    }
    // Counts the events whose focus is dept:3; the data rows use dept:4 as the room that must not
    // be counted.
    const QList<int> hours = roomEventHours(json, QStringLiteral("dept:3"));
    QStringList out;
    for (int h = 0; h < hours.size(); ++h) {
        if (hours.at(h))
            out << QString::number(h) + u'=' + QString::number(hours.at(h));
    }
    return QString::number(hours.size()) + u':' + out.join(u',');
}

} // namespace

/// The V3 layer's parts as the detail window reads them, without a widget: full parts, empty
/// ones, members of another kind (nothing throws, a broken part reads as empty) and the hour
/// rows' rules.
class TstOfficeV3Parts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs a _data slot before the slot of the same name and then calls that slot once per
    // row. Column names and types have to match the QFETCH lines there.
    void readsHourRows_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // 2.9 is cut to 2 and -3 is kept, so the sum is 1 + 2 - 3 + 5 = 5. Rounding would give 6,
        // and raising -3 to zero would give 8.
        QTest::newRow("24 numbers")
            << QByteArray(R"({"r":[1,2.9,-3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,5]})")
            << QStringLiteral("5/1");
        // A text, a null and an object count as 0 without spoiling the row, even the text "7".
        // 4e12 is held down to 2000000000, which still fits a 32-bit int.
        QTest::newRow("others read 0")
            << QByteArray(R"({"r":["7",null,{},0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,4e12]})")
            << QStringLiteral("2000000000/0");
        // A row is taken whole or not at all: 3 entries instead of 24 read as an empty row and are
        // not padded.
        QTest::newRow("another length") << QByteArray(R"({"r":[1,2,3]})") << QStringLiteral("-");
        QTest::newRow("not a list") << QByteArray(R"({"r":"1,2"})") << QStringLiteral("-");
        QTest::newRow("missing") << QByteArray("{}") << QStringLiteral("-");
    }
    void readsHourRows()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const kjson::Object answer = answerOf(json);
        // hourRow gets whatever the lookup finds, so a missing member and one that is no list are
        // its cases to handle as well.
        QCOMPARE(rowText(hourRow(kjson::at(answer, "r"))), expected);
    }

    void readsRoomParts_data()
    {
        // A bare literal streamed into a row is stored as a QString, which fits kind and expected.
        // The JSON has to be wrapped in QByteArray, or its type would not match the column.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // saas:velcad is listed twice. Both entries stay, in their order, and the last field takes
        // the version of the first one, 9 and not 8.
        QTest::newRow("user in two rooms")
            << "user" << QByteArray(R"({"anonymous":false,"photo":"p.png","name":"Ana","rooms":[
                {"key":"saas:my_app","version":"2.1"},{"key":"saas:velcad","version":"9",
                "instances":3},{"key":"saas:velcad","version":"8"}]})")
            << "named|p.png|Ana|saas:my_app@2.1x-;saas:velcad@9x3;saas:velcad@8x-|9";
        // "x" and 7 are no objects and drop out of the list. The remaining room has no version, so
        // the text ends in an empty field and not in "not in velcad".
        QTest::newRow("user anonymous, instances null is there")
            << "user"
            << QByteArray(R"({"anonymous":true,"rooms":[{"key":"saas:velcad","instances":null},
                "x",7]})")
            << "anon|||saas:velcad@x|";
        // Only the JSON value true makes a user anonymous, the text "true" does not. A number is
        // accepted as a name and becomes "5".
        QTest::newRow("user with rooms of another kind")
            << "user" << QByteArray(R"({"anonymous":"true","name":5,"rooms":{"key":"a"}})")
            << "named||5||not in velcad";
        // A missing list with something in it makes the room partial. The two rows after this one
        // show that a text or an empty list leaves it whole.
        QTest::newRow("room partial")
            << "room" << QByteArray(R"({"missing":["ios"],"today":12})") << "partial|12";
        QTest::newRow("room, missing empty or of another kind")
            << "room" << QByteArray(R"({"missing":"ios","today":null})") << "whole|";
        QTest::newRow("room, empty list") << "room" << QByteArray(R"({"missing":[]})") << "whole|";
        // The player count keeps its fraction, unlike the entries of an hour row. The last
        // player's level is there but null, so it prints as empty and not as "-".
        QTest::newRow("game with roster")
            << "game"
            << QByteArray(R"({"players":3.7,"roster":[{"first":"Yu","level":4,"platform":"ios"},
                null,{"first":"","level":null}]})")
            << "has|3.7|Yu/4/ios;none;//";
        QTest::newRow("game, players of another kind")
            << "game" << QByteArray(R"({"players":"3","roster":{"a":1}})") << "has|-|no roster";
        QTest::newRow("game, players null")
            << "game" << QByteArray(R"({"players":null})") << "has|-|no roster";
        QTest::newRow("game, empty block") << "game" << QByteArray("{}") << "lacks|-|no roster";
        // "25:00" wraps round to hour 1, and "at 21:10" shows that the hour need not open the
        // text. "noon", the entry without a time, the other room and the bare 7 add nothing, which
        // leaves three counts.
        QTest::newRow("events by hour")
            << "events" << QByteArray(R"({"events":[{"focus":"dept:3","time":"9:05"},
                {"focus":"dept:3","time":"at 21:10"},{"focus":"dept:3","time":"25:00"},
                {"focus":"dept:3","time":"noon"},{"focus":"dept:4","time":"9:00"},
                {"focus":"dept:3"},7]})")
            << "24:1=1,9=1,21=1";
        QTest::newRow("failure to retry")
            << "failure" << QByteArray(R"({"reason":"quota","retry":true})") << "quota|retry";
        // Only a real true asks for a retry, so the text "yes" reads as final, while the number 7
        // is accepted as a reason.
        QTest::newRow("failure, retry of another kind")
            << "failure" << QByteArray(R"({"reason":7,"retry":"yes"})") << "7|final";
        // The start is cut to whole seconds, not rounded: the .9 vanishes and the last digit stays
        // 0. The next row shows that a text in its place reads as 0.
        QTest::newRow("job") << "job" << QByteArray(R"({"mlabel":"mac-1","name":"app","step":"sign",
                "started":1772420000.9})")
                             << "mac-1|app|sign|1772420000";
        QTest::newRow("job, started of another kind")
            << "job" << QByteArray(R"({"mlabel":null,"started":"soon"})") << "|||0";
        QTest::newRow("visit, a handed-over report")
            << "visit" << QByteArray(R"({"kind":"report","product":"velcad","handoff":true})")
            << "report|velcad|handoff";
        // The kind is compared with its case, so "Report" is a chat, and 1 does not count as true
        // for the handoff.
        QTest::newRow("visit, anything else a chat")
            << "visit" << QByteArray(R"({"kind":"Report","handoff":1})") << "chat||kept";
        // Entries that are no objects vanish on both levels, the 3 among the actions and the 7
        // among the resolvers. The second resolver keeps its place without any steps, and its text
        // "true" reads as idle.
        QTest::newRow("resolvers")
            << "resolver"
            << QByteArray(R"({"resolver":[{"busy":true,"actions":[{"ts":"10:01","step":"a"},
                3]},{"busy":"true","actions":[]},7]})")
            << "busy:10:01 a|idle:";
        QTest::newRow("resolver of another kind")
            << "resolver" << QByteArray(R"({"resolver":{"busy":true}})") << "";
        // The id 12 matches as a number and as a text, giving hours 9 and 23. Another day, another
        // id and no id are passed over. Of the two entries without a readable hour, "xx:00:00" and
        // the bare day, exactly one counts, in hour 0.
        QTest::newRow("agent events of the day")
            << "agent"
            << QByteArray(R"({"events":[{"agent_uid":12,"created_at":"2026-03-02 09:15:00"},
                {"agent_uid":"12","created_at":"2026-03-02 23:59:59"},
                {"agent_uid":12.7,"created_at":"2026-03-02 xx:00:00"},
                {"agent_uid":12,"created_at":"2026-03-01 09:00:00"},
                {"agent_uid":13,"created_at":"2026-03-02 09:00:00"},
                {"created_at":"2026-03-02 09:00:00"},{"agent_uid":12,"created_at":"2026-03-02"}]})")
            << "24:0=1,9=1,23=1";
        QTest::newRow("events of another kind")
            << "events" << QByteArray(R"({"events":{"a":1}})") << "24:";
    }
    void readsRoomParts()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(roomPartText(kind, answerOf(json)), expected);
    }
    void readsTasks_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // An empty or absent title is replaced, by short for t1 and by name for t2. Both "today"
        // and "recent" are given and "old" must not show up. The done row adds up to 1 + 2 = 3,
        // and the two absent rows print "-".
        QTest::newRow("tasks, today and hours")
            << QByteArray(R"({"tasks":[{"key":"t1","state":"queue","short":"Report",
                "reason":"folder","reason_arg":"docs","queue_pos":2,"who":"Ana","model":"m1",
                "started":1772420000,"work":{"now":"a.txt","phase":"editing","account":"acc",
                "model":"m2"}},"x"],"today":[{"key":"t2","title":"","name":"Menu",
                "outcome":"done"}],"recent":[{"key":"old"}],
                "hours":{"done":[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2]}})")
            << QStringLiteral("t1,queue,Report,,folder,docs,2,Ana,m1,1772420000,a.txt,editing,"
                              "acc,m2 | t2,,Menu,done,,,,,,0,,,, | - 3/1 -");
        // The presence of "today" decides, not its content: null gives an empty list and "old"
        // stays hidden.
        QTest::newRow("today as null still wins over recent")
            << QByteArray(R"({"today":null,"recent":[{"key":"old"}]})")
            << QStringLiteral(" |  | - - -");
        QTest::newRow("recent without today") << QByteArray(R"({"recent":[{"key":"old"}]})")
                                              << QStringLiteral(" | old,,,,,,,,,0,,,, | - - -");
        QTest::newRow("empty part") << QByteArray("{}") << QStringLiteral(" |  | - - -");
        // An object without one usable member still makes a row in the list, while a list given as
        // an object makes none.
        QTest::newRow("members of another kind")
            << QByteArray(
                   R"({"tasks":{"key":"t"},"hours":[1],"today":[{"work":"x","started":"y"}]})")
            << QStringLiteral(" | ,,,,,,,,,0,,,, | - - -");
    }
    void readsTasks()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const OV3Tasks tasks = OV3Tasks::fromJson(answerOf(json));
        QCOMPARE(tasksText(tasks.tasks) + QStringLiteral(" | ") + tasksText(tasks.recent) +
                     QStringLiteral(" | ") + rowText(tasks.started) + u' ' + rowText(tasks.done) +
                     u' ' + rowText(tasks.failed),
                 expected);
    }

    void readsTaskWork_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The file count is accepted as the text "3". The action without a text stays as "10:02=",
        // and the bare "x" is dropped.
        QTest::newRow("a task's work")
            << QByteArray(R"({"title":"","short":"Report","work":{"files":"3","actions":[
                {"ts":"10:01","text":"a.txt"},{"ts":"10:02"},"x"],"median_secs":90.5}})")
            << QStringLiteral("Report//3/10:01=a.txt+10:02=/90.5/Report");
        QTest::newRow("no work") << QByteArray("{}") << QStringLiteral("//0//-/");
        // A title of 7 wins over the short name 8.5. The median has to be a real number, so the
        // text "90" leaves it unset and prints "-", unlike the file count above.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"title":7,"short":8.5,"work":{"files":[1],"actions":{"ts":"1"},
                "median_secs":"90"}})")
            << QStringLiteral("7/7/0//-/8.5");
    }
    void readsTaskWork()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const OV3TaskRow t = OV3TaskRow::fromJson(answerOf(json));
        QStringList actions;
        for (const auto &[ts, text] : t.workActions)
            actions << ts + u'=' + text;
        // title is the text after the replacement by short, ownTitle only what the title member
        // held. The first data row tells them apart: "Report" followed by an empty field.
        QCOMPARE(QStringList({t.title, t.ownTitle, QString::number(t.workFiles), actions.join(u'+'),
                              t.medianSecs ? QString::number(*t.medianSecs) : QStringLiteral("-"),
                              t.shortName})
                     .join(u'/'),
                 expected);
    }
    void readsSlots()
    {
        // The total is kept as text, so an unreadable slots member gives an empty string and not a
        // 0 that could pass for a real total.
        QCOMPARE(OV3Tasks::fromJson(answerOf(R"({"slots":{"total":4}})")).slotsTotal,
                 QStringLiteral("4"));
        QCOMPARE(OV3Tasks::fromJson(answerOf(R"({"slots":[4]})")).slotsTotal, QString());
    }

    void readsBuilds_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // A null cpu_pct sets the flag and leaves the value empty, whereas the second machine has
        // no such member and no flag. A recent job without "ok" counts as failed.
        QTest::newRow("machines and recent jobs")
            << QByteArray(R"({"available":true,"machines":[{"label":"Mac","kind":"mac",
                "online":true,"build":{"used":1,"total":2},"emu":{"used":0},"cpu_pct":null,
                "mem_used_pct":40,"running":[{"name":"ios"},"x"],"emulators":[{"name":"pix"}]},
                {"label":"VPS","kind":"vps"}],"recent":[{"ok":true,"name":"a"},{"name":"b"}]})")
            << QStringLiteral("1 Mac,mac,on,1/2,0/0,cpu,,40,,ios,pix;VPS,vps,off,0/0,0/0,,,,,, "
                              "| ok:a,fail:b | - -");
        QTest::newRow("not available")
            << QByteArray(R"({"available":"yes"})") << QStringLiteral("0  |  | - -");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"available":true,"machines":{"label":"Mac"},"recent":"a",
                "hours":{"ok":"1"}})")
            << QStringLiteral("1  |  | - -");
    }
    void readsBuilds()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const OV3Builds builds = OV3Builds::fromJson(answerOf(json));
        QStringList machines;
        for (const OV3Machine &m : builds.machines)
            machines << QStringList{m.label,
                                    m.kind,
                                    m.online ? QStringLiteral("on") : QStringLiteral("off"),
                                    QString::number(m.buildUsed) + u'/' +
                                        QString::number(m.buildTotal),
                                    QString::number(m.emuUsed) + u'/' + QString::number(m.emuTotal),
                                    m.hasCpu ? QStringLiteral("cpu") : QString(),
                                    m.cpuPct,
                                    m.memUsedPct,
                                    m.diskFreeGb,
                                    m.running.join(u'+'),
                                    m.emulators.join(u'+')}
                            .join(u',');
        QStringList recent;
        for (const auto &[ok, name] : builds.recent)
            recent << (ok ? QStringLiteral("ok:") : QStringLiteral("fail:")) + name;
        // The flag goes through int so that it prints as 0 or 1; two hour rows, ok and fail, close
        // the line.
        QCOMPARE(QString::number(int(builds.available)) + u' ' + machines.join(u';') +
                     QStringLiteral(" | ") + recent.join(u',') + QStringLiteral(" | ") +
                     rowText(builds.ok) + u' ' + rowText(builds.fail),
                 expected);
    }

    void readsReception_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The totals are read from the answer, not counted from the lists: waiting is 4 although
        // one visitor is listed.
        QTest::newRow("visitors and totals")
            << QByteArray(R"({"available":true,"serving":[{"key":"s1","first":"Hiroshi",
                "product":"VelCAD","kind":"report","since":1772420100}],
                "waiting":[{"key":"w1","product":"VelMail","pos":1,"since":null},3],
                "totals":{"waiting":"4","serving":1}})")
            << QStringLiteral("1 1772420100,report,VelCAD,,Hiroshi@s1 | 0,chat,VelMail,1,@w1 | "
                              "4/1 - -");
        QTest::newRow("names of another kind")
            << QByteArray(R"({"serving":[{"first":12,"key":["k"]}]})")
            << QStringLiteral("0 now,chat,,,12@ |  | 0/0 - -");
        QTest::newRow("empty part") << QByteArray("{}") << QStringLiteral("0  |  | 0/0 - -");
        // available needs a real true, so 1 gives 0 here, while a number as a first name is
        // accepted in the row "names of another kind".
        QTest::newRow("members of another kind")
            << QByteArray(R"({"available":1,"serving":{"key":"s"},"waiting":"w","totals":[4]})")
            << QStringLiteral("0  |  | 0/0 - -");
    }
    void readsReception()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const OV3Reception r = OV3Reception::fromJson(answerOf(json));
        QCOMPARE(QString::number(int(r.available)) + u' ' + visitorsText(r.serving) +
                     QStringLiteral(" | ") + visitorsText(r.waiting) + u' ' + u'|' + u' ' +
                     QString::number(r.totalWaiting) + u'/' + QString::number(r.totalServing) +
                     u' ' + rowText(r.fresh) + u' ' + rowText(r.messages),
                 expected);
    }

    void readsFronts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The trial tier with 0 is left out and "1" is read as 1. An empty count object gives no
        // tiers, and a flow that is a text gives no flow. The second sale's amount is a text and
        // reads as 0, unlike active_now, where "2" reads as 2.
        QTest::newRow("products and sales")
            << QByteArray(R"({"products":[{"key":"velmail","total":9,"active_now":"2",
                "count":{"paid":3,"trial":0,"free":"1","overdue":2},"flow":{"n":[1]}},
                {"key":"velmail","total":4,"count":{}},{"key":"velcad","flow":"x"}],
                "sales":[{"at":1772420000,"amount":1500.7,"product":"VelMail","client":"ACME",
                "room":"saas:velmail"},{"amount":"9"}]})")
            << QStringLiteral("velmail,9,2,tiers,paid=3+free=1+overdue=2,flow;"
                              "velmail,4,0,,,;velcad,0,0,,, | "
                              "1772420000,1500.7,1500,VelMail,ACME,saas:velmail;0,0,0,,, | "
                              "last velmail total 4 | 1500");
        QTest::newRow("empty part") << QByteArray("{}") << QStringLiteral(" |  | none | 0");
        // 1e300 stays as the amount but gives 0 yen, and -2.5 is cut towards zero to -2, so the
        // sum is 0 - 2 = -2. The bare 1 in the sales list makes no sale.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"products":{"key":"velmail"},"sales":[1,{"amount":1e300},
                {"amount":-2.5}],"sales_total":[1]})")
            << QStringLiteral(" | 0,1e+300,0,,,;0,-2.5,-2,,, | none | -2");
    }
    void readsFronts()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const OV3Fronts fronts = OV3Fronts::fromJson(answerOf(json));
        QStringList products;
        for (const OV3Product &p : fronts.products) {
            QStringList tiers;
            for (const auto &[tier, n] : p.tiers)
                tiers << tier + u'=' + QString::number(n);
            products << QStringList{p.key,
                                    QString::number(p.total),
                                    QString::number(p.activeNow),
                                    p.hasTiers ? QStringLiteral("tiers") : QString(),
                                    tiers.join(u'+'),
                                    p.hasFlow ? QStringLiteral("flow") : QString()}
                            .join(u',');
        }
        QStringList sales;
        for (const OV3Sale &sale : fronts.sales)
            sales << QStringList{QString::number(sale.at),
                                 QString::number(sale.amount),
                                 QString::number(sale.yen),
                                 sale.product,
                                 sale.client,
                                 sale.room}
                         .join(u',');
        // With a repeated key the last product wins, so the total is 4 and not 9.
        // OV3PresenceUser::in() does the opposite and takes the first match.
        const std::optional<OV3Product> mail = fronts.product(QStringLiteral("velmail"));
        QCOMPARE(products.join(u';') + QStringLiteral(" | ") + sales.join(u';') +
                     QStringLiteral(" | ") +
                     (mail ? QStringLiteral("last velmail total ") + QString::number(mail->total)
                           : QStringLiteral("none")) +
                     QStringLiteral(" | ") + QString::number(yenSum(fronts.sales)),
                 expected);
    }
};

// Runs the slots on a core application, so no display is needed. The moc output is included after
// the class because a Q_OBJECT class defined in a .cpp file needs it in the same unit.
QTEST_GUILESS_MAIN(TstOfficeV3Parts)
#include "tst_office_v3_parts.moc"
