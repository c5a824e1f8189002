#pragma once

#include "nav/screen_args.h"

#include <QString>

#include <tuple>

// The typed arguments of the reports area's screens that are opened by others: a report's full
// page and the composer of a new report. Widget-free, so that every area (and the window's file
// drop) names them; callers push them with `kPushScreen` (nav/screen_open.h).

/// What a report's full page (`ReportDetailScreen`) opens with: the report's id, the title to show
/// until it has loaded, and the part to open on ("history" for its history tab, "conversation"
/// scrolled to its conversation, "" for the top). Value type.
struct ReportDetailArgs {
    static constexpr const char *kScreen = "ReportDetailScreen";
    qint64 id = 0;
    QString title;
    QString focus;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&ReportDetailArgs::id, "id"),
                          kargs::caller(&ReportDetailArgs::title, "title"),
                          kargs::caller(&ReportDetailArgs::focus, "focus")};
    }
    [[nodiscard]] static ReportDetailArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<ReportDetailArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What the composer of a new report (`ReportComposeScreen`) opens with: the files dropped on the
/// window (`[{path, name}]`, anything but a list reads as none), a text to start from, and the step
/// of the manual form to open at once ("type", or a type key for its details; the route
/// "report_new" takes it from the text after its colon). Value type.
struct ReportComposeArgs {
    static constexpr const char *kScreen = "ReportComposeScreen";
    kjson::Array initialFiles;
    QString presetText;
    QString step;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&ReportComposeArgs::initialFiles, "initialFiles"),
                          kargs::caller(&ReportComposeArgs::presetText, "presetText"),
                          kargs::routeArg(&ReportComposeArgs::step, "step")};
    }
    [[nodiscard]] static ReportComposeArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<ReportComposeArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};
