/*
 * Shows, edits and saves one receivable, either as a full manual form or as the shorter form of an
 * imported entry. load() fetches the page and copies its values into m_texts and m_selections;
 * render() then builds all widgets anew from those two maps, and the controls write user input
 * back into them. Input that is not in the maps is therefore lost at the next render(). save()
 * turns the maps into a request through payload(), then closes the form, reloads it or shows the
 * failure. Work that waits for the server or a dialog runs in coroutines, which must check that
 * the screen still exists before they touch it again.
 */
#include "screens/receivables/receivable_form_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/common/common.h"
#include "screens/receivables/model/endpoints.h"
#include "screens/receivables/model/receivable_form.h"
#include "screens/receivables/model/receivables_ledger.h"
#include "screens/receivables/receivables_palette.h"
#include "screens/receivables/receivables_type.h"
#include "screens/receivables/rv_parts.h"
#include "ui/kit/action_button.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/screen_frame.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QEasingCurve>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace rfscreen {

// A box with a thin border in a fill colour.
// A rounded box in one fill, with a thin border when `border` is valid.
KPaintedBox *box(QColor fill, QColor border, int radius = 12)
{
    return new KPaintedBox(fill, border, border.isValid() ? 1 : 0, radius);
}

// A suggestion: the label in bold and, below, the e-mail in grey.
class SuggestDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws on the painter shared by the whole list, so the font and pen changes are enclosed in
    // save() and restore(). The e-mail comes from Qt::UserRole, where suggestField() puts it.
    void paint(QPainter *p, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        p->save();
        if (option.state & QStyle::State_Selected)
            p->fillRect(option.rect, rvpal::kSelectedFill);
        const QRect r = option.rect.adjusted(10, 4, -10, -4);
        const QString email = index.data(Qt::UserRole).toString();
        const QFont bold = KKitStyle::font(receivables_type::kSuggestDelegatePx, QFont::Bold);
        p->setFont(bold);
        p->setPen(rvpal::kInk);
        const int line = QFontMetrics(bold).height();
        // The label takes exactly one line of the bold font; the rest of the row is left to the
        // e-mail. Both texts are cut with an ellipsis at the row's inner width, so a long one
        // cannot run out of the popup.
        p->drawText(
            QRect(r.left(), r.top(), r.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(bold).elidedText(index.data().toString(), Qt::ElideRight, r.width()));
        if (!email.isEmpty()) {
            const QFont small = KKitStyle::font(receivables_type::kSuggestDelegatePx2);
            p->setFont(small);
            p->setPen(rvpal::kMuted);
            p->drawText(QRect(r.left(), r.top() + line, r.width(), r.height() - line),
                        Qt::AlignLeft | Qt::AlignVCenter,
                        QFontMetrics(small).elidedText(email, Qt::ElideRight, r.width()));
        }
        p->restore();
    }
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &,
                                 const QModelIndex &index) const override
    {
        // The test for an empty e-mail mirrors the one in paint(). After the 4 pixels paint()
        // takes off at top and bottom, a row of 30 leaves 22 for the label alone and a row of 46
        // leaves 38 for both lines.
        return {240, index.data(Qt::UserRole).toString().isEmpty() ? 30 : 46};
    }
};

QString lineStyle()
{
    // QColor::name() gives "#rrggbb" without alpha, so a translucent colour would come out opaque
    // here.
    return QStringLiteral("QLineEdit,QPlainTextEdit{background:%1;border:1px solid %2;"
                          "border-radius:8px;padding:6px 8px;}"
                          "QLineEdit:focus,QPlainTextEdit:focus{border-color:%3;}")
        .arg(KTheme::kSurface.name(), rvpal::kLine.name(), rfpal::kFocus.name());
}

QCoro::Task<void> noop()
{
    co_return;
}

} // namespace rfscreen

ReceivableFormScreen::ReceivableFormScreen(qint64 id, QString kind, QWidget *parent)
    : KScreen(parent), m_id(id), m_kind(std::move(kind))
{
    setObjectName(QStringLiteral("ReceivableFormScreen"));
    setAutoFillBackground(true);
    // Set before any load runs, so that a failed reload uses the inline pane.
    loadCycle().setReloadFailure(KReloadFailure::InlinePane);
    m_frame = kScreenFrame(this, QStringLiteral("rf"));
    m_bar = m_frame.bar;
    // Must be set before the event filter goes in below, because eventFilter() reads m_scroll for
    // each event it gets.
    m_scroll = m_frame.scroll;
    // A general title for the time before the first answer; render() replaces it with the page's
    // own.
    m_bar->setTitle(S::t(QStringLiteral("rv_title")));
    m_refresh = new QToolButton;
    m_refresh->setObjectName(QStringLiteral("rf-refresh"));
    m_refresh->setIcon(KIcons::named(QStringLiteral("refresh")));
    m_refresh->setAutoRaise(true);
    m_refresh->setToolTip(S::t(QStringLiteral("common_refresh")).toHtmlEscaped());
    connect(m_refresh, &QToolButton::clicked, this, [this] { reload(); });
    m_bar->addTrailing(m_refresh);
    // The hero follows the list's width, which also changes when the scroll bar comes or goes.
    m_scroll->viewport()->installEventFilter(this);
    loadCycle().setBusyView(m_frame.loading);
}

// ---- the state

QString ReceivableFormScreen::t(std::string_view key) const
{
    // Before the first load there is no page, and each text reads as empty.
    return m_page ? m_page->text(key) : QString();
}

QString ReceivableFormScreen::mode() const
{
    return m_page ? m_page->mode : QString();
}

bool ReceivableFormScreen::isImported() const
{
    // False as well while no page is loaded, since mode() is then empty.
    return mode() == u"edit_imported";
}

QList<RfOption> ReceivableFormScreen::optionRows(const QString &member) const
{
    return m_page ? m_page->options.value(member) : QList<RfOption>();
}

