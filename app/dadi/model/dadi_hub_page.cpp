#include "dadi/model/dadi_hub_page.h"

namespace area::dadi {

DadiShortcut DadiShortcut::fromJson(const kjson::Object &item)
{
    DadiShortcut out;
    out.label = kjson::str(item, "label");
    out.icon = kjson::str(item, "icon");
    out.accent = kjson::str(item, "accent");
    out.photo = kjson::str(item, "photo");
    out.image = kjson::str(item, "image");
    out.kind = kjson::str(item, "kind");
    out.metric = kjson::str(item, "metric");
    out.metricLabel = kjson::str(item, "metric_label");
    out.desc = kjson::str(item, "desc");
    out.role = kjson::str(item, "role");
    out.route = kjson::str(item, "route");
    out.url = kjson::str(item, "url");
    out.args = kjson::object(item, "args");
    if (out.kind == u"station") {
        bool ok = false;
        const qint64 n = out.metric.trimmed().toLongLong(&ok);
        out.hot = ok && n > 0;
    }
    return out;
}

DadiShelf DadiShelf::fromJson(const kjson::Object &shelf)
{
    return {kjson::str(shelf, "label"), kjson::str(shelf, "icon"),
            dadiRecords<DadiShortcut>(shelf, "items")};
}

DadiSection DadiSection::fromJson(const kjson::Object &section)
{
    return {kjson::str(section, "label"), kjson::str(section, "icon"),
            kjson::integer(section, "tone"), kjson::integer(section, "count"),
            dadiRecords<DadiShelf>(section, "shelves")};
}

DadiArea DadiArea::fromJson(const kjson::Object &area)
{
    return {kjson::str(area, "id"),          kjson::str(area, "label"),
            kjson::str(area, "icon"),        kjson::str(area, "accent"),
            kjson::str(area, "description"), kjson::isTrue(kjson::at(area, "mode")),
            kjson::integer(area, "count")};
}

DadiNotice DadiNotice::fromJson(const kjson::Object &notice)
{
    return {kjson::str(notice, "title"), kjson::str(notice, "body"), kjson::str(notice, "author"),
            kjson::str(notice, "date"), kjson::str(notice, "author_photo")};
}

DadiMuralEntry DadiMuralEntry::fromJson(const kjson::Object &entry)
{
    return {kjson::str(entry, "icon"), kjson::str(entry, "title"), kjson::str(entry, "body")};
}

const DadiArea *DadiHubPage::area(const QString &id) const
{
    for (const DadiArea &entry : areas) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

DadiHubPage DadiHubPage::fromJson(const kjson::Object &answer)
{
    return {kjson::str(answer, "title"), kjson::str(answer, "areas_title"),
            kjson::str(answer, "areas_intro"), dadiRecords<DadiArea>(answer, "areas")};
}

} // namespace area::dadi
