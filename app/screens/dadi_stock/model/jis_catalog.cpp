/*
 * Turns the JSON answers of the steel-shape catalogue into value types, and those values into
 * labels and groups of sizes. The record readers hand a constant table of field rules to
 * `kfield::read`, then set by hand the members that come from the whole map, from several members
 * or from a calculation. The page readers call the family and size readers, which in turn use the
 * stock, mass, variant and item readers. Grouping and the remaining-stock sum work on values
 * already read and change none of them. The free functions keep no state apart from compiled
 * regular expressions.
 */
#include "screens/dadi_stock/model/jis_catalog.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

/// A dimension as the form writes it: a positive number (or a text that reads as one), whole
/// numbers without decimals; "" for anything else.
QString jisFieldText(const kjson::Value *value)
{
    const std::optional<double> number = kjson::num(value);
    if (!number || !std::isfinite(*number) || *number <= 0)
        return {};
    // Six decimals keep a dimension of 0.125 as it is; the default of two would write "0.13" into
    // the form.
    return jisNum(*number, 6);
}

/// The mass that counts for a size and its variants: per metre when the size has one.
std::optional<double> jisMassOf(const JisMass &mass, bool perMeter)
{
    return perMeter ? mass.perMeter : mass.perSquareMeter;
}

// The unit to compare in follows from `kg_per_m` being in the map, not from its reading as a
// number. With a text there the nominal mass is empty and the result is "", without a second try
// per square metre.
QString jisMatchingMaterial(const kjson::Object &size, const QList<JisVariant> &variants,
                            const JisMass &mass)
{
    const bool perMeter = kjson::has(size, "kg_per_m");
    const std::optional<double> nominal = jisMassOf(mass, perMeter);
    if (!nominal || *nominal <= 0)
        return {};
    // The close match gets a full pass over the variants before the loose one starts. With a
    // nominal 7.85 and variants of 7.853 and 7.85, a single loose pass would stop at the first;
    // this way the second, exact one wins.
    for (double tolerance : {0.000001, 0.005}) {
        for (const JisVariant &variant : variants) {
            const std::optional<double> variantMass = jisMassOf(variant.mass, perMeter);
            // A variant without a mass in this unit gets a distance beyond both tolerances, so it
            // cannot match.
            const double off = variantMass ? std::abs(*variantMass - *nominal) : 1e300;
            // The close pass leaves its own limit out, the loose pass includes 0.005.
            if (tolerance < 0.001 ? off < tolerance : off <= tolerance)
                return variant.material;
        }
    }
    return {};
}

// Counts units only, for ranking groups and for the stock left outside the listed sizes.
double jisUnitsOf(const QList<JisSize> &sizes)
{
    double sum = 0;
    for (const JisSize &size : sizes)
        sum += size.stock.units;
    return sum;
}

// The number need not start the key: "t 4.5 mm" gives 4.5. Only the first run of digits and points
// is tried, so a run such as "1.2.3" gives none even if a proper number follows.
std::optional<double> jisLeadingNumber(const QString &key)
{
    static const QRegularExpression run(QStringLiteral("[0-9.]+"));
    const QRegularExpressionMatch match = run.match(key);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = match.captured(0).toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

// Values are put in without being scanned again, so a "%s" inside a value stays as text. There is
// no escape for the percent sign: "%%s" gives "%" and then the value.
QString jisFmt(const QString &pattern, const QStringList &values)
{
    static const QRegularExpression placeholder(QStringLiteral("%[sd]"));
    QString out;
    qsizetype from = 0;
    int next = 0;
    QRegularExpressionMatchIterator it = placeholder.globalMatch(pattern);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        out += pattern.mid(from, match.capturedStart() - from);
        if (next < values.size())
            out += values.at(next);
        // Counts on past the last value, so "%s of %d" with only "3" gives "3 of ".
        ++next;
        from = match.capturedEnd();
    }
    // The tail after the last placeholder, or the whole pattern when it has none.
    out += pattern.mid(from);
    return out;
}

