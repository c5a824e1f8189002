#pragma once

#include "core/json.h"
#include "core/json_read.h"
#include "ui/theme/roles.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <exception>

/// The management pages' own rules beside the core readers (core/json_read.h,
/// core/json_fields.h), which read every other value of their page models. Pure; any thread
/// (`v19err` reads the session's texts: UI thread).

/// The management pages' colour rule: the opaque colour of six hexadecimal digits in the value's
/// text form (its first "#" removed, a number's digits included: 123456 is #123456), else
/// `fallback`. Unlike `kjson::color`, blanks around are not ignored.
[[nodiscard]] QColor v19color(const kjson::Value *value, QColor fallback = KRole::kTextMuted);
/// The text of a failed server call: a `KApiError`'s message when it is not empty, else the
/// session's "common_error".
[[nodiscard]] QString v19err(std::exception_ptr error);

/// The texts of a page's `labels` map, read once (`kjson::textMap`: a number as its digits, a
/// list or map as ""; a value that is no map holds none) and then by key ("" for a missing one).
/// Value type.
class V19Labels {
public:
    V19Labels() = default;
    explicit V19Labels(const kjson::Value *labels) : m_texts(kjson::textMap(labels)) {}
    [[nodiscard]] QString operator[](std::string_view key) const
    {
        return m_texts.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
    }

private:
    QHash<QString, QString> m_texts;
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
