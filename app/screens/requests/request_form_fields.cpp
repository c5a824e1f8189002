// The views of the request form: heading, person card, notices, the inputs of each kind, the
// reason panel, the submit buttons, the recent requests and the approval flow.
#include "screens/requests/attendance_request_form.h"
#include "screens/requests/requests.h"

#include "l10n/s.h"
#include "screens/requests/requests_type.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace KRP = KRequestPalette;

namespace {

// Secondary text in the hint colour. The size is a parameter because some callers need another
// one, such as 11.5 above the leave figures or 14 for the unit beside the distance.
KKitLabel *formHint(const QString &text, qreal px = 12.5)
{
    return kKitText(text, px, QFont::Normal, KTheme::kHint);
}

// Stacks the children and becomes their parent. Null entries are skipped, which the builders below
// rely on: they write a condition with nullptr right in the list instead of building the list step
// by step. The margins are zero, so nested columns add no inset of their own.
QWidget *formColumn(QList<QWidget *> children, int spacing = KTheme::kSpaceS)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *child : children) {
        if (child)
            layout->addWidget(child);
    }
    return box;
}

// The same for a row, null entries included. Each child gets stretch 1 on top of shareRow(), so
// two fields side by side divide the width evenly and a single one fills it.
QWidget *formRow(QList<QWidget *> children, int spacing = KTheme::kSpaceS)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *child : children) {
        if (child) {
            KRequestViews::shareRow(child);
            layout->addWidget(child, 1);
        }
    }
    return box;
}

// Wraps a child in a KPanel. Title, icon, accent and trailing widget can all be left out; trailing
// may be null, as when the overtime summary has no status to show.
QWidget *formPanel(QWidget *child, const QString &title = {}, const QString &icon = {},
                   std::optional<QColor> accent = std::nullopt, QWidget *trailing = nullptr)
{
    KPanelParams params;
    params.title = title;
    params.child = child;
    params.accent = accent;
    params.trailing = trailing;
    // Without an icon name the icon is left unset. With one it takes the accent colour, or the
    // text colour when no accent was given.
    if (!icon.isEmpty())
        params.icon = KIcons::named(icon, accent.value_or(KTheme::kText));
    return new KPanel(std::move(params));
}

QFrame *formDivider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    // A plain QFrame line is painted in the foreground colour, so the style sheet sets color and
    // not background.
    line->setStyleSheet(QStringLiteral("color: %1;").arg(KRP::kDivider.name()));
    return line;
}

/// A boxed area in one fill and border colour.
KRequestSurface *boxed(QColor fill, QColor line, int radius)
{
    // Passing a transparent line colour gives a box with no visible border, as the read-only times
    // and the step badges do.
    return new KRequestSurface({fill, {}, line, 1, qreal(radius)});
}

} // namespace

// Icon and accent follow the form's kind, while the texts come from the loaded page. m_page is
// read without a test here, so it must be set before the call.
QWidget *AttendanceRequestFormScreen::heading()
{
    const KRequestViews::KindLook look = KRequestViews::kindLook(m_kind);
    KPageHeroParams params;
    params.icon = KIcons::named(look.icon, look.color);
    params.accent = look.color;
    params.softIcon = true;
    params.title = m_page->title;
    params.eyebrow = m_page->eyebrow;
    params.subtitle = m_page->subtitle;
    // The action is a plain callback and not a connection with a context object, so nothing
    // removes it when the screen is deleted. The QPointer makes a late call do nothing.
    QPointer<AttendanceRequestFormScreen> self(this);
    params.actions.append(KHeroAction{S::t(QStringLiteral("att_requests")),
                                      KIcons::named(QStringLiteral("history")),
                                      [self] {
                                          if (self)
                                              self->openHistory();
                                      },
                                      KActionKind::Outline});
    auto *hero = new KPageHero(std::move(params));
    hero->setObjectName(QStringLiteral("request-heading"));
    return hero;
}

// Shows who the request is for. The second line holds the email and the code, joined by a dot only
// when both are there: with just a code the line is the code alone, and with neither the line is
// left out.
QWidget *AttendanceRequestFormScreen::personCard()
{
    const AttendanceRequestFormPage::Person &person = m_page->person;
    const QString &name = person.name;
    QStringList second;
    for (const QString &value : {person.email, person.code}) {
        if (!value.isEmpty())
            second.append(value);
    }
    QWidget *texts = formColumn(
        {kKitText(name, requests_type::kPersonCardTextsBoldPx, QFont::Bold, KTheme::kText),
         second.isEmpty() ? nullptr : formHint(second.join(QStringLiteral(" • ")))},
        2);
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(KTheme::kSpaceM);
    layout->addWidget(KRequestViews::avatar(person.avatar, KRequestViews::initialOf(name), 46));
    layout->addWidget(texts, 1);
    // The hint goes below the whole line, under the avatar as well; an empty one becomes a null
    // entry that formColumn() skips.
    const QString &hint = m_page->selfHint;
    auto *card = new KCard(formColumn({line, hint.isEmpty() ? nullptr : formHint(hint)}));
    card->setObjectName(QStringLiteral("request-person"));
    return card;
}

