/*
 * Runs the main window's content: a sidebar, a top bar with the tab strip, and a stack of pages
 * where each tab has its own navigator. m_tabs and m_pages are kept in the same order, and
 * m_active indexes both. Requests to open something go through select(), openInNewTab() or
 * openWebItem(), which set the tab's route and rebuild or push its pages. Navigator signals come
 * back through onTabStack(), which corrects the route and moves Ctrl-clicked pages into tabs of
 * their own. refresh() derives the strip, top bar, sidebar and menus from that state, so the state
 * must change first.
 */
#include "shell/desk_shell.h"
#include "core/attempt.h"
#include "shell/shell_look.h"
#include "ui/runtime/load_cycle.h"

#include "core/api.h"
#include "core/build_info.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/prefs.h"
#include "core/session.h"
#include "core/timers.h"
#include "core/workspace.h"
#include "desktop/desk_print.h"
#include "desktop/desktop_updater.h"
#include "desktop/file_drop.h"
#include "desktop/work_habits.h"
#include "kits/wiki/wiki.h"
#include "l10n/s.h"
#include "nav/area_registry.h"
#include "nav/hub.h"
#include "nav/modules.h"
#include "nav/nav.h"
#include "nav/page_title.h"
#include "nav/screen_registry.h"
#include "screens/menus/menus.h"
#include "shell/desk_palette.h"
#include "shell/desk_sidebar.h"
#include "shell/line_label.h"
#include "shell/shell_type.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/runtime/runtime_input.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/radii.h"
#include "ui/theme/roles.h"
#include "ui/theme/text_scale.h"
#include "ui/theme/theme.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared by the shells of the whole process and raised before use, so the first tab gets id 1 and
// closing a tab does not free its number.
int s_nextTabId = 0;
// Holds the function that prints or saves a page. It is created on first use, so setPageOutput()
// can replace it before a shell exists.
KDesktopShell::PageOutput &pageOutput()
{
    static KDesktopShell::PageOutput output = &KDeskPrint::output;
    return output;
}

// The strip relies on equal tabs: tab i starts at i * (190 + 2) px. The minimum width and the
// scrolling in refreshTabStrip() are computed from these two numbers, so a tab of another width
// would break both.
constexpr int kTabWidth = 190;
constexpr int kTabGap = 2;

/// A menu styled when it first opens. Every widget is styled at the event loop's next turn
/// after it is made, shown or not; these menus have no parent widget (a parent would style
/// them with itself) and take their style when they show.
class LateMenu final : public QMenu {
public:
    using QMenu::QMenu;

protected:
    bool event(QEvent *event) override
    {
        // Qt posts this event after a widget is made, to have it styled. Reporting it as handled
        // drops that early pass; showing the menu styles it anyway.
        if (event->type() == QEvent::PolishRequest)
            return true;
        return QMenu::event(event);
    }
};

/// One button of the tab strip: its title, and a close button while more than one tab is
/// open. A click selects it; a middle press closes it.
class DeskTabButton final : public QWidget {
public:
    // Title, active look and close button are fixed here, and a change means a new button from
    // refreshTabStrip(). The callbacks get a position, not a tab id, so a button is right only
    // while the strip matches the order of m_tabs.
    DeskTabButton(int index, const QString &title, bool active, bool closable,
                  std::function<void(int)> onSelect, std::function<void(int)> onClose,
                  QWidget *parent)
        : QWidget(parent), m_index(index), m_active(active), m_onSelect(std::move(onSelect)),
          m_onClose(std::move(onClose))
    {
        setObjectName(QStringLiteral("desk_tab_%1").arg(index));
        setFixedWidth(kTabWidth);
        setFixedHeight(38);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_StyledBackground);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 0, 6, 0);
        row->setSpacing(KTheme::kSpaceXs);
        auto *label = new KLineLabel({}, this);
        label->setObjectName(QStringLiteral("desk_tab_label"));
        // The title is empty when a menu item's link is no longer in the menu; a fixed text then
        // keeps the tab readable.
        const QString text = title.isEmpty() ? QStringLiteral("BRISEL") : title;
        // The text is cut at 190 - 48 = 142 px, which leaves room for the margins and the close
        // button. The tooltip keeps the full title.
        label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, kTabWidth - 48));
        label->setToolTip(text);
        QFont font = label->font();
        font.setBold(active);
        label->setFont(font);
        row->addWidget(label, 1);
        if (closable) {
            auto *close = new QToolButton(this);
            close->setObjectName(QStringLiteral("desk_tab_close_%1").arg(index));
            close->setAutoRaise(true);
            close->setIcon(KIcons::of(u"close", KTheme::kMuted));
            close->setIconSize(QSize(14, 14));
            close->setToolTip(S::t(QStringLiteral("desk_tab_close")) + QStringLiteral(" (Ctrl+W)"));
            connect(close, &QToolButton::clicked, this, [this] { m_onClose(m_index); });
            row->addWidget(close);
        }
        setStyleSheet(
            active ? QStringLiteral("DeskTabButton, QWidget#%1 { background: white; border-top: "
                                    "2px solid " KCSS_SHELL_CHOSEN ";"
                                    " border-radius: 6px 6px 0 0; }")
                         .arg(objectName())
                   : QStringLiteral("QWidget#%1 { background: transparent; }").arg(objectName()));
    }
    [[nodiscard]] bool active() const { return m_active; }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // buttons() must be exactly the middle button, so a middle press while another button is
        // held does not close the tab.
        if (event->buttons() == Qt::MiddleButton) {
            event->accept();
            m_onClose(m_index);
            return;
        }
        QWidget::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Selecting on release inside the button lets the user back out by dragging away before
        // letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onSelect(m_index);
    }

private:
    int m_index;
    bool m_active;
    std::function<void(int)> m_onSelect;
    std::function<void(int)> m_onClose;
};

/// The search field of the top bar: looks like a field, opens the palette when clicked.
class DeskSearchField final : public QWidget {
public:
    DeskSearchField(std::function<void()> onClick, QWidget *parent)
        : QWidget(parent), m_onClick(std::move(onClick))
    {
        setObjectName(QStringLiteral("desk_search"));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_StyledBackground);
        setMaximumWidth(440);
        setFixedHeight(36);
        setStyleSheet(QStringLiteral("QWidget#desk_search { background: " KCSS_SURFACE_MUTED
                                     "; border: 1px solid " KCSS_BORDER ";"
                                     " border-radius: " KCSS_RADIUS_SMALL "; }"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(10, 0, 10, 0);
        row->setSpacing(KTheme::kSpaceS);
        auto *icon = new QLabel(this);
        icon->setPixmap(KIcons::of(u"search", KTheme::kHint).pixmap(16, 16));
        row->addWidget(icon);
        m_hint = new KLineLabel({}, this);
        m_hint->setObjectName(QStringLiteral("desk_search_hint"));
        m_hint->setStyleSheet(QStringLiteral("color: " KCSS_TEXT_MUTED ";"));
        m_hint->setMinimumWidth(40);
        m_hint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(m_hint, 1);
        auto *keys = new KLineLabel(QStringLiteral("Ctrl+K"), this);
        keys->setObjectName(QStringLiteral("desk_search_keys"));
        keys->setStyleSheet(QStringLiteral("color: " KCSS_TEXT_FAINT "; font-size: %1px;")
                                .arg(shell_type::kSearchKeysCssPx));
        row->addWidget(keys);
        setHint(S::t(QStringLiteral("desk_search_hint")));
    }
    void setHint(const QString &text)
    {
        // refreshTopBar() passes the hint on each refresh; an unchanged text returns here and
        // costs no new measuring.
        if (text == m_text)
            return;
        m_text = text;
        m_hint->setToolTip(text);
        if (isVisible())
            elide();
    }
    // Gives the full hint, not the cut text that the label shows.
    [[nodiscard]] QString hint() const { return m_text; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_onClick();
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // While the window is made the field is resized again and again, hidden: the hint is
        // cut once it is shown, at the width it is shown at.
        if (isVisible())
            elide();
    }
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        elide();
    }

private:
    void elide()
    {
        // Cuts the text to the label's present width but reckons with at least 40 px, so a label
        // that has not been laid out yet still gets some text.
        m_hint->setText(m_hint->fontMetrics().elidedText(m_text, Qt::ElideRight,
                                                         std::max(40, m_hint->width())));
    }
    std::function<void()> m_onClick;
    QLabel *m_hint = nullptr;
    QString m_text;
};

// Makes one icon button of the top bar. The object name matters: refreshTopBar() finds the button
// by it to set the translated tooltip, which is why buildFrame() passes empty tips.
QToolButton *topButton(QWidget *parent, const QString &name, const char *icon, const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(KIcons::of(QString::fromLatin1(icon), KTheme::kSlate));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(36, 36);
    button->setToolTip(tip);
    return button;
}

} // namespace

// Replaces the output for the whole process. An empty function turns printing off, as printPage()
// then returns at once.
void KDesktopShell::setPageOutput(PageOutput output)
{
    pageOutput() = std::move(output);
}

