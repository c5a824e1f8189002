#pragma once

#include "ui/theme/theme.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

#include <QCoro/QCoroTask>

class QWidget;

/// Asks a yes/no question in an in-window dialog over `context`'s window: the message
/// (plain text, scrollable when long), a text button "common_cancel" and a filled button
/// "common_confirm" at least 44 pixels high, red (#DC3545) for a `danger` question, else blue
/// (#0D6EFD), or `confirmColor` when given (never for a danger question). Completes with true only
/// when the confirm button was pressed; cancel, back, or the window going away give false. The
/// buttons' view keys are "confirm-cancel" and "confirm-ok", the surface's "confirm-dialog". UI
/// thread; never a nested event loop: the caller re-checks its own guard after the await.
QCoro::Task<bool> mpConfirm(QWidget *context, QString message, bool danger = false,
                            QColor confirmColor = QColor());

class QPushButton;

/// Where an area's question dialog looks otherwise than the kit's: its view keys (an empty key
/// leaves that part unnamed), spacing, type sizes, ink, and its own confirm button. The
/// defaults are the kit's dialog.
struct KConfirmLook {
    QString dialogName = QStringLiteral("confirm-dialog");
    QString scrimName = QStringLiteral("confirm-scrim");
    QString contentName = QStringLiteral("confirm-content");
    QString titleName = QStringLiteral("confirm-title");
    QString iconName;
    QString messageName = QStringLiteral("confirm-message");
    QString scrollName = QStringLiteral("confirm-scroll");
    QString cancelName = QStringLiteral("confirm-cancel");
    QString okName = QStringLiteral("confirm-ok");
    /// Between the title, the message and the buttons.
    int spacing = KTheme::kSpaceL;
    /// Title and message.
    QColor ink = KTheme::kText;
    double titleSize = 17;
    QFont::Weight titleWeight = QFont::Bold;
    /// The title line is there even when the title is empty.
    bool keepEmptyTitle = false;
    double messageSize = 15;
    bool messageSelectable = true;
    int messageMaxHeight = 360;
    /// Between the buttons; negative leaves the style's.
    int buttonSpacing = KTheme::kSpaceS;
    /// The cancel button's least height; 0 leaves the style's.
    int cancelHeight = 44;
    /// Left and right padding inside the kit's confirm button; 0 leaves the style's.
    int okPadding = 0;
    /// The area's own confirm button for the (already plain) label and the confirm colour,
    /// instead of the kit's filled one; the dialog names and connects it.
    std::function<QPushButton *(const QString &label, const QColor &fill)> okButton;
};

/// A yes/no question with its own words: a bold title above the message (none when empty),
/// the confirm button's label (else "common_confirm") in `confirmColor` (else blue) and the
/// cancel button's label (else "common_cancel"). With a `titleIcon` the title line starts with
/// that icon (22 pixels) in the confirm colour and the title is in that colour too.
struct KConfirmAsk {
    QString title;
    QString message;
    QString confirmLabel;
    QColor confirmColor;
    QString cancelLabel;
    QString titleIcon;
    KConfirmLook look;
};
/// The message part of the question dialog alone, for a dialog that asks more: `message` as
/// plain wrapped text in `look`'s size and ink, scrolling beyond `look.messageMaxHeight`.
[[nodiscard]] QWidget *kConfirmMessage(const QString &message, const KConfirmLook &look = {});

/// `mpConfirm` with the title and the confirm label of `ask`; the same parts and answers.
QCoro::Task<bool> kConfirmAsk(QWidget *context, KConfirmAsk ask);

/// Shows `text` as a snack bar in `context`'s window, on the background of `tone`: danger red
/// (#B91C1C), warning amber (#B45309), info teal (#0E7490), anything else green (#16A34A).
/// Does nothing when `context` is null or not shown, or when `text` is blank. The text is
/// shown as plain text. UI thread.
void mpToast(QWidget *context, const QString &text, KToneKind tone = KToneKind::Success);
/// The same for a server's tone word: only the words "danger", "warning" and "info" themselves
/// choose another background than green.
void mpToast(QWidget *context, const QString &text, const QString &tone);

/// The documents' snack bar: `text` over `context`'s window on red (#B91C1C) when `error`, else
/// green (#16A34A). Nothing when `context` is null or not shown, or when `text` is blank. Plain
/// text. UI thread.
void mdToast(QWidget *context, const QString &text, bool error = false);
