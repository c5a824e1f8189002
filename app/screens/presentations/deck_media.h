#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QNetworkReply;

/// Why a deck asset cannot be had: the address is not the workspace's, the kind is not
/// fetched, the answer failed or is no such file. The text is for the log, never shown.
class DxMediaError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The local copy of an asset address, if any (the offline store's `localPath`).
using DxResolver = std::function<std::optional<QString>(const QString &)>;

namespace dxmedia {

/// A leading "/system/" read as "/", resolved against the workspace's address; none unless the
/// result is https on the workspace's own origin.
[[nodiscard]] std::optional<QUrl> onServer(const QString &address);

/// The address a deck asset loads from: the "file://" address of its local copy, else its
/// https address on the workspace's own origin; throws `DxMediaError` ("Only server assets
/// are allowed") for anything else.
[[nodiscard]] QString asset(const QString &address, const DxResolver &resolver);

/// The lower-case path of a loadable address (its ending picks the kind of view).
[[nodiscard]] QString pathOf(const QString &loadable);

} // namespace dxmedia

/// The deck's fetcher of vector pictures (".svg", 1 MiB at most, Accept "image/svg+xml"),
/// 3D models (".glb", 20 MiB, "model/gltf-binary") and videos (`isVideo`, 64 MiB, "video/*"),
/// straight from the workspace's server through the transport (its host mapping), without
/// credentials or redirects; a transfer past its limit is cancelled as soon as the bytes
/// received or the announced length pass it. Local "file://" copies are read as they are.
/// `close` aborts every transfer under way. Owned by the player; UI thread.
class DxPresentationMedia final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kSvgLimit = 1'048'576;
    static constexpr qint64 kGlbLimit = 20'971'520;
    static constexpr qint64 kVideoLimit = 67'108'864;

    /// Whether a path (lower case) names a video the deck plays (".mp4", ".m4v", ".mov",
    /// ".webm", ".mkv", ".avi", ".ogv").
    [[nodiscard]] static bool isVideo(const QString &path);

    explicit DxPresentationMedia(QObject *parent = nullptr);
    ~DxPresentationMedia() override;

    /// The bytes of a loadable address; throws `DxMediaError`.
    QCoro::Task<QByteArray> bytes(QString address);
    void close();
    [[nodiscard]] bool closed() const { return m_closed; }

private:
    /// The transfers running; a reply freed elsewhere reads as null here.
    QList<QPointer<QNetworkReply>> m_transfers;
    bool m_closed = false;
};

/// The one video decoder of a player: the view that claims it last holds it; a claim evicts,
/// at once, the view that held it before. UI thread.
class DxDecoderSlot final {
public:
    /// `owner` takes the decoder; the previous owner's `evict` runs afterwards. A claim by the
    /// owner only replaces its eviction.
    void claim(const void *owner, std::function<void()> evict);
    /// Gives the decoder back, only when `owner` holds it.
    void free(const void *owner);
    [[nodiscard]] const void *owner() const { return m_owner; }

private:
    const void *m_owner = nullptr;
    std::function<void()> m_evict;
};
