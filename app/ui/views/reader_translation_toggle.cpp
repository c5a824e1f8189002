#include "ui/views/reader_translation_toggle.h"

#include "l10n/s.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

KReaderTranslationToggle::KReaderTranslationToggle(bool showOriginal, QWidget *parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("reader-translation-toggle"));
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setIcon(KIcons::named(QStringLiteral("translate"), KTheme::kPrimary));
    setIconSize(QSize(16, 16));
    setStyleSheet(QStringLiteral("QPushButton{color:%1;border:none;padding:4px 0;"
                                 "text-align:left;}")
                      .arg(KTheme::kPrimary.name()));
    setShowOriginal(showOriginal);
}

void KReaderTranslationToggle::setShowOriginal(bool showOriginal)
{
    setText(S::t(showOriginal ? QStringLiteral("reader_show_translation")
                              : QStringLiteral("reader_show_original")));
}
