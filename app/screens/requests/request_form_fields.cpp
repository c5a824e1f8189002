// The views of the request form: heading, person card, notices, the inputs of each kind, the
// reason panel, the submit buttons, the recent requests and the approval flow.
#include "core/json_read.h"
#include "screens/requests/attendance_request_form.h"
#include "screens/requests/requests.h"

#include "l10n/s.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/format.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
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

KKitLabel *formLabel(const QString &text, qreal px, QFont::Weight weight, const QColor &color)
{
    auto *l = new KKitLabel(text, px, weight, color);
    l->setWordWrap(true);
    return l;
}

KKitLabel *formHint(const QString &text, qreal px = 12.5)
{
    return formLabel(text, px, QFont::Normal, KTheme::kHint);
}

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

QWidget *formPanel(QWidget *child, const QString &title = {}, const QString &icon = {},
                   std::optional<QColor> accent = std::nullopt, QWidget *trailing = nullptr)
{
    KPanelParams params;
    params.title = title;
    params.child = child;
    params.accent = accent;
    params.trailing = trailing;
    if (!icon.isEmpty())
        params.icon = KIcons::named(icon, accent.value_or(KTheme::kText));
    return new KPanel(std::move(params));
}

QFrame *formDivider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(KRP::kDivider.name()));
    return line;
}

/// A boxed area in one fill and border colour.
KRequestSurface *boxed(QColor fill, QColor line, int radius)
{
    return new KRequestSurface({fill, {}, line, 1, qreal(radius)});
}

} // namespace

QWidget *AttendanceRequestFormScreen::heading()
{
    const KRequestViews::KindLook look = KRequestViews::kindLook(m_kind);
    KPageHeroParams params;
    params.icon = KIcons::named(look.icon, look.color);
    params.accent = look.color;
    params.softIcon = true;
    params.title = pageText("title");
    params.eyebrow = pageText("eyebrow");
    params.subtitle = pageText("subtitle");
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

QWidget *AttendanceRequestFormScreen::personCard()
{
    const kjson::Object person = pageMap("person");
    const QString name = kjson::str(person, "name");
    QStringList second;
    for (const char *key : {"email", "code"}) {
        const QString value = kjson::str(person, key);
        if (!value.isEmpty())
            second.append(value);
    }
    QWidget *texts =
        formColumn({formLabel(name, 15, QFont::Bold, KTheme::kText),
                    second.isEmpty() ? nullptr : formHint(second.join(QStringLiteral(" • ")))},
                   2);
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(KTheme::kSpaceM);
    layout->addWidget(
        KRequestViews::avatar(kjson::str(person, "avatar"), KRequestViews::initialOf(name), 46));
    layout->addWidget(texts, 1);
    const QString hint = pageText("self_hint");
    auto *card = new KCard(formColumn({line, hint.isEmpty() ? nullptr : formHint(hint)}));
    card->setObjectName(QStringLiteral("request-person"));
    return card;
}

QWidget *AttendanceRequestFormScreen::existingNotice()
{
    if (!m_page)
        return nullptr;
    const kjson::Object *existing = kjson::obj(kjson::at(*m_page, "existing"));
    if (!existing)
        return nullptr;
    auto *box = boxed(KRP::kNoticeGround, KRP::kNoticeLine, 10);
    box->setObjectName(QStringLiteral("request-existing"));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM);
    layout->setSpacing(KTheme::kSpaceS);
    layout->addWidget(
        new KIconView(KIcons::named(QStringLiteral("info"), KRP::kAmber), 20, KRP::kAmber), 0,
        Qt::AlignTop);
    const QString status = kjson::str(*existing, "status_label");
    auto *open = new KOutlineButton(KIcons::named(QStringLiteral("open_in_new")),
                                    kjson::str(*existing, "cta"), false);
    open->setObjectName(QStringLiteral("request-existing-open"));
    const QString kind = kjson::str(*existing, "kind");
    const kjson::Value id = kjson::at(*existing, "id") ? *kjson::at(*existing, "id") : nullptr;
    connect(open, &QAbstractButton::clicked, this, [this, kind, id] { openDetail(kind, &id); });
    layout->addWidget(
        formColumn(
            {formLabel(kjson::str(*existing, "message"), 14, QFont::Bold, KTheme::kText),
             status.isEmpty() ? nullptr : formLabel(status, 13, QFont::DemiBold, KRP::kAmber),
             open}),
        1);
    return box;
}

