// The portal's visit preparation, visits and local meetings.
#include "screens/office_workflows/pre_registration_portal_screen.h"

#include "core/detach.h"
#include "kits/login/login.h"
#include "screens/field_pages/field_pages.h"
#include "screens/office_workflows/office_audio.h"
#include "screens/office_workflows/office_strings.h"
#include "screens/office_workflows/office_style.h"
#include "screens/office_workflows/office_workflows_type.h"
#include "screens/office_workflows/pre_registration_portal_parts.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/tint_chip.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>

namespace portal_visits {

namespace pv = portal_view;

/// "vcq_" and the current microseconds since the epoch.
QString newItemId()
{
    // Two ids made within the same microsecond would be equal, so a caller making several at once
    // must add its own suffix, as loadDefaults does. A clock at 1700000000.000005 s gives
    // "vcq_1700000000000005".
    const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    return QStringLiteral("vcq_") + QString::number(micros);
}

// Builds a combo box that shows the labels and carries the keys as item data, so handlers read the
// key back with itemData. The policy and the minimum of 8 characters let it shrink below its
// longest label. When `current` matches no key the box shows no choice.
QComboBox *dropDown(const QList<std::pair<QString, QString>> &entries, const QString &current)
{
    auto *combo = new QComboBox;
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    int index = -1;
    for (const auto &[key, label] : entries) {
        // The count before adding is the position the entry is about to take: for keys a, b, c and
        // `current` b it is 1 when b is reached.
        if (key == current)
            index = combo->count();
        combo->addItem(label, key);
    }
    // Needed even for -1: a QComboBox selects its first item by itself once items are added, which
    // would show a choice nobody made.
    combo->setCurrentIndex(index);
    return combo;
}

// Stacks a caption over an input. Adding the input to the layout makes the new box its parent, so
// a kept input moves out of the screen here and has to be taken back by parkKept before the box is
// deleted.
QWidget *labelled(const QString &label, QWidget *input)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(pv::plain(label, office_workflows_type::kLabelledDemiBoldPx, QFont::DemiBold,
                                KRole::kTextSecondary));
    column->addWidget(input);
    return box;
}

QFrame *divider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color:%1;").arg(KRole::kBorder.name()));
    return line;
}

} // namespace portal_visits

namespace pvs = portal_visits;
namespace pvw = portal_view;

// Must run before the old content is deleted: Qt deletes children with their parent, and the kept
// inputs sit inside that content. Making the screen their parent again preserves their text,
// cursor and connections for the next build. Hiding them keeps them from appearing loose on the
// screen, and is why the builders call show() on them again.
void PreRegistrationPortalScreen::parkKept()
{
    // The lists may hold null entries: an input not made yet, or a QPointer whose widget is gone.
    // The loop below skips those, as well as widgets that already belong to the screen.
    QList<QWidget *> kept{m_code, m_localTitle, m_localNotes, m_referenceNotes};
    for (const QPointer<QLineEdit> &input : std::as_const(m_visitInputs))
        kept << input.data();
    for (const QPointer<QPlainTextEdit> &input : std::as_const(m_answerInputs))
        kept << input.data();
    for (const QPointer<OfficeAudioInput> &input : std::as_const(m_audioInputs))
        kept << input.data();
    for (QWidget *widget : kept) {
        if (widget && widget->parentWidget() != this) {
            widget->hide();
            widget->setParent(this);
        }
    }
}

// ---- the visit preparation

void PreRegistrationPortalScreen::setCompanyType(const QString &type)
{
    // An empty type falls back to "other", so the question catalogue is looked up with a real key.
    // The business area counts as part of the unsaved preparation, hence the flag, although no
    // checklist line changes here.
    m_companyType = type.isEmpty() ? QStringLiteral("other") : type;
    m_checklistChanged = true;
    render();
}

void PreRegistrationPortalScreen::setQuestionType(const QString &type)
{
    // Changes just the choice for the next added question, so the checklist is not marked as
    // changed. The render is what enables the add button, which depends on this value being
    // non-empty.
    m_questionType = type;
    render();
}

