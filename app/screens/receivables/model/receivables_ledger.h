#pragma once

#include "core/json.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

/// Where a link of the receivables pages leads (a "destination" map): the route, the record
/// (the tolerant number of `id`, `kjson::real`, cut to its whole part; 0 when it does not
/// read), the web address and the route's
/// arguments, a free-form map handed to the route as sent. Value type.
struct RvDestination {
    QString route;
    qint64 id = 0;
    QString url;
    kjson::Object args;

    /// " ↗" when the destination leaves the screen for the web page or the browser, else "".
    [[nodiscard]] QString mark() const;
    [[nodiscard]] static RvDestination fromJson(const kjson::Value *destination);
};

/// A label with its hint and its tone word (the server's "class"), as a row's or an entry's
/// status and stage give them. Value type.
struct RvMark {
    QString label;
    QString hint;
    QString tone;

    [[nodiscard]] static RvMark fromJson(const kjson::Value *mark);
};

/// One entry of the ledger, read once per page: what the filters, the search and the selection
/// compare, what its row and its dialogs show, and where its links lead. Texts as they come
/// (a number as its digits, another kind as ""); `balance` and `id` are the tolerant numbers
/// of `kjson::real` (0 when they do not read; `id` cut to its whole part); the flags are true only
/// for the JSON literal true. `idSent` and `kindSent` are the row's "id" and "kind" as sent (null
/// when missing), posted back unchanged. Value type.
struct RvRow {
    QString key;
    QString kind;
    QString statusGroup;
    QString source;
    /// The row's "search" text, lower-cased.
    QString search;
    /// "can_settle" or "can_edit": the row takes part in the selection.
    bool selectable = false;
    bool canSettle = false;
    bool canEdit = false;

    qint64 id = 0;
    QString title;
    QString aiType;
    QString issueDate;
    QString category;
    QString client;
    QString sourceLabel;
    QString dueDate;
    QString dueHint;
    QString dueTone;
    RvMark status;
    RvMark workflow;
    QString total;
    QString balanceLabel;
    double balance = 0;
    /// The "ticket" map: present only when it is a map with members.
    bool hasTicket = false;
    QString ticketLabel;
    QString ticketHint;
    RvDestination ticket;
    RvDestination detail;
    RvDestination edit;
    kjson::Value idSent;
    kjson::Value kindSent;

    [[nodiscard]] static RvRow fromJson(const kjson::Object &row);
};

/// The three filters and the search text of the ledger. Value type.
struct RvFilter {
    QString status = QStringLiteral("all");
    QString source = QStringLiteral("all");
    QString kind = QStringLiteral("all");
    QString search;

    /// The search tokens: lower-cased, split at runs of blanks, empty ones dropped.
    [[nodiscard]] static QStringList tokens(const QString &search);
    /// Whether `row` passes the filters (compared exactly; "all" lets everything through) and
    /// holds every token.
    [[nodiscard]] bool passes(const RvRow &row, const QStringList &tokens) const;
    /// The positions of the rows that pass, in their order.
    [[nodiscard]] QList<int> apply(const QList<RvRow> &rows) const;
};

/// The pager of `count` filtered rows at `pageSize` rows a page (0: all on one page) with
/// `storedPage` chosen: the page shown never passes the last one. Value type.
struct RvPaging {
    int count = 0;
    int pageSize = 25;
    int pages = 1;
    /// The page shown, from 1.
    int page = 1;
    /// The range text's first and last row (0 and 0 when nothing passes).
    int first = 0;
    int last = 0;
    /// Where the shown rows start among the filtered ones, and how many there are.
    int from = 0;
    int shown = 0;
    [[nodiscard]] bool canPrevious() const { return page >= 2; }
    [[nodiscard]] bool canNext() const { return page < pages; }

    [[nodiscard]] static RvPaging of(int count, int pageSize, int storedPage);
};

/// What the select-all box shows for the rows of the shown page.
enum class RvSelectAll { Unchecked, Mixed, Checked };

/// The ledger's selection rules over the rows of one page model. Value functions.
namespace rvselect {

/// Checked when the shown rows hold a selectable row and all of them are selected; else
/// unchecked with an empty selection, else mixed.
[[nodiscard]] RvSelectAll state(const QList<RvRow> &rows, const QList<int> &shown,
                                const QSet<QString> &selection);
/// Pressing select-all: drops every selectable shown row when all are selected, else adds
/// them.
void press(const QList<RvRow> &rows, const QList<int> &shown, QSet<QString> &selection);
/// The keys that a bulk action sends: those of the page's rows that are selected, in the
/// page's order (selected keys no longer in the page are left out).
[[nodiscard]] QStringList ids(const QList<RvRow> &rows, const QSet<QString> &selection);

} // namespace rvselect

/// The checks of the settlement dialog. Value functions.
namespace rvcheck {

enum class Amount { Ok, Required, ExceedsBalance };
/// The typed amount: a decimal number above 0, and no more than 0.00001 above the balance.
[[nodiscard]] Amount amount(const QString &text, double balance);
/// The typed amount as a number (0 when it does not parse).
[[nodiscard]] double amountValue(const QString &text);
/// A date ("YYYY-MM-DD") or a date and time ("YYYY-MM-DDTHH:mm[:ss[.fff]]") that exists and
/// is a beginning of its own canonical text (so 2024-02-30 and 2024-2-3 are refused).
[[nodiscard]] bool date(const QString &text);
/// `value` with two decimals ("1250.50").
[[nodiscard]] QString twoDecimals(double value);

} // namespace rvcheck
