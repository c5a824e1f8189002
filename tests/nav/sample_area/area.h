#pragma once

#include "core/single_instance.h"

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

/// A new, otherwise empty area of a test build: a folder with this file and area.cpp, and one
/// line in the area list (here `KServices::Options::extraAreas`). It registers a screen, the
/// route "sample" that opens it, the QA entry "sample:<id>", a sign-out step and its service.
namespace area::sample {
void registerArea(KAreaRegistry &registry);
}
