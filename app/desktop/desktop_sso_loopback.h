#pragma once

#include "ui/runtime/completion.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

class QTcpServer;
struct KHttpPortAnswer;
struct KHttpPortRequest;

/// No loopback port could be bound for a browser sign-in (or the HTTP server module is missing).
class KSsoSocketError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The one-shot receiver of a browser sign-in: an HTTP server on 127.0.0.1 (port chosen by the
/// system) that accepts exactly one GET of "/callback" carrying the expected state, answers
/// the browser with a small page telling the user to go back to BRISEL and hands the query
/// parameters to the waiting sign-in. Every other request gets 404 with an empty body.
///
/// Owned by the sign-in attempt that opened it (shared with the screen that shows it as
/// pending). UI thread. `wait` completes once: with the callback's parameters, with
/// {"social_error": "expired"} after the wait limit, or with nothing after `cancel`; it closes
/// the server 300 ms after the result. `close` cancels and closes at once; deleting the server
/// drops its open connections.
class KDesktopSsoLoopback final : public QObject {
    Q_OBJECT
public:
    using Params = QHash<QString, QString>;

    /// The page's heading and paragraph for failure and success.
    struct Texts {
        QString fail = QStringLiteral("Could not sign in.");
        QString failBody = QStringLiteral("Go back to BRISEL to see why.");
        QString ok = QStringLiteral("Authorization received. Go back to BRISEL.");
        QString okBody = QStringLiteral("You can close this tab.");
    };

    /// A listening receiver for `state`. Throws `KSsoSocketError` when no port can be bound.
    [[nodiscard]] static std::shared_ptr<KDesktopSsoLoopback> open(const QString &state);
    ~KDesktopSsoLoopback() override;

    /// "http://127.0.0.1:<port>/callback".
    [[nodiscard]] const QString &redirect() const { return m_redirect; }
    [[nodiscard]] quint16 port() const { return m_port; }
    /// Whether the server still listens.
    [[nodiscard]] bool isListening() const;

    void setLang(const QString &lang) { m_lang = lang; }
    void setTexts(const Texts &texts) { m_texts = texts; }

    /// The callback's parameters, {"social_error": "expired"} after the wait limit, or nothing
    /// after `cancel`. The server is closed before the result is given.
    QCoro::Task<std::optional<Params>> wait();
    /// Ends the wait with nothing unless it already has a result.
    void cancel();
    /// `cancel`, then closes the server at once.
    void close();

    /// The HTML page shown to the browser; `texts` and `lang` are escaped.
    [[nodiscard]] static QByteArray page(bool success, const Texts &texts, const QString &lang);

    /// Writes `url` and "\n" to the QA launch's URL file (`KQaShot::ssoUrlFile`), replacing
    /// it; nothing without one. Write failures are ignored.
    static void recordQaUrl(const QString &url);

    /// The longest wait for the browser (600 s; tests shorten it).
    static void setWaitLimit(std::chrono::milliseconds limit);

private:
    explicit KDesktopSsoLoopback(QString state);
    KHttpPortAnswer onRequest(const KHttpPortRequest &request);
    void shutDown();

    QString m_state;
    QString m_redirect;
    QString m_lang = QStringLiteral("en");
    Texts m_texts;
    quint16 m_port = 0;
    QPointer<QObject> m_server;
    QPointer<QTcpServer> m_listener;
    KCompletion<std::optional<Params>> m_result;
};
