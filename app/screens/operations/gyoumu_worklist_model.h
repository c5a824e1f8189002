#pragma once

#include "core/json.h"
#include "screens/operations/model/gyoumu_worklist_page.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

/// The business worklist's reading rules: the kind's colours, the query and the action bodies it
/// posts, the receiving progress, the delivery step's fields and confirmation, and the billing
/// months and case heads. Pure functions; any thread unless said.
namespace gyoumu {

/// The colours of a kind: "receiving" (also any unknown kind), "delivery" or "billing"; its
/// dark texts and icons (`fg`), its light ground (`bg`) and its main colour (`line`: lines,
/// bars, tiles and filled buttons).
[[nodiscard]] KToneColors paletteOf(const QString &kind);

/// A status pill's text on its ground for a tone ("draft", "review": the kind's own, "pub",
/// "sent", else grey).
[[nodiscard]] KToneColors pillOf(const QString &tone, const KToneColors &palette);

/// The page query: `kind`, `native_deliver` "1" for "delivery" only, `q` when the trimmed
/// search holds text.
[[nodiscard]] kjson::Object pageQuery(const QString &kind, const QString &search);
/// An action's body: `kind` first, then `fields` in their order.
[[nodiscard]] kjson::Object actionBody(const QString &kind, const kjson::Object &fields);

/// A receiving group's state with the parts received on this screen since the last load.
struct Progress {
    qint64 received = 0;
    qint64 total = 1;
    /// received / total (a total below 1 counts as 1), kept within 0 and 1.
    double fraction = 0;
    /// Every row received here (also without rows), or the count reached the total.
    bool complete = false;
};
[[nodiscard]] Progress receivingProgress(const area::operations::GyoumuGroup &group,
                                         const QSet<qint64> &received);
/// The part ids the receive-all run posts, in row order: 1 or more, with an action (a part
/// that can be received) and not received yet.
[[nodiscard]] QList<qint64> openPartIds(const area::operations::GyoumuGroup &group,
                                        const QSet<qint64> &received);

/// A delivery row's posted fields: `op`, `id` as the page gave it (0 when missing), `to` only
/// for "to".
[[nodiscard]] kjson::Object deliveryFields(const area::operations::GyoumuRow &row);
/// The question a delivery step asks first: none when it needs no confirmation; an empty text
/// when it needs one the page does not offer (the step then does nothing).
[[nodiscard]] std::optional<QString>
deliveryQuestion(const area::operations::GyoumuWorklistPage &page,
                 const area::operations::GyoumuRow &row);

/// The billing months offered around `proposed` ("YYYY-MM"; today's month when it does not
/// read): from 12 months before to 2 after, latest first, as "YYYY-MM".
struct Months {
    QStringList months;
    int selected = 0;
};
[[nodiscard]] Months billingMonths(const QString &proposed, QDate today);

/// The lines of a billing card: case heads of multi-product cases (not repeated while only
/// single-product rows come between) and the rows, each flagged when its case has more rows.
struct BillingLine {
    bool head = false;
    QString caseNo;
    int count = 0; ///< the case's rows (heads)
    int row = -1;  ///< index into the rows (rows)
    bool multi = false;
};
[[nodiscard]] QList<BillingLine> billingLines(const QList<area::operations::GyoumuRow> &rows);
/// Where a case link leads: the tickets list of the case's products (its web address, opened
/// natively), the ticket's detail, or nowhere.
struct CaseLink {
    enum class Kind { None, Products, Ticket };
    Kind kind = Kind::None;
    QString url;
    qint64 ticket = 0;
};
/// The products' list when the case has more than one product and `url` is a trusted address
/// of the tickets list scoped to products; else the ticket when `ticket` is 1 or more; else
/// nowhere. UI thread (it reads the workspace and the web routes).
[[nodiscard]] CaseLink caseLinkOf(qint64 products, qint64 ticket, const QString &url);

/// The weight of billing column `index`: 2, 5, 3, 2, 2, repeated.
[[nodiscard]] int billingWeight(int index);
/// The weight of row-table column `index` from `weights`, 2 past its end.
[[nodiscard]] int tableWeight(const QList<int> &weights, int index);

} // namespace gyoumu
