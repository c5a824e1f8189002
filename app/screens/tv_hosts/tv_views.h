#pragma once

#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_frame/tv_frame.h"

#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class DadiTvStore;

/// The kit views a TV host screen can show, one builder each in the view table.
enum class DadiTvView {
    SalesDesign, ///< `SalesDesignTvView`
    FactoryV2,   ///< `FactoryV2View`
    FactoryV3,   ///< `FactoryV3View`
    OpsV2,       ///< `OpsV2View`
    PeopleV2,    ///< `PeopleV2View`
    LiveMap,     ///< `LiveMapView`
    TeamMap,     ///< `TeamMapView`
    ZvrFenlo,    ///< `ZvrFenloView`
    TvBoard,     ///< `TvBoardView`
    AiOffice,    ///< `AiOfficeV2View`
    AiGraph,     ///< `VuridudGraphView`
    AiGalaxy,    ///< `VuridudGalaxyView`
    AiOpsMap,    ///< `AiOpsMapView`
};

/// What a TV host screen hands the view it builds: the view, its source (of the kind the
/// view takes; the others are null), the language, the host object, the view's own arguments
/// and the screen's callbacks. Plain data; UI thread.
struct DadiTvViewInput {
    DadiTvView view = DadiTvView::SalesDesign;
    QString lang;
    VaduHost host;
    BoardHost boardHost;
    VaduSource *vadu = nullptr;
    TvV2Source *v2 = nullptr;
    LiveMapSource *liveMap = nullptr;
    TeamMapSource *teamMap = nullptr;
    BoardSource *board = nullptr;
    AiScreenSource *ai = nullptr;
    /// The view's own arguments, in order (texts and flags).
    kjson::Object args;
    /// The theme toggle of the live map and people views.
    std::function<void()> toggleTheme;
    /// The factory V3 view's report of the process columns it shows (none once it closed).
    std::function<void(const std::optional<QStringList> &columns)> reportColumns;
    /// Stores of saved view state, by role ("store", "liveMapStore", "mapSource" …).
    QList<std::pair<QString, DadiTvStore *>> stores;
};

/// Builds the view of a TV host screen from the view table (each view has one builder). Never
/// null; the caller owns the result.
[[nodiscard]] QWidget *dadiTvBuildView(const DadiTvViewInput &input, QWidget *parent);

/// One saved text of a TV screen under its preference key (UI state, column choice).
class DadiTvStore final {
public:
    explicit DadiTvStore(QString key) : m_key(std::move(key)) {}

    [[nodiscard]] const QString &key() const { return m_key; }
    /// The saved text; none when nothing is saved.
    [[nodiscard]] std::optional<QString> load() const;
    void save(const QString &text) const;
    /// Saves and completes once the text is on disk; throws `KPrefsWriteError` when it is not.
    [[nodiscard]] QCoro::Task<void> saveWritten(QString text) const;

private:
    QString m_key;
};
