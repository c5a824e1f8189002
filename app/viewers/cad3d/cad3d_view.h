#pragma once

#include "viewers/cad3d/cad_measure.h"
#include "viewers/cad3d/cad_renderer.h"
#include "viewers/cad3d/cad_views.h"
#include "viewers/cad3d/mesh_to_glb.h"
#include "viewers/viewer_controls.h"
#include "viewers/viewer_strings.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractAnimation;
class QListView;
class QVariantAnimation;
class QVBoxLayout;
class ViewerInfoPanel;
class KTimer;
namespace cad3d_view {
class Scene;
class SpinClock;
class TreeModel;
} // namespace cad3d_view

/// One selection tag of the 3D tab: where it stands (renderer pixels), its text and fill.
struct Cad3dTag {
    QPointF at;
    QString text;
    QRgb fill = 0;
};

/// One dimension line of the dimensions tab in renderer pixels (ends none when not projected).
struct Cad3dDimLine {
    std::optional<QPointF> a;
    std::optional<QPointF> b;
    QString label;
};

/// The document viewer's page for a 3D model: loads the file once into the analysed model (in
/// a worker), then shows the tabs "3D", dimensions and "2D", a toolbar, and the scene with its
/// orbit camera (drag turns, Shift or secondary drag pans, wheel and pinch zoom), the home
/// button and view cube, automatic rotation, shaded, wire and transparent modes, the section
/// bar, the exploded view, the parts tree with hiding and focus, face picking (tap selects, a
/// long press or measure mode picks up to two faces) with the measure panel and tags, the
/// dimension card and lines, and the information panel beside the scene from 900 px. A load
/// failure shows the error with the download button, and nothing retries inside the view.
///
/// Every change raises the revision and rebuilds what depends on it; the scene paints again
/// only when the revision, the camera or the axes flag changed. Above 120,000 triangles the
/// model's reduced copy is drawn while anything moves. UI thread.
class Cad3dView final : public QWidget {
    Q_OBJECT
public:
    /// Loads a model file; hands the model as read to `shown` first when it can (see
    /// `loadCadModel`).
    using Loader = std::function<QCoro::Task<std::shared_ptr<const CadModel>>(
        QString name, QByteArray, CadReadShown shown)>;
    using Bytes = std::function<QCoro::Task<QByteArray>()>;

    /// The model loader every view uses (`loadCadModel`); tests put their own in.
    static Loader loader;
    /// Awaited once the model as read is on show, before its analysis starts, when set (tests
    /// hold the analysis with it).
    static std::function<QCoro::Task<void>()> analysisHold;
    static constexpr int kWideFrom = 900;
    static constexpr int kFastTriangles = 120000;
    static constexpr double kOrbitPerPixel = 0.45;
    static constexpr double kSpinPerSecond = 24;

    struct Inputs {
        QString name;
        Bytes load;
        ViewerStrings strings;
        /// Read the bytes under this name ("preview.glb" for a converted preview).
        std::optional<QString> modelName;
        std::optional<qint64> attachmentId;
        std::function<void()> onFullscreen;
        std::function<void()> onDownload;
        QString initialTab = QStringLiteral("3d");
    };

    explicit Cad3dView(Inputs inputs, QWidget *parent = nullptr);
    ~Cad3dView() override;

