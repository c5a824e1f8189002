// The HTTP server module: Qt's HttpServer library behind KHttpModule, loaded on first use.
#include "ui/modules/http_port.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>

#include <utility>

namespace {

/// Qt's server is abstract; this one hands every request to the handler.
class PortServer final : public QAbstractHttpServer {
public:
    PortServer(QObject *parent, KHttpModule::Handler handler)
        : QAbstractHttpServer(parent), m_handler(std::move(handler))
    {
    }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        KHttpPortRequest asked;
        asked.get = request.method() == QHttpServerRequest::Method::Get;
        asked.url = request.url();
        const KHttpPortAnswer answer = m_handler(asked);
        QHttpServerResponder responder = makeResponder(request, socket);
        const auto status = QHttpServerResponder::StatusCode(answer.status);
        if (answer.headers.isEmpty() && answer.body.isEmpty()) {
            responder.write(status);
            return true;
        }
        // As Qt's write(body, headers, status) does, with a list of headers made at run time.
        responder.writeStatusLine(status);
        for (const auto &[name, value] : answer.headers)
            responder.writeHeader(name, value);
        responder.writeHeader("Content-Length", QByteArray::number(answer.body.size()));
        responder.writeBody(answer.body);
        return true;
    }
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
    }

private:
    KHttpModule::Handler m_handler;
};

class HttpModule final : public QObject, public KHttpModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KHttpModule_iid)
    Q_INTERFACES(KHttpModule)
public:
    QObject *serve(QObject *parent, QTcpServer *listener, Handler handler) override
    {
        if (!listener || !listener->isListening())
            return nullptr;
        auto *server = new PortServer(parent, std::move(handler));
        listener->setParent(server);
        server->bind(listener);
        return server;
    }
};

} // namespace

#include "http_module.moc"
