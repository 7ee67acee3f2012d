// The resident host: the user's shell in a pseudo-terminal, relayed through the emulated PC.
//
// The host plays the program that runs while the resident copy waits for its hot key. The
// shell's output reaches the terminal unchanged and feeds a model of the shell's screen. Each key
// typed is read through INT 16h function 00h of the PC, so that whatever hook is installed there
// sees it, and the key that read returns reaches the shell as the bytes typed for it; input that
// is no PC key (characters outside code page 437, sequences the decoder does not know) reaches
// the shell unchanged without a read.
//
// Before each read the model's top-left 80x25 cells are written into video memory (page 0 of the
// current mode) as code page 437 cells (made again only for the rows that changed since), and the
// BIOS cursor is put where the shell has it, so that a pop-up saves and restores the shell's
// screen. The model takes the output in blocks: what it has not taken waits until something
// reads or resizes the model or the relay has nothing else to do, so that lines bound to scroll
// off again within a block can be passed over. Whenever a read wants more keys, video
// memory tells what the terminal must show: when it differs from the shell's cells a pop-up is
// up, the terminal shows video memory (painted in full first) and the shell's output only goes
// into the model; once it is the shell's again, the terminal is repainted from the model.
//
// While the host runs, DOS console output (INT 21h 02h) is written to the emulated screen by the
// BIOS teletype, as the DOS console device does, because the real terminal belongs to the shell.
#pragma once

#include "base/status.h"
#include "terminal/key_decoder.h"

namespace tolm {

struct Pc;

struct ShellHostOptions {
    // The real terminal.
    int input_fd = 0;
    int output_fd = 1;
    // The program to run (argv, null-terminated, looked up in PATH); null: $SHELL, else /bin/sh.
    const char* const* command = nullptr;
    // Whether processes inside the shell can reach this copy's installation check (see
    // resident_link.h).
    bool offer_resident_link = true;
    // Text shown at the top of the shell's screen before the shell's own output (line feeds
    // start new lines); null for none. What the terminal showed before the host started scrolls
    // up into its scrollback, so a message meant to stay in sight goes here.
    const char* greeting = nullptr;
    // How long a lone Esc typed waits for the rest of a sequence before it is the Esc key.
    int escape_wait_ms = default_escape_wait_ms;
};

// Runs the shell under the host until it ends. The terminal is held in raw input mode (not the
// alternate screen: the shell's screen is the user's own) and put back on return and on every
// way out. Puts the shell's exit status (128 + the signal's number when a signal ended it; that
// of SIGHUP when the terminal hung up while a pop-up was up) into exit_status. A failure, with
// nothing left changed, when the host cannot start.
Status run_shell_host(Pc& pc, const ShellHostOptions& options, int& exit_status);

// A failure, saying why, when the host could not start on these descriptors with this command
// (null: the user's shell, $SHELL or /bin/sh): they are not a terminal, the terminal cannot move
// its cursor, or the command cannot be run.
Status check_host_start(int input_fd, int output_fd, const char* const* command);

}  // namespace tolm
