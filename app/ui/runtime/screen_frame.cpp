#include "ui/runtime/screen_frame.h"

#include "ui/kit/content_scroll.h"
#include "ui/kit/panes.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/runtime/screen.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

KScreenFrame kScreenFrame(KScreen *screen, const QString &key)
{
    KScreenFrame frame;
    auto *outer = new QVBoxLayout(screen);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    frame.bar = kPageBar(screen, key);
    outer->addWidget(frame.bar);

    auto *bodyHost = new QWidget(screen);
    frame.body = new QStackedLayout(bodyHost);
    frame.loading = new KLoading;
    frame.body->addWidget(frame.loading);
    frame.scroll = kPageScroll(key + QStringLiteral("-scroll"));
    frame.body->addWidget(frame.scroll);
    outer->addWidget(bodyHost, 1);
    screen->loadCycle().setFailurePaneArea(bodyHost);
    KPullRefresh::onScreen(screen, frame.scroll);
    return frame;
}

void KScreenFrame::showLoading() const
{
    body->setCurrentWidget(loading);
}

void KScreenFrame::showContent(QWidget *content) const
{
    const int scrolled = scroll->verticalScrollBar()->value();
    if (QWidget *old = scroll->takeWidget())
        old->deleteLater();
    scroll->setWidget(content);
    body->setCurrentWidget(scroll);
    scroll->verticalScrollBar()->setValue(scrolled);
}
