/*
 * Shows the live camera picture behind a reticle and turns the first usable QR code, from a frame
 * or a picked image, into one result. The camera emits frame, codes and changed; changed makes the
 * page read state() again and refresh the error panel and the buttons. Codes from both sources
 * pass through handleRawValue, which either finishes with a product action or pauses the camera
 * and awaits the result sheet. m_busy blocks further codes while one is handled, and m_closed
 * marks a page that has already answered. finish stores the answer in the shared m_result before
 * it closes the overlay.
 */
#include "kits/qr_scanner/qr_scanner_page.h"

#include "core/detach.h"
#include "core/timers.h"
#include "kits/qr_scanner/qr_result_sheet.h"
#include "kits/qr_scanner/qr_scanner_type.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/panes.h"
#include "ui/runtime/image_picker.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/scan/camera_source.h"
#include "ui/theme/icons.h"
#include "ui/timers/app_lifecycle.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace {

namespace qr_page {

/// The platform camera (`KCameraSource`) with its frames read for QR codes off the UI thread.
class PlatformQrCamera final : public VelmarQrCamera {
public:
    // The source and the reader are chained: each source frame is offered to the reader, and the
    // page sees the images that the reader hands back. Both QObjects are created with this camera
    // as parent.
    explicit PlatformQrCamera(QObject *parent)
        : VelmarQrCamera(parent), m_source(KCameraSource::make(this)),
          m_reader(new KFrameReader(this))
    {
        m_reader->setFormats(KCodeFormats::QrOnly);
        connect(m_source, &KCameraSource::frame, m_reader, &KFrameReader::offer);
        connect(m_reader, &KFrameReader::read, this,
                [this](const QImage &image, const QStringList &found) {
                    // The image goes out before its codes, so the page already holds the matching
                    // frame when a code opens the sheet over it.
                    Q_EMIT frame(image);
                    if (!found.isEmpty())
                        Q_EMIT codes(found);
                });
        // A status change and a failure collapse into the same signal without data; the listener
        // has to ask state() what happened.
        connect(m_source, &KCameraSource::statusChanged, this, &VelmarQrCamera::changed);
        connect(m_source, &KCameraSource::failed, this, &VelmarQrCamera::changed);
    }
    void start() override { m_source->start(m_facing); }
    void stop() override { m_source->stop(); }
    void pause() override { m_source->pause(); }
    void switchCamera() override
    {
        // The facing is remembered, so a later start(), for example after the application comes
        // back, reopens the camera the user switched to and not the back one.
        m_facing = m_facing == KCameraFacing::Back ? KCameraFacing::Front : KCameraFacing::Back;
        m_source->start(m_facing);
    }
    void toggleTorch() override
    {
        // Off and Unavailable both lead to a request for on; the page keeps its torch button
        // disabled while the torch is Unavailable.
        m_source->setTorch(m_source->status().torch != KCameraStatus::Torch::On);
    }
    [[nodiscard]] VelmarCameraState state() const override
    {
        // Works on one copy of the source's status, so all fields of the result belong to the same
        // moment.
        const KCameraStatus s = m_source->status();
        VelmarCameraState out;
        out.initialized = s.initialized;
        out.running = s.running;
        // Whatever is neither On nor Off becomes Unavailable, which disables the page's torch
        // button.
        out.torch = s.torch == KCameraStatus::Torch::On    ? VelmarCameraState::Torch::On
                    : s.torch == KCameraStatus::Torch::Off ? VelmarCameraState::Torch::Off
                                                           : VelmarCameraState::Torch::Unavailable;
        out.cameraCount = s.cameraCount;
        out.error = s.error == KCameraStatus::Error::PermissionDenied
                        ? VelmarCameraState::Error::PermissionDenied
                    : s.error == KCameraStatus::Error::Unsupported
                        ? VelmarCameraState::Error::Unsupported
                    : s.error == KCameraStatus::Error::Other ? VelmarCameraState::Error::Other
                                                             : VelmarCameraState::Error::None;
        out.message = s.message;
        return out;
    }

private:
    KCameraSource *m_source;
    KFrameReader *m_reader;
    KCameraFacing m_facing = KCameraFacing::Back;
};

// Holds the installed factory in a function-local static, which is built on the first call and so
// can be used at any point of start-up. An empty function means the platform camera.
VelmarQrCamera::Factory &factory()
{
    static VelmarQrCamera::Factory current;
    return current;
}

const QColor kWhite = QColor(Qt::white);

// White at the given opacity as a "#AARRGGBB" string, the form in which a style sheet takes a
// colour with alpha.
QString whiteAt(double alpha)
{
    return KKitStyle::withAlpha(kWhite, alpha).name(QColor::HexArgb);
}

} // namespace qr_page

} // namespace

