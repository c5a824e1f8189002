#pragma once

#include "ui/kit/kit_style.h"
#include "ui/kit/tappable.h"

#include <QMargins>
#include <QWidget>

#include <optional>

class QVBoxLayout;

/// The kit's card with an optional accent stripe: white, 1-pixel slate border, radius 12, a
/// soft shadow; the content is clipped to radius 11 and shifted 4 pixels right of the stripe.
/// Holds one child view inside `padding`. Owned by its parent; UI thread.
class KAccentCard : public QWidget {
    Q_OBJECT
public:
    explicit KAccentCard(QWidget *child = nullptr, std::optional<QColor> accent = std::nullopt,
                         QMargins padding = {}, QWidget *parent = nullptr);

    /// Replaces the child (the previous one is deleted).
    void setChild(QWidget *child);
    [[nodiscard]] QWidget *child() const { return m_child; }
    /// The card's own column (within the shadow, the border and the padding, no spacing), for
    /// content made in the card itself instead of in one child: each of its widgets then sits
    /// one level nearer the window, one ancestor fewer for the style sheet to read.
    [[nodiscard]] QVBoxLayout *column() const { return m_layout; }
    void setAccent(std::optional<QColor> accent);
    [[nodiscard]] std::optional<QColor> accent() const { return m_accent; }
    void setPadding(QMargins padding);

    /// The card's inner rounded shape, in this widget's coordinates: children that paint to the
    /// edge clip to it.
    [[nodiscard]] QPainterPath innerPath() const;
    /// The card rectangle without the shadow margins.
    [[nodiscard]] QRectF cardRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyMargins();

    QVBoxLayout *m_layout;
    QWidget *m_child = nullptr;
    std::optional<QColor> m_accent;
    QMargins m_padding;
};

/// A plain card: white, 1-pixel line border, radius 13, light shadow, 14 pixels of inner space
/// by default; when tappable the whole rounded card reacts. Owned by its parent; UI thread.
class KCard final : public KTappable {
    Q_OBJECT
public:
    explicit KCard(QWidget *child = nullptr, QMargins padding = QMargins(14, 14, 14, 14),
                   bool tappable = false, QWidget *parent = nullptr);

    void setChild(QWidget *child);
    [[nodiscard]] QWidget *child() const { return m_child; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;
    /// The card rectangle without the shadow margins (where overlays such as accents go).
    [[nodiscard]] QRectF cardRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    [[nodiscard]] QPainterPath tapShape() const override;

private:
    QVBoxLayout *m_layout;
    QWidget *m_child = nullptr;
};
