#pragma once

#include <QProcessEnvironment>

// Qt WebEngine refuses to start as root with its sandbox on, and CI runs the tests as root:
// the tests switch it off there, for themselves and for the programs they start; the shipped
// programs never do.
void SwitchOffEngineSandboxForRoot();

// The environment with the engine's sandbox left as the shipped programs find it, for a test
// of what they do where it cannot start.
QProcessEnvironment WithEngineSandbox(QProcessEnvironment environment);
