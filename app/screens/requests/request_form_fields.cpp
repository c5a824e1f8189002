// The views of the request form: heading, person card, notices, the inputs of each kind, the
// reason panel, the submit buttons, the recent requests and the approval flow.
#include "screens/requests/attendance_request_form.h"

#include "l10n/s.h"
#include "screens/requests/request_palette.h"
#include "screens/requests/request_pickers.h"
#include "screens/requests/request_views.h"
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

using namespace KRequestViews;
namespace P = KRequestPalette;

namespace {


kjson::Object mapOf(const kjson::Object &object, std::string_view key)
{
    const kjson::Object *inner = kjson::obj(kjson::at(object, key));
    return inner ? *inner : kjson::Object();
}

QList<kjson::Object> listOf(const kjson::Object &object, std::string_view key)
{
    QList<kjson::Object> out;
    if (const kjson::Array *items = kjson::arr(kjson::at(object, key))) {
        for (const kjson::Value &item : *items) {
            if (item.is_object())
                out.append(item.get_object());
        }
    }
    return out;
}

KKitLabel *label(const QString &text, qreal px, QFont::Weight weight, const QColor &color)
{
    auto *l = new KKitLabel(text, px, weight, color);
    l->setWordWrap(true);
    return l;
}

KKitLabel *grey(const QString &text, qreal px = 12.5)
{
    return label(text, px, QFont::Normal, KTheme::kHint);
}

QWidget *column(QList<QWidget *> children, int spacing = KTheme::kSpaceS)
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

QWidget *row(QList<QWidget *> children, int spacing = KTheme::kSpaceS)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *child : children) {
        if (child) {
            shareRow(child);
            layout->addWidget(child, 1);
        }
    }
    return box;
}

QWidget *panel(QWidget *child, const QString &title = {}, const QString &icon = {},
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

QFrame *divider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(P::kDivider.name()));
    return line;
}

/// A boxed area in one fill and border colour.
class Box final : public QWidget {
public:
    Box(QColor fill, QColor line, int radius) : m_fill(fill), m_line(line), m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(m_line.alpha() ? QPen(m_line, 1) : Qt::NoPen);
        p.setBrush(m_fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    }

private:
    QColor m_fill;
    QColor m_line;
    int m_radius;
};

/// A whole-row tap target whose children only show.
class TapRow final : public KTappable {
public:
    explicit TapRow(QWidget *content)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 6, 0, 6);
        layout->addWidget(content);
        for (QWidget *w : findChildren<QWidget *>())
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintFeedback(p);
    }
};


} // namespace

QWidget *AttendanceRequestFormScreen::heading()
{
    const KindLook look = kindLook(m_kind);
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
    const QString name = textOf(person, "name");
    QStringList second;
    for (const char *key : {"email", "code"}) {
        const QString value = textOf(person, key);
        if (!value.isEmpty())
            second.append(value);
    }
    QWidget *texts = column({label(name, 15, QFont::Bold, KTheme::kText),
                             second.isEmpty() ? nullptr : grey(second.join(QStringLiteral(" • ")))},
                            2);
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(KTheme::kSpaceM);
    layout->addWidget(avatar(textOf(person, "avatar"), initialOf(name), 46));
    layout->addWidget(texts, 1);
    const QString hint = pageText("self_hint");
    auto *card = new KCard(column({line, hint.isEmpty() ? nullptr : grey(hint)}));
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
    auto *box = new Box(P::kNoticeGround, P::kNoticeLine, 10);
    box->setObjectName(QStringLiteral("request-existing"));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM);
    layout->setSpacing(KTheme::kSpaceS);
    layout->addWidget(new KIconView(KIcons::named(QStringLiteral("info"), P::kAmber), 20, P::kAmber),
                      0, Qt::AlignTop);
    const QString status = textOf(*existing, "status_label");
    auto *open = new KOutlineButton(KIcons::named(QStringLiteral("open_in_new")),
                                    textOf(*existing, "cta"), false);
    open->setObjectName(QStringLiteral("request-existing-open"));
    const QString kind = textOf(*existing, "kind");
    const kjson::Value id = kjson::at(*existing, "id") ? *kjson::at(*existing, "id") : nullptr;
    connect(open, &QAbstractButton::clicked, this, [this, kind, id] { openDetail(kind, &id); });
    layout->addWidget(column({label(textOf(*existing, "message"), 14, QFont::Bold, KTheme::kText),
                              status.isEmpty() ? nullptr : label(status, 13, QFont::DemiBold, P::kAmber),
                              open}),
                      1);
    return box;
}

