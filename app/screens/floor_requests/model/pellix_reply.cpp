#include "screens/floor_requests/model/pellix_reply.h"

#include <QRegularExpression>

namespace area::floor_requests {

DadiPellixAction DadiPellixAction::fromJson(const kjson::Object &action)
{
    DadiPellixAction out;
    out.type = kjson::str(action, "type");
    out.kind = out.type.toLower();
    out.subject = kjson::str(action, "subject");
    out.description = kjson::str(action, "description");
    out.date = kjson::str(action, "date");
    out.attendanceType = kjson::str(action, "attendance_type");
    return out;
}

DadiPellixReply DadiPellixReply::read(const QString &reply)
{
    static const QRegularExpression block(QStringLiteral("```pellix-action\\s*([\\s\\S]*?)```"),
                                          QRegularExpression::CaseInsensitiveOption);
    DadiPellixReply out;
    const QRegularExpressionMatch match = block.match(reply);
    if (!match.hasMatch()) {
        out.text = reply.trimmed();
        return out;
    }
    out.text = (reply.left(match.capturedStart()) + reply.mid(match.capturedEnd())).trimmed();
    const std::optional<kjson::Value> parsed = kjson::parse(match.captured(1).trimmed().toUtf8());
    if (parsed && parsed->is_object())
        out.action = DadiPellixAction::fromJson(parsed->as_object());
    return out;
}

} // namespace area::floor_requests
