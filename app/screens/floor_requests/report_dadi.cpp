/*
 * Turns the modal's calls into requests through KApi and keeps the results in the controller's
 * members, which the modal reads again when `changed` arrives. load() fills `m_form`, and l()
 * takes the labels from it. A chat message runs through pellixSend() and exchange(), then peek()
 * if the answer was lost, then handleReply(), which may go on to submit(), the method the manual
 * form uses too. After a wait the coroutines check a QPointer to the controller before they touch
 * a member, so the controller may be deleted while a request runs. `m_sending` and `m_submitting`
 * refuse a second run of the same kind.
 */
#include "screens/floor_requests/report_dadi.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/multipart_form.h"
#include "core/timers.h"
#include "l10n/failure_text.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/requests/model/requests_args.h"

#include <QRegularExpression>
#include <QTextCharFormat>

#include <cmath>

namespace area::floor_requests {

namespace report_dadi {

// Rethrows the error to sort it by type. An API error gives its message if kHasOwnWords() accepts
// it; otherwise, and for anything that is not a std::exception, the result is empty and
// pellixSend() shows its label alone. `error` must not be null.
QString messageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const KApiError &e) {
        return kHasOwnWords(e) ? e.message() : QString();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return {};
}

} // namespace report_dadi

// ---- Pure helpers

DadiMdText mdLite(const QString &text)
{
    // Compiled once and shared by later calls. At least one character must stand between the
    // pairs, so "****" stays as typed.
    static const QRegularExpression bold(QStringLiteral("\\*\\*(.+?)\\*\\*"));
    DadiMdText out;
    qsizetype from = 0;
    for (auto it = bold.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Ranges count positions in the output, not the input, so the start is read after the text
        // before the match is added. "a **b** c" gives "a b c" with one range at 2 of length 1;
        // `from` becomes 7 and the tail " c" follows.
        out.text += text.mid(from, match.capturedStart() - from);
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(out.text.size());
        range.length = static_cast<int>(match.capturedLength(1));
        range.format.setFontWeight(QFont::Bold);
        out.text += match.captured(1);
        out.bold.append(range);
        from = match.capturedEnd();
    }
    out.text += text.mid(from);
    return out;
}

// Each dot runs 0.14 of a cycle behind the one before it. The opacity climbs from 0.25 to 1 up to
// phase 0.4, falls back by 0.8 and then rests. For dot 0, t = 0.2 gives 0.25 + 0.75 * 0.5 = 0.625.
double dadiDotOpacity(double t, int index)
{
    // fmod keeps the sign of its first operand: t = 0 with index 1 gives -0.14, which the next
    // step turns into 0.86.
    double p = std::fmod(t - 0.14 * index, 1.0);
    if (p < 0)
        p += 1.0;
    if (p < 0.4)
        return 0.25 + 0.75 * p / 0.4;
    if (p < 0.8)
        return 1.0 - 0.75 * (p - 0.4) / 0.4;
    return 0.25;
}

// ---- The controller

DadiReportController::DadiReportController(QObject *parent) : QObject(parent) {}

DadiReportController::~DadiReportController() = default;

void DadiReportController::notify()
{
    Q_EMIT changed();
}

// Gives an empty string until the form has loaded, so callers that need visible text at that time
// bring their own fallback.
QString DadiReportController::l(const QString &key) const
{
    return m_form ? m_form->l(key) : QString();
}

QList<ReportFormType> DadiReportController::types() const
{
    return m_form ? m_form->types : QList<ReportFormType>();
}

ReportFormType DadiReportController::typeMeta() const
{
    const ReportFormType *chosen = m_form ? m_form->type(m_values.reportType) : nullptr;
    return chosen ? *chosen : ReportFormType();
}

QString DadiReportController::pageTitle() const
{
    return QStringLiteral("DADI — ") + m_pageName;
}

