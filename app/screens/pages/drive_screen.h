#pragma once

#include "core/json.h"
#include "core/picked_file.h"
#include "screens/pages/model/drive_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <stdexcept>

class DriveState;
class KAppBar;
class KSearchField;
class QToolButton;
class QVBoxLayout;

/// The widget-free rules of the company drive: size and time texts, the order of the rows, the
/// file names it saves under, the upload limit, the messages of failed writes and the local
/// rows a confirmed write leaves. Pure functions; any thread.
namespace drv {

/// The largest file the drive uploads (64 MiB) and the limit's default.
inline constexpr qint64 kMaxUpload = area::pages::kDriveMaxUpload;

/// A failed write of the drive's own ("file_too_large", "upload_failed", "upload_unconfirmed",
/// "missing_destination", "write_failed"), besides the server's `KApiError`s.
class WriteFailure final : public std::runtime_error {
public:
    explicit WriteFailure(const char *code) : std::runtime_error(code), m_code(code) {}
    [[nodiscard]] QString code() const { return QString::fromLatin1(m_code); }

private:
    const char *m_code;
};

/// A size in bytes divided by 1024 up to four times ("0 B", "1023 B", "1.5 KB", "64.0 MB",
/// "1024.0 TB"); a negative, infinite or NaN size gives "—".
[[nodiscard]] QString sizeText(double bytes);
/// A time of change in seconds since 1970 as Japan time "2024-03-05 14:07 JST"; below 1 or
/// past 8639999967600 gives "—".
[[nodiscard]] QString modifiedText(qint64 seconds);
/// The entries in the shown order: folders first, then by `column` (0 the lower-cased name,
/// 1 the size, 2 the time of change; a size that is not finite as 0), reversed (folders still
/// first) when not `ascending`; equal entries keep their order.
[[nodiscard]] QList<area::pages::DriveEntry> sorted(QList<area::pages::DriveEntry> entries,
                                                    int column, bool ascending);
/// The name a file is previewed or saved under: its name ("BRISEL" when empty) with
/// \ / : * ? " < > | and control characters as "_", made safe for every file system.
[[nodiscard]] QString fileName(const area::pages::DriveEntry &entry);
/// Whether an entry opens in the preview: a file whose extension is a picture's or "pdf".
[[nodiscard]] bool previewable(const area::pages::DriveEntry &entry);
/// Whether the entry's name ends in ".pdf" (any case).
[[nodiscard]] bool isPdf(const area::pages::DriveEntry &entry);
/// The upload limit of a page model: `upload_max_bytes` truncated and kept between 0 and
/// 64 MiB (64 MiB when absent or null); none when it is not a number (every upload fails).
[[nodiscard]] std::optional<qint64> uploadCap(const kjson::Object *ui);
/// The message of a failed write: the limit text for "file_too_large"; for a server error the
/// label its code word (the body's `error`, else the code) selects, when not empty; else the
/// "fs_failed" label; else "common_error". A server's own message is never shown.
[[nodiscard]] QString writeError(std::exception_ptr error, const area::pages::DriveLabels &labels,
                                 std::optional<qint64> cap);
/// The rows an upload leaves: the stored files of one folder (and `path` becomes that folder),
/// or one row per folder when they went to several (and `path` becomes "INBOX"); each with
/// time 0 and awaiting its mirror.
[[nodiscard]] QList<area::pages::DriveEntry>
uploadedEntries(const QList<std::pair<QString, QList<area::pages::DriveEntry>>> &byFolder,
                QString *path);
/// The listing after a confirmed edit: for "fs_rename" and "fs_delete" the rows of `target`
/// leave; a mkdir or rename answered with a path adds a local row at the end (a folder for
/// mkdir; the old row, renamed, for a rename), during a search only when the path holds the
/// search text (any case). A delete never adds a row.
[[nodiscard]] QList<area::pages::DriveEntry>
afterEdit(QList<area::pages::DriveEntry> entries, const QString &verb, const QString &target,
          const std::optional<area::pages::DriveEntry> &entry, const QString &answerPath,
          const QString &query);

} // namespace drv

/// The company drive (route "drive"): GET drive_page.php "ui" (schema "brisel-drive/1") and the
/// listing ("tree" of the folder, or "search" of the submitted text), shown under the bar (new
/// folder and upload for users who may write, refresh), the busy bar and upload count, the
/// write notice, the header card (from 900 px), the sections, the search field, the path bar
/// and the entries: from 900 px a table sorted by its headings ("drive-sort-<n>"), narrower a
/// list; every row with its save button and, for writers, its rename and delete menu. Folders
/// open in place, pictures and PDFs in the preview, other files and whole folders (as ZIP)
/// go to the save dialog. Uploads (picked or dropped on the window) and edits post to
/// drive_action.php and show their result at once as local rows. The "log" section opens the
/// filing log. Loads run on the screen's ticket (late answers dropped). Owned by its navigator
/// page; UI thread.
class DriveScreen final : public KScreen {
    Q_OBJECT
public:
    DriveScreen(QString workspace, QString path, QWidget *parent = nullptr);
    ~DriveScreen() override;

    [[nodiscard]] DriveState &state() const { return *m_state; }
    /// Writes allowed: the page model's `can_edit` is the JSON true.
    [[nodiscard]] bool canEdit() const;
    /// The label "velmar_drive_<name>" of the page model, or "".
    [[nodiscard]] QString l(const QString &name) const;
    [[nodiscard]] KSearchField *searchField() const;

    /// Shows `path` (leaving a search) and loads it.
    void navigate(const QString &path);
    /// Searches the drive for the trimmed `text` (empty: back to the folder).
    void submit(const QString &text);
    /// Sorts by a column (0 name, 1 size, 2 modified): again the same one reverses it.
    void sortBy(int column);
    /// Opens an entry (a folder walks in, a picture or PDF previews) or, with `download`, saves
    /// it (a folder as "<name>.zip").
    QCoro::Task<void> open(area::pages::DriveEntry entry, bool download);
    /// A section's tab: "log" opens the filing log (native, in the "drive" workspace) and the
    /// others their web page.
    QCoro::Task<void> openSection(QString key);
    /// Picks files and uploads them.
    QCoro::Task<void> pickUpload();
    /// Uploads files one by one after the user confirms.
    QCoro::Task<void> upload(QList<RPickedFile> files);
    /// A new folder ("fs_mkdir", no entry), a rename or a delete of `entry`.
    QCoro::Task<void> edit(QString action, std::optional<area::pages::DriveEntry> entry);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] kjson::Object params(const char *action) const;
    [[nodiscard]] bool wide() const;
    void rebuild();
    QWidget *buildRows();
    QWidget *row(int index, const area::pages::DriveEntry &entry, bool wideRow);
    void setBusy(bool busy);
    void registerDrop();

    DriveState *m_state;
    KAppBar *m_bar;
    QToolButton *m_newFolder;
    QToolButton *m_upload;
    QToolButton *m_refresh;
    KScreenFrame m_frame;
    QPointer<KSearchField> m_search;
    bool m_wideShown = false;
};
