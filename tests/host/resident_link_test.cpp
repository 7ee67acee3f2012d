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
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "host/resident_proxy.h"
#include "host/test_hook.h"
#include "pc/bios_keyboard.h"
#include "pc/interrupts.h"
#include "pc/pc.h"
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
            while (!stopping) {
                pollfd readable{link.listen_fd, POLLIN, 0};
                if (poll(&readable, 1, 20) > 0) serve_resident_link(link, resident);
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
    ResidentLink link{-1, ""};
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

TEST_F(ResidentLinkTest, AFolderOthersCanEnterIsRefused) {
    const std::string folder = runtime + "/tolm";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    chmod(folder.c_str(), 0755);
    const Status opened = open_resident_link(link);
    EXPECT_FALSE(opened.ok);
    EXPECT_NE(std::string(opened.message).find("not a folder of this user alone"),
              std::string::npos)
        << opened.message;
    EXPECT_EQ(link.listen_fd, -1);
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
