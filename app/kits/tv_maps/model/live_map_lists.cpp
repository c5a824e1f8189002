/*
 * Turns a live map payload into typed records and lays its lists of drivers, online people,
 * companies and alerts out in pages of a given height. `LmRecords::read` fills the lookup tables
 * and keeps the payload as `page`; `buildSpecs` then builds a list spec for each of the four,
 * three of them grouped by company. `lmLayoutList` cuts one spec down to the entries of the
 * current page. It reads its position from an `LmPager` and writes the page and window counts back
 * there. `lmTick` moves that position on by those counts, so it belongs after a layout and needs
 * another layout for its step to show.
 */
#include "kits/tv_maps/model/live_map_lists.h"

#include "core/json_read.h"
#include "core/json_shape.h"
#include "core/map/mercator.h"
#include "kits/tv_maps/model/maps_model_style.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

const QString kNoColor = maps_model_style::kLiveMapListsNoColorLightSlateGray;
// Order of a group whose key is not among the payload's companies. It sorts behind the listed
// companies, whose order is their list position, and ahead of the core group.
constexpr int kAbsentOrder = 100000;
constexpr int kCoreOrder = 1000000;
constexpr double kSlack = 0.5;
/// The drivers' ranks (`lmDriverRank`: 0..9).
constexpr int kRanks = 10;

/// The half-width katakana and their voiced forms as tables by code: looked up for every
/// unit of a folded Japanese name, where a hash lookup each cost more than the rest of the fold.
struct KanaMaps {
    // The range ends just before the half-width sound marks U+FF9E and U+FF9F. `lookUp` therefore
    // answers 0 for them, and `foldInto` treats them apart.
    static constexpr char16_t kHalfFirst = 0xFF61;
    static constexpr char16_t kHalfLast = 0xFF9D;
    static constexpr char16_t kKanaFirst = 0x30A0;
    static constexpr char16_t kKanaLast = 0x30FF;
    /// Full-width form of each half-width unit from U+FF61 on (0: none).
    std::array<char16_t, kHalfLast - kHalfFirst + 1> half{};
    /// Voiced and semi-voiced forms of each katakana from U+30A0 on (0: none).
    std::array<char16_t, kKanaLast - kKanaFirst + 1> dakuten{};
    std::array<char16_t, kKanaLast - kKanaFirst + 1> handakuten{};
};

template <std::size_t N>
void pairs(std::array<char16_t, N> &map, char16_t first, QStringView from, QStringView to)
{
    // Reads both texts in step and stops at the shorter one, so the two must list their letters in
    // the same order. Units outside the table are skipped. With `first` at U+30A0, カ (U+30AB)
    // fills slot 11.
    for (qsizetype i = 0; i < from.size() && i < to.size(); ++i) {
        const char16_t at = from[i].unicode();
        if (at >= first && std::size_t(at - first) < N)
            map[std::size_t(at - first)] = to[i].unicode();
    }
}

const KanaMaps &kana()
{
    // Built on the first call and shared afterwards. The initialization of a local static is
    // thread-safe, and the reference stays valid for later callers.
    static const KanaMaps maps = [] {
        KanaMaps out;
        pairs(out.half, KanaMaps::kHalfFirst,
              u"ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝ",
              u"ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホ"
              u"マミムメモヤユヨラリルレロワン");
        // The punctuation U+FF61 to U+FF65 comes just before the letters filled above; together
        // the two calls cover the whole `half` table.
        pairs(out.half, KanaMaps::kHalfFirst, u"\uFF61\uFF62\uFF63\uFF64\uFF65",
              u"\u3002\u300C\u300D\u3001\u30FB");
        // Keyed by the full-width letter, so a half-width one has to go through `half` before it
        // is looked up here.
        pairs(out.dakuten, KanaMaps::kKanaFirst, u"カキクケコサシスセソタチツテトハヒフヘホウ",
              u"ガギグゲゴザジズゼゾダヂヅデドバビブベボヴ");
        pairs(out.handakuten, KanaMaps::kKanaFirst, u"ハヒフヘホ", u"パピプペポ");
        return out;
    }();
    return maps;
}

/// The table's entry for `c` (0 when it has none or `c` lies outside it).
template <std::size_t N>
char16_t lookUp(const std::array<char16_t, N> &map, char16_t first, char32_t c)
{
    return c >= first && c - first < N ? map[c - first] : char16_t(0);
}

bool isBlank(char32_t c)
{
    // U+FEFF is not a space to `QChar::isSpace`, yet it is invisible in a name and would keep
    // equal names apart, so it counts as blank here.
    return c == 0xFEFF || QChar::isSpace(c);
}

QHash<QString, kjson::Object> byKey(const QList<kjson::Object> &list)
{
    // A repeated key keeps its last record, because `insert` replaces the earlier value.
    QHash<QString, kjson::Object> out;
    out.reserve(list.size());
    for (const kjson::Object &item : list)
        out.insert(kjson::textOrJson(item, "key"), item);
    return out;
}

QList<kjson::Object> listOf(const kjson::Object &payload, std::string_view key)
{
    return kjson::requireObjects<KShapeError>(payload, key);
}

/// The object entries of the list `key` of `page`, in place (none when it is not a list).
std::vector<const kjson::Object *> objectsOf(const kjson::Object &page, std::string_view key)
{
    // The pointers lead into `page`, so they hold only while that object lives and its list is not
    // changed. Entries that are not objects are left out without an error.
    std::vector<const kjson::Object *> out;
    const kjson::Value *list = kjson::at(page, key);
    if (!list || !list->is_array())
        return out;
    out.reserve(list->as_array().size());
    for (const kjson::Value &entry : list->as_array()) {
        if (entry.is_object())
            out.push_back(&entry.as_object());
    }
    return out;
}

int rowsFor(qsizetype items, int minRows)
{
    // Rows an open group claims when the budget and the pages are worked out: with `minRows` 5, a
    // group of 3 items claims 3 and one of 12 claims 5. The layout may later give it more or
    // fewer.
    return int(std::min<qsizetype>(items, minRows));
}

} // namespace

