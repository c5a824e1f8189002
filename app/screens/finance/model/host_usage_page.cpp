/*
 * Turns the hosting report's answer into display-ready values: texts, table sections and one card
 * per service, with byte counts and percentages already worded. HostUsagePage::fromJson reads the
 * label table first, then the counts and sections, and builds the cards last, because
 * HostServiceCard::of looks up labels on the page being filled. After loading, the screen picks
 * its tables by key through sectionsOf and its wording through t and label.
 */
#include "screens/finance/model/host_usage_page.h"
#include "core/json_fields.h"
#include "core/json_read.h"

#include "screens/finance/model/ai_usage_page.h"
#include "screens/finance/model/dashboard_values.h"

#include <array>
#include <cmath>

namespace host_usage_page {

constexpr double kStep = 1024.0;
// Index of the last entry in kUnits; the two must change together.
constexpr int kLargestUnit = 4;
constexpr std::array<const char *, 5> kUnits = {"B", "KiB", "MiB", "GiB", "TiB"};

} // namespace host_usage_page

namespace area::finance {

QString hostBytes(double bytes)
{
    namespace hup = host_usage_page;
    double n = bytes;
    int unit = 0;
    // The unit limit keeps the index inside kUnits, however large the count. For 1572864 the loop
    // goes to 1536, then 1.5, and stops at unit 2: "1.5 MiB". A negative count fails the first
    // test and stays in B.
    while (n >= hup::kStep && unit < hup::kLargestUnit) {
        n /= hup::kStep;
        ++unit;
    }
    return dashboardFixed(n, unit == 0 ? 0 : 1) + QLatin1Char(' ') +
           QString::fromLatin1(hup::kUnits[size_t(unit)]);
}

QString hostPercent(double percent)
{
    // The figure is already in per cent and is not scaled: 12.5 gives "12.50%", not 1250.
    return dashboardFixed(percent, 2) + QLatin1Char('%');
}

HostUsagePage HostUsagePage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::rule(&HostUsagePage::texts, "texts", labelsOf),
                   kfield::anyText(&HostUsagePage::title, "title"),
                   kfield::anyText(&HostUsagePage::subtitle, "subtitle"),
                   kfield::anyText(&HostUsagePage::status, "status"),
                   kfield::anyText(&HostUsagePage::statusKey, "status_key"),
                   kfield::anyText(&HostUsagePage::generatedAt, "generated_at"),
                   kfield::anyText(&HostUsagePage::healthNote, "health_note"),
                   kfield::anyText(&HostUsagePage::lastSync, "last_sync")};
    HostUsagePage page = kfield::read<HostUsagePage>(answer, kFields);
    const kjson::Object counts = kjson::object(kjson::at(answer, "counts"));
    page.systems = kjson::real(kjson::at(counts, "systems"));
    page.containers = kjson::real(kjson::at(counts, "containers"));
    const kjson::Value *available = kjson::at(answer, "available");
    // A number 1 or the text "true" leaves this false.
    page.available = available && available->is_bool() && available->get_bool();
    for (const kjson::Object &entry : kjson::objects(kjson::at(answer, "sections"))) {
        static constexpr auto kHostSectionFields =
            std::tuple{kfield::anyText(&HostSection::key, "key"),
                       kfield::anyText(&HostSection::title, "title"),
                       kfield::anyText(&HostSection::hint, "hint")};
        HostSection section = kfield::read<HostSection>(entry, kHostSectionFields);
        if (const kjson::Value *columns = kjson::at(entry, "columns");
            columns && columns->is_array()) {
            // Each cell becomes text, whatever its JSON type, so headings keep their positions.
            for (const kjson::Value &cell : columns->get_array())
                section.columns.append(kjson::textOrJson(&cell));
        }
        if (const kjson::Value *rows = kjson::at(entry, "rows"); rows && rows->is_array()) {
            for (const kjson::Value &row : rows->get_array()) {
                // A row that is no list is skipped, but an empty list stays as an empty row. Cell
                // counts are not matched against columns, so code that shows a row must not assume
                // they are equal.
                if (!row.is_array())
                    continue;
                QStringList cells;
                for (const kjson::Value &cell : row.get_array())
                    cells.append(kjson::textOrJson(&cell));
                section.rows.append(cells);
            }
        }
        page.sections.append(std::move(section));
    }
    // The cards read their labels from `texts`, read above.
    for (const kjson::Object &service : kjson::objects(kjson::at(answer, "services")))
        page.services.append(HostServiceCard::of(service, page));
    return page;
}

QString HostUsagePage::t(std::string_view key) const
{
    return labelAt(texts, key);
}

QString HostUsagePage::label(const QString &key) const
{
    return texts.value(key);
}

QList<HostSection> HostUsagePage::sectionsOf(std::initializer_list<std::string_view> keys) const
{
    QList<HostSection> out;
    // The outer loop runs over the sections, which gives report order whatever the order of keys.
    // Two sections with the same key are both returned.
    for (const HostSection &section : sections) {
        // Held in a named variable because word points into its bytes; a view on a temporary would
        // dangle.
        const QByteArray key = section.key.toUtf8();
        const std::string_view word(key.constData(), size_t(key.size()));
        for (std::string_view wanted : keys) {
            if (word == wanted) {
                out.append(section);
                // Stops at the first match, so a key listed twice does not add the section twice.
                break;
            }
        }
    }
    return out;
}

HostServiceCard HostServiceCard::of(const kjson::Object &service, const HostUsagePage &page)
{
    HostServiceCard card;
    card.name = kjson::textOrJson(kjson::at(service, "name"));
    // "note" holds a label key, not wording, so page.texts must be filled before this call. With
    // no label for it the line starts with the separator.
    card.line = page.label(kjson::textOrJson(kjson::at(service, "note"))) + QStringLiteral(" · ") +
                kjson::textOrJson(kjson::at(service, "scale"));
    card.ramNow = hostBytes(kjson::real(kjson::at(service, "used")));
    card.ramHint = dashboardFixed(kjson::real(kjson::at(service, "ram_host_pct")), 2) +
                   QStringLiteral("% ") + page.t("host_ram_share");
    const kjson::Value *limited = kjson::at(service, "limited");
    // The limit is read only when the flag is the literal true; otherwise a "limit" that was sent
    // is ignored.
    card.ramCapacity = limited && limited->is_bool() && limited->get_bool()
                           ? hostBytes(kjson::real(kjson::at(service, "limit")))
                           : page.t("shared");
    card.cpu = hostPercent(kjson::real(kjson::at(service, "cpu")));
    card.disk = hostBytes(kjson::real(kjson::at(service, "disk")));
    return card;
}

} // namespace area::finance
