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
/// `suggestedName` reduced by `kPlainFileName`; the chosen file is written whole through
/// `QSaveFile` or not at all. The bytes are never opened. UI thread; `parent` may be gone when it
/// completes.
QCoro::Task<KSaveOutcome> kSaveBytesAs(QWidget *parent, QString dialogName, QString suggestedName,
                                       QByteArray bytes);

/// A name that came with the bytes (a server's file name) reduced to a plain file name for the
/// save dialog: the last part after any "/" or "\\", without control and format characters
/// (no direction marks that hide the real ending), trimmed, without leading dots (no hidden
/// file, no ".."), at most 255 bytes of UTF-8 with its ending kept; `fallback` when nothing
/// is left. The dialog opens in the user's downloads folder with this name, so a name never
/// picks the folder.
[[nodiscard]] QString kPlainFileName(const QString &name,
                                     const QString &fallback = QStringLiteral("download"));

/// `kSaveBytesAs` that also tells where the file went ("" when cancelled).
struct KSaveResult {
    KSaveOutcome outcome = KSaveOutcome::Cancelled;
    QString path;
};
QCoro::Task<KSaveResult> kSaveBytesTo(QWidget *parent, QString dialogName, QString suggestedName,
                                      QByteArray bytes);

/// `kSaveBytesAs` for a file already on disk: the same dialog (and chooser), then `source` is
/// copied to the chosen file off the UI thread in pieces, through `QSaveFile` (whole or not at
/// all), never read into memory at once. UI thread; `parent` may be gone when it completes.
QCoro::Task<KSaveOutcome> kSaveFileAs(QWidget *parent, QString dialogName, QString suggestedName,
                                      QString source);

/// A file fetched from the server and offered for saving, with a snack bar that says how it
/// went (`kFetchAndSave`). Value.
struct KFetchSave {
    /// The save dialog's view key and the name it suggests (as `kSaveBytesAs` takes them).
    QString dialogName;
    QString fileName;
    /// The request for the bytes; when empty, `bytes` (already at hand) are offered.
    std::function<QCoro::Task<QByteArray>()> fetch;
    QByteArray bytes;
    /// The green snack bar's text once the file is written.
    QString savedText;
    /// The red snack bar's text when the file could not be written, or when the request failed
    /// without a message of the server's.
    QString failedText;
};
/// Runs `what.fetch`, offers the bytes through `kSaveBytesAs` over `parent` and tells the
/// outcome in the documents' snack bar (`mdToast`): a failed request shows the server's message
/// (`KApiError`), else `failedText`, and offers nothing; a written file shows `savedText`, one
/// that could not be written `failedText`, a closed dialog nothing. Ends once `parent` is gone.
/// Nothing escapes. UI thread.
QCoro::Task<void> kFetchAndSave(QWidget *parent, KFetchSave what);

/// Picks the file to save to: its path, or "" when the user gave none. The default shows the
/// save-file dialog described at `kSaveBytesAs`.
using KSaveTargetChooser =
    std::function<QCoro::Task<QString>(QWidget *parent, QString dialogName, QString suggestedName)>;
/// Replaces how the target is chosen (tests); an empty function restores the dialog.
void kSetSaveTargetChooser(KSaveTargetChooser chooser);
