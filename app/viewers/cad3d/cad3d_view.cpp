/*
 * Shows a CAD model on three tabs: a 3D scene, dimensions over such a scene, and a flat 2D view.
 * open() loads the bytes and reads the model, showModel() makes its renderers, and after that
 * input handlers change state members, mostly through touch(), which raises the revision and calls
 * rebuild(). rebuild() compares key strings to decide whether toolbar and panels must be made
 * again, updates the standing ones in place and hands the scene a new painter. Replaced widgets
 * are hidden at once and deleted from the event loop.
 */
#include "viewers/cad3d/cad3d_view.h"

#include "core/detach.h"
#include "core/timers.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/theme/icons.h"
#include "ui/theme/motion.h"
#include "viewers/cad3d/cad3d_type.h"
#include "viewers/cad3d/cad_palette.h"
#include "viewers/cad3d/mesh_to_glb.h"
#include "viewers/cad_format.h"
#include "viewers/viewer_info.h"
#include "viewers/viewers_type.h"

#include <QAbstractAnimation>
#include <QAbstractListModel>
#include <QApplication>
#include <QEasingCurve>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStyleHints>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

// The reader that open() uses, kept in a static so that it can be exchanged. open() copies it
// before its first wait, so an exchange does not affect a view that is already loading.
Cad3dView::Loader Cad3dView::loader =
    [](QString name, QByteArray bytes,
       CadReadShown shown) -> QCoro::Task<std::shared_ptr<const CadModel>> {
    std::shared_ptr<const CadModel> model =
        co_await loadCadModel(std::move(name), std::move(bytes), std::move(shown));
    co_return model;
};

// When set, this is awaited after the model as read has gone on show and before the callback
// returns to the reader, which holds the reading at that point. It is empty by default.
std::function<QCoro::Task<void>()> Cad3dView::analysisHold;

namespace cad3d_view {

// The name has the form #AARRGGBB, which keeps the alpha: 0x80FF0000 becomes #80ff0000. fromRgba()
// matters here, as QColor's constructor from a QRgb ignores the alpha.
QString css(QRgb argb)
{
    return QColor::fromRgba(argb).name(QColor::HexArgb);
}

QString css(const QColor &color)
{
    return color.name(QColor::HexArgb);
}

// Takes a widget out of view now and deletes it once control is back in the event loop, so this
// may be called from the widget's own signal handler. A null pointer is accepted.
void retire(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
}

// Material glyph names as the viewer's texts give them: "…_outlined" and "…_outline" are the
// base glyph, which the icon set draws outlined already.
QString glyph(const QString &name)
{
    // A name the set knows is taken as it is, before a suffix is cut. If it is not known,
    // circle_outlined loses nine characters and becomes circle.
    if (KIcons::isMaterial(name))
        return name;
    // The set names the 360° arrow by its number.
    if (name == u"threesixty")
        return QStringLiteral("360");
    for (const QLatin1String suffix : {QLatin1String("_outlined"), QLatin1String("_outline")}) {
        if (name.endsWith(suffix))
            return name.chopped(suffix.size());
    }
    return name;
}

// `text` as it fits in two lines of `width`: the second line cut with an ellipsis when more
// would follow.
QString twoLines(const QString &text, const QFont &font, int width)
{
    if (width <= 0)
        return text;
    QTextLayout layout(text, font);
    layout.beginLayout();
    QList<std::pair<int, int>> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    if (lines.size() <= 2)
        return text;
    // The ranges come from the layout's own line breaks. The first line stays whole with its
    // trailing space, so a label of the same width breaks at the same place; what follows is
    // trimmed and shortened to one line. Text that needs two lines or fewer was returned unchanged
    // above.
    const QString first = text.mid(lines[0].first, lines[0].second);
    const QString rest = text.mid(lines[1].first).trimmed();
    return first + QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
}

QEasingCurve bezier(double x1, double y1, double x2, double y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // The curve starts at (0, 0) and this one segment ends it at (1, 1), so the two points have
    // the meaning they have in a CSS cubic-bezier.
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

// The spin's per-frame callback: runs on the animation timer until stopped.
class SpinClock final : public QAbstractAnimation {
public:
    SpinClock(Cad3dView *view) : QAbstractAnimation(view), m_view(view) {}
    // To QAbstractAnimation -1 means an undefined duration, so the clock runs until stop(), and
    // the time it reports counts from start().
    [[nodiscard]] int duration() const override { return -1; }

protected:
    void updateCurrentTime(int currentTime) override { m_view->spinFrame(currentTime); }

private:
    Cad3dView *m_view;
};

// The canvas of the 3D and dimensions tabs: paints the scene painter into a frame kept until
// the painter asks for a new one (its own repaint layer: panels over it do not rebuild it),
// and turns mouse, wheel, touch and pinch input into the view's gestures.
class Scene final : public QWidget {
public:
    explicit Scene(Cad3dView *view) : QWidget(view), m_view(view)
    {
        setObjectName(QStringLiteral("vw-scene"));
        // Tells Qt that paintEvent covers the whole widget, so no background is drawn first. The
        // kept frame therefore has to fill the area.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_AcceptTouchEvents);
        setMouseTracking(false);
        m_hold = KTimers::make(this);
        m_hold->setSingleShot(true);
        connect(m_hold, &KTimer::timeout, this, [this] { longPress(); });
    }

    void setPainter(CadScenePainter painter)
    {
        // The comparison needs the former painter, so it comes before the move. The new painter is
        // stored even when no new frame is due, so a later resize is drawn with the latest one.
        const bool again = !m_valid || painter.shouldRepaint(m_painter);
        m_painter = std::move(painter);
        if (again) {
            m_valid = false;
            update();
        }
    }
    [[nodiscard]] int frames() const { return m_frames; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        m_valid = false;
        // Picking and panning convert pixels with this size, so it has to match the canvas before
        // the next input event.
        m_view->m_viewSize = QSizeF(size());
    }

    void paintEvent(QPaintEvent *) override
    {
        const qreal dpr = devicePixelRatioF();
        // The frame is kept in device pixels, rounded up: 101 logical pixels at a ratio of 1.5
        // give 152. Comparing sizes also catches a move to a screen with another ratio, where the
        // logical size can stay the same.
        const QSize pixels(std::max(1, int(std::ceil(width() * dpr))),
                           std::max(1, int(std::ceil(height() * dpr))));
        if (!m_valid || m_cache.size() != pixels) {
            m_painter.paint(m_cache, QSizeF(size()), dpr);
            m_valid = true;
            // Counts rendered frames, not paint events: a repaint caused by a panel moving over
            // the canvas reuses the image.
            ++m_frames;
        }
        QPainter p(this);
        p.drawImage(QPointF(0, 0), m_cache);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
        const bool secondary = event->button() == Qt::RightButton;
        if (event->button() != Qt::LeftButton && !secondary)
            return;
        // The view has to know the button and Shift before the first move, because scaleUpdate()
        // chooses between turning and panning by them.
        m_view->pointerDown(true, secondary, shift);
        m_button = event->button();
        m_press = event->position();
        m_last = m_press;
        m_dragging = false;
        m_consumed = false;
        // The long-press timer is for the left button; a right click makes its additive pick on
        // release.
        if (!secondary)
            m_hold->start(std::chrono::milliseconds(
                QGuiApplication::styleHints()->mousePressAndHoldInterval()));
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (m_button == Qt::NoButton)
            return;
        const QPointF at = event->position();
        if (!m_dragging) {
            // Below the drag distance the press still counts as a click. The Manhattan length is
            // used, so with a distance of 10 a move of (6, 3) gives 9 and starts nothing, while
            // (6, 4) starts a drag.
            if ((at - m_press).manhattanLength() < QApplication::startDragDistance())
                return;
            m_dragging = true;
            m_hold->stop();
            // The gesture starts at the press point, so the movement spent on reaching the
            // threshold is applied with the first update. The right button gets the same effect
            // from m_last, which still equals m_press here.
            if (m_button == Qt::LeftButton)
                m_view->scaleStart(m_press, 1);
        }
        if (m_button == Qt::LeftButton)
            m_view->scaleUpdate(at, 1, 1);
        else
            m_view->secondaryMove(at - m_last);
        m_last = at;
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != m_button)
            return;
        m_hold->stop();
        const Qt::MouseButton button = m_button;
        m_button = Qt::NoButton;
        if (m_dragging) {
            if (button == Qt::LeftButton)
                m_view->scaleEnd();
            return;
        }
        // After a long press the pick has been made already, and the release must not undo it: a
        // second additive pick of the same face would take it out of the selection again.
        if (m_consumed || m_view->tab() != u"3d")
            return;
        // A secondary click without a drag is the desktop's long press.
        if (button == Qt::RightButton)
            m_view->pick(event->position(), true);
        else
            m_view->pick(event->position(), m_view->measuring());
    }

    void wheelEvent(QWheelEvent *event) override
    {
        double delta = 0;
        // Touchpads can report pixels, while a wheel reports angle steps. One notch of 120 becomes
        // 100, and the sign is turned, so scrolling up gives a negative delta, which wheel() takes
        // as zooming in.
        if (!event->pixelDelta().isNull())
            delta = -event->pixelDelta().y();
        else
            delta = -event->angleDelta().y() / 120.0 * 100.0;
        m_view->wheel(delta);
        event->accept();
    }

    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            // Handling the touch here keeps Qt from turning it into mouse events, which would run
            // the same gesture a second time.
            touch(static_cast<QTouchEvent *>(event));
            return true;
        case QEvent::NativeGesture:
            native(static_cast<QNativeGestureEvent *>(event));
            return true;
        default:
            return QWidget::event(event);
        }
    }

