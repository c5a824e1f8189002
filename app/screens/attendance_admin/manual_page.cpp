/*
 * Builds a form that adds one attendance record by hand and posts it. Typing in the person input
 * restarts a timer; when it runs out, search() asks the server and renderHits() lists the answer,
 * and choose() turns a tapped row into m_payload, which identifies the person in the save. Any
 * further typing clears m_payload again, so text and payload belong together. m_searched and
 * m_payload together decide whether the hits card shows. save() sends what body() gathers from the
 * inputs and closes the page only when an answer comes back.
 */
#include "screens/attendance_admin/manual_page.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/timers.h"
#include "screens/attendance_admin/attendance_admin_palette.h"
#include "screens/attendance_admin/attendance_admin_type.h"
#include "screens/attendance_admin/model/endpoints.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace manual_page {

// Used both for the side margins of the content and in layTimes(), which subtracts it twice from
// the page width; the two must agree.
constexpr int kMargin = 16;

/// A caption over its input.
QWidget *labelled(const QString &caption, QWidget *input)
{
    auto *host = new QWidget;
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(attmanage::sectionLabel(caption));
    column->addWidget(input);
    return host;
}

QLineEdit *lineInput(const QString &name, const QString &hint = {})
{
    auto *input = new QLineEdit;
    input->setObjectName(name);
    input->setPlaceholderText(hint);
    input->setMinimumHeight(40);
    return input;
}

} // namespace manual_page

namespace mp = manual_page;

