/*
 * Checks how the stock pages read JSON answers by turning each parsed page into one line of text
 * and comparing it with a literal. The describe overloads do the flattening, and the nested ones
 * for labels and charts are reused by the page ones. Each data-driven test takes a JSON answer
 * from its _data slot, runs it through answerOf and the page's fromJson, and compares the result
 * or expects an exception. The layout in a describe overload and the literals in the matching
 * _data slot form one contract, so a change to a separator or a field order must be made in both.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/stock/model/stock_catalog_page.h"
#include "screens/stock/model/stock_item_page.h"
#include "screens/stock/model/stock_page.h"
#include "screens/stock/model/stock_panel_page.h"
#include "screens/stock/model/stock_receiving_page.h"
#include "screens/stock/model/stocktake_page.h"

#include <QTest>

namespace {

/// A texts map in one line, its keys sorted.
QString describe(const StockLabels &labels)
{
    // Sorting fixes the order whatever the map hands out, so the literals stay stable: labels sent
    // as qty, n and a null none read {n=5,qty=Qtd}. A map without entries reads {}.
    QStringList keys = labels.entries.keys();
    keys.sort();
    QStringList parts;
    for (const QString &key : keys)
        parts << key + u'=' + labels.entries.value(key);
    return QStringLiteral("{") + parts.join(u',') + QStringLiteral("}");
}

/// A list page in one line: title, subtitle, web address, type, S for scoped and C for
/// creatable, the four counts, page of pages with "+" when more, the create target, the type
/// chips, the filters, the labels, then each item.
QString describe(const StockPage &page)
{
    // Empty texts stay in the list, so a missing field shows as an empty slot between two bars and
    // the later fields keep their place. The empty answer therefore starts with four blank slots
    // before the flags.
    QStringList parts{page.title, page.subtitle, page.webUrl, page.stockType};
    // A dash holds the place of a flag that is off, so the two flags can't be mistaken for each
    // other. The rows expect S for a JSON true and a dash for the text "true".
    parts << QString(page.scoped ? u'S' : u'-') + QString(page.canCreate ? u'C' : u'-');
    // The order is allTotal, total, movementsToday, incomingParts. In the whole answer all_total
    // 130 and a summary of 25, "3" and 2 give 130/25/3/2, so a count sent as numeric text is read
    // too.
    parts << QStringLiteral("%1/%2/%3/%4")
                 .arg(page.allTotal)
                 .arg(page.total)
                 .arg(page.movementsToday)
                 .arg(page.incomingParts);
    // The plus sign comes from hasMore(), which puts the page's own comparison under test: page 1
    // of 3 reads 1/3+, while 2 of 1 and 1 of -5 get no plus.
    parts << QStringLiteral("%1/%2%3")
                 .arg(page.page)
                 .arg(page.totalPages)
                 .arg(page.hasMore() ? QStringLiteral("+") : QString());
    // The arguments are serialized whole, so their order is checked as well: url stays before k,
    // as sent. The url inside the arguments also appears after the @ sign, and the route has lost
    // its outer spaces.
    parts << page.createRoute + u'@' + page.createUrl + u' ' +
                 QString::fromUtf8(kjson::serialize(page.createArgs));
    QStringList list;
    // Both the number and its text are printed because they can differ: a count sent as "2.9"
    // gives 0 as the number and keeps 2.9 as the text, written x::=0(2.9).
    for (const StockTypeEntry &t : page.types)
        list << QStringLiteral("%1:%2:%3=%4(%5)")
                    .arg(t.key, t.label, t.icon)
                    .arg(t.count)
                    .arg(t.countText);
    parts << list.join(u',');
    // The same list is reused for the next group, so it has to be emptied first or the type chips
    // would show up again among the filters.
    list.clear();
    // The filters in the whole answer carry no count of their own. The expected 4 for low matches
    // the summary's low, the 25 for all matches its total and not the all_total of 130, and zero,
    // which the summary lacks, gets 0.
    for (const StockFilter &f : page.filters)
        list << QStringLiteral("%1:%2:%3=%4").arg(f.value, f.label, f.color).arg(f.count);
    parts << list.join(u',');
    parts << describe(page.labels);
    // The id is a number and goes in first as %1. The multi-argument arg takes strings only and
    // fills the remaining places %2 to %13 in order, so a new field must be put at the same
    // position in the template and in the list. Measurements and dimensions that are both 20 mm
    // show once in sizes, while an equal category and subcategory show twice.
    for (const StockListItem &i : page.items)
        parts << QStringLiteral("#%1 %2 [%3] [%4] %5 {%6} %7/%8 %9 %10 in=%11 at=%12 img=%13")
                     .arg(i.id)
                     .arg(i.name, i.sizes, i.sizesAndCode, i.typeLabel, i.category, i.qty, i.min,
                          i.levelLabel, i.levelColor, i.incoming, i.location, i.photo);
    return parts.join(u" | ");
}

/// A panel page in one line: the title ("~" for none), then each tab.
QString describe(const StockPanelPage &page)
{
    // The title is optional, and the tilde keeps an absent title apart from one that is present
    // but empty.
    QStringList parts{page.title ? *page.title : QStringLiteral("~")};
    for (const StockPanelPageTab &tab : page.tabs)
        parts << tab.key + u'=' + tab.label;
    return parts.join(u" | ");
}

/// An item page in one line: the flags (A adjust, E edit, P print), the web address, the item,
/// the labels, each movement, each reason.
QString describe(const StockItemPage &page)
{
    const StockItemDetail &i = page.item;
    QStringList parts;
    // The rows expect a letter for a JSON true and nothing else: can_adjust true, can_edit 1 and
    // can_print "1" together read A--.
    parts << QString(page.canAdjust ? u'A' : u'-') + QString(page.canEdit ? u'E' : u'-') +
                 QString(page.canPrint ? u'P' : u'-');
    parts << page.webUrl;
    parts << QStringLiteral("%1 (%2/%3) %4 %5 %6/%7 qr=%8 img=%9")
                 .arg(i.name, i.type, i.typeLabel, i.levelLabel, i.levelColor, i.qty, i.min,
                      i.qrUrl, i.photo);
    // Location, code, model and updated are expected to hold a dash when the answer has no usable
    // text for them. Dimensions, partner, cost and notes stay empty in the same case, so the two
    // groups must not be treated alike.
    parts << QStringLiteral("loc=%1 code=%2 model=%3 dim=%4 partner=%5 cost=%6 notes=%7 upd=%8")
                 .arg(i.location, i.code, i.model, i.dimensions, i.partner, i.unitCost, i.notes,
                      i.updated);
    parts << describe(page.labels);
    // The direction is printed from the boolean, which the rows expect to be true for the exact
    // type "in"; "IN" comes out as out. Notes and who are joined by a dot when both are there, as
    // in NF 1 · Ana, and a movement without notes shows just Bo.
    for (const StockItemMove &m : page.movements)
        parts << QStringLiteral("%1 %2 %3 [%4] %5 %6")
                     .arg(m.in ? QStringLiteral("in") : QStringLiteral("out"), m.typeLabel, m.qty,
                          m.notesAndWho, m.at, m.balance);
    for (const StockMoveReason &r : page.outputReasons)
        parts << r.value + u'=' + r.label;
    return parts.join(u" | ");
}

// A chart in one line, each label with the value at the same index, in the order sent. A chart
// without labels reads [], even when values were sent.
QString describe(const StocktakeChartData &chart)
{
    QStringList parts;
    // The labels set the length and the values are read with at(), which does no fallback, so the
    // page must supply at least as many values as labels. Five labels sent with four values prove
    // it: the fifth is expected as 7=0.
    for (qsizetype i = 0; i < chart.labels.size(); ++i)
        parts << chart.labels.at(i) + u'=' + QString::number(chart.values.at(i));
    return QStringLiteral("[") + parts.join(u',') + QStringLiteral("]");
}

/// A stocktake page in one line: the heading texts, the labels, the applied filters (as sent
/// and as read), kpis, choices, charts, summary, periods, rows, then the pager.
QString describe(const StocktakePage &page)
{
    // The tilde tells an absent number from a real 0. QString::number writes a double with six
    // significant digits by default, so 3 prints as 3 and 1e300 as 1e+300.
    const auto optional = [](const std::optional<double> &v) {
        return v ? QString::number(*v) : QStringLiteral("~");
    };
    QStringList parts{page.title, page.exportName, page.periodLabel, page.totalItemsLabel};
    parts << describe(page.labels);
    // The filters are printed twice. Here they appear as the raw map, where an unknown member such
    // as extra survives in its sent order; next come the five values the page picked out of it.
    parts << QString::fromUtf8(kjson::serialize(page.filters));
    parts << QStringList{page.search, page.stockType, page.period, page.startDate, page.endDate}
                 .join(u'/');
    QStringList list;
    for (const StocktakeKpi &k : page.kpis)
        list << QStringLiteral("%1=%2(%3,%4)").arg(k.label, k.value, k.note, k.color);
    parts << list.join(u',');
    list.clear();
    for (const StocktakeChoice &c : page.types)
        list << c.value + u'=' + c.label;
    // The semicolon is a list element of its own between types and presets, so the join puts
    // commas around it: raw=Matéria,;,current_jp_fy=Atual. With both groups empty just the
    // semicolon is left.
    list << QStringLiteral(";");
    for (const StocktakeChoice &c : page.presets)
        list << c.value + u'=' + c.label;
    parts << list.join(u',');
    parts << describe(page.distribution) + describe(page.topItems);
    list.clear();
    for (const StocktakeSummaryLine &s : page.summary)
        list << QStringList{s.label, s.activeLabel, s.valueLabel, s.unitsLabel}.join(u'/');
    parts << list.join(u',');
    list.clear();
    for (const StocktakeFiscalPeriod &f : page.fiscalPeriods)
        list << QStringList{f.label, f.fiscalYear, f.start, f.end}.join(u'/');
    parts << list.join(u',');
    // The first arg call fills %1 to %9 and the second %10 to %12. The record id follows the text
    // id after a star when it exists: id 5 gives #5*5, the text "7" gives #7, and 1e300 gives
    // #1e+300*0. The quotes around the stock text make an empty or blank one visible, and 20 with
    // unit kg shows as '20 kg'.
    for (const StocktakeRow &r : page.rows)
        parts << QStringLiteral("#%1%2 %3 [%4] %5 %6 %7 '%8' +%9 -%10 %11 %12")
                     .arg(r.id, r.recordId ? u'*' + QString::number(*r.recordId) : QString(),
                          r.itemName, r.specification, r.sku, r.lastMovementAt, r.stockTypeLabel,
                          r.stockText, r.inboundLabel)
                     .arg(r.outboundLabel, r.costLabel, r.valueLabel);
    list.clear();
    // A button that leads to no page carries -1 as its number: the ellipsis reads …=-1, and so
    // does 1e300, which keeps its text. A map in the list gives an empty text and -1.
    for (const StocktakePageButton &b : page.pages)
        list << b.text + u'=' + QString::number(b.number);
    // The applied page is a plain number, while the current and total pages may be absent. The
    // rows expect it to fall back to 1 when the sent page is missing, not a number or far too
    // large: 1e300 reads p1 1e+300/-1.
    parts << QStringLiteral("%1 (%2) p%3 %4/%5 [%6]")
                 .arg(page.pageLabel, page.showing)
                 .arg(page.appliedPage)
                 .arg(optional(page.currentPage), optional(page.totalPages), list.join(u','));
    return parts.join(u" | ");
}

/// A receiving page in one line: the labels, the late count (as read and as sent), the own
/// count, the zones, then each line (flags M mine, L late, R may receive, P partial; the
/// classification in braces when there is one).
QString describe(const StockReceivingPage &page)
{
    QStringList parts{describe(page.labels)};
    // The late count is kept as an optional number and as text. A JSON 2 gives 2/2, the text "2"
    // gives ~/2 because it counts as text alone, and a missing one gives ~/ with nothing after it.
    parts << (page.lateCount ? QString::number(*page.lateCount) : QStringLiteral("~")) + u'/' +
                 page.lateCountText;
    parts << page.mineCount;
    QStringList zones;
    for (const StockReceivingZone &z : page.stockZones)
        zones << z.id + u'=' + z.label;
    // As with the stocktake choices, a lone semicolon parts stock zones from asset zones, so a
    // zone read into the wrong group changes the line.
    zones << QStringLiteral(";");
    for (const StockReceivingZone &z : page.assetZones)
        zones << z.id + u'=' + z.label;
    parts << zones.join(u',');
    for (const StockReceivingLine &l : page.rows) {
        // Each flag is expected to need a JSON true. The texts "true" and "yes", the number 1 and
        // null all leave a dash, so a line that sends those four reads ----.
        QString flags = QString(l.mine ? u'M' : u'-') + QString(l.late ? u'L' : u'-') +
                        QString(l.canReceive ? u'R' : u'-') + QString(l.partialOk ? u'P' : u'-');
        QString line = QStringLiteral("#%1 %2 %3 [%4|%5|%6|%7|%8] s=%9")
                           .arg(l.id, flags, l.name, l.qtyLabel, l.po, l.requester, l.destLabel,
                                l.etaLabel, l.search);
        // This is a second template, so its numbering starts again at %1. The chained calls each
        // fill the lowest places still open, which makes their order matter: four texts, two
        // texts, the linked id, two texts. The linked id is a number, read from "5" as 5 and
        // expected as 0 when missing or out of range.
        line += QStringLiteral(" %1/%2 pend=%3 os=%4 sup=%5 img=%6 link=%7:%8/%9")
                    .arg(l.destKind, l.supplier, l.pending, l.ticketCode)
                    .arg(l.supplier, l.photo)
                    .arg(l.linkedStockItemId)
                    .arg(l.stockItemName, l.stockTypeLabel);
        // Braces appear when the classification exists at all, not when it has content. An empty
        // kind and reason with mandatory sent as 1 read { } without the exclamation mark, while a
        // classification sent as plain text adds nothing.
        if (const auto &c = l.assetClassification)
            line += QStringLiteral(" {%1%2 %3}")
                        .arg(c->mandatory ? QStringLiteral("!") : QString(), c->kind, c->reason);
        parts << line;
    }
    return parts.join(u" | ");
}

/// A catalog answer in one line: the count, the sole row's id, each filter's values (names
/// sorted), then each row (id, label, and what the form takes: name, material and the four
/// dimensions).
QString describe(const StockCatalogPage &page)
{
    // The count is what the answer states, not the number of rows, so rows without a count read 0.
    // The rows expect soleId() to be filled when the count is 1 and a single row came; a count of
    // 1 with two rows, or one row with an unreadable count, leaves it empty.
    QStringList parts{QString::number(page.count), page.soleId()};
    QStringList names = page.options.keys();
    names.sort();
    QStringList filters;
    // Filter names are sorted but the values keep their order. Repeats and empty texts are
    // expected to be gone, so SS400, "", SS400, SUS304 becomes SS400/SUS304, while 6 and 6.0 both
    // stay because they are compared as text.
    for (const QString &name : names)
        filters << name + u'=' + page.options.value(name).join(u'/');
    parts << filters.join(u',');
    // The label and the form's fields are read separately: the label can say Plate while the
    // form's name is Chapa. A size_spec of 50+6 and a standard_length of 5500 reach the label but
    // leave the four dimensions empty. A width of "1,5", a height of 0 and a thickness of -6 are
    // dropped, and " 50 " keeps its spaces.
    for (const StockCatalogRow &row : page.rows)
        parts << QStringLiteral("#%1 %2 [%3]")
                     .arg(row.id, row.label,
                          QStringList{row.name, row.material, row.thickness, row.width, row.height,
                                      row.length}
                              .join(u'/'));
    return parts.join(u" | ");
}

} // namespace

/// The stock area's page types read their answers: whole answers, empty ones, members of
/// another kind and hostile values, without a widget.
class TstStockPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls the slot with the _data suffix first and then runs the matching test once per
    // row. The column names and types here must equal those in the test's QFETCH lines, or the
    // fetch fails at run time.
    void listReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"title":"Estoque","subtitle":"Sub","web_url":" /s.php ",
            "stock_type":"utensils","scoped":true,"can_create":true,"all_total":130,
            "summary":{"total":25,"movements_today":"3","incoming_parts":2,"low":4},
            "page":1,"total_pages":3,
            "create_target":{"route":" stock_create ","args":{"url":"/new.php","k":1}},
            "types":[{"key":"utensils","label":"Utensílios","icon":"build","count":25}],
            "filters":[{"value":"all","label":"Todos"},{"value":"low","label":"Baixo",
            "color":"orange"},{"value":"zero","label":"Zerado"}],
            "labels":{"qty":"Qtd","n":5,"none":null},
            "items":[{"id":7,"name":"Barra","measurements":" 20 mm ","dimensions":"20 mm",
            "model":"X","code":"EST-7","type_label":"Uso","category":"Aço","subcategory":"Aço",
            "qty":12,"min":"5","level_label":"Baixo","level_color":"orange","incoming":"3",
            "location":"Galpão A","photo":" /a.png "}]})")
            << QStringLiteral(
                   "Estoque | Sub | /s.php | utensils | SC | 130/25/3/2 | 1/3+ | "
                   "stock_create@/new.php {\"url\":\"/new.php\",\"k\":1} | "
                   "utensils:Utensílios:build=25(25) | all:Todos:=25,low:Baixo:orange=4,"
                   "zero:Zerado:=0 | {n=5,qty=Qtd} | "
                   "#7 Barra [20 mm · X] [20 mm · X · EST-7] Uso {Aço · Aço} 12/5 Baixo orange "
                   "in=3 at=Galpão A img=/a.png");
        // Page and total pages both start at 1, so an answer without paging shows as one complete
        // page.
        QTest::newRow("empty answer: one page, nothing more")
            << QByteArray("{}")
            << QStringLiteral(" |  |  |  | -- | 0/0/0/0 | 1/1 | @ {} |  |  | {}");
        // Entries that are not maps are skipped, and a map with a bad id is kept with id 0.
        // Numeric text is accepted for page, while a total_pages of "x" falls back to 1.
        QTest::newRow("members of another kind, entries not maps")
            << QByteArray(R"({"title":5,"scoped":"true","summary":[1],"types":{"a":1},
                "filters":[1,{"value":"low"}],"labels":"x","create_target":[1],
                "page":"2","total_pages":"x","items":[1,"two",null,{"id":"x","qty":[1]}]})")
            << QStringLiteral("5 |  |  |  | -- | 0/0/0/0 | 2/1 | @ {} |  | low::=0 | {} | "
                              "#0  [] []  {} /   in= at= img=");
        // Numbers that don't fit become the default, so page 1e300 reads 1 and an id of "4.5"
        // reads 0. Negative ones are kept, as in -5 pages or id -3. Markup is expected unchanged,
        // since the page holds plain text.
        QTest::newRow("hostile numbers and texts")
            << QByteArray(R"({"page":1e300,"total_pages":"-5","summary":{"total":"9e99"},
                "types":[{"key":"<b>","count":-1},{"key":"x","count":"2.9"}],
                "items":[{"id":1e300,"name":"<script>"},{"id":"-3"},{"id":"4.5"}]})")
            << QStringLiteral(
                   " |  |  |  | -- | 0/0/0/0 | 1/-5 | @ {} | <b>::=-1(-1),x::=0(2.9) |  | "
                   "{} | #0 <script> [] []  {} /   in= at= img= | "
                   "#-3  [] []  {} /   in= at= img= | #0  [] []  {} /   in= at= img=");
    }
    void listReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(StockPage::fromJson(answerOf(json))), expected);
    }

    /// A list member of another kind fails the load; a missing or null one reads as none.
    void listItemsOfAnotherKindFail_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("fails");
        QTest::newRow("a map") << QByteArray(R"({"items":{"id":1}})") << true;
        QTest::newRow("a text") << QByteArray(R"({"items":"[]"})") << true;
        QTest::newRow("a number") << QByteArray(R"({"items":0})") << true;
        QTest::newRow("null") << QByteArray(R"({"items":null})") << false;
        QTest::newRow("missing") << QByteArray(R"({"title":"x"})") << false;
    }
    void listItemsOfAnotherKindFail()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, fails);
        // The flag records whether the load threw, so one body serves both outcomes. The emptiness
        // check inside the try is reached just for answers that load, which are the null and
        // missing rows.
        bool threw = false;
        try {
            const StockPage page = StockPage::fromJson(answerOf(json));
            QVERIFY(page.items.isEmpty());
        } catch (const KStockAnswerError &) {
            threw = true;
        }
        QCOMPARE(threw, fails);
    }

    void panelReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"title":"Painel","tabs":[{"key":"dashboard","label":"Visão"},
                {"key":"raw","label":"Matéria"}]})")
            << QStringLiteral("Painel | dashboard=Visão | raw=Matéria");
        QTest::newRow("title null or of another kind")
            << QByteArray(R"({"title":null,"tabs":[{"key":"boxes","label":7}]})")
            << QStringLiteral("~ | boxes=7");
        // Here an unknown key, a key in other case, a tab without a key and an entry that is no
        // map all drop out. Of two tabs with the key reuse the first wins, and a known tab without
        // a label stays with an empty one.
        QTest::newRow("unknown, repeated and broken tabs")
            << QByteArray(R"({"title":12,"tabs":[1,{"key":"other"},{"key":"reuse","label":"A"},
                {"key":"reuse","label":"B"},{"key":"RAW"},{"label":"no key"},
                {"key":"utensils"}]})")
            << QStringLiteral("12 | reuse=A | utensils=");
    }
    void panelReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(StockPanelPage::fromJson(answerOf(json))), expected);
    }

    /// A page without a tab the panel knows fails the load with its own message.
    void panelWithoutKnownTabsFails_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("empty answer") << QByteArray("{}");
        QTest::newRow("tabs not a list") << QByteArray(R"({"tabs":{"key":"raw"}})");
        QTest::newRow("only unknown keys") << QByteArray(R"({"tabs":[{"key":"x"},{"key":1}]})");
        // In a raw string the escape reaches the JSON text untouched, so the key holds raw plus a
        // null character and must not match raw. The second entry is a bare text, not a map with a
        // key.
        QTest::newRow("hostile keys") << QByteArray(R"({"tabs":[{"key":"raw\u0000"},"raw"]})");
    }
    void panelWithoutKnownTabsFails()
    {
        QFETCH(QByteArray, json);
        bool threw = false;
        try {
            (void)StockPanelPage::fromJson(answerOf(json));
        } catch (const KStockPanelNoTabs &noTabs) {
            threw = true;
            // The message is part of the contract: the test compares its exact text as well as the
            // exception type, so rewording it in the exception breaks this check.
            QCOMPARE(QString::fromUtf8(noTabs.what()), QStringLiteral("No stock panel tabs"));
        }
        QVERIFY(threw);
    }

    void itemReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"can_adjust":true,"can_edit":1,"can_print":"1","web_url":"/v?id=5",
            "item":{"name":"Chapa","type":"raw_material","type_label":"Matéria","level_label":"OK",
            "level_color":"green","qty":20,"min":"5","qr_url":"/q/5","photo":"/p.jpg",
            "location":"A1","code":"C-5","model":"M","dimensions":"2x3","partner":"Acme",
            "unit_cost":"1,200","notes":"N","updated":"2026-12-01"},
            "labels":{"qty":"Saldo"},"movements":[{"type":"in","type_label":"Entrada","qty":3,
            "notes":"NF 1","who":"Ana","at":"01/12","balance":"20"},{"type":"out",
            "type_label":"Saída","qty":"1","who":"Bo","at":"02/12"}],
            "output_reasons":[{"value":"use","label":"Uso"}]})")
            << QStringLiteral(
                   "A-- | /v?id=5 | Chapa (raw_material/Matéria) OK green 20/5 qr=/q/5 "
                   "img=/p.jpg | loc=A1 code=C-5 model=M dim=2x3 partner=Acme cost=1,200 "
                   "notes=N upd=2026-12-01 | {qty=Saldo} | in Entrada 3 [NF 1 · Ana] 01/12 20 | "
                   "out Saída 1 [Bo] 02/12  | use=Uso");
        QTest::newRow("empty answer: the always-shown rows read a dash")
            << QByteArray("{}")
            << QStringLiteral("--- |  |  (/)   / qr= img= | loc=— code=— model=— dim= partner= "
                              "cost= notes= upd=— | {}");
        QTest::newRow("members of another kind, blanks")
            << QByteArray(R"({"item":[1],"labels":"x","movements":{"a":1},"output_reasons":[1,
                {"value":2}],"can_adjust":"yes"})")
            << QStringLiteral("--- |  |  (/)   / qr= img= | loc=— code=— model=— dim= partner= "
                              "cost= notes= upd=— | {} | 2=");
        // Blank text counts as missing for the dash fields: spaces, a tab, a list and null all
        // give a dash. The blank who of two spaces is kept as it is, which is why the brackets
        // hold two spaces.
        QTest::newRow("blank and hostile texts")
            << QByteArray(R"({"item":{"name":"<b>x</b>","location":"  ","code":[1],
                "model":null,"updated":" \t","qty":1e300},"movements":[{"type":"IN",
                "notes":"","who":"  "}]})")
            << QStringLiteral("--- |  | <b>x</b> (/)   1e+300/ qr= img= | loc=— code=— model=— "
                              "dim= partner= cost= notes= upd=— | {} | out   [  ]  ");
    }
    void itemReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(StockItemPage::fromJson(answerOf(json))), expected);
    }

    void stocktakeReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"title":"Inventário","export_name":"inv","period_label":"FY 2026",
            "total_items_label":"40","labels":{"print":"Imprimir"},
            "filters":{"q":"aço","stock_type":"raw","period":"custom","start_date":"2026-04-01",
            "end_date":"2027-03-31","extra":1},
            "kpis":[{"label":"Valor","value":"¥ 10","note":"n","color":"teal"}],
            "types":[{"label":"Matéria","value":"raw"}],"presets":[{"label":"Atual",
            "value":"current_jp_fy"}],
            "charts":{"distribution":{"labels":["A","B"],"values":[3,"1.5"]},
            "top_items":{"labels":["X"],"values":[2]}},
            "summary":[{"label":"Matéria","active_label":"3","value_label":"¥ 3",
            "units_label":"9"}],"fiscal_periods":[{"label":"Atual","fiscal_year":2026,
            "start":"2026-04-01","end":"2027-03-31"}],
            "rows":[{"id":5,"item_name":"Chapa","specification":"2 mm","sku":"S-5",
            "last_movement_at":"01/12","stock_type_label":"Matéria","stock_label":"20",
            "unit_type":"kg","inbound_label":"3","outbound_label":"1","cost_label":"¥ 1",
            "value_label":"¥ 20"}],
            "pagination":{"label":"1–1 de 1","showing":"Mostrando 1","page":2,"total_pages":3,
            "pages":[1,2,"…",3]}})")
            << QStringLiteral(
                   "Inventário | inv | FY 2026 | 40 | {print=Imprimir} | "
                   "{\"q\":\"aço\",\"stock_type\":\"raw\",\"period\":\"custom\",\"start_date\":"
                   "\"2026-04-01\",\"end_date\":\"2027-03-31\",\"extra\":1} | "
                   "aço/raw/custom/2026-04-01/2027-03-31 | Valor=¥ 10(n,teal) | "
                   "raw=Matéria,;,current_jp_fy=Atual | [A=3,B=0][X=2] | Matéria/3/¥ 3/9 | "
                   "Atual/2026/2026-04-01/2027-03-31 | "
                   "#5*5 Chapa [2 mm] S-5 01/12 Matéria '20 kg' +3 -1 ¥ 1 ¥ 20 | "
                   "1–1 de 1 (Mostrando 1) p2 2/3 [1=1,2=2,…=-1,3=3]");
        QTest::newRow("empty answer: no pager")
            << QByteArray("{}")
            << QStringLiteral(" |  |  |  | {} | {} | //// |  | ; | [][] |  |  |  () p1 ~/~ []");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"labels":[1],"filters":"x","kpis":{"a":1},"types":[1],
                "charts":{"distribution":[1],"top_items":{"labels":"A","values":[1]}},
                "rows":[null,{"id":"7","stock_label":" ","unit_type":""}],
                "pagination":{"page":"x","total_pages":"2","pages":"1,2"}})")
            << QStringLiteral(" |  |  |  | {} | {} | //// |  | ; | [][] |  |  | "
                              "#7  []    '' + -   |  () p1 ~/~ []");
        // Chart values are expected to be 0 when negative, of another kind or null, while a huge
        // finite number such as 1e308 is kept. The label 7 is accepted as text.
        QTest::newRow("hostile chart values and pages")
            << QByteArray(R"({"charts":{"distribution":{"labels":["a","b","c","d",7],
                "values":[-1,"x",1e308,null]}},"rows":[{"id":1e300,"item_name":"<i>"}],
                "pagination":{"page":1e300,"total_pages":-1,"pages":[-1,0,1e300,{"a":1}]}})")
            << QStringLiteral(" |  |  |  | {} | {} | //// |  | ; | [a=0,b=0,c=1e+308,d=0,7=0][] | "
                              " |  | #1e+300*0 <i> []    '' + -   |  () p1 1e+300/-1 "
                              "[-1=-1,0=0,1e+300=-1,=-1]");
    }
    void stocktakeReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(StocktakePage::fromJson(answerOf(json))), expected);
    }

    void receivingReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"labels":{"btn":"Receber"},"late_count":2,"mine_count":3,
            "stock_zones":[{"id":1,"label":"A"}],"asset_zones":[{"id":"9","label":"Ativos"}],
            "rows":[{"id":34,"name":"Chapa","qty_label":"8 kg","po":"PO-1","requester":"Ana",
            "dest_label":"Estoque","eta_label":"01/12","search":"chapa po-1","dest_kind":"stock",
            "supplier":"Acme","pending":8,"ticket_code":"T-1","linked_stock_item_id":"5",
            "stock_item_name":"Chapa 2 mm","stock_type_label":"Matéria","photo":" /c.png ",
            "mine":true,"late":true,"can_receive":true,"partial_ok":true,
            "asset_classification":{"mandatory":true,"kind":"asset","reason":"Valor alto"}}]})")
            << QStringLiteral(
                   "{btn=Receber} | 2/2 | 3 | 1=A,;,9=Ativos | #34 MLRP Chapa [8 kg|PO-1|Ana|"
                   "Estoque|01/12] s=chapa po-1 stock/Acme pend=8 os=T-1 sup=Acme img=/c.png "
                   "link=5:Chapa 2 mm/Matéria {!asset Valor alto}");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral("{} | ~/ |  | ;");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"labels":[1],"late_count":"2","rows":{"id":1},
                "stock_zones":"x","asset_zones":[1,null]})")
            << QStringLiteral("{} | ~/2 |  | ;");
        QTest::newRow("hostile flags and ids")
            << QByteArray(R"({"late_count":-1e300,"rows":[7,{"id":"<b>","mine":"true",
                "late":1,"can_receive":"yes","partial_ok":null,"linked_stock_item_id":1e300,
                "asset_classification":"mandatory"},{"asset_classification":{"mandatory":1}}]})")
            << QStringLiteral(
                   "{} | -1e+300/-1e+300 |  | ; | #<b> ----  [||||] s= / pend= os= sup= img= "
                   "link=0:/ | # ----  [||||] s= / pend= os= sup= img= link=0:/ { }");
    }
    void receivingReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(StockReceivingPage::fromJson(answerOf(json))), expected);
    }

    void catalogReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole: one row, counted once")
            << QByteArray(R"({"count":1,"options":{"material":["SS400","","SS400","SUS304"],
                "thickness":[6,"6.0"]},"rows":[{"id":6,"spec_name":"Flat bar","material":"SS400",
                "size_spec":"50+6","standard_length":5500}]})")
            << QStringLiteral("1 | 6 | material=SS400/SUS304,thickness=6/6.0 | "
                              "#6 Flat bar · SS400 · 50+6 · 5500 [Flat bar/SS400////]");
        // The form's name is the canonical one when there and not null; a dimension only when
        // it reads as a number above 0, written as sent.
        QTest::newRow("what the form takes")
            << QByteArray(R"({"rows":[{"id":7,"canonical_type_name":"Chapa","spec_name":"Plate",
                "thickness_mm":"4.50","width_mm":"1,5","height_mm":0,"standard_length_mm":6000},
                {"id":8,"canonical_type_name":null,"spec_name":"L","material":"SS400",
                "thickness_mm":-6,"width_mm":" 50 ","height_mm":"abc"}]})")
            << QStringLiteral("0 |  |  | #7 Plate [Chapa//4.50///6000] | "
                              "#8 L · SS400 [L/SS400// 50 //]");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral("0 |  | ");
        QTest::newRow("two rows or another count choose nothing")
            << QByteArray(R"({"count":"1","rows":[{"id":1},{"id":2}]})")
            << QStringLiteral("1 |  |  | #1  [/////] | #2  [/////]");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"count":"x","options":["a"],"rows":{"id":1}})")
            << QStringLiteral("0 |  | ");
        QTest::newRow("hostile options and rows")
            << QByteArray(R"({"count":1e300,"options":{"a":"x","b":[null,{"c":1},true]},
                "rows":[1,{"id":"<b>","material":["x"]}]})")
            << QStringLiteral("0 |  | b=true | #<b>  [/////]");
    }
    void catalogReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(StockCatalogPage::fromJson(answerOf(json))), expected);
    }

    /// The sample workspace's panel page reads whole: its five known tabs, the old "stock"
    /// tab left out.
    void theSamplePanelReads()
    {
        QFile file(kSampleDataDir() +
                   QStringLiteral("/api/mobile/brisel/v1/stock_panel_page.php.json"));
        // Stopping here when the sample can't be opened reports the missing file itself, instead
        // of a confusing failure from parsing empty data.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const StockPanelPage page = StockPanelPage::fromJson(answerOf(file.readAll()));
        QCOMPARE(page.title, std::optional<QString>(QStringLiteral("Painel de estoque")));
        // The list comparison checks the order of the tabs as well as their keys. The extra
        // parentheses are needed because the preprocessor would otherwise split the braces at
        // their commas into separate macro arguments.
        QCOMPARE(page.keys(), (QStringList{"dashboard", "utensils", "raw", "reuse", "boxes"}));
    }
};

// The macro supplies main() and runs the private slots as tests. Because the Q_OBJECT class is
// declared in a source file, the moc output has to be included after it, or the class's
// meta-object code would be missing at link time.
QTEST_MAIN(TstStockPages)
#include "tst_stock_pages.moc"
