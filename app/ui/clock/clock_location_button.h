#pragma once

#include "ui/theme/roles.h"

#include <QPushButton>

/// One work-location row of the clock confirmation: icon and label; the selected row has a
/// blue 2-pixel border (#2563EB) on a pale blue ground and reports itself checked to
/// accessibility. A row without a tap action is inert. objectName: "clockLoc_<value>".
/// UI thread.
class KClockLocationButton final : public QPushButton {
    Q_OBJECT
public:
    static constexpr QColor kSelectedBorder = KRole::kAccent;
    static constexpr QColor kSelectedGround = KRole::kAccentSoft;

    KClockLocationButton(const QString &value, const QString &label, const QString &icon,
                         bool selected, bool tappable, QWidget *parent = nullptr);
    [[nodiscard]] const QString &value() const { return m_value; }
    void setSelected(bool selected);
    [[nodiscard]] bool selected() const { return isChecked(); }

protected:
    // An inert row neither takes a press (whatever delivers it) nor changes its state.
    [[nodiscard]] bool hitButton(const QPoint &pos) const override;
    void nextCheckState() override;

private:
    void applyLook();
    QString m_value;
    bool m_tappable;
};