// Points to a request that is already there and offers a button to open it. Returns null when the
// page has none or is not loaded yet, so the caller must allow for null.
QWidget *AttendanceRequestFormScreen::existingNotice()
{
    if (!m_page || !m_page->existing)
        return nullptr;
    const AttendanceRequestFormPage::Existing &existing = *m_page->existing;
    auto *box = boxed(KRP::kNoticeGround, KRP::kNoticeLine, 10);
    box->setObjectName(QStringLiteral("request-existing"));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM);
    layout->setSpacing(KTheme::kSpaceS);
    layout->addWidget(
        new KIconView(KIcons::named(QStringLiteral("info"), KRP::kAmber), 20, KRP::kAmber), 0,
        Qt::AlignTop);
    const QString &status = existing.statusLabel;
    auto *open =
        new KOutlineButton(KIcons::named(QStringLiteral("open_in_new")), existing.cta, false);
    open->setObjectName(QStringLiteral("request-existing-open"));
    // Kind and id are copied into the handler, since existing is a reference into m_page and would
    // not outlive a change of the page.
    connect(open, &QAbstractButton::clicked, this,
            [this, kind = existing.kind, id = existing.id] { openDetail(kind, id); });
    layout->addWidget(
        formColumn({kKitText(existing.message, requests_type::kExistingNoticeBoldPx, QFont::Bold,
                             KTheme::kText),
                    status.isEmpty() ? nullptr
                                     : kKitText(status, requests_type::kExistingNoticeDemiBoldPx,
                                                QFont::DemiBold, KRP::kAmber),
                    open}),
        1);
    return box;
}

// A row of buttons of which one looks chosen. Options are pairs of value and shown text; the value
// is compared with selected, ends the button's object name and is what onChoose receives. If
// selected matches no value, no segment is marked. The look is fixed when the row is built: a
// click only calls onChoose and does not repaint the segments itself.
QWidget *AttendanceRequestFormScreen::segmented(const QList<std::pair<QString, QString>> &options,
                                                const QString &selected, const QColor &color,
                                                const QString &key,
                                                std::function<void(const QString &)> onChoose)
{
    auto *box = boxed(Qt::white, KRP::kSegmentLine, 10);
    box->setObjectName(key);
    auto *layout = new QHBoxLayout(box);
    // One pixel on each side keeps the segments off the box's own border, and their corner radius
    // of 9 fits inside the box's 10.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    for (qsizetype i = 0; i < options.size(); ++i) {
        const auto &[value, text] = options.at(i);
        // Separators go before each segment but the first, so three options get two of them.
        if (i > 0) {
            auto *line = new QFrame;
            line->setFrameShape(QFrame::VLine);
            line->setStyleSheet(QStringLiteral("color: %1;").arg(KRP::kSegmentLine.name()));
            layout->addWidget(line);
        }
        const bool on = value == selected;
        auto *segment = new QPushButton(kPlainButtonText(text));
        // For key "request-range" and value "single" the name is "request-range-single".
        segment->setObjectName(key + QLatin1Char('-') + value);
        segment->setProperty("selected", on);
        segment->setMinimumHeight(38);
        KRequestViews::shareRow(segment);
        segment->setStyleSheet(
            QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:9px;"
                           "font-weight:700;font-size:%3px;}")
                .arg(on ? color.name() : QStringLiteral(KCSS_SURFACE),
                     on ? QStringLiteral(KCSS_SURFACE) : KRP::kSlate.name())
                .arg(requests_type::kFormSegmentCssPx));
        connect(segment, &QPushButton::clicked, this, [onChoose, value] { onChoose(value); });
        layout->addWidget(segment, 1);
    }
    return box;
}

