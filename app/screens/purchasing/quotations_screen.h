#pragma once

#include "core/json.h"
#include "screens/purchasing/model/quotations_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QWidget>

#include <optional>

class KSearchField;
class KTimer;
class QVBoxLayout;

/// The cases with requests for supplier quotations: counts, status chips, a search (500 ms
/// after the last key, at once on Enter) and the filter segments, one row per case with its
/// items, status, quote-only warning, pending requests and due date. A row opens the case's
/// detail; the list loads again when it closes. Loads run on the screen's ticket (the latest
/// answer wins); a failed first load shows the failed-load pane, a failed reload keeps the
/// list without a word. Owned by its navigator page; UI thread.
class QuotationsScreen final : public KScreen {
    Q_OBJECT
public:
    explicit QuotationsScreen(const QString &query = {}, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<QuotationsPage> &page() const { return m_page; }
    [[nodiscard]] const QString &filter() const { return m_filter; }
    void setFilter(const QString &value);
    /// Opens the case at `index` of the page's groups and loads again when it closes.
    QCoro::Task<void> openGroup(int index);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void render();

    std::optional<QuotationsPage> m_page;
    QString m_filter = QStringLiteral("all");
    KScreenFrame m_frame;
    KSearchField *m_search;
    KTimer *m_debounce;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_heroSlot = nullptr;
    QVBoxLayout *m_segmentSlot = nullptr;
    QVBoxLayout *m_listSlot = nullptr;
};

/// One case of the quotations: its hero with the ways to the case, its purchases and the web
/// page, the quote-only warning, and each part with its best quote or price, quotes, date,
/// flags and recent supplier responses. Shows the record the list carried; loads nothing.
/// Owned by its navigator page; UI thread.
class QuotationDetailScreen final : public QWidget {
    Q_OBJECT
public:
    QuotationDetailScreen(QuotationGroup group, kjson::Labels labels, QWidget *parent = nullptr);

    void openCase();
    void openPurchases();
    void openWeb();

private:
    QuotationGroup m_group;
    kjson::Labels m_labels;
};
