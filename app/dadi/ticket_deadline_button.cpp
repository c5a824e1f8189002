/*
 * Lets a user change a work order's due date through a button and a dialog that posts to one
 * endpoint in two steps, prepare and save. Prepare brings back the editor's name, the current
 * date, an edit token and a version; save returns the token and version with the chosen date. If a
 * badge is required, a QR scan comes before prepare. The dialog's state lives in a few fields that
 * refresh() writes into the widgets. Coroutines hold a QPointer to their object, because it may be
 * destroyed while they wait. A successful save makes the button run its change callback.
 */
#include "dadi/ticket_deadline_button.h"
#include "core/json_read.h"

#include "core/detach.h"
#include "core/error_hook.h"
#include "dadi/dadi_scan_page.h"
#include "dadi/dadi_type.h"
#include "dadi/model/dadi_api.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr QColor kDeadlineInk = KRole::kAccentStrong;

} // namespace

DadiTicketDeadlineButton::DadiTicketDeadlineButton(DadiApi &api, DadiS texts, qint64 ticketId,
                                                   kjson::Object editor, QString label,
                                                   bool iconOnly, Changed onChanged,
                                                   QWidget *parent)
    : QWidget(parent), m_api(api), m_texts(std::move(texts)), m_ticketId(ticketId),
      m_editor(area::dadi::DadiDeadlineEditor::fromJson(editor)), m_label(std::move(label)),
      m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("dadi-deadline"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // When the editor does not apply to this ticket, the widget stays hidden and no button is
    // created or connected. openDialog() uses `m_button` without a test, so it must not be called
    // on such a widget.
    if (!m_editor.shows(m_ticketId)) {
        hide();
        return;
    }
    // The copy is optional, and a missing key reads as an empty string, so both cases lead to the
    // same fallbacks below.
    const QString action =
        m_editor.copy ? m_editor.copy->value(QStringLiteral("edit_action")) : QString();
    if (iconOnly) {
        auto *tool = new QToolButton(this);
        tool->setIcon(KIcons::named(QStringLiteral("edit"), kDeadlineInk));
        tool->setAutoRaise(true);
        const QString tip = action.isEmpty() ? m_texts.due() : action;
        // Qt tooltips switch to rich text when the string looks like markup, so the text is
        // escaped here. The accessible name is not rendered as markup and takes the text as it is.
        tool->setToolTip(tip.toHtmlEscaped());
        tool->setAccessibleName(tip);
        m_button = tool;
    } else {
        // The caption is the first of these that is not empty: the edit action, the dialog's
        // title, the built-in word for the due date.
        QString text = action;
        if (text.isEmpty())
            text = m_editor.copy ? m_editor.copy->value(QStringLiteral("modal_title")) : QString();
        if (text.isEmpty())
            text = m_texts.due();
        auto *push = new QPushButton(KIcons::named(QStringLiteral("calendar_month"), kDeadlineInk),
                                     text, this);
        push->setStyleSheet(
            QStringLiteral(
                "QPushButton { background: white; color: " KCSS_ACCENT_STRONG
                "; border: 1px solid " KCSS_ACCENT_LINE_STRONG "; "
                "border-radius: 8px; min-height: 28px; max-height: 28px; padding: 0 10px; "
                "font-size: %1px; font-weight: bold; }\n"
                "QPushButton:hover { background: " KCSS_ACCENT_SOFT "; }")
                .arg(dadi_type::kTicketDeadlineButtonPushCssPx));
        m_button = push;
    }
    m_button->setObjectName(QStringLiteral("dadi-deadline-button"));
    m_button->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_button);
    // The click handler cannot wait for a coroutine, so the task is detached and runs on by
    // itself.
    connect(m_button, &QAbstractButton::clicked, this,
            [this] { kDetach(openDialog(), QStringLiteral("changing a work order's deadline")); });
}

DadiTicketDeadlineButton::~DadiTicketDeadlineButton() = default;

