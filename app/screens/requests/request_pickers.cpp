#include "screens/requests/request_pickers.h"

#include "l10n/s.h"
#include "ui/kit/date_picker.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace KRequestPickers {

QString dayText(QDate day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate dayOf(const QString &text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
}

QString shownDay(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("—");
    QString shown = text;
    return shown.replace(u'-', u'/');
}

QCoro::Task<std::optional<QString>> pickDay(QWidget *anyInWindow, QString current, int daysBack,
                                            int daysAhead, QDate fallback)
{
    const QDate today = QDate::currentDate();
    KDatePickerOptions options;
    const QDate parsed = dayOf(current);
    options.initial = parsed.isValid() ? parsed : fallback;
    options.minimum = today.addDays(-daysBack);
    options.maximum = today.addDays(daysAhead);
    const std::optional<KDatePick> pick = co_await KDatePicker::pick(anyInWindow, options);
    if (!pick || !pick->date.isValid())
        co_return std::nullopt;
    co_return dayText(pick->date);
}

QTime timeStart(const QString &text, int fallbackHour)
{
    const QStringList parts = text.split(u':');
    if (parts.size() < 2)
        return QTime(qBound(0, fallbackHour, 23), 0);
    bool hourOk = false;
    bool minuteOk = false;
    int hour = parts.at(0).trimmed().toInt(&hourOk);
    int minute = parts.at(1).trimmed().toInt(&minuteOk);
    if (!hourOk || hour < 0 || hour > 23)
        hour = fallbackHour;
    if (!minuteOk || minute < 0 || minute > 59)
        minute = 0;
    return QTime(qBound(0, hour, 23), minute);
}

QCoro::Task<std::optional<QString>> pickTime(QWidget *anyInWindow, QString current,
                                             int fallbackHour)
{
    QPointer<QWidget> context(anyInWindow);
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("time-picker"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL);
    auto *edit = new QTimeEdit(timeStart(current, fallbackHour));
    edit->setObjectName(QStringLiteral("time-picker-edit"));
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    column->addWidget(edit);
    auto *buttons = new QHBoxLayout;
    auto *cancel = new QPushButton(S::t(QStringLiteral("common_cancel")));
    cancel->setObjectName(QStringLiteral("time-picker-cancel"));
    auto *ok = new QPushButton(S::t(QStringLiteral("common_ok")));
    ok->setObjectName(QStringLiteral("time-picker-ok"));
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, box,
                     [box] { KOverlayHost::close(box, std::nullopt); });
    QObject::connect(ok, &QPushButton::clicked, box, [box, edit] {
        KOverlayHost::close(box, edit->time().toString(QStringLiteral("HH:mm")));
    });
    if (!context) {
        delete box;
        co_return std::nullopt;
    }
    KOverlayOptions options;
    options.objectName = QStringLiteral("time-picker-dialog");
    const std::optional<QVariant> result =
        co_await KOverlayHost::of(context)->showDialog(box, options);
    if (!result || !result->canConvert<QString>())
        co_return std::nullopt;
    co_return result->toString();
}

} // namespace KRequestPickers
