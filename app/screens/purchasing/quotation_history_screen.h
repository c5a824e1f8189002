#pragma once

#include "core/json.h"
#include "screens/purchasing/model/quotation_history_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QDate>
#include <QSet>

#include <optional>

class KSearchField;
class QVBoxLayout;

/// The quotation requests sent to suppliers per case, and the quotations archived from them.
/// Two views: "requests" (one card per case with its items, the suppliers asked and their
/// answers, the best total and, opened, the price comparison) and "archived" (one card per
/// archived record with its answers and a restore). Above them the banner with the view's
/// figures, the view tabs, the filter panel (state or kind chips, search, supplier, dates) and,
/// scoped to one ticket, a pill that leaves the scope. Every caption is the page's own text
/// ("t"). Loads run on the screen's ticket (the latest answer wins); a failed first load shows
/// the failed-load pane, a failed reload keeps the page without a word. Owned by its
/// navigator page; UI thread.
class QuotationHistoryScreen final : public KScreen {
    Q_OBJECT
public:
    /// `view` "archived" opens the archived view, anything else the requests; a `ticket`
    /// above 0 scopes the screen to that case and opens every request group.
    explicit QuotationHistoryScreen(const QString &view = {}, qint64 ticket = 0,
                                    QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<QuotationHistoryPage> &page() const { return m_page; }
    [[nodiscard]] const QString &view() const { return m_view; }
    [[nodiscard]] qint64 ticket() const { return m_ticket; }
    [[nodiscard]] const QSet<QString> &openCards() const { return m_open; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const QString &supplier() const { return m_supplier; }
    [[nodiscard]] const QString &fromDate() const { return m_from; }
    [[nodiscard]] const QString &toDate() const { return m_to; }
    /// The query of the next load.
    [[nodiscard]] kjson::Object query() const;

    /// Shows `view` with every filter and the search emptied, and loads.
    void setView(const QString &view);
    /// Sets the state (requests) or kind (archived) filter of the current view and loads.
    void setChip(const QString &value);
    /// Sets the supplier filter; loads nothing.
    void setSupplier(const QString &name);
    /// Sets the from (`from`) or to date; an invalid date empties it. Loads nothing.
    void setDate(bool from, QDate date);
    /// Empties the search and every filter (the view and the scope stay) and loads.
    void clearFilters();
    /// Leaves the ticket scope and loads; the groups opened by it stay open.
    void leaveScope();
    /// Opens a closed card or closes an open one ("a<id>" for an archived record). Closing a
    /// request group closes the groups that only the ticket scope opened, too.
    void toggleCard(const QString &key, bool archived);
    /// Lets the user pick the from or the to date; loads nothing. Completes when done.
    QCoro::Task<void> pickDate(bool from);
    /// Asks, then restores the archived `record` and loads again when the server restored it.
    /// Completes when done.
    QCoro::Task<void> restore(QuotationHistoryRecord record);
    /// Opens a navigation target of the page: a route, else its web address (natively when
    /// the program has a screen for it).
    void go(const QuotationHistoryTarget &target);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    [[nodiscard]] bool wide() const;
    [[nodiscard]] QString t(const QString &key) const;
    [[nodiscard]] const QuotationHistoryCounts &counts() const;
    [[nodiscard]] QWidget *hero(bool wide);
    [[nodiscard]] QWidget *tabs();
    [[nodiscard]] QWidget *filters(bool wide);
    [[nodiscard]] QWidget *scope();
    [[nodiscard]] QWidget *groupCard(const QuotationHistoryGroup &group, bool wide);
    [[nodiscard]] QWidget *archivedCard(const QuotationHistoryRecord &record, bool wide);
    [[nodiscard]] QWidget *compare(const QuotationHistoryGroup &group);
    [[nodiscard]] QWidget *answers(const QuotationHistoryRecord &record);

    std::optional<QuotationHistoryPage> m_page;
    QString m_view;
    qint64 m_ticket = 0;
    QString m_state;
    QString m_kind;
    QString m_supplier;
    QString m_from;
    QString m_to;
    QSet<QString> m_open;
    bool m_busy = false;
    std::optional<bool> m_shownWide;
    KScreenFrame m_frame;
    KSearchField *m_search;
};
