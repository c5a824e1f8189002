#pragma once

#include "screens/office_workflows/model/dadi_event_detail_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

/// The working page of one event: its banner (city and dates, the editor button for users who
/// may edit), its texts and phase chips, the print card with its four documents and the run
/// sheet of the chosen phase, whose rows are added, edited, ticked off, reopened and removed
/// (each after its question). Every change goes to the events endpoint and the page loads
/// again; only the newest load is shown. The server picks the phase of the first load; a chip
/// shows another phase from the rows already loaded. Every text comes from the server's `copy`.
/// Owned by its navigator page; UI thread.
class DadiEventDetailScreen final : public KScreen {
    Q_OBJECT
public:
    explicit DadiEventDetailScreen(qint64 id, QWidget *parent = nullptr);

    [[nodiscard]] qint64 id() const { return m_id; }
    [[nodiscard]] const DadiEventDetailPage &page() const { return m_page; }
    [[nodiscard]] const QString &phase() const { return m_phase; }
    [[nodiscard]] const QString &error() const { return m_error; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool busy() const { return m_busy; }
    /// The event record of the page.
    [[nodiscard]] const kjson::Object &record() const { return m_page.record; }
    /// Every row of the run sheet, of every phase.
    [[nodiscard]] QList<kjson::Object> rows() const;
    /// The rows the chosen phase shows, in their order.
    [[nodiscard]] QList<kjson::Object> shownRows() const;

    /// Chooses a phase and shows its rows (no request).
    void choosePhase(const QString &phase);
    /// Posts a change and loads again; true when the server took it. Refused (false) while
    /// another change runs or when the user may not edit.
    QCoro::Task<bool> save(kjson::Object payload);
    /// Ticks a row off, or reopens a done one, after asking.
    QCoro::Task<void> toggle(kjson::Object row);
    /// Removes a row after asking.
    QCoro::Task<void> remove(kjson::Object row);
    /// Opens the row dialog for `row`, or for a new row of the chosen phase.
    QCoro::Task<void> editItem(std::optional<kjson::Object> row = std::nullopt);
    /// Prints one of the event's documents.
    QCoro::Task<void> print(QString kind);
    /// Opens the event's editor and loads again once it closed.
    QCoro::Task<void> editEvent();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    [[nodiscard]] QString c(const char *key) const;
    [[nodiscard]] bool canEdit() const;
    [[nodiscard]] QString title() const;
    QCoro::Task<bool> saveRow(std::optional<kjson::Object> row, kjson::Object working);
    void render();
    QWidget *headerPart();
    QWidget *eventPart();
    QWidget *printPart();
    QWidget *sheetPart();
    QWidget *rowBox(const kjson::Object &row);

    qint64 m_id;
    DadiEventDetailPage m_page;
    QString m_phase;
    QString m_error;
    bool m_loading = true;
    bool m_busy = false;
    KScreenFrame m_frame;
};
