#pragma once

#include "core/json.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class KReaderTranslationToggle;
class QVBoxLayout;

/// A user-written text with its translation switch: the body that `builder` makes for the
/// current choice, followed, when a listed field shows a translation, by the toggle that
/// flips between translation and original. The choice lasts as long as the row (a new row
/// starts with the translation); `setRecord` keeps it. UI thread.
class KReaderTranslationRow final : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget *(bool showOriginal)>;

    KReaderTranslationRow(kjson::Object record, QStringList fields, Builder builder,
                          QWidget *parent = nullptr);

    /// Shows another state of the same record (a reloaded list row), keeping the choice.
    void setRecord(kjson::Object record);
    [[nodiscard]] bool showOriginal() const { return m_showOriginal; }
    [[nodiscard]] KReaderTranslationToggle *toggle() const { return m_toggle; }

private:
    void rebuild();

    kjson::Object m_record;
    QStringList m_fields;
    Builder m_builder;
    bool m_showOriginal = false;
    QVBoxLayout *m_layout;
    QWidget *m_body = nullptr;
    KReaderTranslationToggle *m_toggle = nullptr;
};
