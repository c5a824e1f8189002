#pragma once

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

/// What a screen asks the file picker for.
struct KPickOptions {
    enum class Kind {
        Files,  ///< any file, or those of `filters`
        Images, ///< pictures: the formats this build can read
    };
    Kind kind = Kind::Files;
    QString title;
    /// Name filters ("PDF (*.pdf)", "Planilhas (*.xlsx *.csv)"). None: pictures get the
    /// readable image formats, files get every file.
    QStringList filters;
    bool multiple = false;
    /// Largest size of one file in bytes; larger files are left out of `files` and named in
    /// `tooLarge`. Negative: no cap.
    qint64 maxFileBytes = -1;
    /// Where the dialog opens (empty: the platform's choice).
    QString directory;
};

/// What came back from the picker.
struct KPickResult {
    QStringList files;    ///< chosen files within the cap, in the order chosen
    QStringList tooLarge; ///< chosen files over the cap
    [[nodiscard]] bool isEmpty() const { return files.isEmpty() && tooLarge.isEmpty(); }
};

/// The one way screens let the user choose images and files; they never open a file dialog
/// themselves. The platform layer installs its implementation (a file dialog on the desktop);
/// tests inject their own with `setInstance` and hand back fixture files. UI thread.
///
/// Async contract: `choose` completes once the user has chosen or cancelled (never a nested
/// event loop); the caller re-checks its own guard afterwards.
class KFilePicker {
public:
    virtual ~KFilePicker() = default;

    /// Asks the user; completes with the chosen paths, empty when cancelled. The options'
    /// filters are already complete (see `filtersFor`); the size cap is applied by `pick`.
    virtual QCoro::Task<QStringList> choose(KPickOptions options) = 0;

    /// Asks the picker in use and applies the size cap: the call screens make.
    static QCoro::Task<KPickResult> pick(KPickOptions options);

    /// The picker in use: the injected one, else the platform's (created on first use).
    [[nodiscard]] static KFilePicker &instance();
    /// Injects a picker (not owned); null returns to the platform's.
    static void setInstance(KFilePicker *picker);
    /// Installed once by the platform layer when the program loads.
    static void setPlatformFactory(std::function<std::unique_ptr<KFilePicker>()> factory);

    /// The name filters the dialog shows for `options`.
    [[nodiscard]] static QStringList filtersFor(const KPickOptions &options);
    /// Splits `paths` by the cap of `options`; paths that are no readable file are dropped, and
    /// a single choice keeps only the first file.
    [[nodiscard]] static KPickResult applyCap(const QStringList &paths,
                                              const KPickOptions &options);
};
