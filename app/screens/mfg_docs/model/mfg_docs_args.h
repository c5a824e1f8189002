#pragma once

#include "nav/screen_args.h"

#include <QString>

#include <tuple>

// The typed arguments of one manufacturing document's page, which the documents list opens as a
// page or a side panel. Widget-free; callers make it with `kMakeScreen` (nav/screen_open.h).

/// What one manufacturing document's page (`MdDetailPage`) opens with: the document kind ("dn" for
/// a delivery note, "inv" for an invoice), its id and whether it shows as the wide window's side
/// panel. Value type.
struct MdDetailArgs {
    static constexpr const char *kScreen = "MdDetailPage";
    QString kind;
    qint64 id = 0;
    bool panel = false;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&MdDetailArgs::kind, "kind"),
                          kargs::caller(&MdDetailArgs::id, "id"),
                          kargs::caller(&MdDetailArgs::panel, "panel")};
    }
    [[nodiscard]] static MdDetailArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<MdDetailArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};
