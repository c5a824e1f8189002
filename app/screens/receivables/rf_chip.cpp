#include "screens/receivables/rf_chip.h"

#include "screens/receivables/receivables_palette.h"
#include "ui/kit/chip_button.h"
#include "ui/theme/icons.h"

namespace rfpanels {

namespace {

KChipStyle formChip(bool withIcon, QColor ink, QColor ground, QColor border)
{
    KChipStyle style = rvpal::kFormChip.withTone(
        KToneColors{ink, ground, border.isValid() ? border : QColor(Qt::transparent)});
    style.border = border.isValid();
    if (!withIcon)
        style.iconSize = 0;
    return style;
}

} // namespace

KChipButton *chip(const QString &text, const QString &icon, QColor ink, QColor ground,
                  QColor border, bool tappable)
{
    auto *chip = new KChipButton(text, formChip(!icon.isEmpty(), ink, ground, border));
    chip->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    chip->setTappable(tappable);
    if (!icon.isEmpty())
        chip->setChipIcon(KIcons::named(icon, ink));
    return chip;
}

void setChipColors(KChipButton *chip, QColor ink, QColor ground, QColor border)
{
    chip->setChipStyle(formChip(chip->chipStyle().iconSize > 0, ink, ground, border));
}

} // namespace rfpanels
