#pragma once

// The mailbox's full-page search: the query field, the suggestion panel (chips, contacts,
// recent searches) and the results, which open the reader.

#include "kits/mail/model.h"
#include "ui/runtime/load_cycle.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <optional>

class KTimer;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace velmail {

/// The recent searches kept on this machine (newest first). Pure functions; any thread.
struct SearchRecents {
    /// The preference that holds them as a JSON array of texts. Removed at the program's
    /// sign-out, so the next person signed in does not see them.
    static constexpr const char *kKey = "velmail_recent_searches";
    static constexpr int kKept = 6;
    static constexpr int kShown = 5;

    /// A stored list without its empty entries; nothing stored (or no list) gives none.
    [[nodiscard]] static QStringList fromStored(const std::optional<QStringList> &stored);
    /// `query` (trimmed) first, every entry equal to it in any letter case dropped, cut to 6.
    /// A blank query leaves the list as it is.
    [[nodiscard]] static QStringList pushed(const QStringList &recents, const QString &query);
    /// Without every entry exactly equal to `entry` (letter case counts).
    [[nodiscard]] static QStringList removed(const QStringList &recents, const QString &entry);
    /// All of them for an empty text, else those containing it in any letter case; at most 5.
    [[nodiscard]] static QStringList matching(const QStringList &recents, const QString &typed);
};

/// The result rows that pass the chips: with `attachOnly` only rows with attachments, with
/// `lastWeek` only rows dated at or after `now` minus seven days (a row without a date never).
/// Server order kept. Pure.
[[nodiscard]] QList<MailRow> searchVisible(const QList<MailRow> &rows, bool attachOnly,
                                           bool lastWeek, const QDateTime &now);

/// The search page. Pushed by the mail home with the folder it shows (the scope while "Sent by
/// me" is off; "INBOX.Sent" while it is on). Typing shows the suggestion panel and looks up
/// contacts 180 ms after the last key (on `KTimers`); submitting trims the query, stores it
/// first among the recent searches and runs GET `search` (q, folder). Each contact look-up and
/// each search carries a number: an answer older than the newest request of its kind is
/// dropped, and so is any answer after the page closed. A result opens the reader with the
/// shown rows for previous and next. Owned by its navigator; UI thread.
class SearchScreen final : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSuggestDelay{180};
    static constexpr int kContactsShown = 4;

    explicit SearchScreen(QString folder, QWidget *parent = nullptr);
    ~SearchScreen() override;

    [[nodiscard]] QLineEdit *field() const { return m_field; }
    [[nodiscard]] const QStringList &recents() const { return m_recents; }
    [[nodiscard]] const QList<Contact> &contacts() const { return m_contacts; }
    [[nodiscard]] bool panelShown() const { return m_panel; }
    [[nodiscard]] const QString &lastQuery() const { return m_lastQuery; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] std::exception_ptr error() const { return m_error; }
    [[nodiscard]] const QList<MailRow> &rows() const { return m_rows; }
    [[nodiscard]] bool attachOnly() const { return m_attach; }
    [[nodiscard]] bool lastWeek() const { return m_week; }
    [[nodiscard]] bool sentOnly() const { return m_sent; }
    /// The search scope: "INBOX.Sent" while "Sent by me" is on, else the home's folder.
    [[nodiscard]] QString scope() const;
    /// The rows the results show now (the chips applied).
    [[nodiscard]] QList<MailRow> visibleRows() const;

    /// Runs `query` (the field's text when none), trimmed; a blank one does nothing.
    void run(std::optional<QString> query = std::nullopt);
    void clear();
    void removeRecent(const QString &entry);
    void toggleAttach();
    void toggleWeek();
    void toggleSent();
    /// Opens the visible row at `index` in the reader.
    void open(int index);

Q_SIGNALS:
    /// A contact look-up or a search ended (shown or dropped).
    void answered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void onChanged(const QString &text);
    void lookUpContacts();
    QCoro::Task<void> fetchContacts(QString q, KLoadTicket ticket);
    QCoro::Task<void> search(QString q, QString folder, KLoadTicket ticket);
    void saveRecents();
    void showPanel(bool panel);
    void rebuild();
    void rebuildClear();
    [[nodiscard]] QWidget *chipsRow(QWidget *parent);
    [[nodiscard]] QWidget *suggestPanel();
    [[nodiscard]] QWidget *results();

    QString m_folder;
    QStringList m_recents;
    QList<Contact> m_contacts;
    bool m_panel = true;
    QString m_lastQuery;
    bool m_loading = false;
    std::exception_ptr m_error;
    QList<MailRow> m_rows;
    bool m_attach = false;
    bool m_week = false;
    bool m_sent = false;
    /// Side lanes "contacts" (suggestions for the typed text) and "search" (the results): only
    /// the newest request of each shows.
    KLoadCycle *m_cycle = nullptr;
    KTimer *m_debounce = nullptr;
    QLineEdit *m_field = nullptr;
    QWidget *m_trailing = nullptr;
    QVBoxLayout *m_root = nullptr;
    QPointer<QWidget> m_body;
};

} // namespace velmail
