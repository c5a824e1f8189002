#pragma once

// The face of the menus area: the rail navigation the shells place. Nothing else of this
// folder is seen outside it.

#include "core/json.h"
#include "core/queued_call.h"
#include "screens/menus/model/menu_records.h"
#include "screens/menus/model/rail_menu.h"
#include "screens/menus/model/web_menu.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class KSearchField;
class QVBoxLayout;
class QHBoxLayout;

/// How a host places the rail.
struct KRailNavOptions {
    /// Opens an item of the web menu tree; empty: `KWebMenu::open`.
    std::function<void(const kjson::Object &item)> onOpenItem;
    /// Opens the host's profile and app settings.
    std::function<void()> onProfile;
    /// The panel is open at start when nothing is remembered.
    bool startOpen = false;
    /// The rail lives inside `KRailDrawer`.
    bool inDrawer = false;
    /// Web link of the page in front ("" for none): chooses the current section.
    QString currentUrl;
};

/// The side navigation that replaces the bottom tabs when the server switches the rail on: a
/// 64-pixel column (avatar, modules, the web menu's sections in the user's order, reports,
/// marketplace, settings) and, beside it, a panel with the chosen section's content (a menu
/// section with its search, the module catalogue, the profile card or the marketplace). The
/// chosen section and whether the panel is open are remembered for the run and shared by every
/// rail. Reads `KRailMenu`, `KWebMenu` and `KHub` at every build and keeps no menu data.
/// Owned by its host; UI thread.
class KRailNav final : public QWidget {
    Q_OBJECT
public:
    explicit KRailNav(KRailNavOptions options, QWidget *parent = nullptr);
    ~KRailNav() override;

    /// The id of the current section (a rail section's id, the settings section's,
    /// "_profile", "_modules" or "_market").
    [[nodiscard]] QString current() const;
    [[nodiscard]] bool panelOpen() const { return m_open; }
    [[nodiscard]] const QString &selection() const { return m_sel; }
    /// A tap on a rail button.
    void tap(const QString &id);
    /// The panel's close button.
    void closePanel();
    [[nodiscard]] KSearchField *menuFilter() const { return m_menuFilter; }
    [[nodiscard]] KSearchField *modulesFilter() const { return m_modulesFilter; }
    /// Opens a panel's item: the web menu tree's entry for its link when there is one.
    void openItem(const KMenuItem &item);
    /// Opens a web address as a "web" route.
    void openWeb(const QString &url, const QString &label);
    /// Forgets the remembered selection and open state (tests).
    static void resetRemembered();
    /// The tree item for a link: same link, else same dedupe key; none for "".
    [[nodiscard]] static std::optional<kjson::Object> treeItem(const QString &url);
    /// Lower case, trimmed.
    [[nodiscard]] static QString norm(const QString &text);
    /// The label fitted into `width` pixels of the rail's label font (abbreviations, cut
    /// words with "."); CJK labels stay as they are.
    [[nodiscard]] static QString fitLabel(const QString &label, const QFont &font, int width);

    static constexpr int kRailWidth = 64;
    static constexpr int kPanelWidth = 260;

Q_SIGNALS:
    /// The drawer asks its host to close it.
    void closeRequested();
    /// The rail, its panel or the panel's list was made again.
    void rebuilt();

private:
    void rebuild();
    void rebuildList();
    void closeDrawer();
    void openReports();
    QWidget *railColumn();
    QWidget *panel();
    QWidget *sectionList(const KMenuSection &section);
    QWidget *modulesList();
    QWidget *profilePanel();
    QWidget *marketPanel();
    QWidget *itemRow(const KMenuItem &item, bool active, bool hidden, const QString &subtitle,
                     std::function<void()> onTap);
    QWidget *linkRow(const QString &icon, const QString &text, const QString &key,
                     std::function<void()> onTap);
    QWidget *groupLabel(const QString &text);
    [[nodiscard]] bool compact() const;

    KRailNavOptions m_options;
    QString m_sel;
    bool m_open = false;
    QHBoxLayout *m_row = nullptr;
    QWidget *m_rail = nullptr;
    QWidget *m_panel = nullptr;
    QPointer<QWidget> m_listHost;
    QWidget *m_list = nullptr;
    KSearchField *m_menuFilter = nullptr;
    KSearchField *m_modulesFilter = nullptr;
    /// Fold state of the modules panel's tiles: "rail_mods_<id>_<searching>".
    QHash<QString, bool> m_moduleFolds;
    KQueuedCall m_rebuildLater{this, [this] { rebuild(); }};
};

/// The mobile shell's side drawer below 720 pixels: white, keyed "rail_drawer", the window's
/// width minus 48 pixels kept between 280 and 364, holding one `KRailNav` with its panel always
/// open. It closes itself (hides) before anything it opens. Owned by the shell; UI thread.
class KRailDrawer final : public QWidget {
    Q_OBJECT
public:
    explicit KRailDrawer(std::function<void()> onProfile, QWidget *parent = nullptr);
    [[nodiscard]] KRailNav *nav() const { return m_nav; }
    /// The drawer's width for a window width.
    [[nodiscard]] static int widthFor(int windowWidth);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    KRailNav *m_nav;
    QPointer<QWidget> m_watched;
};

/// The manual update check: runs the updater's check, then, while `context` is still shown,
/// tells the outcome in a snack bar. Never fails visibly.
QCoro::Task<void> kCheckForUpdate(QPointer<QWidget> context);
