/*
 * Dispatches route keys, notices and web links to screens and puts those screens on the registered
 * navigators. `openNotice` and `openDestination` look for a native route behind a web link and
 * then call `open`, which finds the key's handler in the `KAreaRegistry`; handlers can finish
 * through `pushRoute` or `push`. While a handler starts, `open` leaves a title and a route key in
 * two members that `push` reads, so they must be set before the handler call and put back before
 * the wait.
 */
#include "nav/nav.h"

#include "core/config.h"
#include "l10n/s.h"
#include "nav/area_registry.h"
#include "nav/page_title.h"
#include "nav/screen_registry.h"
#include "nav/web_native_route.h"
#include "ui/kit/links.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/snack_bar.h"

#include <utility>

namespace {

// Names the class that decides the work-habits page. The titled wrapper is taken off first, so
// that a placeholder inside it is still recognised and answers with the class it stands for
// instead of its own.
QString screenClass(QWidget *screen)
{
    if (auto *titled = qobject_cast<KTitledPage *>(screen))
        screen = titled->content();
    if (auto *placeholder = qobject_cast<KPlaceholderPage *>(screen))
        return placeholder->className();
    return QString::fromLatin1(screen->metaObject()->className());
}

} // namespace

namespace nav_titles {

/// The title of the screen a route opens: the caller's label, else the module name of the
/// route key ("mod_<key>"), else "".
QString routeTitle(const QString &key, const QString &label)
{
    if (const QString given = label.trimmed(); !given.isEmpty())
        return given;
    const QString textKey = QStringLiteral("mod_") + key;
    const QString text = S::t(textKey);
    // A text equal to its own key counts as no translation, so a raw "mod_..." key is not shown as
    // a title.
    return text == textKey ? QString() : text;
}

} // namespace nav_titles

void KNav::setRootNavigator(KNavigator *navigator)
{
    m_root = navigator;
}

void KNav::setTabNavigator(KNavigator *navigator)
{
    m_tab = navigator;
}

void KNav::setDesktopActive(bool active)
{
    m_desktopActive = active;
}

KNavigator *KNav::activeNavigator() const
{
    // `m_tab` is a QPointer: once the tab's navigator is destroyed it reads null, and pushes go to
    // the root even while the desktop is active.
    if (m_desktopActive && m_tab)
        return m_tab;
    return m_root;
}

void KNav::setGoToTab(QObject *owner, TabSwitch tabSwitch)
{
    m_goToTabOwner = owner;
    m_goToTab = std::move(tabSwitch);
}

void KNav::releaseGoToTab(const QObject *owner)
{
    // The owner is compared because a new shell may register before the old one releases; the late
    // release must not remove the newer callback.
    if (m_goToTabOwner == owner) {
        m_goToTabOwner = nullptr;
        m_goToTab = {};
    }
}

bool KNav::hasGoToTab() const
{
    // Both parts are tested: the owner's destruction nulls only the QPointer, while the stored
    // function stays behind and may capture the dead owner.
    return m_goToTab && m_goToTabOwner;
}

void KNav::goToTab(int tab)
{
    if (!hasGoToTab())
        return;
    m_goToTab(tab);
    Q_EMIT tabChosen(tab);
}

void KNav::setOpenInNewTab(QObject *owner, NewTabOpener opener)
{
    m_openInNewTabOwner = owner;
    m_openInNewTab = std::move(opener);
}

void KNav::releaseOpenInNewTab(const QObject *owner)
{
    if (m_openInNewTabOwner == owner) {
        m_openInNewTabOwner = nullptr;
        m_openInNewTab = {};
    }
}

KNav::NewTabOpener KNav::openInNewTab() const
{
    return m_openInNewTabOwner ? m_openInNewTab : NewTabOpener();
}

