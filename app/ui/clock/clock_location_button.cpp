/*
 * Keeps a location row's look in step with its selection and blocks user input on rows that are
 * not tappable. The owner drives the selection by calling setSelected() on the rows, which also
 * restyles them.
 */
#include "ui/clock/clock_location_button.h"

#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

KClockLocationButton::KClockLocationButton(const QString &value, const QString &label,
                                           const QString &icon, bool selected, bool tappable,
                                           QWidget *parent)
    : QPushButton(label, parent), m_value(value), m_tappable(tappable)
{
    setObjectName(QStringLiteral("clockLoc_") + value);
    setCheckable(true);
    setChecked(selected);
    setIcon(KIcons::named(icon, KTheme::kText));
    setIconSize(QSize(20, 20));
    setMinimumHeight(46);
    if (!tappable) {
        // Shown for information only: neither the mouse nor the keyboard reaches it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    } else {
        setCursor(Qt::PointingHandCursor);
    }
    applyLook();
}

void KClockLocationButton::setSelected(bool selected)
{
    setChecked(selected);
    applyLook();
}

bool KClockLocationButton::hitButton(const QPoint &pos) const
{
    return m_tappable && QPushButton::hitButton(pos);
}

// click() does not pass through hitButton(), so an inert row is guarded here too. setChecked()
// bypasses this method, so setSelected() still works on such a row.
void KClockLocationButton::nextCheckState()
{
    if (m_tappable)
        QPushButton::nextCheckState();
}

// The sheet is built from the checked state at this moment and does not follow it, so this must
// run after setChecked().
void KClockLocationButton::applyLook()
{
    const bool on = isChecked();
    setStyleSheet(
        QStringLiteral("QPushButton{text-align:left;padding:10px 14px;"
                       "border-radius:12px;font-size:%1px;color:%2;background:%3;"
                       "border:%4px solid %5;}")
            .arg(KTheme::px(15))
            .arg(KTheme::kText.name(), on ? kSelectedGround.name() : KTheme::kSurface.name())
            .arg(on ? 2 : 1)
            .arg(on ? kSelectedBorder.name() : KTheme::kLine.name()));
}
