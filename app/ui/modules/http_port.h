#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QUrl>
#include <QtPlugin>

#include <functional>

class QTcpServer;

/// The HTTP server module ("http"): an HTTP/1.1 server on listeners the caller opens (Qt's
/// HttpServer library in the module), answering every request through one handler.

/// A request as the handler sees it.
struct KHttpPortRequest {
    bool get = false; ///< the method is GET
    QUrl url;         ///< path and query as sent
};

/// The handler's answer: `status`, then `headers` and `body` (none for a bare status).
struct KHttpPortAnswer {
    int status = 404;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

/// The module's face.
class KHttpModule {
public:
    using Handler = std::function<KHttpPortAnswer(const KHttpPortRequest &)>;
    virtual ~KHttpModule() = default;
    /// A server (a child of `parent`, deleted with it) that serves on `listener`, which it
    /// takes as its child; every request goes to `handler`. Null when `listener` is not
    /// listening.
    virtual QObject *serve(QObject *parent, QTcpServer *listener, Handler handler) = 0;
};

#define KHttpModule_iid "com.velmar.brisel.HttpModule/1"
Q_DECLARE_INTERFACE(KHttpModule, KHttpModule_iid)
