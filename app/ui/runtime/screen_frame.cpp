/*
 * Builds the widget skeleton of a page: bar, optional header, and a body that stacks the loading
 * view and the scroll area. `kScreenFrame` also ties the body to the screen's load cycle, for the
 * failure pane and the busy bar. Afterwards the screen switches the body with `showLoading` and
 * `showContent`, and each switch makes `BusyBar` decide again whether to show. `kPageFrame` is the
 * plain form without a load.
 */
#include "ui/runtime/screen_frame.h"

#include "ui/kit/content_scroll.h"
#include "ui/kit/panes.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/runtime/screen.h"

#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace screen_frame {

/// Keeps the busy bar along the top of the body and shows it while a load runs over content.
class BusyBar final : public QObject {
public:
    // A child of the body host, so it goes when the host goes; the bar and the cycle may be
    // destroyed earlier and are held by `QPointer`.
    BusyBar(QWidget *bodyHost, KLoading *bar, QStackedLayout *body, QScrollArea *scroll,
            KLoadCycle *cycle)
        : QObject(bodyHost), m_host(bodyHost), m_bar(bar), m_body(body), m_scroll(scroll),
          m_cycle(cycle)
    {
        bodyHost->installEventFilter(this);
        connect(cycle, &KLoadCycle::loadingChanged, this, [this] { update(); });
        update();
    }

    void update()
    {
        if (!m_bar)
            return;
        // Before there is content the loading view already tells of the load, so the bar needs
        // content, a running load and the scroll in front.
        const bool over = m_cycle && m_cycle->isLoading() && m_cycle->hasContent() &&
                          m_body->currentWidget() == m_scroll;
        // The bar is placed by hand across the host's full width, so this has to run again
        // whenever the host's size changes.
        m_bar->setGeometry(0, 0, m_host->width(), m_bar->sizeHint().height());
        m_bar->setVisible(over);
        // Without this the page below could cover the bar.
        if (over)
            m_bar->raise();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_host &&
            (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
            update();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_host;
    QPointer<KLoading> m_bar;
    QStackedLayout *m_body;
    QScrollArea *m_scroll;
    QPointer<KLoadCycle> m_cycle;
};

} // namespace screen_frame

KPageFrame kPageFrame(QWidget *page, const QString &key)
{
    KPageFrame frame;
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    frame.bar = kPageBar(page, key);
    outer->addWidget(frame.bar);
    frame.scroll = kPageScroll(key + QStringLiteral("-scroll"));
    outer->addWidget(frame.scroll, 1);
    return frame;
}

KScreenFrame kScreenFrame(KScreen *screen, const QString &key, KScreenFrameOptions options)
{
    KScreenFrame frame;
    auto *outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The order of the `addWidget` calls is the order from top to bottom.
    if (options.bar) {
        frame.bar = kPageBar(screen, key);
        outer->addWidget(frame.bar);
    }

    if (options.header) {
        frame.header = new QWidget(screen);
        frame.header->setObjectName(key + QStringLiteral("-header"));
        frame.headerLayout = new QVBoxLayout(frame.header);
        frame.headerLayout->setContentsMargins(0, 0, 0, 0);
        frame.headerLayout->setSpacing(0);
        outer->addWidget(frame.header);
    }

    frame.bodyHost = new QWidget(screen);
    frame.body = new QStackedLayout(frame.bodyHost);
    // A stacked layout makes its first page the current one, so the frame opens on the loading
    // view.
    frame.loading = new KLoading;
    frame.body->addWidget(frame.loading);
    if (options.scroll) {
        frame.scroll = kPageScroll(key + QStringLiteral("-scroll"));
        frame.body->addWidget(frame.scroll);
    }
    // The stretch gives the body all the height the bar and header leave.
    outer->addWidget(frame.bodyHost, 1);
    screen->loadCycle().setFailurePaneArea(frame.bodyHost);
    if (options.pull && frame.scroll)
        KPullRefresh::onScreen(screen, frame.scroll);
    if (options.busyBar) {
        frame.busy = KLoading::bar(frame.bodyHost);
        frame.busy->setObjectName(key + QStringLiteral("-busy"));
        auto *busy = new screen_frame::BusyBar(frame.bodyHost, frame.busy, frame.body, frame.scroll,
                                               &screen->loadCycle());
        // The body can change pages while the loading state stays the same, so the cycle's signal
        // alone would leave the bar out of date.
        QObject::connect(frame.body, &QStackedLayout::currentChanged, busy,
                         [busy] { busy->update(); });
    }
    return frame;
}

void KScreenFrame::showLoading() const
{
    body->setCurrentWidget(loading);
}

void KScreenFrame::showContent(QWidget *content) const
{
    // Read before the old content is taken out, because the scroll bar's range shrinks without it.
    const int scrolled = scroll->widget() ? scroll->verticalScrollBar()->value() : 0;
    // `setWidget` would delete the old content on the spot; taking it out first lets a handler of
    // one of its own widgets, such as a clicked button, return before it is deleted.
    if (QWidget *old = scroll->takeWidget())
        old->deleteLater();
    scroll->setWidget(content);
    body->setCurrentWidget(scroll);
    if (scrolled > 0) {
        // The new content's height is known before the position is set, so the scroll bar's
        // range holds it rather than cutting it to the empty content's.
        content->adjustSize();
        // The scroll bar cuts the value to its range: a position of 300 over content that scrolls
        // to 200 at most ends at 200.
        scroll->verticalScrollBar()->setValue(scrolled);
    }
}
