/*
 * Shows the reader's test dialog and feeds it from two sources. Bursts arrive through the probe
 * the dialog sets on the scanner and go to onProbe; text typed by hand and ended with Return goes
 * to manual, timed by onChanged. Both store a read plus its origin and let showRead fill the same
 * rows. The constructor takes the probe and release gives it back, either after the overlay closes
 * or from the destructor, whichever comes first. The last scan line follows the scanner's changed
 * signal separately.
 */
#include "ui/scan/hid_scan_dialog.h"

#include "core/error_hook.h"
#include "core/scan_normalize.h"
#include "l10n/scan_texts.h"
#include "ui/kit/action_button.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/overlay_host.h"
#include "ui/scan/hid_scanner.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kWidth = 480;

// The colour of a label's text. The application style sheet decides label colours, so the
// tone goes into the label's own sheet (with its monospace family, when it has one).
void setTone(QLabel *label, const QColor &color)
{
    // The colour goes into the palette as well as the sheet. setStyleSheet replaces the label's
    // whole sheet, so family and weight are rebuilt on each call from the "scanMono" and
    // "scanBold" properties; a property set later has no effect until setTone runs again.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    QString css = QStringLiteral("color: %1;").arg(color.name());
    if (label->property("scanMono").toBool())
        css += QStringLiteral(" font-family: monospace;");
    if (label->property("scanBold").toBool())
        css += QStringLiteral(" font-weight: 700;");
    label->setStyleSheet(css);
}

QLabel *plainLabel(const QString &text, KTheme::Type role, const QColor &color,
                   QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    // Plain text keeps scanned or translated strings that look like markup from being rendered as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    KTheme::setRole(label, role);
    setTone(label, color);
    return label;
}

// A number of milliseconds with at least one decimal ("12.3", "85.0").
QString msText(double ms)
{
    // Three decimals are written first, then zeros are cut until one decimal is left: 12.3 gives
    // "12.300" and then "12.3", 85 stops at "85.0", and 8.126 keeps all three.
    QString text = QString::number(ms, 'f', 3);
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QLatin1String(".0")))
        text.chop(1);
    return text;
}

// A scroll area as tall as its content wants, so the dialog takes the content's size and
// scrolls only when the window is shorter.
class FitScrollArea final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // QScrollArea's own hint is capped at a size based on the font, which would make a long
    // content scroll too early. This one passes the content's height on: a content hint of 500
    // without a frame gives 480 by 500.
    QSize sizeHint() const override
    {
        const QSize inner = widget() ? widget()->sizeHint() : QSize();
        return {kWidth, inner.height() + 2 * frameWidth()};
    }
};

} // namespace

QCoro::Task<void> showHidScanDialog(QWidget *context)
{
    try {
        // Without a context or an overlay host there is nowhere to show the dialog, and the task
        // ends at once.
        KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
        if (!host)
            co_return;
        // Read before the overlay opens: a target accepts only while its screen is topmost, so
        // once the dialog covers the screen that target would no longer count as active.
        const QString dest = HidScanner::instance().activeLabel();
        auto *dialog = new HidScanDialog(dest);
        auto *scroll = new FitScrollArea;
        scroll->setObjectName(QStringLiteral("hid-scan-dialog-scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The scroll area takes ownership of the dialog here, and the overlay receives only the
        // scroll area.
        scroll->setWidget(dialog);
        scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                             "{ background: transparent; }"));
        KOverlayOptions options;
        options.barrierDismissible = true;
        options.maxWidth = kWidth;
        options.objectName = QStringLiteral("hid-scan-dialog");
        // The overlay may have destroyed the dialog by the time the wait ends, so it is reached
        // through this guard. If it still exists, the probe is given back now instead of at its
        // later destruction.
        const QPointer<HidScanDialog> guard(dialog);
        QCoro::Task<std::optional<QVariant>> pending = host->showDialog(scroll, options);
        const std::optional<QVariant> closed = co_await std::move(pending);
        Q_UNUSED(closed)
        if (guard)
            guard->release();
    } catch (...) {
        KErrorHook::report(QStringLiteral("showing the scanner test"), std::current_exception());
    }
}

