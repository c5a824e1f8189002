/*
 * Shows the work-schedule rules sent by the server as a list under summary figures and lets the
 * user add, edit and delete them. Data runs in a circle: load() replaces m_page, render() rebuilds
 * the content from it, and a saved form or a delete attempt ends in reloadAndWait() instead of
 * patching the list. edit() and remove() share m_busy, so one refuses to start while the other
 * runs. edit() gives loadForm() and submitForm() to the guided form as callbacks, and the load
 * must come first because it stores the nonce that the save sends. The coroutines may outlive the
 * screen, hence the QPointer guards and the copied callback.
 */
#include "screens/attendance_admin/work_schedule_rules_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/guided_form.h"
#include "nav/nav.h"
#include "screens/attendance_admin/att_manage.h"
#include "screens/attendance_admin/attendance_admin_palette.h"
#include "screens/attendance_admin/model/endpoints.h"
#include "ui/kit/chips.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/lucide.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace work_schedule_rules {

// Used by edit() as the path of the guided form; the requests made in this class take their URL
// from kWorkScheduleRulesPage instead.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/work_schedule_rules_page.php");

// The row key must come out the same when the list is built and when a tap is resolved, so both go
// through this function. Two rules with equal idText would share a key, and the lookup in render()
// would return the first.
QString keyOf(const WorkScheduleRule &rule)
{
    return QStringLiteral("work-schedule-rule-") + rule.idText;
}

/// A rule's id for its form: as the server sent it, 0 for none.
kjson::Value formId(const WorkScheduleRule &rule)
{
    return rule.id.value_or(kjson::Value(0));
}

} // namespace work_schedule_rules

namespace wsr = work_schedule_rules;

WorkScheduleRulesScreen::WorkScheduleRulesScreen(QString label, QString webUrl,
                                                 std::function<void()> onChanged, QWidget *parent)
    : KScreen(parent), m_label(std::move(label)), m_webUrl(std::move(webUrl)),
      m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("WorkScheduleRulesScreen"));
    // A failed load shows its pane with the retry, also over a list shown before.
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    m_frame = kScreenFrame(this, QStringLiteral("work-schedule-rules"));
    if (kIsTrustedWebUrl(m_webUrl)) {
        auto *web = new QToolButton(m_frame.bar);
        web->setObjectName(QStringLiteral("work-schedule-rules-web"));
        web->setIcon(KLucide::icon(QStringLiteral("external-link"), KRole::kText));
        web->setAutoRaise(true);
        web->setToolTip(S::t(QStringLiteral("common_open_web")).toHtmlEscaped());
        web->setAccessibleName(S::t(QStringLiteral("common_open_web")));
        const QString url = m_webUrl;
        connect(web, &QToolButton::clicked, this, [url] { kOpenWeb(url); });
        m_frame.bar->addTrailing(web);
    }
    // Must come after m_frame is set up. With no page yet, this first call sets the bar title from
    // m_label and shows the loading state.
    render();
}

// The server's title wins once a page is loaded; before that, or when the title is empty, the
// label given to the constructor is shown.
QString WorkScheduleRulesScreen::titleText() const
{
    const QString title = m_page ? m_page->title : QString();
    return title.isEmpty() ? m_label : title;
}

// Looks in the page's own labels first. Without an entry there, keys with the screen's prefix give
// the general error text, while shared keys are looked up in the app's strings: "active" becomes
// S::t("active"), but "work_schedule_rules_add" becomes S::t("common_error").
QString WorkScheduleRulesScreen::label(const QString &key) const
{
    if (m_page) {
        const auto entry = m_page->labels.constFind(key);
        if (entry != m_page->labels.constEnd())
            return entry.value();
    }
    return key.startsWith(u"work_schedule_rules_") ? S::t(QStringLiteral("common_error"))
                                                   : S::t(key);
}

