/*
 * Groups report rows into departments, each with its pages and systems, and returns them as one
 * JSON object with overall totals. The build makes two passes: the first reads each row through a
 * `Reader`, which remembers parsed texts and turns them into indices, and adds to counters; the
 * second sorts, prices the open work and writes the JSON. The second pass needs the overall
 * minutes of the first, so the two cannot be merged. The remembered texts are views into the rows,
 * so the rows must stay alive and unchanged during a build. The title cut is shared by page titles
 * and titles taken from paths.
 */
#include "screens/finance/model/ai_department_report.h"
#include "core/json_fields.h"
#include "core/json_read.h"

#include "screens/finance/model/dashboard_values.h"

#include <QHash>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ai_department_report {

// Code points kept when a title is cut. It is smaller than `kTitleLongest`, so a title of 41 or 42
// is left whole and one of 43 becomes 40 plus the ellipsis.
constexpr qsizetype kTitleKeep = 40;
constexpr qsizetype kTitleLongest = 42;
// Characters of a timestamp that form its date part, as in yyyy-mm-dd.
constexpr qsizetype kDateLength = 10;
/// Digits a double holds exactly, whatever they are.
constexpr size_t kExactDigits = 15;
// Shown for a blank department name and for a page whose path has no pieces.
const QString kNoName = QStringLiteral("—");

// One page of a department. Label, address and area come from the first row that reached it; later
// rows only add to the numbers.
struct Page {
    QString label;
    QString url;
    QString area;
    double total = 0;
    double open = 0;
    double resolved = 0;
    double minutes = 0;
};

struct System {
    QString name;
    double total = 0;
    double open = 0;
    double resolved = 0;
    // Rows over the whole history; stays empty when the history has none for this system, and the
    // report then writes `total` instead.
    std::optional<double> totalAll;
};

// One department as told apart by id and name together. `pageAt` and `systemAt` hold positions in
// the vectors beside them, so they hold true only until those vectors are sorted.
struct Department {
    QString id;
    QString name;
    double total = 0;
    double open = 0;
    double resolved = 0;
    // Minutes of resolved rows with more than zero minutes; `measured` counts those same rows, so
    // the quotient is the average time of a resolved row.
    double minutes = 0;
    double measured = 0;
    std::vector<Page> pages;
    /// By page key and system (indices the build hands out, one per text).
    std::unordered_map<int, int> pageAt;
    std::vector<System> systems;
    std::unordered_map<int, int> systemAt;
};

/// The systems one department reported about over the whole history, in first-seen order.
struct History {
    // Index of the system text in `Reader::trimmed`, with its number of rows. `at` gives the
    // position in this vector for such an index.
    std::vector<std::pair<int, double>> systems;
    std::unordered_map<int, int> at;
};

/// Halves away from zero; -0 written as 0.
double whole(double value)
{
    return std::round(value) + 0.0;
}

// A whole percentage: 2 of 3 gives 66.67 and so 67. A total of zero gives 0 instead of a division
// by zero.
qint64 percent(double part, double total)
{
    if (total <= 0)
        return 0;
    return qint64(whole(part / total * 100.0));
}

/// The path of a page address, parsed as a URI reference (scheme, host, query and fragment
/// dropped), a leading "/system" taken off. The query and fragment are cut before the parse, so
/// one page asked with many queries is parsed once (`cache`); an address whose rest does not
/// parse keeps that rest as it is.
QString pagePath(const QString &address, QHash<QString, QString> &cache)
{
    qsizetype cut = address.size();
    for (qsizetype i = 0; i < address.size(); ++i) {
        const QChar c = address.at(i);
        if (c == u'?' || c == u'#') {
            cut = i;
            break;
        }
    }
    const QString head = address.left(cut);
    const auto known = cache.constFind(head);
    if (known != cache.constEnd())
        return *known;
    QString path;
    const QUrl url(head, QUrl::StrictMode);
    if (url.isValid())
        path = url.path();
    else
        path = head;
    // Seven characters are taken off, not eight, so the slash after "system" stays:
    // "/system/orders/list.php" becomes "/orders/list.php". "/system" alone has no closing slash
    // and is kept.
    if (path.startsWith(QLatin1String("/system/")))
        path = path.mid(7);
    cache.insert(head, path);
    return path;
}

