/*
 * Draws the work-habit consent in three places: a modal question over the application, an entry
 * that shows the status, and a settings page. The three share one WorkHabitsConsent and hold no
 * copy of its state; on its changed signal the views throw away their body and build a new one,
 * while the notice decides whether the question should be open. A click starts a choose()
 * coroutine that hands the choice to the consent together with the account ticket taken when the
 * view was made. A refused choice comes back as false and is handled by the view that sent it.
 * Texts are looked up through workHabitsText().
 */
#include "desktop/work_habits_ui.h"

#include "core/detach.h"
#include "core/lang.h"
#include "core/session.h"
#include "desktop/work_habits.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_registry.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Serves both as the overlays' maximum width and as the width sizeHint() measures for. The two
// have to agree, or wrapped texts would be measured at one width and shown at another.
constexpr int kHabitsDialogWidth = 560;

// A scroll area as tall as its content wants: the dialog takes the content's size and scrolls
// only when the window is shorter.
class HabitsFitScroll final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // Finds the width the texts will get, then asks the content how tall it is at that width. Laid
    // out at 432 with no frame and a 14-pixel scroll bar, it measures at 418. Without a parent
    // there is neither a laid-out width nor a window to go by, so it starts from the full 560.
    QSize sizeHint() const override
    {
        QWidget *inner = widget();
        if (!inner)
            return {kHabitsDialogWidth, 0};
        // The texts' sizes come from the style sheet: measure them polished.
        inner->ensurePolished();
        // Wrapped texts are as tall as the width they get: the dialog's, within the window's
        // side gaps, less a scroll bar's room.
        const int room = parentWidget() ? window()->width() - 2 * KOverlayOptions().sideGap : 0;
        // A widget without a parent still reports a default width that no layout gave it, so the
        // width counts only once there is a parent.
        const int laidOut = width() > 0 && parentWidget() ? width() : 0;
        const int outer = laidOut > 0
                              ? laidOut
                              : std::min(kHabitsDialogWidth, room > 0 ? room : kHabitsDialogWidth);
        // The bar's room is taken off even while the bar is hidden. Otherwise its appearance would
        // narrow the texts, make them taller and change the very height that decided whether the
        // bar is needed.
        const int width = outer - 2 * frameWidth() - verticalScrollBar()->sizeHint().width();
        // heightForWidth() has a meaning only for content that wraps; for the rest the plain hint
        // holds the height.
        const int height =
            inner->hasHeightForWidth() ? inner->heightForWidth(width) : inner->sizeHint().height();
        return {kHabitsDialogWidth, height + 2 * frameWidth()};
    }

protected:
    // The hint depends on the width and not on the height, so height-only resizes are passed over.
    // Reacting to them would ask for another layout pass with the same result.
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        // Placed at another width: the texts wrap anew and the height follows.
        if (event->oldSize().width() != event->size().width())
            updateGeometry();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Content rebuilt or re-laid out: the dialog takes its new size.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        // The base class filters its content's events too, to keep the scroll range right, so it
        // must see the event, and its return value decides whether the content receives it.
        return QScrollArea::eventFilter(watched, event);
    }
};

// Takes ownership of the content and returns a scroll area without a parent, ready to be handed to
// an overlay host.
QScrollArea *habitsScroll(QWidget *content, const QString &name)
{
    auto *scroll = new HabitsFitScroll;
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    // Lets eventFilter() see the content's layout requests. Installing the same filter object
    // again does not make it run twice for one event.
    content->installEventFilter(scroll);
    // Preferred lets the overlay give less than the hint in a short window, which is when
    // scrolling starts.
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The child selectors stop at the content widget itself, so the labels and buttons inside it
    // keep their own backgrounds.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                         "{ background: transparent; }"));
    return scroll;
}

QLabel *habitsLabel(const QString &text, QWidget *parent, const QString &name,
                    std::optional<KTheme::Type> role = std::nullopt)
{
    QLabel *label = kPlainLabel(text, parent, role);
    label->setObjectName(name);
    // Wrapping is what gives the content a height that depends on its width, which
    // HabitsFitScroll::sizeHint() relies on.
    label->setWordWrap(true);
    return label;
}

