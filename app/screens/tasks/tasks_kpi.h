#pragma once

#include "screens/tasks/model/tasks_page.h"
#include "ui/kit/kpi.h"

#include <QList>
#include <QWidget>

/// One cell of the key-figure strip ("tasks_kpi_<key>"): a key-figure tile with a tinted icon
/// badge, the label and the value on a square ground, tinted with its tone when it is the
/// selected due bucket. Every figure but "done" reacts to a tap (clicked()). Owned by `parent`;
/// UI thread.
[[nodiscard]] KKpiTile *tasksKpiCell(const tasks::TasksFigure &figure, bool selected,
                                     QWidget *parent = nullptr);

/// The key figures of the wide tasks list ("tasks_kpi_strip"): one card with a cell per figure,
/// all of equal width and height, thin lines between them. A tap on a cell emits toggled(key).
/// Owned by its screen; UI thread.
class TasksKpiStrip final : public QWidget {
    Q_OBJECT
public:
    TasksKpiStrip(const QList<tasks::TasksFigure> &figures, const QString &selected,
                  QWidget *parent = nullptr);
    [[nodiscard]] QList<KKpiTile *> cells() const { return m_cells; }

Q_SIGNALS:
    void toggled(const QString &key);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<KKpiTile *> m_cells;
};

/// The icon of a key figure by its key: filled for the strip, outlined for the tiles.
[[nodiscard]] QString tasksKpiIcon(const QString &key, bool filled);
