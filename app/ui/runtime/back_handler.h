#pragma once

#include <functional>

class QWidget;

/// Lets the screen `widget` take the back action of the navigator page that holds it (the page
/// itself or one it sits in): `handler` returns true when it handled back. False while `widget`
/// is on no navigator's page yet (call again once it is shown). UI thread.
bool kSetPageBackHandler(QWidget *widget, std::function<bool()> handler);
