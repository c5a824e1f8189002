#pragma once

// The office's V3 screen over the scene: the loading screen while the office boots, and the
// head-up display along the top edge (back button, live chips, camera toggle, floor panel,
// Japan LCD clock, bell, live dot and the frame-rate switch). Both are worked out as plain
// models from the view's state (tested without pixels) and painted into cached pictures that
// are made again only when the view raises its interface counter or the size changes; every
// frame puts them over the scene and hands the surface their hit areas. The overlay also
// watches the surface's raw pointer events for the view's tap recogniser. UI thread; owned by
// its view.

#include "core/json.h"
#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_office/office_card.h"
#include "kits/tv_office/tv_office_style.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QRgb>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>

class AiCanvas;
class AiOfficeV2View;

namespace office_world {
struct OWorld;
} // namespace office_world

namespace ai_office {

// --- The loading screen ----------------------------------------------------------------------

/// The boot's progress: 1 with a boot error, else the share of the five boot steps done.
[[nodiscard]] double v3LoadProgress(const QStringList &steps, const QString &bootError);
/// The loading phrases of an "ov3_phrases" text: split at "|", blank parts dropped, the others
/// kept as they are.
[[nodiscard]] QStringList v3Phrases(const QString &text);
/// The phrase shown at the local time `now`: one per three seconds, in turn; "" for none.
[[nodiscard]] QString v3Phrase(const QStringList &phrases, const QTime &now);

struct AiOfficeLoadModel {
    double progress = 0;
    QString title;
    bool failed = false;
    /// A failure that may be tried again (an access refusal may not).
    bool retry = false;
    QString retryText;
    QString phrase;
};

// --- The head-up display ---------------------------------------------------------------------

struct AiOfficeHudFigure {
    QString id; ///< "vps", "builds", "working", "onsite", "fps"
    QString icon;
    QString value;
    QString label;
    QRgb colour = 0;
    bool warn = false;
};

struct AiOfficeHudSegment {
    QString mode;
    QString icon;
    /// The segment's text; empty in views narrower than 900 px.
    QString label;
    /// The mode's name (also when no label shows).
    QString name;
    bool selected = false;
};

struct AiOfficeHudFloor {
    QString key;
    QString label;
    bool active = false;
};

struct AiOfficeHudModel {
    bool back = false;
    QList<AiOfficeHudFigure> chips;
    QString camTip;
    QList<AiOfficeHudSegment> segments;
    QString badge;
    QList<AiOfficeHudFloor> floors;
    QString lcd;
    bool bell = false;
    QString bellTip;
    QRgb dot = 0;
};

namespace hud {
using tv_office_style::hud_model::kAmber;
using tv_office_style::hud_model::kChipBorder;
using tv_office_style::hud_model::kGreen;
using tv_office_style::hud_model::kWarnBorder;
} // namespace hud

/// The floor badge: the floor's short name ("1", "2", "3", "4", "工" for "fab", "P" for "yard",
/// "▣" for any other) and "▲" for "2", "3", "4" and "fab", "▼" for the others.
[[nodiscard]] QString v3FloorBadge(const QString &floor);
/// The floor buttons: 1F, 2F, the world's upper floors in order, 工, P and ▣; the one in view
/// is active while the camera frames floors.
[[nodiscard]] QList<AiOfficeHudFloor> v3HudFloors(const office_world::OWorld *world,
                                                  const QString &cam, const QString &floor);
/// The LCD clock's text at the instant `utc`: Japan's "HH:MM".
[[nodiscard]] QString v3LcdText(const QDateTime &utc);

/// What the view asked for that opens elsewhere (the detail window, the push preferences and
/// the conversations): kept in order for whoever shows them.
struct AiOfficeTalkAsk {
    kjson::Object copy;
    QString lang;
    kjson::Object subject;
};
struct AiOfficeV3Asks {
    int modal = 0;
    qint64 modalUs = 0;
    int pushSheet = 0;
    QList<AiOfficeTalkAsk> talks;
};

struct AiOfficeBarPlan;

class AiOfficeV3Ui final : public QObject {
public:
    explicit AiOfficeV3Ui(AiOfficeV2View &view);
    ~AiOfficeV3Ui() override;

    /// Installs the overlay on the view's surface: raw pointer events, the wheel and drags over
    /// the chips, repaints on each interface raise.
    void install();

    // --- The stopwatch of the tap recogniser (microseconds) ---
    [[nodiscard]] qint64 nowUs() const;
    /// Tests set their own.
    void setStopwatch(std::function<qint64()> watch) { m_watch = std::move(watch); }

