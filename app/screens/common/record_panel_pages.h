#pragma once

#include "core/json.h"
#include "ui/runtime/screen.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

class QVBoxLayout;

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
