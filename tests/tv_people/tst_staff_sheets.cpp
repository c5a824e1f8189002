// The staff sheets: the person sheet's values (accuracy, times, speed, device, directions), the
// zone fact's distance and rule, the entry sheet's forms (stale, app, hand-over to the person
// sheet) and the action row with and without the host's open-URL callback.
#include "brisel_build_config.h"
#include "kits/tv_people/staff_board.h"

#include <QGraphicsRectItem>
#include <QTest>

#include <map>

namespace {

using staff_map::StaffItem;

/// A JSON object written with single quotes for double ones.
kjson::Object json(QByteArray text)
{
    // Single quotes stand for double ones here, so the text cannot hold an apostrophe of its own:
    // it would end the string early. The parameter is a copy, so the caller's bytes stay as they
    // are.
    text.replace('\'', '"');
    // The parse result is dereferenced without a check, so each fixture text has to be a complete
    // JSON object.
    return kjson::parse(text)->as_object();
}

// The fixed "now" of these tests, 09:00 UTC. The expected texts show times nine hours ahead, so
// 08:59:30Z reads as 17:59 on 03/07.
const qint64 kNow = *staff_map::isoMs(u"2026-03-07T09:00:00Z"_qs);

/// Every key answered as itself, placeholders after it ("kmh {n}").
QString keyText(const QString &key)
{
    // Keys whose text carries placeholders. The values filled in become visible this way: "kmh"
    // with 13 gives "13 km/h", while a key not listed, such as "st_live", appears as itself in the
    // expected values.
    static const QHash<QString, QString> placeholders{
        {"m_precision_val", "acc{a}"}, {"kmh", "{n} km/h"},         {"m_live_val", "until {t}"},
        {"m_zone_dist", "dist {d}"},   {"m_zone_rule", "rule {r}"}, {"m_stale_rule", "rule {m}"},
        {"ago_min", "{n}m"},           {"ago_h", "{n}h"},           {"ago_d", "{n}d"},
        {"stale_last", "last {t} {a}"}};
    return placeholders.value(key, key);
}

const staff_map::Texts kKeys = keyText;

// The smallest host a StaffBoard can run on. It holds the data the board reads, records the sheets
// the board asks for in `modals`, and leaves rebuilds and hold times without effect.
class SheetHost final : public StaffBoardHost {
public:
    kjson::Object data;
    VaduHost vadu;
    // staffBlock hands out references into this map. A std::map keeps them valid while further
    // blocks are added, which a hash that moves its entries would not.
    std::map<QString, V2Block> blocks;
    QList<VaduModalRequest::Ptr> modals;

    const kjson::Object &staffData() const override { return data; }
    QString staffUp() const override { return QStringLiteral("osnew"); }
    QString staffHostText(const QString &key) const override { return keyText(key); }
    int staffHold(int ms) override { return ms; }
    void staffRebuild() override {}
    V2Block &staffBlock(const QString &id) override { return blocks[id]; }
    const V2Block *staffFindBlock(const QString &id) const override
    {
        // A plain lookup: an unknown id gives null and adds no block, whereas staffBlock creates
        // the entry it is asked for.
        const auto found = blocks.find(id);
        return found == blocks.end() ? nullptr : &found->second;
    }
    // The request is kept instead of shown, so a test can read the sheet's title and lines from
    // the list, oldest first.
    void staffOpenModal(VaduModalRequest::Ptr request) override { modals.append(request); }
    const VaduHost &staffVaduHost() const override { return vadu; }
};

} // namespace

