#include "nav/guided_form.h"

#include "nav/area_registry.h"
#include "nav/nav.h"
#include "nav/screen_registry.h"

QCoro::Task<bool> kOpenGuidedForm(KGuidedFormRequest request)
{
    const KGuidedFormHook::Fn *opener =
        KAreaRegistry::hasInstance() ? KAreaRegistry::instance().hook<KGuidedFormHook>() : nullptr;
    if (opener && *opener) {
        QCoro::Task<bool> opening = (*opener)(std::move(request));
        const bool accepted = co_await std::move(opening);
        co_return accepted;
    }
    kjson::Object values;
    values["path"] = kjson::jstr(request.path);
    values["query"] = request.query;
    QWidget *page = KScreenRegistry::make(QStringLiteral("GuidedFormScreen"), values);
    QCoro::Task<QVariant> pushing = KNav::instance().push(page);
    co_await std::move(pushing);
    co_return false;
}
