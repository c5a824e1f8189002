/*
 * Shows one event by its id and lets an allowed user change its checklist and print its documents.
 * load() fetches the page answer into m_page and render() builds a new body from it together with
 * m_phase, m_busy and m_error, so handlers change those members and call render() instead of
 * touching widgets. Row changes run from a click through a question or a dialog to save(), which
 * posts and then loads the page again. m_busy stays set from the post until that load has ended,
 * so one change runs at a time. The methods here are coroutines, and the screen may be destroyed
 * while one waits, hence the QPointer guards tested after a wait.
 */
#include "screens/office_workflows/dadi_event_detail_screen.h"
#include "core/json_read.h"

#include "core/api_error.h"
#include "core/attempt.h"
#include "core/detach.h"
#include "dadi/dadi.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/office_workflows/model/event_sheet.h"
#include "screens/office_workflows/model/office_workflows_args.h"
#include "screens/office_workflows/native_record_dialog.h"
#include "screens/office_workflows/office_workflows.h"
#include "screens/office_workflows/office_workflows_style.h"
#include "screens/office_workflows/office_workflows_type.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRandomGenerator>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace dadi_event_detail {

// One endpoint serves both directions: fetch() reads the page from it, while save() and the sheet
// branch of print() post changes to it.
const QString kEndpoint = QStringLiteral("dadi_events");

/// The event page's answer, or the text of its failure.
struct Fetched {
    // Empty exactly when the request threw; load() tests this field, not the failure text, to tell
    // the two outcomes apart.
    std::optional<kjson::Object> answer;
    QString failure;
};

// Turns a thrown request error into a value, so load() has one straight path and the failure ends
// up as text on the page.
QCoro::Task<Fetched> fetch(kjson::Object query)
{
    Fetched fetched;
    try {
        QCoro::Task<kjson::Object> request = DadiNextApi::get(kEndpoint, std::move(query));
        // The wait has to sit inside the try block, because a failure inside the request's
        // coroutine is thrown again here, where its result is taken.
        fetched.answer = co_await std::move(request);
    } catch (...) {
        fetched.failure = workflowLoadFailureText(std::current_exception());
    }
    co_return fetched;
}

/// What a row dialog's save gives once its page has gone.
QCoro::Task<bool> refused()
{
    // The onSave handler in editItem() picks between two calls in one expression, so the refusal
    // must be a task of bool as saveRow() gives, not a plain bool.
    co_return false;
}

/// A row id of this computer: the time in microseconds and a random number below 2^30 from the
/// system's secure source.
QString newRowId()
{
    const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    // bounded() excludes its argument, so the random part runs from 0 to 1073741823. It tells
    // apart rows made within the same microsecond.
    return workflow::eventRowId(micros, QRandomGenerator::system()->bounded(1u << 30));
}

// Gives a button without a parent; printPart() puts it into its row and decides whether it is
// enabled.
QPushButton *outlined(const QString &label, const QString &icon, const QString &name)
{
    auto *button = new QPushButton(KIcons::named(icon, KRole::kAccent), label);
    button->setObjectName(name);
    button->setProperty("kind", QStringLiteral("outlined"));
    return button;
}

} // namespace dadi_event_detail

namespace ded = dadi_event_detail;

// Builds the frame in its loading state and sends no request; load() does that. The frame must
// exist before the first render(), which writes to its bar.
DadiEventDetailScreen::DadiEventDetailScreen(qint64 id, QWidget *parent) : KScreen(parent), m_id(id)
{
    setObjectName(QStringLiteral("DadiEventDetailScreen"));
    m_frame = kScreenFrame(this, QStringLiteral("dadi-event"));
    m_frame.showLoading();
}

// The page's wording arrives with the server's answer, so the texts come from m_page and may
// change whenever load() replaces it.
QString DadiEventDetailScreen::c(const char *key) const
{
    return m_page.text(QString::fromLatin1(key));
}

// The right comes from the last answer that loaded. The parts use it to leave out or disable
// controls, and the changing methods test it again, since a reload can alter it while a question
// or dialog is open.
bool DadiEventDetailScreen::canEdit() const
{
    return m_page.canEdit;
}

