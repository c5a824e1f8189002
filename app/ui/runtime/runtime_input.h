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

/// Moves `root` and the widgets under it that take focus to follow `anchor` in their window's
/// focus chain, in the order their layouts show them (children outside a layout after them, in
/// the order they were made). Qt adds a widget to the end of its window's chain when it is made
/// or moved in from another window, so a part made again later than its neighbours would
/// otherwise come last on Tab. A compound widget keeps its focus proxy's widgets after it.
/// Nothing moves when `anchor` takes no focus; widgets of other windows are left alone.
void kFocusChainAfter(QWidget *anchor, QWidget *root);

/// The last widget before `widget` in its window's focus chain, outside `widget`, that takes
/// focus (the window included): what the widgets under `widget` follow on Tab when `widget`
/// itself was made in its place. Null when none comes before it from the window's start.
[[nodiscard]] QWidget *kFocusBefore(QWidget *widget);
