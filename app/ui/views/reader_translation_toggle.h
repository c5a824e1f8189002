#pragma once

#include <QPushButton>

/// The switch under a translated text: "Show original" while the translation shows, "Show
/// translation" while the original does, with a translate icon. objectName
/// "reader-translation-toggle". UI thread.
class KReaderTranslationToggle final : public QPushButton {
    Q_OBJECT
public:
    explicit KReaderTranslationToggle(bool showOriginal, QWidget *parent = nullptr);
    void setShowOriginal(bool showOriginal);
};
