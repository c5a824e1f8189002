/*
 * Turns the server's JSON answers into value structs, one path for the library list and one for a
 * single project. Both paths read the answer's text map first and then copy the members one by
 * one, sharing the tag reader. Nothing here reports a bad answer: a member that does not read
 * leaves its field empty, zero, false or unset, and the screens work from that. The structs hold
 * their own strings, so the JSON can go once fromJson() has returned.
 */
#include "screens/project_library/model/project_library_page.h"
#include "core/json_fields.h"

namespace {

// Keeps the list's order and its duplicates and drops only entries with an empty text form: the
// list "steel", "", 12 gives "steel" and "12".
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
    // The length is passed along because a string_view need not end in a null character.
    const QString name = QString::fromUtf8(key.data(), qsizetype(key.size()));
    const auto found = entries.constFind(name);
    if (found != entries.constEnd())
        return *found;
    // Without an entry, text("sku") gives "sku" and text("sku", "Code") gives "Code", so a label
    // is not left blank for want of a text.
    return fallback.isEmpty() ? name : fallback;
}

ProjectLibraryTexts ProjectLibraryTexts::fromJson(const kjson::Object &page)
{
    ProjectLibraryTexts texts;
    if (const kjson::Object *map = kjson::obj(kjson::at(page, "t"))) {
        for (const auto &entry : *map) {
            // Tested before the conversion, since kjson::str would turn a number into its digits
            // and let it in as a text.
            if (!entry.value().is_string())
                continue;
            const QString text = kjson::str(&entry.value());
            // An empty text stored here would be found by text() and hide the caller's fallback.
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
        // Member pointers paired with JSON names, built once for the whole loop. "id" is read
        // twice, as a number for lookups and as text for names and requests, so a value that is no
        // whole number leaves id at 0 while idText can still hold it.
        static constexpr auto kProjectLibraryCardFields =
            std::tuple{kfield::integer(&ProjectLibraryCard::id, "id"),
                       kfield::text(&ProjectLibraryCard::idText, "id"),
                       kfield::text(&ProjectLibraryCard::name, "name"),
                       kfield::text(&ProjectLibraryCard::description, "description")};
        ProjectLibraryCard card =
            kfield::read<ProjectLibraryCard>(project, kProjectLibraryCardFields);
        const kjson::Object has = kjson::object(kjson::at(project, "has"));
        // Only a literal true counts: a 1 or the text "true" leaves the flag false.
        card.has2d = kjson::isTrue(kjson::at(has, "2d"));
        card.has3d = kjson::isTrue(kjson::at(has, "3d"));
        card.hasPdf = kjson::isTrue(kjson::at(has, "pdf"));
        card.hasMaterialList = kjson::isTrue(kjson::at(has, "material_list"));
        card.tags = tagsOf(kjson::at(project, "tags"));
        // The counts stay text, so a missing one is "" and can be told from a real 0.
        card.fileCount = kjson::str(project, "file_count");
        card.partsCount = kjson::str(project, "parts_count");
        card.updatedAt = kjson::str(project, "updated_at");
        page.items.append(std::move(card));
    }
    return page;
}

ProjectLibraryFile ProjectLibraryFile::fromJson(const kjson::Object &file)
{
    // numberOnly() leaves size unset when it arrives as a text such as "2048"; sizeLabel is a
    // separate member and does not depend on it.
    static constexpr auto kFields =
        std::tuple{kfield::integer(&ProjectLibraryFile::id, "id"),
                   kfield::text(&ProjectLibraryFile::idText, "id"),
                   kfield::text(&ProjectLibraryFile::name, "name"),
                   kfield::text(&ProjectLibraryFile::type, "type"),
                   kfield::text(&ProjectLibraryFile::typeLabel, "type_label"),
                   kfield::text(&ProjectLibraryFile::sizeLabel, "size_label"),
                   kfield::text(&ProjectLibraryFile::createdLabel, "created_label"),
                   kfield::maybeReal(&ProjectLibraryFile::size, "size").numberOnly(),
                   kfield::isTrue(&ProjectLibraryFile::nativeFile, "native_file"),
                   kfield::text(&ProjectLibraryFile::url, "url"),
                   kfield::text(&ProjectLibraryFile::downloadUrl, "download_url"),
                   kfield::text(&ProjectLibraryFile::browserUrl, "browser_url")};
    return kfield::read<ProjectLibraryFile>(file, kFields);
}

// Searches from the front, so the first of two files with the same id wins. The pointer leads into
// `files` and is good only until that list changes or the page is replaced. Files whose id did not
// read all carry 0, so callers should ask only for ids above 0.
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
    // These three stay unset when missing, which keeps "no figure" apart from a figure of 0.
    page.item.budgetCost = kjson::number(kjson::at(item, "budget_cost"));
    page.item.budgetService = kjson::number(kjson::at(item, "budget_service_value"));
    page.item.expectedMinutes = kjson::number(kjson::at(item, "expected_time_minutes"));
    page.item.createdAt = kjson::str(item, "created_at");
    page.item.updatedAt = kjson::str(item, "updated_at");
    page.item.editUrl = kjson::str(item, "edit_url");
    page.files.append(kfield::listOf<ProjectLibraryFile>(kjson::at(answer, "files")));
    for (const kjson::Object &part : kjson::objects(kjson::at(answer, "parts"))) {
        static constexpr auto kProjectLibraryPartFields =
            std::tuple{kfield::text(&ProjectLibraryPart::name, "name"),
                       kfield::text(&ProjectLibraryPart::sku, "sku"),
                       kfield::maybeReal(&ProjectLibraryPart::quantity, "quantity").numberOnly(),
                       kfield::text(&ProjectLibraryPart::unit, "unit"),
                       kfield::maybeReal(&ProjectLibraryPart::unitPrice, "unit_price").numberOnly(),
                       kfield::text(&ProjectLibraryPart::sizeSpec, "size_spec"),
                       kfield::text(&ProjectLibraryPart::cutSpec, "cut_spec"),
                       kfield::text(&ProjectLibraryPart::notes, "notes")};
        ProjectLibraryPart p = kfield::read<ProjectLibraryPart>(part, kProjectLibraryPartFields);
        page.parts.append(std::move(p));
    }
    return page;
}
