/*
 * Shows one attendance record in a dialog or bottom sheet and lets an administrator clock it out,
 * correct its worked total, mark a holiday-work day, delete it or open its edit page. The
 * constructor builds the widgets once from the record and the management meta. The changes made on
 * the sheet itself go through `act`, which posts the body and closes the sheet with true when an
 * answer comes. Typing a total runs a delayed preview beside this, which changes nothing but its
 * own line. `showAttendanceRecordSheet` opens the sheet and tells its caller whether something
 * changed.
 */
#include "screens/attendance_admin/record_sheet.h"
#include "core/json_read.h"
#include "screens/attendance_admin/att_records.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/timers.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/attendance_admin/attendance_admin_palette.h"
#include "screens/attendance_admin/attendance_admin_type.h"
#include "screens/attendance_admin/edit_record_page.h"
#include "screens/attendance_admin/model/endpoints.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace record_sheet {

constexpr int kDialogWidth = 620;
constexpr int kDialogHeight = 760;
// The window width from which the record opens as a dialog: 900 gives the dialog, 899 the bottom
// sheet.
constexpr int kDialogBreakpoint = 900;
constexpr int kTileWidth = 132;

KKitLabel *label(const QString &value, qreal px, QFont::Weight weight, const QColor &color,
                 bool wrap = true)
{
    auto *shown = new KKitLabel(value, px, weight, color);
    // Names, notes and places are free text, so they must not be read as markup.
    shown->setTextFormat(Qt::PlainText);
    shown->setWordWrap(wrap);
    return shown;
}

/// A figure tile: the caption (one line, cut) above the value.
QWidget *tile(const QString &name, const QString &caption, const QString &value,
              const QColor &color)
{
    auto *box = new QFrame;
    box->setObjectName(name);
    box->setFixedWidth(kTileWidth);
    // The style is bound to the object name. A bare QFrame rule would also draw its border around
    // the labels inside, since QLabel is a QFrame.
    box->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; "
                                      "border-radius: 10px; }")
                           .arg(name, KRole::kSurfaceSubtle.name(), aapal::kLine.name()));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(2);
    KKitLabel *top =
        label(caption, attendance_admin_type::kTileTopBoldPx, QFont::Bold, aapal::kMuted, false);
    // The cut has to be measured with the label's own font, so the label is made first. The room
    // is the tile less its side margins: 132 - 10 - 10 = 112 pixels.
    top->setText(top->fontMetrics().elidedText(caption, Qt::ElideRight, kTileWidth - 20));
    // The shown caption may be cut, so the tool tip carries all of it.
    top->setToolTip(caption.toHtmlEscaped());
    column->addWidget(top);
    KKitLabel *figure =
        label(value, attendance_admin_type::kTileFigureExtraBoldPx, QFont::ExtraBold, color, false);
    // The value gets a name derived from the tile's, so that it can be found on its own.
    figure->setObjectName(name + QStringLiteral("-value"));
    column->addWidget(figure);
    return box;
}

/// Every "%<n>$s" of `pattern` replaced by its value.
QString fill(QString pattern, const QStringList &values)
{
    // Placeholders count from 1 and the list from 0. In "%%1$s" only the "%1" is the argument, so
    // i = 0 looks for "%1$s". With the values 18:00 and 8:00, "%2$s until %1$s" becomes "8:00
    // until 18:00"; a placeholder without a value stays in the text.
    for (int i = 0; i < values.size(); ++i)
        pattern.replace(QStringLiteral("%%1$s").arg(i + 1), values.at(i));
    return pattern;
}

/// The content of the overlay: as wide as the dialog may be and as high as the sheet needs.
class Frame final : public QWidget {
public:
    explicit Frame(AttRecordSheet *sheet) : m_sheet(sheet)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        // The layout makes the sheet a child of the frame, so the frame owns it and `m_sheet`
        // stays valid for the frame's life.
        column->addWidget(sheet);
        setObjectName(QStringLiteral("attendance-record-frame"));
    }
    [[nodiscard]] QSize sizeHint() const override { return m_sheet->sizeHint(); }

