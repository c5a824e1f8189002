#pragma once

// The process tab of the factory views' order modal: the order's key facts and the table of
// its stages. The factory views share it; what differs between them (the hours' unit, the
// stage lines' focus edge, glyph and label colours, the timer chips) comes in a look. UI
// thread.

#include "core/json.h"
#include "kits/tv_factory/model/factory_order_card.h"
#include "kits/tv_frame/tv_frame.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class V2View;

namespace factory_common {

/// What a view changes of the process tab. Every member has the first factory view's form
/// when unset, except `hours` and `clock`, which the view always gives.
struct ProcessTabLook {
    /// The hours spans of `minutes` at `size` (the unit's size, colour and weight are the
    /// view's).
    std::function<QList<V2Span>(double minutes, qreal size)> hours;
    /// The timer chip of a stage of `status`.
    std::function<V2Item *(const QString &status, const CardStage &stage)> clock;
    /// The colour of a stage line's left edge (6 px, insets 2, 6 and 8 px) or none (a
    /// transparent edge); unset: no edge, the lines inset 10 and 6 px.
    std::function<std::optional<QColor>(const CardStage &stage)> focus;
    /// The colour of a stage's glyph (slate when unset).
    std::function<QColor(const CardStage &stage)> glyphColor;
    /// The colour of a stage's label; none keeps the line's ink.
    std::function<std::optional<QColor>(const CardStage &stage)> labelColor;
    /// Tabular figures in the table's hours cells.
    bool tabularHours = false;
};

/// The stage status name (copies "done", "stage_paused", "stage_running", "not_started").
[[nodiscard]] QString stageLabel(const V2View &view, const QString &status);

/// The detail answer of an order as a value (null when the source has none).
[[nodiscard]] QCoro::Task<kjson::Value> loadDetail(TvV2Source *source, qint64 id, QString lang);

/// A kit element as a modal part: laid out at the part's width under the modal's item.
[[nodiscard]] VaduPart itemPart(std::function<V2Item *()> make);

/// The header of the order modal: the detail answer's `card` when it has one, else the board's
/// entry `found` for the order; the owner's face (else the board's person of the order, else
/// the factory glyph), the kicker `kind` · code, the client and the due text, the title and
/// the detail's web address.
[[nodiscard]] VaduV2Head orderHead(const OrderDetail &detail, const std::optional<OrderCard> &found,
                                   const QString &kind);

/// The process tab's body over the detail answer's `card`.
using ProcessTab = std::function<VaduPart(VaduModalKit &kit, const OrderCard &card)>;

/// The order modal's ticket of a factory view: the detail loaded from the view's source in its
/// language; headed by `orderHead` with the board's entry `found` and the kicker "orders" (else
/// "c_order"); the tabs are the process tab (`process`), then, when the answer carries the
/// detail, the overview of its stages, the bill of materials (first of all when `bomFirst`)
/// and the history; the view's "m_restricted" text. Tabs asked after the view is gone are none.
[[nodiscard]] VaduV2Ticket orderTicket(V2View &view, qint64 id, std::optional<OrderCard> found,
                                       ProcessTab process, bool bomFirst);

/// The process tab's facts and table of the detail answer's `card`.
[[nodiscard]] VaduPart cardFacts(const V2View &view, const ProcessTabLook &look, VaduModalKit &kit,
                                 const OrderCard &order);
[[nodiscard]] VaduPart processTable(const V2View &view, const ProcessTabLook &look,
                                    VaduModalKit &kit, const OrderCard &order);

} // namespace factory_common
