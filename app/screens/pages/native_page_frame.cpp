/*
 * Keeps the bar, the busy strip and the body slot of a page in step with its `NativePageState`.
 * `showState` copies what it needs from the state, sorts the actions into primary and secondary,
 * refreshes the two fixed buttons and has the overflow menu rebuilt. The handlers remember a
 * position and look the action up in those lists at the moment of the click, then emit it; running
 * it is left to the receiver. The column ends in either the body or a stretch, and `setBody` swaps
 * one for the other.
 */
#include "screens/pages/native_page_frame.h"

#include "l10n/s.h"
#include "screens/pages/native_page_state.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace native_page_frame {

constexpr int kEntryHeight = 48;
constexpr int kBusyHeight = 2;

} // namespace native_page_frame

NativePageFrame::NativePageFrame(QWidget *parent) : QWidget(parent)
{
    using namespace native_page_frame;
    setObjectName(QStringLiteral("np-frame"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_bar = kPageBar(this, QStringLiteral("np"));
    // Both buttons are made once and stay hidden until `showState` finds a primary action for
    // them.
    for (int i = 0; i < 2; ++i) {
        auto *button = new QToolButton(m_bar);
        button->setObjectName(QStringLiteral("np_action_%1").arg(i));
        button->setAutoRaise(true);
        button->setIconSize(QSize(22, 22));
        button->hide();
        // The handler holds the index, not the action, so it emits what the last `showState` put
        // there. The bound check covers a list that has since become shorter.
        connect(button, &QToolButton::clicked, this, [this, i] {
            if (i < m_primary.size())
                Q_EMIT actionChosen(m_primary.at(i));
        });
        m_bar->addTrailing(button);
        m_buttons[i] = button;
    }
    m_more = new QToolButton(m_bar);
    m_more->setObjectName(QStringLiteral("np_more"));
    m_more->setAutoRaise(true);
    m_more->setIcon(KIcons::named(QStringLiteral("more_vert"), KTheme::kText));
    m_more->setIconSize(QSize(22, 22));
    // The button has no action of its own, so a plain click opens the menu at once.
    m_more->setPopupMode(QToolButton::InstantPopup);
    m_more->hide();
    m_menu = new QMenu(m_more);
    m_menu->setObjectName(QStringLiteral("np_menu"));
    m_menu->setStyleSheet(
        QStringLiteral("QMenu::item { min-height: %1px; padding: 0 %2px 0 %3px; }")
            .arg(kEntryHeight - 2 * KTheme::kSpaceS)
            .arg(KTheme::kSpaceL)
            .arg(KTheme::kSpaceS));
    m_more->setMenu(m_menu);
    m_bar->addTrailing(m_more);
    m_column->addWidget(m_bar);

    m_busy = KLoading::bar(this, kBusyHeight);
    m_busy->setObjectName(QStringLiteral("np_busy"));
    m_busy->setFixedHeight(kBusyHeight);
    m_busy->hide();
    m_column->addWidget(m_busy);
    // This stretch is the placeholder for the body; `setBody` expects it as the last item.
    m_column->addStretch(1);
}

QString NativePageFrame::iconName(const QString &icon)
{
    // An empty name and a name the icon set does not know both end as "bolt".
    return !icon.isEmpty() && KIcons::has(icon) ? icon : QStringLiteral("bolt");
}

QMenu *NativePageFrame::menu() const
{
    // `isHidden` tells whether the button itself was hidden, not whether it is on screen, so the
    // menu is also returned while the window has not been shown yet.
    return m_more->isHidden() ? nullptr : m_menu;
}

// Can be called again after any change of the state: lists, buttons and menu are filled from
// scratch. The screen calls it after a load and whenever the busy flag changes.
void NativePageFrame::showState(const NativePageState &state)
{
    m_title = state.title();
    m_bar->setTitle(m_title);
    m_webUrl = state.webUrl();
    m_primary.clear();
    m_secondary.clear();
    for (const area::pages::NativePageAction &action : state.actions())
        (action.primary ? m_primary : m_secondary).append(action);
    for (int i = 0; i < 2; ++i) {
        QToolButton *button = m_buttons[i];
        // With one primary action, button 0 is shown and button 1 is hidden again, in case an
        // earlier state had used it.
        if (i >= m_primary.size()) {
            button->hide();
            continue;
        }
        const area::pages::NativePageAction &action = m_primary.at(i);
        button->setIcon(KIcons::of(iconName(action.icon), KTheme::kText, QStringLiteral("bolt")));
        const QString &label = action.label;
        // A tooltip can render rich text, so the label is escaped; the accessible name is plain
        // text and takes it unchanged.
        button->setToolTip(label.toHtmlEscaped());
        button->setAccessibleName(label);
        button->setEnabled(!state.busy());
        button->show();
    }
    rebuildMenu();
    m_busy->setVisible(state.busy());
}

void NativePageFrame::rebuildMenu()
{
    using namespace native_page_frame;
    // Clearing deletes the entries the menu owns, and their connections go with them, so no
    // handler from an earlier state stays behind.
    m_menu->clear();
    for (int i = 0; i < m_secondary.size(); ++i) {
        const area::pages::NativePageAction &action = m_secondary.at(i);
        QString label = action.label;
        // A menu entry reads "&" as a shortcut mark; server texts show as typed.
        label.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *entry = m_menu->addAction(
            KIcons::of(iconName(action.icon), KTheme::kText, QStringLiteral("bolt")), label);
        entry->setObjectName(QStringLiteral("np_more_%1").arg(i));
        connect(entry, &QAction::triggered, this, [this, i] {
            if (i < m_secondary.size())
                Q_EMIT actionChosen(m_secondary.at(i));
        });
    }
    if (kIsTrustedWebUrl(m_webUrl)) {
        QAction *web =
            m_menu->addAction(KIcons::named(QStringLiteral("open_in_new"), KTheme::kText),
                              S::t(QStringLiteral("mod_web")));
        web->setObjectName(QStringLiteral("np_web"));
        // The address is read when the entry is chosen; `showState` updates it together with the
        // menu.
        connect(web, &QAction::triggered, this, [this] { kOpenWeb(m_webUrl); });
    }
    // A menu with no entries hides its button, which also makes `menu` return null.
    m_more->setVisible(!m_menu->actions().isEmpty());
}

void NativePageFrame::setBody(QWidget *body)
{
    // Without this test, setting the same body again would delete the widget that is about to be
    // shown.
    if (m_body == body)
        return;
    if (m_body) {
        m_column->removeWidget(m_body);
        m_body->hide();
        // Deletion waits for the event loop, so a handler still running inside the old body can
        // finish.
        m_body->deleteLater();
    }
    m_body = body;
    // The stretch at the end holds the place while there is no body.
    QLayoutItem *last = m_column->itemAt(m_column->count() - 1);
    // `takeAt` hands the item over, so it has to be deleted here. The stretch must go, or it would
    // share the free height with the body. When a body was just removed, the last item is the busy
    // bar, which is no spacer and stays.
    if (last && last->spacerItem())
        delete m_column->takeAt(m_column->count() - 1);
    if (body)
        m_column->addWidget(body, 1);
    else
        m_column->addStretch(1);
}
