// The knowledge graph's answers as JSON, any shape: the brains, the feed pages, and the graph,
// which reads or fails with `KShapeError` and never lays out more than its caps.
#include "kits/tv_ai/model/graph_page.h"
#include "core/json.h"
#include "core/json_shape.h"

#include <cstddef>
#include <cstdint>

using namespace ai_graph_data;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<kjson::Value> parsed = kjson::parse(bytes);
    if (!parsed)
        return 0;
    const kjson::Object *object = kjson::obj(&*parsed);
    if (!object)
        return 0;
    try {
        const GraphData graph = GraphData::fromJson(*object);
        if (graph.notes.size() > std::size_t(GraphData::kMaxNotes) ||
            graph.links.size() > std::size_t(GraphData::kMaxLinks) ||
            qsizetype(graph.notes.size()) > graph.sentNotes)
            __builtin_trap();
        // Once capped, every link joins two notes kept.
        if (graph.capped()) {
            for (const auto &[a, b] : graph.links) {
                if (a < 0 || b < 0 || a == b || std::size_t(a) >= graph.notes.size() ||
                    std::size_t(b) >= graph.notes.size())
                    __builtin_trap();
            }
        }
    } catch (const KShapeError &) {
    }
    try {
        const GraphBootPage boot = GraphBootPage::fromJson(*object);
        for (const GraphVault &vault : boot.vaults)
            (void)vault.text(QStringLiteral("name"));
    } catch (const KShapeError &) {
    }
    const GraphFeedPage feed = GraphFeedPage::fromJson(*object);
    if (feed.events) {
        for (const GraphEvent &event : *feed.events)
            (void)event.key();
    }
    return 0;
}
