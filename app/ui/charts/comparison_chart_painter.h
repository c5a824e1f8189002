#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>

class QPainter;

/// Draws a current series against a previous one over a row of captioned slots: two lines with
/// shaded areas (day by day, a date range), or pairs of bars (the months of a year, a
/// breakdown). It scales its value axis itself, shows the slot captions that fit and writes
/// value labels above points and bars. A pure function of its seven inputs and a size: it keeps
/// nothing between paints and takes no pointer input. Any thread for `scene`; `paint` on the
/// painter's thread.
class KComparisonChartPainter final {
public:
    using Format = std::function<QString(double)>;

    /// The two periods' colours (the legends of the charts use the same).
    static QColor currentColor();
    static QColor previousColor();
    /// The value labels of previous bars.
    static QColor previousLabelColor();

    KComparisonChartPainter(QStringList labels, QList<double> current, QList<double> previous,
                            bool bars, Format format, QString axisTitle, QFont baseFont);

    /// The value axis over every value of both series: the step, the number of steps and the
    /// top (step × count). Negative values never lower it; no values give step 1, one step.
    struct Axis {
        double step = 1;
        int steps = 1;
        double top = 1;
        [[nodiscard]] QList<double> ticks() const;
    };
    [[nodiscard]] static Axis axisOf(const QList<double> &current, const QList<double> &previous);

    /// What one paint draws at a size, in drawing order. Empty when there are no slots.
    struct Text {
        QString text;
        QRectF rect; ///< where the text is laid out (before any turn)
        QColor color;
        double size = 10;
        int weight = 500;
        double angle = 0; ///< radians, about `pivot`
        QPointF pivot;
        int slot = -1; ///< the slot of a caption or value label
    };
    struct Bar {
        QRectF rect;
        QColor color;
        int slot = -1;
    };
    struct Line {
        QPainterPath path; ///< the open line
        QPainterPath area; ///< closed down to the plot's bottom
        QColor color;
        double fillAlpha = 0.15;
        bool dashed = false;
        QList<QPointF> points;
    };
    struct Scene {
        Axis axis;
        QRectF plot; ///< left L, top 16, width Wp, bottom B
        double slotWidth = 0;
        QList<std::pair<double, Text>> grid; ///< y of each grid line and its tick label
        QList<Text> captions;
        Text axisTitle; ///< empty text when there is none
        QList<Line> lines;
        QList<Bar> bars;
        QList<Text> valueLabels;
        [[nodiscard]] bool isEmpty() const { return grid.isEmpty(); }
    };
    [[nodiscard]] Scene scene(QSizeF size) const;

    void paint(QPainter &painter, QSizeF size) const;

    /// A bar caption as shown: longer than 10 characters, its first 9 and "…".
    [[nodiscard]] static QString barCaption(const QString &label);

private:
    [[nodiscard]] QFont font(double size, int weight) const;
    [[nodiscard]] Text laidOut(const QString &text, const QColor &color, double size,
                               int weight) const;

    QStringList m_labels;
    QList<double> m_current;
    QList<double> m_previous;
    bool m_bars;
    Format m_format;
    QString m_axisTitle;
    QFont m_baseFont;
};
