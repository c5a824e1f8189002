#pragma once

#include <QLayout>
#include <QList>
#include <QPoint>

#include <algorithm>

/// A wrapping row: items flow left to right (or packed to the right) and wrap to new rows,
/// with fixed gaps; its height follows its width. Owned by its widget; UI thread.
class KFlowLayout final : public QLayout {
public:
    explicit KFlowLayout(QWidget *parent = nullptr, int hGap = 6, int vGap = 6);
    ~KFlowLayout() override;

    /// Packs each row against the right edge instead of the left.
    void setRightAligned(bool right)
    {
        m_right = right;
        invalidate();
    }

    void addItem(QLayoutItem *item) override;
    [[nodiscard]] int count() const override { return int(m_items.size()); }
    [[nodiscard]] QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

    /// Removes every item and deletes its widget (see kClearLayout).
    void clear();

private:
    int doLayout(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_hGap;
    int m_vGap;
    bool m_right = false;
};

/// Removes every item of `layout` and deletes its widgets later: a screen may replace a view's
/// content from inside one of that content's own signals.
void kClearLayout(QLayout *layout);

/// Places painted parts (anything with a `QRect rect` sized already) left to right from `origin`
/// as `KFlowLayout` places widgets, `gap` apart, wrapping within `width`; answers the height used.
template <typename Part>
int kFlowRects(QList<Part> &parts, QPoint origin, int width, int gap)
{
    int x = 0;
    int y = 0;
    int line = 0;
    for (Part &part : parts) {
        const QSize size = part.rect.size();
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += line + gap;
            line = 0;
        }
        part.rect.moveTopLeft(origin + QPoint(x, y));
        x += size.width() + gap;
        line = std::max(line, size.height());
    }
    return parts.isEmpty() ? 0 : y + line;
}
