#include "test_support.h"

#include "core/error_hook.h"
#include "kits/intro/intro.h"
#include "kits/intro/velmar_desktop_intro_view.h"
#include "kits/intro/velmar_light_field.h"

#include <QAccessible>
#include <QCoro/QCoroTimer>
#include <QLabel>

#include <cmath>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

struct Run {
    int bootstrapCalls = 0;
    int builds = 0;
    qint64 builtAtMs = -1;
    QList<VelmarIntroTimings> timings;
    QElapsedTimer clock;
};

/// Settings with instant animations and no holds unless a test asks for them.
VelmarIntroSettings quickSettings(Run &run, VelmarIntroSettings::Bootstrap bootstrap)
{
    VelmarIntroSettings s;
    s.bootstrap = std::move(bootstrap);
    s.builder = [&run](QWidget *parent) {
        ++run.builds;
        run.builtAtMs = run.clock.elapsed();
        auto *app = new QLabel(QStringLiteral("app"), parent);
        app->setObjectName(QStringLiteral("test-app"));
        return app;
    };
    s.onAppFirstFrame = [&run](const VelmarIntroTimings &t) { run.timings << t; };
    s.minimumDuration = 0ms;
    s.settleDelay = 0ms;
    s.motionFactor = 0;
    s.language = QStringLiteral("en");
    return s;
}

// Reports four steps `each` apart, then fails when asked to; `ended` (when given) is set after
// the last report.
QCoro::Task<void> steps(std::shared_ptr<VelmarIntroProgress> progress, int *calls,
                        std::chrono::milliseconds each, bool fail, bool *ended = nullptr)
{
    ++*calls;
    for (double step : {0.2, 0.4, 0.6, 0.8}) {
        co_await QCoro::sleepFor(each);
        progress->report(step);
    }
    if (ended)
        *ended = true;
    if (fail)
        throw std::runtime_error("workspace unreadable");
}

} // namespace

