/*
 * Opens sheets, side panels, dialogs, cards and navigator pages over a window and reports to the
 * opener how each one ended. An open call appends a layer to `m_layers` and animates its progress
 * from 0 to 1; the layer derives its geometry and painting from that progress and from the host's
 * content area. Closing moves the layer to `m_leaving`, completes its result at once, and deletes
 * it after the progress has run back to 0. Being in `m_layers` therefore means "open": back, focus
 * and the static lookups go by that list. A CPU blur for backdrops is included.
 */
#include "ui/runtime/overlay_host.h"

#include "ui/runtime/navigator.h"
#include "ui/runtime/runtime_input.h"
#include "ui/runtime/runtime_log.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int kSheetMaxWidth = 640;
constexpr int kDialogMaxWidth = 560;
constexpr int kDialogMinWidth = 280;
constexpr int kSidePanelWidth = 480;
constexpr int kDialogLift = 24;
constexpr int kDefaultRadius = 16;
constexpr int kHandleWidth = 36;
constexpr int kHandleHeight = 4;
constexpr int kHandleGap = 8;
constexpr int kEnterMs = KTheme::kDurationEnter;
constexpr int kLeaveMs = KTheme::kDurationMedium;
constexpr int kCardGap = 8;
constexpr int kCardLift = 8;
constexpr int kHandleZoneSlack = 8;
constexpr QColor kHandleColor = KTheme::kSheetHandle;

/// The painted surface that holds an overlay's content. It takes the mouse presses on its
/// blank parts so that they never reach the scrim.
class KOverlaySurface final : public QWidget {
public:
    KOverlaySurface(KOverlayKind kind, const KOverlayOptions &options, QWidget *parent)
        : QWidget(parent), m_kind(kind)
    {
        // The layout has to exist before `setOptions` runs, because that sets the layout's
        // margins.
        auto *layout = new QVBoxLayout(this);
        layout->setSpacing(0);
        setOptions(options);
    }

    void setOptions(const KOverlayOptions &options)
    {
        m_options = options;
        // An empty name leaves the earlier object name in place rather than clearing it.
        if (!options.objectName.isEmpty())
            setObjectName(options.objectName);
        // With a grab bar the content starts 8 + 4 + 8 = 20 pixels down, otherwise at the top
        // edge.
        layout()->setContentsMargins(0, handleZone(), 0, 0);
        update();
    }

    [[nodiscard]] bool hasHandle() const
    {
        return m_kind == KOverlayKind::Sheet && m_options.dragHandle && !m_options.fullWindow;
    }
    /// The strip above the content that holds the grab bar.
    [[nodiscard]] int handleZone() const
    {
        return hasHandle() ? kHandleGap * 2 + kHandleHeight : 0;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A radius of 0 is a real choice (square corners); a negative one selects the default of
        // 16. A full window surface is square whatever the radius says.
        const qreal r = m_options.fullWindow    ? 0
                        : m_options.radius >= 0 ? m_options.radius
                                                : kDefaultRadius;
        // Rounded only on the sides that face the window's inside.
        QRectF box = rect();
        // The box is stretched by the radius past the edge that touches the window's border, so
        // the rounded corners there fall outside the widget and are clipped. A sheet 400 high with
        // radius 16 paints a box 416 high, and its bottom corners look square.
        if (m_kind == KOverlayKind::Sheet)
            box.adjust(0, 0, 0, r);
        else if (m_kind == KOverlayKind::SidePanel && m_options.startEdge)
            box.adjust(-r, 0, 0, 0);
        else if (m_kind == KOverlayKind::SidePanel)
            box.adjust(0, 0, r, 0);
        QPainterPath path;
        path.addRoundedRect(box, r, r);
        painter.fillPath(path, m_options.surface);
        if (hasHandle()) {
            // Centred across the surface: on a sheet 640 wide the bar starts at x = 302, 8 pixels
            // below the top.
            const QRectF handle((width() - kHandleWidth) / 2.0, kHandleGap, kHandleWidth,
                                kHandleHeight);
            painter.setPen(Qt::NoPen);
            painter.setBrush(kHandleColor);
            painter.drawRoundedRect(handle, kHandleHeight / 2.0, kHandleHeight / 2.0);
        }
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

private:
    KOverlayKind m_kind;
    KOverlayOptions m_options;
};

/// The first snap share of a sheet (0: the sheet does not snap).
double openingShare(const KOverlayOptions &options)
{
    // A given `heightFactor` wins over the first snap and need not be one of the snaps: {0.5, 0.9}
    // with factor 0.6 opens at 0.6, and the sheet moves to a snap when its handle is next
    // released.
    if (options.snapHeights.isEmpty())
        return 0.0;
    return options.heightFactor > 0 ? options.heightFactor : options.snapHeights.front();
}

} // namespace

/// How much smaller the blurred backdrop is worked out than the window.
constexpr int kBackdropReduce = 8;