// The old lines and their answers are dropped, not merged. Without a page, or for a business area
// the catalogue lacks, the list of defaults is empty and so the checklist ends up empty too.
void PreRegistrationPortalScreen::loadDefaults()
{
    const QList<PortalQuestion> items =
        m_page ? m_page->questionCatalog.value(m_companyType) : QList<PortalQuestion>();
    // Taken once for the whole batch. The loop can make several lines within one microsecond, so
    // the index makes the ids distinct: "vcq_1700000000000005_0", then "vcq_1700000000000005_1".
    const QString base = pvs::newItemId();
    QList<kjson::Object> checklist;
    for (qsizetype i = 0; i < items.size(); ++i) {
        kjson::Object item;
        item["id"] = kjson::jstr(base + u'_' + QString::number(i));
        item["type_key"] = kjson::jstr(items.at(i).typeKey);
        item["question_text"] = kjson::jstr(items.at(i).question);
        item["answer"] = kjson::jstr(QString());
        // Sort values go up in tens: three questions get 10, 20 and 30.
        item["sort"] = (i + 1) * 10;
        checklist << std::move(item);
    }
    m_checklist = std::move(checklist);
    // The defaults stand in for the page's checklist: the next load shows the page's again.
    m_checklistChanged = false;
    render();
}

// Does nothing without a chosen type or a page. The new line goes to the end with an empty answer
// and stays local until savePrep posts it.
void PreRegistrationPortalScreen::addQuestion()
{
    if (m_questionType.isEmpty() || !m_page)
        return;
    QString text;
    // The first catalogue question of this type in the current business area supplies the text. A
    // type missing there, or present with an empty text, falls through to the type's label below.
    for (const PortalQuestion &question : m_page->questionCatalog.value(m_companyType)) {
        if (question.typeKey == m_questionType) {
            text = question.question;
            break;
        }
    }
    if (text.isEmpty())
        text = m_page->questionTypeText(m_questionType);
    kjson::Object item;
    item["id"] = kjson::jstr(pvs::newItemId());
    item["type_key"] = kjson::jstr(m_questionType);
    item["question_text"] = kjson::jstr(text);
    item["answer"] = kjson::jstr(QString());
    // Continues the tens by list length: with three lines present the new one gets 40.
    item["sort"] = qint64(m_checklist.size() + 1) * 10;
    m_checklist << std::move(item);
    m_checklistChanged = true;
    render();
}

void PreRegistrationPortalScreen::removeQuestion(const QString &id)
{
    portalRemoveChecklist(m_checklist, id);
    m_checklistChanged = true;
    render();
}

// Called on each edit of an answer box, so it does not render: rebuilding the section while the
// user types would take the editor out from under the cursor. The flag is set just when the helper
// reports true.
void PreRegistrationPortalScreen::setAnswer(const QString &id, const QString &answer)
{
    if (portalAnswerChecklist(m_checklist, id, answer))
        m_checklistChanged = true;
}

// Posts the whole working checklist, not the differences, so lines removed locally are simply
// absent from what is sent. The guard is checked after the wait because the screen may have been
// closed meanwhile.
QCoro::Task<void> PreRegistrationPortalScreen::savePrep()
{
    QPointer<PreRegistrationPortalScreen> guard(this);
    kjson::Array items;
    for (const kjson::Object &item : std::as_const(m_checklist))
        items.emplace_back(item);
    kjson::Object fields;
    fields["company_type"] = kjson::jstr(m_companyType);
    fields["visit_checklist"] = std::move(items);
    // Saved: the next load shows the page's checklist again.
    const bool changed = m_checklistChanged;
    // Cleared before posting, because action() loads the page again before it completes, and a
    // load that finds the flag set would keep the working list. When no answer comes, as when
    // another action is running or the post failed, the earlier value is put back below.
    m_checklistChanged = false;
    QCoro::Task<std::optional<kjson::Object>> posting =
        action(QStringLiteral("save_visit_prep"), std::move(fields));
    const std::optional<kjson::Object> answer = co_await std::move(posting);
    if (guard && !answer)
        m_checklistChanged = changed;
}

