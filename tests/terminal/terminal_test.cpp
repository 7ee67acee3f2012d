// The terminal as the PC's keyboard: keys typed reach INT 16h, and an input that ends makes the
// program leave its window and the terminal report the failure when it is put back.
#include "terminal/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "pc/bios_keyboard.h"
#include "pc/bios_requests.h"
#include "pc/interrupts.h"
#include "pc/pc.h"

namespace tolm {
namespace {

constexpr std::uint16_t esc_key = 0x011B;

class TerminalInput : public ::testing::Test {
  protected:
    TerminalInput() {
        reset_pc(pc, "/nonexistent/bin");
        setenv("TERM", "xterm", 1);
    }
    ~TerminalInput() override {
        for (int fd : {master, slave, input}) {
            if (fd >= 0) close(fd);
        }
    }

    // A pseudo-terminal whose slave side is the program's terminal; input reads a copy of it.
    void open_pty() {
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        input = dup(slave);
    }

    // Reads and drops what the program painted, so that its writes never wait.
    void drain() const {
        char bytes[4096];
        while (read(master, bytes, sizeof bytes) > 0) {
        }
    }

    std::unique_ptr<Pc> holder = std::make_unique<Pc>();
    Pc& pc = *holder;
    Terminal terminal{};
    int master = -1;
    int slave = -1;
    int input = -1;
};

TEST_F(TerminalInput, InputThatEndsLeavesWithEscAndIsReportedOnClose) {
    open_pty();
    const Status opened = open_terminal(terminal, pc, input, slave);
    ASSERT_TRUE(opened.ok) << opened.message;
    ASSERT_EQ(write(master, "a", 1), 1);
    EXPECT_EQ(bios_read_key(pc), 0x1E61);
    drain();

    // The input ends: from now on every read and every poll finds Esc.
    const int nothing = open("/dev/null", O_RDONLY);
    ASSERT_GE(nothing, 0);
    dup2(nothing, input);
    close(nothing);
    EXPECT_EQ(bios_read_key(pc), esc_key);
    EXPECT_EQ(bios_read_key(pc), esc_key);
    CpuRegisters peek{};
    peek.ax = make_word(keyboard_function::peek_key, 0);
    raise_interrupt(pc, keyboard_interrupt, peek);
    EXPECT_FALSE(peek.zero);
    EXPECT_EQ(peek.ax, esc_key);
    drain();

    const Status closed = close_terminal(terminal);
    EXPECT_FALSE(closed.ok);
    EXPECT_STREQ(closed.message, "the terminal's input ended");
    EXPECT_EQ(pc.keyboard.feed, nullptr);
}

TEST_F(TerminalInput, OpenAndCloseSucceedOnATerminalAndFailElsewhere) {
    open_pty();
    const Status opened = open_terminal(terminal, pc, input, slave);
    ASSERT_TRUE(opened.ok) << opened.message;
    drain();
    EXPECT_TRUE(close_terminal(terminal).ok);

    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    const Status refused = open_terminal(terminal, pc, pipe_fds[0], pipe_fds[1]);
    EXPECT_FALSE(refused.ok);
    EXPECT_STREQ(refused.message, "standard input and output must be a terminal");
    EXPECT_EQ(pc.keyboard.feed, nullptr);
    close(pipe_fds[0]);
    close(pipe_fds[1]);
}

// A terminal that cannot move its cursor gets no escape sequence at all, only the refusal.
TEST_F(TerminalInput, ATerminalWithoutCursorAddressingIsRefusedUntouched) {
    open_pty();
    setenv("TERM", "dumb", 1);
    const Status refused = open_terminal(terminal, pc, input, slave);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(std::strstr(refused.message, "TERM=dumb"), nullptr) << refused.message;
    EXPECT_EQ(pc.keyboard.feed, nullptr);
    char byte = 0;
    EXPECT_EQ(read(master, &byte, 1), -1);
    EXPECT_EQ(errno, EAGAIN);
}

}  // namespace
}  // namespace tolm
