// Start-up and the shell's tab switch. Goals: the intro's first frame under 500 ms after the
// entry starts, a tab switch of the mobile shell under 16 ms (one frame at 60 fps).
#include "bench_support.h"
#include "core/session.h"
#include "first_frame.h"
#include "kits/intro/intro.h"
#include "shell/app_start.h"
#include "shell/brisel_app.h"
#include "shell/mobile_shell.h"
#include "shell/services.h"
#include "test_support.h"
#include "ui/theme/motion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void introFirstFrameAfterLaunch(benchmark::State &state)
{
    for (auto _ : state) {
        // Each pass gets a new, empty profile directory, so nothing stored by one launch can speed
        // up the next.
        QTemporaryDir dir;
        state.SetIterationTime(double(kIntroFirstFrameNs(dir.path())) / 1e9);
    }
}
BENCHMARK(introFirstFrameAfterLaunch)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void tabSwitch(benchmark::State &state)
{
    QTemporaryDir dir;
    auto root = KServices::forTests(dir.path());
    kAwait(KSession::instance().load());
    kjson::Object user;
    user["id"] = 7;
    kAwait(KSession::instance().signIn(QStringLiteral("T"), user));
    KMotion::setFactor(0);
    QWidget window;
    window.resize(899, 800);
    // The window owns the app widget. Locals are destroyed in reverse order, so the window and its
    // widgets go before the services root, and that before the directory.
    auto *app = new BriselApp(false, &window);
    app->resize(899, 800);
    window.show();
    QCoreApplication::processEvents();
    auto *shell = window.findChild<KMobileShell *>();
    if (!shell) {
        state.SkipWithError("the shell did not show");
        return;
    }
    int tab = 0;
    for (auto _ : state) {
        // Starting from 0, the passes go 2, 3, 2, 3 and so on, so each one asks for a tab other
        // than the last.
        tab = tab == 2 ? 3 : 2;
        shell->goToTab(tab);
        QWidget *page = shell->tabPage(tab);
        // repaint() paints before it returns, which puts the page's drawing inside the measured
        // pass; update() would only queue it.
        page->repaint();
    }
}
BENCHMARK(tabSwitch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
