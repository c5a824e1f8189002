// The knowledge graph's frame driver (camera flights, following the fit while settling,
// highlight fade, repaints), the playing of feed events, the tour, the input, the top bar and
// the view that puts it all on a surface.
#include "kits/tv_ai/ai_graph.h"

#include "kits/tv_ai/ai_graph_layout.h"
#include "kits/tv_ai/tv_ai.h"
#include "ui/theme/icons.h"

#include <QEvent>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <numeric>

namespace ai_graph_tour {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kFollowTau = 0.42;
constexpr double kFadeIn = 0.07;
constexpr double kFadeOut = 0.14;
// Close to its target the fade is set equal to it. An exponential only creeps towards its end, and
// without the snap it would go on asking for repaints long after the change could be seen.
constexpr double kFadeSnap = 0.004;
// These two match the painter's own values. _frame repaints for as long as a flash or birth lasts,
// so a shorter time here would freeze the animation partway.
constexpr double kFlashLife = 2.6;
constexpr double kBirthLife = 0.8;
constexpr double kShotTail = 2.6;
constexpr double kNodeMaxZoom = 2.2;
constexpr double kMinZoom = 0.02;
constexpr double kMaxZoom = 12;
constexpr double kWheelLimit = 240;
constexpr double kWheelRate = 0.0022;
constexpr int kPickFrom = 12;

// Interpolates by ratio instead of by difference, so a zoom looks equally fast all the way: from
// 0.5 to 2 the midpoint is 1, not 1.25. Both ends must be above zero because of the logarithms.
double geo(double from, double to, double e)
{
    return std::exp(std::log(from) + (std::log(to) - std::log(from)) * e);
}

// Tells the events that bring a note into being from those that only touch one. _playQueue uses it
// both to pick the kind of flash and to decide whether an unknown note becomes a node.
bool learning(const QString &kind)
{
    return kind == u"new" || kind == u"edit_create" || kind == u"remembered" || kind == u"proposed";
}

// Notes the surface's new size for the state.
class SizeWatch final : public QObject {
public:
    SizeWatch(VuridudGraphViewState *state, QObject *parent) : QObject(parent), m_state(state) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The cast relies on the filter being installed on a widget, as the view does with its
        // surface. Returning false lets the surface handle its own resize as usual.
        if (event->type() == QEvent::Resize)
            m_state->resized(QSizeF(static_cast<QWidget *>(watched)->size()));
        return false;
    }

private:
    VuridudGraphViewState *m_state;
};

} // namespace ai_graph_tour

// ---- Frame

void VuridudGraphViewState::_frame()
{
    if (m_closed || !_loaded)
        return;
    const double now = _t();
    // Without a clock the step is 0, which leaves the exponential movements below where they are.
    const double dt = m_clock ? m_clock->dt() : 0;
    bool repaint = _settling;
    if (_camTo) {
        // Progress comes from the time since the start, not from added steps, so a slow frame
        // shortens nothing and the flight still ends on time. The tiny lower bound avoids a
        // division by zero when the duration is 0.
        const double p = aiClamp((now - _camT0) / std::max(_camDur, 1e-9), 0, 1);
        const double e = aiEaseInOut(p);
        const AiGraphCam from = _camFrom.value_or(_cam);
        _cam.x = from.x + (_camTo->x - from.x) * e;
        _cam.y = from.y + (_camTo->y - from.y) * e;
        _cam.zoom = ai_graph_tour::geo(from.zoom, _camTo->zoom, e);
        // Dropping the target ends the flight. A later frame may then follow the fit again if the
        // layout is still settling.
        if (p >= 1)
            _camTo.reset();
        repaint = true;
    } else if (_autoFit && _settling) {
        if (const std::optional<AiGraphCam> fit = _fitCam()) {
            // Covers a share of the remaining distance that depends on the elapsed time, so the
            // speed does not change with the frame rate. At 60 frames a second k is about 0.039,
            // and after 0.42 some 63 % of the way is done.
            const double k = 1 - std::exp(-dt / ai_graph_tour::kFollowTau);
            _cam.x += (fit->x - _cam.x) * k;
            _cam.y += (fit->y - _cam.y) * k;
            _cam.zoom = ai_graph_tour::geo(_cam.zoom, fit->zoom, k);
        }
    }
    const double target = _hl >= 0 ? 1 : 0;
    if (std::abs(_hlFade - target) > ai_graph_tour::kFadeSnap) {
        // The highlight comes in with half the time constant of its fading out, so a choice is
        // answered quickly.
        const double tau = target > 0 ? ai_graph_tour::kFadeIn : ai_graph_tour::kFadeOut;
        _hlFade = target + (_hlFade - target) * std::exp(-dt / tau);
        repaint = true;
    } else {
        _hlFade = target;
    }
    // The scan over the nodes is needed only when nothing above has already asked for a repaint,
    // and it stops at the first one that is still flashing or being born.
    if (!repaint) {
        for (const AiGraphNode &node : _nodes) {
            if (now - node.flash < ai_graph_tour::kFlashLife ||
                now - node.born < ai_graph_tour::kBirthLife) {
                repaint = true;
                break;
            }
        }
    }
    // The tour waits until the layout has settled, since a shot framed on moving nodes would soon
    // miss them. A vault shot with its duration of 8 is followed by the next one 10.6 after
    // _shotT0. If the user has taken over, the tour comes back after kResumeAfter without input.
    if (!_settling) {
        if (_tour) {
            if (now - _shotT0 > _shotDur + ai_graph_tour::kShotTail)
                _nextShot();
        } else if (now - _lastInput > kResumeAfter) {
            _tour = true;
            _nextShot();
        }
    }
    _playQueue();
    if (repaint)
        _dirty();
    if (now - _lastLog > kStatsEvery) {
        _lastLog = now;
        const auto one = [](double v) { return QString::number(v, 'f', 1); };
        writeLog(QStringLiteral("[ai-tv] graph fps=") + one(m_clock ? m_clock->fps() : 0) +
                 QStringLiteral(" ui=") + one(m_clock ? m_clock->buildMs() : 0) +
                 QStringLiteral("ms raster=") + one(m_clock ? m_clock->rasterMs() : 0) +
                 QStringLiteral("ms nós=") + QString::number(_nodes.size()) +
                 QStringLiteral(" assentando=") +
                 (_settling ? QStringLiteral("true") : QStringLiteral("false")));
    }
}

