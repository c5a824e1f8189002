/*
 * Builds the form in which one attendance request is entered for a chosen person, and posts it.
 * The kind passed at construction decides which groups of fields exist or show. Input handlers
 * change the page's state and then call refresh(), which writes that state into the widgets, so
 * visibility rules live in one place. The person search and the overtime suggestion run as
 * coroutines on separate side lanes of the load cycle, where a newer run makes the older answer
 * void. Submitting goes through problems(), body() and save(); an accepted request closes the page
 * with true, a refused one leaves it open as filled in.
 */
#include "screens/attendance_admin/request_page.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "screens/attendance_admin/attendance_admin_palette.h"
#include "screens/attendance_admin/attendance_admin_type.h"
#include "screens/attendance_admin/model/endpoints.h"
#include "ui/kit/chips.h"
#include "ui/kit/confirm.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"
#include "ui/theme/lucide.h"
#include "ui/theme/theme.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace request_page {

constexpr int kMargin = 16;

KKitLabel *hint(const QString &value)
{
    return kKitText(value, attendance_admin_type::kHintNormalPx, QFont::Normal, aapal::kMuted);
}

/// A red line under a field, hidden until a submit finds a problem there.
KKitLabel *problem(const QString &name)
{
    KKitLabel *shown = kKitText(QString(), attendance_admin_type::kProblemShownNormalPx,
                                QFont::Normal, aapal::kRed);
    shown->setObjectName(name);
    // A hidden label takes no room in the column, so the form has no gap until showProblems() sets
    // text and visibility together.
    shown->hide();
    return shown;
}

QLineEdit *lineInput(const QString &name, const QString &hintText = {})
{
    // Created without a parent: the caller has to add it to a layout installed on a widget, which
    // then owns it.
    auto *input = new QLineEdit;
    input->setObjectName(name);
    input->setPlaceholderText(hintText);
    input->setMinimumHeight(40);
    return input;
}

QComboBox *choice(const QString &name)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    box->setMinimumHeight(40);
    return box;
}

/// A group of rows shown or hidden together.
QWidget *group(QVBoxLayout **column)
{
    // The host is returned for hiding, and its layout comes back through the out parameter for
    // filling. Zero margins keep the group's rows flush with those placed directly in the page's
    // column.
    auto *host = new QWidget;
    *column = new QVBoxLayout(host);
    (*column)->setContentsMargins(0, 0, 0, 0);
    (*column)->setSpacing(6);
    return host;
}

// True for a non-empty run of ASCII digits: "90" passes, while "", "-5" and "1.5" do not. The 0x7F
// test is needed because isDigit() also accepts the decimal digits of other scripts, such as
// full-width ones.
bool wholeNumber(const QString &value)
{
    if (value.isEmpty())
        return false;
    for (const QChar c : value)
        if (!c.isDigit() || c.unicode() > 0x7F)
            return false;
    return true;
}

/// What a failed lookup says: the server's message, else the shared error text.
QString failureText(const KOutcomeFailure &outcome)
{
    if (const KApiError *error = outcome.failureAs<KApiError>())
        return error->message();
    return S::t(QStringLiteral("common_error"));
}

} // namespace request_page

namespace rqp = request_page;

