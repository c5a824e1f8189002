/*
 * Shows the events list with its filter chips, search and event cards, and the editor that creates
 * or changes one event. Both screens read through a shared fetch helper that turns a thrown error
 * into text, and both draw from the page object built from the answer. In the list, a load
 * replaces the page object and redraws everything, while a search only refills the cards from rows
 * already loaded. Opening an event pushes another screen and reloads the list once that screen
 * closes. The editor loads a schema, keeps the typed values in its own record, and posts a payload
 * made from them; a successful save closes it.
 */
#include "screens/office_workflows/dadi_events_screen.h"

#include "core/api_error.h"
#include "core/attempt.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/office_workflows/model/office_workflows_args.h"
#include "screens/office_workflows/office_workflows.h"
#include "screens/office_workflows/office_workflows_type.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/runtime/back_handler.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <utility>

namespace dadi_events {

const QString kEndpoint = QStringLiteral("dadi_events");

QString numberText(double n)
{
    // Whole numbers go through qint64 because QString::number(double) keeps six significant
    // digits: 1234567 would read "1.23457e+06". The 1e15 bound keeps the cast in range, and
    // fractions, infinities and NaN take the second branch.
    return n == std::trunc(n) && std::abs(n) < 1e15 ? QString::number(qint64(n))
                                                    : QString::number(n);
}

/// The chips of an event's metrics, as {caption key, figure}: the urgent items, the late ones
/// ("overdue" or "late"), and the done items out of the total as one figure ("3/8"); a total
/// alone, or a metric no caption names, says nothing to a reader and has no chip.
QList<std::pair<const char *, QString>> metricChips(const QList<DadiEventMetric> &metrics)
{
    // Optionals keep an absent metric apart from a zero one: an `urgent` of 0 still gets its chip,
    // a missing one gets none.
    std::optional<double> urgent, late, done, total;
    for (const DadiEventMetric &metric : metrics) {
        // The two late keys add up, so `overdue` 2 and `late` 1 show as 3. For the other keys a
        // repeated metric overwrites the earlier value.
        if (metric.key == u"urgent")
            urgent = metric.value;
        else if (metric.key == u"overdue" || metric.key == u"late")
            late = late.value_or(0) + metric.value;
        else if (metric.key == u"done")
            done = metric.value;
        else if (metric.key == u"total")
            total = metric.value;
    }
    // Chips are appended in this fixed order, whatever order the metrics arrived in.
    QList<std::pair<const char *, QString>> chips;
    if (urgent)
        chips.append({"urgent_pending", numberText(*urgent)});
    if (late)
        chips.append({"overdue_items", numberText(*late)});
    if (done && total)
        chips.append({"items_done", numberText(*done) + u'/' + numberText(*total)});
    else if (done)
        chips.append({"items_done", numberText(*done)});
    return chips;
}

/// The events page's answer to `query`, or the text of its failure.
struct Fetched {
    // Set only when the request succeeded; callers test this and not `failure` to tell the two
    // outcomes apart.
    std::optional<kjson::Object> answer;
    QString failure;
};

// Errors end here as text, so the callers' load() methods need no try block and always get past
// their await to clear the loading state.
QCoro::Task<Fetched> fetch(kjson::Object query)
{
    Fetched fetched;
    try {
        QCoro::Task<kjson::Object> request = DadiNextApi::get(kEndpoint, std::move(query));
        fetched.answer = co_await std::move(request);
    } catch (...) {
        // std::current_exception() has to be read inside the handler; after it the exception is no
        // longer current.
        fetched.failure = workflowLoadFailureText(std::current_exception());
    }
    co_return fetched;
}

QScrollArea *scrollOf(QWidget *content)
{
    for (QWidget *up = content; up; up = up->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(up))
            return scroll;
    return nullptr;
}

} // namespace dadi_events

namespace dde = dadi_events;

// ---- DadiEventsScreen

DadiEventsScreen::DadiEventsScreen(std::optional<qint64> initialId, QWidget *parent)
    : KScreen(parent), m_initialId(initialId)
{
    setObjectName(QStringLiteral("DadiEventsScreen"));
    m_frame = kScreenFrame(this, QStringLiteral("dadi-events"));
    // The server's texts have not arrived yet, so the title comes from built-in translations until
    // render() can use `page_title`.
    m_frame.bar->setTitle(workflow::wt(QStringLiteral("Eventos"), QStringLiteral("イベント"),
                                       QStringLiteral("Events"), QStringLiteral("Mga event")));
    m_frame.showLoading();
}

