// The tables the tool writes (CSV, JSON, JSON Lines), each chosen by its
// option's name: one entry a format, in its own file, and their list in
// output_writers.cpp. A format is said here and nowhere else: the commands
// and the row writer ask its entry, never which format it is.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "command_line/option_doc.h"

namespace vivezeru5::cli {

struct FileContents;
struct RowStyle;

// How a row's cells are spelled.
enum class CellSyntax {
    Csv,   // bare cells between commas, text quoted only where it must be, the --na text where no value
    Json,  // an object of keys and values, text as JSON strings, null where no value
};

struct TableWriter {
    const OptionDoc* option;  // the option that chooses it; its long name is the writer's name
    std::string_view title;   // as the messages name it: "CSV"
    CellSyntax cells;
    bool takesNoValueText;                        // --na spells its cell that holds no value
    bool nestsLevels;                             // show: each station object with its levels
    std::string (*start)(const RowStyle& style);  // before the rows: a header, an opening bracket, or nothing
    std::string_view beforeFirst;                 // before the first row of a table of many files
    std::string_view between;                     // between two rows
    std::string_view rowEnd;                      // after each row
    std::string_view end;                         // after the last row
    // show of one whole file as one document; null: the start, then the rows
    std::string (*document)(const FileContents& reading, const RowStyle& style);

    std::string_view name() const { return option->syntax.longName; }
};

// Every writer, in the order the help lists their options; the first is
// the one batch writes when none is asked for.
std::span<const TableWriter* const> tableWriters();

// The writer of that option name ("csv"), or null.
const TableWriter* tableWriterNamed(std::string_view name);

// The writers' options as a message lists them: "--csv, --json and --jsonl"
// with `last` "and".
std::string tableWriterOptions(std::string_view last);

}  // namespace vivezeru5::cli
