#pragma once

// The office view's camera: the time of day of the scene, the zoom rules, the camera's aim and
// flight, the V3 floor boxes and the static drawing order. The functions are pure; the view
// (office_view.h) holds one `AiOfficeCamera` and runs it on its frame clock.

#include "kits/tv_office_world/model/office_world_model.h"

#include "core/json.h"

#include <QDateTime>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace ai_office {

/// The scene's time of day, of Japan time (UTC + 9 h): darkness (0 by day up to 0.66), the
/// dusk and dawn glow, the Japan clock, daylight (0 at night to 1 by day) and the working
/// day's progress from 6:00 (0) to 17:00 (1). Computed once per frame and shared with the
/// painter of that frame.
struct AiOfficeEnv {
    double dark = 0;
    double dusk = 0;
    int hour = 12;
    int minute = 0;
    int second = 0;
    double sun = 1;
    double dayT = 0.5454545454545454;
};

/// The smooth step of `x` between `a` and `b`: u = (x − a) / (b − a) held within 0..1, then
/// u² (3 − 2u).
[[nodiscard]] double officeSmooth(double a, double b, double x);
/// The time of day at the instant `utc`, darkened by the world answer's "weather"."scene"
/// ("cloud" above 0.6 and "rain" above 0); `world` may be none.
[[nodiscard]] AiOfficeEnv officeEnv(const QDateTime &utc, const kjson::Object *world);

/// The zoom at which the whole world fits: 60 px kept for the top bar, a 2 % margin. A world
/// narrower than one tile counts as one tile wide.
[[nodiscard]] double officeFitZoom(QSizeF view, int worldTiles);
/// The close-up zoom: a whole number of device pixels per world pixel (at least one) such that
/// about 360 world pixels fill the height.
[[nodiscard]] double officeCloseZoom(double viewHeight, double dpr);
/// Whole device pixels per world pixel, at least one: max(1, floor(zoom × dpr)) / dpr.
[[nodiscard]] double officeSnapZoom(double zoom, double dpr);
/// The user's zoom bounds: below 0.9 × `fit` becomes that, else above 7 becomes 7.
[[nodiscard]] double officeUserZoom(double zoom, double fit);
/// The flight's ease of 0..1: 4u³ for the first half, then 1 − (2 − 2u)³ / 2.
[[nodiscard]] double officeEase(double u);

/// The camera's aim: the whole building, a room or an actor, with the title of its card.
struct AiOfficeTarget {
    QString kind; ///< "overview", "room" or "actor"
    office_world::ORoom *room = nullptr;
    std::weak_ptr<office_world::OActor> actor;
    QString label;
};

/// The camera of the office view and its automatic tour. World pixels; `zoom` is logical
/// screen pixels per world pixel; times are seconds of the frame clock.
struct AiOfficeCamera {
    double x = 0;
    double y = 0;
    double zoom = 1;
    double fromX = 0;
    double fromY = 0;
    double fromZoom = 1;
    double toX = 0;
    double toY = 0;
    double toZoom = 1;
    /// −1 while no flight runs.
    double tweenStart = -1;
    double tweenDur = 1.6;
    QSizeF viewSize{1920, 1080};
    double dpr = 1;
    std::optional<AiOfficeTarget> target;
    double targetAt = 0;
    double lastInput = -1e9;
    bool autoTour = true;
    int tourStep = 0;
    double pinchZoom = 1;
    double pinchX = 0;
    double pinchY = 0;
    QPointF pinchFocal;
    double statsAt = 0;

    [[nodiscard]] bool flying() const { return tweenStart >= 0; }
    /// A world point on the screen: (p − camera) × zoom + half the view.
    [[nodiscard]] QPointF toScreen(QPointF world) const;
    /// The screen point's world point.
    [[nodiscard]] QPointF toWorld(QPointF screen) const;
    /// One step of a running flight at clock time `t`; the flight ends when its time is up.
    void stepFlight(double t);
};

/// The tour's rooms, in order.
[[nodiscard]] const QStringList &officeTourRooms();

/// A floor box of the V3 camera in tiles (left, top, right, bottom).
struct AiOfficeBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    [[nodiscard]] double width() const { return right - left; }
    [[nodiscard]] double height() const { return bottom - top; }
};
/// The box of a fixed key ("1", "2", "fab", "yard"; any other the whole world).
[[nodiscard]] AiOfficeBox officeFloorBox0(const QString &key, const office_world::OWorld &world);
/// The box of a floor key: an upper floor whose level is the key first, else the fixed box.
[[nodiscard]] AiOfficeBox officeFloorBox(const QString &key, const office_world::OWorld &world);

/// One thing of the static drawing order: a placed object or a door.
using AiOfficeStatic = std::variant<office_world::OObj *, office_world::ODoor *>;
/// The world's objects and doors by the depth of their foot, ascending; equal depths keep
/// objects before doors, each in world order.
[[nodiscard]] std::vector<AiOfficeStatic> officeStaticOrder(office_world::OWorld &world);

/// The elevators of a V3 world: the simulation's V3 lifts; with upper floors every elevator
/// stands at its own level, which is also its home, and the lifts stop at the upper floors + 2
/// levels (else the simulation's 9 stay).
void officeElevSetup(office_world::OSim &sim, office_world::OWorld &world);

} // namespace ai_office
