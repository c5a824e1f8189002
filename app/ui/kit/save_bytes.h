#pragma once

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

class QWidget;

/// How a save through the save-file dialog ended.
enum class KSaveOutcome {
    Cancelled, ///< the user closed the dialog without a name (or it went away)
    Saved,     ///< the bytes were written in full
    Failed,    ///< the file could not be written
};

/// Offers `bytes` for saving: a Qt save-file dialog over `parent`'s window (view key
/// `dialogName`), opened with `open()` and awaited, in the downloads folder with
/// `suggestedName`; the chosen file is written whole through `QSaveFile` or not at all. The
/// bytes are never opened. UI thread; `parent` may be gone when it completes.
QCoro::Task<KSaveOutcome> kSaveBytesAs(QWidget *parent, QString dialogName, QString suggestedName,
                                       QByteArray bytes);

/// `kSaveBytesAs` that also tells where the file went ("" when cancelled).
struct KSaveResult {
    KSaveOutcome outcome = KSaveOutcome::Cancelled;
    QString path;
};
QCoro::Task<KSaveResult> kSaveBytesTo(QWidget *parent, QString dialogName, QString suggestedName,
                                      QByteArray bytes);

/// Picks the file to save to: its path, or "" when the user gave none. The default shows the
/// save-file dialog described at `kSaveBytesAs`.
using KSaveTargetChooser =
    std::function<QCoro::Task<QString>(QWidget *parent, QString dialogName, QString suggestedName)>;
/// Replaces how the target is chosen (tests); an empty function restores the dialog.
void kSetSaveTargetChooser(KSaveTargetChooser chooser);
