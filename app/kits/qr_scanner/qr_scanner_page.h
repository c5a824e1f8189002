#pragma once

// The QR scanner kit's full-window page and the camera it reads.

#include "kits/qr_scanner/qr_scanner.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QToolButton;
class QVariantAnimation;
class QVBoxLayout;

/// What the scanner page reads of its camera.
struct VelmarCameraState {
    enum class Torch { Off, On, Unavailable };
    enum class Error { None, PermissionDenied, Unsupported, Other };
    bool initialized = false;
    bool running = false;
    Torch torch = Torch::Unavailable;
    std::optional<int> cameraCount; ///< none: not reported
    Error error = Error::None;
    QString message; ///< the platform's words for an `Other` error
};

/// The scanner page's camera: it starts, stops, pauses, switches and lights, reports its state
/// and hands over the codes of each frame it reads (QR codes only) and the frame for the
/// preview. The program's camera is the platform camera (`KCameraSource`, its frames read by
/// `KFrameReader`); tests install a factory and feed codes. UI thread.
class VelmarQrCamera : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<VelmarQrCamera *(QObject *parent)>;
    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void pause() = 0;
    virtual void switchCamera() = 0;
    virtual void toggleTorch() = 0;
    [[nodiscard]] virtual VelmarCameraState state() const = 0;

    /// A new camera: the installed factory's, else the platform camera.
    [[nodiscard]] static VelmarQrCamera *make(QObject *parent);
    /// Replaces the factory (an empty one: the platform camera).
    static void setFactory(Factory factory);

Q_SIGNALS:
    void changed();
    /// The raw texts of the codes of one frame, in order (blank ones included).
    void codes(const QStringList &codes);
    void frame(const QImage &image);
};

/// The QR codes zxing-cpp reads in a picture (QR only), in order, blank ones included. Any
/// thread.
[[nodiscard]] QStringList velmarReadQrCodes(const QImage &image);

/// One of the scanner's round controls: a circle of 60 holding the icon at 28 with the label
/// (12, at most two lines) 8 below it, 104 wide. Highlighted: a white circle and a black icon;
/// else white at 0x33 with a white icon; the circle's colour moves over 200 ms and a press
/// ripples out from where it fell. Disabled it is drawn at 40%. Read out as one button named
/// by its label.
class VelmarRoundButton final : public QAbstractButton {
    Q_OBJECT
public:
    VelmarRoundButton(const QString &icon, const QString &label, QWidget *parent = nullptr);

    void setIconName(const QString &icon);
    void setHighlighted(bool on);
    [[nodiscard]] bool highlighted() const { return m_highlighted; }
    /// The circle's colour now (it moves for 200 ms after a change of highlight).
    [[nodiscard]] QColor circleColor() const { return m_circle; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_iconName;
    bool m_highlighted = false;
    QColor m_circle;
    QVariantAnimation *m_fade;
    QVariantAnimation *m_ripple;
    QPointF m_rippleAt;
};

/// The full-window scanner: the camera preview with the reticle, the aim hint and privacy note,
/// the light ("qr-torch"), "Read from image" ("qr-gallery") and camera switch ("qr-switch")
/// buttons, the close button ("qr-close-page") and, for a camera error, the error view. Each
/// value goes through the router: codes of the maker's products close the page with their
/// action; web links, texts and other URIs show the result sheet, whose "scan another" goes on
/// scanning (that value suppressed until another is handled) and whose other answers close the
/// page with nothing. A camera value repeated within 2 s (`KTimers::now`) is ignored. UI
/// thread; shown by `VelmarQrScanner::open` in a full-window overlay.
class VelmarQrScannerPage final : public QWidget {
    Q_OBJECT
public:
    VelmarQrScannerPage(QString lang, VelmarQrRouter router, bool testMode = false,
                        QWidget *parent = nullptr);
    ~VelmarQrScannerPage() override;

    /// Handles one value (camera or image); completes when its sheet, if any, answered.
    QCoro::Task<void> handleRawValue(QString text, bool fromImage = false);
    /// The application's state changed (also the entry tests call).
    void lifecycleChanged(Qt::ApplicationState state);
    /// Reads one picture from the photo library.
    QCoro::Task<void> pickFromGallery();

    [[nodiscard]] VelmarQrCamera *camera() const { return m_camera; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool closed() const { return m_closed; }
    /// The action the page closed with (none: closed without one, or still open).
    [[nodiscard]] const std::optional<VelmarQrAction> &result() const { return *m_result; }
    /// Shared with the opener, which reads it after the page is gone.
    [[nodiscard]] std::shared_ptr<std::optional<VelmarQrAction>> resultHolder() const
    {
        return m_result;
    }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void onCodes(const QStringList &codes);
    void updateControls();
    void placeHints();
    void showError();
    void finish(std::optional<VelmarQrAction> action);
    [[nodiscard]] bool ready() const;

    QString m_lang;
    VelmarQrStrings m_strings;
    VelmarQrRouter m_router;
    bool m_testMode;
    VelmarQrCamera *m_camera = nullptr;
    std::shared_ptr<std::optional<VelmarQrAction>> m_result;
    bool m_busy = false;
    bool m_closed = false;
    bool m_readingImage = false;
    bool m_wasBackgrounded = false;
    bool m_started = false;
    std::optional<QString> m_lastValue;
    qint64 m_lastSeenAt = 0;
    bool m_seenOnce = false;
    std::optional<QString> m_suppressedValue;
    QImage m_frame;

    QWidget *m_reticle = nullptr;
    QLabel *m_aim = nullptr;
    QLabel *m_privacy = nullptr;
    QWidget *m_controls = nullptr;
    VelmarRoundButton *m_torch = nullptr;
    VelmarRoundButton *m_gallery = nullptr;
    VelmarRoundButton *m_switch = nullptr;
    QWidget *m_error = nullptr;
    QWidget *m_reading = nullptr;
    QToolButton *m_closeButton = nullptr;
    QLabel *m_title = nullptr;
};
