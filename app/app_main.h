#pragma once

#include <QStringList>

#include <functional>

class KPlatformChannels;
class QMainWindow;

namespace brisel {

/// Registers the runner's platform plug-ins and channels on the composition root's.
using PlatformSetup = std::function<void(KPlatformChannels &channels)>;

/// The entry point of the App library. The runner calls it once, after creating
/// `QApplication` and the main window, with the launch arguments unchanged; `platform` runs
/// as soon as the composition root stands, before anything starts. UI thread.
void appMain(QMainWindow *window, const QStringList &arguments, const PlatformSetup &platform = {});

} // namespace brisel
