/*
 * Checks how the attendance models read server answers, without a screen or a network. Each data
 * row pairs raw JSON with an expected line of text; the test parses the JSON, builds the model
 * with fromJson and flattens it, mostly through the describe overloads, so one comparison covers
 * many fields at once. In those lines "~" generally stands for an absent value and "-" for a flag
 * that is off, which keeps absent, empty and zero apart. A new model field goes unchecked until
 * its describe overload prints it, and changing a format means changing the expected lines that
 * use it.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/attendance/model/attendance_hub_page.h"
#include "screens/attendance/model/attendance_profile_page.h"
#include "screens/attendance/model/attendance_report_page.h"
#include "screens/attendance/model/clock_page.h"
#include "screens/attendance/model/commute_map_page.h"
#include "screens/attendance/model/justify_day_page.h"
#include "screens/attendance/model/month_sheet_page.h"
#include "screens/attendance/model/punch_answer.h"
#include "screens/attendance/model/punch_options.h"
#include "screens/attendance/model/summary_page.h"
#include "screens/attendance/model/time_report_page.h"

#include <QTest>

namespace {

// An unset flag still prints a character, so the parts after it keep their position and a flag
// that is wrongly off shows up in the comparison.
QString flag(bool on, char16_t mark)
{
    return QString(on ? mark : u'-');
}

/// An action in one line: label, tone, icon, route, url, id, its arguments and N for the native
/// work schedule rules.
QString describe(const AttendanceHubAction &a)
{
    // The places are filled in number order: the first arg call takes %1 to %5, the id takes %6,
    // the last call takes %7 and %8. Text already inserted is scanned again by later arg calls, so
    // a fixture value containing something like %1 would garble the line. An action with just the
    // label A gives "A// @#0 {}-".
    return QStringLiteral("%1/%2/%3 %4@%5#%6 %7%8")
        .arg(a.label, a.tone, a.icon, a.route, a.url)
        .arg(a.id)
        .arg(QString::fromUtf8(kjson::serialize(a.args)), flag(a.nativeWorkScheduleRules, u'N'));
}

QString describe(const std::optional<AttendanceHubAction> &a)
{
    // Keeps a missing action ("~") apart from an action whose fields are all blank ("// @#0 {}-").
    return a ? describe(*a) : QStringLiteral("~");
}

QString describe(const QList<AttendanceHubAction> &actions)
{
    QStringList out;
    for (const AttendanceHubAction &a : actions)
        out << describe(a);
    return u'[' + out.join(u',') + u']';
}

/// The hub page in one line: the head (title, subtitle, web address, R when kiosk actions are
/// hidden, the chart), the hero's actions and pills, the panel, the tiles, the schedule, the
/// recent records and the side column.
QString describe(const AttendanceHubPage &page)
{
    // A missing chart prints "~", while a chart with blank texts would print "//", so the two
    // can't be confused.
    QStringList parts{page.title,
                      page.subtitle,
                      page.webUrl,
                      flag(page.restricted, u'R'),
                      page.chart
                          ? page.chart->key + u'/' + page.chart->title + u'/' + page.chart->label
                          : QStringLiteral("~"),
                      describe(page.heroActions)};
    QStringList pills;
    for (const AttendanceHubMark &p : page.pills)
        pills << p.text + u'/' + p.tone + u'/' + p.icon;
    parts << pills.join(u',');
    QStringList kpis;
    for (const AttendanceHubFigure &k : page.panel.kpis)
        kpis << k.label + u'=' + k.value + u'/' + k.sub;
    parts << page.panel.eyebrow + u'/' + page.panel.title + u'/' + page.panel.desc
          << describe(page.panel.actions) << kpis.join(u',');
    QStringList tiles;
    // The danger flag sits directly between the sub text and the link: "Faltas=2/f!" is a flagged
    // tile, "B=/-~" one without a value, sub text, flag or link.
    for (const AttendanceHubFigure &t : page.tiles)
        tiles << t.label + u'=' + t.value + u'/' + t.sub + flag(t.danger, u'!') + describe(t.link);
    parts << tiles.join(u',');
    // A present schedule adds one part for its head and one more for each row; an absent one adds
    // just "S ~". A schedule that exists with blank texts therefore still differs from none.
    if (const std::optional<AttendanceHubSchedule> &s = page.schedule) {
        parts << QStringLiteral("S %1/%2/%3/%4 %5 %6 (%7)")
                     .arg(s->title, s->subtitle, s->hint, s->empty, describe(s->rules),
                          describe(s->control), s->columns.join(u','));
        // Sixteen places are filled in two calls, nine and then seven. The flags are glued to the
        // value before them: "FolgaO" is today's text with offToday set, "BaseB" the source with
        // sourceBase set, "OKK" the status OK with statusOk set.
        for (const AttendanceHubScheduleRow &r : s->rows)
            parts << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8%9 %10 %11%12 %13 %14 %15%16")
                         .arg(r.name, r.email, r.photo, r.initials, r.department, r.identity,
                              r.breakText, r.today, flag(r.offToday, u'O'))
                         .arg(r.todaySub, r.source, flag(r.sourceBase, u'B'), r.sourceName, r.rule,
                              r.status, flag(r.statusOk, u'K'));
    } else {
        parts << QStringLiteral("S ~");
    }
    parts << QStringLiteral("R %1/%2/%3 %4 (%5)")
                 .arg(page.recent.title, page.recent.desc, page.recent.empty,
                      describe(page.recent.more), page.recent.columns.join(u','));
    // Each record is a part of its own, with its badges in brackets at the end, so a record
    // without badges still ends in "[]".
    for (const AttendanceHubRecentRow &r : page.recent.rows) {
        QStringList badges;
        for (const AttendanceHubMark &b : r.badges)
            badges << b.text + u'/' + b.tone + u'/' + b.icon + u'/' + b.title;
        parts << QStringLiteral("%1 %2 %3 %4 %5-%6 %7 %8 [%9]")
                     .arg(r.name, r.date, r.photo, r.initials, r.in, r.out, r.worked, r.state,
                          badges.join(u','));
    }
    QStringList lines;
    // Each line is a label and value pair by now; how the variable-length lists of the JSON become
    // pairs is pinned by the "whole" row of the hub test.
    for (const auto &[label, value] : page.side.lines)
        lines << label + u'=' + value;
    parts << QStringLiteral("side %1/%2/%3 {%4} %5 %6 %7/%8/%9")
                 .arg(page.side.title, page.side.desc, page.side.badge, lines.join(u','),
                      page.side.shortcutsTitle, describe(page.side.shortcuts),
                      page.side.policyLabel, page.side.policyValue, page.side.policySub);
    return parts.join(u" | ");
}

QString describe(const AttendanceProfileLink &l)
{
    // Starts as "~" and is replaced when the link has a destination, so a link that leads nowhere
    // still prints its label and icon, as in "Nada/ ~".
    QString to = QStringLiteral("~");
    if (l.destination)
        to = QStringLiteral("%1@%2#%3 %4")
                 .arg(l.destination->route, l.destination->url)
                 .arg(l.destination->id)
                 .arg(QString::fromUtf8(kjson::serialize(l.destination->args)));
    return l.label + u'/' + l.icon + u' ' + to;
}

QString describe(const QList<AttendanceProfileItem> &items)
{
    QStringList out;
    // The hint and its slash appear only when there is a hint, and the star only when the item is
    // marked. A marked item without a value reads "Turno=*".
    for (const AttendanceProfileItem &i : items)
        out << i.label + u'=' + i.value + (i.hint.isEmpty() ? QString() : u'/' + i.hint) +
                   (i.marked ? QStringLiteral("*") : QString());
    return u'[' + out.join(u',') + u']';
}

// Cells are joined by semicolons with blanks kept, so the number of cells in a row is checked as
// well as their texts.
QString describe(const QList<QStringList> &rows)
{
    QStringList out;
    for (const QStringList &r : rows)
        out << r.join(u';');
    return u'[' + out.join(u',') + u']';
}

/// The profile in one line: the head, actions, pending pills, chips, contacts, summary,
/// identity, the QR block, then each present tab with what it holds (N marks a null month).
QString describe(const AttendanceProfilePage &page)
{
    QStringList parts{page.title, page.eyebrow, page.photo, page.initial, page.linkedLabel};
    // Loops over pointers to the two lists so that actions and pending links get the same form
    // without being copied. Their order in the braces is their order in the expected line.
    for (const QList<AttendanceProfileLink> *links : {&page.actions, &page.pending}) {
        QStringList out;
        for (const AttendanceProfileLink &l : *links)
            out << describe(l);
        parts << u'[' + out.join(u',') + u']';
    }
    parts << describe(page.chips) << describe(page.contacts) << describe(page.summary)
          << page.identityEyebrow + describe(page.identity);
    const AttendanceProfilePage::Qr &qr = page.qr;
    parts << QStringList{qr.eyebrow,         qr.payload,    qr.codeLabel,  qr.code,
                         qr.employmentLabel, qr.employment, qr.emptyTitle, qr.emptyText}
                 .join(u'/');
    // The page's tab list can hold tabs that the answer did not send, marked as not present. They
    // are skipped here, which is why an empty answer prints no tab part.
    for (const AttendanceProfileTab &t : page.tabs) {
        if (!t.present)
            continue;
        QStringList groups;
        for (const AttendanceProfileGroup &g : t.groups)
            groups << g.title + describe(g.items);
        // A null month prints N and an empty one prints nothing, a difference that a plain string
        // comparison would miss, since Qt treats a null QString as equal to an empty one. The
        // first arg call fills %1 to %9 and the second %10 to %17.
        parts << QStringLiteral("%1:%2/%3/%4/%5/%6 %7 {%8} %9 %10 (%11)%12 (%13)%14 (%15)%16 <%17>")
                     .arg(t.key, t.label, t.title, t.month.isNull() ? QStringLiteral("N") : t.month,
                          t.hint, t.empty, describe(t.items), groups.join(u','), describe(t.cards))
                     .arg(describe(t.hours), t.monthsColumns.join(u','), describe(t.months),
                          t.ratesColumns.join(u','), describe(t.rates), t.columns.join(u','),
                          describe(t.rows), t.totals.join(u';'));
    }
    return parts.join(u" | ");
}

/// The report in one line: the head, the labels, the totals, categories, people and days.
QString describe(const AttendanceReportPage &page)
{
    const AttendanceReportLabels &l = page.labels;
    const AttendanceReportTotals &t = page.totals;
    QStringList parts{
        page.title,
        page.view,
        page.month,
        page.monthLabel,
        page.prevMonth,
        page.nextMonth,
        page.currentMonth,
        page.category,
        page.error,
        page.personName,
        page.personTarget,
        QStringList{l.worked, l.overtime, l.late, l.absence, l.breakTime, l.eventTravel}.join(
            u',')};
    // The totals carry no names in the output, so a mismatch has to be found by position: people,
    // worked, day average, overtime, zangyo, late, absence days, recorded days, late days,
    // shortfall, travel. Travel prints "~" when unset, because 0 yen is a real amount.
    parts << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 %11")
                 .arg(t.people)
                 .arg(t.worked)
                 .arg(t.dayAverage)
                 .arg(t.overtime)
                 .arg(t.zangyo)
                 .arg(t.late)
                 .arg(t.absenceDays)
                 .arg(t.recordedDays)
                 .arg(t.lateDays)
                 .arg(t.shortfall)
                 .arg(t.eventTravelYen ? QString::number(*t.eventTravelYen) : QStringLiteral("~"));
    // Categories, people and days each add one part per entry and nothing when their list is
    // empty, so the line of an empty report ends with the totals.
    for (const AttendanceReportCategory &c : page.categories)
        parts << c.key + u'=' + c.label;
    for (const AttendanceReportPerson &p : page.people)
        parts << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                     .arg(p.name, p.photo, p.target)
                     .arg(p.workedDays)
                     .arg(p.worked)
                     .arg(p.overtime)
                     .arg(p.zangyo)
                     .arg(p.late)
                     .arg(p.absenceDays);
    // The weekday is a number beside the day, so "1/6" is day 1 with weekday 6. The event flag is
    // glued to the notes: "nE" is the note n on an event day.
    for (const AttendanceReportDay &d : page.rows)
        parts << QStringLiteral("%1/%2 %3-%4 %5 %6/%7 %8 %9 %10 %11 %12 %13 %14%15")
                     .arg(d.day)
                     .arg(d.weekday)
                     .arg(d.in, d.out, d.holiday, d.statusLabel, d.statusColor)
                     .arg(d.worked)
                     .arg(d.breakTime)
                     .arg(d.late)
                     .arg(d.overtime)
                     .arg(d.zangyo)
                     .arg(d.shortfall)
                     .arg(d.notes, flag(d.eventDay, u'E'));
    return parts.join(u" | ");
}

/// The time report in one line: the head, threshold, labels, totals (E when the review figures
/// show), the days (J when justifiable, with the day as sent) and the blocks handed on.
QString describe(const TimeReportPage &page)
{
    const TimeReportLabels &l = page.labels;
    const TimeReportPage::Totals &t = page.totals;
    QStringList parts{page.month,
                      page.prevMonth,
                      page.nextMonth,
                      page.title,
                      page.subtitle,
                      page.webUrl,
                      flag(page.csvExport, u'C'),
                      QString::number(page.thresholdMin)};
    parts << QStringList{l.ponto,       l.task,          l.gap,      l.toExplain,
                         l.underReview, l.acceptedHours, l.pending,  l.accepted,
                         l.empty,       l.justify,       l.justified}
                 .join(u',');
    // The E flag shows hasToExplain separately from the text after it, so "E2:00" says that the
    // figure is both present and filled. A bare "-" means it was not sent as usable text.
    parts << QStringLiteral("%1 %2 %3 %4%5 %6 %7 %8 %9")
                 .arg(t.ponto, t.task, t.gap, flag(t.hasToExplain, u'E'), t.toExplain,
                      t.underReview, t.acceptedHours)
                 .arg(t.pending)
                 .arg(t.accepted);
    // Ends with the day's JSON object as received. This checks that the source kept for handing on
    // still has its original types, even where the typed fields beside it were read as 0 or blank.
    for (const TimeReportDay &d : page.days)
        parts << QStringLiteral("%1 %2 %3/%4/%5 %6/%7/%8 %9 %10 %11 %12%13 %14 %15")
                     .arg(d.label, d.status, d.statusLabel, d.statusColor, d.statusIcon, d.ponto,
                          d.task, d.gap)
                     .arg(d.gapMin)
                     .arg(d.just, d.acceptedBy, flag(d.canJustify, u'J'))
                     .arg(d.justifiedMin)
                     .arg(d.target, QString::fromUtf8(kjson::serialize(d.source)));
    // The labels and categories are also compared as JSON, because they are passed on as blocks
    // and not just read into fields. A label sent as the number 9 has to stay a number there,
    // although the label list prints it as text.
    parts << QString::fromUtf8(kjson::serialize(page.labelsSource))
          << QString::fromUtf8(kjson::serialize(page.categoriesSource));
    return parts.join(u" | ");
}

QString describe(const CommuteMapFile &f)
{
    // The id is held as text here, unlike the ids of the hub actions, so it goes through the same
    // arg call as the other strings.
    return QStringLiteral("%1/%2/%3/%4/%5").arg(f.id, f.mime, f.name, f.date, f.webUrl);
}

/// The commute map in one line: the labels, the current file ("~" for none), the history and
/// the size limit.
QString describe(const CommuteMapPage &page)
{
    const CommuteMapLabels &l = page.labels;
    // The labels are joined instead of going through arg, so the percent sign in a label such as
    // "H %d" comes out untouched.
    QStringList parts{QStringList{l.title, l.hint, l.empty, l.formats, l.attach, l.replace, l.save,
                                  l.saved, l.errorFile, l.history}
                          .join(u','),
                      page.current ? describe(*page.current) : QStringLiteral("~")};
    QStringList history;
    for (const CommuteMapFile &f : page.history)
        history << describe(f);
    parts << u'[' + history.join(u',') + u']' << QString::number(page.maxBytes);
    return parts.join(u" | ");
}

/// The summary in one line: each block ("~" when absent) with what it holds.
QString describe(const SummaryPage &page)
{
    QStringList parts;
    if (const std::optional<SummaryMyMonth> &m = page.myMonth) {
        QStringList weeks;
        // Prints the stored minutes and the result of shownMinutes() side by side, so a change in
        // either one shows up: "1=120/120" for a week of 120 minutes.
        for (const SummaryWeek &w : m->weeks)
            weeks << QStringLiteral("%1=%2/%3")
                         .arg(w.week)
                         .arg(w.workedMinutes)
                         .arg(w.shownMinutes());
        // The paid leave prints as days and date around a slash, or "~" when the block is missing.
        // A block without usable members gives "0/", which is not the same as none.
        parts << QStringLiteral("M %1 %2 %3 %4 %5 [%6]")
                     .arg(m->workedMinutes)
                     .arg(m->days)
                     .arg(m->overtimeMinutes)
                     .arg(m->lateMinutes)
                     .arg(m->paidLeave ? QString::number(m->paidLeave->remainingDays) + u'/' +
                                             m->paidLeave->nextGrantDate
                                       : QStringLiteral("~"),
                          weeks.join(u','));
    } else {
        parts << QStringLiteral("M ~");
    }
    if (const std::optional<SummaryTeam> &t = page.teamToday) {
        QStringList people;
        for (const SummaryPerson &p : t->people)
            people << p.name + u'/' + p.state + u'/' + p.inTime + u'/' + p.outTime;
        // The two counts are texts in the model and are printed as they stand; the number rules of
        // the minute fields don't apply to them.
        parts << QStringLiteral("T %1 %2 [%3]").arg(t->present, t->onLeave, people.join(u','));
    } else {
        parts << QStringLiteral("T ~");
    }
    if (const std::optional<SummaryProduction> &w = page.production) {
        QStringList tickets;
        for (const SummaryTicket &t : w->tickets)
            tickets << QStringLiteral("#%1 %2/%3/%4").arg(t.id).arg(t.code, t.title, t.steps);
        parts << QStringLiteral("P %1 %2 %3 [%4]")
                     .arg(w->stepsStarted, w->stepsCompleted, w->ordersInProduction,
                          tickets.join(u','));
    } else {
        parts << QStringLiteral("P ~");
    }
    return parts.join(u" | ");
}

/// A texts map in one line, its keys sorted.
QString describe(const QHash<QString, QString> &texts)
{
    // QHash promises no iteration order, and it can change from run to run. Without the sort, the
    // same map could give different lines.
    QStringList keys = texts.keys();
    keys.sort();
    QStringList out;
    for (const QString &k : keys)
        out << k + u'=' + texts.value(k);
    return out.join(u',');
}

/// The justification's input in one line: the day's texts, the target, the labels, the error
/// messages and the categories.
QString describe(const JustifyDayInput &input)
{
    QStringList categories;
    for (const JustifyDayCategory &c : input.categories)
        categories << c.key + u'/' + c.label + u'/' + c.icon;
    // The labels and the error messages print as two separate maps, because the errors arrive
    // nested inside the labels block but are kept in a map of their own.
    return QStringLiteral("%1/%2/%3/%4/%5/%6/%7 %8 | %9 | %10 | [%11]")
        .arg(input.label, input.day, input.statusLabel, input.statusColor, input.ponto, input.task,
             input.target)
        .arg(input.targetMinutes)
        .arg(describe(input.labels), describe(input.errors), categories.join(u','));
}

/// Recorded blocks in one line.
QString describe(const JustifyDayPage &page)
{
    // No blocks gives an empty line, so the rows for unusable answers expect a plain empty
    // QString.
    QStringList blocks;
    for (const JustifyDayBlock &b : page.blocks)
        blocks << QStringLiteral("%1/%2/%3").arg(b.category).arg(b.minutes).arg(b.note);
    return blocks.join(u',');
}

/// The punch clock's page in one line: A when approvals are offered, the hero, the alerts, the
/// requests, the profile, the schedule, the key figures, the panel, the shortcuts and the
/// dialog texts.
QString describe(const ClockPage &page)
{
    QStringList parts{flag(page.canApprove, u'A'),
                      QStringList{page.hero.title, page.hero.sub, page.hero.status, page.hero.kana,
                                  page.hero.myReportLabel}
                          .join(u'/')};
    QStringList alerts;
    // nativeSiteUnavailable is a plain text in an alert, so a missing one prints blank; the
    // panel's member of the same name is optional and prints "~".
    for (const ClockAlert &a : page.alerts)
        alerts << QStringList{a.tone,
                              a.icon,
                              a.title,
                              a.body,
                              a.nativeSiteUnavailable,
                              a.cta,
                              a.action ? QString::fromUtf8(kjson::serialize(*a.action))
                                       : QStringLiteral("~")}
                      .join(u'/');
    parts << u'[' + alerts.join(u',') + u']';
    // Shared by the month and the scheduled requests so that both lists have the same form. An
    // empty list prints "[]", which keeps the second list recognisable when the first is empty.
    const auto rows = [](const QList<ClockRequestRow> &list) {
        QStringList out;
        for (const ClockRequestRow &r : list)
            out << QStringList{r.color, r.statusColor, r.label, r.icon, r.period, r.statusLabel}
                       .join(u'/');
        return u'[' + out.join(u',') + u']';
    };
    parts << page.requests.title + u'/' + page.requests.monthLabel + u'/' +
                 page.requests.scheduledLabel + u' ' + rows(page.requests.month) + u' ' +
                 rows(page.requests.scheduled);
    const ClockProfile &p = page.profile;
    // The offset is optional because 0 seconds is a valid offset: "~" means that none was sent, 0
    // that one was read as zero.
    parts << QStringLiteral("%1/%2 %3/%4/%5/%6 %7 %8")
                 .arg(p.section.eyebrow, p.section.title, p.avatar, p.name, p.email, p.timeLabel)
                 .arg(p.serverEpoch)
                 .arg(p.tzOffsetSeconds ? QString::number(*p.tzOffsetSeconds)
                                        : QStringLiteral("~"));
    const ClockSchedule &s = page.schedule;
    parts << QStringList{s.section.eyebrow, s.section.title, s.window,     s.meta,
                         s.overtimeLabel,   s.overtimeStart, s.sourceType, s.source,
                         s.sourceName,      s.ruleLabel}
                 .join(u'/');
    QStringList kpis;
    for (const ClockKpi &k : page.kpis)
        kpis << k.tone + u'/' + k.label + u'=' + k.value + u'/' + k.icon;
    parts << kpis.join(u',');
    const ClockPanel &n = page.panel;
    const auto tile = [](const ClockTile &t) {
        return flag(t.enabled, u'E') + t.label + u'/' + t.hint + u'/' + t.state;
    };
    // value_or keeps three cases visible: "~" when the server left the member out, blank when it
    // sent null or an empty text, and the text itself otherwise.
    parts << QStringList{n.title,  n.hint,   n.nativeSiteUnavailable.value_or(QStringLiteral("~")),
                         n.status, n.inTime, n.outTime,
                         n.error}
                     .join(u'/') +
                 u' ' + tile(n.in) + u' ' + tile(n.out) + QStringLiteral(" w:") +
                 n.warnings.join(u',');
    QStringList shortcuts;
    for (const ClockShortcut &c : page.shortcuts)
        shortcuts << c.key + u'/' + c.label + u'/' + c.sub + u'/' + c.icon;
    parts << page.shortcutsSection.eyebrow + u'/' + page.shortcutsSection.title + u' ' +
                 shortcuts.join(u',');
    parts << describe(page.dialogs);
    return parts.join(u" | ");
}

/// The month sheet in one line: the month, the totals, the travel amount and label, E when a day
/// is an event day, then the days.
QString describe(const MonthSheetPage &page)
{
    QStringList days;
    // The note comes last and may be blank, so a day without one ends in a space. The expected
    // lines have to keep that space.
    for (const MonthSheetDay &d : page.monthDays)
        days << QStringLiteral("%1 %2-%3 %4/%5/%6 %7")
                    .arg(d.date, d.inTime, d.outTime)
                    .arg(d.lateMinutes)
                    .arg(d.overtimeMinutes)
                    .arg(d.workedMinutes)
                    .arg(d.eventNote);
    // The event flag follows the travel label without a gap, so "ViagemE" is the label Viagem with
    // the flag set and "Viagem-" the same label without it.
    return QStringLiteral("%1 | %2 %3 %4 %5 | %6 %7%8 | [%9]")
        .arg(page.month)
        .arg(page.workedMinutes)
        .arg(page.days)
        .arg(page.lateMinutes)
        .arg(page.overtimeMinutes)
        .arg(page.travelYen ? QString::number(*page.travelYen) : QStringLiteral("~"),
             page.travelLabel, flag(page.eventDay, u'E'), days.join(u','));
}

} // namespace

/// How the attendance pages read their answers, from whole pages to broken and hostile ones.
class TstAttendancePages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hubReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Covers the list rules of the side column: the first element is the label and the last
        // one the value. ["a","b","c"] gives a=c, ["x"] gives x=x, and both the empty list and the
        // bare 5 are dropped. An empty object for control or a tile's link counts as absent, and a
        // null column stays as a blank cell so that the later columns don't shift.
        QTest::newRow("whole")
            << QByteArray(R"({"title":"Ponto","subtitle":"Hoje","web_url":"/p","privileged":false,
            "chart":{"key":"att","title":"Grafico","label":"Ver"},
            "hero_actions":[{"label":"Quiosque","tone":"dark","icon":"qr","route":"web",
              "url":"/k.php","id":7,"args":{"q":"a"},"native_work_schedule_rules":true}],
            "pills":[{"text":"3 ok","tone":"success","icon":"check"}],
            "panel":{"eyebrow":"E","title":"T","desc":"D","actions":[{"label":"A"}],
              "kpis":[{"label":"Horas","value":12,"sub":"s"}]},
            "tiles":[{"label":"Faltas","value":"2","foot":"f","danger":true,
              "link":{"route":"x"}},{"label":"B","link":{}}],
            "schedule":{"title":"Escala","subtitle":"sub","hint":"h","empty":"nada",
              "rules":{"label":"Regras"},"control":{},"columns":["a",1,null],
              "rows":[{"name":"Ana","email":"a@x","photo":"p.png","initials":"AN",
                "department":"Dep","identity":"07-16","break":"1h","today":"Folga",
                "off_today":true,"today_sub":"ts","source":"Base","source_base":true,
                "source_name":"sn","rule":"r","status":"OK","status_ok":true}]},
            "recent":{"title":"Recentes","desc":"d","empty":"e","more":{"label":"Mais"},
              "columns":["c"],"rows":[{"name":"Bo","date":"01/05","photo":"","initials":"B",
                "in":"08:00","out":"17:00","worked":"8h","state":"ok",
                "badges":[{"text":"GPS","tone":"info","icon":"door","title":"t"}]}]},
            "side":{"title":"Resumo","desc":"sd","badge":"mes","lines":[["a","b","c"],[],["x"],5],
              "shortcuts_title":"Atalhos","shortcuts":[{"label":"S"}],
              "policy_label":"pl","policy_value":"pv","policy_sub":"ps"}})")
            << QStringLiteral(
                   "Ponto | Hoje | /p | R | att/Grafico/Ver | "
                   "[Quiosque/dark/qr web@/k.php#7 {\"q\":\"a\"}N] | 3 ok/success/check | "
                   "E/T/D | [A// @#0 {}-] | Horas=12/s | "
                   "Faltas=2/f!// x@#0 {}-,B=/-~ | "
                   "S Escala/sub/h/nada Regras// @#0 {}- ~ (a,1,) | "
                   "Ana a@x p.png AN Dep 07-16 1h FolgaO ts BaseB sn r OKK | "
                   "R Recentes/d/e Mais// @#0 {}- (c) | "
                   "Bo 01/05  B 08:00-17:00 8h ok [GPS/info/door/t] | "
                   "side Resumo/sd/mes {a=c,x=x} Atalhos [S// @#0 {}-] pl/pv/ps");
        // Without privileged in the answer the page is not restricted; hiding the kiosk actions
        // takes an explicit false.
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral(" |  |  | - | ~ | [] |  | // | [] |  |  | S ~ | "
                              "R // ~ () | side // {}  [] //");
        // The text "false" does not restrict the page. Of the four tiles only the object survives.
        // The schedule is present because its object has members, even though none of them can be
        // used, and so its head prints blank instead of "~".
        QTest::newRow("blocks and lists of another kind")
            << QByteArray(R"({"title":5,"privileged":"false","chart":{},"hero_actions":{"a":1},
                "pills":"x","panel":[1],"tiles":[1,"two",null,{"value":3.5}],
                "schedule":{"rows":"x","columns":"y"},"recent":"no","side":{"lines":"z"}})")
            << QStringLiteral("5 |  |  | - | ~ | [] |  | // | [] |  | =3.5/-~ | "
                              "S /// ~ ~ () | R // ~ () | side // {}  [] //");
        // Ids have to be JSON numbers in range: 1e300 and the text "12" both give 0, and -3.9 is
        // cut towards zero to -3. Markup in a label is kept character by character. An empty
        // schedule object counts as none, unlike the one in the row above.
        QTest::newRow("hostile ids and texts")
            << QByteArray(R"({"privileged":true,"hero_actions":[{"label":"<b>x</b>","id":1e300},
                {"label":"n","id":"12"},{"label":"f","id":-3.9}],"schedule":{},
                "tiles":[{"link":[1]}]})")
            << QStringLiteral(" |  |  | - | ~ | [<b>x</b>// @#0 {}-,n// @#0 {}-,f// @#-3 {}-] "
                              "|  | // | [] |  | =/-~ | S ~ | R // ~ () | side // {}  [] //");
    }
    void hubReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // answerOf turns the bytes into what fromJson takes. The whole page is compared as one
        // string, so a failure prints the complete line on both sides.
        QCOMPARE(describe(AttendanceHubPage::fromJson(answerOf(json))), expected);
    }
    void profileReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The tabs are sent as history, info, financial and other, yet come out as info,
        // financial, history: the model uses its own order and drops keys it doesn't know. Rows
        // become fixed cells with gaps kept, so a history row with date, in and worked gives
        // "01;08:00;;8h;;;". The primary flag needs the JSON true; the text "true" leaves the chip
        // "Dep" unmarked.
        QTest::newRow("whole")
            << QByteArray(R"({"title":"Ana","eyebrow":"Efetivo","photo":"a.png","initial":"A",
            "linked_label":"Usuário","actions":[{"label":"Editar","icon":"edit",
              "destination":{"route":"web","url":"/e","id":4,"args":{"x":1}}},
              {"label":"Nada","destination":{}}],
            "pending":[{"label":"2 pedidos","icon":"calendar","destination":[1]}],
            "chips":[{"label":"Turno","primary":true},{"label":"Dep","primary":"true"}],
            "contacts":[{"icon":"email","value":"a@x"}],
            "summary":[{"label":"Horas","value":160,"hint":"mês"}],
            "identity":{"eyebrow":"ID","items":[{"label":"Código","value":"A1"}]},
            "qr":{"eyebrow":"QR","payload":"P","code_label":"C","code":"1","employment_label":"E",
              "employment":"CLT","empty_title":"T","empty_text":"X"},
            "tabs":{"history":{"label":"Marcações","month":"05/2024","hint":"h","empty":"vazio",
                "columns":["Dia",2],"rows":[{"date":"01","in":"08:00","worked":"8h"}],
                "totals":{"label":"Total","worked":"160h"}},
              "info":{"label":"Geral","items":[{"label":"a","value":"b"}],
                "groups":[{"title":"G","items":[{"label":"c","value":"d"}]}]},
              "financial":{"title":"Pagamento","cards":[{"label":"L","value":"V","hint":"H"}],
                "hours":[{"label":"h","value":"1"}],"months_columns":["M"],
                "months":[{"month":"05","gross":"1","net":"2"}],"rates_columns":"x",
                "rates":[{"effective_from":"2024","pay_type":"h","amount":"3"}]},
              "other":{"label":"O"}}})")
            << QStringLiteral("Ana | Efetivo | a.png | A | Usuário | "
                              "[Editar/edit web@/e#4 {\"x\":1},Nada/ ~] | [2 pedidos/calendar ~] | "
                              "[Turno=*,Dep=] | [email=a@x] | [Horas=160/mês] | ID[Código=A1] | "
                              "QR/P/C/1/E/CLT/T/X | "
                              "info:Geral//N// [a=b] {G[c=d]} [] [] ()[] ()[] ()[] <;;;> | "
                              "financial:/Pagamento/N// [] {} [L=V/H] [h=1] (M)[05;1;;2;] ()"
                              "[2024;h;3] ()[] <;;;> | "
                              "history:Marcações//05/2024/h/vazio [] {} [] [] ()[] ()[] (Dia,2)"
                              "[01;08:00;;8h;;;] <Total;160h;;>");
        // The seven slashes are the eight blank texts of the QR block, which prints even when the
        // server sent none.
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral(" |  |  |  |  | [] | [] | [] | [] | [] | [] | "
                              "///////");
        // A tab whose value is a text still counts as present, with all its content blank. It is
        // the key that makes a tab present, not the kind of its value.
        QTest::newRow("blocks of another kind")
            << QByteArray(R"({"title":7,"actions":{"a":1},"pending":"x","chips":[1,null],
                "identity":[1],"qr":"code","tabs":{"hr":"text"}})")
            << QStringLiteral("7 |  |  |  |  | [] | [] | [] | [] | [] | [] | /////// | "
                              "hr://N// [] {} [] [] ()[] ()[] ()[] <;;;>");
    }
    void profileReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(AttendanceProfilePage::fromJson(answerOf(json))), expected);
    }

    // Unlike most of the other pages, the report also accepts numbers sent as text, so its rows
    // mix both forms on purpose.
    void reportReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The people total "3" and the worked minutes "480" are read as numbers, 600.9 is cut to
        // 600, and "x", true and 1e300 all fall back to 0. A negative count is kept as sent:
        // absence_days stays -1.
        QTest::newRow("team")
            << QByteArray(R"({"title":"Equipe","view":"list","month":"2024-05",
            "month_label":"Maio","prev_month":"2024-04","next_month":"2024-06",
            "current_month":"2024-05","category":"staff",
            "labels":{"worked":"Trab","overtime":"HE","late":"Atraso","absence":"Faltas",
              "break":"Pausa","event_travel":"Viagem"},
            "totals":{"people":"3","worked":600.9,"day_average":60,"overtime":10,"zangyo":5,
              "late":"x","absence_days":2,"event_travel_yen":1500},
            "categories":[{"key":"staff","label":"Efetivos"},"x"],
            "people":[{"name":"Ana","photo":"a.png","target":"staff:5","worked_days":20,
              "worked":"480","overtime":30,"zangyo":1e300,"late":true,"absence_days":-1}]})")
            << QStringLiteral("Equipe | list | 2024-05 | Maio | 2024-04 | 2024-06 | 2024-05 | "
                              "staff |  |  |  | Trab,HE,Atraso,Faltas,Pausa,Viagem | "
                              "3 600 60 10 5 0 2 0 0 0 1500 | staff=Efetivos | "
                              "Ana a.png staff:5 20 480 30 0 0 -1");
        // The travel amount is stricter than the other totals: the shortfall "45" is read as 45,
        // but the travel text "9" leaves the amount unset. In the second day the weekday "x" gives
        // 0, a status that is no object leaves label and colour blank, and event_day 1 does not
        // count as true.
        QTest::newRow("person") << QByteArray(R"({"view":"detail","error":"Sem escala",
            "person":{"name":"Ana","target":"staff:5"},
            "totals":{"recorded_days":3,"late_days":1,"shortfall":"45","event_travel_yen":"9"},
            "rows":[{"day":"1","weekday":6,"in":"08:00","out":"","holiday":"Feriado",
              "status":{"label":"Ok","color":"green"},"worked":480,"break":60,"late":5,
              "overtime":"10","zangyo":2,"shortfall":0,"notes":"n","event_day":true},
              {"day":2,"weekday":"x","status":"bad","event_day":1},"skipped"]})")
                                << QStringLiteral(
                                       " | detail |  |  |  |  |  |  | Sem escala | Ana | staff:5 | "
                                       ",,,,, | 0 0 0 0 0 0 0 3 1 45 ~ | "
                                       "1/6 08:00- Feriado Ok/green 480 60 5 10 2 0 nE | "
                                       "2/0 -  / 0 0 0 0 0 0 -");
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral(" |  |  |  |  |  |  |  |  |  |  | ,,,,, | 0 0 0 0 0 0 0 0 0 0 ~");
        // Values that overflow an int stop at its limits, even when sent as text: 99999999999
        // becomes 2147483647 and -99999999999 becomes -2147483648. They don't wrap round, and they
        // don't fall to 0 as 1e300 does in the team row.
        QTest::newRow("counts beyond int and lists of another kind")
            << QByteArray(R"({"totals":{"worked":"99999999999","late":-99999999999},
                "people":{"a":1},"rows":"x","categories":null,"labels":[1]})")
            << QStringLiteral(" |  |  |  |  |  |  |  |  |  |  | ,,,,, | "
                              "0 2147483647 0 0 0 -2147483648 0 0 0 0 ~");
    }
    void reportReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(AttendanceReportPage::fromJson(answerOf(json))), expected);
    }
    void timeReportReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Counts have to be JSON numbers here: pending "3" and justified_min "30" give 0, while
        // accepted 2.9 is cut to 2. Entries that are no objects are dropped from the days and also
        // from the categories handed on, whereas the kept day is repeated with its members in the
        // order sent.
        QTest::newRow("whole")
            << QByteArray(R"({"month":"2024-05","prev_month":"2024-04","next_month":"2024-06",
            "title":"Horas","subtitle":"Maio","web_url":"/t","csv_export":true,"threshold_min":30,
            "labels":{"ponto":"Ponto","gap":"Dif","justified":9},
            "totals":{"ponto":"160:00","task":"150:00","to_explain":"2:00","pending":"3",
              "accepted":2.9},
            "days":[{"label":"Seg 1","status":"open","status_label":"Aberto","status_color":"red",
              "status_icon":"warning","ponto":"8:00","task":"7:00","gap":"1:00","gap_min":60,
              "just":"j","accepted_by":"Bo","can_justify":true,"justified_min":"30",
              "target":"1:00"},"x"],
            "categories":[{"key":"meeting"},5]})")
            << QStringLiteral("2024-05 | 2024-04 | 2024-06 | Horas | Maio | /t | C | 30 | "
                              "Ponto,,Dif,,,,,,,,9 | 160:00 150:00  E2:00   0 2 | "
                              "Seg 1 open Aberto/red/warning 8:00/7:00/1:00 60 j Bo J0 1:00 "
                              "{\"label\":\"Seg 1\",\"status\":\"open\",\"status_label\":"
                              "\"Aberto\",\"status_color\":\"red\",\"status_icon\":\"warning\","
                              "\"ponto\":\"8:00\",\"task\":\"7:00\",\"gap\":\"1:00\","
                              "\"gap_min\":60,\"just\":\"j\",\"accepted_by\":\"Bo\","
                              "\"can_justify\":true,\"justified_min\":\"30\",\"target\":"
                              "\"1:00\"} | "
                              "{\"ponto\":\"Ponto\",\"gap\":\"Dif\",\"justified\":9} | "
                              "[{\"key\":\"meeting\"}]");
        // A missing threshold means 60 minutes. The labels handed on are an empty object and the
        // categories an empty list, so whoever receives them still gets the right kind of value.
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral(" |  |  |  |  |  | - | 60 | ,,,,,,,,,, |    -   0 0 | {} | []");
        // A threshold sent as text is ignored and the default of 60 applies. A null to_explain
        // counts as not sent, and the text "true" and the number 1 leave their flags off. The
        // day's gap is read as 0 while its source still holds the original 1E300.
        QTest::newRow("thresholds and flags of another kind")
            << QByteArray(R"({"threshold_min":"90","csv_export":"true",
                "totals":{"to_explain":null},"days":[{"can_justify":1,"gap_min":1e300}]})")
            << QStringLiteral(" |  |  |  |  |  | - | 60 | ,,,,,,,,,, |    -   0 0 | "
                              "  // // 0   -0  {\"can_justify\":1,\"gap_min\":1E300} | {} | []");
        // The default covers a missing or non-numeric threshold only. 1e300 is a number, so it
        // goes through the conversion, doesn't fit and gives 0 instead of 60.
        QTest::newRow("a threshold beyond 64 bits")
            << QByteArray(R"({"threshold_min":1e300})")
            << QStringLiteral(" |  |  |  |  |  | - | 0 | ,,,,,,,,,, |    -   0 0 | {} | []");
    }
    void timeReportReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(TimeReportPage::fromJson(answerOf(json))), expected);
    }
    void commuteMapReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // File ids may come as a number or as text and end up as text either way: 31 and "7" both
        // print without quotes. The size limit is cut to whole bytes, so 2048.9 gives 2048.
        QTest::newRow("whole")
            << QByteArray(R"({"labels":{"title":"Mapa","hint":"h","empty":"e","formats":"f",
            "attach":"a","replace":"r","save":"s","saved":"ok","error_file":"x","history":"H %d"},
            "current":{"id":31,"mime":"image/png","name":"route.png","date":"01/05",
              "web_url":"/w"},
            "history":[{"id":"7","name":"old.pdf"},"skip",null],"max_bytes":2048.9})")
            << QStringLiteral("Mapa,h,e,f,a,r,s,ok,x,H %d | 31/image/png/route.png/01/05//w | "
                              "[7//old.pdf//] | 2048");
        // Without a limit from the server the default is 10485760 bytes, which is 10 * 1024 *
        // 1024.
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(",,,,,,,,, | ~ | [] | 10485760");
        QTest::newRow("blocks of another kind")
            << QByteArray(R"({"labels":"x","current":[1],"history":{"a":{}},"max_bytes":"20"})")
            << QStringLiteral(",,,,,,,,, | ~ | [] | 10485760");
        // An empty object still counts as a current file and prints four slashes, unlike the hub's
        // empty links, which count as absent. The oversized limit falls back to the default here,
        // where the time report's threshold turns into 0.
        QTest::newRow("an empty current map and a limit beyond 64 bits")
            << QByteArray(R"({"current":{},"max_bytes":1e300})")
            << QStringLiteral(",,,,,,,,, | //// | [] | 10485760");
    }
    void commuteMapReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(CommuteMapPage::fromJson(answerOf(json))), expected);
    }
    void clockReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // A null native_site_unavailable is read as an empty text and not as missing, so the panel
        // prints nothing between its slashes. The out tile stays disabled because its enabled is
        // the text "true". The null warning is kept as a blank entry, which gives the closing
        // comma in "w1,2,", and the epoch loses its fraction.
        QTest::newRow("whole")
            << QByteArray(R"({"can_approve":true,
            "hero":{"title":"Ponto","sub":"Seg","status":"Dentro","kana":"カナ","my_report_label":"R"},
            "alerts":[{"tone":"interval","icon":"coffee","title":"Pausa","body":"12 min",
              "cta":"Voltar","action":{"route":"punch"}},{"title":"t","action":[1]},"x"],
            "requests":{"title":"Pedidos","month_label":"Mês","scheduled_label":"Agendados",
              "month":[{"color":"c","status_color":"s","label":"l","icon":"i","period":"p",
              "status_label":"sl"},7],"scheduled":{"a":{}}},
            "profile":{"eyebrow":"E","title":"T","avatar":"a.png","name":"Ana","email":"a@b",
              "time_label":"Hora","server_epoch":1700000000.9,"tz_offset_seconds":-10800},
            "schedule":{"title":"Escala","window":"08-17","meta":"m","overtime_label":"HE",
              "overtime_start":"17:30","source_type":"rule","source":"src","source_name":"n",
              "rule_label":"r"},
            "kpis":[{"tone":"warn","label":"Atraso","value":"5 min","icon":"timer"},null],
            "panel":{"title":"Bater","hint":"h","native_site_unavailable":null,"status":"st",
              "in_time":"08:00","out_time":"","error":"e","in":{"enabled":true,"label":"In",
              "hint":"ih","state":"done"},"out":{"enabled":"true","label":"Out"},
              "warnings":["w1",2,null]},
            "shortcuts":{"eyebrow":"SE","title":"ST","items":[{"key":"month","label":"Mês",
              "sub":"s","icon":"cal"},"x"]},
            "dialogs":{"in_title":"Entrar","n":3}})")
            << QStringLiteral(
                   "A | Ponto/Seg/Dentro/カナ/R | "
                   "[interval/coffee/Pausa/12 min//Voltar/{\u0022route\u0022:\u0022punch\u0022},"
                   "//t////~] | Pedidos/Mês/Agendados [c/s/l/i/p/sl] [] | "
                   "E/T a.png/Ana/a@b/Hora 1700000000 -10800 | "
                   "/Escala/08-17/m/HE/17:30/rule/src/n/r | warn/Atraso=5 min/timer | "
                   "Bater/h//st/08:00//e EIn/ih/done -Out// w:w1,2, | SE/ST month/Mês/s/cal | "
                   "in_title=Entrar,n=3");
        // A missing source type is read as "base", the one text of the page with a default that
        // isn't blank. The panel's "~" shows that native_site_unavailable was not sent.
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral("- | //// | [] | // [] [] | / /// 0 ~ | //////base/// |  | "
                              "//~//// -// -// w: | /  | ");
        // The epoch and the offset have to be JSON numbers. The text "1700000000" gives 0 and the
        // text "3600" leaves the offset unset. A null source type gets the same "base" as a
        // missing one.
        QTest::newRow("blocks of another kind")
            << QByteArray(R"({"can_approve":1,"hero":[1],"alerts":{"a":{}},"requests":"x",
              "profile":{"server_epoch":"1700000000","tz_offset_seconds":"3600"},
              "schedule":{"source_type":null},"kpis":"k","panel":{"in":[],"warnings":"w"},
              "shortcuts":{"items":{}},"dialogs":["a"]})")
            << QStringLiteral("- | //// | [] | // [] [] | / /// 0 ~ | //////base/// |  | "
                              "//~//// -// -// w: | /  | ");
        // An offset of -1e300 is a number, so the member counts as sent and its value becomes 0,
        // not "~". The empty native_site_unavailable prints blank, which sets it apart from the
        // missing one in the rows above.
        QTest::newRow("hostile numbers")
            << QByteArray(R"({"profile":{"server_epoch":1e300,"tz_offset_seconds":-1e300},
              "panel":{"native_site_unavailable":""}})")
            << QStringLiteral("- | //// | [] | // [] [] | / /// 0 0 | //////base/// |  | "
                              "////// -// -// w: | /  | ");
        // JSON that breaks off gives the same page as "{}": bad input ends in defaults, not in an
        // error that the caller would have to handle.
        QTest::newRow("no JSON") << QByteArray("{\"hero\":")
                                 << QStringLiteral(
                                        "- | //// | [] | // [] [] | / /// 0 ~ | //////base/// |  | "
                                        "//~//// -// -// w: | /  | ");
    }
    void clockReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(ClockPage::fromJson(answerOf(json))), expected);
    }
    void punchAnswerReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The minutes print as 45.0 because the follow-up keeps the JSON value itself instead of
        // turning it into an int. The justification address is taken from the url inside the
        // justification_pending object.
        QTest::newRow("whole")
            << QByteArray(R"({"ok":true,"success_title":"Feito","success_body":"Entrada 08:00",
              "event_date":"2025-03-07","modal_flow":{"type":"overtime_request","minutes":45.0,
              "shortfall_url":"/s","justification_pending":{"url":"/j"}}})")
            << QStringLiteral("OK  Feito/Entrada 08:00/2025-03-07 overtime_request 45.0 /s /j");
        // Without a modal_flow there is no follow-up, hence the single "~" at the end.
        QTest::newRow("refused") << QByteArray(R"({"ok":false,"error":"Fora do horário"})")
                                 << QStringLiteral("- Fora do horário // ~");
        // The text "true" is not success: ok needs the JSON true, so a malformed answer is never
        // reported as a saved punch.
        QTest::newRow("a follow-up of another kind")
            << QByteArray(R"({"ok":"true","modal_flow":[1]})") << QStringLiteral("-  // ~");
        // The follow-up exists because modal_flow is an object, even though its members are of no
        // use. The minutes sent as text count as missing, and justification_pending has to be an
        // object, so the plain "/j" gives no address. Numeric titles are still read as text.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"ok":1,"success_title":12,"modal_flow":{"minutes":"45",
              "justification_pending":"/j","type":null}})")
            << QStringLiteral("-  12//  ~  ");
        QTest::newRow("no JSON") << QByteArray("ok") << QStringLiteral("-  // ~");
    }
    void punchAnswerReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const PunchAnswer punch = PunchAnswer::fromJson(answerOf(json));
        QString line = QStringLiteral("%1 %2 %3/%4/%5")
                           .arg(punch.ok ? QStringLiteral("OK") : QStringLiteral("-"), punch.error,
                                punch.successTitle, punch.successBody, punch.eventDate);
        // A present follow-up adds four fields and an absent one adds a single "~", so the number
        // of spaces at the end of the expected line matters. The "~" for missing minutes sits in
        // the second of the four fields.
        if (const std::optional<PunchFollowUp> &f = punch.followUp)
            line += QStringLiteral(" %1 %2 %3 %4")
                        .arg(f->type, f->minutes ? kjson::str(&*f->minutes) : QStringLiteral("~"),
                             f->shortfallUrl, f->justificationUrl);
        else
            line += QStringLiteral(" ~");
        QCOMPARE(line, expected);
    }
    void justifyDayReadsItsInput_data()
    {
        QTest::addColumn<QByteArray>("day");
        QTest::addColumn<QByteArray>("labels");
        QTest::addColumn<QByteArray>("categories");
        QTest::addColumn<QString>("expected");
        // The errors object shows up twice: as a blank "errors=" among the labels, since it isn't
        // a text, and with its content as the separate map of messages. The number 30 becomes the
        // label text "30", and the target 480.9 is cut to 480.
        QTest::newRow("whole")
            << QByteArray(R"({"label":"Seg 03","day":"2025-03-03","status_label":"Falta",
              "status_color":"\u0023dc2626","ponto":"7:00","task":"5:00","target":"8:00",
              "target_min":480.9})")
            << QByteArray(R"({"save":"Salvar","minutes":30,"errors":{"blocks":"Sem blocos"}})")
            << QByteArray(R"([{"key":"meet","label":"Reunião","icon":"groups"},"x",{"key":7}])")
            << QStringLiteral("Seg 03/2025-03-03/Falta/\u0023dc2626/7:00/5:00/8:00 480 | "
                              "errors=,minutes=30,"
                              "save=Salvar | blocks=Sem blocos | [meet/Reunião/groups,7//]");
        QTest::newRow("empty") << QByteArray("{}") << QByteArray("{}") << QByteArray("[]")
                               << QStringLiteral("////// 0 |  |  | []");
        // A target sent as text gives 0. An errors member that is a list still leaves its key
        // among the labels but yields no messages, and categories sent as an object give no
        // records at all.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"target_min":"480","label":null})") << QByteArray(R"({"errors":[1]})")
            << QByteArray("{}") << QStringLiteral("////// 0 | errors= |  | []");
        // The target stops at the largest int. The labels and categories are not valid JSON here,
        // and both simply come out empty.
        QTest::newRow("a target beyond the int range")
            << QByteArray(R"({"target_min":99999999999})") << QByteArray("no JSON")
            << QByteArray("[") << QStringLiteral("////// 2147483647 |  |  | []");
    }
    void justifyDayReadsItsInput()
    {
        QFETCH(QByteArray, day);
        QFETCH(QByteArray, labels);
        QFETCH(QByteArray, categories);
        QFETCH(QString, expected);
        QList<kjson::Object> records;
        // fromJson takes the categories as a list of records and not as JSON, so the filtering is
        // done here: text that doesn't parse, a value that is no array and entries that are no
        // objects leave nothing behind. Each record is copied into the list, so it stays valid
        // after the parsed value goes out of scope.
        if (const std::optional<kjson::Value> list = kjson::parse(categories)) {
            if (const kjson::Array *entries = list->if_array()) {
                for (const kjson::Value &entry : *entries)
                    if (const kjson::Object *record = entry.if_object())
                        records.append(*record);
            }
        }
        QCOMPARE(describe(JustifyDayInput::fromJson(answerOf(day), answerOf(labels), records)),
                 expected);
    }
    void justifyDayReadsTheBlocks_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // A block without usable minutes gets 30: the text "60", null and a missing member all
        // give 30, while 90.5 is cut to 90. The bare "x" is dropped, but an empty object counts as
        // a block.
        QTest::newRow("whole")
            << QByteArray(R"({"blocks":[{"category":"meet","minutes":90.5,"note":"n"},"x",
              {"category":"x","minutes":"60"},{"minutes":null},{}]})")
            << QStringLiteral("meet/90/n,x/30/,/30/,/30/");
        QTest::newRow("empty answer") << QByteArray("{}") << QString();
        QTest::newRow("blocks of another kind")
            << QByteArray(R"({"blocks":{"a":{"minutes":30}}})") << QString();
        // The default of 30 applies only to values that are no numbers, such as true. Numbers are
        // converted even when they are far out of range: 1e300 gives 0, and -99999999999 stops at
        // -2147483648, so negative minutes can reach the caller.
        QTest::newRow("hostile minutes")
            << QByteArray(R"({"blocks":[{"minutes":1e300},{"minutes":-99999999999},
              {"minutes":true}]})")
            << QStringLiteral("/0/,/-2147483648/,/30/");
        QTest::newRow("no JSON") << QByteArray("{\"blocks\":") << QString();
    }
    void justifyDayReadsTheBlocks()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(JustifyDayPage::fromJson(answerOf(json))), expected);
    }
    void justifyDayReadsTheSaveAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("saved") << QByteArray(R"({"ok":true})") << QStringLiteral("OK - 0 ");
        // The remaining minutes are cut, not rounded: 45.7 gives 45.
        QTest::newRow("partial") << QByteArray(R"({"ok":true,"partial":true,"remaining":45.7})")
                                 << QStringLiteral("OK P 45 ");
        // The error is handed on exactly as sent, here a key and not a sentence; this model does
        // not translate it.
        QTest::newRow("refused") << QByteArray(R"({"ok":false,"error":"trx_err_blocks"})")
                                 << QStringLiteral("- - 0 trx_err_blocks");
        QTest::newRow("flags and minutes of another kind")
            << QByteArray(R"({"ok":"true","partial":1,"remaining":"45"})")
            << QStringLiteral("- - 0 ");
        QTest::newRow("no JSON") << QByteArray("<html>") << QStringLiteral("- - 0 ");
    }
    void justifyDayReadsTheSaveAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const JustifyDaySaved saved = JustifyDaySaved::fromJson(answerOf(json));
        QCOMPARE(QStringLiteral("%1 %2 %3 %4")
                     .arg(saved.ok ? QStringLiteral("OK") : QStringLiteral("-"),
                          saved.partial ? QStringLiteral("P") : QStringLiteral("-"))
                     .arg(saved.remainingMinutes)
                     .arg(saved.error),
                 expected);
    }
    void monthSheetReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The page's own travel label is trimmed and wins over the one in labels, but a day's
        // times keep their spaces, as " 08:00 " shows. One day with event_day true sets the flag
        // for the whole page; the text "true" on the third day would not. A note sent as the
        // number 7 is read as blank, unlike the numeric texts elsewhere.
        QTest::newRow("whole")
            << QByteArray(R"({"month":"2025-04","month_totals":{"worked_minutes":500.9,"days":3,
              "late_minutes":15,"overtime_minutes":35,"event_travel_yen":3200},
              "event_travel_label":" Viagem ","labels":{"event_travel":"other"},
              "month_days":[{"date":"2025-04-01","in_time":" 08:00 ","late_minutes":15,
              "event_day":true},{"date":"2025-04-02","overtime_minutes":35,"event_note":7},
              {"date":"2025-04-03","out_time":"17:00","worked_minutes":480,
              "event_note":"Feira","event_day":"true"},"junk",null]})")
            << QStringLiteral("2025-04 | 500 3 15 35 | 3200 ViagemE | "
                              "[2025-04-01  08:00 - 15/0/0 ,2025-04-02 - 0/35/0 ,"
                              "2025-04-03 -17:00 0/0/480 Feira]");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(" | 0 0 0 0 | ~ - | []");
        // The label falls back to labels.event_travel when the page has none of its own. A travel
        // amount sent as text counts as missing, so it prints "~" and not 3200, and null days give
        // 0.
        QTest::newRow("the label from labels, days as text, null days")
            << QByteArray(R"({"month_totals":{"days":null,"event_travel_yen":"3200"},
              "labels":{"event_travel":"Viagem"}})")
            << QStringLiteral(" | 0 0 0 0 | ~ Viagem- | []");
        // The fallback depends on the label being missing, not on it being empty, so a server can
        // blank the label on purpose. The days accept the text "12", although the minute totals
        // don't accept text. An amount of 0 prints 0, since it was sent.
        QTest::newRow("an empty own label wins")
            << QByteArray(R"({"month_totals":{"days":"12","event_travel_yen":0},
              "event_travel_label":"","labels":{"event_travel":"Viagem"}})")
            << QStringLiteral(" | 0 12 0 0 | 0 - | []");
        QTest::newRow("blocks of another kind")
            << QByteArray(R"({"month":7,"month_totals":[1],"labels":"x","month_days":{"a":{}}})")
            << QStringLiteral("7 | 0 0 0 0 | ~ - | []");
        // The totals and the days follow the same limits: 1e300 gives 0, while values beyond an
        // int stop at its largest or smallest value. The text "40" and the value true both give 0.
        QTest::newRow("hostile numbers")
            << QByteArray(R"({"month_totals":{"worked_minutes":1e300,"late_minutes":-99999999999,
              "overtime_minutes":"40"},"month_days":[{"worked_minutes":99999999999,
              "late_minutes":true,"event_note":""}]})")
            << QStringLiteral(" | 0 0 -2147483648 0 | ~ - | [ - 0/0/2147483647 ]");
        QTest::newRow("no JSON") << QByteArray("[1,") << QStringLiteral(" | 0 0 0 0 | ~ - | []");
    }
    void monthSheetReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(MonthSheetPage::fromJson(answerOf(json))), expected);
    }
    void summaryReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The month's days have to be a number here, so "12" gives 0, where the month sheet
        // accepts the same text. The leave keeps its fraction (2.5). The team and production
        // counts are texts: a null or missing one gives 0, but the empty text for the orders stays
        // empty, which leaves two spaces before the bracket. The ticket id "13" is no number and
        // becomes 0.
        QTest::newRow("whole")
            << QByteArray(R"({"my_month":{"worked_minutes":600.7,"days":"12","overtime_minutes":30,
              "late_minutes":99999999999,"paid_leave":{"remaining_days":2.5,
              "next_grant_date":"2024-10-01"},"weeks":[{"week":"1","worked_minutes":120},
              {"week":"2","worked_minutes":-5},"x"]},
            "team_today":{"present":4,"on_leave":null,"people":[{"name":"Ana","state":"in",
              "in_time":"08:00","out_time":"17:00"}]},
            "production":{"steps_started":"3","orders_in_production":"","tickets":[
              {"id":12,"code":"T-1","title":"Caixa","steps":"2/5"},{"id":"13","code":"T-2"}]}})")
            << QStringLiteral("M 600 0 30 2147483647 2.5/2024-10-01 [1=120/120,2=-5/-5] | "
                              "T 4 0 [Ana/in/08:00/17:00] | "
                              "P 3 0  [#12 T-1/Caixa/2/5,#0 T-2//]");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral("M ~ | T ~ | P ~");
        // An empty object is enough for a block to be present, with zeros in it. This keeps a
        // month without any work apart from a month that the server did not send.
        QTest::newRow("empty blocks")
            << QByteArray(R"({"my_month":{},"team_today":{},"production":{}})")
            << QStringLiteral("M 0 0 0 0 ~ [] | T 0 0 [] | P 0 0 0 []");
        // A list, a text and null all count as an absent block, exactly like a missing key.
        QTest::newRow("blocks of another kind")
            << QByteArray(R"({"my_month":[1],"team_today":"x","production":null})")
            << QStringLiteral("M ~ | T ~ | P ~");
        // Remaining days sent as text give 0, but the leave block stays present because it is an
        // object, which leaves "0/" with a blank date. Of the ticket ids, 1e300 turns into 0 and
        // -2.9 is cut to -2.
        QTest::newRow("hostile numbers")
            << QByteArray(
                   R"({"my_month":{"worked_minutes":1e300,"paid_leave":{"remaining_days":"3"},
                "weeks":{"a":1}},"production":{"tickets":[{"id":1e300},{"id":-2.9}]}})")
            << QStringLiteral("M 0 0 0 0 0/ [] | T ~ | P 0 0 0 [#0 //,#-2 //]");
    }
    void summaryReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(SummaryPage::fromJson(answerOf(json))), expected);
    }

    /// What the attendance page says about punching: the gate only when enabled is the JSON
    /// true, the places (missing or null: "EMPRESA"; no list: none), the break offered only on
    /// leaving, approvals only for the JSON true; nothing fails.
    void punchOptionsReadTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QByteArray("{}")
                               << QStringLiteral("off | EMPRESA=EMPRESA | -- | -");
        // A place can be an object or a bare value: "B" and 7 serve as both label and value, while
        // the object without a value is dropped, since there would be nothing to send for it.
        QTest::newRow("a gate at the site")
            << QByteArray(R"({"clock_gate":{"enabled":true,"mode":"assigned_site",
                "texts":{"no_gps":"Sem GPS"},"today":{"label":"Hoje","status":"approved"}},
                "locations":[{"value":"A","label":"Obra A"},"B",{"label":"x"},7],
                "next_action":{"interval_eligible":true},"can_approve":true})")
            << QStringLiteral("site/Sem GPS/Hoje/approved | Obra A=A,B=B,7=7 | o- | a");
        // A gate without a mode is not tied to a site, so it reads "any". An interval that is
        // already open withdraws the break even though interval_eligible is true.
        QTest::newRow("a gate anywhere, a break already open")
            << QByteArray(R"({"clock_gate":{"enabled":true},"locations":"A",
                "next_action":{"interval_eligible":true,"has_open_interval":true}})")
            << QStringLiteral("any/// |  | -- | -");
        // With the gate off, its mode has no effect and "assigned_site" is not looked at in the
        // result. A next action of interval_return withdraws the break in the same way as an open
        // interval does in the row above.
        QTest::newRow("broken: a gate not enabled, a return pending")
            << QByteArray(R"({"clock_gate":{"enabled":1,"mode":"assigned_site"},"locations":null,
                "next_action":{"interval_eligible":true,"action":"interval_return"},
                "can_approve":"true"})")
            << QStringLiteral("off | EMPRESA=EMPRESA | -- | -");
    }
    void punchOptionsReadTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const AttendancePunchOptions options = AttendancePunchOptions::fromJson(answerOf(json));
        QString gate = QStringLiteral("off");
        // The texts of the gate are printed only when there is one, so "off" stands alone and
        // "any///" is a gate with all its texts blank.
        if (const std::optional<AttendanceClockGate> &g = options.gate)
            gate = QStringList{g->assignedSite ? QStringLiteral("site") : QStringLiteral("any"),
                               g->noGpsText, g->todayLabel, g->todayStatus}
                       .join(u'/');
        QStringList places;
        for (const auto &[label, value] : options.locations)
            places << label + u'=' + value;
        // Asks for both directions and prints a character for each, so "o-" means that the break
        // is offered for "out" and not for "in".
        const QString breaks = QString(options.offersBreak(QStringLiteral("out")) ? u'o' : u'-') +
                               QString(options.offersBreak(QStringLiteral("in")) ? u'i' : u'-');
        QCOMPARE(QStringList({gate, places.join(u','), breaks,
                              options.canApprove ? QStringLiteral("a") : QStringLiteral("-")})
                     .join(QStringLiteral(" | ")),
                 expected);
    }
};

// The class uses Q_OBJECT inside a source file, so the generated moc file has to be included after
// it; without that, the program would not link.
QTEST_MAIN(TstAttendancePages)
#include "tst_attendance_pages.moc"
