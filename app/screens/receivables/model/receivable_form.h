#pragma once

#include "core/json.h"
#include "screens/receivables/model/receivable_form_page.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

/// The rules of the receivable entry form without widgets: the keys it edits, the text
/// normaliser and the suggestion ranking, the linked references as sent, and the checks of the
/// imported form.
namespace rform {

/// The 14 text fields and the 14 selection fields of the manual modes, in the order sent.
[[nodiscard]] const QStringList &textKeys();
[[nodiscard]] const QStringList &selectionKeys();

/// A text lower-cased, runs of white space made one blank, trimmed.
[[nodiscard]] QString norm(const QString &text);

/// The score of `item` for a normalised, non-empty query: 100 when its haystack (label,
/// e-mail, ticket code, title and kind joined) equals the query, 60 when it holds it, else 12
/// for every word of the query it holds.
[[nodiscard]] int score(const RfRecord &item, const QString &normalisedQuery);
/// At most six items, best first (equal scores keep their order); an empty query gives the
/// first six unranked.
[[nodiscard]] QList<RfRecord> matches(const QList<RfRecord> &items, const QString &query);

/// The references as the JSON array of strings the server reads.
[[nodiscard]] QString linkedRefsJson(const QStringList &refs);

/// A decimal number with a point (an exponent allowed); none when it does not read or is not
/// finite.
[[nodiscard]] std::optional<double> decimal(const QString &text);

/// The first message of the imported form's checks, or none: a required field left empty
/// ("<label>: <required>"), or a number field that does not read or lies below its "min"
/// ("<label> ≥ <min>", "0" without one). `valueOf` gives what the form holds for a field.
[[nodiscard]] std::optional<QString>
importedInvalid(const QList<RfField> &fields,
                const std::function<QString(const RfField &field)> &valueOf,
                const QString &requiredText);

} // namespace rform