QCoro::Task<void> DadiTicketDeadlineButton::openDialog()
{
    // From here until the dialog has closed and the change callback has finished, further calls
    // return at once, so one button cannot stack two dialogs.
    if (m_opening)
        co_return;
    // The screen may be rebuilt while the dialog is open, which destroys this button. After each
    // wait, members are reached only through this pointer once it has been tested.
    QPointer<DadiTicketDeadlineButton> self(this);
    m_opening = true;
    m_button->setEnabled(false);
    try {
        QCoro::Task<bool> showing =
            DadiTicketDeadlineDialog::open(this, m_api, m_texts, m_ticketId, m_label, m_editor);
        const bool saved = co_await std::move(showing);
        // The callback runs only after a successful save, and only if one was given. It is
        // awaited, so the button stays disabled until the callback's work is done.
        if (saved && self && self->m_onChanged) {
            QCoro::Task<void> changing = self->m_onChanged();
            co_await std::move(changing);
        }
    } catch (...) {
        // Catching here lets control reach the reset below. An escaping exception would leave
        // `m_opening` set and the button disabled for good.
        KErrorHook::report(QStringLiteral("changing a work order's deadline"),
                           std::current_exception());
    }
    // Tested again because the change callback may itself have led to the button's removal.
    if (!self)
        co_return;
    self->m_opening = false;
    self->m_button->setEnabled(true);
}

// The deadline dialog ------------------------------------------------------------------------

namespace {

constexpr char kDeadlinePath[] = "/api/mobile/v1/ticket_deadline.php";
// These two days limit the calendar and also decide whether a stored date can be its starting
// selection.
const QDate kFirstDay(1972, 1, 1);
const QDate kLastDay(2200, 12, 31);

// The button comes back without a caption; the caller or refresh() sets it. An empty icon name
// means no icon.
QPushButton *filledButton(const QString &objectName, const QString &icon, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    if (!icon.isEmpty())
        button->setIcon(KIcons::named(icon, Qt::white));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background: " KCSS_ACCENT_STRONG
                                         "; color: white; border: none; border-radius: 8px; "
                                         "min-height: 36px; padding: 0 16px; font-weight: bold; }\n"
                                         "QPushButton:disabled { background: " KCSS_BORDER_STRONG
                                         "; color: " KCSS_SURFACE_SUBTLE "; }"));
    return button;
}

QPushButton *textButton(const QString &objectName, const QString &icon, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    if (!icon.isEmpty())
        button->setIcon(KIcons::named(icon, kDeadlineInk));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background: transparent; color: " KCSS_ACCENT_STRONG "; border: none; "
        "min-height: 36px; padding: 0 10px; font-weight: bold; }\n"
        "QPushButton:disabled { color: " KCSS_TEXT_FAINT "; }"));
    return button;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: " KCSS_BORDER ";"));
    return line;
}

