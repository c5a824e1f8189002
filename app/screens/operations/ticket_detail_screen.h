#pragma once

#include "core/json.h"
#include "screens/operations/model/ticket_detail_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>

#include <optional>

class KAppBar;
class KLoading;
class QPlainTextEdit;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

/// One work order: a header card (title, status, stage, priority and due chips, attachments
/// line), its stages, the factory feasibility card, its parts, its case files, the sections the
/// server describes, the description, the comments with a form to add one, and the button to
/// its web page. The title bar shows the ticket's code. With a focus stage the stages stand
/// right under the header (or, without stage items, a web button to that stage); otherwise
/// after the sections. With a focus material the parts list always shows.
///
/// Every load passes through the loading view; loads are numbered by `KScreen`, so when two
/// overlap only the newest answer shows (a refresh begun before a comment never replaces the
/// ticket with the comment). A comment is posted, the field emptied and the ticket loaded
/// again; a failed post shows its message in a red snack bar and keeps the text. The comment
/// field outlives the reloads. Owned by its navigator page; UI thread.
class TicketDetailScreen final : public KScreen {
    Q_OBJECT
public:
    TicketDetailScreen(qint64 id, QString focusStage = {}, qint64 focusMaterialId = 0,
                       QWidget *parent = nullptr);
    ~TicketDetailScreen() override;

    [[nodiscard]] qint64 ticketId() const { return m_id; }
    [[nodiscard]] const std::optional<area::operations::TicketDetailPage> &ticket() const
    {
        return m_ticket;
    }
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] bool mayComment() const { return m_mayComment; }
    [[nodiscard]] bool isSending() const { return m_sending; }
    [[nodiscard]] int loadCount() const { return m_loadCount; }
    [[nodiscard]] QPlainTextEdit *commentField() const { return m_field; }

    /// The web address of a stage when the ticket lists no stages.
    [[nodiscard]] static QString stageWebUrl(qint64 id, const QString &stage);
    /// The title of an information section by its key ("" for unknown keys).
    [[nodiscard]] static QString sectionTitle(const QString &key);

    /// Posts the comment field's text (the send button).
    void send();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    QCoro::Task<void> post(QString body);
    void render();
    void renderSend();
    [[nodiscard]] QWidget *header(const area::operations::TicketDetailPage &ticket) const;
    [[nodiscard]] QWidget *stageView(const area::operations::TicketDetailPage &ticket) const;

    qint64 m_id;
    QString m_focusStage;
    qint64 m_focusMaterial;
    std::optional<area::operations::TicketDetailPage> m_ticket;
    bool m_mayComment = false;
    bool m_sending = false;
    int m_loadCount = 0;

    KScreenFrame m_frame;
    QPointer<QWidget> m_content;
    /// The comment form, kept across reloads (its text survives them).
    QWidget *m_form = nullptr;
    QPlainTextEdit *m_field = nullptr;
    QToolButton *m_sendButton = nullptr;
    KLoading *m_sendSpinner = nullptr;
};