/// One open overlay: the scrim over the whole window with the surface on it. A page that a
/// navigator shows above the overlays is such a layer too (`pageOf` set): back goes to its
/// navigator.
class KOverlayLayer final : public QWidget, public KBackTarget {
public:
    // `m_options` is declared before `m_share`, so `openingShare` reads the member after it has
    // been filled; the parameter has been moved from by then. Swapping the two declarations would
    // break this.
    KOverlayLayer(KOverlayHost *host, KOverlayKind kind, KOverlayOptions options, QWidget *content,
                  KCompletion<std::optional<QVariant>> done)
        : QWidget(host), m_host(host), m_kind(kind), m_options(std::move(options)),
          m_done(std::move(done)), m_share(openingShare(m_options))
    {
        setGeometry(host->rect());
        setObjectName(m_options.scrimObjectName);
        setAccessibleName(m_options.scrimAccessibleName);
        // A negative time keeps the default enter time.
        if (m_options.enterMs >= 0)
            enterMs = m_options.enterMs;
        m_surface = new KOverlaySurface(kind, m_options, this);
        m_surface->installEventFilter(this);
        setContent(content);
        m_animation = new QVariantAnimation(this);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        // The single driver of a transition: each step stores the progress, places the surface by
        // it and repaints the scrim with it.
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_progress = v.toDouble();
            relayout();
            update();
        });
        if (m_options.backdropBlur) {
            // The window as it stands before this layer shows (it is not shown yet), grabbed once.
            if (QWidget *window = host->parentWidget()) {
                // The grab is in device pixels while `m_backdropSize` is in widget coordinates. At
                // a pixel ratio of 2, a window of 800 x 600 gives a grab of 1600 x 1200 and a
                // backdrop of 200 x 150, yet the size kept for comparison stays 800 x 600.
                const QImage grabbed = window->grab().toImage();
                m_backdrop = kBlurredBackdrop(grabbed, m_options.backdropSigma, kBackdropReduce);
                m_backdropSize = window->size();
            }
        }
    }
    ~KOverlayLayer() override
    {
        // The content is deleted as a child after this body has run. Without the disconnect its
        // `destroyed` signal would call the lambda of `setContent` on a layer whose own members
        // are already gone.
        if (m_content)
            disconnect(m_content, nullptr, this, nullptr);
        // Covers a layer deleted while still open, so that the opener does not wait forever. A
        // layer closed through the host has delivered its result before it gets here.
        m_done.complete(std::nullopt);
    }

    [[nodiscard]] KOverlayKind kind() const { return m_kind; }
    [[nodiscard]] QWidget *surface() const { return m_surface; }
    [[nodiscard]] QWidget *content() const { return m_content; }
    [[nodiscard]] const KOverlayOptions &options() const { return m_options; }
    // The widget that had the focus when the layer was added; `focusAfter` gives the focus back to
    // it when no other overlay is open.
    QPointer<QWidget> focusBefore;
    /// Set while the layer shows a page of this navigator.
    QPointer<KNavigator> pageOf;
    int enterMs = kEnterMs;
    int leaveMs = kLeaveMs;

    /// Puts `content` on the surface; the layer closes when it is destroyed.
    void setContent(QWidget *content)
    {
        // Does not remove earlier content, so a caller that swaps must call `releaseContent`
        // first. Adding to the layout makes the surface the parent, and the content is then
        // deleted with the layer.
        m_content = content;
        m_surface->layout()->addWidget(content);
        content->installEventFilter(this);
        connect(content, &QObject::destroyed, this, [this] {
            m_content = nullptr;
            // `finish` ignores a layer that is no longer open, so content destroyed during the
            // leave transition changes nothing.
            m_host->finish(this, std::nullopt);
        });
    }
    /// Takes the content off the surface without deleting it.
    QWidget *releaseContent()
    {
        QWidget *content = m_content;
        if (content) {
            // Cutting the `destroyed` connection first means that the caller may delete the
            // content later without closing this layer. With the parent cleared, the caller owns
            // it.
            disconnect(content, nullptr, this, nullptr);
            content->removeEventFilter(this);
            content->hide();
            content->setParent(nullptr);
        }
        m_content = nullptr;
        return content;
    }

    void setOptions(KOverlayOptions options)
    {
        // The share is reset only when the snap data changes, and the comparison must come before
        // the options are moved in. A sheet the user dragged to 0.9 thus stays there when, say,
        // just the scrim colour is replaced.
        if (options.snapHeights != m_options.snapHeights ||
            options.heightFactor != m_options.heightFactor)
            m_share = openingShare(options);
        m_options = std::move(options);
        setObjectName(m_options.scrimObjectName);
        setAccessibleName(m_options.scrimAccessibleName);
        m_surface->setOptions(m_options);
        relayout();
        update();
    }

    void complete(std::optional<QVariant> result) { m_done.complete(std::move(result)); }
    [[nodiscard]] bool inTransition() const
    {
        return m_animation->state() == QAbstractAnimation::Running;
    }

    /// Back never passes an open overlay: a page's navigator takes it, or the overlay closes
    /// when its options allow.
    bool handleBack() override
    {
        if (pageOf)
            pageOf->back();
        else if (m_options.backDismissible)
            m_host->dismiss(this);
        return true;
    }

    /// Runs the enter (`target` 1) or leave (`target` 0) transition, then `then`.
    void animateTo(double target, int ms, std::function<void()> then)
    {
        // Stopping and disconnecting drops the callback of a transition still under way. A layer
        // closed while it enters runs just the callback of its leave.
        m_animation->stop();
        disconnect(m_animation, &QVariantAnimation::finished, this, nullptr);
        const bool instant = m_options.fullWindow && m_options.transition == KTransition::None;
        const int duration = instant ? 0 : KMotion::ms(ms);
        if (duration <= 0) {
            m_progress = target;
            relayout();
            update();
            // With no duration the callback runs inside this call, before the caller's next
            // statement. `finish` relies on the layer being deleted from the event loop, not right
            // here.
            if (then)
                then();
            return;
        }
        if (then)
            connect(m_animation, &QVariantAnimation::finished, this, std::move(then));
        // Starting from the present progress avoids a jump: an overlay closed at 0.4 of its
        // entrance goes from 0.4 to 0.
        m_animation->setStartValue(m_progress);
        m_animation->setEndValue(target);
        m_animation->setDuration(duration);
        m_animation->start();
    }

    // Computes the surface's place from the options, the progress and the host's area. It runs on
    // each animation step, resize, option change and content layout request, so it must not depend
    // on earlier calls.
    void relayout()
    {
        // Surfaces take the window's content area; the scrim covers the whole window.
        const QRect area = m_host->area();
        const int W = area.width();
        const int H = area.height();
        // A full window layer takes the whole area and skips the sizing by kind below, so its
        // `m_kind` has no effect on the layout.
        if (m_options.fullWindow) {
            if (m_progress >= 1.0)
                KMotion::settle(m_surface, area);
            else
                KMotion::place(m_surface, m_options.transition, m_progress, area);
            return;
        }
        KMotion::settle(m_surface, m_surface->geometry()); // a fade left by full window
        const int hintWidth = std::max(m_surface->sizeHint().width(), kDialogMinWidth);
        // The height of wrapping content depends on the width, so the cases below settle the width
        // before they ask for the height.
        auto heightFor = [this](int w) {
            return m_surface->hasHeightForWidth() ? m_surface->heightForWidth(w)
                                                  : m_surface->sizeHint().height();
        };
        QRect box;
        switch (m_kind) {
        case KOverlayKind::Sheet: {
            const int w = std::min(W, m_options.maxWidth > 0 ? m_options.maxWidth : kSheetMaxWidth);
            int h = 0;
            if (m_options.snapHeights.isEmpty()) {
                // Without snaps the factor or else the content gives the height, and the cap
                // applies to both: content 900 high in an area of 800 with `maxHeightFactor` 0.9
                // yields 720.
                h = m_options.heightFactor > 0 ? static_cast<int>(H * m_options.heightFactor)
                                               : heightFor(w);
                h = std::min(h, static_cast<int>(H * m_options.maxHeightFactor));
            } else {
                // The pixel height of a running drag overrides the stored share. 0 is a valid
                // dragged height, which is why -1 stands for "no drag".
                h = m_dragHeight >= 0 ? m_dragHeight : static_cast<int>(std::lround(H * m_share));
                h = std::min(h, static_cast<int>(std::lround(H * highestShare())));
            }
            // The sheet slides at its full height instead of growing: with H = 800, h = 400 and
            // progress 0.5 its top is at 600 and the lower 200 pixels lie below the area. The
            // content's height thus stays the same during the slide.
            box = QRect((W - w) / 2, H - static_cast<int>(h * m_progress), w, h);
            break;
        }
        case KOverlayKind::SidePanel: {
            const int w = std::min(W, m_options.width > 0 ? m_options.width : kSidePanelWidth);
            // A panel 480 wide at progress 0.25 shows 120 pixels: it starts at x = -360 on the
            // start edge, or at W - 120 on the other one.
            const int shown = static_cast<int>(w * m_progress);
            box = m_options.startEdge ? QRect(shown - w, 0, w, H) : QRect(W - shown, 0, w, H);
            break;
        }
        case KOverlayKind::Dialog: {
            // Content that expands takes all the room the gaps leave; other content its hint.
            const int widest =
                std::min(m_options.maxWidth > 0 ? m_options.maxWidth : kDialogMaxWidth,
                         W - 2 * m_options.sideGap);
            // The gaps may exceed a tiny area and make this negative; the `std::max` on the height
            // below turns that into 0.
            int highest = H - 2 * m_options.edgeGap;
            if (m_options.alignTop)
                highest = std::min(highest, static_cast<int>(H * m_options.maxHeightFactor));
            // Content may already be gone while the layer leaves. The default policy has no expand
            // flag, so the surface's hint is used then.
            const QSizePolicy policy = m_content ? m_content->sizePolicy() : QSizePolicy();
            // The room available beats the minimum width: with a side gap of 16, an area 360 wide
            // gives a hint of 200 the minimum 280, but an area 250 wide leaves just 218.
            const int w = std::max(0, (policy.horizontalPolicy() & QSizePolicy::ExpandFlag)
                                          ? widest
                                          : std::min(hintWidth, widest));
            const int h = std::max(0, (policy.verticalPolicy() & QSizePolicy::ExpandFlag)
                                          ? highest
                                          : std::min(heightFor(w), highest));
            // The dialog rises into place: 24 pixels low at progress 0, 12 at one half, 0 when
            // open.
            const int lift = static_cast<int>((1.0 - m_progress) * kDialogLift);
            const int top = m_options.alignTop ? m_options.edgeGap : (H - h) / 2;
            box = QRect((W - w) / 2, top + lift, w, h);
            break;
        }
        case KOverlayKind::Card: {
            int w = m_surface->sizeHint().width();
            if (m_options.maxWidth > 0)
                w = std::min(w, m_options.maxWidth);
            w = std::max(0, std::min(w, W - 2 * kCardGap));
            const int h = std::max(0, std::min(heightFor(w), H - 2 * kCardGap));
            // The anchor comes in host coordinates and is shifted into the area's; the last line
            // of this method shifts the result back.
            const QRect anchor = m_options.anchor.translated(-area.topLeft());
            // Top plus height is the first row below the anchor; `QRect::bottom()` would be one
            // less.
            int y = anchor.top() + anchor.height();
            // The card flips above the anchor only when it does not fit below and does fit above.
            // With H = 600, an anchor at 500 of height 40 and h = 200, it would end at 740, so it
            // goes to y = 300. If neither side fits, the clamp decides and the card may cover the
            // anchor.
            if (y + h > H - kCardGap && anchor.top() - h >= kCardGap)
                y = anchor.top() - h;
            // The inner `std::max` keeps the upper bound from dropping below the lower one, which
            // `std::clamp` requires. In an area 10 high, h is 0 and the bound would otherwise be
            // 2, less than the gap of 8.
            y = std::clamp(y, kCardGap, std::max(kCardGap, H - kCardGap - h));
            const int x = std::clamp(anchor.left(), kCardGap, std::max(kCardGap, W - kCardGap - w));
            const int lift = static_cast<int>((1.0 - m_progress) * kCardLift);
            // Subtracting the lift makes a card settle downwards from 8 pixels above, the opposite
            // of a dialog.
            box = QRect(x, y - lift, w, h);
            break;
        }
        }
        m_surface->setGeometry(box.translated(area.topLeft()));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The picture fits just the size it was taken at. After a resize it is left out and the
        // plain scrim remains.
        if (!m_backdrop.isNull() && size() == m_backdropSize && m_progress > 0.0) {
            painter.setOpacity(std::clamp(m_progress, 0.0, 1.0));
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // Stretches the reduced picture over the layer; smooth scaling keeps its large pixels
            // from showing as blocks.
            painter.drawImage(rect(), m_backdrop);
            painter.setOpacity(1.0);
        }
        QColor scrim = m_options.scrimColor.isValid() ? m_options.scrimColor : KTheme::kShade;
        // This replaces whatever alpha `scrimColor` carries: opacity 0.5 at progress 0.5 paints
        // with alpha 0.25.
        scrim.setAlphaF(
            static_cast<float>(std::clamp(m_options.scrimOpacity * m_progress, 0.0, 1.0)));
        painter.fillRect(rect(), scrim);
    }
    void resizeEvent(QResizeEvent *) override { relayout(); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_surface) {
            // A layout request means that the content's size may have changed. It is not consumed,
            // so the surface still handles it; events that belong to a drag are.
            if (event->type() == QEvent::LayoutRequest)
                relayout();
            else if (dragSheet(event))
                return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        // A press outside the surface closes the overlay through `dismiss`, so a back guard can
        // still refuse. A navigator's page is exempt: its navigator decides when it goes.
        if (!m_surface->geometry().contains(event->position().toPoint()) &&
            m_options.barrierDismissible && !pageOf)
            m_host->dismiss(this);
    }
    // An unaccepted mouse event would pass on to the parent widgets, so the scrim takes these even
    // though it does nothing with them.
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
    void wheelEvent(QWheelEvent *event) override { event->accept(); }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (kIsBackKey(event)) {
            event->accept();
            handleBack();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    // Qt hands Tab from the focused widget up through its parents, so this override gets it before
    // the window can move the focus to a page below. Returning true with an empty chain keeps the
    // focus from leaving as well.
    bool focusNextPrevChild(bool next) override
    {
        // Tab and Backtab cycle inside the surface and never leave it.
        QList<QWidget *> chain;
        // The focus chain is a ring through the whole window, hence the filter for the surface's
        // descendants and the stop on coming round to the surface.
        for (QWidget *w = m_surface->nextInFocusChain(); w && w != m_surface;
             w = w->nextInFocusChain()) {
            if (!m_surface->isAncestorOf(w))
                continue;
            if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(m_surface))
                chain.append(w);
        }
        if (chain.isEmpty())
            return true;
        const int at = chain.indexOf(QApplication::focusWidget());
        const int n = static_cast<int>(chain.size());
        // Adding n - 1 steps back without a negative remainder: of 3 widgets, back from index 0
        // gives (0 + 2) % 3 = 2. When the focus is on none of them, forward starts at the first
        // and back at the last.
        const int to = at < 0 ? (next ? 0 : n - 1) : (at + (next ? 1 : n - 1)) % n;
        chain[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

private:
    [[nodiscard]] double highestShare() const
    {
        // A snap may exceed `maxHeightFactor`: with 0.9 and a snap of 0.95 the sheet can reach
        // 0.95.
        double highest = m_options.maxHeightFactor;
        for (const double share : m_options.snapHeights)
            highest = std::max(highest, share);
        return highest;
    }

    /// Drags a snapping sheet by its handle; true when the event was part of a drag.
    bool dragSheet(QEvent *event)
    {
        const auto *surface = static_cast<KOverlaySurface *>(m_surface);
        if (m_kind != KOverlayKind::Sheet || !surface->hasHandle() ||
            m_options.snapHeights.isEmpty())
            return false;
        // At least 1, because the release below divides by it.
        const int H = std::max(1, m_host->area().height());
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // The grab zone reaches 8 pixels past the 20 of the strip, so a press at y = 28 still
            // starts a drag. Other presses go on to the surface.
            if (mouse->button() != Qt::LeftButton ||
                mouse->position().y() > surface->handleZone() + kHandleZoneSlack)
                return false;
            m_dragging = true;
            // Global coordinates are needed because the surface moves under the pointer during the
            // drag, which would distort local ones.
            m_dragStartY = mouse->globalPosition().y();
            m_dragStartHeight = m_surface->height();
            return true;
        }
        case QEvent::MouseMove: {
            if (!m_dragging)
                return false;
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const double dy = mouse->globalPosition().y() - m_dragStartY;
            // Upward movement makes `dy` negative and the sheet taller: a start height of 400 and
            // 100 pixels up give 500. The result stays between 0 and the highest share.
            m_dragHeight = std::clamp(static_cast<int>(m_dragStartHeight - dy), 0,
                                      static_cast<int>(std::lround(H * highestShare())));
            relayout();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            if (!m_dragging)
                return false;
            m_dragging = false;
            // A press without a move leaves `m_dragHeight` at -1, and the present share is used.
            // Even a plain click on the handle therefore takes a sheet that opened at 0.6 to the
            // nearest snap.
            const double share = m_dragHeight >= 0 ? double(m_dragHeight) / H : m_share;
            // Must be cleared before `relayout`, which would otherwise keep the dragged height and
            // ignore the new share.
            m_dragHeight = -1;
            const double lowest =
                *std::min_element(m_options.snapHeights.begin(), m_options.snapHeights.end());
            double nearest = m_options.snapHeights.front();
            for (const double snap : m_options.snapHeights) {
                // With snaps {0.5, 0.9} a release at 0.75 goes to 0.9. On a tie the snap listed
                // earlier stays.
                if (std::abs(snap - share) < std::abs(nearest - share))
                    nearest = snap;
            }
            // Dragging below half the lowest snap asks to close: with 0.5 as the lowest, a release
            // under 0.25. The share is set to that snap first, so the sheet stands at a proper
            // height if the back guard refuses, and otherwise leaves from there.
            if (share < lowest / 2 && m_options.barrierDismissible) {
                m_share = lowest;
                relayout();
                m_host->dismiss(this);
                return true;
            }
            m_share = nearest;
            relayout();
            return true;
        }
        default:
            return false;
        }
    }

    KOverlayHost *m_host;
    KOverlayKind m_kind;
    KOverlayOptions m_options;
    // Shares its result with the task that the opener awaits.
    KCompletion<std::optional<QVariant>> m_done;
    QPointer<QWidget> m_content;
    KOverlaySurface *m_surface = nullptr;
    QVariantAnimation *m_animation = nullptr;
    // 0 is fully out and 1 fully open; both the layout and the painting read it.
    double m_progress = 0.0;
    QImage m_backdrop;
    QSize m_backdropSize;
    double m_share = 0.0;  // a snapping sheet's height as a share of the window's
    int m_dragHeight = -1; // while dragging: the sheet's height in pixels
    bool m_dragging = false;
    double m_dragStartY = 0;
    int m_dragStartHeight = 0;
};

