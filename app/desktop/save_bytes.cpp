/*
 * Asks the user for a file name in a save dialog, without blocking the event loop, and writes the
 * bytes there whole or not at all.
 */
#include "desktop/save_bytes.h"

#include <QFileDialog>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

#include <QCoro/QCoroSignal>

namespace {

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

QCoro::Task<KSaveOutcome> kSaveBytesAs(QWidget *parent, QString dialogName, QString suggestedName,
                                       QByteArray bytes)
{
    // The parent window may delete the dialog during the wait; the QPointer then turns null, and
    // the outcome is Cancelled.
    QPointer<QFileDialog> dialog = new QFileDialog(parent ? parent->window() : nullptr);
    dialog->setObjectName(dialogName);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    dialog->selectFile(suggestedName);
    dialog->open();
    QFileDialog *watched = dialog.data();
    const std::optional<int> result = co_await qCoro(watched, &QDialog::finished);
    const QString path = dialog && result == QDialog::Accepted
                             ? dialog->selectedFiles().value(0)
                             : QString();
    if (dialog)
        dialog->deleteLater();
    if (path.isEmpty())
        co_return KSaveOutcome::Cancelled;
    co_return writeWhole(path, bytes) ? KSaveOutcome::Saved : KSaveOutcome::Failed;
}
