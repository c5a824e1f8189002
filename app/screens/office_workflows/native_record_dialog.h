#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class KKitLabel;
class NativeFormFields;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

/// A modal dialog that edits one record the server describes by its fields: the record starts as
/// the fields' defaults overwritten by the given values (keys no field names stay in it), the
/// fields show with `NativeFormFields`, an optional extra editor sits under them, and Save
/// validates, then either returns the record or hands it to `onSave` first (true closes the
/// dialog with the record as it is then; false or a failure keeps it open with the input, a
/// failure shown in a snack bar). While `onSave` runs every control is disabled and neither
/// Esc nor a click outside closes it. At most 760 wide and 820 high, 20 from the window's
/// edges. Owned by the overlay it is shown in; UI thread.
class NativeRecordDialog final : public QWidget {
    Q_OBJECT
public:
    /// Builds the extra editor from the record; `change` replaces the whole record.
    using Extra = std::function<QWidget *(const kjson::Object &record,
                                          std::function<void(kjson::Object)> change)>;
    /// Saves the record; true when it was saved. May throw.
    using Save = std::function<QCoro::Task<bool>(kjson::Object record)>;

    struct Setup {
        QString title;
        QList<kjson::Object> fields;
        kjson::Object values;
        Extra extra;
        Save onSave;
    };

    static constexpr int kMaxWidth = 760;
    static constexpr int kMaxHeight = 820;
    static constexpr int kWindowGap = 20;

    /// Shows the dialog over `context`'s window and completes with the final record when it was
    /// saved, or nullopt when it was cancelled, dismissed or its window went away. The caller
    /// re-checks its own guard afterwards.
    static QCoro::Task<std::optional<kjson::Object>> open(QWidget *context, Setup setup);

    explicit NativeRecordDialog(Setup setup, QWidget *parent = nullptr);
    ~NativeRecordDialog() override;

    /// The working record.
    [[nodiscard]] const kjson::Object &values() const { return m_values; }
    [[nodiscard]] bool saving() const { return m_saving; }
    [[nodiscard]] NativeFormFields *form() const { return m_form; }
    [[nodiscard]] QPushButton *saveButton() const { return m_save; }
    [[nodiscard]] QPushButton *cancelButton() const { return m_cancel; }
    /// Replaces the working record (what the fields and the extra editor report).
    void setValues(kjson::Object values);
    /// What the Save button runs.
    QCoro::Task<void> save();

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();
    void rebuildExtra();

    Setup m_setup;
    kjson::Object m_values;
    bool m_saving = false;
    std::shared_ptr<std::optional<kjson::Object>> m_result;
    KKitLabel *m_title = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentColumn = nullptr;
    NativeFormFields *m_form = nullptr;
    QPointer<QWidget> m_extra;
    QWidget *m_footer = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
};

/// The line items of a contract quote: the `items` caption, one row per item (its label, then
/// "<qty> × ¥<unit price>", an edit and a delete button) and an add button. Adding and editing
/// go through a `NativeRecordDialog` (label, quantity of at least 1, unit price of at least 0);
/// every add, edit or removal hands `onChanged` the whole new list (a removal asks nothing).
/// Keeps no list of its own beyond the one it was given: the owner rebuilds it with the list
/// it receives. Captions come from `labels` ("items", "add_item", "item", "qty",
/// "unit_price"). Owned by its parent; UI thread.
class NativeQuoteItems final : public QWidget {
    Q_OBJECT
public:
    NativeQuoteItems(QList<kjson::Object> items, QHash<QString, QString> labels,
                     std::function<void(QList<kjson::Object>)> onChanged,
                     QWidget *parent = nullptr);

    [[nodiscard]] const QList<kjson::Object> &items() const { return m_items; }
    /// Opens the item dialog for the item at `index`, or for a new item.
    QCoro::Task<void> edit(std::optional<int> index = std::nullopt);
    /// Removes the item at `index`.
    void remove(int index);
    /// The quantity and price line of an item: "2 × ¥1500".
    [[nodiscard]] static QString amountLine(const kjson::Object &item);

private:
    [[nodiscard]] QString label(const char *key) const;

    QList<kjson::Object> m_items;
    QHash<QString, QString> m_labels;
    std::function<void(QList<kjson::Object>)> m_onChanged;
};
