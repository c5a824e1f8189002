/*
 * Fetches the attendance management meta, posts actions to the management endpoint, and builds the
 * buttons, dialogs and picker fields that the administration forms share. Loading and posting use
 * the same URL, and both turn a failed request into an empty result instead of letting the
 * exception out, so callers test the result. In the fields a click or key starts pick, which
 * awaits a picker and hands its result to choose; choose stores it through setValue and then emits
 * changed. Code that touches a widget after an await checks a QPointer first, because the widget
 * may have been destroyed in the meantime.
 */
#include "screens/attendance_admin/att_manage.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "screens/attendance_admin/attendance_admin_palette.h"
#include "screens/attendance_admin/attendance_admin_type.h"
#include "screens/attendance_admin/model/endpoints.h"
#include "ui/kit/confirm.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace att_manage {

// The limit counts UTF-16 units, as QString::size does. The two sizes are pixels: kFieldHeight is
// a lower bound that larger text can exceed, while kMark is the fixed side of the square icon.
constexpr int kReasonLimit = 2000;
constexpr int kFieldHeight = 44;
constexpr int kMark = 18;

// The arg calls must keep their order, since each fills the lowest numbered places still open: %1
// to %4, then %5, %6 to %8, %9 and %10, and last %11. A new place in the sheet therefore needs its
// value at the matching point of the chain. A fill equal to kSurface marks an outlined button and
// hovers in kFilterActive; any other fill hovers in a darker shade of itself.
QString buttonSheet(const QString &name, const QColor &fill, const QColor &ink, int minHeight,
                    const QColor &border)
{
    return QStringLiteral("QPushButton#%1 { background: %2; color: %3; border: 1px solid %4; "
                          "border-radius: 8px; padding: 0 14px; min-height: %5px; "
                          "font-size: %11px; font-weight: 700; }"
                          "QPushButton#%1:hover { background: %6; }"
                          "QPushButton#%1:checked { background: %9; color: %10; "
                          "border-color: %10; }"
                          "QPushButton#%1:disabled { background: %7; color: %8; "
                          "border-color: %7; }")
        .arg(name, fill.name(), ink.name(), border.name())
        .arg(minHeight)
        .arg(fill == aapal::kSurface ? aapal::kFilterActive.name() : fill.darker(110).name(),
             aapal::kDisabled.bg.name(), aapal::kDisabled.fg.name())
        .arg(aapal::kFilterActive.name(), aapal::kBlue.name())
        .arg(attendance_admin_type::kManageButtonCssPx);
}

/// Gives `button` a name of its own when it has none, so that its sheet reaches it alone.
QString ensureName(QPushButton *button)
{
    // The counter is shared by all buttons and only grows, so generated names do not repeat:
    // att-button-1, att-button-2 and so on. It has no lock, which fits widgets living on the UI
    // thread.
    static int counter = 0;
    if (button->objectName().isEmpty())
        button->setObjectName(QStringLiteral("att-button-%1").arg(++counter));
    return button->objectName();
}

/// The kit's question dialog as the attendance screens show it.
KConfirmLook dialogLook()
{
    KConfirmLook look;
    look.dialogName = QStringLiteral("attendance-confirm");
    look.scrimName.clear();
    look.contentName.clear();
    look.titleName = QStringLiteral("attendance-confirm-title");
    look.messageName = QStringLiteral("attendance-dialog-message");
    look.scrollName.clear();
    look.cancelName = QStringLiteral("attendance-confirm-cancel");
    look.okName = QStringLiteral("attendance-confirm-ok");
    look.spacing = KTheme::kSpaceM;
    look.ink = aapal::kInk;
    look.messageSize = 14.5;
    look.messageSelectable = false;
    look.messageMaxHeight = 320;
    // The confirm button comes from fillButton, so it gets the same sheet, height and colours as
    // the filled buttons of the forms. The icon is left empty.
    look.okButton = [](const QString &label, const QColor &fill) {
        return attmanage::fillButton(label, QIcon(), fill);
    };
    return look;
}

/// The message of a dialog: plain text, wrapped, scrollable when long.
QWidget *messageView(const QString &message)
{
    return kConfirmMessage(message, dialogLook());
}

