/*
 * Turns the decoded JSON answer of the attendance hub into an `AttendanceHubPage` value.
 * `AttendanceHubPage::fromJson` is the entry: it reads the top-level members first, then takes
 * each block from its own sub-object and adds it to the same page. Plain members go through tables
 * that pair a struct member with its JSON key, while nested lists and renamed members are appended
 * by hand afterwards. Buttons and links that may be missing pass through `action()`, so that a
 * blank entry becomes none. Nothing is kept between calls except the constant tables.
 */
#include "screens/attendance/model/attendance_hub_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "ui/theme/tone_map.h"

namespace attendance_hub_page {

/// A single action member: none when it is not a map or has no members.
std::optional<AttendanceHubAction> action(const kjson::Value *value)
{
    // A value of another kind and a map without members both end as an empty object, so one test
    // covers them: `5` and `{}` give none, while `{"label":"Open"}` gives an action whose other
    // texts are empty.
    const kjson::Object entry = kjson::object(value);
    if (entry.empty())
        return std::nullopt;
    return AttendanceHubAction::fromJson(entry);
}

} // namespace attendance_hub_page

// Makes no check for an empty record: `{}` would give an action with blank texts and id 0.
// Optional single actions therefore go through `action()` first.
AttendanceHubAction AttendanceHubAction::fromJson(const kjson::Object &action)
{
    // `numberOnly` keeps digits sent as text out of the id: 12.7 reads as 12, but "12" reads as 0.
    // `isTrue` is as strict, so a 1 leaves the flag false.
    static constexpr auto kFields =
        std::tuple{kfield::text(&AttendanceHubAction::label, "label"),
                   kfield::text(&AttendanceHubAction::tone, "tone"),
                   kfield::text(&AttendanceHubAction::icon, "icon"),
                   kfield::text(&AttendanceHubAction::route, "route"),
                   kfield::text(&AttendanceHubAction::url, "url"),
                   kfield::integer(&AttendanceHubAction::id, "id").numberOnly(),
                   kfield::map(&AttendanceHubAction::args, "args"),
                   kfield::isTrue(&AttendanceHubAction::nativeWorkScheduleRules,
                                  "native_work_schedule_rules")};
    return kfield::read<AttendanceHubAction>(action, kFields);
}

