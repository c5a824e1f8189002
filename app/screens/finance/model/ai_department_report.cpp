#include "screens/finance/model/ai_department_report.h"

#include "screens/finance/model/dashboard_values.h"

#include <QHash>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace ai_department_report {

using area::finance::dn;
using area::finance::ds;

constexpr qsizetype kTitleKeep = 40;
constexpr qsizetype kTitleLongest = 42;
constexpr qsizetype kDateLength = 10;
const QString kNoName = QStringLiteral("—");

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
    std::optional<double> totalAll;
};

struct Department {
    QString id;
    QString name;
    double total = 0;
    double open = 0;
    double resolved = 0;
    double minutes = 0;
    double measured = 0;
    std::vector<Page> pages;
    QHash<QString, int> pageAt;
    std::vector<System> systems;
    QHash<QString, int> systemAt;
};

/// The systems one department reported about over the whole history, in first-seen order.
struct History {
    std::vector<std::pair<QString, double>> systems;
    QHash<QString, int> at;
};

QString trimmedText(const kjson::Object &row, std::string_view key)
{
    return ds(kjson::at(row, key)).trimmed();
}

/// Halves away from zero; -0 written as 0.
double whole(double value)
{
    return std::round(value) + 0.0;
}

qint64 percent(double part, double total)
{
    if (total <= 0)
        return 0;
    return qint64(whole(part / total * 100.0));
}

QString departmentId(const kjson::Object &row)
{
    const double id = whole(dn(kjson::at(row, "odid")));
    return QString::number(id, 'f', 0);
}

bool resolved(const kjson::Object &row)
{
    QString word = trimmedText(row, "st").toLower();
    if (word == u"approved" || word == u"accepted" || word == u"implemented")
        word = QStringLiteral("adapted");
    else if (word == u"declined" || word == u"refused")
        word = QStringLiteral("rejected");
    else if (word == u"done" || word == u"completed" || word == u"closed")
        word = QStringLiteral("corrected");
    if (word == u"corrected" || word == u"adapted" || word == u"rejected")
        return true;
    return !trimmedText(row, "ra").isEmpty();
}

bool inPeriod(const kjson::Object &row, const QString &from, const QString &to)
{
    QString date = ds(kjson::at(row, "ca"));
    if (date.size() >= kDateLength)
        date.truncate(kDateLength);
    return from <= date && date <= to;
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
    if (path.startsWith(QLatin1String("/system/")))
        path = path.mid(7);
    cache.insert(head, path);
    return path;
}

/// The page's title: `pt` trimmed, else the last piece of the path without its extension (one
/// per path, `cache`), else "—"; then cut.
QString pageTitle(const kjson::Object &row, const QString &path, QHash<QString, QString> &cache)
{
    QString title = trimmedText(row, "pt");
    if (!title.isEmpty())
        return area::finance::aiReportTitleCut(title);
    const auto known = cache.constFind(path);
    if (known != cache.constEnd())
        return *known;
    const QStringList pieces = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.isEmpty()) {
        title = kNoName;
    } else {
        title = pieces.last();
        const qsizetype dot = title.lastIndexOf(QLatin1Char('.'));
        // A final extension: a dot followed by one or more characters, none a dot.
        if (dot >= 0 && dot < title.size() - 1)
            title.truncate(dot);
    }
    title = area::finance::aiReportTitleCut(title);
    cache.insert(path, title);
    return title;
}

void count(double &total, double &open, double &done, bool isResolved)
{
    total += 1;
    (isResolved ? done : open) += 1;
}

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

} // namespace ai_department_report

namespace area::finance {

QString aiReportTitleCut(const QString &title)
{
    namespace adr = ai_department_report;
    // A title of at most 42 UTF-16 units has at most 42 code points.
    if (title.size() <= adr::kTitleLongest)
        return title;
    qsizetype points = 0;
    qsizetype keepUnits = -1;
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title.at(i).isLowSurrogate() && i > 0 && title.at(i - 1).isHighSurrogate())
            continue;
        if (points == adr::kTitleKeep)
            keepUnits = i;
        ++points;
    }
    if (points <= adr::kTitleLongest)
        return title;
    return title.left(keepUnits) + QStringLiteral("…");
}

