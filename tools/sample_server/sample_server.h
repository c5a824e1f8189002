#pragma once

#include "local_http_server.h"

#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class KSampleServer;

/// What one scripted handler gets: the exchange to answer and the server with its state.
using KSampleHandler = std::function<void(KSampleServer &, std::shared_ptr<KLocalHttpExchange>)>;

/// Registers a scripted route at start-up; define one as a static object in a handler file.
/// The method "*" matches any method.
struct KSampleRoute {
    KSampleRoute(const char *method, const char *path, KSampleHandler handler);
};

/// The demo workspace server. Requests are answered by a scripted handler when one is
/// registered for the method and path, else from the data folder: the file
/// `hosts/<host>/<path>.json` when the Host has one, then `<path>.json`, else 404 JSON.
/// In-memory state (issued tokens, changes made by actions) lives as long as the server.
/// Looks at every request before the routes and the data folder; a gate that answers the
/// request returns true and nothing else sees it. Define one as a static object.
using KSampleGateCheck =
    std::function<bool(KSampleServer &, const std::shared_ptr<KLocalHttpExchange> &)>;
struct KSampleGate {
    explicit KSampleGate(KSampleGateCheck check);
};

class KSampleServer final : public QObject {
    Q_OBJECT
public:
    explicit KSampleServer(const QString &dataDir, QObject *parent = nullptr);
    ~KSampleServer() override;

    bool listen(quint16 port);
    [[nodiscard]] quint16 port() const { return m_http.port(); }
    [[nodiscard]] QString origin() const { return m_http.origin(); }
    [[nodiscard]] const QString &dataDir() const { return m_dataDir; }
    /// The folder where the server keeps what must outlive it on this machine (the key its
    /// tokens are signed with, the tokens signed out); empty keeps everything in memory.
    void setStateDir(const QString &dir) { m_stateDir = dir; }
    [[nodiscard]] const QString &stateDir() const { return m_stateDir; }

    /// The data file for a host and path, or an empty array when there is none. The shared
    /// menus (web menu, side rail, module hub) come with the areas' own entries merged in
    /// (area_menus.h).
    [[nodiscard]] QByteArray dataFile(const QString &host, const QString &path) const;
    /// Answers with the data file for the request, or 404 JSON.
    void serveFile(const std::shared_ptr<KLocalHttpExchange> &exchange) const;

    /// The server's clock: the time it was told to stand at (`setFixedNow`, for checks of a
    /// given hour), else the machine's. The company's own time is made from it (sample_company.h).
    [[nodiscard]] QDateTime now() const;
    /// Stands the sample's one clock (`kSampleNowMs`) at `at` for as long as this server lives.
    void setFixedNow(const QDateTime &at);
    /// Sets the sample's one clock to `at` now, from where it runs on as a wall clock does, for
    /// as long as this server lives: a run started at a given hour keeps time with the client's
    /// clock stood at the same hour. `steadyMs` is the monotonic clock that measures the time
    /// gone by (the machine's when empty).
    void setNowRunningFrom(const QDateTime &at, std::function<qint64()> steadyMs = {});

    /// Free-form state shared by handlers (issued tokens and the like), keyed by name.
    QHash<QString, QVariant> &state() { return m_state; }
    [[nodiscard]] const QHash<QString, QVariant> &state() const { return m_state; }

    /// Reports each request on standard error ("[sample] GET host/path → 200").
    void setVerbose(bool on) { m_verbose = on; }

private:
    void handle(std::shared_ptr<KLocalHttpExchange> exchange);

    KLocalHttpServer m_http;
    QString m_dataDir;
    QString m_stateDir;
    bool m_setsClock = false;
    QHash<QString, QVariant> m_state;
    bool m_verbose = false;
};

/// The sample's wall clock in epoch milliseconds (the system's by default): the pages whose
/// times and flags follow the present read it. Tests of a given moment set it; an empty
/// function restores the system clock. UI thread.
using KSampleClock = std::function<qint64()>;
void kSampleSetClock(KSampleClock clock);
[[nodiscard]] qint64 kSampleNowMs();
/// The present as the company's wall clock in Japan (UTC plus nine hours, no daylight saving),
/// whatever the zone of the machine the sample runs on: its fields, read as UTC, are Japan's.
[[nodiscard]] QDateTime kSampleJapanNow();
/// The sample's present in UTC (`kSampleNowMs` as a date and time).
[[nodiscard]] QDateTime kSampleUtcNow();

/// The paths of the registered routes that answer GET, in registration order (for checks that
/// ask every page).
[[nodiscard]] QStringList kSampleGetRoutes();

/// Answers a JSON document.
void kSampleJson(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
                 const QByteArray &json);
