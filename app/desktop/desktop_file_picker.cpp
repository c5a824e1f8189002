/*
 * Registers a factory for the desktop picker while the program's static objects are initialised,
 * and turns a file dialog's signals into one awaited result. An empty list means that the user
 * cancelled or that the dialog was destroyed with its parent window.
 */
#include "desktop/desktop_file_picker.h"

#include "ui/runtime/completion.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

namespace {

[[maybe_unused]] const bool kDesktopPickerInstalled = [] {
    KFilePicker::setPlatformFactory([] { return std::make_unique<KDesktopFilePicker>(); });
    return true;
}();

} // namespace

QCoro::Task<QStringList> KDesktopFilePicker::choose(KPickOptions options)
{
    // The parent window may delete the dialog during the wait, so the pointer is tested again
    // before the selection is read.
    QPointer<QFileDialog> dialog = new QFileDialog(QApplication::activeWindow());
    dialog->setObjectName(QString::fromLatin1(kDialogKey));
    // The selection is read after the dialog has closed, so closing must not delete it.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setWindowTitle(options.title);
    dialog->setFileMode(options.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters(KFilePicker::filtersFor(options));
    if (!options.directory.isEmpty())
        dialog->setDirectory(options.directory);
    // Finished, or gone with its window: either way the wait ends.
    KCompletion<int> done;
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [done](int result) { done.complete(result); });
    QObject::connect(dialog, &QObject::destroyed, [done] { done.complete(QDialog::Rejected); });
    dialog->open();
    const int result = co_await done;
    QStringList chosen;
    if (dialog) {
        if (result == QDialog::Accepted)
            chosen = dialog->selectedFiles();
        dialog->deleteLater();
    }
    co_return chosen;
}
