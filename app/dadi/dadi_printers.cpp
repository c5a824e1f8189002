#include "dadi/dadi_printers.h"

#include "core/platform_channels.h"
#include "core/prefs.h"
#include "core/session.h"
#include "core/workspace.h"
#include "dadi/model/dadi_api.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSysInfo>

#include <algorithm>

namespace {

const QString kPrinterChannelName = QStringLiteral("velmar.dadi/printers");

/// The last good registry list, per "<workspace>\n<user>". Signed out, it is emptied.
QHash<QString, QList<DadiPrinterRow>> &printerListMemory()
{
    static QHash<QString, QList<DadiPrinterRow>> memory;
    return memory;
}

/// The memory key of the session now, "" when signed out (the memory is then emptied).
QString printerListOwner()
{
    if (!KSession::hasInstance() || !KSession::instance().signedIn()) {
        printerListMemory().clear();
        return {};
    }
    const QString workspace =
        KWorkspaceStore::hasInstance() ? KWorkspaceStore::instance().current().key() : QString();
    return workspace + QLatin1Char('\n') + KSession::instance().userId();
}

QString &usbErrorMemory()
{
    static QString code;
    return code;
}

std::optional<int> printerRollOf(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString printerRowText(const kjson::Value &value)
{
    if (value.is_string())
        return kjson::qstr(value.get_string());
    if (value.is_null())
        return {};
    if (value.is_bool())
        return value.get_bool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.is_int64())
        return QString::number(value.get_int64());
    if (value.is_uint64())
        return QString::number(value.get_uint64());
    if (value.is_double()) {
        const double d = value.get_double();
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d);
    }
    return QString::fromUtf8(kjson::serialize(value));
}

DadiPrinterRow printerRowOf(const kjson::Object &object)
{
    DadiPrinterRow row;
    for (const auto &member : object)
        row.insert(kjson::qstr(member.key()), printerRowText(member.value()));
    return row;
}

/// What the registry says of a printer: its name, place, roll width and id.
void printerTakeRegistry(DadiPrinter &printer, const DadiPrinterRow &row)
{
    printer.name = row.value(QStringLiteral("name"));
    printer.place = row.value(QStringLiteral("place"));
    printer.rollMm = printerRollOf(row.value(QStringLiteral("roll_mm")));
    bool ok = false;
    const qint64 id = row.value(QStringLiteral("id")).trimmed().toLongLong(&ok);
    printer.registryId = ok ? id : 0;
}

DadiPairs printerReportPairs(const DadiPrinterRow &row)
{
    DadiPairs pairs;
    for (const char *key :
         {"connection", "ip", "uuid", "usb_serial", "model", "kind", "status", "status_text"})
        pairs.append({QString::fromLatin1(key), row.value(QString::fromLatin1(key))});
    return pairs;
}

} // namespace

DadiPrinter::DadiPrinter(QString connection_, QString ip_, QString kind_, QString model_,
                         Named named)
    : connection(std::move(connection_)), ip(std::move(ip_)),
      uuid(DadiPrinters::normalizeUuid(named.uuid)), usb(std::move(named.usb)),
      usbSerial(std::move(named.usbSerial)), model(std::move(model_)),
      rawName(std::move(named.rawName)), kind(std::move(kind_)), permission(named.permission),
      found(named.found), state(std::move(named.state)), driver(std::move(named.driver))
{
}

QString DadiPrinter::key() const
{
    if (connection == QLatin1String("usb"))
        return QStringLiteral("usb:") + (usbSerial.isEmpty() ? model : usbSerial);
    if (connection == QLatin1String("cups"))
        return QStringLiteral("cups:") + queue;
    return uuid.isEmpty() ? QStringLiteral("ip:") + ip : QStringLiteral("uuid:") + uuid;
}

QString DadiPrinter::title() const
{
    if (!name.isEmpty())
        return name;
    QString base = !model.isEmpty() ? model : !rawName.isEmpty() ? rawName : ip;
    if (connection == QLatin1String("usb"))
        base += QStringLiteral(" · USB");
    return base;
}

QString DadiPrinter::where() const
{
    QStringList parts;
    if (!place.isEmpty())
        parts << place;
    if (connection == QLatin1String("usb"))
        parts << QStringLiteral("USB");
    if (connection == QLatin1String("network") && !ip.isEmpty())
        parts << ip;
    if (!name.isEmpty() && !model.isEmpty())
        parts << model;
    if (rollMm)
        parts << QString::number(*rollMm) + QStringLiteral(" mm");
    return parts.join(QStringLiteral(" · "));
}

bool DadiPrinter::isUsbDevice() const
{
    return connection == QLatin1String("usb") ||
           (connection == QLatin1String("cups") && !usb.isEmpty());
}

bool DadiPrinter::brotherUsb() const
{
    static const QRegularExpression brotherModel(QStringLiteral("\\b(QL|TD|PT|RJ)-?\\d"),
                                                 QRegularExpression::CaseInsensitiveOption);
    if (connection != QLatin1String("usb"))
        return false;
    if (driver == QLatin1String("brother"))
        return true;
    return driver.isEmpty() && brotherModel.match(model).hasMatch();
}

