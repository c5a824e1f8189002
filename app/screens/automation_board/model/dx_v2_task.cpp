/*
 * Turns the server's answer about one task into a `DxTaskLogPage`, and fetches that answer with a
 * GET carrying the task's name before passing it to the same reader.
 */
#include "screens/automation_board/model/dx_v2_task.h"

#include "core/api.h"
#include "core/config.h"
#include "screens/automation_board/model/dx_v2_data.h"
#include "screens/automation_board/model/endpoints.h"

namespace area::automation_board {

DxTaskLogPage DxTaskLogPage::fromJson(const kjson::Object &answer)
{
    DxTaskLogPage page;
    page.log = kjson::objects(kjson::at(answer, "log"));
    if (const kjson::Object *task = kjson::obj(kjson::at(answer, "task")))
        page.task = *task;
    return page;
}

// `name` is taken by value, so the coroutine owns its text for as long as it runs.
QCoro::Task<DxTaskLogPage> fetchDxTaskLog(QString name)
{
    kjson::Object query;
    query["parte"] = "task";
    query["name"] = kjson::jstr(name);
    const QString url = area::automation_board::endpoints::kDxV2Page.url();
    QCoro::Task<kjson::Object> call = KApi::instance().get(url, std::move(query));
    const kjson::Object answer = co_await std::move(call);
    co_return DxTaskLogPage::fromJson(answer);
}

} // namespace area::automation_board
