// The overlay feed's blocks as the controller reads them: the clock and rules blocks and the whole
// answer with its event blocks, from complete, partial, wrongly typed and broken answers, each
// described in one line, without widgets.
#include "json_fixture.h"
#include "test_support.h"

#include "kits/tv_overlays/model/clock_config.h"
#include "kits/tv_overlays/model/overlay_feed.h"
#include "kits/tv_overlays/model/overlay_rules.h"

#include <QTest>

namespace {

/// A clock block in one line: configured or not, every/show seconds, zone, server clock ("~"
/// for none), then the copy's names and formats.
QString describe(const TvOverlayClockConfig &c)
{
    // The names and formats come from the answer, so they go in with one arg() call: it replaces
    // its markers in a single pass, and a percent sign in one text is not taken for the marker of
    // the next.
    return QStringLiteral("%1 %2/%3s tz=%4 now=%5 | [%6] [%7] %8 | %9")
        .arg(c.configured ? QStringLiteral("on") : QStringLiteral("off"))
        .arg(c.everyS)
        .arg(c.showS)
        .arg(c.tzMin)
        .arg(c.nowMs ? QString::number(*c.nowMs) : QStringLiteral("~"))
        .arg(c.copy.months.join(u','), c.copy.weekdays.join(u','), c.copy.monthFormat,
             c.copy.dateFormat);
}

/// A rules block in one line: present, the kinds shown (p, m, r), badges, the process limit,
/// time and filter, the sound and its address, the clock.
QString describe(const TvOverlayRules &r)
{
    // The flags keep fixed places, with a dash for a kind that is off, so "p-r" and "pm-" cannot
    // be confused in a failure message.
    return QStringLiteral("%1 %2%3%4 %5 max=%6 %7ms %8 sound=%9@%10 clock=%11")
        .arg(r.present ? QStringLiteral("rules") : QStringLiteral("none"))
        .arg(QChar(r.punch ? u'p' : u'-'))
        .arg(QChar(r.material ? u'm' : u'-'))
        .arg(QChar(r.process ? u'r' : u'-'))
        .arg(r.badges ? QStringLiteral("badges") : QStringLiteral("cards"))
        .arg(r.processMax)
        .arg(r.processTime.count())
        .arg(r.filterByColumns ? QStringLiteral("columns") : QStringLiteral("all"))
        .arg(r.processSound ? QStringLiteral("on") : QStringLiteral("off"))
        .arg(r.processSoundUrl)
        .arg(r.clockOff ? QStringLiteral("off") : QStringLiteral("on"));
}

/// The members an event block read, in order ("~" where the block ended), with its events' ids
/// and the texts named by `texts`.
template <class Block, class Texts>
QString describeBlock(const char *name, const std::optional<Block> &block, Texts texts)
{
    // An empty text for a missing block, which the feed's describe() removes again. A block that
    // was there but brought nothing still shows its name and "[]".
    if (!block)
        return {};
    QStringList parts{QLatin1String(name)};
    if (block->copy)
        parts << QStringLiteral("copy(%1)").arg(texts(*block->copy));
    if (block->catalog) {
        QStringList keys;
        for (const TvOverlayProcessKind &k : *block->catalog)
            keys << k.key + u'/' + k.slug + u'/' + k.icon;
        parts << QStringLiteral("catalog[%1]").arg(keys.join(u','));
    }
    // The optional members are printed only when they were read, so a cursor of 0 would show as
    // "@0" and differ from no cursor.
    if (block->cursor)
        parts << QStringLiteral("@%1").arg(*block->cursor);
    if (block->recent) {
        QStringList ids;
        for (const TvOverlayMaterial &m : *block->recent)
            ids << m.id;
        parts << QStringLiteral("recent[%1]").arg(ids.join(u','));
    }
    QStringList ids;
    // A star marks a demo event.
    for (const auto &event : block->events)
        ids << event.id + (event.demo ? QStringLiteral("*") : QString());
    // The list is printed even when reading stopped before it; the "~" that follows tells that
    // case from a list that was really empty.
    parts << QStringLiteral("[%1]").arg(ids.join(u','));
    if (!block->complete)
        parts << QStringLiteral("~");
    return parts.join(u' ');
}

/// A feed answer in one line: the blocks it brought, in the order they apply.
QString describe(const TvOverlayFeed &f)
{
    // Puts the single values first and the three event blocks after them, each part only if the
    // answer brought it.
    QStringList parts;
    if (f.rules)
        parts << QStringLiteral("rules");
    if (f.poll)
        parts << QStringLiteral("poll=%1").arg(f.poll->count());
    if (f.clock)
        parts << QStringLiteral("clock=%1").arg(f.clock->everyS);
    if (f.stream)
        parts << QStringLiteral("rt=%1@%2").arg(f.stream->token, f.stream->path);
    parts << describeBlock("punch", f.punch, [](const TvOverlayPunchCopy &c) {
        // Sorted, so that the line does not depend on the order in which the container returns its
        // keys.
        QStringList phrases = c.phrases.keys();
        phrases.sort();
        return QStringList{phrases.join(u'+'), c.actions.value(QStringLiteral("in")), c.thanks,
                           c.footer}
            .join(u'/');
    });
    parts << describeBlock("material", f.material, [](const TvOverlayMaterialCopy &c) {
        return QStringList{c.arrived, c.unit}.join(u'/');
    });
    // Asks for one action the copy can name and one it does not know, which shows as an empty text
    // after the slash.
    parts << describeBlock("process", f.process, [](const TvOverlayProcessCopy &c) {
        return QStringList{c.actionName(QStringLiteral("start")),
                           c.actionName(QStringLiteral("other"))}
            .join(u'/');
    });
    // Drops the empty texts of missing blocks, so an answer without any block becomes an empty
    // line and not a row of separators.
    parts.removeAll(QString());
    return parts.join(u" | ");
}

} // namespace

