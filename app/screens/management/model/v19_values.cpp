#include "screens/management/model/v19_values.h"

#include "core/api_error.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"

#include <QStringList>

QColor v19color(const kjson::Value *value, QColor fallback)
{
    QString text = kjson::str(value);
    const qsizetype hash = text.indexOf(u'#');
    if (hash >= 0)
        text.remove(hash, 1);
    if (text.size() != 6)
        return fallback;
    bool ok = false;
    const uint rgb = text.toUInt(&ok, 16);
    // toUInt takes a sign or blanks; six hexadecimal digits alone are a colour.
    for (const QChar c : std::as_const(text)) {
        if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f'))
            return fallback;
    }
    if (!ok)
        return fallback;
    return QColor::fromRgb(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

QString v19err(std::exception_ptr error)
{
    return kFailureText(std::move(error));
}

QString V19Step::text() const
{
    return name.isEmpty() ? stageLabel : stageLabel + QStringLiteral(" · ") + name;
}

V19Step V19Step::fromJson(const kjson::Object &step)
{
    V19Step out;
    const QString status = kjson::str(step, "status");
    if (status == u"approved")
        out.state = V19StepState::Approved;
    else if (status == u"pending")
        out.state = V19StepState::Pending;
    else if (status == u"returned")
        out.state = V19StepState::Returned;
    out.stageLabel = kjson::str(step, "stage_label");
    out.name = kjson::str(step, "name");
    return out;
}

QString v19shiftMonth(const QString &ym, int delta, QDate today)
{
    int year = today.year();
    int month = today.month();
    const QStringList parts = ym.split(u'-');
    if (parts.size() == 2) {
        const auto digits = [](const QString &part) {
            if (part.isEmpty() || part.size() > 4)
                return false;
            for (const QChar c : part) {
                if (c < u'0' || c > u'9')
                    return false;
            }
            return true;
        };
        if (digits(parts[0]) && digits(parts[1])) {
            const int y = parts[0].toInt();
            const int m = parts[1].toInt();
            if (y >= 1 && m >= 1 && m <= 12) {
                year = y;
                month = m;
            }
        }
    }
    const int index = year * 12 + (month - 1) + delta;
    const int outYear = index / 12;
    const int outMonth = index % 12 + 1;
    return QString::number(outYear) + u'-' + QStringLiteral("%1").arg(outMonth, 2, 10, QChar(u'0'));
}
