/*
 * Keeps the help call's catalogs and photos at hand and paints the photos. `ready` ties the
 * catalog memory to the current sign-in and reads the stored copy; `put` updates memory and
 * rewrites that copy. For photos, `EcaPhoto` tries `peek`, then `get`, which joins or starts a
 * `download`; that tries the disk, then the server, and answers its waiting callers through one
 * shared promise. Files are read and pictures decoded on worker threads, so `download` and the
 * photo widget test after such a wait that their object still lives.
 */
#include "screens/floor_requests/call_caches.h"

#include "core/config.h"
#include "core/detach.h"
#include "core/file_cache.h"
#include "core/prefs.h"
#include "core/session.h"
#include "dadi/model/dadi_model.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPromise>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <limits>
#include <stdexcept>
#include <vector>

namespace area::floor_requests {

namespace call_caches {

// Gives 40 hex digits whatever the text, so an address with slashes becomes a plain file name.
// Stored owners and photo files are found by this value; another hash would leave the existing
// ones unused.
QString sha1Hex(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

/// The bytes of a file, or nothing when it is missing or empty (a cut write counts as missing).
std::optional<QByteArray> readWhole(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

/// Whether the bytes read as a picture of a known format (an HTML error page does not).
bool isPicture(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.canRead();
}

// Asks the reader for a reduced size and leaves smaller pictures as they are. A 1200x900 picture
// at width 300 is read as 300x225; for 2000x3 the height comes to 3 * 300 / 2000 = 0, which `qMax`
// raises to 1. When the size cannot be told beforehand, the full picture is read.
QImage decodePicture(const QByteArray &bytes, int width)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (width > 0 && size.isValid() && size.width() > width)
        reader.setScaledSize(QSize(width, qMax(1, size.height() * width / size.width())));
    return reader.read();
}

void addUrl(QStringList &urls, const kjson::Value *value)
{
    const QString url = kjson::str(value);
    if (!url.isEmpty())
        urls.append(url);
}

// A missing or null list adds nothing, and entries that are no objects or have no address are
// skipped. Another type under the key throws, which ends the whole collection in `photoUrls`.
void addListUrls(QStringList &urls, const kjson::Object &parent, std::string_view key)
{
    const kjson::Value *list = kjson::at(parent, key);
    if (!list || list->is_null())
        return;
    if (!list->is_array())
        throw std::runtime_error("photo list is no list");
    for (const kjson::Value &entry : list->as_array()) {
        if (entry.is_object())
            addUrl(urls, kjson::at(entry.as_object(), "photo_url"));
    }
}

} // namespace call_caches

// ---- EcaCatalogCache

QString EcaCatalogCache::currentOwner()
{
    if (!KSession::hasInstance())
        return {};
    const QString token = KSession::instance().bearer();
    if (token.isEmpty())
        return {};
    return KConfig::baseUrl() + QLatin1Char('|') + call_caches::sha1Hex(token);
}

QCoro::Task<void> EcaCatalogCache::ready()
{
    const QString owner = currentOwner();
    // m_ownerSet makes the first call count as a change even when the owner is empty, so whatever
    // was put before it is dropped too.
    if (!m_ownerSet || owner != m_owner) {
        m_ownerSet = true;
        m_owner = owner;
        m_options.reset();
        m_catalogs.clear();
        m_loaded = false;
    }
    // The preferences are read from memory, so the one read per owner is done at once.
    if (!m_loaded) {
        m_loaded = true;
        loadStored();
    }
    co_return;
}

void EcaCatalogCache::loadStored()
{
    if (m_owner.isEmpty() || !KPrefs::hasInstance())
        return;
    const std::optional<QString> stored =
        KPrefs::instance().getString(QString::fromLatin1(kPrefKey));
    if (!stored || stored->isEmpty())
        return;
    const std::optional<kjson::Value> parsed = kjson::parse(stored->toUtf8());
    if (!parsed || !parsed->is_object())
        return;
    const kjson::Object &root = parsed->as_object();
    // One preference key serves all owners, so data filed under another owner is passed over here
    // and replaced by the next `write`.
    if (kjson::str(root, "owner") != m_owner)
        return;
    if (const kjson::Object *options = kjson::obj(kjson::at(root, "options"));
        options && !m_options && kjson::at(root, "options")->is_object())
        m_options = *options;
    const kjson::Value *catalogs = kjson::at(root, "catalogs");
    if (!catalogs || !catalogs->is_object())
        return;
    for (const auto &entry : catalogs->as_object()) {
        bool isNumber = false;
        const qint64 requester = kjson::qstr(entry.key()).toLongLong(&isNumber);
        // Keys must read as whole numbers: "12" gives caller 12, "abc" is skipped. A caller
        // already held keeps the first entry found.
        if (!isNumber || !entry.value().is_object() || catalog(requester))
            continue;
        m_catalogs.append({requester, entry.value().as_object()});
    }
}

std::optional<kjson::Object> EcaCatalogCache::catalog(qint64 requester) const
{
    for (const auto &[id, held] : m_catalogs) {
        if (id == requester)
            return held;
    }
    return std::nullopt;
}

// An absent part leaves the held value alone, and a catalog without a requester is ignored. A
// known caller's catalog is replaced where it stands and keeps its place in the list. Call `ready`
// first: until an owner is set, nothing is written.
void EcaCatalogCache::put(std::optional<kjson::Object> catalog,
                          std::optional<kjson::Object> options, std::optional<qint64> requester)
{
    if (options)
        m_options = std::move(*options);
    if (requester && catalog) {
        bool replaced = false;
        for (auto &[id, held] : m_catalogs) {
            if (id == *requester) {
                held = *catalog;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            m_catalogs.append({*requester, std::move(*catalog)});
    }
    if (!m_owner.isEmpty())
        write();
}

void EcaCatalogCache::write() const
{
    if (!KPrefs::hasInstance())
        return;
    kjson::Object root;
    root["owner"] = kjson::jstr(m_owner);
    if (m_options)
        root["options"] = withoutCsrf(kjson::Value(*m_options));
    else
        root["options"] = nullptr;
    kjson::Object stored;
    int kept = 0;
    // Counts back from the end of the list and stops at kKept: with eight catalogs held, the last
    // six are stored and the first two stay in memory only.
    for (auto it = m_catalogs.crbegin(); it != m_catalogs.crend() && kept < kKept; ++it, ++kept)
        stored[std::to_string(it->first)] = withoutCsrf(kjson::Value(it->second));
    root["catalogs"] = std::move(stored);
    KPrefs::instance().setString(QString::fromLatin1(kPrefKey),
                                 QString::fromUtf8(kjson::serialize(kjson::Value(root))));
}

// Rebuilds objects and arrays recursively, dropping entries whose key is exactly "csrf": {"csrf":
// 1, "a": [{"csrf": 2, "b": 3}]} becomes {"a": [{"b": 3}]}.
kjson::Value EcaCatalogCache::withoutCsrf(const kjson::Value &value)
{
    if (value.is_object()) {
        kjson::Object copy;
        for (const auto &entry : value.as_object()) {
            if (entry.key() == "csrf")
                continue;
            copy[entry.key()] = withoutCsrf(entry.value());
        }
        return copy;
    }
    if (value.is_array()) {
        kjson::Array copy;
        for (const kjson::Value &entry : value.as_array())
            copy.push_back(withoutCsrf(entry));
        return copy;
    }
    return value;
}

QStringList EcaCatalogCache::photoUrls(const kjson::Object &catalog)
{
    QStringList urls;
    call_caches::addListUrls(urls, catalog, "requesters");
    call_caches::addListUrls(urls, catalog, "sources");
    const kjson::Object targets = kjson::object(catalog, "targets");
    if (const kjson::Object *boss = kjson::obj(kjson::at(targets, "boss"));
        boss && kjson::at(targets, "boss")->is_object())
        call_caches::addUrl(urls, kjson::at(*boss, "photo_url"));
    call_caches::addListUrls(urls, targets, "people");
    return urls;
}

// ---- EcaImageCache

EcaImageCache::EcaImageCache()
    // Photos stay: the budget is never reached in use.
    : m_files(std::make_unique<KFileCache>(std::numeric_limits<qint64>::max() / 2,
                                           std::numeric_limits<qint64>::max() / 4))
{
}

// Defined here, where KFileCache is a complete type; the header only declares it, and destroying
// the unique_ptr needs the full class.
EcaImageCache::~EcaImageCache() = default;

// Settled on the first call and remembered, even when empty because there is no cache location or
// the folder could not be made; photos then stay in memory alone. It also hands the folder to
// m_files, so it has to run before anything is written.
QString EcaImageCache::folder()
{
    if (!m_folder) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QString dir;
        if (!base.isEmpty()) {
            dir = base + QLatin1Char('/') + QLatin1String(kFolder);
            if (!QDir().mkpath(dir))
                dir.clear();
        }
        m_folder = dir;
        m_files->setFolder(dir);
    }
    return *m_folder;
}

// Looks at the folder without settling it, so the answer is empty until a first `download` has
// run.
QString EcaImageCache::fileOf(const QString &url) const
{
    const QString dir = m_folder.value_or(QString());
    if (dir.isEmpty())
        return {};
    return dir + QLatin1Char('/') + call_caches::sha1Hex(DadiApi::absolute(url));
}

std::optional<QByteArray> EcaImageCache::peek(const QString &url) const
{
    const auto found = m_mem.constFind(DadiApi::absolute(url));
    if (found == m_mem.constEnd())
        return std::nullopt;
    return *found;
}

QCoro::Task<std::optional<QByteArray>> EcaImageCache::get(DadiApi &api, QString url)
{
    const QString absolute = DadiApi::absolute(url);
    if (const auto held = m_mem.constFind(absolute); held != m_mem.constEnd())
        co_return *held;
    QFuture<std::optional<QByteArray>> running = m_inflight.value(absolute);
    if (!m_inflight.contains(absolute)) {
        auto promise = std::make_shared<QPromise<std::optional<QByteArray>>>();
        promise->start();
        running = promise->future();
        // Entered before the download starts, because the task runs at once up to its first wait
        // and removes this entry at its end.
        m_inflight.insert(absolute, running);
        kDetach(download(QPointer<DadiApi>(&api), absolute, promise),
                QStringLiteral("help-call photo"));
    }
    // Waits on a local copy of the future and uses nothing of the cache afterwards, so the answer
    // arrives even if the cache goes meanwhile.
    const std::optional<QByteArray> bytes = co_await running;
    co_return bytes;
}

// The promise has to be finished on each way out, early returns and exceptions included, or
// callers waiting in `get` would hang. A stored file that is no picture counts as missing, and the
// server is asked instead.
QCoro::Task<void>
EcaImageCache::download(QPointer<DadiApi> api, QString absolute,
                        std::shared_ptr<QPromise<std::optional<QByteArray>>> promise)
{
    std::optional<QByteArray> result;
    // The cache may go (its root goes) while a download waits; nothing of it is touched then.
    const std::weak_ptr<int> life = m_life;
    try {
        const QString dir = folder();
        const QString path =
            dir.isEmpty() ? QString() : dir + QLatin1Char('/') + call_caches::sha1Hex(absolute);
        QFuture<std::optional<QByteArray>> reading =
            QtConcurrent::run([path] { return call_caches::readWhole(path); });
        std::optional<QByteArray> stored = co_await reading;
        if (life.expired()) {
            promise->addResult(std::optional<QByteArray>());
            promise->finish();
            co_return;
        }
        if (stored && call_caches::isPicture(*stored)) {
            result = std::move(stored);
        } else if (api) {
            std::optional<QByteArray> fetched = co_await api->getBytes(absolute);
            if (life.expired()) {
                promise->addResult(std::optional<QByteArray>());
                promise->finish();
                co_return;
            }
            if (fetched && call_caches::isPicture(*fetched)) {
                if (!path.isEmpty())
                    m_files->write(call_caches::sha1Hex(absolute), *fetched, m_files->generation());
                result = std::move(fetched);
            }
        }
        // Failures are not remembered: without an entry in m_mem the next `get` tries again.
        if (result)
            m_mem.insert(absolute, *result);
    } catch (...) {
        result.reset();
    }
    // Removed before the promise finishes, so a later `get` finds either the bytes in m_mem or
    // room for a new download.
    if (!life.expired())
        m_inflight.remove(absolute);
    promise->addResult(result);
    promise->finish();
}

// The cache and `api` are used again after a batch was waited for, so both must outlive the task.
// Addresses are compared in absolute form, so a path and its full address load once.
QCoro::Task<void> EcaImageCache::prefetch(DadiApi &api, QStringList urls)
{
    QStringList distinct;
    for (const QString &url : std::as_const(urls)) {
        if (url.isEmpty() || peek(url))
            continue;
        const QString absolute = DadiApi::absolute(url);
        if (!distinct.contains(absolute))
            distinct.append(absolute);
    }
    // Tasks start when created, so filling the vector starts the batch and the second loop waits
    // for all of it: 14 addresses load as 6, 6 and 2.
    for (qsizetype from = 0; from < distinct.size(); from += kBatch) {
        std::vector<QCoro::Task<std::optional<QByteArray>>> batch;
        for (qsizetype i = from; i < qMin(from + kBatch, distinct.size()); ++i)
            batch.push_back(get(api, distinct[i]));
        for (QCoro::Task<std::optional<QByteArray>> &task : batch) {
            const std::optional<QByteArray> done = co_await std::move(task);
            Q_UNUSED(done);
        }
    }
}

void EcaImageCache::waitForWrites()
{
    m_files->waitForWrites();
}

// ---- EcaPhoto

EcaPhoto::EcaPhoto(DadiApi &api, QString url, int decodeWidth, Fallback fallback, QWidget *parent)
    : QWidget(parent), m_api(api), m_url(std::move(url)), m_decodeWidth(decodeWidth),
      m_fallback(std::move(fallback))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_url.isEmpty() || !EcaImageCache::hasInstance())
        return;
    if (const std::optional<QByteArray> held = EcaImageCache::instance().peek(m_url))
        kDetach(decode(*held, m_url), QStringLiteral("help-call photo"));
    else
        kDetach(fetch(m_url), QStringLiteral("help-call photo"));
}

void EcaPhoto::setRound(bool round)
{
    m_round = round;
    update();
}

void EcaPhoto::setRadius(qreal radius)
{
    m_radius = radius;
    update();
}

QCoro::Task<void> EcaPhoto::fetch(QString url)
{
    QPointer<EcaPhoto> guard(this);
    const std::optional<QByteArray> bytes = co_await EcaImageCache::instance().get(m_api, url);
    // The guard is tested first: m_url belongs to the widget and may not be read once that is
    // gone.
    if (!guard || url != m_url || !bytes)
        co_return;
    co_await decode(*bytes, url);
}

QCoro::Task<void> EcaPhoto::decode(QByteArray bytes, QString url)
{
    QPointer<EcaPhoto> guard(this);
    // Copied out, because the worker must not read the widget, which can be destroyed while
    // decoding runs.
    const int width = m_decodeWidth;
    QFuture<QImage> decoding =
        QtConcurrent::run([bytes, width] { return call_caches::decodePicture(bytes, width); });
    QImage picture = co_await decoding;
    if (!guard || url != m_url || picture.isNull())
        co_return;
    m_picture = std::move(picture);
    update();
}

void EcaPhoto::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = rect();
    QPainterPath clip;
    if (m_round)
        clip.addEllipse(box);
    else
        clip.addRoundedRect(box, m_radius, m_radius);
    // Set ahead of the fallback, so initials or an icon are cut to the same shape as a photo.
    painter.setClipPath(clip);
    if (m_picture.isNull()) {
        if (m_fallback)
            m_fallback(painter, box);
        return;
    }
    // Cover the box, cropping what overflows.
    const QSizeF size = m_picture.size();
    // The larger ratio fills both sides. An 80x60 picture in a 40x40 box has ratios 0.5 and 0.67,
    // so it is drawn about 53x40 and centred, with some 6.7 pixels cut off left and right.
    const qreal scale = qMax(box.width() / size.width(), box.height() / size.height());
    const QSizeF drawn = size * scale;
    const QRectF target(box.center().x() - drawn.width() / 2, box.center().y() - drawn.height() / 2,
                        drawn.width(), drawn.height());
    painter.drawImage(target, m_picture);
}

} // namespace area::floor_requests