// The button shows the day in its display form, while the handler passes the unformatted day on to
// the picker. field tells pickDayFor() which of the form's dates is meant, so one builder serves
// the single day, both ends of a range and the substitute day.
QWidget *AttendanceRequestFormScreen::dayField(const QString &text, const QString &day,
                                               DayField field, const QString &key)
{
    auto *button = KRequestViews::styledButton(KRequestPickers::shownDay(day),
                                               QStringLiteral("calendar_today"), Qt::white,
                                               KTheme::kText, KRP::kSegmentLine, key);
    // The rule is appended to the sheet that styledButton() made. Setting it alone would drop the
    // colours and border, and standing last it wins over an earlier alignment or weight.
    button->setStyleSheet(button->styleSheet() +
                          QStringLiteral("QPushButton{text-align:left;font-weight:500;}"));
    connect(button, &QPushButton::clicked, this, [this, field, day] { pickDayFor(field, day); });
    return formColumn({new KFieldLabel(text, true), button}, 4);
}

// An empty time is shown as "--:--", but only on the button: the handler still gets the empty
// string, together with the fallback hour. clockIn selects both the object name and the time that
// is being picked.
QWidget *AttendanceRequestFormScreen::timeField(const QString &text, const QString &time,
                                                bool clockIn, int fallbackHour)
{
    auto *button = KRequestViews::styledButton(
        time.isEmpty() ? QStringLiteral("--:--") : time, QStringLiteral("schedule"), Qt::white,
        KTheme::kText, KRP::kSegmentLine,
        clockIn ? QStringLiteral("request-time-in") : QStringLiteral("request-time-out"));
    connect(button, &QPushButton::clicked, this,
            [this, clockIn, time, fallbackHour] { pickTimeFor(clockIn, time, fallbackHour); });
    return formColumn({new KFieldLabel(text), button}, 4);
}