// Needs m_page to be set. Operators get the reload, remove, add and save controls; other users see
// the same lines with a disabled business box and read-only answers. The answer editors are kept
// between builds, while the frames and buttons around them are made anew.
QWidget *PreRegistrationPortalScreen::buildPrep()
{
    const bool op = isOperator();
    QList<QWidget *> children;
    children << pvw::plain(labelText(QStringLiteral("preview_pre_registration_visit_prep_intro"),
                                     QStringLiteral("prep")),
                           office_workflows_type::kBuildPrepNormalPx, QFont::Normal,
                           KRole::kTextSecondary);
    const QList<std::pair<QString, QString>> types = m_page->companyTypes;
    QComboBox *business = pvs::dropDown(types, m_companyType);
    business->setObjectName(QStringLiteral("portal-business"));
    business->setEnabled(op && !m_busy);
    // The activated signal comes from a user's choice and not from setCurrentIndex, so filling the
    // box during a build does not call setCompanyType and start another render.
    connect(business, &QComboBox::activated, this, [this, business](int index) {
        setCompanyType(index < 0 ? QString() : business->itemData(index).toString());
    });
    children << pvs::labelled(officeText(QStringLiteral("business")), business);
    if (op) {
        QPushButton *reload = pvw::outlined(officeText(QStringLiteral("reload")),
                                            QStringLiteral("fa-solid fa-rotate-right"));
        reload->setObjectName(QStringLiteral("portal-prep-reload"));
        reload->setEnabled(!m_busy);
        connect(reload, &QPushButton::clicked, this, [this] {
            // The screen is passed as a parameter because a coroutine copies its parameters into
            // its own frame, while captures stay in the lambda object, here a temporary that is
            // gone while the question is still open. The QPointer turns null if the screen closes
            // before the user answers.
            kDetach(
                [](QPointer<PreRegistrationPortalScreen> screen) -> QCoro::Task<void> {
                    QCoro::Task<bool> asking =
                        screen->confirm(officeText(QStringLiteral("reload_confirm")));
                    const bool yes = co_await std::move(asking);
                    if (screen && yes)
                        screen->loadDefaults();
                }(this),
                QStringLiteral("default questions"));
        });
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(reload);
        line->addStretch(1);
        children << row;
    }
    QList<QWidget *> answers;
    for (const kjson::Object &record : std::as_const(m_checklist)) {
        const PortalChecklistLine item = PortalChecklistLine::fromJson(record);
        const QString id = item.id;
        auto *box = new QFrame;
        box->setObjectName(QStringLiteral("portal-prep-item"));
        box->setStyleSheet(QStringLiteral("#portal-prep-item{border:1px solid %1;"
                                          "border-radius:12px;}")
                               .arg(KRole::kBorder.name()));
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(12, 10, 12, 12);
        column->setSpacing(6);
        auto *head = new QHBoxLayout;
        head->addWidget(
            new KTintChip(m_page->questionTypeText(item.typeKey), office_style::kViolet));
        head->addStretch(1);
        if (op) {
            auto *remove = new QToolButton;
            remove->setObjectName(QStringLiteral("portal-prep-remove"));
            remove->setIcon(KIcons::of(u"fa-solid fa-trash", KRole::kDanger));
            remove->setToolTip(officeText(QStringLiteral("remove")));
            remove->setAutoRaise(true);
            remove->setEnabled(!m_busy);
            connect(remove, &QToolButton::clicked, this, [this, id] { removeQuestion(id); });
            head->addWidget(remove);
        }
        column->addLayout(head);
        column->addWidget(pvw::plain(item.question, office_workflows_type::kBuildPrepDemiBoldPx,
                                     QFont::DemiBold, KRole::kText));
        // Looking up a new id inserts a null pointer, so the test below covers both a line seen
        // for the first time and an editor that has been destroyed. The reference stays valid just
        // until the next insertion into the hash.
        QPointer<QPlainTextEdit> &input = m_answerInputs[id];
        const QString &answer = item.answer;
        if (!input) {
            input = new QPlainTextEdit(this);
            input->setObjectName(QStringLiteral("portal-answer-") + id);
            input->setTabChangesFocus(true);
            // Connected once, when the editor is made. Connecting on each build would call
            // setAnswer several times for one edit.
            connect(input, &QPlainTextEdit::textChanged, this,
                    [this, id, edit = input.data()] { setAnswer(id, edit->toPlainText()); });
        }
        // Text the user typed is already in the checklist, so it compares equal and is left alone;
        // setPlainText would reset the cursor and the undo history. When it does differ, as after
        // a load, the blocker keeps textChanged from reaching setAnswer and marking the checklist
        // as changed.
        if (input->toPlainText() != answer) {
            const QSignalBlocker quiet(input.data());
            input->setPlainText(answer);
        }
        // Room for two to five lines plus 16 pixels: a line spacing of 18 gives heights from 52 to
        // 106.
        const int line = input->fontMetrics().lineSpacing();
        input->setMinimumHeight(line * 2 + 16);
        input->setMaximumHeight(line * 5 + 16);
        input->setPlaceholderText(officeText(QStringLiteral("answer")));
        input->setReadOnly(!op);
        input->setEnabled(!m_busy);
        column->addWidget(input);
        answers << input;
        children << box;
    }
    if (op) {
        QComboBox *type = pvs::dropDown(m_page->questionTypes, m_questionType);
        type->setObjectName(QStringLiteral("portal-question-type"));
        type->setEnabled(!m_busy);
        connect(type, &QComboBox::activated, this, [this, type](int index) {
            setQuestionType(index < 0 ? QString() : type->itemData(index).toString());
        });
        children << pvs::labelled(officeText(QStringLiteral("type")), type);
        QPushButton *add =
            pvw::outlined(officeText(QStringLiteral("add")), QStringLiteral("fa-solid fa-plus"));
        add->setObjectName(QStringLiteral("portal-prep-add"));
        add->setEnabled(!m_questionType.isEmpty() && !m_busy);
        connect(add, &QPushButton::clicked, this, [this] { addQuestion(); });
        QPushButton *save = pvw::filled(officeText(QStringLiteral("save")),
                                        QStringLiteral("fa-solid fa-floppy-disk"));
        save->setObjectName(QStringLiteral("portal-prep-save"));
        save->setEnabled(!m_busy);
        connect(save, &QPushButton::clicked, this,
                [this] { kDetach(savePrep(), QStringLiteral("saving the checklist")); });
        auto *row = new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(add);
        line->addStretch(1);
        line->addWidget(save);
        children << row;
    }
    QWidget *made = card(labelText(QStringLiteral("preview_pre_registration_visit_prep_title"),
                                   QStringLiteral("prep")),
                         children, office_style::kViolet);
    // parkKept hid the editors explicitly, and Qt does not show such widgets along with their
    // parent. This comes after card(), when they sit inside the new content; shown earlier they
    // would still be direct children of the screen.
    for (QWidget *answer : answers)
        answer->show();
    return made;
}

