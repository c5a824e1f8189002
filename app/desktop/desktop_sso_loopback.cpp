/*
 * Receives the browser's sign-in answer on a local HTTP port and hands its parameters to the
 * awaiting caller. A call to open binds the port and starts the server, onRequest completes
 * m_result with a request that fits, and wait returns that result after closing the port.
 * Cancelling, destruction and the time limit complete the same result, so the wait ends in those
 * cases too: no value means cancelled, a social_error of expired means that the limit passed.
 */
#include "desktop/desktop_sso_loopback.h"

#include "desktop/qa_shot.h"
#include "ui/theme/roles.h"

#include "ui/modules/http_port.h"
#include "ui/modules/module_loader.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTimer>
#include <QUrlQuery>

#include <QCoro/QCoroTimer>

#include <functional>

namespace {

Q_LOGGING_CATEGORY(lcSso, "brisel.sso")

using namespace std::chrono_literals;

const QString kCallbackPath = QStringLiteral("/callback");
constexpr auto kCloseDelay = 300ms;

std::chrono::milliseconds s_waitLimit = 600s;

/// One value per name; a repeated name keeps its last value.
KDesktopSsoLoopback::Params paramsOf(const QUrlQuery &query)
{
    KDesktopSsoLoopback::Params params;
    const auto items = query.queryItems(QUrl::FullyDecoded);
    for (const auto &[name, value] : items)
        params.insert(name, value);
    return params;
}

} // namespace

KDesktopSsoLoopback::KDesktopSsoLoopback(QString state) : m_state(std::move(state)) {}

KDesktopSsoLoopback::~KDesktopSsoLoopback()
{
    // A coroutine still in wait holds its own copy of the completion and is released here with no
    // value.
    m_result.complete(std::nullopt);
    shutDown();
}

// Throws KSsoSocketError when the HTTP module is missing or the port cannot be opened; the
// half-built object is then destroyed with its shared pointer.
std::shared_ptr<KDesktopSsoLoopback> KDesktopSsoLoopback::open(const QString &state)
{
    std::shared_ptr<KDesktopSsoLoopback> loopback(new KDesktopSsoLoopback(state));
    KDesktopSsoLoopback *self = loopback.get();
    KHttpModule *http = kmodules::get<KHttpModule>(QStringLiteral("http"));
    if (!http) {
        qCWarning(lcSso).noquote() << "[sso] o módulo HTTP não está instalado";
        throw KSsoSocketError("the HTTP server module is not installed");
    }
    // Our own listener, so that the port is exclusive to this receiver and only the IPv4
    // loopback address is bound.
    auto *tcp = new QTcpServer(self);
    // Port 0 lets the system pick a free port, so the redirect address can be built only after
    // listening has begun.
    if (!tcp->listen(QHostAddress::LocalHost, 0)) {
        const QString reason = tcp->errorString();
        // The member m_listener is not set yet, so the failed socket is deleted here, after its
        // error text has been copied.
        delete tcp;
        qCWarning(lcSso).noquote() << "[sso] não foi possível abrir a porta local:" << reason;
        throw KSsoSocketError(reason.toStdString());
    }
    self->m_listener = tcp;
    self->m_server = http->serve(
        self, tcp, [self](const KHttpPortRequest &request) { return self->onRequest(request); });
    self->m_port = tcp->serverPort();
    self->m_redirect = QStringLiteral("http://127.0.0.1:%1").arg(self->m_port) + kCallbackPath;
    qCInfo(lcSso).noquote() << "[sso] aguardando o navegador na porta" << self->m_port;
    return loopback;
}

bool KDesktopSsoLoopback::isListening() const
{
    return m_server && m_listener && m_listener->isListening();
}