// Gives the rows of the record as it is now, not filtered by phase. A list to be posted must start
// from the full rows, as saveRow() does: starting from shownRows() would leave out the rows of
// other phases.
QList<kjson::Object> DadiEventDetailScreen::rows() const
{
    return workflow::eventRows(record());
}

// For display only: the rows cut down to the chosen phase.
QList<kjson::Object> DadiEventDetailScreen::shownRows() const
{
    return workflow::shownEventRows(rows(), m_phase);
}

QString DadiEventDetailScreen::title() const
{
    return workflow::eventText(m_page.document, QStringLiteral("title"), workflow::sessionLang());
}

// Asks for the event, takes over the answer and draws it. A failure is not thrown to whoever waits
// for the load; it ends in m_error and the error card.
QCoro::Task<void> DadiEventDetailScreen::load(KLoadTicket ticket)
{
    kjson::Object query;
    query["id"] = m_id;
    // The first load has no phase yet and sends the id alone; the phase the server answers with is
    // then adopted below. Later loads send the chosen one, so a reload after a change asks for the
    // phase the user was on.
    if (!m_phase.isEmpty())
        query["phase"] = kjson::jstr(m_phase);
    QCoro::Task<ded::Fetched> fetching = ded::fetch(std::move(query));
    ded::Fetched fetched = co_await std::move(fetching);
    // A newer load (a retry racing the reload after a change) supersedes this one.
    if (!ticket)
        co_return;
    // Cleared on success and failure alike, since render() shows nothing but the loading state
    // while it is set. load() does not set it again, so during a reload the earlier page stays on
    // screen.
    m_loading = false;
    if (!fetched.answer) {
        // m_page and m_phase keep their earlier values here, so the title and the wording survive
        // a failed reload while the error card takes the place of the parts.
        m_error = fetched.failure;
        render();
        co_return;
    }
    m_page = DadiEventDetailPage::fromJson(*fetched.answer);
    // The server's phase wins over the one asked for, which keeps the checked chip and the
    // filtered rows in step with the answer.
    m_phase = m_page.phase;
    m_error.clear();
    render();
}

// Sends no request: the rows are filtered again from the loaded record, and the new phase goes out
// with the next load or print. Drawing again also matters when the current chip is clicked,
// because a checkable button unchecks itself on that click.
void DadiEventDetailScreen::choosePhase(const QString &phase)
{
    m_phase = phase;
    render();
}

// The common way for row changes to reach the server: post, reload, release. The result tells
// whether the server took the change, so it is true even when the reload after it fails; that
// failure shows as the page's error card.
QCoro::Task<bool> DadiEventDetailScreen::save(kjson::Object payload)
{
    // Callers have tested this already, but they waited for an answer or a dialog since, and
    // another change may have started in the meantime.
    if (m_busy || !canEdit())
        co_return false;
    QPointer<DadiEventDetailScreen> guard(this);
    m_busy = true;
    render();
    QCoro::Task<kjson::Object> posting = DadiNextApi::post(ded::kEndpoint, std::move(payload));
    const KOutcome<kjson::Object> posted = co_await kAttempt(std::move(posting));
    // With the screen gone there is nothing left to reload or draw, yet the caller still learns
    // how the post ended.
    if (!guard)
        co_return posted.ok();
    if (!posted) {
        workflowError(this, posted.failure());
        // Without a reload no other step would release the page, so the flag is cleared and the
        // controls are drawn enabled again.
        m_busy = false;
        render();
        co_return false;
    }
    // Still busy while this runs, so the next change is built on the reloaded record and not on
    // the one just replaced.
    QCoro::Task<void> reloading = reloadAndWait();
    co_await std::move(reloading);
    if (!guard)
        co_return true;
    // load() has already drawn the new page, but with m_busy set and its controls disabled. This
    // second render enables them.
    m_busy = false;
    render();
    co_return true;
}

