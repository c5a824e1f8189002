#pragma once

#include "core/json.h"
#include "screens/mfg_docs/model/md_generate_page.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class KLoadCycle;
class KLoadTicket;
class QVBoxLayout;

/// The invoices screen's "generate" tab, two cards: the server's invoice candidates of one billing
/// month (a table when the card's content is at least 760 pixels wide, else cards; create one, or
/// all after a confirmation; another month through the month dialog), and a manual pick (search a
/// customer, pick it, tick some of its delivery notes, preview the invoice as a PDF, create it).
///
/// It holds the month, the search, the chosen customer and the selected notes (insertion order),
/// and loads the pane model with them (only the newest load's answer is applied; ids no longer
/// offered leave the selection). Creations post one at a time (`isBusy`); a success hands the new
/// invoice's id to the owner, a refusal shows the server's message and reloads. When the pane is
/// gone during a creation, its answer touches nothing of it, but the owner still gets the id.
/// Owned by the documents screen; UI thread.
class MdGeneratePane final : public QWidget {
    Q_OBJECT
public:
    /// `done` gets the id of an invoice to open (0: none) after a creation.
    using Done = std::function<QCoro::Task<void>(qint64)>;

    explicit MdGeneratePane(Done done, QWidget *parent = nullptr);
    ~MdGeneratePane() override;

    /// "YYYY-MM" of a date.
    [[nodiscard]] static QString ym(const QDate &date);

    [[nodiscard]] const std::optional<MdGeneratePage> &model() const { return m_model; }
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

    [[nodiscard]] bool isBusy() const { return m_busy; }
    /// Whether the candidates show as a table (else as cards).
    [[nodiscard]] bool showsTable() const;
    /// The 27 months the month dialog offers around `period` (around today when it is no
    /// "YYYY-MM"), newest first.
    [[nodiscard]] static QStringList monthChoices(const QString &period);

    /// Posts one creation (`doc` "inv" first, then `fields`); refused while busy.
    QCoro::Task<void> post(kjson::Object fields);
    QCoro::Task<void> createFor(qint64 clientId);
    /// Asks, then creates every candidate's invoice.
    QCoro::Task<void> createAll();
    /// The manual pick's create and preview; each refuses an empty selection with a red snack.
    QCoro::Task<void> createManual();
    QCoro::Task<void> preview();
    /// Shows the month dialog; a chosen month (the same one too) is loaded.
    QCoro::Task<void> pickMonth();
    /// Searches the customers (the chosen one is dropped).
    void search();
    /// Picks a found customer: the selection empties and the pane loads its notes.
    void pickClient(qint64 id);
    /// Ticks or unticks one note, or all of them.
    void tick(qint64 id, bool on);
    void tickAll(bool on);
    /// Hands the id of a created invoice (0: none) to the owner, which may close the pane.
    QCoro::Task<void> created(qint64 id);

private:
    QCoro::Task<void> load(KLoadTicket ticket);
    void render();
    void setBusy(bool busy);
    [[nodiscard]] QWidget *card(const QString &title, const QString &icon, QWidget *body,
                                const QString &key);
    [[nodiscard]] QWidget *candidates(const MdGeneratePage &model);
    [[nodiscard]] QWidget *manual(const MdGeneratePage &model);
    void runTask(QCoro::Task<void> task, const char *what);

    Done m_done;
    std::optional<MdGeneratePage> m_model;
    bool m_loading = true;
    bool m_error = false;
    QString m_period;
    QString m_search;
    qint64 m_client = 0;
    QList<qint64> m_selection;
    bool m_busy = false;
    QList<QPointer<QWidget>> m_busyButtons;
    QPointer<QWidget> m_candidatesBody;
    KLoadCycle *m_cycle = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_content;
};
