/*
 * Runs a paged board of orders with two side blocks, narrowed by a status, a process and a typed
 * search. New data is read into one page object, from which the filters pick what is shown. Viewer
 * activity restarts an idle countdown that onTick() runs down; at its end the filters are cleared.
 * The search box and the picker are real widgets held in scene proxies: they are taken out before
 * the content is cleared and placed over their slots again afterwards. Times and the footer status
 * go through a shared live object, so a tick alone needs no rebuild.
 */
#include "kits/tv_factory/factory_v2_view.h"

#include "kits/tv_factory/factory_format.h"
#include "kits/tv_factory/factory_style.h"
#include "kits/tv_factory/tv_factory.h"
#include "kits/tv_frame/tv_frame.h"

#include <QComboBox>
#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <cmath>

namespace factory_v2 {

constexpr qint64 kIdleResumeDefaultMs = 30000;
constexpr int kSearchWidth = 180;

} // namespace factory_v2

using namespace factory_v2;

// The value of both m_status and m_process that filters nothing out; the four constants after it
// are block ids.
const QString FactoryV2View::kAll = QStringLiteral("all");
const QString FactoryV2View::kKpis = QStringLiteral("kpis");
const QString FactoryV2View::kOrders = QStringLiteral("orders");
const QString FactoryV2View::kNow = QStringLiteral("now");
const QString FactoryV2View::kAttention = QStringLiteral("attention");

FactoryV2View::FactoryV2View(TvV2Source *source, QString lang, VaduHost host,
                             TvV2Controller *controller, QWidget *parent)
    : V2View(source, std::move(lang), std::move(host), controller, parent), m_status(kAll),
      m_process(kAll), m_live(new LiveClock(this)), m_search(new QLineEdit)
{
    setObjectName(QStringLiteral("factory-v2"));
    connect(m_live, &LiveClock::relayAsked, this, [this] { refreshLines(); });
    m_search->setObjectName(QStringLiteral("fv2-search"));
    m_search->setFocusPolicy(Qt::ClickFocus);
    m_search->setClearButtonEnabled(true);
    m_search->setFixedWidth(kSearchWidth);
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, [this] { searchChanged(); });
    m_searchProxy = frame()->scene()->addWidget(m_search);
    m_searchProxy->setObjectName(QStringLiteral("fv2-search-proxy"));
    m_searchProxy->setVisible(false);

    m_picker = new QComboBox;
    m_picker->setObjectName(QStringLiteral("fv2-process"));
    m_picker->setFocusPolicy(Qt::ClickFocus);
    // QComboBox emits activated only for a choice made by the user, also when the same entry is
    // chosen again. That choice then restarts the countdown and resets the pages like a new one.
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        const QString key = m_picker->itemData(index).toString();
        setProcessFilter(key.isEmpty() ? kAll : key);
    });
    m_pickerProxy = frame()->scene()->addWidget(m_picker);
    m_pickerProxy->setObjectName(QStringLiteral("fv2-process-proxy"));
    m_pickerProxy->setVisible(false);
}

FactoryV2View::~FactoryV2View()
{
    // The search box, the picker and the live values go before the kit's own parts. The box
    // stops reporting to this view first: it hides while it is destroyed, when it is no longer
    // a line edit that the filter may compare with.
    if (m_search)
        m_search->removeEventFilter(this);
    // A proxy owns the widget it embeds, so deleting the two proxies deletes the search box and
    // the picker as well.
    delete m_searchProxy.data();
    delete m_pickerProxy.data();
    delete m_live;
    m_live = nullptr;
}

void FactoryV2View::beforeClear()
{
    // The search box lives across builds: out of the content before it is cleared.
    for (QGraphicsProxyWidget *proxy : {m_searchProxy.data(), m_pickerProxy.data()}) {
        if (proxy) {
            // A graphics item deletes its children, so a proxy left in the content would be
            // destroyed with it and take its widget along. It stays hidden until placeProxy()
            // gives it a parent again.
            proxy->setParentItem(nullptr);
            proxy->setVisible(false);
        }
    }
}

// ---- filters

void FactoryV2View::setStatusFilter(const QString &filter)
{
    // The active tile again keeps its filter and puts the pages back on their first.
    m_status = filter;
    filtersChanged();
}

void FactoryV2View::setProcessFilter(const QString &filter)
{
    m_process = filter;
    filtersChanged();
}

void FactoryV2View::filtersChanged()
{
    // The pages go back to 0 before the lines are refreshed, since a narrower filter may leave
    // fewer pages than the one being shown.
    touch();
    resetPages();
    refreshLines();
}

