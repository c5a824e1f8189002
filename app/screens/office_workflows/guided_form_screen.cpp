/*
 * Drives a server-defined form from loading to submission. load() turns the reply into answers and
 * a page, and setModel() derives the section and field lists from that page. Edits write to
 * m_answers, which also decides which sections are visible; m_section is a position among those,
 * so it is moved along when they change. advance() walks the visible sections to a review and then
 * send(), which may bring a confirmation form that starts the walk again. Coroutines watch the
 * screen through a QPointer across their waits, while m_busy keeps a second request from starting.
 */
#include "screens/office_workflows/guided_form_screen.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/file_picker.h"
#include "core/multipart_form.h"
#include "desktop/file_drop.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/field_pages/field_pages.h"
#include "screens/office_workflows/guided_form_fields.h"
#include "screens/office_workflows/model/guided_form_model.h"
#include "screens/office_workflows/model/guided_form_tools_model.h"
#include "ui/runtime/image_picker.h"
#include "ui/runtime/navigator.h"

#include <QDesktopServices>
#include <QUrl>

#include <chrono>
#include <stdexcept>

namespace guided_screen {

/// How long the final submission may take to answer.
constexpr std::chrono::milliseconds kSubmitTimeout{180'000};

QString commonText(const char *key)
{
    return S::t(QString::fromLatin1(key));
}

} // namespace guided_screen

namespace gss = guided_screen;

// Both hooks may be empty: load() then fetches through KApi, and send() builds and posts the
// submission itself. Only the loading pane is shown here; the form appears once load() has set a
// model.
GuidedFormScreen::GuidedFormScreen(QString path, kjson::Object query, LoadData loadData,
                                   SubmitData submitData, QWidget *parent)
    : KScreen(parent), m_path(std::move(path)), m_query(std::move(query)),
      m_loadData(std::move(loadData)), m_submitData(std::move(submitData)),
      m_parking(new QWidget(this)), m_imagePicker(new KImagePicker(this))
{
    setObjectName(QStringLiteral("GuidedFormScreen"));
    m_parking->hide();
    m_frame = kScreenFrame(this, QStringLiteral("guided-form"));
    m_frame.showLoading();
}

// Pairs with the registration made in registerFileDrop(). hasInstance() is asked first so that
// teardown does not call instance() when there is none.
GuidedFormScreen::~GuidedFormScreen()
{
    if (KFileDrop::hasInstance())
        KFileDrop::instance().remove(this);
}

// The reference points into m_form, so a new model replaces what it refers to. Code that waits in
// between takes a copy, as send() does. Before a model is set, a shared empty object stands in.
const kjson::Object &GuidedFormScreen::data() const
{
    static const kjson::Object empty;
    return m_form ? m_form->form : empty;
}

QString GuidedFormScreen::errorText() const
{
    return m_error ? v18err(m_error) : QString();
}

QString GuidedFormScreen::url() const
{
    // Plain concatenation: no slash is inserted, so base and path must fit together as they are.
    // The load and the form's posts use this same address.
    return KConfig::baseUrl() + m_path;
}

QString GuidedFormScreen::protocol() const
{
    return m_form ? m_form->protocol : QString();
}

bool GuidedFormScreen::discovery() const
{
    // False until a form is loaded, because protocol() is empty then.
    return protocol() == u"discovery";
}

QString GuidedFormScreen::label(const char *key, const QString &fallback) const
{
    return m_form ? m_form->label(QString::fromLatin1(key), fallback) : fallback;
}

void GuidedFormScreen::setModel(const kjson::Object &model)
{
    setModel(GuidedFormPage::fromJson(model));
}

// The lists are built from `page` before any member is assigned, so an exception while reading the
// sections leaves the previous model whole. They must also be read before `page` is moved from.
// m_sections and m_sectionFields share one index and have to be replaced together.
void GuidedFormScreen::setModel(GuidedFormPage page)
{
    QList<kjson::Object> sections = guided_form::sectionsOf(page.form);
    QList<QList<kjson::Object>> fields;
    for (const kjson::Object &section : sections)
        fields << guided_form::fieldsOf(section);
    m_form = std::move(page);
    m_sections = std::move(sections);
    m_sectionFields = std::move(fields);
    ++m_modelNo;
}

// The values are indexes into m_sections, while m_section counts positions in this list. With [0,
// 2, 3] visible and m_section 1, the current section is m_sections[2].
QList<int> GuidedFormScreen::visibleIndexes() const
{
    return guided_form::visibleSections(m_sections, m_answers);
}

// Returns -1 when m_section lies outside the visible list, for example when no section is visible.
// headAt() and fieldsAt() accept -1 and answer with empty values, and currentSection() checks for
// it.
int GuidedFormScreen::currentIndex() const
{
    const QList<int> visible = visibleIndexes();
    return m_section >= 0 && m_section < visible.size() ? visible.at(m_section) : -1;
}

// The heads come from the parsed page and not from m_sections, so the index is checked against
// their own count.
const GuidedSectionHead &GuidedFormScreen::headAt(int index) const
{
    static const GuidedSectionHead none;
    return m_form && index >= 0 && index < m_form->sections.size() ? m_form->sections.at(index)
                                                                   : none;
}

const QList<kjson::Object> &GuidedFormScreen::fieldsAt(int index) const
{
    static const QList<kjson::Object> none;
    return index >= 0 && index < m_sectionFields.size() ? m_sectionFields.at(index) : none;
}

QList<kjson::Object> GuidedFormScreen::visibleSections() const
{
    QList<kjson::Object> out;
    for (int index : visibleIndexes())
        out << m_sections.at(index);
    return out;
}

kjson::Object GuidedFormScreen::currentSection() const
{
    const int index = currentIndex();
    return index >= 0 ? m_sections.at(index) : kjson::Object();
}

bool GuidedFormScreen::showsSidebar() const
{
    return protocol() == u"logistics_employee" && width() >= kSidebarFrom;
}

// The result refers to m_answers itself, so do not keep it over a change of the answers or a wait.
const kjson::Value *GuidedFormScreen::answer(const QString &name) const
{
    return kjson::at(m_answers, name.toStdString());
}

// Searches all sections, hidden ones included, in form order. If a name occurs twice the first
// field wins; an unknown name gives an empty object.
kjson::Object GuidedFormScreen::field(const QString &name) const
{
    for (const QList<kjson::Object> &fields : m_sectionFields)
        for (const kjson::Object &field : fields)
            if (kjson::str(kjson::at(field, "name")) == name)
                return field;
    return {};
}

bool GuidedFormScreen::editable() const
{
    return !m_form || m_form->editable;
}

QString GuidedFormScreen::requiredMessage() const
{
    return label("error_required", gss::commonText("common_error"));
}

GuidedFieldBox *GuidedFormScreen::boxOf(const QString &name) const
{
    return m_boxes.value(name);
}

QWidget *GuidedFormScreen::inputOf(const QString &name) const
{
    GuidedFieldBox *box = m_boxes.value(name);
    return box ? box->input() : nullptr;
}

// Renders each time, even if the flag does not change. Code that is about to render anyway writes
// m_busy directly instead, which saves one pass.
void GuidedFormScreen::setBusy(bool busy)
{
    m_busy = busy;
    render();
}

void GuidedFormScreen::setToolsBusy(bool busy)
{
    m_toolsBusy = busy;
    render();
}

void GuidedFormScreen::fail(std::exception_ptr error)
{
    m_error = std::move(error);
    render();
}

// ---- Loading

QCoro::Task<void> GuidedFormScreen::load(KLoadTicket ticket)
{
    // The screen can be destroyed during the wait, so no member may be touched afterwards until
    // the guard has been checked. The ticket must still hold too, or the answer is dropped.
    QPointer<GuidedFormScreen> guard(this);
    QCoro::Task<kjson::Object> loading =
        m_loadData ? m_loadData() : KApi::instance().get(url(), guided_form::loadQuery(m_query));
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(loading));
    if (!guard || !ticket)
        co_return;
    // Seeding works on a copy. If the reply is refused halfway, m_answers and the present form
    // stay as they were and still match each other.
    kjson::Object answers = m_answers;
    std::optional<GuidedFormPage> page;
    std::exception_ptr failure = answer.failure();
    if (answer) {
        // Refuses `sections` that is no list, and the page's lists of another kind.
        const KOutcome<void> seeded = kAttemptNow([&] {
            guided_form::seedAnswers(answers, *answer);
            page = GuidedFormPage::fromJson(*answer);
        });
        failure = seeded.failure();
    }
    // Transport errors and refused replies meet here. A failed reload keeps the form on display
    // and shows the error with it; only a first load, which has nothing to show, passes the
    // failure on.
    if (failure) {
        m_error = failure;
        if (!m_form)
            std::rethrow_exception(failure); // the failed-load pane, with its retry
        render();
        co_return;
    }
    // Answers and model are swapped in together, without a wait between them, because section
    // visibility is worked out from both.
    m_answers = std::move(answers);
    setModel(std::move(*page));
    m_draftId = m_form->draftId;
    m_analysis = m_form->analysis;
    m_completed = m_form->completed;
    m_error = nullptr;
    loadCycle().setHasContent(true);
    render();
    registerFileDrop();
}

void GuidedFormScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    // Renders only when the width crosses kSidebarFrom for a form that has a sidebar, not on each
    // step of a resize.
    if (m_form && showsSidebar() != m_sidebarShown)
        render();
}

// ---- Answers and sections

void GuidedFormScreen::change(const QString &name, kjson::Value value)
{
    // An answer can show or hide sections, so the visible list is taken before and after. With [0,
    // 1, 3] visible, position 2 means section 3; if the answer reveals section 2, position 2 would
    // suddenly mean that one. followSection() gets both lists to settle the new position.
    const QList<int> before = visibleIndexes();
    m_answers[name.toStdString()] = std::move(value);
    const QList<int> after = visibleIndexes();
    m_section = guided_form::followSection(before, m_section, after);
    render();
    registerFileDrop();
}

// Stores the text without the render that change() does, since the input already shows what was
// typed. Only the public invoice renders here.
void GuidedFormScreen::typed(const QString &name, const QString &text)
{
    m_answers[name.toStdString()] = kjson::jstr(text);
    // A typed counterpart is no longer the supplier the lookup chose, and its read-only code
    // says so at once.
    if (name == u"counterpart_name") {
        m_answers["supplier_id"] = 0;
        if (GuidedFieldBox *code = m_boxes.value(QStringLiteral("supplier_id"));
            code && GuidedFieldBox::isTextKind(code->kind()))
            code->setText(kjson::str(kjson::at(m_answers, "supplier_id")));
    }
    // The invoice summary follows the typing.
    if (protocol() == u"public_invoice")
        render();
}

