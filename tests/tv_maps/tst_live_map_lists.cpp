// The live map's lists: the search folding, the driver ranks, the grouping of the four lists,
// the layout into pages and group windows, and the timed turning.
#include "core/json_shape.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_maps/live_map_style.h"
#include "kits/tv_maps/model/live_map_lists.h"

#include <QTest>

namespace {

kjson::Object json(const char *text)
{
    return kjson::parse(QByteArray(text))->as_object();
}

/// A grouped list of `sizes` groups ("g0", "g1" …), the items numbered 1, 2 … within each.
LmSpec groupedSpec(const QList<int> &sizes, const QList<int> &alerts = {})
{
    LmSpec spec;
    spec.key = QStringLiteral("drivers");
    for (int g = 0; g < sizes.size(); ++g) {
        LmGroup group;
        group.key = QStringLiteral("g%1").arg(g);
        group.alerts = alerts.value(g);
        for (int i = 0; i < sizes[g]; ++i) {
            LmItem item;
            item.index = i + 1;
            item.company = group.key;
            item.text = QStringLiteral("item%1").arg(i + 1);
            group.items.append(item);
            spec.items.append(item);
        }
        spec.groups.append(group);
    }
    spec.grouped = !spec.groups.isEmpty();
    spec.multi = spec.groups.size() > 1;
    return spec;
}

LmSpec flatSpec(int count)
{
    LmSpec spec;
    spec.key = QStringLiteral("alerts");
    for (int i = 0; i < count; ++i) {
        LmItem item;
        item.index = i + 1;
        spec.items.append(item);
    }
    return spec;
}

const LmMatch kAll = [](const LmItem &) { return true; };

/// The entries as text: "H<group>:<open>:<window>/<windows>", "<index>" for rows, "E<flag>".
QStringList shape(const LmLayout &layout)
{
    QStringList out;
    for (const LmEntry &entry : layout.entries) {
        if (const auto *head = std::get_if<LmHead>(&entry))
            out << QStringLiteral("H%1:%2:%3/%4")
                       .arg(head->group.key)
                       .arg(head->open ? 1 : 0)
                       .arg(head->page)
                       .arg(head->pages);
        else if (const auto *row = std::get_if<LmRow>(&entry))
            out << QString::number(row->item.index);
        else
            out << QStringLiteral("E%1").arg(std::get<LmEmpty>(entry).searching ? 1 : 0);
    }
    return out;
}

QString ucs(std::initializer_list<char32_t> points)
{
    return QString::fromUcs4(std::data(points), qsizetype(points.size()));
}

} // namespace

