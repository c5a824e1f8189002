#pragma once

// The office as the AI television screen shows it: the scene (or the loading or failure text),
// and over it the top bar (back, logo, title and tagline, the live counters, the Japan clock,
// the connection dot and the language chips), the card naming what the camera shows and the
// ticker of the newest feed lines with its legend. Everything over the scene is laid out into
// a layer of its own, made again only when what it shows changes (a poll, a feed line, the
// camera's aim, the clock's minute, the size); the scene under it is painted every frame.

#include "kits/tv_ai/tv_ai.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class AiCanvas;
class AiOfficeV2View;
struct AiHitArea;
class KTimer;
class QPainter;

namespace office_world {
struct OActor;
class OSim;
} // namespace office_world

namespace ai_office {

/// The top bar's minute clock: Japan time "HH:MM" of the view's wall clock, refreshed by a
/// one-shot timer (through `KTimers`) armed for 60 − the current local second, so the minute
/// changes at most a second late and never early. Destroying it cancels the timer.
class AiOfficeClock final : public QObject {
    Q_OBJECT
public:
    using Now = std::function<QDateTime()>;
    explicit AiOfficeClock(Now now, QObject *parent = nullptr);

    [[nodiscard]] const QString &text() const { return m_text; }
    /// The delay the pending refresh was armed with.
    [[nodiscard]] std::chrono::milliseconds armedFor() const;
    [[nodiscard]] bool armed() const;

Q_SIGNALS:
    void changed();

private:
    void sched();

    Now m_now;
    QString m_text;
    KTimer *m_timer;
};

/// The live counters of the top bar, from the simulation's live answer.
struct AiOfficeCounters {
    /// Distinct `agent_uid` values of `working`.
    int working = 0;
    /// Agents not working (never below 0).
    int free = 0;
    /// `processing.resolver.total` as text, "0" when absent.
    QString queue = QStringLiteral("0");
    /// Staff figures not marked off the clock.
    int onSite = 0;
    int agents = 0;
    /// The engine's label when `ai_usage.current` is a map.
    std::optional<QString> engine;
};
/// The counters of `sim` (all 0 without one).
[[nodiscard]] AiOfficeCounters officeCounters(const office_world::OSim *sim);

/// The status line of the card for an actor target ("" for none).
[[nodiscard]] QString officeActorStatus(const AiOfficeV2View &view,
                                        const office_world::OActor &actor);

/// What the screen shows over the scene, and where.
struct AiOfficeScreenModel {
    struct Figure {
        QString icon;
        QString value;
        QString label;
        QRgb colour = 0;
        bool operator==(const Figure &) const = default;
    };
    struct Lang {
        QString code;
        bool active = false;
        bool operator==(const Lang &) const = default;
    };
    struct FeedRow {
        QString time;
        QString text;
        QColor bar;
        bool operator==(const FeedRow &) const = default;
    };
    /// Everything that changes the look; a change lays the layer out again.
    struct Content {
        QSizeF size;
        double dpr = 1;
        double s = 1;
        /// The loading or failure text, while the scene cannot be drawn.
        std::optional<QString> status;
        bool back = false;
        QString title;
        QString tagline;
        std::vector<Figure> chips;
        QString clock;
        bool online = false;
        QString live;
        std::vector<Lang> langs;
        bool card = false;
        QString cardTitle;
        QString cardStatus;
        QColor cardColour;
        std::vector<FeedRow> feed;
        QString legendReal;
        QString legendAmb;
        bool operator==(const Content &) const = default;
    };
    Content content;

    // Where things went (view pixels).
    double barHeight = 0;
    /// The counters on a second line of the bar (a narrow view).
    bool twoRows = false;
    QRectF backRect;
    QRectF chipsRow;
    std::vector<QRectF> chipRects;
    std::vector<QRectF> langRects;
    QRectF cardRect;
    std::vector<QRectF> feedRects;
    QRectF legendRect;
};

/// The V2 screen of an office view; made and owned by the view (V2 mode only).
class AiOfficeScreen final {
public:
    explicit AiOfficeScreen(AiOfficeV2View &view);
    ~AiOfficeScreen();
    AiOfficeScreen(const AiOfficeScreen &) = delete;
    AiOfficeScreen &operator=(const AiOfficeScreen &) = delete;

    /// The scale of the screen at a view `height`: height / 1080 held within 0.5 and 1.6.
    [[nodiscard]] static double scaleFor(double height);

    /// Paints the whole frame: ground, scene or status text, then the layer.
    void paint(AiCanvas &canvas, QSizeF size);
    /// What the screen shows now at `size` (no places).
    [[nodiscard]] AiOfficeScreenModel::Content describe(QSizeF size, double dpr) const;
    /// The model of the last frame.
    [[nodiscard]] const AiOfficeScreenModel &model() const { return m_model; }
    /// Layouts of the layer so far.
    [[nodiscard]] int layouts() const { return m_layouts; }
    [[nodiscard]] AiOfficeClock &clock() { return *m_clock; }

private:
    void layOut(AiOfficeScreenModel &model, QPainter &painter);
    void layTop(AiOfficeScreenModel &model, QPainter &painter);
    void layCard(AiOfficeScreenModel &model, QPainter &painter);
    void layFeed(AiOfficeScreenModel &model, QPainter &painter);

    AiOfficeV2View &m_view;
    std::unique_ptr<AiOfficeClock> m_clock;
    AiOfficeScreenModel m_model;
    bool m_laid = false;
    int m_layouts = 0;
    QImage m_layer;
    /// The parts of the layer that hold something (view pixels).
    std::vector<QRectF> m_parts;
    QList<AiHitArea> m_hits;
};

} // namespace ai_office
