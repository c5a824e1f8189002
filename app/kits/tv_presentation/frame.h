#pragma once

#include "kits/tv_presentation/style.h"
#include "kits/tv_presentation/tv_presentation.h"

#include <QGraphicsView>
#include <QGraphicsWidget>

#include <functional>

/// The painted surface of a television view: one scene whose root widget is laid out at the
/// frame's metrics (1280 × h·1280/w when the space is narrower than 1280) and scaled by the
/// view's transform to fill the space, so hover, tooltips, cursors and taps work at any scale.
/// Kit elements are graphics items painted with QPainter; elements that tick (dot, clock)
/// update only themselves. No scroll bars, antialiased.
///
/// The owner gives a builder that fills the root for given metrics; `rebuild` replaces the
/// root's content, coalesced to one build per event-loop turn (also after a resize). Remote keys
/// (see `vaduRemoteKeyPress`) go to `setRemoteKey`'s handler; other keys and keys met while a
/// text field is edited go on to the scene. Owned by its parent widget; UI thread.
class VaduFrame final : public QGraphicsView {
    Q_OBJECT
public:
    using Builder = std::function<void(QGraphicsWidget *root, const VaduMetrics &metrics)>;

    explicit VaduFrame(QWidget *parent = nullptr);
    ~VaduFrame() override;

    /// Sets the builder and asks for a build.
    void setBuilder(Builder builder);
    void setRemoteKey(std::function<bool(VaduKey)> remoteKey);
    /// Runs at the start of every build, before the root's content goes: the owner may take
    /// items it wants to place again out of it (moving them to an item of its own in the
    /// scene).
    void setBeforeClear(std::function<void()> beforeClear);
    /// The colour behind the root.
    void setBackground(const QColor &color);
    /// Fixed-width mode: with a width above 0 the root is laid out that wide at any size of
    /// the frame (the height scaled alike) instead of only below 1280; a space without a
    /// positive, finite size shows nothing. 0 returns to the usual metrics.
    void setLayoutWidth(qreal width);

    /// Asks for one rebuild on the next turn of the event loop (several asks make one).
    void rebuild();
    /// Builds now when one is pending (tests, picture runs).
    void flush();

    [[nodiscard]] QGraphicsWidget *root() const { return m_root; }
    [[nodiscard]] VaduMetrics metrics() const;
    /// Scene units per frame pixel shown: 1 from 1280 wide, below 1 when narrower.
    [[nodiscard]] qreal scale() const;
    [[nodiscard]] int buildCount() const { return m_builds; }

Q_SIGNALS:
    void built();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fitRoot();

    QGraphicsScene *m_scene;
    QGraphicsWidget *m_root;
    Builder m_builder;
    std::function<bool(VaduKey)> m_remoteKey;
    std::function<void()> m_beforeClear;
    bool m_pending = false;
    int m_builds = 0;
    qreal m_layoutWidth = 0;
};