// ---- visits

QLineEdit *PreRegistrationPortalScreen::visitInput(const QString &key, const QString &initial)
{
    // `initial` counts only when the input is made. Later calls return the same widget with
    // whatever was typed, so a rebuild does not overwrite mileage that is not saved yet.
    QPointer<QLineEdit> &input = m_visitInputs[key];
    if (!input) {
        input = new QLineEdit(initial, this);
        input->setObjectName(QStringLiteral("portal-visit-") + key);
        input->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    }
    return input;
}

void PreRegistrationPortalScreen::chooseAudio(const QString &key, const QString &path)
{
    // An empty path is stored as well, and reads the same as no choice, since the code here tests
    // the value with isEmpty. The render passes the new choice on to the audio input through
    // audioInput.
    m_audio.insert(key, path);
    render();
}

// `key` names the kept widget and `chosenKey` the entry of m_audio it edits. Visit 7 uses
// "audio-7" and "7", the meeting form "audio-local" and "local". A stored meeting recording passes
// an empty `chosenKey`: the widget then gets no chosen file and no change handler.
OfficeAudioInput *PreRegistrationPortalScreen::audioInput(const QString &key,
                                                          const QString &chosenKey,
                                                          const QString &url, bool readOnly)
{
    QPointer<OfficeAudioInput> &input = m_audioInputs[key];
    const QString chosen = chosenKey.isEmpty() ? QString() : m_audio.value(chosenKey);
    if (!input) {
        input = new OfficeAudioInput({}, chosen, url, m_busy, readOnly, key, this);
    } else {
        // A kept widget still has the state of the previous build, so the choice, address and busy
        // flag are brought up to date here.
        input->setState(chosen, url, m_busy, readOnly);
    }
    if (!chosenKey.isEmpty())
        input->setOnChanged(
            [this, chosenKey](const QString &path) { chooseAudio(chosenKey, path); });
    return input;
}

