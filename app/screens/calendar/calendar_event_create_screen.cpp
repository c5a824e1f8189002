/*
 * Builds a form for a new calendar event, checks what was entered and posts it to the calendar
 * page as a body of text values. The constructor takes the server's form description and optional
 * start, end and resource, then `build()` lays out the fields. Choices such as calendar, audience
 * and reminder are kept in members by the boxes' signals, while free texts stay in their widgets
 * until `body()` reads them. `save()` runs the local checks, sends the body and either shows the
 * refusal beside its field or pops the screen with `true`. The free functions before the class
 * hold the body, reminder and date text rules and touch no widget. `pick()` and `save()` are
 * coroutines that can outlive the screen, so each tests a guard after waiting.
 */
#include "screens/calendar/calendar_event_create_screen.h"
#include "screens/calendar/calendar_palette.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/session.h"
#include "l10n/s.h"
#include "screens/calendar/calendar_filters.h"
#include "screens/calendar/calendar_page.h"
#include "screens/calendar/calendar_type.h"
#include "screens/calendar/model/endpoints.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_frame.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kEventFormWidth = 760;
constexpr int kEventFormUnitWidth = 130;

/// A text holding a decimal integer (blanks around it allowed), else nothing.
std::optional<qint64> eventFormInteger(const QString &text)
{
    // At most 12 digits are let through, so `toLongLong` cannot overflow, and the later
    // multiplication by 1440 still fits in 64 bits.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]{1,12}$"));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    return trimmed.toLongLong();
}

// The widget has no parent yet; adding it to a layout that sits on a widget gives it its owner.
QLineEdit *eventFormLine(const QString &key, const QString &hint = {})
{
    auto *line = new QLineEdit;
    line->setObjectName(key);
    line->setPlaceholderText(hint);
    return line;
}

QComboBox *eventFormBox(const QString &key)
{
    auto *box = new QComboBox;
    box->setObjectName(key);
    // With this policy the box's width follows the minimum contents length, not its longest entry,
    // so a long calendar name cannot force the form wider.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    return box;
}

// A 14 px disc centred in a 24 px square (5 + 14 + 5), used as the colour mark of a calendar
// entry.
QIcon eventFormDot(const QColor &colour)
{
    QPixmap dot(24, 24);
    // A new pixmap holds undefined pixels, so the area around the disc has to be cleared first.
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(5, 5, 14, 14));
    // Painting must be finished before the pixmap is copied into the icon.
    painter.end();
    return QIcon(dot);
}

// Every value of the body is a text.
void eventFormPut(kjson::Object &body, std::string_view key, const QString &value)
{
    body[key] = kjson::jstr(value);
}

} // namespace

// ---- body and checks

kjson::Object calendarEventBody(const KCalEventBodyInputs &in)
{
    // Optional keys are left out rather than sent empty: the calendar, the visitor count, the
    // reminder and the resource each appear only when their condition holds. Nothing is validated
    // here; `save()` does that before it asks for the body.
    kjson::Object body;
    eventFormPut(body, "title", in.title);
    eventFormPut(body, "location", in.location);
    eventFormPut(body, "description", in.description);
    eventFormPut(body, "start_at", in.start);
    eventFormPut(body, "end_at", in.end);
    if (!in.calendarId.isEmpty())
        eventFormPut(body, "calendar_id", in.calendarId);
    eventFormPut(body, "event_type", in.eventType);
    eventFormPut(body, "audience", in.audience);
    const QString visitors = in.visitorCount.trimmed();
    // A count typed before the audience was changed must not travel with it: "12" with the
    // audience "external" adds no `visitor_count`.
    if (in.audience == u"visitor" && !visitors.isEmpty())
        eventFormPut(body, "visitor_count", visitors);
    // No value means the form offers no reminders, and then no reminder key is sent. A preset that
    // is present but empty is still sent as an empty text.
    if (in.reminderPreset) {
        eventFormPut(body, "reminder_preset", *in.reminderPreset);
        // Amount and unit go out as entered, for example "2" and "days"; the conversion to minutes
        // serves only the check in `save()`.
        if (*in.reminderPreset == u"custom") {
            eventFormPut(body, "reminder_custom_value", in.customReminder.trimmed());
            eventFormPut(body, "reminder_custom_unit", in.reminderUnit);
        }
    }
    // "kind:id": the colon after the first character and before the last.
    const qsizetype colon = in.rb.indexOf(u':');
    // "room:12" has its colon at 4 and passes, giving kind "room" and id "12". ":12" (colon at 0),
    // "room:" (nothing after it) and a text without a colon (-1) all add nothing.
    if (colon > 0 && colon < in.rb.size() - 1) {
        const QString kind = in.rb.left(colon);
        const QString id = in.rb.mid(colon + 1).trimmed();
        // A kind other than these three gives a null key, so the whole resource part is dropped,
        // `rb_present` included.
        const char *key = kind == u"room"        ? "rb_room"
                          : kind == u"vehicle"   ? "rb_vehicle"
                          : kind == u"equipment" ? "rb_equipment"
                                                 : nullptr;
        // The id is tested after trimming because "room: " passes the colon test yet names no
        // resource.
        if (key && !id.isEmpty()) {
            eventFormPut(body, "rb_present", QStringLiteral("1"));
            eventFormPut(body, key, id);
        }
    }
    return body;
}

