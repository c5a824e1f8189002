/*
 * Feeds JSON answers to the dashboard's record readers and checks what each field becomes when the
 * input is complete, cut off, of the wrong type or oddly written. Each test reads the answer with
 * fromJson, and most then flatten the resulting records into one line of text and compare it with
 * the expected line. The helpers at the top do the flattening, and their formats are the key to
 * reading the expected texts. They write a missing value differently from a zero or an empty text
 * wherever the record keeps that difference. No state passes between rows, so the tests can run in
 * any order.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/automation_board/model/dx_v2_data.h"
#include "screens/automation_board/model/dx_v2_page.h"

#include <QTest>

using namespace area::automation_board;

namespace {

// "none" keeps a figure that was not sent apart from 0. Numbers print with six significant digits
// at most, so 3700000 appears as 3.7e+06 in the expected texts.
QString num(const std::optional<double> &v)
{
    return v ? QString::number(*v) : QStringLiteral("none");
}

/// A report in one line: id, position, times, ok, then the texts.
QString describe(const DxReportRecord &r)
{
    // Single calls of arg fill the lowest marker still open, so the numbers go in first. The four
    // texts then go in together, in one pass, so a percent sign and digit inside a title is not
    // taken for a marker.
    return QStringLiteral("%1@%2 s%3 e%4 d%5 %6 %7/%8/%9/%10")
        .arg(r.id)
        .arg(r.pos)
        .arg(r.started)
        .arg(r.etaSecs)
        .arg(r.ended)
        .arg(r.ok ? QStringLiteral("+") : QStringLiteral("-"))
        .arg(r.title, r.who, r.agent, r.step);
}

// The brackets make an empty list visible as [], so it cannot be mistaken for a list holding one
// blank record.
QString describe(const QList<DxReportRecord> &list)
{
    QStringList out;
    for (const DxReportRecord &r : list)
        out.append(describe(r));
    return u'[' + out.join(QStringLiteral("; ")) + u']';
}

/// The resolver in one line: its lists, then the figures and the account.
QString describe(const DxResolverRecord &r)
{
    // The first call fills markers 1 to 8 at once; the average and the account then take 9 and 10.
    // The average has no "none" form: it reads 0 when it was not sent.
    return QStringLiteral("now%1 queue%2 history%3 | aw %4 done %5 l %6 h %7 m %8 avg %9 acc '%10'")
        .arg(describe(r.now), describe(r.queue), describe(r.history), num(r.awaitingTotal),
             num(r.resolvedToday), num(r.light), num(r.heavy), num(r.moved))
        .arg(r.avgSecs)
        .arg(r.account);
}

/// A model in one line: the texts, the numbers, the routes and the last use.
QString describe(const DxModelRecord &m)
{
    // The calls appear twice, as an optional real after c and as an integer after n. They can
    // differ: "12.5" sent as a text gives c12.5 but n0, while the number 7 gives c7 n7.
    return QStringLiteral("%1/%2 c%3 n%4 h%5 l%6 o%7 [%8] at%9")
        .arg(m.model, m.provider, num(m.calls))
        .arg(m.callCount)
        .arg(num(m.calls1h), num(m.latencyMs), num(m.tokensOut), m.routes.join(u','))
        .arg(m.lastAt);
}

/// The snapshot's models, probes and the assistant's slots in one line.
QString describeServices(const DxV2Page &page)
{
    // The kinds are told apart by their shape alone: models have slashes and letters, probes end
    // in ms, and the slots come last. The slots are written even for an empty page, so the
    // shortest line is "slots 0/0".
    QStringList out;
    for (const DxModelRecord &m : page.models)
        out.append(describe(m));
    for (const DxProbeRecord &p : page.probes)
        out.append(QStringLiteral("%1 %2%3 %4ms")
                       .arg(p.label, p.enabled ? QStringLiteral("on") : QStringLiteral("off"),
                            p.up ? QStringLiteral("+") : QStringLiteral("-"))
                       .arg(p.ms));
    out.append(QStringLiteral("slots %1/%2").arg(page.veliaSlots).arg(page.veliaChatReserve));
    return out.join(QStringLiteral("; "));
}

/// The snapshot's engines, one line each: the texts, the integers, then the flags as
/// "e" (essential), "a" (active), "t" (in turn) and "x" (exhausted), "-" for each one unset.
QString describeEngines(const DxV2Page &page)
{
    QStringList out;
    for (const DxEngineRecord &e : page.engines) {
        // An unset flag still takes its place as "-", so the four flags stay in fixed positions:
        // "ea--" means essential and active, but neither in turn nor exhausted.
        const auto mark = [](bool on, QChar c) { return on ? QString(c) : QStringLiteral("-"); };
        out.append(QStringLiteral("%1/%2/%3/%4 o%5 c%6 %7")
                       .arg(e.id, e.label, e.model, e.type)
                       .arg(e.order)
                       .arg(e.cooldownS)
                       .arg(mark(e.essential, u'e') + mark(e.active, u'a') + mark(e.inTurn, u't') +
                            mark(e.exhausted, u'x')));
    }
    return u'[' + out.join(QStringLiteral("; ")) + u']';
}

// The quotes separate a text that was sent empty, shown as '', from one that was not sent, shown
// as none.
QString opt(const std::optional<QString> &v)
{
    return v ? u'\'' + *v + u'\'' : QStringLiteral("none");
}

/// A machine in one line: the texts ("*" after the name when it was sent), `online` ("+",
/// "-", "0" for null, "?" for another value, "none"),
/// the age, the slot counts, the readings as numbers then as texts, the builds and the lists.
QString describe(const DxMachineRecord &m)
{
    // The order of these checks matters. A field that is absent or null has no value either, so
    // both must be ruled out before a missing value can mean that something unreadable was sent;
    // only then is the value itself looked at.
    const QString online = !m.onlineSent  ? QStringLiteral("none")
                           : m.onlineNull ? QStringLiteral("0")
                           : !m.online    ? QStringLiteral("?")
                           : *m.online    ? QStringLiteral("+")
                                          : QStringLiteral("-");
    QStringList running;
    // Each build under way reads as name/step@start.
    for (const DxMachineBuildRecord &b : m.running)
        running.append(QStringLiteral("%1/%2@%3").arg(b.name, b.step).arg(b.started));
    // The four readings are written twice, first as numbers and then as the texts that were sent.
    // For disk space sent as "lots" the number is none and the text is 'lots'.
    return QStringLiteral("%1/%2/%3/%4%5 on%6 age%7 a%8/%9 b%10/%11q%12 e%13/%14 | %15 %16 %17 "
                          "%18 | %19 %20 %21 %22 | run[%23] blocked[%24] src[%25]")
        .arg(m.id, m.name + (m.named ? QStringLiteral("*") : QString()), m.ja, m.role,
             m.borrowed ? QStringLiteral(" borrowed") : QString(), online,
             m.ageS ? QString::number(*m.ageS) : QStringLiteral("none"))
        .arg(m.agentsUsed)
        .arg(m.agentsTotal)
        .arg(m.buildUsed)
        .arg(m.buildTotal)
        .arg(m.buildQueue)
        .arg(m.emuUsed)
        .arg(m.emuTotal)
        .arg(num(m.cpu), num(m.ram), num(m.diskGb), num(m.diskPct), opt(m.cpuText), opt(m.ramText),
             opt(m.diskGbText), opt(m.diskPctText), running.join(u','))
        .arg(m.blocked.join(u','), m.sources.join(u','));
}

QString describeMachines(const DxV2Page &page)
{
    QStringList out;
    for (const DxMachineRecord &m : page.machines)
        out.append(describe(m));
    return u'[' + out.join(QStringLiteral("; ")) + u']';
}

/// A trend in one line: the week's rate as a number, the rates' texts, the projections and
/// the sparkline.
QString describe(const DxQuotaTrendRecord &t)
{
    // The points are written one by one, so the number of points is checked along with their
    // values.
    QStringList spark;
    for (double v : t.spark)
        spark.append(QString::number(v));
    // The week's rate appears as a number after r and as its text after w, so a rate of "fast"
    // reads as rnone w'fast'. The session's rate is kept as a text only.
    return QStringLiteral("r%1 w%2 s%3 we%4 se%5 [%6]")
        .arg(num(t.weekRate), opt(t.weekRateText), opt(t.sessionRateText))
        .arg(t.weekEtaFull)
        .arg(t.sessionEtaFull)
        .arg(spark.join(u','));
}

/// The quotas, the pools and the forecast in one line each, "; " apart.
QString describeQuota(const DxV2Page &page)
{
    const DxQuotaRecord &q = page.quota;
    // The quota's own time opens the line, ahead of the accounts, Codex, the pools and the
    // forecast.
    QStringList out{QStringLiteral("ts%1").arg(q.ts)};
    for (const DxAccountRecord &a : q.accounts) {
        QString flags;
        // The letters keep the fixed order s, f, o, b with "-" for an unset one, so "s-ob" means
        // that all but free are set.
        for (const auto &[on, c] : {std::pair{a.sim, u's'}, std::pair{a.free, u'f'},
                                    std::pair{a.owner, u'o'}, std::pair{a.bigOk, u'b'}})
            flags += on ? QChar(c) : QChar(u'-');
        // The week's share is written as a real and then as a whole number. The number 99.5 gives
        // w99.5/99, while "100.5" sent as a text gives w100.5/0, because the integer reading does
        // not accept a real in a text.
        out.append(QStringLiteral("#%1 %2 '%3' %4 s%5 w%6/%7 ↻%8/%9 (%10)")
                       .arg(a.idx)
                       .arg(a.name, a.why, flags, num(a.session), num(a.week))
                       .arg(a.weekWhole)
                       .arg(a.sessionReset)
                       .arg(a.weekReset)
                       .arg(describe(a.trend)));
    }
    const DxCodexRecord &c = q.codex;
    // The sign after "codex" tells whether there is a Codex block at all; " ok" is a separate flag
    // within it.
    out.append(QStringLiteral("codex%1%2 '%3' %4 ↻%5 win%6 (%7)")
                   .arg(c.present ? QStringLiteral("+") : QStringLiteral("-"),
                        c.ok ? QStringLiteral(" ok") : QString(), c.why, num(c.pct))
                   .arg(c.reset)
                   .arg(c.windowMin)
                   .arg(describe(c.trend)));
    // In a pool's chain "+" marks a configured member and "x" an exhausted one, so "Orlun+x" is
    // both and a bare name is neither.
    for (const DxPoolRecord &p : page.pools) {
        QStringList chain;
        for (const DxPoolMemberRecord &m : p.chain)
            chain.append(m.name + (m.configured ? QStringLiteral("+") : QString()) +
                         (m.exhausted ? QStringLiteral("x") : QString()));
        out.append(QStringLiteral("pool %1>%2 [%3]").arg(p.key, p.active, chain.join(u',')));
    }
    // The forecast keeps the JSON value as it was sent, of whatever kind, so it is written back as
    // JSON text: a list [1] stays [1].
    const auto value = [](const std::optional<kjson::Value> &v) {
        return v ? kjson::fullText(&*v) : QStringLiteral("none");
    };
    out.append(QStringLiteral("forecast %1 %2")
                   .arg(value(page.forecastProjection), value(page.forecastWeekShare)));
    return out.join(QStringLiteral("; "));
}

/// The scheduled jobs in one line: the product's jobs (key, flags "e" enabled, "f" failing,
/// "r" running, the times, the duration, runs and errors, the error), then the host's.
QString describeJobs(const DxV2Page &page)
{
    QStringList out;
    for (const DxCronRecord &j : page.crons) {
        // Positions are fixed as enabled, failing, running, so "e-r" is a job that is enabled and
        // running without failing.
        const QString flags = QString(j.enabled ? u'e' : u'-') + (j.failing ? u'f' : u'-') +
                              (j.running ? u'r' : u'-');
        // The duration is an optional integer: null gives dnone, while "1.5" as a text was sent
        // but does not read as an integer and gives d0. Runs and errors are optional reals and
        // give none when unreadable.
        out.append(QStringLiteral("%1 %2 s%3 e%4 d%5 r%6 x%7 '%8'")
                       .arg(j.key, flags)
                       .arg(j.started)
                       .arg(j.finished)
                       .arg(j.durationS ? QString::number(*j.durationS) : QStringLiteral("none"),
                            num(j.runs), num(j.errors), j.error));
    }
    // The host's jobs come after the product's and start with "host", which keeps the two lists
    // apart in one line.
    for (const DxHostJobRecord &h : page.hostJobs)
        out.append(QStringLiteral("host %1/%2 %3%4 at%5 '%6'")
                       .arg(h.key, h.label, h.available ? QStringLiteral("a") : QStringLiteral("-"),
                            h.warn ? QStringLiteral("w") : QStringLiteral("-"))
                       .arg(h.at)
                       .arg(h.line));
    return u'[' + out.join(QStringLiteral("; ")) + u']';
}

/// A task in one line: the texts, the account that runs it, the flags ("p" priority, "r"
/// running, "w" waiting), the integers, the progress share and the percent at 150.
QString describe(const DxTaskRecord &t)
{
    // Running and waiting are worked out from the state by the record, while the priority is a
    // field of its own. A finished task has neither r nor w.
    const QString flags =
        QString(t.priority ? u'p' : u'-') + (t.isRun() ? u'r' : u'-') + (t.isWait() ? u'w' : u'-');
    // The percent may depend on the clock, so a fixed time of 150 is passed in. A task from 100 to
    // 200 is then halfway through, which gives 50.
    const std::optional<int> pct = t.pct(150);
    // One call of arg takes at most nine texts, so the seventeen texts are split over two calls;
    // the integers and the two percents follow in marker order.
    return QStringLiteral("%1/%2/%3/%4 src %5/%6 pool %7 m %8/%9@%10 why %11/%12 p %13/%14 "
                          "proj %15 on '%16' %17 s%18 t%19-%20 eta%21 q%22 f%23 pct %24/%25")
        .arg(t.name, t.title, t.state, t.outcome, t.source, t.who, t.pool, t.model, t.modelTag)
        .arg(t.machine, t.reason, t.reasonArg, t.progress, t.now, t.project, t.runsOn, flags)
        .arg(t.slot)
        .arg(t.started)
        .arg(t.ended)
        .arg(t.etaAt)
        .arg(t.queuePos)
        .arg(t.files)
        .arg(num(t.progressPct), pct ? QString::number(*pct) : QStringLiteral("none"));
}

QString describeTasks(const DxV2Page &page)
{
    QStringList out;
    for (const DxTaskRecord &t : page.tasks)
        out.append(describe(t));
    // This word divides the current tasks from the recent ones and is written even when both lists
    // are empty, so an empty page gives just "recent".
    out.append(QStringLiteral("recent"));
    for (const DxTaskRecord &t : page.recent)
        out.append(describe(t));
    return out.join(QStringLiteral("; "));
}

// What a resolver looks like when nothing could be read: the optional figures are none, while the
// average and the account fall back to 0 and an empty text. Several rows below expect exactly this
// line.
const QString kEmpty =
    QStringLiteral("now[] queue[] history[] | aw none done none l none h none m none avg 0 acc ''");

} // namespace

// Each test has a data slot whose rows name a kind of input. The names recur: "no json" is a text
// cut off in the middle, "mistyped" sends a wrong kind of value, "full" fills the fields, and
// "hostile" uses odd spellings of numbers and flags.
class TstDxV2Pages : public QObject {
    Q_OBJECT

private slots:
    void resolver_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The text breaks off after the key, so it does not parse, and the reader must still
        // return an empty record.
        QTest::newRow("no json") << QByteArray("{\"resolver\":") << kEmpty;
        QTest::newRow("a list") << QByteArray("[1,2]") << kEmpty;
        QTest::newRow("empty") << QByteArray("{}") << kEmpty;
        QTest::newRow("blocks mistyped")
            << QByteArray(R"({"resolver":"x","kpis":[],"resolver_account":null})") << kEmpty;
        // The blocks are there but their contents are of the wrong kind. An object is not taken as
        // a list of one, "soon" makes the average 0, and "many" makes the optional total none.
        QTest::newRow("lists mistyped")
            << QByteArray(R"({"resolver":{"now":{"id":1},"queue":"7","history":3,)"
                          R"("routing":[],"avg_secs":"soon","awaiting_total":"many"}})")
            << kEmpty;
        // Of five elements only the object becomes a record; the number, text, null and list are
        // dropped without leaving a blank in their place. The remaining report has its id and
        // defaults elsewhere.
        QTest::newRow("elements mistyped")
            << QByteArray(R"({"resolver":{"now":[1,"x",null,[],{"id":4}],"history":[true]}})")
            << QStringLiteral("now[4@0 s0 e0 d0 - ///] queue[] history[] | aw none done none l "
                              "none h none m none avg 0 acc ''");
        // Numbers sent as texts are read, so "90" gives 90 and "1.5" gives 1.5, while null gives
        // none. The flag ok accepts the text "1" but not the text "true", hence + for the first
        // report of the history and - for the second.
        QTest::newRow("full")
            << QByteArray(R"({"resolver_account":"Tamsel","kpis":{"reports_resolved_today":"4"},)"
                          R"("resolver":{"awaiting_total":11,"avg_secs":"90",)"
                          R"("routing":{"light":2,"heavy":"1.5","moved":null},)"
                          R"("now":[{"id":12,"title":"Leak","who":"Ana","agent":"VELIA",)"
                          R"("step":"read","started":1000,"eta_secs":300}],)"
                          R"("queue":[{"id":"7","pos":3,"title":"Noise"}],)"
                          R"("history":[{"id":1,"ok":"1","ended":2000},{"id":2,"ok":"true"}]}})")
            << QStringLiteral("now[12@0 s1000 e300 d0 - Leak/Ana/VELIA/read] queue[7@3 s0 e0 d0 "
                              "- Noise///] history[1@0 s0 e0 d2000 + ///; 2@0 s0 e0 d0 - ///] | "
                              "aw 11 done 4 l 2 h 1.5 m none avg 90 acc 'Tamsel'");
        // Hostile numbers: hexadecimal and blanks read, a real as a text and an overlong
        // integer read as 0; texts of other kinds take their text form.
        QTest::newRow("hostile numbers")
            << QByteArray(R"({"resolver_account":7,"resolver":{"avg_secs":-5,"queue":[)"
                          R"({"id":" 0x1F ","pos":"3.5","title":12},)"
                          R"({"id":"99999999999999999999","pos":2.9,"title":{"a":1}}],)"
                          R"("routing":{"light":"abc"}}})")
            << QStringLiteral(
                   "now[] queue[31@0 s0 e0 d0 - 12///; 0@2 s0 e0 d0 - {\u0022a\u0022:1}///] "
                   "history[] | aw none done none l none h none m none avg -5 acc '7'");
    }
    void resolver()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // Reads the resolver's own answer, where the same keys stand at the top level.
        QCOMPARE(describe(DxResolverRecord::fromJson(answerOf(json))), expected);
        // The snapshot reads its resolver the same way.
        QCOMPARE(describe(DxV2Page::fromJson(answerOf(json)).resolver), expected);
    }

    void services_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no json") << QByteArray("{\"models\":[") << QStringLiteral("slots 0/0");
        // The slots are expected in a map, so a list holding 3 is not read as a total and both
        // figures stay 0.
        QTest::newRow("mistyped")
            << QByteArray(R"({"models":{"model":"x"},"probes":"up","velia":{"slots":[3]}})")
            << QStringLiteral("slots 0/0");
        // An empty object still counts as a model, with blank texts and no figures, while 1 and
        // null are dropped. A probe can be up without being enabled, shown as "off+". The total
        // "4" reads as 4 and the reserve 1.9 is cut to 1.
        QTest::newRow("elements mistyped")
            << QByteArray(R"({"models":[1,null,{}],"probes":[[],{"up":"1"}],)"
                          R"("velia":{"slots":{"total":"4","chat_reserve":1.9}}})")
            << QStringLiteral("/ cnone n0 hnone lnone onone [] at0;  off+ 0ms; slots 4/1");
        // A route that is a number takes its text form and a null one becomes an empty text, so
        // three routes stay three: "a,2,". The probe's up flag accepts the number 1.
        QTest::newRow("full")
            << QByteArray(R"({"models":[{"model":"opus","provider":"anthropic","calls":"12.5",)"
                          R"("calls_1h":3,"lat_ms_1h":"1500","tokens_out":"lots",)"
                          R"("routes":["a",2,null],"last_at":100}],)"
                          R"("probes":[{"label":"API","enabled":true,"up":1,"ms":"182"}]})")
            << QStringLiteral("opus/anthropic c12.5 n0 h3 l1500 onone [a,2,] at100; API on+ "
                              "182ms; slots 0/0");
        // A text is not split at its commas; routes that are not a list give no routes.
        QTest::newRow("routes not a list")
            << QByteArray(R"({"models":[{"model":"m","calls":7,"routes":"a,b"}]})")
            << QStringLiteral("m/ c7 n7 hnone lnone onone [] at0; slots 0/0");
    }
    void services()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // Goes through the whole page, because models, probes and slots come from three separate
        // keys of one answer.
        QCOMPARE(describeServices(DxV2Page::fromJson(answerOf(json))), expected);
    }

    void engines_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no json") << QByteArray("{\"engines\":[") << QStringLiteral("[]");
        QTest::newRow("empty") << QByteArray("{}") << QStringLiteral("[]");
        // A single engine outside a list is ignored, not treated as a list of one.
        QTest::newRow("not a list")
            << QByteArray(R"({"engines":{"id":"e1"}})") << QStringLiteral("[]");
        // Only the object survives, and its missing fields show as empty texts, zeros and unset
        // flags.
        QTest::newRow("elements mistyped")
            << QByteArray(R"({"engines":[1,"x",null,[],{"label":"A"}]})")
            << QStringLiteral("[/A// o0 c0 ----]");
        // A flag is set by true, 1 or "1". The second engine shows what does not set one: the text
        // "true" and the number 2. Its order "x" does not read as a number and becomes 0.
        QTest::newRow("full")
            << QByteArray(R"({"engines":[{"id":"e1","label":"Contact","model":"claude",)"
                          R"("type":"cli","order":25,"cooldown_s":"90","essential":true,)"
                          R"("active":1,"in_turn":"1","exhausted":true},)"
                          R"({"id":2,"label":"Orlun","order":"x","active":"true","in_turn":2}]})")
            << QStringLiteral("[e1/Contact/claude/cli o25 c90 eatx; 2/Orlun// o0 c0 ----]");
        // Hostile values: hexadecimal and blanks read, a real truncates, an overlong integer
        // reads as 0, texts of other kinds take their text form.
        QTest::newRow("hostile values")
            << QByteArray(R"({"engines":[{"id":{"a":1},"label":7,"order":" 0x1F ",)"
                          R"("cooldown_s":"99999999999999999999","model":null,"type":2.5},)"
                          R"({"order":-14.9,"cooldown_s":3.7}]})")
            << QStringLiteral("[{\u0022a\u0022:1}/7//2.5 o31 c0 ----; /// o-14 c3 ----]");
    }
    void engines()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeEngines(DxV2Page::fromJson(answerOf(json))), expected);
    }

    // The rows lean on the difference between absent, null and unreadable, which the machine
    // record keeps for the online flag.
    void machines_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The line for an empty object. The online flag and the age are none, as they were not
        // sent, while the slot counts are plain integers and read 0.
        const QString bare = QStringLiteral("/// onnone agenone a0/0 b0/0q0 e0/0 | none none none "
                                            "none | none none none none | run[] blocked[] src[]");
        QTest::newRow("no json") << QByteArray("{\"machines\":[") << QStringLiteral("[]");
        QTest::newRow("not a list")
            << QByteArray(R"({"machines":{"id":"m1"}})") << QStringLiteral("[]");
        // Four elements of the wrong kind are dropped, and the empty object still makes one
        // machine.
        QTest::newRow("elements mistyped")
            << QByteArray(R"({"machines":[1,"x",null,[],{}]})") << u'[' + bare + u']';
        // A null online flag gives on0, unlike the onnone of an absent one. Null readings count as
        // not sent, both as numbers and as texts, and "true" in a text does not make the machine
        // borrowed.
        QTest::newRow("blocks mistyped")
            << QByteArray(R"({"machines":[{"agents":[1],"build":"x","emu":null,"online":null,)"
                          R"("age_s":null,"cpu_pct":null,"sources":"a","borrowed":"true"}]})")
            << QStringLiteral("[/// on0 agenone a0/0 b0/0q0 e0/0 | none none none none | none "
                              "none none none | run[] blocked[] src[]]");
        // The star after Mac shows that a name was sent. The null among the blocked reasons stays
        // as an empty text, but the 7 among the running builds is dropped, since a build must be
        // an object. The source 1.0 keeps its spelling and does not turn into 1.
        QTest::newRow("full")
            << QByteArray(R"({"machines":[{"id":"m1","name":"Mac","ja":"マック","role":"build",)"
                          R"("borrowed":1,"online":false,"age_s":"120",)"
                          R"("agents":{"total":20,"used":"18","blocked":["quota",3,null]},)"
                          R"("build":{"total":2,"used":1,"queue":"3","running":[)"
                          R"({"name":"app","step":"link","started":900},7]},)"
                          R"("emu":{"total":4,"used":0},"cpu_pct":42.5,"mem_used_pct":"81",)"
                          R"("disk_free_gb":"lots","disk_free_pct":12,"sources":["ssh",1.0]}]})")
            << QStringLiteral("[m1/Mac*/マック/build borrowed on- age120 a18/20 b1/2q3 e0/4 | 42.5 "
                              "81 none 12 | '42.5' '81' 'lots' '12' | run[app/link@900] "
                              "blocked[quota,3,] src[ssh,1.0]]");
        // Hostile values: a flag that is a text is no flag, hexadecimal and blanks read, an
        // overlong integer reads as 0, a real truncates; an empty text is sent.
        QTest::newRow("hostile values")
            << QByteArray(R"({"machines":[{"id":{"a":1},"online":"true","age_s":" 0x10 ",)"
                          R"("agents":{"total":"99999999999999999999","used":2.9},)"
                          R"("cpu_pct":"","disk_free_gb":0}]})")
            << QStringLiteral("[{\u0022a\u0022:1}/// on? age16 a2/0 b0/0q0 e0/0 | none none 0 "
                              "none | '' none '0' none | run[] blocked[] src[]]");
    }
    void machines()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeMachines(DxV2Page::fromJson(answerOf(json))), expected);
    }

    void quota_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The line for a page without quota data: no accounts, Codex absent, no pools, and a
        // forecast that was not sent.
        const QString none = QStringLiteral("ts0; codex- '' none ↻0 win0 (rnone wnone snone we0 "
                                            "se0 []); forecast none none");
        QTest::newRow("no json") << QByteArray("{\"quota\":") << none;
        QTest::newRow("empty") << QByteArray("{}") << none;
        // Each of the three blocks has the wrong kind, a list, an object and a text, and the
        // result equals that of an empty page.
        QTest::newRow("blocks mistyped")
            << QByteArray(R"({"quota":[1],"pools":{"key":"a"},"forecast":"soon"})") << none;
        // The pool that is an object is kept although its chain is a text, so it appears with
        // blank names and an empty chain. The null projection counts as not sent.
        QTest::newRow("inner blocks mistyped")
            << QByteArray(R"({"quota":{"ts":"x","accounts":{"idx":1},"codex":[],"trend":[]},)"
                          R"("pools":[1,{"chain":"a"}],"forecast":{"opus_proj":null}})")
            << QStringLiteral("ts0; codex- '' none ↻0 win0 (rnone wnone snone we0 se0 []); "
                              "pool > []; forecast none none");
        // Trends are matched to accounts by index, under "c" and the number: account 2 gets c2.
        // The account whose index is "x" reads as 0 and so gets c0, which is where its se5 comes
        // from. Codex has its own trend key. In the sparkline "x" becomes 0 and is not dropped, so
        // later points keep their places.
        QTest::newRow("full")
            << QByteArray(R"({"quota":{"ts":900,"accounts":[{"idx":2,"name":"Tamsel",)"
                          R"("why":"quota","sim":1,"free":false,"owner":true,"big_ok":"1",)"
                          R"("s":"40","w":99.5,"s_reset":100,"w_reset":"200"},7,{"idx":"x"}],)"
                          R"("codex":{"ok":true,"pct":"12","reset":300,"win_min":"300"},)"
                          R"("trend":{"c2":{"w_rate_h":"1.5","s_rate_h":0,"w_eta_full":400,)"
                          R"("spark":[1,"2","x"]},"c0":{"s_eta_full":5},)"
                          R"("codex":{"w_rate_h":null,"s_eta_full":"7"}}},)"
                          R"("pools":[{"key":"office","active":"Orlun","chain":[)"
                          R"({"name":"Orlun","configured":true,"exhausted":"1"},"x",{"name":2}]}],)"
                          R"("forecast":{"opus_proj":88,"week_frac_pct":"40"}})")
            << QStringLiteral("ts900; #2 Tamsel 'quota' s-ob s40 w99.5/99 ↻100/200 (r1.5 w'1.5' "
                              "s'0' we400 se0 [1,2,0]); #0  '' ---- snone wnone/0 ↻0/0 (rnone "
                              "wnone snone we0 se5 []); codex+ ok '' 12 ↻300 win300 (rnone wnone "
                              "snone we0 se7 []); pool office>Orlun [Orlun+x,2]; forecast 88 40");
        // Hostile values: a present but empty Codex map counts as none; hexadecimal and blanks
        // read, an overlong integer reads as 0; a forecast keeps the value as sent.
        QTest::newRow("hostile values")
            << QByteArray(R"({"quota":{"ts":" 0x10 ","codex":{},"accounts":[)"
                          R"({"idx":"99999999999999999999","w":"100.5","name":{"a":1}}],)"
                          R"("trend":{"c0":{"w_rate_h":"fast","spark":"1,2"}}},)"
                          R"("forecast":{"opus_proj":[1],"week_frac_pct":null}})")
            << QStringLiteral("ts16; #0 {\u0022a\u0022:1} '' ---- snone w100.5/0 ↻0/0 (rnone "
                              "w'fast' snone we0 se0 []); codex- '' none ↻0 win0 (rnone wnone "
                              "snone we0 se0 []); forecast [1] none");
    }
    void quota()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // Accounts and trends are sent apart and joined by the reader, so the test reads the page
        // as a whole.
        QCOMPARE(describeQuota(DxV2Page::fromJson(answerOf(json))), expected);
    }

    void jobs_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no json") << QByteArray("{\"crons\":") << QStringLiteral("[]");
        // The jobs are expected in a map with one list for the product and one for the host; a
        // bare list of jobs is not read.
        QTest::newRow("not a map")
            << QByteArray(R"({"crons":[{"key":"a"}]})") << QStringLiteral("[]");
        QTest::newRow("lists mistyped")
            << QByteArray(R"({"crons":{"brisel":{"key":"a"},"host":"x"}})") << QStringLiteral("[]");
        // An empty object gives a blank job in either list, while the number, the null and the
        // inner list are dropped.
        QTest::newRow("elements mistyped")
            << QByteArray(R"({"crons":{"brisel":[1,null,{}],"host":[[],{}]}})")
            << QStringLiteral("[ --- s0 e0 dnone rnone xnone ''; host / -- at0 '']");
        // The first job shows texts read as numbers, "160" and "12", and a failing flag set by
        // "1". The second sends a null duration, which must stay none and not become 0.
        QTest::newRow("full")
            << QByteArray(R"({"crons":{"brisel":[{"key":"nfe_import","enabled":true,)"
                          R"("failing":"1","running":0,"started":100,"finished":"160",)"
                          R"("dur_s":60,"runs":"12","errors":2,"error":"SEFAZ timeout"},)"
                          R"({"key":"sync","enabled":1,"running":true,"dur_s":null}],)"
                          R"("host":[{"key":"certbot","label":"certbot renew","available":true,)"
                          R"("warn":"1","at":"900","line":"ok · 61 days left"}]}})")
            << QStringLiteral("[nfe_import ef- s100 e160 d60 r12 x2 'SEFAZ timeout'; sync e-r "
                              "s0 e0 dnone rnone xnone ''; host certbot/certbot renew aw at900 "
                              "'ok · 61 days left']");
        // Hostile values: hexadecimal and blanks read, an overlong integer and a real as a
        // text read as 0, texts of other kinds take their text form.
        QTest::newRow("hostile values")
            << QByteArray(R"({"crons":{"brisel":[{"key":7,"started":" 0x10 ",)"
                          R"("finished":"99999999999999999999","dur_s":"1.5","runs":"many",)"
                          R"("error":{"a":1}}]}})")
            << QStringLiteral("[7 --- s16 e0 d0 rnone xnone '{\u0022a\u0022:1}']");
    }
    void jobs()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeJobs(DxV2Page::fromJson(answerOf(json))), expected);
    }

    void tasks_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The line for an empty task: no runner, no flags, and no percent either sent or
        // estimated.
        const QString bare =
            QStringLiteral("/// src / pool  m /@ why / p / proj  on '' --- s0 t0-0 "
                           "eta0 q0 f0 pct none/none");
        QTest::newRow("no json") << QByteArray("{\"tasks\":[") << QStringLiteral("recent");
        QTest::newRow("not lists")
            << QByteArray(R"({"tasks":{"name":"a"},"recent":"x"})") << QStringLiteral("recent");
        // The same reading applies to both lists: an empty object makes a blank task in the
        // current and in the recent one, and the other elements are dropped.
        QTest::newRow("elements mistyped")
            << QByteArray(R"({"tasks":[1,null,{}],"recent":[[],{}]})")
            << bare + QStringLiteral("; recent; ") + bare;
        // No account is sent, so the runner comes from the model: gpt-5 gives Codex. No percent is
        // sent either, and the one shown is estimated from the times: at 150, between 100 and 200,
        // it is 50.
        QTest::newRow("running")
            << QByteArray(R"({"tasks":[{"name":"dx-1","title":"Labels","state":"running",)"
                          R"("source":"resolver","who":"Ana","pool":"office","model":"gpt-5",)"
                          R"("machine":"m1","slot":"2","started":100,"eta_at":200,)"
                          R"("progress":"half","now":"reading","project":"brisel","files":3,)"
                          R"("priority":1}]})")
            << QStringLiteral("dx-1/Labels/running/ src resolver/Ana pool office m gpt-5/@m1 why "
                              "/ p half/reading proj brisel on 'Codex' pr- s2 t100-0 eta200 q0 "
                              "f3 pct none/50; recent");
        // The account names the runner although the model tag says codex. A percent that was sent
        // is used and rounded, 41.6 to 42, with no times needed. The quota state counts as
        // waiting. The recent task has an outcome and no state, so none of its flags is set.
        QTest::newRow("waiting and done")
            << QByteArray(R"({"tasks":[{"name":"dx-2","state":"quota","account":"Tamsel",)"
                          R"("model_tag":"codex","reason":"quota","reason_arg":"5h",)"
                          R"("queue_pos":"4","progress_pct":"41.6"}],)"
                          R"("recent":[{"name":"dx-0","outcome":"done","ended":90}]})")
            << QStringLiteral("dx-2//quota/ src / pool  m /codex@ why quota/5h p / proj  on "
                              "'Tamsel' --w s0 t0-0 eta0 q4 f0 pct 41.6/42; recent; dx-0///done "
                              "src / pool  m /@ why / p / proj  on '' --- s0 t0-90 eta0 q0 f0 "
                              "pct none/none");
        // Hostile values: hexadecimal and blanks read, an overlong integer reads as 0, texts of
        // other kinds take their text form; a state is matched exactly.
        QTest::newRow("hostile values")
            << QByteArray(R"({"tasks":[{"name":7,"state":"Running","title":{"a":1},)"
                          R"("started":" 0x10 ","eta_at":"99999999999999999999","model":"GPT-5",)"
                          R"("priority":"true"}]})")
            << QStringLiteral("7/{\u0022a\u0022:1}/Running/ src / pool  m GPT-5/@ why / p / proj "
                              " on '' --- s0 t16-0 eta0 q0 f0 pct none/none; recent");
    }
    // The last row also fixes that the model is matched by case: GPT-5 in capitals leaves the
    // runner empty, where gpt-5 gives Codex.
    void tasks()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeTasks(DxV2Page::fromJson(answerOf(json))), expected);
    }

    void hours_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The five pairs of brackets are the five series, present in the result even when nothing
        // was read.
        QTest::newRow("no json") << QByteArray("{\"hours\":") << QStringLiteral("[] [] [] [] []");
        QTest::newRow("not a map")
            << QByteArray(R"({"hours":[1,2]})") << QStringLiteral("[] [] [] [] []");
        // A text with commas, an object and a null are not lists, so each of these series is
        // empty.
        QTest::newRow("series mistyped")
            << QByteArray(R"({"hours":{"started":"1,2","done":{"0":1},"failed":null}})")
            << QStringLiteral("[] [] [] [] []");
        // Here an unreadable element becomes 0 and is not dropped, unlike the records in the other
        // lists. The place in a series carries meaning, so five values sent must stay five:
        // [1,"2","x",null,2.5] gives [1,2,0,0,2.5].
        QTest::newRow("full")
            << QByteArray(R"({"hours":{"started":[1,"2","x",null,2.5],"done":[3],)"
                          R"("failed":[0,1],"builds_ok":[" 0x10 "],"builds_fail":[true]}})")
            << QStringLiteral("[1,2,0,0,2.5] [3] [0,1] [16] [0]");
    }
    void hours()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const DxHoursRecord h = DxV2Page::fromJson(answerOf(json)).hours;
        QStringList out;
        // The order of the series here decides which bracket of the expected text belongs to
        // which; it follows the order of the keys in the full row.
        for (const QList<double> &series :
             {h.started, h.done, h.failed, h.buildsOk, h.buildsFail}) {
            QStringList values;
            for (double v : series)
                values.append(QString::number(v));
            out.append(u'[' + values.join(u',') + u']');
        }
        QCOMPARE(out.join(u' '), expected);
    }

    void kpis_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Six optional figures, five integers, two percentages as texts, the engine and the cost,
        // all as they stand when nothing was sent.
        const QString none = QStringLiteral("none none none none none none | 0 0 0 0 0 | none none "
                                            "'' cost-");
        QTest::newRow("no json") << QByteArray("{\"kpis\":") << none;
        QTest::newRow("not a map") << QByteArray(R"({"kpis":[1]})") << none;
        // Some figures are kept both ways: 79.5 tasks done stays 79.5 as a figure and is cut to 79
        // as a count. The percentages keep their texts, so a sent 98 and a sent "37.5" are both
        // quoted.
        QTest::newRow("full")
            << QByteArray(R"({"kpis":{"running":"3","queue":2,"done_today":79.5,)"
                          R"("failed_today":"4","crons_failing":2,"ai_tokens_today":3700000,)"
                          R"("machines_total":4,"machines_known":3,"success_pct":98,)"
                          R"("vagas_pct":"37.5","motor":"contact","ai_cost_equiv_usd":"13.4"}})")
            << QStringLiteral(
                   "3 2 79.5 4 2 3.7e+06 | 3 79 4 4 3 | '98' '37.5' 'contact' cost+13.4");
        // Hostile values: a figure that does not read as one is none; a null percentage and a
        // null cost are not sent; hexadecimal reads as an integer.
        QTest::newRow("hostile values")
            << QByteArray(R"({"kpis":{"running":"many","queue":" 0x10 ","failed_today":[1],)"
                          R"("success_pct":null,"ai_cost_equiv_usd":null,"motor":7}})")
            << QStringLiteral("none 16 none none none none | 0 0 0 0 0 | none none '7' cost-");
    }
    void kpis()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const DxKpisRecord k = DxV2Page::fromJson(answerOf(json)).kpis;
        // The cost has a flag of its own that says whether it was sent. The sign depends on that
        // flag and not on the value, so a cost that was sent but could not be read would show as
        // +none, apart from the "-" of an absent one.
        QCOMPARE(QStringLiteral("%1 %2 %3 %4 %5 %6 | %7 %8 %9 %10 %11 | %12 %13 '%14' cost%15")
                     .arg(num(k.running), num(k.queue), num(k.doneToday), num(k.failedToday),
                          num(k.cronsFailing), num(k.aiTokensToday))
                     .arg(k.runningCount)
                     .arg(k.doneCount)
                     .arg(k.failedCount)
                     .arg(k.machinesTotalCount)
                     .arg(k.machinesKnownCount)
                     .arg(opt(k.successPct), opt(k.slotsFreePct), k.motor,
                          k.aiCostSent ? u'+' + num(k.aiCostUsd) : QStringLiteral("-")),
                 expected);
    }

    void banner_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("brake");
        QTest::addColumn<QStringList>("stale");
        QTest::newRow("no json") << QByteArray("{\"stale\":") << false << QStringList();
        // Both blocks are lists where maps are expected, so neither a true inside the one nor a
        // source name inside the other has an effect.
        QTest::newRow("mistyped") << QByteArray(R"({"kpis":[true],"stale":["quota"]})") << false
                                  << QStringList();
        // Two rules for flags meet here. The brake accepts the text "1", while a source counts as
        // stale only for a JSON true, so 1, "1" and "true" are left out. The sources keep the
        // order in which they were sent, quota before a, and are not sorted.
        QTest::newRow("only true counts")
            << QByteArray(R"({"kpis":{"freio":"1"},"stale":{"quota":true,"jobs":1,"b":"1",)"
                          R"("a":true,"c":"true","d":null}})")
            << true << QStringList{"quota", "a"};
        // The number 2 does not set the brake, just as it does not set the flags of an engine.
        QTest::newRow("brake flags")
            << QByteArray(R"({"kpis":{"freio":2},"stale":{}})") << false << QStringList();
    }
    void banner()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, brake);
        QFETCH(QStringList, stale);
        const DxV2Page page = DxV2Page::fromJson(answerOf(json));
        QCOMPARE(page.brake, brake);
        // Compares the lists in order, so a reader that sorted the source names would fail here.
        QCOMPARE(page.staleSources, stale);
    }
};

// Supplies the main function that runs the slots. The moc include after it is needed because the
// class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TstDxV2Pages)
#include "tst_dx_v2_pages.moc"