// Needs m_page to be set. Makes one card per visit in the page's order, or a single card with the
// empty text when there are none.
QWidget *PreRegistrationPortalScreen::buildVisits()
{
    const QList<PortalVisit> &items = m_page->visits;
    auto *column = new QWidget;
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(14);
    if (items.isEmpty())
        rows->addWidget(card(officeText(QStringLiteral("visits")),
                             {pvw::plain(officeText(QStringLiteral("empty")),
                                         office_workflows_type::kBuildVisitsNormalPx, QFont::Normal,
                                         KRole::kTextMuted)},
                             office_style::kNavy));
    for (const PortalVisit &visit : items)
        rows->addWidget(buildVisit(visit));
    return column;
}

// Everyone sees the date, state, facts and any transcript block; the mileage, audio and save
// controls are for operators. The visit's id ties these together: it is part of the input keys,
// the key of the chosen audio and the id that saveVisit posts.
QWidget *PreRegistrationPortalScreen::buildVisit(const PortalVisit &visit)
{
    const QString &id = visit.id;
    const QString &address = visit.address;
    QList<QWidget *> children;
    auto *first = pvw::plain(visit.when, office_workflows_type::kBuildVisitFirstDemiBoldPx,
                             QFont::DemiBold, KRole::kTextBody);
    first->setObjectName(QStringLiteral("portal-visit-when"));
    children << first;
    auto *facts = new QWidget;
    auto *flow = new KFlowLayout(facts, 10, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    const bool done = visit.done();
    auto *chip =
        new KTintChip(officeText(done ? QStringLiteral("done") : QStringLiteral("scheduled")),
                      KRole::kTextSecondary);
    chip->setObjectName(QStringLiteral("portal-visit-state"));
    flow->addWidget(chip);
    for (const auto &[key, text] : visit.facts) {
        // An empty fact is left out, as an empty label would still take up a gap in the flow
        // layout.
        if (text.isEmpty())
            continue;
        auto *fact = pvw::plain(text, office_workflows_type::kBuildVisitFactNormalPx, QFont::Normal,
                                KRole::kTextSecondary);
        fact->setObjectName(QStringLiteral("portal-visit-") + key);
        fact->setWordWrap(false);
        flow->addWidget(fact);
    }
    children << facts;
    const QString &path = visit.recording.path;
    QList<QWidget *> kept;
    if (isOperator()) {
        // saveVisit looks these inputs up again by the same "out-" and "in-" keys. If the two
        // places differed, visitInput would make a new empty input there and blank mileage would
        // be posted.
        QLineEdit *out = visitInput(QStringLiteral("out-") + id, visit.kmOut);
        QLineEdit *in = visitInput(QStringLiteral("in-") + id, visit.kmIn);
        out->setEnabled(!m_busy);
        in->setEnabled(!m_busy);
        auto *mileage = new QWidget;
        auto *line = new QHBoxLayout(mileage);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        line->addWidget(pvs::labelled(officeText(QStringLiteral("km_out")), out));
        line->addWidget(pvs::labelled(officeText(QStringLiteral("km_in")), in));
        children << mileage;
        kept << out << in;
        if (visit.recordingRequired) {
            auto *required = pvw::plain(officeText(QStringLiteral("required_audio")),
                                        office_workflows_type::kBuildVisitRequiredDemiBoldPx,
                                        QFont::DemiBold, KRole::kDanger);
            required->setObjectName(QStringLiteral("portal-visit-required"));
            children << required;
        }
        // The bare id is the key under which saveVisit looks for the chosen file, while the stored
        // recording's address comes from the page.
        OfficeAudioInput *audio = audioInput(QStringLiteral("audio-") + id, id, urlOf(path), false);
        children << audio;
        kept << audio;
        QPushButton *save = pvw::filled(officeText(QStringLiteral("save_visit")),
                                        QStringLiteral("fa-solid fa-floppy-disk"));
        save->setObjectName(QStringLiteral("portal-visit-save"));
        save->setEnabled(!m_busy);
        connect(save, &QPushButton::clicked, this,
                [this, id] { kDetach(saveVisit(id), QStringLiteral("saving a visit")); });
        auto *row = new QWidget;
        auto *buttons = new QHBoxLayout(row);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->addWidget(save);
        buttons->addStretch(1);
        children << row;
    }
    // Depends on the stored recording, not on the chosen file: a recording picked but not saved
    // yet gets no transcript block, since the request names just the visit and sends no audio.
    if (!path.isEmpty()) {
        kjson::Object fields;
        fields["visit_id"] = kjson::jstr(id);
        children << buildTranscript(visit.recording, QStringLiteral("transcribe_visit_recording"),
                                    fields);
    }
    QWidget *made = card(address.isEmpty() ? officeText(QStringLiteral("visits")) : address,
                         children, office_style::kNavy);
    made->setProperty("portal-visit", id);
    for (QWidget *widget : kept)
        widget->show();
    return made;
}

// Takes the id by value, because the coroutine may outlive the button whose handler started it:
// the reload after the action can replace the section.
QCoro::Task<void> PreRegistrationPortalScreen::saveVisit(QString visitId)
{
    if (m_busy || !m_page)
        co_return;
    const PortalVisit visit = m_page->visit(visitId);
    const QString kmOut = visitInput(QStringLiteral("out-") + visitId, {})->text();
    const QString kmIn = visitInput(QStringLiteral("in-") + visitId, {})->text();
    const QString chosen = m_audio.value(visitId);
    // Asks for a recording once the arrival mileage is filled in. With km_in "120" on a visit that
    // requires one, and neither a chosen nor a stored file, it shows the notice and posts nothing.
    // With km_in blank or just spaces the check passes, so the departure mileage can be saved
    // first.
    if (!kmIn.trimmed().isEmpty() && visit.recordingRequired && chosen.isEmpty() &&
        visit.recording.path.isEmpty()) {
        v18snack(this, officeText(QStringLiteral("required_audio")), false);
        co_return;
    }
    // Stays empty when no new file was chosen, so the action goes out as JSON; with a file it
    // becomes multipart.
    QHash<QString, QStringList> files;
    if (!chosen.isEmpty())
        files.insert(QStringLiteral("recording"), {chosen});
    kjson::Object fields;
    fields["visit_id"] = kjson::jstr(visitId);
    fields["km_out"] = kjson::jstr(kmOut);
    fields["km_in"] = kjson::jstr(kmIn);
    QPointer<PreRegistrationPortalScreen> guard(this);
    QCoro::Task<std::optional<kjson::Object>> posting =
        action(QStringLiteral("save_visit_public"), std::move(fields), std::move(files));
    const std::optional<kjson::Object> answer = co_await std::move(posting);
    // `chosen` was copied before the wait, so this still names the file that was posted, whatever
    // m_audio holds by now. A failed post leaves the file unmarked.
    if (guard && answer && !chosen.isEmpty())
        OfficeAudioInput::markUploaded(chosen);
}

// ---- local meetings

QWidget *PreRegistrationPortalScreen::buildLocalMeetings()
{
    // Operators get the form for a new meeting above the list; everyone gets the list. For
    // operators m_localTitle and m_localNotes must already exist, since they are used here without
    // a null check.
    QList<QWidget *> children;
    QList<QWidget *> kept;
    if (isOperator()) {
        m_localTitle->setEnabled(!m_busy);
        m_localNotes->setEnabled(!m_busy);
        // Three to six lines plus 16 pixels: a line spacing of 18 gives heights from 70 to 124.
        const int line = m_localNotes->fontMetrics().lineSpacing();
        m_localNotes->setMinimumHeight(line * 3 + 16);
        m_localNotes->setMaximumHeight(line * 6 + 16);
        children << pvs::labelled(officeText(QStringLiteral("title")), m_localTitle);
        children << pvs::labelled(officeText(QStringLiteral("notes")), m_localNotes);
        OfficeAudioInput *audio =
            audioInput(QStringLiteral("audio-local"), QStringLiteral("local"), {}, false);
        children << audio;
        kept << m_localTitle << m_localNotes << audio;
        QPushButton *save = pvw::filled(officeText(QStringLiteral("save_meeting")),
                                        QStringLiteral("fa-solid fa-floppy-disk"));
        save->setObjectName(QStringLiteral("portal-local-save"));
        save->setEnabled(!m_busy);
        connect(save, &QPushButton::clicked, this,
                [this] { kDetach(saveLocalMeeting(), QStringLiteral("saving a meeting")); });
        auto *row = new QWidget;
        auto *buttons = new QHBoxLayout(row);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->addWidget(save);
        buttons->addStretch(1);
        children << row << pvs::divider();
    }
    const QList<PortalLocalMeeting> items =
        m_page ? m_page->localMeetings : QList<PortalLocalMeeting>();
    if (items.isEmpty())
        children << pvw::plain(officeText(QStringLiteral("empty")),
                               office_workflows_type::kBuildLocalMeetingsNormalPx, QFont::Normal,
                               KRole::kTextMuted);
    // Walks the list backwards, so the page's last meeting comes first: A, B, C shows as C, B, A.
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        const PortalLocalMeeting &meeting = *it;
        const QString &title = meeting.title;
        auto *heading = pvw::plain(title.isEmpty() ? officeText(QStringLiteral("local")) : title,
                                   office_workflows_type::kBuildLocalMeetingsHeadingExtraBoldPx,
                                   QFont::ExtraBold, KRole::kText);
        heading->setObjectName(QStringLiteral("portal-meeting-title"));
        children << heading;
        children << pvw::plain(meeting.createdAt + QStringLiteral(" · ") + meeting.createdByName,
                               office_workflows_type::kBuildLocalMeetingsNormalPx2, QFont::Normal,
                               KRole::kTextMuted);
        const QString &notes = meeting.notes;
        if (!notes.isEmpty())
            children << pvw::selectable(notes, office_workflows_type::kBuildLocalMeetingsNormalPx,
                                        QFont::Normal, KRole::kTextBody);
        if (meeting.hasRecording) {
            // A read-only player, shown to all users. The empty second argument keeps it apart
            // from m_audio, so playing a stored recording cannot alter the file chosen for the
            // form.
            OfficeAudioInput *player = audioInput(QStringLiteral("meeting-") + meeting.id, {},
                                                  urlOf(meeting.recording.path), true);
            children << player;
            kept << player;
            kjson::Object fields;
            fields["local_meeting_id"] = kjson::jstr(meeting.id);
            children << buildTranscript(meeting.recording,
                                        QStringLiteral("transcribe_local_meeting"), fields);
        }
        children << pvs::divider();
    }
    QWidget *made = card(officeText(QStringLiteral("local")), children, office_style::kNavy);
    for (QWidget *widget : kept)
        widget->show();
    return made;
}

