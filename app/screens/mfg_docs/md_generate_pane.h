#pragma once

#include "core/json.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class KLoadCycle;
class KLoadTicket;
class QVBoxLayout;

/// The invoices screen's "generate" tab: for one billing month the server's invoice candidates,
/// and a manual pick (a customer search, a customer, some of its delivery notes). This holds
/// the pane's data: the month, the search, the chosen customer and the selected notes, and the
/// load of the pane model (only the newest load's answer is applied). Its view shows the load's
/// state and a summary line of the month. Owned by the documents screen; UI thread.
class MdGeneratePane final : public QWidget {
    Q_OBJECT
public:
    /// `done` gets the id of an invoice to open (0: none) after a creation.
    using Done = std::function<QCoro::Task<void>(qint64)>;

    explicit MdGeneratePane(Done done, QWidget *parent = nullptr);
    ~MdGeneratePane() override;

    /// "YYYY-MM" of a date.
    [[nodiscard]] static QString ym(const QDate &date);

    [[nodiscard]] const std::optional<kjson::Object> &model() const { return m_model; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool hasError() const { return m_error; }
    [[nodiscard]] QString period() const { return m_period; }
    [[nodiscard]] QString searchText() const { return m_search; }
    [[nodiscard]] qint64 chosenClient() const { return m_client; }
    [[nodiscard]] const QList<qint64> &selection() const { return m_selection; }
    /// The query of the next load.
    [[nodiscard]] kjson::Object query() const;

    void setPeriod(const QString &period) { m_period = period; }
    void setSearchText(const QString &text) { m_search = text; }
    void setChosenClient(qint64 id) { m_client = id; }
    void setSelection(QList<qint64> ids) { m_selection = std::move(ids); }

    /// Loads the pane model with the month, search and customer.
    void reload();
    /// Hands the id of a created invoice (0: none) to the owner, which may close the pane.
    QCoro::Task<void> created(qint64 id);

private:
    QCoro::Task<void> load(KLoadTicket ticket);
    void render();

    Done m_done;
    std::optional<kjson::Object> m_model;
    bool m_loading = true;
    bool m_error = false;
    QString m_period;
    QString m_search;
    qint64 m_client = 0;
    QList<qint64> m_selection;
    KLoadCycle *m_cycle = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_content;
};
