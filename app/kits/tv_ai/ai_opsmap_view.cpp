// The operations map's layout in seven bands, its camera and flights, the tour and the input.
#include "kits/tv_ai/ai_opsmap.h"

#include "core/timers.h"
#include "kits/tv_frame/tv_frame.h"

#include <QEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Both the row length of a focused layer and the shortest one `_positions` tries for the others.
constexpr int kPerRow = 9;
constexpr double kRowGap = 33;
constexpr double kFocusRowGap = 40;
constexpr double kColumnGap = 102;
constexpr double kFocusColumnGap = 150;
constexpr double kFocusPad = 24;
constexpr double kRootToRow = 40;
// From a band's last row to the next layer's root: the root's card clears the row's nodes and
// the links between the layers have room, while seven bands still fit a wide view's height
// with titles that read.
constexpr double kBandEnd = 72;
// Map units kept around a node's point when fitting: 60 to each side, 40 above and 20 below. They
// also keep the fitted box from having no size when there is a single node.
constexpr double kFitSide = 60;
constexpr double kFitAbove = 40;
constexpr double kFitBelow = 20;
constexpr double kCardMargin = 470;
constexpr double kCardFromWidth = 1100;
constexpr double kMargin = 40;
constexpr double kTopMargin = 120;
constexpr double kBottomMargin = 150;
constexpr double kFitMinZoom = 0.25;
constexpr double kFitMaxZoom = 4.2;
constexpr double kFocusExtraTop = 70;
constexpr double kWheelRate = 0.0022;
constexpr double kWheelLimit = 240;
constexpr double kHitAbove = 14;
// Steps 0 to 6 each focus a layer and step 7 shows the whole map.
constexpr int kTourSteps = 8;

int levelIndex(const QString &level)
{
    for (std::size_t i = 0; i < aiopsmap::kLevels.size(); ++i) {
        if (level == QLatin1String(aiopsmap::kLevels[i]))
            return int(i);
    }
    return -1;
}

// Notes the surface's new size; the state refits at its next tick, after the frame in which
// the size changed.
class ResizeWatch final : public QObject {
public:
    ResizeWatch(std::optional<QSizeF> *pending, QObject *parent)
        : QObject(parent), m_pending(pending)
    {
    }

    // Only records the size, so several resizes before the next tick leave just the last one.
    // Returning false lets the surface handle the event itself.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            *m_pending = QSizeF(static_cast<QWidget *>(watched)->size());
        return false;
    }

private:
    std::optional<QSizeF> *m_pending;
};

// Places the groups' nodes in their bands, at most `perRowCap` a row (nine in the focused
// layer, which spreads out), and centres the tree's height on 0.
void placeBands(const std::array<std::vector<AiOpsNode *>, 7> &groups, const QString &focusLevel,
                int perRowCap)
{
    double y = 0;
    std::vector<AiOpsNode *> placed;
    for (std::size_t layer = 0; layer < groups.size(); ++layer) {
        const bool focused = focusLevel == QLatin1String(aiopsmap::kLevels[layer]);
        const double rowGap = focused ? kFocusRowGap : kRowGap;
        const double columnGap = focused ? kFocusColumnGap : kColumnGap;
        const int cap = focused ? kPerRow : perRowCap;
        AiOpsNode *root = nullptr;
        std::vector<AiOpsNode *> others;
        for (AiOpsNode *node : groups[layer]) {
            // Only the first root heads the band; a further one is placed in the rows like any
            // other node.
            if (!root && node->root())
                root = node;
            else
                others.push_back(node);
        }
        const int n = int(others.size());
        // Rounds up to the fewest rows, then spreads the nodes evenly over them: 10 nodes at 9 a
        // row give 2 rows of 5, not 9 and 1. An empty layer still takes the height of one row.
        const int rows = std::max(1, (n + cap - 1) / cap);
        const int perRow = n == 0 ? 1 : (n + rows - 1) / rows;
        if (focused)
            y += kFocusPad;
        if (root) {
            root->x = 0;
            root->y = y;
        }
        y += kRootToRow;
        for (int k = 0; k < n; ++k) {
            const int r = k / perRow;
            const int c = k % perRow;
            // The last row may be shorter and is centred by its own count. With 11 nodes in rows
            // of 6 it holds 5, at -204, -102, 0, 102 and 204 when the column gap is 102.
            const int m = std::min(perRow, n - perRow * r);
            others[std::size_t(k)]->x = (c - (m - 1) / 2.0) * columnGap;
            others[std::size_t(k)]->y = y + r * rowGap;
        }
        y += (rows - 1) * rowGap + kBandEnd;
        if (focused)
            y += kFocusPad;
    }
    // `y` is now the height of all the bands. Seven unfocused bands of one row take 7 * (40 + 72)
    // = 784, so the first root ends at -392.
    for (const std::vector<AiOpsNode *> &group : groups) {
        for (AiOpsNode *node : group)
            node->y -= y / 2;
    }
}

} // namespace

