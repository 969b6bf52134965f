#pragma once
// Host file operations shared by the guest's C runtime streams and the PC
// layer's file seams: the file log switch, an open that never takes a folder
// for a file, and the removal of a user file.

#include <cstdio>
#include <string>

namespace plankrun::kitdll {

// True when PN_FILES_LOG is set (to anything): the file seams then log each
// operation on standard error. Read once.
bool log_files();

// The host's fopen, except that a folder never opens as a file (it does not
// on the retail platform); null on failure, errno telling why.
std::FILE* open_host_file(const std::string& path, const char* mode);

// Removes the file at the host path unless a quick start locks it or it is a
// folder (the retail remove never takes one), logging "files: remove %s -> ok"
// or "-> NOT FOUND"; true when it was removed.
bool remove_user_file(const std::string& path);

}  // namespace plankrun::kitdll
