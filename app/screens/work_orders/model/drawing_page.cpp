/*
 * Reads the drawing block of a work-order row into value types, deriving on the way what a view
 * asks for: the 3D flag, the badge and whether the file opens. The hero and the items share one
 * type, so the hero can stand in for an empty list.
 */
#include "screens/work_orders/model/drawing_page.h"
#include "core/json_fields.h"

DrawingFile DrawingFile::fromJson(const kjson::Object &entry)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&DrawingFile::id, "id"),
                   kfield::integer(&DrawingFile::ticketId, "ticket_id"),
                   kfield::trimmed(&DrawingFile::name, "name"),
                   kfield::trimmed(&DrawingFile::file, "file"),
                   kfield::trimmed(&DrawingFile::kind, "kind"),
                   kfield::trimmed(&DrawingFile::thumbUrl, "thumb_url")};
    DrawingFile out = kfield::read<DrawingFile>(entry, kFields);
    out.entry = entry;
    out.ext = kjson::trimmed(entry, "ext");
    out.size = qMax<qint64>(0, kjson::integer(entry, "size"));
    // Relies on `kind` and `ext` being set above: kind "glb" gives the badge "3D", any other kind
    // with extension "pdf" gives "PDF".
    out.is3d = out.kind == u"glb" || out.kind == u"cad3d";
    out.badge = out.is3d ? QStringLiteral("3D") : out.ext.toUpper();
    out.openable = out.id >= 1 && out.ticketId >= 1;
    return out;
}

WorkOrderDrawing WorkOrderDrawing::fromJson(const kjson::Object &drawing)
{
    WorkOrderDrawing out;
    if (const kjson::Object *hero = kjson::obj(kjson::at(drawing, "hero")))
        out.hero = DrawingFile::fromJson(*hero);
    out.thumbUrl = kjson::trimmed(kjson::object(drawing, "thumb"), "thumb_url");
    // Taken as sent, not counted from `files`, so the two may differ.
    out.count = kjson::integer(drawing, "count");
    out.files.append(kfield::listOf<DrawingFile>(kjson::at(drawing, "items")));
    if (out.files.isEmpty() && out.hero)
        out.files.append(*out.hero);
    return out;
}
