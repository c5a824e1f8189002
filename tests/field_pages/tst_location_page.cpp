/*
 * Feeds small JSON answers to LocationPage::fromJson and checks what comes out, mostly by
 * flattening the whole page into one line of text and comparing it with an expected line. The
 * describe overloads build that line from the inside out: zones and files first, then the page
 * that holds them. A page field therefore goes untested until it is printed there, and a change to
 * the layout touches the expected text of each page row. Separate tests cover lists that must
 * raise KShapeError, label fallbacks, the zone filter and the shapes of the plan.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/field_pages/model/field_values.h"
#include "screens/field_pages/model/location_page.h"

#include <QTest>

using namespace area::field_pages;

namespace {

// Empty texts still leave their separating spaces, so the spacing in expected strings counts. The
// flags come last and print nothing when unset: a mapped, inactive zone ends in "] M I".
QString describe(const LocationZone &z)
{
    // The five texts go in through one arg call, so a percent sequence inside one of them is not
    // filled by the next.
    return QStringLiteral("#%1@%2 %3 %4 (%5) %6 [%7]%8%9")
        .arg(z.id)
        .arg(z.floorId)
        .arg(z.code, z.label, z.floorName, z.color, z.notes)
        .arg(z.mapped ? QStringLiteral(" M") : QString(),
             z.inactive ? QStringLiteral(" I") : QString());
}

// An empty list gives an empty string, and a file without a name still shows its id, as in "6=".
QString describe(const QList<LocationFile> &files)
{
    QStringList list;
    for (const LocationFile &f : files)
        list << QString::number(f.id) + u'=' + f.name;
    return list.join(u',');
}

/// A locations page in one line: title, mode, the labels (keys sorted), the places, the zones,
/// then the zone page (zone, photos, place photos, stock, documents with D when allowed, assets
/// or "~", the plan) and the place page.
QString describe(const LocationPage &page)
{
    QStringList parts{page.title, page.mode};
    // Sorting makes the line independent of the order in which the labels are stored.
    QStringList keys = page.labels.entries.keys();
    keys.sort();
    QStringList list;
    for (const QString &key : keys)
        list << key + u'=' + page.labels.entries.value(key);
    parts << list.join(u',');
    list.clear();
    for (const LocationFloor &f : page.floors)
        list << QString::number(f.id) + u'=' + f.name;
    parts << list.join(u',');
    list.clear();
    for (const LocationZone &z : page.zones)
        list << describe(z);
    parts << list.join(u',');
    parts << describe(page.zone) << describe(page.photos) << describe(page.placePhotos);
    list.clear();
    for (const LocationStock &s : page.stock)
        list << QStringList{s.photoUrl, s.code, s.type, s.name, s.qty}.join(u'/');
    parts << list.join(u',');
    parts << (page.canDocuments ? QStringLiteral("D ") : QString()) + describe(page.documents);
    // An absent list prints "~" and a present but empty one "[]", so the two states cannot pass
    // for each other. The list is dereferenced only inside this branch.
    if (page.assets) {
        list.clear();
        for (const LocationAsset &a : *page.assets)
            list << QStringLiteral("%1=%2/%3").arg(a.id).arg(a.name, a.code);
        parts << QStringLiteral("[") + list.join(u',') + u']';
    } else {
        parts << QStringLiteral("~");
    }
    parts << QStringLiteral("%1x%2 bg=%3 shapes=%4")
                 .arg(page.planWidth)
                 .arg(page.planHeight)
                 .arg(page.planBackground)
                 .arg(page.planShapes.size());
    // The slash is printed even for an empty place, which is why the line of an empty page ends in
    // "/".
    parts << page.place.name + u'/' + page.place.description +
                 (page.place.inactive ? QStringLiteral(" I") : QString());
    return parts.join(u" | ");
}

// A default zone as describe prints it: both ids 0 and all texts empty, with each space coming
// from the format string.
constexpr const char *kNoZone = "#0@0   ()  []";
// What follows the zone when nothing was sent: four empty parts for photos, place photos, stock
// and documents, then no assets, an empty plan and an empty place. It must change together with
// the page layout above.
constexpr const char *kRest = " |  |  |  |  | ~ | 0x0 bg=0 shapes=0 | /";

} // namespace

/// The locations page's type reads its answers: the catalogue, a zone, a place, empty answers,
/// members of another kind, hostile values and lists of the wrong kind, without a widget.
class TstLocationPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs this slot with readsTheAnswer by the _data suffix and runs the test once per
    // row. The column names and types must match the QFETCH calls there.
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // A "#" is written \u0023 in these raw strings: moc takes it for a directive.
        QTest::newRow("catalogue")
            << QByteArray(R"({"title":"Locais","labels":{"all":"Todos","empty":"","n":3,
                "none":null},"floors":[{"id":3,"name":"Galpão 1"},{"id":"4","name":"Almox"}],
                "zones":[{"id":42,"floor_id":3,"code":"A1-01","label":"Rack","floor_name":
                "Galpão 1","color":"\u00232563EB","active":true,"mapped":1}]})")
            << QStringLiteral("Locais |  | all=Todos,n=3 | 3=Galpão 1,4=Almox | "
                              "#42@3 A1-01 Rack (Galpão 1) #2563EB [] | ") +
                   QString::fromLatin1(kNoZone) + QString::fromLatin1(kRest);
        // Ids and sizes are read from texts and fractions are cut: "42" gives 42, 3.7 gives 3 and
        // 500.9 gives 500. Entries that are not objects, the 7 among the photos and the "no" among
        // the shapes, are dropped without failing the load.
        QTest::newRow("zone")
            << QByteArray(R"({"mode":"zone","zone":{"id":"42","floor_id":3.7,"code":"A1",
                "label":"Rack","notes":"n","active":false,"mapped":true},
                "photos":[{"id":5,"name":"a.jpg"},7],"place_photos":[{"id":"6"}],
                "stock":[{"photo_url":"/s.jpg","code":"EST-1","type":"Uso","name":"Barra",
                "qty":12}],"can_documents":true,"documents":[{"id":8,"name":"d.pdf"}],
                "assets":[{"id":7,"name":"Empilhadeira","code":"PAT-7"}],
                "drawing":{"width":"1000","height":500.9,"background_file_id":2,
                "shapes":[{"x":1},{"x":2},"no"]}})")
            << QStringLiteral(" | zone |  |  |  | #42@3 A1 Rack ()  [n] M I | 5=a.jpg | 6= | "
                              "/s.jpg/EST-1/Uso/Barra/12 | D 8=d.pdf | [7=Empilhadeira/PAT-7] | "
                              "1000x500 bg=2 shapes=2 | /");
        // Null assets count as a present, empty list. Flags need a real boolean: "active":0 does
        // not mark the place inactive, and the text "true" does not allow documents, so no D is
        // printed.
        QTest::newRow("place, assets null")
            << QByteArray(R"({"mode":"place","place":{"name":"Galpão 1","description":" ",
                "active":0},"assets":null,"documents":[{"id":8}],"can_documents":"true"})")
            << QStringLiteral(" | place |  |  |  | ") + QString::fromLatin1(kNoZone) +
                   QStringLiteral(" |  |  |  | 8= | [] | 0x0 bg=0 shapes=0 | Galpão 1/ ");
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral(" |  |  |  |  | ") + QString::fromLatin1(kNoZone) +
                   QString::fromLatin1(kRest);
        // A null list reads as empty and a null entry is skipped, while an array in place of the
        // title, labels or drawing leaves the defaults.
        QTest::newRow("members of another kind, nulls")
            << QByteArray(R"({"title":[1],"labels":["a"],"zone":"A1","place":7,"drawing":[1],
                "floors":null,"zones":[null,{"code":5}],"photos":null,"stock":null})")
            << QStringLiteral(" |  |  |  | #0@0 5  ()  [] | ") + QString::fromLatin1(kNoZone) +
                   QString::fromLatin1(kRest);
        // An id too large for an integer becomes 0, "0x10" is read as hexadecimal 16, negative
        // values are kept, and markup stays in the label as plain characters.
        QTest::newRow("hostile numbers and texts")
            << QByteArray(R"({"zone":{"id":1e300,"floor_id":"-3","label":"<b>x</b>"},
                "drawing":{"width":-5,"height":"0x10","shapes":[]}})")
            << QStringLiteral(" |  |  |  |  | #0@-3  <b>x</b> ()  [] |  |  |  |  | ~ | "
                              "-5x16 bg=0 shapes=0 | /");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(LocationPage::fromJson(answerOf(json))), expected);
    }

    void aListOfTheWrongKindFailsTheLoad_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Each key doubles as the row name and yields an answer such as {"floors":{"a":1}}, an
        // object where a list is expected.
        for (const char *key :
             {"floors", "zones", "photos", "place_photos", "stock", "documents", "assets"})
            QTest::newRow(key) << (QByteArray("{\"") + key + "\":{\"a\":1}}");
        QTest::newRow("drawing.shapes") << QByteArray(R"({"drawing":{"shapes":"x"}})");
    }

    void aListOfTheWrongKindFailsTheLoad()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(KShapeError, (void)LocationPage::fromJson(answerOf(json)));
    }

    void labelsFallBack()
    {
        const LocationPage page =
            LocationPage::fromJson(answerOf(R"({"labels":{"a":"A","b":"","c":null,"d":4}})"));
        QCOMPARE(page.label(QStringLiteral("a"), QStringLiteral("x")), QStringLiteral("A"));
        // An empty label counts as missing, so the fallback wins. A number, as in "d", is kept as
        // its digits.
        QCOMPARE(page.label(QStringLiteral("b"), QStringLiteral("x")), QStringLiteral("x"));
        QCOMPARE(page.label(QStringLiteral("c")), QString());
        QCOMPARE(page.label(QStringLiteral("d")), QStringLiteral("4"));
        QCOMPARE(page.label(QStringLiteral("e"), QStringLiteral("x")), QStringLiteral("x"));
    }

    void zonesPassTheFilters_data()
    {
        QTest::addColumn<qint64>("place");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<bool>("passes");
        // Place 0 and an empty needle each switch their filter off.
        QTest::newRow("all") << qint64(0) << QString() << true;
        QTest::newRow("its place") << qint64(3) << QString() << true;
        QTest::newRow("another place") << qint64(4) << QString() << false;
        QTest::newRow("code in lower case") << qint64(0) << QStringLiteral("a1-") << true;
        QTest::newRow("place name") << qint64(3) << QStringLiteral("galpão") << true;
        // This needle matches only if code and label are searched as one text joined by a space:
        // "A1-01 Rack" contains "01 rack" when case is ignored.
        QTest::newRow("across the parts") << qint64(0) << QStringLiteral("01 rack") << true;
        QTest::newRow("not there") << qint64(0) << QStringLiteral("b1") << false;
    }

    void zonesPassTheFilters()
    {
        QFETCH(qint64, place);
        QFETCH(QString, needle);
        QFETCH(bool, passes);
        LocationZone zone;
        zone.floorId = 3;
        zone.code = QStringLiteral("A1-01");
        zone.label = QStringLiteral("Rack");
        zone.floorName = QStringLiteral("Galpão 1");
        QCOMPARE(zone.passes(place, needle), passes);
    }

    void readsThePlanZones_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QByteArray(R"({"drawing":{"width":1000}})") << QString();
        QTest::newRow("full") << QByteArray(
                                     R"({"drawing":{"shapes":[{"x":60,"y":60.5,"w":380,"h":160,)"
                                     R"("current":true,"color":"1D4ED8","label":"A1"}]}})")
                              << QStringLiteral("60,60.5,380,160 * #1d4ed8 'A1'");
        // Figures sent as texts (or missing) are none, "1" is no flag, a short colour and a
        // name read as light slate, a number label as its digits.
        QTest::newRow("other kinds")
            << QByteArray(R"({"drawing":{"shapes":[{"x":"1","y":0,"w":null,"current":"1",)"
                          R"("color":"red","label":7},{"color":"FFF"}]}})")
            << QStringLiteral("-,0,-,- - %1 '7'; -,-,-,- - %1 ''")
                   .arg(QColor(KTone::kSlate200).name());
    }
    void readsThePlanZones()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // Prints a missing figure as "-", which keeps it apart from a real 0, as the "other kinds"
        // row needs for y.
        const auto n = [](const std::optional<double> &v) {
            return v ? QString::number(*v) : QStringLiteral("-");
        };
        QStringList out;
        for (const LocationPlanZone &z : LocationPage::fromJson(answerOf(json)).planShapes)
            out << QStringLiteral("%1,%2,%3,%4 %5 %6 '%7'")
                       .arg(n(z.x), n(z.y), n(z.w), n(z.h),
                            z.current ? QStringLiteral("*") : QStringLiteral("-"), z.fill.name(),
                            z.label);
        QCOMPARE(out.join(QStringLiteral("; ")), expected);
    }
};

// Supplies the main function that runs the slots. The moc output is included after it because the
// Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TstLocationPage)
#include "tst_location_page.moc"
