#pragma once

#include "core/json.h"
#include "core/single_instance.h"

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QPromise>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class DadiApi;
class KFileCache;

namespace area::floor_requests {

/// The help call's options and the catalogs of its last six callers, kept per workspace and
/// sign-in (the owner: the base URL, "|" and the SHA-1 hex of the token; the token itself is
/// never stored), in memory and in the preference "brisel.dadiCall.catalog.v1". Stored copies
/// carry no "csrf" at any depth; the options in memory keep theirs.
///
/// `ready()` makes the memory belong to the current owner (another owner empties it) and
/// completes once that owner's stored data was read, the same read for every caller. Owned by
/// the composition root (the area provides it); UI thread.
class EcaCatalogCache final : public KSingleInstance<EcaCatalogCache> {
public:
    static constexpr char kPrefKey[] = "brisel.dadiCall.catalog.v1";
    static constexpr int kKept = 6;

    EcaCatalogCache() = default;

    /// The owner now: empty without a token.
    [[nodiscard]] static QString currentOwner();
    QCoro::Task<void> ready();
    /// Stores the options and/or one caller's catalog in memory and writes the stored form.
    void put(std::optional<kjson::Object> catalog, std::optional<kjson::Object> options,
             std::optional<qint64> requester);
    [[nodiscard]] const std::optional<kjson::Object> &options() const { return m_options; }
    /// The catalogs by caller, oldest insertion first.
    [[nodiscard]] const QList<std::pair<qint64, kjson::Object>> &catalogs() const
    {
        return m_catalogs;
    }
    [[nodiscard]] std::optional<kjson::Object> catalog(qint64 requester) const;
    [[nodiscard]] const QString &owner() const { return m_owner; }

    /// The photo addresses of a catalog: callers, sources, the boss and the people, in that
    /// order, duplicates kept. Throws when `requesters`, `sources` or `targets.people` is
    /// present but no list.
    [[nodiscard]] static QStringList photoUrls(const kjson::Object &catalog);
    /// A copy of `value` without any "csrf" entry, at any depth.
    [[nodiscard]] static kjson::Value withoutCsrf(const kjson::Value &value);

private:
    void loadStored();
    void write() const;

    QString m_owner;
    bool m_ownerSet = false;
    bool m_loaded = false;
    std::optional<kjson::Object> m_options;
    QList<std::pair<qint64, kjson::Object>> m_catalogs;
};

/// The help call's photos: in memory for the life of the process and on disk in the cache
/// location's "eca_photos" folder (one file per photo, named by the SHA-1 hex of its absolute
/// address; files are never trimmed). Every address is made absolute first, so a server path
/// and its absolute form share one entry. One download per address at a time: callers asking
/// while it runs share it. An answer that does not read as a picture is neither kept nor
/// written. Owned by the composition root (the area provides it); UI thread.
class EcaImageCache final : public KSingleInstance<EcaImageCache> {
public:
    static constexpr char kFolder[] = "eca_photos";
    static constexpr int kBatch = 6;

    EcaImageCache();
    ~EcaImageCache();

    /// The bytes of a photo (memory, disk, then the server), or nothing.
    QCoro::Task<std::optional<QByteArray>> get(DadiApi &api, QString url);
    /// The bytes held in memory, or nothing.
    [[nodiscard]] std::optional<QByteArray> peek(const QString &url) const;
    /// Loads the photos not held yet, at most six at a time.
    QCoro::Task<void> prefetch(DadiApi &api, QStringList urls);
    /// The file a photo is kept in (empty without a cache folder).
    [[nodiscard]] QString fileOf(const QString &url) const;
    /// Blocks until the queued writes ran (tests).
    void waitForWrites();
    /// Forgets the photos held in memory (tests).
    void forgetMemory() { m_mem.clear(); }

private:
    QCoro::Task<void> download(QPointer<DadiApi> api, QString absolute,
                               std::shared_ptr<QPromise<std::optional<QByteArray>>> promise);
    [[nodiscard]] QString folder();

    QHash<QString, QByteArray> m_mem;
    QHash<QString, QFuture<std::optional<QByteArray>>> m_inflight;
    std::optional<QString> m_folder;
    std::unique_ptr<KFileCache> m_files;
    /// Expires with the cache, for downloads still waiting.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

/// One help-call photo filling its box (cropped to cover it), decoded off the UI thread at
/// `decodeWidth` pixels wide (0: as it is), drawn with rounded corners (`radius`, or a circle
/// when `round`); while there is no picture the fallback paints (initials, an icon). Owned by
/// its parent; UI thread; an answer for an address it no longer shows is dropped.
class EcaPhoto final : public QWidget {
    Q_OBJECT
public:
    using Fallback = std::function<void(QPainter &, const QRectF &)>;

    EcaPhoto(DadiApi &api, QString url, int decodeWidth, Fallback fallback,
             QWidget *parent = nullptr);

    void setRound(bool round);
    void setRadius(qreal radius);
    [[nodiscard]] const QString &url() const { return m_url; }
    [[nodiscard]] bool hasPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<void> fetch(QString url);
    QCoro::Task<void> decode(QByteArray bytes, QString url);

    DadiApi &m_api;
    QString m_url;
    int m_decodeWidth;
    Fallback m_fallback;
    QImage m_picture;
    bool m_round = false;
    qreal m_radius = 0;
};

} // namespace area::floor_requests
