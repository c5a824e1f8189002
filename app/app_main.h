#pragma once

#include <QStringList>

class QMainWindow;

namespace brisel {

/// The entry point of the App library. The runner calls it once, after creating
/// `QApplication` and the main window, with the launch arguments unchanged. UI thread.
void appMain(QMainWindow *window, const QStringList &arguments);

} // namespace brisel