// Plain text format makes markup in server or ticket text appear as typed characters instead of
// being rendered. The label starts empty and gets its text from the constructor or from refresh().
QLabel *plainLabel(const QString &objectName, qreal px, QFont::Weight weight, QColor color,
                   QWidget *parent)
{
    auto *label = new KKitLabel(QString(), px, weight, color, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Builds the widgets for both states, before and after a successful prepare. Which of the two
// boxes is visible is left to refresh().
DadiTicketDeadlineDialog::DadiTicketDeadlineDialog(DadiApi &api, DadiS texts, qint64 ticketId,
                                                   QString label,
                                                   area::dadi::DadiDeadlineEditor editor,
                                                   QWidget *parent)
    : QWidget(parent), m_api(api), m_texts(std::move(texts)), m_ticketId(ticketId),
      m_label(std::move(label)), m_editor(std::move(editor))
{
    setObjectName(QStringLiteral("dadi-deadline-dialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(20, 14, 10, 10);
    titleRow->setSpacing(10);
    auto *icon = new QLabel(this);
    icon->setPixmap(KIcons::named(QStringLiteral("calendar_month"), kDeadlineInk).pixmap(22, 22));
    titleRow->addWidget(icon);
    m_title =
        plainLabel(QStringLiteral("dadi-deadline-title"), dadi_type::kTicketDeadlineButtonTitlePx,
                   QFont::Bold, KRole::kFloorBarText, this);
    titleRow->addWidget(m_title, 1);
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("dadi-deadline-close"));
    m_close->setIcon(KIcons::named(QStringLiteral("close"), KRole::kTextSecondary));
    m_close->setAutoRaise(true);
    connect(m_close, &QToolButton::clicked, this, [this] { finish(false); });
    titleRow->addWidget(m_close);
    column->addLayout(titleRow);
    column->addWidget(divider(this));
    m_progress = KLoading::bar(this, 3);
    m_progress->setObjectName(QStringLiteral("dadi-deadline-progress"));
    column->addWidget(m_progress);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("dadi-deadline-body"));
    auto *inner = new QVBoxLayout(body);
    inner->setContentsMargins(20, 16, 20, 16);
    inner->setSpacing(10);
    auto *name =
        plainLabel(QStringLiteral("dadi-deadline-ticket"), dadi_type::kTicketDeadlineButtonNamePx,
                   QFont::Bold, KRole::kFloorBarText, body);
    name->setText(m_label);
    inner->addWidget(name);
    m_errorLabel = plainLabel(QStringLiteral("dadi-deadline-error"),
                              dadi_type::kTicketDeadlineButtonErrorLabelPx, QFont::Normal,
                              KRole::kDanger, body);
    inner->addWidget(m_errorLabel);

    // Shown while there is no prepared edit: at the start, after a failed prepare, and again when
    // a refused save has discarded the prepared data.
    m_unprepared = new QWidget(body);
    auto *unpreparedColumn = new QVBoxLayout(m_unprepared);
    unpreparedColumn->setContentsMargins(0, 0, 0, 0);
    unpreparedColumn->setSpacing(10);
    m_badgeHint = plainLabel(QStringLiteral("dadi-deadline-badge-hint"),
                             dadi_type::kTicketDeadlineButtonBadgeHintPx, QFont::Normal,
                             KRole::kTextSecondary, m_unprepared);
    unpreparedColumn->addWidget(m_badgeHint);
    m_identify = filledButton(QStringLiteral("dadi-deadline-identify"),
                              badgeCase() ? QStringLiteral("qr_code") : QString(), m_unprepared);
    // One button serves two cases. With a badge it starts the scan. Without one it repeats a
    // failed prepare, since open() has already started the first attempt.
    connect(m_identify, &QPushButton::clicked, this, [this] {
        if (badgeCase())
            kDetach(identify(), QStringLiteral("identifying for a deadline change"));
        else
            kDetach(prepare(), QStringLiteral("preparing a deadline change"));
    });
    unpreparedColumn->addWidget(m_identify, 0, Qt::AlignLeft);
    inner->addWidget(m_unprepared);

    // Holds the controls that need a prepared edit; it is hidden until `m_prepared` has a value.
    m_preparedBox = new QWidget(body);
    auto *preparedColumn = new QVBoxLayout(m_preparedBox);
    preparedColumn->setContentsMargins(0, 0, 0, 0);
    preparedColumn->setSpacing(KTheme::kSpaceS);
    m_editorName = plainLabel(QStringLiteral("dadi-deadline-editor"),
                              dadi_type::kTicketDeadlineButtonEditorNamePx, QFont::Normal,
                              KRole::kTextMuted, m_preparedBox);
    preparedColumn->addWidget(m_editorName);
    m_field =
        plainLabel(QStringLiteral("dadi-deadline-field"), dadi_type::kTicketDeadlineButtonFieldPx,
                   QFont::DemiBold, KRole::kTextBody, m_preparedBox);
    preparedColumn->addWidget(m_field);
    auto *dateRow = new QHBoxLayout;
    dateRow->setSpacing(KTheme::kSpaceS);
    m_date = new QPushButton(KIcons::named(QStringLiteral("calendar_month"), kDeadlineInk),
                             QString(), m_preparedBox);
    m_date->setObjectName(QStringLiteral("dadi-deadline-date"));
    m_date->setCursor(Qt::PointingHandCursor);
    m_date->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: " KCSS_FLOOR_BAR_TEXT
                       "; border: 1px solid " KCSS_BORDER_STRONG "; "
                       "border-radius: 8px; min-height: 36px; padding: 0 12px; font-size: %1px; }\n"
                       "QPushButton:disabled { color: " KCSS_TEXT_FAINT "; }")
            .arg(dadi_type::kTicketDeadlineButtonDateCssPx));
    connect(m_date, &QPushButton::clicked, this,
            [this] { kDetach(pickDate(), QStringLiteral("picking a deadline")); });
    dateRow->addWidget(m_date);
    m_clear = textButton(QStringLiteral("dadi-deadline-clear"), QStringLiteral("event_busy"),
                         m_preparedBox);
    connect(m_clear, &QPushButton::clicked, this, [this] { clearDate(); });
    dateRow->addWidget(m_clear);
    dateRow->addStretch(1);
    preparedColumn->addLayout(dateRow);
    m_hint =
        plainLabel(QStringLiteral("dadi-deadline-hint"), dadi_type::kTicketDeadlineButtonHintPx,
                   QFont::Normal, KRole::kTextMuted, m_preparedBox);
    preparedColumn->addWidget(m_hint);
    inner->addWidget(m_preparedBox);
    inner->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    column->addWidget(divider(this));
    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(16, 10, 16, 12);
    actions->setSpacing(KTheme::kSpaceS);
    actions->addStretch(1);
    m_cancel = textButton(QStringLiteral("dadi-deadline-cancel"), QString(), this);
    connect(m_cancel, &QPushButton::clicked, this, [this] { finish(false); });
    actions->addWidget(m_cancel);
    m_save = filledButton(QStringLiteral("dadi-deadline-save"), QStringLiteral("check"), this);
    connect(m_save, &QPushButton::clicked, this,
            [this] { kDetach(save(), QStringLiteral("saving a deadline")); });
    actions->addWidget(m_save);
    column->addLayout(actions);
    // Must stay last, because refresh() writes to nearly every widget created above.
    refresh();
}