// Turns a custom reminder into minutes, or nothing when the amount is no integer, the unit is
// unknown or the result lies outside 1 to 43200 (30 days). "2" with "days" gives 2880; "31" with
// "days" gives 44640 and is refused, while "720" with "hours" just reaches the limit.
std::optional<int> calendarReminderCustomMinutes(const QString &amount, const QString &unit)
{
    const std::optional<qint64> value = eventFormInteger(amount);
    // Zero marks a unit that matched none of the names below.
    qint64 factor = 0;
    if (unit == u"minutes")
        factor = 1;
    else if (unit == u"hours")
        factor = 60;
    else if (unit == u"days")
        factor = 1440;
    if (!value || factor == 0)
        return std::nullopt;
    const qint64 minutes = *value * factor;
    if (minutes < 1 || minutes > 43200)
        return std::nullopt;
    // The range check above is what makes this narrowing lossless.
    return static_cast<int>(minutes);
}

// Works on the characters without reading a date: "2031-05-03T09:30" becomes "2031/05/03 09:30",
// an empty text stays empty and an unreadable one still gets the same replacements.
QString calendarShownMoment(const QString &text)
{
    QString shown = text;
    shown.replace(u'T', u' ');
    shown.replace(u'-', u'/');
    return shown;
}

// The inverse direction, from the picker to the stored form: 5 March 2031 at 9:05 gives
// "2031-03-05T09:05". The year is written as a plain number, so it is not padded to four digits.
QString calendarPickedMoment(QDate day, QTime time)
{
    return QString::number(day.year()) + day.toString(QStringLiteral("-MM-dd")) + u'T' +
           time.toString(QStringLiteral("HH:mm"));
}

// ---- screen

CalendarEventCreateScreen::CalendarEventCreateScreen(kjson::Object form, QString start, QString end,
                                                     QString rb, QString rbLabel, QWidget *parent)
    : QWidget(parent), m_form(CalendarEventForm::fromJson(form)), m_rb(std::move(rb)),
      m_rbLabel(std::move(rbLabel))
{
    setObjectName(QStringLiteral("CalendarEventCreateScreen"));
    // Start and end fall back separately: a caller that gives only a start still gets the form's
    // default end.
    m_start = !start.isEmpty() ? start : m_form.defaultStart;
    m_end = !end.isEmpty() ? end : m_form.defaultEnd;
    m_calendar = m_form.defaultCalendar;
    // Has to come last, since it reads the calendar, the resource and both moments set above.
    build();
}

CalendarEventCreateScreen::~CalendarEventCreateScreen() = default;

QString CalendarEventCreateScreen::label(const char *key) const
{
    return m_form.label(QString::fromLatin1(key));
}

// The server's label wins; the built-in calendar text in the session's language fills in when that
// label is empty. The two keys may differ, as with "name_required" and "title_required".
QString CalendarEventCreateScreen::text(const char *labelKey, const char *fallbackKey) const
{
    const QString own = label(labelKey);
    return own.isEmpty() ? calendarText(QString::fromLatin1(fallbackKey)) : own;
}

QString CalendarEventCreateScreen::calendarText(const QString &key) const
{
    return kCalendarText(KSession::instance().lang(), key);
}

