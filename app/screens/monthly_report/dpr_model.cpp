#include "screens/monthly_report/dpr_model.h"
#include "core/json_read.h"

#include "screens/monthly_report/mr_palette.h"
#include "ui/theme/palette_table.h"

#include <QHash>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace dpr {

namespace {
const char *const kRouteKeys[] = {"department", "period", "date", "month", "year", "from", "to"};

Params dated(const QString &mode, const QString &day)
{
    Params out;
    out["period"] = kjson::jstr(mode);
    out["date"] = kjson::jstr(day);
    out["month"] = kjson::jstr(day.left(7));
    out["year"] = kjson::jstr(day.left(4));
    return out;
}

void put(Params &params, std::string_view key, const QString &value)
{
    params[key] = kjson::jstr(value);
}
} // namespace

Query::Query(const kjson::Object &args)
{
    for (const char *key : kRouteKeys) {
        const QString value = kjson::str(kjson::at(args, key));
        if (!value.isEmpty())
            put(m_values, key, value);
    }
}

kjson::Object Query::begin(const LoadInputs &inputs, const QString &snapshot)
{
    if (inputs.period) {
        Params kept;
        if (const kjson::Value *department = kjson::at(m_values, "department"))
            kept["department"] = *department;
        for (const auto &entry : *inputs.period)
            kept[entry.key()] = kjson::jstr(kjson::str(&entry.value()));
        m_values = std::move(kept);
    }
    if (inputs.department)
        put(m_values, "department", *inputs.department);
    kjson::Object request = m_values;
    if (inputs.keepSnapshot && !snapshot.isEmpty())
        request["snapshot"] = kjson::jstr(snapshot);
    return request;
}

void Query::apply(const area::monthly_report::DepartmentPerformancePage &page)
{
    put(m_values, "department", page.department);
    const QString &mode = page.period.mode;
    put(m_values, "period", mode);
    const std::pair<const char *, const QString &> kept[] = {
        {"date", page.period.date}, {"month", page.period.month}, {"year", page.period.year}};
    for (const auto &[key, value] : kept) {
        if (!value.isEmpty())
            put(m_values, key, value);
    }
    if (mode == u"custom") {
        put(m_values, "from", page.period.from);
        put(m_values, "to", page.period.last);
    }
}

std::optional<Params> modePeriod(const area::monthly_report::DepartmentPerformancePage &page,
                                 const QString &mode, QDate today)
{
    if (mode == page.period.mode)
        return std::nullopt;
    if (mode == u"custom") {
        const QString from = page.period.from;
        QString to = page.period.last;
        if (to.isEmpty())
            to = from;
        Params out;
        put(out, "period", mode);
        put(out, "from", from);
        put(out, "to", to);
        return out;
    }
    QString day = today.toString(Qt::ISODate);
    if (!page.period.isToday) {
        const QString &shown = page.period.date;
        const QString &todays = page.todayDate;
        if (!shown.isEmpty())
            day = shown;
        else if (!todays.isEmpty())
            day = todays;
    }
    return dated(mode, day);
}

Params dayPeriod(const area::monthly_report::DepartmentPerformancePage &page, QDate day)
{
    return dated(page.period.mode, day.toString(Qt::ISODate));
}

Params rangePeriod(QDate first, QDate last)
{
    Params out;
    put(out, "period", QStringLiteral("custom"));
    put(out, "from", first.toString(Qt::ISODate));
    put(out, "to", last.toString(Qt::ISODate));
    return out;
}

bool canPair(const area::monthly_report::DprBlock &block)
{
    const QString &type = block.type;
    if (type == u"chart" || type == u"compare")
        return true;
    if (type != u"card" || block.wide)
        return false;
    static const QStringList kKeys = {
        QStringLiteral("case_portfolio"), QStringLiteral("production"),
        QStringLiteral("operation"),      QStringLiteral("activity"),
        QStringLiteral("finance"),        QStringLiteral("client_issues")};
    const QString &key = block.key;
    return kKeys.contains(key) || key.startsWith(u"group_") || key.startsWith(u"biz_");
}

