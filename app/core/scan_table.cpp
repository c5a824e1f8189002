#include "core/scan_table.h"

#include "core/json.h"

#include <QFile>

#include <cmath>

namespace {

// The first code point of a text, or nothing for an empty text or more than one code point.
std::optional<char32_t> singleCodePoint(const QString &text)
{
    const QList<uint> points = text.toUcs4();
    if (points.size() != 1)
        return std::nullopt;
    return char32_t(points.front());
}

QRegularExpression compiled(const QString &pattern)
{
    QRegularExpression expression(pattern);
    expression.optimize();
    return expression;
}

} // namespace

QByteArray ScanTable::builtInJson()
{
    QFile file(QStringLiteral(":/core/scan_table.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

const ScanTable &ScanTable::shared()
{
    static const ScanTable table = fromJson();
    return table;
}

ScanTable ScanTable::fromJson(const QByteArray &json)
{
    ScanTable table;
    const std::optional<kjson::Value> decoded = kjson::parse(json);
    const kjson::Object *root = decoded ? kjson::obj(&*decoded) : nullptr;
    if (!root)
        return table;

    if (const kjson::Object *burst = kjson::obj(kjson::at(*root, "burst"))) {
        const auto number = [burst](std::string_view key) -> std::optional<double> {
            const kjson::Value *value = kjson::at(*burst, key);
            if (!value || !value->is_number())
                return std::nullopt;
            return value->to_number<double>();
        };
        const auto whole = [](double value) {
            return int(std::clamp(std::trunc(value), -1e9, 1e9));
        };
        if (const auto v = number("min_chars"))
            table.m_minChars = whole(*v);
        if (const auto v = number("min_chars_suffix"))
            table.m_minCharsSuffix = whole(*v);
        if (const auto v = number("max_avg_gap_ms"))
            table.m_maxAvgGapMs = *v;
        if (const auto v = number("reset_gap_ms"))
            table.m_resetGapMs = *v;
        if (const auto v = number("silence_end_ms"))
            table.m_silenceEndMs = whole(*v);
        if (const auto v = number("max_len"))
            table.m_maxLen = whole(*v);
    }

    const QString aim = kjson::str(kjson::at(*root, "aim_prefix"));
    if (!aim.isEmpty())
        table.m_aimPrefix = compiled(aim);

    if (const kjson::Object *layouts = kjson::obj(kjson::at(*root, "layouts"))) {
        for (const auto &entry : *layouts) {
            ScanLayout layout;
            layout.name = kjson::qstr(entry.key());
            if (const kjson::Array *detect = kjson::arr(kjson::at(entry.value(), "detect"))) {
                for (const kjson::Value &pattern : *detect)
                    layout.detect.append(compiled(kjson::str(&pattern)));
            }
            layout.rejectIf = kjson::str(kjson::at(entry.value(), "reject_if"));
            if (const kjson::Object *map = kjson::obj(kjson::at(entry.value(), "map"))) {
                for (const auto &pair : *map) {
                    const auto from = singleCodePoint(kjson::qstr(pair.key()));
                    const auto to = singleCodePoint(kjson::str(&pair.value()));
                    if (from && to)
                        layout.map.insert(*from, *to);
                }
            }
            table.m_layouts.push_back(std::move(layout));
        }
    }
    return table;
}
