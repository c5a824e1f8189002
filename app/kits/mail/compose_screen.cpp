/*
 * Turns a ComposeInput into an editable message and takes it to one of three ends: a saved draft,
 * a SendJob or a scheduled mail. Edits start one single-shot timer, whose save goes through
 * saveDraftNow; closing and minimising stop that timer and call the same save before they leave
 * the page. m_draftUid carries the saved draft's uid from one save to the next, m_draftFlight
 * keeps saves from overlapping, and m_sending locks the form and stops new drafts. Since the page
 * can be destroyed while a coroutine waits, the coroutines hold a QPointer to it and test that
 * after a wait before they touch members. The free functions at the top convert modes, messages
 * and inputs and work out the reply and forward defaults.
 */
#include "kits/mail/compose_screen.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "core/file_picker.h"
#include "core/timers.h"
#include "kits/mail/app_state.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/rich_body.h"
#include "kits/mail/send_job.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "ui/kit/flow_layout.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/snack_bar.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

namespace compose_detail {

using velmail::sized;

/// A thin rule across the width: a full line, or dashes 3 long every 6.
class Rule final : public QWidget {
public:
    // Only the height is fixed; the width comes from the layout the rule is put in.
    Rule(bool dashed, QWidget *parent) : QWidget(parent), m_dashed(dashed) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The colour is read at each paint, so a change of theme shows on the next repaint without
        // rebuilding the rule.
        const QColor line = velmail::currentTokens().line;
        if (!m_dashed) {
            p.fillRect(rect(), line);
            return;
        }
        // A width of 20 gives dashes at x = 0, 6, 12 and 18; the last is cut to 2 px by the
        // widget's edge.
        for (int x = 0; x < width(); x += 6)
            p.fillRect(QRect(x, 0, 3, 1), line);
    }

private:
    bool m_dashed;
};