// Builds the first panel with type, period, single day or range, and the dates, then at most one
// more part that depends on m_type. Each choice is read from the members when the fields are
// built, so a change of type, period or range shows in them only when this method runs again.
QWidget *AttendanceRequestFormScreen::absenceFields()
{
    const AttendanceRequestFormPage &page = *m_page;
    const AttendanceRequestFormPage::DateMode &dateMode = page.dateMode;
    QList<QWidget *> first;
    first.append(new KFieldLabel(page.typeLabel, true));
    auto *types = new QComboBox;
    types->setObjectName(QStringLiteral("request-type"));
    // The box is sized for about 8 characters and an icon, not for its longest entry, so a long
    // type name cannot force the form wider.
    types->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    types->setMinimumContentsLength(8);
    // Stays -1 when m_type is not among the offered types, and the box then shows no selection.
    // Should a value occur twice, the test for current < 0 keeps the first.
    int current = -1;
    for (const RequestFormOption &item : page.types) {
        types->addItem(item.label, item.value);
        if (item.value == m_type && current < 0)
            current = types->count() - 1;
    }
    types->setCurrentIndex(current);
    // activated is sent only when the user picks an entry, so setting the index above does not
    // call chooseType(). The value is read from the item's data, not from its label.
    connect(types, &QComboBox::activated, this,
            [this, types](int index) { chooseType(types->itemData(index).toString()); });
    first.append(types);
    if (!page.typeHint.isEmpty())
        first.append(formHint(page.typeHint));
    // segmented() wants the value first and the shown text second, so the options are turned into
    // pairs in that order.
    if (periodOffered()) {
        QList<std::pair<QString, QString>> periods;
        for (const RequestFormOption &item : page.periods)
            periods.append({item.value, item.label});
        first.append(new KFieldLabel(page.periodLabel));
        first.append(segmented(periods, m_period, KRP::kRed, QStringLiteral("request-period"),
                               [this](const QString &v) { choosePeriod(v); }));
        if (!page.periodHint.isEmpty())
            first.append(formHint(page.periodHint));
    }
    // The choice is kept as a bool in m_range but offered under the values "single" and "range";
    // the handler turns the value back, so clicking "range" calls chooseRange(true).
    if (rangeOffered()) {
        first.append(new KFieldLabel(dateMode.label));
        first.append(segmented({{QStringLiteral("single"), dateMode.single},
                                {QStringLiteral("range"), dateMode.range}},
                               m_range ? QStringLiteral("range") : QStringLiteral("single"),
                               KRP::kBlue, QStringLiteral("request-range"),
                               [this](const QString &v) { chooseRange(v == u"range"); }));
        if (!dateMode.hint.isEmpty())
            first.append(formHint(dateMode.hint));
    }
    // Offering the choice and showing two dates are separate tests. Until an end day is picked the
    // end field stands on the start day: with m_date on the 5th and m_endDate empty, both fields
    // show the 5th and the end picker is given the 5th too.
    if (rangeShown()) {
        first.append(formRow({dayField(dateMode.start, m_date, DayField::RangeStart,
                                       QStringLiteral("request-date-start")),
                              dayField(dateMode.end, m_endDate.isEmpty() ? m_date : m_endDate,
                                       DayField::RangeEnd, QStringLiteral("request-date-end"))}));
    } else {
        // The date mode may bring its own caption for a single day; without one the form's general
        // date label is used.
        QString single = dateMode.singleLabel;
        if (single.isEmpty())
            single = page.labels.date;
        first.append(dayField(single, m_date, DayField::Day, QStringLiteral("request-date")));
    }
    QList<QWidget *> parts{formPanel(formColumn(first))};
    // The type values are the server's own words and must match exactly. A type not named here
    // adds nothing below the first panel, and "remote" adds something only when the page has a
    // hint for it.
    if (m_type == u"paid_leave") {
        parts.append(paidLeavePanel());
    } else if (m_type == u"remote") {
        if (!page.remoteHint.isEmpty())
            parts.append(new KAlert(page.remoteHint, KRP::kBlue,
                                    KIcons::named(QStringLiteral("home_work"), KRP::kBlue)));
    } else if (m_type == u"substitute_day") {
        const AttendanceRequestFormPage::Substitute &substitute = page.substitute;
        parts.append(formPanel(
            formColumn({dayField(substitute.label, m_substituteDate, DayField::Substitute,
                                 QStringLiteral("request-substitute-date")),
                        substitute.hint.isEmpty() ? nullptr : formHint(substitute.hint)})));
    } else if (m_type == u"business_trip") {
        const AttendanceRequestFormPage::Trip &trip = page.trip;
        // The destination and distance inputs are members and not made here, so the text typed
        // into them does not hang on this panel. Only the placeholder is set each time, as it
        // comes from the page.
        m_tripDestination->setPlaceholderText(trip.destinationPlaceholder);
        auto *distance = new QWidget;
        auto *distanceRow = new QHBoxLayout(distance);
        distanceRow->setContentsMargins(0, 0, 0, 0);
        m_tripDistance->setParent(distance);
        distanceRow->addWidget(m_tripDistance, 1);
        distanceRow->addWidget(formHint(QStringLiteral("km"), 14));
        // Qt hides a widget when its parent changes, and these inputs move into a newly built
        // panel each time, so they are shown explicitly.
        m_tripDestination->show();
        m_tripDistance->show();
        auto *highway = new QCheckBox(kPlainButtonText(trip.highway));
        highway->setObjectName(QStringLiteral("request-trip-highway"));
        // The check boxes, unlike the inputs, are made anew; their state lives in m_tripHighway
        // and m_tripReturn. It is restored before the signal is connected, so restoring does not
        // run the handler.
        highway->setChecked(m_tripHighway);
        connect(highway, &QCheckBox::toggled, this, [this](bool on) { m_tripHighway = on; });
        auto *back = new QCheckBox(kPlainButtonText(trip.returnLabel));
        back->setObjectName(QStringLiteral("request-trip-return"));
        back->setChecked(m_tripReturn);
        connect(back, &QCheckBox::toggled, this, [this](bool on) { m_tripReturn = on; });
        parts.append(formPanel(
            formColumn({new KFieldLabel(trip.destination, false, trip.destinationHint),
                        m_tripDestination, new KFieldLabel(trip.distance, false, trip.distanceHint),
                        distance, highway, back,
                        trip.returnHint.isEmpty() ? nullptr : formHint(trip.returnHint)}),
            trip.title, QStringLiteral("flight"), KRP::kCyan));
    }
    return formColumn(parts, KTheme::kSpaceM);
}

