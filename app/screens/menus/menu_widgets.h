#pragma once

#include "ui/kit/tappable.h"
#include "ui/theme/theme.h"

#include <QColor>
#include <QString>

class KTimer;
class QBoxLayout;

/// A pressable area of the menus (row, tile, chip): a rounded box with an optional fill and
/// border that holds its own layout. A tap emits `clicked()`; holding the press for 500 ms
/// emits `longPressed()` and the release then taps nothing. Owned by its parent; UI thread.
class KMenuPress final : public KTappable {
    Q_OBJECT
public:
    explicit KMenuPress(Qt::Orientation direction = Qt::Horizontal, QWidget *parent = nullptr);
    [[nodiscard]] QBoxLayout *row() const { return m_row; }
    void setLook(const QColor &fill, const QColor &border = QColor(),
                 int radius = KTheme::kRadiusSmall);
    void setLongPressEnabled(bool enabled) { m_longPress = enabled; }
    /// Counts as a long press (tests and keyboard users: the menu key).
    void holdNow();

Q_SIGNALS:
    void longPressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    [[nodiscard]] QPainterPath tapShape() const override;

private:
    QBoxLayout *m_row;
    KTimer *m_hold = nullptr;
    bool m_held = false;
    bool m_longPress = false;
    QColor m_fill;
    QColor m_border;
    int m_radius = 8;
};

/// A count pill: the number, or "99+" from 100; hidden below 1. Owned by its parent.
class KMenuCount final : public QWidget {
    Q_OBJECT
public:
    KMenuCount(qint64 count, const QColor &fill, const QColor &text, qreal px = 11,
               int minWidth = 16, QWidget *parent = nullptr);
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_fill;
    QColor m_textColor;
    qreal m_px;
    int m_minWidth;
};

/// "99+" from 100, the number from 1, "" below.
[[nodiscard]] QString kMenuCountText(qint64 count);
