/*
 * Reads ledger rows and their links from JSON, then supplies the widget-free rules that work on
 * them: filtering, paging, select-all and the settlement checks. Rows are normalised once while
 * reading (search text lower-cased, selectability worked out), and the later steps rely on that.
 * Filtering yields positions in the row list rather than copies, and the selection functions take
 * such positions along with the same list. The selection itself is a set of row keys owned by the
 * caller, so it does not depend on positions.
 */
#include "screens/receivables/model/receivables_ledger.h"
#include "core/json_fields.h"
#include "core/json_read.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>

namespace rvledgermodel {

// The cast cuts toward zero: 12.9 gives 12 and -3.7 gives -3. NaN fails the comparison and so also
// gives 0.
qint64 idOf(double number)
{
    // Beyond ±9e15 a double holds no exact whole number, and beyond the range of qint64 the
    // conversion is undefined: such an id reads as none.
    return std::abs(number) < 9.0e15 ? qint64(number) : 0;
}

} // namespace rvledgermodel

// ---- rows and filters

RvDestination RvDestination::fromJson(const kjson::Value *destination)
{
    // A null pointer or a value that is not a map ends as an empty map, which leaves the texts
    // empty and the id 0.
    const kjson::Object map = kjson::object(destination);
    static constexpr auto kRvDestinationFields = std::tuple{
        kfield::text(&RvDestination::route, "route"), kfield::text(&RvDestination::url, "url"),
        kfield::map(&RvDestination::args, "args")};
    RvDestination out = kfield::read<RvDestination>(map, kRvDestinationFields);
    out.id = rvledgermodel::idOf(kjson::real(kjson::at(map, "id")));
    return out;
}

QString RvDestination::mark() const
{
    return route == u"web" || route == u"browser" ? QStringLiteral(" ↗") : QString();
}

RvMark RvMark::fromJson(const kjson::Value *mark)
{
    const kjson::Object map = kjson::object(mark);
    // The values are matched by position, so their order must follow the declaration order in
    // `RvMark`: label, hint, tone.
    return {kjson::str(map, "label"), kjson::str(map, "hint"), kjson::str(map, "class")};
}

RvRow RvRow::fromJson(const kjson::Object &row)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&RvRow::key, "key"),
                   kfield::text(&RvRow::kind, "kind"),
                   kfield::text(&RvRow::statusGroup, "status_group"),
                   kfield::text(&RvRow::source, "source"),
                   kfield::isTrue(&RvRow::canSettle, "can_settle"),
                   kfield::isTrue(&RvRow::canEdit, "can_edit"),
                   kfield::text(&RvRow::title, "title"),
                   kfield::text(&RvRow::aiType, "ai_type"),
                   kfield::text(&RvRow::issueDate, "issue_date"),
                   kfield::text(&RvRow::category, "category"),
                   kfield::text(&RvRow::client, "client"),
                   kfield::text(&RvRow::sourceLabel, "source_label"),
                   kfield::text(&RvRow::dueDate, "due_date"),
                   kfield::text(&RvRow::dueHint, "due_hint"),
                   kfield::text(&RvRow::dueTone, "due_class"),
                   kfield::text(&RvRow::total, "total"),
                   kfield::text(&RvRow::balanceLabel, "balance_label"),
                   kfield::real(&RvRow::balance, "balance"),
                   kfield::rule(&RvRow::status, "status", RvMark::fromJson),
                   kfield::rule(&RvRow::workflow, "workflow", RvMark::fromJson),
                   kfield::rule(&RvRow::detail, "detail", RvDestination::fromJson),
                   kfield::rule(&RvRow::edit, "edit", RvDestination::fromJson)};
    static constexpr auto kTicketFields = std::tuple{
        kfield::text(&RvRow::ticketLabel, "label"), kfield::text(&RvRow::ticketHint, "hint"),
        kfield::rule(&RvRow::ticket, "destination", RvDestination::fromJson)};
    RvRow out = kfield::read<RvRow>(row, kFields);
    // Lower-cased here so that `RvFilter::passes` can use a plain case-sensitive search against
    // tokens that are lower-cased too.
    out.search = kjson::str(row, "search").toLower();
    // Uses the two flags, so it has to come after the `read` that sets them.
    out.selectable = out.canSettle || out.canEdit;
    out.id = rvledgermodel::idOf(kjson::real(kjson::at(row, "id")));
    const kjson::Object ticket = kjson::object(kjson::at(row, "ticket"));
    out.hasTicket = !ticket.empty();
    kfield::fill(ticket, kTicketFields, out);
    // Keeps the JSON value beside the converted `id`: an id sent as the string "7" is posted back
    // as a string, although `out.id` holds the number 7.
    const kjson::Value *id = kjson::at(row, "id");
    out.idSent = id ? *id : kjson::Value(nullptr);
    const kjson::Value *kind = kjson::at(row, "kind");
    out.kindSent = kind ? *kind : kjson::Value(nullptr);
    return out;
}

QStringList RvFilter::tokens(const QString &search)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // "  Foo   BAR " becomes "foo" and "bar"; blank text gives no tokens, which lets every row
    // through the search.
    return search.toLower().trimmed().split(blanks, Qt::SkipEmptyParts);
}