private:
    AttRecordSheet *m_sheet;
};

} // namespace record_sheet

namespace rs = record_sheet;

// `meta` must not be null, as it is used while the widgets are built. The record is a copy that is
// not refreshed: after a change the sheet closes, and showing the new state is left to the caller.
AttRecordSheet::AttRecordSheet(std::shared_ptr<const KAttManage> meta, AttendanceRecord record,
                               QWidget *parent)
    : QWidget(parent), m_meta(std::move(meta)), m_record(std::move(record))
{
    setObjectName(QStringLiteral("attendance-record-sheet"));
    m_cycle = new KLoadCycle(this);
    m_timer = KTimers::make(this);
    // Single shot, so a pause in typing asks for one preview and not for a series.
    m_timer->setSingleShot(true);
    m_timer->setInterval(std::chrono::milliseconds(kPreviewDelayMs));
    connect(m_timer, &KTimer::timeout, this,
            [this] { kDetach(runPreview(), QStringLiteral("previewing a worked total")); });

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(buildHeader());

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("attendance-record-scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The body takes the width of the view, so its texts and flow rows wrap instead of needing the
    // sideways scroll bar that is switched off below.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                         "{ background: transparent; }"));
    // Kept as a member because `sizeHint` measures the content and not the scroll area around it.
    m_body = new QWidget;
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(20, 4, 20, 20);
    column->setSpacing(10);
    column->addWidget(buildFigures());

    const QString &location = m_record.location;
    if (!location.isEmpty()) {
        auto *line = new QHBoxLayout;
        line->setSpacing(6);
        auto *icon = new QLabel;
        icon->setPixmap(
            KIcons::pixmap(QStringLiteral("place"), 16, aapal::kMuted, devicePixelRatioF()));
        line->addWidget(icon, 0, Qt::AlignTop);
        KKitLabel *where = rs::label(t("location") + QStringLiteral(": ") + location,
                                     attendance_admin_type::kAttRecordSheetWhereNormalPx,
                                     QFont::Normal, aapal::kInk);
        where->setObjectName(QStringLiteral("attendance-record-location"));
        line->addWidget(where, 1);
        column->addLayout(line);
    }
    const QString &notes = m_record.notes;
    if (!notes.isEmpty()) {
        KKitLabel *shown = rs::label(notes, attendance_admin_type::kAttRecordSheetShownNormalPx,
                                     QFont::Normal, aapal::kMuted);
        shown->setObjectName(QStringLiteral("attendance-record-notes"));
        column->addWidget(shown);
    }

    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(aapal::kLine.name()));
    column->addWidget(divider);
    KKitLabel *title = rs::label(t("ponto_record_adjustments"),
                                 attendance_admin_type::kAttRecordSheetTitleExtraBoldPx,
                                 QFont::ExtraBold, aapal::kInk);
    title->setObjectName(QStringLiteral("attendance-record-adjustments"));
    column->addWidget(title);
    column->addWidget(rs::label(t("ponto_record_adjustments_hint"),
                                attendance_admin_type::kAttRecordSheetNormalPx, QFont::Normal,
                                aapal::kMuted));

    // `open` and `closed` are separate flags from the server, so the clock-out row and the total
    // box are decided independently of each other.
    if (m_record.open) {
        column->addWidget(attmanage::sectionLabel(t("clock_out")));
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        m_out = new AttTimeField;
        m_out->setObjectName(QStringLiteral("attendance-record-out"));
        m_out->setAccessibleName(t("clock_out"));
        // The clock-out button depends on the time entered, so it is looked at again after each
        // change.
        connect(m_out, &AttPickField::changed, this, [this] { updateButtons(); });
        row->addWidget(m_out, 1);
        // This button stays out of `m_actions`, because being idle is not enough to enable it;
        // `updateButtons` treats it apart.
        m_clockOut = attmanage::fillButton(t("clock_out"),
                                           KIcons::named(QStringLiteral("logout"), aapal::kDark),
                                           aapal::kClockOut, aapal::kDark);
        m_clockOut->setObjectName(QStringLiteral("attendance-record-clock-out"));
        connect(m_clockOut, &QPushButton::clicked, this,
                [this] { kDetach(clockOut(), QStringLiteral("clocking a record out")); });
        row->addWidget(m_clockOut);
        column->addLayout(row);
    }

    if (m_record.closed) {
        auto *box = new QFrame;
        box->setObjectName(QStringLiteral("attendance-record-total"));
        box->setStyleSheet(
            QStringLiteral("QFrame#attendance-record-total { background: %1; border: 1px solid "
                           "%2; border-radius: 10px; }")
                .arg(aapal::kTotal.bg.name(), aapal::kTotal.line.name()));
        auto *inner = new QVBoxLayout(box);
        inner->setContentsMargins(14, 12, 14, 12);
        inner->setSpacing(8);
        auto *head = new QHBoxLayout;
        head->setSpacing(6);
        auto *clock = new QLabel;
        clock->setPixmap(
            KIcons::pixmap(QStringLiteral("schedule"), 18, aapal::kTotal.fg, devicePixelRatioF()));
        head->addWidget(clock);
        head->addWidget(rs::label(t("ponto_total_edit_title"),
                                  attendance_admin_type::kAttRecordSheetExtraBoldPx,
                                  QFont::ExtraBold, aapal::kTotal.fg),
                        1);
        inner->addLayout(head);
        inner->addWidget(rs::label(t("ponto_total_edit_help"),
                                   attendance_admin_type::kAttRecordSheetNormalPx, QFont::Normal,
                                   aapal::kMuted));

        auto *fieldsHost = new QWidget;
        auto *fields = new KFlowLayout(fieldsHost, 8, 8);
        fields->setContentsMargins(0, 0, 0, 0);
        const qint64 worked = m_record.worked;
        // Makes one captioned number field and returns its edit, which the sheet keeps for
        // `totalBody`. With `show` false the field starts empty instead of showing a 0.
        const auto field = [this, fields](const char *key, const QString &name, qint64 start,
                                          bool show) {
            auto *host = new QWidget;
            auto *c = new QVBoxLayout(host);
            c->setContentsMargins(0, 0, 0, 0);
            c->setSpacing(3);
            c->addWidget(rs::label(t(key), attendance_admin_type::kAttRecordSheetBoldPx,
                                   QFont::Bold, aapal::kMuted, false));
            auto *edit = new QLineEdit(show ? QString::number(start) : QString());
            edit->setObjectName(name);
            edit->setAccessibleName(t(key));
            edit->setFixedWidth(110);
            edit->setMinimumHeight(40);
            // This is a hint to on-screen keyboards and does not restrict the text, which is why
            // `totalBody` has to cope with anything typed.
            edit->setInputMethodHints(Qt::ImhDigitsOnly);
            // `textEdited` is sent for the user's typing only, so the starting value asks for no
            // preview.
            connect(edit, &QLineEdit::textEdited, this, [this] { schedulePreview(); });
            c->addWidget(edit);
            fields->addWidget(host);
            return edit;
        };
        // The worked minutes are split into two fields: 495 gives 8 hours and 15 minutes. With 0
        // or less both stay empty.
        m_hours = field("ponto_total_edit_hours_label", QStringLiteral("attendance-record-hours"),
                        worked / 60, worked > 0);
        m_minutes = field("ponto_total_edit_minutes_label",
                          QStringLiteral("attendance-record-minutes"), worked % 60, worked > 0);
        QPushButton *save = attmanage::fillButton(
            t("save"), KIcons::named(QStringLiteral("check"), aapal::kOnFill), aapal::kSave);
        save->setObjectName(QStringLiteral("attendance-record-save-total"));
        connect(save, &QPushButton::clicked, this,
                [this] { kDetach(saveTotal(), QStringLiteral("saving a worked total")); });
        m_actions.append(save);
        auto *saveHost = new QWidget;
        auto *saveColumn = new QVBoxLayout(saveHost);
        saveColumn->setContentsMargins(0, 0, 0, 0);
        // The stretch keeps the button at the bottom of its host whenever the host is given more
        // height than the button needs.
        saveColumn->addStretch(1);
        saveColumn->addWidget(save);
        fields->addWidget(saveHost);
        inner->addWidget(fieldsHost);
        m_previewLine =
            rs::label(QString(), attendance_admin_type::kAttRecordSheetPreviewLineNormalPx,
                      QFont::Normal, aapal::kTotal.fg);
        m_previewLine->setObjectName(QStringLiteral("attendance-record-preview"));
        // Hidden until `setPreview` has a text, so that the empty line takes no room in the box.
        m_previewLine->hide();
        inner->addWidget(m_previewLine);
        column->addWidget(box);
    }

    auto *actionsHost = new QWidget;
    auto *actions = new KFlowLayout(actionsHost, 8, 8);
    actions->setRightAligned(true);
    actions->setContentsMargins(0, 6, 0, 0);
    if (m_meta->zangyoDay()) {
        const bool on = m_record.manualZangyoDay;
        QPushButton *toggle = attmanage::outlineButton(
            t("ponto_holiday_work_day_toggle"),
            KIcons::named(QStringLiteral("event"), on ? aapal::kSave : aapal::kInk));
        toggle->setObjectName(QStringLiteral("attendance-record-zangyo"));
        // The button's text is the same in both states; the icon's colour and this property tell
        // whether the day is marked.
        toggle->setProperty("marked", on);
        connect(toggle, &QPushButton::clicked, this,
                [this] { kDetach(toggleZangyo(), QStringLiteral("marking a holiday-work day")); });
        m_actions.append(toggle);
        actions->addWidget(toggle);
    }
    // The delete button exists only when the meta grants the right, whereas the edit button below
    // is made for each record.
    if (m_meta->canDeleteRecord()) {
        QPushButton *remove = attmanage::outlineButton(
            t("delete"), KIcons::named(QStringLiteral("delete"), aapal::kDanger), aapal::kDanger);
        remove->setObjectName(QStringLiteral("attendance-record-delete"));
        connect(remove, &QPushButton::clicked, this,
                [this] { kDetach(deleteRecord(), QStringLiteral("deleting a record")); });
        m_actions.append(remove);
        actions->addWidget(remove);
    }
    QPushButton *editButton = attmanage::fillButton(
        t("edit"), KIcons::named(QStringLiteral("edit"), aapal::kOnFill), aapal::kPrimary);
    editButton->setObjectName(QStringLiteral("attendance-record-edit"));
    connect(editButton, &QPushButton::clicked, this,
            [this] { kDetach(edit(), QStringLiteral("opening a record's edit page")); });
    m_actions.append(editButton);
    actions->addWidget(editButton);
    column->addWidget(actionsHost);
    column->addStretch(1);

    scroll->setWidget(m_body);
    outer->addWidget(scroll, 1);
    // Runs last, when the buttons exist, and gives the clock-out button its first state from the
    // time field.
    updateButtons();
}

