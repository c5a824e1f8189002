/*
 * Lets the user find times when chosen people and rooms are all free, and hands a tapped free slot
 * back as the screen's result. The members hold the range, the hours, the selection and the last
 * page. An action changes them and calls `reload`; `load` sends them as a query, `apply`
 * overwrites range and selection with what the server answered, and `render` rebuilds the whole
 * list from the members. The `kcalav` helpers read dates, fetch a page and turn time ranges into
 * bar rectangles, without touching the screen's state. Code that continues after an await checks a
 * ticket or a `QPointer` before it uses the screen.
 */
#include "screens/calendar/calendar_availability_screen.h"
#include "core/json_shape.h"
#include "l10n/failure_text.h"
#include "screens/calendar/calendar_palette.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/session.h"
#include "l10n/s.h"
#include "nav/browser_ticket.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/calendar/availability_picker_sheet.h"
#include "screens/calendar/calendar_filters.h"
#include "screens/calendar/calendar_type.h"
#include "screens/calendar/model/calendar_args.h"
#include "screens/calendar/model/endpoints.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/screen_frame.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/radii.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Upper limit for the width of the list content. The scroll area aligns its widget to the top
// centre, so in a wider window the column stands in the middle instead of stretching.
constexpr int kAvListWidth = 960;

// The style selects by object name because `QLabel` is itself a `QFrame`: a plain `QFrame` rule
// would also draw the border round each label inside the card. The card has no parent yet; the
// layout it is added to takes it over.
QWidget *avCard(const QString &key)
{
    auto *card = new QFrame;
    card->setObjectName(key);
    card->setStyleSheet(
        QStringLiteral(
            "QFrame#%1 { background: white; border: 1px solid %2; border-radius: 10px; }")
            .arg(key, calpal::kGridLine.name()));
    return card;
}

// Takes the colour by value, so the shared palette constants keep their own alpha.
QColor avAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

// Text in the given colour on a 10 % tint of the same colour.
QLabel *avBadge(const QString &text, const QColor &colour)
{
    auto *badge = new QLabel(text);
    // Holiday names come from the page; without this, `QLabel` would guess the format and could
    // render such a text as rich text.
    badge->setTextFormat(Qt::PlainText);
    // The background needs `HexArgb`, because the plain `name()` leaves the alpha out and would
    // paint the tint solid.
    badge->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 6px; "
                                        "padding: 1px 6px; font-size: %3px; font-weight: 600; }")
                             .arg(avAlpha(colour, 0.10).name(QColor::HexArgb), colour.name())
                             .arg(calendar_type::kAvailabilityBadgeCssPx));
    return badge;
}

} // namespace

// ---- readers, dates, texts

