/*
 * Runs the mail session: it trades a ticket from the host for a bearer, reads the profile with
 * that bearer and clears both when the session ends. Control passes from startEmbedded through the
 * store wipe, embedSignIn, runEmbedSignIn and setToken to refreshMe; embedRetry and a 401 enter
 * again at embedSignIn. Other calls can run at every co_await, so a QPointer tells whether the
 * object still exists and a ticket of m_sessions tells whether the session is still the current
 * one. Token, owner and device id go to the secure store, brand and user choices to the
 * preferences. Observers hear of new state through changed.
 */
#include "kits/mail/app_state.h"

#include "brisel_build_config.h"
#include "core/detach.h"
#include "core/prefs.h"
#include "core/secure_box.h"
#include "kits/mail/attachment_scan.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/reader_actions.h"
#include "kits/mail/strings.h"

#include <QCoro/QCoroSignal>
#include <QLoggingCategory>
#include <QPointer>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>

Q_LOGGING_CATEGORY(lcVelmailState, "brisel.velmail")

namespace velmail {

namespace state_store {

/// The secure store's text, or none on any failure (never fatal to the session).
QCoro::Task<std::optional<QString>> read(QString key)
{
    // With no store the read gives none, the same answer as for a missing key or a failed read, so
    // callers cannot tell these apart.
    if (!KSecureBox::hasInstance())
        co_return std::nullopt;
    try {
        QCoro::Task<std::optional<QString>> reading = KSecureBox::instance().read(key);
        std::optional<QString> value = co_await std::move(reading);
        co_return value;
    } catch (...) {
        qCInfo(lcVelmailState).noquote() << "[velmail] leitura do cofre falhou:" << key;
    }
    co_return std::nullopt;
}

/// Writes; a failure is logged (never the value) and leaves what is in memory in use.
QCoro::Task<void> write(QString key, QString value)
{
    if (!KSecureBox::hasInstance())
        co_return;
    try {
        QCoro::Task<void> writing = KSecureBox::instance().write(key, value);
        co_await std::move(writing);
    } catch (...) {
        qCInfo(lcVelmailState).noquote() << "[velmail] gravação no cofre falhou:" << key;
    }
}

/// Deletes; a failure is logged, and the next start's wipe deletes it again.
QCoro::Task<void> remove(QString key)
{
    if (!KSecureBox::hasInstance())
        co_return;
    try {
        QCoro::Task<void> removing = KSecureBox::instance().remove(key);
        co_await std::move(removing);
    } catch (...) {
        qCInfo(lcVelmailState).noquote() << "[velmail] falha ao apagar do cofre:" << key;
    }
}

// storageKey and wipeStore must share this prefix: a key written under another one would survive
// the wipe.
const QString kEmbedPrefix = QStringLiteral("velmail_embed_");

} // namespace state_store

// Api gets *this while the members declared after m_api do not exist yet, so its constructor may
// keep the reference but must not use it.
AppState::AppState(QObject *parent) : QObject(parent), m_api(*this), m_brand(Brand::builtIn())
{
    m_sessions.setFollowsContext(false);
}

AppState::~AppState() = default;

// With a host "token" becomes "velmail_embed_token", without one it stays "token". The result
// depends on m_host, so the host has to be set before any key is built.
QString AppState::storageKey(const QString &name) const
{
    return m_host ? state_store::kEmbedPrefix + name : name;
}

QCoro::Task<void> AppState::startEmbedded(std::shared_ptr<VelmailHost> host)
{
    // Dropping comes before the host is replaced: the ticket held by a sign-in still waiting turns
    // false, and that sign-in then ends without writing its result over the new session.
    m_sessions.drop();
    m_host = host;
    m_token.reset();
    m_me.reset();
    m_embedError = nullptr;
    QPointer<AppState> guard(this);
    m_version = QString::fromLatin1(brisel::build::kVersion);
    m_build = QString::fromLatin1(brisel::build::kBuildNumber);
    if (KPrefs::hasInstance()) {
        if (const std::optional<QString> stored =
                KPrefs::instance().getString(storageKey("brand"))) {
            if (const std::optional<kjson::Value> json = kjson::parse(stored->toUtf8())) {
                if (const kjson::Object *object = kjson::obj(&*json)) {
                    try {
                        m_brand = Brand::fromJson(*object);
                    } catch (const BadRecord &) {
                        // A corrupt stored brand leaves the built-in one.
                    }
                }
            }
        }
    }
    // The embedded kit takes the program's accent; a stored accent choice is not applied here.
    m_accent = palette::kEmbedAccent;
    // As m_accent is now set too, refreshMeta lays the same accent over each brand it fetches
    // later.
    m_brand = m_brand.withAccent(palette::kEmbedAccent);
    m_token.reset();
    m_me.reset();
    // The wipe has to finish before the sign-in begins, or its removals could delete the token
    // that the sign-in has just stored.
    QCoro::Task<void> wiping = wipeStore();
    co_await std::move(wiping);
    if (!guard)
        co_return;
    // If another start came during the wipe, embedSignIn reads the newer generation here and
    // starts or joins that one's sign-in.
    QCoro::Task<bool> signingIn = embedSignIn();
    co_await std::move(signingIn);
}

// m_inFlight holds the generation being signed in. Say 3 is running and a start moves the session
// to 4: a caller now finds 3 unequal to 4 and runs a sign-in of its own, while later callers of 4
// wait for its signal. When 3 ends, its signal carries 3 and the waiters of 4 keep waiting.
QCoro::Task<bool> AppState::embedSignIn()
{
    QPointer<AppState> guard(this);
    const int generation = m_sessions.seq();
    if (m_inFlight == generation) {
        // One sign-in per generation: join the running one. A sign-in of an older generation
        // is never joined (it can only end in nothing).
        for (;;) {
            const auto [ended, result] = co_await qCoro(this, &AppState::signInEnded);
            if (!guard)
                co_return false;
            if (ended == generation)
                co_return result;
        }
    }
    m_inFlight = generation;
    QCoro::Task<bool> running = runEmbedSignIn();
    const bool result = co_await std::move(running);
    if (!guard)
        co_return false;
    // Cleared before the signal, so that a slot calling embedSignIn again starts a new attempt
    // instead of waiting for a signal already sent. A newer generation may have taken the field
    // meanwhile, and its mark must stay.
    if (m_inFlight == generation)
        m_inFlight = -1;
    Q_EMIT signInEnded(generation, result);
    co_return result;
}

QCoro::Task<bool> AppState::runEmbedSignIn()
{
    if (!m_host)
        co_return false;
    // The ticket, the host and its owner are taken before the first wait. The shared pointer keeps
    // this host alive even if m_host is replaced, and the owner is compared again once the service
    // has answered.
    const KLoadTicket session = m_sessions.current();
    const std::shared_ptr<VelmailHost> host = m_host;
    const QString owner = host->owner();
    QPointer<AppState> guard(this);
    try {
        QCoro::Task<QString> minting = host->mintTicket();
        const QString ticket = co_await std::move(minting);
        if (!guard)
            co_return false;
        QCoro::Task<QString> identifying = deviceId();
        const QString device = co_await std::move(identifying);
        if (!guard)
            co_return false;
        kjson::Object body;
        body["ott"] = kjson::jstr(ticket);
        body["deviceId"] = kjson::jstr(device);
        body["deviceName"] = "BRISEL · macos";
        body["platform"] = "macos";
        body["appVersion"] = "BRISEL";
        // Sent without a bearer, so a 401 here is not answered by yet another sign-in; it arrives
        // as an ApiError in the catch below.
        QCoro::Task<kjson::Object> exchanging =
            m_api.post(QStringLiteral("auth/sso/exchange"), false, std::move(body));
        const kjson::Object answer = co_await std::move(exchanging);
        if (!guard)
            co_return false;
        // A newer start, a wipe or another account at the host overtook this sign-in.
        const QString ownerNow = m_host ? m_host->owner() : QString();
        if (!session || !m_host || ownerNow != owner)
            co_return false;
        const QString token = kjson::str(answer, "token");
        // Thrown inside the try, so a missing token is recorded in m_embedError the same way as a
        // failed request.
        if (token.isEmpty())
            throw ApiError(401, QStringLiteral("invalid_code"));
        m_embedError = nullptr;
        QCoro::Task<void> keepingOwner = state_store::write(storageKey("owner"), owner);
        co_await std::move(keepingOwner);
        if (!guard)
            co_return false;
        // The session may have ended while the owner was written; going on would store a token for
        // a session that is over.
        if (!session)
            co_return false;
        QCoro::Task<void> storing = setToken(token);
        co_await std::move(storing);
        if (!guard)
            co_return false;
        if (m_me)
            co_return true;
        // The token is kept here, so embedRetry can read the profile again without a new ticket.
        // The 502 stands for a profile read that ended without an ApiError, for example because
        // the token changed before the answer came.
        if (m_lastError)
            m_embedError = std::make_exception_ptr(*m_lastError);
        else
            m_embedError = std::make_exception_ptr(ApiError(502, QStringLiteral("bad_response")));
        notify();
        co_return false;
    } catch (...) {
        if (!guard)
            co_return false;
        // An overtaken sign-in must not clear the token and profile, as they may belong to the
        // newer session by now.
        if (session) {
            m_token.reset();
            m_me.reset();
            // Keeps the exception with its own type, so embedError can hold whatever the host
            // threw and not just an ApiError.
            m_embedError = std::current_exception();
            notify();
        }
    }
    co_return false;
}

QCoro::Task<void> AppState::embedRetry()
{
    m_embedError = nullptr;
    notify();
    QPointer<AppState> guard(this);
    // A token can remain after a failed profile read, and then reading the profile again may be
    // enough.
    if (m_token) {
        QCoro::Task<std::optional<Me>> reading = refreshMe();
        const std::optional<Me> me = co_await std::move(reading);
        if (!guard || me)
            co_return;
    }
    QCoro::Task<bool> signingIn = embedSignIn();
    co_await std::move(signingIn);
}

QCoro::Task<void> AppState::setToken(QString token)
{
    // Memory comes first: refreshMe compares against this value, and the session works with it
    // even if the write fails. Observers notified below can see a token whose profile has not been
    // read yet.
    m_token = token;
    QPointer<AppState> guard(this);
    QCoro::Task<void> storing = state_store::write(storageKey("token"), token);
    co_await std::move(storing);
    if (!guard)
        co_return;
    notify();
    QCoro::Task<std::optional<Me>> reading = refreshMe();
    co_await std::move(reading);
}

QCoro::Task<std::optional<Me>> AppState::refreshMe()
{
    m_lastError.reset();
    // The answer counts only if the token is still the one held at the start, so a profile never
    // lands in a session that signed out or changed its token meanwhile. That case gives none with
    // m_lastError left empty.
    const std::optional<QString> token = m_token;
    QPointer<AppState> guard(this);
    try {
        QCoro::Task<kjson::Object> reading = m_api.get(QStringLiteral("me"));
        const kjson::Object answer = co_await std::move(reading);
        if (!guard || m_token != token)
            co_return std::nullopt;
        m_me = Me::fromJson(answer);
        notify();
        std::optional<Me> me = m_me;
        // Hands back a copy, so the member keeps its value.
        co_return me;
    } catch (const ApiError &error) {
        // Only an ApiError ends here, and the previous profile stays. Other exceptions pass to the
        // caller; runEmbedSignIn records them in m_embedError.
        if (guard)
            m_lastError = error;
    }
    co_return std::nullopt;
}

QCoro::Task<void> AppState::refreshMeta()
{
    QPointer<AppState> guard(this);
    try {
        QCoro::Task<kjson::Object> reading = m_api.get(QStringLiteral("meta"), false);
        const kjson::Object answer = co_await std::move(reading);
        if (!guard)
            co_return;
        const kjson::Object *json = kjson::obj(kjson::at(answer, "brand"));
        // Without a brand object nothing changes, the push flag included.
        if (!json)
            co_return;
        const Brand service = Brand::fromJson(*json);
        m_brand = m_accent ? service.withAccent(*m_accent) : service;
        const kjson::Value *push = kjson::at(answer, "pushEnabled");
        // A missing or non-boolean value counts as false.
        m_pushEnabled = push && push->is_bool() && push->as_bool();
        // Stores the service's own brand, not m_brand with the chosen accent, so the accent can be
        // applied afresh or left out later.
        if (KPrefs::hasInstance())
            KPrefs::instance().setString(storageKey("brand"),
                                         QString::fromUtf8(kjson::serialize(service.toJson())));
        notify();
    } catch (...) {
        // The brand is a nicety: the session goes on with the one it has.
    }
}

void AppState::onUnauthorized()
{
    // Several requests may fail with 401 together. With a host the first one clears the token,
    // without one it sets m_signingOut, and the rest return here.
    if (!m_token || m_signingOut)
        return;
    if (m_host) {
        m_token.reset();
        kDetach(state_store::remove(storageKey("token")), QStringLiteral("velmail token"));
        kDetach(embedSignIn(), QStringLiteral("velmail sign-in after a 401"));
        return;
    }
    m_signingOut = true;
    QPointer<AppState> guard(this);
    // Waits for the event loop, so the code that reported the 401 returns before its session is
    // taken apart. With this as context the timer does not fire once the object is gone.
    QTimer::singleShot(0, this, [this] {
        // The pointer is a parameter and not a capture: parameters are copied into the coroutine's
        // frame, while captures live in the lambda object, which is gone after the first
        // suspension.
        kDetach(
            [](QPointer<AppState> self) -> QCoro::Task<void> {
                if (!self)
                    co_return;
                // False, because the service has just refused this token and a logout call would
                // need it.
                QCoro::Task<void> out = self->signOut(false);
                co_await std::move(out);
                if (!self)
                    co_return;
                // Counted after the sign-out, so observers find token and profile already cleared.
                ++self->m_signedOutCount;
                Q_EMIT self->signedOutCountChanged();
                self->m_signingOut = false;
            }(QPointer<AppState>(this)),
            QStringLiteral("velmail sign-out after a 401"));
    });
}

QCoro::Task<void> AppState::signOut(bool callServer)
{
    ++m_sessionEndCount;
    QPointer<AppState> guard(this);
    // The logout needs the bearer, so it has to run before the token is reset below.
    if (callServer && m_token) {
        try {
            QCoro::Task<kjson::Object> leaving = m_api.post(QStringLiteral("auth/logout"));
            co_await std::move(leaving);
        } catch (...) {
            // The local sign-out completes whatever the service says.
        }
        if (!guard)
            co_return;
    }
    m_token.reset();
    m_me.reset();
    clearTranslations();
    QCoro::Task<void> removing = state_store::remove(storageKey("token"));
    co_await std::move(removing);
    if (!guard)
        co_return;
    QCoro::Task<void> clearing = m_cache.clear();
    co_await std::move(clearing);
    if (!guard)
        co_return;
    if (!m_host && KPrefs::hasInstance())
        KPrefs::instance().remove(QStringLiteral("push_token"));
    notify();
}

QCoro::Task<void> AppState::wipeEmbedded()
{
    // A new generation before the store is wiped: a sign-in still on its way must not write
    // its token while (or after) the wipe runs.
    m_sessions.drop();
    ++m_sessionEndCount;
    // Forgets the copy in memory only. wipeStore leaves the stored id alone, so the next sign-in
    // reads the same one back.
    m_deviceId.reset();
    clearScanCache();
    QPointer<AppState> guard(this);
    QCoro::Task<void> wiping = wipeStore();
    co_await std::move(wiping);
    if (!guard)
        co_return;
    m_token.reset();
    m_me.reset();
    m_embedError = nullptr;
    notify();
}

// Builds its keys from the prefix and not through storageKey, so it removes the embedded entries
// whatever m_host is and never the unprefixed "token".
QCoro::Task<void> AppState::wipeStore()
{
    clearTranslations();
    for (const char *name : {"token", "owner"}) {
        QCoro::Task<void> removing = state_store::remove(state_store::kEmbedPrefix + name);
        co_await std::move(removing);
    }
    QCoro::Task<void> clearing = m_cache.clear();
    co_await std::move(clearing);
}

QCoro::Task<QString> AppState::deviceId()
{
    if (m_deviceId) {
        // A copy: co_return moves from a member it is handed.
        QString known = *m_deviceId;
        co_return known;
    }
    const QString key = storageKey("device_id");
    QPointer<AppState> guard(this);
    QCoro::Task<std::optional<QString>> reading = state_store::read(key);
    std::optional<QString> stored = co_await std::move(reading);
    if (!guard)
        co_return QString();
    // With a store that does not work the id lives in m_deviceId alone, and a new one is made once
    // that is lost.
    if (!stored || stored->isEmpty()) {
        // Four 32-bit words are 16 bytes, which give 32 hex digits: "brisel-macos-" and the digits
        // with a host, "macos-" and the digits without.
        quint32 words[4];
        QRandomGenerator::system()->fillRange(words);
        QByteArray bytes(reinterpret_cast<const char *>(words), sizeof(words));
        stored = (m_host ? QStringLiteral("brisel-") : QString()) + QStringLiteral("macos-") +
                 QString::fromLatin1(bytes.toHex());
        QCoro::Task<void> writing = state_store::write(key, *stored);
        co_await std::move(writing);
        if (!guard)
            co_return QString();
    }
    m_deviceId = stored;
    const QString id = *stored;
    co_return id;
}

QCoro::Task<void> AppState::setLanguage(std::optional<QString> code)
{
    // A code that normalize gives none for counts as no choice and also removes the stored one.
    // The key has no prefix, so it is the same with and without a host.
    m_language = code ? Lang::normalize(*code) : std::nullopt;
    if (KPrefs::hasInstance()) {
        if (m_language)
            KPrefs::instance().setString(QStringLiteral("lang"), *m_language);
        else
            KPrefs::instance().remove(QStringLiteral("lang"));
    }
    notify();
    co_return;
}

QCoro::Task<void> AppState::setTheme(std::optional<QString> name)
{
    m_theme = name;
    if (KPrefs::hasInstance()) {
        if (m_theme)
            KPrefs::instance().setString(QStringLiteral("theme"), *m_theme);
        else
            KPrefs::instance().remove(QStringLiteral("theme"));
    }
    notify();
    co_return;
}

QCoro::Task<void> AppState::setAccent(std::optional<QColor> color)
{
    m_accent = color;
    // m_accent is already empty here, so refreshMeta takes the service's brand unchanged. Until
    // its answer comes, or if it fails, the brand keeps the old accent.
    if (!color) {
        if (KPrefs::hasInstance())
            KPrefs::instance().remove(QStringLiteral("accent"));
        QCoro::Task<void> restoring = refreshMeta();
        co_await std::move(restoring);
        co_return;
    }
    // Stored as an unsigned decimal of the ARGB value: opaque red, 0xFFFF0000, becomes
    // "4294901760". That exceeds a signed 32-bit integer, so it has to be read back as unsigned.
    if (KPrefs::hasInstance())
        KPrefs::instance().setString(QStringLiteral("accent"), QString::number(color->rgba()));
    m_brand = m_brand.withAccent(*color);
    notify();
}

QString AppState::effectiveLanguage() const
{
    return m_language.value_or(Lang::device());
}

QString AppState::cacheScope() const
{
    // A missing host or profile leaves its part empty while both bars stay, as in "<mail host>||".
    // The scope therefore changes once a profile with an active account arrives.
    return QUrl(Api::baseUrl()).host() + QLatin1Char('|') + (m_host ? m_host->owner() : QString()) +
           QLatin1Char('|') + (m_me ? m_me->activeAccount : QString());
}

void AppState::bump()
{
    // Counts calls of bump only; the other notifications leave the number as it is.
    ++m_changeCount;
    notify();
}

} // namespace velmail