void AiOpsMapViewState::_positions()
{
    std::array<std::vector<AiOpsNode *>, 7> groups;
    for (const AiOpsNodePtr &node : nodes) {
        const int index = levelIndex(node->level());
        // A node of an unknown level goes into the first band, so it still gets a position.
        groups[std::size_t(std::max(index, 0))].push_back(node.get());
    }
    // Nine a row makes a full tree taller than wide: fitted to a wide view by its height, it
    // leaves the sides empty and its cards too small to read. The bands take the row length
    // (nine or more) whose overview the fit shows largest in this view, nine when a longer
    // one gains nothing, and keep it while a layer is focused, so the other layers stay put
    // through the tour.
    std::size_t longest = kPerRow;
    for (const std::vector<AiOpsNode *> &group : groups)
        longest = std::max(longest, group.size());
    int perRowCap = kPerRow;
    double bestZoom = 0;
    for (int cap = kPerRow; cap <= int(longest); ++cap) {
        // `_fitOf` reads the positions from the nodes themselves, so each trial really moves them.
        // The call after the loop must come last, to leave the chosen layout in place.
        placeBands(groups, QString(), cap);
        // The small margin keeps rounding from picking a longer row for an equal zoom. On a tie,
        // as when the zoom limit is reached, the shorter row stays.
        if (const double z = _fitOf(nodes).zoom; z > bestZoom * (1 + 1e-9)) {
            bestZoom = z;
            perRowCap = cap;
        }
    }
    placeBands(groups, focusLevel, perRowCap);
}

AiOpsCamera AiOpsMapViewState::_fitOf(const std::vector<AiOpsNodePtr> &list, double extraTop) const
{
    if (list.empty())
        return {};
    double left = std::numeric_limits<double>::infinity();
    double right = -left;
    double top = left;
    double bottom = -left;
    for (const AiOpsNodePtr &node : list) {
        left = std::min(left, node->x - kFitSide);
        right = std::max(right, node->x + kFitSide);
        top = std::min(top, node->y - kFitAbove);
        bottom = std::max(bottom, node->y + kFitBelow);
    }
    const double w = viewSize.width();
    const double h = viewSize.height();
    // In a 1920 by 1080 view the map gets 1920 - 40 - 470 = 1410 by 1080 - 120 - 150 = 810 pixels;
    // `extraTop` lowers the height further.
    const double marginRight = w > kCardFromWidth ? kCardMargin : kMargin;
    const double marginTop = extraTop + kTopMargin;
    const double z = aiClamp(std::min((w - kMargin - marginRight) / (right - left),
                                      (h - marginTop - kBottomMargin) / (bottom - top)),
                             kFitMinZoom, kFitMaxZoom);
    // The camera is the map point at the view's middle, so uneven margins shift it. With 40 left
    // and 470 right it moves 215 / z to the right, which draws the nodes 215 pixels left of the
    // middle, centred in the free area.
    return {(left + right) / 2 - (kMargin - marginRight) / 2 / z,
            (top + bottom) / 2 - (marginTop - kBottomMargin) / 2 / z, z};
}

void AiOpsMapViewState::_fitView(double seconds)
{
    // Cleared before `_positions`, which would otherwise still spread the formerly focused layer.
    focusLevel.clear();
    focusIndex = -1;
    _positions();
    _camTo(_fitOf(nodes), seconds);
    Q_EMIT changed();
}

void AiOpsMapViewState::_focusLayer(int index)
{
    if (index < 0 || index >= int(aiopsmap::kLevels.size()))
        return;
    focusIndex = index;
    focusLevel = QLatin1String(aiopsmap::kLevels[std::size_t(index)]);
    // The layer must be placed with its wider gaps before `_fitOf` measures it.
    _positions();
    std::vector<AiOpsNodePtr> layer;
    for (const AiOpsNodePtr &node : nodes) {
        if (node->level() == focusLevel)
            layer.push_back(node);
    }
    _camTo(_fitOf(layer, kFocusExtraTop), kFocusFlight);
    Q_EMIT changed();
}