// Top to bottom: the balance or the reason there is none, the next grant, and the durations to
// choose from. The panel is returned in any case, even if only its title has content.
QWidget *AttendanceRequestFormScreen::paidLeavePanel()
{
    const AttendanceRequestFormPage::PaidLeave &leave = m_page->paidLeave;
    QList<QWidget *> parts;
    // The first case that applies wins. With a balance the two messages are not shown even if they
    // are set, and notAvailable goes before unavailable.
    if (leave.hasBalance) {
        auto *figures = new QWidget;
        auto *flow = new KFlowLayout(figures, 18, 8);
        for (const RequestFormFigure &item : leave.balance) {
            const bool strong = item.strong;
            flow->addWidget(formColumn(
                {formHint(item.label, 11.5), kKitText(item.value, strong ? 19 : 16, QFont::Black,
                                                      strong ? KRP::kGreen : KRP::kInk)},
                2));
        }
        parts.append(figures);
    } else if (!leave.notAvailable.isEmpty()) {
        parts.append(new KAlert(leave.notAvailable, KRP::kAmber,
                                KIcons::named(QStringLiteral("info"), KRP::kAmber)));
    } else if (!leave.unavailable.isEmpty()) {
        parts.append(new KAlert(leave.unavailable, KRP::kSlate,
                                KIcons::named(QStringLiteral("info"), KRP::kSlate)));
    }
    if (!leave.nextGrant.isEmpty())
        parts.append(formHint(leave.nextGrant));
    // For external leave the whole duration part is left out, divider and title included.
    if (!leave.external) {
        parts.append(formDivider());
        parts.append(kKitText(leave.durationTitle, requests_type::kPaidLeavePanelBoldPx,
                              QFont::Bold, KTheme::kText));
        if (!leave.durationHint.isEmpty())
            parts.append(formHint(leave.durationHint));
        auto *chips = new QWidget;
        chips->setObjectName(QStringLiteral("leave-durations"));
        auto *flow = new KFlowLayout(chips, 8, 8);
        int index = 0;
        for (const RequestFormDuration &item : leave.durations) {
            // m_leaveMinutes of 0 stands for the full day. At 240 the item with 240 minutes is
            // marked; at 0 the full-day item is marked even if its own minutes are, say, 480.
            const bool selected =
                m_leaveMinutes == int(item.minutes) || (m_leaveMinutes == 0 && item.fullDay);
            auto *chip = KRequestViews::styledButton(
                item.label, selected ? QStringLiteral("check") : QString(),
                selected ? KRP::kGreen : QColor(Qt::white),
                selected ? QColor(Qt::white) : KRP::kSlate,
                selected ? KRP::kGreen : KRP::kSegmentLine,
                QStringLiteral("leave-duration-%1").arg(index++));
            chip->setMinimumHeight(34);
            chip->setProperty("selected", selected);
            // An item without minutes gets an empty QVariant, so that a reader of the property can
            // tell "none" from 0.
            chip->setProperty("minutes", item.hasMinutes ? QVariant(item.minutes) : QVariant());
            // The item is captured by value; the loop variable refers into m_page, which may be
            // replaced before the click.
            connect(chip, &QPushButton::clicked, this, [this, item] { chooseDuration(item); });
            flow->addWidget(chip);
        }
        parts.append(chips);
    }
    return formPanel(formColumn(parts), leave.balanceTitle, QStringLiteral("beach_access"),
                     KRP::kGreen);
}

// Sets the recorded times beside the requested ones. The upper row is only for reading and comes
// from the page; the lower row holds buttons that show m_reqIn and m_reqOut.
QWidget *AttendanceRequestFormScreen::correctionFields()
{
    const AttendanceRequestFormPage &page = *m_page;
    const AttendanceRequestFormPage::FieldLabels &fieldLabels = page.fieldLabels;
    // A box in the read-only fill in place of an input. A missing time shows as "-", so the box
    // keeps its height.
    const auto readOnly = [](const QString &text, const QString &value) {
        auto *box = boxed(KRP::kReadOnly, Qt::transparent, 8);
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(KTheme::kSpaceM, 10, KTheme::kSpaceM, 10);
        layout->addWidget(kKitText(value.isEmpty() ? QStringLiteral("-") : value,
                                   requests_type::kCorrectionFieldsMediumPx, QFont::Medium,
                                   KTheme::kText));
        return formColumn({new KFieldLabel(text), box}, 4);
    };
    return formPanel(formColumn(
        {dayField(page.labels.date, m_date, DayField::Day, QStringLiteral("request-date")),
         page.prefillHint.isEmpty() ? nullptr : formHint(page.prefillHint),
         formRow({readOnly(fieldLabels.originalIn, page.originalIn),
                  readOnly(fieldLabels.originalOut, page.originalOut)}),
         formRow({timeField(fieldLabels.requestedIn, m_reqIn, true, 8),
                  timeField(fieldLabels.requestedOut, m_reqOut, false, 17)})}));
}

