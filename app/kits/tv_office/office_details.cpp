// The tabs of the detail window's subjects and the information lists of actors and of the
// server room: each is made by the room and figure blocks (office_room_details.cpp,
// office_actor_details.cpp) over this build.
#include "kits/tv_office/office_details.h"

#include "kits/tv_office/office_modal.h"

using namespace office_world;

namespace ai_office {

// Turns the detail window's requests into its blocks and tabs. The free functions build single
// lines, the fixed order of four tabs and chart rows. The AiOfficeModalBuild methods hold no
// layout of their own: each takes a fresh input from the build with detailInputOf and hands it to
// the block function for that kind of subject. They are const, so a build can be asked for its
// tabs repeatedly.
AiOfficeBlock detailLine(const QString &text, std::optional<QRgb> colour)
{
    return AiOfficeModalBuild::_line(text, colour);
}

AiOfficeBlock detailDim(const QString &text)
{
    return AiOfficeModalBuild::_line(text, std::nullopt, true);
}

AiOfficeTabs detailFourTabs(AiOfficeBlocks summary, AiOfficeBlocks now, AiOfficeBlocks today,
                            AiOfficeBlocks details)
{
    AiOfficeTabs tabs;
    tabs.push_back({QStringLiteral("summary"), std::move(summary)});
    tabs.push_back({QStringLiteral("now"), std::move(now)});
    tabs.push_back({QStringLiteral("today"), std::move(today)});
    tabs.push_back({QStringLiteral("details"), std::move(details)});
    return tabs;
}

kjson::Value hourRow(const QList<int> &counts)
{
    kjson::Array row;
    for (int n : counts)
        row.emplace_back(n);
    return row;
}

AiOfficeTabs AiOfficeModalBuild::actorTabs(const OActor &subject) const
{
    // The tab function wants a shared pointer, but the subject arrives as a bare reference. The
    // build's own pointer is passed when it holds that very object, compared by address; otherwise
    // the tabs get a null pointer.
    return detailActorTabs(detailInputOf(*this),
                           actor && actor.get() == &subject ? actor : std::shared_ptr<OActor>());
}

AiOfficeTabs AiOfficeModalBuild::presenceRoomTabs(const ORoom &place) const
{
    return detailPresenceTabs(detailInputOf(*this), place);
}

AiOfficeTabs AiOfficeModalBuild::serverTabs(const ORoom &place) const
{
    return detailServerTabs(detailInputOf(*this), place);
}

AiOfficeTabs AiOfficeModalBuild::lobbyTabs(const ORoom &) const
{
    return detailLobbyTabs(detailInputOf(*this));
}

AiOfficeTabs AiOfficeModalBuild::hubTabs(const ORoom &place) const
{
    return detailHubTabs(detailInputOf(*this), place);
}

AiOfficeTabs AiOfficeModalBuild::roomTabs(const ORoom &place) const
{
    return detailProductTabs(detailInputOf(*this), place);
}

AiOfficeBlocks AiOfficeModalBuild::actorInfo(const OActor &subject) const
{
    return detailActorInfo(detailInputOf(*this), subject);
}

AiOfficeBlocks AiOfficeModalBuild::serverInfo(const ORoom &place) const
{
    // Only a missing answer falls back to the plain room information. An empty list is still an
    // answer and is shown as it is.
    std::optional<AiOfficeBlocks> info = detailServerInfo(detailInputOf(*this));
    return info ? *info : roomInfo(place);
}

} // namespace ai_office
