/*
 * Shows one contact and edits it, as two pages on the kit's navigator. The detail page resolves an
 * address into a card, draws itself anew from that card after each load, and offers writing,
 * calling, editing and deleting. Editing pushes the form page with the card's JSON; a successful
 * save pops with the primary address, which the detail page takes over as its key before
 * reloading. Leaving the detail page pops with a flag telling its opener whether an edit or a
 * deletion went through. Requests and dialogs are coroutines that hold a guarded pointer to their
 * page, because it can be closed while they wait.
 */
#include "kits/mail/contact_pages.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "kits/mail/api.h"
#include "kits/mail/app_state.h"
#include "kits/mail/common_views.h"
#include "kits/mail/compose_screen.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/runtime/image_picker.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_frame.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace contact_pages_detail {

constexpr int kDetailPhoto = 96;
// Side of both the preview and the fixed host widget around it, so the two have to stay equal for
// the preview to fill its place.
constexpr int kEditPhoto = 88;
/// The widest the detail's column and the edit form get.
constexpr int kPageWidth = 640;

/// `page` centred in a row of the page's ground.
QWidget *centred(QWidget *page)
{
    auto *holder = new velmail::CardGround;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    // The stretch of 100 against 1 on each side gives the page nearly the whole width until its
    // maximum stops it; the side stretches share the rest. At 510 px the page gets about 500, at
    // 1000 px it gets 640 with 180 on either side.
    row->addWidget(page, 100);
    row->addStretch(1);
    page->setMaximumWidth(kPageWidth);
    return holder;
}

/// A tinted label in small bold text: the kind badge.
QLabel *badge(const QString &text, QWidget *parent)
{
    // The colours are read once and written into the style sheet, so a change of tokens shows only
    // in a badge built afterwards.
    const velmail::Tokens tokens = velmail::currentTokens();
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("velmail-ctd-badge"));
    label->setStyleSheet(QStringLiteral("QLabel{color:%1;background:%2;border-radius:10px;"
                                        "padding:3px 10px;font-size:%3px;font-weight:700;}")
                             .arg(tokens.accentInk.name(), tokens.accentWeak.name())
                             .arg(mail_type::kContactBadgeCssPx));
    return label;
}

/// The read-only note of a directory entry: the lock and the text on pale orange.
QWidget *readOnlyNote(const QString &text, QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(QStringLiteral("velmail-ctd-readonly"));
    // The selector names the object because QLabel is itself a QFrame: a plain QFrame rule would
    // also draw the border and background around the lock and the text inside.
    box->setStyleSheet(
        QStringLiteral("QFrame#velmail-ctd-readonly{background:%1;border:1px solid "
                       "%2;border-radius:10px;}")
            .arg(velmail::palette::kNotice.bg.name(), velmail::palette::kNotice.line.name()));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto *lock = new QLabel(box);
    lock->setPixmap(
        velmail::icon(QStringLiteral("lock"), velmail::palette::kNotice.fg).pixmap(18, 18));
    lock->setAlignment(Qt::AlignTop);
    row->addWidget(lock);
    QLabel *words =
        velmail::kitLabel(text, 13, velmail::palette::kNotice.fg, box, QFont::Normal, true);
    words->setObjectName(QStringLiteral("velmail-ctd-readonly-text"));
    words->setStyleSheet(QStringLiteral("background:transparent;border:none;"));
    row->addWidget(words, 1);
    return box;
}

/// One detail row: a rule over it, the icon, the label in capitals and the selectable value.
QWidget *detailRow(const QString &iconName, const QString &label, const QString &value,
                   const QString &key, QWidget *parent)
{
    const velmail::Tokens tokens = velmail::currentTokens();
    auto *box = new QWidget(parent);
    // The key names the row and, with "-value" added, its value label: "velmail-ctd-row-0" holds
    // "velmail-ctd-row-0-value".
    box->setObjectName(key);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(velmail::kitRule(box, tokens.line));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(4, 10, 4, 10);
    row->setSpacing(14);
    auto *mark = new QLabel(box);
    mark->setPixmap(velmail::icon(iconName, tokens.muted).pixmap(20, 20));
    mark->setAlignment(Qt::AlignTop);
    row->addWidget(mark);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *caption = velmail::kitLabel(label.toUpper(), 11, tokens.muted, box, QFont::Bold);
    texts->addWidget(caption);
    QLabel *shown = velmail::kitLabel(value, 15, tokens.ink, box, QFont::Normal, true);
    shown->setObjectName(key + QStringLiteral("-value"));
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    texts->addWidget(shown);
    row->addLayout(texts, 1);
    column->addLayout(row);
    return box;
}

