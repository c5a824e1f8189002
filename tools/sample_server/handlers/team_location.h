#pragma once

#include <QJsonObject>
#include <QString>

class KSampleServer;

/// The staff location block of the sample company at `nowMs` in `lang` ("pt", "jp", "en", "tl";
/// other codes read "en"): the team location page's answer, which the operations page also
/// carries under "staff_map". About two dozen people in four departments around the Toyohashi
/// office, every presence (live, online, recent) and zone, five entries without a current
/// position, further devices, the geofence, the map settings and every word of the board.
/// Positions of the people on the move change every 30 s, and the "sig" with them.
[[nodiscard]] QJsonObject kSampleStaffBlock(KSampleServer &server, const QString &lang,
                                            qint64 nowMs);
/// The block's change signature at `nowMs`.
[[nodiscard]] QString kSampleStaffSig(qint64 nowMs);
/// How long a team stream token lives.
constexpr qint64 kSampleTeamStreamMs = 3'600'000;
/// From the first call on, "team_map" goes to the event streams every 30 s.
void kSampleStartTeamMapPokes(KSampleServer &server);
