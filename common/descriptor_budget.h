// The process's file descriptors as a budget. Open calls return the lowest
// free descriptor, so a new descriptor at or above the ceiling means that
// fewer than the reserve are left: the file is closed again and the open
// refused as "too many open files", and the reserve stays free for what
// the server cannot do without (accepting a connection, logging an event).
// The table is one for the process, so the ceiling is too.
#pragma once

namespace kov {

// Raises the soft limit of open files to the hard limit; the soft limit
// that results.
long raiseDescriptorLimit();

// Sets the ceiling `reserve` descriptors below the current soft limit
// (0 or less: no ceiling).
void reserveDescriptors(long reserve);

// True when `fd` lies at or above the ceiling raised by `margin` (a part of
// the reserve that the caller may use).
bool beyondDescriptorCeiling(int fd, long margin = 0);

// Closes `fd` (errno EMFILE) and gives -1 when it lies at or above the ceiling, else gives `fd`.
int withinDescriptorBudget(int fd);

}  // namespace kov