// Asks before flipping a row between done and open. The row's own state picks the question: a done
// row gets the reopen texts, an open one the complete texts.
QCoro::Task<void> DadiEventDetailScreen::toggle(kjson::Object row)
{
    if (m_busy || !canEdit())
        co_return;
    QPointer<DadiEventDetailScreen> guard(this);
    const bool done = workflow::eventRowLook(row).done;
    QCoro::Task<bool> asking =
        done ? workflowConfirm(this, c("cf_reopen_btn"), c("cf_reopen_msg"), c("cf_reopen_title"))
             : workflowConfirm(this, c("cf_complete_btn"), c("cf_complete_msg"),
                               c("cf_complete_title"));
    const bool confirmed = co_await std::move(asking);
    if (!guard || !confirmed)
        co_return;
    // The record is read after the question, not before it, so a reload that came in while the
    // user was deciding is taken into account.
    QCoro::Task<bool> saving = save(workflow::eventRowToggle(record(), row));
    [[maybe_unused]] const bool saved = co_await std::move(saving);
}

// Posts the record's rows without this one, after a confirmation. The row is matched by its id, as
// the copy held by the button may be older than the current record.
QCoro::Task<void> DadiEventDetailScreen::remove(kjson::Object row)
{
    if (m_busy || !canEdit())
        co_return;
    QPointer<DadiEventDetailScreen> guard(this);
    QCoro::Task<bool> asking =
        workflowConfirm(this, c("remove"), c("delete_msg"), c("cf_remove_row_title"));
    const bool confirmed = co_await std::move(asking);
    if (!guard || !confirmed)
        co_return;
    // Copied once, so the kept rows and the payload around them come from the same state of the
    // record.
    const kjson::Object current = record();
    const QList<kjson::Object> kept =
        workflow::eventRowsWithout(workflow::eventRows(current), workflow::eventRowLook(row).id);
    QCoro::Task<bool> saving = save(workflow::eventRowsPayload(current, kept));
    [[maybe_unused]] const bool saved = co_await std::move(saving);
}

// Opens the row dialog; no row means a new one, which also switches the title from the edit text
// to the add text. The current phase goes into the dialog's starting values.
QCoro::Task<void> DadiEventDetailScreen::editItem(std::optional<kjson::Object> row)
{
    if (m_busy || !canEdit())
        co_return;
    QPointer<DadiEventDetailScreen> guard(this);
    NativeRecordDialog::Setup setup;
    setup.title = row ? c("edit_item") : c("add");
    setup.fields = m_page.itemSchema;
    setup.values = workflow::eventRowDialogValues(row, m_phase);
    // The dialog may still call this after the page has gone, so it holds the guard instead of a
    // bare pointer, and its own copy of the row. A vanished page answers false.
    setup.onSave = [guard, row](kjson::Object working) {
        return guard ? guard->saveRow(row, std::move(working)) : ded::refused();
    };
    // The dialog's own record is not needed: a saved row shows through the reloaded page.
    QCoro::Task<std::optional<kjson::Object>> editing =
        NativeRecordDialog::open(this, std::move(setup));
    [[maybe_unused]] const std::optional<kjson::Object> done = co_await std::move(editing);
}

// Called by the dialog on save. False means the row was not stored: a rule was broken, or save()
// refused or failed. The two rule checks show their message and stop before anything is posted.
QCoro::Task<bool> DadiEventDetailScreen::saveRow(std::optional<kjson::Object> row,
                                                 kjson::Object working)
{
    const workflow::EventRowEdit edit =
        workflow::eventRowFromDialog(row, working, workflow::sessionLang(), ded::newRowId);
    if (edit.problem == workflow::EventRowProblem::UntilBefore) {
        workflowError(this, c("until_before"));
        co_return false;
    }
    if (edit.problem == workflow::EventRowProblem::NoTitle) {
        workflowError(this, c("i18n_required"));
        co_return false;
    }
    // Read at the moment of saving, because the dialog may have been open across a reload.
    const kjson::Object current = record();
    kjson::Object payload =
        workflow::eventRowsPayload(current, workflow::eventRowsWith(rows(), edit.row));
    QCoro::Task<bool> saving = save(std::move(payload));
    // No member is touched after this wait, so no guard is needed here.
    const bool saved = co_await std::move(saving);
    co_return saved;
}