private:
    void longPress()
    {
        // A press that has become a drag is no long press. Otherwise m_press is still the right
        // point, since movements below the drag distance are ignored, and m_consumed tells the
        // release that the pick is done.
        if (m_dragging || m_view->tab() != u"3d")
            return;
        m_consumed = true;
        m_view->pick(m_press, true);
    }

    // Fingers on a touch screen: one turns, two pan and scale about their centre; the span
    // starts again whenever a finger comes or goes, as the view expects.
    void touch(QTouchEvent *event)
    {
        QList<QPointF> points;
        // A lifted finger is still listed in the event that reports it, so it is left out before
        // centre and span are taken.
        for (const QEventPoint &point : event->points()) {
            if (point.state() != QEventPoint::Released)
                points.append(point.position());
        }
        const auto centre = [&] {
            QPointF sum;
            for (const QPointF &p : points)
                sum += p;
            return points.isEmpty() ? m_last : sum / double(points.size());
        }();
        // The span is the mean distance of the fingers from their centre. Two fingers 100 px apart
        // give 50; spread to 150 px they give 75, and 75 / 50 is a scale of 1.5. One finger gives
        // 0.
        const auto span = [&] {
            double total = 0;
            for (const QPointF &p : points)
                total += std::hypot(p.x() - centre.x(), p.y() - centre.y());
            return points.isEmpty() ? 0.0 : total / double(points.size());
        }();
        const bool ended = event->type() == QEvent::TouchEnd ||
                           event->type() == QEvent::TouchCancel || points.isEmpty();
        if (event->type() == QEvent::TouchBegin) {
            m_view->pointerDown(false, false, false);
            m_press = centre;
            m_last = centre;
            m_fingers = int(points.size());
            m_span = span;
            m_dragging = false;
            m_consumed = false;
            m_hold->start(std::chrono::milliseconds(
                QGuiApplication::styleHints()->mousePressAndHoldInterval()));
            return;
        }
        // A touch that did not become a drag counts as a tap, unless the long press has used it or
        // the touch was cancelled.
        if (ended) {
            m_hold->stop();
            if (m_dragging)
                m_view->scaleEnd();
            else if (!m_consumed && event->type() == QEvent::TouchEnd && m_view->tab() == u"3d")
                m_view->pick(m_press, m_view->measuring());
            m_dragging = false;
            return;
        }
        if (!m_dragging) {
            // A second finger starts the gesture at once, whatever the distance; with an unchanged
            // count the drag distance has to be reached first.
            if (int(points.size()) == m_fingers &&
                (centre - m_press).manhattanLength() < QApplication::startDragDistance())
                return;
            m_dragging = true;
            m_hold->stop();
            m_view->scaleStart(m_press, m_fingers);
        }
        if (int(points.size()) != m_fingers) {
            // A changed number of fingers moves the centre suddenly. Given the new count,
            // scaleUpdate() takes this centre as its base without moving the camera, so the
            // picture does not jump.
            m_fingers = int(points.size());
            m_span = span;
            m_view->scaleUpdate(centre, m_fingers, 1);
        } else {
            const double scale = m_span > 0 ? span / m_span : 1;
            m_view->scaleUpdate(centre, m_fingers, scale);
        }
        m_last = centre;
    }

    // A touchpad's pinch: a two-finger scale gesture about the pointer.
    void native(QNativeGestureEvent *event)
    {
        const QPointF at = event->position();
        switch (event->gestureType()) {
        case Qt::BeginNativeGesture:
            m_pinch = 1;
            m_view->scaleStart(at, 2);
            // With a scale of 1 and no movement this leaves the camera where it is, but its
            // touch() brings the view up to date with the gesture that has begun.
            m_view->scaleUpdate(at, 2, 1);
            break;
        case Qt::ZoomNativeGesture:
            // The event brings a relative change, whereas scaleUpdate() wants the scale since the
            // start. Two events of 0.1 give 1.1 * 1.1 = 1.21.
            m_pinch *= 1 + event->value();
            m_view->scaleUpdate(at, 2, m_pinch);
            break;
        case Qt::EndNativeGesture:
            m_view->scaleEnd();
            break;
        default:
            break;
        }
    }

    Cad3dView *m_view;
    CadScenePainter m_painter;
    QImage m_cache;
    bool m_valid = false;
    int m_frames = 0;
    KTimer *m_hold = nullptr;
    Qt::MouseButton m_button = Qt::NoButton;
    QPointF m_press;
    QPointF m_last;
    bool m_dragging = false;
    bool m_consumed = false;
    int m_fingers = 0;
    double m_span = 0;
    double m_pinch = 1;
};

// The parts tree's rows, made by the list as they scroll in.
class TreeModel final : public QAbstractListModel {
public:
    static constexpr int kHiddenRole = Qt::UserRole + 1;
    static constexpr int kFocusRole = Qt::UserRole + 2;

    explicit TreeModel(Cad3dView *view) : QAbstractListModel(view), m_view(view) {}

    [[nodiscard]] int rowCount(const QModelIndex &parent) const override
    {
        // The list is flat, so a valid parent has no children; without a model there are no rows.
        if (parent.isValid() || !m_view->model())
            return 0;
        return int(m_view->model()->parts->size());
    }
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override
    {
        const int i = index.row();
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return m_view->partName(i);
        case Qt::AccessibleTextRole:
            return QStringLiteral("vw-tree-%1").arg(i);
        case kHiddenRole:
            return std::size_t(i) < m_view->hidden().size() && m_view->hidden()[std::size_t(i)];
        case kFocusRole:
            return m_view->focusPart() == i;
        default:
            return {};
        }
    }
    void refresh()
    {
        // Has the rows drawn again after hidden or focused parts change. With no rows index(0)
        // would be invalid, so nothing is emitted then.
        if (rowCount({}) > 0)
            Q_EMIT dataChanged(index(0), index(rowCount({}) - 1));
    }

private:
    Cad3dView *m_view;
};

class TreeDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kRowHeight = 30;
    static constexpr int kEyeWidth = 30;

    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QRect r = option.rect;
        const bool hidden = index.data(TreeModel::kHiddenRole).toBool();
        if (index.data(TreeModel::kFocusRole).toBool())
            p->fillRect(r, QColor::fromRgba(cadpal::kFocusPart));
        const QColor ink = QColor::fromRgba(hidden ? cadpal::kHiddenPart : cadpal::kInk);
        const QPixmap eye =
            KIcons::pixmap(hidden ? QStringLiteral("visibility_off") : QStringLiteral("visibility"),
                           18, ink, p->device()->devicePixelRatioF());
        // The eye takes 8 to 26 px of the first 30, the strip in which eventFilter() reads a click
        // as hide or show. A change of the row's layout has to keep the two in step.
        p->drawPixmap(QRect(r.left() + 8, r.top() + (r.height() - 18) / 2, 18, 18), eye);
        QFont font = option.font;
        font.setPointSizeF(cad3d_type::kTreeDelegatePt * 0.75);
        font.setPixelSize(cad3d_type::kTreeDelegatePx);
        p->setFont(font);
        p->setPen(ink);
        const QRect text = r.adjusted(kEyeWidth + 4, 0, -8, 0);
        p->drawText(
            text, Qt::AlignVCenter | Qt::AlignLeft,
            QFontMetrics(font).elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    }
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return {220, kRowHeight};
    }
};

// A small chip of the section bar.
QPushButton *chip(const QString &text, bool on)
{
    // The button has no parent yet: sectionBar() puts it in a layout, and rebuild() makes one just
    // to read its style sheet and deletes it.
    auto *button = new QPushButton(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(34, 30);
    const KToneColors &tone = on ? cadpal::kChipOn : cadpal::kChip;
    button->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;border:1px solid %2;border-radius:15px;"
                       "font-weight:%3;color:%4;}")
            .arg(css(tone.bg), css(tone.line), on ? "700" : "500", css(tone.fg)));
    return button;
}

} // namespace cad3d_view

namespace cv = cad3d_view;

Cad3dView::Cad3dView(Inputs inputs, QWidget *parent)
    : QWidget(parent), m_in(std::move(inputs)), m_strings(m_in.strings)
{
    setObjectName(QStringLiteral("vw-cad3d"));
    // A starting tab other than "dim" or "2d" becomes "3d", so m_tab holds one of the three names
    // the rest of the code compares with.
    m_tab = m_in.initialTab == u"dim" || m_in.initialTab == u"2d" ? m_in.initialTab
                                                                  : QStringLiteral("3d");
    m_cam.theta = -35;
    m_cam.phi = 62;
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(cadpal::kSceneGround));
    setPalette(palette);

    m_spinClock = new cv::SpinClock(this);
    m_camAnim = new QVariantAnimation(this);
    m_camAnim->setStartValue(0.0);
    m_camAnim->setEndValue(1.0);
    m_camAnim->setEasingCurve(cv::bezier(0.215, 0.61, 0.355, 1.0));
    connect(m_camAnim, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { onCamAnim(value.toDouble()); });
    // The last valueChanged arrives while the animation still counts as running, so moving() is
    // true for that frame. This touch() comes after the stop and lets a large model be drawn in
    // full again. The explosion does the same below.
    connect(m_camAnim, &QVariantAnimation::finished, this, [this] { touch(); });
    m_expAnim = new QVariantAnimation(this);
    connect(m_expAnim, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // m_expClock runs evenly and m_explodeT is its eased value. Both are kept because
        // runExplode() measures the way still to go on the even clock, while the renderer gets the
        // eased one.
        m_expClock = value.toDouble();
        m_explodeT = cv::bezier(0.42, 0, 0.58, 1).valueForProgress(m_expClock);
        touch();
    });
    connect(m_expAnim, &QVariantAnimation::finished, this, [this] { touch(); });

    auto *loading = new QWidget;
    loading->setObjectName(QStringLiteral("vw-3d-loading"));
    auto *column = new QVBoxLayout(loading);
    column->addStretch(1);
    column->addWidget(new KLoading, 0, Qt::AlignHCenter);
    auto *text = new KKitLabel(t("loading3d"), viewers_type::kCad3dViewLoading3dPx, QFont::Normal,
                               KRole::kTextMuted);
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch(1);
    m_column->addWidget(loading, 1);
    m_body = loading;
    // The coroutine runs up to its first real wait inside this constructor and then goes on by
    // itself, since dropping a QCoro task does not cancel it. The loading pane has to stand before
    // the call, because a result replaces m_body.
    open();
}

