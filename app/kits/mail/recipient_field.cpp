/*
 * Keeps a message's recipients as a list plus the text still being typed, and shows them as a
 * wrapping line of chips with an input box and a floating card of contact suggestions. Typed text
 * goes from the input into the controller's pending text; Return, a comma, a semicolon or leaving
 * the box commits it, turning the valid pieces into recipients and leaving the rest as pending
 * text. The controller's signals lead back to the view, which rebuilds its chips from the list on
 * each change. Typing also restarts a delay, after which contacts are looked up asynchronously,
 * and picking one bypasses the parsing.
 */
#include "kits/mail/recipient_field.h"

#include "core/detach.h"
#include "core/timers.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "ui/kit/flow_layout.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace recipient_detail {

/// The text without control characters.
QString clean(const QString &text)
{
    // Works on UTF-16 units. Halves of a surrogate pair have a category of their own, so emoji and
    // the like pass, while CR, LF and tab are dropped without a space in their place: "Ann\r\nLee"
    // becomes "AnnLee".
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control)
            out += c;
    }
    return out;
}

/// One recipient's chip (`palette::kRecipientChip` on the soft tokens): avatar, name or
/// address, remove button; at most 230 wide.
class Chip final : public velmail::ElidedChip {
public:
    Chip(const velmail::Recipient &recipient, bool removable, std::function<void()> onRemove,
         QWidget *parent)
        : ElidedChip(velmail::palette::kRecipientChip, &velmail::Tokens::soft, parent)
    {
        setObjectName(QStringLiteral("velmail-rcpt-chip"));
        setMaximumWidth(230);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        setAccessibleName(recipient.shown());
        setToolTip(recipient.header().toHtmlEscaped());
        const velmail::Tokens tokens = velmail::currentTokens();
        auto *row = new QHBoxLayout(this);
        // Without a remove button the text is the last thing in the row, so the right margin grows
        // from 3 to 10 to keep it off the chip's edge.
        row->setContentsMargins(3, 3, removable ? 3 : 10, 3);
        row->setSpacing(6);
        row->addWidget(new velmail::KAvatar(recipient.shown(),
                                            recipient.hasAvatar ? recipient.email : QString(), 24,
                                            recipient.hasAvatar, {}, {}, this));
        m_label = new QLabel(this);
        // Names come from mail and contacts, so markup in them is shown literally and not
        // rendered.
        m_label->setTextFormat(Qt::PlainText);
        m_label->setObjectName(QStringLiteral("velmail-rcpt-chip-text"));
        QPalette ink = m_label->palette();
        ink.setColor(QPalette::WindowText, tokens.ink);
        m_label->setPalette(ink);
        m_text = recipient.shown();
        m_label->setText(m_text);
        m_label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        row->addWidget(m_label, 1);
        if (removable) {
            QToolButton *remove = velmail::kitIconButton(
                QStringLiteral("x"), tokens.muted, velmail::L::app().t(QStringLiteral("close")),
                QStringLiteral("velmail-rcpt-chip-remove"), this, 22);
            remove->setIconSize(QSize(14, 14));
            // Clicking the button must not take the focus from the input: that would be a FocusOut
            // there, which commits whatever is half typed.
            remove->setFocusPolicy(Qt::NoFocus);
            QObject::connect(remove, &QToolButton::clicked, this, std::move(onRemove));
            row->addWidget(remove);
        }
    }
};

