#pragma once

#include <QJsonObject>
#include <QString>

// The knowledge graph of the sample company (screen "graph" of ai_screens_page.php).

/// The answer of `call` ("bootstrap", "graph" or "feed") in `lang` ("pt", "jp" or "ja", "en";
/// others read English) at the instant `nowMs`; `since` is the feed's cursor ("" for none).
/// An unknown call answers `ok` false.
QJsonObject kSampleAiGraph(const QString &call, const QString &lang, const QString &since,
                           qint64 nowMs);
