#pragma once

#include "sample_company.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QString>

#include <algorithm>

/// Sample months that move with today, so that a page opening on the current month finds the
/// company's data there: a month written in the data ("2024-05") is answered as many months
/// before `today`'s as it lies before the data's latest month (`writtenLatest`).
[[nodiscard]] inline QDate kSampleMonthNear(const QString &written, const QString &writtenLatest,
                                            QDate today = kSampleCompanyToday())
{
    const QDate month = QDate::fromString(written.left(7) + QStringLiteral("-01"), Qt::ISODate);
    const QDate latest = QDate::fromString(writtenLatest + QStringLiteral("-01"), Qt::ISODate);
    if (!month.isValid() || !latest.isValid())
        return {};
    const int back = (latest.year() - month.year()) * 12 + latest.month() - month.month();
    return QDate(today.year(), today.month(), 1).addMonths(-back);
}

/// `written` ("2024-05" or "2024-05-31") moved as `kSampleMonthNear` moves its month; a day
/// keeps its number, the month's last day where the month is shorter.
[[nodiscard]] inline QString kSampleDateNear(const QString &written, const QString &writtenLatest,
                                             QDate today = kSampleCompanyToday())
{
    const QDate month = kSampleMonthNear(written, writtenLatest, today);
    if (!month.isValid())
        return written;
    if (written.size() <= 7)
        return month.toString(QStringLiteral("yyyy-MM"));
    const int day = std::min(written.mid(8, 2).toInt(), month.daysInMonth());
    return QDate(month.year(), month.month(), std::max(day, 1)).toString(Qt::ISODate);
}

/// The month of the data that `kSampleMonthNear` answers as `asked` ("2026-12"): the inverse
/// move, for a request that names a month the page showed. An unreadable month stays as asked.
[[nodiscard]] inline QString kSampleMonthWritten(const QString &asked, const QString &writtenLatest,
                                                 QDate today = kSampleCompanyToday())
{
    const QDate month = QDate::fromString(asked.left(7) + QStringLiteral("-01"), Qt::ISODate);
    const QDate latest = QDate::fromString(writtenLatest + QStringLiteral("-01"), Qt::ISODate);
    if (!month.isValid() || !latest.isValid())
        return asked;
    const int back = (today.year() - month.year()) * 12 + today.month() - month.month();
    return latest.addMonths(-back).toString(QStringLiteral("yyyy-MM"));
}

/// The name of `day`'s weekday written as `written` writes one: in the same language and form
/// ("Quarta-feira", "Wednesday", "水曜日"; the short "Qua", "Wed", "水"), so that a board that
/// names today's weekday once names the day it is shown. A text that names no weekday stays.
[[nodiscard]] inline QString kSampleWeekdayLike(const QString &written, QDate day)
{
    // Monday first, as QDate::dayOfWeek counts.
    static const char *const kNames[][7] = {
        {"Segunda-feira", "Terça-feira", "Quarta-feira", "Quinta-feira", "Sexta-feira", "Sábado",
         "Domingo"},
        {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},
        {"月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日", "日曜日"},
        {"Seg", "Ter", "Qua", "Qui", "Sex", "Sáb", "Dom"},
        {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"},
        {"月", "火", "水", "木", "金", "土", "日"},
    };
    if (!day.isValid())
        return written;
    for (const auto &names : kNames) {
        for (const char *name : names) {
            if (written.compare(QString::fromUtf8(name), Qt::CaseInsensitive) != 0)
                continue;
            QString today = QString::fromUtf8(names[day.dayOfWeek() - 1]);
            return written == written.toUpper() ? today.toUpper() : today;
        }
    }
    return written;
}

/// A month as a board's title names it, in a board language ("pt", "jp" or "ja", "tl", else
/// English): "Janeiro 2027", "2027年1月", "Enero 2027", "January 2027".
[[nodiscard]] inline QString kSampleMonthTitle(QDate month, const QString &lang)
{
    static const char *const kNames[][12] = {
        {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto", "Setembro",
         "Outubro", "Novembro", "Dezembro"},
        {"Enero", "Pebrero", "Marso", "Abril", "Mayo", "Hunyo", "Hulyo", "Agosto", "Setyembre",
         "Oktubre", "Nobyembre", "Disyembre"},
        {"January", "February", "March", "April", "May", "June", "July", "August", "September",
         "October", "November", "December"},
    };
    if (!month.isValid())
        return {};
    if (lang == u"jp" || lang == u"ja")
        return QStringLiteral("%1年%2月").arg(month.year()).arg(month.month());
    const int table = lang == u"pt" ? 0 : lang == u"tl" ? 1 : 2;
    return QString::fromUtf8(kNames[table][month.month() - 1]) + u' ' +
           QString::number(month.year());
}

/// `value` with every text that is or begins with an ISO date ("2025-03-11",
/// "2025-03-11 14:00") moved `days` days, at any depth: a board written around one day, told
/// around another.
[[nodiscard]] inline QJsonValue kSampleShiftIsoDates(const QJsonValue &value, qint64 days)
{
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(kSampleShiftIsoDates(item, days));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out = value.toObject();
        for (auto it = out.begin(); it != out.end(); ++it)
            it.value() = kSampleShiftIsoDates(it.value(), days);
        return out;
    }
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}(?![0-9])"));
    const QString text = value.toString();
    const QRegularExpressionMatch match = iso.match(text);
    const QDate date =
        match.hasMatch() ? QDate::fromString(match.captured(0), Qt::ISODate) : QDate();
    if (!value.isString() || !date.isValid())
        return value;
    return date.addDays(days).toString(Qt::ISODate) + text.mid(10);
}

/// `body`, a page written on `written`, told on `today`: every day of this century
/// ("2025-04-28", "2025-04-28 06:00") moved as many days, every month alone ("2025-04",
/// "G-2025-04") as many months; other numbers ("DX-2612-01") stay.
[[nodiscard]] inline QByteArray kSampleMovedStamps(const QByteArray &body, QDate written,
                                                   QDate today)
{
    static const QRegularExpression stamp(
        QStringLiteral("(?<![0-9])(20\\d{2})-(\\d{2})(?:-(\\d{2}))?(?![0-9-])"));
    const qint64 days = written.daysTo(today);
    const int months = (today.year() - written.year()) * 12 + today.month() - written.month();
    const QString text = QString::fromUtf8(body);
    QString out;
    qsizetype at = 0;
    for (const QRegularExpressionMatch &m : stamp.globalMatch(text)) {
        out += text.mid(at, m.capturedStart() - at);
        at = m.capturedEnd();
        const QDate day = QDate::fromString(m.captured(0), Qt::ISODate);
        const QDate month(m.captured(1).toInt(), m.captured(2).toInt(), 1);
        if (m.capturedLength(3) > 0 && day.isValid())
            out += day.addDays(days).toString(Qt::ISODate);
        else if (m.capturedLength(3) == 0 && month.isValid())
            out += month.addMonths(months).toString(QStringLiteral("yyyy-MM"));
        else
            out += m.captured(0);
    }
    out += text.mid(at);
    return out.toUtf8();
}
