#pragma once

#include "core/json.h"
#include "screens/sales/model/quotes_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class KTimer;
class QLineEdit;

/// The company's sales quotes: a header with the total and one chip per status (a chip
/// filters the list by its status, tapped again shows all), a search box that the server
/// answers 500 ms after typing stops (Enter at once), then one card per quote that opens its
/// `QuoteDetailScreen`. Every caption comes from the answer's `labels`.
///
/// Loads run on the screen's ticket, so only the newest answer shows; a failed first load shows
/// the failed-load pane with its retry, a failed reload keeps the list and says nothing.
/// Closing the screen stops the pending search. Owned by its navigator page; UI thread.
class QuotesScreen final : public KScreen {
    Q_OBJECT
public:
    /// How long typing rests before the server is asked.
    static constexpr int kSearchDelayMs = 500;

    explicit QuotesScreen(QWidget *parent = nullptr);
    ~QuotesScreen() override;

    /// The query of a load: `q`, the trimmed search, only when not empty.
    [[nodiscard]] static kjson::Object query(const QString &search);

    [[nodiscard]] const std::optional<QuotesPage> &page() const { return m_page; }
    [[nodiscard]] const QString &statusFilter() const { return m_status; }
    [[nodiscard]] QString titleText() const;

    /// The user's actions, as the controls run them.
    void tapStatus(const QString &key);
    void openQuote(const QuoteRow &item);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void render();
    QWidget *buildHero();
    QWidget *buildSearch();
    QWidget *buildCard(const QuoteRow &item, const QHash<QString, QString> &labels);

    std::optional<QuotesPage> m_page;
    QString m_status;
    KScreenFrame m_frame;
    QLineEdit *m_search = nullptr;
    KTimer *m_searchTimer = nullptr;
};

/// One quote in full, as it stood in the list: the header with its status, title and the
/// actions that open its case and its web edit page, then the parties and dates, then the
/// figures. Loads nothing and keeps no state. Owned by its navigator page; UI thread.
class QuoteDetailScreen final : public QWidget {
    Q_OBJECT
public:
    QuoteDetailScreen(kjson::Object item, kjson::Object labels, QWidget *parent = nullptr);

    /// "<first> · <second>", an empty part shown as "—".
    [[nodiscard]] static QString joined(const QString &first, const QString &second);
    /// The margin row: "<margin>  (<rate>)", or "—" without a margin.
    [[nodiscard]] static QString marginText(const QString &margin, const QString &rate);

    void openCase();
    void openWeb();

private:
    kjson::Object m_item;
    kjson::Object m_labels;
};