// ---- grouping

namespace {

/// The company records by key and their positions among the payload's companies (the later
/// one of a twice-listed key).
struct CompanyIndex {
    QHash<QString, std::shared_ptr<const kjson::Object>> records;
    // Holds the payload's companies and not those known from the selector alone, which is how the
    // latter come to get `kAbsentOrder`.
    QHash<QString, int> positions;
    /// The figures read from each record, once: a company heads a group in several lists and
    /// has its own lines in the companies' list.
    mutable std::unordered_map<const kjson::Object *,
                               std::shared_ptr<const live_map::CompanyFigures>>
        figures;
    /// The figures already read with the page, by record; none outside `LmRecords`.
    const decltype(LmRecords::RecordFigures::byRecord) *read = nullptr;

    // Looks first among the figures read with the page, then in this index's own cache, and parses
    // the record only when both miss. Both tables go by the record's address and not its content,
    // so a record must stay alive and in place as long as the index is used. Two equal records at
    // different addresses are parsed separately.
    [[nodiscard]] std::shared_ptr<const live_map::CompanyFigures>
    figuresOf(const kjson::Object &record) const
    {
        if (read) {
            if (const auto known = read->find(&record); known != read->end())
                return known->second;
        }
        auto found = figures.find(&record);
        if (found == figures.end())
            found = figures
                        .emplace(&record, std::make_shared<const live_map::CompanyFigures>(
                                              live_map::CompanyFigures::fromJson(record)))
                        .first;
        return found->second;
    }
};

// Buckets the items by company, looks up what the head of each group shows, then sorts the groups.
// The items keep their given order inside a group, so callers sort them beforehand. For items of
// companies B, A, B the first pass gives keys [B, A], sizes [2, 1] and slots [0, 1, 0].
QList<LmGroup> groupItems(const QList<LmItem> &items, const LmActiveTest &activeTest,
                          const QHash<QString, int> &alertCounts, const CompanyIndex &index,
                          const QString &coreName)
{
    // Each item's group found once; each group's list made at its full size.
    QStringList keys;
    QHash<QString, int> slotByKey;
    QList<int> slotOf;
    slotOf.reserve(items.size());
    QList<qsizetype> sizes;
    for (const LmItem &item : items) {
        // Items that name no company share the core group, so none is dropped.
        const QString &key = item.company.isEmpty() ? kLmCore : item.company;
        auto found = slotByKey.constFind(key);
        if (found == slotByKey.constEnd()) {
            found = slotByKey.insert(key, int(keys.size()));
            keys.append(key);
            sizes.append(0);
        }
        slotOf.append(*found);
        ++sizes[*found];
    }
    QList<QList<LmItem>> members(keys.size());
    for (qsizetype g = 0; g < keys.size(); ++g)
        members[g].reserve(sizes[g]);
    for (qsizetype i = 0; i < items.size(); ++i)
        members[slotOf[i]].append(items[i]);

    QList<LmGroup> groups;
    groups.reserve(keys.size());
    for (qsizetype g = 0; g < keys.size(); ++g) {
        const QString &key = keys[g];
        LmGroup group;
        group.key = key;
        group.items = std::move(members[g]);
        // The core group stands for no company, so it gets no record, figures or alert count here.
        // Its high order puts it behind the companies that match it in alerts and activity.
        if (key == kLmCore) {
            group.name = coreName;
            group.color = kNoColor;
            group.order = kCoreOrder;
        } else {
            group.company = index.records.value(key);
            // A company that items name but the index does not know still gets a small record with
            // its key as name, so the figures below have something to read and the head something
            // to show.
            if (!group.company) {
                kjson::Object made;
                made["key"] = kjson::jstr(key);
                made["name"] = kjson::jstr(key);
                made["color"] = kjson::jstr(kNoColor);
                group.company = std::make_shared<const kjson::Object>(std::move(made));
            }
            group.figures = index.figuresOf(*group.company);
            // The figures hold the record's name and colour, read as the head shows them.
            group.name = kjson::has(*group.company, "name") ? group.figures->name : key;
            group.color = kjson::has(*group.company, "color") ? group.figures->color : kNoColor;
            group.alerts = alertCounts.value(key, 0);
            // A listed company sorts by its place in the payload. For an unlisted one 100000 lies
            // behind any realistic position and still before the core group's 1000000.
            group.order = index.positions.value(key, kAbsentOrder);
        }
        // The test is handed the group's items, so it runs after they were moved in. Without a
        // test no group counts as active.
        group.active = activeTest && activeTest(key, group.items);
        groups.append(std::move(group));
    }
    // Stable: equal groups keep the order of their first appearance. The keys are sorted, and
    // each group moved once into its place.
    struct Place {
        // Whether there are alerts matters here, not how many: a group with one alert does not
        // sort behind a group with five because of the number.
        bool alerts;
        bool active;
        int order;
        qsizetype at;
    };
    std::vector<Place> places;
    places.reserve(std::size_t(groups.size()));
    for (qsizetype g = 0; g < groups.size(); ++g)
        places.push_back({groups[g].alerts > 0, groups[g].active, groups[g].order, g});
    // Alerts outweigh activity, and activity outweighs the company order. Take X (no alerts,
    // active, order 2), Y (one alert, inactive, order 5) and Z (no alerts, inactive, order 0): the
    // result is Y, X, Z.
    std::stable_sort(places.begin(), places.end(), [](const Place &a, const Place &b) {
        if (a.alerts != b.alerts)
            return a.alerts;
        if (a.active != b.active)
            return a.active;
        return a.order < b.order;
    });
    QList<LmGroup> sorted;
    sorted.reserve(groups.size());
    // Each `at` occurs once in `places`, so no group is moved from twice.
    for (const Place &place : places)
        sorted.append(std::move(groups[place.at]));
    return sorted;
}

} // namespace

