#include "core/session.h"

#include "core/attempt.h"
#include "core/lang.h"
#include "core/prefs.h"
#include "core/secure_box.h"
#include "core/snapshot.h"

#include <QLoggingCategory>
#include <QPointer>

#include <exception>
#include <stdexcept>

namespace {

Q_LOGGING_CATEGORY(lcSession, "brisel.session")

const QString kTokenKey = QStringLiteral("brisel_token");
const QString kUserKey = QStringLiteral("brisel_user");
const QString kLangKey = QStringLiteral("brisel_lang");
const QString kLastNameKey = QStringLiteral("brisel_last_name");

QString userText(const kjson::Object &user)
{
    return QString::fromUtf8(kjson::serialize(user));
}

/// Puts a secure-store key back as it was before a failed sign-in; a failure here is logged
/// only, since the caller rethrows the original one.
QCoro::Task<void> restoreKey(QString key, std::optional<QString> previous)
{
    try {
        if (previous && !previous->isEmpty())
            co_await KSecureBox::instance().write(key, *previous);
        else
            co_await KSecureBox::instance().remove(key);
    } catch (const std::exception &) {
        qCWarning(lcSession).noquote() << "[session] não restaurou" << key << "no chaveiro";
    }
}

} // namespace

void KSession::addSignOutStep(SignOutStage stage, SignOutStep step)
{
    (stage == SignOutStage::First ? m_firstSteps : m_laterSteps).append(std::move(step));
}

bool KSession::isLanguage(const QString &code)
{
    return KLang::isKnown(code);
}

QString KSession::deviceLanguage(const QLocale &locale)
{
    // languageToCode gives the current ISO code, so retired ones ("iw", "in") are mapped.
    return KLang::fromIso(QLocale::languageToCode(locale.language()))
        .value_or(QStringLiteral("jp"));
}

QString KSession::userId() const
{
    return kjson::str(kjson::at(m_user, "id"));
}

QString KSession::displayName() const
{
    const kjson::Value *name = kjson::at(m_user, "name");
    if (name && !name->is_null())
        return kjson::str(name);
    return kjson::str(kjson::at(m_user, "display_name"));
}

bool KSession::can(const QString &permission) const
{
    return m_permissions.value(permission, false);
}

void KSession::setPermissions(const kjson::Object &permissions)
{
    QHash<QString, bool> granted;
    for (const auto &entry : permissions)
        granted.insert(kjson::qstr(entry.key()), kjson::isTrue(&entry.value()));
    const Parts before = parts();
    m_permissions = std::move(granted);
    notifySince(before);
}

QCoro::Task<void> KSession::load()
{
    if (m_ephemeral)
        co_return;
    QPointer guard(this);
    std::optional<QString> token = co_await KSecureBox::instance().read(kTokenKey);
    if (!guard)
        co_return;
    const std::optional<QString> userJson = co_await KSecureBox::instance().read(kUserKey);
    if (!guard || m_ephemeral)
        co_return;
    const Parts before = parts();
    // An empty stored token is the same as none.
    m_token = (token && !token->isEmpty()) ? token : std::nullopt;
    if (userJson && !userJson->isEmpty()) {
        const auto json = kjson::parse(userJson->toUtf8());
        m_user = (json && json->is_object()) ? json->as_object() : kjson::Object();
    }
    const std::optional<QString> stored = KPrefs::instance().getString(kLangKey);
    if (stored && isLanguage(*stored)) {
        m_followsDevice = false;
        m_lang = *stored;
    } else {
        m_followsDevice = true;
        m_lang = deviceLanguage();
    }
    m_loaded = true;
    notifySince(before);
}