// The order matters: the first tab must be in m_tabs, and the page stack must exist, before
// insertTab() fills the tab. The final refresh() needs the frame and the named actions, because it
// sets texts on both.
KDesktopShell::KDesktopShell(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KDesktopShell"));
    setFocusPolicy(Qt::StrongFocus);
    m_cycle = new KLoadCycle(this);
    m_modClick = KTimers::make(this);
    m_modClick->setSingleShot(true);
    m_modClick->setInterval(std::chrono::milliseconds(kdesk::kModClickMs));
    m_tabs << newTab(QStringLiteral("home"));
    buildFrame();
    buildActions();
    // The tab is already in m_tabs, so insertTab() just builds its page; its own contains() check
    // prevents a second entry.
    insertTab(0, m_tabs.first());
    KNav &nav = KNav::instance();
    nav.setDesktopActive(true);
    nav.setTabNavigator(m_tabs.first()->navigator);
    // The shell passes itself as the owner of both handlers, and the destructor releases them with
    // the same pointer. Without that, navigation would call into a deleted shell.
    nav.setGoToTab(this, [this](int n) { goToTab(n); });
    nav.setOpenInNewTab(this, [this](const QString &route, const KOpenParams &params) {
        openInNewTab(route, params);
    });
    connect(&KHub::instance(), &KHub::changed, this, &KDesktopShell::refreshLater);
    connect(&KWebMenu::instance(), &KWebMenu::changed, this, &KDesktopShell::refreshLater);
    connect(&KRailMenu::instance(), &KRailMenu::changed, this, &KDesktopShell::refreshLater);
    connect(&KSession::instance(), &KSession::changed, this, &KDesktopShell::onSession);
    kDetach(KWebMenu::instance().refresh(), QStringLiteral("refreshing the web menu"));
    kDetach(KRailMenu::instance().refresh(), QStringLiteral("refreshing the rail menu"));
    // Watches the events of the whole application, because a Ctrl-click can land on a widget
    // anywhere inside a page. eventFilter() picks out the presses that concern the shell.
    qApp->installEventFilter(this);
    // With the hub loaded, the saved tabs come back before the first refresh, so the home tab is
    // not drawn first. Otherwise restoreTabs() waits for the module list.
    if (KHub::instance().loaded())
        applyRestore();
    else
        kDetach(restoreTabs(), QStringLiteral("restoring the desktop tabs"));
    m_version = brisel::build::version();
    m_buildNumber = brisel::build::number();
    kDetach(loadIdentity(), QStringLiteral("loading the desktop identity"));
    refresh();
}

// Unhooks the shell from objects that outlive it. The hasInstance() checks matter at program exit,
// when those single instances may already be gone and must not be made again.
KDesktopShell::~KDesktopShell()
{
    qApp->removeEventFilter(this);
    if (BriselWorkHabits::hasInstance())
        BriselWorkHabits::instance().selectDesktop(nullptr);
    if (KNav::hasInstance()) {
        KNav &nav = KNav::instance();
        nav.setDesktopActive(false);
        nav.releaseGoToTab(this);
        nav.releaseOpenInNewTab(this);
    }
    // These menus have no parent widget, so Qt does not delete them with the shell and it must do
    // so itself.
    qDeleteAll(m_menus);
    qDeleteAll(m_topMenus);
}

// ---- frame ----------------------------------------------------------------------------------

void KDesktopShell::buildFrame()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KTheme::kPage);
    setPalette(pal);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    new KFileDropArea(this); // files dropped on the sidebar or the pages
    m_sidebar = new KDeskSidebar(this);
    // A plain click goes through openSidebar(), which looks at the Ctrl key; the second callback
    // asks for a new tab whatever keys are held.
    m_sidebar->onOpen = [this](const QString &key) { openSidebar(key); };
    m_sidebar->onOpenNewTab = [this](const QString &key) { select(key, true); };
    m_sidebar->onWebItem = [this](kjson::Object item) { return openWebItem(std::move(item)); };
    row->addWidget(m_sidebar);
    auto *divider = new QWidget(this);
    divider->setFixedWidth(1);
    divider->setAutoFillBackground(true);
    QPalette dp = divider->palette();
    dp.setColor(QPalette::Window, KTheme::kLine);
    divider->setPalette(dp);
    row->addWidget(divider);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    row->addLayout(column, 1);

    m_topBar = new QWidget(this);
    m_topBar->setObjectName(QStringLiteral("desk_top_bar"));
    m_topBar->setAttribute(Qt::WA_StyledBackground);
    // The selector names the bar itself, so background and border are not inherited by the
    // buttons, labels and tabs inside it.
    m_topBar->setStyleSheet(QStringLiteral("QWidget#desk_top_bar { background: " KCSS_SURFACE_SUBTLE
                                           "; border-bottom: 1px solid " KCSS_BORDER "; }"));
    auto *bar = new QHBoxLayout(m_topBar);
    bar->setContentsMargins(8, 6, 8, 0);
    bar->setSpacing(6);
    m_tabScroll = new QScrollArea(m_topBar);
    m_tabScroll->setObjectName(QStringLiteral("desk_header_tabs"));
    m_tabScroll->setFrameShape(QFrame::NoFrame);
    m_tabScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tabScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tabScroll->setWidgetResizable(true);
    m_tabScroll->setFixedHeight(40);
    m_tabScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    // The strip is in its place before it takes its style sheet.
    m_tabRow = new QWidget;
    m_tabScroll->setWidget(m_tabRow);
    m_tabRow->setStyleSheet(QStringLiteral("background: transparent;"));
    m_tabLayout = new QHBoxLayout(m_tabRow);
    m_tabLayout->setContentsMargins(0, 0, 0, 0);
    m_tabLayout->setSpacing(kTabGap);
    // An ignored width keeps twelve tabs from setting the window's minimum width; the strip
    // scrolls instead. With stretch 2 against 1 it gets twice the search field's share.
    m_tabScroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    bar->addWidget(m_tabScroll, 2);
    // The new-tab button follows the last tab inside the strip.
    m_tabAdd = topButton(m_tabRow, QStringLiteral("desk_tab_add"), "add", {});
    // The button opens home in a new tab next to the active one, as Ctrl+T does, and
    // refreshTabStrip() hides it when the strip is full.
    connect(m_tabAdd, &QToolButton::clicked, this,
            [this] { select(QStringLiteral("home"), true); });
    // Made in the bar: a field moved in would be styled again with its labels.
    auto *search = new DeskSearchField([this] { openPalette(); }, m_topBar);
    search->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    search->setMinimumWidth(160);
    auto *searchBox = new QHBoxLayout;
    searchBox->setContentsMargins(0, 0, 0, 0);
    searchBox->addWidget(search, 1);
    // Beyond 440 px the field stays left in its share.
    searchBox->addStretch(0);
    bar->addLayout(searchBox, 1);
    auto *home = topButton(m_topBar, QStringLiteral("desk_top_home"), "home", {});
    connect(home, &QToolButton::clicked, this, [this] { openSidebar(QStringLiteral("home")); });
    bar->addWidget(home, 0, Qt::AlignVCenter);

    auto *textSize = topButton(m_topBar, QStringLiteral("desk_text_size"), "format_size", {});
    textSize->setPopupMode(QToolButton::InstantPopup);
    auto *sizes = new LateMenu;
    m_topMenus.append(sizes);
    sizes->setObjectName(QStringLiteral("desk_text_size_menu"));
    // The entries are made anew at each opening, so their texts follow the language and the check
    // mark follows a size changed elsewhere, such as by the keyboard.
    connect(sizes, &QMenu::aboutToShow, this, [sizes] {
        sizes->clear();
        static const char *const keys[] = {"ts_small", "ts_default", "ts_large", "ts_xlarge"};
        const int current = KTextScale::indexOf(KTextScale::instance().value());
        for (int i = 0; i < 4; ++i) {
            QAction *action = sizes->addAction(S::t(QString::fromLatin1(keys[i])));
            action->setCheckable(true);
            // Both sides go through indexOf(), so step numbers are compared and not floating-point
            // values that might differ in the last digit.
            action->setChecked(KTextScale::indexOf(KTextScale::kSteps[i]) == current);
            const double step = KTextScale::kSteps[i];
            connect(action, &QAction::triggered, sizes,
                    [step] { KTextScale::instance().set(step); });
        }
    });
    textSize->setMenu(sizes);
    bar->addWidget(textSize, 0, Qt::AlignVCenter);

    auto *print = topButton(m_topBar, QStringLiteral("desk_print_menu"), "print", {});
    print->setPopupMode(QToolButton::InstantPopup);
    auto *printMenu = new LateMenu;
    m_topMenus.append(printMenu);
    // Rebuilt at each opening so the texts follow the language. The key after the tab character is
    // display text; the working shortcuts belong to the actions made in buildActions(), and a
    // second binding would make the key ambiguous.
    connect(printMenu, &QMenu::aboutToShow, this, [this, printMenu] {
        printMenu->clear();
        connect(printMenu->addAction(KIcons::of(u"print"), S::t(QStringLiteral("desk_print")) +
                                                               QStringLiteral("\tCtrl+P")),
                &QAction::triggered, this,
                [this] { kDetach(printPage(false), QStringLiteral("printing")); });
        connect(printMenu->addAction(KIcons::of(u"picture_as_pdf"),
                                     S::t(QStringLiteral("desk_save_pdf")) +
                                         QStringLiteral("\tCtrl+Shift+P")),
                &QAction::triggered, this,
                [this] { kDetach(printPage(true), QStringLiteral("saving a PDF")); });
    });
    print->setMenu(printMenu);
    bar->addWidget(print, 0, Qt::AlignVCenter);

    m_notifications = topButton(m_topBar, QStringLiteral("notifications"), "notifications", {});
    connect(m_notifications, &QToolButton::clicked, this,
            [this] { select(QStringLiteral("notifications_center")); });
    // The badge is a child of the bell button and stands in no layout; refreshTopBar() sizes and
    // places it by hand.
    m_notifBadge = new KLineLabel({}, m_notifications);
    m_notifBadge->setObjectName(QStringLiteral("notifications-badge"));
    m_notifBadge->setAlignment(Qt::AlignCenter);
    m_notifBadge->setStyleSheet(
        QStringLiteral("background: " KCSS_DANGER_STRONG
                       "; color: white; border-radius: " KCSS_RADIUS_SMALL ";"
                       " font-size: %1px; font-weight: 700; padding: 0 4px;")
            .arg(shell_type::kNotificationsBadgeCssPx));
    m_notifBadge->hide();
    bar->addWidget(m_notifications, 0, Qt::AlignVCenter);
    auto *profile = topButton(m_topBar, QStringLiteral("desk_top_profile"), "account_circle", {});
    connect(profile, &QToolButton::clicked, this, [this] { select(QStringLiteral("profile")); });
    bar->addWidget(profile, 0, Qt::AlignVCenter);
    column->addWidget(m_topBar);

    m_updateStrip = new QWidget(this);
    m_updateStrip->setObjectName(QStringLiteral("desk_update_strip"));
    m_updateStrip->setAttribute(Qt::WA_StyledBackground);
    m_updateStrip->setCursor(Qt::PointingHandCursor);
    m_updateStrip->setStyleSheet(
        QStringLiteral("QWidget#desk_update_strip { background: " KCSS_INFO_SOFT "; }"));
    auto *strip = new QHBoxLayout(m_updateStrip);
    strip->setContentsMargins(14, 6, 14, 6);
    auto *updIcon = new QLabel(m_updateStrip);
    updIcon->setPixmap(KIcons::of(u"system_update_alt", KRole::kInfo).pixmap(16, 16));
    strip->addWidget(updIcon);
    m_updateText = new QLabel(m_updateStrip);
    m_updateText->setTextFormat(Qt::PlainText);
    m_updateText->setStyleSheet(QStringLiteral("color: " KCSS_INFO "; font-weight: 600;"));
    strip->addWidget(m_updateText, 1);
    m_updateStrip->installEventFilter(this);
    // Hidden until refreshUpdateStrip() finds a state that has a text to show.
    m_updateStrip->hide();
    if (KDesktopUpdater::hasInstance())
        connect(&KDesktopUpdater::instance(), &KDesktopUpdater::statusChanged, this,
                [this] { refreshUpdateStrip(); });
    column->addWidget(m_updateStrip);

    // Entry i of this stack belongs to m_tabs[i]. Code that adds, removes or moves a tab must
    // change both, or activate() shows the wrong page.
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("desk_tab_pages"));
    column->addWidget(m_pages, 1);
}

