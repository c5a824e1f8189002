#include "ui/runtime/navigator.h"

#include "ui/runtime/runtime_input.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/runtime_log.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QVariantAnimation>

namespace {

constexpr int kPushMs = KTheme::kDurationEnter;
constexpr int kPopMs = KTheme::kDurationMedium;

} // namespace

KNavigator::KNavigator(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    kEnsureBackButtonRouting();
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
    m_animation->stop();
    // The pages are deleted after this body runs; their `destroyed` must not reach a
    // half-destroyed navigator, and every waiting push ends with an empty result.
    for (auto &entry : m_entries) {
        if (entry.page)
            disconnect(entry.page, nullptr, this, nullptr);
        entry.done.complete(QVariant());
    }
    if (m_moving)
        disconnect(m_moving, nullptr, this, nullptr);
    m_entries.clear();
}

QCoro::Task<QVariant> KNavigator::push(QWidget *page)
{
    KCompletion<QVariant> done;
    addPage(page, done);
    co_return co_await done;
}

void KNavigator::addPage(QWidget *page, KCompletion<QVariant> done)
{
    if (!page) {
        done.complete(QVariant());
        return;
    }
    finishTransition();
    QWidget *below = top();
    Entry entry;
    entry.page = page;
    entry.done = done;
    if (below) {
        QWidget *focus = QApplication::focusWidget();
        if (focus && below->isAncestorOf(focus))
            entry.focusBelow = focus;
    }
    m_entries.push_back(std::move(entry));

    page->setParent(this);
    page->setAutoFillBackground(true);
    page->setGeometry(rect());
    connect(page, &QObject::destroyed, this, &KNavigator::removeDestroyed);
    page->show();
    page->raise();
    kFocusInto(page);

    Q_EMIT KRouteObserver::instance()->pushed(page);
    if (below)
        startTransition(page, below, true);
    notifyChanged();
}

bool KNavigator::pop(QVariant result)
{
    if (m_entries.size() < 2)
        return false;
    finishTransition();
    Entry entry = std::move(m_entries.back());
    m_entries.pop_back();
    QWidget *below = top();
    if (entry.page) {
        disconnect(entry.page, nullptr, this, nullptr);
        Q_EMIT KRouteObserver::instance()->popped(entry.page);
    }
    below->setGeometry(rect());
    below->show();
    if (entry.focusBelow)
        entry.focusBelow->setFocus(Qt::OtherFocusReason);
    else
        kFocusInto(below);
    entry.done.complete(std::move(result));
    if (entry.page)
        startTransition(entry.page, below, false);
    notifyChanged();
    return true;
}

void KNavigator::popToFirst()
{
    if (m_entries.size() < 2)
        return;
    // Pages between the first and the top leave without a transition; the top one slides out.
    finishTransition();
    while (m_entries.size() > 2) {
        Entry entry = std::move(m_entries[m_entries.size() - 2]);
        m_entries.erase(m_entries.end() - 2);
        if (entry.page) {
            disconnect(entry.page, nullptr, this, nullptr);
            Q_EMIT KRouteObserver::instance()->popped(entry.page);
            entry.page->hide();
            entry.page->deleteLater();
        }
        entry.done.complete(QVariant());
    }
    m_entries.back().focusBelow = nullptr;
    pop();
}

bool KNavigator::back()
{
    if (m_entries.empty())
        return false;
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
    for (QWidget *p = widget ? widget->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (auto *navigator = qobject_cast<KNavigator *>(p))
            return navigator;
    }
    return nullptr;
}

void KNavigator::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (const auto &entry : m_entries) {
        if (entry.page)
            entry.page->setGeometry(rect());
    }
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
    QWidget::keyPressEvent(event);
}

void KNavigator::removeDestroyed(QObject *page)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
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

void KNavigator::startTransition(QWidget *moving, QWidget *below, bool entering)
{
    m_moving = moving;
    m_below = below;
    m_entering = entering;
    const int duration = KMotion::ms(entering ? kPushMs : kPopMs);
    if (duration <= 0) {
        finishTransition();
        return;
    }
    moving->raise();
    placeMoving(0.0);
    m_animation->setDuration(duration);
    m_animation->start();
}

void KNavigator::placeMoving(double progress)
{
    if (!m_moving)
        return;
    const double shown = m_entering ? progress : 1.0 - progress;
    m_moving->move(static_cast<int>((1.0 - shown) * width()), 0);
}

void KNavigator::finishTransition()
{
    if (m_animation->state() == QAbstractAnimation::Running)
        m_animation->stop();
    QPointer<QWidget> moving = std::exchange(m_moving, nullptr);
    QPointer<QWidget> below = std::exchange(m_below, nullptr);
    if (m_entering) {
        if (moving)
            moving->move(0, 0);
        if (below && below != top())
            below->hide();
    } else if (moving) {
        moving->hide();
        moving->deleteLater();
    }
}

void KNavigator::notifyChanged()
{
    Q_EMIT stackChanged(top());
    Q_EMIT KRouteObserver::instance()->changed();
}

bool kIsTopmost(const QWidget *widget)
{
    if (!widget)
        return false;
    if (KOverlayHost::covers(widget))
        return false;
    const QWidget *child = widget;
    for (const QWidget *p = widget->parentWidget(); p; child = p, p = p->parentWidget()) {
        if (const auto *navigator = qobject_cast<const KNavigator *>(p)) {
            if (navigator->top() != child)
                return false;
        }
    }
    return true;
}

KRouteObserver *KRouteObserver::instance()
{
    static auto *observer = new KRouteObserver;
    return observer;
}