namespace kcalav {

// Reads the date at the start of a text and ignores what follows it: "2025-03-04T10:00" gives 4
// March 2025. Text that does not begin with four, two and two digits gives nothing.
std::optional<QDate> parse(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // `toInt` cannot fail here, since the pattern admits digits only. The calendar arithmetic
    // below starts at 1 January: "2025-02-30" becomes 1 February plus 29 days, which is 2 March
    // 2025.
    const int year = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const int day = match.captured(3).toInt();
    // Out-of-range parts roll over: month 13 is January of the next year, day 32 of January
    // the 1st of February, day 0 the last of the month before.
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    // `QDate` has no year 0, so "0000-01-01" matches the pattern but ends here.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Counterpart of `parse`. The year is written without padding, so the result can be read back for
// the years 1000 to 9999, the ones with four digits.
QString ymd(QDate day)
{
    return QString::number(day.year()) + day.toString(QStringLiteral("-MM-dd"));
}

// Narrows the session language to the four the texts and weekday names are written for. The
// comparison is exact, so an empty code or a longer form such as "pt-BR" becomes "en".
QString lang(const QString &sessionLang)
{
    if (sessionLang == u"jp" || sessionLang == u"pt" || sessionLang == u"en" ||
        sessionLang == u"tl")
        return sessionLang;
    return QStringLiteral("en");
}

QString t(const QString &lang, const QString &key)
{
    // A missing text shows its key. The test is `isNull`, not `isEmpty`, so an entry that is
    // present but empty stays empty.
    const QString text = kCalAvailabilityText(lang, key);
    return text.isNull() ? key : text;
}

// Short weekday name of a date text, worked out on the client. Text that `parse` cannot read gives
// an empty string.
QString dowOf(const QString &text, const QString &lang)
{
    const std::optional<QDate> day = parse(text);
    if (!day)
        return {};
    static const char *const kNames[4][7] = {
        {"日", "月", "火", "水", "木", "金", "土"},
        {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"},
        {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
        {"Lin", "Lun", "Mar", "Miy", "Huw", "Biy", "Sab"},
    };
    // The row numbers must follow the order of `kNames`. A language outside the three tested here
    // gets row 2, the English names.
    const int row = lang == u"jp" ? 0 : lang == u"pt" ? 1 : lang == u"tl" ? 3 : 2;
    // Qt counts Monday as 1 and Sunday as 7, while the table starts with Sunday. The remainder
    // moves 7 to 0 and leaves the other days alone: Tuesday is 2 and finds "Tue".
    return QString::fromUtf8(kNames[row][day->dayOfWeek() % 7]);
}

// Label of the range button. For 2025-03-04, a Tuesday, it gives "3/4(火)" in "jp" and "4/3 ter" in
// "pt": month first in the one, day first in the others, with no year in either.
QString rangeLabel(const QString &start, const QString &end, const QString &lang)
{
    const auto one = [&lang](const QString &text) {
        const std::optional<QDate> day = parse(text);
        // A text that is no date is shown as it came, so the button does not go blank.
        if (!day)
            return text;
        if (lang == u"jp")
            return QStringLiteral("%1/%2(%3)")
                .arg(day->month())
                .arg(day->day())
                .arg(dowOf(text, lang));
        return QStringLiteral("%1/%2 %3").arg(day->day()).arg(day->month()).arg(dowOf(text, lang));
    };
    // Compares the texts, not the dates. Equal texts mean a single day, which is written once
    // without the dash.
    if (start == end)
        return one(start);
    return one(start) + QStringLiteral(" – ") + one(end);
}

// Heading of a day. The weekday sent with the day wins over the one worked out here. 2025-03-04
// gives "3月4日(火)" in "jp" and "04/03 ter" in "pt", with both numbers padded, unlike `rangeLabel`.
QString dayLabel(const QString &date, const QString &dowLabel, const QString &lang)
{
    const std::optional<QDate> parsed = parse(date);
    // An unreadable date is returned alone, without the weekday label even when one was given.
    if (!parsed)
        return date;
    QString dow = dowLabel;
    if (dow.isEmpty())
        dow = dowOf(date, lang);
    if (lang == u"jp")
        return QStringLiteral("%1月%2日(%3)").arg(parsed->month()).arg(parsed->day()).arg(dow);
    return parsed->toString(QStringLiteral("dd/MM")) + u' ' + dow;
}

// Minutes since midnight of an "hours:minutes" text: "09:30" gives 570 and "24:00" gives 1440.
// Text without a colon counts as 0, a part that is no number adds nothing, and a third part such
// as seconds is ignored.
int hm(const QString &text)
{
    const QStringList parts = text.split(u':');
    if (parts.size() < 2)
        return 0;
    bool ok = false;
    const int hours = parts.at(0).toInt(&ok);
    int minutes = ok ? hours * 60 : 0;
    // `ok` is written again by this call, so hours and minutes are judged separately: "9:x" still
    // gives 540.
    const int extra = parts.at(1).toInt(&ok);
    if (ok)
        minutes += extra;
    return minutes;
}

// Turns the free and busy ranges of one row into rectangles for a strip of the given size, whose
// left edge is `hourFrom` and right edge `hourTo`. From 8 to 18 on 300 px, 09:00–10:30 lies 60 to
// 150 minutes into a span of 600, so it starts at 30 px and is 45 px wide.
QList<BarSegment> barSegments(const AvailabilityRow &row, int hourFrom, int hourTo, qreal width,
                              qreal height)
{
    QList<BarSegment> out;
    // At least one minute, so equal or reversed hours do not lead to a division by zero in
    // `fraction`.
    const int span = std::max(1, (hourTo - hourFrom) * 60);
    // Position of a time inside the shown hours, from 0 to 1. Times before or after them are held
    // at the edge: with hours from 8, "07:00" gives -60 minutes and becomes 0.
    const auto fraction = [&](const QString &time) {
        return std::clamp(hm(time) - hourFrom * 60, 0, span) / static_cast<qreal>(span);
    };
    // Free ranges go in first. The caller paints in list order, so a busy bar covers the free
    // colour wherever the two overlap.
    for (const AvailabilityRange &range : row.freeRanges) {
        const qreal left = fraction(range.from) * width;
        // A range that ends before it starts would have a negative width and is held at 0.
        const qreal span2 =
            std::clamp((fraction(range.to) - fraction(range.from)) * width, 0.0, width);
        out.append({QRectF(left, 0, span2, height), calpal::kFreeFill});
    }
    for (const AvailabilityRange &range : row.busyRanges) {
        qreal left = fraction(range.from) * width;
        // At least 2 px, so a zero-length appointment stays visible; a bar narrower than that
        // is all busy.
        const qreal least = std::min<qreal>(2.0, width);
        // `std::clamp` needs a lower bound no greater than the upper one. Taking the larger of
        // `least` and `width` as the upper bound keeps that order for a strip of any size.
        qreal span2 = std::clamp((fraction(range.to) - fraction(range.from)) * width, least,
                                 std::max(least, width));
        if (width < 2.0) {
            left = 0;
            span2 = width;
        } else if (left + span2 > width) {
            // Moves the bar back inside the strip when the least width pushes it over the right
            // edge. On 300 px, a bar that starts at the very end has left 300 and width 2, and is
            // drawn from 298.
            left = width - span2;
        }
        // Any kind other than "absence", an empty one included, takes the busy colour.
        const bool absence = range.kind == u"absence";
        out.append({QRectF(left, 0, span2, height),
                    absence ? avAlpha(calpal::kMeeting, 0.80) : avAlpha(calpal::kBusy, 0.85)});
    }
    return out;
}

// One height floor for the outlined buttons of the screen: edit, range and poll. It is a minimum,
// so a style that asks for more height still gets it.
void btn(QPushButton *button)
{
    button->setMinimumHeight(44);
}

// Asks for one page and hands the answer to `apply`. A failure of the request or of `apply` is
// caught and returned in `Fetched`, so the caller can check its ticket before it decides what to
// do with the error. The parameters are values because they must live in the coroutine across the
// await.
QCoro::Task<Fetched> fetchPage(QString url, kjson::Object query, KLoadTicket ticket,
                               std::function<void(const kjson::Object &)> apply)
{
    try {
        QCoro::Task<kjson::Object> pending = KApi::instance().get(url, std::move(query));
        const kjson::Object answer = co_await std::move(pending);
        // Tested after the await, because the ticket may have lapsed while the request ran. The
        // answer is then dropped, and the result carries no failure.
        if (ticket)
            apply(answer);
    } catch (...) {
        // The exception pointer keeps the error alive after the handler has ended, so the caller
        // can rethrow it or make a text of it.
        co_return Fetched{std::current_exception()};
    }
    co_return Fetched{};
}

// Range dialog from `daysBack` days before today to 730 days after it. `daysBack` must not be
// below -730, or the minimum would pass the maximum and the clamps below would have no valid
// range.
KDatePickerOptions rangePickerOptions(const QString &start, const QString &end, int daysBack)
{
    const QDate today = QDate::currentDate();
    // An unreadable start becomes today, an unreadable end becomes the start, and an end before
    // the start is raised to it, so the dialog gets a range in the right order.
    const QDate first = parse(start).value_or(today);
    QDate last = parse(end).value_or(first);
    if (last < first)
        last = first;
    KDatePickerOptions options;
    options.mode = KDatePickerOptions::Mode::Range;
    options.minimum = today.addDays(-daysBack);
    options.maximum = today.addDays(730);
    // The dialog opens on the current range held inside what it offers.
    options.initial = std::clamp(first, options.minimum, options.maximum);
    // The lower bound is the start already clamped, not the minimum. With both dates a year back
    // and 30 days allowed, start and end both land on today minus 30.
    options.initialEnd = std::clamp(last, options.initial, options.maximum);
    return options;
}

// Tinted box with an icon and a wrapping text. `key` names the box and is also its style selector,
// so it must be usable as an id in a style sheet; the text label is named `key` plus "-text".
QWidget *noticeBox(const QString &text, const QColor &colour, const QString &key)
{
    auto *box = new QFrame;
    box->setObjectName(key);
    box->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
            .arg(key, avAlpha(colour, 0.12).name(QColor::HexArgb),
                 avAlpha(colour, 0.5).name(QColor::HexArgb)));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceS, KTheme::kSpaceM, KTheme::kSpaceS);
    row->addWidget(new KIconView(KIcons::named(QStringLiteral("info")), 18, colour.darker(130)));
    auto *label =
        new KKitLabel(text, calendar_type::kNoticeBoxLabelMediumPx, QFont::Medium, KTheme::kText);
    label->setObjectName(key + QStringLiteral("-text"));
    label->setWordWrap(true);
    row->addWidget(label, 1);
    return box;
}

// Puts a loading view in place of the list. `setWidget` deletes the widget the scroll area held
// before, so pointers into the old content are dead after this call.
void showWaiting(QScrollArea *scroll, const QString &key)
{
    auto *waiting = new KLoading;
    waiting->setObjectName(key);
    scroll->setWidget(waiting);
    scroll->setWidgetResizable(true);
}

// Starts an empty list page. The content has no parent until `showContent` gives it to the scroll
// area, so a caller has to pass it on once the column is filled.
ListContent listContent(const QString &key)
{
    auto *content = new QWidget;
    content->setObjectName(key);
    content->setMaximumWidth(kAvListWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);
    return {content, column};
}

// Last step of a rebuild: nothing should be added to the column afterwards, since it would stand
// below the stretch. The old content is deleted by `setWidget`.
void showContent(QScrollArea *scroll, const ListContent &list, int scrolled)
{
    // Takes up the spare height, so the cards of a short page stay at the top instead of being
    // spread out.
    list.column->addStretch(1);
    scroll->setWidget(list.content);
    scroll->setWidgetResizable(true);
    // The new widget starts at the top, so the earlier position is set again. The scroll bar holds
    // the value inside its range, and a page that has become shorter lands at its end.
    scroll->verticalScrollBar()->setValue(scrolled);
}

} // namespace kcalav

// ---- painted views

KAvRowBar::KAvRowBar(AvailabilityRow row, int hourFrom, int hourTo, QWidget *parent)
    : QWidget(parent), m_row(std::move(row)), m_hourFrom(hourFrom), m_hourTo(hourTo)
{
    // The height is fixed and the width follows the layout; the 200 in `sizeHint` is just a wish.
    // Row and hours are copied at construction, so changed hours need a new bar, which `render`
    // creates.
    setFixedHeight(14);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize KAvRowBar::sizeHint() const
{
    return {200, 14};
}

// Works the segments out again on each paint from the present width, so a resize needs no further
// handling.
void KAvRowBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The clip rounds the ends of the whole strip; the segments themselves are plain rectangles.
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 4, 4);
    painter.setClipPath(clip);
    // The base colour comes first and stays visible wherever the row has neither a free nor a busy
    // range.
    painter.fillRect(rect(), KRole::kSurfaceMuted);
    for (const kcalav::BarSegment &segment :
         kcalav::barSegments(m_row, m_hourFrom, m_hourTo, width(), height()))
        painter.fillRect(segment.rect, segment.colour);
}

