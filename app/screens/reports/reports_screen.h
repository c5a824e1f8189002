#pragma once

#include "screens/reports/model/reports_page.h"
#include "ui/runtime/screen.h"
#include "ui/translation/reader_translation.h"

#include <QList>
#include <QPointer>
#include <QSet>

#include <QCoro/QCoroTask>

#include <optional>

class KSearchField;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;
class QLabel;
class ReportsRowsView;
class KChipLabel;
class ReportsCardFrame;
class QCheckBox;
class KKitLabel;
class KTabStrip;

/// The reports tab (tab 3): the signed-in user's own reports by folder, with search, a page at
/// a time and "Load more". Reports waiting for the user are marked amber; those the server lets
/// the list confirm carry a check box, and the selection (kept across folders, searches and
/// pages) is confirmed in one go, one report after the other. A report opens in the report
/// panel; "Reports panel" opens the panel on its list. The reports are one painted list
/// (`ReportsRowsView`) with their request tags and translation switches; translations still
/// awaited are fetched again as the server finishes them. The latest load wins; a failed
/// reload over a shown page keeps the page without a word; pulling past the top (the wheel or
/// a drag at the top, `KPullRefresh`), F5 and Ctrl+R reload quietly. Owned by the shell; UI thread.
class ReportsScreen final : public KScreen {
    Q_OBJECT
public:
    explicit ReportsScreen(QWidget *parent = nullptr);
    ~ReportsScreen() override;

    /// The width from which the folders stand in a rail and the reports in a table.
    static constexpr int kWideFrom = 1000;
    static constexpr int kRailWidth = 226;
    [[nodiscard]] bool wide() const { return m_wide; }

    [[nodiscard]] const std::optional<ReportsPage> &page() const { return m_page; }
    [[nodiscard]] const QList<kjson::Object> &items() const { return m_items; }
    [[nodiscard]] const ReportsQuery &query() const { return m_query; }
    [[nodiscard]] const QSet<qint64> &selected() const { return m_selected; }
    [[nodiscard]] KSearchField *searchField() const { return m_search; }
    [[nodiscard]] bool confirming() const { return m_confirming; }
    /// The painted list of the shown reports.
    [[nodiscard]] ReportsRowsView *rows() const { return m_rows; }
    /// Whether translation events are listened to (some shown report still waits for one).
    [[nodiscard]] bool watchingTranslations() const { return m_translations->watching(); }

    /// Shows folder `key` from its first page.
    void setFolder(const QString &key);
    /// Loads page 1 again with the search as it stands (the reload action; quiet over a page).
    void refresh();
    /// Appends the next page.
    void loadMore();
    /// Adds or removes report `id` from the selection.
    void setSelected(qint64 id, bool on);
    /// Asks, then confirms the selected reports one after the other.
    QCoro::Task<void> confirmSelected();
    [[nodiscard]] bool filtersOpen() const { return m_filtersOpen; }
    /// The filters as picked in the filter card, applied only by `applyFilters`.
    [[nodiscard]] const ReportsQuery &draft() const { return m_draft; }
    void setFiltersOpen(bool open);
    /// Picks a type, status or date in the filter card; nothing loads until "Apply".
    void setDraftType(const QString &value);
    void setDraftStatus(const QString &value);
    void setDraftDate(bool to, const QString &value);
    /// Loads page 1 with the picked filters.
    void applyFilters();
    /// Empties type, status, dates and the search and loads page 1; the card stays open.
    void clearFilters();
    /// Opens the date picker of the from (`to` false) or to date.
    QCoro::Task<void> pickDate(bool to);
    /// Shows the user's own list ("mine") or the embedded report center ("center").
    void setSide(const QString &side);
    [[nodiscard]] const QString &side() const { return m_side; }
    /// The embedded report center once "center" was chosen, else null.
    [[nodiscard]] QWidget *center() const { return m_center; }
    /// Opens report `id` in the report panel; the list reloads quietly when it closes.
    void openReport(qint64 id);
    /// Opens the report panel on its list; the list reloads quietly when it closes.
    void openPanel();

Q_SIGNALS:
    /// A page was applied (a first load, a reload or a further page).
    void pageShown();
    /// A bulk confirmation ended.
    void bulkDone();
    /// The request tags of the shown reports arrived.
    void tagsShown();
    /// Awaited translations were put in place.
    void translationsShown();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> fetch(KLoadTicket ticket, bool append);
    QCoro::Task<void> openPanelAt(bool list, qint64 id);
    QCoro::Task<bool> askBulk(int count);
    void rebuild();
    void rebuildBulkBar();
    [[nodiscard]] QWidget *filterCard();
    [[nodiscard]] QWidget *hero();
    [[nodiscard]] QWidget *wideHeader();
    [[nodiscard]] QWidget *folderTabs();
    [[nodiscard]] QWidget *rail();
    [[nodiscard]] QWidget *resultsCard();
    [[nodiscard]] QWidget *tableHead();
    void placeLoadMore();
    /// What the page's frame (everything but the folder choice, the counts and the reports)
    /// is built from; an answer with the same frame updates the shown page in place.
    [[nodiscard]] QString frameKey() const;
    /// Puts the folder choice, the counts, the reports and the load-more in place.
    void updateFrame();
    void syncSelection();
    QCoro::Task<void> loadTags(KLoadTicket ticket);
    QCoro::Task<kjson::Array> fetchPage(qint64 page);
    QCoro::Task<void> refreshTranslations();
    void openTag(qint64 id);

    std::optional<ReportsPage> m_page;
    QList<kjson::Object> m_items;
    ReportsQuery m_query;
    QSet<qint64> m_selected;
    ReportsQuery m_draft;
    bool m_filtersOpen = false;
    bool m_confirming = false;
    bool m_wide = false;
    bool m_loadingMore = false;
    QWidget *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    KSearchField *m_search = nullptr;
    ReportsCardFrame *m_bulkBar = nullptr;
    QCheckBox *m_bulkAll = nullptr;
    KKitLabel *m_bulkCount = nullptr;
    QPushButton *m_bulkClear = nullptr;
    QPushButton *m_bulkConfirm = nullptr;
    bool m_bulkWide = false;
    ReportsRowsView *m_rows = nullptr;
    QVBoxLayout *m_listColumn = nullptr;
    QString m_frameKey;
    KTabStrip *m_strip = nullptr;
    QList<std::pair<QPushButton *, KChipLabel *>> m_railRows;
    KKitLabel *m_folderTitle = nullptr;
    KChipLabel *m_total = nullptr;
    QPushButton *m_filtersButton = nullptr;
    QWidget *m_emptyCard = nullptr;
    KKitLabel *m_empty = nullptr;
    QWidget *m_listHost = nullptr;
    QPushButton *m_loadMore = nullptr;
    KReaderTranslationPages m_translationPages;
    KReaderTranslationRefresh *m_translations = nullptr;
    class KSegmented *m_switch = nullptr;
    QPointer<QWidget> m_center;
    QString m_side = QStringLiteral("mine");
};
