#pragma once

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

class KSampleServer;
struct KLocalHttpRequest;

// The demo company's calendar, held in the server's memory so that actions can change it.
// Items carry their "date" (and, for the people filter, the "people" they belong to) besides
// the fields the page sends; dates are relative to the day the server first served them.

/// Every item of the calendar, made on first use.
QJsonArray kSampleCalendarItems(KSampleServer &server);
/// Adds an item (with its "date") to the calendar, marking it changed.
void kSampleCalendarAdd(KSampleServer &server, const QJsonObject &item);
/// Marks the calendar changed after a write: every range gets a new stamp and the open event
/// streams hear "calendar_changed".
void kSampleCalendarChanged(KSampleServer &server);
/// The current change stamp of the range `from`–`to`.
QString kSampleCalendarStamp(KSampleServer &server, QDate from, QDate to);
/// How long after the first stream token the server's script adds a visit for today (30 s
/// unless set).
void kSampleCalendarSetScriptDelay(KSampleServer &server, int ms);
/// The page of `calendar_page.php` for a request's view, focus and people.
QJsonObject kSampleCalendarPage(KSampleServer &server, const KLocalHttpRequest &request);