// Gives (value, label) pairs in the order select() expects. `valueField` names the part of the
// option that is stored and sent, so the same option list can serve by id or by another key.
QList<QPair<QString, QString>> ReceivableFormScreen::pairs(std::string_view member,
                                                           std::string_view valueField) const
{
    QList<QPair<QString, QString>> out;
    for (const RfOption &row :
         optionRows(QString::fromUtf8(member.data(), qsizetype(member.size()))))
        out.append({row.key(valueField), row.label});
    return out;
}

// Identifies the entry for both loading and saving. Without a kind the object stays empty and the
// id is not sent either, so an id given to the constructor counts only together with a kind.
kjson::Object ReceivableFormScreen::query() const
{
    kjson::Object out;
    if (!m_kind.isEmpty()) {
        out["kind"] = kjson::jstr(m_kind);
        out["id"] = m_id;
    }
    return out;
}

// Takes what the user types in a single-line field. No render() follows, so the edit keeps its
// focus and cursor while typing; the match chip is hidden directly for the same reason.
void ReceivableFormScreen::setText(const QString &key, const QString &value)
{
    m_texts.insert(key, value);
    if (key == u"counterpart_name") {
        // Typing after a choice forgets it.
        m_selections.insert(QStringLiteral("client_id"), QStringLiteral("0"));
        m_selections.insert(QStringLiteral("supplier_id"), QStringLiteral("0"));
        m_matchText.clear();
        if (m_matchChip)
            m_matchChip->hide();
    }
}

// Takes a choice from a drop-down and brings the selections that depend on it in line. It ends
// with render(), because other controls may now need different options or values.
void ReceivableFormScreen::choose(const QString &key, const QString &value)
{
    m_selections.insert(key, value);
    if (key == u"category_id") {
        // A subcategory belongs to its category, so the old one must not survive the change. "0"
        // stands for no choice.
        m_selections.insert(QStringLiteral("subcategory_id"), QStringLiteral("0"));
    } else if (key == u"payment_method") {
        const QString bank = QStringLiteral("company_bank_account_id");
        if (value == u"automatic_transfer" || value == u"auto_debit_account") {
            const QList<RfOption> accounts = optionRows(QStringLiteral("company_bank_accounts"));
            const QString current = m_selections.value(bank);
            // The account is filled in only when there is nothing to decide. With one account of
            // id "5" and a current value of "0" the result is "5"; with two accounts it stays "0",
            // and an account already chosen is kept.
            if ((current.isEmpty() || current == u"0") && accounts.size() == 1)
                m_selections.insert(bank, accounts.first().id);
        } else {
            // Other payment methods use no company account, so an earlier choice is dropped and
            // not sent along.
            m_selections.insert(bank, QStringLiteral("0"));
        }
    }
    render();
}

// Stores a chosen counterpart in the maps without building any widgets, so a caller that wants the
// new values on screen has to render afterwards. The name is overwritten each time, while the
// billing fields are only filled when blank.
void ReceivableFormScreen::applyCounterpart(const RfRecord &record, bool fromModal)
{
    const QString &label = record.label;
    const QString &kind = record.kind;
    m_texts.insert(QStringLiteral("counterpart_name"), label);
    const QString &id = record.id;
    // A record that does not come from the modal counts as a client whatever its kind says. From
    // the modal the kind decides, and a kind that is neither client nor supplier leaves both ids
    // as they were.
    if (!fromModal || kind == u"client") {
        m_selections.insert(QStringLiteral("client_id"), id);
        // Only one of the two ids may be set, so choosing one side resets the other.
        m_selections.insert(QStringLiteral("supplier_id"), QStringLiteral("0"));
    } else if (kind == u"supplier") {
        m_selections.insert(QStringLiteral("supplier_id"), id);
        m_selections.insert(QStringLiteral("client_id"), QStringLiteral("0"));
    }
    const QString &email = record.email;
    // An address the user has entered wins over the record's. One made only of spaces counts as
    // blank.
    if (m_texts.value(QStringLiteral("billing_contact_email")).trimmed().isEmpty() &&
        !email.isEmpty())
        m_texts.insert(QStringLiteral("billing_contact_email"), email);
    if (!fromModal && m_texts.value(QStringLiteral("billing_place_name")).isEmpty())
        m_texts.insert(QStringLiteral("billing_place_name"), label);
    // For example, label "Sample" with kind "client" gives "Sample • client"; without a kind the
    // label stands alone.
    m_matchText = kind.isEmpty() ? label : label + QStringLiteral(" • ") + kind;
}

void ReceivableFormScreen::setLinkedRefs(QStringList refs)
{
    m_linkedRefs = std::move(refs);
}

// Derives the client from the name as it stands, so a name typed in full without picking a
// suggestion is still linked. It needs a loaded page, which payload() checks before calling.
void ReceivableFormScreen::syncCounterpartIds()
{
    const QString name = rform::norm(m_texts.value(QStringLiteral("counterpart_name")));
    if (!name.isEmpty()) {
        for (const RfRecord &client : m_page->clients) {
            // Both sides are normalised before the comparison. If several clients share a name,
            // the first in the page's order is taken.
            if (rform::norm(client.label) == name) {
                applyCounterpart(client);
                return;
            }
        }
    }
    m_matchText.clear();
    m_selections.insert(QStringLiteral("supplier_id"), QStringLiteral("0"));
    m_selections.insert(QStringLiteral("client_id"), QStringLiteral("0"));
}