// Creates the commands with their keys but without texts. They are added to the shell itself, so
// the shortcuts work before a menu is opened. refreshMenus() finds them by object name to set
// texts and fill menus, so a renamed action must be renamed there too.
void KDesktopShell::buildActions()
{
    auto action = [this](const QString &name, QList<QKeySequence> keys, std::function<void()> run) {
        auto *a = new QAction(this);
        a->setObjectName(name);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        a->setAutoRepeat(true);
        connect(a, &QAction::triggered, this, std::move(run));
        addAction(a);
        return a;
    };
    using K = QKeySequence;
    action("desk_cmd_palette", {K(Qt::CTRL | Qt::Key_K)}, [this] { openPalette(); });
    action("desk_cmd_home", {K(Qt::CTRL | Qt::Key_1)}, [this] { select(QStringLiteral("home")); });
    action("desk_cmd_tasks", {K(Qt::CTRL | Qt::Key_2)},
           [this] { select(QStringLiteral("tasks")); });
    action("desk_cmd_reports", {K(Qt::CTRL | Qt::Key_3)},
           [this] { select(QStringLiteral("reports")); });
    action("desk_cmd_attendance", {K(Qt::CTRL | Qt::Key_4)}, [this] {
        // The hub is asked when the key is pressed, not when the action is made, so the shortcut
        // follows a module list that loads or changes later.
        if (KHub::instance().has(QStringLiteral("attendance")))
            select(QStringLiteral("attendance"));
    });
    action("desk_cmd_profile", {K(Qt::CTRL | Qt::Key_Comma)},
           [this] { select(QStringLiteral("profile")); });
    action("desk_cmd_notifications", {K(Qt::CTRL | Qt::SHIFT | Qt::Key_N)},
           [this] { select(QStringLiteral("notifications_center")); });
    action("desk_cmd_new_report", {K(Qt::CTRL | Qt::Key_N)}, [this] { newReport(); });
    action("desk_cmd_reload", {K(Qt::CTRL | Qt::Key_R), K(Qt::Key_F5)}, [this] {
        // A list screen at the tab's root refreshes in place with its busy bar, as a pull past
        // its top does; anything else gives a fresh root page.
        KPullRefresh *pull = nullptr;
        const KNavigator *nav = m_active >= 0 && m_active < m_tabs.size()
                                    ? m_tabs[m_active]->navigator.data()
                                    : nullptr;
        // Only a tab that shows its root page can refresh in place. With a page pushed on top,
        // depth is 2 or more and the reload rebuilds the root.
        if (nav && nav->depth() == 1) {
            // The search is limited to direct children, so a refreshable list nested deeper in the
            // screen is not taken for the screen's own.
            if (KScreen *screen = KScreen::within(nav->top()))
                pull = screen->findChild<KPullRefresh *>(QString(), Qt::FindDirectChildrenOnly);
        }
        if (pull)
            pull->trigger();
        else
            select(tabRoute(m_active), false, true);
    });
    action("desk_cmd_new_tab", {K(Qt::CTRL | Qt::Key_T)},
           [this] { select(QStringLiteral("home"), true); });
    action("desk_cmd_close_tab", {K(Qt::CTRL | Qt::Key_W)}, [this] { closeTab(); });
    action("desk_cmd_next_tab", {K(Qt::CTRL | Qt::Key_Tab)}, [this] { cycle(1); });
    // With Shift held, Qt can report the Tab key as Backtab, so both spellings are bound to the
    // same step back.
    action("desk_cmd_prev_tab",
           {K(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), K(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)},
           [this] { cycle(-1); });
    action("desk_cmd_print", {K(Qt::CTRL | Qt::Key_P)},
           [this] { kDetach(printPage(false), QStringLiteral("printing")); });
    action("desk_cmd_save_pdf", {K(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
           [this] { kDetach(printPage(true), QStringLiteral("saving a PDF")); });
    action("desk_cmd_guide", {K(Qt::Key_F1)}, [] { openGuide(); });
    action("desk_cmd_quit", {K(Qt::CTRL | Qt::Key_Q)}, [this] {
        if (QWidget *w = window())
            w->close();
    });
}

// ---- tabs -----------------------------------------------------------------------------------

std::shared_ptr<KDesktopShell::Tab> KDesktopShell::newTab(const QString &route)
{
    auto tab = std::make_shared<Tab>();
    // The new tab has just an id and a route; entry, navigator and observer stay unset until
    // insertTab() builds them.
    tab->id = ++s_nextTabId;
    tab->route = route;
    return tab;
}

// Builds the widgets of a tab and puts them at the same index in m_tabs and in the page stack. It
// neither activates the tab nor saves or refreshes; the callers do that, so that restoring several
// tabs does it once.
void KDesktopShell::insertTab(int index, std::shared_ptr<Tab> tab)
{
    // The page-stack entry holds the navigator alone, so it is the print boundary too: a
    // boundary of its own would be one more ancestor the style sheet reads for every widget of
    // the tab's pages.
    auto *entry = new QWidget;
    entry->setObjectName(QStringLiteral("desk-tab-print"));
    auto *outer = new QVBoxLayout(entry);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new KNavigator(entry);
    navigator->setObjectName(QStringLiteral("desk-tab"));
    outer->addWidget(navigator);
    tab->entry = entry;
    tab->boundary = entry;
    tab->navigator = navigator;
    tab->habits = new KHabitRouteObserver(entry);
    tab->habits->observe(navigator);
    // The handler keeps a weak reference. A strong one would hold the tab alive as long as its
    // navigator, and signals from a closed tab that waits for deletion would still be acted on.
    std::weak_ptr<Tab> weak = tab;
    connect(navigator, &KNavigator::stackChanged, this, [this, weak](QWidget *) {
        if (auto t = weak.lock())
            onTabStack(t);
    });
    // The constructor and applyRestore() put the tab in the list first, while addTabAfterActive()
    // does not; the check serves both without making a duplicate.
    if (!m_tabs.contains(tab))
        m_tabs.insert(index, tab);
    m_pages->insertWidget(index, entry);
    resetRoot(tab);
}

namespace {

/// The work-habit page a tab's root route shows ("" for pages the statistics do not name).
QString habitPageOfRoute(const QString &route)
{
    // A menu item's tab has the home screen as its root, so it counts as home here; the item's own
    // screen is pushed above it.
    if (route == u"home" || route.startsWith(QLatin1String("wm:")))
        return QStringLiteral("home");
    if (route == u"notifications_center")
        return QStringLiteral("notifications");
    static const QStringList same = {QStringLiteral("tasks"), QStringLiteral("reports"),
                                     QStringLiteral("attendance"), QStringLiteral("profile"),
                                     QStringLiteral("search")};
    return same.contains(route) ? route : QString();
}

} // namespace

// Makes the first page for a route; the caller hands it to a navigator. A "wm:" route yields the
// home screen, and afterOpen() later opens the item over it. A key that is none of the fixed pages
// is treated as a module key.
QWidget *KDesktopShell::rootPage(const QString &route)
{
    // Gives the page an opaque background in the page colour. The search, notification and module
    // pages are returned as they are made.
    auto framed = [](QWidget *page) {
        page->setAutoFillBackground(true);
        QPalette pal = page->palette();
        pal.setColor(QPalette::Window, KTheme::kPage);
        page->setPalette(pal);
        return page;
    };
    if (route == u"home" || route.startsWith(QLatin1String("wm:")))
        return framed(KScreenRegistry::make(QStringLiteral("HomeScreen")));
    if (route == u"tasks")
        return framed(KScreenRegistry::make(QStringLiteral("TasksScreen")));
    if (route == u"reports")
        return framed(KScreenRegistry::make(QStringLiteral("ReportsScreen")));
    if (route == u"attendance")
        return framed(KScreenRegistry::make(QStringLiteral("AttendanceScreen")));
    if (route == u"profile")
        return framed(KScreenRegistry::make(QStringLiteral("ProfileScreen")));
    if (route == u"search")
        return KScreenRegistry::make(QStringLiteral("SearchScreen"));
    if (route == u"notifications_center")
        return KScreenRegistry::make(QStringLiteral("NotificationsScreen"));
    return KModules::screenFor(route);
}

// Throws away the tab's pages and shows a fresh root for its route, without animation. The route
// must be set beforehand. A menu item's own screen is not opened here, so callers that need it
// follow up with afterOpen() or openItemOn().
void KDesktopShell::resetRoot(const std::shared_ptr<Tab> &tab)
{
    if (!tab->navigator)
        return;
    QWidget *page = rootPage(tab->route);
    // Marks the page with route and reload count, for example "tasks#2", so that a reloaded page
    // can be told from the one before it.
    page->setProperty("deskRoute", QStringLiteral("%1#%2").arg(tab->route).arg(tab->reloadSeq));
    if (const QString habitPage = habitPageOfRoute(tab->route); !habitPage.isEmpty())
        page->setProperty("habitPage", habitPage);
    KPageOptions none;
    none.enter = KTransition::None;
    none.leave = KTransition::None;
    none.enterMs = 0;
    none.leaveMs = 0;
    // Popping down to the first page looks like the user going back from a menu item. While this
    // flag is set, onTabStack() leaves the "wm:" route alone instead of turning the tab into a
    // home tab.
    tab->resetting = true;
    tab->navigator->popToFirst();
    // With the recorded depth at 0, the new root does not count as a page pushed over another, so
    // it cannot use up a pending Ctrl-click and be moved to a tab of its own.
    tab->depth = 0;
    kDetach(tab->navigator->replace(page, none), QStringLiteral("showing a tab's page"));
    tab->depth = tab->navigator->depth();
    tab->resetting = false;
}

// Makes a tab the current one for the page stack, the global navigation and the work statistics
// together; setting m_active alone would leave pushes going to the old tab. m_tabs must not be
// empty, since the clamp needs an upper bound of at least 0. Saving and refreshing are left to the
// caller.
void KDesktopShell::activate(int index)
{
    m_active = std::clamp(index, 0, int(m_tabs.size()) - 1);
    m_pages->setCurrentIndex(m_active);
    KNav::instance().setTabNavigator(m_tabs[m_active]->navigator);
    if (BriselWorkHabits::hasInstance())
        BriselWorkHabits::instance().selectDesktop(m_tabs[m_active]->habits);
    // Waits one turn so that a page can first take the focus itself. The shell takes it only when
    // no widget has it, which keeps keyboard input inside the window.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !QApplication::focusWidget())
            setFocus();
    });
    Q_EMIT activeTabChanged(m_active);
}

