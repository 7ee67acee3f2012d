#include "suggest_session.h"

#include "default_dictionary.h"

namespace tolm {

bool open_suggest_session(const std::string& directory, SuggestSession& session) {
    if (!open_named_dictionary(directory, session.file)) return false;
    hold_in_memory(session.file, session.memory);
    return true;
}

}  // namespace tolm