// Groups items outside `buildSpecs`. `companies` decides the order and `companiesByKey` supplies
// the records, so a key found only in the second sorts as unlisted, and one found only in the
// first gets the small record made from its key.
QList<LmGroup> lmGroups(const QList<LmItem> &items, const LmActiveTest &activeTest,
                        const QHash<QString, int> &alertCounts,
                        const QList<kjson::Object> &companies,
                        const QHash<QString, kjson::Object> &companiesByKey,
                        const QString &coreName)
{
    CompanyIndex index;
    for (qsizetype i = 0; i < companies.size(); ++i)
        index.positions.insert(kjson::textOrJson(companies[i], "key"), int(i));
    // The records are copied into shared objects, so the returned groups do not depend on the
    // caller's hash staying alive.
    for (auto it = companiesByKey.cbegin(); it != companiesByKey.cend(); ++it)
        index.records.insert(it.key(), std::make_shared<const kjson::Object>(it.value()));
    return groupItems(items, activeTest, alertCounts, index, coreName);
}

// ---- folding and ranks

namespace {

/// Writes the folded units of `text` from `w` on (at most `text.size()` of them: nothing grows)
/// and answers where the next unit goes.
char16_t *foldInto(const QString &text, char16_t *w)
{
    const KanaMaps &maps = kana();
    // Case folds letter by letter, after the width folds ("Ａ" → "A" → "a").
    const QChar *units = text.constData();
    // A turn of the loop writes no more units than it reads, which is what lets the callers size
    // their buffers by the input. Half-width ｶ followed by ﾞ reads two units and writes the single
    // ガ.
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = units[i].unicode();
        if (unit < 0x80) {
            // ASCII: only the case folds, and the blanks go.
            if (unit == u' ' || (unit >= 0x09 && unit <= 0x0D))
                continue;
            *w++ = unit >= u'A' && unit <= u'Z' ? char16_t(unit + 0x20) : unit;
            continue;
        }
        // Outside the basic plane nothing folds but the case (and blanks go).
        if (units[i].isHighSurrogate() && i + 1 < n && units[i + 1].isLowSurrogate()) {
            // The pair is lowered as one code point, since neither half has a case of its own. A
            // surrogate without its partner does not enter this branch and passes through as an
            // ordinary unit below.
            const char32_t wide = QChar::toLower(QChar::surrogateToUcs4(units[i], units[i + 1]));
            // Steps over the low half, before the blank test can leave this turn.
            ++i;
            if (isBlank(wide))
                continue;
            if (QChar::requiresSurrogates(wide)) {
                *w++ = QChar::highSurrogate(wide);
                *w++ = QChar::lowSurrogate(wide);
            } else {
                *w++ = char16_t(wide);
            }
            continue;
        }
        char32_t c = unit;
        // The full-width block mirrors ASCII at a fixed distance: Ｂ is U+FF22, minus 0xFEE0 gives
        // 0x42 (`B`), which folds to 0x62 (`b`).
        if (c >= 0xFF01 && c <= 0xFF5E) {
            // Full-width ASCII: printable, so only the case folds.
            c -= 0xFEE0;
            *w++ = c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : char16_t(c);
            continue;
        }
        // The ideographic space becomes a plain one, which the blank test further down then drops.
        if (c == 0x3000) {
            c = 0x20;
        } else if (const char16_t full = lookUp(maps.half, KanaMaps::kHalfFirst, c); full != 0) {
            char32_t k = full;
            const char32_t next = i + 1 < n ? char32_t(units[i + 1].unicode()) : 0;
            // A sound mark after a half-width letter merges with it when the letter has such a
            // form: ﾊ (U+FF8A) maps to ハ (U+30CF), and a following U+FF9F makes it パ (U+30D1) and
            // is skipped. For ア there is no voiced form, so the mark is not consumed and the next
            // turn handles it alone.
            if (next == 0xFF9E) {
                if (const char16_t voiced = lookUp(maps.dakuten, KanaMaps::kKanaFirst, k);
                    voiced != 0) {
                    k = voiced;
                    ++i;
                }
            } else if (next == 0xFF9F) {
                if (const char16_t semi = lookUp(maps.handakuten, KanaMaps::kKanaFirst, k);
                    semi != 0) {
                    k = semi;
                    ++i;
                }
            }
            c = k;
        } else if (c == 0xFF9E) {
            // A mark that merged with nothing becomes the combining mark U+3099 (U+309A for the
            // semi-voiced one), so half-width and combining spellings of it fold alike. It is not
            // joined to a full-width letter before it.
            c = 0x3099;
        } else if (c == 0xFF9F) {
            c = 0x309A;
        }
        // CJK punctuation, kana and their marks have no case and no blank.
        if (c > 0x3000 && c <= KanaMaps::kKanaLast) {
            *w++ = char16_t(c);
            continue;
        }
        // What is left, such as accented Latin, Cyrillic or ideographs, still needs the general
        // blank and case rules.
        if (isBlank(c))
            continue;
        *w++ = char16_t(QChar::toLower(c));
    }
    return w;
}

} // namespace

// Folds width, case and blanks away, so that "Ａｂ Ｃ" and "abc" give the same text. Hiragana and
// katakana stay distinct. An empty or blank text gives an empty one.
QString lmNorm(const QString &text)
{
    // The folded units are written in place into a text of the input's length.
    QString out(text.size(), Qt::Uninitialized);
    char16_t *const first = reinterpret_cast<char16_t *>(out.data());
    // The buffer starts uninitialized, so the tail that was not written has to be cut off before
    // the text is used.
    out.truncate(foldInto(text, first) - first);
    return out;
}