// Opens the print dialog for one document. Three kinds go straight there with the id and phase;
// the event sheet first has the server prepare its sheets, which runs post, reload, release and
// only then the dialog.
QCoro::Task<void> DadiEventDetailScreen::print(QString kind)
{
    if (m_busy)
        co_return;
    QPointer<DadiEventDetailScreen> guard(this);
    // Filled before any wait, so the printed phase is the same one posted below even if the reload
    // changes m_phase.
    DadiPairs params{{QStringLiteral("id"), QString::number(m_id)},
                     {QStringLiteral("phase"), m_phase}};
    if (kind == u"event_sheet") {
        if (!canEdit())
            co_return;
        // Preparing the sheets changes the event (the server raises its revision): it runs as
        // any other change, busy until the event has loaded again.
        m_busy = true;
        render();
        kjson::Object body;
        body["action"] = "sheet";
        body["id"] = m_id;
        body["phase"] = kjson::jstr(m_phase);
        QCoro::Task<kjson::Object> posting = DadiNextApi::post(ded::kEndpoint, std::move(body));
        const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(posting));
        if (!guard)
            co_return;
        if (!answer) {
            workflowError(this, answer.failure());
            m_busy = false;
            render();
            co_return;
        }
        QCoro::Task<void> reloading = reloadAndWait();
        co_await std::move(reloading);
        if (!guard)
            co_return;
        m_busy = false;
        render();
        // The list comes from the answer to the post, kept across the reload, not from the
        // reloaded page. An empty list shows a message and opens no dialog.
        const QString sheets = workflow::EventSheetAnswer::fromJson(*answer).sheets;
        if (sheets.isEmpty()) {
            workflowError(this, c("empty_sheet"));
            co_return;
        }
        params.append({QStringLiteral("sheets"), sheets});
    }
    // Preparing sheets can take a while and the user may have moved to another page by then; in
    // that case no dialog opens over it.
    if (!isVisible())
        co_return;
    QCoro::Task<bool> printing = DadiPrint::dialog(this, kind, params, title());
    [[maybe_unused]] const bool printed = co_await std::move(printing);
}

// Opens the edit page and waits until it closes. What it returns is ignored and the event is
// loaded again in any case, so a visit without changes costs one request.
QCoro::Task<void> DadiEventDetailScreen::editEvent()
{
    if (m_busy)
        co_return;
    QPointer<DadiEventDetailScreen> guard(this);
    QCoro::Task<QVariant> pushing = kPushScreen(DadiEventEditArgs{m_id});
    co_await std::move(pushing);
    if (!guard)
        co_return;
    reload();
}

// ---- the page

void DadiEventDetailScreen::render()
{
    // Set before the branches below, so the bar follows the document in each state. The branches
    // have an order: loading, then a failure, then a missing event, then the page itself.
    m_frame.bar->setTitle(title());
    if (m_loading) {
        m_frame.showLoading();
        return;
    }
    // The body is built anew each time and nothing is carried over from the old widgets, so
    // whatever must survive a redraw has to live in a member.
    auto *body = new WorkflowBody;
    if (!m_error.isEmpty()) {
        auto *card = new WorkflowCard;
        card->setObjectName(QStringLiteral("dadi-event-error"));
        KKitLabel *line =
            kKitText(m_error, office_workflows_type::kDadiEventDetailScreenLineNormalPx,
                     QFont::Normal, KRole::kDanger);
        line->setObjectName(QStringLiteral("dadi-event-error-text"));
        card->column()->addWidget(line);
        auto *retry = new QPushButton(c("reload"));
        retry->setObjectName(QStringLiteral("dadi-event-reload"));
        retry->setProperty("kind", QStringLiteral("text"));
        connect(retry, &QPushButton::clicked, this, [this] { reload(); });
        card->column()->addWidget(retry, 0, Qt::AlignLeft);
        body->addChild(card);
        m_frame.showContent(body);
        return;
    }
    // A successful answer that says there is no such event. It is not an error, so the card offers
    // no retry.
    if (m_page.notFound) {
        auto *card = new WorkflowCard(
            kKitText(c("not_found"), office_workflows_type::kDadiEventDetailScreenCardNormalPx,
                     QFont::Normal, KRole::kText));
        card->setObjectName(QStringLiteral("dadi-event-not-found"));
        body->addChild(card);
        m_frame.showContent(body);
        return;
    }
    body->addChild(headerPart());
    body->addChild(eventPart());
    body->addChild(printPart());
    body->addChild(sheetPart());
    m_frame.showContent(body);
}

