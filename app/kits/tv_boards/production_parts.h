#pragma once

#include "kits/tv_boards/items.h"
#include "kits/tv_boards/tv_boards.h"

#include <QGraphicsWidget>

class VaduFrame;
class VaduMetrics;

namespace tvb::production {

/// What the production boards share: the canvas over a background colour, the one-second
/// redraws, the current context (an empty map until one comes) and running only while shown
/// (timers start and stop with `setRunning`). Owned by the frame; UI thread.
class BoardBase : public TvBoard {
    Q_OBJECT
public:
    BoardBase(const TvBoardContext &context, const QColor &background, QWidget *parent);
    ~BoardBase() override;

    void setContext(const TvBoardContext &context) override;

    [[nodiscard]] VaduFrame *frame() const { return m_frame; }
    [[nodiscard]] const kjson::Object &data() const { return *m_context.data; }
    /// The map object itself (its identity tells a new answer from the same one).
    [[nodiscard]] const std::shared_ptr<const kjson::Object> &dataObject() const
    {
        return m_context.data;
    }
    [[nodiscard]] const BoardHost &host() const { return m_context.host; }
    [[nodiscard]] bool running() const { return m_running; }
    /// Builds now when a build is pending (tests, pictures).
    void flush();

protected:
    /// Starts watching the screen's visibility; called by the board's constructor once its
    /// own state is ready.
    void begin();
    virtual void build(QGraphicsWidget *root, const VaduMetrics &metrics) = 0;
    /// The context changed (before the rebuild).
    virtual void contextChanged(bool newMap) { Q_UNUSED(newMap); }
    /// Whether a context of the same map and host (the frame's page tick, an unchanged
    /// answer) builds the board again. A board whose picture follows only the map, the host
    /// and its own timers answers false: such a context changes nothing.
    [[nodiscard]] virtual bool buildsOnSameMap() const { return true; }
    virtual void runningChanged(bool running) { Q_UNUSED(running); }

    tvb::Seconds *m_seconds;

private:
    void setRunning(bool running);

    TvBoardContext m_context;
    VaduFrame *m_frame;
    QMetaObject::Connection m_visibility;
    bool m_running = false;
};

/// Puts `item` in `parent` at (x, y), `width` wide (its own height, or `height` when above 0).
template <typename T>
T *place(T *item, QGraphicsItem *parent, qreal x, qreal y, qreal width, qreal height = 0)
{
    item->setParentItem(parent);
    item->setPos(x, y);
    item->resize({width, height > 0 ? height : item->size().height()});
    return item;
}

/// A plain box: fill, corner radius and an optional 1-wide border; no child.
[[nodiscard]] V2Box *plate(QColor fill, qreal radius, QColor border = Qt::transparent);
/// An empty element (a holder of placed children) of a size.
[[nodiscard]] V2Item *holder(QSizeF size);
/// A solid icon by code point.
[[nodiscard]] tvb::IconItem *icon(char32_t codepoint, qreal side, QColor color);
/// The company logo of a hero bar `height` high, 105 × 34 and contained, at `x` in `bar`;
/// answers where the title starts (16 after the logo, or `x` when there is no logo).
[[nodiscard]] qreal heroLogo(const QString &logo, const BoardHost &host, QGraphicsItem *bar,
                             qreal x, qreal height);

} // namespace tvb::production
