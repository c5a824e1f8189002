#pragma once

#include "core/single_instance.h"
#include "kits/mail/api.h"
#include "kits/mail/brand.h"
#include "kits/mail/cache.h"
#include "kits/mail/mail.h"
#include "kits/mail/model.h"
#include "ui/runtime/ticket_source.h"

#include <QColor>
#include <QObject>

#include <exception>
#include <memory>
#include <optional>

namespace velmail {

/// The mail kit's one session: its client, the mail service's bearer, the user's profile, the
/// brand, the host that embeds the kit and the state of the sign-in through it, the device id.
/// Embedded, every start signs in afresh with a new ticket; a sign-in that a newer start, a
/// wipe or a change of the host's account overtook changes nothing. Secure-store failures never
/// stop the session (a token that cannot be stored stays in memory for this run; never a
/// clear-text fallback). Made by the composition root after the secure store, the preferences
/// and the transport; UI thread. Observers connect to `changed` with a context object.
class AppState final : public QObject, public KSingleInstance<AppState> {
    Q_OBJECT
public:
    explicit AppState(QObject *parent = nullptr);
    ~AppState() override;

    [[nodiscard]] Api &api() { return m_api; }
    /// The answers kept for offline reading; emptied by `signOut` and by every store wipe.
    [[nodiscard]] JsonCache &cache() { return m_cache; }
    [[nodiscard]] const std::optional<QString> &token() const { return m_token; }
    [[nodiscard]] const std::optional<Me> &me() const { return m_me; }
    [[nodiscard]] const Brand &brand() const { return m_brand; }
    [[nodiscard]] bool pushEnabled() const { return m_pushEnabled; }
    [[nodiscard]] const std::optional<QString> &language() const { return m_language; }
    [[nodiscard]] const std::optional<QString> &theme() const { return m_theme; }
    [[nodiscard]] const std::optional<QColor> &accent() const { return m_accent; }
    [[nodiscard]] const QString &version() const { return m_version; }
    [[nodiscard]] const QString &build() const { return m_build; }
    [[nodiscard]] const std::shared_ptr<VelmailHost> &host() const { return m_host; }
    /// The number of the host session now: every start and wipe begins a new one.
    [[nodiscard]] int signInGeneration() const { return m_sessions.seq(); }
    /// The failure of the last host sign-in; null when none is recorded.
    [[nodiscard]] std::exception_ptr embedError() const { return m_embedError; }
    /// Whether a host sign-in is running.
    [[nodiscard]] bool signInRunning() const { return m_inFlight == m_sessions.seq(); }
    [[nodiscard]] int changeCount() const { return m_changeCount; }
    [[nodiscard]] int signedOutCount() const { return m_signedOutCount; }
    /// How many times a session ended here (a sign-out of any kind, or the host's wipe); a
    /// re-sign-in of the same session (after a 401, or the page opened again) does not count.
    [[nodiscard]] int sessionEndCount() const { return m_sessionEndCount; }
    [[nodiscard]] const std::optional<ApiError> &lastError() const { return m_lastError; }
    /// Signed in: a token and a profile, and no recorded failure.
    [[nodiscard]] bool signedIn() const { return !m_embedError && m_token && m_me; }

    /// A new embedded session for `host`: clears what the last one knew and signs in.
    QCoro::Task<void> startEmbedded(std::shared_ptr<VelmailHost> host);
    /// The one running host sign-in of this generation, joined by every caller; true when
    /// signed in.
    QCoro::Task<bool> embedSignIn();
    /// Clears the failure and tries again: the profile with the token when there is one, else
    /// (or when that fails) a new host sign-in.
    QCoro::Task<void> embedRetry();
    QCoro::Task<void> setToken(QString token);
    /// Reads the profile; none (and `lastError`) on an `ApiError`.
    QCoro::Task<std::optional<Me>> refreshMe();
    /// Reads the service's brand; any failure ends it silently.
    QCoro::Task<void> refreshMeta();
    /// The client's answer to a 401: embedded, a new host sign-in (without waiting).
    void onUnauthorized();
    /// Forgets the token in memory only (the client's re-sign-in).
    void dropTokenInMemory() { m_token.reset(); }
    QCoro::Task<void> signOut(bool callServer = true);
    /// The host signed out: forgets everything of the sign-in and starts a new generation.
    QCoro::Task<void> wipeEmbedded();
    QCoro::Task<QString> deviceId();
    QCoro::Task<void> setLanguage(std::optional<QString> code);
    QCoro::Task<void> setTheme(std::optional<QString> name);
    QCoro::Task<void> setAccent(std::optional<QColor> color);
    /// The chosen kit language, else the device's.
    [[nodiscard]] QString effectiveLanguage() const;
    /// Mail host "|" host owner "|" active account.
    [[nodiscard]] QString cacheScope() const;
    void bump();

    /// The storage key of a name: "velmail_embed_<name>" with a host, the name without.
    [[nodiscard]] QString storageKey(const QString &name) const;

Q_SIGNALS:
    void changed();
    void signedOutCountChanged();
    /// A host sign-in of that generation ended (its result).
    void signInEnded(int generation, bool signedIn);

private:
    QCoro::Task<bool> runEmbedSignIn();
    QCoro::Task<void> wipeStore();
    void notify() { Q_EMIT changed(); }

    Api m_api;
    JsonCache m_cache;
    std::optional<QString> m_token;
    std::optional<Me> m_me;
    Brand m_brand;
    bool m_pushEnabled = false;
    std::optional<QString> m_language;
    std::optional<QString> m_theme;
    std::optional<QColor> m_accent;
    QString m_version = QStringLiteral("1.0.0");
    QString m_build = QStringLiteral("1");
    std::shared_ptr<VelmailHost> m_host;
    /// The host sessions: a start or a wipe ends the sign-in of the one before. They follow the
    /// host's account (checked against its owner), not the program's language or workspace.
    KTicketSource m_sessions;
    std::exception_ptr m_embedError;
    /// The generation whose host sign-in is running; -1 when none is.
    int m_inFlight = -1;
    int m_changeCount = 0;
    int m_signedOutCount = 0;
    int m_sessionEndCount = 0;
    bool m_signingOut = false;
    std::optional<ApiError> m_lastError;
    std::optional<QString> m_deviceId;
};

} // namespace velmail
