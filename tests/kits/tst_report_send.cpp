#include "handlers/auth.h"
#include "loopback_server.h"
#include "sample_server.h"
#include "test_support.h"

#include "core/http_transport.h"
#include "kits/report/report.h"
#include "kits/report/report_capture.h"
#include "kits/report/report_sender.h"

#include <QImage>
#include <QRegularExpression>

namespace {

KHttpHeaders bearer(const QString &token)
{
    return {{"Authorization", "Bearer " + token.toUtf8()}};
}

struct Part {
    QString name;
    QString filename;
    QByteArray contentType;
    QByteArray data;
};

/// Splits a multipart body into its parts; fails the test when the framing is broken.
QList<Part> partsOf(const QByteArray &body, const QByteArray &boundary)
{
    QList<Part> parts;
    const QByteArray delimiter = "--" + boundary;
    if (!body.startsWith(delimiter + "\r\n") || !body.endsWith(delimiter + "--\r\n"))
        return parts;
    qsizetype from = delimiter.size() + 2;
    while (from < body.size()) {
        qsizetype next = body.indexOf("\r\n" + delimiter, from);
        if (next < 0)
            break;
        const QByteArray raw = body.mid(from, next - from);
        const qsizetype headEnd = raw.indexOf("\r\n\r\n");
        Part part;
        const QByteArray head = raw.left(headEnd);
        part.data = raw.mid(headEnd + 4);
        static const QRegularExpression name(QStringLiteral("name=\"([^\"]*)\""));
        static const QRegularExpression file(QStringLiteral("filename=\"([^\"]*)\""));
        part.name = name.match(QString::fromUtf8(head)).captured(1);
        part.filename = file.match(QString::fromUtf8(head)).captured(1);
        for (const QByteArray &line : head.split('\n')) {
            if (line.startsWith("Content-Type:"))
                part.contentType = line.mid(13).trimmed();
        }
        parts.append(part);
        from = next + 2 + delimiter.size() + 2;
    }
    return parts;
}

QByteArray boundaryOf(const QByteArray &contentType)
{
    return contentType.mid(contentType.indexOf("boundary=") + 9);
}

VelmarProblemReport fullReport()
{
    VelmarProblemReport report;
    report.app = QStringLiteral("brisel");
    report.platform = QStringLiteral("macos");
    report.version = QStringLiteral("1.0.0");
    report.build = QStringLiteral("7");
    report.description = QStringLiteral("  A tela travou ao salvar, meu e-mail é ana@acme.com  ");
    report.osVersion = QStringLiteral("macos Debian GNU/Linux 12 (bookworm)");
    report.locale = QStringLiteral("en");
    report.screen = QStringLiteral("1920x1080");
    report.lastError = QStringLiteral("KApiError(500 x): falhou em https://h.test/a?code=XYZ");
    report.log = QStringLiteral("12:00:00 linha");
    report.screenshot = kPng(Qt::darkCyan, QSize(16, 9));
    return report;
}

} // namespace

Q_DECLARE_METATYPE(VelmarProblemReport)
Q_DECLARE_METATYPE(VelmarReportStatus)

