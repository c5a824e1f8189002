#pragma once

// The face of the maps kit: the live map and the team map.

#include "kits/tv_frame/tv_frame.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

/// Where the live map keeps its UI state text (the host's preference): `read` completes with
/// the stored text or none, `write` once the text is stored. Either may be empty (nothing
/// stored).
struct LiveMapStore {
    std::function<QCoro::Task<std::optional<QString>>()> read;
    std::function<QCoro::Task<void>(QString text)> write;
};

/// How a host builds the live map: `embedded` inside another board (no bar, footer or
/// hardware keys, no keyboard focus), the dark palette, the host's theme toggle (the bar shows
/// a theme button only with it), the company it opens with ("" = all), the UI state store and
/// the controller that passes remote keys.
struct LiveMapViewOptions {
    bool embedded = false;
    bool dark = false;
    std::function<void()> onTheme;
    QString startCompany;
    LiveMapStore store;
    TvV2Controller *controller = nullptr;
};

/// The live map view over `source` (which must outlive it) in `lang` on `host`.
[[nodiscard]] QWidget *vaduLiveMapView(LiveMapSource *source, const QString &lang,
                                       const VaduHost &host, LiveMapViewOptions options,
                                       QWidget *parent = nullptr);
/// Gives a live map a new language and palette; it keeps its state (a new language reloads its
/// page). False when `view` is no live map.
bool vaduLiveMapUpdate(QWidget *view, const QString &lang, bool dark);
/// Opens the detail panel of a live map's record: `kind` "driver", "stop", "online" or
/// "company"; before the first page has come, once it has. The kind "look" with "bare",
/// "tab=<key>", "search" or "search=<text>" hides the panels, selects a tab or opens the
/// drivers' search (for pictures).
/// False when `view` is no live map.
bool vaduLiveMapOpen(QWidget *view, const QString &kind, const QString &key);

/// The team map view over `source` (which must outlive it) in `lang` on `host`, showing the
/// department `dept` ("" for all).
[[nodiscard]] QWidget *vaduTeamMapView(TeamMapSource *source, const QString &lang,
                                       const VaduHost &host, const QString &dept,
                                       QWidget *parent = nullptr);