QWidget *AttendanceRequestFormScreen::segmented(
    const QList<std::pair<QString, QString>> &options, const QString &selected,
    const QColor &color, const QString &key, std::function<void(const QString &)> onChoose)
{
    auto *box = new Box(Qt::white, P::kSegmentLine, 10);
    box->setObjectName(key);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    for (qsizetype i = 0; i < options.size(); ++i) {
        const auto &[value, text] = options.at(i);
        if (i > 0) {
            auto *line = new QFrame;
            line->setFrameShape(QFrame::VLine);
            line->setStyleSheet(QStringLiteral("color: %1;").arg(P::kSegmentLine.name()));
            layout->addWidget(line);
        }
        const bool on = value == selected;
        auto *segment = new QPushButton(text);
        segment->setObjectName(key + QLatin1Char('-') + value);
        segment->setProperty("selected", on);
        segment->setMinimumHeight(38);
        shareRow(segment);
        segment->setStyleSheet(
            QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:9px;"
                           "font-weight:700;font-size:13px;}")
                .arg(on ? color.name() : QStringLiteral("#ffffff"),
                     on ? QStringLiteral("#ffffff") : P::kSlate.name()));
        connect(segment, &QPushButton::clicked, this, [onChoose, value] { onChoose(value); });
        layout->addWidget(segment, 1);
    }
    return box;
}

QWidget *AttendanceRequestFormScreen::dayField(const QString &text, const QString &day,
                                               DayField field, const QString &key)
{
    auto *button = styledButton(KRequestPickers::shownDay(day), QStringLiteral("calendar_today"),
                              Qt::white, KTheme::kText, P::kSegmentLine, key);
    button->setStyleSheet(button->styleSheet() +
                          QStringLiteral("QPushButton{text-align:left;font-weight:500;}"));
    connect(button, &QPushButton::clicked, this,
            [this, field, day] { pickDayFor(field, day); });
    return column({new KFieldLabel(text, true), button}, 4);
}

