/*
 * Asks yes/no questions in an overlay dialog and shows short toasts. Both ways to ask fill a
 * `KConfirmAsk` and end in one coroutine, which builds the content, hands it to the window's
 * `KOverlayHost` and waits. The buttons close that content with a bool, which travels back through
 * the host as the answer. The toast overloads taking a word or an error flag reduce it to a
 * `KToneKind` and call the one that shows the snack bar.
 */
#include "ui/kit/confirm.h"

#include "l10n/s.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr QColor kMpConfirmDanger = KTone::kFloorRed;
constexpr QColor kMpConfirmNormal = KTone::kFloorBlue;
constexpr int kMpConfirmButtonHeight = 44;

// An empty name leaves the object as it is, so a button made by `look.okButton` keeps a name it
// was given there.
void nameIt(QObject *object, const QString &name)
{
    if (!name.isEmpty())
        object->setObjectName(name);
}

// Builds the dialog's body without a parent, for the host to show. Nothing made here keeps a
// reference to `ask`; the click handlers capture `content` alone, which is also what they close.
QWidget *mpConfirmContent(const KConfirmAsk &ask, bool danger)
{
    const KConfirmLook &look = ask.look;
    const QString &message = ask.message;
    const QColor &confirmColor = ask.confirmColor;
    // Danger wins over a given colour; an invalid `QColor`, the default, counts as not given.
    const QColor fill = danger                   ? kMpConfirmDanger
                        : confirmColor.isValid() ? confirmColor
                                                 : kMpConfirmNormal;
    auto *content = new QWidget;
    nameIt(content, look.contentName);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceXl, KTheme::kSpaceXl,
                               KTheme::kSpaceL);
    column->setSpacing(look.spacing);

    if (!ask.title.isEmpty() || look.keepEmptyTitle) {
        const bool marked = !ask.titleIcon.isEmpty();
        auto *title =
            new KKitLabel(ask.title, look.titleSize, look.titleWeight, marked ? fill : look.ink);
        nameIt(title, look.titleName);
        // Without this `QLabel` guesses the format, and a title containing tags would be rendered
        // as rich text.
        title->setTextFormat(Qt::PlainText);
        title->setWordWrap(true);
        if (marked) {
            auto *head = new QHBoxLayout;
            head->setSpacing(8);
            auto *mark = new QLabel;
            nameIt(mark, look.iconName);
            // Fixed size and scaled contents together fit the picture into 22 by 22, whatever its
            // own pixel size.
            mark->setPixmap(KIcons::pixmap(ask.titleIcon, 22, fill, 2.0));
            mark->setFixedSize(22, 22);
            mark->setScaledContents(true);
            head->addWidget(mark);
            head->addWidget(title, 1);
            column->addLayout(head);
        } else {
            column->addWidget(title);
        }
    }
    // The message is the one part of the column with a stretch factor, so spare height goes to it
    // rather than to the title or buttons.
    column->addWidget(kConfirmMessage(message, look), 1);

    auto *buttons = new QHBoxLayout;
    if (look.buttonSpacing >= 0)
        buttons->setSpacing(look.buttonSpacing);
    buttons->addStretch(1);
    auto *cancel = new QPushButton(ask.cancelLabel.isEmpty() ? S::t(QStringLiteral("common_cancel"))
                                                             : kPlainButtonText(ask.cancelLabel));
    nameIt(cancel, look.cancelName);
    cancel->setProperty("kind", QStringLiteral("text"));
    if (look.cancelHeight > 0)
        cancel->setMinimumHeight(look.cancelHeight);
    cancel->setCursor(Qt::PointingHandCursor);
    // `content` is also the connection's context, so the handler cannot run after it is destroyed.
    QObject::connect(cancel, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, QVariant(false)); });
    buttons->addWidget(cancel);

    const QString label = ask.confirmLabel.isEmpty() ? S::t(QStringLiteral("common_confirm"))
                                                     : kPlainButtonText(ask.confirmLabel);
    QPushButton *ok = nullptr;
    // A button from the look gets just its name, cursor and click handler here; fill, height and
    // style sheet are for the kit's own button.
    if (look.okButton) {
        ok = look.okButton(label, fill);
        nameIt(ok, look.okName);
    } else {
        ok = new QPushButton(label);
        // Named before the style sheet is built, because the sheet's selector uses `objectName()`.
        nameIt(ok, look.okName);
        ok->setProperty("fill", fill);
        ok->setMinimumHeight(kMpConfirmButtonHeight);
        const QString padding = look.okPadding > 0
                                    ? QStringLiteral(" padding: 0 %1px;").arg(look.okPadding)
                                    : QString();
        // Each `arg` call fills the lowest places still open: name and fill take %1 and %2, the
        // height %3, padding and hover colour %4 and %5. An `okPadding` of 20 adds " padding: 0
        // 20px;", 0 adds nothing. `name()` drops alpha, so a translucent fill is drawn opaque.
        ok->setStyleSheet(QStringLiteral("QPushButton#%1 { background: %2; color: white; "
                                         "min-height: %3px;%4 }"
                                         "QPushButton#%1:hover { background: %5; }")
                              .arg(ok->objectName(), fill.name())
                              .arg(kMpConfirmButtonHeight)
                              .arg(padding, fill.darker(110).name()));
    }
    ok->setCursor(Qt::PointingHandCursor);
    QObject::connect(ok, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, QVariant(true)); });
    buttons->addWidget(ok);
    column->addLayout(buttons);
    return content;
}