// Each test parses a text, builds the model from it and compares its one-line description with the
// expected one. A single comparison therefore covers every described member, and the rows can show
// which members survive when a neighbour is broken.
class TstTvOverlayPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void clockBlock_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The defaults: every 120 seconds for 5 seconds, zone 540, no server clock. A text that
        // does not parse and an empty object give the same result.
        const QString none = QStringLiteral("off 120/5s tz=540 now=~ | [] []  | ");
        QTest::newRow("no json") << QByteArray("]") << none;
        QTest::newRow("empty") << QByteArray("{}") << none;
        // One unknown member is enough to count as configured; the defaults then apply to all the
        // rest.
        QTest::newRow("defaults, configured")
            << QByteArray("{\"x\": 1}") << QStringLiteral("on 120/5s tz=540 now=~ | [] []  | ");
        // Numbers may come as text ("8"), and a fraction is cut toward zero: -180.5 becomes -180,
        // where rounding down would give -181. A number in a list of names becomes its text.
        QTest::newRow("complete")
            << QByteArray("{\"every_s\": 300, \"show_s\": \"8\", \"tz_min\": -180.5, "
                          "\"now_ms\": 1746230400000, \"copy\": {\"months\": [\"Jan\", 2], "
                          "\"weekdays\": [\"Dom\"], \"month_fmt\": \"{M} {y}\", "
                          "\"date_fmt\": \"{d}/{mm}\"}}")
            << QStringLiteral("on 300/8s tz=-180 now=1746230400000 | [Jan,2] [Dom] {M} {y} | "
                              "{d}/{mm}");
        // Numbers out of range move to the nearest limit: 5 is raised to 30 for the interval, 1e9
        // lowered to 30 for the showing time. A zone that is no number keeps 540, and a negative
        // server clock counts as none. A list of the wrong kind is empty, while a format given as
        // 7 reads as "7".
        QTest::newRow("out of range and wrongly typed")
            << QByteArray("{\"every_s\": 5, \"show_s\": 1e9, \"tz_min\": \"x\", \"now_ms\": -1, "
                          "\"copy\": {\"months\": \"Jan\", \"weekdays\": {\"a\": 1}, "
                          "\"month_fmt\": 7}}")
            << QStringLiteral("on 30/30s tz=540 now=~ | [] [] 7 | ");
        // Infinity and NaN written as text fall back to the defaults, not to a limit. A huge
        // finite zone is limited to 1000000, and a server clock below one millisecond counts as
        // none.
        QTest::newRow("hostile numbers")
            << QByteArray("{\"every_s\": \"Infinity\", \"show_s\": \"NaN\", \"tz_min\": 1e300, "
                          "\"now_ms\": \"0.5\", \"copy\": [1]}")
            << QStringLiteral("on 120/5s tz=1000000 now=~ | [] []  | ");
    }
    void clockBlock()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(TvOverlayClockConfig::fromJson(answerOf(json))), expected);
    }

    void rulesBlock_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        const QString none = QStringLiteral("none --- cards max=3 8000ms all sound=off@ clock=on");
        QTest::newRow("no json") << QByteArray("nul") << none;
        QTest::newRow("empty") << QByteArray("{}") << none;
        // "4" is accepted as a number and 12000.7 loses its fraction.
        QTest::newRow("complete")
            << QByteArray("{\"punch\": true, \"material\": true, \"process\": true, "
                          "\"punch_style\": \"badge\", \"process_max\": \"4\", "
                          "\"process_ms\": 12000.7, \"process_filter\": \"columns\", "
                          "\"process_sound\": true, \"process_sound_url\": \"/s.mp3\", "
                          "\"clock\": false}")
            << QStringLiteral("rules pmr badges max=4 12000ms columns sound=on@/s.mp3 clock=off");
        // Only a real JSON true switches a flag on; 1, "true" and "1" do not. The clock works the
        // other way round: only a real false turns it off, so 0 leaves it on. Words are compared
        // with their case, so "Badge" keeps the cards.
        QTest::newRow("loose flags and words")
            << QByteArray("{\"punch\": 1, \"material\": \"true\", \"process\": false, "
                          "\"punch_style\": \"Badge\", \"process_filter\": \"all\", "
                          "\"process_sound\": \"1\", \"clock\": 0}")
            << QStringLiteral("rules --- cards max=3 8000ms all sound=off@ clock=on");
        // Together with the next row this shows the limits: 1 to 5 for the process count, 4000 to
        // 20000 ms for the time. Values outside are moved to the nearer end and do not fall back
        // to 3 and 8000.
        QTest::newRow("out of range")
            << QByteArray("{\"process_max\": 99, \"process_ms\": 10}")
            << QStringLiteral("rules --- cards max=5 4000ms all sound=off@ clock=on");
        QTest::newRow("hostile numbers")
            << QByteArray("{\"process_max\": -1e300, \"process_ms\": \"1e300\"}")
            << QStringLiteral("rules --- cards max=1 20000ms all sound=off@ clock=on");
    }
    void rulesBlock()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(TvOverlayRules::fromJson(answerOf(json))), expected);
    }

    void feed_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no json") << QByteArray("{") << QString();
        QTest::newRow("empty") << QByteArray("{}") << QString();
        // Blocks of the wrong kind are left out one by one without ending the answer. The poll
        // time must be a real number here, unlike the seconds in the clock block, and a stream
        // without a token is no stream.
        QTest::newRow("blocks of the wrong kind")
            << QByteArray("{\"rules\": [1], \"poll_ms\": \"9000\", \"clock\": 3, \"rt\": "
                          "{\"token\": \"\"}, \"punch\": \"p\", \"material\": null, "
                          "\"process\": [{}]}")
            << QString();
        // The poll time of 1000 is raised to 5000. A phrase that is null still counts as a key,
        // the "return" text lands in the footer, and the cursor 12.7 becomes 12. List entries that
        // are no objects are skipped while the others stay, and a demo flag given as text sets no
        // star.
        QTest::newRow("complete")
            << QByteArray(
                   "{\"rules\": {\"punch\": true}, \"poll_ms\": 1000, \"clock\": "
                   "{\"every_s\": 60}, \"rt\": {\"token\": \"tk\", \"url\": \"/rt/x\"}, "
                   "\"punch\": {\"copy\": {\"phrases\": {\"ontime\": \"Bom dia\", \"early\": "
                   "null}, \"actions\": {\"in\": \"Entrada\"}, \"thanks\": 7, \"return\": "
                   "\"Até\"}, \"cursor\": 12.7, \"events\": [{\"id\": 5, \"demo\": true}, "
                   "\"x\", {\"id\": \"b\", \"demo\": \"true\"}]}, \"material\": "
                   "{\"copy\": {\"arrived\": \"Chegou\", \"unit\": \"pç\"}, \"recent\": "
                   "[{\"id\": \"r1\"}, 2], \"events\": []}, \"process\": {\"copy\": "
                   "{\"start\": \"Início\"}, \"catalog\": [{\"key\": \"cut\", \"slug\": "
                   "\"corte\", \"icon\": \"fa-cut\"}], \"cursor\": 3, \"events\": [{\"id\": "
                   "\"e1\"}]}}")
            << QStringLiteral("rules | poll=5000 | clock=60 | rt=tk@/rt/x | "
                              "punch copy(early+ontime/Entrada/7/Até) @12 [5*,b] | "
                              "material copy(Chegou/pç) recent[r1] [] | "
                              "process copy(Início/) catalog[cut/corte/fa-cut] @3 [e1]");
        // A cursor given as text stops the reading: the copy read before it stays, the block's
        // events are not taken, and the material block after it is not read at all. The poll time,
        // read earlier, is still there, lowered to 60000.
        QTest::newRow("a wrong cursor ends the answer")
            << QByteArray("{\"poll_ms\": 1e9, \"punch\": {\"copy\": {\"thanks\": \"T\"}, "
                          "\"cursor\": \"12\", \"events\": [{\"id\": 1}]}, \"material\": "
                          "{\"events\": [{\"id\": 2}]}}")
            << QStringLiteral("poll=60000 | punch copy(//T/) [] ~");
        // Shows how far the stop reaches: the punch block stays whole, the material block keeps
        // its cursor, and the process block is missing although it is correct.
        QTest::newRow("a wrong list ends the block after what came before")
            << QByteArray("{\"punch\": {\"events\": [{\"id\": 1}]}, \"material\": "
                          "{\"cursor\": 4, \"recent\": {\"id\": 1}, \"events\": [{\"id\": "
                          "2}]}, \"process\": {\"events\": [{\"id\": 3}]}}")
            << QStringLiteral("punch [1] | material @4 [] ~");
        // The catalog is valid but comes after the copy in reading order, so it is lost too.
        QTest::newRow("a copy that is no map ends the process block")
            << QByteArray("{\"process\": {\"copy\": [], \"catalog\": [{\"key\": \"k\"}]}}")
            << QStringLiteral("process [] ~");
        // Null is no wrong type: unlike the text cursor above it ends nothing, so the block is
        // complete and has no "~". The stream stays as well, with an empty path.
        QTest::newRow("nulls read as missing")
            << QByteArray("{\"punch\": {\"copy\": null, \"cursor\": null, \"events\": "
                          "null}, \"rt\": {\"token\": \"t\", \"url\": null}}")
            << QStringLiteral("rt=t@ | punch []");
    }
    void feed()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(TvOverlayFeed::fromJson(answerOf(json))), expected);
    }
};

// Runs under a QCoreApplication, which is enough for the model; a test that needs a widget, font
// or pixmap cannot be added to this class.
QTEST_GUILESS_MAIN(TstTvOverlayPages)
#include "tst_tv_overlay_pages.moc"