// Starts with `m_loading` set and the old error cleared, so a retry shows the loading state again.
// Success sets type, department and date to the form's defaults and replaces the messages with the
// assistant's greeting; a failure leaves `m_form` and the values as they were.
QCoro::Task<void> DadiReportController::load()
{
    QPointer<DadiReportController> guard(this);
    m_loading = true;
    m_loadError = nullptr;
    notify();
    QCoro::Task<kjson::Object> request = KApi::instance().get(KConfig::reportForm());
    KOutcome<kjson::Object> form = co_await kAttempt(std::move(request));
    if (!guard)
        co_return;
    if (!form) {
        m_loadError = form.failure();
    } else {
        m_form = ReportFormPage::fromJson(form.take());
        m_values.reportType =
            m_form->types.isEmpty() ? QStringLiteral("bug") : m_form->types.first().key;
        m_values.departmentId = m_form->defaultDepartmentId;
        m_values.incidentDate = m_form->today;
        m_messages.clear();
        addAssistant(l(QStringLiteral("pellix_intro")));
    }
    m_loading = false;
    notify();
}

// Appends without a notify(); the caller has to send one once its own state is complete.
void DadiReportController::addAssistant(QString text, std::optional<DadiPellixAction> action,
                                        bool asCard)
{
    m_messages.append(
        DadiPellixMsg{QStringLiteral("assistant"), std::move(text), std::move(action), asCard, {}});
}

// Reads the values and files into the form before its first wait, so edits made while the request
// runs do not change what is sent. The arguments are taken by value because the coroutine outlives
// the caller's expression.
QCoro::Task<bool> DadiReportController::submit(QString description, QList<RPickedFile> files,
                                               QString subject, QString type)
{
    if (m_submitting)
        co_return false;
    QPointer<DadiReportController> guard(this);
    m_submitting = true;
    m_submitError.clear();
    notify();
    KMultipartForm form;
    form.addField(QStringLiteral("report_type"), type);
    form.addField(QStringLiteral("subject"), subject.trimmed());
    form.addField(QStringLiteral("description"), description.trimmed());
    form.addField(QStringLiteral("page_title"), pageTitle());
    form.addField(QStringLiteral("current_page_related"),
                  m_values.pageRelated ? QStringLiteral("1") : QStringLiteral("0"));
    const QString link = m_values.link.trimmed();
    // A link typed earlier stays in the values when the user switches back to "page related", so
    // it is left out here.
    if (!m_values.pageRelated && !link.isEmpty())
        form.addField(QStringLiteral("manual_page_url"), link);
    // Decided by the argument, not by `m_values.reportType`: a report filed from the chat brings
    // its own type and must not carry the manual form's incident fields.
    const bool incident = type == QLatin1String("incident");
    if (incident) {
        form.addField(QStringLiteral("incident_department_id"),
                      QString::number(m_values.departmentId));
        form.addField(QStringLiteral("incident_sector"), m_values.sector.trimmed());
        form.addField(QStringLiteral("incident_occurrence_date"), m_values.incidentDate);
        form.addField(QStringLiteral("incident_reason"), m_values.reason.trimmed());
        form.addField(QStringLiteral("incident_objective"), m_values.objective.trimmed());
        form.addField(QStringLiteral("incident_recommended_solution"), m_values.solution.trimmed());
    }
    for (const RPickedFile &file : std::as_const(files))
        file.addTo(form, QStringLiteral("photos[]"));
    if (incident && m_values.incidentFile)
        m_values.incidentFile->addTo(form, QStringLiteral("incident_attachment"));
    try {
        const kjson::Object answer = co_await KApi::instance().postMultipart(
            KConfig::reportSubmit(), std::move(form), std::chrono::seconds(120));
        if (!guard)
            co_return false;
        // Cleared before notify(), because the modal takes up an outcome just when no submit is
        // running.
        m_submitting = false;
        const ReportSubmitAnswer read = ReportSubmitAnswer::fromJson(answer);
        if (read.taken) {
            m_reportId = read.reportId;
            notify();
            co_return true;
        }
        m_submitError = read.message.isEmpty() ? l(QStringLiteral("submit_error")) : read.message;
        notify();
        co_return false;
    } catch (const KApiError &error) {
        if (!guard)
            co_return false;
        m_submitting = false;
        m_submitError = kFailureText(error);
        notify();
        co_return false;
    } catch (...) {
        if (!guard)
            co_return false;
        // Not a server failure (a file that went away): still a failed report, told as one.
        m_submitting = false;
        m_submitError = l(QStringLiteral("submit_error"));
        notify();
        co_return false;
    }
}

