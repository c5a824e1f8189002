#pragma once

#include "core/json.h"
#include "screens/requests/model/request_history_page.h"
#include "screens/requests/requests.h"
#include "ui/kit/record_row.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class KRecordListView;
class QLabel;
class QLineEdit;
class QVBoxLayout;

/// The user's attendance requests (overtime, absences, corrections) as the server's history
/// page describes them: counts by state, the mine/all switch when the server allows it, a
/// filter panel (type, state, search, date range), the rows page by page and one button per
/// kind to file a new request. A row opens the request's detail; the history reloads page 1
/// when the detail closes.
///
/// Loads of page 1 run through `reload()` (chip, switch, Apply, Clear, F5, retry, return from
/// a detail or a form) and supersede every earlier load and "load more": a late answer of
/// either is dropped. "Load more" appends the next page's rows to the list without touching
/// the rows shown. A failed page-1 load shows the failed-load pane (also over a page shown
/// before); a failed "load more" shows nothing and asks for the same page next time.
///
/// Owned by its navigator page; UI thread.
class RequestHistoryScreen final : public KScreen {
    Q_OBJECT
public:
    explicit RequestHistoryScreen(QWidget *parent = nullptr);
    ~RequestHistoryScreen() override;

    // What tests and benchmarks read.
    [[nodiscard]] const std::optional<RequestHistoryPage> &page() const { return m_page; }
    [[nodiscard]] const QList<RequestHistoryRow> &rows() const { return m_rows; }
    [[nodiscard]] qint64 pageNumber() const { return m_pageNumber; }
    [[nodiscard]] bool loadingMore() const { return m_loadingMore; }
    [[nodiscard]] bool filtersOpen() const { return m_filtersOpen; }
    [[nodiscard]] const QString &scope() const { return m_scope; }
    [[nodiscard]] const QString &type() const { return m_type; }
    [[nodiscard]] const QString &status() const { return m_status; }
    [[nodiscard]] const QString &from() const { return m_from; }
    [[nodiscard]] const QString &to() const { return m_to; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QLineEdit *searchInput() const { return m_search; }
    [[nodiscard]] KRecordListView *list() const { return m_list; }
    /// Whether the "load more" row shows.
    [[nodiscard]] bool offersMore() const;

    /// The query of a load of `page` from the state as it is now.
    [[nodiscard]] kjson::Object query(qint64 page) const;
    /// The text of the filter panel's header: the search label and the range, "-" as "/".
    [[nodiscard]] QString filterHeader() const;

    // What the controls do.
    void chooseStatus(const QString &status);
    void chooseScope(const QString &scope);
    void chooseType(const QString &type);
    void chooseStatusFilter(const QString &status);
    void setRangeDay(bool first, const QString &day);
    void toggleFilters();
    void apply();
    void clear();
    void loadMore();
    QCoro::Task<void> openRow(int index);
    QCoro::Task<void> newRequest(QString kind);

    /// One record row of the list from a row of the answer and the approver chip's caption.
    [[nodiscard]] static KRecordRowData recordRow(const RequestHistoryRow &item,
                                                  const QString &approverColumn, int index);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<void> runLoadMore(KLoadTicket ticket);
    QCoro::Task<void> pickDay(bool first);

    void render();
    void renderFilters();
    void renderMore();
    void fitList();
    QWidget *hero();
    QWidget *filterPanel();
    QWidget *dropdown(const QString &label, const QList<RequestHistoryOption> &options,
                      const QString &value, const QString &key, bool type);
    QWidget *dayField(const QString &label, const QString &value, bool first);

    /// The last page's answer; its rows are moved into `m_rows`.
    std::optional<RequestHistoryPage> m_page;
    QList<RequestHistoryRow> m_rows;
    bool m_loadingMore = false;
    bool m_filtersOpen = false;
    qint64 m_pageNumber = 1;
    QString m_scope = QStringLiteral("mine");
    QString m_type = QStringLiteral("all");
    QString m_status = QStringLiteral("all");
    QString m_from;
    QString m_to;
    /// Raised by every load of page 1: a "load more" started before it drops its answer.

    KScreenFrame m_frame;
    QVBoxLayout *m_topSlot = nullptr;
    QWidget *m_top = nullptr;
    QVBoxLayout *m_filterSlot = nullptr;
    QPointer<QWidget> m_filterPanel;
    QLineEdit *m_search = nullptr;
    KRecordListView *m_list = nullptr;
    QWidget *m_empty = nullptr;
    QLabel *m_emptyText = nullptr;
    QWidget *m_more = nullptr;
    QWidget *m_moreButton = nullptr;
    QWidget *m_moreSpinner = nullptr;
};
