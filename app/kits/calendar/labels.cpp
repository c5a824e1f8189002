/*
 * Reads the kit's label file from the Qt resources once, into one table per language, and answers
 * every text query from those tables. A KCalLabels holds nothing but a pointer to one of them, so
 * copies are cheap and share the same texts. Plain texts are direct lookups by key; times, counts
 * and titles take a pattern from the table and have its "{name}" places filled in. If the file
 * cannot be opened, the tables still exist with their language codes, and the texts come out
 * empty.
 */
#include "kits/calendar/calendar.h"

#include "core/json.h"

#include <QFile>
#include <QHash>
#include <QList>

#include <array>

namespace kcal_detail {

struct LabelTable {
    QString lang;
    QHash<QString, QString> texts;
    QStringList months;   ///< January first, as stored (Portuguese in lower case)
    QStringList weekdays; ///< Sunday first
};

} // namespace kcal_detail

namespace {

using kcal_detail::LabelTable;

// The order is a contract: `of` and the default constructor pick a table by index, 0 for "pt" to 3
// for "ja". The count must match the four tables below.
constexpr std::array kLangs = {"pt", "en", "tl", "ja"};

const std::array<LabelTable, 4> &tables()
{
    // Filled on the first call and never changed after, so the addresses handed to KCalLabels stay
    // valid and concurrent first calls wait for the one that fills it.
    static const std::array<LabelTable, 4> all = [] {
        std::array<LabelTable, 4> out;
        QFile file(QStringLiteral(":/kits/calendar/labels.json"));
        std::optional<kjson::Value> doc;
        if (file.open(QIODevice::ReadOnly))
            doc = kjson::parse(file.readAll());
        for (size_t i = 0; i < kLangs.size(); ++i) {
            LabelTable &table = out[i];
            // Set before the checks below, so a language without an entry still reports its code.
            table.lang = QLatin1String(kLangs[i]);
            const kjson::Value *entry = doc ? kjson::at(*doc, kLangs[i]) : nullptr;
            const kjson::Object *members = kjson::obj(entry);
            if (!members)
                continue;
            for (const auto &member : *members) {
                const QString key = kjson::qstr(member.key());
                // Members that are not strings are passed over here; the month and weekday lists
                // are read separately below.
                if (member.value().is_string())
                    table.texts.insert(key, kjson::qstr(member.value().get_string()));
            }
            table.months = kjson::strings(kjson::at(*entry, "months"));
            table.weekdays = kjson::strings(kjson::at(*entry, "weekdays"));
        }
        return out;
    }();
    return all;
}

// At least two digits: 5 gives "05", 12 stays "12", and a longer number keeps all its digits.
QString pad2(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Raises just the first character: "março" becomes "Março", while "3月" stays as it is.
QString cap(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

/// Replaces each "{name}" of `pattern` by its value.
QString fill(QString pattern, std::initializer_list<std::pair<const char *, QString>> values)
{
    // The braces are part of the match and case counts, so "h" leaves "{HH}" alone and "month"
    // leaves "{Month}" alone. A value the pattern does not use has no effect, which lets callers
    // pass more than one language needs.
    for (const auto &[name, value] : values)
        pattern.replace(QLatin1Char('{') + QLatin1String(name) + QLatin1Char('}'), value);
    return pattern;
}

} // namespace

KCalLabels::KCalLabels() : KCalLabels(&tables()[3]) {}

// The table is not owned; it is one of the static ones from `tables`.
KCalLabels::KCalLabels(const LabelTable *table) : m_table(table) {}

KCalLabels KCalLabels::of(const QString &code)
{
    const QString lower = code.toLower();
    const auto &all = tables();
    // Matching by prefix lets a region suffix through: "pt-BR" and "PT_pt" both end here.
    if (lower.startsWith(QLatin1String("pt")))
        return KCalLabels(&all[0]);
    if (lower.startsWith(QLatin1String("en")))
        return KCalLabels(&all[1]);
    if (lower.startsWith(QLatin1String("tl")) || lower.startsWith(QLatin1String("fil")))
        return KCalLabels(&all[2]);
    return KCalLabels(&all[3]);
}

QString KCalLabels::lang() const
{
    return m_table->lang;
}

QString KCalLabels::text(const char *key) const
{
    // An unknown key gives an empty string and no error, so a misspelt key shows up as a blank
    // text.
    return m_table->texts.value(QLatin1String(key));
}

QString KCalLabels::time(QTime t) const
{
    const int h = t.hour();
    // The twelve-hour clock of the time texts reads midnight as 0 and noon as 12.
    const int h12 = h > 12 ? h - 12 : h;
    // Both clocks are supplied and the language's pattern chooses. For 13:45 the values are HH
    // "13", MM "45", h "1" and the "pm" text.
    return fill(text("timeText"), {{"HH", pad2(h)},
                                   {"MM", pad2(t.minute())},
                                   {"h", QString::number(h12)},
                                   {"ampm", text(h >= 12 ? "pm" : "am")}});
}

// Hour 0 gives h "12" with "am", 12 gives "12" with "pm", and 13 gives "1" with "pm".
QString KCalLabels::hour(int h) const
{
    // The hour rows read midnight as 12, unlike the time texts.
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    return fill(
        text("hourText"),
        {{"HH", pad2(h)}, {"h", QString::number(h12)}, {"ampm", text(h >= 12 ? "pm" : "am")}});
}

QString KCalLabels::weekdayShort(int index) const
{
    // Wraps any index into 0 to 6, negative ones too: 7 gives 0, and -1 gives (-1 + 7) % 7 = 6.
    return m_table->weekdays.value(((index % 7) + 7) % 7);
}

// This and the plain getters down to `scopeLegend` use their own name as the key, so the names in
// the data file must follow them.
QString KCalLabels::workday() const
{
    return text("workday");
}

QString KCalLabels::day() const
{
    return text("day");
}
QString KCalLabels::week() const
{
    return text("week");
}
QString KCalLabels::month() const
{
    return text("month");
}
QString KCalLabels::list() const
{
    return text("list");
}
QString KCalLabels::year() const
{
    return text("year");
}
QString KCalLabels::today() const
{
    return text("today");
}
QString KCalLabels::prev() const
{
    return text("prev");
}
QString KCalLabels::next() const
{
    return text("next");
}
QString KCalLabels::allDay() const
{
    return text("allDay");
}
QString KCalLabels::emptyMonth() const
{
    return text("emptyMonth");
}
QString KCalLabels::holidayLegend() const
{
    return text("holidayLegend");
}
QString KCalLabels::itemsLegend() const
{
    return text("itemsLegend");
}
QString KCalLabels::scopeInternal() const
{
    return text("scopeInternal");
}
QString KCalLabels::scopeVisitor() const
{
    return text("scopeVisitor");
}
QString KCalLabels::scopeExternal() const
{
    return text("scopeExternal");
}
QString KCalLabels::scopeInternalShort() const
{
    return text("scopeInternalShort");
}
QString KCalLabels::scopeVisitorShort() const
{
    return text("scopeVisitorShort");
}
QString KCalLabels::scopeExternalShort() const
{
    return text("scopeExternalShort");
}
QString KCalLabels::scopeVisitorLegend() const
{
    return text("scopeVisitorLegend");
}
QString KCalLabels::scopeLegend() const
{
    return text("scopeLegend");
}

QString KCalLabels::monthName(int month) const
{
    // Month 1 is at index 0. A month outside 1 to 12 finds no entry and gives an empty string.
    return cap(m_table->months.value(month - 1));
}

QString KCalLabels::firstOfMonth(QDate date) const
{
    const QString stored = m_table->months.value(date.month() - 1);
    // "mon3" is cut from the name as stored, without capitalising: "março" gives "mar".
    return fill(text("firstOfMonth"),
                {{"mon3", stored.left(3)}, {"m", QString::number(date.month())}});
}

QString KCalLabels::items(int n) const
{
    // Exactly 1 takes the singular pattern; 0 takes the plural one.
    return fill(text(n == 1 ? "itemOne" : "itemMany"), {{"n", QString::number(n)}});
}

QString KCalLabels::visitorCount(int n) const
{
    return fill(text(n == 1 ? "personOne" : "personMany"), {{"n", QString::number(n)}});
}

QString KCalLabels::title(QStringView kind, QDate date, std::optional<QDate> weekStart) const
{
    const QString y = QString::number(date.year());
    if (kind == QLatin1String("year"))
        return fill(text("titleYear"), {{"y", y}});
    if (kind == QLatin1String("week")) {
        // Without a `weekStart` the seven days begin at `date` itself; it is not moved back to the
        // start of its week.
        const QDate first = weekStart.value_or(date);
        const QDate last = first.addDays(6);
        // Each end carries its own month, as a week can cross into the next: from 28 April the
        // values are 04, 28, 05 and 04.
        return fill(text("titleWeek"), {{"mm1", pad2(first.month())},
                                        {"dd1", pad2(first.day())},
                                        {"mm2", pad2(last.month())},
                                        {"dd2", pad2(last.day())}});
    }
    // Shared by the day and month titles. The name is offered as stored and capitalised, so each
    // pattern can take the form its language needs.
    const QString stored = m_table->months.value(date.month() - 1);
    const std::initializer_list<std::pair<const char *, QString>> values = {
        {"y", y},
        {"mm", pad2(date.month())},
        {"dd", pad2(date.day())},
        {"d", QString::number(date.day())},
        {"month", stored},
        {"Month", cap(stored)},
        {"wd", weekdayShort(date.dayOfWeek() % 7)},
    };
    return fill(text(kind == QLatin1String("day") ? "titleDay" : "titleMonth"), values);
}
