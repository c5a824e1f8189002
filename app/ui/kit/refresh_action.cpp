/*
 * Builds a refresh button for a page's bar, wires its click to the caller's function and hands it
 * to the bar.
 */
#include "ui/kit/refresh_action.h"

#include "l10n/s.h"
#include "ui/kit/panes.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QToolButton>

QToolButton *kRefreshBarAction(KAppBar *bar, const QString &key, std::function<void()> refresh)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(key + QStringLiteral("-refresh"));
    button->setAutoRaise(true);
    button->setIcon(KIcons::named(QStringLiteral("refresh"), KTheme::kText));
    const QString label = S::t(QStringLiteral("common_refresh"));
    // Qt renders tooltips that look like markup as rich text, hence the escaping; the accessible
    // name stays plain.
    button->setToolTip(label.toHtmlEscaped());
    button->setAccessibleName(label);
    QObject::connect(button, &QToolButton::clicked, button,
                     [refresh = std::move(refresh)] { refresh(); });
    bar->addTrailing(button);
    return button;
}
