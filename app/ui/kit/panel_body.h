#pragma once

class QBoxLayout;
class QWidget;

/// Swaps the body of a view that rebuilds itself: `old` (may be null) leaves `column` at once
/// and is deleted from the event loop, so a click handler inside it may still finish; a new
/// empty body with a vertical layout (no margins, no spacing) takes its place at `index`
/// (-1: at the end). The caller fills it and shows it. UI thread.
[[nodiscard]] QWidget *kSwapBody(QBoxLayout *column, QWidget *old, int index = -1);