QLabel *habitsError(const QString &lang, QWidget *parent)
{
    QLabel *error = habitsLabel(workHabitsText(lang, QStringLiteral("error")), parent,
                                QStringLiteral("work-habits-error"));
    // The colour is set twice because a style sheet rule outranks the palette: the label's own
    // sheet wins over inherited rules, and the palette stays in step for code that reads it.
    QPalette palette = error->palette();
    palette.setColor(QPalette::WindowText, KTheme::kError);
    error->setPalette(palette);
    error->setStyleSheet(QStringLiteral("color: %1;").arg(KTheme::kError.name()));
    return error;
}

QPushButton *habitsButton(const QString &text, const QString &name, bool filled, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    // Set before the button is first shown: a style sheet selector on a dynamic property is not
    // evaluated again by itself when the property changes later.
    if (!filled)
        button->setProperty("kind", QStringLiteral("text"));
    return button;
}

/// What the user is told before deciding: the body, the five points and, after a failed
/// choice, the error.
QWidget *habitsDisclosure(const QString &lang, bool showError)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("work-habits-disclosure"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceM);
    column->addWidget(habitsLabel(workHabitsText(lang, QStringLiteral("body")), box,
                                  QStringLiteral("work-habits-body")));
    // The number becomes part of both the text key and the object name: 3 gives the text
    // "wh_point3" and the label "work-habits-point3". The text table needs an entry for each
    // number in this range.
    for (int i = 1; i <= 5; ++i) {
        auto *row = new QHBoxLayout;
        row->setSpacing(KTheme::kSpaceS);
        QLabel *dot = kPlainLabel(QStringLiteral("•"), box);
        dot->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        // A fixed bullet column, together with the stretch on the text, keeps wrapped lines
        // indented under the first one instead of under the bullet.
        dot->setFixedWidth(KTheme::kSpaceL);
        row->addWidget(dot);
        const QString key = QStringLiteral("point%1").arg(i);
        row->addWidget(
            habitsLabel(workHabitsText(lang, key), box, QStringLiteral("work-habits-") + key), 1);
        column->addLayout(row);
    }
    if (showError)
        column->addWidget(habitsError(lang, box));
    return box;
}

// The status name doubles as the text key, so a new status also needs a text under its name.
QString statusText(const QString &lang, WorkHabitsStatus status)
{
    return workHabitsText(lang, workHabitsStatusName(status));
}

/// Asks before a choice that loses data or turns collection on: the button's own text as the
/// title, the disclosure or the warning, "Cancel" and the confirming button. True only for
/// the confirming button.
QCoro::Task<bool> confirmHabitsChoice(QWidget *anyInWindow, QString lang, QString title,
                                      QString warning)
{
    // The arguments are taken by value because the coroutine outlives the click that started it.
    QPointer<QWidget> context(anyInWindow);
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    // With nowhere to ask, the answer is "not confirmed", so the caller drops the choice instead
    // of carrying it out unasked.
    if (!host)
        co_return false;
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("work-habits-confirm-box"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceXl, KTheme::kSpaceXl,
                               KTheme::kSpaceL);
    column->setSpacing(KTheme::kSpaceL);
    column->addWidget(
        habitsLabel(title, box, QStringLiteral("work-habits-confirm-title"), KTheme::Type::Title));
    // An empty warning selects the full disclosure. The settings page fills in a warning for
    // turning off and for deleting, so turning on arrives here empty and shows what the user
    // agrees to.
    if (warning.isEmpty())
        column->addWidget(habitsDisclosure(lang, false));
    else
        column->addWidget(habitsLabel(warning, box, QStringLiteral("work-habits-confirm-text")));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = habitsButton(workHabitsText(lang, QStringLiteral("cancel")),
                                       QStringLiteral("work-habits-cancel"), false, box);
    QPushButton *confirm = habitsButton(title, QStringLiteral("work-habits-confirm"), true, box);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    column->addStretch(1);
    // The value given to close() is what the awaited dialog returns below. With the box as
    // context, both connections end together with it.
    QObject::connect(cancel, &QPushButton::clicked, box,
                     [box] { KOverlayHost::close(box, false); });
    QObject::connect(confirm, &QPushButton::clicked, box,
                     [box] { KOverlayHost::close(box, true); });
    KOverlayOptions options;
    options.objectName = QStringLiteral("work-habits-confirm-dialog");
    options.maxWidth = kHabitsDialogWidth;
    // Only its two buttons answer it: neither Escape nor a click outside.
    options.barrierDismissible = false;
    options.backDismissible = false;
    QCoro::Task<std::optional<QVariant>> shown =
        host->showDialog(habitsScroll(box, QStringLiteral("work-habits-confirm-scroll")), options);
    // Suspends until the overlay is closed. Cancel gives false and a close without a value gives
    // nullopt; both end as false. The type check keeps a value that merely converts to true, such
    // as the number 1, from counting as consent.
    const std::optional<QVariant> answer = co_await std::move(shown);
    co_return answer && answer->typeId() == QMetaType::Bool && answer->toBool();
}

