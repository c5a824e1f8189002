/*
 * Lays out a fixed notice page once, in its constructor, and keeps no state afterwards: a title
 * bar on top, below it an icon, a wrapped message and a button as one centred group. The button's
 * click is the page's own action and goes out through the navigator.
 */
#include "screens/monthly_report/disabled_monthly_pl_screen.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/monthly_report/monthly_report_type.h"
#include "screens/monthly_report/mr_kit.h"
#include "screens/monthly_report/mr_palette.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QVBoxLayout>

DisabledMonthlyPlScreen::DisabledMonthlyPlScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("monthly-pl-disabled"));
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    KAppBar *bar = kPageBar(this, QStringLiteral("monthly-pl-disabled"));
    bar->setTitle(S::t(QStringLiteral("disabled_pl_title")));
    column->addWidget(bar);

    auto *body = new QWidget;
    auto *centre = new QVBoxLayout(body);
    centre->setContentsMargins(24, 24, 24, 24);
    // Pairs with the stretch added after the button: the two share the spare height equally, which
    // keeps the group in the vertical middle at any window height.
    centre->addStretch(1);
    auto *icon = new KIconView(KIcons::named(QStringLiteral("info"), mr::kHint), 40, mr::kHint);
    centre->addWidget(icon, 0, Qt::AlignHCenter);
    centre->addSpacing(16);
    auto *message = new KKitLabel(S::t(QStringLiteral("disabled_pl_message")),
                                  monthly_report_type::kDisabledMonthlyPlScreenMessageNormalPx,
                                  QFont::Normal, KTheme::kText);
    message->setObjectName(QStringLiteral("monthly-pl-disabled-message"));
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignHCenter);
    centre->addWidget(message);
    centre->addSpacing(16);
    auto *open = new KMrButton(S::t(QStringLiteral("disabled_pl_action")),
                               KIcons::named(QStringLiteral("description"), mr::kFilledButton.fg),
                               true, false);
    open->setObjectName(QStringLiteral("monthly-pl-disabled-open"));
    // The click handler doesn't wait for the navigation: what `open` returns goes to `kDetach`
    // with a text that names the work. The route is opened without arguments.
    connect(open, &QAbstractButton::clicked, this, [] {
        kDetach(KNav::instance().open(QStringLiteral("monthly_report")),
                QStringLiteral("opening the monthly report"));
    });
    centre->addWidget(open, 0, Qt::AlignHCenter);
    centre->addStretch(1);
    // The stretch gives the body all the height that the bar leaves.
    column->addWidget(body, 1);
}
