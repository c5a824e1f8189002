/*
 * Splits an assistant's reply into the text to show and the action it asks for. The block is cut
 * out of the text first and parsed as JSON afterwards, so a malformed block vanishes from view and
 * yields no action.
 */
#include "screens/floor_requests/model/pellix_reply.h"
#include "core/json_fields.h"

#include <QRegularExpression>

namespace area::floor_requests {

DadiPellixAction DadiPellixAction::fromJson(const kjson::Object &action)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DadiPellixAction::subject, "subject"),
                   kfield::text(&DadiPellixAction::description, "description"),
                   kfield::text(&DadiPellixAction::date, "date"),
                   kfield::text(&DadiPellixAction::attendanceType, "attendance_type")};
    DadiPellixAction out = kfield::read<DadiPellixAction>(action, kFields);
    out.type = kjson::str(action, "type");
    // Lower case lets "Bug" and "BUG" compare as "bug".
    out.kind = out.type.toLower();
    return out;
}

DadiPellixReply DadiPellixReply::read(const QString &reply)
{
    // The lazy match runs across line breaks up to the next closing fence, so a second block stays
    // in the visible text.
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