Cad3dView::~Cad3dView()
{
    // The animations are children and are deleted by the base class destructor, when the members
    // their callbacks use are already gone. Stopping them here keeps a late tick from arriving in
    // between.
    m_spinClock->stop();
    m_camAnim->stop();
    m_expAnim->stop();
}

QString Cad3dView::t(const char *key) const
{
    return m_strings.t(QString::fromLatin1(key));
}

QCoro::Task<void> Cad3dView::open()
{
    // The view can be closed while the coroutine waits. What the reading needs is therefore copied
    // into locals first, and the guard is checked after a wait before a member is used.
    QPointer<Cad3dView> guard(this);
    const QString name = m_in.modelName.value_or(m_in.name);
    const Bytes load = m_in.load;
    const Loader read = loader;
    std::shared_ptr<const CadModel> model;
    bool ok = true;
    // The file as read goes on show at once; the analysed model replaces it.
    const CadReadShown shown = [guard](std::shared_ptr<const CadModel> read) -> QCoro::Task<void> {
        if (guard && read) {
            guard->m_analysing = true;
            guard->showModel(std::move(read));
            Q_EMIT guard->shown();
        }
        const std::function<QCoro::Task<void>()> hold = analysisHold;
        if (hold) {
            QCoro::Task<void> holding = hold();
            co_await holding;
        }
    };
    try {
        if (!load || !read)
            throw std::runtime_error("no loader");
        QByteArray bytes = co_await load();
        if (!guard)
            co_return;
        model = co_await read(name, std::move(bytes), shown);
        if (!model)
            throw std::runtime_error("no model");
    } catch (...) {
        // A missing loader, a failed load, a failed read and an empty result end in the same error
        // pane. The handling stands below the catch block, since the guard has to be checked
        // first.
        ok = false;
    }
    if (!guard)
        co_return;
    m_analysing = false;
    if (!ok) {
        m_model.reset();
        m_renderer.reset();
        m_lodRenderer.reset();
        m_error = true;
        showError();
        Q_EMIT loaded();
        co_return;
    }
    // Asked before showModel(), after which there is a model in either case.
    const bool onShow = bool(m_model);
    showModel(std::move(model));
    // Picked faces and the focused part are numbers into the former model's lists, so they are
    // dropped. The keys are cleared because they could read the same as before, and then the
    // toolbar, the measure panel and the cards would stay those of the former model.
    if (onShow) {
        // What the analysis brought: faces to pick, parts for the tree and the explosion, edges
        // and the reduced copy. The 2D tab draws with the new renderer.
        m_sel.clear();
        m_focusPart = -1;
        cv::retire(m_ortho);
        m_chromeKey.clear();
        m_overlayKey.clear();
        m_cardsKey.clear();
        rebuild();
    }
    Q_EMIT loaded();
}

void Cad3dView::showModel(std::shared_ptr<const CadModel> model)
{
    // For the first model buildReady() also rebuilds. For a later one the caller has to call
    // rebuild(), because the painter held by the scene was made with pointers to the renderers
    // dropped here.
    const bool first = !m_model;
    // The model on show goes before its renderers are made again: the analysed one has taken
    // its lists over.
    m_lodRenderer.reset();
    m_renderer.reset();
    m_model = std::move(model);
    m_renderer = std::make_unique<CadRenderer>(m_model);
    if (m_model->lod)
        m_lodRenderer = std::make_unique<CadRenderer>(m_model->lod);
    // The list has one entry per part, so a part's number is its index. A new model starts with no
    // part hidden, also when parts were hidden before.
    m_hidden.assign(m_model->parts->size(), 0);
    m_holes = cadHoleGroups(*m_model);
    ++m_rev;
    if (first)
        buildReady();
}

void Cad3dView::showError()
{
    // The error takes the place of whatever pane is on show, be it the loading pane or a model
    // that appeared before its analysis failed.
    cv::retire(m_body);
    auto *pane = new QWidget;
    pane->setObjectName(QStringLiteral("vw-3d-error"));
    auto *column = new QVBoxLayout(pane);
    column->setSpacing(12);
    column->addStretch(1);
    auto *icon = new QLabel;
    icon->setObjectName(QStringLiteral("vw-3d-error-icon"));
    icon->setPixmap(
        KIcons::pixmap(QStringLiteral("view_in_ar"), 56, KRole::kTextMuted, devicePixelRatioF()));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *text =
        new KKitLabel(t("error3d"), viewers_type::kCad3dViewError3dPx, QFont::Bold, KRole::kText);
    text->setObjectName(QStringLiteral("vw-3d-error-text"));
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    auto *download =
        new KOutlineButton(KIcons::named(QStringLiteral("download"), KRole::kAccentStrong),
                           m_strings.t(QStringLiteral("download")), false);
    download->setObjectName(QStringLiteral("vw-3d-download"));
    connect(download, &QAbstractButton::clicked, this, [this] {
        if (m_in.onDownload)
            m_in.onDownload();
    });
    column->addWidget(download, 0, Qt::AlignHCenter);
    column->addStretch(1);
    m_column->addWidget(pane, 1);
    m_body = pane;
}

void Cad3dView::buildReady()
{
    vwSetPaintFont(this);
    cv::retire(m_body);
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("vw-3d-area"));
    // The overlays are placed by hand and not by a layout, so resizes of this area have to reach
    // placeOverlays() through eventFilter().
    area->installEventFilter(this);
    m_area = area;
    m_info = infoPanel();
    m_layout = new VwInfoLayout(area, m_info);
    m_column->addWidget(m_layout, 1);
    m_body = m_layout;
    // This comes last, since rebuild() returns without doing anything while m_area is not set.
    rebuild();
}

// The usual path of a state change: the change runs first, then the revision rises, then panels
// and scene are brought up to date from the new state. Called without a change it brings a new
// frame, for instance when an animation has ended.
void Cad3dView::touch(const std::function<void()> &change)
{
    if (change)
        change();
    ++m_rev;
    rebuild();
}

void Cad3dView::rebuild()
{
    if (!m_model || !m_area)
        return;
    // The keys spell out the state that toolbar and panels are made from. While a drag or the spin
    // moves the camera alone they stay equal, so no widget is made again for such a frame.
    if (chromeKey() != m_chromeKey || isWide() != m_wideShown)
        rebuildChrome();
    // The main view of the tab.
    const bool flat = m_tab == u"2d";
    if (flat && !m_ortho) {
        cv::retire(m_scene);
        auto *ortho = new CadOrtho2D(m_renderer.get(), m_area);
        ortho->setObjectName(QStringLiteral("vw-2d"));
        ortho->show();
        ortho->lower();
        m_ortho = ortho;
    } else if (!flat && !m_scene) {
        cv::retire(m_ortho);
        auto *scene = new cv::Scene(this);
        scene->setParent(m_area);
        scene->show();
        scene->lower();
        m_scene = scene;
    }
    if (m_ortho)
        m_ortho->setView(m_hidden, lang());
    if (overlayKey() != m_overlayKey)
        rebuildOverlays();
    // In-place updates of the standing panels.
    if (m_treeModel)
        m_treeModel->refresh();
    if (m_section) {
        for (int axis = 0; axis < 3; ++axis) {
            const QString letter = QString(QChar(u'X' + axis));
            if (auto *button =
                    m_section->findChild<QPushButton *>(QStringLiteral("vw-section-") + letter)) {
                const bool on = m_secAxis == axis;
                // The property remembers which look a chip has, so the style sheet is set when the
                // axis changes and not on each frame.
                if (button->property("on").toBool() != on || !button->property("on").isValid()) {
                    button->setProperty("on", on);
                    // A throwaway chip supplies the style sheet. The standing button is kept, as
                    // it may be the one whose click led here.
                    QPushButton *model = cv::chip(letter, on);
                    button->setStyleSheet(model->styleSheet());
                    delete model;
                }
            }
        }
        if (auto *slider = m_section->findChild<QSlider *>(QStringLiteral("vw-section-slider"))) {
            // Without the blocker setValue() could emit valueChanged, and setSectionT() would call
            // touch() and come back here.
            const QSignalBlocker block(slider);
            slider->setValue(int(std::lround(m_secT * 1000)));
        }
        if (auto *at = m_section->findChild<QLabel *>(QStringLiteral("vw-section-at")))
            at->setText(cadMm(lang(), sectionAt(std::max(0, m_secAxis))));
    }
    const QList<std::pair<QString, QString>> rows = selectionInfo();
    QStringList info;
    for (const auto &[label, value] : rows)
        info << label + u'\t' + value;
    // The key is the panel's text plus the language, so the panel is filled again when what it
    // says changes and left alone while the camera moves.
    const QString infoKey = info.join(u'\n') + u'|' + lang();
    if (infoKey != m_infoKey && m_info) {
        m_infoKey = infoKey;
        m_info->setSelection(rows);
    }
    updateScene();
}

