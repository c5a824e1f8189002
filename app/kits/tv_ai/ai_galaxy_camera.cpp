// The knowledge galaxy's orbit camera, the world transforms of galaxies and stars, the tour's
// shots and plan, the note of the star on screen, and the input that frees the camera.
#include "kits/tv_ai/ai_galaxy.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "kits/tv_frame/tv_frame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace aigalaxy;

namespace ai_galaxy_camera {

// Orbit rates in radians per second, which `_updateCamera` scales by `dt` and by how far the
// flight has come. At full rate the overview takes about 180 s for one turn (2π / 0.035) and a
// star shot about 70 s.
constexpr double kOrbitOverview = 0.035;
constexpr double kOrbitStar = 0.09;
constexpr double kOrbitGalaxy = 0.06;
constexpr double kEase = 7;
constexpr double kFollowStep = 0.35;
constexpr double kMinDistance = 40;
constexpr double kMaxDistanceFactor = 2.5;
constexpr int kPlanFromEvents = 15;
constexpr int kShowcaseTop = 10;

} // namespace ai_galaxy_camera

// Fills one row-major 3×4 matrix per galaxy: its own tilt, then the shared turn by `_spin` about
// the vertical axis, with the turned centre in elements 3, 7 and 11. `_starWorld` and `_galCenter`
// read these matrices, so they give positions as of the last call here.
void VuridudGalaxyViewState::_updateGalaxies()
{
    if (!_model)
        return;
    const std::size_t count = _model->galaxies.size();
    // Grows only; the readers check a galaxy's index against this size before they touch a matrix.
    if (_galaxyMatrices.size() < count)
        _galaxyMatrices.resize(count, std::array<double, 12>{});
    const double c = std::cos(_spin);
    const double s = std::sin(_spin);
    for (std::size_t g = 0; g < count; ++g) {
        const Gal &gal = _model->galaxies[g];
        const auto &R = gal.rot;
        auto &m = _galaxyMatrices[g];
        for (int k = 0; k < 3; ++k) {
            m[std::size_t(k)] = c * R[std::size_t(k)] + s * R[std::size_t(6 + k)];
            m[std::size_t(4 + k)] = R[std::size_t(3 + k)];
            m[std::size_t(8 + k)] = -s * R[std::size_t(k)] + c * R[std::size_t(6 + k)];
        }
        // The centre turns with the same angle as the axes, so a galaxy circles the origin as a
        // rigid body. With `_spin` at π/2, a centre of (100, 20, 0) lands on (0, 20, -100).
        m[3] = c * gal.cx + s * gal.cz;
        m[7] = gal.cy;
        m[11] = -s * gal.cx + c * gal.cz;
    }
}

std::array<double, 3> VuridudGalaxyViewState::_starWorld(int star) const
{
    if (!_model || star < 0 || star >= _model->slotCount())
        return {0, 0, 0};
    const std::size_t s = std::size_t(star);
    const std::size_t g = _model->galaxyOf[s];
    if (g >= _galaxyMatrices.size() || g >= _model->galaxies.size())
        return {0, 0, 0};
    const double r = _model->polar[3 * s];
    // Each star is stored as radius, starting angle and height. The angle advances with the clock,
    // more slowly further out: 0.11 rad/s at the centre, 0.055 at radius 80. A star's position
    // therefore depends on the time of the call and cannot be kept from one frame to the next.
    const double angle = _model->polar[3 * s + 1] + _t() * 0.11 * 80 / (r + 80);
    const double x = r * std::cos(angle);
    const double y = _model->polar[3 * s + 2];
    const double z = r * std::sin(angle);
    const auto &m = _galaxyMatrices[g];
    return {m[0] * x + m[1] * y + m[2] * z + m[3], m[4] * x + m[5] * y + m[6] * z + m[7],
            m[8] * x + m[9] * y + m[10] * z + m[11]};
}

std::array<double, 3> VuridudGalaxyViewState::_galCenter(int galaxy) const
{
    if (galaxy < 0 || std::size_t(galaxy) >= _galaxyMatrices.size())
        return {0, 0, 0};
    const auto &m = _galaxyMatrices[std::size_t(galaxy)];
    return {m[3], m[7], m[11]};
}

