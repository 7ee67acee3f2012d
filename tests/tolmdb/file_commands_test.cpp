#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "dict/file_format.h"
#include "run_tool.h"
#include "support/files.h"
#include "support/temp_folder.h"

namespace tolm {
namespace {

const std::string fixture_source = std::string(FIXTURE_SOURCE_DIR) + "/small.src";
const std::string fixture = std::string(FIXTURE_DIR) + "/small.dat";

// A file of that name in a folder of the test program's own.
std::string temp(const std::string& name) {
    static const TempFolder folder{"tolmdb"};
    return (folder / name).string();
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FileCommands, DumpBuildDumpGivesTheSameText) {
    const ToolRun first = run_tolmdb("dump " + fixture);
    ASSERT_EQ(first.status, 0);
    EXPECT_NE(first.out.find("add up\tto find the total of numbers\tadds up|added up|adding up\n"),
              std::string::npos)
        << first.out;
    const std::string source = temp("dump.src");
    const std::string rebuilt = temp("rebuilt.dat");
    write_file(source, first.out);
    ASSERT_EQ(run_tolmdb("build " + source + " -o " + rebuilt).status, 0);
    const ToolRun second = run_tolmdb("dump " + rebuilt);
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(read_file(rebuilt), read_file(fixture));
    std::remove(source.c_str());
    std::remove(rebuilt.c_str());
}

TEST(FileCommands, CheckFindsFaults) {
    const ToolRun clean = run_tolmdb("check " + fixture);
    EXPECT_EQ(clean.status, 0);
    EXPECT_NE(clean.out.find("no faults"), std::string::npos);

    const std::string good = read_file(fixture);
    const std::size_t index = key_index_base_offset;  // no extra suffixes in the fixture
    std::string bad_supermods;  // the six SuperMod references lead the suffix table
    for (int i = 0; i < 6; ++i) bad_supermods += std::string(".9\0\0\0\0\0\0", 8);
    struct Case {
        const char* what;
        std::size_t at;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"keys out of order", index, std::string("\xff\x7f", 2), "keys not sorted"},
        {"bad SuperMod references", suffix_table_offset, bad_supermods,
         "damaged SuperMod reference .9"},
        {"wrong version", version_offset, std::string("\x31\0", 2), "version 49"},
        {"file cut short", good.size() - 10, "", "its counts say"},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        if (c.bytes.empty()) {
            bad.resize(c.at);
        } else {
            bad.replace(c.at, c.bytes.size(), c.bytes);
        }
        const std::string path = temp("bad.dat");
        write_file(path, bad);
        const ToolRun run = run_tolmdb("check " + path);
        EXPECT_EQ(run.status, 1) << c.what;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.what << "\n" << run.out;
        if (c.at == suffix_table_offset) {
            const ToolRun dump = run_tolmdb("dump " + path + " 2>&1 >/dev/null");
            EXPECT_EQ(dump.status, 1);
            EXPECT_NE(dump.out.find("damaged entry at slot"), std::string::npos) << dump.out;
        }
        std::remove(path.c_str());
    }
    EXPECT_EQ(run_tolmdb("check /nonexistent/tolm.dat 2>/dev/null").status, 2);
}

// The offset of a text in the fixture's suffix table.
std::size_t suffix_offset(const std::string& file, const std::string& text) {
    for (std::size_t at = suffix_table_offset; at < key_index_base_offset; at += 8) {
        if (file.compare(at, text.size() + 1, text.c_str(), text.size() + 1) == 0) return at;
    }
    ADD_FAILURE() << text << " is not in the suffix table";
    return 0;
}

// Bytes that the format's limits allow but that dump would print as a line build refuses, or
// builds back into other bytes: check faults them with the compiler's own reason.
TEST(FileCommands, CheckHoldsTheFileToWhatBuildTakes) {
    const std::string good = read_file(fixture);
    struct Case {
        const char* what;
        std::size_t at;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"tab in a gloss", good.find("sharp blade") + 5, "\t",
         "build would refuse it: gloss holds a character that is not printable ASCII"},
        {"control byte in a gloss", good.find("sharp blade") + 5, "\x1b",
         "build would refuse it: gloss holds a character that is not printable ASCII"},
        {"punctuation in a form", suffix_offset(good, "eet"), "e!t",
         "build would refuse it: form \"fe!t\" is not a word"},
        {"high byte in a form", suffix_offset(good, "ice"),
         "i\xe9"
         "e",
         // shown as the PC's character for E9h, in UTF-8
         "build would refuse it: form \"mi\xce\x98"
         "e\" is not a word"},
        {"capital in a form", suffix_offset(good, "aught"), "augHt",
         "build would refuse it: no capitalisation class"},
        {"empty form", suffix_offset(good, "went"), std::string(4, '\0'),
         "build would refuse it: form \"\" is not a word"},
        {"head that is not a word", good.find(std::string("fone\0", 5)), "f.ne",
         "build would refuse it: head word must begin with a letter"},
        // The fixture's forms leave the last entry of the table's full pages empty.
        {"text in a suffix entry no form uses", key_index_base_offset - suffix_entry_size, "zz",
         "build makes other bytes of its entries, first at byte"},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        bad.replace(c.at, c.bytes.size(), c.bytes);
        const std::string path = temp("unbuildable.dat");
        write_file(path, bad);
        const ToolRun run = run_tolmdb("check " + path);
        EXPECT_EQ(run.status, 1) << c.what << "\n" << run.out;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.what << "\n" << run.out;
        std::remove(path.c_str());
    }
}

