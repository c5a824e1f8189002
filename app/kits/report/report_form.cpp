/*
 * Lays out the report form, gathers what the user agreed to send and runs one send at a time. A
 * click on send starts send(), which checks the description and the credentials, passes the value
 * from buildReport() to velmarSendReport() and turns the returned status into a closed form or a
 * message. m_sending blocks a second send while one is pending, and m_closing lets the overlay be
 * closed once only. send() and openWeb() may resume after the form is gone, so both hold a
 * QPointer to it and test it before touching members again.
 */
#include "kits/report/report_form.h"

#include "core/error_hook.h"
#include "core/lang.h"
#include "kits/report/report.h"
#include "kits/report/report_logging.h"
#include "kits/report/report_texts.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSysInfo>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kDescriptionMax = 4000;
constexpr int kThumbWidth = 48;
constexpr int kThumbHeight = 64;
constexpr int kThumbRadius = 6;
constexpr int kSpinnerSize = 18;
// The send button loses its label while the spinner shows; this minimum size keeps it from
// shrinking then.
constexpr int kSendMinWidth = 96;
constexpr int kSendMinHeight = 44;
const QString kPlatform = QStringLiteral("macos");

/// The screenshot, filled into 48 × 64 and cropped, with rounded corners.
class Thumbnail final : public QWidget {
public:
    Thumbnail(const QByteArray &png, QWidget *parent) : QWidget(parent)
    {
        // Bytes that cannot be decoded leave m_image null, and paintEvent() then fills the box
        // with the chip colour.
        m_image.loadFromData(png, "PNG");
        setFixedSize(kThumbWidth, kThumbHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(rect(), kThumbRadius, kThumbRadius);
        p.setClipPath(clip);
        if (m_image.isNull()) {
            p.fillRect(rect(), KTheme::kChip);
            return;
        }
        // Scales until both sides cover the box, then centres the overflow. A 1280 × 800 picture
        // is scaled by 0.08 to 102.4 × 64 and drawn from x = (48 − 102.4) / 2 = −27.2, so the clip
        // path cuts 27.2 off the left and the right.
        const QSizeF target = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
        const QRectF drawn(
            QPointF((width() - target.width()) / 2, (height() - target.height()) / 2), target);
        p.drawImage(drawn, m_image);
    }

private:
    QImage m_image;
};

/// A small turning ring shown in the send button while a report is on its way.
class Spinner final : public QWidget {
public:
    explicit Spinner(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(kSpinnerSize, kSpinnerSize);
        m_timer.setInterval(16);
        // Each tick adds 6 degrees, so 60 ticks of 16 ms make one turn in about 0.96 s.
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 6) % 360;
            update();
        });
    }

protected:
    void showEvent(QShowEvent *) override
    {
        // With a motion factor of 0 the timer never starts and the ring is drawn standing still.
        if (KMotion::factor() > 0)
            m_timer.start();
    }
    void hideEvent(QHideEvent *) override { m_timer.stop(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(KTheme::kOnPrimary, 2, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise. The negated start
        // turns the ring clockwise, 270 * 16 draws three quarters of a circle, and the inset of 1
        // keeps the 2 wide pen inside the widget.
        p.drawArc(QRectF(rect()).adjusted(1, 1, -1, -1), -m_angle * 16, 270 * 16);
    }

private:
    QTimer m_timer;
    int m_angle = 0;
};

/// The interface language as a language tag ("jp" is the program's code for Japanese).
QString localeTag(const QString &lang)
{
    const QString code = KLang::isoCode(lang);
    const QLocale locale(code);
    // QLocale falls back to the C locale for a code it does not know. The empty string then makes
    // VelmarProblemReport::fields() leave the locale out.
    return locale.language() == QLocale::C ? QString() : locale.bcp47Name();
}

} // namespace