QCoro::Task<QVariant> KNav::push(QWidget *screen, std::optional<QString> habitPage)
{
    KNavigator *navigator = activeNavigator();
    if (!navigator) {
        delete screen;
        co_return QVariant();
    }
    // Only a missing value leads to the class lookup. An empty string counts as a decision and is
    // stored as it is, which is how `open` pushes the retired report's screen without a class
    // lookup.
    if (!habitPage)
        habitPage = KAreaRegistry::instance().habitPage(screenClass(screen));
    if (habitPage)
        screen->setProperty("habitPage", *habitPage);
    // The offered title only fills a gap: a page that already carries a title keeps it. The route
    // key below follows the same rule.
    if (!m_offeredTitle.isEmpty() && screen->property(kPageTitleProperty).toString().isEmpty())
        screen->setProperty(kPageTitleProperty, m_offeredTitle);
    if (!m_offeredRoute.isEmpty() && screen->property(kPageRouteProperty).toString().isEmpty())
        screen->setProperty(kPageRouteProperty, m_offeredRoute);
    co_return co_await navigator->push(screen);
}

QCoro::Task<QVariant> KNav::pushRoute(QWidget *screen, QString key)
{
    // A key without a registered page gives no value, and `push` then falls back to the screen's
    // class.
    std::optional<QString> page = KAreaRegistry::instance().routeHabitPage(key);
    co_return co_await push(screen, page);
}

QCoro::Task<void> KNav::openReportPanel(QWidget *context, bool list, qint64 reportId)
{
    const KReportPanelHook::Fn *filled =
        KAreaRegistry::hasInstance() ? KAreaRegistry::instance().hook<KReportPanelHook>() : nullptr;
    if (!filled)
        co_return;
    // The copy stays in this coroutine's frame until the panel closes. A lambda's captures live in
    // the function object, so a coroutine started from it needs that object for as long as it
    // runs.
    const KReportPanelHook::Fn opener = *filled;
    QCoro::Task<void> panel = opener(context, list, reportId);
    co_await std::move(panel);
}

QCoro::Task<QVariant> KNav::pushOnRoot(QWidget *screen)
{
    // The desktop flag is not consulted here, and unlike `push` this sets no habit page, title or
    // route key on the screen.
    KNavigator *navigator = m_root ? m_root.data() : m_tab.data();
    if (!navigator) {
        delete screen;
        co_return QVariant();
    }
    co_return co_await navigator->push(screen);
}

QCoro::Task<QVariant> KNav::openFallback(QString key)
{
    // The fallback page is not what the route named: it is not titled after it.
    m_offeredTitle.clear();
    m_offeredRoute.clear();
    Q_EMIT fellBack(key);
    co_return co_await pushRoute(KScreenRegistry::make(QStringLiteral("NotificationsScreen")),
                                 std::move(key));
}

QCoro::Task<QVariant> KNav::open(QString route, KOpenParams params)
{
    kjson::Object retired;
    retired["route"] = kjson::jstr(route);
    retired["url"] = kjson::jstr(params.webUrl);
    if (kIsRetiredMonthlyPl(retired))
        co_return co_await push(KScreenRegistry::make(QStringLiteral("DisabledMonthlyPlScreen")),
                                QString());

    // Only the first two pieces count: "a:12:x" gives key "a" and argument "12", and "x" is
    // dropped.
    const QStringList pieces = route.split(u':');
    KRouteRequest request{pieces.value(0), pieces.size() >= 2 ? pieces.at(1) : QString(),
                          std::move(params)};
    const KAreaRegistry::RouteHandler *found = KAreaRegistry::instance().route(request.key);
    if (!found)
        co_return co_await openFallback(request.key);
    // A copy: the handler runs after this call may have changed the registry.
    const KAreaRegistry::RouteHandler handler = *found;
    // A handler pushes its screen before it first waits: the title is offered only meanwhile
    // (a nested open offers its own and gives this one back).
    const QString previous =
        std::exchange(m_offeredTitle, nav_titles::routeTitle(request.key, request.params.label));
    // A module's screen is known by the module's key, as the menus name it.
    const QString routeKey =
        request.key == u"module" ? kjson::str(request.params.args, "key") : request.key;
    // The label, the module key and the request key are all read before this point, because the
    // handler call below moves `request` away.
    const QString previousRoute = std::exchange(m_offeredRoute, routeKey);
    QCoro::Task<QVariant> opening = handler(std::move(request));
    // Restored before the wait, not after it: the opened screen may stay up for long, and pages
    // pushed meanwhile would otherwise take its title and route key.
    m_offeredTitle = previous;
    m_offeredRoute = previousRoute;
    co_return co_await std::move(opening);
}