QWidget *AttendanceRequestFormScreen::segmented(const QList<std::pair<QString, QString>> &options,
                                                const QString &selected, const QColor &color,
                                                const QString &key,
                                                std::function<void(const QString &)> onChoose)
{
    auto *box = boxed(Qt::white, KRP::kSegmentLine, 10);
    box->setObjectName(key);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    for (qsizetype i = 0; i < options.size(); ++i) {
        const auto &[value, text] = options.at(i);
        if (i > 0) {
            auto *line = new QFrame;
            line->setFrameShape(QFrame::VLine);
            line->setStyleSheet(QStringLiteral("color: %1;").arg(KRP::kSegmentLine.name()));
            layout->addWidget(line);
        }
        const bool on = value == selected;
        auto *segment = new QPushButton(kPlainButtonText(text));
        segment->setObjectName(key + QLatin1Char('-') + value);
        segment->setProperty("selected", on);
        segment->setMinimumHeight(38);
        KRequestViews::shareRow(segment);
        segment->setStyleSheet(
            QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:9px;"
                           "font-weight:700;font-size:13px;}")
                .arg(on ? color.name() : QStringLiteral(KCSS_SURFACE),
                     on ? QStringLiteral(KCSS_SURFACE) : KRP::kSlate.name()));
        connect(segment, &QPushButton::clicked, this, [onChoose, value] { onChoose(value); });
        layout->addWidget(segment, 1);
    }
    return box;
}

QWidget *AttendanceRequestFormScreen::dayField(const QString &text, const QString &day,
                                               DayField field, const QString &key)
{
    auto *button = KRequestViews::styledButton(KRequestPickers::shownDay(day),
                                               QStringLiteral("calendar_today"), Qt::white,
                                               KTheme::kText, KRP::kSegmentLine, key);
    button->setStyleSheet(button->styleSheet() +
                          QStringLiteral("QPushButton{text-align:left;font-weight:500;}"));
    connect(button, &QPushButton::clicked, this, [this, field, day] { pickDayFor(field, day); });
    return formColumn({new KFieldLabel(text, true), button}, 4);
}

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

