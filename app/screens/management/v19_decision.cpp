/*
 * Asks the user to confirm an action, with a reason field when one is required or hinted at, and
 * gives the answer back to an awaiting caller. v19Decision() builds the sheet, shows it through
 * the overlay host and waits; confirm() closes the overlay with the trimmed text, which the
 * coroutine turns into its result. Every edit of the text runs through fitReason(), which sizes
 * the field, and follow(), which enables the button. When the height changes, the surface's snap
 * height is worked out again from the event loop.
 */
#include "screens/management/v19_decision.h"

#include "l10n/s.h"
#include "screens/management/management_palette.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

namespace v19_decision {

constexpr qreal kTitlePx = 16;
constexpr int kFieldPadding = 8;
const QString kSurfaceKey = QStringLiteral("v19-decision");

// Accepts Return and the keypad's Enter with Control held, other modifiers allowed too. On macOS
// Qt reports the Command key as this modifier.
bool isConfirmKey(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & Qt::ControlModifier);
}

} // namespace v19_decision

// The button is created after the field, yet the field's handler uses it through follow(). That
// holds because the text cannot change before the constructor ends; filling the field in here
// would have to wait until the button exists.
V19DecisionSheet::V19DecisionSheet(const QColor &colour, const QString &actionLabel,
                                   const QString &hint, const QString &title, bool needReason,
                                   QWidget *parent)
    : QWidget(parent), m_needReason(needReason)
{
    setObjectName(QStringLiteral("v19-decision-sheet"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, KTheme::kSpaceS, kMargin, kMargin);
    column->setSpacing(KTheme::kSpaceM);

    auto *heading =
        new KKitLabel(title, v19_decision::kTitlePx, QFont::ExtraBold, management_palette::kInk);
    heading->setObjectName(QStringLiteral("v19-decision-title"));
    heading->setWordWrap(true);
    column->addWidget(heading);

    // Without a required reason or a hint no field is made, and result() and showEvent() test
    // m_reason for that case.
    if (needReason || !hint.isEmpty()) {
        m_reason = new QPlainTextEdit;
        m_reason->setObjectName(QStringLiteral("v19-decision-reason"));
        m_reason->setPlaceholderText(hint.isEmpty() ? S::t(QStringLiteral("v19_reason")) : hint);
        // Tab moves on to the button instead of typing a tab into the reason.
        m_reason->setTabChangesFocus(true);
        m_reason->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Each arg() call fills the lowest numbered markers still open, so the order of the calls
        // has to follow the numbers in the text.
        m_reason->setStyleSheet(
            QStringLiteral("QPlainTextEdit{background:%1;color:%2;border:1px solid %3;"
                           "border-radius:%4px;padding:%5px;}"
                           "QPlainTextEdit:focus{border-color:%6;}")
                .arg(KTheme::kSurface.name(), management_palette::kInk.name(),
                     management_palette::kFieldLine.name())
                .arg(KTheme::kRadiusControl)
                .arg(v19_decision::kFieldPadding)
                .arg(management_palette::kStepper.fg.name()));
        m_reason->installEventFilter(this);
        column->addWidget(m_reason);
        connect(m_reason, &QPlainTextEdit::textChanged, this, [this] {
            fitReason();
            follow();
        });
        fitReason();
    }

    m_confirm = new QPushButton(kPlainButtonText(actionLabel));
    m_confirm->setObjectName(QStringLiteral("v19-decision-confirm"));
    m_confirm->setMinimumHeight(kButtonHeight);
    m_confirm->setCursor(Qt::PointingHandCursor);
    m_confirm->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_confirm->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %1;border-radius:%3px;"
                       "padding:6px 12px;font-weight:700;}"
                       "QPushButton:disabled{background:%4;color:%5;border-color:%4;}")
            .arg(colour.name(), KTheme::kSurface.name())
            .arg(KTheme::kRadiusControl)
            .arg(KTheme::kLine.name(), KTheme::kMuted.name()));
    column->addWidget(m_confirm);
    connect(m_confirm, &QPushButton::clicked, this, [this] { confirm(); });
    // Sets the starting state: with a required reason the button is disabled until enough is
    // typed.
    follow();
}

// Spaces and line breaks at the ends do not count, so blanks alone cannot reach the minimum
// length. Without a field the result is an empty string.
QString V19DecisionSheet::result() const
{
    return m_reason ? m_reason->toPlainText().trimmed() : QString();
}

// Reached by the click and by the keyboard. A disabled button swallows clicks by itself, but the
// key route needs this check to keep a too short reason from being sent.
void V19DecisionSheet::confirm()
{
    if (!m_confirm->isEnabled())
        return;
    KOverlayHost::close(this, QVariant(result()));
}

void V19DecisionSheet::follow()
{
    m_confirm->setEnabled(!m_needReason || result().size() >= kMinReason);
}