// ---- Feed playback

void VuridudGraphViewState::_playQueue()
{
    const double now = _t();
    if (_queue.empty() || now - _lastPlay < kPlayEvery)
        return;
    _lastPlay = now;
    const ai_graph_data::GraphEvent event = std::move(_queue.front());
    _queue.pop_front();
    // The newest row stands first and the oldest fall off the end. _nextShot relies on this order
    // to find the latest brain.
    _feed.push_front(event);
    while (int(_feed.size()) > kFeedRows)
        _feed.pop_back();
    rebuild();
    const QString note = event.note.form();
    const bool learned = ai_graph_tour::learning(event.kind.form());
    // The note is already a node, so it flashes and nothing is added to the graph: ripples for a
    // learning event, a double beat for the others.
    if (const auto found = _noteIndex.constFind(note); found != _noteIndex.cend()) {
        AiGraphNode &node = _nodes[std::size_t(*found)];
        node.flash = now;
        node.flashNew = learned;
        _dirty();
        return;
    }
    if (!learned)
        return;
    const int vault = _vaultIndex(event.vault.form());
    if (vault < 0)
        return;
    // The brain's root node, if there is one, gives the new note its first link and its starting
    // place.
    int hub = -1;
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        if (_nodes[i].vault == vault && _nodes[i].level == 2) {
            hub = int(i);
            break;
        }
    }
    const double u1 = _rng.generateDouble();
    const double u2 = _rng.generateDouble();
    AiGraphNode born;
    born.id = note;
    born.title = event.title.form();
    born.vault = vault;
    born.weight = 1;
    born.level = 0;
    // Rounded to thousandths, so 12.34567 becomes 12.346. Without a wall clock the time is 0,
    // which puts the note last when _pickNode sorts by newest.
    born.time = wallSeconds ? std::round(wallSeconds() * 1000) / 1000 : 0;
    born.radius = 3.5;
    born.born = now;
    born.flash = now;
    born.flashNew = true;
    // Without a root the new node starts around the world's origin.
    double x = 0, y = 0;
    if (hub >= 0 && 2 * qsizetype(hub) + 1 < _pos.size()) {
        x = _pos[2 * qsizetype(hub)];
        y = _pos[2 * qsizetype(hub) + 1];
    }
    // One random number gives the angle and the other a distance from 30 to 80, so notes arriving
    // one after another spread around the root instead of piling up.
    const double d = 30 + 50 * u2;
    _pos.append(float(x + d * std::cos(ai_graph_tour::kTwoPi * u1)));
    _pos.append(float(y + d * std::sin(ai_graph_tour::kTwoPi * u1)));
    // The index must be taken before the node is appended. _pos, _nodes, _adj and _mark are
    // parallel lists and each has to grow by one node here, or later lookups would read a
    // neighbour's data.
    const int index = int(_nodes.size());
    _noteIndex.insert(note, index);
    _nodes.push_back(std::move(born));
    _adj.emplace_back();
    if (hub >= 0) {
        // The link is stored twice: in both adjacency lists for highlighting and picking, and as a
        // flat pair in _links for drawing and counting.
        _adj.back().push_back(hub);
        _adj[std::size_t(hub)].push_back(index);
        _links.push_back(hub);
        _links.push_back(index);
    }
    _mark.push_back(0);
    // A running tour turns to the new note at once. This comes after all the lists have grown,
    // because _goNode highlights the node and frames it by its neighbours.
    if (_tour && !_settling)
        _goNode(index);
    _buildCache();
    _dirty();
}

// ---- Tour

void VuridudGraphViewState::_nextShot()
{
    if (_nodes.empty())
        return;
    _shotT0 = _t();
    _hl = -1;
    if (_shot == u"vault" || _shot == u"free") {
        // _pickNode returns -1 when the brain has no suitable note, and _goNode turns that into
        // the overview, so the tour does not get stuck.
        _goNode(_pickNode(_tourVault));
        return;
    }
    QList<int> recent;
    for (const ai_graph_data::GraphEvent &row : _feed) {
        const int v = _vaultIndex(row.vault.form());
        if (v >= 0)
            recent.append(v);
    }
    int v = _tourVault;
    // Half the time the overview is followed by the brain of the newest feed row whose brain is
    // known, so the tour shows where something is happening.
    if (_shot == u"overview" && !recent.isEmpty() && _rng.bounded(2) == 1) {
        v = recent.first();
    } else if (!_vaults.isEmpty()) {
        const int count = int(_vaults.size());
        for (int step = 0; step < count; ++step) {
            // The double remainder keeps the index in range even when _tourVault is negative: -1
            // leads to brain 0. With three brains and the last one current, the search goes 0, 1,
            // 2, so it returns to the current brain only if no other has nodes.
            v = ((v + 1) % count + count) % count;
            const bool used = std::any_of(_nodes.begin(), _nodes.end(),
                                          [v](const AiGraphNode &node) { return node.vault == v; });
            if (used)
                break;
        }
    }
    if (_shot == u"node") {
        if (_rng.bounded(4) == 0)
            _goOverview();
        else
            _goVault(v);
    } else {
        _goVault(v);
    }
}