// Stacks the summary, a message if overtime cannot be requested, the date and the suggested days.
// The date field is added whatever canCreate says, so another day can still be picked when this
// one is blocked.
QWidget *AttendanceRequestFormScreen::overtimeFields()
{
    const AttendanceRequestFormPage &page = *m_page;
    const bool canCreate = page.canCreate;
    const AttendanceRequestFormPage::Summary &summary = page.summary;
    QList<QWidget *> summaryParts;
    if (!summary.hint.isEmpty())
        summaryParts.append(formHint(summary.hint, 12));
    for (const RequestFormFigure &item : summary.rows) {
        const bool strong = item.strong;
        auto *line = new QWidget;
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(formHint(item.label), 1);
        auto *value =
            kKitText(item.value, strong ? 17 : 14, QFont::Black, strong ? KRP::kOrange : KRP::kInk);
        // The label takes the free width and may wrap; the figure must stay on one line.
        value->setWordWrap(false);
        layout->addWidget(value);
        summaryParts.append(line);
    }
    // Stays null without a status label, and the panel then has no trailing widget. The chip is
    // green when a request can be made and slate when not.
    QWidget *chip = nullptr;
    if (!summary.statusLabel.isEmpty())
        chip = kMetaChip(
            KMetaChipData{summary.statusLabel, {}, canCreate ? KRP::kGreen : KRP::kSlate});
    QList<QWidget *> parts{formPanel(formColumn(summaryParts), summary.title,
                                     QStringLiteral("fact_check"), std::nullopt, chip)};
    // Needs both conditions: a message is ignored while canCreate is true, and a block without a
    // message is shown only by the chip above and the disabled submit button.
    if (!canCreate && !page.blockedMessage.isEmpty())
        parts.append(new KAlert(page.blockedMessage, KRP::kBlue,
                                KIcons::named(QStringLiteral("info"), KRP::kBlue)));
    parts.append(formPanel(
        dayField(page.labels.date, m_date, DayField::Day, QStringLiteral("request-date"))));
    const QList<RequestFormSuggestion> &suggestions = page.suggestions;
    // Without suggestions the panel is left out altogether, along with its hint.
    if (!suggestions.isEmpty()) {
        QList<QWidget *> lines;
        if (!page.suggestionsHint.isEmpty())
            lines.append(formHint(page.suggestionsHint));
        int index = 0;
        for (const RequestFormSuggestion &item : suggestions) {
            auto *content = new QWidget;
            auto *layout = new QHBoxLayout(content);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(new KIconView(
                KIcons::named(QStringLiteral("calendar_today"), KRP::kAmber), 18, KRP::kAmber));
            layout->addWidget(formColumn({kKitText(item.label, requests_type::kOvertimeFieldsBoldPx,
                                                   QFont::Bold, KTheme::kText),
                                          formHint(item.period)},
                                         2),
                              1);
            layout->addWidget(kKitText(kMinutes(item.minutes), requests_type::kOvertimeFieldsBoldPx,
                                       QFont::Bold, KRP::kOrange));
            // The whole line is one tap area with 6 pixels of room above and below, so a tap
            // anywhere on the date, the period or the minutes chooses the suggestion. The item is
            // captured by value for the same reason as the leave durations.
            auto *tap = new KTapArea(content, QMargins(0, 6, 0, 6));
            tap->setObjectName(QStringLiteral("overtime-suggestion-%1").arg(index++));
            connect(tap, &QAbstractButton::clicked, this, [this, item] { chooseSuggestion(item); });
            lines.append(tap);
        }
        parts.append(formPanel(formColumn(lines, 2), page.suggestionsTitle,
                               QStringLiteral("lightbulb"), KRP::kAmber));
    }
    return formColumn(parts, KTheme::kSpaceM);
}

// Reason and comment, with the presets above the reason they fill in. m_reason, m_comment and
// m_authorizedBy are members that are only placed here, so their text is not lost with an old
// panel; each is shown explicitly because moving to a new parent hides it.
QWidget *AttendanceRequestFormScreen::reasonPanel()
{
    const AttendanceRequestFormPage &page = *m_page;
    QList<QWidget *> parts;
    parts.append(new KFieldLabel(page.labels.reason, true, page.reasonHint));
    const QList<RequestFormPreset> &presets = page.presets;
    if (!presets.isEmpty()) {
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("request-presets"));
        auto *flow = new KFlowLayout(box, 8, 8);
        int index = 0;
        for (const RequestFormPreset &preset : presets) {
            auto *button = KRequestViews::styledButton(
                preset.label, {}, Qt::white, KRP::kSlate, KRP::kSegmentLine,
                QStringLiteral("request-preset-%1").arg(index++));
            // The preset is copied into the handler, so a click does not reach into m_page.
            connect(button, &QPushButton::clicked, this, [this, preset] { applyPreset(preset); });
            flow->addWidget(button);
        }
        parts.append(box);
    }
    m_reason->setPlaceholderText(page.reasonPlaceholder);
    m_reason->show();
    parts.append(m_reason);
    if (!page.presetsHint.isEmpty())
        parts.append(formHint(page.presetsHint));
    // The authorizing person is asked for in overtime requests only. For other kinds
    // m_authorizedBy is not placed here at all.
    if (m_kind == u"overtime") {
        const AttendanceRequestFormPage::AuthorizedBy &field = page.authorizedBy;
        parts.append(new KFieldLabel(field.label, false, field.hint));
        m_authorizedBy->setPlaceholderText(field.placeholder);
        m_authorizedBy->show();
        parts.append(m_authorizedBy);
    }
    parts.append(new KFieldLabel(page.labels.comment));
    m_comment->show();
    parts.append(m_comment);
    return formPanel(formColumn(parts));
}