HidScanDialog::HidScanDialog(QString destLabel, QWidget *parent)
    : QWidget(parent), m_destLabel(std::move(destLabel))
{
    setObjectName(QStringLiteral("hid-scan-dialog-content"));
    // onChanged reads elapsed(), which has no defined value on a timer that was not started.
    m_watch.start();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceL, KTheme::kSpaceXl,
                               KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);

    // Title row
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(KTheme::kSpaceS);
    titleRow->addWidget(new KIconView(KIcons::named(QStringLiteral("qr_code")), 22, KTheme::kText));
    titleRow->addWidget(
        plainLabel(hidScanText(QStringLiteral("title")), KTheme::Type::TitleSmall, KTheme::kText),
        1);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("hid-scan-close"));
    close->setIcon(KIcons::named(QStringLiteral("close"), KTheme::kMuted));
    close->setAutoRaise(true);
    // Tool tips guess whether their text is rich, so the text is escaped.
    close->setToolTip(hidScanText(QStringLiteral("close")).toHtmlEscaped());
    connect(close, &QToolButton::clicked, this,
            [this] { KOverlayHost::close(this, std::nullopt); });
    titleRow->addWidget(close);
    column->addLayout(titleRow);

    // Test field
    m_field = new QLineEdit;
    m_field->setObjectName(QStringLiteral("hid-scan-test-field"));
    m_field->setPlaceholderText(hidScanText(QStringLiteral("test")));
    // textEdited fires for the user's edits and not for setText or clear, so emptying the field
    // from code does not disturb the typing measurement.
    connect(m_field, &QLineEdit::textEdited, this, [this] { onChanged(); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { manual(m_field->text()); });
    column->addWidget(m_field);
    column->addWidget(
        plainLabel(hidScanText(QStringLiteral("hint")), KTheme::Type::Caption, KTheme::kMuted));

    // Ready and destination
    auto *readyRow = new QHBoxLayout;
    readyRow->setSpacing(KTheme::kSpaceS);
    auto *dot = plainLabel(QStringLiteral("●"), KTheme::Type::Caption, KTheme::kSuccess);
    dot->setWordWrap(false);
    readyRow->addWidget(dot);
    readyRow->addWidget(
        plainLabel(hidScanText(QStringLiteral("ready")), KTheme::Type::BodyStrong, KTheme::kText),
        1);
    column->addLayout(readyRow);
    // An empty label means that no target accepted scans when the dialog was opened, which is
    // shown as a warning instead of a destination.
    QLabel *dest =
        m_destLabel.isEmpty()
            ? plainLabel(hidScanText(QStringLiteral("no_dest")), KTheme::Type::Body,
                         KTheme::kWarning)
            : plainLabel(hidScanText(QStringLiteral("dest")) + QStringLiteral(": ") + m_destLabel,
                         KTheme::Type::Body, KTheme::kMuted);
    dest->setObjectName(QStringLiteral("hid-scan-dest"));
    column->addWidget(dest);

    // The read shown
    m_rows = new QWidget;
    m_grid = new QGridLayout(m_rows);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(KTheme::kSpaceM);
    m_grid->setVerticalSpacing(KTheme::kSpaceS);
    m_grid->setColumnStretch(1, 1);
    // addRow places its labels in m_grid, so the grid has to exist before these calls. Row numbers
    // are grid positions, from raw text at 0 to speed at 4.
    m_raw = addRow(0, QStringLiteral("raw"), QStringLiteral("hid-scan-raw"), true);
    m_norm = addRow(1, QStringLiteral("norm"), QStringLiteral("hid-scan-norm"), true);
    m_layout = addRow(2, QStringLiteral("layout"), QStringLiteral("hid-scan-layout"), false);
    m_suffix = addRow(3, QStringLiteral("suffix"), QStringLiteral("hid-scan-suffix"), false);
    m_speed = addRow(4, QStringLiteral("speed"), QStringLiteral("hid-scan-speed"), false);
    // addRow has already written the label's sheet, so the tone is set once more to bring the bold
    // weight in.
    m_norm->setProperty("scanBold", true);
    setTone(m_norm, KTheme::kText);
    // The rows stay hidden until showRead has a read to put in them.
    m_rows->hide();
    column->addWidget(m_rows);

    // Last scan
    auto *lastBox = new QFrame;
    lastBox->setObjectName(QStringLiteral("hid-scan-last-box"));
    // The id selector limits background and radius to the frame, so the label inside does not
    // inherit a box of its own.
    lastBox->setStyleSheet(
        QStringLiteral("#hid-scan-last-box { background: %1; border-radius: %2px; }")
            .arg(KTheme::kNeutralSurface.name())
            .arg(KTheme::kRadiusSmall));
    auto *lastLayout = new QVBoxLayout(lastBox);
    lastLayout->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceS, KTheme::kSpaceM,
                                   KTheme::kSpaceS);
    m_last = plainLabel(QString(), KTheme::Type::Caption, KTheme::kSlate);
    m_last->setObjectName(QStringLiteral("hid-scan-last"));
    lastLayout->addWidget(m_last);
    column->addWidget(lastBox);

    // Help
    auto *help = new QToolButton;
    help->setObjectName(QStringLiteral("hid-scan-help"));
    help->setText(hidScanText(QStringLiteral("help")));
    help->setCheckable(true);
    help->setAutoRaise(true);
    help->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    help->setArrowType(Qt::RightArrow);
    column->addWidget(help);
    auto *helpBody = new QWidget;
    auto *helpLayout = new QVBoxLayout(helpBody);
    helpLayout->setContentsMargins(KTheme::kSpaceS, 0, 0, 0);
    for (const char *key : {"h1", "h2", "h3", "h4"})
        helpLayout->addWidget(plainLabel(QStringLiteral("•  ") + hidScanText(QLatin1String(key)),
                                         KTheme::Type::Caption, KTheme::kText));
    helpBody->hide();
    column->addWidget(helpBody);
    // The arrow and the body follow the checked state together; the body starts hidden to match
    // the unchecked button and its right arrow.
    connect(help, &QToolButton::toggled, this, [help, helpBody](bool open) {
        help->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        helpBody->setVisible(open);
    });

    // Action
    KHeroAction action;
    action.label = hidScanText(QStringLiteral("close"));
    action.kind = KActionKind::Outline;
    action.onPressed = [this] { KOverlayHost::close(this, std::nullopt); };
    auto *closeButton = new KActionButton(action);
    closeButton->setObjectName(QStringLiteral("hid-scan-close-button"));
    column->addWidget(closeButton);
    column->addStretch(1);

    HidScanner &scanner = HidScanner::instance();
    // Installing twice does no harm, and doing it here lets the test work even when no target has
    // been registered yet.
    scanner.install();
    m_holdsProbe = true;
    // The scanner calls a copy of the probe, which can outlive the dialog, so the dialog is held
    // by a QPointer and a late read is dropped.
    scanner.setProbe([self = QPointer<HidScanDialog>(this)](const ScanRead &read) {
        if (self)
            self->onProbe(read);
    });
    connect(&scanner, &HidScanner::changed, this, [this] { showLast(); });
    // The changed signal sent by setProbe came before the connection above, so the line is filled
    // once by hand.
    showLast();
    // Focus is asked for from the event loop, after the dialog has had the chance to be placed in
    // its overlay and shown. With the field as context, the call is dropped if the field is gone
    // by then.
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(Qt::OtherFocusReason); });
}