QLabel *fieldLabel(const QString &text, QWidget *parent)
{
    return velmail::kitLabel(text, 12, velmail::currentTokens().muted, parent, QFont::Bold);
}

} // namespace contact_pages_detail

namespace velmail {

using namespace contact_pages_detail;

// Sets up only the frame and the title. The content waits for load(), which fills m_card and calls
// rebuild().
ContactDetailPage::ContactDetailPage(QString email, QWidget *parent)
    : KitScreen(parent), m_email(std::move(email))
{
    setObjectName(QStringLiteral("velmail-contact-detail"));
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    m_frame = new KScreenFrame(kScreenFrame(this, QStringLiteral("velmail-contact-detail")));
    m_frame->bar->setTitle(L::app().t(QStringLiteral("ct_panel_one")));
}

// Installs the back handler on the first show only; Qt sends a show event each time the widget
// becomes visible again. If no navigator is found at that first show, later ones do not try again.
void ContactDetailPage::showEvent(QShowEvent *event)
{
    KitScreen::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // Leaving tells the list whether something changed.
    QPointer<ContactDetailPage> self(this);
    if (KNavigator *navigator = KNavigator::of(this)) {
        navigator->setBackHandler(this, [self] {
            if (self)
                self->leave();
            return true;
        });
    }
}

// Pairs with the new in the constructor; the frame is held by a plain pointer that nothing else
// here deletes.
ContactDetailPage::~ContactDetailPage()
{
    delete m_frame;
}

// Pops only while this page is on top. A deletion can finish after another page was pushed over
// this one, and an unconditional pop would then close the wrong page; in that case nothing happens
// here.
void ContactDetailPage::leave()
{
    if (KNavigator *navigator = KNavigator::of(this); navigator && navigator->top() == this)
        navigator->pop(m_changed);
}

// Fetches the card for m_email and redraws. The loading view appears only when there is no card
// yet, so a reload after an edit keeps the old content on screen until the answer comes. An
// exception from the request leaves before m_card is assigned, and the earlier card stays.
QCoro::Task<void> ContactDetailPage::load(KLoadTicket ticket)
{
    if (!m_card)
        m_frame->showLoading();
    const QString asked = m_email;
    QCoro::Task<kjson::Object> reading = AppState::instance().api().get(
        QStringLiteral("contacts/resolve"), true, kjson::Object{{"email", kjson::jstr(asked)}});
    const kjson::Object answer = co_await std::move(reading);
    // Members are touched again only after this check, since the page's state may have moved on
    // during the wait.
    if (!ticket.alive())
        co_return;
    // The contact itself, or under "contact".
    const kjson::Object *inner = kjson::obj(kjson::at(answer, "contact"));
    m_card = ContactCard::fromJson(inner ? *inner : answer);
    loadCycle().setHasContent(true);
    rebuild();
}

// Builds the whole page afresh from m_card and m_email instead of updating widgets in place, so a
// row or button that no longer applies disappears by not being built. Without a card it does
// nothing.
void ContactDetailPage::rebuild()
{
    if (!m_card)
        return;
    const L l = L::app();
    const Tokens tokens = currentTokens();
    const ContactCard &card = *m_card;
    // The key of a contact can be something other than a mail address. When this is true, both the
    // row for the key and the write button are left out, and write() refuses as well.
    const bool tel = contactIsTel(m_email);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("velmail-ctd-page"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(20, 24, 20, 32);
    column->setSpacing(10);
    auto *photo = new KContactPhoto(m_email, card.name, card.photo, kDetailPhoto, page);
    column->addWidget(photo, 0, Qt::AlignHCenter);
    QLabel *name = kitLabel(card.displayName(m_email), 22, tokens.ink, page, QFont::DemiBold, true);
    name->setObjectName(QStringLiteral("velmail-ctd-name"));
    name->setAlignment(Qt::AlignHCenter);
    name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(name);
    column->addWidget(badge(l.t(card.isBrisel() ? QStringLiteral("app_ct_badge_brisel")
                                                : QStringLiteral("app_ct_badge_personal")),
                            page),
                      0, Qt::AlignHCenter);
    if (card.readonly)
        column->addWidget(readOnlyNote(l.t(QStringLiteral("app_ct_readonly")), page));
    column->addSpacing(6);
    auto *rows = new QVBoxLayout;
    rows->setSpacing(0);
    // Counts only the rows really added, so the names have no gaps but depend on the data: with a
    // mail key, no further addresses and a phone, the company is row 2; without the phone it is
    // row 1.
    int n = 0;
    // Captures by reference, which holds because it is called only within this function; it must
    // not be stored or connected to a signal.
    auto add = [&](const char *iconName, const QString &label, const QString &value) {
        rows->addWidget(detailRow(QString::fromLatin1(iconName), label, value,
                                  QStringLiteral("velmail-ctd-row-") + QString::number(n++), page));
    };
    if (!tel)
        add("mail", l.t(QStringLiteral("email")), m_email);
    for (const QString &other : card.emails)
        if (!other.isEmpty())
            add("mail", l.t(QStringLiteral("email")), other);
    if (!card.phone.isEmpty())
        add("info", l.t(QStringLiteral("ct_phone")), card.phone);
    if (!card.company.isEmpty())
        add("users", l.t(QStringLiteral("ct_company")), card.company);
    if (!card.jobTitle.isEmpty())
        add("tag", l.t(QStringLiteral("set_jobtitle")), card.jobTitle);
    column->addLayout(rows);
    column->addSpacing(12);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    // The chips take bare callbacks with no receiver object that Qt could disconnect, so each one
    // tests this guarded pointer before calling the page.
    QPointer<ContactDetailPage> self(this);
    if (!tel) {
        auto *send = new QPushButton(icon(QStringLiteral("send"), palette::kOnAccent),
                                     l.t(QStringLiteral("ct_send_mail")), page);
        send->setObjectName(QStringLiteral("velmail-ctd-write"));
        send->setCursor(Qt::PointingHandCursor);
        send->setMinimumHeight(40);
        send->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:%2;border:none;"
                                           "border-radius:20px;padding:0 18px;font-weight:600;}")
                                .arg(palette::kOnAccent.name(), tokens.accent.name()));
        connect(send, &QPushButton::clicked, this, &ContactDetailPage::write);
        actions->addWidget(send);
    }
    if (!card.phone.isEmpty()) {
        auto *chip = mailChip(
            l.t(QStringLiteral("app_ct_call")), QStringLiteral("external"),
            [self] {
                if (self)
                    self->call();
            },
            false, false, page);
        chip->setObjectName(QStringLiteral("velmail-ctd-call"));
        actions->addWidget(chip);
    }
    // Read-only entries get neither chip. edit() and remove() test the flag again, so the rule
    // does not depend on the buttons alone.
    if (!card.readonly) {
        auto *editChip = mailChip(
            l.t(QStringLiteral("ct_edit_btn")), QStringLiteral("edit"),
            [self] {
                if (self)
                    kDetach(self->edit(), QStringLiteral("editing a contact"));
            },
            false, false, page);
        editChip->setObjectName(QStringLiteral("velmail-ctd-edit"));
        actions->addWidget(editChip);
        auto *trash = mailChip(
            l.t(QStringLiteral("act_trash")), QStringLiteral("trash"),
            [self] {
                if (self)
                    kDetach(self->remove(), QStringLiteral("deleting a contact"));
            },
            false, false, page);
        trash->setObjectName(QStringLiteral("velmail-ctd-delete"));
        actions->addWidget(trash);
    }
    actions->addStretch(1);
    column->addLayout(actions);
    column->addStretch(1);
    m_frame->showContent(centred(page));
    // Lets the scroll area resize the holder to its viewport; otherwise the holder would keep its
    // own size and the centring stretches would have no spare width to share.
    m_frame->scroll->setWidgetResizable(true);
}

