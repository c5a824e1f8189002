#include "json_fixture.h"
#include "test_support.h"

#include "screens/mfg_docs/model/md_templates_page.h"
#include "screens/mfg_docs/model/mfg_docs_page.h"

#include <QTest>

namespace {

QString describe(const MdTemplateFile &file)
{
    return QStringLiteral("%1#%2(%3) %4 %5%6")
        .arg(file.name, file.id ? *file.id : QStringLiteral("~"))
        .arg(file.idNumber)
        .arg(file.created, file.layout, file.hasFile ? QStringLiteral(" F") : QString());
}

/// A templates page in one line: M for manage, the active workbook ("~" for none) with R for a
/// readable scan and its keys and unknown keys, the draft ("~" for none) with its message and
/// missing keys, the sample ("~" for none), the history, the placeholders, the item slots and
/// the labels.
QString describe(const MdTemplatesPage &page)
{
    QStringList parts{page.canManage ? QStringLiteral("M") : QStringLiteral("-")};
    parts << (page.hasActive ? describe(page.active) : QStringLiteral("~")) + u' ' +
                 (page.scanReadable ? u'R' : u'-') + u' ' + page.scanKeys.join(u',') + u'/' +
                 page.scanUnknown.join(u',');
    parts << (page.hasDraft ? describe(page.draft) : QStringLiteral("~")) + u' ' +
                 page.draftMessage + u' ' + page.draftMissing.join(u',');
    parts << (page.hasSample ? describe(page.sample) : QStringLiteral("~"));
    QStringList list;
    for (const MdTemplateFile &f : page.history)
        list << describe(f);
    parts << list.join(u',');
    list.clear();
    for (const MdTemplateField &f : page.fields)
        list << f.key + u':' + f.label + u'/' + f.source;
    parts << list.join(u',') << QString::number(page.itemSlots);
    QStringList keys = page.labels.keys();
    keys.sort();
    list.clear();
    for (const QString &key : keys)
        list << key + u'=' + page.labels.value(key);
    parts << QStringLiteral("{") + list.join(u',') + QStringLiteral("}");
    return parts.join(u" | ");
}

/// A list row in one line: id, the note's and the invoice's numbers, group/status, the client
/// and its code, product and ticket, order, title, the dates, the note count, the total, T for
/// the canceled tools, C for may cancel, and the customer access block's keys.
QString describe(const MfgDocsRow &row)
{
    QStringList access;
    for (const auto &entry : row.customerAccess)
        access << kjson::qstr(entry.key());
    access.sort();
    return QStringList{QString::number(row.id),
                       row.code + u'/' + row.number,
                       row.group + u'/' + row.status,
                       row.client + u'(' + row.clientCode + u')',
                       row.productNo + u'#' + QString::number(row.ticketId),
                       row.orderNumber,
                       row.title,
                       row.deliveryDate,
                       row.periodMonth,
                       row.issueDate,
                       row.dueDate,
                       u'n' + QString::number(row.dnCount),
                       u'=' + QString::number(row.total),
                       QString(row.canceledTools ? u'T' : u'-') + (row.canCancel ? u'C' : u'-'),
                       u'[' + access.join(u',') + u']'}
        .join(u' ');
}

/// A documents list in one line: E for may edit, the addresses, the waiting notes, M for the
/// in-app template manager, the active template ("~" for none), the years, periods and status
/// keys, the counts (all, each group with its dot, the access card or "~", canceled) and the
/// rows.
QString describe(const MfgDocsPage &page)
{
    QStringList parts{page.canEdit ? QStringLiteral("E") : QStringLiteral("-")};
    parts << page.webUrl + u' ' + page.settingsUrl << QString::number(page.pendingSource);
    parts << (page.templateManager ? QStringLiteral("M") : QStringLiteral("-")) + u' ' +
                 (page.hasTemplate ? page.templateName : QStringLiteral("~"));
    parts << page.years.join(u',') + u';' + page.periods.join(u',') + u';' +
                 page.statuses.join(u',');
    QStringList groups;
    for (const MfgDocsGroup &group : page.groups)
        groups << QStringLiteral("%1:%2%3").arg(group.key).arg(group.count).arg(group.dot);
    parts << QString::number(page.allCount) + u' ' + groups.join(u',') + u' ' +
                 (page.hasAccessSummary
                      ? QStringLiteral("%1!%2").arg(page.accessPending).arg(page.accessOverdue)
                      : QStringLiteral("~")) +
                 u' ' + QString::number(page.canceledCount);
    QStringList rows;
    for (const MfgDocsRow &row : page.rows)
        rows << describe(row);
    parts << rows.join(QStringLiteral(" ; "));
    return parts.join(u" | ");
}

} // namespace

