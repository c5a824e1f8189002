/*
 * Drives the problem-report form through real widgets: it opens the form by shortcut or direct
 * call, fills it in, presses its buttons, and checks the request that arrives at a loopback server
 * standing in for the report host. The static helpers supply a configuration whose headers depend
 * on a global token and whose URL opener only records addresses, so a test can change the session
 * state and see what would have been opened. A window fixture holds a plain red page, which makes
 * the screenshot checkable by colour. Globals and singletons are shared between tests, so they are
 * reset before each one.
 */
#include "loopback_server.h"
#include "test_support.h"

#include "core/http_transport.h"
#include "kits/report/report.h"
#include "kits/report/report_capture.h"
#include "kits/report/report_entry.h"
#include "kits/report/report_form.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/motion.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <QCoro/QCoroTimer>

namespace {

// Unset and empty both mean signed out: testHeaders then sends no Authorization header.
std::optional<QString> g_token;
QList<QUrl> g_opened;

// Reads the token when called, not when the config is built, so a test may change g_token up to
// the moment the headers are requested.
KHttpHeaders testHeaders(const QUrl &)
{
    if (!g_token || g_token->isEmpty())
        return {};
    return {{"Authorization", "Bearer " + g_token->toUtf8()}};
}

QCoro::Task<void> recordOpen(QUrl url)
{
    g_opened.append(url);
    co_return;
}

// Takes 400 ms, which is longer than the 50 ms limit set in placementAndSlowCapture and long
// enough to delete the window while the capture is still pending. The bytes are not a real image;
// these tests never get as far as sending them.
QCoro::Task<std::optional<QByteArray>> slowCapture()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(400);
    co_await timer;
    co_return QByteArray("late");
}

// The id, version and build set here reappear literally in the expected preview text, multipart
// fields and browser URL, so changing one means changing those expectations too.
VelmarReportConfig config(const QString &lang = QStringLiteral("en"))
{
    VelmarReportConfig c;
    c.appId = QStringLiteral("brisel");
    c.version = QStringLiteral("1.0.0");
    c.build = QStringLiteral("7");
    c.baseUrl = QStringLiteral("https://core.brisel.test");
    c.headers = testHeaders;
    c.urlOpener = recordOpen;
    c.language = lang;
    return c;
}

/// A window whose content is a red page inside the capture wrapper.
struct Window {
    QWidget window;
    QWidget *page = nullptr;
    VelmarReportShortcut *shortcut = nullptr;

    explicit Window(QSize size)
    {
        page = new QWidget;
        page->setObjectName(QStringLiteral("page"));
        // The screenshot test compares a pixel with exactly this colour, so keep the two in step.
        page->setStyleSheet(QStringLiteral("background: rgb(200, 30, 30);"));
        page->setAutoFillBackground(true);
        shortcut = new VelmarReportShortcut([] { return config(); }, page);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout hands the wrapper to the window, so destroying the Window destroys the whole
        // widget tree; the raw pointers kept here are only for access and dangle after that.
        layout->addWidget(new VelmarReportCapture(shortcut));
        window.resize(size);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // Looks the form up afresh on every call instead of caching it. Null means no form exists
    // under the window, which the tests use as the sign that it has closed and been destroyed.
    [[nodiscard]] VelmarReportForm *form() const { return window.findChild<VelmarReportForm *>(); }
    // Returns null both when the form is gone and when it has no such child. Tests that
    // dereference the result first wait until form() is non-null.
    template <typename T>
    [[nodiscard]] T *find(const QString &name) const
    {
        VelmarReportForm *f = form();
        return f ? f->findChild<T *>(name) : nullptr;
    }
};

struct Part {
    QString name;
    QByteArray data;
};

// Splits a multipart body into its parts in the order sent, which lets tests compare field order
// as well as content. It expects a well-formed body whose boundary is unquoted and is the last
// parameter of the Content-Type.
QList<Part> partsOf(const KLocalHttpRequest &request)
{
    const QByteArray type = request.header("Content-Type");
    // The 9 is the length of "boundary="; in the body each boundary is preceded by two extra
    // dashes.
    const QByteArray delimiter = "--" + type.mid(type.indexOf("boundary=") + 9);
    QList<Part> parts;
    static const QRegularExpression name(QStringLiteral("name=\"([^\"]*)\""));
    qsizetype from = request.body.indexOf(delimiter);
    // A delimiter that opens a part is followed by CRLF, while the closing one is followed by
    // "--", so the loop ends there without adding an empty part.
    while (from >= 0 && request.body.mid(from + delimiter.size(), 2) == "\r\n") {
        from += delimiter.size() + 2;
        const qsizetype next = request.body.indexOf("\r\n" + delimiter, from);
        const QByteArray raw = request.body.mid(from, next - from);
        // A blank line separates part headers from data, hence the skip of 4 bytes for CRLF CRLF.
        // The first name="..." match is used, so a filename later in the header does not replace
        // the field name.
        const qsizetype headEnd = raw.indexOf("\r\n\r\n");
        parts.append(
            {name.match(QString::fromUtf8(raw.left(headEnd))).captured(1), raw.mid(headEnd + 4)});
        // Skips only the CRLF before the next delimiter, leaving from on its first dash, as the
        // loop condition needs.
        from = next + 2;
    }
    return parts;
}

QStringList namesOf(const QList<Part> &parts)
{
    QStringList names;
    for (const Part &p : parts)
        names << p.name;
    return names;
}

} // namespace

