// The factory order modal: the kit's detail modal with this view's process tab (the order's
// facts and its process table) beside the overview, materials and history tabs.
#include "core/json_read.h"
#include "kits/tv_factory/factory_format.h"
#include "kits/tv_factory/factory_v2_view.h"
#include "kits/tv_frame/tv_frame.h"

#include "kits/tv_factory/factory_process_tab.h"

#include <QGraphicsItem>

namespace factory_v2 {

namespace {

constexpr QRgb kModalBlue = 0xFF2563EB;
constexpr QRgb kModalGreen = 0xFF16A34A;
constexpr QRgb kModalAmber = 0xFFD97706;
constexpr QRgb kModalWait = 0xFF94A3B8;
constexpr qreal kTableText = 13.8;

/// This view's form of the shared process tab: bold slate units at 0.72, the running clock
/// every second and the paused time, "—" for an empty copy.
factory_common::ProcessTabLook look(const FactoryV2View &view)
{
    factory_common::ProcessTabLook out;
    const FactoryV2View *v = &view;
    out.hours = [v](double minutes, qreal size) { return hours(*v, minutes, size); };
    out.clock = [v](const QString &status, const factory_common::CardStage &stage) -> V2Item * {
        if (status == QLatin1String("in_progress"))
            return clockChip(*v, VaduIcon{0xF2F2}, QColor(kModalBlue), stage.runSinceMs, kTableText,
                             {}, true);
        if (status == QLatin1String("paused"))
            return clockChip(*v, VaduIcon{0xF04C}, QColor(kModalAmber), stage.pausedSinceMs,
                             kTableText, v->t(QStringLiteral("stage_paused")));
        if (status == QLatin1String("done")) {
            const QString &doneMd = stage.doneMd;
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
using factory_common::loadDetail;

void FactoryV2View::openOrder(qint64 id)
{
    const std::optional<Order> entry = payloadOrder(id);
    const std::optional<factory_common::OrderCard> found =
        entry ? std::optional(entry->card) : std::nullopt;
    QString kind = t(QStringLiteral("orders"));
    if (kind.isEmpty())
        kind = t(QStringLiteral("c_order"));
    TvV2Source *src = source();
    const QString language = lang();
    const QPointer<FactoryV2View> self(this);

    VaduV2Ticket ticket;
    ticket.load = [src, id, language] { return loadDetail(src, id, language); };
    ticket.head = [found, kind](const kjson::Object *,
                                const kjson::Value &value) -> std::optional<VaduV2Head> {
        return factory_common::orderHead(factory_common::OrderDetail::fromAnswer(value), found,
                                         kind);
    };
    ticket.tabs = [self](const kjson::Object *, const kjson::Value &value) -> QList<VaduV2Tab> {
        QList<VaduV2Tab> tabs;
        if (!self)
            return tabs;
        const factory_common::OrderDetail answer = factory_common::OrderDetail::fromAnswer(value);
        const factory_common::OrderCard &card = answer.card;
        tabs.append(
            {self->t(QStringLiteral("m_process")), card.required, [self, card](VaduModalKit &kit) {
                 if (!self)
                     return kit.empty({});
                 return kit.scroll({cardFacts(*self, kit, card), processTable(*self, kit, card)});
             }});
        if (!answer.hasDetail)
            return tabs;
        const QList<kjson::Object> &stages = answer.stages;
        const QList<kjson::Object> &materials = answer.materials;
        const QList<kjson::Object> &history = answer.history;
        tabs.append(
            {self->t(QStringLiteral("m_overview")), std::nullopt, [stages](VaduModalKit &kit) {
                 return kit.scroll(
                     {kit.sec(kit.t(QStringLiteral("m_stages"))), kit.stages(stages)});
             }});
        tabs.append({self->t(QStringLiteral("m_bom")), qint64(materials.size()),
                     [materials](VaduModalKit &kit) { return kit.bom(materials); }});
        tabs.append({self->t(QStringLiteral("m_history")), std::nullopt,
                     [history](VaduModalKit &kit) { return kit.history(history); }});
        return tabs;
    };
    ticket.restricted = t(QStringLiteral("m_restricted"));
    openModal(VaduModalRequest::v2ticket(id, std::move(ticket)));
}
