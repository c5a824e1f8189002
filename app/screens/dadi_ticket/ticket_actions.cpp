// The step actions of the work-order ticket: the reason and closing questions, the badge
// scan, the post and its report, the order lookup of the bar's scan button and the cut
// labels offered around a start.
#include "core/detach.h"
#include "core/json_read.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_ticket/dadi_ticket_type.h"
#include "screens/dadi_ticket/ticket_reason_sheet.h"
#include "screens/dadi_ticket/ticket_screen.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QBoxLayout>
#include <QPushButton>

namespace {

/// The question before a closing step is completed: the warning, "Cancel" and "Confirm"
/// (which closes the dialog with true).
QWidget *closingQuestion(const QString &warning, const DadiS &texts)
{
    // The box has no parent here; runAct hands it to the overlay host. The text and buttons are
    // created as its children, so they are destroyed with it.
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("dadi-ticket-closing"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(KTheme::kSpaceL);
    auto *text = new KKitLabel(warning, dadi_ticket_type::kClosingQuestionTextNormalPx,
                               QFont::Normal, KRole::kText, box);
    text->setObjectName(QStringLiteral("dadi-ticket-closing-text"));
    text->setWordWrap(true);
    column->addWidget(text);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *cancel = new QPushButton(texts.cancel(), box);
    cancel->setObjectName(QStringLiteral("dadi-ticket-closing-cancel"));
    cancel->setFlat(true);
    cancel->setStyleSheet(
        QStringLiteral("QPushButton { color: " KCSS_FLOOR_ACCENT
                       "; border: none; padding: 8px 14px; font-weight: bold; }"));
    // Cancel closes with false rather than with no value. runAct treats false and a dismissed
    // dialog alike: nothing is posted.
    QObject::connect(cancel, &QPushButton::clicked, box,
                     [box] { KOverlayHost::close(box, QVariant(false)); });
    row->addWidget(cancel);
    auto *confirm = new QPushButton(texts.confirm(), box);
    confirm->setObjectName(QStringLiteral("dadi-ticket-closing-confirm"));
    confirm->setStyleSheet(QStringLiteral("QPushButton { background: " KCSS_FLOOR_ACCENT
                                          "; color: white; border: none; border-radius: 6px; "
                                          "padding: 8px 18px; font-weight: bold; }"));
    QObject::connect(confirm, &QPushButton::clicked, box,
                     [box] { KOverlayHost::close(box, QVariant(true)); });
    row->addWidget(confirm);
    column->addLayout(row);
    return box;
}

/// Records that a print job's labels came off the printer. The answer is not read; a failure
/// reaches the dialog, which ignores it.
QCoro::Task<void> ticketMarkPrinted(DadiApi *api, qint64 printId, int labels, QString printer)
{
    // The same path answers cutCheck's GET query; for this POST the action field names the
    // operation. The fields are built before the first suspension, and the coroutine holds its own
    // copy of the printer name.
    const DadiPairs fields{{QStringLiteral("action"), QStringLiteral("mark_printed")},
                           {QStringLiteral("print_id"), QString::number(printId)},
                           {QStringLiteral("labels"), QString::number(labels)},
                           {QStringLiteral("printer"), printer}};
    QCoro::Task<DadiFormReply> posting =
        api->postForm(QString::fromLatin1(DadiTicketScreen::kCutPath), fields);
    co_await std::move(posting);
}

} // namespace

void DadiTicketScreen::act(const DadiTicketStep &step, const QString &action)
{
    // runAct takes the step and action by value, so the detached coroutine keeps its own copies
    // after the caller's references are gone.
    kDetach(runAct(step, action), QStringLiteral("running a step action"));
}

void DadiTicketScreen::scanOther()
{
    kDetach(runScanOther(), QStringLiteral("opening another work order"));
}

// Runs one step action from question to post: a reason for pause or problem, a confirmation for
// completing a closing step, then the badge, then the cut label check for a fresh start. Leaving
// any of the questions or the scan ends the run before anything is sent.
QCoro::Task<void> DadiTicketScreen::runAct(DadiTicketStep step, QString action)
{
    // The screen can be destroyed while the coroutine waits. The pointer then turns null, so it
    // has to be tested after each co_await before a member is touched.
    const QPointer<DadiTicketScreen> self(this);
    const QString label = step.label;
    QString notes;
    if (action == QLatin1String("pause") || action == QLatin1String("problem")) {
        const bool pause = action == QLatin1String("pause");
        // Without a loaded page the sheet still opens, with no choices offered.
        const QStringList choices =
            m_page ? (pause ? m_page->pauseReasons : m_page->problemReasons) : QStringList();
        // Durations are offered for a problem only; a pause gets an empty list.
        const QList<DadiTicketDuration> durations =
            !pause && m_page ? m_page->durations : QList<DadiTicketDuration>();
        auto *sheet = new DadiReasonSheet(
            m_texts, label + QStringLiteral(" · ") + (pause ? m_texts.pause() : m_texts.problem()),
            choices, durations);
        KOverlayOptions options;
        options.dragHandle = true;
        options.objectName = QStringLiteral("dadi-reason-sheet-surface");
        QCoro::Task<std::optional<QVariant>> asking =
            KOverlayHost::of(this)->showSheet(sheet, options);
        const std::optional<QVariant> picked = co_await std::move(asking);
        // A dismissed sheet gives no value and stops the action. A value that converts to an empty
        // string still goes on and is posted as empty notes.
        if (!self || !picked)
            co_return;
        notes = picked->toString();
    }
    if (action == QLatin1String("complete") && step.closing) {
        const QString warning = m_page ? m_page->closingWarning : QString();
        KOverlayOptions options;
        options.objectName = QStringLiteral("dadi-ticket-closing-surface");
        options.scrimObjectName = QStringLiteral("dadi-ticket-closing-scrim");
        QCoro::Task<std::optional<QVariant>> asking =
            KOverlayHost::of(this)->showDialog(closingQuestion(warning, m_texts), options);
        const std::optional<QVariant> answer = co_await std::move(asking);
        // The order matters: the screen is tested first, then whether there is an answer, then its
        // value. Only an explicit true lets the completion go on.
        if (!self || !answer || !answer->toBool())
            co_return;
    }
    DadiScanOptions scan;
    scan.hint = m_texts.scanBadge();
    QCoro::Task<std::optional<QString>> scanning =
        scanQr(self.data(), m_texts,
               label + QStringLiteral(" · ") + actionLabel(m_texts, action, step), scan);
    // The scanned text is not interpreted here; it travels unchanged to the post as
    // operator_payload.
    const std::optional<QString> badge = co_await std::move(scanning);
    if (!self || !badge)
        co_return;
    const QString status = step.status;
    // Only a first start asks for cut labels. With action "start" and status "paused", for
    // example, the step is being resumed, so the check is skipped and the post follows directly.
    if (action == QLatin1String("start") && status != QLatin1String("in_progress") &&
        status != QLatin1String("paused")) {
        QCoro::Task<std::optional<int>> checking = cutCheck(step);
        const std::optional<int> labels = co_await std::move(checking);
        if (!self)
            co_return;
        // Any value opens the label dialog, even 0; only nullopt means a plain start. The dialog's
        // start callback does the posting, so the return below keeps the step from being posted
        // twice.
        if (labels) {
            QCoro::Task<void> starting = startWithCutLabels(step, action, notes, *badge, *labels);
            co_await std::move(starting);
            co_return;
        }
    }
    // The last argument lets post offer the cut labels itself if the reply carries them, since no
    // label dialog was shown on this path.
    QCoro::Task<std::optional<kjson::Object>> posting = post(step, action, notes, *badge, true);
    co_await std::move(posting);
}

// Posts the action, reports the outcome in a toast and reloads the page. Gives nullopt when the
// post was refused or threw, otherwise the reply's "action" object. With cutAfter true, labels
// named in that object are offered before the coroutine ends.
QCoro::Task<std::optional<kjson::Object>> DadiTicketScreen::post(DadiTicketStep step,
                                                                 QString action, QString notes,
                                                                 QString payload, bool cutAfter)
{
    const QPointer<DadiTicketScreen> self(this);
    // Stays on through the reload and any label dialog, and is cleared after the try block, which
    // both the normal path and the catch path reach while the screen exists.
    setBusy(true);
    std::optional<kjson::Object> result;
    try {
        const DadiPairs fields{{QStringLiteral("ticket_id"), QString::number(m_ticketId)},
                               {QStringLiteral("step_key"), step.key},
                               {QStringLiteral("step_action"), action},
                               {QStringLiteral("step_notes"), notes},
                               {QStringLiteral("operator_payload"), payload}};
        QCoro::Task<DadiFormReply> posting = m_api.postForm(QString::fromLatin1(kPath), fields);
        const DadiFormReply reply = co_await std::move(posting);
        if (!self)
            co_return std::nullopt;
        const std::pair<QString, bool> outcome = postOutcome(reply.body, step, m_texts);
        const bool ok = outcome.second;
        dadiToast(this, outcome.first, ok);
        // Points into reply.body. The reply lives until the end of the try block, so the pointer
        // is still good after the reload below.
        const kjson::Object *done = kjson::obj(kjson::at(reply.body, "action"));
        // A successful reply without an "action" object gives an empty object, not nullopt, so
        // startFromDialog can still tell that the step was started.
        if (ok)
            result = done ? *done : kjson::Object();
        // Reloads after a refused post too, so the page shows the server's current state either
        // way.
        QCoro::Task<void> reloading = loadNow();
        co_await std::move(reloading);
        if (!self)
            co_return result;
        const kjson::Object *cut = done ? kjson::obj(kjson::at(*done, "cut_labels")) : nullptr;
        // False when the post comes from the label dialog, which is already open and would
        // otherwise be followed by a second one.
        if (cutAfter && ok && cut) {
            QCoro::Task<void> showing = cutLabelsAfterStart(DadiTicketCut::fromJson(*cut), step);
            co_await std::move(showing);
        }
    } catch (...) {
        if (!self)
            co_return std::nullopt;
        dadiToast(this, m_texts.loadError(), false);
        result.reset();
    }
    if (self)
        setBusy(false);
    co_return result;
}

QCoro::Task<void> DadiTicketScreen::runScanOther()
{
    const QPointer<DadiTicketScreen> self(this);
    DadiScanOptions scan;
    scan.hint = m_texts.scanOs();
    QCoro::Task<std::optional<QString>> scanning =
        scanQr(self.data(), m_texts, m_labels.l("scan_other", m_texts.scanOs()), scan);
    const std::optional<QString> code = co_await std::move(scanning);
    // A cancelled or blank scan ends silently, without a request or a toast.
    if (!self || !code || code->trimmed().isEmpty())
        co_return;
    try {
        const DadiPairs query{{QStringLiteral("op"), QStringLiteral("lookup")},
                              {QStringLiteral("q"), code->trimmed()}};
        QCoro::Task<kjson::Object> asking = m_api.getJson(QString::fromLatin1(kPath), query);
        const kjson::Object reply = co_await std::move(asking);
        if (!self)
            co_return;
        // Only an id above 0 counts as found. Otherwise the reply's own message is shown and the
        // present ticket stays open.
        if (const qint64 id = dadiTicketLookupId(reply); id > 0) {
            openOther(id, dadiQrMaterialId(*code));
            co_return;
        }
        dadiToast(this, dadiMsgOf(reply, m_texts), false);
    } catch (...) {
        if (self)
            dadiToast(this, m_texts.loadError(), false);
    }
}

// Asks whether starting this step calls for cut labels, and how many. No member is used after the
// await, so the caller's own check of the screen is enough.
QCoro::Task<std::optional<int>> DadiTicketScreen::cutCheck(DadiTicketStep step)
{
    try {
        const DadiPairs query{{QStringLiteral("ticket_id"), QString::number(m_ticketId)},
                              {QStringLiteral("step_key"), step.key}};
        QCoro::Task<kjson::Object> asking = m_api.getJson(QString::fromLatin1(kCutPath), query);
        const kjson::Object reply = co_await std::move(asking);
        // Both flags must be true. With ok and cut true and labels 12 the result is 12; with cut
        // false it is nullopt, whatever labels says.
        if (kjson::isTrue(kjson::at(reply, "ok")) && kjson::isTrue(kjson::at(reply, "cut")))
            co_return int(kjson::wholeText(kjson::at(reply, "labels")));
    } catch (...) {
        // No labels: the start goes on without them.
    }
    co_return std::nullopt;
}

QString DadiTicketScreen::cutHeading() const
{
    QStringList parts;
    if (m_page) {
        // Empty parts are left out so no stray separator appears: a ref "A1" with title "Door"
        // gives "A1 · Door", with no title just "A1", and without a page the heading is empty.
        for (const QString *text : {&m_page->ticket.ref, &m_page->ticket.title}) {
            if (!text->isEmpty())
                parts << *text;
        }
    }
    return parts.join(QStringLiteral(" · "));
}

DadiCutLabelsSetup DadiTicketScreen::cutSetup(QString stepLabel, int labels, qint64 printId) const
{
    DadiCutLabelsSetup setup;
    setup.heading = cutHeading();
    setup.stepLabel = std::move(stepLabel);
    setup.ticketId = m_ticketId;
    setup.labels = labels;
    setup.printId = printId;
    // Captures the API's address instead of the screen, so reporting a print does not depend on
    // the screen still existing. The API object must outlive the dialog that holds this callback.
    setup.markPrinted = [api = &m_api](qint64 id, int count, QString printer) {
        return ticketMarkPrinted(api, id, count, std::move(printer));
    };
    return setup;
}

// Start callback of the label dialog. It has three results: nullopt when the step was not started,
// 0 when it started without a print job, and otherwise the id of the job to print.
QCoro::Task<std::optional<qint64>>
DadiTicketScreen::startFromDialog(QPointer<DadiTicketScreen> self, DadiTicketStep step,
                                  QString action, QString notes, QString payload)
{
    // The dialog may call this long after it was opened, so the screen is tested before it is
    // used.
    if (!self)
        co_return std::nullopt;
    QCoro::Task<std::optional<kjson::Object>> posting =
        self->post(step, action, notes, payload, false);
    const std::optional<kjson::Object> done = co_await std::move(posting);
    if (!done)
        co_return std::nullopt;
    const kjson::Object *cut = kjson::obj(kjson::at(*done, "cut_labels"));
    co_return cut ? DadiTicketCut::fromJson(*cut).printId : 0;
}

QCoro::Task<void> DadiTicketScreen::startWithCutLabels(DadiTicketStep step, QString action,
                                                       QString notes, QString payload, int labels)
{
    const QPointer<DadiTicketScreen> self(this);
    // Print id 0 because no job exists before the start; the id comes later from the start
    // callback.
    DadiCutLabelsSetup setup = cutSetup(step.label, labels, 0);
    setup.stepKey = step.key;
    // Holds copies of everything the post needs, and startFromDialog takes them by value again, so
    // a running start does not depend on this lambda or on the coroutine that made it.
    setup.start = [self, step, action, notes, payload] {
        return startFromDialog(self, step, action, notes, payload);
    };
    QCoro::Task<void> showing = showCutLabels(std::move(setup));
    co_await std::move(showing);
}

QCoro::Task<void> DadiTicketScreen::cutDialog(qint64 printId, int labels, QString stepLabel,
                                              QString printedText)
{
    // Without a print job there is nothing to offer: no dialog opens and no reload follows.
    if (printId <= 0)
        co_return;
    DadiCutLabelsSetup setup = cutSetup(std::move(stepLabel), labels, printId);
    setup.printedText = std::move(printedText);
    QCoro::Task<void> showing = showCutLabels(std::move(setup));
    co_await std::move(showing);
}

QCoro::Task<void> DadiTicketScreen::showCutLabels(DadiCutLabelsSetup setup)
{
    const QPointer<DadiTicketScreen> self(this);
    QCoro::Task<std::optional<CutLabelsOutcome>> showing = DadiCutLabelsDialog::open(this, setup);
    // The outcome is dropped on purpose of the flow below: the page is reloaded however the dialog
    // ended, because a start or a print may have happened while it was open.
    co_await std::move(showing);
    if (!self)
        co_return;
    QCoro::Task<void> reloading = loadNow();
    co_await std::move(reloading);
}

QCoro::Task<void> DadiTicketScreen::cutLabelsAfterStart(DadiTicketCut cut, DadiTicketStep step)
{
    // Called by post after its reload, with an empty printed text because the labels belong to the
    // start just made.
    QCoro::Task<void> showing = cutDialog(cut.printId, int(cut.labels), step.label, QString());
    co_await std::move(showing);
}

QCoro::Task<void> DadiTicketScreen::cutFromStep(DadiTicketCut cut, DadiTicketStep step)
{
    const bool printed = cut.printed();
    // The printed text is passed on only if the labels count as printed; otherwise the dialog gets
    // an empty one, as it does right after a start.
    QCoro::Task<void> showing =
        cutDialog(cut.printId, int(cut.labels), step.label, printed ? cut.printedText : QString());
    co_await std::move(showing);
}