// Writes a batch of answers, then follows the section and renders once. Text inputs hold their own
// text, so they are set here as well as in m_answers.
void GuidedFormScreen::applyValues(const kjson::Object &values)
{
    const QList<int> before = visibleIndexes();
    for (const auto &entry : values) {
        m_answers[entry.key()] = entry.value();
        const QString name = QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size()));
        if (GuidedFieldBox *box = m_boxes.value(name);
            box && GuidedFieldBox::isTextKind(box->kind()))
            box->setText(kjson::str(&entry.value()));
    }
    m_section = guided_form::followSection(before, m_section, visibleIndexes());
    render();
    registerFileDrop();
}

void GuidedFormScreen::addFiles(const QString &name, const QStringList &paths)
{
    // The index operator creates an empty list for a name without files. Paths already listed are
    // skipped: adding a and b to a list holding b gives b, a.
    QStringList &list = m_files[name];
    for (const QString &path : paths)
        if (!list.contains(path))
            list << path;
    render();
}

void GuidedFormScreen::setFieldOptions(const QString &name, const kjson::Array &options)
{
    if (!m_form)
        return;
    // Taken before the options and the answer change, because followSection() needs the old list
    // for comparison.
    const QList<int> before = visibleIndexes();
    kjson::Object model = m_form->form;
    model["sections"] =
        guided_form::sectionsWithOptions(kjson::at(model, "sections"), name, options);
    // The same form with other options: the kept parts stay (no new generation).
    QList<kjson::Object> sections = guided_form::sectionsOf(model);
    QList<QList<kjson::Object>> fields;
    for (const kjson::Object &section : sections)
        fields << guided_form::fieldsOf(section);
    m_form->form = std::move(model);
    m_sections = std::move(sections);
    m_sectionFields = std::move(fields);
    const std::string key = name.toStdString();
    // An answer that the new options no longer offer becomes empty text. This can hide or show
    // sections, so the position is followed only after it.
    if (!guided_form::offersValue(options, guided_form::answerText(m_answers, key)))
        m_answers[key] = "";
    m_section = guided_form::followSection(before, m_section, visibleIndexes());
    render();
    registerFileDrop();
}