// One condition decides whether the preset is checked and sent. `build()` tests the same list
// before it creates the reminder box, so the widgets and the body agree.
bool CalendarEventCreateScreen::offersReminders() const
{
    return !m_form.reminders.isEmpty();
}

// When the form names no audiences, the three built-in ones are used, each with its key as the
// value. "visitor" is the value that the rest of this class treats specially.
QList<std::pair<QString, QString>> CalendarEventCreateScreen::audiences() const
{
    QList<std::pair<QString, QString>> out = m_form.audiences;
    if (out.isEmpty()) {
        for (const char *key : {"internal", "external", "visitor"})
            out.append({QString::fromLatin1(key), calendarText(QString::fromLatin1(key))});
    }
    return out;
}

// Gathers the current state at the moment of the call: texts from the widgets, choices from the
// members. It needs `build()` to have created the title, location, description, visitor and custom
// reminder fields, including those that are hidden.
kjson::Object CalendarEventCreateScreen::body() const
{
    KCalEventBodyInputs in;
    in.audience = m_audience;
    in.calendarId = m_calendar;
    in.description = m_description->toPlainText().trimmed();
    in.end = m_end;
    in.location = m_location->text().trimmed();
    in.rb = m_rb;
    in.reminderUnit = m_reminderUnit;
    in.customReminder = m_customReminder->text();
    if (offersReminders())
        in.reminderPreset = m_reminderPreset;
    in.start = m_start;
    in.title = m_title->text().trimmed();
    in.eventType = m_type;
    in.visitorCount = m_audience == u"visitor" ? m_visitorCount->text().trimmed() : QString();
    return calendarEventBody(in);
}

// ---- view

QLabel *CalendarEventCreateScreen::errorLabel(const QString &key)
{
    // Starts hidden and empty, so it takes no room in the layout until `showError()` gives it a
    // text.
    auto *error = new KKitLabel(QString(), calendar_type::kErrorLabelMediumPx, QFont::Medium,
                                calpal::kFailure);
    error->setObjectName(key);
    error->setWordWrap(true);
    error->hide();
    return error;
}

