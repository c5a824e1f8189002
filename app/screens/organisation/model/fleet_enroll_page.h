#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

/// The facts a device sends with its enrolment request (`info`). Texts as they come (a number
/// as its digits, another kind as ""); `cores` and `disk_gb` are there when present and not
/// null, as their text without a trailing ".0" for whole numbers; `ram_mb` only as a JSON
/// number. Value type.
struct FleetDevice {
    QString vendor;
    QString model;
    QString hostname;
    QString serial;
    QString iso;
    QString ip;
    QString cpu;
    std::optional<QString> cores;
    std::optional<double> ramMb;
    QString diskModel;
    std::optional<QString> diskGb;
    QString diskKind;

    [[nodiscard]] static FleetDevice fromJson(const kjson::Object &info);
};

/// One enrolment request. `id` is the request's id as sent (null when absent), sent back as
/// it is with a decision; `number` is its whole number (0 when it does not read) and `idText`
/// its text without a trailing ".0". `ttl` is the tolerant number (0 when it does not read);
/// the flags are true only for the JSON literal true. Value type.
struct FleetRequest {
    kjson::Value id;
    qint64 number = 0;
    QString idText;
    QString status;
    QString check;
    QString ip;
    QString fleetHostname;
    QString decidedAt;
    QString createdAt;
    QString decidedBy;
    QString wantHostname;
    QString wantMode;
    QString note;
    bool dupUuid = false;
    bool live = false;
    bool installed = false;
    double ttl = 0;
    FleetDevice info;

    [[nodiscard]] static FleetRequest fromJson(const kjson::Object &request);
    /// The requests of a `rows` value: its entries that are maps; none when it is no list.
    [[nodiscard]] static QList<FleetRequest> listOf(const kjson::Value *rows);
};

/// One host mode the approval offers: its label and value as text (numbers without a trailing
/// ".0"). Value type.
struct FleetMode {
    QString label;
    QString value;
};

/// The answer of the enrolment approvals (`fleet_enroll_page.php`). Nothing fails the load:
/// `labels` that is not a map reads as empty, and a label it lacks reads as ""; `rows` and
/// `modes` that are not lists read as none, their entries that are not maps skipped;
/// `can_decide` only as the JSON literal true; `web` without a `url` shows no web link. A
/// decision's answer replaces `requests` with its own `rows` (`FleetRequest::listOf`) when it
/// sends them. Value type.
struct FleetEnrollPage {
    QString title;
    QString sub;
    bool canDecide = false;
    QHash<QString, QString> labels;
    QString webUrl;
    QString webLabel;
    QList<FleetMode> modes;
    QList<FleetRequest> requests;

    /// The page's text for `key`; "" when it has none.
    [[nodiscard]] QString label(const QString &key) const { return labels.value(key); }

    [[nodiscard]] static FleetEnrollPage fromJson(const kjson::Object &answer);
};

/// The small formats of the enrolment requests. Pure functions; any thread.
namespace fleet {
/// The device's name: vendor and model, trimmed; "PC" when both are empty.
[[nodiscard]] QString what(const FleetDevice &info);
/// A check code of exactly six characters as "ABC 123"; any other unchanged.
[[nodiscard]] QString code(const QString &check);
/// Remaining time: under an hour whole minutes (at least 1) and " min", else whole hours
/// followed by `hourLabel`. Negative counts as 0.
[[nodiscard]] QString duration(double seconds, const QString &hourLabel);
/// The hardware lines of a device's facts: CPU (with " ×" and the cores), memory (only for a
/// number of megabytes), disk.
[[nodiscard]] QStringList hardware(const FleetDevice &info, const QString &diskLabel);
/// The warnings of a pending request (none for a decided one), in the page's words.
[[nodiscard]] QStringList warnings(const FleetRequest &request, const FleetEnrollPage &page);
/// The device's own address, else the address the request came from.
[[nodiscard]] QString address(const FleetRequest &request);
/// The text of a failed post: `net` for no answer, the label "e_<code>", else `err` with
/// ": <code>", from the page's `labels`.
[[nodiscard]] QString errorText(std::exception_ptr error, const QHash<QString, QString> &labels);
/// A request's status as shown: "installed" when `installed` is true, else its `status`.
[[nodiscard]] QString shownStatus(const FleetRequest &request);
} // namespace fleet