// Each row lands in exactly one of `open` and `done`, which keeps `total` equal to their sum.
void count(double &total, double &open, double &done, bool isResolved)
{
    total += 1;
    (isResolved ? done : open) += 1;
}

// Largest total first. The sort is stable, so entries with equal totals stay in the order they
// were first seen and the same rows give the same report.
template <class Entry>
void sortByTotal(std::vector<Entry> &entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.total > b.total; });
}

kjson::Value copyOrNull(const kjson::Object &map, std::string_view key)
{
    const kjson::Value *value = kjson::at(map, key);
    return value ? *value : kjson::Value(nullptr);
}

/// The members of a report row the report reads, found in one walk over the row (a row's keys
/// are unique, so this is what looking each up finds).
struct Fields {
    // Null when the row lacks the key. The pointers lead into the row itself and are good only
    // while it lives unchanged.
    const kjson::Value *odid = nullptr;
    const kjson::Value *odn = nullptr;
    const kjson::Value *os = nullptr;
    const kjson::Value *og = nullptr;
    const kjson::Value *pu = nullptr;
    const kjson::Value *pt = nullptr;
    const kjson::Value *rm = nullptr;
    const kjson::Value *oc = nullptr;
    const kjson::Value *st = nullptr;
    const kjson::Value *ra = nullptr;
    const kjson::Value *ca = nullptr;
};

Fields fieldsOf(const kjson::Object &row)
{
    Fields f;
    for (const auto &member : row) {
        const char *key = member.key().data();
        const kjson::Value *value = &member.value();
        // The length is tested before any character is read, so no key is read past its end. A new
        // field needs a case under its own key length.
        switch (member.key().size()) {
        case 2:
            switch (key[0]) {
            case 'o':
                if (key[1] == 's')
                    f.os = value;
                else if (key[1] == 'g')
                    f.og = value;
                else if (key[1] == 'c')
                    f.oc = value;
                break;
            case 'p':
                if (key[1] == 'u')
                    f.pu = value;
                else if (key[1] == 't')
                    f.pt = value;
                break;
            case 'r':
                if (key[1] == 'm')
                    f.rm = value;
                else if (key[1] == 'a')
                    f.ra = value;
                break;
            case 's':
                if (key[1] == 't')
                    f.st = value;
                break;
            case 'c':
                if (key[1] == 'a')
                    f.ca = value;
                break;
            default:
                break;
            }
            break;
        case 3:
            if (std::string_view(key, 3) == "odn")
                f.odn = value;
            break;
        case 4:
            if (std::string_view(key, 4) == "odid")
                f.odid = value;
            break;
        default:
            break;
        }
    }
    return f;
}

// A view into the value's own storage, without a copy. `get_string` does not check the kind, so
// callers test `is_string` first.
std::string_view rawText(const kjson::Value &value)
{
    const boost::json::string &s = value.get_string();
    return {s.data(), s.size()};
}

/// What `compute` gives for a value, remembered per text for text values: the rows repeat
/// the same few texts thousands of times, and the texts outlive the build.
template <class T, class Compute>
T remembered(std::unordered_map<std::string_view, T> &memo, const kjson::Value *value,
             const Compute &compute)
{
    // Values that are not text have no text to be remembered by and are computed anew each time.
    if (!value || !value->is_string())
        return compute(value);
    const std::string_view text = rawText(*value);
    auto found = memo.find(text);
    if (found == memo.end())
        found = memo.emplace(text, compute(value)).first;
    return found->second;
}

QString trimmedOf(const kjson::Value *value)
{
    return kjson::textOrJson(value).trimmed();
}

// Folds synonyms into three closing words, ignoring case and outer spaces: " Done " becomes
// "done", then "corrected", and counts as resolved. A word outside these lists does not.
bool resolvedWord(const kjson::Value *value)
{
    QString word = trimmedOf(value).toLower();
    if (word == u"approved" || word == u"accepted" || word == u"implemented")
        word = QStringLiteral("adapted");
    else if (word == u"declined" || word == u"refused")
        word = QStringLiteral("rejected");
    else if (word == u"done" || word == u"completed" || word == u"closed")
        word = QStringLiteral("corrected");
    return word == u"corrected" || word == u"adapted" || word == u"rejected";
}