// ---- screen

CalendarAvailabilityScreen::CalendarAvailabilityScreen(QString initialDate, QWidget *parent)
    : KScreen(parent)
{
    setObjectName(QStringLiteral("CalendarAvailabilityScreen"));
    // A failed reload shows the red banner inside the list (drawn by `render`).
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    // A date that `parse` accepts is kept as it was written; an empty or unreadable one becomes
    // today. Start and end are the same, so the finder opens on a single day.
    const QString start =
        kcalav::parse(initialDate) ? initialDate : kcalav::ymd(QDate::currentDate());
    m_start = start;
    m_end = start;

    // The progress of a reload over the page sits in the header, above the list.
    KScreenFrameOptions frameOptions;
    frameOptions.header = true;
    const KScreenFrame frame = kScreenFrame(this, QStringLiteral("av"), frameOptions);
    frame.bar->setTitle(tr2("title"));
    // Created without a parent; adding it to the header layout below hands it over.
    m_progress = KLoading::bar(nullptr, 3);
    m_progress->setObjectName(QStringLiteral("av-progress"));
    frame.headerLayout->addWidget(m_progress);
    // The list shows its own loading view until the first page.
    m_scroll = frame.scroll;
    m_scroll->setObjectName(QStringLiteral("av-list"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    frame.body->setCurrentWidget(m_scroll);
    // The bar shows only while a page is on screen. The first load has the waiting view in the
    // list instead, so the two are not seen together.
    connect(this, &KScreen::loadingChanged, this,
            [this](bool loading) { m_progress->setVisible(loading && m_page); });
    // There is no page yet, so this puts up the waiting view.
    render();
}

CalendarAvailabilityScreen::~CalendarAvailabilityScreen() = default;

// Asks the session for its language at each call, so the next `render` follows a changed language.
QString CalendarAvailabilityScreen::tr2(const char *key) const
{
    return kcalav::t(kcalav::lang(KSession::instance().lang()), QString::fromLatin1(key));
}

// Tells "nobody chosen" from "not known yet". Before the first answer both lists are empty too,
// but then `m_selectionKnown` is false and the server is left to name the selection.
bool CalendarAvailabilityScreen::selectionEmpty() const
{
    return m_selectionKnown && m_users.isEmpty() && m_resources.isEmpty();
}

// Query for the page as the members stand, with numbers written as text and lists joined by
// commas: the users 4 and 9 become "4,9".
kjson::Object CalendarAvailabilityScreen::query(bool picker, const QString &search) const
{
    kjson::Object out;
    out["start"] = kjson::jstr(m_start);
    out["end"] = kjson::jstr(m_end);
    out["hour_from"] = kjson::jstr(QString::number(m_hourFrom));
    out["hour_to"] = kjson::jstr(QString::number(m_hourTo));
    out["min_minutes"] = kjson::jstr(QString::number(m_minMinutes));
    // The "picker" entry is sent only to decline the picker's data; leaving it out asks for them.
    if (!picker)
        out["picker"] = "0";
    // An empty list is left out, not sent empty. A known but empty selection therefore gives the
    // same query as an unknown one, which is why `load` handles that case without a request.
    if (m_selectionKnown) {
        if (!m_users.isEmpty()) {
            QStringList ids;
            for (const qint64 id : m_users)
                ids << QString::number(id);
            out["users"] = kjson::jstr(ids.join(u','));
        }
        if (!m_resources.isEmpty())
            out["resources"] = kjson::jstr(m_resources.join(u','));
    }
    if (!search.isEmpty())
        out["q"] = kjson::jstr(search);
    return out;
}

// Without a selection the page is emptied locally; otherwise one request is made and `apply` takes
// its answer. The first load reports a failure by throwing, a later one through the banner.
QCoro::Task<void> CalendarAvailabilityScreen::load(KLoadTicket ticket)
{
    if (selectionEmpty()) {
        // The earlier page is copied, so its title, labels and shortcuts survive and only the days
        // go. With no earlier page, one read from an empty object stands in, which gives `render`
        // something to draw.
        CalendarAvailabilityPage emptied =
            m_page ? *m_page : CalendarAvailabilityPage::fromJson(kjson::Object());
        emptied.days.clear();
        m_page = std::move(emptied);
        m_error.clear();
        render();
        co_return;
    }
    // Cleared and drawn before the request, so the old banner disappears when the reload starts
    // and not when it ends.
    m_error.clear();
    if (m_page)
        render();
    // The picker's data are asked for until an answer has brought them once; later reloads decline
    // them and `apply` keeps the ones it has.
    QCoro::Task<kcalav::Fetched> pending = kcalav::fetchPage(
        area::calendar::endpoints::kCalendarAvailabilityPage.url(), query(!m_picker.has_value()),
        ticket,
        [this](const kjson::Object &answer) { apply(CalendarAvailabilityPage::fromJson(answer)); });
    const std::exception_ptr failure = (co_await std::move(pending)).failure;
    // Comes before any member is touched again: a load whose ticket has lapsed must neither draw
    // nor set the error.
    if (!ticket)
        co_return;
    if (failure) {
        // With nothing on screen there is no list to put a banner in, so the failure goes on to
        // whoever awaits the load.
        if (!m_page)
            std::rethrow_exception(failure);
        // With days on screen a failed reload keeps them and shows the banner.
        m_error = kFailureText(failure);
    }
    render();
}

// Takes the server's view as the truth: it may have cut the range or changed the selection, and
// the next query starts from what it returned. It only stores; `load` draws afterwards.
void CalendarAvailabilityScreen::apply(CalendarAvailabilityPage page)
{
    // An answer without a start leaves the range alone. A start without an end means a single day.
    if (!page.rangeStart.isEmpty()) {
        m_start = page.rangeStart;
        m_end = page.rangeEnd.isEmpty() ? page.rangeStart : page.rangeEnd;
    }
    // An answer to a query that declined the picker has none, and must not wipe the stored one.
    if (page.picker)
        m_picker = page.picker;
    m_users.clear();
    m_names.clear();
    // An id that comes twice is listed once, at its first place, while the name is taken from its
    // last entry.
    for (const AvailabilityMember &user : std::as_const(page.users)) {
        if (!m_users.contains(user.id))
            m_users.append(user.id);
        m_names.insert(user.id, user.name);
    }
    m_resources.clear();
    m_resourceLabels.clear();
    for (const AvailabilityMember &resource : std::as_const(page.resources)) {
        if (!m_resources.contains(resource.key))
            m_resources.append(resource.key);
        m_resourceLabels.insert(resource.key, resource.name);
    }
    // From here on, empty lists mean that nobody is chosen.
    m_selectionKnown = true;
    // Moved last, because the loops above still read from `page`.
    m_page = std::move(page);
}

// ---- actions

void CalendarAvailabilityScreen::setHourFrom(int hour)
{
    // Keeps the window at least one hour long by pushing the other end: with 9 to 12 set, choosing
    // 18 gives 18 to 19. The list offers at most 23, so the end does not pass 24.
    m_hourFrom = hour;
    if (m_hourFrom >= m_hourTo)
        m_hourTo = m_hourFrom + 1;
    reload();
}

void CalendarAvailabilityScreen::setHourTo(int hour)
{
    // The mirror case: with 9 to 12 set, choosing 8 gives 7 to 8. The list offers at least 1, so
    // the start does not fall below 0.
    m_hourTo = hour;
    if (m_hourFrom >= m_hourTo)
        m_hourFrom = m_hourTo - 1;
    reload();
}

void CalendarAvailabilityScreen::setMinMinutes(int minutes)
{
    m_minMinutes = minutes;
    reload();
}

void CalendarAvailabilityScreen::useShortcut(const AvailabilityShortcut &shortcut)
{
    // The shortcut brings finished dates, and nothing is calculated here. The answer may still
    // correct them in `apply`.
    m_start = shortcut.start;
    m_end = shortcut.end;
    reload();
}

void CalendarAvailabilityScreen::removeUser(qint64 id)
{
    // Drawn once before the reload, so the chip goes at once while the days still show the former
    // selection. When this was the last entry, `load` empties the page without asking the server.
    m_users.removeAll(id);
    render();
    reload();
}

void CalendarAvailabilityScreen::removeResource(const QString &key)
{
    m_resources.removeAll(key);
    render();
    reload();
}

// Ends the screen with the tapped slot as its result: "start", "end", "rb" and, when a name is
// known for it, "rb_label".
void CalendarAvailabilityScreen::pickFree(const AvailabilitySlot &slot)
{
    // When the page forbids creating, the tap is answered with a message and the screen stays
    // open.
    if (m_page && m_page->createBlocked) {
        KSnackBar::show(this, tr2("create_blocked"));
        return;
    }
    QVariantMap result;
    result.insert(QStringLiteral("start"), slot.start);
    result.insert(QStringLiteral("end"), slot.end);
    const QString &rb = slot.rb;
    result.insert(QStringLiteral("rb"), rb);
    const QString label = m_resourceLabels.value(rb);
    if (!label.isEmpty())
        result.insert(QStringLiteral("rb_label"), label);
    // Without a navigator above the screen there is nobody to return to, and the tap has no
    // effect.
    if (KNavigator *navigator = KNavigator::of(this))
        navigator->pop(result);
}

QCoro::Task<void> CalendarAvailabilityScreen::pickRange()
{
    // The dialog may stay open longer than the screen lives, so the pointer is tested before any
    // member is used after the await.
    QPointer<CalendarAvailabilityScreen> guard(this);
    KDatePickerOptions options = kcalav::rangePickerOptions(m_start, m_end, 30);
    options.title = tr2("pick_range");
    options.objectName = QStringLiteral("av-range-picker");
    QCoro::Task<std::optional<KDatePick>> asked = KDatePicker::pick(this, std::move(options));
    const std::optional<KDatePick> picked = co_await std::move(asked);
    // The guard comes first in the test. A dialog closed without a choice leaves the range as it
    // was and starts no reload.
    if (!guard || !picked || !picked->date.isValid())
        co_return;
    m_start = kcalav::ymd(picked->date);
    // A pick with a start and no end is taken as that one day.
    m_end = kcalav::ymd(picked->end.isValid() ? picked->end : picked->date);
    reload();
}

// Opens the sheet on the present selection and takes over what it returns. Each await can outlast
// the screen, so the guard is tested after both.
QCoro::Task<void> CalendarAvailabilityScreen::openPicker()
{
    QPointer<CalendarAvailabilityScreen> guard(this);
    // The picker's data usually arrive with the first page. They are fetched here only when no
    // answer has brought them yet.
    if (!m_picker) {
        const QString url = area::calendar::endpoints::kCalendarAvailabilityPage.url();
        kjson::Object asked = query(true);
        QCoro::Task<kjson::Object> pending = KApi::instance().get(url, std::move(asked));
        // The failure comes back as a value, so a failed request ends in a message and the sheet
        // is not opened.
        KOutcome<kjson::Object> answer = co_await kAttempt(std::move(pending));
        if (!guard)
            co_return;
        if (!answer) {
            KSnackBar::show(this, kFailureText(answer.failure()), KSnackTone::Failure);
            co_return;
        }
        // A reload may have stored the data during the await; those are kept.
        if (!m_picker)
            m_picker = kjson::object(kjson::at(*answer, "picker"));
    }
    // The screen may have been covered or left while the request ran, and the sheet should not
    // rise over something else.
    if (!guard || !isVisible() || !m_picker)
        co_return;
    AvailabilityPickerArgs args;
    args.picker = *m_picker;
    for (const qint64 id : m_users)
        args.users.push_back(id);
    for (const QString &key : m_resources)
        args.resources.push_back(kjson::jstr(key));
    args.lang = kcalav::lang(KSession::instance().lang());
    QWidget *sheet = kMakeScreen(args);
    // The factory returns a plain widget, so the search can be attached only after the cast
    // succeeds.
    if (auto *picker = qobject_cast<AvailabilityPickerSheet *>(sheet))
        picker->setSearch([finder = QPointer<CalendarAvailabilityScreen>(this)](QString text) {
            // The sheet holds this function and may call it after the finder is destroyed. It
            // throws then, and the sheet treats that as a failed search, keeping its local
            // results.
            if (!finder)
                throw std::runtime_error("the finder is gone");
            return finder->searchPeople(std::move(text));
        });
    KOverlayOptions options;
    options.dragHandle = true;
    options.heightFactor = 0.92;
    options.maxHeightFactor = 0.95;
    options.snapHeights = {0.5, 0.95};
    options.objectName = QStringLiteral("av-picker-sheet");
    QCoro::Task<std::optional<QVariant>> shown = KOverlayHost::of(this)->showSheet(sheet, options);
    const std::optional<QVariant> chosen = co_await std::move(shown);
    // A sheet closed without Apply returns no map, and the selection stays. Apply with nothing
    // ticked returns a map with empty lists, which does clear it.
    if (!guard || !chosen || !chosen->canConvert<QVariantMap>())
        co_return;
    const QVariantMap selection = chosen->toMap();
    m_selectionKnown = true;
    m_users.clear();
    for (const QVariant &id : selection.value(QStringLiteral("users")).toList())
        if (!m_users.contains(id.toLongLong()))
            m_users.append(id.toLongLong());
    m_resources.clear();
    for (const QVariant &key : selection.value(QStringLiteral("resources")).toList())
        if (!m_resources.contains(key.toString()))
            m_resources.append(key.toString());
    // Shows the new chips before the answer. People who were not selected before have no name here
    // yet and appear as "#" and their id until `apply` fills the names.
    render();
    reload();
}

// Server side of the sheet's people search. The answer goes to the sheet alone; page and selection
// stay untouched, and a failure is thrown on to the sheet.
QCoro::Task<QList<AvailabilityPickPerson>> CalendarAvailabilityScreen::searchPeople(QString text)
{
    kjson::Object asked = query(true, text);
    // The search wants people, not days, so the range is cut to its first day.
    asked["end"] = asked["start"];
    const QString url = area::calendar::endpoints::kCalendarAvailabilityPage.url();
    QCoro::Task<kjson::Object> pending = KApi::instance().get(url, std::move(asked));
    // Members are read only before this await. What follows uses the answer alone and does not
    // need the screen to exist.
    const kjson::Object answer = co_await std::move(pending);
    co_return availabilitySearchPeople(answer);
}

// Opens the poll in the signed-in browser, or on the app's "web" screen when that does not work.
QCoro::Task<void> CalendarAvailabilityScreen::openSchedulePoll(QString link)
{
    // A second tap while the first is still opening does nothing.
    if (m_pollOpening)
        co_return;
    QPointer<CalendarAvailabilityScreen> guard(this);
    const QUrl base(KConfig::baseUrl());
    // A relative link is resolved against the server's base address, while an absolute one stays
    // as it is. The fallback below gets the link in its original form.
    const QUrl target = base.resolved(QUrl(link));
    m_pollOpening = true;
    QCoro::Task<bool> signedIn = kOpenBrowserSignedIn(target, base);
    const bool opened = co_await std::move(signedIn);
    if (opened) {
        if (guard)
            m_pollOpening = false;
        co_return;
    }
    KOpenParams params;
    params.webUrl = link;
    QCoro::Task<QVariant> fallback =
        KNav::instance().open(QStringLiteral("web"), std::move(params));
    // Ends when the opened screen returns its result, so the button stays blocked until then.
    const QVariant ended = co_await std::move(fallback);
    Q_UNUSED(ended);
    if (guard)
        m_pollOpening = false;
}

// ---- view

QWidget *CalendarAvailabilityScreen::schedulePollButton()
{
    // Reads `m_page` without a test; `render` calls it only once a page exists.
    const QString link = m_page->pollLink;
    const QString text = m_page->pollText;
    // No link or no text means no button, and `render` leaves the row out.
    if (link.isEmpty() || text.isEmpty())
        return nullptr;
    auto *button = new QPushButton(KIcons::named(QStringLiteral("ballot"), KTheme::kPrimary), text);
    button->setObjectName(QStringLiteral("av-schedule-poll"));
    button->setProperty("kind", QStringLiteral("outlined"));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    kcalav::btn(button);
    // The link is captured by value, because a reload can replace the page before the tap.
    connect(button, &QPushButton::clicked, this, [this, link] {
        kDetach(openSchedulePoll(link), QStringLiteral("availability schedule poll"));
    });
    return button;
}

// Builds the whole list anew from the members and swaps it in. Whatever must outlive a redraw,
// such as opened sections or the scroll position, has to be kept outside the widgets.
void CalendarAvailabilityScreen::render()
{
    m_progress->setVisible(loadCycle().isLoading() && m_page);
    if (!m_page) {
        kcalav::showWaiting(m_scroll, QStringLiteral("av-loading"));
        return;
    }
    const CalendarAvailabilityPage &page = *m_page;
    // Read before the swap, since the new content starts at the top.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    if (auto *bar = findChild<KAppBar *>(QStringLiteral("av-app-bar")))
        bar->setTitle(page.title.isEmpty() ? tr2("title") : page.title);
    const QHash<QString, QString> &labels = page.labels;

    const kcalav::ListContent list = kcalav::listContent(QStringLiteral("av-content"));
    QVBoxLayout *column = list.column;

    // The notice needs both the flag and a text; a notice without the flag is not drawn.
    if (page.reviewFixture && !page.notice.isEmpty())
        column->addWidget(
            kcalav::noticeBox(page.notice, calpal::kNotice, QStringLiteral("av-notice")));
    column->addWidget(selectionCard());
    column->addWidget(periodCard());
    if (QWidget *poll = schedulePollButton())
        column->addWidget(poll);
    if (!m_error.isEmpty())
        column->addWidget(errorBanner());
    if (page.truncated)
        column->addWidget(
            kcalav::noticeBox(tr2("truncated"), calpal::kLimit, QStringLiteral("av-truncated")));
    if (page.rangeClamped) {
        // The limit text sent with the page is preferred, and the built-in one stands in when it
        // is missing.
        const QString hint = labels.value(QStringLiteral("limit_hint"));
        column->addWidget(kcalav::noticeBox(hint.isEmpty() ? tr2("clamped") : hint, calpal::kLimit,
                                            QStringLiteral("av-clamped")));
    }

    // With nobody chosen, the hint takes the place of the days and of the privacy note; the cards
    // above stay, so people can still be added.
    if (selectionEmpty()) {
        auto *empty = new KEmpty(tr2("select_some"),
                                 KIcons::named(QStringLiteral("group_add"), KTheme::kIconMuted));
        empty->setObjectName(QStringLiteral("av-empty"));
        column->addWidget(empty);
    } else {
        QList<AvailabilityDay> candidates;
        QList<AvailabilityDay> others;
        // Splits the days into two lists and keeps the page's order within each.
        for (const AvailabilityDay &day : page.days)
            (day.candidate ? candidates : others).append(day);
        auto *heading = new KKitLabel(labels.value(QStringLiteral("candidates")),
                                      calendar_type::kCalendarAvailabilityScreenHeadingDemiBoldPx,
                                      QFont::DemiBold, KTheme::kText);
        heading->setObjectName(QStringLiteral("av-candidates"));
        column->addWidget(heading);
        // The invitation to tap appears only when there are slots to tap. The heading above is
        // drawn either way, followed by the cards or by the box that says there are none.
        if (!candidates.isEmpty()) {
            auto *hint = new KKitLabel(tr2("tap_free"),
                                       calendar_type::kCalendarAvailabilityScreenHintNormalPx,
                                       QFont::Normal, KTheme::kHint);
            column->addWidget(hint);
            for (const AvailabilityDay &day : std::as_const(candidates))
                column->addWidget(candidateCard(day));
        } else {
            QWidget *none = avCard(QStringLiteral("av-no-candidates"));
            auto *row = new QHBoxLayout(none);
            row->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL,
                                    KTheme::kSpaceL);
            row->addWidget(
                new KIconView(KIcons::named(QStringLiteral("event_busy")), 20, KTheme::kMuted));
            auto *text = new KKitLabel(labels.value(QStringLiteral("no_candidates")),
                                       calendar_type::kCalendarAvailabilityScreenTextNormalPx,
                                       QFont::Normal, KTheme::kText);
            text->setWordWrap(true);
            row->addWidget(text, 1);
            column->addWidget(none);
        }
        if (!others.isEmpty())
            column->addWidget(othersSection(others));
        const QString privacy = labels.value(QStringLiteral("privacy"));
        if (!privacy.isEmpty()) {
            auto *note =
                new KKitLabel(privacy, calendar_type::kCalendarAvailabilityScreenNoteNormalPx,
                              QFont::Normal, KTheme::kHint);
            note->setObjectName(QStringLiteral("av-privacy"));
            note->setWordWrap(true);
            column->addWidget(note);
        }
    }
    kcalav::showContent(m_scroll, list, scrolled);
}

// Drawn above days that are still shown after a failed reload. Retry starts a new load, which
// clears `m_error` and so removes the banner.
QWidget *CalendarAvailabilityScreen::errorBanner()
{
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("av-error"));
    box->setStyleSheet(
        QStringLiteral(
            "QFrame#av-error { background: %1; border: 1px solid %2; border-radius: 10px; }")
            .arg(avAlpha(calpal::kFailure, 0.08).name(QColor::HexArgb),
                 avAlpha(calpal::kFailure, 0.4).name(QColor::HexArgb)));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceS, KTheme::kSpaceS, KTheme::kSpaceS);
    row->addWidget(new KIconView(KIcons::named(QStringLiteral("error")), 18, calpal::kFailure));
    auto *text = new KKitLabel(m_error, calendar_type::kErrorBannerTextMediumPx, QFont::Medium,
                               calpal::kFailure);
    text->setObjectName(QStringLiteral("av-error-text"));
    text->setWordWrap(true);
    row->addWidget(text, 1);
    auto *retry = new QPushButton(tr2("retry"));
    retry->setObjectName(QStringLiteral("av-retry"));
    retry->setProperty("kind", QStringLiteral("text"));
    connect(retry, &QPushButton::clicked, this, [this] { reload(); });
    row->addWidget(retry);
    return box;
}