QWidget *AttendanceRequestFormScreen::timeField(const QString &text, const QString &time,
                                                bool clockIn, int fallbackHour)
{
    auto *button = styledButton(time.isEmpty() ? QStringLiteral("--:--") : time,
                              QStringLiteral("schedule"), Qt::white, KTheme::kText,
                              P::kSegmentLine,
                              clockIn ? QStringLiteral("request-time-in")
                                      : QStringLiteral("request-time-out"));
    connect(button, &QPushButton::clicked, this,
            [this, clockIn, time, fallbackHour] { pickTimeFor(clockIn, time, fallbackHour); });
    return column({new KFieldLabel(text), button}, 4);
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
        const QString value = textOf(item, "value");
        types->addItem(textOf(item, "label"), value);
        if (value == m_type && current < 0)
            current = types->count() - 1;
    }
    types->setCurrentIndex(current);
    connect(types, &QComboBox::activated, this,
            [this, types](int index) { chooseType(types->itemData(index).toString()); });
    first.append(types);
    if (!pageText("type_hint").isEmpty())
        first.append(grey(pageText("type_hint")));
    if (periodOffered()) {
        QList<std::pair<QString, QString>> periods;
        for (const kjson::Object &item : pageList("periods"))
            periods.append({textOf(item, "value"), textOf(item, "label")});
        first.append(new KFieldLabel(pageText("period_label")));
        first.append(segmented(periods, m_period, P::kRed, QStringLiteral("request-period"),
                               [this](const QString &v) { choosePeriod(v); }));
        if (!pageText("period_hint").isEmpty())
            first.append(grey(pageText("period_hint")));
    }
    if (rangeOffered()) {
        first.append(new KFieldLabel(textOf(dateMode, "label")));
        first.append(segmented({{QStringLiteral("single"), textOf(dateMode, "single")},
                                {QStringLiteral("range"), textOf(dateMode, "range")}},
                               m_range ? QStringLiteral("range") : QStringLiteral("single"),
                               P::kBlue, QStringLiteral("request-range"),
                               [this](const QString &v) { chooseRange(v == u"range"); }));
        if (!textOf(dateMode, "hint").isEmpty())
            first.append(grey(textOf(dateMode, "hint")));
    }
    if (rangeShown()) {
        first.append(row({dayField(textOf(dateMode, "start"), m_date, DayField::RangeStart,
                                   QStringLiteral("request-date-start")),
                          dayField(textOf(dateMode, "end"), m_endDate.isEmpty() ? m_date : m_endDate,
                                   DayField::RangeEnd, QStringLiteral("request-date-end"))}));
    } else {
        QString single = textOf(dateMode, "single_label");
        if (single.isEmpty())
            single = textOf(pageMap("labels"), "date");
        first.append(dayField(single, m_date, DayField::Day, QStringLiteral("request-date")));
    }
    QList<QWidget *> parts{panel(column(first))};
    if (m_type == u"paid_leave") {
        parts.append(paidLeavePanel());
    } else if (m_type == u"remote") {
        if (!pageText("remote_hint").isEmpty())
            parts.append(new KAlert(pageText("remote_hint"), P::kBlue,
                                    KIcons::named(QStringLiteral("home_work"), P::kBlue)));
    } else if (m_type == u"substitute_day") {
        const kjson::Object substitute = pageMap("substitute");
        parts.append(panel(column({dayField(textOf(substitute, "label"), m_substituteDate,
                                            DayField::Substitute,
                                            QStringLiteral("request-substitute-date")),
                                   textOf(substitute, "hint").isEmpty()
                                       ? nullptr
                                       : grey(textOf(substitute, "hint"))})));
    } else if (m_type == u"business_trip") {
        const kjson::Object trip = pageMap("trip");
        m_tripDestination->setPlaceholderText(textOf(trip, "destination_placeholder"));
        auto *distance = new QWidget;
        auto *distanceRow = new QHBoxLayout(distance);
        distanceRow->setContentsMargins(0, 0, 0, 0);
        m_tripDistance->setParent(distance);
        distanceRow->addWidget(m_tripDistance, 1);
        distanceRow->addWidget(grey(QStringLiteral("km"), 14));
        m_tripDestination->show();
        m_tripDistance->show();
        auto *highway = new QCheckBox(textOf(trip, "highway"));
        highway->setObjectName(QStringLiteral("request-trip-highway"));
        highway->setChecked(m_tripHighway);
        connect(highway, &QCheckBox::toggled, this, [this](bool on) { m_tripHighway = on; });
        auto *back = new QCheckBox(textOf(trip, "return"));
        back->setObjectName(QStringLiteral("request-trip-return"));
        back->setChecked(m_tripReturn);
        connect(back, &QCheckBox::toggled, this, [this](bool on) { m_tripReturn = on; });
        parts.append(panel(
            column({new KFieldLabel(textOf(trip, "destination"), false,
                                    textOf(trip, "destination_hint")),
                    m_tripDestination,
                    new KFieldLabel(textOf(trip, "distance"), false, textOf(trip, "distance_hint")),
                    distance, highway, back,
                    textOf(trip, "return_hint").isEmpty() ? nullptr : grey(textOf(trip, "return_hint"))}),
            textOf(trip, "title"), QStringLiteral("flight"), P::kCyan));
    }
    return column(parts, KTheme::kSpaceM);
}

