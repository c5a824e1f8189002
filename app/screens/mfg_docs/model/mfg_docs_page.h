#pragma once

#include "core/json.h"
#include "screens/mfg_docs/model/md_customer_access.h"

#include <QList>
#include <QString>
#include <QStringList>

/// A status group's summary card: its key, how many documents it holds and its dot (the
/// server's colour text, read by the view).
struct MfgDocsGroup {
    QString key;
    qint64 count = 0;
    QString dot;
};

/// One delivery note or invoice of the list. Texts as the server writes them (a number as its
/// digits, anything else ""), ids and counts as whole numbers, the total as a finite number
/// (its text parsed as a decimal; else 0), flags by the loose flag (true, 1 or "1").
/// `customerAccess` is the invoice's customer-access block (`MdCustomerAccess`; one that is no
/// map is not there), which the shared access view draws, on this list and on the document page
/// alike.
struct MfgDocsRow {
    qint64 id = 0;
    QString code;   ///< a delivery note's number
    QString number; ///< an invoice's number
    QString group;
    QString status;
    QString client;
    QString clientCode;
    QString productNo;
    qint64 ticketId = 0;
    QString orderNumber;
    QString title;
    QString deliveryDate;
    QString periodMonth;
    QString issueDate;
    QString dueDate;
    qint64 dnCount = 0;
    double total = 0.0;
    bool canceledTools = false;
    bool canCancel = false;
    MdCustomerAccess customerAccess;
};

/// The answer of a documents list (`mfg_docs_page.php?op=list`). No answer fails the load
/// here: every member that is missing or of another kind reads as empty. Lists that are no
/// list read as none, and their entries that are not maps are skipped (`rows`, `groups`,
/// `statuses`); the filter choices (`years`, `periods`) keep every entry, each as its text (a
/// number as its digits, anything else ""). `template` and `access_summary` count as present
/// when they are maps (an empty `template` is none; an empty `access_summary` is a card of
/// zero). `template_manager` holds only for the boolean true; the other flags by the loose
/// flag. Value type.
struct MfgDocsPage {
    bool canEdit = false;
    QString webUrl;
    QString settingsUrl;
    qint64 pendingSource = 0;
    bool templateManager = false;
    /// Whether a template is active (a non-empty `template`), and its name.
    bool hasTemplate = false;
    QString templateName;
    QStringList years;
    QStringList periods;
    /// The status filter's keys.
    QStringList statuses;
    qint64 allCount = 0;
    QList<MfgDocsGroup> groups;
    /// The invoices' access card: shown when `access_summary` is a map.
    bool hasAccessSummary = false;
    qint64 accessPending = 0;
    qint64 accessOverdue = 0;
    qint64 canceledCount = 0;
    QList<MfgDocsRow> rows;

    [[nodiscard]] static MfgDocsPage fromJson(const kjson::Object &answer);
};
