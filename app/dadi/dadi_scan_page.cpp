/*
 * Shows a full-window page that takes one code from a camera, a 2D reader or a typed field and
 * hands it back to the coroutine that opened it. Camera frames run from the source through the
 * frame reader to `DadiCameraView::received`, whose `detected` signal joins the reader callback
 * and the manual field in `DadiQrScanPage::finish`. That method normalizes the text, accepts the
 * first usable code and closes the overlay, which resumes `scanQr`. Camera side and input mode are
 * kept in `DadiQrCamera` when an instance exists, while the keyboard inset and the list of open
 * pages are shared by the pages of the process.
 */
#include "dadi/dadi_scan_page.h"

#include "core/scan_normalize.h"
#include "dadi/dadi_device_texts.h"
#include "dadi/dadi_look.h"
#include "dadi/dadi_theme.h"
#include "dadi/dadi_type.h"
#include "ui/runtime/overlay_host.h"
#include "ui/scan/hid_scan_button.h"
#include "ui/scan/hid_scan_target.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr QColor kScanTealBorder = DadiTokens::kRoutine.line;
constexpr QColor kScanRed = KRole::kDangerStrong;
// Page height under which an open on-screen keyboard switches the page to its compact layout; a
// height of exactly 560 still gets the normal one.
constexpr int kScanCompactBelow = 560;

// Returned by reference because `setKeyboardInset` writes through it. The value outlives a page,
// so one opened while the keyboard is up starts with the right layout.
int &scanKeyboardInset()
{
    static int inset = 0;
    return inset;
}

// Pages add themselves at the end of their constructor and leave in their destructor. The guarded
// pointers turn null if a page goes away, so a reader of the list has to test them.
QList<QPointer<DadiQrScanPage>> &scanOpenPages()
{
    static QList<QPointer<DadiQrScanPage>> pages;
    return pages;
}

QFont scanFont(const QFont &base, int px, QFont::Weight weight)
{
    QFont font = base;
    font.setPixelSize(KTheme::px(px));
    font.setWeight(weight);
    return font;
}

// A plain widget does not paint its palette's window colour by itself, so the fill flag and the
// colour have to be set together.
void scanFill(QWidget *widget, const QColor &color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

} // namespace

