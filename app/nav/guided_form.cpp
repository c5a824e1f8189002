#include "nav/guided_form.h"

#include "nav/area_registry.h"
#include "nav/nav.h"
#include "nav/screen_registry.h"

QCoro::Task<bool> kOpenGuidedForm(QString path, kjson::Object query,
                                  KGuidedFormRequest::LoadData loadData,
                                  KGuidedFormRequest::SubmitData submitData)
{
    const KGuidedFormHook::Fn *filled =
        KAreaRegistry::hasInstance() ? KAreaRegistry::instance().hook<KGuidedFormHook>() : nullptr;
    if (filled) {
        // `hook` points into the registry. The copy lives in this coroutine's frame, so the opener
        // and what it captures last until the form has closed.
        const KGuidedFormHook::Fn opener = *filled;
        KGuidedFormRequest request{std::move(path), std::move(query), std::move(loadData),
                                   std::move(submitData)};
        QCoro::Task<bool> form = opener(std::move(request));
        const bool submitted = co_await std::move(form);
        co_return submitted;
    }
    // No form yet: its pending page names the endpoint; leaving it submitted nothing.
    kjson::Object values;
    // Neither `loadData` nor `submitData` is handed on, so neither runs on this path.
    values["endpoint"] = kjson::jstr(path);
    values["query"] = std::move(query);
    QCoro::Task<QVariant> page =
        KNav::instance().push(KScreenRegistry::make(QStringLiteral("GuidedFormScreen"), values));
    co_await std::move(page);
    co_return false;
}
