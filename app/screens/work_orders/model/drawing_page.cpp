#include "screens/work_orders/model/drawing_page.h"

DrawingFile DrawingFile::fromJson(const kjson::Object &entry)
{
    DrawingFile out;
    out.entry = entry;
    out.id = kjson::integer(entry, "id");
    out.ticketId = kjson::integer(entry, "ticket_id");
    out.name = kjson::trimmed(entry, "name");
    out.file = kjson::trimmed(entry, "file");
    out.kind = kjson::trimmed(entry, "kind");
    out.ext = kjson::trimmed(entry, "ext");
    out.thumbUrl = kjson::trimmed(entry, "thumb_url");
    out.size = qMax<qint64>(0, kjson::integer(entry, "size"));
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
    out.count = kjson::integer(drawing, "count");
    for (const kjson::Object &item : kjson::objects(kjson::at(drawing, "items")))
        out.files.append(DrawingFile::fromJson(item));
    if (out.files.isEmpty() && out.hero)
        out.files.append(*out.hero);
    return out;
}