AttendanceManualPage::AttendanceManualPage(std::shared_ptr<const KAttManage> meta, QWidget *parent)
    : QWidget(parent), m_meta(std::move(meta))
{
    setObjectName(QStringLiteral("AttendanceManualPage"));
    m_cycle = new KLoadCycle(this);
    m_timer = KTimers::make(this);
    // Single-shot, and restarted by typed() on every edit, so one search runs after the typing
    // rests rather than one per key.
    m_timer->setSingleShot(true);
    m_timer->setInterval(std::chrono::milliseconds(kSearchDelayMs));
    // The text is read when the timer runs out, not when it was started, so the search uses the
    // latest input.
    connect(m_timer, &KTimer::timeout, this,
            [this] { kDetach(search(m_target->text()), QStringLiteral("searching people")); });

    const KPageFrame frame = kPageFrame(this, QStringLiteral("attendance-manual"));
    KAppBar *bar = frame.bar;
    bar->setTitle(t("ponto_manual_add"));
    QScrollArea *scroll = frame.scroll;

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(mp::kMargin, mp::kMargin, mp::kMargin, KTheme::kSpaceXl);
    column->setSpacing(6);

    m_target = mp::lineInput(QStringLiteral("attendance-manual-target"),
                             t("ponto_manual_target_placeholder"));
    m_target->setAccessibleName(t("ponto_manual_target_label"));
    // textEdited reports only edits by the user. choose() fills this input with setText(), which
    // must not reach typed(): with textChanged, the label being written would start a new search
    // and hide nothing but cost an extra request.
    connect(m_target, &QLineEdit::textEdited, this, [this] { typed(); });
    column->addWidget(mp::labelled(t("ponto_manual_target_label"), m_target));
    m_hitsCard = new QFrame;
    m_hitsCard->setObjectName(QStringLiteral("attendance-manual-hits"));
    m_hitsCard->setStyleSheet(QStringLiteral("QFrame#attendance-manual-hits { background: %1; "
                                             "border: 1px solid %2; border-radius: 8px; }")
                                  .arg(aapal::kSurface.name(), aapal::kLine.name()));
    m_hitsList = new QVBoxLayout(m_hitsCard);
    m_hitsList->setContentsMargins(4, 4, 4, 4);
    m_hitsList->setSpacing(0);
    // Hidden until renderHits() has an answer to show.
    m_hitsCard->hide();
    column->addWidget(m_hitsCard);
    column->addWidget(kKitText(t("ponto_manual_target_help"),
                               attendance_admin_type::kAttendanceManualPageNormalPx, QFont::Normal,
                               aapal::kMuted));

    m_date = new AttDateField;
    m_date->setObjectName(QStringLiteral("attendance-manual-date"));
    m_date->setAccessibleName(t("date"));
    // Starts on the day the meta calls today; the two times start without a value being set.
    m_date->setValue(m_meta->meta().today);
    m_in = new AttTimeField;
    m_in->setObjectName(QStringLiteral("attendance-manual-in"));
    m_in->setAccessibleName(t("ponto_manual_in_time_label"));
    m_out = new AttTimeField;
    m_out->setObjectName(QStringLiteral("attendance-manual-out"));
    m_out->setAccessibleName(t("ponto_manual_out_time_label"));
    // A plain QBoxLayout because layTimes() switches its direction at run time. The equal stretch
    // of 1 gives the three inputs the same share of a row.
    m_times = new QBoxLayout(QBoxLayout::TopToBottom);
    m_times->setSpacing(10);
    m_times->addWidget(mp::labelled(t("date"), m_date), 1);
    m_times->addWidget(mp::labelled(t("ponto_manual_in_time_label"), m_in), 1);
    m_times->addWidget(mp::labelled(t("ponto_manual_out_time_label"), m_out), 1);
    column->addLayout(m_times);

    m_type = new QComboBox;
    m_type->setObjectName(QStringLiteral("attendance-manual-type"));
    m_type->setMinimumHeight(40);
    m_type->setAccessibleName(t("request_absence_type"));
    // The first entry carries an empty value, and an empty value means "no absence" in
    // showAbsence() and body().
    m_type->addItem(t("ponto_manual_absence_type_none"), QString());
    for (const AttendanceAbsenceType &type : m_meta->meta().absenceTypes)
        m_type->addItem(type.label, type.value);
    // Connected only after the entries are in: adding the first entry to an empty box changes its
    // current index, and showAbsence() would then run before m_period and m_absence exist.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { showAbsence(); });
    column->addWidget(mp::labelled(t("request_absence_type"), m_type));

    // One parent for all the absence inputs, so showAbsence() can show or hide them together.
    m_absence = new QWidget;
    auto *absence = new QVBoxLayout(m_absence);
    absence->setContentsMargins(0, 0, 0, 0);
    absence->setSpacing(6);
    m_period = kKitText(QString(), attendance_admin_type::kAttendanceManualPagePeriodNormalPx,
                        QFont::Normal, aapal::kInk);
    m_period->setObjectName(QStringLiteral("attendance-manual-period"));
    absence->addWidget(mp::labelled(t("request_absence_period"), m_period));
    m_reason = mp::lineInput(QStringLiteral("attendance-manual-reason"));
    m_reason->setAccessibleName(t("reason"));
    absence->addWidget(mp::labelled(t("reason") + QStringLiteral(" *"), m_reason));
    m_authorized = mp::lineInput(QStringLiteral("attendance-manual-authorized"),
                                 t("request_absence_authorized_by_placeholder"));
    m_authorized->setAccessibleName(t("request_absence_authorized_by"));
    absence->addWidget(mp::labelled(t("request_absence_authorized_by"), m_authorized));
    m_comment = mp::lineInput(QStringLiteral("attendance-manual-comment"));
    m_comment->setAccessibleName(t("comment"));
    absence->addWidget(mp::labelled(t("comment"), m_comment));
    column->addWidget(m_absence);

    m_notes = new QPlainTextEdit;
    m_notes->setObjectName(QStringLiteral("attendance-manual-notes"));
    m_notes->setPlaceholderText(t("ponto_manual_notes_placeholder"));
    m_notes->setAccessibleName(t("notes"));
    m_notes->setTabChangesFocus(true);
    const int line = m_notes->fontMetrics().lineSpacing();
    // Two to four lines of text plus 18 pixels: with a line spacing of 20 that is 58 to 98.
    m_notes->setMinimumHeight(line * 2 + 18);
    m_notes->setMaximumHeight(line * 4 + 18);
    column->addWidget(mp::labelled(t("notes"), m_notes));

    m_autoZangyo = new QCheckBox(t("ponto_manual_auto_zangyo_label"));
    m_autoZangyo->setObjectName(QStringLiteral("attendance-manual-auto-zangyo"));
    column->addSpacing(6);
    column->addWidget(m_autoZangyo);
    KKitLabel *autoHelp = kKitText(t("ponto_manual_auto_zangyo_help"),
                                   attendance_admin_type::kAttendanceManualPageAutoHelpNormalPx,
                                   QFont::Normal, aapal::kMuted);
    autoHelp->setContentsMargins(26, 0, 0, 0);
    column->addWidget(autoHelp);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 12, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    QPushButton *cancel = attmanage::textButton(t("cancel"));
    cancel->setObjectName(QStringLiteral("attendance-manual-cancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { close(false); });
    buttons->addWidget(cancel);
    m_save = attmanage::fillButton(t("ponto_manual_save"),
                                   KIcons::named(QStringLiteral("save"), aapal::kOnFill),
                                   aapal::kPrimary);
    m_save->setObjectName(QStringLiteral("attendance-manual-save"));
    connect(m_save, &QPushButton::clicked, this,
            [this] { kDetach(save(), QStringLiteral("adding an attendance record")); });
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    column->addStretch(1);
    scroll->setWidget(content);
    // No index change has been reported since the connection was made, so the absence block has to
    // be put into its starting state by hand.
    showAbsence();
    layTimes();
}

AttendanceManualPage::~AttendanceManualPage()
{
    // A search delay that is still running ends with the page.
    m_timer->stop();
}

QString AttendanceManualPage::t(const char *key) const
{
    return m_meta->t(QString::fromLatin1(key));
}

void AttendanceManualPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layTimes();
}

void AttendanceManualPage::layTimes()
{
    // The width is what remains between the side margins: a page 632 wide leaves 632 - 32 = 600
    // and gets one row, while 631 leaves 599 and stacks the inputs.
    m_timesInRow = width() - 2 * mp::kMargin >= kRowWidth;
    m_times->setDirection(m_timesInRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void AttendanceManualPage::showAbsence()
{
    // Without a type the loop matches nothing, so the period is emptied and the block hidden. The
    // inputs inside keep their texts, which is why body() has to blank them itself.
    const QString type = m_type->currentData().toString();
    QString period;
    for (const AttendanceAbsenceType &entry : m_meta->meta().absenceTypes)
        if (!type.isEmpty() && entry.value == type)
            period = entry.period;
    m_period->setText(period);
    m_absence->setVisible(!type.isEmpty());
}

QString AttendanceManualPage::hitLine(const kjson::Object &person) const
{
    // Only "outsourced" is told apart; a missing or different entity type reads as staff.
    QString line = kjson::str(person, "entity_type") == u"outsourced"
                       ? t("ponto_manual_entity_outsourced")
                       : t("ponto_manual_entity_staff");
    const QString code = kjson::str(person, "employee_code");
    // The code goes first and "meta" is only its stand-by: with code E7 the line ends in " • E7"
    // whatever "meta" holds, and with both empty it is the kind alone.
    const QString extra = code.isEmpty() ? kjson::str(person, "meta") : code;
    if (!extra.isEmpty())
        line += QStringLiteral(" • ") + extra;
    return line;
}

void AttendanceManualPage::typed()
{
    // Edited text no longer stands for the person chosen before, so the payload must go at once;
    // otherwise a save could send the new label with the old person's payload.
    m_payload.clear();
    m_timer->stop();
    m_timer->start();
    // Hides the card while the new text waits for its search.
    m_searched = false;
    renderHits();
}

QCoro::Task<void> AttendanceManualPage::search(QString text)
{
    // Needed because the page can be destroyed during the wait below; members may be used again
    // only after the guard has been checked.
    QPointer<AttendanceManualPage> guard(this);
    // Taken before the length check, so text shortened below two characters also outdates a search
    // still on its way.
    const KLoadTicket ticket = m_cycle->side(QStringLiteral("search"));
    const QString trimmed = text.trimmed();
    // Counted after trimming: " a " has one character left and sends no request.
    if (trimmed.size() < 2) {
        m_hits.clear();
        renderHits();
        co_return;
    }
    kjson::Object query;
    query["op"] = "search";
    query["q"] = kjson::jstr(trimmed);
    const QString url = area::attendance_admin::endpoints::kAttendanceManagePage.url();
    QCoro::Task<kjson::Object> request = KApi::instance().get(url, std::move(query));
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    // Only the newest query's answer shows: an older one lists people the text no longer asks
    // for.
    if (!guard || !ticket)
        co_return;
    // A failed search empties the hits and leaves m_searched false, so the card stays hidden. The
    // "no results" line is thereby kept for a search that was answered with an empty list.
    m_hits = answer ? kjson::objects(kjson::at(*answer, "items")) : QList<kjson::Object>();
    m_searched = answer.ok();
    renderHits();
}

void AttendanceManualPage::renderHits()
{
    // takeAt() hands the layout item to the caller, and deleting the item does not delete its
    // widget, so the two are released separately. The widget goes through deleteLater() because a
    // tap on a row leads through choose() back to here, while that row is still emitting its
    // signal.
    while (QLayoutItem *item = m_hitsList->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    // Both conditions are needed: an answer has arrived, and no person is chosen at present.
    const bool shown = m_searched && m_payload.isEmpty();
    m_hitsCard->setVisible(shown);
    if (!shown)
        return;
    if (m_hits.isEmpty()) {
        KKitLabel *none =
            kKitText(t("ponto_manual_no_results"), attendance_admin_type::kRenderHitsNoneNormalPx,
                     QFont::Normal, aapal::kMuted);
        none->setObjectName(QStringLiteral("attendance-manual-no-results"));
        none->setContentsMargins(10, 8, 10, 8);
        m_hitsList->addWidget(none);
        return;
    }
    for (int i = 0; i < m_hits.size(); ++i) {
        // A copy, which the row's handler captures in turn, because choose() clears m_hits while
        // it is handling the tap.
        const kjson::Object person = m_hits.at(i);
        auto *inner = new QWidget;
        auto *lines = new QVBoxLayout(inner);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(1);
        lines->addWidget(kKitText(kjson::str(person, "display_name"),
                                  attendance_admin_type::kRenderHitsBoldPx, QFont::Bold,
                                  aapal::kInk));
        lines->addWidget(kKitText(hitLine(person), attendance_admin_type::kRenderHitsNormalPx,
                                  QFont::Normal, aapal::kMuted));
        auto *row = new KTapArea(inner, QMargins(10, 6, 10, 6));
        row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        row->setObjectName(QStringLiteral("attendance-manual-hit-%1").arg(i));
        row->setAccessibleName(kjson::str(person, "display_name"));
        connect(row, &KTapArea::clicked, this, [this, person] { choose(person); });
        m_hitsList->addWidget(row);
    }
}

void AttendanceManualPage::choose(const kjson::Object &person)
{
    // Joins name, code and kind, as in "Name • E7 • " followed by the kind; an empty code is left
    // out without a stray separator.
    QStringList parts{kjson::str(person, "display_name")};
    const QString code = kjson::str(person, "employee_code");
    if (!code.isEmpty())
        parts.append(code);
    parts.append(kjson::str(person, "entity_type") == u"outsourced"
                     ? t("ponto_manual_entity_outsourced")
                     : t("ponto_manual_entity_staff"));
    // Text first, payload second is harmless here, since setText() does not trigger typed().
    m_target->setText(parts.join(QStringLiteral(" • ")));
    m_payload = kjson::str(person, "payload");
    // A search still on its way is for the text before the choice.
    m_timer->stop();
    // Stopping the timer covers a search that has not begun; dropping the lane covers one that is
    // waiting for its answer, which would otherwise refill m_hits after the choice.
    m_cycle->dropSide(QStringLiteral("search"));
    m_hits.clear();
    m_searched = false;
    renderHits();
}

kjson::Object AttendanceManualPage::body() const
{
    const QString type = m_type->currentData().toString();
    // The absence's texts belong to an absence: without a type they go out empty (the inputs
    // keep them for switching back).
    const auto absenceText = [&type](const QLineEdit *input) {
        // Captures type by reference, which holds because the lambda is used only inside this
        // call.
        return kjson::jstr(type.isEmpty() ? QString() : input->text().trimmed());
    };
    kjson::Object out;
    out["action"] = "manual_add_record";
    // The label is the visible text and goes out even if no hit was chosen; the payload beside it
    // is empty in that case.
    out["manual_target_label"] = kjson::jstr(m_target->text().trimmed());
    out["manual_target_payload"] = kjson::jstr(m_payload);
    out["manual_date"] = kjson::jstr(m_date->value());
    out["manual_time"] = kjson::jstr(m_in->value());
    out["manual_out_time"] = kjson::jstr(m_out->value());
    out["manual_absence_type"] = kjson::jstr(type);
    out["manual_absence_reason"] = absenceText(m_reason);
    out["manual_absence_authorized_by"] = absenceText(m_authorized);
    out["manual_absence_comment"] = absenceText(m_comment);
    out["manual_notes"] = kjson::jstr(m_notes->toPlainText().trimmed());
    // Goes out as a boolean, while the inputs above go out as strings.
    out["manual_auto_zangyo"] = m_autoZangyo->isChecked();
    return out;
}

QCoro::Task<void> AttendanceManualPage::save()
{
    // Keeps a second call from posting the record twice while the first is still under way.
    if (m_saving)
        co_return;
    QPointer<AttendanceManualPage> guard(this);
    m_saving = true;
    m_save->setEnabled(false);
    // body() is evaluated before the wait, so edits made while the request runs are not part of
    // it.
    QCoro::Task<std::optional<kjson::Object>> posting = attmanage::post(this, body());
    const std::optional<kjson::Object> answer = co_await std::move(posting);
    if (!guard)
        co_return;
    // Reset whether or not there is an answer. An empty one leaves the page open with its inputs
    // untouched, so the user can save again.
    m_saving = false;
    m_save->setEnabled(true);
    if (answer)
        close(true);
}

// Within this class the name hides QWidget::close(). The result goes to whoever opened the page,
// true after a save and false on cancel; without a navigator nothing happens.
void AttendanceManualPage::close(bool result)
{
    if (KNavigator *navigator = KNavigator::of(this))
        navigator->pop(QVariant(result));
}
