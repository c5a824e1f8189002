/*
 * Builds, loads and submits a form whose contents follow a page fetched from the server. A choice
 * changes a member and redraw() rebuilds the view from the members and the held page; where the
 * offer depends on the choice, reload() leads through load(), fetch() and apply() back to
 * redraw(). submit() posts requestBody() and, if the server refuses, waits in m_loadWaiters until
 * a fresh load has ended. The text inputs are created once and moved from view to view, so their
 * text survives a rebuild. Coroutines check a ticket or a QPointer after a wait before they touch
 * the screen.
 */
#include "screens/requests/attendance_request_form.h"
#include "screens/requests/requests.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/error_hook.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/requests/model/endpoints.h"
#include "screens/requests/model/requests_args.h"
#include "screens/requests/requests_type.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a text area that stays hidden until a view takes it in. Its height is bounded by line
// counts: with a line spacing of 20, 2 to 4 lines give 56 to 96 pixels (20 * 2 + 16 and 20 * 4 +
// 16).
QPlainTextEdit *textArea(const char *key, int minLines, int maxLines, QWidget *parent)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(QString::fromLatin1(key));
    // Without this the Tab key would type a tab character instead of moving to the next field.
    edit->setTabChangesFocus(true);
    const int line = edit->fontMetrics().lineSpacing();
    edit->setMinimumHeight(line * minLines + 16);
    edit->setMaximumHeight(line * maxLines + 16);
    edit->hide();
    return edit;
}

QLineEdit *lineInput(const char *key, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(key));
    edit->hide();
    return edit;
}

} // namespace

