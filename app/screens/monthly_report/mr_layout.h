#pragma once

#include "ui/kit/placing_layout.h"

#include <QLayout>
#include <QList>

#include <functional>

/// The monthly report's column grid: its items are cut into consecutive rows of as many items
/// as there are flexes, and the i-th item of a row takes the i-th flex's share (flex × 100,
/// rounded) of the width left after the gaps; rows are as high as their highest item, items
/// aligned to the top and stretched to their cell's width. The flexes may follow the width the
/// grid is laid out at (`setFlexes` with a function), so a row of cards or boxes takes as many
/// columns as the width allows without building anything anew. Owned by its widget; UI thread.
class KMrGridLayout final : public KPlacingLayout {
public:
    using Flexes = std::function<QList<double>(int width)>;

    explicit KMrGridLayout(QWidget *parent = nullptr, int hGap = 16, int vGap = 16);

    void setFlexes(QList<double> flexes);
    void setFlexes(Flexes flexes);
    /// The flexes the grid uses at `width` (at least one).
    [[nodiscard]] QList<double> flexesAt(int width) const;
    /// The widths of the cells of a row at `width`.
    [[nodiscard]] QList<int> cellWidths(int width) const;

    [[nodiscard]] Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] QSize sizeHint() const override;

private:
    int place(const QRect &rect, bool apply) const override;

    Flexes m_flexes;
    int m_hGap;
    int m_vGap;
};

/// Two items at the two ends of one line when both fit at their natural widths (the second
/// packed to the right), else the second under the first, both at the left and as wide as the
/// line. Owned by its widget; UI thread.
class KMrSpreadLayout final : public KPlacingLayout {
public:
    explicit KMrSpreadLayout(QWidget *parent = nullptr, int hGap = 12, int vGap = 8);

    /// Whether the two items share one line at `width`.
    [[nodiscard]] bool oneLineAt(int width) const;

    [[nodiscard]] Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] QSize sizeHint() const override;

private:
    int place(const QRect &rect, bool apply) const override;

    int m_hGap;
    int m_vGap;
};

namespace mr {
/// The height of `item` at `width`: its height for that width when it has one, else its
/// size hint's.
[[nodiscard]] int itemHeight(const QLayoutItem *item, int width);
} // namespace mr
