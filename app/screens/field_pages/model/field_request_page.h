#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace area::field_pages {

/// A worker present today, as the roster lists them.
struct FieldRequestPresent {
    QString sel;
    QString name;
    QString photo;
};

/// One request filed before for the person.
struct FieldRequestEntry {
    QString kind;
    QString date;
    QString extra;
    QString reason;
    QString linked;
    QString status;
};

/// A reason the form offers for a kind: the chip's text and the reason it writes.
struct FieldRequestReason {
    QString label;
    QString reason;
};

/// A record a request may be linked to, as the link search answers it (`items`): its kind and
/// id as posted (`linked_kind`, `linked_id` read with `kjson::integerOrHex`), its text and its
/// chip's text.
struct FieldRequestLink {
    QString kind;
    qint64 id = 0;
    QString label;
    QString chip;

    [[nodiscard]] static FieldRequestLink fromJson(const kjson::Object &item);
    /// The records of a link search's answer: `items` that is no list reads as none, its
    /// entries that are not maps are skipped.
    [[nodiscard]] static QList<FieldRequestLink> listOf(const kjson::Object &answer);
};

/// The person of a person answer. The flags are true only for the JSON literal true.
struct FieldRequestPerson {
    QString name;
    QString photo;
    QString role;
    QString in;
    QString out;
    QString overtimeLabel;
    /// `overtime_minutes` read with `kjson::integerOrHex`.
    qint64 overtimeMinutes = 0;
    bool needsOut = false;
    bool hasAbsence = false;
    bool hasZangyo = false;
    bool hasYukyu = false;
    /// From a `balance` that is a map: `reliable`, `remaining` as its text and as a finite
    /// number (none for anything else); no balance reads as not reliable.
    bool balanceReliable = false;
    QString balanceText;
    std::optional<double> balanceDays;
};

/// The answer of field_request_page.php: the roster, or one person's form (`mode` "person").
/// Texts as they come (`str`: a number as its digits, "" for none). A `present` or `history`
/// that is neither a list nor null fails the load (`KShapeError`); their entries that are not
/// maps are skipped, a `person`, `labels` or `reason_tags` that is no map reads as an empty
/// one, and a kind's reason tags that are no list as none. Value type.
struct FieldRequestPage {
    QString mode;
    QString title;
    QString sel;
    /// `today` as sent (an ISO date).
    QString today;
    bool notFound = false;
    /// The server's texts; `label` gives "" for a key without one.
    QHash<QString, QString> labels;
    QList<FieldRequestPresent> present;
    FieldRequestPerson person;
    QList<FieldRequestEntry> history;
    QHash<QString, QList<FieldRequestReason>> reasonTags;

    [[nodiscard]] bool personMode() const { return mode == u"person"; }
    [[nodiscard]] QString label(const QString &key) const { return labels.value(key); }
    /// What blocks a request of `kind` ("absence", "zangyo", "yukyu") for the person:
    /// "already_sent" (their `has_<kind>` flag; any other kind counts as absence),
    /// "ot_need_out" (overtime without recorded minutes), "no_balance" (paid leave with a
    /// reliable balance below one day, or none that reads as a number); empty when nothing
    /// does.
    [[nodiscard]] QStringList blocks(const QString &kind) const;

    [[nodiscard]] static FieldRequestPage fromJson(const kjson::Object &answer);
};

/// The answer to a scanned code: whether it names a person (`mode` "person"), and else the
/// text to show (`labels.not_found`, "" when absent; a `labels` that is no map reads as empty).
/// Nothing fails. Value type.
struct FieldRequestCodeAnswer {
    bool person = false;
    QString notFound;

    [[nodiscard]] static FieldRequestCodeAnswer fromJson(const kjson::Object &answer);
};

/// The answer to a filed request: the server's `message` ("" when absent: the form shows its
/// own saved text). Nothing fails. Value type.
struct FieldRequestSent {
    QString message;

    [[nodiscard]] static FieldRequestSent fromJson(const kjson::Object &answer);
};

} // namespace area::field_pages
