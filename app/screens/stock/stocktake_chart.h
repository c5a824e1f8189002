#pragma once

#include "screens/stock/model/stocktake_page.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QPainter;

/// The stocktake's chart look and readers. Pure; UI thread for painting.
namespace stocktake {
/// The chart palette: entry i takes colour i mod 8, bars and donut arcs alike.
[[nodiscard]] QColor paletteColour(qsizetype index);
/// "¥ 1,234,567.00": the amount with a comma for thousands and a point for decimals.
[[nodiscard]] QString yen(double value);
/// Paints the donut of `values` in `area`: a ring on the circle of diameter 0.81 × the
/// shorter side, 0.19 × that side wide, flat ends, from twelve o'clock clockwise, arc i in
/// colour i mod 8 over value / total of the turn. Nothing when the total is not above 0.
void paintDonut(QPainter &p, const QRectF &area, const QList<double> &values);
} // namespace stocktake

/// The donut of the distribution chart. It repaints only when the text form of its values
/// changes. Owned by its parent; UI thread.
class KStocktakeDonut final : public QWidget {
    Q_OBJECT
public:
    explicit KStocktakeDonut(QWidget *parent = nullptr);
    void setValues(const QList<double> &values);
    [[nodiscard]] const QList<double> &values() const { return m_values; }
    /// How many times new values asked for a repaint.
    [[nodiscard]] int repaints() const { return m_repaints; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<double> m_values;
    QString m_text;
    int m_repaints = 0;
};

/// One chart panel's content: a chart's labels and values as bars (and, with the donut
/// flag, the donut above them and each entry's share of the total), or the empty text when
/// there is no label or no value above 0. Entry i reads "<label>" opposite "¥ <amount>" (with
/// the donut: " · <share>%"), its bar filled to value / total (donut) or value / the largest
/// value. Owned by its parent; UI thread.
class KStocktakeChart final : public QWidget {
    Q_OBJECT
public:
    KStocktakeChart(const StocktakeChartData &chart, bool donut, const QString &emptyText,
                    QWidget *parent = nullptr);

    /// The amount texts as shown, in order (none when empty).
    [[nodiscard]] const QStringList &amounts() const { return m_amounts; }
    /// The bar fills (0..1), in order.
    [[nodiscard]] const QList<double> &fills() const { return m_fills; }
    [[nodiscard]] bool isEmpty() const { return m_amounts.isEmpty(); }
    [[nodiscard]] KStocktakeDonut *donut() const { return m_donut; }

private:
    QStringList m_amounts;
    QList<double> m_fills;
    KStocktakeDonut *m_donut = nullptr;
};