// Returns the content widget without a parent and sets `column` to its layout, so the caller fills
// the column and then passes the widget on to an overlay host.
QWidget *dialogFrame(QVBoxLayout *&column)
{
    auto *content = new QWidget;
    column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceXl, KTheme::kSpaceXl,
                               KTheme::kSpaceL);
    column->setSpacing(KTheme::kSpaceM);
    return content;
}

} // namespace att_manage

namespace am = att_manage;

// ---- KAttManage

KAttManage::KAttManage(kjson::Object meta) : m_meta(AttendanceManageMeta::fromJson(meta)) {}

// A failed request and an answer that forbids managing both end as a null pointer, so the caller
// cannot tell them apart and needs only one test. A non-null result therefore implies canManage().
QCoro::Task<std::shared_ptr<const KAttManage>> KAttManage::load()
{
    kjson::Object query;
    query["op"] = "meta";
    kjson::Object answer;
    try {
        const QString url = area::attendance_admin::endpoints::kAttendanceManagePage.url();
        QCoro::Task<kjson::Object> request = KApi::instance().get(url, std::move(query));
        answer = co_await std::move(request);
    } catch (...) {
        co_return std::shared_ptr<const KAttManage>();
    }
    auto meta = std::make_shared<const KAttManage>(std::move(answer));
    if (!meta->canManage())
        co_return std::shared_ptr<const KAttManage>();
    co_return meta;
}

QString KAttManage::t(const QString &key) const
{
    // value() gives an empty string for an absent key, so this one test covers both a missing text
    // and one sent empty.
    const QString text = m_meta.texts.value(key);
    return text.isEmpty() ? key : text;
}

QString KAttManage::web(const QString &kind) const
{
    return m_meta.web.value(kind);
}

bool KAttManage::hasManagedRequest(const QString &kind) const
{
    return m_meta.managedRequestTypes.contains(kind);
}

// ---- readers

std::optional<attmanage::ClockTime> attmanage::parseTime(const QString &text)
{
    // Only the start is anchored and the minutes need two digits: "9:05:30" reads as 9 and 5,
    // while "9:5" gives none. Ranges are not checked, so "25:99" yields 25 and 99 and the caller
    // has to reject it.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2}):(\\d{2})"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return ClockTime{match.captured(1).toInt(), match.captured(2).toInt()};
}

// Pads with zeros but never cuts: 9 and 5 give "09:05", while an hour of 100 would keep its three
// digits.
QString attmanage::hhmm(int hour, int minute)
{
    return QStringLiteral("%1:%2")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'));
}

QCoro::Task<std::optional<kjson::Object>> attmanage::post(QWidget *context, kjson::Object body)
{
    // The request can outlast the form that started it. With the guard, a closed form (or a null
    // `context`) only loses the toast; the answer is still returned, because the server has
    // already replied.
    QPointer<QWidget> guard(context);
    try {
        const QString url = area::attendance_admin::endpoints::kAttendanceManagePage.url();
        QCoro::Task<kjson::Object> request =
            KApi::instance().post(url, kjson::Value(std::move(body)));
        kjson::Object answer = co_await std::move(request);
        if (guard)
            mdToast(guard, kjson::str(kjson::at(answer, "message")),
                    kjson::isTrue(kjson::at(answer, "board_required")));
        // Returned whatever `board_required` says: that flag only colours the toast, so a caller
        // that cares about it must read it from the answer.
        co_return answer;
    } catch (const KApiError &error) {
        if (guard)
            mdToast(guard, kFailureText(error), true);
    } catch (...) {
        if (guard)
            mdToast(guard, S::t(QStringLiteral("common_error")), true);
    }
    co_return std::nullopt;
}

// ---- styles

QWidget *attmanage::sectionLabel(const QString &text)
{
    auto *host = new QWidget;
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 10, 0, 5);
    auto *label = new KKitLabel(text, attendance_admin_type::kSectionLabelExtraBoldPx,
                                QFont::ExtraBold, aapal::kInk);
    // Plain text keeps characters such as < and & in a caption literal instead of letting the
    // label detect them as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    column->addWidget(label);
    return host;
}