    // State.
    [[nodiscard]] const std::shared_ptr<const CadModel> &model() const { return m_model; }
    [[nodiscard]] bool failed() const { return m_error; }
    /// The model on show is the file as read, drawn shaded while its analysis runs: no faces,
    /// edges, parts or reduced copy yet.
    [[nodiscard]] bool analysing() const { return m_analysing; }
    [[nodiscard]] const QString &tab() const { return m_tab; }
    [[nodiscard]] const CadCamera &camera() const { return m_cam; }
    [[nodiscard]] CadRenderMode mode() const { return m_mode; }
    [[nodiscard]] bool spinning() const { return m_spin; }
    [[nodiscard]] bool axesShown() const { return m_axes; }
    [[nodiscard]] bool measuring() const { return m_measure; }
    [[nodiscard]] bool treeShown() const { return m_showTree; }
    [[nodiscard]] int sectionAxis() const { return m_secAxis; }
    [[nodiscard]] double sectionT() const { return m_secT; }
    [[nodiscard]] bool sectionFlip() const { return m_secFlip; }
    [[nodiscard]] bool exploded() const { return m_exploded; }
    [[nodiscard]] double explodeT() const { return m_explodeT; }
    [[nodiscard]] const QList<int> &selection() const { return m_sel; }
    [[nodiscard]] int focusPart() const { return m_focusPart; }
    [[nodiscard]] const std::vector<uint8_t> &hidden() const { return m_hidden; }
    [[nodiscard]] int revision() const { return m_rev; }
    [[nodiscard]] bool moving() const;
    [[nodiscard]] bool gesture() const { return m_gesture; }
    [[nodiscard]] QSizeF viewSize() const { return m_viewSize; }
    [[nodiscard]] CadRenderer *renderer() const { return m_renderer.get(); }
    [[nodiscard]] CadRenderer *lodRenderer() const { return m_lodRenderer.get(); }
    [[nodiscard]] QString lang() const { return m_strings.lang(); }
    /// The style of the 3D tab (`drawing` false) or of the 2D tab; the dimensions tab's own
    /// fixed style with `dimTab`.
    [[nodiscard]] CadStyle style(bool drawing) const;
    [[nodiscard]] CadStyle dimStyle() const;
    /// The scene's painter as it stands (the style of the tab shown).
    [[nodiscard]] CadScenePainter scenePainter() const;

    // Actions (the tools, panels and gestures call them).
    void selectTab(const QString &tab);
    /// Turns to a named view ("front" … "iso"); any other name does nothing.
    void view(const QString &name);
    void fit();
    void toggleSpin();
    /// One frame of the spin at `elapsedMs` since it started.
    void spinFrame(qint64 elapsedMs);
    void setMode(CadRenderMode mode);
    void toggleAxes();
    void toggleMeasure();
    void closeMeasure();
    void clearSelection();
    void toggleTree();
    void toggleSection();
    void setSectionAxis(int axis);
    void setSectionT(double t);
    void toggleFlip();
    void toggleExplode();
    void togglePartHidden(int part);
    void tapTreeRow(int part);
    /// A pick at `point` (scene pixels): a tap (`additive` in measure mode) or a long press.
    void pick(QPointF point, bool additive);
    // The scale gesture (focal point in scene pixels) and the pointer listener.
    void scaleStart(QPointF focal, int pointers);
    void scaleUpdate(QPointF focal, int pointers, double scale);
    void scaleEnd();
    void pointerDown(bool mouse, bool secondary, bool shift);
    void secondaryMove(QPointF delta);
    /// A scroll of `deltaY` (positive towards the user: zoom out; one wheel notch is 100).
    void wheel(double deltaY);