QString jisNum(double value, int digits)
{
    if (!std::isfinite(value))
        return {};
    // The rounding is done here, before formatting, so that the half rule does not depend on how
    // `QString::number` rounds; that call then only writes the digits.
    const double scale = std::pow(10.0, digits);
    // Exact halves of the binary value go away from zero (0.125 → 0.13).
    const double rounded = std::round(value * scale) / scale;
    QString text = QString::number(rounded, 'f', digits);
    // Zeros may go only behind a point. With `digits` 0 the text "100" has none and has to keep
    // both of its zeros.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A small negative such as -0.001 rounds to negative zero, which is left as "-0" once its
    // decimals are gone.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString jisNum(const kjson::Value *value, int digits)
{
    std::optional<double> number = kjson::number(value);
    if (!number) {
        bool ok = false;
        const double parsed = kjson::trimmed(value).toDouble(&ok);
        if (!ok)
            return {};
        number = parsed;
    }
    return jisNum(*number, digits);
}

QString JisTexts::text(const QString &key, const QString &fallback) const
{
    const auto found = texts.constFind(key);
    return found == texts.constEnd() ? fallback : *found;
}

QString JisTexts::textOr(const QString &key, const QString &fallback) const
{
    // A null caption is also in `texts`, as "", so `nulls` has to be asked first or the empty text
    // would win over the fallback.
    return nulls.contains(key) ? fallback : text(key, fallback);
}

JisTexts JisTexts::fromJson(const kjson::Value *ui)
{
    JisTexts out;
    out.texts = kjson::textMap(ui);
    // The text map can no longer tell null from an empty text, so the nulls are collected from the
    // source map in a second pass.
    if (const kjson::Object *map = kjson::obj(ui)) {
        for (const auto &entry : *map) {
            if (entry.value().is_null())
                out.nulls.insert(kjson::qstr(entry.key()));
        }
    }
    return out;
}

JisStock JisStock::fromJson(const kjson::Object &record)
{
    static constexpr auto kFields =
        std::tuple{kfield::real(&JisStock::units, "stock_units").numberOnly(),
                   kfield::real(&JisStock::meters, "stock_meters").numberOnly()};
    return kfield::read<JisStock>(record, kFields);
}

JisMass JisMass::fromJson(const kjson::Object &record)
{
    static constexpr auto kFields =
        std::tuple{kfield::maybeReal(&JisMass::perMeter, "kg_per_m").numberOnly(),
                   kfield::maybeReal(&JisMass::perSquareMeter, "kg_per_m2").numberOnly()};
    return kfield::read<JisMass>(record, kFields);
}

QString jisStockLabel(const JisTexts &texts, const JisStock &stock, bool showZero)
{
    if (stock.units <= 0 && !showZero)
        return {};
    // A `pieces` caption that is absent or null falls back to "%s" and still shows the number,
    // while one sent as "" shows no number.
    QStringList parts{jisFmt(texts.textOr(QStringLiteral("pieces"), QStringLiteral("%s")),
                             {jisNum(stock.units)})};
    // Metres of 0 are left out unless zeros are asked for: 3 pieces without metres give "3", and
    // `showZero` with no stock gives "0 · 0 m" under the fallback captions.
    if (stock.meters > 0 || showZero)
        parts.append(jisFmt(texts.textOr(QStringLiteral("meters"), QStringLiteral("%s m")),
                            {jisNum(stock.meters, 1)}));
    return parts.join(QStringLiteral(" · "));
}

QString jisMassLabel(const JisTexts &texts, const JisMass &mass, const QString &material)
{
    // Here the value decides, not the member's presence: a mass per metre of 0 gives way to the
    // one per square metre.
    const bool linear = mass.perMeter && *mass.perMeter > 0;
    const std::optional<double> value = linear ? mass.perMeter : mass.perSquareMeter;
    if (!value || *value <= 0)
        return {};
    const QString unit = linear ? texts.textOr(QStringLiteral("kgm"), QStringLiteral("kg/m"))
                                : texts.textOr(QStringLiteral("kgm2"), QStringLiteral("kg/m²"));
    const QString label = jisNum(*value, 3) + QLatin1Char(' ') + unit;
    return material.isEmpty() ? label : material + QStringLiteral(" · ") + label;
}

JisVariant JisVariant::fromJson(const kjson::Object &variant)
{
    static constexpr auto kFields = std::tuple{
        kfield::integer(&JisVariant::id, "id"),
        kfield::text(&JisVariant::material, "material"),
        kfield::text(&JisVariant::format, "format"),
        kfield::maybeReal(&JisVariant::standardLengthMm, "standard_length_mm").numberOnly(),
        kfield::rule(&JisVariant::widthText, "width_mm", jisFieldText),
        kfield::rule(&JisVariant::heightText, "height_mm", jisFieldText)};
    JisVariant out = kfield::read<JisVariant>(variant, kFields);
    // Judged by the map itself: a variant whose members are all unknown to the table is still not
    // blank.
    out.blank = variant.empty();
    out.mass = JisMass::fromJson(variant);
    return out;
}

JisStockItem JisStockItem::fromJson(const kjson::Object &item)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&JisStockItem::id, "id"), kfield::text(&JisStockItem::spec, "spec"),
                   kfield::text(&JisStockItem::model, "model"),
                   kfield::maybeReal(&JisStockItem::currentStock, "current_stock").numberOnly()};
    JisStockItem out = kfield::read<JisStockItem>(item, kFields);
    out.reuse = kjson::str(item, "stock_type") == QLatin1String("material_reuse");
    // A stock sent as the text "12" is written here as "12", while `currentStock` stays empty
    // because it takes JSON numbers only.
    out.currentStockText = jisNum(kjson::at(item, "current_stock"));
    out.record = item;
    return out;
}

