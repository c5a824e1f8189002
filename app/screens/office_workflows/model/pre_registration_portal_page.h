#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

/// One question of the pre-registration's question catalogue: its type and its text.
struct PortalQuestion {
    QString typeKey;
    QString question;
};

/// The answer of the pre-registration portal (pre_registration_portal_page.php), read once where
/// it arrives. No member fails the load: a member of another kind reads as empty. Texts read as
/// `kjson::str` (a number as its digits, "" for null); `operator` counts only as the value true;
/// `progress` reads as a tolerant whole number (`kjson::integerOrHex`: a double's whole part, a
/// text in decimal or 0x-hexadecimal). `entry` (the pre-registration itself), the
/// tabs, tasks, history, suggestions, references, images, visits and checklist stay the records
/// the portal's cards and forms draw and send back (map entries of lists only). `labels` and
/// `status_labels` are texts maps read whole; `company_types` and `question_types` keep their
/// members' order for the choice lists; `question_catalog` gives each business area's questions.
/// A page without a record (the access-code card) is the empty page. Value type.
struct PreRegistrationPortalPage {
    kjson::Object entry;
    /// `entry.company_type` ("" when none).
    QString companyType;
    bool isOperator = false;
    qint64 progress = 0;
    QString title;
    QHash<QString, QString> labels;
    QHash<QString, QString> statusLabels;
    /// `access`, when a map: the query the next loads ask with.
    kjson::Object access;
    QList<kjson::Object> checklist;
    QList<kjson::Object> tabs;
    QList<kjson::Object> tasks;
    QList<kjson::Object> history;
    QList<kjson::Object> suggestions;
    QList<kjson::Object> references;
    QList<kjson::Object> images;
    QList<kjson::Object> visits;
    QList<std::pair<QString, QString>> companyTypes;
    QList<std::pair<QString, QString>> questionTypes;
    QHash<QString, QList<PortalQuestion>> questionCatalog;

    /// The tabs' keys in order.
    [[nodiscard]] QStringList tabKeys() const;
    /// The text of a question type ("" for an unknown one).
    [[nodiscard]] QString questionTypeText(const QString &key) const;

    [[nodiscard]] static PreRegistrationPortalPage fromJson(const kjson::Object &answer);
};

/// The members of a map value in order, each as key and text (`kjson::str`); none for another
/// value.
[[nodiscard]] QList<std::pair<QString, QString>> portalEntries(const kjson::Value *value);