// Checks the current section only. Hidden fields and fields without a box do not count, and in the
// review there is nothing left to check here.
bool GuidedFormScreen::validate()
{
    if (m_review || !m_form)
        return true;
    bool passes = true;
    for (const kjson::Object &field : fieldsAt(currentIndex())) {
        if (!guided_form::isVisible(field, m_answers))
            continue;
        if (GuidedFieldBox *box = m_boxes.value(kjson::str(kjson::at(field, "name"))))
            passes = box->check() && passes;
    }
    return passes;
}

// `index` is a position among the visible sections, not an index into m_sections. It is not
// checked here, so callers keep it in range.
void GuidedFormScreen::navigate(int index, bool review)
{
    // Focus leaves the input while its section is still the current one, so whatever it does on
    // losing focus happens before m_section moves.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    if (review != m_review && m_analysisPanel) {
        // The analysis inputs start again from the analysis when the review is entered anew.
        guidedRetire(m_analysisPanel);
        m_analysisPanel = nullptr;
    }
    m_section = index;
    m_review = review;
    render();
    scrollToTop();
}

void GuidedFormScreen::back()
{
    if (m_busy || m_toolsBusy)
        return;
    if (m_review)
        navigate(m_section);
    else if (m_section > 0)
        navigate(m_section - 1);
}

// In the review this sends. Before that it moves to the next visible section, and from the last
// one to the review. A discovery form must first be saved and analysed, and stays on its last
// section if either step fails.
QCoro::Task<void> GuidedFormScreen::advance()
{
    if (m_busy || m_toolsBusy || !m_form)
        co_return;
    if (m_review) {
        if (validate()) {
            QCoro::Task<void> sending = send();
            co_await std::move(sending);
        }
        co_return;
    }
    if (!validate())
        co_return;
    // With four visible sections, positions 0 to 2 step forward and position 3 is the last.
    const int count = int(visibleIndexes().size());
    if (m_section < count - 1) {
        navigate(m_section + 1);
        co_return;
    }
    if (!discovery()) {
        navigate(m_section, true);
        co_return;
    }
    QPointer<GuidedFormScreen> guard(this);
    m_error = nullptr;
    setBusy(true);
    // Saving comes first: its reply may carry the draft id, which discoveryAction() stores and
    // then puts into the analyse request.
    QCoro::Task<kjson::Object> saving = discoveryAction(QStringLiteral("save"));
    const KOutcome<kjson::Object> saved = co_await kAttempt(std::move(saving));
    if (!guard)
        co_return;
    std::exception_ptr failure = saved.failure();
    if (saved) {
        kjson::Object extra;
        extra["step"] = 8;
        QCoro::Task<kjson::Object> analysing =
            discoveryAction(QStringLiteral("analyze"), std::move(extra));
        const KOutcome<kjson::Object> analysed = co_await kAttempt(std::move(analysing));
        if (!guard)
            co_return;
        failure = analysed.failure();
        if (analysed) {
            m_analysis = GuidedReply::fromJson(*analysed).analysis;
            // Cleared directly because navigate() renders, so the review already appears unlocked.
            m_busy = false;
            navigate(m_section, true);
        }
    }
    if (failure)
        m_error = failure;
    setBusy(false);
}

// ---- Discovery drafts

QCoro::Task<kjson::Object> GuidedFormScreen::discoveryAction(QString action, kjson::Object extra)
{
    // Errors are not caught here; callers use kAttempt or a try block. The answer is returned even
    // if the screen has gone, so each caller checks its own guard before touching members. A reply
    // without a draft id leaves the known one in place.
    QPointer<GuidedFormScreen> guard(this);
    const kjson::Object body =
        guided_form::discoveryBody(action, m_answers, guided_form::stepOf(m_section, m_review),
                                   m_draftId, m_conversation, extra);
    QCoro::Task<kjson::Object> posting = KApi::instance().post(url(), body);
    kjson::Object answer = co_await std::move(posting);
    if (guard) {
        if (const std::optional<qint64> draft = GuidedReply::fromJson(answer).draftId)
            m_draftId = *draft;
    }
    co_return answer;
}

