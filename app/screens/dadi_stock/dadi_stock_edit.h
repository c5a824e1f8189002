#pragma once

#include "core/json.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_stock/dadi_stock.h"
#include "screens/dadi_stock/model/dadi_stock_meta.h"
#include "ui/runtime/runtime_input.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class KAreaRegistry;
class QGridLayout;
class QLabel;
class KLoading;
class QPushButton;
class QScrollArea;
class QToolButton;

/// The failure text of a refused floor answer: its `error`, else `fallback`. A body that was
/// no JSON object at all (the client's "http_<status>" stand-in) gives `fallback` too.
[[nodiscard]] QString dadiRefusalText(const kjson::Object &answer, const QString &fallback);

/// Whether a typed dimension is acceptable: empty, or a finite number from 0 to 100,000,000
/// with a comma read as the decimal point (trimmed first).
[[nodiscard]] bool dadiStockDimensionOk(const QString &typed);

/// The stock item edit dialog's content: corrects one item's name, size description and four
/// dimensions through the two steps of the stock edit endpoint. `prepare` (with the badge code
/// when the edit meta says `requires_badge`) gives the current values, the editor, an edit
/// token and a version; `save` sends them back with the edited values, and a 403 or 409 drops
/// the prepared answer so a new prepare (and badge) must come first. Every caption comes from
/// the edit meta's `copy`, the key itself standing in for a missing one.
///
/// It closes its overlay with true after a save, with false from its cancel and close
/// buttons; back closes it only while no request runs. Answers that arrive after it closed
/// change nothing. Owned by its overlay; UI thread.
class DadiStockEditDialog final : public QWidget, public KBackTarget {
    Q_OBJECT
public:
    /// The form's keys, in the order they are sent.
    static const QStringList &fieldKeys();

    DadiStockEditDialog(qint64 id, DadiS texts, kjson::Object editMeta, QWidget *parent = nullptr);
    ~DadiStockEditDialog() override;

    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool shared() const { return m_shared; }
    [[nodiscard]] const std::optional<DadiStockEditDraft> &prepared() const { return m_prepared; }
    [[nodiscard]] std::optional<QString> error() const { return m_error; }
    /// The caption of a key: the edit meta's `copy` entry as text, else the key.
    [[nodiscard]] QString caption(const QString &key) const;
    /// The editor of a field by key.
    [[nodiscard]] QWidget *field(const QString &key) const { return m_fields.value(key); }
    [[nodiscard]] QString fieldText(const QString &key) const;
    void setFieldText(const QString &key, const QString &text);
    /// Dimension fields per grid row now (4 from 600 pixels of body width, else 2).
    [[nodiscard]] int dimensionColumns() const { return m_columns; }

    QCoro::Task<void> prepare(std::optional<QString> badge = std::nullopt);
    QCoro::Task<void> identify();
    QCoro::Task<void> save();

    bool handleBack() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setBusy(bool busy);
    void refresh();
    [[nodiscard]] bool validate();
    void placeDimensions();
    void closeWith(bool saved);

    qint64 m_id;
    DadiS m_texts;
    DadiStockEditMeta m_meta;
    bool m_shared;
    bool m_busy = false;
    bool m_closed = false;
    std::optional<DadiStockEditDraft> m_prepared;
    std::optional<QString> m_error;
    int m_columns = 0;

    QToolButton *m_close = nullptr;
    KLoading *m_progress = nullptr;
    QLabel *m_errorLabel = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_waiting = nullptr;
    QWidget *m_form = nullptr;
    QPushButton *m_start = nullptr;
    QLabel *m_editor = nullptr;
    QWidget *m_dimensions = nullptr;
    QGridLayout *m_grid = nullptr;
    QHash<QString, QWidget *> m_fields;
    QHash<QString, QLabel *> m_invalid;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
};

/// Registers the dialog under "showDadiStockEdit" (values: "id", "editMeta", "lang").
void registerDadiStockEdit(KAreaRegistry &registry);
