#include "screens/home/home_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/snapshot.h"
#include "dadi/model/dadi_model.h"
#include "desktop/work_habits.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "nav/web_native_route.h"
#include "screens/home/desk_home.h"
#include "screens/home/home_cards.h"
#include "screens/home/home_model.h"
#include "screens/home/model/endpoints.h"
#include "screens/home/model/home_args.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/kpi.h"
#include "ui/kit/panes.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/theme.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

const QString kSnapshotName = QStringLiteral("dashboard");

/// Holding the Command key (Ctrl here) asks for a new desktop tab.
bool commandHeld()
{
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

} // namespace

HomeScreen::HomeScreen(TabSwitch goToTab, QWidget *parent)
    : KScreen(parent), m_goToTab(std::move(goToTab))
{
    setObjectName(QStringLiteral("HomeScreen"));
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    // A tab's root page: no bar of its own. Its content (the narrow list or the desktop home)
    // is built anew as the width class changes, so the body holds it in place of a scroll.
    KScreenFrameOptions options;
    options.bar = false;
    options.scroll = false;
    options.pull = false;
    const KScreenFrame frame = kScreenFrame(this, QStringLiteral("home"), options);
    m_body = frame.body;
    m_loadingView = frame.loading;
    m_loadingView->setObjectName(QStringLiteral("home_loading"));
    // Pulling the narrow list past its top refreshes the page and the module hub, as F5 does.
    m_pull = KPullRefresh::onScreen(
        this, nullptr, [this] { kDetach(refresh(), QStringLiteral("refreshing the home page")); });
    setFocusTab(0);
    connect(&KHub::instance(), &KHub::changed, this, [this] {
        // The floor-module block follows the hub in the narrow list (the desktop home
        // follows it itself).
        if (!m_desk && m_page && m_dadiShown != KHub::instance().has(QStringLiteral("dadi")))
            render();
    });
    render();
    // The cached page is read as the screen is made, ahead of what the rest of the window
    // reads from the same store, so that the first load (a turn later) finds it there.
    m_storedKey = KSnapshot::key(kSnapshotName);
    m_storedRead.emplace(KSnapshot::read(kSnapshotName));
}

HomeScreen::~HomeScreen() = default;

void HomeScreen::reloadOnTabFocus()
{
    reloadQuietly();
}

void HomeScreen::reloadQuietly()
{
    m_quietNext = true;
    reload();
}

QCoro::Task<void> HomeScreen::load(KLoadTicket ticket)
{
    const bool quiet = std::exchange(m_quietNext, false);
    std::optional<QCoro::Task<std::optional<kjson::Object>>> early = std::move(m_storedRead);
    m_storedRead.reset();
    if (!m_page) {
        // The early read holds only while the workspace and user are the ones it read for.
        QCoro::Task<std::optional<kjson::Object>> reading =
            early && KSnapshot::key(kSnapshotName) == m_storedKey ? std::move(*early)
                                                                  : KSnapshot::read(kSnapshotName);
        std::optional<kjson::Object> stored = co_await std::move(reading);
        if (!ticket)
            co_return;
        if (stored && !m_page) {
            // The clock banner is never shown from the cache.
            m_page = area::home::HomePage::fromJson(*stored).withoutBanner();
            m_loading = false;
            loadCycle().setHasContent(true);
            render();
        }
    }
    // A page already shown (the cached one just put up) is not built a second time.
    if (!quiet && (m_loading != !m_page || m_error)) {
        m_loading = !m_page;
        m_error = nullptr;
        render();
    }
    kjson::Object query;
    query["with"] = "dept";
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::home::endpoints::kDashboard.url(), query);
    KOutcome<kjson::Object> outcome = co_await kAttempt(std::move(request));
    if (!ticket)
        co_return;
    if (!outcome) {
        // A shown page stays and nothing is said; without one the failed-load pane shows.
        if (!m_page)
            m_error = outcome.failure();
        m_loading = false;
        render();
        co_return;
    }
    kjson::Object answer = outcome.take();
    area::home::HomePage page = area::home::HomePage::fromJson(answer);
    // An answer that draws as the page on screen (the cached page, or a quiet reload that found
    // nothing new) leaves the built page as it is.
    const bool shown = m_page && !m_loading && !m_error && m_content;
    if (shown && *m_page == page) {
        // Nothing new: the built page stays as it is.
    } else if (shown && m_page->withoutBanner() == page.withoutBanner()) {
        // Only the clock banner differs (the cached page never has one): it goes into the page
        // on screen, which is not built again.
        m_page = std::move(page);
        placeBanner();
    } else {
        m_page = std::move(page);
        m_error = nullptr;
        m_loading = false;
        render();
    }
    const QByteArray json = kjson::serialize(answer);
    if (json != m_lastJson) {
        m_lastJson = json;
        kDetach(KSnapshot::write(kSnapshotName, std::move(answer)),
                QStringLiteral("keeping the dashboard"));
    }
}

