#pragma once

class QKeyEvent;
class QWidget;

/// A widget that takes the back action (the navigator, an open overlay).
class KBackTarget {
public:
    virtual ~KBackTarget() = default;
    /// True when the back action was taken here; false lets it go on to the widgets around.
    virtual bool handleBack() = 0;
};

/// True for the keys of the back action: Esc without modifiers, and Alt+Left.
[[nodiscard]] bool kIsBackKey(const QKeyEvent *event);

/// Routes the mouse back button, application-wide, to the innermost `KBackTarget` around the
/// widget under the pointer (widgets such as line edits accept every button, so the press
/// cannot simply bubble). Installed once; later calls do nothing.
void kEnsureBackButtonRouting();

/// Moves the keyboard focus into `root`: to its first widget that takes focus (`root` itself
/// included, in focus-chain order), else to `root`, so that back keys pressed next reach it.
void kFocusInto(QWidget *root);
