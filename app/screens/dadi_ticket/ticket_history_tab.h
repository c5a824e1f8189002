#pragma once

#include "core/json.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_ticket/ticket_step_card.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

/// The time and history tabs of the work-order ticket: both lists come ready-made in the
/// station answer and are shown in the answer's order with the server's texts; nothing is
/// computed, sorted or filtered here. The entries are painted rows (`DadiRowList`), so an
/// order with hundreds of entries costs only what shows. UI thread.

/// The colours of a step action's badge (text on ground): pause amber, complete green, problem
/// red, reset grey, any other action (a start among them) blue.
[[nodiscard]] KToneColors dadiActionColours(const QString &action);

/// A history entry's last line: its non-empty actor, source and time, in this order, joined
/// by "  ·  ".
[[nodiscard]] QString dadiHistoryFooter(const DadiTicketHistoryEntry &entry);

/// The badges of a time-report line: "⏱ " + production, "✎ " + justified, and "●" only when
/// the work runs now.
[[nodiscard]] QStringList dadiTimeBadges(const DadiTicketTimeLine &entry);

/// The time tab: the heading box (`trp_title`, and `trp_desc` when set; shown even when both
/// are empty), then `S.empty` or one painted line per entry ("dadi-time-rows").
[[nodiscard]] QWidget *dadiTimeTab(const QList<DadiTicketTimeLine> &entries,
                                   const DadiTicketLabels &labels, const DadiS &texts,
                                   QWidget *parent = nullptr);

/// The history tab: the centred `history_empty` line (else `S.empty`) for no entries, else
/// one painted card per entry ("dadi-history-rows").
[[nodiscard]] QWidget *dadiHistoryTab(const QList<DadiTicketHistoryEntry> &entries,
                                      const DadiTicketLabels &labels, const DadiS &texts,
                                      QWidget *parent = nullptr);