QWidget *AttendanceRequestFormScreen::paidLeavePanel()
{
    const kjson::Object leave = pageMap("paid_leave");
    QList<QWidget *> parts;
    if (kjson::isTrue(kjson::at(leave, "has_balance"))) {
        auto *figures = new QWidget;
        auto *flow = new KFlowLayout(figures, 18, 8);
        for (const kjson::Object &item : listOf(leave, "balance")) {
            const bool strong = kjson::isTrue(kjson::at(item, "strong"));
            flow->addWidget(column({grey(textOf(item, "label"), 11.5),
                                    label(textOf(item, "value"), strong ? 19 : 16, QFont::Black,
                                          strong ? P::kGreen : P::kInk)},
                                   2));
        }
        parts.append(figures);
    } else if (!textOf(leave, "not_available").isEmpty()) {
        parts.append(new KAlert(textOf(leave, "not_available"), P::kAmber,
                                KIcons::named(QStringLiteral("info"), P::kAmber)));
    } else if (!textOf(leave, "unavailable").isEmpty()) {
        parts.append(new KAlert(textOf(leave, "unavailable"), P::kSlate,
                                KIcons::named(QStringLiteral("info"), P::kSlate)));
    }
    if (!textOf(leave, "next_grant").isEmpty())
        parts.append(grey(textOf(leave, "next_grant")));
    if (!kjson::isTrue(kjson::at(leave, "external"))) {
        parts.append(divider());
        parts.append(label(textOf(leave, "duration_title"), 14, QFont::Bold, KTheme::kText));
        if (!textOf(leave, "duration_hint").isEmpty())
            parts.append(grey(textOf(leave, "duration_hint")));
        auto *chips = new QWidget;
        chips->setObjectName(QStringLiteral("leave-durations"));
        auto *flow = new KFlowLayout(chips, 8, 8);
        int index = 0;
        for (const kjson::Object &item : listOf(leave, "durations")) {
            const kjson::Value *minutes = kjson::at(item, "minutes");
            const bool hasMinutes = minutes && !minutes->is_null();
            const bool selected =
                m_leaveMinutes == int(kjson::integer(minutes)) ||
                (m_leaveMinutes == 0 && kjson::isTrue(kjson::at(item, "full_day")));
            auto *chip = styledButton(textOf(item, "label"), selected ? QStringLiteral("check") : QString(),
                                    selected ? P::kGreen : QColor(Qt::white),
                                    selected ? QColor(Qt::white) : P::kSlate,
                                    selected ? P::kGreen : P::kSegmentLine,
                                    QStringLiteral("leave-duration-%1").arg(index++));
            chip->setMinimumHeight(34);
            chip->setProperty("selected", selected);
            chip->setProperty("minutes", hasMinutes ? QVariant(qint64(kjson::integer(minutes))) : QVariant());
            connect(chip, &QPushButton::clicked, this, [this, item] { chooseDuration(item); });
            flow->addWidget(chip);
        }
        parts.append(chips);
    }
    return panel(column(parts), textOf(leave, "balance_title"), QStringLiteral("beach_access"),
                 P::kGreen);
}

QWidget *AttendanceRequestFormScreen::correctionFields()
{
    const kjson::Object labels = pageMap("labels");
    const kjson::Object original = pageMap("original");
    const kjson::Object fieldLabels = pageMap("field_labels");
    const auto readOnly = [](const QString &text, const QString &value) {
        auto *box = new Box(P::kReadOnly, Qt::transparent, 8);
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(KTheme::kSpaceM, 10, KTheme::kSpaceM, 10);
        layout->addWidget(label(value.isEmpty() ? QStringLiteral("-") : value, 14,
                                QFont::Medium, KTheme::kText));
        return column({new KFieldLabel(text), box}, 4);
    };
    return panel(column(
        {dayField(textOf(labels, "date"), m_date, DayField::Day, QStringLiteral("request-date")),
         pageText("prefill_hint").isEmpty() ? nullptr : grey(pageText("prefill_hint")),
         row({readOnly(textOf(fieldLabels, "original_in"), textOf(original, "in")),
              readOnly(textOf(fieldLabels, "original_out"), textOf(original, "out"))}),
         row({timeField(textOf(fieldLabels, "requested_in"), m_reqIn, true, 8),
              timeField(textOf(fieldLabels, "requested_out"), m_reqOut, false, 17)})}));
}