AttRecordSheet::~AttRecordSheet()
{
    // No new preview may start while the sheet is being taken down. A request already under way is
    // covered by the guard in `runPreview`.
    m_timer->stop();
}

QSize AttRecordSheet::sizeHint() const
{
    // Item 0 is the header, so it has to remain the first thing added to the outer layout.
    const int headerHeight = layout()->itemAt(0)->sizeHint().height();
    const int width = rs::kDialogWidth;
    // Wrapping content has no fixed height, so it is asked for its height at the dialog's full
    // width.
    const int bodyHeight = m_body->layout()->hasHeightForWidth()
                               ? m_body->layout()->heightForWidth(width)
                               : m_body->sizeHint().height();
    // Header 70 and body 500 give 70 + 500 + 4 = 574. A body of 900 would give 974, is held at
    // 760, and the rest scrolls.
    return {width, std::min(rs::kDialogHeight, headerHeight + bodyHeight + 4)};
}

QString AttRecordSheet::t(const char *key) const
{
    return m_meta->t(QString::fromLatin1(key));
}

qint64 AttRecordSheet::recordId() const
{
    return m_record.id;
}

QWidget *AttRecordSheet::buildHeader()
{
    auto *host = new QWidget;
    auto *row = new QHBoxLayout(host);
    row->setContentsMargins(20, 18, 12, 10);
    row->setSpacing(10);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    KKitLabel *name = rs::label(m_record.name, attendance_admin_type::kBuildHeaderNameExtraBoldPx,
                                QFont::ExtraBold, aapal::kInk);
    name->setObjectName(QStringLiteral("attendance-record-name"));
    titles->addWidget(name);
    KKitLabel *date =
        rs::label(QString(m_record.date).replace(u'-', u'/'),
                  attendance_admin_type::kBuildHeaderDateBoldPx, QFont::Bold, aapal::kMuted);
    date->setObjectName(QStringLiteral("attendance-record-date"));
    titles->addWidget(date);
    row->addLayout(titles, 1);
    const QString &statusLabel = m_record.statusLabel;
    if (!statusLabel.isEmpty()) {
        const QColor colour = AttRecordCard::statusColour(m_record);
        auto *pill = new KChipLabel(statusLabel, aapal::kStatusPill.tinted(colour));
        pill->setObjectName(QStringLiteral("attendance-record-status"));
        row->addWidget(pill, 0, Qt::AlignTop);
    }
    auto *closeButton = new QToolButton;
    closeButton->setObjectName(QStringLiteral("attendance-record-close"));
    closeButton->setIcon(KIcons::named(QStringLiteral("close"), aapal::kInk));
    closeButton->setIconSize(QSize(22, 22));
    closeButton->setAutoRaise(true);
    closeButton->setToolTip(t("close").toHtmlEscaped());
    closeButton->setAccessibleName(t("close"));
    // Closing by hand reports false, which tells the caller that nothing was changed.
    connect(closeButton, &QToolButton::clicked, this, [this] { close(false); });
    row->addWidget(closeButton, 0, Qt::AlignTop);
    return host;
}