QCoro::Task<QVariant> kNavOpen(QString route, KOpenParams params)
{
    co_return co_await KNav::instance().open(std::move(route), std::move(params));
}

QCoro::Task<QVariant> KNav::openWeb(KOpenParams params)
{
    const QString url = params.webUrl;
    kjson::Object chat;
    chat["url"] = kjson::jstr(url);
    if (KVelchat::isChatItem(chat)) {
        co_await KVelchat::open();
        co_return QVariant();
    }
    // An area's own opener comes before a screen class, and a link that no area maps goes to the
    // browser. The opener is copied so that it outlives the lookup result while it runs.
    if (const std::optional<KWebTarget> target = KAreaRegistry::instance().webTarget(url)) {
        if (target->open) {
            const auto opener = target->open;
            co_return co_await opener(std::move(params));
        }
        QWidget *screen = KScreenRegistry::make(target->className, target->values);
        co_return co_await pushRoute(screen, QStringLiteral("web"));
    }
    co_return co_await openInBrowser(url, QStringLiteral("web"));
}

QString KNav::workspaceLink(const QString &link)
{
    const QString trimmed = link.trimmed();
    if (trimmed.isEmpty())
        return link;
    const QUrl url(trimmed, QUrl::StrictMode);
    // "//host/path" names another host: only scheme-less paths of the workspace are resolved.
    if (!url.isValid() || !url.isRelative() || !url.authority().isEmpty())
        return link;
    // The added slash keeps the last segment of the base path: with a base path "/app",
    // "modules/x.php" becomes "/app/modules/x.php", while "/modules/x.php" replaces the whole
    // path.
    return QUrl(KConfig::baseUrl() + QLatin1Char('/')).resolved(url).toString();
}

QCoro::Task<QVariant> KNav::openInBrowser(QString link, QString key)
{
    if (kOpenWeb(workspaceLink(link)))
        co_return QVariant();
    if (KNavigator *navigator = activeNavigator())
        KSnackBar::show(navigator, S::t(QStringLiteral("common_page_open_failed")),
                        KSnackTone::Failure);
    co_return co_await openFallback(std::move(key));
}

QCoro::Task<QVariant> KNav::openNotice(QString route, qint64 id, QString webUrl, kjson::Object args,
                                       QString label)
{
    std::optional<WebNativeRoute> web;
    bool looked = false;
    if (route.startsWith(u"approvals")) {
        web = kWebNativeRoute(webUrl);
        looked = true;
    }
    const bool direct = route != u"web" && route != u"browser";
    if (!direct && !looked)
        web = kWebNativeRoute(webUrl);
    // Parameters are built as locals: a temporary argument of a coroutine call inside a
    // co_await expression is destroyed twice by the compiler in use.
    KOpenParams params{id, label, webUrl, args};
    // For "web" and "browser" any native route found wins. For a route starting with "approvals"
    // only "attendance_request_detail" does; another match is ignored and the notice's own route
    // opens. Other routes never look at the link.
    if ((direct && (!web || web->route != u"attendance_request_detail")) || !web)
        co_return co_await open(route, std::move(params));
    params.id = web->id;
    // The link's arguments overwrite the notice's arguments of the same name; the rest are kept,
    // as are the label and the web address.
    for (const auto &entry : web->args)
        params.args[entry.key()] = entry.value();
    co_return co_await open(web->route, std::move(params));
}

QCoro::Task<bool> KNav::openDestination(QString link, QString currentRoute)
{
    const std::optional<WebNativeRoute> web = kWebNativeRoute(link);
    // A link that maps to the route already shown goes to the browser, so the same page is not
    // stacked on itself. In the native case the result arrives only when the `open` call
    // completes.
    if (web && web->route != currentRoute) {
        KOpenParams params{web->id, {}, link, web->args};
        co_await open(web->route, std::move(params));
        co_return true;
    }
    co_return kOpenWeb(link);
}
