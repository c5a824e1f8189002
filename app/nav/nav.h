#pragma once

#include "core/single_instance.h"

#include "core/json.h"
#include "nav/route_open.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

#include "ui/runtime/navigator.h"
class QWidget;

/// The route dispatcher: the one way the program moves the user to another screen. Menus,
/// hub tiles, notifications, search hits, web links and QR codes end in `push`, `open` or
/// `openNotice`. It also holds the navigators and the tab callbacks that the shells register.
/// What a route key opens is not decided here: each area registers its keys, web links and
/// work-habits pages in the `KAreaRegistry`, and `open` dispatches to them.
///
/// Owned by the composition root (`KServices`); UI thread. The operations are coroutines that
/// complete when the opened screen is closed (with its pop result), or at once when they
/// switched tabs, handed a link to the system or opened nothing. They never throw: an unknown
/// route opens the notifications screen. Calls may overlap; each pushes on the navigator that
/// is active when its screen is chosen.
class KNav final : public QObject, public KSingleInstance<KNav> {
    Q_OBJECT
public:
    KNav() = default;
    using TabSwitch = std::function<void(int tab)>;
    using NewTabOpener = std::function<void(const QString &route, const KOpenParams &params)>;

    /// Tab indices passed to `goToTab`.
    enum Tab { HomeTab = 0, AttendanceTab = 1, TasksTab = 2, ReportsTab = 3, MoreTab = 4 };

    // Registration by the root view and the shells.
    /// The application's top-level navigator (the root view sets it once it exists).
    void setRootNavigator(KNavigator *navigator);
    [[nodiscard]] KNavigator *rootNavigator() const { return m_root; }
    /// The navigator of the active desktop tab.
    void setTabNavigator(KNavigator *navigator);
    [[nodiscard]] KNavigator *tabNavigator() const { return m_tab; }
    void setDesktopActive(bool active);
    [[nodiscard]] bool desktopActive() const { return m_desktopActive; }
    /// The navigator `push` uses now: the desktop tab's while the desktop is active and it
    /// exists, else the root one; null when neither exists.
    [[nodiscard]] KNavigator *activeNavigator() const;

    /// Installs the shell's tab switch; it lives as long as `owner` does.
    void setGoToTab(QObject *owner, TabSwitch tabSwitch);
    /// Removes the tab switch only while it is still `owner`'s.
    void releaseGoToTab(const QObject *owner);
    [[nodiscard]] bool hasGoToTab() const;
    /// Switches tabs through the shell (`tabChosen` tells it); does nothing while no shell has
    /// registered.
    void goToTab(int tab);
    void setOpenInNewTab(QObject *owner, NewTabOpener opener);
    void releaseOpenInNewTab(const QObject *owner);
    /// The desktop shell's opener of a route in a new tab, or an empty function.
    [[nodiscard]] NewTabOpener openInNewTab() const;

    /// The report panel over `context`'s window (null: the root navigator's) on the list
    /// (`list`) or on report `reportId` (0: none), through the reports area's `KReportPanelHook`;
    /// completes when the panel is closed, at once while no area fills the hook.
    QCoro::Task<void> openReportPanel(QWidget *context = nullptr, bool list = false,
                                      qint64 reportId = 0);

    /// Puts `screen` on the active navigator and completes with its pop result. Without a
    /// navigator the screen is deleted and the call completes at once with an invalid value.
    /// `habitPage`: the work-habits page of the route; without it the screen's class decides.
    QCoro::Task<QVariant> push(QWidget *screen, std::optional<QString> habitPage = std::nullopt);
    /// Opens the screen, tab, panel, link or chat that `route` ("key" or "key:argument") names.
    QCoro::Task<QVariant> open(QString route, KOpenParams params = {});
    /// `open` for entries whose web link may name a more precise native route.
    QCoro::Task<QVariant> openNotice(QString route, qint64 id, QString webUrl,
                                     kjson::Object args = {}, QString label = {});
    /// Opens a link natively when a route is mapped for it (and is not `currentRoute`), else in
    /// the browser. True when it opened natively or the browser took it.
    QCoro::Task<bool> openDestination(QString link, QString currentRoute = {});

    // What route handlers (each area's, see `KAreaRegistry`) finish with.
    /// Pushes the screen a route key opened, with the key's work-habits page (see
    /// `KAreaRegistry::addRouteHabitPage`).
    QCoro::Task<QVariant> pushRoute(QWidget *screen, QString key);
    /// Pushes on the root navigator (the tab's when there is none), above any desktop tab.
    QCoro::Task<QVariant> pushOnRoot(QWidget *screen);
    /// What an unknown or refused route opens: the notifications screen (`fellBack` tells it).
    QCoro::Task<QVariant> openFallback(QString key);
    /// Opens a web link: natively when an area maps it, else in the browser (a link of the
    /// workspace's own, such as "/modules/stock/list.php", on the workspace's web origin).
    QCoro::Task<QVariant> openWeb(KOpenParams params);
    /// Hands a web link to the browser (`workspaceLink` first); when it cannot be opened, says
    /// so in a snack bar and opens the fallback for `key`.
    QCoro::Task<QVariant> openInBrowser(QString link, QString key);
    /// A link without scheme and host, as the workspace's menus send them, resolved against
    /// the workspace's web origin (`KConfig::baseUrl`); any other text unchanged.
    [[nodiscard]] static QString workspaceLink(const QString &link);

Q_SIGNALS:
    /// A tab was asked for through `goToTab` (while a shell had registered).
    void tabChosen(int tab);
    /// A route opened the fallback instead of its own screen.
    void fellBack(const QString &key);

private:
    QPointer<KNavigator> m_root;
    QPointer<KNavigator> m_tab;
    bool m_desktopActive = false;
    /// The title `push` gives the screen it puts on a navigator while `open` runs a route's
    /// handler (a nested open offers its own and gives this one back); empty otherwise.
    QString m_offeredTitle;
    /// The route key `push` gives that screen alongside its title (`kPageRouteProperty`).
    QString m_offeredRoute;
    TabSwitch m_goToTab;
    QPointer<QObject> m_goToTabOwner;
    NewTabOpener m_openInNewTab;
    QPointer<QObject> m_openInNewTabOwner;
};

/// The hook through which the reports area opens its report panel for the shell and its peers
/// (`KNav::openReportPanel`); filled with `KAreaRegistry::fill<KReportPanelHook>`.
struct KReportPanelHook {
    using Fn = std::function<QCoro::Task<void>(QWidget *context, bool list, qint64 reportId)>;
};
