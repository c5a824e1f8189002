/*
 * Turns valued, coloured items into consecutive arcs and strokes them as a ring. The constructor
 * replaces non-finite values by 0, total() adds up what is left, and arcs() converts running
 * shares of that sum into integer QPainter angles. paint() strokes these arcs and leaves the items
 * unchanged.
 */
#include "ui/charts/finance_ring.h"

#include "ui/theme/roles.h"

#include <QPainter>

#include <cmath>

namespace finance_ring {

constexpr int kFull = 360 * 16;
constexpr int kTwelve = 90 * 16;
constexpr double kInset = 15;

double finite(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

} // namespace finance_ring

KFinanceRing::KFinanceRing(QList<Item> items) : m_items(std::move(items))
{
    for (Item &item : m_items)
        item.value = finance_ring::finite(item.value);
}

double KFinanceRing::total() const
{
    double sum = 0;
    for (const Item &item : m_items)
        sum += item.value;
    // Finite items can still overflow when added, as 1e308 twice does; the sum then counts 0 and
    // arcs() returns the full grey circle.
    return finance_ring::finite(sum);
}

QList<KFinanceRing::Arc> KFinanceRing::arcs() const
{
    const double sum = total();
    if (sum == 0)
        return {{finance_ring::kTwelve, -finance_ring::kFull, KTone::kSlate200}};
    QList<Arc> out;
    out.reserve(m_items.size());
    double before = 0;
    // Each arc's ends are rounded from the running share, so the arcs meet without gaps and
    // end where they began.
    for (const Item &item : m_items) {
        const double after = before + item.value;
        // Values 1 and 3 give starts 1440 and 0 with spans -1440 and -4320, together one full turn
        // of 5760.
        const int start =
            finance_ring::kTwelve - int(std::lround(before / sum * finance_ring::kFull));
        const int end = finance_ring::kTwelve - int(std::lround(after / sum * finance_ring::kFull));
        out.append({start, end - start, item.color});
        before = after;
    }
    return out;
}

void KFinanceRing::paint(QPainter &painter, QSizeF size) const
{
    const QRectF oval(finance_ring::kInset, finance_ring::kInset,
                      size.width() - 2 * finance_ring::kInset,
                      size.height() - 2 * finance_ring::kInset);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    QPen pen(Qt::SolidLine);
    pen.setWidthF(kStroke);
    // Other cap styles would extend each arc past its ends and over its neighbours.
    pen.setCapStyle(Qt::FlatCap);
    for (const Arc &arc : arcs()) {
        pen.setColor(arc.color);
        painter.setPen(pen);
        painter.drawArc(oval, arc.start, arc.span);
    }
    painter.restore();
}
