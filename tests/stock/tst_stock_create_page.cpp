/*
 * Checks how StockCreatePage::fromJson() reads JSON by turning the result into one line of text
 * and comparing that with an expected line. describe() builds the line, with options() and texts()
 * writing its lists and maps. A single comparison thus covers the whole page, and a difference
 * shows up as text. A new member of the page is checked only once describe() writes it and the
 * expected lines have it.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/stock/model/stock_create_page.h"

#include <QTest>

namespace {

// Brackets are added when a group or a category is set: a plain unit gives "kg=Kilo", a
// subcategory gives "s1=Bar(Long@c1)".
QString options(const QList<StockCreateOption> &list)
{
    QStringList out;
    for (const StockCreateOption &o : list)
        out << o.value + u'=' + o.label +
                   (o.group.isEmpty() && o.category.isEmpty()
                        ? QString()
                        : u'(' + o.group + u'@' + o.category + u')');
    return out.join(u',');
}

QString texts(const QHash<QString, QString> &map)
{
    // QHash has no fixed order, so the keys are sorted to give the same text on each run.
    QStringList keys = map.keys();
    keys.sort();
    QStringList out;
    for (const QString &key : keys)
        out << key + u'=' + map.value(key);
    return out.join(u',');
}

/// A create form page in one line: title, subtitle, web address, types (value=label, unit,
/// profile key), the selects, the profiles' keys and sizes, models, labels, category zones,
/// S for status, then the field material block.
QString describe(const StockCreatePage &page)
{
    // The order of the parts is the order of the expected lines. An empty part still takes its
    // place between two separators, so a value that lands in the wrong member is noticed.
    QStringList parts{page.title, page.subtitle, page.webUrl};
    QStringList list;
    for (const StockCreateType &t : page.types)
        list << t.value + u'=' + t.label + u'/' + t.unitType + u'/' + t.profile;
    parts << list.join(u',') << options(page.units) << options(page.categories)
          << options(page.subcategories) << options(page.zones);
    QStringList keys = page.profiles.keys();
    keys.sort();
    list.clear();
    // Writes just the number of members in each profile, not their content: "metal" with category
    // and spec gives "metal+2".
    for (const QString &key : keys)
        list << key + u'+' + QString::number(qsizetype(page.profiles.value(key).size()));
    parts << list.join(u',') << page.models.join(u',') << texts(page.labels)
          << texts(page.categoryZones) << (page.canManageStatus ? QStringLiteral("S") : QString());
    const StockCreateMaterial &m = page.material;
    // Eleven texts joined by slashes, so a field material block with nothing set reads as ten
    // slashes in a row.
    parts << QStringList{m.title,           m.subtitle,        m.webUrl,          m.defaultUnit,
                         m.defaultLocation, m.namePlaceholder, m.specPlaceholder, m.specLabel,
                         m.photoHelp,       m.locationLabel,   m.notesPlaceholder}
                 .join(u'/')
          << options(m.units) << options(m.locations);
    return parts.join(u" | ");
}

} // namespace

/// The create form's page type reads its answers: a full page, an empty one and members of
/// another kind (a broken answer reads as empty, it never fails the load), without a widget.
class TstStockCreatePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Also mixes in odd entries. The type "x" is skipped, while the profile "x" keeps its key
        // with size 0. The numbers 4 and 12 are read as text, and the object among the models
        // becomes an empty text, hence the comma at the end of "SS400,12,". A blank label is kept.
        QTest::newRow("a full page")
            << QByteArray(R"({"title":"New item","subtitle":"Stock","web_url":"https:/new",
                "types":[{"value":"raw","label":"Raw","unit_type":"kg","profile":"metal"},"x"],
                "units":[{"value":"kg","label":"Kilo"}],"categories":[{"value":"c1","label":"S"}],
                "subcategories":[{"value":"s1","label":"Bar","group":"Long","category":"c1"}],
                "zones":[{"value":4,"label":"A"}],
                "profiles":{"metal":{"category":true,"spec":"dimensions"},"none":"x"},
                "models":["SS400",12,{"a":1}],"labels":{"type":"Type","blank":""},
                "category_zone_defaults":{"c1":4},"can_manage_status":true,
                "field_material":{"title":"Field","subtitle":"Boxes","web_url":"https:/f",
                  "default_unit":"pc","default_location":"L1","name_placeholder":"Name",
                  "spec_placeholder":"Spec","spec_label":"Spec.","photo_help":"Photo",
                  "location_label":"Where","notes_placeholder":"Notes",
                  "units":[{"value":"pc","label":"Piece"}],
                  "locations":[{"value":"L1","label":"Site"}]}})")
            << QStringLiteral(
                   "New item | Stock | https:/new | raw=Raw/kg/metal | kg=Kilo | c1=S | "
                   "s1=Bar(Long@c1) | 4=A | metal+2,none+0 | SS400,12, | blank=,type=Type | c1=4 | "
                   "S | Field/Boxes/https:/f/pc/L1/Name/Spec/Spec./Photo/Where/Notes | pc=Piece | "
                   "L1=Site");
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral(" |  |  |  |  |  |  |  |  |  |  |  |  | ////////// |  | ");
        // The answer is valid JSON but a bare number, and it reads just like an empty object.
        QTest::newRow("no JSON map") << QByteArray("7")
                                     << QStringLiteral(" |  |  |  |  |  |  |  |  |  |  |  |  | "
                                                       "////////// |  | ");
        // Each member has a kind that does not fit, such as a list for the title or text for the
        // units, and reads as empty. The 1 for can_manage_status does not count as true, so no S
        // appears.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"title":["x"],"types":{"value":"raw"},"units":"kg","profiles":[1],
                "models":"SS400","labels":["Type"],"category_zone_defaults":"c1",
                "can_manage_status":1,"field_material":"Field"})")
            << QStringLiteral(" |  |  |  |  |  |  |  |  |  |  |  |  | ////////// |  | ");
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(StockCreatePage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstStockCreatePage)
#include "tst_stock_create_page.moc"
