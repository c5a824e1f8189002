/*
 * Loads a GLB model asynchronously and lets the user turn and zoom it inside one graphics item. A
 * load runs from start through the coroutine load to finish, and a ticket taken in start makes the
 * result of an overtaken load void. What the item shows is not stored but derived by state() from
 * m_error and m_renderer, so these two must be set before layoutChildren or paint reads them.
 * Drags, wheel steps, pinches and tool presses each compute a new camera and hand it to setCamera,
 * which repaints and tells listeners. The buttons are child items that layoutChildren creates and
 * deletes as the state changes.
 */
#include "kits/tv_frame/model_view.h"

#include "core/detach.h"
#include "core/timers.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_frame/tv_frame_style.h"
#include "kits/tv_frame/tv_frame_type.h"

#include <QCursor>
#include <QFile>
#include <QFontMetricsF>
#include <QGestureEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QHash>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QRadialGradient>
#include <QWidget>

#include <QCoro/QCoroFuture>

#include <boost/json.hpp>

#include <cmath>
#include <numbers>

namespace {

// Lengths in item pixels. This margin holds both the tool panel and the hint label off the view's
// border.
constexpr qreal kModelEdge = 10;
constexpr qreal kModelButton = 40;
constexpr qreal kModelToolPad = 6;
constexpr qreal kModelToolGap = 4;
constexpr qreal kModelDivider = 9;

/// The kit texts of the model view, one row per key in the columns pt, jp, en, tl.
const QHash<QString, QStringList> &modelTexts()
{
    // The lambda runs once, on the first lookup, and its result stays for the life of the process.
    // A file that cannot be opened or parsed therefore leaves an empty table for good, and every
    // text is then empty.
    static const QHash<QString, QStringList> table = [] {
        QHash<QString, QStringList> out;
        QFile file(QStringLiteral(":/kits/tv/model_texts.json"));
        if (!file.open(QIODevice::ReadOnly))
            return out;
        const QByteArray bytes = file.readAll();
        boost::system::error_code failure;
        const boost::json::value root = boost::json::parse(
            std::string_view(bytes.constData(), std::size_t(bytes.size())), failure);
        const boost::json::object *object = root.if_object();
        const boost::json::value *texts = object ? object->if_contains("texts") : nullptr;
        // The error code overload reports bad JSON here instead of throwing, so a broken file ends
        // in the empty table and not in an exception out of a text lookup.
        if (failure || !texts || !texts->is_object())
            return out;
        for (const auto &row : texts->as_object()) {
            QStringList columns;
            if (const boost::json::array *cells = row.value().if_array()) {
                for (const boost::json::value &cell : *cells) {
                    const boost::json::string *s = cell.if_string();
                    // A cell that is not a string still takes its place as an empty text. Dropping
                    // it would shift the later languages one column to the left.
                    columns.append(s ? QString::fromUtf8(s->data(), qsizetype(s->size()))
                                     : QString());
                }
            }
            // A row that is not an array is stored with no columns; vadu3dText checks the length
            // before it reads a column.
            out.insert(QString::fromUtf8(row.key().data(), qsizetype(row.key().size())), columns);
        }
        return out;
    }();
    return table;
}

VaduIcon modelIcon(const char *name)
{
    // A name without an icon gives a default VaduIcon, so callers need no check.
    return Fa::icon(QString::fromLatin1(name)).value_or(VaduIcon{});
}

/// One white square button of the tool column: icon, tooltip, a press calls back.
class ModelToolButton final : public QGraphicsItem {
public:
    ModelToolButton(VaduIcon icon, QString tip, std::function<void()> onPress,
                    QGraphicsItem *parent)
        : QGraphicsItem(parent), m_icon(icon), m_onPress(std::move(onPress))
    {
        setToolTip(tip);
        setAcceptHoverEvents(true);
        setAcceptedMouseButtons(Qt::LeftButton);
        setCursor(Qt::PointingHandCursor);
    }

    QRectF boundingRect() const override { return {0, 0, kModelButton, kModelButton}; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_hover ? QColor(tv_frame_style::kModelToolButtonPaintAliceBlue)
                                  : QColor(Qt::white));
        painter->drawRoundedRect(boundingRect(), 8, 8);
        m_icon.paint(*painter, boundingRect(), 20,
                     QColor(tv_frame_style::kModelToolButtonPaintBlack));
    }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *) override
    {
        m_hover = true;
        update();
    }
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *) override
    {
        m_hover = false;
        update();
    }
    // Accepting the press makes this button the mouse grabber, so the release comes back here and
    // the view below does not start a drag.
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override
    {
        // Only a release inside the box counts, so a press can be called off by moving away before
        // letting go.
        if (boundingRect().contains(event->pos()) && m_onPress)
            m_onPress();
    }

