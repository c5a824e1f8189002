#include "screens/attendance/model/clock_page.h"

#include "core/json_fields.h"
#include "core/json_read.h"

#include <cmath>

namespace {

/// A JSON number's whole part: none for a missing, null, non-number or non-finite value, 0 for
/// a number beyond 64 bits.
std::optional<qint64> clockWholeNumber(const kjson::Value *value)
{
    if (!value || !value->is_number())
        return std::nullopt;
    if (value->is_double() && !std::isfinite(value->get_double()))
        return std::nullopt;
    return kjson::integer(value, 0);
}

ClockSection sectionOf(const kjson::Object &block)
{
    return {kjson::str(block, "eyebrow"), kjson::str(block, "title")};
}

QList<ClockRequestRow> requestRows(const kjson::Object &requests, std::string_view key)
{
    QList<ClockRequestRow> rows;
    for (const kjson::Object &r : kjson::objects(requests, key))
        rows.append({kjson::str(r, "color"), kjson::str(r, "status_color"), kjson::str(r, "label"),
                     kjson::str(r, "icon"), kjson::str(r, "period"), kjson::str(r, "status_label"),
                     r});
    return rows;
}

ClockTile tileOf(const kjson::Object &tile)
{
    return {kjson::isTrue(kjson::at(tile, "enabled")), kjson::str(tile, "label"),
            kjson::str(tile, "hint"), kjson::str(tile, "state")};
}

} // namespace

ClockShortcut ClockShortcut::fromJson(const kjson::Object &item)
{
    static constexpr auto kFields = std::tuple{
        kfield::text(&ClockShortcut::key, "key"), kfield::text(&ClockShortcut::label, "label"),
        kfield::text(&ClockShortcut::sub, "sub"), kfield::text(&ClockShortcut::icon, "icon"),
        kfield::text(&ClockShortcut::webUrl, "web_url")};
    return kfield::read<ClockShortcut>(item, kFields);
}

ClockPage ClockPage::fromJson(const kjson::Object &answer)
{
    ClockPage page;
    page.canApprove = kjson::isTrue(kjson::at(answer, "can_approve"));

    const kjson::Object hero = kjson::object(answer, "hero");
    page.hero = {kjson::str(hero, "title"), kjson::str(hero, "sub"), kjson::str(hero, "status"),
                 kjson::str(hero, "kana"), kjson::str(hero, "my_report_label")};

    for (const kjson::Object &a : kjson::objects(answer, "alerts")) {
        ClockAlert alert{kjson::str(a, "tone"),
                         kjson::str(a, "icon"),
                         kjson::str(a, "title"),
                         kjson::str(a, "body"),
                         kjson::str(a, "native_site_unavailable"),
                         kjson::str(a, "cta"),
                         std::nullopt};
        if (const kjson::Object *action = kjson::obj(kjson::at(a, "action")))
            alert.action = *action;
        page.alerts.append(std::move(alert));
    }

    const kjson::Object requests = kjson::object(answer, "requests");
    page.requests = {kjson::str(requests, "title"), kjson::str(requests, "month_label"),
                     kjson::str(requests, "scheduled_label"), requestRows(requests, "month"),
                     requestRows(requests, "scheduled")};

    const kjson::Object profile = kjson::object(answer, "profile");
    page.profile = {sectionOf(profile),
                    kjson::str(profile, "avatar"),
                    kjson::str(profile, "name"),
                    kjson::str(profile, "email"),
                    kjson::str(profile, "time_label"),
                    clockWholeNumber(kjson::at(profile, "server_epoch")).value_or(0),
                    clockWholeNumber(kjson::at(profile, "tz_offset_seconds"))};

    const kjson::Object s = kjson::object(answer, "schedule");
    page.schedule = {sectionOf(s),
                     kjson::str(s, "window"),
                     kjson::str(s, "meta"),
                     kjson::str(s, "overtime_label"),
                     kjson::str(s, "overtime_start"),
                     kjson::textOr(s, "source_type", QStringLiteral("base")),
                     kjson::str(s, "source"),
                     kjson::str(s, "source_name"),
                     kjson::str(s, "rule_label")};

    for (const kjson::Object &k : kjson::objects(answer, "kpis"))
        page.kpis.append({kjson::str(k, "tone"), kjson::str(k, "label"), kjson::str(k, "value"),
                          kjson::str(k, "icon")});

    const kjson::Object panel = kjson::object(answer, "panel");
    page.panel.title = kjson::str(panel, "title");
    page.panel.hint = kjson::str(panel, "hint");
    if (const kjson::Value *unavailable = kjson::at(panel, "native_site_unavailable"))
        page.panel.nativeSiteUnavailable = kjson::str(unavailable);
    page.panel.status = kjson::str(panel, "status");
    page.panel.inTime = kjson::str(panel, "in_time");
    page.panel.outTime = kjson::str(panel, "out_time");
    page.panel.error = kjson::str(panel, "error");
    page.panel.in = tileOf(kjson::object(panel, "in"));
    page.panel.out = tileOf(kjson::object(panel, "out"));
    if (const kjson::Array *list = kjson::arr(kjson::at(panel, "warnings"))) {
        for (const kjson::Value &w : *list)
            page.panel.warnings.append(kjson::str(&w));
    }

    const kjson::Object shortcuts = kjson::object(answer, "shortcuts");
    page.shortcutsSection = sectionOf(shortcuts);
    page.shortcuts = kfield::listOf<ClockShortcut>(kjson::at(shortcuts, "items"));

    page.dialogs = kjson::textMap(kjson::at(answer, "dialogs"));
    return page;
}
