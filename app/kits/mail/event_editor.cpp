/*
 * Builds and runs the form that creates or edits one calendar entry. The values live in m_draft:
 * the field handlers write to it, and refresh() shows it again in the date, time, colour and
 * audience controls. Dates and times come from picker coroutines that hand their result to the
 * choose methods. save() and remove() set the page busy, send one request and finish in
 * endChange(), which closes the page or lets the user try again. The form must be built before the
 * first refresh(), which uses its widgets directly.
 */
#include "kits/mail/event_editor.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "kits/mail/calendar_dates.h"
#include "kits/mail/common_views.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

namespace event_editor_detail {

/// The notes grow from three to six lines as they fill.
constexpr int kEvNotesMinLines = 3;
constexpr int kEvNotesMaxLines = 6;
/// The widest the form gets.
constexpr int kEvFormWidth = 640;
// Base size of a swatch in pixels; the widget is 6 larger, so 36 a side.
constexpr int kEvSwatch = 30;

/// One colour dot; the chosen one has a ring and a white check.
class EvSwatch final : public QWidget {
public:
    EvSwatch(QColor colour, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_colour(std::move(colour)), m_onTap(std::move(onTap))
    {
        setFixedSize(kEvSwatch + 6, kEvSwatch + 6);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(m_colour.name());
    }
    void setChosen(bool chosen)
    {
        m_chosen = chosen;
        update();
    }
    [[nodiscard]] bool chosen() const { return m_chosen; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 36 px widget leaves a 26 px dot. The ring's rectangle is 34 px wide and its 2 px pen
        // reaches 1 px beyond that on each side, so it just fits the widget. The check gets 14 px,
        // 6 off each edge of the dot.
        const QRectF dot = QRectF(rect()).adjusted(5, 5, -5, -5);
        if (m_chosen) {
            p.setPen(QPen(m_colour, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(m_colour);
        p.drawEllipse(dot);
        if (m_chosen)
            velmail::icon(QStringLiteral("check"), velmail::palette::kOnAccent)
                .paint(&p, dot.adjusted(6, 6, -6, -6).toRect());
    }
    // The tap counts on release, and only if the pointer is still over the swatch, so dragging off
    // it cancels.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            m_onTap)
            m_onTap();
    }

private:
    QColor m_colour;
    std::function<void()> m_onTap;
    bool m_chosen = false;
};

QLabel *evFieldLabel(const QString &text, QWidget *parent)
{
    return velmail::kitLabel(text, 13, velmail::currentTokens().muted, parent, QFont::DemiBold);
}

QComboBox *evCombo(const QString &key, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(key);
    box->setMinimumHeight(40);
    // The width follows a length of 12 characters and not the longest item, so a long agenda or
    // department name doesn't widen the form.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(12);
    return box;
}

/// Selects the item whose data is `value`, else the first.
void evSelectData(QComboBox *box, const QVariant &value)
{
    // findData() gives -1 when nothing matches. With items 4 and 9, a value of 9 selects index 1
    // and a value of 5 selects index 0; an empty box stays at -1, and its currentData() is then
    // invalid.
    const int index = box->findData(value);
    box->setCurrentIndex(index >= 0 ? index : (box->count() > 0 ? 0 : -1));
}

} // namespace event_editor_detail

namespace velmail {

using namespace event_editor_detail;

// entry is moved into m_entry, so the draft is made from the members and not from the parameters.
// That relies on m_entry and m_audiences being declared before m_draft, since members are
// initialised in the order of declaration.
EventEditorPage::EventEditorPage(std::optional<CalEntry> entry, QDate day, kjson::Object audiences,
                                 QWidget *parent)
    : QWidget(parent), m_entry(std::move(entry)), m_audiences(CalAudiences::fromJson(audiences)),
      m_draft(EventDraft::of(m_entry, day, m_audiences))
{
    setObjectName(QStringLiteral("velmail-event-editor"));
    const L l = L::app();
    const Tokens tokens = currentTokens();
    const KPageFrame frame = kPageFrame(this, QStringLiteral("velmail-event-editor"));
    frame.bar->setTitle(m_entry ? l.t(QStringLiteral("cal_edit_event"))
                                : l.t(QStringLiteral("cal_new_event")));
    m_saveBar = addBarSaveButton(frame.bar, QStringLiteral("velmail-ev-save-bar"),
                                 [this] { kDetach(save(), QStringLiteral("saving an entry")); });

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("velmail-ev-form"));
    page->setMaximumWidth(kEvFormWidth);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 14, 16, 24);
    column->setSpacing(8);
    buildForm(column, page);
    QWidget *holder = velmail::kitRowHolder(page);
    holder->setAutoFillBackground(true);
    QPalette ground = holder->palette();
    ground.setColor(QPalette::Window, tokens.card);
    holder->setPalette(ground);
    frame.scroll->setWidget(holder);
    frame.scroll->setWidgetResizable(true);
    // The date and time fields are created without text; this first call fills them and hides what
    // the draft doesn't need.
    refresh();
}

EventEditorPage::~EventEditorPage() = default;

// Sharing is offered only to a user who may publish and has at least one agenda to write to.
// agendaBox() is called only after this returns true and asks for the same list, so its agenda
// combo has an item to select.
bool EventEditorPage::offersAgendas() const
{
    return m_audiences.canPublish && !m_audiences.writable(m_draft.calendarId).isEmpty();
}

// A button styled like an input field. It starts without text, since refresh() writes the value,
// and the caller connects the picker it opens.
QPushButton *EventEditorPage::tapField(const QString &iconName, const QString &key, QWidget *parent)
{
    const Tokens tokens = currentTokens();
    auto *button = new QPushButton(icon(iconName, tokens.muted), QString(), parent);
    button->setObjectName(key);
    button->setIconSize(QSize(18, 18));
    button->setMinimumHeight(42);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:transparent;border:1px "
                                         "solid %2;border-radius:8px;text-align:left;padding:0 "
                                         "12px;font-size:%3px;}")
                              .arg(tokens.ink.name(), tokens.border.name())
                              .arg(mail_type::kEventEditorFieldButtonCssPx));
    return button;
}

