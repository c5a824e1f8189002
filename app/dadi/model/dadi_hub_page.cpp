#include "dadi/model/dadi_hub_page.h"
#include "core/json_fields.h"

namespace area::dadi {

DadiShortcut DadiShortcut::fromJson(const kjson::Object &item)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DadiShortcut::label, "label"),
                   kfield::text(&DadiShortcut::icon, "icon"),
                   kfield::text(&DadiShortcut::accent, "accent"),
                   kfield::text(&DadiShortcut::photo, "photo"),
                   kfield::text(&DadiShortcut::image, "image"),
                   kfield::text(&DadiShortcut::kind, "kind"),
                   kfield::text(&DadiShortcut::metricLabel, "metric_label"),
                   kfield::text(&DadiShortcut::desc, "desc"),
                   kfield::text(&DadiShortcut::role, "role"),
                   kfield::text(&DadiShortcut::route, "route"),
                   kfield::text(&DadiShortcut::url, "url"),
                   kfield::map(&DadiShortcut::args, "args")};
    DadiShortcut out = kfield::read<DadiShortcut>(item, kFields);
    out.metric = kjson::str(item, "metric");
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
