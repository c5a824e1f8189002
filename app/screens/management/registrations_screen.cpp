/*
 * Shows the registrations waiting for a decision, one registration in detail, and the sheet that
 * approves it. The answer read into `m_page` is turned into rows whose keys carry an index; a
 * tapped row goes from that key to the index, and a copy of the item goes into a pushed detail.
 * The detail takes no decision itself: it calls the list's `decide`, which shows the approve sheet
 * or the reject question, posts the body and restarts the list on success. These steps are
 * coroutines, so the list may be destroyed while one waits; it is held through a `QPointer` and
 * tested after each wait in `decide`.
 */
#include "screens/management/registrations_screen.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/management/management_palette.h"
#include "screens/management/v19_decision.h"
#include "ui/kit/chips.h"
#include "ui/kit/format.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace area::management {

namespace registrations_view {

namespace pal = management_palette;

constexpr qreal kTitlePx = 16;
constexpr qreal kCounterPx = 11;
/// The drop-downs keep their width and cut long captions.
constexpr int kChoiceChars = 12;
// Written by `buildPage` and taken off again by `openKey`, so both must use this one constant.
const QString kRegistrationPrefix = QStringLiteral("reg-row-");
const QString kSheetKey = QStringLiteral("registration-approve");

// With the label "Docs" and two documents the text starts "Docs: 2 — ", followed by the translated
// note. The caller tests for documents first, so a count of none is not handled here.
QString documentsText(const V19Labels &labels, const Registration &registration)
{
    return labels["docs"] + QStringLiteral(": ") + QString::number(registration.docsCount) +
           QStringLiteral(" — ") + S::t(QStringLiteral("v19_docs_on_web"));
}

// Both drop-downs of the approve sheet come from here. The box has no parent yet; the layout it is
// added to gives it one.
QComboBox *choiceBox(const QString &key, const QString &placeholder)
{
    auto *box = new QComboBox;
    box->setObjectName(key);
    box->setPlaceholderText(placeholder);
    // The width hint follows the minimum length set next, not the longest item, so one long
    // department name cannot widen the sheet.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(kChoiceChars);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The open list is a view of its own and needs its own elide mode for captions wider than it
    // is.
    box->view()->setTextElideMode(Qt::ElideRight);
    return box;
}

} // namespace registrations_view

using namespace registrations_view;

// ---- the list

RegistrationsScreen::RegistrationsScreen(QWidget *parent)
    : V19Data(QStringLiteral("registrations"), S::t(QStringLiteral("mod_registrations")),
              registrationsEndpoint(), {}, parent)
{
    setObjectName(QStringLiteral("RegistrationsScreen"));
}

// Replaces the whole page. Row keys are indexes into this page, so they have a meaning only for
// the rows built from the same answer.
void RegistrationsScreen::readPage(const kjson::Object &answer)
{
    m_page = RegistrationsPage::fromJson(answer);
}

