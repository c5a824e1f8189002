#pragma once

#include "screens/dadi_factory/model/factory_panel_page.h"

#include <QList>
#include <QString>

#include <utility>

#include <QCoro/QCoroTask>

class DadiApi;
class DadiFactoryPanel;
class QWidget;

/// The cards of the production panel: the planning card of the "live" and "workflow" tabs and
/// the plain card of "transit", "rudazo" and "completed", each with the actions the panel's
/// permissions allow. Built by the panel on every redraw; UI thread.
class DadiFactoryCards final {
public:
    DadiFactoryCards() = delete;

    /// The card of `item` for the panel's tab.
    [[nodiscard]] static QWidget *
    card(DadiFactoryPanel &panel, const area::dadi_factory::FactoryOrder &item, QWidget *parent);

    /// The facts a plain card adds on the construction and transit tabs: each label with its
    /// value (empty when the item has none), in the card's order.
    [[nodiscard]] static QList<std::pair<QString, QString>>
    siteFacts(DadiFactoryPanel &panel, const area::dadi_factory::FactoryOrder &item);

private:
    [[nodiscard]] static QWidget *workflowCard(DadiFactoryPanel &panel,
                                               const area::dadi_factory::FactoryOrder &item,
                                               QWidget *parent);
    [[nodiscard]] static QWidget *plainCard(DadiFactoryPanel &panel,
                                            const area::dadi_factory::FactoryOrder &item,
                                            QWidget *parent);
    [[nodiscard]] static QWidget *
    thumb(DadiFactoryPanel &panel, const area::dadi_factory::FactoryOrder &item, QWidget *parent);
};

/// The parts list of a work order in the 88 % sheet, read through the floor client.
QCoro::Task<void> dadiFactoryPieces(QWidget *context, DadiApi &api, QString lang, qint64 ticketId);
/// The print dialog of a document kind for `id`, titled `title`; runs on by itself.
void dadiFactoryPrint(QWidget *context, const QString &kind, qint64 id, const QString &title);
