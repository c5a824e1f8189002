#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

/// One lead of the leads lists. `search` is what the search field matches: name, e-mail,
/// phone, company, need, idea, pain, visit address, delivery and last access, in lower case.
struct LeadsLead {
    QString id;
    QString name;
    QString status;
    QString statusLabel;
    QString source;
    QString email;
    QString phone;
    QString companyName;
    QString companyTypeLabel;
    QString createdByName;
    QString date;
    QString needs;
    QString idea;
    QString pain;
    qint64 projectPhotos = 0;
    QString visitMode;
    QString visitAddress;
    QString expectedDelivery;
    qint64 visitPhotos = 0;
    qint64 accessCount = 0;
    QString lastAccessAt;
    qint64 previewCount = 0;
    QString archivedAge;
    bool canConvertClient = false;
    qint64 convertedClientId = 0;
    QString budgetUrl;
    QString demandUrl;
    QString search;
};

/// The leads pane's block (the answer's `leads`).
struct LeadsBlock {
    bool canManage = false;
    QString newUrl;
    /// The counts by key ("all", "site", "manual", "converted_clients").
    QHash<QString, qint64> counts;
    /// The counts by status of the website leads and of the hand-entered ones.
    QHash<QString, qint64> siteStatus;
    QHash<QString, qint64> manualStatus;
    /// The lists by tab ("site", "leads", "archived").
    QHash<QString, QList<LeadsLead>> lists;
    /// The statuses' labels, in the answer's order.
    QList<std::pair<QString, QString>> statusCatalog;
    /// The most recent entry's text by list ("site", "manual", "archived").
    QHash<QString, QString> latest;

    /// The label of `status`; the status itself when the catalogue has none (a status given
    /// twice: its last label).
    [[nodiscard]] QString statusLabel(const QString &status) const;
};

/// One quote request sent from the website. `search` is what the search field matches:
/// title, summary, company, requester, type and the status value, in lower case.
struct SiteQuoteItem {
    qint64 id = 0;
    /// The id as the server writes it.
    QString idText;
    QString title;
    QString summary;
    qint64 partsCount = 0;
    qint64 materialsCount = 0;
    QString status;
    QString statusLabel;
    qint64 linkedSalesRecordId = 0;
    QString typeKey;
    QString typeLabel;
    QString companyName;
    QString requesterName;
    QString createdAt;
    QString search;
};

/// The quote requests pane's block (the answer's `site_quotes`).
struct SiteQuotesBlock {
    bool canDelete = false;
    /// The counts by status, and "all".
    QHash<QString, qint64> counts;
    /// (status, label) of the status catalogue: first position, last label.
    QList<std::pair<QString, QString>> statusLabels;
    /// (type key, type label) of the items: first position, last label; items without a type
    /// skipped.
    QList<std::pair<QString, QString>> typeLabels;
    QList<SiteQuoteItem> items;
};

/// The answer of the leads inbox (`leads_page.php`). No answer fails the load here: a map that
/// is missing or of another kind (`leads`, `site_quotes`, their counts, `latest`, `t`) reads as
/// empty, a list that is no list as none and its entries that are not maps are skipped. Texts
/// are read as the server writes them (a number as its digits), counts and ids as whole
/// numbers (0 when they do not read), flags as the JSON literal true only. `t` keeps its
/// non-empty texts. Value type.
struct LeadsPage {
    LeadsBlock leads;
    SiteQuotesBlock quotes;
    kjson::Labels texts;

    [[nodiscard]] static LeadsPage fromJson(const kjson::Object &answer);
};