// The installed factory wins over the platform camera. The parent is passed on in both cases; the
// page passes itself.
VelmarQrCamera *VelmarQrCamera::make(QObject *parent)
{
    if (qr_page::factory())
        return qr_page::factory()(parent);
    return new qr_page::PlatformQrCamera(parent);
}

// Affects pages opened afterwards, since a page makes its camera once, in its constructor. An
// empty factory brings the platform camera back.
void VelmarQrCamera::setFactory(Factory factory)
{
    qr_page::factory() = std::move(factory);
}

namespace {
namespace qr_round {
constexpr int kWidth = 104;
constexpr int kCircle = 60;
constexpr int kIcon = 28;
constexpr int kGap = 8;
constexpr int kFadeMs = 200;
constexpr int kRippleMs = 300;

// Solid white when highlighted, else white at 0x33 / 255 = 51 / 255 = 0.2 opacity. The icon turns
// black on the solid circle to stay visible.
QColor circleFor(bool highlighted)
{
    return highlighted ? qr_page::kWhite : KKitStyle::withAlpha(qr_page::kWhite, 0x33 / 255.0);
}

QFont labelFont()
{
    return KKitStyle::font(qr_scanner_type::kLabelFontPx);
}
} // namespace qr_round
} // namespace

VelmarRoundButton::VelmarRoundButton(const QString &icon, const QString &label, QWidget *parent)
    : QAbstractButton(parent), m_iconName(icon), m_circle(qr_round::circleFor(false)),
      m_fade(new QVariantAnimation(this)), m_ripple(new QVariantAnimation(this))
{
    setText(label);
    setAccessibleName(label);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(qr_round::labelFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_fade->setDuration(qr_round::kFadeMs);
    // The animated value is stored in m_circle, so the painted colour and the starting point of
    // the next fade are the same.
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_circle = value.value<QColor>();
        update();
    });
    m_ripple->setDuration(qr_round::kRippleMs);
    m_ripple->setStartValue(0.0);
    m_ripple->setEndValue(1.0);
    connect(m_ripple, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // The ripple is painted only while its animation runs, so one more repaint after the end
    // clears it.
    connect(m_ripple, &QVariantAnimation::finished, this, [this] { update(); });
}

void VelmarRoundButton::setIconName(const QString &icon)
{
    if (icon == m_iconName)
        return;
    m_iconName = icon;
    update();
}

// Does nothing when the state is unchanged, because updateControls calls this at every camera
// change and would otherwise restart the fade each time.
void VelmarRoundButton::setHighlighted(bool on)
{
    if (on == m_highlighted)
        return;
    m_highlighted = on;
    m_fade->stop();
    // Starts from the colour shown now, not from the old state's colour, so a reversal in the
    // middle of the 200 ms fade does not jump.
    m_fade->setStartValue(m_circle);
    m_fade->setEndValue(qr_round::circleFor(on));
    m_fade->start();
}

// Reserves two label lines even for a short label: 104 wide and 60 + 8 + two line spacings high.
// The buttons therefore share one height, which lets placeHints size the whole row from the torch
// button alone.
QSize VelmarRoundButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {qr_round::kWidth, qr_round::kCircle + qr_round::kGap + 2 * metrics.lineSpacing()};
}