// Chooses between one and two submit buttons. Overtime may carry an early part, which can be sent
// together with the normal request, left out of it, or sent on its own; the two flags given to
// kRunRequestSubmit() say which. The other kinds get the plain button.
QWidget *AttendanceRequestFormScreen::submitButtons()
{
    const bool overtime = m_kind == u"overtime";
    // Other kinds take a default-constructed Early in place of the page's data, so the tests below
    // need not ask for the kind again.
    const AttendanceRequestFormPage::Early early =
        overtime ? m_page->early : AttendanceRequestFormPage::Early();
    const AttendanceRequestFormPage::Labels &labels = m_page->labels;
    const qint64 withMinutes = early.withMinutes;
    const qint64 onlyMinutes = early.onlyMinutes;
    const bool onlyAvailable = early.onlyAvailable;
    // Only overtime can be barred by canCreate; for the other kinds the plain button is allowed.
    const bool plainAllowed = !overtime || m_page->canCreate;
    const QString &earlyLabel = early.label;
    QPointer<AttendanceRequestFormScreen> self(this);
    // Gives a button its properties, state and handler and adds it to m_submitButtons. allowed is
    // stored as a property beside the enabled state, so the permission is still known after the
    // button has been disabled for another reason; plain marks the buttons that send the normal
    // request without the early part.
    const auto make = [&](QPushButton *button, bool allowed, bool plain, bool earlyOnly,
                          bool includeEarly) {
        button->setProperty("allowed", allowed);
        button->setProperty("plain", plain);
        button->setEnabled(allowed);
        // The handler passes the QPointer itself on, so the submit routine can tell whether the
        // screen is still there.
        connect(button, &QPushButton::clicked, this, [self, earlyOnly, includeEarly] {
            kRunRequestSubmit(self, earlyOnly, includeEarly);
        });
        m_submitButtons.append(button);
        return button;
    };
    QList<QWidget *> parts;
    if ((withMinutes > 0 || onlyAvailable) && !early.hint.isEmpty())
        parts.append(new KAlert(early.hint, KRP::kAmber,
                                KIcons::named(QStringLiteral("wb_sunny"), KRP::kAmber)));
    // Two buttons need both early minutes and permission for the normal part. With withMinutes 60
    // and canCreate true there is one button with the 60 minutes and one without. With canCreate
    // false the else branch runs: the plain button is there but disabled, and with onlyAvailable
    // and onlyMinutes 30 a second, enabled one sends just the early part.
    if (withMinutes > 0 && plainAllowed) {
        auto *withEarly = KRequestViews::styledButton(
            earlyLabel + QStringLiteral(" · ") + kMinutes(int(withMinutes)),
            QStringLiteral("wb_sunny"), Qt::white, KRP::kAmber, KRP::kAmber,
            QStringLiteral("zangyo-submit-early"));
        // Read before the widget named early is declared a few lines down, since that name hides
        // the page's early data for the rest of this block.
        QString normalText = early.normalLabel;
        if (normalText.isEmpty())
            normalText = labels.submit;
        auto *normal = KRequestViews::styledButton(normalText, QStringLiteral("send"),
                                                   KTheme::kPrimary, Qt::white, KTheme::kPrimary,
                                                   QStringLiteral("zangyo-submit-normal"));
        QWidget *early = make(withEarly, true, false, false, true);
        QWidget *plain = make(normal, true, true, false, false);
        // Side by side where both labels fit, one above the other in a narrow window.
        parts.append(width() >= KTheme::kBreakpointMedium ? formRow({early, plain})
                                                          : formColumn({early, plain}));
    } else {
        auto *plain = KRequestViews::styledButton(labels.submit, QStringLiteral("send"),
                                                  KTheme::kPrimary, Qt::white, KTheme::kPrimary,
                                                  QStringLiteral("request-submit"));
        parts.append(make(plain, plainAllowed, true, false, false));
        // Does not look at plainAllowed: the early part can be sent alone even when the normal
        // request is barred. Both flags are true here, early only and early included.
        if (onlyAvailable && onlyMinutes > 0) {
            auto *only = KRequestViews::styledButton(
                earlyLabel + QStringLiteral(" · ") + kMinutes(int(onlyMinutes)),
                QStringLiteral("wb_sunny"), KRP::kAmber, Qt::white, KRP::kAmber,
                QStringLiteral("zangyo-submit-early-only"));
            // Replaces the icon with a white one, to go with the white label on the amber button.
            only->setIcon(KIcons::named(QStringLiteral("wb_sunny"), Qt::white));
            parts.append(make(only, true, false, true, true));
        }
        // Tells of an early request already made, as label, minutes and state. It belongs to this
        // branch only, so it does not appear beside the pair of buttons above.
        if (early.existing)
            parts.append(new KAlert(
                earlyLabel + QStringLiteral(" · ") + kMinutes(int(early.existing->minutes)) +
                    QStringLiteral(" — ") + early.existing->statusLabel,
                KRP::kAmber, KIcons::named(QStringLiteral("wb_sunny"), KRP::kAmber)));
    }
    auto *box = formColumn(parts);
    box->setObjectName(QStringLiteral("request-submit-buttons"));
    return box;
}