// Creates the widgets and wires them to the members, and is run from the constructor. The handlers
// listen to `activated` and `textEdited`, which report user actions only, so the initial
// selections made here do not write back into the members.
void CalendarEventCreateScreen::build()
{
    const KPageFrame pageFrame = kPageFrame(this, QStringLiteral("cal-event"));
    const QString title = label("title");
    pageFrame.bar->setTitle(title.isEmpty() ? S::t(QStringLiteral("cal_new_event")) : title);

    QScrollArea *scroll = pageFrame.scroll;
    // Keeps the page centred when the window is wider than its maximum width.
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("cal-event-page"));
    page->setMaximumWidth(kEventFormWidth);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceL);

    KPageHeroParams hero;
    hero.icon = KIcons::named(QStringLiteral("event"));
    hero.title = title.isEmpty() ? S::t(QStringLiteral("cal_new_event")) : title;
    hero.accent = calpal::kChosen;
    column->addWidget(new KPageHero(std::move(hero)));

    auto *fields = new QWidget;
    auto *form = new QVBoxLayout(fields);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(KTheme::kSpaceXs);
    const auto gap = [form] { form->addSpacing(KTheme::kSpaceM); };

    // Title.
    form->addWidget(new KFieldLabel(label("name"), true));
    m_title = eventFormLine(QStringLiteral("cal-name"));
    form->addWidget(m_title);
    gap();

    // Calendar.
    form->addWidget(new KFieldLabel(label("calendar")));
    auto *calendars = eventFormBox(QStringLiteral("cal-calendar"));
    int shownCalendar = -1;
    for (const CalendarEventFormCalendar &entry : std::as_const(m_form.calendars)) {
        const QString &id = entry.id;
        calendars->addItem(eventFormDot(KTheme::fromCss(entry.color, calpal::kChosen)), entry.name,
                           id);
        // The index is taken after the entry was added, hence the minus one. If two entries share
        // an id, the first one is shown.
        if (id == m_calendar && shownCalendar < 0)
            shownCalendar = calendars->count() - 1;
    }
    calendars->setCurrentIndex(shownCalendar >= 0 ? shownCalendar
                                                  : (calendars->count() > 0 ? 0 : -1));
    // A form that offers no calendar leaves the choice to the server: its default is not sent.
    if (calendars->count() == 0)
        m_calendar.clear();
    connect(calendars, &QComboBox::activated, this,
            [this, calendars](int index) { m_calendar = calendars->itemData(index).toString(); });
    form->addWidget(calendars);
    gap();

    // Type.
    if (m_form.canSetType) {
        // Without this permission no box is built, and `m_type` goes into the body with the value
        // it already has.
        form->addWidget(new KFieldLabel(label("type")));
        auto *types = eventFormBox(QStringLiteral("cal-type"));
        for (const auto &[value, name] : std::as_const(m_form.eventTypes))
            types->addItem(name, value);
        types->setCurrentIndex(types->findData(m_type));
        connect(types, &QComboBox::activated, this, [this, types](int index) {
            const QString value = types->itemData(index).toString();
            // An entry without a value counts as a plain "event".
            m_type = value.isEmpty() ? QStringLiteral("event") : value;
        });
        form->addWidget(types);
        gap();
    }

    // Audience, and the visitors while the audience is "visitor".
    form->addWidget(new KFieldLabel(text("audience", "audience"), true));
    m_audienceBox = eventFormBox(QStringLiteral("cal-audience"));
    m_audienceBox->setPlaceholderText(text("audience_placeholder", "placeholder"));
    for (const auto &[value, name] : audiences())
        m_audienceBox->addItem(name, value);
    // Nothing is preselected, so the placeholder shows and the user has to make the choice;
    // `save()` refuses an empty audience.
    m_audienceBox->setCurrentIndex(-1);
    connect(m_audienceBox, &QComboBox::activated, this,
            [this](int index) { chooseAudience(m_audienceBox->itemData(index).toString()); });
    form->addWidget(m_audienceBox);
    m_audienceError = errorLabel(QStringLiteral("cal-audience-error"));
    form->addWidget(m_audienceError);

    m_visitorRow = new QWidget;
    m_visitorRow->setObjectName(QStringLiteral("cal-visitor-row"));
    auto *visitorColumn = new QVBoxLayout(m_visitorRow);
    // The top margin belongs to the row itself, so the gap disappears along with the row when it
    // is hidden.
    visitorColumn->setContentsMargins(0, KTheme::kSpaceM, 0, 0);
    visitorColumn->setSpacing(KTheme::kSpaceXs);
    visitorColumn->addWidget(new KFieldLabel(text("visitor_count", "visitor_count")));
    auto *visitorLine = new QHBoxLayout;
    visitorLine->setSpacing(KTheme::kSpaceS);
    visitorLine->addWidget(
        new KIconView(KIcons::named(QStringLiteral("groups")), 20, KTheme::kSlate));
    m_visitorCount = eventFormLine(QStringLiteral("cal-visitor-count"),
                                   text("visitor_count_placeholder", "visitor_placeholder"));
    // Limits typing to four digits but also lets an empty text and "0" through; the real range, 1
    // to 9999, is checked in `save()`. The line edit owns the validator as its parent.
    m_visitorCount->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,4}")), m_visitorCount));
    m_visitorCount->setMaximumWidth(160);
    visitorLine->addWidget(m_visitorCount);
    visitorLine->addWidget(new KKitLabel(text("visitor_count_unit", "visitor_unit"),
                                         calendar_type::kCalendarEventCreateScreenNormalPx,
                                         QFont::Normal, KTheme::kText));
    visitorLine->addStretch(1);
    visitorColumn->addLayout(visitorLine);
    m_visitorError = errorLabel(QStringLiteral("cal-visitor-error"));
    visitorColumn->addWidget(m_visitorError);
    connect(m_visitorCount, &QLineEdit::textEdited, this,
            [this] { showError(m_visitorError, {}); });
    // `chooseAudience()` shows the row again for "visitor". Text typed earlier survives the
    // hiding, which is why the body tests the audience too.
    m_visitorRow->hide();
    form->addWidget(m_visitorRow);
    gap();

    // The resource picked with the free time.
    if (m_rb.contains(u':')) {
        auto *note = new QWidget;
        note->setObjectName(QStringLiteral("cal-rb-note-row"));
        auto *noteRow = new QHBoxLayout(note);
        noteRow->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceS, KTheme::kSpaceM,
                                    KTheme::kSpaceS);
        noteRow->setSpacing(KTheme::kSpaceS);
        // A plain widget does not paint its palette's window colour unless this is set, and the
        // tint below would not show.
        note->setAutoFillBackground(true);
        QPalette tint = note->palette();
        tint.setColor(QPalette::Window, KTheme::kChosenFill);
        note->setPalette(tint);
        noteRow->addWidget(
            new KIconView(KIcons::named(QStringLiteral("meeting_room")), 18, calpal::kChosen));
        QString noteText = calendarText(QStringLiteral("rb"));
        // A blank label leaves the general text alone instead of ending it with a dangling colon.
        if (!m_rbLabel.trimmed().isEmpty())
            noteText += QStringLiteral(": ") + m_rbLabel;
        auto *noteLabel =
            new KKitLabel(noteText, calendar_type::kCalendarEventCreateScreenNoteLabelDemiBoldPx,
                          QFont::DemiBold, calpal::kChosen);
        noteLabel->setObjectName(QStringLiteral("cal-rb-note"));
        noteLabel->setWordWrap(true);
        noteRow->addWidget(noteLabel, 1);
        form->addWidget(note);
        gap();
    }

    // Start and end.
    form->addWidget(momentField(label("start"), true));
    gap();
    form->addWidget(momentField(label("end"), false));
    gap();

    // Reminder.
    const QList<std::pair<QString, QString>> &reminders = m_form.reminders;
    // Created even when no reminders are offered, because `body()` reads its text without a test.
    m_customReminder = eventFormLine(QStringLiteral("cal-reminder-value"),
                                     text("reminder_custom_placeholder", "reminder_placeholder"));
    // Five digits are enough for the largest amount allowed, 43200 minutes.
    m_customReminder->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,5}")), m_customReminder));
    if (!reminders.isEmpty()) {
        form->addWidget(new KFieldLabel(text("reminder", "reminder")));
        m_reminderBox = eventFormBox(QStringLiteral("cal-reminder"));
        m_reminderBox->setPlaceholderText(calendarText(QStringLiteral("placeholder")));
        for (const auto &[value, name] : reminders)
            m_reminderBox->addItem(name, value);
        // A preset that is not in the list gives -1, which leaves the placeholder showing.
        m_reminderBox->setCurrentIndex(m_reminderBox->findData(m_reminderPreset));
        connect(m_reminderBox, &QComboBox::activated, this,
                [this](int index) { chooseReminder(m_reminderBox->itemData(index).toString()); });
        form->addWidget(m_reminderBox);
        m_reminderError = errorLabel(QStringLiteral("cal-reminder-error"));
        form->addWidget(m_reminderError);

        m_customRow = new QWidget;
        m_customRow->setObjectName(QStringLiteral("cal-reminder-custom"));
        auto *customLine = new QHBoxLayout(m_customRow);
        customLine->setContentsMargins(0, KTheme::kSpaceS, 0, 0);
        customLine->setSpacing(KTheme::kSpaceS);
        auto *valueColumn = new QVBoxLayout;
        valueColumn->setSpacing(KTheme::kSpaceXs);
        valueColumn->addWidget(m_customReminder);
        m_customError = errorLabel(QStringLiteral("cal-reminder-custom-error"));
        // Caps the message at three lines plus 2 px, so a long one from the server is cut instead
        // of stretching the row.
        m_customError->setMaximumHeight(QFontMetrics(m_customError->font()).lineSpacing() * 3 + 2);
        valueColumn->addWidget(m_customError);
        customLine->addLayout(valueColumn, 1);
        auto *units = eventFormBox(QStringLiteral("cal-reminder-unit"));
        units->setFixedWidth(kEventFormUnitWidth);
        QList<std::pair<QString, QString>> unitPairs = m_form.reminderUnits;
        // The values must be those that `calendarReminderCustomMinutes()` knows; any other unit
        // makes a custom reminder fail its check.
        if (unitPairs.isEmpty())
            unitPairs = {{QStringLiteral("minutes"), QStringLiteral("min")},
                         {QStringLiteral("hours"), QStringLiteral("h")},
                         {QStringLiteral("days"), QStringLiteral("d")}};
        for (const auto &[value, name] : unitPairs)
            units->addItem(name, value);
        units->setCurrentIndex(units->findData(m_reminderUnit));
        connect(units, &QComboBox::activated, this, [this, units](int index) {
            const QString value = units->itemData(index).toString();
            m_reminderUnit = value.isEmpty() ? QStringLiteral("minutes") : value;
            // Whether the amount is valid depends on the unit, so an old complaint is dropped when
            // the unit changes: 31 is refused as days but accepted as hours (1860 minutes).
            showError(m_reminderError, {});
            showError(m_customError, {});
        });
        // Top alignment keeps the unit box level with the amount when an error opens below that
        // field.
        customLine->addWidget(units, 0, Qt::AlignTop);
        connect(m_customReminder, &QLineEdit::textEdited, this, [this] {
            showError(m_reminderError, {});
            showError(m_customError, {});
        });
        m_customRow->hide();
        form->addWidget(m_customRow);

        const QString help = label("reminder_help");
        if (!help.isEmpty()) {
            auto *helpLabel =
                new KKitLabel(help, calendar_type::kCalendarEventCreateScreenHelpLabelNormalPx,
                              QFont::Normal, KTheme::kHint);
            helpLabel->setObjectName(QStringLiteral("cal-reminder-help"));
            helpLabel->setWordWrap(true);
            form->addWidget(helpLabel);
        }
        gap();
    } else {
        // The field joins no layout here. The parent gives it an owner, and the explicit hide
        // keeps it from appearing at the corner of the form when the parent is shown.
        m_customReminder->hide();
        m_customReminder->setParent(fields);
    }

    // Location and description.
    form->addWidget(new KFieldLabel(label("location")));
    m_location = eventFormLine(QStringLiteral("cal-location"));
    form->addWidget(m_location);
    gap();
    form->addWidget(new KFieldLabel(label("description")));
    m_description = new QPlainTextEdit;
    m_description->setObjectName(QStringLiteral("cal-description"));
    // Tab moves on to the next control instead of putting a tab character into the description.
    m_description->setTabChangesFocus(true);
    const int line = QFontMetrics(m_description->font()).lineSpacing();
    constexpr int frame = 2 * KTheme::kInputPadding + 4;
    m_description->setFixedHeight(3 * line + frame);
    connect(m_description, &QPlainTextEdit::textChanged, this, [this, line] {
        // Three lines, growing with the text to six.
        const int lines =
            std::clamp(static_cast<int>(m_description->document()->size().height()), 3, 6);
        m_description->setFixedHeight(lines * line + frame);
    });
    form->addWidget(m_description);

    KPanelParams panel;
    panel.child = fields;
    column->addWidget(new KPanel(std::move(panel)));

    // Save.
    m_save = new QPushButton;
    m_save->setObjectName(QStringLiteral("cal-save"));
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setStyleSheet(QStringLiteral("QPushButton#cal-save:disabled { background: %1; }")
                              .arg(KTheme::kPrimaryHover.name()));
    // The button carries its icon, ring and text as child widgets in a layout, so that the icon
    // and ring can be swapped while saving.
    auto *saveRow = new QHBoxLayout(m_save);
    saveRow->setContentsMargins(KTheme::kSpaceL, 0, KTheme::kSpaceL, 0);
    saveRow->setSpacing(KTheme::kSpaceS);
    saveRow->addStretch(1);
    m_saveIcon = new QLabel;
    m_saveIcon->setPixmap(KIcons::named(QStringLiteral("check"), Qt::white).pixmap(20, 20));
    // The children let mouse events pass through; otherwise a click on the icon or the text would
    // not reach the button.
    m_saveIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    saveRow->addWidget(m_saveIcon);
    m_saveRing = new KLoading(18, Qt::white);
    m_saveRing->setObjectName(QStringLiteral("cal-save-ring"));
    m_saveRing->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_saveRing->hide();
    saveRow->addWidget(m_saveRing);
    auto *saveText = new QLabel(label("save"));
    saveText->setObjectName(QStringLiteral("cal-save-text"));
    saveText->setTextFormat(Qt::PlainText);
    saveText->setStyleSheet(
        QStringLiteral("color: white; font-weight: 600; background: transparent;"));
    saveText->setAttribute(Qt::WA_TransparentForMouseEvents);
    saveRow->addWidget(saveText);
    saveRow->addStretch(1);
    // The button has no text of its own, so assistive tools need the name given here.
    m_save->setAccessibleName(label("save"));
    connect(m_save, &QPushButton::clicked, this,
            [this] { kDetach(save(), QStringLiteral("saving an event")); });
    column->addWidget(m_save);
    column->addStretch(1);

    scroll->setWidget(page);
    // Both moment labels exist only after the two `momentField()` calls above, so this cannot run
    // earlier.
    refreshMoments();
}

