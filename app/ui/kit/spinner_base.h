#pragma once

#include <QWidget>

class QTimer;

/// The turning part shared by the progress spinners: an angle that advances by a fixed step on
/// a fixed beat, only while the widget is shown and animations are on (`KMotion`); otherwise
/// the spinner is drawn still. Subclasses paint from `angle()`. Owned by its parent; UI thread.
class KSpinnerBase : public QWidget {
    Q_OBJECT
public:
    /// `intervalMs` is the beat, `stepDegrees` what the angle advances on each beat.
    KSpinnerBase(int intervalMs, int stepDegrees, QWidget *parent = nullptr);

protected:
    /// The current angle in degrees, 0 to 359.
    [[nodiscard]] int angle() const { return m_angle; }
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer *m_timer;
    int m_angle = 0;
};