/// The content a rebuild replaces: hidden now, deleted from the event loop (the rebuild may run
/// inside one of its own buttons' signals).
void retireHabitsBody(QPointer<QWidget> &body)
{
    if (body) {
        // A hidden widget takes no room in its layout, so the old and the new body are not stacked
        // while the old one waits to be deleted.
        body->hide();
        body->deleteLater();
    }
    // Until the deferred deletion runs, the pointer would still lead to the old body. Clearing it
    // now matters for a rebuild that stops without making a new one, as the tile's does.
    body = nullptr;
}

// Null when there is no process-wide instance; the notice accepts that and then shows its child
// without ever asking.
WorkHabitsConsent *sharedConsent()
{
    return BriselWorkHabits::hasInstance() ? &BriselWorkHabits::instance().consent() : nullptr;
}

} // namespace

QString workHabitsLanguage(const QString &code)
{
    // Handled before ownCode(), whose result is kept only if isKnown() accepts it. A code that
    // fails that test ends as "en".
    if (code == u"fil")
        return QStringLiteral("tl");
    const QString own = KLang::ownCode(code);
    return KLang::isKnown(own) ? own : QStringLiteral("en");
}

QString workHabitsText(const QString &lang, const QString &key)
{
    // Accepts both spellings of a key: "askTitle" and "ask_title" each end as "wh_ask_title". Each
    // capital gets its own underscore, so a key must not start with one; digits pass unchanged.
    QString snake;
    for (const QChar c : key) {
        if (c.isUpper())
            snake += u'_' + c.toLower();
        else
            snake += c;
    }
    return S::tIn(workHabitsLanguage(lang), QStringLiteral("wh_") + snake);
}

bool kLaunchHabitsProfile(const QUrl &page)
{
    // An invalid address is refused before the system is asked. The settings page turns a false
    // result into its error text.
    return page.isValid() && QDesktopServices::openUrl(page);
}

// ---- consent dialog ----

