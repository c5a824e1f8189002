/*
 * Checks how DprBlock::fromJson and DprLink::fromJson read small answers, by printing the result
 * as one line and comparing it with the expected one. The line for a block is made from the lines
 * of its items and rows, with share and flag supplying the marks for absent values. Most rows mix
 * good members with members of the wrong kind, so the expected lines also record which entries are
 * dropped, which are kept empty and which values are converted.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/monthly_report/model/dpr_block.h"

#include <QTest>

#include <algorithm>

using namespace area::monthly_report;

namespace {

// Keeps an absent share apart from a share of zero: the first prints -, the second 0. Six
// significant digits are printed, so 40 percent shows as a plain 0.4.
QString share(const std::optional<double> &value)
{
    return value ? QString::number(*value) : QStringLiteral("-");
}

// Each flag that is off leaves one dash, so detail--- means that the first of four is on and the
// other three are off.
QString flag(bool on, const char *name)
{
    return on ? QString::fromLatin1(name) : QStringLiteral("-");
}

/// A block entry in one line: key/label/text/sub/tone/icon/group/title, value and amount, the
/// three shares, the four flags, extra, cells, states (sorted), link and purchase (whether
/// there, the link's route and id, the purchase's title), photo, the person's metrics.
QString describe(const DprItem &item)
{
    QStringList states;
    for (auto it = item.states.begin(); it != item.states.end(); ++it)
        states << it.key() + u'=' + it.value();
    // The states are sorted so that the container's own order cannot change the line.
    std::sort(states.begin(), states.end());
    // An empty link adds nothing after the flag, so a bare "link" in the line means that the
    // member was there but held no usable target.
    auto target = [](const DprLink &link) {
        return link.empty() ? QString() : link.route + u'#' + QString::number(link.id);
    };
    QStringList metrics;
    for (const DprItem &metric : item.metrics)
        metrics << metric.label + u'=' + metric.text + u'@' + share(metric.pct);
    // Eleven parts are joined with semicolons, and blank ones keep their place. An entry with
    // nothing in it is therefore still a long line of slashes, dashes and one ~0.
    return QStringList{item.key + u'/' + item.label + u'/' + item.text + u'/' + item.sub + u'/' +
                           item.tone + u'/' + item.icon + u'/' + item.group + u'/' + item.title,
                       item.value + u'~' + QString::number(item.amount),
                       share(item.pct) + u',' + share(item.prevPct) + u',' + share(item.curPct),
                       flag(item.detail, "detail") + flag(item.na, "na") +
                           flag(item.estimate, "estimate") + flag(item.alert, "alert"),
                       item.extra.join(u','),
                       item.cells.join(u','),
                       states.join(u','),
                       flag(item.linked, "link") + target(item.link),
                       flag(item.hasPurchase, "purchase") + item.purchase.title,
                       item.photo + flag(item.hasPhoto, "photo"),
                       metrics.join(u',')}
        .join(u" ; ");
}

/// A block in one line: its texts, flags, share and limit, its entries, rows and children (by
/// type), its texts lists, and for a chart the axis, ticks, series, summary, slices, extra
/// elements and data table.
QString describe(const DprBlock &block)
{
    QStringList items;
    for (const DprItem &item : block.items)
        items << u'[' + describe(item) + u']';
    QStringList rows;
    for (const DprItem &row : block.rows)
        rows << u'[' + describe(row) + u']';
    // Children are printed one level deep, by type and text only; what they contain does not
    // appear in the line.
    auto types = [](const QList<DprBlock> &list) {
        QStringList out;
        for (const DprBlock &entry : list)
            out << entry.type + u'(' + entry.text + u')';
        return out.join(u',');
    };
    QStringList ticks;
    for (const DprTick &tick : block.ticks)
        ticks << QString::number(tick.value) + u'=' + tick.label;
    QStringList series;
    for (const DprSeries &line : block.series) {
        QStringList values;
        for (const std::optional<double> &value : line.values)
            values << share(value);
        series << line.color + u':' + values.join(u' ');
    }
    // The sheet is asked of every block, not just of charts. Without chart data it is still a
    // block of type table, with no head and no rows, which is why the other expected lines end in
    // a count of 0.
    const DprBlock sheet = block.sheet();
    // Nine parts are joined here. The sixth has a bar of its own between sections and head, so an
    // empty block shows more bars than there are parts. With no axis given, min and max print as
    // 0..0.
    return QStringList{
        block.type + u'/' + block.key + u'/' + block.title + u'/' + block.text + u'/' +
            block.label + u'/' + block.moreLabel + u'/' + block.empty,
        flag(block.compact, "compact") + flag(block.wide, "wide") + u' ' + share(block.pct) + u' ' +
            (block.limit ? QString::number(*block.limit) : QStringLiteral("-")),
        items.join(QString()),
        rows.join(QString()),
        types(block.children),
        block.sections.join(u',') + u'|' + block.head.join(u','),
        block.x.join(u',') + u' ' + QString::number(block.min) + QStringLiteral("..") +
            QString::number(block.max) + u' ' + ticks.join(u',') + u' ' + series.join(u','),
        QString::number(block.summary.size()) + u'/' + QString::number(block.slices.size()) + u' ' +
            types(block.extra),
        sheet.type + u':' + sheet.head.join(u',') + u'#' + QString::number(sheet.rows.size())}
        .join(u" | ");
}

} // namespace

/// The dashboard's blocks read by kind from small answers: entries and their shares, tables
/// whose rows are maps or bare cell lists, charts with gaps and numeric texts, nested children,
/// and a block whose members are all of the wrong kind, which reads as empty; without a widget.
class TstDprBlock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsABlock_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Percentages become shares from 0 to 1: 150 is cut to 1, the text "40" gives 0.4, and
        // null stays absent. Flags are stricter, as the text "true" leaves detail off. The loose
        // string at the end of the items is dropped.
        QTest::newRow("key figures with their shares")
            << QByteArray(R"({"type":"kpis","items":[
                {"key":"sales","label":"Vendas","text":"¥1,200","sub":"mês","tone":"green",
                 "icon":"yen","pct":150,"detail":true},
                {"key":"cost","pct":"40","detail":"true","na":true},
                {"key":"none","pct":null},"skipped"]})")
            << QStringLiteral(
                   "kpis////// | -- - - | [sales/Vendas/¥1,200/mês/green/yen// ; ~0 ; 1,-,- ; "
                   "detail--- ;  ;  ;  ; - ; - ; - ; ][cost/////// ; ~0 ; 0.4,-,- ; -na-- ;  ;  ; "
                   " ; - ; - ; - ; ][none/////// ; ~0 ; -,-,- ; ---- ;  ;  ;  ; - ; - ; - ; ] |  | "
                   " | | |  0..0   | 0/0  | table:\u00230");
        // Table rows are never dropped: a bare list becomes the cells of an entry, and the string
        // "loose" becomes an empty entry, so three rows go in and three come out. The null cell
        // stays as a blank text, which keeps the columns aligned. The limit 3.7 is cut to 3, and a
        // photo of null still counts as having a photo.
        QTest::newRow("a table of maps and bare cell lists")
            << QByteArray(R"({"type":"table","head":["Cliente",2],"limit":3.7,"rows":[
                {"cells":["Ana",1200,null],"states":{"2":"sent"},"alert":true,"photo":null,
                 "badge":"VIP","link":{"route":"stock","id":4}},
                ["Bia","x"],"loose"]})")
            << QStringLiteral(
                   "table////// | -- - 3 |  | [/////// ; ~0 ; -,-,- ; ---alert ;  ; Ana,1200, ; "
                   "2=sent ; linkstock#4 ; - ; photo ; ][/////// ; ~0 ; -,-,- ; ---- ;  ; Bia,x ; "
                   " ; - ; - ; - ; ][/////// ; ~0 ; -,-,- ; ---- ;  ;  ;  ; - ; - ; - ; ] |  | "
                   "|Cliente,2 |  0..0   | 0/0  | table:\u00230");
        // A share below zero is raised to 0, so cur_pct -3 prints 0 while prev_pct 50 prints 0.5;
        // pct is absent and prints a dash. Unlike in a table, a bare list among the rows of a
        // comparison is dropped.
        QTest::newRow("a comparison's rows")
            << QByteArray(R"({"type":"compare","title":"Ano","rows":[
                {"key":"sales","label":"Vendas","prev":"10","cur":"12","delta":"+20%",
                 "prev_pct":50,"cur_pct":-3,"detail":true},["not a row"]]})")
            << QStringLiteral("compare//Ano//// | -- - - |  | [sales/Vendas////// ; ~0 ; -,0.5,0 ; "
                              "detail--- ; "
                              " ;  ;  ; - ; - ; - ; ] |  | | |  0..0   | 0/0  | table:\u00230");
        // A link of null counts as no link, but the text "not a map" sets the flag with an empty
        // target behind it. The limit -1 reads as no limit, and the null in extra stays as a blank
        // text.
        QTest::newRow("a list of records with actions")
            << QByteArray(R"({"type":"rows","link_label":"Ver","more_label":"Mais","limit":-1,
                "items":[{"title":"Compra 7","sub":"Aço","value":"¥9","extra":[1,"a",null],
                 "purchase":{"title":"P"},"link":null},
                {"title":"Item","link":"not a map"}]})")
            << QStringLiteral(
                   "rows/////Mais/ | -- - - | [///Aço////Compra 7 ; ¥9~0 ; -,-,- ; ---- ; 1,a, ;  "
                   "; "
                   " ; - ; purchaseP ; - ; ][///////Item ; ~0 ; -,-,- ; ---- ;  ;  ;  ; link ; "
                   "- ; - ; ] |  |  | | |  0..0   | 0/0  | table:\u00230");
        // Metrics are read as entries of their own, so pct 80 becomes 0.8 here too, and the stray
        // "x" among them is dropped.
        QTest::newRow("people and their figures")
            << QByteArray(R"({"type":"people","empty":"Ninguém","items":[{"id":9,"name":"Ana",
                "photo":"a.png","metrics":[{"label":"Horas","text":"40","pct":80},"x"]}]})")
            << QStringLiteral(
                   "people//////Ninguém | -- - - | [/////// ; ~0 ; -,-,- ; ---- ;  ;  ;  ; - ; - ; "
                   "a.pngphoto ; Horas=40@0.8] |  |  | | |  0..0   | 0/0  | table:\u00230");
        // Series values must be real numbers: in 1, "2", null the text and the null both become
        // gaps. The axis is more lenient, reading min "0" as 0 and the tick "50" as 50, while the
        // tick "x" stays as 0 with no label. A series without a list of values is kept with none.
        // The sheet takes its head from table_head and its single row from table.
        QTest::newRow("a chart with gaps, numeric ticks and its table")
            << QByteArray(R"({"type":"chart","title":"Tendência","x":["jan",2],"min":"0",
                "max":100,"ticks":[{"v":"50","label":"50"},{"v":"x"}],
                "series":[{"color":"\u00231d4ed8","values":[1,"2",null]},{"values":"none"}],
                "summary":[{"label":"A"}],"summary_head":["Série"],"table_label":"Dados",
                "table_head":["Mês"],"table":[["jan",1]],
                "extra":[{"type":"note","text":"n"},"x"]})")
            << QStringLiteral(
                   "chart//Tendência//// | -- - - |  |  |  | | | jan,2 0..100 50=50,0= \u00231d4ed"
                   "8:1 - -,: | 1/0 note(n) | table:Mês\u00231");
        // An accordion is accepted among a card's children, and only the number 3 is left out. The
        // note inside the accordion does not show, since the line stops at the first level.
        QTest::newRow("a card with nested children")
            << QByteArray(R"({"type":"card","key":"group_1","wide":true,"children":[
                {"type":"bar","pct":25,"text":"25%"},
                {"type":"accordion","children":[{"type":"note","text":"dentro"}]},3]})")
            << QStringLiteral(
                   "card/group_1///// | -wide - - |  |  | bar(25%),accordion() | | |  0..0   | 0/0"
                   "  | table:\u00230");
        // Most members fall back to blank or absent, but a pct that is a list reads as 0, not as
        // absent. The limit "3" is ignored because it is a text, and neither the number 1 nor the
        // text "true" switches a flag on.
        QTest::newRow("every member of the wrong kind")
            << QByteArray(R"({"type":["kpis"],"key":{"a":1},"items":"x","rows":{"a":1},
                "children":5,"sections":"a","head":{"0":"x"},"x":7,"ticks":{},"series":"s",
                "summary":1,"slices":true,"extra":"e","table":"t","limit":"3","compact":1,
                "wide":"true","pct":[1]})")
            << QStringLiteral("////// | -- 0 - |  |  |  | | |  0..0   | 0/0  | table:\u00230");
        // A list in place of the block reads like an empty map: here the share is absent, where
        // the row above has 0.
        QTest::newRow("no map at all")
            << QByteArray("[1]")
            << QStringLiteral("////// | -- - - |  |  |  | | |  0..0   | 0/0  | table:\u00230");
    }

    void readsABlock()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DprBlock::fromJson(answerOf(json))), expected);
    }

    void readsALinkAndMakesANote_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The id is read from a text as well as from a number. Only the keys of args are printed,
        // so the tab's value "moves" is not part of the comparison.
        QTest::newRow("a full link")
            << QByteArray(
                   R"({"route":"stock_item","id":"42","url":"/s/42","args":{"tab":"moves"}})")
            << QStringLiteral("stock_item 42 /s/42 tab");
        // The number 7 becomes the route text "7", the id 4.9 is cut to 4, and a list under args
        // gives no arguments.
        QTest::newRow("an id of another kind, args that are no map")
            << QByteArray(R"({"route":7,"id":4.9,"args":["tab"]})") << QStringLiteral("7 4  ");
        QTest::newRow("empty") << QByteArray("{}") << QStringLiteral(" 0  ");
    }

    void readsALinkAndMakesANote()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const DprLink link = DprLink::fromJson(answerOf(json));
        QStringList args;
        for (const auto &entry : link.args)
            args << kjson::qstr(entry.key());
        QCOMPARE(link.route + u' ' + QString::number(link.id) + u' ' + link.url + u' ' +
                     args.join(u','),
                 expected);
        // This check uses nothing from the row, so it simply repeats with each one.
        const DprBlock note = DprBlock::noteOf(QStringLiteral("Nota"));
        QCOMPARE(note.type + u'/' + note.text, QStringLiteral("note/Nota"));
    }
};

// The test class is declared in this source file, so the moc output has to be included below it
// for the Q_OBJECT code to be built.
QTEST_MAIN(TstDprBlock)
#include "tst_dpr_block.moc"
