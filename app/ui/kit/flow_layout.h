#pragma once

#include <QLayout>
#include <QList>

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