bool RvFilter::passes(const RvRow &row, const QStringList &tokens) const
{
    if (status != u"all" && row.statusGroup != status)
        return false;
    if (source != u"all" && row.source != source)
        return false;
    if (kind != u"all" && row.kind != kind)
        return false;
    // All tokens must occur, in any order and also inside words: "inv" is found in "invoice".
    // Tokens have to come from `tokens()`, since one with a capital letter would not match the
    // lower-cased text.
    for (const QString &token : tokens) {
        if (!row.search.contains(token))
            return false;
    }
    return true;
}

QList<int> RvFilter::apply(const QList<RvRow> &rows) const
{
    // Split once before the loop instead of once per row.
    const QStringList words = tokens(search);
    QList<int> out;
    out.reserve(rows.size());
    for (int i = 0; i < int(rows.size()); ++i) {
        if (passes(rows[i], words))
            out.append(i);
    }
    return out;
}

RvPaging RvPaging::of(int count, int pageSize, int storedPage)
{
    RvPaging p;
    p.count = std::max(0, count);
    p.pageSize = std::max(0, pageSize);
    // Rounds up, with at least one page even for no rows; `std::clamp` below needs its upper bound
    // not to be under 1. For 53 rows at 25 a page and stored page 9: 3 pages, page 3, `from` 50,
    // `shown` 3, and a range text of 51 to 53.
    p.pages = p.pageSize == 0 ? 1 : std::max(1, (p.count + p.pageSize - 1) / p.pageSize);
    p.page = std::clamp(storedPage, 1, p.pages);
    if (p.pageSize == 0) {
        p.from = 0;
        p.shown = p.count;
        p.first = p.count == 0 ? 0 : 1;
        p.last = p.count;
    } else {
        p.from = std::min(p.count, p.pageSize * (p.page - 1));
        p.shown = std::min(p.pageSize, p.count - p.from);
        p.first = p.count == 0 ? 0 : p.from + 1;
        p.last = std::min(p.pageSize * p.page, p.count);
    }
    return p;
}

// ---- selection

RvSelectAll rvselect::state(const QList<RvRow> &rows, const QList<int> &shown,
                            const QSet<QString> &selection)
{
    // `all` starts true and would stay so for a page without selectable rows; `any` keeps such a
    // page from showing as checked.
    bool any = false;
    bool all = true;
    for (const int i : shown) {
        if (!rows[i].selectable)
            continue;
        any = true;
        if (!selection.contains(rows[i].key))
            all = false;
    }
    if (any && all)
        return RvSelectAll::Checked;
    // Looks at the whole selection, not just the shown rows, so keys selected on another page make
    // this one mixed even when none of its own rows is selected.
    return selection.isEmpty() ? RvSelectAll::Unchecked : RvSelectAll::Mixed;
}

void rvselect::press(const QList<RvRow> &rows, const QList<int> &shown, QSet<QString> &selection)
{
    // Decided once before the loop, because the loop changes the set that `state` reads. With two
    // of three shown rows selected, a press adds the third and the next press removes all three.
    // Keys of rows not shown are left as they are.
    const bool allSelected = state(rows, shown, selection) == RvSelectAll::Checked;
    for (const int i : shown) {
        if (!rows[i].selectable)
            continue;
        if (allSelected)
            selection.remove(rows[i].key);
        else
            selection.insert(rows[i].key);
    }
}

QStringList rvselect::ids(const QList<RvRow> &rows, const QSet<QString> &selection)
{
    QStringList out;
    // Walks the rows rather than the set because a `QSet` has no dependable order.
    for (const RvRow &row : rows) {
        if (selection.contains(row.key))
            out.append(row.key);
    }
    return out;
}

// ---- dialog checks

double rvcheck::amountValue(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

rvcheck::Amount rvcheck::amount(const QString &text, double balance)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // Blank text, text that does not parse, zero and negative numbers all end here, before the
    // balance is looked at.
    if (!ok || !std::isfinite(value) || value <= 0)
        return Amount::Required;
    // The margin absorbs the rounding of binary fractions: against a balance of 100, 100.000001 is
    // accepted and 100.01 exceeds it.
    if (value - balance > 0.00001)
        return Amount::ExceedsBalance;
    return Amount::Ok;
}

bool rvcheck::date(const QString &text)
{
    // The parsed value's canonical text ("2024-02-03T10:00:00.000") must begin with the typed
    // text: a date that rolls over (30 February, hour 24) or a looser spelling is refused.
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:T(\\d{2})(?::(\\d{2})(?::(\\d{2})(?:\\.(\\d{"
                       "1,6}))?)?)?)?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    // The pattern only checks digits, so the calendar is checked here: 2024-02-29 passes and
    // 2023-02-29 does not.
    if (!QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()).isValid())
        return false;
    // An absent time part passes, so a bare date needs no special case. The limit itself is
    // excluded: 23:59:59 passes, while hour 24 or second 60 does not.
    const auto within = [&m](int group, int below) {
        return !m.hasCaptured(group) || m.captured(group).isEmpty() ||
               m.captured(group).toInt() < below;
    };
    return within(4, 24) && within(5, 60) && within(6, 60);
}

QString rvcheck::twoDecimals(double value)
{
    // The 'f' format never switches to an exponent, and `number` writes a point whatever the
    // user's locale: 10000000 gives "10000000.00".
    return QString::number(value, 'f', 2);
}