QString DadiEventsScreen::c(const char *key) const
{
    return m_page.text(QString::fromLatin1(key));
}

QCoro::Task<void> DadiEventsScreen::load(KLoadTicket ticket)
{
    kjson::Object query;
    query["show"] = kjson::jstr(m_filter);
    QCoro::Task<dde::Fetched> fetching = dde::fetch(std::move(query));
    dde::Fetched fetched = co_await std::move(fetching);
    // The ticket is tested before any member is touched, because the wait may have outlasted this
    // load's right to update the screen.
    if (!ticket)
        co_return;
    std::optional<kjson::Object> &answer = fetched.answer;
    const QString &failure = fetched.failure;
    // From here on render() draws the page and not the loading frame, so a later reload leaves the
    // present list visible while it runs.
    m_loading = false;
    if (!answer) {
        // The last list stays; the failure shows above it with the retry.
        m_error = failure;
        render();
        co_return;
    }
    m_page = DadiEventsPage::fromJson(*answer);
    m_error.clear();
    render();
    // The flag is set before open(), because open() reloads on return and that load would
    // otherwise open the same event again. Ids below 1 are ignored, and a failed first load
    // returns earlier, so a successful retry still opens the event.
    if (m_initialId && *m_initialId >= 1 && !m_openedInitial) {
        m_openedInitial = true;
        kDetach(open(m_initialId), QStringLiteral("opening an event"));
    }
}

// Redraws at once so the chosen chip is checked without waiting for the server; the cards stay
// those of the previous filter until the reload answers.
void DadiEventsScreen::setFilter(const QString &filter)
{
    m_filter = filter;
    render();
    reload();
}

// Filters locally without a request. Only the card list is rebuilt, so the search field being
// typed in is not replaced under the user.
void DadiEventsScreen::setQuery(const QString &query)
{
    m_query = query;
    fillList();
}

QList<DadiEventRow> DadiEventsScreen::shownItems() const
{
    QList<DadiEventRow> out;
    for (const DadiEventRow &item : m_page.items)
        if (item.matches(m_query))
            out << item;
    return out;
}

// Waits for the pushed screen to close, then reloads whatever its result was, since the event may
// have changed there. A missing id is passed as 0, which the editor takes as a new event.
QCoro::Task<void> DadiEventsScreen::open(std::optional<qint64> id, bool edit)
{
    QPointer<DadiEventsScreen> guard(this);
    QWidget *screen = edit ? kMakeScreen(DadiEventEditArgs{id.value_or(0)})
                           : kMakeScreen(DadiEventDetailArgs{id.value_or(0)});
    QCoro::Task<QVariant> pushing = KNav::instance().push(screen);
    co_await std::move(pushing);
    // This screen can be destroyed while the other one is open, so the guard is tested before
    // reload() uses it.
    if (!guard)
        co_return;
    reload();
}