DadiPrinterRow DadiPrinter::toReport() const
{
    return {
        {QStringLiteral("connection"),
         isUsbDevice() ? QStringLiteral("usb") : QStringLiteral("network")},
        {QStringLiteral("ip"), ip},
        {QStringLiteral("uuid"), uuid},
        {QStringLiteral("usb_serial"), usbSerial},
        {QStringLiteral("model"), model.isEmpty() ? rawName : model},
        {QStringLiteral("kind"), kind == QLatin1String("a4") ? QStringLiteral("office") : kind},
        {QStringLiteral("status"), state},
        {QStringLiteral("status_text"), statusText},
    };
}

QList<DadiPrinterRow> DadiPrinters::rowsOf(const kjson::Object &reply)
{
    QList<DadiPrinterRow> rows;
    const kjson::Value *list = kjson::at(reply, "printers");
    if (!list || list->is_null())
        return rows;
    if (!list->is_array())
        throw std::runtime_error("printers is not a list");
    for (const kjson::Value &entry : list->get_array()) {
        if (!entry.is_object())
            continue;
        rows.append(printerRowOf(entry.get_object()));
    }
    return rows;
}

QCoro::Task<QList<DadiPrinterRow>> DadiPrinters::registry()
{
    const QString owner = printerListOwner();
    try {
        const kjson::Object reply =
            co_await DadiApi::instance().getJson(QString::fromLatin1(kPath));
        QList<DadiPrinterRow> rows = rowsOf(reply);
        // The session may have changed while the request ran: keep the list only for its owner.
        if (!owner.isEmpty() && owner == printerListOwner())
            printerListMemory().insert(owner, rows);
        co_return rows;
    } catch (...) {
    }
    const QString now = printerListOwner();
    co_return now.isEmpty() ? QList<DadiPrinterRow>() : printerListMemory().value(now);
}

QCoro::Task<QList<DadiPrinter>> DadiPrinters::scan()
{
    co_return QList<DadiPrinter>();
}

QCoro::Task<void> DadiPrinters::readState(DadiPrinter)
{
    co_return;
}

QString DadiPrinters::device()
{
    const QString host = QSysInfo::machineHostName().trimmed();
    return host.isEmpty() ? QStringLiteral("dadi") : host;
}

QString DadiPrinters::normalizeUuid(const QString &value)
{
    static const QString prefix = QStringLiteral("urn:uuid:");
    return value.startsWith(prefix) ? value.mid(prefix.size()) : value;
}

bool DadiPrinters::same(const DadiPrinter &printer, const DadiPrinterRow &row)
{
    if (printer.isUsbDevice()) {
        if (row.value(QStringLiteral("connection")) != QLatin1String("usb"))
            return false;
        const QString serial = row.value(QStringLiteral("usb_serial"));
        if (!serial.isEmpty())
            return serial == printer.usbSerial;
        return row.value(QStringLiteral("host_device")) == device() &&
               row.value(QStringLiteral("model")) == printer.model;
    }
    const QString rowUuid = normalizeUuid(row.value(QStringLiteral("uuid")));
    if (!rowUuid.isEmpty() && !printer.uuid.isEmpty())
        return rowUuid == printer.uuid;
    if (!printer.ip.isEmpty())
        return row.value(QStringLiteral("ip")) == printer.ip;
    return false;
}

void DadiPrinters::apply(DadiPrinter &printer, const DadiPrinterRow &row)
{
    printerTakeRegistry(printer, row);
    if (printer.model.isEmpty())
        printer.model = row.value(QStringLiteral("model"));
    if (printer.uuid.isEmpty())
        printer.uuid = normalizeUuid(row.value(QStringLiteral("uuid")));
    const QString kind = row.value(QStringLiteral("kind"));
    if (kind == QLatin1String("label") || kind == QLatin1String("office") ||
        kind == QLatin1String("plotter"))
        printer.kind = kind;
    if (!printer.found) {
        printer.state = row.value(QStringLiteral("status"));
        printer.statusText = row.value(QStringLiteral("status_text"));
    }
}

