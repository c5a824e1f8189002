#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace area::floor_requests {

/// One kind of report the form offers (bug, idea, incident, ...): its key, icon and texts.
/// `descriptionLabel` is set when the answer names the member at all (a blank one included):
/// the missing-description notice then leads with it.
struct ReportFormType {
    QString key;
    QString icon;
    QString title;
    QString desc;
    std::optional<QString> descriptionLabel;
    QString descriptionPlaceholder;
    QString help;
};

/// A department an incident can be filed for.
struct ReportFormDepartment {
    qint64 id = 0;
    QString name;
};

/// The floor report's form description (`report_form.php`), read once when it arrives.
/// No answer of the wrong shape fails the load (only a failed request does): labels that are no
/// map read as none, and `types` or `departments` that are no list as empty lists, their
/// entries that are no map skipped; every text member reads as its text (`kjson::str`: a number
/// as its digits, anything else as ""), ids as whole numbers (0 when unreadable), and a missing
/// label as "".
struct ReportFormPage {
    QHash<QString, QString> labels;
    QList<ReportFormType> types;
    QList<ReportFormDepartment> departments;
    qint64 defaultDepartmentId = 0;
    /// The server's date of today ("yyyy-MM-dd"), the incident's first date.
    QString today;

    /// The label of `key`, or "" when the form has none.
    [[nodiscard]] QString l(const QString &key) const { return labels.value(key); }
    /// The type whose key is `key`, or nullptr.
    [[nodiscard]] const ReportFormType *type(QStringView key) const;

    [[nodiscard]] static ReportFormPage fromJson(const kjson::Object &answer);
};

/// The answer to a filed report (`report_submit.php`): taken when `ok` or `success` is the JSON
/// true (anything else is a refusal), the new report's id (-1 when taken with none above 0), and
/// the refusal's message ("" when none). No answer fails to read.
struct ReportSubmitAnswer {
    bool taken = false;
    qint64 reportId = -1;
    QString message;

    [[nodiscard]] static ReportSubmitAnswer fromJson(const kjson::Object &answer);
};

/// An answer of the assistant's endpoint (`pellix.php`): the new chat's id (0 when unreadable),
/// the reply's text and a peek's state ("ready", "not_sent", ...), each "" when missing. No
/// answer fails to read.
struct PellixAnswer {
    qint64 chatId = 0;
    QString content;
    QString state;

    [[nodiscard]] static PellixAnswer fromJson(const kjson::Object &answer);
};

} // namespace area::floor_requests