/// The quoted message: a 3-px left edge, a header that folds and unfolds it.
class QuoteFrame final : public QWidget {
public:
    // `onTap` runs for a release anywhere on the frame. Labels placed inside must let the mouse
    // through, as quoteBox arranges, or they could keep the tap from reaching it.
    QuoteFrame(std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("velmail-cp-quote"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const velmail::Tokens tokens = velmail::currentTokens();
        QPainter p(this);
        // The ground goes first; painted after the edge it would cover those 3 px.
        p.fillRect(rect(), tokens.soft);
        p.fillRect(QRect(0, 0, 3, height()), tokens.border);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The position is tested because a release is also delivered when the pointer was dragged
        // off the frame after the press; such a release does nothing.
        if (rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

/// One attachment's chip (`palette::kAttachmentChip` on the card tokens): the file icon,
/// "name · size" and the remove button; at most 220 wide.
class AttachmentChip final : public velmail::ElidedChip {
public:
    // `enabled` is false while the message is being sent, which leaves the chip visible but its
    // remove button dead. The chip doesn't know its own index: `onRemove` carries it.
    AttachmentChip(const velmail::ComposeAttachment &attachment, bool enabled,
                   std::function<void()> onRemove, QWidget *parent)
        : ElidedChip(velmail::palette::kAttachmentChip, &velmail::Tokens::card, parent)
    {
        setObjectName(QStringLiteral("velmail-cp-att"));
        setMaximumWidth(220);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        const velmail::Tokens tokens = velmail::currentTokens();
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(10, 4, 4, 4);
        row->setSpacing(6);
        auto *glyph = new QLabel(this);
        glyph->setPixmap(velmail::icon(QStringLiteral("file"), tokens.muted).pixmap(16, 16));
        row->addWidget(glyph);
        m_text = attachment.name + QStringLiteral(" · ") + velmail::humanBytes(attachment.size);
        m_label = velmail::kitLabel(m_text, 13, tokens.ink, this, QFont::Normal, true);
        // The chip has a fixed height and elides its text on one line, so the wrapping asked of
        // kitLabel is switched off again.
        m_label->setWordWrap(false);
        m_label->setObjectName(QStringLiteral("velmail-cp-att-text"));
        // Ignored makes the layout disregard the label's own text width, so a long file name can't
        // push the remove button out. The label takes what the row has left, and at least 40 px.
        m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        m_label->setMinimumWidth(40);
        row->addWidget(m_label, 1);
        QToolButton *remove = velmail::kitIconButton(
            QStringLiteral("x"), tokens.muted, velmail::L::app().t(QStringLiteral("close")),
            QStringLiteral("velmail-cp-att-remove"), this, 24);
        remove->setIconSize(QSize(14, 14));
        remove->setEnabled(enabled);
        QObject::connect(remove, &QToolButton::clicked, this, std::move(onRemove));
        row->addWidget(remove);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // Measured from m_text and not from the label, which may already hold the elided text;
        // measuring that would keep a shortened chip short.
        const int text = QFontMetrics(m_label->font()).horizontalAdvance(m_text);
        // The added numbers are the row's parts: left margin 10, icon 16, two gaps of 6, button
        // 24, right margin 4, and 2 spare, 68 in all. A text 100 px wide gives a chip of 168; one
        // of 200 would give 268 and is held at 220. A change to the margins, the spacing or the
        // button size has to be made here too.
        return {std::min(220, text + 10 + 16 + 6 + 6 + 24 + 4 + 2), 32};
    }
};

/// A 34 × 30 format button: its letter in its own look, or an icon; on, it sits on the soft
/// accent.
QToolButton *formatButton(const QString &label, const QString &tip, const QString &key,
                          QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(key);
    button->setText(label);
    // Qt may show a tooltip as rich text, so the text is escaped; the accessible name is plain
    // text and must not be.
    button->setToolTip(tip.toHtmlEscaped());
    button->setAccessibleName(tip);
    button->setFixedSize(34, 30);
    button->setAutoRaise(true);
    // A checkable button flips itself when clicked, whatever the text under the cursor is. The
    // caller therefore sets the true state afterwards with refreshFormatButtons, or makes the
    // button uncheckable.
    button->setCheckable(true);
    // Without this a click could take the focus from the editor while the user is formatting a
    // selection.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

/// The shared state of one draft save: `ended` when its answer came.
class DraftFlight final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // Emitted once on each way out of a save: success, failure, or a page destroyed meanwhile. A
    // way out that skipped it would leave waiting saves suspended.
    void ended();
};

} // namespace compose_detail

namespace velmail {

// The names are written by ComposeInput::toValues and read back by composeModeOf, so a changed
// name would make stored values fall back to a new message. NewMail leaves the switch and shares
// the last return with a value outside the enum.
QString composeModeName(ComposeMode mode)
{
    switch (mode) {
    case ComposeMode::Reply:
        return QStringLiteral("reply");
    case ComposeMode::ReplyAll:
        return QStringLiteral("replyAll");
    case ComposeMode::Forward:
        return QStringLiteral("forward");
    case ComposeMode::NewMail:
        break;
    }
    return QStringLiteral("newMail");
}

// Accepts the bare name or one with the enum's prefix, so "ComposeMode.reply" and "reply" both
// give Reply. The comparison is case-sensitive, and an empty or unknown name gives NewMail.
ComposeMode composeModeOf(const QString &name)
{
    QString bare = name;
    // 12 is the length of "ComposeMode." with its dot, so mid(12) leaves the bare name.
    if (bare.startsWith(u"ComposeMode."))
        bare = bare.mid(12);
    // A mode added to the enum must be added to this list as well as to composeModeName, or its
    // name reads back as NewMail.
    for (ComposeMode mode : {ComposeMode::Reply, ComposeMode::ReplyAll, ComposeMode::Forward}) {
        if (bare == composeModeName(mode))
            return mode;
    }
    return ComposeMode::NewMail;
}

// Writes the message that toValues stores under "source"; fromValues hands that object to
// MailMessage::fromJson, so the keys here have to be the ones it reads.
kjson::Object messageJson(const MailMessage &message)
{
    kjson::Object out;
    out["uid"] = message.uid;
    out["folder"] = kjson::jstr(message.folder);
    out["subject"] = kjson::jstr(message.subject);
    out["fromName"] = kjson::jstr(message.fromName);
    out["fromAddr"] = kjson::jstr(message.fromAddr);
    out["to"] = kjson::jstr(message.to);
    out["cc"] = kjson::jstr(message.cc);
    out["bcc"] = kjson::jstr(message.bcc);
    out["replyTo"] = kjson::jstr(message.replyTo);
    out["html"] = kjson::jstr(message.html);
    out["text"] = kjson::jstr(message.text);
    kjson::Array all;
    for (const QString &each : message.allRecipients)
        all.push_back(kjson::jstr(each));
    out["allRecipients"] = all;
    out["flagged"] = message.flagged;
    // A message without a date gets no "date" key at all, rather than an empty or null one.
    if (message.date)
        out["date"] = kjson::jstr(message.date->toString(Qt::ISODateWithMs));
    kjson::Array files;
    for (const MailAttachment &each : message.attachments)
        files.push_back(kjson::Object{{"part", kjson::jstr(each.part)},
                                      {"filename", kjson::jstr(each.filename)},
                                      {"mimeType", kjson::jstr(each.mimeType)},
                                      {"previewKind", kjson::jstr(each.previewKind)},
                                      {"size", each.size}});
    out["attachments"] = files;
    return out;
}

// Reads leniently: missing keys, nulls and entries of the wrong shape are passed over, so a
// partial object still gives a usable input.
ComposeInput ComposeInput::fromValues(const kjson::Object &values)
{
    ComposeInput input;
    // Keeps "not given" apart from "given but empty". A missing or null "cc" stays unset and the
    // constructor fills in the mode's default; a "cc" of "" stays empty even for a reply to all.
    auto text = [&values](const char *key) -> std::optional<QString> {
        const kjson::Value *value = kjson::at(values, key);
        if (!value || value->is_null())
            return std::nullopt;
        return kjson::textOrJson(value);
    };
    input.to = text("to");
    input.cc = text("cc");
    input.bcc = text("bcc");
    input.subject = text("subject");
    input.bodyHtml = text("bodyHtml").value_or(QString());
    input.quotedHtml = text("quotedHtml").value_or(QString());
    if (const kjson::Value *files = kjson::at(values, "attachments"); files && files->is_array()) {
        for (const kjson::Value &each : files->as_array()) {
            if (!each.is_object())
                continue;
            const kjson::Object &file = each.as_object();
            input.attachments.append({kjson::textOrJson(file, "name"), intOf(file, "size"),
                                      kjson::textOrJson(file, "path")});
        }
    }
    if (const kjson::Value *uid = kjson::at(values, "draftUid"); uid && !uid->is_null()) {
        const qint64 number = intOf(uid);
        // Zero and negative numbers don't count as a uid, so the input then has no draft.
        if (number > 0)
            input.draftUid = number;
    }
    if (const kjson::Value *source = kjson::at(values, "source"); source && source->is_object())
        input.source = MailMessage::fromJson(source->as_object());
    // Without a "mode" the empty name goes to composeModeOf, which answers NewMail.
    input.mode = composeModeOf(text("mode").value_or(QString()));
    return input;
}

// The counterpart of fromValues. Optional fields that are unset are left out instead of written as
// empty text, because an empty text would read back as a deliberate choice and suppress the
// default.
kjson::Object ComposeInput::toValues() const
{
    kjson::Object values;
    values["mode"] = kjson::jstr(composeModeName(mode));
    if (to)
        values["to"] = kjson::jstr(*to);
    if (cc)
        values["cc"] = kjson::jstr(*cc);
    if (bcc)
        values["bcc"] = kjson::jstr(*bcc);
    if (subject)
        values["subject"] = kjson::jstr(*subject);
    values["bodyHtml"] = kjson::jstr(bodyHtml);
    values["quotedHtml"] = kjson::jstr(quotedHtml);
    kjson::Array files;
    for (const ComposeAttachment &each : attachments)
        files.push_back(kjson::Object{{"name", kjson::jstr(each.name)},
                                      {"size", each.size},
                                      {"path", kjson::jstr(each.path)}});
    values["attachments"] = files;
    if (draftUid)
        values["draftUid"] = *draftUid;
    if (source)
        values["source"] = messageJson(*source);
    return values;
}

// Strips a whole run of reply and forward prefixes from the start, in any letter case and with
// spaces around the colon: "Re: FW : Lunch" becomes "Lunch". The pattern is anchored, so "Lunch
// re: Monday" keeps its text.
QString baseSubject(const QString &subject)
{
    static const QRegularExpression prefixes(QStringLiteral("^((re|res|fwd|fw|enc)\\s*:\\s*)+"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString out = subject;
    out.remove(prefixes);
    return out.trimmed();
}

// `me` must already be lower-cased, as the constructor does, since it is compared with lower-cased
// addresses. Without a source, or for a new message, everything stays empty.
ComposeDefaults composeDefaults(ComposeMode mode, const std::optional<MailMessage> &source,
                                const QString &me)
{
    ComposeDefaults out;
    if (!source || mode == ComposeMode::NewMail)
        return out;
    // Old prefixes go before the new one is added, so answering "Re: Re: Plan" gives "Re: Plan"
    // and prefixes don't pile up.
    const QString base = baseSubject(source->subject);
    if (mode == ComposeMode::Forward) {
        out.subject = QStringLiteral("Fwd: ") + base;
        return out;
    }
    out.subject = QStringLiteral("Re: ") + base;
    // The reply-to address wins over the sender's. It is lower-cased here because it serves both
    // as the recipient and as a key for finding duplicates below.
    const QString replyAddress =
        (source->replyTo.isEmpty() ? source->fromAddr : source->replyTo).toLower();
    // The sender's name is kept even when the address is the reply-to one; without a name the bare
    // address stands, and without an address the header is empty.
    const QString replyHeader =
        replyAddress.isEmpty()
            ? QString()
            : (source->fromName.isEmpty()
                   ? replyAddress
                   : source->fromName + QStringLiteral(" <") + replyAddress + QLatin1Char('>'));
    if (mode == ComposeMode::Reply) {
        out.to = replyHeader;
        return out;
    }
    // When the answer would go to the user, as with a reply to all on a message of their own, To
    // stays empty and the other recipients still go to Cc.
    out.to = replyAddress == me ? QString() : replyHeader;
    // Starting the set with the user and the reply address keeps both out of Cc. With recipients
    // Me, Bob, Cy and CY on a message from Bob, Cc holds only cy.
    QSet<QString> seen{me, replyAddress};
    seen.remove(QString());
    QStringList others;
    for (const QString &each : source->allRecipients) {
        // Trimmed and lower-cased before the lookup, so two spellings of one address count once.
        // The cleaned form is also what goes into Cc.
        const QString address = each.toLower().trimmed();
        if (address.isEmpty() || seen.contains(address))
            continue;
        seen.insert(address);
        others.append(address);
    }
    out.cc = others.join(QStringLiteral(", "));
    return out;
}

// Gives the plain text of a forward's quote: a translated head with sender, date and subject, then
// the message's text. The HTML part is converted only when there is no plain text.
QString quoteOf(const MailMessage &message)
{
    const QString from = message.fromName.isEmpty() ? message.fromAddr
                                                    : message.fromName + QStringLiteral(" <") +
                                                          message.fromAddr + QLatin1Char('>');
    const QString head = L::app().t(QStringLiteral("app_cp_quote"),
                                    {{QStringLiteral("from"), from},
                                     {QStringLiteral("date"), longDate(message.date)},
                                     {QStringLiteral("subject"), message.subject}});
    return head + (message.text.isEmpty() ? htmlToText(message.html) : message.text);
}

// Offers at most one contact: it looks the recipients up one after another and stops at the first
// that isn't saved. The parameters are taken by value because the coroutine uses them after it has
// suspended, when the caller's own objects may be gone.
QCoro::Task<void> offerAddContacts(QList<Recipient> recipients, QPointer<QWidget> host)
{
    if (!host)
        co_return;
    const AppState &state = AppState::instance();
    const QString me = state.me() ? state.me()->activeAccount.toLower() : QString();
    MailApi api;
    std::optional<Recipient> offered;
    QString name;
    for (const Recipient &recipient : recipients) {
        const QString address = recipient.email.toLower();
        if (address.isEmpty() || address == me)
            continue;
        QList<Contact> matches;
        try {
            QCoro::Task<QList<Contact>> asking = api.contacts(address);
            const QList<Contact> found = co_await std::move(asking);
            // The lookup may return contacts with other addresses, so only an exact match, letter
            // case aside, counts.
            for (const Contact &each : found) {
                if (each.email.toLower() == address)
                    matches.append(each);
            }
        } catch (...) {
            // A failed lookup says nothing about whether the contact is saved, so this recipient
            // is passed over quietly and the next one is asked.
            continue;
        }
        // No match at all and a known but unsaved contact are treated alike. The name typed with
        // the recipient is preferred, then the contact's; if both are empty the question shows the
        // address.
        if (matches.isEmpty() || !matches.first().saved) {
            offered = recipient;
            name = !recipient.name.isEmpty()
                       ? recipient.name
                       : (matches.isEmpty() ? QString() : matches.first().name);
            break;
        }
    }
    // The host is tested again because the window may have closed during the lookups.
    if (!offered || !host)
        co_return;
    const L l = L::app();
    const QString email = offered->email;
    const QString text = l.t(QStringLiteral("toast_add_contact_pre")) +
                         (name.isEmpty() ? email : name) + QLatin1Char(' ') +
                         l.t(QStringLiteral("toast_add_contact_q"));
    KSnackBar::hide(host);
    KSnackBar::show(host, text, palette::kToast, 8000)
        ->setAction(
            l.t(QStringLiteral("add")),
            [host, email, name] {
                // The lambda captures nothing and gets its values as parameters, which are copied
                // into the coroutine's frame. Captures would live in the temporary lambda and be
                // gone once the coroutine had suspended and this statement had ended.
                kDetach(
                    [](QPointer<QWidget> where, QString address,
                       QString shown) -> QCoro::Task<void> {
                        MailApi saving;
                        QCoro::Task<Contact> posting = saving.saveContact(kjson::Object{
                            {"email", kjson::jstr(address)}, {"name", kjson::jstr(shown)}});
                        const KOutcome<Contact> saved = co_await kAttempt(std::move(posting));
                        if (saved) {
                            toast(where, L::app().t(QStringLiteral("toast_contact_added")));
                            co_return;
                        }
                        // The service's own error text is tried first, then the text of a standard
                        // exception. For a failure of another type the reason stays empty and only
                        // the prefix is shown.
                        QString reason;
                        if (const ApiError *error = saved.failureAs<ApiError>())
                            reason = error->text();
                        else if (const std::exception *error = saved.failureAs<std::exception>())
                            reason = QString::fromUtf8(error->what());
                        toast(where, L::app().t(QStringLiteral("fail_prefix")) + reason, true);
                    }(host, email, name),
                    QStringLiteral("saving a contact"));
            },
            QStringLiteral("velmail-contact-add"), palette::kUndoAction);
}

// The screen.

ComposeScreen::ComposeScreen(ComposeInput input, QWidget *parent)
    : QWidget(parent), m_input(std::move(input))
{
    setObjectName(QStringLiteral("velmail-compose"));
    const AppState &state = AppState::instance();
    if (state.me()) {
        // The active account stands for the user, or the sign-in address when that is empty. It is
        // lower-cased because composeDefaults compares it so; with nobody signed in it stays empty
        // and filters nothing.
        m_me = (state.me()->activeAccount.isEmpty() ? state.me()->email : state.me()->activeAccount)
                   .toLower();
    }
    // The defaults fill only the fields the input leaves unset: a given text wins even when empty.
    // Bcc has no default.
    const ComposeDefaults defaults = composeDefaults(m_input.mode, m_input.source, m_me);
    m_to = new RecipientController(m_input.to.value_or(defaults.to), this);
    m_cc = new RecipientController(m_input.cc.value_or(defaults.cc), this);
    m_bcc = new RecipientController(m_input.bcc.value_or(QString()), this);
    m_draftUid = m_input.draftUid;
    // A row that already holds addresses starts open, so that the user sees everyone the message
    // goes to.
    m_showCc = !m_cc->items().isEmpty();
    m_showBcc = !m_bcc->items().isEmpty();
    m_body = new RichBodyController(this);
    if (!m_input.bodyHtml.isEmpty())
        m_imagesDropped = m_body->setHtml(m_input.bodyHtml);
    // The starting point for onBodyChanged, set after the given HTML is loaded so that the loaded
    // text doesn't count as an edit.
    m_lastBodyText = m_body->text();
    m_quoteHtml = m_input.quotedHtml;
    m_atts = m_input.attachments;
    // The quote: the given HTML, else a forward's header lines and text.
    if (m_quoteHtml.isEmpty() && m_input.source && m_input.mode == ComposeMode::Forward) {
        m_quoteText = quoteOf(*m_input.source);
        // The text is escaped before the line breaks are put in; the other way round the <br> tags
        // themselves would be escaped. "a<b" and "c" on two lines become "a&lt;b<br>c".
        m_quoteHtml = escapeHtml(m_quoteText).replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    } else if (!m_quoteHtml.isEmpty()) {
        // The plain text is derived from the given HTML, so both bodies of the mail quote the same
        // message.
        m_quoteText = htmlToText(m_quoteHtml);
    }

    m_draftTimer = KTimers::make(this);
    // One start gives at most one save. The slot can't await, so the saving coroutine is detached
    // under a name.
    m_draftTimer->setSingleShot(true);
    m_draftTimer->setInterval(std::chrono::milliseconds(kDraftDelayMs));
    connect(m_draftTimer, &KTimer::timeout, this,
            [this] { kDetach(saveDraftNow(), QStringLiteral("saving a draft")); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // A read-only account gets a page without fields: m_subject, m_editor, the recipient fields
    // and the buttons are never created, and nothing is connected to the draft timer. Code that
    // uses those widgets has to test m_readOnlyPage or the pointer first.
    if (readOnly()) {
        m_readOnlyPage = true;
        buildReadOnly();
        return;
    }
    build();
    // Connected only after build(), so that filling the fields with their first values doesn't
    // start a draft.
    for (RecipientController *line : {m_to, m_cc, m_bcc})
        connect(line, &RecipientController::changed, this, &ComposeScreen::scheduleDraft);
    // textEdited reports the user's typing only; a subject set by code doesn't start a draft.
    connect(m_subject, &QLineEdit::textEdited, this, &ComposeScreen::scheduleDraft);
    connect(m_body, &RichBodyController::changed, this, &ComposeScreen::onBodyChanged);
}

ComposeScreen::~ComposeScreen() = default;

bool ComposeScreen::readOnly() const
{
    // Asks for the account's state at the moment of the call, while m_readOnlyPage keeps what was
    // true when the page was built. Saving, sending and scheduling ask again because the account
    // can change while the page is open.
    const AppState &state = AppState::instance();
    return state.me() && state.me()->isReadOnly();
}

void ComposeScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), currentTokens().bg);
}

void ComposeScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it is shown again; the back handler and the notice
    // about dropped images are wanted once.
    if (m_shown)
        return;
    m_shown = true;
    QPointer<ComposeScreen> self(this);
    // The system back closes through the question (the read-only page simply leaves).
    if (KNavigator *navigator = KNavigator::of(this); navigator && !m_readOnlyPage) {
        // The handler only starts close(), which asks and saves in its own time and pops the page
        // itself. The QPointer covers a back press that arrives after the page is gone.
        navigator->setBackHandler(this, [self] {
            if (self)
                kDetach(self->close(), QStringLiteral("closing a message"));
            return true;
        });
    }
    if (m_imagesDropped) {
        // A zero timer lets the current show event finish before the notice is put over the page.
        QTimer::singleShot(0, this, [self] {
            if (self)
                toast(self, L::app().t(QStringLiteral("app_cp_img_dropped")), true);
        });
    }
}

QWidget *ComposeScreen::topBar(bool readOnlyPage)
{
    const Tokens tokens = currentTokens();
    const L l = L::app();
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("velmail-cp-bar"));
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 6, 0);
    row->setSpacing(0);
    QString titleKey = QStringLiteral("cp_new_msg");
    if (!readOnlyPage) {
        if (m_input.mode == ComposeMode::Reply)
            titleKey = QStringLiteral("act_reply");
        else if (m_input.mode == ComposeMode::ReplyAll)
            titleKey = QStringLiteral("act_replyall");
        else if (m_input.mode == ComposeMode::Forward)
            titleKey = QStringLiteral("act_forward");
    }
    QLabel *title = velmail::kitLabel(l.t(titleKey), 18, tokens.ink, bar, QFont::DemiBold, true);
    title->setObjectName(QStringLiteral("velmail-cp-title"));
    title->setWordWrap(false);
    row->addWidget(title, 1);
    if (!readOnlyPage) {
        QToolButton *minimise = kitIconButton(QStringLiteral("chevronDown"), tokens.ink,
                                              l.t(QStringLiteral("cp_minimize")),
                                              QStringLiteral("velmail-cp-min"), bar);
        connect(minimise, &QToolButton::clicked, this,
                [this] { kDetach(minimize(), QStringLiteral("minimising a message")); });
        row->addWidget(minimise);
        // The buttons in this list are disabled while sending. The read-only page's close button
        // isn't added, because nothing is sent from there.
        m_barButtons.append(minimise);
    }
    QToolButton *closeButton =
        kitIconButton(QStringLiteral("x"), tokens.ink, l.t(QStringLiteral("close")),
                      QStringLiteral("velmail-cp-close"), bar);
    if (readOnlyPage) {
        // Nothing can be lost on this page, so it leaves without the question or the save.
        connect(closeButton, &QToolButton::clicked, this, [this] { pop(false); });
    } else {
        connect(closeButton, &QToolButton::clicked, this,
                [this] { kDetach(close(), QStringLiteral("closing a message")); });
        m_barButtons.append(closeButton);
    }
    row->addWidget(closeButton);
    return bar;
}

void ComposeScreen::buildReadOnly()
{
    // The cast relies on the constructor having installed a QVBoxLayout on the page before it
    // calls this; build() relies on the same.
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->addWidget(topBar(true));
    column->addWidget(new ReadOnlyBanner(this));
    auto *empty = new KEmpty(QStringLiteral("lock"),
                             L::app().t(QStringLiteral("app_readonly_hint")), {}, nullptr, this);
    empty->setObjectName(QStringLiteral("velmail-cp-readonly"));
    column->addWidget(empty, 1);
}

void ComposeScreen::build()
{
    const Tokens tokens = currentTokens();
    const L l = L::app();
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->addWidget(topBar(false));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("velmail-cp-progress"));
    m_progress->setFixedHeight(2);
    m_progress->setTextVisible(false);
    // With minimum and maximum both 0 Qt shows a busy bar without a percentage, which fits a
    // request whose progress isn't known.
    m_progress->setRange(0, 0);
    m_progress->setStyleSheet(
        QStringLiteral("QProgressBar{border:0;background:%1;}QProgressBar::chunk{background:%2;}")
            .arg(tokens.accentWeak.name(), tokens.accent.name()));
    m_progress->hide();
    column->addWidget(m_progress);

    auto *scroll = new QScrollArea(this);
    m_scroll = scroll;
    scroll->setObjectName(QStringLiteral("velmail-cp-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Made without a parent because scroll->setWidget, near the end, takes ownership.
    auto *holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto *centred = new QHBoxLayout(holder);
    centred->setContentsMargins(0, 0, 0, 0);
    auto *form = new QWidget(holder);
    form->setObjectName(QStringLiteral("velmail-cp-form"));
    form->setMaximumWidth(kMaxWidth);
    // The top alignment keeps the form at its own height when the window is taller; the maximum
    // width keeps lines readable in a wide one.
    centred->addWidget(form, 0, Qt::AlignTop);
    auto *fields = new QVBoxLayout(form);
    fields->setContentsMargins(16, 4, 16, 20);
    fields->setSpacing(6);

    // To, with the Cc and Bcc switches at its end; then Cc and Bcc when shown.
    m_ccToggle =
        new CcToggle(l.t(QStringLiteral("cp_cc")), m_showCc, [this] { setShowCc(!m_showCc); });
    m_ccToggle->setObjectName(QStringLiteral("velmail-cp-cc-toggle"));
    m_bccToggle =
        new CcToggle(l.t(QStringLiteral("cp_bcc")), m_showBcc, [this] { setShowBcc(!m_showBcc); });
    m_bccToggle->setObjectName(QStringLiteral("velmail-cp-bcc-toggle"));
    // The cursor starts in To only when nobody is there yet. m_to already contains the default, so
    // a reply to a known sender doesn't take the focus there, while a blank new message does.
    const bool autofocus = m_input.to.value_or(QString()).isEmpty() && m_to->items().isEmpty();
    auto draft = [this] { scheduleDraft(); };
    m_toField = new RecipientField(m_to, l.t(QStringLiteral("ir_to_ph")), autofocus,
                                   {m_ccToggle, m_bccToggle}, draft, form);
    m_toField->setObjectName(QStringLiteral("velmail-cp-to"));
    fields->addWidget(m_toField);
    m_ccField = new RecipientField(m_cc, l.t(QStringLiteral("cp_cc_ph")), false, {}, draft, form);
    m_ccField->setObjectName(QStringLiteral("velmail-cp-cc"));
    // The rows for Cc and Bcc exist from the start and are only hidden, so the switches never have
    // to build anything.
    m_ccField->setVisible(m_showCc);
    fields->addWidget(m_ccField);
    m_bccField =
        new RecipientField(m_bcc, l.t(QStringLiteral("cp_bcc_ph")), false, {}, draft, form);
    m_bccField->setObjectName(QStringLiteral("velmail-cp-bcc"));
    m_bccField->setVisible(m_showBcc);
    fields->addWidget(m_bccField);

    m_subject = new QLineEdit(
        m_input.subject.value_or(composeDefaults(m_input.mode, m_input.source, m_me).subject),
        form);
    m_subject->setObjectName(QStringLiteral("velmail-cp-subject"));
    m_subject->setPlaceholderText(l.t(QStringLiteral("cp_subject_ph")));
    m_subject->setFrame(false);
    m_subject->setStyleSheet(
        QStringLiteral("QLineEdit{border:0;background:transparent;color:%1;padding:0;}")
            .arg(tokens.ink.name()));
    m_subject->setFixedHeight(42);
    m_subject->setFont(compose_detail::sized(m_subject->font(), 15));
    fields->addWidget(m_subject);
    fields->addWidget(new compose_detail::Rule(false, form));

    fields->addWidget(formatBar());

    m_editor = new RichBodyEdit(m_body, form);
    m_editor->setObjectName(QStringLiteral("velmail-cp-body"));
    m_editor->setPlaceholderText(l.t(QStringLiteral("cp_body_ph")));
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setLinkColor(tokens.accent.isValid() ? tokens.accent : palette::kLinkLight);
    m_editor->setFont(compose_detail::sized(m_editor->font(), 15));
    // Tab moves on to the next field instead of putting a tab character in the text.
    m_editor->setTabChangesFocus(true);
    m_editor->setStyleSheet(
        QStringLiteral("QPlainTextEdit{border:0;background:transparent;color:%1;}")
            .arg(tokens.ink.name()));
    m_editor->document()->setDocumentMargin(2);
    // The body grows with its text (at least eight lines, 200 high); the form scrolls.
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The layout of a QPlainTextEdit gives its document height in lines, not pixels, hence the
    // multiplication. At 20 px a line, ten lines give 20 × 11 + 12 = 232; three lines give 92,
    // below both the eight-line height of 172 and the floor, so 200 is used.
    auto fitBody = [this] {
        const int line = QFontMetrics(m_editor->font()).lineSpacing();
        const int lines = int(m_editor->document()->documentLayout()->documentSize().height()) + 1;
        m_editor->setFixedHeight(std::max({200, line * 8 + 12, line * lines + 12}));
    };
    connect(m_editor->document()->documentLayout(),
            &QAbstractTextDocumentLayout::documentSizeChanged, this, fitBody);
    // The editor is as tall as its text and has no scroll bar of its own, so the outer area must
    // follow the cursor. The margin of the cursor's height plus 16 keeps the line being typed off
    // the edge.
    connect(m_editor, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        // The area has no widget until the end of build(), and the mapping below needs the editor
        // to lie inside that widget.
        if (!m_scroll || !m_scroll->widget())
            return;
        const QRect cursor = m_editor->cursorRect();
        const QPoint at = m_editor->viewport()->mapTo(m_scroll->widget(), cursor.center());
        m_scroll->ensureVisible(at.x(), at.y(), 0, cursor.height() + 16);
    });
    // The signal comes only with a change of size, so the first height is set by hand.
    fitBody();
    fields->addWidget(m_editor);

    m_quoteBox = quoteBox();
    fields->addWidget(m_quoteBox);

    auto *note = new QWidget(form);
    auto *noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(0, 6, 0, 0);
    noteRow->setSpacing(6);
    auto *clip = new QLabel(note);
    clip->setPixmap(icon(QStringLiteral("paperclip"), tokens.muted).pixmap(14, 14));
    noteRow->addWidget(clip);
    noteRow->addWidget(velmail::kitLabel(l.t(QStringLiteral("cp_attach_limit")), 12, tokens.muted,
                                         note, QFont::Normal, true),
                       1);
    fields->addWidget(note);

    if (QWidget *signature = signatureBox())
        fields->addWidget(signature);

    m_attachBox = new QWidget(form);
    m_attachBox->setObjectName(QStringLiteral("velmail-cp-atts"));
    new KFlowLayout(m_attachBox, 8, 8);
    m_attachBox->layout()->setContentsMargins(0, 4, 0, 0);
    fields->addWidget(m_attachBox);
    // Makes the chips for attachments that came with the input, and hides the box when there are
    // none.
    refreshAttachments();
    fields->addStretch(1);

    scroll->setWidget(holder);
    column->addWidget(scroll, 1);
    column->addWidget(new compose_detail::Rule(false, this));
    column->addWidget(bottomBar());
    // Run last because both need widgets created further up: the style buttons, and the quote's
    // box and labels.
    refreshFormatButtons();
    refreshQuote();
}

QWidget *ComposeScreen::formatBar()
{
    const Tokens tokens = currentTokens();
    const L l = L::app();
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("velmail-cp-format"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(2);
    const QString style =
        QStringLiteral("QToolButton{border:0;border-radius:6px;color:%1;}"
                       "QToolButton:checked{background:%2;}QToolButton:hover{background:%3;}")
            .arg(tokens.ink.name(), tokens.accentWeak.name(), tokens.soft.name());
    // `add` captures by reference and is only called inside this method. What outlives the method
    // is the click handler, and that holds just `this` and its own copy of `act`.
    auto add = [&](const QString &label, const QString &tipKey, const QString &key,
                   std::function<void()> act) {
        QToolButton *button = compose_detail::formatButton(label, l.t(tipKey), key, bar);
        button->setStyleSheet(style);
        connect(button, &QToolButton::clicked, this, [this, act = std::move(act)] {
            act();
            // The click has flipped the button's mark by itself; reading the style back makes the
            // three style buttons show what the text really has.
            refreshFormatButtons();
        });
        row->addWidget(button);
        return button;
    };
    QToolButton *bold = add(QStringLiteral("B"), QStringLiteral("cp_bold"),
                            QStringLiteral("velmail-cp-bold"), [this] { m_body->toggle(1); });
    bold->setFont(compose_detail::sized(bold->font(), mail_type::kBoldToolPx, QFont::Bold));
    QToolButton *italic = add(QStringLiteral("I"), QStringLiteral("cp_italic"),
                              QStringLiteral("velmail-cp-italic"), [this] { m_body->toggle(2); });
    QFont italicFont = compose_detail::sized(italic->font(), 15);
    italicFont.setItalic(true);
    italic->setFont(italicFont);
    QToolButton *underline =
        add(QStringLiteral("U"), QStringLiteral("cp_underline"),
            QStringLiteral("velmail-cp-underline"), [this] { m_body->toggle(4); });
    QFont underlineFont = compose_detail::sized(underline->font(), 15);
    underlineFont.setUnderline(true);
    underline->setFont(underlineFont);
    // The order is a rule: the button at place i stands for the style bit 1 << i, thus bold 1,
    // italic 2 and underline 4, the same numbers the toggles above pass.
    m_styleButtons = {bold, italic, underline};
    auto *divider = new QWidget(bar);
    divider->setFixedSize(1, 20);
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, tokens.line);
    divider->setPalette(line);
    row->addSpacing(4);
    row->addWidget(divider);
    row->addSpacing(4);
    // Lists, the link and clearing are actions without a lasting mark, so these buttons must not
    // stay pressed after a click.
    auto plain = [](QToolButton *button) { button->setCheckable(false); };
    plain(add(QStringLiteral("\u2022\u2261"), QStringLiteral("cp_ul"),
              QStringLiteral("velmail-cp-ul"), [this] { m_body->toggleList(false); }));
    plain(add(QStringLiteral("1."), QStringLiteral("cp_ol"), QStringLiteral("velmail-cp-ol"),
              [this] { m_body->toggleList(true); }));
    QToolButton *link = add(QString(), QStringLiteral("cp_link"), QStringLiteral("velmail-cp-link"),
                            [this] { kDetach(insertLink(), QStringLiteral("adding a link")); });
    link->setIcon(icon(QStringLiteral("external"), tokens.ink));
    link->setIconSize(QSize(16, 16));
    plain(link);
    plain(add(QStringLiteral("T\u00D7"), QStringLiteral("cp_clearfmt"),
              QStringLiteral("velmail-cp-clear"), [this] { m_body->clearFormat(); }));
    row->addStretch(1);
    return bar;
}

// Builds the frame with empty labels; refreshQuote fills them, both at the end of build() and
// after each tap.
QWidget *ComposeScreen::quoteBox()
{
    auto *box = new compose_detail::QuoteFrame(
        [this] {
            m_quoteOpen = !m_quoteOpen;
            refreshQuote();
        },
        this);
    const Tokens tokens = currentTokens();
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(14, 8, 10, 10);
    column->setSpacing(6);
    m_quoteHead = velmail::kitLabel(QString(), 13, tokens.muted, box, QFont::DemiBold, true);
    m_quoteHead->setObjectName(QStringLiteral("velmail-cp-quote-head"));
    // The tap has to reach the frame behind the label, whose release handler folds and unfolds the
    // quote.
    m_quoteHead->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(m_quoteHead);
    m_quoteBody = velmail::kitLabel(QString(), 13, tokens.muted, box, QFont::Normal, true);
    m_quoteBody->setObjectName(QStringLiteral("velmail-cp-quote-text"));
    m_quoteBody->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(m_quoteBody);
    return box;
}

void ComposeScreen::refreshQuote()
{
    if (!m_quoteBox)
        return;
    // A message without a quote hides the whole box, though its labels are still filled below.
    m_quoteBox->setVisible(!m_quoteText.isEmpty());
    const L l = L::app();
    m_quoteHead->setText(
        (m_quoteOpen ? QStringLiteral("\u2303  ") : QStringLiteral("\u2026  ")) +
        l.t(m_quoteOpen ? QStringLiteral("kit_quote_hide") : QStringLiteral("kit_quote_show")));
    const QString text = m_quoteText.trimmed();
    if (m_quoteOpen) {
        m_quoteBody->setText(text);
    } else {
        QStringList lines = text.split(QLatin1Char('\n'));
        // Folded, a quote of nine lines shows its first six with "…" after the sixth; one of
        // exactly six lines is shown whole. Lines are counted by line breaks in the text, so a
        // long paragraph still wraps and counts as one.
        if (lines.size() > 6) {
            lines = lines.mid(0, 6);
            lines.last() += QStringLiteral("…");
        }
        m_quoteBody->setText(lines.join(QLatin1Char('\n')));
    }
}

// The signature is only shown here for the user to see: neither bodyText() nor bodyHtml() adds it
// to the mail. A blank signature gives a null box, which build() leaves out.
QWidget *ComposeScreen::signatureBox()
{
    const AppState &state = AppState::instance();
    const QString signature = state.me() ? state.me()->signature : QString();
    if (signature.trimmed().isEmpty())
        return nullptr;
    const Tokens tokens = currentTokens();
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("velmail-cp-signature"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(6);
    column->addWidget(new compose_detail::Rule(true, box));
    column->addWidget(velmail::kitLabel(L::app().t(QStringLiteral("cp_sig_note")), 12, tokens.muted,
                                        box, QFont::Normal, true));
    // Two dashes and a space on a line of their own are the customary mark in mail between the
    // text and the signature.
    QLabel *text = velmail::kitLabel(QStringLiteral("-- \n") + htmlToText(signature), 13,
                                     tokens.muted, box, QFont::Normal, true);
    text->setObjectName(QStringLiteral("velmail-cp-signature-text"));
    column->addWidget(text);
    return box;
}

QWidget *ComposeScreen::bottomBar()
{
    const Tokens tokens = currentTokens();
    const L l = L::app();
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("velmail-cp-bottom"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 16, 10);
    row->setSpacing(4);
    m_sendButton = new QPushButton(l.t(QStringLiteral("send")), bar);
    m_sendButton->setObjectName(QStringLiteral("velmail-cp-send"));
    m_sendButton->setIcon(icon(QStringLiteral("send"), palette::kOnAccent));
    m_sendButton->setFixedHeight(40);
    m_sendButton->setCursor(Qt::PointingHandCursor);
    m_sendButton->setFont(
        compose_detail::sized(m_sendButton->font(), mail_type::kSendButtonPx, QFont::DemiBold));
    m_sendButton->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:%2;border:0;border-radius:20px;"
                       "padding:0 20px;}QPushButton:disabled{background:%3;}")
            .arg(tokens.accent.name(), palette::kOnAccent.name(), tokens.muted.name()));
    // send() is an ordinary method, so it is connected directly; attaching and scheduling are
    // coroutines and go through kDetach.
    connect(m_sendButton, &QPushButton::clicked, this, &ComposeScreen::send);
    row->addWidget(m_sendButton);
    row->addSpacing(6);
    m_attachButton =
        kitIconButton(QStringLiteral("paperclip"), tokens.ink, l.t(QStringLiteral("cp_attach")),
                      QStringLiteral("velmail-cp-attach"), bar, 40);
    connect(m_attachButton, &QToolButton::clicked, this,
            [this] { kDetach(attachMenu(), QStringLiteral("attaching")); });
    row->addWidget(m_attachButton);
    m_scheduleButton =
        kitIconButton(QStringLiteral("clock"), tokens.ink, l.t(QStringLiteral("cp_schedule")),
                      QStringLiteral("velmail-cp-schedule"), bar, 40);
    connect(m_scheduleButton, &QToolButton::clicked, this,
            [this] { kDetach(openSchedule(), QStringLiteral("scheduling a message")); });
    row->addWidget(m_scheduleButton);
    m_status = velmail::kitLabel(QString(), 12, tokens.muted, bar, QFont::Normal, true);
    m_status->setObjectName(QStringLiteral("velmail-cp-status"));
    m_status->setWordWrap(false);
    m_status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_status, 1);
    return bar;
}