// Creates the controls from top to bottom with the draft's values and connects them. Initial
// values are set before the connect() calls, so building the form doesn't run the handlers. The
// agenda part is made only if offersAgendas() is true, which is why refresh() tests m_agendaBox.
void EventEditorPage::buildForm(QVBoxLayout *column, QWidget *page)
{
    const L l = L::app();
    const Tokens tokens = currentTokens();

    column->addWidget(evFieldLabel(l.t(QStringLiteral("cal_ev_title")), page));
    m_title = new QLineEdit(m_draft.title, page);
    m_title->setObjectName(QStringLiteral("velmail-ev-title"));
    m_title->setPlaceholderText(l.t(QStringLiteral("cal_ev_title_ph")));
    m_title->setMinimumHeight(40);
    connect(m_title, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_draft.title = text; });
    column->addWidget(m_title);

    if (offersAgendas()) {
        column->addWidget(evFieldLabel(l.t(QStringLiteral("cal_visibility")), page));
        m_visibility = evCombo(QStringLiteral("velmail-ev-visibility"), page);
        m_visibility->addItem(l.t(QStringLiteral("cal_personal_only")), QStringLiteral("personal"));
        m_visibility->addItem(l.t(QStringLiteral("cal_shared_agenda")), QStringLiteral("brisel"));
        evSelectData(m_visibility, m_draft.scope);
        connect(m_visibility, &QComboBox::currentIndexChanged, this, [this] {
            // While the scope is personal, the draft may keep a calendarId that isn't in the list.
            // Say it is 7 and the combo, finding no 7, shows 3: on the change to the shared agenda
            // the draft takes 3. m_agenda is tested because agendaBox() runs after this connection
            // is made.
            const QString value = m_visibility->currentData().toString();
            m_draft.scope = value.isEmpty() ? QStringLiteral("personal") : value;
            // The agenda shown is the one sent.
            if (m_draft.scope == u"brisel" && m_agenda)
                m_draft.calendarId = m_agenda->currentData().toLongLong();
            refresh();
        });
        column->addWidget(m_visibility);
        m_agendaBox = agendaBox(page);
        column->addWidget(m_agendaBox);
    }

    column->addWidget(evFieldLabel(l.t(QStringLiteral("cal_ev_date")), page));
    m_date = tapField(QStringLiteral("calendar"), QStringLiteral("velmail-ev-date"), page);
    connect(m_date, &QPushButton::clicked, this,
            [this] { kDetach(pickDate(), QStringLiteral("picking a date")); });
    column->addWidget(m_date);

    column->addWidget(evFieldLabel(l.t(QStringLiteral("cal_ev_end_date")), page));
    auto *endRow = new QHBoxLayout;
    m_endDate = tapField(QStringLiteral("calendar"), QStringLiteral("velmail-ev-end-date"), page);
    connect(m_endDate, &QPushButton::clicked, this,
            [this] { kDetach(pickEndDate(), QStringLiteral("picking an end date")); });
    endRow->addWidget(m_endDate, 1);
    m_endClear = kitIconButton(QStringLiteral("x"), tokens.muted, l.t(QStringLiteral("cancel")),
                               QStringLiteral("velmail-ev-end-clear"), page, 40);
    connect(m_endClear, &QToolButton::clicked, this, &EventEditorPage::clearEndDate);
    endRow->addWidget(m_endClear);
    column->addLayout(endRow);

    m_allDay = new QCheckBox(l.t(QStringLiteral("cal_allday")), page);
    m_allDay->setObjectName(QStringLiteral("velmail-ev-allday"));
    m_allDay->setMinimumHeight(40);
    m_allDay->setChecked(m_draft.allDay);
    connect(m_allDay, &QCheckBox::toggled, this, &EventEditorPage::setAllDay);
    column->addWidget(m_allDay);

    m_times = new QWidget(page);
    auto *times = new QHBoxLayout(m_times);
    times->setContentsMargins(0, 0, 0, 0);
    times->setSpacing(10);
    // The start side comes first, then the end side. The handler captures start by value, so each
    // button keeps its own side after the loop has moved on.
    for (const bool start : {true, false}) {
        auto *side = new QVBoxLayout;
        side->setSpacing(4);
        side->addWidget(evFieldLabel(
            l.t(start ? QStringLiteral("cal_ev_start") : QStringLiteral("cal_ev_end")), m_times));
        QPushButton *field = tapField(
            QStringLiteral("clock"),
            start ? QStringLiteral("velmail-ev-start") : QStringLiteral("velmail-ev-end"), m_times);
        connect(field, &QPushButton::clicked, this,
                [this, start] { kDetach(pickTime(start), QStringLiteral("picking a time")); });
        side->addWidget(field);
        (start ? m_start : m_end) = field;
        times->addLayout(side, 1);
    }
    column->addWidget(m_times);

    column->addWidget(evFieldLabel(l.t(QStringLiteral("cal_ev_location")), page));
    m_location = new QLineEdit(m_draft.location, page);
    m_location->setObjectName(QStringLiteral("velmail-ev-location"));
    m_location->setPlaceholderText(l.t(QStringLiteral("cal_ev_loc_ph")));
    m_location->setMinimumHeight(40);
    connect(m_location, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_draft.location = text; });
    column->addWidget(m_location);

    column->addWidget(evFieldLabel(l.t(QStringLiteral("cal_ev_color")), page));
    auto *swatches = new QHBoxLayout;
    swatches->setSpacing(4);
    // calSwatches() and palette::kCalSwatches are read with the same index: the first gives the
    // string the draft stores, the second the colour painted. They must stay in the same order,
    // and the palette must not be the shorter one.
    for (int i = 0; i < int(calSwatches().size()); ++i) {
        const QString colour = calSwatches()[i];
        auto *swatch = new EvSwatch(
            palette::kCalSwatches[i], [this, colour] { chooseColor(colour); }, page);
        swatch->setObjectName(QStringLiteral("velmail-ev-color-%1").arg(i));
        swatches->addWidget(swatch);
        m_swatches.append(swatch);
    }
    swatches->addStretch(1);
    column->addLayout(swatches);

    column->addWidget(evFieldLabel(l.t(QStringLiteral("cal_ev_notes")), page));
    m_notes = new QPlainTextEdit(m_draft.notes, page);
    m_notes->setObjectName(QStringLiteral("velmail-ev-notes"));
    // The line count is held between 3 and 6: 1 line gets the height of 3, 5 lines get 5, and 9
    // get 6, after which the text scrolls. The document margin and the frame each count twice, for
    // top and bottom.
    const auto fitNotes = [this] {
        const int lines =
            std::clamp(int(m_notes->document()->lineCount()), kEvNotesMinLines, kEvNotesMaxLines);
        const int height = lines * m_notes->fontMetrics().lineSpacing() +
                           int(m_notes->document()->documentMargin() * 2) +
                           m_notes->frameWidth() * 2 + 4;
        m_notes->setFixedHeight(height);
    };
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this, fitNotes] {
        m_draft.notes = m_notes->toPlainText();
        fitNotes();
    });
    // The text given to the constructor was set before the connection, so the first height has to
    // be worked out by a direct call.
    fitNotes();
    column->addWidget(m_notes);

    column->addSpacing(8);
    m_save = new QPushButton(icon(QStringLiteral("check"), palette::kOnAccent),
                             l.t(QStringLiteral("save")), page);
    m_save->setObjectName(QStringLiteral("velmail-ev-save"));
    m_save->setMinimumHeight(44);
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;color:%2;border:none;"
                       "border-radius:22px;font-weight:600;}"
                       "QPushButton:disabled{background:%3;}")
            .arg(tokens.accent.name(), palette::kOnAccent.name(), tokens.line.name()));
    connect(m_save, &QPushButton::clicked, this,
            [this] { kDetach(save(), QStringLiteral("saving an entry")); });
    column->addWidget(m_save);
    if (m_entry) {
        m_delete = new QPushButton(icon(QStringLiteral("trash"), palette::kDanger),
                                   l.t(QStringLiteral("act_trash")), page);
        m_delete->setObjectName(QStringLiteral("velmail-ev-delete"));
        m_delete->setProperty("kind", "text");
        m_delete->setMinimumHeight(40);
        m_delete->setCursor(Qt::PointingHandCursor);
        m_delete->setStyleSheet(QStringLiteral("QPushButton{color:%1;background:transparent;"
                                               "border:none;}QPushButton:disabled{color:%2;}")
                                    .arg(palette::kDanger.name(), tokens.muted.name()));
        connect(m_delete, &QPushButton::clicked, this,
                [this] { kDetach(remove(), QStringLiteral("deleting an entry")); });
        column->addWidget(m_delete);
    }
    column->addStretch(1);
}

