#include "screens/automation_finance/model/dx_finance_page.h"

#include <QTest>

using namespace area::automation_finance;

namespace {

/// JSON written with single quotes (test literals stay free of escapes).
kjson::Object json(QByteArray text)
{
    text.replace('\'', '"');
    const std::optional<kjson::Value> parsed = kjson::parse(text);
    return parsed && parsed->is_object() ? parsed->as_object() : kjson::Object{};
}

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
    void texts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::addColumn<qint64>("whole");
        QTest::newRow("int") << QByteArray("3") << "3" << 3.0 << qint64(3);
        QTest::newRow("real") << QByteArray("2.5") << "2.5" << 2.5 << qint64(0);
        QTest::newRow("text int") << QByteArray("'12'") << "12" << 12.0 << qint64(12);
        QTest::newRow("negative") << QByteArray("-3") << "-3" << -3.0 << qint64(-3);
        QTest::newRow("word") << QByteArray("'abc'") << "abc" << 0.0 << qint64(0);
        QTest::newRow("null") << QByteArray("null") << "" << 0.0 << qint64(0);
        QTest::newRow("list") << QByteArray("[1]") << "" << 0.0 << qint64(0);
        QTest::newRow("percent") << QByteArray("'57.9'") << "57.9" << 57.9 << qint64(0);
    }
    void texts()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QFETCH(double, number);
        QFETCH(qint64, whole);
        const kjson::Value v = value(json);
        QCOMPARE(dxfText(&v), text);
        QCOMPARE(dxfNumber(&v), number);
        QCOMPARE(dxfWhole(&v), whole);
        QCOMPARE(dxfText(nullptr), QString());
    }

    void hex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRgb>("argb");
        QTest::newRow("opaque") << "#1A2B3C" << QRgb(0xFF1A2B3C);
        QTest::newRow("alpha first") << "80112233" << QRgb(0x80112233);
        QTest::newRow("hashes") << "##80#112233" << QRgb(0x80112233);
        QTest::newRow("not hex") << "zz" << QRgb(0xFF64748B);
        QTest::newRow("empty") << "" << QRgb(0xFF64748B);
        QTest::newRow("longer keeps low bits") << "AB80112233" << QRgb(0x80112233);
    }
    void hex()
    {
        QFETCH(QString, text);
        QFETCH(QRgb, argb);
        QCOMPARE(dxfHex(text).rgba(), argb);
    }

    void grid_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("maxCols");
        QTest::addColumn<double>("minCell");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("cell");
        QTest::newRow("700 in two") << 700.0 << 2 << 240.0 << 2 << 349.5;
        QTest::newRow("200 in one") << 200.0 << 2 << 240.0 << 1 << 200.0;
        QTest::newRow("first grid 479") << 479.0 << 2 << 240.0 << 1 << 479.0;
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
        QCOMPARE(dxfGridCellWidth(width, columns), cell);
    }

    void queryItem_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("out");
        QTest::newRow("query") << "https://acme.brisel.test/x?a=1"
                               << "https://acme.brisel.test/x?a=1&invsub=analysis";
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

    void fileName_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("number") << "77"
                                << "invoice_77.pdf";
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
        QVERIFY(!dxfInvoiceFileName(id).contains(QLatin1Char('/')));
    }

    void links_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("route");
        QTest::addColumn<qint64>("id");
        QTest::newRow("absent") << QByteArray("null") << false << "" << qint64(0);
        QTest::newRow("empty map") << QByteArray("{}") << false << "" << qint64(0);
        QTest::newRow("list") << QByteArray("[1]") << false << "" << qint64(0);
        QTest::newRow("text id") << QByteArray("{'route':'dossier','id':'118'}") << true
                                 << "dossier" << qint64(118);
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

    void pageWithoutLabelsFails()
    {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, (void)DxFinancePage::fromJson(json("{}")));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 (void)DxFinancePage::fromJson(json("{'labels':[1]}")));
    }

    void pageTolerant()
    {
        const DxFinancePage page = DxFinancePage::fromJson(
            json("{'labels':{'a':'A','n':3},'client':'5','tabs':{'invoices':0,'furikomi':'x',"
                 "'costs':''},'delinquent':'3','can_edit':'true','clients':[{'value':'12.7',"
                 "'label':'Tokai'},7,{'label':'none'}],'invoices':[1],'overview':'x',"
                 "'furikomi':{'a':1}}"));
        QCOMPARE(page.label("a"), QStringLiteral("A"));
        QCOMPARE(page.label("n"), QStringLiteral("3"));
        QCOMPARE(page.label("missing"), QString());
        QCOMPARE(page.client, qint64(5));
        QCOMPARE(page.tabInvoices, QStringLiteral("0"));
        QCOMPARE(page.tabFurikomi, 0.0);
        QCOMPARE(page.tabCosts, QString());
        QCOMPARE(page.delinquent, 3.0);
        QVERIFY(!page.canEdit); // only the JSON true
        QCOMPARE(page.clients.size(), 2);
        QCOMPARE(page.clients.at(0).value, qint64(12));
        QCOMPARE(page.clients.at(1).value, qint64(0));
        QVERIFY(page.invoices.entries.isEmpty());
        QVERIFY(!page.overview.positive);
        QCOMPARE(page.overview.inPct, 0.0);
        QVERIFY(page.proofs.isEmpty());
    }

    void rows_data()
    {
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("all") << "all" << QStringList{"G1", "1", "2", "G2", "4", "5"};
        QTest::newRow("open") << "open" << QStringList{"G1", "1", "G2", "5"};
        QTest::newRow("overdue") << "overdue" << QStringList{"G1", "2", "G2"};
        QTest::newRow("canceled word") << "canceled" << QStringList{"G1", "3", "G2"};
    }
    void rows()
    {
        QFETCH(QString, sub);
        QFETCH(QStringList, ids);
        const DxfInvoices inv = DxfInvoices::fromJson(json(
            "{'entries':[{'type':'group','ref':'G1'},{'type':'inv','id':1,'status':'open'},"
            "{'type':'inv','id':2,'status':'overdue'},{'type':'inv','id':3,'status':'canceled'},"
            "{'type':'group','ref':'G2','status':'canceled'},{'type':'extra','id':4,"
            "'status':'paid'},{'type':'row','id':5,'status':'open'},'x']}"));
        QStringList shown;
        for (const DxfInvoiceEntry &e : inv.rowsOf(sub))
            shown << (e.isGroup() ? e.ref : e.id);
        QCOMPARE(shown, ids);
    }

    void entryParts()
    {
        const DxfInvoiceEntry e = DxfInvoiceEntry::fromJson(
            json("{'type':'inv','id':77,'pdf':true,'in_group':1,'dossier':{'code':'DS-1','link':"
                 "{'route':'dossier','id':1}},'charge':{'channel':'sms','when':'t','read':'r',"
                 "'read_ok':true}}"));
        QCOMPARE(e.id, QStringLiteral("77"));
        QVERIFY(e.pdf);
        QVERIFY(!e.inGroup);
        QVERIFY(e.dossier);
        QCOMPARE(e.dossier->code, QStringLiteral("DS-1"));
        QCOMPARE(e.dossier->link.id, qint64(1));
        QVERIFY(e.charge && e.charge->readOk);
        const DxfInvoiceEntry bare = DxfInvoiceEntry::fromJson(json("{'type':'inv','dossier':1}"));
        QVERIFY(!bare.dossier);
        QVERIFY(!bare.charge);
    }

    void proofReadings_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("readOk"); // -1 absent, 0 false, 1 true
        QTest::addColumn<QStringList>("reasons");
        QTest::newRow("absent") << QByteArray("{}") << -1 << QStringList{};
        QTest::newRow("null") << QByteArray("{'read_ok':null}") << -1 << QStringList{};
        QTest::newRow("false") << QByteArray("{'read_ok':false}") << 0 << QStringList{};
        QTest::newRow("other") << QByteArray("{'read_ok':'yes'}") << 0 << QStringList{};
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
        const DxfProof p = DxfProof::fromJson(::json(json));
        QCOMPARE(p.readOk.has_value(), readOk >= 0);
        if (p.readOk)
            QCOMPARE(*p.readOk, readOk == 1);
        QCOMPARE(p.reasons, reasons);
    }
};

QTEST_GUILESS_MAIN(TstDxFinancePage)
#include "tst_dx_finance_page.moc"