// Picks a linked note of this brain that is not its root, since a note without neighbours would
// make an empty shot. A coin toss ranks them by weight or by time, and one of the first twelve is
// drawn at random, which varies the tour while keeping to notable notes. Returns -1 if none fits.
int VuridudGraphViewState::_pickNode(int vault)
{
    std::vector<int> candidates;
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        if (_nodes[i].vault == vault && _nodes[i].level != 2 && i < _adj.size() && !_adj[i].empty())
            candidates.push_back(int(i));
    }
    if (candidates.empty())
        return -1;
    if (_rng.bounded(2) == 1) {
        std::stable_sort(candidates.begin(), candidates.end(), [this](int a, int b) {
            return _nodes[std::size_t(a)].weight > _nodes[std::size_t(b)].weight;
        });
    } else {
        std::stable_sort(candidates.begin(), candidates.end(), [this](int a, int b) {
            return _nodes[std::size_t(a)].time > _nodes[std::size_t(b)].time;
        });
    }
    const int from = std::min<int>(int(candidates.size()), ai_graph_tour::kPickFrom);
    return candidates[std::size_t(_rng.bounded(from))];
}

void VuridudGraphViewState::_goVault(int vault)
{
    _shot = QStringLiteral("vault");
    _tourVault = vault;
    _shotDur = 8;
    // The marks can stay as they are, because the painter does not read them without a chosen
    // node.
    _hl = -1;
    // Without a fit the camera stays put, yet the shot and its timing are already set, so the tour
    // still moves on later.
    if (const std::optional<AiGraphCam> fit = _fitCam({}, 0.9, vault))
        _animCam(*fit, 2600);
    rebuild();
}

void VuridudGraphViewState::_goNode(int node)
{
    // Any index outside the list, including the -1 of _pickNode, falls back to the overview.
    if (node < 0 || node >= int(_nodes.size())) {
        _goOverview();
        return;
    }
    _shot = QStringLiteral("node");
    _shotDur = 7.5;
    _setHl(node);
    // The camera frames the note together with its direct neighbours, the same set that _setHl has
    // just marked.
    std::vector<int> only{node};
    if (std::size_t(node) < _adj.size())
        only.insert(only.end(), _adj[std::size_t(node)].begin(), _adj[std::size_t(node)].end());
    if (std::optional<AiGraphCam> fit = _fitCam(only, 0.8)) {
        // A note with one close neighbour would otherwise fill the screen, so the zoom stops at
        // 2.2.
        fit->zoom = std::min(fit->zoom, ai_graph_tour::kNodeMaxZoom);
        _animCam(*fit, 2200);
    }
    rebuild();
}

void VuridudGraphViewState::_goOverview()
{
    _shot = QStringLiteral("overview");
    _shotDur = 8;
    _hl = -1;
    if (const std::optional<AiGraphCam> fit = _fitCam())
        _animCam(*fit, 2600);
    rebuild();
}

// Marks the chosen node 2, its neighbours 1 and everything else 0; -1 clears them all. It leaves
// _hlFade alone, so the painter sees the change arrive gradually as _frame moves the fade.
void VuridudGraphViewState::_setHl(int node)
{
    _hl = node;
    std::fill(_mark.begin(), _mark.end(), std::uint8_t(0));
    if (node >= 0 && std::size_t(node) < _mark.size()) {
        _mark[std::size_t(node)] = 2;
        if (std::size_t(node) < _adj.size()) {
            for (int j : _adj[std::size_t(node)]) {
                // The test for 0 keeps the chosen node at 2 even if it is linked to itself. A
                // negative index becomes a huge number in the conversion and fails the bounds
                // test.
                if (std::size_t(j) < _mark.size() && _mark[std::size_t(j)] == 0)
                    _mark[std::size_t(j)] = 1;
            }
        }
    }
    _dirty();
}

// ---- Input

void VuridudGraphViewState::_input()
{
    _lastInput = _t();
    _tour = false;
    _camTo.reset();
    _autoFit = false;
}

// Undoes the painter's mapping. In a view 1920 wide at zoom 2, a point at x = 1160 lies 200 pixels
// right of the middle and so 100 world units right of the camera.
QPointF VuridudGraphViewState::_toWorld(QPointF pos) const
{
    return {_cam.x + (pos.x() - _view.width() / 2) / _cam.zoom,
            _cam.y + (pos.y() - _view.height() / 2) / _cam.zoom};
}

// Returns the node whose centre is nearest among those within reach, or -1 on empty ground. It
// tests by world distance, so it needs no record of what was painted.
int VuridudGraphViewState::_pick(QPointF pos) const
{
    const QPointF w = _toWorld(pos);
    int best = -1;
    double bestD = 0;
    for (std::size_t i = 0; i < _nodes.size() && 2 * qsizetype(i) + 1 < _pos.size(); ++i) {
        const double d =
            std::hypot(_pos[2 * qsizetype(i)] - w.x(), _pos[2 * qsizetype(i) + 1] - w.y());
        // Dividing by the zoom turns screen pixels into world units, which leaves a margin of 6
        // pixels around a node at any zoom. At zoom 0.5 a radius of 3.5 reaches 3.5 + 12 = 15.5
        // units, or just under 8 pixels.
        const double reach = std::max(_nodes[i].radius, 1.6 / _cam.zoom) + 6 / _cam.zoom;
        if (d < reach && (best < 0 || d < bestD)) {
            best = int(i);
            bestD = d;
        }
    }
    return best;
}

