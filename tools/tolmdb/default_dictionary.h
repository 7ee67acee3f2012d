// Where tolmdb finds a dictionary: the directory named with -d, or the default dictionary.
#pragma once

#include <string>

#include "dict/dictionary_walk.h"

namespace tolm {

// The folder of the dictionary tolm opens with no argument: share/tolm beside the program's
// folder.
std::string default_dictionary_directory();

// Opens directory/tolm.dat (the default dictionary's when directory is empty) as tolm would,
// and says why not on standard error. Returns true when it is open.
bool open_named_dictionary(const std::string& directory, DictionaryFile& file);

}  // namespace tolm