// The ripple starts where the mouse was pressed and restarts on a new press. Activation by
// keyboard does not pass here and so shows no ripple.
void VelmarRoundButton::mousePressEvent(QMouseEvent *event)
{
    QAbstractButton::mousePressEvent(event);
    if (isEnabled() && event->button() == Qt::LeftButton) {
        m_rippleAt = event->position();
        m_ripple->stop();
        m_ripple->start();
    }
}

void VelmarRoundButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

// Paints in layers: circle, ripple, focus ring, icon, label. The opacity set at the start applies
// to all of them, so a disabled button is dimmed to 0.4 as a whole.
void VelmarRoundButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isEnabled() ? 1.0 : 0.4);
    const QRectF circle((width() - qr_round::kCircle) / 2.0, 0, qr_round::kCircle,
                        qr_round::kCircle);
    p.setPen(Qt::NoPen);
    p.setBrush(m_circle);
    p.drawEllipse(circle);
    if (m_ripple->state() == QAbstractAnimation::Running) {
        const double t = m_ripple->currentValue().toDouble();
        QPainterPath clip;
        clip.addEllipse(circle);
        p.save();
        // The ripple grows beyond the circle, and a press on the label starts it outside; the clip
        // keeps it within the circle.
        p.setClipPath(clip);
        const QColor ink = m_highlighted ? QColor(Qt::black) : qr_page::kWhite;
        // The ink fades as the ripple grows: at t = 0.5 the radius is 30 and the opacity 0.12, at
        // t = 1 the radius is 60 and the opacity 0.
        p.setBrush(KKitStyle::withAlpha(ink, 0.24 * (1.0 - t)));
        const double radius = qr_round::kCircle * t;
        p.drawEllipse(m_rippleAt, radius, radius);
        p.restore();
    }
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(qr_page::kWhite, 2));
        // The focus ring lies 3 outside the circle. Since the circle touches the widget's top
        // edge, the ring's topmost part is cut off by that edge.
        p.drawEllipse(circle.adjusted(-3, -3, 3, 3));
        p.setPen(Qt::NoPen);
    }
    const QColor iconColour = m_highlighted ? QColor(Qt::black) : qr_page::kWhite;
    const QPixmap icon =
        KIcons::pixmap(m_iconName, qr_round::kIcon, iconColour, devicePixelRatioF());
    const QPointF iconAt(circle.center().x() - qr_round::kIcon / 2.0,
                         circle.center().y() - qr_round::kIcon / 2.0);
    p.drawPixmap(iconAt, icon);
    // The label: centred, at most two lines, the second elided.
    const QFontMetrics metrics(font());
    const int top = qr_round::kCircle + qr_round::kGap;
    p.setPen(qr_page::kWhite);
    p.setFont(font());
    // The layout serves only to find the line breaks; the lines themselves are drawn below with
    // drawText.
    QTextLayout layout(text(), font());
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (int i = 0; i < 2; ++i) {
        // An invalid line means that the text is used up, so a short label ends with one entry and
        // an empty one with none.
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width has to be set before textStart and textLength are read, because it decides
        // where the line ends.
        line.setLineWidth(width());
        const QString part = text().mid(line.textStart(), line.textLength());
        // When text is left after the second line, everything from that line's start is elided to
        // the width, so the ellipsis stands for the third line and beyond. Text that fits in two
        // lines is only trimmed of the space at the break.
        if (i == 1 && line.textStart() + line.textLength() < text().size())
            lines.append(metrics.elidedText(text().mid(line.textStart()), Qt::ElideRight, width()));
        else
            lines.append(part.trimmed());
    }
    layout.endLayout();
    for (int i = 0; i < lines.size(); ++i) {
        const QRect row(0, top + i * metrics.lineSpacing(), width(), metrics.lineSpacing());
        p.drawText(row, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, lines[i]);
    }
}