QLabel *dadiDeviceLabel(const QString &text, int px, QFont::Weight weight, const QColor &color,
                        QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Plain text keeps a title, hint or error that contains "<" or "&" from being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setFont(scanFont(label->font(), px, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// ---- The camera picture.

DadiCameraView::DadiCameraView(const DadiS &texts, DadiFacing facing, QString hint, QWidget *parent)
    : QWidget(parent), m_deniedText(texts.cameraDenied()), m_hint(std::move(hint)),
      m_facing(facing), m_source(KCameraSource::make(this)), m_reader(new KFrameReader(this))
{
    setObjectName(QStringLiteral("dadi-scan-camera"));
    // Qt does not clear the background for this widget any more, so `paintEvent` must cover the
    // whole rectangle on every path; its black fill does that first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_source, &KCameraSource::frame, m_reader, &KFrameReader::offer);
    connect(m_source, &KCameraSource::failed, this, [this] {
        // The last picture is dropped along with the flag, so a later switch of camera starts from
        // black and not from a stale image.
        m_denied = true;
        m_picture = QImage();
        update();
    });
    connect(m_reader, &KFrameReader::read, this, &DadiCameraView::received);
    // Started after the connections are made, so a failure reported during the start itself still
    // reaches the handler above.
    m_source->start(m_facing);
}

DadiCameraView::~DadiCameraView()
{
    // Both connections are cut before the stop, so a frame or failure emitted while stopping
    // reaches neither the dying view nor its reader.
    m_source->disconnect(this);
    m_source->disconnect(m_reader);
    m_source->stop();
}

void DadiCameraView::switchFacing()
{
    m_facing = m_facing == DadiFacing::Front ? DadiFacing::Back : DadiFacing::Front;
    // A failure belongs to the camera that was tried, so the message is cleared to give the other
    // one its chance; if that fails too, the flag comes back.
    m_denied = false;
    m_source->start(m_facing);
    update();
}

// Takes the picture and the codes separately, since a delivery with a null image keeps the old
// picture but may still carry codes. The first code that is not blank wins: from " ", "A1", "B2"
// it emits "A1" and drops "B2". The code goes out untrimmed, as `finish` does the normalizing.
void DadiCameraView::received(const QImage &image, const QStringList &codes)
{
    if (!image.isNull()) {
        m_picture = image;
        update();
    }
    for (const QString &code : codes) {
        if (!code.trimmed().isEmpty()) {
            Q_EMIT detected(code);
            // Returns straight after the signal, because the receiver may already have closed the
            // page that holds this view.
            return;
        }
    }
}

void DadiCameraView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::black);
    const QRectF area = rect();
    // The message replaces everything else: picture, aiming frame and hint are skipped.
    if (m_denied) {
        painter.setPen(Qt::white);
        painter.setFont(scanFont(font(), dadi_type::kScanPageDeniedPx, QFont::DemiBold));
        painter.drawText(area.adjusted(24, 24, -24, -24), Qt::AlignCenter | Qt::TextWordWrap,
                         m_deniedText);
        return;
    }
    if (!m_picture.isNull()) {
        // Scaled to cover the area, centred.
        const QSizeF size =
            QSizeF(m_picture.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        // The part that sticks out is cut off evenly on both sides. A 1280x720 picture in a
        // 400x600 area grows to about 1067x600, so its left edge lies near -333 and its top at 0.
        const QRectF target(area.center().x() - size.width() / 2,
                            area.center().y() - size.height() / 2, size.width(), size.height());
        painter.drawImage(target, m_picture);
    }
    // The square is an aiming help and nothing more: `received` does not compare a code's position
    // with it.
    const QRectF frame(area.center().x() - 120, area.center().y() - 120, 240, 240);
    painter.setPen(QPen(Qt::white, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, 20, 20);
    if (!m_hint.isEmpty()) {
        painter.setFont(scanFont(font(), dadi_type::kScanPageHintPx, QFont::Bold));
        const QRectF box(20, 0, area.width() - 40, area.height() - 20);
        // The hint is drawn twice, first in translucent black one pixel down and right, then in
        // white, so it stays legible over a bright picture.
        painter.setPen(kCssColor(KCSS_BLACK, 160));
        painter.drawText(box.translated(1, 1),
                         Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, m_hint);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, m_hint);
    }
}

// ---- The page.

DadiQrScanPage::DadiQrScanPage(DadiS texts, QString title, QString hint, QString error,
                               std::optional<bool> requested, QWidget *parent)
    : QWidget(parent), m_texts(std::move(texts)), m_title(std::move(title)),
      m_hint(std::move(hint)), m_error(std::move(error)),
      m_reader(
          requested.value_or(!DadiQrCamera::hasInstance() || DadiQrCamera::instance().readerMode()))
{
    // The start mode is settled by now: an explicit `requested` wins, otherwise the stored mode
    // counts, and without a `DadiQrCamera` instance the page starts in reader mode.
    setObjectName(QStringLiteral("dadi-scan-page"));
    scanFill(this, Qt::black);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Top bar: the title, the scanner's status button and, in camera mode, the camera switch.
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("dadi-scan-bar"));
    scanFill(m_bar, Qt::black);
    auto *bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(KTheme::kSpaceL, 0, KTheme::kSpaceS, 0);
    bar->setSpacing(KTheme::kSpaceS);
    QLabel *titleLabel = dadiDeviceLabel(m_title, dadi_type::kScanPageTitleLabelPx,
                                         QFont::ExtraBold, Qt::white, m_bar);
    titleLabel->setObjectName(QStringLiteral("dadi-scan-title"));
    // The bar has a fixed height, so the title must stay on one line, against the label helper's
    // default.
    titleLabel->setWordWrap(false);
    bar->addWidget(titleLabel, 1);
    bar->addWidget(new HidScanButton(m_bar));
    m_switch = new QToolButton(m_bar);
    m_switch->setObjectName(QStringLiteral("dadi-scan-switch"));
    m_switch->setAutoRaise(true);
    m_switch->setIcon(KIcons::of(QStringLiteral("fas fa-camera-rotate"), Qt::white));
    m_switch->setIconSize(QSize(24, 24));
    m_switch->setToolTip(dadiDeviceTextEn(m_texts, QStringLiteral("dadi.scan.switchCamera")));
    m_switch->setAccessibleName(m_switch->toolTip());
    connect(m_switch, &QToolButton::clicked, this, &DadiQrScanPage::switchCamera);
    bar->addWidget(m_switch);
    column->addWidget(m_bar);

    // Made even when there is no error, because `applyCompact` shows and hides it without a null
    // check.
    m_banner =
        dadiDeviceLabel(m_error, dadi_type::kScanPageBannerPx, QFont::ExtraBold, Qt::white, this);
    m_banner->setObjectName(QStringLiteral("dadi-scan-error"));
    m_banner->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceM, KTheme::kSpaceL,
                                 KTheme::kSpaceM);
    scanFill(m_banner, kScanRed);
    m_banner->setVisible(!m_error.isEmpty());
    column->addWidget(m_banner);

    // Mode bar: 2D reader | camera.
    m_modeBar = new QWidget(this);
    m_modeBar->setObjectName(QStringLiteral("dadi-scan-modes"));
    scanFill(m_modeBar, Qt::black);
    auto *modes = new QHBoxLayout(m_modeBar);
    modes->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceS, KTheme::kSpaceM, KTheme::kSpaceS);
    modes->setSpacing(KTheme::kSpaceS);
    m_readerButton =
        new QPushButton(KIcons::of(QStringLiteral("fas fa-qrcode"), Qt::white),
                        dadiDeviceText(m_texts, QStringLiteral("dadi.scan.reader")), m_modeBar);
    m_readerButton->setObjectName(QStringLiteral("dadi-scan-mode-reader"));
    m_cameraButton =
        new QPushButton(KIcons::of(QStringLiteral("fas fa-camera"), Qt::white),
                        dadiDeviceText(m_texts, QStringLiteral("dadi.scan.camera")), m_modeBar);
    m_cameraButton->setObjectName(QStringLiteral("dadi-scan-mode-camera"));
    for (QPushButton *button : {m_readerButton, m_cameraButton}) {
        button->setMinimumHeight(48);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(scanFont(button->font(), dadi_type::kScanPageModeButtonPx, QFont::Bold));
        modes->addWidget(button, 1);
    }
    connect(m_readerButton, &QPushButton::clicked, this, [this] { setReader(true); });
    connect(m_cameraButton, &QPushButton::clicked, this, [this] { setReader(false); });
    column->addWidget(m_modeBar);

    // A layout of its own holds the place between mode bar and bottom panel, so `buildArea` can
    // swap the content without disturbing the order of the column. The stretch gives it the spare
    // height.
    m_areaHolder = new QVBoxLayout;
    m_areaHolder->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_areaHolder, 1);

    // Bottom panel: the manual field and Confirm.
    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("dadi-scan-bottom"));
    scanFill(m_bottom, Qt::white);
    auto *bottom = new QHBoxLayout(m_bottom);
    bottom->setSpacing(10);
    m_field = new QLineEdit(m_bottom);
    m_field->setObjectName(QStringLiteral("dadi-scan-field"));
    m_field->setPlaceholderText(m_texts.badgeManual());
    m_field->setMinimumHeight(44);
    m_field->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid " KCSS_TEXT_FAINT
                                          ";border-radius:12px;padding:0 12px;background:white;"
                                          "color:" KCSS_TEXT
                                          ";} QLineEdit:focus{border:2px solid " KCSS_ACCENT ";}"));
    bottom->addWidget(m_field, 1);
    m_confirm = new QPushButton(m_texts.confirm(), m_bottom);
    m_confirm->setObjectName(QStringLiteral("dadi-scan-confirm"));
    m_confirm->setMinimumHeight(44);
    m_confirm->setCursor(Qt::PointingHandCursor);
    m_confirm->setFont(scanFont(m_confirm->font(), dadi_type::kScanPageConfirmPx, QFont::Bold));
    m_confirm->setStyleSheet(QStringLiteral(
        "QPushButton{background:" KCSS_ACCENT ";color:white;border:none;border-radius:12px;"
        "padding:0 18px;} QPushButton:pressed{background:" KCSS_BLUE_800 ";}"));
    bottom->addWidget(m_confirm);
    // Enter and the Confirm button take the same path as a scan; a blank field does nothing, since
    // `finish` ignores empty codes.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { finish(m_field->text()); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { finish(m_field->text()); });
    column->addWidget(m_bottom);

    // The 2D reader reaches the page in both modes.
    HidScanTarget::Options target;
    target.id = QStringLiteral("qr-scan-page");
    // The page knows its title in one language, so the same text fills all three slots.
    for (const char *lang : {"pt", "jp", "en"})
        target.labels.insert(QString::fromLatin1(lang), m_title);
    target.priority = 100;
    target.field = m_field;
    target.fieldSuffixes = {QStringLiteral("enter")};
    target.feedback = true;
    // A read from the reader while the stored mode is camera changes the stored mode, so the next
    // page opened without an explicit mode starts in reader mode. This page keeps its present
    // view, as it is about to close.
    new HidScanTarget(this, target, [this](const QString &text, const ScanRead &) {
        if (DadiQrCamera::hasInstance() && !DadiQrCamera::instance().readerMode())
            DadiQrCamera::instance().rememberMode(true);
        finish(text);
    });

    scanOpenPages().append(this);
    // Has to come after the widgets above: `buildArea` uses the area layout, the camera switch and
    // both mode buttons, and `applyCompact` the bars, the banner and the bottom panel.
    buildArea();
    applyCompact();
}

