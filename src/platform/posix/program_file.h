#pragma once
// The program's own file as it was at start, so that a relaunch starts the program even after a
// package upgrade renamed a new file over it or removed it: the path recorded at start while it
// still names an executable (the upgraded program), and otherwise the very file that is running,
// through a descriptor opened at start.

#include <string>
#include <vector>

namespace kaleidra {

// Call first in main, before anything forks; the calls below make it otherwise.
void RecordProgramFile();
// The path of the program's file at start; "" when it could not be read.
const std::string& RecordedProgramPath();
// The descriptor of the running file; -1 when it could not be opened.
int ProgramFileDescriptor();
// In a program started to help this one (the watcher): its path and descriptor, passed on.
void AdoptProgramFile(std::string path, int fd);

// Starts program with the arguments after its name (argv[0] is program), with no signal blocked.
// The recorded program falls back to the running file when its path no longer names an
// executable. Returns 0, or the error that kept the program from starting.
int StartProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace kaleidra