JisSize JisSize::fromJson(const kjson::Object &size)
{
    // Width and thickness are read twice under different rules. A width sent as the text "50"
    // fills `widthText` for the form but leaves `widthMm` empty, so grouping and sorting do not
    // see it.
    static constexpr auto kFields =
        std::tuple{kfield::text(&JisSize::key, "key"),
                   kfield::text(&JisSize::label, "label"),
                   kfield::trimmed(&JisSize::sizeSpec, "size_spec"),
                   kfield::maybeReal(&JisSize::widthMm, "width_mm").numberOnly(),
                   kfield::maybeReal(&JisSize::thicknessMm, "thickness_mm").numberOnly(),
                   kfield::strings(&JisSize::materials, "materials"),
                   kfield::rule(&JisSize::thicknessText, "thickness_mm", jisFieldText),
                   kfield::rule(&JisSize::widthText, "width_mm", jisFieldText),
                   kfield::rule(&JisSize::heightText, "height_mm", jisFieldText),
                   kfield::records(&JisSize::variants, "variants"),
                   kfield::records(&JisSize::items, "items")};
    JisSize out = kfield::read<JisSize>(size, kFields);
    out.stock = JisStock::fromJson(size);
    out.mass = JisMass::fromJson(size);
    // Has to follow the reading of the variants and the mass, which it compares.
    out.referenceMaterial = jisMatchingMaterial(size, out.variants, out.mass);
    out.record = size;
    return out;
}

QString JisFamily::title(const QString &lang) const
{
    const bool portuguese = lang == QLatin1String("pt") || lang == QLatin1String("jp");
    const QStringList order =
        portuguese ? QStringList{labelPt, label, specName} : QStringList{label, labelPt, specName};
    // Empty texts are passed over, so the title is "" only when all three are empty.
    for (const QString &text : order) {
        if (!text.isEmpty())
            return text;
    }
    return {};
}

JisFamily JisFamily::fromJson(const kjson::Object &family)
{
    static constexpr auto kFields = std::tuple{kfield::text(&JisFamily::specName, "spec_name"),
                                               kfield::text(&JisFamily::shape, "shape"),
                                               kfield::text(&JisFamily::source, "source"),
                                               kfield::text(&JisFamily::label, "label"),
                                               kfield::text(&JisFamily::labelPt, "label_pt"),
                                               kfield::text(&JisFamily::labelJp, "label_jp"),
                                               kfield::text(&JisFamily::unitType, "unit_type")};
    JisFamily out = kfield::read<JisFamily>(family, kFields);
    out.sizesText = jisNum(kjson::at(family, "sizes"));
    out.stock = JisStock::fromJson(family);
    // Only a JSON number counts; its whole part is the count.
    const double mismatch = kjson::number(family, "stock_unit_mismatch_items").value_or(0.0);
    // The range is checked before the cast, since converting a double that does not fit `qint64`
    // is undefined. 2.9 gives 2, 0.5 gives 0.
    out.mismatchItems =
        std::isfinite(mismatch) && mismatch >= 1 && mismatch < 1e15 ? qint64(mismatch) : 0;
    out.record = family;
    return out;
}

JisFamiliesPage JisFamiliesPage::fromJson(const kjson::Object &answer)
{
    JisFamiliesPage page;
    // A failed answer returns at once, with no captions and no families.
    page.ok = kjson::isTrue(answer, "ok");
    if (!page.ok)
        return page;
    page.ui = JisTexts::fromJson(kjson::at(answer, "ui"));
    page.families.append(kfield::listOf<JisFamily>(kjson::at(answer, "families")));
    return page;
}

