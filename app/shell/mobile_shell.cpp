/*
 * Fills one stacked layout with either a desktop shell or a narrow layout of app bar, tab pages
 * and a bottom bar or side rail. Resizes and hub, side-menu and language changes lead to
 * rebuild(), which picks the layout by width, makes what is missing and refreshes badges and
 * labels. Tab choices come through goToTab(), which stores m_tab, and updateSelection() then
 * brings the page, title and checked button in line with it. Tab numbers double as positions in
 * the page stack, so the two have to agree. Attendance, approvals, search, notifications and the
 * profile open through KNav and leave the selected tab alone.
 */
#include "shell/mobile_shell.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/session.h"
#include "desktop/desktop_notify.h"
#include "desktop/desktop_window.h"
#include "desktop/doorbell.h"
#include "desktop/qa_shot.h"
#include "desktop/work_habits.h"
#include "foundation/store_update_banner.h"
#include "l10n/s.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "nav/qr_links.h"
#include "nav/screen_registry.h"
#include "screens/menus/menus.h"
#include "shell/shell_log.h"
#include "ui/clock/clock_pulse_icon.h"
#include "ui/theme/icons.h"
#include "ui/theme/radii.h"
#include "ui/theme/theme.h"
#include "ui/timers/tab_focus.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kIconSize = 24;

// One button of the bottom bar. The index is the number goToTab() takes and, for a real tab, the
// page's position in m_pages; key becomes the button's object name and label is looked up with
// S::t().
struct TabInfo {
    int index;
    const char *key;
    const char *label;
    const char *icon;
    HabitAction action;
    HabitPage page;
};

// The destinations of the bottom bar, in bar order; approvals and clock in are never both shown.
constexpr TabInfo kHome{0, "home-tab", "nav_home", "home", HabitAction::homeTab, HabitPage::home};
constexpr TabInfo kTasks{
    2, "tasks-tab", "nav_tasks", "checklist_rtl", HabitAction::tasksTab, HabitPage::tasks};
constexpr TabInfo kApprovals{
    5, "approvals-tab", "nav_approvals", "approval", HabitAction::approvalsButton, HabitPage::home};
// Index 1 is a button without a tab page of its own: goToTab() opens attendance for it, and an
// empty widget holds position 1 in m_pages.
constexpr TabInfo kClock{1,
                         "clock-fab",
                         "nav_clock_in",
                         "punch_clock",
                         HabitAction::attendanceButton,
                         HabitPage::attendance};
constexpr TabInfo kReports{3,      "reports-tab",           "nav_reports",
                           "flag", HabitAction::reportsTab, HabitPage::reports};
constexpr TabInfo kMore{4, "more-tab", "nav_more", "apps", HabitAction::moreTab, HabitPage::more};

/// The tab the work-habit statistics record for a page index.
const TabInfo &habitTab(int index)
{
    // Indexes 1 and 5 return early in goToTab() and do not get here; 0 and anything unlisted count
    // as home.
    switch (index) {
    case 2:
        return kTasks;
    case 3:
        return kReports;
    case 4:
        return kMore;
    default:
        return kHome;
    }
}

// Zero or less gives an empty text, which makes setBadge() hide the badge. 99 shows as "99", 100
// and above as "99+".
QString cappedBadge(qint64 count)
{
    if (count <= 0)
        return {};
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

// Like cappedBadge() but without the cap: 250 stays "250", and zero or less still hides the badge.
QString plainBadge(qint64 count)
{
    return count > 0 ? QString::number(count) : QString();
}

QString titleKey(int tab)
{
    switch (tab) {
    case 2:
        return QStringLiteral("tasks_title");
    case 3:
        return QStringLiteral("rep_title");
    case 4:
        return QStringLiteral("more_title");
    default:
        return QStringLiteral("nav_home");
    }
}

// While this is true the shell starts no doorbell, no desktop notifications or tray, and opens no
// kept QR link.
bool qaShot()
{
    return KQaShot::instance().enabled();
}

QToolButton *barAction(const QString &key, const QString &icon, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(key);
    button->setIcon(KIcons::named(icon));
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setAutoRaise(true);
    return button;
}

/// A page with a bar title that follows the session language.
QWidget *titledPage(const QString &titleKey, QWidget *content)
{
    auto *page = new KTitledPage(S::t(titleKey), content);
    if (auto *title = page->findChild<QLabel *>(QStringLiteral("page-title"))) {
        // The label is the connection's context, so the connection ends with the page. The lambda
        // keeps the key rather than the translated text, so it can look the title up again in each
        // new language.
        QObject::connect(&KSession::instance(), &KSession::langChanged, title,
                         [title, titleKey] { title->setText(S::t(titleKey)); });
    }
    return page;
}

} // namespace

