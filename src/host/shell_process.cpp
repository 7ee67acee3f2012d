/*
 * Starts a program on a new pseudo-terminal through forkpty, building its environment before the
 * fork. The child resets signal handling and execs; the parent makes the master side close-on-exec
 * and non-blocking and, where the system has it, opens a process descriptor that becomes readable
 * when the program ends. Finishing closes both descriptors, then waits for the program.
 */
#include "host/shell_process.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "terminal/fd_write.h"

extern char** environ;

namespace tolm {

namespace {

winsize size_of(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    return size;
}

// The environment with the variable set, prepared before the fork so that the child only calls
// what is safe between fork and exec.
std::vector<std::string> environment_with(ExtraVariable variable) {
    std::vector<std::string> entries;
    // The trailing "=" keeps "TERM" from matching "TERMINFO=..." while dropping "TERM=xterm".
    const std::string prefix = variable.name != nullptr ? std::string(variable.name) + "=" : "";
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!prefix.empty() && std::strncmp(*entry, prefix.c_str(), prefix.size()) == 0) continue;
        entries.emplace_back(*entry);
    }
    // A null value leaves the old entry dropped with nothing in its place, which removes the
    // variable.
    if (!prefix.empty() && variable.value != nullptr) entries.push_back(prefix + variable.value);
    return entries;
}

[[noreturn]] void run_in_child(const char* const* command, char* const* environment) {
    // The host's signal handling is not the program's.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int number = 1; number < NSIG; ++number) signal(number, SIG_DFL);
    execvpe(command[0], const_cast<char* const*>(command), environment);
    // After forkpty, stderr is the pseudo-terminal, so the reason appears on the shell's screen;
    // 127 is the shell convention for a command that could not run.
    const char* reason = std::strerror(errno);
    const char* parts[] = {"tolm: cannot run ", command[0], ": ", reason, "\r\n"};
    for (const char* part : parts) write_all(STDERR_FILENO, part, std::strlen(part));
    _exit(127);
}

}  // namespace

Status start_shell_process(ShellProcess& process, const char* const* command, const termios& mode,
                           int rows, int columns, ExtraVariable variable) {
    // Setting every descriptor to -1 first lets a failed start be finished or hung up without
    // closing unrelated descriptors.
    process = ShellProcess{-1, -1, -1};
    std::vector<std::string> entries = environment_with(variable);
    std::vector<char*> environment;
    // These pointers stay valid only while entries lives unchanged, which holds until the exec.
    for (std::string& entry : entries) environment.push_back(entry.data());
    environment.push_back(nullptr);

    termios settings = mode;
    winsize size = size_of(rows, columns);
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, &settings, &size);
    if (pid < 0) {
        return failure("cannot make a pseudo-terminal: %s", std::strerror(errno));
    }
    if (pid == 0) run_in_child(command, environment.data());

    // Close-on-exec keeps later children from holding the master open, which would stop the shell
    // seeing a hang-up when the host closes it.
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    process.pid = pid;
    process.master_fd = master;
#ifdef SYS_pidfd_open
    // end_fd stays -1 when the call fails, since it returns -1.
    process.end_fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#endif
    return success();
}

void resize_shell_process(const ShellProcess& process, int rows, int columns) {
    const winsize size = size_of(rows, columns);
    ioctl(process.master_fd, TIOCSWINSZ, &size);
}

void hang_up_shell_process(ShellProcess& process) {
    if (process.master_fd >= 0) close(process.master_fd);
    if (process.end_fd >= 0) close(process.end_fd);
    process.master_fd = -1;
    process.end_fd = -1;
}

int finish_shell_process(ShellProcess& process) {
    // The hang-up comes first so a program still reading its terminal ends instead of blocking the
    // wait forever.
    hang_up_shell_process(process);
    int status = 0;
    while (waitpid(process.pid, &status, 0) < 0) {
        if (errno != EINTR) return 127;
    }
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

}  // namespace tolm