HidScanDialog::~HidScanDialog()
{
    release();
}

void HidScanDialog::release()
{
    // The flag makes a second call do nothing. Without it, the destructor running after an earlier
    // release could clear a probe that another dialog has set in between.
    if (!m_holdsProbe || !HidScanner::hasInstance())
        return;
    m_holdsProbe = false;
    HidScanner &scanner = HidScanner::instance();
    // Disconnected first, because clearProbe emits changed and would otherwise call showLast on a
    // dialog that is closing.
    disconnect(&scanner, nullptr, this, nullptr);
    scanner.clearProbe();
}

QLabel *HidScanDialog::addRow(int row, const QString &captionKey, const QString &name, bool mono)
{
    auto *caption = plainLabel(hidScanText(captionKey), KTheme::Type::Caption, KTheme::kMuted);
    caption->setWordWrap(false);
    m_grid->addWidget(caption, row, 0, Qt::AlignTop);
    auto *value = plainLabel(QString(), KTheme::Type::Body, KTheme::kText);
    value->setObjectName(name);
    if (mono) {
        // plainLabel wrote the sheet before this property existed, so setTone has to run again for
        // the monospace family. Only these rows can be selected with the mouse, for copying.
        value->setProperty("scanMono", true);
        setTone(value, KTheme::kText);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    m_grid->addWidget(value, row, 1);
    return value;
}

QString HidScanDialog::speedText(double msPerChar, bool fromScanner)
{
    // The translated text carries a "{ms}" placeholder: 8 ms per character puts "8.0" in its
    // place.
    return hidScanText(fromScanner ? QStringLiteral("scanner") : QStringLiteral("human"))
        .replace(QStringLiteral("{ms}"), msText(msPerChar));
}

void HidScanDialog::onProbe(const ScanRead &read)
{
    // The scanner lets a burst's characters through to the focused widget, so the field holds them
    // by now. It is cleared at once, and stripLateTail looks again a little later for characters
    // that arrive after this.
    m_field->clear();
    HidScanner::stripLateTail(m_field, read.raw);
    m_shownRead = read;
    m_fromScanner = true;
    showRead();
}

void HidScanDialog::onChanged()
{
    // Times a run of edits for manual. A pause of more than 2000 ms starts a new run, so thinking
    // time between two codes does not count as typing; a pause of exactly 2000 ms still belongs to
    // the run.
    const qint64 now = m_watch.elapsed();
    if (m_changeCount == 0 || now - m_lastChangeMs > 2000) {
        m_firstChangeMs = now;
        m_changeCount = 0;
    }
    ++m_changeCount;
    m_lastChangeMs = now;
}

void HidScanDialog::manual(const QString &text)
{
    if (text.isEmpty())
        return;
    // The same normalisation as for a burst, so a typed code shows the same repairs. Its ending is
    // recorded as "manual", which selects the text key "suffix_manual".
    ScanRead read = scanNormalize(text);
    read.suffix = QStringLiteral("manual");
    // n edits have n - 1 gaps between them: five edits from 1000 ms to 1900 ms give 900 / 4 = 225
    // ms per character. With fewer than two edits there is no gap, so the speed is 0 and nothing
    // is divided by zero. A paste counts as one edit.
    read.msPerChar =
        m_changeCount < 2
            ? 0
            : std::round(double(m_lastChangeMs - m_firstChangeMs) / (m_changeCount - 1));
    m_shownRead = read;
    m_fromScanner = false;
    m_changeCount = 0;
    showRead();
    m_field->clear();
    m_field->setFocus(Qt::OtherFocusReason);
}

void HidScanDialog::showRead()
{
    if (!m_shownRead)
        return;
    const ScanRead &read = *m_shownRead;
    m_raw->setText(scanVisible(read.raw));
    m_norm->setText(read.text);
    // The text key is built from the layout's name. An empty name means no layout was repaired and
    // is shown in the success colour; any other gets the warning colour.
    m_layout->setText(hidScanText(QStringLiteral("layout_") + read.layout));
    setTone(m_layout, read.layout.isEmpty() ? KTheme::kSuccess : KTheme::kWarning);
    m_suffix->setText(hidScanText(QStringLiteral("suffix_") + read.suffix));
    m_speed->setText(speedText(read.msPerChar, m_fromScanner));
    setTone(m_speed, m_fromScanner ? KTheme::kSuccess : KTheme::kWarning);
    m_rows->show();
    updateGeometry();
    // The dialog sizes itself to the scroll area's hint, which follows this content.
    if (QWidget *viewport = parentWidget()) {
        // QScrollArea puts its widget inside a viewport, so the area is the parent's parent. A
        // dialog used without a scroll area fails the cast and needs nothing more.
        if (auto *scroll = qobject_cast<QScrollArea *>(viewport->parentWidget()))
            scroll->updateGeometry();
    }
}

void HidScanDialog::showLast()
{
    const HidScanner &scanner = HidScanner::instance();
    QString text = hidScanText(QStringLiteral("last")) + QStringLiteral(": ");
    // A read taken by the probe does not become the scanner's last read, so this line keeps
    // showing the last scan from outside the test.
    if (!scanner.lastRead()) {
        text += hidScanText(QStringLiteral("last_none"));
    } else {
        text += scanner.lastRead()->text + QStringLiteral(" → ") +
                (scanner.lastLabel().isEmpty() ? hidScanText(QStringLiteral("no_dest"))
                                               : scanner.lastLabel());
    }
    m_last->setText(text);
}
