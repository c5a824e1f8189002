#include "screens/project_library/model/project_library_page.h"

namespace {

QList<QString> tagsOf(const kjson::Value *value)
{
    QList<QString> out;
    if (const kjson::Array *list = kjson::arr(value)) {
        for (const kjson::Value &tag : *list) {
            const QString text = kjson::str(&tag);
            if (!text.isEmpty())
                out.append(text);
        }
    }
    return out;
}

} // namespace

QString ProjectLibraryTexts::text(std::string_view key, const QString &fallback) const
{
    const QString name = QString::fromUtf8(key.data(), qsizetype(key.size()));
    const auto found = entries.constFind(name);
    if (found != entries.constEnd())
        return *found;
    return fallback.isEmpty() ? name : fallback;
}

ProjectLibraryTexts ProjectLibraryTexts::fromJson(const kjson::Object &page)
{
    ProjectLibraryTexts texts;
    if (const kjson::Object *map = kjson::obj(kjson::at(page, "t"))) {
        for (const auto &entry : *map) {
            if (!entry.value().is_string())
                continue;
            const QString text = kjson::str(&entry.value());
            if (!text.isEmpty())
                texts.entries.insert(
                    QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())), text);
        }
    }
    return texts;
}

ProjectLibraryPage ProjectLibraryPage::fromJson(const kjson::Object &answer)
{
    ProjectLibraryPage page;
    page.texts = ProjectLibraryTexts::fromJson(answer);
    page.newUrl = kjson::str(answer, "new_url");
    page.total = kjson::integer(kjson::at(answer, "total"));
    for (const kjson::Object &entry : kjson::objects(kjson::at(answer, "types")))
        page.types.append({kjson::str(entry, "key"), kjson::str(entry, "label")});
    for (const kjson::Object &project : kjson::objects(kjson::at(answer, "items"))) {
        ProjectLibraryCard card;
        card.id = kjson::integer(kjson::at(project, "id"));
        card.idText = kjson::str(project, "id");
        card.name = kjson::str(project, "name");
        card.description = kjson::str(project, "description");
        const kjson::Object has = kjson::object(kjson::at(project, "has"));
        card.has2d = kjson::isTrue(kjson::at(has, "2d"));
        card.has3d = kjson::isTrue(kjson::at(has, "3d"));
        card.hasPdf = kjson::isTrue(kjson::at(has, "pdf"));
        card.hasMaterialList = kjson::isTrue(kjson::at(has, "material_list"));
        card.tags = tagsOf(kjson::at(project, "tags"));
        card.fileCount = kjson::str(project, "file_count");
        card.partsCount = kjson::str(project, "parts_count");
        card.updatedAt = kjson::str(project, "updated_at");
        page.items.append(std::move(card));
    }
    return page;
}

ProjectLibraryFile ProjectLibraryFile::fromJson(const kjson::Object &file)
{
    ProjectLibraryFile out;
    out.id = kjson::integer(kjson::at(file, "id"));
    out.idText = kjson::str(file, "id");
    out.name = kjson::str(file, "name");
    out.type = kjson::str(file, "type");
    out.typeLabel = kjson::str(file, "type_label");
    out.sizeLabel = kjson::str(file, "size_label");
    out.createdLabel = kjson::str(file, "created_label");
    out.size = kjson::number(kjson::at(file, "size"));
    out.nativeFile = kjson::isTrue(kjson::at(file, "native_file"));
    out.url = kjson::str(file, "url");
    out.downloadUrl = kjson::str(file, "download_url");
    out.browserUrl = kjson::str(file, "browser_url");
    return out;
}

const ProjectLibraryFile *ProjectLibraryDetailPage::file(qint64 id) const
{
    for (const ProjectLibraryFile &f : files) {
        if (f.id == id)
            return &f;
    }
    return nullptr;
}

ProjectLibraryDetailPage ProjectLibraryDetailPage::fromJson(const kjson::Object &answer)
{
    ProjectLibraryDetailPage page;
    page.texts = ProjectLibraryTexts::fromJson(answer);
    const kjson::Object item = kjson::object(kjson::at(answer, "item"));
    page.item.name = kjson::str(item, "name");
    page.item.description = kjson::str(item, "description");
    page.item.tags = tagsOf(kjson::at(item, "tags"));
    page.item.budgetCost = kjson::number(kjson::at(item, "budget_cost"));
    page.item.budgetService = kjson::number(kjson::at(item, "budget_service_value"));
    page.item.expectedMinutes = kjson::number(kjson::at(item, "expected_time_minutes"));
    page.item.createdAt = kjson::str(item, "created_at");
    page.item.updatedAt = kjson::str(item, "updated_at");
    page.item.editUrl = kjson::str(item, "edit_url");
    for (const kjson::Object &file : kjson::objects(kjson::at(answer, "files")))
        page.files.append(ProjectLibraryFile::fromJson(file));
    for (const kjson::Object &part : kjson::objects(kjson::at(answer, "parts"))) {
        ProjectLibraryPart p;
        p.name = kjson::str(part, "name");
        p.sku = kjson::str(part, "sku");
        p.quantity = kjson::number(kjson::at(part, "quantity"));
        p.unit = kjson::str(part, "unit");
        p.unitPrice = kjson::number(kjson::at(part, "unit_price"));
        p.sizeSpec = kjson::str(part, "size_spec");
        p.cutSpec = kjson::str(part, "cut_spec");
        p.notes = kjson::str(part, "notes");
        page.parts.append(std::move(p));
    }
    return page;
}