// Builds one labelled button that looks like an input and opens the picker. `startField` selects
// the object name, the member that remembers the text label and the moment that `pick()` will
// change.
QWidget *CalendarEventCreateScreen::momentField(const QString &labelText, bool startField)
{
    auto *host = new QWidget;
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceXs);
    column->addWidget(new KFieldLabel(labelText, true));
    auto *box = new QToolButton;
    box->setObjectName(startField ? QStringLiteral("cal-start") : QStringLiteral("cal-end"));
    box->setCursor(Qt::PointingHandCursor);
    box->setAccessibleName(labelText);
    box->setMinimumHeight(KTheme::kButtonMinHeight);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    box->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: %3px; }"
                       "QToolButton:hover { border-color: %4; }")
            .arg(KTheme::kSurface.name(), KTheme::kLine.name())
            .arg(KTheme::kRadiusControl)
            .arg(KTheme::kPrimary.name()));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(KTheme::kInputPadding, 0, KTheme::kInputPadding, 0);
    auto *shown = new KKitLabel(QString(), calendar_type::kMomentFieldShownNormalPx, QFont::Normal,
                                KTheme::kText);
    shown->setObjectName(box->objectName() + QStringLiteral("-text"));
    shown->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(shown, 1);
    auto *icon = new KIconView(KIcons::named(QStringLiteral("calendar_month")), 20, KTheme::kSlate);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);
    (startField ? m_startShown : m_endShown) = shown;
    connect(box, &QToolButton::clicked, this, [this, startField] {
        kDetach(pick(startField), QStringLiteral("picking an event time"));
    });
    column->addWidget(box);
    return host;
}

