// Why a file is not of the format a caller named, as that format's reader
// reads it: the first thing the reader cannot take, where it stands in the
// file, and what should stand there. The readers return NULL (or no
// station) quietly; a caller who named the format hears why from this.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "companion/file_format.h"
#include "companion/reading_problems.h"
#include "readers/data_source.h"

namespace vivezeru5 {

// What the reader found where its format wants something else.
struct FormatMismatch {
    enum class Kind {
        NotConverted,  // `expected` did not convert from the text at `offset`
        DataType,      // the data type (`value`) at `offset` is not the format's
        Tag,           // the file tag at `offset` is neither "diamond" nor "March"
    };
    Kind kind = Kind::NotConverted;
    long offset = 0;         // where the text the reader could not take begins (blanks before it included)
    const char* expected{};  // what should stand there: "the month (an integer)"
    long long value = 0;     // the data type found
    bool longToken = false;  // a word longer than the longest token ended the reading there
    bool station = false;    // the file's header was taken; its first station was not
};

// The mismatch of `source` with `format`, read from its start as the
// format's reader reads it; none when the file starts as the format does
// (header and first station header taken) or cannot be read.
std::optional<FormatMismatch> findFormatMismatch(const DataSource& source, FileFormat format);

// The sentence of a mismatch, given the text at its offset (`at`: its line
// and first word; none at the end of the input):
//   not a type-5 file: line 1 gives data type 1, not 5
//   not a characteristic-level file: line 1: "diamond" where a station line's first number (an integer) should be
//   no station read: line 3: "x" where the first station's id (an integer) should be
std::string formatMismatchSentence(FileFormat format, const FormatMismatch& mismatch,
                                   const std::optional<UnreadTextFound>& at);

}  // namespace vivezeru5
