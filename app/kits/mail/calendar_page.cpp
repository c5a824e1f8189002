/*
 * Reads the calendar's JSON into entry and audience records, picks out and words the entries of a
 * day, and builds the request bodies and the invitation mail. Each CalEntry keeps the object it
 * came from and reads its rarer fields from it on demand, while its last day is worked out once at
 * reading because multi() and last() depend on it. EventDraft copies an entry into an editable
 * form, its setters adjust the times, and body() turns the form back into JSON. The draft may hold
 * values that do not fit the current choices; body() is the step that blanks them.
 */
#include "kits/mail/calendar_page.h"

#include "kits/mail/calendar_dates.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"

#include <algorithm>

namespace calendar_page_detail {

/// A value's text form parsed as an integer; 0 when it is not one.
qint64 idOf(const kjson::Value *value)
{
    bool ok = false;
    // Going through the text form lets the number 42 and the text " 42 " both read as 42. Anything
    // else gives 0, which the callers here treat as no id.
    const qint64 id = kjson::textOrJson(value).trimmed().toLongLong(&ok);
    return ok ? id : 0;
}

// A missing list gives no choices. `canContribute` has to be a JSON true: the text "true" or the
// number 1 counts as false.
QList<velmail::CalChoice> choicesOf(const kjson::Object &json, std::string_view key)
{
    QList<velmail::CalChoice> out;
    const std::optional<QList<kjson::Object>> list = kjson::objectList(kjson::at(json, key));
    for (const kjson::Object &item : list.value_or(QList<kjson::Object>())) {
        const kjson::Value *contribute = kjson::at(item, "canContribute");
        out.append({idOf(kjson::at(item, "id")), kjson::textOrJson(item, "name"),
                    contribute && contribute->is_bool() && contribute->as_bool()});
    }
    return out;
}

// Keeps the order of the ids; no ids give an empty array, so the field is still a list in the
// body.
kjson::Array idArray(const QList<qint64> &ids)
{
    kjson::Array out;
    for (const qint64 id : ids)
        out.push_back(id);
    return out;
}

} // namespace calendar_page_detail

