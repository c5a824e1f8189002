#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The knowledge galaxy of the sample company (screen "galaxy" of ai_screens_page.php).

/// The language of the galaxy's texts for a `screen_lang`: "jp" or "ja" Japanese, "en" and
/// "tl" English, anything else Portuguese.
[[nodiscard]] QString kSampleGalaxyLanguage(const QString &screenLang);
/// The six vaults (key, color, name, what, how, use and an icon where the vault has one), as
/// the galaxy and the knowledge graph list them.
[[nodiscard]] QJsonArray kSampleAiGalaxyVaults(const QString &lang);
/// The "boot" call: 6 vaults, 4,000 notes and 6,000 links from a fixed seed, and today's counts.
[[nodiscard]] QJsonObject kSampleAiGalaxyBoot(const QString &lang);
/// The "feed" call at the instant `nowMs` (ms since the epoch): the server time and the events
/// of a feed that learns something every 40 s in working hours, newest first (those after `since`
/// when given, else the last 30), and today's counts.
[[nodiscard]] QJsonObject kSampleAiGalaxyFeed(const QString &lang, const QString &since,
                                              qint64 nowMs);
/// The "note" call: the details of note `id` ("note" is null for an unknown id).
[[nodiscard]] QJsonObject kSampleAiGalaxyNote(const QString &lang, const QString &id);
