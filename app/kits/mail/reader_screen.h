#pragma once

// The conversation reader: the subject, one card per message with the open one's details,
// body and attachments, and the way to the previous and next conversation.

#include "kits/mail/model.h"
#include "kits/mail/reader_actions.h"
#include "ui/runtime/screen.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <limits>
#include <optional>

class QLabel;
class QMenu;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace velmail {

class MailBodyView;
class MailApi;

/// One item of the reader's popup menus: the value it yields, a kit icon, the text, a check.
struct ReaderMenuItem {
    QString value;
    QString icon;
    QString text;
    bool checked = false;
    /// A divider instead of an item.
    bool divider = false;
};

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
///
/// Its bar acts on the conversation (archive or restore, spam, trash, move; the rows of the
/// reader's folder, widened by the service to their conversations) and on the shown message
/// (unread, star); selection mode acts on picked messages from the selection bar. Every batch
/// goes through `batchKeys`, which closes the reader when nothing of the conversation is left
/// in its folder. The shown message goes on to the composer (reply, reply all, forward), to a
/// share link, to a printable copy and to the web client; with AI the bar summarises,
/// translates or drafts a reply into a panel, and automatic translation translates mail that is
/// not in the user's language once per message and target for the run.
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

    /// Chip taps closer than this to the start of selection mode are ignored.
    static constexpr qint64 kSelectionGuardMs = 700;
    [[nodiscard]] bool selecting() const { return m_selecting; }
    [[nodiscard]] const QStringList &selection() const { return m_sel; }
    [[nodiscard]] bool isStarred() const;
    [[nodiscard]] bool readOnly() const;
    /// The keys the bar's conversation actions act on: the rows of the reader's folder, else
    /// the shown message's.
    [[nodiscard]] QStringList convFolderKeys() const;
    [[nodiscard]] QStringList selectableKeys() const;
    void enterSelection(const std::optional<MailRow> &row = {});
    void toggleSelection(const MailRow &row);
    void selectAll(bool all);
    void exitSelection();
    /// A selection chip's action on the selected keys.
    void selectionAction(const QString &op, const std::optional<QString> &dest = {});
    /// One batch over `keys` (the trash part of a "trash" deleted for good after asking), then
    /// the conversation brought up to date.
    QCoro::Task<void> batchKeys(QString op, QStringList keys, std::optional<QString> dest = {},
                                bool expand = false);
    void conversationAction(const QString &op, const std::optional<QString> &dest = {});
    void star();
    void markUnread();

    /// The composer for the shown message.
    void compose(ComposeMode mode, const std::optional<QString> &aiDraft = {});
    void shareLink();
    void printShare();
    void openInBrowser();

    [[nodiscard]] bool aiOpen() const { return m_aiOpen; }
    [[nodiscard]] bool aiBusy() const { return m_aiBusy; }
    [[nodiscard]] const QString &aiText() const { return m_aiText; }
    [[nodiscard]] const QString &aiError() const { return m_aiError; }
    void runAi(const QString &action, bool automatic = false,
               const std::optional<QString> &instruction = {},
               const std::optional<QString> &target = {});
    void maybeAutoTranslate(const MailMessage &message);
    void toggleAutoTranslate();
    /// The references sent with an AI request: the conversation in the service's order and the
    /// shown message, at most the last 12.
    [[nodiscard]] kjson::Array aiRefs() const;
    /// The popup menu open now, or null.
    [[nodiscard]] QMenu *openMenu() const { return m_menu; }

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    QCoro::Task<void> starTask();
    QCoro::Task<void> unreadTask();
    QCoro::Task<void> act(QString op);
    QCoro::Task<void> selectionTask(QString op, std::optional<QString> dest);
    void afterBatch(const QString &op, const QSet<QString> &gone);
    QCoro::Task<void> reloadConversation();
    QCoro::Task<std::optional<QString>> menuAt(QWidget *anchor, QList<ReaderMenuItem> items);
    QCoro::Task<QList<MailFolder>> moveFolders();
    QCoro::Task<void> moveMenu(bool selectionBar);
    QCoro::Task<void> moreMenu();
    QCoro::Task<void> replyMenu();
    QCoro::Task<void> aiMenu();
    QCoro::Task<void> languageMenu();
    QCoro::Task<void> composeTask(ComposeMode mode, std::optional<QString> aiDraft);
    QCoro::Task<void> shareTask();
    QCoro::Task<void> printTask();
    QCoro::Task<void> aiTask(QString action, bool automatic, std::optional<QString> instruction,
                             std::optional<QString> target);
    QCoro::Task<void> aiReplyPrompt();
    QCoro::Task<void> autoTranslateTask();
    [[nodiscard]] QWidget *selectionBar();
    [[nodiscard]] QWidget *replyBox(QWidget *parent);
    [[nodiscard]] QWidget *replySplit(QWidget *parent);
    [[nodiscard]] QWidget *aiPanel(QWidget *parent);
    [[nodiscard]] QWidget *checkBox(const MailRow &row, QWidget *parent);
    [[nodiscard]] QString messageFolder() const;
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
    QPointer<QWidget> m_selBar;
    QScrollArea *m_scroll = nullptr;

    bool m_selecting = false;
    QStringList m_sel;
    /// `KTimers::now` when selection mode was last turned on.
    qint64 m_selSince = std::numeric_limits<qint64>::min() / 2;
    std::optional<bool> m_starred;
    std::optional<QList<MailFolder>> m_folders;
    bool m_foldersAsking = false;
    QPointer<QMenu> m_menu;
    /// Anchors the menus open under (rebuilt with the bar).
    QPointer<QWidget> m_moveAnchor;
    QPointer<QWidget> m_moreAnchor;
    QPointer<QWidget> m_selMoveAnchor;
    QPointer<QWidget> m_aiAnchor;
    QPointer<QWidget> m_replyAnchor;

    bool m_aiOpen = false;
    bool m_aiBusy = false;
    bool m_aiAuto = false;
    bool m_aiReplyReady = false;
    QString m_aiBusyText;
    QString m_aiText;
    QString m_aiEngine;
    QString m_aiError;
    /// Only the newest AI request fills the panel.
    int m_aiRequest = 0;

Q_SIGNALS:
    void foldersArrived();
};

} // namespace velmail
