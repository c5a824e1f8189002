#pragma once

#include "screens/finance/model/dashboard_values.h"
#include "ui/kit/placing_layout.h"

#include <QColor>
#include <QIcon>
#include <QLayout>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class KScreen;
class QAbstractScrollArea;
class QScrollBar;
class QToolButton;

// The building blocks of the finance and usage dashboards: one look and one way of laying out
// figures. Every view takes its inputs at construction, holds no state of its own, never calls
// the server and lays itself out from the width it is given (a view placed where the width is
// unbounded falls back to its narrowest form). The readers and formatters they share are in
// model/dashboard_values.h. Owned by their parents; UI thread.
namespace area::finance {

/// One tile of `DashboardMetrics`: the caption, the figure (already formatted), a small grey
/// line under it (none when empty) and the tone that colours caption and figure.
struct DashboardMetric {
    QColor color;
    QString hint;
    QString label;
    QString value;
};

/// One row of `DashboardBarList`: the caption at the left, the figure shown at the right
/// (already formatted) and the magnitude that sets the bar (its sign sets the colour).
struct DashboardBar {
    QString display;
    QString label;
    double value = 0;
};

/// Places its widgets in lines of equal-width cells, `perLine(width)` to a line, `gap` apart in
/// both directions; a line is as high as its highest cell (heights follow the cell width). The
/// width it gets decides everything, on every layout pass.
class DashboardGridLayout final : public KPlacingLayout {
public:
    using PerLine = std::function<int(int width)>;

    DashboardGridLayout(QWidget *parent, int gap, PerLine perLine);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }

    /// Cells to a line at `width` (at least 1).
    [[nodiscard]] int perLine(int width) const;

private:
    int place(const QRect &rect, bool apply) const override;

    int m_gap;
    PerLine m_perLine;
};

/// A full-width banner: a gradient from deep navy to brand blue, radius 18, 22 inside; the
/// white icon (36), then the title (white, 25, extra bold) over the subtitle (light blue, 14;
/// its line is kept also when empty).
class DashboardHero final : public QWidget {
    Q_OBJECT
public:
    DashboardHero(QString title, QString subtitle, QIcon icon, QWidget *parent = nullptr);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QString m_subtitle;
    QIcon m_icon;
};

/// A titled section card: the title (brand blue, 18, extra bold), the subtitle in slate grey 4
/// below it (left out when empty), 14, then `child`.
class DashboardPanel final : public QWidget {
    Q_OBJECT
public:
    DashboardPanel(const QString &title, const QString &subtitle, QWidget *child,
                   QWidget *parent = nullptr);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
};

/// Key-figure tiles: floor(width / 230) to a line, kept between 1 and 4, 12 apart; each a card
/// with the caption (tone, bold), 9, the figure (tone, 25, extra bold) and the hint 5 below
/// (slate grey, 12) when there is one.
class DashboardMetrics final : public QWidget {
    Q_OBJECT
public:
    explicit DashboardMetrics(const QList<DashboardMetric> &items, QWidget *parent = nullptr);

    /// Tiles to a line at `width`.
    [[nodiscard]] static int perLine(int width);
    /// The tiles, in item order.
    [[nodiscard]] QList<QWidget *> tiles() const;
    [[nodiscard]] const QList<DashboardMetric> &items() const { return m_items; }

private:
    QList<DashboardMetric> m_items;
};

/// A painted table: one column per heading (a heading of 26 characters or more wraps in a box
/// 200 wide), one row per entry of `rows` with exactly as many cells as columns (missing cells
/// read "—", extra entries are dropped); cells wrap at 280, rows are 54 to 110 high, 24 between
/// columns, the heading row on pale blue in brand blue. Scrolls sideways when wider than the
/// room it gets; no sorting, paging or taps.
class DashboardTable final : public QWidget {
    Q_OBJECT
public:
    DashboardTable(QStringList columns, const QList<QStringList> &rows, QWidget *parent = nullptr);

    /// `row` cut or filled with "—" to `columns` cells.
    [[nodiscard]] static QStringList cellsOf(const QStringList &row, int columns);
    [[nodiscard]] const QStringList &columns() const { return m_columns; }
    /// The rows as shown.
    [[nodiscard]] const QList<QStringList> &rows() const { return m_rows; }
    /// The width the table needs without scrolling.
    [[nodiscard]] int naturalWidth() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Measure {
        QList<int> widths;
        int headHeight = 0;
        QList<int> rowHeights;
    };
    void measure();
    [[nodiscard]] int tableHeight() const;
    [[nodiscard]] QList<int> widthsFor(int width) const;

    QStringList m_columns;
    QList<QStringList> m_rows;
    Measure m_measure;
    QScrollBar *m_bar;
};

/// Magnitude bars on one common scale (the largest absolute value, never below 1): the caption
/// in 84, 10, the bar (12 high, rounded, on a pale track; brand blue for 0 and more, red below),
/// 12, the figure right-aligned in 150, bold. Rows 12 apart.
class DashboardBarList final : public QWidget {
    Q_OBJECT
public:
    explicit DashboardBarList(QList<DashboardBar> rows, QWidget *parent = nullptr);

    /// The scale of `rows`: the largest absolute finite value, at least 1.
    [[nodiscard]] static double scaleOf(const QList<DashboardBar> &rows);
    /// How much of its bar a value fills on `scale`, 0 to 1 (0 for 0, -0 and values that are
    /// not finite).
    [[nodiscard]] static double fillOf(double value, double scale);
    /// The fill colour of a value.
    [[nodiscard]] static QColor colorOf(double value);
    [[nodiscard]] const QList<DashboardBar> &bars() const { return m_rows; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] int rowHeight() const;

    QList<DashboardBar> m_rows;
};

/// Responsive columns: two side by side from a width of 950, else one; 16 apart in both
/// directions, children wrapping in order.
class DashboardColumns final : public QWidget {
    Q_OBJECT
public:
    explicit DashboardColumns(const QList<QWidget *> &children, QWidget *parent = nullptr);

    /// Columns at `width`.
    [[nodiscard]] static int perLine(int width);
};

/// Answers a tool-tip `event` over `chart` with the plain text `tipAt` gives for its position
/// (hiding the tip where it gives none); false, doing nothing, for any other event.
[[nodiscard]] bool dashboardChartTip(QWidget *chart, QEvent *event,
                                     const std::function<QString(QPoint)> &tipAt);

/// `children` top to bottom, `gap` apart, without margins; view key `name` when given.
[[nodiscard]] QWidget *dashboardColumn(const QList<QWidget *> &children, int gap,
                                       const QString &name = {});

/// A thin line in the card border colour between the parts of a card.
[[nodiscard]] QWidget *dashboardDivider();

/// A flat button of a dashboard's bar: `icon` at 22 in the text colour, view key `name`,
/// `tip` as its tool tip and accessible name.
[[nodiscard]] QToolButton *dashboardBarButton(const QString &name, const QString &icon,
                                              const QString &tip);

/// Hands the pull gesture over `scroll`, F5 and Ctrl+R to `refresh` in place of the ones the
/// page frame gave `screen`, which reload at once: a dashboard's waits for the load that runs.
void dashboardPullRefresh(KScreen *screen, QAbstractScrollArea *scroll,
                          std::function<void()> refresh);

} // namespace area::finance
