#pragma once

#include "ui/runtime/completion.h"

#include "ui/theme/motion.h"
#include "ui/theme/theme.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class KNavigator;
class KOverlayLayer;

/// How an overlay sits in the window.
enum class KOverlayKind {
    Sheet,     ///< along the bottom edge (narrow windows)
    SidePanel, ///< along the right edge (or the left: `startEdge`), full height
    Dialog,    ///< centred
    Card,      ///< at its size, against a window rectangle (`anchor`): menus, user cards
};

/// Look and behaviour of one overlay. The defaults suit most callers.
struct KOverlayOptions {
    /// A click on the scrim closes the overlay with no result.
    bool barrierDismissible = true;
    /// Back (Esc, Alt+Left, mouse back) closes the overlay with no result.
    bool backDismissible = true;
    /// Sheet: a small grab bar above the content.
    bool dragHandle = false;
    /// Sheet and dialog: the widest the surface gets (0: 640 for a sheet, 560 for a dialog). A
    /// dialog takes its content's size hint within the gaps, or all the room in a direction in
    /// which the content's size policy expands.
    int maxWidth = 0;
    /// Side panel: its width (0: 480), never wider than the window.
    int width = 0;
    /// Side panel: along the start (left) edge instead of the right one (a navigation drawer).
    bool startEdge = false;
    /// Sheet: a fixed share of the window's height (0: as high as the content needs).
    double heightFactor = 0.0;
    /// Sheet (and a dialog with `alignTop`): the largest share of the window's height it may take.
    double maxHeightFactor = 0.9;
    /// Dialog: the least room kept free at the window's left and right, and top and bottom.
    int sideGap = 18;
    int edgeGap = 24;
    /// Dialog: the surface stands at the top centre, `edgeGap` below the top, and is at most
    /// `maxHeightFactor` of the window's height (false: centred in both directions).
    bool alignTop = false;
    /// Darkness of the scrim (`scrimColor` at this opacity).
    double scrimOpacity = KTheme::kScrim.alphaF();
    /// The window behind the scrim is shown blurred: grabbed once when the overlay opens,
    /// blurred on a reduced copy (a Gaussian of `backdropSigma` window pixels) and cross-faded
    /// in from sharp while the overlay comes in. Dropped when the window's size changes.
    bool backdropBlur = false;
    double backdropSigma = 6.0;
    /// Colour of the scrim, its own alpha ignored (invalid: black).
    QColor scrimColor;
    /// Accessible name of the scrim (what a screen reader says of a click outside).
    QString scrimAccessibleName;
    /// How long the surface takes to come in, in milliseconds before `KMotion` (-1: the
    /// theme's entering duration).
    int enterMs = -1;
    /// Colour of the surface.
    QColor surface = KTheme::kSurface;
    /// Corner radius of the surface (-1: 16).
    int radius = -1;
    /// View key of the surface, for automated runs.
    QString objectName;
    /// View key of the scrim (the layer that takes the clicks outside the surface).
    QString scrimObjectName;
    /// Asked before back or a scrim click closes the overlay; false refuses (a dialog that is
    /// busy printing). `close` from inside never asks.
    std::function<bool()> backGuard;
    /// The surface fills the window's content area (`KOverlayHost::area`), whatever the kind: no
    /// gaps, no radius. Scan pages and previews use it; opened over a dialog, it covers the
    /// dialog. It comes and goes by `transition`.
    bool fullWindow = false;
    /// Full window: how the surface comes and goes.
    KTransition transition = KTransition::Fade;
    /// Sheet with `dragHandle`: the shares of the window's height that the sheet snaps to when
    /// its handle is dragged (e.g. {0.5, 0.95}; they may exceed `maxHeightFactor`). It opens at
    /// `heightFactor`, else at the first one. Dragged under half the lowest, it closes when a
    /// scrim click would. Empty: the handle does not drag.
    QList<double> snapHeights;
    /// Card: the window rectangle (window coordinates) it is placed against: below it, left
    /// edges aligned, else above it, always inside the window. A point is a rectangle of size
    /// zero.
    QRect anchor;
};

/// The in-window overlays of one window: bottom sheets, side panels and centred dialogs, each
/// over a scrim that takes all input below it. They are child widgets of the window, so a
/// `grab()` of the window and QA screenshots show them. `of(widget)` finds the host of the
/// widget's window and creates it on first use; it lives as long as the window.
///
/// While an overlay is open the keyboard focus stays inside the topmost one (Tab cycles in
/// it; focus that leaves is brought back) and returns, on close, to where it was. Back
/// closes the topmost overlay unless the options forbid it; a navigator inside an overlay
/// pops its own pages first.
///
/// Options of an open overlay can change (`setOptions`: a dialog that turns full-window and back,
/// a back guard that follows a busy state). A page pushed on a navigator that an overlay covers
/// shows above the overlays, in a full-window layer of its own, and the overlays are there
/// again when it is popped (the navigator does this through the host).
///
/// Async contract: each `show…` takes ownership of `content` and returns a task that
/// completes when the overlay closes: with the value passed to `close` from inside it, or
/// nullopt when it was dismissed (scrim, back) or its window went away. The continuation runs
/// from the event loop after the close; the awaiting code re-checks its own guard. Never a
/// nested event loop. UI thread.
class KOverlayHost final : public QWidget {
    Q_OBJECT
public:
    /// The host of `widget`'s window, created on first use.
    [[nodiscard]] static KOverlayHost *of(QWidget *widget);
    /// The host of `widget`'s window if it exists.
    [[nodiscard]] static KOverlayHost *find(const QWidget *widget);