// Collects the fields to send. It is not const, because the manual form first settles the
// counterpart and that may change both maps. Without a page the result is empty.
kjson::Object ReceivableFormScreen::payload()
{
    kjson::Object out;
    if (!m_page)
        return out;
    // An imported entry sends exactly the fields the server listed, untrimmed, each from the map
    // that fits its control. It returns before the counterpart, linked refs and draft token, which
    // belong to the manual form.
    if (isImported()) {
        for (const RfField &field : m_page->fields) {
            const QString &name = field.name;
            const bool isSelect = field.type == u"select";
            out[name.toStdString()] =
                kjson::jstr(isSelect ? m_selections.value(name) : m_texts.value(name));
        }
        return out;
    }
    // Has to run before the two loops: it can set the client id and fill in a blank billing e-mail
    // or place, and the loops must read the result.
    syncCounterpartIds();
    for (const QString &key : rform::textKeys())
        out[key.toStdString()] = kjson::jstr(m_texts.value(key).trimmed());
    for (const QString &key : rform::selectionKeys())
        out[key.toStdString()] = kjson::jstr(m_selections.value(key));
    const QString code = m_selections.value(QStringLiteral("document_title_code"));
    QString title;
    // A document code decides the title: the label of the first option with that code is sent, or
    // an empty title when no option has it. The stored title is used only when there is no code at
    // all.
    if (!code.isEmpty()) {
        for (const RfOption &row : optionRows(QStringLiteral("document_titles"))) {
            if (row.code == code) {
                title = row.label;
                break;
            }
        }
    } else {
        title = m_selections.value(QStringLiteral("title"));
    }
    // Written after the loops, so this value wins over a "title" they may have set.
    out["title"] = kjson::jstr(title);
    out["linked_refs"] = kjson::jstr(rform::linkedRefsJson(m_linkedRefs));
    out["draft_token"] = kjson::jstr(m_page->draftToken);
    return out;
}

// Gives the message for the first check that stops a save, or nullopt when the save may go on. A
// manual form gives nullopt here, so save() posts it without a local check of its fields.
std::optional<QString> ReceivableFormScreen::browserInvalid() const
{
    if (!m_page || !isImported())
        return std::nullopt;
    return rform::importedInvalid(
        m_page->fields,
        [this](const RfField &field) {
            return field.type == u"select" ? m_selections.value(field.name)
                                           : m_texts.value(field.name);
        },
        t("required"));
}

// ---- loading and saving

QCoro::Task<void> ReceivableFormScreen::load(KLoadTicket ticket)
{
    QCoro::Task<kjson::Object> pending =
        KApi::instance().get(area::receivables::endpoints::kReceivableFormPage.url(), query());
    const kjson::Object answer = co_await std::move(pending);
    // The wait may have outlasted this load. A ticket that no longer holds ends it here, before
    // any member is changed.
    if (!ticket)
        co_return;
    ReceivableFormPage page = ReceivableFormPage::fromJson(answer);
    m_selections.clear();
    // Each value goes into both maps, as the answer does not say which control will show it.
    // payload() and the controls later pick the map that fits the key.
    for (const auto &[key, value] : page.values) {
        m_selections.insert(key, value);
        m_texts.insert(key, value);
    }
    // The drafts stay with the server under the token; the rows go.
    m_drafts.clear();
    // Copied before the move below, because `page` must not be read once it has been moved from.
    m_linkedRefs = page.linkedRefs;
    m_page = std::move(page);
    // save() leaves its success message in the pending members, since this assignment would
    // overwrite a message put straight into m_feedback. An ordinary refresh finds them empty and
    // so clears the old message.
    m_feedback = m_pendingFeedback;
    m_tone = m_pendingTone;
    m_pendingFeedback.clear();
    m_pendingTone.clear();
    // The number is part of the list's object name in render(). It changes with each load, while
    // renders in between keep the same name.
    ++m_pagesShown;
    m_demandsOpen = !m_linkedRefs.isEmpty();
    m_matchText.clear();
    render();
}

// Shows a message with a close button and finishes when the dialog is closed. The text is taken by
// value so that it belongs to the coroutine and cannot vanish while it waits.
QCoro::Task<void> ReceivableFormScreen::notice(QString message)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("rf-notice"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(20, 18, 20, 14);
    col->setSpacing(12);
    QLabel *label =
        kKitText(message, receivables_type::kNoticeLabelNormalPx, QFont::Normal, rvpal::kInk);
    label->setObjectName(QStringLiteral("rf-notice-text"));
    col->addWidget(label);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("rf-notice-close"));
    close->setText(S::t(QStringLiteral("common_close")));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, box, [box] { KOverlayHost::close(box, {}); });
    row->addWidget(close);
    col->addLayout(row);
    KOverlayOptions options;
    options.objectName = QStringLiteral("rf-notice-dialog");
    options.maxWidth = 420;
    QCoro::Task<std::optional<QVariant>> showing = KOverlayHost::of(this)->showDialog(box, options);
    co_await std::move(showing);
}

// Checks, posts and then follows one of three ways: a failure is shown above the kept input, an
// updated entry closes the form, and any other success reloads the form with its message.
QCoro::Task<void> ReceivableFormScreen::save()
{
    // Stops a second save from starting while the first still waits for its answer.
    if (m_saving || !m_page)
        co_return;
    // The screen may be destroyed during any wait below. The pointer then turns null, and each
    // later step that uses members depends on that check.
    QPointer<ReceivableFormScreen> guard(this);
    if (m_uploadsInFlight > 0) {
        QCoro::Task<void> telling = notice(t("financial_attach_uploading"));
        co_await std::move(telling);
        co_return;
    }
    if (const std::optional<QString> invalid = browserInvalid()) {
        QCoro::Task<void> telling = notice(*invalid);
        co_await std::move(telling);
        co_return;
    }
    // Comes after the checks, so a save that was refused never locks the form.
    setSaving(true);
    kjson::Object body = query();
    body["action"] = "save";
    // The payload goes in last, so a key it shares with query() or "action" takes the payload's
    // value.
    for (const auto &entry : payload())
        body[entry.key()] = entry.value();
    QCoro::Task<kjson::Object> posting = KApi::instance().post(
        area::receivables::endpoints::kReceivableFormPage.url(), kjson::Value(std::move(body)));
    // kAttempt hands a failure back as part of the outcome, so the code below can still show it
    // and unlock the form.
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(posting));
    if (!guard)
        co_return;
    if (!answer) {
        m_feedback = kFailureText(answer.failure());
        m_tone = kToneWord(KToneKind::Danger).toString();
        // The user's input survives this rebuild because it lives in the maps. m_saving is still
        // true, so the new controls start disabled until setSaving(false) below releases them.
        render();
        scrollToTop();
        setSaving(false);
        co_return;
    }
    const RfSaveAnswer saved = RfSaveAnswer::fromJson(*answer);
    const QString message = saved.message;
    if (saved.updated) {
        if (!message.isEmpty())
            KSnackBar::show(this, message, KSnackTone::Success);
        closeForm(true);
        // closeForm() may have ended this screen, hence the check. If another screen was on top,
        // nothing was popped and the form has to be unlocked again.
        if (guard)
            setSaving(false);
        co_return;
    }
    m_pendingFeedback = message;
    m_pendingTone = kToneWord(KToneKind::Success).toString();
    QCoro::Task<void> reloading = reloadAndWait();
    co_await std::move(reloading);
    if (!guard)
        co_return;
    // load() empties these itself when it gets through. If the reload failed they still hold the
    // message, which would otherwise turn up at some later refresh.
    m_pendingFeedback.clear();
    m_pendingTone.clear();
    setSaving(false);
}

