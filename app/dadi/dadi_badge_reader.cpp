/*
 * Builds a panel that takes a badge code from the 2D reader, the camera page or a typed field, and
 * passes it to the handler given at construction. All three ways meet in `read`, which trims the
 * code, lets one through at a time and holds the panel busy until the handler ends. The busy flag
 * also drives the progress bar, the camera button and whether the scan target accepts a code. The
 * coroutines hold a `QPointer` because the panel may be destroyed while they wait.
 */
#include "dadi/dadi_badge_reader.h"

#include "core/detach.h"
#include "dadi/dadi_device_texts.h"
#include "dadi/dadi_look.h"
#include "dadi/dadi_scan_page.h"
#include "dadi/dadi_type.h"
#include "ui/kit/panes.h"
#include "ui/scan/hid_scan_target.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

DadiBadgeReader::DadiBadgeReader(DadiS texts, QString targetName, ReadHandler onRead, QString hint,
                                 QWidget *parent)
    : QWidget(parent), m_texts(std::move(texts)), m_onRead(std::move(onRead))
{
    setObjectName(QStringLiteral("dadi-badge-reader"));
    // A `QWidget` subclass does not paint its style sheet background without this attribute. The
    // sheet selects by object name, so the name above and the selector must stay the same.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#dadi-badge-reader{background:white;border:1px solid " KCSS_FLOOR_BORDER ";"
                       "border-radius:16px;}"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL);
    column->setSpacing(KTheme::kSpaceM);

    auto *head = new QHBoxLayout;
    head->setSpacing(KTheme::kSpaceM);
    auto *iconBox = new QWidget(this);
    iconBox->setObjectName(QStringLiteral("dadi-badge-icon"));
    iconBox->setAttribute(Qt::WA_StyledBackground);
    iconBox->setStyleSheet(
        QStringLiteral("#dadi-badge-icon{background:" KCSS_ACCENT_SOFT ";border-radius:12px;}"));
    auto *iconLayout = new QVBoxLayout(iconBox);
    iconLayout->setContentsMargins(8, 8, 8, 8);
    iconLayout->addWidget(
        new KFaIcon(QStringLiteral("fas fa-id-card"), 42, KRole::kAccent, iconBox));
    head->addWidget(iconBox, 0, Qt::AlignTop);
    QLabel *ready =
        dadiDeviceLabel(dadiDeviceText(m_texts, QStringLiteral("dadi.scan.ready")),
                        dadi_type::kBadgeReaderReadyPx, QFont::ExtraBold, KRole::kText, this);
    ready->setObjectName(QStringLiteral("dadi-badge-ready"));
    head->addWidget(ready, 1);
    column->addLayout(head);

    QLabel *hintLabel = dadiDeviceLabel(
        hint.isEmpty() ? dadiDeviceText(m_texts, QStringLiteral("dadi.scan.defaultHint")) : hint,
        dadi_type::kBadgeReaderHintLabelPx, QFont::Normal, KRole::kTextMuted, this);
    hintLabel->setObjectName(QStringLiteral("dadi-badge-hint"));
    column->addWidget(hintLabel);

    m_progress = KLoading::bar(this, 4);
    m_progress->setObjectName(QStringLiteral("dadi-badge-progress"));
    m_progress->hide();
    column->addWidget(m_progress);

    m_camera =
        new QPushButton(dadiDeviceText(m_texts, QStringLiteral("dadi.scan.useCamera")), this);
    m_camera->setObjectName(QStringLiteral("dadi-badge-camera"));
    m_camera->setMinimumHeight(56);
    m_camera->setCursor(Qt::PointingHandCursor);
    m_camera->setStyleSheet(
        QStringLiteral("QPushButton{background:white;color:" KCSS_ACCENT
                       ";border:1px solid " KCSS_TEXT_FAINT ";border-radius:12px;"
                       "font-weight:bold;} QPushButton:pressed{background:" KCSS_ACCENT_SOFT ";}"));
    // A click can't wait for a coroutine, so the task is detached, with a text that says what it
    // was doing.
    connect(m_camera, &QPushButton::clicked, this,
            [this] { kDetach(useCamera(), QStringLiteral("reading a badge with the camera")); });
    column->addWidget(m_camera);

    // The typed entry stays folded away until this button is checked; the arrow shows which state
    // it is in.
    m_unable = new QToolButton(this);
    m_unable->setObjectName(QStringLiteral("dadi-badge-unable"));
    m_unable->setText(dadiDeviceText(m_texts, QStringLiteral("dadi.scan.unable")));
    m_unable->setCheckable(true);
    m_unable->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_unable->setArrowType(Qt::RightArrow);
    m_unable->setAutoRaise(true);
    column->addWidget(m_unable, 0, Qt::AlignLeft);

    m_manual = new QWidget(this);
    auto *manual = new QHBoxLayout(m_manual);
    manual->setContentsMargins(0, 0, 0, 0);
    manual->setSpacing(KTheme::kSpaceS);
    m_field = new QLineEdit(m_manual);
    m_field->setObjectName(QStringLiteral("dadi-badge-field"));
    m_field->setPlaceholderText(dadiDeviceText(m_texts, QStringLiteral("dadi.scan.badgeCode")));
    m_field->setAccessibleName(m_field->placeholderText());
    m_field->setMinimumHeight(40);
    manual->addWidget(m_field, 1);
    auto *go = new QToolButton(m_manual);
    go->setObjectName(QStringLiteral("dadi-badge-go"));
    go->setArrowType(Qt::RightArrow);
    go->setMinimumSize(40, 40);
    manual->addWidget(go);
    m_manual->hide();
    column->addWidget(m_manual);
    connect(m_unable, &QToolButton::toggled, this, [this](bool open) {
        m_manual->setVisible(open);
        m_unable->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        if (open)
            m_field->setFocus();
    });
    // Return in the field and the arrow button share this path. The text is copied into the
    // coroutine, so later edits don't affect a read under way.
    const auto submit = [this] {
        kDetach(read(m_field->text()), QStringLiteral("reading a typed badge code"));
    };
    connect(m_field, &QLineEdit::returnPressed, this, submit);
    connect(go, &QToolButton::clicked, this, submit);

    HidScanTarget::Options target;
    target.id = targetName;
    const QString label = QStringLiteral("dadi.scan.identification");
    // The target gets its label in each of the three languages, whatever language the panel itself
    // was built with.
    for (const char *lang : {"pt", "jp", "en"}) {
        const QString code = QString::fromLatin1(lang);
        target.labels.insert(code, dadiDeviceText(DadiS(code), label));
    }
    target.priority = 50;
    // Asked again later rather than fixed now, so it follows `m_busy`; `setBusy` calls `refresh`
    // for that reason.
    target.acceptWhen = [this] { return !m_busy; };
    target.feedback = true;
    m_target = new HidScanTarget(this, target,
                                 [this](QString text, ScanRead) { return read(std::move(text)); });
}

