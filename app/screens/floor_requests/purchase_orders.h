#pragma once

#include "dadi/model/dadi_model.h"
#include "screens/floor_requests/model/purchase_page.h"

#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <QHash>

#include <functional>
#include <memory>

class DadiApi;
class KScreen;
class QScrollArea;
class QVBoxLayout;

namespace area::floor_requests {

/// The worker's purchase requests on the purchase screen: three scopes (mine, team, rejected)
/// of cards with photo, name, quantity, status and due pills; a card opens the order's detail
/// in a bottom sheet (its figures, routing, timeline and a label print). The screen makes a
/// new one each time the tab is shown (the scope starts at "mine"). The detail answer is read
/// only while the view lives; a refused or failed detail shows nothing. Owned by the screen's
/// tab stack; UI thread.
class PurchaseOrdersView final : public QWidget {
    Q_OBJECT
public:
    /// How a detail prints its receipt labels (the floor's print dialog; tests record it).
    using Print = std::function<QCoro::Task<bool>(QWidget *context, QHash<QString, QString> fields,
                                                  QString title)>;
    static void setPrint(Print print);

    PurchaseOrdersView(DadiApi &api, DadiS texts, std::shared_ptr<const PurchasePage> page,
                       KScreen *screen, QWidget *parent = nullptr);

    [[nodiscard]] const QString &scope() const { return m_scope; }
    void setScope(const QString &scope);
    /// Asks for the order's detail and shows it in a sheet; completes when the sheet closed
    /// (at once when nothing is shown).
    QCoro::Task<void> showDetail(PurchaseOrder order);
    /// The detail sheet's content for an answer (also what tests look at).
    [[nodiscard]] QWidget *detailSheet(const PurchaseOrderDetail &detail);

Q_SIGNALS:
    /// The sheet of a detail is open (its content).
    void detailShown(QWidget *content);

private:
    void render();
    QWidget *card(const PurchaseOrder &order, QWidget *parent);

    DadiApi &m_api;
    DadiS m_texts;
    std::shared_ptr<const PurchasePage> m_page;
    QString m_scope = QStringLiteral("mine");
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
};

} // namespace area::floor_requests