bool ReceivableFormScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_hero)
        m_hero->setWidth(m_scroll->viewport()->width() - 28);
    // A tap on a date field opens the picker.
    if (event->type() == QEvent::MouseButtonRelease) {
        // Only dateField() sets the "rfDate" property. Other line edits give an invalid QVariant
        // and go on to the normal handling.
        if (auto *edit = qobject_cast<QLineEdit *>(watched);
            edit && edit->property("rfDate").isValid()) {
            // Cuts the "rf-" that dateField() puts before the key, so "rf-due" becomes "due". The
            // object name of a date field must therefore keep this form.
            const QString key = edit->objectName().mid(3);
            const bool month = edit->property("rfDate").toInt() == 2;
            kDetach(pickDate(key, month), QStringLiteral("rf date"));
            return true;
        }
    }
    return KScreen::eventFilter(watched, event);
}

void ReceivableFormScreen::closeForm(QVariant result)
{
    KNavigator *navigator = KNavigator::of(this);
    // Pops only when this screen is on top, so a save that ends late cannot close a screen opened
    // over the form. The result goes to whoever waits for the form: true after a save, the default
    // from back and cancel.
    if (navigator && navigator->top() == this)
        navigator->pop(std::move(result));
}

void ReceivableFormScreen::openTarget(const RvDestination &target, const QString &label)
{
    KOpenParams params;
    params.id = target.id;
    params.label = label;
    params.webUrl = target.url;
    params.args = target.args;
    // The opening runs on its own; this method returns without waiting for it.
    kDetach(KNav::instance().open(target.route, params),
            QStringLiteral("receivable form destination"));
}

// The one place that switches between busy and idle. render() calls it again with the current
// state, so controls built in the middle of a save come out locked too.
void ReceivableFormScreen::setSaving(bool saving)
{
    m_saving = saving;
    m_refresh->setEnabled(!saving);
    if (m_hero)
        m_hero->setBusy(saving);
    // The list holds guarded pointers, since a button in it can be deleted before the list is
    // refilled.
    for (const QPointer<QWidget> &w : std::as_const(m_savingDisabled)) {
        if (w)
            w->setEnabled(!saving);
    }
    if (auto *submit = findChild<KActionButton *>(QStringLiteral("rf-submit"))) {
        KHeroAction action = submit->action();
        // The icon gives way to the progress ring while saving and comes back afterwards. The
        // action is copied, changed and set again, which leaves its other parts as they are.
        action.icon = saving ? QIcon() : KIcons::named(QStringLiteral("save"), KRole::kOnAccent);
        submit->setAction(std::move(action));
    }
    if (QWidget *ring = findChild<QWidget *>(QStringLiteral("rf-submit-progress")))
        ring->setVisible(saving);
}

