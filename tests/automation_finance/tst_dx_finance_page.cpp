/*
 * Checks how the finance page's JSON becomes typed values, and the small calculations made from
 * them, without a server or a window. Most tests are tables: a literal in single quotes goes
 * through json() or value() into a reader, and the result is compared with the row. The common
 * rule is tolerance, where a member of the wrong kind reads as empty, zero, absent or a fallback
 * instead of stopping the page. A page without its label map is the case expected to throw. The
 * tests share no state, so they can run in any order.
 */
#include "core/json_read.h"
#include "screens/automation_finance/model/dx_finance_page.h"

#include <QTest>

using namespace area::automation_finance;

namespace {

/// JSON written with single quotes (test literals stay free of escapes).
kjson::Object json(QByteArray text)
{
    // Every single quote is turned, so a literal cannot hold an apostrophe inside a text.
    text.replace('\'', '"');
    const std::optional<kjson::Value> parsed = kjson::parse(text);
    // Text that does not parse and text that is no object both give an empty object. A mistyped
    // literal therefore reads like {}, which matters in rows that expect default values.
    return parsed && parsed->is_object() ? parsed->as_object() : kjson::Object{};
}

// Like json(), but keeps any kind of value, for readers that must cope with numbers, texts, lists
// and null. Text that does not parse gives a default value.
kjson::Value value(QByteArray text)
{
    text.replace('\'', '"');
    return kjson::parse(text).value_or(kjson::Value());
}

} // namespace