QCoro::Task<QList<DadiPrinter>> DadiPrinters::merge(QList<DadiPrinter> device_,
                                                    QList<DadiPrinterRow> rows, bool report)
{
    QList<DadiPrinter> list = device_;
    for (const DadiPrinterRow &row : rows) {
        const auto match = std::find_if(list.begin(), list.end(),
                                        [&row](const DadiPrinter &p) { return same(p, row); });
        if (match != list.end()) {
            apply(*match, row);
            continue;
        }
        if (row.value(QStringLiteral("connection")) == QLatin1String("usb"))
            continue;
        const QString kind = row.value(QStringLiteral("kind"));
        DadiPrinter made(QStringLiteral("network"), row.value(QStringLiteral("ip")),
                         kind.isEmpty() ? QStringLiteral("office") : kind,
                         row.value(QStringLiteral("model")));
        apply(made, row);
        if (!made.ip.isEmpty())
            list.append(made);
    }
    if (report && !device_.isEmpty()) {
        try {
            QJsonArray reports;
            for (const DadiPrinter &printer : device_) {
                QJsonObject line;
                const DadiPrinterRow row = printer.toReport();
                for (const auto &[name, value] : printerReportPairs(row))
                    line.insert(name, value);
                reports.append(line);
            }
            const DadiPairs fields{
                {QStringLiteral("action"), QStringLiteral("report")},
                {QStringLiteral("device"), device()},
                {QStringLiteral("printers"),
                 QString::fromUtf8(QJsonDocument(reports).toJson(QJsonDocument::Compact))},
            };
            const DadiFormReply reply =
                co_await DadiApi::instance().postForm(QString::fromLatin1(kPath), fields);
            const QList<DadiPrinterRow> known = rowsOf(reply.body);
            for (DadiPrinter &printer : list) {
                if (printer.registryId != 0)
                    continue;
                for (const DadiPrinterRow &row : known) {
                    if (same(printer, row)) {
                        apply(printer, row);
                        break;
                    }
                }
            }
        } catch (...) {
            // The report is a courtesy to the registry; the list stands without it.
        }
    }
    std::stable_sort(list.begin(), list.end(), [](const DadiPrinter &a, const DadiPrinter &b) {
        if (a.isLabel() != b.isLabel())
            return a.isLabel();
        if (a.found != b.found)
            return a.found;
        return a.title() < b.title();
    });
    co_return list;
}

QCoro::Task<QString> DadiPrinters::lastUsed()
{
    co_return KPrefs::instance().getString(QString::fromLatin1(kLastKey)).value_or(QString());
}

QCoro::Task<void> DadiPrinters::remember(DadiPrinter printer)
{
    KPrefs &prefs = KPrefs::instance();
    prefs.setString(QString::fromLatin1(kLastKey), printer.key());
    if (printer.connection == QLatin1String("network") && !printer.ip.isEmpty()) {
        prefs.setString(QString::fromLatin1(kIpKey), printer.ip);
        if (!printer.uuid.isEmpty())
            prefs.setString(QString::fromLatin1(kUuidKey), printer.uuid);
    }
    if (printer.registryId <= 0)
        co_return;
    try {
        const DadiPairs fields{
            {QStringLiteral("action"), QStringLiteral("save")},
            {QStringLiteral("id"), QString::number(printer.registryId)},
            {QStringLiteral("used"), QStringLiteral("1")},
            {QStringLiteral("device"), device()},
        };
        const DadiFormReply reply =
            co_await DadiApi::instance().postForm(QString::fromLatin1(kPath), fields);
        Q_UNUSED(reply);
    } catch (...) {
        // A lost use-report only leaves the registry's "last used" behind.
    }
}

QCoro::Task<std::optional<DadiPrinterRow>>
DadiPrinters::save(DadiPrinter *printer, QString name, QString place, std::optional<int> rollMm)
{
    DadiPairs fields{{QStringLiteral("action"), QStringLiteral("save")}};
    if (printer->registryId > 0) {
        fields.append({QStringLiteral("id"), QString::number(printer->registryId)});
    } else {
        fields.append(printerReportPairs(printer->toReport()));
        if (printer->connection == QLatin1String("usb"))
            fields.append({QStringLiteral("host_device"), device()});
    }
    fields.append({QStringLiteral("name"), name});
    fields.append({QStringLiteral("place"), place});
    fields.append({QStringLiteral("roll_mm"), rollMm ? QString::number(*rollMm) : QString()});
    const DadiFormReply reply =
        co_await DadiApi::instance().postForm(QString::fromLatin1(kPath), fields);
    const kjson::Value *saved = kjson::at(reply.body, "printer");
    if (!kjson::isTrue(kjson::at(reply.body, "ok")) || !saved || !saved->is_object())
        co_return std::nullopt;
    const DadiPrinterRow row = printerRowOf(saved->get_object());
    printerTakeRegistry(*printer, row);
    co_return row;
}

QCoro::Task<bool> DadiPrinters::askUsb(DadiPrinter *printer)
{
    usbErrorMemory().clear();
    const KChannelReply reply =
        KPlatformChannels::instance().invoke(kPrinterChannelName, QStringLiteral("usbPermission"),
                                             QVariantMap{{QStringLiteral("usb"), printer->usb}});
    bool granted = false;
    if (reply.kind == KChannelReply::Kind::Success) {
        granted = reply.value.typeId() == QMetaType::Bool && reply.value.toBool();
    } else if (reply.kind == KChannelReply::Kind::Error) {
        usbErrorMemory() = reply.code;
    }
    printer->permission = granted;
    if (granted)
        printer->state.clear();
    co_return granted;
}

QString DadiPrinters::lastUsbError()
{
    return usbErrorMemory();
}
