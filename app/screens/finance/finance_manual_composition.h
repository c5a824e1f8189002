#pragma once

#include "core/json.h"
#include "screens/finance/model/finance_entry_page.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace area::finance {

/// What the composition hands its owner after a user change.
struct FinanceCompositionChange {
    /// Form values to merge in (the taken amount, a given-back amount, the composition's JSON).
    kjson::Object updates;
    /// The key that holds the composed total after the change, if any.
    std::optional<QString> takenKey;
    /// { takenKey: what it held before } while a key is taken, else empty.
    kjson::Object heldValues;
};

/// The manual composition of an amount: described lines whose sum, while "composition-enable"
/// is on, goes into one of the form's amount fields (the earlier value is held and given back
/// when the composition lets go of the field), with the lines' JSON for the server. It never
/// calls the server; every user change goes to `onChanged` at once (never on creation). Its
/// texts are all the owner's (`compositionCopy`). A new view starts afresh: two empty lines,
/// off, target "invoiced_amount". Owned by its parent; UI thread.
class FinanceComposition final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStackedBelow = 560;
    static constexpr int kRemoveWidth = 64;
    static constexpr int kRemoveHeight = 48;
    static constexpr int kLineGap = 10;

    FinanceComposition(QHash<QString, QString> compositionCopy,
                       QList<QPair<QString, QString>> amountFields, kjson::Object formValues,
                       QString currency,
                       std::function<void(const FinanceCompositionChange &)> onChanged,
                       bool editable, QWidget *parent = nullptr);
    ~FinanceComposition() override;

    /// The owner's current form values (read to hold what a field had before it is taken).
    void setFormValues(kjson::Object values) { m_formValues = std::move(values); }
    /// The currency the lines and the total are shown in (the entry's "original_currency").
    void setCurrency(const QString &currency);
    void setEditable(bool editable);
    /// Runs the validation (the lines' messages and the composition's); true when it passes or
    /// the composition is off.
    bool validate();

    [[nodiscard]] bool composing() const { return m_composing; }
    [[nodiscard]] const QString &targetField() const { return m_target; }
    [[nodiscard]] QList<FinanceCompositionLine> lines() const;
    [[nodiscard]] int lineCount() const { return int(m_lines.size()); }
    [[nodiscard]] QString totalText() const;

    /// Tests: what the user does.
    void setLine(int index, const QString &description, const QString &amount);
    void addLine();
    void removeLine(int index);
    void setComposing(bool on);
    void setTarget(const QString &field);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Line {
        int id = 0;
        QWidget *row = nullptr;
        QBoxLayout *layout = nullptr;
        QLineEdit *description = nullptr;
        QLineEdit *amount = nullptr;
        QPushButton *remove = nullptr;
        QLabel *descriptionError = nullptr;
        QLabel *amountError = nullptr;
        QLabel *currency = nullptr;
    };

    [[nodiscard]] QString text(std::string_view key) const;
    void appendLine();
    void renumber();
    void arrangeLines();
    void change();
    void emitChange();
    void refresh();
    void showLineErrors();

    QHash<QString, QString> m_copy;
    QList<QPair<QString, QString>> m_fields;
    kjson::Object m_formValues;
    QString m_currency;
    std::function<void(const FinanceCompositionChange &)> m_onChanged;
    bool m_editable = true;
    bool m_composing = false;
    QString m_target = QStringLiteral("invoiced_amount");
    std::optional<QString> m_takenKey;
    kjson::Value m_heldValue;
    int m_nextId = 0;
    bool m_validated = false;
    bool m_building = false;
    QList<Line> m_lines;

    QCheckBox *m_enable = nullptr;
    QWidget *m_body = nullptr;
    QComboBox *m_field = nullptr;
    QVBoxLayout *m_lineColumn = nullptr;
    QPushButton *m_add = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_error = nullptr;
};

} // namespace area::finance