// Ignores a message with neither text nor files, and one sent while another is under way. The
// attached files are not cleared afterwards, so they go along with later messages too.
QCoro::Task<void> DadiReportController::pellixSend(QString text)
{
    const QString trimmed = text.trimmed();
    if ((trimmed.isEmpty() && m_pellixFiles.isEmpty()) || m_sending)
        co_return;
    QPointer<DadiReportController> guard(this);
    m_messages.append(
        DadiPellixMsg{QStringLiteral("user"), trimmed, std::nullopt, false, m_pellixFiles});
    m_sending = true;
    notify();
    try {
        co_await exchange(trimmed);
    } catch (...) {
        if (!guard)
            co_return;
        // Any failure, a server's or another, ends as one assistant message.
        const QString reason = report_dadi::messageOf(std::current_exception());
        addAssistant(reason.isEmpty() ? l(QStringLiteral("pellix_error"))
                                      : l(QStringLiteral("pellix_error")) + QStringLiteral(" (") +
                                            reason + QLatin1Char(')'));
    }
    // Also needed after a normal return: exchange() comes back quietly when the controller is
    // gone.
    if (!guard)
        co_return;
    m_sending = false;
    notify();
}

QCoro::Task<void> DadiReportController::exchange(QString text)
{
    QPointer<DadiReportController> guard(this);
    KApi &api = KApi::instance();
    // The chat is opened with the first message and kept. If opening it fails, `m_chatId` stays 0
    // and the next message tries again.
    if (m_chatId < 1) {
        kjson::Object body;
        body["action"] = "new_chat";
        body["title"] = kjson::jstr(l(QStringLiteral("pellix_title")));
        const kjson::Object chat =
            co_await api.post(KConfig::pellix(), kjson::Value(std::move(body)));
        if (!guard)
            co_return;
        m_chatId = PellixAnswer::fromJson(chat).chatId;
    }
    KMultipartForm form;
    form.addField(QStringLiteral("action"), QStringLiteral("send_message"));
    form.addField(QStringLiteral("chat_id"), QString::number(m_chatId));
    form.addField(QStringLiteral("content"), text);
    form.addField(QStringLiteral("page_title"), pageTitle());
    kjson::Array names;
    for (const RPickedFile &file : std::as_const(m_pellixFiles))
        names.push_back(kjson::Value(kjson::jstr(file.name)));
    form.addField(QStringLiteral("attachments_info"),
                  QString::fromUtf8(kjson::serialize(kjson::Value(names))));
    for (const RPickedFile &file : std::as_const(m_pellixFiles))
        file.addTo(form, QStringLiteral("pellix_attachments[]"));
    kjson::Object answer;
    bool lost = false;
    try {
        answer = co_await api.postMultipart(KConfig::pellix(), std::move(form),
                                            std::chrono::seconds(130));
    } catch (const KApiError &error) {
        // Only a lost connection leaves open whether the server got the message. Other API errors
        // go up to pellixSend(), which puts them into the chat.
        if (error.code() != QLatin1String("network"))
            throw;
        // Noted in a flag because C++ does not allow co_await inside a catch handler.
        lost = true;
    }
    if (!guard)
        co_return;
    if (lost) {
        answer = co_await peek(text);
        if (!guard)
            co_return;
    }
    const PellixAnswer reply = PellixAnswer::fromJson(answer);
    co_await handleReply(reply.content);
}

// Waits before each question, so twelve rounds mean 60 s of waiting plus the requests' own time.
// "ready" returns the answer, "not_sent" gives up at once, and other states wait for the next
// round. Giving up and running out of rounds both end in the throw below.
QCoro::Task<kjson::Object> DadiReportController::peek(QString text)
{
    QPointer<DadiReportController> guard(this);
    for (int round = 0; round < kPeekRounds; ++round) {
        co_await KTimers::sleep(kPeekEvery);
        if (!guard)
            co_return kjson::Object();
        kjson::Object body;
        body["action"] = "peek_reply";
        body["chat_id"] = m_chatId;
        body["content"] = kjson::jstr(text);
        kjson::Object answer =
            co_await KApi::instance().post(KConfig::pellix(), kjson::Value(body));
        if (!guard)
            co_return kjson::Object();
        const QString state = PellixAnswer::fromJson(answer).state;
        if (state == QLatin1String("ready"))
            co_return answer;
        if (state == QLatin1String("not_sent"))
            break;
    }
    throw KApiError(l(QStringLiteral("pellix_error")), 0, QStringLiteral("timeout"));
}

