#include "screens/finance/model/host_usage_page.h"

#include "screens/finance/model/ai_usage_page.h"
#include "screens/finance/model/dashboard_values.h"

#include <array>
#include <cmath>

namespace host_usage_page {

constexpr double kStep = 1024.0;
constexpr int kLargestUnit = 4;
constexpr std::array<const char *, 5> kUnits = {"B", "KiB", "MiB", "GiB", "TiB"};

} // namespace host_usage_page

namespace area::finance {

QString hostBytes(const kjson::Value *value)
{
    namespace hup = host_usage_page;
    double n = dn(value);
    int unit = 0;
    while (n >= hup::kStep && unit < hup::kLargestUnit) {
        n /= hup::kStep;
        ++unit;
    }
    return dashboardFixed(n, unit == 0 ? 0 : 1) + QLatin1Char(' ') +
           QString::fromLatin1(hup::kUnits[size_t(unit)]);
}

QString hostPercent(const kjson::Value *value)
{
    return dashboardFixed(dn(value), 2) + QLatin1Char('%');
}

HostUsagePage HostUsagePage::fromJson(const kjson::Object &answer)
{
    HostUsagePage page;
    page.texts = dm(kjson::at(answer, "texts"));
    page.title = ds(kjson::at(answer, "title"));
    page.subtitle = ds(kjson::at(answer, "subtitle"));
    page.status = ds(kjson::at(answer, "status"));
    page.statusKey = ds(kjson::at(answer, "status_key"));
    page.generatedAt = ds(kjson::at(answer, "generated_at"));
    page.healthNote = ds(kjson::at(answer, "health_note"));
    page.lastSync = ds(kjson::at(answer, "last_sync"));
    const kjson::Object counts = dm(kjson::at(answer, "counts"));
    page.systems = dn(kjson::at(counts, "systems"));
    page.containers = dn(kjson::at(counts, "containers"));
    const kjson::Value *available = kjson::at(answer, "available");
    page.available = available && available->is_bool() && available->get_bool();
    for (const kjson::Object &entry : dl(kjson::at(answer, "sections"))) {
        HostSection section;
        section.key = ds(kjson::at(entry, "key"));
        section.title = ds(kjson::at(entry, "title"));
        section.hint = ds(kjson::at(entry, "hint"));
        if (const kjson::Value *columns = kjson::at(entry, "columns");
            columns && columns->is_array()) {
            for (const kjson::Value &cell : columns->get_array())
                section.columns.append(ds(&cell));
        }
        if (const kjson::Value *rows = kjson::at(entry, "rows"); rows && rows->is_array()) {
            for (const kjson::Value &row : rows->get_array()) {
                if (!row.is_array())
                    continue;
                QStringList cells;
                for (const kjson::Value &cell : row.get_array())
                    cells.append(ds(&cell));
                section.rows.append(cells);
            }
        }
        page.sections.append(std::move(section));
    }
    // The cards read their labels from `texts`, read above.
    for (const kjson::Object &service : dl(kjson::at(answer, "services")))
        page.services.append(HostServiceCard::of(service, page));
    return page;
}

QString HostUsagePage::t(std::string_view key) const
{
    return ds(kjson::at(texts, key));
}

QString HostUsagePage::label(const QString &key) const
{
    const QByteArray bytes = key.toUtf8();
    return t(std::string_view(bytes.constData(), size_t(bytes.size())));
}

QList<HostSection> HostUsagePage::sectionsOf(std::initializer_list<std::string_view> keys) const
{
    QList<HostSection> out;
    for (const HostSection &section : sections) {
        const QByteArray key = section.key.toUtf8();
        const std::string_view word(key.constData(), size_t(key.size()));
        for (std::string_view wanted : keys) {
            if (word == wanted) {
                out.append(section);
                break;
            }
        }
    }
    return out;
}

HostServiceCard HostServiceCard::of(const kjson::Object &service, const HostUsagePage &page)
{
    HostServiceCard card;
    card.name = ds(kjson::at(service, "name"));
    card.line = page.label(ds(kjson::at(service, "note"))) + QStringLiteral(" · ") +
                ds(kjson::at(service, "scale"));
    card.ramNow = hostBytes(kjson::at(service, "used"));
    card.ramHint = dashboardFixed(dn(kjson::at(service, "ram_host_pct")), 2) +
                   QStringLiteral("% ") + page.t("host_ram_share");
    const kjson::Value *limited = kjson::at(service, "limited");
    card.ramCapacity = limited && limited->is_bool() && limited->get_bool()
                           ? hostBytes(kjson::at(service, "limit"))
                           : page.t("shared");
    card.cpu = hostPercent(kjson::at(service, "cpu"));
    card.disk = hostBytes(kjson::at(service, "disk"));
    return card;
}

} // namespace area::finance