// Called on a worker thread by pickFromGallery, so it must not touch widgets or page state.
QStringList velmarReadQrCodes(const QImage &image)
{
    return kReadCodes(image, KCodeFormats::QrOnly);
}

// Builds every child first and calls updateControls and showError last, because these reach
// placeHints, which uses all the children. The camera is created here but started in showEvent.
VelmarQrScannerPage::VelmarQrScannerPage(QString lang, VelmarQrRouter router, bool testMode,
                                         QWidget *parent)
    : QWidget(parent), m_lang(std::move(lang)), m_strings(VelmarQrStrings::forLanguage(m_lang)),
      m_router(std::move(router)), m_testMode(testMode),
      m_result(std::make_shared<std::optional<VelmarQrAction>>())
{
    setObjectName(QStringLiteral("qr-scanner-page"));
    m_camera = VelmarQrCamera::make(this);
    connect(m_camera, &VelmarQrCamera::codes, this, &VelmarQrScannerPage::onCodes);
    connect(m_camera, &VelmarQrCamera::frame, this, [this](const QImage &image) {
        // QImage shares its pixels, so keeping the latest frame for paintEvent costs no pixel copy
        // here.
        m_frame = image;
        update();
    });
    // showError comes first because updateControls ends in placeHints, which lays out the error
    // panel if there is one and raises the controls above it.
    connect(m_camera, &VelmarQrCamera::changed, this, [this] {
        showError();
        updateControls();
    });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &VelmarQrScannerPage::lifecycleChanged);
    // A minimised or hidden window is a hidden application: the camera goes (as it does when
    // the application loses the focus) and comes back when the window does.
    auto *lifecycle = new KAppLifecycle(this);
    connect(lifecycle, &KAppLifecycle::activeChanged, this, [this](bool active) {
        if (!active) {
            // Both states are sent because they do different work in lifecycleChanged: Inactive
            // stops the camera, while Hidden only records that the application was in the
            // background.
            lifecycleChanged(Qt::ApplicationInactive);
            lifecycleChanged(Qt::ApplicationHidden);
        } else if (QGuiApplication::applicationState() == Qt::ApplicationActive) {
            lifecycleChanged(Qt::ApplicationActive);
        }
    });

    m_reticle = new VelmarReticleOverlay(qr_page::kWhite, this);
    m_aim = new QLabel(m_strings.aimHint(), this);
    // Plain text is forced on the labels because QLabel otherwise guesses the format and could
    // render a text as markup.
    m_aim->setTextFormat(Qt::PlainText);
    m_aim->setAlignment(Qt::AlignCenter);
    m_aim->setWordWrap(true);
    m_aim->setFont(KKitStyle::font(qr_scanner_type::kVelmarQrScannerPageAimPx, QFont::DemiBold));
    m_aim->setStyleSheet(QStringLiteral("color:%1;").arg(qr_page::kWhite.name()));
    m_privacy = new QLabel(m_strings.privacyNote(), this);
    m_privacy->setTextFormat(Qt::PlainText);
    m_privacy->setAlignment(Qt::AlignCenter);
    m_privacy->setWordWrap(true);
    m_privacy->setFont(KKitStyle::font(qr_scanner_type::kVelmarQrScannerPagePrivacyPx));
    m_privacy->setStyleSheet(QStringLiteral("color:%1;").arg(qr_page::whiteAt(0.7)));

    m_title = new QLabel(m_strings.title(), this);
    m_title->setObjectName(QStringLiteral("qr-page-title"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(
        KKitStyle::font(qr_scanner_type::kVelmarQrScannerPageTitlePx, QFont::DemiBold));
    m_title->setStyleSheet(QStringLiteral("color:%1;").arg(qr_page::kWhite.name()));
    m_closeButton = new QToolButton(this);
    m_closeButton->setObjectName(QStringLiteral("qr-close-page"));
    m_closeButton->setIcon(KIcons::named(QStringLiteral("close"), qr_page::kWhite));
    m_closeButton->setIconSize(QSize(24, 24));
    m_closeButton->setAutoRaise(true);
    m_closeButton->setToolTip(m_strings.close().toHtmlEscaped());
    m_closeButton->setAccessibleName(m_strings.close());
    // Closing by the button answers with no action, the same as closing the result sheet.
    connect(m_closeButton, &QToolButton::clicked, this, [this] { finish(std::nullopt); });

    m_controls = new QWidget(this);
    m_controls->setObjectName(QStringLiteral("qr-controls"));
    auto *row = new QHBoxLayout(m_controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    m_torch = new VelmarRoundButton(QStringLiteral("flashlight_off"), m_strings.torch());
    m_torch->setObjectName(QStringLiteral("qr-torch"));
    // The button only asks the camera; its icon and highlight follow when changed arrives and
    // updateControls reads the real torch state.
    connect(m_torch, &QAbstractButton::clicked, this, [this] { m_camera->toggleTorch(); });
    m_gallery = new VelmarRoundButton(QStringLiteral("photo_library"), m_strings.gallery());
    m_gallery->setObjectName(QStringLiteral("qr-gallery"));
    connect(m_gallery, &QAbstractButton::clicked, this, [this] {
        kDetach(pickFromGallery(), QStringLiteral("reading a QR code from an image"));
    });
    m_switch = new VelmarRoundButton(QStringLiteral("cameraswitch"), m_strings.switchCamera());
    m_switch->setObjectName(QStringLiteral("qr-switch"));
    connect(m_switch, &QAbstractButton::clicked, this, [this] { m_camera->switchCamera(); });
    row->addWidget(m_torch, 0, Qt::AlignTop);
    row->addWidget(m_gallery, 0, Qt::AlignTop);
    row->addWidget(m_switch, 0, Qt::AlignTop);

    m_reading = new QWidget(this);
    m_reading->setObjectName(QStringLiteral("qr-reading"));
    m_reading->setAttribute(Qt::WA_StyledBackground);
    // The id selector limits the translucent background to the cover itself, while the QLabel rule
    // colours the text inside it.
    m_reading->setStyleSheet(
        QStringLiteral("QWidget#qr-reading{background:%1;}QLabel{color:%2;}")
            .arg(KKitStyle::withAlpha(QColor(Qt::black), 0x88 / 255.0).name(QColor::HexArgb),
                 qr_page::kWhite.name()));
    auto *readingColumn = new QVBoxLayout(m_reading);
    readingColumn->addStretch(1);
    auto *spinner = new KLoading(32, qr_page::kWhite);
    spinner->setFixedSize(32, 32);
    readingColumn->addWidget(spinner, 0, Qt::AlignHCenter);
    readingColumn->addSpacing(12);
    auto *readingText = new QLabel(m_strings.readingImage());
    readingText->setTextFormat(Qt::PlainText);
    readingText->setAlignment(Qt::AlignCenter);
    readingColumn->addWidget(readingText);
    readingColumn->addStretch(1);
    m_reading->hide();

    updateControls();
    showError();
}

VelmarQrScannerPage::~VelmarQrScannerPage() = default;

bool VelmarQrScannerPage::ready() const
{
    const VelmarCameraState s = m_camera->state();
    return s.initialized && s.running && s.error == VelmarCameraState::Error::None;
}

// A later show does not start the camera again; from then on lifecycleChanged, the retry button
// and the result sheet's answer restart it.
void VelmarQrScannerPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        m_camera->start();
    }
}

void VelmarQrScannerPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // Without a frame, or under the error panel, the page stays black.
    if (m_frame.isNull() || m_error)
        return;
    // The preview covers the page.
    const QSizeF scaled = QSizeF(m_frame.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    // The enlarged frame is centred and its overflow cut. A 1280 × 720 frame on a 400 × 800 page
    // scales by 800 / 720 to about 1422 × 800, so the target starts at x ≈ -511.
    const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2,
                        scaled.width(), scaled.height());
    p.drawImage(target, m_frame);
}

void VelmarQrScannerPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeHints();
}

// Places all children by hand from the page size and restores their stacking. It runs after a
// resize, at every control update and when an error panel appears.
void VelmarQrScannerPage::placeHints()
{
    m_reticle->setGeometry(rect());
    const QRectF square = velmarReticleRect(size());
    const int w = width();
    // The texts hang from the reticle's lower edge: on a 400 × 800 page the square is 280 wide
    // with its bottom at 508, so the hint starts at 528 and the privacy note at 560. The max calls
    // keep a very narrow page from giving a negative width.
    m_aim->setGeometry(24, int(square.bottom()) + 20, std::max(0, w - 48),
                       m_aim->heightForWidth(std::max(1, w - 48)));
    m_privacy->setGeometry(32, int(square.bottom()) + 52, std::max(0, w - 64),
                           m_privacy->heightForWidth(std::max(1, w - 64)));
    m_closeButton->setGeometry(8, 8, 40, 40);
    m_title->setGeometry(56, 8, std::max(0, w - 64), 40);
    // Three buttons 104 wide, 16 apart (a layout not yet shown would report no size).
    const QSize controls(3 * 104 + 2 * 16, m_torch->sizeHint().height());
    // The row is 3 × 104 + 2 × 16 = 344 wide, so on a page 400 wide it starts at x = 28; its lower
    // edge stays 24 above the page's.
    m_controls->setGeometry((w - controls.width()) / 2, height() - 24 - controls.height(),
                            controls.width(), controls.height());
    if (m_error)
        m_error->setGeometry(rect());
    m_reading->setGeometry(rect());
    // The last one raised is on top. The close button, title and controls must rise above a newly
    // made error panel, and the reading cover above them all, so that it takes the clicks while an
    // image is read.
    m_closeButton->raise();
    m_title->raise();
    m_controls->raise();
    m_reading->raise();
}

