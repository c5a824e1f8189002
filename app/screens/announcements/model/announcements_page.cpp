/*
 * Turns the server's JSON for announcements into the values the screens show, and answers small
 * questions about them. AnnouncementsPage::fromJson takes the whole answer: flat fields first
 * through a table of members and keys, then the nested labels, filter captions, filter options and
 * items. Records and labels can also be parsed on their own through their fromJson methods. No
 * call keeps state for the next one; the static tables are constant.
 */
#include "screens/announcements/model/announcements_page.h"
#include "core/json_fields.h"

namespace announcements_page {

QList<AnnouncementBlock> blocksOf(const kjson::Object &record, std::string_view key)
{
    QList<AnnouncementBlock> blocks;
    // The values are placed by position, so type, url and text must keep the order in which
    // AnnouncementBlock takes them. The blocks stay in the order of the answer.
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
    // With 3 readers and an audience of 12 this gives "3/12".
    return QStringLiteral("%1/%2").arg(readers).arg(audience);
}

bool AnnouncementRecord::translated() const
{
    // An empty original means there is nothing to compare, so it doesn't count as a translation.
    // Title "Hello" with original "Hola" gives true; the same text in both gives false unless the
    // body differs. Blocks are not compared, so a record whose blocks alone differ gives false.
    return (!titleOriginal.isEmpty() && titleOriginal != title) ||
           (!bodyOriginal.isEmpty() && bodyOriginal != body);
}

AnnouncementRecord AnnouncementRecord::fromJson(const kjson::Object &record)
{
    // Each row ties a member to its JSON key. A new flat field needs a row here or it is not
    // filled from the answer.
    static constexpr auto kFields =
        std::tuple{kfield::integer(&AnnouncementRecord::id, "id"),
                   kfield::text(&AnnouncementRecord::title, "title"),
                   kfield::text(&AnnouncementRecord::titleOriginal, "title_original"),
                   kfield::text(&AnnouncementRecord::body, "body"),
                   kfield::text(&AnnouncementRecord::bodyOriginal, "body_original"),
                   kfield::text(&AnnouncementRecord::scopeLabel, "scope_label"),
                   kfield::text(&AnnouncementRecord::createdAt, "created_at"),
                   kfield::text(&AnnouncementRecord::expiresAt, "expires_at"),
                   kfield::text(&AnnouncementRecord::creator, "creator"),
                   kfield::text(&AnnouncementRecord::creatorPhoto, "creator_photo"),
                   kfield::integer(&AnnouncementRecord::readers, "readers"),
                   kfield::integer(&AnnouncementRecord::audience, "audience"),
                   kfield::text(&AnnouncementRecord::attachmentName, "attachment_name"),
                   kfield::text(&AnnouncementRecord::attachmentUrl, "attachment_url"),
                   kfield::integer(&AnnouncementRecord::attachmentSize, "attachment_size"),
                   kfield::isTrue(&AnnouncementRecord::attachmentIsImage, "attachment_is_image"),
                   kfield::isTrue(&AnnouncementRecord::nativeAttachment, "native_attachment"),
                   kfield::isTrue(&AnnouncementRecord::individual, "individual"),
                   kfield::isTrue(&AnnouncementRecord::readByMe, "read_by_me"),
                   kfield::isTrue(&AnnouncementRecord::translationPending, "translation_pending"),
                   kfield::text(&AnnouncementRecord::webUrl, "web_url")};
    // The read returns a whole new record, so it has to come before the block lists and reader
    // texts, which are added to that same record.
    AnnouncementRecord out = kfield::read<AnnouncementRecord>(record, kFields);
    out.blocks = announcements_page::blocksOf(record, "blocks");
    out.blocksOriginal = announcements_page::blocksOf(record, "blocks_original");
    // These four texts are kept a second time as raw JSON values under their server keys, next to
    // the strings read above.
    for (const std::string_view key :
         {std::string_view("title"), std::string_view("title_original"), std::string_view("body"),
          std::string_view("body_original")}) {
        // A key missing from the record gets no entry at all, so a missing text can be told apart
        // from one that came as an empty string.
        if (const kjson::Value *value = kjson::at(record, key))
            out.readerTexts[key] = *value;
    }
    return out;
}

AnnouncementLabels AnnouncementLabels::fromJson(const kjson::Object &labels)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&AnnouncementLabels::empty, "empty"),
                   kfield::text(&AnnouncementLabels::unread, "unread"),
                   kfield::text(&AnnouncementLabels::expires, "expires"),
                   kfield::text(&AnnouncementLabels::attachment, "attachment"),
                   kfield::text(&AnnouncementLabels::createdBy, "created_by"),
                   kfield::text(&AnnouncementLabels::readers, "readers")};
    return kfield::read<AnnouncementLabels>(labels, kFields);
}

bool AnnouncementsPage::translationPending() const
{
    // One waiting record is enough to make the whole page pending; a page with no items is not.
    for (const AnnouncementRecord &record : items) {
        if (record.translationPending)
            return true;
    }
    return false;
}

// The pointer leads into this page's own items, so it must not be used after the page is replaced
// or its items change. Gives null when no record has the id, and the first one if several share
// it.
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
    static constexpr auto kFields =
        std::tuple{kfield::text(&AnnouncementsPage::title, "title"),
                   kfield::text(&AnnouncementsPage::subtitle, "subtitle"),
                   kfield::isTrue(&AnnouncementsPage::isAdmin, "is_admin"),
                   kfield::text(&AnnouncementsPage::webUrl, "web_url"),
                   kfield::text(&AnnouncementsPage::read, "read")};
    AnnouncementsPage out = kfield::read<AnnouncementsPage>(answer, kFields);
    out.labels = AnnouncementLabels::fromJson(kjson::object(answer, "labels"));
    // The filters object uses the same keys at two levels: "scope" directly inside it is the list
    // of options, while "scope" inside its "labels" is the caption. These labels are also separate
    // from the top-level "labels" read just before.
    const kjson::Object filters = kjson::object(answer, "filters");
    const kjson::Object filterLabels = kjson::object(filters, "labels");
    out.searchLabel = kjson::str(filterLabels, "search");
    out.scopeLabel = kjson::str(filterLabels, "scope");
    out.readLabel = kjson::str(filterLabels, "read");
    out.scopes = announcements_page::optionsOf(filters, "scope");
    out.reads = announcements_page::optionsOf(filters, "read");
    out.items.append(kfield::listOf<AnnouncementRecord>(kjson::at(answer, "items")));
    return out;
}
