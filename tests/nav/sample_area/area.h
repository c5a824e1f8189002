#pragma once

#include "core/single_instance.h"
#include "nav/screen_args.h"

#include <QStringList>

class KAreaRegistry;

/// The service of the sample area: it lives as long as the composition root that made it and
/// notes what it saw (the root's session still standing when it goes). Test only.
class KSampleAreaService final : public KSingleInstance<KSampleAreaService> {
public:
    KSampleAreaService();
    ~KSampleAreaService();
    KSampleAreaService(const KSampleAreaService &) = delete;
    KSampleAreaService &operator=(const KSampleAreaService &) = delete;

    /// What happened to services of this kind, across roots ("made", "gone, session up", …).
    static QStringList &events();
    /// Sign-outs this service's area took part in.
    int signOuts = 0;
};

/// The typed arguments of the sample area's detail screen, as an area's face declares them:
/// the record from the argument "sample_id" (else the request's id), the title from the
/// request's label, the mode from the argument "mode" ("view" when empty), the kind the route
/// row fixes, and a note and a limit only callers set.
struct SampleDetailArgs {
    static constexpr const char *kScreen = "SampleDetailScreen";
    qint64 id = 0;
    QString title;
    QString mode;
    QString kind = QStringLiteral("plain");
    bool pinned = false;
    std::optional<QString> note;
    std::optional<qint64> limit;

    static constexpr auto fields()
    {
        return std::tuple{kargs::record(&SampleDetailArgs::id, "id", "sample_id"),
                          kargs::label(&SampleDetailArgs::title, "title"),
                          kargs::text(&SampleDetailArgs::mode, "mode", "mode", "view"),
                          kargs::fixed(&SampleDetailArgs::kind, "kind"),
                          kargs::fixed(&SampleDetailArgs::pinned, "pinned"),
                          kargs::caller(&SampleDetailArgs::note, "note"),
                          kargs::caller(&SampleDetailArgs::limit, "limit")};
    }
    [[nodiscard]] static SampleDetailArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<SampleDetailArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What the sample detail screen was made with (its factory keeps the arguments here).
inline SampleDetailArgs &sampleDetailOpened()
{
    static SampleDetailArgs last;
    return last;
}

/// The sample area's face call: pushes the detail screen; completes when it closes.
[[nodiscard]] QCoro::Task<QVariant> openSampleDetail(SampleDetailArgs args);

/// A new, otherwise empty area of a test build: a folder with this file and area.cpp, and one
/// line in the area list (here `KServices::Options::extraAreas`). It registers a screen, the
/// route "sample" that opens it, a screen of typed arguments with its routes "sample-detail"
/// and "sample-pinned", the QA entry "sample:<id>", a sign-out step and its service.
namespace area::sample {
void registerArea(KAreaRegistry &registry);
}