QWidget *AttRecordSheet::buildFigures()
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("attendance-record-figures"));
    auto *flow = new KFlowLayout(host, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(rs::tile(QStringLiteral("attendance-figure-punch"),
                             S::t(QStringLiteral("attc_start")), AttRecordCard::punchLine(m_record),
                             aapal::kInk));
    // Less than one minute shows a dash instead of a zero time.
    const qint64 worked = m_record.worked;
    flow->addWidget(rs::tile(QStringLiteral("attendance-figure-worked"), t("worked_minutes"),
                             worked < 1 ? QStringLiteral("—") : kHm(worked), aapal::kTeal));
    const QString min = S::t(QStringLiteral("attr_min"));
    flow->addWidget(rs::tile(QStringLiteral("attendance-figure-break"), t("break_minutes"),
                             QString::number(m_record.breakMinutes) + min, aapal::kInk));
    // Start, worked time and break have a tile in each case; late, overtime and early leave get
    // one only above 0.
    const qint64 late = m_record.late;
    if (late > 0)
        flow->addWidget(rs::tile(QStringLiteral("attendance-figure-late"), t("late_minutes"),
                                 QString::number(late) + min, aapal::kAmber));
    // Overtime and zangyo share a tile: 60 and 30 minutes show as one figure for 90.
    const qint64 extra = m_record.overtime + m_record.zangyo;
    if (extra > 0)
        flow->addWidget(rs::tile(QStringLiteral("attendance-figure-overtime"), t("overtime"),
                                 kHm(extra), aapal::kOrange));
    const qint64 early = m_record.earlyLeave;
    if (early > 0)
        flow->addWidget(rs::tile(QStringLiteral("attendance-figure-early"), t("early_leave"),
                                 QString::number(early) + min, aapal::kRed));
    return host;
}