QWidget *AttendanceRequestFormScreen::absenceFields()
{
    const kjson::Object dateMode = pageMap("date_mode");
    QList<QWidget *> first;
    first.append(new KFieldLabel(pageText("type_label"), true));
    auto *types = new QComboBox;
    types->setObjectName(QStringLiteral("request-type"));
    types->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    types->setMinimumContentsLength(8);
    int current = -1;
    for (const kjson::Object &item : pageList("types")) {
        const QString value = kjson::str(item, "value");
        types->addItem(kjson::str(item, "label"), value);
        if (value == m_type && current < 0)
            current = types->count() - 1;
    }
    types->setCurrentIndex(current);
    connect(types, &QComboBox::activated, this,
            [this, types](int index) { chooseType(types->itemData(index).toString()); });
    first.append(types);
    if (!pageText("type_hint").isEmpty())
        first.append(formHint(pageText("type_hint")));
    if (periodOffered()) {
        QList<std::pair<QString, QString>> periods;
        for (const kjson::Object &item : pageList("periods"))
            periods.append({kjson::str(item, "value"), kjson::str(item, "label")});
        first.append(new KFieldLabel(pageText("period_label")));
        first.append(segmented(periods, m_period, KRP::kRed, QStringLiteral("request-period"),
                               [this](const QString &v) { choosePeriod(v); }));
        if (!pageText("period_hint").isEmpty())
            first.append(formHint(pageText("period_hint")));
    }
    if (rangeOffered()) {
        first.append(new KFieldLabel(kjson::str(dateMode, "label")));
        first.append(segmented({{QStringLiteral("single"), kjson::str(dateMode, "single")},
                                {QStringLiteral("range"), kjson::str(dateMode, "range")}},
                               m_range ? QStringLiteral("range") : QStringLiteral("single"),
                               KRP::kBlue, QStringLiteral("request-range"),
                               [this](const QString &v) { chooseRange(v == u"range"); }));
        if (!kjson::str(dateMode, "hint").isEmpty())
            first.append(formHint(kjson::str(dateMode, "hint")));
    }
    if (rangeShown()) {
        first.append(
            formRow({dayField(kjson::str(dateMode, "start"), m_date, DayField::RangeStart,
                              QStringLiteral("request-date-start")),
                     dayField(kjson::str(dateMode, "end"), m_endDate.isEmpty() ? m_date : m_endDate,
                              DayField::RangeEnd, QStringLiteral("request-date-end"))}));
    } else {
        QString single = kjson::str(dateMode, "single_label");
        if (single.isEmpty())
            single = kjson::str(pageMap("labels"), "date");
        first.append(dayField(single, m_date, DayField::Day, QStringLiteral("request-date")));
    }
    QList<QWidget *> parts{formPanel(formColumn(first))};
    if (m_type == u"paid_leave") {
        parts.append(paidLeavePanel());
    } else if (m_type == u"remote") {
        if (!pageText("remote_hint").isEmpty())
            parts.append(new KAlert(pageText("remote_hint"), KRP::kBlue,
                                    KIcons::named(QStringLiteral("home_work"), KRP::kBlue)));
    } else if (m_type == u"substitute_day") {
        const kjson::Object substitute = pageMap("substitute");
        parts.append(formPanel(
            formColumn({dayField(kjson::str(substitute, "label"), m_substituteDate,
                                 DayField::Substitute, QStringLiteral("request-substitute-date")),
                        kjson::str(substitute, "hint").isEmpty()
                            ? nullptr
                            : formHint(kjson::str(substitute, "hint"))})));
    } else if (m_type == u"business_trip") {
        const kjson::Object trip = pageMap("trip");
        m_tripDestination->setPlaceholderText(kjson::str(trip, "destination_placeholder"));
        auto *distance = new QWidget;
        auto *distanceRow = new QHBoxLayout(distance);
        distanceRow->setContentsMargins(0, 0, 0, 0);
        m_tripDistance->setParent(distance);
        distanceRow->addWidget(m_tripDistance, 1);
        distanceRow->addWidget(formHint(QStringLiteral("km"), 14));
        m_tripDestination->show();
        m_tripDistance->show();
        auto *highway = new QCheckBox(kPlainButtonText(kjson::str(trip, "highway")));
        highway->setObjectName(QStringLiteral("request-trip-highway"));
        highway->setChecked(m_tripHighway);
        connect(highway, &QCheckBox::toggled, this, [this](bool on) { m_tripHighway = on; });
        auto *back = new QCheckBox(kPlainButtonText(kjson::str(trip, "return")));
        back->setObjectName(QStringLiteral("request-trip-return"));
        back->setChecked(m_tripReturn);
        connect(back, &QCheckBox::toggled, this, [this](bool on) { m_tripReturn = on; });
        parts.append(formPanel(formColumn({new KFieldLabel(kjson::str(trip, "destination"), false,
                                                           kjson::str(trip, "destination_hint")),
                                           m_tripDestination,
                                           new KFieldLabel(kjson::str(trip, "distance"), false,
                                                           kjson::str(trip, "distance_hint")),
                                           distance, highway, back,
                                           kjson::str(trip, "return_hint").isEmpty()
                                               ? nullptr
                                               : formHint(kjson::str(trip, "return_hint"))}),
                               kjson::str(trip, "title"), QStringLiteral("flight"), KRP::kCyan));
    }
    return formColumn(parts, KTheme::kSpaceM);
}

