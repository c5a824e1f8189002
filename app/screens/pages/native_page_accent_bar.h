#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QWidget>

/// The accent bar at the left of a page card: 6 pixels wide, solid with rounded left corners,
/// or dashed (8-pixel dashes every 13 pixels). Setting the same colour and dashed flag again
/// repaints nothing; a change of either repaints. Owned by its card; UI thread.
class NativePageAccentBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 6;
    static constexpr int kDash = 8;
    static constexpr int kDashStep = 13;

    explicit NativePageAccentBar(QColor color = {}, bool dashed = false, QWidget *parent = nullptr);

    /// Takes a new colour and dashed flag; repaints only when one of them changed.
    void setAccent(const QColor &color, bool dashed);
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] bool dashed() const { return m_dashed; }
    /// How many times the bar has painted (tests).
    [[nodiscard]] int paintCount() const { return m_paints; }

    /// The dashes of a dashed bar of `height` pixels, top to bottom.
    [[nodiscard]] static QList<QRectF> dashes(int height);

    [[nodiscard]] QSize sizeHint() const override { return {kWidth, 24}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    bool m_dashed;
    int m_paints = 0;
};
