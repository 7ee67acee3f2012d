/*
 * Drives map_dos_path through tables of DOS-style names and the host paths they must become, given
 * a data root that stands for the root of the data drive. Paths without a drive letter land under
 * that root and may not climb above it, a mounted drive stands for its folder with the same bound,
 * and other letters name the host file system as it is. Results that would not fit the caller's
 * buffer are refused, and so are buffers too small for data_root_for and executable_dir.
 */
#include "pc/dos_path.h"

#include <gtest/gtest.h>

#include <string>

namespace tolm {
namespace {

TEST(DosPath, MapsDrivesAndSeparators) {
    struct Case {
        const char* dos_path;
        const char* host_path;
    };
    // Backslashes and slashes both separate, doubled separators and '.' vanish, and '..' steps
    // back inside the path, while the root text is copied as given and its own '..' is never
    // resolved. An empty path gives the root with no trailing slash, but a trailing separator is
    // kept. Drive letters match in either case, a letter with no separator after it, as in
    // 'D:dict', gives a relative host path, and 'C:..\x' keeps its '..' because host drives have
    // no upward bound.
    const Case cases[] = {
        {"\\tolm\\tolm.dat", "/opt/tolm/bin/../share/tolm/tolm.dat"},
        {"tolm\\tolm.dat", "/opt/tolm/bin/../share/tolm/tolm.dat"},
        {"/tolm/tolm.dat", "/opt/tolm/bin/../share/tolm/tolm.dat"},
        {"\\\\tolm\\.\\tolm.dat", "/opt/tolm/bin/../share/tolm/tolm.dat"},
        {"\\dict\\..\\tolm\\tolm.dat", "/opt/tolm/bin/../share/tolm/tolm.dat"},
        {"\\tolm\\", "/opt/tolm/bin/../share/tolm/"},
        {"", "/opt/tolm/bin/../share"},
        {"C:\\home\\me\\dict\\tolm.dat", "/home/me/dict/tolm.dat"},
        {"c:\\home\\me", "/home/me"},
        {"D:dict\\tolm.dat", "dict/tolm.dat"},
        {"C:..\\x", "../x"},
    };
    for (const Case& c : cases) {
        char host[host_path_capacity];
        // ASSERT stops at the first row that fails to map, since host would then hold nothing
        // worth comparing.
        ASSERT_TRUE(map_dos_path(c.dos_path, "/opt/tolm/bin/../share", host, sizeof host))
            << c.dos_path;
        EXPECT_EQ(std::string(host), c.host_path) << c.dos_path;
    }
}

TEST(DosPath, TheDataDriveCannotBeLeftUpwards) {
    char host[host_path_capacity];
    for (const char* path :
         {"\\..\\etc\\passwd", "..", "\\tolm\\..\\..\\x", "a\\b\\..\\..\\..\\c"}) {
        // Each of these climbs one level above the root; a\b\..\..\..\c goes down two and up
        // three.
        EXPECT_FALSE(map_dos_path(path, "/srv/share", host, sizeof host)) << path;
    }
    // Down two and up two ends back at the root, so this path stays inside and maps.
    EXPECT_TRUE(map_dos_path("a\\b\\..\\..\\c", "/srv/share", host, sizeof host));
    EXPECT_EQ(std::string(host), "/srv/share/c");
}

// A mounted drive's letter stands for its folder, blanks and all, and cannot be left upwards;
// other letters still name the host file system.
TEST(DosPath, AMountedDriveStandsForItsFolder) {
    const MountedDrive mounted{'D', "/tmp/my dicts/english"};
    struct Case {
        const char* dos_path;
        const char* host_path;  // nullptr: refused
    };
    const Case cases[] = {
        {"D:\\tolm.dat", "/tmp/my dicts/english/tolm.dat"},
        {"d:tolm.dat", "/tmp/my dicts/english/tolm.dat"},
        {"D:\\sub\\..\\tolm.dat", "/tmp/my dicts/english/tolm.dat"},
        {"D:\\..\\x", nullptr},
        {"C:\\home\\me", "/home/me"},
        {"\\tolm\\tolm.dat", "/srv/share/tolm/tolm.dat"},
    };
    for (const Case& c : cases) {
        char host[host_path_capacity];
        const bool mapped = map_dos_path(c.dos_path, "/srv/share", host, sizeof host, mounted);
        // A refused row must fail and a mapped row must succeed, and only mapped rows have a host
        // path to compare.
        ASSERT_EQ(mapped, c.host_path != nullptr) << c.dos_path;
        if (mapped) {
            EXPECT_EQ(std::string(host), c.host_path) << c.dos_path;
        }
    }
}

TEST(DosPath, ResultsThatDoNotFitAreRefused) {
    char small[16];
    // '/srv/share/tolm/tolm.dat' is 24 characters, too many for 16 bytes, and the host-drive
    // result '/a-long-host-path' would need 18 bytes.
    EXPECT_FALSE(map_dos_path("\\tolm\\tolm.dat", "/srv/share", small, sizeof small));
    EXPECT_FALSE(map_dos_path("C:\\a-long-host-path", "/srv", small, sizeof small));
    // '/srv/share/abcd' is 15 characters, so with its terminator it fills the 16 bytes exactly.
    EXPECT_TRUE(map_dos_path("\\abcd", "/srv/share", small, sizeof small));
    EXPECT_EQ(std::string(small), "/srv/share/abcd");

    char root[18];
    // '/usr/bin/../share' is 17 characters plus the terminator, exactly 18 bytes, while the
    // '/usr/local/bin' root would need 24.
    EXPECT_TRUE(data_root_for("/usr/bin", root, sizeof root));
    EXPECT_EQ(std::string(root), "/usr/bin/../share");
    EXPECT_FALSE(data_root_for("/usr/local/bin", root, sizeof root));
}

TEST(DosPath, FindsTheFolderOfTheRunningProgram) {
    char folder[host_path_capacity];
    ASSERT_TRUE(executable_dir(folder, sizeof folder));
    EXPECT_EQ(folder[0], '/');
    EXPECT_EQ(std::string(folder).find("platform_tests"), std::string::npos);
    char tiny[4];
    // A four-byte buffer must be refused rather than filled with a cut path.
    EXPECT_FALSE(executable_dir(tiny, sizeof tiny));
}

}  // namespace
}  // namespace tolm