// An index outside the list gives an empty route, so callers may pass m_active unchecked. The two
// getters below answer null in the same case.
QString KDesktopShell::tabRoute(int index) const
{
    return index >= 0 && index < m_tabs.size() ? m_tabs[index]->route : QString();
}

KNavigator *KDesktopShell::tabNavigator(int index) const
{
    return index >= 0 && index < m_tabs.size() ? m_tabs[index]->navigator.data() : nullptr;
}

QWidget *KDesktopShell::tabPrintBoundary(int index) const
{
    return index >= 0 && index < m_tabs.size() ? m_tabs[index]->boundary.data() : nullptr;
}

namespace {

/// The title a page pushed over a tab's root names: its own or its route's
/// (`kPageTitleProperty`), a titled page's, else its first bar's; "" when it names none.
QString pushedPageTitle(QWidget *page)
{
    // The sources are tried from the most to the least specific, and blank titles are skipped at
    // each step. An empty result lets tabTitle() fall back to the route's title.
    if (!page)
        return {};
    if (const QString own = page->property(kPageTitleProperty).toString().trimmed(); !own.isEmpty())
        return own;
    // A titled page is only a frame, so the search goes on in its content; the frame's own title
    // is no longer consulted from here on.
    if (auto *titled = qobject_cast<KTitledPage *>(page))
        page = titled->content();
    if (const QString own = page->property(kPageTitleProperty).toString().trimmed(); !own.isEmpty())
        return own;
    // A look's wrapper around the screen (the floor's) names no title of its own.
    for (const QWidget *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (const QString own = child->property(kPageTitleProperty).toString().trimmed();
            !own.isEmpty())
            return own;
    }
    if (auto *titled = page->findChild<KTitledPage *>())
        if (const QString title = titled->title().trimmed(); !title.isEmpty())
            return title;
    const QList<KAppBar *> bars = page->findChildren<KAppBar *>();
    // The first pass takes bars that are shown, the second accepts hidden ones. Visibility is
    // judged relative to the page, so a tab in the background still finds its title although
    // nothing of it is on screen.
    for (const bool shownOnly : {true, false}) {
        for (const KAppBar *bar : bars) {
            if (shownOnly && !bar->isVisibleTo(page))
                continue;
            if (const QString title = bar->titleLabel()->text().trimmed(); !title.isEmpty())
                return title;
        }
    }
    return {};
}

} // namespace

// Works out the title at each call and does not store it, so a page that names itself late is
// picked up by the next refresh. An index outside the list gives an empty title.
QString KDesktopShell::tabTitle(int index) const
{
    if (index < 0 || index >= m_tabs.size())
        return {};
    // A tab is titled by the page on top of it; its root page by the tab's route.
    const Tab &tab = *m_tabs[index];
    if (tab.navigator && tab.navigator->depth() > 1) {
        if (const QString title = pushedPageTitle(tab.navigator->top()); !title.isEmpty())
            return title;
    }
    return kdesk::tabTitle(tab.route);
}

QString KDesktopShell::selection() const
{
    if (m_tabs.isEmpty())
        return {};
    const Tab &tab = *m_tabs[m_active];
    // The screen on top chooses its row; one the column does not list, the nearest screen
    // under it that it lists, else the tab's own page (a menu item's screen stands on the
    // tab's first page and is chosen by its link, not by its route).
    if (tab.navigator && m_sidebar) {
        // Page 0 is the root. In a "wm:" tab page 1 is the item's own screen, so the search stops
        // above it. At depth 3 such a tab checks page 2 alone, while a "tasks" tab checks pages 2
        // and 1.
        const int first = tab.route.startsWith(QLatin1String("wm:")) ? 2 : 1;
        for (int i = tab.navigator->depth() - 1; i >= first; --i) {
            const QWidget *page = tab.navigator->pageAt(i);
            const QString route = page ? page->property(kPageRouteProperty).toString() : QString();
            if (m_sidebar->hasRow(route))
                return route;
        }
    }
    return tab.route;
}

// The common way to open a route. With newTab it adds a tab beside the active one; otherwise it
// replaces the active tab's pages, even when the route is the same. The reload flag just raises
// the reload count, which an equal route does by itself.
void KDesktopShell::select(const QString &route, bool newTab, bool reload)
{
    if (newTab) {
        // The new tab is already decided here, so a pending Ctrl-click is cancelled; otherwise the
        // next page pushed would be moved into yet another tab.
        m_modClick->stop();
        // When the strip is full the result is -1 and nothing is opened. Otherwise the item is
        // opened one turn later, once the new tab has become the active one.
        if (addTabAfterActive(route) >= 0)
            QTimer::singleShot(0, this, [this, route] { afterOpen(route); });
        return;
    }
    const std::shared_ptr<Tab> tab = m_tabs[m_active];
    // Raising the count changes the page's mark, for example from "reports#3" to "reports#4".
    if (tab->route == route || reload)
        ++tab->reloadSeq;
    tab->route = route;
    kDetach(KHub::instance().refresh(), QStringLiteral("refreshing the module hub"));
    resetRoot(tab);
    // Must come after resetRoot(): a menu item's screen is pushed over the new root and would be
    // removed again if the root were reset later.
    afterOpen(route);
    saveTabs();
    Q_EMIT tabsChanged();
    refresh();
}

// Returns the new tab's index, or -1 with a message when 12 tabs are open. With three tabs and the
// first active, the new one gets index 1 and the others move to 2 and 3. It has already been
// activated, saved and drawn on return.
int KDesktopShell::addTabAfterActive(const QString &route)
{
    if (m_tabs.size() >= kdesk::kMaxTabs) {
        KSnackBar::show(this, S::t(QStringLiteral("desk_tab_full")));
        return -1;
    }
    const int at = m_active + 1;
    insertTab(at, newTab(route));
    activate(at);
    saveTabs();
    Q_EMIT tabsChanged();
    refresh();
    return at;
}

// Opens the screen behind a "wm:" route and does nothing for other routes. The first menu record
// with the same link is used; if the menu holds none, the tab stays on its home page.
void KDesktopShell::afterOpen(const QString &route)
{
    if (!route.startsWith(QLatin1String("wm:")))
        return;
    // Cuts off the three characters of "wm:", leaving the link.
    const QString url = route.mid(3);
    for (const KWebMenu::Record &record : KWebMenu::instance().allItems()) {
        if (record.url == url) {
            kDetach(openItemOn(m_tabs[m_active], record.item),
                    QStringLiteral("opening a menu item"));
            return;
        }
    }
}

// Opens a menu item and afterwards checks whether it left a screen in the tab. The tab is held
// weakly, because the user can close it while the item is still open.
QCoro::Task<void> KDesktopShell::openItemOn(std::weak_ptr<Tab> on, kjson::Object item)
{
    // Read before the item is moved into open() below; afterwards its link could not be relied on.
    const QString itemRoute = QStringLiteral("wm:") + kjson::str(kjson::at(item, "url"));
    QPointer<KDesktopShell> self(this);
    QCoro::Task<void> opening = KWebMenu::instance().open(std::move(item));
    co_await std::move(opening);
    if (!self)
        co_return;
    // A screen shown over the whole window (a television board) leaves the tab under it on
    // its home page: closed, the tab is a home tab again, as when a screen of its own closes.
    const std::shared_ptr<Tab> tab = on.lock();
    // The route is compared again because the tab may have been sent elsewhere during the wait.
    // Only a tab that still names this item and has no page over its root goes back to home.
    if (tab && m_tabs.contains(tab) && tab->route == itemRoute && tab->navigator &&
        tab->navigator->depth() <= 1) {
        tab->route = QStringLiteral("home");
        saveTabs();
        Q_EMIT tabsChanged();
        refresh();
    }
}