void ComposeScreen::refreshFormatButtons()
{
    // The buttons don't exist until the format bar is built, and a change of the body may be
    // reported before then.
    if (m_styleButtons.size() != 3)
        return;
    const int style = m_body->styleAtCursor();
    // A style of 5 is 1 + 4, which marks bold and underline and clears italic. setChecked doesn't
    // emit clicked, so updating the marks can't apply the style again.
    for (int i = 0; i < 3; ++i)
        m_styleButtons.at(i)->setChecked(style & (1 << i));
}

void ComposeScreen::refreshAttachments()
{
    if (!m_attachBox)
        return;
    auto *flow = static_cast<KFlowLayout *>(m_attachBox->layout());
    flow->clear();
    // All chips are made anew after any change, because each carries its attachment's index: with
    // the first of three removed, the old second must now answer to 0. It also gives the remove
    // buttons their state while sending.
    for (int i = 0; i < m_atts.size(); ++i) {
        flow->addWidget(new compose_detail::AttachmentChip(
            m_atts.at(i), !m_sending, [this, i] { removeAttachment(i); }, m_attachBox));
    }
    m_attachBox->setVisible(!m_atts.isEmpty());
}

// Brings the whole form in line with m_sending, so callers set the flag first and then call this.
// The read-only page is skipped because it has none of these widgets.
void ComposeScreen::refreshSending()
{
    if (m_readOnlyPage)
        return;
    for (QToolButton *button : m_barButtons)
        button->setEnabled(!m_sending);
    m_toField->setEnabledField(!m_sending);
    m_ccField->setEnabledField(!m_sending);
    m_bccField->setEnabledField(!m_sending);
    m_subject->setEnabled(!m_sending);
    // The body turns read-only instead of disabled, so the text can still be read in its usual
    // colours while the message is on its way.
    m_editor->setReadOnly(m_sending);
    m_sendButton->setEnabled(!m_sending);
    m_sendButton->setText(
        L::app().t(m_sending ? QStringLiteral("app_cp_sending") : QStringLiteral("send")));
    m_attachButton->setEnabled(!m_sending);
    m_scheduleButton->setEnabled(!m_sending);
    m_progress->setVisible(m_sending);
    refreshAttachments();
}

