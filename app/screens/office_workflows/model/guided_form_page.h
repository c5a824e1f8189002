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

/// An answer of one of the form's own requests (save, analyze, assist, a file's upload, the
/// submission) as the screen reads it: the review's `analysis` (a free-form block; another kind
/// reads as empty), the `draft_id` when there and not null, the assistant's `message` as text,
/// the uploaded file's `id` (a whole number, hexadecimal text read, else 0) and the
/// `confirmation_form` when it is a map (a free-form form, checked where it is taken). Nothing
/// in it fails. Value type.
struct GuidedReply {
    kjson::Object analysis;
    std::optional<qint64> draftId;
    QString message;
    qint64 id = 0;
    std::optional<kjson::Object> confirmationForm;

    [[nodiscard]] static GuidedReply fromJson(const kjson::Object &answer);
};

/// One link button of a form section: its `icon` name, `label` and `url` as texts.
struct GuidedLink {
    QString icon;
    QString label;
    QString url;
};

/// What a form section shows around its fields, as texts: `title`, `hint`, `body`, the company
/// code with its label, and its `links` (the maps of a list).
struct GuidedSectionHead {
    QString title;
    QString hint;
    QString body;
    QString companyCode;
    QString companyCodeLabel;
    QList<GuidedLink> links;
};

/// One saved draft the form offers to open: its `id` (a whole number, hexadecimal text read,
/// else 0) and `title`.
struct GuidedDraft {
    qint64 id = 0;
    QString title;
};

/// What a form's submission answers: its `message`, the `reference` (else the `quote_id`) when
/// there and not null, and the `qr` text to show as a code. Texts as they come (a number as its
/// digits, a list or map as ""). Value type.
struct GuidedSubmitted {
    QString message;
    std::optional<QString> reference;
    QString qr;

    [[nodiscard]] static GuidedSubmitted fromJson(const kjson::Object &answer);
};

/// One address of a postal code lookup: its `address` and `postal_code` as texts for the
/// choice, and both as sent (null when missing) for the form's answers.
struct GuidedAddress {
    QString address;
    QString postalCode;
    kjson::Value addressValue;
    kjson::Value postalCodeValue;
};

/// The answer of a form's postal code lookup: the maps of its `addresses` list (none or null
/// reads as none; another kind throws `KShapeError`, a failed lookup). Value type.
struct GuidedPostalAnswer {
    QList<GuidedAddress> addresses;

    [[nodiscard]] static GuidedPostalAnswer fromJson(const kjson::Object &answer);
};

/// One supplier of a form's supplier search: its `id` as sent (null when missing) and as a whole
/// number (hexadecimal text read, else 0), its `label` as text, and the entry as sent (which the
/// search hands back when it is chosen).
struct GuidedSupplier {
    kjson::Value id;
    qint64 number = 0;
    QString label;
    kjson::Object record;

    [[nodiscard]] static GuidedSupplier fromJson(const kjson::Object &entry);
};

/// The answer of a form's supplier search: the maps of its `items` list (none or null reads as
/// none; another kind throws `KShapeError`, a failed search). Value type.
struct GuidedSupplierSearch {
    QList<GuidedSupplier> items;

    [[nodiscard]] static GuidedSupplierSearch fromJson(const kjson::Object &answer);
};

/// What a form's supplier lookup tells of the chosen supplier (`profile`; another kind reads as
/// none): its default document title code as text, and the suggested due date as sent when
/// its text is not empty. Value type.
struct GuidedSupplierProfile {
    QString documentTitleCode;
    std::optional<kjson::Value> suggestedDueDate;

    [[nodiscard]] static GuidedSupplierProfile fromJson(const kjson::Object &answer);
};

/// What a receipt scan answers: its `data`, a free-form block of the values read from the
/// receipt (another kind reads as empty), and the text read from it (`data.raw_text`). Value
/// type.
struct GuidedReceiptScan {
    kjson::Object data;
    QString rawText;

    [[nodiscard]] static GuidedReceiptScan fromJson(const kjson::Object &answer);
};

/// The answer of a guided form (`<form>.php`: discovery, logistics employee, public invoice,
/// user registration, a native form) as the screen keeps it. `form` is the server-described
/// form itself, a free-form block: its sections and fields, the guided assistant's state, the
/// drafts and the texts tables, which the form rules (guided_form_model.h) read and the
/// section tools change in place (options of a field, the guided state). Beside it, the form's
/// head read once: texts as they come (a number as its digits, a list or map as ""), the
/// accent colour as its text, `can_edit` closing the form only as the literal false, the
/// nonce only when present and not null, and the `labels` that are non-empty JSON texts (any
/// other kind is no label). `sections` holds the head of each section map of the form's list, in
/// its order; `drafts` the form's saved drafts; `draftId` the draft it shows (0 for none) and
/// `draftToken` its token; `rate` the estimate's rate; `analysis` and `completed` are the review's
/// analysis and the completed quote, free-form blocks (a member that is no map reads as empty). A
/// section's or the form's `links` or `drafts` that is there and no list throws `KShapeError` (a
/// failed load); the screen also refuses `sections` that is no list when it seeds the answers.
/// Value type.
struct GuidedFormPage {
    kjson::Object form;
    QString title;
    QString subtitle;
    QString protocol;
    QString color;
    bool editable = true;
    std::optional<QString> formNonce;
    QHash<QString, QString> labels;
    /// The section tools' texts: under each key the `tools` entry, else the `labels` entry,
    /// whichever is a text that is not empty (a number as its digits; lists and maps none).
    QHash<QString, QString> toolLabels;
    QList<GuidedSectionHead> sections;
    QList<GuidedDraft> drafts;
    qint64 draftId = 0;
    QString draftToken;
    qint64 rate = 0; ///< the estimate's hour rate (a whole number, hexadecimal text read, else 0)
    kjson::Object analysis;
    kjson::Object completed;

    /// The label under `key`, or `fallback` when the form has none.
    [[nodiscard]] QString label(const QString &key, const QString &fallback) const
    {
        return labels.value(key, fallback);
    }

    [[nodiscard]] static GuidedFormPage fromJson(const kjson::Object &answer);
};
