#pragma once

#include "core/media_cache.h"

#include <QByteArray>
#include <QMetaObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QObject;

/// The viewer's kinds of file, in index order.
enum class KFileKind {
    image,
    pdf,
    dxf,
    sheet,
    office,
    text,
    video,
    audio,
    model3d,
    cad3d,
    zip,
    other
};

/// "KFileKind." and the value's name ("KFileKind.pdf").
[[nodiscard]] QString kFileKindText(KFileKind kind);

/// The extension of a file name or address: lower case, cut at the first "?", the part after
/// the last "." when it is "catproduct" or 1 to 8 of [a-z0-9_]; else empty.
[[nodiscard]] QString viewerExtOf(const QString &name);
/// The kind of a bare extension (lower case, without the dot); `other` when unknown.
[[nodiscard]] KFileKind kFileKindOfExt(const QString &ext);
/// The kind of a file name or address, by its extension.
[[nodiscard]] KFileKind viewerKindOf(const QString &name);
/// The icon name of a kind (the theme's icon set).
[[nodiscard]] QString viewerIconOf(KFileKind kind);

/// The viewer hub's preview formats, in order; the names are the words on the wire.
enum class KHubFormat { dxf, svg, pdf, png, glb };

/// The wire word of a format ("png").
[[nodiscard]] QString kHubFormatName(KHubFormat format);

/// A preview the viewer hub produced: its format, a `load` that fetches its bytes (a new
/// request per call) and whether the picture was embedded in the file itself. Value type.
struct KHubPreview {
    KHubFormat format = KHubFormat::png;
    std::function<QCoro::Task<QByteArray>()> load;
    bool embedded = false;
};

/// How the server wants one item shown. Every field has a default; all defaults make the empty
/// plan, used wherever none is available. Value type.
struct KViewerPlan {
    /// Answers true while the asker still wants an answer.
    using Current = std::function<bool()>;
    using Hub = std::function<QCoro::Task<std::optional<KHubPreview>>(Current current)>;

    /// Asks the conversion service for a preview; none without one.
    Hub hub;
    /// The kind to use instead of the name's.
    std::optional<KFileKind> kind;
    /// Page images the server renders.
    int pages = 0;
    /// The address of one page image, counted from 1.
    std::function<QString(int page)> pageUrl;
    /// One preview picture of the whole file.
    QString imageUrl;
    /// Request headers for `imageUrl` and the page addresses.
    KMediaHeaders headers;
    /// Opens the file in the browser.
    QString webUrl;
    /// The size the server knows (0: the item's).
    qint64 size = 0;
    /// The date label the server knows ("": the item's).
    QString createdLabel;
};

/// A failure of fetching a file for the viewer ("HTTP <status>", "Preview unavailable", …).
class KViewerError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The named arguments of the `KViewerItem` constructor.
struct KViewerItemOptions {
    std::optional<qint64> attachmentId;
    QString createdLabel;
    std::function<QCoro::Task<KViewerPlan>()> prepare;
    qint64 size = 0;
};

/// One viewable file: a byte loader, an observable name (whose extension decides the kind),
/// size, date label, attachment id and an optional `prepare` that asks the server how to show
/// it. Copies are handles on one item: they share its name, loaders and caches.
///
/// `bytes()` and `plan()` cache their pending or finished result: callers that ask while a load
/// runs share it, a failure clears the cache (the next call loads again), `dropBytes()` forgets
/// the bytes. UI thread; the loaders are coroutines for the UI thread.
class KViewerItem {
public:
    using Loader = std::function<QCoro::Task<QByteArray>()>;
    using Prepare = std::function<QCoro::Task<KViewerPlan>()>;
    using Options = KViewerItemOptions;

    /// An item without loader (its bytes fail) and without name.
    KViewerItem();
    KViewerItem(Loader loader, QString name, Options options = {});

    [[nodiscard]] QString name() const;
    /// Trims `newName`; a non-empty result becomes the name and the listeners hear of it.
    void rename(const QString &newName) const;
    /// Calls `listener` with each new name while `context` lives.
    QMetaObject::Connection onRenamed(QObject *context,
                                      std::function<void(const QString &)> listener) const;
    [[nodiscard]] QString ext() const;
    /// The kind by the name's extension.
    [[nodiscard]] KFileKind kindByName() const;
    [[nodiscard]] qint64 size() const;
    [[nodiscard]] QString createdLabel() const;
    [[nodiscard]] std::optional<qint64> attachmentId() const;
    [[nodiscard]] bool hasPrepare() const;

    /// The file's bytes, loaded once while cached.
    [[nodiscard]] QCoro::Task<QByteArray> bytes() const;
    /// Forgets the cached bytes; a load still running completes for those who await it.
    void dropBytes() const;
    /// The plan: the empty plan without `prepare`, else `prepare`'s cached answer.
    [[nodiscard]] QCoro::Task<KViewerPlan> plan() const;
    /// Forgets the cached plan (a retry asks again).
    void dropPlan() const;

    /// True when both handles are the same item.
    [[nodiscard]] bool sameAs(const KViewerItem &other) const { return m_state == other.m_state; }

    struct State;
    /// A handle that does not keep the item alive (for the item's own loaders).
    [[nodiscard]] std::weak_ptr<State> weak() const { return m_state; }
    /// The item of a weak handle, while it lives.
    [[nodiscard]] static std::optional<KViewerItem> lock(const std::weak_ptr<State> &weak);

private:
    explicit KViewerItem(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    std::shared_ptr<State> m_state;
};

namespace kview {
/// The size label the viewer prints: "" below 1, "512 B", "12 KB" (rounded, halves up),
/// "3.4 MB" from 1 MiB on.
[[nodiscard]] QString _sizeLabel(qint64 bytes);
} // namespace kview