// An empty end date means the rule is open-ended and is shown as ∞.
QString WorkScheduleRulesScreen::endDate(const WorkScheduleRule &rule)
{
    return rule.to.isEmpty() ? QStringLiteral("∞") : rule.to;
}

QList<WorkScheduleRule> WorkScheduleRulesScreen::rules() const
{
    return m_page ? m_page->rules : QList<WorkScheduleRule>();
}

QCoro::Task<void> WorkScheduleRulesScreen::load(KLoadTicket ticket)
{
    const QString url = area::attendance_admin::endpoints::kWorkScheduleRulesPage.url();
    QCoro::Task<kjson::Object> request = KApi::instance().get(url);
    const kjson::Object answer = co_await std::move(request);
    // The ticket is tested before any member is touched, so an answer whose ticket no longer holds
    // is dropped and the page shown stays as it is.
    if (!ticket)
        co_return;
    m_page = WorkScheduleRulesPage::fromJson(answer);
    render();
}

// Stores the flag as well as applying it, because a reload during an edit or delete replaces the
// button and list, and render() calls this again for the new ones. Either pointer may be null:
// both before the first page is rendered, m_list also when there are no rules.
void WorkScheduleRulesScreen::setBusy(bool busy)
{
    m_busy = busy;
    if (m_add)
        m_add->setEnabled(!busy);
    if (m_list)
        m_list->setEnabled(!busy);
}

// The values serve both as label keys and as the choice tested in showMenu(). "user" is offered
// only if the profile address passes kIsTrustedWebUrl, so a rule without such an address gets just
// "edit" and "delete".
QStringList WorkScheduleRulesScreen::menuEntries(const WorkScheduleRule &rule) const
{
    QStringList out{QStringLiteral("edit")};
    if (kIsTrustedWebUrl(rule.profileUrl))
        out.append(QStringLiteral("user"));
    out.append(QStringLiteral("delete"));
    return out;
}

void WorkScheduleRulesScreen::showMenu(const WorkScheduleRule &rule)
{
    if (m_busy || !m_list)
        return;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("work-schedule-rule-menu"));
    // popup() returns at once, so the menu lives on the heap and deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const QString &value : menuEntries(rule)) {
        QString shown = label(value);
        // Qt reads a single & in an action's text as a shortcut marker, so it is doubled: "R&D" is
        // passed as "R&&D" and appears as "R&D".
        QAction *action = menu->addAction(shown.replace(u'&', QStringLiteral("&&")));
        // The rule is captured by value because the page it came from may be replaced while the
        // menu is open.
        connect(action, &QAction::triggered, this, [this, value, rule] {
            if (value == u"edit")
                kDetach(edit(wsr::formId(rule)), QStringLiteral("editing a work-schedule rule"));
            else if (value == u"user")
                openPerson(rule);
            else
                kDetach(remove(rule), QStringLiteral("deleting a work-schedule rule"));
        });
    }
    menu->popup(QCursor::pos());
}

void WorkScheduleRulesScreen::openPerson(const WorkScheduleRule &rule)
{
    QString route = rule.profileRoute;
    // Without a route from the server, the person opens through the "web" route, which gets
    // profileUrl in the parameters.
    if (route.isEmpty())
        route = QStringLiteral("web");
    KOpenParams params;
    params.id = rule.userId;
    params.label = rule.name;
    params.webUrl = rule.profileUrl;
    params.args = rule.profileArgs;
    kDetach(KNav::instance().open(route, std::move(params)), QStringLiteral("opening a person"));
}

QCoro::Task<kjson::Object> WorkScheduleRulesScreen::loadForm(kjson::Value id)
{
    QPointer<WorkScheduleRulesScreen> guard(this);
    kjson::Object query;
    query["action"] = "form";
    query["id"] = id;
    const QString url = area::attendance_admin::endpoints::kWorkScheduleRulesPage.url();
    QCoro::Task<kjson::Object> request = KApi::instance().get(url, std::move(query));
    kjson::Object answer = co_await std::move(request);
    // The form may finish loading after the screen is gone, so the member is written only if the
    // guard still holds. The answer itself is local to the coroutine and can be returned either
    // way.
    if (guard)
        m_formNonce = kjson::str(answer, "form_nonce");
    co_return answer;
}