    QCoro::Task<std::optional<QVariant>> showSheet(QWidget *content, KOverlayOptions options = {});
    QCoro::Task<std::optional<QVariant>> showSidePanel(QWidget *content,
                                                       KOverlayOptions options = {});
    QCoro::Task<std::optional<QVariant>> showDialog(QWidget *content, KOverlayOptions options = {});
    /// A dialog when the window is at least `breakpoint` wide, else a bottom sheet.
    QCoro::Task<std::optional<QVariant>> showAdaptive(QWidget *content,
                                                      KOverlayOptions options = {},
                                                      int breakpoint = KTheme::kBreakpointSide);
    /// A card at its size hint against `anchor` (window coordinates), over a clear scrim; a
    /// click outside closes it (menus, the user card).
    QCoro::Task<std::optional<QVariant>> showCard(QWidget *content, QRect anchor,
                                                  KOverlayOptions options = {});
    /// A surface over the whole window (`fullWindow`), above every overlay open now.
    QCoro::Task<std::optional<QVariant>> showFullWindow(QWidget *content,
                                                        KOverlayOptions options = {});
    QCoro::Task<std::optional<QVariant>> showOverlay(KOverlayKind kind, QWidget *content,
                                                     KOverlayOptions options = {});

    /// Replaces the options of the open overlay that holds `inside`, laid out again at once.
    /// False when `inside` is in no open overlay.
    static bool setOptions(QWidget *inside, KOverlayOptions options);
    /// The options of the open overlay that holds `inside`, or nullopt.
    [[nodiscard]] static std::optional<KOverlayOptions> optionsOf(const QWidget *inside);
    /// Whether the open overlay that holds `inside` is still moving into place (its transition
    /// runs). False when `inside` is in no open overlay (a leaving one is open no more).
    [[nodiscard]] static bool inTransition(const QWidget *inside);

    /// Closes the overlay that holds `inside` (its content or any widget in it) with `result`.
    /// False when `inside` is in no open overlay.
    static bool close(QWidget *inside, std::optional<QVariant> result);
    /// Closes the topmost overlay with no result; false when none is open.
    bool dismissTop();
    /// Closes every overlay with no result (sign-out, window change).
    void dismissAll();

    [[nodiscard]] int count() const { return static_cast<int>(m_layers.size()); }
    /// Where the surfaces go, in window coordinates: the central widget's area of a
    /// `QMainWindow` (below its menu bar), else the whole window. Scrims cover the whole window.
    [[nodiscard]] QRect area() const;
    /// The surface of the overlay at `index` (0 is the lowest), or null.
    [[nodiscard]] QWidget *surfaceAt(int index) const;
    [[nodiscard]] KOverlayKind kindAt(int index) const;
    /// True when an open overlay lies over `widget` (a widget of the window below the
    /// overlays, or one inside a lower overlay).
    [[nodiscard]] static bool covers(const QWidget *widget);
    /// The navigator of the page that the host shows above its overlays and that is
    /// `widget` itself, or null.
    [[nodiscard]] static KNavigator *pageNavigator(const QWidget *widget);

    ~KOverlayHost() override;

Q_SIGNALS:
    /// An overlay opened or closed.
    void overlaysChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KOverlayHost(QWidget *window);
    KOverlayLayer *addLayer(KOverlayKind kind, QWidget *content, KOverlayOptions options,
                            KCompletion<std::optional<QVariant>> done);
    // The navigator's pages above the overlays.
    void hostPage(KNavigator *navigator, QWidget *page, KTransition enter, int enterMs);
    /// Closes the layer of a hosted page: animated by `leave` (the layer deletes the page
    /// afterwards), or at once handing the page back unparented (`keepPage`).
    void releasePage(QWidget *page, KTransition leave, int leaveMs, bool keepPage);
    /// Puts `page` in the place of the hosted page `old`, which is deleted.
    void swapPage(QWidget *old, QWidget *page);
    [[nodiscard]] KOverlayLayer *layerOfPage(const QWidget *page) const;
    friend class KNavigator;
    void finish(KOverlayLayer *layer, std::optional<QVariant> result);
    /// A dismissal from outside (back, the scrim): asks the back guard first.
    void dismiss(KOverlayLayer *layer);
    void removeAtOnce(KOverlayLayer *layer);
    void focusAfter(KOverlayLayer *closed);
    void announce();
    void layerGone(KOverlayLayer *layer);
    void updatePresence();
    void keepFocusInside(QWidget *now);
    void followCentralWidget();
    void relayoutLayers();
    [[nodiscard]] int indexOf(const QWidget *widget) const;

    std::vector<QPointer<KOverlayLayer>> m_layers;  // open, lowest first
    std::vector<QPointer<KOverlayLayer>> m_leaving; // closed, still animating out
    QPointer<QWidget> m_central;                    // a main window's central widget, watched
    friend class KOverlayLayer;
};

/// `image` blurred by a Gaussian of about `sigma` pixels, worked out on a copy reduced by
/// `reduce` (1 or more) and returned at that reduced size. Pure; any thread.
[[nodiscard]] QImage kBlurredBackdrop(const QImage &image, double sigma, int reduce = 4);

/// The result of an overlay as a `T` (nullopt when dismissed or of another type):
/// `auto ws = co_await kOverlayAs<KWorkspace>(host->showSheet(picker));`
template <typename T>
QCoro::Task<std::optional<T>> kOverlayAs(QCoro::Task<std::optional<QVariant>> pending)
{
    const std::optional<QVariant> result = co_await std::move(pending);
    if (!result || !result->canConvert<T>())
        co_return std::nullopt;
    co_return result->value<T>();
}