DadiQrScanPage::~DadiQrScanPage()
{
    // The guarded pointer to this page is still set while this body runs, so it can be found by
    // address; the second call sweeps out entries that have become null.
    scanOpenPages().removeAll(this);
    scanOpenPages().removeAll(nullptr);
}

// Rebuilds the middle of the page for the current `m_reader`. It runs once from the constructor,
// when there is no old area yet, and again on a change of mode.
void DadiQrScanPage::buildArea()
{
    if (m_area) {
        m_areaHolder->removeWidget(m_area);
        // Released after this turn: the old picture may still be mid-delivery.
        m_area->hide();
        m_area->deleteLater();
    }
    // Points into the area just given up, so it is cleared before anything can use it. In reader
    // mode it stays null, which is what `finish` and `switchCamera` test for.
    m_camera = nullptr;
    if (m_reader) {
        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("dadi-scan-reader"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scanFill(scroll, Qt::black);
        // The viewport lies on top of the scroll area and needs a fill of its own.
        scanFill(scroll->viewport(), Qt::black);
        // Created without a parent; `setWidget` below hands it to the scroll area, which then
        // deletes it.
        auto *content = new QWidget;
        scanFill(content, Qt::black);
        auto *lines = new QVBoxLayout(content);
        lines->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceL, KTheme::kSpaceXl,
                                  KTheme::kSpaceL);
        lines->setSpacing(KTheme::kSpaceM);
        // This stretch and the one at the end centre the lines when there is room; in a low window
        // the area scrolls instead.
        lines->addStretch(1);
        auto *icon = new KFaIcon(QStringLiteral("fas fa-qrcode"), 88, kScanTealBorder, content);
        lines->addWidget(icon, 0, Qt::AlignHCenter);
        QLabel *waiting =
            dadiDeviceLabel(dadiDeviceText(m_texts, QStringLiteral("dadi.scan.waiting")),
                            dadi_type::kScanPageWaitingPx, QFont::Bold, Qt::white, content);
        waiting->setObjectName(QStringLiteral("dadi-scan-waiting"));
        waiting->setAlignment(Qt::AlignHCenter);
        lines->addWidget(waiting);
        if (!m_hint.isEmpty()) {
            QLabel *hint = dadiDeviceLabel(m_hint, dadi_type::kScanPageHintPx, QFont::Bold,
                                           Qt::white, content);
            hint->setObjectName(QStringLiteral("dadi-scan-hint"));
            hint->setAlignment(Qt::AlignHCenter);
            auto *shadow = new QGraphicsDropShadowEffect(hint);
            shadow->setColor(kCssColor(KCSS_BLACK, 200));
            shadow->setBlurRadius(6);
            shadow->setOffset(0, 1);
            hint->setGraphicsEffect(shadow);
            lines->addWidget(hint);
        }
        lines->addStretch(1);
        scroll->setWidget(content);
        m_area = scroll;
    } else {
        // Without a `DadiQrCamera` instance the back camera is used.
        const DadiFacing facing =
            DadiQrCamera::hasInstance() ? DadiQrCamera::instance().facing() : DadiFacing::Back;
        m_camera = new DadiCameraView(m_texts, facing, m_hint, this);
        connect(m_camera, &DadiCameraView::detected, this, &DadiQrScanPage::finish);
        m_area = m_camera;
    }
    m_areaHolder->addWidget(m_area);
    m_switch->setVisible(!m_reader);
    styleModeButtons();
}