void ComposeScreen::onBodyChanged()
{
    // Compares the text because the signal may also report a change that leaves it alone; that
    // only updates the format buttons and starts no draft.
    if (m_body->text() != m_lastBodyText) {
        m_lastBodyText = m_body->text();
        scheduleDraft();
    }
    refreshFormatButtons();
}

// Changes what is visible and nothing else: addresses in a hidden row stay in its controller and
// are still saved and sent. The same holds for setShowBcc.
void ComposeScreen::setShowCc(bool show)
{
    m_showCc = show;
    if (m_ccToggle)
        m_ccToggle->setActive(show);
    if (m_ccField)
        m_ccField->setVisible(show);
}

void ComposeScreen::setShowBcc(bool show)
{
    m_showBcc = show;
    if (m_bccToggle)
        m_bccToggle->setActive(show);
    if (m_bccField)
        m_bccField->setVisible(show);
}

// Decides whether leaving needs a question and whether a draft is worth saving. The quote doesn't
// count but the subject does, so an untouched new message is empty, while an untouched forward
// with its "Fwd: " isn't.
bool ComposeScreen::essentiallyEmpty() const
{
    return m_to->isEmpty() && m_cc->isEmpty() && m_bcc->isEmpty() &&
           (!m_subject || m_subject->text().trimmed().isEmpty()) &&
           m_body->text().trimmed().isEmpty() && m_atts.isEmpty();
}

