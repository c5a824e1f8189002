#pragma once

// The face of the release-notes kit: the notes model and its texts, the controller that decides
// when notes show, the start-up gate, the history screen and the notes' picture cache. Nothing
// else of this folder is seen outside it.

#include "core/file_cache.h"
#include "core/json.h"
#include "core/single_instance.h"
#include "l10n/lang_code.h"
#include "ui/runtime/screen.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

// The release notes of the what's-new kit: the packaged notes file and the notes server's
// answer share one format ("velmar-whats-new/1"). Everything here is a plain value built by
// parsing; nothing reads files or the network.

/// The kind of a note. The order is the sort order of a release's notes.
enum class WhatsNewType { Added = 0, Improved = 1, Fixed = 2 };

/// "new", "added", "novo" → Added; "fixed", "fix", "corrigido" → Fixed; anything else Improved.
[[nodiscard]] WhatsNewType whatsNewTypeFromText(const QString &text);
/// The form written back to JSON: "new", "improved" or "fixed".
[[nodiscard]] QString whatsNewTypeJson(WhatsNewType type);
/// "WhatsNewType.added" and so on.
[[nodiscard]] QString whatsNewTypeName(WhatsNewType type);

/// Orders dotted version numbers, ignoring a "+build" suffix: −1, 0 or 1. Non-digits inside a
/// piece are dropped ("3-beta" → 3), missing pieces count as 0 (1.2 equals 1.2.0).
[[nodiscard]] int compareVersions(const QString &a, const QString &b);
/// The part of a version before its first "+".
[[nodiscard]] QString versionCore(const QString &version);

/// One text in several languages, in the order the source gave them (the first entry is the
/// last fallback). Value type.
class WhatsNewText final {
public:
    using Entries = QList<std::pair<QString, QString>>;

    WhatsNewText() = default;
    explicit WhatsNewText(Entries entries) : m_entries(std::move(entries)) {}

    /// A plain string is held unchanged as Japanese; an object maps language codes to trimmed,
    /// non-empty texts; anything else is empty.
    [[nodiscard]] static WhatsNewText fromJson(const kjson::Value *value);
    [[nodiscard]] boost::json::value toJson() const;

    [[nodiscard]] bool isEmpty() const { return m_entries.isEmpty(); }
    [[nodiscard]] const Entries &entries() const { return m_entries; }
    [[nodiscard]] QStringList languages() const;
    /// The text for the language; else Japanese; else the first one; else "".
    [[nodiscard]] QString resolve(const QString &lang) const;

    bool operator==(const WhatsNewText &) const = default;

private:
    [[nodiscard]] std::optional<QString> get(const QString &lang) const;

    Entries m_entries;
};

/// One note of a release.
struct WhatsNewItem {
    WhatsNewType type = WhatsNewType::Improved;
    WhatsNewText text;
    std::optional<WhatsNewText> title;
    std::optional<QString> image;              ///< default picture reference
    QList<std::pair<QString, QString>> images; ///< language → picture reference

    /// None when the note has no text in any language.
    [[nodiscard]] static std::optional<WhatsNewItem> fromJson(const kjson::Object &object);
    [[nodiscard]] boost::json::value toJson() const;
    /// The picture for the language, else the default picture.
    [[nodiscard]] std::optional<QString> imageFor(const QString &lang) const;

    bool operator==(const WhatsNewItem &) const = default;
};

/// One released version with its notes (ordered added, improved, fixed).
struct WhatsNewRelease {
    QString version;
    std::optional<QString> date;
    QList<WhatsNewItem> items;
    bool important = false;

    /// None when the version is empty.
    [[nodiscard]] static std::optional<WhatsNewRelease> fromJson(const kjson::Object &object);
    [[nodiscard]] boost::json::value toJson() const;

    bool operator==(const WhatsNewRelease &) const = default;
};

/// The notes of one source or of merged sources, releases newest first.
struct WhatsNewData {
    QString app;
    QList<WhatsNewRelease> releases;

    /// Never fails: anything unreadable gives the empty data.
    [[nodiscard]] static WhatsNewData parse(const QByteArray &text);
    [[nodiscard]] static WhatsNewData fromJson(const kjson::Value &value);
    [[nodiscard]] boost::json::value toJson() const;

    /// `other` overrides this data version by version; a release without notes never hides
    /// one of this data, and an important flag of this data sticks.
    [[nodiscard]] WhatsNewData mergedWith(const WhatsNewData &other) const;

    bool operator==(const WhatsNewData &) const = default;
};

/// The texts of the what's-new views in the kit's seven languages, with "{name}" placeholders.
/// A view makes one for the language the controller resolved. Value type, any thread.
class WhatsNewStrings final {
public:
    using Values = QList<std::pair<QString, QString>>;

    /// Serves the normalised language when the kit has it, else Japanese.
    explicit WhatsNewStrings(const QString &lang = {});

    [[nodiscard]] QString lang() const { return m_lang; }
    /// The text of `key` (Japanese when the language lacks it, the key when both do), with
    /// every "{name}" of `values` replaced, in order.
    [[nodiscard]] QString t(const QString &key, const Values &values = {}) const;
    /// "March 2025" for a date starting "2025-03"; the "older" text for anything else.
    [[nodiscard]] QString month(const std::optional<QString> &date) const;
    /// The label of a note's kind.
    [[nodiscard]] QString type(WhatsNewType type) const;

    /// The languages the kit has texts for.
    [[nodiscard]] static QStringList languages();

private:
    QString m_lang;
};

namespace velmar_whats_new_detail {
struct WhatsNewStringsRow {
    const char *lang;
    const char *key;
    const char *text; ///< UTF-8
};
const QList<WhatsNewStringsRow> &whatsNewStringRows();
} // namespace velmar_whats_new_detail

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

