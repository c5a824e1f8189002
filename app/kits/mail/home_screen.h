#pragma once

// The mailbox's main screen: one folder as conversations, the bars above them, the folder
// drawer beside them and, in a wide window, the reading pane.

#include "kits/mail/mail_batch.h"
#include "kits/mail/model.h"
#include "ui/runtime/screen.h"

#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <map>
#include <optional>

class KAppLifecycle;
class KTimer;
class QStackedLayout;
class QVBoxLayout;
class QHBoxLayout;

namespace velmail {

class FolderDrawer;
class MailListModel;
class MailListView;

/// What a page answer belongs to: the folder, the tab (empty without tabs) and the account.
struct HomeView {
    QString folder;
    QString tab;
    QString account;
    friend bool operator==(const HomeView &, const HomeView &) = default;
};

/// The mail home. Shows one folder of the signed-in mailbox as conversations, newest first,
/// 50 rows a page: the first page on the screen's load tickets (a newer first page, or a change
/// of folder, tab or account, drops an older answer), further pages when the list comes within
/// 600 px of its end or a filter needs more matches (up to page 8), the folder counts, new mail
/// from the event stream at the top, a silent reload on sync, undo, return to the program and
/// return from the pages it opens. Narrow (below 1,000 px): the slide-in drawer and the floating
/// "Compose"; wide: the side column with the drawer, the 420-px list and the reading pane.
/// Selection (press-and-hold, right-click, the avatar) turns the bar into the selection bar,
/// with a preview count 220 ms after the last change and the bulk actions of the folder.
/// Owned by the embedded mail page; UI thread.
class HomeScreen final : public KScreen {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 1000;
    static constexpr int kSideWidth = 264;
    static constexpr int kListWidth = 420;
    static constexpr int kMorePages = 8;
    static constexpr int kFilterWant = 20;
    static constexpr int kNearEnd = 600;
    static constexpr std::chrono::milliseconds kPreviewDelay{220};
    static constexpr std::chrono::milliseconds kPaneReadDelay{1500};

    explicit HomeScreen(std::function<void()> onClose, QWidget *parent = nullptr);
    ~HomeScreen() override;

    /// "folder_inbox" … for the five built-in paths (exact), the path itself otherwise.
    [[nodiscard]] static QString folderLabel(const QString &path);
    /// "<folder>|<uids ascending, joined by ','>".
    [[nodiscard]] static QString selectionKey(const QString &folder, QList<qint64> uids);

