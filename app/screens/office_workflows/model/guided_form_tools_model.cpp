/*
 * Computes the estimate texts, analysis inputs, option lists and receipt proposals of the guided
 * form from JSON values and texts. Nothing is kept between calls and no input is changed, so a
 * caller has to store a result for it to take effect. Numbers in texts pass through one strict
 * decimal reader, and an unreadable one counts as 0 or is left out instead of failing. Sections
 * and fields are read leniently, skipping elements that are no maps.
 */
#include "screens/office_workflows/model/guided_form_tools_model.h"
#include "core/json_read.h"

#include <boost/multiprecision/cpp_dec_float.hpp>

#include <cmath>

namespace guided_form {

namespace {

using Decimal = boost::multiprecision::cpp_dec_float_50;

/// A text read as an exact decimal; nothing when it is no finite decimal number.
std::optional<Decimal> decimalOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Only signs, digits, one point and an exponent: the parser takes words like "inf" too.
    for (const QChar c : trimmed)
        if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return std::nullopt;
    // A text can pass the character filter and still be no number; the parser then throws, which
    // ends here as nothing. The finite test covers an exponent beyond the type's range.
    try {
        Decimal value(trimmed.toStdString());
        if (!boost::multiprecision::isfinite(value))
            return std::nullopt;
        return value;
    } catch (...) {
        return std::nullopt;
    }
}

QString wholeText(const Decimal &value)
{
    // A half rounds away from zero: 2.5 gives "3". The fixed form below keeps a large amount out
    // of exponent notation.
    Decimal whole = boost::multiprecision::round(value);
    if (whole == 0)
        whole = 0; // no "-0"
    return QString::fromStdString(whole.str(0, std::ios_base::fixed));
}

QList<kjson::Object> mapsOf(const kjson::Value *value)
{
    return kjson::objects(value);
}

} // namespace

QList<kjson::Object> allFields(const kjson::Object &model)
{
    QList<kjson::Object> out;
    for (const kjson::Object &section : mapsOf(kjson::at(model, "sections")))
        out << mapsOf(kjson::at(section, "fields"));
    return out;
}

QString estimateAmount(const kjson::Value *hours, qint64 rate)
{
    // Decimal arithmetic keeps exact halves: 1.15 hours at a rate of 50 are 57.5 and give "58",
    // where a binary double can land just below the half.
    const std::optional<Decimal> read = decimalOf(kjson::textOr(hours, QStringLiteral("0")));
    return wholeText(read.value_or(Decimal(0)) * Decimal(rate));
}

QString estimateLine(const QString &label, const kjson::Object &analysis, qint64 rate)
{
    if (rate <= 0)
        return {};
    const kjson::Value *low = kjson::at(analysis, "hours_min");
    const kjson::Value *high = kjson::at(analysis, "hours_max");
    // For "Estimate", 2 to 3.5 hours and a rate of 8000 this is "Estimate: 2–3.5 h × ¥8000 =
    // ¥16000–¥28000". The hours appear as sent, so an unreadable text still shows while its amount
    // is 0.
    return label + QStringLiteral(": ") + kjson::textOr(low, QStringLiteral("0")) +
           QStringLiteral("–") + kjson::textOr(high, QStringLiteral("0")) +
           QStringLiteral(" h × ¥") + QString::number(rate) + QStringLiteral(" = ¥") +
           estimateAmount(low, rate) + QStringLiteral("–¥") + estimateAmount(high, rate);
}

// Roughly the reverse of `analysisInputText`. Blank lines go, but kept lines are not trimmed, and
// a list element that held a line break comes back as two.
kjson::Array analysisLines(const QString &text)
{
    kjson::Array out;
    for (const QString &line : text.split(u'\n'))
        if (!line.trimmed().isEmpty())
            out.emplace_back(kjson::jstr(line));
    return out;
}

double analysisHours(const QString &text)
{
    const std::optional<Decimal> read = decimalOf(text);
    if (!read)
        return 0;
    const double value = read->convert_to<double>();
    // Finite as a decimal does not mean finite as a double: "1e400" overflows in the conversion
    // and gives 0.
    return std::isfinite(value) ? value : 0;
}

QString analysisInputText(const kjson::Object &analysis, std::string_view key)
{
    const kjson::Value *value = kjson::at(analysis, key);
    if (value && value->is_array()) {
        QStringList lines;
        for (const kjson::Value &item : value->get_array())
            lines << kjson::str(&item);
        return lines.join(u'\n');
    }
    return kjson::str(value);
}