// `manage` must not be null: it is read at once for today's date and the web address, and later
// for each translated text.
AttendanceManagedRequestPage::AttendanceManagedRequestPage(std::shared_ptr<const KAttManage> manage,
                                                           QString kind, QWidget *parent)
    : QWidget(parent), m_manage(std::move(manage)), m_kind(std::move(kind))
{
    setObjectName(QStringLiteral("AttendanceManagedRequestPage"));
    m_cycle = new KLoadCycle(this);
    // Until pickType() replaces it, the kind itself serves as the attendance type, and body()
    // sends it under that name.
    m_type = m_kind;
    // Both ends start on the same day. pickStart() reads equal ends as a one-day request and moves
    // them together.
    m_start = m_manage->meta().today;
    m_end = m_start;

    const KPageFrame frame = kPageFrame(this, QStringLiteral("attendance-request"));
    KAppBar *bar = frame.bar;
    bar->setTitle(titleText());
    const QString webUrl = m_manage->web(m_kind);
    // Without an address that passes this check the bar gets no web button at all, rather than a
    // disabled one.
    if (kIsTrustedWebUrl(webUrl)) {
        auto *web = new QToolButton(bar);
        web->setObjectName(QStringLiteral("attendance-request-web"));
        web->setIcon(KLucide::icon(QStringLiteral("external-link"), KRole::kText));
        web->setAutoRaise(true);
        // Qt shows a tooltip that looks like markup as rich text, so a "<" in the translation has
        // to be escaped to appear as a character. The accessible name is plain text and goes in as
        // it is.
        web->setToolTip(S::t(QStringLiteral("common_open_web")).toHtmlEscaped());
        web->setAccessibleName(S::t(QStringLiteral("common_open_web")));
        connect(web, &QToolButton::clicked, this, [webUrl] { kOpenWeb(webUrl); });
        bar->addTrailing(web);
    }
    QScrollArea *scroll = frame.scroll;

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(rqp::kMargin, rqp::kMargin, rqp::kMargin, KTheme::kSpaceXl);
    column->setSpacing(6);

    // 1. The person.
    column->addWidget(attmanage::sectionLabel(t(QStringLiteral("ponto_manual_target_label"))));
    m_targetInput = rqp::lineInput(QStringLiteral("attendance-request-target"),
                                   t(QStringLiteral("ponto_manual_target_placeholder")));
    m_targetInput->setAccessibleName(t(QStringLiteral("ponto_manual_target_label")));
    m_model = new QStandardItemModel(this);
    m_completer = new QCompleter(m_model, this);
    // The server has already done the matching, so the completer must not filter again: an option
    // found by something other than the start of its label would vanish from the popup.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setWidget(m_targetInput);
    m_completer->popup()->setObjectName(QStringLiteral("attendance-request-options"));
    // With the list unfiltered, the popup's rows line up with m_options, which is why the row
    // number is enough to identify the person.
    connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            [this](const QModelIndex &index) { pickOption(index.row()); });
    // textEdited reports the user's typing but not setText(), so writing a picked person's label
    // into the field starts no new search.
    connect(m_targetInput, &QLineEdit::textEdited, this,
            [this](const QString &value) { typeTarget(value); });
    column->addWidget(m_targetInput);
    m_targetProblem = rqp::problem(QStringLiteral("attendance-request-target-problem"));
    column->addWidget(m_targetProblem);

    // 2. The absence type.
    const QList<AttendanceAbsenceType> &types = m_manage->meta().absenceTypes;
    // For other kinds, or when there are no types to offer, m_typeBox is not created. Code that
    // uses it outside this block has to test the pointer, as refresh() does.
    if (m_kind == u"absence" && !types.isEmpty()) {
        column->addWidget(attmanage::sectionLabel(t(QStringLiteral("request_absence_type"))));
        m_typeBox = rqp::choice(QStringLiteral("attendance-request-type"));
        m_typeBox->setAccessibleName(t(QStringLiteral("request_absence_type")));
        for (const AttendanceAbsenceType &type : types)
            m_typeBox->addItem(type.label, type.value);
        // addItem() selects the first entry of an empty box, which would look like a choice the
        // user made. refresh() later sets the index from m_type, again -1 when no entry carries
        // that value.
        m_typeBox->setCurrentIndex(-1);
        // activated fires on the user's choice and not on setCurrentIndex(). refresh() can
        // therefore move the selection without calling pickType() again and looping.
        connect(m_typeBox, &QComboBox::activated, this,
                [this](int index) { pickType(m_typeBox->itemData(index).toString()); });
        column->addWidget(m_typeBox);
    }

    // 3, 4. The dates.
    const QString startKey = overtime() ? QStringLiteral("date") : QStringLiteral("start_date");
    column->addWidget(attmanage::sectionLabel(t(startKey)));
    m_startField = new AttDateField;
    m_startField->setObjectName(QStringLiteral("attendance-request-start"));
    m_startField->setAccessibleName(t(startKey));
    connect(m_startField, &AttPickField::changed, this,
            [this](const QString &day) { pickStart(day); });
    column->addWidget(m_startField);
    QVBoxLayout *endColumn = nullptr;
    m_endRow = rqp::group(&endColumn);
    endColumn->addWidget(attmanage::sectionLabel(t(QStringLiteral("end_date"))));
    m_endField = new AttDateField;
    m_endField->setObjectName(QStringLiteral("attendance-request-end"));
    m_endField->setAccessibleName(t(QStringLiteral("end_date")));
    connect(m_endField, &AttPickField::changed, this, [this](const QString &day) { pickEnd(day); });
    endColumn->addWidget(m_endField);
    column->addWidget(m_endRow);

    // 5. The period.
    QVBoxLayout *periodColumn = nullptr;
    m_periodRow = rqp::group(&periodColumn);
    periodColumn->addWidget(attmanage::sectionLabel(t(QStringLiteral("request_absence_period"))));
    m_periodBox = rqp::choice(QStringLiteral("attendance-request-period"));
    m_periodBox->setAccessibleName(t(QStringLiteral("request_absence_period")));
    // Each value serves twice: "morning" completes the translation key absence_period_morning and
    // is also the item data, which ends up in the body as the period.
    for (const char *value : {"full_day", "morning", "afternoon"})
        m_periodBox->addItem(t(QStringLiteral("absence_period_") + QLatin1String(value)),
                             QString::fromLatin1(value));
    connect(m_periodBox, &QComboBox::activated, this,
            [this](int index) { pickPeriod(m_periodBox->itemData(index).toString()); });
    periodColumn->addWidget(m_periodBox);
    column->addWidget(m_periodRow);

    // 6. The overtime's minutes and status, or the chips of the other kinds.
    QVBoxLayout *overtimeColumn = nullptr;
    m_overtimeBox = rqp::group(&overtimeColumn);
    // Holds at most one notice. refresh() empties and refills this layout, so nothing else should
    // be placed in it.
    m_noticeHost = new QVBoxLayout;
    m_noticeHost->setContentsMargins(0, 6, 0, 0);
    overtimeColumn->addLayout(m_noticeHost);
    overtimeColumn->addWidget(
        attmanage::sectionLabel(t(QStringLiteral("request_zangyo_snapshot"))));
    m_minutes =
        rqp::lineInput(QStringLiteral("attendance-request-minutes"), t(QStringLiteral("minutes")));
    m_minutes->setText(QStringLiteral("0"));
    m_minutes->setInputMethodHints(Qt::ImhDigitsOnly);
    m_minutes->setAccessibleName(t(QStringLiteral("request_zangyo_snapshot")));
    // Set by typing and not by the setText() calls of refreshSuggestion(). From then on
    // suggestions leave the field alone, also after a change of person or date, because nothing
    // here sets the flag back.
    connect(m_minutes, &QLineEdit::textEdited, this, [this] { m_minutesEdited = true; });
    overtimeColumn->addWidget(m_minutes);
    m_minutesProblem = rqp::problem(QStringLiteral("attendance-request-minutes-problem"));
    overtimeColumn->addWidget(m_minutesProblem);
    m_suggestion = kKitText(
        QString(), attendance_admin_type::kAttendanceManagedRequestPageSuggestionDemiBoldPx,
        QFont::DemiBold, aapal::kBlue);
    m_suggestion->setObjectName(QStringLiteral("attendance-request-suggestion"));
    overtimeColumn->addWidget(m_suggestion);
    overtimeColumn->addWidget(rqp::hint(t(QStringLiteral("request_zangyo_snapshot_hint"))));
    overtimeColumn->addWidget(attmanage::sectionLabel(t(QStringLiteral("status"))));
    m_status = rqp::choice(QStringLiteral("attendance-request-status"));
    m_status->setAccessibleName(t(QStringLiteral("status")));
    for (const char *value : {"pending", "approved", "rejected"})
        m_status->addItem(t(QString::fromLatin1(value)), QString::fromLatin1(value));
    // Index 1 is "approved" in the list above; reordering that list would change the preselected
    // status.
    m_status->setCurrentIndex(1);
    overtimeColumn->addWidget(m_status);
    overtimeColumn->addWidget(rqp::hint(t(QStringLiteral("edit_zangyo_status_hint"))));
    column->addWidget(m_overtimeBox);
    m_chipsRow = new QWidget;
    // Like the notice's layout, this one is emptied and rebuilt on each refresh(), since its chips
    // depend on the type and the period.
    m_chipsHost = new QVBoxLayout(m_chipsRow);
    m_chipsHost->setContentsMargins(0, 10, 0, 0);
    column->addWidget(m_chipsRow);

    // 7. The paid-leave duration.
    QVBoxLayout *paidColumn = nullptr;
    m_paidBox = rqp::group(&paidColumn);
    paidColumn->addWidget(
        attmanage::sectionLabel(t(QStringLiteral("request_absence_paid_leave_duration_heading"))));
    paidColumn->addWidget(rqp::hint(t(QStringLiteral("request_absence_paid_leave_duration_hint"))));
    m_durationChips = new KStatChips;
    m_durationChips->setObjectName(QStringLiteral("attendance-request-durations"));
    paidColumn->addWidget(m_durationChips);
    column->addWidget(m_paidBox);

    // 8. The substitute day.
    QVBoxLayout *substituteColumn = nullptr;
    m_substituteBox = rqp::group(&substituteColumn);
    substituteColumn->addWidget(
        attmanage::sectionLabel(t(QStringLiteral("request_absence_substitute_date"))));
    m_substituteField = new AttDateField;
    m_substituteField->setObjectName(QStringLiteral("attendance-request-substitute"));
    m_substituteField->setAccessibleName(t(QStringLiteral("request_absence_substitute_date")));
    connect(m_substituteField, &AttPickField::changed, this,
            [this](const QString &day) { setSubstituteDate(day); });
    substituteColumn->addWidget(m_substituteField);
    m_clearSubstitute = attmanage::textButton(t(QStringLiteral("clear")));
    m_clearSubstitute->setObjectName(QStringLiteral("attendance-request-substitute-clear"));
    // An empty day stands for no substitute day; refresh() then hides this button.
    connect(m_clearSubstitute, &QPushButton::clicked, this,
            [this] { setSubstituteDate(QString()); });
    substituteColumn->addWidget(m_clearSubstitute, 0, Qt::AlignRight);
    substituteColumn->addWidget(rqp::hint(t(QStringLiteral("request_absence_substitute_hint"))));
    column->addWidget(m_substituteBox);

    // 9. The trip.
    QVBoxLayout *tripColumn = nullptr;
    m_tripBox = rqp::group(&tripColumn);
    tripColumn->addWidget(attmanage::sectionLabel(t(QStringLiteral("shucchou_destination"))));
    m_destination = rqp::lineInput(QStringLiteral("attendance-request-destination"));
    m_destination->setAccessibleName(t(QStringLiteral("shucchou_destination")));
    tripColumn->addWidget(m_destination);
    tripColumn->addWidget(attmanage::sectionLabel(t(QStringLiteral("shucchou_distance"))));
    m_distance =
        rqp::lineInput(QStringLiteral("attendance-request-distance"), QStringLiteral("km"));
    m_distance->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_distance->setAccessibleName(t(QStringLiteral("shucchou_distance")));
    tripColumn->addWidget(m_distance);
    m_highway = new QCheckBox(t(QStringLiteral("request_absence_trip_highway")));
    m_highway->setObjectName(QStringLiteral("attendance-request-highway"));
    tripColumn->addSpacing(4);
    tripColumn->addWidget(m_highway);
    m_reimbursable = new QCheckBox(t(QStringLiteral("shucchou_return_reimbursable")));
    m_reimbursable->setObjectName(QStringLiteral("attendance-request-reimbursable"));
    tripColumn->addWidget(m_reimbursable);
    KKitLabel *reimbursableHint = rqp::hint(t(QStringLiteral("shucchou_return_reimbursable_hint")));
    reimbursableHint->setContentsMargins(26, 0, 0, 0);
    tripColumn->addWidget(reimbursableHint);
    tripColumn->addWidget(rqp::hint(t(QStringLiteral("shucchou_rule_hint"))));
    column->addWidget(m_tripBox);

    // 10. The reason.
    column->addWidget(attmanage::sectionLabel(t(QStringLiteral("reason"))));
    // The mode box and the reference field exist for overtime requests alone, so m_reference may
    // be read after a test of overtime() or of the pointer itself.
    if (overtime()) {
        m_modeBox = rqp::choice(QStringLiteral("attendance-request-mode"));
        m_modeBox->setAccessibleName(t(QStringLiteral("reason")));
        for (const char *value : {"free", "demand", "task", "bug"})
            m_modeBox->addItem(
                t(QStringLiteral("request_zangyo_reason_mode_") + QLatin1String(value)),
                QString::fromLatin1(value));
        connect(m_modeBox, &QComboBox::activated, this,
                [this](int index) { pickReasonMode(m_modeBox->itemData(index).toString()); });
        column->addWidget(m_modeBox);
        m_reference =
            rqp::lineInput(QStringLiteral("attendance-request-reference"),
                           t(QStringLiteral("request_zangyo_reason_ref_placeholder_default")));
        column->addWidget(m_reference);
    }
    m_reason = rqp::lineInput(
        QStringLiteral("attendance-request-reason"),
        overtime() ? t(QStringLiteral("request_zangyo_reason_text_placeholder")) : QString());
    m_reason->setAccessibleName(t(QStringLiteral("reason")));
    column->addWidget(m_reason);
    m_reasonProblem = rqp::problem(QStringLiteral("attendance-request-reason-problem"));
    column->addWidget(m_reasonProblem);
    if (overtime())
        column->addWidget(rqp::hint(t(QStringLiteral("request_zangyo_reason_admin_hint"))));

    // 11, 12. Who authorised it and a comment.
    const QString prefix =
        overtime() ? QStringLiteral("request_zangyo_") : QStringLiteral("request_absence_");
    // The two forms have parallel translation keys, and the prefix picks the family:
    // request_zangyo_authorized_by or request_absence_authorized_by.
    column->addWidget(attmanage::sectionLabel(t(prefix + QStringLiteral("authorized_by"))));
    m_authorized = rqp::lineInput(QStringLiteral("attendance-request-authorized"),
                                  t(prefix + QStringLiteral("authorized_by_placeholder")));
    m_authorized->setAccessibleName(t(prefix + QStringLiteral("authorized_by")));
    column->addWidget(m_authorized);
    column->addWidget(attmanage::sectionLabel(t(QStringLiteral("comment"))));
    m_comment = new QPlainTextEdit;
    m_comment->setObjectName(QStringLiteral("attendance-request-comment"));
    m_comment->setAccessibleName(t(QStringLiteral("comment")));
    // By default a plain text edit takes Tab as a character, which would trap keyboard users in
    // this field on their way to the buttons.
    m_comment->setTabChangesFocus(true);
    const int line = m_comment->fontMetrics().lineSpacing();
    // The height runs from two to five text lines plus 18 pixels for the frame and margins. With a
    // line spacing of 20 that gives 58 to 118 pixels; longer comments scroll inside the field.
    m_comment->setMinimumHeight(line * 2 + 18);
    m_comment->setMaximumHeight(line * 5 + 18);
    column->addWidget(m_comment);

    // 13. The buttons.
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 12, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = attmanage::textButton(t(QStringLiteral("cancel")));
    m_cancel->setObjectName(QStringLiteral("attendance-request-cancel"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { close(false); });
    buttons->addWidget(m_cancel);
    m_submit = attmanage::fillButton(t(QStringLiteral("submit")),
                                     KLucide::icon(QStringLiteral("check-check"), aapal::kOnFill),
                                     aapal::kPrimary);
    m_submit->setObjectName(QStringLiteral("attendance-request-submit"));
    // A clicked signal cannot await a coroutine, so the save runs detached. It guards itself
    // against a second click and against the page going away.
    connect(m_submit, &QPushButton::clicked, this,
            [this] { kDetach(save(), QStringLiteral("entering an attendance request")); });
    buttons->addWidget(m_submit);
    column->addLayout(buttons);
    column->addStretch(1);
    // A form of one column: on a wide window it keeps a readable width in the middle.
    content->setMaximumWidth(kMaxWidth);
    scroll->setWidget(content);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Has to come last: refresh() uses the widgets built above without null tests, apart from
    // m_typeBox and m_reference.
    refresh();
}

