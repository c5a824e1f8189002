#pragma once

#include <chrono>
#include <functional>

class KSearchField;
class KTimer;
class QObject;

/// Has `search` load a purchasing list again: `delay` after the last keystroke (through
/// `debounce`, single shot), or at once when the field is submitted (a pending keystroke load
/// is dropped). The connections live as long as `context`. UI thread.
void purchaseSearchReloads(QObject *context, KSearchField *search, KTimer *debounce,
                           std::chrono::milliseconds delay, std::function<void()> reload);
