/*
 * Obtains the state of each sign-in provider from the server and keeps accepted answers in a
 * process-wide cache. `load` tries the cache, then sends one request, checks the answer and hands
 * it to `fromJson`; a failed request or a rejected answer yields the built-in defaults and leaves
 * the cache alone, so the next call asks again. Cache times come from a replaceable clock.
 */
#include "kits/login/login.h"

#include "brisel_build_config.h"
#include "core/http_transport.h"
#include "core/json.h"

#include <QHash>
#include <QLoggingCategory>
#include <QUrlQuery>

Q_LOGGING_CATEGORY(lcVelmarLogin, "brisel.velmar_login")

namespace {

constexpr auto kCacheAge = std::chrono::seconds(300);
// Set for connecting and for receiving separately, so it does not bound the whole request.
constexpr auto kTimeout = std::chrono::milliseconds(4000);

struct CacheEntry {
    std::chrono::steady_clock::time_point fetchedAt;
    VelmarLoginProviders catalogue;
};

// Dated by a monotonic clock: a change of the wall clock must neither keep an entry forever
// nor throw it away early.
VelmarLoginProviders::Clock &cacheClock()
{
    static VelmarLoginProviders::Clock c;
    return c;
}

std::chrono::steady_clock::time_point now()
{
    return cacheClock() ? cacheClock()() : std::chrono::steady_clock::now();
}

// Has no lock: `load` and `setClockForTests` must stay on one thread.
QHash<QString, CacheEntry> &cache()
{
    static QHash<QString, CacheEntry> entries;
    return entries;
}

} // namespace

// These strings are also JSON keys and text keys, so changing one breaks both lookups. A value
// outside the enumeration gives an empty string.
QString velmarProviderName(VelmarLoginProvider provider)
{
    switch (provider) {
    case VelmarLoginProvider::brisel:
        return QStringLiteral("brisel");
    case VelmarLoginProvider::google:
        return QStringLiteral("google");
    case VelmarLoginProvider::apple:
        return QStringLiteral("apple");
    case VelmarLoginProvider::facebook:
        return QStringLiteral("facebook");
    }
    return {};
}

QString toString(VelmarLoginProvider provider)
{
    return QStringLiteral("VelmarLoginProvider.") + velmarProviderName(provider);
}

VelmarProviderState VelmarLoginProviders::operator[](VelmarLoginProvider provider) const
{
    // The enumerator's value is the index, so a fifth provider needs a larger `m_states` as well
    // as an entry in `kVelmarLoginProviders`.
    return m_states[std::size_t(provider)];
}

void VelmarLoginProviders::set(VelmarLoginProvider provider, VelmarProviderState state)
{
    m_states[std::size_t(provider)] = state;
}

VelmarLoginProviders VelmarLoginProviders::defaults(const QString &platform)
{
    VelmarLoginProviders out;
    out.set(VelmarLoginProvider::brisel, {true, false});
    out.set(VelmarLoginProvider::google, {platform != QLatin1String("ios"), false});
    out.set(VelmarLoginProvider::apple, {false, true});
    out.set(VelmarLoginProvider::facebook, {false, true});
    return out;
}

VelmarLoginProviders VelmarLoginProviders::fromJson(const boost::json::value &answer)
{
    const kjson::Value *providers = kjson::at(answer, "providers");
    if (!kjson::obj(providers))
        return defaults();
    // Starts with everything off, not from `defaults()`. If `providers` holds just google with
    // "enabled" true, google becomes {true, false} and the other three, brisel included, stay
    // {false, false}.
    VelmarLoginProviders out;
    for (VelmarLoginProvider provider : kVelmarLoginProviders) {
        const kjson::Value *entry =
            kjson::at(*providers, velmarProviderName(provider).toStdString());
        if (!kjson::obj(entry))
            continue;
        out.set(provider, {kjson::isTrue(kjson::at(*entry, "enabled")),
                           kjson::isTrue(kjson::at(*entry, "soon"))});
    }
    return out;
}

QCoro::Task<VelmarLoginProviders> VelmarLoginProviders::load()
{
    const QString key = QStringLiteral("brisel/web");
    // An entry aged 299 s is served; at exactly 300 s a new request goes out.
    if (const auto hit = cache().constFind(key);
        hit != cache().cend() && now() - hit->fetchedAt < kCacheAge) {
        co_return hit->catalogue;
    }

    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QString::fromLatin1(brisel::build::kCoreHost));
    url.setPath(QStringLiteral("/api/public/login_providers.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("product"), QStringLiteral("brisel"));
    query.addQueryItem(QStringLiteral("platform"), QStringLiteral("web"));
    url.setQuery(query);

    KHttpRequest request;
    request.url = url;
    request.headers = {{"Accept", "application/json"}};
    request.connectTimeout = kTimeout;
    request.receiveTimeout = kTimeout;
    // The coroutine suspends here with nothing cached yet, so a second `load` started meanwhile
    // sends its own request.
    const KHttpResponse response = co_await KHttpTransport::instance().send(request);

    if (!response.ok() || response.status >= 500) {
        qCDebug(lcVelmarLogin) << "[velmar_login] provedores indisponíveis:" << response.status
                               << response.errorText;
        co_return defaults();
    }
    const auto answer = kjson::parse(response.body);
    if (!answer || !answer->is_object() || !kjson::isTrue(kjson::at(*answer, "ok")))
        co_return defaults();

    VelmarLoginProviders catalogue = fromJson(*answer);
    // The clock is read again after the wait, so the age counts from the answer's arrival and not
    // from the request.
    cache().insert(key, {now(), catalogue});
    co_return catalogue;
}

void VelmarLoginProviders::setClockForTests(Clock c)
{
    // Entries dated by the old clock can't be compared with times from the new one, hence the
    // clearing.
    cacheClock() = std::move(c);
    cache().clear();
}