private:
    VaduIcon m_icon;
    std::function<void()> m_onPress;
    bool m_hover = false;
};

/// The dark rounded panel behind the tool buttons, with a thin line between the preset views
/// and the zoom buttons.
class ModelToolPanel final : public QGraphicsItem {
public:
    using QGraphicsItem::QGraphicsItem;

    QRectF boundingRect() const override
    {
        return {0, 0, kModelButton + 2 * kModelToolPad,
                2 * kModelToolPad + 7 * kModelButton + 5 * kModelToolGap + kModelDivider};
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor::fromRgba(tv_frame_style::kModelToolPanelPaintBlackAlpha78));
        painter->drawRoundedRect(boundingRect(), 12, 12);
        const qreal y = kModelToolPad + 4 * kModelButton + 3 * kModelToolGap + kModelDivider / 2;
        painter->setPen(
            QPen(QColor::fromRgba(tv_frame_style::kModelToolPanelPaintWhiteAlpha27), 1));
        painter->drawLine(QPointF(kModelToolPad + 4, y),
                          QPointF(kModelToolPad + kModelButton - 4, y));
    }
};

/// The host's filled button under the error notice.
class ModelActionButton final : public QGraphicsItem {
public:
    ModelActionButton(Vadu3dAction action, QGraphicsItem *parent)
        : QGraphicsItem(parent), m_action(std::move(action))
    {
        setAcceptedMouseButtons(Qt::LeftButton);
        setCursor(Qt::PointingHandCursor);
        // The width is measured with the same font that paint uses; change both together, or the
        // label no longer fits its button.
        const QFontMetricsF metrics(vaduFont(tv_frame_type::kModelActionPx, 700));
        // Icon 20, gap 8 and 18 at each side: a text 100 wide gives a button of 164, with the text
        // starting at 46 and ending 18 before the right edge.
        m_width = metrics.horizontalAdvance(m_action.text) + 20 + 8 + 2 * 18;
    }

    QRectF boundingRect() const override { return {0, 0, m_width, 44}; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(tv_frame_style::kModelActionButtonPaintRoyalBlue));
        painter->drawRoundedRect(boundingRect(), 10, 10);
        m_action.icon.paint(*painter, QRectF(18, 12, 20, 20), 18, Qt::white);
        painter->setPen(Qt::white);
        painter->setFont(vaduFont(tv_frame_type::kModelActionPx, 700));
        painter->drawText(QRectF(18 + 20 + 8, 0, m_width, 44), Qt::AlignVCenter | Qt::AlignLeft,
                          m_action.text);
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override
    {
        if (boundingRect().contains(event->pos()) && m_action.onPress)
            m_action.onPress();
    }

private:
    Vadu3dAction m_action;
    qreal m_width = 0;
};

} // namespace

QString vadu3dText(const QString &key, const QString &lang)
{
    const auto row = modelTexts().constFind(key);
    if (row == modelTexts().constEnd())
        return QString();
    // The numbers are the column order of the text table: pt 0, jp 1, en 2, tl 3. Japanese is the
    // last branch and so also catches unknown codes.
    const int column = lang == QLatin1String("pt")   ? 0
                       : lang == QLatin1String("en") ? 2
                       : lang == QLatin1String("tl") ? 3
                                                     : 1;
    return column < row->size() ? row->at(column) : QString();
}

const QStringList &Vadu3dView::toolKeys()
{
    // The order matters beyond the looks: layoutChildren stacks the buttons in it, puts the wider
    // gap after "top" and later finds each button's tooltip by index. A new key also needs an icon
    // there and a branch in press.
    static const QStringList keys{QStringLiteral("iso"),     QStringLiteral("front"),
                                  QStringLiteral("side"),    QStringLiteral("top"),
                                  QStringLiteral("zoom_in"), QStringLiteral("zoom_out"),
                                  QStringLiteral("fit")};
    return keys;
}