void DadiEventsScreen::render()
{
    const QString title = c("page_title");
    m_frame.bar->setTitle(
        !title.isEmpty() ? title
                         : workflow::wt(QStringLiteral("Eventos"), QStringLiteral("イベント"),
                                        QStringLiteral("Events"), QStringLiteral("Mga event")));
    if (m_loading) {
        m_frame.showLoading();
        return;
    }
    auto *body = new WorkflowBody;
    QList<QWidget *> actions;
    if (m_page.canCreate) {
        auto *add = new QPushButton(KIcons::named(QStringLiteral("add"), KTone::kWhite), c("add"));
        add->setObjectName(QStringLiteral("dadi-events-add"));
        connect(add, &QPushButton::clicked, this,
                [this] { kDetach(open(std::nullopt, true), QStringLiteral("adding an event")); });
        actions << add;
    }
    body->addChild(new WorkflowHero(c("page_title"), c("subtitle"), actions));

    auto *filters = new WorkflowCard;
    filters->setObjectName(QStringLiteral("dadi-events-filters"));
    auto *chipsRow = new QWidget;
    auto *chips = new KFlowLayout(chipsRow, KTheme::kSpaceS, KTheme::kSpaceS);
    for (const char *key : {"upcoming", "past", "all"}) {
        const QString filter = QString::fromLatin1(key);
        const double count = m_page.count(filter);
        // The key is put together per filter, for example `filter_past`. The temporary string
        // lives until the end of the full expression, so the pointer handed to c() stays valid
        // during the call.
        auto *chip = new QPushButton(c(("filter_" + std::string(key)).c_str()) +
                                     QStringLiteral(" · ") + dde::numberText(count));
        chip->setObjectName(QStringLiteral("dadi-events-filter-") + filter);
        chip->setProperty("kRole", QStringLiteral("chip"));
        chip->setCheckable(true);
        chip->setChecked(filter == m_filter);
        connect(chip, &QPushButton::clicked, this, [this, filter] { setFilter(filter); });
        chips->addWidget(chip);
    }
    filters->column()->addWidget(chipsRow);
    auto *search = new KSearchField(c("search"));
    search->setObjectName(QStringLiteral("dadi-events-search"));
    // The query is restored before the signal is connected, so refilling the field cannot run
    // setQuery() while the page is half built and m_listColumn still refers to the previous body.
    search->setText(m_query);
    connect(search, &KSearchField::changed, this, [this](const QString &text) { setQuery(text); });
    filters->column()->addWidget(search);
    body->addChild(filters);

    if (!m_error.isEmpty()) {
        auto *card = new WorkflowCard;
        card->setObjectName(QStringLiteral("dadi-events-error"));
        KKitLabel *line = kKitText(m_error, office_workflows_type::kDadiEventsScreenLineNormalPx,
                                   QFont::Normal, KRole::kDanger);
        line->setObjectName(QStringLiteral("dadi-events-error-text"));
        card->column()->addWidget(line);
        auto *retry = new QPushButton(c("reload"));
        retry->setObjectName(QStringLiteral("dadi-events-reload"));
        retry->setProperty("kind", QStringLiteral("text"));
        connect(retry, &QPushButton::clicked, this, [this] { reload(); });
        card->column()->addWidget(retry, 0, Qt::AlignLeft);
        body->addChild(card);
    }
    auto *listHost = new QWidget;
    m_listColumn = new QVBoxLayout(listHost);
    m_listColumn->setContentsMargins(0, 0, 0, 0);
    body->addChild(listHost);
    // The old list belongs to the previous body, so it is forgotten here; fillList() then adds a
    // new one without trying to dispose of the old.
    m_list = nullptr;
    fillList();
    m_frame.showContent(body);
}

void DadiEventsScreen::fillList()
{
    // A query can be set before the first render has created the column; the text is kept in
    // m_query and applied when render() calls this method.
    if (!m_listColumn)
        return;
    if (m_list) {
        // deleteLater() acts only once control is back in the event loop, so the old list is
        // hidden now; otherwise both lists would take up room in the layout.
        m_list->hide();
        m_list->deleteLater();
    }
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("dadi-events-list"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceM);
    // Tests the loaded rows, not the filtered ones: a search without matches leaves the column
    // blank and does not show this card.
    if (m_page.items.isEmpty()) {
        auto *card =
            new WorkflowCard(kKitText(c("empty_list"), office_workflows_type::kFillListCardNormalPx,
                                      QFont::Normal, KRole::kTextMuted));
        card->setObjectName(QStringLiteral("dadi-events-empty"));
        column->addWidget(card);
    }
    for (const DadiEventRow &item : shownItems())
        column->addWidget(eventCard(item));
    m_list = list;
    m_listColumn->addWidget(list);
}

QWidget *DadiEventsScreen::eventCard(const DadiEventRow &item)
{
    auto *card = new WorkflowCard;
    card->setObjectName(QStringLiteral("dadi-event-card"));
    card->setProperty("eventId", item.id);
    auto *head = new QHBoxLayout;
    head->setSpacing(KTheme::kSpaceS);
    head->addWidget(
        kKitText(item.title, office_workflows_type::kEventCardBoldPx, QFont::Bold, KRole::kText),
        1);
    const QString &status = item.statusLabel;
    if (!status.isEmpty())
        head->addWidget(kMetaChip({status, {}, KRole::kAccent}), 0, Qt::AlignTop);
    card->column()->addLayout(head);
    card->column()->addWidget(kKitText(item.city + QStringLiteral(" · ") + item.dates,
                                       office_workflows_type::kEventCardNormalPx, QFont::Normal,
                                       KRole::kTextMuted));
    card->column()->addWidget(kKitText(c("team") + QStringLiteral(": ") + item.owner,
                                       office_workflows_type::kEventCardNormalPx, QFont::Normal,
                                       KRole::kTextMuted));
    auto *metricRow = new QWidget;
    metricRow->setObjectName(QStringLiteral("dadi-event-metrics"));
    auto *flow = new KFlowLayout(metricRow, KTheme::kSpaceS, KTheme::kSpaceS);
    for (const auto &[caption, figure] : dde::metricChips(item.metrics)) {
        auto *chip = kMetaChip({c(caption) + QStringLiteral(": ") + figure, {}, std::nullopt});
        chip->setObjectName(QStringLiteral("dadi-event-metric"));
        flow->addWidget(chip);
    }
    card->column()->addWidget(metricRow);
    auto *details = new QPushButton(c("show_details"));
    details->setObjectName(QStringLiteral("dadi-event-details"));
    // The id is copied for the click handler because `item` refers to an element of the temporary
    // list from shownItems(), which is gone by the time of a click.
    const qint64 id = item.id;
    connect(details, &QPushButton::clicked, this,
            [this, id] { kDetach(open(id), QStringLiteral("opening an event")); });
    card->column()->addWidget(details, 0, Qt::AlignLeft);
    return card;
}

