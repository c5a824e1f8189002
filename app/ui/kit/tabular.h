#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class QFontMetricsF;
class QPainter;
class QRectF;

/// Tabular figures where the font offers none to Qt 6.4 (it has no font features): every digit
/// takes a cell as wide as the font's widest digit and is drawn centred in it; every other
/// character keeps its own advance. Figures in a column then line up, and a changing number
/// does not shift. Pure functions; UI thread (they paint).

/// The width of one digit cell of `metrics`' font.
[[nodiscard]] qreal kTabularDigitCell(const QFontMetricsF &metrics);
/// The width of `text` drawn with tabular digits.
[[nodiscard]] qreal kTabularAdvance(const QFontMetricsF &metrics, const QString &text);
/// Draws `text` with tabular digits on one line in `box` (left, centred or right by `align`,
/// vertically centred) in the painter's font and pen.
void kDrawTabular(QPainter &painter, const QRectF &box, Qt::Alignment align, const QString &text);

/// A one-line figure in the kit's type role `px`/`weight` and `color`, drawn with tabular
/// digits; its size hint fits the text. The text is its accessible name. Owned by its parent;
/// UI thread.
class KFigure final : public QWidget {
    Q_OBJECT
public:
    KFigure(QString text, qreal px, QFont::Weight weight, QColor color,
            Qt::Alignment align = Qt::AlignLeft, QWidget *parent = nullptr);

    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] QFont::Weight weight() const { return m_weight; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QFont figureFont() const;

    QString m_text;
    qreal m_px;
    QFont::Weight m_weight;
    QColor m_color;
    Qt::Alignment m_align;
};
