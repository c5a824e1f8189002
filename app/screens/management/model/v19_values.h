#pragma once

#include "core/json.h"
#include "ui/theme/roles.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

#include <exception>

/// The tolerant readers of the management pages: every value of a page model goes through one
/// of them, so a missing or mistyped key reads as an empty text, 0, an empty map, an empty list
/// or the fallback colour and never fails a page. Pure; any thread (`v19err` reads the
/// session's texts: UI thread).

/// Text form of a value: "" for none or null, a text as it is, numbers as digits, true and
/// false as "true" and "false", "" for a list or a map.
[[nodiscard]] QString v19s(const kjson::Value *value);
/// A whole number: a number truncated towards zero, else the text form parsed as a decimal
/// integer. A text that does not parse, and a number beyond the 64-bit range, give 0.
[[nodiscard]] qint64 v19i(const kjson::Value *value);
/// True only for the flag true (a text "true" or the number 1 is false).
[[nodiscard]] bool v19true(const kjson::Value *value);
/// A copy of a map, else an empty map.
[[nodiscard]] kjson::Object v19m(const kjson::Value *value);
/// The maps of a list, copied, in order; other elements are skipped, and a value that is no
/// list (none included) gives an empty list.
[[nodiscard]] QList<kjson::Object> v19l(const kjson::Value *value);
/// The opaque colour of six hexadecimal digits in the text form (its first "#" removed), else
/// `fallback`.
[[nodiscard]] QColor v19color(const kjson::Value *value, QColor fallback = KRole::kTextMuted);
/// The text of a failed server call: a `KApiError`'s message when it is not empty, else the
/// session's "common_error".
[[nodiscard]] QString v19err(std::exception_ptr error);

/// Shorthands for a key of a map.
[[nodiscard]] inline kjson::Object v19m(const kjson::Object &object, std::string_view key)
{
    return v19m(kjson::at(object, key));
}
[[nodiscard]] inline QList<kjson::Object> v19l(const kjson::Object &object, std::string_view key)
{
    return v19l(kjson::at(object, key));
}

/// The texts of a page's `labels` map, read by key ("" for a missing one). Value type.
class V19Labels {
public:
    V19Labels() = default;
    explicit V19Labels(kjson::Object labels) : m_labels(std::move(labels)) {}
    [[nodiscard]] QString operator[](std::string_view key) const
    {
        return kjson::str(m_labels, key);
    }

private:
    kjson::Object m_labels;
};

/// The state of one step of an approval chain.
enum class V19StepState { Approved, Pending, Returned, Other };

/// One stamp of an approval chain: its state ("approved", "pending", "returned"; anything else
/// is `Other`), the stage's name and the person (may be empty). Value type.
struct V19Step {
    V19StepState state = V19StepState::Other;
    QString stageLabel;
    QString name;

    /// The chip's text: the stage, then " · " and the person when there is one.
    [[nodiscard]] QString text() const;
    [[nodiscard]] static V19Step fromJson(const kjson::Object &step);
};

/// The month `delta` months from `ym` ("YYYY-MM"), as "YYYY-MM" (the year's digits, the month
/// with two). A `ym` that is not a year and a month 1 to 12 joined by "-" (empty included) steps
/// from `today`'s month.
[[nodiscard]] QString v19shiftMonth(const QString &ym, int delta, QDate today);
