/*
 * Runs the life of the television overlay: takes a request, loads its record and builds one card
 * from the result. start() resets the state and launches loadRecord() or loadV2() for kinds that
 * need loading; each writes its answer into shared members and calls rebuild(). That queues
 * build(), which replaces the whole card from m_config and the loaded state. The request's pointer
 * ties this together: setConfig() restarts when it differs, and a finished load drops its answer
 * when another request has taken over. A one-second ticker counts idle time down, and input resets
 * it through bump().
 */
#include "kits/tv_frame/modal.h"

#include "core/detach.h"
#include "core/json_read.h"
#include "core/timers.h"
#include "kits/tv_frame/chrome.h"
#include "kits/tv_frame/modal_items.h"
#include "kits/tv_frame/model_view.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_frame/tv_frame_style.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsSceneEvent>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// Values of VaduModalRequest::kind. Loading, card size and remote keys branch on them; a kind that
// start() does not know ends as failed.
const QString kModalTicket = QStringLiteral("ticket");
const QString kModalEvent = QStringLiteral("event");
const QString kModalClient = QStringLiteral("client");
const QString kModalInfo = QStringLiteral("info");
const QString kModalV2 = QStringLiteral("v2ticket");

} // namespace

// ---------------------------------------------------------------------------------------------
// Requests

VaduModalRequest::Ptr VaduModalRequest::ticket(qint64 id)
{
    // The constructor is private, so std::make_shared cannot reach it. The object is filled here
    // and becomes const once it is in a Ptr.
    auto *request = new VaduModalRequest;
    request->kind = kModalTicket;
    request->id = id;
    return Ptr(request);
}

VaduModalRequest::Ptr VaduModalRequest::event(qint64 id)
{
    auto *request = new VaduModalRequest;
    request->kind = kModalEvent;
    request->id = id;
    return Ptr(request);
}

VaduModalRequest::Ptr VaduModalRequest::client(const kjson::Object &map)
{
    return client(vadu_modal::Client::fromJson(map));
}

VaduModalRequest::Ptr VaduModalRequest::client(vadu_modal::Client card)
{
    auto *request = new VaduModalRequest;
    request->kind = kModalClient;
    request->clientCard = std::make_shared<const vadu_modal::Client>(std::move(card));
    // Read through clientCard, because `card` has been moved from.
    request->id = request->clientCard->id;
    return Ptr(request);
}

VaduModalRequest::Ptr VaduModalRequest::info(VaduV2Info info)
{
    auto *request = new VaduModalRequest;
    request->kind = kModalInfo;
    request->infoCard = std::make_shared<const VaduV2Info>(std::move(info));
    return Ptr(request);
}

VaduModalRequest::Ptr VaduModalRequest::v2ticket(qint64 id, VaduV2Ticket ticket)
{
    auto *request = new VaduModalRequest;
    request->kind = kModalV2;
    request->id = id;
    request->v2Ticket = std::make_shared<const VaduV2Ticket>(std::move(ticket));
    return Ptr(request);
}

// ---------------------------------------------------------------------------------------------
// The modal

VaduModal *vaduShowModal(QGraphicsItem *over, VaduModalConfig config)
{
    auto *modal = new VaduModal(std::move(config), over);
    modal->setZValue(1000);
    return modal;
}

VaduModal *vaduShowModal(VaduFrame *frame, VaduModalConfig config)
{
    auto *modal = new VaduModal(std::move(config));
    modal->setZValue(1000);
    // Added without a parent item, so the scene owns it until it is deleted.
    frame->scene()->addItem(modal);
    return modal;
}

