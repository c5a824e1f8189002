/*
 * Collects what the areas register and answers lookups by key, class name, path or link. In the
 * keyed tables and the endpoints the first registration stays, and a later one with the same name
 * is dropped and noted in `m_conflicts`. Route rows become screen routes and screen routes become
 * plain handlers, so all three kinds share `m_routes` and one set of keys. Lookups that return a
 * pointer lead into the registry's own tables, so the entry must stay in place while the pointer
 * is used.
 */
#include "nav/area_registry.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstring>

namespace {

/// Pushes what a plain route handler decided; unknown or refused requests open the
/// notifications screen, as an unknown key does.
QCoro::Task<QVariant> runScreenRoute(KRouteScreen decided, QString key)
{
    // A screen is pushed whatever `handled` says; without one, `handled` means the route has done
    // its work and nothing more opens. Both parameters are taken by value because the coroutine
    // may outlive its caller's variables.
    if (decided.screen)
        co_return co_await KNav::instance().pushRoute(decided.screen, std::move(key));
    if (decided.handled)
        co_return QVariant();
    co_return co_await KNav::instance().openFallback(std::move(key));
}

} // namespace

KAreaRegistry::~KAreaRegistry()
{
    releaseServices();
}

void KAreaRegistry::releaseServices()
{
    // Removes the services from the back, so those added earlier still exist while later ones are
    // destroyed. A second call finds the list empty and does nothing, which lets the destructor
    // repeat an earlier release.
    while (!m_services.empty())
        m_services.pop_back();
}

// Only tests the key and notes a conflict; the caller does the insert.
bool KAreaRegistry::claimRoute(const QString &key)
{
    if (!m_routes.contains(key))
        return true;
    m_conflicts.append(QStringLiteral("route key registered twice: ") + key);
    qWarning().noquote() << m_conflicts.constLast();
    return false;
}

void KAreaRegistry::addScreen(const QString &className, Factory factory)
{
    // An empty factory is stored empty, since a wrapper around it would look callable and
    // `factory` could no longer report it as missing. It still takes the class name, so a later
    // registration is refused.
    if (!factory) {
        addPlacedScreen(className, PlacedFactory());
        return;
    }
    addPlacedScreen(className, [factory = std::move(factory)](
                                   const kjson::Object &values, const KScreenActions &actions,
                                   QWidget *) { return factory(values, actions); });
}

void KAreaRegistry::addPlacedScreen(const QString &className, PlacedFactory factory)
{
    if (m_factories.contains(className)) {
        m_conflicts.append(QStringLiteral("screen class registered twice: ") + className);
        qWarning().noquote() << m_conflicts.constLast();
        return;
    }
    m_factories.insert(className, std::move(factory));
}

void KAreaRegistry::addRoute(const QString &key, RouteHandler handler)
{
    if (claimRoute(key))
        m_routes.insert(key, std::move(handler));
}

void KAreaRegistry::addScreenRoute(const QString &key, ScreenRoute route)
{
    addRoute(key, [route = std::move(route)](KRouteRequest request) {
        const KRouteScreen decided = route(request);
        // This lambda is no coroutine, so `request` is gone once it returns; the task works on its
        // own copies.
        return runScreenRoute(decided, request.key);
    });
}

void KAreaRegistry::addRouteRow(KRouteRow row)
{
    const QByteArray spec = row.values.toUtf8();
    if (const QString error = kRouteSpecError(spec.constData()); !error.isEmpty()) {
        m_conflicts.append(QStringLiteral("route row %1: %2").arg(row.key, error));
        qWarning().noquote() << m_conflicts.constLast();
        return;
    }
    // The values are checked first, so a faulty row does not use up its key. `addRoute` tests the
    // key again, but testing it here keeps a refused row out of `m_rows`.
    if (!claimRoute(row.key))
        return;
    m_rows.append(row);
    // The key is copied because `row` is moved into the handler in the same call that passes the
    // key.
    const QString key = row.key;
    addScreenRoute(key, [row = std::move(row), spec](const KRouteRequest &request) {
        // The handler holds its own `spec`, so the bytes behind `constData` last as long as the
        // route does.
        kjson::Object values = kRouteValues(spec.constData(), request.input());
        QWidget *screen = row.build ? row.build(row.className, std::move(values))
                                    : KScreenRegistry::make(row.className, values);
        return KRouteScreen::push(screen);
    });
}

void KAreaRegistry::addWebLink(WebHandler handler)
{
    m_webLinks.append(std::move(handler));
}

void KAreaRegistry::addWebRoute(const QString &path, KWebRouteRow row)
{
    if (m_webRoutes.contains(path)) {
        m_conflicts.append(QStringLiteral("web page registered twice: ") + path);
        return;
    }
    m_webRoutes.insert(path, std::move(row));
}

const KWebRouteRow *KAreaRegistry::webRoute(const QString &path) const
{
    const auto it = m_webRoutes.constFind(path);
    return it == m_webRoutes.cend() ? nullptr : &*it;
}

void KAreaRegistry::addHabitPage(const QString &className, const QString &page)
{
    if (m_habitPages.contains(className)) {
        m_conflicts.append(QStringLiteral("work-habits page registered twice: ") + className);
        return;
    }
    m_habitPages.insert(className, page);
}

void KAreaRegistry::addRouteHabitPage(const QString &key, const QString &page)
{
    if (m_routeHabitPages.contains(key)) {
        m_conflicts.append(QStringLiteral("work-habits page of a route registered twice: ") + key);
        return;
    }
    m_routeHabitPages.insert(key, page);
}

void KAreaRegistry::addPendingScreen(const QString &className)
{
    m_pending.insert(className);
}

