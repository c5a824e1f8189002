/*
 * Turns the operations board's keys, times, counts and heights into label text, item counts,
 * colours and icons, drawing nothing itself. Two small chains run through it: the layout table
 * decides how many rows fit a given height, and the icon table serves both single lookups and the
 * whole strip. The other functions stand alone, mostly matching a string key exactly and falling
 * back to a neutral result when it is unknown. The only state is function-local tables, filled on
 * first use and only read afterwards, so no call has to come before another.
 */
#include "kits/tv_boards/operations_logic.h"

#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/pieces.h"

#include <QHash>

#include <cmath>

namespace tvb_operations {

// A name the icon lookup does not know yields the same glyph as an unknown key in `domainIcon`, so
// a misspelt name here shows a circle instead of failing.
VaduIcon fa(const char *name)
{
    return Fa::icon(QString::fromLatin1(name)).value_or(VaduIcon{0xF111});
}

/// The domain icon table: the operations board's icon keys and their glyphs.
const QHash<QString, VaduIcon> &domainIcons()
{
    static const QHash<QString, VaduIcon> table{
        {"calendar", fa("calendar-days")}, {"factory", fa("industry")},
        {"cleaning", fa("broom")},         {"announcement", fa("bullhorn")},
        {"people", fa("users")},           {"agents", fa("robot")},
        {"ai-usage", fa("brain")},         {"finance-month", fa("chart-line")},
        {"tasks", fa("list-check")},       {"time-task", fa("business-time")},
        {"zangyo-limit", fa("stopwatch")}, {"reports", fa("bug")},
    };
    return table;
}

} // namespace tvb_operations

namespace tvol = tvb_operations;

// Reads the date exactly as `jst` carries it, without converting time zones, so the caller must
// pass a time already in the wanted zone. Only the exact codes "jp" and "pt" are matched; "ja",
// for example, gets the English form.
QString tvb::operations::dateLabel(const QDateTime &jst, const QString &lang)
{
    const QDate d = jst.date();
    // Qt counts weekdays from Monday = 1 and months from 1, hence the minus one for the lists. An
    // invalid date gives 0 for both, so the index is -1 and `value` returns an empty string, where
    // `at` or `[]` would be out of range.
    const int w = d.dayOfWeek() - 1;
    const int m = d.month() - 1;
    if (lang == u"jp") {
        static const QStringList days = {"月", "火", "水", "木", "金", "土", "日"};
        return QString::number(d.month()) + QStringLiteral("月") + tvb::two(d.day()) +
               QStringLiteral("日(") + days.value(w) + QLatin1Char(')');
    }
    if (lang == u"pt") {
        static const QStringList days = {"seg.", "ter.", "qua.", "qui.", "sex.", "sáb.", "dom."};
        static const QStringList months = {"jan.", "fev.", "mar.", "abr.", "mai.", "jun.",
                                           "jul.", "ago.", "set.", "out.", "nov.", "dez."};
        return days.value(w) + QStringLiteral(", ") + tvb::two(d.day()) + QStringLiteral(" de ") +
               months.value(m);
    }
    static const QStringList days = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return days.value(w) + QStringLiteral(", ") + months.value(m) + QLatin1Char(' ') +
           tvb::two(d.day());
}

QString tvb::operations::clockText(const QDateTime &jst)
{
    const QTime t = jst.time();
    return tvb::two(t.hour()) + QLatin1Char(':') + tvb::two(t.minute()) + QLatin1Char(':') +
           tvb::two(t.second());
}

QString tvb::operations::positionText(int index, int slides, const QString &name)
{
    // The overview takes position 1, so domain index 0 is slide 2 and index 1 is slide 3.
    const int number = index < 0 ? 1 : index + 2;
    return QString::number(number) + QStringLiteral(" / ") + QString::number(slides) +
           QStringLiteral(" · ") + name;
}

qint64 tvb::operations::secondsLeft(qint64 endsMs, qint64 nowMs)
{
    const qint64 left = endsMs - nowMs;
    if (left <= 0)
        return 0;
    // Rounds up, so the countdown reaches 0 only once the time is up: 3000 ms left gives 3, 3001
    // gives 4 and 1 gives 1.
    return (left + 999) / 1000;
}

double tvb::operations::progress(qint64 endsMs, qint64 nowMs, qint64 periodMs)
{
    // Without a positive period there is nothing to divide by, so the bar counts as full.
    if (periodMs <= 0)
        return 1;
    // With 6000 ms left of 10000 the result is 0.4. The clamp holds it at 1 after the end and at 0
    // when more than a whole period is left.
    return std::clamp(1.0 - double(endsMs - nowMs) / double(periodMs), 0.0, 1.0);
}

