#pragma once

#include <QPointF>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

/// What the punch clock's location reader answers: a position (latitude, longitude) and a
/// status text.
struct PunchGeoResult {
    std::optional<QPointF> position;
    QString status;
};

/// The punch clock's location reader. Nothing on this platform reads the device position, so
/// every read answers at once with no position and the status "unsupported", without asking
/// the user. Stateless; UI thread.
class PunchGeo final {
public:
    PunchGeo() = delete;

    static QCoro::Task<PunchGeoResult> read(bool ask = true, bool assignedSite = false);
    static QCoro::Task<void> openSettings();
};