void VuridudGraphViewState::_onTap(QPointF pos)
{
    if (!_loaded)
        return;
    // The flight is stopped before the pick, and the pick uses the camera as it stands at that
    // moment.
    _input();
    _tapNode(_pick(pos));
}

void VuridudGraphViewState::_tapNode(int i)
{
    _setHl(i);
    // The shot is set by hand so that a resumed tour carries on from here: after a note it goes to
    // a brain or the overview, after empty ground to a note of the last brain. Remembering the
    // note's brain keeps that order meaningful.
    _shot = i < 0 ? QStringLiteral("free") : QStringLiteral("node");
    if (i >= 0)
        _tourVault = _nodes[std::size_t(i)].vault;
    rebuild();
}

void VuridudGraphViewState::_onWheel(double dy, QPointF pos)
{
    if (!_loaded)
        return;
    _input();
    // The world point under the pointer is noted before the zoom changes and compared afterwards.
    // Moving the camera by the difference keeps that point under the pointer.
    const QPointF before = _toWorld(pos);
    // The exponential makes equal steps in opposite directions cancel out. A positive dy zooms
    // out: 100 gives a factor of about 0.80. The limit of 240 holds one event between roughly 0.59
    // and 1.70.
    _cam.zoom = aiClamp(
        _cam.zoom * std::exp(-aiClamp(dy, -ai_graph_tour::kWheelLimit, ai_graph_tour::kWheelLimit) *
                             ai_graph_tour::kWheelRate),
        ai_graph_tour::kMinZoom, ai_graph_tour::kMaxZoom);
    const QPointF after = _toWorld(pos);
    _cam.x += before.x() - after.x();
    _cam.y += before.y() - after.y();
    _dirty();
}

// Stores the camera and the focal point as they are at the start. Each update is worked out from
// these values and not from the previous update, so rounding does not build up during a long
// gesture.
void VuridudGraphViewState::_onScaleStart(QPointF focal)
{
    if (!_loaded)
        return;
    _input();
    _gZoom = _cam.zoom;
    _gFocal = focal;
    _gCamX = _cam.x;
    _gCamY = _cam.y;
}

void VuridudGraphViewState::_onScaleUpdate(QPointF focal, double scale)
{
    if (!_loaded)
        return;
    _cam.zoom = aiClamp(_gZoom * scale, ai_graph_tour::kMinZoom, ai_graph_tour::kMaxZoom);
    // This is the world point that lay under the fingers at the start. The camera is then set so
    // that the same point lies under the present focal point, which makes one formula serve for
    // pinching and, at scale 1, for plain dragging.
    const double wx = _gCamX + (_gFocal.x() - _view.width() / 2) / _gZoom;
    const double wy = _gCamY + (_gFocal.y() - _view.height() / 2) / _gZoom;
    _cam.x = wx - (focal.x() - _view.width() / 2) / _cam.zoom;
    _cam.y = wy - (focal.y() - _view.height() / 2) / _cam.zoom;
    _dirty();
}

void VuridudGraphViewState::_onScaleEnd()
{
    if (!_loaded)
        return;
    // The wait for the tour is counted from the end of the gesture rather than its beginning.
    _lastInput = _t();
}

void VuridudGraphViewState::resized(QSizeF size)
{
    // The painter callback reports the size on each frame, so an unchanged size must not ask for a
    // repaint, or painting would go on for ever. An empty size is ignored and the last usable one
    // kept.
    if (size == _view || size.isEmpty())
        return;
    _view = size;
    _dirty();
}

// ---- Top bar

