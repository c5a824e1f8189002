// The live map's list records without widgets: how a driver, a person online and an alert read
// from their payload entries, what broken entries read as (nothing here fails the load), how
// the slot texts fill, and that the lists' items carry the records read with the page.
#include "json_fixture.h"

#include "kits/tv_maps/model/live_map_lists.h"
#include "kits/tv_maps/model/live_map_records.h"

#include <QTest>

using namespace Qt::StringLiterals;
using live_map::Alert;
using live_map::Driver;
using live_map::FillValue;
using live_map::Person;

namespace {

// Keeps the two shapes of a fill value apart in an expected line: plain text stands as it is, a
// map shows its members in braces. So a value of 12 prints as 12, while {"n":5} prints as {n=5}.
QString fillText(const FillValue &value)
{
    if (!value.map)
        return value.text;
    QStringList out;
    for (const auto &[name, text] : value.members)
        out << name + u'=' + text;
    return u'{' + out.join(u',') + u'}';
}

QString yes(bool on)
{
    return on ? QStringLiteral("y") : QStringLiteral("n");
}

/// A driver as one line: identity | status and times | duty | progress | next | routes | place.
QString driverLine(const Driver &d)
{
    // QString::number keeps six significant digits by default, which is enough for 34.7 and 137.4;
    // a row with finer coordinates would have to expect the rounded text. A driver without a
    // position prints none, so it can't be mistaken for one at 0,0.
    const QString position =
        d.position ? QString::number(d.position->first) + u',' + QString::number(d.position->second)
                   : QStringLiteral("none");
    // Speed is optional and prints none when absent, which keeps it apart from a real 0. Age and
    // GPS points print as number~text because the record holds both the parsed number and the text
    // for the slots: "0x10" gives 16~0x10. The expected strings in the driver rows follow this
    // exact order and spacing, so a change here means changing those rows too.
    return QStringList{
        d.key + u'/' + d.name + u'/' + d.initial + u'/' + d.code + u'/' + d.company,
        d.status + u'@' + d.at + u" speed="_s + (d.speed ? fillText(*d.speed) : u"none"_s) +
            u" still="_s + fillText(d.stillMin) + u" age="_s + QString::number(d.ageMin) + u'~' +
            fillText(d.ageFill) + u" photo="_s + yes(d.hasPhoto),
        u"duty "_s + yes(d.duty.present) + u' ' + d.duty.state + u'/' + d.duty.text + u'/' +
            d.duty.kind + u'/' + d.duty.detail + u'/' + d.duty.pieces + u" gps="_s +
            QString::number(d.duty.gpsPoints) + u'~' + fillText(d.duty.gpsFill) + u" out="_s +
            yes(d.duty.hasOut),
        u"prog "_s + QString::number(d.progress.done) + u'/' + QString::number(d.progress.total) +
            u'/' + QString::number(d.progress.late) + u'/' + QString::number(d.progress.failed) +
            u" hidden="_s + yes(d.hidesProgress()),
        u"next "_s + yes(d.next.present) + u' ' + d.next.n + u'/' + d.next.area + u'/' +
            d.next.window,
        u"routes "_s + d.routeKeys.join(u',') + u" none="_s + yes(d.noRouteKeys),
        position}
        .join(u" | "_s);
}

// A person as one line, in the same manner as a driver. The shared flag is printed apart from the
// accuracy and the position, since a place can be shared while both of those are none.
QString personLine(const Person &p)
{
    return QStringList{
        p.key + u'/' + p.name + u'/' + p.initial + u'/' + p.company + u'/' + p.role,
        p.status + u" age="_s + QString::number(p.ageMin) + u'~' + fillText(p.ageFill) +
            u" sessions="_s + QString::number(p.sessions),
        p.platform + u' ' + p.version + u'>' + p.latest + u" outdated="_s + yes(p.outdated),
        u"driver "_s + p.driverKey + u" photo "_s + p.photoKey + u" map="_s + yes(p.onMap),
        u"shared "_s + yes(p.shared) + u" age~"_s + fillText(p.sharedAge) + u" acc="_s +
            (p.sharedAcc ? fillText(*p.sharedAcc) : u"none"_s) + u" at="_s +
            (p.sharedAt
                 ? QString::number(p.sharedAt->first) + u',' + QString::number(p.sharedAt->second)
                 : u"none"_s)}
        .join(u" | "_s);
}

// An alert as one line: the danger flag, then type, text, company and driver. Empty parts keep
// their slashes, so 3///12 means type 3, no text, no company, driver 12.
QString alertLine(const Alert &a)
{
    return yes(a.danger) + u' ' + a.type + u'/' + a.text + u'/' + a.company + u'/' + a.driver;
}

} // namespace

class TstLiveMapRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot first and then calls reads() once for each row, so one failing row
    // doesn't stop the others.
    void reads_data()
    {
        // Column types must match what the rows stream in. Qt Test stores a bare string literal as
        // a QString, which suits kind and line; the record column holds bytes, hence the explicit
        // QByteArray in each row.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("line");

        // The baseline: an empty object still gives a usable driver with empty texts, zero counts
        // and no position. Progress isn't hidden here, because there is no duty at all.
        QTest::newRow("driver, empty")
            << "driver" << QByteArray("{}")
            << "//// | @ speed=none still= age=0~ photo=n | duty n //// gps=0~ out=n | prog "
               "0/0/0/0 hidden=n | next n // | routes  none=y | none";
        // Mixes JSON types on purpose. The text "9" reads as total 9, "x" as failed 0, and the
        // numbers 2 and 4 as the texts "2" and "4". An out of 0 still counts as present, so out=y,
        // and a speed of 0 prints as 0, not none.
        QTest::newRow("driver, whole")
            << "driver"
            << QByteArray(R"({"key":"d1","name":"Aoki","initial":"A","code":"T-1","company":"toyo",
                "status":"stopped","at":"12:04","speed":0,"still_min":7,"age_min":"0x10",
                "has_photo":true,"route_keys":["r1",2],"progress":{"done":3,"total":"9",
                "late":1,"failed":"x"},"duty":{"state":"on_duty","text":"Shift","kind":"shift",
                "detail":"Late start","pieces":"4/9","gps_points":12,"out":0},
                "next":{"n":4,"area":"Kita","window":"13-14"},"lat":34.7,"lng":137.4})")
            << "d1/Aoki/A/T-1/toyo | stopped@12:04 speed=0 still=7 age=16~0x10 photo=y | duty y "
               "on_duty/Shift/shift/Late start/4/9 gps=12~12 out=y | prog 3/9/1/0 hidden=n | "
               "next y 4/Kita/13-14 | routes r1,2 none=n | 34.7,137.4";
        // The counterpart of the empty row: here a duty is present, with neither route keys nor
        // out, and that combination turns hidden to y. An empty route list counts as no route
        // keys, and a null speed reads like an absent one.
        QTest::newRow("driver, a duty without routes or out hides its progress")
            << "driver"
            << QByteArray(R"({"duty":{"state":"preparing"},"route_keys":[],"speed":null})")
            << "//// | @ speed=none still= age=0~ photo=n | duty y preparing//// gps=0~ out=n | "
               "prog 0/0/0/0 hidden=y | next n // | routes  none=y | none";
        // Scalars and lists given for a text field become text, so key 7 reads "7" and the name
        // list reads as its JSON. Elsewhere the wrong shape counts as absent: a text duty, an
        // empty next, a text for route_keys. Flags take a real true, so has_photo 1 is n, and the
        // text latitude "34" leaves the driver without a position.
        QTest::newRow("driver, broken shapes read as empty")
            << "driver" << QByteArray(R"({"key":7,"name":["A"],"duty":"on","progress":[1],"next":{},
                "route_keys":"r1","has_photo":1,"lat":"34","lng":137,"still_min":{"n":5}})")
            << "7/[\"A\"]/// | @ speed=none still={n=5} age=0~ photo=n | duty n //// gps=0~ "
               "out=n | prog 0/0/0/0 hidden=n | next n // | routes  none=y | none";
        // Latitude ends at 90, so 95 drops the whole position even though the longitude is valid.
        QTest::newRow("driver, off the earth")
            << "driver" << QByteArray(R"({"lat":95,"lng":137})")
            << "//// | @ speed=none still= age=0~ photo=n | duty n //// gps=0~ out=n | prog "
               "0/0/0/0 hidden=n | next n // | routes  none=y | none";
        QTest::newRow("person, whole")
            << "person" << QByteArray(R"({"key":"p1","name":"Sato","initial":"S","company":"toyo",
                "role":"driver","status":"online","age_min":3,"sessions":"2","platform":"ios",
                "version":"1.2","latest":"1.3","outdated":true,"driver_key":"d1",
                "photo_key":"ph","on_map":true,"shared":{"age_min":2,"acc":15,"lat":34.7,
                "lng":137.4}})")
            << "p1/Sato/S/toyo/driver | online age=3~3 sessions=2 | ios 1.2>1.3 outdated=y | "
               "driver d1 photo ph map=y | shared y age~2 acc=15 at=34.7,137.4";
        // As with drivers, the text "true" and the number 1 don't set a flag, and a list given for
        // shared means nothing is shared. A negative age isn't clamped: -2 stays -2 both as number
        // and as text.
        QTest::newRow("person, broken shapes read as empty")
            << "person" << QByteArray(R"({"key":null,"on_map":"true","outdated":1,"sessions":"many",
                "shared":[34,137],"age_min":-2})")
            << "//// |  age=-2~-2 sessions=0 |  > outdated=n | driver  photo  map=n | shared n "
               "age~ acc=none at=none";
        // An object under shared is enough for shared y, even with no place in it. Its age may be
        // a map of slot values, and a null accuracy reads as none.
        QTest::newRow("person, a shared place without accuracy")
            << "person" << QByteArray(R"({"shared":{"age_min":{"m":1},"acc":null}})")
            << "//// |  age=0~ sessions=0 |  > outdated=n | driver  photo  map=n | shared y "
               "age~{m=1} acc=none at=none";
        QTest::newRow("alert, danger")
            << "alert"
            << QByteArray(R"({"severity":"danger","type":"late","text":"Late","company":"c",
                "driver":"d2"})")
            << "y late/Late/c/d2";
        // The severity match is exact and case-sensitive, so DANGER isn't a danger.
        QTest::newRow("alert, other severities and numbers")
            << "alert" << QByteArray(R"({"severity":"DANGER","type":3,"driver":12})") << "n 3///12";
    }
    // Any kind other than driver or person is read as an alert, so a new kind of record needs its
    // own branch here.
    void reads()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, record);
        QFETCH(QString, line);
        const kjson::Object json = answerOf(record);
        if (kind == u"driver")
            QCOMPARE(driverLine(Driver::fromJson(json)), line);
        else if (kind == u"person")
            QCOMPARE(personLine(Person::fromJson(json)), line);
        else
            QCOMPARE(alertLine(Alert::fromJson(json)), line);
    }

    // Each value sits under "v" in a small object, which lets one row leave the key out altogether
    // and another set it to null.
    void fills_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("filled");

        // A plain value replaces the first {n} and no more, so the second one stays in the text as
        // written.
        QTest::newRow("a number fills the first {n}")
            << "{n} min, {n}" << QByteArray(R"({"v":12})") << "12 min, {n}";
        QTest::newRow("null empties {n}") << "a{n}b" << QByteArray(R"({"v":null})") << "ab";
        QTest::newRow("absent empties {n}") << "a{n}b" << QByteArray("{}") << "ab";
        // A map, unlike a plain value, fills repeated slots: both {d} become 3. The member x has
        // no slot and is ignored.
        QTest::newRow("a map fills every slot by name")
            << "{d}/{o} {d}" << QByteArray(R"({"v":{"d":3,"o":"9","x":1}})") << "3/9 3";
        QTest::newRow("a map leaves {n} alone") << "{n}" << QByteArray(R"({"v":{"d":3}})") << "{n}";
        // The outer brackets come from the text, the inner ones from the list itself.
        QTest::newRow("a list fills as its text")
            << "[{n}]" << QByteArray(R"({"v":[1,2]})") << "[[1,2]]";
    }
    void fills()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, value);
        QFETCH(QString, filled);
        const kjson::Object json = answerOf(value);
        QCOMPARE(live_map::fill(text, FillValue::of(kjson::at(json, "v"))), filled);
    }

    /// The lists' items carry the records read with the page, in the page's order, the ranks
    /// with the page's alerts; a twice-listed key keeps the later record by key.
    void itemsCarryTheirRecords()
    {
        const kjson::Object payload = answerOf(R"({
            "drivers":[{"key":"d1","name":"First","status":"moving"},3,
                       {"key":"d2","name":"Second","status":"offline"},
                       {"key":"d1","name":"Again","status":"stopped"}],
            "online":[{"key":"p1","name":"Sato","driver_key":"d2","photo_key":"ph"}],
            "alerts":[{"driver":"d2","severity":"danger","type":"late"}],
            "companies":[{"key":"c","name":"C","is_demo":true,"counts":{"drivers":"0x2"}}]})");
        // read() takes the records from the payload and buildSpecs() then makes the lists, so the
        // checks on specs below depend on both calls in this order.
        LmRecords records;
        records.read(payload);
        records.buildSpecs(QStringLiteral("Core"));
        // The stray 3 among the drivers is skipped, while both d1 records stay in the list; the
        // by-key table alone folds them into the later one.
        QCOMPARE(records.driverList.size(), 3);
        QCOMPARE(records.drivers.value(QStringLiteral("d1")).name, QStringLiteral("Again"));
        // The danger alert names d2, which gives it rank 0 although it is offline and stands
        // second on the page. That puts Second at the head of the items checked below.
        QCOMPARE(records.driverList.at(1)->rank, 0);
        QCOMPARE(records.driverList.at(0)->rank, 1);
        // The photo comes from the online entry, whose driver_key links it to d2; the driver
        // record itself has none.
        QCOMPARE(records.driverPhotos.value(QStringLiteral("d2")), QStringLiteral("ph"));
        QStringList shown;
        for (const LmItem &item : records.specs[QStringLiteral("drivers")].items)
            shown << (item.driver ? item.driver->name : QStringLiteral("?"));
        QCOMPARE(shown, QStringList({"Second", "First", "Again"}));
        const LmSpec &online = records.specs[QStringLiteral("online")];
        QCOMPARE(online.items.size(), 1);
        // QVERIFY leaves the test on failure, so the next line doesn't dereference an empty
        // record. The alert and group checks below use the same order.
        QVERIFY(online.items.first().person);
        QCOMPARE(online.items.first().person->name, QStringLiteral("Sato"));
        const LmSpec &alerts = records.specs[QStringLiteral("alerts")];
        QVERIFY(alerts.items.first().alert);
        QVERIFY(alerts.items.first().alert->danger);
        const live_map::CompanyFigures figures = records.companyFigures.value(QStringLiteral("c"));
        QVERIFY(figures.demo);
        QVERIFY(!figures.test);
        // Counts accept number texts as well: "0x2" reads as 2.
        QCOMPARE(figures.count(QStringLiteral("drivers")), 2);
        const LmSpec &companies = records.specs[QStringLiteral("companies")];
        QVERIFY(!companies.groups.isEmpty());
        QVERIFY(companies.groups.first().figures);
        QVERIFY(companies.groups.first().figures->demo);
    }

    /// Each company line and each group head shows the figures of its own record: a key listed
    /// twice heads its groups with the later record, its lines keep their own; the next answer's
    /// figures replace the last one's.
    void companyFiguresFollowTheirRecords()
    {
        LmRecords records;
        records.read(answerOf(R"({
            "drivers":[{"key":"d1","name":"One","company":"c","status":"moving"}],
            "online":[{"key":"p1","name":"Sato","company":"c"}],
            "companies":[{"key":"c","name":"Early","counts":{"moving":1}},
                         {"key":"c","name":"Late","counts":{"moving":4}}]})"));
        records.buildSpecs(QStringLiteral("Core"));
        // Returns an empty string when the list has no group or its first group has no figures, so
        // such a case fails the comparison instead of crashing. It captures the records by
        // reference and therefore also sees the lists rebuilt after the second read.
        const auto headOf = [&records](const char *list) {
            const LmSpec &spec = records.specs[QString::fromLatin1(list)];
            return spec.groups.isEmpty() || !spec.groups.first().figures
                       ? QString()
                       : spec.groups.first().figures->name + QLatin1Char('/') +
                             QString::number(spec.groups.first().figures->count(u"moving"_s));
        };
        QCOMPARE(headOf("drivers"), u"Late/4"_s);
        QCOMPARE(headOf("online"), u"Late/4"_s);
        QCOMPARE(headOf("companies"), u"Late/4"_s);
        // Each company record gives three lines, people, work and act, so the two records under
        // key c make six, each pointing at its own figures.
        QStringList lines;
        for (const LmItem &item : records.specs[u"companies"_s].items)
            lines << item.kind + QLatin1Char(':') + (item.figures ? item.figures->name : u"-"_s);
        QCOMPARE(lines, QStringList({"people:Early", "work:Early", "act:Early", "people:Late",
                                     "work:Late", "act:Late"}));

        records.read(answerOf(R"({
            "drivers":[{"key":"d1","name":"One","company":"c","status":"moving"}],
            "companies":[{"key":"c","name":"Next","counts":{"moving":7}}]})"));
        records.buildSpecs(QStringLiteral("Core"));
        QCOMPARE(headOf("drivers"), u"Next/7"_s);
        QCOMPARE(records.specs[u"companies"_s].items.first().figures->count(u"moving"_s), 7);
    }

    /// A company the selector alone names heads its groups with the selector entry's figures,
    /// the same the by-key table holds; a company listed in both keeps its company record's.
    /// Lists built over a page other than the one read take that page's own figures.
    void selectorCompaniesHeadTheirGroups()
    {
        LmRecords records;
        records.read(answerOf("{\"drivers\":["
                              "{\"key\":\"d1\",\"company\":\"s\",\"status\":\"moving\"},"
                              "{\"key\":\"d2\",\"company\":\"c\",\"status\":\"stopped\"}],"
                              "\"companies\":[{\"key\":\"c\",\"name\":\"Listed\"}],"
                              "\"selector\":[{\"key\":\"c\",\"name\":\"Picked\"},"
                              "{\"key\":\"s\",\"name\":\"Chosen\",\"counts\":{\"moving\":2}},"
                              "{\"key\":\"s\",\"name\":\"Twice\"}]}"));
        records.buildSpecs(QStringLiteral("Core"));
        // Lists each group as key=name followed by its moving count. A count the record lacks
        // reads as 0, so the company named Listed shows as Listed0.
        const auto heads = [&records] {
            QStringList out;
            for (const LmGroup &group : records.specs[u"drivers"_s].groups)
                out << group.key + QLatin1Char('=') +
                           (group.figures ? group.figures->name +
                                                QString::number(group.figures->count(u"moving"_s))
                                          : u"-"_s);
            return out;
        };
        // Among selector entries the first one for a key wins, so s is Chosen and not Twice. This
        // is the reverse of the companies list, where a later record heads the groups.
        QCOMPARE(heads(), QStringList({"s=Chosen2", "c=Listed0"}));
        QCOMPARE(records.companyFigures.value(u"s"_s).name, u"Chosen"_s);
        QCOMPARE(records.companyFigures.value(u"c"_s).name, u"Listed"_s);

        // Swaps the page without calling read(), so the figures from the earlier read are still
        // those of Chosen and Listed. Expecting Own5 and Other0 shows that buildSpecs() takes the
        // heads from the page it builds over.
        records.page = std::make_shared<const kjson::Object>(
            answerOf("{\"drivers\":[{\"key\":\"d1\",\"company\":\"s\",\"status\":\"moving\"},"
                     "{\"key\":\"d2\",\"company\":\"c\",\"status\":\"stopped\"}],"
                     "\"companies\":[{\"key\":\"c\",\"name\":\"Other\"},"
                     "{\"key\":\"s\",\"name\":\"Own\",\"counts\":{\"moving\":5}}]}"));
        records.buildSpecs(QStringLiteral("Core"));
        QCOMPARE(heads(), QStringList({"s=Own5", "c=Other0"}));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstLiveMapRecords)
#include "tst_live_map_records.moc"