KWorkHabitsConsentDialog::KWorkHabitsConsentDialog(WorkHabitsConsent *consent, QString lang,
                                                   QWidget *parent)
    : QWidget(parent), m_consent(consent), m_lang(std::move(lang)),
      m_account(consent ? consent->accountTicket() : KLoadTicket())
{
    setObjectName(QStringLiteral("work-habits-dialog"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceXl, KTheme::kSpaceXl,
                                 KTheme::kSpaceL);
    // The stretch stays last: rebuild() inserts the body at index 0, above it, which keeps the
    // content at the top.
    m_column->addStretch(1);
    if (consent)
        connect(consent, &WorkHabitsConsent::changed, this, &KWorkHabitsConsentDialog::rebuild);
    // Needs m_column, so it comes after the layout is made.
    rebuild();
}

// Runs on construction, on each consent change and after a refused choice. The state is read
// afresh each time, so nothing has to be kept in step between rebuilds.
void KWorkHabitsConsentDialog::rebuild()
{
    retireHabitsBody(m_body);
    auto *body = new QWidget(this);
    m_body = body;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceL);
    column->addWidget(habitsLabel(workHabitsText(m_lang, QStringLiteral("askTitle")), body,
                                  QStringLiteral("work-habits-title"), KTheme::Type::Title));
    // Decides which of two forms is shown: the disclosure with the button to turn on, or the
    // notice of a change with a link to the page. "Not now" is part of both.
    const bool current = m_consent && m_consent->available() && m_consent->consentCurrent();
    if (current)
        column->addWidget(habitsDisclosure(m_lang, m_error));
    else
        column->addWidget(habitsLabel(workHabitsText(m_lang, QStringLiteral("updatedNotice")), body,
                                      QStringLiteral("work-habits-updated")));
    const bool saving = m_consent && m_consent->saving();
    auto *buttons = new KFlowLayout(nullptr, KTheme::kSpaceS, KTheme::kSpaceS);
    QPushButton *later = habitsButton(workHabitsText(m_lang, QStringLiteral("decline")),
                                      QStringLiteral("work-habits-later"), false, body);
    // Both buttons that send a choice are disabled while one is being saved, so a second choice
    // cannot be started from here in the meantime.
    later->setEnabled(!saving);
    connect(later, &QPushButton::clicked, this, [this] {
        kDetach(choose(WorkHabitsChoice::later), QStringLiteral("postponing work habits"));
    });
    buttons->addWidget(later);
    const std::optional<QUrl> page = m_consent ? m_consent->page() : std::nullopt;
    if (!current && page) {
        QPushButton *web = habitsButton(workHabitsText(m_lang, QStringLiteral("web")),
                                        QStringLiteral("work-habits-web"), false, body);
        // The address is copied into the handler because the local optional is gone by the time of
        // the click.
        connect(web, &QPushButton::clicked, this, [url = *page] { kLaunchHabitsProfile(url); });
        buttons->addWidget(web);
    }
    // Turning on is offered only beside the disclosure, so nobody agrees to terms this dialog has
    // not shown.
    if (current) {
        QPushButton *activate = habitsButton(workHabitsText(m_lang, QStringLiteral("activate")),
                                             QStringLiteral("work-habits-activate"), true, body);
        activate->setEnabled(!saving);
        connect(activate, &QPushButton::clicked, this, [this] {
            kDetach(choose(WorkHabitsChoice::on), QStringLiteral("turning work habits on"));
        });
        buttons->addWidget(activate);
    }
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *buttonBox = new QWidget(body);
    // Setting the layout moves the buttons, created as children of the body, under this box. The
    // stretch before it in the row pushes the group to the right.
    buttonBox->setLayout(buttons);
    row->addWidget(buttonBox);
    column->addLayout(row);
    m_column->insertWidget(0, body);
    // Shown explicitly so that the size asked for next already counts the new body; a hidden one
    // would add nothing to it.
    body->show();
    updateGeometry();
}

QCoro::Task<void> KWorkHabitsConsentDialog::choose(WorkHabitsChoice choice)
{
    // The dialog can be closed and deleted while the choice is being saved, for instance because
    // the consent no longer asks. After the co_await the guard must be tested before any member is
    // touched.
    QPointer guard(this);
    QPointer<WorkHabitsConsent> consent = m_consent;
    if (!consent)
        co_return;
    m_error = false;
    const KLoadTicket account = m_account;
    QCoro::Task<bool> pending = consent->choose(choice, account);
    const bool taken = co_await std::move(pending);
    // A choice that was taken needs nothing more here: the changed signal drives the rebuild, and
    // the notice closes the dialog once the consent stops asking.
    if (!guard || taken || !consent)
        co_return;
    if (choice == WorkHabitsChoice::later) {
        // "Not now" hides the question for this account even when it could not be saved.
        consent->dismissNotice(account);
    } else {
        // The flag alone changes nothing on screen; the rebuild draws it inside the disclosure. It
        // stays set through later rebuilds until the next choice clears it.
        m_error = true;
        rebuild();
    }
}