// The name must exist before the sheet is built, because the sheet selects by object name. The
// border takes the fill colour, so no outline shows. An invalid `ink`, the default, becomes
// kOnFill. The height of 46 is given to both the widget and the sheet, and the two should change
// together.
QPushButton *attmanage::fillButton(const QString &text, const QIcon &icon, QColor fill, QColor ink)
{
    auto *button = new QPushButton(icon, text);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(46);
    const QColor fg = ink.isValid() ? ink : aapal::kOnFill;
    button->setProperty("fill", fill);
    const QString name = am::ensureName(button);
    button->setStyleSheet(am::buttonSheet(name, fill, fg, 46, fill));
    // The sheet is bound to the name: a name given later keeps it.
    QObject::connect(button, &QObject::objectNameChanged, button,
                     [button, fill, fg](const QString &renamed) {
                         button->setStyleSheet(am::buttonSheet(renamed, fill, fg, 46, fill));
                     });
    return button;
}

// Passing kSurface as the fill is what makes buttonSheet choose the outlined hover colour. As with
// fillButton, the sheet is built again on a rename, so callers may set their own object name
// afterwards, as askDeleteReason does with its filled button.
QPushButton *attmanage::outlineButton(const QString &text, const QIcon &icon, QColor ink)
{
    auto *button = new QPushButton(icon, text);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(44);
    const QColor fg = ink.isValid() ? ink : aapal::kInk;
    const QString name = am::ensureName(button);
    button->setStyleSheet(am::buttonSheet(name, aapal::kSurface, fg, 44, aapal::kFieldBorder));
    QObject::connect(button, &QObject::objectNameChanged, button, [button, fg](const QString &n) {
        button->setStyleSheet(am::buttonSheet(n, aapal::kSurface, fg, 44, aapal::kFieldBorder));
    });
    return button;
}

QPushButton *attmanage::textButton(const QString &text)
{
    auto *button = new QPushButton(text);
    // This button gets no sheet of its own; the dynamic property is the only thing here that marks
    // its style.
    button->setProperty("kind", QStringLiteral("text"));
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(44);
    return button;
}

// ---- dialogs

QCoro::Task<bool> attmanage::confirm(QWidget *context, QString message, QString cancel,
                                     QString confirmText, QColor fill, QString title)
{
    KConfirmAsk ask;
    ask.title = std::move(title);
    ask.message = std::move(message);
    ask.confirmLabel = std::move(confirmText);
    ask.confirmColor = fill.isValid() ? fill : aapal::kDark;
    ask.cancelLabel = std::move(cancel);
    ask.look = am::dialogLook();
    return kConfirmAsk(context, std::move(ask));
}