AttendanceManagedRequestPage::~AttendanceManagedRequestPage() = default;

QString AttendanceManagedRequestPage::t(const QString &key) const
{
    return m_manage->t(key);
}

QString AttendanceManagedRequestPage::titleText() const
{
    if (m_kind == u"zangyo")
        return t(QStringLiteral("add_zangyo"));
    if (m_kind == u"holiday_work")
        return t(QStringLiteral("request_holiday_work"));
    if (m_kind == u"business_trip")
        return t(QStringLiteral("shucchou_request_cta"));
    // Any kind not named above gets the absence title.
    return t(QStringLiteral("add_absence"));
}

// ---- derived values

qint64 AttendanceManagedRequestPage::dailyMinutes() const
{
    // Length of the person's paid-leave day in minutes, 0 while nobody is chosen. With 0,
    // durations() offers nothing and the part-day test in singleDay() cannot hold.
    return m_target ? kjson::integer(kjson::at(*m_target, "paid_leave_daily_minutes")) : 0;
}

// The period implied by the type: the two half-day leaves bring their own half, and any other type
// starts as a full day.
QString AttendanceManagedRequestPage::defaultPeriod() const
{
    if (m_type == u"morning_leave")
        return QStringLiteral("morning");
    if (m_type == u"afternoon_leave")
        return QStringLiteral("afternoon");
    return QStringLiteral("full_day");
}

