#pragma once

#include "screens/menus/menus.h"
#include "screens/menus/web_menu_view.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

/// The mobile layout's last tab: the module hub's modules grouped by section or, when the
/// server sends its web menu as a tree, the web menu view; then the company plan card, the
/// chat shortcut, "Open BRISEL in the browser" and the update check. Fetches nothing itself:
/// it asks the hub and the web menu to refresh and redraws whenever they or the session
/// change. F5 / Ctrl+R refresh both. Owned by the shell's tab stack; UI thread.
class MoreScreen final : public QWidget {
    Q_OBJECT
public:
    explicit MoreScreen(QWidget *parent = nullptr);
    /// Redraws from the models.
    void refreshView();
    /// The web menu view while the tree form shows, else null.
    [[nodiscard]] KWebMenuView *webMenuView() const { return m_menuView; }
    /// The pull-to-refresh action of the shown form.
    QCoro::Task<void> pullToRefresh();

private:
    QWidget *moduleList();
    QWidget *footer();
    QWidget *tile(const QString &key);

    QVBoxLayout *m_layout = nullptr;
    QWidget *m_body = nullptr;
    QPointer<KWebMenuView> m_menuView;
    int m_form = -1; ///< 0 loading, 1 tree, 2 modules
};
