#pragma once

// The AI operations map on screen: the view that hosts the map's state on one AI view surface,
// paints the tree with `AiOpsPainter` on every tick, and lays the top bar and the cards over it
// (layer card, now card, detail card, timeline, caption banner), re-laid out only when the
// state changes.

#include "kits/tv_ai/ai_opsmap.h"
#include "kits/tv_ai/ai_opsmap_painter.h"
#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_frame/tv_frame.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

/// The laid-out overlays of one rebuild: what each part shows and where (logical pixels).
struct AiOpsOverlays {
    struct AccountMark {
        QString text;
        QRgb border = 0;
        QRgb color = 0;
        QRgb fill = 0;
    };
    struct EventLine {
        QRgb dot = 0;
        QString text;
        QString time;
    };
    struct LangMark {
        QString code; ///< "pt", "jp", "en", "tl"
        QRectF rect;
        bool active = false;
    };

    QSizeF size;
    double scale = 1;
    bool loaded = false;
    QString status; ///< the centred text before the first map

    // Top bar.
    bool backButton = false;
    QRectF backRect;
    QString events;        ///< the counter
    QString eventsCaption; ///< "events · 15 min"
    QRgb liveDot = 0;
    QString clock;
    std::vector<LangMark> pills;

    /// Where the layer card and the banner are centred.
    QRectF centerArea;

    bool layerCard = false;
    QRectF layerRect;
    QString layerTitle;
    QString layerDesc;
    QRgb layerBorder = 0;

    bool nowCard = false;
    QRectF nowRect;
    std::vector<AccountMark> chips;
    QString resolver;
    QString delegate;
    QStringList running; ///< the agent lines, or the one "none running" line
    bool noneRunning = false;
    QString velia;
    QString offline;

    bool detailCard = false;
    QRectF detailRect;
    QString detailTitle;
    QString detailValue;
    QRgb detailValueColor = 0;
    QString detailDesc;
    QStringList meta;
    QRgb detailBorder = 0;

    bool timeline = false;
    QRectF timelineRect;
    std::vector<QRectF> bars;
    std::vector<QPointF> bigDots; ///< centres of the amber dots
    int eventRoom = 0;            ///< how many event lines fit
    std::vector<EventLine> eventLines;

    bool banner = false;
    QRectF bannerRect;
    QString bannerText;
};

/// The AI operations map (screen "opsmap" of the AI screens) for one source, language and host:
/// a new view for each language. Owns its surface, whose child is the map's state. Made by the
/// AI screen host through `vaduAiOpsMapView`; UI thread.
class AiOpsMapView final : public QWidget {
    Q_OBJECT
public:
    AiOpsMapView(AiScreenSource *source, QString lang, VaduHost host, QWidget *parent = nullptr);
    ~AiOpsMapView() override;

    [[nodiscard]] AiOpsMapViewState *state() const { return m_state; }
    [[nodiscard]] AiViewSurface *surface() const { return m_surface; }
    [[nodiscard]] AiOpsPainter &painter() { return *m_painter; }
    [[nodiscard]] const QString &lang() const { return m_lang; }
    [[nodiscard]] const VaduHost &host() const { return m_host; }

    /// The overlays as laid out now (laid out again first when the state changed since).
    [[nodiscard]] const AiOpsOverlays &overlays();
    /// How many times the overlays were laid out.
    [[nodiscard]] int rebuildCount() const { return m_rebuilds; }

    /// Elapsed-time text of the now card: "59s", "2min", "1h" (negative ages are 0s).
    [[nodiscard]] static QString ago(double seconds);
    /// A cascade account's label without a leading "Claude " and a trailing " Velmar".
    [[nodiscard]] static QString cleanLabel(const QString &label);
    /// The look of a cascade account's chip.
    [[nodiscard]] static AiOpsOverlays::AccountMark chip(const aiopsmap::OpsAccount &account,
                                                         const QString &inUse);

    /// Paints the background gradient of `size` (for the surface's frames and checks).
    [[nodiscard]] static QImage background(QSize devicePixels, qreal dpr);

    /// `layer`'s pixels of `rect` (device pixels) over `frame`'s, source over, both
    /// premultiplied ARGB32 of one size.
    static void blendOver(QImage &frame, const QImage &layer, const QRect &rect);

    /// One frame of the surface onto `canvas` (begun at `size`): background, map, overlays;
    /// it also sets the surface's hit areas.
    void paintFrame(AiCanvas &canvas, QSizeF size);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();
    void markDirty();

    AiOpsOverlays lay(QPainter *painter);
    void layTop(AiOpsOverlays &out, QPainter *painter);
    void layLayerCard(AiOpsOverlays &out, QPainter *painter);
    void layNowCard(AiOpsOverlays &out, QPainter *painter);
    void layDetailCard(AiOpsOverlays &out, QPainter *painter);
    void layTimeline(AiOpsOverlays &out, QPainter *painter);
    void layBanner(AiOpsOverlays &out, QPainter *painter);

    QString m_lang;
    VaduHost m_host;
    AiViewSurface *m_surface;
    AiOpsMapViewState *m_state;
    std::unique_ptr<AiOpsPainter> m_painter;
    AiClockText *m_clock;
    AiLabelCache m_labels;
    AiOpsOverlays m_overlays;
    bool m_dirty = true;
    int m_rebuilds = 0;
    /// The overlays drawn at the surface's resolution, and the parts of it that hold them.
    QImage m_layer;
    QList<QRectF> m_layerParts;
    /// The parts in device pixels, without overlaps (each pixel is blended once).
    std::vector<QRect> m_layerRects;
    QImage m_background;
    QList<AiHitArea> m_hits;
};
