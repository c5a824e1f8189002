/*
 * Runs the report form as one page whose visible part is thrown away and rebuilt for each step,
 * while the inputs and the collected values stay in the screen. load() fetches the form,
 * applyForm() fills the members from it, and redraw() picks the chat, the type cards or the
 * details by m_step. Most setters store a value and redraw only when the details step shows it.
 * submit() is the one way out for both the manual form and the assistant, and m_submitting lets
 * one report through at a time. After a wait, the load ticket or a QPointer is tested before
 * members are used again.
 */
#include "screens/reports/report_compose_screen.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/timers.h"
#include "desktop/file_drop.h"
#include "desktop/work_habits.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "screens/reports/report_common.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"
#include "ui/theme/tone_map.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

/// What an input adds around its lines: the theme's padding and border, the document margin.
constexpr int kComposeInputChrome = 2 * KTheme::kInputPadding + 8;

/// A multi-line input that keeps at most `maxChars` characters (typed or pasted).
QPlainTextEdit *composeTextArea(const char *key, int minLines, int maxLines, int maxChars,
                                QWidget *parent)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(QString::fromLatin1(key));
    edit->setTabChangesFocus(true);
    const int line = edit->fontMetrics().lineSpacing();
    edit->setMinimumHeight(line * minLines + kComposeInputChrome);
    edit->setMaximumHeight(line * maxLines + kComposeInputChrome);
    // The limit counts QString units and is enforced after the edit, because QPlainTextEdit has no
    // maximum length of its own. With a limit of 12000, pasting 12005 characters leaves the first
    // 12000 and drops the last five.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, maxChars] {
        const QString text = edit->toPlainText();
        if (text.size() <= maxChars)
            return;
        // setPlainText() would raise textChanged again from inside this handler, so signals are
        // held back until the cut is done. It also puts the cursor at the start, hence the move to
        // the end.
        const QSignalBlocker block(edit);
        edit->setPlainText(text.left(maxChars));
        edit->moveCursor(QTextCursor::End);
    });
    edit->hide();
    return edit;
}

QLineEdit *composeLine(const char *key, int maxChars, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(key));
    // Zero means no limit of the form's own: QLineEdit then keeps its default maximum. The link
    // input uses this.
    if (maxChars > 0)
        edit->setMaxLength(maxChars);
    edit->hide();
    return edit;
}

} // namespace

ReportComposeScreen::ReportComposeScreen(QList<RPickedFile> initialFiles, QString presetText,
                                         QWidget *parent)
    : KScreen(parent), m_presetText(std::move(presetText)), m_chatFiles(std::move(initialFiles))
{
    setObjectName(QStringLiteral("ReportComposeScreen"));
    setAutoFillBackground(true);
    loadCycle().setReloadFailure(KReloadFailure::Pane);

    m_input = composeTextArea("report-chat-input", 1, 5, 12000, this);
    // Undoes what composeTextArea() set: in the chat the Tab key types a tab, in the other inputs
    // it moves on to the next field.
    m_input->setTabChangesFocus(false);
    m_input->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_subject = composeLine("report-subject", 255, this);
    m_description = composeTextArea("report-description", 5, 12, 12000, this);
    m_link = composeLine("report-link", 0, this);
    m_link->setPlaceholderText(QStringLiteral("https://..."));
    m_sector = composeLine("report-incident-sector", 190, this);
    m_reason = composeTextArea("report-incident-reason", 2, 4, 1000, this);
    m_objective = composeTextArea("report-incident-objective", 2, 4, 1000, this);
    m_solution = composeTextArea("report-incident-solution", 2, 4, 1000, this);
    if (!m_presetText.isEmpty())
        m_input->setPlainText(m_presetText);
    // Connected after the length limit of composeTextArea(), and Qt calls slots in connection
    // order, so the height is measured on text that has already been cut.
    connect(m_input, &QPlainTextEdit::textChanged, this, [this] {
        // One to five lines high, growing with what is typed.
        const int lines = std::clamp(int(m_input->document()->size().height()), 1, 5);
        // A plain text document reports its height in lines, not pixels. Three lines with a
        // spacing of 16 give 48 pixels plus the chrome and no scroll bar; at five lines the height
        // stops growing and the bar may appear.
        m_input->setVerticalScrollBarPolicy(lines < 5 ? Qt::ScrollBarAlwaysOff
                                                      : Qt::ScrollBarAsNeeded);
        m_input->setFixedHeight(m_input->fontMetrics().lineSpacing() * lines + kComposeInputChrome);
    });
    m_input->setFixedHeight(m_input->fontMetrics().lineSpacing() + kComposeInputChrome);

    // The bar is the page's own: its arrow steps back through the form before it leaves.
    KScreenFrameOptions options;
    options.bar = false;
    options.scroll = false;
    const KScreenFrame frame = kScreenFrame(this, QStringLiteral("report-compose"), options);
    m_bar = new KAppBar(QString(), this);
    m_bar->setObjectName(QStringLiteral("report-compose-app-bar"));
    m_back = new QToolButton(m_bar);
    m_back->setObjectName(QStringLiteral("report-compose-back"));
    m_back->setIcon(KIcons::named(QStringLiteral("arrow_back")));
    m_back->setAutoRaise(true);
    // Steps back details, type cards, chat, and leaves through the navigator only from the chat. A
    // screen opened straight at a type's details by openAt() walks the same way back.
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (m_step == u"details")
            setStep(QStringLiteral("type"));
        else if (m_step == u"type")
            setStep(QStringLiteral("pellix"));
        else if (KNavigator *navigator = KNavigator::of(this))
            navigator->back();
    });
    m_bar->addLeading(m_back);
    // The cast is unchecked, so the screen's layout has to be a QVBoxLayout by now; keep this
    // after kScreenFrame(). Index 0 puts the bar above everything else.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_bar);

    m_stack = frame.body;
    m_loading = frame.loading;
    m_body = new QWidget(frame.bodyHost);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(0);
    m_stack->addWidget(m_body);
    updateBar();
}