KHttpPortAnswer KDesktopSsoLoopback::onRequest(const KHttpPortRequest &request)
{
    const Params params = paramsOf(QUrlQuery(request.url));
    // The state must be present as well as equal, because a missing parameter would read as an
    // empty string. Once the result is done, a reload of the page is refused too. A refused
    // request does not end the wait.
    const bool accepted = request.get && request.url.path() == kCallbackPath &&
                          !m_result.isDone() && params.contains(QStringLiteral("state")) &&
                          params.value(QStringLiteral("state")) == m_state;
    if (!accepted)
        return {};
    static const QRegularExpression codePattern(QStringLiteral("^[A-Za-z0-9_-]{43}$"));
    // Decides the page and the log line only; the parameters reach the waiter either way, so the
    // caller has to examine them itself. A code of 42 characters, for example, gives the failure
    // page.
    const bool success = params.value(QStringLiteral("social_error")).isEmpty() &&
                         codePattern.match(params.value(QStringLiteral("social_code"))).hasMatch();
    KHttpPortAnswer answer;
    answer.status = 200;
    answer.headers = {{"Content-Type", "text/html; charset=utf-8"}, {"Cache-Control", "no-store"}};
    answer.body = page(success, m_texts, m_lang);
    qCInfo(lcSso).noquote() << "[sso] resposta do navegador recebida"
                            << (success ? "ok" : "com erro");
    m_result.complete(params);
    return answer;
}

QCoro::Task<std::optional<KDesktopSsoLoopback::Params>> KDesktopSsoLoopback::wait()
{
    QPointer guard(this);
    const KCompletion<std::optional<Params>> result = m_result;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &limit, [result] {
        result.complete(Params{{QStringLiteral("social_error"), QStringLiteral("expired")}});
    });
    // The limit counts from this call, not from the opening of the port.
    limit.start(s_waitLimit);
    std::optional<Params> params = co_await result;
    limit.stop();
    // The browser gets its page before the connection goes away.
    co_await QCoro::sleepFor(kCloseDelay);
    if (guard)
        guard->shutDown();
    co_return params;
}

void KDesktopSsoLoopback::cancel()
{
    m_result.complete(std::nullopt);
}

void KDesktopSsoLoopback::close()
{
    cancel();
    shutDown();
}

void KDesktopSsoLoopback::shutDown()
{
    // Deleting the server deletes its listener and the sockets it accepted.
    delete m_server.data();
    delete m_listener.data();
}

QByteArray KDesktopSsoLoopback::page(bool success, const Texts &texts, const QString &lang)
{
    const QString heading = (success ? texts.ok : texts.fail).toHtmlEscaped();
    const QString body = (success ? texts.okBody : texts.failBody).toHtmlEscaped();
    const QString colour =
        success ? QStringLiteral(KCSS_SUCCESS) : QStringLiteral(KCSS_DANGER_STRONG);
    QString html = QStringLiteral(
        "<!doctype html>\n<html lang=\"%1\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>BRISEL</title><style>"
        "body{margin:0;min-height:100vh;display:flex;align-items:center;justify-content:center;"
        "background:linear-gradient(135deg," KCSS_PALE_BLUE "," KCSS_MIST_BLUE ");"
        "font-family:-apple-system,'Segoe UI',Roboto,sans-serif;color:" KCSS_SLATE_800 "}"
        ".card{background:" KCSS_SURFACE
        ";border-radius:16px;box-shadow:0 10px 30px " KCSS_SLATE_900_RGBA_12 ";"
        "padding:32px;max-width:420px;width:calc(100% - 48px);text-align:center}"
        ".mark{display:inline-block;background:" KCSS_NAVY_950 ";color:" KCSS_SURFACE
        ";font-weight:800;"
        "letter-spacing:.12em;padding:6px 14px;border-radius:8px;font-size:14px}"
        "h1{font-size:20px;margin:20px 0 8px;color:%2}p{margin:0;color:" KCSS_TEXT_SECONDARY "}"
        "</style></head><body><div class=\"card\"><span class=\"mark\">BRISEL</span>"
        "<h1>%3</h1><p>%4</p></div></body></html>\n");
    // All four values are inserted in one pass, so a %1 inside a text stays as it is. In the style
    // block a percent sign must not be followed by a digit, or arg would take it for a
    // placeholder.
    return html.arg(lang.toHtmlEscaped(), colour, heading, body).toUtf8();
}

void KDesktopSsoLoopback::recordQaUrl(const QString &url)
{
    const QString path = KQaShot::instance().ssoUrlFile();
    if (path.isEmpty())
        return;
    QFile file(path);
    // Truncating leaves the latest address alone in the file, followed by a line break.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write((url + QLatin1Char('\n')).toUtf8());
}

// Shared by all receivers; a wait that has already begun keeps the limit it started with.
void KDesktopSsoLoopback::setWaitLimit(std::chrono::milliseconds limit)
{
    s_waitLimit = limit;
}
