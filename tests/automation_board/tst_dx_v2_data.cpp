// The dashboard's readers, texts, formats, snapshot reading and flow graph, without widgets.
#include "screens/automation_board/automation_board_palette.h"
#include "screens/automation_board/dx_v2_flow.h"
#include "screens/automation_board/model/dx_v2_data.h"
#include "screens/automation_board/model/dx_v2_page.h"
#include "test_support.h"

#include <QtTest>

#include <ctime>

using area::automation_board::DxTaskRecord;

namespace {

// The text must be valid JSON: the parse result is unwrapped with no branch for a failure. Callers
// keep the returned value in a named variable, because the kjson readers take a pointer to it.
kjson::Value js(const char *text)
{
    return kjson::parse(QByteArray(text)).value();
}

// As js(), but the text must also hold a map at its top level, which is what the record and page
// readers take.
kjson::Object obj(const char *text)
{
    return js(text).as_object();
}

// With the default empty table, a lookup can only find the built-in texts or hand back its key. A
// test passes its own table when it needs to see a wording from the snapshot used.
DxText texts(const char *lang, const char *table = "{}")
{
    return DxText(QString::fromLatin1(lang), obj(table));
}

// Unit texts that show their placeholders, so a test reads which rule was taken.
constexpr char kUnits[] = "{\"u_s\":\"s={n}\",\"u_m\":\"m={n}\",\"u_h\":\"h={n}\","
                          "\"u_hm\":\"hm={h},{m}\",\"u_d\":\"d={n}\",\"just_now\":\"now\","
                          "\"ago_t\":\"ago({t})\",\"in_t\":\"in({t})\"}";

// 2025-05-12 00:00 in Japan (a Monday), in epoch seconds.
constexpr qint64 kMonday = 1746975600;

} // namespace