void Cad3dView::updateScene()
{
    if (m_cube)
        m_cube->setCamera(m_cam);
    if (m_scene)
        m_scene->setPainter(scenePainter());
}

// Bundles what a frame depends on. The 3D style carries section, explosion and tints, the
// dimensions style does not. The revision rises with each touch(), so a painter made after a
// change differs from the one before it.
CadScenePainter Cad3dView::scenePainter() const
{
    CadScenePainter painter;
    painter.renderer = m_renderer.get();
    painter.lodRenderer = m_lodRenderer.get();
    painter.camera = m_cam;
    painter.style = m_tab == u"dim" ? dimStyle() : style(false);
    painter.revision = m_rev;
    painter.showAxes = m_axes;
    auto *self = const_cast<Cad3dView *>(this);
    // The scene keeps the painter and calls the overlay later, so the callback checks that the
    // view still exists.
    QPointer<Cad3dView> guard(self);
    painter.overlay = [guard](QPainter &p, QSizeF size, const CadRenderer &renderer) {
        if (guard)
            guard->paintOverlay(p, size, renderer);
    };
    return painter;
}

QString Cad3dView::chromeKey() const
{
    // For the section the key takes whether one is on, not its axis, because the toolbar looks the
    // same for X, Y and Z.
    return QStringLiteral("%1|%2%3%4%5%6%7%8|%9")
        .arg(m_tab)
        .arg(int(m_showTree))
        .arg(int(m_spin))
        .arg(m_secAxis >= 0)
        .arg(int(m_mode))
        .arg(int(m_axes))
        .arg(int(m_measure))
        .arg(int(m_exploded))
        .arg(isWide());
}

void Cad3dView::rebuildChrome()
{
    m_chromeKey = chromeKey();
    m_wideShown = isWide();
    auto *tabs = new VwTabs({{QStringLiteral("3d"), t("tab3d")},
                             {QStringLiteral("dim"), t("tabDim")},
                             {QStringLiteral("2d"), t("tab2d")}},
                            m_tab, [this](const QString &key) { selectTab(key); });
    QList<QWidget *> tools;
    const auto add = [&](const char *name, const char *iconName, bool active,
                         std::function<void()> action) {
        auto *button = new VwToolButton(cv::glyph(QString::fromLatin1(iconName)), t(name), active,
                                        std::move(action));
        button->setObjectName(QStringLiteral("vw-tool-") + QString::fromLatin1(name));
        tools << button;
    };
    const bool three = m_tab == u"3d";
    if (three) {
        add("tree", "format_list_bulleted", m_showTree, [this] { toggleTree(); });
        add("spin", "threesixty", m_spin, [this] { toggleSpin(); });
        add("section", "content_cut", m_secAxis >= 0, [this] { toggleSection(); });
        add("shaded", "view_in_ar", m_mode == CadRenderMode::shaded,
            [this] { setMode(CadRenderMode::shaded); });
        add("wire", "grid_on", m_mode == CadRenderMode::wire,
            [this] { setMode(CadRenderMode::wire); });
        add("xray", "opacity", m_mode == CadRenderMode::xray,
            [this] { setMode(CadRenderMode::xray); });
        add("axes", "control_camera", m_axes, [this] { toggleAxes(); });
        add("measure", "straighten", m_measure, [this] { toggleMeasure(); });
        // With a single part there is nothing to move apart, so the tool is offered from two parts
        // on.
        if (m_model && m_model->parts->size() >= 2)
            add("explode", "open_with", m_exploded, [this] { toggleExplode(); });
    }
    if (m_tab != u"2d")
        add("fit", "fit_screen", false, [this] { fit(); });
    add("full", "fullscreen", false, [this] {
        if (m_in.onFullscreen)
            m_in.onFullscreen();
    });
    if (!m_wideShown)
        add("info", "info_outline", false, [this] { openInfoSheet(); });
    auto *toolbar = new VwToolbar(tools);
    // A replaced button may be running its own tap: they go from the event loop.
    cv::retire(m_tabs);
    cv::retire(m_toolbar);
    // The old rows are hidden but stay in the layout until they are deleted. Inserting at 0 and 1
    // puts the new tabs and toolbar above the body regardless of them.
    m_column->insertWidget(0, tabs);
    m_column->insertWidget(1, toolbar);
    m_tabs = tabs;
    m_toolbar = toolbar;
}

QString Cad3dView::overlayKey() const
{
    QStringList sel;
    for (const int face : m_sel)
        sel << QString::number(face);
    // The section's axis and position and the focused part are not in the key, because rebuild()
    // updates them in the standing panels. The picked faces are, in their order, so a pick makes
    // the measure panel anew.
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(m_tab, sel.join(u','))
        .arg(int(m_measure))
        .arg(int(m_showTree))
        .arg(m_secAxis >= 0)
        .arg(lang());
}

void Cad3dView::rebuildOverlays()
{
    m_overlayKey = overlayKey();
    const bool three = m_tab == u"3d";
    const bool flat = m_tab == u"2d";
    // Measure panel and dimensions card are made anew on each call. Tree and section bar stay
    // while their tool is on, so the tree keeps its scroll position and a slider is not replaced
    // in the middle of a drag.
    cv::retire(m_measurePanel);
    cv::retire(m_dimCard);
    if (!(three && m_showTree)) {
        cv::retire(m_tree);
        // The card deletes the model when it is destroyed, so the pointer must not be used from
        // here on.
        m_treeModel = nullptr;
    }
    if (!(three && m_secAxis >= 0))
        cv::retire(m_section);

    // The view cube and home button stand over the 3D and dimensions scenes.
    if (flat) {
        cv::retire(m_home);
        cv::retire(m_cube);
        cv::retire(m_corner);
        cv::retire(m_hint);
    } else {
        if (!m_home) {
            auto *home = new QPushButton(m_area);
            home->setObjectName(QStringLiteral("vw-cube-home"));
            home->setToolTip(t("iso"));
            home->setAccessibleName(t("iso"));
            home->setIcon(KIcons::named(QStringLiteral("home"), KRole::kTextBody));
            home->setIconSize(QSize(20, 20));
            home->setFixedSize(36, 36);
            home->setCursor(Qt::PointingHandCursor);
            home->setStyleSheet(
                QStringLiteral("QPushButton{background:%1;border:1px solid %2;border-radius:18px;}")
                    .arg(cv::css(cadpal::kPanel), cv::css(cadpal::kPanelLine)));
            connect(home, &QPushButton::clicked, this, [this] { view(QStringLiteral("iso")); });
            home->show();
            m_home = home;
        }
        if (!m_cube) {
            auto *cube = new CadViewCube(
                m_strings, [this](const QString &name) { view(name); }, m_area);
            cube->setCamera(m_cam);
            cube->show();
            m_cube = cube;
        }
        if (!m_corner) {
            auto *corner = new VwToolButton(QStringLiteral("fullscreen"), t("full"), false, [this] {
                if (m_in.onFullscreen)
                    m_in.onFullscreen();
            });
            corner->setObjectName(QStringLiteral("vw-corner-full"));
            corner->setParent(m_area);
            corner->show();
            m_corner = corner;
        }
    }
    // Hint and section bar both stand at the bottom of the area, so the hint gives way while a
    // section is on.
    if (three && m_secAxis < 0) {
        if (!m_hint) {
            auto *hint = new QLabel(t("longPressHint"), m_area);
            hint->setObjectName(QStringLiteral("vw-3d-hint"));
            hint->setTextFormat(Qt::PlainText);
            hint->setWordWrap(true);
            hint->setAlignment(Qt::AlignCenter);
            hint->setAttribute(Qt::WA_TransparentForMouseEvents);
            QFont font = hint->font();
            font.setPointSizeF(cad3d_type::kRebuildOverlaysPt);
            hint->setFont(font);
            hint->setStyleSheet(QStringLiteral("color:%1;").arg(cv::css(cadpal::kHint)));
            hint->show();
            m_hint = hint;
        }
    } else {
        cv::retire(m_hint);
    }
    if (three && (m_measure || m_sel.size() == 2)) {
        std::function<void()> onClear;
        if (!m_sel.isEmpty())
            onClear = [this] { clearSelection(); };
        auto *panel = new VwMeasurePanel(
            t("measureTitle"), t("measureHint"), t("close"), t("clear"), cards(),
            [this] { closeMeasure(); }, std::move(onClear));
        auto *scroll = new QScrollArea(m_area);
        scroll->setObjectName(QStringLiteral("vw-measure-scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent;}"));
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setWidget(panel);
        scroll->show();
        m_measurePanel = scroll;
    }
    if (three && m_showTree && !m_tree)
        m_tree = treePanel();
    if (three && m_secAxis >= 0 && !m_section)
        m_section = sectionBar();
    if (m_tab == u"dim") {
        QWidget *card = dimCard();
        card->setParent(m_area);
        card->show();
        m_dimCard = card;
    }
    // A widget made later lies above the earlier ones, so the stacking is set again on each pass,
    // from the home button at the bottom to the corner button on top.
    for (QWidget *w : {static_cast<QWidget *>(m_home), static_cast<QWidget *>(m_cube),
                       static_cast<QWidget *>(m_hint), static_cast<QWidget *>(m_measurePanel),
                       static_cast<QWidget *>(m_tree), static_cast<QWidget *>(m_dimCard),
                       static_cast<QWidget *>(m_section), static_cast<QWidget *>(m_corner)}) {
        if (w)
            w->raise();
    }
    // The first placement keeps new panels from showing at a default position. The second runs
    // from the event loop, when polishing and pending layout work may have changed the size hints
    // it relies on.
    placeOverlays();
    QMetaObject::invokeMethod(
        this, [this] { placeOverlays(); }, Qt::QueuedConnection);
}

