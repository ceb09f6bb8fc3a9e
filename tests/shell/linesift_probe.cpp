// A program built from the shell as the editions are, with one fault of choice:
//   unloadable     its window names a control kind that nothing can make
//   out-of-memory  its created handler starts a worker that asks for more memory than exists
#include "program.h"
#include "registry.h"
#include "startclicked.h"
#include "windowdefinition.h"

#include <cstring>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    WindowDefinition window = PlainWindowDefinition();
    window.caption = u"ProbeWindow"_s;
    Registry registry = ShellRegistry();

    const char *fault = argc > 1 ? argv[1] : "";
    if (std::strcmp(fault, "unloadable") == 0) {
        window.controls.push_back({u"互联网浏览器1"_s, ControlKind::WebPane, QRect(0, 0, 10, 10), QString(), true});
    } else if (std::strcmp(fault, "out-of-memory") == 0) {
        registry.addHandler(u"Exhaust"_s, [](MainWindow &) {
            StartWorker([] {
                volatile char *memory = new char[std::size_t(1) << 46];
                memory[0] = 1;
                delete[] memory;
            });
        });
        window.bindings.push_back({QString(), WindowEvent::Created, u"Exhaust"_s});
    }
    RunProgram(argc, argv, u"LinesiftProbe"_s, window, registry);
}
