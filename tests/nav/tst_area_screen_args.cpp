#include "core/json.h"
#include "dadi/model/dadi_home_args.h"
#include "kits/mail/mail_args.h"
#include "nav/screen_args.h"
#include "screens/approvals/model/approvals_args.h"
#include "screens/attendance/model/attendance_args.h"
#include "screens/financial_receipts/model/receipt_editor_args.h"
#include "screens/operations/model/ticket_detail_args.h"
#include "screens/reports/model/reports_args.h"
#include "screens/requests/model/requests_args.h"
#include "screens/stock/model/stock_args.h"

#include <QTest>

#include <functional>

namespace {

kjson::Object parsed(const QByteArray &json)
{
    const std::optional<kjson::Value> value = kjson::parse(json);
    return value && value->is_object() ? value->get_object() : kjson::Object();
}

/// The values `Args` writes after reading `json`.
template <class Args>
QByteArray written(const QByteArray &json)
{
    return kjson::serialize(Args::fromValues(parsed(json)).toValues());
}

using Reader = std::function<QByteArray(const QByteArray &)>;

/// The argument types the table names, by a short name.
Reader readerOf(const QString &name)
{
    static const QHash<QString, Reader> readers{
        {QStringLiteral("ticket"), &written<TicketDetailArgs>},
        {QStringLiteral("tickets"), &written<TicketsArgs>},
        {QStringLiteral("approvals"), &written<ApprovalsArgs>},
        {QStringLiteral("compose"), &written<ReportComposeArgs>},
        {QStringLiteral("profile"), &written<AttendanceProfileArgs>},
        {QStringLiteral("justify"), &written<JustifyDayArgs>},
        {QStringLiteral("request"), &written<AttendanceRequestDetailArgs>},
        {QStringLiteral("reader"), &written<velmail::ReaderArgs>},
        {QStringLiteral("sheet"), &written<DadiStockItemSheetArgs>},
        {QStringLiteral("editor"), &written<ReceiptEditorArgs>},
        {QStringLiteral("block"), &written<DadiHomeBlockArgs>},
    };
    return readers.value(name);
}

} // namespace