QCoro::Task<void> GuidedFormScreen::saveDraft()
{
    if (m_busy || m_toolsBusy)
        co_return;
    QPointer<GuidedFormScreen> guard(this);
    setBusy(true);
    QCoro::Task<kjson::Object> saving = discoveryAction(QStringLiteral("save"));
    const KOutcome<kjson::Object> saved = co_await kAttempt(std::move(saving));
    if (!guard)
        co_return;
    if (saved)
        v18snack(this, label("saved", gss::commonText("common_ok")));
    else
        m_error = saved.failure();
    setBusy(false);
}

// Opens the draft in a new screen on the same path, with only the draft id as its query. Neither
// hook is handed on, so that screen loads through KApi.
void GuidedFormScreen::openDraft(qint64 id)
{
    kjson::Object query;
    query["draft"] = id;
    auto *screen = new GuidedFormScreen(m_path, std::move(query));
    kDetach(KNav::instance().push(screen), QStringLiteral("opening a draft"));
}

// ---- Submission

QCoro::Task<void> GuidedFormScreen::send()
{
    // Returns at once when busy, so a caller must not set m_busy beforehand; advance() calls it
    // with the flag still clear.
    if (m_busy || m_toolsBusy || !m_form)
        co_return;
    QPointer<GuidedFormScreen> guard(this);
    m_error = nullptr;
    setBusy(true);
    try {
        // A copy, because the submission parts are built from it after the uploads' waits, during
        // which m_form could be replaced.
        const kjson::Object model = data();
        const QString nonce = m_form ? m_form->formNonce.value_or(QString()) : QString();
        const QString draftToken = m_form ? m_form->draftToken : QString();
        const QStringList uploads = guided_form::uploadNames(visibleSections());
        // Files of upload fields go first, one by one; those already sent stay sent.
        for (const QString &name : uploads) {
            const QStringList paths = m_files.value(name);
            for (const QString &path : paths) {
                // m_uploaded outlives a failed attempt. If the second of three files fails, the
                // next send skips the first and goes on with the second.
                if (m_uploaded.contains(path))
                    continue;
                KMultipartForm form;
                form.addField(QStringLiteral("action"), QStringLiteral("upload"));
                form.addField(QStringLiteral("form_nonce"), nonce);
                form.addField(QStringLiteral("draft_token"), draftToken);
                RPickedFile::fromPath(path).addTo(form, QStringLiteral("file"));
                QCoro::Task<kjson::Object> uploading =
                    KApi::instance().postMultipart(url(), std::move(form));
                const kjson::Object sent = co_await std::move(uploading);
                if (!guard)
                    co_return;
                // The id is what removeFile() later needs to delete the attachment on the server.
                m_uploaded.insert(path, GuidedReply::fromJson(sent).id);
            }
        }
        kjson::Object answer;
        // The hook takes the place of the final request only; files of upload fields have already
        // gone through KApi by now.
        if (m_submitData) {
            QCoro::Task<kjson::Object> submitting = m_submitData(m_answers);
            answer = co_await std::move(submitting);
        } else if (discovery()) {
            kjson::Object extra;
            extra["review"] = m_analysis;
            QCoro::Task<kjson::Object> creating =
                discoveryAction(QStringLiteral("create"), std::move(extra));
            answer = co_await std::move(creating);
        } else {
            KMultipartForm form;
            for (const guided_form::Part &part :
                 guided_form::submissionParts(m_query, m_answers, model))
                form.addField(part.name, part.value);
            QStringList names = m_files.keys();
            names.sort();
            for (const QString &name : names) {
                // These files were sent one by one above and must not go a second time with the
                // form.
                if (uploads.contains(name))
                    continue;
                const QStringList paths = m_files.value(name);
                // Two or more files share the name with brackets: two files of "photos" both go as
                // "photos[]", a single one as "photos".
                const QString part = paths.size() >= 2 ? name + QStringLiteral("[]") : name;
                for (const QString &path : paths)
                    RPickedFile::fromPath(path).addTo(form, part);
            }
            // Only this post is given kSubmitTimeout, 180'000 ms or three minutes; the uploads
            // above go without it.
            QCoro::Task<kjson::Object> posting =
                KApi::instance().postMultipart(url(), std::move(form), gss::kSubmitTimeout);
            answer = co_await std::move(posting);
        }
        if (!guard)
            co_return;
        if (const std::optional<kjson::Object> confirmation =
                GuidedReply::fromJson(answer).confirmationForm) {
            // The exception lands in the catch below, so an invalid confirmation shows as an error
            // and the present form stays.
            if (!guided_form::validConfirmation(*confirmation))
                throw std::runtime_error("Invalid confirmation form");
            m_busy = false;
            takeConfirmation(*confirmation);
            co_return;
        }
        if (discovery()) {
            m_completed = answer;
            // Must come before shareAction(), which returns without doing anything while m_busy is
            // set.
            setBusy(false);
            QCoro::Task<void> sharing = shareAction(QStringLiteral("share_info"));
            co_await std::move(sharing);
            co_return;
        }
        setBusy(false);
        QCoro::Task<void> showing = showSuccess(std::move(answer));
        co_await std::move(showing);
        co_return;
    } catch (...) {
        // A failed upload or post ends here. Answers, files and the list of finished uploads are
        // kept, so sending again picks up from there. If the screen has gone, the error is
        // dropped.
        if (!guard)
            co_return;
        m_error = std::current_exception();
    }
    setBusy(false);
}

