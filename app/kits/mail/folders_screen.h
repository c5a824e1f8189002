#pragma once

// The page on which the user manages the mailbox's own folders: order, colour, subfolders,
// names, parents and deletion.

#include "kits/mail/kit_screen.h"
#include "kits/mail/model.h"
#include "ui/runtime/screen.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

struct KScreenFrame;

namespace velmail {

class MailApi;

/// The listed folders as model rows, in the service's order. A move of one row (what a drag
/// inside the list does) reorders the rows and reports it. UI thread.
class FolderListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FolderListModel(QObject *parent = nullptr);
    void setFolders(QList<MailFolder> folders);
    [[nodiscard]] const QList<MailFolder> &folders() const { return m_folders; }
    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex &index) const override;
    [[nodiscard]] Qt::DropActions supportedDropActions() const override;
    [[nodiscard]] QStringList mimeTypes() const override;
    [[nodiscard]] QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                  const QModelIndex &destinationParent, int destinationChild) override;

Q_SIGNALS:
    /// A row moved from `from` to its new place `to` (its index after the move).
    void moved(int from, int to);

private:
    QList<MailFolder> m_folders;
};

/// The folder list: a painted row per folder (its colour, name, unread badge, count and the
/// "more" mark) indented by depth, reordered by dragging a row (a plain drag, or after a press
/// and hold); a tap opens the folder's actions. UI thread.
class FolderListView final : public QListView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 52;
    explicit FolderListView(FolderListModel *model, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    /// The dragged row follows the pointer raised: drawn on a card with a shadow.
    void startDrag(Qt::DropActions supportedActions) override;
};

/// The folders page (`FoldersScreen`, no arguments; the drawer's plus opens it and reloads
/// its folders when it closes). Lists GET `folders` exactly as the service returns them and
/// offers, per folder, a colour of the palette (the service's, else eight built-in ones), a
/// new subfolder, renaming, moving under another folder or to the top, and deletion (after a
/// question); a drag posts the new order at once and, when the service refuses it, shows the
/// service's order again. After every change the list reloads, the kit's change counter rises
/// and a toast says what happened; a failure shows "Failed: " and the reason. A `KScreen`: F5,
/// Ctrl+R and the pull reload. Owned by its navigator; UI thread.
class FoldersScreen final : public KitScreen {
    Q_OBJECT
public:
    FoldersScreen(QWidget *parent = nullptr);
    ~FoldersScreen() override;

    /// The eight colours offered when the service names none, as "#" and six lower-case digits.
    [[nodiscard]] static const QStringList &builtInPalette();
    /// The folders `folder` may move under: every listed folder but itself and its
    /// descendants (paths that begin with its path and its delimiter).
    [[nodiscard]] static QList<MailFolder> moveTargets(const QList<MailFolder> &folders,
                                                       const MailFolder &folder);

    [[nodiscard]] const QList<MailFolder> &folders() const { return m_folders; }
    [[nodiscard]] const QStringList &palette() const { return m_palette; }
    [[nodiscard]] FolderListModel *model() const { return m_model; }
    [[nodiscard]] FolderListView *list() const { return m_list; }

    /// The actions sheet of the folder at `row`.
    QCoro::Task<void> actions(int row);
    QCoro::Task<void> create(std::optional<MailFolder> parent = std::nullopt);
    QCoro::Task<void> rename(MailFolder folder);
    QCoro::Task<void> move(MailFolder folder);
    QCoro::Task<void> remove(MailFolder folder);
    QCoro::Task<void> setColor(MailFolder folder, QString color);
    /// The row at `from` placed at `to`, shown at once, then the new order posted.
    QCoro::Task<void> reorder(int from, int to);

Q_SIGNALS:
    /// A change ended (its toast shown) or was dropped.
    void changeEnded();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void rebuild();
    /// After a change: the list again, the kit's counter, then `text` as a toast.
    QCoro::Task<void> after(QString text);
    void fail(std::exception_ptr error);
    /// Sends one change (`post` on a fresh client), then `after(doneText)`; a failure is shown
    /// with `fail`. True when the service took the change.
    QCoro::Task<bool> send(std::function<QCoro::Task<kjson::Object>(MailApi &)> post,
                           QString doneText);
    /// A name dialog: the trimmed text, or none when dismissed.
    QCoro::Task<std::optional<QString>> promptName(QString label, QString confirmLabel,
                                                   QString title, QString hint, QString initial);

    KScreenFrame *m_frame = nullptr;
    QList<MailFolder> m_folders;
    QStringList m_palette;
    FolderListModel *m_model = nullptr;
    QPointer<FolderListView> m_list;
};

} // namespace velmail