// Must be called after each change of `m_busy` or of the clock-out time, as nothing else keeps the
// buttons in step with them.
void AttRecordSheet::updateButtons()
{
    // The list holds guarded pointers, so a button that has been destroyed is passed over.
    for (const QPointer<QPushButton> &button : std::as_const(m_actions))
        if (button)
            button->setEnabled(!m_busy);
    // `m_clockOut` exists only for an open record, and needs an idle sheet as well as a time.
    if (m_clockOut)
        m_clockOut->setEnabled(!m_busy && m_out && !m_out->value().isEmpty());
}

void AttRecordSheet::close(bool result)
{
    KOverlayHost::close(this, QVariant(result));
}

// Builds the body for both the preview and the save; only the action differs, so the server gets
// the total in the same form each time.
kjson::Object AttRecordSheet::totalBody(const char *action) const
{
    // Reads a whole decimal number: " 8 " gives 8. An empty field, "8h", a number too large for 64
    // bits or a field that was not built gives 0.
    const auto read = [](const QLineEdit *field) -> qint64 {
        bool ok = false;
        const qint64 value = field ? field->text().trimmed().toLongLong(&ok, 10) : 0;
        return ok ? value : 0;
    };
    kjson::Object body;
    body["action"] = action;
    body["record_id"] = recordId();
    body["total_hours"] = read(m_hours);
    body["total_minutes"] = read(m_minutes);
    return body;
}