// m_lang is worked out from m_config, since the parameter has been moved from by then. This relies
// on m_config being declared before m_lang in the class.
VelmarReportForm::VelmarReportForm(VelmarReportConfig config, std::optional<QByteArray> screenshot,
                                   VelmarReportTransport transport, QWidget *parent)
    : QWidget(parent), m_config(std::move(config)), m_screenshot(std::move(screenshot)),
      m_transport(std::move(transport)), m_lang(velmarReportLang(m_config.language))
{
    setObjectName(QStringLiteral("velmar_report_form"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto *body = new QWidget(scroll);
    // sizeHint() measures this inner widget, because a QScrollArea caps its own hint and would not
    // follow the content height.
    m_body = body;
    scroll->setWidget(body);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(18, KTheme::kSpaceL, 18, KTheme::kSpaceL);
    column->setSpacing(KTheme::kSpaceM);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(KTheme::kSpaceS);
    auto *icon = new QLabel(body);
    icon->setPixmap(
        KIcons::pixmap(QStringLiteral("bug_report"), 24, KTheme::kPrimary, devicePixelRatioF()));
    titleRow->addWidget(icon);
    auto *title = kPlainLabel(t("title"), body);
    KTheme::setRole(title, KTheme::Type::Title);
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);

    m_description = new QPlainTextEdit(body);
    m_description->setObjectName(QStringLiteral("velmar_report_desc"));
    m_description->setPlaceholderText(t("hint"));
    const int line = m_description->fontMetrics().lineSpacing();
    m_description->setMinimumHeight(line * 4 + 2 * KTheme::kInputPadding);
    m_description->setMaximumHeight(line * 8 + 2 * KTheme::kInputPadding);
    // setPlainText() would emit textChanged again, so signals are blocked while the text is cut.
    // Pasting 100 characters into a text of 3950 gives 4050, and the last 50 of the whole text are
    // dropped, wherever the paste went in.
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_description->toPlainText();
        if (text.size() > kDescriptionMax) {
            // Keep the first 4000 characters; the caret goes to the end of what is kept.
            QSignalBlocker block(m_description);
            m_description->setPlainText(text.left(kDescriptionMax));
            m_description->moveCursor(QTextCursor::End);
        }
    });
    column->addWidget(m_description);

    // Without a screenshot m_shot stays null, which buildReport() has to test before asking for
    // its state.
    if (m_screenshot) {
        auto *row = new QHBoxLayout;
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        m_shot = new QCheckBox(t("shot"), body);
        m_shot->setObjectName(QStringLiteral("velmar_report_shot"));
        m_shot->setChecked(true);
        texts->addWidget(m_shot);
        auto *warn = kPlainLabel(t("shot_warn"), body);
        KTheme::setRole(warn, KTheme::Type::Caption);
        texts->addWidget(warn);
        row->addLayout(texts, 1);
        row->addWidget(new Thumbnail(*m_screenshot, body));
        column->addLayout(row);
    }

    m_tech = new QCheckBox(t("tech"), body);
    m_tech->setObjectName(QStringLiteral("velmar_report_tech"));
    m_tech->setChecked(true);
    column->addWidget(m_tech);

    // The toggle and the preview share one widget so that unticking the checkbox hides both. The
    // preview keeps its own visibility, so ticking again brings it back open or closed as it was.
    m_techSection = new QWidget(body);
    auto *techColumn = new QVBoxLayout(m_techSection);
    techColumn->setContentsMargins(0, 0, 0, 0);
    m_whatToggle = new QToolButton(m_techSection);
    m_whatToggle->setText(t("what"));
    m_whatToggle->setCheckable(true);
    m_whatToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_whatToggle->setArrowType(Qt::RightArrow);
    techColumn->addWidget(m_whatToggle);
    m_preview = kPlainLabel(previewText(), m_techSection);
    m_preview->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    KTheme::setRole(m_preview, KTheme::Type::Caption);
    m_preview->setVisible(false);
    techColumn->addWidget(m_preview);
    connect(m_whatToggle, &QToolButton::toggled, this, [this](bool open) {
        m_whatToggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_preview->setVisible(open);
        // sizeHint() depends on the body, so the layout around the form must be told to ask for it
        // again.
        updateGeometry();
    });
    connect(m_tech, &QCheckBox::toggled, this, [this](bool on) {
        m_techSection->setVisible(on);
        updateGeometry();
    });
    column->addWidget(m_techSection);

    m_error = kPlainLabel(QString(), body);
    m_error->setObjectName(QStringLiteral("velmar_report_error"));
    QPalette errorPalette = m_error->palette();
    errorPalette.setColor(QPalette::WindowText, KTheme::kError);
    m_error->setPalette(errorPalette);
    m_error->setVisible(false);
    column->addWidget(m_error);

    m_webBox = new QWidget(body);
    auto *webColumn = new QVBoxLayout(m_webBox);
    webColumn->setContentsMargins(0, 0, 0, 0);
    auto *note = kPlainLabel(t("web_note"), m_webBox);
    KTheme::setRole(note, KTheme::Type::Caption);
    webColumn->addWidget(note);
    auto *web = new QPushButton(KIcons::named(QStringLiteral("public"), KTheme::kOnPrimary),
                                t("web"), m_webBox);
    web->setObjectName(QStringLiteral("velmar_report_web"));
    web->setProperty("kind", QStringLiteral("filled"));
    webColumn->addWidget(web, 0, Qt::AlignLeft);
    connect(web, &QPushButton::clicked, this, [this] { openWeb(); });
    m_webBox->setVisible(false);
    column->addWidget(m_webBox);
    column->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(t("cancel"), body);
    m_cancel->setObjectName(QStringLiteral("velmar_report_cancel"));
    m_cancel->setFlat(true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { close(std::nullopt); });
    buttons->addWidget(m_cancel);
    m_send = new QPushButton(t("send"), body);
    m_send->setObjectName(QStringLiteral("velmar_report_send"));
    m_send->setProperty("kind", QStringLiteral("filled"));
    m_send->setMinimumSize(kSendMinWidth, kSendMinHeight);
    m_send->setDefault(true);
    auto *sendLayout = new QHBoxLayout(m_send);
    sendLayout->setContentsMargins(0, 0, 0, 0);
    m_spinner = new Spinner(m_send);
    sendLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_spinner->setVisible(false);
    // The returned task is dropped here. A QCoro task starts at once and runs on without an
    // awaiter, so send() has to catch its own exceptions.
    connect(m_send, &QPushButton::clicked, this, [this] { send(); });
    buttons->addWidget(m_send);
    column->addLayout(buttons);
}