// The badge is a child label outside any layout, so it has to be placed by hand whenever its text
// or the button's size changes. An index that matches no tab, such as -1, suits a button used only
// for its badge.
KNavDestination::KNavDestination(int index, const QString &key, QWidget *parent)
    : QToolButton(parent), m_index(index), m_badge(new QLabel(this))
{
    setObjectName(key);
    setCheckable(true);
    setAutoRaise(true);
    setIconSize(QSize(kIconSize, kIconSize));
    m_badge->setObjectName(key + QStringLiteral("-badge"));
    m_badge->setTextFormat(Qt::PlainText);
    m_badge->setAlignment(Qt::AlignCenter);
    // The radius macro is a string literal joined in at compile time; only the two colours go
    // through arg().
    m_badge->setStyleSheet(
        QStringLiteral("background:%1;color:%2;border-radius:" KCSS_RADIUS_SMALL ";padding:0 4px;")
            .arg(KTheme::kError.name(), KTheme::kOnPrimary.name()));
    KTheme::setRole(m_badge, KTheme::Type::Caption);
    m_badge->hide();
}

void KNavDestination::setBadge(const QString &text)
{
    // The text is set before placeBadge(), which sizes the label to it: going from "9" to "99+"
    // widens the badge and can move it left.
    m_badge->setText(text);
    m_badge->setVisible(!text.isEmpty());
    placeBadge();
}

QString KNavDestination::badge() const
{
    // isHidden() is true only if the badge itself was hidden, so the text can be read even while
    // the button's window is not on screen.
    return m_badge->isHidden() ? QString() : m_badge->text();
}

// Takes ownership of the view and shows it where the icon would be. The view must be a new,
// non-null widget, since the one set earlier is deleted first.
void KNavDestination::setIconView(QWidget *view)
{
    delete m_iconView;
    m_iconView = view;
    // The button keeps an empty icon of its usual size so that its label stays in place.
    QPixmap blank(iconSize());
    blank.fill(Qt::transparent);
    setIcon(QIcon(blank));
    view->setParent(this);
    // Clicks on the view have to fall through to the button, or the middle of the button would not
    // react.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    // setParent() hides a widget, so it has to be shown again here.
    view->show();
    placeIconView();
    m_badge->raise();
}

void KNavDestination::resizeEvent(QResizeEvent *event)
{
    QToolButton::resizeEvent(event);
    placeIconView();
    placeBadge();
}

void KNavDestination::placeIconView()
{
    if (!m_iconView)
        return;
    // Text under icon: the style draws the icon centred in a band 4 px higher than the icon
    // at the top of the button; the label fills the rest.
    const QRect content = contentsRect();
    // With a 24 px icon the band is 28 px high and its centre lies 14 px below the top. In an 80
    // px wide button QRect::center() rounds down to 39, so the added 1 gives the true middle of
    // 40, and a 24 px view lands at 28, 2.
    const int band = iconSize().height() + 4;
    const QPoint centre(content.center().x() + 1, content.top() + band / 2);
    m_iconView->move(centre - QPoint(m_iconView->width() / 2, m_iconView->height() / 2));
}

void KNavDestination::placeBadge()
{
    m_badge->adjustSize();
    // The badge starts a quarter of an icon right of the middle: 46 in an 80 px button with a 24
    // px icon. If it is 40 px wide it would run over the edge, so it is moved back to 40.
    const int x = width() / 2 + iconSize().width() / 4;
    m_badge->move(qMin(x, width() - m_badge->width()), KTheme::kSpaceXs);
    m_badge->raise();
}