kjson::Object buildAiDepartmentReport(const QList<kjson::Object> &rows, const kjson::Object &labor,
                                      const kjson::Object &range)
{
    namespace adr = ai_department_report;
    const QString from = ds(kjson::at(range, "from"));
    const QString to = ds(kjson::at(range, "to"));

    // Each row's department id and system, read once for both passes.
    std::vector<QString> ids;
    std::vector<QString> named;
    ids.reserve(size_t(rows.size()));
    named.reserve(size_t(rows.size()));
    for (const kjson::Object &row : rows) {
        ids.push_back(adr::departmentId(row));
        named.push_back(adr::trimmedText(row, "os"));
    }

    // The history: every row with a department id and a system, in the period or not.
    QHash<QString, adr::History> history;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QString &id = ids[size_t(r)];
        const QString &system = named[size_t(r)];
        if (id == u"0" || system.isEmpty())
            continue;
        adr::History &entry = history[id];
        const auto found = entry.at.constFind(system);
        if (found == entry.at.constEnd()) {
            entry.at.insert(system, int(entry.systems.size()));
            entry.systems.emplace_back(system, 1.0);
        } else {
            entry.systems[size_t(*found)].second += 1;
        }
    }

    std::vector<adr::Department> departments;
    QHash<QString, int> departmentAt;
    double overallMinutes = 0;
    double overallMeasured = 0;
    double considered = 0;
    double classified = 0;
    QHash<QString, QString> paths;
    QHash<QString, QString> titles;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const kjson::Object &row = rows.at(r);
        if (!adr::inPeriod(row, from, to))
            continue;
        const QString &id = ids[size_t(r)];
        QString name = adr::trimmedText(row, "odn");
        if (name.isEmpty())
            name = adr::kNoName;
        const QString key = id + QLatin1Char(':') + name;
        auto foundDepartment = departmentAt.constFind(key);
        if (foundDepartment == departmentAt.constEnd()) {
            foundDepartment = departmentAt.insert(key, int(departments.size()));
            adr::Department fresh;
            fresh.id = id;
            fresh.name = name;
            departments.push_back(std::move(fresh));
        }
        adr::Department &department = departments[size_t(*foundDepartment)];
        const bool isResolved = adr::resolved(row);
        const double minutes = std::max(0.0, dn(kjson::at(row, "rm")));
        adr::count(department.total, department.open, department.resolved, isResolved);

        const QString path = adr::pagePath(ds(kjson::at(row, "pu")), paths);
        const QString title = adr::pageTitle(row, path, titles);
        const QString pageKey =
            path.isEmpty() || path == u"/" ? QStringLiteral("title:") + title : path;

        QString system = named[size_t(r)];
        if (system.isEmpty())
            system = adr::trimmedText(row, "og");
        if (system.isEmpty())
            system = QStringLiteral("BRISEL");
        auto foundSystem = department.systemAt.constFind(system);
        if (foundSystem == department.systemAt.constEnd()) {
            foundSystem = department.systemAt.insert(system, int(department.systems.size()));
            department.systems.push_back({system, 0, 0, 0, std::nullopt});
        }
        adr::System &systemEntry = department.systems[size_t(*foundSystem)];
        adr::count(systemEntry.total, systemEntry.open, systemEntry.resolved, isResolved);

        auto foundPage = department.pageAt.constFind(pageKey);
        if (foundPage == department.pageAt.constEnd()) {
            foundPage = department.pageAt.insert(pageKey, int(department.pages.size()));
            department.pages.push_back({title, path, ds(kjson::at(row, "og")), 0, 0, 0, 0});
        }
        adr::Page &page = department.pages[size_t(*foundPage)];
        adr::count(page.total, page.open, page.resolved, isResolved);
        page.minutes += minutes;

        if (isResolved && minutes > 0) {
            department.minutes += minutes;
            department.measured += 1;
            overallMinutes += minutes;
            overallMeasured += 1;
        }
        considered += 1;
        if (dn(kjson::at(row, "oc")) == 1.0)
            classified += 1;
    }

    const double hourRate = dn(kjson::at(labor, "hour_rate"));
    double openTotal = 0;
    double forecastTotal = 0;
    struct Finished {
        double total = 0;
        kjson::Object entry;
    };
    std::vector<Finished> finished;
    finished.reserve(departments.size());
    for (adr::Department &department : departments) {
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

        const auto known = history.constFind(department.id);
        if (known != history.constEnd()) {
            for (const auto &[name, all] : known->systems) {
                auto foundSystem = department.systemAt.constFind(name);
                if (foundSystem == department.systemAt.constEnd()) {
                    foundSystem = department.systemAt.insert(name, int(department.systems.size()));
                    department.systems.push_back({name, 0, 0, 0, std::nullopt});
                }
                department.systems[size_t(*foundSystem)].totalAll = all;
            }
        }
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

        double average = 0;
        if (department.measured > 0)
            average = department.minutes / department.measured;
        else if (overallMeasured >= 1)
            average = overallMinutes / overallMeasured;
        kjson::Value forecast(nullptr);
        if (hourRate > 0) {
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
    totals.emplace("forecast_cost", forecastTotal);
    totals.emplace("hour_rate", adr::copyOrNull(labor, "hour_rate"));
    totals.emplace("hour_rate_source", adr::copyOrNull(labor, "source"));

    kjson::Object report;
    report.emplace("departments", std::move(list));
    report.emplace("totals", std::move(totals));
    return report;
}

} // namespace area::finance
