#pragma once

#include "core/json.h"
#include "ui/runtime/screen.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

class QVBoxLayout;
class ReportCardActions;
class StockCatalogSelector;

/// Stand-in of the report panel until the reports area brings it: report `reportId` with its
/// request tag, its conversation (author kinds, reply cards with confirm and reopen, the
/// attachments the cards do not show) and the confirm, undo and reopen actions with their
/// refusals. Registered as "showReportPanel". Owned by its navigator; UI thread.
class KReportPanelPage final : public KScreen {
    Q_OBJECT
public:
    explicit KReportPanelPage(const kjson::Object &values, QWidget *parent = nullptr);
    [[nodiscard]] bool busy() const { return m_busy; }

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void show(const kjson::Object &page);
    QCoro::Task<void> confirm();
    QCoro::Task<void> undo();
    QCoro::Task<bool> reopen(QString note);
    QCoro::Task<void> loadTag(KLoadTicket ticket, qint64 requestId);
    void setBusy(bool busy);

    qint64 m_id = 0;
    QString m_lang;
    bool m_busy = false;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_tagSlot = nullptr;
    QPointer<ReportCardActions> m_actions;
};

/// Stand-in of the ticket detail screen until the operations area brings it: the ticket's
/// title, its stages (the asked stage first) and the feasibility card. Registered as
/// "TicketDetailScreen". Owned by its navigator; UI thread.
class KTicketDetailPage final : public KScreen {
    Q_OBJECT
public:
    explicit KTicketDetailPage(const kjson::Object &values, QWidget *parent = nullptr);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    qint64 m_id = 0;
    QString m_focus;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_body = nullptr;
};

/// Stand-in of the stock edit screen until the stock area brings it: the material catalog
/// selector over the material fields it fills. Registered as "StockEditScreen". Owned by its
/// navigator; UI thread.
class KStockEditPage final : public QWidget {
    Q_OBJECT
public:
    explicit KStockEditPage(const kjson::Object &values, QWidget *parent = nullptr);
    [[nodiscard]] StockCatalogSelector *selector() const { return m_selector; }

private:
    StockCatalogSelector *m_selector = nullptr;
};

