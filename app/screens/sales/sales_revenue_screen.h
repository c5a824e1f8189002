#pragma once

#include "core/json.h"
#include "screens/sales/model/sales_revenue_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QList>
#include <QPointer>
#include <QSet>

#include <optional>

class KAppBar;
class KLoading;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;
class SalesForm;

/// The month's key figures as tiles: 7 columns from 1100 px of width, 4 from 700, else 2,
/// 8 px apart both ways; each tile the value (20, heavy, in its tone's colour) over the label
/// (12, muted). Painted; owned by its body; UI thread.
class SalesKpiTiles final : public QWidget {
    Q_OBJECT
public:
    explicit SalesKpiTiles(QList<SalesRevenueKpi> kpis, QWidget *parent = nullptr);
    [[nodiscard]] int columns() const;
    [[nodiscard]] double tileWidth() const;
    [[nodiscard]] QRectF tileRect(int index) const;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

    static constexpr int kGap = 8;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] int tileHeight() const;
    QList<SalesRevenueKpi> m_kpis;
};

/// The internal monthly view of sales revenue ("sales_revenue"): for a year and month, the
/// report and invoices buttons, the period selects, the key figures, the actual and forecast
/// totals, the sales settings form and table, the month's fixed costs with their form, the
/// rows per worker and service, and the change history of the settings. Editors save and
/// deactivate settings and fixed costs (`SalesForm`); everyone opens the month's PDF, which
/// the server renders.
///
/// Loads are numbered by `KScreen`: only the newest answer shows. A failed first load shows
/// the failed-load pane; a failed reload keeps the page under a banner with a retry. One post
/// or PDF download runs at a time (the busy flag, also set while a load runs); while busy the
/// refresh, report, period, form, edit and deactivate controls are disabled. Owned by its
/// navigator page; UI thread.
class SalesRevenueScreen final : public KScreen {
    Q_OBJECT
public:
    explicit SalesRevenueScreen(kjson::Object args, QWidget *parent = nullptr);
    ~SalesRevenueScreen() override;

    [[nodiscard]] const std::optional<SalesRevenuePage> &page() const { return m_page; }
    [[nodiscard]] qint64 year() const { return m_year; }
    [[nodiscard]] qint64 month() const { return m_month; }
    [[nodiscard]] bool isBusy() const { return m_loading || m_acting; }
    [[nodiscard]] int formGeneration() const { return m_formsMade; }
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] bool canEdit() const;
    /// The forms shown now (null without edit rights).
    [[nodiscard]] SalesForm *settingsForm() const;
    [[nodiscard]] SalesForm *fixedForm() const;
    [[nodiscard]] const QSet<qint64> &expandedHistory() const { return m_expanded; }
    /// The page's label for `key`; empty when there is none.
    [[nodiscard]] QString t(const QString &key) const;

    /// The user's actions, as the controls run them.
    void chooseYear(qint64 year);
    void chooseMonth(qint64 month);
    void search();
    void edit(kjson::Object record, bool fixed);
    void cancelEdit(bool fixed);
    void toggleHistory(qint64 id);
    QCoro::Task<void> deactivate(kjson::Object record, bool fixed);
    QCoro::Task<void> post(kjson::Object body);
    QCoro::Task<void> pdf();
    void openInvoices();
    void openAssistant(const kjson::Object &record);

    /// The file name of the month's report: "sales_revenue_2025-3.pdf".
    [[nodiscard]] static QString pdfName(qint64 year, qint64 month);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    [[nodiscard]] QString failureText(std::exception_ptr error) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void applyBusy();
    void setActing(bool acting);
    void clearBody();
    QWidget *headerBlock();
    QWidget *periodBlock();
    QWidget *totalsBlock();
    QWidget *summaryBox(const SalesRevenueTotals &totals, const QString &title, const QColor &color,
                        const QString &name);
    QWidget *settingsBlock();
    QWidget *currentSettingsBlock();
    QWidget *fixedCostBlock();
    QWidget *monthBlock();
    QWidget *historyBlock();
    QWidget *historyEntry(const SalesRevenueChange &entry, qint64 firstId);
    QWidget *actionCell(const kjson::Object &record, bool fixed);
    SalesForm *formFor(bool fixed);
    [[nodiscard]] QString periodSuffix() const;
    /// A control disabled while busy.
    template <typename W>
    W *whileIdle(W *widget)
    {
        m_idleControls.append(widget);
        return widget;
    }

    kjson::Object m_args;
    std::optional<SalesRevenuePage> m_page;
    qint64 m_year = 0;
    qint64 m_month = 0;
    bool m_loading = false;
    bool m_acting = false;
    std::optional<kjson::Object> m_editingSetting;
    std::optional<kjson::Object> m_editingFixed;
    /// Not a load: counts the edit forms built; a new page or a new edit makes the forms
    /// anew, so the typed values of the form before do not carry over.
    int m_formsMade = 0;
    /// Not a load: each form's own number; a form is made anew when its number moves (a reload
    /// moves it unless the user changed the form since its last save, in the same period).
    int m_settingsFormNo = 0;
    int m_fixedFormNo = 0;
    /// The form whose save the next post is.
    QPointer<SalesForm> m_postingForm;
    QSet<qint64> m_expanded;

    KScreenFrame m_frame;
    QToolButton *m_refresh = nullptr;
    KLoading *m_busyBar = nullptr;
    QWidget *m_banner = nullptr;
    QWidget *m_bannerHost = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    QList<QPointer<QWidget>> m_blocks;
    QList<QPointer<QWidget>> m_idleControls;
    QPointer<SalesForm> m_settingsForm;
    QPointer<SalesForm> m_fixedForm;
};
