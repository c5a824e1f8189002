/*
 * Reads three answers for the report panel: one report with its messages, a group with its
 * members, and a list of reports. ReportPanelPage, ReportPanelGroupAnswer and ReportPanelListPage
 * are the entries, and their fromJson builds the smaller records. The pieces meet in
 * ReportPanelMessage::author, which takes a set of agent ids, as agentUids gives it, and the
 * user's own id to tell who wrote a message. requireNumber checks `me` and the reporter's id ahead
 * of the reads that use them and throws KShapeError.
 */
#include "screens/reports/model/report_panel_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "core/json_shape.h"

#include <algorithm>

namespace report_panel_page {

// Fails the load when `key` is there, not null and no number.
void requireNumber(const kjson::Object &object, std::string_view key)
{
    const kjson::Value *value = kjson::at(object, key);
    // The exception names just the key. "me": "12" throws while "me": null passes, so a reader
    // still has to cope with no value.
    if (value && !value->is_null() && !value->is_number())
        throw KShapeError(std::string(key));
}

} // namespace report_panel_page

ReportPanelGroupMember ReportPanelGroupMember::fromJson(const kjson::Object &member)
{
    // `uid` feeds two members: the text as given and the number that is compared with a message's
    // userId. The fallback 0 marks a member with no usable number, which agentUids leaves out.
    static constexpr auto kFields =
        std::tuple{kfield::text(&ReportPanelGroupMember::uid, "uid"),
                   kfield::text(&ReportPanelGroupMember::name, "name"),
                   kfield::integer(&ReportPanelGroupMember::number, "uid").orElse(0)};
    ReportPanelGroupMember out = kfield::read<ReportPanelGroupMember>(member, kFields);
    out.agent = kjson::str(member, "kind") == u"agent";
    return out;
}

QSet<qint64> ReportPanelGroup::agentUids() const
{
    QSet<qint64> uids;
    for (const ReportPanelGroupMember &member : members) {
        if (member.agent && member.number > 0)
            uids.insert(member.number);
    }
    return uids;
}

ReportPanelGroup ReportPanelGroup::fromJson(const kjson::Object &group)
{
    static constexpr auto kFields =
        std::tuple{kfield::isTrue(&ReportPanelGroup::exists, "exists"),
                   kfield::isTrue(&ReportPanelGroup::canJoin, "can_join"),
                   kfield::isTrue(&ReportPanelGroup::isMember, "is_member"),
                   kfield::isTrue(&ReportPanelGroup::archived, "archived"),
                   kfield::trimmed(&ReportPanelGroup::deepLink, "deep_link"),
                   kfield::trimmed(&ReportPanelGroup::webUrl, "web_url"),
                   kfield::integer(&ReportPanelGroup::conversationId, "conversation_id")};
    ReportPanelGroup out = kfield::read<ReportPanelGroup>(group, kFields);
    out.members.append(kfield::listOf<ReportPanelGroupMember>(kjson::at(group, "members")));
    return out;
}

// The order of the tests settles overlaps: own messages first, then pellix, then agents, and
// person for the rest. A message with isBot and userId 43 is thus pellix, and the user's own
// message stays mine whatever its other marks.
ReportAuthorKind ReportPanelMessage::author(const QSet<qint64> &agentUids, qint64 myUid) const
{
    // myUid > 0 keeps an unknown own id from matching: with myUid 0, a message with userId 0 is
    // not taken for the user's.
    if (isMine || (myUid > 0 && myUid == userId))
        return ReportAuthorKind::mine;
    const QString kind = authorKind.toLower();
    const QString name = userName.trimmed().toLower();
    if (isPellix || kind == u"pellix" || userId == 43 || name == u"pellix")
        return ReportAuthorKind::pellix;
    // agentUids covers messages that carry no bot mark themselves: with 7 in the set, userId 7
    // gives agent even when isBot is false and the kind is empty.
    if (isBot || kind == u"agent" || kind == u"bot" || agentUids.contains(userId))
        return ReportAuthorKind::agent;
    return ReportAuthorKind::person;
}

