/*
 * Scripts a loopback server's answers, feeds scanned links and codes to KQrLinks, then checks what
 * was posted, which screen opened and what stays pending. The answer has to be set before
 * openScanned(), and a test that expects a page waits on env.made or env.top(). KQrLinks is
 * reached through instance(), shared by the tests, while NavTestEnv is built anew inside those
 * that send scans. Qt Test runs init() before each function and each data row, so the request
 * counts start again with m_server.
 */
#include "nav_test_env.h"

#include "loopback_server.h"
#include "nav/qr_links.h"
#include "ui/runtime/snack_bar.h"

#include <QAbstractButton>
#include <QTest>

namespace {

const QString kIdentifyPath = "/api/mobile/v1/qr_identify.php";
// The m=7 is the source of the material 7 expected in the first identifiesTheCode row, whose
// server answer does not mention it.
const QString kTicketLink = "https://core.brisel.test/modules/tickets/v2/view.php?m=7";

/// The multipart field "code" of a recorded request.
QString codeOf(const KLocalHttpRequest &request)
{
    const QByteArray body = request.body;
    const qsizetype name = body.indexOf("name=\"code\"");
    // Searching from the field's name skips the header ends of earlier parts; 4 is the length of
    // the two CRLFs that close the headers. The body must hold the field. A value T-42 followed by
    // CRLF and -- comes out as T-42.
    const qsizetype start = body.indexOf("\r\n\r\n", name) + 4;
    return QString::fromUtf8(body.mid(start, body.indexOf("\r\n--", start) - start));
}

} // namespace

class TestQrLinks : public QObject {
    Q_OBJECT
private:
    QPointer<KLoopbackServer> m_server;

private Q_SLOTS:
    void init() { m_server = NavTestEnv::freshServer(this, m_server); }