KMobileShell::KMobileShell(QWidget *parent) : QWidget(parent), m_lang(KSession::instance().lang())
{
    setObjectName(QStringLiteral("mobile-shell"));
    // A new shell starts on the home tab; tab pages of an earlier shell are gone.
    KTabFocus::instance()->select(0);

    m_mode = new QStackedLayout(this);

    // Set-up, in this order: tab switch, work habits, listeners, doorbell, hub, permissions,
    // menus; the rest after the first frame.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive)
            kDetach(KHub::instance().refresh(), QStringLiteral("refreshing the module hub"));
    });
    KNav::instance().setGoToTab(this, [this](int index) { goToTab(index); });
    BriselWorkHabits::instance().selectMobile(HabitPage::home);
    // These connections are made before the refreshes below start, so a change reported at once
    // still reaches rebuild(), which ignores it until the shell has a size.
    connect(&KHub::instance(), &KHub::changed, this, &KMobileShell::rebuild);
    connect(&KSession::instance(), &KSession::langChanged, this, &KMobileShell::onSession);
    connect(&KRailMenu::instance(), &KRailMenu::changed, this, &KMobileShell::rebuild);
    if (!qaShot())
        KDoorbell::instance().start();
    // The four loads run side by side and the constructor does not wait for them; the shell can
    // show before their answers are in.
    kDetach(KHub::instance().refresh(), QStringLiteral("refreshing the module hub"));
    kDetach(loadMenu(), QStringLiteral("loading the menu"));
    kDetach(KWebMenu::instance().refresh(), QStringLiteral("refreshing the web menu"));
    kDetach(KRailMenu::instance().refresh(), QStringLiteral("refreshing the side menu"));
    // The layout is chosen when the shell gets its size (a resize event always comes before it
    // shows): a wide window never builds the narrow layout, its tab pages or the rail it would
    // not show.
}

// Makes the fixed frame of the narrow layout. rebuild() calls it once, while m_mobile is null, and
// then fills the empty m_pages and m_bar through rebuildPages() and rebuildBar().
void KMobileShell::buildMobile()
{
    // Made inside this shell, so that its widgets are styled once; kept once made.
    m_mobile = new QWidget(this);
    m_mode->addWidget(m_mobile);
    // A horizontal row around the column leaves room for rebuild() to insert the side rail at its
    // left.
    m_row = new QHBoxLayout(m_mobile);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_row->addLayout(column, 1);

    auto *appBar = new QWidget;
    appBar->setObjectName(QStringLiteral("app-bar"));
    appBar->setFixedHeight(KTheme::kAppBarHeight);
    auto *barRow = new QHBoxLayout(appBar);
    barRow->setContentsMargins(KTheme::kSpaceS, 0, KTheme::kSpaceS, 0);
    m_menuButton = barAction(QStringLiteral("rail_menu"), QStringLiteral("menu"), appBar);
    connect(m_menuButton, &QToolButton::clicked, this, &KMobileShell::toggleDrawer);
    m_railHome = barAction(QStringLiteral("rail_home"), QStringLiteral("home"), appBar);
    connect(m_railHome, &QToolButton::clicked, this, [this] { goToTab(0); });
    m_title = new QLabel(appBar);
    m_title->setObjectName(QStringLiteral("appbar-title"));
    m_title->setTextFormat(Qt::PlainText);
    KTheme::setRole(m_title, KTheme::Type::Title);
    m_railApprovals =
        new KNavDestination(kApprovals.index, QStringLiteral("rail_approvals"), appBar);
    // This button opens a page and is not a tab, so a click must not leave it checked.
    m_railApprovals->setCheckable(false);
    m_railApprovals->setIcon(KIcons::named(QString::fromLatin1(kApprovals.icon)));
    connect(m_railApprovals, &QToolButton::clicked, this, [this] { goToTab(kApprovals.index); });
    m_search = barAction(QStringLiteral("search"), QStringLiteral("search"), appBar);
    connect(m_search, &QToolButton::clicked, this, [this] { openSearch(); });
    // Built as a KNavDestination for the sake of its badge; -1 matches no tab.
    m_notifications = new KNavDestination(-1, QStringLiteral("notifications"), appBar);
    m_notifications->setCheckable(false);
    m_notifications->setIcon(KIcons::named(QStringLiteral("notifications")));
    connect(m_notifications, &QToolButton::clicked, this, [this] { openNotifications(); });
    m_profile = barAction(QStringLiteral("profile"), QStringLiteral("account_circle"), appBar);
    connect(m_profile, &QToolButton::clicked, this, [this] { openProfile(); });
    barRow->addWidget(m_menuButton);
    barRow->addWidget(m_railHome);
    barRow->addWidget(m_title, 1);
    barRow->addWidget(m_railApprovals);
    barRow->addWidget(m_search);
    barRow->addWidget(m_notifications);
    barRow->addWidget(m_profile);
    column->addWidget(appBar);
    column->addWidget(new KStoreUpdateBanner);

    m_pages = new QStackedWidget;
    column->addWidget(m_pages, 1);
    m_bar = new QWidget;
    m_bar->setObjectName(QStringLiteral("bottom-bar"));
    m_bar->setFixedHeight(KTheme::kNavBarHeight);
    // The first arg() call fills %1 to %4 with colours in one go, and the second puts the radius
    // into the remaining %5.
    m_bar->setStyleSheet(
        QStringLiteral("KNavDestination{border:none;background:%1;color:%2;}"
                       "KNavDestination:checked{background:%3;color:%4;border-radius:%5px;}")
            .arg(KTheme::kSurface.name(), KTheme::kMuted.name(), KTheme::kNavIndicator.name(),
                 KTheme::kPrimary.name())
            .arg(KTheme::kRadiusCard));
    m_barLayout = new QHBoxLayout(m_bar);
    m_barLayout->setContentsMargins(0, 0, 0, 0);
    m_barLayout->setSpacing(0);
    column->addWidget(m_bar);
}

