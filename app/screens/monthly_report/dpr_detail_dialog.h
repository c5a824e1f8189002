#pragma once

#include "core/json.h"
#include "screens/monthly_report/dpr_purchase_dialog.h"
#include "screens/monthly_report/model/dpr_block.h"
#include "screens/monthly_report/model/dpr_kpi_detail_page.h"

#include "ui/runtime/load_cycle.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <optional>

class KRecordListView;
class KSearchField;
class KKitLabel;
class KTimer;
class QToolButton;
class QGraphicsOpacityEffect;

namespace dpr {

using area::monthly_report::DprKpiDetailPage;
using area::monthly_report::DprKpiDetailRow;

/// The number a detail row's value text stands for: "h:mm" as minutes, else the text's digits,
/// "." and "-" read as a number; 0 when that is none.
[[nodiscard]] double valueNumber(const QString &text);
/// The rows a dialog in local mode shows: those whose label, name, department and date contain
/// `q` (case-blind), sorted by `sort` in `direction`.
[[nodiscard]] QList<DprKpiDetailRow> localRows(const QList<DprKpiDetailRow> &rows, const QString &q,
                                               const QString &sort, const QString &direction);

/// The records behind a key figure ("dpr_detail_dialog"): the figure and its total, a search
/// field, the sort menu and direction, the rows (people, departments, dates, figures and links)
/// and a footer with the summary and the pager. The server says with each answer whether it
/// searched, sorted and paged (`source` "dpr_kpi_details") or leaves searching and sorting of
/// the rows it sent to the dialog. Only the newest answer shows; closing the dialog drops
/// answers on their way and the delayed search. Owned by its overlay; UI thread.
class KpiDetailDialog final : public QWidget {
    Q_OBJECT
public:
    KpiDetailDialog(area::monthly_report::DprItem kpi, kjson::Object query,
                    QHash<QString, QString> labels, LinkOpener open, QWidget *parent = nullptr);
    ~KpiDetailDialog() override;

    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] const QString &sort() const { return m_sort; }
    [[nodiscard]] const QString &direction() const { return m_direction; }
    [[nodiscard]] const QString &search() const { return m_q; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool serverMode() const;
    [[nodiscard]] const std::optional<DprKpiDetailPage> &answer() const { return m_data; }
    [[nodiscard]] QList<DprKpiDetailRow> visibleRows() const;
    /// The footer's summary line ("" when the footer is hidden).
    [[nodiscard]] QString footerText() const;

    /// A sort menu choice: the current key turns the direction, another key takes its own.
    void chooseSort(const QString &key);
    void toggleDirection();
    void goPage(int page);

    [[nodiscard]] QSize sizeHint() const override { return {760, 760}; }
    [[nodiscard]] bool hasHeightForWidth() const override { return false; }

private:
    void fetch();
    void typed(const QString &text);
    void submitted(const QString &text);
    void refresh();
    void rebuildSortMenu();
    [[nodiscard]] QString label(std::string_view key) const;

    area::monthly_report::DprItem m_kpi;
    kjson::Object m_query;
    QHash<QString, QString> m_labels;
    LinkOpener m_open;
    std::optional<DprKpiDetailPage> m_data;
    std::exception_ptr m_error;
    int m_page = 1;
    QString m_sort = QStringLiteral("date");
    QString m_direction = QStringLiteral("desc");
    QString m_q;
    KLoadCycle *m_cycle = nullptr; ///< side lane "records": only the newest answer shows
    bool m_loading = false;
    KTimer *m_debounce = nullptr;
    QList<DprKpiDetailRow> m_shown;

    KKitLabel *m_total = nullptr;
    KSearchField *m_search = nullptr;
    QToolButton *m_sortButton = nullptr;
    QToolButton *m_directionButton = nullptr;
    QWidget *m_spinner = nullptr;
    KKitLabel *m_message = nullptr;
    QWidget *m_listHost = nullptr;
    QWidget *m_progress = nullptr;
    KRecordListView *m_list = nullptr;
    QGraphicsOpacityEffect *m_dim = nullptr;
    QWidget *m_footer = nullptr;
    KKitLabel *m_footerText = nullptr;
    QWidget *m_pager = nullptr;
    QToolButton *m_prev = nullptr;
    QToolButton *m_next = nullptr;
    KKitLabel *m_pageText = nullptr;
};

/// Shows the detail dialog of `kpi` (its key, label and text) over `context`'s window, 12 pixels
/// from its edges, at most 760 × 760, with the page's labels as texts. Nothing for a figure
/// without a key.
void showDetail(QWidget *context, const area::monthly_report::DprItem &kpi, kjson::Object query,
                QHash<QString, QString> labels, LinkOpener open);

} // namespace dpr