// The plain body with the quote after a blank line. bodyHtml() joins the same quote to the HTML,
// so the two versions of the mail say the same.
QString ComposeScreen::bodyText() const
{
    QString text = m_body->text();
    if (!m_quoteText.isEmpty())
        text += QStringLiteral("\n\n") + m_quoteText;
    return text;
}

QString ComposeScreen::bodyHtml() const
{
    const QString html = m_body->toHtml();
    if (m_quoteHtml.isEmpty())
        return html;
    // No leading breaks are added when the user wrote nothing above the quote.
    if (html.isEmpty())
        return m_quoteHtml;
    return html + QStringLiteral("<br><br>") + m_quoteHtml;
}

// Records name, size and path; the file's content isn't read here. A false answer means a limit
// was hit and has already been reported, which is why attachPicked stops at the first one.
bool ComposeScreen::addAttachment(const QString &name, qint64 size, const QString &path)
{
    const L l = L::app();
    // A file of exactly kMaxFileBytes is still accepted, and a list that already holds kMaxFiles
    // takes no more.
    if (size > kMaxFileBytes) {
        toast(this,
              name + QStringLiteral(" · ") + humanBytes(size) + QStringLiteral(" — ") +
                  l.t(QStringLiteral("cp_file_too_large")),
              true);
        return false;
    }
    if (m_atts.size() >= kMaxFiles) {
        toast(this, l.t(QStringLiteral("cp_file_count_limit")), true);
        return false;
    }
    m_atts.append({name, size, path});
    refreshAttachments();
    scheduleDraft();
    return true;
}