DadiTicketDeadlineDialog::~DadiTicketDeadlineDialog() = default;

QCoro::Task<bool> DadiTicketDeadlineDialog::open(QWidget *context, DadiApi &api, DadiS texts,
                                                 qint64 ticketId, QString label,
                                                 area::dadi::DadiDeadlineEditor editor)
{
    // The dialog is created without a parent and is handed to the overlay host below.
    auto *dialog = new DadiTicketDeadlineDialog(api, std::move(texts), ticketId, std::move(label),
                                                std::move(editor));
    KOverlayOptions options;
    // With both ways of dismissal off, the user leaves through the close or cancel button. Both
    // are disabled while a request runs, so a pending save is not abandoned by a stray tap
    // outside.
    options.barrierDismissible = false;
    options.backDismissible = false;
    options.maxWidth = 460;
    options.objectName = QStringLiteral("dadi-deadline-surface");
    // Without a badge there is nothing to ask first, so preparing starts at once. A QCoro task
    // runs up to its first suspension when called, so the dialog is already in its busy state when
    // it is shown.
    if (!dialog->badgeCase())
        kDetach(dialog->prepare(), QStringLiteral("preparing a deadline change"));
    QCoro::Task<std::optional<QVariant>> showing =
        KOverlayHost::of(context)->showDialog(dialog, options);
    const std::optional<QVariant> result = co_await std::move(showing);
    // Closing without a result counts as not saved.
    co_return result && result->toBool();
}

bool DadiTicketDeadlineDialog::badgeCase() const
{
    return m_editor.requiresBadge;
}

// Finds a caption by its short key, first in the server's copy and then among the built-in texts.
// Keys that neither knows give an empty string, which refresh() uses to hide the two hints.
QString DadiTicketDeadlineDialog::text(const QString &key) const
{
    // The prepared reply's copy replaces the editor's copy as a whole. A key missing from it goes
    // straight to the built-in texts and is not looked up in the editor's copy.
    const QHash<QString, QString> *copy =
        m_prepared && m_prepared->copy ? &*m_prepared->copy : nullptr;
    if (!copy && m_editor.copy)
        copy = &*m_editor.copy;
    // Maps the short keys used here to the server's names. Other keys pass unchanged: "title" is
    // looked up as "modal_title", but "save" as "save".
    static const QHash<QString, QString> renamed{
        {QStringLiteral("title"), QStringLiteral("modal_title")},
        {QStringLiteral("field"), QStringLiteral("field_label")},
        {QStringLiteral("edit"), QStringLiteral("edit_action")},
        {QStringLiteral("no_due"), QStringLiteral("no_due_date")}};
    if (copy) {
        const auto found = copy->constFind(renamed.value(key, key));
        // An entry that exists is returned even if it is empty, so the server can blank a text on
        // purpose.
        if (found != copy->constEnd())
            return *found;
    }
    if (key == u"title" || key == u"field" || key == u"edit")
        return m_texts.due();
    if (key == u"no_due")
        return QStringLiteral("—");
    if (key == u"save") {
        const QString &lang = m_texts.lang();
        if (lang == u"jp")
            return QStringLiteral("保存");
        if (lang == u"pt")
            return QStringLiteral("Salvar");
        if (lang == u"tl")
            return QStringLiteral("I-save");
        return QStringLiteral("Save");
    }
    if (key == u"cancel")
        return m_texts.cancel();
    if (key == u"identify")
        return m_texts.scanQr();
    return {};
}

