#include "screens/attendance/model/attendance_hub_page.h"

#include "core/json_read.h"
#include "ui/theme/tone_map.h"

namespace attendance_hub_page {

QList<AttendanceHubAction> actions(const kjson::Object &parent, std::string_view key)
{
    QList<AttendanceHubAction> out;
    for (const kjson::Object &entry : kjson::objects(parent, key))
        out.append(AttendanceHubAction::fromJson(entry));
    return out;
}

/// A single action member: none when it is not a map or has no members.
std::optional<AttendanceHubAction> action(const kjson::Object &parent, std::string_view key)
{
    const kjson::Object entry = kjson::object(parent, key);
    if (entry.empty())
        return std::nullopt;
    return AttendanceHubAction::fromJson(entry);
}

QStringList columns(const kjson::Object &parent)
{
    QStringList out;
    if (const kjson::Array *list = kjson::arr(kjson::at(parent, "columns"))) {
        for (const kjson::Value &cell : *list)
            out.append(kjson::str(&cell));
    }
    return out;
}

} // namespace attendance_hub_page

AttendanceHubAction AttendanceHubAction::fromJson(const kjson::Object &action)
{
    AttendanceHubAction out;
    out.label = kjson::str(action, "label");
    out.tone = kjson::str(action, "tone");
    out.icon = kjson::str(action, "icon");
    out.route = kjson::str(action, "route");
    out.url = kjson::str(action, "url");
    out.id = kjson::wholeNumber(action, "id");
    out.args = kjson::object(action, "args");
    out.nativeWorkScheduleRules = kjson::isTrue(action, "native_work_schedule_rules");
    return out;
}

AttendanceHubPage AttendanceHubPage::fromJson(const kjson::Object &answer)
{
    using namespace attendance_hub_page;
    AttendanceHubPage page;
    page.title = kjson::str(answer, "title");
    page.subtitle = kjson::str(answer, "subtitle");
    page.webUrl = kjson::str(answer, "web_url");
    const kjson::Value *privileged = kjson::at(answer, "privileged");
    page.restricted = privileged && privileged->is_bool() && !privileged->get_bool();
    if (const kjson::Object chart = kjson::object(answer, "chart"); !chart.empty())
        page.chart =
            Chart{kjson::str(chart, "key"), kjson::str(chart, "title"), kjson::str(chart, "label")};
    page.heroActions = actions(answer, "hero_actions");
    for (const kjson::Object &pill : kjson::objects(answer, "pills"))
        page.pills.append({kjson::str(pill, "text"), kjson::str(pill, "tone"),
                           kjson::str(pill, "icon"), QString()});

    const kjson::Object panel = kjson::object(answer, "panel");
    page.panel.eyebrow = kjson::str(panel, "eyebrow");
    page.panel.title = kjson::str(panel, "title");
    page.panel.desc = kjson::str(panel, "desc");
    page.panel.actions = actions(panel, "actions");
    for (const kjson::Object &kpi : kjson::objects(panel, "kpis"))
        page.panel.kpis.append({kjson::str(kpi, "label"), kjson::str(kpi, "value"),
                                kjson::str(kpi, "sub"), false, std::nullopt});

    for (const kjson::Object &tile : kjson::objects(answer, "tiles"))
        page.tiles.append({kjson::str(tile, "label"), kjson::str(tile, "value"),
                           kjson::str(tile, "foot"),
                           kjson::isTrue(tile, kToneKey(KToneKind::Danger)), action(tile, "link")});

    if (const kjson::Object schedule = kjson::object(answer, "schedule"); !schedule.empty()) {
        AttendanceHubSchedule s;
        s.title = kjson::str(schedule, "title");
        s.subtitle = kjson::str(schedule, "subtitle");
        s.hint = kjson::str(schedule, "hint");
        s.empty = kjson::str(schedule, "empty");
        s.rules = action(schedule, "rules");
        s.control = action(schedule, "control");
        s.columns = columns(schedule);
        for (const kjson::Object &r : kjson::objects(schedule, "rows")) {
            AttendanceHubScheduleRow row;
            row.name = kjson::str(r, "name");
            row.email = kjson::str(r, "email");
            row.photo = kjson::str(r, "photo");
            row.initials = kjson::str(r, "initials");
            row.department = kjson::str(r, "department");
            row.identity = kjson::str(r, "identity");
            row.breakText = kjson::str(r, "break");
            row.today = kjson::str(r, "today");
            row.todaySub = kjson::str(r, "today_sub");
            row.offToday = kjson::isTrue(r, "off_today");
            row.source = kjson::str(r, "source");
            row.sourceBase = kjson::isTrue(r, "source_base");
            row.sourceName = kjson::str(r, "source_name");
            row.rule = kjson::str(r, "rule");
            row.status = kjson::str(r, "status");
            row.statusOk = kjson::isTrue(r, "status_ok");
            s.rows.append(std::move(row));
        }
        page.schedule = std::move(s);
    }

    const kjson::Object recent = kjson::object(answer, "recent");
    page.recent.title = kjson::str(recent, "title");
    page.recent.desc = kjson::str(recent, "desc");
    page.recent.empty = kjson::str(recent, "empty");
    page.recent.more = action(recent, "more");
    page.recent.columns = columns(recent);
    for (const kjson::Object &r : kjson::objects(recent, "rows")) {
        AttendanceHubRecentRow row;
        row.name = kjson::str(r, "name");
        row.date = kjson::str(r, "date");
        row.photo = kjson::str(r, "photo");
        row.initials = kjson::str(r, "initials");
        row.in = kjson::str(r, "in");
        row.out = kjson::str(r, "out");
        row.worked = kjson::str(r, "worked");
        row.state = kjson::str(r, "state");
        for (const kjson::Object &b : kjson::objects(r, "badges"))
            row.badges.append({kjson::str(b, "text"), kjson::str(b, "tone"), kjson::str(b, "icon"),
                               kjson::str(b, "title")});
        page.recent.rows.append(std::move(row));
    }

    const kjson::Object side = kjson::object(answer, "side");
    page.side.title = kjson::str(side, "title");
    page.side.desc = kjson::str(side, "desc");
    page.side.badge = kjson::str(side, "badge");
    if (const kjson::Array *lines = kjson::arr(kjson::at(side, "lines"))) {
        for (const kjson::Value &line : *lines) {
            const kjson::Array *cells = kjson::arr(&line);
            if (cells && !cells->empty())
                page.side.lines.append({kjson::str(&cells->front()), kjson::str(&cells->back())});
        }
    }
    page.side.shortcutsTitle = kjson::str(side, "shortcuts_title");
    page.side.shortcuts = actions(side, "shortcuts");
    page.side.policyLabel = kjson::str(side, "policy_label");
    page.side.policyValue = kjson::str(side, "policy_value");
    page.side.policySub = kjson::str(side, "policy_sub");
    return page;
}