QWidget *RegistrationsScreen::buildPage()
{
    // Without an answer a default page stands in, so the code below can read its fields without
    // testing the optional each time.
    const RegistrationsPage page = m_page.value_or(RegistrationsPage());
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("registrations-content"));
    QVBoxLayout *column = v19PageColumn(content);

    auto *stats = new KStatChips({
        KStat{page.labels["tab_pending"], QString::number(page.pending), {}, {}, {}, false},
        KStat{QStringLiteral("✓"), QString::number(page.approved), pal::kApproved, {}, {}, false},
        KStat{QStringLiteral("✕"), QString::number(page.rejected), pal::kReturned, {}, {}, false},
    });
    stats->setObjectName(QStringLiteral("registrations-stats"));
    KPageHeroParams hero;
    hero.icon = KIcons::named(QStringLiteral("how_to_reg"), pal::kApproved);
    hero.title = page.title;
    hero.subtitle = page.labels["approve_hint"];
    hero.accent = pal::kApproved;
    hero.softIcon = true;
    hero.bottom = stats;
    auto *head = new KPageHero(std::move(hero));
    head->setObjectName(QStringLiteral("registrations-hero"));
    column->addWidget(head);

    if (page.items.isEmpty()) {
        // The line break stays even without a note.
        auto *empty = new KEmpty(page.labels["empty"] + u'\n' + page.labels["empty_note"],
                                 KIcons::named(QStringLiteral("how_to_reg"), pal::kNeutral));
        empty->setObjectName(QStringLiteral("registrations-empty"));
        column->addWidget(empty);
    } else {
        QList<KRecordRowData> rows;
        for (qsizetype i = 0; i < page.items.size(); ++i) {
            const Registration &item = page.items.at(i);
            KRecordRowData row;
            // The key holds the position in `page.items`, not the registration's id: the fourth
            // row is "reg-row-3".
            row.key = kRegistrationPrefix + QString::number(i);
            row.title = item.name;
            row.subtitle = item.subtitle;
            row.chips.append(KMetaChipData{item.typeLabel, {}, pal::kRegistrationInfo});
            // The warning chip appears only with a roster match, and the documents chip below only
            // with a count above zero, so a plain registration shows just its type.
            if (!item.dupRoster.isEmpty())
                row.chips.append(
                    KMetaChipData{page.labels["dup_roster"] + QStringLiteral(": ") + item.dupRoster,
                                  KIcons::named(KIcons::kWarning, pal::kReturned), pal::kReturned});
            if (item.docsCount > 0)
                row.chips.append(
                    KMetaChipData{page.labels["docs"] + u' ' + QString::number(item.docsCount),
                                  KIcons::named(QStringLiteral("attach_file"), pal::kDocuments),
                                  pal::kDocuments});
            row.trailing = item.createdDay;
            row.trailingColor = pal::kNeutral;
            row.stripe = pal::kWaiting;
            row.tappable = true;
            rows.append(std::move(row));
        }
        auto *list = new KRecordList(std::move(rows));
        list->setObjectName(QStringLiteral("registrations-list"));
        // The list reports a row by its key, which `openKey` turns back into an index.
        connect(list, &KRecordList::activated, this, &RegistrationsScreen::openKey);
        column->addWidget(list);
    }

    auto *web = new KOpenWebButton(page.webUrl);
    web->setObjectName(QStringLiteral("registrations-web"));
    column->addWidget(web);
    column->addStretch(1);
    return content;
}

void RegistrationsScreen::openKey(const QString &key)
{
    // A key without the prefix is ignored. For "reg-row-3" the eight characters of the prefix are
    // cut off and the remaining "3" becomes index 3.
    if (key.startsWith(kRegistrationPrefix))
        openRegistration(key.mid(kRegistrationPrefix.size()).toLongLong());
}

void RegistrationsScreen::openRegistration(qsizetype index)
{
    // The method is public and takes an index from outside, so it is checked against the page held
    // now: with three items 0 to 2 pass, while -1 and 3 do nothing.
    if (!m_page || index < 0 || index >= m_page->items.size())
        return;
    // `openItem` takes its registration by value. The copy lives in the coroutine, so it stays
    // valid even if `m_page` is replaced while the detail is open.
    kDetach(openItem(m_page->items.at(index)), QStringLiteral("registrations-open"));
}

QCoro::Task<void> RegistrationsScreen::openItem(Registration registration)
{
    // The page is dereferenced below, which needs a value in the optional.
    if (!m_page)
        co_return;
    // The detail gets its own copy of the page and the registration, and `canEdit` decides whether
    // it has decision buttons. `this` goes along as the owner whose `decide` those buttons run.
    auto *detail =
        new RegistrationDetailScreen(*m_page, std::move(registration), m_page->canEdit, this);
    QCoro::Task<QVariant> pushing = KNav::instance().push(detail);
    // No member is touched after this wait, so it does not matter here whether the list still
    // exists when the detail closes.
    co_await std::move(pushing);
    // The list does not reload when the detail closes.
}