void CalendarEventCreateScreen::refreshMoments()
{
    m_startShown->setText(calendarShownMoment(m_start));
    m_endShown->setText(calendarShownMoment(m_end));
}

// Clears the audience error at once, as a choice answers it, and lets the visitor row follow the
// value.
void CalendarEventCreateScreen::chooseAudience(const QString &value)
{
    m_audience = value;
    showError(m_audienceError, {});
    m_visitorRow->setVisible(m_audience == u"visitor");
}

void CalendarEventCreateScreen::chooseReminder(const QString &value)
{
    m_reminderPreset = value;
    showError(m_reminderError, {});
    showError(m_customError, {});
    // The row exists only when the form offers reminders.
    if (m_customRow)
        m_customRow->setVisible(m_reminderPreset == u"custom");
}

// A null slot is accepted, for checks without a label of their own. An empty text hides the label,
// which is how the handlers clear an error.
void CalendarEventCreateScreen::showError(QLabel *slot, const QString &error)
{
    if (!slot)
        return;
    slot->setText(error);
    slot->setVisible(!error.isEmpty());
}

// Flag, button and ring change together: the flag stops a second `save()`, and the ring takes the
// place of the check icon while the request runs.
void CalendarEventCreateScreen::setSaving(bool saving)
{
    m_saving = saving;
    m_save->setEnabled(!saving);
    m_saveIcon->setVisible(!saving);
    m_saveRing->setVisible(saving);
}