KMobileShell::~KMobileShell()
{
    // At exit the composition root goes with the window's destroyed signal, before the
    // window's children.
    if (KDoorbell::hasInstance())
        KDoorbell::instance().stop();
    // The handler given to KNav captures this shell, so it has to be released before the shell is
    // gone.
    if (KNav::hasInstance())
        KNav::instance().releaseGoToTab(this);
}

void KMobileShell::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A show event comes each time the shell is shown again, but notifications and the kept link
    // are to be started once.
    if (m_started)
        return;
    m_started = true;
    // Behind the first frame: the desktop notifications, then a QR link kept for sign-in.
    QTimer::singleShot(0, this, [this] {
        // The timer has the shell as its context, so none of this runs if the shell is deleted
        // first. startPush() runs on by itself after its returned task is dropped.
        startPush();
        if (!qaShot())
            kDetach(KQrLinks::instance().flush(), QStringLiteral("opening a kept QR link"));
    });
}

KMobileShell::Counts KMobileShell::counts() const
{
    const KHub &hub = KHub::instance();
    Counts c;
    c.approvals = hub.badge(QStringLiteral("approvals"));
    c.notifications = hub.badge(QStringLiteral("notifications"));
    c.showClock = hub.clockButton();
    // The clock button wins over the approvals tab. With the clock shown and 3 approvals waiting,
    // the More tab carries the 3; with the approvals tab shown, that tab carries them and More
    // gets 0.
    c.showApprovals = !c.showClock && hub.has(QStringLiteral("approvals"));
    c.more = c.showApprovals ? 0 : c.approvals;
    return c;
}

bool KMobileShell::railLayout() const
{
    // The same test as rail in rebuild(), worked out afresh because updateSelection() also runs on
    // a plain tab change. The two have to stay alike.
    return KRailMenu::instance().enabled() && width() >= KTheme::kBreakpointSide;
}

bool KMobileShell::showsDesktop() const
{
    return m_desktop && m_mode->currentWidget() == m_desktop;
}

QWidget *KMobileShell::tabPage(int index) const
{
    // Null until the narrow layout is made, and for an index outside the stack. Index 1 gives the
    // empty placeholder.
    return m_pages ? m_pages->widget(index) : nullptr;
}

QString KMobileShell::title() const
{
    return m_title ? m_title->text() : QString();
}

QList<KNavDestination *> KMobileShell::destinations() const
{
    // With the side rail the bar is hidden and the list is empty, though the buttons still exist
    // in m_destinations.
    return !m_bar || m_bar->isHidden() ? QList<KNavDestination *>() : m_destinations;
}

void KMobileShell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Set before rebuild(), whose first check reads it.
    m_sized = true;
    rebuild();
}