namespace ai_graph_tour {

// One piece of the top bar. Its width is known before anything is drawn, so the rows can be worked
// out first. The draw function then gets the left edge and the middle line of its row, not a top
// corner.
struct BarItem {
    double width = 0;
    std::function<void(QPainter &painter, QPointF left, double height)> draw;
    bool right = false;
};

QFont barFont(double px, int weight)
{
    return vaduFont(px, weight);
}

double textWidth(const QFont &font, const QString &text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace ai_graph_tour

QString VuridudGraphViewState::_todayText() const
{
    return aiFmt(_today.total.value_or(0)) + u' ' + _tr(QStringLiteral("today"));
}

// Shows "n of total" style texts when the source reported more notes or links than the graph
// holds, and plain counts otherwise. Two entries in _links make one link.
QString VuridudGraphViewState::_countsText() const
{
    const double notes = double(_nodes.size());
    const double links = double(_links.size() / 2);
    const QString noteText = double(_sentNotes) > notes
                                 ? _tr(QStringLiteral("notes_capped"),
                                       {{QStringLiteral("n"), aiFmt(notes)},
                                        {QStringLiteral("total"), aiFmt(double(_sentNotes))}})
                                 : aiFmt(notes) + u' ' + _tr(QStringLiteral("notes"));
    const QString linkText = double(_sentLinks) > links
                                 ? _tr(QStringLiteral("links_capped"),
                                       {{QStringLiteral("n"), aiFmt(links)},
                                        {QStringLiteral("total"), aiFmt(double(_sentLinks))}})
                                 : aiFmt(links) + u' ' + _tr(QStringLiteral("links"));
    return noteText + QStringLiteral(" · ") + linkText + QStringLiteral(" · ") +
           aiFmt(double(_vaults.size())) + u' ' + _tr(QStringLiteral("brains"));
}

QString VuridudGraphViewState::_settlingText() const
{
    return _tr(QStringLiteral("settling"), {{QStringLiteral("n"), aiFmt(double(_nodes.size()))}});
}

QRgb VuridudGraphViewState::_statusColor() const
{
    return _live ? graph_style::kLive : graph_style::kOffline;
}

namespace ai_graph_tour {

// The back button (when the host can close the view) and the badge.
void addLeadItems(QList<BarItem> &items, const VuridudGraphViewState &st, double s, qreal dpr,
                  QList<AiHitArea> &hits)
{
    if (st.host().close) {
        const double d = 44 * s;
        const VuridudGraphViewState *state = &st;
        items.append({d, [state, d, dpr, &hits](QPainter &painter, QPointF at, double) {
                          const QRectF r(at.x(), at.y() - d / 2, d, d);
                          painter.setPen(Qt::NoPen);
                          painter.setBrush(QColor::fromRgba(graph_style::kBadge));
                          painter.drawEllipse(r);
                          // The icon gets a whole pixel size so that it is not resampled: 44 * 0.6
                          // = 26.4 becomes 26.
                          const int icon = int(std::lround(d * 0.6));
                          painter.drawPixmap(QRectF(r.center().x() - icon / 2.0,
                                                    r.center().y() - icon / 2.0, icon, icon),
                                             KIcons::pixmap(QStringLiteral("arrow_back"), icon,
                                                            QColor::fromRgba(graph_style::kText),
                                                            dpr),
                                             QRectF());
                          hits.append({r, state->host().close,
                                       aiTr(aiKitTexts(), state->_lang(), QStringLiteral("back"))});
                      }});
    }
    {
        const double d = 46 * s;
        items.append({d, [d, dpr](QPainter &painter, QPointF at, double) {
                          const QRectF r(at.x(), at.y() - d / 2, d, d);
                          painter.setPen(Qt::NoPen);
                          painter.setBrush(QColor::fromRgba(graph_style::kChipOn));
                          painter.drawRoundedRect(r, 10 * d / 46, 10 * d / 46);
                          const int icon = int(std::lround(d * 0.62));
                          painter.drawPixmap(QRectF(r.center().x() - icon / 2.0,
                                                    r.center().y() - icon / 2.0, icon, icon),
                                             KIcons::pixmap(QStringLiteral("hub"), icon,
                                                            QColor::fromRgba(graph_style::kText),
                                                            dpr),
                                             QRectF());
                      }});
    }
}

// The title block in what the row leaves; on a narrow screen the tagline goes on a row of its
// own under the title.
void addTitleItems(QList<BarItem> &items, const VuridudGraphViewState &st, double s, double innerW,
                   double gap)
{
    const QFont titleFont = barFont(24 * s, 700);
    const QFont tagFont = barFont(14 * s, 400);
    const QString title = st._tr(QStringLiteral("title"));
    const QString tagline = st._tr(QStringLiteral("tagline"));
    // Counts only the items already in the list, so this has to run after the lead items and
    // before the others.
    const double used =
        std::accumulate(items.begin(), items.end(), 0.0,
                        [gap](double sum, const BarItem &item) { return sum + item.width + gap; });
    const double room = std::max(40.0, innerW - used);
    const double tagW = textWidth(tagFont, tagline) + 2;
    // The tagline sits under the title inside one item if it fits in the room left. With an inner
    // width of 400 and 118 used, 282 remain, so a tagline of 300 becomes an item of its own.
    const bool tagBelow = tagW > room;
    const double titleW =
        std::min(std::max(textWidth(titleFont, title) + 2, tagBelow ? 0.0 : tagW), room);
    items.append({titleW, [=](QPainter &painter, QPointF at, double) {
                      painter.setPen(QColor::fromRgba(graph_style::kText));
                      painter.setFont(titleFont);
                      const QFontMetricsF tm(titleFont);
                      // Half the ascent less half the descent puts the text's middle on the row's
                      // middle line. With the tagline beneath, the baseline moves just above that
                      // line instead.
                      const double baseline =
                          tagBelow ? at.y() + tm.ascent() / 2 - tm.descent() / 2 : at.y() - 2 * s;
                      painter.drawText(QPointF(at.x(), baseline),
                                       tm.elidedText(title, Qt::ElideRight, titleW));
                      if (tagBelow)
                          return;
                      painter.setPen(QColor::fromRgba(graph_style::kTagline));
                      painter.setFont(tagFont);
                      const QFontMetricsF gm(tagFont);
                      painter.drawText(QPointF(at.x(), at.y() + gm.ascent() + 2 * s),
                                       gm.elidedText(tagline, Qt::ElideRight, titleW));
                  }});
    if (tagBelow) {
        // This item is wider than the room left after the lead items, or as wide as the whole row,
        // so flowBar is bound to start a new row for it.
        const double w = std::min(tagW, innerW);
        items.append({w, [=](QPainter &painter, QPointF at, double) {
                          painter.setPen(QColor::fromRgba(graph_style::kTagline));
                          painter.setFont(tagFont);
                          const QFontMetricsF gm(tagFont);
                          painter.drawText(
                              QPointF(at.x(), at.y() + gm.ascent() / 2 - gm.descent() / 2),
                              gm.elidedText(tagline, Qt::ElideRight, w));
                      }});
    }
}

// Today's pill.
void addTodayItem(QList<BarItem> &items, const VuridudGraphViewState &st, double s)
{
    const QString text = st._todayText();
    const QFont font = barFont(15 * s, 600);
    // The extra width leaves 12 scaled pixels on each side of the text, and a corner radius of
    // half the height gives round ends.
    const double w = textWidth(font, text) + 24 * s;
    const double h = 30 * s;
    items.append({w, [=](QPainter &painter, QPointF at, double) {
                      painter.setPen(Qt::NoPen);
                      painter.setBrush(QColor::fromRgba(graph_style::kTodayPill));
                      painter.drawRoundedRect(QRectF(at.x(), at.y() - h / 2, w, h), h / 2, h / 2);
                      painter.setPen(QColor::fromRgba(graph_style::kTodayText));
                      painter.setFont(font);
                      painter.drawText(QRectF(at.x(), at.y() - h / 2, w, h), Qt::AlignCenter, text);
                  }});
}

// The counts.
void addCountsItem(QList<BarItem> &items, const VuridudGraphViewState &st, double s, double innerW)
{
    const QString text = st._countsText();
    const QFont font = barFont(15 * s, 500);
    // Limited to a full row, so that a long text on a narrow screen is shortened with an ellipsis
    // instead of running off the edge.
    const double w = std::min(textWidth(font, text) + 2, innerW);
    items.append({w, [=](QPainter &painter, QPointF at, double) {
                      painter.setPen(QColor::fromRgba(graph_style::kCounts));
                      painter.setFont(font);
                      const QFontMetricsF fm(font);
                      painter.drawText(QPointF(at.x(), at.y() + fm.ascent() / 2 - fm.descent() / 2),
                                       fm.elidedText(text, Qt::ElideRight, w));
                  }});
}

// The settling note (while the layout settles) and the live state, on the right.
void addStateItems(QList<BarItem> &items, const VuridudGraphViewState &st, double s, double innerW)
{
    if (st._settling) {
        const QString text = st._settlingText();
        const QFont font = barFont(15 * s, 500);
        const double spin = 18 * s;
        const double w = std::min(spin + 8 * s + textWidth(font, text) + 2, innerW);
        // The time is read once as the item is made. The arc turns because _frame asks for
        // repaints while the layout settles, and each one builds the item anew.
        const double t = st._t();
        items.append({w,
                      [=](QPainter &painter, QPointF at, double) {
                          QPen pen(QColor::fromRgba(graph_style::kLabel), 2.4 * s);
                          pen.setCapStyle(Qt::RoundCap);
                          painter.setPen(pen);
                          painter.setBrush(Qt::NoBrush);
                          const QRectF r(at.x(), at.y() - spin / 2, spin, spin);
                          // Qt counts arcs in sixteenths of a degree, with positive angles running
                          // counterclockwise, so the minus makes it turn clockwise. At 1.2 turns
                          // per time unit, t = 0.5 gives a start of 216 degrees, and three
                          // quarters of the circle are drawn.
                          painter.drawArc(r, -int(std::fmod(t * 1.2, 1.0) * 360 * 16), 270 * 16);
                          painter.setPen(QColor::fromRgba(graph_style::kLabel));
                          painter.setFont(font);
                          const QFontMetricsF fm(font);
                          painter.drawText(QPointF(at.x() + spin + 8 * s,
                                                   at.y() + fm.ascent() / 2 - fm.descent() / 2),
                                           fm.elidedText(text, Qt::ElideRight, w - spin - 8 * s));
                      },
                      true});
    }
    {
        const QString text = st._tr(st._live ? QStringLiteral("live") : QStringLiteral("offline"));
        const QFont font = barFont(15 * s, 600);
        const double dot = 10 * s;
        const double w = std::min(dot + 8 * s + textWidth(font, text) + 2, innerW);
        const QRgb color = st._statusColor();
        items.append({w,
                      [=](QPainter &painter, QPointF at, double) {
                          painter.setPen(Qt::NoPen);
                          painter.setBrush(QColor::fromRgba(color));
                          painter.drawEllipse(QRectF(at.x(), at.y() - dot / 2, dot, dot));
                          painter.setPen(QColor::fromRgba(color));
                          painter.setFont(font);
                          const QFontMetricsF fm(font);
                          painter.drawText(QPointF(at.x() + dot + 8 * s,
                                                   at.y() + fm.ascent() / 2 - fm.descent() / 2),
                                           fm.elidedText(text, Qt::ElideRight, w - dot - 8 * s));
                      },
                      true});
    }
}

// The language chips, when the host offers them, with their hit areas.
void addLanguageItem(QList<BarItem> &items, const VuridudGraphViewState &st, double s,
                     QList<AiHitArea> &hits)
{
    if (!st.host().onLang)
        return;
    const QFont font = barFont(14 * s, 700);
    const double cw = 40 * s;
    const double ch = 30 * s;
    const double cgap = 6 * s;
    const QString mine = st._lang();
    // Four chips and three gaps make 178 at scale 1. The counts are written out here, so a change
    // to the list of codes below needs a matching change to this width.
    const double w = 4 * cw + 3 * cgap;
    const VuridudGraphViewState *state = &st;
    items.append({w,
                  [=, &hits](QPainter &painter, QPointF at, double) {
                      const std::array<const char *, 4> codes{"jp", "pt", "en", "tl"};
                      for (std::size_t i = 0; i < codes.size(); ++i) {
                          const QString code = QLatin1String(codes[i]);
                          const QRectF r(at.x() + double(i) * (cw + cgap), at.y() - ch / 2, cw, ch);
                          painter.setPen(Qt::NoPen);
                          painter.setBrush(QColor::fromRgba(code == mine ? graph_style::kChipOn
                                                                         : graph_style::kChipOff));
                          painter.drawRoundedRect(r, 8 * s, 8 * s);
                          painter.setPen(QColor::fromRgba(graph_style::kText));
                          painter.setFont(font);
                          painter.drawText(r, Qt::AlignCenter, code.toUpper());
                          // The callback is copied into the hit area together with its code, so a
                          // tap later on does not depend on anything local to this drawing.
                          const auto onLang = state->host().onLang;
                          hits.append({r, [onLang, code] { onLang(code); }, code.toUpper()});
                      }
                  },
                  true});
}

// Where each item stands: left items then right items; a row that is full goes on below.
struct BarFlow {
    struct Placed {
        int item;
        double x;
        int row;
    };
    QList<Placed> placed;
    // Index of the last row in use, so the bar holds row + 1 rows.
    int row = 0;
};

// Places the left items from the left edge and the right group against the right edge, breaking
// rows as needed. It returns positions only and draws nothing, so paintTop can learn the bar's
// height and paint its ground first.
BarFlow flowBar(const QList<BarItem> &items, double innerW, double gap)
{
    BarFlow flow;
    QList<BarFlow::Placed> &placed = flow.placed;
    int &row = flow.row;
    double x = 0;
    QList<double> rowRight; // the right group's width per row
    rowRight.append(0);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const BarItem &item = items.at(i);
        if (!item.right) {
            // An item that is too wide stays on the row if it is the first there, since moving it
            // down would only leave an empty row behind.
            if (x > 0 && x + item.width > innerW) {
                ++row;
                rowRight.append(0);
                x = 0;
            }
            placed.append({int(i), x, row});
            x += item.width + gap;
        }
    }
    // The right group, laid from the right edge of the last row (or a row of its own).
    double rightW = 0;
    for (const BarItem &item : items)
        if (item.right)
            rightW += item.width + gap;
    rightW = std::max(0.0, rightW - gap);
    if (rightW > 0) {
        // x already includes the gap after the last left item, so the two groups keep their
        // distance. With an inner width of 1000 and x at 614, a right group of 300 starts at 700,
        // while one of 400 no longer fits and goes to the next row at 600.
        if (x + rightW > innerW) {
            ++row;
            x = 0;
        }
        double rx = std::max(x, innerW - rightW);
        double used = 0;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const BarItem &item = items.at(i);
            if (!item.right)
                continue;
            // The half pixel absorbs rounding, which could otherwise push the last item of an
            // exactly fitting group onto a new row.
            if (used > 0 && rx + item.width > innerW + 0.5) {
                ++row;
                rx = 0;
            }
            placed.append({int(i), rx, row});
            rx += item.width + gap;
            used += item.width;
        }
    }
    return flow;
}

} // namespace ai_graph_tour

