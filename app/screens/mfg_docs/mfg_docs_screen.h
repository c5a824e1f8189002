#pragma once

#include "core/json.h"
#include "screens/mfg_docs/model/mfg_docs_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>
#include <QString>

#include <optional>

class KAppBar;
class QToolButton;
class QVBoxLayout;

/// What a documents screen opens on.
struct MfgDocsArgs {
    QString kind = QStringLiteral("dn"); ///< "dn" or "inv"
    qint64 record = 0;                   ///< opened once after the first frame when ≥ 1
    QString tab;                         ///< "generate" or "settings"; anything else the list
    QString statusGroup;
    QString access; ///< "pending" turns the invoices' access filter on
};

/// The list of one kind of manufacturing documents: delivery notes ("dn") or invoices ("inv").
/// Header with the draft sync and template buttons, the invoices' tabs (list, generate,
/// settings) for users who may edit, summary cards, filters, and the documents as a table on a
/// body of at least 900 pixels or as cards; each document's PDF opens in the preview page and
/// invoices carry cancel, regenerate and delete. A document opens in its detail page.
///
/// Every filter lives in the screen and is sent as the query of the next load (`query()`); the
/// answer is read once, where it arrives, into `MfgDocsPage`, and the views draw from it; only
/// the newest load's answer is shown (`KScreen`'s tickets), a failed first load shows the
/// failed-load pane, a failed reload keeps the page quietly. Posts are serialised by `busy`.
/// Owned by its navigator page; UI thread.
class MfgDocsScreen final : public KScreen {
    Q_OBJECT
public:
    explicit MfgDocsScreen(MfgDocsArgs args, QWidget *parent = nullptr);
    ~MfgDocsScreen() override;

    [[nodiscard]] QString kind() const { return m_args.kind; }
    [[nodiscard]] bool isDn() const { return m_args.kind == QLatin1String("dn"); }
    [[nodiscard]] const std::optional<MfgDocsPage> &page() const { return m_page; }
    [[nodiscard]] QString tab() const { return m_tab; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] bool canEdit() const;
    /// Whether the body is laid out wide (table) rather than narrow (cards).
    [[nodiscard]] bool isWide() const { return m_wide; }
    /// The query of the next load, keys in their fixed order.
    [[nodiscard]] kjson::Object query() const;
    /// The number of filters set (search, status group, access and "show canceled" not counted).
    [[nodiscard]] int activeFilters() const;
    /// Whether the delivery-note filter panel shows its controls.
    [[nodiscard]] bool filtersShown() const;

    // The filters, as the controls set them.
    struct Filters {
        QString search, client, product, order;
        QString deliveryDate, year, month, status, period;
        bool showCanceled = false;
        bool accessPending = false;
        QString group;
        bool panelOpen = false;
    };
    [[nodiscard]] const Filters &filters() const { return m_filters; }
    /// Changes filters without loading (a select, the date, a check box); the panel is rebuilt.
    void editFilters(const std::function<void(Filters &)> &edit);
    /// Apply (and a text field's Enter): loads with the filters.
    void applyFilters();
    /// Clears every filter and loads.
    void clearFilters();
    /// The header of the delivery-note filter panel: opens or closes it when it may close.
    void toggleFilterPanel();
    /// A summary card: "all", a group key, "access" or "canceled".
    void chooseCard(const QString &card);
    /// Shows a tab (no reload).
    void setTab(const QString &tab);

    /// Posts one action with "doc" first; shows the server's message, reloads, and with
    /// `openAfter` opens the record of the answer's `open`.
    QCoro::Task<void> post(kjson::Object body, bool openAfter = false);
    /// Opens a record in its detail page and reloads when it changed something.
    QCoro::Task<void> openDetail(qint64 id);
    /// The delivery notes' draft sync: asks, then posts "sync_drafts".
    QCoro::Task<void> syncDrafts();
    /// Downloads and shows a record's PDF, titled with its number `name`.
    QCoro::Task<void> openPdf(qint64 id, QString name);
    /// The invoice row operations, each asking first.
    QCoro::Task<void> regenerate(qint64 id);
    QCoro::Task<void> deleteInvoice(qint64 id);
    QCoro::Task<void> cancelInvoice(qint64 id);
    /// What the generation pane calls after a creation: back to the list, reload, open `id`.
    QCoro::Task<void> generated(qint64 id);
    /// The template manager of this kind: the in-app dialog when the page says so (the list
    /// reloads after it when something was saved), else the manager's web page.
    QCoro::Task<void> openTemplates();
    /// Whether the page's `template_manager` is the boolean true.
    [[nodiscard]] bool templateManager() const;

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void resetFilters();
    [[nodiscard]] QWidget *buildContent();
    [[nodiscard]] QWidget *buildHero();
    [[nodiscard]] QWidget *buildTabs();
    [[nodiscard]] QWidget *buildFilters();
    [[nodiscard]] QWidget *buildCards();
    [[nodiscard]] QWidget *buildTable();
    [[nodiscard]] QWidget *buildCardList();
    [[nodiscard]] QWidget *buildGeneratePane();
    [[nodiscard]] QWidget *buildSettings();
    /// A list card that opens the document: its heading row (the `head` text, the status
    /// badge, the PDF button); the card's body goes into `column`.
    [[nodiscard]] QWidget *cardFrame(const MfgDocsRow &row, const QString &head,
                                     QVBoxLayout *&column);
    [[nodiscard]] QWidget *dnCard(const MfgDocsRow &row);
    [[nodiscard]] QWidget *invCard(const MfgDocsRow &row, bool canEdit);
    [[nodiscard]] QWidget *invRowOps(const MfgDocsRow &row);
    [[nodiscard]] QWidget *pdfButton(const MfgDocsRow &row);
    [[nodiscard]] QWidget *productCell(const MfgDocsRow &row);
    [[nodiscard]] QString groupLabel(const MfgDocsRow &row) const;
    void runTask(QCoro::Task<void> task);
    QCoro::Task<void> askAndPost(QString question, bool danger, kjson::Object body, bool openAfter);
    void startOpen();

    MfgDocsArgs m_args;
    std::optional<MfgDocsPage> m_page;
    QString m_tab;
    bool m_busy = false;
    bool m_wide = false;
    bool m_opened = false;
    Filters m_filters;

    KAppBar *m_bar = nullptr;
    QToolButton *m_openWeb = nullptr;
    KScreenFrame m_frame;
};
