#pragma once

#include "core/json.h"

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class QVBoxLayout;

/// Sets or clears a month's manual forecast beside the automatic one, for logistics and per card
/// brand, from the monthly report list's `forecast_editor` object. Each entry shows the automatic
/// and the manual amount, an edit and (while a manual amount is set) a clear button that open a
/// confirmation dialog (amount with "¥ ", note of at most 255 characters), and its closed change
/// history. A confirmed dialog hands its result ({"action", "amount", "brand" for a brand,
/// "note"}) to `onSave` 250 ms after it closed, unless the editor has gone by then. Every text
/// comes from the object's `labels`, shown as plain text. Calls no API. UI thread.
class MonthlyForecastEditor final : public QWidget {
    Q_OBJECT
public:
    using OnSave = std::function<QCoro::Task<void>(kjson::Object result)>;

    MonthlyForecastEditor(kjson::Object data, bool saving, OnSave onSave,
                          QWidget *parent = nullptr);

    /// Rebuilds the card from a new payload or busy flag (an open dialog keeps its input).
    void setData(kjson::Object data);
    void setSaving(bool saving);
    [[nodiscard]] bool isSaving() const { return m_saving; }

    /// The amount as sent: commas, "¥", "￥" and white space (U+3000 included) removed; none
    /// when it is not made of digits (0-9 or full-width ０-９) only. Empty text: empty.
    [[nodiscard]] static std::optional<QString> cleanAmount(const QString &typed);
    /// `text` cut to `limit` code points, never inside a surrogate pair.
    [[nodiscard]] static QString limitCodePoints(const QString &text, int limit);

    static constexpr int kNoteLimit = 255;

private:
    void rebuild();
    [[nodiscard]] QWidget *entry(const kjson::Object &item, bool brand);
    QCoro::Task<void> edit(kjson::Object item, bool brand, bool clear);
    [[nodiscard]] QString t(const char *key) const;

    kjson::Object m_data;
    bool m_saving;
    OnSave m_onSave;
    QVBoxLayout *m_layout = nullptr;
    QPointer<QWidget> m_card;
};