void ReceivableFormScreen::scrollToTop()
{
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int ms = KMotion::ms(250);
    // A duration of zero or less means no animation, so the bar jumps. At the top already there is
    // nothing to animate.
    if (ms <= 0 || bar->value() == 0) {
        bar->setValue(0);
        return;
    }
    // The scroll bar is the parent, so the animation cannot outlive the object whose value it
    // changes.
    auto *animation = new QPropertyAnimation(bar, "value", bar);
    animation->setDuration(ms);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setEndValue(0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---- layout

ReceivableFormScreen::Layout ReceivableFormScreen::layoutNow() const
{
    // The window's width counts, not that of this screen. The first limit is inclusive and the
    // others are not: 1100 gives four times true, 760 gives false, true, false, true, and 600
    // gives four times false.
    const int w = window()->width();
    return {w >= 1100, w > 700, w > 760, w > 600};
}

void ReceivableFormScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    if (!m_page)
        return;
    // A full rebuild is needed only when a width limit is crossed. Any other resize just adjusts
    // the hero, which spares a rebuild for each step of a drag.
    if (layoutNow() != m_layout)
        render();
    else if (m_hero)
        m_hero->setWidth(m_scroll->viewport()->width() - 28);
}

// Rebuilds the whole content from the page and the two maps. It can be called at any time: without
// a page it does nothing, and the busy state is applied again at the end.
void ReceivableFormScreen::render()
{
    if (!m_page)
        return;
    // Stored before anything is built, because the builders choose their columns from m_layout. It
    // is also the value resizeEvent() compares with.
    m_layout = layoutNow();
    // The builders add their new buttons to this list, so it has to be emptied first or it would
    // grow with each render.
    m_savingDisabled.clear();
    m_bar->setTitle(m_page->title);
    const auto [content, column] =
        rvkit::pageColumn(loadCycle(), QStringLiteral("rf-list-%1").arg(m_pagesShown),
                          QStringLiteral("rf-reload-error"));
    if (!m_feedback.isEmpty())
        column->addWidget(buildFeedback());
    column->addWidget(buildHero());
    if (isImported()) {
        column->addWidget(buildImported());
    } else {
        auto *shell = new QWidget;
        // The casts give both branches the common type QBoxLayout, which the conditional operator
        // needs.
        QBoxLayout *layout = m_layout.shellWide ? static_cast<QBoxLayout *>(new QHBoxLayout(shell))
                                                : static_cast<QBoxLayout *>(new QVBoxLayout(shell));
        shell->setObjectName(m_layout.shellWide ? QStringLiteral("rf-shell-wide")
                                                : QStringLiteral("rf-shell"));
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(14);
        // The main card takes the spare width through its stretch of 1. In the wide layout the
        // side column stays at 360, otherwise it sits below the card.
        layout->addWidget(buildMainCard(), 1, Qt::AlignTop);
        QWidget *side = buildSide();
        if (m_layout.shellWide)
            side->setFixedWidth(360);
        layout->addWidget(side, 0, Qt::AlignTop);
        column->addWidget(shell);
    }
    column->addStretch(1);
    m_frame.showContent(content);
    if (m_hero)
        m_hero->setWidth(m_scroll->viewport()->width() - 28);
    // The buttons are new and enabled by default, so a save in progress has to lock them again and
    // show its ring.
    setSaving(m_saving);
}

// The common frame of the form's cards: a padded header and, if there are children, a dividing
// line and a padded body. `key` becomes the object name. The layouts take ownership of the header
// and the children.
QWidget *ReceivableFormScreen::card(const QString &key, QWidget *header,
                                    const QList<QWidget *> &children)
{
    auto *box = rfscreen::box(KTheme::kSurface, rvpal::kLine, 14);
    box->setObjectName(key);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *head = new QWidget;
    auto *headCol = new QVBoxLayout(head);
    headCol->setContentsMargins(16, 14, 16, 12);
    headCol->addWidget(header);
    col->addWidget(head);
    // Without children both the line and the body are left out, so a card with only a header does
    // not end in an empty strip.
    if (!children.isEmpty()) {
        auto *rule = new QWidget;
        rule->setFixedHeight(1);
        // A plain QWidget does not fill its own background. Both this flag and the Window colour
        // below are needed for the line to show.
        rule->setAutoFillBackground(true);
        QPalette pal = rule->palette();
        pal.setColor(QPalette::Window, rvpal::kLine);
        rule->setPalette(pal);
        col->addWidget(rule);
        auto *body = new QWidget;
        auto *bodyCol = new QVBoxLayout(body);
        bodyCol->setContentsMargins(16, 14, 16, 16);
        bodyCol->setSpacing(12);
        for (QWidget *child : children)
            bodyCol->addWidget(child);
        col->addWidget(body);
    }
    return box;
}

QWidget *ReceivableFormScreen::buildFeedback()
{
    // Any tone other than success, an empty one included, gets the danger colours.
    const bool success = kToneKindOf(m_tone) == KToneKind::Success;
    const KToneColors &tone = success ? rfpal::kSuccess : rfpal::kDanger;
    auto *box = rfscreen::box(tone.bg, QColor(), 10);
    box->setObjectName(QStringLiteral("rf-feedback"));
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(14, 12, 14, 12);
    col->setSpacing(8);
    QLabel *label = kKitText(m_feedback, receivables_type::kBuildFeedbackLabelDemiBoldPx,
                             QFont::DemiBold, tone.fg);
    label->setObjectName(QStringLiteral("rf-feedback-text"));
    col->addWidget(label);
    // The way back to the list is offered only after a success. It closes the form with true, so
    // the screen below gets the same result as after an update.
    if (success) {
        auto *list = new QToolButton;
        list->setObjectName(QStringLiteral("rf-feedback-list"));
        list->setText(t("financial_receivables_title"));
        list->setCursor(Qt::PointingHandCursor);
        connect(list, &QToolButton::clicked, this, [this] { closeForm(true); });
        auto *row = new QHBoxLayout;
        row->addWidget(list);
        row->addStretch(1);
        col->addLayout(row);
    }
    return box;
}

// Reads m_page without a check and so relies on render(), which stops early when there is no page.
QWidget *ReceivableFormScreen::buildMainCard()
{
    auto *header = new QWidget;
    auto *col = new QVBoxLayout(header);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(2);
    col->addWidget(
        kKitText(m_page->title, receivables_type::kBuildMainCardBoldPx, QFont::Bold, rvpal::kInk));
    col->addWidget(kKitText(m_page->hint, receivables_type::kBuildMainCardNormalPx, QFont::Normal,
                            rvpal::kMuted));
    auto *rule = new QWidget;
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette pal = rule->palette();
    pal.setColor(QPalette::Window, rvpal::kLine);
    rule->setPalette(pal);
    return card(QStringLiteral("rf-main-card"), header,
                {buildReceiptQuick(), buildBoard(), rule, buildSubmitRow()});
}

QWidget *ReceivableFormScreen::buildBoard()
{
    // Both layouts use the places 0 to 3, so manualPanels() must return at least four widgets, and
    // their order decides where each one lands.
    const QList<QWidget *> panels = manualPanels();
    auto *board = new QWidget;
    auto *grid = new QGridLayout(board);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(16);
    if (m_layout.twoColumns) {
        board->setObjectName(QStringLiteral("rf-board-2col"));
        grid->addWidget(panels[0], 0, 0);
        grid->addWidget(panels[1], 0, 1);
        // Panel 2 sits under panel 0 and keeps to the top of its cell, and panel 3 then spans both
        // columns in the last row.
        grid->addWidget(panels[2], 1, 0, Qt::AlignTop);
        grid->addWidget(panels[3], 2, 0, 1, 2);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
    } else {
        board->setObjectName(QStringLiteral("rf-board"));
        for (int i = 0; i < 4; ++i)
            grid->addWidget(panels[i], i, 0);
    }
    return board;
}

QWidget *ReceivableFormScreen::buildSubmitRow()
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("rf-submit-row"));
    auto *flow = new KFlowLayout(row, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setRightAligned(true);
    KActionButton *back = rvkit::actionButton(
        QStringLiteral("rf-back"), t("back"), QStringLiteral("arrow_back"), KActionKind::Outline,
        [this] { closeForm(); }, rvpal::kNavy);
    flow->addWidget(back);
    // Being in this list disables the button during a save, so the form cannot be left through it
    // before the answer is in.
    m_savingDisabled << back;
    addSubmit(flow, rvpal::kNavy);
    return row;
}