QString lmNormJoined(const QString &a, QChar separator, const QString &b)
{
    // Room for both texts and the separator, which is written as it is and not folded. "Ａ B", `|`
    // and "０1" become "ab|01"; the separator stays even when one side is empty, so the two parts
    // never run together.
    QString out(a.size() + 1 + b.size(), Qt::Uninitialized);
    char16_t *const first = reinterpret_cast<char16_t *>(out.data());
    char16_t *w = foldInto(a, first);
    *w++ = separator.unicode();
    out.truncate(foldInto(b, w) - first);
    return out;
}

// The first rule that fits decides, and a lower rank sorts earlier: a stopped driver with an alert
// gets 0, not 2. The result has to stay within 0 to `kRanks` - 1 for the counting in `buildSpecs`;
// a new rank means raising `kRanks` too.
int lmDriverRank(const live_map::Driver &driver, const QHash<QString, int> &alertsByDriver)
{
    // With no alerts at all the lookup per driver is spared.
    if (!alertsByDriver.isEmpty() && alertsByDriver.value(driver.key, 0) > 0)
        return 0;
    if (driver.status == u"moving")
        return 1;
    if (driver.status == u"stopped")
        return 2;
    // A latitude that reads as one (a finite number inside ±90).
    if (driver.latitude && std::abs(*driver.latitude) <= 90)
        return 3;
    // The order of this table is the ranking itself, from 4 to 8. "finished" stands at place 2 and
    // so gives 6.
    static const QString kDuties[] = {QStringLiteral("on_duty"), QStringLiteral("preparing"),
                                      QStringLiteral("finished"), QStringLiteral("not_started"),
                                      QStringLiteral("cancelled")};
    for (int at = 0; at < int(std::size(kDuties)); ++at) {
        if (driver.duty.state == kDuties[at])
            return 4 + at;
    }
    // Reached by a driver with no alert, no known status, no usable latitude and an unlisted duty
    // state.
    return 9;
}

// Gives a position only when both numbers are present and valid for the map projection, so a
// caller never gets half a position.
std::optional<std::pair<double, double>> lmPosition(const kjson::Object &record)
{
    const std::optional<double> lat = kjson::number(record, "lat");
    const std::optional<double> lng = kjson::number(record, "lng");
    if (!lat || !lng || !kmercator::isValid(*lat, *lng))
        return std::nullopt;
    return std::pair{*lat, *lng};
}

// ---- paging

void LmPager::resetPages()
{
    // Only the positions and the record of finished groups go back to the start. `pages` and
    // `multi` are written anew by the next `lmLayoutList`.
    page = 0;
    groupPage.clear();
    cycled.clear();
}

namespace {

// Working state of one group during a single layout. `group` points into the spec, which must
// outlive the candidate, while `items` holds just the matches during a search.
struct Candidate {
    const LmGroup *group = nullptr;
    QList<LmItem> items;
    // Empty when the user has not chosen; this differs from false, which keeps a group closed even
    // when there is room for it.
    std::optional<bool> user;
    bool open = false;
    // Rows granted on the current page; filled in only for the groups shown there.
    int rows = 0;
};

// Pages through the items without heads. `rowH` must be greater than zero, because the page size
// is divided by it.
LmLayout layoutFlat(const LmSpec &spec, LmPager &pager, const LmMatch &match, bool searching,
                    double avail, double rowH)
{
    QList<LmItem> items;
    if (searching) {
        for (const LmItem &item : spec.items) {
            if (match(item))
                items.append(item);
        }
    } else {
        items = spec.items;
    }
    const int n = int(items.size());
    // At least one row per page, even when the height is less than a row. With 95 available and
    // rows of 20 this gives 4; 10 items then need (10 + 3) / 4 = 3 pages.
    const int perPage = std::max(int(std::floor((avail + kSlack) / rowH)), 1);
    pager.pages = std::max((n + perPage - 1) / perPage, 1);
    // The list may have shrunk since the last layout; a page that no longer exists falls back to
    // the first one.
    if (pager.page >= pager.pages || pager.page < 0)
        pager.page = 0;
    pager.matches = n;
    LmLayout out;
    if (n == 0) {
        // An empty page still takes up one row for its notice, and the flag tells a search without
        // matches from a list without items.
        out.entries.append(LmEmpty{searching});
        out.height = rowH;
        return out;
    }
    // The last page is pulled back so that it is full: with 10 items, 4 per page and page 2, the
    // start is min(8, 6) = 6, so items 6 to 9 show and two of them repeat from page 1. The outer
    // `max` covers lists shorter than a page.
    const int start = std::max(std::min(perPage * pager.page, n - perPage), 0);
    const int end = std::min(n, start + perPage);
    for (int i = start; i < end; ++i)
        out.entries.append(LmRow{items[i]});
    // The same on every page of the list, so turning pages does not change the height.
    out.height = std::min(n, perPage) * rowH;
    return out;
}

} // namespace