QWidget *AttendanceRequestFormScreen::overtimeFields()
{
    const bool canCreate = m_page && kjson::isTrue(kjson::at(*m_page, "can_create"));
    const kjson::Object summary = pageMap("summary");
    QList<QWidget *> summaryParts;
    if (!textOf(summary, "hint").isEmpty())
        summaryParts.append(grey(textOf(summary, "hint"), 12));
    for (const kjson::Object &item : listOf(summary, "rows")) {
        const bool strong = kjson::isTrue(kjson::at(item, "strong"));
        auto *line = new QWidget;
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grey(textOf(item, "label")), 1);
        auto *value = label(textOf(item, "value"), strong ? 17 : 14, QFont::Black,
                            strong ? P::kOrange : P::kInk);
        value->setWordWrap(false);
        layout->addWidget(value);
        summaryParts.append(line);
    }
    QWidget *chip = nullptr;
    if (!textOf(summary, "status_label").isEmpty())
        chip = new KMetaChip(
            KMetaChipData{textOf(summary, "status_label"), {}, canCreate ? P::kGreen : P::kSlate});
    QList<QWidget *> parts{panel(column(summaryParts), textOf(summary, "title"),
                                 QStringLiteral("fact_check"), std::nullopt, chip)};
    if (!canCreate && !pageText("blocked_message").isEmpty())
        parts.append(new KAlert(pageText("blocked_message"), P::kBlue,
                                KIcons::named(QStringLiteral("info"), P::kBlue)));
    parts.append(panel(dayField(textOf(pageMap("labels"), "date"), m_date, DayField::Day,
                                QStringLiteral("request-date"))));
    const QList<kjson::Object> suggestions = pageList("suggestions");
    if (!suggestions.isEmpty()) {
        QList<QWidget *> lines;
        if (!pageText("suggestions_hint").isEmpty())
            lines.append(grey(pageText("suggestions_hint")));
        int index = 0;
        for (const kjson::Object &item : suggestions) {
            auto *content = new QWidget;
            auto *layout = new QHBoxLayout(content);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(new KIconView(KIcons::named(QStringLiteral("calendar_today"), P::kAmber),
                                            18, P::kAmber));
            layout->addWidget(column({label(textOf(item, "label"), 14, QFont::Bold, KTheme::kText),
                                      grey(textOf(item, "period"))},
                                     2),
                              1);
            layout->addWidget(label(kMinutes(int(kjson::integer(kjson::at(item, "minutes")))), 14,
                                    QFont::Bold, P::kOrange));
            auto *tap = new TapRow(content);
            tap->setObjectName(QStringLiteral("overtime-suggestion-%1").arg(index++));
            connect(tap, &QAbstractButton::clicked, this, [this, item] { chooseSuggestion(item); });
            lines.append(tap);
        }
        parts.append(panel(column(lines, 2), pageText("suggestions_title"),
                           QStringLiteral("lightbulb"), P::kAmber));
    }
    return column(parts, KTheme::kSpaceM);
}

QWidget *AttendanceRequestFormScreen::reasonPanel()
{
    const kjson::Object labels = pageMap("labels");
    QList<QWidget *> parts;
    parts.append(new KFieldLabel(textOf(labels, "reason"), true, pageText("reason_hint")));
    const QList<kjson::Object> presets = pageList("presets");
    if (!presets.isEmpty()) {
        auto *box = new QWidget;
        box->setObjectName(QStringLiteral("request-presets"));
        auto *flow = new KFlowLayout(box, 8, 8);
        int index = 0;
        for (const kjson::Object &preset : presets) {
            auto *button = styledButton(textOf(preset, "label"), {}, Qt::white, P::kSlate,
                                      P::kSegmentLine, QStringLiteral("request-preset-%1").arg(index++));
            connect(button, &QPushButton::clicked, this, [this, preset] { applyPreset(preset); });
            flow->addWidget(button);
        }
        parts.append(box);
    }
    m_reason->setPlaceholderText(pageText("reason_placeholder"));
    m_reason->show();
    parts.append(m_reason);
    if (!pageText("presets_hint").isEmpty())
        parts.append(grey(pageText("presets_hint")));
    if (m_kind == u"overtime") {
        const kjson::Object field = pageMap("authorized_by");
        parts.append(new KFieldLabel(textOf(field, "label"), false, textOf(field, "hint")));
        m_authorizedBy->setPlaceholderText(textOf(field, "placeholder"));
        m_authorizedBy->show();
        parts.append(m_authorizedBy);
    }
    parts.append(new KFieldLabel(textOf(labels, "comment")));
    m_comment->show();
    parts.append(m_comment);
    return panel(column(parts));
}