// Adds the save button and its progress ring for the manual and the imported form alike.
// setSaving() finds both by their object names, so the names here and there must agree.
void ReceivableFormScreen::addSubmit(KFlowLayout *flow, const QColor &ring)
{
    KActionButton *submit = rvkit::actionButton(
        QStringLiteral("rf-submit"), m_page->submitLabel, QStringLiteral("save"), KActionKind::Dark,
        [this] { kDetach(save(), QStringLiteral("receivable form save")); }, rvpal::kNavy);
    flow->addWidget(submit);
    auto *progress = new KLoading(16, ring);
    progress->setObjectName(QStringLiteral("rf-submit-progress"));
    // Hidden at first; setSaving() at the end of render() shows it if a save is running.
    progress->hide();
    flow->addWidget(progress);
    m_savingDisabled << submit;
}

// Builds the form of an imported entry from the field list the server sent: heading, warning, a
// grid of fields and the buttons. The object names of the controls come from the field names, and
// the values from the same maps as in the manual form.
QWidget *ReceivableFormScreen::buildImported()
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("rf-imported"));
    auto *col = new QVBoxLayout(host);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(kKitText(t("financial_receivables_title"),
                            receivables_type::kBuildImportedDemiBoldPx, QFont::DemiBold,
                            rvpal::kMuted));
    col->addWidget(
        kKitText(m_page->title, receivables_type::kBuildImportedBoldPx, QFont::Bold, rvpal::kInk));
    auto *warning = rfscreen::box(rfpal::kWarning.bg, QColor(), 10);
    warning->setObjectName(QStringLiteral("rf-imported-warning"));
    auto *warningCol = new QVBoxLayout(warning);
    warningCol->setContentsMargins(14, 10, 14, 10);
    warningCol->addWidget(kKitText(m_page->warning, receivables_type::kBuildImportedNormalPx,
                                   QFont::Normal, rfpal::kWarning.fg));
    col->addWidget(warning);

    auto *fields = new QWidget;
    fields->setObjectName(QStringLiteral("rf-imported-fields"));
    auto *grid = new QGridLayout(fields);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(12);
    grid->setColumnStretch(0, 1);
    // Without pairs the second column gets no stretch, so the fields, which then span both
    // columns, have the full width.
    grid->setColumnStretch(1, m_layout.importedPairs ? 1 : 0);
    int row = 0;
    int column = 0;
    for (const RfField &record : m_page->fields) {
        const QString &name = record.name;
        const QString &type = record.type;
        QWidget *control = nullptr;
        if (type == u"date") {
            control = dateField(name);
        } else if (type == u"select") {
            control = select(name, record.options);
        } else if (type == u"textarea") {
            control = multiLine(name, {}, 4);
        } else {
            // Any unknown type falls back to a text field. For "number" only the keyboard hint
            // changes; no validator is set, so other text can still be entered.
            control = textField(name, {}, 1,
                                type == u"number" ? Qt::ImhFormattedNumbersOnly : Qt::ImhNone);
        }
        QWidget *shown = field(record.label.toUpper(), control, {},
                               QStringLiteral("rf-field-") + name, record.required);
        // In a narrow window each field takes a whole row, whatever the server asked for.
        const bool full = !m_layout.importedPairs || record.full;
        if (full) {
            // A full-width field cannot start in a half-filled row. For half, full, half the
            // places are row 0 left, all of row 1 and row 2 left, and the right half of row 0
            // stays empty.
            if (column > 0) {
                ++row;
                column = 0;
            }
            grid->addWidget(shown, row++, 0, 1, 2);
        } else {
            grid->addWidget(shown, row, column);
            if (++column == 2) {
                column = 0;
                ++row;
            }
        }
    }
    col->addWidget(fields);

    auto *buttons = new QWidget;
    auto *flow = new KFlowLayout(buttons, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    addSubmit(flow, rfpal::kDark);
    KActionButton *cancel = rvkit::actionButton(
        QStringLiteral("rf-back"), t("cancel"), QString(), KActionKind::Outline,
        [this] { closeForm(); }, rvpal::kNavy);
    flow->addWidget(cancel);
    m_savingDisabled << cancel;
    col->addWidget(buttons);
    return host;
}

// ---- controls

QWidget *ReceivableFormScreen::field(const QString &label, QWidget *control, const QString &extra,
                                     const QString &key, bool required)
{
    auto *host = new QWidget;
    if (!key.isEmpty())
        host->setObjectName(key);
    auto *col = new QVBoxLayout(host);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("rf-caption"));
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    QLabel *caption =
        kKitText(label, receivables_type::kFieldCaptionBoldPx, QFont::Bold, rvpal::kMuted);
    caption->setObjectName(QStringLiteral("rf-caption-text"));
    row->addWidget(caption);
    if (!extra.isEmpty()) {
        QLabel *more =
            kKitText(extra, receivables_type::kFieldMoreNormalPx, QFont::Normal, rvpal::kMuted);
        more->setWordWrap(false);
        row->addWidget(more);
    }
    // The star is only a mark. For imported entries the check itself is made in browserInvalid()
    // at saving.
    if (required) {
        QLabel *mark = kKitText(QStringLiteral("*"), receivables_type::kFieldMarkBoldPx,
                                QFont::Bold, rfpal::kRequired);
        mark->setObjectName(QStringLiteral("rf-required"));
        mark->setWordWrap(false);
        row->addWidget(mark);
    }
    row->addStretch(1);
    col->addWidget(head);
    col->addWidget(control);
    return host;
}

