#include "kits/qr_scanner/qr_scanner_page.h"

#include "core/detach.h"
#include "core/timers.h"
#include "kits/qr_scanner/qr_result_sheet.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/panes.h"
#include "ui/runtime/image_picker.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/scan/camera_source.h"
#include "ui/theme/icons.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace {

namespace qr_page {

/// The platform camera (`KCameraSource`) with its frames read for QR codes off the UI thread.
class PlatformQrCamera final : public VelmarQrCamera {
public:
    explicit PlatformQrCamera(QObject *parent)
        : VelmarQrCamera(parent), m_source(KCameraSource::make(this)),
          m_reader(new KFrameReader(this))
    {
        m_reader->setFormats(KCodeFormats::QrOnly);
        connect(m_source, &KCameraSource::frame, m_reader, &KFrameReader::offer);
        connect(m_reader, &KFrameReader::read, this,
                [this](const QImage &image, const QStringList &found) {
                    Q_EMIT frame(image);
                    if (!found.isEmpty())
                        Q_EMIT codes(found);
                });
        connect(m_source, &KCameraSource::statusChanged, this, &VelmarQrCamera::changed);
        connect(m_source, &KCameraSource::failed, this, &VelmarQrCamera::changed);
    }
    void start() override { m_source->start(m_facing); }
    void stop() override { m_source->stop(); }
    void pause() override { m_source->pause(); }
    void switchCamera() override
    {
        m_facing = m_facing == KCameraFacing::Back ? KCameraFacing::Front : KCameraFacing::Back;
        m_source->start(m_facing);
    }
    void toggleTorch() override
    {
        m_source->setTorch(m_source->status().torch != KCameraStatus::Torch::On);
    }
    [[nodiscard]] VelmarCameraState state() const override
    {
        const KCameraStatus s = m_source->status();
        VelmarCameraState out;
        out.initialized = s.initialized;
        out.running = s.running;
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

VelmarQrCamera::Factory &factory()
{
    static VelmarQrCamera::Factory current;
    return current;
}

const QColor kWhite = QColor(Qt::white);

QString whiteAt(double alpha)
{
    return KKitStyle::withAlpha(kWhite, alpha).name(QColor::HexArgb);
}

QToolButton *roundButton(const QString &name, const QString &icon, const QString &label)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setText(label);
    button->setAccessibleName(label);
    button->setIcon(KIcons::named(icon, kWhite));
    button->setIconSize(QSize(28, 28));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFixedWidth(104);
    button->setMinimumHeight(96);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace qr_page

} // namespace

VelmarQrCamera *VelmarQrCamera::make(QObject *parent)
{
    if (qr_page::factory())
        return qr_page::factory()(parent);
    return new qr_page::PlatformQrCamera(parent);
}

void VelmarQrCamera::setFactory(Factory factory)
{
    qr_page::factory() = std::move(factory);
}

QStringList velmarReadQrCodes(const QImage &image)
{
    return kReadCodes(image, KCodeFormats::QrOnly);
}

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
        m_frame = image;
        update();
    });
    connect(m_camera, &VelmarQrCamera::changed, this, [this] {
        showError();
        rebuildControls();
    });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &VelmarQrScannerPage::lifecycleChanged);

    m_reticle = new VelmarReticleOverlay(qr_page::kWhite, this);
    m_aim = new QLabel(m_strings.aimHint(), this);
    m_aim->setTextFormat(Qt::PlainText);
    m_aim->setAlignment(Qt::AlignCenter);
    m_aim->setWordWrap(true);
    m_aim->setFont(KKitStyle::font(16, QFont::DemiBold));
    m_aim->setStyleSheet(QStringLiteral("color:%1;").arg(qr_page::kWhite.name()));
    m_privacy = new QLabel(m_strings.privacyNote(), this);
    m_privacy->setTextFormat(Qt::PlainText);
    m_privacy->setAlignment(Qt::AlignCenter);
    m_privacy->setWordWrap(true);
    m_privacy->setFont(KKitStyle::font(12.5));
    m_privacy->setStyleSheet(QStringLiteral("color:%1;").arg(qr_page::whiteAt(0.7)));

    m_title = new QLabel(m_strings.title(), this);
    m_title->setObjectName(QStringLiteral("qr-page-title"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(KKitStyle::font(18, QFont::DemiBold));
    m_title->setStyleSheet(QStringLiteral("color:%1;").arg(qr_page::kWhite.name()));
    m_closeButton = new QToolButton(this);
    m_closeButton->setObjectName(QStringLiteral("qr-close-page"));
    m_closeButton->setIcon(KIcons::named(QStringLiteral("close"), qr_page::kWhite));
    m_closeButton->setIconSize(QSize(24, 24));
    m_closeButton->setAutoRaise(true);
    m_closeButton->setToolTip(m_strings.close().toHtmlEscaped());
    m_closeButton->setAccessibleName(m_strings.close());
    connect(m_closeButton, &QToolButton::clicked, this, [this] { finish(std::nullopt); });

    m_controls = new QWidget(this);
    m_controls->setObjectName(QStringLiteral("qr-controls"));
    m_controls->setStyleSheet(
        QStringLiteral("QToolButton{color:%1;background:transparent;border:none;font-size:12px;}"
                       "QToolButton:disabled{color:%2;}")
            .arg(qr_page::kWhite.name(), qr_page::whiteAt(0.4)));
    auto *row = new QHBoxLayout(m_controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);

    m_reading = new QWidget(this);
    m_reading->setObjectName(QStringLiteral("qr-reading"));
    m_reading->setAttribute(Qt::WA_StyledBackground);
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

    rebuildControls();
    showError();
}

VelmarQrScannerPage::~VelmarQrScannerPage() = default;

bool VelmarQrScannerPage::ready() const
{
    const VelmarCameraState s = m_camera->state();
    return s.initialized && s.running && s.error == VelmarCameraState::Error::None;
}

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
    if (m_frame.isNull() || m_error)
        return;
    // The preview covers the page.
    const QSizeF scaled = QSizeF(m_frame.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2,
                        scaled.width(), scaled.height());
    p.drawImage(target, m_frame);
}

void VelmarQrScannerPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeHints();
}

void VelmarQrScannerPage::placeHints()
{
    m_reticle->setGeometry(rect());
    const QRectF square = velmarReticleRect(size());
    const int w = width();
    m_aim->setGeometry(24, int(square.bottom()) + 20, std::max(0, w - 48),
                       m_aim->heightForWidth(std::max(1, w - 48)));
    m_privacy->setGeometry(32, int(square.bottom()) + 52, std::max(0, w - 64),
                           m_privacy->heightForWidth(std::max(1, w - 64)));
    m_closeButton->setGeometry(8, 8, 40, 40);
    m_title->setGeometry(56, 8, std::max(0, w - 64), 40);
    // Three buttons 104 wide, 16 apart (a layout not yet shown would report no size).
    const QSize controls(3 * 104 + 2 * 16, 100);
    m_controls->setGeometry((w - controls.width()) / 2, height() - 24 - controls.height(),
                            controls.width(), controls.height());
    if (m_error)
        m_error->setGeometry(rect());
    m_reading->setGeometry(rect());
    m_closeButton->raise();
    m_title->raise();
    m_controls->raise();
    m_reading->raise();
}

void VelmarQrScannerPage::rebuildControls()
{
    auto *row = static_cast<QHBoxLayout *>(m_controls->layout());
    while (QLayoutItem *item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const VelmarCameraState s = m_camera->state();
    const bool torchOn = s.torch == VelmarCameraState::Torch::On;
    QToolButton *torch = qr_page::roundButton(QStringLiteral("qr-torch"),
                                              torchOn ? QStringLiteral("flashlight_on")
                                                      : QStringLiteral("flashlight_off"),
                                              m_strings.torch());
    torch->setEnabled(ready() && s.torch != VelmarCameraState::Torch::Unavailable);
    torch->setCheckable(true);
    torch->setChecked(torchOn);
    connect(torch, &QToolButton::clicked, this, [this] { m_camera->toggleTorch(); });
    QToolButton *gallery = qr_page::roundButton(
        QStringLiteral("qr-gallery"), QStringLiteral("photo_library"), m_strings.gallery());
    gallery->setEnabled(!m_readingImage);
    connect(gallery, &QToolButton::clicked, this, [this] {
        kDetach(pickFromGallery(), QStringLiteral("reading a QR code from an image"));
    });
    QToolButton *flip = qr_page::roundButton(
        QStringLiteral("qr-switch"), QStringLiteral("cameraswitch"), m_strings.switchCamera());
    flip->setEnabled(ready() && (!s.cameraCount || *s.cameraCount >= 2));
    connect(flip, &QToolButton::clicked, this, [this] { m_camera->switchCamera(); });
    row->addWidget(torch);
    row->addWidget(gallery);
    row->addWidget(flip);
    placeHints();
}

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
    title->setFont(KKitStyle::font(18, QFont::DemiBold));
    title->setStyleSheet(QStringLiteral("color:%1;").arg(qr_page::kWhite.name()));
    column->addWidget(title);
    column->addSpacing(10);
    QString bodyText = denied        ? m_strings.permissionDeniedBody()
                       : unsupported ? m_strings.cameraUnsupported()
                                     : s.message;
    if (bodyText.isEmpty())
        bodyText = m_strings.cameraErrorTitle();
    auto *body = new QLabel(bodyText);
    body->setObjectName(QStringLiteral("qr-error-body"));
    body->setTextFormat(Qt::PlainText);
    body->setAlignment(Qt::AlignCenter);
    body->setWordWrap(true);
    body->setStyleSheet(QStringLiteral("color:%1;").arg(qr_page::whiteAt(0.7)));
    column->addWidget(body);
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

void VelmarQrScannerPage::onCodes(const QStringList &codes)
{
    for (const QString &code : codes) {
        if (!code.trimmed().isEmpty()) {
            kDetach(handleRawValue(code, false), QStringLiteral("handling a scanned code"));
            return;
        }
    }
}

QCoro::Task<void> VelmarQrScannerPage::handleRawValue(QString text, bool fromImage)
{
    if (m_busy || m_closed || !isVisible())
        co_return;
    if (!fromImage) {
        if (m_suppressedValue == text)
            co_return;
        const qint64 now = KTimers::now();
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
    const bool accepted = action.kind != VelmarQrKind::webLink &&
                          action.kind != VelmarQrKind::text && action.kind != VelmarQrKind::other;
    if (accepted) {
        m_busy = false;
        finish(action);
        co_return;
    }
    m_camera->pause();
    QPointer<VelmarQrScannerPage> guard(this);
    QCoro::Task<bool> sheet = showVelmarQrResultSheet(this, action, m_strings);
    const bool again = co_await std::move(sheet);
    if (!guard)
        co_return;
    m_busy = false;
    if (!isVisible() || m_closed)
        co_return;
    if (again) {
        m_suppressedValue = text;
        if (!m_testMode)
            m_camera->start();
        co_return;
    }
    finish(std::nullopt);
}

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
    if (!guard || !path)
        co_return;
    m_readingImage = true;
    m_reading->show();
    m_reading->raise();
    rebuildControls();
    const QString file = *path;
    QFuture<QStringList> reading =
        QtConcurrent::run([file] { return velmarReadQrCodes(QImage(file)); });
    const QStringList codes = co_await std::move(reading);
    if (!guard)
        co_return;
    m_readingImage = false;
    m_reading->hide();
    rebuildControls();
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
        m_wasBackgrounded = true;
        break;
    case Qt::ApplicationActive: {
        const bool wasBackgrounded = m_wasBackgrounded;
        m_wasBackgrounded = false;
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

void VelmarQrScannerPage::finish(std::optional<VelmarQrAction> action)
{
    if (m_closed)
        return;
    m_closed = true;
    m_camera->stop();
    *m_result = std::move(action);
    KOverlayHost::close(this, QVariant(true));
}