    // Panels.
    [[nodiscard]] QString partName(int index) const;
    [[nodiscard]] QString treeTitle() const;
    [[nodiscard]] QList<VwMeasureCard> cards();
    [[nodiscard]] QList<VwMeasureCard> computeCards() const;
    [[nodiscard]] QString faceKindName(const CadFace &face) const;
    [[nodiscard]] QString faceKind(const CadFace &face) const;
    [[nodiscard]] static QString icon(const QString &kind);
    [[nodiscard]] QList<std::pair<QString, QString>> selectionInfo() const;
    /// The dimension card's lines: the box heading, the size, the holes heading, the hole
    /// lines (or the no-holes text), the parts line.
    [[nodiscard]] QStringList dimCardLines() const;
    [[nodiscard]] QList<Cad3dTag> selectionTags(const CadRenderer &renderer) const;
    [[nodiscard]] QList<Cad3dDimLine> dimLines(const CadRenderer &renderer) const;
    /// The text of `key` in the view's language.
    [[nodiscard]] QString t(const char *key) const;

Q_SIGNALS:
    /// The model as read is on show; its analysis follows.
    void shown();
    /// The analysed model arrived or the load failed.
    void loaded();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class cad3d_view::Scene;
    QCoro::Task<void> open();
    void touch(const std::function<void()> &change = {});
    void rebuild();
    void showError();
    void showModel(std::shared_ptr<const CadModel> model);
    void buildReady();
    void rebuildChrome();
    void rebuildOverlays();
    void placeOverlays();
    void updateScene();
    void animateTo(const CadCamera &target);
    void onCamAnim(double clock);
    void stopSpin();
    void runExplode(double to);
    void paintOverlay(QPainter &painter, QSizeF size, const CadRenderer &renderer);
    [[nodiscard]] double sectionAt(int axis) const;
    [[nodiscard]] bool isWide() const { return width() >= kWideFrom; }
    [[nodiscard]] QString chromeKey() const;
    [[nodiscard]] QString overlayKey() const;
    [[nodiscard]] QWidget *sectionBar();
    [[nodiscard]] QWidget *treePanel();
    [[nodiscard]] QWidget *dimCard() const;
    [[nodiscard]] ViewerInfoPanel *infoPanel() const;
    void openInfoSheet();

    Inputs m_in;
    ViewerStrings m_strings;

    std::shared_ptr<const CadModel> m_model;
    std::unique_ptr<CadRenderer> m_renderer;
    std::unique_ptr<CadRenderer> m_lodRenderer;
    QList<CadHoleGroup> m_holes;
    bool m_error = false;
    bool m_analysing = false;
    QString m_tab;
    CadCamera m_cam;
    CadRenderMode m_mode = CadRenderMode::shaded;
    bool m_spin = false;
    bool m_axes = true;
    bool m_measure = false;
    bool m_showTree = false;
    bool m_gesture = false;
    int m_secAxis = -1;
    double m_secT = 0.5;
    bool m_secFlip = false;
    bool m_exploded = false;
    double m_explodeT = 0;
    double m_expClock = 0;
    QList<int> m_sel;
    int m_focusPart = -1;
    std::vector<uint8_t> m_hidden;
    int m_rev = 0;
    std::optional<qint64> m_lastTick;
    std::optional<CadCamera> m_animFrom;
    std::optional<CadCamera> m_animTo;
    double m_pinchZoom = 1;
    QPointF m_focal;
    int m_pointers = 0;
    bool m_mousePan = false;
    QSizeF m_viewSize;
    QString m_cardsKey;
    QList<VwMeasureCard> m_cardList;

    cad3d_view::SpinClock *m_spinClock = nullptr;
    QVariantAnimation *m_camAnim = nullptr;
    QVariantAnimation *m_expAnim = nullptr;

    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_body;
    QPointer<QWidget> m_tabs;
    QPointer<QWidget> m_toolbar;
    QPointer<VwInfoLayout> m_layout;
    QPointer<ViewerInfoPanel> m_info; ///< the panel beside the scene
    QPointer<QWidget> m_area;
    QPointer<cad3d_view::Scene> m_scene;
    QPointer<CadOrtho2D> m_ortho;
    QPointer<QWidget> m_home;
    QPointer<CadViewCube> m_cube;
    QPointer<QWidget> m_corner;
    QPointer<QWidget> m_hint;
    QPointer<QWidget> m_leftColumn;
    QPointer<QWidget> m_measurePanel;
    QPointer<QWidget> m_tree;
    QPointer<QListView> m_treeList;
    cad3d_view::TreeModel *m_treeModel = nullptr;
    QPointer<QWidget> m_dimCard;
    QPointer<QWidget> m_section;
    QString m_chromeKey;
    QString m_overlayKey;
    QString m_infoKey;
    bool m_wideShown = false;
};
