#pragma once

#include "core/json.h"
#include "screens/office_workflows/model/dadi_contracts_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QSet>

#include <optional>

class QCheckBox;
class QPushButton;

/// The contracts board: the workspace's quotes with counters per workflow state, filters by
/// state, by the "DX" department and by a search text (sent on Enter), amounts hidden until
/// revealed, a quote's detail with its items, terms and print, and the actions the server allows
/// on each quote (edit with its items, approve with a commercial option, prepare for signature,
/// open the signature page). When loads overlap only the newest one's answer shows. With an id,
/// that quote's detail opens once, after the first load that succeeds. Owned by its navigator
/// page; UI thread.
class DadiContractsScreen final : public KScreen {
    Q_OBJECT
public:
    explicit DadiContractsScreen(std::optional<qint64> quoteId = std::nullopt,
                                 QWidget *parent = nullptr);

    [[nodiscard]] const DadiContractsMeta &meta() const { return m_meta; }
    [[nodiscard]] const DadiContractsPage &page() const { return m_page; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool showValues() const { return m_showValues; }
    [[nodiscard]] const QString &error() const { return m_error; }
    [[nodiscard]] const QString &stateFilter() const { return m_stateFilter; }
    [[nodiscard]] const QString &departmentFilter() const { return m_departmentFilter; }
    [[nodiscard]] bool revealed(qint64 id) const { return m_revealed.contains(id); }

    void setStateFilter(const QString &state);
    void setDx(bool dx);
    void search(const QString &query);
    void toggleValues();
    void toggleReveal(qint64 id);

    /// Shows a quote's detail, fetching the whole quote first when it carries no items.
    QCoro::Task<void> detail(DadiContractQuote quote);
    /// The current whole quote from the server, or nothing (busy, or a failure shown).
    QCoro::Task<std::optional<DadiContractQuote>> freshQuote(DadiContractQuote quote);
    /// Posts one workflow action with the quote's `id` and `updated_at` as sent; true when the
    /// server took it.
    QCoro::Task<bool> act(QString action, DadiContractQuote quote, kjson::Object extra = {});
    QCoro::Task<void> approve(DadiContractQuote quote);
    QCoro::Task<void> prepare(DadiContractQuote quote);
    QCoro::Task<void> edit(DadiContractQuote quote);
    /// Pushes the signature page of a quote and completes when it is closed.
    QCoro::Task<void> openSignature(qint64 id);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    /// One load: the meta answer while missing, then the page with the filters.
    QCoro::Task<void> refresh();
    [[nodiscard]] QString c(const char *key) const;
    [[nodiscard]] bool amountShown(qint64 id) const;
    void render();
    QWidget *filtersCard();
    QWidget *quoteCard(const DadiContractQuote &quote);

    std::optional<qint64> m_quoteId;
    DadiContractsMeta m_meta;
    DadiContractsPage m_page;
    bool m_loading = true;
    bool m_busy = false;
    bool m_showValues = false;
    bool m_openedInitial = false;
    QSet<qint64> m_revealed;
    QString m_stateFilter = QStringLiteral("active");
    QString m_departmentFilter;
    QString m_query;
    QString m_error;
    quint64 m_loadSequence = 0;
    KScreenFrame m_frame;
};

/// The approval question: the body text, the quote's commercial options as a radio list (when
/// it has any) and a confirming tick. Confirm is enabled once ticked and, with options, one is
/// chosen; it closes with {"option_index": the option's `index`, or -1}. Owned by the overlay it
/// is shown in; UI thread.
class DadiApproveDialog final : public QWidget {
    Q_OBJECT
public:
    DadiApproveDialog(QHash<QString, QString> copy, QList<DadiCommercialOption> options,
                      QWidget *parent = nullptr);
    /// Shows the dialog over `context`'s window; the map to send, or nothing.
    static QCoro::Task<std::optional<kjson::Object>>
    open(QWidget *context, QHash<QString, QString> copy, QList<DadiCommercialOption> options);

    [[nodiscard]] QPushButton *confirmButton() const { return m_confirm; }
    [[nodiscard]] QCheckBox *check() const { return m_check; }
    [[nodiscard]] std::optional<int> optionIndex() const { return m_optionIndex; }
    void choose(int index);

private:
    void refresh();

    QList<DadiCommercialOption> m_options;
    std::optional<int> m_optionIndex;
    QList<QPushButton *> m_rows;
    QCheckBox *m_check;
    QPushButton *m_confirm;
};
