#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <QCoro/QCoroTask>

class QLabel;
class QHBoxLayout;
class QStackedLayout;
class QStackedWidget;

/// One destination of the shell's bottom bar: icon over label, checkable, with a count badge
/// in its top-right corner (child "<key>-badge", hidden while empty). objectName: its key.
class KNavDestination final : public QToolButton {
    Q_OBJECT
public:
    KNavDestination(int index, const QString &key, QWidget *parent = nullptr);
    [[nodiscard]] int index() const { return m_index; }
    /// The badge text; empty hides it.
    void setBadge(const QString &text);
    [[nodiscard]] QString badge() const;
    /// Shows `view` (taken over) centred where the icon is drawn, in place of the icon.
    void setIconView(QWidget *view);
    [[nodiscard]] QWidget *iconView() const { return m_iconView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeBadge();
    void placeIconView();
    int m_index;
    QLabel *m_badge;
    QWidget *m_iconView = nullptr;
};

/// The signed-in user's home frame. From 900 px wide it shows the desktop shell instead; below
/// that an application bar (title of the shown tab; search, notifications with their badge,
/// profile), the store-update banner, the tab pages (home, tasks, reports, more; made when the
/// narrow layout first shows, and only the shown one runs) and a bottom bar: home, tasks, then
/// clock in (when the hub asks for the button) or approvals (when the hub offers it), reports and
/// more, with the hub's counts as badges. With the rail menu on, a side rail replaces the bottom
/// bar from 720 px, and below that a drawer holds it.
///
/// It installs the tab switch of `KNav` (clock in is tab 1, approvals 5), starts the doorbell,
/// refreshes the hub (also on every resume), loads the permissions and, after its first frame,
/// starts the desktop notifications and opens a QR link that waited for sign-in. Pages it pushes
/// (time clock, approvals, notifications) refresh the hub when they close, and the shown tab
/// reloads. Owned by the root view; UI thread.
class KMobileShell final : public QWidget {
    Q_OBJECT
public:
    explicit KMobileShell(QWidget *parent = nullptr);
    ~KMobileShell() override;

    [[nodiscard]] int tab() const { return m_tab; }
    /// The tab switch: 1 opens the time clock, 5 the approvals, others show their page; while
    /// the desktop shell shows, it switches the page of the desktop's active tab.
    void goToTab(int index);

    [[nodiscard]] bool showsDesktop() const;
    [[nodiscard]] QWidget *desktopShell() const { return m_desktop; }
    [[nodiscard]] QWidget *tabPage(int index) const;
    [[nodiscard]] QString title() const;
    /// The bottom bar's destinations in order (empty while the rail replaces it).
    [[nodiscard]] QList<KNavDestination *> destinations() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Counts {
        qint64 approvals = 0;
        qint64 notifications = 0;
        qint64 more = 0;
        bool showApprovals = false;
        bool showClock = false;
    };
    [[nodiscard]] Counts counts() const;
    [[nodiscard]] bool railLayout() const;
    void buildMobile();
    void rebuild();
    void dropPages();
    void rebuildPages();
    void rebuildBar(const Counts &counts);
    void updateSelection();
    void onSession();
    void toggleDrawer();
    QCoro::Task<void> openAttendance();
    QCoro::Task<void> openApprovals();
    void openProfile();
    QCoro::Task<void> openSearch();
    QCoro::Task<void> openNotifications();
    QCoro::Task<void> loadMenu();
    QCoro::Task<void> startPush();

    int m_tab = 0;
    QString m_lang;
    bool m_started = false;
    bool m_sized = false;
    QStackedLayout *m_mode = nullptr;
    QWidget *m_mobile = nullptr;
    QPointer<QWidget> m_desktop;
    QLabel *m_title = nullptr;
    QToolButton *m_menuButton = nullptr;
    QToolButton *m_railHome = nullptr;
    KNavDestination *m_railApprovals = nullptr;
    KNavDestination *m_notifications = nullptr;
    QToolButton *m_search = nullptr;
    QToolButton *m_profile = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_bar = nullptr;
    QHBoxLayout *m_barLayout = nullptr;
    QList<KNavDestination *> m_destinations;
    QString m_barLayoutKey;
    QPointer<QWidget> m_rail;
    QPointer<QWidget> m_drawer;
    QHBoxLayout *m_row = nullptr;
};
