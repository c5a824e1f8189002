#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

/// One field of a request form: its answer's name, kind ("text", "email", "textarea",
/// "checkbox", "choice", "select", "date", "time", …), caption, whether it is required (only
/// the literal true), its options (the `options` map's entries in the server's order, each
/// caption read as text; a value that is no map gives none) and its default answer, the
/// free-form `value` as sent ("" when there is none), which the form posts back unchanged until
/// the user changes it.
struct OfficeRequestField {
    QString name;
    QString type;
    QString label;
    bool required = false;
    QList<std::pair<QString, QString>> options;
    kjson::Value value;

    /// The caption of the option `key`, none when the field has no such option.
    [[nodiscard]] std::optional<QString> optionCaption(const QString &key) const;
    [[nodiscard]] static OfficeRequestField fromJson(const kjson::Object &field);
};

/// One step of a request form: its tab title, whether it is the review, and its fields.
struct OfficeRequestSection {
    QString title;
    bool review = false;
    QList<OfficeRequestField> fields;
};

/// What a sent request form answers: the `id` of the request it made, as text (a number as its
/// digits, a list or map as ""). Nothing in it fails. Value type.
struct OfficeRequestSent {
    QString id;

    [[nodiscard]] static OfficeRequestSent fromJson(const kjson::Object &answer);
};

/// A request form the server describes (`meeting_request_page.php`,
/// `pre_registration_request_page.php`). No answer fails the load: texts read as they come (a
/// number as its digits, a list or map as ""), the logo without surrounding blanks;
/// `sections` and a section's `fields` of another kind read as none and their entries that are
/// not maps are skipped; `max_width` counts only as a JSON number above 0 and below 100000
/// (cut to a whole number); a text missing from `copy` (or a `copy` that is no map) reads "".
/// `accent` is kept as its text; the screen reads it as a colour. Value type.
struct OfficeRequestPage {
    QString title;
    QString eyebrow;
    QString subtitle;
    QString logo;
    QString accent;
    std::optional<int> maxWidth;
    QString serverDate;
    QString successTitle;
    QString successBody;
    QString reference;
    QString again;
    QList<OfficeRequestSection> sections;
    kjson::Labels copy;

    [[nodiscard]] QString copyText(const QString &key) const { return copy.entries.value(key); }

    [[nodiscard]] static OfficeRequestPage fromJson(const kjson::Object &answer);
};