// Opens a route with its parameters in a tab of its own, over a home page. When no tab can be
// added, the route is not opened at all, so the current tab's pages stay untouched.
void KDesktopShell::openInNewTab(const QString &route, const KOpenParams &params)
{
    m_modClick->stop();
    if (addTabAfterActive(QStringLiteral("home")) < 0)
        return;
    // By the next turn addTabAfterActive() has made the new tab's navigator the current one, so
    // the route lands there. The timer hangs on the shell and is dropped with it.
    QTimer::singleShot(0, this, [route, params] {
        kDetach(KNav::instance().open(route, params),
                QStringLiteral("opening a route in a new tab"));
    });
}

void KDesktopShell::goToTab(int n)
{
    switch (n) {
    case KNav::AttendanceTab:
        select(QStringLiteral("attendance"));
        break;
    case KNav::TasksTab:
        select(QStringLiteral("tasks"));
        break;
    case KNav::ReportsTab:
        select(QStringLiteral("reports"));
        break;
    // An unknown number leads to home, like the home tab's own.
    default:
        select(QStringLiteral("home"));
        break;
    }
}

// Ignores the active tab and positions outside the list, so cycle() and the menu entries need no
// checks. The tab list is unchanged, so tabsChanged is not sent; activate() reports the new
// position.
void KDesktopShell::switchTo(int index)
{
    if (index == m_active || index < 0 || index >= m_tabs.size())
        return;
    activate(index);
    saveTabs();
    refresh();
}

void KDesktopShell::cycle(int step)
{
    const int n = int(m_tabs.size());
    // Wraps at both ends: with 4 tabs, a step of -1 from 0 gives (-1 + 4) % 4 = 3. With one tab
    // the result is the active index and switchTo() does nothing.
    switchTo(((m_active + step) % n + n) % n);
}

// A negative index means the active tab. The last remaining tab is not closed but sent home, so
// m_tabs stays non-empty, which select() and activate() depend on.
void KDesktopShell::closeTab(int index)
{
    if (index < 0)
        index = m_active;
    if (index >= m_tabs.size())
        return;
    if (m_tabs.size() == 1) {
        select(QStringLiteral("home"));
        return;
    }
    const std::shared_ptr<Tab> gone = m_tabs.takeAt(index);
    if (gone->entry) {
        m_pages->removeWidget(gone->entry);
        // The deletion waits for the event loop, since the close may have been asked for by code
        // that is still running in one of the tab's pages.
        gone->entry->deleteLater();
    }
    // Closing tab 0 while 2 is active leaves the same tab active at index 1. Closing the active
    // tab keeps the index, which now names its right neighbour; if it was the last of 4, index 3
    // becomes 2.
    if (index < m_active)
        --m_active;
    else if (m_active >= m_tabs.size())
        m_active = int(m_tabs.size()) - 1;
    activate(m_active);
    saveTabs();
    Q_EMIT tabsChanged();
    refresh();
}

// Returns false at the root page, so the caller can tell that nothing was left to go back to.
bool KDesktopShell::back()
{
    KNavigator *navigator = tabNavigator(m_active);
    return navigator && navigator->depth() > 1 && navigator->pop();
}

bool KDesktopShell::ctrlHeld() const
{
    // Asks the window system for the keys held now and also accepts the state of the last input
    // event, so a Ctrl released just after the click still counts.
    return QApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier) ||
           QApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

void KDesktopShell::openSidebar(const QString &route)
{
    select(route, ctrlHeld());
}

namespace {

/// Whether a web-menu item that names no native screen goes to the browser: no chat entry,
/// no screen mapped to its link, and a link the browser hand-over accepts.
bool leavesForBrowser(const kjson::Object &item)
{
    const kjson::Value *route = kjson::at(item, "route");
    // An item without a route counts as a web link.
    const QString key = route ? kjson::str(route) : QStringLiteral("web");
    const QString url = kjson::str(kjson::at(item, "url"));
    if (key != u"web" && key != u"browser")
        return false;
    kjson::Object chat;
    chat["url"] = kjson::jstr(url);
    if (KVelchat::isChatItem(chat))
        return false;
    // Only the "web" kind can be replaced by a native screen for its link; a "browser" item skips
    // this question.
    if (key == u"web" && KAreaRegistry::instance().webTarget(url))
        return false;
    return kIsTrustedWebUrl(KNav::workspaceLink(url));
}

} // namespace

// Decides where a menu item opens: a new tab, the browser or the active tab. The item is taken by
// value because the coroutine goes on after the caller has returned.
QCoro::Task<void> KDesktopShell::openWebItem(kjson::Object item)
{
    // Items with these routes have root pages of their own, so with Ctrl they open by route
    // instead of by "wm:" link.
    static const QStringList tabRoutes = {QStringLiteral("home"), QStringLiteral("tasks"),
                                          QStringLiteral("reports"), QStringLiteral("attendance")};
    const QString route = kjson::str(kjson::at(item, "route"));
    // Read before the first wait, while the click that started this is still current.
    const bool ctrl = ctrlHeld();
    const bool native = KWebMenu::isNative(item);
    if (tabRoutes.contains(route) && ctrl) {
        select(route, true);
        co_return;
    }
    if (!tabRoutes.contains(route) && ctrl && native) {
        select(QStringLiteral("wm:") + kjson::str(kjson::at(item, "url")), true);
        co_return;
    }
    if (!tabRoutes.contains(route) && !native && leavesForBrowser(item)) {
        // The page opens in the browser: the tab keeps its page and its title.
        co_await KWebMenu::instance().open(std::move(item));
        co_return;
    }
    // Other items stand directly on the tab's first page, so pages left over from earlier are
    // removed first. The flag keeps onTabStack() from reacting to that pop; the route is settled
    // in the lines that follow.
    if (!tabRoutes.contains(route)) {
        const std::shared_ptr<Tab> tab = m_tabs[m_active];
        if (tab->navigator) {
            tab->resetting = true;
            tab->navigator->popToFirst();
            tab->resetting = false;
        }
        // A native item with a new link renames the tab and gives it a fresh root. Opening the
        // same item again keeps the root and just shows the item's screen once more.
        if (native && tab->route != QStringLiteral("wm:") + kjson::str(kjson::at(item, "url"))) {
            tab->route = QStringLiteral("wm:") + kjson::str(kjson::at(item, "url"));
            resetRoot(tab);
            Q_EMIT tabsChanged();
        } else if (!native && tab->route.startsWith(QLatin1String("wm:"))) {
            // Popped back to its first page, a menu item's tab shows its home page again: its
            // title follows (the item's screen is gone).
            tab->route = QStringLiteral("home");
            saveTabs();
            Q_EMIT tabsChanged();
        }
        refresh();
    }
    QCoro::Task<void> opening = openItemOn(m_tabs[m_active], std::move(item));
    co_await std::move(opening);
}

// Runs after each change of a tab's page stack. It compares the recorded depth with the new one to
// tell going back from pushing, so tab->depth must be updated here before the tests below.
void KDesktopShell::onTabStack(const std::shared_ptr<Tab> &tab)
{
    const int before = tab->depth;
    tab->depth = tab->navigator ? tab->navigator->depth() : 0;
    if (before > 1 && tab->depth == 1 && !tab->resetting &&
        tab->route.startsWith(QLatin1String("wm:"))) {
        // Back on the home page under a menu item's screen: the tab is a home tab again (its
        // title, its row in the sidebar and what a reload opens).
        tab->route = QStringLiteral("home");
        saveTabs();
        Q_EMIT tabsChanged();
    }
    // A page names its title in its bar once it has loaded: the tab follows.
    if (tab->navigator && tab->depth > 1) {
        // The top page can be reported repeatedly, and the unique connection keeps one link per
        // screen. Qt supports that flag for member functions but not for lambdas, so the slot has
        // to stay a member.
        if (KScreen *screen = KScreen::within(tab->navigator->top()))
            connect(screen, &KScreen::loadingChanged, this, &KDesktopShell::refreshLater,
                    Qt::UniqueConnection);
    }
    // A page was pushed over another in the active tab. takeModClick() comes last because it uses
    // the click up; a push in a background tab must not spend it.
    if (tab->depth > before && before >= 1 && m_tabs.indexOf(tab) == m_active && takeModClick()) {
        QPointer<QWidget> page = tab->navigator->top();
        QPointer<KNavigator> from = tab->navigator;
        // The move waits until the navigator has finished reporting its change, because it alters
        // that same stack.
        QTimer::singleShot(0, this, [this, page, from] {
            // With room for a tab but the page or its navigator gone, there is nothing to move.
            // With 12 tabs open the code goes on, so that addTabAfterActive() shows its message
            // and the page stays where it is.
            if (m_tabs.size() < kdesk::kMaxTabs && (!page || !from))
                return;
            const int at = addTabAfterActive(QStringLiteral("home"));
            // Reached only when a tab was free, and then the test above has made sure that both
            // pointers are still set.
            if (at >= 0)
                from->moveTo(page, m_tabs[at]->navigator);
        });
    }
    refreshLater();
}

// Answers whether a Ctrl-click is still pending and ends it, so one click moves at most one page.
bool KDesktopShell::takeModClick()
{
    const bool recent = m_modClick->isActive();
    m_modClick->stop();
    return recent;
}

