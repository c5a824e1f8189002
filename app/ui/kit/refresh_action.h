#pragma once

#include <QString>

#include <functional>

class KAppBar;
class QToolButton;

/// The refresh action at the end of a page's bar ("<key>-refresh"): the refresh icon in the text
/// colour with the shared "refresh" tooltip, running `refresh` when pressed. A screen whose bar
/// wants a larger button sizes it itself. Owned by `bar`.
QToolButton *kRefreshBarAction(KAppBar *bar, const QString &key, std::function<void()> refresh);