void ComposeScreen::removeAttachment(int index)
{
    if (index < 0 || index >= m_atts.size() || m_sending)
        return;
    m_atts.removeAt(index);
    // Not at once: the chip whose button was pressed is still handling the press.
    QTimer::singleShot(0, this, [self = QPointer<ComposeScreen>(this)] {
        if (self)
            self->refreshAttachments();
    });
    scheduleDraft();
}

void ComposeScreen::scheduleDraft()
{
    // Sending or scheduling takes over the content, so edits reported meanwhile start no draft.
    if (m_sending || readOnly())
        return;
    // Edits all start this one timer, so a burst of typing doesn't ask for a save per letter.
    m_draftTimer->start();
}

void ComposeScreen::setDraftStatus(const QString &status)
{
    m_draftStatus = status;
    if (m_status)
        m_status->setText(status);
}

QCoro::Task<void> ComposeScreen::saveDraftNow()
{
    // `this` may be destroyed at each co_await below; `self` turns null then, and members must not
    // be touched.
    QPointer<ComposeScreen> self(this);
    // One save at a time: a later one waits for the running one and carries its uid.
    while (m_draftFlight) {
        // The local pointer keeps the flight alive while this coroutine waits on its signal, since
        // the save that owns it resets m_draftFlight before it signals. The loop is needed because
        // several saves can wake on one signal: the first starts a new flight and the rest must
        // wait for that.
        std::shared_ptr<QObject> flight = m_draftFlight;
        co_await qCoro(static_cast<compose_detail::DraftFlight *>(flight.get()),
                       &compose_detail::DraftFlight::ended);
        if (!self)
            co_return;
    }
    // Tested after the wait, not before, because sending may have begun or the fields may have
    // been cleared meanwhile.
    if (m_sending || readOnly() || essentiallyEmpty())
        co_return;
    const L l = L::app();
    setDraftStatus(l.t(QStringLiteral("app_cp_draft_saving")));
    // Uses the headers with pending text, so an address still being typed gets into the draft
    // without being turned into a finished recipient under the user's hands.
    OutgoingMail mail{m_to->headerWithPending(),
                      m_cc->headerWithPending(),
                      m_bcc->headerWithPending(),
                      m_subject->text(),
                      bodyText(),
                      bodyHtml(),
                      m_draftUid};
    auto flight = std::make_shared<compose_detail::DraftFlight>();
    // Set before the first wait of this save, so that another call finds it and queues up.
    m_draftFlight = flight;
    try {
        MailApi api;
        QCoro::Task<std::optional<qint64>> saving = api.saveDraft(std::move(mail));
        const std::optional<qint64> uid = co_await std::move(saving);
        if (!self) {
            // The page is gone, but saves waiting on this flight still have to wake; they then see
            // that the page is gone and return.
            Q_EMIT flight->ended();
            co_return;
        }
        // Reset before the signal at the end: a save woken by it looks at m_draftFlight first and
        // would otherwise wait for a flight that has already ended.
        m_draftFlight.reset();
        // An answer without a uid leaves the known one in place.
        if (uid)
            m_draftUid = uid;
        setDraftStatus(l.t(QStringLiteral("app_cp_draft_saved")));
        // The number ties the timer to its own note. If one save ends at 0 ms and the next at
        // 1000, the first timer finds a newer number at 1500 and leaves the note, which the second
        // clears at 2500.
        const int serial = ++m_statusNoteId;
        KTimers::singleShot(std::chrono::milliseconds(1500), this, [self, serial] {
            if (self && self->m_statusNoteId == serial)
                self->setDraftStatus(QString());
        });
    } catch (...) {
        // A failed save only clears the status and isn't passed on, so close() and minimize()
        // still leave the page. m_draftUid keeps its last value for the next try.
        if (self) {
            m_draftFlight.reset();
            setDraftStatus(QString());
        }
    }
    Q_EMIT flight->ended();
    if (self)
        Q_EMIT draftSaveEnded();
}

