#pragma once

#include "core/json.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_ticket/model/planned_page.h"
#include "ui/runtime/screen.h"

#include <QList>
#include <QPointer>
#include <QString>

class DadiApi;
class HidScanTarget;
class KAreaRegistry;
class PlannedDemandsPanel;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

/// The floor's work-order lookup: scan the order's QR (camera page or 2D reader) or type its
/// number and its ticket opens ("DadiTicketScreen" in the floor look), focused on the material
/// of a scanned material QR. Under it the planned demands (`PlannedDemandsPanel`), whose rows
/// open their tickets and run batch actions.
///
/// A lookup sets busy, which disables the two buttons and the scan target until it ends;
/// refusals and failures show in a red snack bar. Planned loads are numbered (only the newest
/// applies); a failed one keeps the list without a message. Owned by its navigator page; UI
/// thread.
class TicketLookupScreen final : public KScreen {
    Q_OBJECT
public:
    static constexpr char kPath[] = "/api/mobile/v1/station.php";

    TicketLookupScreen(DadiApi &api, DadiS texts, QString label, QWidget *parent = nullptr);
    ~TicketLookupScreen() override;

    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool plannedLoading() const { return m_loading; }
    [[nodiscard]] QLineEdit *field() const { return m_field; }
    [[nodiscard]] PlannedDemandsPanel *planned() const;
    [[nodiscard]] const QList<DadiPlannedRow> &rows() const { return m_page.rows; }
    /// True when the lookup panel lies in one row (windows wider than 900).
    [[nodiscard]] bool wideLookup() const { return m_wide; }

    /// Looks `text` up and opens its ticket.
    void find(const QString &text);
    /// Opens a planned demand's ticket; the list reloads when it closes.
    void openPlanned(qint64 id);
    /// The planned load; completes when it ended.
    QCoro::Task<void> loadPlanned();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] QString serverText(const char *key, const QString &fallback) const;
    QCoro::Task<void> runFind(QString text);
    QCoro::Task<void> runOpen(qint64 id, qint64 focusMaterialId, bool reloadAfter);
    QCoro::Task<void> plannedFor(KLoadTicket ticket);
    static QCoro::Task<void> reloadOf(QPointer<TicketLookupScreen> screen);
    QCoro::Task<void> scan();
    void setBusy(bool busy);
    void arrangeLookup();
    void renderPlanned();

    DadiApi &m_api;
    DadiS m_texts;
    QString m_label;

    bool m_busy = false;
    bool m_loading = true;
    bool m_wide = false;
    DadiPlannedPage m_page;

    QBoxLayout *m_lookupBox = nullptr;
    QWidget *m_iconTile = nullptr;
    QWidget *m_controls = nullptr;
    QWidget *m_textColumn = nullptr;
    QLineEdit *m_field = nullptr;
    QPushButton *m_scan = nullptr;
    QPushButton *m_open = nullptr;
    QWidget *m_title = nullptr;
    QWidget *m_hint = nullptr;
    QWidget *m_spinner = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPointer<PlannedDemandsPanel> m_planned;
    HidScanTarget *m_scanTarget = nullptr;
};

/// Registers "TicketLookupScreen" {label} with the floor's screens.
void registerTicketLookupScreen(KAreaRegistry &registry);
