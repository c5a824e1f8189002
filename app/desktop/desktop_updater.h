#pragma once

#include "core/json.h"
#include "core/single_instance.h"
#include "desktop/update_transaction.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class KTimer;

/// A verified archive of a ready update: its own private directory ("brisel-download-*",
/// 0700) holding "BRISEL-<version>-<build>.tar.gz". `dispose` deletes the directory.
struct KDesktopDownload {
    QString directory;
    QString file;
    void dispose() const;
};

/// The self-updater. 20 s after `start` and then hourly it reads the update channel's
/// "latest.json" on the update host; when it offers a newer version it downloads the archive
/// for this platform into a private directory, checks its exact size, SHA-256 and minisign
/// signature, and publishes the status {"state": "ready", …}. A ready update installs from the
/// update strip, when the window closes, or at once when found in the first 180 s and nothing
/// was typed yet: the archive is checked again, the attempt recorded, and a detached install
/// script swaps the install tree ("<root>/bin/BRISEL") with rollback and relaunches; the
/// relaunched program acknowledges (`acknowledgeLaunch`).
///
/// Status maps: none; {"state": "uptodate", "version"}; {"state": "error", "message"};
/// {"state": "error", "version", "message"} (an attempted update, automatic checks);
/// {"state": "ready"|"installing", "version", "build", "notes", "path", "sha256", "signature"};
/// the latter with "state": "error" and "message" when an install fails.
///
/// Owned by the composition root (`KServices`); the static calls reach the live one and do
/// nothing without it. UI thread.
class KDesktopUpdater final : public QObject, public KSingleInstance<KDesktopUpdater> {
    Q_OBJECT
public:
    /// What tests replace: where the program runs from and how it ends.
    struct Environment {
        QString executable; ///< the running program ("<root>/bin/BRISEL")
        QString version;
        QString build;
        qint64 pid = 0;             ///< the process the install script waits for
        std::function<void()> quit; ///< ends the program with status 0
        QString downloadParent;     ///< where download directories are made
        QString transactionParent;  ///< where transaction directories are made
        QString home;               ///< HOME, for the fallback install target
        int ackPolls = 90; ///< half-seconds the script waits for the new version's acknowledgement
    };

    KDesktopUpdater();
    ~KDesktopUpdater() override;

    /// The environment of this process; tests change parts of it.
    [[nodiscard]] static Environment defaultEnvironment();
    void setEnvironment(Environment environment) { m_env = std::move(environment); }
    [[nodiscard]] const Environment &environment() const { return m_env; }

    // Calls on the live updater (nothing without one).
    static QCoro::Task<void> start();
    static QCoro::Task<void> check(bool manual);
    [[nodiscard]] static std::optional<kjson::Object> status();
    /// Replaces the status (the updater's own steps; tests).
    static void setStatus(std::optional<kjson::Object> status);
    [[nodiscard]] static bool ready();
    /// Installs the ready update; on success the program ends. `relaunch`: start the new
    /// version afterwards (not when the window closes). `fromCheck`: called by a running check.
    static QCoro::Task<void> installNow(bool relaunch = true, bool fromCheck = false);
    /// After the first frame: completes a self-update's hand-over when the arguments carry
    /// "--brisel-update-ack"; `clearAttempt` forgets the installed archive's attempt record.
    /// A start with "--brisel-update-probe" (the script's unseen start after an install at
    /// window close) then ends the program. Any other start rolls back an install whose script
    /// ended before the new version acknowledged (`kupdate::recoverUnacknowledged`, for the
    /// running tree and the home folder's): when that was the running program, the restored
    /// one is started with the same arguments and this one ends; the folders of finished
    /// installs go in a worker.
    static QCoro::Task<void> acknowledgeLaunch(QStringList arguments, bool clearAttempt);

    /// Sign of (versionA, buildA) against (versionB, buildB); "1.2.3-beta" reads 1.2.3.
    [[nodiscard]] static int compareVersions(const QString &a, qint64 buildA, const QString &b,
                                             qint64 buildB);
    /// https, the update host, no user information, port 443 or none, no fragment.
    [[nodiscard]] static bool urlAllowed(const QString &url);
    /// The notes in `lang` ("jp" reads "ja"), else English, else Portuguese.
    [[nodiscard]] static QString notesFor(const kjson::Object &notes, const QString &lang);

    [[nodiscard]] const std::optional<KDesktopDownload> &download() const { return m_download; }

Q_SIGNALS:
    void statusChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<void> runCheck(bool manual);
    QCoro::Task<void> checkSteps(bool manual);
    QCoro::Task<KDesktopDownload> fetchArchive(QUrl url, QString version, qint64 build, qint64 size,
                                               QString sha256, QString signature);
    QCoro::Task<void> install(bool relaunch, bool fromCheck);
    /// Checks the archive again, records the attempt and hands over to the install script.
    QCoro::Task<void> prepareInstall(QString path, kjson::Object readyStatus, bool relaunch);
    QCoro::Task<void> handOver(QString archive, kjson::Object status, bool relaunch);
    static void rollBackUnacknowledged(const Environment &env, const QStringList &arguments);
    void publish(std::optional<kjson::Object> status);
    void dropDownload();
    [[nodiscard]] QByteArray userAgent() const;
    [[nodiscard]] qint64 runningBuild() const;

    Environment m_env;
    std::optional<kjson::Object> m_status;
    std::optional<KDesktopDownload> m_download;
    std::optional<KUpdateTransaction> m_transaction;
    QPointer<KTimer> m_first;
    QPointer<KTimer> m_periodic;
    QPointer<KTimer> m_startWindow; ///< runs for 180 s after `start`
    bool m_busy = false;
    bool m_typed = false;
};