// Hands the stored number to kCall unchanged and shows a toast if that returns false. The page's
// own state stays as it was.
void ContactDetailPage::call()
{
    if (!m_card)
        return;
    if (!kCall(m_card->phone))
        toast(this, L::app().t(QStringLiteral("app_ct_no_dialer")), true);
}

// Fills in only the recipient and the mode; the absent subject leaves the composer to use the
// mode's default. The push is detached and its result dropped, so sending a mail does not count as
// a change to the contact.
void ContactDetailPage::write()
{
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator || !m_card || contactIsTel(m_email))
        return;
    ComposeInput input;
    input.to = contactComposeTarget(m_email, m_card->name);
    input.mode = ComposeMode::NewMail;
    kDetach(navigator->push(new ComposeScreen(std::move(input))),
            QStringLiteral("writing to a contact"));
}

// Pushes the form and waits until it is popped. An invalid result means that nothing was saved,
// and the page stays as it is; a valid one carries the primary address from
// ContactEditPage::save().
QCoro::Task<void> ContactDetailPage::edit()
{
    QPointer<ContactDetailPage> self(this);
    QPointer<KNavigator> navigator = KNavigator::of(this);
    if (!navigator || !m_card || m_card->readonly)
        co_return;
    QCoro::Task<QVariant> pushing = navigator->push(new ContactEditPage(m_card->json));
    const QVariant result = co_await std::move(pushing);
    if (!self || !result.isValid())
        co_return;
    self->m_changed = true;
    // Must come before reload(), because load() asks by m_email: if the user changed the main
    // address, the old one would be looked up again.
    self->m_email = result.toString();
    self->reload();
}