QWidget *CalendarAvailabilityScreen::selectionCard()
{
    QWidget *card = avCard(QStringLiteral("av-selection"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM);
    column->setSpacing(KTheme::kSpaceS);
    auto *head = new QHBoxLayout;
    head->addWidget(new KIconView(KIcons::named(QStringLiteral("groups")), 20, KTheme::kSlate));
    head->addWidget(new KKitLabel(tr2("members"), calendar_type::kSelectionCardDemiBoldPx,
                                  QFont::DemiBold, KTheme::kText),
                    1);
    auto *edit =
        new QPushButton(KIcons::named(QStringLiteral("person_add"), KTheme::kPrimary), tr2("edit"));
    edit->setObjectName(QStringLiteral("av-open-picker"));
    edit->setProperty("kind", QStringLiteral("outlined"));
    kcalav::btn(edit);
    connect(edit, &QPushButton::clicked, this,
            [this] { kDetach(openPicker(), QStringLiteral("availability picker")); });
    head->addWidget(edit);
    column->addLayout(head);
    if (m_users.isEmpty() && m_resources.isEmpty()) {
        auto *none = new KKitLabel(tr2("select_some"), calendar_type::kSelectionCardNoneNormalPx,
                                   QFont::Normal, KTheme::kMuted);
        none->setObjectName(QStringLiteral("av-select-some"));
        column->addWidget(none);
        return card;
    }
    auto *chips = new QWidget;
    auto *flow = new KFlowLayout(chips, 6, 6);
    const qint64 me = m_page ? m_page->me : 0;
    // A chip is two buttons in one holder: the name, which has no action, and the cross, which
    // runs `onRemove`. The cross has no text, so its purpose is given as tooltip and accessible
    // name.
    const auto chip = [this, flow](const QString &key, const QString &icon, const QString &text,
                                   std::function<void()> onRemove) {
        auto *button = new QToolButton;
        button->setObjectName(key);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIcon(KIcons::named(icon, KTheme::kSlate));
        button->setText(text);
        button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid %2; "
                                             "border-radius: 14px; padding: 3px 8px; }")
                                  .arg(KTheme::kChip.name(), calpal::kGridLine.name()));
        auto *holder = new QWidget;
        auto *row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(button);
        auto *remove = new QToolButton;
        remove->setObjectName(key + QStringLiteral("-delete"));
        remove->setIcon(KIcons::named(QStringLiteral("close"), KTheme::kMuted));
        remove->setAutoRaise(true);
        remove->setToolTip(tr2("delete"));
        remove->setAccessibleName(tr2("delete"));
        connect(remove, &QToolButton::clicked, this, std::move(onRemove));
        row->addWidget(remove);
        flow->addWidget(holder);
    };
    for (const qint64 id : m_users) {
        // An id without a known name is shown as, say, "#12", so it can still be recognised and
        // removed.
        QString name = m_names.value(id);
        if (name.isEmpty())
            name = QStringLiteral("#%1").arg(id);
        // 0 stands for an unknown own id and must not mark anybody as the user.
        if (me != 0 && id == me)
            name += QStringLiteral(" (") + tr2("self") + u')';
        chip(QStringLiteral("av-user-%1").arg(id), QStringLiteral("person"), name,
             [this, id] { removeUser(id); });
    }
    for (const QString &key : m_resources) {
        const QString label = m_resourceLabels.value(key);
        // The icon follows from how the key begins: "room" and "vehicle" have their own, any other
        // key gets the general device icon.
        const QString icon = key.startsWith(u"room")      ? QStringLiteral("meeting_room")
                             : key.startsWith(u"vehicle") ? QStringLiteral("directions_car")
                                                          : QStringLiteral("devices_other");
        // The key is copied into the handler, because `apply` and `removeResource` change the list
        // this loop refers to.
        chip(QStringLiteral("av-res-") + key, icon, label.isEmpty() ? key : label,
             [this, key] { removeResource(key); });
    }
    column->addWidget(chips);
    return card;
}