VaduModal::VaduModal(VaduModalConfig config, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_config(std::move(config)),
      m_contentScroll(new VaduScroller(Qt::Vertical, 180, this)),
      m_stripScroll(new VaduScroller(Qt::Horizontal, 200, this))
{
    // Lets sceneEventFilter() see events of the card's items before they do, so that activity deep
    // in the card restarts the idle countdown.
    setFiltersChildEvents(true);
    setAcceptHoverEvents(true);
    auto *dim = new VaduModalBox(
        boundingRect(), QColor::fromRgba(tv_frame_style::kVaduModalDimBlackAlpha70), 0, this);
    dim->setAcceptHoverEvents(true);
    dim->setOnTap([this] {
        if (m_config.onClose)
            m_config.onClose();
    });
    dim->setCursor(Qt::ArrowCursor);
    dim->setObjectName(QStringLiteral("vadu-modal-dim"));
    m_dim = dim;
    start();
    m_ticker = KTimers::make(this);
    m_ticker->setInterval(std::chrono::seconds(1));
    connect(m_ticker, &KTimer::timeout, this, &VaduModal::tick);
    m_ticker->start();
    // The first frame already shows what needs no loading.
    flush();
}

VaduModal::~VaduModal()
{
    if (m_ticker)
        m_ticker->stop();
    // Cuts the scrollers' signals first, so that a late one cannot reach a half-destroyed modal.
    m_contentScroll->disconnect();
    m_stripScroll->disconnect();
}

QRectF VaduModal::boundingRect() const
{
    return {0, 0, m_config.metrics.w, m_config.metrics.h};
}

void VaduModal::setConfig(VaduModalConfig config)
{
    // Compared before the move below. A new object with the same kind and id still restarts; the
    // same object with new metrics keeps tab, page and cursor.
    const bool restart = config.request.get() != m_config.request.get();
    if (config.metrics.w != m_config.metrics.w || config.metrics.h != m_config.metrics.h) {
        // Must run before m_config changes, as boundingRect() reads the size from there.
        prepareGeometryChange();
        static_cast<VaduModalBox *>(m_dim)->setRect(
            QRectF(0, 0, config.metrics.w, config.metrics.h));
    }
    m_config = std::move(config);
    if (restart)
        start();
    else
        rebuild();
}

QString VaduModal::t(const QString &key) const
{
    return m_config.t ? m_config.t(key) : key;
}

// Compact kinds get a smaller card that shrinks to its content in build(). Having no request
// counts as not compact.
bool VaduModal::compact() const
{
    const QString kind = m_config.request ? m_config.request->kind : QString();
    return kind == kModalClient || kind == kModalEvent || kind == kModalInfo;
}

bool VaduModal::current(const VaduModalRequest::Ptr &request) const
{
    return m_config.request.get() == request.get();
}

// The state is reset before the load is launched, because a QCoro task runs at once up to its
// first suspension and may already write its result.
void VaduModal::start()
{
    bump();
    const VaduModalRequest::Ptr request = m_config.request;
    const QString kind = request ? request->kind : QString();
    takeDetail(std::nullopt);
    m_event.reset();
    m_loaded = nullptr;
    m_loading = kind != kModalClient && kind != kModalInfo;
    m_failed = false;
    m_tab = 0;
    m_index = 0;
    m_cursor = 0;
    m_page = 1;
    rebuild();
    if (kind == kModalV2) {
        kDetach(loadV2(request), QStringLiteral("loading an order of the television modal"));
    } else if (kind == kModalTicket || kind == kModalEvent) {
        kDetach(loadRecord(request), QStringLiteral("loading a record of the television modal"));
    } else if (kind != kModalClient && kind != kModalInfo) {
        // No request or an unknown kind: nothing will arrive, so loading ends here. The build
        // queued above has not run yet and will show the failure.
        m_loading = false;
        m_failed = true;
    }
}

// The request is taken by value, so the coroutine keeps it alive. Config values are copied out
// before the wait, since setConfig() may replace them meanwhile.
QCoro::Task<> VaduModal::loadRecord(VaduModalRequest::Ptr request)
{
    QPointer<VaduModal> self(this);
    VaduSource *source = m_config.source;
    const QString lang = m_config.lang;
    const bool isEvent = request->kind == kModalEvent;
    const qint64 id = request->id;
    QCoro::Task<std::optional<std::optional<kjson::Object>>> call =
        vaduModalAttempt<std::optional<kjson::Object>>([source, isEvent, id, lang] {
            if (!source)
                throw VaduUnsupportedError(isEvent ? "event" : "detail");
            return isEvent ? source->event(id, lang) : source->detail(id, lang);
        });
    std::optional<std::optional<kjson::Object>> answer = co_await std::move(call);
    // `self` is tested first: if the modal was deleted during the wait, current() would read a
    // destroyed object.
    if (!self || !current(request))
        co_return;
    m_loading = false;
    // A failed call and an answer of none both fail.
    m_failed = !answer || !*answer;
    if (!m_failed) {
        if (isEvent) {
            m_event = vadu_modal::Event::fromJson(**answer);
        } else {
            // Parsed before the move below empties the answer; takeDetail() leaves m_order alone
            // when it is given a detail.
            m_order = vadu_modal::Order::fromJson(**answer);
            takeDetail(std::move(*answer));
        }
    }
    rebuild();
    // The rebuild is only queued, so ensure() runs before the card with the new files is built.
    if (m_detail && !drawings().isEmpty())
        ensure();
}

// Replaces the record, its files and its id together, so that they cannot come from different
// records.
void VaduModal::takeDetail(std::optional<kjson::Object> detail)
{
    m_detail = std::move(detail);
    if (!m_detail)
        m_order.reset();
    m_files = m_detail ? vadu_modal::File::listOf(*m_detail) : QList<vadu_modal::File>{};
    m_detailId = m_detail ? kjson::integerOrHex(*m_detail, "id") : 0;
}

// Like loadRecord(), but the view decides the value's shape. A null value counts as failed; one
// without an object under "detail" succeeds and leaves the modal without files.
QCoro::Task<> VaduModal::loadV2(VaduModalRequest::Ptr request)
{
    QPointer<VaduModal> self(this);
    const std::shared_ptr<const VaduV2Ticket> ticket = request->v2Ticket;
    QCoro::Task<std::optional<kjson::Value>> call = vaduModalAttempt<kjson::Value>([ticket] {
        if (!ticket || !ticket->load)
            throw VaduUnsupportedError("load");
        return ticket->load();
    });
    const std::optional<kjson::Value> answer = co_await std::move(call);
    if (!self || !current(request))
        co_return;
    m_loading = false;
    m_failed = !answer || answer->is_null();
    if (answer) {
        const kjson::Value &value = *answer;
        m_loaded = value;
        const kjson::Value *detail = value.is_object() ? kjson::at(value, "detail") : nullptr;
        if (detail && detail->is_object())
            takeDetail(detail->as_object());
    }
    rebuild();
    if (m_detail && !drawings().isEmpty())
        ensure();
}

// Rounds idleMs to seconds, at least 1: 90000 gives 90, 1500 gives 2, and 200 is raised to 1000
// and gives 1. A count that is already full is left alone, so a stream of hover moves does not
// emit idleChanged each time.
int VaduModal::bump()
{
    const qint64 ms = std::max<qint64>(1000, m_config.idleMs);
    const int seconds = int(std::lround(double(ms) / 1000.0));
    if (seconds != m_idle)
        setIdle(seconds);
    return m_idle;
}

QString VaduModal::idleText() const
{
    return m_config.fmt ? m_config.fmt(QStringLiteral("m_idle"), m_idle)
                        : t(QStringLiteral("m_idle"))
                              .replace(QStringLiteral("{n}"), QString::number(m_idle));
}

void VaduModal::setIdle(int seconds)
{
    m_idle = seconds;
    // Changed in place, without a rebuild. The pointer may be null, as build() clears it along
    // with the old card.
    if (m_idleText)
        m_idleText->setText(idleText());
    Q_EMIT idleChanged(m_idle);
}

// The count stops at 1: a tick at 2 shows 1, and the next one asks the host to close.
void VaduModal::tick()
{
    if (m_idle > 1) {
        setIdle(m_idle - 1);
        return;
    }
    // Asked again each second until the host removes the modal.
    if (m_config.onClose) {
        // A copy, because the host may delete the modal, and m_config with it, while the callback
        // runs.
        const std::function<void()> onClose = m_config.onClose;
        onClose();
    }
}

void VaduModal::scrollBy(double rows)
{
    if (!m_contentScroll->attached())
        return;
    // Starts from the scroller's target rather than its present position, so quick key presses add
    // up.
    m_contentScroll->animateTo(m_contentScroll->target() + rows * m_config.metrics.row());
}

bool VaduModal::remote(VaduKey key)
{
    bump();
    const QString kind = m_config.request ? m_config.request->kind : QString();
    if (kind == kModalClient) {
        const QList<vadu_modal::ClientItem> &items = m_config.request->clientCard->items;
        if (key == VaduKey::up) {
            m_cursor = std::max(m_cursor - 1, 0);
        } else if (key == VaduKey::down) {
            // With 3 items the cursor stops at 2; with none, size - 1 is -1 and the outer max
            // brings it back to 0.
            m_cursor = std::max(0, std::min(m_cursor + 1, int(items.size()) - 1));
        } else if (key == VaduKey::ok && !items.isEmpty() && m_config.onOpen) {
            const vadu_modal::ClientItem &item =
                items[std::clamp(m_cursor, 0, int(items.size()) - 1)];
            // Copied as in tick(), since opening may replace or delete this modal; nothing after
            // the call touches a member.
            const std::function<void(VaduModalRequest::Ptr)> onOpen = m_config.onOpen;
            onOpen(VaduModalRequest::ticket(item.id));
        }
        return true;
    }
    switch (key) {
    case VaduKey::up:
    case VaduKey::down:
        if (kind == kModalTicket || kind == kModalEvent || kind == kModalV2 || kind == kModalInfo)
            scrollBy(key == VaduKey::up ? -2 : 2);
        break;
    case VaduKey::left:
    case VaduKey::right:
        // The files come from the detail, so a view-defined order without one has nothing to step
        // through.
        if (kind == kModalTicket || (kind == kModalV2 && m_detail))
            step(key == VaduKey::left ? -1 : 1);
        break;
    case VaduKey::ok:
        if (kind == kModalTicket && m_detail) {
            selectTab((m_tab + 1) % 3);
        } else if (kind == kModalV2) {
            const qsizetype count = v2Tabs().size();
            // Also keeps the modulo from dividing by zero when v2Tabs() is empty, as it is during
            // loading.
            if (count >= 2)
                selectTab(int((m_tab + 1) % count));
        }
        break;
    case VaduKey::back:
        break;
    }
    return true;
}

void VaduModal::selectTab(int tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    rebuild();
}

// Asks the view afresh on each call. After a failed load its function is still called, with a null
// detail and a null value, so it must accept both.
QList<VaduV2Tab> VaduModal::v2Tabs() const
{
    if (!m_config.request || !m_config.request->v2Ticket || !m_config.request->v2Ticket->tabs ||
        m_loading)
        return {};
    const kjson::Object *detail = m_detail ? &*m_detail : nullptr;
    return m_config.request->v2Ticket->tabs(detail, m_loaded);
}

qint64 VaduModal::detailId() const
{
    return m_detailId;
}

bool VaduModal::sceneEventFilter(QGraphicsItem *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneHoverEnter:
    case QEvent::GraphicsSceneHoverMove:
    case QEvent::GraphicsSceneWheel:
    case QEvent::TouchBegin:
        bump();
        break;
    default:
        break;
    }
    // The filter only watches; false lets the event go on to its item.
    return false;
}

