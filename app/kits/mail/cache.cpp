/*
 * Keeps JSON answers on disk and uses them when the service is out of reach. A request becomes a
 * key, and key and scope together become a hashed file name; writes are queued on the file cache,
 * while reads run on the thread pool. getCached asks the service first, stores a good answer, and
 * reads the disk only after a connection failure. Since the session can change during any wait, it
 * compares scope and token with those taken at the start before it uses a result.
 */
#include "kits/mail/cache.h"

#include "core/attempt.h"
#include "core/support_paths.h"
#include "kits/mail/api.h"
#include "kits/mail/app_state.h"
#include "kits/mail/mail.h"
#include "kits/mail/model.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include <limits>

Q_LOGGING_CATEGORY(lcVelmailCache, "brisel.velmail.cache")

namespace velmail {

namespace cache_detail {

/// application/x-www-form-urlencoded: letters, digits and "*-._" as they are, a blank as "+".
QByteArray formEncoded(const QString &text)
{
    // "*" is kept and "~" is escaped, the reverse of Qt's defaults: "a b~*" gives "a+b%7E*". A
    // plus in the text is already "%2B" by the time blanks become "+", so the two stay distinct.
    QByteArray out = QUrl::toPercentEncoding(text, QByteArray("*"), QByteArray("~"));
    out.replace("%20", "+");
    return out;
}

std::optional<kjson::Object> readEntry(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<kjson::Value> decoded = kjson::parse(file.readAll());
    if (!decoded)
        return std::nullopt;
    // Valid JSON that is not an object counts as a miss too. The object is copied out because the
    // decoded value ends with this function.
    if (const kjson::Object *object = kjson::obj(&*decoded))
        return *object;
    return std::nullopt;
}

} // namespace cache_detail

JsonCache::JsonCache() : m_files(std::numeric_limits<qint64>::max(), 0)
{
    m_files.setPrivate(true);
}

QString JsonCache::directory()
{
    return KSupportPaths::appSupport() + QStringLiteral("/velmail_json_cache");
}

QString JsonCache::keyOf(const QString &path, const std::optional<kjson::Object> &query)
{
    QByteArray encoded;
    if (const std::optional<kjson::Object> cleaned = Api::clean(query)) {
        for (const auto &entry : *cleaned) {
            if (!encoded.isEmpty())
                encoded += '&';
            encoded += cache_detail::formEncoded(
                           QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size()))) +
                       '=' + cache_detail::formEncoded(kjson::textOrJson(&entry.value()));
        }
    }
    // The "?" is always added, so a request without a query and one whose query cleans down to
    // nothing share a key.
    return path + QLatin1Char('?') + QString::fromLatin1(encoded);
}

QString JsonCache::fileNameOf(const QString &key, const QString &scope)
{
    // With the scope in the hash, the same request under two scopes lands in two files.
    const QByteArray digest = QCryptographicHash::hash((scope + QLatin1Char('|') + key).toUtf8(),
                                                       QCryptographicHash::Sha1);
    return QString::fromLatin1(digest.toHex()) + QStringLiteral(".json");
}

// Also hands the folder to the file cache, which is why write and clear call it first and ignore
// the result.
QString JsonCache::folder()
{
    if (!m_known) {
        m_files.setFolder(directory());
        m_known = true;
    }
    return m_files.folder();
}

// Key and scope are taken by value and the worker captures only the finished path, so nothing of
// the cache is used once the wait begins.
QCoro::Task<std::optional<kjson::Object>> JsonCache::read(QString key, QString scope)
{
    const QString path = folder() + QLatin1Char('/') + fileNameOf(key, scope);
    QFuture<std::optional<kjson::Object>> reading =
        QtConcurrent::run([path] { return cache_detail::readEntry(path); });
    std::optional<kjson::Object> entry = co_await reading;
    co_return entry;
}

void JsonCache::write(const QString &key, const QString &scope, const kjson::Object &object)
{
    folder();
    // The generation is taken when the write is asked for, so a later clear can tell that the
    // write came before it.
    m_files.write(fileNameOf(key, scope), kjson::serialize(object), m_files.generation());
}

QCoro::Task<void> JsonCache::clear()
{
    folder();
    QCoro::Task<int> clearing = m_files.clear();
    // Found again on the next use (the support directory may have moved meanwhile). Forgotten
    // before the wait: the cache may be gone when the removal answers (a sign-out at the
    // program's end), so nothing of it is touched after.
    m_known = false;
    const int left = co_await std::move(clearing);
    if (left > 0)
        qCInfo(lcVelmailCache).noquote() << "[velmail] cache: ficaram" << left << "arquivos";
}

QCoro::Task<void> JsonCache::flush()
{
    QCoro::Task<void> flushing = m_files.flush();
    co_await std::move(flushing);
}

QCoro::Task<CachedResult> Api::getCached(QString path, std::optional<kjson::Object> query)
{
    // Key, scope and token are fixed before the request, so an answer is filed under the session
    // that asked for it.
    const QString key = JsonCache::keyOf(path, query);
    const QString scope = m_state.cacheScope();
    const std::optional<QString> token = m_state.token();
    QPointer<AppState> guard(&m_state);
    const auto same = [&] {
        // The guard comes first: the state may be destroyed during a wait, and the other two tests
        // read it.
        return guard && m_state.cacheScope() == scope && m_state.token() == token;
    };
    QCoro::Task<kjson::Object> asking = get(path, true, query);
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(asking));
    if (answer) {
        // An answer that arrives after the session changed is neither stored nor returned.
        if (!same())
            throw ApiError(409, QStringLiteral("session_changed"));
        m_state.cache().write(key, scope, *answer);
        CachedResult fresh{answer.take(), false};
        co_return fresh;
    }
    // Only a server out of reach falls back on the stored copy.
    const ApiError *error = answer.failureAs<ApiError>();
    if (!error || error->status() != 0 || error->code() == u"session_changed")
        answer.rethrow();
    if (same()) {
        QCoro::Task<std::optional<kjson::Object>> reading = m_state.cache().read(key, scope);
        std::optional<kjson::Object> entry = co_await std::move(reading);
        // Checked again because reading the disk is another wait.
        if (entry && same())
            co_return CachedResult{std::move(*entry), true};
    }
    // Without a usable entry the caller gets the request's own failure, not a cache error.
    std::rethrow_exception(answer.failure());
}

} // namespace velmail