double VuridudGalaxyViewState::_overviewDist() const
{
    if (!_model)
        return 16'000;
    double extent = 0;
    // The reach of the universe is the furthest outer edge of a galaxy, measured from the origin.
    // The unturned centres will do, because the turn by `_spin` does not change their distance
    // from it.
    for (const Gal &g : _model->galaxies)
        extent = std::max(extent, std::sqrt(g.cx * g.cx + g.cy * g.cy + g.cz * g.cz) + g.radius);
    const double a = _view.width() / std::max(_view.height(), 1.0);
    // A view taller than wide needs more distance to fit the same width. At 1080×1920 the aspect
    // is 0.5625, so the factor is about 1.96.
    const double k = a >= 1 ? 1 : 1.1 / a;
    return extent / std::tan(kHalfFov) * k * 0.86;
}

double VuridudGalaxyViewState::_galaxyDist(int galaxy) const
{
    if (!_model || galaxy < 0 || galaxy >= int(_model->galaxies.size()))
        return 0;
    const double a = _view.width() / std::max(_view.height(), 1.0);
    return _model->galaxies[std::size_t(galaxy)].radius * 2.5 * (a < 1 ? 1.25 / a : 1);
}

// Works out the goal afresh on each call, because galaxies and stars move during a flight. A star
// shot whose index is outside the model falls through to the overview goal at the origin.
Goal VuridudGalaxyViewState::_shotGoal(const Shot &shot) const
{
    if (shot.kind == u"galaxy") {
        const auto [x, y, z] = _galCenter(shot.galaxy);
        return {x, y, z, _galaxyDist(shot.galaxy), 0.92};
    }
    if (shot.kind == u"star" && _model && shot.star >= 0 && shot.star < _model->slotCount()) {
        const auto [x, y, z] = _starWorld(shot.star);
        const std::size_t g = _model->galaxyOf[std::size_t(shot.star)];
        const double radius = g < _model->galaxies.size() ? _model->galaxies[g].radius : 70;
        // The floor of 55 keeps the eye from coming too close in small galaxies. With radius 100,
        // a tour shot stops at 70, while a live one would come to 42 and is held at 55.
        return {x, y, z, std::max(55.0, radius * (shot.live ? 0.42 : 0.7)), 1.12};
    }
    return {0, 0, 0, _overviewDist(), 1.02};
}

std::array<double, 3> VuridudGalaxyViewState::eye() const
{
    // Spherical coordinates around the target with y upwards: a polar angle of 0 puts the eye
    // straight above, π/2 level with the target, and azimuth 0 on the +z side.
    return {_targetX + _distance * std::sin(_polar) * std::sin(_azimuth),
            _targetY + _distance * std::cos(_polar),
            _targetZ + _distance * std::sin(_polar) * std::cos(_azimuth)};
}

// Begins a flight from wherever the camera is now, so a shot can cut into another or follow free
// movement without a jump.
void VuridudGalaxyViewState::_startShot(Shot shot)
{
    shot.start = _t();
    shot.fromX = _targetX;
    shot.fromY = _targetY;
    shot.fromZ = _targetZ;
    shot.fromDistance = _distance;
    shot.fromPolar = _polar;
    const Goal goal = _shotGoal(shot);
    const double b = std::sqrt((goal.x - _targetX) * (goal.x - _targetX) +
                               (goal.y - _targetY) * (goal.y - _targetY) +
                               (goal.z - _targetZ) * (goal.z - _targetZ));
    // The arc is extra distance at mid-flight, so the camera pulls back on long trips. A trip of
    // 1000 units gets an arc of 380 and, unless the shot brings its own travel time, lasts about
    // 3.9 s; the cap of 2600 applies from about 6840 units.
    shot.arc = shot.kind == u"overview" ? 0 : std::min(0.38 * b, 2600.0);
    if (!shot.travel)
        shot.travel = travelFor(b);
    const bool star = shot.kind == u"star";
    const int h = shot.kind == u"galaxy" ? shot.galaxy : -1;
    const int starIndex = shot.star;
    _tourStar = star ? starIndex : -1;
    // The shot is moved away here, so whatever is needed from it later has to be read into locals
    // before this line.
    _shot = std::move(shot);
    if (h == _cardGalaxy && !star)
        return;
    _cardGalaxy = h;
    // The note belongs to the card's star: a picked star keeps its own.
    if (_pickStar < 0)
        _note.reset();
    Q_EMIT changed();
    // Comes after `_tourStar` is set, because a cached note is shown only if its star is already
    // `cardStar()`.
    if (star)
        _loadNote(starIndex);
}

