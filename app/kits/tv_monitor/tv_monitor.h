#pragma once

// The face of the production monitor kit.

#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_maps/tv_maps.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

/// Where the production monitor keeps its UI state text, a JSON object {"board", "playing"}
/// (the host's preference): `load` completes with the stored text or none, `save` is handed
/// each new text and never awaited. Either may be empty (nothing stored).
struct ZvrFenloStore {
    std::function<QCoro::Task<std::optional<QString>>()> load;
    std::function<QCoro::Task<void>(QString text)> save;
};

/// The production monitor over `source` in `lang` on `host`; its map board embeds the live
/// map over `liveMapSource` with `liveMapStore`. Sources and stores must outlive the view.
[[nodiscard]] QWidget *vaduZvrFenloView(TvV2Source *source, LiveMapSource *liveMapSource,
                                        const QString &lang, const VaduHost &host,
                                        ZvrFenloStore store, LiveMapStore liveMapStore,
                                        QWidget *parent = nullptr);
