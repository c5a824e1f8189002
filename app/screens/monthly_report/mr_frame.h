#pragma once

#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>
#include <QString>

class KAppBar;
class KLoading;
class QScrollArea;
class QToolButton;

/// The frame both monthly report screens share: the app bar with its title and a refresh
/// button (disabled while busy), the error banner of a failed reload with its retry right under
/// the bar, a thin busy bar while a page is shown and something runs, then the body: a spinner
/// until the first page, the failed-load pane with its retry when the first load failed, else
/// the page in a scroll area that refreshes when pulled. Owned by its navigator page; UI thread.
class KMrFrameScreen : public KScreen {
    Q_OBJECT
public:
    /// `key` names the frame's parts ("<key>-refresh", "<key>-scroll", "<key>-busy");
    /// `scrollName`, when given, names the scroll area instead.
    explicit KMrFrameScreen(const QString &key, QWidget *parent = nullptr,
                            const QString &scrollName = {});

    /// The room the page has, in logical pixels: the screen's width once it is shown, before
    /// that the width of the window it is in.
    [[nodiscard]] int windowWidth() const;
    [[nodiscard]] QString title() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void setTitle(const QString &title);
    /// The frame's busy state: the refresh button and the busy bar follow it.
    void setBusy(bool busy);
    /// Shows `page` in the scroll area (the previous page goes after it shows), or the spinner
    /// when null.
    void showPage(QWidget *page);
    [[nodiscard]] QScrollArea *pageScroll() const { return m_frame.scroll; }

private:
    QString m_key;
    QString m_title;
    bool m_busy = false;
    KAppBar *m_bar = nullptr;
    QWidget *m_bannerHost = nullptr;
    QWidget *m_banner = nullptr;
    QToolButton *m_refresh = nullptr;
    KLoading *m_busyBar = nullptr;
    KScreenFrame m_frame;
    QPointer<QWidget> m_page;
};
