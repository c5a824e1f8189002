#pragma once

#include "core/json.h"
#include "core/single_instance.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class KLoadJoin;

/// The one source of presentation decks for the player and the list screen. It fetches the
/// deck list and each deck from the workspace's presentation page, keeps the last good answer
/// of each on disk and hands that copy out marked `_offline` when the server cannot be reached
/// (never for 401, 403 or 404). Along the way it downloads the assets a deck names
/// ("/assets/…" addresses, on the workspace's own https origin, without credentials) into
/// its folder so a deck also plays offline, revalidating each stored asset once per run by
/// its Last-Modified, and publishes each prefetch's progress.
///
/// Each workspace has its own folder ("<support>/presentations/<workspace>") and its own state
/// (known files, revalidations, running prefetches, progress): a list stored for one company
/// is never served in another. A folder keeps at most `kMaxStoreBytes` (`capBytes`): before each
/// asset a prefetch stores (its first excepted) and after each prefetch, past the cap, whole
/// decks go with the assets no other deck names, those nobody
/// names first, then the least recently opened deck (opened: asked for with `prefetch`, the
/// times in "opened.json"; a deck only prefetched counts as never opened, the older copy
/// first), never the deck being opened, one whose assets are downloading, or the list's
/// previews; a prefetch that still finds the folder past the cap then stores no more of its
/// deck (those assets come from the server when shown), so one deck passes the cap by one asset
/// at most. Otherwise it deletes only the ".part" files of failed downloads. Prefetches are
/// single-flight per key, downloads per target file, and there is one prefetch-of-all-decks
/// run at a time. Provided by its area (`instance()`), it goes with the composition root: the
/// prefetches then running start no further transfer. UI thread.
class PresentationStore final : public QObject, public KSingleInstance<PresentationStore> {
    Q_OBJECT
public:
    PresentationStore();
    ~PresentationStore() override;

    /// The server call: a query to the answer (the presentation page through `KApi::get`).
    using Fetch = std::function<QCoro::Task<kjson::Object>(kjson::Object query)>;

    /// Largest asset stored; a larger transfer is cancelled.
    static constexpr qint64 kMaxAssetBytes = 80LL * 1024 * 1024;
    /// Bytes of a downloaded body read back for `validAsset`.
    static constexpr qint64 kHeadBytes = 4096;
    /// The most one workspace's folder keeps.
    static constexpr qint64 kMaxStoreBytes = 2LL * 1024 * 1024 * 1024;
    static constexpr std::chrono::milliseconds kDeckTimeout{60'000};
    static constexpr std::chrono::milliseconds kAssetTimeout{240'000};

    /// The deck list; `_offline` true when it is the stored copy. Not offline, it starts the
    /// prefetch of the previews (key "_list") and of every deck, in the background.
    QCoro::Task<kjson::Object> list();
    /// The deck `slug` (its safe form; an empty one throws `std::invalid_argument("deck")`);
    /// `_offline` true when it is the stored copy. With `prefetch` its assets are downloaded in
    /// the background (also for a stored copy).
    QCoro::Task<kjson::Object> deck(QString slug, bool prefetch = true);
    /// Downloads the assets of `deck` one after another, reporting progress under `key`; one
    /// run per key at a time (a second call waits for the running one).
    QCoro::Task<void> prefetchAssets(QString key, kjson::Object deck);

    /// The local file of the asset's stored copy, or none (also before the store has touched
    /// the current workspace's folder in this run).
    [[nodiscard]] std::optional<QString> localPath(const QString &address);
    /// A "file://" address of the local copy, else the address resolved on the workspace.
    [[nodiscard]] QString resolve(const QString &address);
    /// Download progress (0 to 1) by key of the current workspace; a key only while it runs.
    [[nodiscard]] QHash<QString, double> progress() const;

    /// The asset addresses a deck names, first occurrence first.
    [[nodiscard]] static QStringList assetsOf(const kjson::Object &deck);
    /// Whether a downloaded body may be stored: not an HTML or JSON answer, a ".glb" beginning
    /// with "glTF", an ".svg" holding "<svg" in `head`, anything else not empty.
    [[nodiscard]] static bool validAsset(const QString &path, const QString &contentType,
                                         const QByteArray &head);
    /// The stored name of an asset: the SHA-1 of its address and its extension (lower case,
    /// at most 6 characters with the dot).
    [[nodiscard]] static QString fileName(const QString &address);
    [[nodiscard]] static QString safeSlug(const QString &slug);

    /// Tests: the server call and the folder under which the workspaces' folders lie.
    void setFetch(Fetch fetch);
    void setRoot(QString root);
    /// Tests: the cap of a folder (`kMaxStoreBytes` unless set).
    void setCapBytes(qint64 bytes) { m_cap = bytes; }
    [[nodiscard]] qint64 capBytes() const { return m_cap; }
    /// Tests: forgets every workspace's state (as a new run of the program would).
    void forget();

Q_SIGNALS:
    /// The progress of the current workspace changed.
    void progressChanged();

private:
    struct Folder;

    /// The current workspace's state (made on first use).
    Folder &folder();
    /// Its folder, created when missing (the store has then touched it).
    QString ensureDir(Folder &folder);
    QCoro::Task<kjson::Object> read(kjson::Object query, QString name);
    void save(const QString &path, const kjson::Object &answer);
    QCoro::Task<void> prefetchAll(QStringList slugs);
    QCoro::Task<void> runPrefetch(std::shared_ptr<Folder> folder, QString key, kjson::Object deck);
    QCoro::Task<void> download(std::shared_ptr<Folder> folder, QString url, QString target,
                               bool revalidate);
    QCoro::Task<void> transfer(QString url, QString target, bool revalidate);
    void publish(Folder &folder, const QString &key, std::optional<double> value);
    /// Notes that the deck `slug` was opened now ("opened.json").
    void markOpened(Folder &folder, const QString &slug);
    /// Brings the folder under the cap (see the class), never touching the deck `keep`;
    /// whether it is under the cap then.
    bool trim(Folder &folder, const QString &keep);

    Fetch m_fetch;
    QString m_root;
    qint64 m_cap = kMaxStoreBytes;
    QHash<QString, std::shared_ptr<Folder>> m_folders;
};