void DadiQrScanPage::styleModeButtons()
{
    const QString chosen =
        QStringLiteral("QPushButton{background:" KCSS_TEAL_700
                       ";color:white;border:2px solid " KCSS_TEAL_300 ";border-radius:12px;"
                       "padding:0 10px;}");
    const QString other = QStringLiteral(
        "QPushButton{background:transparent;color:white;border:1px solid " KCSS_WHITE_RGBA_30 ";"
        "border-radius:12px;padding:0 10px;}");
    m_readerButton->setStyleSheet(m_reader ? chosen : other);
    m_cameraButton->setStyleSheet(m_reader ? other : chosen);
}

// The common end for camera, reader and manual field. Text that normalizes to nothing leaves the
// page open for another try.
void DadiQrScanPage::finish(const QString &text)
{
    if (m_done)
        return;
    const QString code = scanNormalize(text).text;
    if (code.isEmpty())
        return;
    // Set before the signal and the close, so a second code arriving meanwhile, say from the next
    // camera frame, is ignored and the page finishes once.
    m_done = true;
    if (m_camera)
        m_camera->source()->stop();
    Q_EMIT finished(code);
    // The code travels as a string variant, the type `scanQr` checks for.
    KOverlayHost::close(this, QVariant(code));
}

void DadiQrScanPage::setReader(bool reader)
{
    // Pressing the active mode again must not tear down a running camera view.
    if (reader == m_reader || m_done)
        return;
    m_reader = reader;
    buildArea();
    // A mode requested by the opener is not stored by the constructor; a press on a mode button
    // is.
    if (DadiQrCamera::hasInstance())
        DadiQrCamera::instance().rememberMode(reader);
}