// The strings are taken by value because they then live in the coroutine frame and survive the
// wait. A context that is null or has no overlay host gives none, which the caller sees just like
// a cancelled dialog.
QCoro::Task<std::optional<QString>> attmanage::askDeleteReason(QWidget *context, QString message,
                                                               QString cancel, QString hint,
                                                               QString label, QString confirmText)
{
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return std::nullopt;
    QVBoxLayout *column = nullptr;
    QWidget *content = am::dialogFrame(column);
    column->addWidget(am::messageView(message));
    auto *caption = new KKitLabel(label + QStringLiteral(" *"),
                                  attendance_admin_type::kAskDeleteReasonCaptionBoldPx, QFont::Bold,
                                  aapal::kInk);
    caption->setTextFormat(Qt::PlainText);
    column->addWidget(caption);
    auto *reason = new QPlainTextEdit;
    reason->setObjectName(QStringLiteral("attendance-delete-reason"));
    reason->setPlaceholderText(hint);
    reason->setAccessibleName(label);
    reason->setTabChangesFocus(true);
    const int lineHeight = reason->fontMetrics().lineSpacing();
    // Room for three lines of text plus 18 px for the frame and margins: a line spacing of 17
    // gives 69 px.
    reason->setFixedHeight(lineHeight * 3 + 18);
    column->addWidget(reason);
    auto *counter = new KKitLabel(QStringLiteral("0/%1").arg(am::kReasonLimit),
                                  attendance_admin_type::kAskDeleteReasonCounterNormalPx,
                                  QFont::Normal, aapal::kMuted);
    counter->setObjectName(QStringLiteral("attendance-delete-counter"));
    counter->setAlignment(Qt::AlignRight);
    column->addWidget(counter);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(KTheme::kSpaceS);
    buttons->addStretch(1);
    QPushButton *no = textButton(cancel);
    no->setObjectName(QStringLiteral("attendance-delete-cancel"));
    // Closing with an invalid QVariant marks a cancel; the type test after the await turns it into
    // none. `content` is the connection's context, so the handler goes away with the dialog.
    QObject::connect(no, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, QVariant()); });
    buttons->addWidget(no);
    QPushButton *yes = fillButton(confirmText, QIcon(), aapal::kDanger);
    yes->setObjectName(QStringLiteral("attendance-delete-confirm"));
    yes->setEnabled(false);
    // Checks the trimmed text again before closing, so an empty reason cannot leave the dialog
    // even if the button's enabled state were changed elsewhere.
    QObject::connect(yes, &QPushButton::clicked, content, [content, reason] {
        const QString text = reason->toPlainText().trimmed();
        if (!text.isEmpty())
            KOverlayHost::close(content, QVariant(text));
    });
    buttons->addWidget(yes);
    column->addLayout(buttons);
    // Keeps the limit while typing or pasting: 2,500 pasted characters become the first 2,000 and
    // the counter reads 2000/2000. The counter measures the untrimmed text, whereas the button
    // looks at the trimmed one, so ten spaces count as 10 but leave it disabled.
    QObject::connect(reason, &QPlainTextEdit::textChanged, content, [reason, yes, counter] {
        QString text = reason->toPlainText();
        if (text.size() > am::kReasonLimit) {
            text.truncate(am::kReasonLimit);
            // setPlainText would emit textChanged and enter this handler again. The blocker lasts
            // only to the end of this block. Replacing the text also resets the cursor, hence the
            // move to the end.
            const QSignalBlocker quiet(reason);
            reason->setPlainText(text);
            reason->moveCursor(QTextCursor::End);
        }
        counter->setText(QStringLiteral("%1/%2").arg(text.size()).arg(am::kReasonLimit));
        yes->setEnabled(!text.trimmed().isEmpty());
    });

    KOverlayOptions options;
    options.maxWidth = 520;
    options.objectName = QStringLiteral("attendance-delete-dialog");
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(content, options);
    const std::optional<QVariant> result = co_await std::move(shown);
    // Dismissing gives no value and cancelling gives an invalid one. Only the confirm handler
    // closes with a string, so the returned reason is trimmed and not empty.
    if (!result || result->typeId() != QMetaType::QString)
        co_return std::nullopt;
    co_return result->toString();
}

// ---- pick fields

AttPickField::AttPickField(QWidget *parent) : QWidget(parent)
{
    // Focus by Tab as well as by click is needed for the key handling below and for the focused
    // border.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    KKitStyle::followTextScale(this);
}

// Does not emit changed, so an owner can load a value without hearing its own update back. The
// value is stored before shown() is called, because the subclasses derive their text from it.
void AttPickField::setValue(const QString &value)
{
    if (m_value == value)
        return;
    m_value = value;
    setAccessibleDescription(shown());
    update();
}

// The path for values chosen by the user. Picking the value already held emits nothing, so owners
// hear only of real changes.
void AttPickField::choose(const QString &value)
{
    if (m_value == value)
        return;
    setValue(value);
    emit changed(m_value);
}

// The width is measured from a full date, not from the current value, so the box keeps its size as
// values come and go. The height grows with the font: a text height of 30 gives 52, while small
// fonts stay at 44.
QSize AttPickField::sizeHint() const
{
    const QFontMetrics metrics(
        KKitStyle::font(attendance_admin_type::kAttPickFieldPx, QFont::Normal));
    return {metrics.horizontalAdvance(QStringLiteral("0000/00/00")) + 24 + am::kMark + 12,
            std::max(am::kFieldHeight, metrics.height() + 22)};
}

QSize AttPickField::minimumSizeHint() const
{
    return {80, sizeHint().height()};
}

// Shared by painting and click handling, so the drawn icon and its click area stay together. In a
// field of 150 by 44 the mark starts at x 120 and y 13.
QRect AttPickField::markRect() const
{
    return {width() - 12 - am::kMark, (height() - am::kMark) / 2, am::kMark, am::kMark};
}