bool KDesktopShell::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (widget && widget == m_updateStrip) {
            const auto status = KDesktopUpdater::status();
            if (status && kjson::str(kjson::at(*status, "state")) == u"ready")
                kDetach(KDesktopUpdater::installNow(), QStringLiteral("installing an update"));
        } else if (widget && (widget == m_pages || m_pages->isAncestorOf(widget))) {
            // Starts the waiting time for a Ctrl-click with the left button alone. Another press
            // inside the pages cancels a pending one, so a page opened by a later plain click
            // stays in its tab.
            if (mouse->buttons() == Qt::LeftButton &&
                mouse->modifiers().testFlag(Qt::ControlModifier))
                m_modClick->start();
            else
                m_modClick->stop();
        }
    }
    // The press is only observed and passed on, so the widget under the mouse still gets its
    // click.
    return QWidget::eventFilter(watched, event);
}

void KDesktopShell::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
    // The shell may have been put into its main window after construction, and refreshMenus()
    // returns early when nothing has changed, so the menus are attached here as well.
    attachMenus();
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !QApplication::focusWidget())
            setFocus();
    });
}

// ---- saving ---------------------------------------------------------------------------------

void KDesktopShell::saveTabs()
{
    // Records that the tabs have been changed in this run. A restore still waiting for the hub
    // then gives up instead of replacing what the user has opened. The flag is set even when there
    // is nowhere to save.
    m_tabsTouched = true;
    if (!KPrefs::hasInstance())
        return;
    QStringList routes;
    for (const auto &tab : m_tabs)
        routes << tab->route;
    // Tabs "tasks" and "wm:x" with the second active are saved as "1", "tasks", "home".
    const QStringList saved = kdesk::savedTabs(routes, m_active);
    boost::json::array array;
    for (const QString &entry : saved)
        array.emplace_back(kjson::jstr(entry));
    KPrefs::instance().setString(kdesk::tabsKey(KSession::instance().user()),
                                 QString::fromUtf8(kjson::serialize(array)));
}

QCoro::Task<void> KDesktopShell::restoreTabs()
{
    // A cold start: module tabs ("stock") are restorable only once the hub lists them.
    QPointer<KDesktopShell> guard(this);
    // Without a loaded hub nothing is restored and the first home tab stays. The shell may have
    // been destroyed during the wait, so the guard is tested before members are used.
    const bool live = co_await KHub::instance().ensureLoaded();
    if (!guard || !live)
        co_return;
    applyRestore();
    refresh();
}

void KDesktopShell::applyRestore()
{
    // Each early return in this function leaves the present tabs alone, so a missing, unreadable
    // or too short saved list does no more than keep the home tab.
    if (m_tabsTouched || !KPrefs::hasInstance())
        return;
    const std::optional<QString> text =
        KPrefs::instance().getString(kdesk::tabsKey(KSession::instance().user()));
    if (!text)
        return;
    const std::optional<kjson::Value> parsed = kjson::parse(text->toUtf8());
    if (!parsed)
        return;
    const QStringList saved = kjson::strings(&*parsed);
    const std::optional<kdesk::Restore> restore =
        kdesk::restoreTabs(saved, [](const QString &key) { return KHub::instance().has(key); });
    if (!restore)
        return;
    // The old tabs go before the new ones come, so the stack's indexes start at 0 again. Until
    // activate() below, m_active may point past the end, and code that reads the active tab must
    // not be called in between.
    while (!m_tabs.isEmpty()) {
        const std::shared_ptr<Tab> tab = m_tabs.takeLast();
        if (tab->entry) {
            m_pages->removeWidget(tab->entry);
            delete tab->entry;
        }
    }
    for (const QString &route : restore->routes) {
        auto tab = newTab(route);
        // Put in the list first, so the index passed on is the tab's own position; insertTab()
        // sees it there and does not add it twice.
        m_tabs << tab;
        insertTab(int(m_tabs.size()) - 1, tab);
    }
    // The tabs are not saved here, so m_tabsTouched stays as it was.
    activate(restore->active);
    Q_EMIT tabsChanged();
}

// ---- identity -------------------------------------------------------------------------------

QString KDesktopShell::identityScope() const
{
    // Joins what the loaded identity depends on: session token, user, language and server. Two
    // equal texts mean that an answer still fits the present session. The token is part of it, so
    // the text is for comparing and not for showing.
    const KSession &session = KSession::instance();
    return QStringList{session.token().value_or(QString()), kdesk::tabsKey(session.user()),
                       session.lang(), KConfig::baseUrl()}
        .join(u'|');
}

const kdesk::Identity &KDesktopShell::identity() const
{
    // The profile page's identity wins once loaded; until then the session's user record stands
    // in. The returned reference points to a member that the next call overwrites.
    m_shownIdentity =
        m_identity ? *m_identity : kdesk::Identity::fromUser(KSession::instance().user());
    return m_shownIdentity;
}

QCoro::Task<void> KDesktopShell::loadIdentity()
{
    const QString scope = identityScope();
    // The ticket ties the request to its turn in the load cycle, and an answer whose ticket is no
    // longer valid is dropped below.
    const KLoadTicket ticket = m_cycle->side(QStringLiteral("identity"));
    // Set before the return for a missing token, so onSession() does not start a new load again
    // and again for the same signed-out state.
    m_identityFor = scope;
    if (KSession::instance().token().value_or(QString()).isEmpty())
        co_return;
    QPointer<KDesktopShell> self(this);
    QCoro::Task<kjson::Object> request = KApi::instance().get(KConfig::profilePage());
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    // A failure keeps the identity from the session's user.
    if (!answer || !self || !ticket || identityScope() != scope || m_identityFor != scope)
        co_return;
    // An answer with neither object would replace a usable name with an empty one, so it is
    // ignored.
    if (!kjson::obj(kjson::at(*answer, "desktop_profile")) &&
        !kjson::obj(kjson::at(*answer, "card")))
        co_return;
    m_identity = kdesk::Identity::fromProfilePage(*answer);
    refresh();
}

void KDesktopShell::onSession()
{
    // A changed scope drops the old identity at once, so the previous person's name is not shown
    // while the new one loads. Other session changes just lead to a redraw.
    if (identityScope() != m_identityFor) {
        m_identity.reset();
        kDetach(loadIdentity(), QStringLiteral("loading the desktop identity"));
    }
    refreshLater();
}

// ---- rebuilding -----------------------------------------------------------------------------

void KDesktopShell::refreshLater()
{
    m_refreshLater.request();
}

// Redraws the parts that depend on tabs, hub, session and language. It can be called often,
// because the strip and the menus compare a signature first and are rebuilt only when it differs.
void KDesktopShell::refresh()
{
    refreshTabStrip();
    refreshTopBar();
    refreshUpdateStrip();
    refreshSidebar();
    refreshMenus();
}

void KDesktopShell::refreshTabStrip()
{
    QStringList titles;
    for (int i = 0; i < m_tabs.size(); ++i)
        titles << tabTitle(i);
    // The signature holds what the buttons show: active position, language (for the close button's
    // tip) and the titles. The separator is a control character that titles do not normally
    // contain, so two lists do not read alike.
    const QString sig =
        QStringLiteral("%1|%2|").arg(m_active).arg(S::lang()) + titles.join(u'\x1f');
    if (sig != m_stripSig) {
        m_stripSig = sig;
        // Empties the layout. The new-tab button is spared and added again behind the new tabs;
        // its old layout item is deleted like the others.
        while (QLayoutItem *item = m_tabLayout->takeAt(0)) {
            if (QWidget *w = item->widget(); w && w != m_tabAdd) {
                // Out of the tree at once (the clicked one may still be in its own event).
                w->hide();
                w->setParent(nullptr);
                w->deleteLater();
            }
            delete item;
        }
        const bool closable = m_tabs.size() > 1;
        for (int i = 0; i < titles.size(); ++i) {
            auto *button = new DeskTabButton(
                i, titles[i], i == m_active, closable, [this](int index) { switchTo(index); },
                [this](int index) {
                    // Closing rebuilds the strip and would remove the button whose press is still
                    // being handled, so it is put off to the next turn.
                    QTimer::singleShot(0, this, [this, index] { closeTab(index); });
                },
                m_tabRow);
            m_tabLayout->addWidget(button);
        }
        m_tabLayout->addWidget(m_tabAdd, 0, Qt::AlignVCenter);
        // The tabs' close buttons, made now, would come after the pages on Tab.
        kFocusChainAfter(m_tabScroll, m_tabRow);
        m_tabLayout->addStretch(1);
        // Gives the strip a width at which tabs are not squeezed: three tabs need 3 * 192 + 36 =
        // 612 px. Beyond the visible width the area can then be scrolled.
        m_tabRow->setMinimumWidth(int(titles.size()) * (kTabWidth + kTabGap) + m_tabAdd->width());
        // The scroll range is known only after the layout has run, so the active tab is brought
        // into view one turn later.
        QTimer::singleShot(0, this, [this] {
            QScrollBar *bar = m_tabScroll->horizontalScrollBar();
            const int start = (kTabWidth + kTabGap) * m_active;
            const int end = start + kTabWidth;
            const int o = bar->value();
            const int w = m_tabScroll->viewport()->width();
            int target = o;
            if (start < o)
                target = start;
            else if (end > o + w)
                target = end - w;
            target = std::clamp(target, bar->minimum(), bar->maximum());
            if (std::abs(target - o) > 1)
                bar->setValue(target);
        });
    }
    // Outside the signature test, because the button's own text and visibility must be right even
    // when the tabs are unchanged.
    m_tabAdd->setVisible(m_tabs.size() < kdesk::kMaxTabs);
    m_tabAdd->setToolTip(S::t(QStringLiteral("desk_tab_new")) + QStringLiteral(" (Ctrl+T)"));
}