void Cad3dView::placeOverlays()
{
    if (!m_area)
        return;
    const QRect area = m_area->rect();
    if (m_scene)
        m_scene->setGeometry(area);
    if (m_ortho)
        m_ortho->setGeometry(area);
    if (m_cube)
        m_cube->move(area.width() - 8 - m_cube->width(), 8);
    // The home button is 36 px high and is centred on the cube's height: beside a cube of 96 px it
    // starts at 8 + 30 = 38.
    if (m_home && m_cube)
        m_home->move(m_cube->x() - 4 - m_home->width(), 8 + (m_cube->height() - 36) / 2);
    const int barHeight = 48;
    if (m_section) {
        const int w = std::min(520, std::max(0, area.width() - 16));
        m_section->setGeometry((area.width() - w) / 2, area.height() - 8 - barHeight, w, barHeight);
    }
    // With the section bar up the button's lower edge lies 72 px above the bottom. The bar's upper
    // edge is at 8 + 48 = 56, which leaves 16 px between them.
    if (m_corner)
        m_corner->setGeometry(area.width() - 8 - 40, area.height() - (m_section ? 72 : 8) - 40, 40,
                              40);
    if (m_hint) {
        // From 90 on the left to 60 on the right, at most two lines.
        const int w = std::max(0, area.width() - 150);
        auto *hint = static_cast<QLabel *>(m_hint.data());
        // The cut starts from the full text again, since the label may hold a version shortened
        // for a narrower area.
        hint->setText(cv::twoLines(t("longPressHint"), hint->font(), w));
        const int h = std::max(1, hint->heightForWidth(w));
        hint->setGeometry(90, area.height() - 10 - h, w, h);
    }
    // The left column: the measure panel, then the tree, 8 from the edges.
    int top = 8;
    const int bottom = area.height() - 8;
    if (m_tree) {
        const int rows = m_treeModel ? m_treeModel->rowCount({}) : 0;
        // The rows take 30 px apiece, with 44 px added for what surrounds them, up to 360 in
        // total. Five rows want 194; eleven would want 374, get 360, and the list scrolls.
        const int wanted = std::min(360, 40 + rows * cv::TreeDelegate::kRowHeight + 4);
        const int w = std::min(260, std::max(0, area.width() - 16));
        int height = std::min(wanted, std::max(0, bottom - top));
        if (m_measurePanel) {
            auto *scroll = static_cast<QScrollArea *>(m_measurePanel.data());
            const int pw = std::min(320, std::max(0, area.width() - 16));
            QWidget *panel = scroll->widget();
            panel->ensurePolished();
            const int ph =
                panel->hasHeightForWidth() ? panel->heightForWidth(pw) : panel->sizeHint().height();
            // The measure panel leaves the tree its height or 160 px, whichever is less. In an
            // area 600 px high with a tree of 194 px the room is 592 - 8 - 8 - 160 = 416; a panel
            // of 200 px then puts the tree at 216.
            const int room = std::max(0, bottom - top - 8 - std::min(height, 160));
            const int h = std::min(ph, room);
            scroll->setGeometry(8, top, pw, h);
            top += h + 8;
            height = std::min(wanted, std::max(0, bottom - top));
        }
        m_tree->setGeometry(8, top, w, height);
    } else if (m_measurePanel) {
        auto *scroll = static_cast<QScrollArea *>(m_measurePanel.data());
        const int pw = std::min(320, std::max(0, area.width() - 16));
        QWidget *panel = scroll->widget();
        panel->ensurePolished();
        const int ph =
            panel->hasHeightForWidth() ? panel->heightForWidth(pw) : panel->sizeHint().height();
        scroll->setGeometry(8, top, pw, std::min(ph, std::max(0, bottom - top)));
    }
    if (m_dimCard) {
        const int w = std::min(280, std::max(0, area.width() - 16));
        QLayout *inner = m_dimCard->layout();
        if (inner) {
            // The height of wrapped lines depends on the width, so the layout drops its cached
            // measures before it is asked for the height at w.
            inner->invalidate();
            inner->activate();
        }
        const int h = inner && inner->hasHeightForWidth() ? inner->totalHeightForWidth(w)
                                                          : m_dimCard->sizeHint().height();
        m_dimCard->setGeometry(8, 8, w, std::min(h, std::max(0, area.height() - 16)));
    }
}

QWidget *Cad3dView::sectionBar()
{
    auto *bar = new QFrame(m_area);
    bar->setObjectName(QStringLiteral("vw-section-bar"));
    bar->setStyleSheet(QStringLiteral("QFrame#vw-section-bar{background:%1;border:1px solid %2;"
                                      "border-radius:10px;}")
                           .arg(cv::css(cadpal::kPanel), cv::css(cadpal::kPanelLine)));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(6);
    for (int axis = 0; axis < 3; ++axis) {
        // Adding 0, 1 or 2 to the character X gives X, Y or Z. The letter is also part of the
        // object name by which rebuild() finds the chip.
        const QString letter = QString(QChar(u'X' + axis));
        QPushButton *button = cv::chip(letter, m_secAxis == axis);
        button->setObjectName(QStringLiteral("vw-section-") + letter);
        button->setProperty("on", m_secAxis == axis);
        connect(button, &QPushButton::clicked, this, [this, axis] { setSectionAxis(axis); });
        row->addWidget(button);
    }
    auto *slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QStringLiteral("vw-section-slider"));
    // The slider counts in thousandths of the model's extent along the axis: 250 sets m_secT to
    // 0.25.
    slider->setRange(0, 1000);
    slider->setValue(int(std::lround(m_secT * 1000)));
    connect(slider, &QSlider::valueChanged, this,
            [this](int value) { setSectionT(value / 1000.0); });
    row->addWidget(slider, 1);
    auto *at = new QLabel(cadMm(lang(), sectionAt(std::max(0, m_secAxis))));
    at->setObjectName(QStringLiteral("vw-section-at"));
    at->setTextFormat(Qt::PlainText);
    at->setFixedWidth(74);
    at->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(at);
    auto *flip = new QPushButton;
    flip->setObjectName(QStringLiteral("vw-section-flip"));
    flip->setToolTip(t("flip"));
    flip->setAccessibleName(t("flip"));
    flip->setIcon(KIcons::named(QStringLiteral("swap_horiz"), KRole::kTextBody));
    flip->setFixedSize(32, 32);
    flip->setFlat(true);
    connect(flip, &QPushButton::clicked, this, [this] { toggleFlip(); });
    row->addWidget(flip);
    bar->show();
    return bar;
}

QWidget *Cad3dView::treePanel()
{
    auto *card = new QFrame(m_area);
    card->setObjectName(QStringLiteral("vw-tree"));
    card->setStyleSheet(QStringLiteral("QFrame#vw-tree{background:%1;border:1px solid %2;"
                                       "border-radius:10px;}")
                            .arg(cv::css(cadpal::kPanel), cv::css(cadpal::kPanelLine)));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    auto *header = new QLabel(treeTitle());
    header->setObjectName(QStringLiteral("vw-tree-title"));
    header->setTextFormat(Qt::PlainText);
    header->setStyleSheet(
        QStringLiteral("background:%1;color:%2;font-weight:700;padding:8px 10px;"
                       "border-top-left-radius:10px;border-top-right-radius:10px;")
            .arg(cv::css(cadpal::kPanelHead), cv::css(cadpal::kInk)));
    column->addWidget(header);
    auto *list = new QListView;
    list->setObjectName(QStringLiteral("vw-tree-list"));
    list->setFrameShape(QFrame::NoFrame);
    // The delegate gives one fixed height, so the list may measure a single row and use it for the
    // others, which keeps long part lists quick.
    list->setUniformItemSizes(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->setStyleSheet(QStringLiteral("QListView{background:transparent;}"));
    m_treeModel = new cv::TreeModel(this);
    // The model is a child of the view but serves this card's list. Without this connection one
    // more model would remain each time the tree is opened and closed.
    connect(card, &QObject::destroyed, m_treeModel, &QObject::deleteLater);
    list->setModel(m_treeModel);
    list->setItemDelegate(new cv::TreeDelegate(list));
    // Clicks on rows are read in eventFilter(), where the position decides between the eye and the
    // name; the list itself selects nothing.
    list->viewport()->installEventFilter(this);
    column->addWidget(list, 1);
    m_treeList = list;
    card->show();
    return card;
}

QWidget *Cad3dView::dimCard() const
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("vw-dim-card"));
    card->setStyleSheet(QStringLiteral("QFrame#vw-dim-card{background:%1;border:1px solid %2;"
                                       "border-radius:10px;}")
                            .arg(cv::css(cadpal::kCard), cv::css(cadpal::kPanelLine)));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(2);
    const QStringList lines = dimCardLines();
    // The positions follow the order of dimCardLines(): 0 and 2 are headings, 1 is the overall
    // size, the rest are plain lines. A line added there before the holes has to move this number
    // too.
    const int holesAt = 2;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const bool heading = i == 0 || i == holesAt;
        const bool size = i == 1;
        auto *label = new KKitLabel(lines.at(i),
                                    size      ? 17
                                    : heading ? 12
                                              : 13,
                                    size ? QFont::Bold : QFont::Normal,
                                    heading ? KRole::kTextMuted : KRole::kText);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setObjectName(size      ? QStringLiteral("vw-dim-box")
                             : heading ? QStringLiteral("vw-dim-heading")
                                       : QStringLiteral("vw-dim-line"));
        if (i == holesAt)
            column->addSpacing(8);
        column->addWidget(label);
    }
    return card;
}