// Runs the camera in one of two modes. In free mode it eases towards the `_goal` values that the
// input handlers change; on tour it ignores those and interpolates from the shot's stored start to
// its goal.
void VuridudGalaxyViewState::_updateCamera(double dt)
{
    using namespace ai_galaxy_camera;
    const double t = _t();
    if (!_tour) {
        // A held drag blocks the return to the tour, however long ago the last input was.
        if (t - _lastInput > kResumeAfter && !_dragging) {
            _tour = true;
            _followStar = -1;
            _nextShot();
            return;
        }
        if (_followStar >= 0) {
            const auto [x, y, z] = _starWorld(_followStar);
            _goalX = x;
            _goalY = y;
            _goalZ = z;
        }
        // The exponential makes the easing independent of the frame rate: two steps of half the
        // time close the same share of the gap as one whole step. At 60 frames a second that is
        // about 11% per frame.
        const double k = 1 - std::exp(-kEase * dt);
        const double step = _followStar >= 0 ? kFollowStep : k;
        _targetX += (_goalX - _targetX) * step;
        _targetY += (_goalY - _targetY) * step;
        _targetZ += (_goalZ - _targetZ) * step;
        _distance += (_goalDistance - _distance) * k;
        _azimuth += (_goalAzimuth - _azimuth) * k;
        _polar += (_goalPolar - _polar) * k;
        return;
    }
    if (!_shot) {
        _nextShot();
        return;
    }
    const Shot &shot = *_shot;
    const double travel = shot.travel.value_or(3);
    // A travel time of zero counts as already arrived, which avoids a division by zero.
    const double p = aiClamp(travel > 0 ? (t - shot.start) / travel : 1, 0, 1);
    const double e = aiEaseInOut(p);
    const Goal goal = _shotGoal(shot);
    _targetX = shot.fromX + (goal.x - shot.fromX) * e;
    _targetY = shot.fromY + (goal.y - shot.fromY) * e;
    _targetZ = shot.fromZ + (goal.z - shot.fromZ) * e;
    // The sine is zero at both ends of the flight and one in the middle, so the arc never shifts
    // the start or the final distance.
    _distance = shot.fromDistance + (goal.distance - shot.fromDistance) * e +
                shot.arc * std::sin(std::numbers::pi * e);
    _polar = shot.fromPolar + (goal.polar - shot.fromPolar) * e;
    const double v = shot.kind == u"overview" ? kOrbitOverview
                     : shot.kind == u"star"   ? kOrbitStar
                                              : kOrbitGalaxy;
    // The azimuth is not interpolated but keeps turning, at 40% of the shot's rate at the start
    // and the full rate on arrival, so the picture is never still.
    _azimuth += dt * v * (0.4 + 0.6 * e);
    // The hold counts from arrival: 3.9 s of travel and a hold of 6 end the shot after 9.9 s.
    // `_nextShot` replaces `_shot`, so the `shot` reference must not be used after this call.
    if (t - shot.start > travel + shot.hold)
        _nextShot();
}

void VuridudGalaxyViewState::_nextShot()
{
    if (_plan.empty())
        _planTour();
    // The plan stays empty without a model or galaxies; the current shot, if there is one, then
    // simply goes on.
    if (_plan.empty())
        return;
    Shot shot = std::move(_plan.front());
    _plan.pop_front();
    _startShot(std::move(shot));
}