QWidget *AttendanceRequestFormScreen::submitButtons()
{
    const bool overtime = m_kind == u"overtime";
    const kjson::Object early = overtime ? pageMap("early") : kjson::Object();
    const kjson::Object labels = pageMap("labels");
    const qint64 withMinutes = kjson::integer(kjson::at(early, "with_minutes"));
    const qint64 onlyMinutes = kjson::integer(kjson::at(early, "only_minutes"));
    const bool onlyAvailable = kjson::isTrue(kjson::at(early, "only_available"));
    const bool plainAllowed = !overtime || (m_page && kjson::isTrue(kjson::at(*m_page, "can_create")));
    const QString earlyLabel = textOf(early, "label");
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
    if ((withMinutes > 0 || onlyAvailable) && !textOf(early, "hint").isEmpty())
        parts.append(new KAlert(textOf(early, "hint"), P::kAmber,
                                KIcons::named(QStringLiteral("wb_sunny"), P::kAmber)));
    if (withMinutes > 0 && plainAllowed) {
        auto *withEarly = styledButton(earlyLabel + QStringLiteral(" · ") + kMinutes(int(withMinutes)),
                                     QStringLiteral("wb_sunny"), Qt::white, P::kAmber, P::kAmber,
                                     QStringLiteral("zangyo-submit-early"));
        QString normalText = textOf(early, "normal_label");
        if (normalText.isEmpty())
            normalText = textOf(labels, "submit");
        auto *normal = styledButton(normalText, QStringLiteral("send"), KTheme::kPrimary, Qt::white,
                                  KTheme::kPrimary, QStringLiteral("zangyo-submit-normal"));
        QWidget *early = make(withEarly, true, false, false, true);
        QWidget *plain = make(normal, true, true, false, false);
        // Side by side where both labels fit, one above the other in a narrow window.
        parts.append(width() >= KTheme::kBreakpointMedium ? row({early, plain}) : column({early, plain}));
    } else {
        auto *plain = styledButton(textOf(labels, "submit"), QStringLiteral("send"), KTheme::kPrimary,
                                 Qt::white, KTheme::kPrimary, QStringLiteral("request-submit"));
        parts.append(make(plain, plainAllowed, true, false, false));
        if (onlyAvailable && onlyMinutes > 0) {
            auto *only = styledButton(earlyLabel + QStringLiteral(" · ") + kMinutes(int(onlyMinutes)),
                                    QStringLiteral("wb_sunny"), P::kAmber, Qt::white, P::kAmber,
                                    QStringLiteral("zangyo-submit-early-only"));
            only->setIcon(KIcons::named(QStringLiteral("wb_sunny"), Qt::white));
            parts.append(make(only, true, false, true, true));
        }
        const kjson::Object existing = mapOf(early, "existing");
        if (!existing.empty())
            parts.append(new KAlert(earlyLabel + QStringLiteral(" · ") +
                                        kMinutes(int(kjson::integer(kjson::at(existing, "minutes")))) +
                                        QStringLiteral(" — ") + textOf(existing, "status_label"),
                                    P::kAmber, KIcons::named(QStringLiteral("wb_sunny"), P::kAmber)));
    }
    auto *box = column(parts);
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
        rows.append(grey(pageText("recent_empty"), 13));
    int index = 0;
    for (const kjson::Object &item : recent) {
        if (index > 0)
            rows.append(divider());
        auto *content = new QWidget;
        auto *layout = new QHBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        const QString sub = textOf(item, "sub");
        layout->addWidget(column({label(textOf(item, "title"), 14, QFont::DemiBold, KTheme::kText),
                                  sub.isEmpty() ? nullptr : grey(sub)},
                                 2),
                          1);
        layout->addWidget(statusPill(textOf(item, "status"), textOf(item, "status_label")));
        auto *tap = new TapRow(content);
        tap->setObjectName(QStringLiteral("request-recent-%1").arg(index++));
        const QString kind = textOf(item, "kind");
        const kjson::Value id = kjson::at(item, "id") ? *kjson::at(item, "id") : nullptr;
        connect(tap, &QAbstractButton::clicked, this, [this, kind, id] { openDetail(kind, &id); });
        rows.append(tap);
    }
    auto *recentBox = panel(column(rows, 2), title, QStringLiteral("history"));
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
        {"check", P::kGreen}, {"send", P::kOrange}, {"person_search", P::kSlate}};
    QList<QWidget *> steps;
    int index = 0;
    for (const kjson::Object &step : listOf(*flow, "steps")) {
        const auto &[icon, color] = kBadges[index++ % 3];
        auto *badge = new Box(QColor(color.red(), color.green(), color.blue(), 31), Qt::transparent, 15);
        badge->setFixedSize(30, 30);
        auto *badgeLayout = new QVBoxLayout(badge);
        badgeLayout->setContentsMargins(6, 6, 6, 6);
        badgeLayout->addWidget(new KIconView(KIcons::named(QString::fromLatin1(icon), color), 18, color));
        auto *line = new QWidget;
        auto *layout = new QHBoxLayout(line);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(badge, 0, Qt::AlignTop);
        const QString hint = textOf(step, "hint");
        layout->addWidget(column({label(textOf(step, "title"), 14, QFont::Bold, KTheme::kText),
                                  hint.isEmpty() ? nullptr : grey(hint)},
                                 2),
                          1);
        steps.append(line);
    }
    auto *flowBox = panel(column(steps), textOf(*flow, "title"), QStringLiteral("list"));
    flowBox->setObjectName(QStringLiteral("request-flow"));
    return flowBox;
}
