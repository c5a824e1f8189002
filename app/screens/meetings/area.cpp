/*
 * Registers the meetings area with the app: its endpoints, its three screens and the ways that
 * lead to them. Two screens are built by name from a map of values, so the names an opener writes
 * must match those the factory reads; the detail screen is built from a typed argument instead.
 * The poll route runs through a coroutine that waits for the hub and then chooses between the
 * native screen and the web page.
 */
#include "screens/meetings/area.h"

#include "nav/area_registry.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "nav/route_values.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/meetings/meeting_detail_screen.h"
#include "screens/meetings/meetings_screen.h"
#include "screens/meetings/model/endpoints.h"
#include "screens/meetings/model/meetings_args.h"
#include "screens/meetings/schedule_poll_screen.h"
#include "ui/kit/links.h"

#include <QPointer>

namespace {

/// A poll opens natively only when the workspace has the calendar; otherwise its web page.
QCoro::Task<QVariant> openSchedulePoll(KRouteRequest request)
{
    const KRouteInput in = request.input();
    // An id in the route's own parameters wins if it is 1 or more; otherwise the input's "id" is
    // taken, and a result below 1 leads to the web page.
    const qint64 poll = request.params.id >= 1 ? request.params.id : in.number("id");
    // The wait below can outlast the navigator; the guarded pointer turns null then.
    QPointer<KNav> nav(&KNav::instance());
    const bool loaded = co_await KHub::instance().ensureLoaded();
    // Without a loaded hub nothing opens, not even the web page.
    if (!loaded || !nav)
        co_return QVariant();
    if (poll >= 1 && KHub::instance().has(QStringLiteral("calendar"))) {
        kjson::Object values;
        values["poll"] = poll;
        values["webUrl"] = kjson::jstr(request.params.webUrl);
        QWidget *screen = KScreenRegistry::make(QStringLiteral("SchedulePollScreen"), values);
        QCoro::Task<QVariant> pushed = KNav::instance().pushRoute(screen, request.key);
        co_return co_await std::move(pushed);
    }
    if (!request.params.webUrl.isEmpty())
        kOpenWeb(request.params.webUrl);
    co_return QVariant();
}

} // namespace

void area::meetings::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kMeetingsPage, endpoints::kSchedulePollPage});
    registry.addScreen("SchedulePollScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           return new SchedulePollScreen(kjson::integer(values, "poll"),
                                                         kjson::str(values, "webUrl"));
                       });
    registry.addScreen("MeetingsScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           // An id of zero or less shows the list alone; a positive one also opens
                           // that meeting's detail once the list has loaded.
                           return new MeetingsScreen(kjson::integer(values, "id"));
                       });
    registry.addScreen<MeetingDetailArgs>([](MeetingDetailArgs args) -> QWidget * {
        return new MeetingDetailScreen(MeetingRecord::fromJson(args.meeting),
                                       meetingLabelsFromJson(args.labels));
    });
    registry.addRoute("schedule_poll", openSchedulePoll);
    registry.addRouteRow("meetings", "MeetingsScreen", "id=r:id");
    registry.addWebRoute(
        "/modules/calendar/schedule_poll",
        [](const QUrl &url, const KWebQuery &q, qint64) -> std::optional<WebNativeRoute> {
            const QString poll = q.trimmed("poll");
            // The pattern takes one to ten digits without a leading zero: poll=12 becomes route id
            // 12, while poll=0 and poll=012 are left unmatched.
            if (url.hasFragment() || !q.onlyOnce({"poll"}) ||
                !kWebMatches("^[1-9][0-9]{0,9}$", poll))
                return std::nullopt;
            kjson::Object args;
            args["id"] = kDecimal(poll);
            return kWebRoute("schedule_poll", kDecimal(poll), std::move(args));
        });
    // schedule_poll:<poll>, meetings:<meeting>
    for (const char *key : {"schedule_poll", "meetings"}) {
        registry.addQaEntry(QString::fromLatin1(key),
                            [](const QStringList &p) -> std::optional<KQaOpen> {
                                // The route name comes first and the number second, so an entry
                                // without a number opens nothing.
                                if (p.size() < 2)
                                    return std::nullopt;
                                return KQaOpen::route(p[0], KQaOpen::number(p[1]));
                            });
    }
    registry.addModuleRow("meetings", "MeetingsScreen", "id=i:0");
}