QWidget *CalendarAvailabilityScreen::periodCard()
{
    const CalendarAvailabilityPage &page = *m_page;
    const qint64 maxDays = page.maxPeriodDays;
    const QString language = kcalav::lang(KSession::instance().lang());

    QWidget *card = avCard(QStringLiteral("av-period"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM);
    column->setSpacing(KTheme::kSpaceS);
    auto *head = new QHBoxLayout;
    head->addWidget(new KIconView(KIcons::named(QStringLiteral("date_range")), 20, KTheme::kSlate));
    head->addWidget(new KKitLabel(tr2("period"), calendar_type::kPeriodCardDemiBoldPx,
                                  QFont::DemiBold, KTheme::kText));
    head->addStretch(1);
    auto *range = new QPushButton(KIcons::named(QStringLiteral("edit_calendar"), KTheme::kPrimary),
                                  kcalav::rangeLabel(m_start, m_end, language));
    range->setObjectName(QStringLiteral("av-range"));
    range->setProperty("kind", QStringLiteral("outlined"));
    kcalav::btn(range);
    connect(range, &QPushButton::clicked, this,
            [this] { kDetach(pickRange(), QStringLiteral("availability range")); });
    head->addWidget(range);
    column->addLayout(head);

    const QList<AvailabilityShortcut> &shortcuts = page.shortcuts;
    if (!shortcuts.isEmpty()) {
        auto *chips = new QWidget;
        auto *flow = new KFlowLayout(chips, 6, 6);
        for (const AvailabilityShortcut &shortcut : shortcuts) {
            auto *chip = new QPushButton(kPlainButtonText(shortcut.label));
            chip->setObjectName(QStringLiteral("av-sc-") + shortcut.key);
            chip->setProperty("kRole", QStringLiteral("chip"));
            // Captures the whole shortcut by value, since the page that owns the list is replaced
            // by the next answer.
            connect(chip, &QPushButton::clicked, this, [this, shortcut] { useShortcut(shortcut); });
            flow->addWidget(chip);
        }
        column->addWidget(chips);
    }
    // The limit text is shown only when the page names a limit; 0 means there is none to tell.
    if (maxDays > 0) {
        auto *hint =
            new KKitLabel(page.labels.value(QStringLiteral("limit_hint")),
                          calendar_type::kPeriodCardHintNormalPx, QFont::Normal, KTheme::kHint);
        hint->setObjectName(QStringLiteral("av-limit-hint"));
        hint->setWordWrap(true);
        column->addWidget(hint);
    }

    auto *controls = new QWidget;
    auto *flow = new KFlowLayout(controls, 8, 6);
    // Builds a drop-down whose entries carry their number as data, so the handler gets the value
    // and does not have to read the shown text.
    const auto dropdown = [this](const QString &key, const QList<int> &values, int current,
                                 const std::function<QString(int)> &text,
                                 std::function<void(int)> onChoose) {
        auto *box = new QComboBox;
        box->setObjectName(key);
        box->setStyleSheet(QStringLiteral("QComboBox { padding: 4px 8px; border: 1px solid %1; "
                                          "border-radius: " KCSS_RADIUS_SMALL "; }")
                               .arg(calpal::kGridLine.name()));
        for (const int value : values)
            box->addItem(text(value), value);
        // A current value that is not among the entries gives index -1 and leaves the box blank.
        box->setCurrentIndex(box->findData(current));
        // `activated` reports only choices made by the user. Setting the index above therefore
        // does not start a reload while the card is being built.
        connect(box, &QComboBox::activated, this, [box, onChoose](int index) {
            if (index >= 0)
                onChoose(box->itemData(index).toInt());
        });
        return box;
    };
    // Starts run from 0 to 23 and ends from 1 to 24, so each choice leaves room for the one hour
    // that `setHourFrom` and `setHourTo` keep between them.
    QList<int> froms;
    for (int hour = 0; hour <= 23; ++hour)
        froms << hour;
    QList<int> tos;
    for (int hour = 1; hour <= 24; ++hour)
        tos << hour;
    const QString h = tr2("h");
    const QString min = tr2("min");
    QComboBox *from = dropdown(
        QStringLiteral("av-from"), froms, m_hourFrom, [h](int v) { return QString::number(v) + h; },
        [this](int v) { setHourFrom(v); });
    QComboBox *to = dropdown(
        QStringLiteral("av-to"), tos, m_hourTo, [h](int v) { return QString::number(v) + h; },
        [this](int v) { setHourTo(v); });
    QComboBox *least = dropdown(
        QStringLiteral("av-min"), {15, 30, 45, 60, 90, 120, 180}, m_minMinutes,
        [min](int v) { return QString::number(v) + u' ' + min; },
        [this](int v) { setMinMinutes(v); });
    // The words stand level with the drop-downs beside them.
    const int rowHeight = from->sizeHint().height();
    const auto word = [rowHeight](const QString &text) {
        auto *label = new KKitLabel(text, calendar_type::kPeriodCardLabelMediumPx, QFont::Medium,
                                    KTheme::kText);
        label->setMinimumHeight(rowHeight);
        label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        return label;
    };
    flow->addWidget(word(tr2("hours")));
    flow->addWidget(from);
    flow->addWidget(word(QStringLiteral("–")));
    flow->addWidget(to);
    flow->addWidget(word(tr2("min_len")));
    flow->addWidget(least);
    column->addWidget(controls);
    return card;
}

// Heading shared by the candidate cards and the list of other days: the date, then badges for a
// holiday and for a day already over.
QWidget *CalendarAvailabilityScreen::dayHeader(const AvailabilityDay &day)
{
    const QString language = kcalav::lang(KSession::instance().lang());
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(KTheme::kSpaceS);
    const QString &holiday = day.holiday;
    // A holiday on a weekday is coloured like a weekend day.
    const bool red = day.weekend || !holiday.isEmpty();
    auto *label = new KKitLabel(kcalav::dayLabel(day.date, day.dowLabel, language),
                                calendar_type::kDayHeaderLabelBoldPx, QFont::Bold,
                                red ? calpal::kFailure : KTheme::kText);
    label->setObjectName(QStringLiteral("av-label-") + day.date);
    row->addWidget(label);
    if (!holiday.isEmpty())
        row->addWidget(avBadge(holiday, calpal::kFailure));
    if (day.past) {
        QLabel *past = avBadge(tr2("past"), KTheme::kMuted);
        past->setObjectName(QStringLiteral("av-past-") + day.date);
        row->addWidget(past);
    }
    row->addStretch(1);
    return header;
}

// A title that folds `body` in and out. The state belongs to the caller: `open` sets the start,
// and `onToggle` reports each change so that it can be kept for the next `render`.
QWidget *CalendarAvailabilityScreen::section(const QString &key, const QString &title,
                                             QWidget *body, bool open,
                                             std::function<void(bool)> onToggle)
{
    auto *host = new QWidget;
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceXs);
    auto *toggle = new QToolButton;
    toggle->setObjectName(key);
    toggle->setCheckable(true);
    // Set before the signal is connected, so building an open section does not count as a toggle.
    toggle->setChecked(open);
    toggle->setText(title);
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setAutoRaise(true);
    toggle->setStyleSheet(
        QStringLiteral("QToolButton, QToolButton:checked { background: transparent; border: none; "
                       "font-weight: 600; padding: 4px 2px; }"));
    toggle->setIcon(KIcons::named(
        open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), KTheme::kSlate));
    column->addWidget(toggle);
    column->addWidget(body);
    // Must follow `addWidget`, which gives the body its parent; a widget without a parent would be
    // shown as a window of its own.
    body->setVisible(open);
    // The handler holds `toggle` and `body` as plain pointers. Both are children of the same host
    // and are deleted with it.
    connect(toggle, &QToolButton::toggled, this,
            [toggle, body, onToggle = std::move(onToggle)](bool now) {
                body->setVisible(now);
                toggle->setIcon(KIcons::named(now ? QStringLiteral("expand_less")
                                                  : QStringLiteral("expand_more"),
                                              KTheme::kSlate));
                onToggle(now);
            });
    return host;
}

