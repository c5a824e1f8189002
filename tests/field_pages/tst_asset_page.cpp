/*
 * Checks how AssetPage::fromJson turns a server answer into a page, with no widget involved.
 * describe() flattens the page into one line, and each data row pairs a JSON answer with the line
 * it must give, so one comparison covers all the printed members. A second pair of slots covers
 * the answers that must be refused with KShapeError.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/field_pages/model/asset_page.h"
#include "screens/field_pages/model/field_values.h"

#include <QTest>

using namespace area::field_pages;

namespace {

/// An asset page in one line: mode (A for an asset), title, total, not found, each listed
/// asset, then the asset, its photos, the use total with E when editable, and each use.
QString describe(const AssetPage &page)
{
    // Nine parts are joined by " | ", and empty ones keep their place, so a value that lands in
    // the wrong member shows up. The star comes from assetMode(), which checks it apart from the
    // raw mode text.
    QStringList parts{page.mode + (page.assetMode() ? QStringLiteral("*") : QString()), page.title,
                      QString::number(page.total), page.notFound};
    QStringList list;
    // The id fills %1, then the call with several strings fills %2 to %8 in one pass, so a percent
    // sign inside a name is not taken for a placeholder.
    for (const AssetRow &r : page.assets)
        list << QStringLiteral("#%1 %2 img=%3 [%4|%5] rn=%6 {%7:%8}")
                    .arg(r.id)
                    .arg(r.name, r.photo, r.code, r.location, r.recordNumber, r.status.label,
                         r.status.color);
    parts << list.join(u',');
    const AssetDetail &a = page.asset;
    // The two ids take %1 and %2 and the seven strings %3 to %9. The second literal is formatted
    // on its own and so starts again at %1.
    parts << QStringLiteral("#%1@%2 %3 rn=%4 %5 [%6|%7|%8|%9")
                     .arg(a.id)
                     .arg(a.mapZoneId)
                     .arg(a.name, a.recordNumber, a.code, a.maker, a.model, a.category,
                          a.quantity) +
                 QStringLiteral("|%1] notes=%2 {%3:%4}")
                     .arg(a.location, a.notes, a.status.label, a.status.color);
    parts << page.photos.join(u',');
    parts << page.usageTotal + (page.canEdit ? QStringLiteral(" E") : QString());
    list.clear();
    // Empty members keep their slashes: a use with only a date and a duration ends in "1h//".
    for (const AssetUse &u : page.usage)
        list << QStringList{u.when, u.duration, u.who, u.notes}.join(u'/');
    parts << list.join(u',');
    return parts.join(u" | ");
}

} // namespace

/// The asset page's type reads its answers: the list, an asset, empty answers, members of
/// another kind, hostile values and lists of the wrong kind, without a widget.
class TstAssetPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The list row shows the tolerance inside a list: the bare 1 is dropped, the text "8" is read
    // as an id, and a status that is no object gives empty label and color.
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("list")
            << QByteArray(R"({"title":"Patrimônio","total":"6","not_found":"XYZ",
                "assets":[{"id":7,"name":"Empilhadeira","photo":"/e.jpg","code":"EMP",
                "location":"Rack","record_number":"PAT-0007","status":{"label":"Em uso",
                "color":"2563EB"}},1,{"id":"8","status":"x"}]})")
            << QStringLiteral(" | Patrimônio | 6 | XYZ | "
                              "#7 Empilhadeira img=/e.jpg [EMP|Rack] rn=PAT-0007 {Em uso:2563EB},"
                              "#8  img= [|] rn= {:} | #0@0  rn=  [||||] notes= {:} |  |  | ");
        // The map zone 42.9 is cut to 42. A photo object without url stays as an empty entry,
        // hence "/p1.jpg,", while the text "no" is dropped. started_at wins over when, which
        // serves only as the fallback in the second use.
        QTest::newRow("asset") << QByteArray(R"({"mode":"asset","usage_total":"12h","can_edit":true,
                "asset":{"id":"7","name":"Empilhadeira","record_number":"PAT-0007","code":"EMP",
                "maker":"Toyota","model":"8FG","category":"Veículo","quantity":1,
                "location":"Rack","notes":"Revisar","map_zone_id":42.9,
                "status":{"label":"Em uso","color":"2563EB"}},
                "photos":[{"url":"/p1.jpg"},{"name":"x"},"no"],
                "usage":[{"started_at":"2026-12-30 08:00","when":"ontem","duration":"20 min",
                "who":"Ana","notes":"Teste"},{"when":"2026-12-29","duration":"1h"}]})")
                               << QStringLiteral(
                                      "asset* |  | 0 |  |  | #7@42 Empilhadeira rn=PAT-0007 EMP "
                                      "[Toyota|8FG|Veículo|1|Rack] notes=Revisar {Em uso:2563EB} | "
                                      "/p1.jpg, | 12h E | 2026-12-30 08:00/20 min/Ana/Teste,"
                                      "2026-12-29/1h//");
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral(" |  | 0 |  |  | #0@0  rn=  [||||] notes= {:} |  |  | ");
        // The text "true" does not grant editing, so no E appears. Null lists read as empty, and
        // the null use is dropped; an empty use would have printed "///".
        QTest::newRow("members of another kind, nulls")
            << QByteArray(R"({"mode":["asset"],"asset":"PAT-1","can_edit":"true",
                "assets":null,"photos":null,"usage":[null]})")
            << QStringLiteral(" |  | 0 |  |  | #0@0  rn=  [||||] notes= {:} |  |  | ");
        // A total of 1e300 does not fit and becomes 0, and the markup in the name is kept as plain
        // characters. The asset is read although mode is empty.
        QTest::newRow("hostile numbers and texts")
            << QByteArray(R"({"total":1e300,"asset":{"id":"0x7","name":"<b>x</b>",
                "map_zone_id":"-3"}})")
            << QStringLiteral(" |  | 0 |  |  | #7@-3 <b>x</b> rn=  [||||] notes= {:} |  |  | ");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(AssetPage::fromJson(answerOf(json))), expected);
    }

    // Null or absent lists are accepted by the rows above; a map, a text or a number in their
    // place is not.
    void aListOfTheWrongKindFailsTheLoad_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("assets a map") << QByteArray(R"({"assets":{"a":1}})");
        QTest::newRow("photos a text") << QByteArray(R"({"photos":"/p.jpg"})");
        QTest::newRow("usage a number") << QByteArray(R"({"usage":3})");
    }

    void aListOfTheWrongKindFailsTheLoad()
    {
        QFETCH(QByteArray, json);
        // Only KShapeError passes: a page that loads or another exception type fails the row. The
        // cast to void discards the unused result.
        QVERIFY_THROWS_EXCEPTION(KShapeError, (void)AssetPage::fromJson(answerOf(json)));
    }
};

QTEST_MAIN(TstAssetPage)
#include "tst_asset_page.moc"
