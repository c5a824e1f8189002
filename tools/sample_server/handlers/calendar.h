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
/// Adds an item (with its "date") to the calendar.
void kSampleCalendarAdd(KSampleServer &server, const QJsonObject &item);
/// The page of `calendar_page.php` for a request's view, focus and people.
QJsonObject kSampleCalendarPage(KSampleServer &server, const KLocalHttpRequest &request);
