#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

/// The location gate of the punch clock: `clock_gate` of the attendance page when it is a map
/// whose `enabled` is the JSON true. Whether a punch must be made at the person's assigned
/// site (`mode` "assigned_site"), the text shown when no position can be read (`texts.no_gps`)
/// and today's line (`today.label`, `today.status`); texts read as `str`. Value type.
struct AttendanceClockGate {
    bool assignedSite = false;
    QString noGpsText;
    QString todayLabel;
    QString todayStatus;
};

/// What the attendance page says about punching: the gate (none when it is off), the places a
/// punch may be made from (label and value; `locations` missing or null: the one place
/// "EMPRESA"; no list: none; a map entry without a `value` and an empty text are skipped; a
/// map's missing `label` shows its value), whether leaving offers a break (`next_action`:
/// `interval_eligible`, no `has_open_interval`, and an action other than "interval_return")
/// and whether the person may approve requests (`can_approve`, the JSON true). Nothing fails.
/// Value type.
struct AttendancePunchOptions {
    std::optional<AttendanceClockGate> gate;
    QList<std::pair<QString, QString>> locations{
        {QStringLiteral("EMPRESA"), QStringLiteral("EMPRESA")}};
    bool breakEligible = false;
    bool canApprove = false;

    /// Whether the punch `action` offers the break: leaving ("out") while a break may start.
    [[nodiscard]] bool offersBreak(const QString &action) const
    {
        return action == u"out" && breakEligible;
    }

    [[nodiscard]] static AttendancePunchOptions fromJson(const kjson::Object &attendancePage);
};
