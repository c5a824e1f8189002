#pragma once

#include "core/json.h"
#include "screens/menus/model/company_plan.h"

#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

/// The company's subscription plan for an account administrator, read-only, with a button to
/// the notification settings ("company_plan_notifications"). It loads once when created and
/// stays hidden for every other user and whenever the plan cannot be loaded (no retry, nothing
/// reported). The more list puts it at the head of its footer. UI thread; an answer that
/// arrives after the card is gone is dropped.
class CompanyPlanCard final : public QWidget {
    Q_OBJECT
public:
    explicit CompanyPlanCard(QWidget *parent = nullptr);

    /// The plan shown, or nothing while hidden.
    [[nodiscard]] const std::optional<KCompanyPlan> &plan() const { return m_plan; }
    /// The plan line: the name, then " · " and the user limit with the "users" text when the
    /// limit is above 0 (in Japanese without a blank between them).
    [[nodiscard]] static QString planLine(const KCompanyPlan &plan, const QString &lang);
    /// The card's text of `key` for an interface language (the ISO "ja" and "fil" read as "jp"
    /// and "tl"); the other extra languages through their phrase dictionary, others in English.
    [[nodiscard]] static QString text(const QString &key, const QString &lang);

Q_SIGNALS:
    /// The load ended (shown or not).
    void settled();

private:
    QCoro::Task<void> load();
    void build();
    QCoro::Task<void> openSettings();

    std::optional<KCompanyPlan> m_plan;
};
