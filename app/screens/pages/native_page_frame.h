#pragma once

#include "core/json.h"
#include "screens/pages/model/native_page.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class KAppBar;
class KLoading;
class NativePageState;
class QMenu;
class QToolButton;
class QVBoxLayout;

/// The frame every server-described page has: an application bar (back, the title, up to two
/// primary action buttons "np_action_0" and "np_action_1", and the overflow button "np_more"),
/// a 2-pixel busy bar "np_busy" under it while an action posts, and a slot for the page's body.
/// The overflow menu lists the non-primary actions (48-pixel rows) and, for a trusted web
/// address, "Open BRISEL in the browser" ("np_web", opened through `kOpenWeb`); a third
/// primary action gets neither a button nor an entry. Choosing an action emits its map; the
/// screen runs it. Buttons are disabled while busy, menu entries are not. Owned by its screen;
/// UI thread.
class NativePageFrame final : public QWidget {
    Q_OBJECT
public:
    explicit NativePageFrame(QWidget *parent = nullptr);

    /// Shows the state's title, actions, web address and busy flag.
    void showState(const NativePageState &state);
    /// Puts `body` in the slot under the bar (the previous body is deleted).
    void setBody(QWidget *body);
    [[nodiscard]] QWidget *body() const { return m_body; }

    /// The icon name an action's `icon` shows: itself when the icon set knows it, else "bolt".
    [[nodiscard]] static QString iconName(const QString &icon);

    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] KAppBar *bar() const { return m_bar; }
    /// The overflow menu, or null while there is none.
    [[nodiscard]] QMenu *menu() const;
    /// The web address the menu's web entry opens ("" when none).
    [[nodiscard]] const QString &webUrl() const { return m_webUrl; }

Q_SIGNALS:
    /// A primary button or a menu entry was chosen.
    void actionChosen(const area::pages::NativePageAction &action);

private:
    void rebuildMenu();

    KAppBar *m_bar;
    QToolButton *m_buttons[2];
    QToolButton *m_more;
    QMenu *m_menu;
    KLoading *m_busy;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_body;
    QString m_title;
    QString m_webUrl;
    QList<area::pages::NativePageAction> m_primary;
    QList<area::pages::NativePageAction> m_secondary;
};