// Each test feeds short JSON literals or a fixture to one reader and compares plain values, from
// the single-value readers up to the whole flow graph. The state that outlives a test is static:
// the clock in DxFmt, which cleanup() drops, and the process's time zone, set once for the whole
// run.
class TstDxV2Data : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first test. In May New York is 13 hours behind Japan, so kMonday is
    // still Sunday 11:00 there, and a format that used the machine's zone would show a different
    // day in dates().
    void initTestCase()
    {
        // Japan time must not depend on the machine's zone.
        qputenv("TZ", "America/New_York");
        // Makes the C library read TZ again; without it a zone loaded earlier could stay in use.
        tzset();
    }
    // Runs after each data row as well as after each plain test, so a clock fixed by one test does
    // not reach the next.
    void cleanup() { DxFmt::setClock({}); }

    // The expected text is the JSON source form, with two exceptions: a string loses its quotes
    // but keeps its blanks, and null becomes empty.
    void str_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << "null"
                              << "";
        QTest::newRow("text") << "\" a \""
                              << " a ";
        // The decimal point stays, so 1.0 does not turn into the text "1".
        QTest::newRow("whole real") << "1.0"
                                    << "1.0";
        QTest::newRow("real") << "3.25"
                              << "3.25";
        QTest::newRow("flag") << "true"
                              << "true";
        QTest::newRow("integer") << "-12"
                                 << "-12";
        // Keys keep the order of the source; sorting them would put "a" first.
        QTest::newRow("map in order") << "{\"b\":1,\"a\":[1,2]}"
                                      << "{\"b\":1,\"a\":[1,2]}";
    }
    void str()
    {
        QFETCH(QString, json);
        QFETCH(QString, text);
        const kjson::Value value = js(json.toUtf8().constData());
        QCOMPARE(kjson::fullText(&value), text);
        // A missing value, passed as a null pointer, reads like a JSON null.
        QCOMPARE(kjson::fullText(nullptr), QString());
    }

    // Every input that is not a whole number in range gives 0, apart from reals given as JSON
    // numbers, which lose their fraction.
    void integer_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("value");
        // Text may be hexadecimal with its prefix: 0x1F is 1 * 16 + 15 = 31.
        QTest::newRow("hex text") << "\"0x1F\"" << qint64(31);
        QTest::newRow("blanks") << "\" 12 \"" << qint64(12);
        QTest::newRow("real truncated") << "3.9" << qint64(3);
        // Truncation goes towards zero; rounding down would give -4.
        QTest::newRow("negative real") << "-3.9" << qint64(-3);
        QTest::newRow("signed text") << "\"-7\"" << qint64(-7);
        // Above the largest signed 64-bit value, 9223372036854775807. The result is 0, neither
        // clamped to that limit nor wrapped.
        QTest::newRow("beyond 64 bits") << "\"9999999999999999999\"" << qint64(0);
        QTest::newRow("large number") << "1e30" << qint64(0);
        // This is 2^64 - 1, which fits an unsigned 64-bit integer but not the signed one returned.
        QTest::newRow("unsigned beyond") << "18446744073709551615" << qint64(0);
        // Unlike the JSON number 3.9, a real written as text is refused and not cut to 3.
        QTest::newRow("real text") << "\"3.5\"" << qint64(0);
        QTest::newRow("word") << "\"abc\"" << qint64(0);
        // A flag does not count as 1 here, although boolean() reads the number 1 as a true flag.
        QTest::newRow("flag") << "true" << qint64(0);
        QTest::newRow("null") << "null" << qint64(0);
        QTest::newRow("list") << "[1]" << qint64(0);
    }
    void integer()
    {
        QFETCH(QString, json);
        QFETCH(qint64, value);
        const kjson::Value read = js(json.toUtf8().constData());
        QCOMPARE(kjson::integerOrHex(&read), value);
    }

    // Three forms are true: the JSON true, the number 1 and the text "1". The others listed here
    // are false.
    void boolean_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("value");
        QTest::newRow("true") << "true" << true;
        QTest::newRow("one") << "1" << true;
        QTest::newRow("one text") << "\"1\"" << true;
        // The word as text is not a flag, so a server that quotes its booleans would be read as
        // false.
        QTest::newRow("true text") << "\"true\"" << false;
        QTest::newRow("two") << "2" << false;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("null") << "null" << false;
    }
    void boolean()
    {
        QFETCH(QString, json);
        QFETCH(bool, value);
        const kjson::Value v = js(json.toUtf8().constData());
        QCOMPARE(kjson::flag(&v), value);
    }

    // strictNum() tells "no number" from 0 by returning no value, which lets the formats show a
    // dash. The list and map readers return something empty on the wrong type, so callers can loop
    // without a check.
    void numbers()
    {
        const kjson::Value text = js("\"41.6\"");
        QCOMPARE(kjson::strictNum(&text), std::optional<double>(41.6));
        const kjson::Value null = js("null");
        const kjson::Value word = js("\"x\"");
        const kjson::Value seven = js("7");
        QCOMPARE(kjson::strictNum(&null), std::nullopt);
        QCOMPARE(kjson::strictNum(&word), std::nullopt);
        QCOMPARE(kjson::strictNum(&seven), std::optional<double>(7));
        const kjson::Value list = js("[1,\"2\",\"x\",null,2.5]");
        // An entry that is no number becomes 0 and is not dropped, so five entries in give five
        // out and each value keeps its position.
        QCOMPARE(dxNums(&list), (QList<double>{1, 2, 0, 0, 2.5}));
        const kjson::Value notList = js("{\"a\":1}");
        QVERIFY(dxNums(&notList).isEmpty());
        const kjson::Value mixed = js("[{\"a\":1},2,\"x\",{\"b\":2}]");
        // objects() does drop what does not fit: of the four entries, the 2 and the "x" go and the
        // two maps stay.
        QCOMPARE(kjson::objects(&mixed).size(), 2);
        QVERIFY(kjson::object(&list).empty());
    }

    // The limit counts columns, not characters: a kana takes two, so a limit of 6 keeps three of
    // them. The ellipsis comes on top of the limit, as "abcd" cut at 3 shows, and a text that fits
    // exactly gets none.
    void clip()
    {
        QCOMPARE(dxClip(QStringLiteral("かなカナ漢字です"), 6), QStringLiteral("かなカ…"));
        QCOMPARE(dxClip(QStringLiteral("abc"), 3), QStringLiteral("abc"));
        QCOMPARE(dxClip(QStringLiteral("abcd"), 3), QStringLiteral("abc…"));
        // A surrogate pair is one code point.
        QCOMPARE(dxClip(QStringLiteral("a😀b"), 2), QStringLiteral("a😀…"));
    }

    // The argument of pct() is the current time in epoch seconds. A reported progress is used
    // first and rounded, 41.6 to 42; otherwise the share of time passed between start and expected
    // end is taken.
    void taskPct()
    {
        QCOMPARE(DxTaskRecord::fromJson(obj("{\"progress_pct\":\"41.6\"}")).pct(0),
                 std::optional<int>(42));
        // 90 of the 100 seconds have passed, which gives 90.
        QCOMPARE(DxTaskRecord::fromJson(obj("{\"started\":100,\"eta_at\":200}")).pct(190),
                 std::optional<int>(90));
        // The raw share would be 200, but an estimate stops at 99, so a task past its expected end
        // does not look finished.
        QCOMPARE(DxTaskRecord::fromJson(obj("{\"started\":100,\"eta_at\":200}")).pct(300),
                 std::optional<int>(99));
        // Before the start the share is (50 - 100) / 100, and this end of the range is not
        // limited.
        QCOMPARE(DxTaskRecord::fromJson(obj("{\"started\":100,\"eta_at\":200}")).pct(50),
                 std::optional<int>(-50));
        // A span of zero has no share; without this case the estimate would divide by zero.
        QCOMPARE(DxTaskRecord::fromJson(obj("{\"started\":200,\"eta_at\":200}")).pct(300),
                 std::nullopt);
        QCOMPARE(DxTaskRecord::fromJson(obj("{}")).pct(300), std::nullopt);
    }

    // Codes are trimmed and compared without case. Portuguese and Tagalog are recognised with a
    // region attached, "fil" counts as Tagalog, and whatever is left falls back to English.
    void lang_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("lang");
        QTest::newRow("JA-jp blanks") << "  JA-jp "
                                      << "jp";
        QTest::newRow("jp") << "jp"
                            << "jp";
        // "jp" is the dashboard's own code for Japanese and counts when it stands alone; with a
        // region it is an unknown code.
        QTest::newRow("jp-JP") << "jp-JP"
                               << "en";
        QTest::newRow("pt-BR") << "pt-BR"
                               << "pt";
        QTest::newRow("fil") << "fil"
                             << "tl";
        QTest::newRow("tl-PH") << "tl-PH"
                               << "tl";
        QTest::newRow("zh") << "zh"
                            << "en";
        QTest::newRow("vi") << "vi"
                            << "en";
        QTest::newRow("es") << "es"
                            << "en";
        QTest::newRow("empty") << ""
                               << "en";
    }
    void lang()
    {
        QFETCH(QString, code);
        QFETCH(QString, lang);
        QCOMPARE(dxLang(code), lang);
    }

    // A lookup goes to the snapshot's table first, then to the built-in texts, and ends with the
    // key itself, so a missing wording shows up on screen as its key.
    void text()
    {
        QCOMPARE(texts("pt")("title"), QStringLiteral("DX v2 · Central de operações"));
        QCOMPARE(texts("jp")("close"), QStringLiteral("閉じる"));
        // A language without built-in texts uses the English ones.
        QCOMPARE(texts("vi")("retry"), QStringLiteral("Retry"));
        QCOMPARE(texts("en")("s_flow"), QStringLiteral("s_flow"));
        // A null in the table still counts as an entry: it gives an empty text and hides the
        // built-in title.
        QCOMPARE(texts("en", "{\"title\":null}")("title"), QString());
        // One placeholder gets a value and the other does not, which shows that an unfilled one
        // stays as written.
        const DxText company = texts("en", "{\"acc_company\":\"Company {n} of {x}\"}");
        QCOMPARE(company("acc_company", {{QStringLiteral("n"), 3}}),
                 QStringLiteral("Company 3 of {x}"));
        QCOMPARE(texts("en", "{\"st_run\":\"Running\"}").opt("st_run", QStringLiteral("x")),
                 QStringLiteral("Running"));
        // opt() looks in the table alone: with an empty table the caller's raw text comes back.
        QCOMPARE(texts("en").opt("title", QStringLiteral("raw")), QStringLiteral("raw"));
    }

    // The rules turn raw server words into labels through the text table, and return the raw word
    // when no rule or text fits.
    void rules()
    {
        const DxRules r(texts("en", "{\"acc_company\":\"Co {n}\",\"why_exhausted\":\"out\","
                                    "\"r_slots\":\"no slot\"}"));
        // The number is taken out and put into the table's text, so the double blank is gone from
        // the label. Text after the number, as in "7b", breaks the pattern and the name stays as
        // it came.
        QCOMPARE(r.accLabel(QStringLiteral("Company  7")), QStringLiteral("Co 7"));
        QCOMPARE(r.accLabel(QStringLiteral("company 7b")), QStringLiteral("company 7b"));
        // Either the model name or the model tag can mark a task as running on Codex; any other
        // model leaves the field empty.
        QCOMPARE(DxTaskRecord::fromJson(obj("{\"model\":\"gpt-4o\"}")).runsOn,
                 QStringLiteral("Codex"));
        QCOMPARE(DxTaskRecord::fromJson(obj("{\"model_tag\":\"codex\"}")).runsOn,
                 QStringLiteral("Codex"));
        QCOMPARE(DxTaskRecord::fromJson(obj("{\"model\":\"claude\"}")).runsOn, QString());
        QCOMPARE(r.reasonLabel(QString()), QString());
        QCOMPARE(r.reasonLabel(QStringLiteral("slots")), QStringLiteral("no slot"));
        QCOMPARE(r.stateLabel(QStringLiteral("odd")), QStringLiteral("odd"));
        // The reason is matched without regard to case; the details test sends the same words in
        // lower case.
        QCOMPARE(r.whyLabel(QStringLiteral("Cota Esgotada")), QStringLiteral("out"));
        // A stale task still counts as running and a paused one as waiting, so both stay in the
        // graph's live part.
        QVERIFY(DxTaskRecord::fromJson(obj("{\"state\":\"stale\"}")).isRun());
        QVERIFY(DxTaskRecord::fromJson(obj("{\"state\":\"paused\"}")).isWait());
        QVERIFY(!DxTaskRecord::fromJson(obj("{\"state\":\"done\"}")).isWait());
    }

    // The unit is chosen from the seconds before rounding: 3599 is still below an hour, so it is
    // shown in minutes and rounds up to 60.
    void dur_data()
    {
        QTest::addColumn<qint64>("secs");
        QTest::addColumn<QString>("text");
        QTest::newRow("59") << qint64(59) << "s=59";
        QTest::newRow("90") << qint64(90) << "m=2";
        QTest::newRow("3599") << qint64(3599) << "m=60";
        // A whole number of hours uses the short text without minutes; 5400 leaves 30 minutes over
        // and takes the other one.
        QTest::newRow("3600") << qint64(3600) << "h=1";
        QTest::newRow("5400") << qint64(5400) << "hm=1,30";
        QTest::newRow("7170") << qint64(7170) << "hm=1,60";
        QTest::newRow("86400") << qint64(86400) << "d=1.0";
        // Days carry one decimal: 216000 / 86400 = 2.5.
        QTest::newRow("216000") << qint64(216000) << "d=2.5";
        // A negative length, as when clocks disagree, is shown as zero seconds.
        QTest::newRow("negative") << qint64(-5) << "s=0";
    }
    void dur()
    {
        QFETCH(qint64, secs);
        QFETCH(QString, text);
        const DxFmt f(QStringLiteral("en"), texts("en", kUnits));
        QCOMPARE(f.dur(secs), text);
    }

    // The clock stands at 10000. The results nest two texts: the duration is formatted first and
    // then put into the "ago" or "in" text.
    void ago()
    {
        DxFmt::setClock([] { return qint64(10'000); });
        const DxFmt f(QStringLiteral("en"), texts("en", kUnits));
        // Time 0 stands for "no time", not for 1970.
        QCOMPARE(f.ago(0), QStringLiteral("—"));
        QCOMPARE(f.ago(10'000 - 10), QStringLiteral("now"));
        // A time ahead of the clock reads as now, so a server clock running ahead gives no
        // negative age.
        QCOMPARE(f.ago(10'000 + 500), QStringLiteral("now"));
        QCOMPARE(f.ago(10'000 - 120), QStringLiteral("ago(m=2)"));
        QCOMPARE(f.inT(10'000 + 3600), QStringLiteral("in(h=1)"));
    }

    // Tagalog shares the English forms. The date carries the weekday and the year; the short form
    // for another day carries neither.
    void dates_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("otherDay");
        QTest::newRow("pt") << "pt"
                            << "seg., 12/05/2025"
                            << "11/05, 23:30";
        QTest::newRow("en") << "en"
                            << "Mon, 05/12/2025"
                            << "05/11 23:30";
        QTest::newRow("tl") << "tl"
                            << "Mon, 05/12/2025"
                            << "05/11 23:30";
        QTest::newRow("jp") << "jp"
                            << "2025/05/12(月)"
                            << "05/11 23:30";
    }
    void dates()
    {
        QFETCH(QString, lang);
        QFETCH(QString, date);
        QFETCH(QString, otherDay);
        // 00:20 on Monday in Japan; the instant 23:30 the day before is 50 minutes ago.
        constexpr qint64 now = kMonday + 20 * 60;
        // The lambda can use now without capturing it because it is a constant expression.
        DxFmt::setClock([] { return now; });
        const DxFmt f(lang, texts(lang.toLatin1().constData()));
        QCOMPARE(f.date(now), date);
        // The date appears because the calendar day in Japan differs, not because much time has
        // passed. In New York both instants fall on the same Sunday, so a reading in the machine's
        // zone would leave the date out.
        QCOMPARE(f.when(kMonday - 30 * 60), otherDay);
        QCOMPARE(f.when(now - 60), QStringLiteral("00:19"));
        QCOMPARE(f.when(0), QStringLiteral("—"));
        QCOMPARE(f.clock(now + 5), QStringLiteral("00:20:05"));
        QCOMPARE(f.hm(now), QStringLiteral("00:20"));
    }

    // Covers grouping, compact units and the missing value. n() and pct() show a dash for no
    // value, while compactOf() takes a plain number, so its callers choose 0 themselves.
    void numberForms()
    {
        const DxFmt en(QStringLiteral("en"), texts("en"));
        const DxFmt jp(QStringLiteral("jp"), texts("jp"));
        const DxFmt pt(QStringLiteral("pt"), texts("pt"));
        const kjson::Value big = js("12345");
        QCOMPARE(en.compactOf(kjson::strictNum(&big).value_or(0.0)), QStringLiteral("12K"));
        // Japanese counts in units of ten thousand: 12345 / 10000 is 1.2 after rounding, where
        // English counts thousands.
        QCOMPARE(jp.compactOf(kjson::strictNum(&big).value_or(0.0)), QStringLiteral("1.2万"));
        QCOMPARE(en.compactOf(kjson::strictNum(nullptr).value_or(0.0)), QStringLiteral("0"));
        const kjson::Value grouped = js("1234567.125");
        // The fraction .125 is exact in binary, so the three decimals do not depend on rounding.
        QCOMPARE(en.n(kjson::strictNum(&grouped)), QStringLiteral("1,234,567.125"));
        QCOMPARE(pt.n(kjson::strictNum(&grouped)), QStringLiteral("1.234.567,125"));
        QCOMPARE(en.n(kjson::strictNum(nullptr)), QStringLiteral("—"));
        const kjson::Value half = js("12.5");
        // An exact half goes up; rounding to the even neighbour would give 12.
        QCOMPARE(en.pct(kjson::strictNum(&half)), QStringLiteral("13%"));
        const kjson::Value word = js("\"many\"");
        QCOMPARE(en.pct(kjson::strictNum(&word)), QStringLiteral("—"));
        QCOMPARE(DxFmt::localeName(QStringLiteral("tl")), QStringLiteral("en_PH"));
        QCOMPARE(DxFmt::localeName(QStringLiteral("xx")), QStringLiteral("en_US"));
    }

    // In the mistyped fixture the fields are read one by one: the build time still comes through
    // as 38 while the generation time falls back to 0.
    void page_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<qint64>("generatedAt");
        QTest::addColumn<qint64>("buildMs");
        QTest::addColumn<bool>("hasTexts");
        QTest::newRow("empty") << "empty.json" << qint64(0) << qint64(0) << false;
        QTest::newRow("mistyped") << "mistyped.json" << qint64(0) << qint64(38) << false;
        QTest::newRow("day") << "day.json" << kMonday << qint64(38) << true;
    }
    void page()
    {
        QFETCH(QString, fixture);
        QFETCH(qint64, generatedAt);
        QFETCH(qint64, buildMs);
        QFETCH(bool, hasTexts);
        const kjson::Object answer =
            kFixtureJson(QStringLiteral("automation_board/") + fixture).as_object();
        const DxV2Page page = DxV2Page::fromJson(answer);
        QCOMPARE(page.generatedAt, generatedAt);
        QCOMPARE(page.buildMs, buildMs);
        QCOMPARE(page.texts.has_value(), hasTexts);
        // The page keeps the answer as it came, next to the typed fields.
        QCOMPARE(page.raw, answer);
        // Whatever the answer holds, the flow graph builds.
        const DxText t = texts("en");
        const DxFlow flow = DxFlow::build(page, t, DxRules(t));
        // Eight is the number of nodes drawn even for an empty page; emptyFlow() lists them.
        QVERIFY(flow.nodes.size() >= 8);
    }

    // A default page gives the graph's skeleton: three origins, two queue nodes and three results,
    // with no account or machine between them. The positions checked here pin the layout, so a
    // change of spacing has to change these numbers too.
    void emptyFlow()
    {
        const DxText t = texts("en");
        const DxFlow flow = DxFlow::build(DxV2Page(), t, DxRules(t));
        QCOMPARE(flow.order, (QStringList{"src:people", "src:reports", "src:session", "q:wait",
                                          "q:run", "r:run", "r:done", "r:fail"}));
        for (const DxNode &n : flow.nodes)
            QCOMPARE(n.count, 0);
        QCOMPARE(flow.height, 204.0);
        QCOMPARE(flow.edges.size(), 2);
        // Fixed edges exist without any task behind them, which is why the graph has edges and yet
        // nothing live.
        QVERIFY(flow.edges[0].fixed && flow.edges[1].fixed);
        QCOMPARE(flow.edges[0].to, QStringLiteral("r:done"));
        QVERIFY(!flow.anyLive());
        // The fullest column starts at 35.
        QCOMPARE(flow.nodes["src:people"].y, 35.0);
        QCOMPARE(flow.nodes["r:fail"].x, 830.0);
    }

    // One full day through every part of the graph. The table holds just two texts, so most
    // sub-lines show their key, and the comparison tells which rule chose them.
    void dayFlow()
    {
        const DxText t = texts("en", "{\"acc_company\":\"Company {n}\",\"f_running\":\"Run\"}");
        const kjson::Object day =
            kFixtureJson(QStringLiteral("automation_board/day.json")).as_object();
        const DxFlow flow = DxFlow::build(DxV2Page::fromJson(day), t, DxRules(t));
        // Company 7 keeps its raw key and shows its label.
        QVERIFY(flow.node(QStringLiteral("acc:COMPANY 7")));
        QCOMPARE(flow.node(QStringLiteral("acc:COMPANY 7"))->label, QStringLiteral("Company 7"));
        // A Codex model without account.
        const DxNode *codex = flow.node(QStringLiteral("acc:Codex"));
        QVERIFY(codex);
        QCOMPARE(codex->color, dx_palette::kGreen);
        // The edge takes the colour of the account it leads to.
        QCOMPARE(flow.edge(QStringLiteral("q:run"), QStringLiteral("acc:Codex"))->color,
                 dx_palette::kGreen);
        // A hosted provider's account in domain form.
        QCOMPARE(flow.node(QStringLiteral("acc:openrouter.ai"))->color, dx_palette::kPink);
        // An engine without label makes the nameless account.
        QVERIFY(flow.node(QStringLiteral("acc:")));
        QCOMPARE(flow.node(QStringLiteral("acc:"))->sub, QStringLiteral("nameless"));
        QCOMPARE(flow.node(QStringLiteral("acc:Contact"))->sub, QStringLiteral("a_in_turn"));
        QCOMPARE(flow.node(QStringLiteral("acc:Orlun"))->sub, QStringLiteral("a_out"));
        // Contact runs two tasks and the resolver's report.
        QCOMPARE(flow.node(QStringLiteral("acc:Contact"))->count, 3);
        // The running task without account or Codex model.
        QCOMPARE(flow.node(QStringLiteral("acc:?"))->count, 1);
        // Borrowed and idle: not drawn; borrowed and busy: drawn.
        QVERIFY(!flow.node(QStringLiteral("m:m5")));
        QVERIFY(flow.node(QStringLiteral("m:m6")));
        // Machine subs and colours.
        QCOMPARE(flow.node(QStringLiteral("m:m1"))->sub, QStringLiteral("2/6"));
        QCOMPARE(flow.node(QStringLiteral("m:m2"))->sub, QStringLiteral("mc_running_build"));
        QVERIFY(flow.node(QStringLiteral("m:m2"))->build);
        QCOMPARE(flow.node(QStringLiteral("m:m3"))->sub, QStringLiteral("mc_offline"));
        QCOMPARE(flow.node(QStringLiteral("m:m3"))->color, dx_palette::kRed);
        QCOMPARE(flow.node(QStringLiteral("m:velia"))->sub, QStringLiteral("mc_nodata"));
        QCOMPARE(flow.node(QStringLiteral("m:velia"))->color, dx_palette::kDim);
        QCOMPARE(flow.node(QStringLiteral("m:velia"))->count, 1);
        // Two tasks sharing origin, account and machine: one edge of each kind, count 2.
        const DxEdge *shared = flow.edge(QStringLiteral("acc:Contact"), QStringLiteral("m:m1"));
        QVERIFY(shared);
        QCOMPARE(shared->count, 2);
        QCOMPARE(flow.edge(QStringLiteral("src:people"), QStringLiteral("q:run"))->count, 3);
        // Origins and queue.
        QCOMPARE(flow.node(QStringLiteral("src:reports"))->count, 2 + 1 + 2);
        QCOMPARE(flow.node(QStringLiteral("q:wait"))->count, 3 + 2);
        QCOMPARE(flow.node(QStringLiteral("q:run"))->count, 5 + 1);
        QCOMPARE(flow.node(QStringLiteral("q:run"))->label, QStringLiteral("Run"));
        QCOMPARE(flow.edge(QStringLiteral("src:reports"), QStringLiteral("q:wait"))->count, 3);
        // The resolver's report flows through VELIA.
        QCOMPARE(flow.edge(QStringLiteral("acc:Contact"), QStringLiteral("m:velia"))->count, 1);
        QCOMPARE(flow.edge(QStringLiteral("m:velia"), QStringLiteral("r:run"))->color,
                 dx_palette::kViolet);
        // Results.
        QCOMPARE(flow.node(QStringLiteral("r:run"))->count, 6);
        // The count and the task list are separate: 40 are counted as done while one task is
        // listed. The failures work the same way, 3 against 2.
        QCOMPARE(flow.node(QStringLiteral("r:done"))->count, 40);
        QCOMPARE(flow.node(QStringLiteral("r:done"))->tasks.size(), 1);
        QCOMPARE(flow.node(QStringLiteral("r:fail"))->count, 3);
        QCOMPARE(flow.node(QStringLiteral("r:fail"))->tasks.size(), 2);
        QVERIFY(flow.anyLive());
        // The fixed edge to the failures stays last, also when live edges exist.
        QCOMPARE(flow.edges.last().to, QStringLiteral("r:fail"));
    }

    // A report in progress normally passes from its account on to the VELIA machine. This snapshot
    // has no machines, so the path must stop at the account and not create an edge to a node that
    // does not exist.
    void noVeliaNoEdges()
    {
        const DxText t = texts("en");
        // The report itself is an empty map: being in the list is enough to count it, and its
        // account comes from resolver_account.
        const kjson::Object snap = obj("{\"resolver\":{\"now\":[{}]},\"resolver_account\":\"X\","
                                       "\"engines\":[{\"label\":\"X\"}]}");
        const DxFlow flow = DxFlow::build(DxV2Page::fromJson(snap), t, DxRules(t));
        QVERIFY(!flow.edge(QStringLiteral("acc:X"), QStringLiteral("m:velia")));
        QCOMPARE(flow.edge(QStringLiteral("q:run"), QStringLiteral("acc:X"))->count, 1);
        // No running task lacks an account: nothing goes to "acc:?".
        QVERIFY(!flow.node(QStringLiteral("acc:?")));
    }
};

// Starts a core application without a GUI, which is enough here because no test creates a widget.
QTEST_GUILESS_MAIN(TstDxV2Data)
#include "tst_dx_v2_data.moc"
