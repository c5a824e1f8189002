/*
 * Works out a file's kind from its name and loads its bytes and its plan, sharing one load among
 * all who ask. Copies of a handle point at one State, which holds the name, the two loaders and
 * the two cached loads. The first call to bytes() or plan() stores a SharedLoad there and starts
 * driveLoad on it; that caller and later ones wait through joinLoad. A failed load is taken out of
 * the State, so the next call starts afresh. No lock guards any of this, so calls must stay on one
 * thread.
 */
#include "viewers/viewer_item.h"

#include "core/attempt.h"
#include "ui/runtime/completion.h"

#include <QHash>
#include <QObject>
#include <QRegularExpression>

#include <coroutine>
#include <exception>
#include <utility>
#include <vector>

namespace {

/// One load that several callers await: the first caller starts it, later ones join it until it
/// settles. Waiters resume from the event loop.
template <typename T>
struct SharedLoad {
    // Set only once `value` or `error` holds the outcome; whoever asks after that gets it without
    // suspending.
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;
};

// Suspends a caller until the load settles, then returns the value or rethrows the error. It owns
// a share of the load, so dropBytes() or dropPlan() during the wait does not pull the load away.
template <typename T>
struct SharedLoadAwaiter {
    std::shared_ptr<SharedLoad<T>> load;
    bool await_ready() const noexcept { return load->done; }
    void await_suspend(std::coroutine_handle<> waiter) { load->waiters.push_back(waiter); }
    T await_resume() const
    {
        if (load->error)
            std::rethrow_exception(load->error);
        // Copied rather than moved out, because other waiters and later callers read the same
        // value.
        return *load->value;
    }
};

// Runs `start` once and settles `load`. A QCoro task begins at once, so this runs inside the
// caller up to the first suspension and may settle the load before returning. The parameters are
// taken by value because the coroutine outlives the call: its frame keeps the load alive, and
// `start` with whatever it captured.
template <typename T>
QCoro::Task<void> driveLoad(std::shared_ptr<SharedLoad<T>> load,
                            std::function<QCoro::Task<T>()> start, std::function<void()> onFailure)
{
    if (!start) {
        load->error = std::make_exception_ptr(KViewerError("no loader"));
    } else {
        QCoro::Task<T> task = start();
        // An exception from the loader becomes an outcome here; if it escaped, the lines below
        // would be skipped and the waiters would never resume.
        KOutcome<T> outcome = co_await kAttempt(std::move(task));
        if (outcome)
            load->value.emplace(outcome.take());
        else
            load->error = outcome.failure();
    }
    load->done = true;
    // Clears the cache before the waiters are scheduled, so one that retries on the error starts a
    // new load instead of joining the failed one.
    if (load->error && onFailure)
        onFailure();
    for (const std::coroutine_handle<> waiter : std::exchange(load->waiters, {}))
        kResumeLater(waiter);
}

template <typename T>
QCoro::Task<T> joinLoad(std::shared_ptr<SharedLoad<T>> load)
{
    T value = co_await SharedLoadAwaiter<T>{load};
    co_return value;
}

// plan() is a plain function that returns a task, so its answer without `prepare` has to come from
// a coroutine.
QCoro::Task<KViewerPlan> emptyPlan()
{
    co_return KViewerPlan();
}

} // namespace

struct KViewerItem::State {
    Loader loader;
    Prepare prepare;
    qint64 size = 0;
    QString createdLabel;
    std::optional<qint64> attachmentId;
    /// Holds the name as its object name, whose change signal tells the listeners.
    std::unique_ptr<QObject> names = std::make_unique<QObject>();
    // Null when nothing is cached, else a load that runs or has succeeded; the same goes for
    // `plan`.
    std::shared_ptr<SharedLoad<QByteArray>> bytes;
    std::shared_ptr<SharedLoad<KViewerPlan>> plan;
};

QString kFileKindText(KFileKind kind)
{
    // Indexed by the enum's value, so the order must match KFileKind and a new kind needs its word
    // at the same place.
    static const char *const names[] = {"image", "pdf",   "dxf",     "sheet", "office", "text",
                                        "video", "audio", "model3d", "cad3d", "zip",    "other"};
    return QStringLiteral("KFileKind.") + QString::fromLatin1(names[int(kind)]);
}