ReportPanelMessage ReportPanelMessage::fromJson(const kjson::Object &message)
{
    // The fallback -1 for `user_id` lies outside the ids author() looks for: it is not 43, and as
    // it is not above 0 it is neither in agentUids nor equal to a usable myUid.
    static constexpr auto kFields =
        std::tuple{kfield::text(&ReportPanelMessage::userName, "user_name"),
                   kfield::text(&ReportPanelMessage::userPhoto, "user_photo"),
                   kfield::text(&ReportPanelMessage::authorKind, "author_kind"),
                   kfield::text(&ReportPanelMessage::at, "at"),
                   kfield::text(&ReportPanelMessage::text, "text"),
                   kfield::isTrue(&ReportPanelMessage::isMine, "is_mine"),
                   kfield::isTrue(&ReportPanelMessage::isPellix, "is_pellix"),
                   kfield::isTrue(&ReportPanelMessage::isBot, "is_bot"),
                   kfield::integer(&ReportPanelMessage::id, "id").numberOnly(),
                   kfield::integer(&ReportPanelMessage::userId, "user_id").orElse(-1)};
    ReportPanelMessage out = kfield::read<ReportPanelMessage>(message, kFields);
    out.card = reportCardOf(message);
    for (const kjson::Object &attachment : reportCardOtherAttachments(message))
        out.attachments.append(ReportAttachment::fromJson(attachment));
    return out;
}

ReportPanelPage ReportPanelPage::fromJson(const kjson::Object &answer)
{
    ReportPanelPage page;
    const kjson::Object report = kjson::object(answer, "report");
    const kjson::Object reporter = kjson::object(report, "reporter");
    // Checked before anything is filled. With no report the reporter is empty too and passes, so
    // the load goes on with `present` false.
    report_panel_page::requireNumber(reporter, "id");
    static constexpr auto kReportFields =
        std::tuple{kfield::text(&ReportPanelReport::subject, "subject"),
                   kfield::text(&ReportPanelReport::status, "status"),
                   kfield::text(&ReportPanelReport::statusLabel, "status_label"),
                   kfield::text(&ReportPanelReport::statusColor, "status_color"),
                   kfield::text(&ReportPanelReport::typeLabel, "type_label"),
                   kfield::text(&ReportPanelReport::createdAt, "created_at"),
                   kfield::text(&ReportPanelReport::openAge, "open_age"),
                   kfield::text(&ReportPanelReport::pageTitle, "page_title"),
                   kfield::text(&ReportPanelReport::contextLabel, "context_label"),
                   kfield::text(&ReportPanelReport::description, "description"),
                   kfield::text(&ReportPanelReport::releaseNote, "release_note"),
                   kfield::isTrue(&ReportPanelReport::awaiting, "is_awaiting"),
                   kfield::isTrue(&ReportPanelReport::completed, "is_completed")};
    static constexpr auto kResolvedFields =
        std::tuple{kfield::text(&ReportPanelReport::resolvedBy, "name"),
                   kfield::text(&ReportPanelReport::resolvedAt, "at")};
    static constexpr auto kReporterFields =
        std::tuple{kfield::integer(&ReportPanelReport::reporterId, "id").numberOnly()};
    page.report.present = !report.empty();
    // Three JSON objects fill the one record through separate tables that share no member, so no
    // fill overwrites another; `present` is in none of them.
    kfield::fill(report, kReportFields, page.report);
    kfield::fill(kjson::object(report, "resolved_by"), kResolvedFields, page.report);
    kfield::fill(reporter, kReporterFields, page.report);
    for (const kjson::Object &entry : kjson::objects(answer, "timeline")) {
        // Status moves and other kinds are dropped; the compare is exact, so "Comment" is dropped
        // too.
        if (kjson::str(entry, "kind") == u"comment")
            page.messages.append(ReportPanelMessage::fromJson(entry));
    }
    // Puts the messages in rising id order whatever the timeline's. Being stable, it keeps equal
    // ids as they came: ids 5, 3, 5 become 3, 5, 5 with the first 5 still ahead.
    std::stable_sort(
        page.messages.begin(), page.messages.end(),
        [](const ReportPanelMessage &a, const ReportPanelMessage &b) { return a.id < b.id; });
    return page;
}

