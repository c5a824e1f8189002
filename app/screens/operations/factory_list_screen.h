#pragma once

#include "core/json.h"
#include "screens/operations/model/factory_list_page.h"
#include "screens/operations/ops_palette.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>

#include <optional>

class QLineEdit;

/// The factory's projects, one row per project ticket: a hero with the four mode buttons
/// (project list, kanban, table, schedule), the filter panel (search, status, person
/// responsible, priority, period, sort), the list (a table from 900 pixels of width, cards
/// below) and the pager. Every label comes from the answer's `t` map; before the first answer
/// the title is the menu's own text. A row opens its ticket, its edit button the web editor.
///
/// A choice in the panel only rebuilds it; the search button loads page 1, Enter in the search
/// field the current page, the pager the page beside it. Only the newest answer shows; a
/// failed first load shows the failed-load pane with its retry, a failed reload keeps the page
/// and says nothing. Owned by its navigator page; UI thread.
class FactoryListScreen final : public KScreen {
    Q_OBJECT
public:
    /// The width from which the list is a table and the filters share one row.
    static constexpr int kWideFrom = 900;

    /// The filter panel's values and the page asked for.
    struct Filters {
        QString search;
        QString status = QStringLiteral("open");
        qint64 responsible = 0;
        QString priority;
        QString from;
        QString to;
        QString sort = QStringLiteral("code_desc");
        int page = 1;
    };

    explicit FactoryListScreen(QWidget *parent = nullptr);
    ~FactoryListScreen() override;

    /// The query of a load: `q` (trimmed, when not empty), `status`, `responsible` (above 0),
    /// `priority`, `date_from`, `date_to` (when not empty), `sort` (unless "code_desc") and
    /// `page` (above 1), in that order.
    [[nodiscard]] static kjson::Object query(const Filters &filters);
    /// Whether any filter differs from its default (the page aside).
    [[nodiscard]] static bool hasFilter(const Filters &filters);
    /// The colours of a tag's tone.
    [[nodiscard]] static KToneColors tagColours(const QString &tone);
    /// A date of the panel as its box shows it: "yyyy/mm/dd" when empty.
    [[nodiscard]] static QString dateText(const QString &date);

    /// The answer's label `key`; the key itself when it is missing or empty.
    [[nodiscard]] QString t(std::string_view key) const;
    [[nodiscard]] const std::optional<area::operations::FactoryListPage> &page() const
    {
        return m_page;
    }
    [[nodiscard]] const Filters &filters() const { return m_filters; }
    [[nodiscard]] bool filtersExpanded() const { return m_expanded; }
    [[nodiscard]] bool isWide() const;
    [[nodiscard]] QString titleText() const;

    /// The user's actions, as the controls run them.
    void searchFromStart();
    void submitSearch();
    void clearFilters();
    void setStatus(const QString &status);
    void setResponsible(qint64 id);
    void setPriority(const QString &priority);
    void setSort(const QString &sort);
    void setDate(bool from, const QString &date);
    void toggleFilters();
    void goPage(int delta);
    void openRow(const area::operations::FactoryRow &row);
    QCoro::Task<void> openMode(QString mode, QString url);
    QCoro::Task<void> pickDate(bool from);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    QWidget *buildHero();
    QWidget *buildFilters();
    QWidget *buildDateBox(bool from);
    QWidget *buildList();
    QWidget *buildTable(const QList<area::operations::FactoryRow> &rows);
    QWidget *buildCard(const area::operations::FactoryRow &row);
    QWidget *buildPager();
    QWidget *tag(const area::operations::FactoryLabel &tag) const;
    QWidget *avatar(const area::operations::FactoryRow &row) const;
    QWidget *count(const QString &icon, qint64 value) const;
    QWidget *editButtons(const area::operations::FactoryRow &row);

    Filters m_filters;
    std::optional<area::operations::FactoryListPage> m_page;
    bool m_expanded = false;
    std::optional<bool> m_shownWide;
    KScreenFrame m_frame;
    QLineEdit *m_search = nullptr;
};
