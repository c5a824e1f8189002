#pragma once

#include "core/json.h"
#include "screens/tasks/model/task_create_page.h"
#include "screens/tasks/model/tasks_model.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QCoro/QCoroTask>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

/// The form for a new task, opened from the tasks list's menu with the scope picked there
/// ("official" or "personal"). The server describes it (`task_create.php?task_scope=`): its
/// captions, scopes, statuses, priorities, departments, recurrences and the people who can be
/// chosen. Official tasks add a responsible person, secondary people and a department. Saving
/// posts the form and closes the screen with the new task's id (0 without one); going back
/// closes it with no result. Owned by its navigator; UI thread.
class TaskCreateScreen final : public KScreen {
    Q_OBJECT
public:
    explicit TaskCreateScreen(QString scope, QWidget *parent = nullptr);
    ~TaskCreateScreen() override;

    [[nodiscard]] const std::optional<tasks::TaskCreatePage> &page() const { return m_page; }
    [[nodiscard]] const tasks::TaskCreateInput &input() const { return m_input; }
    [[nodiscard]] bool saving() const { return m_saving; }
    [[nodiscard]] QLineEdit *titleInput() const { return m_title; }
    [[nodiscard]] QLineEdit *estimateInput() const { return m_estimate; }
    [[nodiscard]] QPlainTextEdit *descriptionInput() const { return m_description; }

    void setScope(const QString &scope);
    void setStatus(const QString &value);
    void setPriority(const QString &value);
    void setDepartment(const QString &value);
    void setRecurrence(const QString &value);
    void setResponsible(const tasks::TaskAssignee &person);
    void addSecondary(const tasks::TaskAssignee &person);
    void removeSecondary(const QString &id);
    /// Opens the date picker, then the time picker, for the start (`due` false) or due field.
    QCoro::Task<void> pickDateTime(bool due);
    /// Opens the people picker; answers the person picked, or none.
    QCoro::Task<std::optional<tasks::TaskAssignee>> pickPerson();
    QCoro::Task<void> submit();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void rebuild();
    [[nodiscard]] QString caption(std::string_view key) const;
    [[nodiscard]] QWidget *chips(const QString &name, const QList<tasks::TaskChoice> &options,
                                 const QString &current, bool dots,
                                 std::function<void(const QString &)> choose);
    [[nodiscard]] QWidget *dateField(const QString &name, std::string_view captionKey,
                                     const QString &value, bool due);
    [[nodiscard]] QWidget *peoplePanel();
    [[nodiscard]] QWidget *schedulePanel();
    void setSaving(bool saving);

    QString m_openedScope;
    KScreenFrame m_frame;
    std::optional<tasks::TaskCreatePage> m_page;
    tasks::TaskCreateInput m_input;
    bool m_saving = false;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_estimate = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QPushButton *m_submit = nullptr;
};
