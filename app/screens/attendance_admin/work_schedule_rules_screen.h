#pragma once

#include "core/json.h"
#include "screens/attendance_admin/model/work_schedule_rules_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>

#include <functional>
#include <optional>

#include "ui/kit/record_list.h"
class QPushButton;
class QToolButton;

/// The company's work-schedule rules: the figures, a note, the add button and one row per rule
/// (department or person, validity, hours, break, state) with a menu to edit it, open the
/// person or delete it. Rules are edited in the guided form fed by this screen's own load and
/// save (the form's nonce goes with the save); a deletion is confirmed in the window. After a
/// saved or deleted rule `onChanged` runs and the list loads again. Every wording is the page's
/// `labels`. Loads run on the screen's tickets; a failed load shows the failed-load pane with
/// its retry, also over a list already shown. One edit or deletion at a time. Owned by its
/// navigator page; UI thread.
class WorkScheduleRulesScreen final : public KScreen {
    Q_OBJECT
public:
    WorkScheduleRulesScreen(QString label, QString webUrl, std::function<void()> onChanged = {},
                            QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<WorkScheduleRulesPage> &page() const { return m_page; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QString titleText() const;
    /// The page's text for `key`; without it the shared error text for the screen's own keys
    /// ("work_schedule_rules_…"), else the shared text of the key.
    [[nodiscard]] QString label(const QString &key) const;
    /// A rule's last day, "∞" when it has none.
    [[nodiscard]] static QString endDate(const WorkScheduleRule &rule);
    [[nodiscard]] QList<WorkScheduleRule> rules() const;
    [[nodiscard]] KRecordList *list() const { return m_list; }
    /// The values of a rule's menu: "edit", "user" (a trusted profile only), "delete".
    [[nodiscard]] QStringList menuEntries(const WorkScheduleRule &rule) const;
    /// The deletion question of a rule.
    [[nodiscard]] QString deleteQuestion(const WorkScheduleRule &rule) const;

    QCoro::Task<void> edit(kjson::Value id);
    QCoro::Task<void> remove(WorkScheduleRule rule);
    void openPerson(const WorkScheduleRule &rule);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    QCoro::Task<kjson::Object> loadForm(kjson::Value id);
    QCoro::Task<kjson::Object> submitForm(kjson::Value id, kjson::Object answers);
    void render();
    void setBusy(bool busy);
    void showMenu(const WorkScheduleRule &rule);

    QString m_label;
    QString m_webUrl;
    std::function<void()> m_onChanged;
    std::optional<WorkScheduleRulesPage> m_page;
    bool m_busy = false;
    QString m_formNonce;
    KScreenFrame m_frame;
    QPointer<KRecordList> m_list;
    QPointer<QPushButton> m_add;
};