// Card of a day on which everybody is free at some time: the heading, one chip per free slot, and
// a foldable list with one bar for each person or resource.
QWidget *CalendarAvailabilityScreen::candidateCard(const AvailabilityDay &day)
{
    const QString &date = day.date;
    const QString language = kcalav::lang(KSession::instance().lang());
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("av-day-") + date);
    card->setStyleSheet(
        QStringLiteral(
            "QFrame#%1 { background: white; border: 1px solid %2; border-radius: 10px; }")
            .arg(card->objectName(), avAlpha(calpal::kFree, 0.6).name(QColor::HexArgb)));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM);
    column->setSpacing(KTheme::kSpaceS);
    auto *head = new QHBoxLayout;
    head->addWidget(
        new KIconView(KIcons::named(QStringLiteral("check_circle")), 18, calpal::kFree));
    head->addWidget(dayHeader(day), 1);
    column->addLayout(head);
    const QString allFree = m_page->labels.value(QStringLiteral("all_free"));
    if (!allFree.isEmpty())
        column->addWidget(new KKitLabel(allFree, calendar_type::kCandidateCardNormalPx,
                                        QFont::Normal, KTheme::kMuted));
    auto *slotHost = new QWidget;
    auto *flow = new KFlowLayout(slotHost, 8, 8);
    const QString dayText = kcalav::dayLabel(day.date, day.dowLabel, language);
    for (const AvailabilitySlot &slot : day.freeSlots) {
        const QString &from = slot.from;
        const QString &to = slot.to;
        // A chip whose lead is the times and whose text the length after two spaces.
        auto *chip = new KChipButton(QStringLiteral("  ") + slot.minutes + tr2("min"),
                                     calpal::freeSlotChip(false));
        chip->setLeadText(from + QStringLiteral("–") + to);
        chip->setHoverStyle(calpal::freeSlotChip(true));
        chip->setChipIcon(KIcons::named(QStringLiteral("add"), calpal::kFreeMark));
        chip->setObjectName(QStringLiteral("av-slot-") + date + u'-' + from);
        // Spoken text of the chip. It repeats the day, which a sighted user reads from the card's
        // heading, and puts a word in place of the dash.
        chip->setAccessibleName(dayText + u' ' + from + u' ' + tr2("to") + u' ' + to);
        // The slot is copied, because `day` belongs to a page that may be gone by the time of the
        // tap.
        connect(chip, &QAbstractButton::clicked, this, [this, slot] { pickFree(slot); });
        flow->addWidget(chip);
    }
    column->addWidget(slotHost);
    const QList<AvailabilityRow> &rows = day.rows;
    if (!rows.isEmpty()) {
        auto *body = new QWidget;
        auto *list = new QVBoxLayout(body);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(KTheme::kSpaceS);
        for (const AvailabilityRow &row : rows) {
            auto *line = new QHBoxLayout;
            const bool resource = row.type == u"resource";
            line->addWidget(new KIconView(
                KIcons::named(resource ? QStringLiteral("meeting_room") : QStringLiteral("person")),
                16, KTheme::kSlate));
            auto *name = new KKitLabel(row.name, calendar_type::kCandidateCardNameMediumPx,
                                       QFont::Medium, KTheme::kText);
            line->addWidget(name, 1);
            if (!row.free)
                line->addWidget(new KKitLabel(tr2("blocked"),
                                              calendar_type::kCandidateCardDemiBoldPx,
                                              QFont::DemiBold, calpal::kBusy));
            list->addLayout(line);
            // The bar gets the hours set on the screen, so its edges agree with the two
            // drop-downs.
            list->addWidget(new KAvRowBar(row, m_hourFrom, m_hourTo));
        }
        // Details start open for a single day and closed for a longer range. Once the user has
        // toggled a date, the choice kept in `m_open` wins over that default.
        const bool open = m_open.value(date, m_start == m_end);
        column->addWidget(section(QStringLiteral("av-exp-") + date, tr2("details"), body, open,
                                  [this, date](bool now) { m_open.insert(date, now); }));
    }
    return card;
}