// The window owns the host as a child. Filtering the window's events keeps the host at its size,
// as no layout does so. The final `updatePresence` hides the host while nothing is open.
KOverlayHost::KOverlayHost(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("overlay-host"));
    setGeometry(window->rect());
    window->installEventFilter(this);
    followCentralWidget();
    kEnsureBackButtonRouting();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { keepFocusInside(now); });
    updatePresence();
}

KOverlayHost::~KOverlayHost()
{
    // Deleting the layers can move the focus, and that would call `keepFocusInside` on a host
    // already half destroyed.
    disconnect(qApp, nullptr, this, nullptr);
    // The layers in `m_leaving` need no completion here: `finish` completed them when it moved
    // them there.
    for (const auto &layer : m_layers) {
        if (layer)
            layer->complete(std::nullopt);
    }
}

namespace {

/// Box-blurs each column of a `width` x `height` picture of premultiplied pixels from `from`
/// into `to`: every byte becomes the mean (rounded down) of the `2 * radius + 1` bytes above
/// and below it, the edge rows repeated. The running sums go along whole rows, which the
/// compiler vectorizes.
void boxColumns(const quint32 *from, quint32 *to, int width, int height, int radius,
                std::vector<quint32> &sums)
{
    // Each of a pixel's four bytes is summed on its own, so a row of 100 pixels has 400 running
    // sums. `from` and `to` must be different buffers, because rows already written to `to` are
    // still read from `from`.
    const int lanes = width * 4;
    const auto row = [&](int y) {
        return reinterpret_cast<const quint8 *>(from) +
               static_cast<size_t>(std::clamp(y, 0, height - 1)) * lanes;
    };
    sums.assign(static_cast<size_t>(lanes), 0);
    quint32 *sum = sums.data();
    // Fills the sums for row 0. With radius 2 this adds rows -2 to 2, and the clamp makes row 0
    // count three times.
    for (int y = -radius; y <= radius; ++y) {
        const quint8 *in = row(y);
        for (int i = 0; i < lanes; ++i)
            sum[i] += in[i];
    }
    // sum / span as a multiply and shift: exact for sums up to 255 * span while span < 256.
    const quint32 span = static_cast<quint32>(2 * radius + 1);
    // Rounded up on purpose. For span 5 it is 3355444, and a full sum of 1275 gives 255; rounding
    // down to 3355443 would give 254. The product still fits in 32 bits at span 255, the widest
    // that the caller allows.
    const quint32 scale = ((1u << 24) + span - 1) / span;
    for (int y = 0; y < height; ++y) {
        quint8 *out = reinterpret_cast<quint8 *>(to) + static_cast<size_t>(y) * lanes;
        for (int i = 0; i < lanes; ++i)
            out[i] = static_cast<quint8>((sum[i] * scale) >> 24);
        // Slides the window to row y + 1: one row enters and one leaves, so the cost does not grow
        // with the radius. A difference below zero wraps, but the unsigned sum still comes out
        // right.
        const quint8 *in = row(y + radius + 1);
        const quint8 *gone = row(y - radius);
        for (int i = 0; i < lanes; ++i)
            sum[i] += quint32(in[i]) - quint32(gone[i]);
    }
}

/// `to` (height x width) = `from` (width x height) turned about its diagonal.
void transpose(const quint32 *from, quint32 *to, int width, int height)
{
    // Working in tiles of 32 x 32 keeps reads and writes within few cache lines; a plain row loop
    // would jump a whole row of `to` for each pixel.
    constexpr int kTile = 32;
    for (int y0 = 0; y0 < height; y0 += kTile) {
        for (int x0 = 0; x0 < width; x0 += kTile) {
            const int y1 = std::min(y0 + kTile, height);
            const int x1 = std::min(x0 + kTile, width);
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x)
                    to[static_cast<size_t>(x) * height + y] =
                        from[static_cast<size_t>(y) * width + x];
            }
        }
    }
}

} // namespace

