#include "screens/announcements/model/announcements_page.h"

namespace announcements_page {

QList<AnnouncementBlock> blocksOf(const kjson::Object &record, std::string_view key)
{
    QList<AnnouncementBlock> blocks;
    for (const kjson::Object &block : kjson::objects(record, key))
        blocks.append(
            {kjson::str(block, "type"), kjson::str(block, "url"), kjson::str(block, "text")});
    return blocks;
}

QList<AnnouncementFilterOption> optionsOf(const kjson::Object &filters, std::string_view key)
{
    QList<AnnouncementFilterOption> options;
    for (const kjson::Object &entry : kjson::objects(filters, key))
        options.append({kjson::str(entry, "value"), kjson::str(entry, "label")});
    return options;
}

} // namespace announcements_page

QString AnnouncementRecord::readersLine() const
{
    return QStringLiteral("%1/%2").arg(readers).arg(audience);
}

bool AnnouncementRecord::translated() const
{
    return (!titleOriginal.isEmpty() && titleOriginal != title) ||
           (!bodyOriginal.isEmpty() && bodyOriginal != body);
}

AnnouncementRecord AnnouncementRecord::fromJson(const kjson::Object &record)
{
    AnnouncementRecord out;
    out.id = kjson::integer(record, "id");
    out.title = kjson::str(record, "title");
    out.titleOriginal = kjson::str(record, "title_original");
    out.body = kjson::str(record, "body");
    out.bodyOriginal = kjson::str(record, "body_original");
    out.blocks = announcements_page::blocksOf(record, "blocks");
    out.blocksOriginal = announcements_page::blocksOf(record, "blocks_original");
    out.scopeLabel = kjson::str(record, "scope_label");
    out.createdAt = kjson::str(record, "created_at");
    out.expiresAt = kjson::str(record, "expires_at");
    out.creator = kjson::str(record, "creator");
    out.creatorPhoto = kjson::str(record, "creator_photo");
    out.readers = kjson::integer(record, "readers");
    out.audience = kjson::integer(record, "audience");
    out.attachmentName = kjson::str(record, "attachment_name");
    out.attachmentUrl = kjson::str(record, "attachment_url");
    out.attachmentSize = kjson::integer(record, "attachment_size");
    out.attachmentIsImage = kjson::isTrue(kjson::at(record, "attachment_is_image"));
    out.nativeAttachment = kjson::isTrue(kjson::at(record, "native_attachment"));
    out.individual = kjson::isTrue(kjson::at(record, "individual"));
    out.readByMe = kjson::isTrue(kjson::at(record, "read_by_me"));
    out.translationPending = kjson::isTrue(kjson::at(record, "translation_pending"));
    out.webUrl = kjson::str(record, "web_url");
    for (const std::string_view key :
         {std::string_view("title"), std::string_view("title_original"), std::string_view("body"),
          std::string_view("body_original")}) {
        if (const kjson::Value *value = kjson::at(record, key))
            out.readerTexts[key] = *value;
    }
    return out;
}

AnnouncementLabels AnnouncementLabels::fromJson(const kjson::Object &labels)
{
    AnnouncementLabels out;
    out.empty = kjson::str(labels, "empty");
    out.unread = kjson::str(labels, "unread");
    out.expires = kjson::str(labels, "expires");
    out.attachment = kjson::str(labels, "attachment");
    out.createdBy = kjson::str(labels, "created_by");
    out.readers = kjson::str(labels, "readers");
    return out;
}

bool AnnouncementsPage::translationPending() const
{
    for (const AnnouncementRecord &record : items) {
        if (record.translationPending)
            return true;
    }
    return false;
}

const AnnouncementRecord *AnnouncementsPage::find(qint64 id) const
{
    for (const AnnouncementRecord &record : items) {
        if (record.id == id)
            return &record;
    }
    return nullptr;
}

AnnouncementsPage AnnouncementsPage::fromJson(const kjson::Object &answer)
{
    AnnouncementsPage out;
    out.title = kjson::str(answer, "title");
    out.subtitle = kjson::str(answer, "subtitle");
    out.isAdmin = kjson::isTrue(kjson::at(answer, "is_admin"));
    out.webUrl = kjson::str(answer, "web_url");
    out.read = kjson::str(answer, "read");
    out.labels = AnnouncementLabels::fromJson(kjson::object(answer, "labels"));
    const kjson::Object filters = kjson::object(answer, "filters");
    const kjson::Object filterLabels = kjson::object(filters, "labels");
    out.searchLabel = kjson::str(filterLabels, "search");
    out.scopeLabel = kjson::str(filterLabels, "scope");
    out.readLabel = kjson::str(filterLabels, "read");
    out.scopes = announcements_page::optionsOf(filters, "scope");
    out.reads = announcements_page::optionsOf(filters, "read");
    for (const kjson::Object &record : kjson::objects(answer, "items"))
        out.items.append(AnnouncementRecord::fromJson(record));
    return out;
}
