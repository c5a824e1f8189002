/*
 * Tests the intro end to end: progress value, texts, colour matrix, desktop view, light drawing
 * and the whole VelmarIntro run. The VelmarIntro tests share one pattern: a Run collects what
 * happens, quickSettings() wires it into the settings, and steps() plays the bootstrap that
 * reports progress and then ends or throws. The light is checked as pixels, from the CPU renderer,
 * the gradient fallback and, where OpenGL exists, the fragment shader. Some state belongs to the
 * process, namely whether an intro was already shown, the light shader's status and the error hook
 * listeners, so tests reset it or remove what they added.
 */
#include "test_support.h"

#include "core/error_hook.h"
#include "kits/intro/intro.h"
#include "kits/intro/velmar_desktop_intro_view.h"
#include "kits/intro/velmar_light_field.h"

#include <QAccessible>
#include <QCoro/QCoroTimer>
#include <QFile>
#include <QLabel>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QVector2D>

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// What one intro did, filled in by the callbacks from quickSettings(). Those callbacks hold a
// reference to it, so a Run is declared before its VelmarIntro and is destroyed after it. A
// non-empty `timings` is the signal tests wait for: the app has had its first frame.
struct Run {
    int bootstrapCalls = 0;
    int builds = 0;
    // Stays at -1 until the builder has run.
    qint64 builtAtMs = -1;
    QList<VelmarIntroTimings> timings;
    QElapsedTimer clock;
};

/// Settings with instant animations and no holds unless a test asks for them.
VelmarIntroSettings quickSettings(Run &run, VelmarIntroSettings::Bootstrap bootstrap)
{
    VelmarIntroSettings s;
    s.bootstrap = std::move(bootstrap);
    // The label gets the parent it is handed, so Qt's parent ownership deletes it and the test
    // keeps no pointer.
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
    // A fixed language keeps the texts independent of the locale of the machine that runs the
    // tests.
    s.language = QStringLiteral("en");
    return s;
}

// Reports four steps `each` apart, then fails when asked to; `ended` (when given) is set after
// the last report.
QCoro::Task<void> steps(std::shared_ptr<VelmarIntroProgress> progress, int *calls,
                        std::chrono::milliseconds each, bool fail, bool *ended = nullptr)
{
    // A QCoro::Task starts at once, so the call is counted before the first sleep. The bootstrap
    // lambdas are plain functions that return this task, not coroutines themselves: `progress` is
    // copied into the coroutine's own frame, while `calls` and `ended` must point to variables
    // that outlive it.
    ++*calls;
    // Stops at 0.8 on purpose: a finished intro reads 1.0, which then has to come from the intro
    // itself, and a failed one still shows 0.8.
    for (double step : {0.2, 0.4, 0.6, 0.8}) {
        co_await QCoro::sleepFor(each);
        progress->report(step);
    }
    // Has to come before the throw, or a failing run would never be seen to end.
    if (ended)
        *ended = true;
    if (fail)
        throw std::runtime_error("workspace unreadable");
}

} // namespace