QWidget *AttendanceRequestFormScreen::paidLeavePanel()
{
    const kjson::Object leave = pageMap("paid_leave");
    QList<QWidget *> parts;
    if (kjson::isTrue(kjson::at(leave, "has_balance"))) {
        auto *figures = new QWidget;
        auto *flow = new KFlowLayout(figures, 18, 8);
        for (const kjson::Object &item : KRequestViews::listOf(leave, "balance")) {
            const bool strong = kjson::isTrue(kjson::at(item, "strong"));
            flow->addWidget(formColumn({formHint(kjson::str(item, "label"), 11.5),
                                        formLabel(kjson::str(item, "value"), strong ? 19 : 16,
                                                  QFont::Black, strong ? KRP::kGreen : KRP::kInk)},
                                       2));
        }
        parts.append(figures);
    } else if (!kjson::str(leave, "not_available").isEmpty()) {
        parts.append(new KAlert(kjson::str(leave, "not_available"), KRP::kAmber,
                                KIcons::named(QStringLiteral("info"), KRP::kAmber)));
    } else if (!kjson::str(leave, "unavailable").isEmpty()) {
        parts.append(new KAlert(kjson::str(leave, "unavailable"), KRP::kSlate,
                                KIcons::named(QStringLiteral("info"), KRP::kSlate)));
    }
    if (!kjson::str(leave, "next_grant").isEmpty())
        parts.append(formHint(kjson::str(leave, "next_grant")));
    if (!kjson::isTrue(kjson::at(leave, "external"))) {
        parts.append(formDivider());
        parts.append(
            formLabel(kjson::str(leave, "duration_title"), 14, QFont::Bold, KTheme::kText));
        if (!kjson::str(leave, "duration_hint").isEmpty())
            parts.append(formHint(kjson::str(leave, "duration_hint")));
        auto *chips = new QWidget;
        chips->setObjectName(QStringLiteral("leave-durations"));
        auto *flow = new KFlowLayout(chips, 8, 8);
        int index = 0;
        for (const kjson::Object &item : KRequestViews::listOf(leave, "durations")) {
            const kjson::Value *minutes = kjson::at(item, "minutes");
            const bool hasMinutes = minutes && !minutes->is_null();
            const bool selected =
                m_leaveMinutes == int(kjson::integer(minutes)) ||
                (m_leaveMinutes == 0 && kjson::isTrue(kjson::at(item, "full_day")));
            auto *chip = KRequestViews::styledButton(
                kjson::str(item, "label"), selected ? QStringLiteral("check") : QString(),
                selected ? KRP::kGreen : QColor(Qt::white),
                selected ? QColor(Qt::white) : KRP::kSlate,
                selected ? KRP::kGreen : KRP::kSegmentLine,
                QStringLiteral("leave-duration-%1").arg(index++));
            chip->setMinimumHeight(34);
            chip->setProperty("selected", selected);
            chip->setProperty("minutes",
                              hasMinutes ? QVariant(qint64(kjson::integer(minutes))) : QVariant());
            connect(chip, &QPushButton::clicked, this, [this, item] { chooseDuration(item); });
            flow->addWidget(chip);
        }
        parts.append(chips);
    }
    return formPanel(formColumn(parts), kjson::str(leave, "balance_title"),
                     QStringLiteral("beach_access"), KRP::kGreen);
}

QWidget *AttendanceRequestFormScreen::correctionFields()
{
    const kjson::Object labels = pageMap("labels");
    const kjson::Object original = pageMap("original");
    const kjson::Object fieldLabels = pageMap("field_labels");
    const auto readOnly = [](const QString &text, const QString &value) {
        auto *box = boxed(KRP::kReadOnly, Qt::transparent, 8);
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(KTheme::kSpaceM, 10, KTheme::kSpaceM, 10);
        layout->addWidget(formLabel(value.isEmpty() ? QStringLiteral("-") : value, 14,
                                    QFont::Medium, KTheme::kText));
        return formColumn({new KFieldLabel(text), box}, 4);
    };
    return formPanel(formColumn(
        {dayField(kjson::str(labels, "date"), m_date, DayField::Day,
                  QStringLiteral("request-date")),
         pageText("prefill_hint").isEmpty() ? nullptr : formHint(pageText("prefill_hint")),
         formRow({readOnly(kjson::str(fieldLabels, "original_in"), kjson::str(original, "in")),
                  readOnly(kjson::str(fieldLabels, "original_out"), kjson::str(original, "out"))}),
         formRow({timeField(kjson::str(fieldLabels, "requested_in"), m_reqIn, true, 8),
                  timeField(kjson::str(fieldLabels, "requested_out"), m_reqOut, false, 17)})}));
}