// Decides which groups are open, packs them into pages and shares out the rows of the current
// page. The pager is input and output at once: its page and group windows are read, corrected when
// out of range and stored again for `lmTick`. The three heights must be in the same unit.
LmLayout lmLayoutList(const LmSpec &spec, LmPager &pager, const LmMatch &match, int minRows,
                      const QHash<QString, bool> &userOpen, double avail, double groupH,
                      double rowH)
{
    const bool searching = !pager.norm.isEmpty();
    // Cleared before the flat case returns, or `lmTick` would go on stepping the groups of an
    // earlier grouped layout instead of turning the pages.
    pager.multi.clear();
    if (!spec.grouped)
        return layoutFlat(spec, pager, match, searching, avail, rowH);

    // 1. The candidates, filtered while searching.
    QList<Candidate> cands;
    cands.reserve(spec.groups.size());
    // The list's key is part of the user's choice, so closing a company under "drivers" leaves the
    // same company under "online" as it was.
    const QString prefix = spec.key + QLatin1Char(':');
    for (const LmGroup &group : spec.groups) {
        Candidate cand;
        cand.group = &group;
        if (searching) {
            for (const LmItem &item : group.items) {
                if (match(item))
                    cand.items.append(item);
            }
            if (cand.items.isEmpty())
                continue;
        } else {
            cand.items = group.items;
        }
        const auto user = userOpen.constFind(prefix + group.key);
        if (user != userOpen.constEnd())
            cand.user = *user;
        cands.append(std::move(cand));
    }
    // Emptied ahead of the early return, so a search without matches does not leave open flags of
    // the layout before.
    pager.opened.clear();
    if (cands.isEmpty()) {
        pager.pages = 1;
        pager.page = 0;
        pager.matches = 0;
        LmLayout out;
        out.entries.append(LmEmpty{searching});
        out.height = rowH;
        return out;
    }

    // 2.–4. The budget and the open flags.
    const qsizetype n = cands.size();
    // Height left for rows once every head is counted, but never under half of the total, since
    // the heads may spread over several pages. With 400 available and 10 heads of 30, 100 would be
    // left, so 200 is used. The budget decides only which groups open; the packing below has its
    // own limit.
    double budget = std::max(avail - double(n) * groupH, avail / 2);
    for (Candidate &cand : cands) {
        // A search opens every group with a match, even one the user closed. These groups are not
        // refused for lack of room, so the budget can drop below zero here.
        cand.open = searching || cand.user == true;
        if (cand.open)
            budget -= rowsFor(cand.items.size(), minRows) * rowH;
    }
    if (!searching) {
        // The first group opens whatever its size, and further ones with alerts open when their
        // minimum rows fit. A group the user has closed or opened is left alone, the first one
        // included.
        for (qsizetype i = 0; i < n; ++i) {
            Candidate &cand = cands[i];
            if (cand.user || cand.open || (i > 0 && cand.group->alerts <= 0))
                continue;
            const double need = rowsFor(cand.items.size(), minRows) * rowH;
            if (i == 0 || need <= budget + kSlack) {
                cand.open = true;
                budget -= need;
            }
        }
        // Quiet groups open only when their whole content fits. With a budget of 100 and rows of
        // 20, a group of 8 items needs 160 and stays closed, although an alert group of the same
        // size with `minRows` 3 would need just 60 and open.
        for (Candidate &cand : cands) {
            if (cand.user || cand.open)
                continue;
            const double need = double(cand.items.size()) * rowH;
            if (need <= budget + kSlack) {
                cand.open = true;
                budget -= need;
            }
        }
    }

    // 5.–6. Blocks packed into pages.
    QList<int> pageOf(n);
    int pages = 0;
    double used = 0;
    int onPage = 0;
    // Groups are packed in order and a block is never split between pages. `onPage > 0` gives a
    // block taller than the page a page of its own, without an empty page before it. With 100
    // available, heads and rows of 20 and `minRows` 3, three open groups of 80 each take three
    // pages.
    for (qsizetype i = 0; i < n; ++i) {
        const Candidate &cand = cands[i];
        const double block = groupH + (cand.open ? rowsFor(cand.items.size(), minRows) * rowH : 0);
        if (onPage > 0 && used + block > avail + kSlack) {
            ++pages;
            used = 0;
            onPage = 0;
        }
        pageOf[i] = pages;
        used += block;
        ++onPage;
    }
    // `pages` held the index of the last page up to here, hence the one added.
    pager.pages = pages + 1;
    if (pager.page >= pager.pages || pager.page < 0)
        pager.page = 0;

    // 7. Rows of the current page: shrink to fit, then grow into the room left.
    QList<Candidate *> shown;
    // `shown` holds pointers into `cands`, so no candidate may be added or removed from here on.
    for (qsizetype i = 0; i < n; ++i) {
        if (pageOf[i] == pager.page)
            shown.append(&cands[i]);
    }
    double room = avail;
    for (Candidate *cand : shown) {
        cand->rows = cand->open ? rowsFor(cand->items.size(), minRows) : 0;
        room -= cand->rows * rowH + groupH;
    }
    // This can happen only when a single block is taller than the page, since the packing kept
    // several blocks within it. One row always stays, so a very small height can still be
    // exceeded.
    for (Candidate *cand : shown) {
        while (room < -kSlack && cand->rows > 1) {
            --cand->rows;
            room += rowH;
        }
    }
    // Spare rows go out one per group in turn, so the first group does not take them all. With 50
    // left, rows of 20 and two open groups of 3 rows and 10 items, both grow to 4 and the last 10
    // stays free. A round in which no group could grow ends the loop.
    bool grew = true;
    while (grew && room >= rowH - kSlack) {
        grew = false;
        for (Candidate *cand : shown) {
            if (room < rowH - kSlack)
                break;
            if (cand->open && cand->rows < cand->items.size()) {
                ++cand->rows;
                room -= rowH;
                grew = true;
            }
        }
    }

    // 8. What the pager keeps of this layout.
    int matches = 0;
    // Covers the groups of all pages, not just those shown, so `matches` is the total for the
    // list.
    for (const Candidate &cand : cands) {
        pager.opened.insert(cand.group->key, cand.open);
        matches += int(cand.items.size());
    }
    pager.matches = matches;

    // 9. The entries of the page.
    LmLayout out;
    for (Candidate *cand : shown) {
        const QString &key = cand->group->key;
        const int count = int(cand->items.size());
        const int r = cand->rows;
        const bool rows = cand->open && r > 0;
        // Number of windows needed to show the group's items `r` at a time, rounded up: 10 items
        // in 4 rows take (10 + 3) / 4 = 3.
        const int windows = rows ? std::max((count + r - 1) / r, 1) : 1;
        int window = pager.groupPage.value(key, 0);
        // `r` can differ from one layout to the next, so a remembered window may lie past the end
        // and then starts over.
        if (window >= windows || window < 0)
            window = 0;
        pager.groupPage.insert(key, window);
        pager.groupPages.insert(key, windows);
        // Holds just the groups of this page that have more to show; `lmTick` waits for these
        // before it turns the page.
        if (windows > 1)
            pager.multi.append(key);
        out.entries.append(LmHead{*cand->group, cand->open, window, windows, count});
        if (rows) {
            // The last window is filled up from the one before, as in the flat list: 10 items, 4
            // rows and window 2 start at 6 instead of 8.
            const int start = std::max(std::min(window * r, count - r), 0);
            const int end = std::min(count, start + r);
            for (int i = start; i < end; ++i)
                out.entries.append(LmRow{cand->items[i]});
        }
        out.height += (cand->open ? std::min(r, count) * rowH : 0) + groupH;
    }
    return out;
}