QCoro::Task<void> ComposeScreen::pickFiles()
{
    KPickOptions options;
    options.kind = KPickOptions::Kind::Files;
    options.multiple = true;
    options.title = L::app().t(QStringLiteral("app_cp_attach_file"));
    // Not a coroutine itself: it hands back the task of attachPicked, which takes the options by
    // value and so keeps them for as long as the picker is open.
    return attachPicked(std::move(options));
}

QCoro::Task<void> ComposeScreen::pickPhotos()
{
    KPickOptions options;
    options.kind = KPickOptions::Kind::Images;
    options.multiple = true;
    options.title = L::app().t(QStringLiteral("app_cp_attach_photo"));
    options.filters = KFilePicker::filtersFor(options);
    return attachPicked(std::move(options));
}

QCoro::Task<void> ComposeScreen::attachPicked(KPickOptions options)
{
    QPointer<ComposeScreen> self(this);
    const bool photos = options.kind == KPickOptions::Kind::Images;
    try {
        QCoro::Task<QStringList> choosing = KFilePicker::instance().choose(options);
        const QStringList files = co_await std::move(choosing);
        if (!self)
            co_return;
        for (const QString &path : files) {
            if (photos) {
                const QFileInfo info(path);
                // The name is what follows the last slash, so "/photos/a/beach.jpg" is shown as
                // "beach.jpg".
                if (!addAttachment(path.section(QLatin1Char('/'), -1), info.size(), path))
                    break;
                continue;
            }
            // The file picker may answer with URLs; anything else that is not a full path is
            // passed over.
            const QUrl url = QUrl::fromUserInput(path);
            if (!url.isLocalFile() && !QFileInfo(path).isAbsolute())
                continue;
            const QString local = url.isLocalFile() ? url.toLocalFile() : path;
            const QFileInfo info(local);
            if (!addAttachment(info.fileName(), info.exists() ? info.size() : 0, local))
                break;
        }
    } catch (...) {
        if (self)
            toast(this, errText(std::current_exception()), true);
    }
}

QCoro::Task<void> ComposeScreen::attachMenu()
{
    QPointer<ComposeScreen> self(this);
    KOverlayHost *host = KOverlayHost::of(this);
    // Without an overlay host there is nowhere to show the sheet, and while sending the
    // attachments are fixed.
    if (!host || m_sending)
        co_return;
    const Tokens tokens = currentTokens();
    const L l = L::app();
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("velmail-cp-attach-sheet"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(8, 12, 8, 16);
    column->setSpacing(0);
    auto entry = [&](const QString &iconName, const QString &text, const QString &key,
                     const QString &value) {
        auto *button = new QPushButton(icon(iconName, tokens.ink), text, sheet);
        button->setObjectName(key);
        button->setFlat(true);
        button->setFixedHeight(48);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:0 16px;}"));
        // The value given to close() is what the wait on showSheet below returns, so these words
        // must match the ones compared after it.
        QObject::connect(button, &QPushButton::clicked, sheet,
                         [sheet, value] { KOverlayHost::close(sheet, value); });
        column->addWidget(button);
    };
    entry(QStringLiteral("file"), l.t(QStringLiteral("app_cp_attach_file")),
          QStringLiteral("velmail-cp-attach-file"), QStringLiteral("file"));
    entry(QStringLiteral("copy"), l.t(QStringLiteral("app_cp_attach_photo")),
          QStringLiteral("velmail-cp-attach-photo"), QStringLiteral("photo"));
    QCoro::Task<std::optional<QVariant>> showing = host->showSheet(sheet);
    const std::optional<QVariant> chosen = co_await std::move(showing);
    // A sheet dismissed without a choice ends here, as does a page closed while the sheet was
    // open.
    if (!self || !chosen || !chosen->isValid())
        co_return;
    if (chosen->toString() == u"file") {
        QCoro::Task<void> picking = pickFiles();
        co_await std::move(picking);
    } else if (chosen->toString() == u"photo") {
        QCoro::Task<void> picking = pickPhotos();
        co_await std::move(picking);
    }
}