QWidget *AttendanceRequestFormScreen::overtimeFields()
{
    const bool canCreate = m_page && kjson::isTrue(kjson::at(*m_page, "can_create"));
    const kjson::Object summary = pageMap("summary");
    QList<QWidget *> summaryParts;
    if (!kjson::str(summary, "hint").isEmpty())
        summaryParts.append(formHint(kjson::str(summary, "hint"), 12));
    for (const kjson::Object &item : KRequestViews::listOf(summary, "rows")) {
        const bool strong = kjson::isTrue(kjson::at(item, "strong"));
        auto *line = new QWidget;
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(formHint(kjson::str(item, "label")), 1);
        auto *value = formLabel(kjson::str(item, "value"), strong ? 17 : 14, QFont::Black,
                                strong ? KRP::kOrange : KRP::kInk);
        value->setWordWrap(false);
        layout->addWidget(value);
        summaryParts.append(line);
    }
    QWidget *chip = nullptr;
    if (!kjson::str(summary, "status_label").isEmpty())
        chip = new KMetaChip(KMetaChipData{
            kjson::str(summary, "status_label"), {}, canCreate ? KRP::kGreen : KRP::kSlate});
    QList<QWidget *> parts{formPanel(formColumn(summaryParts), kjson::str(summary, "title"),
                                     QStringLiteral("fact_check"), std::nullopt, chip)};
    if (!canCreate && !pageText("blocked_message").isEmpty())
        parts.append(new KAlert(pageText("blocked_message"), KRP::kBlue,
                                KIcons::named(QStringLiteral("info"), KRP::kBlue)));
    parts.append(formPanel(dayField(kjson::str(pageMap("labels"), "date"), m_date, DayField::Day,
                                    QStringLiteral("request-date"))));
    const QList<kjson::Object> suggestions = pageList("suggestions");
    if (!suggestions.isEmpty()) {
        QList<QWidget *> lines;
        if (!pageText("suggestions_hint").isEmpty())
            lines.append(formHint(pageText("suggestions_hint")));
        int index = 0;
        for (const kjson::Object &item : suggestions) {
            auto *content = new QWidget;
            auto *layout = new QHBoxLayout(content);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(new KIconView(
                KIcons::named(QStringLiteral("calendar_today"), KRP::kAmber), 18, KRP::kAmber));
            layout->addWidget(
                formColumn({formLabel(kjson::str(item, "label"), 14, QFont::Bold, KTheme::kText),
                            formHint(kjson::str(item, "period"))},
                           2),
                1);
            layout->addWidget(formLabel(kMinutes(int(kjson::integer(kjson::at(item, "minutes")))),
                                        14, QFont::Bold, KRP::kOrange));
            auto *tap = new KTapArea(content, QMargins(0, 6, 0, 6));
            tap->setObjectName(QStringLiteral("overtime-suggestion-%1").arg(index++));
            connect(tap, &QAbstractButton::clicked, this, [this, item] { chooseSuggestion(item); });
            lines.append(tap);
        }
        parts.append(formPanel(formColumn(lines, 2), pageText("suggestions_title"),
                               QStringLiteral("lightbulb"), KRP::kAmber));
    }
    return formColumn(parts, KTheme::kSpaceM);
}

