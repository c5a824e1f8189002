#pragma once

#include "screens/logistics/model/daskel_map_page.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <optional>

class KChipButton;
class KMapView;
class QComboBox;
class QLabel;
class QVBoxLayout;

using area::logistics::DaskelMapPoint;

/// A point's marker on the map: a 44 × 44 round button with a truck (driver) or a pin (stop)
/// on its colour; tooltip and accessible name the point's label. Owned by the map view.
class DaskelMapMarker final : public QToolButton {
    Q_OBJECT
public:
    DaskelMapMarker(const DaskelMapPoint &point, const QColor &colour, QWidget *parent = nullptr);
    [[nodiscard]] QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
    bool m_driver;
};

/// The map of one operation: the toolbar (drivers and stops chips, the hours span, refresh
/// and fit), the tile map (the public base tiles and, from zoom 15, the maker's tiles from the
/// core host) with a marker per driver and stop, and a row for the picked point. It is given
/// its page, labels and actions by its owner (`DaskelMapScreen`) and never asks the server
/// anything itself; it keeps only the filters and the selection. Owned by its screen; UI thread.
class DaskelMapPreview final : public QWidget {
    Q_OBJECT
public:
    /// What the owner gives at every rebuild.
    struct Inputs {
        area::logistics::DaskelMapPage page;
        QHash<QString, QString> labels;
        std::function<void()> refresh;
        std::function<void(int)> hours;
    };
    /// The spans of the hours choice.
    static constexpr int kSpans[] = {1, 6, 12, 24, 72};
    static constexpr double kSinglePointZoom = 15;
    static constexpr double kFitMaxZoom = 17;
    static constexpr double kFitInset = 36;

    explicit DaskelMapPreview(QWidget *parent = nullptr);
    ~DaskelMapPreview() override;

    /// Takes new inputs: the selection goes when the operation changed or its point is gone.
    /// The camera stays where it is.
    void setInputs(Inputs inputs);
    /// While busy (a load runs) the view takes no pointer input and its markers do nothing.
    void setBusy(bool busy);
    /// Fits the camera to the points (one point: zoom 15; more: their box with 36-px insets,
    /// no deeper than 17); nothing before the map is ready or without points.
    void fit();

    [[nodiscard]] KMapView *map() const { return m_map; }
    [[nodiscard]] std::optional<QString> selected() const { return m_selected; }
    [[nodiscard]] bool showsDrivers() const { return m_showDrivers; }
    [[nodiscard]] bool showsStops() const { return m_showStops; }

private:
    [[nodiscard]] QString t(const QString &key) const;
    [[nodiscard]] QList<DaskelMapPoint> currentPoints() const;
    void select(const std::optional<QString> &key);
    void setFilter(bool drivers, bool on);
    void rebuild();
    void rebuildToolbar(const QList<DaskelMapPoint> &shown);
    void rebuildMarkers(const QList<DaskelMapPoint> &shown);
    void rebuildDetail(const QList<DaskelMapPoint> &shown);

    Inputs m_inputs;
    bool m_showDrivers = true;
    bool m_showStops = true;
    bool m_busy = false;
    std::optional<QString> m_selected;

    KChipButton *m_driversChip = nullptr;
    KChipButton *m_stopsChip = nullptr;
    QComboBox *m_hours = nullptr;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_fit = nullptr;
    KMapView *m_map = nullptr;
    QWidget *m_empty = nullptr;
    QLabel *m_emptyText = nullptr;
    QWidget *m_attribution = nullptr;
    QWidget *m_detail = nullptr;
    QVBoxLayout *m_detailColumn = nullptr;
};