// Orders the galaxies with those named in the first history entries in front and the others
// shuffled behind, each once, then turns that order into shots.
void VuridudGalaxyViewState::_planTour()
{
    using namespace ai_galaxy_camera;
    _plan.clear();
    if (!_model)
        return;
    const int count = int(_model->galaxies.size());
    std::vector<int> order;
    std::vector<bool> used(std::size_t(count), false);
    for (std::size_t i = 0; i < _history.size() && int(i) < kPlanFromEvents; ++i) {
        const int g = _galaxyIndex(_history[i].vault.form());
        if (g < 0 || used[std::size_t(g)])
            continue;
        used[std::size_t(g)] = true;
        order.push_back(g);
    }
    std::vector<int> rest;
    for (int g = 0; g < count; ++g) {
        if (!used[std::size_t(g)])
            rest.push_back(g);
    }
    // Fisher–Yates shuffle: the upper bound of `bounded` is exclusive, so `i + 1` lets an entry
    // also stay in its place.
    for (int i = int(rest.size()) - 1; i > 0; --i)
        std::swap(rest[std::size_t(i)], rest[std::size_t(_rng.bounded(i + 1))]);
    order.insert(order.end(), rest.begin(), rest.end());
    for (std::size_t i = 0; i < order.size(); ++i) {
        // An overview opens every group of four galaxies. Six galaxies get one before the first
        // and one before the fifth, so at most 14 shots with their stars.
        if (i % 4 == 0) {
            Shot overview;
            overview.kind = QStringLiteral("overview");
            overview.hold = 7;
            _plan.push_back(overview);
        }
        Shot galaxy;
        galaxy.kind = QStringLiteral("galaxy");
        galaxy.galaxy = order[i];
        galaxy.hold = 6.5;
        _plan.push_back(galaxy);
        const int star = _pickShowcaseStar(order[i]);
        if (star >= 0) {
            Shot showcase;
            showcase.kind = QStringLiteral("star");
            showcase.star = star;
            showcase.hold = 6;
            _plan.push_back(showcase);
        }
    }
}

// Draws at random among the ten heaviest or the ten latest notes of the galaxy, with even odds
// between the two. Spare slots and notes of level 2 are left out; -1 means that nothing qualifies.
int VuridudGalaxyViewState::_pickShowcaseStar(int galaxy)
{
    using namespace ai_galaxy_camera;
    if (!_model)
        return -1;
    std::vector<int> candidates;
    for (int j = 0; j < _model->noteCount; ++j) {
        if (_model->galaxyOf[std::size_t(j)] == galaxy && _model->levels[std::size_t(j)] != 2)
            candidates.push_back(j);
    }
    if (candidates.empty())
        return -1;
    const Model &m = *_model;
    if (uniform() < 0.5) {
        std::stable_sort(candidates.begin(), candidates.end(), [&m](int a, int b) {
            return m.weights[std::size_t(a)] > m.weights[std::size_t(b)];
        });
    } else {
        std::stable_sort(candidates.begin(), candidates.end(), [&m](int a, int b) {
            return m.times[std::size_t(a)] > m.times[std::size_t(b)];
        });
    }
    const int top = std::min(int(candidates.size()), kShowcaseTop);
    return candidates[std::size_t(_rng.bounded(top))];
}

// Sets the goals to the camera's present state. The tour does not update them, so without this the
// free camera would glide off to old values.
void VuridudGalaxyViewState::_syncGoal()
{
    _goalX = _targetX;
    _goalY = _targetY;
    _goalZ = _targetZ;
    _goalDistance = _distance;
    _goalAzimuth = _azimuth;
    _goalPolar = _polar;
}

// ---- The note of the star on screen

VuridudGalaxyViewState::Card VuridudGalaxyViewState::card() const
{
    if (_cardGalaxy >= 0 && _cardGalaxy < int(_vaults.size()) && _pickStar < 0)
        return Card::galaxy;
    const int star = cardStar();
    if (_model && star >= 0 && star < _model->noteCount + kSpareSlots)
        return Card::note;
    return Card::none;
}

void VuridudGalaxyViewState::_loadNote(int star)
{
    // Stars in the spare slots have no note to ask for, so `card()` can be `note` while `_note`
    // stays empty.
    if (!_model || star < 0 || star >= _model->noteCount)
        return;
    const QString id = _model->ids[std::size_t(star)];
    const auto cached = _noteCache.constFind(id);
    if (cached != _noteCache.constEnd()) {
        if (star == cardStar()) {
            _note = *cached;
            Q_EMIT changed();
        }
        return;
    }
    kDetach(noteTask(star, id), QStringLiteral("loading a note of the knowledge galaxy"));
}

