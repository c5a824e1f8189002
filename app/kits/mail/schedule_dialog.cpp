#include "kits/mail/schedule_dialog.h"

#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "ui/kit/flow_layout.h"
#include "ui/runtime/overlay_host.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <memory>

namespace schedule_dialog_detail {

QLabel *plain(const QString &text, const QColor &color, qreal pixels, QWidget *parent,
              QFont::Weight weight = QFont::Normal)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(qRound(pixels));
    font.setWeight(weight);
    label->setFont(font);
    QPalette ink = label->palette();
    ink.setColor(QPalette::WindowText, color);
    label->setPalette(ink);
    return label;
}

/// What the open dialog holds.
struct State {
    QDateTime selected;
    QPushButton *when = nullptr;
    QWidget *pickers = nullptr;
    QCalendarWidget *calendar = nullptr;
    QTimeEdit *clock = nullptr;

    void show() const { when->setText(velmail::longDate(selected)); }
};

} // namespace schedule_dialog_detail

namespace velmail {

QDateTime SchedulePresets::inOneHour(const QDateTime &now)
{
    return now.addSecs(3600);
}

QDateTime SchedulePresets::tomorrowAtEight(const QDateTime &now)
{
    return QDateTime(now.date().addDays(1), QTime(8, 0));
}

QDateTime SchedulePresets::mondayAtEight(const QDateTime &now)
{
    int days = (8 - now.date().dayOfWeek()) % 7;
    if (days == 0)
        days = 7;
    return QDateTime(now.date().addDays(days), QTime(8, 0));
}

bool SchedulePresets::acceptable(const QDateTime &time, const QDateTime &now)
{
    return time >= now.addSecs(30);
}

QString fmtWhen(const QDateTime &time)
{
    const QString language = L::app().code();
    return formatSkeleton(time, QStringLiteral("Md"), language) + QLatin1Char(' ') +
           formatSkeleton(time, QStringLiteral("Hm"), language);
}

QCoro::Task<std::optional<QDateTime>> showScheduleDialog(QWidget *context, QDateTime initial,
                                                         QString confirmLabel, QString title,
                                                         std::optional<QString> warning)
{
    using namespace schedule_dialog_detail;
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return std::nullopt;
    const L l = L::app();
    const Tokens tokens = currentTokens();
    const QDateTime now = QDateTime::currentDateTime();
    auto state = std::make_shared<State>();
    state->selected = initial;

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("velmail-schedule"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(22, 18, 16, 12);
    column->setSpacing(10);
    column->addWidget(plain(title, tokens.ink, 17, content, QFont::DemiBold));

    auto *presets = new QWidget(content);
    auto *flow = new KFlowLayout(presets, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char *key;
        const char *text;
        QDateTime at;
    } ready[] = {{"in1h", "app_sch_in1h", SchedulePresets::inOneHour(now)},
                 {"tomorrow8", "sch_tomorrow8", SchedulePresets::tomorrowAtEight(now)},
                 {"monday8", "app_sch_monday8", SchedulePresets::mondayAtEight(now)}};
    for (const auto &each : ready) {
        const QDateTime at = each.at;
        auto *chip = new KChip(
            l.t(QString::fromLatin1(each.text)), {},
            [state, at] {
                state->selected = at;
                state->show();
            },
            false, false, presets);
        chip->setObjectName(QStringLiteral("velmail-schedule-") + QString::fromLatin1(each.key));
        flow->addWidget(chip);
    }
    column->addWidget(presets);

    column->addWidget(plain(l.t(QStringLiteral("sch_datetime")), tokens.muted, 13, content));
    state->when =
        new QPushButton(icon(QStringLiteral("calendar"), tokens.accent), QString(), content);
    state->when->setObjectName(QStringLiteral("velmail-schedule-when"));
    state->when->setProperty("kind", "outlined");
    state->when->setMinimumHeight(40);
    state->when->setCursor(Qt::PointingHandCursor);
    state->show();
    column->addWidget(state->when);

    // The pickers: the day first, then the hour and minute.
    state->pickers = new QWidget(content);
    state->pickers->setObjectName(QStringLiteral("velmail-schedule-pickers"));
    auto *pickerColumn = new QVBoxLayout(state->pickers);
    pickerColumn->setContentsMargins(0, 0, 0, 0);
    state->calendar = new QCalendarWidget(state->pickers);
    state->calendar->setObjectName(QStringLiteral("velmail-schedule-date"));
    state->calendar->setMinimumDate(now.date());
    state->calendar->setMaximumDate(now.date().addDays(365));
    state->calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    pickerColumn->addWidget(state->calendar);
    auto *timeRow = new QHBoxLayout;
    state->clock = new QTimeEdit(state->pickers);
    state->clock->setObjectName(QStringLiteral("velmail-schedule-time"));
    state->clock->setDisplayFormat(QStringLiteral("HH:mm"));
    state->clock->setEnabled(false);
    timeRow->addWidget(state->clock, 1);
    auto *take = new QPushButton(l.t(QStringLiteral("ok")), state->pickers);
    take->setObjectName(QStringLiteral("velmail-schedule-time-ok"));
    take->setProperty("kind", "text");
    take->setEnabled(false);
    timeRow->addWidget(take);
    pickerColumn->addLayout(timeRow);
    state->pickers->hide();
    column->addWidget(state->pickers);
    QObject::connect(state->when, &QPushButton::clicked, content, [state, take] {
        const QDate start = state->selected.date() < QDate::currentDate() ? QDate::currentDate()
                                                                          : state->selected.date();
        state->calendar->setSelectedDate(start);
        state->clock->setEnabled(false);
        take->setEnabled(false);
        state->pickers->setVisible(!state->pickers->isVisible());
    });
    QObject::connect(state->calendar, &QCalendarWidget::clicked, content, [state, take] {
        state->clock->setTime(
            QTime(state->selected.time().hour(), state->selected.time().minute()));
        state->clock->setEnabled(true);
        take->setEnabled(true);
        state->clock->setFocus();
    });
    QObject::connect(take, &QPushButton::clicked, content, [state] {
        const QTime time = state->clock->time();
        state->selected =
            QDateTime(state->calendar->selectedDate(), QTime(time.hour(), time.minute()));
        state->pickers->hide();
        state->show();
    });

    if (warning) {
        auto *warn = new QWidget(content);
        warn->setObjectName(QStringLiteral("velmail-schedule-warning"));
        auto *warnRow = new QHBoxLayout(warn);
        warnRow->setContentsMargins(0, 0, 0, 0);
        warnRow->setSpacing(8);
        auto *mark = new QLabel(warn);
        mark->setPixmap(icon(QStringLiteral("alert"), palette::kNoticeInk).pixmap(18, 18));
        warnRow->addWidget(mark, 0, Qt::AlignTop);
        warnRow->addWidget(plain(*warning, palette::kNoticeInk, 12.5, warn), 1);
        column->addWidget(warn);
    }
    column->addWidget(plain(l.t(QStringLiteral("sch_limit_note")), tokens.muted, 12, content));

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *cancel = new QPushButton(l.t(QStringLiteral("cancel")), content);
    cancel->setObjectName(QStringLiteral("velmail-schedule-cancel"));
    cancel->setProperty("kind", "text");
    auto *ok = new QPushButton(confirmLabel, content);
    ok->setObjectName(QStringLiteral("velmail-schedule-ok"));
    ok->setProperty("kind", "text");
    actions->addWidget(cancel);
    actions->addWidget(ok);
    column->addLayout(actions);
    QObject::connect(cancel, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, QVariant()); });
    QObject::connect(ok, &QPushButton::clicked, content, [content, state] {
        if (!SchedulePresets::acceptable(state->selected, QDateTime::currentDateTime())) {
            toast(content, L::app().t(QStringLiteral("sch_future")), true);
            return;
        }
        KOverlayHost::close(content, state->selected);
    });

    KOverlayOptions options;
    options.maxWidth = 440;
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(content, options);
    const std::optional<QVariant> result = co_await std::move(shown);
    if (!result || !result->isValid())
        co_return std::nullopt;
    co_return result->toDateTime();
}

} // namespace velmail
