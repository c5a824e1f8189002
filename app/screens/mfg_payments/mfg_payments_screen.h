#pragma once

#include "core/json.h"
#include "screens/mfg_payments/model/mfg_payments_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class MpBtn;
class QComboBox;

/// The month's payment statements of outsourced workers: hero, note, month total, the month
/// and worker filters, the manual statement form (with the right to edit), one card per
/// statement with its confirmation, seal-approval, portal and invoice badges and its actions,
/// and the page buttons. A statement opens on its own page (`MfgPaymentDetailPage`); the list
/// reloads when that page posted anything.
///
/// Loads run on `KScreen`'s tickets: an older answer arriving after a newer request is dropped.
/// The month and worker chosen apply with the filter button; actions post one at a time
/// (`isBusy`) with the month box's value and reload. A failed first load shows the failed-load
/// pane, a failed reload keeps the page quietly. Owned by its navigator page; UI thread.
class MfgPaymentsScreen final : public KScreen {
    Q_OBJECT
public:
    /// `record` above 0 opens that statement right after the first frame; `month` is used
    /// only when it reads "YYYY-MM".
    MfgPaymentsScreen(qint64 record, QString month, QWidget *parent = nullptr);
    ~MfgPaymentsScreen() override;

    [[nodiscard]] const std::optional<MfgPaymentsPage> &page() const { return m_data; }
    [[nodiscard]] QString month() const { return m_month; }
    [[nodiscard]] QString worker() const { return m_worker; }
    [[nodiscard]] int pageNumber() const { return m_page; }
    [[nodiscard]] QString manualWorker() const { return m_manualWorker; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    /// The list query of the current filters.
    [[nodiscard]] kjson::Object query() const;
    /// The page's UI text for `key`.
    [[nodiscard]] QString t(const QString &key) const;
    [[nodiscard]] bool canEdit() const;

    /// Filters: chosen values apply with `applyFilters`.
    void setMonth(const QString &month);
    void setWorker(const QString &worker);
    void applyFilters();
    void clearFilters();
    void goToPage(int page);
    /// Sets the manual form's worker from an entry's value ("__g_…" headers and none: empty).
    void chooseManualWorker(const QString &value);

    QCoro::Task<void> pickMonth();
    QCoro::Task<void> confirmStatement(MfgPaymentRow row);
    QCoro::Task<void> deleteStatement(MfgPaymentRow row);
    QCoro::Task<void> createManual();
    /// Opens statement `id` on its page; after it closes with true the list reloads.
    QCoro::Task<void> openStatement(qint64 id);
    /// Posts one action with "month" first; the decoded answer, or nothing when busy or
    /// refused.
    QCoro::Task<std::optional<kjson::Object>> post(kjson::Object body);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void setBusy(bool busy);
    [[nodiscard]] bool isWide() const;
    QWidget *hero();
    QWidget *filterCard();
    QWidget *manualCard();
    QWidget *statementCard(const MfgPaymentRow &row);
    QWidget *pager();
    MpBtn *busyButton(MpBtn *button);

    qint64 m_record;
    std::optional<MfgPaymentsPage> m_data;
    QString m_month;
    QString m_worker;
    int m_page = 1;
    QString m_manualWorker;
    bool m_busy = false;
    bool m_opened = false;
    bool m_wideShown = false;

    KScreenFrame m_frame;
    QList<QPointer<MpBtn>> m_busyButtons;
    QPointer<QWidget> m_progress;
    QPointer<QWidget> m_monthText;
};
