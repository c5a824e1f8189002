#pragma once

#include "core/json.h"
#include "screens/reports/model/report_center_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"
#include "ui/translation/reader_translation.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class KAppBar;
class KSearchField;
class QToolButton;
class QVBoxLayout;
class RcRowsView;

/// The report center: every report of the company for the staff who handle them, grouped in
/// queues (the server's scopes), narrowed by origin, search text and filters, as a table from
/// 980 pixels of its own width and as cards below, a page of 20 at a time with "Load more".
/// Everything comes from one page endpoint; the center posts nothing. A row opens the report's
/// detail and the center reloads silently when it closes; a report sent from the composer it
/// opened does the same. The latest load wins; a failed later load keeps the shown page without
/// a word. Standalone it has its own bar (title, refresh); `embedded` it is the body alone, for
/// a host screen that gives it its area. Owned by its page or host; UI thread.
class ReportCenterScreen final : public KScreen {
    Q_OBJECT
public:
    explicit ReportCenterScreen(bool embedded = false, QString initialScope = {},
                                std::function<void()> onMine = {}, QWidget *parent = nullptr);
    ~ReportCenterScreen() override;

    /// The width of its own area from which the wide layout shows.
    static constexpr int kWideFrom = 980;

    [[nodiscard]] bool embedded() const { return m_embedded; }
    [[nodiscard]] bool wide() const { return m_wide; }
    [[nodiscard]] const std::optional<ReportCenterPage> &page() const { return m_page; }
    [[nodiscard]] const kjson::Array &rows() const;
    [[nodiscard]] RcRowsView *rowsView() const { return m_rows; }
    [[nodiscard]] bool loadingMore() const { return m_loadingMore; }
    [[nodiscard]] bool filtersOpen() const { return m_filtersOpen; }
    [[nodiscard]] int pageNumber() const { return m_pageNo; }
    [[nodiscard]] const QString &scope() const { return m_scope; }
    [[nodiscard]] const QString &origin() const { return m_origin; }
    [[nodiscard]] const QString &type() const { return m_type; }
    [[nodiscard]] const QString &reporter() const { return m_reporter; }
    [[nodiscard]] const QString &dateFrom() const { return m_from; }
    [[nodiscard]] const QString &dateTo() const { return m_to; }
    [[nodiscard]] const QString &sort() const { return m_sort; }
    [[nodiscard]] QString searchText() const;
    [[nodiscard]] KSearchField *searchField() const { return m_search; }
    [[nodiscard]] bool watchingTranslations() const;
    /// The bar's title (standalone): the page's title, or the program's name for the center.
    [[nodiscard]] QString barTitle() const;
    /// One text of the page's wording ("" when absent).
    [[nodiscard]] QString l(const QString &key) const;
    /// The query of a load of page `page` with the filters as they stand, in the server's order.
    [[nodiscard]] kjson::Object query(int page) const;
    /// A date as the date fields show it: "2024/03/05", or "—" for none.
    [[nodiscard]] static QString shownDate(const QString &value);
    /// The range the date picker allows when opened at `now`, and the day it opens on for a
    /// field's value (clamped into the range).
    struct DateBounds {
        QDate minimum;
        QDate maximum;
        QDate initial;
    };
    [[nodiscard]] static DateBounds dateBounds(const QString &value, const QDateTime &now);

    /// Loads page 1 again (`silent`: without the loading view), or the next page (`append`).
    void loadPage(bool append = false, bool silent = false);
    /// Makes `key` the selected queue and reloads.
    void setScope(const QString &key);
    /// Makes `key` the origin filter and reloads (choosing the chosen one again keeps it).
    void setOrigin(const QString &key);
    void setType(const QString &value);
    /// An empty value means every reporter ("0").
    void setReporter(const QString &value);
    void setDateFrom(const QString &value);
    void setDateTo(const QString &value);
    /// An empty value means the default order ("recent").
    void setSort(const QString &value);
    void setFiltersOpen(bool open);
    /// Resets type, reporter, dates, sort and the search text, and reloads (queue, origin and the
    /// open filters stay).
    void clearFilters();
    /// Takes the from and to dates of a period shortcut and reloads.
    void choosePeriod(const QString &from, const QString &to);
    /// Opens the detail of row `index` (nothing without a positive id).
    void openRow(int index);
    /// The composer; a report sent from it reloads the center silently.
    void compose();
    void mine();
    void openWeb();
    /// Opens the date picker of the from (`to` false) or to date.
    QCoro::Task<void> pickDate(bool to);

Q_SIGNALS:
    /// A page was applied (a first load, a reload or a further page).
    void pageShown();
    /// The request tags of the shown rows arrived.
    void tagsShown();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> fetch(KLoadTicket ticket, bool append);
    QCoro::Task<void> loadTags(KLoadTicket ticket);
    QCoro::Task<void> refreshTranslations();
    QCoro::Task<kjson::Array> fetchPage(int page);
    void applyWatch();

    void rebuild();
    void rebuildTop();
    void rebuildBottom();
    [[nodiscard]] QWidget *hero();
    [[nodiscard]] QWidget *queueTabs();
    [[nodiscard]] QWidget *queuePanel();
    [[nodiscard]] QWidget *origins(int perRow);
    [[nodiscard]] QWidget *searchCard();
    [[nodiscard]] QWidget *filterFields();
    [[nodiscard]] QWidget *choiceList(const QString &name, const QList<ReportCenterOption> &options,
                                      const QString &current,
                                      std::function<void(const QString &)> pick);
    [[nodiscard]] QWidget *dateField(const QString &name, const QString &value, bool to);
    [[nodiscard]] QWidget *emptyBox();
    /// The silent reload's button (the bar's, or the search panel's when embedded).
    [[nodiscard]] QToolButton *refreshButton();
    [[nodiscard]] QWidget *moreButton();

    bool m_embedded;
    std::function<void()> m_onMine;
    std::optional<ReportCenterPage> m_page;
    QString m_scope;
    QString m_origin;
    QString m_type;
    QString m_reporter = QStringLiteral("0");
    QString m_from;
    QString m_to;
    QString m_sort = QStringLiteral("recent");
    int m_pageNo = 1;
    bool m_loadingMore = false;
    bool m_filtersOpen = false;
    bool m_wide = false;
    KReaderTranslationPages m_translationPages;
    KReaderTranslationRefresh *m_translations;

    KAppBar *m_bar = nullptr;
    QWidget *m_bodyArea = nullptr;
    KScreenFrame m_frame;
    QWidget *m_scroll = nullptr;
    QVBoxLayout *m_heroBox = nullptr;
    QWidget *m_side = nullptr;
    QVBoxLayout *m_sideBox = nullptr;
    QVBoxLayout *m_topBox = nullptr;
    QVBoxLayout *m_bottomBox = nullptr;
    QWidget *m_tableHeadHost = nullptr;
    QVBoxLayout *m_tableHeadBox = nullptr;
    RcRowsView *m_rows = nullptr;
    KSearchField *m_search = nullptr;
};
