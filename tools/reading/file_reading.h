// One file read as the tool reads it, through the companion library: the
// format recognised (or named), the block viewed, the problems of the
// reading, and the flag of every analysed station's derived values.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reading/blocks.h"
#include "reading/file_formats.h"
#include "reading/quality_flags.h"
#include "vivezeru5/vivezeru5.hpp"

namespace vivezeru5::cli {

enum class ReadOutcome {
    Whole,         // read as the file declares it
    WithProblems,  // read, but the reading and the file disagree (see `problems`)
    Unreadable,    // no block, or a block that does not follow its layout (see `failure`)
};

// What the tool holds of a file it read (the library's own FileReading is
// read_directory's: a path and its Reading).
struct FileContents {
    std::string path;
    FileFormat format = FileFormat::type5;
    std::unique_ptr<float[], FreeBlock> block;
    BlockView view;
    std::vector<StationFlags> flags;  // per sounding station of an analysed format
    // Per sounding station of an analysed format, the derived values shown
    // (derivedValueCount): the block's, then the parcel indices. Each
    // station view's `derived` points here.
    std::vector<float> derivedValues;
    std::vector<std::string> problems;  // what the reading missed, one sentence each
    std::string failure;                // why the file could not be read
    bool notStationFile = false;        // holds no station data (empty, binary, foreign: the header's Foreign)
    std::string notStationReason;       // then why, as far as the companion can tell
    std::int64_t bytesRead = 0;         // a station handed as it comes: the input's bytes read so far,
    std::int64_t inputSize = -1;        // and its size (-1 when unknown: a stream)

    ReadOutcome outcome() const {
        if (!failure.empty()) {
            return ReadOutcome::Unreadable;
        }
        return problems.empty() ? ReadOutcome::Whole : ReadOutcome::WithProblems;
    }
};

// What becomes of the analysing readers' progress lines.
enum class ProgressLines { Discarded, ToStandardError };

// Reads `path` with the reader of `format`, or of the format recognised from
// the file when none is given. Safe to call from several threads at once.
FileContents readFile(const std::string& path, std::optional<FileFormat> format,
                      ProgressLines progress = ProgressLines::Discarded);

// Each station as the reading finishes it, as a reading of its own: the
// file's path, format and time, one station in the view (its place in the
// file kept), its flags. Called on the reading thread, in file order.
using StationHandler = std::function<void(FileContents& station)>;

// Reads `path` as readFile does, handing each station to `onStation` as it
// comes and keeping none: the reading returned has no block and no
// stations, only the problems or the failure.
FileContents readStationByStation(const std::string& path, std::optional<FileFormat> format, ProgressLines progress,
                                  const StationHandler& onStation);

// The tool's exit statuses.
inline constexpr int kExitOk = 0;        // every file read whole
inline constexpr int kExitNoData = 1;    // a file cannot be read
inline constexpr int kExitUsage = 2;     // the command line is wrong
inline constexpr int kExitProblems = 3;  // read, but with problems

// Exit status of the tool for an outcome: 0 whole, 3 with problems, 1 unreadable.
int exitStatusOf(ReadOutcome outcome);

}  // namespace vivezeru5::cli
