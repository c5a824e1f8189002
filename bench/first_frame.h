#pragma once

#include "kits/intro/intro.h"
#include "shell/app_start.h"
#include "shell/services.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QString>

#include <functional>

/// One launch: a composition root over `dataDir`, the start-up into a 1280 × 800 window, up to
/// its first painted frame; answers the nanoseconds that took. `atFirstFrame` runs right after
/// it, while everything still lives.
inline qint64 kIntroFirstFrameNs(const QString &dataDir,
                                 const std::function<void()> &atFirstFrame = {})
{
    VelmarIntro::resetShownForTests();
    QElapsedTimer clock;
    clock.start();
    auto root = KServices::forTests(dataDir);
    QMainWindow window;
    window.resize(1280, 800);
    auto *start = new KAppStart(&window, {});
    kAwait(start->run());
    window.show();
    // One round for the window to appear, one more for it to paint the splash.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const qint64 elapsed = clock.nsecsElapsed();
    if (atFirstFrame)
        atFirstFrame();
    window.hide();
    return elapsed;
}
