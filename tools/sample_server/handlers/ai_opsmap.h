#pragma once

#include <QJsonObject>
#include <QString>

// The AI operations map of the sample company (screen "opsmap" of ai_screens_page.php).

/// The "map" call in `lang` ("pt", "jp" or "ja", "en"; others read English): about 90 nodes in
/// the seven layers with their links and the offline list.
QJsonObject kSampleAiOpsMap(const QString &lang);
/// The "live" call at the instant `nowMs` (ms since the epoch): the last events of a feed
/// that produces one event every 1.5 s with stable keys, the window's total, the state, the
/// counts and the 30 bars of the histogram; event labels in `lang`.
QJsonObject kSampleAiOpsLive(qint64 nowMs, const QString &lang);