// The shared last step of the changes posted from the sheet. Callers check `m_busy` themselves
// before they come here.
QCoro::Task<void> AttRecordSheet::act(kjson::Object body)
{
    // The sheet may be destroyed while the request runs. After the wait no member may be touched
    // until this guard has been checked.
    QPointer<AttRecordSheet> guard(this);
    // Set before the first wait, so a second click finds the sheet busy and its buttons disabled.
    m_busy = true;
    updateButtons();
    QCoro::Task<std::optional<kjson::Object>> posting = attmanage::post(this, std::move(body));
    const std::optional<kjson::Object> answer = co_await std::move(posting);
    if (!guard)
        co_return;
    // Released before the answer is looked at, so the sheet can be used again after a failure.
    m_busy = false;
    updateButtons();
    // Without an answer the sheet stays open with what was typed, and the user can try again.
    if (answer)
        close(true);
}

QCoro::Task<void> AttRecordSheet::clockOut()
{
    // Repeats the conditions of the button, because the body below relies on a time being there.
    if (m_busy || !m_out || m_out->value().isEmpty())
        co_return;
    kjson::Object body;
    body["action"] = "modal_clock_out";
    body["record_id"] = recordId();
    body["modal_out_time"] = kjson::jstr(m_out->value());
    co_await act(std::move(body));
}

QCoro::Task<void> AttRecordSheet::saveTotal()
{
    if (m_busy)
        co_return;
    co_await act(totalBody("update_worked_total"));
}