// Returns a picture `reduce` times smaller each way, at least 1 x 1, which the caller stretches.
// 1600 x 1200 reduced by 8 gives 200 x 150; a null image gives a null result.
QImage kBlurredBackdrop(const QImage &image, double sigma, int reduce)
{
    if (image.isNull())
        return {};
    reduce = std::max(1, reduce);
    const int w = std::max(1, image.width() / reduce);
    const int h = std::max(1, image.height() / reduce);
    // The reduction takes one pixel of each block straight from the picture (cheap); the box
    // passes do the smoothing. A picture of another format has only the rows read converted.
    const bool direct = image.format() == QImage::Format_RGB32 ||
                        image.format() == QImage::Format_ARGB32_Premultiplied;
    QImage small(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        const int sourceY = std::min(y * reduce, image.height() - 1);
        // Declared outside the branch because `from` points into it until the row has been copied.
        QImage converted;
        if (!direct) {
            converted = image.copy(0, sourceY, image.width(), 1)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
        const auto *from = reinterpret_cast<const QRgb *>(direct ? image.constScanLine(sourceY)
                                                                 : converted.constScanLine(0));
        auto *to = reinterpret_cast<QRgb *>(small.scanLine(y));
        for (int x = 0; x < w; ++x)
            to[x] = from[std::min(x * reduce, image.width() - 1)];
    }
    // Three box passes each way come close to a Gaussian; the radius follows from the sigma
    // on the reduced copy (a box wider than 255 pixels of the reduced copy adds nothing a
    // user could see).
    const double scaled = sigma / reduce;
    // Example: sigma 20 reduced by 8 is 2.5, the formula gives 2.05 and the radius becomes 2. The
    // lower limit keeps some blur even for sigma 0; the upper one keeps the span at 255, within
    // what `boxColumns` can divide exactly.
    const int radius = std::clamp(
        static_cast<int>(std::lround((std::sqrt(4.0 * scaled * scaled + 1.0) - 1.0) / 2.0)), 1,
        127);
    // The rows are blurred as the columns of the turned picture.
    const size_t count = static_cast<size_t>(w) * h;
    std::vector<quint32> pixels(count);
    std::vector<quint32> turned(count);
    std::vector<quint32> other(count);
    std::vector<quint32> sums;
    // Rows of 32-bit pixels have no padding, so the picture can be copied as one block.
    std::memcpy(pixels.data(), small.constBits(), count * sizeof(quint32));
    for (int round = 0; round < 3; ++round) {
        // The turned picture is h wide and w high, hence the swapped sizes in the next two calls.
        // After each round `pixels` is upright again and blurred both ways.
        transpose(pixels.data(), turned.data(), w, h);
        boxColumns(turned.data(), other.data(), h, w, radius, sums);
        transpose(other.data(), turned.data(), h, w);
        boxColumns(turned.data(), pixels.data(), w, h, radius, sums);
    }
    std::memcpy(small.bits(), pixels.data(), count * sizeof(quint32));
    return small;
}

// Finds the window's host or creates it on first use, so a window gets one host, which it deletes
// with its other children.
KOverlayHost *KOverlayHost::of(QWidget *widget)
{
    if (!widget)
        return nullptr;
    if (auto *host = find(widget))
        return host;
    return new KOverlayHost(widget->window());
}

KOverlayHost *KOverlayHost::find(const QWidget *widget)
{
    if (!widget)
        return nullptr;
    return widget->window()->findChild<KOverlayHost *>(QString(), Qt::FindDirectChildrenOnly);
}

QCoro::Task<std::optional<QVariant>> KOverlayHost::showSheet(QWidget *content,
                                                             KOverlayOptions options)
{
    return showOverlay(KOverlayKind::Sheet, content, std::move(options));
}

QCoro::Task<std::optional<QVariant>> KOverlayHost::showSidePanel(QWidget *content,
                                                                 KOverlayOptions options)
{
    return showOverlay(KOverlayKind::SidePanel, content, std::move(options));
}

QCoro::Task<std::optional<QVariant>> KOverlayHost::showDialog(QWidget *content,
                                                              KOverlayOptions options)
{
    return showOverlay(KOverlayKind::Dialog, content, std::move(options));
}

QCoro::Task<std::optional<QVariant>>
KOverlayHost::showAdaptive(QWidget *content, KOverlayOptions options, int breakpoint)
{
    // The kind is chosen once, by the content area's width at opening, and later resizes do not
    // change it. With a breakpoint of 600, a width of 600 gives a dialog and 599 a sheet.
    const auto kind = area().width() >= breakpoint ? KOverlayKind::Dialog : KOverlayKind::Sheet;
    return showOverlay(kind, content, std::move(options));
}

QCoro::Task<std::optional<QVariant>> KOverlayHost::showCard(QWidget *content, QRect anchor,
                                                            KOverlayOptions options)
{
    options.anchor = anchor;
    // Overrides the caller's opacity. The layer still covers the window without a visible scrim,
    // so presses beside the card land on it.
    options.scrimOpacity = 0.0;
    return showOverlay(KOverlayKind::Card, content, std::move(options));
}

QCoro::Task<std::optional<QVariant>> KOverlayHost::showFullWindow(QWidget *content,
                                                                  KOverlayOptions options)
{
    options.fullWindow = true;
    return showOverlay(KOverlayKind::Dialog, content, std::move(options));
}

QCoro::Task<std::optional<QVariant>> KOverlayHost::showOverlay(KOverlayKind kind, QWidget *content,
                                                               KOverlayOptions options)
{
    KCompletion<std::optional<QVariant>> done;
    // For null content `addLayer` completes `done` itself and returns null, so the await below
    // ends with an empty result.
    if (KOverlayLayer *layer = addLayer(kind, content, std::move(options), done))
        layer->animateTo(1.0, layer->enterMs, {});
    // Nothing of the host is touched after the await, so the host may be destroyed meanwhile.
    co_return co_await done;
}

KOverlayLayer *KOverlayHost::addLayer(KOverlayKind kind, QWidget *content, KOverlayOptions options,
                                      KCompletion<std::optional<QVariant>> done)
{
    if (!content) {
        done.complete(std::nullopt);
        return nullptr;
    }
    // Read before the layer is built and takes the focus; later it would name a widget of the new
    // overlay.
    QPointer<QWidget> focusBefore = QApplication::focusWidget();
    auto *layer = new KOverlayLayer(this, kind, std::move(options), content, done);
    layer->focusBefore = focusBefore;
    // Has to precede `kFocusInto`: until the new layer is the last entry, `keepFocusInside` would
    // pull the focus back into the previous top overlay.
    m_layers.emplace_back(layer);
    updatePresence();
    layer->show();
    layer->raise();
    layer->relayout();
    kFocusInto(content);
    announce();
    return layer;
}

void KOverlayHost::hostPage(KNavigator *navigator, QWidget *page, KTransition enter, int enterMs)
{
    KOverlayOptions options;
    options.fullWindow = true;
    options.transition = enter;
    options.scrimOpacity = 0.0;
    options.barrierDismissible = false;
    options.surface = KTheme::kPage;
    // Nobody awaits this completion: the host just puts the page on show and hands no result back
    // to the navigator from here.
    KCompletion<std::optional<QVariant>> done;
    if (KOverlayLayer *layer = addLayer(KOverlayKind::Dialog, page, std::move(options), done)) {
        layer->pageOf = navigator;
        layer->enterMs = enterMs;
        layer->animateTo(1.0, enterMs, {});
    }
}

void KOverlayHost::releasePage(QWidget *page, KTransition leave, int leaveMs, bool keepPage)
{
    // Looks among the open layers that still name a navigator, so releasing the same page twice
    // does nothing the second time.
    KOverlayLayer *layer = layerOfPage(page);
    if (!layer)
        return;
    layer->pageOf = nullptr;
    // A page to be kept is taken off the surface first, because the layer would delete it as its
    // child. No leave transition runs then.
    if (keepPage) {
        layer->releaseContent();
        removeAtOnce(layer);
        return;
    }
    // The page may leave by another transition than it came by, so the option is replaced before
    // `finish` starts the animation. The page is deleted with the layer afterwards.
    KOverlayOptions options = layer->options();
    options.transition = leave;
    layer->setOptions(std::move(options));
    layer->leaveMs = leaveMs;
    finish(layer, std::nullopt);
}

void KOverlayHost::swapPage(QWidget *old, QWidget *page)
{
    KOverlayLayer *layer = layerOfPage(old);
    if (!layer)
        return;
    // The old page may be the one whose button asked for the swap: it goes from the event loop.
    if (QWidget *gone = layer->releaseContent())
        gone->deleteLater();
    // The same layer stays open, so the swap runs no transition, and the old page's later deletion
    // cannot close it because its signal was disconnected on release.
    layer->setContent(page);
    page->show();
    kFocusInto(page);
    announce();
}

KOverlayLayer *KOverlayHost::layerOfPage(const QWidget *page) const
{
    for (const auto &layer : m_layers) {
        if (layer && layer->pageOf && layer->content() == page)
            return layer;
    }
    return nullptr;
}

KNavigator *KOverlayHost::pageNavigator(const QWidget *widget)
{
    // Tests just the widget itself, not its parents, and gives null for a null widget or an
    // ordinary overlay.
    const auto *layer = dynamic_cast<const KOverlayLayer *>(widget);
    return layer ? layer->pageOf.data() : nullptr;
}

bool KOverlayHost::setOptions(QWidget *inside, KOverlayOptions options)
{
    // Climbs to the nearest layer around `inside`. The cast to the host holds because a layer is
    // constructed as the host's child.
    for (QWidget *w = inside; w; w = w->parentWidget()) {
        if (auto *layer = dynamic_cast<KOverlayLayer *>(w)) {
            auto *host = static_cast<KOverlayHost *>(layer->parentWidget());
            // A layer that is leaving still exists but is out of `m_layers`, and counts as closed
            // here.
            if (host->indexOf(layer) < 0)
                return false;
            layer->setOptions(std::move(options));
            return true;
        }
    }
    return false;
}

std::optional<KOverlayOptions> KOverlayHost::optionsOf(const QWidget *inside)
{
    for (const QWidget *w = inside; w; w = w->parentWidget()) {
        if (const auto *layer = dynamic_cast<const KOverlayLayer *>(w)) {
            const auto *host = static_cast<const KOverlayHost *>(layer->parentWidget());
            if (host->indexOf(layer) < 0)
                return std::nullopt;
            return layer->options();
        }
    }
    return std::nullopt;
}

bool KOverlayHost::inTransition(const QWidget *inside)
{
    for (const QWidget *w = inside; w; w = w->parentWidget()) {
        if (const auto *layer = dynamic_cast<const KOverlayLayer *>(w)) {
            const auto *host = static_cast<const KOverlayHost *>(layer->parentWidget());
            // False during the leave transition too, as the layer is no longer open by then.
            return host->indexOf(layer) >= 0 && layer->inTransition();
        }
    }
    return false;
}

bool KOverlayHost::close(QWidget *inside, std::optional<QVariant> result)
{
    for (QWidget *w = inside; w; w = w->parentWidget()) {
        if (auto *layer = dynamic_cast<KOverlayLayer *>(w)) {
            auto *host = static_cast<KOverlayHost *>(layer->parentWidget());
            if (host->indexOf(layer) < 0)
                return false;
            // Closes without asking the back guard, unlike `dismiss`. A second call during the
            // leave transition returns false and its result is dropped.
            host->finish(layer, std::move(result));
            return true;
        }
    }
    return false;
}

bool KOverlayHost::dismissTop()
{
    // Layers deleted from elsewhere leave null pointers behind; those at the end are dropped to
    // reach the real top one. The back guard is not asked here.
    while (!m_layers.empty() && !m_layers.back())
        m_layers.pop_back();
    if (m_layers.empty())
        return false;
    finish(m_layers.back(), std::nullopt);
    return true;
}

void KOverlayHost::dismiss(KOverlayLayer *layer)
{
    QPointer<KOverlayLayer> guard(layer);
    // The guard function is copied because it may replace the layer's options while it runs. It
    // may also delete the layer, hence the `QPointer` checked afterwards.
    if (const auto backGuard = layer->options().backGuard; backGuard && !backGuard())
        return;
    if (guard)
        finish(guard, std::nullopt);
}

void KOverlayHost::dismissAll()
{
    while (dismissTop()) {
    }
}

void KOverlayHost::finish(KOverlayLayer *layer, std::optional<QVariant> result)
{
    // Taking the layer out of the list first makes the call safe to repeat: if the content is
    // destroyed or the overlay closed again later, the search fails and nothing happens.
    const auto it = std::find(m_layers.begin(), m_layers.end(), layer);
    if (it == m_layers.end())
        return;
    m_layers.erase(it);
    m_leaving.emplace_back(layer);
    // The result goes out before the leave transition, so the opener does not wait for the
    // animation.
    layer->complete(std::move(result));
    // Clicks reach what lies below while the layer is still moving out.
    layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    focusAfter(layer);
    layer->clearFocus();
    QPointer<KOverlayLayer> leaving(layer);
    layer->animateTo(0.0, layer->leaveMs, [this, leaving] {
        if (leaving)
            layerGone(leaving);
    });
    updatePresence();
    announce();
}

void KOverlayHost::removeAtOnce(KOverlayLayer *layer)
{
    // Works on open and leaving layers alike and skips the animation, for a layer whose content
    // has already been taken off.
    std::erase(m_layers, layer);
    std::erase(m_leaving, layer);
    layer->complete(std::nullopt);
    focusAfter(layer);
    layer->hide();
    layer->deleteLater();
    updatePresence();
    announce();
}

void KOverlayHost::focusAfter(KOverlayLayer *closed)
{
    // Focus goes back where it was before this overlay, or into the overlay now on top.
    QWidget *focus = QApplication::focusWidget();
    // A focus that has already moved elsewhere is respected; just a missing one, or one inside the
    // closed layer, is moved. The closed layer must be out of `m_layers` by now, or it would count
    // as the top one.
    if (focus && !closed->isAncestorOf(focus))
        return;
    if (!m_layers.empty() && m_layers.back())
        kFocusInto(m_layers.back()->surface());
    else if (closed->focusBefore)
        closed->focusBefore->setFocus(Qt::OtherFocusReason);
}

void KOverlayHost::announce()
{
    Q_EMIT overlaysChanged();
    if (KRouteObserver *observer = KRouteObserver::instance())
        Q_EMIT observer->changed();
}

void KOverlayHost::layerGone(KOverlayLayer *layer)
{
    std::erase(m_leaving, layer);
    layer->hide();
    layer->deleteLater();
    updatePresence();
}

void KOverlayHost::updatePresence()
{
    // Three states follow: with an open layer the host is visible and takes input; with leaving
    // layers alone it is visible but lets the mouse through; with neither it is hidden.
    std::erase_if(m_leaving, [](const auto &layer) { return layer.isNull(); });
    const bool any = !m_layers.empty() || !m_leaving.empty();
    // Input passes through to the window while nothing open is left.
    setAttribute(Qt::WA_TransparentForMouseEvents, m_layers.empty());
    setVisible(any);
    if (any)
        raise();
}

void KOverlayHost::keepFocusInside(QWidget *now)
{
    // Focus in another window, or no focus at all, is left alone, so separate windows stay usable
    // while an overlay is open.
    if (m_layers.empty() || !now || now->window() != window())
        return;
    KOverlayLayer *top = m_layers.back();
    if (top && !top->isAncestorOf(now))
        kFocusInto(top->surface());
}

// The layer's own widget counts as inside. -1 means that the widget is below the overlays or in
// one that is leaving.
int KOverlayHost::indexOf(const QWidget *widget) const
{
    for (int i = 0; i < count(); ++i) {
        const KOverlayLayer *layer = m_layers[static_cast<size_t>(i)];
        if (layer && (layer == widget || layer->isAncestorOf(widget)))
            return i;
    }
    return -1;
}

QWidget *KOverlayHost::surfaceAt(int index) const
{
    if (index < 0 || index >= count() || !m_layers[static_cast<size_t>(index)])
        return nullptr;
    return m_layers[static_cast<size_t>(index)]->surface();
}

KOverlayKind KOverlayHost::kindAt(int index) const
{
    // An invalid index reads as a dialog too, so check it against `count()` where the difference
    // matters.
    if (index < 0 || index >= count() || !m_layers[static_cast<size_t>(index)])
        return KOverlayKind::Dialog;
    return m_layers[static_cast<size_t>(index)]->kind();
}

bool KOverlayHost::covers(const QWidget *widget)
{
    const KOverlayHost *host = find(widget);
    if (!host || host->m_layers.empty())
        return false;
    // With two overlays open, a page below has index -1 and the lower overlay 0, both less than 1
    // and so covered; the top one has 1 and is not.
    return host->indexOf(widget) < host->count() - 1;
}

QRect KOverlayHost::area() const
{
    // A main window's menu bar, tool bars and status bar stay outside: the central widget is
    // where the pages are. A central widget not laid out yet counts as the whole window.
    const auto *main = qobject_cast<const QMainWindow *>(parentWidget());
    const QWidget *central = main ? main->centralWidget() : nullptr;
    if (!central || central->isHidden())
        return rect();
    // The host shares the window's origin, so the central widget's geometry needs no mapping. An
    // empty overlap falls back to the whole window.
    const QRect inside = central->geometry() & rect();
    return inside.isEmpty() ? rect() : inside;
}

void KOverlayHost::followCentralWidget()
{
    const auto *main = qobject_cast<const QMainWindow *>(parentWidget());
    QWidget *central = main ? main->centralWidget() : nullptr;
    // Runs on many child and layout events of the window, and mostly nothing has changed; the
    // filter moves over only when the central widget is another one.
    if (central == m_central)
        return;
    if (m_central)
        m_central->removeEventFilter(this);
    m_central = central;
    if (central)
        central->installEventFilter(this);
}

void KOverlayHost::relayoutLayers()
{
    for (const auto &layer : m_layers)
        if (layer)
            layer->relayout();
    // Leaving layers are placed again too, so an overlay sliding out follows the new area.
    for (const auto &layer : m_leaving)
        if (layer)
            layer->relayout();
}

bool KOverlayHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent()) {
        switch (event->type()) {
        case QEvent::Resize:
            // The layers get the new size right after the host, and their own resize handler then
            // places the surfaces.
            setGeometry(parentWidget()->rect());
            for (const auto &layer : m_layers)
                if (layer)
                    layer->setGeometry(rect());
            for (const auto &layer : m_leaving)
                if (layer)
                    layer->setGeometry(rect());
            break;
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved:
        case QEvent::LayoutRequest:
            // A central widget set or replaced.
            followCentralWidget();
            relayoutLayers();
            break;
        default:
            break;
        }
    } else if (watched == m_central &&
               (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
                event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        // A menu bar that comes or goes moves the content area without resizing the window.
        relayoutLayers();
    }
    // The events are only observed here and still reach the window and its central widget.
    return QWidget::eventFilter(watched, event);
}