// Each data-driven test feeds small JSON objects to the free functions in staff_sheets; the last
// two go through a StaffBoard on a SheetHost, to see what reaches the host.
class TstStaffSheets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void personFacts_data()
    {
        QTest::addColumn<QByteArray>("person");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        // An unfinished fragment on purpose: the "live" object is left open, so a row can add
        // fields to it and then close both objects with "}}". A row that closes with one brace
        // would not parse.
        const QByteArray live =
            "'live':{'until':'2026-03-07T10:00:00Z','at':'2026-03-07T08:59:30Z'";
        QTest::newRow("live accuracy 0 takes the person's")
            << QByteArray("{'accuracy_m':25," + live + ",'accuracy_m':0}}") << "precision"
            << "acc ±25 m";
        // Here the live part has no accuracy and the person's is 0, so the placeholder is filled
        // with nothing and just the "acc" of the text remains.
        QTest::newRow("both 0: empty")
            << QByteArray("{'accuracy_m':0," + live + "}}") << "precision"
            << "acc";
        QTest::newRow("live own accuracy")
            << QByteArray("{'accuracy_m':25," + live + ",'accuracy_m':7}}") << "precision"
            << "acc ±7 m";
        QTest::newRow("no last_at, no sharing") << QByteArray("{}") << "last"
                                                << "— · —";
        // The position is 30 s older than kNow, less than a minute, so the age is the "ago_now"
        // text and not "0m".
        QTest::newRow("live time") << QByteArray("{" + live + "}}") << "last"
                                   << "03/07 17:59 · ago_now";
        // 12.6 is rounded to the nearest whole number, 13. The next row sends the speed as text,
        // which does not count as a number and gives the dash.
        QTest::newRow("speed 12.6") << QByteArray("{" + live + ",'speed_kmh':12.6}}") << "speed"
                                    << "13 km/h";
        QTest::newRow("speed as text") << QByteArray("{" + live + ",'speed_kmh':'12'}}") << "speed"
                                       << "—";
        // A ready "until_hm" wins over the ISO time in "until", which would otherwise be 19:00
        // local time as well; the row fixes that the field is accepted next to it.
        QTest::newRow("until_hm") << QByteArray("{" + live + ",'until_hm':'19:00'}}") << "until"
                                  << "until 19:00";
        QTest::newRow("dock") << QByteArray("{'platform':'dock','device':'Dock 3'}") << "device"
                              << "BRISEL · Dock 3";
        // A platform without a label of its own is shown as sent, and a person without platform
        // and device gets an empty text, not a dash.
        QTest::newRow("unknown platform") << QByteArray("{'platform':'beos'}") << "device"
                                          << "beos";
        QTest::newRow("ios") << QByteArray("{'platform':'ios'}") << "device"
                             << "iOS";
        QTest::newRow("no platform, no device") << QByteArray("{}") << "device"
                                                << "";
        QTest::newRow("recent: maps_url")
            << QByteArray("{'last_at':'2026-03-06T09:00:00Z','lat':1,'lng':2,'maps_url':'/w?k=1'}")
            << "destination"
            << "/w?k=1";
        // Coordinates alone are not enough for a person who is not sharing live: without
        // "maps_url" the destination stays empty. The live row below builds one from its
        // coordinates.
        QTest::newRow("recent without maps_url")
            << QByteArray("{'last_at':'2026-03-06T09:00:00Z','lat':1,'lng':2}") << "destination"
            << "";
        // The live coordinates win over the person's 1 and 2, and are written with six decimals.
        // The value here is just the end of the link; the test adds the rest.
        QTest::newRow("live at 52.5, 13.4")
            << QByteArray("{'lat':1,'lng':2," + live + ",'lat':52.5,'lng':13.4}}") << "destination"
            << "destination=52.500000,13.400000";
        QTest::newRow("kicker") << QByteArray("{'section':'A'}") << "kicker"
                                << "no_dept · A";
        QTest::newRow("status word") << QByteArray("{" + live + "}}") << "word"
                                     << "st_live";
        QTest::newRow("name as text") << QByteArray("{'name':'Aiko Sato'}") << "name"
                                      << "Aiko Sato";
        QTest::newRow("place as text") << QByteArray("{'place':'Gate 2'}") << "place"
                                       << "Gate 2";
        QTest::newRow("number place as its JSON") << QByteArray("{'place':12}") << "place"
                                                  << "12";
    }
    void personFacts()
    {
        QFETCH(QByteArray, person);
        QFETCH(QString, field);
        QFETCH(QString, value);
        const staff_sheets::PersonFacts f =
            staff_sheets::personFacts(json(person), json("{'online_s':600}"), kNow, kKeys);
        const QHash<QString, QString> fields{
            {"precision", f.precision}, {"last", f.last},       {"speed", f.speed},
            {"until", f.liveUntil},     {"device", f.device},   {"destination", f.destination},
            {"kicker", f.kicker},       {"word", f.statusWord}, {"name", f.name},
            {"place", f.place}};
        // The full link depends on the map host set for the build, so it is put together here. The
        // other destination rows, "/w?k=1" and the empty one, are compared as they are.
        if (field == u"destination" && value.startsWith(u"destination=")) {
            // The public directions page on the map host of the build.
            QCOMPARE(f.destination, u"https://"_qs + QString::fromUtf8(brisel::build::kMapHost) +
                                        u"/maps/dir/?api="_qs + u"1&"_qs + value);
        } else {
            QCOMPARE(fields.value(field), value);
        }
    }

    // The distance changes unit at 1000: 999 stays "999 m", 1000 becomes "1.0 km". An office entry
    // shows no distance even when the field is there, and the home rule appears even with the
    // geofence off.
    void zoneDistanceAndRule_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("located");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("distance"); // "-" none
        QTest::addColumn<QString>("rule");     // "-" none
        QTest::newRow("999") << QByteArray("{'zone':'external','zone_dist_m':999}") << true << true
                             << "dist 999 m"
                             << "rule 150";
        QTest::newRow("1000") << QByteArray("{'zone':'external','zone_dist_m':1000}") << true
                              << false << "dist 1.0 km"
                              << "-";
        QTest::newRow("1500") << QByteArray("{'zone':'external','zone_dist_m':1500}") << true
                              << true << "dist 1.5 km"
                              << "rule 150";
        QTest::newRow("office") << QByteArray("{'zone':'office','zone_dist_m':20}") << true << true
                                << "-"
                                << "rule 150";
        QTest::newRow("no field") << QByteArray("{'zone':'external'}") << true << true << "-"
                                  << "rule 150";
        QTest::newRow("null") << QByteArray("{'zone':'external','zone_dist_m':null}") << true
                              << true << "-"
                              << "rule 150";
        QTest::newRow("home") << QByteArray("{'zone':'home','zone_dist_m':40}") << true << false
                              << "dist 40 m"
                              << "m_home_rule";
        QTest::newRow("not located")
            << QByteArray("{'zone':'external','zone_dist_m':40}") << false << true << "-"
            << "-";
    }
    void zoneDistanceAndRule()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, located);
        QFETCH(bool, enabled);
        QFETCH(QString, distance);
        QFETCH(QString, rule);
        const StaffItem item{json(entry), located, std::nullopt};
        // The disabled case still has a radius and carries "true" as text. It expects no zone
        // rule, so the switch has to be a JSON boolean; a test with plain false would not show
        // that.
        const kjson::Object payload =
            json(enabled ? "{'geofence':{'enabled':true,'radius_m':150}}"
                         : "{'geofence':{'enabled':'true','radius_m':150}}");
        // Both functions return an optional. "-" stands for "no value", so an empty text returned
        // by mistake would fail and not pass as none.
        QCOMPARE(staff_sheets::zoneDistance(item, kKeys).value_or(u"-"_qs), distance);
        QCOMPARE(staff_sheets::zoneRule(item, payload, kKeys).value_or(u"-"_qs), rule);
    }

    void entryForms()
    {
        const kjson::Object payload = json("{}");
        // A stale entry without any time: the status is its one line, the time is empty, and the
        // rule switches to the long text for "no position".
        const staff_sheets::EntryFacts bare =
            staff_sheets::entryFacts(json("{'status':'stale'}"), payload, kNow, kKeys);
        QVERIFY(bare.stale);
        QVERIFY(bare.lastTime.isEmpty());
        QCOMPARE(bare.lines, QStringList{"st_stale"});
        QCOMPARE(bare.rule, u"app_no_pos_long"_qs);

        // 08:00Z is one hour before kNow, hence 17:00 and "1h". The place joins `lastPos` but not
        // the line in `lines`. With no "online_s" in the payload the rule counts 10 minutes; 300 s
        // gives 300 / 60 = 5.
        const staff_sheets::EntryFacts dated = staff_sheets::entryFacts(
            json("{'status':'stale','last_at':'2026-03-07T08:00:00Z','last_place':'Gate 2'}"),
            payload, kNow, kKeys);
        QCOMPARE(dated.lastPos, u"03/07 17:00 · 1h · Gate 2"_qs);
        QCOMPARE(dated.lines, (QStringList{"st_stale", "last 03/07 17:00 1h"}));
        QCOMPARE(dated.rule, u"rule 10"_qs);
        QCOMPARE(
            staff_sheets::entryFacts(json("{'status':'stale','last_at':'2026-03-07T08:00:00Z'}"),
                                     json("{'online_s':300}"), kNow, kKeys)
                .rule,
            u"rule 5"_qs);

        // An entry known from the app has its last position nested under "last_pos", while
        // "seen_at" says when the app was last seen: 08:58 is two minutes ago, giving "2m".
        const staff_sheets::EntryFacts app = staff_sheets::entryFacts(
            json("{'status':'online','seen_at':'2026-03-07T08:58:00Z',"
                 "'last_pos':{'last_at':'2026-03-06T09:00:00Z','last_place':'Station'}}"),
            payload, kNow, kKeys);
        QVERIFY(!app.stale);
        QCOMPARE(app.status, u"online"_qs);
        QCOMPARE(app.app, u"st_app_online"_qs);
        QCOMPARE(staff_sheets::appColor("online"), QColor(0x16, 0xA3, 0x4A));
        QCOMPARE(staff_sheets::appColor("away"), QColor(0xD9, 0x77, 0x06));
        QCOMPARE(app.seen, u"03/07 17:58 · 2m"_qs);
        QCOMPARE(app.lines.first(), u"st_app_online"_qs);
        // Exactly 24 hours is still told in hours. The away entry below, three days back, is told
        // in days.
        QCOMPARE(app.lastPos, u"03/06 18:00 · 24h · Station"_qs);

        const staff_sheets::EntryFacts away = staff_sheets::entryFacts(
            json("{'status':'away','seen_at':'2026-03-04T09:00:00Z'}"), payload, kNow, kKeys);
        QCOMPARE(away.app, u"st_app_away"_qs);
        QCOMPARE(away.lines.first(), u"app_away · 3d"_qs);
    }

    void entrySheetHandsOverToThePerson()
    {
        SheetHost host;
        // The person's key is the text '12' and the entry's is the number 12, so the match has to
        // work across both types. Another person stands first, so taking the first one would fail.
        // The two names differ to tell which sheet was opened.
        host.data = json("{'payload':{'people':[{'key':'11','name':'Other'},"
                         "{'key':'12','name':'Ana Lima','zone':'office'}],"
                         "'stale':[{'key':12,'on_map':true,'status':'online'}]}}");
        StaffBoard board(host);
        board.openApp(json("{'key':12,'on_map':true,'status':'online','name':'App Ana'}"));
        QCOMPARE(host.modals.size(), 1);
        // The reference points into the host's list. The next openApp appends to that list and can
        // move its elements, so `request` must not be used after it.
        const VaduModalRequest::Ptr &request = host.modals.first();
        QCOMPARE(request->kind, u"info"_qs);
        QCOMPARE(request->id, qint64(0));
        QCOMPARE(request->infoCard->head.title, u"Ana Lima"_qs);
        QVERIFY(request->infoCard->head.webUrl.isEmpty());
        QCOMPARE(request->infoCard->head.lines,
                 (QStringList{"st_recent", "loc_office"})); // the person sheet's lines
        // Not on the map: the entry's own sheet.
        board.openApp(json("{'key':12,'status':'stale','name':'App Ana'}"));
        QCOMPARE(host.modals.last()->infoCard->head.title, u"App Ana"_qs);
        QCOMPARE(host.modals.last()->infoCard->head.lines, QStringList{"st_stale"});
    }

    void actionRows()
    {
        SheetHost host;
        StaffBoard board(host);
        // A fresh SheetHost has no open-URL callback, so there is no row at all, however good the
        // address is.
        QVERIFY(!staff_sheets::actionRow(board, u"https://maps.example/x"_qs));
        QStringList opened;
        // The board exists already when the callback is set, so the row has to look it up when it
        // is made, not when the board is.
        host.vadu.openUrl = [&opened](const QString &url) { opened.append(url); };
        QGraphicsRectItem parent;
        // With a callback but no address the row is a part without a button. It still returns a
        // height above 0, which keeps the space in the sheet.
        const std::optional<VaduPart> empty = staff_sheets::actionRow(board, QString());
        QVERIFY(empty);
        QVERIFY((*empty)(&parent, QSizeF(400, 0)) > 0); // the gap stays
        QVERIFY(parent.childItems().isEmpty());
        const std::optional<VaduPart> row = staff_sheets::actionRow(board, u"/w?k=1"_qs);
        QVERIFY(row);
        (*row)(&parent, QSizeF(400, 0));
        QCOMPARE(parent.childItems().size(), 1);
        auto *button = dynamic_cast<V2Box *>(parent.childItems().first());
        QVERIFY(button && button->tappable());
        // The relative address reaches the callback unchanged; making it absolute is left to the
        // host.
        button->tap();
        QCOMPARE(opened, QStringList{"/w?k=1"});
    }
};

// Supplies main() with an application object, which the graphics items need. The moc file is
// included below because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TstStaffSheets)
#include "tst_staff_sheets.moc"
