#pragma once

#include "kits/mail/brand.h"

#include <QAbstractButton>

#include <functional>

class QVariantAnimation;

namespace velmail {

/// The pill button of the reader's selection bar: an icon (16 px), 6 px and a 13-px medium
/// label that may wrap, 12 px of space at the sides and 6 px above and below, at least 36 px
/// high, only as wide as it needs. Disabled without an action; a dangerous one is red (#D93025
/// text, 8 % fill, 50 % outline). Colour changes take 200 ms. UI thread.
class BatchChip final : public QAbstractButton {
    Q_OBJECT
public:
    BatchChip(const QString &icon, const QString &label, std::function<void()> onTap,
              bool danger = false, const Tokens &tokens = {}, QWidget *parent = nullptr);

    void setOnTap(std::function<void()> onTap);
    [[nodiscard]] bool danger() const { return m_danger; }
    /// The content colour now: the border colour disabled, red when dangerous, else ink.
    [[nodiscard]] QColor contentColor() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    [[nodiscard]] QRect labelRect(int width) const;
    [[nodiscard]] QColor targetColor() const;

    QString m_icon;
    bool m_danger;
    Tokens m_tokens;
    std::function<void()> m_onTap;
    QColor m_shown;
    QVariantAnimation *m_fade = nullptr;
};

} // namespace velmail
