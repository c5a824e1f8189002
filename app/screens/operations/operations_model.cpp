/*
 * Turns server texts into colours, keeps the query of the cases screen, and computes the sizes of
 * the table and the schedule bars. The query is the part with state: it starts from defaults and
 * route arguments, is changed by the user's actions, and takes in each answer through merge() so
 * that the next request continues from what the server reported.
 */
#include "screens/operations/operations_model.h"

#include "screens/operations/ops_palette.h"

#include <algorithm>

namespace opsmodel {

QColor color(const kjson::Value *value)
{
    return colorOfText(kjson::str(value));
}

// "#1E90FF" becomes 1E90FF and gives red 30, green 144, blue 255. Short forms such as "#abc" and
// forms with alpha fail the length test and give the teal.
QColor colorOfText(QString text)
{
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        text.remove(hash, 1);
    const bool hex = text.size() == 6 && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
                         return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f');
                     });
    if (!hex)
        return ops::kCaseTeal;
    const uint rgb = text.toUInt(nullptr, 16);
    return QColor(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF);
}

QColor flowTone(const QString &tone)
{
    // A word the tone map does not know keeps the case teal.
    const std::optional<KToneKind> kind = kToneKindIfKnown(tone);
    return kind ? ops::kFlowTones.of(*kind).fg : ops::kCaseTeal;
}

Query::Query(const kjson::Object &args)
{
    m_values["view"] = "list";
    m_values["hide_closed"] = "0";
    m_values["page"] = 1;
    for (const auto &entry : args)
        m_values[entry.key()] = entry.value();
}

QString Query::text(std::string_view key) const
{
    return kjson::str(kjson::at(m_values, key));
}

void Query::set(std::string_view key, kjson::Value value)
{
    m_values[key] = std::move(value);
}

void Query::merge(const kjson::Object &answer)
{
    if (const kjson::Object *filters = kjson::obj(kjson::at(answer, "filters"))) {
        for (const auto &entry : *filters)
            m_values[entry.key()] = entry.value();
    }
    for (const char *key : {"view", "page"}) {
        // A null counts as absent. The old value is erased, not kept, so the query does not claim
        // a view or page the answer did not confirm.
        if (const kjson::Value *value = kjson::at(answer, key); value && !value->is_null())
            m_values[key] = *value;
        else
            m_values.erase(key);
    }
}

void Query::reset()
{
    // Read before the clear, which would otherwise lose it.
    const QString view = text("view");
    m_values.clear();
    m_values["view"] = kjson::jstr(view);
    m_values["hide_closed"] = "0";
    m_values["page"] = 1;
}

std::optional<QRect> scheduleBar(qint64 first, qint64 last, int days)
{
    if (first <= 0 || last < first || first > days)
        return std::nullopt;
    // Days 30 to 40 in a track of 31 end at day 31: the bar starts at 29 * 30 = 870 and is 2 * 30
    // = 60 wide.
    const qint64 end = std::min<qint64>(last, days);
    return QRect(int(first - 1) * kDayWidth, 4, int(end - first + 1) * kDayWidth, 26);
}

int tableWidth(int available, qreal scale)
{
    return qRound(std::max(available, kTableMinWidth) * scale);
}

std::array<int, 9> tableColumnWidths(int available, qreal scale)
{
    std::array<int, 9> widths{};
    for (std::size_t i = 0; i < kTableColumns.size(); ++i) {
        // Base 0 marks the flexible column: it gets 204 at the minimum width of 1150 and 454 at
        // 1400, before scaling.
        const int base = kTableColumns[i].base ? kTableColumns[i].base
                                               : std::max(available, kTableMinWidth) - 946;
        widths[i] = qRound(base * scale);
    }
    return widths;
}

std::pair<QString, QString> nextSort(const QString &sortBy, const QString &sortDir,
                                     const QString &key)
{
    if (sortBy != key)
        return {key, QStringLiteral("asc")};
    return {key, sortDir == u"asc" ? QStringLiteral("desc") : QStringLiteral("asc")};
}

} // namespace opsmodel
