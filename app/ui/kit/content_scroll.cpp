/*
 * Provides scroll areas that fit their content and puts a rebuilt page back at its old place. The
 * class reports the content's height through the size hint and height-for-width calls, and an
 * event filter on the content has that height asked for again after a layout change. The two free
 * functions serve whole pages: one builds the area, the other restores focus and scroll position
 * in it.
 */
#include "ui/kit/content_scroll.h"

#include "ui/theme/theme.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

KContentScroll::KContentScroll(QWidget *content, QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
    setWidget(content);
    // setWidget turns the content's background filling on; the surface shows through instead.
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    content->installEventFilter(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts ask for heightForWidth() only when the size policy carries this flag.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Only watches: the request still goes on to the base class, so the content lays itself out as
// usual.
bool KContentScroll::eventFilter(QObject *watched, QEvent *event)
{
    // The content changed its size: the overlay holding this area measures it again.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

int KContentScroll::heightForWidth(int width) const
{
    const QWidget *content = widget();
    if (!content)
        return 0;
    // The content's own height rule comes first, then its layout's, and the plain size hint serves
    // content whose height does not depend on the width.
    const int h = content->hasHeightForWidth() ? content->heightForWidth(width)
                  : content->layout() && content->layout()->hasHeightForWidth()
                      ? content->layout()->totalHeightForWidth(width)
                      : content->sizeHint().height();
    return h + 2 * frameWidth();
}

QSize KContentScroll::sizeHint() const
{
    const QWidget *content = widget();
    const QSize hint = content ? content->sizeHint() : QSize(320, 0);
    // Room for the scroll bar is added to the width, so the content keeps its hinted width once
    // the bar appears.
    return {hint.width() + verticalScrollBar()->sizeHint().width(), heightForWidth(hint.width())};
}

QScrollArea *kPageScroll(const QString &key)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(key);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page ground comes from the style sheet's "pageScroll" rule, so a subtree's own sheet
    // (the floor module's) can give its pages another ground.
    scroll->setProperty("kRole", QStringLiteral("pageScroll"));
    return scroll;
}

void kRestorePagePlace(QScrollArea *scroll, QWidget *page, const QString &focusedName, int scrolled)
{
    if (!focusedName.isEmpty()) {
        if (auto *again = page->findChild<QWidget *>(focusedName))
            again->setFocus(Qt::OtherFocusReason);
    }
    // Zero is the top, where a new page already stands.
    if (scrolled <= 0)
        return;
    page->adjustSize();
    // A scroll bar cuts a value down to its current range, which may still be too short here; the
    // timer sets it again once pending layout work has run.
    scroll->verticalScrollBar()->setValue(scrolled);
    QPointer<QScrollArea> kept = scroll;
    QTimer::singleShot(0, scroll, [kept, scrolled] {
        if (kept)
            kept->verticalScrollBar()->setValue(scrolled);
    });
}
