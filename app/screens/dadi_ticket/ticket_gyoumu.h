#pragma once

#include "core/json.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

/// The business case a work order belongs to, as the ticket shows it. The station answer may
/// carry `gyoumu_case` (the case: labels, state, current step, responsible person, dates,
/// identity, pipeline and products) and `gyoumu` (the case's business time against the
/// order's plan, process by process). Every text comes from the server and is shown as plain
/// text; a field that should be an object or a list but holds another type reads as absent.
/// These views keep no state: they are rebuilt with the ticket. Owned by `parent`; UI thread.

/// The pill of a state (`state.label` on the colour of `state.color`) of the object, at `pt`
/// points; null when the label is empty.
[[nodiscard]] QWidget *dadiGyoumuState(const kjson::Object &holder, qreal pt,
                                       QWidget *parent = nullptr);

/// The header card's one-line strip of a case: case, state, dates, responsible person, the
/// current step and the button (`dadi-gy-see-tab`) that runs `seeTab`.
[[nodiscard]] QWidget *dadiGyoumuStrip(const kjson::Object &gyoumuCase,
                                       std::function<void()> seeTab, QWidget *parent = nullptr);

/// The case view of the business-case tab: heading, identity pairs (230 px wide each in the
/// wide layout, 300 otherwise), pipeline, current step and the products; a product other than
/// this order's opens its work order through `openTicket` (its `ticket_id`, 0 when that is not
/// a whole number).
[[nodiscard]] QWidget *dadiGyoumuCase(const kjson::Object &gyoumuCase, bool wide,
                                      std::function<void(qint64)> openTicket,
                                      QWidget *parent = nullptr);

/// The business-time view of the tab: the summary card with its key figures, one card per
/// process (two per line in the wide layout) with its figures and case files, and the entries
/// that match no step of the order. `lang` is the file viewer's language.
[[nodiscard]] QWidget *dadiGyoumuTime(const kjson::Object &gyoumu, bool wide, const QString &lang,
                                      QWidget *parent = nullptr);

/// A product's work-order id: its `ticket_id` read as a whole number from its text form, 0
/// when it is not one.
[[nodiscard]] qint64 dadiGyoumuTicketId(const kjson::Object &product);
