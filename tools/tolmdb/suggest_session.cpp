#include "suggest_session.h"

#include "default_dictionary.h"

namespace tolm {

namespace {

// Reads the open side file whole into side_memory, to be read under the same handle; leaves it
// read from the file when it cannot.
void hold_side_file(SuggestSession& session) {
    MemoryFiles& side = session.side_memory;
    const std::int16_t h = session.common.handle;
    const std::int32_t size = side.seek(h, 0, 2);
    if (size < 0 || side.seek(h, 0, 0) != 0) return;
    side.bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < side.bytes.size()) {
        const std::size_t left = side.bytes.size() - done;
        const auto chunk = static_cast<std::uint16_t>(left < 32768 ? left : 32768);
        const std::int32_t n = side.read(h, side.bytes.data() + done, chunk);
        if (n <= 0) {
            side.bytes.clear();
            return;
        }
        done += static_cast<std::size_t>(n);
    }
    side.handle = h;
    side.at = 0;
}

}  // namespace

SuggestSession::~SuggestSession() {
    close_commonness(common, file.files);
}

bool open_suggest_session(const std::string& directory, SuggestSession& session) {
    if (!open_named_dictionary(directory, session.file)) return false;
    hold_in_memory(session.file, session.memory);
    const std::string folder = directory.empty() ? default_dictionary_directory() : directory;
    const std::string database_path = folder + "/tolm.dat";
    const std::string side_path = folder + "/" + commonness_file_name;
    open_commonness(session.common, session.side_memory, side_path.c_str(), *session.file.db,
                    database_path.c_str(), session.work.buffer.slots,
                    static_cast<std::uint16_t>(sizeof session.work.buffer.slots));
    if (session.common.handle >= 0) hold_side_file(session);
    return true;
}

}  // namespace tolm