// Lists earlier requests, each of which opens its detail screen when tapped.
QWidget *AttendanceRequestFormScreen::recentPanel()
{
    const QList<RequestFormRecent> &recent = m_page->recent;
    const QString &title = m_page->recentTitle;
    // Null only when there are neither requests nor a title. A title with an empty list still
    // gives a panel, which then shows the recentEmpty text.
    if (recent.isEmpty() && title.isEmpty())
        return nullptr;
    QList<QWidget *> rows;
    if (recent.isEmpty())
        rows.append(formHint(m_page->recentEmpty, 13));
    int index = 0;
    for (const RequestFormRecent &item : recent) {
        // index goes up only when the tap area is named further down, so here it is still the
        // current position. Three requests give two dividers and the names request-recent-0 to
        // request-recent-2.
        if (index > 0)
            rows.append(formDivider());
        auto *content = new QWidget;
        auto *layout = new QHBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(formColumn({kKitText(item.title, requests_type::kRecentPanelDemiBoldPx,
                                               QFont::DemiBold, KTheme::kText),
                                      item.sub.isEmpty() ? nullptr : formHint(item.sub)},
                                     2),
                          1);
        layout->addWidget(KRequestViews::statusPill(item.status, item.statusLabel));
        auto *tap = new KTapArea(content, QMargins(0, 6, 0, 6));
        tap->setObjectName(QStringLiteral("request-recent-%1").arg(index++));
        // Copies kind and id, so that the handler holds no reference to the page's list.
        connect(tap, &QAbstractButton::clicked, this,
                [this, kind = item.kind, id = item.id] { openDetail(kind, id); });
        rows.append(tap);
    }
    auto *recentBox = formPanel(formColumn(rows, 2), title, QStringLiteral("history"));
    recentBox->setObjectName(QStringLiteral("request-recent"));
    return recentBox;
}

// Explains the approval steps in the page's order. Returns null when the page is not loaded or has
// no flow, so the caller must allow for null here too.
QWidget *AttendanceRequestFormScreen::flowPanel()
{
    if (!m_page || !m_page->flow)
        return nullptr;
    const AttendanceRequestFormPage::Flow &flow = *m_page->flow;
    static const std::pair<const char *, QColor> kBadges[] = {
        {"check", KRP::kGreen}, {"send", KRP::kOrange}, {"person_search", KRP::kSlate}};
    QList<QWidget *> steps;
    int index = 0;
    for (const RequestFormStep &step : flow.steps) {
        // The badges repeat after three: steps 0, 1 and 2 get check, send and person_search, and
        // step 3 starts again with check. They follow the position alone and say nothing about the
        // state of a step.
        const auto &[icon, color] = kBadges[index++ % 3];
        // The fill is the badge's colour at alpha 31 of 255, about 12 percent. A radius of 15 on a
        // box of 30 by 30 makes it a circle.
        auto *badge =
            boxed(QColor(color.red(), color.green(), color.blue(), 31), Qt::transparent, 15);
        badge->setFixedSize(30, 30);
        auto *badgeLayout = new QVBoxLayout(badge);
        // 30 less 6 on either side leaves 18, the size of the icon, so it sits in the middle
        // without being scaled.
        badgeLayout->setContentsMargins(6, 6, 6, 6);
        badgeLayout->addWidget(
            new KIconView(KIcons::named(QString::fromLatin1(icon), color), 18, color));
        auto *line = new QWidget;
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(badge, 0, Qt::AlignTop);
        layout->addWidget(formColumn({kKitText(step.title, requests_type::kFlowPanelBoldPx,
                                               QFont::Bold, KTheme::kText),
                                      step.hint.isEmpty() ? nullptr : formHint(step.hint)},
                                     2),
                          1);
        steps.append(line);
    }
    auto *flowBox = formPanel(formColumn(steps), flow.title, QStringLiteral("list"));
    flowBox->setObjectName(QStringLiteral("request-flow"));
    return flowBox;
}
