#pragma once

#include "core/json.h"
#include "screens/home/model/home_page.h"
#include "ui/runtime/screen.h"

#include <QPointer>

#include <exception>
#include <functional>
#include <optional>

class QScrollArea;
class QStackedLayout;
class KLoading;
class KPullRefresh;

/// The home tab: the signed-in user's dashboard, drawn from the one page "dashboard.php"
/// (with the department block). It shows the cached copy at once (never its clock banner),
/// then the live page (an answer that differs from the page on show only by its clock banner
/// puts the banner into the built page), and caches each answer that differs from the last one it
/// wrote. Below 1000 pixels of window width it is one scrolling list of cards (clock banner,
/// approvals, hero, floor-module block, key figures, urgent and normal work, today, notifications);
/// from 1000 it hands the page to the desktop home (`KDeskHome`).
///
/// Every tap goes through `open`: "attendance" and "tasks" switch the shell's tab, a
/// "notification" opens the notifications list, anything else goes to the route dispatcher;
/// with Ctrl held while the desktop shell offers new tabs, the target opens in a new tab.
/// When an opened screen closes, the hub and the dashboard reload quietly.
///
/// Loads share the screen's one sequence, so an older answer never replaces a newer page nor
/// reaches the cache. A failed load shows the failed-load pane only while nothing is shown;
/// over a shown page it says nothing. Owned by the shell's tab stack; UI thread.
class HomeScreen final : public KScreen {
    Q_OBJECT
public:
    using TabSwitch = std::function<void(int tab)>;

    explicit HomeScreen(TabSwitch goToTab, QWidget *parent = nullptr);
    ~HomeScreen() override;

    [[nodiscard]] const std::optional<area::home::HomePage> &page() const { return m_page; }
    [[nodiscard]] bool showsLoading() const { return m_loading; }
    /// How often the page's content has been built (the cached page, then each answer that
    /// changed it, a layout change).
    [[nodiscard]] int pageBuilds() const { return m_pageBuilds; }
    [[nodiscard]] bool showsError() const { return bool(m_error); }
    /// True while the desktop home shows the page.
    [[nodiscard]] bool showsDesk() const { return m_desk; }

    /// The open routine of every card (see the class comment).
    QCoro::Task<void> open(QString route, qint64 id = 0, QString webUrl = {});
    /// Opens one entry of the notifications card.
    QCoro::Task<void> openNotice(area::home::HomeNotice item);
    /// Starts a quiet reload and refreshes the hub; completes when the hub has.
    QCoro::Task<void> refresh();
    /// Reloads quietly (no loading view).
    void reloadOnTabFocus() override;

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void reloadQuietly();
    void afterOpen();
    void render();
    [[nodiscard]] bool wideWindow() const;
    [[nodiscard]] QWidget *narrowPage(const area::home::HomePage &page);
    [[nodiscard]] QWidget *deskPage(const area::home::HomePage &page);
    /// The clock banner of `page` (none without one), kept as the one on show.
    [[nodiscard]] QWidget *makeBanner(const area::home::HomePage &page);
    /// Puts the page's clock banner into the built page in place of the one on show.
    void placeBanner();
    void openDetached(const QString &route, qint64 id, const QString &webUrl);

    TabSwitch m_goToTab;
    std::optional<area::home::HomePage> m_page;
    std::exception_ptr m_error;
    bool m_loading = true;
    int m_pageBuilds = 0;
    bool m_quietNext = false;
    KPullRefresh *m_pull = nullptr;
    bool m_desk = false;
    bool m_dadiShown = false;
    QByteArray m_lastJson;
    QStackedLayout *m_body = nullptr;
    KLoading *m_loadingView = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_errorPane;
    QPointer<QWidget> m_banner;
    /// The cached page, read from the moment the screen is made (its first load starts a turn
    /// of the event loop later), with the key it was read under.
    std::optional<QCoro::Task<std::optional<kjson::Object>>> m_storedRead;
    QString m_storedKey;
};
