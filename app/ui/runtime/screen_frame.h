#pragma once

#include <QString>

class KAppBar;
class KLoading;
class KScreen;
class QScrollArea;
class QStackedLayout;
class QWidget;

/// The frame a page screen is built in: the page bar ("<key>-app-bar", with its back arrow),
/// and under it the body, which shows the loading view until the screen has content and then
/// a page scroll area ("<key>-scroll") with the pull-to-refresh gesture. The body is the area
/// of the screen's failed-load pane. Made by `kScreenFrame`; the parts are the screen's. UI
/// thread.
struct KScreenFrame {
    KAppBar *bar = nullptr;
    QStackedLayout *body = nullptr;
    KLoading *loading = nullptr;
    QScrollArea *scroll = nullptr;

    /// Shows the loading view.
    void showLoading() const;
    /// Puts `content` into the scroll area in place of the content before it (released from
    /// the event loop) and shows it, keeping the scroll position.
    void showContent(QWidget *content) const;
};

/// Lays out `screen` as a page: its bar, and the body filling the rest.
[[nodiscard]] KScreenFrame kScreenFrame(KScreen *screen, const QString &key);