ReportComposeScreen::~ReportComposeScreen()
{
    // Covers a screen destroyed while still registered for drops. The hasInstance() test avoids
    // reaching for a drop handler that is already gone, as can happen at shutdown.
    if (m_registeredDrop && KFileDrop::hasInstance())
        KFileDrop::instance().remove(this);
    // A pause of the chat or of a filed report resumes, finds the screen gone and ends.
    for (const KCompletion<bool> &waiter : m_pauses)
        waiter.complete(false);
}

void ReportComposeScreen::showEvent(QShowEvent *event)
{
    KScreen::showEvent(event);
    if (!KFileDrop::hasInstance())
        return;
    // The callback is held outside the screen, so it carries a QPointer and does nothing once the
    // screen is deleted. Registration follows visibility: hideEvent() takes it back, so a hidden
    // screen gets no drops.
    QPointer<ReportComposeScreen> self(this);
    KFileDrop::instance().add(this, [self](const QList<RPickedFile> &files) {
        if (self)
            self->takeDroppedFiles(files);
    });
    m_registeredDrop = true;
}

void ReportComposeScreen::hideEvent(QHideEvent *event)
{
    KScreen::hideEvent(event);
    if (KFileDrop::hasInstance())
        KFileDrop::instance().remove(this);
    m_registeredDrop = false;
}

void ReportComposeScreen::openAt(QString step)
{
    m_openAt = std::move(step);
}

QString ReportComposeScreen::label(std::string_view key) const
{
    // Before the form has loaded there are no labels at all; title() relies on the empty result to
    // fall back to a built-in text.
    if (!m_form)
        return {};
    return m_form->label(key);
}

QString ReportComposeScreen::title() const
{
    const QString text = label("modal_title");
    return text.isEmpty() ? S::t(QStringLiteral("rep_new")) : text;
}

QCoro::Task<void> ReportComposeScreen::load(KLoadTicket ticket)
{
    // The form is loaded once; after a failure only the pane's retry asks again.
    if (m_form)
        co_return;
    const QString url = KConfig::reportForm();
    const kjson::Object form = co_await KApi::instance().get(url);
    // Tested before any member is touched: an answer whose ticket no longer holds is dropped.
    if (!ticket)
        co_return;
    applyForm(form);
}