// Advances the rotation by one step and answers whether anything moved. Groups with several
// windows go first, and the page turns when each of them has wrapped at least once. With groups of
// 2 and 3 windows starting at 0, the first wraps on the second tick, the second on the third, and
// that third tick turns the page.
bool lmTick(LmPager &pager)
{
    if (!pager.multi.isEmpty()) {
        for (const QString &key : std::as_const(pager.multi)) {
            const int windows = std::max(pager.groupPages.value(key, 1), 1);
            const int next = (pager.groupPage.value(key, 0) + 1) % windows;
            pager.groupPage.insert(key, next);
            if (next == 0)
                pager.cycled.insert(key);
        }
        const bool all =
            std::all_of(pager.multi.cbegin(), pager.multi.cend(),
                        [&pager](const QString &key) { return pager.cycled.contains(key); });
        if (all) {
            // Cleared even when there is a single page, so that the next round is counted afresh.
            pager.cycled.clear();
            if (pager.pages > 1)
                pager.page = (pager.page + 1) % pager.pages;
        }
        return true;
    }
    if (pager.pages < 2)
        return false;
    pager.page = (pager.page + 1) % pager.pages;
    return true;
}

// ---- the records of a payload

void LmRecords::read(const kjson::Object &payload)
{
    // Every list is read first, so that a malformed one leaves the maps as they were.
    const QList<kjson::Object> driverRecords = listOf(payload, "drivers");
    const QList<kjson::Object> routeRecords = listOf(payload, "routes");
    const QList<kjson::Object> companyList = listOf(payload, "companies");
    (void)listOf(payload, "selector");
    const QList<kjson::Object> onlineRecords = listOf(payload, "online");
    const QList<kjson::Object> alerts = listOf(payload, "alerts");
    (void)listOf(payload, "sources");
    for (const kjson::Object &route : routeRecords)
        (void)listOf(route, "stops");

    // The payload is kept first: each company record's figures are read once, from the kept
    // record, for the by-key table here and for the lists' groups and company lines.
    const auto kept = std::make_shared<const kjson::Object>(payload);
    // Built from the companies list alone; entries of the selector are added further down, where
    // they fill gaps only.
    companies = byKey(companyList);
    companyFigures.clear();
    // Notes which page the addresses in `byRecord` belong to; `buildSpecs` uses the table only
    // when this is the page it works on.
    recordFigures.page = kept;
    // Entries of the last page must go, since its memory can be used again and an old address
    // could then stand for a different record.
    recordFigures.byRecord.clear();
    const auto figuresOf = [this](const kjson::Object &record) {
        auto figures = std::make_shared<const live_map::CompanyFigures>(
            live_map::CompanyFigures::fromJson(record));
        recordFigures.byRecord.emplace(&record, figures);
        return figures;
    };
    for (const kjson::Object *record : objectsOf(*kept, "companies"))
        companyFigures.insert(kjson::textOrJson(*record, "key"), *figuresOf(*record));
    // The selector only adds companies that the companies list lacks, so the fuller list keeps
    // precedence. Among selector entries with the same key the first one wins, whereas in the
    // companies list the last one does.
    for (const kjson::Object *record : objectsOf(*kept, "selector")) {
        const QString key = kjson::textOrJson(*record, "key");
        if (!companies.contains(key)) {
            companies.insert(key, *record);
            companyFigures.insert(key, *figuresOf(*record));
        }
    }
    routes.clear();
    routeList.clear();
    routeList.reserve(routeRecords.size());
    stops.clear();
    // `routeList` keeps payload order and repeated keys, while the hash keeps the last route of a
    // key.
    for (const kjson::Object &record : routeRecords) {
        const live_map::Route route = live_map::Route::fromJson(record);
        routes.insert(kjson::textOrJson(record, "key"), route);
        routeList.append(route);
        // A stop is stored together with its route, so a lookup by stop needs no second search.
        // When two routes hold the same stop key, the later route wins.
        for (const live_map::Stop &stop : route.stops)
            stops.insert(stop.key, {stop, route});
    }
    online.clear();
    onlineList.clear();
    onlineList.reserve(onlineRecords.size());
    driverPhotos.clear();
    for (const kjson::Object &record : onlineRecords) {
        auto person = std::make_shared<const live_map::Person>(live_map::Person::fromJson(record));
        online.insert(person->key, *person);
        if (!person->driverKey.isEmpty() && !person->photoKey.isEmpty())
            driverPhotos.insert(person->driverKey, person->photoKey);
        // The move comes last, because it leaves `person` empty and the lines above still read it.
        onlineList.append(std::move(person));
    }
    // `buildSpecs` matches the entries of this page to `driverList`, `onlineList` and `alertList`
    // by position. These lists must therefore keep one entry per record, in payload order.
    page = kept;
    // The alerts have to be counted before the drivers are read, because `lmDriverRank` looks at
    // `alertsByDriver`.
    alertsByDriver.clear();
    alertsByCompany.clear();
    alertList.clear();
    alertList.reserve(alerts.size());
    for (const kjson::Object &record : alerts) {
        auto alert = std::make_shared<const live_map::Alert>(live_map::Alert::fromJson(record));
        if (!alert->driver.isEmpty())
            ++alertsByDriver[alert->driver];
        if (!alert->company.isEmpty())
            ++alertsByCompany[alert->company];
        alertList.append(std::move(alert));
    }
    drivers.clear();
    driverList.clear();
    driverList.reserve(driverRecords.size());
    for (const kjson::Object &record : driverRecords) {
        live_map::Driver driver = live_map::Driver::fromJson(record);
        driver.rank = lmDriverRank(driver, alertsByDriver);
        drivers.insert(driver.key, driver);
        // The driver is moved only after its copy, rank included, went into the hash.
        driverList.append(std::make_shared<const live_map::Driver>(std::move(driver)));
    }
}

