#pragma once

#include "ui/theme/theme.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLabel>

#include <optional>

/// A plain-text label in one of the kit's type roles (pixel size and weight at the user's
/// text scale) and colour; it refreshes its font when the text scale changes. Owned by its
/// parent; UI thread.
class KKitLabel final : public QLabel {
    Q_OBJECT
public:
    KKitLabel(const QString &text, qreal px, QFont::Weight weight, const QColor &color,
              QWidget *parent = nullptr);

    void setColor(const QColor &color);
    void setRole(qreal px, QFont::Weight weight);
    /// Extra space between letters, in pixels.
    void setLetterSpacing(qreal px);

private:
    void applyFont();

    qreal m_px;
    QFont::Weight m_weight;
    qreal m_letterSpacing = 0;
};

/// A single-colour icon of a fixed logical size. Owned by its parent; UI thread.
class KIconView final : public QWidget {
    Q_OBJECT
public:
    KIconView(QIcon icon, qreal px, const QColor &color, QWidget *parent = nullptr);
    void setIcon(QIcon icon);
    void setColor(const QColor &color);
    [[nodiscard]] QIcon icon() const { return m_icon; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_icon;
    qreal m_px;
    QColor m_color;
};

/// The program's plain label: shows `text` as plain text (never rich text), word-wrapped, in
/// the type role when one is given (through the style sheet, so it follows the text scale).
/// Owned by `parent`; UI thread.
[[nodiscard]] QLabel *kPlainLabel(const QString &text, QWidget *parent = nullptr,
                                  std::optional<KTheme::Type> role = std::nullopt);