void FactoryV2View::searchChanged()
{
    touch();
    // Laying out the orders block alone is enough only if both side blocks are already on page 0.
    // This has to be checked before resetPages(), which would move them to 0 and hide that they
    // need drawing again. If relayOrders() cannot do its part, everything is refreshed as well.
    bool sidesFirst = true;
    for (const QString &id : {kNow, kAttention}) {
        if (const V2Block *side = findBlock(id); side && side->page != 0)
            sidesFirst = false;
    }
    resetPages();
    if (!sidesFirst || !relayOrders())
        refreshLines();
}

bool FactoryV2View::relayOrders()
{
    // ordersParts() receives both pointers while the block is laid out, so they are read only
    // after relayBlock() returns. For a slot that is still null, placeProxy() leaves its proxy as
    // it is.
    V2Item *searchSlot = nullptr;
    V2Item *pickerSlot = nullptr;
    const bool relaid = relayBlock(kOrders, [this, &searchSlot, &pickerSlot](const VaduMetrics &m) {
        return ordersParts(m, searchSlot, pickerSlot);
    });
    if (!relaid)
        return false;
    QGraphicsItem *root = frame()->root();
    placeProxy(m_pickerProxy, root, pickerSlot);
    placeProxy(m_searchProxy, root, searchSlot);
    return true;
}

QString FactoryV2View::searchText() const
{
    return m_search ? m_search->text().trimmed() : QString();
}

bool FactoryV2View::passes(const Order &order) const
{
    // The match is case-sensitive and the needle is put in lower case here, so order.searchText
    // has to be in lower case already. List-wide callers lower the needle once and use the other
    // overload.
    return passes(order, searchText().toLower());
}

bool FactoryV2View::passes(const Order &order, const QString &needle) const
{
    // The searched text holds the parts joined with spaces: a needle with a space may span two
    // of them, one without lies within one.
    return passesFilters(order) && (needle.isEmpty() || order.searchText.contains(needle));
}

bool FactoryV2View::passesFilters(const Order &order) const
{
    // Two filter values are compared with the card's status; any other value is taken as the name
    // of a flag and looked up with isTrue().
    if (m_status != kAll) {
        if (m_status == QLatin1String("in_progress") || m_status == QLatin1String("paused")) {
            if (order.card.status != m_status)
                return false;
        } else if (!order.isTrue(m_status)) {
            return false;
        }
    }
    if (m_process != kAll) {
        // The order must have the chosen process among its stages and not be done with it. An
        // order whose stage for that process is done is dropped even if other stages are still
        // open, and so is one without such a stage.
        const bool open =
            std::any_of(order.card.stages.cbegin(), order.card.stages.cend(),
                        [this](const factory_common::CardStage &stage) {
                            return stage.key == m_process && stage.status != QLatin1String("done");
                        });
        if (!open)
            return false;
    }
    return true;
}

QList<qsizetype> FactoryV2View::shownIndexes(const QString &needle) const
{
    const QList<Order> &all = m_page.orders;
    // Positions in m_page.orders, in page order; they hold only until onData() replaces the page.
    QList<qsizetype> out;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (passes(all.at(i), needle))
            out.append(i);
    }
    return out;
}

std::shared_ptr<const QList<Order>> FactoryV2View::orderList() const
{
    // The copy is made on the first request for a page and shared from then on. onData() drops
    // only this view's reference, so whoever still holds the old list keeps it unchanged.
    if (!m_orderList)
        m_orderList = std::make_shared<const QList<Order>>(m_page.orders);
    return m_orderList;
}

void FactoryV2View::onData()
{
    // A new page: read once, orders and all.
    // Orders whose entries read as before are taken over, not read again.
    m_page = factory_v2::FactoryV2Page::fromJson(p(), &m_page);
    m_orderList.reset();
    m_pageToShow = true;
}

QList<Order> FactoryV2View::shownCards() const
{
    QList<Order> out;
    for (const qsizetype i : shownIndexes(searchText().toLower()))
        out.append(m_page.orders.at(i));
    return out;
}

qsizetype FactoryV2View::cardCount() const
{
    return m_page.orders.size();
}

// ---- idle resume and rotation

qint64 FactoryV2View::idleResume() const
{
    return ms("idle_resume_ms", kIdleResumeDefaultMs);
}

void FactoryV2View::touch()
{
    // The countdown keeps the full value, while hold() takes an int and gets it capped: 3000000000
    // ms would be passed as 2147483647.
    const qint64 idle = idleResume();
    m_resumeMs = idle;
    hold(int(std::min<qint64>(idle, std::numeric_limits<int>::max())));
}

