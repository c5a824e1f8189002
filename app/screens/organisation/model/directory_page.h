#pragma once

#include "core/json.h"
#include "screens/organisation/model/org_common.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

/// One client or supplier, as its row and its card show it. Texts are read as they come (a
/// number as its digits, a missing member or another kind as ""); `id` as a whole number (0
/// when it does not read). `recentTickets` are the record's recent work orders as sent, each
/// without its `status_tone` (the directory shows their status in the neutral grey), for the
/// work-order rows; entries that are not maps are left out. Value type.
struct DirectoryRecord {
    qint64 id = 0;
    QString name;
    QString romaji;
    QString category;
    QString contact;
    QString phone;
    QString fax;
    QString email;
    QString postalCode;
    QString address;
    QString code;
    QString paymentTerms;
    QString notes;
    QString webUrl;
    QList<kjson::Object> recentTickets;

    /// The row subtitle: the category and the contact, those not blank, joined with " · ".
    [[nodiscard]] QString subtitle() const;
    /// The address row: the postal code and the address, those not blank, joined with a blank.
    [[nodiscard]] QString addressLine() const;
    /// What the map searches for: the address, or the postal code when there is no address.
    [[nodiscard]] QString mapQuery() const;

    [[nodiscard]] static DirectoryRecord fromJson(const kjson::Object &record);
};

/// One kind tab of the suppliers' directory: its value, label and count (none when the count
/// is missing or no number).
struct DirectoryKind {
    QString value;
    QString label;
    std::optional<int> count;
};

/// The head of the directory: the title, the counters, the kind tabs and their note, and the
/// status segments (value, label). Lists of another kind read as none and entries that are not
/// maps are skipped. Value type.
struct DirectoryHead {
    QString title;
    QList<OrgStat> stats;
    QList<DirectoryKind> kinds;
    QString kindNote;
    QList<std::pair<QString, QString>> statuses;
};

/// One page of `directory.php`'s list: the head when the answer carries `stats` as a list
/// (first pages do; a next page keeps the head shown), the records and whether more follow
/// (`has_more` only as the literal true). An `items` of another kind reads as none and its
/// entries that are not maps are skipped. Value type.
struct DirectoryPage {
    std::optional<DirectoryHead> head;
    QList<DirectoryRecord> items;
    bool hasMore = false;

    [[nodiscard]] static DirectoryPage fromJson(const kjson::Object &answer);
};

/// The record answer of `directory.php?id=…`: an answer without an `item` map fails the load
/// (`KShapeError`).
[[nodiscard]] DirectoryRecord directoryRecordOf(const kjson::Object &answer);
