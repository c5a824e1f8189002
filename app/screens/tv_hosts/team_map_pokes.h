#pragma once

#include "core/json.h"

#include <QObject>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class VudRealtime;

/// The stream of realtime nudges ("team_map" …) behind a TV source's `poked` signal: one
/// `VudRealtime` client ("BRISEL-DADI") shared by every listener, made and started for the
/// first one, stopped and dropped after the last. Before each connection it asks its token
/// request for a fresh `rt` member and connects to its `url` ("/rt/events" when absent) on the
/// workspace's own origin with the query `t`, `p` = "/dadi/team_map", `l` = "dadi-team-map".
/// A token that is missing or empty, a failed token request, or a `url` on another origin
/// gives no URL (the client retries after 60 s). Tokens are never logged.
/// Owned by its source; UI thread.
class DadiPokeStream final : public QObject {
    Q_OBJECT
public:
    /// Answers the `rt` member of a token answer (may throw).
    using TokenRequest = std::function<QCoro::Task<kjson::Value>()>;

    explicit DadiPokeStream(TokenRequest tokenRequest, QObject *parent = nullptr);
    ~DadiPokeStream() override;

    /// The number of listeners now: the client starts with the first and goes after the last.
    void setListeners(int count);
    [[nodiscard]] int listeners() const { return m_listeners; }
    /// The running client, or none while nobody listens.
    [[nodiscard]] VudRealtime *client() const { return m_client; }

    /// The stream URL for an `rt` member; none when it names no token or another origin.
    [[nodiscard]] static std::optional<QUrl> streamUrl(const kjson::Value &rt);

Q_SIGNALS:
    void arrived(const QString &name);

private:
    TokenRequest m_tokenRequest;
    VudRealtime *m_client = nullptr;
    int m_listeners = 0;
};
