#pragma once

#include "core/json.h"
#include "screens/common/common.h"
#include "screens/common/model/record_assistant_page.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QLabel;

/// The chat about one record: the assistant's presentation for the record's entity type
/// (loaded once per workspace, user, language and type, and kept until sign-out), a greeting
/// naming the record, and the whole conversation posted with every question to the record
/// assistant endpoint. Replies show through `KRichReply`; a failure or an empty reply shows an
/// error bubble with its reason. At most one question is in flight. Lives in an overlay (see
/// `showRecordAi`); work that finishes after it closed changes nothing. UI thread.
class KRecordAssistantPanel final : public QWidget {
    Q_OBJECT
public:
    /// One chat message.
    struct Msg {
        QString role; ///< "user" or "assistant"
        QString text;
        bool pending = false;
        bool error = false;
        bool greeting = false;
    };

    KRecordAssistantPanel(qint64 id, QString entityType, QString entityLabel,
                          QWidget *parent = nullptr);

    [[nodiscard]] const QList<Msg> &messages() const { return m_msgs; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const QString &owuiUrl() const { return m_owuiUrl; }
    [[nodiscard]] const RecordAssistantPage &config() const { return m_cfg; }

    /// Sends the question in the field (the send button and Enter).
    QCoro::Task<void> send();

    /// The record's name in the greeting: "<label> (#<id>)", or "#<id>" without a label.
    [[nodiscard]] static QString greetingLabel(const QString &entityLabel, qint64 id);
    /// The `messages` field: every message that is neither pending, an error nor the
    /// greeting, as [{"role":…,"content":…}] JSON.
    [[nodiscard]] static QByteArray conversationJson(const QList<Msg> &messages);
    /// Forgets every cached presentation (sign-out).
    static void clearConfigCache();

Q_SIGNALS:
    /// The conversation changed (a message added or replaced).
    void messagesChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<void> loadConfig();
    [[nodiscard]] QString t(const char *name, const char *key) const;
    void rebuildHeader();
    void rebuildMessages();
    void setBusy(bool busy);
    void toEnd();

    qint64 m_id;
    QString m_entityType;
    QString m_entityLabel;
    RecordAssistantPage m_cfg;
    QList<Msg> m_msgs;
    bool m_busy = false;
    QString m_owuiUrl;

    QWidget *m_header = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_list = nullptr;
    QPushButton *m_owui = nullptr;
    QPlainTextEdit *m_input = nullptr;
    QPushButton *m_send = nullptr;
    QWidget *m_sendSpinner = nullptr;
};
