#pragma once

// The temporary files that -o and --removed write aside must not outlive a command that a
// signal ends. Once RemoveAsideFilesOnSignals() has run, SIGINT, SIGTERM and SIGHUP remove
// every file made with CreateAsideFile and not yet forgotten, then end the process as the
// signal would have (a shell shows 128 + the signal). A signal that the command was started
// ignoring stays ignored, as nohup and background jobs expect.
void RemoveAsideFilesOnSignals();

// mkstemp(pattern), the file to be removed on those signals until ForgetAsideFile(pattern):
// its descriptor, or -1 with errno set. `pattern` must stay valid and unchanged until then.
// No signal comes between the file's making and its listing.
int CreateAsideFile(char *pattern);

// The file has been renamed or removed: a signal leaves it alone.
void ForgetAsideFile(const char *pattern);