Vadu3dView::Vadu3dView(Vadu3dViewConfig config, QSizeF size, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_config(std::move(config)), m_size(size)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    // Clips the tool panel and the action button to the view's box, which matters when the box is
    // smaller than they are.
    setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    setCursor(Qt::OpenHandCursor);
    grabGesture(Qt::PinchGesture);
    // A model's file is the same in every language; only a newer start drops a load.
    m_loads.setFollowsContext(false);
    m_spinner = KTimers::make(this);
    // Twelve steps of 80 ms bring the spinner round in 960 ms.
    m_spinner->setInterval(std::chrono::milliseconds(80));
    connect(m_spinner, &KTimer::timeout, this, [this] {
        m_spin = (m_spin + 1) % 12;
        update();
    });
    // Must stay last, since it uses the spinner and the load source set up above. Without a loader
    // the load fails before it ever suspends, so the view can already be in the Failed state when
    // the constructor returns; read state() as well as waiting for settled.
    start();
}

Vadu3dView::~Vadu3dView()
{
    // A load still in flight finds its ticket dead and ends without effect; its read in the
    // shared pool stops.
    m_loads.drop();
    if (m_cancelRead)
        m_cancelRead->store(true);
    m_spinner->disconnect(this);
    m_spinner->stop();
    // The pointer is a QPointer and is null if the widget was destroyed before the view.
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_renderer.reset();
}

void Vadu3dView::setConfig(Vadu3dViewConfig config)
{
    // Compared before the move below overwrites the old key. The same key never reloads, not even
    // after a failure; a host that wants another try has to pass a different key.
    const bool sameModel = config.key == m_config.key;
    m_config = std::move(config);
    if (sameModel) {
        layoutChildren();
        update();
        return;
    }
    start();
}

void Vadu3dView::setSize(QSizeF size)
{
    if (size == m_size)
        return;
    // Qt must hear of the change while boundingRect still returns the old box, or the scene's
    // index and the repaint of the old area go wrong.
    prepareGeometryChange();
    m_size = size;
    layoutChildren();
    update();
}

Vadu3dView::State Vadu3dView::state() const
{
    // An error outranks a renderer, and having neither means Loading. The text "heavy" is a marker
    // set by load, so other failures must not use exactly that word.
    if (m_error == QLatin1String("heavy"))
        return State::Heavy;
    if (!m_error.isEmpty())
        return State::Failed;
    return m_renderer ? State::Ready : State::Loading;
}

QString Vadu3dView::noticeText() const
{
    switch (state()) {
    case State::Loading:
        return vadu3dText(QStringLiteral("loading"), m_config.lang);
    case State::Failed:
        return vadu3dText(QStringLiteral("error"), m_config.lang);
    case State::Heavy:
        return vadu3dText(QStringLiteral("tv_heavy"), m_config.lang);
    case State::Ready:
        break;
    }
    return QString();
}

bool Vadu3dView::showsAction() const
{
    return m_actionButton != nullptr;
}

void Vadu3dView::start()
{
    // Taking a new ticket first makes the older load's ticket dead, so nothing it still delivers
    // can touch the state reset below.
    KLoadTicket ticket = m_loads.next();
    if (m_cancelRead)
        m_cancelRead->store(true);
    // Each load gets its own flag. Clearing the old one instead would revive the read that was
    // just told to stop.
    m_cancelRead = std::make_shared<std::atomic<bool>>(false);
    m_renderer.reset();
    m_error.clear();
    // Set directly and not through setCamera, so the return to the first view emits no
    // cameraChanged.
    m_camera = kInitialCamera;
    m_spinner->start();
    layoutChildren();
    update();
    // Comes after all the resets because load can run as far as finish within this call, for
    // example when the loader is empty; resets placed later would wipe its result and start the
    // spinner again.
    kDetach(load(m_config.loader, std::move(ticket)), QStringLiteral("loading a 3D model"));
}