KFileKind kFileKindOfExt(const QString &ext)
{
    // Built on the first call and kept. The lookup is exact: "PDF" or ".pdf" gives `other`.
    static const QHash<QString, KFileKind> kinds = [] {
        QHash<QString, KFileKind> k;
        const auto add = [&k](KFileKind kind, std::initializer_list<const char *> exts) {
            for (const char *e : exts)
                k.insert(QString::fromLatin1(e), kind);
        };
        add(KFileKind::image, {"png", "jpg", "jpeg", "gif", "webp", "bmp"});
        add(KFileKind::pdf, {"pdf"});
        add(KFileKind::dxf, {"dxf"});
        add(KFileKind::sheet, {"xlsx", "xlsm", "csv", "tsv"});
        add(KFileKind::office, {"docx", "docm", "pptx", "pptm"});
        add(KFileKind::text,
            {"txt", "log",  "md",    "markdown", "json", "xml",  "yaml", "yml", "toml",
             "ini", "conf", "cfg",   "html",     "htm",  "css",  "js",   "ts",  "php",
             "py",  "sql",  "sh",    "bat",      "ps1",  "java", "kt",   "c",   "h",
             "cpp", "cs",   "gcode", "nc",       "nci",  "eml",  "svg"});
        add(KFileKind::video, {"mp4", "mov", "m4v", "webm", "3gp", "mkv"});
        add(KFileKind::audio, {"mp3", "m4a", "aac", "wav", "ogg", "oga", "opus", "flac"});
        add(KFileKind::model3d, {"glb", "stl", "obj", "gltf"});
        add(KFileKind::cad3d, {"step", "stp", "igs", "iges", "sldprt", "sldasm", "x_t", "3dm"});
        add(KFileKind::zip, {"zip"});
        return k;
    }();
    return kinds.value(ext, KFileKind::other);
}

QString viewerExtOf(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9_]{1,8}$"));
    QString text = name.toLower();
    // The query goes first, as it may hold dots of its own: "Plan.PDF?v=1.2" becomes "plan.pdf"
    // and gives "pdf", where the last dot of the full text would give "2".
    const qsizetype question = text.indexOf(QLatin1Char('?'));
    if (question >= 0)
        text.truncate(question);
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    const QString ext = text.mid(dot + 1);
    // "catproduct" has 10 letters, more than the pattern's 8, hence its own test.
    if (ext == u"catproduct" || plain.match(ext).hasMatch())
        return ext;
    return {};
}

KFileKind viewerKindOf(const QString &name)
{
    return kFileKindOfExt(viewerExtOf(name));
}

QString viewerIconOf(KFileKind kind)
{
    switch (kind) {
    case KFileKind::image:
        return QStringLiteral("image");
    case KFileKind::pdf:
        return QStringLiteral("picture_as_pdf");
    case KFileKind::dxf:
        return QStringLiteral("architecture");
    case KFileKind::sheet:
        return QStringLiteral("table_chart");
    case KFileKind::office:
        return QStringLiteral("description");
    case KFileKind::text:
        return QStringLiteral("article");
    case KFileKind::video:
        return QStringLiteral("movie");
    case KFileKind::audio:
        return QStringLiteral("audiotrack");
    case KFileKind::model3d:
    case KFileKind::cad3d:
        return QStringLiteral("view_in_ar");
    case KFileKind::zip:
        return QStringLiteral("folder_zip");
    case KFileKind::other:
        break;
    }
    return QStringLiteral("insert_drive_file");
}

QString kHubFormatName(KHubFormat format)
{
    // Same order as KHubFormat, whose value is the index.
    static const char *const names[] = {"dxf", "svg", "pdf", "png", "glb"};
    return QString::fromLatin1(names[int(format)]);
}

QString kview::_sizeLabel(qint64 bytes)
{
    if (bytes < 1)
        return {};
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    // Adding 512 before the whole division rounds halves up: 1535 bytes give 1 KB, 1536 give 2 KB.
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg((bytes + 512) / 1024);
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
}

// ---- KViewerItem

KViewerItem::KViewerItem() : m_state(std::make_shared<State>()) {}