void KMobileShell::goToTab(int index)
{
    // While the desktop shell shows, the request is passed on through KNav and m_tab stays as it
    // is. Approvals turns into the home tab; other indexes go through unchanged.
    if (showsDesktop()) {
        // The desktop shell switches the page of its active tab.
        KNav::instance().goToTab(index == kApprovals.index ? KNav::HomeTab : index);
        return;
    }
    // Clock and approvals return before m_tab is touched, so the tab below stays the selected one
    // when their page opens.
    if (index == kClock.index) {
        openAttendance();
        return;
    }
    if (index == kApprovals.index) {
        openApprovals();
        return;
    }
    // Choosing the current tab again records no habit, but the selection and KTabFocus are still
    // updated below.
    if (index != m_tab) {
        const TabInfo &info = habitTab(index);
        BriselWorkHabits::instance().collector().action(info.action);
        BriselWorkHabits::instance().selectMobile(info.page);
    }
    m_tab = index;
    updateSelection();
    KTabFocus::instance()->select(index);
}

void KMobileShell::dropPages()
{
    // The language can change while only the desktop shell has been made, and then there is no
    // page stack yet.
    if (!m_pages)
        return;
    // removeWidget() only takes the page out of the stack and does not delete it, hence the
    // delete. Position 0 is taken each time because the rest move up.
    while (m_pages->count() > 0) {
        QWidget *page = m_pages->widget(0);
        m_pages->removeWidget(page);
        delete page;
    }
}

// Makes the pages anew in the order of their tab indexes: 0 home, 1 placeholder, 2 tasks, 3
// reports, 4 more. Adding or moving one shifts what setCurrentIndex(m_tab) shows.
void KMobileShell::rebuildPages()
{
    dropPages();
    m_pages->setObjectName(QStringLiteral("tabs-") + m_lang);
    m_pages->addWidget(KScreenRegistry::make(QStringLiteral("HomeScreen")));
    // Keeps position 1, the clock's index, filled so that tasks stays at 2.
    m_pages->addWidget(new QWidget);
    m_pages->addWidget(KScreenRegistry::make(QStringLiteral("TasksScreen")));
    m_pages->addWidget(KScreenRegistry::make(QStringLiteral("ReportsScreen")));
    m_pages->addWidget(KScreenRegistry::make(QStringLiteral("MoreScreen")));
    m_pages->setCurrentIndex(m_tab);
}

void KMobileShell::rebuild()
{
    // Until the shell has its size its width is Qt's default, narrower than any window it
    // shows in: a stored hub read at once, before the first resize, would build the narrow
    // layout and its tab pages behind the desktop shell. The resize event that comes before
    // the shell shows chooses the layout.
    if (!testAttribute(Qt::WA_Resized) && !m_sized)
        return;
    // Wide windows end here: the desktop shell is made on first need and brought to the front. A
    // narrow layout made earlier stays behind it with its pages and is used again when the window
    // shrinks.
    if (width() >= KTheme::kBreakpointWide) {
        if (!m_desktop) {
            // Made inside this shell, so that its widgets are styled once.
            m_desktop = KScreenRegistry::make(QStringLiteral("KDesktopShell"), {}, {}, this);
            m_mode->addWidget(m_desktop);
        }
        m_mode->setCurrentWidget(m_desktop);
        return;
    }
    if (m_desktop) {
        m_mode->removeWidget(m_desktop);
        // Unlike the narrow layout, the desktop shell is not kept, and the next wide size makes a
        // new one. No reset follows the delete, so the tests of m_desktop rely on a pointer that
        // clears itself, as QPointer does; m_drawer and m_rail below are handled the same way.
        delete m_desktop;
    }
    if (!m_mobile)
        buildMobile();
    m_mode->setCurrentWidget(m_mobile);
    // Registered on each narrow pass so that KNav's tab requests come to this shell once the
    // desktop shell is gone.
    KNav::instance().setGoToTab(this, [this](int index) { goToTab(index); });
    // The stack is empty on the first narrow pass and after onSession() dropped the pages;
    // otherwise the pages and their state are kept.
    if (m_pages->count() == 0)
        rebuildPages();

    const Counts c = counts();
    const bool railOn = KRailMenu::instance().enabled();
    const bool wide = width() >= KTheme::kBreakpointSide;
    const bool rail = railOn && wide;

    // With the side menu on, a width below kBreakpointSide gets the drawer and a larger one the
    // fixed rail, never both; with it off there is neither. Crossing the breakpoint deletes one
    // and makes the other.
    if (railOn && !wide && !m_drawer) {
        const KScreenActions actions{{QStringLiteral("onProfile"), [this] { openProfile(); }}};
        m_drawer = KScreenRegistry::make(QStringLiteral("KRailDrawer"), {}, actions);
        // The drawer gets a parent but no place in the row, so it takes no room from the page, and
        // it stays closed until toggleDrawer().
        m_drawer->setParent(m_mobile);
        m_drawer->hide();
    } else if (!(railOn && !wide) && m_drawer) {
        delete m_drawer;
    }
    if (rail && !m_rail) {
        const KScreenActions actions{{QStringLiteral("onProfile"), [this] { openProfile(); }}};
        m_rail = KScreenRegistry::make(QStringLiteral("KRailNav"), {}, actions);
        m_row->insertWidget(0, m_rail);
    } else if (!rail && m_rail) {
        delete m_rail;
    }
    m_menuButton->setVisible(bool(m_drawer));
    // The rail hides the bottom bar and its approvals tab with it, so the app bar offers approvals
    // instead.
    m_railApprovals->setVisible(rail && c.showApprovals);
    m_railApprovals->setToolTip(S::t(QStringLiteral("nav_approvals")));
    m_railApprovals->setBadge(cappedBadge(c.approvals));
    m_search->setToolTip(S::t(QStringLiteral("common_search")));
    m_notifications->setToolTip(S::t(QStringLiteral("notif_title")));
    m_notifications->setBadge(cappedBadge(c.notifications));
    m_profile->setToolTip(S::t(QStringLiteral("profile_title")));
    m_railHome->setToolTip(S::t(QStringLiteral("nav_home")));
    m_bar->setVisible(!rail);
    // Done even while the bar is hidden, so that its buttons and badges are right when it shows
    // again.
    rebuildBar(c);
    // Has to follow rebuildBar(), as newly made buttons start unchecked.
    updateSelection();
}

