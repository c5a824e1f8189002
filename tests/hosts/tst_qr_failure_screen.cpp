/*
 * Scans codes through KQrLinks while a loopback server refuses, drops or misanswers the identify
 * request, then checks the failure page that lands on the navigator. Covered are the sentence the
 * page shows, its layout, its retry button and the expired session, which gets no page. Pages are
 * waited for after openScanned has been awaited, since a page may appear later than that call
 * ends.
 */
#include "screen_test_env.h"

#include "kits/mail/mail.h"
#include "nav/qr_links.h"
#include "screens/hosts/mail_host.h"
#include "screens/hosts/qr_failure_screen.h"
#include "ui/kit/kit_label.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace {

const QString kIdentifyPath = "/api/mobile/v1/qr_identify.php";

// Looks through the whole stack, not just the top, so a failure page left underneath another one
// is counted too.
int failurePages(KNavigator *navigator)
{
    int count = 0;
    for (int i = 0; i < navigator->depth(); ++i)
        count += qobject_cast<QrFailureScreen *>(navigator->pageAt(i)) ? 1 : 0;
    return count;
}

// Searches all descendants and needs the exact text, so a label that merely contains it does not
// match.
bool hasLabel(QWidget *page, const QString &text)
{
    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (label->text() == text)
            return true;
    }
    return false;
}

} // namespace

class TestQrFailureScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusalShowsTheServersWords()
    {
        KScreenTestEnv env(QSize(1440, 900), {}, "jp");
        env.server->on("POST", kIdentifyPath, KScript::json(403, R"({"message":"Sem permissão"})"));
        kAwait(KQrLinks::instance().openScanned("T-1"));
        QVERIFY(kWaitFor([&] { return failurePages(env.navigator) == 1; }));
        auto *page = qobject_cast<QrFailureScreen *>(env.navigator->top());
        QCOMPARE(page->message(), QString("Sem permissão"));
        QVERIFY(hasLabel(page, "QRコード"));
        auto *icon = page->findChild<KIconView *>("qr_failure_icon");
        QCOMPARE(icon->color(), QColor(0x64, 0x74, 0x8B));
        QCOMPARE(icon->sizeHint(), QSize(64, 64));
        auto *content = page->findChild<QWidget *>("qr_failure_content");
        // At most 480 plus 24 on either side, 528 in all. The window is 1440 wide, so the content
        // has to limit itself rather than fill it.
        QVERIFY(content->width() <= 480 + 2 * 24);
        QVERIFY(page->findChild<QAbstractButton *>("retry"));
    }

    // Status -1 stands for a dropped connection. The 404 row has a message that must not be shown,
    // and a 403 whose message is only spaces counts as having none.
    void otherFailuresShowTheStandardSentence_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("dropped") << -1 << QByteArray();
        QTest::newRow("404") << 404 << QByteArray(R"({"message":"Não existe"})");
        QTest::newRow("unknown kind") << 200 << QByteArray(R"({"type":"nope"})");
        QTest::newRow("empty refusal") << 403 << QByteArray(R"({"message":"  "})");
    }
    void otherFailuresShowTheStandardSentence()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        KScreenTestEnv env;
        env.server->on("POST", kIdentifyPath,
                       status < 0 ? KScript::dropped() : KScript::json(status, answer));
        kAwait(KQrLinks::instance().openScanned("nope-1"));
        QVERIFY(kWaitFor([&] { return failurePages(env.navigator) == 1; }));
        auto *page = qobject_cast<QrFailureScreen *>(env.navigator->top());
        QCOMPARE(page->message(), QString("Unable to open this QR code. Check the code and your "
                                          "connection, then try again."));
        QVERIFY(hasLabel(page, "QR code"));
    }

    void tryAgainPopsBeforeIdentifyingAgain()
    {
        KScreenTestEnv env;
        env.server->on("POST", kIdentifyPath, KScript::json(200, R"({"type":"nope"})"));
        // No real depth is -1, so the comparison below fails if the handler never records one.
        int depthAtSecondAsk = -1;
        QObject::connect(env.server.get(), &KLoopbackServer::requestArrived, env.window.get(),
                         [&](const KLocalHttpRequest &) {
                             if (env.server->requestsTo(kIdentifyPath).size() == 1)
                                 depthAtSecondAsk = env.navigator->depth();
                         });
        kAwait(KQrLinks::instance().openScanned("nope-2"));
        QVERIFY(kWaitFor([&] { return failurePages(env.navigator) == 1; }));
        env.navigator->top()->findChild<QAbstractButton *>("retry")->click();
        QVERIFY(kWaitFor([&] { return env.server->requestsTo(kIdentifyPath).size() == 2; }));
        // Depth 1 means the failure page was already popped when the code was asked about again;
        // with the page still there it would be 2.
        QCOMPARE(depthAtSecondAsk, 1);
        QVERIFY(kWaitFor([&] { return failurePages(env.navigator) == 1; }));
        // The second failure puts up one new page over the first page instead of stacking on the
        // old failure, which would give 3.
        QCOMPARE(env.navigator->depth(), 2);
        QCOMPARE(env.server->requestsTo(kIdentifyPath).last().body.contains("nope-2"), true);
    }

    void expiredSessionShowsNoPage()
    {
        KScreenTestEnv env;
        env.server->on("POST", kIdentifyPath, KScript::json(401, R"({"error":"expired"})"));
        kAwait(KQrLinks::instance().openScanned("https://core.brisel.test/sub_factory?x=1"));
        // Lets a page that is still pending appear before the absence of one is checked.
        kDrainEvents();
        QCOMPARE(failurePages(env.navigator), 0);
    }
};

QTEST_MAIN(TestQrFailureScreen)
#include "tst_qr_failure_screen.moc"