/// The typed arguments other areas open screens with: what each reads from screen values that
/// are complete, missing or of the wrong kind, and that what it writes reads back the same. No
/// widget is made.
class TestAreaScreenArgs : public QObject {
    Q_OBJECT
private slots:
    void valuesReadAndWriteBack_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QByteArray>("values");
        QTest::addColumn<QByteArray>("expected");
        // A work order's detail: every field written, missing ones as their defaults (no stage:
        // null); a number in text reads as the number, anything else as 0.
        QTest::newRow("ticket complete")
            << "ticket" << QByteArray(R"({"ticket":7,"focusStage":" cut ","material":3})")
            << QByteArray(R"({"ticket":7,"focusStage":" cut ","material":3})");
        QTest::newRow("ticket missing")
            << "ticket" << QByteArray("{}")
            << QByteArray(R"({"ticket":0,"focusStage":null,"material":0})");
        QTest::newRow("ticket wrong kinds")
            << "ticket" << QByteArray(R"({"ticket":"12","focusStage":"","material":{"a":1}})")
            << QByteArray(R"({"ticket":12,"focusStage":"","material":0})");
        // The list's status filter travels only when set; arguments that are no map read empty.
        QTest::newRow("tickets without a filter")
            << "tickets" << QByteArray(R"({"initial":[1,2]})") << QByteArray(R"({"initial":{}})");
        QTest::newRow("tickets with a filter")
            << "tickets" << QByteArray(R"({"initialFstate":"open","initial":{"scope":"case"}})")
            << QByteArray(R"({"initialFstate":"open","initial":{"scope":"case"}})");
        QTest::newRow("tickets null filter") << "tickets" << QByteArray(R"({"initialFstate":null})")
                                             << QByteArray(R"({"initial":{}})");
        // A nullable filter is written as null when there is none.
        QTest::newRow("approvals without a filter")
            << "approvals" << QByteArray("{}") << QByteArray(R"({"filter":null})");
        QTest::newRow("approvals with a filter")
            << "approvals" << QByteArray(R"({"filter":"purchase"})")
            << QByteArray(R"({"filter":"purchase"})");
        // A list only callers hand over: anything but a list reads as none.
        QTest::newRow("compose with files")
            << "compose"
            << QByteArray(R"({"initialFiles":[{"path":"/a.png","name":"a.png"}],"step":"type"})")
            << QByteArray(
                   R"({"initialFiles":[{"path":"/a.png","name":"a.png"}],"presetText":"","step":"type"})");
        QTest::newRow("compose files not a list")
            << "compose" << QByteArray(R"({"initialFiles":{"path":"/a.png"},"presetText":5})")
            << QByteArray(R"({"initialFiles":[],"presetText":"5","step":""})");
        QTest::newRow("profile hostile")
            << "profile" << QByteArray(R"({"staffId":"x","userId":[4],"outsourcedId":2.5})")
            << QByteArray(R"({"staffId":0,"userId":0,"outsourcedId":2})");
        QTest::newRow("justify categories")
            << "justify" << QByteArray(R"({"day":{"date":"2026-01-02"},"categories":[{"k":1}]})")
            << QByteArray(R"({"day":{"date":"2026-01-02"},"labels":{},"categories":[{"k":1}]})");
        QTest::newRow("justify wrong kinds")
            << "justify" << QByteArray(R"({"day":"today","labels":[],"categories":"all"})")
            << QByteArray(R"({"day":{},"labels":{},"categories":[]})");
        QTest::newRow("request detail")
            << "request" << QByteArray(R"({"kind":"overtime","id":"31"})")
            << QByteArray(R"({"kind":"overtime","id":31})");
        // The reader's place among its rows travels only when there is one.
        QTest::newRow("reader without a place")
            << "reader" << QByteArray(R"({"row":{"uid":5},"folder":"INBOX"})")
            << QByteArray(R"({"row":{"uid":5},"folder":"INBOX","inPane":false,"rows":[]})");
        QTest::newRow("reader in the pane")
            << "reader"
            << QByteArray(
                   R"({"key":"k","row":{"uid":5},"inPane":true,"rows":[{"uid":5}],"index":0})")
            << QByteArray(
                   R"({"key":"k","row":{"uid":5},"folder":"","inPane":true,"rows":[{"uid":5}],"index":0})");
        QTest::newRow("reader null index")
            << "reader" << QByteArray(R"({"index":null,"rows":"x"})")
            << QByteArray(R"({"row":{},"folder":"","inPane":false,"rows":[]})");
        // The stock sheet: what is absent stays absent; the stock list's reasons and the
        // floor's travel under their own names.
        QTest::newRow("sheet defaults")
            << "sheet" << QByteArray("{}") << QByteArray(R"({"item":{},"canManage":false})");
        QTest::newRow("sheet from the floor")
            << "sheet" << QByteArray(R"({"lang":"ja","item":[],"reasons":{"id":1},"wide":1})")
            << QByteArray(R"({"lang":"ja","item":{},"canManage":false,"reasons":[],"wide":false})");
        QTest::newRow("sheet from the list")
            << "sheet"
            << QByteArray(
                   R"({"canManage":true,"canRequest":true,"outputReasons":[{"id":2}],"wide":true})")
            << QByteArray(
                   R"({"item":{},"canManage":true,"canRequest":true,"outputReasons":[{"id":2}],"wide":true})");
        // The receipt editor's row is written as null when there is none or it is no map.
        QTest::newRow("editor new receipt")
            << "editor" << QByteArray(R"({"page":{"a":1},"row":"x","ocr":true})")
            << QByteArray(
                   R"({"page":{"a":1},"row":null,"ocr":true,"period_from":"","period_to":""})");
        QTest::newRow("editor a row")
            << "editor"
            << QByteArray(R"({"row":{"id":3},"period_from":"2026-01-01","period_to":"2026-01-31"})")
            << QByteArray(
                   R"({"page":{},"row":{"id":3},"ocr":false,"period_from":"2026-01-01","period_to":"2026-01-31"})");
        QTest::newRow("no arguments") << "block" << QByteArray(R"({"x":1})") << QByteArray("{}");
    }
    void valuesReadAndWriteBack()
    {
        QFETCH(QString, args);
        QFETCH(QByteArray, values);
        QFETCH(QByteArray, expected);
        const Reader reader = readerOf(args);
        QVERIFY(reader);
        const QByteArray once = reader(values);
        QCOMPARE(once, expected);
        QCOMPARE(reader(once), expected);
    }

    /// Route rows derived from the arguments read what the rows read before, field for field.
    void rowSpecsComeFromTheArguments_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tickets") << kArgsSpec<TicketsArgs>() << "initial=args";
        QTest::newRow("report_new") << kArgsSpec<ReportComposeArgs>() << "step=ra";
        QTest::newRow("request_history") << kArgsSpec<RequestHistoryArgs>() << "";
        QTest::newRow("attendance_profile")
            << kArgsSpec<AttendanceProfileArgs>()
            << "staffId=n:staff_id;userId=n:user_id;outsourcedId=n:outsourced_id";
        QTest::newRow("attendance_report")
            << kArgsSpec<AttendanceReportArgs>() << "target=t:target;month=t:month";
        QTest::newRow("stock_create") << kArgsSpec<StockCreateArgs>() << "stockType=t:stock_type";
        QTest::newRow("stock_edit") << kArgsSpec<StockEditArgs>() << "id=id";
    }
    void rowSpecsComeFromTheArguments()
    {
        QFETCH(QString, spec);
        QFETCH(QString, expected);
        QCOMPARE(spec, expected);
    }
};

QTEST_GUILESS_MAIN(TestAreaScreenArgs)
#include "tst_area_screen_args.moc"