// Each block is looked up separately, so a missing or malformed one leaves the others intact. A
// member absent from the tables must be set by hand below, after its struct has been read.
AttendanceHubPage AttendanceHubPage::fromJson(const kjson::Object &answer)
{
    using namespace attendance_hub_page;
    static constexpr auto kFields =
        std::tuple{kfield::text(&AttendanceHubPage::title, "title"),
                   kfield::text(&AttendanceHubPage::subtitle, "subtitle"),
                   kfield::text(&AttendanceHubPage::webUrl, "web_url"),
                   kfield::records(&AttendanceHubPage::heroActions, "hero_actions")};
    using Panel = AttendanceHubPage::Panel;
    static constexpr auto kPanelFields =
        std::tuple{kfield::text(&Panel::eyebrow, "eyebrow"), kfield::text(&Panel::title, "title"),
                   kfield::text(&Panel::desc, "desc"), kfield::records(&Panel::actions, "actions")};
    // `action` is passed as the reading rule for `more`, so an empty map there gives no action
    // instead of a blank one.
    static constexpr auto kRecentFields =
        std::tuple{kfield::text(&AttendanceHubRecent::title, "title"),
                   kfield::text(&AttendanceHubRecent::desc, "desc"),
                   kfield::text(&AttendanceHubRecent::empty, "empty"),
                   kfield::rule(&AttendanceHubRecent::more, "more", action),
                   kfield::textList(&AttendanceHubRecent::columns, "columns")};
    using Side = AttendanceHubPage::Side;
    static constexpr auto kSideFields =
        std::tuple{kfield::text(&Side::title, "title"),
                   kfield::text(&Side::desc, "desc"),
                   kfield::text(&Side::badge, "badge"),
                   kfield::text(&Side::shortcutsTitle, "shortcuts_title"),
                   kfield::records(&Side::shortcuts, "shortcuts"),
                   kfield::text(&Side::policyLabel, "policy_label"),
                   kfield::text(&Side::policyValue, "policy_value"),
                   kfield::text(&Side::policySub, "policy_sub")};
    // Creates the page, so it has to come before every step that sets or appends to it.
    AttendanceHubPage page = kfield::read<AttendanceHubPage>(answer, kFields);
    // The order of the tests matters: `get_bool` is reached only for a member that exists and is a
    // boolean. A missing member, null, 0 or the text "false" leaves `restricted` false.
    const kjson::Value *privileged = kjson::at(answer, "privileged");
    page.restricted = privileged && privileged->is_bool() && !privileged->get_bool();
    // One member is enough for a chart: `{"key":"k"}` gives a chart with an empty title and label,
    // while `{}` leaves it unset.
    if (const kjson::Object chart = kjson::object(answer, "chart"); !chart.empty())
        page.chart =
            Chart{kjson::str(chart, "key"), kjson::str(chart, "title"), kjson::str(chart, "label")};
    // The fourth value is the tooltip, which stays empty for pills; the badges of the recent rows
    // fill it from their "title".
    for (const kjson::Object &pill : kjson::objects(answer, "pills"))
        page.pills.append({kjson::str(pill, "text"), kjson::str(pill, "tone"),
                           kjson::str(pill, "icon"), QString()});

    const kjson::Object panel = kjson::object(answer, "panel");
    // Unlike `read`, `fill` writes into a struct that already exists, here the page's own panel.
    // The figures are not in its table and are appended next.
    kfield::fill(panel, kPanelFields, page.panel);
    // Panel figures share their type with the tiles but carry neither a danger flag nor a link, so
    // both are fixed here.
    for (const kjson::Object &kpi : kjson::objects(panel, "kpis"))
        page.panel.kpis.append({kjson::str(kpi, "label"), kjson::str(kpi, "value"),
                                kjson::str(kpi, "sub"), false, std::nullopt});

    // Values are matched by position: the tile's "foot" lands in `sub`. The key of the danger flag
    // comes from the tone map, so it follows any change made there.
    for (const kjson::Object &tile : kjson::objects(answer, "tiles"))
        page.tiles.append(
            {kjson::str(tile, "label"), kjson::str(tile, "value"), kjson::str(tile, "foot"),
             kjson::isTrue(tile, kToneKey(KToneKind::Danger)), action(kjson::at(tile, "link"))});

    if (const kjson::Object schedule = kjson::object(answer, "schedule"); !schedule.empty()) {
        static constexpr auto kAttendanceHubScheduleFields =
            std::tuple{kfield::text(&AttendanceHubSchedule::title, "title"),
                       kfield::text(&AttendanceHubSchedule::subtitle, "subtitle"),
                       kfield::text(&AttendanceHubSchedule::hint, "hint"),
                       kfield::text(&AttendanceHubSchedule::empty, "empty"),
                       kfield::rule(&AttendanceHubSchedule::rules, "rules", action),
                       kfield::rule(&AttendanceHubSchedule::control, "control", action),
                       kfield::textList(&AttendanceHubSchedule::columns, "columns")};
        // Built apart and moved into the page once its rows are complete. A schedule with only a
        // title still gives a panel, with no rows.
        AttendanceHubSchedule s =
            kfield::read<AttendanceHubSchedule>(schedule, kAttendanceHubScheduleFields);
        for (const kjson::Object &r : kjson::objects(schedule, "rows")) {
            static constexpr auto kAttendanceHubScheduleRowFields =
                std::tuple{kfield::text(&AttendanceHubScheduleRow::name, "name"),
                           kfield::text(&AttendanceHubScheduleRow::email, "email"),
                           kfield::text(&AttendanceHubScheduleRow::photo, "photo"),
                           kfield::text(&AttendanceHubScheduleRow::initials, "initials"),
                           kfield::text(&AttendanceHubScheduleRow::department, "department"),
                           kfield::text(&AttendanceHubScheduleRow::identity, "identity"),
                           kfield::text(&AttendanceHubScheduleRow::breakText, "break"),
                           kfield::text(&AttendanceHubScheduleRow::today, "today"),
                           kfield::text(&AttendanceHubScheduleRow::todaySub, "today_sub"),
                           kfield::isTrue(&AttendanceHubScheduleRow::offToday, "off_today"),
                           kfield::text(&AttendanceHubScheduleRow::source, "source"),
                           kfield::isTrue(&AttendanceHubScheduleRow::sourceBase, "source_base"),
                           kfield::text(&AttendanceHubScheduleRow::sourceName, "source_name"),
                           kfield::text(&AttendanceHubScheduleRow::rule, "rule"),
                           kfield::text(&AttendanceHubScheduleRow::status, "status"),
                           kfield::isTrue(&AttendanceHubScheduleRow::statusOk, "status_ok")};
            AttendanceHubScheduleRow row =
                kfield::read<AttendanceHubScheduleRow>(r, kAttendanceHubScheduleRowFields);
            s.rows.append(std::move(row));
        }
        page.schedule = std::move(s);
    }

    const kjson::Object recent = kjson::object(answer, "recent");
    kfield::fill(recent, kRecentFields, page.recent);
    // `recent` is not optional, so an answer without it still has this panel, with an empty row
    // list.
    for (const kjson::Object &r : kjson::objects(recent, "rows")) {
        static constexpr auto kAttendanceHubRecentRowFields =
            std::tuple{kfield::text(&AttendanceHubRecentRow::name, "name"),
                       kfield::text(&AttendanceHubRecentRow::date, "date"),
                       kfield::text(&AttendanceHubRecentRow::photo, "photo"),
                       kfield::text(&AttendanceHubRecentRow::initials, "initials"),
                       kfield::text(&AttendanceHubRecentRow::in, "in"),
                       kfield::text(&AttendanceHubRecentRow::out, "out"),
                       kfield::text(&AttendanceHubRecentRow::worked, "worked"),
                       kfield::text(&AttendanceHubRecentRow::state, "state")};
        AttendanceHubRecentRow row =
            kfield::read<AttendanceHubRecentRow>(r, kAttendanceHubRecentRowFields);
        // Badges have to be added before the row is moved into the page, since `row` is not used
        // after the move.
        for (const kjson::Object &b : kjson::objects(r, "badges"))
            row.badges.append({kjson::str(b, "text"), kjson::str(b, "tone"), kjson::str(b, "icon"),
                               kjson::str(b, "title")});
        page.recent.rows.append(std::move(row));
    }

    const kjson::Object side = kjson::object(answer, "side");
    kfield::fill(side, kSideFields, page.side);
    // Each line is itself a list, not a map, so `kjson::objects` would not fit here and the cells
    // are taken by position.
    if (const kjson::Array *lines = kjson::arr(kjson::at(side, "lines"))) {
        for (const kjson::Value &line : *lines) {
            const kjson::Array *cells = kjson::arr(&line);
            // `front` and `back` need at least one cell. `["A","B","C"]` gives the pair A and C,
            // and `["A"]` gives A twice.
            if (cells && !cells->empty())
                page.side.lines.append({kjson::str(&cells->front()), kjson::str(&cells->back())});
        }
    }
    return page;
}