// Puts the server's reason beside the field it names and repeats it in the snack bar. A field name
// not listed here, or none, gets the snack bar alone.
void CalendarEventCreateScreen::refuse(const QString &message, const QString &field)
{
    if (field == u"audience")
        showError(m_audienceError, message);
    else if (field == u"visitor_count")
        showError(m_visitorError, message);
    else if (field == u"reminder")
        showError(m_reminderPreset == u"custom" ? m_customError : m_reminderError, message);
    KSnackBar::show(this, message, calpal::kFailure);
}

// ---- picking

QCoro::Task<void> CalendarEventCreateScreen::pick(bool startField)
{
    // The screen can be destroyed while the picker is open. The guard is taken before the wait,
    // and members may be touched afterwards only if it still holds.
    QPointer<CalendarEventCreateScreen> guard(this);
    const std::optional<QDateTime> read = kcalpage::parseMoment(startField ? m_start : m_end);
    // A stored moment that cannot be read makes the picker open on the current date and time.
    const QDateTime from = read && read->isValid() ? *read : QDateTime::currentDateTime();
    KDatePickerOptions options;
    options.initial = from.date();
    options.minimum = QDate::currentDate().addDays(-365);
    options.maximum = QDate::currentDate().addDays(730);
    options.objectName = QStringLiteral("cal-date-picker");
    QCoro::Task<std::optional<QDateTime>> asked =
        kPickMoment(this, std::move(options), from.time());
    const std::optional<QDateTime> moment = co_await std::move(asked);
    // No moment means the picker was left without a choice; the stored text then stays as it was.
    if (!guard || !moment)
        co_return;
    (startField ? m_start : m_end) = calendarPickedMoment(moment->date(), moment->time());
    refreshMoments();
}