void KMobileShell::rebuildBar(const Counts &c)
{
    QList<const TabInfo *> tabs = {&kHome, &kTasks};
    if (c.showApprovals)
        tabs.append(&kApprovals);
    else if (c.showClock)
        tabs.append(&kClock);
    tabs.append(&kReports);
    tabs.append(&kMore);

    // The buttons are made again only when the destinations or the language change, never
    // from inside a button's own click.
    QString layout = m_lang;
    for (const TabInfo *info : std::as_const(tabs))
        layout += QLatin1Char(',') + QString::number(info->index);
    // The key is the language and the indexes in bar order: with "en" and the approvals tab it is
    // "en,0,2,5,3,4", with the clock "en,0,2,1,3,4". Resizes and new counts leave it equal, so the
    // buttons survive them.
    if (layout != m_barLayoutKey) {
        m_barLayoutKey = layout;
        qDeleteAll(m_destinations);
        m_destinations.clear();
        for (const TabInfo *info : std::as_const(tabs)) {
            auto *button = new KNavDestination(info->index, QString::fromLatin1(info->key), m_bar);
            button->setText(S::t(QString::fromLatin1(info->label)));
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            if (info == &kClock) {
                button->setIconView(new KClockPulseIcon(kIconSize));
                button->setToolTip(S::t(QStringLiteral("clock_fab_hint")));
            } else {
                button->setIcon(KIcons::named(QString::fromLatin1(info->icon)));
                button->setToolTip(button->text());
            }
            const int index = info->index;
            // A click toggles a checkable button by itself: the current tab would lose its check
            // and the clock button would gain one. goToTab() returns early for clock and
            // approvals, so updateSelection() is called here to put the checks right.
            connect(button, &QToolButton::clicked, this, [this, index] {
                goToTab(index);
                updateSelection();
            });
            m_barLayout->addWidget(button);
            m_destinations.append(button);
        }
    }
    // Outside the key check, because counts change far more often than the set of buttons.
    for (KNavDestination *button : std::as_const(m_destinations)) {
        if (button->index() == kApprovals.index)
            button->setBadge(cappedBadge(c.approvals));
        else if (button->index() == kMore.index)
            button->setBadge(plainBadge(c.more));
    }
}

// Brings page, title and buttons in line with m_tab. It is harmless to repeat and does nothing
// before the narrow layout is made.
void KMobileShell::updateSelection()
{
    if (!m_mobile)
        return;
    m_pages->setCurrentIndex(m_tab);
    m_title->setText(S::t(titleKey(m_tab)));
    m_railHome->setVisible(railLayout() && m_tab != 0);
    // If no button has the index m_tab, the first one, home, is checked, so a filled bar has
    // exactly one checked button.
    KNavDestination *selected = m_destinations.isEmpty() ? nullptr : m_destinations.first();
    for (KNavDestination *button : std::as_const(m_destinations)) {
        if (button->index() == m_tab)
            selected = button;
    }
    for (KNavDestination *button : std::as_const(m_destinations))
        button->setChecked(button == selected);
}