// ---- notice ----

WorkHabitsNotice::WorkHabitsNotice(QString lang, QWidget *child, QWidget *parent)
    : WorkHabitsNotice(sharedConsent(), std::move(lang), child, parent)
{
}

WorkHabitsNotice::WorkHabitsNotice(WorkHabitsConsent *consent, QString lang, QWidget *child,
                                   QWidget *parent)
    : QWidget(parent), m_child(child), m_consent(consent), m_lang(std::move(lang))
{
    setObjectName(QStringLiteral("WorkHabitsNotice"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the child to the layout makes it a child widget of the notice, which is how the
    // notice comes to own it.
    layout->addWidget(child);
    if (consent)
        connect(consent, &WorkHabitsConsent::changed, this, &WorkHabitsNotice::scheduleUpdate);
    if (KSession::hasInstance())
        connect(&KSession::instance(), &KSession::langChanged, this,
                [this] { setLang(KSession::instance().lang()); });
    // The first check waits for the event loop, so the notice can be placed in its window before
    // openDialog() looks for the overlay host there.
    scheduleUpdate();
}

WorkHabitsNotice::~WorkHabitsNotice()
{
    // The dialog lives in the window's overlays, not under the notice.
    if (m_dialog) {
        QPointer<KWorkHabitsConsentDialog> dialog = m_dialog;
        // The timer's context is the dialog, not the notice being destroyed, so the call outlives
        // the notice and is dropped if the dialog goes first.
        QTimer::singleShot(0, dialog, [dialog] {
            if (dialog)
                KOverlayHost::close(dialog, std::nullopt);
        });
    }
}

void WorkHabitsNotice::setLang(const QString &lang)
{
    if (lang == m_lang)
        return;
    m_lang = lang;
    // The dialog takes its language once, in its constructor, so a new language needs a new
    // dialog. closeLater() clears m_dialog at once, so the update finds none and opens another,
    // whichever of the two timers fires first.
    closeLater();
    scheduleUpdate();
}

// Gathers a burst of changes into one check: three signals within one event start one timer, and
// ask() is read when it fires, so the latest state counts.
void WorkHabitsNotice::scheduleUpdate()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the work, so a change raised by opening or closing the dialog can
        // schedule a further check.
        m_scheduled = false;
        if (m_consent && m_consent->ask()) {
            // A dialog that is already open follows the consent through its own rebuild and is
            // left alone.
            if (!m_dialog)
                openDialog();
        } else {
            closeDialog();
        }
    });
}

void WorkHabitsNotice::openDialog()
{
    KOverlayHost *host = KOverlayHost::of(this);
    // m_dialog stays null here, so a later update tries again.
    if (!host)
        return;
    // Made without a parent: the scroll area takes it over, and then the overlay.
    auto *dialog = new KWorkHabitsConsentDialog(m_consent, m_lang);
    m_dialog = dialog;
    KOverlayOptions options;
    options.objectName = QStringLiteral("work-habits-consent");
    options.maxWidth = kHabitsDialogWidth;
    options.barrierDismissible = false;
    options.backDismissible = false;
    // The result is not awaited, since the decision travels through the consent and not through
    // the overlay's answer.
    kDetach(host->showDialog(habitsScroll(dialog, QStringLiteral("work-habits-scroll")), options),
            QStringLiteral("showing the work-habit consent"));
    // Connected once and kept across reopenings; a second connection would run keepOnTop() twice
    // per change. The timer lets the host finish changing its overlays before the list is walked
    // and altered.
    if (!m_overlays) {
        m_overlays = connect(host, &KOverlayHost::overlaysChanged, this,
                             [this] { QTimer::singleShot(0, this, &WorkHabitsNotice::keepOnTop); });
    }
}

