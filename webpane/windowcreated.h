#pragma once

class MainWindow;

// The full edition's created handler: starts loading the web pane's start page and returns at
// once; the page loads while the window runs, and nothing waits for it.
void WindowCreated(MainWindow &window);