// The form is emptied only after an answer. If the post fails, the title, notes and chosen
// recording stay in place for another try.
QCoro::Task<void> PreRegistrationPortalScreen::saveLocalMeeting()
{
    if (m_busy)
        co_return;
    QPointer<PreRegistrationPortalScreen> guard(this);
    const QString chosen = m_audio.value(QStringLiteral("local"));
    QHash<QString, QStringList> files;
    if (!chosen.isEmpty())
        files.insert(QStringLiteral("local_meeting_recording"), {chosen});
    kjson::Object fields;
    fields["local_meeting_title"] = kjson::jstr(m_localTitle->text());
    fields["local_meeting_notes"] = kjson::jstr(m_localNotes->toPlainText());
    QCoro::Task<std::optional<kjson::Object>> posting =
        action(QStringLiteral("save_local_meeting"), std::move(fields), std::move(files));
    const std::optional<kjson::Object> answer = co_await std::move(posting);
    if (!guard || !answer)
        co_return;
    if (!chosen.isEmpty())
        OfficeAudioInput::markUploaded(chosen);
    m_localTitle->clear();
    m_localNotes->clear();
    // The reload inside action() can draw the form while the old choice is still stored. Removing
    // the choice and rendering once more hands the audio input an empty one.
    m_audio.remove(QStringLiteral("local"));
    render();
}