// Adds up the wrapped lines of all paragraphs, counting at least one for each, also where no
// layout exists yet. Paragraphs of 2 and 1 lines make 3; a single line is raised to 2 and seven
// are cut to 5.
void V19DecisionSheet::fitReason()
{
    // Two lines at least, five at most; the field scrolls past that.
    int lines = 0;
    const QTextDocument *document = m_reason->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    lines = std::clamp(lines, kMinLines, kMaxLines);
    // Most keystrokes leave the number of lines as it was, and returning here spares them a new
    // height and a new snap.
    if (lines == m_fittedLines)
        return;
    m_fittedLines = lines;
    // The frame width holds the border and the padding of the field's style.
    m_reason->ensurePolished();
    const int frame = 2 * m_reason->frameWidth() + int(document->documentMargin() * 2);
    // A pixel a line and two more of slack: the text's lines round up, and a field cut by a
    // pixel would scroll at three lines.
    const int line = m_reason->fontMetrics().lineSpacing() + 1;
    // With a line spacing of 18, three lines need 3 * 19 plus the frame plus 2, which is 59 and
    // the frame.
    m_reason->setFixedHeight(lines * line + frame + 2);
    // Deferred so that the layout can take in the new field height before the sheet is measured. A
    // sheet not yet visible is measured from showEvent().
    if (isVisible())
        QTimer::singleShot(0, this, [this] { snapToContent(); });
}

void V19DecisionSheet::snapToContent()
{
    // A sheet drags by its handle only between snap heights: the one height is what the
    // content needs, so the handle drags the sheet down to dismiss it and nowhere else.
    KOverlayHost *host = KOverlayHost::find(this);
    std::optional<KOverlayOptions> options = KOverlayHost::optionsOf(this);
    if (!host || !options)
        return;
    // The surface is found by the object name that v19Decision() puts into the options, so both
    // must use the same key. If no ancestor has it, the snap heights stay as they are.
    QWidget *surface = parentWidget();
    while (surface && surface->objectName() != v19_decision::kSurfaceKey)
        surface = surface->parentWidget();
    if (!surface)
        return;
    const int areaHeight = std::max(1, host->area().height());
    // What the surface holds besides the sheet, such as the drag handle. For a sheet needing 300,
    // an extra 40 and an area of 800, the share is 340 / 800 = 0.425, unless the maximum factor is
    // lower.
    const int extra = surface->height() - height();
    const int needed = (hasHeightForWidth() ? heightForWidth(width()) : sizeHint().height());
    const double share = std::min(options->maxHeightFactor, double(needed + extra) / areaHeight);
    // A difference under a thousandth is less than a pixel on an area of 800, so the options are
    // left alone.
    if (!options->snapHeights.isEmpty() && std::abs(options->snapHeights.front() - share) < 1e-3)
        return;
    options->snapHeights = {share};
    KOverlayHost::setOptions(this, *options);
}

// The field has the focus while the user types and would get the key ahead of the sheet, so it is
// caught here. The event is consumed even when confirm() refuses, which keeps the shortcut from
// reaching the text.
bool V19DecisionSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_reason && event->type() == QEvent::KeyPress &&
        v19_decision::isConfirmKey(static_cast<QKeyEvent *>(event))) {
        confirm();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Handles the shortcut when the focus is outside the field and the key press travels up to the
// sheet.
void V19DecisionSheet::keyPressEvent(QKeyEvent *event)
{
    if (v19_decision::isConfirmKey(event)) {
        confirm();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Focus goes to the field when a reason is required; an optional one waits for the user to choose
// it. The snap is deferred because the sizes may not be settled at this point.
void V19DecisionSheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_reason && m_needReason)
        m_reason->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(0, this, [this] { snapToContent(); });
}

// The parameters are taken by value because the coroutine goes on after its caller's temporaries
// are gone. An empty optional means there was no context or no confirmation, while an empty string
// means confirmed without a reason, so callers must test the optional and not the text.
QCoro::Task<std::optional<QString>> v19Decision(QWidget *context, QColor colour,
                                                QString actionLabel, QString hint, QString title,
                                                bool needReason)
{
    if (!context)
        co_return std::nullopt;
    auto *sheet = new V19DecisionSheet(colour, actionLabel, hint, title, needReason);
    KOverlayOptions options;
    options.dragHandle = true;
    options.surface = KTheme::kSurface;
    options.objectName = v19_decision::kSurfaceKey;
    // A bottom sheet on a phone's width, a dialog on a desktop's.
    options.maxWidth = 560;
    QCoro::Task<std::optional<QVariant>> shown =
        KOverlayHost::of(context)->showAdaptive(sheet, options);
    const std::optional<QVariant> answer = co_await std::move(shown);
    // Covers a sheet closed without an answer as well as an answer that is not text; both count as
    // not confirmed.
    if (!answer || !answer->canConvert<QString>())
        co_return std::nullopt;
    co_return answer->toString();
}