tvb::operations::ListLayout tvb::operations::listLayout(const QString &id)
{
    // Values follow the field order of `ListLayout`: most, row, gap, perRow, moreTile. An id not
    // listed gets the struct's defaults.
    static const QHash<QString, ListLayout> table{
        {"overview", {6, 62, 6, 2, false}},     {"factory", {6, 92, 6, 2, true}},
        {"people", {8, 92, 6, 2, false}},       {"agents", {8, 92, 6, 2, false}},
        {"cleaning", {8, 58, 5, 1, true}},      {"zangyo-limit", {7, 66, 5, 1, true}},
        {"reports", {8, 50, 5, 1, true}},       {"ai-usage", {8, 56, 5, 1, false}},
        {"finance-month", {6, 57, 7, 1, true}}, {"tasks", {8, 62, 6, 1, true}},
        {"time-task", {8, 62, 6, 1, true}},
    };
    return table.value(id, ListLayout{});
}

tvb::operations::Shown tvb::operations::shown(const QString &id, qsizetype count, qreal height,
                                              bool absentPeople)
{
    const ListLayout layout = listLayout(id);
    // From here `x` is the height left for rows. The finance chart and the absence strip each take
    // their own height plus one gap, and the reduced value is returned as `room`.
    qreal x = height;
    if (id == u"finance-month")
        x -= layout.gap + 108;
    if (id == u"people" && absentPeople)
        x -= layout.gap + 40;
    // n rows need only n - 1 gaps, so one gap is added to the height before dividing. For "tasks"
    // at 300 high, (300 + 6) / 68 is 4.5, giving 4 rows.
    qint64 rows = qint64(std::floor((x + layout.gap) / (layout.row + layout.gap)));
    // Also catches a negative result, when the deductions exceed the height, which would otherwise
    // make the item count negative.
    if (rows < 1)
        rows = 0;
    qint64 t = std::min<qint64>({layout.most, count, rows * layout.perRow});
    const bool more = layout.moreTile && t < count;
    if (more && t > 0) {
        const qint64 lines = (t + layout.perRow - 1) / layout.perRow;
        // The more tile needs 44 below the rows. Continuing with 10 tasks at 300: 4 * 68 + 44 =
        // 316 does not fit, so 3 items stay. Dropping one row is enough because every row height
        // in the table exceeds 44; a shorter row would break that.
        if (qreal(lines) * (layout.row + layout.gap) + 44 > x)
            t = std::max<qint64>(0, t - layout.perRow);
    }
    return {int(t), more, x};
}

std::pair<QColor, QColor> tvb::operations::summaryTone(const QString &key)
{
    const QColor blue(boards_style::kSummaryToneBlueLavender), blueInk(0x1D, 0x4E, 0xD8);
    const QColor red(boards_style::kSummaryToneRedMistyRose), redInk(0xB9, 0x1C, 0x1C);
    const QColor violet(boards_style::kSummaryToneVioletLavender), violetInk(0x6D, 0x28, 0xD9);
    const QColor amber(boards_style::kSummaryToneAmberLemonChiffon), amberInk(0xA1, 0x62, 0x07);
    const QColor green(boards_style::kSummaryToneGreenHoneydew), greenInk(0x15, 0x80, 0x3D);
    // Several keys share a pair on purpose of tone: "queue", "cleaning_not_done" and
    // "finance_outflow" are all red. The table keeps its own copies of the colours from the first
    // call.
    static const QHash<QString, std::pair<QColor, QColor>> tones{
        {"in_progress", {blue, blueInk}},
        {"queue", {red, redInk}},
        {"awaiting_confirmation", {violet, violetInk}},
        {"triaged", {amber, amberInk}},
        {"cleaning_done", {green, greenInk}},
        {"cleaning_pending", {amber, amberInk}},
        {"cleaning_not_done", {red, redInk}},
        {"ai_calls", {blue, blueInk}},
        {"ai_users", {green, greenInk}},
        {"ai_tokens", {violet, violetInk}},
        {"ai_cost",
         {QColor(boards_style::kSummaryToneAiCostMistyRose),
          QColor(boards_style::kSummaryToneAiCostCrimson)}},
        {"finance_inflow", {green, greenInk}},
        {"finance_outflow", {red, redInk}},
        {"finance_net", {blue, blueInk}},
        {"finance_margin",
         {QColor(boards_style::kSummaryToneFinanceMarginLightCyan),
          QColor(boards_style::kSummaryToneFinanceMarginTeal)}},
    };
    return tones.value(key, {QColor(boards_style::kSummaryToneAliceBlue),
                             QColor(boards_style::kSummaryToneDarkSlateGray)});
}

