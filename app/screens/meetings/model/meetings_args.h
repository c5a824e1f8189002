#pragma once

#include "nav/screen_args.h"

#include <QString>

#include <tuple>

// The typed arguments of one meeting's page, which the meetings list pushes. Widget-free; callers
// push them with `kPushScreen` (nav/screen_open.h).

/// What one meeting's page (`MeetingDetailScreen`) opens with: the meeting as the list read it
/// (`MeetingRecord::toJson`) and the list's labels (`meetingLabelsToJson`). Value type.
struct MeetingDetailArgs {
    static constexpr const char *kScreen = "MeetingDetailScreen";
    kjson::Object meeting;
    kjson::Object labels;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&MeetingDetailArgs::meeting, "meeting"),
                          kargs::caller(&MeetingDetailArgs::labels, "labels")};
    }
    [[nodiscard]] static MeetingDetailArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<MeetingDetailArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};
