#include "windowcreated.h"

#include "mainwindow.h"
#include "makersite.h"
#include "webpane.h"

void WindowCreated(MainWindow &window)
{
    for (const ControlDefinition &control : window.definition().controls) {
        if (control.kind == ControlKind::WebPane)
            window.control<WebPane>(control.name)->loadPage(StartPageAddress());
    }
}
