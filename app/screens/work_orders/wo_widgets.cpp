/*
 * Builds two small pieces of work-order UI: a message with a retry button, and a button that
 * closes an overlay. Each function returns a widget without a parent, so the caller has to place
 * it in a layout or give it a parent.
 */
#include "screens/work_orders/wo_widgets.h"
#include "screens/work_orders/work_orders_type.h"

#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"

#include <QToolButton>
#include <QVBoxLayout>

QWidget *kRetryBox(const QString &message, const QString &retryLabel, const QString &retryKey,
                   std::function<void()> onRetry)
{
    auto *box = new QWidget;
    box->setObjectName(retryKey + QStringLiteral("-box"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    auto *text =
        new KKitLabel(message, work_orders_type::kWoWidgetsMessagePx, QFont::Bold, KRole::kText);
    text->setWordWrap(true);
    column->addWidget(text);
    auto *retry = new KOutlineButton(KIcons::named(QStringLiteral("refresh")), retryLabel, false);
    retry->setObjectName(retryKey);
    // The box is the connection's context, so the callback is dropped together with the box.
    // `onRetry` is moved into the connection, which keeps it for repeated clicks.
    QObject::connect(retry, &QAbstractButton::clicked, box, std::move(onRetry));
    column->addWidget(retry, 0, Qt::AlignLeft);
    return box;
}

QToolButton *kOverlayCloseButton(QWidget *content, const QString &key, const QColor &color,
                                 const QString &tip)
{
    auto *close = new QToolButton;
    close->setObjectName(key);
    close->setIcon(KIcons::named(QStringLiteral("close"), color));
    close->setIconSize(QSize(22, 22));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setToolTip(tip.toHtmlEscaped());
    close->setAccessibleName(tip);
    // `content` is both context and capture: once it is destroyed the connection is gone, so the
    // lambda never runs with a dangling pointer.
    QObject::connect(close, &QToolButton::clicked, content,
                     [content] { KOverlayHost::close(content, std::nullopt); });
    return close;
}