// Starts over with the confirmation as the form: answers, files, uploads and position of the old
// one are discarded, and the next advance() begins at its first section.
void GuidedFormScreen::takeConfirmation(const kjson::Object &form)
{
    m_answers = guided_form::confirmationAnswers(form);
    m_files.clear();
    m_uploaded.clear();
    setModel(form);
    m_section = 0;
    m_review = false;
    m_error = nullptr;
    // A kept input of a reused name shows its new answer, so what is shown is what is sent.
    for (GuidedFieldBox *box : std::as_const(m_boxes)) {
        box->setMessage({});
        if (GuidedFieldBox::isTextKind(box->kind()))
            box->setText(kjson::str(answer(box->name())));
    }
    render();
    scrollToTop();
}

QCoro::Task<void> GuidedFormScreen::shareAction(QString action, QString channel)
{
    if (m_busy)
        co_return;
    QPointer<GuidedFormScreen> guard(this);
    m_shareStatus.clear();
    m_error = nullptr; // a retry that works leaves no red line behind
    setBusy(true);
    kjson::Object extra;
    if (!channel.isEmpty())
        extra["channel"] = kjson::jstr(channel);
    QCoro::Task<kjson::Object> posting = discoveryAction(action, std::move(extra));
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(posting));
    if (!guard)
        co_return;
    if (!answer) {
        m_error = answer.failure();
    } else {
        const GuidedShare share = GuidedShare::of(*answer);
        const bool sent = share.status == u"sent";
        // A send_link reply only reports how one delivery went, so the share data is kept and the
        // channel is marked on success. Replies to other actions replace m_share.
        if (action != u"send_link") {
            m_share = share;
        } else {
            const QString fallback = gss::commonText("common_error");
            m_shareStatus = sent ? label("share_sent", fallback) : label("share_failed", fallback);
            if (sent)
                m_share.markSent(channel);
        }
    }
    setBusy(false);
}

// ---- Files

QCoro::Task<void> GuidedFormScreen::pick(QString name, bool camera)
{
    if (m_busy)
        co_return;
    QPointer<GuidedFormScreen> guard(this);
    // Copied before the wait, so the filter and the `multiple` check below use the same field
    // description even if the form changes meanwhile.
    const kjson::Object spec = field(name);
    QStringList paths;
    if (camera) {
        KImagePickOptions options;
        options.maxWidth = 2400;
        options.quality = 85;
        std::optional<QString> photo;
        try {
            QCoro::Task<std::optional<QString>> taking =
                m_imagePicker->pick(this, KImageSource::Camera, options);
            photo = co_await std::move(taking);
        } catch (const KImagePickError &) {
            photo.reset(); // a capture that failed adds nothing
        }
        if (photo)
            paths << *photo;
    } else {
        KPickOptions options;
        options.kind = KPickOptions::Kind::Files;
        options.multiple = true;
        QStringList patterns;
        for (const QString &extension : guided_form::extensionsOf(spec))
            patterns << QStringLiteral("*.") + extension;
        // Qt's filter form, a label followed by the patterns in brackets. Extensions pdf and jpg
        // give "*.PDF *.JPG (*.pdf *.jpg)".
        options.filters = {patterns.join(u' ').toUpper() + QStringLiteral(" (") +
                           patterns.join(u' ') + u')'};
        QCoro::Task<KPickResult> picking = KFilePicker::pick(std::move(options));
        const KPickResult picked = co_await std::move(picking);
        paths = picked.files;
    }
    if (!guard || paths.isEmpty())
        co_return;
    // The dialog allows several files for any field, so the limit is applied here: a field without
    // `multiple` keeps the first path and drops its earlier file.
    if (kjson::isTrue(kjson::at(spec, "multiple")))
        m_files[name] += paths;
    else
        m_files[name] = QStringList{paths.first()};
    render();
}