ViewerInfoPanel *Cad3dView::infoPanel() const
{
    return new ViewerInfoPanel(m_in.name, m_in.attachmentId, m_strings, selectionInfo());
}

void Cad3dView::openInfoSheet()
{
    kDetach(vwShowInfoSheet(this, infoPanel()), QStringLiteral("showing a 3D model's information"));
}

// ---- State changes ----

bool Cad3dView::moving() const
{
    // While this is true a model with more than kFastTriangles triangles is drawn in the fast
    // style. Whatever ends a movement therefore has to call touch() afterwards, or the fast frame
    // stays on show.
    return m_gesture || m_spin || m_camAnim->state() == QAbstractAnimation::Running ||
           m_expAnim->state() == QAbstractAnimation::Running;
}

double Cad3dView::sectionAt(int axis) const
{
    if (!m_model || axis < 0 || axis > 2)
        return 0;
    const double lo = (*m_model->min)[std::size_t(axis)];
    const double hi = (*m_model->max)[std::size_t(axis)];
    // With bounds of -20 and 80 and m_secT at 0.25 the cut lies at -20 + 100 * 0.25 = 5. Without a
    // model, or for an axis outside 0 to 2, the answer is 0.
    return lo + (hi - lo) * m_secT;
}

CadStyle Cad3dView::style(bool drawing) const
{
    CadStyle s;
    s.mode = drawing ? CadRenderMode::drawing : m_mode;
    // In the drawing style the model is neither cut nor moved apart nor tinted, while hidden parts
    // stay hidden in both styles.
    s.sectionAxis = drawing ? -1 : m_secAxis;
    s.sectionAt = m_secAxis >= 0 ? sectionAt(m_secAxis) : 0;
    s.sectionFlip = m_secFlip;
    s.explode = drawing ? 0 : m_explodeT;
    s.hidden = m_hidden;
    if (!drawing) {
        // The first and second face take the colours that computeCards() and selectionTags() use
        // at the same index, so the order of m_sel ties a face to its card and its tag.
        if (!m_sel.isEmpty())
            s.faceTint.insert(m_sel.at(0), cadpal::kPickedFaces[0]);
        if (m_sel.size() > 1)
            s.faceTint.insert(m_sel.at(1), cadpal::kPickedFaces[1]);
        if (m_focusPart >= 0)
            s.partTint.insert(m_focusPart, cadpal::kFocusPart);
    }
    s.fast = moving() && m_model && m_model->triangleCount() > kFastTriangles;
    s.edgeWidth = drawing ? 1.3 : 1.0;
    return s;
}

CadStyle Cad3dView::dimStyle() const
{
    CadStyle s;
    // What is not set here keeps CadStyle's default, so section, explosion, render mode and tints
    // of the 3D tab do not carry over to the dimensions tab.
    s.hidden = m_hidden;
    s.fast = moving() && m_model && m_model->triangleCount() > kFastTriangles;
    return s;
}

void Cad3dView::selectTab(const QString &tab)
{
    if (tab != u"3d" && tab != u"dim" && tab != u"2d")
        return;
    // The spin button exists on the 3D tab alone, so leaving that tab ends the spin. This happens
    // inside the change, before the rebuild reads the state.
    touch([&] {
        m_tab = tab;
        if (tab != u"3d")
            stopSpin();
    });
}

void Cad3dView::view(const QString &name)
{
    const std::optional<std::array<double, 2>> angles = cadNamedView(name);
    if (!angles || !m_model)
        return;
    // Just the angles are set. Zoom and pan keep CadCamera's defaults, so choosing a named view
    // also undoes them.
    CadCamera target;
    target.theta = (*angles)[0];
    target.phi = (*angles)[1];
    animateTo(target);
}

void Cad3dView::fit()
{
    if (!m_model)
        return;
    // The present angles stay, while zoom and pan go back to CadCamera's defaults.
    CadCamera target;
    target.theta = m_cam.theta;
    target.phi = m_cam.phi;
    animateTo(target);
}

void Cad3dView::animateTo(const CadCamera &target)
{
    stopSpin();
    double theta = target.theta;
    // Makes the camera turn the short way round. From 350 to -35 the difference is -385, so the
    // target becomes 325 and the turn is -25 degrees. The loops also cover differences of several
    // full turns.
    while (theta - m_cam.theta > 180)
        theta -= 360;
    while (theta - m_cam.theta < -180)
        theta += 360;
    CadCamera to;
    to.theta = theta;
    to.phi = target.phi;
    to.zoom = target.zoom;
    to.panX = target.panX;
    to.panY = target.panY;
    CadCamera from = m_cam;
    from.ortho = false;
    from.orthoScale = 0;
    from.target.reset();
    m_animFrom = from;
    m_animTo = to;
    m_camAnim->stop();
    const int ms = KMotion::ms(250);
    if (ms <= 0) {
        // Without motion the end state is applied in one step; m_animFrom and m_animTo have to be
        // set before this.
        onCamAnim(1);
        return;
    }
    m_camAnim->setDuration(ms);
    m_camAnim->start();
}

void Cad3dView::onCamAnim(double s)
{
    if (!m_animFrom || !m_animTo)
        return;
    const CadCamera &a = *m_animFrom;
    const CadCamera &b = *m_animTo;
    const auto mix = [s](double x, double y) { return x + (y - x) * s; };
    touch([&] {
        // A new camera takes the five mixed values, and its other fields start from their
        // defaults. Halfway through a turn from -35 to 45 theta is 5.
        CadCamera c;
        c.theta = mix(a.theta, b.theta);
        c.phi = mix(a.phi, b.phi);
        c.zoom = mix(a.zoom, b.zoom);
        c.panX = mix(a.panX, b.panX);
        c.panY = mix(a.panY, b.panY);
        m_cam = c;
    });
}

void Cad3dView::toggleSpin()
{
    touch([&] { m_spin = !m_spin; });
    if (m_spin) {
        // The clock counts from 0 again when it starts, so a tick left from the last spin would
        // give a negative step.
        m_lastTick.reset();
        if (KMotion::enabled())
            m_spinClock->start();
    } else {
        m_spinClock->stop();
    }
}

void Cad3dView::spinFrame(qint64 elapsedMs)
{
    if (!m_spin || !m_model)
        return;
    // The first frame sets the base and turns by nothing. After that the turn follows the time
    // passed: ticks at 16 and 33 ms give 0.017 s, so the speed does not depend on the frame rate.
    const double dt = m_lastTick ? double(elapsedMs - *m_lastTick) / 1000.0 : 0.0;
    m_lastTick = elapsedMs;
    touch([&] { m_cam = m_cam.copyWith({.theta = m_cam.theta + kSpinPerSecond * dt}); });
}

void Cad3dView::stopSpin()
{
    if (!m_spin)
        return;
    // This does not redraw or update the toolbar by itself. The caller's next touch() does, or the
    // first update of the gesture that called it.
    m_spin = false;
    m_spinClock->stop();
}

void Cad3dView::setMode(CadRenderMode mode)
{
    touch([&] { m_mode = mode; });
}

void Cad3dView::toggleAxes()
{
    touch([&] { m_axes = !m_axes; });
}

void Cad3dView::toggleMeasure()
{
    touch([&] {
        m_measure = !m_measure;
        // Turning the tool off drops the picked faces as well, and with them their tints, tags and
        // cards.
        if (!m_measure)
            m_sel.clear();
    });
}

void Cad3dView::closeMeasure()
{
    touch([&] {
        m_measure = false;
        m_sel.clear();
    });
}

void Cad3dView::clearSelection()
{
    touch([&] { m_sel.clear(); });
}

void Cad3dView::toggleTree()
{
    touch([&] { m_showTree = !m_showTree; });
}

void Cad3dView::toggleSection()
{
    // The value -1 means no section. Switching on starts with the X axis, while position and flip
    // keep their last values.
    touch([&] { m_secAxis = m_secAxis >= 0 ? -1 : 0; });
}

void Cad3dView::setSectionAxis(int axis)
{
    if (axis < 0 || axis > 2)
        return;
    touch([&] { m_secAxis = axis; });
}

void Cad3dView::setSectionT(double t)
{
    touch([&] { m_secT = std::clamp(t, 0.0, 1.0); });
}

void Cad3dView::toggleFlip()
{
    touch([&] { m_secFlip = !m_secFlip; });
}

void Cad3dView::toggleExplode()
{
    m_exploded = !m_exploded;
    runExplode(m_exploded ? 1 : 0);
}

void Cad3dView::runExplode(double to)
{
    m_expAnim->stop();
    // The time is in proportion to the way still to go, so the speed is the same when the
    // direction is turned midway. With 320 ms for the full way, closing from a clock of 0.25 takes
    // 80 ms. At the goal already, the time is 0 and the state is applied at once.
    const int ms = int(std::lround(KMotion::ms(320) * std::abs(to - m_expClock)));
    if (ms <= 0) {
        touch([&] {
            m_expClock = to;
            m_explodeT = to;
        });
        return;
    }
    m_expAnim->setStartValue(m_expClock);
    m_expAnim->setEndValue(to);
    m_expAnim->setDuration(ms);
    m_expAnim->start();
    // The toolbar button follows m_exploded now, without waiting for the animation's next value.
    touch();
}

void Cad3dView::togglePartHidden(int part)
{
    if (part < 0 || std::size_t(part) >= m_hidden.size())
        return;
    touch([&] { m_hidden[std::size_t(part)] = m_hidden[std::size_t(part)] ? 0 : 1; });
}

