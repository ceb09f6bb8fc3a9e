#pragma once

#include <sys/types.h>

// The processor time that a process has used so far, user and system, of all its threads, in
// clock ticks (100 a second), from /proc/PID/stat; -1 once it has ended, zombie or gone.
long long ProcessorTicks(pid_t process);