void DadiQrScanPage::switchCamera()
{
    if (!m_camera)
        return;
    m_camera->switchFacing();
    if (DadiQrCamera::hasInstance()) {
        DadiQrCamera &camera = DadiQrCamera::instance();
        // The view was started from the stored side, so flipping both keeps them in step, and a
        // view rebuilt after a change of mode opens on the side chosen here.
        camera.remember(camera.facing() == DadiFacing::Back ? DadiFacing::Front : DadiFacing::Back);
    }
}

// Static because the keyboard concerns all open pages at once. A negative inset counts as 0, which
// means no keyboard.
void DadiQrScanPage::setKeyboardInset(int inset)
{
    scanKeyboardInset() = std::max(0, inset);
    for (const QPointer<DadiQrScanPage> &page : scanOpenPages()) {
        if (page)
            page->applyCompact();
    }
}

int DadiQrScanPage::keyboardInset()
{
    return scanKeyboardInset();
}

void DadiQrScanPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyCompact();
}

// Compact needs both a keyboard and a low page: inset 300 with height 400 gives the 44 px bar and
// hides banner and mode buttons, while inset 300 with height 600 changes nothing. The size of the
// inset plays no part beyond being above 0. It runs on each resize and inset change, so it must
// set both states in full.
void DadiQrScanPage::applyCompact()
{
    m_compact = keyboardInset() > 0 && height() < kScanCompactBelow;
    m_bar->setFixedHeight(m_compact ? 44 : 56);
    m_banner->setVisible(!m_compact && !m_error.isEmpty());
    m_modeBar->setVisible(!m_compact);
    m_bottom->layout()->setContentsMargins(KTheme::kSpaceL, m_compact ? 6 : 12, KTheme::kSpaceL,
                                           m_compact ? 6 : 18);
}

// Pointer, texts and title come by value because the coroutine is suspended while the page is
// open, and references to a caller's temporaries would not last that long. No window, no overlay
// host and a page closed without a code all give an empty result.
QCoro::Task<std::optional<QString>> scanQr(QPointer<QWidget> context, DadiS texts, QString title,
                                           DadiScanOptions options)
{
    QWidget *anchor = context ? context.data() : QApplication::activeWindow();
    if (!anchor)
        co_return std::nullopt;
    KOverlayHost *host = KOverlayHost::of(anchor);
    if (!host)
        co_return std::nullopt;
    // `cameraFirst` overrides `readerMode`, even if that asks for the reader. With neither set the
    // value stays empty and the page falls back to the stored mode.
    const std::optional<bool> requested =
        options.cameraFirst ? std::optional<bool>(false) : options.readerMode;
    // Created after the early returns above, since it has no parent that would free it there.
    auto *page = new DadiQrScanPage(texts, title, options.hint, options.error, requested);
    KOverlayOptions overlay;
    overlay.fullWindow = true;
    overlay.radius = 0;
    overlay.sideGap = 0;
    overlay.edgeGap = 0;
    overlay.surface = Qt::black;
    // A tap outside the page must not end the scan.
    overlay.barrierDismissible = false;
    overlay.objectName = QStringLiteral("dadi-scan-overlay");
    const std::optional<QVariant> result =
        co_await host->showFullWindow(dadiThemed(page), std::move(overlay));
    // A close without a value, or with one that is no string, counts as cancelled.
    if (!result || result->typeId() != QMetaType::QString)
        co_return std::nullopt;
    const QString code = result->toString();
    co_return code;
}