const KAreaRegistry::PlacedFactory *KAreaRegistry::factory(const QString &className) const
{
    const auto it = m_factories.constFind(className);
    // An entry with an empty factory reads the same as a class that was never registered.
    return it != m_factories.cend() && *it ? &*it : nullptr;
}

bool KAreaRegistry::isPending(const QString &className) const
{
    return m_pending.contains(className);
}

const KAreaRegistry::RouteHandler *KAreaRegistry::route(const QString &key) const
{
    const auto it = m_routes.constFind(key);
    return it != m_routes.cend() ? &*it : nullptr;
}

std::optional<KWebTarget> KAreaRegistry::webTarget(const QString &link) const
{
    KWebLink web{link, {}, {}};
    const QUrl url(link, QUrl::StrictMode);
    if (url.isValid()) {
        QString path = url.path();
        // Dropping 7 characters removes "/system" and keeps the next slash.
        // "/system/users/list.php" becomes "/users/list.php" and then "/users/list". The suffixes
        // are tried once each in this order, so "/users.php/" loses only its slash.
        if (path.startsWith(u"/system/"))
            path = path.mid(7);
        for (const QStringView suffix : {u".php", u"/"}) {
            if (path.endsWith(suffix))
                path.chop(suffix.size());
        }
        web.path = path;
        web.query = QUrlQuery(url);
    }
    // The first handler with an answer wins, so registration order decides between overlapping
    // ones. A link that is no valid URL is still offered, with empty path and query.
    for (const WebHandler &handler : m_webLinks) {
        if (std::optional<KWebTarget> target = handler(web))
            return target;
    }
    return std::nullopt;
}

std::optional<QString> KAreaRegistry::habitPage(const QString &className) const
{
    if (const auto it = m_habitPages.constFind(className); it != m_habitPages.cend())
        return *it;
    return std::nullopt;
}

std::optional<QString> KAreaRegistry::routeHabitPage(const QString &key) const
{
    if (const auto it = m_routeHabitPages.constFind(key); it != m_routeHabitPages.cend())
        return *it;
    return std::nullopt;
}

void KAreaRegistry::addModuleRow(KModuleRow row)
{
    const QByteArray spec = row.values.toUtf8();
    if (const QString error = kRouteSpecError(spec.constData()); !error.isEmpty()) {
        m_conflicts.append(QStringLiteral("module row %1: %2").arg(row.key, error));
        qWarning().noquote() << m_conflicts.constLast();
        return;
    }
    // The row is checked before it is appended, so `moduleRow` finds at most one row for a key.
    if (moduleRow(row.key)) {
        m_conflicts.append(QStringLiteral("module registered twice: ") + row.key);
        qWarning().noquote() << m_conflicts.constLast();
        return;
    }
    m_modules.append(std::move(row));
}

const KModuleRow *KAreaRegistry::moduleRow(const QString &key) const
{
    for (const KModuleRow &row : m_modules) {
        if (row.key == key)
            return &row;
    }
    return nullptr;
}

void KAreaRegistry::addQaEntry(const QString &key, QaEntry entry)
{
    if (m_qaEntries.contains(key)) {
        m_conflicts.append(QStringLiteral("QA entry registered twice: ") + key);
        qWarning().noquote() << m_conflicts.constLast();
        return;
    }
    m_qaEntries.insert(key, std::move(entry));
}

void KAreaRegistry::addQrTarget(const QString &type, QrTarget target)
{
    if (m_qrTargets.contains(type)) {
        m_conflicts.append(QStringLiteral("QR target registered twice: ") + type);
        qWarning().noquote() << m_conflicts.constLast();
        return;
    }
    m_qrTargets.insert(type, std::move(target));
}

void KAreaRegistry::addEndpoints(std::initializer_list<KConfig::Endpoint> rows)
{
    for (const KConfig::Endpoint &row : rows) {
        // Every row is held against every row before it at each start, so the names are
        // compared in place, without measuring either one first.
        const auto same = [&row](const KConfig::Endpoint &e) {
            return std::strcmp(row.name, e.name) == 0;
        };
        if (std::any_of(KConfig::sharedEndpoints().cbegin(), KConfig::sharedEndpoints().cend(),
                        same) ||
            std::any_of(m_endpoints.cbegin(), m_endpoints.cend(), same)) {
            m_conflicts.append(QStringLiteral("endpoint registered twice: ") +
                               QLatin1String(row.name));
            qWarning().noquote() << m_conflicts.constLast();
            // Only the repeated row is skipped; the rest of the list is still added. Accepted rows
            // join `m_endpoints` at once, so a name repeated within one call is caught too.
            continue;
        }
        m_endpoints.append(row);
    }
}

const KAreaRegistry::QrTarget *KAreaRegistry::qrTarget(const QString &type) const
{
    const auto it = m_qrTargets.constFind(type);
    return it == m_qrTargets.constEnd() ? nullptr : &*it;
}

std::optional<KQaOpen> KAreaRegistry::qaOpen(const QString &entry) const
{
    // The part before the first colon is the key, and the entry receives all parts, the key
    // included: "ticket:42" gives "ticket" and "42". Splitting an empty string still yields one
    // empty part, so `constFirst` always has something to read.
    const QStringList parts = entry.split(QLatin1Char(':'));
    const auto it = m_qaEntries.constFind(parts.constFirst());
    if (it == m_qaEntries.cend() || !*it)
        return std::nullopt;
    return (*it)(parts);
}

void KAreaRegistry::addSignOutStep(KSession::SignOutStage stage, KSession::SignOutStep step)
{
    // Steps are kept in registration order with their stage beside them; they are not sorted or
    // checked for repeats here.
    m_signOutSteps.append({stage, std::move(step)});
}
