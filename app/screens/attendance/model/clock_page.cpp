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

/// The epoch seconds of the server's clock: `clockWholeNumber`, 0 when there is none.
qint64 clockEpoch(const kjson::Value *value)
{
    return clockWholeNumber(value).value_or(0);
}

/// The request rows of a list: each map with its texts, kept whole as the row's action.
QList<ClockRequestRow> requestRows(const kjson::Value *list)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&ClockRequestRow::color, "color"),
                   kfield::text(&ClockRequestRow::statusColor, "status_color"),
                   kfield::text(&ClockRequestRow::label, "label"),
                   kfield::text(&ClockRequestRow::icon, "icon"),
                   kfield::text(&ClockRequestRow::period, "period"),
                   kfield::text(&ClockRequestRow::statusLabel, "status_label")};
    QList<ClockRequestRow> rows;
    for (const kjson::Object &r : kjson::objects(list)) {
        ClockRequestRow row = kfield::read<ClockRequestRow>(r, kFields);
        row.action = r;
        rows.append(std::move(row));
    }
    return rows;
}

/// A clock button from a map member (anything else reads as a disabled, empty one).
ClockTile tileOf(const kjson::Value *value)
{
    static constexpr auto kFields = std::tuple{
        kfield::isTrue(&ClockTile::enabled, "enabled"), kfield::text(&ClockTile::label, "label"),
        kfield::text(&ClockTile::hint, "hint"), kfield::text(&ClockTile::state, "state")};
    return kfield::read<ClockTile>(kjson::object(value), kFields);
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
    static constexpr auto kHeroFields = std::tuple{
        kfield::text(&ClockHero::title, "title"), kfield::text(&ClockHero::sub, "sub"),
        kfield::text(&ClockHero::status, "status"), kfield::text(&ClockHero::kana, "kana"),
        kfield::text(&ClockHero::myReportLabel, "my_report_label")};
    static constexpr auto kAlertFields =
        std::tuple{kfield::text(&ClockAlert::tone, "tone"),
                   kfield::text(&ClockAlert::icon, "icon"),
                   kfield::text(&ClockAlert::title, "title"),
                   kfield::text(&ClockAlert::body, "body"),
                   kfield::text(&ClockAlert::nativeSiteUnavailable, "native_site_unavailable"),
                   kfield::text(&ClockAlert::cta, "cta")};
    static constexpr auto kRequestFields =
        std::tuple{kfield::text(&ClockRequests::title, "title"),
                   kfield::text(&ClockRequests::monthLabel, "month_label"),
                   kfield::text(&ClockRequests::scheduledLabel, "scheduled_label"),
                   kfield::rule(&ClockRequests::month, "month", requestRows),
                   kfield::rule(&ClockRequests::scheduled, "scheduled", requestRows)};
    static constexpr auto kProfileFields = std::tuple{
        kfield::text(&ClockProfile::avatar, "avatar"),
        kfield::text(&ClockProfile::name, "name"),
        kfield::text(&ClockProfile::email, "email"),
        kfield::text(&ClockProfile::timeLabel, "time_label"),
        kfield::rule(&ClockProfile::serverEpoch, "server_epoch", clockEpoch),
        kfield::rule(&ClockProfile::tzOffsetSeconds, "tz_offset_seconds", clockWholeNumber)};
    static constexpr auto kScheduleFields =
        std::tuple{kfield::text(&ClockSchedule::window, "window"),
                   kfield::text(&ClockSchedule::meta, "meta"),
                   kfield::text(&ClockSchedule::overtimeLabel, "overtime_label"),
                   kfield::text(&ClockSchedule::overtimeStart, "overtime_start"),
                   kfield::text(&ClockSchedule::sourceType, "source_type").orElse(u"base"),
                   kfield::text(&ClockSchedule::source, "source"),
                   kfield::text(&ClockSchedule::sourceName, "source_name"),
                   kfield::text(&ClockSchedule::ruleLabel, "rule_label")};
    static constexpr auto kKpiFields =
        std::tuple{kfield::text(&ClockKpi::tone, "tone"), kfield::text(&ClockKpi::label, "label"),
                   kfield::text(&ClockKpi::value, "value"), kfield::text(&ClockKpi::icon, "icon")};
    static constexpr auto kPanelFields =
        std::tuple{kfield::text(&ClockPanel::title, "title"),
                   kfield::text(&ClockPanel::hint, "hint"),
                   kfield::text(&ClockPanel::status, "status"),
                   kfield::text(&ClockPanel::inTime, "in_time"),
                   kfield::text(&ClockPanel::outTime, "out_time"),
                   kfield::text(&ClockPanel::error, "error"),
                   kfield::rule(&ClockPanel::in, "in", tileOf),
                   kfield::rule(&ClockPanel::out, "out", tileOf),
                   kfield::textList(&ClockPanel::warnings, "warnings")};
    ClockPage page;
    page.canApprove = kjson::isTrue(kjson::at(answer, "can_approve"));
    page.hero = kfield::read<ClockHero>(kjson::object(answer, "hero"), kHeroFields);

    for (const kjson::Object &a : kjson::objects(answer, "alerts")) {
        ClockAlert alert = kfield::read<ClockAlert>(a, kAlertFields);
        if (const kjson::Object *action = kjson::obj(kjson::at(a, "action")))
            alert.action = *action;
        page.alerts.append(std::move(alert));
    }

    page.requests = kfield::read<ClockRequests>(kjson::object(answer, "requests"), kRequestFields);

    const kjson::Object profile = kjson::object(answer, "profile");
    page.profile = kfield::read<ClockProfile>(profile, kProfileFields);
    page.profile.section = sectionOf(profile);

    const kjson::Object s = kjson::object(answer, "schedule");
    page.schedule = kfield::read<ClockSchedule>(s, kScheduleFields);
    page.schedule.section = sectionOf(s);

    page.kpis = kfield::readList<ClockKpi>(kjson::at(answer, "kpis"), kKpiFields);

    const kjson::Object panel = kjson::object(answer, "panel");
    page.panel = kfield::read<ClockPanel>(panel, kPanelFields);
    if (const kjson::Value *unavailable = kjson::at(panel, "native_site_unavailable"))
        page.panel.nativeSiteUnavailable = kjson::str(unavailable);

    const kjson::Object shortcuts = kjson::object(answer, "shortcuts");
    page.shortcutsSection = sectionOf(shortcuts);
    page.shortcuts = kfield::listOf<ClockShortcut>(kjson::at(shortcuts, "items"));

    page.dialogs = kjson::textMap(kjson::at(answer, "dialogs"));
    return page;
}