void VelmarQrScannerPage::updateControls()
{
    const VelmarCameraState s = m_camera->state();
    const bool torchOn = s.torch == VelmarCameraState::Torch::On;
    m_torch->setIconName(torchOn ? QStringLiteral("flashlight_on")
                                 : QStringLiteral("flashlight_off"));
    m_torch->setHighlighted(torchOn);
    m_torch->setEnabled(ready() && s.torch != VelmarCameraState::Torch::Unavailable);
    m_gallery->setEnabled(!m_readingImage);
    // An unknown camera count keeps the switch enabled; only a known count below two disables it.
    m_switch->setEnabled(ready() && (!s.cameraCount || *s.cameraCount >= 2));
    placeHints();
}

// Rebuilds the error panel from the camera's state instead of updating it. Without an error the
// panel goes and the reticle and hints return; with one they are hidden. m_error being non-null
// also tells paintEvent to leave out the preview.
void VelmarQrScannerPage::showError()
{
    const VelmarCameraState s = m_camera->state();
    if (s.error == VelmarCameraState::Error::None) {
        delete m_error;
        m_error = nullptr;
        m_reticle->show();
        m_aim->show();
        m_privacy->show();
        return;
    }
    delete m_error;
    m_reticle->hide();
    m_aim->hide();
    m_privacy->hide();
    m_error = new QWidget(this);
    m_error->setObjectName(QStringLiteral("qr-camera-error"));
    m_error->setAttribute(Qt::WA_StyledBackground);
    m_error->setStyleSheet(QStringLiteral("QWidget#qr-camera-error{background:%1;}")
                               .arg(QColor(KTone::kSlate900).name()));
    auto *column = new QVBoxLayout(m_error);
    // The bottom margin of 160 keeps the centred content clear of the button row, which is still
    // shown over the panel.
    column->setContentsMargins(32, 32, 32, 160);
    column->addStretch(1);
    const bool denied = s.error == VelmarCameraState::Error::PermissionDenied;
    const bool unsupported = s.error == VelmarCameraState::Error::Unsupported;
    auto *icon = new QLabel;
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(
        KIcons::pixmap(denied ? QStringLiteral("no_photography") : QStringLiteral("videocam_off"),
                       56, KKitStyle::withAlpha(qr_page::kWhite, 0.7), devicePixelRatioF()));
    column->addWidget(icon);
    column->addSpacing(16);
    auto *title =
        new QLabel(denied ? m_strings.permissionDeniedTitle() : m_strings.cameraErrorTitle());
    title->setObjectName(QStringLiteral("qr-error-title"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setFont(KKitStyle::font(qr_scanner_type::kShowErrorTitlePx, QFont::DemiBold));
    title->setStyleSheet(QStringLiteral("color:%1;").arg(qr_page::kWhite.name()));
    column->addWidget(title);
    column->addSpacing(10);
    QString bodyText = denied        ? m_strings.permissionDeniedBody()
                       : unsupported ? m_strings.cameraUnsupported()
                                     : s.message;
    // The camera may report an error without a message; the title's text then fills the body.
    if (bodyText.isEmpty())
        bodyText = m_strings.cameraErrorTitle();
    auto *body = new QLabel(bodyText);
    body->setObjectName(QStringLiteral("qr-error-body"));
    body->setTextFormat(Qt::PlainText);
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    body->setStyleSheet(QStringLiteral("color:%1;").arg(qr_page::whiteAt(0.7)));
    column->addWidget(body);
    // An unsupported camera gets no retry button; a denied permission and other errors do.
    if (!unsupported) {
        column->addSpacing(20);
        auto *retry = new QPushButton(KIcons::named(QStringLiteral("refresh"), qr_page::kWhite),
                                      m_strings.retry());
        retry->setObjectName(QStringLiteral("qr-retry"));
        retry->setStyleSheet(
            QStringLiteral("QPushButton{color:%1;border:1px solid %2;border-radius:8px;"
                           "padding:8px 16px;background:transparent;}")
                .arg(qr_page::kWhite.name(), qr_page::whiteAt(0.54)));
        connect(retry, &QPushButton::clicked, this, [this] {
            m_camera->stop();
            m_camera->start();
        });
        column->addWidget(retry, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    m_error->show();
    placeHints();
}

// Takes the first code that is not blank and ignores the rest of the frame, so a picture with
// several codes leads to one result.
void VelmarQrScannerPage::onCodes(const QStringList &codes)
{
    for (const QString &code : codes) {
        if (!code.trimmed().isEmpty()) {
            kDetach(handleRawValue(code, false), QStringLiteral("handling a scanned code"));
            return;
        }
    }
}

// Decides what one code leads to. The text is taken by value because the coroutine is still using
// it after the sheet's answer, when the caller's list may be gone. Codes from an image skip the
// repeat checks, since the user picked that image on purpose.
QCoro::Task<void> VelmarQrScannerPage::handleRawValue(QString text, bool fromImage)
{
    if (m_busy || m_closed || !isVisible())
        co_return;
    if (!fromImage) {
        // After "scan another" the same code is ignored without a time limit, until a different
        // code or an image's code gets past these checks and resets it.
        if (m_suppressedValue == text)
            co_return;
        const qint64 now = KTimers::now();
        // The camera reports the same code frame after frame. One handled at 10000 is skipped at
        // 11500 and handled again at 12000, because the window counts from the last handling and a
        // skipped sighting does not extend it.
        if (m_seenOnce && m_lastValue == text && now - m_lastSeenAt < 2000)
            co_return;
        m_lastValue = text;
        m_lastSeenAt = now;
        m_seenOnce = true;
    }
    m_suppressedValue.reset();
    m_busy = true;
    const VelmarQrAction action = m_router.parse(text);
    VelmarScanFeedback::success();
    // Product codes finish the page at once; web links, texts and other URIs go to the sheet, so
    // the user sees them before anything happens.
    const bool accepted = action.kind != VelmarQrKind::webLink &&
                          action.kind != VelmarQrKind::text && action.kind != VelmarQrKind::other;
    if (accepted) {
        m_busy = false;
        finish(action);
        co_return;
    }
    m_camera->pause();
    // The page can be destroyed while the sheet is open, so the guard is checked after the await,
    // before any member is touched.
    QPointer<VelmarQrScannerPage> guard(this);
    QCoro::Task<bool> sheet = showVelmarQrResultSheet(this, action, m_strings);
    const bool again = co_await std::move(sheet);
    if (!guard)
        co_return;
    m_busy = false;
    // The page may have been closed or hidden meanwhile; then the answer is dropped and the camera
    // stays as it is.
    if (!isVisible() || m_closed)
        co_return;
    if (again) {
        // Set before the camera restarts, or the code still in view would open the same sheet
        // again.
        m_suppressedValue = text;
        if (!m_testMode)
            m_camera->start();
        co_return;
    }
    finish(std::nullopt);
}

// Picks an image, reads it on a worker thread and hands its first non-blank code to
// handleRawValue. The guard is checked after each await that is followed by use of the page.
QCoro::Task<void> VelmarQrScannerPage::pickFromGallery()
{
    QPointer<VelmarQrScannerPage> guard(this);
    KImagePicker picker;
    std::optional<QString> path;
    try {
        QCoro::Task<std::optional<QString>> picking = picker.pick(this, KImageSource::Library);
        path = co_await std::move(picking);
    } catch (...) {
        if (guard)
            KSnackBar::show(this, m_strings.galleryUnsupported());
        co_return;
    }
    // No path means that nothing was picked, which ends quietly without a message.
    if (!guard || !path)
        co_return;
    // updateControls reads this flag to disable the gallery button, so it has to be set before
    // that call and cleared before the one after the reading.
    m_readingImage = true;
    m_reading->show();
    m_reading->raise();
    updateControls();
    const QString file = *path;
    QFuture<QStringList> reading =
        QtConcurrent::run([file] { return velmarReadQrCodes(QImage(file)); });
    const QStringList codes = co_await std::move(reading);
    if (!guard)
        co_return;
    m_readingImage = false;
    m_reading->hide();
    updateControls();
    for (const QString &code : codes) {
        if (!code.trimmed().isEmpty()) {
            QCoro::Task<void> handling = handleRawValue(code, true);
            co_await std::move(handling);
            co_return;
        }
    }
    VelmarScanFeedback::failure();
    KSnackBar::show(this, m_strings.noQrInImage());
}

// Stops the camera when the application loses focus and restarts it on return. A closed page and
// test mode ignore all of this.
void VelmarQrScannerPage::lifecycleChanged(Qt::ApplicationState state)
{
    if (m_closed || m_testMode)
        return;
    const VelmarCameraState s = m_camera->state();
    const bool denied = s.error == VelmarCameraState::Error::PermissionDenied;
    switch (state) {
    case Qt::ApplicationInactive:
        if (s.initialized && !denied)
            m_camera->stop();
        break;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
        // Hidden and Suspended do not stop the camera themselves; they only set the flag that the
        // next Active reads.
        m_wasBackgrounded = true;
        break;
    case Qt::ApplicationActive: {
        const bool wasBackgrounded = m_wasBackgrounded;
        m_wasBackgrounded = false;
        // While a code is handled the sheet is open and the camera stays off; handleRawValue
        // restarts it if the user scans on. The background flag has been cleared by then all the
        // same.
        if (m_busy)
            break;
        if (s.initialized && !denied)
            m_camera->start();
        else if (denied && wasBackgrounded)
            m_camera->start();
        break;
    }
    }
}

// Ends the page once: the first call wins and later ones return at once. m_closed is set before
// the camera stops, so a code or state change arriving during the stop finds the page closed.
void VelmarQrScannerPage::finish(std::optional<VelmarQrAction> action)
{
    if (m_closed)
        return;
    m_closed = true;
    m_camera->stop();
    *m_result = std::move(action);
    // The overlay gets a plain true; the action itself travels through m_result, which therefore
    // has to be written before this call.
    KOverlayHost::close(this, QVariant(true));
}