// Asks first, then deletes by m_email. A refusal ends quietly without actionEnded; a failed
// request shows its error and leaves the page open and m_changed untouched.
QCoro::Task<void> ContactDetailPage::remove()
{
    QPointer<ContactDetailPage> self(this);
    if (!m_card || m_card->readonly)
        co_return;
    const L l = L::app();
    const QString message = l.t(QStringLiteral("act_trash")) + QStringLiteral(" — ") +
                            m_card->displayName(m_email) + QLatin1Char('?');
    QCoro::Task<bool> asking = confirmAction(this, message, l.t(QStringLiteral("act_trash")),
                                             l.t(QStringLiteral("ct_del_t")));
    if (!co_await std::move(asking))
        co_return;
    MailApi api;
    QCoro::Task<kjson::Object> deleting = api.deleteContact(m_email);
    // kAttempt turns a thrown error into an outcome, so the failure can be shown as a toast here
    // instead of leaving the coroutine.
    const KOutcome<kjson::Object> deleted = co_await kAttempt(std::move(deleting));
    if (!self)
        co_return;
    if (!deleted) {
        toast(this, l.t(QStringLiteral("fail_prefix")) + errText(deleted.failure()), true);
        Q_EMIT actionEnded();
        co_return;
    }
    AppState::instance().bump();
    toast(this, l.t(QStringLiteral("ct_deleted")));
    // Set before leave(), which pops with this very value; the signal also goes out first, while
    // the page has not yet been handed back to the navigator.
    m_changed = true;
    Q_EMIT actionEnded();
    leave();
}

