// Where the launcher finds its disc when none is named: the current directory
// when it holds one, else the sample disc that came with the program.
#pragma once

#include "platform/Files.h"

#include <string>
#include <vector>

// The folders to look in, in order, for the program whose own file is
// `program` started in `current`: the current directory; the source tree's
// disc/ for the program in its build tree; share/velmora/disc of the prefix
// the program sits in, wherever that prefix was moved; the one the program
// was built to be installed in. Each folder once; an empty `current` or
// `program` (not known) leaves out the folders that hang on it.
std::vector<std::string> DiscFolderCandidates(const std::string& current, const std::string& program);

// The first of the folders that holds a disc; empty when none does.
std::string FirstDiscFolder(const std::vector<std::string>& folders);

// The running program's own file, absolute; empty when it cannot be told.
std::string ProgramPath(const char* argv0);
