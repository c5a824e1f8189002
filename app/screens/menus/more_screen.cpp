/*
 * Builds the page that shows either the web menu tree or, when there is none, the hub's modules as
 * cards grouped by section. Changes of the hub, the session and the web menu all lead to
 * `refreshView`, which picks one of three forms and swaps the page body; only a tree view already
 * in place is kept. The constructor starts the loads, and their answers come back through those
 * same signals. The footer ends both the tree and the module list. Taps start detached coroutines,
 * so code after a `co_await` has to allow for widgets that have gone in the meantime.
 */
#include "screens/menus/more_screen.h"
#include "core/json_read.h"

#include "core/detach.h"
#include "core/session.h"
#include "desktop/desktop_updater.h"
#include "desktop/work_habits.h"
#include "l10n/s.h"
#include "nav/hub.h"
#include "nav/modules.h"
#include "nav/nav.h"
#include "screens/menus/company_plan_card.h"
#include "screens/menus/menu_widgets.h"
#include "screens/menus/menus_type.h"
#include "screens/menus/model/menu_records.h"
#include "screens/menus/model/web_menu.h"
#include "screens/menus/web_menu_view.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/panel_body.h"
#include "ui/kit/panes.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

namespace {

// The count comes from one of two hub sources, depending on the key. A key named in neither test
// gets 0, so a module that is to show a count has to be added here.
qint64 moduleBadge(const QString &key)
{
    const KHub &hub = KHub::instance();
    if (key == u"notifications" || key == u"approvals")
        return hub.badge(key);
    if (key == u"registrations" || key == u"payments" || key == u"invoices")
        return hub.approvalExtra(key);
    return 0;
}

/// A card entry: icon, title, optional subtitle, a trailing mark; the whole entry taps.
KMenuPress *moreEntry(const QString &icon, const QString &title, const QString &subtitle,
                      const QString &trailing)
{
    // The entry is made without a parent; the caller has to put it into a layout, which then owns
    // it.
    auto *entry = new KMenuPress;
    entry->setLook(Qt::white, KTheme::kLine, 13);
    entry->row()->setContentsMargins(14, 12, 14, 12);
    entry->row()->setSpacing(KTheme::kSpaceM);
    entry->row()->addWidget(
        new KIconView(KIcons::named(icon, KTheme::kPrimary), 22, KTheme::kPrimary));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleLabel =
        new KKitLabel(title, menus_type::kMoreTitleLabelPx, QFont::Medium, KTheme::kText);
    titleLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    // An empty subtitle adds no label at all, so the title stands alone in the row, as in the
    // update entry.
    if (!subtitle.isEmpty()) {
        auto *sub = new KKitLabel(subtitle, menus_type::kMoreSubPx, QFont::Normal, KTheme::kMuted);
        sub->setWordWrap(true);
        texts->addWidget(sub);
    }
    entry->row()->addLayout(texts, 1);
    entry->row()->addWidget(new KIconView(KIcons::named(trailing), 20, KTheme::kIconMuted));
    return entry;
}

} // namespace

MoreScreen::MoreScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MoreScreen"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // An empty placeholder, so that the first `refreshView` already has a body to swap out.
    m_body = new QWidget(this);
    m_layout->addWidget(m_body);
    connect(&KHub::instance(), &KHub::changed, this, &MoreScreen::refreshView);
    connect(&KSession::instance(), &KSession::changed, this, &MoreScreen::refreshView);
    connect(&KWebMenu::instance(), &KWebMenu::changed, this, &MoreScreen::refreshView);
    for (const QKeySequence &keys :
         {QKeySequence(Qt::Key_F5), QKeySequence(QStringLiteral("Ctrl+R"))}) {
        auto *reload = new QShortcut(keys, this);
        // The keys work only while the focus is in this page or one of its children, so other
        // pages can use the same keys.
        reload->setContext(Qt::WidgetWithChildrenShortcut);
        connect(reload, &QShortcut::activated, this,
                [this] { kDetach(pullToRefresh(), QStringLiteral("refreshing the more list")); });
    }
    // Runs before the loads are started, so the page has a body while they are under way.
    refreshView();
    if (!KHub::instance().loaded())
        kDetach(KHub::instance().refresh(), QStringLiteral("refreshing the module hub"));
    // Not forced, so opening the page again within 60 s of the last live load sends no new
    // request.
    kDetach(KWebMenu::instance().refresh(), QStringLiteral("refreshing the web menu"));
}

