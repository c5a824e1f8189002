#include "main_app_window.h"

#include "app_main.h"
#include "app_plugins.h"
#include "core/platform_channels.h"
#include "legacy_data_channel.h"
#include "ui/theme/font_asset.h"

#include <QApplication>

MainAppWindow::MainAppWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("BRISEL"));
    resize(1280, 820);
}

void MainAppWindow::start(const QStringList &arguments, Entry entry)
{
    const QRect frame = geometry();
    entry(this, arguments, [arguments](KPlatformChannels &registry) {
        registerAppPlugins(registry);
        KLegacyDataChannel::install(registry, arguments);
    });
    // App's content may ask for another size; the window keeps its frame until App places it
    // itself (which shows it).
    if (!isVisible()) {
        setGeometry(frame);
        show();
    }
}

int runnerMain(int argc, char **argv)
{
    // The font set-up is the longest step of the first screen's way: it starts first of all.
    KFontAsset::setUpFontsAhead();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("BRISEL"));
    QApplication::setOrganizationName(QStringLiteral("VELMAR"));
    QApplication::setDesktopFileName(QStringLiteral("com.velmar.brisel"));
    QApplication::setQuitOnLastWindowClosed(true);

    MainAppWindow window;
    window.start(QCoreApplication::arguments(), brisel::appMain);
    return app.exec();
}
