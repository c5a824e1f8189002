// The tabs of the detail window's subjects: rooms (the server room, the reception lobby, the
// task hub, product, game and presence rooms) and actors, and the information lists of actors
// and of the server room. For now each tab set has its tabs in order and shows the information
// list where it belongs; the contents of the other tabs are still to come.
#include "kits/tv_presentation/ai_office/office_modal.h"

using namespace office_world;

namespace ai_office {

namespace {

AiOfficeTabs plainTabs(const AiOfficeBlocks &info, const QStringList &withInfo)
{
    AiOfficeTabs tabs;
    for (const char *id : {"summary", "now", "today", "details"}) {
        const QString key = QString::fromLatin1(id);
        tabs.append({key, withInfo.contains(key) ? info : AiOfficeBlocks()});
    }
    return tabs;
}

} // namespace

AiOfficeTabs AiOfficeModalBuild::actorTabs(const OActor &subject) const
{
    const OV3Actor *record = OV3Layer::v3of(subject);
    const bool quiet =
        subject.kind == u"task" && record &&
        (record->kind == u"task" || record->kind == u"rclient" || record->kind == u"ratt");
    return plainTabs(info, quiet ? QStringList() : QStringList{QStringLiteral("now")});
}

AiOfficeTabs AiOfficeModalBuild::presenceRoomTabs(const ORoom &) const
{
    return plainTabs(info, {QStringLiteral("summary"), QStringLiteral("details")});
}

AiOfficeTabs AiOfficeModalBuild::serverTabs(const ORoom &) const
{
    return plainTabs(info, {QStringLiteral("now")});
}

AiOfficeTabs AiOfficeModalBuild::lobbyTabs(const ORoom &) const
{
    return plainTabs(info, {});
}

AiOfficeTabs AiOfficeModalBuild::hubTabs(const ORoom &) const
{
    return plainTabs(info, {});
}

AiOfficeTabs AiOfficeModalBuild::roomTabs(const ORoom &) const
{
    return plainTabs(info, {});
}

AiOfficeBlocks AiOfficeModalBuild::actorInfo(const OActor &) const
{
    return {};
}

AiOfficeBlocks AiOfficeModalBuild::serverInfo(const ORoom &place) const
{
    return roomInfo(place);
}

} // namespace ai_office
