// Hidden names for files this program is still writing, ".out.0001.png.speklor-HOST-PID-N.tmp":
// the machine's name and the process id tell, on a folder that several machines share,
// which process a file belongs to, so that what a killed process left can be removed
// by the next run on the same machine and never by a run on another.
#pragma once

#include <cstddef>
#include <string>

namespace speklor::cli {

// A fresh hidden name in `folder` for a file that will become `fileName` (thread-safe;
// the caller creates it with O_EXCL, as another process might have taken it).
std::string TemporaryPath(const std::string& folder, const std::string& fileName);

// Removes from `folder` every temporary file that a process of this machine left when
// it died; a live process's files and other machines' files stay. Returns how many
// were removed; errors are ignored (the files stay, hidden, for a later run).
std::size_t RemoveDeadLeftovers(const std::string& folder);

} // namespace speklor::cli
