#pragma once

#include "core/json.h"
#include "screens/field_pages/dest_form.h"
#include "screens/field_pages/model/receipts_page.h"
#include "screens/field_pages/model/receive_model.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <optional>

class KImagePicker;
class KLoadCycle;
class KLoadTicket;
class KLoading;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class StockOperatorStation;

namespace area::field_pages {

/// The receive dialog: records the arrival of one pending item (a partial quantity where the
/// item allows it) or of every receivable part of an order. It fetches the server's
/// destination proposal for each part, one after another (`action=destination`), shows one
/// destination form per record, takes an optional delivery-note photo or file, and posts the
/// receipt (multipart, `action=receive_part` or `receive_order`) under the floor operator's
/// badge (`withStockOperator`): the whole content sits in the compact operator station.
///
/// Shown by `KOverlayHost::showDialog` (at most 720 px wide; the body scrolls); it closes with
/// the receipt's answer (a `kjson::Object` in the QVariant) or with nothing (cancel, close).
/// A failed destination load shows its text in red and keeps sending off; a failed receipt
/// shows a red message bar and keeps every input. While a receipt is under way the close,
/// cancel, photo and file buttons are off and back (Esc) is refused. Texts come from the
/// given labels. Owned by its overlay; UI thread.
class ReceiveDialog final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 720;

    explicit ReceiveDialog(ReceiveInput input, QWidget *parent = nullptr);
    ~ReceiveDialog() override;

    [[nodiscard]] const ReceiveInput &input() const { return m_input; }
    [[nodiscard]] bool busy() const { return m_busy; }
    /// The destination records once loaded (empty before and after a failure).
    [[nodiscard]] const QList<DestFormState> &destinations() const { return m_destinations; }
    [[nodiscard]] bool destinationsLoaded() const { return m_loaded; }
    /// The failure of the destination load, or null.
    [[nodiscard]] std::exception_ptr destinationError() const { return m_destError; }
    [[nodiscard]] const QHash<qint64, DestValue> &values() const { return m_values; }
    [[nodiscard]] QString quantityText() const;
    [[nodiscard]] QString photoPath() const { return m_photo; }
    [[nodiscard]] QString documentPath() const { return m_document; }
    /// The name shown for the delivery note ("" without one).
    [[nodiscard]] QString documentName() const;
    /// Whether the confirm button is enabled.
    [[nodiscard]] bool canSend() const;
    [[nodiscard]] StockOperatorStation *station() const { return m_station; }

    /// The user's actions, as the controls run them.
    void step(double step);
    void fillAll();
    QCoro::Task<void> takePhoto();
    QCoro::Task<void> chooseFile();
    QCoro::Task<void> submit();
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> loadDestinations(KLoadTicket ticket);
    void destinationsFailed();
    void showDestinations();
    void setBusy(bool busy);
    void guardBack();
    void refresh();
    [[nodiscard]] QString l(std::string_view key) const { return m_input.label(key); }
    [[nodiscard]] QWidget *buildHeader();
    [[nodiscard]] QWidget *buildFacts();
    [[nodiscard]] QWidget *buildOrderItems();
    [[nodiscard]] QWidget *buildQuantity();
    [[nodiscard]] QWidget *buildDocument();
    [[nodiscard]] QWidget *buildFooter();

    ReceiveInput m_input;
    /// What the dialog shows of its item (item mode) or of its order (order mode).
    std::optional<ReceiptLine> m_item;
    std::optional<ReceiptOrderHead> m_order;
    QList<DestFormState> m_destinations;
    bool m_loaded = false;
    std::exception_ptr m_destError;
    QHash<qint64, DestValue> m_values;
    QString m_photo;
    QString m_document;
    bool m_busy = false;

    KLoadCycle *m_cycle = nullptr;
    KImagePicker *m_picker = nullptr;
    StockOperatorStation *m_station = nullptr;
    QVBoxLayout *m_destColumn = nullptr;
    KLoading *m_destLoading = nullptr;
    QLabel *m_destErrorText = nullptr;
    QList<QPointer<DestForm>> m_forms;
    QToolButton *m_close = nullptr;
    QLineEdit *m_qty = nullptr;
    QToolButton *m_minus = nullptr;
    QToolButton *m_plus = nullptr;
    QPushButton *m_all = nullptr;
    QPushButton *m_photoButton = nullptr;
    QPushButton *m_fileButton = nullptr;
    QLabel *m_preview = nullptr;
    QLabel *m_docName = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
    KLoading *m_sending = nullptr;
};

} // namespace area::field_pages