// Serves both cases: with a contact the fields start from its card, without one from a default
// card, and only the title differs otherwise. The order of building matters, as refreshPhoto()
// uses m_photoHost and m_removeChip, and addExtra() needs m_extraRows already in the form's
// layout.
ContactEditPage::ContactEditPage(std::optional<kjson::Object> contact, QWidget *parent)
    : QWidget(parent), m_picker(new KImagePicker(this))
{
    setObjectName(QStringLiteral("velmail-contact-edit"));
    const L l = L::app();
    const Tokens tokens = currentTokens();
    const ContactCard card = contact ? ContactCard::fromJson(*contact) : ContactCard();
    // Keeps the address the contact was opened with. The user may overtype the field, and form()
    // then carries both, so the change can still be tied to the stored entry.
    m_oldEmail = card.email;
    m_savedPhoto = card.photo;
    const KPageFrame frame = kPageFrame(this, QStringLiteral("velmail-contact-edit"));
    frame.bar->setTitle(contact ? l.t(QStringLiteral("ct_edit")) : l.t(QStringLiteral("ct_new")));
    m_saveBar = addBarSaveButton(frame.bar, QStringLiteral("velmail-cte-save-bar"),
                                 [this] { kDetach(save(), QStringLiteral("saving a contact")); });

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("velmail-cte-form"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(8);

    auto *photoRow = new QHBoxLayout;
    photoRow->setSpacing(14);
    // Has no layout: the preview is a plain child that refreshPhoto() deletes and remakes, and the
    // fixed size keeps the row from shifting meanwhile.
    m_photoHost = new QWidget(page);
    m_photoHost->setFixedSize(kEditPhoto, kEditPhoto);
    photoRow->addWidget(m_photoHost);
    m_photoChips = new QWidget(page);
    auto *chipRow = new QHBoxLayout(m_photoChips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    QPointer<ContactEditPage> self(this);
    auto *pick = mailChip(
        l.t(QStringLiteral("app_ct_photo")), QStringLiteral("edit"),
        [self] {
            if (self)
                kDetach(self->pickPhoto(), QStringLiteral("picking a photo"));
        },
        false, false, m_photoChips);
    pick->setObjectName(QStringLiteral("velmail-cte-photo"));
    chipRow->addWidget(pick);
    m_removeChip = mailChip(
        l.t(QStringLiteral("remove")), QStringLiteral("trash"),
        [self] {
            if (self)
                self->removePhoto();
        },
        false, false, m_photoChips);
    m_removeChip->setObjectName(QStringLiteral("velmail-cte-photo-remove"));
    chipRow->addWidget(m_removeChip);
    photoRow->addWidget(m_photoChips);
    photoRow->addStretch(1);
    column->addLayout(photoRow);
    column->addSpacing(8);

    column->addWidget(fieldLabel(l.t(QStringLiteral("name")), page));
    m_name = field(QStringLiteral("velmail-cte-name"), l.t(QStringLiteral("ct_fullname_ph")), page);
    // Filled before textChanged is connected, so the initial name does not build a preview; the
    // call at the end of the constructor does that once.
    m_name->setText(card.name);
    connect(m_name, &QLineEdit::textChanged, this, [this] { refreshPhoto(); });
    column->addWidget(m_name);
    column->addWidget(fieldLabel(l.t(QStringLiteral("ct_main_email")), page));
    m_email = field(QStringLiteral("velmail-cte-email"), l.t(QStringLiteral("ct_email_ph")), page);
    m_email->setText(card.email);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    column->addWidget(m_email);
    column->addWidget(fieldLabel(l.t(QStringLiteral("app_ct_extra_emails")), page));
    m_extraRows = new QVBoxLayout;
    m_extraRows->setSpacing(6);
    column->addLayout(m_extraRows);
    auto *more = mailChip(
        l.t(QStringLiteral("ct_add_email")), QStringLiteral("plus"),
        [self] {
            if (self)
                self->addExtra();
        },
        false, false, page);
    more->setObjectName(QStringLiteral("velmail-cte-add-email"));
    column->addWidget(more, 0, Qt::AlignLeft);
    column->addWidget(fieldLabel(l.t(QStringLiteral("ct_phone")), page));
    m_phone = field(QStringLiteral("velmail-cte-phone"), l.t(QStringLiteral("ct_phone_ph")), page);
    m_phone->setText(card.phone);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    column->addWidget(m_phone);
    column->addWidget(fieldLabel(l.t(QStringLiteral("ct_company")), page));
    m_company =
        field(QStringLiteral("velmail-cte-company"), l.t(QStringLiteral("ct_company_ph")), page);
    m_company->setText(card.company);
    column->addWidget(m_company);
    column->addSpacing(12);
    m_saveButton = new QPushButton(l.t(QStringLiteral("save")), page);
    m_saveButton->setObjectName(QStringLiteral("velmail-cte-save"));
    m_saveButton->setCursor(Qt::PointingHandCursor);
    m_saveButton->setMinimumHeight(44);
    m_saveButton->setStyleSheet(
        QStringLiteral("QPushButton{color:%1;background:%2;border:none;"
                       "border-radius:22px;font-weight:600;}"
                       "QPushButton:disabled{background:%3;}")
            .arg(palette::kOnAccent.name(), tokens.accent.name(), tokens.border.name()));
    connect(m_saveButton, &QPushButton::clicked, this,
            [this] { kDetach(save(), QStringLiteral("saving a contact")); });
    column->addWidget(m_saveButton);
    column->addStretch(1);
    for (const QString &other : card.emails)
        addExtra(other);
    frame.scroll->setWidget(centred(page));
    frame.scroll->setWidgetResizable(true);
    refreshPhoto();
}

ContactEditPage::~ContactEditPage() = default;

QLineEdit *ContactEditPage::field(const QString &key, const QString &placeholder, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(key);
    edit->setPlaceholderText(placeholder);
    edit->setMinimumHeight(40);
    return edit;
}

// m_photo has three states: unset means untouched and gives the saved photo, an empty string means
// removed, and any other text is the newly picked image. With a saved photo A, unset gives A,
// empty gives none, and a picked B gives B.
QString ContactEditPage::currentPhoto() const
{
    return m_photo ? *m_photo : m_savedPhoto;
}

// Replaces the preview with a new one built from the current name and photo; it runs on each
// change of the name too. The picture stays keyed to the original address, not to the one being
// typed.
void ContactEditPage::refreshPhoto()
{
    delete m_preview;
    m_preview = new KContactPhoto(m_oldEmail, m_name ? m_name->text() : QString(), currentPhoto(),
                                  kEditPhoto, m_photoHost);
    m_preview->setObjectName(QStringLiteral("velmail-cte-preview"));
    // Qt does not show a child that is added to an already visible parent, so each replacement has
    // to be shown explicitly.
    m_preview->show();
    m_removeChip->setVisible(!currentPhoto().isEmpty());
}

// Adds one further address line, blank when the user asks for it or filled from the card. The row
// starts as a child of the page and is moved to the form widget when it joins m_extraRows.
void ContactEditPage::addExtra(const QString &text)
{
    const L l = L::app();
    auto *row = new QWidget(this);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    QLineEdit *edit =
        field(QStringLiteral("velmail-cte-extra"), l.t(QStringLiteral("ct_email_ph")), row);
    edit->setText(text);
    edit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    line->addWidget(edit, 1);
    QToolButton *drop =
        kitIconButton(QStringLiteral("x"), currentTokens().muted, l.t(QStringLiteral("remove")),
                      QStringLiteral("velmail-cte-extra-remove"), row, 40);
    QPointer<QLineEdit> guard(edit);
    connect(drop, &QToolButton::clicked, this, [this, guard] {
        if (guard)
            removeExtra(guard);
    });
    line->addWidget(drop);
    // Holds the line edits in the order shown, and is the list form() reads; a row missing from it
    // would be visible but not saved.
    m_extra.append(edit);
    m_extraRows->addWidget(row);
}

// Drops the line from the list and then its row. A second click before the row is really deleted
// finds no entry in m_extra and returns.
void ContactEditPage::removeExtra(QLineEdit *field)
{
    const qsizetype at = m_extra.indexOf(field);
    if (at < 0)
        return;
    m_extra.removeAt(at);
    QWidget *row = field->parentWidget();
    m_extraRows->removeWidget(row);
    // Deferred because the call comes from the clicked signal of a button inside this row;
    // deleting the row at once would destroy the sender while it is still emitting.
    row->deleteLater();
}

// Takes the fields just as typed, without trimming or checking; save() learns from
// contactSaveBody() whether they will do. The photo stays an optional, so "unchanged" and
// "removed" remain distinct.
ContactForm ContactEditPage::form() const
{
    ContactForm out;
    out.oldEmail = m_oldEmail;
    out.email = m_email->text();
    out.name = m_name->text();
    out.phone = m_phone->text();
    out.company = m_company->text();
    for (const QLineEdit *each : m_extra)
        out.extra.append(each->text());
    out.photo = m_photo;
    return out;
}

void ContactEditPage::removePhoto()
{
    // An empty string, not a reset: an unset m_photo would bring the saved photo back.
    m_photo = QString();
    refreshPhoto();
}

void ContactEditPage::takePhoto(const QString &dataUrl)
{
    // Compares the length of the data URL text, not the size of the image file, and a length equal
    // to the limit is already refused. The photo shown before stays in place.
    if (dataUrl.size() >= kContactPhotoLimit) {
        toast(this, L::app().t(QStringLiteral("ct_img_fail")) + humanBytes(dataUrl.size()), true);
        return;
    }
    m_photo = dataUrl;
    refreshPhoto();
}

// Picks an image, reads it and converts it to a data URL, then passes it to takePhoto(). Errors on
// the way are collected in `failure` and reported in one place after the try block. No path from
// the picker ends without a toast and leaves the photo alone.
QCoro::Task<void> ContactEditPage::pickPhoto()
{
    QPointer<ContactEditPage> self(this);
    const L l = L::app();
    std::exception_ptr failure;
    QString dataUrl;
    try {
        KImagePickOptions options;
        options.maxWidth = kContactPickSide;
        options.maxHeight = kContactPickSide;
        options.quality = 88;
        QCoro::Task<std::optional<QString>> picking =
            m_picker->pick(this, KImageSource::Library, options);
        const std::optional<QString> path = co_await std::move(picking);
        if (!self)
            co_return;
        if (!path) {
            Q_EMIT actionEnded();
            co_return;
        }
        QFile file(*path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("decode");
        const QByteArray bytes = file.readAll();
        file.close();
        // The file is deleted as soon as it is read, so the picker must answer with a file that
        // may be thrown away.
        QFile::remove(*path);
        // The conversion runs on a pool thread with its own copy of the bytes and touches no
        // widget. Anything it throws becomes an empty string, which the check after the wait turns
        // into the common failure.
        QFuture<QString> converting = QtConcurrent::run([bytes] {
            try {
                return contactPhotoDataUrl(bytes);
            } catch (...) {
                return QString();
            }
        });
        // The page may be gone after this wait; only locals are used from here until `self` is
        // tested again.
        dataUrl = co_await converting;
        if (dataUrl.isEmpty())
            throw std::runtime_error("decode");
    } catch (const KImagePickError &error) {
        // Rewrapped as a std::runtime_error with the same text, the type this function also throws
        // itself, so errText() gets one kind for both.
        failure = std::make_exception_ptr(std::runtime_error(error.what()));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        toast(this, l.t(QStringLiteral("ct_img_fail")) + errText(failure), true);
    else
        takePhoto(dataUrl);
    Q_EMIT actionEnded();
}

// Validates, locks the form, posts and, on success, pops with the primary address. An invalid form
// returns before anything is locked, so it has nothing to undo.
QCoro::Task<void> ContactEditPage::save()
{
    QPointer<ContactEditPage> self(this);
    const L l = L::app();
    if (m_busy)
        co_return;
    // The request body and the address returned at the end both come from this one snapshot, so
    // typing while the request runs changes neither.
    const ContactForm current = form();
    std::optional<kjson::Object> body = contactSaveBody(current);
    if (!body) {
        toast(this, l.t(QStringLiteral("ct_invalid_email")), true);
        Q_EMIT actionEnded();
        co_return;
    }
    // Two buttons start a save, in the bar and in the form, so both are disabled and the flag
    // stops a call already on its way. Only a failure unlocks them; after a success they stay
    // locked while the page is popped.
    m_busy = true;
    m_saveBar->setEnabled(false);
    m_saveButton->setEnabled(false);
    const QString primary = contactPrimary(current);
    MailApi api;
    QCoro::Task<Contact> saving = api.saveContact(std::move(*body));
    const KOutcome<Contact> saved = co_await kAttempt(std::move(saving));
    // Comes before the check of `self`, so it also runs when the page was closed while the request
    // was under way; the contact has been saved all the same.
    if (saved)
        AppState::instance().bump();
    if (!self)
        co_return;
    if (!saved) {
        m_busy = false;
        m_saveBar->setEnabled(true);
        m_saveButton->setEnabled(true);
        toast(this, l.t(QStringLiteral("fail_prefix")) + errText(saved.failure()), true);
        Q_EMIT actionEnded();
        co_return;
    }
    toast(this, l.t(QStringLiteral("app_ct_saved")));
    Q_EMIT actionEnded();
    // Pops only if this page is still on top. ContactDetailPage::edit() takes the value as the
    // address to reload.
    if (KNavigator *navigator = KNavigator::of(this); navigator && navigator->top() == this)
        navigator->pop(primary);
}

} // namespace velmail
