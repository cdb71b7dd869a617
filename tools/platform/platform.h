// Where the systems differ, in one place: the program's start (its
// arguments as UTF-8, its output byte for byte), terminals, standard input
// and files opened by UTF-8 names, the path of the running program. The
// rest of the tool asks these and holds no test of the system itself
// (output files, written whole, are output_file.h's and written here).
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace vivezeru5::cli {

// The program's start: sets the process up so that the tool behaves alike
// on every system (its arguments as UTF-8 text, standard output and error
// written byte for byte, a Windows console showing UTF-8 as characters),
// runs `tool` on the arguments (argv[argc] a null pointer), gives the
// console back and returns the tool's exit status. The second is for the
// UTF-16 arguments of Windows' wmain.
using Tool = int (*)(int argc, char** argv);
int runProgram(int argc, char** argv, Tool tool);
int runProgram(int argc, wchar_t** argv, Tool tool);

// Whether `stream` is a terminal (a console on Windows).
bool isTerminal(std::FILE* stream);

// Whether `stream` is a terminal that shows the dim attribute: never a
// Windows console, and nowhere NO_COLOR is set.
bool showsDimText(std::FILE* stream);

// Standard input read byte for byte from here on (no CR LF turned into LF).
void readStandardInputAsBytes();

// The same, and a descriptor of standard input of its own, for a reader
// that closes what it reads; -1 when none is left.
int standardInputDescriptor();

// The file at UTF-8 `path` opened by zlib to read (a gzFile: gzip
// decompressed, plain bytes as they stand), in builds with zlib; null with
// errno when it cannot be opened.
void* openThroughZlib(const std::string& path);

// The running program's file, when the system tells.
std::optional<std::filesystem::path> runningProgram();

}  // namespace vivezeru5::cli
