/*
 * Keeps a stack of page widgets and lets the code that pushed a page await its result. Each entry
 * holds a completion that is fulfilled when the page leaves by pop, replacement, removal or
 * destruction, while moveTo() carries it over to another navigator. Pages are children of the
 * navigator unless an overlay is open, in which case KOverlayHost shows them and the entry is
 * marked hosted. A single animation serves entering and leaving pages, so the functions that
 * change the stack finish a running transition first, then update the entries, and announce the
 * change last.
 */
#include "ui/runtime/navigator.h"

#include "ui/runtime/overlay_host.h"
#include "ui/runtime/runtime_input.h"
#include "ui/runtime/runtime_log.h"
#include "ui/runtime/screen.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QVariantAnimation>

KNavigator::KNavigator(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    kEnsureBackButtonRouting();
    // One animation serves both directions: it runs from 0 to 1, and placeMoving() mirrors the
    // value for a leaving page.
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { placeMoving(value.toDouble()); });
    connect(m_animation, &QVariantAnimation::finished, this, &KNavigator::finishTransition);
}

KNavigator::~KNavigator()
{
    // Stopped first so that no animation step reaches placeMoving() during teardown.
    m_animation->stop();
    // The pages are deleted after this body runs; their `destroyed` must not reach a
    // half-destroyed navigator, and every waiting push ends with an empty result.
    KOverlayHost *host = KOverlayHost::find(this);
    for (auto &entry : m_entries) {
        if (entry.page) {
            disconnect(entry.page, nullptr, this, nullptr);
            // A page above the overlays is not a child of this navigator: it goes with it.
            if (entry.hosted && host)
                host->releasePage(entry.page, KTransition::None, 0, false);
        }
        entry.done.complete(QVariant());
    }
    // A page still sliding out after pop() is held here but no longer in m_entries, so the loop
    // above missed it.
    if (m_moving)
        disconnect(m_moving, nullptr, this, nullptr);
    m_entries.clear();
}

QCoro::Task<QVariant> KNavigator::push(QWidget *page, KPageOptions options)
{
    KCompletion<QVariant> done;
    // The entry gets a copy of the completion that shares its result with this one, so completing
    // the entry later resumes the await below.
    addPage(page, done, options);
    co_return co_await done;
}

QCoro::Task<QVariant> KNavigator::replace(QWidget *page, KPageOptions options,
                                          QVariant replacedResult)
{
    KCompletion<QVariant> done;
    addPage(page, done, options, true, std::move(replacedResult));
    co_return co_await done;
}

