/*
 * Shows what a scanned QR code contains and asks what to do next, and also draws the aiming frame
 * of the scanner. showVelmarQrResultSheet() puts the sheet into an overlay and waits; the buttons
 * close it with a boolean, where true means scan again. Title, body and notes are derived from the
 * kind of the action, while the raw text is shown as scanned. The overlay takes its square from
 * velmarReticleRect(), so other code can ask for the same area that is painted.
 */
#include "kits/qr_scanner/qr_result_sheet.h"
#include "kits/qr_scanner/qr_scanner_type.h"

#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/scan/hid_scanner.h"
#include "ui/theme/icons.h"
#include "ui/theme/mono_font.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

namespace qr_sheet {

// Makes a button without a parent; the layout it is added to gives it one. Filled marks the main
// choice, flat the others, and the icon takes the same ink as the text.
QPushButton *button(const QString &name, const QString &text, const QString &icon, bool filled)
{
    auto *out = new QPushButton(text);
    out->setObjectName(name);
    out->setCursor(Qt::PointingHandCursor);
    out->setMinimumHeight(40);
    const QColor ink = filled ? KRole::kOnAccent : KTheme::kPrimary;
    if (!icon.isEmpty())
        out->setIcon(KIcons::named(icon, ink));
    out->setFlat(!filled);
    out->setStyleSheet(
        filled ? QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:8px;"
                                "padding:8px 16px;font-weight:600;}")
                     .arg(KTheme::kPrimary.name(), QColor(KRole::kOnAccent).name())
               : QStringLiteral("QPushButton{background:transparent;color:%1;border:none;"
                                "padding:8px 12px;font-weight:600;}")
                     .arg(KTheme::kPrimary.name()));
    return out;
}

} // namespace qr_sheet

} // namespace

