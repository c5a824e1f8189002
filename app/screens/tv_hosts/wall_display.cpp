#include "screens/tv_hosts/wall_display.h"
#include "screens/tv_hosts/model/wall_texts.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/media_cache.h"
#include "core/timers.h"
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
    m_cycle->setReloadFailure(KReloadFailure::Silent);
    m_cycle->setBusyView(m_busy);
    connect(m_cycle, &KLoadCycle::finished, this, &KWallDisplay::loadEnded);
    // Every press on the display, whatever control lies under it.
    qApp->installEventFilter(this);
}

KWallDisplay::~KWallDisplay()
{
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
    requestLoad(true);
}

void KWallDisplay::refresh()
{
    requestLoad(false);
}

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
    m_nextFirst = first;
    m_cycle->reload();
}

QCoro::Task<void> KWallDisplay::load(KLoadTicket ticket)
{
    const bool first = m_nextFirst;
    m_nextFirst = false;
    loadStarting();
    kjson::Object query;
    addQuery(query);
    query["screen_lang"] = kjson::jstr(m_lang);
    QCoro::Task<kjson::Object> request = KApi::instance().get(m_endpoint, std::move(query));
    const kjson::Object answer = co_await std::move(request);
    if (!ticket)
        co_return;
    WallAnswer read = WallAnswer::fromJson(answer);
    checkAnswer(read);
    m_answer = std::move(read);
    m_hasAnswer = true;
    m_stale = false;
    const qint64 serverNow = m_answer.serverNowMs;
    m_clockOffsetMs = serverNow > 0 ? serverNow - QDateTime::currentMSecsSinceEpoch() : 0;
    if (m_retrier) {
        m_retrier->cancel();
        m_retrier->deleteLater();
    }
    if (!m_selfPaced && (first || !m_refresher)) {
        if (m_refresher) {
            m_refresher->cancel();
            m_refresher->deleteLater();
        }
        m_periodMs = refreshPeriodOf(m_answer);
        m_refresher = screenPeriodic(this, std::chrono::milliseconds(m_periodMs),
                                     [this](KScreenTimer *) { requestLoad(false); });
    }
    applyAnswer();
}

void KWallDisplay::loadEnded(bool ok)
{
    if (ok)
        return;
    if (m_hasAnswer) {
        if (!m_stale) {
            m_stale = true;
            staleChanged();
        }
        return;
    }
    // Unattended: the error pane would wait for a press that never comes.
    if (!m_retrier && !m_selfPaced)
        m_retrier = screenPeriodic(this, kRetryPeriod, [this](KScreenTimer *) {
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
    return std::max(kWallMinPeriodMs, answer.refreshMs);
}

qint64 KWallDisplay::refreshPeriodMs() const
{
    return m_refresher && m_refresher->isActive() ? m_periodMs : 0;
}

QDateTime KWallDisplay::japanNow() const
{
    const qint64 ms = QDateTime::currentMSecsSinceEpoch() + m_clockOffsetMs;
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
    if (navigator && navigator->depth() > 1 && top && (top == this || top->isAncestorOf(this)))
        navigator->pop();
}

bool KWallDisplay::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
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
            if (pressCounts(widget, pos))
                onPress();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KWallDisplay::keyPressEvent(QKeyEvent *event)
{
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
    m_busy->setGeometry(QRect(rect().center() - QPoint(side.width() / 2, side.height() / 2), side));
}

// ---- KWallScene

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
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->hide();
}

QGraphicsObject *KWallScene::item(const QString &name) const
{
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
    QMetaObject::invokeMethod(this, &KWallScene::flush, Qt::QueuedConnection);
}

void KWallScene::flush()
{
    if (!m_pending)
        return;
    m_pending = false;
    build();
}

void KWallScene::takeLogo(const QString &url)
{
    if (url == m_logoUrl)
        return;
    m_logoUrl = url;
    m_logo = QImage();
    if (url.isEmpty())
        return;
    const QString full = url.startsWith(QLatin1Char('/')) ? KConfig::baseUrl() + url : url;
    kDetach(
        [](QPointer<KWallScene> self, QString wanted, QString link) -> QCoro::Task<void> {
            const KCachedImage provider(link, {}, 210);
            try {
                QCoro::Task<QImage> loading = provider.load();
                QImage image = co_await std::move(loading);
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
    if (hasAnswer())
        rebuild();
}