// ---- DadiEventEditScreen

DadiEventEditScreen::DadiEventEditScreen(std::optional<qint64> id, QWidget *parent)
    : KScreen(parent), m_id(id && *id >= 1 ? id : std::nullopt)
{
    // m_id holds a value only for ids of 1 or more; 0 and negative ids became empty in the
    // initializer. load() and writable() tell an existing event from a new one by that alone.
    setObjectName(QStringLiteral("DadiEventEditScreen"));
    m_frame = kScreenFrame(this, QStringLiteral("dadi-event-edit"));
    m_frame.showLoading();
}

QString DadiEventEditScreen::c(const char *key) const
{
    return m_page.text(QString::fromLatin1(key));
}

// One rule for the form fields, the save button and save() itself: nothing is writable during a
// save, and otherwise the server's edit right applies to an existing event and its create right to
// a new one.
bool DadiEventEditScreen::writable() const
{
    if (m_saving)
        return false;
    return m_id ? m_page.canEdit : m_page.canCreate;
}

QCoro::Task<void> DadiEventEditScreen::load(KLoadTicket ticket)
{
    // Loaded once: a reload (F5, the pull gesture) would throw the typed values away.
    if (!m_loading)
        co_return;
    kjson::Object query;
    if (m_id) {
        query["id"] = *m_id;
        query["edit"] = 1;
    } else {
        query["new"] = 1;
    }
    QCoro::Task<dde::Fetched> fetching = dde::fetch(std::move(query));
    dde::Fetched fetched = co_await std::move(fetching);
    if (!ticket)
        co_return;
    std::optional<kjson::Object> &answer = fetched.answer;
    const QString &failure = fetched.failure;
    m_loading = false;
    if (answer) {
        m_page = DadiEventEditPage::fromJson(*answer);
        // The form starts from the schema's defaults without setting m_dirty, so leaving an
        // untouched editor asks nothing.
        m_values = workflow::formDefaults(m_page.schema);
    } else {
        m_error = failure;
    }
    render();
}

void DadiEventEditScreen::showEvent(QShowEvent *event)
{
    KScreen::showEvent(event);
    QPointer<DadiEventEditScreen> self(this);
    // The handler returns true when it has dealt with the back action and false to let the page
    // close. During a save it swallows the action, so the page stays until the outcome is known;
    // with unsaved changes it starts the question and holds the page meanwhile. The QPointer
    // covers a call after the screen is gone.
    kSetPageBackHandler(this, [self] {
        if (!self)
            return false;
        if (self->m_saving)
            return true;
        if (!self->m_dirty)
            return false;
        kDetach(self->askLeave(), QStringLiteral("leaving the event editor"));
        return true;
    });
}

QCoro::Task<void> DadiEventEditScreen::askLeave()
{
    // Pressing back again while the question is open must not stack a second dialog.
    if (m_asking)
        co_return;
    QPointer<DadiEventEditScreen> guard(this);
    m_asking = true;
    QCoro::Task<bool> asking =
        workflowConfirm(this, c("cf_leave_btn"), c("cf_leave_msg"), c("cf_leave_title"));
    const bool leave = co_await std::move(asking);
    if (!guard)
        co_return;
    m_asking = false;
    // m_saving is read again after the wait, so a save that began in the meantime keeps the page
    // open.
    if (!leave || m_saving)
        co_return;
    // Cleared before pop(), so the back handler would no longer hold the page with another
    // question.
    m_dirty = false;
    if (KNavigator *navigator = KNavigator::of(this))
        navigator->pop();
}

