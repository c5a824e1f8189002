#include "sample_server.h"

#include "area_menus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <vector>

namespace {

struct Entry {
    QByteArray method;
    QString path;
    KSampleHandler handler;
};

std::vector<Entry> &registry()
{
    static std::vector<Entry> entries;
    return entries;
}

bool safeRelativePath(const QString &path)
{
    // Only plain path segments may reach the data folder.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    for (const QString &part : parts) {
        if (part == QLatin1String("..") || part == QLatin1String(".") ||
            part.contains(QLatin1Char('\\')))
            return false;
    }
    return true;
}

std::vector<KSampleGateCheck> &gates()
{
    static std::vector<KSampleGateCheck> checks;
    return checks;
}

} // namespace

KSampleGate::KSampleGate(KSampleGateCheck check)
{
    gates().push_back(std::move(check));
}

KSampleRoute::KSampleRoute(const char *method, const char *path, KSampleHandler handler)
{
    registry().push_back({QByteArray(method), QString::fromUtf8(path), std::move(handler)});
}

QStringList kSampleGetRoutes()
{
    QStringList paths;
    for (const Entry &entry : registry()) {
        if ((entry.method == "GET" || entry.method == "*") && !paths.contains(entry.path))
            paths.append(entry.path);
    }
    return paths;
}

void kSampleJson(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
                 const QByteArray &json)
{
    exchange->respondJson(status, json);
}

KSampleServer::KSampleServer(const QString &dataDir, QObject *parent)
    : QObject(parent), m_dataDir(dataDir)
{
    m_http.setHandler([this](std::shared_ptr<KLocalHttpExchange> ex) { handle(std::move(ex)); });
}

bool KSampleServer::listen(quint16 port)
{
    return m_http.listen(port);
}

QByteArray KSampleServer::dataFile(const QString &host, const QString &path) const
{
    if (!safeRelativePath(path))
        return {};
    const QString relative = path.mid(path.startsWith(QLatin1Char('/')) ? 1 : 0);
    QStringList candidates;
    if (!host.isEmpty() && !host.contains(QLatin1Char('/')) && host != QLatin1String(".."))
        candidates << m_dataDir + QStringLiteral("/hosts/") + host + QLatin1Char('/') + relative;
    candidates << m_dataDir + QLatin1Char('/') + relative;
    const QString shared = m_dataDir + QLatin1Char('/') + relative;
    for (const QString &base : std::as_const(candidates)) {
        for (const QString &file : {base + QStringLiteral(".json"), base}) {
            QFile f(file);
            if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly))
                continue;
            // The shared menus take the areas' own entries; a workspace's own file stands alone.
            if (base == shared)
                return kSampleMergeAreaMenus(m_dataDir, file.mid(m_dataDir.size() + 1),
                                             f.readAll());
            return f.readAll();
        }
    }
    return {};
}

void KSampleServer::serveFile(const std::shared_ptr<KLocalHttpExchange> &exchange) const
{
    const auto &request = exchange->request();
    const QByteArray body = dataFile(request.host(), request.path);
    if (body.isNull()) {
        exchange->respondJson(404, R"({"error":"not_found"})");
        return;
    }
    const bool json = request.path.endsWith(QLatin1String(".php")) || body.startsWith('{') ||
                      body.startsWith('[');
    exchange->respond(
        200,
        {{"Content-Type", json ? "application/json; charset=utf-8" : "application/octet-stream"}},
        body);
}

void KSampleServer::handle(std::shared_ptr<KLocalHttpExchange> exchange)
{
    const auto &request = exchange->request();
    if (m_verbose) {
        fprintf(stderr, "[sample] %s %s%s\n", request.method.constData(),
                qPrintable(request.host()), request.target.constData());
    }
    for (const KSampleGateCheck &gate : gates()) {
        if (gate(*this, exchange))
            return;
    }
    for (const Entry &entry : registry()) {
        if ((entry.method == "*" || entry.method == request.method) && entry.path == request.path) {
            entry.handler(*this, exchange);
            return;
        }
    }
    serveFile(exchange);
}