bool inPeriodText(const QString &text, const QString &from, const QString &to)
{
    QString date = text;
    if (date.size() >= kDateLength)
        date.truncate(kDateLength);
    // Compares texts, not dates, with both ends included. The order follows time only when the
    // largest unit comes first and numbers are padded with zeros. An empty date sorts before a
    // non-empty `from` and so falls outside.
    return from <= date && date <= to;
}

/// Texts handed out as indices, one per text.
struct Interned {
    QHash<QString, int> at;
    std::vector<QString> texts;
    int of(const QString &text)
    {
        auto found = at.constFind(text);
        if (found == at.constEnd()) {
            // The index is the size before the append, so the insert and the `push_back` belong
            // together. Indices never change, which lets the build use them as keys instead of
            // comparing texts.
            found = at.insert(text, int(texts.size()));
            texts.push_back(text);
        }
        return *found;
    }
};

/// What a page address gives: its path, the title its path gives, and its page key (-1 when
/// the key is the title's: an empty path or "/").
struct PageRef {
    QString path;
    QString pathTitle;
    int key = -1;
};

/// Everything the report reads of the rows' texts, remembered per text for one build.
struct Reader {
    Reader(const QString &periodFrom, const QString &periodTo)
        : from(periodFrom), to(periodTo), fromBytes(periodFrom.toLatin1().toStdString()),
          toBytes(periodTo.toLatin1().toStdString())
    {
        const auto ascii = [](const QString &text) {
            return std::all_of(text.begin(), text.end(),
                               [](QChar c) { return c.unicode() < 0x80; });
        };
        // Latin-1 bytes stand for the bounds faithfully only when both are ASCII; otherwise
        // `inPeriod` compares the full texts.
        asciiBounds = ascii(from) && ascii(to);
    }
    // References to the caller's texts, so the period must outlive the reader.
    const QString &from;
    const QString &to;
    std::string fromBytes;
    std::string toBytes;
    bool asciiBounds = false;
    std::unordered_map<std::string_view, double> numbers;
    std::unordered_map<std::string_view, int> nameAt;
    std::unordered_map<std::string_view, int> trimmedAt;
    std::unordered_map<std::string_view, bool> words;
    std::unordered_map<std::string_view, bool> marks;
    std::unordered_map<std::string_view, bool> dates;
    std::unordered_map<std::string_view, PageRef> heads;
    std::unordered_map<std::string_view, QString> titles;
    /// Ids from 0 to `kSmallIds` - 1 by their value, the others by `idAt`.
    static constexpr size_t kSmallIds = 4096;
    // Position in `ids` for each small id, -1 while the id has not been met. It is filled on first
    // use, so a build without small ids never allocates it.
    std::vector<int> smallIdAt;
    std::unordered_map<double, int> idAt;
    std::vector<QString> ids;
    Interned names;
    /// Trimmed `os` and `og` texts (systems).
    Interned trimmed;
    // Holds paths as well as keys made from titles, so both kinds of page share one run of
    // indices.
    Interned pageKeys;
    QHash<QString, QString> paths;

    double number(const kjson::Value *value)
    {
        // A text of a few digits is its whole number, exactly (as `kjson::real` reads it).
        if (value && value->is_string()) {
            const std::string_view text = rawText(*value);
            if (!text.empty() && text.size() <= kExactDigits &&
                std::all_of(text.begin(), text.end(),
                            [](char c) { return c >= '0' && c <= '9'; })) {
                // Fifteen digits fit in a `qint64`, so this cannot overflow, and leading zeros
                // vanish: "0042" gives 42. Signs, decimals, longer texts and empty ones take the
                // path below.
                qint64 whole = 0;
                for (const char c : text)
                    whole = whole * 10 + (c - '0');
                return double(whole);
            }
        }
        return remembered(numbers, value, [](const kjson::Value *v) { return kjson::real(v); });
    }