// Stores what the opener chose and builds the lasting parts: inputs, bar and stack. Nothing is
// fetched here, so the fields of the kind appear only with the first redraw() that has a page.
AttendanceRequestFormScreen::AttendanceRequestFormScreen(QString date, QString kind,
                                                         QString attendanceType, int presetDuration,
                                                         QWidget *parent)
    : KScreen(parent), m_kind(std::move(kind)), m_date(std::move(date)),
      m_type(std::move(attendanceType)), m_leaveMinutes(presetDuration)
{
    setObjectName(QStringLiteral("AttendanceRequestFormScreen"));
    setAutoFillBackground(true);
    // A failed load always shows the pane, also over a page shown before.
    loadCycle().setReloadFailure(KReloadFailure::Pane);

    // Parented to the screen rather than to a view, because redraw() throws the views away.
    m_reason = textArea("request-reason", 2, 4, this);
    m_comment = textArea("request-comment", 3, 6, this);
    m_authorizedBy = lineInput("request-authorized-by", this);
    m_tripDestination = lineInput("request-trip-destination", this);
    m_tripDistance = lineInput("request-trip-distance", this);
    m_tripDistance->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    m_completions = new QStringListModel(this);
    m_completer = new QCompleter(m_completions, this);
    // The model holds the filtered names already; the completer only shows them.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_authorizedBy->setCompleter(m_completer);
    // textEdited fires for typing, not for setText(), so filling the field in apply() does not
    // open the popup. Without a page the name list is empty and no popup opens either.
    connect(m_authorizedBy, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_completions->setStringList(
            authorizedMatches(m_page ? m_page->authorizedBy.suggestions : QStringList(), text));
        if (m_completions->rowCount() > 0)
            m_completer->complete();
    });

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("request-app-bar"));
    bar->setFixedHeight(KTheme::kAppBarHeight);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(KTheme::kSpaceS, 0, KTheme::kSpaceL, 0);
    auto *back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("request-back"));
    back->setIcon(KIcons::named(QStringLiteral("arrow_back")));
    back->setAutoRaise(true);
    connect(back, &QToolButton::clicked, this, [this] {
        if (KNavigator *navigator = KNavigator::of(this))
            navigator->back();
    });
    barRow->addWidget(back);
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("page-title"));
    // The title comes from the server; with automatic format detection, text holding tags would be
    // rendered as rich text.
    m_title->setTextFormat(Qt::PlainText);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(requests_type::kAttendanceRequestFormScreenTitlePx);
    m_title->setFont(titleFont);
    barRow->addWidget(m_title, 1);
    outer->addWidget(bar);

    m_stack = new QStackedWidget(this);
    m_loading = new KLoading(m_stack);
    m_stack->addWidget(m_loading);
    m_scroll = new QScrollArea(m_stack);
    m_scroll->setObjectName(QStringLiteral("request-scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stack->addWidget(m_scroll);
    outer->addWidget(m_stack, 1);
}

AttendanceRequestFormScreen::~AttendanceRequestFormScreen()
{
    // A submission waiting for its reload resumes, finds the screen gone and ends.
    for (const KCompletion<bool> &waiter : m_loadWaiters)
        waiter.complete(false);
}

// Any kind other than overtime and correction counts as an absence, in line with the last branches
// of requestBody() and redraw().
bool AttendanceRequestFormScreen::isAbsenceLike() const
{
    return m_kind != u"overtime" && m_kind != u"correction";
}

bool AttendanceRequestFormScreen::periodOffered() const
{
    return m_page && m_page->periodTypes.contains(m_type);
}

// A range needs whole days: a period other than full_day rules it out even when the page lists the
// type.
bool AttendanceRequestFormScreen::rangeOffered() const
{
    return m_page && m_page->rangeTypes.contains(m_type) && m_period == u"full_day";
}

bool AttendanceRequestFormScreen::rangeShown() const
{
    return isAbsenceLike() && rangeOffered() && m_range;
}

// An empty day or type is left out, so the first query of a form opened without them carries the
// kind alone; apply() then takes over the day in the answer.
kjson::Object AttendanceRequestFormScreen::pageQuery() const
{
    kjson::Object query;
    query["kind"] = kjson::jstr(m_kind);
    if (!m_date.isEmpty())
        query["date"] = kjson::jstr(m_date);
    if (!m_type.isEmpty())
        query["attendance_type"] = kjson::jstr(m_type);
    // A hidden range is kept for switching back but not sent.
    if (rangeShown() && !m_endDate.isEmpty())
        query["end_date"] = kjson::jstr(m_endDate);
    return query;
}

// Reads the members and inputs as they stand. The kinds use different keys: overtime sends its
// reason as reason_text and returns early, a correction adds its two times, and the rest goes on
// to the absence fields.
kjson::Object AttendanceRequestFormScreen::requestBody(bool earlyOnly, bool includeEarly) const
{
    kjson::Object body;
    body["kind"] = kjson::jstr(m_kind);
    body["date"] = kjson::jstr(m_date);
    body["comment"] = kjson::jstr(m_comment->toPlainText().trimmed());
    if (m_kind == u"overtime") {
        body["reason_text"] = kjson::jstr(m_reason->toPlainText().trimmed());
        body["authorized_by"] = kjson::jstr(m_authorizedBy->text().trimmed());
        // early_only never goes without include_early: (true, false) sends both keys, (false,
        // true) sends include_early alone, (false, false) sends neither.
        if (earlyOnly || includeEarly)
            body["include_early"] = "1";
        if (earlyOnly)
            body["early_only"] = "1";
        return body;
    }
    body["reason"] = kjson::jstr(m_reason->toPlainText().trimmed());
    if (m_kind == u"correction") {
        body["requested_in_time"] = kjson::jstr(m_reqIn);
        body["requested_out_time"] = kjson::jstr(m_reqOut);
        return body;
    }
    body["attendance_type"] = kjson::jstr(m_type);
    body["absence_period"] = kjson::jstr(m_period);
    // A single day ends on itself. With a first day on the 6th and a kept last day on the 8th, a
    // shown range sends the 8th and a hidden one the 6th.
    body["end_date"] = kjson::jstr(rangeShown() && !m_endDate.isEmpty() ? m_endDate : m_date);
    // Zero stands for no chosen duration, the state chooseType() goes back to; the key is then
    // left out.
    if (m_type == u"paid_leave" && m_leaveMinutes > 0)
        body["absence_duration_minutes"] = qint64(m_leaveMinutes);
    if (m_type == u"substitute_day")
        body["substitute_date"] = kjson::jstr(m_substituteDate);
    if (m_type == u"business_trip") {
        body["trip_destination"] = kjson::jstr(m_tripDestination->text().trimmed());
        body["trip_distance_km"] = kjson::jstr(m_tripDistance->text().trimmed());
        body["trip_uses_highway"] = m_tripHighway;
        body["trip_return_reimbursable"] = m_tripReturn;
    }
    return body;
}

QStringList AttendanceRequestFormScreen::authorizedMatches(const QStringList &names,
                                                           const QString &entry)
{
    QStringList out;
    const QString needle = entry.trimmed().toLower();
    // An empty needle is contained in every name, so without this return a blank entry would offer
    // the start of the list.
    if (needle.isEmpty())
        return out;
    for (const QString &name : names) {
        // For the entry " Lead " the needle is "lead", so "Team lead" and "Lead clerk" both match.
        if (name.toLower().contains(needle)) {
            out.append(name);
            if (out.size() == 8)
                break;
        }
    }
    return out;
}

// Wraps fetch() so that waiting submissions are released after success and failure alike. A
// superseded load releases nobody; that is left to the load whose ticket still holds.
QCoro::Task<void> AttendanceRequestFormScreen::load(KLoadTicket ticket)
{
    try {
        QCoro::Task<void> fetching = fetch(ticket);
        co_await std::move(fetching);
    } catch (...) {
        // Released before the rethrow, or a failed load would leave submit() suspended and the
        // form busy.
        if (ticket)
            loadEnded();
        throw;
    }
    if (ticket)
        loadEnded();
}

QCoro::Task<void> AttendanceRequestFormScreen::fetch(KLoadTicket ticket)
{
    // Only a form without a page switches to the progress view; on later loads the last page stays
    // up while the request runs.
    if (!m_page)
        m_stack->setCurrentWidget(m_loading);
    const QString url = area::requests::endpoints::kAttendanceRequest.url();
    const kjson::Object query = pageQuery();
    kjson::Object answer = co_await KApi::instance().get(url, query);
    // With a lapsed ticket the answer no longer counts, and apply() would overwrite choices made
    // since it was asked for.
    if (!ticket)
        co_return;
    apply(AttendanceRequestFormPage::fromJson(answer, m_kind));
}

// Takes over a page. The day, and for an absence the type and period, follow every answer, while
// correction times and overtime texts are filled in only by a first page.
void AttendanceRequestFormScreen::apply(AttendanceRequestFormPage page)
{
    // Must be read before m_page is assigned below. applyDay() resets m_page for a correction, so
    // the next answer counts as a first one again.
    const bool first = !m_page;
    m_date = page.date;
    if (m_kind == u"absence") {
        m_type = page.attendanceType;
        if (m_type.isEmpty())
            m_type = QStringLiteral("absence");
        m_period = page.absencePeriod;
        if (m_period.isEmpty())
            m_period = QStringLiteral("full_day");
    }
    if (first && m_kind == u"correction") {
        m_reqIn = page.requestedIn;
        m_reqOut = page.requestedOut;
    }
    if (first && m_kind == u"overtime") {
        // Inputs that already hold text keep it; only empty ones take the server's values.
        if (m_reason->toPlainText().isEmpty())
            m_reason->setPlainText(page.values.reasonText);
        if (m_authorizedBy->text().isEmpty())
            m_authorizedBy->setText(page.values.authorizedBy);
        if (m_comment->toPlainText().isEmpty())
            m_comment->setPlainText(page.values.comment);
    }
    // Assigned after the last read from page, since the move empties it, and before redraw(),
    // which shows only the loading view while m_page is unset.
    m_page = std::move(page);
    redraw();
}

void AttendanceRequestFormScreen::loadEnded()
{
    // The list is emptied before the first waiter is completed, so a waiter added while the loop
    // runs goes into the fresh list, not the one being walked. True is passed after a failed load
    // too; it only says that the load ended.
    for (const KCompletion<bool> &waiter : std::exchange(m_loadWaiters, {}))
        waiter.complete(true);
}

void AttendanceRequestFormScreen::toast(const QString &text, bool error)
{
    if (error)
        KSnackBar::show(this, text, KRequestPalette::kFailure);
    else
        KSnackBar::show(this, text, KTheme::kSnackPositive);
}

// Keeps the flag and the buttons in step. redraw() calls it with the unchanged flag so that new
// buttons take on the current state.
void AttendanceRequestFormScreen::setBusy(bool busy)
{
    m_busy = busy;
    for (QPushButton *button : std::as_const(m_submitButtons)) {
        if (!button)
            continue;
        // The end of a submission must not enable a button that is barred for another reason.
        // Without the allowed property a button stays disabled, as an unset property converts to
        // false.
        button->setEnabled(!busy && button->property("allowed").toBool());
        if (button->property("plain").toBool()) {
            button->setIcon(KIcons::named(
                busy ? QStringLiteral("hourglass_empty") : QStringLiteral("send"), Qt::white));
        }
    }
}

QCoro::Task<void> AttendanceRequestFormScreen::submit(bool earlyOnly, bool includeEarly)
{
    // Nothing suspends between this test and setBusy(true), so a second click cannot start a
    // second post.
    if (m_busy)
        co_return;
    // Applies to every kind, since m_reason feeds both reason and reason_text. White space alone
    // counts as empty.
    if (m_reason->toPlainText().trimmed().isEmpty()) {
        toast(S::t(QStringLiteral("common_required")), true);
        co_return;
    }
    QPointer<AttendanceRequestFormScreen> guard(this);
    setBusy(true);
    const QString url = area::requests::endpoints::kAttendanceRequest.url();
    const kjson::Object body = requestBody(earlyOnly, includeEarly);
    const QString kind = m_kind;
    QCoro::Task<kjson::Object> posting = KApi::instance().post(url, body);
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(posting));
    // The screen may have been closed during the post; no member may be touched then.
    if (!guard)
        co_return;
    const KApiError *refused = answer.failureAs<KApiError>();
    // A failure that is not the server's goes to the caller, and busy is cleared first because the
    // rethrow skips the rest. Past this block a missing answer implies a refusal, so refused is
    // not null at the toast below.
    if (!answer && !refused) {
        setBusy(false);
        answer.rethrow();
    }
    if (answer) {
        const RequestFormFiled filed = RequestFormFiled::fromJson(answer.value());
        toast(filed.message.isEmpty() ? S::t(QStringLiteral("common_saved")) : filed.message,
              false);
        KNavigator *navigator = KNavigator::of(this);
        // Without a usable id there is no detail to open, so the form closes with true, which
        // openNewAttendanceRequest() hands on to its caller.
        if (filed.requestId < 1) {
            setBusy(false);
            if (navigator)
                navigator->pop(true);
            co_return;
        }
        QWidget *detail = kMakeScreen(AttendanceRequestDetailArgs{kind, filed.requestId});
        // Replacing fits only while the form is on top. If another screen covers it, the detail is
        // pushed instead and the form stays, usable again.
        if (navigator && navigator->top() == this) {
            // The detail takes the form's place: back from it leads to the form's opener.
            navigator->replace(detail);
        } else {
            setBusy(false);
            KNav::instance().push(detail);
        }
        co_return;
    }
    toast(refused->message(), true);
    KCompletion<bool> reloaded;
    // Registered before reload(), so that a load ending inside that call would still find the
    // waiter. The form stays busy until the load has ended, which keeps the refused state from
    // being sent again meanwhile.
    m_loadWaiters.push_back(reloaded);
    reload();
    co_await reloaded;
    if (!guard)
        co_return;
    setBusy(false);
}