class TstLiveMapLists : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void foldsSearchTexts_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("folded");
        QTest::newRow("voiced half-width kana") << u"ｶﾞｯｺｳ"_qs << u"ガッコウ"_qs;
        QTest::newRow("semi-voiced") << u"ﾊﾟﾝ"_qs << u"パン"_qs;
        QTest::newRow("kana without a voiced form") << u"ﾜﾞ"_qs << ucs({0x30EF, 0x3099});
        QTest::newRow("lone sound mark") << u"ﾞ"_qs << ucs({0x3099});
        QTest::newRow("full-width with ideographic space") << u"ＡＢＣ　１２"_qs << u"abc12"_qs;
        QTest::newRow("Latin with a blank") << u"Tanaka Taro"_qs << u"tanakataro"_qs;
        QTest::newRow("byte order mark and tab") << u"a\uFEFFb\tc"_qs << u"abc"_qs;
        QTest::newRow("half-width punctuation") << u"｡｢｣､･"_qs << u"。「」、・"_qs;
        QTest::newRow("hiragana stays") << u"がっこう"_qs << u"がっこう"_qs;
        QTest::newRow("katakana and Latin beyond ASCII")
            << u"カタカナー ÉCOLE Ä"_qs << u"カタカナーécoleä"_qs;
        QTest::newRow("outside the basic plane, lower-cased")
            << ucs({0x10400, 0x20, 0x20BB7}) << ucs({0x10428, 0x20BB7});
    }
    void foldsSearchTexts()
    {
        QFETCH(QString, input);
        QFETCH(QString, folded);
        QCOMPARE(lmNorm(input), folded);
        // A driver's search text folds its name and code the same way, on either side of the bar.
        QCOMPARE(lmNormJoined(input, u'|', u"ﾄﾞ Ｋ-1"_qs), folded + u"|ドk-1"_qs);
        QCOMPARE(lmNormJoined(u"ﾊﾞ"_qs, u'|', input), u"バ|"_qs + folded);
    }

    void foldsValues()
    {
        const kjson::Value null;
        QCOMPARE(lmNorm(kjson::textOrJson(&null)), QString());
        QCOMPARE(lmNorm(kjson::textOrJson(nullptr)), QString());
        const kjson::Value number = 12;
        QCOMPARE(lmNorm(kjson::textOrJson(&number)), QString("12"));
    }

    void ranksDrivers_data()
    {
        QTest::addColumn<QByteArray>("driver");
        QTest::addColumn<int>("rank");
        QTest::newRow("alerts whatever the status")
            << QByteArray(R"({"key":"a","status":"moving"})") << 0;
        QTest::newRow("moving") << QByteArray(R"({"key":"m","status":"moving"})") << 1;
        QTest::newRow("stopped") << QByteArray(R"({"key":"s","status":"stopped"})") << 2;
        QTest::newRow("a position") << QByteArray(R"({"key":"p","lat":34.7,"lng":137.3})") << 3;
        QTest::newRow("a latitude out of range") << QByteArray(R"({"key":"p","lat":134.7})") << 9;
        QTest::newRow("a latitude as text") << QByteArray(R"({"key":"p","lat":"34.7"})") << 9;
        QTest::newRow("on duty") << QByteArray(R"({"key":"x","duty":{"state":"on_duty"}})") << 4;
        QTest::newRow("finished only")
            << QByteArray(R"({"key":"x","duty":{"state":"finished"}})") << 6;
        QTest::newRow("cancelled")
            << QByteArray(R"({"key":"x","duty":{"state":"cancelled"}})") << 8;
        QTest::newRow("another duty") << QByteArray(R"({"key":"x","duty":{"state":"odd"}})") << 9;
        QTest::newRow("duty not a map") << QByteArray(R"({"key":"x","duty":"on_duty"})") << 9;
        QTest::newRow("nothing") << QByteArray(R"({"key":"x"})") << 9;
    }
    void ranksDrivers()
    {
        QFETCH(QByteArray, driver);
        QFETCH(int, rank);
        const QHash<QString, int> alerts{{QStringLiteral("a"), 1}};
        QCOMPARE(
            lmDriverRank(live_map::Driver::fromJson(kjson::parse(driver)->as_object()), alerts),
            rank);
    }

    void groupsDriversByCompany()
    {
        // "far" has no record; "beta" is listed twice and takes its later place; "acme" works.
        const kjson::Object payload = json(
            R"({"ok":true,)"
            R"("companies":[{"key":"beta","name":"Beta"},{"key":"acme","name":"Acme","color":"#112233",)"
            R"("counts":{"moving":1}},{"key":"gamma"},{"key":"beta","name":"Beta"}],)"
            R"("drivers":[{"key":"d1","company":"","name":"Core"},{"key":"d2","company":"far"},)"
            R"({"key":"d3","company":"beta"},{"key":"d4","company":"gamma"},)"
            R"({"key":"d5","company":"acme","status":"moving"}],)"
            R"("alerts":[]})");
        LmRecords records;
        records.read(payload);
        records.buildSpecs(QStringLiteral("Staff"));
        const LmSpec &spec = records.specs[QStringLiteral("drivers")];
        QStringList keys;
        for (const LmGroup &group : spec.groups)
            keys << group.key;
        // Active first, then company order (gamma 2, beta 3, far absent), the core group last.
        QCOMPARE(keys, QStringList({"acme", "gamma", "beta", "far", "~core"}));
        QVERIFY(spec.grouped);
        QVERIFY(spec.multi);
        QCOMPARE(spec.groups[0].color, QString("#112233"));
        QCOMPARE(spec.groups[1].name, QString("gamma"));
        QCOMPARE(spec.groups[2].order, 3);
        QCOMPARE(spec.groups[3].order, 100000);
        QCOMPARE(kjson::str(*spec.groups[3].company, "color"), QString("#94a3b8"));
        QCOMPARE(spec.groups[4].name, QString("Staff"));
        QVERIFY(!spec.groups[4].company);
    }

    void groupsWithAlertsComeFirst()
    {
        const kjson::Object payload = json(
            R"({"ok":true,)"
            R"("companies":[{"key":"a","counts":{"on_duty":2}},{"key":"b"},{"key":"c"}],)"
            R"("drivers":[{"key":"d1","company":"a"},{"key":"d2","company":"b"},{"key":"d3","company":"c"}],)"
            R"("alerts":[{"company":"c","severity":"warn"},{"company":"b","driver":"d2","severity":"danger"}]})");
        LmRecords records;
        records.read(payload);
        records.buildSpecs(QString());
        QStringList keys;
        for (const LmGroup &group : records.specs[QStringLiteral("drivers")].groups)
            keys << group.key;
        QCOMPARE(keys, QStringList({"b", "c", "a"}));
        // The alerts list: "danger" first, then in order; no groups.
        const LmSpec &alerts = records.specs[QStringLiteral("alerts")];
        QVERIFY(!alerts.grouped);
        QCOMPARE(alerts.items[0].index, 1);
        QCOMPARE(records.alertsByDriver.value("d2"), 1);
        QCOMPARE(records.alertsByCompany.value("c"), 1);
    }

    void coreGroupOfTheOnlineList()
    {
        const kjson::Object payload =
            json(R"({"ok":true,)"
                 R"("companies":[{"key":"a"},{"key":"b"}],)"
                 R"("online":[{"key":"p1","company":"a","status":"recent"},)"
                 R"({"key":"p2","company":"","status":"online","age_min":5},)"
                 R"({"key":"p3","company":"b","status":"online"},)"
                 R"({"key":"p4","company":"","status":"recent","on_map":true}]})");
        LmRecords records;
        records.read(payload);
        records.buildSpecs(QStringLiteral("Core"));
        const LmSpec &spec = records.specs[QStringLiteral("online")];
        QStringList keys;
        for (const LmGroup &group : spec.groups)
            keys << group.key;
        QCOMPARE(keys, QStringList({"b", "~core", "a"}));
        // On the map first, then online, then by age.
        QCOMPARE(kjson::str(spec.items[0].data(), "key"), QString("p4"));
        QCOMPARE(kjson::str(spec.items[1].data(), "key"), QString("p3"));
    }

    void companiesGiveThreeLines()
    {
        const kjson::Object payload = json(R"({"ok":true,"companies":[{"key":"a"},{"key":""}]})");
        LmRecords records;
        records.read(payload);
        records.buildSpecs(QString());
        const LmSpec &spec = records.specs[QStringLiteral("companies")];
        QCOMPARE(spec.items.size(), 6);
        QStringList kinds;
        for (const LmItem &item : spec.groups[0].items)
            kinds << kjson::str(item.line(), "_kind");
        QCOMPARE(kinds, QStringList({"people", "work", "act"}));
        QCOMPARE(spec.groups[1].key, QString("~core"));
    }

    void driverMatchesNameOrCode()
    {
        const kjson::Object payload =
            json(R"({"ok":true,"drivers":[{"key":"d","name":"Sato","code":"K-7"}]})");
        LmRecords records;
        records.read(payload);
        records.buildSpecs(QString());
        const LmSpec &spec = records.specs[QStringLiteral("drivers")];
        QCOMPARE(spec.items[0].text, QString("sato|k-7"));
        QVERIFY(spec.items[0].text.contains(lmNorm(QStringLiteral("o|k"))));
        // Without drivers the list has no groups.
        const kjson::Object none = json(R"({"ok":true})");
        records.read(none);
        records.buildSpecs(QString());
        QVERIFY(!records.specs[QStringLiteral("drivers")].grouped);
    }

    void listThatIsNoListFails()
    {
        const kjson::Object good = json(R"({"ok":true,"drivers":[{"key":"d"}]})");
        LmRecords records;
        records.read(good);
        for (const char *bad : {R"({"drivers":{}})", R"({"alerts":"x"})",
                                R"({"routes":[{"key":"r","stops":7}]})", R"({"sources":1})"}) {
            QVERIFY_THROWS_EXCEPTION(KShapeError, records.read(json(bad)));
            QCOMPARE(records.drivers.size(), 1);
        }
    }

    void pointsNeedCoordinates_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<bool>("points");
        QTest::newRow("nothing")
            << QByteArray(R"({"drivers":[{"key":"d"}],"routes":[{"stops":[{"key":"s"}]}]})")
            << false;
        QTest::newRow("one stop")
            << QByteArray(R"({"routes":[{"stops":[{"key":"s","lat":34.7,"lng":137.4}]}]})") << true;
        QTest::newRow("a driver") << QByteArray(
                                         R"({"drivers":[{"key":"d","lat":34.7,"lng":137.4}]})")
                                  << true;
        QTest::newRow("shared position")
            << QByteArray(R"({"online":[{"key":"o","shared":{"lat":1,"lng":2}}]})") << true;
        QTest::newRow("out of range")
            << QByteArray(R"({"drivers":[{"key":"d","lat":95,"lng":137.4}]})") << false;
        QTest::newRow("only a latitude")
            << QByteArray(R"({"drivers":[{"key":"d","lat":34}]})") << false;
    }
    void pointsNeedCoordinates()
    {
        QFETCH(QByteArray, payload);
        QFETCH(bool, points);
        LmRecords records;
        records.read(kjson::parse(payload)->as_object());
        QCOMPARE(records.hasPoints(), points);
    }

    void layoutOpensGroupsByRoom()
    {
        // Rows 30, heads 25, three rows each, 360 pixels: the first opens, the one with alerts
        // opens, the last stays a head; the room left grows the open ones.
        const LmSpec spec = groupedSpec({10, 10, 10}, {0, 2, 0});
        LmPager pager;
        const LmLayout layout = lmLayoutList(spec, pager, kAll, 3, {}, 360, 25, 30);
        QCOMPARE(pager.pages, 1);
        QCOMPARE(shape(layout), QStringList({"Hg0:1:0/2", "1", "2", "3", "4", "5", "Hg1:1:0/3", "1",
                                             "2", "3", "4", "Hg2:0:0/1"}));
        QCOMPARE(layout.height, 5 * 30 + 4 * 30 + 3 * 25.0);
        QCOMPARE(pager.multi, QStringList({"g0", "g1"}));
        QCOMPARE(pager.matches, 30);
        QCOMPARE(pager.opened.value("g2"), false);
    }

    void userChoicesWin()
    {
        const LmSpec spec = groupedSpec({10, 10, 10}, {0, 2, 0});
        LmPager pager;
        const QHash<QString, bool> closed{{QStringLiteral("drivers:g1"), false}};
        const LmLayout layout = lmLayoutList(spec, pager, kAll, 3, closed, 360, 25, 30);
        QCOMPARE(shape(layout), QStringList({"Hg0:1:0/2", "1", "2", "3", "4", "5", "6", "7", "8",
                                             "9", "Hg1:0:0/1", "Hg2:0:0/1"}));
    }

    void searchKeepsGroupsWithMatches()
    {
        const LmSpec spec = groupedSpec({3, 10, 2});
        LmPager pager;
        pager.norm = QStringLiteral("item1");
        // The view's test: the folded text holds the pager's query.
        const LmMatch match = [&pager](const LmItem &item) {
            return item.text.contains(pager.norm);
        };
        // item1 in every group, item10 in the second.
        LmLayout layout = lmLayoutList(spec, pager, match, 3, {}, 360, 25, 30);
        QCOMPARE(shape(layout),
                 QStringList({"Hg0:1:0/1", "1", "Hg1:1:0/1", "1", "10", "Hg2:1:0/1", "1"}));
        pager.norm = QStringLiteral("item3");
        layout = lmLayoutList(spec, pager, match, 3, {}, 360, 25, 30);
        QCOMPARE(shape(layout), QStringList({"Hg0:1:0/1", "3", "Hg1:1:0/1", "3"}));
        pager.norm = QStringLiteral("nothing");
        layout = lmLayoutList(spec, pager, match, 3, {}, 360, 25, 30);
        QCOMPARE(shape(layout), QStringList({"E1"}));
        QCOMPARE(layout.height, 30.0);
        QCOMPARE(pager.matches, 0);
        // An empty list without a search.
        LmPager plain;
        QCOMPARE(shape(lmLayoutList(LmSpec{}, plain, kAll, 3, {}, 360, 25, 30)),
                 QStringList({"E0"}));
    }

    void windowsFillFromTheEnd_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("first") << 0 << QStringList({"1", "2", "3"});
        QTest::newRow("second") << 1 << QStringList({"4", "5", "6"});
        QTest::newRow("last") << 2 << QStringList({"5", "6", "7"});
        QTest::newRow("past the count") << 5 << QStringList({"1", "2", "3"});
    }
    void windowsFillFromTheEnd()
    {
        QFETCH(int, window);
        QFETCH(QStringList, rows);
        const LmSpec spec = groupedSpec({7});
        LmPager pager;
        pager.groupPage.insert(QStringLiteral("g0"), window);
        // 25 + 3 × 30 = 115: room for three rows.
        const LmLayout layout = lmLayoutList(spec, pager, kAll, 3, {}, 115, 25, 30);
        QCOMPARE(shape(layout).mid(1), rows);
        QCOMPARE(pager.groupPages.value("g0"), 3);
    }

    void flatPagesFillFromTheEnd_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("first") << 0 << QStringList({"1", "2", "3", "4"});
        QTest::newRow("second") << 1 << QStringList({"5", "6", "7", "8"});
        QTest::newRow("last") << 2 << QStringList({"7", "8", "9", "10"});
        QTest::newRow("past the count") << 3 << QStringList({"1", "2", "3", "4"});
    }
    void flatPagesFillFromTheEnd()
    {
        QFETCH(int, page);
        QFETCH(QStringList, rows);
        LmPager pager;
        pager.page = page;
        // 119.5 + 0.5 slack holds four rows of 30.
        const LmLayout layout = lmLayoutList(flatSpec(10), pager, kAll, 3, {}, 119.5, 25, 30);
        QCOMPARE(pager.pages, 3);
        QCOMPARE(shape(layout), rows);
        QCOMPARE(layout.height, 120.0);
    }

    void tinyRoomShrinksOpenGroups()
    {
        // 100 pixels: one block per page, open groups shrunk to fit.
        const LmSpec spec = groupedSpec({10, 10});
        LmPager pager;
        LmLayout layout = lmLayoutList(spec, pager, kAll, 3, {{"drivers:g1", true}}, 100, 25, 30);
        QCOMPARE(pager.pages, 2);
        QCOMPARE(shape(layout), QStringList({"Hg0:1:0/5", "1", "2"}));
        pager.page = 1;
        layout = lmLayoutList(spec, pager, kAll, 3, {{"drivers:g1", true}}, 100, 25, 30);
        QCOMPARE(shape(layout).constFirst(), QString("Hg1:1:0/5"));
    }

    void tickTurnsWindowsThenThePage()
    {
        // Windows of 2 and 3 on the first of two pages: the page turns on the third tick.
        LmPager pager;
        pager.pages = 2;
        pager.multi = {QStringLiteral("a"), QStringLiteral("b")};
        pager.groupPages = {{QStringLiteral("a"), 2}, {QStringLiteral("b"), 3}};
        QVERIFY(lmTick(pager));
        QCOMPARE(pager.page, 0);
        QVERIFY(lmTick(pager));
        QCOMPARE(pager.page, 0);
        QCOMPARE(pager.groupPage.value("a"), 0);
        QVERIFY(lmTick(pager));
        QCOMPARE(pager.page, 1);
        QVERIFY(pager.cycled.isEmpty());
        // Without windows only pages turn; one page turns nothing.
        LmPager flat;
        flat.pages = 3;
        flat.page = 2;
        QVERIFY(lmTick(flat));
        QCOMPARE(flat.page, 0);
        LmPager single;
        QVERIFY(!lmTick(single));
    }

    void resetKeepsTheQuery()
    {
        LmPager pager;
        pager.page = 2;
        pager.groupPage.insert(QStringLiteral("a"), 1);
        pager.cycled.insert(QStringLiteral("a"));
        pager.norm = QStringLiteral("x");
        pager.resetPages();
        QCOMPARE(pager.page, 0);
        QVERIFY(pager.groupPage.isEmpty());
        QVERIFY(pager.cycled.isEmpty());
        QCOMPARE(pager.norm, QString("x"));
    }

    void metricsAndPalette_data()
    {
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("value");
        const auto row = [](double w, double h, const char *name, double value) {
            QTest::addRow("%gx%g %s", w, h, name) << w << h << QString(name) << value;
        };
        row(1280, 720, "fs", 12);
        row(1280, 720, "title", 18.56);
        row(1280, 720, "clock", 19.84);
        row(1280, 720, "barH", 46);
        row(1280, 720, "footH", 22);
        row(1280, 720, "gap", 6.4);
        row(1280, 720, "dockW", 281.6);
        row(1280, 720, "railW", 294.4);
        row(1280, 720, "tabH", 32.7);
        row(1920, 1080, "fs", 15.36);
        row(1920, 1080, "barH", 58.32);
        row(1920, 1080, "footH", 28);
        row(1920, 1080, "gap", 9.6);
        row(1920, 1080, "dockW", 441.6);
        row(1920, 1080, "railW", 412.8);
        row(1920, 1080, "tabFs", 15.744);
        row(1920, 1080, "tabH", 38.616);
        row(1920, 1080, "lgH", 25);
        row(1400, 900, "tabFs", 11.8);
        row(1400, 900, "dockW", 308);
        row(1280, 800, "mapAv", 36);
        row(1280, 800, "mapAvLow", 30);
        row(1280, 801, "mapAv", 46);
        row(1280, 801, "mapAvLow", 36);
    }
    void metricsAndPalette()
    {
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(QString, name);
        QFETCH(double, value);
        const LmMetrics m{w, h};
        const QHash<QString, std::function<double()>> getters{
            {"fs", [&] { return m.fs(); }},
            {"title", [&] { return m.title(); }},
            {"clock", [&] { return m.clock(); }},
            {"barH", [&] { return m.barH(); }},
            {"footH", [&] { return m.footH(); }},
            {"gap", [&] { return m.gap(); }},
            {"dockW", [&] { return m.dockW(); }},
            {"railW", [&] { return m.railW(); }},
            {"tabFs", [&] { return m.tabFs(); }},
            {"tabH", [&] { return m.tabH(); }},
            {"lgH", [&] { return m.lgH(); }},
            {"mapAv", [&] { return m.mapAv(false); }},
            {"mapAvLow", [&] { return m.mapAv(true); }}};
        QVERIFY(qFuzzyCompare(getters.value(name)() + 1, value + 1));
        const LmMetrics notWide{1400, 900};
        const LmMetrics wide{1401, 900};
        QVERIFY(!notWide.wide());
        QVERIFY(wide.wide());
    }

    void statusInks()
    {
        const LmPalette &dark = LmPalette::darkSet();
        const LmPalette &light = LmPalette::lightSet();
        QCOMPARE(dark.st("moving", "on_duty"), QColor(0xFF5EEAD4));
        QCOMPARE(light.st("moving", "on_duty"), QColor(0xFF0F766E));
        QCOMPARE(dark.st("moving"), dark.toneGreen);
        QCOMPARE(light.st("online"), light.toneViolet);
        QVERIFY(qAbs(light.st("x", "finished").alphaF() - 0.75f) < 0.01f);
        QCOMPARE(dark.stopInk("late"), QColor(0xFF1C1003));
        QCOMPARE(light.stopInk("late"), QColor(Qt::white));
        QCOMPARE(light.stopInk(""), light.stopPending.fg);
        QCOMPARE(dark.stop("skipped"), QColor(0xFF64748B));
        QCOMPARE(dark.stop("whatever"), dark.stopPending.bg);
        QCOMPARE(dark.frameFill, QColor(0xFF040A17));
        QCOMPARE(LmPalette::of(false).frameFill, QColor(0xFFE9EEF5));
    }
};

QTEST_GUILESS_MAIN(TstLiveMapLists)
#include "tst_live_map_lists.moc"
