#pragma once

#include "core/json.h"

#include <QString>
#include <QWidget>

/// How an overtime request that needs the board's approval is shown: a badge, a rule box with
/// the limit calculation and, in the approvals inbox, a gold frame around the card. Reads only
/// the item's board fields (`board_badge`, `board_note`, `board_projection` and the minute
/// figures, whole numbers, 0 when missing); keeps no state. UI thread for the widgets.
namespace ZangyoBoardUi {

/// Minutes as "<hours>h<two-digit minutes>"; a negative count keeps its sign ("-0h30").
[[nodiscard]] QString hm(qint64 minutes);
/// The badge text: `board_badge`, else "+" and `hm` of the minutes over the limit.
[[nodiscard]] QString badgeText(const kjson::Object &item);
/// The rule's explanation: `board_projection`, else "approved + requested = projected > limit".
[[nodiscard]] QString explanation(const kjson::Object &item);

/// The pill "appr_board_badge".
[[nodiscard]] QWidget *badge(const kjson::Object &item, QWidget *parent = nullptr);
/// The box "appr_board_rule".
[[nodiscard]] QWidget *rule(const kjson::Object &item, QWidget *parent = nullptr);
/// `content` in the gold frame "appr_board_card" when `board`, else in a plain card.
[[nodiscard]] QWidget *frame(bool board, QWidget *content, QWidget *parent = nullptr);

} // namespace ZangyoBoardUi
