// The factory order modal: the kit's detail modal with this view's process tab (the order's
// facts and its process table) beside the overview, materials and history tabs.
#include "core/json_read.h"
#include "kits/tv_factory/factory_format.h"
#include "kits/tv_factory/factory_style.h"
#include "kits/tv_factory/factory_v2_view.h"
#include "kits/tv_frame/tv_frame.h"

#include "kits/tv_factory/factory_process_tab.h"

#include <QGraphicsItem>

namespace factory_v2 {

namespace {

using factory_style::factory_v2_modal::kModalAmber;
using factory_style::factory_v2_modal::kModalBlue;
using factory_style::factory_v2_modal::kModalGreen;
using factory_style::factory_v2_modal::kModalWait;
constexpr qreal kTableText = 13.8;

/// This view's form of the shared process tab: bold slate units at 0.72, the running clock
/// every second and the paused time, "—" for an empty copy.
factory_common::ProcessTabLook look(const FactoryV2View &view)
{
    // The lambdas below hold a plain pointer to the view, so they must not be called once the view
    // is gone.
    factory_common::ProcessTabLook out;
    const FactoryV2View *v = &view;
    out.hours = [v](double minutes, qreal size) { return hours(*v, minutes, size); };
    out.clock = [v](const QString &status, const factory_common::CardStage &stage) -> V2Item * {
        // A running stage counts from runSinceMs and a paused one from pausedSinceMs. The other
        // two cases pass 0 as the start and show a text at nine tenths of the size, 12.42 instead
        // of 13.8. A status that is none of the three named here falls through to the waiting
        // chip.
        if (status == QLatin1String("in_progress"))
            return clockChip(*v, VaduIcon{0xF2F2}, QColor(kModalBlue), stage.runSinceMs, kTableText,
                             {}, true);
        if (status == QLatin1String("paused"))
            return clockChip(*v, VaduIcon{0xF04C}, QColor(kModalAmber), stage.pausedSinceMs,
                             kTableText, v->t(QStringLiteral("stage_paused")));
        if (status == QLatin1String("done")) {
            const QString &doneMd = stage.doneMd;
            // A finished stage shows its doneMd, or the short "done" wording when that is empty.
            return clockChip(*v, VaduIcon{0xF00C}, QColor(kModalGreen), 0, kTableText * 0.9,
                             doneMd.isEmpty() ? v->t(QStringLiteral("done_short")) : doneMd);
        }
        return clockChip(*v, VaduIcon{0xF254}, QColor(kModalWait), 0, kTableText * 0.9,
                         v->t(QStringLiteral("waiting_short")));
    };
    return out;
}

} // namespace

VaduPart cardFacts(const FactoryV2View &view, VaduModalKit &kit,
                   const factory_common::OrderCard &order)
{
    return factory_common::cardFacts(view, look(view), kit, order);
}

VaduPart processTable(const FactoryV2View &view, VaduModalKit &kit,
                      const factory_common::OrderCard &order)
{
    return factory_common::processTable(view, look(view), kit, order);
}

} // namespace factory_v2

using namespace factory_v2;

void FactoryV2View::openOrder(qint64 id)
{
    // An id that is not in the current page leaves both optionals empty, and the ticket is still
    // made and opened with the id alone.
    const std::optional<Order> entry = payloadOrder(id);
    const std::optional<factory_common::OrderCard> found =
        entry ? std::optional(entry->card) : std::nullopt;
    // The callback is handed over with the ticket and may run after this view has been destroyed.
    // The guarded pointer is then null and the tab comes out empty, where a captured this would
    // dangle.
    const QPointer<FactoryV2View> self(this);
    VaduV2Ticket ticket = factory_common::orderTicket(
        *this, id, found,
        [self](VaduModalKit &kit, const factory_common::OrderCard &card) {
            if (!self)
                return kit.empty({});
            return kit.scroll({cardFacts(*self, kit, card), processTable(*self, kit, card)});
        },
        false);
    openModal(VaduModalRequest::v2ticket(id, std::move(ticket)));
}