void WorkHabitsNotice::keepOnTop()
{
    // A page pushed while the dialog is open is shown above the window's overlays: the
    // question comes back over it, since only a decision may take it away.
    KOverlayHost *host = m_dialog ? KOverlayHost::find(m_dialog) : nullptr;
    KNavigator *root = KNav::hasInstance() ? KNav::instance().rootNavigator() : nullptr;
    QWidget *top = root ? root->top() : nullptr;
    if (!host || !top)
        return;
    // Index of the surface that holds the dialog, or -1 if no surface does; a higher index lies
    // further up.
    int own = -1;
    for (int i = 0; i < host->count(); ++i) {
        if (QWidget *surface = host->surfaceAt(i); surface && surface->isAncestorOf(m_dialog))
            own = i;
    }
    // Looks for the navigator's top page above the dialog. With the dialog at 1 and the page at 2
    // the dialog is reopened; with the page at 0 nothing happens, and neither does another overlay
    // above that does not hold the page. Once reopened on top, the next check finds nothing, so
    // the reopening does not repeat itself. The test of own keeps -1 from scanning the whole list.
    for (int i = own + 1; own >= 0 && i < host->count(); ++i) {
        if (QWidget *surface = host->surfaceAt(i); surface && surface->isAncestorOf(top)) {
            closeDialog();
            openDialog();
            // Closing and reopening changed the list, so the indices are no longer valid and the
            // walk must end.
            return;
        }
    }
}

void WorkHabitsNotice::closeDialog()
{
    QPointer<KWorkHabitsConsentDialog> dialog = m_dialog;
    // Cleared before closing, so code that runs during the close already sees no open dialog.
    m_dialog = nullptr;
    if (dialog)
        KOverlayHost::close(dialog, std::nullopt);
}

void WorkHabitsNotice::closeLater()
{
    QPointer<KWorkHabitsConsentDialog> dialog = m_dialog;
    m_dialog = nullptr;
    // The handler holds the old dialog, not m_dialog, so a dialog opened in the meantime is not
    // closed by it.
    QTimer::singleShot(0, this, [dialog] {
        if (dialog)
            KOverlayHost::close(dialog, std::nullopt);
    });
}

// ---- settings tile ----

