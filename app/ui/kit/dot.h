#pragma once

#include <QColor>
#include <QWidget>

/// A round dot of one colour, `side` pixels across, as legends and lists set beside a label
/// (a slice's colour, an online state). Owned by its parent; UI thread.
class KDot final : public QWidget {
    Q_OBJECT
public:
    KDot(QColor color, int side, QWidget *parent = nullptr);
    [[nodiscard]] QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};