QSize VelmarReportForm::sizeHint() const
{
    constexpr int kWidth = 560;
    // When the body's height depends on its width, as with wrapped text, the plain size hint may
    // belong to another width, so the height is asked for at 560.
    const int height =
        m_body->hasHeightForWidth() ? m_body->heightForWidth(kWidth) : m_body->sizeHint().height();
    return {kWidth, height};
}

QString VelmarReportForm::t(const char *key) const
{
    return velmarReportText(QString::fromLatin1(key), m_lang);
}

void VelmarReportForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_description->setFocus(Qt::OtherFocusReason);
}

QString VelmarReportForm::osVersion()
{
    const QString name = QSysInfo::prettyProductName().trimmed();
    return name.isEmpty() ? QStringLiteral("macOS") : kPlatform + QLatin1Char(' ') + name;
}

QString VelmarReportForm::previewText() const
{
    QString text = QStringLiteral("App: ") + m_config.appId + QLatin1Char(' ') + m_config.version;
    if (!m_config.build.isEmpty())
        text += QLatin1Char('+') + m_config.build;
    text += QStringLiteral(" · ") + kPlatform + QLatin1Char('\n') + osVersion();
    const QString lastError = VelmarErrorLog::instance().lastError();
    // Only the first line of the last error is shown: "Timeout\nat step 3" adds just "Timeout".
    if (!lastError.isEmpty())
        text += QLatin1Char('\n') + lastError.section(QLatin1Char('\n'), 0, 0);
    return text;
}

VelmarProblemReport VelmarReportForm::buildReport() const
{
    // When unticked, the system version, the last error and the log stay empty and fields() drops
    // them. App, platform, version, build, locale and screen are filled in either way.
    const bool tech = m_tech->isChecked();
    VelmarProblemReport report;
    report.app = m_config.appId;
    report.platform = kPlatform;
    report.version = m_config.version;
    report.build = m_config.build;
    report.description = m_description->toPlainText();
    report.osVersion = tech ? osVersion() : QString();
    report.locale = localeTag(m_config.language);
    if (const QWidget *w = window()) {
        // The window size in device pixels, not that of the display: 1440 × 900 at a ratio of 2
        // gives "2880x1800".
        const qreal ratio = w->devicePixelRatioF();
        report.screen = QStringLiteral("%1x%2")
                            .arg(std::lround(w->width() * ratio))
                            .arg(std::lround(w->height() * ratio));
    }
    report.lastError = tech ? VelmarErrorLog::instance().lastError() : QString();
    report.log = tech ? VelmarErrorLog::instance().tail() : QString();
    if (m_shot && m_shot->isChecked())
        report.screenshot = m_screenshot;
    return report;
}