KViewerItem::KViewerItem(Loader loader, QString name, Options options)
    : m_state(std::make_shared<State>())
{
    m_state->loader = std::move(loader);
    m_state->prepare = std::move(options.prepare);
    m_state->size = options.size;
    m_state->createdLabel = std::move(options.createdLabel);
    m_state->attachmentId = options.attachmentId;
    // Stored as given, without the trimming rename() does; no listener can be connected yet.
    m_state->names->setObjectName(name);
}

std::optional<KViewerItem> KViewerItem::lock(const std::weak_ptr<State> &weak)
{
    std::shared_ptr<State> state = weak.lock();
    if (!state)
        return std::nullopt;
    return KViewerItem(std::move(state));
}

QString KViewerItem::name() const
{
    return m_state->names->objectName();
}

// A blank name leaves the old one in place. Qt signals an object name only when it differs, so
// renaming to the present name tells nobody.
void KViewerItem::rename(const QString &newName) const
{
    const QString trimmed = newName.trimmed();
    if (!trimmed.isEmpty())
        m_state->names->setObjectName(trimmed);
}

// The connection ends with `context` or with the item, whichever goes first; listening does not
// keep the item alive.
QMetaObject::Connection KViewerItem::onRenamed(QObject *context,
                                               std::function<void(const QString &)> listener) const
{
    return QObject::connect(
        m_state->names.get(), &QObject::objectNameChanged, context,
        [listener = std::move(listener)](const QString &name) { listener(name); });
}

QString KViewerItem::ext() const
{
    return viewerExtOf(name());
}

KFileKind KViewerItem::kindByName() const
{
    return viewerKindOf(name());
}

qint64 KViewerItem::size() const
{
    return m_state->size;
}

QString KViewerItem::createdLabel() const
{
    return m_state->createdLabel;
}

std::optional<qint64> KViewerItem::attachmentId() const
{
    return m_state->attachmentId;
}

bool KViewerItem::hasPrepare() const
{
    return bool(m_state->prepare);
}

// Not a coroutine, so the returned task holds the load and not `this`: the handle it was called on
// may be gone before the task finishes.
QCoro::Task<QByteArray> KViewerItem::bytes() const
{
    std::shared_ptr<SharedLoad<QByteArray>> load = m_state->bytes;
    if (!load) {
        load = std::make_shared<SharedLoad<QByteArray>>();
        // Stored before driveLoad starts, because a load without a loader fails within that call;
        // stored afterwards, the failure would stay cached.
        m_state->bytes = load;
        // Weak, so a running load does not prolong the item's life; the load itself is held by
        // driveLoad while it runs.
        std::weak_ptr<State> weak = m_state;
        std::weak_ptr<SharedLoad<QByteArray>> weakLoad = load;
        driveLoad<QByteArray>(load, m_state->loader, [weak, weakLoad] {
            // Only the failed load itself is forgotten, not a newer one.
            const std::shared_ptr<State> state = weak.lock();
            if (state && state->bytes == weakLoad.lock())
                state->bytes.reset();
        });
    }
    return joinLoad(std::move(load));
}

// Does not stop a running load. A bytes() call made meanwhile runs the loader a second time beside
// it.
void KViewerItem::dropBytes() const
{
    m_state->bytes.reset();
}

QCoro::Task<KViewerPlan> KViewerItem::plan() const
{
    if (!m_state->prepare)
        return emptyPlan();
    std::shared_ptr<SharedLoad<KViewerPlan>> load = m_state->plan;
    if (!load) {
        load = std::make_shared<SharedLoad<KViewerPlan>>();
        m_state->plan = load;
        std::weak_ptr<State> weak = m_state;
        std::weak_ptr<SharedLoad<KViewerPlan>> weakLoad = load;
        driveLoad<KViewerPlan>(load, m_state->prepare, [weak, weakLoad] {
            const std::shared_ptr<State> state = weak.lock();
            // After dropPlan() and a new plan(), the State holds another load, which the older
            // one's failure must leave alone.
            if (state && state->plan == weakLoad.lock())
                state->plan.reset();
        });
    }
    return joinLoad(std::move(load));
}

void KViewerItem::dropPlan() const
{
    m_state->plan.reset();
}
