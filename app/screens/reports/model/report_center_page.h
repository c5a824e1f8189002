#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

/// A queue or an origin of the report center: its key, label, Font Awesome icon and hint as
/// `str` ("" for none), its count as the text the server gave (`str`) and, when `count` is
/// there and not null, as a whole number (`integer`) for the queue tabs.
struct ReportCenterChoice {
    QString key;
    QString label;
    QString icon;
    QString hint;
    QString count;
    std::optional<int> countNumber;

    [[nodiscard]] static ReportCenterChoice fromJson(const kjson::Object &entry);
};

/// An offered filter value (an entry of `filters.types`, `.reporters` or `.sorts`): the value
/// sent and the label shown, both `str`.
struct ReportCenterOption {
    QString value;
    QString label;
};

/// An offered period (an entry of `filters.periods`): its first and last day as sent (`dfrom`,
/// `dto`) and its label, all `str`.
struct ReportCenterPeriod {
    QString from;
    QString to;
    QString label;
};

/// One report of the center's list as its row draws it, read once from an `items` entry: the
/// number as a whole number (`integer`, 0 for none) and as the text the server gave (`str`), the
/// subject as translated and as written (`subject_original` when that is a text that is not
/// blank, else the translation) and whether the two differ, the flags `awaiting_reporter` and
/// `qa_human_review` (`isTrue`: the literal true alone), and every other member as `str` ("" for
/// none): colours stay the server's CSS texts, which the row reads with the theme. Nothing in an
/// entry fails. Value type.
struct ReportCenterItem {
    qint64 id = 0;
    QString number;
    QString subject;
    QString subjectOriginal;
    bool hasOriginal = false;
    QString path;
    QString type;
    QString typeLabel;
    QString targetLabel;
    QString targetBg;
    QString targetFg;
    QString statusLabel;
    QString statusColor;
    QString openAge;
    QString updatedAt;
    QString reporter;
    QString reporterPhoto;
    QString agent;
    QString resolver;
    QString aiTokens;
    bool awaitingReporter = false;
    bool humanReview = false;

    /// The subject as translated, or as written with `original`.
    [[nodiscard]] const QString &subjectAs(bool original) const
    {
        return original ? subjectOriginal : subject;
    }
    bool operator==(const ReportCenterItem &) const = default;

    [[nodiscard]] static ReportCenterItem fromJson(const kjson::Object &entry);
    /// A kept record read alike; a record that is no map reads as an empty row.
    [[nodiscard]] static ReportCenterItem fromRecord(const kjson::Value &record);
};

/// The answer of report_center_page.php for one page of reports: the hero's texts, the scope it
/// answered for, the position (total, page, pages), the notices and hints, the texts map the
/// screen and its rows draw with (handed on as it came), the items of this page, the queues,
/// the origins (`ReportCenterChoice`) and the offered filters (`ReportCenterPeriod`s, and
/// `ReportCenterOption`s for types, reporters and sorts). A list member (`items`, `queues`,
/// `origins`, or one of the four under `filters`) that is there but no list fails the load with
/// `KShapeError`; a missing or null one reads as empty, and entries that are not maps are skipped.
/// Everything else reads as empty: texts as `str` ("" for none), the total as `integer` (0 for
/// none), page and pages as `integer` (1 for none), a `labels` or `filters` that is no map as an
/// empty one. Value type.
struct ReportCenterPage {
    QString title;
    QString intro;
    QString kana;
    QString scope;
    QString scopeLabel;
    QString webUrl;
    QString pendingNotice;
    QString queuesTitle;
    QString queuesHint;
    QString originsHint;
    qint64 total = 0;
    qint64 page = 1;
    qint64 totalPages = 1;
    /// `labels` as texts (every member as `str`), which the rows draw with.
    QHash<QString, QString> labelTexts;
    QList<kjson::Object> items;
    QList<ReportCenterChoice> queues;
    QList<ReportCenterChoice> origins;
    QList<ReportCenterPeriod> periods;
    QList<ReportCenterOption> types;
    QList<ReportCenterOption> reporters;
    QList<ReportCenterOption> sorts;

    /// The `labels` entry `key` (`str`); "" when it has none.
    [[nodiscard]] QString label(const QString &key) const;

    /// Throws `KShapeError` for a list member of another kind (see above).
    [[nodiscard]] static ReportCenterPage fromJson(const kjson::Object &answer);
};