// Both parameters are taken by value so that they live in the coroutine's frame. setConfig may
// replace m_config.loader while this load is suspended, and the running loader must outlast that.
QCoro::Task<> Vadu3dView::load(std::function<QCoro::Task<QByteArray>()> loader, KLoadTicket ticket)
{
    // The view may be destroyed during either await. After each one both self and the ticket are
    // tested before a member is touched: self covers the view's end, the ticket a newer load.
    QPointer<Vadu3dView> self(this);
    std::unique_ptr<Vadu3dRenderer> renderer;
    QString error;
    try {
        if (!loader)
            throw std::runtime_error("no loader");
        QCoro::Task<QByteArray> fetch = loader();
        QByteArray bytes = co_await std::move(fetch);
        if (!self || !ticket)
            co_return;
        // The live ticket just tested proves that m_cancelRead still belongs to this load. The
        // parse gets its own share of the flag, which therefore stays valid after the view is
        // gone.
        std::shared_ptr<const std::atomic<bool>> cancel = m_cancelRead;
        QFuture<Vadu3dOutcome> parsing = vadu3dParseGlbAsync(std::move(bytes), std::move(cancel));
        Vadu3dOutcome outcome = co_await parsing;
        if (!self || !ticket)
            co_return;
        // The parser's "too_big" becomes the marker "heavy", which state() turns into the notice
        // about size. Any other error gets a prefix, so "x" becomes "Vadu3dError: x" and cannot be
        // mistaken for the marker.
        if (outcome.model)
            renderer = std::make_unique<Vadu3dRenderer>(std::move(outcome.model));
        else
            error = outcome.error == QLatin1String("too_big")
                        ? QStringLiteral("heavy")
                        : QStringLiteral("Vadu3dError: ") + outcome.error;
    } catch (const std::exception &failure) {
        error = QString::fromUtf8(failure.what());
    } catch (...) {
        error = QStringLiteral("failure");
    }
    // Needed again after the catch blocks: an await can also end by throwing, and by then the view
    // may be gone or a newer load started.
    if (!self || !ticket)
        co_return;
    // An exception with an empty text would leave neither renderer nor error, which state() reads
    // as Loading; the view would then wait forever with its spinner stopped.
    if (!renderer && error.isEmpty())
        error = QStringLiteral("failure");
    finish(ticket, std::move(renderer), error);
}

void Vadu3dView::finish(const KLoadTicket &ticket, std::unique_ptr<Vadu3dRenderer> renderer,
                        QString error)
{
    if (!ticket)
        return;
    // Renderer and error go in together before layoutChildren, which picks the children by
    // state(). The signal comes last, so its listeners see the finished view.
    m_renderer = std::move(renderer);
    m_error = std::move(error);
    m_spinner->stop();
    layoutChildren();
    update();
    Q_EMIT settled();
}

// Brings the child items in line with the state, the size and the language. It can be called at
// any time and is called after each change of these.
void Vadu3dView::layoutChildren()
{
    const State now = state();
    if (now == State::Ready && !m_tools) {
        auto *panel = new ModelToolPanel(this);
        qreal y = kModelToolPad;
        for (const QString &key : toolKeys()) {
            static const QHash<QString, const char *> icons{
                {QStringLiteral("iso"), "cube"},
                {QStringLiteral("front"), "square"},
                {QStringLiteral("side"), "columns"},
                {QStringLiteral("top"), "arrow-down"},
                {QStringLiteral("zoom_in"), "magnifying-glass-plus"},
                {QStringLiteral("zoom_out"), "magnifying-glass-minus"},
                {QStringLiteral("fit"), "crosshairs"}};
            auto *button = new ModelToolButton(
                modelIcon(icons.value(key)), vadu3dText(key, m_config.lang),
                [this, key] { press(key); }, panel);
            button->setPos(kModelToolPad, y);
            y += kModelButton +
                 (key == QLatin1String("top") ? kModelDivider + kModelToolGap : kModelToolGap);
        }
        m_tools = panel;
    } else if (now != State::Ready && m_tools) {
        // Deleting the panel deletes its buttons too and takes it out of the scene.
        delete m_tools;
        m_tools = nullptr;
    }
    if (m_tools) {
        // Tooltips follow the language of the latest description.
        const QList<QGraphicsItem *> buttons = m_tools->childItems();
        for (int i = 0; i < buttons.size() && i < toolKeys().size(); ++i)
            buttons[i]->setToolTip(vadu3dText(toolKeys()[i], m_config.lang));
        // The panel is 52 wide, so in a view 800 wide it stands at x = 738.
        m_tools->setPos(m_size.width() - kModelEdge - m_tools->boundingRect().width(), kModelEdge);
    }

    // Rebuilt on each call because the host's text, and with it the width, may have changed. It
    // appears for Failed but not for Heavy.
    delete m_actionButton;
    m_actionButton = nullptr;
    if (now == State::Failed && m_config.action) {
        m_actionButton = new ModelActionButton(*m_config.action, this);
        const QRectF box = m_actionButton->boundingRect();
        // The notice text ends 60 below the centre (8 + 52), so the button starts 4 below it.
        m_actionButton->setPos(m_size.width() / 2 - box.width() / 2, m_size.height() / 2 + 64);
    }
}

