#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <string_view>

namespace area::operations {

/// A column of the worklist's tables: the key of its cells, its heading, whether its cells are
/// set in figures (`mono`) and whether they are amounts aligned right (`num`).
struct GyoumuColumn {
    QString key;
    QString label;
    bool mono = false;
    bool num = false;
};

/// The worklist's whole numbers: a JSON number cut to its whole part; `fallback` for anything
/// else (a text that reads as a number included, and numbers past the 64-bit range).
[[nodiscard]] qint64 gyoumuWhole(const kjson::Value *value, qint64 fallback = 0);

/// A delivery row's next step (its `action` map): the verb (`op`), the state "to" moves it to,
/// the button's text and icon word, and whether it asks first (only the JSON literal true).
struct GyoumuStep {
    QString op;
    QString to;
    QString label;
    QString icon;
    bool confirm = false;
};

/// A row's web step (its `link` map): the address, the button's text and the done text.
struct GyoumuLink {
    QString url;
    QString label;
    QString done;
};

/// A row of a group: a part (receiving), a delivery line or a billing product. `id` is the
/// member as the page gave it (kept to post it back unchanged; none when missing), `number` its
/// whole number (`gyoumuWhole`, 0 for none). The cells are the `cells` map's members as texts.
/// `receivable`: the row has an `action` that is not null (a part that can be received); `step`
/// and `link` only when `action` and `link` are maps with members.
struct GyoumuRow {
    std::optional<kjson::Value> id;
    qint64 number = 0;
    QString productNo;
    QString caseNo;
    QHash<QString, QString> cells;
    bool receivable = false;
    std::optional<GyoumuStep> step;
    std::optional<GyoumuLink> link;

    /// The cell `key` as text; "" when the row has none.
    [[nodiscard]] QString cell(const QString &key) const { return cells.value(key); }

    [[nodiscard]] static GyoumuRow fromJson(const kjson::Object &row);
};

/// A billing client's invoice (its `invoice` map): the pill's text and tone word, the next state
/// (`next`) with its button text, the invoice id as the page gave it (none when missing) and its
/// whole number, whether the next step asks first and whether the client's invoice may be
/// generated (both only for the JSON literal true).
struct GyoumuInvoice {
    QString text;
    QString tone;
    QString next;
    QString nextLabel;
    std::optional<kjson::Value> id;
    qint64 number = 0;
    bool confirm = false;
    bool generate = false;
};

/// A group of the worklist: a case (receiving, delivery) or a client (billing). Its texts as
/// `str`; `ticketId` and `products` whole numbers (0 for none); the receiving progress's `total`
/// (1 when it does not read) and `recv` (0); the client id as the page gave it (none when
/// missing) and its whole number; its rows; the invoice only when `invoice` is a map with
/// members.
struct GyoumuGroup {
    QString caseNo;
    QString title;
    QString client;
    QString clientNo;
    QString amount;
    QString count;
    QString webUrl;
    qint64 ticketId = 0;
    qint64 products = 0;
    qint64 progressTotal = 1;
    qint64 progressReceived = 0;
    std::optional<kjson::Value> clientId;
    qint64 clientNumber = 0;
    QList<GyoumuRow> rows;
    std::optional<GyoumuInvoice> invoice;

    [[nodiscard]] static GyoumuGroup fromJson(const kjson::Object &group);
};

/// The answer of gyoumu_worklist_page.php for one kind (receiving, delivery, billing): the hero's
/// texts, the note, the search field's labels, the columns, whether the user may act, the texts
/// of the buttons and questions (members of the answer itself) and the groups with their rows.
/// No answer fails the load: texts read as `str` (a number as its digits, "" for none),
/// `can_act`, a column's and the steps' flags only for the JSON literal true, whole numbers as
/// `gyoumuWhole`, a list member (`groups`, `columns`, `rows`) that is no list reads as empty
/// (entries that are not maps skipped), a map member (`labels`, `cells`, `progress`) that is no
/// map as an empty one. Value type.
struct GyoumuWorklistPage {
    QString title;
    QString subtitle;
    QString backLabel;
    QString chip;
    QString note;
    QString empty;
    QString webUrl;
    bool canAct = false;
    QList<GyoumuColumn> columns;
    QList<GyoumuGroup> groups;
    /// The search field's and the groups' labels (`labels`).
    kjson::Labels labels;
    /// The answer's own text members (the buttons' and questions' texts).
    kjson::Labels texts;

    /// The answer's text member `key`; "" when it has none.
    [[nodiscard]] QString text(std::string_view key) const { return valueOf(texts, key); }
    /// The `labels` entry `key`; "" when it has none.
    [[nodiscard]] QString label(std::string_view key) const { return valueOf(labels, key); }

    [[nodiscard]] static GyoumuWorklistPage fromJson(const kjson::Object &answer);

private:
    [[nodiscard]] static QString valueOf(const kjson::Labels &table, std::string_view key)
    {
        return table.entries.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
    }
};

} // namespace area::operations
