#pragma once

#include <QString>
#include <QWidget>

class QPainter;

/// Paints the flag for a flag key of the language catalogue into `rect`, stretched from a
/// 30 × 20 grid (no ring, no clipping). Unknown keys, the empty one included, draw a globe.
void paintVelmarFlag(QPainter &painter, const QRectF &rect, const QString &key);

/// A small drawn flag beside a language's name: `width` wide, round(0.72 × width) high,
/// rounded corners and a faint ring. Needs no image assets. UI thread.
class VelmarFlag final : public QWidget {
    Q_OBJECT
public:
    VelmarFlag(const QString &key, int width, QWidget *parent = nullptr);

    void setKey(const QString &key);
    [[nodiscard]] QString key() const { return m_key; }
    [[nodiscard]] QSize sizeHint() const override;
    /// The height of a flag of that width.
    [[nodiscard]] static int heightFor(int width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_key;
    int m_width;
};
