/*
 * Reads the device enrolment approvals page and formats its requests for display.
 * FleetEnrollPage::fromJson builds the page and passes its rows to FleetRequest::listOf, which
 * reads each request together with the device facts inside it. The functions in namespace fleet
 * then turn those structs into short texts, taking the page's labels as arguments where wording is
 * needed. They hold no state, so the order of their calls does not matter.
 */
#include "screens/organisation/model/fleet_enroll_page.h"
#include "core/json_fields.h"

#include "core/api_error.h"
#include "core/json_read.h"
#include "l10n/failure_text.h"

#include <algorithm>
#include <cmath>

namespace fleet_enroll_page {

/// A value's text form without a trailing ".0" for whole numbers; none for a missing or null
/// member.
std::optional<QString> shown(const kjson::Value *value)
{
    // None is kept apart from "": fleet::hardware tests for presence to decide whether cores and
    // disk size appear at all.
    if (!value || value->is_null())
        return std::nullopt;
    if (const std::optional<double> n = kjson::number(value)) {
        // Finiteness is checked first, and the bound keeps the value well inside qint64, where the
        // cast is defined and whole doubles are exact. So 8.0 gives "8", while 2.5 falls through
        // to the next line and stays "2.5".
        if (std::isfinite(*n) && *n == std::trunc(*n) && std::abs(*n) < 1e15)
            return QString::number(static_cast<qint64>(*n));
        return QString::number(*n);
    }
    return kjson::str(value);
}

} // namespace fleet_enroll_page

FleetDevice FleetDevice::fromJson(const kjson::Object &info)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&FleetDevice::vendor, "vendor"),
                   kfield::text(&FleetDevice::model, "model"),
                   kfield::text(&FleetDevice::hostname, "hostname"),
                   kfield::text(&FleetDevice::serial, "serial"),
                   kfield::text(&FleetDevice::iso, "iso"),
                   kfield::text(&FleetDevice::ip, "ip"),
                   kfield::text(&FleetDevice::cpu, "cpu"),
                   kfield::maybeReal(&FleetDevice::ramMb, "ram_mb").numberOnly(),
                   kfield::text(&FleetDevice::diskModel, "disk_model"),
                   kfield::text(&FleetDevice::diskKind, "disk_kind"),
                   kfield::rule(&FleetDevice::cores, "cores", fleet_enroll_page::shown),
                   kfield::rule(&FleetDevice::diskGb, "disk_gb", fleet_enroll_page::shown)};
    return kfield::read<FleetDevice>(info, kFields);
}

FleetRequest FleetRequest::fromJson(const kjson::Object &request)
{
    // Here id fills only the numeric form; the value as sent and its text form are read separately
    // below.
    static constexpr auto kFields =
        std::tuple{kfield::integer(&FleetRequest::number, "id"),
                   kfield::text(&FleetRequest::status, "status"),
                   kfield::text(&FleetRequest::check, "check"),
                   kfield::text(&FleetRequest::ip, "ip"),
                   kfield::text(&FleetRequest::fleetHostname, "fleet_hostname"),
                   kfield::text(&FleetRequest::decidedAt, "decided_at"),
                   kfield::text(&FleetRequest::createdAt, "created_at"),
                   kfield::text(&FleetRequest::decidedBy, "decided_by"),
                   kfield::text(&FleetRequest::wantHostname, "want_hostname"),
                   kfield::text(&FleetRequest::wantMode, "want_mode"),
                   kfield::text(&FleetRequest::note, "note"),
                   kfield::isTrue(&FleetRequest::dupUuid, "dup_uuid"),
                   kfield::isTrue(&FleetRequest::live, "live"),
                   kfield::isTrue(&FleetRequest::installed, "installed"),
                   kfield::real(&FleetRequest::ttl, "ttl"),
                   kfield::record(&FleetRequest::info, "info")};
    FleetRequest out = kfield::read<FleetRequest>(request, kFields);
    // The raw value is copied so that a decision can send back exactly what the server sent,
    // whatever its JSON kind. Without an id it stays null.
    if (const kjson::Value *id = kjson::at(request, "id"))
        out.id = *id;
    out.idText = fleet_enroll_page::shown(kjson::at(request, "id")).value_or(QString());
    return out;
}

QList<FleetRequest> FleetRequest::listOf(const kjson::Value *rows)
{
    QList<FleetRequest> out;
    // Entries keep the server's order. The same function serves the first load and the rows in a
    // decision's answer, so both follow the same reading rules.
    for (const kjson::Object &request : kjson::objects(rows))
        out.append(fromJson(request));
    return out;
}

