#pragma once

#include "screens/monthly_report/dpr_charts.h"

#include <QColor>
#include <QList>
#include <QWidget>

namespace mr {

/// A slice of the report's side-panel donut.
struct Slice {
    double value = 0;
    QColor color;
};

/// The report donut's arcs from twelve o'clock clockwise: a slice not above 0 is passed over
/// without moving the start; none when no slice is above 0 (the pale ring).
[[nodiscard]] QList<dpr::Arc> donutArcs(const QList<Slice> &slices);

/// The report's side-panel donut: a ring in the smaller side's square, stroke 0.22 of that
/// side. UI thread.
class KMrDonut final : public QWidget {
    Q_OBJECT
public:
    explicit KMrDonut(QList<Slice> slices, QWidget *parent = nullptr);
    [[nodiscard]] const QList<dpr::Arc> &arcs() const { return m_arcs; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<dpr::Arc> m_arcs;
};

} // namespace mr