// `ask` is taken by value so that it lives in the coroutine across the wait. `context` is used
// just to find the host and is not touched after the await, when it may be gone.
QCoro::Task<bool> mpConfirmShow(QWidget *context, KConfirmAsk ask, bool danger)
{
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return false;
    KOverlayOptions options;
    options.maxWidth = 480;
    options.objectName = ask.look.dialogName;
    options.scrimObjectName = ask.look.scrimName;
    QWidget *content = mpConfirmContent(ask, danger);
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(content, options);
    const std::optional<QVariant> result = co_await std::move(shown);
    // No result means the dialog ended without a button. The type check keeps a value that merely
    // converts to true, such as the number 1, from counting as a yes.
    co_return result && result->typeId() == QMetaType::Bool && result->toBool();
}

} // namespace

// Returned without a parent: the caller places it in a layout. The scroll area takes ownership of
// the label.
QWidget *kConfirmMessage(const QString &message, const KConfirmLook &look)
{
    auto *text = new KKitLabel(message, look.messageSize, QFont::Normal, look.ink);
    nameIt(text, look.messageName);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    if (look.messageSelectable)
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *scroll = new QScrollArea;
    nameIt(scroll, look.scrollName);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the label follow the viewport's width, so its words wrap and long text grows downwards;
    // with no horizontal bar, that is the way it scrolls.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                         "{ background: transparent; }"));
    scroll->setWidget(text);
    scroll->setMaximumHeight(look.messageMaxHeight);
    scroll->setMinimumWidth(280);
    return scroll;
}

QCoro::Task<bool> mpConfirm(QWidget *context, QString message, bool danger, QColor confirmColor)
{
    KConfirmAsk ask;
    ask.message = std::move(message);
    ask.confirmColor = confirmColor;
    return mpConfirmShow(context, std::move(ask), danger);
}

QCoro::Task<bool> kConfirmAsk(QWidget *context, KConfirmAsk ask)
{
    // `KConfirmAsk` has no danger flag, so a red confirm button comes from its `confirmColor`.
    return mpConfirmShow(context, std::move(ask), false);
}

void mpToast(QWidget *context, const QString &text, KToneKind tone)
{
    // `isVisible` is also false when a parent is hidden. Trimming serves the blank test alone; the
    // text is shown with its spaces.
    if (!context || !context->isVisible() || text.trimmed().isEmpty())
        return;
    QColor background = KTone::kGreen600;
    if (tone == KToneKind::Danger)
        background = KTone::kRed700;
    else if (tone == KToneKind::Warning)
        background = KTone::kAmber700;
    else if (tone == KToneKind::Info)
        background = KTone::kCyan700;
    KSnackBar::show(context, text, background);
}

void mpToast(QWidget *context, const QString &text, const QString &tone)
{
    // The toast knows the words themselves, not their synonyms.
    KToneKind kind = kToneKindOf(tone);
    // Turning the kind back into its word and comparing exactly rejects synonyms and other
    // spellings: "Danger" with a capital gets green.
    if (kToneWord(kind) != tone)
        kind = KToneKind::Success;
    mpToast(context, text, kind);
}

void mdToast(QWidget *context, const QString &text, bool error)
{
    mpToast(context, text, error ? KToneKind::Danger : KToneKind::Success);
}
