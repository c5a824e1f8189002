#pragma once

// The conversation reader: the subject, one card per message with the open one's details,
// body and attachments, and the way to the previous and next conversation.

#include "kits/mail/model.h"
#include "ui/runtime/screen.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace velmail {

class MailBodyView;

/// What a reader is opened with.
struct ReaderInput {
    MailRow row;
    /// The folder of the list the row came from.
    QString folder = QStringLiteral("INBOX");
    /// The opener's rows (one per conversation) for previous and next; empty without.
    QList<MailRow> rows;
    int index = -1;
    bool inPane = false;
    /// An in-pane reader's close: whether something changed.
    std::function<void(bool changed)> onClose;

    /// From the screen registry's values ("row", "folder", "rows", "index", "inPane") and its
    /// "close" and "changed" actions.
    [[nodiscard]] static ReaderInput
    fromValues(const kjson::Object &values, const QHash<QString, std::function<void()>> &actions);
    /// A row as the registry's values carry it.
    [[nodiscard]] static kjson::Object rowJson(const MailRow &row);
};

/// The reader. Loads the row's message (GET `message/<uid>`), then its conversation (GET
/// `thread` with the folder and the subject as it was; none for a blank subject), newest
/// last as cards of which the opened one stays expanded; a card's message is fetched when it
/// opens and kept for the load. Previous and next load another row on a new ticket, so an
/// answer for a row left behind is dropped. A page, or the home's reading pane (`inPane`).
/// Owned by its navigator page or the pane; UI thread.
class ReaderScreen final : public KScreen {
    Q_OBJECT
public:
    static constexpr int kToLength = 44;

    explicit ReaderScreen(ReaderInput input, QWidget *parent = nullptr);

    [[nodiscard]] const MailRow &row() const { return m_row; }
    [[nodiscard]] int index() const { return m_idx; }
    [[nodiscard]] const QList<MailRow> &conversation() const { return m_conv; }
    [[nodiscard]] const std::optional<MailMessage> &message() const { return m_msg; }
    [[nodiscard]] const std::optional<QString> &openKey() const { return m_openKey; }
    [[nodiscard]] bool loading() const { return m_loading; }
    /// "<folder>::<uid>" of a row (the reader's folder when the row has none).
    [[nodiscard]] QString rowKey(const MailRow &row) const;
    /// The summary line's recipients: the message's "to" (else the user's address), cut to 44
    /// characters and "…".
    [[nodiscard]] static QString toLine(const QString &to);

    void go(int delta);
    void openCard(const MailRow &row);
    void toggleDetails(const QString &key);
    /// Closes the reader: the pane's close, or back on the navigator.
    void exit(bool changed = false);
    /// The body view of an open card, or null.
    [[nodiscard]] MailBodyView *bodyOf(const QString &key) const;

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    QCoro::Task<void> fetchCard(MailRow row, QString key, KLoadTicket ticket);
    void rebuild();
    [[nodiscard]] QWidget *bar();
    [[nodiscard]] QWidget *card(const MailRow &row, QWidget *parent);
    [[nodiscard]] QWidget *details(const MailMessage &message, QWidget *parent);
    [[nodiscard]] QString folderOf(const MailRow &row) const;
    [[nodiscard]] QString keyOfMessage(const MailMessage &message) const;
    void mailto(const QString &address);

    ReaderInput m_input;
    MailRow m_row;
    int m_idx = -1;
    QList<MailRow> m_conv;
    QHash<QString, MailMessage> m_msgs;
    QHash<QString, std::exception_ptr> m_cardErrors;
    QSet<QString> m_detailsOpen;
    std::optional<QString> m_openKey;
    std::optional<QString> m_loadingKey;
    std::optional<MailMessage> m_msg;
    bool m_loading = true;
    std::exception_ptr m_error;
    KLoadTicket m_ticket;
    /// Body views kept across rebuilds (their consent and fitting), by message key.
    QHash<QString, QPointer<MailBodyView>> m_bodies;
    QVBoxLayout *m_root = nullptr;
    QPointer<QWidget> m_bar;
    QPointer<QWidget> m_banner;
    QScrollArea *m_scroll = nullptr;
};

} // namespace velmail