bool VaduModal::sceneEvent(QEvent *event)
{
    // The modal's own events do not pass its child filter, so they are counted as activity here.
    sceneEventFilter(this, event);
    return QGraphicsObject::sceneEvent(event);
}

// Several calls in one turn give one build. With `this` as context, Qt drops the queued call if
// the modal is deleted first; the lambda tests m_pending again because flush() may have built
// already.
void VaduModal::rebuild()
{
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_pending)
                build();
        },
        Qt::QueuedConnection);
}

void VaduModal::flush()
{
    if (m_pending)
        build();
}

QRectF VaduModal::cardRect() const
{
    return m_card ? m_card->mapRectToParent(m_card->boundingRect()) : QRectF();
}

void VaduModal::build()
{
    // Cleared first, so that a rebuild() asked for during the build is queued instead of lost.
    m_pending = false;
    ++m_builds;
    // The model view and the page image live on across builds while they show the same thing.
    if (m_model)
        m_model->setParentItem(this);
    if (m_zoomItem)
        m_zoomItem->setParentItem(this);
    m_idleText = nullptr;
    m_chips.clear();
    delete m_card;
    m_card = nullptr;

    const VaduMetrics &metrics = m_config.metrics;
    const double W = metrics.w;
    const double H = metrics.h;
    static_cast<VaduModalBox *>(m_dim)->setRect(QRectF(0, 0, W, H));
    const bool small = compact();
    // At 1920 × 1080 a compact card is min(1766.4, 1100) = 1100 wide and at most 928.8 high; the
    // large one is 1800 × 1000.
    const qreal width = small ? std::min(0.92 * W, 1100.0) : std::min(0.96 * W, 1800.0);
    const qreal maxHeight = small ? 0.86 * H : std::min(0.94 * H, 1000.0);

    auto *card = new VaduModalBox(QRectF(0, 0, width, maxHeight), Qt::white, 18, this);
    card->setObjectName(QStringLiteral("vadu-modal-card"));
    card->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    card->setAcceptHoverEvents(true);
    auto *shadow = new QGraphicsDropShadowEffect;
    shadow->setBlurRadius(48);
    shadow->setOffset(0, 16);
    shadow->setColor(QColor::fromRgba(tv_frame_style::kVaduModalBuildBlackAlpha35));
    card->setGraphicsEffect(shadow);
    // A card swallows presses so that they do not reach the dim layer behind it.
    card->setOnTap([] {});
    card->setCursor(Qt::ArrowCursor);
    m_card = card;

    const qreal headHeight = buildHead(card, width);
    const qreal footHeight = 68;
    const qreal bodyRoom = maxHeight - headHeight - footHeight;
    auto *body = new VaduModalBox(QRectF(), Qt::transparent, 0, card);
    body->setPos(0, headHeight);
    qreal bodyHeight = bodyRoom;
    if (small) {
        // The compact card takes only the room its body needs.
        m_bodyUsed = 0;
        // The negative height means "grow up to this much", as for a VaduPart.
        buildBody(body, QRectF(0, 0, width, -bodyRoom));
        // With a compact maximum of 928.8 and a head of 100, bodyRoom is 760.8: a body of 80 gets
        // 120, while one of 400 keeps 400 and the card becomes 568 high.
        bodyHeight = std::clamp<qreal>(m_bodyUsed, 120, bodyRoom);
    } else {
        buildBody(body, QRectF(0, 0, width, bodyRoom));
    }
    const qreal height = headHeight + bodyHeight + footHeight;
    card->setRect(QRectF(0, 0, width, height));
    // Built after the body, because its top depends on the body's final height.
    buildFoot(card, width, headHeight + bodyHeight);
    card->setPos((W - width) / 2, (H - height) / 2);

    // Still a child of the modal means that the new card did not take it over. The QPointer turns
    // null by itself after the delete.
    if (m_model && m_model->parentItem() == this)
        delete m_model;
    if (m_zoomItem && m_zoomItem->parentItem() == this)
        delete m_zoomItem;
    Q_EMIT built();
}