/// The finance page's readers and the typed page read from its answer.
class TstDxFinancePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the three readings of one value: as text, as a real number and as a whole
    // number.
    void texts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::addColumn<qint64>("whole");
        QTest::newRow("int") << QByteArray("3") << "3" << 3.0 << qint64(3);
        // A fraction is not cut to a whole number: 2.5 reads as 0, not 2.
        QTest::newRow("real") << QByteArray("2.5") << "2.5" << 2.5 << qint64(0);
        QTest::newRow("text int") << QByteArray("'12'") << "12" << 12.0 << qint64(12);
        QTest::newRow("negative") << QByteArray("-3") << "-3" << -3.0 << qint64(-3);
        QTest::newRow("word") << QByteArray("'abc'") << "abc" << 0.0 << qint64(0);
        QTest::newRow("null") << QByteArray("null") << "" << 0.0 << qint64(0);
        QTest::newRow("list") << QByteArray("[1]") << "" << 0.0 << qint64(0);
        // The same holds for a fraction in a text: '57.9' is 57.9 as a real number and 0 as a
        // whole one.
        QTest::newRow("percent") << QByteArray("'57.9'") << "57.9" << 57.9 << qint64(0);
    }
    void texts()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(qint64, whole);
        const kjson::Value v = value(json);
        QCOMPARE(kjson::str(&v), text);
        QCOMPARE(kjson::real(&v), number);
        QCOMPARE(kjson::wholeText(&v), whole);
        // A null pointer reads as an empty text, so the result of looking up a missing key can be
        // passed on without a check.
        QCOMPARE(kjson::str(nullptr), QString());
    }

    // Colours are read as hexadecimal with alpha in front. Text that is not a colour gives the
    // fixed fallback 0xFF64748B.
    void hex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRgb>("argb");
        // Six digits carry no alpha, so the colour is made opaque with FF.
        QTest::newRow("opaque") << "#1A2B3C" << QRgb(0xFF1A2B3C);
        QTest::newRow("alpha first") << "80112233" << QRgb(0x80112233);
        // Hash signs are dropped wherever they stand, not only at the start.
        QTest::newRow("hashes") << "##80#112233" << QRgb(0x80112233);
        QTest::newRow("not hex") << "zz" << QRgb(0xFF64748B);
        QTest::newRow("empty") << "" << QRgb(0xFF64748B);
        // Ten digits are more than 32 bits hold; the leading AB falls away and the last eight
        // digits count.
        QTest::newRow("longer keeps low bits") << "AB80112233" << QRgb(0x80112233);
    }
    void hex()
    {
        QFETCH(QString, text);
        QFETCH(QRgb, argb);
        // rgba() gives the alpha in the top byte, the same order as the expected numbers.
        QCOMPARE(dxfHex(text).rgba(), argb);
    }

    // The column count is the width divided by the smallest cell, cut to a whole number and kept
    // between 1 and maxCols: 439 / 220 gives 1, 660 / 220 gives 3, and 2000 / 220 gives 9, limited
    // to 4.
    void grid_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("maxCols");
        QTest::addColumn<double>("minCell");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("cell");
        // Cells share what is left after a gap of 1 between columns: (700 - 1) / 2 = 349.5.
        QTest::newRow("700 in two") << 700.0 << 2 << 240.0 << 2 << 349.5;
        QTest::newRow("200 in one") << 200.0 << 2 << 240.0 << 1 << 200.0;
        QTest::newRow("first grid 479") << 479.0 << 2 << 240.0 << 1 << 479.0;
        // The gap is not counted when the columns are chosen, so at exactly 480 each cell is
        // 239.5, slightly under the 240 asked for.
        QTest::newRow("first grid 480") << 480.0 << 2 << 240.0 << 2 << 239.5;
        QTest::newRow("second grid 439") << 439.0 << 4 << 220.0 << 1 << 439.0;
        QTest::newRow("second grid 660") << 660.0 << 4 << 220.0 << 3 << (658.0 / 3);
        QTest::newRow("second grid 2000") << 2000.0 << 4 << 220.0 << 4 << (1997.0 / 4);
    }
    void grid()
    {
        QFETCH(double, width);
        QFETCH(int, maxCols);
        QFETCH(double, minCell);
        QFETCH(int, columns);
        QFETCH(double, cell);
        QCOMPARE(dxfGridColumns(width, maxCols, minCell), columns);
        // The width is worked out from the row's expected column count, so this checks the second
        // function by itself.
        QCOMPARE(dxfGridCellWidth(width, columns), cell);
    }

    // The item goes at the end of the query but before any fragment, since whatever follows # is
    // not part of the query.
    void queryItem_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("out");
        QTest::newRow("query") << "https://acme.brisel.test/x?a=1"
                               << "https://acme.brisel.test/x?a=1&invsub=analysis";
        // The separator depends on what is there: ? when the address has no query, & after an
        // existing item, and nothing more after a bare ?.
        QTest::newRow("bare") << "https://acme.brisel.test/x"
                              << "https://acme.brisel.test/x?invsub=analysis";
        QTest::newRow("fragment") << "https://acme.brisel.test/x?a=1#t"
                                  << "https://acme.brisel.test/x?a=1&invsub=analysis#t";
        QTest::newRow("fragment only") << "https://acme.brisel.test/x#t"
                                       << "https://acme.brisel.test/x?invsub=analysis#t";
        QTest::newRow("empty query") << "https://acme.brisel.test/x?"
                                     << "https://acme.brisel.test/x?invsub=analysis";
        QTest::newRow("none") << ""
                              << "";
    }
    void queryItem()
    {
        QFETCH(QString, url);
        QFETCH(QString, out);
        QCOMPARE(dxfWithQueryItem(url, QStringLiteral("invsub"), QStringLiteral("analysis")), out);
    }

    // Characters that could act in a path are replaced one for one by an underscore, and the id is
    // set between a fixed beginning and ending.
    void fileName_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("number") << "77"
                                << "invoice_77.pdf";
        // Both dots and the slash turn into underscores; with the one after "invoice" that makes
        // four in a row.
        QTest::newRow("parent") << "../x"
                                << "invoice____x.pdf";
        QTest::newRow("backslash") << "a\\b:c"
                                   << "invoice_a_b_c.pdf";
        QTest::newRow("empty") << ""
                               << "invoice_.pdf";
    }
    void fileName()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QCOMPARE(dxfInvoiceFileName(id), name);
        // Checked apart from the expected name because a slash would turn the file name into a
        // path into another folder.
        QVERIFY(!dxfInvoiceFileName(id).contains(QLatin1Char('/')));
    }

    // A link counts as present only when it is a map with something in it; null, an empty map and
    // a list all read as no link.
    void links_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("route");
        QTest::addColumn<qint64>("id");
        QTest::newRow("absent") << QByteArray("null") << false << "" << qint64(0);
        QTest::newRow("empty map") << QByteArray("{}") << false << "" << qint64(0);
        QTest::newRow("list") << QByteArray("[1]") << false << "" << qint64(0);
        // An id sent as text is read as its number.
        QTest::newRow("text id") << QByteArray("{'route':'dossier','id':'118'}") << true
                                 << "dossier" << qint64(118);
        // An unreadable id becomes 0 but does not remove the link, so the route alone keeps it
        // present.
        QTest::newRow("bad id") << QByteArray("{'route':'x','id':'a'}") << true << "x" << qint64(0);
    }
    void links()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, present);
        QFETCH(QString, route);
        QFETCH(qint64, id);
        const kjson::Value v = value(json);
        const DxfLink link = DxfLink::fromJson(&v);
        QCOMPARE(link.present, present);
        QCOMPARE(link.route, route);
        QCOMPARE(link.id, id);
    }

    // The label map is the one thing the page insists on: both a missing map and a list in its
    // place throw std::runtime_error. The cast to void states that the result is dropped on
    // purpose.
    void pageWithoutLabelsFails()
    {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, (void)DxFinancePage::fromJson(json("{}")));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 (void)DxFinancePage::fromJson(json("{'labels':[1]}")));
    }

    // Feeds one page with members of the wrong kind side by side. Each must fall back by itself
    // without disturbing its neighbours, and none may throw as long as the labels are there.
    void pageTolerant()
    {
        const DxFinancePage page = DxFinancePage::fromJson(
            json("{'labels':{'a':'A','n':3},'client':'5','tabs':{'invoices':0,'furikomi':'x',"
                 "'costs':''},'delinquent':'3','can_edit':'true','clients':[{'value':'12.7',"
                 "'label':'Tokai'},7,{'label':'none'}],'invoices':[1],'overview':'x',"
                 "'furikomi':{'a':1}}"));
        QCOMPARE(page.label("a"), QStringLiteral("A"));
        // Labels are read as text, so a number sent as a label shows its digits.
        QCOMPARE(page.label("n"), QStringLiteral("3"));
        QCOMPARE(page.label("missing"), QString());
        QCOMPARE(page.client, qint64(5));
        // Kept as text, so a count of 0 that was sent stays "0".
        QCOMPARE(page.tabInvoices, QStringLiteral("0"));
        // This count is held twice: the number falls back to 0 for 'x', while the text keeps what
        // was sent.
        QCOMPARE(page.tabFurikomi, 0.0);
        QCOMPARE(page.tabFurikomiText, QStringLiteral("x"));
        QCOMPARE(page.tabCosts, QString());
        QCOMPARE(page.delinquent, 3.0);
        QCOMPARE(page.delinquentText, QStringLiteral("3"));
        // The text 'true' does not grant editing.
        QVERIFY(!page.canEdit); // only the JSON true
        // The bare 7 is no map and is skipped; an entry without a value is kept and reads as 0.
        QCOMPARE(page.clients.size(), 2);
        // A client's value is cut to its whole part, 12.7 to 12, unlike wholeText(), which gives 0
        // for such a text.
        QCOMPARE(page.clients.at(0).value, qint64(12));
        QCOMPARE(page.clients.at(1).value, qint64(0));
        QVERIFY(page.invoices.entries.isEmpty());
        // The overview came as a text and furikomi as a map without proofs, so both leave their
        // default contents.
        QVERIFY(!page.overview.positive);
        QCOMPARE(page.overview.inPct, 0.0);
        QVERIFY(page.proofs.isEmpty());
    }

    // "all" means everything except cancelled entries; those appear only under their own filter.
    // Group headings pass every filter.
    void rows_data()
    {
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("all") << "all" << QStringList{"G1", "1", "2", "G2", "4", "5"};
        QTest::newRow("open") << "open" << QStringList{"G1", "1", "G2", "5"};
        // G2 stays although no overdue row follows it, so a heading can stand without rows beneath
        // it.
        QTest::newRow("overdue") << "overdue" << QStringList{"G1", "2", "G2"};
        QTest::newRow("canceled word") << "canceled" << QStringList{"G1", "3", "G2"};
    }
    void rows()
    {
        QFETCH(QString, sub);
        QFETCH(QStringList, ids);
        // G2 carries the status canceled itself, which shows that a heading is not filtered by
        // status. The final 'x' is no map and never becomes an entry.
        const DxfInvoices inv = DxfInvoices::fromJson(json(
            "{'entries':[{'type':'group','ref':'G1'},{'type':'inv','id':1,'status':'open'},"
            "{'type':'inv','id':2,'status':'overdue'},{'type':'inv','id':3,'status':'canceled'},"
            "{'type':'group','ref':'G2','status':'canceled'},{'type':'extra','id':4,"
            "'status':'paid'},{'type':'row','id':5,'status':'open'},'x']}"));
        QStringList shown;
        // Headings are named by ref and rows by id, so a single list shows both the choice and the
        // order.
        for (const DxfInvoiceEntry &e : inv.rowsOf(sub))
            shown << (e.isGroup() ? e.ref : e.id);
        QCOMPARE(shown, ids);
    }

    // The flags accept only the JSON true: pdf is set, while in_group sent as 1 stays false. A
    // dossier or charge exists only when its member is a map.
    void entryParts()
    {
        const DxfInvoiceEntry e = DxfInvoiceEntry::fromJson(
            json("{'type':'inv','id':77,'pdf':true,'in_group':1,'dossier':{'code':'DS-1','link':"
                 "{'route':'dossier','id':1}},'charge':{'channel':'sms','when':'t','read':'r',"
                 "'read_ok':true}}"));
        // The id was sent as a number but is held as text.
        QCOMPARE(e.id, QStringLiteral("77"));
        QVERIFY(e.pdf);
        QVERIFY(!e.inGroup);
        QVERIFY(e.dossier);
        QCOMPARE(e.dossier->code, QStringLiteral("DS-1"));
        QCOMPARE(e.dossier->link.id, qint64(1));
        QVERIFY(e.charge && e.charge->readOk);
        // A dossier of 1 is not a map and a charge is not sent at all; both end as absent.
        const DxfInvoiceEntry bare = DxfInvoiceEntry::fromJson(json("{'type':'inv','dossier':1}"));
        QVERIFY(!bare.dossier);
        QVERIFY(!bare.charge);
    }

    // read_ok has three states. Missing and null mean no reading yet, true means a good one, and
    // any other value, even the text 'yes', counts as false.
    void proofReadings_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("readOk"); // -1 absent, 0 false, 1 true
        QTest::addColumn<QStringList>("reasons");
        QTest::newRow("absent") << QByteArray("{}") << -1 << QStringList{};
        QTest::newRow("null") << QByteArray("{'read_ok':null}") << -1 << QStringList{};
        QTest::newRow("false") << QByteArray("{'read_ok':false}") << 0 << QStringList{};
        QTest::newRow("other") << QByteArray("{'read_ok':'yes'}") << 0 << QStringList{};
        // Reasons are turned into texts one by one, so the number 2 becomes "2".
        QTest::newRow("true") << QByteArray("{'read_ok':true,'reasons':['a',2]}") << 1
                              << QStringList{"a", "2"};
        QTest::newRow("reasons not a list")
            << QByteArray("{'reasons':'short'}") << -1 << QStringList{};
    }
    void proofReadings()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, readOk);
        QFETCH(QStringList, reasons);
        // The fetched column named json hides the helper of that name, so the helper is called
        // through the global scope.
        const DxfProof p = DxfProof::fromJson(::json(json));
        // -1 in the column stands for no value; the flag itself is compared only when there is
        // one.
        QCOMPARE(p.readOk.has_value(), readOk >= 0);
        if (p.readOk)
            QCOMPARE(*p.readOk, readOk == 1);
        QCOMPARE(p.reasons, reasons);
    }
    // The bar is 400 wide, so 1 % is 4 units. Each part is limited to the bar, whatever
    // percentages are sent.
    void ceilingBar_data()
    {
        QTest::addColumn<QByteArray>("limit");
        QTest::addColumn<double>("fill");
        QTest::addColumn<double>("overFrom");
        QTest::addColumn<double>("overWidth");
        QTest::addColumn<double>("marker");
        QTest::newRow("no over") << QByteArray("{'fill':50,'mark':80,'over_pct':0}") << 200.0
                                 << 320.0 << 0.0 << 319.0;
        // The marker sits 1 before its mark and is kept between 0 and 398: a mark of 0 gives 0
        // rather than -1, and a mark of 100 gives 398 rather than 399.
        QTest::newRow("mark 0") << QByteArray("{'fill':10,'mark':0}") << 40.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("mark 100") << QByteArray("{'mark':100}") << 0.0 << 400.0 << 0.0 << 398.0;
        QTest::newRow("fill 150") << QByteArray("{'fill':150,'mark':50}") << 400.0 << 200.0 << 0.0
                                  << 199.0;
        // 20 % would be 80 wide, but only 40 are left after the mark at 360, so the part over the
        // limit is cut to 40.
        QTest::newRow("over past the end")
            << QByteArray("{'fill':94,'mark':90,'over_pct':20}") << 376.0 << 360.0 << 40.0 << 359.0;
        // Percentages sent as text work the same: the mark at 320 plus 56 ends at 376, exactly
        // where the fill ends.
        QTest::newRow("sample") << QByteArray("{'fill':'94','mark':'80','over_pct':'14'}") << 376.0
                                << 320.0 << 56.0 << 319.0;
        QTest::newRow("negative") << QByteArray("{'fill':-5,'mark':-10,'over_pct':-3}") << 0.0
                                  << 0.0 << 0.0 << 0.0;
        // Words read as 0, so a damaged block draws an empty bar.
        QTest::newRow("words") << QByteArray("{'fill':'x','mark':'y','over_pct':'z'}") << 0.0 << 0.0
                               << 0.0 << 0.0;
    }
    void ceilingBar()
    {
        QFETCH(QByteArray, limit);
        QFETCH(double, fill);
        QFETCH(double, overFrom);
        QFETCH(double, overWidth);
        QFETCH(double, marker);
        const DxfCeiling::Bar bar = DxfCeiling::fromJson(json(limit)).barAt(400);
        QCOMPARE(bar.fillWidth, fill);
        QCOMPARE(bar.overWidth, overWidth);
        // The starting point means something only when there is a part over the limit, so rows
        // with a width of 0 do not compare it.
        if (overWidth > 0)
            QCOMPARE(bar.overFrom, overFrom);
        QCOMPARE(bar.markerX, marker);
        // Holds in every row: the part over the limit may touch the bar's end but not pass it.
        QVERIFY(bar.overFrom + bar.overWidth <= 400);
    }

    // Any map under limit makes the ceiling present, but it counts as exceeded only for the JSON
    // true; the text 'true' and the number 1 do not count.
    void ceilingPresence_data()
    {
        QTest::addColumn<QByteArray>("costs");
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("over");
        QTest::newRow("absent") << QByteArray("{}") << false << false;
        QTest::newRow("null") << QByteArray("{'limit':null}") << false << false;
        QTest::newRow("text true") << QByteArray("{'limit':{'over':'true'}}") << true << false;
        QTest::newRow("one") << QByteArray("{'limit':{'over':1}}") << true << false;
        QTest::newRow("true") << QByteArray("{'limit':{'over':true}}") << true << true;
    }
    void ceilingPresence()
    {
        QFETCH(QByteArray, costs);
        QFETCH(bool, present);
        QFETCH(bool, over);
        const DxfCosts c = DxfCosts::fromJson(json(costs));
        // A failed comparison leaves the test here, so the optional is not dereferenced when it is
        // empty by mistake.
        QCOMPARE(c.ceiling.has_value(), present);
        if (present)
            QCOMPARE(c.ceiling->over, over);
    }

    // The weight is the share times 100, rounded, and kept between 1 and 10000, so no category
    // drops to zero and none passes the weight of 100 %.
    void categoryWeights_data()
    {
        QTest::addColumn<QByteArray>("share");
        QTest::addColumn<int>("weight");
        QTest::newRow("zero") << QByteArray("0") << 1;
        QTest::newRow("empty") << QByteArray("''") << 1;
        QTest::newRow("word") << QByteArray("'x'") << 1;
        QTest::newRow("none") << QByteArray("null") << 1;
        QTest::newRow("60") << QByteArray("60") << 6000;
        QTest::newRow("40 text") << QByteArray("'40'") << 4000;
        QTest::newRow("60.5") << QByteArray("60.5") << 6050;
        // 0.125 gives 12.5, which is rounded up to 13 and not cut to 12.
        QTest::newRow("half") << QByteArray("0.125") << 13;
        QTest::newRow("over") << QByteArray("250") << 10000;
        QTest::newRow("negative") << QByteArray("-4") << 1;
    }
    void categoryWeights()
    {
        QFETCH(QByteArray, share);
        QFETCH(int, weight);
        // Goes through the same real-number reader the page data uses, so texts and words are
        // covered together with numbers.
        const kjson::Value v = value(share);
        QCOMPARE(DxfCategory::weightOf(kjson::real(&v)), weight);
    }

    // A service passes when its state is the wanted one, or all states are wanted, and its search
    // text contains the query after trimming and lowering.
    void serviceFilter_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("passes");
        QTest::newRow("all") << "cancelled"
                             << "x"
                             << "all"
                             << "" << true;
        // The query matches but the state does not, so both conditions are needed.
        QTest::newRow("other state") << "contracted"
                                     << "bot"
                                     << "planned"
                                     << "bot" << false;
        QTest::newRow("trimmed lower") << "planned"
                                       << "robot arm"
                                       << "planned"
                                       << " BOT " << true;
        // Only the query is lowered. The service's search text is compared as it stands, so it has
        // to hold small letters already: "ROBOT" is not found by "bot".
        QTest::newRow("capitals only") << "planned"
                                       << "ROBOT"
                                       << "planned"
                                       << " BOT " << false;
        // A query of spaces is empty after trimming and filters nothing.
        QTest::newRow("spaces only") << "inactive"
                                     << ""
                                     << "all"
                                     << "   " << true;
        QTest::newRow("absent") << "inactive"
                                << "vpn"
                                << "all"
                                << "gpu" << false;
    }
    void serviceFilter()
    {
        QFETCH(QString, state);
        QFETCH(QString, search);
        QFETCH(QString, wanted);
        QFETCH(QString, query);
        QFETCH(bool, passes);
        DxfService s;
        s.state = state;
        s.search = search;
        QCOMPARE(s.passes(wanted, query), passes);
    }

    // Reads the whole costs block at once, with strays among the services, payroll items and
    // report rows, to show that a stray is skipped while its neighbours survive.
    void costsBlock()
    {
        const DxfCosts c = DxfCosts::fromJson(json(
            "{'status_counts':{'planned':2,'inactive':null},'services':[{'state':'planned',"
            "'analysis':'true','dossier':null},3,{'analysis':true,'dossier':{'code':'D1'}}],"
            "'payroll':{'items':[{'missing':true,'status':'paid'},'x',{'dossier':{'code':'P'}}],"
            "'missing':'Falta'},'report':{'status':[{'key':'planned','count':2},7],"
            "'categories':'x','reports_link':{}}}"));
        QCOMPARE(c.stateCount(QStringLiteral("planned")), QStringLiteral("2"));
        // A null count and a state that was not sent both show "0".
        QCOMPARE(c.stateCount(QStringLiteral("inactive")), QStringLiteral("0"));
        QCOMPARE(c.stateCount(QStringLiteral("cancelled")), QStringLiteral("0"));
        QCOMPARE(c.services.size(), 2);
        // 'true' as a text leaves the flag off; the service after the stray 3 has the real true
        // and becomes index 1.
        QVERIFY(!c.services[0].analysis);
        QVERIFY(!c.services[0].dossier);
        QVERIFY(c.services[1].analysis);
        QCOMPARE(c.services[1].dossier->code, QStringLiteral("D1"));
        // A dossier with a code but no link is kept, and its link reads as empty.
        QVERIFY(c.services[1].dossier->link.empty());
        QCOMPARE(c.payroll.items.size(), 2);
        QVERIFY(c.payroll.items[0].missing);
        QVERIFY(!c.payroll.items[0].dossier);
        QVERIFY(c.payroll.items[1].dossier);
        // The same name has two meanings here: on an item, missing is a flag; on the payroll block
        // it is a text.
        QCOMPARE(c.payroll.missing, QStringLiteral("Falta"));
        QCOMPARE(c.reportStatus.size(), 1);
        QCOMPARE(c.reportStatus[0].count, QStringLiteral("2"));
        // A text where a list is expected gives an empty list.
        QVERIFY(c.reportCategories.isEmpty());
        QVERIFY(c.reportsLink.empty());
    }

    // The badges and state counts read from their tables as they read from the maps they came
    // in: every kind of member, a repeated key, a missing key, and a block that is no map.
    void countsReadAsTheirMapsRead_data()
    {
        QTest::addColumn<QByteArray>("counts");
        // Includes numbers at the edges: 1e400 is beyond a double, and the two long ones are the
        // smallest signed and the largest unsigned 64-bit value. Whatever text the map gives for
        // them, the tables must give too.
        QTest::newRow("every kind")
            << QByteArray("{'all':12,'open':'3','overdue':null,'analysis':2.5,'planned':true,"
                          "'paid':[1],'linked':{'n':1},'big':1e400,'neg':-9223372036854775808,"
                          "'huge':18446744073709551615,'blank':'','inactive':' '}");
        // The expected value is not written down, so the test demands only that the tables settle
        // on the same one of the two values as the map.
        QTest::newRow("a repeated key") << QByteArray("{'open':'1','open':'2'}");
        // Here and in the next two rows there is no map at all, so every key must read as missing.
        QTest::newRow("a list") << QByteArray("['all','open']");
        QTest::newRow("a number") << QByteArray("7");
        QTest::newRow("null") << QByteArray("null");
    }
    // Puts one value under both names, reads it through both types and compares each key with a
    // direct reading of the map, so the map's own behaviour is the reference.
    void countsReadAsTheirMapsRead()
    {
        QFETCH(QByteArray, counts);
        kjson::Object block;
        block["counts"] = value(counts);
        block["status_counts"] = value(counts);
        const DxfInvoices invoices = DxfInvoices::fromJson(block);
        const DxfCosts costs = DxfCosts::fromJson(block);
        const kjson::Object map = kjson::object(kjson::at(block, "counts"));
        // Besides the sent keys this asks for one that is never sent, for n, which exists only
        // inside the nested map, and for an empty key.
        for (const char *key : {"all", "open", "overdue", "analysis", "planned", "paid", "linked",
                                "big", "neg", "huge", "blank", "inactive", "absent", "n", ""}) {
            const QString old = kjson::str(kjson::at(map, key));
            QCOMPARE(invoices.count(key), old);
            // The two readers differ in one point: a state count shows "0" where the badge stays
            // empty.
            QCOMPARE(costs.stateCount(QString::fromUtf8(key)),
                     old.isEmpty() ? QStringLiteral("0") : old);
        }
    }

    // Paid, partial and overdue have tones of their own; every other status in the table, known or
    // not, gives the warning tone.
    void payrollTones_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("tone");
        QTest::newRow("paid") << "paid"
                              << "ok";
        QTest::newRow("partial") << "partial"
                                 << "info";
        QTest::newRow("overdue") << "overdue"
                                 << "bad";
        QTest::newRow("missing") << "missing_compensation"
                                 << "warn";
        QTest::newRow("empty") << ""
                               << "warn";
        QTest::newRow("other") << "other"
                               << "warn";
    }
    void payrollTones()
    {
        QFETCH(QString, status);
        QFETCH(QString, tone);
        QCOMPARE(DxfPayrollItem::toneOf(status), tone);
    }

    /// The route's arguments open a tab, sub-tabs and a client; unknown and hostile values
    /// fall back, "approvals" opens the invoices' analysis.
    void readsTheView_data()
    {
        // The expected column joins tab, invoice sub-tab, cost sub-tab and client with slashes, so
        // a row shows the whole view at a glance.
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QByteArray("{}") << QStringLiteral("overview/open/services/0");
        // Spaces around the client's number are ignored: ' 42 ' opens client 42.
        QTest::newRow("all given")
            << QByteArray(
                   "{'fintab':'costs','invsub':'overdue','costsub':'payroll','client':' 42 '}")
            << QStringLiteral("costs/overdue/payroll/42");
        // "approvals" is not a tab of its own; it selects the invoices and overrides the sub-tab
        // that was sent, so 'all' gives way to analysis.
        QTest::newRow("approvals") << QByteArray("{'fintab':'approvals','invsub':'all'}")
                                   << QStringLiteral("invoices/analysis/services/0");
        // Each unusable argument falls back separately: the tab to overview, the sub-tabs to open
        // and services, and a negative client to 0.
        QTest::newRow("unknown and negative")
            << QByteArray("{'fintab':'<b>x</b>','invsub':7,'costsub':null,'client':'-3'}")
            << QStringLiteral("overview/open/services/0");
        // 4.5 is refused as a whole and gives 0; it is not cut to client 4.
        QTest::newRow("a client that is no whole number")
            << QByteArray("{'client':'4.5'}") << QStringLiteral("overview/open/services/0");
    }
    void readsTheView()
    {
        QFETCH(QByteArray, args);
        QFETCH(QString, expected);
        const DxFinanceView view = DxFinanceView::fromArgs(json(args));
        QCOMPARE(QStringList({view.tab, view.invSub, view.costSub, QString::number(view.client)})
                     .join(u'/'),
                 expected);
    }
};

// Creates no graphical application, which is enough for readers and colour values. A test that
// made a widget here would need QTEST_MAIN instead.
QTEST_GUILESS_MAIN(TstDxFinancePage)
#include "tst_dx_finance_page.moc"