// One line of the fixture source: the head word and the number of forms it reads back as.
struct SourceLine {
    std::string head;
    int forms;
};

std::vector<SourceLine> read_source_lines(const std::string& path) {
    std::vector<SourceLine> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = line.find('\t', tab1 + 1);
        const std::string head = line.substr(0, tab1);
        std::set<std::string> forms;
        std::istringstream list(line.substr(tab2 + 1));
        for (std::string form; std::getline(list, form, '|');) {
            if (!form.empty() && form != head) forms.insert(form);
        }
        lines.push_back({head, 1 + static_cast<int>(forms.size())});
    }
    return lines;
}

// The number behind label on the line that begins with it, or -1.
long figure(const std::string& out, const std::string& label) {
    const std::size_t at = out.find("\n" + label);
    const std::size_t from = at == std::string::npos ? out.rfind(label, 0) : at + 1;
    if (from == std::string::npos) return -1;
    return std::stol(out.substr(from + label.size()));
}

// The figures of the fixture as stats prints them, against counts taken from its source, from the
// sound keys tolmdb codes gives for its head words, and from the raw slots of the compiled file.
TEST(FileCommands, Stats) {
    const ToolRun run = run_tolmdb("stats " + fixture);
    ASSERT_EQ(run.status, 0);
    const std::string& out = run.out;

    const std::vector<SourceLine> source = read_source_lines(fixture_source);
    long forms = 0;
    for (const SourceLine& line : source) forms += line.forms;

    // Each head word's stored (prefix-coded) text and sound key.
    const std::string heads = temp("heads.txt");
    {
        std::ofstream list(heads);
        for (const SourceLine& line : source) list << line.head << '\n';
    }
    const ToolRun codes = run_tolmdb("codes --json < " + heads);
    std::remove(heads.c_str());
    ASSERT_EQ(codes.status, 0);
    const auto coded = json_lines(codes.out);
    ASSERT_EQ(coded.size(), source.size());

    // The slots straight from the file: an entry begins at every slot that does not begin with a
    // slot header digit and runs over the header slots behind it.
    const std::string bytes = read_file(fixture);
    const DictHeader header = decode_header(reinterpret_cast<const Byte*>(&bytes[header_offset]));
    const std::size_t area = slot_area_offset(header);
    ASSERT_EQ((bytes.size() - area) % slot_size, 0u);
    const std::size_t slots = (bytes.size() - area) / slot_size;
    std::map<std::string, int> entry_slots;  // by stored word
    int by_size[4] = {};
    for (std::size_t n = 0; n < slots;) {
        const char* slot = &bytes[area + slot_size * n];
        std::size_t size = 1;
        while (n + size < slots && is_slot_header(Byte(bytes[area + slot_size * (n + size)]))) {
            ++size;
        }
        ASSERT_LE(size, 3u);
        ++by_size[size];
        entry_slots[std::string(slot, strnlen(slot, slot_size))] = static_cast<int>(size);
        n += size;
    }
    std::map<long, int> key_slots;
    for (const auto& head : coded) {
        std::string word;
        const std::string hex = head["coded"];
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            word += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        }
        ASSERT_EQ(entry_slots.count(word), 1u) << head["word"];
        key_slots[head["key"].get<long>()] += entry_slots[word];
    }

    EXPECT_EQ(figure(out, "entries: "), static_cast<long>(source.size())) << out;
    EXPECT_EQ(by_size[1] + by_size[2] + by_size[3], static_cast<int>(source.size()));
    EXPECT_EQ(figure(out, "forms: "), forms);
    EXPECT_EQ(figure(out, "slots: "), static_cast<long>(slots));
    EXPECT_EQ(figure(out, "keys: "), static_cast<long>(key_slots.size()));
    EXPECT_NE(out.find("keys: " + std::to_string(key_slots.size()) + " of 6000\n"),
              std::string::npos);
    EXPECT_NE(
        out.find("entries by size: 1 slot " + std::to_string(by_size[1]) + ", 2 slots " +
                 std::to_string(by_size[2]) + ", 3 slots " + std::to_string(by_size[3]) + "\n"),
        std::string::npos)
        << out;

    // The suffix table: every text in it but the six SuperMod references is some form's suffix.
    int texts = 0;
    for (std::size_t i = 0; i < suffix_full_entries; ++i) {
        texts += bytes[suffix_table_offset + suffix_entry_size * i] != '\0';
    }
    EXPECT_NE(out.find("suffix table: 675 entries (0 on the extra page), "), std::string::npos);
    const long used = figure(out, "suffix table: 675 entries (0 on the extra page), ");
    EXPECT_GE(used, texts - 6);
    EXPECT_LE(used, texts);

    // The ten keys with the most slots, most first, each with its own slot count.
    std::istringstream most(out.substr(out.find("keys with the most slots:") + 25));
    std::vector<std::pair<long, int>> listed;
    long key;
    char open;
    int count;
    while (most >> key >> open >> count) {
        listed.push_back({key, count});
        most.ignore(1);  // ')'
    }
    ASSERT_EQ(listed.size(), std::min<std::size_t>(10, key_slots.size())) << out;
    std::set<long> shown;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].second, key_slots[listed[i].first]) << listed[i].first;
        if (i > 0) {
            EXPECT_LE(listed[i].second, listed[i - 1].second);
        }
        shown.insert(listed[i].first);
    }
    EXPECT_EQ(shown.size(), listed.size());
    for (const auto& [k, n] : key_slots) {
        if (!shown.count(k)) {
            EXPECT_LE(n, listed.back().second) << k;
        }
    }
}

