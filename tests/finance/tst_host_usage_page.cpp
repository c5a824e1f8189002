/*
 * Feeds JSON answers to HostUsagePage::fromJson() and compares the result as one line of text.
 * describe() flattens a whole page, so each data row checks the fields it lists and also that the
 * others stay at their empty values. No server or screen is involved.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/finance/model/host_usage_page.h"

#include <QTest>

namespace fin = area::finance;

namespace {

/// The page in one line: title, subtitle, status with its key, when, health note, last sync,
/// systems/containers, A when available, then the sections (key:title:hint [columns] {row}…)
/// and the service cards (name,line,RAM now,RAM hint,RAM limit,CPU,disk).
QString describe(const fin::HostUsagePage &page)
{
    // Parts that are empty keep their place, so the line has ten parts for any page. The slash
    // between status and key is there even when both are empty.
    QStringList parts{page.title,       page.subtitle,   page.status + u'/' + page.statusKey,
                      page.generatedAt, page.healthNote, page.lastSync};
    parts << QString::number(page.systems) + u'/' + QString::number(page.containers);
    parts << QString(page.available ? u'A' : u'-');
    QStringList list;
    // Rows are written as they are, without filling them up to the number of columns, so a short
    // row shows as "{Disk}".
    for (const fin::HostSection &s : page.sections) {
        QString rows;
        for (const QStringList &row : s.rows)
            rows += u'{' + row.join(u',') + u'}';
        // The five texts are put in by a single arg() call, so a "%1" inside a title would stay as
        // it is and not be replaced in turn.
        list << QStringLiteral("%1:%2:%3 [%4] %5")
                    .arg(s.key, s.title, s.hint, s.columns.join(u','), rows);
    }
    parts << list.join(u';');
    list.clear();
    for (const fin::HostServiceCard &c : page.services)
        list << QStringList{c.name, c.line, c.ramNow, c.ramHint, c.ramCapacity, c.cpu, c.disk}.join(
            u',');
    parts << list.join(u';');
    return parts.join(QStringLiteral(" | "));
}

} // namespace

/// The hosting report as read from the dashboards endpoint: every entry tolerant, nothing fails
/// the load; broken and hostile answers read as empty figures and texts.
class TstHostUsagePage : public QObject {
    Q_OBJECT
private slots:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The note "svc" is looked up in the texts and gives "ERP", and the row "skip" is dropped
        // for not being a list. 4294967296 / 1024³ gives "4.0 GiB". The second service has the
        // text "true" for limited, which is not the boolean, so its capacity reads "Shared".
        QTest::newRow("whole")
            << QByteArray(R"({"title":"Host","subtitle":"srv","status":"OK","status_key":"ok",
                "generated_at":"2025-01-20 09:00","health_note":"Fine","last_sync":"09:05",
                "counts":{"systems":6,"containers":"14"},"available":true,
                "texts":{"svc":"ERP","host_ram_share":"of host","shared":"Shared"},
                "sections":[{"key":"capacity","title":"Cap","hint":"Now","columns":["A","B"],
                             "rows":[["RAM",26],"skip",["Disk"]]}],
                "services":[{"name":"erp","note":"svc","scale":"4 vCPU","used":4294967296,
                             "ram_host_pct":12.5,"limited":true,"limit":2048,"cpu":7.5,
                             "disk":1536},
                            {"name":"portal","limited":"true"}]})")
            << QStringLiteral("Host | srv | OK/ok | 2025-01-20 09:00 | Fine | 09:05 | 6/14 | A | "
                              "capacity:Cap:Now [A,B] {RAM,26}{Disk} | "
                              "erp,ERP · 4 vCPU,4.0 GiB,12.50% of host,2.0 KiB,7.50%,1.5 KiB;"
                              "portal, · ,0 B,0.00% of host,Shared,0.00%,0 B");
        const QString empty = QStringLiteral(" |  | / |  |  |  | 0/0 | - |  | ");
        QTest::newRow("empty answer") << QByteArray("{}") << empty;
        QTest::newRow("no JSON") << QByteArray("{oops") << empty;
        // A figure as title is read as text, while "true" as text does not make the page
        // available. Of the services, 3 and "x" are dropped, but the object with a null name stays
        // as a card with empty values.
        QTest::newRow("entries of another kind")
            << QByteArray(R"({"title":5,"counts":[1,2],"available":"true","texts":[],
                "sections":{"key":"x"},"services":[3,"x",{"name":null}]})")
            << QStringLiteral("5 |  | / |  |  |  | 0/0 | - |  | , · ,0 B,0.00% ,,0.00%,0 B");
        QTest::newRow("section parts of another kind")
            << QByteArray(R"({"sections":[{"key":"systems","columns":"A,B","rows":5},7]})")
            << QStringLiteral(" |  | / |  |  |  | 0/0 | - | systems:: []  | ");
        // Markup passes through unchanged as plain characters. Negative figures are kept, while
        // "NaN", "1e400", which is too large for a double, and "12,5" with its comma read as 0.
        QTest::newRow("hostile figures and texts")
            << QByteArray(R"({"title":"<b>x</b>","counts":{"systems":-3.5,"containers":"NaN"},
                "services":[{"name":"<i>n</i>","used":-5,"cpu":"1e400","disk":"12,5"}]})")
            << QStringLiteral("<b>x</b> |  | / |  |  |  | -3.5/0 | - |  | "
                              "<i>n</i>, · ,-5 B,0.00% ,,0.00%,0 B");
    }
    void readsTheAnswer()
    {
        // Text that does not parse gives the same line as "{}", so the caller gets an empty page
        // and no exception.
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(fin::HostUsagePage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstHostUsagePage)
#include "tst_host_usage_page.moc"