    void recognisesPrintedLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("qr");
        QTest::newRow("core http") << "http://core.brisel.test/modules/tickets/v2/view.php" << true;
        QTest::newRow("core any port") << "http://core.brisel.test:8080/sub_factory" << true;
        QTest::newRow("trailing slash")
            << "https://core.brisel.test/modules/tickets/v2/view/" << true;
        QTest::newRow("under system")
            << "https://core.brisel.test/system/modules/tickets/v2/view.php" << false;
        // The web host is held to stricter terms than the core host: plain http, port 8443 or a
        // user name refuses the link.
        QTest::newRow("web host") << "https://app.brisel.test/purchase_item.php" << true;
        QTest::newRow("web host http") << "http://app.brisel.test/purchase_item.php" << false;
        QTest::newRow("web host port") << "https://app.brisel.test:8443/purchase_item" << false;
        QTest::newRow("web host user") << "https://u@app.brisel.test/purchase_item" << false;
        QTest::newRow("other host") << "https://acme.brisel.test/purchase_item" << false;
    }
    void recognisesPrintedLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, qr);
        QCOMPARE(KQrLinks::isQrLink(QUrl(link)), qr);
    }

    void identifiesTheCode_data()
    {
        QTest::addColumn<QString>("scanned");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("values");
        // The answer gives the id as the text "42", yet the screen must get the number 42.
        QTest::newRow("ticket with material")
            << kTicketLink << 200 << QByteArray(R"({"type":"ticket","ticket_id":"42"})")
            << "TicketDetailScreen"
            << R"({"ticket":42,"material":7,"focusStage":null})";
        QTest::newRow("ticket, bare code")
            << "T-42" << 200 << QByteArray(R"({"type":"ticket","ticket_id":42})")
            << "TicketDetailScreen"
            << R"({"ticket":42})";
        QTest::newRow("forbidden")
            << "T-1" << 403 << QByteArray(R"({"message":"Sem permissão"})") << "QrFailureScreen"
            << R"({"message":"Sem permissão"})";
        QTest::newRow("unknown type")
            << "T-1" << 200 << QByteArray(R"({"type":"other"})") << "QrFailureScreen"
            << R"({"message":""})";
        QTest::newRow("ticket without id")
            << "T-1" << 200 << QByteArray(R"({"type":"ticket"})") << "QrFailureScreen"
            << R"({"message":""})";
        // The server's code wins over the scanned one, so S-1 opens ST-9. With no code in the
        // answer, the next row falls back to the scanned S-2.
        QTest::newRow("stock, server's code")
            << "S-1" << 200 << QByteArray(R"({"type":"stock","code":"ST-9"})")
            << "DadiStockQrScreen"
            << R"({"code":"ST-9"})";
        QTest::newRow("stock, code as scanned")
            << "S-2" << 200 << QByteArray(R"({"type":"stock"})") << "DadiStockQrScreen"
            << R"({"code":"S-2"})";
        // The receipt's code is itself a link: a ticket_id in its query opens the detail screen
        // with the number 12, while a purchase_order_ref opens the list with PO-9 as its query.
        QTest::newRow("receipt link")
            << "R-1" << 200
            << QByteArray(R"({"type":"receipt","code":"purchase_receipt_detail.php?ticket_id=12"})")
            << "ReceiptDetailScreen"
            << R"({"args":{"ticket_id":12}})";
        QTest::newRow("receipt reference")
            << "R-2" << 200
            << QByteArray(R"({"type":"receipt","code":"/x?purchase_order_ref=PO-9"})")
            << "ReceiptsScreen"
            << R"({"initialQuery":"PO-9","initialCode":""})";
    }
    void identifiesTheCode()
    {
        QFETCH(QString, scanned);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, screen);
        QFETCH(QString, values);
        NavTestEnv env;
        // The snack bar text is compared in English below, so the language is set before the scan.
        NavTestEnv::useLanguage("en");
        env.signIn();
        m_server->on("POST", kIdentifyPath, KScript::json(status, answer));
        auto task = KQrLinks::instance().openScanned(scanned); // completes when the page closes
        QCOMPARE(KSnackBar::current(env.navigator)->text(), QString("Opening the QR item…"));
        QVERIFY(kWaitFor([&] { return !env.made.isEmpty(); }));
        const auto posts = m_server->requestsTo(kIdentifyPath);
        QCOMPARE(posts.size(), 1);
        QCOMPARE(codeOf(posts.first()), scanned);
        QCOMPARE(env.made.size(), 1);
        QCOMPARE(env.made.first().className, screen);
        const kjson::Object expected = kjson::parse(values.toUtf8())->as_object();
        // Only the keys named in the row are compared; further values given to the page do not
        // fail the test.
        for (const auto &entry : expected)
            QCOMPARE(kjson::serialize(*kjson::at(env.made.first().values, entry.key())),
                     kjson::serialize(entry.value()));
    }

    void failurePageRetriesTheSameCode()
    {
        NavTestEnv env;
        env.signIn();
        m_server->on("POST", kIdentifyPath, KScript::json(403, R"({"message":"Sem permissão"})"));
        kAwait(KQrLinks::instance().openScanned(kTicketLink));
        QVERIFY(kWaitFor([&] { return env.top() != nullptr; }));
        auto *retry = env.top()->findChild<QAbstractButton *>("retry");
        QVERIFY(retry);
        retry->click();
        QVERIFY(kWaitFor([&] { return m_server->requestsTo(kIdentifyPath).size() == 2; }));
        QCOMPARE(codeOf(m_server->requestsTo(kIdentifyPath).last()), kTicketLink);
    }

    // Signed out, a scan sends nothing. A second link replaces the first, a bare code neither
    // replaces nor clears it, and flush() sends the remaining link after signing in.
    void linksScannedSignedOutWaitForFlush()
    {
        NavTestEnv env;
        m_server->on("POST", kIdentifyPath, KScript::json(200, R"({"type":"badge"})"));
        const QString first = "https://core.brisel.test/sub_factory?x=1";
        kAwait(KQrLinks::instance().openScanned(first));
        kAwait(KQrLinks::instance().openScanned(kTicketLink));
        kAwait(KQrLinks::instance().openScanned("BARE-CODE"));
        QVERIFY(m_server->requestsTo(kIdentifyPath).isEmpty());

        env.signIn();
        kAwait(KQrLinks::instance().flush());
        // The second flush must find nothing to send: the single post counted below shows that the
        // first one used up the link.
        kAwait(KQrLinks::instance().flush());
        const auto posts = m_server->requestsTo(kIdentifyPath);
        QCOMPARE(posts.size(), 1);
        QCOMPARE(codeOf(posts.first()), kTicketLink);
    }

    // A 401 is handled unlike the 403 of the retry test: no page opens, not even the failure page,
    // and the link is kept.
    void expiredSessionKeepsTheLink()
    {
        NavTestEnv env;
        env.signIn();
        m_server->on("POST", kIdentifyPath, KScript::json(401, R"({"error":"expired"})"));
        kAwait(KQrLinks::instance().openScanned(kTicketLink));
        QVERIFY(env.made.isEmpty());
        QCOMPARE(KQrLinks::instance().pending(), std::optional<QUrl>(QUrl(kTicketLink)));
        // Here a bare code leaves nothing pending, unlike the signed-out case, where the link
        // outlasts BARE-CODE.
        kAwait(KQrLinks::instance().openScanned("BARE"));
        QVERIFY(!KQrLinks::instance().pending());
    }
};

QTEST_MAIN(TestQrLinks)
#include "tst_qr_links.moc"
