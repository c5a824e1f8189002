#include "app_main.h"

#include "core/platform_channels.h"
#include "core/wall_clock.h"
#include "shell/app_start.h"
#include "shell/desk_sidebar.h"
#include "shell/services.h"
#include "ui/theme/font_asset.h"
#include "ui/theme/theme.h"

#include <QMainWindow>

namespace brisel {

void appMain(QMainWindow *window, const QStringList &arguments, const PlatformSetup &platform)
{
    // The first screen needs the font list and the image formats: both are read on workers
    // while the services are made and the session is opened.
    KFontAsset::readFontListAhead();
    // The desktop column's wordmark is decoded there too, which loads the image formats.
    KDeskSidebar::prepareWordmark(window->devicePixelRatioF());
    // The composition root lives as long as the window. A test that made its own keeps it.
    if (!KServices::hasInstance()) {
        auto *services = new KServices(KServices::Options{});
        QObject::connect(window, &QObject::destroyed, [services] { delete services; });
    }
    // A development run against the sample server stood at a time (make run, make qa) shows
    // that time on the televisions' header clocks as the sample's pages do.
    KWallClock::standForDevelopment(qEnvironmentVariable("BRISEL_DEV_HOSTS"),
                                    qEnvironmentVariable("BRISEL_SAMPLE_NOW"));
    if (platform)
        platform(KPlatformChannels::instance());
    // The look is in place before anything shows; the session's language follows at start-up.
    KTheme::apply(QStringLiteral("pt"), KTheme::factor());
    if (!window->centralWidget())
        window->setCentralWidget(new QWidget(window));
    auto *start = new KAppStart(window, arguments);
    start->run();
}

} // namespace brisel
