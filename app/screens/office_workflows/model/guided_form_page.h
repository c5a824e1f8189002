#pragma once

#include "core/json.h"

#include <QHash>
#include <QString>

#include <optional>

/// The answer of a guided form (`<form>.php`: discovery, logistics employee, public invoice,
/// user registration, a native form) as the screen keeps it. `form` is the server-described
/// form itself, a free-form block: its sections and fields, the guided assistant's state, the
/// drafts and the texts tables, which the form rules (guided_form_model.h) read and the
/// section tools change in place (options of a field, the guided state). Beside it, the form's
/// head read once: texts as they come (a number as its digits, a list or map as ""), the
/// accent colour as its text, `can_edit` closing the form only as the literal false, the
/// nonce only when present and not null, and the `labels` that are non-empty JSON texts (any
/// other kind is no label). Reading this never fails; the screen refuses `sections` that is no
/// list when it seeds the answers. Value type.
struct GuidedFormPage {
    kjson::Object form;
    QString title;
    QString subtitle;
    QString protocol;
    QString color;
    bool editable = true;
    std::optional<QString> formNonce;
    QHash<QString, QString> labels;

    /// The label under `key`, or `fallback` when the form has none.
    [[nodiscard]] QString label(const QString &key, const QString &fallback) const
    {
        return labels.value(key, fallback);
    }

    [[nodiscard]] static GuidedFormPage fromJson(const kjson::Object &answer);
};
