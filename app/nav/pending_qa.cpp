// How the QA run opens the route entries of screens no area builds yet (part of
// `area::pending::registerArea`). An area that builds one of them moves its entry into its own
// `registerArea`.
#include "nav/pending_routes.h"

#include "nav/area_registry.h"

namespace pending_qa {

using Parts = QStringList;

void putText(kjson::Object &args, const char *key, const QString &value)
{
    args[key] = kjson::jstr(value);
}

std::optional<KQaOpen> dxFinance(const Parts &p)
{
    kjson::Object args;
    if (p.size() >= 2)
        putText(args, "fintab", p[1]);
    if (p.size() >= 3)
        putText(args, "costsub", p[2]);
    return KQaOpen::route(p[0], 0, std::move(args));
}

} // namespace pending_qa

void kAddPendingQaEntries(KAreaRegistry &registry)
{
    using namespace pending_qa;
    // One entry a line, so that an area taking its entry changes one line.
    // clang-format off
    const std::pair<const char *, KAreaRegistry::QaEntry> entries[] = {
        {"dx_finance", dxFinance},
    };
    // clang-format on
    for (const auto &[key, entry] : entries)
        registry.addQaEntry(QString::fromLatin1(key), entry);
}