namespace {

/// The object entries of the list `key` of `page`, each shared with the page it lies in.
QList<std::shared_ptr<const kjson::Object>>
sharedObjects(const std::shared_ptr<const kjson::Object> &page, std::string_view key)
{
    // The shared pointers made below point at a record but own the whole page, so nothing is
    // copied and a single surviving item keeps the page alive.
    const std::vector<const kjson::Object *> records = objectsOf(*page, key);
    QList<std::shared_ptr<const kjson::Object>> out;
    out.reserve(qsizetype(records.size()));
    for (const kjson::Object *record : records)
        out.append(std::shared_ptr<const kjson::Object>(page, record));
    return out;
}

} // namespace

// Builds the four specs from `page` and the typed lists, so it belongs after `read`. Each item
// gets its final place before the grouping, which keeps that order inside the groups.
void LmRecords::buildSpecs(const QString &coreName)
{
    // Before the first `read` an empty page stands in, which leads to four lists without items.
    if (!page)
        page = std::make_shared<const kjson::Object>();
    // The last lists go first: the new ones take their freed blocks, still in the caches.
    specs.clear();
    // The company records as the page holds them, shared by the groups of every list.
    const QList<std::shared_ptr<const kjson::Object>> companyList =
        sharedObjects(page, "companies");
    QStringList companyKeys;
    companyKeys.reserve(companyList.size());
    CompanyIndex index;
    // The figures are found by record address, which means something only for the page they were
    // read from. Otherwise the index parses the records itself.
    if (recordFigures.page == page)
        index.read = &recordFigures.byRecord;
    for (qsizetype i = 0; i < companyList.size(); ++i) {
        companyKeys.append(kjson::textOrJson(*companyList[i], "key"));
        index.positions.insert(companyKeys.last(), int(i));
        index.records.insert(companyKeys.last(), companyList[i]);
    }
    // Selector companies get a record but no position, so their groups show a proper name and
    // still sort behind the listed companies.
    for (const std::shared_ptr<const kjson::Object> &entry : sharedObjects(page, "selector")) {
        const QString key = kjson::textOrJson(*entry, "key");
        if (!index.records.contains(key))
            index.records.insert(key, entry);
    }
    const QHash<QString, kjson::Object> &byKeyCompanies = companies;
    // A company is active when its own counts of moving, stopped and on-duty add up to more than
    // zero; the group's items play no part. Counts of 0, 2 and 0 make it active, and a key without
    // a record or counts is not.
    const LmActiveTest working = [&byKeyCompanies](const QString &key, const QList<LmItem> &) {
        const auto record = byKeyCompanies.constFind(key);
        if (record == byKeyCompanies.constEnd())
            return false;
        const kjson::Value *counts = kjson::at(*record, "counts");
        if (!counts || !counts->is_object())
            return false;
        const kjson::Object &of = counts->get_object();
        const qint64 sum = kjson::integerOrHex(kjson::at(of, "moving")) +
                           kjson::integerOrHex(kjson::at(of, "stopped")) +
                           kjson::integerOrHex(kjson::at(of, "on_duty"));
        return sum > 0;
    };
    // Call it once the items are in their final order. The flat items stay in the spec beside the
    // groups, and the shared `index` lets later lists reuse figures already parsed.
    const auto finish = [&](LmSpec &spec, const LmActiveTest &test) {
        spec.groups = groupItems(spec.items, test, alertsByCompany, index, coreName);
        spec.grouped = !spec.groups.isEmpty();
        spec.multi = spec.groups.size() > 1;
    };

    // A record's company key, made once per company: the page's thousands of records name a
    // few hundred companies. The views point into the page, which outlives this call.
    std::unordered_map<std::string_view, QString> companyTexts;
    const auto companyOf = [&companyTexts](const kjson::Object &record) {
        const kjson::Value *value = kjson::at(record, "company");
        // Without a string value there is no view to use as a key, so the text is made anew for
        // such a record.
        if (!value || !value->is_string())
            return kjson::textOrJson(record, "company");
        const std::string_view raw(value->get_string());
        auto found = companyTexts.find(raw);
        if (found == companyTexts.end())
            found = companyTexts.emplace(raw, kjson::textOrJson(record, "company")).first;
        return found->second;
    };

    LmSpec driverSpec;
    driverSpec.key = QStringLiteral("drivers");
    {
        const QList<std::shared_ptr<const kjson::Object>> list = sharedObjects(page, "drivers");
        // By rank, then payload order: each item is made in its place. The ranks are few, so
        // the order is counted out rank by rank.
        std::vector<std::pair<int, int>> order(std::size_t(list.size()));
        {
            // A counting sort. Counts are stored one slot up, so that after the running sum
            // `starts[r]` is the first place of rank r. Ranks 3, 1, 3, 0 give starts 0, 1, 2, 2
            // for ranks 0 to 3 and the record order 3, 1, 0, 2; equal ranks stay in payload order.
            std::array<int, kRanks + 1> starts{};
            std::vector<int> ranks(order.size());
            bool counted = true;
            for (qsizetype i = 0; i < list.size(); ++i) {
                const bool read = i < driverList.size() && driverList[i];
                // A record without a driver read for it goes to the last rank.
                const int rank = read ? driverList[i]->rank : kRanks - 1;
                ranks[std::size_t(i)] = rank;
                if (rank < 0 || rank >= kRanks)
                    counted = false;
                else
                    ++starts[std::size_t(rank) + 1];
            }
            if (counted) {
                for (int r = 0; r < kRanks; ++r)
                    starts[std::size_t(r) + 1] += starts[std::size_t(r)];
                for (std::size_t i = 0; i < ranks.size(); ++i)
                    order[std::size_t(starts[std::size_t(ranks[i])]++)] = {ranks[i], int(i)};
            } else {
                // A rank outside the range cannot be counted, so the pairs are sorted instead: by
                // rank and then by index, the same order the counting gives.
                for (std::size_t i = 0; i < ranks.size(); ++i)
                    order[i] = {ranks[i], int(i)};
                std::sort(order.begin(), order.end());
            }
        }
        driverSpec.items.reserve(list.size());
        for (const auto &[rank, i] : order) {
            const kjson::Object &d = *list[i];
            LmItem &item = driverSpec.items.emplace_back();
            // `value` gives a null pointer past the end of the list, which the text below allows
            // for.
            item.driver = driverList.value(i);
            item.rank = rank;
            item.index = i;
            // The driver read with the page holds the name and code as texts already.
            item.text = item.driver
                            ? lmNormJoined(item.driver->name, QLatin1Char('|'), item.driver->code)
                            : lmNormJoined(kjson::textOrJson(d, "name"), QLatin1Char('|'),
                                           kjson::textOrJson(d, "code"));
            item.company = companyOf(d);
            item.record = list[i];
        }
        finish(driverSpec, working);
    }

    LmSpec onlineSpec;
    onlineSpec.key = QStringLiteral("online");
    {
        const QList<std::shared_ptr<const kjson::Object>> list = sharedObjects(page, "online");
        onlineSpec.items.reserve(list.size());
        for (qsizetype i = 0; i < list.size(); ++i) {
            LmItem item;
            item.index = int(i);
            item.text = lmNorm(kjson::textOrJson(kjson::at(*list[i], "name")));
            item.company = companyOf(*list[i]);
            item.record = list[i];
            item.person = onlineList.value(i);
            onlineSpec.items.append(std::move(item));
        }
        const auto isOnline = [](const LmItem &item) {
            return item.person && item.person->status == u"online";
        };
        // On the map first, then online, then by age; each item's keys read once.
        struct Keyed {
            bool onMap;
            bool online;
            qint64 age;
            int index;
            qsizetype at;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(std::size_t(onlineSpec.items.size()));
        // A record without a person counts as off the map, not online and of age 0, so it sorts
        // behind those on the map or online. Between two people alike in both, the smaller
        // `ageMin` comes first.
        for (qsizetype k = 0; k < onlineSpec.items.size(); ++k) {
            const LmItem &item = onlineSpec.items[k];
            keyed.push_back({item.person && item.person->onMap, isOnline(item),
                             item.person ? item.person->ageMin : 0, item.index, k});
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
            if (a.onMap != b.onMap)
                return a.onMap;
            if (a.online != b.online)
                return a.online;
            if (a.age != b.age)
                return a.age < b.age;
            return a.index < b.index;
        });
        // Each item moved once, into its place.
        QList<LmItem> sorted;
        sorted.reserve(onlineSpec.items.size());
        for (const Keyed &entry : keyed)
            sorted.append(std::move(onlineSpec.items[entry.at]));
        onlineSpec.items = std::move(sorted);
        // Here the members decide and not the company's counts: a single person online makes the
        // group active, which can put even the core group ahead of inactive companies.
        finish(onlineSpec, [&isOnline](const QString &, const QList<LmItem> &items) {
            return std::any_of(items.cbegin(), items.cend(), isOnline);
        });
    }

    LmSpec companySpec;
    companySpec.key = QStringLiteral("companies");
    static const QString kLineKinds[] = {QStringLiteral("people"), QStringLiteral("work"),
                                         QStringLiteral("act")};
    companySpec.items.reserve(3 * companyList.size());
    for (qsizetype i = 0; i < companyList.size(); ++i) {
        const std::shared_ptr<const live_map::CompanyFigures> figures =
            index.figuresOf(*companyList[i]);
        // A company's three lines share its index, record and figures and differ only in `kind`.
        // Their order here is the order within the group.
        for (const QString &kind : kLineKinds) {
            LmItem item;
            item.index = int(i);
            item.company = companyKeys[i];
            item.kind = kind;
            item.record = companyList[i];
            item.figures = figures;
            companySpec.items.append(std::move(item));
        }
    }
    finish(companySpec, working);

    // Alerts do not go through `finish`, so this list gets no company groups.
    LmSpec alertSpec;
    alertSpec.key = QStringLiteral("alerts");
    {
        const QList<std::shared_ptr<const kjson::Object>> list = sharedObjects(page, "alerts");
        for (qsizetype i = 0; i < list.size(); ++i) {
            LmItem item;
            item.alert = alertList.value(i);
            // Dangerous alerts come first; an entry without an alert read for it ranks with the
            // ordinary ones.
            item.rank = item.alert && item.alert->danger ? 0 : 1;
            item.index = int(i);
            item.record = list[i];
            alertSpec.items.append(std::move(item));
        }
        std::stable_sort(alertSpec.items.begin(), alertSpec.items.end(),
                         [](const LmItem &a, const LmItem &b) {
                             return a.rank != b.rank ? a.rank < b.rank : a.index < b.index;
                         });
    }

    specs.insert(driverSpec.key, std::move(driverSpec));
    specs.insert(onlineSpec.key, std::move(onlineSpec));
    specs.insert(companySpec.key, std::move(companySpec));
    specs.insert(alertSpec.key, std::move(alertSpec));
}

// True as soon as one driver, stop or shared location of a person can be placed on the map. It
// reads the tables filled by `read` and does not need `buildSpecs`.
bool LmRecords::hasPoints() const
{
    for (const live_map::Driver &driver : drivers) {
        if (driver.position)
            return true;
    }
    for (const auto &stop : stops) {
        if (stop.first.position)
            return true;
    }
    for (const live_map::Person &person : online) {
        if (person.sharedAt)
            return true;
    }
    return false;
}
