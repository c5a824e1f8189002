#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

/// One choice of the guided assistant's question: its `id`, `label` and `detail` as texts.
struct GuidedChoice {
    QString id;
    QString label;
    QString detail;
};

/// One answered question of the guided assistant's `history`: `question` and `answer` as texts.
struct GuidedStep {
    QString question;
    QString answer;
};

/// The guided assistant's session of a discovery form (the form's or a guided answer's
/// `guided` map), read where it arrives. Nothing fails: texts as they come (a number as its
/// digits, a list or map as ""); `history` and the question's `options` the maps of a list (none
/// for another kind); `question` a map (another kind reads as none); the flags only as the
/// literal true. `id` and the question's `id` are kept as sent ("" when missing), for the next
/// request; `answers` (a map, else none) is a free-form block of field values the form takes.
/// `started` is false for an empty session. `record` is the session as sent, which the form
/// keeps for the assistant's next opening. Value type.
struct GuidedSession {
    kjson::Object record;
    bool started = false;
    kjson::Value id = "";
    QString summary;
    QList<GuidedStep> history;
    bool hasQuestion = false;
    kjson::Value questionId = "";
    QString questionTitle;
    QString questionHint;
    bool multiple = false;
    QList<GuidedChoice> choices;
    bool ready = false;
    bool canFinish = false;
    kjson::Object answers;

    [[nodiscard]] static GuidedSession fromJson(const kjson::Object &guided);
    /// The session under an answer's (or the form's) `guided`.
    [[nodiscard]] static GuidedSession of(const kjson::Object &answer);
};

/// The share information of a discovery form's created quote (the `share` of a "share",
/// "publish" or "send_link" answer). `record` is the share as sent, a free-form block (its
/// contact line is read from it); read from it: the link (`url` only when it is a text),
/// `status` as text, and the channels whose `delivery.<channel>.status` is "sent" (a `delivery`
/// or channel that is no map counts none). `received` is false for a missing or empty share.
/// Value type.
struct GuidedShare {
    kjson::Object record;
    bool received = false;
    QString link;
    QString status;
    QSet<QString> sentChannels;

    [[nodiscard]] bool sentBy(const QString &channel) const
    {
        return sentChannels.contains(channel);
    }
    /// Notes that the link went by `channel` (its delivery status "sent").
    void markSent(const QString &channel);
    [[nodiscard]] static GuidedShare of(const kjson::Object &answer);
};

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