/// One suggestion: avatar, name over address; a tap picks it. Takes no focus, so the typing
/// box keeps it.
class SuggestionRow final : public QWidget {
public:
    SuggestionRow(const velmail::Contact &contact, std::function<void()> onPick, QWidget *parent)
        : QWidget(parent), m_onPick(std::move(onPick))
    {
        setObjectName(QStringLiteral("velmail-rcpt-suggestion"));
        // Taking the focus on press would send the input a FocusOut, whose handler hides the menu
        // before the release that makes the pick arrives.
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(contact.shown());
        const velmail::Tokens tokens = velmail::currentTokens();
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 6, 12, 6);
        row->setSpacing(10);
        row->addWidget(new velmail::KAvatar(contact.name.isEmpty() ? contact.email : contact.name,
                                            contact.hasAvatar ? contact.email : QString(), 30,
                                            contact.hasAvatar, {}, {}, this));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        // Adds one line of text to the column. The lambda captures by reference, which is fine
        // because it is used only inside this constructor.
        auto line = [&](const QString &text, const QColor &color, int pixels) {
            auto *label = new QLabel(text, this);
            label->setTextFormat(Qt::PlainText);
            QFont font = label->font();
            font.setPixelSize(pixels);
            label->setFont(font);
            QPalette ink = label->palette();
            ink.setColor(QPalette::WindowText, color);
            label->setPalette(ink);
            // The mouse goes straight through the labels to the row, which handles the release
            // itself.
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(label);
        };
        if (!contact.name.isEmpty()) {
            line(contact.name, tokens.ink, 14);
            line(contact.email, tokens.muted, 12);
        } else {
            line(contact.email, tokens.ink, 14);
        }
        row->addLayout(texts, 1);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The row that got the press also gets the release, wherever the pointer is by then, so
        // dragging off the row before letting go cancels the pick.
        if (rect().contains(event->position().toPoint()) && m_onPick)
            m_onPick();
    }
    void enterEvent(QEnterEvent *) override
    {
        m_hover = true;
        update();
    }
    void leaveEvent(QEvent *) override
    {
        m_hover = false;
        update();
    }
    void paintEvent(QPaintEvent *) override
    {
        if (m_hover)
            QPainter(this).fillRect(rect(), velmail::currentTokens().soft);
    }

private:
    std::function<void()> m_onPick;
    bool m_hover = false;
};

/// The floating card of suggestions: at most 280 high, scrolling beyond.
class Menu final : public QScrollArea {
public:
    explicit Menu(QWidget *window) : QScrollArea(window)
    {
        setObjectName(QStringLiteral("velmail-rcpt-menu"));
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // With no fill of its own, the viewport leaves the background to the card drawn in
        // paintEvent.
        viewport()->setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        velmail::paintViewportCard(this, velmail::currentTokens().card);
        QScrollArea::paintEvent(event);
    }
};

} // namespace recipient_detail

