/*
 * Reads the stream offer from the `rt` map over the struct's defaults, so an answer without that
 * map gives an empty token.
 */
#include "screens/calendar/model/calendar_stream_ticket.h"

CalendarStreamTicket CalendarStreamTicket::fromJson(const kjson::Object &answer)
{
    CalendarStreamTicket ticket;
    const kjson::Object *rt = kjson::obj(kjson::at(answer, "rt"));
    if (!rt)
        return ticket;
    ticket.token = kjson::str(*rt, "token");
    const QString path = kjson::str(*rt, "url");
    // An empty `url` keeps the default path; "rt/x" becomes "/rt/x".
    if (!path.isEmpty())
        ticket.path = path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path;
    return ticket;
}
