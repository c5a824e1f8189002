/*
 * Shows a body built by a callback with an optional toggle below it, and builds the body again
 * whenever the record is replaced or the toggle is clicked.
 */
#include "ui/views/reader_translation_row.h"

#include "core/reader_text.h"
#include "ui/views/reader_translation_toggle.h"

#include <QVBoxLayout>

KReaderTranslationRow::KReaderTranslationRow(kjson::Object record, QStringList fields,
                                             Builder builder, QWidget *parent)
    : QWidget(parent), m_record(std::move(record)), m_fields(std::move(fields)),
      m_builder(std::move(builder)), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    rebuild();
}

void KReaderTranslationRow::setRecord(kjson::Object record)
{
    m_record = std::move(record);
    rebuild();
}

void KReaderTranslationRow::rebuild()
{
    delete m_body;
    m_body = m_builder ? m_builder(m_showOriginal) : nullptr;
    if (m_body)
        m_layout->insertWidget(0, m_body);
    const bool offered = readerHasOriginal(m_record, m_fields);
    if (offered && !m_toggle) {
        m_toggle = new KReaderTranslationToggle(m_showOriginal, this);
        connect(m_toggle, &QPushButton::clicked, this, [this] {
            m_showOriginal = !m_showOriginal;
            rebuild();
        });
        m_layout->addWidget(m_toggle, 0, Qt::AlignLeft);
    } else if (!offered && m_toggle) {
        // A click on the toggle leaves m_record as it is, so the toggle stays on offer and is not
        // deleted from inside its own clicked signal; this branch is reached through setRecord().
        delete m_toggle;
        m_toggle = nullptr;
    }
    if (m_toggle)
        m_toggle->setShowOriginal(m_showOriginal);
}
