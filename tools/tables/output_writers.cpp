/*
 * Holds the single list of table writers, whose entries are defined in their own files. Lookup by
 * option name and the help-style option list both walk this array, so a writer added here is found
 * by both.
 */
#include "tables/output_writers.h"

#include <algorithm>

namespace vivezeru5::cli {

// Each in its own file.
extern const TableWriter kCsvTable;
extern const TableWriter kJsonTable;
extern const TableWriter kJsonLinesTable;

namespace {

constexpr const TableWriter* kTableWriters[] = {&kCsvTable, &kJsonTable, &kJsonLinesTable};

}  // namespace

std::span<const TableWriter* const> tableWriters() { return kTableWriters; }

const TableWriter* tableWriterNamed(std::string_view name) {
    // A linear search where the first writer whose long name equals `name` wins; an unknown name
    // returns null.
    const auto found = std::find_if(std::begin(kTableWriters), std::end(kTableWriters),
                                    [&](const TableWriter* writer) { return writer->name() == name; });
    return found == std::end(kTableWriters) ? nullptr : *found;
}

std::string tableWriterOptions(std::string_view last) {
    std::string list;
    const std::size_t count = std::size(kTableWriters);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            // With three writers and `last` "or", i=1 adds ", " and i=2 adds " or ", giving "--a,
            // --b or --c".
            list.append(i + 1 == count ? std::string(" ").append(last).append(" ") : std::string(", "));
        }
        list.append("--").append(kTableWriters[i]->name());
    }
    return list;
}

}  // namespace vivezeru5::cli