// Builds the controls for a shared agenda. All of them are created at once and kept; refresh()
// only shows or hides the box and the parts that match the chosen audience, so choices survive
// switching back and forth.
QWidget *EventEditorPage::agendaBox(QWidget *parent)
{
    const L l = L::app();
    const Tokens tokens = currentTokens();
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("velmail-ev-agenda-box"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(8);
    column->addWidget(evFieldLabel(l.t(QStringLiteral("cal_agenda")), box));
    m_agenda = evCombo(QStringLiteral("velmail-ev-agenda"), box);
    for (const CalChoice &agenda : m_audiences.writable(m_draft.calendarId))
        m_agenda->addItem(agenda.name, agenda.id);
    evSelectData(m_agenda, m_draft.calendarId);
    // For a shared entry, or one without an agenda id, the draft takes the agenda shown. If the
    // stored id wasn't found, the combo has fallen back to its first item, and the draft must name
    // that one. A personal entry that has an id keeps it.
    if (m_draft.scope == u"brisel" || m_draft.calendarId == 0)
        m_draft.calendarId = m_agenda->currentData().toLongLong();
    connect(m_agenda, &QComboBox::currentIndexChanged, this,
            [this] { m_draft.calendarId = m_agenda->currentData().toLongLong(); });
    column->addWidget(m_agenda);

    column->addWidget(evFieldLabel(l.t(QStringLiteral("cal_invite_people")), box));
    m_audience = evCombo(QStringLiteral("velmail-ev-audience"), box);
    m_audience->addItem(l.t(QStringLiteral("cal_no_extra_people")), QStringLiteral("everyone"));
    m_audience->addItem(l.t(QStringLiteral("cal_chosen_people")), QStringLiteral("people"));
    m_audience->addItem(l.t(QStringLiteral("cal_department")), QStringLiteral("department"));
    evSelectData(m_audience, m_draft.audience);
    connect(m_audience, &QComboBox::currentIndexChanged, this, [this] {
        const QString value = m_audience->currentData().toString();
        m_draft.audience = value.isEmpty() ? QStringLiteral("everyone") : value;
        refresh();
    });
    column->addWidget(m_audience);

    m_peopleBox = new QWidget(box);
    m_peopleBox->setObjectName(QStringLiteral("velmail-ev-people"));
    auto *people = new QHBoxLayout(m_peopleBox);
    people->setContentsMargins(0, 0, 0, 0);
    people->setSpacing(6);
    // Chips are matched to people by the personId property, which refresh() reads to set each
    // chip's look. The tap handler itself changes only the draft.
    for (const CalChoice &person : m_audiences.people) {
        const qint64 id = person.id;
        auto *chip = mailChip(
            person.name, QStringLiteral("users"),
            [this, id] {
                m_draft.togglePerson(id);
                refresh();
            },
            m_draft.people.contains(id), false, m_peopleBox);
        chip->setObjectName(QStringLiteral("velmail-ev-person-%1").arg(id));
        chip->setProperty("personId", id);
        people->addWidget(chip);
        m_chips.append(chip);
    }
    people->addStretch(1);
    column->addWidget(m_peopleBox);

    m_department = evCombo(QStringLiteral("velmail-ev-department"), box);
    for (const CalChoice &department : m_audiences.departments)
        m_department->addItem(department.name, department.id);
    evSelectData(m_department, m_draft.departmentId);
    // With departments to choose from, the draft takes the one shown, even if another audience is
    // chosen for now. An empty combo's currentData() would read as 0, so in that case the stored
    // id is left alone.
    if (m_department->count() > 0)
        m_draft.departmentId = m_department->currentData().toLongLong();
    connect(m_department, &QComboBox::currentIndexChanged, this,
            [this] { m_draft.departmentId = m_department->currentData().toLongLong(); });
    column->addWidget(m_department);

    QLabel *hint = kitLabel(l.t(QStringLiteral("cal_linked_hint")), 12, tokens.muted, box,
                            QFont::Normal, true);
    hint->setObjectName(QStringLiteral("velmail-ev-hint"));
    column->addWidget(hint);
    if (!m_audiences.manageUrl.isEmpty()) {
        auto *manage = new QPushButton(icon(QStringLiteral("external"), tokens.accent),
                                       l.t(QStringLiteral("cal_manage_agendas")), box);
        manage->setObjectName(QStringLiteral("velmail-ev-manage"));
        manage->setProperty("kind", "text");
        manage->setCursor(Qt::PointingHandCursor);
        const QString url = m_audiences.manageUrl;
        connect(manage, &QPushButton::clicked, this, [url] { kOpenWeb(url); });
        column->addWidget(manage, 0, Qt::AlignLeft);
    }
    return box;
}

// Writes the draft into the controls and sets what is visible and enabled. It leaves the line
// edits, the notes and the combos' selection alone, so a handler can call it after a change
// without disturbing text being typed.
void EventEditorPage::refresh()
{
    const L l = L::app();
    const QString pattern = QStringLiteral("EEE, d MMM y");
    m_date->setText(_fmt(pattern, m_draft.date, l.code()));
    // shownEnd() decides what the end field reads, with a dash for none. The clear button goes by
    // endDate itself, as that is what clearEndDate() resets.
    const std::optional<QDate> end = m_draft.shownEnd();
    m_endDate->setText(end ? _fmt(pattern, *end, l.code()) : QStringLiteral("—"));
    m_endClear->setVisible(m_draft.endDate.has_value());
    m_times->setVisible(!m_draft.allDay);
    m_start->setText(m_draft.start.isEmpty() ? QStringLiteral("--:--") : m_draft.start);
    m_end->setText(m_draft.end.isEmpty() ? QStringLiteral("--:--") : m_draft.end);
    // The cast holds because buildForm() puts only EvSwatch objects in the list, in the order of
    // calSwatches().
    for (int i = 0; i < m_swatches.size(); ++i)
        static_cast<EvSwatch *>(m_swatches[i])->setChosen(calSwatches()[i] == m_draft.color);
    if (m_agendaBox) {
        m_agendaBox->setVisible(m_draft.scope == u"brisel");
        m_peopleBox->setVisible(m_draft.audience == u"people" && !m_chips.isEmpty());
        m_department->setVisible(m_draft.audience == u"department" && m_department->count() > 0);
        for (KChipButton *chip : m_chips)
            setMailChipSelected(chip,
                                m_draft.people.contains(chip->property("personId").toLongLong()));
    }
    m_saveBar->setEnabled(!m_busy);
    m_save->setEnabled(!m_busy);
    if (m_delete)
        m_delete->setEnabled(!m_busy);
}

// Use this and don't set m_busy directly: save() and remove() test the flag, but it is the
// refresh() that disables the buttons.
void EventEditorPage::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

// The range runs from 1 January to 1 January, kPickerYears either side of the draft's year. If
// that were 5, a draft in 2025 would allow 1 January 2020 to 1 January 2030, so the last year
// offers just its first day.
KDatePickerOptions EventEditorPage::dateOptions() const
{
    KDatePickerOptions options;
    options.initial = m_draft.date;
    options.minimum = QDate(m_draft.date.year() - kPickerYears, 1, 1);
    options.maximum = QDate(m_draft.date.year() + kPickerYears, 1, 1);
    options.objectName = QStringLiteral("velmail-ev-date-picker");
    return options;
}

KDatePickerOptions EventEditorPage::endDateOptions() const
{
    KDatePickerOptions options;
    // The picker must not open before its minimum. With a date of 10 May and an end left at 3 May,
    // which can happen when the date is moved later, it opens at 10 May; an end of 12 May is used
    // as it is.
    options.initial =
        m_draft.endDate && *m_draft.endDate >= m_draft.date ? *m_draft.endDate : m_draft.date;
    options.minimum = m_draft.date;
    options.maximum = QDate(m_draft.date.year() + kPickerYears, 1, 1);
    options.objectName = QStringLiteral("velmail-ev-end-picker");
    return options;
}

void EventEditorPage::chooseDate(QDate day)
{
    m_draft.date = day;
    refresh();
}

void EventEditorPage::chooseEndDate(QDate day)
{
    m_draft.endDate = day;
    refresh();
}

void EventEditorPage::clearEndDate()
{
    m_draft.endDate.reset();
    refresh();
}

// Goes through the draft's setStart(), while chooseEnd() writes its field directly. Both store
// 24-hour text with leading zeros, such as 09:05.
void EventEditorPage::chooseStart(QTime time)
{
    m_draft.setStart(time.toString(QStringLiteral("HH:mm")));
    refresh();
}

void EventEditorPage::chooseEnd(QTime time)
{
    m_draft.end = time.toString(QStringLiteral("HH:mm"));
    refresh();
}

// The checkbox calls this, and code may too. In the second case setChecked() fires toggled, which
// calls this again with the same value; on that pass isChecked() already equals on, so it goes no
// deeper.
void EventEditorPage::setAllDay(bool on)
{
    m_draft.setAllDay(on);
    if (m_allDay->isChecked() != on)
        m_allDay->setChecked(on);
    refresh();
}

void EventEditorPage::chooseColor(const QString &color)
{
    m_draft.color = color;
    refresh();
}

// The page can be destroyed while the picker is open, so self is tested before chooseDate()
// touches the page. Without a pick the draft stays as it was.
QCoro::Task<void> EventEditorPage::pickDate()
{
    QPointer<EventEditorPage> self(this);
    QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(this, dateOptions());
    const std::optional<KDatePick> pick = co_await std::move(picking);
    if (self && pick)
        chooseDate(pick->date);
}

QCoro::Task<void> EventEditorPage::pickEndDate()
{
    QPointer<EventEditorPage> self(this);
    QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(this, endDateOptions());
    const std::optional<KDatePick> pick = co_await std::move(picking);
    if (self && pick)
        chooseEndDate(pick->date);
}

QCoro::Task<void> EventEditorPage::pickTime(bool start)
{
    QPointer<EventEditorPage> self(this);
    const QString current = start ? m_draft.start : m_draft.end;
    // An empty time opens the picker at 9 * 60 = 540 minutes, so 09:00. Otherwise 875 minutes,
    // say, gives 875 / 60 = 14 and 875 % 60 = 35, so 14:35. The % 24 turns 1440 into 00:00, as
    // hour 24 would make an invalid QTime.
    const int minutes = current.isEmpty() ? 9 * 60 : _toMin(current);
    const QTime initial((minutes / 60) % 24, minutes % 60);
    QCoro::Task<std::optional<QTime>> picking = kPickTime(this, initial);
    const std::optional<QTime> time = co_await std::move(picking);
    if (!self || !time)
        co_return;
    if (start)
        chooseStart(*time);
    else
        chooseEnd(*time);
}

// Sends the draft if it has a title and no request is running. A blank title, spaces included,
// ends with a toast and actionEnded() and never sets busy; a call while busy returns without even
// the signal.
QCoro::Task<void> EventEditorPage::save()
{
    QPointer<EventEditorPage> self(this);
    const L l = L::app();
    if (m_busy)
        co_return;
    if (m_draft.title.trimmed().isEmpty()) {
        toast(this, l.t(QStringLiteral("cal_ev_need_title")), true);
        Q_EMIT actionEnded();
        co_return;
    }
    setBusy(true);
    MailApi api;
    QCoro::Task<CalEvent> saving = api.saveEvent(m_draft.body());
    // kAttempt() turns an exception into an outcome, so a failed request reaches endChange() and
    // doesn't end the coroutine here. The request may outlast the page, hence the test of self
    // after it.
    const KOutcome<CalEvent> saved = co_await kAttempt(std::move(saving));
    if (!self)
        co_return;
    endChange(saved.failure(), l.t(QStringLiteral("cal_ev_saved")));
}

QCoro::Task<void> EventEditorPage::remove()
{
    QPointer<EventEditorPage> self(this);
    const L l = L::app();
    if (!m_entry || m_busy)
        co_return;
    QCoro::Task<bool> asking =
        confirmAction(this, l.t(QStringLiteral("cal_ev_del_m")), l.t(QStringLiteral("act_trash")),
                      l.t(QStringLiteral("cal_ev_del_t")));
    // Declining leaves the page as it was: busy hasn't been set here and nothing is sent.
    if (!co_await std::move(asking))
        co_return;
    // Busy while the delete runs, so no save can write the entry back.
    setBusy(true);
    MailApi api;
    QCoro::Task<kjson::Object> deleting = api.deleteEvent(m_entry->event.id);
    const KOutcome<kjson::Object> deleted = co_await kAttempt(std::move(deleting));
    if (!self)
        co_return;
    endChange(deleted.failure(), l.t(QStringLiteral("cal_ev_deleted")));
}

// Common end of save() and remove(): a null failure means success, and done is the text for that
// case. actionEnded() is emitted only on failure, when the page stays open for another try.
void EventEditorPage::endChange(const std::exception_ptr &failure, const QString &done)
{
    if (!failure) {
        // The toast comes first because it needs the page, which pop() may take away; no member is
        // touched after the pop. Busy isn't cleared on this path, so the buttons stay disabled
        // while the page closes.
        toast(this, done);
        if (KNavigator *navigator = KNavigator::of(this))
            navigator->pop(true);
        return;
    }
    // The draft still holds what the user entered, so enabling the buttons is enough to let the
    // change be tried again.
    setBusy(false);
    toast(this, L::app().t(QStringLiteral("fail_prefix")) + errText(failure), true);
    Q_EMIT actionEnded();
}

} // namespace velmail
