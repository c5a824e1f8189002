/*
 * Turns the page's data and the screen's local state into plain values: colours, request bodies,
 * progress, month choices and billing lines. The functions keep nothing between calls, so the
 * screen calls them anew for a redraw or an action and passes in what has changed since the load,
 * such as the set of received part ids.
 */
#include "screens/operations/gyoumu_worklist_model.h"

#include "nav/web_native_route.h"
#include "screens/operations/ops_palette.h"
#include "ui/kit/links.h"
#include "ui/theme/palette_table.h"

#include <QHash>

#include <algorithm>

namespace gyoumu {

// A work item's kind and its colours; another kind looks like receiving.
constexpr KPaletteRow<KToneColors> kGyoumuKinds[] = {
    {u"delivery", ops::kGyoumuDelivery},
    {u"billing", ops::kGyoumuBilling},
};

KToneColors paletteOf(const QString &kind)
{
    return kPaletteOf(kGyoumuKinds, kind, ops::kGyoumuReceiving);
}

KToneColors pillOf(const QString &tone, const KToneColors &palette)
{
    const KToneKind kind = tone == u"draft"                    ? KToneKind::Warning
                           : tone == u"review"                 ? KToneKind::Accent
                           : tone == u"pub" || tone == u"sent" ? KToneKind::Success
                                                               : KToneKind::Neutral;
    // The accent entry is swapped for the kind's own colours before the lookup, so "review"
    // follows the kind while the other tones keep the table's colours.
    return ops::kGyoumuPillTones.with(KToneKind::Accent, kToneOn(palette.fg, palette.bg)).of(kind);
}

kjson::Object pageQuery(const QString &kind, const QString &search)
{
    kjson::Object query;
    query["kind"] = kjson::jstr(kind);
    if (kind == u"delivery")
        query["native_deliver"] = "1";
    const QString q = search.trimmed();
    if (!q.isEmpty())
        query["q"] = kjson::jstr(q);
    return query;
}

kjson::Object actionBody(const QString &kind, const kjson::Object &fields)
{
    kjson::Object body;
    body["kind"] = kjson::jstr(kind);
    // Fields are set by name after `kind`, so a field called "kind" would replace the one set
    // above.
    for (const auto &field : fields)
        body[field.key()] = field.value();
    return body;
}

Progress receivingProgress(const area::operations::GyoumuGroup &group, const QSet<qint64> &received)
{
    Progress out;
    out.total = group.progressTotal;
    out.received = group.progressReceived;
    bool allHere = true;
    for (const area::operations::GyoumuRow &row : group.rows) {
        // A row in the set adds one to the page's count, so the set may hold just the parts
        // received since that count was loaded. With 3 of 5 loaded and two of these rows in the
        // set, the count becomes 5 and the fraction 1.0.
        if (received.contains(row.number))
            ++out.received;
        else
            allHere = false;
    }
    out.complete = allHere || out.received >= out.total;
    out.fraction =
        std::clamp(double(out.received) / double(std::max<qint64>(1, out.total)), 0.0, 1.0);
    return out;
}

QList<qint64> openPartIds(const area::operations::GyoumuGroup &group, const QSet<qint64> &received)
{
    QList<qint64> ids;
    for (const area::operations::GyoumuRow &row : group.rows) {
        // A part without an action cannot be received: the server would refuse it.
        if (row.receivable && row.number >= 1 && !received.contains(row.number))
            ids.append(row.number);
    }
    return ids;
}

kjson::Object deliveryFields(const area::operations::GyoumuRow &row)
{
    const QString op = row.step ? row.step->op : QString();
    kjson::Object fields;
    fields["op"] = kjson::jstr(op);
    fields["id"] = row.id && !row.id->is_null() ? *row.id : kjson::Value(0);
    if (op == u"to")
        fields["to"] = kjson::jstr(row.step->to);
    return fields;
}

std::optional<QString> deliveryQuestion(const area::operations::GyoumuWorklistPage &page,
                                        const area::operations::GyoumuRow &row)
{
    if (!row.step || !row.step->confirm)
        return std::nullopt;
    return page.text(row.step->op == u"deliver" ? "confirm_deliver" : "confirm_publish");
}

Months billingMonths(const QString &proposed, QDate today)
{
    QDate base = QDate::fromString(proposed + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    if (!base.isValid())
        base = QDate(today.year(), today.month(), 1);
    Months out;
    for (int offset = 2; offset >= -12; --offset)
        out.months.append(base.addMonths(offset).toString(QStringLiteral("yyyy-MM")));
    // Index 2 is offset 0, the base month itself: for "2025-01" the list runs from "2025-03" down
    // to "2024-01", and entry 2 is "2025-01".
    out.selected = 2;
    return out;
}

QList<BillingLine> billingLines(const QList<area::operations::GyoumuRow> &rows)
{
    // Counted over the whole list first, because a head shows its case's full count before the
    // later rows are reached.
    QHash<QString, int> perCase;
    for (const area::operations::GyoumuRow &row : rows)
        ++perCase[row.caseNo];
    QList<BillingLine> lines;
    std::optional<QString> lastHead;
    for (int i = 0; i < rows.size(); ++i) {
        const QString caseNo = rows.at(i).caseNo;
        const int n = perCase.value(caseNo);
        // Rows of cases A, A, B, A give head A (3), A, A, B, A: the single B leaves `lastHead`
        // alone, so A gets no second head.
        if (n > 1 && lastHead != caseNo) {
            BillingLine head;
            head.head = true;
            head.caseNo = caseNo;
            head.count = n;
            lines.append(head);
            lastHead = caseNo;
        }
        BillingLine line;
        line.caseNo = caseNo;
        line.row = i;
        line.multi = n > 1;
        lines.append(line);
    }
    return lines;
}

CaseLink caseLinkOf(qint64 products, qint64 ticket, const QString &url)
{
    CaseLink link;
    if (products > 1 && kIsTrustedWebUrl(url)) {
        const std::optional<WebNativeRoute> native = kWebNativeRoute(url);
        if (native && native->route == u"tickets" &&
            kjson::str(native->args, "scope") == u"product") {
            link.kind = CaseLink::Kind::Products;
            link.url = url;
            return link;
        }
    }
    if (ticket >= 1) {
        link.kind = CaseLink::Kind::Ticket;
        link.ticket = ticket;
    }
    return link;
}

int billingWeight(int index)
{
    static constexpr int kWeights[] = {2, 5, 3, 2, 2};
    // The added 5 lifts a negative remainder into range: index -1 gives -1, then 4, the last
    // weight.
    return kWeights[((index % 5) + 5) % 5];
}

int tableWeight(const QList<int> &weights, int index)
{
    return index >= 0 && index < weights.size() ? weights.at(index) : 2;
}

} // namespace gyoumu
