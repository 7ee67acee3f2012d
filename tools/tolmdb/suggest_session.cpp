/*
 * Opens a dictionary for suggestions: the dictionary is read into memory, then the commonness side
 * file next to tolm.dat is opened and its handle served from memory. The destructor closes the
 * commonness file through the dictionary's file set.
 */
#include "suggest_session.h"

#include "default_dictionary.h"

namespace tolm {

SuggestSession::~SuggestSession() {
    close_commonness(common, file.files);
}

bool open_suggest_session(const std::string& directory, SuggestSession& session) {
    if (!open_named_dictionary(directory, session.file)) return false;
    hold_in_memory(session.file, session.memory);
    const std::string folder = directory.empty() ? default_dictionary_directory() : directory;
    const std::string database_path = folder + "/tolm.dat";
    const std::string side_path = folder + "/" + commonness_file_name;
    // Its return value is not checked, so the session still opens without the side file.
    open_commonness(session.common, session.side_memory, side_path.c_str(), *session.file.db,
                    database_path.c_str(), session.work.buffer.slots,
                    static_cast<std::uint16_t>(sizeof session.work.buffer.slots));
    // Served from memory under the same handle; read from the file when it cannot be held.
    hold_file(session.side_memory, session.common.handle, session.side_memory);
    // Reached whenever the dictionary opened, whatever became of the side file.
    return true;
}

}  // namespace tolm
