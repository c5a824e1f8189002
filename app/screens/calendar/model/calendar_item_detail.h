#pragma once

#include "core/json.h"

#include <QString>

/// What a tapped calendar item leads to and what its event sheet shows, read from the item as
/// the page sent it: the route ("task", "ticket", "event" or another) and its id (a whole
/// number, 0 when it is none), the web address, and the sheet's accent, type, icon, status
/// (text and colour), title, time, place, people, calendar and description. Texts read as
/// `str`; nothing fails. Value type.
struct CalendarItemDetail {
    QString route;
    qint64 routeId = 0;
    QString webUrl;
    QString accent;
    QString typeLabel;
    QString icon;
    QString statusLabel;
    QString statusText; ///< the status chip's CSS colour
    QString title;
    QString time;
    QString location;
    QString subtitle;
    QString calendar;
    QString description;

    [[nodiscard]] static CalendarItemDetail fromJson(const kjson::Object &item);
};