// An empty text hides the label, which is how send() clears the previous failure before a new
// attempt.
void VelmarReportForm::setError(const QString &text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
    updateGeometry();
}

// Keeps the flag and the controls in step. A path that leaves the form open after a send must call
// this with false, or both buttons stay disabled.
void VelmarReportForm::setSending(bool sending)
{
    m_sending = sending;
    m_send->setEnabled(!sending);
    m_cancel->setEnabled(!sending);
    m_send->setText(sending ? QString() : t("send"));
    m_spinner->setVisible(sending);
}

void VelmarReportForm::showSessionExpired()
{
    m_webBox->setVisible(true);
    updateGeometry();
}

bool VelmarReportForm::close(std::optional<VelmarReportResult> result)
{
    if (m_closing)
        return false;
    // Set before the overlay is told, and left set whatever the host answers, so a later call
    // returns false without reaching the host again.
    m_closing = true;
    // False when the overlay was already dismissed from outside (back, scrim, sign-out).
    return KOverlayHost::close(this, result ? std::optional<QVariant>(QVariant::fromValue(*result))
                                            : std::nullopt);
}

QCoro::Task<void> VelmarReportForm::send()
{
    QPointer guard(this);
    try {
        if (m_sending || m_closing)
            co_return;
        if (m_description->toPlainText().trimmed().isEmpty()) {
            setError(t("need"));
            co_return;
        }
        // Credentials are asked for at each attempt, for this very endpoint. A missing callback or
        // an empty header list counts as no session: the browser form is offered and nothing is
        // sent.
        KHttpHeaders credentials =
            m_config.headers ? m_config.headers(velmarReportEndpoint()) : KHttpHeaders();
        if (credentials.isEmpty()) {
            showSessionExpired();
            co_return;
        }
        // Must come before the await, where control goes back to the event loop and another click
        // could start a second send.
        setSending(true);
        setError(QString());
        const VelmarReportResult result =
            co_await velmarSendReport(buildReport(), std::move(credentials), m_transport);
        // The guard is null when the form was deleted during the wait; m_closing covers one that
        // openWeb() closed meanwhile. Either way the result is dropped.
        if (!guard || m_closing)
            co_return;
        setSending(false);
        switch (result.status) {
        case VelmarReportStatus::sent: {
            // The window is looked up before close() because the snack bar is shown on it
            // afterwards. If close() returns false, no message appears.
            QPointer<QWidget> host = window();
            if (close(result) && host) {
                KSnackBar::show(
                    host, t("ok").replace(QLatin1String("{id}"), QString::number(result.reportId)),
                    KSnackTone::Success);
            }
            break;
        }
        case VelmarReportStatus::unauthorized:
            showSessionExpired();
            setError(t("expired"));
            break;
        default:
            // The form stays open with its text, so the user can try again. A 500 answer without a
            // message shows the error text followed by " (HTTP 500)".
            setError(result.message.isEmpty()
                         ? t("err")
                         : t("err") + QStringLiteral(" (") + result.message + QLatin1Char(')'));
            break;
        }
    } catch (...) {
        // Unlocks the buttons after an exception; the error is reported even when the form is
        // gone.
        if (guard)
            setSending(false);
        KErrorHook::report(QStringLiteral("sending a problem report"), std::current_exception());
    }
}

QCoro::Task<void> VelmarReportForm::openWeb()
{
    QPointer guard(this);
    try {
        if (m_config.urlOpener)
            co_await m_config.urlOpener(m_config.webFormUrl(kPlatform));
        // Reached only after the opener has finished. If it throws, the form stays open with what
        // was typed.
        if (guard)
            close(std::nullopt);
    } catch (...) {
        KErrorHook::report(QStringLiteral("opening the browser report form"),
                           std::current_exception());
    }
}
