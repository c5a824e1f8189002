/*
 * Looks for the bytes of a release-note picture in memory, then on disk, then on the web, and
 * keeps what it finds further out in the nearer places. get() joins concurrent requests: the first
 * caller for a URL runs load(), while the others wait for loadEnded and then read the memory.
 * Memory and in-flight entries are keyed by the URL itself, files by keyOf(). The folder is set up
 * on first use, and without one the cache works from memory alone.
 */
#include "kits/whats_new/whats_new.h"

#include "core/error_hook.h"
#include "core/http_transport.h"
#include "core/support_paths.h"
#include "kits/whats_new/whats_new_log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>

#include <QCoro/QCoroSignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kFolderName[] = "velmar_whats_new_img";

bool isFetchable(const QString &url)
{
    // A cleartext picture can be swapped on the way and would then be kept on disk across
    // runs, so only https pictures are fetched.
    return url.startsWith(QLatin1String("https://"));
}

} // namespace

WhatsNewImageCache::WhatsNewImageCache(QString folder, QObject *parent)
    : QObject(parent), m_wantedFolder(std::move(folder))
{
}

QString WhatsNewImageCache::keyOf(const QString &url)
{
    // Both hashes run over the UTF-16 units of the URL and wrap at 32 bits; together they make 16
    // hex digits. For "a" the name is e40c292c0002b606.img.
    quint32 fnv = 2166136261u;
    quint32 djb = 5381u;
    for (const QChar c : url) {
        const quint32 unit = c.unicode();
        fnv = (fnv ^ unit) * 16777619u;
        djb = djb * 33u + unit;
    }
    // The extension counts only at the end or right before a query: x.PNG?v=2 gives png, while
    // x.gif gives img.
    static const QRegularExpression ext(QStringLiteral("\\.(webp|png|jpe?g)(\\?|$)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto match = ext.match(url);
    const QString suffix = match.hasMatch() ? match.captured(1).toLower() : QStringLiteral("img");
    return QStringLiteral("%1%2.%3")
        .arg(fnv, 8, 16, QLatin1Char('0'))
        .arg(djb, 8, 16, QLatin1Char('0'))
        .arg(suffix);
}

QString WhatsNewImageCache::folder()
{
    if (m_folderTried)
        return m_files.folder();
    // Marked before trying, so a failure is not tried again; later calls return the folder of
    // m_files, which is set here only on success.
    m_folderTried = true;
    QString path = m_wantedFolder;
    if (path.isEmpty()) {
        const QString base = KSupportPaths::appSupport();
        if (!base.isEmpty())
            path = base + QLatin1Char('/') + QLatin1String(kFolderName);
    }
    if (path.isEmpty() || !QDir().mkpath(path) || !kClaimOwnFolder(path)) {
        qCDebug(lcWhatsNew).noquote()
            << "velmar_whats_new: cache de imagem sem pasta (" + path + ") — só memória";
        return {};
    }
    m_files.setFolder(path);
    return path;
}

QCoro::Task<void> WhatsNewImageCache::settle()
{
    co_await m_files.flush();
}

std::optional<QByteArray> WhatsNewImageCache::peek(const QString &url)
{
    if (auto it = m_memory.constFind(url); it != m_memory.constEnd())
        return *it;
    const QString dir = folder();
    if (dir.isEmpty())
        return std::nullopt;
    // Opened without following a link: a picture's name never leads out of the folder.
    const int fd = ::open(QFile::encodeName(dir + QLatin1Char('/') + keyOf(url)).constData(),
                          O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QFile file;
    struct stat info {};
    // O_NONBLOCK keeps the open from hanging on a pipe, and this test then turns away anything but
    // a regular file. Once QFile has opened it, the descriptor belongs to `file`; until then it
    // must be closed by hand.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // An empty file counts as absent, so load() goes on to the download.
    if (bytes.isEmpty())
        return std::nullopt;
    m_memory.insert(url, bytes);
    // The modification time marks the least recently used picture for the trim.
    ::futimens(fd, nullptr);
    return bytes;
}

QCoro::Task<std::optional<QByteArray>> WhatsNewImageCache::get(QString url)
{
    if (auto it = m_memory.constFind(url); it != m_memory.constEnd())
        co_return *it;
    if (m_inFlight.contains(url)) {
        QPointer guard(this);
        // The signal comes for every URL, so a waiter goes back to waiting until its own has
        // ended.
        while (guard) {
            const auto ended = co_await qCoro(this, &WhatsNewImageCache::loadEnded);
            if (ended == url)
                break;
        }
        if (!guard)
            co_return std::nullopt;
        if (auto it = m_memory.constFind(url); it != m_memory.constEnd())
            co_return *it;
        co_return std::nullopt;
    }
    m_inFlight.insert(url);
    QPointer guard(this);
    std::optional<QByteArray> bytes;
    // Caught so that the steps below still run; otherwise the URL would stay in m_inFlight and
    // later callers would wait for a signal that never comes.
    try {
        bytes = co_await load(url);
    } catch (...) {
        KErrorHook::report(QStringLiteral("loading a release-note picture"),
                           std::current_exception());
    }
    if (!guard)
        co_return bytes;
    // Removed before the signal, so a waiter that asks again at once starts a new load instead of
    // waiting for this one.
    m_inFlight.remove(url);
    Q_EMIT loadEnded(url);
    co_return bytes;
}

void WhatsNewImageCache::prefetch(const QStringList &urls)
{
    for (const QString &url : urls) {
        if (!isFetchable(url) || m_memory.contains(url) || m_inFlight.contains(url))
            continue;
        // The lambda has no captures on purpose: parameters are kept in the coroutine frame, while
        // captures would die with the temporary closure at the first suspension.
        [](WhatsNewImageCache *self, QString u) -> QCoro::Task<void> {
            co_await self->get(std::move(u));
        }(this, url);
    }
}

QCoro::Task<std::optional<QByteArray>> WhatsNewImageCache::load(QString url)
{
    if (auto bytes = peek(url))
        co_return bytes;
    if (!isFetchable(url))
        co_return std::nullopt;
    QPointer guard(this);
    std::optional<QByteArray> bytes = co_await download(url);
    if (!guard || !bytes || bytes->isEmpty())
        co_return std::nullopt;
    // Filled before get() emits loadEnded, because the waiting callers take their bytes from here.
    m_memory.insert(url, *bytes);
    if (!folder().isEmpty())
        m_files.write(keyOf(url), *bytes, m_files.generation());
    co_return bytes;
}

QCoro::Task<std::optional<QByteArray>> WhatsNewImageCache::download(QString url)
{
    KHttpRequest request;
    request.url = QUrl(url, QUrl::StrictMode);
    if (!request.url.isValid() || request.url.host().isEmpty())
        co_return std::nullopt;
    request.connectTimeout = std::chrono::seconds(15);
    request.receiveTimeout = std::chrono::seconds(30);
    request.maxBodyBytes = kMaxDownloadBytes;
    const KHttpResponse response = co_await KHttpTransport::instance().send(request);
    if (!response.ok() || response.status != 200 || response.body.isEmpty())
        co_return std::nullopt;
    co_return response.body;
}
