#pragma once

#include "core/json.h"
#include "kits/mail/kit_screen.h"

#include <QList>
#include <QString>

#include <optional>

class QPlainTextEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace velmail {

/// One message of a conversation with the assistant.
struct ChatMessage {
    /// "user" or "assistant"; also the role sent to the service.
    QString role;
    QString text;
    /// Mails found, in the service's order; none when the reply had none.
    std::optional<QList<kjson::Object>> results;
    /// A proposed mail's plain-text body; none when missing or blank.
    std::optional<QString> draft;
    /// "spam", or another verb, which means delete; none when missing or blank.
    std::optional<QString> action;
    bool discarded = false;
    bool handled = false;
};

/// A reply of the chat service read into a message; throws `ApiError` for a `results` that is
/// not a list or a `draft` that is not a map.
[[nodiscard]] ChatMessage chatReply(const kjson::Object &answer);
/// A draft as composer HTML: escaped, lines broken with "<br>", in one "<div>".
[[nodiscard]] QString chatDraftHtml(const QString &draft);

/// The chat with the account's assistant: the whole conversation goes to the mail service's
/// `chat` on every send (a job is polled until it answers). A reply may carry mails found
/// (each opens in the reader), a proposed draft (reviewed in the composer or discarded) and a
/// proposed action; a filed bug is confirmed by a toast. A failure takes the message back into
/// the input. The conversation lives only while the screen is open and is never logged.
/// Pushed on a navigator, which owns it; UI thread.
class AssistantScreen final : public KitScreen {
    Q_OBJECT
public:
    explicit AssistantScreen(QWidget *parent = nullptr);

    [[nodiscard]] const QList<ChatMessage> &messages() const { return m_messages; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QPlainTextEdit *input() const { return m_input; }
    /// The assistant's name, "Ilo" without one.
    [[nodiscard]] QString assistantName() const;
    /// Sends the input's text; nothing for a blank text or while a reply is awaited.
    QCoro::Task<void> send();

Q_SIGNALS:
    /// A send ended (its reply shown or its failure told).
    void sendEnded();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] bool enabled() const;
    void rebuild();
    void scrollToEnd();
    [[nodiscard]] QWidget *bubble(int index, QWidget *parent);
    [[nodiscard]] QWidget *typingRow(QWidget *parent);
    [[nodiscard]] QWidget *botAvatar(int size, QWidget *parent) const;
    void openResult(const kjson::Object &result);
    void reviewDraft(const QString &draft);
    void fitInput();

    QScrollArea *m_scroll = nullptr;
    QPlainTextEdit *m_input = nullptr;
    QToolButton *m_send = nullptr;
    QList<ChatMessage> m_messages;
    bool m_busy = false;
};

} // namespace velmail