bool HomeScreen::wideWindow() const
{
    const QWidget *top = window();
    return (top ? top->width() : width()) >= khome::kDeskFrom;
}

void HomeScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    if (m_page && !m_loading && !m_error && wideWindow() != m_desk)
        render();
}

void HomeScreen::render()
{
    if (m_errorPane) {
        m_body->removeWidget(m_errorPane);
        m_errorPane->deleteLater();
    }
    if (m_loading) {
        m_body->setCurrentWidget(m_loadingView);
        return;
    }
    if (m_error) {
        auto *pane = new KErrorPane(m_error, [this] { reload(); });
        pane->setObjectName(QStringLiteral("home_error"));
        m_errorPane = pane;
        m_body->addWidget(pane);
        m_body->setCurrentWidget(pane);
        return;
    }
    BriselWorkHabits::instance().ready(this, HabitPage::home);
    static const area::home::HomePage none;
    const area::home::HomePage &page = m_page ? *m_page : none;
    int scrolled = 0;
    if (auto *scroll = qobject_cast<QScrollArea *>(m_content.data()))
        scrolled = scroll->verticalScrollBar()->value();
    const bool wasDesk = m_desk;
    m_desk = wideWindow();
    m_banner = nullptr;
    QWidget *content = m_desk ? deskPage(page) : narrowPage(page);
    ++m_pageBuilds;
    if (m_content) {
        m_body->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    m_body->addWidget(content);
    m_body->setCurrentWidget(content);
    m_pull->watch(m_desk ? nullptr : qobject_cast<QScrollArea *>(content));
    if (auto *scroll = qobject_cast<QScrollArea *>(content); scroll && wasDesk == m_desk) {
        // The restored offset applies once the new content has its size.
        QPointer<QScrollArea> kept(scroll);
        QMetaObject::invokeMethod(
            scroll,
            [kept, scrolled] {
                if (kept)
                    kept->verticalScrollBar()->setValue(scrolled);
            },
            Qt::QueuedConnection);
    }
}

void HomeScreen::openDetached(const QString &route, qint64 id, const QString &webUrl)
{
    kDetach(open(route, id, webUrl), QStringLiteral("opening from the dashboard"));
}

QWidget *HomeScreen::makeBanner(const area::home::HomePage &page)
{
    if (!page.banner)
        return nullptr;
    QPointer<HomeScreen> self(this);
    QWidget *view = khome::clockBanner(*page.banner, [self] {
        if (self)
            self->openDetached(QStringLiteral("attendance"), 0, QString());
    });
    m_banner = view;
    return view;
}

void HomeScreen::placeBanner()
{
    auto *scroll = qobject_cast<QScrollArea *>(m_content.data());
    auto *column = scroll && scroll->widget()
                       ? qobject_cast<QVBoxLayout *>(scroll->widget()->layout())
                       : nullptr;
    if (!column) {
        render();
        return;
    }
    QWidget *old = m_banner;
    QWidget *view = makeBanner(*m_page);
    if (old && view) {
        delete column->replaceWidget(old, view);
    } else if (old) {
        const int at = column->indexOf(old);
        delete column->takeAt(at);
        // The desktop home's leading views each carry a gap after them.
        if (m_desk && at < column->count() && column->itemAt(at)->spacerItem())
            delete column->takeAt(at);
    } else if (view) {
        column->insertWidget(0, view);
        if (m_desk)
            column->insertSpacing(1, KDeskHome::kLeadingGap);
    }
    delete old;
}

QWidget *HomeScreen::narrowPage(const area::home::HomePage &page)
{
    QPointer<HomeScreen> self(this);
    const khome::Open open = [self](const QString &route, qint64 id, const QString &webUrl) {
        if (self)
            self->openDetached(route, id, webUrl);
    };
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("home_list_content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 28);
    column->setSpacing(KTheme::kSpaceM);

    if (QWidget *banner = makeBanner(page))
        column->addWidget(banner);
    if (!page.approvals.items.isEmpty())
        column->addWidget(khome::approvalsCard(page.approvals, open));
    column->addWidget(khome::heroCard(page.desk.hero, page.hero, open));
    m_dadiShown = KHub::instance().has(QStringLiteral("dadi"));
    if (m_dadiShown)
        column->addWidget(kMakeScreen(DadiHomeBlockArgs{}));
    QList<QWidget *> tiles;
    for (const area::home::DeskKpi &kpi : page.kpis)
        tiles.append(khome::kpiTile(kpi, open));
    auto *grid = new KKpiGrid(tiles);
    grid->setObjectName(QStringLiteral("home_kpis"));
    column->addWidget(grid);
    const area::home::DeskAttention &attention = page.desk.attention;
    column->addWidget(khome::attentionHead(attention, page.attentionEntries));
    column->addWidget(khome::attentionColumn(attention, true, open));
    column->addWidget(khome::attentionColumn(attention, false, open));
    column->addWidget(khome::todayCard(page.desk.today, open));
    column->addWidget(khome::notificationsCard(
        page.desk.notices, page.notices,
        [self](area::home::HomeNotice item) {
            if (self)
                kDetach(self->openNotice(std::move(item)), QStringLiteral("opening a notice"));
        },
        open));
    column->addStretch(1);

    // Made in the body's own widget, where the stack keeps it: made under the screen, it would
    // be moved one level down as the stack takes it, and styled and measured again on the way.
    auto *scroll = new QScrollArea(m_body->parentWidget());
    scroll->setObjectName(QStringLiteral("home_list"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    return scroll;
}

QWidget *HomeScreen::deskPage(const area::home::HomePage &page)
{
    QPointer<HomeScreen> self(this);
    const khome::Open open = [self](const QString &route, qint64 id, const QString &webUrl) {
        if (self)
            self->openDetached(route, id, webUrl);
    };
    QList<QWidget *> leading;
    if (QWidget *banner = makeBanner(page))
        leading.append(banner);
    if (!page.approvals.items.isEmpty())
        leading.append(khome::approvalsCard(page.approvals, open));
    // Made in place, in the body's own widget that the stack keeps it in: a finished page moved
    // there would have every widget styled and measured again.
    return new KDeskHome(
        page.desk, open, leading,
        [self]() -> QCoro::Task<void> {
            if (self) {
                QCoro::Task<void> running = self->refresh();
                co_await std::move(running);
            }
        },
        m_body->parentWidget());
}

QCoro::Task<void> HomeScreen::refresh()
{
    reloadQuietly();
    co_await KHub::instance().refresh();
}

void HomeScreen::afterOpen()
{
    kDetach(KHub::instance().refresh(), QStringLiteral("refreshing the module hub"));
    reloadQuietly();
}

QCoro::Task<void> HomeScreen::open(QString route, qint64 id, QString webUrl)
{
    QPointer<HomeScreen> guard(this);
    if (const KNav::NewTabOpener opener = KNav::instance().openInNewTab();
        opener && commandHeld()) {
        opener(route, KOpenParams{id, QString(), webUrl, kjson::Object()});
        co_return;
    }
    if (route == u"attendance") {
        if (m_goToTab)
            m_goToTab(KNav::AttendanceTab);
        co_return;
    }
    if (route == u"tasks") {
        if (m_goToTab)
            m_goToTab(KNav::TasksTab);
        co_return;
    }
    if (route == u"notification") {
        co_await kPushScreen(NotificationsArgs{});
    } else {
        co_await KNav::instance().openNotice(route, id, webUrl);
    }
    if (!guard)
        co_return;
    afterOpen();
}

QCoro::Task<void> HomeScreen::openNotice(area::home::HomeNotice item)
{
    QPointer<HomeScreen> guard(this);
    if (item.route != u"web") {
        co_await open(item.route, item.id);
        co_return;
    }
    if (!kWebNativeRoute(item.url)) {
        co_await open(QStringLiteral("notification"));
        co_return;
    }
    co_await KNav::instance().openNotice(QStringLiteral("web"), item.id, item.url);
    if (!guard)
        co_return;
    afterOpen();
}