    /// The department id of a row as an index into `ids` (one per id text).
    int id(const kjson::Value *value)
    {
        // Values that round to the same number are one department id: 12.4 and 12 both give "12".
        // `whole` also turns -0 into 0, so the text is "0", which the build tests for.
        const double whole = ai_department_report::whole(number(value));
        if (whole >= 0 && whole < double(kSmallIds)) {
            if (smallIdAt.empty())
                smallIdAt.assign(kSmallIds, -1);
            int &at = smallIdAt[size_t(whole)];
            if (at < 0) {
                // Indices follow the order of first sight, not the id: if 7 comes first and 5000
                // second, they get 0 and 1, the first through this table and the second through
                // `idAt`.
                at = int(ids.size());
                ids.push_back(QString::number(whole, 'f', 0));
            }
            return at;
        }
        auto found = idAt.find(whole);
        if (found == idAt.end()) {
            found = idAt.emplace(whole, int(ids.size())).first;
            ids.push_back(QString::number(whole, 'f', 0));
        }
        return found->second;
    }

    /// The department name (trimmed, "—" when blank) as an index into `names`.
    int name(const kjson::Value *value)
    {
        return remembered(nameAt, value, [this](const kjson::Value *v) {
            const QString text = trimmedOf(v);
            return names.of(text.isEmpty() ? kNoName : text);
        });
    }
    /// The trimmed text as an index into `trimmed`.
    int trimmedText(const kjson::Value *value)
    {
        return remembered(trimmedAt, value,
                          [this](const kjson::Value *v) { return trimmed.of(trimmedOf(v)); });
    }

    bool resolved(const Fields &f)
    {
        if (remembered(words, f.st, resolvedWord))
            return true;
        // A status that does not close the row is not the last word: any non-blank `ra` resolves
        // it too.
        return remembered(marks, f.ra,
                          [](const kjson::Value *v) { return !trimmedOf(v).isEmpty(); });
    }

    /// Whether the date part of `ca` lies in the period. A text whose first 10 bytes (or all,
    /// when shorter) are ASCII is remembered by them: they are its date part.
    bool inPeriod(const kjson::Value *value)
    {
        if (!value || !value->is_string())
            return inPeriodText(kjson::textOrJson(value), from, to);
        const std::string_view text = rawText(*value);
        const std::string_view head = text.substr(0, size_t(kDateLength));
        for (const char c : head) {
            // With a longer character inside, ten bytes are fewer than ten characters and the cut
            // may split one, so the whole text is decoded instead.
            if (static_cast<unsigned char>(c) >= 0x80)
                return inPeriodText(kjson::textOrJson(value), from, to);
        }
        // An ASCII date against ASCII bounds: the texts compare as their bytes do.
        if (asciiBounds)
            return fromBytes <= head && head <= toBytes;
        auto found = dates.find(head);
        if (found == dates.end()) {
            const QString date = QString::fromLatin1(head.data(), qsizetype(head.size()));
            found = dates.emplace(head, inPeriodText(date, from, to)).first;
        }
        return found->second;
    }

    PageRef pageOf(const QString &address)
    {
        PageRef ref;
        ref.path = pagePath(address, paths);
        const QStringList pieces = ref.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (pieces.isEmpty()) {
            ref.pathTitle = kNoName;
        } else {
            // The last piece names the page: "/orders/list.php" gives "list", and "archive.tar.gz"
            // gives "archive.tar" because only the final extension goes.
            ref.pathTitle = pieces.last();
            const qsizetype dot = ref.pathTitle.lastIndexOf(QLatin1Char('.'));
            // A final extension: a dot followed by one or more characters, none a dot.
            if (dot >= 0 && dot < ref.pathTitle.size() - 1)
                ref.pathTitle.truncate(dot);
        }
        ref.pathTitle = area::finance::aiReportTitleCut(ref.pathTitle);
        // Without a usable path the key stays -1, and the build groups such rows by title instead.
        if (!ref.path.isEmpty() && ref.path != u"/")
            ref.key = pageKeys.of(ref.path);
        return ref;
    }

