#pragma once

#include "viewers/dxf/dxf_fit.h"
#include "viewers/dxf/dxf_measure.h"
#include "viewers/dxf/dxf_worker.h"
#include "viewers/viewer_controls.h"
#include "viewers/viewer_strings.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class DxfView;
class KDxfTransform;
class VwInfoLayout;
class QVBoxLayout;

/// The document viewer's page for a DXF drawing: the tabs "2D" and dimensions, a toolbar
/// (measure, the dimension overlay, fit, full screen, and information while the view is
/// narrower than 900 px), the drawing (`DxfView`) with, on the 2D tab while measuring, the
/// measuring marks and panel, and on the dimension tab the summary card (outline size, hole
/// groups, arc radii); the information panel stands beside the drawing from 900 px.
///
/// Measuring: a tap snaps to the nearest end, midpoint or centre within 16 screen pixels; two
/// snapped points measure their distance, ΔX, ΔY and angle; a tap that snaps to nothing picks
/// a circle or arc (diameter and radius). The wheel still zooms and a longer drag still pans.
/// Owns the pan and zoom that the drawing and the marks share. UI thread.
class DxfToolsView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 900;
    static constexpr double kSnapPixels = 16;

    DxfToolsView(KDxfLoaded drawing, QString name, ViewerStrings strings,
                 std::optional<qint64> attachmentId, std::function<void()> onFullscreen,
                 QWidget *parent = nullptr);
    ~DxfToolsView() override;

    [[nodiscard]] const QString &tab() const { return m_tab; }
    [[nodiscard]] bool measuring() const { return m_measuring; }
    [[nodiscard]] bool dimsOn() const { return m_dimsOn; }
    /// The overlay is asked for: on the dimension tab, or with the dimension button on.
    [[nodiscard]] bool showDims() const { return m_tab == u"dim" || m_dimsOn; }
    /// Whether the drawing has anything for the overlay (dimensions or texts).
    [[nodiscard]] bool hasOverlayContent() const;
    [[nodiscard]] const std::optional<DxfSnap> &first() const { return m_first; }
    [[nodiscard]] const std::optional<DxfSnap> &second() const { return m_second; }
    [[nodiscard]] const std::optional<DxfPickedCircle> &circle() const { return m_circle; }
    /// The drawing fitted into the drawing area as the drawing view fits it.
    [[nodiscard]] KDxfFit fit() const;
    [[nodiscard]] QSize stage() const { return m_stage; }
    [[nodiscard]] KDxfTransform *transform() const { return m_transform; }
    [[nodiscard]] DxfView *drawingView() const;
    [[nodiscard]] QString lang() const { return m_strings.lang(); }

    void selectTab(const QString &tab);
    void setMeasuring(bool on);
    void setDimsOn(bool on);
    /// The fitted view at once.
    void fitNow();
    /// Empties the measuring selection.
    void clear();
    /// One measuring tap at `local` (drawing-area pixels).
    void tapAt(QPointF local);

    /// The measuring panel's cards: the picked circle, then the two points' measure.
    [[nodiscard]] QList<VwMeasureCard> cards() const;
    /// The information panel's facts of the selection.
    [[nodiscard]] QList<std::pair<QString, QString>> facts() const;
    /// The summary card's lines: the outline heading and size, the holes heading, the hole
    /// groups (or the no-holes text), the radius line when there are arcs.
    [[nodiscard]] QStringList summaryLines() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    void rebuildChrome();
    void rebuildView();
    void rebuildOverlays();
    void placeOverlays();
    [[nodiscard]] bool isWide() const { return width() >= kWideFrom; }
    [[nodiscard]] QString t(const char *key) const;
    [[nodiscard]] QWidget *summaryCard() const;
    void openInfoSheet();

    KDxfLoaded m_drawing;
    QString m_name;
    ViewerStrings m_strings;
    std::optional<qint64> m_attachmentId;
    std::function<void()> m_onFullscreen;

    QString m_tab = QStringLiteral("2d");
    bool m_measuring = false;
    bool m_dimsOn = true;
    std::optional<DxfSnap> m_first;
    std::optional<DxfSnap> m_second;
    std::optional<DxfPickedCircle> m_circle;
    QSize m_stage;
    bool m_wideShown = false;
    bool m_viewShowsDims = false;

    KDxfTransform *m_transform = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_tabs;
    QPointer<QWidget> m_toolbar;
    VwInfoLayout *m_layout = nullptr;
    QWidget *m_area = nullptr;
    QPointer<DxfView> m_view;
    QWidget *m_marks = nullptr;
    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_summary;
};