void KDesktopShell::refreshTopBar()
{
    // The field's class has no Qt meta-object of its own, so qobject_cast cannot be used. The cast
    // relies on the object name belonging to that one class.
    if (auto *search = m_topBar->findChild<QWidget *>(QStringLiteral("desk_search")))
        static_cast<DeskSearchField *>(search)->setHint(S::t(QStringLiteral("desk_search_hint")));
    const auto tip = [this](const char *name, const char *key) {
        if (auto *button = m_topBar->findChild<QToolButton *>(QString::fromLatin1(name)))
            button->setToolTip(S::t(QString::fromLatin1(key)));
    };
    tip("desk_top_home", "nav_home");
    tip("desk_text_size", "ts_title");
    tip("desk_print_menu", "desk_print");
    tip("notifications", "notif_title");
    tip("desk_top_profile", "profile_title");
    // An empty text for a count of 0 hides the badge; 7 shows "7" and 250 shows "99+".
    const QString badge = kdesk::badgeText(KHub::instance().badge(QStringLiteral("notifications")));
    m_notifBadge->setText(badge);
    m_notifBadge->setVisible(!badge.isEmpty());
    m_notifBadge->adjustSize();
    m_notifBadge->setMinimumWidth(16);
    // Puts the badge in the button's upper right corner, which needs its size from adjustSize()
    // above. A badge 24 px wide on the 36 px button starts at 12, and one wider than the button
    // starts at 0.
    m_notifBadge->move(std::max(0, m_notifications->width() - m_notifBadge->width()), 0);
    m_notifBadge->raise();
}

// Shows the strip for the states "ready" and "installing" and hides it otherwise, also when there
// is no status. The hand cursor goes with "ready", the one state in which eventFilter() answers a
// press.
void KDesktopShell::refreshUpdateStrip()
{
    const std::optional<kjson::Object> status = KDesktopUpdater::status();
    const QString state = status ? kjson::str(kjson::at(*status, "state")) : QString();
    if (state == u"ready") {
        m_updateText->setText(
            S::f(QStringLiteral("desk_update_ready"),
                 {{QStringLiteral("v"), kjson::str(kjson::at(*status, "version"))}}) +
            QStringLiteral("  ›"));
        m_updateStrip->setCursor(Qt::PointingHandCursor);
        m_updateStrip->show();
    } else if (state == u"installing") {
        m_updateText->setText(S::t(QStringLiteral("desk_update_installing")));
        m_updateStrip->setCursor(Qt::ArrowCursor);
        m_updateStrip->show();
    } else {
        m_updateStrip->hide();
    }
}

void KDesktopShell::refreshSidebar()
{
    // The sidebar receives its whole state each time and no single changes, so a new field has to
    // be filled here.
    KDeskSidebar::State state;
    state.identity = identity();
    state.version = m_version;
    state.build = m_buildNumber;
    state.selection = selection();
    m_sidebar->setState(state);
}

void KDesktopShell::refreshMenus()
{
    QStringList titles;
    for (int i = 0; i < m_tabs.size(); ++i)
        titles << tabTitle(i);
    // The titles belong to the signature because the window menu lists them. The active tab does
    // not, as no entry marks it.
    const QString sig = S::lang() + u'|' + titles.join(u'|');
    if (sig == m_menuSig)
        return;
    m_menuSig = sig;
    // Deleting a menu also takes its entry out of the menu bar, so the bar needs no clearing
    // before the new ones are attached.
    qDeleteAll(m_menus);
    m_menus.clear();
    // Gives null for an unknown name, and named() uses the result unchecked, so the names listed
    // here must exist in buildActions().
    auto find = [this](const char *name) {
        return findChild<QAction *>(QString::fromLatin1(name));
    };
    auto named = [](QAction *action, const QString &text) {
        action->setText(text);
        return action;
    };
    // The commands carry their texts from now on (the keys and the palette use them); each
    // menu takes its entries and its style when it first opens.
    named(find("desk_cmd_profile"), S::t(QStringLiteral("profile_title")));
    named(find("desk_cmd_quit"), S::t(QStringLiteral("desk_tray_quit")));
    named(find("desk_cmd_new_report"), S::t(QStringLiteral("desk_menu_new_report")));
    named(find("desk_cmd_new_tab"), S::t(QStringLiteral("desk_tab_new")));
    named(find("desk_cmd_close_tab"), S::t(QStringLiteral("desk_tab_close")));
    named(find("desk_cmd_print"), S::t(QStringLiteral("desk_print")));
    named(find("desk_cmd_save_pdf"), S::t(QStringLiteral("desk_save_pdf")));
    named(find("desk_cmd_palette"), S::t(QStringLiteral("common_search")));
    named(find("desk_cmd_reload"), S::t(QStringLiteral("desk_reload")));
    named(find("desk_cmd_home"), S::t(QStringLiteral("nav_home")));
    named(find("desk_cmd_tasks"), S::t(QStringLiteral("nav_tasks")));
    named(find("desk_cmd_reports"), S::t(QStringLiteral("nav_reports")));
    named(find("desk_cmd_notifications"), S::t(QStringLiteral("notif_title")));
    named(find("desk_cmd_guide"), S::t(QStringLiteral("desk_help_guide")));
    // Makes a menu that gets its entries at its first opening and keeps them afterwards. A change
    // of language or titles does not refill it but replaces it through the signature above.
    auto lazy = [this](const QString &title, std::function<void(QMenu *)> fill) {
        auto *menu = new LateMenu(title);
        connect(menu, &QMenu::aboutToShow, menu, [menu, fill = std::move(fill)] {
            if (menu->isEmpty())
                fill(menu);
        });
        m_menus.append(menu);
        return menu;
    };
    lazy(QStringLiteral("BRISEL"), [find](QMenu *menu) {
        menu->addAction(find("desk_cmd_profile"));
        menu->addSeparator();
        menu->addAction(find("desk_cmd_quit"));
    });
    lazy(S::t(QStringLiteral("desk_menu_file")), [find](QMenu *menu) {
        menu->addAction(find("desk_cmd_new_report"));
        menu->addAction(find("desk_cmd_new_tab"));
        menu->addAction(find("desk_cmd_close_tab"));
        menu->addSeparator();
        menu->addAction(find("desk_cmd_print"));
        menu->addAction(find("desk_cmd_save_pdf"));
    });
    lazy(S::t(QStringLiteral("desk_menu_view")), [find](QMenu *menu) {
        menu->addAction(find("desk_cmd_palette"));
        menu->addAction(find("desk_cmd_reload"));
        menu->addSeparator();
        menu->addAction(find("desk_cmd_home"));
        menu->addAction(find("desk_cmd_tasks"));
        menu->addAction(find("desk_cmd_reports"));
        menu->addAction(find("desk_cmd_notifications"));
        menu->addSeparator();
        // The text-size keys belong to the window (KTextScale); the menu only names them.
        connect(menu->addAction(S::t(QStringLiteral("ts_bigger")) + QStringLiteral("\tCtrl+=")),
                &QAction::triggered, menu, [] { KTextScale::instance().bigger(); });
        connect(menu->addAction(S::t(QStringLiteral("ts_smaller")) + QStringLiteral("\tCtrl+-")),
                &QAction::triggered, menu, [] { KTextScale::instance().smaller(); });
        connect(menu->addAction(S::t(QStringLiteral("ts_reset")) + QStringLiteral("\tCtrl+0")),
                &QAction::triggered, menu, [] { KTextScale::instance().reset(); });
    });
    // Lists the first nine tabs. The titles are a copy taken now, which stays right because a
    // changed title builds a new menu.
    m_windowMenu = lazy(S::t(QStringLiteral("desk_menu_window")), [this, titles](QMenu *menu) {
        for (int i = 0; i < std::min<int>(9, int(titles.size())); ++i) {
            QString text = titles[i].isEmpty() ? QStringLiteral("BRISEL") : titles[i];
            // A single "&" in a menu text marks the next letter as its access key. Doubling it
            // keeps it visible: "R&D" becomes "R&&D".
            text.replace(u'&', QStringLiteral("&&"));
            connect(menu->addAction(text), &QAction::triggered, this, [this, i] { switchTo(i); });
        }
    });
    lazy(S::t(QStringLiteral("desk_menu_help")),
         [find](QMenu *menu) { menu->addAction(find("desk_cmd_guide")); });
    attachMenus();
}

// Adds the menus to the main window's bar. It can be called repeatedly, since a menu already in
// the bar is skipped, and it does nothing while the shell stands in another kind of window.
void KDesktopShell::attachMenus()
{
    auto *main = qobject_cast<QMainWindow *>(window());
    if (!main)
        return;
    QMenuBar *bar = main->menuBar();
    for (QMenu *menu : std::as_const(m_menus)) {
        if (!bar->actions().contains(menu->menuAction()))
            bar->addMenu(menu);
    }
}

// ---- commands -------------------------------------------------------------------------------

void KDesktopShell::openGuide()
{
    // Without a wiki instance the F1 key has no effect.
    if (VelmarWiki::hasInstance())
        kDetach(VelmarWikiNav::open(), QStringLiteral("opening the guide"));
}

void KDesktopShell::newReport()
{
    kDetach(KNav::instance().open(QStringLiteral("report_new")),
            QStringLiteral("opening a new report"));
}

// Prints the active tab, or saves it as a PDF. Output function, page and title are taken before
// the wait, so switching tabs or replacing the output meanwhile does not alter this job.
QCoro::Task<void> KDesktopShell::printPage(bool save)
{
    const PageOutput output = pageOutput();
    if (!output)
        co_return;
    QPointer<KDesktopShell> self(this);
    QPointer<QWidget> boundary = tabPrintBoundary(m_active);
    const QString title = tabTitle(m_active);
    try {
        const QString saved = co_await output(boundary.data(), title, save);
        // The message needs a living shell, the save variant and a non-empty result; an empty
        // result passes in silence.
        if (self && save && !saved.isEmpty())
            KSnackBar::show(this, S::t(QStringLiteral("desk_pdf_saved")));
    } catch (const std::exception &error) {
        qWarning().noquote() << "brisel-desktop imprimir:" << error.what();
        if (self)
            KSnackBar::show(this, S::t(QStringLiteral("desk_print_error")), KRole::kDangerStrong);
    }
}

