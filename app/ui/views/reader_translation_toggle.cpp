/*
 * Dresses a flat push button as a link with a translate icon and swaps its label between two
 * localized texts, without keeping the choice itself.
 */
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
    // A link-like switch: none of the filled button's background or height.
    setStyleSheet(QStringLiteral("QPushButton{color:%1;background:transparent;border:none;"
                                 "min-height:0;padding:4px 0;text-align:left;}"
                                 "QPushButton:hover,QPushButton:pressed{background:transparent;}")
                      .arg(KTheme::kPrimary.name()));
    setShowOriginal(showOriginal);
}

void KReaderTranslationToggle::setShowOriginal(bool showOriginal)
{
    // A click changes no text by itself: the owner flips its own flag and passes the new value in,
    // so label and shown text change together.
    setText(S::t(showOriginal ? QStringLiteral("reader_show_translation")
                              : QStringLiteral("reader_show_original")));
}
