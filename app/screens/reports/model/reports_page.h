#pragma once

#include "core/json.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

/// One folder of the reports tab: its key, label, Font Awesome icon class and count (absent
/// when the server sends none).
struct ReportsFolder {
    QString key;
    QString label;
    QString icon;
    std::optional<qint64> count;
};

/// One option of a filter dropdown: the value sent and the label shown.
struct ReportsFilterOption {
    QString value;
    QString label;
};

/// The two sides of the mine / center switch.
struct ReportsCenterSwitch {
    QString mineLabel;
    QString label;
};

/// One report of the tab's list as its row draws it, read once from an `items` entry: the
/// number as a whole number (`integer`, 0 for none) and as the text the server gave (`str`),
/// subject and excerpt as translated and as written (`<field>_original` when that is a text
/// that is not blank, else the translation) and whether either differs, the flags `can_confirm`
/// and `bulk_confirmable` (`isTrue`: the literal true alone), the last author's name and photo
/// trimmed, and every other member as `str` ("" for none); the status colour stays the server's CSS
/// text, which the row reads with the theme. Nothing in an entry fails. Value type.
struct ReportsItem {
    qint64 id = 0;
    QString number;
    QString date;
    QString subject;
    QString subjectOriginal;
    QString excerpt;
    QString excerptOriginal;
    bool hasOriginal = false;
    QString typeLabel;
    QString origin;
    QString statusLabel;
    QString statusColor;
    QString updatedAt;
    QString finalName;
    QString finalPhoto;
    QString aiTokens;
    QString aiCost;
    bool canConfirm = false;
    bool bulkConfirmable = false;

    /// The subject as translated, or as written with `original`.
    [[nodiscard]] const QString &subjectAs(bool original) const
    {
        return original ? subjectOriginal : subject;
    }
    /// The excerpt as translated, or as written with `original`.
    [[nodiscard]] const QString &excerptAs(bool original) const
    {
        return original ? excerptOriginal : excerpt;
    }
    bool operator==(const ReportsItem &) const = default;

    [[nodiscard]] static ReportsItem fromJson(const kjson::Object &entry);
};

/// The answer of the reports tab's page (`reports_page.php`) as the tab reads it. `items`,
/// `folders`, `types` and `statuses` must be lists when present (otherwise `fromJson` throws
/// `KShapeError` and the load counts as failed); `labels` and `filters` that are not maps read
/// as empty; a `center` that is not a map is absent; `items` entries that are not maps are
/// skipped. Value type.
struct ReportsPage {
    QString title;
    QString intro;
    QString kana;
    QHash<QString, QString> labels;
    QList<ReportsFolder> folders;
    QString foldersHint;
    QString resultsLabel;
    QString total = QStringLiteral("0");
    QString filtersTitle;
    QHash<QString, QString> filterLabels;
    QList<ReportsFilterOption> types;
    QList<ReportsFilterOption> statuses;
    /// The records as they came, which the translation watch and the bulk selection read.
    QList<kjson::Object> items;
    /// The same reports as the list draws them.
    QList<ReportsItem> rows;
    qint64 page = 1;
    qint64 totalPages = 1;
    std::optional<ReportsCenterSwitch> center;

    [[nodiscard]] QString label(const QString &key) const { return labels.value(key); }
    [[nodiscard]] QString filterLabel(const QString &key) const { return filterLabels.value(key); }
    /// The first folder whose key is `key`, or null.
    [[nodiscard]] const ReportsFolder *folder(const QString &key) const;
    /// Whether a load-more follows the items.
    [[nodiscard]] bool hasMore() const { return page < totalPages; }

    [[nodiscard]] static ReportsPage fromJson(const kjson::Object &answer);
};

/// What the tab asks the page for.
struct ReportsQuery {
    QString folder = QStringLiteral("sent");
    QString search;
    QString type;
    QString status;
    QString from;
    QString to;
    qint64 page = 1;

    /// The query entries in the page's order: folder, q (trimmed, when not empty), ftype,
    /// status, dfrom, dto (each when not empty), page, translation_watch "1".
    [[nodiscard]] kjson::Object toJson() const;
};

/// A server text template with its "%d" placeholders filled by `values` in order, each
/// replacing the first placeholder left. The template is never used as a format string:
/// missing placeholders leave values out, extra ones stay as they are.
[[nodiscard]] QString reportsFill(const QString &text, const QList<qint64> &values);

/// A date field's text: "2024-03-07" reads "2024/03/07", an empty value "—".
[[nodiscard]] QString reportsDateLabel(const QString &value);

/// The dates the date picker offers for a field holding `value`, on `now`: from 1 January 2020
/// to 30 days past `now`, opened on the value (today when it does not read) kept in that range.
struct ReportsDateRange {
    QDate first;
    QDate last;
    QDate initial;
};
[[nodiscard]] ReportsDateRange reportsDateRange(const QString &value, const QDateTime &now);
/// A picked date as the page takes it: "2024-03-07".
[[nodiscard]] QString reportsDateValue(QDate date);

/// The ids of `items` that may be confirmed from the list (`bulk_confirmable`), in order.
[[nodiscard]] QList<qint64> reportsConfirmable(const QList<kjson::Object> &items);
/// The selection after "select all": every confirmable id of `items` removed when all of them
/// were selected, else added. Ids of other folders or pages stay as they are.
[[nodiscard]] QSet<qint64> reportsToggleAll(QSet<qint64> selected,
                                            const QList<kjson::Object> &items);
/// The snack bar after a bulk confirmation: `bulk_done` filled with the number done, and when
/// some failed a second line with `bulk_failed`; green when none failed, else red.
struct ReportsBulkSummary {
    QString text;
    bool failed = false;
};
[[nodiscard]] ReportsBulkSummary reportsBulkSummary(const ReportsPage &page, int done, int failed);