QWidget *AttendanceRequestFormScreen::reasonPanel()
{
    const kjson::Object labels = pageMap("labels");
    QList<QWidget *> parts;
    parts.append(new KFieldLabel(kjson::str(labels, "reason"), true, pageText("reason_hint")));
    const QList<kjson::Object> presets = pageList("presets");
    if (!presets.isEmpty()) {
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("request-presets"));
        auto *flow = new KFlowLayout(box, 8, 8);
        int index = 0;
        for (const kjson::Object &preset : presets) {
            auto *button = KRequestViews::styledButton(
                kjson::str(preset, "label"), {}, Qt::white, KRP::kSlate, KRP::kSegmentLine,
                QStringLiteral("request-preset-%1").arg(index++));
            connect(button, &QPushButton::clicked, this, [this, preset] { applyPreset(preset); });
            flow->addWidget(button);
        }
        parts.append(box);
    }
    m_reason->setPlaceholderText(pageText("reason_placeholder"));
    m_reason->show();
    parts.append(m_reason);
    if (!pageText("presets_hint").isEmpty())
        parts.append(formHint(pageText("presets_hint")));
    if (m_kind == u"overtime") {
        const kjson::Object field = pageMap("authorized_by");
        parts.append(new KFieldLabel(kjson::str(field, "label"), false, kjson::str(field, "hint")));
        m_authorizedBy->setPlaceholderText(kjson::str(field, "placeholder"));
        m_authorizedBy->show();
        parts.append(m_authorizedBy);
    }
    parts.append(new KFieldLabel(kjson::str(labels, "comment")));
    m_comment->show();
    parts.append(m_comment);
    return formPanel(formColumn(parts));
}

QWidget *AttendanceRequestFormScreen::submitButtons()
{
    const bool overtime = m_kind == u"overtime";
    const kjson::Object early = overtime ? pageMap("early") : kjson::Object();
    const kjson::Object labels = pageMap("labels");
    const qint64 withMinutes = kjson::integer(kjson::at(early, "with_minutes"));
    const qint64 onlyMinutes = kjson::integer(kjson::at(early, "only_minutes"));
    const bool onlyAvailable = kjson::isTrue(kjson::at(early, "only_available"));
    const bool plainAllowed =
        !overtime || (m_page && kjson::isTrue(kjson::at(*m_page, "can_create")));
    const QString earlyLabel = kjson::str(early, "label");
    QPointer<AttendanceRequestFormScreen> self(this);
    const auto make = [&](QPushButton *button, bool allowed, bool plain, bool earlyOnly,
                          bool includeEarly) {
        button->setProperty("allowed", allowed);
        button->setProperty("plain", plain);
        button->setEnabled(allowed);
        connect(button, &QPushButton::clicked, this, [self, earlyOnly, includeEarly] {
            kRunRequestSubmit(self, earlyOnly, includeEarly);
        });
        m_submitButtons.append(button);
        return button;
    };
    QList<QWidget *> parts;
    if ((withMinutes > 0 || onlyAvailable) && !kjson::str(early, "hint").isEmpty())
        parts.append(new KAlert(kjson::str(early, "hint"), KRP::kAmber,
                                KIcons::named(QStringLiteral("wb_sunny"), KRP::kAmber)));
    if (withMinutes > 0 && plainAllowed) {
        auto *withEarly = KRequestViews::styledButton(
            earlyLabel + QStringLiteral(" · ") + kMinutes(int(withMinutes)),
            QStringLiteral("wb_sunny"), Qt::white, KRP::kAmber, KRP::kAmber,
            QStringLiteral("zangyo-submit-early"));
        QString normalText = kjson::str(early, "normal_label");
        if (normalText.isEmpty())
            normalText = kjson::str(labels, "submit");
        auto *normal = KRequestViews::styledButton(normalText, QStringLiteral("send"),
                                                   KTheme::kPrimary, Qt::white, KTheme::kPrimary,
                                                   QStringLiteral("zangyo-submit-normal"));
        QWidget *early = make(withEarly, true, false, false, true);
        QWidget *plain = make(normal, true, true, false, false);
        // Side by side where both labels fit, one above the other in a narrow window.
        parts.append(width() >= KTheme::kBreakpointMedium ? formRow({early, plain})
                                                          : formColumn({early, plain}));
    } else {
        auto *plain = KRequestViews::styledButton(
            kjson::str(labels, "submit"), QStringLiteral("send"), KTheme::kPrimary, Qt::white,
            KTheme::kPrimary, QStringLiteral("request-submit"));
        parts.append(make(plain, plainAllowed, true, false, false));
        if (onlyAvailable && onlyMinutes > 0) {
            auto *only = KRequestViews::styledButton(
                earlyLabel + QStringLiteral(" · ") + kMinutes(int(onlyMinutes)),
                QStringLiteral("wb_sunny"), KRP::kAmber, Qt::white, KRP::kAmber,
                QStringLiteral("zangyo-submit-early-only"));
            only->setIcon(KIcons::named(QStringLiteral("wb_sunny"), Qt::white));
            parts.append(make(only, true, false, true, true));
        }
        const kjson::Object existing = KRequestViews::mapOf(early, "existing");
        if (!existing.empty())
            parts.append(
                new KAlert(earlyLabel + QStringLiteral(" · ") +
                               kMinutes(int(kjson::integer(kjson::at(existing, "minutes")))) +
                               QStringLiteral(" — ") + kjson::str(existing, "status_label"),
                           KRP::kAmber, KIcons::named(QStringLiteral("wb_sunny"), KRP::kAmber)));
    }
    auto *box = formColumn(parts);
    box->setObjectName(QStringLiteral("request-submit-buttons"));
    return box;
}

