#pragma once

#include "core/json.h"
#include "core/map/mercator.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

/// The live map's page as its frame, map and dock read it, once when a page arrives: the logo,
/// the map settings, the lists' minimum rows, the scope's company, the update time, the company
/// selector, the sources' states, the key figures and the number of drivers, people, companies and
/// alerts listed. The records of the lists stay with the lists' model (`LmRecords`). Every text
/// reads any value as text ("" for none or null); flags are the JSON literal true only; a
/// "selector" or "sources" value that is not a list, and entries that are not maps, read as none;
/// "totals" or "scope" that is not a map reads as empty. Nothing here fails the load: the lists'
/// model refuses a page whose list field is not a list. Value type; any thread.
namespace live_map {

/// One entry of the company picker: its key and name, and whether it is a demo or test company.
struct SelectorEntry {
    QString key;
    QString name;
    bool demo = false;
    bool test = false;
};

/// One data source of the page: its label and time as texts, "ok" and "stale".
struct SourceState {
    QString label;
    QString at;
    bool ok = false;
    bool stale = false;
};

/// The map settings of a page (the answer's "map"): the home view ("center", "home_zoom"), the
/// framing ("fit": "min_zoom", "max_zoom", "single_zoom", "hold_ms"), the tiles ("tiles",
/// "max_native_zoom", "overlay_tiles", "overlay_min_zoom") and the "attribution". A number that
/// is absent or not a finite JSON number takes its default; "center" is two JSON numbers of a
/// valid position, else the default; "fit" that is not a map reads as empty.
struct Settings {
    KLatLng home{34.769, 137.391};
    double homeZoom = 13.5;
    double minZoom = 9;
    double maxZoom = 17;
    double singleZoom = 16.5;
    /// "hold_ms": 30,000 when below 1, at most 10⁹.
    int holdMs = 30000;
    /// Whether "overlay_tiles" reads as a text that is not empty.
    bool overlay = false;
    /// "tiles" and "overlay_tiles" in text form (a scalar as its text, "" for a list or map).
    QString tiles;
    QString overlayTiles;
    std::optional<double> maxNativeZoom;
    std::optional<double> overlayMinZoom;
    /// "attribution" as text ("" when absent).
    QString attribution;
    [[nodiscard]] static Settings fromJson(const kjson::Object &map);
};

/// What a company's lines, group head and panel show of its record: the key, colour and name as
/// texts, the marks "is_demo" and "is_test" (the JSON literal true only), whether it has
/// "counts", and its counts by name, each read as a whole number (hexadecimal texts too; 0
/// when it does not read, and for a name that is not there). "counts" that is not a map reads
/// as none.
struct CompanyFigures {
    QString key;
    QString color;
    QString name;
    bool demo = false;
    bool test = false;
    bool hasCounts = false;
    QHash<QString, qint64> counts;

    /// The count of `name` (0 when absent).
    [[nodiscard]] qint64 count(const QString &name) const { return counts.value(name); }
    [[nodiscard]] static CompanyFigures fromJson(const kjson::Object &company);
};

/// A stop of a route as its panel, rows and map dot show it: every field read as text ("" for
/// none or null, a number as its text), and its position ("lat" and "lng" as `lmPosition`
/// reads them).
struct Stop {
    QString key;
    QString n;
    QString status;
    QString area;
    QString ref;
    QString packages;
    QString window;
    QString arrived;
    QString done;
    QString reason;
    std::optional<std::pair<double, double>> position;

    /// Whether the stop is still to come ("pending", "late" or "in_progress").
    [[nodiscard]] bool upcoming() const;
    [[nodiscard]] static Stop fromJson(const kjson::Object &stop);
};

/// A route as the driver's and the stop's panels and the map show it: its texts, the planned
/// minutes of "duration_min" (a JSON number's whole part, or a text read as a whole decimal number;
/// 0 otherwise) beside that value's text, the distance's text and whether it is there (not null),
/// and its "stops" that are maps (a value that is not a list reads as none).
struct Route {
    QString code;
    QString name;
    QString status;
    QString vehicle;
    QString started;
    QString driverKey;
    QString company;
    qint64 durationMinutes = 0;
    QString durationText;
    bool hasDistance = false;
    QString distanceText;
    QList<Stop> stops;

    [[nodiscard]] static Route fromJson(const kjson::Object &route);
};

struct LiveMapPage {
    /// The answer's "logo" (beside the payload).
    QString logo;
    /// The answer's "map".
    Settings map;
    /// The answer's "lists" "min_rows" as a whole number (hexadecimal texts too): 3 when below
    /// 1, at most 1000.
    int minRows = 3;
    /// The payload's "scope" "company".
    QString scopeCompany;
    /// The payload's "updated".
    QString updated;
    /// Whether the payload's "is_today" is the JSON literal false.
    bool notToday = false;
    QList<SelectorEntry> selector;
    QList<SourceState> sources;
    /// The payload's "totals" by member, each read as `kjson::integer` reads a whole number (0 for
    /// none).
    QHash<QString, qint64> totals;
    /// The totals' "online" when present and not null (hexadecimal texts too).
    std::optional<qint64> onlineTotal;
    /// The totals' "outdated" (hexadecimal texts too; 0 when it does not read).
    qint64 outdated = 0;
    /// The map entries of the payload's "drivers", "online", "companies" and "alerts" lists.
    qint64 driverCount = 0;
    qint64 onlineCount = 0;
    qint64 companyCount = 0;
    qint64 alertCount = 0;

    /// Reads the whole answer (`response`) and its "payload" (`payload`).
    [[nodiscard]] static LiveMapPage fromJson(const kjson::Object &response,
                                              const kjson::Object &payload);
};

} // namespace live_map