QCoro::Task<void> ComposeScreen::insertLink()
{
    QPointer<ComposeScreen> self(this);
    const L l = L::app();
    QCoro::Task<std::optional<QString>> asking = askWebAddress(
        this, QStringLiteral("velmail-cp-link"), QStringLiteral("velmail-cp-link-url"),
        l.t(QStringLiteral("cp_link_t")), l.t(QStringLiteral("cp_link_l")));
    const std::optional<QString> typed = co_await std::move(asking);
    if (!self || !typed)
        co_return;
    QString address = *typed;
    if (!address.startsWith(u"http://", Qt::CaseInsensitive) &&
        !address.startsWith(u"https://", Qt::CaseInsensitive))
        address = QStringLiteral("https://") + address;
    m_body->applyLink(address);
    // The dialog had the focus; giving it back lets the user go on typing.
    if (m_editor)
        m_editor->setFocus();
}

// The result tells the opener how the page ended: true after sending or scheduling, false when it
// was closed or minimised.
void ComposeScreen::pop(bool result)
{
    if (KNavigator *navigator = KNavigator::of(this))
        navigator->pop(QVariant(result));
}

QCoro::Task<void> ComposeScreen::close()
{
    QPointer<ComposeScreen> self(this);
    // An essentially empty message closes without a question, and saveDraftNow then saves nothing
    // either.
    if (!essentiallyEmpty()) {
        const L l = L::app();
        QCoro::Task<bool> asking =
            confirm(this, l.t(QStringLiteral("cp_close_m")), l.t(QStringLiteral("close")),
                    l.t(QStringLiteral("cp_close_t")));
        const bool confirmed = co_await std::move(asking);
        if (!self || !confirmed)
            co_return;
    }
    // The final save follows at once, so a timer still running would only ask for another one. It
    // is stopped after the question, which lets drafts go on being saved while the dialog is open
    // or if the user stays.
    m_draftTimer->stop();
    QCoro::Task<void> saving = saveDraftNow();
    // The page has to stay until this ends, because the save reads its fields; it also waits for a
    // save already under way.
    co_await std::move(saving);
    if (self)
        pop(false);
}

// Leaves like close() but without a question, since the user is told that the draft is kept.
QCoro::Task<void> ComposeScreen::minimize()
{
    QPointer<ComposeScreen> self(this);
    m_draftTimer->stop();
    QCoro::Task<void> saving = saveDraftNow();
    co_await std::move(saving);
    if (!self)
        co_return;
    // Taken before the pop, after which the page may no longer belong to the window that shows the
    // message.
    QWidget *host = window();
    pop(false);
    if (host)
        KSnackBar::show(host, L::app().t(QStringLiteral("app_cp_draft_kept")), palette::kToast,
                        3000);
}

// Turns addresses typed but not yet finished into recipients. send() and openSchedule() call it
// before they read the headers, or the last address typed could be missing.
void ComposeScreen::commitAll()
{
    if (m_toField)
        m_toField->commit();
    m_cc->commitPending();
    m_bcc->commitPending();
}

void ComposeScreen::send()
{
    // A second press while the first is still being handled must not send the message twice.
    if (m_sending || m_readOnlyPage)
        return;
    commitAll();
    const L l = L::app();
    if (m_to->header().isEmpty()) {
        toast(this, l.t(QStringLiteral("cp_need_to")), true);
        return;
    }
    // The account may have become read-only after this page was built with its fields.
    if (readOnly()) {
        toast(this, l.t(QStringLiteral("app_readonly_hint")), true);
        return;
    }
    QList<Recipient> recipients = m_to->items();
    recipients += m_cc->items();
    recipients += m_bcc->items();
    // The window and the navigator are looked up while the page is still in place; the job gets
    // them and not the page, which it may outlive.
    QWidget *host = window();
    m_draftTimer->stop();
    KNavigator *navigator = KNavigator::of(this);

    // All that is needed to open this message again as it stands; the job gets it together with
    // the mail.
    ComposeInput reopen;
    reopen.mode = m_input.mode;
    reopen.source = m_input.source;
    reopen.to = m_to->header();
    reopen.cc = m_cc->header();
    reopen.bcc = m_bcc->header();
    reopen.subject = m_subject->text();
    // The user's text and the quote are kept apart here. Storing bodyHtml(), which joins them,
    // next to quotedHtml would show the quote twice on reopening.
    reopen.bodyHtml = m_body->toHtml();
    reopen.quotedHtml = m_quoteHtml;
    reopen.attachments = m_atts;
    reopen.draftUid = m_draftUid;
    OutgoingMail mail{m_to->header(), m_cc->header(), m_bcc->header(), m_subject->text(),
                      bodyText(),     bodyHtml(),     m_draftUid};
    auto *job = new SendJob(std::move(mail), m_atts, std::move(reopen), std::move(recipients),
                            navigator, host);
    // Set before the pop so that a draft save still waiting its turn gives up instead of storing a
    // message that is being sent.
    m_sending = true;
    refreshSending();
    // The pop comes before the start, and the last line uses only the local `job`, so nothing
    // touches the page after it has been popped.
    pop(true);
    job->start();
}

QCoro::Task<void> ComposeScreen::openSchedule()
{
    QPointer<ComposeScreen> self(this);
    if (m_sending || m_readOnlyPage)
        co_return;
    commitAll();
    const L l = L::app();
    if (m_to->header().isEmpty()) {
        toast(this, l.t(QStringLiteral("cp_need_to")), true);
        co_return;
    }
    if (readOnly()) {
        toast(this, l.t(QStringLiteral("app_readonly_hint")), true);
        co_return;
    }
    QCoro::Task<std::optional<QDateTime>> asking =
        showScheduleDialog(this, QDateTime::currentDateTime().addSecs(3600),
                           l.t(QStringLiteral("sch_btn")), l.t(QStringLiteral("sch_title")),
                           m_atts.isEmpty() ? QString() : l.t(QStringLiteral("app_sch_no_att")));
    const std::optional<QDateTime> when = co_await std::move(asking);
    if (!when || !self)
        co_return;
    // Locked only once a time is chosen, so a dismissed dialog leaves the form as it was. The
    // contents are read after the dialog and can't be edited while the request runs.
    m_sending = true;
    refreshSending();
    MailApi api;
    QCoro::Task<kjson::Object> scheduling =
        api.schedule(OutgoingMail{m_to->header(), m_cc->header(), m_bcc->header(),
                                  m_subject->text(), bodyText(), bodyHtml(), m_draftUid},
                     *when);
    // kAttempt hands a failure back as a value, which lets the code below unlock the form and show
    // the error without a try block.
    const KOutcome<kjson::Object> scheduled = co_await kAttempt(std::move(scheduling));
    if (!self)
        co_return;
    if (!scheduled) {
        // The form opens again with its contents untouched, so the user can try another time or
        // send at once.
        m_sending = false;
        refreshSending();
        toast(this, errText(scheduled.failure()), true);
        Q_EMIT scheduleEnded();
        co_return;
    }
    const QString text =
        l.t(QStringLiteral("app_sch_ok"), {{QStringLiteral("when"), fmtWhen(*when)}});
    QWidget *host = window();
    m_draftTimer->stop();
    AppState::instance().bump();
    // Emitted while the page still exists, because the pop that follows may be the end of it.
    // Failure emits it too; a page destroyed during the request doesn't.
    Q_EMIT scheduleEnded();
    pop(true);
    if (host)
        KSnackBar::show(host, text, palette::kToast, 3000);
}

} // namespace velmail

#include "compose_screen.moc"
