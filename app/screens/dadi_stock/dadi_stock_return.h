#pragma once

#include "core/json.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_stock/dadi_stock_flow.h"
#include "screens/dadi_stock/model/dadi_stock_meta.h"
#include "screens/dadi_stock/model/dadi_stock_qr_page.h"

#include <QHash>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class KAreaRegistry;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

/// The floor's return and reuse dialog for one stock item: the worker enters the item's
/// present dimensions (filled from the item, "0" for a missing one), picks one of the server's
/// reuse modes, names an existing QR code or item for "use_existing_qr" (typed or scanned),
/// adds notes and posts `process_return_reuse` under the floor operator (a badge may be asked
/// for in the dialog's own operator bar). Every caption comes from the forms meta's
/// `copy.return`, the key itself standing in.
///
/// It closes its overlay with true after a success, with false from Cancel and the close
/// button; back dismisses it only while idle. Answers that arrive after it closed change
/// nothing. Owned by its overlay; UI thread.
class DadiStockReturnDialog final : public DadiStockFlowFrame {
    Q_OBJECT
public:
    DadiStockReturnDialog(DadiS texts, kjson::Object item, QWidget *parent = nullptr);

    /// A caption of the meta's `copy.return`, the key itself when missing.
    [[nodiscard]] QString caption(const QString &key) const;
    /// The server's reuse modes (none before the meta came).
    [[nodiscard]] QList<DadiStockChoice> reuseModes() const;

    [[nodiscard]] const std::optional<DadiStockFormsMeta> &meta() const { return m_meta; }
    [[nodiscard]] bool loadFailed() const { return m_loadFailed; }
    [[nodiscard]] const QString &reuseMode() const { return m_reuseMode; }
    [[nodiscard]] std::optional<QString> error() const { return m_error; }
    /// Thickness, width, height, length.
    [[nodiscard]] const QList<DadiStockField *> &dimensionFields() const { return m_dims; }
    [[nodiscard]] QLineEdit *targetField() const { return m_target; }
    [[nodiscard]] QPlainTextEdit *notesField() const { return m_notes; }
    [[nodiscard]] QWidget *targetRow() const { return m_targetBlock; }

    QCoro::Task<void> loadMeta();
    void chooseMode(const QString &value);
    QCoro::Task<void> scanTarget();
    QCoro::Task<void> send();

protected:
    void submit() override;

private:
    void buildForm();
    void refresh();
    void setDialogBusy(bool busy);
    [[nodiscard]] QString invalidDimension() const;
    [[nodiscard]] DadiPairs formFields() const;

    DadiS m_texts;
    DadiStockQrItem m_item;
    QString m_reuseMode = QStringLiteral("auto_legacy");
    std::optional<DadiStockFormsMeta> m_meta;
    bool m_loadFailed = false;
    bool m_busy = false;
    std::optional<QString> m_error;

    QWidget *m_loading = nullptr;
    QWidget *m_failed = nullptr;
    QWidget *m_form = nullptr;
    QLabel *m_errorLabel = nullptr;
    QList<DadiStockField *> m_dims;
    QHash<QString, QPushButton *> m_modes;
    QWidget *m_targetBlock = nullptr;
    QLineEdit *m_target = nullptr;
    QToolButton *m_scan = nullptr;
    QPlainTextEdit *m_notes = nullptr;
};

/// Opens the return dialog for `item` over `context`'s window: true after a success, false
/// after Cancel or the close button, nothing after back.
QCoro::Task<std::optional<bool>> showDadiStockReturn(QPointer<QWidget> context, DadiS texts,
                                                     kjson::Object item);

/// Registers the dialog under "showDadiStockReturn" (values: "lang", "item").
void registerDadiStockReturn(KAreaRegistry &registry);
