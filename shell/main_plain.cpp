#include "program.h"
#include "registry.h"
#include "windowdefinition.h"

int main(int argc, char **argv)
{
    RunProgram(argc, argv, QStringLiteral("Linesift"), PlainWindowDefinition(), ShellRegistry());
}
