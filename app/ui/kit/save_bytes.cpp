#include "ui/kit/save_bytes.h"

#include "core/api_error.h"
#include "core/attempt.h"
#include "ui/kit/confirm.h"

#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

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

bool copyWhole(const QString &source, const QString &path)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray piece;
    while (!(piece = in.read(1 << 20)).isEmpty()) {
        if (out.write(piece) != piece.size()) {
            out.cancelWriting();
            return false;
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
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

QString kPlainFileName(const QString &name, const QString &fallback)
{
    constexpr qsizetype kMaxNameBytes = 255;
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    QString plain = name.mid(cut + 1);
    plain.removeIf([](QChar c) {
        const QChar::Category category = c.category();
        return category == QChar::Other_Control || category == QChar::Other_Format;
    });
    plain = plain.trimmed();
    qsizetype dots = 0;
    while (dots < plain.size() && plain[dots] == u'.')
        ++dots;
    plain = plain.mid(dots).trimmed();
    if (plain.isEmpty())
        return fallback;
    if (plain.toUtf8().size() <= kMaxNameBytes)
        return plain;
    // Too long: the stem is shortened and a short ending kept.
    const qsizetype dot = plain.lastIndexOf(u'.');
    QString ending = dot > 0 ? plain.mid(dot) : QString();
    if (ending.toUtf8().size() > 32)
        ending.clear();
    QString stem = ending.isEmpty() ? plain : plain.left(dot);
    const qsizetype room = kMaxNameBytes - ending.toUtf8().size();
    while (!stem.isEmpty() && stem.toUtf8().size() > room)
        stem.chop(stem.size() >= 2 && stem.back().isLowSurrogate() ? 2 : 1);
    return stem + ending;
}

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
    const QString plain = kPlainFileName(suggestedName);
    const QString path = co_await choose(parent, std::move(dialogName), plain);
    if (path.isEmpty())
        co_return KSaveResult{};
    co_return KSaveResult{writeWhole(path, bytes) ? KSaveOutcome::Saved : KSaveOutcome::Failed,
                          path};
}

QCoro::Task<void> kFetchAndSave(QWidget *parent, KFetchSave what)
{
    QPointer<QWidget> guard(parent);
    QByteArray bytes = std::move(what.bytes);
    if (what.fetch) {
        QCoro::Task<QByteArray> fetching = what.fetch();
        KOutcome<QByteArray> answer = co_await kAttempt(std::move(fetching));
        if (!guard)
            co_return;
        if (!answer) {
            const KApiError *error = answer.failureAs<KApiError>();
            const bool own = error && !error->message().isEmpty();
            mdToast(guard.data(), own ? error->message() : what.failedText, true);
            co_return;
        }
        bytes = answer.take();
    }
    QCoro::Task<KSaveOutcome> saving = kSaveBytesAs(guard.data(), std::move(what.dialogName),
                                                    std::move(what.fileName), std::move(bytes));
    const KSaveOutcome outcome = co_await std::move(saving);
    if (!guard)
        co_return;
    if (outcome == KSaveOutcome::Saved)
        mdToast(guard.data(), what.savedText);
    else if (outcome == KSaveOutcome::Failed)
        mdToast(guard.data(), what.failedText, true);
}

QCoro::Task<KSaveOutcome> kSaveFileAs(QWidget *parent, QString dialogName, QString suggestedName,
                                      QString source)
{
    const KSaveTargetChooser choose =
        saveTargetChooser() ? saveTargetChooser() : KSaveTargetChooser(chooseInDialog);
    QCoro::Task<QString> choosing =
        choose(parent, std::move(dialogName), kPlainFileName(suggestedName));
    const QString path = co_await std::move(choosing);
    if (path.isEmpty())
        co_return KSaveOutcome::Cancelled;
    QFuture<bool> copying = QtConcurrent::run([source, path] { return copyWhole(source, path); });
    const bool copied = co_await copying;
    co_return copied ? KSaveOutcome::Saved : KSaveOutcome::Failed;
}

void kSetSaveTargetChooser(KSaveTargetChooser chooser)
{
    saveTargetChooser() = std::move(chooser);
}