QList<QList<int>> layoutRows(const QList<area::monthly_report::DprBlock> &blocks, int width)
{
    QList<QList<int>> rows;
    for (int i = 0; i < blocks.size(); ++i) {
        if (width >= 900 && i + 1 < blocks.size() && canPair(blocks[i]) && canPair(blocks[i + 1]) &&
            blocks[i].type == blocks[i + 1].type) {
            rows.append({i, i + 1});
            ++i;
        } else {
            rows.append({i});
        }
    }
    return rows;
}

// The colour names the lines use, each with its tones; another name is blue.
constexpr KPaletteRow<KToneColors> kDprColours[] = {
    {u"green", kDprGreen},
    {u"amber", kDprAmber},
    {u"cyan", kDprCyan},
    {u"violet", kDprViolet},
};

KToneColors tone(const QString &word)
{
    return kPaletteOf(kDprColours, word, kDprBlue);
}

QColor hex(const QString &text)
{
    QString digits = text;
    const qsizetype hash = digits.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        digits.remove(hash, 1);
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (digits.size() != 6 || !ok ||
        std::any_of(digits.cbegin(), digits.cend(), [](QChar c) { return !isxdigit(c.unicode()); }))
        return kDprDefault;
    return QColor::fromRgba(0xFF000000u | value);
}

int colW(int n, int width)
{
    if (n <= 0)
        return 0;
    return std::max(0, (width - (n - 1) * 8) / n - 1);
}

QString iconName(const QString &word)
{
    static const QHash<QString, QString> kNames = {
        {QStringLiteral("industry"), QStringLiteral("factory")},
        {QStringLiteral("gears"), QStringLiteral("precision_manufacturing")},
        {QStringLiteral("laptop-code"), QStringLiteral("computer")},
        {QStringLiteral("comment-dots"), QStringLiteral("chat_bubble_outline")},
        {QStringLiteral("truck"), QStringLiteral("local_shipping")},
        {QStringLiteral("user-clock"), QStringLiteral("manage_history")},
        {QStringLiteral("bullhorn"), QStringLiteral("campaign")},
        {QStringLiteral("circle-info"), QStringLiteral("info")},
        {QStringLiteral("building"), QStringLiteral("apartment")},
        {QStringLiteral("location-crosshairs"), QStringLiteral("my_location")},
        {QStringLiteral("clock"), QStringLiteral("schedule")},
        {QStringLiteral("location-dot"), QStringLiteral("place")},
        {QStringLiteral("coins"), QStringLiteral("paid")},
        {QStringLiteral("credit-card"), QStringLiteral("credit_card")},
        {QStringLiteral("circle-check"), QStringLiteral("check_circle")},
        {QStringLiteral("store"), QStringLiteral("storefront")},
        {QStringLiteral("user-minus"), QStringLiteral("person_remove")},
        {QStringLiteral("yen-sign"), QStringLiteral("currency_yen")},
        {QStringLiteral("list-check"), QStringLiteral("checklist")},
        {QStringLiteral("boxes-stacked"), QStringLiteral("inventory_2")},
        {QStringLiteral("cart-shopping"), QStringLiteral("shopping_cart")},
        {QStringLiteral("sitemap"), QStringLiteral("account_tree")},
        {QStringLiteral("layer-group"), QStringLiteral("layers")},
        {QStringLiteral("user-pen"), QStringLiteral("edit_note")},
        {QStringLiteral("users"), QStringLiteral("groups")},
        {QStringLiteral("file-invoice"), QStringLiteral("request_quote")},
        {QStringLiteral("chart-line"), QStringLiteral("show_chart")},
        {QStringLiteral("file-invoice-dollar"), QStringLiteral("receipt_long")},
        {QStringLiteral("triangle-exclamation"), QStringLiteral("warning_amber")},
    };
    return kNames.value(word);
}

QString initial(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("?");
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, trimmed);
    const qsizetype end = finder.toNextBoundary();
    return trimmed.left(end > 0 ? end : 1).toUpper();
}

} // namespace dpr
