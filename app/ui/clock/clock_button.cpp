/*
 * Styles a push button from a Look given once at construction; the style sheet, icon and minimum
 * size are set there and nothing here recomputes them later.
 */
#include "ui/clock/clock_button.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

KClockButton::KClockButton(const QString &key, const QString &label, Look look, QWidget *parent)
    : QPushButton(label, parent), m_look(std::move(look))
{
    setObjectName(key);
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(64, 44);
    // An outlined look ignores its `background` and takes the surface colour. A filled look draws
    // its border in the background colour, so both kinds carry the same 1 px frame and take the
    // same room for the same content.
    const QColor ground = m_look.outline ? KTheme::kSurface : m_look.background;
    const QColor border = m_look.outline ? *m_look.outline : m_look.background;
    setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %3;"
                                 "border-radius:6px;padding:12px 20px;font-size:%4px;"
                                 "font-weight:600;}"
                                 "QPushButton:hover{background:%5;}"
                                 "QPushButton:disabled{color:%6;}")
                      .arg(ground.name(QColor::HexArgb), m_look.fg.name(), border.name())
                      .arg(KTheme::px(16))
                      .arg(ground.darker(108).name(), KTheme::kIconMuted.name()));
    if (!m_look.icon.isEmpty()) {
        setIcon(KIcons::named(m_look.icon, m_look.fg));
        setIconSize(QSize(16, 16));
    }
}