namespace velmail {

// Recipient.

Recipient::Recipient(const QString &email, const QString &name, bool hasAvatar)
    : email(recipient_detail::clean(email)), name(recipient_detail::clean(name)),
      hasAvatar(hasAvatar)
{
}

std::optional<Recipient> Recipient::parse(const QString &text)
{
    static const QRegularExpression named(QStringLiteral("^\"?([^\"<]*?)\"?\\s*<([^>]+)>$"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QRegularExpressionMatch match = named.match(trimmed);
    if (match.hasMatch())
        return Recipient(match.captured(2).trimmed(), match.captured(1).trimmed());
    if (trimmed.contains(QLatin1Char('@'))) {
        QString address = trimmed;
        address.remove(QLatin1Char('<'));
        address.remove(QLatin1Char('>'));
        return Recipient(address.trimmed(), QString());
    }
    return std::nullopt;
}

QString Recipient::header() const
{
    // Cleaned again although the constructor does it, so that the header text stays on one line
    // even if a field was assigned after construction.
    const QString address = recipient_detail::clean(email);
    const QString shownName = recipient_detail::clean(name);
    return shownName.isEmpty() ? address
                               : shownName + QStringLiteral(" <") + address + QLatin1Char('>');
}

// RecipientController.

RecipientController::RecipientController(const QString &initial, QObject *parent) : QObject(parent)
{
    addHeader(initial);
}

// Returns whether the list grew: an empty address or a recipient equal to one already held is
// refused. With silent set no signal goes out, and the caller has to emit changed itself, as the
// batch methods below do once at their end.
bool RecipientController::add(const Recipient &recipient, bool silent)
{
    if (recipient.email.isEmpty())
        return false;
    for (const Recipient &each : m_items) {
        if (each == recipient)
            return false;
    }
    m_items.append(recipient);
    if (!silent)
        Q_EMIT changed();
    return true;
}

// Adds each comma-separated piece that parses and skips the others without reporting them. However
// many are added, changed is emitted once, and not at all if nothing was new.
void RecipientController::addHeader(const QString &header)
{
    bool added = false;
    for (const QString &piece : header.split(QLatin1Char(','))) {
        const std::optional<Recipient> parsed = Recipient::parse(piece);
        if (parsed && add(*parsed, true))
            added = true;
    }
    if (added)
        Q_EMIT changed();
}

QStringList RecipientController::commitPending()
{
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    const QString typed = m_pending.trimmed();
    if (typed.isEmpty())
        return {};
    QStringList invalid;
    bool added = false;
    for (const QString &raw : typed.split(separators)) {
        const QString piece = raw.trimmed();
        if (piece.isEmpty())
            continue;
        const std::optional<Recipient> parsed = Recipient::parse(piece);
        if (!parsed || !looksLikeEmail(parsed->email.trimmed())) {
            invalid.append(piece);
            continue;
        }
        if (add(*parsed, true))
            added = true;
    }
    m_pending = invalid.join(QStringLiteral(", "));
    // Sent before changed, so the field has put the remaining text in its input by the time it
    // rebuilds and measures that text.
    Q_EMIT pendingChanged();
    if (added)
        Q_EMIT changed();
    return invalid;
}

QString RecipientController::header() const
{
    QStringList parts;
    for (const Recipient &each : m_items)
        parts.append(each.header());
    return parts.join(QStringLiteral(", "));
}

QString RecipientController::headerWithPending() const
{
    const QString typed = m_pending.trimmed();
    if (typed.isEmpty())
        return header();
    if (m_items.isEmpty())
        return typed;
    return header() + QStringLiteral(", ") + typed;
}

void RecipientController::removeLast()
{
    if (m_items.isEmpty())
        return;
    m_items.removeLast();
    Q_EMIT changed();
}

void RecipientController::removeAt(int index)
{
    // An index out of range is ignored without a signal.
    if (index < 0 || index >= m_items.size())
        return;
    m_items.removeAt(index);
    Q_EMIT changed();
}

// Typed text that is not committed yet counts as content; blanks alone do not.
bool RecipientController::isEmpty() const
{
    return m_items.isEmpty() && m_pending.trimmed().isEmpty();
}

// CcToggle.

CcToggle::CcToggle(const QString &label, bool active, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_label(label), m_active(active), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("velmail-cc-toggle"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFont small = font();
    small.setPixelSize(mail_type::kCcTogglePx);
    small.setWeight(QFont::DemiBold);
    setFont(small);
}

// Changes only the colour. A tap does not flip the state by itself; it calls the callback, and the
// owner decides whether to call this.
void CcToggle::setActive(bool active)
{
    m_active = active;
    update();
}

QSize CcToggle::sizeHint() const
{
    // The text is drawn centred, so the extra 16 pixels leave 8 on either side. The font is the
    // one set in the constructor, which paintEvent uses as well.
    return {QFontMetrics(font()).horizontalAdvance(m_label) + 16, 30};
}

void CcToggle::paintEvent(QPaintEvent *)
{
    const Tokens tokens = currentTokens();
    QPainter p(this);
    p.setPen(m_active ? tokens.accent : tokens.muted);
    p.drawText(rect(), Qt::AlignCenter, m_label);
}

void CcToggle::mouseReleaseEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

// RecipientField.

RecipientField::RecipientField(RecipientController *controller, const QString &hint, bool autofocus,
                               QList<QWidget *> trailing, std::function<void()> onChanged,
                               QWidget *parent)
    : QWidget(parent), m_controller(controller), m_onChanged(std::move(onChanged)),
      m_trailing(std::move(trailing))
{
    setObjectName(QStringLiteral("velmail-rcpt-field"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_line = new QWidget(this);
    m_line->setObjectName(QStringLiteral("velmail-rcpt-line"));
    m_flow = new KFlowLayout(m_line, 6, 6);
    m_flow->setContentsMargins(0, 6, 0, 7);
    column->addWidget(m_line);
    m_invalidLabel = new QLabel(this);
    m_invalidLabel->setObjectName(QStringLiteral("velmail-rcpt-invalid"));
    m_invalidLabel->setTextFormat(Qt::PlainText);
    QPalette red = m_invalidLabel->palette();
    red.setColor(QPalette::WindowText, palette::kDanger);
    m_invalidLabel->setPalette(red);
    m_invalidLabel->hide();
    column->addWidget(m_invalidLabel);

    m_input = new QLineEdit(m_line);
    m_input->setObjectName(QStringLiteral("velmail-rcpt-input"));
    m_input->setFrame(false);
    m_input->setPlaceholderText(hint);
    m_input->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase |
                                 Qt::ImhNoPredictiveText);
    m_input->setMinimumWidth(120);
    m_input->setText(controller->pending());
    m_input->installEventFilter(this);
    m_input->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_input->setStyleSheet(
        QStringLiteral("QLineEdit{border:0;background:transparent;color:%1;padding:0 2px;}")
            .arg(currentTokens().ink.name()));
    m_input->setFixedHeight(32);
    // textEdited fires for the user's edits but not for setText or clear, so the field can change
    // the text itself without onInput running again.
    connect(m_input, &QLineEdit::textEdited, this, &RecipientField::onInput);
    connect(m_input, &QLineEdit::returnPressed, this, [this] {
        commit();
        hideMenu();
        m_input->setFocus();
    });
    // The trailing views sit in the same flow as the chips, so they must be children of the line;
    // being its children, they are destroyed with the field.
    for (QWidget *view : m_trailing)
        view->setParent(m_line);

    m_debounce = KTimers::make(this);
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(std::chrono::milliseconds(kSearchDelayMs));
    // Reads the input when the delay ends, so the query is the latest text and not the one that
    // started the timer.
    connect(m_debounce, &KTimer::timeout, this, [this] { search(m_input->text().trimmed()); });

    connect(controller, &RecipientController::changed, this, &RecipientField::rebuild);
    connect(controller, &RecipientController::pendingChanged, this, [this] {
        // setText moves the cursor to the end and clears the undo history, so it is skipped when
        // the input already shows the pending text.
        if (m_input->text() != m_controller->pending())
            m_input->setText(m_controller->pending());
    });
    // The controller may already hold recipients, and changes made before the connections above
    // were not seen here.
    rebuild();
    if (autofocus)
        QMetaObject::invokeMethod(
            m_input,
            [input = QPointer<QLineEdit>(m_input)] {
                if (input)
                    input->setFocus();
            },
            Qt::QueuedConnection);
}

RecipientField::~RecipientField()
{
    // The menu is a child of the window, not of the field, so it would otherwise outlive the field
    // along with rows whose callbacks point at it. If no menu was built the pointer is null and
    // the delete does nothing.
    delete m_menu.data();
}

void RecipientField::setEnabledField(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    m_input->setEnabled(enabled);
    // Chips get their remove button when they are built, so a change of state needs new ones.
    rebuild();
}

// The menu object is kept while hidden, so callers get it only when it is visible and can use the
// result as a test for an open menu.
QWidget *RecipientField::menu() const
{
    return m_menu && m_menu->isVisible() ? m_menu.data() : nullptr;
}

// Lays out the line again from the controller's list: chips in list order, then the input, then
// the trailing views. It also refreshes the input's width and the message about an invalid
// address, so m_invalid has to be set before the call.
void RecipientField::rebuild()
{
    // The chips go; the typing box and the trailing views stay.
    while (m_flow->count() > 0) {
        QLayoutItem *item = m_flow->takeAt(0);
        QWidget *widget = item->widget();
        // Deletes just the layout's item; the widget it held lives on and is dealt with below.
        delete item;
        if (widget && widget != m_input && !m_trailing.contains(widget))
            widget->deleteLater();
    }
    const QList<Recipient> &items = m_controller->items();
    for (int i = 0; i < items.size(); ++i) {
        // The captured index stays right because a removal emits changed, which replaces the chips
        // with newly numbered ones. That happens while the clicked button's handler is still
        // running, which is why old chips go through deleteLater and not delete.
        auto *chip = new recipient_detail::Chip(
            items.at(i), m_enabled,
            [this, i] {
                m_controller->removeAt(i);
                changedByUser();
            },
            m_line);
        m_flow->addWidget(chip);
    }
    m_flow->addWidget(m_input);
    for (QWidget *view : m_trailing)
        m_flow->addWidget(view);
    // The box as wide as its text, at least 120 and at most the line.
    const int textWidth = QFontMetrics(m_input->font()).horizontalAdvance(m_input->text()) + 24;
    // Before the first layout the line may have no width yet; the limit is then lifted so the
    // input is not squeezed.
    const int lineWidth = m_line->width() > 0 ? m_line->width() : QWIDGETSIZE_MAX;
    m_input->setFixedWidth(std::clamp(std::max(textWidth, 160), 120, std::max(120, lineWidth)));
    m_invalidLabel->setVisible(!m_invalid.isEmpty());
    m_invalidLabel->setText(
        L::app().t(QStringLiteral("app_cp_invalid_addr"), {{QStringLiteral("a"), m_invalid}}));
    m_flow->invalidate();
    updateGeometry();
}

void RecipientField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int textWidth = QFontMetrics(m_input->font()).horizontalAdvance(m_input->text()) + 24;
    m_input->setFixedWidth(
        std::clamp(std::max(textWidth, 160), 120, std::max(120, m_line->width())));
    // The menu is placed in window coordinates and does not follow the line by itself, so an open
    // one is built and positioned again.
    if (menu())
        showMenu();
}

void RecipientField::paintEvent(QPaintEvent *)
{
    // The divider under the recipient line.
    QPainter p(this);
    p.fillRect(QRect(0, m_line->geometry().bottom(), width(), 1), currentTokens().line);
}

// Watches the input for Backspace in an empty box, Escape with the menu open, and the loss of
// focus. Returning true keeps the event from the input; other keys and the focus events go on to
// it.
bool RecipientField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Only a fresh press removes a chip. Someone holding Backspace to clear the text would
            // otherwise run on into the recipients; the repeats that arrive once the box is empty
            // are swallowed below.
            if (key->key() == Qt::Key_Backspace && !key->isAutoRepeat() &&
                m_input->text().isEmpty() && !m_controller->items().isEmpty()) {
                m_controller->removeLast();
                changedByUser();
                return true;
            }
            if (key->key() == Qt::Key_Backspace && key->isAutoRepeat() && m_input->text().isEmpty())
                return true;
            // With no menu open Escape is not consumed here, so it keeps its usual effect.
            if (key->key() == Qt::Key_Escape && menu()) {
                hideMenu();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // The window losing the focus (another program, the window closing) is no leaving.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                commit();
                hideMenu();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Runs on each edit by the user. The pending text is stored first and the old error hidden; then a
// separator commits at once, blank text closes the menu, and anything else widens the input and
// restarts the search delay.
void RecipientField::onInput(const QString &text)
{
    m_controller->setPending(text);
    m_invalid.clear();
    m_invalidLabel->hide();
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char(';'))) {
        // A search waiting for the text before the separator is dropped, as that text is about to
        // be committed.
        m_debounce->stop();
        commit();
        hideMenu();
        return;
    }
    if (m_onChanged)
        m_onChanged();
    m_debounce->stop();
    const int textWidth = QFontMetrics(m_input->font()).horizontalAdvance(text) + 24;
    m_input->setFixedWidth(
        std::clamp(std::max(textWidth, 160), 120, std::max(120, m_line->width())));
    if (text.trimmed().isEmpty()) {
        hideMenu();
        return;
    }
    m_debounce->start();
}

// Commits what the input shows. commitPending puts the rejected pieces back into the input through
// pendingChanged and may already cause a rebuild through changed; changedByUser then rebuilds with
// the new m_invalid.
void RecipientField::commit()
{
    m_controller->setPending(m_input->text());
    const QStringList invalid = m_controller->commitPending();
    // Only the first rejected piece is named in the message. If there is none, value(0) gives an
    // empty string, which hides the label in rebuild.
    m_invalid = invalid.value(0);
    changedByUser();
}

// Tells the owner about a change made in this field. Changes made directly on the controller
// rebuild the chips but do not reach this callback.
void RecipientField::changedByUser()
{
    if (m_onChanged)
        m_onChanged();
    rebuild();
}

void RecipientField::search(QString query)
{
    // Each search takes the next number, which makes the replies to earlier searches stale.
    const int sequence = ++m_sequence;
    kDetach(runSearch(std::move(query), sequence), QStringLiteral("searching contacts"));
}

// The query is taken by value because the coroutine outlives the call that starts it; a reference
// could dangle after the first suspension.
QCoro::Task<void> RecipientField::runSearch(QString query, int sequence)
{
    QPointer<RecipientField> self(this);
    try {
        MailApi api;
        QCoro::Task<QList<Contact>> asking = api.contacts(query);
        const QList<Contact> found = co_await std::move(asking);
        // The field may have been destroyed during the wait, so self is tested before m_sequence
        // is read through it. A reply to an older search is dropped: if search 4 answers after
        // search 5 has started, 4 no longer equals m_sequence.
        if (!self || sequence != m_sequence)
            co_return;
        m_suggestions = found.mid(0, kMaxSuggestions);
        if (m_suggestions.isEmpty())
            hideMenu();
        else
            showMenu();
    } catch (...) {
        // A failed lookup just closes the menu, and a stale failure leaves the newer search's
        // result alone.
        if (self && sequence == m_sequence)
            hideMenu();
    }
}

void RecipientField::hideMenu()
{
    m_suggestions.clear();
    if (m_menu)
        m_menu->hide();
}

// Builds the rows anew from m_suggestions, creating the menu on first use and reusing it
// afterwards. Also called on resize, so it must work with a menu that is already open.
void RecipientField::showMenu()
{
    QWidget *top = window();
    if (!top)
        return;
    if (!m_menu) {
        m_menu = new recipient_detail::Menu(top);
    }
    auto *list = new QWidget;
    list->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(0);
    for (const Contact &contact : m_suggestions) {
        column->addWidget(new recipient_detail::SuggestionRow(
            contact, [this, contact] { pick(contact); }, list));
    }
    auto *menu = static_cast<QScrollArea *>(m_menu.data());
    // takeWidget hands the previous list back to the caller, who then owns it; on first use it
    // returns null and nothing is deleted.
    delete menu->takeWidget();
    menu->setWidget(list);
    // The menu is a child of the window, so the point just below the line has to be mapped into
    // the window's coordinates.
    const QPoint at = m_line->mapTo(top, QPoint(0, m_line->height() + 4));
    // Rows needing 90 pixels get a menu 90 high; rows needing 400 get 280 and scroll.
    const int height = std::min(280, list->sizeHint().height());
    m_menu->setGeometry(at.x(), at.y(), m_line->width(), height);
    m_menu->show();
    m_menu->raise();
}

// Adds the chosen contact directly, without parsing, and discards the typed text even if the
// contact was already in the list.
void RecipientField::pick(const Contact &contact)
{
    m_controller->add(Recipient(contact.email, contact.name, contact.hasAvatar));
    m_input->clear();
    // Clearing the input does not run onInput, so the controller's pending text has to be emptied
    // here as well; otherwise the query would remain in headerWithPending.
    m_controller->setPending(QString());
    m_invalid.clear();
    hideMenu();
    m_input->setFocus();
    changedByUser();
}

} // namespace velmail
