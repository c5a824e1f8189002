#pragma once

#include "kits/tv_frame/tv_frame.h"
#include "screens/tv_hosts/model/flow_tv_page.h"
#include "screens/tv_hosts/wall_display.h"

#include <QColor>
#include <QHash>
#include <QImage>

namespace flow_tv_screen {
class Builder;
}
namespace wall_items {
class PaintedGroup;
}

class QGraphicsObject;
class QGraphicsScene;
class QGraphicsView;

/// The shares and drawings of the flow display. Pure except the painters (UI
/// thread).
namespace flow_tv {

/// A position from 1 as two digits ("01", "02", …).
[[nodiscard]] QString pos2(int index);
/// The filled share of a progress meter: `progress` percent held between 3 and 100.
[[nodiscard]] double meterShare(double progress);
/// The filled share of a step's bar: value ÷ reference held between 4 % and 100 %.
[[nodiscard]] double stepShare(double value, double reference);
/// The largest stage value, at least 1.
[[nodiscard]] double stepReference(const QList<FlowTvRecord> &stages);
/// The overlay key the display runs under: "time_tasking_tv", else "<panel>_flow_tv".
[[nodiscard]] QString overlayKeyOf(const QString &panel);
/// The icon of stop `index` (from 0) of the route line.
[[nodiscard]] QString stopIcon(int index);
/// The gauge's filled share: `coverage` percent held between 0 and 100.
[[nodiscard]] double coverageShare(double coverage);
/// The gauge's centre figure: the sixth key figure's value, "0%" with fewer.
[[nodiscard]] QString gaugeFigure(const QList<FlowTvRecord> &kpis);

/// A drawing that keeps its picture until its inputs or its size change: a new one with the
/// same inputs takes over the picture of the one it replaces and draws nothing.
class KeptPicture : public V2Item {
public:
    using V2Item::V2Item;
    /// How often this item drew its picture.
    [[nodiscard]] int renders() const { return m_renders; }
    [[nodiscard]] const QImage &picture() const { return m_picture; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

protected:
    /// Takes the picture of `previous` when it has the same inputs and size.
    void adopt(const KeptPicture *previous, bool sameInputs);
    virtual void draw(QPainter &painter, QSizeF size) const = 0;

private:
    QImage m_picture;
    int m_renders = 0;
};

/// The ring gauge: the track, the sector of `value` of a full turn from twelve o'clock
/// clockwise in `colour`, a white disc 17 inside the edge with a hairline round it.
class GaugePainter final : public KeptPicture {
public:
    GaugePainter(QGraphicsItem *parent, const QRectF &rect, double value, QColor colour,
                 const GaugePainter *previous = nullptr);
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] QColor colour() const { return m_colour; }
    /// Whether this one must draw again where `previous` stood (a NaN is never equal).
    [[nodiscard]] bool shouldRepaint(const GaugePainter &previous) const;
    static void paintGauge(QPainter &painter, QSizeF size, double value, const QColor &colour);

protected:
    void draw(QPainter &painter, QSizeF size) const override;

private:
    double m_value;
    QColor m_colour;
};

/// One stage of the funnel: an arrow body 8 inside top and bottom with a point 12 long at the
/// right and, unless it is the first, a notch 10 deep at the left; a diagonal wash of the
/// colour to white and a hairline.
class ArrowPainter final : public KeptPicture {
public:
    ArrowPainter(QGraphicsItem *parent, const QRectF &rect, QColor colour, bool first,
                 const ArrowPainter *previous = nullptr);
    [[nodiscard]] QColor colour() const { return m_colour; }
    [[nodiscard]] bool first() const { return m_first; }
    [[nodiscard]] bool shouldRepaint(const ArrowPainter &previous) const;
    static void paintArrow(QPainter &painter, QSizeF size, const QColor &colour, bool first);

protected:
    void draw(QPainter &painter, QSizeF size) const override;

private:
    QColor m_colour;
    bool m_first;
};

} // namespace flow_tv

