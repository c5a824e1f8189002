#pragma once

#include <QColor>
#include <QPushButton>

#include <optional>

/// A button of the clock dialogs: rounded (radius 6), padding 20 × 12, at least 64 × 44, a
/// 16-px label after an optional 16-px icon. Filled with `background` and `fg` text, or, with
/// `outline`, white with a border in that colour. objectName: its view key. UI thread.
class KClockButton final : public QPushButton {
    Q_OBJECT
public:
    struct Look {
        QColor background;
        QColor fg = Qt::white;
        QString icon; ///< Material icon name; empty for none
        std::optional<QColor> outline;

        /// Filled with `background`.
        static Look filled(QColor background, QColor fg = Qt::white, QString icon = {})
        {
            Look look;
            look.background = background;
            look.fg = fg;
            look.icon = std::move(icon);
            return look;
        }
        /// White with a border in `outline`.
        static Look outlined(QColor outline, QColor fg, QString icon = {})
        {
            Look look = filled(Qt::white, fg, std::move(icon));
            look.outline = outline;
            return look;
        }
    };

    KClockButton(const QString &key, const QString &label, Look look, QWidget *parent = nullptr);
    [[nodiscard]] const Look &look() const { return m_look; }

private:
    Look m_look;
};