void KNavigator::addPage(QWidget *page, KCompletion<QVariant> done, KPageOptions options,
                         bool replacing, QVariant replacedResult)
{
    // Completed at once, since a caller awaiting a null page would otherwise wait for ever.
    if (!page) {
        done.complete(QVariant());
        return;
    }
    // There is one slot each for the moving page and the page below, so an earlier transition must
    // end before they are set again.
    finishTransition();
    std::optional<Entry> replaced;
    // On an empty stack a replace turns into a plain push and the replaced result goes unused.
    if (replacing && !m_entries.empty()) {
        replaced = std::move(m_entries.back());
        m_entries.pop_back();
        if (replaced->page) {
            disconnect(replaced->page, nullptr, this, nullptr);
            if (KRouteObserver *observer = KRouteObserver::instance())
                Q_EMIT observer->popped(replaced->page);
        }
    }
    // The page the new one will cover. With A and B on the stack, replacing B by C gives B here,
    // so C enters over B and not over A.
    QWidget *below = replaced ? replaced->page.data() : top();
    Entry entry;
    entry.page = page;
    entry.done = done;
    entry.options = options;
    if (replaced) {
        // The page underneath stays the same, so the focus remembered by the replaced page is
        // still the one to restore.
        entry.focusBelow = replaced->focusBelow;
    } else if (below) {
        QWidget *focus = QApplication::focusWidget();
        // Focus elsewhere in the window is not remembered, as uncovering this page should not pull
        // it back.
        if (focus && below->isAncestorOf(focus))
            entry.focusBelow = focus;
    }
    // Under an open overlay the page would land beneath its scrim: the host shows it above.
    KOverlayHost *host = KOverlayHost::find(this);
    // Decided once, at push: later steps go by this flag, even if the overlay has closed since.
    entry.hosted = host && KOverlayHost::covers(this);
    // Copied out because the entry is moved into the stack on the next line.
    const bool hosted = entry.hosted;
    m_entries.push_back(std::move(entry));
    connect(page, &QObject::destroyed, this, &KNavigator::removeDestroyed);

    if (hosted) {
        if (replaced && replaced->hosted && replaced->page) {
            host->swapPage(replaced->page, page);
        } else {
            host->hostPage(this, page, options.enter, options.enterMs);
            if (replaced && replaced->page) {
                replaced->page->hide();
                replaced->page->deleteLater();
                // The page under the replaced one is what the overlays lie over now.
                if (QWidget *under = pageAt(depth() - 2); under && !replaced->hosted) {
                    // With A and B on the stack and C hosted in place of B, depth is 2 and index 0
                    // gives A, which B had hidden. With B alone the index is -1 and pageAt()
                    // returns null.
                    under->setGeometry(rect());
                    under->show();
                }
            }
        }
    } else {
        page->setParent(this);
        page->setAutoFillBackground(true);
        page->setGeometry(rect());
        // setParent() hides a widget, so the page has to be shown again.
        page->show();
        page->raise();
        kFocusInto(page);
    }
    if (KRouteObserver *observer = KRouteObserver::instance())
        Q_EMIT observer->pushed(page);
    // Completed once the new page is on the stack, so code waiting for the replaced one finds its
    // successor on top.
    if (replaced)
        replaced->done.complete(std::move(replacedResult));
    if (below && !hosted) {
        // Set before startTransition(), which finishes inside the call when the duration is 0 and
        // then already reads the flag. The first page has nothing below it, so it appears without
        // a transition.
        m_dropBelow = replaced.has_value();
        startTransition(page, below, true, options.enter, options.enterMs);
    }
    notifyChanged();
}

bool KNavigator::pop(QVariant result)
{
    // The first page stays; false tells the caller that nothing was popped.
    if (m_entries.size() < 2)
        return false;
    finishTransition();
    Entry entry = std::move(m_entries.back());
    m_entries.pop_back();
    if (entry.page) {
        disconnect(entry.page, nullptr, this, nullptr);
        if (KRouteObserver *observer = KRouteObserver::instance())
            Q_EMIT observer->popped(entry.page);
    }
    // The page below must be visible before the top one starts to move away from it.
    uncover(entry);
    entry.done.complete(std::move(result));
    if (entry.hosted) {
        if (KOverlayHost *host = KOverlayHost::find(this); host && entry.page)
            host->releasePage(entry.page, entry.options.leave, entry.options.leaveMs, false);
    } else if (entry.page) {
        startTransition(entry.page, top(), false, entry.options.leave, entry.options.leaveMs);
    }
    notifyChanged();
    return true;
}

void KNavigator::uncover(const Entry &gone)
{
    // A page above the overlays never hid the one below it; the host puts the focus back.
    QWidget *below = top();
    if (gone.hosted || !below)
        return;
    below->setGeometry(rect());
    below->show();
    if (gone.focusBelow)
        gone.focusBelow->setFocus(Qt::OtherFocusReason);
    else
        kFocusInto(below);
}

