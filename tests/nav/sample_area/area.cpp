/*
 * Registers a small but complete area: screens, routes, an endpoint, a service, a QA entry and a
 * sign-out step. The screen factories, the QA reader and the sign-out step are callbacks that run
 * after registration. Two function statics, the event list and the last detail arguments, keep
 * results that outlive a root.
 */
#include "area.h"

#include "core/session.h"
#include "nav/area_registry.h"
#include "nav/screen_open.h"

KSampleAreaService::KSampleAreaService()
{
    events().append(QStringLiteral("made"));
}

KSampleAreaService::~KSampleAreaService()
{
    // Asks hasInstance() first because the session may already be gone when a root comes down.
    events().append(KSession::hasInstance() ? QStringLiteral("gone, session up")
                                            : QStringLiteral("gone, session down"));
}

QStringList &KSampleAreaService::events()
{
    static QStringList list;
    return list;
}

QCoro::Task<QVariant> openSampleDetail(SampleDetailArgs args)
{
    return kPushScreen(args);
}

void area::sample::registerArea(KAreaRegistry &registry)
{
    registry.addScreen<SampleDetailArgs>([](SampleDetailArgs args) -> QWidget * {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("SampleDetailScreen"));
        sampleDetailOpened() = std::move(args);
        return page;
    });
    registry.addRoute<SampleDetailArgs>("sample-detail");
    SampleDetailArgs pinned;
    pinned.kind = QStringLiteral("pinned");
    pinned.pinned = true;
    // This route's row carries kind "pinned" and pinned true, while "sample-detail" leaves the
    // defaults "plain" and false.
    registry.addRoute("sample-pinned", pinned);
    registry.provide<KSampleAreaService>();
    registry.addEndpoints(
        {{"sampleAreaPage", "/api/mobile/brisel/v1/sample_area_page.php", false}});
    registry.addScreen("SampleAreaScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           auto *page = new QWidget;
                           page->setObjectName(QStringLiteral("SampleAreaScreen"));
                           page->setProperty("sampleId", qlonglong(kjson::integer(values, "id")));
                           return page;
                       });
    registry.addRouteRow("sample", "SampleAreaScreen", "id=id");
    registry.addRouteHabitPage(QStringLiteral("sample"), QStringLiteral("samplePage"));
    // sample:<id>
    registry.addQaEntry("sample", [](const QStringList &parts) -> std::optional<KQaOpen> {
        // Guards parts[1]: "sample" alone has one part and yields no opening, while "sample:7"
        // opens key "sample" with id 7.
        if (parts.size() < 2)
            return std::nullopt;
        return KQaOpen::route(parts[0], KQaOpen::number(parts[1]));
    });
    registry.addSignOutStep(KSession::SignOutStage::First, []() -> QCoro::Task<void> {
        // Looks the service up when the step runs, so it must still exist at sign-out.
        ++KSampleAreaService::instance().signOuts;
        co_return;
    });
}
