#pragma once

#include "core/json.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;

/// The text of one value-axis tick `value` on an axis of ticks `step` apart: "—" for a value
/// or step that is not finite, or a step of 0 or less; tiny steps under 1 in exponential form
/// ("1.0e-7"); else the value with a "k" or "M" suffix by its own size and as many decimals as
/// the step needs (at most 6), trailing zeros dropped ("1.5k", "0.33", "-2.5k", "0"). Pure.
[[nodiscard]] QString kPageChartTickLabel(double value, double step);

/// The reading rules of a series block (`labels`, `series`); a part of the wrong kind reads as
/// empty. Pure.
namespace KSeriesBlock {
/// One line of the chart, read from its series object.
struct Series {
    QString label;
    QColor color;
    QList<double> values;   ///< every entry, as plotted (unreadable or infinite: 0)
    QStringList received;   ///< each `values` entry's text form, as received
    QList<bool> hasDisplay; ///< per point: a `display` text exists there
    QStringList display;    ///< per point: the `display` text ("" where none)
};
/// The labels in their text form (null shows "null"); not a list: none.
[[nodiscard]] QStringList labels(const kjson::Object &block);
/// The series objects, in order; not a list: none.
[[nodiscard]] QList<Series> series(const kjson::Object &block);
/// The colour of a tone word: "red", "slate", "blue", anything else green.
[[nodiscard]] QColor toneColor(const QString &tone);
/// The range the plot spans: from min(0, values) to max(0, values), at least 1 tall.
[[nodiscard]] std::pair<double, double> range(const QList<Series> &series);
/// The readout of point `index`: its label, then every series' label ": " value, joined with
/// " · " (the value is the `display` text, else the received text, else "—").
[[nodiscard]] QString readout(const QStringList &labels, const QList<Series> &series, int index);
} // namespace KSeriesBlock

/// The plot of a series chart: value grid with four tick labels, label axis, one line per
/// series and the vertical mark of the chosen point. The still part is painted once into a
/// pixmap per size and data, so moving the mark repaints only that pixmap and a line. Emits
/// `pointed` with the index under the pointer (hover or press). Owned by its
/// `KPageSeriesChart`; UI thread.
class KPageSeriesPlot final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 230;
    static constexpr double kLeft = 48;
    static constexpr double kTop = 8;
    static constexpr double kRightGap = 12;
    static constexpr double kBottomGap = 28;

    explicit KPageSeriesPlot(QWidget *parent = nullptr);

    void setData(QStringList labels, QList<KSeriesBlock::Series> series);
    void setSelected(std::optional<int> index);
    [[nodiscard]] std::optional<int> selected() const { return m_selected; }
    [[nodiscard]] int labelCount() const { return int(m_labels.size()); }

    /// Horizontal position of point `index` of `count` in a plot `width` wide.
    [[nodiscard]] static double xOf(int index, int count, double width);
    /// The point nearest to `x` in a plot `width` wide with `count` labels; none without labels.
    [[nodiscard]] static std::optional<int> indexAt(double x, double width, int count);
    /// Paints the still part (grid, ticks, labels, lines) of a plot of `size`. Nothing when
    /// there are no labels or the plot is 60 px wide or less.
    static void paintStill(QPainter &p, QSize size, const QStringList &labels,
                           const QList<KSeriesBlock::Series> &series);
    /// The four value-axis texts of the data, from the bottom.
    [[nodiscard]] static QStringList tickTexts(const QList<KSeriesBlock::Series> &series);
    /// Drops the painted still part, so that the next paint draws it again.
    void dropCache() { m_still = QPixmap(); }

Q_SIGNALS:
    void pointed(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void point(double x);

    QStringList m_labels;
    QList<KSeriesBlock::Series> m_series;
    std::optional<int> m_selected;
    QPixmap m_still;
};

/// A server page's line chart: a legend of the series, the plot (`KPageSeriesPlot`, key
/// "page_series_plot") and, while a point is chosen, a selectable plain-text readout of it
/// (key "page_chart_selected"). The pointer and, once the block has keyboard focus (a tab
/// stop; nothing focuses it by itself), Home, End, Left and Right choose a point. `setBlock`
/// with an object that differs from the shown one clears the choice; the same object keeps
/// it. Reads its block only; calls nothing. Owned by its parent; UI thread.
class KPageSeriesChart final : public QWidget {
    Q_OBJECT
public:
    explicit KPageSeriesChart(kjson::Object block, QWidget *parent = nullptr);

    void setBlock(kjson::Object block);
    [[nodiscard]] const kjson::Object &block() const { return m_block; }
    [[nodiscard]] std::optional<int> selected() const { return m_plot->selected(); }
    /// Chooses point `index` as the pointer would (no check against the labels).
    void select(std::optional<int> index);
    [[nodiscard]] KPageSeriesPlot *plot() const { return m_plot; }
    [[nodiscard]] QLabel *readoutLabel() const { return m_readout; }
    [[nodiscard]] QWidget *legend() const { return m_legend; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void read();
    void showReadout();

    kjson::Object m_block;
    QStringList m_labels;
    QList<KSeriesBlock::Series> m_series;
    QWidget *m_legend = nullptr;
    KPageSeriesPlot *m_plot = nullptr;
    QLabel *m_readout = nullptr;
};