// Chooses the day the calendar opens on. Text that does not parse as a date is tried as a date
// with time. Empty, unreadable or out-of-range values give today: "1970-01-01" is valid but lies
// before `kFirstDay`, so the calendar opens on the current day.
QDate DadiTicketDeadlineDialog::initialPickerDate(const QString &due)
{
    QDate day = QDate::fromString(due.trimmed(), Qt::ISODate);
    if (!day.isValid())
        day = QDateTime::fromString(due.trimmed(), Qt::ISODate).date();
    if (!day.isValid() || day < kFirstDay || day > kLastDay)
        return QDate::currentDate();
    return day;
}

void DadiTicketDeadlineDialog::finish(bool saved)
{
    // Only the first call closes the overlay. Later calls do nothing, and coroutines still waiting
    // find `m_closed` set and drop their replies.
    if (m_closed)
        return;
    m_closed = true;
    // This value becomes the result that open() awaits and returns as its bool.
    KOverlayHost::close(this, QVariant(saved));
}

// Copies the state fields into the widgets and changes none of those fields, so it can be called
// as often as needed. Callers first set `m_busy`, `m_error`, `m_due` and `m_prepared` and then
// call it; a change without this call stays invisible.
void DadiTicketDeadlineDialog::refresh()
{
    const bool isPrepared = m_prepared.has_value();
    m_title->setText(text(QStringLiteral("title")));
    m_close->setToolTip(text(QStringLiteral("cancel")).toHtmlEscaped());
    m_close->setEnabled(!m_busy);
    m_progress->setVisible(m_busy);
    m_errorLabel->setText(m_error);
    m_errorLabel->setVisible(!m_error.isEmpty());

    m_unprepared->setVisible(!isPrepared);
    m_badgeHint->setText(text(QStringLiteral("badge_hint")));
    m_badgeHint->setVisible(badgeCase() && !m_badgeHint->text().isEmpty());
    // Without a badge this button is only useful after a failed prepare, hence the retry caption.
    m_identify->setText(badgeCase() ? text(QStringLiteral("identify")) : m_texts.retry());
    m_identify->setEnabled(!m_busy);

    m_preparedBox->setVisible(isPrepared);
    m_editorName->setText(isPrepared ? m_prepared->editorName : QString());
    m_editorName->setVisible(!m_editorName->text().isEmpty());
    m_field->setText(text(QStringLiteral("field")));
    // An empty `m_due` means no deadline and is shown as the "no_due" text, a dash by default.
    m_date->setText(kPlainButtonText(m_due.isEmpty() ? text(QStringLiteral("no_due")) : m_due));
    m_date->setEnabled(!m_busy);
    m_clear->setText(kPlainButtonText(text(QStringLiteral("clear"))));
    m_clear->setEnabled(!m_busy);
    m_hint->setText(text(QStringLiteral("hint")));
    m_hint->setVisible(!m_hint->text().isEmpty());

    m_cancel->setText(kPlainButtonText(text(QStringLiteral("cancel"))));
    m_cancel->setEnabled(!m_busy);
    m_save->setText(kPlainButtonText(text(QStringLiteral("save"))));
    // Saving needs the token and version from a prepared reply, so the button stays disabled
    // without one.
    m_save->setEnabled(!m_busy && isPrepared);
}

