#pragma once

// The operations map's painter: one frame of the tree on the view's canvas, from the state as it
// stands (halos, links, nodes with heat, status and live marks, pulses, bursts, the two sprite
// batches, the node cards). It writes only the pulses' trails.

#include "kits/tv_ai/ai_kit.h"
#include "kits/tv_ai/ai_opsmap_style.h"
#include "kits/tv_ai/model/opsmap_page.h"

#include <QHash>
#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

class AiOpsMapViewState;
struct AiOpsFrame;
struct AiOpsNode;

/// What one frame put where, for checks of the picture without reading pixels. Filled only
/// while a painter has a record attached.
struct AiOpsFrameRecord {
    /// One queued glow or ring: centre, diameter, colour and opacity.
    struct Sprite {
        QPointF at;
        double size = 0;
        QRgb color = 0;
        double opacity = 0;
    };
    struct Node {
        QString id;
        QPointF at;
        double radius = 0;
        QRgb body = 0;
        double bodyOpacity = 0;
        double highlightOpacity = 0;
        double glowOpacity = 0;
        QRgb ringColor = 0;
        double ringOpacity = 0;
        double amplitude = 0;
        double speed = 0;
    };
    struct Card {
        QString id;
        QRectF rect;
        double fillOpacity = 0;
        QRgb border = 0;
        double borderOpacity = 0;
        double borderWidth = 0;
        QRgb dot = 0;
        QString title;
        double titleSize = 0;
        QRgb titleColor = 0;
        bool titleShown = false;
        QString value;
        double valueSize = 0;
        bool valueShown = false;
    };
    struct Caption {
        QString text;
        double centerX = 0;
        double bottom = 0;
        double opacity = 0;
    };
    std::vector<Sprite> glows;
    std::vector<Sprite> rings;
    std::vector<Node> nodes;
    std::vector<Card> cards;
    std::vector<Caption> captions;
    std::vector<QPointF> heads; ///< pulse heads in world units
    /// The sprite batches drawn, in order: "glow", "ring".
    QStringList batches;

    void clear() { *this = AiOpsFrameRecord(); }
};

/// Paints the operations map of one state; made by the map's view, which calls `paint` on every
/// tick of the state's clock. UI thread.
class AiOpsPainter final {
public:
    static constexpr QRgb kFallbackLayer = ai_opsmap_style::painter::kFallbackLayer;
    static constexpr QRgb kThinking = ai_opsmap_style::painter::kThinking;
    static constexpr QRgb kAmber = ai_opsmap_style::painter::kAmber;
    static constexpr QRgb kCardFill = ai_opsmap_style::painter::kCardFill;
    static constexpr QRgb kTitle = ai_opsmap_style::painter::kTitle;
    static constexpr QRgb kTitleOff = ai_opsmap_style::painter::kTitleOff;
    static constexpr QRgb kValueInUse = ai_opsmap_style::painter::kValueInUse;
    static constexpr QRgb kDotFallback = ai_opsmap_style::painter::kDotFallback;
    static constexpr double kHeatWindow = 300;

    explicit AiOpsPainter(AiOpsMapViewState &state) : m_state(state) {}

    /// Draws one frame of `size` logical pixels.
    void paint(AiCanvas &canvas, QSizeF size);
    /// What the frame of `size` logical pixels is laid on: `background` (every pixel) with the
    /// links drawn over it once they stand where the last frame had them, drawn once and kept
    /// until they move (the next `paint` then leaves them out), or `background` itself.
    [[nodiscard]] const QImage &ground(QSizeF size, const QImage &background);

    /// When set, each frame is described there (cleared at the start of the frame).
    AiOpsFrameRecord *record = nullptr;

    /// A layer's colour (the blue 0xFF2196F3 for a level the map does not know).
    [[nodiscard]] static QRgb layerColor(const QString &level);
    /// The index of a level among the seven layers, −1 when none.
    [[nodiscard]] static int levelIndex(const QString &level);
    /// A status colour: "ok" green, "warn" amber, "off" slate; `fallback` for any other.
    [[nodiscard]] static QRgb statusColor(const QString &status, QRgb fallback);
    /// Breathing of a node with heat `heat`: amplitude (0 when off) and speed.
    [[nodiscard]] static double amplitude(double heat, bool off);
    [[nodiscard]] static double speed(double heat);
    /// The head of a pulse between two world points at progress `u`: eased, lifted by up to 26
    /// units (times 0.6).
    [[nodiscard]] static QPointF pulseHead(QPointF from, QPointF to, double u);
    /// Each node id's heat: the "n" (1 when absent) of every event of the live answer no older
    /// than 300 s before `now` (Unix seconds) along whose path it lies.
    [[nodiscard]] static QHash<QString, double> heat(const aiopsmap::OpsLivePage *live, double now);

private:
    /// The links of one kind: its pen and its lines on the screen.
    struct LinkStroke {
        QString kind;
        QRgb color = 0;
        double width = 0;
        std::vector<QLineF> lines;
    };

    [[nodiscard]] AiOpsFrame frameOf(QSizeF size) const;
    /// The frame's links into `out`, by kind in the order of first appearance (its lists keep
    /// their room); with `glows`, the fallback links' travelling glows are queued as well.
    void collectLinks(const AiOpsFrame &f, bool glows, std::vector<LinkStroke> &out);
    static void strokeLinks(QPainter &p, const std::vector<LinkStroke> &strokes);

    // The frame's steps, in the order they paint.
    void paintHalos(const AiOpsFrame &f);
    void paintLinks(QPainter &p, const AiOpsFrame &f);
    std::vector<const AiOpsNode *> paintNodes(QPainter &p, const AiOpsFrame &f);
    void paintPulses(const AiOpsFrame &f);
    void paintBursts(QPainter &p, const AiOpsFrame &f);
    void paintCards(QPainter &cp, const AiOpsFrame &f, const std::vector<const AiOpsNode *> &shown);

    void glow(QPointF at, double size, QRgb color, double opacity);
    void ring(QPointF at, double size, QRgb color, double opacity);

    AiOpsMapViewState &m_state;
    std::vector<AiCanvas::Sprite> m_glows;
    std::vector<AiCanvas::Sprite> m_rings;
    /// The links of the last `ground` and of the frame being painted.
    std::vector<LinkStroke> m_strokes;
    std::vector<LinkStroke> m_nextStrokes;
    /// The background with `m_strokes` over it, valid while `m_groundKey` is its cache key.
    QImage m_ground;
    qint64 m_groundKey = 0;
    /// The frame's ground holds its links.
    bool m_groundShown = false;
};
