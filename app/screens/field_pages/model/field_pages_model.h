#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

// The typed pages of the downloads page, the 3D / 2D list and the shipping page, read from
// their answers with the field pages' tolerant readers (field_values.h): a missing field reads
// as an empty text, map or list, and a list field that holds anything but a list or null makes
// the answer unreadable (`KShapeError`, a failed load). Widget-free; any thread.

namespace area::field_pages {

/// One build of an application: display texts as the server sends them.
struct DownloadBuild {
    QString version;
    QString platform;
    QString size;
    QString url;
    QString file;
    QString date;
    QString sha256;

    /// "<version> · <platform> · <size>", both separators always there.
    [[nodiscard]] QString subtitle() const;
    /// The date, then, with a digest, a line "SHA-256 " and its first 16 characters with "…"
    /// (a shorter digest whole, without "…").
    [[nodiscard]] QString detail() const;
};

/// One application offered for download.
struct DownloadApp {
    QString name;
    QString icon;
    QString mono;
    QString note;
    DownloadBuild latest;
    /// Older builds in the server's order (version, size, date and url only).
    QList<DownloadBuild> older;

    /// `mono` when given, else the first two Latin letters or digits of the name (Ā and Ō
    /// count), in capitals; empty when the name has none.
    [[nodiscard]] QString monogram() const;
    /// Whether the icon is shown as a picture: given and, before any "?", not ending in ".svg"
    /// in any case.
    [[nodiscard]] bool showsIcon() const;
};

/// The answer of downloads_page.php.
struct DownloadsPage {
    QString title;
    /// The download buttons' tooltip (`labels.download`).
    QString downloadLabel;
    QList<DownloadApp> apps;

    [[nodiscard]] static DownloadsPage fromJson(const kjson::Object &answer);
};

/// One shared 3D / 2D preview.
struct PreviewItem {
    QString name;
    QString originalName;
    QString creatorName;
    QString fileSizeLabel;
    QString createdAtLabel;
    QString linkLabel;
    QString thumbnailUrl;
    QString openUrl;
    // Only the JSON value true counts.
    bool isImage = false;
    bool isActive = false;
    bool isExpired = false;
    bool hasPassword = false;
    bool hasLink = false;

    /// Name, original name, creator and link label joined by blanks, in lower case.
    [[nodiscard]] QString searchText() const;
    /// Creator, size and date, the non-empty ones joined by " · ".
    [[nodiscard]] QString meta() const;
    /// Whether the item passes the filter ("all", "active", "expired", "password", "linked")
    /// and contains `query` (already trimmed; matched in lower case; empty matches all).
    [[nodiscard]] bool passes(const QString &filter, const QString &query) const;
};

/// The server's counts of the previews (`stats`), one per filter chip: whole numbers, a text in
/// decimal or "0x" hexadecimal read, anything else 0.
struct Preview3dCounts {
    qint64 total = 0;
    qint64 active = 0;
    qint64 expired = 0;
    qint64 password = 0;
    qint64 linked = 0;

    [[nodiscard]] static Preview3dCounts fromJson(const kjson::Object &stats);
};

/// The answer of preview3d_list_page.php.
struct Preview3dListPage {
    /// The filter keys in the order of their chips.
    static const QStringList &filters();

    QString title;
    QString subtitle;
    QHash<QString, QString> labels;
    Preview3dCounts stats;
    QList<PreviewItem> items;

    /// `labels[key]` when not empty, else `fallback`.
    [[nodiscard]] QString label(std::string_view key, const QString &fallback) const;
    /// The server's count for a filter key of `filters()` ("all" is `stats.total`); 0 for another.
    [[nodiscard]] qint64 count(const QString &filter) const;
    [[nodiscard]] QList<PreviewItem> filtered(const QString &filter, const QString &query) const;

    [[nodiscard]] static Preview3dListPage fromJson(const kjson::Object &answer);
};

/// One delivery of the shipping queue as its card shows it. A `status` or `priority` that is no
/// map reads as one without label (no chip).
struct ShippingRow {
    qint64 id = 0;
    QString code;
    QString title;
    QString statusLabel;
    QString statusTone;
    QString priorityLabel;
    QString priorityTone;
    QString client;
    QString recipient;
    QString deadline;

    /// The grey line of the card (`shippingParties`).
    [[nodiscard]] QString parties() const;
    [[nodiscard]] static ShippingRow fromJson(const kjson::Object &row);
};

/// "client → recipient" of the non-empty ones (untrimmed), the second left out when it equals
/// the first; empty when both are.
[[nodiscard]] QString shippingParties(const QString &client, const QString &recipient);
/// The phone number of a contact text: its first run of an optional "+", a digit, seven or more
/// digits, hyphens or blanks and a closing digit; empty when there is none.
[[nodiscard]] QString shippingPhone(const QString &contact);

/// The queue's counters (`counts`: `pending`, `accepted`, `overdue` as tolerant integers,
/// `kjson::integerOrHex`; a `counts` that is no map reads as zeros). Nothing fails. Value type.
struct ShippingCounts {
    qint64 pending = 0;
    qint64 accepted = 0;
    qint64 overdue = 0;

    [[nodiscard]] static ShippingCounts fromJson(const kjson::Object &answer);
};

/// The answer of shipping_page.php: kept whole for the detail view, with what the page and the
/// queue read. `queue`, and `parts` and `history` of `selected`, must be lists when present
/// (else the answer is unreadable).
struct ShippingPage {
    /// The status filters the queue offers, in order.
    static const QStringList &filters();

    kjson::Object payload;
    QString title;
    /// `selected.code`: the title of one delivery.
    QString selectedCode;
    /// The queue's rows in the server's order.
    QList<ShippingRow> queue;
    ShippingCounts counts;

    /// `labels[key]` as text ("" when missing).
    [[nodiscard]] QString label(std::string_view key) const;
    [[nodiscard]] static ShippingPage fromJson(const kjson::Object &answer);
};

} // namespace area::field_pages