QWidget *DadiEventDetailScreen::headerPart()
{
    const QString subtitle = m_page.city + QStringLiteral(" · ") + m_page.startDate +
                             QStringLiteral(" — ") + m_page.endDate;
    // Stays empty for a reader without the edit right, which leaves the header without buttons.
    QList<QWidget *> actions;
    if (canEdit()) {
        auto *edit =
            new QPushButton(KIcons::named(QStringLiteral("edit"), KRole::kAccent), c("edit_event"));
        edit->setObjectName(QStringLiteral("dadi-event-edit"));
        edit->setProperty("kind", QStringLiteral("outlined"));
        edit->setEnabled(!m_busy);
        connect(edit, &QPushButton::clicked, this,
                [this] { kDetach(editEvent(), QStringLiteral("editing an event")); });
        actions << edit;
    }
    auto *hero = new WorkflowHero(title(), subtitle, actions);
    hero->setObjectName(QStringLiteral("dadi-event-hero"));
    return hero;
}

QWidget *DadiEventDetailScreen::eventPart()
{
    auto *card = new WorkflowCard;
    card->setObjectName(QStringLiteral("dadi-event-texts"));
    const kjson::Object &document = m_page.document;
    const QString lang = workflow::sessionLang();
    for (const char *key : {"type", "venue", "notes"}) {
        const QString line = workflow::eventText(document, QString::fromLatin1(key), lang);
        // An empty text gets no label, so the card shows no blank line for it.
        if (line.isEmpty())
            continue;
        KKitLabel *label = kKitText(line, office_workflows_type::kEventPartLabelNormalPx,
                                    QFont::Normal, KRole::kTextBody);
        label->setObjectName(QStringLiteral("dadi-event-text-") + QString::fromLatin1(key));
        card->column()->addWidget(label);
    }
    auto *chipsRow = new QWidget;
    chipsRow->setObjectName(QStringLiteral("dadi-event-phases"));
    auto *chips = new KFlowLayout(chipsRow, KTheme::kSpaceS, KTheme::kSpaceS);
    for (const DadiEventPhase &phase : m_page.phases) {
        // The click handler needs its own copy: the loop variable refers into m_page.phases, which
        // the next load replaces.
        const QString value = phase.value;
        auto *chip = new QPushButton(phase.label);
        chip->setObjectName(QStringLiteral("dadi-event-phase-") + value);
        chip->setProperty("kRole", QStringLiteral("chip"));
        chip->setCheckable(true);
        // The check mark is derived from m_phase alone; if no phase has that value, no chip is
        // checked.
        chip->setChecked(value == m_phase);
        connect(chip, &QPushButton::clicked, this, [this, value] { choosePhase(value); });
        chips->addWidget(chip);
    }
    card->column()->addWidget(chipsRow);
    return card;
}

