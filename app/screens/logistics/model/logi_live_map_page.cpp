#include "screens/logistics/model/logi_live_map_page.h"

#include <cmath>

namespace area::logistics {

LogiLiveMapPage LogiLiveMapPage::fromJson(const kjson::Object &answer)
{
    LogiLiveMapPage page;
    page.texts = kjson::Labels::fromJson(kjson::at(answer, "t"));
    page.tiles = kjson::trimmed(kjson::at(answer, "tiles"));
    page.today = kjson::str(answer, "today");
    const std::optional<double> seconds = kjson::number(kjson::at(answer, "poll_seconds"));
    if (seconds && *seconds > 86'400)
        page.pollSeconds = 86'400;
    else if (seconds && *seconds >= 1)
        page.pollSeconds = int(std::trunc(*seconds));
    return page;
}

} // namespace area::logistics
