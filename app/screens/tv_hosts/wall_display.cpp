/*
 * Keeps an unattended display loaded from one endpoint and draws it as a graphics scene. `start`
 * asks for the first load and starts the tick. `load` checks an answer, stores it, sets the
 * refresh timer and hands over to `applyAnswer`, while `loadEnded` turns a failure into a stale
 * mark or, before any answer, into a retry timer. In `KWallScene`, `rebuild` queues one `flush`,
 * which runs `build`, and `takeBuild` merges newly built items into those on screen. Timers, keys
 * and language changes all load through `requestLoad`, which lets one load run at a time.
 */
#include "screens/tv_hosts/wall_display.h"
#include "screens/tv_hosts/model/wall_texts.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/media_cache.h"
#include "core/timers.h"
#include "core/wall_clock.h"
#include "foundation/tv_lang.h"
#include "kits/tv_frame/tv_frame.h"
#include "ui/kit/panes.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/navigator.h"
#include "ui/timers/screen_periodic.h"

#include <QApplication>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>

#include <cmath>
#include <stdexcept>

namespace wall_display {

/// What a page answer that fails the check throws: shown as the shared failure text.
class InvalidAnswer final : public std::runtime_error {
public:
    InvalidAnswer() : std::runtime_error("invalid") {}
};

} // namespace wall_display

KWallDisplay::KWallDisplay(QString endpoint, const QString &className, QWidget *parent)
    : QWidget(parent), m_endpoint(std::move(endpoint)), m_lang(KTvLang::initial()),
      m_cycle(new KLoadCycle(this, [this](KLoadTicket t) { return load(t); })),
      m_busy(new KLoading(this))
{
    setObjectName(className);
    setFocusPolicy(Qt::StrongFocus);
    // The cycle itself stays quiet about a failed reload; `loadEnded` marks the shown answer as
    // stale instead.
    m_cycle->setReloadFailure(KReloadFailure::Silent);
    m_cycle->setBusyView(m_busy);
    connect(m_cycle, &KLoadCycle::finished, this, &KWallDisplay::loadEnded);
    // Every press on the display, whatever control lies under it.
    qApp->installEventFilter(this);
}

KWallDisplay::~KWallDisplay()
{
    // Taken off first, so that events sent while the base class tears down the children no longer
    // pass through this object.
    qApp->removeEventFilter(this);
}

void KWallDisplay::start(std::chrono::milliseconds tick)
{
    requestLoad(true);
    m_ticker = screenPeriodic(this, tick, [this](KScreenTimer *) { onTick(); });
}

void KWallDisplay::setScreenLang(const QString &code)
{
    if (code == m_lang)
        return;
    m_lang = code;
    // A load started here counts as a first one, so the refresh timer is made anew with the period
    // of the new answer.
    requestLoad(true);
}

void KWallDisplay::refresh()
{
    requestLoad(false);
}

// Like `refresh`, but tells the caller whether a load was started. False means one was already
// under way.
bool KWallDisplay::requestLoadNow()
{
    if (m_cycle->isLoading())
        return false;
    requestLoad(false);
    return true;
}

void KWallDisplay::requestLoad(bool first)
{
    if (m_cycle->isLoading())
        return;
    // Set only after the check above, so a dropped request leaves no flag behind for a later load.
    m_nextFirst = first;
    m_cycle->reload();
}