void ReportComposeScreen::applyForm(const kjson::Object &form)
{
    // The whole form is read first, so a broken one changes nothing.
    m_form = ReportComposePage::fromJson(form);
    // The first type of the form is preselected, and "bug" stands in when the form lists none, so
    // m_type has a value before the user chooses.
    m_type = m_form->types.isEmpty() ? QStringLiteral("bug") : m_form->types.first().key;
    m_departmentId = m_form->defaultDepartment;
    m_incidentDate = m_form->today;
    m_msgs.append({QStringLiteral("assistant"), label("pellix_intro"), std::nullopt});
    m_input->setPlaceholderText(label("pellix_placeholder"));
    m_subject->setPlaceholderText(label("subject_placeholder"));
    m_sector->setPlaceholderText(label("incident_sector_placeholder"));
    m_reason->setPlaceholderText(label("incident_reason_placeholder"));
    m_objective->setPlaceholderText(label("incident_objective_placeholder"));
    m_solution->setPlaceholderText(label("incident_solution_placeholder"));
    // "type" opens the cards; any other non-empty value is taken as a type key. openAt("incident")
    // thus sets m_type to "incident" and starts on the details. An empty value leaves the chat as
    // the first step.
    if (m_openAt == u"type") {
        m_step = m_openAt;
    } else if (!m_openAt.isEmpty()) {
        m_type = m_openAt;
        m_step = QStringLiteral("details");
    }
    loadCycle().setHasContent(true);
    redraw();
    Q_EMIT messagesChanged();
}

void ReportComposeScreen::updateBar()
{
    // Runs on each redraw, as both texts depend on the loaded form and the step. The tooltips are
    // escaped because Qt shows a tooltip that looks like markup as rich text.
    m_bar->setTitle(title());
    m_back->setToolTip(m_step == u"pellix" ? S::t(QStringLiteral("common_close")).toHtmlEscaped()
                                           : label("back").toHtmlEscaped());
}

void ReportComposeScreen::keepInputs()
{
    for (QWidget *input :
         std::initializer_list<QWidget *>{m_input, m_subject, m_description, m_link, m_sector,
                                          m_reason, m_objective, m_solution}) {
        // Moves the inputs out of the view about to be deleted; left inside, they would be
        // destroyed with it and their text lost. Since they are hidden explicitly, showing a new
        // parent does not bring them back: the step that uses one has to show it.
        input->hide();
        input->setParent(this);
    }
}

void ReportComposeScreen::redraw()
{
    keepInputs();
    if (m_view) {
        // Out of the screen at once (lookups by name find only the new view), deleted once
        // the event that asked for the redraw (a click inside it) has ended.
        m_view->hide();
        m_view->setParent(nullptr);
        m_view->deleteLater();
    }
    // These point into the old view, which is about to be deleted. Cleared here, they stay null
    // unless the next step's builder sets them, so code such as submit() can test a pointer to
    // learn whether its widget exists.
    m_view = nullptr;
    m_chatScroll = nullptr;
    m_chatList = nullptr;
    m_chatSpinner = nullptr;
    m_chatStripHolder = nullptr;
    m_chatStrip = nullptr;
    m_attach = nullptr;
    m_send = nullptr;
    m_other = nullptr;
    m_submitButton = nullptr;
    updateBar();
    // Without a form there is nothing to build from, so the loading view stays up. applyForm()
    // redraws again once the form is there.
    if (!m_form) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    if (m_step == u"type")
        m_view = buildTypeStep();
    else if (m_step == u"details")
        m_view = buildDetailsStep();
    else
        m_view = buildChatPane();
    m_bodyLayout->addWidget(m_view);
    m_view->show();
    m_stack->setCurrentWidget(m_body);
    BriselWorkHabits::instance().ready(this, HabitPage::reportForm);
}

void ReportComposeScreen::setStep(const QString &step)
{
    if (step == m_step)
        return;
    m_step = step;
    redraw();
}

void ReportComposeScreen::chooseType(const QString &key)
{
    // Sets both members before one redraw. It does not go through setStep(), which would skip the
    // redraw when the details are already shown and only the type has changed.
    m_type = key;
    m_step = QStringLiteral("details");
    redraw();
}

void ReportComposeScreen::setPageRelated(bool related)
{
    if (related == m_pageRelated)
        return;
    m_pageRelated = related;
    // On the other steps storing the value is enough, since the details are built from the members
    // when they are next opened.
    if (m_step == u"details")
        redraw();
}

void ReportComposeScreen::chooseDepartment(int id)
{
    // Stored without a redraw; submit() reads it when an incident is sent.
    m_departmentId = id;
}