QWidget *ReceivableFormScreen::section(const QString &icon, const QString &title, bool first)
{
    auto *host = new QWidget;
    auto *row = new QHBoxLayout(host);
    // Sections after the first get 10 pixels of space above, while the first one lies flush with
    // the top of its panel.
    row->setContentsMargins(0, first ? 0 : 10, 0, 0);
    row->setSpacing(8);
    row->addWidget(new KIconView(KIcons::named(icon, rvpal::kMuted), 16, rvpal::kMuted));
    QLabel *label = kKitText(title.toUpper(), receivables_type::kSectionLabelBoldPx, QFont::Bold,
                             rvpal::kMuted);
    label->setWordWrap(false);
    row->addWidget(label);
    auto *rule = new QWidget;
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette pal = rule->palette();
    pal.setColor(QPalette::Window, rvpal::kLine);
    rule->setPalette(pal);
    row->addWidget(rule, 1, Qt::AlignVCenter);
    return host;
}

// Lays widgets out row by row; the flag of each pair asks for a full row. `columns` must be at
// least 1, because the wrap below compares only after counting up and would never meet 0.
QWidget *ReceivableFormScreen::grid(const QList<QPair<QWidget *, bool>> &items, int columns)
{
    // A narrow window overrides the caller's wish, so the callers need not look at the layout
    // themselves.
    if (!m_layout.twoColumns)
        columns = 1;
    auto *host = new QWidget;
    host->setProperty("columns", columns);
    auto *layout = new QGridLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(14);
    layout->setVerticalSpacing(12);
    for (int c = 0; c < columns; ++c)
        layout->setColumnStretch(c, 1);
    int row = 0;
    int column = 0;
    for (const auto &[widget, full] : items) {
        if (full || columns == 1) {
            // An unfinished row is closed before a full-width widget. With three columns and the
            // order half, half, full, half, the places are (0,0), (0,1), the whole of row 1 and
            // (2,0).
            if (column > 0) {
                ++row;
                column = 0;
            }
            layout->addWidget(widget, row++, 0, 1, columns);
            continue;
        }
        layout->addWidget(widget, row, column);
        if (++column == columns) {
            column = 0;
            ++row;
        }
    }
    return host;
}

// Creates a line edit that starts with the stored text and reports changes to setText(). The key
// serves for the map, and with "rf-" before it for the object name.
QLineEdit *ReceivableFormScreen::textField(const QString &key, const QString &hint, int,
                                           Qt::InputMethodHints keyboard)
{
    auto *edit = new QLineEdit(m_texts.value(key));
    edit->setObjectName(QStringLiteral("rf-") + key);
    edit->setPlaceholderText(hint);
    edit->setInputMethodHints(keyboard);
    edit->setStyleSheet(rfscreen::lineStyle());
    // textEdited comes only from the user's own editing. Text set by code does not pass through
    // here and so does not reset a chosen counterpart.
    connect(edit, &QLineEdit::textEdited, this,
            [this, key](const QString &value) { setText(key, value); });
    return edit;
}

QWidget *ReceivableFormScreen::multiLine(const QString &key, const QString &hint, int lines)
{
    auto *edit = new QPlainTextEdit(m_texts.value(key));
    edit->setObjectName(QStringLiteral("rf-") + key);
    edit->setPlaceholderText(hint);
    edit->setStyleSheet(rfscreen::lineStyle());
    const int line = edit->fontMetrics().lineSpacing();
    // With a line spacing of 16 and `lines` 4 the height may range from 4 * 16 + 18 = 82 to 6 * 16
    // + 18 = 114; longer text scrolls inside the field.
    edit->setMinimumHeight(line * lines + 18);
    edit->setMaximumHeight(line * (lines + 2) + 18);
    // Tab moves on to the next field instead of putting a tab character into the text.
    edit->setTabChangesFocus(true);
    // Connected after the initial text is in, so building the field does not write back. The text
    // goes straight into the map, as QPlainTextEdit has no signal limited to user edits.
    connect(edit, &QPlainTextEdit::textChanged, this,
            [this, key, edit] { m_texts.insert(key, edit->toPlainText()); });
    return edit;
}

// Builds a drop-down from (value, label) pairs: the label is shown, the value is kept as item data
// and goes to choose().
QWidget *ReceivableFormScreen::select(const QString &key,
                                      const QList<QPair<QString, QString>> &items)
{
    auto *combo = new QComboBox;
    combo->setObjectName(QStringLiteral("rf-") + key);
    // Together with the minimum length, this bases the width on six characters and not on the
    // longest label, so one long option cannot stretch the whole form.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(6);
    combo->view()->setTextElideMode(Qt::ElideRight);
    for (const auto &[value, label] : items)
        combo->addItem(label, value);
    // A stored value that no item carries shows no item and is saved unchanged.
    combo->setCurrentIndex(combo->findData(m_selections.value(key)));
    // activated is sent for a user's choice only, so the index set above does not trigger choose()
    // and with it a render() inside the render().
    connect(combo, &QComboBox::activated, this,
            [this, combo, key](int index) { choose(key, combo->itemData(index).toString()); });
    return combo;
}