QString shareContact(const kjson::Object &share)
{
    QStringList parts;
    for (const char *key : {"company", "email", "phone"})
        if (const QString part = kjson::str(kjson::at(share, key)); !part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral(" · "));
}

kjson::Array lookupOptions(const QList<kjson::Object> &items)
{
    kjson::Array out;
    for (const kjson::Object &item : items) {
        kjson::Object option;
        option["value"] = kjson::jstr(kjson::str(kjson::at(item, "id")));
        option["label"] = kjson::jstr(kjson::str(kjson::at(item, "label")));
        out.emplace_back(std::move(option));
    }
    return out;
}

kjson::Array sectionsWithOptions(const kjson::Value *sections, const QString &name,
                                 const kjson::Array &options)
{
    kjson::Array out;
    // Section and field are loop copies, so the model behind `sections` stays unchanged. The
    // rebuilt lists hold maps only, a section without `fields` gains an empty list, and every
    // field called `name`, in whichever section, gets the options.
    for (kjson::Object section : mapsOf(sections)) {
        kjson::Array fields;
        for (kjson::Object field : mapsOf(kjson::at(section, "fields"))) {
            if (kjson::str(kjson::at(field, "name")) == name)
                field["options"] = options;
            fields.emplace_back(std::move(field));
        }
        section["fields"] = std::move(fields);
        out.emplace_back(std::move(section));
    }
    return out;
}

bool offersValue(const kjson::Array &options, const QString &text)
{
    for (const kjson::Value &option : options)
        if (const kjson::Object *map = option.if_object())
            if (kjson::str(kjson::at(*map, "value")) == text)
                return true;
    return false;
}

kjson::Object receiptFormCandidates(const kjson::Object &ocr, const kjson::Object &model)
{
    const QList<kjson::Object> fields = allFields(model);
    const auto fieldNamed = [&fields](const QString &name) -> const kjson::Object * {
        for (const kjson::Object &field : fields)
            if (kjson::str(kjson::at(field, "name")) == name)
                return &field;
        return nullptr;
    };
    struct Row {
        const char *ocr;
        const char *field;
    };
    static constexpr Row kRows[] = {
        {"place_name", "counterpart_name"}, {"document_date", "issue_date"},
        {"due_date", "due_date"},           {"document_number", "billing_document_number"},
        {"total_amount", "total_amount"},   {"currency", "currency"},
    };
    kjson::Object out;
    for (const Row &row : kRows) {
        const QString text = kjson::str(kjson::at(ocr, row.ocr));
        const QString name = QString::fromLatin1(row.field);
        const kjson::Object *field = fieldNamed(name);
        if (text.isEmpty() || !field)
            continue;
        // An amount is proposed only when it reads as more than 0: "0" and "abc" are skipped.
        if (name == u"total_amount" && !(decimalOf(text).value_or(Decimal(0)) > 0))
            continue;
        if (kjson::str(kjson::at(*field, "type")) == u"select") {
            const kjson::Value *options = kjson::at(*field, "options");
            if (!options || !options->is_array() ||
                !offersValue(options->get_array(), text.toUpper()))
                continue;
        }
        out[row.field] = kjson::jstr(name == u"currency" ? text.toUpper() : text);
    }
    const QString suggestion =
        kjson::str(kjson::at(ocr, "suggested_department")).toLower().trimmed();
    // Has to come before the matching: every label contains the empty text, so the first usable
    // option would win.
    if (suggestion.isEmpty())
        return out;
    const kjson::Object *department = fieldNamed(QStringLiteral("department_id"));
    if (!department)
        return out;
    for (const kjson::Object &option : mapsOf(kjson::at(*department, "options"))) {
        const QString label = kjson::str(kjson::at(option, "label")).toLower();
        const QString value = kjson::str(kjson::at(option, "value"));
        if (label.isEmpty() || value.isEmpty() || value == u"0")
            continue;
        // Matching works both ways: for the label "sales tokyo", both "sales" and "sales tokyo
        // office" match. The first match wins, so the order of the options decides.
        if (label == suggestion || label.contains(suggestion) || suggestion.contains(label)) {
            // The value is copied as sent, so a number stays a number, unlike the texts above. Its
            // text was found not empty, so the key exists and can be dereferenced.
            out["department_id"] = *kjson::at(option, "value");
            break;
        }
    }
    return out;
}

} // namespace guided_form
