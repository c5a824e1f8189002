#pragma once

#include "core/json.h"
#include "core/queued_call.h"
#include "nav/nav.h"
#include "shell/desk_model.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class KCommandPalette;
class KDeskSidebar;
class KLoadCycle;
class KTimer;
class KHabitRouteObserver;
class KNavigator;
class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QToolButton;

/// The workspace of a wide window (from 900 px): up to 12 tabs, each with its own stack of
/// screens, under a top bar (tab strip, search field that opens the command palette, home,
/// text size, print, notifications, profile), an update strip, and beside a sidebar (the rail,
/// the web menu tree or the module list, with the user panel). The tabs are saved per user
/// under "desk_tabs:<user id>" (JSON array text: active index, then each tab's route key) and
/// restored when the shell starts.
///
/// While it lives it is the desktop side of `KNav`: `push` goes to the active tab's navigator,
/// `goToTab` switches the active tab's page (0 home, 1 time clock, 2 tasks, 3 reports) and
/// `openInNewTab` opens a route in a new tab; it releases them when deleted. A Ctrl-click
/// in the page area followed within 1.5 s by a push moves the pushed page into a new tab.
///
/// Seams for the work that builds on it:
/// - Tabs: `tabCount`, `activeTab`, `tabRoute`, `tabNavigator`, `tabPrintBoundary` (the
///   "desk-tab-print" page-stack entry around each tab's navigator: what print and PDF export
///   capture) and `tabsChanged()` / `activeTabChanged()`.
/// - Menu bar: the menus "BRISEL", File, View, Window, Help (`menus()`), set on the `QMainWindow`'s
///   menu bar while the shell lives; the commands are `QAction`s with their shortcuts, each
///   key bound once (text-size keys stay with `KTextScale::installShortcuts`, back with the
///   navigators). The Window menu is rebuilt only when the language or a tab title changes.
/// - Page output: `setPageOutput` installs the print / save-as-PDF service; without one the
///   two commands do nothing.
/// - Notification area: `notificationArea()` is the strip under the top bar; today it shows
///   `KDesktopUpdater`'s status ("ready": a click installs; "installing") and is refreshed by
///   `refreshUpdateStrip()` on every rebuild.
///
/// Owned by the mobile shell (made through `KScreenRegistry` as "KDesktopShell"); UI thread.
class KDesktopShell final : public QWidget {
    Q_OBJECT
public:
    /// Prints (`save` false) or saves as PDF the page inside `boundary`, titled `title`.
    /// Returns the saved file's path when a PDF was saved, "" otherwise; throws on failure.
    using PageOutput =
        std::function<QCoro::Task<QString>(QWidget *boundary, QString title, bool save)>;
    static void setPageOutput(PageOutput output);

    explicit KDesktopShell(QWidget *parent = nullptr);
    ~KDesktopShell() override;

    // Tabs.
    [[nodiscard]] int tabCount() const { return int(m_tabs.size()); }
    [[nodiscard]] int activeTab() const { return m_active; }
    [[nodiscard]] QString tabRoute(int index) const;
    [[nodiscard]] KNavigator *tabNavigator(int index) const;
    [[nodiscard]] QWidget *tabPrintBoundary(int index) const;
    [[nodiscard]] QString tabTitle(int index) const;
    /// The route key the sidebar highlights: the route of the active tab's top screen, or of
    /// the nearest screen under it that the sidebar lists, else the tab's route (a web menu
    /// tab's "wm:<url>" included).
    [[nodiscard]] QString selection() const;

    /// Opens `route` in the active tab (a fresh root page; the same route reloads it), or in
    /// a new tab after the active one (refused with a snack bar at 12 tabs).
    void select(const QString &route, bool newTab = false, bool reload = false);
    /// `KNav`'s new-tab opener: a new "home" tab with the destination pushed onto it.
    void openInNewTab(const QString &route, const KOpenParams &params);
    /// `KNav`'s tab switch, always in the active tab: 1 time clock, 2 tasks, 3 reports, else home.
    void goToTab(int n);
    void switchTo(int index);
    void cycle(int step);
    /// Closes the tab at `index` (-1: the active one); the only tab goes back to home instead.
    void closeTab(int index = -1);
    /// Pops the active tab's top page; false when only its root page shows.
    bool back();
    /// A sidebar entry: `select`, in a new tab while Ctrl is held.
    void openSidebar(const QString &route);
    /// A web menu item from the sidebar or the palette.
    QCoro::Task<void> openWebItem(kjson::Object item);

