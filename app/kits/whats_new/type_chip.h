#pragma once

#include "kits/whats_new/whats_new.h"

#include <QColor>
#include <QWidget>

class QPainter;

/// The colour of a note's kind: green for new, the primary colour for improved, amber for
/// fixed; `dark` picks the forms for a dark surface.
[[nodiscard]] QColor whatsNewTypeColor(WhatsNewType type, bool dark = false);
/// Paints the kind's icon (sparkles, a rising trend, a wrench in a circle) into `box`.
void whatsNewPaintTypeIcon(QPainter &painter, const QRectF &box, WhatsNewType type,
                           const QColor &color);

/// The coloured pill that names a note's kind. Painted; owned by its parent. UI thread.
class WhatsNewTypeChip final : public QWidget {
    Q_OBJECT
public:
    WhatsNewTypeChip(WhatsNewType type, const WhatsNewStrings &strings, QWidget *parent = nullptr);

    [[nodiscard]] QString label() const { return m_label; }
    [[nodiscard]] QColor color() const { return whatsNewTypeColor(m_type); }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QFont labelFont() const;

    WhatsNewType m_type;
    QString m_label;
};