QCoro::Task<void> AttRecordSheet::deleteRecord()
{
    if (m_busy)
        co_return;
    QPointer<AttRecordSheet> guard(this);
    // The message names the person and the day, so that the user can tell which record is about to
    // go.
    const QString message = t("ponto_delete_record_confirm") + QLatin1Char(' ') + m_record.name +
                            QStringLiteral("?\n") + t("date") + QStringLiteral(": ") +
                            m_record.date;
    QCoro::Task<std::optional<QString>> asking =
        attmanage::askDeleteReason(this, message, t("cancel"), t("ponto_delete_reason_placeholder"),
                                   t("ponto_delete_reason_label"), t("delete"));
    const std::optional<QString> reason = co_await std::move(asking);
    // No reason means no deletion. The guard is tested first, because the sheet can vanish while
    // the question is open.
    if (!guard || !reason)
        co_return;
    kjson::Object body;
    body["action"] = "delete_record";
    body["record_id"] = recordId();
    body["delete_reason"] = kjson::jstr(reason->trimmed());
    // The busy state starts here, once the reason is known, and not while the question is open.
    co_await act(std::move(body));
}

QString AttRecordSheet::zangyoQuestion() const
{
    const bool on = m_record.manualZangyoDay;
    // A missing clock time shows as "-", so a record without an end reads "09:00 – -" and not as a
    // cut line.
    const auto dash = [](const QString &value) {
        return value.isEmpty() ? QStringLiteral("-") : value;
    };
    return t(on ? "ponto_holiday_work_day_disable_confirm"
                : "ponto_holiday_work_day_enable_confirm") +
           QLatin1Char(' ') + m_record.name + QStringLiteral("?\n") + t("date") +
           QStringLiteral(": ") + m_record.date + QLatin1Char('\n') +
           t("ponto_holiday_work_day_time_label") + QStringLiteral(": ") + dash(m_record.in) +
           QStringLiteral(" – ") + dash(m_record.out);
}

QCoro::Task<void> AttRecordSheet::toggleZangyo()
{
    if (m_busy)
        co_return;
    QPointer<AttRecordSheet> guard(this);
    // Read once before the question, so the wording, the button and the value sent all follow from
    // the same state.
    const bool on = m_record.manualZangyoDay;
    QCoro::Task<bool> asking = attmanage::confirm(
        this, zangyoQuestion(), t("cancel"),
        t(on ? "ponto_holiday_work_day_disable" : "ponto_holiday_work_day_enable"));
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    kjson::Object body;
    body["action"] = "toggle_daily_zangyo";
    body["record_id"] = recordId();
    // Sends the state wanted, not the present one: a marked day sends 0 and an unmarked one sends
    // 1.
    body["manual_zangyo_day"] = on ? 0 : 1;
    co_await act(std::move(body));
}

QCoro::Task<void> AttRecordSheet::edit()
{
    if (m_busy)
        co_return;
    QPointer<AttRecordSheet> guard(this);
    // The page shares ownership of the meta, so it does not depend on the sheet to keep it alive.
    auto *page = new AttendanceEditRecordPage(recordId(), m_meta);
    QCoro::Task<QVariant> pushing = KNav::instance().push(page);
    const QVariant result = co_await std::move(pushing);
    // Only a true boolean counts as a change. Any other result, an invalid one included, leaves
    // the sheet open as it was.
    if (guard && result.typeId() == QMetaType::Bool && result.toBool())
        close(true);
}

void AttRecordSheet::schedulePreview()
{
    // Each keystroke starts the delay anew, so typing "120" without a pause asks once, for 120,
    // and not for 1 and 12 as well.
    m_timer->stop();
    m_timer->start();
}

void AttRecordSheet::setPreview(const QString &line)
{
    m_preview = line;
    // The line exists only for a closed record. An empty text hides it, which is also how an old
    // preview is cleared.
    if (m_previewLine) {
        m_previewLine->setText(line);
        m_previewLine->setVisible(!line.isEmpty());
    }
}

