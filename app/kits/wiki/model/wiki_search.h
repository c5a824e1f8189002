#pragma once

#include "kits/wiki/model/wiki_records.h"

#include <QList>
#include <QString>

/// The text as the on-device search compares it: lower case, full-width ASCII forms as ASCII,
/// the ideographic space as a blank, katakana as hiragana, the accented Latin letters of the
/// guide's languages (macrons included) without their marks, runs of white space as one blank,
/// trimmed. Any thread.
[[nodiscard]] QString wikiFold(const QString &text);

/// The on-device search over the index's topics: every folded token of `query` must occur in a
/// card's title (10 points) or in its summary and screen (3 points); historic cards and cards
/// outside the filters are never found. Highest score first, index order among equals. An
/// empty filter sets no condition. Any thread.
[[nodiscard]] QList<WikiTopicCard> localSearch(const QList<WikiTopicCard> &cards,
                                               const QString &query, const QString &platform,
                                               const QString &role, const QString &screen);

/// The score `localSearch` gives one card for folded tokens (0: not found).
[[nodiscard]] int wikiScore(const WikiTopicCard &card, const QStringList &tokens);