WorkHabitsSettingsTile::WorkHabitsSettingsTile(WorkHabitsConsent *consent, QString lang,
                                               QWidget *parent)
    : QWidget(parent), m_consent(consent), m_lang(std::move(lang))
{
    setObjectName(QStringLiteral("work-habits-tile"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (consent)
        connect(consent, &WorkHabitsConsent::changed, this, &WorkHabitsSettingsTile::rebuild);
    rebuild();
}

void WorkHabitsSettingsTile::rebuild()
{
    retireHabitsBody(m_body);
    const WorkHabitsStatus status = m_consent ? m_consent->status() : WorkHabitsStatus::unavailable;
    // Hides the tile as a whole, so it leaves no gap in the layout around it; the rebuild on a
    // later change brings it back.
    setVisible(status != WorkHabitsStatus::unavailable);
    if (status == WorkHabitsStatus::unavailable)
        return;
    auto *entry = new QPushButton(this);
    m_body = entry;
    entry->setObjectName(QStringLiteral("work-habits-settings"));
    entry->setCursor(Qt::PointingHandCursor);
    entry->setProperty("kind", QStringLiteral("outlined"));
    auto *row = new QHBoxLayout(entry);
    row->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceS, KTheme::kSpaceL, KTheme::kSpaceS);
    row->setSpacing(KTheme::kSpaceM);
    auto *icon = new QLabel(entry);
    icon->setPixmap(KIcons::of(u"fa-solid fa-brain", KTheme::kPrimary).pixmap(22, 22));
    // Without this the icon, and likewise the two labels below, would take the mouse events, and a
    // click on them would miss the button.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title =
        habitsLabel(workHabitsText(m_lang, QStringLiteral("title")), entry,
                    QStringLiteral("work-habits-settings-title"), KTheme::Type::BodyStrong);
    QLabel *subtitle =
        habitsLabel(statusText(m_lang, status), entry,
                    QStringLiteral("work-habits-settings-status"), KTheme::Type::Caption);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    // A push button's size hint comes from its own text and icon, both empty here, and not from
    // the layout inside it. The height is therefore added up by hand: lines of 20 and 16 with a
    // margin of 12 give 60.
    entry->setMinimumHeight(title->sizeHint().height() + subtitle->sizeHint().height() +
                            2 * KTheme::kSpaceM);
    connect(entry, &QPushButton::clicked, this, [this] {
        QWidget *page = KScreenRegistry::make(QStringLiteral("WorkHabitsSettingsPage"));
        // Prefers the navigator the tile sits in, so the page opens within the same stack; the
        // application's navigation is the fallback.
        if (KNavigator *navigator = KNavigator::of(this))
            kDetach(navigator->push(page), QStringLiteral("opening the work-habit settings"));
        else
            kDetach(KNav::instance().push(page), QStringLiteral("opening the work-habit settings"));
    });
    layout()->addWidget(entry);
    entry->show();
}

// ---- settings page ----

WorkHabitsSettingsPage::WorkHabitsSettingsPage(WorkHabitsConsent *consent, QString lang,
                                               QWidget *parent)
    : QWidget(parent), m_consent(consent), m_lang(std::move(lang)),
      m_account(consent ? consent->accountTicket() : KLoadTicket())
{
    setObjectName(QStringLiteral("WorkHabitsSettingsPage"));
    // The page paints its own background, so whatever lies under it does not show through.
    setAutoFillBackground(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new KAppBar(workHabitsText(m_lang, QStringLiteral("title")), this);
    bar->setObjectName(QStringLiteral("work-habits-bar"));
    bar->addLeading(kBackButton(this, QStringLiteral("work-habits-back"), bar));
    outer->addWidget(bar);
    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL,
                                 KTheme::kSpaceL);
    // As in the dialog, the body goes in above this stretch. The column belongs to the scrolled
    // content, so the bar stays in place while the body scrolls.
    m_column->addStretch(1);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    if (consent)
        connect(consent, &WorkHabitsConsent::changed, this, &WorkHabitsSettingsPage::rebuild);
    rebuild();
}

void WorkHabitsSettingsPage::rebuild()
{
    retireHabitsBody(m_body);
    auto *body = new QWidget;
    m_body = body;
    body->setMaximumWidth(720);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceL);

    // The values below all depend on this one: after a change of account the page falls back to
    // unavailable rather than show another account's state. It also covers a consent that is gone,
    // because the short circuit keeps the null pointer from being used.
    const bool bound = m_consent && m_account.newest();
    const WorkHabitsStatus status = bound ? m_consent->status() : WorkHabitsStatus::unavailable;
    const std::optional<QUrl> page = bound ? m_consent->page() : std::nullopt;
    const bool current = bound && m_consent->consentCurrent();
    const bool saving = bound && m_consent->saving();

    auto *statusBox = new QWidget(body);
    statusBox->setObjectName(QStringLiteral("work-habits-status"));
    auto *statusColumn = new QVBoxLayout(statusBox);
    statusColumn->setContentsMargins(0, 0, 0, 0);
    statusColumn->setSpacing(2);
    statusColumn->addWidget(habitsLabel(workHabitsText(m_lang, QStringLiteral("status")), statusBox,
                                        QStringLiteral("work-habits-status-title"),
                                        KTheme::Type::BodyStrong));
    statusColumn->addWidget(habitsLabel(statusText(m_lang, status), statusBox,
                                        QStringLiteral("work-habits-status-text")));
    column->addWidget(statusBox);

    if (bound && status != WorkHabitsStatus::unavailable) {
        auto *buttonBox = new QWidget(body);
        buttonBox->setObjectName(QStringLiteral("work-habits-buttons"));
        auto *buttons = new KFlowLayout(buttonBox, KTheme::kSpaceS, KTheme::kSpaceS);
        // Captures by reference, as it is used only during this rebuild. The click handler inside
        // outlives it and so copies what it needs. The label is passed on to become the title and
        // the confirming button of the question.
        const auto add = [&](WorkHabitsChoice choice, const char *textKey, bool confirm,
                             bool filled) {
            const QString label = workHabitsText(m_lang, QString::fromLatin1(textKey));
            QPushButton *button =
                habitsButton(label, QStringLiteral("work-habits-") + workHabitsChoiceName(choice),
                             filled, buttonBox);
            button->setEnabled(!saving);
            connect(button, &QPushButton::clicked, this, [this, choice, label, confirm] {
                kDetach(this->choose(choice, label, confirm),
                        QStringLiteral("saving a work-habit choice"));
            });
            buttons->addWidget(button);
        };
        // On offers pause, turn off and delete; paused offers resume, if the consent is current,
        // then turn off and delete; other states offer turn on, if current, and delete. Deleting
        // therefore stays possible when collection is off or the terms have changed.
        const bool on = status == WorkHabitsStatus::on;
        const bool paused = status == WorkHabitsStatus::paused;
        if (on)
            add(WorkHabitsChoice::paused, "pause", false, true);
        if (paused && current)
            add(WorkHabitsChoice::resume, "resume", false, true);
        if (on || paused)
            add(WorkHabitsChoice::off, "disable", true, false);
        else if (current)
            add(WorkHabitsChoice::on, "activate", true, true);
        add(WorkHabitsChoice::deleteAll, "delete", true, false);
        if (page) {
            QPushButton *web = habitsButton(workHabitsText(m_lang, QStringLiteral("web")),
                                            QStringLiteral("work-habits-web"), false, buttonBox);
            web->setIcon(KIcons::named(QStringLiteral("open_in_new"), KTheme::kPrimary));
            // Rebuilding inside this handler retires the button that is still emitting its signal,
            // which works because retireHabitsBody() defers the deletion.
            connect(web, &QPushButton::clicked, this, [this, url = *page] {
                if (!kLaunchHabitsProfile(url)) {
                    m_error = true;
                    rebuild();
                }
            });
            buttons->addWidget(web);
        }
        column->addWidget(buttonBox);
        if (!current)
            column->addWidget(habitsLabel(workHabitsText(m_lang, QStringLiteral("updatedNotice")),
                                          body, QStringLiteral("work-habits-updated")));
    }
    // Outside the block above, so a failure is still shown when the page has no buttons.
    if (m_error)
        column->addWidget(habitsError(m_lang, body));
    m_column->insertWidget(0, body);
    body->show();
}