// One foldable card for the days that are no candidates, each with its heading and the names that
// stand in the way. It offers no slots to tap.
QWidget *CalendarAvailabilityScreen::othersSection(const QList<AvailabilityDay> &days)
{
    QWidget *card = avCard(QStringLiteral("av-others-card"));
    auto *outer = new QVBoxLayout(card);
    outer->setContentsMargins(KTheme::kSpaceS, KTheme::kSpaceS, KTheme::kSpaceS, KTheme::kSpaceS);
    auto *body = new QWidget;
    auto *list = new QVBoxLayout(body);
    list->setContentsMargins(KTheme::kSpaceS, 0, KTheme::kSpaceS, KTheme::kSpaceS);
    list->setSpacing(KTheme::kSpaceS);
    for (const AvailabilityDay &day : days) {
        auto *entry = new QWidget;
        entry->setObjectName(QStringLiteral("av-other-") + day.date);
        auto *lines = new QVBoxLayout(entry);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        lines->addWidget(dayHeader(day));
        const QStringList &blockers = day.blockedBy;
        if (!blockers.isEmpty()) {
            auto *who = new KKitLabel(
                tr2("blocked") + QStringLiteral(": ") + blockers.join(QStringLiteral(", ")),
                calendar_type::kOthersSectionWhoNormalPx, QFont::Normal, KTheme::kMuted);
            who->setObjectName(QStringLiteral("av-blocked-") + day.date);
            who->setWordWrap(true);
            lines->addWidget(who);
        }
        list->addWidget(entry);
    }
    // The number of days stands in the title, so it can be read while the section is closed: three
    // days end the title with " (3)".
    const QString title = m_page->labels.value(QStringLiteral("other_days")) +
                          QStringLiteral(" (") + QString::number(days.size()) + u')';
    // Kept in a member because `render` creates the section anew on each redraw and it would
    // otherwise fall shut.
    outer->addWidget(section(QStringLiteral("av-others"), title, body, m_othersOpen,
                             [this](bool now) { m_othersOpen = now; }));
    return card;
}