void MoreScreen::refreshView()
{
    BriselWorkHabits::instance().ready(HabitPage::more);
    const KWebMenu &menu = KWebMenu::instance();
    const KHub &hub = KHub::instance();
    // 0 is waiting, 1 the web menu tree, 2 the module list. A tree wins even while the hub is
    // still loading: tree present and hub not loaded gives 1, no tree and hub not loaded gives 0,
    // no tree and hub loaded gives 2.
    const int form = menu.tree() ? 1 : (!hub.loaded() ? 0 : 2);
    // The web menu view follows the models itself; it stays so its search and scroll stay.
    if (form == 1 && m_form == 1 && m_menuView)
        return;
    m_form = form;
    m_body = kSwapBody(m_layout, m_body, 0);
    // Relies on `kSwapBody` handing back a body that has a QVBoxLayout; the result is used
    // unchecked below.
    auto *column = qobject_cast<QVBoxLayout *>(m_body->layout());
    if (form == 0) {
        column->addWidget(new KLoading, 1);
    } else if (form == 1) {
        m_menuView = new KWebMenuView({}, footer());
        column->addWidget(m_menuView, 1);
    } else {
        m_menuView = nullptr;
        column->addWidget(moduleList(), 1);
    }
    m_body->show();
}

QCoro::Task<void> MoreScreen::pullToRefresh()
{
    if (KWebMenu::instance().tree()) {
        // Both tasks start when they are created, so the two loads run side by side; awaiting the
        // first call directly would hold back the second until the hub had answered.
        QCoro::Task<void> hub = KHub::instance().refresh();
        QCoro::Task<void> menu = KWebMenu::instance().refresh(true);
        co_await hub;
        co_await menu;
    } else {
        co_await KHub::instance().refresh();
    }
}

QWidget *MoreScreen::moduleList()
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("more_modules"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceM, KTheme::kSpaceL, KTheme::kSpaceL);
    column->setSpacing(0);
    // A list of pairs rather than a map, so sections keep the order in which the hub first names
    // them. Modules a (daily), b (sales), c (daily) give daily: a, c and then sales: b.
    QList<std::pair<QString, QStringList>> sections;
    for (const kjson::Object &module : KHub::instance().modules()) {
        const QString key = kjson::str(module, "key");
        const QString section = kjson::textOr(module, "section", QStringLiteral("daily"));
        auto it = std::find_if(sections.begin(), sections.end(),
                               [&](const auto &entry) { return entry.first == section; });
        if (it == sections.end())
            sections.append({section, {key}});
        else
            it->second.append(key);
    }
    // A section is created together with its first key, so no card here is empty. The section name
    // also forms the text key, such as "sec_daily".
    for (const auto &[section, keys] : sections) {
        auto *title = new KSectionTitle(S::t(QStringLiteral("sec_") + section));
        title->setObjectName(QStringLiteral("more_sec_") + section);
        column->addWidget(title);
        auto *list = new QWidget;
        auto *listLayout = new QVBoxLayout(list);
        listLayout->setContentsMargins(0, 0, 0, 0);
        listLayout->setSpacing(0);
        for (int i = 0; i < keys.size(); ++i) {
            if (i > 0) {
                auto *line = new QFrame;
                line->setFrameShape(QFrame::HLine);
                // The 52 px margin lines the divider up with the tile titles: 14 left margin + 24
                // icon + 14 spacing. Change it together with the sizes in `tile`.
                line->setStyleSheet(QStringLiteral("color:" KCSS_DIVIDER ";margin-left:52px;"));
                listLayout->addWidget(line);
            }
            listLayout->addWidget(tile(keys.at(i)));
        }
        column->addWidget(new KCard(list, QMargins(0, 4, 0, 4)));
        column->addSpacing(KTheme::kSpaceL);
    }
    column->addWidget(footer());
    column->addStretch(1);
    // The content gets its layout before it is handed over, as QScrollArea requires; the scroll
    // area then owns it.
    scroll->setWidget(content);
    return scroll;
}