QCoro::Task<kjson::Object> WorkScheduleRulesScreen::submitForm(kjson::Value id,
                                                               kjson::Object answers)
{
    kjson::Object body;
    body["action"] = "save";
    body["id"] = id;
    // Sends the nonce stored by the latest loadForm(); edit() clears it beforehand, so one from an
    // earlier form is not reused. No member is read after the await, which is why no guard is
    // needed here.
    body["nonce"] = kjson::jstr(m_formNonce);
    body["fields"] = std::move(answers);
    const QString url = area::attendance_admin::endpoints::kWorkScheduleRulesPage.url();
    QCoro::Task<kjson::Object> request = KApi::instance().post(url, kjson::Value(std::move(body)));
    kjson::Object answer = co_await std::move(request);
    co_return answer;
}

QCoro::Task<void> WorkScheduleRulesScreen::edit(kjson::Value id)
{
    if (m_busy)
        co_return;
    QPointer<WorkScheduleRulesScreen> guard(this);
    setBusy(true);
    m_formNonce.clear();
    // Copied out of the member so that it can still be called after a save if the screen has been
    // destroyed meanwhile.
    const std::function<void()> changed = m_onChanged;
    KGuidedFormRequest request;
    request.path = wsr::kPath;
    // This lambda is an ordinary function that returns the task of loadForm(), not a coroutine
    // itself. The id is passed on by value, so the running task does not depend on the lambda's
    // captures. A destroyed screen is reported as a KApiError with the code "closed".
    request.loadData = [guard, id]() -> QCoro::Task<kjson::Object> {
        if (!guard)
            throw KApiError(S::t(QStringLiteral("common_error")), 0, QStringLiteral("closed"));
        return guard->loadForm(id);
    };
    request.submitData = [guard, id](kjson::Object answers) -> QCoro::Task<kjson::Object> {
        if (!guard)
            throw KApiError(S::t(QStringLiteral("common_error")), 0, QStringLiteral("closed"));
        return guard->submitForm(id, std::move(answers));
    };
    bool saved = false;
    try {
        QCoro::Task<bool> opening = kOpenGuidedForm(std::move(request));
        saved = co_await std::move(opening);
    } catch (...) {
        // If opening the form fails, the screen must become usable again before the error goes on
        // to the caller.
        if (guard)
            setBusy(false);
        throw;
    }
    if (saved) {
        // The callback runs before the reload and outside the guard, since the save has happened
        // whether or not the screen still exists.
        if (changed)
            changed();
        if (guard)
            co_await reloadAndWait();
    }
    // Checked again because the screen may have gone during the reload. Until here the freshly
    // rendered list stays disabled.
    if (guard)
        setBusy(false);
}

// For a rule with name N, label L, start F and an empty end, the text is the confirm label and N
// on the first line, L on the second, "F – ∞" on the third, then a blank line and the hint.
QString WorkScheduleRulesScreen::deleteQuestion(const WorkScheduleRule &rule) const
{
    return label(QStringLiteral("work_schedule_rules_delete_confirm")) + QLatin1Char(' ') +
           rule.name + QLatin1Char('\n') + rule.label + QLatin1Char('\n') + rule.from +
           QStringLiteral(" – ") + endDate(rule) + QStringLiteral("\n\n") +
           label(QStringLiteral("work_schedule_rules_delete_hint"));
}

