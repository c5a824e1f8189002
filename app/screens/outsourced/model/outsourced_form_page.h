#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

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

/// The answer of one worker's form (`outsourced_page.php?op=form`). The form is described by
/// the server: `tabs` (each with its `fields`, their kinds, options and values) and `hidden`
/// (the members every save posts back) stay as they came, free-form. No answer fails the
/// load here: a member that is missing or of another kind reads as empty, `tabs` that is no
/// list as none and its entries that are not maps are skipped. Rights read by the loose flag
/// (true, 1 or "1"); texts as the server writes them; `texts` keeps the non-empty texts of
/// `t`. Value type.
struct OutsourcedFormPage {
    OutsourcedIdentity identity;
    QList<kjson::Object> tabs;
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