void Vadu3dView::setCamera(const Vadu3dCamera &camera)
{
    // Takes the camera as given; callers that compute a zoom or an angle go through copyWith first
    // to keep it within limits. The signal is sent even if the camera is unchanged, as when
    // zooming at the limit.
    m_camera = camera;
    update();
    Q_EMIT cameraChanged();
}

void Vadu3dView::interact()
{
    if (m_config.onInteract)
        m_config.onInteract();
}

void Vadu3dView::press(const QString &tool)
{
    // The host is told before the tool is looked up, so an unknown key still counts as an
    // interaction but leaves the camera alone.
    interact();
    if (tool == QLatin1String("iso"))
        setCamera(Vadu3dCamera{-35, 62, 1});
    else if (tool == QLatin1String("front"))
        setCamera(Vadu3dCamera{0, 90, 1});
    else if (tool == QLatin1String("side"))
        setCamera(Vadu3dCamera{90, 90, 1});
    else if (tool == QLatin1String("top"))
        setCamera(Vadu3dCamera{0, 0, 1});
    else if (tool == QLatin1String("zoom_in"))
        setCamera(m_camera.copyWith(std::nullopt, std::nullopt, m_camera.zoom * 1.25));
    else if (tool == QLatin1String("zoom_out"))
        setCamera(m_camera.copyWith(std::nullopt, std::nullopt, m_camera.zoom * 0.8));
    else if (tool == QLatin1String("fit"))
        setCamera(m_camera.copyWith(std::nullopt, std::nullopt, 1.0));
}

void Vadu3dView::wheelStep(int angleDeltaY)
{
    // Scrolling down (a negative angle delta) moves away; up and sideways come closer.
    const double factor = angleDeltaY < 0 ? 1 / 1.12 : 1.12;
    setCamera(m_camera.copyWith(std::nullopt, std::nullopt, m_camera.zoom * factor));
    interact();
}

void Vadu3dView::dragStep(QPointF delta)
{
    interact();
    // A drag over the full height turns the model by 180 degrees. At height 360 the factor is 0.5,
    // so 100 right and 20 down take the camera from -35, 62 to -85, 52. Counting at least 200
    // keeps small views from spinning too fast and rules out a division by zero.
    const double k = 180 / std::max(m_size.height(), 200.0);
    setCamera(m_camera.copyWith(m_camera.theta - delta.x() * k, m_camera.phi - delta.y() * k));
}

void Vadu3dView::pinchStart()
{
    m_pinchZoom = m_camera.zoom;
    interact();
}

void Vadu3dView::pinchUpdate(double scale)
{
    interact();
    // The scale is the total since the gesture began, so it multiplies the zoom saved by
    // pinchStart: 2 at the start and a scale of 1.5 give 3. Using the current zoom would compound
    // the growth with each update.
    setCamera(m_camera.copyWith(std::nullopt, std::nullopt, m_pinchZoom * scale));
}

QRectF Vadu3dView::boundingRect() const
{
    return {QPointF(0, 0), m_size};
}

