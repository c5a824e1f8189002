#include "screens/organisation/model/fleet_enroll_page.h"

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
    if (!value || value->is_null())
        return std::nullopt;
    if (const std::optional<double> n = kjson::number(value)) {
        if (std::isfinite(*n) && *n == std::trunc(*n) && std::abs(*n) < 1e15)
            return QString::number(static_cast<qint64>(*n));
        return QString::number(*n);
    }
    return kjson::str(value);
}

} // namespace fleet_enroll_page

FleetDevice FleetDevice::fromJson(const kjson::Object &info)
{
    FleetDevice out;
    out.vendor = kjson::str(info, "vendor");
    out.model = kjson::str(info, "model");
    out.hostname = kjson::str(info, "hostname");
    out.serial = kjson::str(info, "serial");
    out.iso = kjson::str(info, "iso");
    out.ip = kjson::str(info, "ip");
    out.cpu = kjson::str(info, "cpu");
    out.cores = fleet_enroll_page::shown(kjson::at(info, "cores"));
    out.ramMb = kjson::number(kjson::at(info, "ram_mb"));
    out.diskModel = kjson::str(info, "disk_model");
    out.diskGb = fleet_enroll_page::shown(kjson::at(info, "disk_gb"));
    out.diskKind = kjson::str(info, "disk_kind");
    return out;
}

FleetRequest FleetRequest::fromJson(const kjson::Object &request)
{
    FleetRequest out;
    if (const kjson::Value *id = kjson::at(request, "id"))
        out.id = *id;
    out.number = kjson::integer(request, "id");
    out.idText = fleet_enroll_page::shown(kjson::at(request, "id")).value_or(QString());
    out.status = kjson::str(request, "status");
    out.check = kjson::str(request, "check");
    out.ip = kjson::str(request, "ip");
    out.fleetHostname = kjson::str(request, "fleet_hostname");
    out.decidedAt = kjson::str(request, "decided_at");
    out.createdAt = kjson::str(request, "created_at");
    out.decidedBy = kjson::str(request, "decided_by");
    out.wantHostname = kjson::str(request, "want_hostname");
    out.wantMode = kjson::str(request, "want_mode");
    out.note = kjson::str(request, "note");
    out.dupUuid = kjson::isTrue(request, "dup_uuid");
    out.live = kjson::isTrue(request, "live");
    out.installed = kjson::isTrue(request, "installed");
    out.ttl = kjson::real(request, "ttl");
    out.info = FleetDevice::fromJson(kjson::object(kjson::at(request, "info")));
    return out;
}

QList<FleetRequest> FleetRequest::listOf(const kjson::Value *rows)
{
    QList<FleetRequest> out;
    for (const kjson::Object &request : kjson::objects(rows))
        out.append(fromJson(request));
    return out;
}

FleetEnrollPage FleetEnrollPage::fromJson(const kjson::Object &answer)
{
    FleetEnrollPage page;
    page.title = kjson::str(answer, "title");
    page.sub = kjson::str(answer, "sub");
    page.canDecide = kjson::isTrue(answer, "can_decide");
    page.labels = kjson::textMap(kjson::at(answer, "labels"));
    const kjson::Object web = kjson::object(kjson::at(answer, "web"));
    page.webUrl = kjson::str(web, "url");
    page.webLabel = kjson::str(web, "label");
    for (const kjson::Object &mode : kjson::objects(kjson::at(answer, "modes")))
        page.modes.append({fleet_enroll_page::shown(kjson::at(mode, "label")).value_or(QString()),
                           fleet_enroll_page::shown(kjson::at(mode, "value")).value_or(QString())});
    page.requests = FleetRequest::listOf(kjson::at(answer, "rows"));
    return page;
}

namespace fleet {

QString what(const FleetDevice &info)
{
    const QString name = (info.vendor + u' ' + info.model).trimmed();
    return name.isEmpty() ? QStringLiteral("PC") : name;
}

QString code(const QString &check)
{
    if (check.size() == 6)
        return check.left(3) + u' ' + check.right(3);
    return check;
}

QString duration(double seconds, const QString &hourLabel)
{
    const double s = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    if (s < 3600)
        return QString::number(std::max<qint64>(1, static_cast<qint64>(s / 60))) +
               QStringLiteral(" min");
    return QString::number(static_cast<qint64>(s / 3600)) + hourLabel;
}

QStringList hardware(const FleetDevice &info, const QString &diskLabel)
{
    QStringList lines;
    if (!info.cpu.isEmpty())
        lines << (info.cores ? info.cpu + QStringLiteral(" ×") + *info.cores : info.cpu);
    if (info.ramMb)
        lines << QStringLiteral("RAM ") + QString::number(*info.ramMb / 1024.0, 'f', 1) +
                     QStringLiteral(" GB");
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

QString errorText(std::exception_ptr error, const QHash<QString, QString> &labels)
{
    QString codeText;
    try {
        std::rethrow_exception(error);
    } catch (const KApiError &e) {
        if (e.status() == 0) {
            const QString net = labels.value(QStringLiteral("net"));
            return net.isEmpty() ? kFailureText(e) : net;
        }
        codeText = e.code();
    } catch (...) {
    }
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
    return request.installed ? QStringLiteral("installed") : request.status;
}

} // namespace fleet
