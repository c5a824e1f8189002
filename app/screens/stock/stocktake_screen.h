#pragma once

#include "core/json.h"
#include "screens/stock/model/stocktake_page.h"
#include "ui/runtime/screen.h"

#include <QPointer>
#include <QString>

#include <optional>

class KLoading;
class KSearchField;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

/// The stocktake: the stock valued for a period (the current Japanese fiscal year unless the
/// user picks another), as the server's stocktake page computes it. A hero with the period,
/// the item count and the total value; the filters (search, stock type, period preset and the
/// dates of a custom period), which every answer fills again from what the server applied;
/// the key-figure tiles; the value distribution (donut and bars) and the largest items; the
/// summary by stock type and the fiscal periods; the paged materials (a table from 900 pixels,
/// cards below) with the record assistant. CSV and PDF are offered for saving, the printable
/// overview opens in the PDF preview page.
///
/// Every load runs through `reload()` with its query kept in a member, so the newest load wins;
/// F5 / Ctrl+R loads the applied query again (the opening query before any page). A failed load
/// with a page shown puts an error pane with a retry into the column; without a page the
/// failed-load pane fills the screen.
///
/// Owned by its navigator page; UI thread.
class StocktakeScreen final : public KScreen {
    Q_OBJECT
public:
    /// `args` the route's arguments (the first query), `label` the fallback title.
    explicit StocktakeScreen(kjson::Object args = {}, QString label = {},
                             QWidget *parent = nullptr);
    ~StocktakeScreen() override;

    /// The controls' values as a query: "q" (trimmed), "stock_type", "period", "start_date",
    /// "end_date".
    [[nodiscard]] kjson::Object draftQuery() const;
    /// The answer's `filters` with "page" = the answer's `pagination.page` (1 when absent).
    [[nodiscard]] kjson::Object appliedQuery() const;
    /// The file name of an export kind ("csv", "pdf", "page_pdf") from the page's
    /// `export_name` ("/", "\" and control characters replaced by "_").
    [[nodiscard]] QString exportFileName(const QString &kind) const;

    [[nodiscard]] const std::optional<StocktakePage> &page() const { return m_page; }
    [[nodiscard]] bool exporting() const { return m_exporting; }
    [[nodiscard]] QString title() const;

    /// The user's actions, as the controls run them.
    void apply();
    void reset();
    void goToPage(qint64 page);
    void choosePeriod(const QString &period);
    QCoro::Task<void> pickDate(bool start);
    QCoro::Task<void> exportAs(QString kind, bool download = false);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadWith(kjson::Object query);
    void buildFrame();
    void render();
    void renderFilters();
    void renderBusy();
    void fillContent();
    [[nodiscard]] QWidget *makeHero();
    [[nodiscard]] QWidget *makeFilterPanel();
    [[nodiscard]] QWidget *makeTiles();
    [[nodiscard]] QWidget *makeCharts();
    [[nodiscard]] QWidget *makeSummaries();
    [[nodiscard]] QWidget *makeMaterials();
    [[nodiscard]] QString label(std::string_view key) const;
    [[nodiscard]] int columnWidth() const;

    kjson::Object m_args;
    QString m_routeLabel;
    std::optional<StocktakePage> m_page;
    std::optional<kjson::Object> m_nextQuery;
    std::exception_ptr m_error;
    bool m_exporting = false;
    int m_widthClass = -1;

    QString m_search;
    QString m_type;
    QString m_period;
    QString m_start;
    QString m_end;

    QLabel *m_title = nullptr;
    QStackedLayout *m_body = nullptr;
    KLoading *m_loadingView = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    KLoading *m_busy = nullptr;
    QPointer<QWidget> m_errorPane;
    QPointer<QWidget> m_content;
    QPointer<KSearchField> m_searchField;
    QPointer<QComboBox> m_typeBox;
    QPointer<QComboBox> m_periodBox;
    QPointer<QPushButton> m_startButton;
    QPointer<QPushButton> m_endButton;
    QList<QPointer<QWidget>> m_loadLocked;
    QList<QPointer<QWidget>> m_exportLocked;
};