// Asks the server for an edit and fills `m_prepared` and `m_due` from its answer. The scanned
// badge is sent along only in the badge case.
QCoro::Task<void> DadiTicketDeadlineDialog::prepare(std::optional<QString> badge)
{
    // `m_busy` is shared with save(), so at most one request of this dialog is under way at a
    // time.
    if (m_busy || m_closed)
        co_return;
    QPointer<DadiTicketDeadlineDialog> self(this);
    m_busy = true;
    m_error.clear();
    // Redraws before the request so that the progress bar appears, the old error goes away and the
    // buttons are disabled during the wait.
    refresh();
    DadiPairs fields{{QStringLiteral("action"), QStringLiteral("prepare")},
                     {QStringLiteral("ticket_id"), QString::number(m_ticketId)}};
    if (badge)
        fields.append({QStringLiteral("qr_payload"), *badge});
    std::optional<DadiFormReply> reply; // none: the call failed (connection, time-out, 5xx)
    try {
        QCoro::Task<DadiFormReply> posting =
            m_api.postForm(QString::fromLatin1(kDeadlinePath), fields);
        reply = co_await std::move(posting);
    } catch (...) {
    }
    // A closed or destroyed dialog needs no update. The pointer is tested first because reading
    // `m_closed` of a destroyed object would be invalid.
    if (!self || self->m_closed)
        co_return;
    // The body is parsed whatever the HTTP status, so a refusal can still supply its own error
    // text. Without a reply there is no answer, and the general error text is used.
    const std::optional<area::dadi::DadiDeadlineReply> answer =
        reply ? std::optional(area::dadi::DadiDeadlineReply::fromJson(reply->body)) : std::nullopt;
    if (answer && answer->ok) {
        // The server's current date becomes the starting choice and replaces whatever `m_due` held
        // from an earlier attempt.
        m_prepared = answer;
        m_due = answer->dueDate;
    } else if (answer) {
        m_error = answer->error;
        if (m_error.isEmpty())
            m_error = m_texts.loadError();
    } else {
        m_error = m_texts.loadError();
    }
    // Cleared before refresh(), which would otherwise draw the controls as disabled again.
    m_busy = false;
    refresh();
}

QCoro::Task<void> DadiTicketDeadlineDialog::identify()
{
    // `m_busy` is tested but not set here. If it were set during the scan, prepare() would return
    // at once and the scanned code would be lost.
    if (m_busy || m_closed)
        co_return;
    QPointer<DadiTicketDeadlineDialog> self(this);
    QCoro::Task<std::optional<QString>> scanning =
        scanQr(QPointer<QWidget>(this), m_texts, text(QStringLiteral("identify")));
    const std::optional<QString> code = co_await std::move(scanning);
    // A scan that ends without a code leaves the dialog as it was, with no error shown.
    if (!code || !self || self->m_closed)
        co_return;
    QCoro::Task<void> preparing = self->prepare(*code);
    co_await std::move(preparing);
}

// Stores the chosen day for display and for a later save; nothing is sent yet. An invalid date
// leaves the previous choice in place.
void DadiTicketDeadlineDialog::setPicked(QDate day)
{
    if (!day.isValid() || m_closed)
        return;
    // Fixed widths with zero padding give the ISO form whatever the locale: 7 March 2025 becomes
    // "2025-03-07". initialPickerDate() can read this text back when the picker is opened again.
    m_due = QStringLiteral("%1-%2-%3")
                .arg(day.year(), 4, 10, QLatin1Char('0'))
                .arg(day.month(), 2, 10, QLatin1Char('0'))
                .arg(day.day(), 2, 10, QLatin1Char('0'));
    m_error.clear();
    refresh();
}