void Cad3dView::tapTreeRow(int part)
{
    touch([&] {
        // A second click on the focused row takes the focus away. Focus and picked faces exclude
        // each other: this clears the faces, and pick() clears the focus.
        m_focusPart = m_focusPart == part ? -1 : part;
        m_sel.clear();
    });
}

void Cad3dView::pick(QPointF point, bool additive)
{
    if (!m_renderer || !m_model)
        return;
    const CadStyle s = style(false);
    // The frame on show was most often built for this very view: its hit test stands as it is.
    // Otherwise the hit test reads only which triangles are drawn where, so the model is only
    // placed for it (no list is made; the next paint builds its own).
    if (m_viewSize.width() > 0 && m_viewSize.height() > 0 &&
        !m_renderer->answersFor(m_viewSize, m_cam, s))
        m_renderer->place(m_viewSize, m_cam, s);
    // The same style goes into placing and testing, so the test works with the section, the
    // explosion and the hidden parts of the picture the user clicked.
    const int tri = m_renderer->hitTest(point, s);
    touch([&] {
        m_focusPart = -1;
        if (tri >= 0) {
            const int face = m_model->triFace[std::size_t(tri)];
            // A triangle that belongs to no face leaves the selection alone. The return leaves
            // just the change, and touch() still redraws for the cleared focus.
            if (face < 0)
                return;
            if (additive) {
                m_measure = true;
                // With faces 4 and 7 picked, picking 9 drops the oldest and leaves 7 and 9, while
                // picking 7 again leaves 4. There are thus at most two, which the tints and the
                // pair card count on.
                if (m_sel.contains(face)) {
                    m_sel.removeAll(face);
                } else {
                    if (m_sel.size() >= 2)
                        m_sel.removeFirst();
                    m_sel.append(face);
                }
            } else {
                m_sel = {face};
            }
        } else if (!additive) {
            // A plain click beside the model clears the selection. An additive one keeps it, so a
            // miss does not cost the first face of a pair.
            m_sel.clear();
        }
    });
}

void Cad3dView::scaleStart(QPointF focal, int pointers)
{
    // Spin and camera animation would work against the hand, so both end here. The zoom of this
    // moment becomes the base that later scales multiply, and the focal point the base for
    // movement.
    stopSpin();
    m_camAnim->stop();
    m_pinchZoom = m_cam.zoom;
    m_focal = focal;
    m_pointers = pointers;
    m_gesture = true;
}

void Cad3dView::scaleUpdate(QPointF focal, int pointers, double scale)
{
    if (!m_renderer)
        return;
    const QPointF delta = focal - m_focal;
    m_focal = focal;
    // A finger came or went, so the bases are set anew and this update moves nothing. Dividing
    // keeps the zoom continuous: at zoom 3 and scale 1.5 the base becomes 2, and the next update
    // with 1.5 gives 3 again. A scale of 0 is read as 1.
    if (pointers != m_pointers) {
        m_pointers = pointers;
        m_pinchZoom = m_cam.zoom / (scale == 0 ? 1 : scale);
        return;
    }
    touch([&] {
        if (pointers >= 2 || m_mousePan) {
            // Pan is counted in model radii, so pixels become world units and are divided by the
            // radius. At 0.5 units per pixel and a radius of 100, a drag of 40 px to the right
            // lowers panX by 0.2.
            const double k = m_renderer->worldPerPixel(m_viewSize, m_cam) / m_renderer->radius();
            CadCameraChange change{.panX = m_cam.panX - delta.x() * k,
                                   .panY = m_cam.panY + delta.y() * k};
            if (pointers >= 2)
                change.zoom = m_pinchZoom * scale;
            m_cam = m_cam.copyWith(change);
        } else {
            m_cam = m_cam.copyWith({.theta = m_cam.theta - delta.x() * kOrbitPerPixel,
                                    .phi = m_cam.phi - delta.y() * kOrbitPerPixel});
        }
    });
}

void Cad3dView::scaleEnd()
{
    // An end without a start does nothing. Otherwise the flag falls inside touch(), so the frame
    // that follows is drawn in full unless something else is still moving.
    if (!m_gesture)
        return;
    touch([&] { m_gesture = false; });
}

void Cad3dView::pointerDown(bool mouse, bool secondary, bool shift)
{
    // The choice holds until the next press, so pressing or releasing Shift during a drag does not
    // switch between turning and panning. Touches come with mouse set to false and clear it.
    m_mousePan = mouse && (secondary || shift);
}

void Cad3dView::secondaryMove(QPointF delta)
{
    if (!m_renderer)
        return;
    const double k = m_renderer->worldPerPixel(m_viewSize, m_cam) / m_renderer->radius();
    touch([&] {
        m_cam = m_cam.copyWith(
            {.panX = m_cam.panX - delta.x() * k, .panY = m_cam.panY + delta.y() * k});
    });
}

void Cad3dView::wheel(double deltaY)
{
    if (!m_renderer)
        return;
    stopSpin();
    // A power makes the steps multiply. One notch up is -100 and gives 1.0015 to the power of 100,
    // about 1.16; one notch down gives the inverse, so the two factors cancel out.
    const double factor = std::pow(1.0015, -deltaY);
    touch([&] { m_cam = m_cam.copyWith({.zoom = m_cam.zoom * factor}); });
}

// ---- Panels ----

QString Cad3dView::partName(int index) const
{
    if (m_model && index >= 0 && std::size_t(index) < m_model->parts->size()) {
        const QString &name = (*m_model->parts)[std::size_t(index)].name;
        if (!name.isEmpty())
            return name;
    }
    // Parts without a name are numbered from 1, so index 0 reads as the translated word for part
    // followed by 1.
    return t("part") + u' ' + QString::number(index + 1);
}

QString Cad3dView::treeTitle() const
{
    const int count = m_model ? int(m_model->parts->size()) : 0;
    return t("tree") + QStringLiteral(" (") + QString::number(count) + u')';
}

QList<VwMeasureCard> Cad3dView::cards()
{
    QStringList ids;
    for (const int face : m_sel)
        ids << QString::number(face);
    // The cards are measured again when the faces, their order or the language change. Panels
    // rebuilt for another reason, such as opening the tree, reuse the list. open() clears the key,
    // since equal numbers mean other faces in a new model.
    const QString key = ids.join(u',') + u'|' + lang();
    if (key != m_cardsKey) {
        m_cardsKey = key;
        m_cardList = computeCards();
    }
    return m_cardList;
}

QList<VwMeasureCard> Cad3dView::computeCards() const
{
    QList<VwMeasureCard> out;
    if (!m_model)
        return out;
    for (qsizetype i = 0; i < std::min<qsizetype>(2, m_sel.size()); ++i) {
        const CadFace &face = m_model->faces[std::size_t(m_sel.at(i))];
        const CadMeasure m = cadMeasureOne(face, lang());
        VwMeasureCard card;
        card.icon = icon(m.kind);
        card.lines.append({t("selection"), faceKindName(face)});
        for (const CadMeasureLine &line : m.lines)
            card.lines.append({m_strings.t(line.key), line.value});
        card.color = QColor::fromRgba(cadpal::kPickedFaces[std::size_t(i)]);
        out.append(card);
    }
    // Two picked faces add a third card about the pair, after the two cards about the faces
    // themselves.
    if (m_sel.size() == 2) {
        const CadMeasure p = cadMeasureTwo(*m_model, m_model->faces[std::size_t(m_sel.at(0))],
                                           m_model->faces[std::size_t(m_sel.at(1))], lang());
        VwMeasureCard card;
        card.icon = icon(p.kind);
        for (const CadMeasureLine &line : p.lines)
            card.lines.append({m_strings.t(line.key), line.value});
        card.color = QColor::fromRgba(cadpal::kPairCard);
        out.append(card);
    }
    return out;
}

QString Cad3dView::faceKindName(const CadFace &face) const
{
    switch (face.kind) {
    case CadFaceKind::plane:
        return t("plane");
    case CadFaceKind::cylinder:
        return t("cylinder");
    case CadFaceKind::hole:
        return t("hole");
    case CadFaceKind::curved:
        break;
    }
    return t("curved");
}

QString Cad3dView::faceKind(const CadFace &face) const
{
    if (face.kind == CadFaceKind::cylinder || face.kind == CadFaceKind::hole)
        return faceKindName(face) + QStringLiteral(" Ø") + cadMm(lang(), 2 * face.radius);
    return faceKindName(face);
}

QString Cad3dView::icon(const QString &kind)
{
    if (kind == u"plane")
        return QStringLiteral("crop_square");
    if (kind == u"cylinder")
        return cv::glyph(QStringLiteral("circle_outlined"));
    if (kind == u"hole")
        return QStringLiteral("radio_button_checked");
    if (kind == u"angle")
        return QStringLiteral("architecture");
    if (kind == u"distance")
        return QStringLiteral("straighten");
    return QStringLiteral("blur_on");
}

