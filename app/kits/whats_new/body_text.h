#pragma once

#include "ui/theme/theme.h"

#include <QFont>
#include <QWidget>

class QLabel;

/// A word-wrapped plain-text label of a type role, in `color` when it is not the text colour.
[[nodiscard]] QLabel *whatsNewLabel(const QString &text, KTheme::Type role, QWidget *parent,
                                    const QColor &color = KTheme::kText);

/// Plain text wrapped to the width with a chosen line height (1.45 = 145 % of the font's
/// line), which a QLabel cannot do. Never interprets markup. Owned by its parent; UI thread.
class WhatsNewBodyText final : public QWidget {
    Q_OBJECT
public:
    WhatsNewBodyText(QString text, double lineHeight, QFont font, QWidget *parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    /// Lays the text out for `width`; returns the height and, when `painter` is set, draws it.
    int layout(int width, QPainter *painter) const;

    QString m_text;
    double m_lineHeight;
    QColor m_color;
};
