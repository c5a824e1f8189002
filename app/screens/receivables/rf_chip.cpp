/*
 * Builds the form's pill chips and recolours existing ones; both paths take their style from one
 * helper, so border and icon rules stay the same however a chip got its colours.
 */
#include "screens/receivables/rf_chip.h"

#include "screens/receivables/receivables_palette.h"
#include "ui/kit/chip_button.h"
#include "ui/theme/icons.h"

namespace rfpanels {

namespace {

KChipStyle formChip(bool withIcon, const KToneColors &tone)
{
    // An invalid line colour becomes transparent here and also turns the border off below, so a
    // tone without a line gives a borderless chip.
    KChipStyle style = rvpal::kFormChip.withTone(
        KToneColors{tone.fg, tone.bg, tone.line.isValid() ? tone.line : QColor(Qt::transparent)});
    style.border = tone.line.isValid();
    if (!withIcon)
        style.iconSize = 0;
    return style;
}

} // namespace

KChipButton *chip(const QString &text, const QString &icon, const KToneColors &tone, bool tappable)
{
    auto *chip = new KChipButton(text, formChip(!icon.isEmpty(), tone));
    chip->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    chip->setTappable(tappable);
    if (!icon.isEmpty())
        chip->setChipIcon(KIcons::named(icon, tone.fg));
    return chip;
}

void setChipColors(KChipButton *chip, const KToneColors &tone)
{
    // formChip zeroes iconSize for a chip without an icon, so the current style is enough to tell
    // which kind this is.
    chip->setChipStyle(formChip(chip->chipStyle().iconSize > 0, tone));
}

} // namespace rfpanels
