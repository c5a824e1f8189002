#include "screens/automation_board/model/dx_v2_page.h"

#include "core/api.h"
#include "core/config.h"
#include "screens/automation_board/model/dx_v2_data.h"
#include "screens/automation_board/model/endpoints.h"

DxV2Page DxV2Page::fromJson(const kjson::Object &answer)
{
    DxV2Page page;
    page.raw = answer;
    if (const kjson::Object *t = kjson::obj(kjson::at(answer, "t")))
        page.texts = *t;
    page.generatedAt = dxInt(kjson::at(answer, "generated_at"));
    page.buildMs = dxInt(kjson::at(answer, "build_ms"));
    page.day0 = dxInt(kjson::at(answer, "day0"));
    return page;
}

QCoro::Task<DxV2Page> fetchDxV2Snapshot(bool withTexts)
{
    kjson::Object query;
    query["parte"] = "snapshot";
    if (withTexts)
        query["t"] = 1;
    const QString url = area::automation_board::endpoints::kDxV2Page.url();
    QCoro::Task<kjson::Object> call = KApi::instance().get(url, std::move(query));
    const kjson::Object answer = co_await std::move(call);
    co_return DxV2Page::fromJson(answer);
}
