#pragma once

#include "ui/theme/roles.h"

#include <QWidget>

class QVariantAnimation;

/// The pulsing fingerprint of the clock-in tab: a 36 × 36 box with an orange (#EA580C)
/// fingerprint over a ring that breathes in 1,100 ms forward and back, without end (an ease-in-
/// out value t: ring diameter 26 + 10·t, fill alpha 0.10 + 0.18·(1 − t), 2-px border alpha
/// 0.35 + 0.45·(1 − t), icon scaled by 1 + 0.08·t). When motion is reduced it holds at
/// t = 0.6. The animation runs only while the icon is visible and is released with it. Does
/// not take the mouse. UI thread.
class KClockPulseIcon final : public QWidget {
    Q_OBJECT
public:
    static constexpr QColor kOrange = KRole::kAttention;
    static constexpr int kBox = 36;
    static constexpr int kPeriodMs = 1100;
    static constexpr double kReducedValue = 0.6;

    explicit KClockPulseIcon(int size = 24, QWidget *parent = nullptr);

    /// The eased value now (0 to 1).
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] bool running() const;
    /// Paints the icon at value `t` into `box`.
    static void paint(QPainter &painter, const QRectF &box, int size, double t);

    [[nodiscard]] QSize sizeHint() const override { return {kBox, kBox}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void restart();
    int m_size;
    double m_value = kReducedValue;
    QVariantAnimation *m_animation;
};