void AttPickField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres a 1 px pen on the pixel grid and keeps the outline inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(hasFocus() ? aapal::kPrimary : aapal::kFieldBorder, hasFocus() ? 1.6 : 1));
    p.setBrush(isEnabled() ? aapal::kFieldFill : aapal::kDisabled.bg);
    p.drawRoundedRect(box, 8, 8);
    p.setFont(KKitStyle::font(attendance_admin_type::kAttPickFieldPx, QFont::Normal));
    p.setPen(m_value.isEmpty() ? aapal::kMuted : aapal::kInk);
    // Starts 12 px in and stops 4 px before the mark: at a width of 150 the text runs from 12 to
    // 116 and the mark begins at 120.
    const QRect text(12, 0, markRect().left() - 16, height());
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(shown(), Qt::ElideRight, text.width()));
    mark().paint(&p, markRect());
}

// Acts on release, so dragging off the field before letting go cancels the click. The clearing
// area is 6 px larger on each side than the mark, 30 px square in all. Where markClears() is
// false, a click on the mark opens the picker like the rest of the box.
void AttPickField::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    if (markClears() && markRect().adjusted(-6, -6, 6, 6).contains(event->position().toPoint())) {
        choose(QString());
        return;
    }
    kDetach(pick(), QStringLiteral("picking a value"));
}

void AttPickField::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        kDetach(pick(), QStringLiteral("picking a value"));
        return;
    // The keyboard counterpart of clicking a clearing mark. A field that does not clear passes the
    // key on to QWidget, which leaves it for the parent.
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (markClears()) {
            choose(QString());
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

AttTimeField::AttTimeField(QWidget *parent) : AttPickField(parent)
{
    // Done here and not in the base constructor, where the pure virtual shown() could not yet
    // reach this class.
    setAccessibleDescription(shown());
}

QString AttTimeField::shown() const
{
    return value().isEmpty() ? QStringLiteral("--:--") : value();
}

// Shows the cross under the same condition that makes markClears() true. The two must stay in
// step, or the icon would promise something the click does not do.
QIcon AttTimeField::mark() const
{
    return KIcons::named(value().isEmpty() ? QStringLiteral("schedule") : QStringLiteral("close"),
                         aapal::kMuted);
}

void AttTimeField::clear()
{
    choose(QString());
}

QCoro::Task<void> AttTimeField::pick()
{
    QPointer<AttTimeField> guard(this);
    // An unreadable time (or one beyond a day's hours) starts the picker at now.
    const std::optional<attmanage::ClockTime> start = attmanage::parseTime(value());
    const QTime initial = start ? QTime(start->hour, start->minute) : QTime();
    QCoro::Task<std::optional<QTime>> asking = kPickTime(this, initial);
    const std::optional<QTime> picked = co_await std::move(asking);
    // The guard comes first because everything after it uses `this`, which may have been destroyed
    // while the picker was open.
    if (!guard || !picked)
        co_return;
    choose(attmanage::hhmm(picked->hour(), picked->minute()));
}

AttDateField::AttDateField(QWidget *parent) : AttPickField(parent)
{
    setAccessibleDescription(shown());
}

QString AttDateField::shown() const
{
    // The copy is needed because replace() works in place; the stored value keeps its hyphens, so
    // "2024-03-09" is only displayed as "2024/03/09".
    return value().isEmpty() ? QStringLiteral("----/--/--") : QString(value()).replace(u'-', u'/');
}

QIcon AttDateField::mark() const
{
    return KIcons::named(QStringLiteral("calendar_today"), aapal::kMuted);
}

QCoro::Task<void> AttDateField::pick()
{
    QPointer<AttDateField> guard(this);
    KDatePickerOptions options;
    options.minimum = QDate(2020, 1, 1);
    options.maximum = QDate(2100, 1, 1);
    // Not a "YYYY-MM-DD" day: the picker opens on today.
    options.initial = QDate::fromString(value(), Qt::ISODate);
    QCoro::Task<std::optional<KDatePick>> asking = KDatePicker::pick(this, options);
    const std::optional<KDatePick> picked = co_await std::move(asking);
    if (!guard || !picked)
        co_return;
    // Stored in the form that the ISO parse above reads back, so the next pick opens on this day.
    choose(picked->date.toString(QStringLiteral("yyyy-MM-dd")));
}
