#pragma once

#include "dadi/dadi.h"
#include "dadi/model/dadi_qr_camera.h"
#include "dadi/model/dadi_texts.h"
#include "ui/scan/camera_source.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class KFrameReader;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

/// A plain-text, word-wrapping label of `px` logical pixels in `weight` and `color`.
[[nodiscard]] QLabel *dadiDeviceLabel(const QString &text, int px, QFont::Weight weight,
                                      const QColor &color, QWidget *parent = nullptr);

/// The camera picture of the scan page: the latest picture scaled to cover, a white frame in
/// its centre and the hint near the bottom; the camera-denied text when the camera cannot be
/// opened. Every picture goes to a `KFrameReader`; a read with a code that is not blank
/// emits `detected` with the first such code (untrimmed). Owned by the page; UI thread.
class DadiCameraView final : public QWidget {
    Q_OBJECT
public:
    DadiCameraView(const DadiS &texts, DadiFacing facing, QString hint, QWidget *parent = nullptr);
    ~DadiCameraView() override;

    [[nodiscard]] DadiFacing facing() const { return m_facing; }
    [[nodiscard]] bool denied() const { return m_denied; }
    [[nodiscard]] const QImage &picture() const { return m_picture; }
    [[nodiscard]] KCameraSource *source() const { return m_source; }
    /// Opens the other camera.
    void switchFacing();

Q_SIGNALS:
    void detected(const QString &raw);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void received(const QImage &image, const QStringList &codes);

    QString m_deniedText;
    QString m_hint;
    DadiFacing m_facing;
    KCameraSource *m_source;
    KFrameReader *m_reader;
    QImage m_picture;
    bool m_denied = false;
};

/// The full-window scan page. It reads a code in 2D-reader mode (a keyboard-wedge reader types
/// it; the page's scan target takes the burst, or the manual field when it has the focus) or
/// in camera mode (a live picture read by zxing-cpp), and in both from the manual field. The
/// first accepted code closes the page; later ones in the same moment are ignored. UI thread.
class DadiQrScanPage final : public QWidget {
    Q_OBJECT
public:
    /// `requested`: the mode to open in (true: 2D reader), none: the remembered one.
    DadiQrScanPage(DadiS texts, QString title, QString hint, QString error,
                   std::optional<bool> requested, QWidget *parent = nullptr);
    ~DadiQrScanPage() override;

    [[nodiscard]] bool readerMode() const { return m_reader; }
    [[nodiscard]] bool compact() const { return m_compact; }
    [[nodiscard]] bool done() const { return m_done; }
    [[nodiscard]] const QString &title() const { return m_title; }

    /// Ends the page with `text` once it normalises to something; later calls do nothing.
    void finish(const QString &text);
    /// Changes the mode (and remembers it) unless it is the current one.
    void setReader(bool reader);
    /// Opens the other camera and remembers the opposite of the remembered one.
    void switchCamera();

    [[nodiscard]] QLineEdit *field() const { return m_field; }
    [[nodiscard]] QPushButton *confirmButton() const { return m_confirm; }
    [[nodiscard]] QPushButton *readerButton() const { return m_readerButton; }
    [[nodiscard]] QPushButton *cameraButton() const { return m_cameraButton; }
    [[nodiscard]] QToolButton *switchButton() const { return m_switch; }
    [[nodiscard]] QWidget *errorBanner() const { return m_banner; }
    [[nodiscard]] QWidget *modeBar() const { return m_modeBar; }
    [[nodiscard]] DadiCameraView *cameraView() const { return m_camera; }

    /// The height the on-screen keyboard takes at the bottom of the window: 0 on the desktop.
    /// Open pages follow a change at once.
    static void setKeyboardInset(int inset);
    [[nodiscard]] static int keyboardInset();

Q_SIGNALS:
    /// The accepted code (normalised); the page closes its overlay with it too.
    void finished(const QString &code);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildArea();
    void applyCompact();
    void styleModeButtons();

    DadiS m_texts;
    QString m_title;
    QString m_hint;
    QString m_error;
    bool m_reader;
    bool m_done = false;
    bool m_compact = false;
    QWidget *m_bar = nullptr;
    QToolButton *m_switch = nullptr;
    QLabel *m_banner = nullptr;
    QWidget *m_modeBar = nullptr;
    QPushButton *m_readerButton = nullptr;
    QPushButton *m_cameraButton = nullptr;
    QVBoxLayout *m_areaHolder = nullptr;
    QWidget *m_area = nullptr;
    DadiCameraView *m_camera = nullptr;
    QWidget *m_bottom = nullptr;
    QLineEdit *m_field = nullptr;
    QPushButton *m_confirm = nullptr;
};
