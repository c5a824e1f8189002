#include "test_support.h"

#include "core/http_transport.h"
#include "core/session.h"
#include "desktop/window_state.h"
#include "kits/whats_new/controller.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "nav/qr_links.h"
#include "nav/rail_menu.h"
#include "shell/services.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/text_scale.h"

#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

/// The composition root: every service it makes lives and dies with it, so two roots made one
/// after the other share nothing.
class TestServices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aSecondRootStartsFromCleanServices()
    {
        QMainWindow window;
        {
            QTemporaryDir dir;
            auto first = KServices::forTests(dir.path());
            QVERIFY(KServices::hasInstance());
            QCOMPARE(&KHub::instance(), &first->hub());
            KHub::instance().bump(5);
            auto *navigator = new KNavigator(&window);
            KNav::instance().setRootNavigator(navigator);
            KNav::instance().setGoToTab(&window, [](int) {});
            KTextScale::instance().set(1.3);
            KWindowState::instance().init(&window);
            QVERIFY(KWindowState::instance().initialised());
            KRailMenu::instance().setEnabled(true);
            KHttpTransport::instance().setDevHosts("core.brisel.test=http://127.0.0.1:9");
            VelmarWhatsNew::instance().handledThisRun = true;
            QCOMPARE(KHub::instance().badge("notifications"), 5);
        }
        QVERIFY(!KServices::hasInstance());
        QVERIFY(!KHub::hasInstance());
        QVERIFY(!KNav::hasInstance());
        QVERIFY(!KTextScale::hasInstance());
        QVERIFY(!KWindowState::hasInstance());
        QVERIFY(!KSession::hasInstance());

        QTemporaryDir dir;
        auto second = KServices::forTests(dir.path());
        QCOMPARE(KHub::instance().badge("notifications"), 0);
        QVERIFY(!KHub::instance().loaded());
        QVERIFY(!KNav::instance().rootNavigator());
        QVERIFY(!KNav::instance().hasGoToTab());
        QCOMPARE(KTextScale::instance().value(), 1.0);
        QVERIFY(!KWindowState::instance().initialised());
        QVERIFY(!KWindowState::instance().window());
        QVERIFY(!KRailMenu::instance().enabled());
        QVERIFY(KHttpTransport::instance().devHosts().isEmpty());
        QVERIFY(!KQrLinks::instance().pending());
        QVERIFY(!VelmarWhatsNew::instance().handledThisRun);
        QVERIFY(!KSession::instance().signedIn());
    }
};

QTEST_MAIN(TestServices)
#include "tst_services.moc"