// Both branches only fill `body`; the post and the restart after them are shared. False means that
// nothing was accepted: the sheet was dismissed, no department was given, the post failed or the
// screen has gone.
QCoro::Task<bool> RegistrationsScreen::decide(Registration registration, bool approve)
{
    // Turns null when the screen is destroyed during a wait. Test it after each `co_await` and
    // before the next use of a member, since `this` may dangle by then.
    QPointer<RegistrationsScreen> guard(this);
    // A copy, because `m_page` may be replaced while a sheet is open and the labels are still
    // needed.
    const RegistrationsPage page = m_page.value_or(RegistrationsPage());
    kjson::Object body;
    if (approve) {
        auto *sheet = new RegistrationApproveSheet(page, registration);
        KOverlayOptions options;
        options.dragHandle = true;
        options.surface = KTheme::kSurface;
        options.objectName = kSheetKey;
        QCoro::Task<std::optional<QVariant>> shown =
            KOverlayHost::of(this)->showSheet(sheet, options);
        const std::optional<QVariant> answer = co_await std::move(shown);
        // An empty answer means that the sheet closed without a result, so nothing is posted.
        if (!guard || !answer)
            co_return false;
        // The three keys are those written by `RegistrationApproveSheet::result`; a key renamed on
        // one side would read here as an empty text or 0.
        const QVariantMap chosen = answer->toMap();
        RegistrationApproval approval;
        approval.regId = registration.id;
        approval.kind = chosen.value(QStringLiteral("kind")).toString();
        approval.departmentId = chosen.value(QStringLiteral("department")).toLongLong();
        approval.note = chosen.value(QStringLiteral("note")).toString();
        // 0 is the sheet's value for "no department chosen". The sheet's button has the same rule,
        // and this test keeps it for whatever way the sheet was closed.
        if (approval.departmentId <= 0)
            co_return false;
        body = approval.toJson();
    } else {
        // Serves as the caption and as the start of the text that names the person, for example
        // "Reject — " and the name.
        const QString label = page.labels["reject"];
        QCoro::Task<std::optional<QString>> asking =
            v19Decision(this, pal::kReturnAction, label, page.labels["note"],
                        label + QStringLiteral(" — ") + registration.name, false);
        const std::optional<QString> reason = co_await std::move(asking);
        // An absent reason is a cancelled question, which differs from a reason that is present
        // but empty: the latter goes on to the post.
        if (!guard || !reason)
            co_return false;
        RegistrationRejection rejection;
        rejection.regId = registration.id;
        rejection.note = *reason;
        body = rejection.toJson();
    }
    // Read after the guard was tested, as `path()` is a call on this screen.
    const QString url = path();
    QCoro::Task<bool> posting = v19PostDecision(this, url, body);
    const bool done = co_await std::move(posting);
    // The guard comes into play once more because `restart()` below uses the screen. A failed post
    // leaves the list as it is.
    if (!guard || !done)
        co_return false;
    // The list shows the loading view and loads afresh.
    restart();
    co_return true;
}

// ---- one registration

RegistrationDetailScreen::RegistrationDetailScreen(RegistrationsPage page,
                                                   Registration registration, bool mayDecide,
                                                   RegistrationsScreen *owner, QWidget *parent)
    : QWidget(parent), m_registration(std::move(registration)), m_owner(owner)
{
    // `registration` has been moved into `m_registration` by now, so the body must read the
    // member. `page` is not kept: it gives its labels and web address during construction.
    setObjectName(QStringLiteral("RegistrationDetailScreen"));
    setAutoFillBackground(true);
    const KPageFrame frame = kPageFrame(this, QStringLiteral("registration"));
    frame.bar->setTitle(m_registration.name);
    const V19Labels &labels = page.labels;

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("registration-content"));
    QVBoxLayout *column = v19PageColumn(content);

    auto *body = new QWidget;
    auto *inner = new QVBoxLayout(body);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(KTheme::kSpaceM);
    if (!m_registration.dupRoster.isEmpty()) {
        auto *dup =
            new KAlert(labels["dup_roster"] + QStringLiteral(": ") + m_registration.dupRoster,
                       pal::kReturned, KIcons::named(KIcons::kWarning, pal::kReturned));
        dup->setObjectName(QStringLiteral("registration-dup"));
        inner->addWidget(dup);
    }
    // `make` may return null, and then no line is added, here and for the server's fields below.
    if (V19Field *date = V19Field::make(labels["reg_date"], m_registration.createdAt)) {
        date->setObjectName(QStringLiteral("registration-date"));
        inner->addWidget(date);
    }
    for (const RegistrationField &field : m_registration.fields) {
        if (V19Field *line = V19Field::make(field.label, field.value))
            inner->addWidget(line);
    }
    KPanelParams panel;
    panel.eyebrow = m_registration.typeLabel;
    panel.title = m_registration.name;
    panel.child = body;
    auto *card = new KPanel(std::move(panel));
    card->setObjectName(QStringLiteral("registration-panel"));
    column->addWidget(card);

    if (m_registration.hasDocuments()) {
        auto *docs = new KAlert(documentsText(labels, m_registration), pal::kRegistrationInfo,
                                KIcons::named(QStringLiteral("badge"), pal::kRegistrationInfo));
        docs->setObjectName(QStringLiteral("registration-docs"));
        column->addWidget(docs);
    }

    // Without the right to decide `m_decisions` stays null, which `decide` and `setDeciding` both
    // test.
    if (mayDecide) {
        m_decisions = new V19DecisionRow(
            {QStringLiteral("registration-reject"), labels["reject"], QStringLiteral("close")},
            {QStringLiteral("registration-approve"), labels["approve"], QStringLiteral("check")});
        m_decisions->setObjectName(QStringLiteral("registration-decisions"));
        connect(m_decisions, &V19DecisionRow::chosen, this, &RegistrationDetailScreen::decide);
        column->addWidget(m_decisions);
    }

    auto *web = new KOpenWebButton(page.webUrl);
    web->setObjectName(QStringLiteral("registration-web"));
    column->addWidget(web);
    column->addStretch(1);
    frame.scroll->setWidget(content);
}