void AttendanceRequestFormScreen::openHistory()
{
    KNav::instance().push(kMakeScreen(RequestHistoryArgs{}));
}

void AttendanceRequestFormScreen::openDetail(const QString &kind, qint64 id)
{
    // An entry without a kind is opened as an absence.
    KNav::instance().push(kMakeScreen(
        AttendanceRequestDetailArgs{kind.isEmpty() ? QStringLiteral("absence") : kind, id}));
}

void AttendanceRequestFormScreen::redraw()
{
    if (!m_page) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    m_title->setText(m_page->title);
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // The text inputs outlive the views that hold them.
    for (QWidget *input : std::initializer_list<QWidget *>{m_reason, m_comment, m_authorizedBy,
                                                           m_tripDestination, m_tripDistance}) {
        // Moved back to the screen first, because deleting the old content would delete the inputs
        // inside it, and their text.
        input->hide();
        input->setParent(this);
    }
    // These pointers belong to the old view and would dangle once it is deleted.
    m_submitButtons.clear();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("request-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);
    column->addWidget(heading());
    column->addWidget(personCard());
    if (QWidget *notice = existingNotice())
        column->addWidget(notice);
    if (m_kind == u"overtime")
        column->addWidget(overtimeFields());
    else if (m_kind == u"correction")
        column->addWidget(correctionFields());
    else
        column->addWidget(absenceFields());
    column->addWidget(reasonPanel());
    column->addWidget(submitButtons());
    if (QWidget *recent = recentPanel())
        column->addWidget(recent);
    if (QWidget *flow = flowPanel())
        column->addWidget(flow);
    column->addStretch(1);
    // The previous views may be inside the handler that asked for this redraw.
    if (QWidget *old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    // setWidget() deletes a widget the scroll area still holds at once, so the old content has to
    // be taken out beforehand.
    m_scroll->setWidget(content);
    m_content = content;
    m_stack->setCurrentWidget(m_scroll);
    m_scroll->verticalScrollBar()->setValue(scrolled);
    setBusy(m_busy);
}

// What the inputs do --------------------------------------------------------------------------

void AttendanceRequestFormScreen::chooseType(const QString &type)
{
    // Period and duration belonged to the old type and start over. The held page shows the choice
    // at once; the reload then brings what the server offers for it.
    m_type = type;
    m_period = QStringLiteral("full_day");
    m_leaveMinutes = 0;
    redraw();
    reload();
}

void AttendanceRequestFormScreen::choosePeriod(const QString &period)
{
    m_period = period;
    // Going back to full_day later does not turn range mode on again, though the chosen last day
    // is kept.
    if (period != u"full_day")
        m_range = false;
    redraw();
}

void AttendanceRequestFormScreen::chooseRange(bool on)
{
    m_range = on;
    redraw();
}

void AttendanceRequestFormScreen::chooseDuration(const RequestFormDuration &duration)
{
    // A duration without minutes of its own takes the page's daily amount, or 480 while no page is
    // held.
    if (duration.hasMinutes)
        m_leaveMinutes = int(duration.minutes);
    else
        m_leaveMinutes = int(m_page ? m_page->paidLeave.dailyMinutes : 480);
    redraw();
}

void AttendanceRequestFormScreen::applyDay(DayField field, const QString &day)
{
    switch (field) {
    // The range and substitute days only redraw and reach the server later. A changed Day also
    // reloads, as the page is fetched for that day.
    case DayField::RangeStart:
        m_date = day;
        redraw();
        return;
    case DayField::RangeEnd:
        m_endDate = day;
        redraw();
        return;
    case DayField::Substitute:
        m_substituteDate = day;
        redraw();
        return;
    case DayField::Day:
        m_date = day;
        if (m_kind == u"correction") {
            // The requested times belong to the day: the answer for the new day fills them.
            m_reqIn.clear();
            m_reqOut.clear();
            // Without a page the redraw below shows the loading view, and apply() treats the next
            // answer as a first one and fills both times.
            m_page.reset();
            loadCycle().setHasContent(false);
        }
        redraw();
        reload();
        return;
    }
}

void AttendanceRequestFormScreen::applyTime(bool clockIn, const QString &time)
{
    (clockIn ? m_reqIn : m_reqOut) = time;
    redraw();
}

// Needs no redraw, as the inputs outlive the views. The reason replaces typed text, while a preset
// without a comment leaves the comment alone.
void AttendanceRequestFormScreen::applyPreset(const RequestFormPreset &preset)
{
    m_reason->setPlainText(preset.reason);
    if (!preset.comment.isEmpty())
        m_comment->setPlainText(preset.comment);
}

void AttendanceRequestFormScreen::chooseSuggestion(const RequestFormSuggestion &suggestion)
{
    m_date = suggestion.date;
    redraw();
    reload();
}

// The current day is taken by value so that it lives in the coroutine frame while the picker is
// open.
QCoro::Task<void> AttendanceRequestFormScreen::pickDayFor(DayField field, QString current)
{
    QPointer<AttendanceRequestFormScreen> guard(this);
    const std::optional<QString> day =
        co_await KRequestPickers::pickDay(this, current, 400, 400, QDate::currentDate());
    // Either the screen went away during the wait or no day came back; in both cases nothing
    // changes.
    if (!guard || !day)
        co_return;
    applyDay(field, *day);
}

QCoro::Task<void> AttendanceRequestFormScreen::pickTimeFor(bool clockIn, QString current,
                                                           int fallbackHour)
{
    QPointer<AttendanceRequestFormScreen> guard(this);
    const std::optional<QString> time =
        co_await KRequestPickers::pickTime(this, current, fallbackHour);
    if (!guard || !time)
        co_return;
    applyTime(clockIn, *time);
}

QCoro::Task<void> kRunRequestSubmit(QPointer<AttendanceRequestFormScreen> form, bool earlyOnly,
                                    bool includeEarly)
{
    // The caller holds no ownership, so the form may be gone before the submission starts.
    if (!form)
        co_return;
    try {
        QCoro::Task<void> submitting = form->submit(earlyOnly, includeEarly);
        co_await std::move(submitting);
    } catch (...) {
        KErrorHook::report(QStringLiteral("enviando o pedido de ponto"), std::current_exception());
    }
}

// Opening the form ----------------------------------------------------------------------------

QCoro::Task<bool> openNewAttendanceRequest(kjson::Object request)
{
    const NewAttendanceRequest values = NewAttendanceRequest::fromJson(request);
    auto *form = new AttendanceRequestFormScreen(values.date, values.kind, values.attendanceType,
                                                 values.minutes);
    const QVariant result = co_await KNav::instance().push(form);
    // Only a real true counts: toBool() alone would also turn a text such as "yes" into true. A
    // missing result gives false.
    co_return result.typeId() == QMetaType::Bool &&result.toBool();
}
