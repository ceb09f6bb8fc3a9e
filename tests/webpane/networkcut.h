#pragma once

#include <QString>

// Moves this process to a network of its own in which only loopback is up: its pages reach
// the test's servers on 127.0.0.1 and nothing beyond, as on a machine without a network. Root
// makes the network directly; another user first makes a user namespace in which it is root,
// which the kernel allows only while the process has a single thread, so this runs first
// thing in main().
void CutOffTheNetwork();

// Why the network could not be cut off; empty when it was.
QString NetworkLeftOn();

// Whether this process has a route to an address beyond loopback: a connection to one is
// refused at once where there is none.
bool ReachesBeyondLoopback();
