/*
 * Builds the composition root twice in one process and checks that nothing set through the first
 * can be seen through the second. The services are reached through static accessors that answer
 * for the root now alive, so a root has to exist before they are used. Each test keeps its first
 * root in an inner block: the closing brace destroys it, and the checks after that brace are the
 * point of the test. The first test covers the services' state, the second the message hook of the
 * error log.
 */
#include "test_support.h"

#include "core/http_transport.h"
#include "core/platform_channels.h"
#include "core/reader_translation_events.h"
#include "core/session.h"
#include "desktop/desk_tray.h"
#include "desktop/file_drop.h"
#include "desktop/platform_brightness.h"
#include "desktop/qa_shot.h"
#include "desktop/window_state.h"
#include "foundation/store_update.h"
#include "kits/notify/push_backend.h"
#include "kits/report/report.h"
#include "kits/whats_new/whats_new.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "nav/qr_links.h"
#include "screens/calendar/calendar_screen.h"
#include "screens/menus/model/rail_menu.h"
#include "shell/services.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/reduced_motion.h"
#include "ui/theme/text_scale.h"
#include "ui/timers/tab_focus.h"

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
        // The window is declared outside the block, so it outlives the first root, and so do the
        // navigator and the page parented to it. The services therefore go away while widgets once
        // registered with them still exist.
        QMainWindow window;
        {
            // Locals are destroyed in reverse order, so the root goes before its folder does.
            // Declared the other way round, the services would shut down with their folder already
            // removed.
            QTemporaryDir dir;
            auto first = KServices::forTests(dir.path());
            QVERIFY(KServices::hasInstance());
            // The addresses are compared, not the values: the accessor must hand out the root's
            // own hub and not a separate static one.
            QCOMPARE(&KHub::instance(), &first->hub());
            // From here on each service is moved off its starting value, so that a leftover would
            // show in the second root. The 5 given here is read back as the notifications badge
            // below, where a fresh hub gives 0.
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
            // The process-wide objects of the platform, the shell and the areas.
            KTabFocus::instance()->select(3);
            KPlatformChannels::instance().registerPlugin(QStringLiteral("app_links"));
            KPlatformChannels::instance().setHandler(
                QStringLiteral("c"),
                [](const QString &, const QVariant &) { return KChannelReply::success(1); });
            auto *page = new QWidget(&window);
            KFileDrop::instance().add(page, [](const QList<RPickedFile> &) {});
            KCalRequestedView::instance().request(QStringLiteral("list"));
            VelmarErrorLog::instance().record(QStringLiteral("E"), QStringLiteral("broken"));
            KQaShot::instance().parse({QStringLiteral("--qa-shot=") + dir.path()});
            QVERIFY(KQaShot::instance().enabled());
            KPlatformBrightness::setOverride(KBrightness::dark);
            QVERIFY(KPlatformBrightness::dark());
            // Declared after the root, the listener is destroyed before it, so the events object
            // is still there when its listener goes.
            QObject listener;
            KReaderTranslationEvents::instance().add(&listener, [] {});
            QCOMPARE(KReaderTranslationEvents::instance().listenerCount(), 1);
            QVERIFY(KRouteObserver::instance());
            QVERIFY(KReducedMotion::hasInstance());
            QVERIFY(KDeskTray::hasInstance());
            QVERIFY(KAppUpdate::hasInstance());
            QVERIFY(VelmarPush::hasInstance());
            QVERIFY(WhatsNewImageCache::hasInstance());
        }
        // None of them outlives its root; without one, the observers are absent and the
        // brightness reads the palette again.
        QVERIFY(!KRouteObserver::instance());
        // Accessors that return a pointer are tested for null. Those that return a reference
        // cannot express absence, so they are asked through hasInstance() instead.
        QVERIFY(!KTabFocus::instance());
        QVERIFY(!KPlatformBrightness::instance());
        QVERIFY(!KReducedMotion::hasInstance());
        QVERIFY(!KPlatformChannels::hasInstance());
        QVERIFY(!KReaderTranslationEvents::hasInstance());
        QVERIFY(!KFileDrop::hasInstance());
        QVERIFY(!KDeskTray::hasInstance());
        QVERIFY(!KQaShot::hasInstance());
        QVERIFY(!KAppUpdate::hasInstance());
        QVERIFY(!KCalRequestedView::hasInstance());
        QVERIFY(!VelmarPush::hasInstance());
        QVERIFY(!WhatsNewImageCache::hasInstance());
        QVERIFY(!VelmarErrorLog::hasInstance());
        QVERIFY(!KServices::hasInstance());
        QVERIFY(!KHub::hasInstance());
        QVERIFY(!KNav::hasInstance());
        QVERIFY(!KTextScale::hasInstance());
        QVERIFY(!KWindowState::hasInstance());
        QVERIFY(!KSession::hasInstance());

        QTemporaryDir dir;
        // The second root gets a folder of its own, so nothing the first one wrote to disk can
        // explain a value found below. What is compared is state held in memory.
        auto second = KServices::forTests(dir.path());
        QCOMPARE(KHub::instance().badge("notifications"), 0);
        QVERIFY(!KHub::instance().loaded());
        QVERIFY(!KNav::instance().rootNavigator());
        QVERIFY(!KNav::instance().hasGoToTab());
        // The first root set 1.3, so 1.0 here is the new object's starting value.
        QCOMPARE(KTextScale::instance().value(), 1.0);
        QVERIFY(!KWindowState::instance().initialised());
        QVERIFY(!KWindowState::instance().window());
        QVERIFY(!KRailMenu::instance().enabled());
        QVERIFY(KHttpTransport::instance().devHosts().isEmpty());
        QVERIFY(!KQrLinks::instance().pending());
        QVERIFY(!VelmarWhatsNew::instance().handledThisRun);
        QVERIFY(!KSession::instance().signedIn());
        QCOMPARE(KTabFocus::instance()->index(), 0);
        QVERIFY(KPlatformChannels::instance().plugins().isEmpty());
        QVERIFY(!KPlatformChannels::instance().answers(QStringLiteral("c")));
        QVERIFY(!KFileDrop::instance().visibleTarget());
        QVERIFY(!KCalRequestedView::instance().value());
        QVERIFY(VelmarErrorLog::instance().lastError().isEmpty());
        QVERIFY(!KQaShot::instance().enabled());
        QVERIFY(!KQaShot::instance().qaMode());
        QCOMPARE(KReaderTranslationEvents::instance().listenerCount(), 0);
        // The first root's dark override went with it, and without an override the answer would
        // depend on the palette of the machine running the test. Setting light makes the result
        // the same everywhere and shows that the new root takes an override of its own.
        KPlatformBrightness::setOverride(KBrightness::light);
        QVERIFY(!KPlatformBrightness::dark());
    }

    void theErrorLogHooksReachOnlyTheLiveLog()
    {
        {
            QTemporaryDir dir;
            auto first = KServices::forTests(dir.path());
            // Qt's message handler belongs to the whole process while the log belongs to a root,
            // so the hook must cope with the log it feeds being destroyed.
            VelmarErrorLog::instance().install();
            qWarning("first root's warning");
            QVERIFY(VelmarErrorLog::instance().tail().contains("first root's warning"));
        }
        // No root: a warning goes nowhere (and nothing crashes).
        qWarning("warning between roots");
        QTemporaryDir dir;
        auto second = KServices::forTests(dir.path());
        // The first root's install must not count for the second: the new log starts uninstalled,
        // and the warning that follows leaves it empty.
        QVERIFY(!VelmarErrorLog::instance().installed());
        qWarning("before the second install");
        QVERIFY(VelmarErrorLog::instance().tail().isEmpty());
        // Installing again hooks the new log without chaining the handlers twice.
        VelmarErrorLog::instance().install();
        qWarning("second root's warning");
        const QStringList lines = VelmarErrorLog::instance().lines();
        // Three warnings have been raised since the first root's, counting this one, but only the
        // last came after the second install. A size of 1 rules out both the earlier ones and a
        // second copy from a handler chained twice.
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().contains("second root's warning"));
    }
};

QTEST_MAIN(TestServices)
#include "tst_services.moc"