void KNavigator::popToFirst()
{
    if (m_entries.size() < 2)
        return;
    // Pages between the first and the top leave without a transition; the top one by its own.
    finishTransition();
    KOverlayHost *host = KOverlayHost::find(this);
    while (m_entries.size() > 2) {
        // Takes the entry just under the top each time. From A, B, C, D it removes C, then B,
        // which leaves A and D for the final pop().
        Entry entry = std::move(m_entries[m_entries.size() - 2]);
        m_entries.erase(m_entries.end() - 2);
        if (entry.page) {
            disconnect(entry.page, nullptr, this, nullptr);
            if (KRouteObserver *observer = KRouteObserver::instance())
                Q_EMIT observer->popped(entry.page);
            if (entry.hosted && host) {
                host->releasePage(entry.page, KTransition::None, 0, false);
            } else {
                entry.page->hide();
                entry.page->deleteLater();
            }
        }
        entry.done.complete(QVariant());
    }
    // The remembered focus lies in a page removed above, so uncover() has to choose a place in the
    // first page instead.
    m_entries.back().focusBelow = nullptr;
    // This pop() sends the one stackChanged for the whole run.
    pop();
}

// Takes a page out alive and returns its entry with the completion still open; the caller must
// complete it or pass it on, or the pusher goes on waiting.
std::optional<KNavigator::Entry> KNavigator::detach(QWidget *page)
{
    // The null test matters: a null page would otherwise match an entry whose page pointer has
    // cleared itself.
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [page](const Entry &e) { return page && e.page == page; });
    if (it == m_entries.end())
        return std::nullopt;
    // The page may be the one in motion, and a later finish would hide or delete it after it was
    // handed out.
    finishTransition();
    const bool wasTop = std::next(it) == m_entries.end();
    Entry entry = std::move(*it);
    m_entries.erase(it);
    disconnect(page, nullptr, this, nullptr);
    if (KRouteObserver *observer = KRouteObserver::instance())
        Q_EMIT observer->popped(page);
    if (KOverlayHost *host = KOverlayHost::find(this); entry.hosted && host) {
        host->releasePage(page, KTransition::None, 0, true);
    } else {
        page->hide();
        page->setParent(nullptr);
    }
    // A page taken from the middle was covered, so what is on top does not change.
    if (wasTop)
        uncover(entry);
    notifyChanged();
    return entry;
}

QWidget *KNavigator::take(QWidget *page)
{
    std::optional<Entry> entry = detach(page);
    if (!entry)
        return nullptr;
    // The pusher gets an empty result here although the page itself lives on.
    entry->done.complete(QVariant());
    return page;
}

bool KNavigator::moveTo(QWidget *page, KNavigator *target)
{
    if (!target || target == this)
        return false;
    std::optional<Entry> entry = detach(page);
    if (!entry)
        return false;
    // The completion goes along, so the original push() keeps waiting until the page leaves the
    // target.
    target->addPage(page, entry->done, entry->options);
    return true;
}

void KNavigator::notifyTabFocus()
{
    if (KScreen *screen = KScreen::within(top()))
        screen->reloadOnTabFocus();
}

bool KNavigator::back()
{
    if (m_entries.empty())
        return false;
    // A handler that returns true has used up the request; false lets the page be popped as usual.
    if (const auto &handler = m_entries.back().backHandler; handler && handler())
        return true;
    return pop();
}

void KNavigator::setBackHandler(QWidget *page, std::function<bool()> handler)
{
    for (auto &entry : m_entries) {
        if (entry.page == page)
            entry.backHandler = std::move(handler);
    }
}

QWidget *KNavigator::top() const
{
    return m_entries.empty() ? nullptr : m_entries.back().page.data();
}

QWidget *KNavigator::pageAt(int index) const
{
    if (index < 0 || index >= depth())
        return nullptr;
    return m_entries[static_cast<size_t>(index)].page.data();
}

KNavigator *KNavigator::of(const QWidget *widget)
{
    // The walk starts at the parent, so a navigator nested in another finds the outer one and not
    // itself. A hosted page has no navigator among its parents, hence the question to the overlay
    // host at each step.
    for (QWidget *p = widget ? widget->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (auto *navigator = qobject_cast<KNavigator *>(p))
            return navigator;
        if (KNavigator *navigator = KOverlayHost::pageNavigator(p))
            return navigator;
    }
    return nullptr;
}

void KNavigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Hidden pages are resized too, so they already fit when uncovered.
    for (const auto &entry : m_entries) {
        if (entry.page && !entry.hosted)
            entry.page->setGeometry(rect());
    }
    // A leaving page is no longer in the entries, and an entering one was just reset to its final
    // place by the loop, so both are put back where the animation stands.
    if (m_moving) {
        m_moving->resize(size());
        placeMoving(m_animation->currentValue().toDouble());
    }
}

void KNavigator::keyPressEvent(QKeyEvent *event)
{
    if (kIsBackKey(event) && back()) {
        event->accept();
        return;
    }
    // QWidget ignores the key, so a navigator with nothing to pop lets it travel on to its
    // parents, where an outer one can go back.
    QWidget::keyPressEvent(event);
}

void KNavigator::removeDestroyed(QObject *page)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        // Qt clears guarded pointers before it emits destroyed, so the entry is normally found by
        // its null page.
        if (it->page == nullptr || it->page == page) {
            const bool wasTop = std::next(it) == m_entries.end();
            it->done.complete(QVariant());
            m_entries.erase(it);
            if (wasTop && top())
                top()->show();
            qCDebug(lcUiRuntime) << "[ui] página destruída fora da pilha";
            notifyChanged();
            return;
        }
    }
}

void KNavigator::startTransition(QWidget *moving, QWidget *below, bool entering,
                                 KTransition transition, int baseMs)
{
    m_moving = moving;
    m_below = below;
    m_entering = entering;
    m_transition = transition;
    const int duration = transition == KTransition::None ? 0 : KMotion::ms(baseMs);
    // These fields are set before this exit because finishTransition() uses them to hide or delete
    // the pages even when nothing is animated.
    if (duration <= 0) {
        finishTransition();
        return;
    }
    moving->raise();
    // Placed at the start position first, so the page does not flash at its final place before the
    // first step.
    placeMoving(0.0);
    m_animation->setDuration(duration);
    m_animation->start();
}

void KNavigator::placeMoving(double progress)
{
    if (!m_moving)
        return;
    // At 0.25 an entering page is a quarter in, while a leaving one is placed at 0.75 and moves
    // back along the same path.
    KMotion::place(m_moving, m_transition, m_entering ? progress : 1.0 - progress, rect());
}

void KNavigator::finishTransition()
{
    if (m_animation->state() == QAbstractAnimation::Running)
        m_animation->stop();
    // Emptied before use, so a second call finds no pages and does nothing.
    QPointer<QWidget> moving = std::exchange(m_moving, nullptr);
    QPointer<QWidget> below = std::exchange(m_below, nullptr);
    const bool dropBelow = std::exchange(m_dropBelow, false);
    if (m_entering) {
        if (moving)
            KMotion::settle(moving, rect());
        // If B is destroyed while entering over A, A is the top again and must stay visible. A
        // replaced page is off the stack, so it is hidden and then deleted.
        if (below && below != top()) {
            below->hide();
            if (dropBelow)
                below->deleteLater();
        }
    } else if (moving) {
        moving->hide();
        moving->deleteLater();
    }
}

void KNavigator::notifyChanged()
{
    Q_EMIT stackChanged(top());
    if (KRouteObserver *observer = KRouteObserver::instance())
        Q_EMIT observer->changed();
}

bool kIsTopmost(const QWidget *widget)
{
    if (!widget)
        return false;
    if (KOverlayHost::covers(widget))
        return false;
    const QWidget *child = widget;
    // At each step child is the ancestor directly under p, so every navigator on the way up must
    // have that branch on top. A widget on the top page of an inner navigator still fails when the
    // outer one shows another page; with no navigator above it, it passes.
    for (const QWidget *p = widget->parentWidget(); p; child = p, p = p->parentWidget()) {
        if (const auto *navigator = qobject_cast<const KNavigator *>(p)) {
            if (navigator->top() != child)
                return false;
        }
    }
    return true;
}