// ---- saving

QCoro::Task<void> CalendarEventCreateScreen::save()
{
    QPointer<CalendarEventCreateScreen> guard(this);
    // Stops a second press while the first request is still running, so that one form does not
    // post two events.
    if (m_saving)
        co_return;
    const auto failCheck = [this](QLabel *slot, const QString &message) {
        showError(slot, message);
        KSnackBar::show(this, message, calpal::kFailure);
    };
    if (m_title->text().trimmed().isEmpty()) {
        // The title has no error label, so this message appears in the snack bar only.
        failCheck(nullptr, text("name_required", "title_required"));
        co_return;
    }
    if (m_audience.isEmpty()) {
        failCheck(m_audienceError, text("audience_required", "required"));
        co_return;
    }
    const QString visitors = m_visitorCount->text().trimmed();
    // The count is optional, so an empty one passes; "0" gets past the input validator and is
    // caught here.
    if (m_audience == u"visitor" && !visitors.isEmpty()) {
        const std::optional<qint64> count = eventFormInteger(visitors);
        if (!count || *count < 1 || *count > 9999) {
            failCheck(m_visitorError, text("visitor_count_invalid", "visitor_invalid"));
            co_return;
        }
    }
    // The amount is checked only when a custom reminder will really be sent, so a leftover text
    // under another preset does not block saving.
    if (offersReminders() && m_reminderPreset == u"custom" &&
        !calendarReminderCustomMinutes(m_customReminder->text(), m_reminderUnit)) {
        failCheck(m_customError, text("reminder_invalid", "reminder_invalid"));
        co_return;
    }

    // The first failing check above has already returned, so reaching this point means that the
    // request goes out.
    setSaving(true);
    const QString url = area::calendar::endpoints::kCalendarPage.url();
    // The body is complete before the wait begins, so edits made while the request runs do not
    // enter it.
    kjson::Value posted(body());
    QCoro::Task<kjson::Object> pending = KApi::instance().post(url, std::move(posted));
    // A failed request comes back as an outcome instead of an exception, so the guard and the ring
    // are handled in one place for both results.
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(pending));
    if (!guard)
        co_return;
    // Done before the answer is examined, so each failure path below leaves a form that can be
    // sent again.
    setSaving(false);
    if (!answer) {
        // A refusal by the server carries its own message and, in its body, the field concerned.
        // Other failures have no such text and get the general one.
        if (const KApiError *refusal = answer.failureAs<KApiError>())
            refuse(refusal->message(), CalendarEventAnswer::fromJson(refusal->body()).field);
        else
            KSnackBar::show(this, S::t(QStringLiteral("common_error")), calpal::kFailure);
        co_return;
    }
    const CalendarEventAnswer saved = CalendarEventAnswer::fromJson(*answer);
    const QString &message = saved.message;
    if (saved.refused) {
        // A refusal sent as a success: the form stays with the server's reason.
        refuse(message.isEmpty() ? S::t(QStringLiteral("common_error")) : message, saved.field);
        co_return;
    }
    KSnackBar::show(this, message.isEmpty() ? S::t(QStringLiteral("common_saved")) : message,
                    KTheme::kSnackPositive);
    // The pop comes last because it can end this screen; `true` is the result handed back for a
    // saved event. Without a navigator the form simply stays open.
    if (KNavigator *navigator = KNavigator::of(this))
        navigator->pop(true);
}