void FactoryV2View::setPaused(bool paused)
{
    m_paused = paused;
    // Restarted on entering and on leaving the pause. onTick() goes on counting down while paused,
    // so after a long pause the next tick would otherwise clear the filters at once.
    m_resumeMs = idleResume();
    rebuild();
}

void FactoryV2View::resetPages()
{
    for (const QString &id : pagingBlocks()) {
        if (findBlock(id))
            block(id).page = 0;
    }
    resetRotate();
}

void FactoryV2View::pageBy(int step)
{
    // Counts as activity even when there is only one page to show.
    touch();
    const V2Block *orders = findBlock(kOrders);
    if (!orders || orders->pageCount() < 2)
        return;
    const int count = orders->pageCount();
    // In C++ the remainder of a negative number is negative, hence the second addition. With 3
    // pages, a step of -1 from page 0 gives -1, then 2, the last page; a step of 1 from page 2
    // gives 0.
    block(kOrders).page = ((orders->page + step) % count + count) % count;
    rebuild();
}

qint64 FactoryV2View::liveNow() const
{
    const qint64 tick = m_live ? m_live->now() : 0;
    // The live value starts at 0, so 0 is read as "no tick yet" and the server time is asked for
    // directly.
    return tick != 0 ? tick : srvNow();
}

bool FactoryV2View::onTick()
{
    m_live->setNow(srvNow());
    // Takes off a fixed 1000 ms per call whatever time has really passed, so the countdown is
    // right only with one call a second.
    if (m_resumeMs)
        *m_resumeMs -= 1000;
    if (m_paused) {
        m_live->setStatus(t(QStringLiteral("pause")));
        return false;
    }
    if (m_resumeMs && *m_resumeMs >= 1) {
        // Rounded up, so the text never says 0 while time is left: 29000 gives 29, 1500 gives 2
        // and 1 gives 1.
        const qint64 seconds = (*m_resumeMs + 999) / 1000;
        m_live->setStatus(t(QStringLiteral("resume_in"))
                              .replace(QStringLiteral("{seconds}"), QString::number(seconds)));
        return false;
    }
    bool reset = false;
    // Emptying the optional makes this run once for each idle span. The result is true only if a
    // filter or a search text was really cleared; with none set, the pages stay where they are and
    // the result is false.
    if (m_resumeMs) {
        m_resumeMs.reset();
        if (m_status != kAll || m_process != kAll || !searchText().isEmpty()) {
            m_status = kAll;
            m_process = kAll;
            if (m_search) {
                // The reset is not the viewer's activity.
                const QSignalBlocker quiet(m_search);
                m_search->clear();
            }
            resetPages();
            reset = true;
        }
    }
    m_live->setStatus(t(QStringLiteral("auto")) + QStringLiteral(" · ") +
                      t(QStringLiteral("updating")));
    return reset;
}

QStringList FactoryV2View::pagingBlocks() const
{
    return {kOrders, kNow, kAttention};
}

QStringList FactoryV2View::firstOrder() const
{
    return {kOrders, kAttention, kNow};
}

bool FactoryV2View::sideKey(VaduKey key)
{
    // Any key other than right pages backwards.
    pageBy(key == VaduKey::right ? 1 : -1);
    return true;
}

QString FactoryV2View::nav(const QString &block, VaduKey key) const
{
    // The tiles lie across the top, the orders below them at the left, and "now" above "attention"
    // at the right. An empty string names no neighbour in that direction.
    if (block == kKpis)
        return key == VaduKey::down ? kOrders : QString();
    if (block == kOrders) {
        if (key == VaduKey::up)
            return kKpis;
        return key == VaduKey::right ? kNow : QString();
    }
    if (block == kNow) {
        if (key == VaduKey::up)
            return kKpis;
        if (key == VaduKey::down)
            return kAttention;
        return key == VaduKey::left ? kOrders : QString();
    }
    if (block == kAttention) {
        if (key == VaduKey::up)
            return kNow;
        return key == VaduKey::left ? kOrders : QString();
    }
    return {};
}

bool FactoryV2View::remoteKey(VaduKey key)
{
    // Without a response the key is still passed on, but does not restart the idle countdown.
    if (response())
        touch();
    return V2View::remoteKey(key);
}