VelmarQrResultSheet::VelmarQrResultSheet(VelmarQrAction action, VelmarQrStrings strings,
                                         QWidget *parent)
    : QWidget(parent), m_action(std::move(action)), m_strings(std::move(strings))
{
    setObjectName(QStringLiteral("qr-result-sheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 16);
    column->setSpacing(0);

    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    auto *icon = new QLabel;
    // Rendered at the screen's pixel ratio so that the icon stays sharp on high-density displays.
    icon->setPixmap(
        KIcons::pixmap(isProductCode() ? QStringLiteral("apps") : QStringLiteral("qr_code"), 24,
                       KTheme::kPrimary, devicePixelRatioF()));
    head->addWidget(icon, 0, Qt::AlignVCenter);
    auto *titleLabel = new KKitLabel(title(), qr_scanner_type::kResultSheetTitleLabelPx,
                                     QFont::DemiBold, KTheme::kText);
    titleLabel->setObjectName(QStringLiteral("qr-title"));
    titleLabel->setWordWrap(true);
    head->addWidget(titleLabel, 1);
    column->addLayout(head);
    column->addSpacing(8);
    auto *bodyLabel = new KKitLabel(body(), qr_scanner_type::kResultSheetBodyLabelPx, QFont::Normal,
                                    KTheme::kText);
    bodyLabel->setObjectName(QStringLiteral("qr-body"));
    bodyLabel->setWordWrap(true);
    column->addWidget(bodyLabel);
    column->addSpacing(12);

    // The host gets a line of its own in bold, so the user can see where a long address leads
    // before opening it. isWebUrl() is tested before link is dereferenced.
    if (m_action.isWebUrl()) {
        auto *host = new KKitLabel(m_action.link->host(), qr_scanner_type::kResultSheetHostPx,
                                   QFont::Bold, KTheme::kText);
        host->setObjectName(QStringLiteral("qr-host"));
        column->addWidget(host);
        column->addSpacing(4);
    }

    // Shows the full content unaltered; it can be selected but not edited.
    auto *raw = new QPlainTextEdit(m_action.raw);
    raw->setObjectName(QStringLiteral("qr-raw"));
    raw->setReadOnly(true);
    raw->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    const QFont mono = KMonoFont::ofPixelSize(qr_scanner_type::kResultRawPx);
    raw->setFont(mono);
    raw->setFrameShape(QFrame::NoFrame);
    raw->setStyleSheet(
        QStringLiteral("QPlainTextEdit{background:%1;border-radius:10px;padding:6px;}")
            .arg(QColor(KRole::kSurfaceMuted).name()));
    const QFontMetrics fm(mono);
    // Sizes the box by its line breaks, up to 160 px, beyond which it scrolls. With a line spacing
    // of 16, three breaks make 4 lines and 92 px; ten lines would need 188 and are held at 160.
    // Lines that wrap are not counted.
    const int lines = std::max(1, int(m_action.raw.count(u'\n')) + 1);
    raw->setFixedHeight(std::min(160, lines * fm.lineSpacing() + 28));
    column->addWidget(raw);

    for (const QString &note : notes()) {
        column->addSpacing(10);
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        auto *mark = new QLabel;
        mark->setPixmap(
            KIcons::pixmap(QStringLiteral("info"), 18, KTheme::kError, devicePixelRatioF()));
        row->addWidget(mark, 0, Qt::AlignTop);
        auto *text =
            new KKitLabel(note, qr_scanner_type::kResultSheetNotePx, QFont::Normal, KTheme::kText);
        text->setObjectName(QStringLiteral("qr-note"));
        text->setWordWrap(true);
        row->addWidget(text, 1);
        column->addLayout(row);
    }
    column->addSpacing(16);

    auto *buttons = new QWidget;
    auto *flow = new KFlowLayout(buttons, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    // The handlers reach the sheet through this pointer, which turns null when the sheet is
    // destroyed.
    QPointer<VelmarQrResultSheet> self(this);
    QPushButton *copy = qr_sheet::button(QStringLiteral("qr-copy"), m_strings.copy(),
                                         QStringLiteral("content_copy"), false);
    connect(copy, &QPushButton::clicked, this, [self] {
        if (!self)
            return;
        // Copies the raw content, not the explanatory text shown above it.
        QGuiApplication::clipboard()->setText(self->m_action.raw);
        KSnackBar::show(self, self->m_strings.copied());
    });
    flow->addWidget(copy);
    if (m_action.isWebUrl()) {
        QPushButton *open = qr_sheet::button(QStringLiteral("qr-open"), m_strings.openLink(),
                                             QStringLiteral("open_in_new"), false);
        connect(open, &QPushButton::clicked, this, [self] {
            if (!self)
                return;
            // The outcome of the attempt is not looked at.
            QDesktopServices::openUrl(*self->m_action.link);
            // Tested again because the sheet may have gone while the link was being opened.
            if (self)
                KOverlayHost::close(self, QVariant(false));
        });
        flow->addWidget(open);
    }
    // Closing and opening a link both answer false, which ends scanning; only the scan-again
    // button answers true.
    QPushButton *close = qr_sheet::button(QStringLiteral("qr-close"), m_strings.close(), {}, false);
    connect(close, &QPushButton::clicked, this, [self] {
        if (self)
            KOverlayHost::close(self, QVariant(false));
    });
    flow->addWidget(close);
    QPushButton *again = qr_sheet::button(QStringLiteral("qr-scan-again"), m_strings.scanAgain(),
                                          QStringLiteral("qr_code_scanner"), true);
    connect(again, &QPushButton::clicked, this, [self] {
        if (self)
            KOverlayHost::close(self, QVariant(true));
    });
    flow->addWidget(again);
    auto *end = new QHBoxLayout;
    end->addStretch(1);
    end->addWidget(buttons);
    column->addLayout(end);
}

// Defined by exclusion: a kind other than web link, text or other counts as a product code. A
// newly added kind therefore lands here unless it is listed.
bool VelmarQrResultSheet::isProductCode() const
{
    return m_action.kind != VelmarQrKind::webLink && m_action.kind != VelmarQrKind::text &&
           m_action.kind != VelmarQrKind::other;
}

QString VelmarQrResultSheet::title() const
{
    return isProductCode() ? m_strings.otherAppTitle() : m_strings.unknownTitle();
}

// An action without an app name gets a fixed name, so the sentence has no gap.
QString VelmarQrResultSheet::body() const
{
    if (!isProductCode())
        return m_strings.unknownBody();
    return m_strings.otherAppBody(m_action.app.isEmpty() ? QStringLiteral("VELMAR") : m_action.app);
}

// The notes are independent of each other: a web address of kind other gets both, while one that
// belongs to a product code gets neither.
QStringList VelmarQrResultSheet::notes() const
{
    QStringList out;
    if (m_action.isWebUrl() && !isProductCode())
        out.append(m_strings.externalLinkWarning());
    if (m_action.kind == VelmarQrKind::other)
        out.append(m_strings.unsafeNote());
    return out;
}

// Resolves to true if scanning should go on. The sheet takes over the action and the strings, so
// the caller's copies need not outlive the call.
QCoro::Task<bool> showVelmarQrResultSheet(QWidget *context, VelmarQrAction action,
                                          VelmarQrStrings strings)
{
    auto *sheet = new VelmarQrResultSheet(std::move(action), std::move(strings));
    KOverlayOptions options;
    options.dragHandle = true;
    options.maxHeightFactor = 1.0;
    options.snapHeights = {0.5, 0.95};
    options.objectName = QStringLiteral("qr-result-surface");
    QCoro::Task<std::optional<QVariant>> shown =
        KOverlayHost::of(context)->showSheet(sheet, options);
    const std::optional<QVariant> answer = co_await std::move(shown);
    // No answer, as when the sheet goes away without a button, counts as scan again; the test
    // comes first so that an empty optional is not read.
    co_return !answer || answer->toBool();
}

// A square of 70% of the shorter side, at most 300, centred a little above the middle. For 400 x
// 800 the side is 280 and the centre (200, 368), which gives a top-left corner of (60, 228). For
// 1000 x 800 the 560 is cut to 300.
QRectF velmarReticleRect(QSizeF size)
{
    const double side = std::min(300.0, std::min(size.width(), size.height()) * 0.7);
    const QPointF centre(size.width() / 2, size.height() / 2 - size.height() * 0.04);
    return {centre.x() - side / 2, centre.y() - side / 2, side, side};
}

VelmarReticleOverlay::VelmarReticleOverlay(QColor color, QWidget *parent)
    : QWidget(parent), m_color(color)
{
    setObjectName(QStringLiteral("qr-reticle"));
    // Lets clicks through to the widgets beneath, since the overlay only paints.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Dims everything outside the square and then draws the four corner brackets as one path.
void VelmarReticleOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF square = velmarReticleRect(size());
    constexpr double r = 18;
    QPainterPath backdrop;
    // With odd-even filling the area covered by both shapes counts as outside, which leaves the
    // rounded square clear.
    backdrop.setFillRule(Qt::OddEvenFill);
    backdrop.addRect(QRectF(rect()));
    backdrop.addRoundedRect(square, r, r);
    p.fillPath(backdrop, KKitStyle::withAlpha(QColor(Qt::black), 0x99 / 255.0));

    // Each bracket arm reaches 34 px from its corner: 18 are taken by the curve and 16 are
    // straight.
    constexpr double reach = 34;
    QPainterPath brackets;
    const double l = square.left();
    const double t = square.top();
    const double rt = square.right();
    const double b = square.bottom();
    // Top-left: from the left edge to the top edge.
    brackets.moveTo(l, t + reach);
    brackets.lineTo(l, t + r);
    // Qt measures angles counter-clockwise from three o'clock, so starting at 180 with a sweep of
    // -90 runs clockwise from the left side to the top. The other corners do the same from 90, 0
    // and 270.
    brackets.arcTo(QRectF(l, t, 2 * r, 2 * r), 180, -90);
    brackets.lineTo(l + reach, t);
    // Top-right: from the top edge to the right edge.
    brackets.moveTo(rt - reach, t);
    brackets.lineTo(rt - r, t);
    brackets.arcTo(QRectF(rt - 2 * r, t, 2 * r, 2 * r), 90, -90);
    brackets.lineTo(rt, t + reach);
    // Bottom-right: from the right edge to the bottom edge.
    brackets.moveTo(rt, b - reach);
    brackets.lineTo(rt, b - r);
    brackets.arcTo(QRectF(rt - 2 * r, b - 2 * r, 2 * r, 2 * r), 0, -90);
    brackets.lineTo(rt - reach, b);
    // Bottom-left: from the bottom edge to the left edge.
    brackets.moveTo(l + reach, b);
    brackets.lineTo(l + r, b);
    brackets.arcTo(QRectF(l, b - 2 * r, 2 * r, 2 * r), 270, -90);
    brackets.lineTo(l, b - reach);
    QPen pen(m_color, 5);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(brackets);
}

// The cue is played by the shared HidScanner instance, so this class holds no sound of its own.
void VelmarScanFeedback::success()
{
    HidScanner::instance().playCue(false);
}

void VelmarScanFeedback::failure() {}