class TestVelmarIntro : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { VelmarIntro::resetShownForTests(); }

    void progressOnlyGrows_data()
    {
        QTest::addColumn<QList<double>>("reports");
        QTest::addColumn<double>("expected");
        QTest::addColumn<int>("notifications");
        QTest::newRow("smaller dropped") << QList<double>{0.5, 0.3} << 0.5 << 1;
        QTest::newRow("clamped") << QList<double>{1.7} << 1.0 << 1;
        QTest::newRow("NaN changes nothing") << QList<double>{0.4, std::nan("")} << 0.4 << 1;
        QTest::newRow("negative") << QList<double>{-3.0} << 0.0 << 0;
    }
    void progressOnlyGrows()
    {
        QFETCH(QList<double>, reports);
        VelmarIntroProgress progress;
        int notified = 0;
        connect(&progress, &VelmarIntroProgress::changed, this, [&] { ++notified; });
        for (double r : reports)
            progress.report(r);
        QTEST(progress.value(), "expected");
        QTEST(notified, "notifications");
        progress.dispose();
        progress.report(1.0);
        QTEST(progress.value(), "expected");
    }

    void texts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("device");
        QTest::addColumn<QString>("loading");
        QTest::newRow("pt-BR") << "pt-BR" << QStringList{} << "Carregando o programa…";
        QTest::newRow("zh_TW") << "zh_TW" << QStringList{} << "正在載入程式…";
        QTest::newRow("zh-Hant-HK") << "zh-Hant-HK" << QStringList{} << "正在載入程式…";
        QTest::newRow("zh-CN") << "zh-CN" << QStringList{} << "正在加载程序…";
        QTest::newRow("tl") << " tl " << QStringList{} << "Nilo-load ang programa…";
        QTest::newRow("fr is Japanese") << "fr" << QStringList{} << "プログラムを読み込んでいます…";
        QTest::newRow("fil is Japanese")
            << "fil" << QStringList{} << "プログラムを読み込んでいます…";
        QTest::newRow("device Korean") << "" << QStringList{"ko_KR"} << "프로그램을 불러오는 중…";
        QTest::newRow("device French then Spanish")
            << "" << QStringList{"fr_FR", "es_ES"} << "Cargando el programa…";
        QTest::newRow("device French only")
            << "" << QStringList{"fr_FR"} << "プログラムを読み込んでいます…";
    }
    void texts()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, device);
        QList<QLocale> locales;
        for (const QString &name : device)
            locales << QLocale(name);
        QTEST(VelmarIntroStrings::resolve(language, {}, locales).loading, "loading");
    }

    void overridesComeFirst()
    {
        const VelmarIntroStrings mine{"by", "loading…", "no", "again"};
        QCOMPARE(VelmarIntroStrings::resolve("pt-BR", {{"pt-BR", mine}}, {}), mine);
        QCOMPARE(VelmarIntroStrings::resolve("xx", {{"ja", mine}}, {}), mine);
    }

    void colourise()
    {
        QVERIFY(velmarColourise(1).isIdentity());
        QVERIFY(velmarColourise(3).isIdentity());
        QImage pixel(1, 1, QImage::Format_ARGB32);
        pixel.setPixel(0, 0, qRgba(255, 0, 0, 200));
        const QRgb grey = velmarColourise(0).apply(pixel).pixel(0, 0);
        QCOMPARE(qRed(grey), 54); // 0.2126 × 255
        QCOMPARE(qGreen(grey), 54);
        QCOMPARE(qAlpha(grey), 200);
        const QRgb half = velmarColourise(0.5).apply(pixel).pixel(0, 0);
        QCOMPARE(qRed(half), 155);
        QCOMPARE(qBlue(half), 27);
        QCOMPARE(velmarColourise(std::nan("")).m, velmarColourise(0).m);
    }

    void desktopLayout_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("namePx");
        QTest::addColumn<int>("bottomGap");
        QTest::newRow("1280×500 compact") << QSize(1280, 500) << 88 << 20 << 18;
        QTest::newRow("1280×800") << QSize(1280, 800) << 120 << 24 << 28;
    }
    void desktopLayout()
    {
        QFETCH(QSize, window);
        auto progress = std::make_shared<VelmarIntroProgress>();
        VelmarDesktopIntroView view({VelmarIntroStyle{}, VelmarIntroStrings::resolve("en"),
                                     ":/assets/brand/app-icon-1024.png", "BRISEL", progress, true,
                                     0});
        view.resize(window);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTEST(view.iconSize(), "icon");
        QTEST(view.icon()->width(), "icon");
        auto *name = view.findChild<QLabel *>("velmar-intro-app-name");
        QCOMPARE(name->text(), QStringLiteral("BRISEL"));
        QTEST(name->font().pixelSize(), "namePx");
        auto *row = view.findChild<QWidget *>("velmar-intro-developed-by-row");
        QTEST(view.height() - row->geometry().bottom() - 1, "bottomGap");
        QCOMPARE(row->accessibleName(), QStringLiteral("developed by VELMAR"));
        QCOMPARE(view.findChild<QLabel *>("velmar-intro-loading")->text(),
                 QStringLiteral("Loading the program…"));

        progress->report(0.5);
        QCOMPARE(view.icon()->iconOpacity(), 0.775);
        QCOMPARE(QAccessible::queryAccessibleInterface(view.icon())->text(QAccessible::Value),
                 QStringLiteral("50%"));
        QCOMPARE(QAccessible::queryAccessibleInterface(view.icon())->text(QAccessible::Name),
                 QStringLiteral("BRISEL"));
    }

    void fallbackLightAtItsCentre()
    {
        QImage canvas(400, 400, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        const VelmarLightFrame frame{
            QRectF(146, 56, 108, 192), QPointF(200, 152), QColor(0x007BFF), 0, 1.0, 1.0, 0, 0.3};
        {
            QPainter p(&canvas);
            paintVelmarLight(p, canvas.size(), frame);
        }
        const QColor got = canvas.pixelColor(200, 152);
        QVERIFY2(qAbs(got.red() - 213) <= 1 && qAbs(got.green() - 233) <= 1 && got.blue() == 255,
                 qPrintable(got.name()));
    }

    void lightStopsAfterTheFlashAndShaderFallsBackOnce()
    {
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression("^velmar_intro: light shader unavailable \\(.+\\), "
                                                "gradient fallback$"));
        VelmarLightShader::preload();
        VelmarLightShader::preload();
        QVERIFY(kWaitFor([] { return VelmarLightShader::finished(); }));
        QVERIFY(!VelmarLightShader::available());

        auto progress = std::make_shared<VelmarIntroProgress>();
        qint64 now = 0;
        VelmarDesktopLight light(progress, 120, QColor(0x007BFF), false, true);
        light.resize(1280, 800);
        light.setClock([&] { return now; });
        progress->report(0.4);
        light.tick();
        QCOMPARE(light.displayed(), 0.4 * 0.12);
        progress->report(1.0);
        now = 100;
        light.tick();
        QCOMPARE(light.flash(), 0.0);
        now = 400;
        light.tick();
        QCOMPARE(light.flash(), 0.5);
        QVERIFY(light.ticking());
        now = 700;
        light.tick();
        QVERIFY(!light.ticking());
        const double last = light.displayed();
        light.tick();
        QCOMPARE(light.displayed(), last);
    }

    void splashTimings()
    {
        Run run;
        VelmarIntroSettings s = quickSettings(run, [&run](auto progress) {
            return steps(progress, &run.bootstrapCalls, 25ms, false);
        });
        s.minimumDuration = 800ms;
        s.settleDelay = 350ms;
        s.motionFactor = 1;
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression("^velmar_intro: shown=true bootstrap=\\d+ms "
                                                "onScreen=\\d+ms sound=none$"));
        run.clock.start();
        VelmarIntro intro(s);
        intro.resize(800, 600);
        intro.show();
        QVERIFY(intro.showsSplash());
        QVERIFY(intro.desktopView());
        QVERIFY(kWaitFor([&] { return !run.timings.isEmpty(); }, 5000));
        // Timers never fire early: the app is built after the minimum, the fade after it.
        QVERIFY(run.builtAtMs >= 800);
        QCOMPARE(run.builds, 1);
        QCOMPARE(run.timings.size(), 1);
        const VelmarIntroTimings t = run.timings.first();
        QVERIFY(t.shown);
        QVERIFY(t.bootstrap >= 100ms);
        QVERIFY(t.onScreen >= 1050ms);
        QCOMPARE(intro.phase(), VelmarIntro::Phase::app);
        QCOMPARE(intro.progress()->value(), 1.0);
        QVERIFY(!intro.findChild<QWidget *>("velmar-intro-overlay"));

        // A second intro in the same process is never shown.
        Run second;
        VelmarIntro again(quickSettings(second, [&second](auto progress) {
            return steps(progress, &second.bootstrapCalls, 0ms, false);
        }));
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression("velmar_intro: shown=false .* onScreen=0ms"));
        again.show();
        QVERIFY(!again.showsSplash());
        QVERIFY(!again.desktopView());
        QVERIFY(kWaitFor([&] { return !second.timings.isEmpty(); }));
        QVERIFY(!second.timings.first().shown);
        QCOMPARE(second.timings.first().onScreen, 0ms);
        QVERIFY(second.timings.first().toString().startsWith("VelmarIntroTimings(shown: false"));
    }

    void failureAndRetry_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("failed");
        QTest::addColumn<QString>("retry");
        QTest::newRow("en") << "en"
                            << "Could not start"
                            << "Try again";
        QTest::newRow("ja") << "ja"
                            << "起動できませんでした"
                            << "再試行";
    }
    void failureAndRetry()
    {
        QFETCH(QString, language);
        Run run;
        bool fail = true;
        QStringList contexts;
        const int hook = KErrorHook::addListener(
            [&](const QString &context, std::exception_ptr) { contexts << context; });
        VelmarIntroSettings s = quickSettings(run, [&run, &fail](auto progress) {
            return steps(progress, &run.bootstrapCalls, 0ms, fail);
        });
        s.language = language;
        VelmarIntro intro(s);
        intro.show();
        QVERIFY(kWaitFor([&] { return intro.hasError(); }));
        QCOMPARE(contexts, QStringList{"running the app bootstrap"});
        QCOMPARE(intro.progress()->value(), 0.8);
        QVERIFY(intro.errorView());
        QTEST(intro.findChild<QLabel *>("velmar-intro-error")->text(), "failed");
        auto *retry = intro.findChild<QAbstractButton *>("velmar-intro-retry");
        QTEST(retry->text(), "retry");

        retry->click();
        QCOMPARE(intro.progress()->value(), 0.0);
        QVERIFY(!intro.hasError());
        QVERIFY(kWaitFor([&] { return intro.hasError(); }));
        QCOMPARE(run.bootstrapCalls, 2);
        QCOMPARE(run.builds, 0);

        fail = false;
        intro.findChild<QAbstractButton *>("velmar-intro-retry")->click();
        QVERIFY(kWaitFor([&] { return !run.timings.isEmpty(); }));
        QCOMPARE(run.bootstrapCalls, 3);
        QCOMPARE(run.builds, 1);
        QVERIFY(run.timings.first().shown);
        KErrorHook::remove(hook);
    }

    void removedMidBootstrapCallsNothing()
    {
        Run run;
        int hookCalls = 0;
        const int hook =
            KErrorHook::addListener([&](const QString &, std::exception_ptr) { ++hookCalls; });
        std::shared_ptr<VelmarIntroProgress> kept;
        bool ended = false;
        auto intro =
            std::make_unique<VelmarIntro>(quickSettings(run, [&run, &kept, &ended](auto progress) {
                kept = progress;
                return steps(progress, &run.bootstrapCalls, 20ms, true, &ended);
            }));
        intro->show();
        QVERIFY(kWaitFor([&] { return kept && kept->value() >= 0.2; }));
        intro.reset();
        QVERIFY(kept->disposed());
        // The bootstrap runs to its end (and its failure) after the intro went.
        QVERIFY(kWaitFor([&] { return ended; }));
        kDrainEvents();
        QCOMPARE(kept->value(), 0.2);
        QCOMPARE(run.builds, 0);
        QVERIFY(run.timings.isEmpty());
        QCOMPARE(hookCalls, 0);
        KErrorHook::remove(hook);
    }

    void disabledShowsNoSplash()
    {
        Run run;
        VelmarIntroSettings s = quickSettings(run, [&run](auto progress) {
            return steps(progress, &run.bootstrapCalls, 0ms, false);
        });
        s.enabled = false;
        s.minimumDuration = 5000ms;
        s.settleDelay = 5000ms;
        VelmarIntro intro(s);
        intro.show();
        QVERIFY(!intro.desktopView());
        QVERIFY(kWaitFor([&] { return !run.timings.isEmpty(); }, 2000));
        QCOMPARE(run.timings.first().onScreen, 0ms);
        QVERIFY(intro.appView());
    }
};

QTEST_MAIN(TestVelmarIntro)
#include "tst_velmar_intro.moc"
