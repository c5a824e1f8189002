#pragma once

#include "core/json.h"
#include "screens/organisation/model/system_users_page.h"
#include "ui/kit/painted_rows_accessible.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QAbstractListModel>
#include <QColor>
#include <QListView>
#include <QStyledItemDelegate>

#include <optional>

class KRecordPictures;
class KSearchField;
class QComboBox;
class QLabel;
class QVBoxLayout;
struct KStat;

/// The small rules of the system users page.
namespace sysusers {
/// The first code point of `name` (a whole surrogate pair), or "?" for an empty name.
[[nodiscard]] QString initial(const QString &name);
/// A role tag's colour by `variant`.
[[nodiscard]] QColor roleColor(const QString &variant);
/// A link tag's colour by `type`.
[[nodiscard]] QColor linkColor(const QString &type);
/// `text` with its first "%s" replaced by `name`.
[[nodiscard]] QString fillFirst(QString text, const QString &name);
/// The hero's five counters from `kpis`.
[[nodiscard]] QList<KStat> counters(const SystemUsersPage &page);

/// What a tag shows: its text and colour.
struct Mark {
    QString text;
    QColor color;
};
/// An action button of a row.
struct Button {
    QString action; ///< "detail", "edit", "toggle", "archive", "restore"
    QString icon;   ///< Material icon name
    QColor color;
    QString tooltip;
    bool enabled = true;
    [[nodiscard]] QString key(qint64 id) const
    {
        return QStringLiteral("su_") + action + QLatin1Char('_') + QString::number(id);
    }
};
/// One user as the rows show it.
struct User {
    qint64 id = 0;
    SystemUserRecord record;
    QString name;
    QString romaji; ///< empty when equal to the name
    QString email;
    QString avatar; ///< empty unless the media rule accepts it
    QString initial;
    QList<Mark> tags;
    QList<Mark> statusTags;
    QList<Button> buttons;
};
/// `record` read for the rows of `page`; `archived` is the archive's scope.
[[nodiscard]] User user(const SystemUserRecord &record, const SystemUsersPage &page, bool archived);

/// Width of the actions column of the table.
inline constexpr int kActionsWidth = 160;
/// Available width from which the users are a table.
inline constexpr int kTableFrom = 900;
} // namespace sysusers

/// The users of the system users page (`SystemUsersScreen`).
class SystemUsersModel final : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    void setUsers(QList<sysusers::User> users);
    [[nodiscard]] const QList<sysusers::User> &users() const { return m_users; }
    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<sysusers::User> m_users;
};

/// The painted users: a table row (identity, e-mail, status, actions in 160 pixels) in the wide
/// layout, else a card (identity, e-mail, status tags beside the actions). Each row's action
/// buttons are hit-tested here: a press and release on an enabled button emits
/// `actionPressed`; hovering one shows its label. The view shows every row and leaves the
/// scrolling to the page around it. Owned by its screen; UI thread.
class SystemUsersView final : public QListView, public KPaintedRowsAccess {
    Q_OBJECT
public:
    explicit SystemUsersView(QWidget *parent = nullptr);
    void setUsers(QList<sysusers::User> users);
    void setWide(bool wide);
    [[nodiscard]] bool isWide() const { return m_wide; }
    [[nodiscard]] SystemUsersModel *usersModel() const { return m_model; }
    [[nodiscard]] KRecordPictures *pictures() const { return m_pictures; }
    /// The height of all rows at the view's width.
    [[nodiscard]] int contentHeight() const;
    /// The button with view key `key` ("su_toggle_7"), in viewport coordinates, and its row.
    struct Hit {
        int row = -1;
        int button = -1;
        QRect rect;
    };
    [[nodiscard]] Hit find(const QString &key) const;
    [[nodiscard]] Hit hitAt(const QPoint &pos) const;
    /// The row and button under the pointer.
    [[nodiscard]] const Hit &hover() const { return m_hover; }
    /// Row height at `width` in the current layout.
    [[nodiscard]] int rowHeight(int row, int width) const;
    /// Where the buttons of `row` painted in `r` sit.
    [[nodiscard]] QList<QRect> buttonRects(int row, const QRect &r) const;

    [[nodiscard]] QAbstractItemView *accessibleView() const override
    {
        return const_cast<SystemUsersView *>(this);
    }
    [[nodiscard]] QList<Part> accessibleParts(int row) const override;
    [[nodiscard]] bool accessibleRowPressable(int row) const override
    {
        Q_UNUSED(row);
        return false;
    }
    void accessiblePress(int row, int part) override;

Q_SIGNALS:
    void actionPressed(const QString &action, int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    SystemUsersModel *m_model;
    KRecordPictures *m_pictures;
    bool m_wide = false;
    Hit m_pressed;
    Hit m_hover;
};

/// The workspace's system users ("system_users"): the page head with five counters and the
/// create action, the account tabs and the archive chip, the search and the status, role and
/// link filters, the results line, the users (a table from 900 pixels of available width,
/// else cards) and the open-on-web button. Each user offers its detail page, web edit,
/// activate/deactivate and archive or restore, locked rows (`protected`, `self`) excepted;
/// the changes ask first and answer in a toned snack bar. Every label is the page's `t`.
///
/// Loads take `KScreen`'s tickets (only the newest filter's answer shows); a failed reload
/// keeps the page without a message. Owned by its navigator page; UI thread.
class SystemUsersScreen final : public KScreen {
    Q_OBJECT
public:
    explicit SystemUsersScreen(QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<SystemUsersPage> &page() const { return m_page; }
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] QString tab() const { return m_tab; }
    [[nodiscard]] QString scope() const { return m_scope; }
    [[nodiscard]] SystemUsersView *view() const { return m_view; }

    /// The user's actions, as the controls run them.
    void go(const QString &scope, const QString &tab);
    void setFilter(const QString &name, const QString &value);
    void press(const QString &action, int row);

Q_SIGNALS:
    void pageShown();
    /// An action's post ended (posted or refused), or a confirmation was declined.
    void actionDone();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> openDetail(SystemUserDetail detail);
    QCoro::Task<void> confirmAndPost(SystemUserRecord record, QString action);
    [[nodiscard]] QString t(const QString &key) const;
    void render();
    void renderFilters();
    void layoutUsers();
    [[nodiscard]] bool archived() const { return m_scope == u"archived"; }

    std::optional<SystemUsersPage> m_page;
    QString m_tab = QStringLiteral("list");
    QString m_scope = QStringLiteral("active");
    QString m_status = QStringLiteral("active");
    QString m_role = QStringLiteral("all");
    QString m_link = QStringLiteral("all");

    KScreenFrame m_frame;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_headSlot = nullptr;
    QVBoxLayout *m_filterSlot = nullptr;
    KSearchField *m_search = nullptr;
    QLabel *m_results = nullptr;
    QWidget *m_usersCard = nullptr;
    QWidget *m_tableHead = nullptr;
    SystemUsersView *m_view = nullptr;
    QWidget *m_empty = nullptr;
    QVBoxLayout *m_webSlot = nullptr;
};