QCoro::Task<void> KWallDisplay::load(KLoadTicket ticket)
{
    // The flag is used up here, so a load that the cycle starts without `requestLoad` counts as
    // not first.
    const bool first = m_nextFirst;
    m_nextFirst = false;
    loadStarting();
    kjson::Object query;
    addQuery(query);
    // Set after `addQuery`, so the display's language wins over an entry of the same name added
    // there.
    query["screen_lang"] = kjson::jstr(m_lang);
    QCoro::Task<kjson::Object> request = KApi::instance().get(m_endpoint, std::move(query));
    kjson::Object answer = co_await std::move(request);
    // Comes straight after the wait, before any member is touched: an answer whose ticket has
    // lapsed must change nothing.
    if (!ticket)
        co_return;
    WallAnswer read = WallAnswer::fromJson(std::move(answer));
    // Checked before it is stored. A throw here leaves the previous answer in place and ends the
    // load as a failure.
    checkAnswer(read);
    m_answer = std::move(read);
    m_hasAnswer = true;
    m_stale = false;
    const qint64 serverNow = m_answer.serverNowMs;
    // Server time minus local time: a server at 1005000 and a local clock at 1000000 give +5000,
    // which `japanNow` adds back. An answer without a positive server time resets the offset to 0.
    m_clockOffsetMs = serverNow > 0 ? serverNow - KWallClock::nowMs() : 0;
    if (m_retrier) {
        m_retrier->cancel();
        m_retrier->deleteLater();
    }
    // An ordinary refresh keeps the running timer and its period, even if its answer names another
    // one. Only a first load, or the lack of a timer, sets the period. A self-paced display gets
    // no timer here.
    if (!m_selfPaced && (first || !m_refresher)) {
        if (m_refresher) {
            m_refresher->cancel();
            m_refresher->deleteLater();
        }
        m_periodMs = refreshPeriodOf(m_answer);
        m_refresher = screenPeriodic(this, std::chrono::milliseconds(m_periodMs),
                                     [this](KScreenTimer *) { requestLoad(false); });
    }
    // Runs last, so it sees the new answer, clock offset and period together, with the stale mark
    // already cleared.
    applyAnswer();
}

void KWallDisplay::loadEnded(bool ok)
{
    if (ok)
        return;
    if (m_hasAnswer) {
        // `staleChanged` runs only on the step from fresh to stale, not on each further failure.
        // There is no such call on the way back, which `applyAnswer` covers.
        if (!m_stale) {
            m_stale = true;
            staleChanged();
        }
        return;
    }
    // Unattended: the error pane would wait for a press that never comes.
    if (!m_retrier && !m_selfPaced)
        m_retrier = screenPeriodic(this, kRetryPeriod, [this](KScreenTimer *) {
            // The timer goes on until `load` succeeds and cancels it. Ticks at which the cycle
            // shows no failure are skipped.
            if (m_cycle->showsFailure())
                requestLoad(true);
        });
}

void KWallDisplay::checkAnswer(const WallAnswer &answer) const
{
    if (!answer.ok)
        throw wall_display::InvalidAnswer();
}

qint64 KWallDisplay::refreshPeriodOf(const WallAnswer &answer) const
{
    // The server may ask for a longer period but not a shorter one than the minimum: a `refreshMs`
    // of 0 gives `kWallMinPeriodMs`.
    return std::max(kWallMinPeriodMs, answer.refreshMs);
}

// Returns 0 when no refresh timer is running, whatever period was set last.
qint64 KWallDisplay::refreshPeriodMs() const
{
    return m_refresher && m_refresher->isActive() ? m_periodMs : 0;
}

QDateTime KWallDisplay::japanNow() const
{
    const qint64 ms = KWallClock::nowMs() + m_clockOffsetMs;
    // Nine hours are added to a UTC value, so its date and clock fields read as Japan time: 20:00
    // UTC becomes 05:00 the next day. The result is still labelled UTC, so converting it to
    // another zone would shift it wrongly.
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).addSecs(9 * 3600);
}

QLocale KWallDisplay::localeOf(const QString &lang)
{
    return wall_texts::localeOf(lang);
}

QString KWallDisplay::numIn(double value, const QString &lang)
{
    return wall_texts::number(value, lang);
}

QString KWallDisplay::shortDateIn(const QString &ymd, const QString &lang)
{
    return wall_texts::shortDate(ymd, lang);
}

bool KWallDisplay::pressCounts(QWidget *, QPointF) const
{
    return true;
}