// Builds a read-only field that is filled through the picker, so typing cannot bring in a text of
// another format. `month` selects year and month instead of a full day.
QWidget *ReceivableFormScreen::dateField(const QString &key, bool month)
{
    auto *edit = new QLineEdit(m_texts.value(key));
    edit->setObjectName(QStringLiteral("rf-") + key);
    edit->setReadOnly(true);
    edit->setPlaceholderText(month ? QStringLiteral("YYYY-MM") : QStringLiteral("YYYY-MM-DD"));
    edit->setStyleSheet(rfscreen::lineStyle());
    edit->setCursor(Qt::PointingHandCursor);
    edit->installEventFilter(this);
    // Marks the edit for eventFilter(), which reads 2 as a month field and any other value as a
    // day field.
    edit->setProperty("rfDate", month ? 2 : 1);
    // The clear mark while there is a date, then the calendar, inside the field's end.
    if (!edit->text().isEmpty()) {
        QAction *clear = edit->addAction(KIcons::named(QStringLiteral("close"), rvpal::kMuted),
                                         QLineEdit::TrailingPosition);
        clear->setObjectName(QStringLiteral("rf-clear-") + key);
        clear->setToolTip(t("clear_filters").toHtmlEscaped());
        connect(clear, &QAction::triggered, this, [this, key] {
            m_texts.insert(key, QString());
            // Rebuilds the form instead of just emptying the edit, because the clear mark itself
            // must go once there is no date.
            render();
        });
    }
    QAction *calendar =
        edit->addAction(KIcons::named(QStringLiteral("calendar_today"), rvpal::kMuted),
                        QLineEdit::TrailingPosition);
    calendar->setObjectName(QStringLiteral("rf-pick-") + key);
    connect(calendar, &QAction::triggered, this,
            [this, key, month] { kDetach(pickDate(key, month), QStringLiteral("rf date")); });
    return edit;
}

// Opens the picker for one date field and stores the result. The key is held by value, as the
// field that started this may be gone when the user has chosen.
QCoro::Task<void> ReceivableFormScreen::pickDate(QString key, bool month)
{
    QPointer<ReceivableFormScreen> guard(this);
    const QString current = m_texts.value(key);
    KDatePickerOptions options;
    options.mode = month ? KDatePickerOptions::Mode::Month : KDatePickerOptions::Mode::Day;
    options.yearFirst = month;
    options.minimum = QDate(1900, 1, 1);
    options.maximum = QDate(2200, 1, 1);
    options.objectName = QStringLiteral("rf-date-picker");
    // A stored month has no day and would not parse as a date, so "2024-05" becomes "2024-05-01".
    // An empty or unreadable text gives an invalid QDate as the initial date.
    const QString initial =
        month && current.size() == 7 ? current + QStringLiteral("-01") : current;
    options.initial = QDate::fromString(initial, QStringLiteral("yyyy-MM-dd"));
    QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(this, options);
    const std::optional<KDatePick> picked = co_await std::move(picking);
    // Closing the picker without a choice leaves the stored date as it was.
    if (!guard || !picked)
        co_return;
    // Written in the same form that the field shows and the next opening reads: "2024-05" for a
    // month, "2024-05-17" for a day.
    m_texts.insert(key, picked->date.toString(month ? QStringLiteral("yyyy-MM")
                                                    : QStringLiteral("yyyy-MM-dd")));
    render();
}

// A text field with a popup of matching records. `source` is asked again at each edit, so it may
// return a changing list; `selected` and `changed` may be empty. The helper objects belong to the
// edit and go with it at the next render.
QWidget *ReceivableFormScreen::suggestField(const QString &key,
                                            std::function<QList<RfRecord>()> source,
                                            std::function<void(const RfRecord &)> selected,
                                            const QString &hint,
                                            std::function<void(const QString &)> changed)
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("rf-auto-") + key);
    auto *col = new QVBoxLayout(host);
    col->setContentsMargins(0, 0, 0, 0);
    QLineEdit *edit = textField(key, hint);
    col->addWidget(edit);
    auto *model = new QStandardItemModel(edit);
    auto *completer = new QCompleter(model, edit);
    // rform::matches() has already picked the records. The completer's own filter would drop those
    // whose label does not begin with the typed text.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    // With setWidget() the completer only shows its popup at the edit. It does not write into it,
    // which is why the choice is handled by hand below.
    completer->setWidget(edit);
    completer->popup()->setObjectName(QStringLiteral("rf-suggest-") + key);
    completer->popup()->setItemDelegate(new rfscreen::SuggestDelegate(completer->popup()));
    completer->popup()->setMaximumSize(420, 260);
    // Shared by the two lambdas below: one fills the list along with the model, the other looks up
    // the chosen row in it. Both must keep the same order, or a row would lead to the wrong
    // record.
    auto records = std::make_shared<QList<RfRecord>>();
    auto refill = [edit, model, completer, records, source](const QString &text) {
        *records = rform::matches(source(), text);
        model->clear();
        for (const RfRecord &record : std::as_const(*records)) {
            auto *item = new QStandardItem(record.label);
            item->setData(record.email, Qt::UserRole);
            model->appendRow(item);
        }
        // Hides the popup when nothing matches or when the user has already left the field.
        if (records->isEmpty() || !edit->hasFocus()) {
            completer->popup()->hide();
            return;
        }
        completer->complete(QRect(0, 0, std::min(420, edit->width()), edit->height()));
    };
    // textField() connected its own handler first, and Qt calls them in that order. The new text
    // is therefore stored, and an old counterpart choice forgotten, before `changed` and the
    // refill run.
    connect(edit, &QLineEdit::textEdited, host, [refill, changed](const QString &text) {
        if (changed)
            changed(text);
        refill(text);
    });
    connect(completer, qOverload<const QModelIndex &>(&QCompleter::activated), host,
            [this, key, edit, records, selected](const QModelIndex &index) {
                // Guards against an index that does not fit the current list, such as the -1 of an
                // invalid index.
                if (index.row() < 0 || index.row() >= records->size())
                    return;
                // A copy, so the record stays valid for the callback even if that leads to the
                // list being filled again.
                const RfRecord record = records->at(index.row());
                const QString label = record.label;
                // setText() on the edit does not send textEdited, so the map has to be updated
                // separately below. It also means that the ids about to be set by `selected` are
                // not reset as they would be by typing.
                edit->setText(label);
                m_texts.insert(key, label);
                if (selected)
                    selected(record);
            });
    return host;
}
