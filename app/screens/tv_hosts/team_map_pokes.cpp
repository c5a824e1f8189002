/*
 * Turns a listener count into one running realtime client and relays each name it delivers through
 * `arrived`. The client calls back for an address: `askStreamUrl` awaits the token request and
 * hands the answer to `streamUrl`, which yields a checked URL or nothing.
 */
#include "screens/tv_hosts/team_map_pokes.h"

#include "core/api.h"
#include "core/config.h"
#include "core/realtime.h"

#include <QPointer>

namespace dadi_pokes {

// Holds its own copy of the request and touches no stream object, so a pending call can outlast
// the stream that started it.
QCoro::Task<std::optional<QUrl>> askStreamUrl(DadiPokeStream::TokenRequest request)
{
    QCoro::Task<kjson::Value> asked = request();
    const kjson::Value rt = co_await std::move(asked);
    co_return DadiPokeStream::streamUrl(rt);
}

} // namespace dadi_pokes

DadiPokeStream::DadiPokeStream(TokenRequest tokenRequest, QObject *parent)
    : QObject(parent), m_tokenRequest(std::move(tokenRequest))
{
}

DadiPokeStream::~DadiPokeStream()
{
    if (m_client)
        m_client->stop();
}

std::optional<QUrl> DadiPokeStream::streamUrl(const kjson::Value &rt)
{
    const kjson::Object *fields = kjson::obj(&rt);
    if (!fields)
        return std::nullopt;
    const QString token = kjson::str(kjson::at(*fields, "token"));
    if (token.isEmpty())
        return std::nullopt;
    const QUrl base(KConfig::baseUrl());
    const kjson::Value *path = kjson::at(*fields, "url");
    const QString target = path ? kjson::str(path) : QStringLiteral("/rt/events");
    // An absolute `url` replaces the base's host when resolved, so the origin is checked on the
    // result. `port()` is -1 when none is written, so ":443" and an omitted port don't match.
    QUrl url = base.resolved(QUrl(target));
    // The token is the stream's only credential; it still goes only to the workspace.
    if (!url.isValid() || url.scheme() != base.scheme() || url.host() != base.host() ||
        url.port() != base.port())
        return std::nullopt;
    url.setQuery(
        QString::fromLatin1(kQueryText({{QStringLiteral("t"), token},
                                        {QStringLiteral("p"), QStringLiteral("/dadi/team_map")},
                                        {QStringLiteral("l"), QStringLiteral("dadi-team-map")}})),
        QUrl::StrictMode);
    url.setFragment(QString());
    return url;
}

void DadiPokeStream::setListeners(int count)
{
    // Negative counts become 0. Going from 1 to 2 listeners meets neither branch below and leaves
    // the client running.
    m_listeners = std::max(0, count);
    if (m_listeners > 0 && !m_client) {
        QPointer<DadiPokeStream> self(this);
        TokenRequest request = m_tokenRequest;
        m_client = new VudRealtime(
            [self](QString name) {
                if (self)
                    Q_EMIT self->arrived(name);
            },
            [](bool) {}, [request] { return dadi_pokes::askStreamUrl(request); },
            QByteArrayLiteral("BRISEL-DADI"), this);
        m_client->start();
    } else if (m_listeners == 0 && m_client) {
        VudRealtime *client = m_client;
        // Cleared before `stop`, so `client()` already answers none during it; the deferred delete
        // lets a client callback still on the stack return first.
        m_client = nullptr;
        client->stop();
        client->deleteLater();
    }
}
