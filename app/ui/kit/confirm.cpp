#include "ui/kit/confirm.h"

#include "l10n/s.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr QColor kMpConfirmDanger = KTone::kFloorRed;
constexpr QColor kMpConfirmNormal = KTone::kFloorBlue;
constexpr int kMpConfirmButtonHeight = 44;
constexpr int kMpConfirmMessageMaxHeight = 360;

QWidget *mpConfirmContent(const KConfirmAsk &ask, bool danger)
{
    const QString &message = ask.message;
    const QColor &confirmColor = ask.confirmColor;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("confirm-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceXl, KTheme::kSpaceXl,
                               KTheme::kSpaceL);
    column->setSpacing(KTheme::kSpaceL);

    if (!ask.title.isEmpty()) {
        auto *title = new KKitLabel(ask.title, 17, QFont::Bold, KTheme::kText);
        title->setObjectName(QStringLiteral("confirm-title"));
        title->setTextFormat(Qt::PlainText);
        title->setWordWrap(true);
        column->addWidget(title);
    }
    auto *text = new KKitLabel(message, 15, QFont::Normal, KTheme::kText);
    text->setObjectName(QStringLiteral("confirm-message"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("confirm-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                         "{ background: transparent; }"));
    scroll->setWidget(text);
    scroll->setMaximumHeight(kMpConfirmMessageMaxHeight);
    scroll->setMinimumWidth(280);
    column->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(KTheme::kSpaceS);
    buttons->addStretch(1);
    auto *cancel = new QPushButton(ask.cancelLabel.isEmpty() ? S::t(QStringLiteral("common_cancel"))
                                                             : kPlainButtonText(ask.cancelLabel));
    cancel->setObjectName(QStringLiteral("confirm-cancel"));
    cancel->setProperty("kind", QStringLiteral("text"));
    cancel->setMinimumHeight(kMpConfirmButtonHeight);
    cancel->setCursor(Qt::PointingHandCursor);
    QObject::connect(cancel, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, QVariant(false)); });
    buttons->addWidget(cancel);

    const QColor fill = danger                   ? kMpConfirmDanger
                        : confirmColor.isValid() ? confirmColor
                                                 : kMpConfirmNormal;
    auto *ok = new QPushButton(ask.confirmLabel.isEmpty() ? S::t(QStringLiteral("common_confirm"))
                                                          : kPlainButtonText(ask.confirmLabel));
    ok->setObjectName(QStringLiteral("confirm-ok"));
    ok->setProperty("fill", fill);
    ok->setMinimumHeight(kMpConfirmButtonHeight);
    ok->setCursor(Qt::PointingHandCursor);
    ok->setStyleSheet(QStringLiteral("QPushButton#confirm-ok { background: %1; color: white; "
                                     "min-height: %2px; }"
                                     "QPushButton#confirm-ok:hover { background: %3; }")
                          .arg(fill.name())
                          .arg(kMpConfirmButtonHeight)
                          .arg(fill.darker(110).name()));
    QObject::connect(ok, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, QVariant(true)); });
    buttons->addWidget(ok);
    column->addLayout(buttons);
    return content;
}

QCoro::Task<bool> mpConfirmShow(QWidget *context, KConfirmAsk ask, bool danger)
{
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return false;
    KOverlayOptions options;
    options.maxWidth = 480;
    options.objectName = QStringLiteral("confirm-dialog");
    options.scrimObjectName = QStringLiteral("confirm-scrim");
    QWidget *content = mpConfirmContent(ask, danger);
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(content, options);
    const std::optional<QVariant> result = co_await std::move(shown);
    co_return result && result->typeId() == QMetaType::Bool && result->toBool();
}

} // namespace

QCoro::Task<bool> mpConfirm(QWidget *context, QString message, bool danger, QColor confirmColor)
{
    KConfirmAsk ask;
    ask.message = std::move(message);
    ask.confirmColor = confirmColor;
    return mpConfirmShow(context, std::move(ask), danger);
}

QCoro::Task<bool> kConfirmAsk(QWidget *context, KConfirmAsk ask)
{
    return mpConfirmShow(context, std::move(ask), false);
}

void mpToast(QWidget *context, const QString &text, KToneKind tone)
{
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
    if (kToneWord(kind) != tone)
        kind = KToneKind::Success;
    mpToast(context, text, kind);
}

void mdToast(QWidget *context, const QString &text, bool error)
{
    mpToast(context, text, error ? KToneKind::Danger : KToneKind::Success);
}
