#pragma once

#include "core/attempt.h"
#include "core/json.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace velmail {

class SettingsCtl;

/// Offers a file the kit wrote to its private folder: a sheet with `name`, "Save a copy…"
/// (copied where the user chooses, off the UI thread) and "Open with…" (handed to its
/// application). Completes when the user chose (or dismissed the sheet) and the step ended.
/// The sheet is named `sheetName` (its overlay `sheetName` + "-sheet", its title + "-name", its
/// buttons + "-save" and "-open"), the save dialog `saveDialog`. UI thread; `context` may be
/// gone when it completes.
QCoro::Task<void> offerKitFile(QPointer<QWidget> context, QString path, QString name,
                               QString mimeType,
                               QString sheetName = QStringLiteral("velmail-file-offer"),
                               QString saveDialog = QStringLiteral("velmail-file-save"));

/// The contacts exported as `format` ("vcf", "csv") into the kit's private folder as `name`:
/// the file's path, or the failure (also when the kit has no private folder). UI thread.
QCoro::Task<KOutcome<QString>> exportContactsFile(QString format, QString name);

/// The .vcf or .csv file the user picks to import contacts from; none when they cancel or pick
/// a file over the import limit, which a snack bar over `context` names with its size. UI
/// thread; `context` may be gone when it completes.
QCoro::Task<std::optional<QString>> pickContactsImport(QPointer<QWidget> context);

/// The text of a picked import file, read and decoded as UTF-8 off the UI thread (a bad byte
/// read as U+FFFD) and never far past the import limit. A file that cannot be opened or read
/// fails with the system's words; one that is over the limit when read (it grew since it was
/// picked, or it tells its size only by being read) fails with its name and the limit's text,
/// unread past the limit. UI thread.
QCoro::Task<KOutcome<QString>> readContactsImport(QString path);

/// "Contacts": whether Google Contacts is connected (connecting happens in the web client, in
/// the browser), import of a .vcf or .csv file, export of all contacts as .vcf or .csv into the
/// kit's private folder, and the CardDAV server, user and app password with "Sync now". A
/// failed CardDAV read shows the web client's card instead. The password is posted exactly as
/// typed, never logged, and emptied after a save and when the page closes. Made with the
/// settings screen's controller (without one it reads the settings itself); pushed on a
/// navigator, which owns it; UI thread. A page closed while a request runs shows nothing of it.
class SyncPage final : public QWidget {
    Q_OBJECT
public:
    explicit SyncPage(QPointer<SettingsCtl> ctl = nullptr, QWidget *parent = nullptr);
    ~SyncPage() override;

    /// None while `carddav` is read, then whether reading it worked.
    [[nodiscard]] const std::optional<bool> &loadState() const { return m_loaded; }
    [[nodiscard]] bool configured() const { return m_configured; }
    /// Milliseconds since 1970 of the last CardDAV sync (0: none).
    [[nodiscard]] qint64 lastSync() const { return m_lastSync; }
    [[nodiscard]] bool cardDavBusy() const { return m_cdBusy; }
    [[nodiscard]] bool transferBusy() const { return m_ioBusy; }
    /// The web client's configuration view.
    [[nodiscard]] static QUrl webConfigUrl();
    /// The exported file's name for `format`.
    [[nodiscard]] static QString exportName(const QString &format);

    QCoro::Task<void> loadCardDav();
    QCoro::Task<void> saveCardDav();
    QCoro::Task<void> syncCardDav();
    QCoro::Task<void> exportContacts(QString format);
    QCoro::Task<void> importContacts();

Q_SIGNALS:
    /// `carddav` was read (or failed).
    void cardDavLoaded();
    /// A save, sync, import or export ended.
    void actionEnded();

private:
    void rebuildGoogle();
    void showCardDav();
    void setCardDavBusy(bool busy);
    void setTransferBusy(bool busy);

    QPointer<SettingsCtl> m_ctl;
    QVBoxLayout *m_googleBox = nullptr;
    QWidget *m_google = nullptr;
    QList<QPushButton *> m_transfer;
    QWidget *m_transferBar = nullptr;
    QStackedLayout *m_cdStack = nullptr;
    QLineEdit *m_url = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_sync = nullptr;
    QLabel *m_last = nullptr;
    std::optional<bool> m_loaded;
    bool m_configured = false;
    qint64 m_lastSync = 0;
    bool m_cdBusy = false;
    bool m_ioBusy = false;
};

/// "Calendar": the calendar providers, Google Calendar (connected in the web client) with its
/// state, Apple, Outlook and generic CalDAV marked "coming soon", and the product's own
/// calendar, always connected. Follows the settings controller's record; pushed on a
/// navigator, which owns it; UI thread.
class AgendaPage final : public QWidget {
    Q_OBJECT
public:
    explicit AgendaPage(QPointer<SettingsCtl> ctl = nullptr, QWidget *parent = nullptr);

private:
    void rebuild();

    QPointer<SettingsCtl> m_ctl;
    QVBoxLayout *m_rows = nullptr;
    QWidget *m_list = nullptr;
};

/// "Backup": the server's estimate of the account (messages, size, contacts, events; asked
/// once per opening, allowed 180 s) and the download of the whole mailbox as one .zip into the
/// kit's private folder, written as it arrives, with its progress, then offered to be saved.
/// Closing the page during a download lets it finish without progress or offer. Made with the
/// settings screen's controller (without one it reads the settings itself); pushed on a
/// navigator, which owns it; UI thread.
class BackupPage final : public QWidget {
    Q_OBJECT
public:
    explicit BackupPage(QPointer<SettingsCtl> ctl = nullptr, QWidget *parent = nullptr);

    /// "velmail-backup-", `email` with anything but ASCII letters, digits, ".", "_" and "-"
    /// made "_" ("velmail" when empty), "-", `day` as YYYY-MM-DD and ".zip".
    [[nodiscard]] static QString fileName(const QString &email, const QDate &day);

    [[nodiscard]] const std::optional<kjson::Object> &preview() const { return m_preview; }
    [[nodiscard]] bool previewFailed() const { return m_previewFailed; }
    [[nodiscard]] bool downloading() const { return m_downloading; }
    [[nodiscard]] qint64 received() const { return m_received; }
    [[nodiscard]] qint64 total() const { return m_total; }
    QCoro::Task<void> download();

Q_SIGNALS:
    void previewEnded();
    void downloadEnded();

private:
    QCoro::Task<void> loadPreview();
    [[nodiscard]] QString email() const;
    void rebuildEstimate();
    /// What arrived is shown now, or at the end of the current step when it was shown less
    /// than a step ago.
    void progressArrived();
    void showProgress();

    static constexpr qint64 kProgressStepMs = 50;

    QPointer<SettingsCtl> m_ctl;
    QLabel *m_account = nullptr;
    QVBoxLayout *m_estimateBox = nullptr;
    QWidget *m_estimate = nullptr;
    QWidget *m_progress = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_progressText = nullptr;
    QPushButton *m_go = nullptr;
    std::optional<kjson::Object> m_preview;
    bool m_previewFailed = false;
    bool m_downloading = false;
    qint64 m_received = 0;
    qint64 m_total = 0;
    qint64 m_shownAt = 0;
    bool m_showPending = false;
};

} // namespace velmail
