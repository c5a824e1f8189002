#pragma once

#include "screens/dadi_ticket/model/gyoumu_page.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

/// The business case a work order belongs to, as the ticket shows it. The station answer may
/// carry `gyoumu_case` (the case: labels, state, current step, responsible person, dates,
/// identity, pipeline and products) and `gyoumu` (the case's business time against the
/// order's plan, process by process), read into `DadiGyoumuCase` and `DadiGyoumuTime`
/// (model/gyoumu_page.h). Every text comes from the server and is shown as plain text. These
/// views keep no state: they are rebuilt with the ticket. Owned by `parent`; UI thread.

/// The pill of a state (its label on its colour), at `pt` points; null when the label is empty.
[[nodiscard]] QWidget *dadiGyoumuState(const DadiGyoumuStatus &state, qreal pt,
                                       QWidget *parent = nullptr);

/// The header card's one-line strip of a case: case, state, dates, responsible person, the
/// current step and the button (`dadi-gy-see-tab`) that runs `seeTab`.
[[nodiscard]] QWidget *dadiGyoumuStrip(const DadiGyoumuCase &gyoumuCase,
                                       std::function<void()> seeTab, QWidget *parent = nullptr);

/// The case view of the business-case tab: heading, identity pairs (230 px wide each in the
/// wide layout, 300 otherwise), pipeline, current step and the products; a product other than
/// this order's opens its work order through `openTicket` (its `ticketId`).
[[nodiscard]] QWidget *dadiGyoumuCase(const DadiGyoumuCase &gyoumuCase, bool wide,
                                      std::function<void(qint64)> openTicket,
                                      QWidget *parent = nullptr);

/// The business-time view of the tab: the summary card with its key figures, one card per
/// process (two per line in the wide layout) with its figures and case files, and the entries
/// that match no step of the order. `lang` is the file viewer's language.
[[nodiscard]] QWidget *dadiGyoumuTime(const DadiGyoumuTime &gyoumu, bool wide, const QString &lang,
                                      QWidget *parent = nullptr);
