// A program run in a new pseudo-terminal, as the shell of the resident host.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include "base/status.h"

namespace tolm {

struct ShellProcess {
    pid_t pid;
    // The pseudo-terminal's master side: the program's output is read and its input written here.
    int master_fd;
    // Readable once the program has ended; -1 when the system offers no such descriptor (then the
    // master side's hang-up tells).
    int end_fd;
};

// One variable set in the program's environment (replacing what it held), or removed from it
// when value is null; name null for none.
struct ExtraVariable {
    const char* name;
    const char* value;
};

// Starts command (argv, null-terminated; command[0] is looked up in PATH) as the leader of a new
// session whose controlling terminal is a new pseudo-terminal of rows x columns with the line
// settings mode, with the variable set in its environment. The master side is non-blocking.
// A failure when the pseudo-terminal or the process cannot be made; a command that cannot be run
// writes why on its terminal and ends with status 127.
Status start_shell_process(ShellProcess& process, const char* const* command, const termios& mode,
                           int rows, int columns, ExtraVariable variable);

// Tells the program's terminal its new size (the program gets SIGWINCH).
void resize_shell_process(const ShellProcess& process, int rows, int columns);

// Closes the master side (the program's terminal hangs up), waits for the program to end and
// returns its exit status, or 128 + the number of the signal that ended it.
int finish_shell_process(ShellProcess& process);

// Closes the master side (the program's terminal hangs up) without waiting for the program.
void hang_up_shell_process(ShellProcess& process);

}  // namespace tolm