void ReportComposeScreen::setIncidentDate(const QString &date)
{
    m_incidentDate = date;
    if (m_step == u"details")
        redraw();
}

void ReportComposeScreen::setIncidentFile(std::optional<RPickedFile> file)
{
    // An empty optional takes the attachment away again.
    m_incidentFile = std::move(file);
    if (m_step == u"details")
        redraw();
}

void ReportComposeScreen::addChatFiles(const QList<RPickedFile> &files)
{
    if (files.isEmpty())
        return;
    m_chatFiles.append(files);
    rebuildChatStrip();
}

void ReportComposeScreen::removeChatFile(int index)
{
    // An index outside the list is ignored; with three files 0 to 2 are accepted.
    if (index < 0 || index >= m_chatFiles.size())
        return;
    m_chatFiles.removeAt(index);
    rebuildChatStrip();
}

void ReportComposeScreen::addFormFiles(const QList<RPickedFile> &files)
{
    if (files.isEmpty())
        return;
    m_files.append(files);
    if (m_step == u"details")
        redraw();
}

void ReportComposeScreen::removeFormFile(int index)
{
    if (index < 0 || index >= m_files.size())
        return;
    m_files.removeAt(index);
    if (m_step == u"details")
        redraw();
}

void ReportComposeScreen::takeDroppedFiles(const QList<RPickedFile> &files)
{
    // On the type cards dropped files are kept in m_files without a redraw and show up once the
    // details are opened.
    if (m_step == u"pellix")
        addChatFiles(files);
    else
        addFormFiles(files);
}

void ReportComposeScreen::toast(const QString &text, bool ok)
{
    KSnackBar::show(this, text, ok ? KTheme::kSnackPositive : KTheme::kError);
}

QCoro::Task<bool> ReportComposeScreen::pause(std::chrono::milliseconds delay)
{
    // The completion has two possible sources: the timer completes it with true, the destructor
    // with false. The copy in m_pauses is what lets the destructor reach it.
    KCompletion<bool> done;
    m_pauses.push_back(done);
    QPointer<ReportComposeScreen> self(this);
    KTimer *timer = KTimers::make(this);
    timer->setSingleShot(true);
    connect(timer, &KTimer::timeout, this, [done, timer] {
        done.complete(true);
        timer->deleteLater();
    });
    timer->start(delay);
    const bool elapsed = co_await done;
    if (!self)
        co_return false;
    // Finished completions are removed here, after the wait, so m_pauses holds just the pauses
    // still running. Reached only while the screen exists, since the list belongs to it.
    std::erase_if(self->m_pauses, [](const KCompletion<bool> &c) { return c.isDone(); });
    co_return elapsed;
}

void ReportComposeScreen::closeWithResult()
{
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator)
        return;
    // The screen may be a titled page's content: pop the page that holds it, when on top.
    QWidget *top = navigator->top();
    // If another page has been opened over this one, nothing is popped, as the pop would close
    // that page instead. The value true tells the opener that a report was sent.
    if (top && (top == this || top->isAncestorOf(this)))
        navigator->pop(QVariant(true));
}

QCoro::Task<void> ReportComposeScreen::submitForm()
{
    // m_files is copied into the call, so files added or removed while the request runs do not
    // change what is sent.
    co_await submit(m_type, m_subject->text(), m_description->toPlainText(), m_files);
}