// Takes `id` by value, since the coroutine outlives its caller, and because a rebuild can give the
// star index to another note.
QCoro::Task<void> VuridudGalaxyViewState::noteTask(int star, QString id)
{
    if (!m_surface || !m_source || closed())
        co_return;
    const KLoadTicket ticket = m_surface->pollTicket();
    const QPointer<VuridudGalaxyViewState> self(this);
    kjson::Object extra;
    extra["id"] = kjson::jstr(id);
    QCoro::Task<kjson::Object> request =
        m_source->get(QStringLiteral("galaxy"), QStringLiteral("note"), _lang(), extra);
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    // `self` has to be tested before `closed()`, which would otherwise be called on a destroyed
    // object.
    if (!ticket || !self || closed() || !answer)
        co_return;
    std::optional<aigalaxy::GalaxyNote> note = aigalaxy::GalaxyNote::fromAnswer(answer.value());
    if (!note)
        co_return;
    // Stored before the check on the screen, so an answer that comes too late for its star still
    // serves the next visit.
    _noteCache.insert(id, *note);
    // The star must still be on screen, and still this note after a rebuild.
    if (!_model || star >= _model->noteCount || _model->ids[std::size_t(star)] != id)
        co_return;
    if ((star == _tourStar || star == _pickStar) && star == cardStar()) {
        _note = std::move(*note);
        Q_EMIT changed();
    }
}

// ---- Input

void VuridudGalaxyViewState::_userInput()
{
    _lastInput = _t();
    if (!_tour)
        return;
    _tour = false;
    _tourStar = -1;
    _cardGalaxy = -1;
    if (_pickStar < 0)
        _note.reset();
    Q_EMIT changed();
    _syncGoal();
}

void VuridudGalaxyViewState::_onWheel(double dy)
{
    using namespace ai_galaxy_camera;
    _userInput();
    // Zooming by a factor makes equal and opposite wheel steps cancel out: a `dy` of 120
    // multiplies the distance by about 1.15, and -120 by 0.87.
    _goalDistance = aiClamp(_goalDistance * std::exp(dy * 0.0012), kMinDistance,
                            _overviewDist() * kMaxDistanceFactor);
}

void VuridudGalaxyViewState::_onScaleStart()
{
    _userInput();
    _dragging = true;
    // Must follow `_userInput`, which may just have reset the goal distance to the camera's.
    _pinchDist = _goalDistance;
    _followStar = -1;
}

void VuridudGalaxyViewState::_onScaleUpdate(const AiScaleUpdate &update)
{
    using namespace ai_galaxy_camera;
    if (update.pointers < 2 && update.scale == 1) {
        _goalAzimuth -= update.focalDelta.x() * 0.005;
        // The limits stay short of 0 and π, where the eye would be right above or below the target
        // and turning the azimuth would no longer move it.
        _goalPolar = aiClamp(_goalPolar - update.focalDelta.y() * 0.005, 0.15, 2.9);
        return;
    }
    // The scale applies to the distance at the start of the gesture, not to the last update: from
    // 1000, a scale of 2 gives 500. The floor of 0.2 limits zooming out to five times the start.
    _goalDistance = aiClamp(_pinchDist / std::max(update.scale, 0.2), kMinDistance,
                            _overviewDist() * kMaxDistanceFactor);
}

void VuridudGalaxyViewState::_onScaleEnd()
{
    _dragging = false;
    // Restarts the wait for the tour; after a long drag it would otherwise resume as soon as the
    // finger lifts.
    _lastInput = _t();
}

void VuridudGalaxyViewState::_pick(int star)
{
    _userInput();
    if (!_model || star < 0 || star >= _model->noteCount + kSpareSlots) {
        _pickStar = -1;
        _note.reset();
        Q_EMIT changed();
        return;
    }
    _followStar = star;
    const std::size_t g = _model->galaxyOf[std::size_t(star)];
    const double radius = g < _model->galaxies.size() ? _model->galaxies[g].radius : 70;
    // Only ever moves closer: a camera already nearer than the wanted distance stays there. That
    // distance is 50 for radius 100 and 45 for radius 60.
    _goalDistance = std::min(_goalDistance, std::max(45.0, radius * 0.5));
    _pickStar = star;
    _note.reset();
    Q_EMIT changed();
    _loadNote(star);
}
