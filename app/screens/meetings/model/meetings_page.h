#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

/// One participant of a meeting: name, answer ("accepted", "tentative", "declined" or other)
/// and photo address.
struct MeetingPerson {
    QString name;
    QString response;
    QString photo;
};

/// One meeting as the list sends it and its detail shows it. Every text is read as it comes
/// (`str`: a number reads as its digits, a missing member or a map as ""); `id` stays text,
/// as the list matches it against the meeting asked for. `people` keeps its map entries (other
/// entries, and a value that is not a list, read as none); `needs` holds each entry of its list
/// as text (texts as they are, numbers and flags in their text form, anything else as its
/// JSON). Value type.
struct MeetingRecord {
    QString id;
    QString title;
    QString statusLabel;
    QString statusColor;
    QString countdown;
    QString date;
    QString time;
    QString mode;
    QString room;
    QString client;
    QString responsible;
    QString responsiblePhoto;
    QString description;
    QString onlineUrl;
    QString webUrl;
    QList<MeetingPerson> people;
    QStringList needs;

    /// The record as the detail screen's values carry it (the members read above, the needs as
    /// texts); `fromJson` reads it back unchanged.
    [[nodiscard]] kjson::Object toJson() const;
    [[nodiscard]] static MeetingRecord fromJson(const kjson::Object &record);
};

/// The texts the meetings page sends beside its meetings (`labels`), each member in its text
/// form; a missing one reads "".
using MeetingLabels = QHash<QString, QString>;

/// The texts of a `labels` map (a value that is not a map reads as none).
[[nodiscard]] MeetingLabels meetingLabelsFromJson(const kjson::Object &labels);
/// The labels as the detail screen's values carry them.
[[nodiscard]] kjson::Object meetingLabelsToJson(const MeetingLabels &labels);

/// The answer of the meetings page (`meetings.php`) as the list reads it. No answer fails the
/// load: `labels` that is not a map reads as empty, `items` and `scopes` that are not lists read
/// as none, and their entries that are not maps are skipped. `can_create` counts only as the
/// literal true. Value type.
struct MeetingsPage {
    QString title;
    QString subtitle;
    QString webUrl;
    bool canCreate = false;
    MeetingLabels labels;
    /// The time scopes offered: value and label.
    QList<std::pair<QString, QString>> scopes;
    QList<MeetingRecord> items;

    [[nodiscard]] QString label(const QString &key) const { return labels.value(key); }
    /// The meeting whose id reads `id`, or null.
    [[nodiscard]] const MeetingRecord *find(const QString &id) const;

    [[nodiscard]] static MeetingsPage fromJson(const kjson::Object &answer);
};
