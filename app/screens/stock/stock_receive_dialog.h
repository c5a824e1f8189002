#pragma once

#include "core/json.h"
#include "screens/stock/model/stock_receiving_page.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class KAlert;
class KLoading;
class KChipButton;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

/// The dialog that receives one purchased line: the quantity (the pending one, fixed unless
/// the line allows a partial receipt), the destination ("stock", "direct" or "asset"; fixed
/// when the line's asset classification is mandatory), the place among the page's stock or
/// asset zones, and an optional delivery document. Confirming posts the receipt through the
/// operator identification of the floor (`withStockOperator`), so the server may ask for a
/// badge and record the receipt in the operator's name.
///
/// Shown by `KOverlayHost::showDialog`; it closes with the server's answer (a `kjson::Object`
/// in the QVariant) after a receipt and with nothing when cancelled. A refused or failed
/// receipt shows its message in the dialog, which stays open. While a receipt is under way
/// every control but the quantity field is locked. Texts come from the page's `labels`.
/// Owned by its overlay; UI thread.
class StockReceiveDialog final : public QWidget {
    Q_OBJECT
public:
    StockReceiveDialog(StockReceivingLine line, const StockReceivingPage &page,
                       QWidget *parent = nullptr);
    ~StockReceiveDialog() override;

    [[nodiscard]] QString kind() const { return m_kind; }
    [[nodiscard]] QString zone() const { return m_zone; }
    [[nodiscard]] QString documentPath() const { return m_docPath; }
    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] bool busy() const { return m_busy; }
    /// Whether the destination can be changed (not while busy, not for a mandatory
    /// classification).
    [[nodiscard]] bool kindLocked() const;

    /// The user's actions, as the controls run them.
    void chooseKind(const QString &kind);
    void chooseZone(const QString &zone);
    /// Makes `path` the document (its file name shown and sent).
    void setDocument(const QString &path);
    QCoro::Task<void> chooseDocument();
    QCoro::Task<void> submit();

private:
    [[nodiscard]] QString t(std::string_view key) const;
    void renderKind();
    void setBusy(bool busy);
    void setError(const QString &error);

    StockReceivingLine m_line;
    StockLabels m_labels;
    QList<StockReceivingZone> m_stockZones;
    QList<StockReceivingZone> m_assetZones;
    bool m_mandatory = false;
    QString m_kind;
    QString m_zone;
    QString m_docPath;
    QString m_docName;
    QString m_error;
    bool m_busy = false;

    QLineEdit *m_qty = nullptr;
    QHBoxLayout *m_kindRow = nullptr;
    QList<QPointer<KChipButton>> m_kindChips;
    QLabel *m_stockInfo = nullptr;
    QLabel *m_ticket = nullptr;
    QWidget *m_zoneBox = nullptr;
    QComboBox *m_zoneSelect = nullptr;
    QPushButton *m_docButton = nullptr;
    QLabel *m_docLabel = nullptr;
    KAlert *m_errorAlert = nullptr;
    QLabel *m_errorText = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
    KLoading *m_ring = nullptr;
};