// Sorts the reply by its action. Incident, time correction and absence become a card for the user
// to act on; bug, idea and guide are filed right here; another kind becomes a button to the manual
// form. `m_filed` lets one proposal through per conversation.
QCoro::Task<void> DadiReportController::handleReply(QString reply)
{
    QPointer<DadiReportController> guard(this);
    const DadiPellixReply read = DadiPellixReply::read(reply);
    const QString kind = read.action ? read.action->kind : QString();
    if (kind == QLatin1String("incident") || kind == QLatin1String("time_correction") ||
        kind == QLatin1String("absence_request")) {
        if (!m_filed) {
            m_filed = true;
            addAssistant(read.text, read.action, true);
        }
        co_return;
    }
    if (!read.text.isEmpty())
        addAssistant(read.text);
    if (!read.action || m_filed)
        co_return;
    if (kind != QLatin1String("bug") && kind != QLatin1String("idea") &&
        kind != QLatin1String("guide")) {
        DadiPellixAction other;
        other.type = QStringLiteral("other");
        other.kind = other.type;
        addAssistant(QString(), other, false);
        co_return;
    }
    // Set before the submit and taken back if it fails, so a later reply can file again.
    m_filed = true;
    addAssistant(l(QStringLiteral("pellix_opening")));
    notify();
    // An "idea" is filed under the type key "criativo"; "bug" and "guide" go out under their own
    // names.
    const QString type = kind == QLatin1String("idea") ? QStringLiteral("criativo") : kind;
    const bool ok =
        co_await submit(read.action->description, m_pellixFiles, read.action->subject, type);
    if (!guard)
        co_return;
    if (!ok)
        m_filed = false;
}

void DadiReportController::addPellixFiles(const QList<RPickedFile> &files)
{
    m_pellixFiles.append(files);
    notify();
}

void DadiReportController::removePellixFile(int index)
{
    // The index comes from a strip drawn earlier, so one outside the list is ignored.
    if (index < 0 || index >= m_pellixFiles.size())
        return;
    m_pellixFiles.removeAt(index);
    notify();
}

void DadiReportController::setReportType(const QString &type)
{
    m_values.reportType = type;
    notify();
}

void DadiReportController::setPageRelated(bool related)
{
    m_values.pageRelated = related;
    notify();
}

// Sends no `changed`: the combo box that calls this already shows the choice, and a rebuild would
// replace it while it is in use.
void DadiReportController::setDepartment(qint64 id)
{
    m_values.departmentId = id;
}

void DadiReportController::setIncidentDate(const QString &date)
{
    m_values.incidentDate = date;
    notify();
}

// Reading resets the id to 0, so the next `changed` does not announce the same report again.
qint64 DadiReportController::takeReportId()
{
    const qint64 id = m_reportId;
    m_reportId = 0;
    return id;
}

QString DadiReportController::takeSubmitError()
{
    QString error = m_submitError;
    m_submitError.clear();
    return error;
}

// The attendance type is passed on for an absence alone. The screen is pushed detached, so the
// caller does not wait for it to close.
void dadiPellixOpenRequest(const DadiPellixAction &action)
{
    const QString &kind = action.kind;
    AttendanceRequestFormArgs args;
    args.date = action.date;
    if (kind == QLatin1String("time_correction")) {
        args.kind = QStringLiteral("correction");
    } else if (kind == QLatin1String("absence_request")) {
        args.kind = QStringLiteral("absence");
        args.attendanceType = action.attendanceType;
    } else {
        return;
    }
    kDetach(kPushScreen(args), QStringLiteral("attendance request"));
}

} // namespace area::floor_requests