// Takes the rule by value: the coroutine still needs its id and nonce after the question has been
// answered, when the caller's copy may be gone.
QCoro::Task<void> WorkScheduleRulesScreen::remove(WorkScheduleRule rule)
{
    if (m_busy)
        co_return;
    QPointer<WorkScheduleRulesScreen> guard(this);
    setBusy(true);
    QCoro::Task<bool> asking =
        attmanage::confirm(this, deleteQuestion(rule), label(QStringLiteral("cancel")),
                           label(QStringLiteral("delete")), aapal::kDeleteRed,
                           label(QStringLiteral("work_schedule_rules_delete_title")));
    const bool yes = co_await std::move(asking);
    if (!guard)
        co_return;
    if (!yes) {
        setBusy(false);
        co_return;
    }
    kjson::Object body;
    body["action"] = "delete";
    // The id and nonce go back as the server sent them.
    body["id"] = rule.id.value_or(kjson::Value(nullptr));
    // Deleting uses the nonce carried by the rule itself, not m_formNonce. A missing id or nonce
    // is sent as JSON null.
    body["nonce"] = rule.deleteNonce.value_or(kjson::Value(nullptr));
    const std::function<void()> changed = m_onChanged;
    const QString url = area::attendance_admin::endpoints::kWorkScheduleRulesPage.url();
    QCoro::Task<kjson::Object> request = KApi::instance().post(url, kjson::Value(std::move(body)));
    // kAttempt turns a failed request into an outcome, so the code below runs in both cases
    // instead of being left by an exception.
    KOutcome<kjson::Object> deleted = co_await kAttempt(std::move(request));
    // Comes before the guard test so that a successful delete is announced even if the screen has
    // closed.
    if (deleted && changed)
        changed();
    if (!guard)
        co_return;
    if (!deleted)
        KSnackBar::show(this, kFailureText(deleted.failure()));
    // Reached after a failed delete too, so the list is fetched afresh whatever the outcome; only
    // a declined question skips it.
    co_await reloadAndWait();
    if (guard)
        setBusy(false);
}

