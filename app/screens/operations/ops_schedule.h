#pragma once

#include "screens/operations/model/operations_page.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QToolButton;

/// The month schedule of the operations cases, painted as one widget: a first column 300 wide
/// for the texts and a column 30 wide per day of the month (at most 31), then per case a thin
/// divider, its line (entry and track with its bar) and, when its id is expanded, a line per
/// step. Only what is exposed paints; texts are cut once per layout. Taps on a case's entry or
/// track emit opened(); each case's expand button ("expand-<id>", a real button) emits
/// toggled(). The scroll area around it scrolls sideways, the page around that down. Owned by
/// its screen; UI thread.
class OpsScheduleView final : public QWidget {
    Q_OBJECT
public:
    /// One line under the heading: a case (`step` false) or one of its steps.
    struct Line {
        bool step = false;
        int item = 0;
        qint64 id = 0;
        int top = 0;
        int height = 0;
        QStringList title;
        QStringList subtitle;
        std::optional<QRect> bar;
        QColor color;
        QString barText;
    };
    static constexpr int kHeading = 34;
    static constexpr int kTrack = 34;
    static constexpr int kExpand = 24;

    explicit OpsScheduleView(QWidget *parent = nullptr);
    /// Shows `items` (the page's `timeline`) over `days` day columns, headed by `demand`, with
    /// the cases of `expanded` opened.
    void setItems(QList<area::operations::OperationsScheduleEntry> items, int days, QString demand,
                  QSet<qint64> expanded);
    void setExpanded(QSet<qint64> expanded);

    [[nodiscard]] int days() const { return m_days; }
    [[nodiscard]] const std::vector<Line> &lines() const { return m_lines; }
    [[nodiscard]] const area::operations::OperationsScheduleEntry &item(int index) const
    {
        return m_items.at(index);
    }
    /// The track of line `line` in this widget's coordinates (D × 30 wide, 34 high).
    [[nodiscard]] QRect trackRect(int line) const;
    /// The bar of line `line` in this widget's coordinates, when it has one.
    [[nodiscard]] std::optional<QRect> barRect(int line) const;
    /// The line at height `y`, or -1 (heading, dividers, below the last line).
    [[nodiscard]] int lineAt(int y) const;

    [[nodiscard]] QSize sizeHint() const override { return size(); }

Q_SIGNALS:
    /// Its size changed (a new layout).
    void laidOut();
    void opened(int item);
    void toggled(qint64 id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void layoutLines();
    void paintLine(QPainter &p, const Line &line, const QRect &exposed) const;
    void paintTrack(QPainter &p, int top, const QRect &exposed) const;

    QList<area::operations::OperationsScheduleEntry> m_items;
    int m_days = 0;
    QString m_demand;
    QSet<qint64> m_expanded;
    std::vector<Line> m_lines;
    QList<QPointer<QToolButton>> m_buttons;
    int m_height = kHeading;
};