void DadiEventEditScreen::render()
{
    m_frame.bar->setTitle(c("edit_event"));
    if (m_loading) {
        m_frame.showLoading();
        return;
    }
    auto *body = new WorkflowBody;
    // A failed load shows only its message. m_form and m_save are not created on this path, which
    // is why applyForm(), refreshSave() and save() test them first.
    if (!m_error.isEmpty()) {
        KKitLabel *line = kKitText(m_error, office_workflows_type::kDadiEventEditScreenLineNormalPx,
                                   QFont::Normal, KRole::kDanger);
        line->setObjectName(QStringLiteral("dadi-event-edit-error"));
        body->addChild(new WorkflowCard(line));
        m_frame.showContent(body);
        return;
    }
    body->addChild(new WorkflowHero(c("edit_event"), c("form_hint")));
    m_form = new NativeFormFields;
    // Each change replaces the whole value record, marks the editor dirty and hands the record
    // back to the form through applyForm().
    m_form->setOnChanged([this](const kjson::Object &record) {
        m_values = record;
        m_dirty = true;
        applyForm();
    });
    auto *formCard = new WorkflowCard(m_form);
    formCard->setObjectName(QStringLiteral("dadi-event-edit-form"));
    body->addChild(formCard);
    auto *saveCard = new WorkflowCard;
    saveCard->column()->addWidget(kKitText(c("form_more"),
                                           office_workflows_type::kDadiEventEditScreenNormalPx,
                                           QFont::Normal, KRole::kTextMuted));
    m_save = new QPushButton;
    m_save->setObjectName(QStringLiteral("dadi-event-save"));
    connect(m_save, &QPushButton::clicked, this,
            [this] { kDetach(save(), QStringLiteral("saving an event")); });
    saveCard->column()->addWidget(m_save, 0, Qt::AlignLeft);
    body->addChild(saveCard);
    // The button was created without caption, icon or enabled state; this call fills both it and
    // the form before they are shown.
    applyForm();
    m_frame.showContent(body);
}

void DadiEventEditScreen::applyForm()
{
    if (m_form)
        m_form->setForm(QStringLiteral("event-edit"), m_page.schema, m_values, writable());
    refreshSave();
}

void DadiEventEditScreen::refreshSave()
{
    if (!m_save)
        return;
    m_save->setText(m_saving ? c("saving") : c("saved"));
    m_save->setIcon(KIcons::named(
        m_saving ? QStringLiteral("hourglass_top") : QStringLiteral("save"), KTone::kWhite));
    m_save->setEnabled(writable());
}

// Checks the form, then the date order, then builds the payload; a failure at any of these steps
// returns before m_saving is set and before anything is sent.
QCoro::Task<void> DadiEventEditScreen::save()
{
    if (!m_form || !writable())
        co_return;
    QPointer<DadiEventEditScreen> guard(this);
    if (!m_form->validate())
        co_return;
    const QString start = kjson::str(m_values, "start_date");
    const QString end = kjson::str(m_values, "end_date");
    // The dates are compared as text, which matches calendar order for year-first, zero-padded
    // dates: "2025-03-09" sorts before "2025-03-10". Equal dates pass, so a one-day event is
    // accepted, while an empty end after a filled start is refused.
    if (end < start) {
        workflowError(this, c("end_before_start"));
        co_return;
    }
    workflow::EventPayloadError problem = workflow::EventPayloadError::None;
    kjson::Object payload =
        workflow::eventFormPayload(m_page.record, m_values, workflow::sessionLang(), &problem);
    // Every payload problem gets the same general message, and the typed values stay in the form.
    if (problem != workflow::EventPayloadError::None) {
        workflowError(this, S::t(QStringLiteral("common_error")));
        co_return;
    }
    // Set before applyForm(), which reads it through writable() to lock the fields and the button.
    // It also turns away a second save() and holds the back action.
    m_saving = true;
    applyForm();
    QCoro::Task<kjson::Object> request = DadiNextApi::post(dde::kEndpoint, std::move(payload));
    // kAttempt delivers a failed request as an outcome, so the lines below run either way and
    // m_saving is reset.
    const KOutcome<kjson::Object> saved = co_await kAttempt(std::move(request));
    if (!guard)
        co_return;
    m_saving = false;
    // m_saving is already false here, so applyForm() unlocks the form with the typed values
    // intact. m_dirty is left alone, and leaving still asks.
    if (!saved) {
        workflowError(this, saved.failure());
        applyForm();
        co_return;
    }
    m_dirty = false;
    if (KNavigator *navigator = KNavigator::of(this))
        navigator->pop(QVariant(true));
}