/// The delivery notes and invoices area's page types read their answers: whole answers, empty
/// ones and members of another kind, without a widget.
class TstMfgDocsPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void templatesReadTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"can_manage":1,"active":{"id":4,"name":"dn.xlsx","layout":"A4",
            "has_file":true,"created":"c","scan":{"readable":"1","keys":["a",1,"b"],
            "unknown":["b"]}},"draft":{"id":"9","name":"draft.xlsx","created":"d",
            "message":"m","has_file":0,"missing":["x"]},"sample":{"name":"s.xlsx","id":null},
            "history":[{"id":2,"name":"old.xlsx","created":"e","layout":"A5"},1],
            "fields":[{"key":"k","label":"L","source":"S"}],"item_slots":"12",
            "labels":{"upload":"Enviar","none":""}})")
            << QStringLiteral("M | dn.xlsx#4(4) c A4 F R a,b/b | draft.xlsx#9(9) d  m x | "
                              "s.xlsx#~(0)   | old.xlsx#2(2) e A5 | k:L/S | 12 | {upload=Enviar}");
        QTest::newRow("empty answer: no template")
            << QByteArray("{}") << QStringLiteral("- | ~ - / | ~   | ~ |  |  | 0 | {}");
        QTest::newRow("broken answer: members of another kind")
            << QByteArray(R"({"can_manage":"true","active":[1],"draft":"x","sample":[],
                "history":{"id":1},"fields":"x","labels":["a"],
                "item_slots":"many"})")
            << QStringLiteral("- | ~ - / | ~   | ~ |  |  | 0 | {}");
        QTest::newRow("a scan of another kind in an active workbook")
            << QByteArray(R"({"active":{"name":"a","scan":{"keys":"a","unknown":{}}}})")
            << QStringLiteral("- | a#~(0)   - / | ~   | ~ |  |  | 0 | {}");
    }
    void templatesReadTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(MdTemplatesPage::fromJson(answerOf(json))), expected);
    }
    void listReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole delivery notes")
            << QByteArray(R"({"can_edit":true,"web_url":"w/dn","pending_source":"3",
            "template_manager":true,"template":{"name":"dn.xlsx"},"years":["2025",2024,null],
            "statuses":[{"key":"draft"},5,{"key":"published"}],"all_count":40,
            "groups":[{"key":"open","count":"7","dot":"\u0023abc"},"x"],
            "rows":[{"id":"12","code":"DN-12","group":"creating","status":"draft",
            "client":"Ichi","client_code":"C1","product_no":"P-9","ticket_id":31,
            "order_number":"O1","title":"T","delivery_date":"2026-03-04","total":"1234.5",
            "customer_access":[1]},"row"]})")
            << QStringLiteral("E | w/dn  | 3 | M dn.xlsx | 2025,2024,;;draft,published | "
                              "40 open:7\u0023abc ~ 0 | "
                              "12 DN-12/ creating/draft Ichi(C1) P-9#31 O1 T 2026-03-04    "
                              "n0 =1234.5 -- []");
        QTest::newRow("whole invoices")
            << QByteArray(R"({"can_edit":1,"settings_url":"w/s","template_manager":1,
            "template":{},"periods":["2026-03"],"all_count":"25","canceled_count":2,
            "access_summary":{"pending":"4","overdue":1},
            "rows":[{"id":7,"number":"INV-7","period_month":"2026-03","issue_date":"d1",
            "due_date":"d2","dn_count":"3","total":-1000,"canceled_tools":"1","can_cancel":1,
            "customer_access":{"state":"unread","opened_at":null}}]})")
            << QStringLiteral("E |  w/s | 0 | - ~ | ;2026-03; | 25  4!1 2 | "
                              "7 /INV-7 / () #0    2026-03 d1 d2 n3 =-1000 TC "
                              "[opened_at,state]");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("- |   | 0 | - ~ | ;; | 0  ~ 0 | ");
        QTest::newRow("broken answer: members of another kind")
            << QByteArray(R"({"can_edit":"yes","web_url":{},"pending_source":"many",
            "template_manager":"true","template":"dn.xlsx","years":"2025","periods":{},
            "statuses":"open","all_count":[],"groups":{"key":"open"},"access_summary":[1],
            "canceled_count":"x","rows":{"id":1}})")
            << QStringLiteral("- |   | 0 | - ~ | ;; | 0  ~ 0 | ");
        QTest::newRow("an empty access summary is a card of zero; a total beyond reading is 0")
            << QByteArray(R"({"access_summary":{},"rows":[{"id":1.9,"total":"abc"},
            {"total":1e400}]})")
            << QStringLiteral("- |   | 0 | - ~ | ;; | 0  0!0 0 | "
                              "1 / / () #0       n0 =0 -- [] ; "
                              "0 / / () #0       n0 =0 -- []");
    }
    void listReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(MfgDocsPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstMfgDocsPages)
#include "tst_mfg_docs_pages.moc"