// ---- transcripts

QWidget *PreRegistrationPortalScreen::buildTranscript(const PortalRecording &recording,
                                                      const QString &verb,
                                                      const kjson::Object &fields)
{
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("portal-transcript"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(6);
    column->addWidget(pvw::plain(officeText(QStringLiteral("transcript")),
                                 office_workflows_type::kBuildTranscriptExtraBoldPx,
                                 QFont::ExtraBold, KRole::kText));
    const QString &text = recording.transcript;
    // The text is shown to all users when there is one. The button below does not depend on it, so
    // an operator can transcribe the same recording again.
    if (!text.isEmpty()) {
        auto *shown = pvw::selectable(text, office_workflows_type::kBuildTranscriptShownNormalPx,
                                      QFont::Normal, KRole::kTextBody);
        shown->setObjectName(QStringLiteral("portal-transcript-text"));
        column->addWidget(shown);
    }
    if (isOperator()) {
        QPushButton *button = pvw::outlined(officeText(QStringLiteral("transcribe")),
                                            QStringLiteral("fa-solid fa-closed-captioning"));
        button->setObjectName(QStringLiteral("portal-transcribe"));
        button->setEnabled(!m_busy);
        // Captures copies, because `verb` and `fields` are references that may be gone long before
        // the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, verb, fields] {
            kDetach(transcribe(verb, fields), QStringLiteral("transcribing"));
        });
        column->addWidget(button, 0, Qt::AlignLeft);
    }
    return block;
}