void KDesktopShell::openPalette()
{
    // The flag allows one palette at a time, because Ctrl+K and the search field both lead here.
    // showPalette() clears it after the dialog has ended.
    if (m_paletteOpen)
        return;
    m_paletteOpen = true;
    QPointer<KDesktopShell> self(this);
    // The entry lists are made at each opening, so they reflect the present hub, menu and language
    // but do not change while the palette is open.
    auto *palette =
        new KCommandPalette(paletteCommands(), palettePages(), [](const QString &query) {
            kDetach(
                KNav::instance().push(KScreenRegistry::make(
                    QStringLiteral("SearchScreen"), kjson::Object{{"query", kjson::jstr(query)}})),
                QStringLiteral("opening the search"));
        });
    kDetach(showPalette(palette), QStringLiteral("showing the command palette"));
}

QCoro::Task<void> KDesktopShell::showPalette(KCommandPalette *palette)
{
    QPointer<KDesktopShell> self(this);
    try {
        co_await palette->show(this);
    } catch (...) {
        // The flag below is cleared whatever happened to the dialog.
    }
    // Reached after a normal close and after an exception alike; otherwise a single failure would
    // keep the palette shut for the rest of the run.
    if (self)
        m_paletteOpen = false;
}

QList<kdesk::PaletteEntry> KDesktopShell::palettePages()
{
    QList<kdesk::PaletteEntry> pages;
    // Entries run from the event loop after the palette has closed, when the shell may already be
    // gone. They keep this guarded pointer and do nothing once it is null.
    QPointer<KDesktopShell> self(this);
    auto page = [&](const QString &route, const char *icon, const QString &label,
                    const QString &keywords = {}) {
        kdesk::PaletteEntry entry;
        entry.label = label;
        entry.keywords = keywords;
        entry.icon = KIcons::of(QString::fromLatin1(icon));
        entry.canOpenInNewTab = true;
        entry.run = [self, route](bool newTab) {
            if (self)
                self->select(route, newTab);
        };
        pages << entry;
    };
    const KHub &hub = KHub::instance();
    page(QStringLiteral("home"), "home", S::t(QStringLiteral("nav_home")));
    page(QStringLiteral("tasks"), "checklist_rtl", S::t(QStringLiteral("nav_tasks")));
    page(QStringLiteral("reports"), "flag", S::t(QStringLiteral("nav_reports")));
    if (hub.has(QStringLiteral("attendance")))
        page(QStringLiteral("attendance"), "fingerprint", S::t(QStringLiteral("att_title")));
    page(QStringLiteral("notifications_center"), "notifications",
         S::t(QStringLiteral("notif_title")));
    page(QStringLiteral("profile"), "account_circle", S::t(QStringLiteral("profile_title")));
    // A module is found by its key and by its name in the languages of the sample company's
    // menus, whatever the interface language ("terceirizados" and "outsourced" alike).
    auto modulePage = [&](const QString &key) {
        const QString text = QStringLiteral("mod_") + key;
        const QStringList keywords{key, S::tIn(QStringLiteral("pt"), text),
                                   S::tIn(QStringLiteral("en"), text),
                                   S::tIn(QStringLiteral("jp"), text)};
        // The byte array must live in a variable, because page() receives a bare pointer into it.
        const QByteArray icon = kdesk::moduleIcon(key).toLatin1();
        page(key, icon.constData(), S::t(text), keywords.join(u' '));
    };
    const KWebMenu &menu = KWebMenu::instance();
    // With a web menu, its items come first and modules follow only if no item opens them. Without
    // one, the hub's modules are listed directly. Attendance and notifications are left out in
    // both cases, as they have fixed entries.
    if (menu.tree()) {
        // The modules a menu item opens are found through the item.
        QSet<QString> inMenu;
        for (const KWebMenu::Record &record : menu.allItems()) {
            const QString route = kjson::str(kjson::at(record.item, "route"));
            // An item with route "module" and key "stock" enters both words, so the module "stock"
            // is not listed a second time further down.
            inMenu << route;
            const kjson::Object *args = kjson::obj(kjson::at(record.item, "args"));
            if (route == u"module" && args)
                inMenu << kjson::str(*args, "key");
            kdesk::PaletteEntry entry;
            entry.label = kjson::str(kjson::at(record.item, "label"));
            entry.icon = KIcons::of(kjson::str(kjson::at(record.item, "icon")), KTheme::kText,
                                    QStringLiteral("article"));
            QStringList path;
            for (const QString &part : {record.section, record.group}) {
                if (!part.isEmpty())
                    path << part;
            }
            // Section and group are joined as "Section › Group"; an empty part is left out
            // together with its separator.
            entry.subtitle = path.join(QStringLiteral(" › "));
            // The menu speaks one language: the item is also found by what it opens, in words
            // ("native_mail" as "native mail") and by that module's names.
            QStringList words{QString(route).replace(u'_', u' ')};
            if (route == u"module" && args)
                words << kjson::str(*args, "key");
            // Goes through a copy, because the loop adds names to the same list.
            for (const QString &key : QStringList(words)) {
                // Turns the words back into a text key: "native mail" is looked up as
                // "mod_native_mail". A result equal to that key is no name and is skipped below.
                const QString text = QStringLiteral("mod_") + QString(key).replace(u' ', u'_');
                for (const char *lang : {"en", "pt", "jp"}) {
                    if (const QString name = S::tIn(QString::fromLatin1(lang), text); name != text)
                        words << name;
                }
            }
            entry.keywords = words.join(u' ');
            // Items without a native screen get no new-tab button.
            entry.canOpenInNewTab = KWebMenu::isNative(record.item);
            const kjson::Object item = record.item;
            entry.run = [self, item](bool newTab) {
                if (!self)
                    return;
                // A new tab is reached through the item's "wm:" route. Ctrl+Enter on an item
                // without a native screen falls through to openWebItem(), which decides by itself.
                if (newTab && KWebMenu::isNative(item))
                    self->select(QStringLiteral("wm:") + kjson::str(kjson::at(item, "url")), true);
                else
                    kDetach(self->openWebItem(item), QStringLiteral("opening a menu item"));
            };
            pages << entry;
        }
        for (const kjson::Object &module : hub.modules()) {
            const QString key = kjson::str(kjson::at(module, "key"));
            if (key != u"attendance" && key != u"notifications" && !inMenu.contains(key))
                modulePage(key);
        }
    } else {
        for (const kjson::Object &module : hub.modules()) {
            const QString key = kjson::str(kjson::at(module, "key"));
            if (key != u"attendance" && key != u"notifications")
                modulePage(key);
        }
    }
    return pages;
}

QList<kdesk::PaletteEntry> KDesktopShell::paletteCommands()
{
    QList<kdesk::PaletteEntry> commands;
    QPointer<KDesktopShell> self(this);
    auto command = [&](const char *key, const char *icon, const QString &shortcut,
                       std::function<void()> run) {
        kdesk::PaletteEntry entry;
        entry.label = S::t(QString::fromLatin1(key));
        // Found by its English name too, whatever the interface language ("print", "guide").
        entry.keywords = S::tIn(QStringLiteral("en"), QString::fromLatin1(key));
        entry.icon = KIcons::of(QString::fromLatin1(icon));
        // The key is only text for the row; pressing it is handled by the actions from
        // buildActions(), so both places must name the same key.
        entry.shortcut = shortcut;
        // The new-tab wish is ignored, since commands act on the shell as a whole. The inner
        // functions use the shell directly, so the guard must be tested before they are called.
        entry.run = [self, run](bool) {
            if (self)
                run();
        };
        commands << entry;
    };
    command("desk_menu_new_report", "add_comment", QStringLiteral("Ctrl+N"),
            [this] { newReport(); });
    command("desk_tab_new", "tab", QStringLiteral("Ctrl+T"),
            [this] { select(QStringLiteral("home"), true); });
    command("desk_print", "print", QStringLiteral("Ctrl+P"),
            [this] { kDetach(printPage(false), QStringLiteral("printing")); });
    command("desk_save_pdf", "picture_as_pdf", QStringLiteral("Ctrl+Shift+P"),
            [this] { kDetach(printPage(true), QStringLiteral("saving a PDF")); });
    command("desk_reload", "refresh", QStringLiteral("Ctrl+R"),
            [this] { select(tabRoute(m_active), false, true); });
    command("ts_bigger", "text_increase", QStringLiteral("Ctrl++"),
            [] { KTextScale::instance().bigger(); });
    command("ts_smaller", "text_decrease", QStringLiteral("Ctrl+-"),
            [] { KTextScale::instance().smaller(); });
    // The chat is offered when either the hub or the web menu knows of one.
    if (KHub::instance().hasChat() || KWebMenu::instance().hasChat())
        command("chat_open_velchat", "forum", {},
                [] { kDetach(KVelchat::open(), QStringLiteral("opening the chat")); });
    if (VelmarWiki::hasInstance()) {
        command("desk_help_guide", "menu_book", QStringLiteral("F1"), [] { openGuide(); });
        // Adds the help menu's title, in the present language and in English, to the entry just
        // appended. It must directly follow that call, because it changes the last command in the
        // list.
        commands.last().keywords += u' ' + S::t(QStringLiteral("desk_menu_help")) + u' ' +
                                    S::tIn(QStringLiteral("en"), QStringLiteral("desk_menu_help"));
    }
    command("mod_web", "open_in_new", {}, [] { kOpenWeb(KHub::instance().webUrl()); });
    return commands;
}
