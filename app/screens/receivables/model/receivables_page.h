#pragma once

#include "core/json.h"
#include "core/json_read.h"
#include "screens/receivables/model/receivables_ledger.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <string_view>

/// One button of the hero: its icon name, label, the operation ("pdf" opens the entry's
/// invoice, with `download` saving it) and where it leads otherwise. Value type.
struct RvHeroAction {
    QString icon;
    QString label;
    QString op;
    bool download = false;
    RvDestination destination;
};

/// One key figure: label, value and tone word. Value type.
struct RvKpi {
    QString label;
    QString value;
    QString tone;
};

/// One option of a filter drop-down. Value type.
struct RvOption {
    QString label;
    QString value;
};

/// A label and its value, as the detail's field grids show them.
using RvField = QPair<QString, QString>;

/// One settlement or change of the entry's history. Value type.
struct RvHistoryEntry {
    QString label;
    QString amount;
    QString date;
    QString notes;
};

/// One document stored with the entry: its id (as text, and `idSent` as sent, null when
/// missing, which the file request posts back), name, the non-empty of type, date, mime and
/// size, and whether it can be previewed. Value type.
struct RvAttachment {
    QString id;
    QString name;
    QStringList meta;
    bool preview = false;
    kjson::Value idSent;
};

/// One line of the entry's items. Value type.
struct RvItem {
    QString name;
    QString code;
    QString quantity;
    QString unitPrice;
    QString total;
};

/// The answer of the ledger (`receivables_page.php`) and of one entry's detail
/// (`receivable_detail_page.php`; its members below `rows`). Nothing fails the load: a member
/// of another kind reads as empty. Texts as they come (a number as its digits, another kind as
/// ""); `labels`, `permissions` and `filters` that are not maps read as empty, and so do
/// `status` and `workflow`; lists that are not lists read as none, their entries that are not
/// maps skipped (`linked_refs` keeps every entry, as its text); the flags are true only for the
/// JSON literal true. A label the page lacks reads as "". Value type.
struct ReceivablesPage {
    QString title;
    QString kana;
    QString subtitle;
    /// The settlement dialog's first date.
    QString today;
    kjson::Labels labels;
    QSet<QString> permissions;
    QList<RvHeroAction> heroActions;
    QList<RvKpi> kpis;
    /// The options of each filter ("status", "source", "kind"), in the server's order.
    QHash<QString, QList<RvOption>> filters;
    QList<RvRow> rows;

    RvMark status;
    RvMark workflow;
    QList<RvField> fields;
    QList<RvField> capture;
    QString notes;
    QStringList linkedRefs;
    QList<RvAttachment> attachments;
    QList<RvHistoryEntry> history;
    QList<RvItem> items;

    /// The page's text for `key`, "" when it has none.
    [[nodiscard]] QString text(std::string_view key) const;
    [[nodiscard]] bool can(std::string_view name) const;

    [[nodiscard]] static ReceivablesPage fromJson(const kjson::Object &answer);
};