    // State, for the screen's own parts and its tests.
    [[nodiscard]] const QString &folder() const { return m_folder; }
    [[nodiscard]] const QString &tab() const { return m_tab; }
    [[nodiscard]] const QString &filter() const { return m_filter; }
    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] qint64 total() const { return m_total; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool loadingMore() const { return m_loadingMore; }
    [[nodiscard]] bool offline() const { return m_offline; }
    [[nodiscard]] bool wide() const { return m_wide; }
    [[nodiscard]] bool showTabs() const;
    [[nodiscard]] const std::optional<MailRow> &paneRow() const { return m_paneRow; }
    [[nodiscard]] const std::map<QString, FolderCount> &counts() const { return m_counts; }
    [[nodiscard]] MailListModel *model() const { return m_model; }
    [[nodiscard]] MailListView *list() const { return m_list; }
    [[nodiscard]] const std::optional<BatchResult> &preview() const { return m_preview; }
    /// The uids of every row of the selected conversations, in list order.
    [[nodiscard]] QList<qint64> selectedUids() const;

    // What the controls do.
    void goFolder(const QString &path, const QString &name);
    void chooseTab(const QString &tab);
    void chooseFilter(const QString &filter);
    void toggle(qint64 headUid);
    void clearSelection();
    /// Opens the conversation at a list row (the composer for a draft).
    void openRow(int row);
    /// The bulk action on `uids` of the folder the shown rows came from.
    void act(QList<qint64> uids, QString op, std::optional<QString> dest = {});
    /// The first page again with "fresh" (the refresh button, F5, Ctrl+R).
    void refresh();
    /// A silent first page and the counts.
    void reloadQuietly();
    /// Opens the row of a tapped notification.
    void openUid(qint64 uid, QString folder);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> firstPage(KLoadTicket ticket, bool silent, bool fresh);
    QCoro::Task<void> morePage(KLoadTicket ticket);
    QCoro::Task<void> loadCounts();
    QCoro::Task<void> runAct(QList<qint64> uids, QString op, std::optional<QString> dest);
    QCoro::Task<void> askPreview(QList<qint64> uids, QString key, int gen, QString folder);
    QCoro::Task<void> openDraft(MailRow row);
    QCoro::Task<void> openUidTask(qint64 uid, QString folder);
    QCoro::Task<void> pushPage(QWidget *page, bool reloadAfter);
    void loadFirst(bool silent, bool fresh);
    void loadMore();
    void fillFilter();
    void onScroll();
    void onNew(const QList<MailRow> &rows);
    void schedulePreview();
    void applyRows();
    void rebuild();
    void rebuildBar();
    void rebuildColumnTop();
    void rebuildListState();
    void rebuildSide();
    void rebuildPane();
    void placeFab();
    void openDrawer();
    /// The folder list, `embedded` in the wide layout's side or for the slide-out panel: a
    /// folder picked opens here; a change reads the first page and the counts again. Its pages
    /// open on this screen's navigator.
    FolderDrawer *folderDrawer(bool embedded, QWidget *parent);
    void compose();
    void closePane(bool changed);
    void showPaneRow(const MailRow &row);
    void pushReader(const MailRow &row, const QString &folder, std::optional<int> index,
                    bool reloadAfter);
    [[nodiscard]] HomeView view() const;
    [[nodiscard]] QWidget *mainBar();
    [[nodiscard]] QWidget *selectionBar();
    [[nodiscard]] QWidget *tabsBar();
    [[nodiscard]] QWidget *filterBar();
    [[nodiscard]] bool readOnly() const;
    /// The name of the last pick, else the built-in folder's label, else the path.
    [[nodiscard]] QString pageTitle() const;

    std::function<void()> m_onClose;
    QString m_folder = QStringLiteral("INBOX");
    QString m_folderName;
    QString m_tab = QStringLiteral("principal");
    /// The folder of the rows on screen (a folder change loads while they stay).
    QString m_rowsFolder = QStringLiteral("INBOX");
    QString m_filter = QStringLiteral("all");
    int m_page = 1;
    bool m_loading = true;
    bool m_loadingMore = false;
    bool m_offline = false;
    bool m_booted = false;
    bool m_wide = false;
    bool m_layoutKnown = false;
    std::exception_ptr m_error;
    QList<MailRow> m_rows;
    qint64 m_total = 0;
    std::map<QString, qint64> m_tabCounts;
    std::map<QString, FolderCount> m_counts;
    std::optional<MailRow> m_paneRow;
    int m_paneGen = 0;
    int m_moreGen = 0;
    /// The ticket of the newest first-page load; further pages ride on it.
    KLoadTicket m_pageTicket;
    KTimer *m_previewTimer = nullptr;
    int m_previewGen = 0;
    QString m_previewKey;
    std::optional<BatchResult> m_preview;
    QList<qint64> m_previewUids;
    QString m_previewFolder;

    MailListModel *m_model = nullptr;
    MailListView *m_list = nullptr;
    KAppLifecycle *m_lifecycle = nullptr;
    QVBoxLayout *m_root = nullptr;
    QHBoxLayout *m_body = nullptr;
    QVBoxLayout *m_column = nullptr;
    QStackedLayout *m_listStack = nullptr;
    QPointer<QWidget> m_bar;
    QPointer<QWidget> m_columnTop;
    QPointer<QWidget> m_quotaBanner;
    QPointer<QWidget> m_listState;
    QPointer<QWidget> m_side;
    QPointer<FolderDrawer> m_sideDrawer;
    QPointer<QWidget> m_pane;
    QPointer<QWidget> m_paneDivider;
    QPointer<QWidget> m_fab;
    QPointer<FolderDrawer> m_slideDrawer;
    QWidget *m_columnWidget = nullptr;
    QWidget *m_listHolder = nullptr;
    QMetaObject::Connection m_tapConnection;
};

} // namespace velmail
