#pragma once

#include <QString>

class KAppBar;
class KLoading;
class KScreen;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class QWidget;

/// The two shapes a page adds to the plain frame.
struct KScreenFrameOptions {
    /// A fixed header ("<key>-header") between the bar and the body: what stays in place while
    /// the page scrolls (a search field, tabs, a filter row). It is outside the failure area,
    /// so it stays usable under a failed load. It takes no room until the screen fills it.
    bool header = false;
    /// A busy bar ("<key>-busy") along the top of the body while a load runs over shown
    /// content (a filter change, a retry that keeps the page); the first load shows the
    /// loading view instead.
    bool busyBar = false;
    /// The pull-to-refresh gesture on the scroll (`KPullRefresh`).
    bool pull = true;
    /// The page bar. Off for a page shown inside another one (a panel of a hub), which has no
    /// bar of its own: `bar` stays null and the header or the body starts at the top.
    bool bar = true;
    /// The page scroll. Off for a page whose body is its own (a map, lists that scroll
    /// themselves, content built anew per width class): `scroll` stays null and the screen
    /// adds its own pages to `body` beside the loading view.
    bool scroll = true;
};

/// The frame a page screen is built in: the page bar ("<key>-app-bar", with its back arrow),
/// optionally a fixed header, and under it the body, which shows the loading view until the
/// screen has content and then a page scroll area ("<key>-scroll") with the pull-to-refresh
/// gesture. The body is the area of the screen's failed-load pane. Made by `kScreenFrame`; the
/// parts are the screen's. UI thread.
struct KScreenFrame {
    /// The page bar (null when `KScreenFrameOptions::bar` is off).
    KAppBar *bar = nullptr;
    /// The fixed header (null unless asked for); widgets go into `headerLayout`.
    QWidget *header = nullptr;
    QVBoxLayout *headerLayout = nullptr;
    /// The widget holding the body (the failure area).
    QWidget *bodyHost = nullptr;
    QStackedLayout *body = nullptr;
    KLoading *loading = nullptr;
    /// The page scroll (null when `KScreenFrameOptions::scroll` is off).
    QScrollArea *scroll = nullptr;
    /// The busy bar over shown content (null unless asked for).
    KLoading *busy = nullptr;

    /// Shows the loading view.
    void showLoading() const;
    /// Puts `content` into the scroll area in place of the content before it (released from
    /// the event loop) and shows it, keeping the scroll position.
    void showContent(QWidget *content) const;
};

/// The frame of a page that loads nothing of its own (a detail built from what its opener
/// holds): the page bar ("<key>-app-bar") and under it the page scroll ("<key>-scroll"), which
/// the page fills once. UI thread.
struct KPageFrame {
    KAppBar *bar = nullptr;
    QScrollArea *scroll = nullptr;
};

/// Lays out `page` as a page without a load: its bar and the scroll filling the rest.
[[nodiscard]] KPageFrame kPageFrame(QWidget *page, const QString &key);

/// Lays out `screen` as a page: its bar, the header when asked for, and the body filling the
/// rest.
[[nodiscard]] KScreenFrame kScreenFrame(KScreen *screen, const QString &key,
                                        KScreenFrameOptions options = {});
