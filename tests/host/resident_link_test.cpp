// The resident link between two emulated PCs in one test process: one plays the resident copy
// (the test hook in its INT 16h, the link served on a thread), the other a copy started in its
// shell.
#include "host/resident_link.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/resident_proxy.h"
#include "host/test_hook.h"
#include "pc/bios_keyboard.h"
#include "pc/interrupts.h"
#include "pc/pc.h"
#include "support/eventually.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace tolm {
namespace {

// The registers of an installation check, with values in the registers it must not change.
CpuRegisters check_registers() {
    CpuRegisters registers{};
    registers.ax = installation_check_ax;
    registers.bx = installation_check_bx;
    registers.cx = 0x1200;
    registers.dx = 0x3456;
    registers.si = 0x789A;
    registers.di = 0xBCDE;
    registers.bp = 0x1357;
    registers.ds = 0x2468;
    registers.es = 0x1122;
    return registers;
}

// Each test gets its own private folder through XDG_RUNTIME_DIR.
class ResidentLinkTest : public ::testing::Test {
  protected:
    ResidentLinkTest() {
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        unsetenv(resident_variable);
        reset_pc(resident, "/nonexistent/bin");
        reset_pc(client, "/nonexistent/bin");
        link.listen_fd = -1;
    }
    ~ResidentLinkTest() override {
        stop_serving();
        close_resident_link(link);
        unsetenv(resident_variable);
        unsetenv("XDG_RUNTIME_DIR");
    }

    // Opens the link of the resident PC and answers on it until the test ends.
    void serve() {
        const Status opened = open_resident_link(link);
        ASSERT_TRUE(opened.ok) << opened.message;
        setenv(resident_variable, link.path, 1);
        server = std::thread([this] {
            // As the host does: wait on every descriptor of the link, then serve it.
            while (!stopping) {
                pollfd watched[1 + resident_client_capacity];
                const int count = resident_link_poll_fds(link, watched);
                if (poll(watched, static_cast<nfds_t>(count), 20) >= 0) {
                    serve_resident_link(link, resident);
                }
            }
        });
    }

    void stop_serving() {
        stopping = true;
        if (server.joinable()) server.join();
    }

