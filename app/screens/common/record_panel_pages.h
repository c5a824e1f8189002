#pragma once

#include "core/json.h"
#include "ui/runtime/screen.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

class QVBoxLayout;
class StockCatalogSelector;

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