QCoro::Task<void> WorkHabitsSettingsPage::choose(WorkHabitsChoice choice, QString label,
                                                 bool confirm)
{
    // The page can be popped during either wait below, so the guard is tested after each co_await
    // before a member is used.
    QPointer guard(this);
    if (confirm) {
        QString warning;
        if (choice == WorkHabitsChoice::off)
            warning = workHabitsText(m_lang, QStringLiteral("confirmOff"));
        else if (choice == WorkHabitsChoice::deleteAll)
            warning = workHabitsText(m_lang, QStringLiteral("confirmDelete"));
        QCoro::Task<bool> asked = confirmHabitsChoice(this, m_lang, label, warning);
        const bool confirmed = co_await std::move(asked);
        if (!guard || !confirmed)
            co_return;
    }
    // Read after the confirmation, because the consent may have gone while the question was open.
    QPointer<WorkHabitsConsent> consent = m_consent;
    if (!consent)
        co_return;
    m_error = false;
    // Takes an earlier error off the screen before the new attempt starts.
    rebuild();
    // Passes the ticket from the page's construction, not a fresh one, so a choice confirmed after
    // a change of account is still marked with the account it was made for.
    QCoro::Task<bool> pending = consent->choose(choice, m_account);
    const bool taken = co_await std::move(pending);
    if (!guard)
        co_return;
    if (!taken) {
        m_error = true;
        rebuild();
    }
}