// Tells no group from an empty one: a missing or non-map `group` gives nullopt, while {} gives a
// group with `exists` false.
std::optional<ReportPanelGroup> ReportPanelGroupAnswer::groupOf(const kjson::Object &answer)
{
    if (const kjson::Object *group = kjson::obj(kjson::at(answer, "group")))
        return ReportPanelGroup::fromJson(*group);
    return std::nullopt;
}

ReportPanelGroupAnswer ReportPanelGroupAnswer::fromJson(const kjson::Object &answer)
{
    report_panel_page::requireNumber(answer, "me");
    ReportPanelGroupAnswer out;
    out.me = kjson::wholeNumber(kjson::at(answer, "me"));
    out.group = groupOf(answer);
    return out;
}

QString reportListThumb(const kjson::Object &row)
{
    // The keys are tried in this order, and the first value that starts with "http" after trimming
    // wins. "/a.png" in thumb_url is passed over and photo_url is tried next; the prefix is
    // case-sensitive and also admits https.
    for (const char *key : {"thumb_url", "photo_url", "thumbnail", "image_url"}) {
        const QString value = kjson::trimmed(row, key);
        if (value.startsWith(QLatin1String("http")))
            return value;
    }
    return {};
}

ReportPanelRow ReportPanelRow::fromJson(const kjson::Object &row)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&ReportPanelRow::id, "id"),
                   kfield::text(&ReportPanelRow::subject, "subject"),
                   kfield::text(&ReportPanelRow::status, "status"),
                   kfield::text(&ReportPanelRow::statusLabel, "status_label"),
                   kfield::text(&ReportPanelRow::statusColor, "status_color"),
                   kfield::text(&ReportPanelRow::createdLabel, "created_label"),
                   kfield::isTrue(&ReportPanelRow::awaiting, "awaiting"),
                   kfield::isTrue(&ReportPanelRow::working, "working")};
    ReportPanelRow out = kfield::read<ReportPanelRow>(row, kFields);
    out.thumb = reportListThumb(row);
    const kjson::Value *canConfirm = kjson::at(row, "can_confirm");
    // True only for a literal false. A missing, null or 0 `can_confirm` is no refusal, so the flag
    // separates "refused" from "not said".
    out.confirmRefused = canConfirm && canConfirm->is_bool() && !canConfirm->as_bool();
    static constexpr auto kLastFields =
        std::tuple{kfield::isTrue(&ReportPanelRow::lastMine, "mine"),
                   kfield::text(&ReportPanelRow::lastWho, "who"),
                   kfield::text(&ReportPanelRow::lastAt, "at_label"),
                   kfield::text(&ReportPanelRow::lastPhoto, "photo"),
                   kfield::text(&ReportPanelRow::lastText, "text")};
    const kjson::Object last = kjson::object(row, "last");
    // Judged by the map having members, not by its text: {"text": ""} counts as a last message, a
    // missing `last` does not.
    out.hasLast = !last.empty();
    kfield::fill(last, kLastFields, out);
    return out;
}

ReportPanelListPage ReportPanelListPage::fromJson(const kjson::Object &answer)
{
    report_panel_page::requireNumber(answer, "me");
    ReportPanelListPage page;
    for (const kjson::Object &row : kjson::requireObjects<KShapeError>(answer, "items"))
        page.items.append(ReportPanelRow::fromJson(row));
    // A missing or null `me` passes the check above but is not copied, so page.me keeps its
    // default.
    if (const kjson::Value *me = kjson::at(answer, "me"); me && me->is_number())
        page.me = kjson::integer(me);
    if (const kjson::Object *counts = kjson::obj(kjson::at(answer, "counts"))) {
        for (const auto &entry : *counts)
            page.counts.insert(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                               kjson::integer(&entry.value()));
    }
    const kjson::Value *more = kjson::at(answer, "has_more");
    // Missing, null and 1 all read as no further page; as_bool is reached only for a boolean.
    page.hasMore = more && more->is_bool() && more->as_bool();
    return page;
}