// Opens a calendar in a second overlay above this dialog and waits for a day. `m_busy` stays
// unset, since no request is running.
QCoro::Task<void> DadiTicketDeadlineDialog::pickDate()
{
    if (m_busy || m_closed || !m_prepared)
        co_return;
    QPointer<DadiTicketDeadlineDialog> self(this);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dadi-deadline-picker"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 10);
    auto *calendar = new QCalendarWidget(content);
    calendar->setObjectName(QStringLiteral("dadi-deadline-calendar"));
    // The starting day comes from initialPickerDate(), which keeps to the same two limits unless
    // it falls back to today.
    calendar->setDateRange(kFirstDay, kLastDay);
    calendar->setSelectedDate(initialPickerDate(m_due));
    calendar->setGridVisible(false);
    column->addWidget(calendar);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *cancel = textButton(QStringLiteral("dadi-deadline-picker-cancel"), QString(), content);
    cancel->setText(m_texts.cancel());
    // The picker's content is the context of its own connections, so they end together with the
    // picker.
    connect(cancel, &QPushButton::clicked, content,
            [content] { KOverlayHost::close(content, std::nullopt); });
    row->addWidget(cancel);
    auto *ok = filledButton(QStringLiteral("dadi-deadline-picker-ok"), QString(), content);
    ok->setText(QStringLiteral("OK"));
    connect(ok, &QPushButton::clicked, content, [content, calendar] {
        KOverlayHost::close(content, QVariant(calendar->selectedDate()));
    });
    // A day activated in the calendar, by a double click or the Enter key, closes the picker at
    // once with that day, without the OK button.
    connect(calendar, &QCalendarWidget::activated, content,
            [content](QDate day) { KOverlayHost::close(content, QVariant(day)); });
    row->addWidget(ok);
    column->addLayout(row);
    KOverlayOptions options;
    options.maxWidth = 380;
    options.objectName = QStringLiteral("dadi-deadline-picker-surface");
    QCoro::Task<std::optional<QVariant>> showing =
        KOverlayHost::of(this)->showDialog(content, options);
    const std::optional<QVariant> picked = co_await std::move(showing);
    // Leaving the picker without a choice gives no value and keeps the current `m_due`.
    if (!picked || !self || self->m_closed)
        co_return;
    self->setPicked(picked->toDate());
}

// Empties only the local choice. The server learns of it when save() posts an empty `due_date`.
void DadiTicketDeadlineDialog::clearDate()
{
    if (m_busy || m_closed)
        return;
    m_due.clear();
    m_error.clear();
    refresh();
}

// Sends the chosen date with the token and version from prepare. Success closes the dialog with a
// true result; any other outcome keeps it open with an error.
QCoro::Task<void> DadiTicketDeadlineDialog::save()
{
    if (m_busy || m_closed || !m_prepared)
        co_return;
    QPointer<DadiTicketDeadlineDialog> self(this);
    m_busy = true;
    m_error.clear();
    refresh();
    // The values are gathered before the wait. While `m_busy` is set, the date controls are
    // disabled and prepare() returns early, so what is sent matches what is shown.
    const DadiPairs fields{{QStringLiteral("action"), QStringLiteral("save")},
                           {QStringLiteral("ticket_id"), QString::number(m_ticketId)},
                           {QStringLiteral("edit_token"), m_prepared->editToken},
                           {QStringLiteral("version"), m_prepared->version},
                           {QStringLiteral("due_date"), m_due}};
    std::optional<DadiFormReply> reply;
    try {
        QCoro::Task<DadiFormReply> posting =
            m_api.postForm(QString::fromLatin1(kDeadlinePath), fields);
        reply = co_await std::move(posting);
    } catch (...) {
    }
    if (!self || self->m_closed)
        co_return;
    // Cleared before the branches, so both error paths end in a usable dialog once refresh() runs.
    m_busy = false;
    const std::optional<area::dadi::DadiDeadlineReply> answer =
        reply ? std::optional(area::dadi::DadiDeadlineReply::fromJson(reply->body)) : std::nullopt;
    if (answer && answer->ok) {
        finish(true);
        co_return;
    }
    if (answer) {
        m_error = answer->error;
        if (m_error.isEmpty())
            m_error = m_texts.loadError();
        // After 403 or 409 the prepared data is dropped, so the dialog returns to its first box
        // and a new prepare must fetch another token and version. Other refusals, such as a 422,
        // keep the data and the chosen date, and the user can correct it and save again. A status
        // is present here because an answer exists only with a reply.
        if (reply->status == 403 || reply->status == 409)
            m_prepared.reset();
    } else {
        // The call itself failed, so the prepared data is kept and the user can press save again
        // with the same token, version and date.
        m_error = m_texts.loadError();
    }
    refresh();
}
