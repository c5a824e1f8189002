#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

/// How the kit's controls read to a screen reader. A tappable view (`KTappable`: cards, tiles,
/// tap areas, painted chips) and a push or tool button without text are named, unless their
/// own accessible name is set, by their text, else by the texts of the shown views inside them
/// (labels, and views that carry an accessible name), else by their tool tip; they act as
/// buttons (press, and toggle when checkable). The program's accessibility factory for them is
/// installed when the library loads, before the first interface is asked for. UI thread.
namespace KKitAccessible {

/// The name a screen reader reads for `button` (see above); empty when it shows nothing to
/// read.
[[nodiscard]] QString nameOf(const QAbstractButton *button);

/// The texts of the shown views inside `root`, in layout order, joined by spaces.
[[nodiscard]] QString shownText(const QWidget *root);

} // namespace KKitAccessible