namespace velmail {

CalEntry CalEntry::fromJson(const kjson::Object &json)
{
    // The braces fill the fields in declaration order, and `lastDay` stays empty for now because
    // endDate() needs `raw` in place first.
    CalEntry entry{CalEvent::fromJson(json), std::make_shared<const kjson::Object>(json), {}};
    const QString end = entry.endDate();
    // Day keys compare as text. With date "2030-05-01", an end of "2030-05-03" becomes the last
    // day, while "" or "2030-04-30" leaves the date itself. An entry built by hand must set
    // `lastDay` to its date too, or multi() takes it for a span.
    entry.lastDay = end > entry.event.date ? end : entry.event.date;
    return entry;
}

const kjson::Object &CalEntry::object() const
{
    // One empty object for the whole process, so the returned reference stays valid for an entry
    // without `raw`.
    static const kjson::Object empty;
    return raw ? *raw : empty;
}

QString CalEntry::endDate() const
{
    return kjson::textOrJson(object(), "endDate");
}

int CalEntry::startMin() const
{
    // -1 lies below midnight's 0, which is what puts untimed entries first when calForDay sorts.
    if (event.allDay || event.start.isEmpty())
        return -1;
    return _toMin(event.start);
}

bool CalEntry::readonly() const
{
    const kjson::Value *value = kjson::at(object(), "readonly");
    return value && value->is_bool() && value->as_bool();
}

qint64 CalEntry::calendarId() const
{
    return calendar_page_detail::idOf(kjson::at(object(), "calendarId"));
}

QString CalEntry::calendarName() const
{
    return kjson::textOrJson(object(), "calendarName");
}

QString CalEntry::calendarOwner() const
{
    return kjson::textOrJson(object(), "calendarOwner");
}

QString CalEntry::url() const
{
    return kjson::textOrJson(object(), "url");
}

QString CalEntry::audience() const
{
    const kjson::Value *value = kjson::at(object(), "audience");
    // A JSON null counts as absent; an empty text does not and is returned as it is.
    if (!value || value->is_null())
        return QStringLiteral("everyone");
    return kjson::textOrJson(value);
}

QList<qint64> CalEntry::userIds() const
{
    QList<qint64> out;
    const kjson::Value *value = kjson::at(object(), "userIds");
    if (!value || !value->is_array())
        return out;
    for (const kjson::Value &each : value->as_array()) {
        const qint64 id = calendar_page_detail::idOf(&each);
        // idOf gives 0 for an element that is no number, so this test drops those as well.
        if (id > 0)
            out.append(id);
    }
    return out;
}

CalendarPage CalendarPage::fromJson(const kjson::Object &json, bool fromCache)
{
    CalendarPage page;
    // This throws on a malformed list before a page is returned, so the caller never gets half of
    // one.
    for (const kjson::Object &item : kjson::requireObjects<BadRecord>(json, "events"))
        page.events.append(CalEntry::fromJson(item));
    if (const kjson::Object *audiences = kjson::obj(kjson::at(json, "audiences")))
        page.audiences = *audiences;
    page.fromCache = fromCache;
    return page;
}

CalAudiences CalAudiences::fromJson(const kjson::Object &json)
{
    using calendar_page_detail::choicesOf;
    const kjson::Value *publish = kjson::at(json, "canPublish");
    // Filled by position: three neighbouring fields share one type, so reordering them in the
    // struct would swap the lists without a compile error.
    return {choicesOf(json, "calendars"), choicesOf(json, "people"), choicesOf(json, "departments"),
            publish && publish->is_bool() && publish->as_bool(),
            kjson::textOrJson(json, "manageUrl")};
}

// The entry's own agenda stays in the list even when the user may not contribute to it. With
// agenda 3 writable and 7 not, writable(7) gives both and writable(0) gives only 3.
QList<CalChoice> CalAudiences::writable(qint64 calendarId) const
{
    QList<CalChoice> out;
    for (const CalChoice &agenda : calendars) {
        if (agenda.canContribute || agenda.id == calendarId)
            out.append(agenda);
    }
    return out;
}

const QList<QString> &calSwatches()
{
    static const QList<QString> swatches = [] {
        QList<QString> out;
        // QColor::name() writes lower-case "#rrggbb", so a colour must be lower-cased before it is
        // looked up here.
        for (const QColor &colour : palette::kCalSwatches)
            out.append(colour.name());
        return out;
    }();
    return swatches;
}

QList<CalEntry> calForDay(const QList<CalEntry> &entries, const QString &key)
{
    QList<CalEntry> out;
    // One-day entries are gathered apart so that sorting them leaves the spanning entries in
    // loaded order.
    QList<CalEntry> single;
    for (const CalEntry &entry : entries) {
        if (entry.multi()) {
            if (entry.event.date <= key && key <= entry.last())
                out.append(entry);
        } else if (entry.event.date == key) {
            single.append(entry);
        }
    }
    // Stable, so entries with the same start keep their loaded order. Untimed, "14:00" and "09:00"
    // sort as -1, 540 and 840.
    std::stable_sort(single.begin(), single.end(), [](const CalEntry &a, const CalEntry &b) {
        return a.startMin() < b.startMin();
    });
    out.append(single);
    return out;
}

int calNowIndex(const QList<CalEntry> &rows, int nowMinute)
{
    for (int i = 0; i < rows.size(); ++i) {
        const CalEntry &entry = rows[i];
        if (!entry.timed())
            continue;
        const int start = _toMin(entry.event.start);
        // Strictly after: an entry starting this very minute lies above the line. For rows
        // untimed, 09:00 and 14:00 at minute 600 the result is 2.
        if (start >= 0 && start > nowMinute)
            return i;
    }
    return int(rows.size());
}

// Each part brings its own leading separator, so the text can be appended straight to a date; an
// untimed one-day entry gives "".
QString calTimeLabel(const CalEntry &entry)
{
    QString out;
    if (entry.multi())
        out += QStringLiteral(" · ") + entry.event.date + QStringLiteral(" – ") + entry.last();
    if (entry.timed()) {
        out += QStringLiteral(" · ") + entry.event.start;
        if (!entry.event.end.isEmpty())
            out += QStringLiteral("–") + entry.event.end;
    }
    return out;
}

kjson::Object calDuplicateBody(const CalEntry &entry, const L &l)
{
    const CalEvent &e = entry.event;
    kjson::Object body;
    body["title"] = kjson::jstr(e.title + l.t(QStringLiteral("cal_copy_suffix")));
    body["date"] = kjson::jstr(e.date);
    // A one-day entry sends an empty end date instead of repeating its date.
    body["endDate"] = kjson::jstr(entry.multi() ? entry.last() : QString());
    body["allDay"] = e.allDay;
    body["start"] = kjson::jstr(e.start);
    body["end"] = kjson::jstr(e.end);
    body["location"] = kjson::jstr(e.location);
    body["notes"] = kjson::jstr(e.notes);
    body["color"] = kjson::jstr(e.color.isEmpty() ? calSwatches().first() : e.color);
    body["scope"] =
        kjson::jstr(entry.isBrisel() ? QStringLiteral("brisel") : QStringLiteral("personal"));
    body["calendarId"] = entry.calendarId();
    body["audience"] = kjson::jstr(entry.audience());
    body["userIds"] = calendar_page_detail::idArray(entry.userIds());
    return body;
}

QString calInviteSubject(const CalEntry &entry, const L &l)
{
    return l.t(QStringLiteral("cal_invite")) + entry.event.title;
}

QString calInviteHtml(const CalEntry &entry, const L &l)
{
    const CalEvent &e = entry.event;
    const auto longDay = [&l](const QString &key) {
        const std::optional<QDate> day = _parseYmd(key);
        // A key that does not parse is shown as it stands.
        return day ? _fmt(QStringLiteral("EEEE, dd MMMM y"), *day, l.code()) : key;
    };
    QString when = longDay(e.date);
    if (entry.multi())
        when += QStringLiteral(" – ") + longDay(entry.last());
    if (entry.timed()) {
        when += l.t(QStringLiteral("cal_at")) + e.start;
        if (!e.end.isEmpty())
            when += QStringLiteral("–") + e.end;
    } else {
        when += l.t(QStringLiteral("cal_allday_paren"));
    }
    QStringList lines = {l.t(QStringLiteral("cal_hello")), QString(), calInviteSubject(entry, l),
                         l.t(QStringLiteral("cal_when")) + when};
    if (!e.location.isEmpty())
        lines.append(l.t(QStringLiteral("cal_where")) + e.location);
    if (!e.notes.isEmpty()) {
        lines.append(QString());
        lines.append(e.notes);
    }
    lines.append(QString());
    // Escaping comes before the join: done afterwards it would turn the line breaks into visible
    // text. A title such as "A<B" thus shows as typed.
    for (QString &line : lines)
        line = escapeHtml(line);
    return lines.join(QStringLiteral("<br>"));
}

EventDraft EventDraft::of(const std::optional<CalEntry> &entry, QDate day,
                          const CalAudiences &audiences)
{
    EventDraft draft;
    draft.color = calSwatches().first();
    draft.departmentId = audiences.departments.isEmpty() ? 0 : audiences.departments.first().id;
    // A new entry keeps the defaults, all day and personal; the first writable agenda is only
    // preselected for a later change of scope.
    if (!entry) {
        draft.date = day;
        const QList<CalChoice> writable = audiences.writable(0);
        draft.calendarId = writable.isEmpty() ? 0 : writable.first().id;
        return draft;
    }
    const CalEvent &e = entry->event;
    draft.id = e.id;
    draft.title = e.title;
    draft.location = e.location;
    draft.notes = e.notes;
    draft.date = _parseYmd(e.date).value_or(day);
    if (entry->multi())
        draft.endDate = _parseYmd(entry->last());
    draft.allDay = e.allDay;
    draft.start = e.start;
    draft.end = e.end;
    const QString colour = e.color.toLower();
    // A colour outside the swatches is not kept: the draft stays on the first swatch set above,
    // and saving writes that one.
    if (calSwatches().contains(colour))
        draft.color = colour;
    draft.scope = entry->isBrisel() ? QStringLiteral("brisel") : QStringLiteral("personal");
    draft.audience = entry->audience();
    draft.calendarId = entry->calendarId();
    draft.people = entry->userIds();
    return draft;
}

void EventDraft::setAllDay(bool on)
{
    // Only a missing start is filled in. Turning all day on leaves the times in the draft, so
    // turning it off again brings them back.
    if (!on && start.isEmpty()) {
        start = QStringLiteral("09:00");
        end = QStringLiteral("10:00");
    }
    allDay = on;
}

void EventDraft::setStart(const QString &time)
{
    start = time;
    // Compared with the new start, so `start` is set first. Start "14:00" with end "13:30" is 810
    // <= 840, and the end becomes 900, "15:00"; an end of "16:00" stays.
    if (end.isEmpty() || _toMin(end) <= _toMin(start))
        end = _fmtMin(_toMin(start) + 60);
}

void EventDraft::togglePerson(qint64 personId)
{
    // removeOne() reports whether the id was there, so one call both tests and removes.
    if (!people.removeOne(personId))
        people.append(personId);
}

std::optional<QDate> EventDraft::shownEnd() const
{
    // An end that is not after the date is hidden, not cleared; it counts again once the date
    // moves back before it.
    if (endDate && *endDate > date)
        return endDate;
    return std::nullopt;
}

kjson::Object EventDraft::body() const
{
    kjson::Object body;
    // Without an id the service makes a new entry.
    if (id)
        body["id"] = kjson::jstr(*id);
    body["title"] = kjson::jstr(title.trimmed());
    body["date"] = kjson::jstr(_ymd(date));
    const std::optional<QDate> last = shownEnd();
    body["endDate"] = kjson::jstr(last ? _ymd(*last) : QString());
    body["allDay"] = allDay;
    // The draft's times are held back while all day is on.
    body["start"] = kjson::jstr(allDay ? QString() : start);
    body["end"] = kjson::jstr(allDay ? QString() : end);
    body["location"] = kjson::jstr(location.trimmed());
    body["notes"] = kjson::jstr(notes);
    body["color"] = kjson::jstr(color);
    body["scope"] = kjson::jstr(scope);
    // The agenda, the people and the department are sent only under the scope or audience they
    // belong to; otherwise 0 or an empty list goes out, whatever the draft still holds.
    body["calendarId"] = scope == u"brisel" ? calendarId : qint64(0);
    body["audience"] = kjson::jstr(audience);
    body["userIds"] =
        calendar_page_detail::idArray(audience == u"people" ? people : QList<qint64>());
    body["departmentId"] = audience == u"department" ? departmentId : qint64(0);
    return body;
}

} // namespace velmail