JisSizesPage JisSizesPage::fromJson(const kjson::Object &answer)
{
    JisSizesPage page;
    // Unlike the families page, this one reads on after a failure, so filled `sizes` do not prove
    // success; callers have to look at `ok`.
    page.ok = kjson::isTrue(answer, "ok");
    page.ui = JisTexts::fromJson(kjson::at(answer, "ui"));
    page.plate = kjson::str(answer, "source") == QLatin1String("plate");
    if (const kjson::Array *lengths = kjson::arr(kjson::at(answer, "lengths"))) {
        for (const kjson::Value &value : *lengths) {
            const std::optional<double> length = kjson::number(&value);
            if (length && *length > 0)
                page.lengths.append(*length);
        }
    }
    page.sizes.append(kfield::listOf<JisSize>(kjson::at(answer, "sizes")));
    page.record = answer;
    return page;
}

QString jisGroupKey(const JisFamily &family, const JisSize &size)
{
    // A flat bar without a positive width falls through to the size text or the label.
    if (family.shape == QLatin1String("flat_bar") && size.widthMm && *size.widthMm > 0)
        return jisNum(*size.widthMm) + QStringLiteral(" mm");
    // A plate without a thickness is grouped under "t 0 mm".
    if (family.source == QLatin1String("plate"))
        return QStringLiteral("t ") + jisNum(size.thicknessMm.value_or(0.0)) +
               QStringLiteral(" mm");
    if (!size.sizeSpec.isEmpty()) {
        // Cuts the last "x" part with an optional "t" before its number: "100x50x5" gives "100x50"
        // and "50 × t6" gives "50". A text without such a part is the key as it stands.
        static const QRegularExpression last(QStringLiteral("[x×]\\s*t?\\s*[0-9.]+$"));
        return QString(size.sizeSpec).remove(last).trimmed();
    }
    return size.label;
}

QList<std::pair<QString, QList<JisSize>>> jisGroupSizes(const JisFamily &family,
                                                        const JisSizesPage &sizes)
{
    QList<std::pair<QString, QList<JisSize>>> groups;
    // Maps a key to a position in `groups`, not to a pointer, because appending may move the
    // groups.
    QHash<QString, qsizetype> index;
    for (const JisSize &size : sizes.sizes) {
        const QString key = jisGroupKey(family, size);
        auto found = index.constFind(key);
        if (found == index.constEnd()) {
            // Taken before the append, when the size of the list is the position the new group
            // will get.
            index.insert(key, groups.size());
            groups.append({key, {size}});
        } else {
            groups[*found].second.append(size);
        }
    }
    // Sorting waits until every size is placed, because it makes the positions in `index` invalid.
    for (auto &group : groups) {
        std::stable_sort(group.second.begin(), group.second.end(),
                         [](const JisSize &a, const JisSize &b) {
                             const bool stockA = a.stock.units > 0;
                             const bool stockB = b.stock.units > 0;
                             if (stockA != stockB)
                                 return stockA;
                             // A size without a thickness counts as 0 and comes first among its
                             // equals; equal thicknesses keep the order of the answer.
                             return a.thicknessMm.value_or(0.0) < b.thicknessMm.value_or(0.0);
                         });
    }
    std::stable_sort(groups.begin(), groups.end(), [](const auto &a, const auto &b) {
        const bool stockA = jisUnitsOf(a.second) > 0;
        const bool stockB = jisUnitsOf(b.second) > 0;
        if (stockA != stockB)
            return stockA;
        // Comparing numbers puts "t 9 mm" before "t 10 mm", which a comparison of the texts would
        // turn round.
        const std::optional<double> numberA = jisLeadingNumber(a.first);
        const std::optional<double> numberB = jisLeadingNumber(b.first);
        if (numberA && numberB && *numberA != *numberB)
            return *numberA < *numberB;
        return a.first < b.first;
    });
    return groups;
}

double jisOthersUnits(const JisFamily &family, const JisSizesPage &sizes)
{
    const double others = family.stock.units - jisUnitsOf(sizes.sizes);
    // The threshold swallows the rounding left by adding fractions, and a listed sum above the
    // family's own gives 0 instead of a negative rest.
    return others > 0.001 ? others : 0.0;
}