QCoro::Task<void> KSession::signIn(QString token, kjson::Object user)
{
    if (m_ephemeral)
        throw std::logic_error("QA sessions cannot persist a login");
    QPointer guard(this);
    const Parts before = parts();
    const std::optional<QString> previousToken = m_token;
    const kjson::Object previousUser = m_user;
    m_token = token;
    m_user = user;
    QCoro::Task<void> writingToken = KSecureBox::instance().write(kTokenKey, token);
    const KOutcome<void> tokenStored = co_await kAttempt(std::move(writingToken));
    const bool tokenWritten = tokenStored.ok();
    std::exception_ptr failure = tokenStored.failure();
    if (tokenWritten) {
        QCoro::Task<void> writingUser = KSecureBox::instance().write(kUserKey, userText(user));
        const KOutcome<void> userStored = co_await kAttempt(std::move(writingUser));
        failure = userStored.failure();
    }
    if (failure) {
        qCWarning(lcSession).noquote() << "[session] falha ao gravar a sessão no chaveiro";
        if (guard) {
            m_token = previousToken;
            m_user = previousUser;
        }
        co_await restoreKey(kTokenKey, previousToken);
        if (tokenWritten) {
            std::optional<QString> previousUserText;
            if (previousToken)
                previousUserText = userText(previousUser);
            co_await restoreKey(kUserKey, previousUserText);
        }
        std::rethrow_exception(failure);
    }
    if (!guard)
        co_return;
    KPrefs::instance().setString(kLastNameKey, displayName());
    notifySince(before);
}

QCoro::Task<void> KSession::signOut()
{
    QPointer guard(this);
    if (m_ephemeral) {
        co_await KSnapshot::clearCurrent();
        if (!guard)
            co_return;
        const Parts before = parts();
        m_token.reset();
        m_user = {};
        m_permissions.clear();
        notifySince(before);
        co_return;
    }

    const QList<SignOutStep> firstSteps = m_firstSteps;
    for (const SignOutStep &step : firstSteps) {
        co_await step();
        if (!guard)
            co_return;
    }
    const Parts before = parts();
    m_token.reset();
    m_user = {};
    m_permissions.clear();

    std::exception_ptr failure;
    // A named list: GCC mishandles a braced list's storage across co_await in a range-for.
    const QStringList keys = {kTokenKey, kUserKey};
    for (const QString &key : keys) {
        QCoro::Task<void> removing = KSecureBox::instance().remove(key);
        const KOutcome<void> removed = co_await kAttempt(std::move(removing));
        if (!removed) {
            qCWarning(lcSession).noquote() << "[session] falha ao apagar" << key;
            if (!failure)
                failure = removed.failure();
        }
    }
    const QList<SignOutStep> laterSteps = m_laterSteps;
    for (const SignOutStep &step : laterSteps) {
        try {
            co_await step();
        } catch (...) {
            qCInfo(lcSession).noquote() << "[session] a sign-out step failed";
        }
    }
    co_await KSnapshot::clearAll();
    if (!guard)
        co_return;
    notifySince(before);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> KSession::setLang(QString code)
{
    const Parts before = parts();
    if (code.isEmpty()) {
        m_followsDevice = true;
        m_lang = deviceLanguage();
        if (!m_ephemeral)
            KPrefs::instance().remove(kLangKey);
    } else {
        m_followsDevice = false;
        m_lang = code;
        if (!m_ephemeral)
            KPrefs::instance().setString(kLangKey, code);
    }
    notifySince(before);
    co_return;
}

void KSession::applyEphemeral(const QString &token, const kjson::Object &user, const QString &lang)
{
    const Parts before = parts();
    m_ephemeral = true;
    m_token = token;
    m_user = user;
    if (!lang.isEmpty())
        m_lang = lang;
    m_loaded = true;
    notifySince(before);
}

KSession::Parts KSession::parts() const
{
    return {m_token, m_user, m_permissions, m_lang, m_followsDevice};
}

void KSession::notifySince(const Parts &before)
{
    if (before.token != m_token)
        Q_EMIT tokenChanged();
    if (before.user != m_user)
        Q_EMIT userChanged();
    if (before.permissions != m_permissions)
        Q_EMIT permissionsChanged();
    if (before.lang != m_lang || before.followsDevice != m_followsDevice)
        Q_EMIT langChanged();
    Q_EMIT changed();
}