// Builds the items in reading order, works out their rows, paints the ground, and only then draws
// them. The height is returned because the overlays need to know where the bar ends, and it can
// vary with the width, the language and the settling note.
double VuridudGraphViewState::paintTop(AiCanvas &canvas, QSizeF size, double s)
{
    using namespace ai_graph_tour;
    QPainter &p = canvas.painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double pad = 20 * s;
    const double gap = 14 * s;
    const double rowH = 56 * s;
    const double innerW = size.width() - 2 * pad;
    const qreal dpr = canvas.dpr();
    QList<BarItem> items;
    QList<AiHitArea> hits;
    // Back, badge, title block.
    addLeadItems(items, *this, s, dpr, hits);
    addTitleItems(items, *this, s, innerW, gap);
    addTodayItem(items, *this, s);
    addCountsItem(items, *this, s, innerW);
    // The settling note, the status and the chips keep to the right.
    addStateItems(items, *this, s, innerW);
    {
        // The clock text is kept between frames and made anew only when the scale changes, as its
        // style depends on the scale. Deleting the old one also drops its connection, so each
        // clock in use has exactly one.
        if (!m_clockText || m_clockScale != s) {
            delete m_clockText;
            m_clockText = new AiClockText(
                AiTextStyle{22 * s, QColor::fromRgba(graph_style::kText), 700}, true, this);
            m_clockScale = s;
            // The minute can change while the graph stands still, so the clock itself asks for the
            // repaint.
            connect(m_clockText, &AiClockText::changed, this, &VuridudGraphViewState::_dirty);
        }
        AiClockText *clock = m_clockText;
        const QSizeF size = clock->size();
        items.append({size.width() + 2,
                      [clock, size](QPainter &painter, QPointF at, double) {
                          clock->paint(painter, QPointF(at.x(), at.y() - size.height() / 2));
                      },
                      true});
    }
    addLanguageItem(items, *this, s, hits);
    const BarFlow flow = flowBar(items, innerW, gap);
    // Each row is 56 high with 8 above and below the whole, so at scale 1 one row makes 72 and two
    // make 128.
    const double barH = (flow.row + 1) * rowH + 2 * 8 * s;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(graph_style::kBar));
    p.drawRect(QRectF(0, 0, size.width(), barH));
    for (const BarFlow::Placed &at : flow.placed)
        items.at(at.item).draw(p, QPointF(pad + at.x, 8 * s + rowH * (at.row + 0.5)), rowH);
    p.restore();
    // Handed over only after the drawing, because the draw functions are what fill the list.
    for (AiHitArea &hit : hits)
        m_surface->addHitArea(std::move(hit));
    m_barHeight = barH;
    return barH;
}

