/*
 * Opens two floor dialogs through registry hooks, without including the areas that fill them;
 * while a hook is unfilled the call does nothing.
 */
#include "dadi/dadi.h"

#include "nav/area_registry.h"

namespace dadi_floor_dialogs {

/// The hook's filler, or null while no area fills it (or no root is live).
template <class Hook>
const typename Hook::Fn *filler()
{
    return KAreaRegistry::hasInstance() ? KAreaRegistry::instance().hook<Hook>() : nullptr;
}

} // namespace dadi_floor_dialogs

QCoro::Task<void> showDadiReportModal(QPointer<QWidget> context)
{
    const DadiReportModalHook::Fn *filled = dadi_floor_dialogs::filler<DadiReportModalHook>();
    if (!filled)
        co_return;
    // The function is copied into this coroutine's frame, so a filler that is a capturing
    // coroutine lambda keeps its captures until the dialog ends.
    const DadiReportModalHook::Fn open = *filled;
    QCoro::Task<void> showing = open(context);
    co_await std::move(showing);
}

QCoro::Task<void> showDadiCallWizard(QPointer<QWidget> context)
{
    const DadiCallWizardHook::Fn *filled = dadi_floor_dialogs::filler<DadiCallWizardHook>();
    if (!filled)
        co_return;
    const DadiCallWizardHook::Fn open = *filled;
    QCoro::Task<void> showing = open(context);
    co_await std::move(showing);
}