QList<std::pair<QString, QString>> Cad3dView::selectionInfo() const
{
    QList<std::pair<QString, QString>> rows;
    if (!m_model)
        return rows;
    int part = -1;
    // A part focused in the tree comes before the part of the face picked last. With neither, the
    // number stays -1 and the list stays empty.
    if (m_focusPart >= 0)
        part = m_focusPart;
    else if (!m_sel.isEmpty())
        part = m_model->faces[std::size_t(m_sel.last())].part;
    if (part < 0 || std::size_t(part) >= m_model->parts->size())
        return rows;
    const CadPart &p = (*m_model->parts)[std::size_t(part)];
    const QString l = lang();
    rows.append({t("part"), partName(part)});
    // The order is x, z, y, because y is the model's height: extents of 40, 10 and 25 on x, y and
    // z read as 40 × 25 × 10. dimCardLines() uses the same order.
    rows.append({t("box"), cadMm(l, p.max[0] - p.min[0]) + QStringLiteral(" × ") +
                               cadMm(l, p.max[2] - p.min[2]) + QStringLiteral(" × ") +
                               cadMm(l, p.max[1] - p.min[1])});
    if (!m_sel.isEmpty() && m_focusPart < 0) {
        const CadFace &face = m_model->faces[std::size_t(m_sel.last())];
        rows.append({t("selection"), faceKind(face)});
        rows.append({t("faceArea"), cadArea(l, face.area)});
    }
    return rows;
}

QStringList Cad3dView::dimCardLines() const
{
    QStringList out;
    if (!m_model)
        return out;
    const QString l = lang();
    const CadVec3 size = m_model->size();
    out << t("box");
    out << cadMm(l, size[0]) + QStringLiteral(" × ") + cadMm(l, size[2]) + QStringLiteral(" × ") +
               cadMm(l, size[1]);
    out << t("holes");
    if (m_holes.isEmpty())
        out << t("noHoles");
    // At most twelve groups are listed. The unit is cut off because the count follows: a diameter
    // given as 8 mm with four holes reads Ø8 × 4, and a text that ends in another unit stays
    // whole.
    for (qsizetype i = 0; i < std::min<qsizetype>(12, m_holes.size()); ++i) {
        QString d = cadMm(l, m_holes.at(i).diameter);
        if (d.endsWith(QStringLiteral(" mm")))
            d.chop(3);
        out << QStringLiteral("Ø") + d + QStringLiteral(" × ") +
                   QString::number(m_holes.at(i).count);
    }
    const auto parts = qsizetype(m_model->parts->size());
    if (parts >= 2)
        out << m_strings.f(QStringLiteral("parts"), {{QStringLiteral("n"), parts}});
    return out;
}

QList<Cad3dTag> Cad3dView::selectionTags(const CadRenderer &renderer) const
{
    QList<Cad3dTag> out;
    if (!m_model)
        return out;
    for (qsizetype i = 0; i < std::min<qsizetype>(2, m_sel.size()); ++i) {
        const CadFace &face = m_model->faces[std::size_t(m_sel.at(i))];
        const bool round = face.kind == CadFaceKind::cylinder || face.kind == CadFaceKind::hole;
        const CadVec3 anchor = round ? face.center : face.centroid;
        // A tag on the side that is cut away would float over nothing. With the cut at 5 an anchor
        // at 8 gives 3 and is dropped; with the section flipped it gives -3 and stays.
        if (m_secAxis >= 0) {
            const double d =
                (anchor[std::size_t(m_secAxis)] - sectionAt(m_secAxis)) * (m_secFlip ? -1.0 : 1.0);
            if (d > 0)
                continue;
        }
        // The explosion and the face's part go into the projection, so the tag moves along with
        // its part.
        const std::optional<QPointF> at = renderer.project(anchor, m_explodeT, face.part);
        if (!at)
            continue;
        const CadMeasure m = cadMeasureOne(face, lang());
        const QString label = m.lines.isEmpty() ? QString() : m.lines.first().value;
        if (label.isEmpty())
            continue;
        out.append({*at, label, cadpal::kPickedFaces[std::size_t(i)]});
    }
    return out;
}

QList<Cad3dDimLine> Cad3dView::dimLines(const CadRenderer &renderer) const
{
    QList<Cad3dDimLine> out;
    if (!m_model)
        return out;
    const CadVec3 lo = *m_model->min;
    const CadVec3 hi = *m_model->max;
    const CadVec3 size = m_model->size();
    // The lines stand off the box by 8 % of the model's radius, so they do not lie on its edges.
    const double r = m_model->radius() * 0.08;
    const QString l = lang();
    const auto line = [&](CadVec3 a, CadVec3 b, const char *key, double value) {
        // An end that cannot be projected stays empty here, and paintOverlay() leaves such a line
        // out.
        out.append({renderer.project(a), renderer.project(b), t(key) + u' ' + cadMm(l, value)});
    };
    line({lo[0], lo[1] - r, hi[2] + r}, {hi[0], lo[1] - r, hi[2] + r}, "width", size[0]);
    line({lo[0] - r, lo[1], hi[2] + r}, {lo[0] - r, hi[1], hi[2] + r}, "height", size[1]);
    line({hi[0] + r, lo[1] - r, lo[2]}, {hi[0] + r, lo[1] - r, hi[2]}, "depth", size[2]);
    return out;
}

namespace cad3d_view {

void paintTag(QPainter &p, QPointF centre, const QString &text, const QColor &fill)
{
    if (text.isEmpty())
        return;
    QFont style;
    style.setPointSizeF(cad3d_type::kPaintTagPt);
    style.setBold(true);
    const QFont font = vwPaintText(style);
    const QFontMetricsF metrics(font);
    // The chip is the text plus 6 px on the left and right and 3 px above and below.
    const double w = metrics.horizontalAdvance(text) + 12;
    const double h = metrics.height() + 6;
    const QRectF box(centre.x() - w / 2, centre.y() - h / 2, w, h);
    kPaintChip(p, box,
               cadpal::kTagChip.withTone(KToneColors{cadpal::kTag.fg, fill, cadpal::kTag.line})
                   .withOwnFont(font),
               text);
}

} // namespace cad3d_view

void Cad3dView::paintOverlay(QPainter &painter, QSizeF size, const CadRenderer &renderer)
{
    // The renderer drew in device pixels; the overlay draws in the view's own.
    const double s = m_viewSize.width() > 0 ? size.width() / m_viewSize.width() : 1.0;
    painter.save();
    painter.scale(s, s);
    painter.setRenderHint(QPainter::Antialiasing);
    // Projected points are in the renderer's pixels, and dividing by s makes up for the scale set
    // above. With 1600 px for a view 800 wide s is 2, so a point at 500 is drawn at 250, while pen
    // widths and text keep their logical sizes.
    const auto logical = [s](QPointF p) { return p / s; };
    if (m_tab == u"3d") {
        for (const Cad3dTag &tag : selectionTags(renderer))
            cv::paintTag(painter, logical(tag.at), tag.text, QColor::fromRgba(tag.fill));
    } else if (m_tab == u"dim" && m_model) {
        const CadVec3 lo = *m_model->min;
        const CadVec3 hi = *m_model->max;
        std::array<std::optional<QPointF>, 8> corners;
        // The bits of i choose the corner: 4 stands for x, 2 for y and 1 for z, and a set bit
        // takes the upper bound.
        for (int i = 0; i < 8; ++i)
            corners[std::size_t(i)] = renderer.project(
                {(i & 4) ? hi[0] : lo[0], (i & 2) ? hi[1] : lo[1], (i & 1) ? hi[2] : lo[2]});
        painter.setPen(QPen(QColor::fromRgba(cadpal::kDimBox), 1));
        for (int j = 0; j < 8; ++j) {
            for (int k = j + 1; k < 8; ++k) {
                // Two corners share an edge when their numbers differ in one bit, which gives the
                // 12 edges of the box. 5 and 7 differ by 2 and are joined along y; 3 and 4 differ
                // by 7 and are not joined.
                const int x = j ^ k;
                if ((x == 1 || x == 2 || x == 4) && corners[std::size_t(j)] &&
                    corners[std::size_t(k)])
                    painter.drawLine(logical(*corners[std::size_t(j)]),
                                     logical(*corners[std::size_t(k)]));
            }
        }
        const QColor blue = QColor::fromRgba(cadpal::kDimLine);
        for (const Cad3dDimLine &line : dimLines(renderer)) {
            if (!line.a || !line.b)
                continue;
            const QPointF a = logical(*line.a);
            const QPointF b = logical(*line.b);
            painter.setPen(QPen(blue, 1.4));
            painter.drawLine(a, b);
            const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
            // A line seen end on has almost no length, and dividing by it would give no usable
            // direction, so it goes without arrow heads.
            if (len > 1) {
                const QPointF u = (b - a) / len;
                const QPointF n(-u.y(), u.x());
                painter.setPen(Qt::NoPen);
                painter.setBrush(blue);
                // u points along the line and n across it, so a head is 9 px long and 7 px wide,
                // with its tip on the end point.
                painter.drawPolygon(QPolygonF{a, a + 9 * u + 3.5 * n, a + 9 * u - 3.5 * n});
                painter.drawPolygon(QPolygonF{b, b - 9 * u + 3.5 * n, b - 9 * u - 3.5 * n});
            }
            cv::paintTag(painter, (a + b) / 2, line.label, cadpal::kTag.bg);
        }
    }
    painter.restore();
}

void Cad3dView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The toolbar has an info button in the narrow layout alone, so it is made again when a resize
    // crosses the limit.
    if (m_model && isWide() != m_wideShown)
        rebuildChrome();
}

bool Cad3dView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area && event->type() == QEvent::Resize)
        placeOverlays();
    if (m_treeList && watched == m_treeList->viewport() &&
        event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = m_treeList->indexAt(mouse->position().toPoint());
        if (index.isValid() && mouse->button() == Qt::LeftButton) {
            const int row = index.row();
            // The position is relative to the list's viewport. A click at x = 12 hits the eye and
            // hides or shows the part, one at x = 40 focuses it.
            if (mouse->position().x() < cv::TreeDelegate::kEyeWidth)
                togglePartHidden(row);
            else
                tapTreeRow(row);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