bool FactoryV2View::eventFilter(QObject *watched, QEvent *event)
{
    // Escape only leaves the search box (its text stays); the next one is the remote's back.
    if (event->type() == QEvent::KeyPress && watched == m_search.data() &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        m_search->clearFocus();
        // The scene's focus leaves the box's proxy too, or the next Escape would come back here.
        if (m_searchProxy)
            m_searchProxy->clearFocus();
        frame()->scene()->setFocusItem(nullptr);
        frame()->setFocus();
        event->accept();
        return true;
    }
    // Presses and wheel turns are only noted as activity here; the event itself goes on to the
    // base class.
    if (watched == frame()->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel))
        touch();
    return V2View::eventFilter(watched, event);
}

std::optional<Order> FactoryV2View::payloadOrder(qint64 id) const
{
    // Searches the whole page regardless of the filters, so an order that is hidden at the moment
    // is still found. The caller gets a copy, which stays valid when onData() replaces the page.
    for (const Order &order : m_page.orders) {
        if (order.card.id == id)
            return order;
    }
    return std::nullopt;
}

// ---- the picker and the search box

void FactoryV2View::fillPicker()
{
    if (!m_picker)
        return;
    const QSignalBlocker quiet(m_picker);
    QList<std::pair<QString, QString>> entries{{t(QStringLiteral("process")), kAll}};
    int shown = 0;
    for (const factory_v2::Process &process : m_page.processes) {
        entries.append({process.label, process.key});
        // Entry 0 is the "all" choice, so the first process, appended as the second entry, gets
        // index 1.
        if (process.key == m_process)
            shown = int(entries.size()) - 1;
    }
    // Every build asks again; the entries are made anew only when they changed, since each
    // one added lays the picker and its list out again.
    bool same = m_picker->count() == entries.size();
    // Label and key are both compared, because a change of language alters the labels while the
    // keys stay the same.
    for (int i = 0; same && i < entries.size(); ++i) {
        same = m_picker->itemText(i) == entries.at(i).first &&
               m_picker->itemData(i).toString() == entries.at(i).second;
    }
    if (!same) {
        m_picker->clear();
        for (const auto &[label, key] : std::as_const(entries))
            m_picker->addItem(label, key);
    }
    if (m_picker->currentIndex() != shown)
        m_picker->setCurrentIndex(shown);
    const QString name = t(QStringLiteral("process"));
    if (m_picker->accessibleName() != name)
        m_picker->setAccessibleName(name);
}

void FactoryV2View::placeProxy(QGraphicsProxyWidget *proxy, QGraphicsItem *parent,
                               const V2Item *slot)
{
    if (!proxy || !slot)
        return;
    if (proxy == m_searchProxy) {
        m_search->setAccessibleName(t(QStringLiteral("search")));
        m_search->setPlaceholderText(t(QStringLiteral("search")));
    }
    // The proxy becomes a child of parent and is positioned in its coordinates, so the slot's box
    // is mapped there first.
    const QRectF box = slot->mapRectToItem(parent, slot->boundingRect());
    // The controls keep to their slot: a small font and no padding of the house style.
    // Set again only when they change: each setting polishes the widget anew.
    QWidget *widget = proxy->widget();
    // 42 % of the slot's height, but not below 11: a slot 40 high gives 16.8, while one 20 high
    // would give 8.4 and gets 11.
    const QFont font = vaduFont(std::max<qreal>(11, box.height() * 0.42), 600);
    if (widget->font() != font)
        widget->setFont(font);
    const QString sheet =
        QStringLiteral("QLineEdit, QComboBox { background: %1; color: %2; border: 1px solid %3;"
                       " border-radius: 8px; padding: 0px 6px; min-height: 0px; }")
            .arg(QColor(factory_style::kPlaceProxyBackgroundWhite).name(),
                 QColor(factory_style::kPlaceProxyTextBlack).name(),
                 QColor(factory_style::kPlaceProxyBorderLavender).name());
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
    // Replaces the fixed width that the constructor gave the search box; from here on the slot
    // decides the size.
    widget->setFixedSize(box.size().toSize());
    proxy->setParentItem(parent);
    proxy->setPos(box.topLeft());
    proxy->resize(box.size());
    proxy->setVisible(true);
}

QWidget *vaduFactoryV2View(TvV2Source *source, const QString &lang, const VaduHost &host,
                           QWidget *parent)
{
    return new FactoryV2View(source, lang, host, nullptr, parent);
}

bool vaduV2Relang(QWidget *view, const QString &lang)
{
    // The cast gives null for a null pointer as well as for another kind of widget, and both
    // return false.
    auto *v2 = qobject_cast<V2View *>(view);
    if (!v2)
        return false;
    // Only the language changes: the view's own host and controller are handed back to it.
    v2->configure(lang, v2->host(), v2->controller());
    return true;
}
