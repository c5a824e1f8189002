#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

/// A registry row as the server sends it: every value read as text, a missing one empty.
using DadiPrinterRow = QHash<QString, QString>;

/// The named values a printer record is built with (all optional).
struct DadiPrinterNamed {
    QString driver;
    bool found = false;
    bool permission = true;
    QString rawName;
    QString state;
    QString usb;
    QString usbSerial;
    QString uuid;
};

/// One printer as this floor device sees it. The registry operations of `DadiPrinters` update a
/// record in place, so a list that holds it shows the new name, place, roll or state on redraw.
/// Value type; UI thread.
struct DadiPrinter {
    using Named = DadiPrinterNamed;

    DadiPrinter() = default;
    /// A record from its connection ("network", "usb", "cups"), ip, kind and model; a leading
    /// "urn:uuid:" leaves the uuid.
    DadiPrinter(QString connection, QString ip, QString kind, QString model, Named named = {});

    QString connection;
    QString ip;
    QString uuid;
    QString usb;
    QString usbSerial;
    QString queue;
    QString model;
    QString rawName;
    QString kind; ///< "label", "office", "plotter" (a device may also say "a4")
    QString name;
    QString place;
    std::optional<int> rollMm; ///< none: automatic
    qint64 registryId = 0;     ///< 0: not registered
    bool permission = true;
    bool found = false;
    QString state;
    QString statusText;
    QString driver;

    /// How the preferences store names it: "usb:<serial or model>", "cups:<queue>",
    /// "uuid:<uuid>" or "ip:<ip>".
    [[nodiscard]] QString key() const;
    /// The name, else the model, the raw name or the ip (" · USB" added for a USB printer).
    [[nodiscard]] QString title() const;
    /// The second line of a printer tile: place, "USB", ip, model (when named), roll in mm.
    [[nodiscard]] QString where() const;
    [[nodiscard]] bool isLabel() const { return kind == QLatin1String("label"); }
    [[nodiscard]] bool isUsbDevice() const;
    /// A Brother label printer on USB (by its driver, or by a model such as "QL-820NWB").
    [[nodiscard]] bool brotherUsb() const;
    /// The printer's line in a report to the registry.
    [[nodiscard]] DadiPrinterRow toReport() const;
};

/// The printer registry the company keeps on the server, merged with what this device sees.
/// The device's own scan finds nothing here, so every printer offered comes from the registry.
/// The last list fetched is kept per workspace and user and dropped at sign-out. All static;
/// UI thread; calls may overlap.
class DadiPrinters final {
public:
    static constexpr char kPath[] = "/api/mobile/v1/printers.php";
    static constexpr char kLastKey[] = "dadi_printer_last";
    static constexpr char kIpKey[] = "dadi_brother_ip";
    static constexpr char kUuidKey[] = "dadi_brother_uuid";

    DadiPrinters() = delete;

    /// The registry rows; the last good list (of this workspace and user) when the fetch fails.
    static QCoro::Task<QList<DadiPrinterRow>> registry();
    /// The device's own printers: none on this system.
    static QCoro::Task<QList<DadiPrinter>> scan();
    /// Reads a printer's state from the device: nothing to read on this system.
    static QCoro::Task<void> readState(DadiPrinter printer);
    /// The device's records with the registry rows applied, rows of other devices' USB printers
    /// and network rows without ip left out; label printers first, then found ones, then by
    /// title. With `report`, the device's records are reported to the registry first.
    static QCoro::Task<QList<DadiPrinter>> merge(QList<DadiPrinter> device,
                                                 QList<DadiPrinterRow> rows, bool report = true);
    /// The key of the printer last used here, "" when none.
    static QCoro::Task<QString> lastUsed();
    /// Stores the printer as the last one used and tells the registry it was used.
    static QCoro::Task<void> remember(DadiPrinter printer);
    /// Saves a name, place and roll width to the registry; the saved row, or nothing when the
    /// server did not take it (the record stays as it was). A failed request throws.
    static QCoro::Task<std::optional<DadiPrinterRow>>
    save(DadiPrinter *printer, QString name, QString place, std::optional<int> rollMm);
    /// Asks the platform for USB access to the printer; the record's `permission` follows.
    static QCoro::Task<bool> askUsb(DadiPrinter *printer);
    /// The error code of the last USB access request ("" when none).
    [[nodiscard]] static QString lastUsbError();

    /// This computer's host name, "dadi" when it has none.
    [[nodiscard]] static QString device();
    [[nodiscard]] static QString normalizeUuid(const QString &value);
    /// Whether a registry row describes `printer`.
    [[nodiscard]] static bool same(const DadiPrinter &printer, const DadiPrinterRow &row);
    /// Takes name, place, roll, id and the missing model, uuid, kind and state from a row.
    static void apply(DadiPrinter &printer, const DadiPrinterRow &row);
    /// The rows of a reply's "printers" list that are objects.
    [[nodiscard]] static QList<DadiPrinterRow> rowsOf(const kjson::Object &reply);
};