/// The flow display on the wall: one business flow of the company (the panel "zvr",
/// "logistics", "cmr", "dx", "tasks" or "time_tasking"; any other key shows the coverage
/// arrangement in blue) with its header, key figures, the panel's arrangement of funnel,
/// route line, steps, DX nodes, task lanes or coverage gauge beside the table, card and bar
/// panels, and the footer counting down to the next load. It loads `flow_page` with `panel`
/// and `screen_lang` every 60 s while visible (the ticker paces it: one load at a time, the
/// countdown restarts when a load begins); before the first page a failure shows the error
/// pane and the countdown keeps trying; later failures change nothing.
///
/// One scene at the window's own size: from 900 wide the wide arrangement divides the screen
/// by proportion and clips; below it the narrow column scrolls (wheel, keys, drag). The tick
/// repaints the clock and the footer's status only; the panels are laid out again for a new
/// page, a new language mark or a new size, except that a page whose table rows, side bars or
/// data time alone differ is taken into the standing layout (those rows made again in place).
/// Painted elements carry object names ("flow-…"). Every label comes with the page (`t`); a
/// missing one shows its key. UI thread.
class FlowTvScreen final : public KWallDisplay {
    Q_OBJECT
public:
    static constexpr qint64 kCountdown = 60;

    explicit FlowTvScreen(QString panel, QWidget *parent = nullptr);
    ~FlowTvScreen() override;

    [[nodiscard]] const QString &panel() const { return m_panel; }
    [[nodiscard]] QColor accent() const;
    /// The display text of `key`: `t[key]` as text, or the key when that is empty.
    [[nodiscard]] QString t(const QString &key) const;
    /// The page of the last answer (empty before the first).
    [[nodiscard]] const FlowTvPage &page() const { return m_page; }
    /// Seconds until the next load (may be below 0 while a load outlasts it).
    [[nodiscard]] qint64 countdown() const { return m_countdown; }
    [[nodiscard]] bool wide() const { return width() >= 900; }

    [[nodiscard]] QGraphicsView *view() const { return m_view; }
    [[nodiscard]] QGraphicsScene *scene() const { return m_scene; }
    /// The painted element of that object name, or null.
    [[nodiscard]] QGraphicsObject *item(const QString &name) const;
    /// The text of a painted text by object name ("" when none).
    [[nodiscard]] QString textOf(const QString &name) const;
    /// The element's box in scene coordinates (empty when there is none).
    [[nodiscard]] QRectF sceneBox(const QString &name) const;
    /// Runs a pending layout now.
    void flush();
    /// The pages laid out: each layout made, and each page taken into the standing layout.
    [[nodiscard]] int buildCount() const { return m_builds; }

protected:
    void checkAnswer(const WallAnswer &answer) const override;
    void applyAnswer() override;
    void onTick() override;
    void loadStarting() override;
    void addQuery(kjson::Object &query) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class flow_tv_screen::Builder;

    void rebuild();
    void build();
    /// Takes `next` into the standing layout when only its table rows, side bars and data
    /// time differ from the page laid out (same counts): the changed rows, and the footer for
    /// a new data time, are made again in their places and repaint alone. Answers false,
    /// changing nothing, when the page needs a layout of its own.
    bool takeInPlace(const FlowTvPage &next);
    void updateLive();
    void chooseLang(const QString &code);
    [[nodiscard]] QString clockText() const;
    [[nodiscard]] QList<V2Span> statusSpans() const;

    QString m_panel;
    FlowTvPage m_page;
    QGraphicsView *m_view;
    QGraphicsScene *m_scene;
    qint64 m_countdown = kCountdown;
    QPointer<V2Text> m_clock;
    QPointer<V2Text> m_status;
    /// The last layout's painters by name while the next layout is made (they hand over their
    /// pictures), none otherwise.
    QHash<QString, flow_tv::KeptPicture *> m_previous;
    /// The standing layout's table rows and side bars as they were made (empty when the
    /// arrangement draws its rows otherwise).
    QList<wall_items::PaintedGroup *> m_tableRows;
    QList<wall_items::PaintedGroup *> m_sideBars;
    QPointer<V2Item> m_footer;
    /// Whether the standing layout shows `m_page` (made with an answer).
    bool m_laidOut = false;
    bool m_pending = false;
    int m_builds = 0;
};
