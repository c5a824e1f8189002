/*
 * Runs the attendance profile screen against a scripted server and checks what it requests and
 * what it draws. Each test scripts a reply for the profile path, opens the screen, then inspects
 * the recorded requests or looks up widgets by object name in the test window. The QR test closes
 * the loop by rendering the code widget and reading it back with ZXing. The define has to come
 * before the ZXing header, because it makes the result's text a UTF-8 std::string, which decode()
 * relies on.
 */
#define ZX_USE_UTF8
#include "../requests/request_test_env.h"

#include "core/detach.h"
#include "screens/attendance/attendance_profile_screen.h"
#include "screens/attendance/attendance_widgets.h"

#include <QAbstractButton>
#include <QTest>

#include <ZXing/ReadBarcode.h>

namespace {

const QString kProfile = QStringLiteral("/api/mobile/brisel/v1/attendance_profile_page.php");

// The payload is spliced in unescaped, so it must already be valid inside a JSON string: a quote
// or backslash would change or break the reply. The history tab has no rows, which the tab test
// depends on.
QByteArray profile(const QByteArray &payload)
{
    return R"({"title":"Ana","qr":{"payload":")" + payload +
           R"("},"tabs":{"info":{"label":"Geral"},"history":{"label":"Registros","rows":[],)"
           R"("totals":{"label":"Total","worked":"8h"},"empty":"Nada"}}})";
}

/// The text a QR code image decodes to, and its error-correction level.
std::pair<QString, QString> decode(const QImage &picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // The view borrows the pixels, so grey must outlive the read. The stride is passed because
    // QImage pads rows to four bytes: a 150-pixel row takes 152.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view);
    return {QString::fromStdString(result.text()), QString::fromStdString(result.ecLevel())};
}

} // namespace

class TstAttendanceProfile : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<RequestTestEnv> m_env;

    // Script the server's reply before calling this, since it waits for the page to be loaded.
    AttendanceProfileScreen *open(qint64 staff, qint64 user, qint64 outsourced)
    {
        auto *screen = new AttendanceProfileScreen(staff, user, outsourced);
        m_env->navigator->push(screen);
        kWaitFor([&] { return screen->profilePage().has_value(); });
        return screen;
    }

private Q_SLOTS:
    // Qt Test runs this before each data row too, so request records start afresh every time.
    void init() { m_env = std::make_unique<RequestTestEnv>(QSize(1100, 900)); }
    void cleanup() { m_env.reset(); }

    void sendsTheIdsThatAreSet_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("query");
        QTest::newRow("user and staff") << R"({"user_id":"3","staff_id":"5"})"
                                        << "user_id=3&staff_id=5";
        QTest::newRow("all three") << R"({"outsourced_id":"9","staff_id":"5","user_id":"3"})"
                                   << "user_id=3&staff_id=5&outsourced_id=9";
        // Ids that are not above zero are left out, giving an empty query.
        QTest::newRow("zero and negative") << R"({"user_id":"0","staff_id":"-4"})"
                                           << "";
    }
    void sendsTheIdsThatAreSet()
    {
        QFETCH(QString, args);
        QFETCH(QString, query);
        m_env->server->on("GET", kProfile, KScript::json(200, profile("EMP-0042")));
        // Goes through the navigator by name rather than open(), so turning string arguments into
        // ids is covered as well.
        KOpenParams params;
        params.args = kjson::parse(args.toUtf8())->as_object();
        kDetach(KNav::instance().open("attendance_profile", params), "test");
        QVERIFY(kWaitFor([&] { return m_env->server->lastTo(kProfile).has_value(); }));
        QCOMPARE(RequestTestEnv::ownQuery(*m_env->server->lastTo(kProfile)), query);
    }

    void theQrCodeCarriesThePayloadExactly_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::newRow("ascii") << "EMP-0042";
        // Seven characters but nine UTF-8 bytes, so a wrong text encoding would show up in the
        // comparison.
        QTest::newRow("accents") << "Ação-42";
    }
    void theQrCodeCarriesThePayloadExactly()
    {
        QFETCH(QString, payload);
        m_env->server->on("GET", kProfile, KScript::json(200, profile(payload.toUtf8())));
        open(5, 0, 0);
        auto *code = m_env->window->findChild<AttQrCode *>("ap_qr_code");
        QVERIFY(code);
        const auto [text, level] = decode(code->grab().toImage());
        QCOMPARE(text, payload);
        QCOMPARE(level, QString("M"));
    }

    void aPayloadTooLongForACodeShowsTheEmptyBox()
    {
        // Even at its lowest error correction a QR code holds at most 2953 bytes, so 8000 cannot
        // fit.
        m_env->server->on("GET", kProfile, KScript::json(200, profile(QByteArray(8000, 'x'))));
        open(5, 0, 0);
        QVERIFY(m_env->window->findChild<QWidget *>("ap_qr_empty"));
        QVERIFY(!m_env->window->findChild<AttQrCode *>("ap_qr_code"));
    }

    void tabsRedrawFromTheHeldPage()
    {
        m_env->server->on("GET", kProfile, KScript::json(200, profile("EMP-0042")));
        AttendanceProfileScreen *screen = open(5, 0, 0);
        auto *history = m_env->window->findChild<QAbstractButton *>("ap_tab_history");
        QVERIFY(history);
        history->click();
        QCOMPARE(screen->selectedTab(), QString("history"));
        // Lets pending work run, so that a second request caused by the click would be counted
        // below.
        kDrainEvents();
        QCOMPARE(m_env->server->requestsTo(kProfile).size(), 1);
        QVERIFY(kWaitFor([&] { return m_env->window->findChild<QWidget *>("ap_table_empty"); }));
        QVERIFY(!m_env->window->findChild<QWidget *>("ap_table"));
    }
};

QTEST_MAIN(TstAttendanceProfile)
#include "tst_attendance_profile.moc"
