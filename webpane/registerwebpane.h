#pragma once

class Registry;

// Adds the full edition's web pane and link banner kinds and its created handler. Called in
// main() before the application object exists, which the browser engine needs.
void RegisterWebPane(Registry &registry);