QCoro::Task<void> AttRecordSheet::runPreview()
{
    QPointer<AttRecordSheet> guard(this);
    // Only the newest preview shows: an older answer that arrives late would describe a total
    // that is no longer typed.
    const KLoadTicket ticket = m_cycle->side(QStringLiteral("preview"));
    const QString url = area::attendance_admin::endpoints::kAttendanceManagePage.url();
    // Posted directly and not through `act`: a preview must neither disable the buttons nor close
    // the sheet.
    QCoro::Task<kjson::Object> request =
        KApi::instance().post(url, kjson::Value(totalBody("preview_worked_total")));
    const KOutcome<kjson::Object> outcome = co_await kAttempt(std::move(request));
    // Two reasons to drop the outcome: the sheet is gone, or a newer preview has made this ticket
    // stale. Both apply to failures too, so a late error cannot replace a newer line.
    if (!guard || !ticket)
        co_return;
    if (!outcome) {
        // An API error shows its message; a failure of another kind clears the line instead of
        // leaving a total that no longer fits.
        const KApiError *error = outcome.failureAs<KApiError>();
        setPreview(error ? error->message() : QString());
        co_return;
    }
    const kjson::Object &answer = *outcome;
    // The request can succeed and the total still be refused. Only a JSON true in "ok" is
    // accepted; otherwise the server's own text is shown, or a general one if it sent none.
    if (!kjson::isTrue(kjson::at(answer, "ok"))) {
        const QString error = kjson::str(answer, "error");
        setPreview(error.isEmpty() ? t("ponto_total_edit_invalid") : error);
        co_return;
    }
    const qint64 actual = kjson::integer(answer, "actual_minutes");
    const qint64 worked = kjson::integer(answer, "worked_minutes");
    const qint64 extra =
        kjson::integer(answer, "overtime_minutes") + kjson::integer(answer, "zangyo_minutes");
    // The order of the values is part of the translated text: 1 is the end time, 2 the actual and
    // 3 the worked time.
    QString line = rs::fill(t("ponto_total_edit_preview"),
                            {kjson::str(answer, "out_time"), kHm(actual), kHm(worked)});
    // The second sentence is added when the two times differ or there is extra time: 540 actual,
    // 480 worked and 60 extra show it, while 480, 480 and 0 do not.
    if (actual != worked || extra > 0)
        line += QLatin1Char(' ') + rs::fill(t("ponto_total_edit_preview_diff"), {kHm(extra)});
    setPreview(line);
}

QCoro::Task<bool> showAttendanceRecordSheet(QWidget *context,
                                            std::shared_ptr<const KAttManage> meta,
                                            AttendanceRecord record)
{
    // Without a context, an overlay host or a meta nothing is built, and the answer is false, as
    // for a sheet closed without a change.
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host || !meta)
        co_return false;
    auto *sheet = new AttRecordSheet(std::move(meta), std::move(record));
    // The sheet belongs to the frame from here on, and it is the frame that is handed to the
    // overlay host.
    auto *frame = new rs::Frame(sheet);
    KOverlayOptions options;
    options.objectName = QStringLiteral("attendance-record-overlay");
    options.surface = aapal::kSurface;
    options.radius = 16;
    std::optional<QVariant> result;
    // The form is chosen once, at opening; a window resized later does not switch between dialog
    // and sheet.
    if (context->window()->width() >= rs::kDialogBreakpoint) {
        options.maxWidth = rs::kDialogWidth;
        frame->setMaximumSize(rs::kDialogWidth, rs::kDialogHeight);
        QCoro::Task<std::optional<QVariant>> shown = host->showDialog(frame, options);
        result = co_await std::move(shown);
    } else {
        // On a narrow window the sheet may use the full height.
        options.maxHeightFactor = 1.0;
        QCoro::Task<std::optional<QVariant>> shown = host->showSheet(frame, options);
        result = co_await std::move(shown);
    }
    // A missing result or one that is no boolean counts as no change, so a caller can reload on
    // true alone.
    co_return result && result->typeId() == QMetaType::Bool && result->toBool();
}
