#pragma once

#include "core/json.h"
#include "core/queued_call.h"
#include "shell/desk_model.h"
#include "ui/kit/tappable.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class KSearchField;

/// The desktop shell's left column. Its form is chosen on every update: the rail (when the
/// server enables the rail menu and the web menu tree is loaded), else the classic 276 px
/// column: header (wordmark, "<version> · Linux"), user panel, then the web menu tree
/// (`KDeskWebMenu`) or, while there is no tree, the module list of the hub, and the footer
/// that opens the workspace in the browser. Every action goes to the shell's callbacks. UI
/// thread; owned by the shell.
class KDeskSidebar final : public QWidget {
    Q_OBJECT
public:
    struct State {
        kdesk::Identity identity;
        QString version;
        QString build;
        QString selection; ///< route key of the active tab, or "wm:<url>", or ""
    };

    explicit KDeskSidebar(QWidget *parent = nullptr);

    std::function<void(const QString &key)> onOpen;
    std::function<void(const QString &key)> onOpenNewTab;
    std::function<QCoro::Task<void>(kjson::Object item)> onWebItem;

    /// Shows `state`; rebuilds only what changed.
    void setState(const State &state);
    /// "rail", "tree" or "modules".
    [[nodiscard]] QString form() const { return m_form; }
    /// Whether the column has a row that a selection of `key` (a route or module key, or
    /// "wm:<url>") chooses: a menu item that opens it, or, in the module list, its module.
    [[nodiscard]] bool hasRow(const QString &key) const;
    /// Decodes and scales the header's wordmark on a worker for a column made later at `ratio`
    /// (device pixels per pixel); a column made before it ends, or at another ratio, decodes
    /// its own. Decoding it loads every installed image-format plugin. Called once, at start.
    static void prepareWordmark(qreal ratio);

private:
    void rebuild();
    /// Shows the identity of the state in the classic column's user panel.
    void updatePanel();
    /// Puts the column's widgets into the window's focus chain where the column sits (after the
    /// widget before it that takes focus), in their visual order, whenever its parts were made.
    void placeInFocusChain();
    class KDeskUserPanel *userPanel(QWidget *parent);
    /// The name the user panel shows: the identity's, else the session's.
    [[nodiscard]] QString panelName() const;
    QWidget *header(QWidget *parent);
    QWidget *moduleList();
    QWidget *footer(QWidget *parent);

    State m_state;
    QString m_form;
    QString m_sig;
    QString m_panelSig;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_body;
    QPointer<class KDeskWebMenu> m_tree;
    QPointer<class KDeskUserPanel> m_panel;
    QPointer<QScrollArea> m_moduleScroll; ///< the module list's, while it shows
};

/// The web menu as a foldable tree (favourites, sections, groups) with a search box that
/// filters every item. Sections start folded; the section of the selected item unfolds once
/// per new selection; sections of 9 or more items in 2 or more labelled groups fold their
/// groups. What is unfolded lasts as long as the program. objectName "desk_web_menu".
class KDeskWebMenu final : public QWidget {
    Q_OBJECT
public:
    explicit KDeskWebMenu(std::function<QCoro::Task<void>(kjson::Object item)> onOpen,
                          QWidget *parent = nullptr);
    /// The selected item's link ("" for none).
    void setSelectedUrl(const QString &url);
    void setQuery(const QString &text);

private:
    void rebuild();
    /// Rebuilds when the menu's answer, the favourites or the language changed what the
    /// rows show (or a section was unfolded to reveal the selection).
    void followMenu();
    void reveal();
    QWidget *itemRow(const kjson::Object &item, const QString &subtitle, bool favorite,
                     QWidget *parent);
    QWidget *sectionRow(const QString &id, const QString &label, const QString &icon,
                        const QColor &color, bool open, std::function<void()> onTap,
                        QWidget *parent);

    std::function<QCoro::Task<void>(kjson::Object item)> m_onOpen;
    QString m_selectedUrl;
    QString m_revealed;
    QString m_query;
    KSearchField *m_search = nullptr;
    QScrollArea *m_scroll = nullptr;
    /// What the rows were made from.
    struct Shown {
        QString lang;
        QList<kjson::Object> sections;
        QList<kjson::Object> me;
        QList<kjson::Object> tools;
        QStringList favoriteUrls;
    } m_shown;
    bool m_stale = false;
    KQueuedCall m_rebuildLater{this, [this] { followMenu(); }};
};

/// Who is signed in, at the top of the classic sidebar: avatar with a presence dot, name and
/// the web menu's role label. A click, Enter or Space opens the user menu under it; screen
/// readers hear it as a button named after the user. objectName "desk_user_panel".
class KDeskUserPanel final : public KTappable {
    Q_OBJECT
public:
    KDeskUserPanel(const QString &name, const QString &avatarUrl, const QString &role,
                   QWidget *parent = nullptr);
    /// Shows another name, photo or role in the same panel: only the parts that changed are
    /// set again (a name that stays is not measured again).
    void showIdentity(const QString &name, const QString &avatarUrl, const QString &role);
    std::function<void()> onProfile;
    std::function<QCoro::Task<void>(kjson::Object item)> onOpenItem;
    std::function<void(const QString &key)> onApp;
    /// Opens the user menu and acts on the choice.
    QCoro::Task<void> openMenu();
    /// The same, started from a click (or a QA run).
    Q_INVOKABLE void showMenu();

protected:
    void paintEvent(QPaintEvent *event) override;
    [[nodiscard]] QPainterPath tapShape() const override;

private:
    void placeAvatar();

    QString m_name;
    QString m_avatarUrl;
    QWidget *m_avatarBox = nullptr;
    QWidget *m_avatar = nullptr;
    QWidget *m_dot = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_roleChip = nullptr;
    QVBoxLayout *m_texts = nullptr;
};

/// The user menu's card: profile and sign-out chips, the user's own menu items, approvals
/// and chat, and the tools as coloured tiles. A choice closes the card with
/// {"kind": "profile" | "logout" | "app" | "item", "key", "item"}. objectName "desk_user_menu".
[[nodiscard]] QWidget *kDeskUserMenu();

/// The desktop sign-out: push unregistration, then the profile's sign-out (server request,
/// module hub emptied, local session). No step's failure stops the next.
QCoro::Task<void> kDeskLogout();
