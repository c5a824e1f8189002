/*
 * Checks how the catalog's data types read JSON, with neither a server nor a screen. Each row
 * pairs an answer with one line of expected text: the parsed page or asset is flattened to a
 * string, so a single comparison covers all the members it lists. Whole numbers are checked on
 * their own, since ids, totals and page numbers may come as numbers or as text.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/stock/model/dadi_stock_catalog_page.h"

#include <QTest>

namespace {

/// A catalog page in one line: type and location labels, the assets texts (keys sorted), the
/// location groups, the type and category chips, total, page/pages, the flags (M manage, R
/// request, C create), then how many items, assets and output reasons it holds.
QString describe(const DadiStockCatalogPage &page)
{
    // Sorted so that the expected text does not depend on the order in which the container hands
    // out its keys.
    QStringList keys = page.assetsCopy.keys();
    keys.sort();
    QStringList list;
    for (const QString &key : keys)
        list << key + u'=' + page.assetsCopy.value(key);
    QStringList parts{page.typeLabel, page.locationLabel, list.join(u',')};
    list.clear();
    for (const DadiStockZoneGroup &g : page.zoneGroups) {
        QStringList zones;
        // Written as id:label/name, so a zone without a label shows as "0:/B" and the two texts
        // cannot be mistaken for each other.
        for (const DadiStockZone &z : g.zones)
            zones << QString::number(z.id) + u':' + z.label + u'/' + z.name;
        list << g.label + u'[' + zones.join(u',') + u']';
    }
    parts << list.join(u';');
    for (const QList<DadiStockGroup> *chips : {&page.types, &page.categories}) {
        list.clear();
        // The count is text and the brackets are always written: "Steel()" is a chip that came
        // without a count, which differs from "(0)".
        for (const DadiStockGroup &c : *chips)
            list << c.key + u'=' + c.label + u'(' + c.count + u')';
        parts << list.join(u',');
    }
    parts << QStringLiteral("%1 %2/%3").arg(page.total).arg(page.page).arg(page.pages)
          << QString(page.canManage ? u'M' : u'-') + (page.canRequest ? u'R' : u'-') +
                 (page.canCreate ? u'C' : u'-')
          << QStringLiteral("%1/%2/%3")
                 .arg(page.items.size())
                 .arg(page.assets.size())
                 .arg(page.outputReasons.size());
    // Empty parts keep their separators, which is why an empty page starts with six bars before "0
    // 1/1".
    return parts.join(u" | ");
}

} // namespace

/// The floor stock catalog's page type reads its answers: a full page, an empty one and
/// members of another kind (a broken answer reads as empty, it never fails the load), and the
/// catalog's whole numbers, without a widget.
class TstDadiStockCatalogPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Mixes good and odd members: zone id "4" reads as 4, 2.5 as 0, and the entries "x" and 7
        // are dropped. The group whose zones are text stays, as "[]". can_request is 1, not true,
        // so its flag stays off.
        QTest::newRow("a full page")
            << QByteArray(R"({"type_label":"Materials","location_label":"Depot A",
                "assets_copy":{"tab":"Assets","blank":""},
                "zone_groups":[{"label":"Plant","zones":[{"id":"4","label":"Depot A",
                  "name":"A"},{"id":2.5,"name":"B"},"x"]},{"zones":"none"}],
                "types":[{"key":"materials","label":"Materials","count":12}],
                "categories":[{"key":"steel","label":"Steel"},7],
                "total":"60","page":2,"pages":"3","can_manage":true,"can_request":1,
                "can_create":true,"items":[{"id":1},{"id":2},"x"],"assets":[{"id":9}],
                "output_reasons":[{"key":"use"}]})")
            << QStringLiteral("Materials | Depot A | blank=,tab=Assets | Plant[4:Depot A/A,"
                              "0:/B];[] | materials=Materials(12) | steel=Steel() | 60 2/3 | "
                              "M-C | 2/1/1");
        // Page and page count start at 1, not 0, so an answer without paging is page 1 of 1.
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(" |  |  |  |  |  | 0 1/1 | --- | 0/0/0");
        // Gives the same line as the empty answer: "pages" 1.5 is no whole number and falls back
        // to 1, and the text "true" does not set a flag.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"type_label":["x"],"assets_copy":"tab","zone_groups":{"zones":[]},
                "types":"materials","total":true,"page":"two","pages":1.5,"can_manage":"true",
                "items":{"id":1},"assets":7})")
            << QStringLiteral(" |  |  |  |  |  | 0 1/1 | --- | 0/0/0");
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DadiStockCatalogPage::fromJson(answerOf(json))), expected);
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("whole");
        QTest::newRow("integer") << QByteArray(R"({"v":42})") << qint64(42);
        QTest::newRow("whole double") << QByteArray(R"({"v":4.0})") << qint64(4);
        QTest::newRow("fraction") << QByteArray(R"({"v":4.5})") << qint64(-1);
        // Blanks around the digits are ignored.
        QTest::newRow("text") << QByteArray(R"({"v":" 17 "})") << qint64(17);
        QTest::newRow("text fraction") << QByteArray(R"({"v":"1.5"})") << qint64(-1);
        // A whole number by value, but too large to be accepted, so the fallback comes back.
        QTest::newRow("huge") << QByteArray(R"({"v":1e16})") << qint64(-1);
        // This is 2^64 - 1, beyond the largest qint64; converted blindly it would wrap around to
        // -1.
        QTest::newRow("too large unsigned")
            << QByteArray(R"({"v":18446744073709551615})") << qint64(-1);
        // A flag is not a number: true must not read as 1.
        QTest::newRow("flag") << QByteArray(R"({"v":true})") << qint64(-1);
        QTest::newRow("missing") << QByteArray("{}") << qint64(-1);
    }
    void wholeNumbers()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, whole);
        // The second argument is what comes back when there is no whole number. No accepted row
        // has the value -1, so it marks a refusal clearly.
        QCOMPARE(dadiStockWhole(kjson::at(answerOf(json), "v"), -1), whole);
    }

    /// A fixed asset: every member trimmed text, the meta line of the non-empty code, category
    /// and location.
    void readsTheAssets_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // QTest stores a plain C string as a QString read from UTF-8, so it fits the QString
        // column and the accents survive.
        QTest::newRow("whole")
            << QByteArray(R"({"id":71,"name":" Prensa ","photo_url":"/a.png","code":"PAT-1",
                "category":"Máquinas","location":"Galpão","status_label":"Ativo","quantity":1})")
            << "71|Prensa|/a.png|PAT-1|Máquinas|Galpão|Ativo|1|PAT-1 · Máquinas · Galpão";
        // The code is blank and trims to nothing, and the category is null, so the meta line is
        // just "B" with no stray dots. The quantity stays text: 2.5 is kept here, although it
        // would be refused as a whole number.
        QTest::newRow("gaps and members of another kind")
            << QByteArray(R"({"id":"72","name":["x"],"code":"  ","category":null,"location":"B",
                "quantity":2.5})")
            << "72|||||B||2.5|B";
        // Nine empty members joined by eight bars.
        QTest::newRow("empty") << QByteArray("{}") << "||||||||";
    }
    void readsTheAssets()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const DadiStockAsset a = DadiStockAsset::fromJson(answerOf(json));
        QCOMPARE(QStringList({a.id, a.name, a.photoUrl, a.code, a.category, a.location,
                              a.statusLabel, a.quantity, a.meta})
                     .join(u'|'),
                 expected);
    }
};

QTEST_MAIN(TstDadiStockCatalogPage)
#include "tst_dadi_stock_catalog_page.moc"
