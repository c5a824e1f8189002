// The factory V3 order modal: the kit's detail modal with the shared process tab in this view's
// form beside the overview, materials and history tabs (materials first from a material line).
#include "core/json_read.h"
#include "kits/tv_factory/factory_style.h"
#include "kits/tv_factory/factory_v3_view.h"
#include "kits/tv_frame/tv_frame.h"

#include <cmath>

namespace fv3_modal {

using factory_style::factory_v3_modal::kAmber;
using factory_style::factory_v3_modal::kBlue;
using factory_style::factory_v3_modal::kFocus;
using factory_style::factory_v3_modal::kGreen;
using factory_style::factory_v3_modal::kSlate;
using factory_style::factory_v3_modal::kUnit;
using factory_style::factory_v3_modal::kWait;
// The text size of the running and paused clock chips. Done and waiting chips take 0.9 of it,
// which is 12.42.
constexpr qreal kTableText = 13.8;

} // namespace fv3_modal

// Returns a copy, so the caller's order does not depend on the page that holds the original. An id
// the page does not know gives an empty result.
std::optional<factory_v3::Order> FactoryV3View::findItem(qint64 id) const
{
    const factory_v3::Order *found = m_page.order(id);
    return found ? std::optional(*found) : std::nullopt;
}

// Bundles the callbacks that give the shared process tab this view's colours and clocks. They may
// be called after the view is gone, so they test the guarded pointer first and fall back to
// something neutral.
factory_common::ProcessTabLook FactoryV3View::processLook() const
{
    const QPointer<const FactoryV3View> self(this);
    factory_common::ProcessTabLook look;
    look.tabularHours = true;
    look.hours = [self](double minutes, qreal size) {
        return self ? self->hours(minutes, size, 0.8, QColor(fv3_modal::kUnit)) : QList<V2Span>{};
    };
    using factory_common::CardStage;
    // Gives colours only for a stage whose column is selected in the view. `focus` and
    // `labelColor` both build on it, so stages of other columns get neither a frame nor a coloured
    // label.
    const auto selectedPc = [self](const CardStage &stage) -> std::optional<factory_v3::Pc> {
        if (!self)
            return std::nullopt;
        const QString &key = stage.key;
        if (!self->m_sel.contains(key))
            return std::nullopt;
        return self->pc(key);
    };
    look.focus = [selectedPc](const CardStage &stage) -> std::optional<QColor> {
        const std::optional<factory_v3::Pc> colours = selectedPc(stage);
        if (!colours)
            return std::nullopt;
        // A selected stage without a colour of its own is still framed, in the general focus
        // colour.
        return colours->own ? colours->base : QColor(fv3_modal::kFocus);
    };
    look.glyphColor = [self](const CardStage &stage) {
        if (!self)
            return QColor(fv3_modal::kSlate);
        // Asks `pc` directly instead of `selectedPc`, so glyphs are coloured for stages outside
        // the selection as well.
        const factory_v3::Pc colours = self->pc(stage.key);
        return colours.own ? colours.base : QColor(fv3_modal::kSlate);
    };
    look.labelColor = [selectedPc](const CardStage &stage) -> std::optional<QColor> {
        const std::optional<factory_v3::Pc> colours = selectedPc(stage);
        if (colours && colours->own)
            return colours->base;
        return std::nullopt;
    };
    look.clock = [self](const QString &status, const CardStage &stage) -> V2Item * {
        if (!self)
            return new V2Item;
        if (status == QLatin1String("in_progress")) {
            // A value below 1 means there is no start time. A dash is shown then, as counting from
            // zero would give an absurd duration.
            const qint64 since = stage.runSinceMs;
            const V2TextStyle style = chipStyle(QColor(fv3_modal::kBlue), fv3_modal::kTableText);
            V2Item *content = since < 1
                                  ? static_cast<V2Item *>(new V2Text(QStringLiteral("—"), style))
                                  : self->liveText(
                                        [self, since](qint64 now) {
                                            return self ? self->clock(now - since) : QString();
                                        },
                                        style);
            return clockChip(VaduIcon{0xF2F2}, QColor(fv3_modal::kBlue), content,
                             fv3_modal::kTableText);
        }
        if (status == QLatin1String("paused")) {
            const qint64 since = stage.pausedSinceMs;
            const V2TextStyle style = chipStyle(QColor(fv3_modal::kAmber), fv3_modal::kTableText);
            // Stays null when there is neither a pause time nor a translated word; the chip is
            // then made with its glyph and no text.
            V2Item *content = nullptr;
            if (since >= 1) {
                content = self->spanText(since, style);
            } else {
                const QString text = self->t(QStringLiteral("stage_paused"));
                if (!text.isEmpty())
                    content = new V2Text(text, style);
            }
            return clockChip(VaduIcon{0xF04C}, QColor(fv3_modal::kAmber), content,
                             fv3_modal::kTableText);
        }
        if (status == QLatin1String("done")) {
            const QString &doneMd = stage.doneMd;
            // The finish text is preferred, with the short translated word in its place when it is
            // empty.
            const QString text = doneMd.isEmpty() ? self->t(QStringLiteral("done_short")) : doneMd;
            const qreal size = fv3_modal::kTableText * 0.9;
            return clockChip(VaduIcon{0xF00C}, QColor(fv3_modal::kGreen),
                             text.isEmpty()
                                 ? nullptr
                                 : new V2Text(text, chipStyle(QColor(fv3_modal::kGreen), size)),
                             size);
        }
        // Reached by whatever status was not handled above, so an unknown one looks like waiting.
        const QString text = self->t(QStringLiteral("waiting_short"));
        const qreal size = fv3_modal::kTableText * 0.9;
        return clockChip(
            VaduIcon{0xF254}, QColor(fv3_modal::kWait),
            text.isEmpty() ? nullptr : new V2Text(text, chipStyle(QColor(fv3_modal::kWait), size)),
            size);
    };
    return look;
}

// Also opens for an id that is missing from the page: the ticket is then made without a card.
// `bom` is handed on to the ticket.
void FactoryV3View::openOrder(qint64 id, bool bom)
{
    touch();
    const std::optional<factory_v3::Order> entry = findItem(id);
    const std::optional<factory_common::OrderCard> found =
        entry ? std::optional(entry->card) : std::nullopt;
    const QPointer<FactoryV3View> self(this);
    VaduV2Ticket ticket = factory_common::orderTicket(
        *this, id, found,
        [self](VaduModalKit &kit, const factory_common::OrderCard &card) {
            if (!self)
                return kit.empty({});
            // The look is made anew each time the tab is built, and the same one serves the facts
            // and the table so that they agree.
            const factory_common::ProcessTabLook look = self->processLook();
            return kit.scroll({factory_common::cardFacts(*self, look, kit, card),
                               factory_common::processTable(*self, look, kit, card)});
        },
        bom);
    openModal(VaduModalRequest::v2ticket(id, std::move(ticket)));
}