    const TempFolder temp_folder{"link"};
    std::string runtime = temp_folder.path().string();
    std::unique_ptr<Pc> resident_holder = std::make_unique<Pc>();
    std::unique_ptr<Pc> client_holder = std::make_unique<Pc>();
    Pc& resident = *resident_holder;
    Pc& client = *client_holder;
    TestHook hook{};
    // Not open until serve() or the test opens it.
    ResidentLink link{};
    ResidentProxy proxy{};
    std::thread server;
    std::atomic<bool> stopping{false};
};

TEST_F(ResidentLinkTest, TheCheckGetsTheResidentAnswerAndChangesOnlyAxBxAndCl) {
    install_test_hook(resident, hook);
    serve();
    ASSERT_TRUE(install_resident_proxy(client, proxy));
    EXPECT_EQ(get_vector(client, 0x16), resident_proxy_entry);

    CpuRegisters registers = check_registers();
    raise_interrupt(client, 0x16, registers);
    CpuRegisters expected = check_registers();
    expected.ax = installation_check_bx;
    expected.bx = installation_check_ax;
    expected.cx = make_word(0x12, test_hook_letter);
    EXPECT_EQ(0, std::memcmp(&registers, &expected, sizeof registers));
}

TEST_F(ResidentLinkTest, OtherRequestsGoToTheProgramsOwnKeyboard) {
    install_test_hook(resident, hook);
    serve();
    ASSERT_TRUE(install_resident_proxy(client, proxy));
    push_key(client, KeyStroke{0x2468, 0});
    push_key(resident, KeyStroke{0x1E61, 0});

    CpuRegisters peek{};
    peek.ax = make_word(0x01, 0);
    raise_interrupt(client, 0x16, peek);
    EXPECT_FALSE(peek.zero);
    EXPECT_EQ(peek.ax, 0x2468);
    CpuRegisters read{};
    raise_interrupt(client, 0x16, read);
    EXPECT_EQ(read.ax, 0x2468);
    EXPECT_EQ(queued_keys(resident), 1u);
}

TEST_F(ResidentLinkTest, ACopyThatIsNotResidentGivesNoAnswer) {
    // The host runs, but no hook answers in its vector.
    serve();
    ASSERT_TRUE(install_resident_proxy(client, proxy));
    CpuRegisters registers = check_registers();
    raise_interrupt(client, 0x16, registers);
    const CpuRegisters unchanged = check_registers();
    EXPECT_EQ(0, std::memcmp(&registers, &unchanged, sizeof registers));
}

TEST_F(ResidentLinkTest, NothingIsInstalledWithoutALiveResidentCopy) {
    const FarAddress own = get_vector(client, 0x16);
    struct Case {
        const char* what;
        const char* value;
    };
    const std::string missing = runtime + "/tolm/resident-none";
    const std::string file = runtime + "/plain-file";
    write_file(file, "");
    const Case cases[] = {
        {"no variable", nullptr},
        {"empty", ""},
        {"no such socket", missing.c_str()},
        {"not a socket", file.c_str()},
        {"too long",
         "/tmp/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.value == nullptr) {
            unsetenv(resident_variable);
        } else {
            setenv(resident_variable, c.value, 1);
        }
        EXPECT_FALSE(install_resident_proxy(client, proxy));
        EXPECT_EQ(get_vector(client, 0x16), own);
    }

    // A link that was closed is gone with its socket.
    serve();
    const std::string path = link.path;
    stop_serving();
    close_resident_link(link);
    EXPECT_FALSE(access(path.c_str(), F_OK) == 0);
    EXPECT_FALSE(install_resident_proxy(client, proxy));
}

TEST_F(ResidentLinkTest, TheSocketLiesInAFolderOfThisUserAlone) {
    serve();
    const std::string folder = runtime + "/tolm";
    EXPECT_EQ(std::string(link.path).rfind(folder + "/", 0), 0u) << link.path;
    struct stat info {};
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, geteuid());
    ASSERT_EQ(stat(link.path, &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
}

// A usual folder that is not this user's alone gives way to a new private folder beside it,
// which the socket's path (and so TOLM_RESIDENT) names, with a warning that says why; the new
// folder goes with the socket.
TEST_F(ResidentLinkTest, AFolderOthersCouldHaveMadeGivesWayToAPrivateOne) {
    install_test_hook(resident, hook);
    struct Case {
        const char* what;
        void (*prepare)(const std::string& folder, const std::string& runtime);
    };
    const Case cases[] = {
        {"others can enter",
         [](const std::string& folder, const std::string&) {
             ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
             chmod(folder.c_str(), 0755);
         }},
        {"a link to a private folder",
         [](const std::string& folder, const std::string& parent) {
             const std::string target = parent + "/elsewhere";
             ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
             ASSERT_EQ(symlink(target.c_str(), folder.c_str()), 0);
         }},
        {"a plain file",
         [](const std::string& folder, const std::string&) { write_file(folder, ""); }},
    };
    int count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string case_runtime = runtime + "/case-" + std::to_string(++count);
        ASSERT_EQ(mkdir(case_runtime.c_str(), 0700), 0);
        setenv("XDG_RUNTIME_DIR", case_runtime.c_str(), 1);
        const std::string usual = case_runtime + "/tolm";
        c.prepare(usual, case_runtime);

        serve();
        ASSERT_GE(link.listen_fd, 0);
        const std::string path = link.path;
        const std::string fallback = path.substr(0, path.rfind('/'));
        EXPECT_EQ(fallback.rfind(usual + "-", 0), 0u) << path;
        struct stat info {};
        ASSERT_EQ(lstat(fallback.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(info.st_uid, geteuid());
        const std::string warning = link.warning;
        EXPECT_NE(warning.find(usual + " is not a folder of this user alone"), std::string::npos)
            << warning;
        EXPECT_NE(warning.find(fallback), std::string::npos) << warning;

        CpuRegisters answer{};
        EXPECT_TRUE(ask_resident_copy(path.c_str(), answer));
        EXPECT_EQ(answer.ax, installation_check_bx);
        EXPECT_EQ(low_byte(answer.cx), test_hook_letter);

        stop_serving();
        close_resident_link(link);
        EXPECT_NE(access(fallback.c_str(), F_OK), 0);
        stopping = false;
    }
}

// A connection to path, non-blocking, so that the test never waits on the link.
int connect_to(const char* path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

const unsigned char check_request[4] = {0x4F, 0x54, 0x4D, 0x4C};

// What a connection holds now without waiting: "answered" (the answer of the test hook),
// "closed", "waiting" (open, nothing to read) or what else came.
std::string state_of(int fd) {
    unsigned char bytes[16];
    const ssize_t got = recv(fd, bytes, sizeof bytes, MSG_DONTWAIT);
    if (got < 0 && errno == EAGAIN) return "waiting";
    if (got == 0) return "closed";
    const unsigned char answer[6] = {0x4D, 0x4C, 0x4F, 0x54, test_hook_letter, 0};
    if (got == 6 && std::memcmp(bytes, answer, 6) == 0) return "answered";
    return "other: " + std::to_string(got);
}

// The host serves the link in its own loop: one turn never waits on a connection, so one that
// stays silent holds no other up, and one whose request comes in pieces is answered once the
// last piece is there.
TEST_F(ResidentLinkTest, ServingNeverWaitsOnAConnection) {
    install_test_hook(resident, hook);
    ASSERT_TRUE(open_resident_link(link).ok);
    const int silent = connect_to(link.path);
    ASSERT_GE(silent, 0);
    serve_resident_link(link, resident);

    struct Case {
        const char* what;
        std::vector<std::size_t> pieces;
    };
    const Case cases[] = {
        {"whole", {4}},
        {"halves", {2, 2}},
        {"bytes", {1, 1, 1, 1}},
        {"one then three", {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int fd = connect_to(link.path);
        ASSERT_GE(fd, 0);
        std::size_t sent = 0;
        for (const std::size_t piece : c.pieces) {
            EXPECT_EQ(state_of(fd), "waiting");
            ASSERT_EQ(send(fd, check_request + sent, piece, 0), static_cast<ssize_t>(piece));
            sent += piece;
            serve_resident_link(link, resident);
        }
        EXPECT_EQ(state_of(fd), "answered");
        close(fd);
    }
    EXPECT_EQ(state_of(silent), "waiting");
    close(silent);
}

// Silent connections are dropped at their deadline, and a crowd of them cannot keep a new one
// out: the oldest makes room.
TEST_F(ResidentLinkTest, SilentConnectionsAreDroppedOldestFirstAndAtTheirDeadline) {
    install_test_hook(resident, hook);
    ASSERT_TRUE(open_resident_link(link).ok);
    constexpr int extra = 3;
    std::vector<int> silent;
    for (int i = 0; i < resident_client_capacity + extra; ++i) {
        silent.push_back(connect_to(link.path));
        ASSERT_GE(silent.back(), 0);
        serve_resident_link(link, resident);
    }
    for (int i = 0; i < static_cast<int>(silent.size()); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(state_of(silent[i]), i < extra ? "closed" : "waiting");
    }
    const int honest = connect_to(link.path);
    ASSERT_GE(honest, 0);
    ASSERT_EQ(send(honest, check_request, sizeof check_request, 0), 4);
    serve_resident_link(link, resident);
    EXPECT_EQ(state_of(honest), "answered");
    close(honest);

    EXPECT_GE(resident_link_timeout_ms(link), 0);
    EXPECT_TRUE(eventually([&] {
        serve_resident_link(link, resident);
        for (const int fd : silent) {
            if (state_of(fd) != "closed") return false;
        }
        return true;
    }));
    EXPECT_EQ(resident_link_timeout_ms(link), -1);
    for (const int fd : silent) close(fd);
}

// A process that asks gives up soon on a listener that never answers, or answers too slowly to
// be the resident host's own loop.
TEST_F(ResidentLinkTest, AnAnswerThatDoesNotComeSoonIsNoAnswer) {
    const auto listen_at = [](const std::string& path) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(fd, 4) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    };
    // Never accepted: the request sits in the listener's queue.
    const std::string silent_path = runtime + "/silent";
    const int silent = listen_at(silent_path);
    ASSERT_GE(silent, 0);
    CpuRegisters answer{};
    EXPECT_FALSE(ask_resident_copy(silent_path.c_str(), answer));
    close(silent);

    // Accepted, and answered a byte every quarter of a second.
    const std::string slow_path = runtime + "/slow";
    const int slow = listen_at(slow_path);
    ASSERT_GE(slow, 0);
    std::thread answering([slow] {
        unsigned char request[4];
        const int peer = accept(slow, nullptr, nullptr);
        if (peer < 0) return;
        if (read(peer, request, sizeof request) == 4) {
            const unsigned char bytes[6] = {0x4D, 0x4C, 0x4F, 0x54, 'x', 0};
            for (const unsigned char byte : bytes) {
                if (send(peer, &byte, 1, MSG_NOSIGNAL) != 1) break;
                pollfd hung_up{peer, POLLRDHUP, 0};
                poll(&hung_up, 1, 250);
            }
        }
        close(peer);
    });
    EXPECT_FALSE(ask_resident_copy(slow_path.c_str(), answer));
    answering.join();
    close(slow);
}

// Runs body in a child process as another user; true when the child exited with status 0.
template <typename Body>
bool as_other_user(Body body) {
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(ResidentLinkTest, AnotherUserCannotReachTheResidentCopyNorPoseAsOne) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    install_test_hook(resident, hook);
    serve();
    // Another user's process gets no answer, even with the socket's path.
    const std::string path = link.path;
    EXPECT_TRUE(as_other_user([&] {
        CpuRegisters answer{};
        return !ask_resident_copy(path.c_str(), answer);
    }));

    // A socket another user listens on is not taken for a resident copy.
    const std::string foreign = runtime + "/foreign";
    chmod(runtime.c_str(), 0777);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t listener = fork();
    if (listener == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", foreign.c_str());
        if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(fd, 1) != 0) {
            _exit(3);
        }
        (void)!write(ready[1], "r", 1);
        // Answers every request as a resident copy would.
        for (;;) {
            const int peer = accept(fd, nullptr, nullptr);
            unsigned char request[4];
            if (peer < 0 || read(peer, request, sizeof request) != 4) continue;
            const unsigned char answer[6] = {0x4D, 0x4C, 0x4F, 0x54, 'x', 0};
            (void)!write(peer, answer, sizeof answer);
            close(peer);
        }
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    CpuRegisters answer{};
    EXPECT_FALSE(ask_resident_copy(foreign.c_str(), answer));
    setenv(resident_variable, foreign.c_str(), 1);
    EXPECT_FALSE(install_resident_proxy(client, proxy));
    kill(listener, SIGKILL);
    waitpid(listener, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
}  // namespace tolm