// Does nothing without buttons, while an earlier decision is still running, or once the list that
// owns the flow has gone.
void RegistrationDetailScreen::decide(bool approve)
{
    if (!m_decisions || m_deciding || !m_owner)
        return;
    // Must come before the next statement. A QCoro task starts running as soon as it is called, so
    // the owner's flow is already under way while the arguments are evaluated, and a second press
    // has to find the flag set.
    setDeciding(true);
    // The detail is passed as a `QPointer` since it may be closed before the decision ends; the
    // registration is copied into the owner's coroutine.
    kDetach(v19DecideThenBack(QPointer<RegistrationDetailScreen>(this),
                              m_owner->decide(m_registration, approve)),
            QStringLiteral("registration-decision"));
}

void RegistrationDetailScreen::setDeciding(bool deciding)
{
    m_deciding = deciding;
    if (m_decisions)
        m_decisions->setBusy(deciding);
}

// ---- the approve sheet

RegistrationApproveSheet::RegistrationApproveSheet(const RegistrationsPage &page,
                                                   const Registration &registration,
                                                   QWidget *parent)
    : QWidget(parent), m_kindKey(registration.startKind())
{
    // `m_kindKey` already holds the registration's starting kind here; the drop-down below is set
    // from it, not the other way round.
    setObjectName(QStringLiteral("registration-approve-sheet"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("registration-approve-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto *form = new QWidget;
    m_form = form;
    form->setObjectName(QStringLiteral("registration-approve-form"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(kMargin, KTheme::kSpaceS, kMargin, kMargin);
    column->setSpacing(KTheme::kSpaceM);
    const V19Labels &labels = page.labels;

    auto *title = new KKitLabel(labels["approve"] + QStringLiteral(" — ") + registration.name,
                                kTitlePx, QFont::Bold, pal::kInk);
    title->setObjectName(QStringLiteral("registration-approve-title"));
    title->setWordWrap(true);
    column->addWidget(title);
    auto *hint = new KAlert(labels["approve_hint"], pal::kRegistrationInfo,
                            KIcons::named(QStringLiteral("info"), pal::kRegistrationInfo));
    hint->setObjectName(QStringLiteral("registration-approve-hint"));
    column->addWidget(hint);

    column->addWidget(new KFieldLabel(labels["target_type"]));
    m_kind = choiceBox(QStringLiteral("registration-kind"), QString());
    m_kind->setAccessibleName(labels["target_type"]);
    for (const RegistrationChoice &kind : page.kinds)
        m_kind->addItem(kind.label, kind.key);
    // The kind shows only when the page offers it; it is posted all the same.
    m_kind->setCurrentIndex(m_kind->findData(m_kindKey));
    // `activated` comes from a user's pick and not from `setCurrentIndex`, so a kind that the page
    // does not offer stays in `m_kindKey` until the user picks another.
    connect(m_kind, &QComboBox::activated, this,
            [this](int index) { m_kindKey = m_kind->itemData(index).toString(); });
    column->addWidget(m_kind);

    column->addWidget(new KFieldLabel(labels["department"]));
    m_department =
        choiceBox(QStringLiteral("registration-department"), S::t(QStringLiteral("v19_select")));
    m_department->setAccessibleName(labels["department"]);
    for (const RegistrationChoice &department : page.departments)
        m_department->addItem(department.label, department.id);
    // No department is preselected: the placeholder shows and the user has to pick one before
    // approving.
    m_department->setCurrentIndex(-1);
    // Connected after the index was set. `follow` uses the note, the counter and the button, which
    // are still null at this point, so the index must not change again before they exist.
    connect(m_department, &QComboBox::currentIndexChanged, this, [this] { follow(); });
    column->addWidget(m_department);

    column->addWidget(new KFieldLabel(labels["note"]));
    m_note = new QLineEdit;
    m_note->setObjectName(QStringLiteral("registration-note"));
    m_note->setAccessibleName(labels["note"]);
    // The field cuts typed and pasted text at this length, so the counter cannot pass its limit.
    m_note->setMaxLength(kNoteLimit);
    column->addWidget(m_note);
    m_counter = new KKitLabel(QString(), kCounterPx, QFont::Normal, pal::kNeutral);
    m_counter->setObjectName(QStringLiteral("registration-note-counter"));
    m_counter->setAlignment(Qt::AlignRight);
    column->addWidget(m_counter);
    connect(m_note, &QLineEdit::textChanged, this, [this] { follow(); });

    m_approve = new QPushButton(kPlainButtonText(labels["approve"]));
    m_approve->setObjectName(QStringLiteral("registration-approve-confirm"));
    m_approve->setIcon(KIcons::named(QStringLiteral("check"), KTheme::kSurface));
    m_approve->setMinimumHeight(kButtonHeight);
    m_approve->setCursor(Qt::PointingHandCursor);
    m_approve->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Each `arg` call fills the lowest place markers still open: the first takes %1 and %2, the
    // radius %3, the last %4 and %5. Reordering the calls would mix up the colours and the radius.
    m_approve->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:%2;border:1px solid %1;border-radius:%3px;"
                       "padding:6px 12px;font-weight:700;}"
                       "QPushButton:disabled{background:%4;color:%5;border-color:%4;}")
            .arg(pal::kApproved.name(), KTheme::kSurface.name())
            .arg(KTheme::kRadiusControl)
            .arg(KTheme::kLine.name(), KTheme::kMuted.name()));
    connect(m_approve, &QPushButton::clicked, this, [this] { confirm(); });
    column->addWidget(m_approve);
    scroll->setWidget(form);
    // Sets the starting state, "0/255" and a disabled button, as no signal has run yet.
    follow();
}

// The kind comes from `m_kindKey` and not from the box, which may show nothing. An index of -1
// gives department 0.
QVariantMap RegistrationApproveSheet::result() const
{
    const qint64 department =
        m_department->currentIndex() < 0 ? 0 : m_department->currentData().toLongLong();
    return {{QStringLiteral("kind"), m_kindKey},
            {QStringLiteral("department"), department},
            {QStringLiteral("note"), m_note->text().trimmed()}};
}

// Asks the form, since a scroll area's own hint is not the full height of its content.
QSize RegistrationApproveSheet::sizeHint() const
{
    return m_form->sizeHint();
}

// Runs on each change of the note or the department. The counter counts the text as typed, while
// `result` trims it: "  ok " counts as 5 but is handed over as "ok".
void RegistrationApproveSheet::follow()
{
    m_counter->setText(QString::number(m_note->text().size()) + u'/' + QString::number(kNoteLimit));
    m_approve->setEnabled(result().value(QStringLiteral("department")).toLongLong() > 0);
}

void RegistrationApproveSheet::confirm()
{
    // A disabled button sends no click, but this method is public and can be called directly.
    if (!m_approve->isEnabled())
        return;
    // The map travels inside a `QVariant`, which `RegistrationsScreen::decide` unpacks with
    // `toMap`.
    KOverlayHost::close(this, QVariant(result()));
}

} // namespace area::management
