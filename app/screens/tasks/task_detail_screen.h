#pragma once

#include "core/json.h"
#include "screens/tasks/model/task_detail_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>
#include <QSet>

#include <QCoro/QCoroTask>

#include <optional>

class KReaderTranslationRefresh;
class KRecordPictures;
class QPlainTextEdit;
class QToolButton;

/// One task's page (`task_view.php?id=`): the header with the translation switch, complete and
/// edit; the status pills and the blocked alert; people, dates, source and ticket links; the
/// description; the comments with their composer and the attachments; record data, viewers,
/// history and the next tasks (a next task replaces this page). Comments and completion post
/// back to the page's endpoint and reload it; editing opens the server's task editor in the
/// guided form, or the web editor when the server has no native one for the task. The latest
/// load wins; a failed reload shows the error pane, a failed quiet reload (translations) changes
/// nothing. Owned by its navigator; UI thread.
class TaskDetailScreen final : public KScreen {
    Q_OBJECT
public:
    explicit TaskDetailScreen(qint64 id, QWidget *parent = nullptr);
    ~TaskDetailScreen() override;

    [[nodiscard]] qint64 id() const { return m_id; }
    [[nodiscard]] const std::optional<tasks::TaskDetailPage> &page() const { return m_page; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool showsOriginal() const { return m_original; }
    [[nodiscard]] bool attachmentsTab() const { return m_attachmentsTab; }
    [[nodiscard]] QPlainTextEdit *commentInput() const { return m_comment; }

    void setShowOriginal(bool original);
    void setAttachmentsTab(bool on);
    /// Sends the comment input (nothing when it is blank).
    QCoro::Task<void> sendComment();
    /// Asks for the actual minutes and completes the task.
    QCoro::Task<void> complete();
    /// Opens the task editor (guided form, else the web editor).
    QCoro::Task<void> edit();
    /// Replaces this page with task `id`'s.
    void openNext(qint64 id);

Q_SIGNALS:
    /// An answer was put on screen.
    void shown();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    QCoro::Task<void> quietReload();
    QCoro::Task<void> post(kjson::Object fields);
    QCoro::Task<std::optional<QString>> askMinutes();
    void apply(const kjson::Object &answer);
    void rebuild();
    void setBusy(bool busy);
    [[nodiscard]] QString label(std::string_view key) const;
    [[nodiscard]] QWidget *hero(const tasks::TaskRecord &task);
    [[nodiscard]] QWidget *statusCard(const tasks::TaskRecord &task);
    [[nodiscard]] QWidget *people(const tasks::TaskRecord &task);
    [[nodiscard]] QWidget *personChip(const tasks::TaskPerson &person);
    [[nodiscard]] QWidget *info(const tasks::TaskRecord &task);
    [[nodiscard]] QWidget *links(const tasks::TaskRecord &task);
    [[nodiscard]] QWidget *description(const tasks::TaskRecord &task);
    [[nodiscard]] QWidget *commentsPanel();
    [[nodiscard]] QWidget *commentBubble(const tasks::TaskComment &comment);
    [[nodiscard]] QWidget *meta(const tasks::TaskRecord &task);
    [[nodiscard]] QWidget *viewers();
    [[nodiscard]] QWidget *history();
    [[nodiscard]] QWidget *next();
    [[nodiscard]] QWidget *avatar(const QString &photo, const QString &name, int side,
                                  bool initial = true);

    qint64 m_id;
    KScreenFrame m_frame;
    std::optional<tasks::TaskDetailPage> m_page;
    bool m_original = false;
    bool m_busy = false;
    bool m_attachmentsTab = false;
    QSet<QString> m_originalComments;
    QPlainTextEdit *m_comment = nullptr;
    QToolButton *m_webEdit = nullptr;
    QList<QPointer<QWidget>> m_actions; ///< disabled while busy
    KRecordPictures *m_pictures = nullptr;
    KReaderTranslationRefresh *m_translations = nullptr;
};