// True when the user has no say in the period: for kinds other than absence, and for types that
// imply a half day. With "morning_leave" the default is "morning", so refresh() hides the period
// box and shows the period as a chip.
bool AttendanceManagedRequestPage::fixedPeriod() const
{
    return m_kind != u"absence" || defaultPeriod() != u"full_day";
}

// A half day or a part of a paid day cannot span several dates. With a 480-minute day, 120 chosen
// minutes make it a single day; 480 (the whole day) and 0 (nothing chosen) still allow an end
// date.
bool AttendanceManagedRequestPage::singleDay() const
{
    return m_period != u"full_day" ||
           (paid() && m_leaveMinutes > 0 && m_leaveMinutes < dailyMinutes());
}

// Joins name, code and entity type, leaving out an empty code. The popup rows and m_targetText
// both come from here, and typeTarget() relies on the two being identical.
QString AttendanceManagedRequestPage::displayTarget(const kjson::Object &target) const
{
    QStringList parts{kjson::str(target, "name")};
    const QString code = kjson::str(target, "code");
    if (!code.isEmpty())
        parts.append(code);
    parts.append(kjson::str(target, "type") == u"outsourced"
                     ? t(QStringLiteral("ponto_manual_entity_outsourced"))
                     : t(QStringLiteral("ponto_manual_entity_staff")));
    return parts.join(QStringLiteral(" • "));
}

