/*
 * Runs one load of a menu model in two stages, stored copy then live answer, through hooks the
 * model supplies. It keeps no state of its own: after each successful wait it asks `current()`
 * before going on, and its result tells the caller whether a load that still matters failed.
 */
#include "screens/menus/model/menu_load.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/error_hook.h"
#include "core/snapshot.h"

QCoro::Task<bool> kLoadMenu(KMenuLoadSteps steps)
{
    try {
        if (!steps.loaded()) {
            const std::optional<kjson::Object> cached = co_await KSnapshot::read(steps.snapshot);
            if (!steps.current())
                co_return false;
            bool took = false;
            // Asked again because the model may have been filled while the read was suspended; an
            // older copy must not replace that.
            if (cached && !steps.loaded()) {
                try {
                    steps.take(*cached);
                    took = true;
                    steps.tookStored();
                } catch (const KMenuShapeError &) {
                    qCInfo(steps.log).noquote() << steps.tag << "cópia guardada ilegível; ignorada";
                }
            }
            if (!took && steps.noStored)
                steps.noStored();
        }
        kjson::Object query;
        query["ui_rev"] = KConfig::kUiRevision;
        const kjson::Object answer = co_await KApi::instance().get(steps.endpoint, query);
        if (!steps.current())
            co_return false;
        // A shape error thrown here skips the write below, so an unreadable answer does not become
        // the stored copy.
        steps.take(answer);
        if (steps.tookLive(answer))
            KSnapshot::write(steps.snapshot, answer);
        co_return false;
    } catch (const KApiError &error) {
        qCInfo(steps.log).noquote() << steps.tag << steps.failText << error.what();
    } catch (const KMenuShapeError &error) {
        qCWarning(steps.log).noquote()
            << steps.tag << "resposta com formato inesperado:" << error.what();
    } catch (...) {
        KErrorHook::report(steps.errorWhat, std::current_exception());
    }
    co_return steps.current();
}
