#pragma once

// The face of the mail kit.

#include "core/json.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace velmail {

/// The mail kit's one failure: the HTTP status (0 when no answer came or the kit gave up), a
/// code word, the service's or the transport's message (may be empty) and data (the decoded
/// answer, or a map with "_ref"). Value type; thrown by the kit's client and by hosts.
class ApiError final : public std::exception {
public:
    ApiError(int status, QString code, QString message = {}, kjson::Object data = {});

    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] const QString &code() const { return m_code; }
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] const kjson::Object &data() const { return m_data; }
    /// The text form of `data`'s "_ref" ("" without one).
    [[nodiscard]] QString ref() const;
    /// `message` when it is not empty, else `code`.
    [[nodiscard]] QString text() const;
    [[nodiscard]] const char *what() const noexcept override { return m_what.c_str(); }

private:
    int m_status;
    QString m_code;
    QString m_message;
    kjson::Object m_data;
    std::string m_what;
};

} // namespace velmail

/// What an application that embeds the mail kit provides: the name of its signed-in account
/// and one-time sign-in tickets for the kit's mail service. Implemented by the host; UI thread.
class VelmailHost {
public:
    virtual ~VelmailHost() = default;
    /// A text naming the host's signed-in account; the kit drops a sign-in that a change of
    /// account overtook.
    [[nodiscard]] virtual QString owner() const = 0;
    /// A non-empty one-time ticket; fails with `velmail::ApiError` when none can be minted.
    virtual QCoro::Task<QString> mintTicket() = 0;
};

/// The hook through which a host screen makes the kit's embedded mail page
/// (`VelmailEmbedScreen`) for a host and a close action (leaving the kit). Filled by the kit's
/// area; the caller owns the widget.
struct MailEmbedFactory {
    using Fn =
        std::function<QWidget *(std::shared_ptr<VelmailHost> host, std::function<void()> onClose)>;
};

/// Entry points of the mail kit that the application calls. Static; UI thread.
class VelmailKit final {
public:
    VelmailKit() = delete;

    /// Starts the kit for `host`: a new embedded session signing in with a fresh ticket.
    static QCoro::Task<void> start(std::shared_ptr<VelmailHost> host);
    /// The host signed out: with a host and a token, tells the mail service (waiting at most
    /// `signOutLimit()`, its failure ignored), then wipes the kit's embedded sign-in (token and
    /// owner in the secure store; the device id stays). Never fails.
    static QCoro::Task<void> signOut();
    /// The kit's embedded page for a host page (the `MailEmbedFactory` hook's maker).
    [[nodiscard]] static QWidget *embedScreen(std::shared_ptr<VelmailHost> host,
                                              std::function<void()> onClose);

    [[nodiscard]] static std::chrono::milliseconds signOutLimit();
    /// Tests shorten the limit.
    static void setSignOutLimit(std::chrono::milliseconds limit);
};
