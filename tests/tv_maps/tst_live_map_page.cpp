// The live map's page and stored UI state without widgets: how the frame's, map's and dock's
// values read from an answer and its payload, how the stored state reads, and what broken
// answers read as (nothing here fails the load).
#include "json_fixture.h"

#include "kits/tv_maps/model/live_map_page.h"
#include "kits/tv_maps/model/live_map_ui.h"

#include <QTest>

using live_map::LiveMapPage;

namespace {

/// One value of a page as text, by name.
QString fieldOf(const LiveMapPage &page, const QString &field)
{
    // The branches below turn one member into text, so that one table of rows can check values of
    // many types. Lists join with commas and flags become suffixes such as "+demo", shown only
    // when set.
    if (field == u"logo")
        return page.logo;
    if (field == u"minRows")
        return QString::number(page.minRows);
    if (field == u"scope")
        return page.scopeCompany;
    if (field == u"updated")
        return page.updated;
    // The flag becomes words so that a failing row prints a readable difference.
    if (field == u"notToday")
        return page.notToday ? u"not today"_qs : u"today"_qs;
    if (field == u"selector") {
        QStringList out;
        // The additions bind tighter than the stream operator, so each entry adds one string, such
        // as "a=A+demo". An empty name still leaves "a=".
        for (const live_map::SelectorEntry &e : page.selector)
            out << e.key + u'=' + e.name + QLatin1String(e.demo ? "+demo" : "") +
                       QLatin1String(e.test ? "+test" : "");
        return out.join(u',');
    }
    if (field == u"sources") {
        QStringList out;
        for (const live_map::SourceState &s : page.sources)
            out << s.label + u'@' + s.at + QLatin1String(s.ok ? "+ok" : "") +
                       QLatin1String(s.stale ? "+stale" : "");
        return out.join(u',');
    }
    if (field == u"totals") {
        // Sorting the keys makes the joined text independent of the order in which the container
        // hands them out.
        QStringList keys = page.totals.keys();
        keys.sort();
        QStringList out;
        for (const QString &key : keys)
            out << key + u'=' + QString::number(page.totals.value(key));
        return out.join(u',');
    }
    // An optional keeps a total that was not sent ("none") apart from a real zero ("0");
    // collapsing the two here would hide that difference from the rows below.
    if (field == u"online")
        return page.onlineTotal ? QString::number(*page.onlineTotal) : u"none"_qs;
    if (field == u"outdated")
        return QString::number(page.outdated);
    if (field == u"map") {
        // The parts stand in a fixed order split by bars: centre, home zoom, zoom range, single
        // zoom, hold, tiles, overlay, native/overlay zoom, attribution. With the defaults the
        // tiles and the attribution are empty, hence the double bar in the middle and the bar at
        // the end.
        const live_map::Settings &m = page.map;
        // An absent zoom limit prints as "none", so it cannot be mistaken for a limit of 0.
        const auto zoom = [](std::optional<double> z) {
            return z ? QString::number(*z) : QStringLiteral("none");
        };
        return QStringList{QString::number(m.home.lat) + u',' + QString::number(m.home.lng),
                           QString::number(m.homeZoom),
                           QString::number(m.minZoom) + u'-' + QString::number(m.maxZoom),
                           QString::number(m.singleZoom),
                           QString::number(m.holdMs),
                           m.tiles,
                           m.overlay ? m.overlayTiles : QStringLiteral("no overlay"),
                           zoom(m.maxNativeZoom) + u'/' + zoom(m.overlayMinZoom),
                           m.attribution}
            .join(u'|');
    }
    if (field == u"counts")
        return QStringLiteral("%1/%2/%3/%4")
            .arg(page.driverCount)
            .arg(page.onlineCount)
            .arg(page.companyCount)
            .arg(page.alertCount);
    // No row expects "?", so a mistyped field name in the table fails its row instead of passing
    // unnoticed.
    return u"?"_qs;
}

} // namespace