void WorkScheduleRulesScreen::render()
{
    m_frame.bar->setTitle(titleText());
    if (!m_page) {
        m_frame.showLoading();
        return;
    }
    // Built without a parent and handed to the frame at the very end, once it is complete.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("work-schedule-rules-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);

    const WorkScheduleRulesPage &page = *m_page;
    const auto figure = [](qint64 count) { return QString::number(count); };
    auto *chips = new KStatChips(
        {{label(QStringLiteral("work_schedule_rules_kpi_total")),
          figure(page.total),
          std::nullopt,
          {},
          {}},
         {label(QStringLiteral("active")), figure(page.active), aapal::kGreen, {}, {}},
         {label(QStringLiteral("work_schedule_rules_scope_department")),
          figure(page.departments),
          aapal::kBlue,
          {},
          {}},
         {label(QStringLiteral("work_schedule_rules_scope_user")),
          figure(page.users),
          aapal::kPurple,
          {},
          {}}});
    chips->setObjectName(QStringLiteral("work-schedule-rules-stats"));
    KPageHeroParams hero;
    hero.icon = KIcons::named(QStringLiteral("calendar_month"), KRole::kOnAccent);
    hero.title = page.title;
    hero.subtitle = page.subtitle;
    hero.accent = aapal::kNavy;
    hero.bottom = chips;
    auto *head = new KPageHero(std::move(hero));
    head->setObjectName(QStringLiteral("work-schedule-rules-hero"));
    column->addWidget(head);

    auto *note = new KAlert(label(QStringLiteral("work_schedule_rules_legacy_note")), aapal::kBlue,
                            KIcons::named(QStringLiteral("info"), aapal::kBlue));
    note->setObjectName(QStringLiteral("work-schedule-rules-note"));
    column->addWidget(note);

    QPushButton *add = attmanage::fillButton(
        label(QStringLiteral("work_schedule_rules_add")),
        KLucide::icon(QStringLiteral("calendar-plus"), aapal::kOnFill), aapal::kPrimary);
    add->setObjectName(QStringLiteral("work-schedule-rules-add"));
    connect(add, &QPushButton::clicked, this, [this] {
        // Id 0 asks for the form of a new rule; existing rules pass their own id through formId().
        kDetach(edit(kjson::Value(0)), QStringLiteral("adding a work-schedule rule"));
    });
    auto *addRow = new QHBoxLayout;
    addRow->addWidget(add);
    addRow->addStretch(1);
    column->addLayout(addRow);
    m_add = add;

    const QList<WorkScheduleRule> &all = page.rules;
    // Reset first, because the branch for an empty page creates no list and the pointer would
    // otherwise still refer to the previous content's list.
    m_list = nullptr;
    if (all.isEmpty()) {
        auto *empty = new KEmpty(label(QStringLiteral("work_schedule_rules_empty")),
                                 KIcons::named(QStringLiteral("inbox"), aapal::kMuted));
        empty->setObjectName(QStringLiteral("work-schedule-rules-empty"));
        column->addWidget(empty);
    } else {
        QList<KRecordRowData> rows;
        for (const WorkScheduleRule &rule : all) {
            KRecordRowData row;
            row.key = wsr::keyOf(rule);
            // A user id of 1 or more marks a rule for one person; with 0 or less, the row gets the
            // building icon.
            const bool person = rule.userId >= 1;
            row.leadingIcon = KLucide::icon(
                person ? QStringLiteral("user") : QStringLiteral("building"), aapal::kNavy);
            row.leadingColor = aapal::kNavy;
            row.title = rule.name;
            QStringList sub;
            // The scope is appended to form a label key, so scope "user" gives
            // "work_schedule_rules_scope_user", the key also used for the figure above. Empty
            // parts are left out so that no stray separator appears.
            for (const QString &part :
                 {label(QStringLiteral("work_schedule_rules_scope_") + rule.scope), rule.label})
                if (!part.isEmpty())
                    sub.append(part);
            row.subtitle = sub.join(QStringLiteral(" · "));
            row.chips.append({rule.from + QStringLiteral(" – ") + endDate(rule), QIcon(), {}});
            row.chips.append({rule.start + QStringLiteral(" – ") + rule.end, QIcon(), {}});
            const qint64 rest = rule.breakMinutes;
            // A break of 45 adds a chip with the label and "45"; a break of 0 adds none.
            if (rest > 0)
                row.chips.append({label(QStringLiteral("break_minutes")) + QLatin1Char(' ') +
                                      QString::number(rest),
                                  QIcon(),
                                  {}});
            const bool active = rule.active;
            row.chips.append({label(active ? QStringLiteral("active") : QStringLiteral("inactive")),
                              QIcon(), active ? aapal::kGreen : aapal::kInactive});
            row.tappable = true;
            row.trailingButton = KIcons::named(QStringLiteral("more_vert"), aapal::kMuted);
            row.trailingButtonLabel = label(QStringLiteral("edit"));
            rows.append(row);
        }
        auto *list = new KRecordList(rows);
        list->setObjectName(QStringLiteral("work-schedule-rules-list"));
        // Finds the rule in the current page at the moment of the tap and returns a copy. A key
        // that no longer matches gives nullopt, and the tap does nothing.
        const auto ruleOf = [this](const QString &key) -> std::optional<WorkScheduleRule> {
            for (const WorkScheduleRule &rule : rules())
                if (wsr::keyOf(rule) == key)
                    return rule;
            return std::nullopt;
        };
        connect(list, &KRecordList::activated, this, [this, ruleOf](const QString &key) {
            const std::optional<WorkScheduleRule> rule = ruleOf(key);
            if (rule && !m_busy)
                kDetach(edit(wsr::formId(*rule)), QStringLiteral("editing a work-schedule rule"));
        });
        connect(list, &KRecordList::trailingPressed, this, [this, ruleOf](const QString &key) {
            if (const std::optional<WorkScheduleRule> rule = ruleOf(key))
                showMenu(*rule);
        });
        m_list = list;
        column->addWidget(list);
    }
    column->addStretch(1);
    // Carries a running edit or delete over to the new button and list, which are created enabled.
    setBusy(m_busy);
    m_frame.showContent(content);
}
