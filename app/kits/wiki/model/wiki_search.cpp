/*
 * Finds topics on the device by comparing folded text with folded text. Query and card fields pass
 * through the same folding, so differences of case, width, kana or accent cancel out.
 * `localSearch` splits the query into tokens, filters the cards, scores what is left and sorts the
 * hits.
 */
#include "kits/wiki/model/wiki_search.h"

#include <algorithm>

namespace wiki_search {

// The two tables are parallel: the letter at one position folds to the letter at the same position
// below, so both must grow together.
constexpr char16_t kAccented[] = u"áàâãäāéêèēíîīóôõöōúüūçñ";
constexpr char16_t kPlain[] = u"aaaaaaeeeeiiiooooouuucn";

char32_t foldOne(char32_t c)
{
    // Full-width "Ａ" (0xFF21) becomes 0x41, and katakana "ア" (0x30A2) becomes "あ" (0x3042). The
    // long vowel mark 0x30FC lies outside the range and stays.
    if (c >= 0xFF01 && c <= 0xFF5E)
        c -= 0xFEE0;
    else if (c == 0x3000)
        c = 0x20;
    else if (c >= 0x30A1 && c <= 0x30F6)
        c -= 0x60;
    c = QChar::toLower(c);
    if (c < 0x10000) {
        for (int i = 0; kAccented[i]; ++i) {
            if (kAccented[i] == c)
                return kPlain[i];
        }
    }
    return c;
}

QStringList tokensOf(const QString &query)
{
    // Skipping empty parts matters for a blank query: a single empty token would be contained in
    // every title and match every card.
    return wikiFold(query).split(u' ', Qt::SkipEmptyParts);
}

} // namespace wiki_search

QString wikiFold(const QString &text)
{
    const QString lower = text.toLower();
    QString out;
    out.reserve(lower.size());
    bool blank = false;
    const QList<uint> points = lower.toUcs4();
    for (const uint point : points) {
        const char32_t c = wiki_search::foldOne(char32_t(point));
        if (QChar::isSpace(c)) {
            // A blank is only noted here and written before the next visible character, which
            // trims both ends and joins runs.
            blank = !out.isEmpty();
            continue;
        }
        if (blank) {
            out.append(u' ');
            blank = false;
        }
        if (QChar::requiresSurrogates(c)) {
            out.append(QChar(QChar::highSurrogate(c)));
            out.append(QChar(QChar::lowSurrogate(c)));
        } else {
            out.append(QChar(char16_t(c)));
        }
    }
    return out;
}

// A token counts once, the title first: one title hit and one summary hit give 13. One token found
// nowhere rejects the card.
int wikiScore(const WikiTopicCard &card, const QStringList &tokens)
{
    const QString title = wikiFold(card.title);
    const QString other = wikiFold(card.summary + u' ' + card.screen);
    int score = 0;
    for (const QString &token : tokens) {
        if (title.contains(token))
            score += 10;
        else if (other.contains(token))
            score += 3;
        else
            return 0;
    }
    return score;
}

QList<WikiTopicCard> localSearch(const QList<WikiTopicCard> &cards, const QString &query,
                                 const QString &platform, const QString &role,
                                 const QString &screen)
{
    const QStringList tokens = wiki_search::tokensOf(query);
    if (tokens.isEmpty())
        return {};
    // Points into `cards`, so cards are copied only once the order is settled.
    QList<std::pair<int, const WikiTopicCard *>> found;
    for (const WikiTopicCard &card : cards) {
        if (card.historic || !card.matches(platform, role, {}, screen))
            continue;
        if (const int score = wikiScore(card, tokens); score > 0)
            found.append({score, &card});
    }
    // Stability keeps index order among equal scores.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<WikiTopicCard> out;
    out.reserve(found.size());
    for (const auto &[score, card] : found)
        out.append(*card);
    return out;
}