QWidget *AttendanceRequestFormScreen::recentPanel()
{
    const QList<kjson::Object> recent = pageList("recent");
    const QString title = pageText("recent_title");
    if (recent.isEmpty() && title.isEmpty())
        return nullptr;
    QList<QWidget *> rows;
    if (recent.isEmpty())
        rows.append(formHint(pageText("recent_empty"), 13));
    int index = 0;
    for (const kjson::Object &item : recent) {
        if (index > 0)
            rows.append(formDivider());
        auto *content = new QWidget;
        auto *layout = new QHBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        const QString sub = kjson::str(item, "sub");
        layout->addWidget(
            formColumn({formLabel(kjson::str(item, "title"), 14, QFont::DemiBold, KTheme::kText),
                        sub.isEmpty() ? nullptr : formHint(sub)},
                       2),
            1);
        layout->addWidget(KRequestViews::statusPill(kjson::str(item, "status"),
                                                    kjson::str(item, "status_label")));
        auto *tap = new KTapArea(content, QMargins(0, 6, 0, 6));
        tap->setObjectName(QStringLiteral("request-recent-%1").arg(index++));
        const QString kind = kjson::str(item, "kind");
        const kjson::Value id = kjson::at(item, "id") ? *kjson::at(item, "id") : nullptr;
        connect(tap, &QAbstractButton::clicked, this, [this, kind, id] { openDetail(kind, &id); });
        rows.append(tap);
    }
    auto *recentBox = formPanel(formColumn(rows, 2), title, QStringLiteral("history"));
    recentBox->setObjectName(QStringLiteral("request-recent"));
    return recentBox;
}

QWidget *AttendanceRequestFormScreen::flowPanel()
{
    if (!m_page)
        return nullptr;
    const kjson::Object *flow = kjson::obj(kjson::at(*m_page, "flow"));
    if (!flow)
        return nullptr;
    static const std::pair<const char *, QColor> kBadges[] = {
        {"check", KRP::kGreen}, {"send", KRP::kOrange}, {"person_search", KRP::kSlate}};
    QList<QWidget *> steps;
    int index = 0;
    for (const kjson::Object &step : KRequestViews::listOf(*flow, "steps")) {
        const auto &[icon, color] = kBadges[index++ % 3];
        auto *badge =
            boxed(QColor(color.red(), color.green(), color.blue(), 31), Qt::transparent, 15);
        badge->setFixedSize(30, 30);
        auto *badgeLayout = new QVBoxLayout(badge);
        badgeLayout->setContentsMargins(6, 6, 6, 6);
        badgeLayout->addWidget(
            new KIconView(KIcons::named(QString::fromLatin1(icon), color), 18, color));
        auto *line = new QWidget;
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(badge, 0, Qt::AlignTop);
        const QString hint = kjson::str(step, "hint");
        layout->addWidget(
            formColumn({formLabel(kjson::str(step, "title"), 14, QFont::Bold, KTheme::kText),
                        hint.isEmpty() ? nullptr : formHint(hint)},
                       2),
            1);
        steps.append(line);
    }
    auto *flowBox =
        formPanel(formColumn(steps), kjson::str(*flow, "title"), QStringLiteral("list"));
    flowBox->setObjectName(QStringLiteral("request-flow"));
    return flowBox;
}