QWidget *MoreScreen::tile(const QString &key)
{
    auto *entry = new KMenuPress;
    entry->setObjectName(QStringLiteral("more_mod_") + key);
    entry->row()->setContentsMargins(14, 12, 14, 12);
    entry->row()->setSpacing(14);
    entry->row()->addWidget(
        new KIconView(KIcons::named(kModuleIcon(key, QStringLiteral("circle")), KTheme::kPrimary),
                      24, KTheme::kPrimary));
    auto *title = new KKitLabel(S::t(QStringLiteral("mod_") + key), menus_type::kMoreTitlePx,
                                QFont::Medium, KTheme::kText);
    title->setWordWrap(true);
    entry->row()->addWidget(title, 1);
    // Capped before narrowing to int: a count of 5000000000 becomes 1073741824, where a plain cast
    // would wrap to 705032704.
    entry->row()->addWidget(
        kCountBadge(int(std::min<qint64>(moduleBadge(key), 1 << 30)), KTheme::kError));
    entry->row()->addWidget(
        new KIconView(KIcons::named(QStringLiteral("chevron_right")), 20, KTheme::kIconMuted));
    // The inner lambda takes `key` as a parameter, which is copied into the coroutine frame. A
    // capture would die with the temporary lambda at the first suspension. The hub is refreshed
    // once the push has finished, so the counts can follow what was done there.
    connect(entry, &KMenuPress::clicked, this, [key] {
        kDetach(
            [](QString key) -> QCoro::Task<void> {
                co_await KNav::instance().push(KModules::screenFor(key));
                kDetach(KHub::instance().refresh(), QStringLiteral("refreshing the module hub"));
            }(key),
            QStringLiteral("opening a module"));
    });
    return entry;
}

QWidget *MoreScreen::footer()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("more_footer"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, KTheme::kSpaceS, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CompanyPlanCard(box));
    // Decided when the footer is built: beside a tree the chat entry is left out, and in the
    // module list it is decided anew at each rebuild.
    if (KHub::instance().hasChat() && !KWebMenu::instance().tree()) {
        column->addSpacing(KTheme::kSpaceM);
        KMenuPress *chat =
            moreEntry(QStringLiteral("forum"), S::t(QStringLiteral("chat_open_velchat")),
                      S::t(QStringLiteral("chat_why")), QStringLiteral("open_in_new"));
        chat->setObjectName(QStringLiteral("more_velchat"));
        connect(chat, &KMenuPress::clicked, chat,
                [] { kDetach(KVelchat::open(), QStringLiteral("opening VELCHAT")); });
        column->addWidget(chat);
    }
    column->addSpacing(KTheme::kSpaceL);
    column->addWidget(new KSectionTitle(S::t(QStringLiteral("sec_web"))));
    KMenuPress *web =
        moreEntry(QStringLiteral("desktop_windows"), S::t(QStringLiteral("mod_web")),
                  S::t(QStringLiteral("mod_web_hint")), QStringLiteral("open_in_new"));
    web->setObjectName(QStringLiteral("more_web"));
    // The address is read at the tap, not when the footer is built, so a hub reload in between is
    // taken into account.
    connect(web, &KMenuPress::clicked, web, [] { kOpenWeb(KHub::instance().webUrl()); });
    column->addWidget(web);
    column->addSpacing(KTheme::kSpaceM);
    KMenuPress *update =
        moreEntry(QStringLiteral("system_update"), S::t(QStringLiteral("upd_check")), QString(),
                  QStringLiteral("chevron_right"));
    update->setObjectName(QStringLiteral("more_update"));
    // The entry is passed as a QPointer because a rebuild of the page can delete it while the
    // check is running.
    connect(update, &KMenuPress::clicked, update, [update] {
        kDetach(kCheckForUpdate(QPointer<QWidget>(update)),
                QStringLiteral("checking for an update"));
    });
    column->addWidget(update);
    column->addSpacing(KTheme::kSpaceXl);
    return box;
}

QCoro::Task<void> kCheckForUpdate(QPointer<QWidget> context)
{
    co_await KDesktopUpdater::check(true);
    // The check may outlast the widget. If it was deleted or is hidden by now, the result is not
    // announced.
    if (!context || !context->isVisible())
        co_return;
    const std::optional<kjson::Object> status = KDesktopUpdater::status();
    // Without a status both texts stay empty, and the choice below ends in its last branch.
    const QString state = status ? kjson::str(kjson::at(*status, "state")) : QString();
    const QString version = status ? kjson::str(kjson::at(*status, "version")) : QString();
    QString message;
    if (state == u"ready")
        message = S::f(QStringLiteral("desk_update_ready"), {{"v", version}});
    else if (state == u"download")
        message = S::f(QStringLiteral("desk_update_download"), {{"v", version}});
    else if (state == u"error")
        message = S::t(QStringLiteral("desk_update_error"));
    else
        message = S::t(QStringLiteral("desk_update_uptodate"));
    KSnackBar::show(context, message);
}