    /// The command palette (Ctrl+K); does nothing while it is open.
    Q_INVOKABLE void openPalette();
    /// Prints the active tab's page, or saves it as PDF.
    QCoro::Task<void> printPage(bool save);
    void newReport();
    /// The help guide (Help › Guide, F1, the palette), while the program has the wiki.
    static void openGuide();

    [[nodiscard]] QList<QMenu *> menus() const { return m_menus; }
    [[nodiscard]] QWidget *notificationArea() const { return m_updateStrip; }
    void refreshUpdateStrip();
    [[nodiscard]] const kdesk::Identity &identity() const;
    [[nodiscard]] KDeskSidebar *sidebar() const { return m_sidebar; }

    /// The palette's lists as they would show now (pages, then commands).
    [[nodiscard]] QList<kdesk::PaletteEntry> palettePages();
    [[nodiscard]] QList<kdesk::PaletteEntry> paletteCommands();

Q_SIGNALS:
    void tabsChanged();
    void activeTabChanged(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Tab {
        int id = 0;
        QString route;
        int reloadSeq = 0;
        int depth = 0;
        bool resetting = false;     ///< while its stack is emptied for a new root or menu item
        QPointer<QWidget> entry;    ///< "desk-tab-print" in the page stack
        QPointer<QWidget> boundary; ///< the entry: what print and PDF export capture
        QPointer<KNavigator> navigator;
        QPointer<KHabitRouteObserver> habits; ///< the tab's top page for work habits
    };

    void buildFrame();
    void buildActions();
    std::shared_ptr<Tab> newTab(const QString &route);
    void insertTab(int index, std::shared_ptr<Tab> tab);
    /// A new tab for `route` after the active one, activated and saved; -1 (with the
    /// tab-limit snack bar) at 12 tabs.
    int addTabAfterActive(const QString &route);
    void activate(int index);
    QWidget *rootPage(const QString &route);
    void resetRoot(const std::shared_ptr<Tab> &tab);
    void afterOpen(const QString &route);
    /// Opens a menu `item` for the tab `on` (its route "wm:<url>"); a screen shown over the
    /// whole window (a television board) leaves that tab a home tab once it has closed.
    QCoro::Task<void> openItemOn(std::weak_ptr<Tab> on, kjson::Object item);
    void onTabStack(const std::shared_ptr<Tab> &tab);
    bool takeModClick();
    void refreshLater();
    void refresh();
    void refreshTabStrip();
    void refreshTopBar();
    void refreshMenus();
    void attachMenus();
    QCoro::Task<void> showPalette(KCommandPalette *palette);
    void refreshSidebar();
    void saveTabs();
    /// Restores the saved tabs once the module hub has answered (module tabs need its list).
    QCoro::Task<void> restoreTabs();
    void applyRestore();
    void showFull();
    QCoro::Task<void> loadIdentity();
    void onSession();
    [[nodiscard]] QString identityScope() const;
    [[nodiscard]] bool ctrlHeld() const;

    QList<std::shared_ptr<Tab>> m_tabs;
    int m_active = 0;
    bool m_tabsTouched = false;
    KQueuedCall m_refreshLater{this, [this] { refresh(); }};
    bool m_paletteOpen = false;
    KTimer *m_modClick = nullptr; ///< runs while a Ctrl-click waits for a push

    std::optional<kdesk::Identity> m_identity;
    mutable kdesk::Identity m_shownIdentity;
    QString m_identityFor;
    KLoadCycle *m_cycle = nullptr; ///< side lane "identity": only the newest profile answer shows
    QString m_version;
    QString m_buildNumber;

    QString m_menuSig;
    QList<QMenu *> m_menus;
    QList<QMenu *> m_topMenus; // the top bar's text-size and print menus
    QMenu *m_windowMenu = nullptr;

    KDeskSidebar *m_sidebar = nullptr;
    QWidget *m_topBar = nullptr;
    QScrollArea *m_tabScroll = nullptr;
    QWidget *m_tabRow = nullptr;
    QHBoxLayout *m_tabLayout = nullptr;
    QToolButton *m_tabAdd = nullptr;
    QToolButton *m_notifications = nullptr;
    QLabel *m_notifBadge = nullptr;
    QWidget *m_updateStrip = nullptr;
    QLabel *m_updateText = nullptr;
    QStackedWidget *m_pages = nullptr;
    QString m_stripSig;
};