    /// The page of an address; a text address is remembered by its part before the query or
    /// fragment (a '?' or '#' byte is never inside a longer UTF-8 sequence), which is all
    /// `pagePath` reads.
    const PageRef &page(const kjson::Value *value, PageRef &scratch)
    {
        // The result refers either to `scratch`, which the next such call overwrites, or to an
        // entry of `heads`, which stays in place as the map grows. Use it before the next call
        // with the same `scratch`.
        if (!value || !value->is_string()) {
            scratch = pageOf(kjson::textOrJson(value));
            return scratch;
        }
        const std::string_view text = rawText(*value);
        const std::string_view head = text.substr(0, text.find_first_of("?#"));
        auto found = heads.find(head);
        if (found == heads.end())
            found = heads.emplace(head, pageOf(kjson::textOrJson(value))).first;
        return found->second;
    }

    /// The page's title: `pt` trimmed and cut, else its path's.
    QString title(const kjson::Value *value, const PageRef &ref)
    {
        // Remembered as empty when blank, since the fallback depends on the page and not on this
        // text.
        const QString own = remembered(titles, value, [](const kjson::Value *v) {
            const QString text = trimmedOf(v);
            return text.isEmpty() ? text : area::finance::aiReportTitleCut(text);
        });
        return own.isEmpty() ? ref.pathTitle : own;
    }
};

} // namespace ai_department_report

namespace area::finance {

// Counts code points, not UTF-16 units: 42 characters outside the basic plane take 84 units and
// are still left whole, while 50 letters become 40 plus the ellipsis.
QString aiReportTitleCut(const QString &title)
{
    namespace adr = ai_department_report;
    // A title of at most 42 UTF-16 units has at most 42 code points.
    if (title.size() <= adr::kTitleLongest)
        return title;
    qsizetype points = 0;
    qsizetype keepUnits = -1;
    for (qsizetype i = 0; i < title.size(); ++i) {
        // The second half of a surrogate pair belongs to the point already counted, so the cut
        // never falls inside a pair.
        if (title.at(i).isLowSurrogate() && i > 0 && title.at(i - 1).isHighSurrogate())
            continue;
        // The unit where the 41st point starts. More than 42 points means this was reached, so
        // `keepUnits` is set whenever the cut below happens.
        if (points == adr::kTitleKeep)
            keepUnits = i;
        ++points;
    }
    if (points <= adr::kTitleLongest)
        return title;
    return title.left(keepUnits) + QStringLiteral("…");
}

AiPeriod AiPeriod::fromJson(const kjson::Object &range)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&AiPeriod::from, "from"), kfield::anyText(&AiPeriod::to, "to")};
    return kfield::read<AiPeriod>(range, kFields);
}

