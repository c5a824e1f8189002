#pragma once

// The conversation with an office agent or about a task, in a panel on the right edge of the
// window. It loads the conversation every 4 s (every 500 ms while the agent's turn runs),
// shows the messages, their files, the agent's live state and its proposals, and lets the
// user write and answer proposals when the server allows it and the source posts. Two server
// dialects: talk version 2 (threads, turns, proposals) and the note dialect (a task's notes
// with receipts). Loads pause while the application is not active and run at once on return.
// UI thread.

#include "core/json.h"
#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_office_world/model/office_world_model.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>

class AiScreenSource;
class KTimer;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace ai_office {

/// A text-keyed copy of a map value; an empty map for anything else.
[[nodiscard]] kjson::Object cityMap(const kjson::Value *value);
/// The map items of a list value (others skipped); an empty list for anything else.
[[nodiscard]] QList<kjson::Object> cityList(const kjson::Value *value);
/// A nonce: 8 bytes of the system's secure generator as 16 lower-case hex digits.
[[nodiscard]] QString cityNonce();

class AiOfficeAgentChat final : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPeriod{4000};
    static constexpr std::chrono::milliseconds kTurnPeriod{500};
    static constexpr int kMaxMessages = 80;
    /// The panel's width on wide windows.
    static constexpr int kWidth = 430;

    AiOfficeAgentChat(AiScreenSource *source, QString lang, kjson::Object subject,
                      kjson::Object copy, QWidget *parent = nullptr);
    ~AiOfficeAgentChat() override;

    /// The text of `key`: the access answer's "ov3_chat_<key>", else the copy's, else the key.
    [[nodiscard]] QString text(const QString &key) const;

    QCoro::Task<void> load();
    QCoro::Task<void> send();
    QCoro::Task<void> proposal(qint64 messageId, QString mode);
    /// Posts `body` to `endpoint`, hands the answer to `took` (when set) and reloads; a failed
    /// post or reload shows the chat as unavailable. Ends the busy state either way.
    QCoro::Task<void> postThenReload(AiScreenExtras *extras, QString endpoint, kjson::Object body,
                                     std::function<void(const kjson::Object &)> took);
    /// The application's state: anything but active pauses the loads; active again loads.
    void setApplicationState(Qt::ApplicationState state);
    /// The source goes away (its view closed): nothing more is asked or posted.
    void detach();

    // --- State, for the view's tests ---
    [[nodiscard]] const office_world::OTalkDoc &doc() const { return m_doc; }
    /// Whether an answer came that was not an empty map.
    [[nodiscard]] bool answered() const { return m_answered; }
    [[nodiscard]] bool talkV2() const { return m_talkV2; }
    [[nodiscard]] const QString &thread() const { return m_thread; }
    [[nodiscard]] const QString &nonce() const { return m_nonce; }
    [[nodiscard]] const QString &error() const { return m_error; }
    [[nodiscard]] const QString &receipt() const { return m_receipt; }
    [[nodiscard]] bool paused() const { return m_paused; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool turnActive() const;
    /// The pending load's delay (none while no load is scheduled).
    [[nodiscard]] std::optional<std::chrono::milliseconds> nextLoad() const;
    [[nodiscard]] QPlainTextEdit *input() const { return m_input; }
    [[nodiscard]] QPushButton *sendButton() const { return m_send; }
    [[nodiscard]] QScrollArea *list() const { return m_scroll; }
    /// The message cards shown.
    [[nodiscard]] QList<QWidget *> cards() const;

private:
    void render();
    void renderFooter();
    [[nodiscard]] bool mayWrite() const;
    [[nodiscard]] bool canConfirm() const;
    [[nodiscard]] QWidget *talkMessage(const office_world::OTalkMessage &message, bool confirm,
                                       QWidget *parent);
    void schedule();
    void fitInput();

    AiScreenSource *m_source;
    QString m_lang;
    office_world::OTalkSubject m_subject;
    /// The opener's texts, read once.
    QHash<QString, QString> m_copy;
    bool m_paused = false;
    bool m_loading = false;
    bool m_busy = false;
    bool m_talkV2 = false;
    QString m_error;
    QString m_receipt;
    QString m_nonce;
    QString m_thread;
    QString m_receiptStatus = QStringLiteral("pending");
    // The last conversation answer, decoded as it arrives.
    office_world::OTalkDoc m_doc;
    bool m_answered = false;
    /// The access answer's texts (asked again while there are none).
    QHash<QString, QString> m_texts;
    bool m_settingInput = false;

    KTimer *m_timer;
    QLabel *m_title;
    QScrollArea *m_scroll;
    QPointer<QWidget> m_items;
    QWidget *m_footer;
    QPlainTextEdit *m_input;
    QPushButton *m_send;
    QLabel *m_footerLine;
    QList<QPushButton *> m_proposalButtons;
};

} // namespace ai_office
