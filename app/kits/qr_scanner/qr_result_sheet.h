#pragma once

// The QR scanner kit's result sheet, reticle and scan feedback.

#include "kits/qr_scanner/qr_scanner.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <QCoro/QCoroTask>

/// What a scanned code the scanner does not close with shows: the title and body, the link's
/// host, the raw text (selectable, monospaced, in a box at most 160 high that scrolls), the
/// notes (the external-link warning for a web link, the not-opened note for another URI) and
/// the buttons copy ("qr-copy"), open link ("qr-open", web links only), close ("qr-close") and
/// scan another ("qr-scan-again"). Close and open answer false, scan another true. It opens
/// nothing by itself but the link's own button. Owned by its sheet; UI thread.
class VelmarQrResultSheet final : public QWidget {
    Q_OBJECT
public:
    VelmarQrResultSheet(VelmarQrAction action, VelmarQrStrings strings, QWidget *parent = nullptr);

    /// The kind is none of web link, text and other.
    [[nodiscard]] bool isProductCode() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString body() const;
    [[nodiscard]] QStringList notes() const;

private:
    VelmarQrAction m_action;
    VelmarQrStrings m_strings;
};

/// Shows the result sheet as a bottom sheet with a drag handle; completes with its answer:
/// true for scan another and for a sheet dismissed without one (drag, scrim, back), false for
/// close and open link.
QCoro::Task<bool> showVelmarQrResultSheet(QWidget *context, VelmarQrAction action,
                                          VelmarQrStrings strings);

/// The reticle square of a drawing area: side min(width, height) × 0.7, at most 300, centred
/// 4 % of the height above the middle.
[[nodiscard]] QRectF velmarReticleRect(QSizeF size);

/// Dims everything outside the reticle's rounded window (radius 18) and draws the four corner
/// brackets in `color`; every touch passes through. Owned by its page; UI thread.
class VelmarReticleOverlay final : public QWidget {
    Q_OBJECT
public:
    explicit VelmarReticleOverlay(QColor color, QWidget *parent = nullptr);
    [[nodiscard]] QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

/// The cues of a scan: success plays the scanner's click (no haptics on the desktop); failure
/// has only a haptic cue, so it plays nothing here. UI thread.
class VelmarScanFeedback final {
public:
    VelmarScanFeedback() = delete;
    static void success();
    static void failure();
};