TEST(FileCommands, BuildReportsBadLinesAndKeepsTheOldFile) {
    const std::string source = temp("bad.src");
    const std::string output = temp("out.dat");
    write_file(source, "# comment\ncat\ta pet\tcats\nKomi\ta people\t\nno tabs here\n");
    write_file(output, "old");

    const ToolRun strict = run_tolmdb("build " + source + " -o " + output + " 2>&1");
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.out.find(source + ":3: refused: the prefix coding"), std::string::npos)
        << strict.out;
    EXPECT_NE(strict.out.find(source + ":4: refused: expected head"), std::string::npos);
    EXPECT_EQ(read_file(output), "old");

    const ToolRun lenient = run_tolmdb("build " + source + " -o " + output + " --skip-bad 2>&1");
    EXPECT_EQ(lenient.status, 0);
    EXPECT_NE(lenient.out.find("2 entries skipped"), std::string::npos) << lenient.out;
    EXPECT_EQ(run_tolmdb("dump " + output).out, "cat\ta pet\tcats\n");

    EXPECT_EQ(run_tolmdb("build /nonexistent.src -o " + output + " 2>/dev/null").status, 2);
    std::remove(source.c_str());
    std::remove(output.c_str());
}

// A source that cannot be read to its end is an error, not an empty or shortened dictionary.
TEST(FileCommands, BuildRefusesASourceItCannotRead) {
    const TempFolder folder{"unreadable-source"};
    const std::string output = (folder / "tolm.dat").string();
    const std::string sources[] = {
        folder.path().string(),           // a folder opens but reads as nothing
        "- < " + folder.path().string(),  // the same on standard input
        "/proc/self/mem",                 // opens, and its first read fails
        (folder / "missing.src").string(),
    };
    for (const std::string& source : sources) {
        write_file(output, "old");
        const ToolRun run = run_tolmdb("build " + source + " -o " + output + " 2>&1");
        EXPECT_EQ(run.status, 2) << source << "\n" << run.out;
        EXPECT_NE(run.out.find("cannot be read"), std::string::npos) << source << "\n" << run.out;
        EXPECT_TRUE(read_file(output) == "old") << source;
    }
}

// The names in a folder.
std::set<std::string> folder_names(const TempFolder& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
        names.insert(e.path().filename().string());
    }
    return names;
}

mode_t file_mode(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// build writes a file of its own beside the output and renames it over it: a link planted
// beside the output is not followed, the mode of the file replaced is kept, and a failed
// replacement leaves nothing behind.
TEST(FileCommands, BuildReplacesTheOutputWhole) {
    const TempFolder folder{"build-output"};
    const std::string output = (folder / "tolm.dat").string();
    const std::string victim = (folder / "victim").string();
    write_file(victim, "victim");
    std::filesystem::create_symlink(victim, output + ".part");
    write_file(output, "old");
    chmod(output.c_str(), 0640);

    ASSERT_EQ(run_tolmdb("build " + fixture_source + " -o " + output).status, 0);
    EXPECT_EQ(read_file(output), read_file(fixture));
    EXPECT_EQ(read_file(victim), "victim");
    EXPECT_EQ(file_mode(output), 0640u);
    EXPECT_EQ(folder_names(folder), (std::set<std::string>{"tolm.dat", "tolm.dat.part", "victim"}));

    // A new file takes 0666 less the umask, which the tool inherits from here.
    std::filesystem::remove(output);
    const mode_t mask = umask(027);
    const int status = run_tolmdb("build " + fixture_source + " -o " + output).status;
    umask(mask);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(file_mode(output), 0640u);

    // A folder in the output's place cannot be replaced by a file.
    const std::string taken = (folder / "taken").string();
    std::filesystem::create_directory(taken);
    write_file(taken + "/kept", "kept");
    const ToolRun run = run_tolmdb("build " + fixture_source + " -o " + taken + " 2>&1");
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find("cannot be replaced"), std::string::npos) << run.out;
    EXPECT_EQ(read_file(taken + "/kept"), "kept");
    EXPECT_EQ(folder_names(folder),
              (std::set<std::string>{"taken", "tolm.dat", "tolm.dat.part", "victim"}));
}

}  // namespace
}  // namespace tolm