    // --- Models ---
    [[nodiscard]] double scale() const;
    [[nodiscard]] AiOfficeHudModel hud() const;
    [[nodiscard]] AiOfficeLoadModel loading(const QTime &localNow) const;
    [[nodiscard]] bool showsLoading() const;

    /// Paints the loading screen (when the scene cannot be drawn) and the bar over `canvas`,
    /// and sets the surface's hit areas.
    void paint(AiCanvas &canvas, QSizeF size);
    /// The bar's rectangle of the last paint, the chips' strip and its scroll.
    [[nodiscard]] const QRectF &barRect() const { return m_barRect; }
    [[nodiscard]] const QRectF &chipsRect() const { return m_chipsRect; }
    [[nodiscard]] double chipScroll() const { return m_chipScroll; }
    [[nodiscard]] double chipOverflow() const { return m_chipOverflow; }
    /// Scrolls the chips by `dx` pixels (held within the overflow); false when they fit.
    bool scrollChips(double dx);
    /// Pictures made so far (the bar and the loading screen are made on raises only).
    [[nodiscard]] int rebuilds() const { return m_rebuilds; }
    /// The info card's and its close button's rectangles of the last picture (empty without
    /// a selection), and the feed box's.
    [[nodiscard]] const QRectF &cardRect() const { return m_cardRect; }
    [[nodiscard]] const QRectF &cardCloseRect() const { return m_cardClose; }
    [[nodiscard]] const QRectF &feedRect() const { return m_feedRect; }
    /// The badges and photos of the card and the windows.
    [[nodiscard]] AiOfficePictures &pictures() { return m_pictures; }

    AiOfficeV3Asks asks;
    /// The windows open now (none when closed).
    QPointer<QWidget> modalWindow;
    QPointer<QWidget> pushWindow;
    QPointer<QWidget> talkWindow;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild(QSizeF size, double dpr);
    void paintBar(QPainter &painter, const AiOfficeHudModel &model, QSizeF size, double s);
    // The bar's steps, left to right: its layout, the strip, the back button, the chips, then
    // the controls (each returns where the next starts).
    [[nodiscard]] AiOfficeBarPlan planBar(const AiOfficeHudModel &model, QSizeF size,
                                          double s) const;
    void paintBarStrip(QPainter &painter, const AiOfficeBarPlan &plan);
    void paintBarBack(QPainter &painter, const AiOfficeBarPlan &plan);
    void paintBarChips(QPainter &painter, const AiOfficeHudModel &model,
                       const AiOfficeBarPlan &plan);
    double paintCameraToggle(QPainter &painter, const AiOfficeHudModel &model,
                             const AiOfficeBarPlan &plan, double x);
    double paintFloorPanel(QPainter &painter, const AiOfficeHudModel &model,
                           const AiOfficeBarPlan &plan, double x);
    double paintBarClock(QPainter &painter, const AiOfficeHudModel &model,
                         const AiOfficeBarPlan &plan, double x);
    double paintBarBell(QPainter &painter, const AiOfficeHudModel &model,
                        const AiOfficeBarPlan &plan, double x);
    double paintLiveDot(QPainter &painter, const AiOfficeHudModel &model,
                        const AiOfficeBarPlan &plan, double x);
    void paintFrameRateSwitch(QPainter &painter, const AiOfficeBarPlan &plan, double x);
    void paintLoading(QPainter &painter, QSizeF size, double s);
    void makeCard(QSizeF size, double s, double dpr);
    void makeFeed(QSizeF size, double s, double dpr);
    void pointerEvent(QEvent *event);

    AiOfficeV2View &m_view;
    std::function<qint64()> m_watch;
    QElapsedTimer m_elapsed;
    QImage m_picture;
    QImage m_feedPicture;
    QImage m_cardPicture;
    AiOfficePictures m_pictures;
    QRectF m_cardRect;
    QRectF m_cardClose;
    QRectF m_feedRect;
    QList<AiHitArea> m_areas;
    QRectF m_barRect;
    QRectF m_chipsRect;
    double m_chipScroll = 0;
    double m_chipOverflow = 0;
    bool m_mouseDown = false;
    /// Touch points down, by id.
    QSet<int> m_touches;
    bool m_chipDrag = false;
    bool m_barDrag = false;
    // What the picture was made for.
    int m_madeUi = -1;
    QSizeF m_madeSize;
    double m_madeDpr = 0;
    double m_madeScroll = -1;
    QString m_madeCam;
    bool m_madeLoading = false;
    bool m_dirty = true;
    int m_rebuilds = 0;
};

} // namespace ai_office
