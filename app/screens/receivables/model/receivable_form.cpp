/*
 * Holds form rules that need no widgets: the field key lists, the search over linkable records,
 * the JSON text of linked references and the checks on imported values. The search runs from
 * matches through norm and score, and importedInvalid relies on decimal to read numbers. Apart
 * from constants built on first use, nothing is kept between calls.
 */
#include "screens/receivables/model/receivable_form.h"
#include "core/json_read.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

} // namespace

const QStringList &rform::textKeys()
{
    static const QStringList keys{"counterpart_name",   "purchase_order_ref",
                                  "issue_date",         "due_date",
                                  "competence_month",   "billing_date",
                                  "billing_terms_days", "billing_contact_email",
                                  "billing_place_name", "billing_document_number",
                                  "total_amount",       "tax_amount",
                                  "settled_amount",     "notes"};
    return keys;
}

const QStringList &rform::selectionKeys()
{
    static const QStringList keys{"currency",
                                  "department_id",
                                  "category_id",
                                  "subcategory_id",
                                  "cost_classification",
                                  "payment_method",
                                  "company_bank_account_id",
                                  "invoice_receipt_method",
                                  "status",
                                  "ticket_id",
                                  "supplier_id",
                                  "client_id",
                                  "source_snapshot",
                                  "document_title_code"};
    return keys;
}

// Turns "  Acme\t Tokyo " into "acme tokyo". Both sides of a comparison must go through here, or
// case and spacing would prevent a match.
QString rform::norm(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.toLower().replace(blanks, QStringLiteral(" ")).trimmed();
}

// Expects q already normalized, as matches passes it. Normalizing the joined fields also closes
// the gaps left by empty ones.
int rform::score(const RfRecord &item, const QString &q)
{
    const QString haystack = norm(
        QStringList{item.label, item.email, item.ticketCode, item.title, item.kind}.join(u' '));
    if (haystack == q)
        return 100;
    if (haystack.contains(q))
        return 60;
    int out = 0;
    // Words count in any order: "acme tokyo" against "tokyo branch acme" scores 24, while the
    // unbroken phrase would have scored 60 above.
    for (const QString &word : q.split(u' ')) {
        if (!word.isEmpty() && haystack.contains(word))
            out += 12;
    }
    return out;
}

QList<RfRecord> rform::matches(const QList<RfRecord> &items, const QString &query)
{
    const QString q = norm(query);
    if (q.isEmpty())
        return items.mid(0, 6);
    QList<std::pair<int, qsizetype>> scored;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const int s = score(items[i], q);
        if (s > 0)
            scored.append({s, i});
    }
    // Stability keeps equal scores in list order: scores 24, 60, 24 come out as items 1, 0, 2.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<RfRecord> out;
    for (qsizetype i = 0; i < std::min<qsizetype>(6, scored.size()); ++i)
        out.append(items[scored[i].second]);
    return out;
}

QString rform::linkedRefsJson(const QStringList &refs)
{
    // Each reference as a JSON string: a newline or a tab in one cannot break the array.
    QStringList parts;
    for (const QString &ref : refs)
        parts.append(QString::fromUtf8(kjson::serialize(kjson::Value(kjson::jstr(ref)))));
    return u'[' + parts.join(u',') + u']';
}

std::optional<double> rform::decimal(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Text of a valid form can still be too large, such as "1e999".
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QString>
rform::importedInvalid(const QList<RfField> &fields,
                       const std::function<QString(const RfField &field)> &valueOf,
                       const QString &requiredText)
{
    for (const RfField &field : fields) {
        const QString value = valueOf(field).trimmed();
        const QString &label = field.label;
        // Applies to fields of every type. An optional number left blank passes below without
        // being parsed.
        if (field.required && value.isEmpty())
            return label + QStringLiteral(": ") + requiredText;
        if (field.type != u"number" || value.isEmpty())
            continue;
        const std::optional<double> minimum = field.minimum;
        const QString minText = field.hasMin ? field.minText : QStringLiteral("0");
        const std::optional<double> number = decimal(value);
        // Without a minimum of its own a field is held to zero, so "-1" fails. Text that is not a
        // number gets the same message, and the first failing field ends the check.
        if (!number || *number < minimum.value_or(0))
            return label + QStringLiteral(" ≥ ") + minText;
    }
    return std::nullopt;
}