// Most tests come in pairs: a slot ending in _data fills the table, and the slot of the same name
// runs once for each row. The class is declared in a source file, so the moc output has to be
// included at the end.
class TstLiveMapPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reads_data()
    {
        // The column names and types have to match the QFETCH calls in reads(); a mismatch aborts
        // the test at run time, not at compile time. "response" is the whole answer and "payload"
        // the inner map, and a row leaves the one it does not need as {}.
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");

        QTest::newRow("empty answer: three rows")
            << QByteArray("{}") << QByteArray("{}") << "minRows"
            << "3";
        // A text with a 0x prefix is accepted for this figure: "0x10" reads as 16.
        QTest::newRow("rows as hexadecimal text")
            << QByteArray(R"({"lists":{"min_rows":"0x10"}})") << QByteArray("{}") << "minRows"
            << "16";
        // A value below the minimum falls back to the default of 3; it is not raised to 1.
        QTest::newRow("rows below one: three")
            << QByteArray(R"({"lists":{"min_rows":0}})") << QByteArray("{}") << "minRows"
            << "3";
        // Too large a value is clamped, unlike one that is too small: 5000 becomes 1000, not the
        // default.
        QTest::newRow("rows held at 1000")
            << QByteArray(R"({"lists":{"min_rows":5000}})") << QByteArray("{}") << "minRows"
            << "1000";
        QTest::newRow("lists that are no map: three")
            << QByteArray(R"({"lists":[7]})") << QByteArray("{}") << "minRows"
            << "3";
        QTest::newRow("logo as text")
            << QByteArray(R"({"logo":"x.example/l.png"})") << QByteArray("{}") << "logo"
            << "x.example/l.png";
        // JSON null reads as empty text, not as the word "null".
        QTest::newRow("logo null") << QByteArray(R"({"logo":null})") << QByteArray("{}") << "logo"
                                   << "";
        QTest::newRow("scope company")
            << QByteArray("{}") << QByteArray(R"({"scope":{"company":"toyo"}})") << "scope"
            << "toyo";
        QTest::newRow("scope that is no map")
            << QByteArray("{}") << QByteArray(R"({"scope":"toyo"})") << "scope"
            << "";
        // Text fields also take numbers, which are turned into their decimal form.
        QTest::newRow("updated as a number")
            << QByteArray("{}") << QByteArray(R"({"updated":1205})") << "updated"
            << "1205";
        // Only the boolean false marks the page as not today. The two rows after this one hold the
        // number 0 and the text "false" to the opposite result.
        QTest::newRow("is_today false: not today")
            << QByteArray("{}") << QByteArray(R"({"is_today":false})") << "notToday"
            << "not today";
        QTest::newRow("is_today absent, 0 or a text: today")
            << QByteArray("{}") << QByteArray(R"({"is_today":0,"x":"false"})") << "notToday"
            << "today";
        QTest::newRow("is_today the text false: today")
            << QByteArray("{}") << QByteArray(R"({"is_today":"false"})") << "notToday"
            << "today";
        // Flags need the boolean true, so is_demo 1 on the third entry adds no "+demo", while its
        // numeric key 7 is still taken as the text "7".
        QTest::newRow("selector with demo and test")
            << QByteArray("{}") << QByteArray(R"({"selector":[{"key":"a","name":"A","is_demo":true},
                {"key":"b","name":"B","is_test":true},{"key":7,"name":"C","is_demo":1}]})")
            << "selector"
            << "a=A+demo,b=B+test,7=C";
        QTest::newRow("selector entries that are no maps are left out")
            << QByteArray("{}") << QByteArray(R"({"selector":[1,"x",null,{"key":"a"}]})")
            << "selector"
            << "a=";
        // A lone map is not treated as a list of one entry.
        QTest::newRow("selector that is a map reads as none")
            << QByteArray("{}") << QByteArray(R"({"selector":{"key":"a"}})") << "selector"
            << "";
        // The second source has no time and its "ok" is a text, so it reads as "Portal@" with just
        // the stale flag. The bare 2 is dropped.
        QTest::newRow("sources") << QByteArray("{}")
                                 << QByteArray(
                                        R"({"sources":[{"label":"GPS","at":"12:00","ok":true},
                {"label":"Portal","ok":"true","stale":true},2]})")
                                 << "sources"
                                 << "GPS@12:00+ok,Portal@+stale";
        // Spaces around a number are ignored, fractions are cut (2.9 gives 2), and what does not
        // read gives 0 while its key stays in the map. The hexadecimal text gives 0 here, unlike
        // in the online total, where "0x1F" gives 31.
        QTest::newRow("totals read as figures")
            << QByteArray("{}")
            << QByteArray(R"({"totals":{"drivers":12,"late":" 3 ","moving":2.9,"failed":"x",
                "stops":null,"pending":"0x10"}})")
            << "totals"
            << "drivers=12,failed=0,late=3,moving=2,pending=0,stops=0";
        QTest::newRow("totals that are a list read as none")
            << QByteArray("{}") << QByteArray(R"({"totals":[1,2]})") << "totals"
            << "";
        QTest::newRow("online total absent")
            << QByteArray("{}") << QByteArray(R"({"totals":{}})") << "online"
            << "none";
        // A null total counts as not sent, the same as a missing key, whereas a null among the
        // general totals reads as 0.
        QTest::newRow("online total null")
            << QByteArray("{}") << QByteArray(R"({"totals":{"online":null}})") << "online"
            << "none";
        QTest::newRow("online total hexadecimal")
            << QByteArray("{}") << QByteArray(R"({"totals":{"online":"0x1F"}})") << "online"
            << "31";
        // Zero people online is a known figure and has to stay distinct from "none".
        QTest::newRow("online total zero")
            << QByteArray("{}") << QByteArray(R"({"totals":{"online":0}})") << "online"
            << "0";
        QTest::newRow("outdated as text")
            << QByteArray("{}") << QByteArray(R"({"totals":{"outdated":"4"}})") << "outdated"
            << "4";
        // These are the defaults that the rows for broken maps below fall back to, so a changed
        // default has to be changed in those rows too.
        QTest::newRow("map defaults")
            << QByteArray("{}") << QByteArray("{}") << "map"
            << "34.769,137.391|13.5|9-17|16.5|30000||no overlay|none/none|";
        // Every part differs from its default here, so a setting that is not read would show.
        // Sending overlay_tiles also switches the overlay on.
        QTest::newRow("map read")
            << QByteArray(R"({"map":{"center":[35,138],"home_zoom":12,"fit":{"min_zoom":8,
                "max_zoom":16,"single_zoom":15,"hold_ms":5000},"tiles":"t","overlay_tiles":"o",
                "max_native_zoom":17,"overlay_min_zoom":15.5,"attribution":"GSI"}})")
            << QByteArray("{}") << "map"
            << "35,138|12|8-16|15|5000|t|o|17/15.5|GSI";
        // The map settings are stricter than the figures: a number sent as text is ignored, and a
        // hold of 0 ms falls back to 30000. One bad coordinate discards the centre as a pair, so
        // the valid 138 is not kept either.
        QTest::newRow("map numbers as texts take the defaults")
            << QByteArray(R"({"map":{"home_zoom":"12","fit":{"max_zoom":"16","hold_ms":0},
                "max_native_zoom":"17","center":["35",138]}})")
            << QByteArray("{}") << "map"
            << "34.769,137.391|13.5|9-17|16.5|30000||no overlay|none/none|";
        // A latitude of 95 lies beyond the pole at 90, so the pair is refused as a whole and not
        // clamped.
        QTest::newRow("map centre off the earth")
            << QByteArray(R"({"map":{"center":[95,138]}})") << QByteArray("{}") << "map"
            << "34.769,137.391|13.5|9-17|16.5|30000||no overlay|none/none|";
        // The hold is read from inside "fit"; the 9 beside it has no effect.
        QTest::newRow("map fit that is a list, a hold outside it")
            << QByteArray(R"({"map":{"fit":[1],"hold_ms":9}})") << QByteArray("{}") << "map"
            << "34.769,137.391|13.5|9-17|16.5|30000||no overlay|none/none|";
        QTest::newRow("map that is a list")
            << QByteArray(R"({"map":[1,2]})") << QByteArray("{}") << "map"
            << "34.769,137.391|13.5|9-17|16.5|30000||no overlay|none/none|";
        // 5e12 ms is clamped to 1000000000. The expected text also depends on the hold being an
        // integer, because a double would print as 1e+09.
        QTest::newRow("hold held at a billion")
            << QByteArray(R"({"map":{"fit":{"hold_ms":5e12}}})") << QByteArray("{}") << "map"
            << "34.769,137.391|13.5|9-17|16.5|1000000000||no overlay|none/none|";
        // Of the drivers [{},{},1] two are maps, of the alerts [{},null,{}] two as well, and a
        // text in place of the companies list counts as 0.
        QTest::newRow("list counts keep maps only")
            << QByteArray("{}") << QByteArray(R"({"drivers":[{},{},1],"online":[{}],"companies":"x",
                "alerts":[{},null,{}]})")
            << "counts"
            << "2/1/0/2";
    }
    void reads()
    {
        QFETCH(QByteArray, response);
        QFETCH(QByteArray, payload);
        QFETCH(QString, field);
        QFETCH(QString, value);
        // The answer and its payload are passed separately, because the lists, logo and map
        // settings come from the first and the day's data from the second.
        const LiveMapPage page = LiveMapPage::fromJson(answerOf(response), answerOf(payload));
        QCOMPARE(fieldOf(page, field), value);
    }

    void companyFigures_data()
    {
        // The column "read" holds the expected text in the form that companyFigures() builds.
        QTest::addColumn<QByteArray>("company");
        // key | colour | name | counts (sorted; "none" without "counts")
        QTest::addColumn<QString>("read");
        QTest::newRow("empty") << QByteArray("{}") << "|||none";
        QTest::newRow("read") << QByteArray(R"({"key":"toyo","color":"\u0023112233","name":"Toyo",
                "counts":{"drivers":2,"late":"3","failed":"0x10","stops":1.9,"moving":"x"}})")
                              << "toyo|#112233|Toyo|drivers=2,failed=16,late=3,moving=0,stops=1";
        // Null means that the company has no counts, which is not the same as counts that are
        // empty; the next row shows the latter with a list, where hasCounts is set but nothing is
        // read.
        QTest::newRow("counts null are none") << QByteArray(R"({"counts":null})") << "|||none";
        QTest::newRow("counts that are a list: present, none read")
            << QByteArray(R"({"counts":[1,2]})") << "|||";
        QTest::newRow("a key as a number") << QByteArray(R"({"key":7,"counts":{}})") << "7|||";
    }
    void companyFigures()
    {
        QFETCH(QByteArray, company);
        QFETCH(QString, read);
        const live_map::CompanyFigures co = live_map::CompanyFigures::fromJson(answerOf(company));
        // The keys are sorted so that the text does not hang on the container's order.
        QStringList keys = co.counts.keys();
        keys.sort();
        QStringList counts;
        for (const QString &key : keys)
            counts << key + u'=' + QString::number(co.count(key));
        QCOMPARE(
            QStringList({co.key, co.color, co.name, co.hasCounts ? counts.join(u',') : u"none"_qs})
                .join(u'|'),
            read);
        // Asking for a count that was not sent gives 0, so callers need not test for the key
        // first.
        QCOMPARE(co.count(u"absent"_qs), qint64(0));
    }

    void routes_data()
    {
        QTest::addColumn<QByteArray>("route");
        // code | status | minutes (text) | distance (or "none") | stops: key:status:upcoming
        QTest::addColumn<QString>("read");
        // An empty route has 0 minutes and an empty duration text, which print together as "0 ()".
        QTest::newRow("empty") << QByteArray("{}") << "||0 ()|none|";
        // Pending, late and in_progress stops count as upcoming; a delivered one does not. The
        // comparison is case-sensitive, so "PENDING" is kept as the status but is not upcoming.
        QTest::newRow("read") << QByteArray(R"({"code":"R-1","status":"active","duration_min":45,
                "distance_km":12.5,"stops":[{"key":"s1","status":"pending"},
                {"key":"s2","status":"delivered"},{"key":"s3","status":"late"},
                {"key":"s4","status":"in_progress"},{"key":5,"status":"PENDING"}]})")
                              << "R-1|active|45 (45)|12.5|s1:pending:1,s2:delivered:0,s3:late:1,"
                                 "s4:in_progress:1,5:PENDING:0";
        // The number ignores the spaces while the text keeps them as sent, hence 30 beside " 30 ".
        QTest::newRow("minutes as text")
            << QByteArray(R"({"duration_min":" 30 "})") << "||30 ( 30 )|none|";
        // The minutes are cut, not rounded: 29.9 gives 29, and the text still shows 29.9.
        QTest::newRow("minutes as a fraction")
            << QByteArray(R"({"duration_min":29.9})") << "||29 (29.9)|none|";
        // A map where a text is expected turns into its JSON form, and its number is 0. A null
        // distance counts as not sent.
        QTest::newRow("minutes that do not read")
            << QByteArray(R"({"duration_min":{"m":3},"distance_km":null})")
            << "||0 ({\"m\":3})|none|";
        // A distance of 0 still sets hasDistance; whether a zero is worth showing is left to
        // whoever draws the route.
        QTest::newRow("distance zero is there")
            << QByteArray(R"({"distance_km":0})") << "||0 ()|0|";
        QTest::newRow("stops that are a map read as none")
            << QByteArray(R"({"stops":{"key":"s1"}})") << "||0 ()|none|";
        QTest::newRow("stop entries that are no maps are left out")
            << QByteArray(R"({"stops":[1,null,{"key":"s1","status":7}]})") << "||0 ()|none|s1:7:0";
    }
    void routes()
    {
        QFETCH(QByteArray, route);
        QFETCH(QString, read);
        const live_map::Route r = live_map::Route::fromJson(answerOf(route));
        QStringList stops;
        // upcoming() is printed as 1 or 0, so each stop shows how its status was judged.
        for (const live_map::Stop &stop : r.stops)
            stops << stop.key + u':' + stop.status + u':' + QString::number(stop.upcoming());
        QCOMPARE(QStringList({r.code, r.status,
                              QString::number(r.durationMinutes) + u" ("_qs + r.durationText + u')',
                              r.hasDistance ? r.distanceText : u"none"_qs, stops.join(u',')})
                     .join(u'|'),
                 read);
    }

    void stopTexts()
    {
        // Numbers become text (3 gives "3"), a package count of 0 stays "0" instead of turning
        // empty, null gives empty text, and a list gives its compact JSON.
        const live_map::Stop stop = live_map::Stop::fromJson(
            answerOf(R"({"key":"s1","n":3,"status":"late","area":"Toyokawa","ref":"NF-1",
                "packages":0,"window":"10:00","arrived":"10:05","done":null,"reason":["x"]})"));
        QCOMPARE(QStringList({stop.key, stop.n, stop.status, stop.area, stop.ref, stop.packages,
                              stop.window, stop.arrived, stop.done, stop.reason}),
                 QStringList({"s1", "3", "late", "Toyokawa", "NF-1", "0", "10:00", "10:05", "",
                              "[\"x\"]"}));
    }

    void uiState_data()
    {
        // The one-letter keys in the stored rows are the stored form: "c" fills collapsed, "g"
        // fills groupOpen and "co" holds the company choice.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("read");
        // collapsed | group choices | bare | tab | company (source>choice, or none)
        QTest::newRow("nothing stored") << QByteArray("{}") << "||no||none";
        // The company choice has an empty source and the value "toyo", so it reads as ">toyo": an
        // empty source alone does not discard the choice.
        QTest::newRow("as written")
            << QByteArray(R"({"c":{"alerts":true,"kpis":false},"g":{"drivers:toyo":true},
                "bare":true,"tab":"online","co":{"src":"","v":"toyo"}})")
            << "alerts=1,kpis=0|drivers:toyo=1|yes|online|>toyo";
        // Anything but the boolean true reads as false, but the keys stay in the map, so a=0
        // differs from a key that was never stored.
        QTest::newRow("flags that are not the literal true")
            << QByteArray(R"({"c":{"a":1,"b":"true","c":null},"bare":"true"})")
            << "a=0,b=0,c=0||no||none";
        QTest::newRow("flag maps that are lists")
            << QByteArray(R"({"c":[true],"g":"x"})") << "||no||none";
        QTest::newRow("a tab that is a number") << QByteArray(R"({"tab":3})") << "||no|3|none";
        // A map without source and value gives no choice at all, not a choice of two empty texts,
        // which would print as ">".
        QTest::newRow("an empty company choice") << QByteArray(R"({"co":{}})") << "||no||none";
        QTest::newRow("a company choice that is a list")
            << QByteArray(R"({"co":["a"]})") << "||no||none";
        QTest::newRow("a company choice of numbers")
            << QByteArray(R"({"co":{"src":1,"v":2}})") << "||no||1>2";
    }
    void uiState()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, read);
        const live_map::UiState ui = live_map::UiState::fromJson(answerOf(stored));
        // Both flag maps go through the same text form; the sorting is needed because a QHash has
        // no fixed order.
        const auto flags = [](const QHash<QString, bool> &map) {
            QStringList keys = map.keys();
            keys.sort();
            QStringList out;
            for (const QString &key : keys)
                out << key + u'=' + QString::number(map.value(key));
            return out.join(u',');
        };
        // The company is optional, so it is dereferenced after the check, and "none" stands for no
        // choice.
        const QString company =
            ui.company ? ui.company->source + u'>' + ui.company->chosen : u"none"_qs;
        QCOMPARE(QStringList({flags(ui.collapsed), flags(ui.groupOpen),
                              ui.bare ? u"yes"_qs : u"no"_qs, ui.tab, company})
                     .join(u'|'),
                 read);
    }

    void brokenJsonReadsAsAnEmptyPage()
    {
        // Two kinds of breakage at once: an answer that is not JSON, and a payload that is valid
        // JSON but a list. Both have to end in the defaults, without an exception or a failed
        // load.
        const LiveMapPage page = LiveMapPage::fromJson(answerOf("{not json"), answerOf("[1,2]"));
        QCOMPARE(page.minRows, 3);
        QVERIFY(page.logo.isEmpty());
        QVERIFY(page.selector.isEmpty());
        QVERIFY(page.sources.isEmpty());
        QVERIFY(page.totals.isEmpty());
        QVERIFY(!page.onlineTotal);
        QCOMPARE(page.driverCount + page.onlineCount + page.companyCount + page.alertCount, 0);
    }
};

// The guiless main creates just a QCoreApplication, which is enough for parsing into values; a
// test that needs widgets or fonts would not run under it.
QTEST_GUILESS_MAIN(TstLiveMapPage)
#include "tst_live_map_page.moc"
