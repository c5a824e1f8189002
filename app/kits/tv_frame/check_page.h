#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QGraphicsItem;
class QGraphicsSimpleTextItem;
class VaduFrame;
class VaduProgress;
class TvRail;

/// The television kit's check page for QA runs, until the TV views host the kit: a frame with
/// the header band (clock, live dot), the rail, avatars of every kind, icons of the solid font
/// and the line icons, at the frame's metrics. Owned by its navigator; UI thread.
class VaduCheckPage final : public QWidget {
    Q_OBJECT
public:
    explicit VaduCheckPage(QWidget *parent = nullptr);

    [[nodiscard]] VaduFrame *frame() const { return m_frame; }

private:
    void build(class QGraphicsWidget *root, const class VaduMetrics &metrics);

    VaduFrame *m_frame;
    VaduProgress *m_progress;
    QPointer<TvRail> m_rail;
    int m_selected = 1;
    int m_cursor = 3;
};

/// A one-line text of the kit's check pages: `line` in the kit's font at `size` and `weight`,
/// filled with `color`, made a child of `parent`.
QGraphicsSimpleTextItem *vaduCheckText(const QString &line, qreal size, int weight, QColor color,
                                       QGraphicsItem *parent);