QCoro::Task<void> GuidedFormScreen::removeFile(QString name, QString path)
{
    if (m_busy || m_toolsBusy)
        co_return;
    QPointer<GuidedFormScreen> guard(this);
    // A file already on the server is deleted there first. If that fails it stays in the list, so
    // the screen still shows what the server holds.
    if (m_uploaded.contains(path)) {
        setBusy(true);
        const std::optional<QString> nonce = m_form ? m_form->formNonce : std::nullopt;
        kjson::Object body =
            guided_form::deleteAttachmentBody(nonce.value_or(QString()), m_uploaded.value(path));
        // The helper takes a string and cannot tell a missing nonce from an empty one, so a
        // missing one is written as null here.
        if (!nonce)
            body["form_nonce"] = nullptr;
        QCoro::Task<kjson::Object> removing = KApi::instance().post(url(), std::move(body));
        const KOutcome<kjson::Object> removed = co_await kAttempt(std::move(removing));
        if (!guard)
            co_return;
        if (!removed) {
            m_error = removed.failure();
            setBusy(false);
            co_return;
        }
        m_uploaded.remove(path);
        m_busy = false;
    }
    if (!guard)
        co_return;
    m_files[name].removeOne(path);
    render();
}

// Has to run again whenever the visible fields may have changed. The old registration goes first,
// so a form that no longer qualifies takes no drops.
void GuidedFormScreen::registerFileDrop()
{
    if (!KFileDrop::hasInstance())
        return;
    KFileDrop::instance().remove(this);
    QStringList candidates;
    for (int index : visibleIndexes())
        for (const kjson::Object &spec : fieldsAt(index))
            if (kjson::str(kjson::at(spec, "type")) == u"file" &&
                guided_form::isVisible(spec, m_answers))
                candidates << kjson::str(kjson::at(spec, "name"));
    // A drop does not say which field it is meant for, so it is accepted only if exactly one file
    // field is visible across all visible sections. With none or two, m_dropField stays empty.
    m_dropField = candidates.size() == 1 ? candidates.first() : QString();
    if (m_dropField.isEmpty())
        return;
    QPointer<GuidedFormScreen> guard(this);
    KFileDrop::instance().add(this, [guard](const QList<RPickedFile> &files) {
        if (guard)
            guard->dropFiles(files);
    });
}

void GuidedFormScreen::dropFiles(const QList<RPickedFile> &files)
{
    if (m_busy || m_toolsBusy || m_dropField.isEmpty())
        return;
    const kjson::Object spec = field(m_dropField);
    QStringList names;
    for (const RPickedFile &file : files)
        names << file.name;
    // Positions in `files`, since `names` was built in the same order: [0, 2] means the first and
    // third file. Rejected files are left out without a message as long as one is accepted.
    const QList<int> accepted = guided_form::acceptedDrops(spec, names);
    if (accepted.isEmpty()) {
        v18snack(this, gss::commonText("common_error"));
        return;
    }
    if (kjson::isTrue(kjson::at(spec, "multiple"))) {
        QStringList &list = m_files[m_dropField];
        for (int index : accepted)
            if (!list.contains(files.at(index).path))
                list << files.at(index).path;
    } else {
        // A field for one file takes the first accepted one, replacing what it had.
        m_files[m_dropField] = QStringList{files.at(accepted.first()).path};
    }
    render();
}

// Opens only web addresses that name a host. Text without a scheme or with another one, such as
// file or mailto, gives false and nothing is opened. Otherwise the result is what the desktop
// reports.
bool GuidedFormScreen::openLink(const QString &url)
{
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return false;
    return QDesktopServices::openUrl(address);
}
