/*
 * Turns the answer about a business case's files into plain value types.
 * GyoumuCaseFilesPage::fromJson reads the flat list of files first, then walks the products and
 * has linked() resolve the ids named by each material and process against that list. Links are
 * stored as file values, not as pointers or indexes, so a product can be used without the page it
 * came from.
 */
#include "screens/work_orders/model/case_files_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace case_files_page {

/// The case files an entry's `file_ids` names, in its order.
QList<GyoumuCaseFile> linked(const QList<GyoumuCaseFile> &files, const kjson::Object &entry)
{
    QList<GyoumuCaseFile> out;
    const kjson::Array *ids = kjson::arr(kjson::at(entry, "file_ids"));
    if (!ids)
        return out;
    for (const kjson::Value &id : *ids) {
        const qint64 wanted = kjson::integer(&id);
        // An id that does not read as a whole number arrives as 0 and names no file. With files 7
        // and 9, `file_ids` of [7, 0, 9, 7] gives 7, 9, 7: a repeat in the entry is kept.
        if (wanted == 0)
            continue;
        for (const GyoumuCaseFile &file : files) {
            if (file.id == wanted) {
                out.append(file);
                // Stops at the first match, so two files sharing an id yield one link, not two.
                break;
            }
        }
    }
    return out;
}

} // namespace case_files_page

GyoumuCaseFile GyoumuCaseFile::fromJson(const kjson::Object &entry)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&GyoumuCaseFile::id, "id"),
                   kfield::integer(&GyoumuCaseFile::ticketId, "ticket_id"),
                   kfield::trimmed(&GyoumuCaseFile::file, "file"),
                   kfield::trimmed(&GyoumuCaseFile::kind, "kind"),
                   kfield::trimmed(&GyoumuCaseFile::ext, "ext"),
                   kfield::trimmed(&GyoumuCaseFile::openUrl, "open_url"),
                   kfield::trimmed(&GyoumuCaseFile::createdLabel, "created_label"),
                   kfield::trimmed(&GyoumuCaseFile::processLabel, "process_label")};
    GyoumuCaseFile file = kfield::read<GyoumuCaseFile>(entry, kFields);
    file.name = kjson::trimmed(entry, "name");
    if (file.name.isEmpty())
        file.name = file.file;
    file.size = qMax<qint64>(0, kjson::integer(entry, "size"));
    file.entry = entry;
    return file;
}

QString GyoumuCaseMaterial::title() const
{
    // When the label is blank the trim also takes off the two separating spaces: number "12" alone
    // gives "No.12".
    return ((no.isEmpty() ? QString() : QStringLiteral("No.") + no + QStringLiteral("  ")) + label)
        .trimmed();
}

GyoumuCaseFilesPage GyoumuCaseFilesPage::fromJson(const kjson::Object &answer)
{
    GyoumuCaseFilesPage page;
    const QList<kjson::Object> products = kjson::objects(answer, "products");
    page.shown = kjson::isTrue(answer, "ok") && !products.isEmpty();
    page.canEdit = kjson::isTrue(answer, "can_edit");
    page.webUrl = kjson::trimmed(answer, "web_url");
    // Must come before the loop over the products, because linked() finds only what is already in
    // `page.files`.
    page.files.append(kfield::listOf<GyoumuCaseFile>(kjson::at(answer, "files")));
    for (const kjson::Object &entry : products) {
        static constexpr auto kGyoumuCaseProductFields =
            std::tuple{kfield::integer(&GyoumuCaseProduct::productId, "product_id"),
                       kfield::trimmed(&GyoumuCaseProduct::productNo, "product_no"),
                       kfield::trimmed(&GyoumuCaseProduct::name, "name")};
        GyoumuCaseProduct product =
            kfield::read<GyoumuCaseProduct>(entry, kGyoumuCaseProductFields);
        // The braces fill GyoumuCaseMaterial by position, so they must follow the order of its
        // fields; two swapped texts would still compile.
        for (const kjson::Object &material : kjson::objects(entry, "materials"))
            product.materials.append(
                {kjson::integer(material, "id"), kjson::trimmed(material, "no"),
                 kjson::trimmed(material, "label"), kjson::trimmed(material, "drawing_no"),
                 case_files_page::linked(page.files, material)});
        for (const kjson::Object &process : kjson::objects(entry, "processes")) {
            // A missing `in_list`, or one of another kind such as 0 or null, leaves the process
            // listed.
            const kjson::Value *inList = kjson::at(process, "in_list");
            product.processes.append({kjson::trimmed(process, "key"),
                                      kjson::trimmed(process, "label"),
                                      kjson::integer(process, "minutes"),
                                      !(inList && inList->is_bool() && !inList->get_bool()),
                                      case_files_page::linked(page.files, process)});
        }
        page.products.append(std::move(product));
    }
    return page;
}
