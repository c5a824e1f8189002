/*
 * Turns workspace descriptions from storage, a lookup answer or a sign-in hint into checked
 * values, and keeps the current one. The three JSON readers end in `fromJson` unless they stop
 * early with nothing or the core workspace, so host and key rules are applied in one place. The
 * store starts on the core workspace, replaces it from the secure store in `load`, and in `set`
 * writes back the form that `fromJson` can read. Both coroutines may outlive the store, so they
 * check a guard after waiting.
 */
#include "core/workspace.h"

#include "core/host_rules.h"
#include "core/secure_box.h"

#include "brisel_build_config.h"

#include <QLoggingCategory>
#include <QRegularExpression>

namespace {

Q_LOGGING_CATEGORY(lcWorkspace, "brisel.workspace")

const QString kStoreKey = QStringLiteral("brisel_workspace");

QString normalise(const kjson::Value &json, std::string_view key)
{
    return kjson::str(json, key).trimmed().toLower();
}

QString coreHost()
{
    return QString::fromUtf8(brisel::build::kCoreHost);
}

} // namespace

// Checks nothing itself; the factories validate key and host before they call it.
KWorkspace::KWorkspace(QString key, QString name, QString host, bool custom)
    : m_key(std::move(key)), m_name(std::move(name)), m_host(std::move(host)), m_custom(custom)
{
}

const KWorkspace &KWorkspace::core()
{
    static const KWorkspace workspace(QStringLiteral("velmar"), QStringLiteral("VELMAR"),
                                      coreHost(), false);
    return workspace;
}

bool KWorkspace::isCore() const
{
    return m_key == QLatin1String("velmar");
}

bool KWorkspace::isAllowedHost(const QString &text, bool customDomain)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9.-]+\\.[a-z]{2,}$"));
    const QString host = text.trimmed().toLower();
    if (host.isEmpty() || host.contains(QLatin1Char('/')) || host.contains(QLatin1Char(':')) ||
        host.contains(QLatin1Char('@')))
        return false;
    if (!pattern.match(host).hasMatch())
        return false;
    return KHostRules::isMakerWorkspaceHost(host) || customDomain;
}

std::optional<KWorkspace> KWorkspace::fromJson(const kjson::Value &json)
{
    if (!json.is_object())
        return std::nullopt;
    const QString key = normalise(json, "key");
    const QString host = normalise(json, "host");
    const bool customRequest = kjson::isTrue(kjson::at(json, "custom"));
    if (key.isEmpty() || !isAllowedHost(host, customRequest))
        return std::nullopt;
    // The host has passed the check by now, but the given name and host are dropped: the core
    // workspace takes its host from the build.
    if (key == QLatin1String("velmar"))
        return core();
    const kjson::Value *name = kjson::at(json, "name");
    const QString displayName = (!name || name->is_null()) ? key : kjson::str(name);
    // The custom flag is worked out again: a maker host sent with "custom": true is kept as not
    // custom.
    return KWorkspace(key, displayName, host,
                      customRequest && !KHostRules::isMakerWorkspaceHost(host));
}

std::optional<KWorkspace> KWorkspace::fromLookup(const kjson::Value &json)
{
    if (!json.is_object())
        return std::nullopt;
    if (kjson::isTrue(kjson::at(json, "core")))
        return core();
    const QString host = normalise(json, "host");
    kjson::Object object;
    if (const kjson::Value *key = kjson::at(json, "key"))
        object["key"] = *key;
    if (const kjson::Value *name = kjson::at(json, "name"))
        object["name"] = *name;
    object["host"] = kjson::jstr(host);
    // Derived from the host, so a well-formed foreign domain passes the check in `fromJson`.
    object["custom"] = !KHostRules::isMakerWorkspaceHost(host);
    return fromJson(object);
}

std::optional<KWorkspace> KWorkspace::fromLoginHint(const kjson::Value &json)
{
    if (!json.is_object())
        return std::nullopt;
    if (kjson::isTrue(kjson::at(json, "core")))
        return core();
    const QString host = normalise(json, "host");
    // The hint's own "custom" member is never read, so it cannot widen the hosts accepted here.
    if (!isAllowedHost(host, false))
        return std::nullopt;
    kjson::Object object;
    if (const kjson::Value *key = kjson::at(json, "key"))
        object["key"] = *key;
    if (const kjson::Value *name = kjson::at(json, "name"))
        object["name"] = *name;
    object["host"] = kjson::jstr(host);
    object["custom"] = false;
    return fromJson(object);
}

kjson::Object KWorkspace::toJson() const
{
    kjson::Object object;
    object["key"] = kjson::jstr(m_key);
    object["name"] = kjson::jstr(m_name);
    object["host"] = kjson::jstr(m_host);
    object["custom"] = m_custom;
    return object;
}

KWorkspaceStore::KWorkspaceStore(QObject *parent) : QObject(parent), m_workspace(KWorkspace::core())
{
}

QCoro::Task<void> KWorkspaceStore::load()
{
    QPointer guard(this);
    std::optional<QString> text;
    bool failed = false;
    try {
        text = co_await KSecureBox::instance().read(kStoreKey);
    } catch (const std::exception &) {
        // Only noted here, so that the guard is checked before any member is touched.
        failed = true;
    }
    if (!guard)
        co_return;
    if (failed) {
        qCWarning(lcWorkspace).noquote() << "[workspace] chaveiro ilegível; área principal";
        m_workspace = KWorkspace::core();
    } else if (text && !text->isEmpty()) {
        // Text that doesn't parse and a workspace that `fromJson` refuses both end in the core
        // workspace.
        const auto json = kjson::parse(text->toUtf8());
        const auto workspace = json ? KWorkspace::fromJson(*json) : std::nullopt;
        m_workspace = workspace ? *workspace : KWorkspace::core();
    }
    Q_EMIT changed();
}

QCoro::Task<void> KWorkspaceStore::set(KWorkspace workspace)
{
    QPointer guard(this);
    // Assigned before the wait, so `current()` already gives the new workspace while the write is
    // pending. If the write throws, `changed()` is not emitted.
    m_workspace = workspace;
    co_await KSecureBox::instance().write(kStoreKey,
                                          QString::fromUtf8(kjson::serialize(workspace.toJson())));
    if (guard)
        Q_EMIT changed();
}