class TestVelmarIntro : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every test function and every data row. Without it only the first
    // intro of the process would show a splash, and the second row of failureAndRetry, which
    // expects `shown` to be true, would fail.
    void init() { VelmarIntro::resetShownForTests(); }

    void progressOnlyGrows_data()
    {
        QTest::addColumn<QList<double>>("reports");
        QTest::addColumn<double>("expected");
        QTest::addColumn<int>("notifications");
        // `notifications` counts changes, not calls: 0.5 then 0.3 makes two reports but one
        // signal, since the value stays at 0.5.
        QTest::newRow("smaller dropped") << QList<double>{0.5, 0.3} << 0.5 << 1;
        QTest::newRow("clamped") << QList<double>{1.7} << 1.0 << 1;
        QTest::newRow("NaN changes nothing") << QList<double>{0.4, std::nan("")} << 0.4 << 1;
        // -3.0 ends at 0.0, the value it started with, so there is nothing to notify.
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
        // After dispose() a report must do nothing: 1.0 would raise the value in every row but the
        // clamped one, yet `expected` still holds. removedMidBootstrapCallsNothing() relies on the
        // same rule.
        progress.dispose();
        progress.report(1.0);
        QTEST(progress.value(), "expected");
    }

    // The languages accept both separators, as in zh_TW and zh-Hant-HK, and surrounding blanks, as
    // in " tl ". Taiwan and Hant give the traditional text, zh-CN the simplified one. A language
    // without texts ends in Japanese.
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
        // The device list is walked in order: French has no texts and is passed over, so Spanish
        // wins. With French alone the walk runs out and Japanese is left.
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
        // "xx" has no texts and falls back to Japanese, and the override for "ja" is used there
        // too: overrides apply to the language finally chosen, not just to the one asked for.
        QCOMPARE(VelmarIntroStrings::resolve("xx", {{"ja", mine}}, {}), mine);
    }

    // The argument runs from 0 (grey) to 1 (unchanged); 3 acts as 1 and NaN as 0. Alpha is kept at
    // 200 throughout.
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
        // Halfway between colour and grey: red is (255 + 54.2) / 2, about 155, and blue is (0 +
        // 54.2) / 2, about 27.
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
        // The height picks the sizes here, as both windows are 1280 wide: 500 gives the compact
        // set, 800 the full one.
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
        // The geometry below is read only once the window is exposed, when the layout has been
        // applied.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTEST(view.iconSize(), "icon");
        QTEST(view.icon()->width(), "icon");
        auto *name = view.findChild<QLabel *>("velmar-intro-app-name");
        QCOMPARE(name->text(), QStringLiteral("BRISEL"));
        QTEST(name->font().pixelSize(), "namePx");
        auto *row = view.findChild<QWidget *>("velmar-intro-developed-by-row");
        // QRect::bottom() is the last row inside the rectangle, hence the extra -1. In the 500 px
        // window a gap of 18 means bottom() is 481: 500 - 481 - 1 = 18.
        QTEST(view.height() - row->geometry().bottom() - 1, "bottomGap");
        QCOMPARE(row->accessibleName(), QStringLiteral("developed by VELMAR"));
        QCOMPARE(view.findChild<QLabel *>("velmar-intro-loading")->text(),
                 QStringLiteral("Loading the program…"));

        // No event loop runs between the report and the checks, so the view must take over the new
        // value directly. The icon shows progress through its opacity and gives it to screen
        // readers as a percentage.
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
            // The inner block ends the painter before the canvas is read.
            QPainter p(&canvas);
            paintVelmarLight(p, canvas.size(), frame);
        }
        const QColor got = canvas.pixelColor(200, 152);
        // Blue 0x007BFF at about 16.5% over white: red 255 × 0.835 is about 213, green 255 - 132 ×
        // 0.165 about 233, and blue stays 255 because both colours have it full.
        QVERIFY2(qAbs(got.red() - 213) <= 1 && qAbs(got.green() - 233) <= 1 && got.blue() == 255,
                 qPrintable(got.name()));
    }

    void computedLight_data()
    {
        QTest::addColumn<double>("flash");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<int>("green");
        // 45 px from the centre, on a ray's crest (18 degrees below the horizontal) and in its
        // trough (18 degrees above): the rays take the glow down to 0.82 of itself between them.
        QTest::newRow("ray crest") << 0.0 << QPoint(242, 165) << 21 << 10;
        QTest::newRow("ray trough") << 0.0 << QPoint(242, 138) << 17 << 8;
        QTest::newRow("past the glow") << 0.0 << QPoint(200, 250) << 0 << 0;
        // At 98 px below the centre the glow is already 0, so at 148 px the 22 comes from the
        // flash alone. Over the crest the flash lifts alpha from 21 to 66.
        QTest::newRow("flash past the glow") << 0.5 << QPoint(200, 300) << 22 << 10;
        QTest::newRow("flash over the crest") << 0.5 << QPoint(242, 165) << 66 << 32;
        QTest::newRow("past the flash") << 0.5 << QPoint(200, 395) << 0 << 0;
    }

    void computedLight()
    {
        QFETCH(double, flash);
        QFETCH(QPoint, pixel);
        QFETCH(int, alpha);
        QFETCH(int, green);
        const VelmarLightFrame frame{QRectF(146, 56, 108, 192),
                                     QPointF(200, 152),
                                     QColor(0x007BFF),
                                     0,
                                     1.0,
                                     1.0,
                                     flash,
                                     0.3};
        const QImage image = renderVelmarLightOnCpu(frame, QSizeF(400, 400), QSize(400, 400));
        const QRgb got = image.pixel(pixel);
        // The channels are premultiplied: the colour has full blue, so blue equals alpha, red is
        // 0, and green is alpha × 123 / 255, for example 21 giving about 10. One step either way
        // is left for rounding.
        QVERIFY2(qAbs(qAlpha(got) - alpha) <= 1 && qAbs(qGreen(got) - green) <= 1 &&
                     qRed(got) == 0 && qAbs(qBlue(got) - alpha) <= 1,
                 qPrintable(QStringLiteral("%1").arg(got, 8, 16)));
    }

    void computedLightMatchesTheShader()
    {
        // Needs a GL context (a display), which the test runner does not give.
        QOffscreenSurface surface;
        surface.create();
        QOpenGLContext context;
        // The order matters: each call needs the one before it to have worked, and everything
        // below needs a current context.
        if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface))
            QSKIP("no OpenGL here");
        QFile source(QStringLiteral(":/packages/velmar_intro/shaders/velmar_light.frag"));
        // The resource may sit under either path. A failed open leaves the file closed, so line by
        // line the second name is tried only then, and the check below opens it.
        if (!source.open(QIODevice::ReadOnly))
            source.setFileName(QStringLiteral(":/shaders/velmar_light.frag"));
        QVERIFY(source.isOpen() || source.open(QIODevice::ReadOnly));
        QOpenGLShaderProgram program;
        QVERIFY(program.addShaderFromSourceCode(
            QOpenGLShader::Vertex, "attribute highp vec2 aPos;\n"
                                   "void main() { gl_Position = vec4(aPos, 0.0, 1.0); }\n"));
        QVERIFY(program.addShaderFromSourceCode(QOpenGLShader::Fragment, source.readAll()));
        // An attribute location only takes effect at the next link, so it is bound before link().
        program.bindAttributeLocation("aPos", 0);
        QVERIFY(program.link());
        // Both sides shrink by 0.375 (1280 to 480, 800 to 300), so the picture is smaller but not
        // distorted.
        const QSize target(480, 300);
        const QSizeF canvas(1280, 800);
        QOpenGLFramebufferObject fbo(target);
        for (const double flash : {0.0, 0.3}) {
            const VelmarLightFrame frame{QRectF(586, 218, 108, 192),
                                         QPointF(640, 314),
                                         QColor(0x007BFF),
                                         1.25,
                                         0.9,
                                         0.8,
                                         flash,
                                         0.3};
            fbo.bind();
            QOpenGLFunctions *gl = context.functions();
            gl->glViewport(0, 0, target.width(), target.height());
            gl->glClearColor(0, 0, 0, 0);
            gl->glClear(GL_COLOR_BUFFER_BIT);
            // The same frame as above, flattened in the order the shader's `u` array expects:
            // canvas size, rectangle, colour, then 0.3, 1.25, 0.9, 0.8, the flash and the centre.
            // A change to `frame` has to be repeated here, or the two pictures show different
            // lights.
            const GLfloat values[16] = {1280,  800,
                                        586,   218,
                                        108,   192,
                                        0,     GLfloat(0x7B / 255.0),
                                        1,     0.3f,
                                        1.25f, 0.9f,
                                        0.8f,  GLfloat(flash),
                                        640,   314};
            // Four corners drawn as a strip cover the whole target. The attribute points straight
            // at this array, so it must stay alive until the draw call.
            const GLfloat quad[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
            program.bind();
            program.setUniformValueArray("u", values, 16, 1);
            program.setUniformValue("uTarget", QVector2D(target.width(), target.height()));
            program.enableAttributeArray(0);
            program.setAttributeArray(0, GL_FLOAT, quad, 2);
            gl->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            program.release();
            // toImage() turns GL's bottom-up rows the right way round, and the conversion gives
            // both images the same premultiplied layout, so channels can be compared pixel by
            // pixel.
            const QImage shaded =
                fbo.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            fbo.release();
            const QImage computed = renderVelmarLightOnCpu(frame, canvas, target);
            // Guards against two blank images agreeing. The centre (640, 314) × 0.375 is (240,
            // 117.75), so this pixel lies in the bright part.
            QVERIFY(qAlpha(shaded.pixel(240, 118)) > 10);
            int worst = 0;
            for (int y = 0; y < target.height(); ++y) {
                for (int x = 0; x < target.width(); ++x) {
                    const QRgb a = shaded.pixel(x, y);
                    const QRgb b = computed.pixel(x, y);
                    worst = std::max({worst, qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)),
                                      qAbs(qBlue(a) - qBlue(b)), qAbs(qAlpha(a) - qAlpha(b))});
                }
            }
            QVERIFY2(worst <= 1,
                     qPrintable(QStringLiteral("flash %1: off by %2").arg(flash).arg(worst)));
        }
        context.doneCurrent();
    }

    void aMachineWithoutAGraphicsDeviceComputesTheLight()
    {
        VelmarLightShader::resetForTests([] { return false; });
        VelmarLightShader::preload();
        // preload() may finish later, so the outcome is read only after finished() turns true.
        QVERIFY(kWaitFor([] { return VelmarLightShader::finished(); }));
        QVERIFY(VelmarLightShader::available());
        QVERIFY(VelmarLightShader::onCpu());
        const std::unique_ptr<VelmarLightShaderInstance> shader = VelmarLightShader::instance();
        QVERIFY(shader);
        const VelmarLightFrame frame{
            QRectF(146, 56, 108, 192), QPointF(200, 152), QColor(0x007BFF), 0, 1.0, 1.0, 0, 0.3};
        QCOMPARE(shader->render(frame, QSizeF(400, 400), QSize(400, 400)),
                 renderVelmarLightOnCpu(frame, QSizeF(400, 400), QSize(400, 400)));
        // A view paints the computed frame, not the gradient fallback: the rays show.
        auto progress = std::make_shared<VelmarIntroProgress>();
        progress->report(1.0);
        VelmarDesktopLight light(progress, 120, QColor(0x007BFF), false, true);
        light.resize(400, 400);
        // The flash is timed by this clock, so a clock that stands still holds it at its start
        // while the ticks bring up the glow. One tick covers 12% of the gap to the reported
        // progress; at that rate 60 ticks leave about 0.05% of it.
        light.setClock([] { return 0; });
        for (int i = 0; i < 60; ++i)
            light.tick();
        QImage painted(400, 400, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::white);
        light.render(&painted);
        // Pixel centres lie half a pixel in, so rows 13 and -14 are 13.5 px below and above the
        // centre: equally far away. A glow that depends on distance alone would paint both alike;
        // with rays the crest is bluer and so has less red over white.
        const QPoint crest = light.frame().center.toPoint() + QPoint(42, 13);
        const QPoint trough = light.frame().center.toPoint() + QPoint(42, -14);
        QVERIFY2(painted.pixelColor(crest).red() < painted.pixelColor(trough).red(),
                 qPrintable(painted.pixelColor(crest).name() + u' ' +
                            painted.pixelColor(trough).name()));
        // The shader state is static and outlives this test, so the device check set above is
        // taken out again.
        VelmarLightShader::resetForTests({});
    }

    void lightStopsAfterTheFlashAndShaderFallsBackOnce()
    {
        // A machine with a graphics device whose GL does not start.
        VelmarLightShader::resetForTests([] { return true; });
        // Must be announced before preload(); Qt Test fails the test if the message never comes.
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
        // One tick from 0 covers 12% of the way to the reported 0.4, which is 0.048.
        QCOMPARE(light.displayed(), 0.4 * 0.12);
        progress->report(1.0);
        now = 100;
        // The first tick that sees full progress starts the flash, at 100 ms. It lasts 600 ms: at
        // 400 it is (400 - 100) / 600 = 0.5, and at 700 it is over and the ticking ends.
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
        // A stray tick after the end must leave the light as it is.
        light.tick();
        QCOMPARE(light.displayed(), last);
    }

    void splashTimings()
    {
        Run run;
        // Four steps of 25 ms make a bootstrap of at least 100 ms, well under the 800 ms minimum,
        // so the minimum decides when the app is built.
        VelmarIntroSettings s = quickSettings(run, [&run](auto progress) {
            return steps(progress, &run.bootstrapCalls, 25ms, false);
        });
        s.minimumDuration = 800ms;
        s.settleDelay = 350ms;
        s.motionFactor = 1;
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression("^velmar_intro: shown=true bootstrap=\\d+ms "
                                                "onScreen=\\d+ms sound=none$"));
        // The builder reads this clock, so it runs before the intro exists.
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
        // The 800 ms minimum plus at least 250 ms more before the splash is gone.
        QVERIFY(t.onScreen >= 1050ms);
        QCOMPARE(intro.phase(), VelmarIntro::Phase::app);
        QCOMPARE(intro.progress()->value(), 1.0);
        QVERIFY(!intro.findChild<QWidget *>("velmar-intro-overlay"));

        // A second intro in the same process is never shown.
        Run second;
        // Made without another resetShownForTests(), so it meets the mark left by the first intro.
        // The bootstrap and the builder still run; only the splash is left out.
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
        // The listener holds references to locals and the hook is shared by the process, so it is
        // removed before the test returns.
        const int hook = KErrorHook::addListener(
            [&](const QString &context, std::exception_ptr) { contexts << context; });
        // `fail` is read when the bootstrap is called and passed on by value, so changing it
        // affects the next attempt, not a running one.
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
        // The new attempt starts from 0.0 even though progress otherwise only grows. It can be
        // read here because steps() sleeps before its first report, and no event loop has run
        // since the click.
        QCOMPARE(intro.progress()->value(), 0.0);
        QVERIFY(!intro.hasError());
        QVERIFY(kWaitFor([&] { return intro.hasError(); }));
        QCOMPARE(run.bootstrapCalls, 2);
        QCOMPARE(run.builds, 0);

        fail = false;
        // Looked up again, as the earlier button need not survive a retry.
        intro.findChild<QAbstractButton *>("velmar-intro-retry")->click();
        QVERIFY(kWaitFor([&] { return !run.timings.isEmpty(); }));
        QCOMPARE(run.bootstrapCalls, 3);
        QCOMPARE(run.builds, 1);
        QVERIFY(run.timings.first().shown);
        KErrorHook::remove(hook);
    }

    // Deleting the intro cannot stop the coroutine already running, so its later reports and its
    // exception must have no effect: no value change, no app, no timings, no error hook.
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
                // This copy keeps the progress object alive after the intro, so its state can
                // still be read.
                kept = progress;
                return steps(progress, &run.bootstrapCalls, 20ms, true, &ended);
            }));
        intro->show();
        QVERIFY(kWaitFor([&] { return kept && kept->value() >= 0.2; }));
        intro.reset();
        QVERIFY(kept->disposed());
        // The bootstrap runs to its end (and its failure) after the intro went.
        QVERIFY(kWaitFor([&] { return ended; }));
        // Gives anything queued by the failure a chance to run before the counts are checked.
        kDrainEvents();
        // The reports of 0.4, 0.6 and 0.8 came after the disposal and were dropped.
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
        // Both holds are longer than the 2000 ms wait below, so the test passes only if a disabled
        // intro ignores them.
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
