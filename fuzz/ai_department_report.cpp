// The departments' report of the AI usage dashboard over any answer: the input is read as
// JSON ({"rows": […], "labor": {…}, "range": {…}}, any of them missing or mistyped) and built.
// It never fails, and for non-negative totals every rate and the coverage stay within 0–100.
#include "screens/finance/model/ai_department_report.h"
#include "core/json.h"
#include "core/json_read.h"
#include "screens/finance/model/dashboard_values.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void checkRate(const kjson::Object &entry)
{
    const kjson::Value *rate = kjson::at(entry, "rate");
    if (!rate || !rate->is_int64())
        std::abort();
    const qint64 value = rate->get_int64();
    if (kjson::real(kjson::at(entry, "total")) >= 0 && (value < 0 || value > 100))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    boost::system::error_code ec;
    const kjson::Value input = boost::json::parse(
        boost::json::string_view(reinterpret_cast<const char *>(data), size), ec);
    if (ec || !input.is_object())
        return 0;
    const kjson::Object &answer = input.get_object();
    const kjson::Object report = area::finance::buildAiDepartmentReport(
        kjson::objects(kjson::at(answer, "rows")), kjson::object(kjson::at(answer, "labor")),
        area::finance::AiPeriod::fromJson(kjson::object(kjson::at(answer, "range"))));
    for (const kjson::Object &department : kjson::objects(kjson::at(report, "departments"))) {
        checkRate(department);
        for (const kjson::Object &page : kjson::objects(kjson::at(department, "pages")))
            checkRate(page);
    }
    const kjson::Object totals = kjson::object(kjson::at(report, "totals"));
    const kjson::Value *coverage = kjson::at(totals, "coverage");
    if (!coverage || !coverage->is_int64() || coverage->get_int64() < 0 ||
        coverage->get_int64() > 100)
        std::abort();
    return 0;
}
