#pragma once

#include "nav/screen_args.h"

#include <QString>

#include <tuple>

// The typed arguments of the calendar's sheets and forms that its pages push: the availability
// finder's picker and the form of a new event. Widget-free; callers make them with
// `kMakeScreen` (nav/screen_open.h).

/// What the availability finder's picker (`AvailabilityPickerSheet`) opens with: the picker block
/// of the finder's page, the people (ids) and resources (keys) already chosen, and the calendar
/// language of its texts. Lists other than lists read as empty. Value type.
struct AvailabilityPickerArgs {
    static constexpr const char *kScreen = "AvailabilityPickerSheet";
    kjson::Object picker;
    kjson::Array users;
    kjson::Array resources;
    QString lang;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&AvailabilityPickerArgs::picker, "picker"),
                          kargs::caller(&AvailabilityPickerArgs::users, "users"),
                          kargs::caller(&AvailabilityPickerArgs::resources, "resources"),
                          kargs::caller(&AvailabilityPickerArgs::lang, "lang")};
    }
    [[nodiscard]] static AvailabilityPickerArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<AvailabilityPickerArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What the form of a new event (`CalendarEventCreateScreen`) opens with: the calendar page's form
/// block, the start and end the user picked, and the room or resource it is booked on with its
/// label ("" for none). Value type.
struct CalendarEventCreateArgs {
    static constexpr const char *kScreen = "CalendarEventCreateScreen";
    kjson::Object form;
    QString start;
    QString end;
    QString rb;
    QString rbLabel;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&CalendarEventCreateArgs::form, "form"),
                          kargs::caller(&CalendarEventCreateArgs::start, "start"),
                          kargs::caller(&CalendarEventCreateArgs::end, "end"),
                          kargs::caller(&CalendarEventCreateArgs::rb, "rb"),
                          kargs::caller(&CalendarEventCreateArgs::rbLabel, "rbLabel")};
    }
    [[nodiscard]] static CalendarEventCreateArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<CalendarEventCreateArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};
