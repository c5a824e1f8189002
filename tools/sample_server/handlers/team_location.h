#pragma once

#include "sample_server.h"

#include <QJsonObject>
#include <QString>

/// How long a team stream token lives.
constexpr qint64 kSampleTeamStreamMs = 3'600'000;

/// The team location page's signature: new every minute.
[[nodiscard]] QString kSampleTeamSig();
/// From the first call on, "team_map" goes to the event streams every 30 s.
void kSampleStartTeamMapPokes(KSampleServer &server);
/// The team location page in `lang` (pt, jp, else en): the department's people with their
/// places and the page's copy.
[[nodiscard]] QJsonObject kSampleTeamPage(const QString &lang);
/// The operations board's staff block: the team location page in `lang`.
[[nodiscard]] QJsonObject kSampleStaffBlock(const QString &lang);
