#pragma once

#include <functional>

class QWidget;

/// Lets the screen `widget` take the back action of the navigator page that holds it (the page
/// itself or one it sits in): `handler` returns true when it handled back. False while `widget`
/// is on no navigator's page yet (call again once it is shown). UI thread.
bool kSetPageBackHandler(QWidget *widget, std::function<bool()> handler);

/// Lets `page` (a screen pushed as a navigator page) take its back action: back then runs
/// `leave` from the event loop (the navigator is still running its handler when back comes;
/// a page that pops itself or asks first must not do so inside it) and counts as handled while
/// `page` lives. `leave` runs only while `page` lives. False while `page` is on no navigator
/// yet (call again once it is shown). UI thread.
bool kSetQueuedBack(QWidget *page, std::function<void()> leave);
