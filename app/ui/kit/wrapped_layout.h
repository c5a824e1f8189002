#pragma once

class QTextLayout;

/// Starts laying `layout` out in lines that break between words, and inside a word only where
/// the word is longer than its line; the caller makes the lines and ends the layout. Shared by
/// the painters that wrap a text themselves (cut lines, counted lines). Any thread.
void kBeginWrappedLayout(QTextLayout &layout);