// Half-hour steps below the person's day, then the day itself. For 480 minutes that is 30 to 450
// and 480, 16 entries. The strict comparison keeps the full day from appearing twice, and a day of
// 465 minutes still ends with 465.
QList<qint64> AttendanceManagedRequestPage::durations() const
{
    const qint64 daily = dailyMinutes();
    if (!paid() || daily <= 0)
        return {};
    QList<qint64> out;
    for (qint64 minutes = 30; minutes < daily; minutes += 30)
        out.append(minutes);
    out.append(daily);
    return out;
}

// Part days read as hours and two-digit minutes: 90 gives "1:30" and 30 gives "0:30". The full day
// carries its name in front of its length.
QString AttendanceManagedRequestPage::durationLabel(qint64 minutes) const
{
    if (minutes >= dailyMinutes())
        return t(QStringLiteral("absence_period_full_day")) + QStringLiteral(" · ") +
               kHm(dailyMinutes());
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// ---- what the user does

void AttendanceManagedRequestPage::typeTarget(const QString &text)
{
    // The completer writes the option's own text back when it is picked: no change of person.
    if (m_target && text == m_targetText)
        return;
    // Once edited, the text no longer names the chosen person, so the choice is dropped along with
    // what was derived from it. The leave minutes go too, because they were picked against that
    // person's day length.
    if (m_target) {
        m_target.reset();
        m_targetText.clear();
        m_leaveMinutes = 0;
        // With no person set this run asks the server nothing. It clears the old suggestion, and
        // its new ticket voids an answer still on the way.
        if (overtime())
            kDetach(refreshSuggestion(), QStringLiteral("suggesting overtime minutes"));
        refresh();
    }
    kDetach(findTargets(text), QStringLiteral("searching people"));
}

// The text is taken by value because the coroutine outlives the call: a reference to the signal's
// argument could dangle after the wait.
QCoro::Task<void> AttendanceManagedRequestPage::findTargets(QString text)
{
    QPointer<AttendanceManagedRequestPage> guard(this);
    // Taken before the length test on purpose. Shortening the text to one letter sends no request,
    // yet it must still void the search running for the longer text.
    const KLoadTicket ticket = m_cycle->side(QStringLiteral("search"));
    const QString trimmed = text.trimmed();
    QList<kjson::Object> found;
    // Texts under two characters skip the server and fall through with an empty list, which clears
    // the options and hides the popup.
    if (trimmed.size() >= 2) {
        kjson::Object query;
        query["op"] = "request_targets";
        query["q"] = kjson::jstr(trimmed);
        const QString url = area::attendance_admin::endpoints::kAttendanceManagePage.url();
        QCoro::Task<kjson::Object> request = KApi::instance().get(url, std::move(query));
        const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
        // Only the newest query speaks: an older one asked for a text that is gone.
        if (!guard || !ticket)
            co_return;
        // A failed search leaves `found` empty, so the options of the previous text disappear as
        // well and cannot be picked by mistake.
        if (answer)
            found = kjson::objects(kjson::at(*answer, "items"));
        else
            mdToast(this, rqp::failureText(answer), true);
    }
    if (!guard || !ticket)
        co_return;
    // List and model are filled together and in the same order, since pickOption() uses the
    // popup's row as an index into m_options.
    m_options = found;
    m_model->clear();
    for (const kjson::Object &option : m_options)
        m_model->appendRow(new QStandardItem(displayTarget(option)));
    if (m_options.isEmpty()) {
        m_completer->popup()->hide();
    } else if (m_targetInput->hasFocus()) {
        // The answer may come after the user has moved to another field; a popup opening then
        // would get in the way of what they are doing.
        m_completer->complete();
    }
}

void AttendanceManagedRequestPage::pickOption(int row)
{
    // The row comes from the popup, while m_options is replaced by each search, so an index
    // outside the present list is ignored.
    if (row < 0 || row >= m_options.size())
        return;
    const kjson::Object option = m_options.at(row);
    m_targetText = displayTarget(option);
    m_target = option;
    m_targetInput->setText(m_targetText);
    // A search still on its way is for the text before the choice.
    m_cycle->dropSide(QStringLiteral("search"));
    // Minutes chosen for the previous person may not exist in the new one's list of durations, so
    // the choice starts over.
    m_leaveMinutes = 0;
    m_targetProblem->hide();
    if (overtime())
        kDetach(refreshSuggestion(), QStringLiteral("suggesting overtime minutes"));
    refresh();
}

void AttendanceManagedRequestPage::pickType(const QString &type)
{
    // The type has to be stored first, because defaultPeriod() derives the period from it. Going
    // from "morning_leave" to a full-day type thus also turns "morning" back into "full_day".
    m_type = type;
    m_period = defaultPeriod();
    m_leaveMinutes = 0;
    refresh();
}

void AttendanceManagedRequestPage::pickPeriod(const QString &period)
{
    m_period = period;
    refresh();
}

void AttendanceManagedRequestPage::pickStart(const QString &day)
{
    // Keeps the end from falling before the start. A request for the 10th alone moved to the 12th
    // becomes the 12th alone; 10th to 15th moved to the 12th keeps its end; moved to the 20th it
    // becomes the 20th alone. Days compare as text, so they must be written year first with
    // leading zeros. The test needs the old m_start and so precedes its assignment.
    if (m_start == m_end || day > m_end)
        m_end = day;
    m_start = day;
    if (overtime())
        kDetach(refreshSuggestion(), QStringLiteral("suggesting overtime minutes"));
    refresh();
}

void AttendanceManagedRequestPage::pickEnd(const QString &day)
{
    // An end before the start is pulled up to the start instead of being refused: with a start on
    // the 10th, picking the 8th gives the 10th.
    m_end = day < m_start ? m_start : day;
    refresh();
}

void AttendanceManagedRequestPage::pickDuration(qint64 minutes)
{
    // Picking the selected duration again takes it back; 0 stands for no duration chosen.
    m_leaveMinutes = m_leaveMinutes == minutes ? 0 : minutes;
    refresh();
}

void AttendanceManagedRequestPage::pickReasonMode(const QString &mode)
{
    m_reasonMode = mode;
    // A reference belongs to the mode it was typed under. Clearing it also keeps a hidden field
    // from sending a leftover value once the mode is "free".
    if (m_reference)
        m_reference->clear();
    refresh();
}

void AttendanceManagedRequestPage::setSubstituteDate(const QString &day)
{
    m_substitute = day;
    refresh();
}

QCoro::Task<void> AttendanceManagedRequestPage::refreshSuggestion()
{
    QPointer<AttendanceManagedRequestPage> guard(this);
    // Taken before any early return, so that a change to no person or no date also voids a
    // suggestion still on its way.
    const KLoadTicket ticket = m_cycle->side(QStringLiteral("suggest"));
    m_suggested.reset();
    m_notice.clear();
    // Back to 0 while waiting, so the previous person's or day's suggestion cannot be submitted
    // for the new one. A number the user typed stays.
    if (!m_minutesEdited)
        m_minutes->setText(QStringLiteral("0"));
    // Shows the cleared suggestion and notice before the wait, not after it.
    refresh();
    const QString key = m_target ? kjson::str(*m_target, "key") : QString();
    // Without a person and a day there is nothing to ask about; the clearing above has already
    // been done.
    if (key.isEmpty() || m_start.isEmpty())
        co_return;
    kjson::Object query;
    query["op"] = "overtime_preview";
    query["target"] = kjson::jstr(key);
    query["request_date"] = kjson::jstr(m_start);
    const QString url = area::attendance_admin::endpoints::kAttendanceManagePage.url();
    QCoro::Task<kjson::Object> request = KApi::instance().get(url, std::move(query));
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    if (!guard || !ticket)
        co_return;
    // On failure the page keeps the cleared state, and the minutes can still be entered by hand.
    if (!answer) {
        mdToast(this, rqp::failureText(answer), true);
        co_return;
    }
    m_suggested = kjson::integer(kjson::at(*answer, "suggested_minutes"));
    m_notice = kjson::str(kjson::at(*answer, "late_entry_notice"));
    // Tested again after the wait, because the user may have typed a number while the request was
    // running.
    if (!m_minutesEdited)
        m_minutes->setText(QString::number(*m_suggested));
    refresh();
}

// ---- showing the state

void AttendanceManagedRequestPage::refresh()
{
    // Texts typed by the user, such as the reason, comment and trip fields, are not written here,
    // so a refresh at any moment leaves them intact.
    m_startField->setValue(m_start);
    m_endField->setValue(m_end);
    m_endRow->setVisible(!overtime() && !singleDay());
    const bool periodShown = !fixedPeriod();
    // A fixed period is not offered in the box; the chips further down show it instead. findData()
    // turns the stored value into its row.
    m_periodRow->setVisible(periodShown);
    if (periodShown)
        m_periodBox->setCurrentIndex(m_periodBox->findData(m_period));
    if (m_typeBox)
        m_typeBox->setCurrentIndex(m_typeBox->findData(m_type));

    m_overtimeBox->setVisible(overtime());
    if (overtime()) {
        // takeAt() hands the layout item to the caller, who must delete it. Deleting the item does
        // not delete its widget, so that is scheduled separately for when control returns to the
        // event loop.
        while (QLayoutItem *item = m_noticeHost->takeAt(0)) {
            if (QWidget *widget = item->widget())
                widget->deleteLater();
            delete item;
        }
        if (!m_notice.isEmpty()) {
            auto *notice = new KAlert(m_notice, aapal::kAmber,
                                      KIcons::named(QStringLiteral("info"), aapal::kAmber));
            notice->setObjectName(QStringLiteral("attendance-request-notice"));
            m_noticeHost->addWidget(notice);
        }
        // Presence counts here, not the amount: an answer of 0 minutes is shown, while a missing
        // answer hides the line.
        m_suggestion->setVisible(m_suggested.has_value());
        if (m_suggested)
            m_suggestion->setText(t(QStringLiteral("request_zangyo_badge")) +
                                  QStringLiteral(" · ") + QString::number(*m_suggested) +
                                  QLatin1Char(' ') + t(QStringLiteral("minutes")));
    }

    m_chipsRow->setVisible(!overtime());
    if (!overtime()) {
        // Without this emptying each refresh would add another row of chips below the last.
        while (QLayoutItem *item = m_chipsHost->takeAt(0)) {
            if (QWidget *widget = item->widget())
                widget->deleteLater();
            delete item;
        }
        QList<KStat> chips;
        if (fixedPeriod())
            chips.append({t(QStringLiteral("absence_period_") + m_period),
                          QString(),
                          aapal::kMuted,
                          QIcon(),
                          {}});
        // Takes the place of the status box that overtime has: for these kinds body() sends no
        // status.
        chips.append({t(QStringLiteral("approved")), QString(), aapal::kGreen, QIcon(), {}});
        auto *row = new KStatChips(chips);
        row->setObjectName(QStringLiteral("attendance-request-chips"));
        m_chipsHost->addWidget(row);
    }

    m_paidBox->setVisible(paid());
    // Empty unless the request is paid leave and the person's day length is known, in which case
    // the row is hidden below. The last value of each chip marks the chosen duration, and the
    // click handler copies its minutes because the loop variable is gone by then.
    QList<KStat> durationChips;
    for (const qint64 minutes : durations())
        durationChips.append({durationLabel(minutes), QString(), aapal::kBlue, QIcon(),
                              [this, minutes] { pickDuration(minutes); },
                              m_leaveMinutes == minutes});
    m_durationChips->setStats(durationChips);
    m_durationChips->setVisible(!durationChips.isEmpty());

    // Changing the type hides the substitute day but keeps its value, so it is back when the user
    // returns to that type. body() leaves it out in the meantime.
    m_substituteBox->setVisible(m_type == u"substitute_day");
    m_substituteField->setValue(m_substitute);
    m_clearSubstitute->setVisible(!m_substitute.isEmpty());
    m_tripBox->setVisible(trip());
    if (m_reference)
        m_reference->setVisible(m_reasonMode != u"free");
    // Cancel is disabled as well during a save, so this button cannot close the page with false
    // while the server may be accepting the request.
    m_cancel->setEnabled(!m_saving);
    m_submit->setEnabled(!m_saving);
}

// ---- saving

QMap<QString, QString> AttendanceManagedRequestPage::problems() const
{
    // An empty map means the form may be posted. The keys have to match those in showProblems(),
    // otherwise a problem blocks the submit without any message.
    QMap<QString, QString> out;
    if (!m_target)
        out.insert(QStringLiteral("target"), t(QStringLiteral("ponto_manual_target_invalid")));
    // Checked after trimming, as body() reads it: " 90 " and "0" pass, an empty field does not.
    if (overtime() && !rqp::wholeNumber(m_minutes->text().trimmed()))
        out.insert(QStringLiteral("minutes"), t(QStringLiteral("msg_fill_all")));
    // For overtime with a mode other than "free", the reference alone is reason enough. The
    // overtime() test must stay in front, since m_reference does not exist in the other forms.
    const bool reasonGiven =
        !m_reason->text().trimmed().isEmpty() ||
        (overtime() && m_reasonMode != u"free" && !m_reference->text().trimmed().isEmpty());
    if (!reasonGiven)
        out.insert(QStringLiteral("reason"), t(QStringLiteral("msg_fill_all")));
    return out;
}

void AttendanceManagedRequestPage::showProblems(const QMap<QString, QString> &problems)
{
    const std::pair<const char *, KKitLabel *> lines[] = {
        {"target", m_targetProblem}, {"minutes", m_minutesProblem}, {"reason", m_reasonProblem}};
    for (const auto &[key, line] : lines) {
        // A field without a problem yields an empty message here, which hides its line; this is
        // how messages of an earlier submit disappear.
        const QString message = problems.value(QString::fromLatin1(key));
        line->setText(message);
        line->setVisible(!message.isEmpty());
    }
}

kjson::Object AttendanceManagedRequestPage::body() const
{
    // Meant to be called once problems() is empty. The overtime and absence forms share the first
    // four entries and then part ways, with overtime returning early.
    kjson::Object out;
    out["action"] = overtime() ? "create_overtime" : "create_absence";
    out["target"] = kjson::jstr(m_target ? kjson::str(*m_target, "key") : QString());
    out["authorized_by"] = kjson::jstr(m_authorized->text().trimmed());
    out["comment"] = kjson::jstr(m_comment->toPlainText().trimmed());
    if (overtime()) {
        out["request_date"] = kjson::jstr(m_start);
        // Sent as a number. problems() has already made sure that the trimmed text consists of
        // digits.
        out["overtime_minutes_snapshot"] = m_minutes->text().trimmed().toLongLong();
        out["status"] = kjson::jstr(m_status->currentData().toString());
        out["reason_mode"] = kjson::jstr(m_reasonMode);
        out["reason_ref"] = kjson::jstr(m_reference->text().trimmed());
        out["reason_text"] = kjson::jstr(m_reason->text().trimmed());
        return out;
    }
    out["attendance_type"] = kjson::jstr(m_type);
    out["absence_date"] = kjson::jstr(m_start);
    // For a single day the hidden end date is overridden, not erased: m_end keeps its value, so a
    // range picked earlier shows again when the request goes back to full days.
    out["absence_end_date"] = kjson::jstr(singleDay() ? m_start : m_end);
    out["absence_period"] = kjson::jstr(m_period);
    // For paid leave the entry is present even when no duration was picked, and is then 0.
    if (paid())
        out["absence_duration_minutes"] = m_leaveMinutes;
    if (m_type == u"substitute_day")
        out["substitute_date"] = kjson::jstr(m_substitute);
    out["reason"] = kjson::jstr(m_reason->text().trimmed());
    if (trip()) {
        out["trip_destination"] = kjson::jstr(m_destination->text().trimmed());
        // Travels as the text typed, unlike the overtime minutes above.
        out["trip_distance_km"] = kjson::jstr(m_distance->text().trimmed());
        out["trip_uses_highway"] = m_highway->isChecked();
        out["trip_return_reimbursable"] = m_reimbursable->isChecked();
    }
    return out;
}

QCoro::Task<void> AttendanceManagedRequestPage::save()
{
    // Drops a second call while a request is under way, so one filled-in form is not posted twice,
    // even if save() is reached by a way other than the disabled button.
    if (m_saving)
        co_return;
    const QMap<QString, QString> found = problems();
    // Runs for an empty result too, to remove the messages of the previous attempt.
    showProblems(found);
    if (!found.isEmpty())
        co_return;
    QPointer<AttendanceManagedRequestPage> guard(this);
    m_saving = true;
    refresh();
    // body() is read here, before the wait, so edits made while the request is running do not
    // change what is sent.
    QCoro::Task<std::optional<kjson::Object>> posting = attmanage::post(this, body());
    const std::optional<kjson::Object> answer = co_await std::move(posting);
    // The page may have been destroyed during the wait; no member may be touched before this test.
    if (!guard)
        co_return;
    // Released on both outcomes. After a refusal the buttons work again and the inputs are still
    // there for another try.
    m_saving = false;
    refresh();
    if (answer)
        close(true);
}

void AttendanceManagedRequestPage::close(bool result)
{
    // Outside a navigator there is nothing to close and the call does nothing. The result travels
    // to whoever opened the page as the popped value.
    if (KNavigator *navigator = KNavigator::of(this))
        navigator->pop(QVariant(result));
}
