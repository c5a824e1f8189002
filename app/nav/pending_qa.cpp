// How the QA run opens the route entries of screens no area builds yet (part of
// `area::pending::registerArea`). An area that builds one of them moves its entry into its own
// `registerArea`.
#include "nav/pending_routes.h"

#include "nav/area_registry.h"

#include <utility>
#include <vector>

void kAddPendingQaEntries(KAreaRegistry &registry)
{
    // One entry a line, so that an area taking its entry changes one line.
    // clang-format off
    const std::vector<std::pair<const char *, KAreaRegistry::QaEntry>> entries = {
    };
    // clang-format on
    for (const auto &[key, entry] : entries)
        registry.addQaEntry(QString::fromLatin1(key), entry);
}
