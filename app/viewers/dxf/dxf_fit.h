#pragma once

// The fit of a drawing box into a view, and the base font of every text a DXF view lays out.

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

/// A drawing box fitted into a view size with a margin: `k` view pixels per drawing unit, the
/// drawing's y axis pointing up and the view's down. Immutable value; any thread.
class KDxfFit final {
public:
    KDxfFit() = default;
    /// Fits `bounds` (drawing coordinates; top is its smallest y) into `size` with about `pad`
    /// pixels of margin, at most a quarter of the shorter side.
    [[nodiscard]] static KDxfFit of(const QRectF &bounds, const QSizeF &size, double pad);

    /// The view point of a drawing point.
    [[nodiscard]] QPointF map(QPointF p) const
    {
        return {m_ox + (p.x() - m_bounds.left()) * m_k,
                m_size.height() - (m_oy + (p.y() - m_bounds.top()) * m_k)};
    }
    /// The drawing point of a view point (the inverse of `map`).
    [[nodiscard]] QPointF unmap(QPointF v) const
    {
        return {m_bounds.left() + (v.x() - m_ox) / m_k,
                m_bounds.top() + (m_size.height() - v.y() - m_oy) / m_k};
    }

    [[nodiscard]] const QRectF &bounds() const { return m_bounds; }
    [[nodiscard]] const QSizeF &size() const { return m_size; }
    [[nodiscard]] double k() const { return m_k; }
    [[nodiscard]] double ox() const { return m_ox; }
    [[nodiscard]] double oy() const { return m_oy; }

private:
    QRectF m_bounds;
    QSizeF m_size;
    double m_k = 1;
    double m_ox = 0;
    double m_oy = 0;
};

/// The base font of drawing texts and dimension labels: the application font's family and its
/// fallback families, nothing else. UI thread.
[[nodiscard]] QFont dxfPaintFont();