QWidget *DadiEventDetailScreen::printPart()
{
    auto *card = new WorkflowCard;
    card->setObjectName(QStringLiteral("dadi-event-print"));
    card->column()->addWidget(kKitText(c("print_title"), office_workflows_type::kPrintPartBoldPx,
                                       QFont::Bold, KRole::kText));
    card->column()->addWidget(kKitText(c("print_hint"), office_workflows_type::kPrintPartNormalPx,
                                       QFont::Normal, KRole::kTextMuted));
    auto *buttonsRow = new QWidget;
    auto *buttons = new KFlowLayout(buttonsRow, KTheme::kSpaceS, KTheme::kSpaceS);
    // The first text is the kind print() tests and passes on, and also the end of the button's
    // object name. The second is the key of its label.
    const struct {
        const char *kind;
        const char *label;
    } documents[] = {{"event_runsheet", "doc_runsheet"},
                     {"event_planner", "doc_planner"},
                     {"event_load", "doc_load"},
                     {"event_sheet", "doc_sheet"}};
    for (const auto &document : documents) {
        const QString kind = QString::fromLatin1(document.kind);
        QPushButton *button = ded::outlined(c(document.label), QStringLiteral("print"),
                                            QStringLiteral("dadi-event-print-") + kind);
        // A reader who may not edit gets three enabled buttons and a disabled sheet button,
        // because preparing sheets changes the event. An editor gets all four, and while a change
        // runs none is enabled.
        button->setEnabled(!m_busy && (kind != u"event_sheet" || canEdit()));
        connect(button, &QPushButton::clicked, this,
                [this, kind] { kDetach(print(kind), QStringLiteral("printing an event")); });
        buttons->addWidget(button);
    }
    card->column()->addWidget(buttonsRow);
    return card;
}

// Draws the checklist of the chosen phase: the heading, an add button for editors, then one box
// per row or a line saying there are none.
QWidget *DadiEventDetailScreen::sheetPart()
{
    auto *card = new WorkflowCard;
    card->setObjectName(QStringLiteral("dadi-event-sheet"));
    auto *head = new QHBoxLayout;
    head->setSpacing(KTheme::kSpaceS);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(KTheme::kSpaceXs);
    texts->addWidget(kKitText(c("checklist_title"), office_workflows_type::kSheetPartBoldPx,
                              QFont::Bold, KRole::kText));
    KKitLabel *hint =
        kKitText(canEdit() ? c("checklist_hint") : c("checklist_readonly"),
                 office_workflows_type::kSheetPartHintNormalPx, QFont::Normal, KRole::kTextMuted);
    hint->setObjectName(QStringLiteral("dadi-event-sheet-hint"));
    texts->addWidget(hint);
    // The stretch gives the texts all spare width and so keeps the add button at the right edge.
    head->addLayout(texts, 1);
    if (canEdit()) {
        auto *add = new QPushButton(KIcons::named(QStringLiteral("add"), KTone::kWhite), c("add"));
        add->setObjectName(QStringLiteral("dadi-event-add"));
        add->setEnabled(!m_busy);
        connect(add, &QPushButton::clicked, this,
                [this] { kDetach(editItem(std::nullopt), QStringLiteral("adding a row")); });
        head->addWidget(add, 0, Qt::AlignTop | Qt::AlignRight);
    }
    card->column()->addLayout(head);
    const QList<kjson::Object> shown = shownRows();
    if (shown.isEmpty()) {
        KKitLabel *empty =
            kKitText(c("no_items_phase"), office_workflows_type::kSheetPartEmptyNormalPx,
                     QFont::Normal, KRole::kTextMuted);
        empty->setObjectName(QStringLiteral("dadi-event-sheet-empty"));
        card->column()->addWidget(empty);
    }
    for (const kjson::Object &row : shown)
        card->column()->addWidget(rowBox(row));
    return card;
}

