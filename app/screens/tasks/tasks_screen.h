#pragma once

#include "core/json.h"
#include "screens/tasks/model/tasks_model.h"
#include "screens/tasks/model/tasks_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"
#include "ui/translation/reader_translation.h"

#include <QCoro/QCoroTask>

#include <optional>

class KSearchField;
class KTimer;
class QPushButton;
class QMenu;
class TasksRowsView;

/// The tasks tab (tab 2) and the desktop's tasks page: the user's tasks by scope tab and
/// period, the key figures (a tap filters by due bucket), a search that waits 500 ms after the
/// last key, the tasks as section cards (narrow) or one table (from 1000 pixels), "Load more"
/// and the new-task menu. The server describes the whole page (`tasks_page.php`); the screen
/// keeps the filters. Every load is the newest (older answers are dropped); a failed reload over
/// a shown page changes nothing. Tasks waiting for a translation are fetched again when the
/// translations arrive. A task opens its detail; the list reloads quietly when a screen it
/// opened closes. Owned by the shell; UI thread.
class TasksScreen final : public KScreen {
    Q_OBJECT
public:
    explicit TasksScreen(QWidget *parent = nullptr);
    ~TasksScreen() override;

    static constexpr int kWideFrom = 1000;
    [[nodiscard]] bool wide() const { return m_wide; }
    [[nodiscard]] const std::optional<tasks::TasksPage> &page() const { return m_page; }
    [[nodiscard]] const QList<tasks::TasksRow> &items() const;
    [[nodiscard]] const tasks::TasksFilters &filters() const { return m_filters; }
    [[nodiscard]] int pageNumber() const { return m_pageNumber; }
    [[nodiscard]] bool loadingMore() const { return m_loadingMore; }
    [[nodiscard]] KSearchField *searchField() const { return m_search; }
    [[nodiscard]] TasksRowsView *rows() const { return m_rows; }
    [[nodiscard]] bool watchingTranslations() const { return m_translations->watching(); }

    /// A tap on scope tab `key` ("recurring" opens its web page).
    void chooseTab(const QString &key);
    void choosePeriod(const QString &value);
    /// A tap on key figure `key`; `tile` for the narrow grid (which records the filter).
    void toggleBucket(const QString &key, bool tile);
    /// Searches now with the text as it stands.
    void searchTasks();
    void loadMore();
    /// A quiet reload of page 1 (pull, return from a screen, tab focus).
    void refresh();
    /// Opens the creation form for "official" or "personal".
    QCoro::Task<void> create(QString scope);
    /// Opens task `id` and reloads quietly when it closes.
    QCoro::Task<void> openTask(qint64 id);

Q_SIGNALS:
    /// A page was applied (a first load, a reload or a further page).
    void pageShown();
    /// Awaited translations were put in place.
    void translationsShown();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> fetch(KLoadTicket ticket, bool append);
    QCoro::Task<kjson::Array> fetchPage(int page);
    QCoro::Task<void> refreshTranslations();
    void rebuild();
    void placeLoadMore();
    [[nodiscard]] QWidget *header();
    [[nodiscard]] QWidget *periodRow();
    [[nodiscard]] QWidget *figures();
    [[nodiscard]] QWidget *searchRow();
    void showNewMenu();

    KScreenFrame m_frame;
    std::optional<tasks::TasksPage> m_page;
    tasks::TasksFilters m_filters;
    int m_pageNumber = 1;
    bool m_loadingMore = false;
    bool m_wide = false;
    KSearchField *m_search = nullptr;
    KTimer *m_searchDelay = nullptr;
    TasksRowsView *m_rows = nullptr;
    QWidget *m_content = nullptr;
    QPushButton *m_loadMore = nullptr;
    QPushButton *m_newButton = nullptr;
    QMenu *m_newMenu = nullptr;
    KReaderTranslationPages m_translationPages;
    KReaderTranslationRefresh *m_translations = nullptr;
};