class VelmarWhatsNew;

/// Wraps the signed-in shell: shows `child` unchanged and, `delay` after it was built, once
/// per run, asks the controller whether release notes are due and presents them, but only
/// while the gate is topmost (no page or in-window dialog over it); otherwise it retries every
/// 2 s (every 5 s after 30 tries). Owns `child`. UI thread.
class VelmarWhatsNewGate final : public QWidget {
    Q_OBJECT
public:
    VelmarWhatsNewGate(VelmarWhatsNew *whatsNew, QWidget *child,
                       std::chrono::milliseconds delay = std::chrono::milliseconds(900),
                       QWidget *parent = nullptr);

    [[nodiscard]] QWidget *child() const { return m_child; }
    [[nodiscard]] int attempts() const { return m_attempts; }

    /// The retry waits (tests shorten them).
    static void setRetryDelays(std::chrono::milliseconds early, std::chrono::milliseconds late);

private:
    void attempt();
    void later();
    [[nodiscard]] bool ready() const;
    QCoro::Task<void> run();

    QPointer<VelmarWhatsNew> m_whatsNew;
    QPointer<QWidget> m_child;
    QTimer m_timer;
    int m_attempts = 0;
};

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class VelmarWhatsNew;

/// The history of release notes: every release up to the running one, newest first, in month
/// bands, twelve at a time ("more" or reaching the end shows twelve more), under the switch
/// "show what's new after each update". Reloads the notes on opening and clears a pending
/// notice. A `KScreen` on a `KNavigator` (F5 reloads; a failed load shows the failed-load pane);
/// UI thread; its loading coroutine is dropped when the screen goes away.
class VelmarWhatsNewScreen final : public KScreen {
    Q_OBJECT
public:
    static constexpr int kStep = 12;

    explicit VelmarWhatsNewScreen(VelmarWhatsNew *whatsNew, QWidget *parent = nullptr);

    [[nodiscard]] bool isLoaded() const { return m_notes.has_value(); }
    /// The releases the screen lists (with notes, not newer than the running version).
    [[nodiscard]] QList<WhatsNewRelease> listed() const;
    [[nodiscard]] int shownCount() const;
    /// The month bands in order, as shown.
    [[nodiscard]] QStringList bandLabels() const { return m_bands; }
    /// The "more" button, or null while everything is shown.
    [[nodiscard]] QPushButton *moreButton() const { return m_more; }
    [[nodiscard]] QCheckBox *updateSwitch() const { return m_switch; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }

    void showMore();

Q_SIGNALS:
    /// The list was rebuilt (loaded, more shown).
    void rebuilt();

protected:
    void showEvent(QShowEvent *event) override;
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void rebuild();
    void addHeader(QVBoxLayout *list, int count);
    QWidget *releaseRow(const WhatsNewRelease &release);
    QWidget *itemRow(const WhatsNewItem &item);
    void prefetch();
    void moreIfAtEnd();

    QPointer<VelmarWhatsNew> m_whatsNew;
    std::optional<WhatsNewData> m_notes;
    QString m_core;
    bool m_optedOut = false;
    int m_shown = kStep;
    QString m_lang;
    WhatsNewStrings m_s;
    QStringList m_bands;
    bool m_noticeDismissed = false;
    bool m_moreQueued = false;
    QLabel *m_title = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_list = nullptr;
    QWidget *m_loading = nullptr;
    QPushButton *m_more = nullptr;
    QCheckBox *m_switch = nullptr;
};

/// Web pictures of the release notes: fetched once over https, kept in memory for the run and
/// in "velmar_whats_new_img" of the application-data folder across runs (written off the UI
/// thread), that folder trimmed to `kMaxBytes` by deleting the least recently used files.
/// The live one (`instance()`) is a service of the shell area, gone with the composition root;
/// tests may make their own over a folder of their choice. UI thread. No call ever throws:
/// every failure ends as "no bytes".
class WhatsNewImageCache final : public QObject, public KSingleInstance<WhatsNewImageCache> {
    Q_OBJECT
public:
    static constexpr qint64 kMaxBytes = 120ll * 1024 * 1024;
    /// A larger download gives no picture.
    static constexpr qint64 kMaxDownloadBytes = 32ll * 1024 * 1024;

    /// `folder` empty: the application-data folder + "/velmar_whats_new_img".
    explicit WhatsNewImageCache(QString folder = {}, QObject *parent = nullptr);

    /// The bytes of the picture: memory, then the folder, then one download shared by every
    /// caller asking meanwhile. Only "https://" references are fetched.
    QCoro::Task<std::optional<QByteArray>> get(QString url);
    /// The bytes when they are in memory or in the folder; never downloads.
    [[nodiscard]] std::optional<QByteArray> peek(const QString &url);
    /// Starts loading every "https://" URL not yet in memory, without waiting.
    void prefetch(const QStringList &urls);

    /// The picture's file name: FNV-1a and djb2 of the URL in hex, then its extension.
    [[nodiscard]] static QString keyOf(const QString &url);

    /// The folder in use, or empty when there is none.
    [[nodiscard]] QString folder();

    /// Completes once the pictures fetched so far are on disk.
    QCoro::Task<void> settle();

Q_SIGNALS:
    /// A load of `url` ended (with or without bytes).
    void loadEnded(const QString &url);

private:
    QCoro::Task<std::optional<QByteArray>> load(QString url);
    QCoro::Task<std::optional<QByteArray>> download(QString url);

    QString m_wantedFolder;
    bool m_folderTried = false;
    KFileCache m_files{kMaxBytes, kMaxBytes};
    QHash<QString, QByteArray> m_memory;
    QSet<QString> m_inFlight;
};