QWidget *DadiEventDetailScreen::rowBox(const kjson::Object &row)
{
    const workflow::EventRowLook look = workflow::eventRowLook(row);
    const bool urgent = look.urgent;
    const bool done = look.done;
    // Two conditions with different effects: canEdit() alone decides whether the edit and remove
    // buttons exist, while this one decides whether the controls respond. A reader still sees the
    // tick box, but disabled.
    const bool editable = canEdit() && !m_busy;
    auto *box = new KPaintedBox(urgent ? event_style::kUrgentRow : KRole::kSurface, KRole::kDivider,
                                1, KTheme::kRadiusSmall);
    box->setObjectName(QStringLiteral("dadi-event-row"));
    box->setProperty("rowId", look.id);
    box->setProperty("urgent", urgent);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceS, KTheme::kSpaceS, KTheme::kSpaceS);
    line->setSpacing(KTheme::kSpaceS);

    auto *check = new QCheckBox;
    check->setObjectName(QStringLiteral("dadi-event-row-check"));
    check->setChecked(done);
    check->setEnabled(editable);
    // The box follows the reloaded page only: a click asks first and changes nothing itself.
    connect(check, &QCheckBox::clicked, this, [this, check, done, row] {
        // Qt has already flipped the box when clicked arrives, so it is set back to the row's
        // state. setChecked() does not emit clicked, so this does not call the handler again.
        check->setChecked(done);
        kDetach(toggle(row), QStringLiteral("ticking a row"));
    });
    line->addWidget(check, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString lang = workflow::sessionLang();
    KKitLabel *heading = kKitText(workflow::eventText(row, QStringLiteral("title"), lang),
                                  office_workflows_type::kRowBoxHeadingBoldPx, QFont::Bold,
                                  done ? KRole::kTextMuted : KRole::kText);
    heading->setObjectName(QStringLiteral("dadi-event-row-title"));
    if (done) {
        // font() gives a read-only reference, so the strike-out is set on a copy that is then
        // handed back to the label.
        QFont struck = heading->font();
        struck.setStrikeOut(true);
        heading->setFont(struck);
    }
    texts->addWidget(heading);
    const QString kindLabel = m_page.kindLabel(look.kind);
    // Trimming covers a missing half: "08:00" with no end gives "08:00 " and then "08:00". With
    // both missing, the single space becomes empty and the time is left out below.
    const QString times = (look.when + QStringLiteral(" ") + look.until).trimmed();
    QStringList meta;
    if (!times.isEmpty())
        meta << times;
    if (!kindLabel.isEmpty())
        meta << kindLabel;
    // Joining a list puts the separator in only when both entries are there: "08:00 10:00 · Load"
    // with a time and a kind, "Load" with a kind alone, and no label with neither.
    if (!meta.isEmpty()) {
        KKitLabel *when =
            kKitText(meta.join(QStringLiteral(" · ")), office_workflows_type::kRowBoxWhenNormalPx,
                     QFont::Normal, KRole::kTextMuted);
        when->setObjectName(QStringLiteral("dadi-event-row-meta"));
        texts->addWidget(when);
    }
    const QString details = workflow::eventText(row, QStringLiteral("details"), lang);
    if (!details.isEmpty()) {
        KKitLabel *more = kKitText(details, office_workflows_type::kRowBoxMoreNormalPx,
                                   QFont::Normal, KRole::kTextBody);
        more->setObjectName(QStringLiteral("dadi-event-row-details"));
        texts->addWidget(more);
    }
    line->addLayout(texts, 1);

    if (canEdit()) {
        auto *edit = new QToolButton;
        edit->setObjectName(QStringLiteral("dadi-event-row-edit"));
        edit->setIcon(KIcons::named(QStringLiteral("edit"), KRole::kTextSecondary));
        // Qt shows a tooltip that looks like HTML as rich text; escaping keeps a "<" in the
        // wording from being read as a tag.
        edit->setToolTip(c("edit_item").toHtmlEscaped());
        edit->setAutoRaise(true);
        edit->setEnabled(editable);
        connect(edit, &QToolButton::clicked, this,
                [this, row] { kDetach(editItem(row), QStringLiteral("editing a row")); });
        line->addWidget(edit, 0, Qt::AlignTop);
        auto *drop = new QToolButton;
        drop->setObjectName(QStringLiteral("dadi-event-row-remove"));
        drop->setIcon(KIcons::named(QStringLiteral("delete"), KRole::kDanger));
        drop->setToolTip(c("remove").toHtmlEscaped());
        drop->setAutoRaise(true);
        drop->setEnabled(editable);
        // The handler owns a copy of the row, so it does not depend on the list sheetPart() looped
        // over, which is gone by the time of a click.
        connect(drop, &QToolButton::clicked, this,
                [this, row] { kDetach(remove(row), QStringLiteral("removing a row")); });
        line->addWidget(drop, 0, Qt::AlignTop);
    }
    return box;
}