QColor tvb::operations::statusColor(const QString &status, bool factory)
{
    // "alert" is the accent here, not the danger the program's words make of it.
    const KToneKind kind = status == u"active"     ? KToneKind::Success
                           : status == u"danger"   ? KToneKind::Danger
                           : status == u"alert"    ? KToneKind::Accent
                           : status == u"departed" ? KToneKind::Severe
                           : status == u"pending"  ? KToneKind::Warning
                                                   : KToneKind::Neutral;
    const KToneMap &tones =
        factory ? boards_style::kFactoryStatusTones : boards_style::kStatusTones;
    // Only the foreground of the tone is used. Unlisted words, "idle" and "ok" among them, come
    // out neutral.
    return tones.of(kind).fg;
}

bool tvb::operations::statusGlows(const QString &status)
{
    // An unknown or empty status therefore glows too, though in the neutral colour.
    return status != u"idle" && status != u"ok";
}

double tvb::operations::divergingFraction(double value, double scale)
{
    // Written as `!(value > 0)` rather than `value <= 0` so that NaN is rejected as well; the same
    // form guards the scale.
    if (!(value > 0) || !std::isfinite(value) || !(scale > 0))
        return 0;
    double p = value / scale * 100;
    p = std::min(p, 100.0);
    // Keeps a tiny positive value visible: 1 on a scale of 200 is 0.5 %, raised to 3 % and
    // returned as 0.03, while 300 on that scale is capped at 1.
    p = std::max(3.0, p);
    return p / 100;
}

VaduIcon tvb::operations::domainIcon(const QString &key)
{
    return tvol::domainIcons().value(key, VaduIcon{0xF111});
}

QList<VaduIcon> tvb::operations::stripIcons()
{
    QList<VaduIcon> icons{VaduIcon{0xF009}};
    // The order here is the order on the strip. Each key must match one in `domainIcons` exactly,
    // or its place shows the fallback circle. The table's "calendar" and "announcement" are not
    // part of the strip.
    for (const char *key : {"factory", "cleaning", "people", "agents", "ai-usage", "finance-month",
                            "tasks", "time-task", "zangyo-limit", "reports"})
        icons.append(domainIcon(QLatin1String(key)));
    return icons;
}

const char *tvb::operations::overtimePendingLabel(qint64 count)
{
    // Zero takes the plural. The result is a label key, not display text, and points to a literal
    // that needs no freeing.
    return count == 1 ? "zangyoPending" : "zangyoPendingPlural";
}

std::pair<QColor, QColor> tvb::operations::rankTone(qint64 rank)
{
    const QColor white(boards_style::kRankToneWhiteWhite);
    switch (rank) {
    case 1:
        return {QColor(boards_style::kRankToneChocolate), white};
    case 2:
        return {QColor(boards_style::kRankToneSlateGray), white};
    case 3:
        return {QColor(boards_style::kRankToneSienna), white};
    // Ranks from 4 on, and any below 1, get dark text on a light badge, the reverse of the white
    // numbers above.
    default:
        return {QColor(boards_style::kRankToneAliceBlue), QColor(boards_style::kRankToneSlateGray)};
    }
}

std::pair<QColor, QColor> tvb::operations::factoryStateTone(const QString &key)
{
    // Keys are compared exactly, case included; anything else is neutral.
    const KToneKind kind = key == u"in_progress" ? KToneKind::Accent
                           : key == u"paused"    ? KToneKind::Warning
                           : key == u"done"      ? KToneKind::Success
                                                 : KToneKind::Neutral;
    const KToneColors &tone = boards_style::kFactoryStateTones.of(kind);
    return {tone.bg, tone.fg};
}

std::pair<QColor, QColor> tvb::operations::reportTone(const QString &key)
{
    const KToneKind kind = key == u"new"                     ? KToneKind::Danger
                           : key == u"in_progress"           ? KToneKind::Accent
                           : key == u"triaged"               ? KToneKind::Warning
                           : key == u"awaiting_confirmation" ? KToneKind::Info
                                                             : KToneKind::Neutral;
    const KToneColors &tone = boards_style::kReportTones.of(kind);
    return {tone.bg, tone.fg};
}

int tvb::operations::taskEntries(qreal height)
{
    // A height of 264 holds (264 - 36) / 76 = 3 entries, 263 only 2. Below 112 the result stays 1,
    // even though a full entry no longer fits.
    return std::max(1, int(std::floor((height - 36) / 76)));
}
