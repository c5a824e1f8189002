#pragma once

#include "core/single_instance.h"

#include "kits/whats_new/model.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class KPrefs;

/// The start-up decision of `VelmarWhatsNew::check`.
struct WhatsNewDecision {
    /// "same", "first_install", "show", "opted_out" or "no_content".
    QString kind;
    /// Newest first, at most `VelmarWhatsNew::kMaxDialogReleases`; empty but for "show" and
    /// "opted_out".
    QList<WhatsNewRelease> releases;
    /// The full running version ("2.4.1+311").
    QString version;
};

/// "The notes of version V are waiting", until a point in time.
struct WhatsNewNotice {
    QString version;
    QDateTime until;

    bool operator==(const WhatsNewNotice &) const = default;
};

/// What tests and the demo replace; the defaults are the program's own.
struct VelmarWhatsNewOptions {
    /// The preferences store; null: `KPrefs::instance()`.
    KPrefs *prefs = nullptr;
    /// Where the packaged notes are read; empty: the program's resource.
    QString notesPath;
    /// The running version, "version+build"; empty function: the build's own.
    std::function<QString()> version;
    /// The device's language code; empty function: the system locale.
    std::function<QString()> deviceLanguage;
};

/// The what's-new controller of one program identity ("brisel", "velmail"): remembers the
/// version the user has seen, the opt-out, a pending notice and the last accepted server notes
/// (all in `KPrefs` under "velmar_whats_new.<app>."), loads and merges the notes and decides at
/// start-up whether the notes are due. Shows nothing itself. The program's own controller
/// ("brisel", no server) is the live one, owned by the composition root. UI thread; `check`
/// and `load` are coroutines that never throw for a missing notes file or a failing server.
class VelmarWhatsNew final : public QObject, public KSingleInstance<VelmarWhatsNew> {
    Q_OBJECT
public:
    using LanguageFn = std::function<std::optional<QString>()>;

    static constexpr int kMaxDialogReleases = 3;
    static constexpr std::chrono::milliseconds kServerTimeout{4000};
    static constexpr qint64 kNoticeLifetimeMs = 86'400'000;
    static constexpr char kNotesAsset[] = "assets/whats_new/whats_new.json";
    static constexpr char kImageFolder[] = "assets/whats_new/";

    VelmarWhatsNew(QString app, LanguageFn language, std::optional<QString> serverUrl = {},
                   VelmarWhatsNewOptions options = {}, QObject *parent = nullptr);
    ~VelmarWhatsNew() override;

    [[nodiscard]] QString app() const { return m_app; }
    /// "velmar_whats_new.<app>." + ending.
    [[nodiscard]] QString key(const QString &ending) const;

    /// Start-up marking of a fresh install: with no seen version and nothing else of the
    /// program ever stored, records the running version as seen. Must run before anything else
    /// writes a preference. Never throws (failures are logged).
    void prime();
    /// The start-up decision. Writes nothing but the clean-up of an expired notice.
    QCoro::Task<WhatsNewDecision> check();
    /// The packaged notes merged with the stored and then a fresh server answer; cached for the
    /// run unless `refresh`.
    QCoro::Task<WhatsNewData> load(bool refresh = false);

    void markSeen();
    /// The running version ("2.4.1+311"), read once.
    [[nodiscard]] QString currentVersion();
    [[nodiscard]] bool optedOut() const;
    void setOptedOut(bool optedOut);

    void raiseNotice(const QString &version);
    void dismissNotice();
    [[nodiscard]] std::optional<WhatsNewNotice> notice() const { return m_notice; }

    /// The language of the kit's texts: the host's when it names one, else the device's when
    /// the kit has texts for it (or it is in `extra`), else "ja".
    [[nodiscard]] QString resolveLanguage(const QStringList &extra = {}) const;
    /// The item's picture for the language, with relative names under the packaged folder.
    [[nodiscard]] std::optional<QString> imageRef(const WhatsNewItem &item,
                                                  const QString &lang) const;

    // The gate's protocol: one check at a time, one decision acted on per run.
    bool handledThisRun = false;
    bool checking = false;

Q_SIGNALS:
    void noticeChanged();

private:
    [[nodiscard]] KPrefs &prefs() const;
    [[nodiscard]] bool hasOtherPrefs() const;
    void restoreNotice();
    void setNotice(std::optional<WhatsNewNotice> notice);
    QCoro::Task<std::optional<QByteArray>> fetchServer();

    QString m_app;
    LanguageFn m_language;
    std::optional<QString> m_serverUrl;
    VelmarWhatsNewOptions m_options;
    std::optional<WhatsNewData> m_cached;
    std::optional<QString> m_version;
    std::optional<WhatsNewNotice> m_notice;
    QTimer m_noticeTimer;
};