// Stands in for the graph until it has loaded. An error message replaces the loading text, and
// long ones wrap inside the side margins.
void VuridudGraphViewState::paintStatus(AiCanvas &canvas, QSizeF size, double s)
{
    QPainter &p = canvas.painter();
    p.save();
    p.setPen(QColor::fromRgba(graph_style::kStatus));
    p.setFont(vaduFont(22 * s, 400));
    const QString text = _error.isEmpty() ? _tr(QStringLiteral("loading")) : _error;
    p.drawText(QRectF(24 * s, 0, size.width() - 48 * s, size.height()),
               Qt::AlignCenter | Qt::TextWordWrap, text);
    p.restore();
}

// ---- The view

VuridudGraphView::VuridudGraphView(AiScreenSource *source, QString lang, VaduHost host,
                                   QWidget *parent)
    : QWidget(parent), m_surface(new AiViewSurface(this)),
      m_state(new VuridudGraphViewState(source, std::move(lang), std::move(host), m_surface)),
      m_painter(m_state)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_surface);
    setFocusProxy(m_surface);
    m_surface->installEventFilter(new ai_graph_tour::SizeWatch(m_state, m_surface));
    // Draws one frame in a fixed order. The size is reported first so that the camera's sums match
    // this canvas, and the old hit areas go before new ones are added. The graph or status text is
    // painted first, the bar over it, and the overlays last, since they need the bar's height.
    m_surface->setPainter([this](AiCanvas &canvas, QSizeF size) {
        const double s = AiViewSurface::scaleFactorFor(size);
        m_state->resized(size);
        m_surface->clearHitAreas();
        // The graph's own ground as the frame's fill (one fill, on the painting thread).
        canvas.setBackground(graph_style::kGround);
        if (m_state->_loaded)
            m_painter.paint(canvas, size);
        else
            m_state->paintStatus(canvas, size, s);
        const double bar = m_state->paintTop(canvas, size, s);
        if (m_state->_loaded)
            m_state->paintOverlays(canvas, size, s, bar);
    });
    // The surface paints when the state asks (something moves), not on every tick.
    connect(m_state, &VuridudGraphViewState::repaint, m_surface, qOverload<>(&QWidget::update));
    m_state->clock().followVisibility(m_surface);
    m_surface->onTap = [this](QPointF pos) { m_state->_onTap(pos); };
    m_surface->onWheel = [this](double dy, QPointF pos) { m_state->_onWheel(dy, pos); };
    m_surface->onScaleStart = [this](QPointF focal, int) { m_state->_onScaleStart(focal); };
    m_surface->onScaleUpdate = [this](const AiScaleUpdate &update) {
        m_state->_onScaleUpdate(update.focal, update.scale);
    };
    m_surface->onScaleEnd = [this] { m_state->_onScaleEnd(); };
    // Started last, so the painter, the repaint connection and the input handlers are in place for
    // whatever it sets off.
    m_state->start();
}

