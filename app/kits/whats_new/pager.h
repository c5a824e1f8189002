#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

/// A horizontal strip of pages of which one shows at a time. Pages turn with `go` (animated
/// 260 ms, ease-out cubic), a horizontal drag or a horizontal wheel; a drag that turned a
/// page swallows its release, so a picture under the pointer is not opened too. Owns the
/// pages. UI thread.
class WhatsNewPager final : public QWidget {
    Q_OBJECT
public:
    explicit WhatsNewPager(QWidget *parent = nullptr);

    void addPage(QWidget *page);
    [[nodiscard]] int count() const { return int(m_pages.size()); }
    [[nodiscard]] int current() const { return m_current; }
    [[nodiscard]] QWidget *page(int index) const { return m_pages.value(index); }
    /// Turns to `index` (kept in range); `animated` false jumps.
    void go(int index, bool animated = true);

Q_SIGNALS:
    void currentChanged(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void watch(QWidget *widget);

    QList<QPointer<QWidget>> m_pages;
    int m_current = 0;
    double m_position = 0; ///< in pages; fractional while turning
    QVariantAnimation *m_animation = nullptr;
    QPoint m_pressAt;
    bool m_pressed = false;
    bool m_dragging = false;
    double m_positionAtPress = 0;
    int m_wheelSum = 0;
};