class TestReportSend : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { KHttpTransport::instance().setDevHosts({}); }

    void fields_data()
    {
        QTest::addColumn<VelmarProblemReport>("report");
        QTest::addColumn<QStringList>("expected"); // "key=value" in order

        VelmarProblemReport full = fullReport();
        QTest::newRow("everything")
            << full
            << QStringList{"app=brisel",
                           "platform=macos",
                           "app_version=1.0.0",
                           "build=7",
                           "description=A tela travou ao salvar, meu e-mail é ana@acme.com",
                           "os_version=macos Debian GNU/Linux 12 (bookworm)",
                           "locale=en",
                           "screen=1920x1080",
                           "last_error=KApiError(500 x): falhou em https://h.test/a?code=[…]",
                           "log=12:00:00 linha"};

        VelmarProblemReport bare;
        bare.app = QStringLiteral("brisel");
        bare.platform = QStringLiteral("macos");
        bare.description = QStringLiteral("x");
        bare.subject = QStringLiteral("  ");
        bare.lastError = QStringLiteral("   ");
        QTest::newRow("empty version and build, blank last error")
            << bare
            << QStringList{"app=brisel", "platform=macos", "app_version=", "description=x",
                           "last_error="};
    }

    void fields()
    {
        QFETCH(VelmarProblemReport, report);
        QFETCH(QStringList, expected);
        QStringList got;
        for (const auto &[key, value] : report.fields())
            got << key + QLatin1Char('=') + value;
        QCOMPARE(got, expected);
    }

    void sendsOneMultipartPostToTheCoreHost()
    {
        KLoopbackServer server;
        server.mapHosts({QStringLiteral("core.brisel.test")});
        server.on("POST", "/api/app_report.php",
                  KScript::json(200, R"({"ok":true,"report_id":"57"})"));

        const VelmarReportResult result = kAwait(velmarSendReport(fullReport(), bearer("T")));
        QCOMPARE(velmarReportStatusText(result.status), QStringLiteral("VelmarReportStatus.sent"));
        QCOMPARE(result.reportId, 57);

        QCOMPARE(server.requests().size(), 1);
        const KLocalHttpRequest &got = server.requests().first();
        QCOMPARE(got.method, QByteArray("POST"));
        QCOMPARE(got.host(), QStringLiteral("core.brisel.test"));
        QList<QByteArray> order;
        for (const auto &[key, value] : got.headers) {
            if (key == "Authorization" || key == "Content-Type" || key == "Accept" ||
                key == "User-Agent")
                order << key + ": " + value;
        }
        QCOMPARE(order.size(), 4);
        QCOMPARE(order.at(0), QByteArray("Authorization: Bearer T"));
        QVERIFY2(
            QRegularExpression(
                QStringLiteral("^Content-Type: multipart/form-data; boundary=velmar-\\d{16}-\\d+$"))
                .match(QString::fromLatin1(order.at(1)))
                .hasMatch(),
            order.at(1));
        QCOMPARE(order.at(2), QByteArray("Accept: application/json"));
        QCOMPARE(order.at(3), QByteArray("User-Agent: velmar_report_problem/1.0 (brisel; macos)"));

        const QList<Part> parts = partsOf(got.body, boundaryOf(got.header("Content-Type")));
        QStringList names;
        for (const Part &p : parts)
            names << p.name;
        QCOMPARE(names, (QStringList{"app", "platform", "app_version", "build", "description",
                                     "os_version", "locale", "screen", "last_error", "log",
                                     "screenshot"}));
        QCOMPARE(parts.at(4).data,
                 QStringLiteral("A tela travou ao salvar, meu e-mail é ana@acme.com").toUtf8());
        QCOMPARE(parts.last().filename, QStringLiteral("screenshot.png"));
        QCOMPARE(parts.last().contentType, QByteArray("image/png"));
        QCOMPARE(parts.last().data, *fullReport().screenshot);
    }

    void withoutScreenshotTheBodyEndsWithTheLastField()
    {
        VelmarProblemReport report = fullReport();
        report.screenshot = QByteArray();
        const VelmarMultipartBody body = velmarMultipart(report.fields(), report.screenshot);
        const QByteArray boundary = boundaryOf(body.contentType);
        QVERIFY(body.body.endsWith("12:00:00 linha\r\n--" + boundary + "--\r\n"));
        QVERIFY(!body.body.contains("screenshot"));
    }

    void answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<VelmarReportStatus>("expected");
        QTest::addColumn<qint64>("reportId");
        QTest::addColumn<QString>("message");

        const QByteArray json = "application/json";
        QTest::newRow("id as text") << 200 << json << QByteArray(R"({"ok":true,"report_id":"57"})")
                                    << VelmarReportStatus::sent << qint64(57) << QString();
        QTest::newRow("id as integer")
            << 201 << json << QByteArray(R"({"ok":true,"report_id":1234,"message":"ok"})")
            << VelmarReportStatus::sent << qint64(1234) << QStringLiteral("ok");
        QTest::newRow("id as real") << 200 << json << QByteArray(R"({"ok":true,"report_id":57.0})")
                                    << VelmarReportStatus::sent << qint64(0) << QString();
        QTest::newRow("ok false") << 200 << json << QByteArray(R"({"ok":false})")
                                  << VelmarReportStatus::server << qint64(0)
                                  << QStringLiteral("HTTP 200");
        QTest::newRow("ok as text")
            << 200 << json << QByteArray(R"({"ok":"true","error":"quota"})")
            << VelmarReportStatus::server << qint64(0) << QStringLiteral("quota");
        QTest::newRow("no json") << 200 << QByteArray("text/plain") << QByteArray("fine")
                                 << VelmarReportStatus::server << qint64(0)
                                 << QStringLiteral("HTTP 200");
        QTest::newRow("too large")
            << 413 << json << QByteArray(R"({"error":"too large"})") << VelmarReportStatus::invalid
            << qint64(0) << QStringLiteral("too large");
        QTest::newRow("message before error")
            << 422 << json << QByteArray(R"({"message":null,"error":"bad","x":1})")
            << VelmarReportStatus::invalid << qint64(0) << QStringLiteral("bad");
        QTest::newRow("unauthorized")
            << 401 << json << QByteArray(R"({"ok":false,"error":"unauthorized"})")
            << VelmarReportStatus::unauthorized << qint64(0) << QStringLiteral("unauthorized");
        QTest::newRow("forbidden") << 403 << json << QByteArray("{}")
                                   << VelmarReportStatus::forbidden << qint64(0) << QString();
        QTest::newRow("html error")
            << 500 << QByteArray("text/html") << QByteArray("<html><body>Oops</body></html>")
            << VelmarReportStatus::server << qint64(0) << QStringLiteral("HTTP 500");
        QTest::newRow("redirect is not followed")
            << 302 << json << QByteArray("{}") << VelmarReportStatus::server << qint64(0)
            << QStringLiteral("HTTP 302");
        QTest::newRow("malformed utf-8")
            << 200 << json << QByteArray("{\"ok\":true,\"x\":\"\xC3\x28\"}")
            << VelmarReportStatus::network << qint64(0)
            << QStringLiteral("answer is not valid UTF-8");
    }

    void answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(VelmarReportStatus, expected);
        QFETCH(qint64, reportId);
        QFETCH(QString, message);

        KLoopbackServer server;
        server.mapHosts({QStringLiteral("core.brisel.test")});
        KScript script = KScript::raw(status, contentType, body);
        if (status == 302)
            script.withHeader("Location", server.origin().toUtf8() + "/elsewhere");
        server.on("POST", "/api/app_report.php", script);

        const VelmarReportResult result = kAwait(velmarSendReport(fullReport(), bearer("T")));
        QCOMPARE(velmarReportStatusText(result.status), velmarReportStatusText(expected));
        QCOMPARE(result.reportId, reportId);
        QCOMPARE(result.message, message);
        QCOMPARE(server.requests().size(), 1);
    }

    void silentOrMissingServerGivesNetwork()
    {
        KLoopbackServer server;
        server.mapHosts({QStringLiteral("core.brisel.test")});
        std::shared_ptr<KLocalHttpExchange> held;
        server.onRaw("POST", "/api/app_report.php",
                     [&held](std::shared_ptr<KLocalHttpExchange> exchange) { held = exchange; });
        const VelmarReportResult silent = kAwait(velmarSendReport(
            fullReport(), bearer("T"),
            velmarHttpTransportWith({std::chrono::seconds(5), std::chrono::milliseconds(200)})));
        QCOMPARE(velmarReportStatusText(silent.status),
                 QStringLiteral("VelmarReportStatus.network"));
        QVERIFY(!silent.message.isEmpty());

        server.stop();
        const VelmarReportResult gone = kAwait(velmarSendReport(fullReport(), bearer("T")));
        QCOMPARE(velmarReportStatusText(gone.status), QStringLiteral("VelmarReportStatus.network"));
    }

    void sampleServerNumbersReportsOfItsOwnTokens()
    {
        KSampleServer server(kSampleDataDir());
        QVERIFY(server.listen(0));
        KHttpTransport::instance().setDevHosts("core.brisel.test=" + server.origin());
        const QString demo = QString::fromLatin1(kSampleDemoToken);
        for (const qint64 expected : {1001, 1002}) {
            const VelmarReportResult result = kAwait(velmarSendReport(fullReport(), bearer(demo)));
            QCOMPARE(velmarReportStatusText(result.status),
                     QStringLiteral("VelmarReportStatus.sent"));
            QCOMPARE(result.reportId, expected);
        }
        const VelmarReportResult stranger =
            kAwait(velmarSendReport(fullReport(), bearer("not-issued")));
        QCOMPARE(velmarReportStatusText(stranger.status),
                 QStringLiteral("VelmarReportStatus.unauthorized"));
        QCOMPARE(stranger.message, QStringLiteral("unauthorized"));
    }

    void webFormUrl_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("expected");
        const QString base = QStringLiteral(
            "https://core.brisel.test/modules/reports/app_report.php?app=brisel&platform=macos");
        QTest::newRow("full") << "1.0.0"
                              << "7" << base + "&version=1.0.0&build=7";
        QTest::newRow("unknown") << ""
                                 << "" << base;
        QTest::newRow("encoded") << "1.0 beta&x=1"
                                 << "" << base + "&version=1.0%20beta%26x%3D1";
    }

    void webFormUrl()
    {
        QFETCH(QString, version);
        QFETCH(QString, build);
        QFETCH(QString, expected);
        VelmarReportConfig config;
        config.appId = QStringLiteral("brisel");
        config.baseUrl = QStringLiteral("https://core.brisel.test");
        config.version = version;
        config.build = build;
        QCOMPARE(QString::fromUtf8(config.webFormUrl(QStringLiteral("macos")).toEncoded()),
                 expected);
    }

    void capture_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("large") << QSize(1920, 1080) << QSize(1280, 720);
        QTest::newRow("small, ratio capped") << QSize(600, 400) << QSize(900, 600);
    }

    void capture()
    {
        QFETCH(QSize, window);
        QFETCH(QSize, expected);
        QVERIFY(!VelmarReportCapture::current());
        QVERIFY(!kAwait(VelmarReportCapture::capture()));
        {
            auto *page = new QWidget;
            page->setStyleSheet(QStringLiteral("background: rgb(200, 30, 30);"));
            page->setAutoFillBackground(true);
            VelmarReportCapture wrapper(page);
            wrapper.resize(window);
            const std::optional<QByteArray> png = kAwait(VelmarReportCapture::capture());
            QVERIFY(png);
            const QImage image = QImage::fromData(*png, "PNG");
            QCOMPARE(image.size(), expected);
            QCOMPARE(QColor(image.pixel(image.width() / 2, image.height() / 2)),
                     QColor(200, 30, 30));
        }
        QVERIFY(!VelmarReportCapture::current());
    }

    void captureShowsWhatFloatsAboveTheContent()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *page = new QWidget;
        page->setStyleSheet(QStringLiteral("background: rgb(200, 30, 30);"));
        page->setAutoFillBackground(true);
        layout->addWidget(new VelmarReportCapture(page));
        auto *sheet = new QWidget(&window); // an in-window overlay, outside the layout
        QPalette green = sheet->palette();
        green.setColor(QPalette::Window, QColor(30, 160, 60));
        sheet->setPalette(green);
        sheet->setAutoFillBackground(true);
        sheet->setGeometry(0, 300, 1200, 300);
        window.resize(1200, 600);
        window.show();
        sheet->raise();

        const std::optional<QByteArray> png = kAwait(VelmarReportCapture::capture(600));
        QVERIFY(png);
        const QImage image = QImage::fromData(*png, "PNG");
        QCOMPARE(image.size(), QSize(600, 300));
        QCOMPARE(QColor(image.pixel(300, 50)), QColor(200, 30, 30));
        QCOMPARE(QColor(image.pixel(300, 250)), QColor(30, 160, 60));
    }

private:
    KTestRoot m_root;
};

QTEST_MAIN(TestReportSend)
#include "tst_report_send.moc"