kjson::Object buildAiDepartmentReport(const QList<kjson::Object> &rows, const kjson::Object &labor,
                                      const AiPeriod &range)
{
    namespace adr = ai_department_report;
    adr::Reader read(range.from, range.to);
    // Interned ahead of the rows so the fallback system is an index like the others and merges
    // with rows that name it themselves.
    const int brisel = read.trimmed.of(QStringLiteral("BRISEL"));
    // By department id and name (indices of `read`).
    std::unordered_map<quint64, int> departmentAt;
    std::vector<adr::Department> departments;
    // Runs parallel to `departments`: the same position gives the index of that department's id.
    std::vector<int> departmentIds;
    // By department id: every row with a department id and a system, in the period or not.
    std::vector<adr::History> history;
    double overallMinutes = 0;
    double overallMeasured = 0;
    double considered = 0;
    double classified = 0;
    adr::PageRef scratch;
    for (const kjson::Object &row : rows) {
        const adr::Fields f = adr::fieldsOf(row);
        const int id = read.id(f.odid);
        int system = read.trimmedText(f.os);
        const bool hasSystem = !read.trimmed.texts[size_t(system)].isEmpty();
        // Must come before the period test, because the history counts rows of any date. Rows with
        // id "0" or a blank `os` are left out of it.
        if (read.ids[size_t(id)] != u"0" && hasSystem) {
            if (history.size() <= size_t(id))
                history.resize(size_t(id) + 1);
            adr::History &entry = history[size_t(id)];
            const auto found = entry.at.find(system);
            if (found == entry.at.end()) {
                entry.at.emplace(system, int(entry.systems.size()));
                entry.systems.emplace_back(system, 1.0);
            } else {
                entry.systems[size_t(found->second)].second += 1;
            }
        }
        if (!read.inPeriod(f.ca))
            continue;

        const int name = read.name(f.odn);
        // Packs both indices into one key: id index in the upper 32 bits, name index in the lower.
        // One id under two names therefore makes two departments, and both later receive the same
        // history.
        const quint64 key = (quint64(quint32(id)) << 32) | quint32(name);
        auto foundDepartment = departmentAt.find(key);
        if (foundDepartment == departmentAt.end()) {
            foundDepartment = departmentAt.emplace(key, int(departments.size())).first;
            adr::Department fresh;
            fresh.id = read.ids[size_t(id)];
            fresh.name = read.names.texts[size_t(name)];
            departments.push_back(std::move(fresh));
            departmentIds.push_back(id);
        }
        // Taken only after the append above, which may move the vector's elements.
        adr::Department &department = departments[size_t(foundDepartment->second)];
        const bool isResolved = read.resolved(f);
        const double minutes = std::max(0.0, read.number(f.rm));
        adr::count(department.total, department.open, department.resolved, isResolved);

        const adr::PageRef &ref = read.page(f.pu, scratch);
        const QString title = read.title(f.pt, ref);
        // Rows with the same path share a page even when their titles differ; rows without one
        // share a page when their titles match. The prefix marks keys made from titles.
        const int pageKey =
            ref.key >= 0 ? ref.key : read.pageKeys.of(QStringLiteral("title:") + title);

        // The system is `os`, then `og`, then the fallback. Only `os` feeds the history, so a
        // system known from the other two can end without a `totalAll`.
        if (!hasSystem)
            system = read.trimmedText(f.og);
        if (read.trimmed.texts[size_t(system)].isEmpty())
            system = brisel;
        auto foundSystem = department.systemAt.find(system);
        if (foundSystem == department.systemAt.end()) {
            foundSystem = department.systemAt.emplace(system, int(department.systems.size())).first;
            department.systems.push_back(
                {read.trimmed.texts[size_t(system)], 0, 0, 0, std::nullopt});
        }
        adr::System &systemEntry = department.systems[size_t(foundSystem->second)];
        adr::count(systemEntry.total, systemEntry.open, systemEntry.resolved, isResolved);

        auto foundPage = department.pageAt.find(pageKey);
        if (foundPage == department.pageAt.end()) {
            foundPage = department.pageAt.emplace(pageKey, int(department.pages.size())).first;
            department.pages.push_back({title, ref.path, kjson::textOrJson(f.og), 0, 0, 0, 0});
        }
        adr::Page &page = department.pages[size_t(foundPage->second)];
        adr::count(page.total, page.open, page.resolved, isResolved);
        // A page adds the minutes of open rows as well, unlike the department sum below.
        page.minutes += minutes;

        // Rows without a time stay out of both sum and count, so they do not pull the average
        // down.
        if (isResolved && minutes > 0) {
            department.minutes += minutes;
            department.measured += 1;
            overallMinutes += minutes;
            overallMeasured += 1;
        }
        considered += 1;
        if (read.number(f.oc) == 1.0)
            classified += 1;
    }

    const double hourRate = kjson::real(kjson::at(labor, "hour_rate"));
    double openTotal = 0;
    double forecastTotal = 0;
    // Keeps the total as a plain number beside the JSON, so departments can be sorted without
    // reading it back.
    struct Finished {
        double total = 0;
        kjson::Object entry;
    };
    std::vector<Finished> finished;
    finished.reserve(departments.size());
    for (size_t d = 0; d < departments.size(); ++d) {
        adr::Department &department = departments[d];
        adr::sortByTotal(department.pages);
        kjson::Array pages;
        pages.reserve(department.pages.size());
        for (const adr::Page &page : department.pages) {
            kjson::Object entry;
            entry.emplace("label", kjson::jstr(page.label));
            entry.emplace("url", kjson::jstr(page.url));
            entry.emplace("area", kjson::jstr(page.area));
            entry.emplace("total", page.total);
            entry.emplace("open", page.open);
            entry.emplace("resolved", page.resolved);
            entry.emplace("minutes", page.minutes);
            entry.emplace("rate", adr::percent(page.resolved, page.total));
            pages.emplace_back(std::move(entry));
        }

        // `history` grows only as far as the highest id index that had a countable row, so a
        // department may lie beyond its end.
        if (const size_t id = size_t(departmentIds[d]); id < history.size()) {
            for (const auto &[system, all] : history[id].systems) {
                auto foundSystem = department.systemAt.find(system);
                if (foundSystem == department.systemAt.end()) {
                    foundSystem =
                        department.systemAt.emplace(system, int(department.systems.size())).first;
                    // A system met only outside the period is still listed, with zero counts and
                    // its history total.
                    department.systems.push_back(
                        {read.trimmed.texts[size_t(system)], 0, 0, 0, std::nullopt});
                }
                department.systems[size_t(foundSystem->second)].totalAll = all;
            }
        }
        // Sorting has to wait until the history is merged, since `systemAt` points at positions
        // from before the sort.
        adr::sortByTotal(department.systems);
        kjson::Array systems;
        systems.reserve(department.systems.size());
        for (const adr::System &system : department.systems) {
            kjson::Object entry;
            entry.emplace("name", kjson::jstr(system.name));
            entry.emplace("total", system.total);
            entry.emplace("open", system.open);
            entry.emplace("resolved", system.resolved);
            entry.emplace("total_all", system.totalAll.value_or(system.total));
            systems.emplace_back(std::move(entry));
        }

        // The department's own average comes first, then the average over all departments, then 0
        // when no row was measured.
        double average = 0;
        if (department.measured > 0)
            average = department.minutes / department.measured;
        else if (overallMeasured >= 1)
            average = overallMinutes / overallMeasured;
        kjson::Value forecast(nullptr);
        if (hourRate > 0) {
            // Time spent plus expected time for open rows, priced by the hour. With 120 minutes
            // over 2 measured rows the average is 60; 3 open rows add 180, and 300 minutes at a
            // rate of 40 cost 200. Without a positive rate the entry stays null.
            const double cost = (department.minutes + department.open * average) / 60.0 * hourRate;
            forecast = cost;
            forecastTotal += cost;
        }
        openTotal += department.open;

        kjson::Object entry;
        entry.emplace("id", kjson::jstr(department.id));
        entry.emplace("name", kjson::jstr(department.name));
        entry.emplace("total", department.total);
        entry.emplace("open", department.open);
        entry.emplace("resolved", department.resolved);
        entry.emplace("minutes", department.minutes);
        entry.emplace("measured", department.measured);
        entry.emplace("pages", std::move(pages));
        entry.emplace("systems", std::move(systems));
        // Counts the department's own vector, which is still intact; the move above emptied only
        // the JSON array.
        entry.emplace("page_count", qint64(department.pages.size()));
        entry.emplace("rate", adr::percent(department.resolved, department.total));
        entry.emplace("forecast_cost", std::move(forecast));
        finished.push_back({department.total, std::move(entry)});
    }
    adr::sortByTotal(finished);
    kjson::Array list;
    list.reserve(finished.size());
    for (Finished &department : finished)
        list.emplace_back(std::move(department.entry));

    kjson::Object totals;
    totals.emplace("open", openTotal);
    totals.emplace("coverage", adr::percent(classified, considered));
    // Stays 0 without a positive hour rate, where the departments carry null.
    totals.emplace("forecast_cost", forecastTotal);
    // Copied as received, not as the number used for the costs; a missing key gives null.
    totals.emplace("hour_rate", adr::copyOrNull(labor, "hour_rate"));
    totals.emplace("hour_rate_source", adr::copyOrNull(labor, "source"));

    kjson::Object report;
    report.emplace("departments", std::move(list));
    report.emplace("totals", std::move(totals));
    return report;
}

} // namespace area::finance