// A flight starts from wherever the camera is now, so a new one can replace another midway.
// Without a positive duration the camera jumps at once, and `camStart` of -1 marks that no flight
// is under way.
void AiOpsMapViewState::_camTo(const AiOpsCamera &view, double seconds)
{
    fromX = camX;
    fromY = camY;
    fromZoom = zoom;
    toX = view.x;
    toY = view.y;
    toZoom = view.zoom;
    camDuration = seconds;
    camStart = _t();
    if (!(seconds > 0)) {
        camX = view.x;
        camY = view.y;
        zoom = view.zoom;
        camStart = -1;
    }
}

void AiOpsMapViewState::_tvStep()
{
    const int k = tourStep % kTourSteps;
    tourStep += 1;
    lastTourAt = _t();
    if (k == kTourSteps - 1)
        _fitView(kOverviewFlight);
    else
        _focusLayer(k);
}

// Ends the tour and any flight, leaving the camera where it has got to, so that the user's gesture
// starts from the view on screen.
void AiOpsMapViewState::_input()
{
    lastInputAt = _t();
    tvOn = false;
    camStart = -1;
}

void AiOpsMapViewState::resized(QSizeF size)
{
    if (size.isEmpty() || size == viewSize)
        return;
    // Stored even before the data arrives, so that the first fit uses the right size.
    viewSize = size;
    if (!mapData)
        return;
    if (focusIndex < 0)
        _fitView(0);
    else
        _focusLayer(focusIndex);
}

void AiOpsMapViewState::_onWheel(double dy, QPointF pos)
{
    _input();
    // One event changes the zoom by at most a factor of exp(0.528), about 1.7. A positive `dy`
    // zooms out.
    const double d = aiClamp(dy, -kWheelLimit, kWheelLimit);
    const double next = aiClamp(zoom * std::exp(-kWheelRate * d), kMinZoom, kMaxZoom);
    const double px = pos.x() - viewSize.width() / 2;
    const double py = pos.y() - viewSize.height() / 2;
    // Keeps the map point under the pointer in place: 200 pixels right of the middle, going from
    // zoom 1 to 1.25 moves the camera by 200 - 160 = 40.
    camX += px / zoom - px / next;
    camY += py / zoom - py / next;
    zoom = next;
}

void AiOpsMapViewState::_onTap(QPointF pos)
{
    _input();
    const double qx = camX + (pos.x() - viewSize.width() / 2) / zoom;
    const double qy = camY + (pos.y() - viewSize.height() / 2) / zoom;
    // Dividing by the zoom keeps the reach the same on screen at any zoom. The nearest node within
    // it wins, and a tap that meets none clears the selection.
    const double reach = kHitPixels / zoom;
    AiOpsNodePtr best;
    double bestDistance = reach;
    for (const AiOpsNodePtr &node : nodes) {
        const double d = std::hypot(node->x - qx, node->y - kHitAbove - qy);
        if (d < bestDistance) {
            bestDistance = d;
            best = node;
        }
    }
    selected = best;
    Q_EMIT changed();
}

void AiOpsMapViewState::_onScaleStart(QPointF focal)
{
    _input();
    pinchZoom = zoom;
    pinchX = camX;
    pinchY = camY;
    pinchFocal = focal;
}

void AiOpsMapViewState::_onScaleUpdate(QPointF focal, double scale)
{
    // Computed from the values `_onScaleStart` kept, not from the last update, so rounding does
    // not add up. The map point first under the fingers follows them: at scale 1 and zoom 2,
    // moving 50 pixels right shifts the camera 25 units left.
    const double next = aiClamp(pinchZoom * scale, kMinZoom, kMaxZoom);
    camX = pinchX + (pinchFocal.x() - viewSize.width() / 2) / pinchZoom -
           (focal.x() - viewSize.width() / 2) / next;
    camY = pinchY + (pinchFocal.y() - viewSize.height() / 2) / pinchZoom -
           (focal.y() - viewSize.height() / 2) / next;
    zoom = next;
}

void AiOpsMapViewState::attach()
{
    if (!m_surface)
        return;
    AiViewSurface *surface = m_surface;
    surface->onWheel = [this](double dy, QPointF pos) { _onWheel(dy, pos); };
    surface->onTap = [this](QPointF pos) { _onTap(pos); };
    surface->onScaleStart = [this](QPointF focal, int) { _onScaleStart(focal); };
    surface->onScaleUpdate = [this](const AiScaleUpdate &update) {
        _onScaleUpdate(update.focal, update.scale);
    };
    // The watch is a child of the state, so it goes with it and Qt then drops the filter.
    surface->installEventFilter(new ResizeWatch(&m_pendingSize, this));
    if (!surface->size().isEmpty())
        viewSize = surface->size();
}
