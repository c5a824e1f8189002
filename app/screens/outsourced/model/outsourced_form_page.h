#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

/// The worker the form shows (the answer's `identity`).
struct OutsourcedIdentity {
    QString name;
    QString employmentType;
    QString employeeCode;
    QString photo;
    QString qrPayload;
    /// A user account is linked to the worker (`linked_user` there and not null).
    bool linkedUser = false;
};

/// A choice of a select, radios or checks field.
struct OutsourcedOption {
    QString value;
    QString label;
};

/// A file already stored for a file field.
struct OutsourcedFile {
    QString url;
    QString name;
};

/// One field of a tab as the server describes it.
struct OutsourcedField {
    QString name;
    QString label;
    /// "text", "number", "email", "tel", "password", "textarea", "select", "radios", "checks",
    /// "check", "date", "time" or "file"; a missing or unknown kind reads as "text".
    QString kind;
    /// The numbered block (`pp`), or the section, its subtitle and the group card.
    QString pp;
    QString section;
    QString sectionSub;
    QString group;
    QString help;
    QString placeholder;
    QString inputMode;
    /// What a ticked "check" field stores.
    QString onValue;
    bool readonly = false;
    QList<OutsourcedOption> options;
    QList<OutsourcedFile> files;
    /// The typed-in suggestions, each element of `suggestions` as text.
    QStringList suggestions;
    /// The stored value: a list of texts when `value` is a list (`isList`), else its text.
    bool isList = false;
    QStringList values;
    QString value;

    /// The label of the first option whose value is `value`; `value` itself when none is.
    [[nodiscard]] QString optionLabel(const QString &value) const;

    [[nodiscard]] static OutsourcedField fromJson(const kjson::Object &field);
};

/// One tab of the form: its fields, or a panel that only links to the web page.
struct OutsourcedTab {
    QString id;
    QString label;
    QString webUrl;
    bool panel = false;
    QList<OutsourcedField> fields;

    [[nodiscard]] static OutsourcedTab fromJson(const kjson::Object &tab);
};

/// The answer of a save or a record action: the server's `message` (a text, or its digits) and
/// the `id` of a worker a save created (a whole number, 0 for none or one that does not read).
/// Nothing fails. Value type.
struct OutsourcedActionAnswer {
    QString message;
    qint64 id = 0;

    [[nodiscard]] static OutsourcedActionAnswer fromJson(const kjson::Object &answer);
};

/// The answer of one worker's form (`outsourced_page.php?op=form`). The form is described by
/// the server in `tabs` (each with its `fields`, their kinds, options and values), read into
/// `OutsourcedTab` and `OutsourcedField`; `hidden` (the members every save posts back) stays
/// as it came, free-form. No answer fails the load here: a member that is missing or of
/// another kind reads as empty, `tabs`, `fields`, `options` and `files` that are no lists as
/// none and their entries that are not maps are skipped. Rights, `panel` and `readonly` read
/// by the loose flag (true, 1 or "1"); texts as the server writes them (a figure as its
/// digits); `texts` keeps the non-empty texts of `t`. Value type.
struct OutsourcedFormPage {
    OutsourcedIdentity identity;
    QList<OutsourcedTab> tabs;
    kjson::Object hidden;
    /// The rights by name ("create", "edit", "transfer", …).
    QHash<QString, bool> rights;
    /// The web pages by key ("linked_user", "card_print", "business_card", …).
    QHash<QString, QString> web;
    QHash<QString, QString> texts;

    /// The page's text for `key`, or the key itself when it has none.
    [[nodiscard]] QString t(const QString &key) const;

    [[nodiscard]] static OutsourcedFormPage fromJson(const kjson::Object &answer);
};