// Left to QWidget, the child surface would be deleted only after this class's own members are
// gone, and its paint callback uses m_painter.
VuridudGraphView::~VuridudGraphView()
{
    // The surface (and the state with it) goes first, while the painter still exists.
    delete m_surface;
}

// Brings the view to a chosen look: "node" for the note with the most links, "vault" for the brain
// with the most notes. Returns false for any other word. True means the look was accepted, though
// it may be applied later, once the data has arrived.
bool VuridudGraphView::showLook(const QString &look)
{
    if (look != u"node" && look != u"vault")
        return false;
    VuridudGraphViewState *state = m_state;
    const auto apply = [state, look] {
        if (look == u"node") {
            int best = -1;
            for (std::size_t i = 0; i < state->_adj.size() && i < state->_nodes.size(); ++i) {
                // The strict comparison keeps the first of several equally linked nodes, so the
                // same graph gives the same choice.
                if (best < 0 || state->_adj[i].size() > state->_adj[std::size_t(best)].size())
                    best = int(i);
            }
            if (best < 0)
                return;
            // As a click on it, the tour off; then the camera flies to it as the tour's shot does.
            state->_input();
            // The order matters: _input drops any flight, so it has to come before _goNode starts
            // the new one.
            state->_tapNode(best);
            state->_goNode(best);
            return;
        }
        // Nodes without a known brain are left out of the count. If two brains have equally many,
        // the first wins.
        std::vector<int> notes(state->_vaults.size(), 0);
        for (const AiGraphNode &node : state->_nodes) {
            if (node.vault >= 0 && std::size_t(node.vault) < notes.size())
                ++notes[std::size_t(node.vault)];
        }
        if (!notes.empty())
            state->_goVault(int(std::max_element(notes.begin(), notes.end()) - notes.begin()));
    };
    // The brains come in just after the graph data.
    const auto ready = [state] { return state->_loaded && !state->_vaults.empty(); };
    if (ready()) {
        apply();
        return true;
    }
    // The handler has to disconnect itself, but the connection exists only after connect returns.
    // The shared pointer lets it reach the handle, which is filled in by then.
    auto waiting = std::make_shared<QMetaObject::Connection>();
    *waiting = connect(state, &VuridudGraphViewState::changed, state, [ready, apply, waiting] {
        if (!ready())
            return;
        // Disconnected before applying, so that a change raised by the look itself cannot run it a
        // second time.
        QObject::disconnect(*waiting);
        apply();
    });
    return true;
}

// Ownership follows Qt's rule: the parent deletes the view, and without a parent the caller has
// to.
QWidget *vaduGraphView(AiScreenSource *source, const QString &lang, const VaduHost &host,
                       QWidget *parent)
{
    return new VuridudGraphView(source, lang, host, parent);
}