void Vadu3dView::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *widget)
{
    // Native zoom gestures (touchpads) reach the view's viewport, not the scene: watch it.
    if (widget && m_watched != widget) {
        if (m_watched)
            m_watched->removeEventFilter(this);
        m_watched = widget;
        widget->installEventFilter(this);
    }

    const QRectF box = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QPointF(box.width() / 2, box.height() * 0.42),
                         std::max(box.width(), box.height()) * 0.75);
    glow.setColorAt(0, QColor(tv_frame_style::kVadu3dViewPaintWhiteSmoke));
    glow.setColorAt(1, QColor(tv_frame_style::kVadu3dViewPaintGainsboro));
    painter->fillRect(box, glow);

    const State now = state();
    if (now == State::Ready) {
        // Ready implies that the renderer exists, so no null check is needed here.
        m_renderer->paint(*painter, m_size, m_camera);
        // The hint label at the bottom left.
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
        const QString hint = vadu3dText(QStringLiteral("hint_touch"), m_config.lang);
#else
        const QString hint = vadu3dText(QStringLiteral("hint"), m_config.lang);
#endif
        const QFont font = vaduFont(tv_frame_type::kModelHintPx, 600);
        const QFontMetricsF metrics(font);
        const qreal width =
            std::min(metrics.horizontalAdvance(hint) + 16 + 6 + 24, box.width() - 2 * kModelEdge);
        const QRectF label(kModelEdge, box.height() - kModelEdge - 32, width, 32);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor::fromRgba(tv_frame_style::kVadu3dViewPaintBlackAlpha75));
        painter->drawRoundedRect(label, 8, 8);
        modelIcon("hand-pointer")
            .paint(*painter, QRectF(label.left() + 12, label.top() + 8, 16, 16), 14, Qt::white);
        painter->setPen(Qt::white);
        painter->setFont(font);
        painter->drawText(
            label.adjusted(12 + 16 + 6, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
            metrics.elidedText(hint, Qt::ElideRight, label.width() - 12 - 16 - 6 - 8));
        return;
    }

    const QString text = noticeText();
    const qreal textWidth = std::min(box.width() - 40, 520.0);
    const QFont font = vaduFont(tv_frame_type::kModelNoticePx, 700);
    const QRectF textBox(box.width() / 2 - textWidth / 2, box.height() / 2 + 8, textWidth, 52);
    const QRectF iconBox(box.width() / 2 - 28, box.height() / 2 - 56, 56, 56);
    if (now == State::Loading) {
        painter->setPen(Qt::NoPen);
        for (int i = 0; i < 12; ++i) {
            // Dot 0 stands at the top and the others follow clockwise, 30 degrees apart, since y
            // grows downwards.
            const double angle = (i * 30.0 - 90) * std::numbers::pi / 180;
            // Counts the steps since the bright head passed dot i; adding 12 keeps the remainder
            // from going negative. With m_spin at 2, dot 2 has age 0 and alpha 255, dot 1 has 237,
            // and dot 3, next in turn, has age 11 and alpha 57.
            const int age = (m_spin - i + 12) % 12;
            painter->setBrush(QColor(29, 78, 216, 255 - age * 18));
            painter->drawEllipse(
                iconBox.center() + QPointF(std::cos(angle) * 20, std::sin(angle) * 20), 3.5, 3.5);
        }
    } else {
        modelIcon(now == State::Heavy ? "cube" : "triangle-exclamation")
            .paint(*painter, iconBox, 56,
                   now == State::Heavy ? QColor(tv_frame_style::kVadu3dViewPaintDarkSlateGray)
                                       : QColor(tv_frame_style::kVadu3dViewPaintChocolate));
    }
    painter->setPen(QColor(tv_frame_style::kVadu3dViewPaintBlack));
    painter->setFont(font);
    painter->drawText(textBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
}

bool Vadu3dView::sceneEvent(QEvent *event)
{
    if (event->type() == QEvent::Gesture) {
        auto *gestures = static_cast<QGestureEvent *>(event);
        // Null when the event carries no pinch; it then goes on to the base class.
        if (auto *pinch = static_cast<QPinchGesture *>(gestures->gesture(Qt::PinchGesture))) {
            if (pinch->state() == Qt::GestureStarted)
                pinchStart();
            else if (pinch->state() == Qt::GestureUpdated)
                pinchUpdate(pinch->totalScaleFactor());
            // Accepting the pinch when it starts is what makes Qt keep sending its updates to this
            // item.
            gestures->accept(pinch);
            return true;
        }
    }
    return QGraphicsObject::sceneEvent(event);
}

bool Vadu3dView::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees all events of the viewport, so anything but a native gesture on a ready view
    // is passed on untouched.
    if (watched == m_watched && event->type() == QEvent::NativeGesture && state() == State::Ready) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::BeginNativeGesture) {
            pinchStart();
        } else if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // Steps of relative growth: keep their product since the start.
            m_pinchZoom *= 1 + gesture->value();
            interact();
            setCamera(m_camera.copyWith(std::nullopt, std::nullopt, m_pinchZoom));
            return true;
        }
    }
    return QGraphicsObject::eventFilter(watched, event);
}

void Vadu3dView::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    if (state() != State::Ready) {
        // An ignored wheel event goes on to what lies beneath, so a page around the view can still
        // scroll while no model is shown.
        event->ignore();
        return;
    }
    wheelStep(event->orientation() == Qt::Vertical ? event->delta() : 0);
    event->accept();
}

void Vadu3dView::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (state() != State::Ready) {
        // Refusing the press also keeps the moves away, because Qt sends them to the item that
        // accepted it; mouseMoveEvent relies on this and does not test the state.
        event->ignore();
        return;
    }
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void Vadu3dView::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // Both positions are in item coordinates, so a scaled scene does not change how far a drag
    // turns the model relative to its height on screen.
    dragStep(event->pos() - event->lastPos());
}

void Vadu3dView::mouseReleaseEvent(QGraphicsSceneMouseEvent *)
{
    setCursor(Qt::OpenHandCursor);
}