void KWallDisplay::leave()
{
    KNavigator *navigator = KNavigator::of(this);
    QWidget *top = navigator ? navigator->top() : nullptr;
    // Pops only if this display is, or lies in, the top page and another page is below it. A
    // display at the root stays, and Escape never closes a page that covers it.
    if (navigator && navigator->depth() > 1 && top && (top == this || top->isAncestorOf(this)))
        navigator->pop();
}

bool KWallDisplay::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The filter sees the events of the whole application, including those sent to window objects
    // that are not widgets. The type check must come before the cast below.
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
         type == QEvent::TouchBegin) &&
        watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (widget == this || isAncestorOf(widget)) {
            QPointF pos;
            if (type == QEvent::TouchBegin) {
                const auto *touch = static_cast<QTouchEvent *>(event);
                if (!touch->points().isEmpty())
                    pos = touch->points().constFirst().position();
            } else {
                pos = static_cast<QMouseEvent *>(event)->position();
            }
            // The position is in the receiver's own coordinates, so the two go together. The press
            // is only observed: the event goes on to the control under it.
            if (pressCounts(widget, pos))
                onPress();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KWallDisplay::keyPressEvent(QKeyEvent *event)
{
    // F5 works with any modifiers, while R needs Ctrl alone, so Ctrl+Shift+R goes on to the base
    // class.
    if (event->key() == Qt::Key_F5 ||
        (event->key() == Qt::Key_R && event->modifiers() == Qt::ControlModifier)) {
        refresh();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

void KWallDisplay::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The display's keys (F5, Escape) work without a click first.
    if (!isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
}

void KWallDisplay::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize side(48, 48);
    // Centres the 48 by 48 indicator: at 1920 by 1080 the centre is (959, 539), which puts its
    // corner at (935, 515).
    m_busy->setGeometry(QRect(rect().center() - QPoint(side.width() / 2, side.height() / 2), side));
}

// ---- KWallScene

namespace {

/// What `item` draws by itself (not its children) with its place, its transformations and its
/// number of children; false when the item cannot tell.
bool ownLook(const QGraphicsItem *item, V2PaintKey &key)
{
    const auto *keyed = dynamic_cast<const VaduPaintKeyed *>(item);
    // An item without a paint key, or with a graphics effect, can't be compared and is therefore
    // always replaced.
    if (!keyed || item->graphicsEffect())
        return false;
    key.add(typeid(*item).hash_code());
    key.add(item->isVisible());
    key.add(item->pos());
    key.add(item->transformOriginPoint());
    for (const qreal value : {item->zValue(), item->opacity(), item->scale(), item->rotation()})
        key.add(value);
    key.add(int(item->flags()));
    const QTransform t = item->transform();
    for (const qreal value :
         {t.m11(), t.m12(), t.m13(), t.m21(), t.m22(), t.m23(), t.m31(), t.m32(), t.m33()})
        key.add(value);
    // `takeItem` relies on this count: equal keys mean equally long child lists, so one index
    // serves both.
    key.add(item->childItems().size());
    return keyed->paintKey(key);
}

bool sameLook(const QGraphicsItem *shown, const QGraphicsItem *fresh)
{
    V2PaintKey a;
    V2PaintKey b;
    return ownLook(shown, a) && ownLook(fresh, b) && a.bytes() == b.bytes();
}

/// The tap a box was given (the box keeps it to itself: this reads it as a kind of box).
struct TapOf final : V2Box {
    // Naming the member through `TapOf` passes the access check, yet the resulting member pointer
    // belongs to the base type, so it applies to a plain `V2Box` without a cast.
    static const std::function<void()> &of(const V2Box &box) { return box.*(&TapOf::m_onTap); }
};

/// `shown` stays for `fresh`: it takes what the fresh item answers to besides its drawing.
void takeRole(QGraphicsItem *shown, const QGraphicsItem *fresh)
{
    QGraphicsObject *to = shown->toGraphicsObject();
    const QGraphicsObject *from = const_cast<QGraphicsItem *>(fresh)->toGraphicsObject();
    if (to && from) {
        if (to->objectName() != from->objectName())
            to->setObjectName(from->objectName());
        for (const QByteArray &name : to->dynamicPropertyNames()) {
            // An invalid variant removes a dynamic property, so nothing from an earlier build
            // lingers on the kept item.
            if (!from->property(name.constData()).isValid())
                to->setProperty(name.constData(), QVariant());
        }
        for (const QByteArray &name : from->dynamicPropertyNames()) {
            const QVariant value = from->property(name.constData());
            if (to->property(name.constData()) != value)
                to->setProperty(name.constData(), value);
        }
    }
    if (shown->toolTip() != fresh->toolTip())
        shown->setToolTip(fresh->toolTip());
    auto *box = dynamic_cast<V2Box *>(shown);
    const auto *freshBox = dynamic_cast<const V2Box *>(fresh);
    // Either box being tappable is enough, so a box that has lost its tap also takes over the
    // fresh box's state. Handlers are replaced even when the drawing is the same, since the fresh
    // one may have captured newer data.
    if (box && freshBox && (box->tappable() || freshBox->tappable()))
        box->setOnTap(TapOf::of(*freshBox));
}

/// Keeps `shown` for `fresh` where they draw the same, down their children place by place;
/// elsewhere the fresh item takes the shown one's place.
void takeItem(QGraphicsScene *scene, QGraphicsItem *shown, QGraphicsItem *fresh,
              KWallScene::KeptItems &kept)
{
    if (!sameLook(shown, fresh)) {
        if (QGraphicsItem *parent = shown->parentItem())
            fresh->setParentItem(parent);
        else
            scene->addItem(fresh);
        // Both must be siblings by now, hence the reparenting first. With children A, B, C and a
        // changed B, the new B goes directly before the old one, which is then deleted, so the
        // order stays A, B, C.
        fresh->stackBefore(shown);
        delete shown;
        return;
    }
    takeRole(shown, fresh);
    kept.insert(fresh, shown);
    // Both lists are copies, so children replaced or moved during the loop do not shift the
    // indexes.
    const QList<QGraphicsItem *> shownChildren = shown->childItems();
    const QList<QGraphicsItem *> freshChildren = fresh->childItems();
    for (qsizetype i = 0; i < shownChildren.size(); ++i)
        takeItem(scene, shownChildren[i], freshChildren[i], kept);
}

} // namespace

KWallScene::KWallScene(QString endpoint, const QString &className, const QString &viewName,
                       QString pauseName, const QColor &ground, QWidget *parent)
    : KWallDisplay(std::move(endpoint), className, parent), m_view(new QGraphicsView(this)),
      m_scene(new QGraphicsScene(this)), m_pauseName(std::move(pauseName))
{
    m_view->setObjectName(viewName);
    m_view->setScene(m_scene);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    m_view->setBackgroundBrush(ground);
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_view->setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    // The view never takes the keyboard focus, which leaves F5 and Escape to the display's own key
    // handler.
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->hide();
}

QGraphicsObject *KWallScene::item(const QString &name) const
{
    // The scene lists its items topmost first, so of several items with the same name the topmost
    // is returned.
    for (QGraphicsItem *entry : m_scene->items()) {
        QGraphicsObject *object = entry->toGraphicsObject();
        if (object && object->objectName() == name)
            return object;
    }
    return nullptr;
}

QString KWallScene::textOf(const QString &name) const
{
    auto *line = qobject_cast<V2Text *>(item(name));
    return line ? line->text() : QString();
}

void KWallScene::rebuild()
{
    if (m_pending)
        return;
    m_pending = true;
    // Queued, so several requests before control returns to the event loop end in one build.
    QMetaObject::invokeMethod(this, &KWallScene::flush, Qt::QueuedConnection);
}

void KWallScene::flush()
{
    if (!m_pending)
        return;
    // Cleared before building, so a `rebuild` asked for from within `build` queues another pass
    // instead of being lost.
    m_pending = false;
    build();
}

void KWallScene::takeBuild(const QList<QGraphicsItem *> &fresh, KeptItems &kept)
{
    kept.clear();
    // Merging needs the same non-zero number of roots, each still alive and each fresh one a
    // graphics object. Otherwise, as with an empty build, the scene is emptied and filled again.
    bool matches = m_roots.size() == fresh.size() && !fresh.isEmpty();
    for (qsizetype i = 0; matches && i < fresh.size(); ++i)
        matches = m_roots[i] && fresh[i]->toGraphicsObject();
    if (matches) {
        for (qsizetype i = 0; i < fresh.size(); ++i) {
            QGraphicsItem *shown = m_roots[i];
            takeItem(m_scene, shown, fresh[i], kept);
            // A kept root makes its fresh twin redundant. Deleting the twin also deletes its
            // matched children, while the changed ones have already moved to the shown tree.
            // Pointers taken during the build must therefore be looked up in `kept`, whose keys
            // may be gone by now.
            if (kept.contains(fresh[i]))
                delete fresh[i];
            else
                m_roots[i] = fresh[i]->toGraphicsObject();
        }
        return;
    }
    // Every item goes and new ones come: the view repaints itself whole once, instead of
    // joining each removed and added item's box into a region. The scene still takes in each
    // item's change (so later repaints cover what changes only); the view goes back to
    // repainting what changed once the scene has handed it this build's changes (queued after
    // them).
    if (m_view->viewportUpdateMode() != QGraphicsView::FullViewportUpdate) {
        m_view->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
        QMetaObject::invokeMethod(
            m_view,
            [view = m_view] { view->setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate); },
            Qt::QueuedConnection);
    }
    m_scene->clear();
    m_roots.clear();
    for (QGraphicsItem *item : fresh) {
        m_scene->addItem(item);
        // A root that is no graphics object is stored as null, which makes the next build take the
        // full path again.
        m_roots.append(item->toGraphicsObject());
    }
}

void KWallScene::takeLogo(const QString &url)
{
    // The same URL loads nothing again, so this may be called with each answer.
    if (url == m_logoUrl)
        return;
    m_logoUrl = url;
    m_logo = QImage();
    if (url.isEmpty())
        return;
    // A path such as "/a.png" gets the base URL in front; other URLs are used as they are.
    const QString full = url.startsWith(QLatin1Char('/')) ? KConfig::baseUrl() + url : url;
    // The lambda captures nothing and takes its values as parameters, because the coroutine frame
    // keeps parameters but not the captures of a temporary lambda.
    kDetach(
        [](QPointer<KWallScene> self, QString wanted, QString link) -> QCoro::Task<void> {
            const KCachedImage provider(link, {}, 210);
            try {
                QCoro::Task<QImage> loading = provider.load();
                QImage image = co_await std::move(loading);
                // The display may have closed, or another logo been requested, during the wait; a
                // late image is then dropped.
                if (!self || self->m_logoUrl != wanted)
                    co_return;
                self->m_logo = std::move(image);
                self->rebuild();
            } catch (...) {
            }
        }(QPointer<KWallScene>(this), url, full),
        QStringLiteral("wall display logo"));
}

void KWallScene::staleChanged()
{
    rebuild();
}

bool KWallScene::pressCounts(QWidget *receiver, QPointF pos) const
{
    // The pause button acts on the state it showed: its own press does not hold the display.
    if (receiver != m_view->viewport())
        return true;
    // Walks up from the topmost item under the press, since that may be a child drawn inside the
    // pause button.
    for (QGraphicsItem *at = m_view->itemAt(pos.toPoint()); at; at = at->parentItem()) {
        const QGraphicsObject *object = at->toGraphicsObject();
        if (object && object->objectName() == m_pauseName)
            return false;
    }
    return true;
}

void KWallScene::resizeEvent(QResizeEvent *event)
{
    KWallDisplay::resizeEvent(event);
    m_view->setGeometry(rect());
    // Before the first answer there is nothing to lay out, so only the view's size changes.
    if (hasAnswer())
        rebuild();
}
