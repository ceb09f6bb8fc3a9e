#pragma once

// Descriptors 0, 1 and 2 that the command was started without. A file opened later would be
// given the lowest free number and become "standard input" or "standard output" unseen: a
// closed input made the first SOURCE be read as the REMOVAL file, and `-o out` with a closed
// input read its own empty output back. So each missing one is taken by /dev/null opened the
// other way round (write-only for 0, read-only for 1 and 2), which no file can then take and
// which still fails as a closed descriptor does, with EBADF. Called first in main(); false
// when /dev/null cannot be opened.
bool ReserveStandardStreams();

// Throws the Failure "standard input: Bad file descriptor" (or standard output) where the
// descriptor cannot be read (0) or written (1), closed or opened the other way: said before
// anything is read or written instead of at the first read or write.
void RequireStandardStream(int fd);
