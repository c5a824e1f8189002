#pragma once

#include "core/json.h"
#include "screens/mfg_docs/model/md_customer_access.h"

#include <QList>
#include <QString>

#include <optional>

/// One line of a document's items. A delivery note's line has its name, product number,
/// quantity, unit and unit price; an invoice's line its delivery date, note number, name,
/// quantity, unit price and amount. `price` is the unit price as written (the note's line editor
/// starts from it); `priceYen` and `amount` are the finite numbers shown as money.
struct MdDocumentItem {
    QString date;
    QString noteNumber;
    QString name;
    QString pn;
    QString qty;
    QString unit;
    QString price;
    double priceYen = 0.0;
    double amount = 0.0;
};

/// A delivery note an invoice holds or may take: its id, number, date, total and, for one that
/// sits on another invoice, that invoice's number.
struct MdDocumentNote {
    qint64 id = 0;
    QString number;
    QString date;
    double total = 0.0;
    QString fromInvoice;
};

/// A workflow step the server offers: the status it leads to, its button's tone word, and
/// whether it asks for a reason or needs the director's or section 1's approval.
struct MdDocumentAction {
    QString to;
    QString tone;
    bool needsReason = false;
    bool needsDirector = false;
    bool needsSection1 = false;
};

/// A restore or reopen the server offers: the status it goes back to and, when it may not be
/// done, the server's reason (`block`, shown in the locked button's tool tip).
struct MdDocumentStep {
    QString to;
    QString block;
};

/// One seal of the approval chain: its state word, role, seal text, name and the line under it,
/// as the server writes them.
struct MdDocumentSeal {
    QString state;
    QString label;
    QString seal;
    QString who;
    QString at;
};

/// One line of a document's history.
struct MdDocumentEvent {
    QString time;
    QString action;
    QString reason;
};

/// The last return of a document: who returned it, when and why.
struct MdDocumentReturn {
    QString by;
    QString at;
    QString reason;
};

/// The editable and shown fields of a document (`fields` of the answer).
struct MdDocumentFields {
    QString code;
    QString title;
    QString titleOld;
    QString orderNumber;
    QString productNumber;
    QString customerCode;
    QString registrationNumber;
    QString periodStart;
    QString periodEnd;
    qint64 dnCount = 0;
    QString issueDate;
    QString deliveryDate;
    QString dueDate;
    QString sendMethod;
};

/// The totals of a document (`totals` of the answer): the amounts as finite numbers, the tax
/// rate and the adjustment's note and typed amount as written.
struct MdDocumentTotals {
    double subtotal = 0.0;
    QString taxRate;
    double tax = 0.0;
    double adjustment = 0.0;
    QString adjustmentNote;
    QString adjustmentInput;
    double total = 0.0;
};

/// The answer of one manufacturing document, a delivery note or an invoice
/// (`mfg_docs_page.php?op=detail`), read once where it arrives; the document page draws from
/// it. No answer fails the load: every member that is missing or of another kind reads as
/// empty. Texts as the server writes them (a number as its digits, a flag as "true" or "false",
/// anything else ""), ids and counts as whole numbers, amounts as finite numbers (a text parsed
/// as a decimal; anything else 0), flags by the loose flag (true, 1 or "1"). `fields` and
/// `totals` that are no map read as empty; lists that are no list read as none and their entries
/// that are not maps are skipped (`items`, `dns`, `addable_dns`, `actions`, `hanko`, `history`).
/// `restore`, `reopen` and `last_returned` are there only as a map with at least one member.
/// `customerAccess` is the invoice's customer-access block (`MdCustomerAccess`; one that is no
/// map is not there), which the shared access view draws, as on the list. Value type.
struct MdDocumentPage {
    QString webUrl;
    bool editable = false;
    QString status;
    QString group;
    QString substatus;
    QString sendDue;
    /// An invoice's number and a delivery note's code, each as the heading's title.
    QString number;
    QString code;
    /// The invoice heading's customer line is made of these three.
    QString client;
    QString periodMonth;
    QString closingDay;
    QString remarks;
    /// Who approves for section 1 (the delivery note's hint while editing or in review).
    QString section1Names;
    bool canceledTools = false;
    MdDocumentFields fields;
    MdDocumentTotals totals;
    QList<MdDocumentItem> items;
    QList<MdDocumentNote> dns;
    QList<MdDocumentNote> addableDns;
    QList<MdDocumentAction> actions;
    std::optional<MdDocumentStep> restore;
    std::optional<MdDocumentStep> reopen;
    MdCustomerAccess customerAccess;
    QList<MdDocumentSeal> seals;
    QList<MdDocumentEvent> history;
    std::optional<MdDocumentReturn> lastReturned;

    [[nodiscard]] static MdDocumentPage fromJson(const kjson::Object &answer);
};