QCoro::Task<void> ReportComposeScreen::submit(QString type, QString subject, QString description,
                                              QList<RPickedFile> files, bool fromPellix)
{
    if (m_submitting) {
        // The assistant's filing gives way to a report already on its way; a later reply may
        // file again.
        if (fromPellix)
            m_filing = false;
        co_return;
    }
    subject = subject.trimmed();
    description = description.trimmed();
    // Either text alone is enough; only a report with both blank after trimming is turned away.
    // Clearing m_filing lets the assistant file again.
    if (subject.isEmpty() && description.isEmpty()) {
        toast(S::t(QStringLiteral("rc_need_text")), false);
        m_filing = false;
        co_return;
    }
    QPointer<ReportComposeScreen> self(this);
    // Works on whatever button exists at the moment of the call, since a redraw may have replaced
    // or removed it during the request. It uses this directly, so after a wait it may be called
    // only once self has been tested.
    const auto setSubmitting = [this](bool on) {
        m_submitting = on;
        updateChatControls();
        if (m_submitButton) {
            m_submitButton->setEnabled(!on);
            if (QWidget *ring =
                    m_submitButton->findChild<QWidget *>(QStringLiteral("report-submit-progress")))
                ring->setVisible(on);
            m_submitButton->setIcon(on ? QIcon()
                                       : KIcons::named(QStringLiteral("send"), Qt::white));
        }
    };
    setSubmitting(true);

    KMultipartForm form;
    form.addField(QStringLiteral("report_type"), type);
    form.addField(QStringLiteral("subject"), subject);
    form.addField(QStringLiteral("description"), description);
    form.addField(QStringLiteral("page_title"), QString::fromLatin1(kPageTitle));
    form.addField(QStringLiteral("current_page_related"),
                  m_pageRelated ? QStringLiteral("1") : QStringLiteral("0"));
    const QString link = m_link->text().trimmed();
    // The link goes along only when the report is not about the current page and something was
    // typed. A link typed earlier stays in its input but is left out if the user switches back.
    if (!m_pageRelated && !link.isEmpty())
        form.addField(QStringLiteral("manual_page_url"), link);
    const bool incident = type == u"incident";
    if (incident) {
        form.addField(QStringLiteral("incident_department_id"), QString::number(m_departmentId));
        form.addField(QStringLiteral("incident_sector"), m_sector->text().trimmed());
        form.addField(QStringLiteral("incident_occurrence_date"), m_incidentDate);
        form.addField(QStringLiteral("incident_reason"), m_reason->toPlainText().trimmed());
        form.addField(QStringLiteral("incident_objective"), m_objective->toPlainText().trimmed());
        form.addField(QStringLiteral("incident_recommended_solution"),
                      m_solution->toPlainText().trimmed());
    }
    for (const RPickedFile &file : files)
        file.addTo(form, QStringLiteral("photos[]"));
    // The incident's own attachment is a single file under its own field, apart from the repeated
    // "photos[]". One picked earlier is not sent if the user then changes to another type.
    if (incident && m_incidentFile)
        m_incidentFile->addTo(form, QStringLiteral("incident_attachment"));

    try {
        const QString url = KConfig::reportSubmit();
        const KApi::Timeout timeout = std::chrono::milliseconds(120'000);
        kjson::Object answer =
            co_await KApi::instance().postMultipart(url, std::move(form), timeout);
        if (!self)
            co_return;
        // Either key being true counts as success. Otherwise the server's message is shown, or a
        // general error when it is empty, and the screen stays open with the inputs as they were.
        const bool ok = kjson::isTrue(kjson::at(answer, "ok")) ||
                        kjson::isTrue(kjson::at(answer, kToneKey(KToneKind::Success)));
        if (!ok) {
            m_filing = false;
            const QString message = kjson::str(answer, "message");
            toast(message.isEmpty() ? S::t(QStringLiteral("common_error")) : message, false);
            setSubmitting(false);
            co_return;
        }
        const qint64 id = kjson::integer(kjson::at(answer, "report_id"));
        // An id below 1 is not shown: id 42 gives the text with the number, id 0 the plain "sent"
        // text.
        const QString text = id < 1
                                 ? S::t(QStringLiteral("rep_sent"))
                                 : S::f(QStringLiteral("rc_sent_id"), {{QStringLiteral("id"), id}});
        BriselWorkHabits::instance().collector().action(HabitAction::sendReport,
                                                        HabitPage::reportForm);
        if (fromPellix)
            append({QStringLiteral("assistant"), QStringLiteral("✅ ") + text, std::nullopt});
        toast(text, true);
        // m_submitting stays on through this pause, so no second report can start while the chat
        // shows the confirmation. A false result means the screen went away and nothing may be
        // touched.
        if (fromPellix) {
            const bool waited = co_await pause(kFiledPause);
            if (!waited || !self)
                co_return;
        }
        setSubmitting(false);
        closeWithResult();
    } catch (const KApiError &error) {
        if (!self)
            co_return;
        m_filing = false;
        toast(kFailureText(error), false);
        setSubmitting(false);
    } catch (...) {
        // Any other exception also frees the send button before it goes on to the caller;
        // otherwise m_submitting would block every later try.
        if (self)
            setSubmitting(false);
        throw;
    }
}