// Uses the progress bar, the camera button and the scan target, so it must not run before the
// constructor has made them. The flag is set first because `refresh` comes after it and
// `acceptWhen` reads it. The typed field stays enabled; `read` turns its codes away while busy.
void DadiBadgeReader::setBusy(bool busy)
{
    m_busy = busy;
    m_progress->setVisible(busy);
    m_camera->setVisible(!busy);
    m_target->refresh();
}

QCoro::Task<void> DadiBadgeReader::read(QString text)
{
    const QString code = text.trimmed();
    // A code that arrives during a read is dropped, not queued. Blank text ends here too, so "  "
    // never reaches the handler, while " 123 " goes on as "123".
    if (m_busy || code.isEmpty())
        co_return;
    QPointer<DadiBadgeReader> self(this);
    setBusy(true);
    // A copy: the handler's captures must outlive the panel while it runs.
    const ReadHandler handler = m_onRead;
    try {
        QCoro::Task<void> pending = handler(code);
        co_await std::move(pending);
    } catch (...) {
        // The panel must leave the busy state on failure as well, or it would accept no further
        // code. The exception then goes on to whoever awaits or detached the read.
        if (self)
            self->setBusy(false);
        throw;
    }
    // The handler may have led to the panel being destroyed, so no member is touched without this
    // check.
    if (self)
        self->setBusy(false);
}

QCoro::Task<void> DadiBadgeReader::useCamera()
{
    QPointer<DadiBadgeReader> self(this);
    DadiScanOptions options;
    // False asks for the camera; left unset, the page would open in the remembered mode, which may
    // be the 2D reader.
    options.readerMode = false;
    const QString title = dadiDeviceText(m_texts, QStringLiteral("dadi.scan.identification"));
    QCoro::Task<std::optional<QString>> scan = scanQr(self.data(), m_texts, title, options);
    const std::optional<QString> code = co_await std::move(scan);
    // Nothing comes back when the user closes the scan page, and the panel may have gone while it
    // was open.
    if (!self || !code)
        co_return;
    // The panel is not marked busy while the scan page is open, so another read may have begun
    // meanwhile; `read` then drops the camera's code.
    QCoro::Task<void> reading = self->read(*code);
    co_await std::move(reading);
}
