#pragma once

#include "core/json.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_factory/model/factory_plan_page.h"
#include "ui/runtime/screen.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class KAreaRegistry;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

/// The manufacturing plan of one work order, pushed by the production panel in the floor look
/// and popped with true once a save was accepted. The user sets the piece quantity, chooses
/// the production steps (grouped as the server sends them), gives each chosen step its
/// planned minutes and responsible staff, and can apply the step times of the order's business
/// case. In activation mode (a project waiting for activation) nothing is loaded and the save
/// only sends the quantity, activating manufacturing.
///
/// Loads go through `KScreen` (the retry and F5 start a new one; a late reply of an older one
/// is dropped); a failed load shows the floor's load-error view and keeps Save disabled. A
/// save runs once at a time; a refused or failed save keeps the plan as edited. Owned by its
/// navigator page; UI thread.
class DadiFactoryPlanScreen final : public KScreen {
    Q_OBJECT
public:
    static constexpr char kPath[] = "/api/mobile/v1/factory_panel.php";
    /// The largest number of planned minutes a step takes (one week).
    static constexpr qint64 kMaxMinutes = 10080;

    DadiFactoryPlanScreen(DadiApi &api, DadiS texts, kjson::Object row, bool activate,
                          QWidget *parent = nullptr);
    ~DadiFactoryPlanScreen() override;

    [[nodiscard]] bool activating() const { return m_activate; }
    [[nodiscard]] bool loadingPlan() const { return m_loading; }
    [[nodiscard]] bool saving() const { return m_saving; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] const QList<DadiPlanStep> &steps() const { return m_steps; }
    [[nodiscard]] const QList<DadiPlanUser> &users() const { return m_users; }
    [[nodiscard]] QLineEdit *quantityField() const { return m_quantity; }
    /// The minutes field of step `key`, or null.
    [[nodiscard]] QLineEdit *minutesField(const QString &key) const;

    /// Chooses step `key` or not.
    void setSelected(const QString &key, bool selected);
    /// Chooses every step the business case gives time to, keeping the other choices.
    void applyCase();
    /// Takes `id` out of step `key`'s responsible staff.
    void removeResponsible(const QString &key, const QString &id);
    /// Opens the staff picker of step `key`.
    void pickStaff(const QString &key);
    /// Checks and sends the plan; pops with true when the server accepted it.
    void save();

    /// The form a save sends for these values, or none when the quantity or a chosen step's
    /// minutes are not acceptable.
    [[nodiscard]] static std::optional<DadiPairs> planForm(const QString &ticketId, bool activate,
                                                           const QString &quantity,
                                                           const QList<DadiPlanStep> &steps,
                                                           const QHash<QString, QString> &minutes);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    [[nodiscard]] QString tr3(const char *jp, const char *pt, const char *en) const;
    [[nodiscard]] DadiPlanStep *stepOf(const QString &key);
    [[nodiscard]] QString caseStation() const;
    QCoro::Task<void> runSave();
    QCoro::Task<void> runPick(QString key);
    void render();
    void refreshStep(const QString &key);
    void refreshEnabled();
    [[nodiscard]] QWidget *buildCaseBox(QWidget *parent);
    [[nodiscard]] QWidget *buildStep(const DadiPlanStep &step, QWidget *parent);
    void fillChips(const QString &key);

    DadiApi &m_api;
    DadiS m_texts;
    /// The panel's row read once: the work order's id, heading and piece quantity.
    area::dadi_factory::FactoryPlanRow m_row;
    QString m_orderId;
    QString m_heading;
    bool m_activate;

    QList<DadiPlanStep> m_steps;
    QList<DadiPlanUser> m_users;
    std::optional<area::dadi_factory::FactoryPlanCase> m_case;
    bool m_loading = true;
    bool m_saving = false;
    std::optional<QString> m_error;

    QLineEdit *m_quantity = nullptr;
    QHash<QString, QPointer<QLineEdit>> m_minuteFields;
    QHash<QString, QPointer<QCheckBox>> m_checks;
    QHash<QString, QPointer<QWidget>> m_details;
    QHash<QString, QPointer<QWidget>> m_chips;
    QList<QPointer<QWidget>> m_lockWhileSaving;
    QVBoxLayout *m_body = nullptr;
    QPointer<QWidget> m_view;
    QPushButton *m_save = nullptr;
};

/// Registers "DadiFactoryPlanScreen" (values: `lang`, `row`, `activate`).
void registerFactoryPlanScreen(KAreaRegistry &registry);
