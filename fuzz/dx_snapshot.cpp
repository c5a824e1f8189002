// Any JSON read as a dashboard snapshot: the typed page, every reader over every value, the
// flow graph and the formats never fail, and the graph keeps its shape (the eight fixed nodes,
// the two fixed edges last, edges only between nodes that exist, no negative count).
#include "screens/automation_board/dx_v2_flow.h"
#include "screens/automation_board/model/dx_v2_data.h"
#include "screens/automation_board/model/dx_v2_page.h"

#include <cstddef>
#include <cstdint>

namespace {

void readAll(const kjson::Value &v, const DxFmt &f, int depth)
{
    (void)kjson::fullText(&v);
    (void)kjson::integerOrHex(&v);
    (void)kjson::flag(&v);
    (void)kjson::strictNum(&v);
    (void)dxNums(&v);
    (void)kjson::object(&v);
    (void)kjson::objects(&v);
    (void)f.n(kjson::strictNum(&v));
    (void)f.pct(kjson::strictNum(&v));
    (void)f.compactOf(kjson::strictNum(&v).value_or(0.0));
    const qint64 s = kjson::integerOrHex(&v);
    (void)f.dur(s);
    (void)f.ago(s);
    (void)f.when(s);
    (void)f.date(s);
    (void)dxClip(kjson::fullText(&v), 8);
    if (depth > 6)
        return;
    if (const kjson::Object *o = kjson::obj(&v)) {
        (void)area::automation_board::DxTaskRecord::fromJson(*o).pct(1'700'000'000);
        for (const auto &entry : *o)
            readAll(entry.value(), f, depth + 1);
    } else if (const kjson::Array *a = kjson::arr(&v)) {
        for (const kjson::Value &e : *a)
            readAll(e, f, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<kjson::Value> value = kjson::parse(bytes);
    if (!value)
        return 0;
    const DxText t(dxLang(kjson::fullText(kjson::at(*value, "lang"))),
                   kjson::object(kjson::at(*value, "t")));
    const DxFmt f(t.lang(), t);
    readAll(*value, f, 0);
    if (!value->is_object())
        return 0;
    const DxV2Page page = DxV2Page::fromJson(value->as_object());
    const DxFlow flow = DxFlow::build(page, t, DxRules(t));
    for (const char *key : {"src:people", "src:reports", "src:session", "q:wait", "q:run", "r:run",
                            "r:done", "r:fail"}) {
        if (!flow.node(QString::fromLatin1(key)))
            __builtin_trap();
    }
    if (flow.edges.size() < 2 || !flow.edges.last().fixed || flow.order.size() != flow.nodes.size())
        __builtin_trap();
    for (const DxEdge &e : flow.edges) {
        if (!flow.node(e.from) || !flow.node(e.to) || e.count < 0)
            __builtin_trap();
    }
    if (flow.height < 36 + 56 * 3)
        __builtin_trap();
    return 0;
}