// Qt Test runs each private slot as a test, once per row when a slot with the same name plus _data
// exists. initTestCase runs once, and init before every test and every row.
class TestReportForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { KMotion::setFactor(0); }

    // Undoes what earlier tests leave behind: failures() may clear the token, and both the URL
    // list and the error log would otherwise carry old entries into the next row.
    void init()
    {
        g_token = QStringLiteral("T");
        g_opened.clear();
        KHttpTransport::instance().setDevHosts({});
        VelmarErrorLog::instance().clear();
    }

    void shortcutOpensTheDialogAndSends()
    {
        KLoopbackServer server;
        server.mapHosts({QStringLiteral("core.brisel.test")});
        server.on("POST", "/api/app_report.php",
                  KScript::json(200, R"({"ok":true,"report_id":"57"})"));
        // Recorded before the form opens, because the preview is expected to end with this error
        // and the request to carry it as last_error and log.
        VelmarErrorLog::instance().record(QStringLiteral("KApiError"),
                                          QStringLiteral("KApiError(500 x): falhou"));
        Window w(QSize(1920, 1080));

        QTest::keyClick(&w.window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(kWaitFor([&] { return w.form() && w.form()->isVisible(); }));
        QVERIFY(w.shortcut->formOpen());
        KOverlayHost *host = KOverlayHost::find(&w.window);
        QCOMPARE(host->count(), 1);
        QCOMPARE(int(host->kindAt(0)), int(KOverlayKind::Dialog));
        // The window is 1920 wide, so this shows that the dialog is capped rather than stretched
        // to fit.
        QVERIFY(host->surfaceAt(0)->width() <= 560);
        QVERIFY(w.find<QCheckBox>(QStringLiteral("velmar_report_shot")));
        QVERIFY(w.form()->previewText().startsWith(
            QStringLiteral("App: brisel 1.0.0+7 · macos\nmacos ")));
        QVERIFY(w.form()->previewText().endsWith(QStringLiteral("\nKApiError(500 x): falhou")));

        // A second press while the form is open does nothing.
        QTest::keyClick(&w.window, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        kDrainEvents();
        QCOMPARE(host->count(), 1);

        // The surrounding spaces are deliberate: the description part below is expected without
        // them.
        w.find<QPlainTextEdit>(QStringLiteral("velmar_report_desc"))
            ->setPlainText(QStringLiteral("  O botão salvar não responde  "));
        QTest::mouseClick(w.find<QPushButton>(QStringLiteral("velmar_report_send")),
                          Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return !w.form(); }));

        QCOMPARE(server.requestsTo(QStringLiteral("/api/app_report.php")).size(), 1);
        const KLocalHttpRequest request = server.requests().first();
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer T"));
        const QList<Part> parts = partsOf(request);
        QCOMPARE(namesOf(parts), (QStringList{"app", "platform", "app_version", "build",
                                              "description", "os_version", "locale", "screen",
                                              "last_error", "log", "screenshot"}));
        // Indexes follow the name list above: 4 is description, 6 is locale, 7 is screen and the
        // last is the screenshot.
        QCOMPARE(parts.at(4).data, QByteArray("O botão salvar não responde"));
        QCOMPARE(parts.at(6).data, QByteArray("en"));
        QCOMPARE(parts.at(7).data, QByteArray("1920x1080"));
        const QImage shot = QImage::fromData(parts.last().data, "PNG");
        // The 1920x1080 window arrives scaled by two thirds: 1920 becomes 1280 and 1080 becomes
        // 720. Pixel (640, 360) is therefore the centre, where a dialog would show if the capture
        // were taken after opening.
        QCOMPARE(shot.size(), QSize(1280, 720));
        // The screenshot is the page as it was before the form opened.
        QCOMPARE(QColor(shot.pixel(640, 360)), QColor(200, 30, 30));

        KSnackBar *snack = KSnackBar::current(&w.window);
        QVERIFY(snack);
        QCOMPARE(snack->text(),
                 QStringLiteral("Sent (report #57). You will get updates in VELCHAT."));
        QCOMPARE(int(snack->tone()), int(KSnackTone::Success));
        // Waited for separately, since the form can be gone slightly before the shortcut stops
        // reporting it as open.
        QVERIFY(kWaitFor([&] { return !w.shortcut->formOpen(); }));
    }

    // Switching off technical info drops os_version, last_error and log, but locale and screen are
    // still sent. Switching off the screenshot drops only that part.
    void attachments_data()
    {
        QTest::addColumn<bool>("tech");
        QTest::addColumn<bool>("shot");
        QTest::addColumn<QStringList>("names");
        const QStringList base = {"app", "platform", "app_version", "build", "description"};
        QTest::newRow("no technical info")
            << false << true << base + QStringList{"locale", "screen", "screenshot"};
        QTest::newRow("no screenshot")
            << true << false
            << base + QStringList{"os_version", "locale", "screen", "last_error", "log"};
    }

    void attachments()
    {
        QFETCH(bool, tech);
        QFETCH(bool, shot);
        QFETCH(QStringList, names);
        KLoopbackServer server;
        server.mapHosts({QStringLiteral("core.brisel.test")});
        // The id is a JSON number here and a string in the shortcut test; both forms have to be
        // accepted.
        server.on("POST", "/api/app_report.php",
                  KScript::json(200, R"({"ok":true,"report_id":3})"));
        // With an error in the log, the missing last_error and log in the first row can only come
        // from the unchecked box, not from having nothing to report.
        VelmarErrorLog::instance().record(QStringLiteral("E"), QStringLiteral("x"));
        Window w(QSize(1280, 800));

        // The task is kept, not awaited, because it finishes only when the form closes; the test
        // must first operate the form and then await the result.
        auto pending = VelmarReportProblem::open(w.page, config());
        QVERIFY(kWaitFor([&] { return w.form() != nullptr; }));
        w.find<QCheckBox>(QStringLiteral("velmar_report_tech"))->setChecked(tech);
        w.find<QCheckBox>(QStringLiteral("velmar_report_shot"))->setChecked(shot);
        w.find<QPlainTextEdit>(QStringLiteral("velmar_report_desc"))
            ->setPlainText(QStringLiteral("x"));
        QTest::mouseClick(w.find<QPushButton>(QStringLiteral("velmar_report_send")),
                          Qt::LeftButton);
        const std::optional<VelmarReportResult> result = kAwait(std::move(pending));
        QVERIFY(result);
        QCOMPARE(result->reportId, 3);
        QCOMPARE(namesOf(partsOf(server.requests().first())), names);
    }

    // 719 and 720 sit on either side of the width where the sheet gives way to the dialog. In the
    // slow row the capture misses its limit, so the form opens without a screenshot checkbox.
    void placementAndSlowCapture_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("slow");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("shotRow");
        QTest::newRow("719 wide: sheet") << 719 << false << int(KOverlayKind::Sheet) << true;
        QTest::newRow("720 wide: dialog") << 720 << false << int(KOverlayKind::Dialog) << true;
        QTest::newRow("slow capture") << 1024 << true << int(KOverlayKind::Dialog) << false;
    }

    void placementAndSlowCapture()
    {
        QFETCH(int, width);
        QFETCH(bool, slow);
        QFETCH(int, kind);
        QFETCH(bool, shotRow);
        Window w(QSize(width, 700));
        VelmarReportProblem::Options options;
        if (slow) {
            options.capture = slowCapture;
            options.captureLimit = std::chrono::milliseconds(50);
        }
        auto pending = VelmarReportProblem::open(w.page, config(), options);
        QVERIFY(kWaitFor([&] { return w.form() && w.form()->isVisible(); }));
        KOverlayHost *host = KOverlayHost::find(&w.window);
        QCOMPARE(int(host->kindAt(0)), kind);
        QCOMPARE(w.find<QCheckBox>(QStringLiteral("velmar_report_shot")) != nullptr, shotRow);
        QTest::mouseClick(w.find<QPushButton>(QStringLiteral("velmar_report_cancel")),
                          Qt::LeftButton);
        QVERIFY(!kAwait(std::move(pending)));
    }

    // The window lives on the heap so it can be deleted while open() is still waiting for the
    // capture. The task must then finish with an empty result instead of touching the destroyed
    // page.
    void callerGoneDuringCaptureOpensNothing()
    {
        auto *w = new Window(QSize(900, 600));
        VelmarReportProblem::Options options;
        options.capture = slowCapture;
        auto pending = VelmarReportProblem::open(w->page, config(), options);
        delete w;
        QVERIFY(!kAwait(std::move(pending)));
    }

    // The rows with 0 requests fail before anything is sent, so their status and body are never
    // served. Otherwise the text depends on the reply: an error field in the JSON is quoted, as in
    // "(too large)"; an HTML body yields the HTTP status; JSON without an error yields the bare
    // message. A 401 gets its own text and offers the browser.
    void failures_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("token");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("web");

        QTest::newRow("blank description") << "  \n " << true << 200 << QByteArray() << 0
                                           << "Please describe the problem" << false;
        QTest::newRow("no token") << "x" << false << 200 << QByteArray() << 0 << "" << true;
        QTest::newRow("expired") << "x" << true << 401
                                 << QByteArray(R"({"ok":false,"error":"unauthorized"})") << 1
                                 << "Your session expired. You can report in the browser." << true;
        QTest::newRow("server error") << "x" << true << 500 << QByteArray("<html>Oops</html>") << 1
                                      << "Could not send (HTTP 500)" << false;
        QTest::newRow("too large") << "x" << true << 413 << QByteArray(R"({"error":"too large"})")
                                   << 1 << "Could not send (too large)" << false;
        QTest::newRow("no message")
            << "x" << true << 403 << QByteArray("{}") << 1 << "Could not send" << false;
    }

    void failures()
    {
        QFETCH(QString, description);
        QFETCH(bool, token);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, requests);
        QFETCH(QString, error);
        QFETCH(bool, web);
        if (!token)
            g_token.reset();
        KLoopbackServer server;
        server.mapHosts({QStringLiteral("core.brisel.test")});
        server.on("POST", "/api/app_report.php",
                  KScript::raw(status, status == 500 ? "text/html" : "application/json", body));
        Window w(QSize(1000, 700));
        auto pending = VelmarReportProblem::open(w.page, config());
        QVERIFY(kWaitFor([&] { return w.form() != nullptr; }));
        w.find<QPlainTextEdit>(QStringLiteral("velmar_report_desc"))->setPlainText(description);
        auto *send = w.find<QPushButton>(QStringLiteral("velmar_report_send"));
        QTest::mouseClick(send, Qt::LeftButton);
        auto *webButton = w.find<QPushButton>(QStringLiteral("velmar_report_web"));
        auto *errorLabel = w.find<QLabel>(QStringLiteral("velmar_report_error"));
        // The result is ignored on purpose of the comparisons below: on a timeout they show which
        // value differs. Send being enabled again marks the end of the attempt.
        kWaitFor([&] {
            return send->isEnabled() && errorLabel->text() == error &&
                   webButton->isVisible() == web;
        });
        QCOMPARE(errorLabel->text(), error);
        QCOMPARE(webButton->isVisible(), web);
        QCOMPARE(server.requests().size(), requests);

        // Choosing the browser closes the form, and the caller gets an empty result because
        // nothing was sent from here.
        if (web) {
            QTest::mouseClick(webButton, Qt::LeftButton);
            QVERIFY(!kAwait(std::move(pending)));
            QCOMPARE(g_opened,
                     (QList<QUrl>{QUrl(QStringLiteral(
                         "https://core.brisel.test/modules/reports/app_report.php?app=brisel&"
                         "platform=macos&version=1.0.0&build=7"))}));
            QVERIFY(kWaitFor([&] { return !w.form(); }));
        }
    }

    // The server keeps the exchange open, which holds the form in its sending state until the test
    // decides to reply. The order matters: dismiss, await the empty result, and only then answer.
    void closingWhileSendingDropsTheAnswer()
    {
        KLoopbackServer server;
        server.mapHosts({QStringLiteral("core.brisel.test")});
        std::shared_ptr<KLocalHttpExchange> held;
        server.onRaw("POST", "/api/app_report.php",
                     [&held](std::shared_ptr<KLocalHttpExchange> e) { held = std::move(e); });
        Window w(QSize(1000, 700));
        auto pending = VelmarReportProblem::open(w.page, config());
        QVERIFY(kWaitFor([&] { return w.form() != nullptr; }));
        w.find<QPlainTextEdit>(QStringLiteral("velmar_report_desc"))
            ->setPlainText(QStringLiteral("x"));
        QTest::mouseClick(w.find<QPushButton>(QStringLiteral("velmar_report_send")),
                          Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return held != nullptr; }));
        QVERIFY(!w.find<QPushButton>(QStringLiteral("velmar_report_send"))->isEnabled());
        KOverlayHost::find(&w.window)->dismissAll();
        QVERIFY(!kAwait(std::move(pending)));
        // Created before the reply goes out so that it cannot miss it. Once the answer is counted
        // and pending events have run, a snack bar would already have appeared.
        KAnswerCounter answers(QStringLiteral("/api/app_report.php"));
        held->respondJson(200, R"({"ok":true,"report_id":9})");
        QVERIFY(kWaitFor([&] { return answers.count() == 1; }));
        kDrainEvents();
        QVERIFY(!KSnackBar::current(&w.window));
    }

    void languages_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("send");
        QTest::newRow("fil") << "fil" << QStringLiteral("Ipadala");
        QTest::newRow("ja") << "ja" << QStringLiteral("送信");
        QTest::newRow("German falls back to Japanese") << "de" << QStringLiteral("送信");
        QTest::newRow("pt") << "pt" << QStringLiteral("Enviar");
    }

    // Builds the form directly, without window or overlay. Passing no screenshot must also leave
    // out its checkbox.
    void languages()
    {
        QFETCH(QString, lang);
        QFETCH(QString, send);
        VelmarReportForm form(config(lang), std::nullopt, {});
        QCOMPARE(form.findChild<QPushButton *>(QStringLiteral("velmar_report_send"))->text(), send);
        QVERIFY(!form.findChild<QCheckBox *>(QStringLiteral("velmar_report_shot")));
    }

private:
    KTestRoot m_root;
};

// The Q_OBJECT class is defined in a .cpp, so its generated moc code has to be included at the
// end, after the class definition.
QTEST_MAIN(TestReportForm)
#include "tst_report_form.moc"
