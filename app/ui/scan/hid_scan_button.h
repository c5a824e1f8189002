#pragma once

#include "ui/kit/tappable.h"

#include <QPointer>

class HidScanTarget;
class QTimer;

/// The small button that shows whether the 2D reader is ready for the screen ("Reader ready"
/// with a QR icon in pale green, "Reader on hold" with an hourglass in light grey while the
/// screen does not accept) and opens the reader's test dialog. It flashes light green for
/// 900 ms after every delivery in the program (a new delivery restarts the time). It follows
/// the nearest `HidScanTarget` above it (none: ready). objectName "hid-scan-button". Owned by
/// its parent; UI thread.
class HidScanButton final : public KTappable {
    Q_OBJECT
public:
    static constexpr int kFlashMs = 900;

    explicit HidScanButton(QWidget *parent = nullptr);

    [[nodiscard]] bool ready() const;
    [[nodiscard]] bool flashing() const { return m_flashing; }
    [[nodiscard]] QString labelText() const;
    /// The icon's name: "qr_code" when ready, "hourglass_empty" on hold.
    [[nodiscard]] QString iconName() const;
    /// The background it paints now.
    [[nodiscard]] QColor background() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    void flashingChanged(bool flashing);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    [[nodiscard]] QPainterPath tapShape() const override;

private:
    void follow(HidScanTarget *target);
    void setFlashing(bool flashing);

    QPointer<HidScanTarget> m_target;
    QTimer *m_flashTimer;
    bool m_flashing = false;
};