// The busy test spares the user a dialog whose choice could not be sent. Another action may still
// start while the dialog is open; action() then sends nothing. Both parameters are by value so
// that they outlast the button that started this.
QCoro::Task<void> PreRegistrationPortalScreen::transcribe(QString verb, kjson::Object fields)
{
    if (m_busy)
        co_return;
    QPointer<PreRegistrationPortalScreen> guard(this);
    auto *dialog = new QWidget;
    dialog->setObjectName(QStringLiteral("portal-language-dialog"));
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(10);
    column->addWidget(pvw::plain(officeText(QStringLiteral("language")),
                                 office_workflows_type::kTranscribeBoldPx, QFont::Bold,
                                 KRole::kText));
    VelmarLangPickerSettings settings;
    settings.codes = {QStringLiteral("pt"), QStringLiteral("ja"), QStringLiteral("en"),
                      QStringLiteral("es"), QStringLiteral("auto")};
    settings.names.insert(QStringLiteral("auto"), QStringLiteral("Auto"));
    settings.flagSize = 26;
    // Picking a language closes the dialog at once with its code as the result, which resumes the
    // wait below; there is no separate confirm button. The plain pointer is enough, as the list
    // holding this callback is a child of the dialog.
    settings.onChanged = [dialog](const QString &code) {
        KOverlayHost::close(dialog, QVariant(code));
    };
    auto *list = new VelmarLangList(std::move(settings));
    list->setObjectName(QStringLiteral("portal-language-list"));
    column->addWidget(list);
    KOverlayOptions options;
    options.maxWidth = 420;
    QCoro::Task<std::optional<QVariant>> showing =
        KOverlayHost::of(this)->showDialog(dialog, options);
    // Closing the dialog without a choice gives no value, so nothing is posted.
    const std::optional<QVariant> picked = co_await std::move(showing);
    if (!guard || !picked)
        co_return;
    // Added to this call's own copy of the fields, so the button's handler keeps its set without a
    // language and a later click asks again.
    fields["transcribe_language"] = kjson::jstr(picked->toString());
    QCoro::Task<std::optional<kjson::Object>> posting = action(verb, std::move(fields));
    // The answer is not needed here: the new transcript appears through the page load that follows
    // the action.
    [[maybe_unused]] const std::optional<kjson::Object> answer = co_await std::move(posting);
}
