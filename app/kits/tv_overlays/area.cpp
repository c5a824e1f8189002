#include "kits/tv_overlays/area.h"

#include "core/detach.h"
#include "core/timers.h"
#include "kits/tv_overlays/model/endpoints.h"
#include "kits/tv_overlays/tv_overlays.h"
#include "nav/area_registry.h"
#include "nav/nav.h"

#include <QApplication>

#include <memory>

namespace {

constexpr std::chrono::milliseconds kQaTry{250};
constexpr int kQaTries = 60;

/// Runs one preview of the overlay shown now; false until its feed brought the texts.
bool qaPreview(const QString &kind)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        for (DadiTvOverlays *host : top->findChildren<DadiTvOverlays *>()) {
            if (!host->isVisible())
                continue;
            TvOverlayController *c = host->controller();
            if (kind == u"material")
                return c->previewMaterial();
            if (kind == u"process")
                return c->previewProcess();
            if (kind == u"clock")
                return c->previewClock();
            return c->previewPunch();
        }
    }
    return false;
}

/// Opens a TV route and, once its overlay has its texts, previews a card for the picture.
void qaOpenWithPreview(const QString &route, const QString &kind)
{
    kDetach(KNav::instance().open(route), QStringLiteral("opening ") + route);
    KTimer *timer = KTimers::make(qApp);
    timer->setInterval(kQaTry);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &KTimer::timeout, timer, [timer, kind, tries] {
        if (qaPreview(kind) || ++*tries >= kQaTries) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
}

} // namespace

void VudProcessColumns::set(std::optional<QStringList> value)
{
    if (value == m_value)
        return;
    m_value = std::move(value);
    Q_EMIT changed();
}

void area::tv_overlays::registerArea(KAreaRegistry &registry)
{
    registry.addEndpoints({endpoints::kTvOverlays});
    registry.provide<VudProcessColumns>();
    registry.provide<DadiTvScreenPath>();
    // The overlay over the TV screen that `screen` and `screenValues` make.
    registry.addScreen(
        "DadiTvOverlays", [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
            const kjson::Object *inner = kjson::obj(kjson::at(values, "screenValues"));
            QWidget *screen = KScreenRegistry::make(kjson::str(values, "screen"),
                                                    inner ? *inner : kjson::Object());
            if (!screen)
                return nullptr;
            return new DadiTvOverlays(kjson::str(values, "overlayKey"), screen);
        });
    // tv_overlay[:<route>[:punch|material|process|clock]]: a TV route (sales_design_tv by
    // default) with a preview card of its overlay on show.
    registry.addQaEntry("tv_overlay", [](const QStringList &p) -> std::optional<KQaOpen> {
        const QString route = p.size() >= 2 ? p[1] : QStringLiteral("sales_design_tv");
        const QString kind = p.size() >= 3 ? p[2] : QStringLiteral("punch");
        return KQaOpen::run([route, kind] { qaOpenWithPreview(route, kind); });
    });
}