FleetEnrollPage FleetEnrollPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{
        kfield::text(&FleetEnrollPage::title, "title"), kfield::text(&FleetEnrollPage::sub, "sub"),
        kfield::isTrue(&FleetEnrollPage::canDecide, "can_decide")};
    FleetEnrollPage page = kfield::read<FleetEnrollPage>(answer, kFields);
    page.labels = kjson::textMap(kjson::at(answer, "labels"));
    const kjson::Object web = kjson::object(kjson::at(answer, "web"));
    page.webUrl = kjson::str(web, "url");
    page.webLabel = kjson::str(web, "label");
    // Both texts go through shown, so a mode value sent as 3.0 becomes "3"; a missing label or
    // value becomes "".
    for (const kjson::Object &mode : kjson::objects(kjson::at(answer, "modes")))
        page.modes.append({fleet_enroll_page::shown(kjson::at(mode, "label")).value_or(QString()),
                           fleet_enroll_page::shown(kjson::at(mode, "value")).value_or(QString())});
    page.requests = FleetRequest::listOf(kjson::at(answer, "rows"));
    return page;
}

namespace fleet {

QString what(const FleetDevice &info)
{
    // Trimming also removes the joining space when one part is empty: no vendor and model "X1"
    // gives "X1".
    const QString name = (info.vendor + u' ' + info.model).trimmed();
    return name.isEmpty() ? QStringLiteral("PC") : name;
}

QString code(const QString &check)
{
    // For example "123456" becomes "123 456". The length test guards the split, since other
    // lengths would lose or repeat characters.
    if (check.size() == 6)
        return check.left(3) + u' ' + check.right(3);
    return check;
}

QString duration(double seconds, const QString &hourLabel)
{
    // NaN and infinity become 0 before any cast, because converting them to an integer is
    // undefined.
    const double s = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    // Divisions round down: 3599 seconds give "59 min" and 7199 give 1 hour. The minimum turns 20
    // seconds, or 0, into "1 min". No space is put before hourLabel, so the label must bring its
    // own if one is wanted.
    if (s < 3600)
        return QString::number(std::max<qint64>(1, static_cast<qint64>(s / 60))) +
               QStringLiteral(" min");
    return QString::number(static_cast<qint64>(s / 3600)) + hourLabel;
}

QStringList hardware(const FleetDevice &info, const QString &diskLabel)
{
    QStringList lines;
    // Cores appear only beside a CPU name; without one they add no line.
    if (!info.cpu.isEmpty())
        lines << (info.cores ? info.cpu + QStringLiteral(" ×") + *info.cores : info.cpu);
    // Megabytes are divided by 1024 and shown with one decimal: 16384 gives "RAM 16.0 GB".
    if (info.ramMb)
        lines << QStringLiteral("RAM ") + QString::number(*info.ramMb / 1024.0, 'f', 1) +
                     QStringLiteral(" GB");
    // A model or a size is enough for a disk line; the kind alone is not, it only completes a line
    // that exists.
    if (!info.diskModel.isEmpty() || info.diskGb) {
        QString line = diskLabel + u' ' + info.diskModel;
        if (info.diskGb)
            line += u' ' + *info.diskGb + QStringLiteral(" GB");
        if (!info.diskKind.isEmpty())
            line += u' ' + info.diskKind;
        lines << line;
    }
    return lines;
}

QStringList warnings(const FleetRequest &request, const FleetEnrollPage &page)
{
    QStringList out;
    // This tests the raw status, not the one from shownStatus, so the installed flag has no effect
    // on the warnings.
    if (request.status != u"pending")
        return out;
    if (request.dupUuid)
        out << page.label(QStringLiteral("dup"));
    if (!request.fleetHostname.isEmpty())
        out << page.label(QStringLiteral("already")) + u' ' + request.fleetHostname + u' ' +
                   page.label(QStringLiteral("reinstall"));
    return out;
}

QString address(const FleetRequest &request)
{
    return request.info.ip.isEmpty() ? request.ip : request.info.ip;
}

// The pointer must hold an exception, since rethrowing a null one is undefined. Rethrowing is how
// its type is recovered here.
QString errorText(std::exception_ptr error, const QHash<QString, QString> &labels)
{
    QString codeText;
    try {
        std::rethrow_exception(error);
    } catch (const KApiError &e) {
        // Status 0 is settled at once and never reaches the code lookup. If the page has no net
        // label, the general failure text stands in.
        if (e.status() == 0) {
            const QString net = labels.value(QStringLiteral("net"));
            return net.isEmpty() ? kFailureText(e) : net;
        }
        codeText = e.code();
    } catch (...) {
    }
    // A code of "expired" looks up the label "e_expired". If the page lacks it, the code is
    // appended to the general text below, as in "Failed: expired" for an err label of "Failed".
    // Any other exception leaves the code empty and gives err alone.
    if (!codeText.isEmpty()) {
        const QString own = labels.value(QStringLiteral("e_") + codeText);
        if (!own.isEmpty())
            return own;
    }
    const QString err = labels.value(QStringLiteral("err"));
    return codeText.isEmpty() ? err : err + QStringLiteral(": ") + codeText;
}

QString shownStatus(const FleetRequest &request)
{
    // The flag takes precedence over whatever status was sent, including "pending".
    return request.installed ? QStringLiteral("installed") : request.status;
}

} // namespace fleet
