#pragma once

#include "core/json.h"
#include "nav/screen_args.h"
#include "screens/management/model/v19_values.h"

#include <QList>
#include <QString>

#include <optional>
#include <tuple>

/// One day of the web site's chat assistant as the site report page describes it: the day's
/// key figures, its conversations by language and department, the insight and the
/// conversations themselves, with the days the report steps to. Widget-free; every value goes
/// through the management readers. Value types; any thread.
namespace area::management {

/// The site report page's address (`endpoints::kSiteReportPage`).
[[nodiscard]] QString siteReportEndpoint();

/// The arguments of the site report: the day to show ("YYYY-MM-DD"; any other text lets the
/// server choose).
struct SiteReportArgs {
    static constexpr const char *kScreen = "SiteReportScreen";
    QString date;

    static constexpr auto fields()
    {
        return std::tuple{kargs::text(&SiteReportArgs::date, "date", "date")};
    }
    [[nodiscard]] static SiteReportArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<SiteReportArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// Whether `text` has the form of a day: four digits, "-", two digits, "-", two digits.
[[nodiscard]] bool siteDayShaped(const QString &text);
/// The day `delta` calendar days after `date` as "YYYY-MM-DD"; nothing when `date` is not a
/// calendar day of that form, or the result falls outside the years 1 to 9999.
[[nodiscard]] std::optional<QString> siteShiftDay(const QString &date, int delta);
/// The query of a day: `date` when it is not empty, else nothing (the server chooses).
[[nodiscard]] kjson::Object siteReportQuery(const QString &date);

/// A count of the day's breakdown: a language code or a department, and its conversations.
struct SiteReportCount {
    QString key;
    qint64 count = 0;
};

/// One conversation of the day.
struct SiteConversation {
    /// The visitor and the company, the non-empty ones joined by " · ", else "#" and the id.
    QString title;
    /// The summary, else the first message.
    QString subtitle;
    /// Only the JSON value true counts for the three flags.
    bool lead = false;
    bool handoff = false;
    bool aiOnly = false;
    QString locale;
    qint64 messages = 0;
    QString assigned;
    /// Hours and minutes of `created_at` (its characters 12 to 16) when it has 16 or more
    /// characters, else "".
    QString time;
};

/// The page (GET with `date`, or without it for the server's choice).
struct SiteReportPage {
    QString date;
    QString today;
    QString yesterday;
    V19Labels labels;
    qint64 total = 0;
    qint64 leads = 0;
    QString leadRate;
    qint64 handoffs = 0;
    QString handoffRate;
    qint64 aiOnly = 0;
    QString aiRate;
    QString error;
    QString insight;
    QList<SiteReportCount> byLang;
    QList<SiteReportCount> byDept;
    QList<SiteConversation> conversations;
    QString webUrl;

    /// The day before (-1) or after (+1) the page's day; nothing when the page's day is not a
    /// calendar day.
    [[nodiscard]] std::optional<QString> stepped(int delta) const;
    /// Whether the forward arrow works: the page's day is a calendar day that sorts before
    /// `today`.
    [[nodiscard]] bool canStepForward() const;

    /// Every key is read tolerantly: nothing in the answer fails the page.
    [[nodiscard]] static SiteReportPage fromJson(const kjson::Object &answer);
};

} // namespace area::management
