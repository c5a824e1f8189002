#include "ui/kit/save_bytes.h"

#include <QFileDialog>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

#include <QCoro/QCoroSignal>

namespace {

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

KSaveTargetChooser &saveTargetChooser()
{
    static KSaveTargetChooser chooser;
    return chooser;
}

QCoro::Task<QString> chooseInDialog(QWidget *parent, QString dialogName, QString suggestedName)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent ? parent->window() : nullptr);
    dialog->setObjectName(dialogName);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    dialog->selectFile(suggestedName);
    dialog->open();
    QFileDialog *watched = dialog.data();
    const std::optional<int> result = co_await qCoro(watched, &QDialog::finished);
    const QString path =
        dialog && result == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString();
    if (dialog)
        dialog->deleteLater();
    co_return path;
}

} // namespace

QCoro::Task<KSaveOutcome> kSaveBytesAs(QWidget *parent, QString dialogName, QString suggestedName,
                                       QByteArray bytes)
{
    const KSaveResult result = co_await kSaveBytesTo(parent, std::move(dialogName),
                                                     std::move(suggestedName), std::move(bytes));
    co_return result.outcome;
}

QCoro::Task<KSaveResult> kSaveBytesTo(QWidget *parent, QString dialogName, QString suggestedName,
                                      QByteArray bytes)
{
    const KSaveTargetChooser choose =
        saveTargetChooser() ? saveTargetChooser() : KSaveTargetChooser(chooseInDialog);
    const QString path = co_await choose(parent, std::move(dialogName), std::move(suggestedName));
    if (path.isEmpty())
        co_return KSaveResult{};
    co_return KSaveResult{writeWhole(path, bytes) ? KSaveOutcome::Saved : KSaveOutcome::Failed,
                          path};
}

void kSetSaveTargetChooser(KSaveTargetChooser chooser)
{
    saveTargetChooser() = std::move(chooser);
}