void KMobileShell::onSession()
{
    const QString lang = KSession::instance().lang();
    if (lang == m_lang)
        return;
    // Stored before rebuild(), since the bar's key and the name of the page stack are made from
    // it. The changed key is what gets the bottom buttons made again with new labels.
    m_lang = lang;
    // The pages are made in the new language when the narrow layout next shows.
    dropPages();
    rebuild();
}

void KMobileShell::toggleDrawer()
{
    if (!m_drawer)
        return;
    m_drawer->setVisible(m_drawer->isHidden());
    m_drawer->raise();
}

// Opens attendance as a page over the tabs, then refreshes the hub, from which the clock button
// and badges are read.
QCoro::Task<void> KMobileShell::openAttendance()
{
    QPointer guard(this);
    BriselWorkHabits::instance().collector().action(HabitAction::attendanceButton);
    kjson::Object values;
    values["punchGeo"] = "PunchGeo.read";
    QWidget *page = titledPage(QStringLiteral("att_title"),
                               KScreenRegistry::make(QStringLiteral("AttendanceScreen"), values));
    const std::optional<QString> habitPage = habitPageName(HabitPage::attendance);
    co_await KNav::instance().push(page, habitPage);
    co_await KHub::instance().refresh();
    // The shell can be deleted while the coroutine waits, so the guard is checked after the last
    // wait, and no member is used before that.
    if (!guard)
        co_return;
    KTabFocus::instance()->renotify();
}

QCoro::Task<void> KMobileShell::openApprovals()
{
    QPointer guard(this);
    BriselWorkHabits::instance().collector().action(HabitAction::approvalsButton);
    const QString route = QStringLiteral("approvals");
    const KOpenParams params;
    co_await KNav::instance().open(route, params);
    co_await KHub::instance().refresh();
    if (!guard)
        co_return;
    KTabFocus::instance()->renotify();
}

void KMobileShell::openProfile()
{
    BriselWorkHabits::instance().collector().action(HabitAction::profileIcon);
    // Without a root navigator there is nowhere to push to, so this is checked before the page is
    // made. The click is recorded either way.
    if (!KNav::instance().rootNavigator())
        return;
    QWidget *page = titledPage(QStringLiteral("profile_title"),
                               KScreenRegistry::make(QStringLiteral("ProfileScreen")));
    kDetach(KNav::instance().push(page, habitPageName(HabitPage::profile)),
            QStringLiteral("opening the profile"));
}

QCoro::Task<void> KMobileShell::openSearch()
{
    BriselWorkHabits::instance().collector().action(HabitAction::searchIcon);
    kjson::Object values;
    values["query"] = "";
    QWidget *page = KScreenRegistry::make(QStringLiteral("SearchScreen"), values);
    const std::optional<QString> habitPage;
    // No habit page is given for search, and nothing of the shell is used after the wait, so no
    // guard is needed.
    co_await KNav::instance().push(page, habitPage);
}

QCoro::Task<void> KMobileShell::openNotifications()
{
    BriselWorkHabits::instance().collector().action(HabitAction::notificationsIcon);
    QWidget *page = KScreenRegistry::make(QStringLiteral("NotificationsScreen"));
    const std::optional<QString> habitPage;
    co_await KNav::instance().push(page, habitPage);
    // The notification count comes from the hub, so it is read again once the push has finished.
    co_await KHub::instance().refresh();
}

QCoro::Task<void> KMobileShell::loadMenu()
{
    try {
        const QString url = KConfig::menu();
        const kjson::Object query;
        const kjson::Object answer = co_await KApi::instance().get(url, query);
        // An answer without a permissions object changes nothing. The pointer refers into answer,
        // which lives until the end of the block.
        if (const kjson::Object *permissions = kjson::obj(kjson::at(answer, "permissions")))
            KSession::instance().setPermissions(*permissions);
    } catch (...) {
        // Without an answer the permissions stay as they were.
    }
}

// Starts the desktop notifications first and turns to the tray only when that has finished.
QCoro::Task<void> KMobileShell::startPush()
{
    if (qaShot())
        co_return;
    co_await KDesktopNotify::start();
    co_await KDesktopWindow::activateTray();
}
