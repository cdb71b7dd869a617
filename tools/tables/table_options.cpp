/*
 * Recognises the table options among a command's parsed options and checks them against the writer
 * the command ends up using. takeTableOption is called once per parsed option and fills a
 * TableOptions, returning false for options that are not the tables'. tableOptionsError runs after
 * every option is taken, because only then is the writer known.
 */
#include "tables/table_options.h"

namespace vivezeru5::cli {

bool takeTableOption(const ParsedOption& option, TableOptions& options, std::string& error) {
    const std::string_view name = option.name;
    error.clear();
    if (const TableWriter* writer = tableWriterNamed(name)) {
        // Naming the same writer twice is accepted; only two different writers clash.
        if (options.writer != nullptr && options.writer != writer) {
            error = tableWriterOptions("and") + " exclude each other";
        } else {
            options.writer = writer;
        }
    } else if (name == kNotANumberOption.syntax.longName) {
        if (!option.value) {
            error = option.spelled + " needs the text of a cell that holds no number";
        } else {
            options.noValue = std::string(*option.value);
        }
    } else if (name == kRawOption.syntax.longName) {
        options.raw = true;
    } else if (name == kParametersOption.syntax.longName) {
        options.parameters = true;
    } else {
        // Not a table option, so the caller tries its own options; `error` stays cleared.
        return false;
    }
    return true;
}

std::string tableOptionsError(const TableOptions& options, const TableWriter* written) {
    if (options.noValue && (written == nullptr || !written->takesNoValueText)) {
        std::string titles;
        std::string takers;
        // The list of writers that take --na is built from tableWriters, so a writer that sets
        // takesNoValueText joins this message with no change here.
        for (const TableWriter* writer : tableWriters()) {
            if (writer->takesNoValueText) {
                titles.append(titles.empty() ? "" : " or ").append(writer->title);
                takers.append(takers.empty() ? "--" : " or --").append(writer->name());
            }
        }
        return "--na spells a " + titles + " cell: give it with " + takers;
    }
    if (options.raw && written == nullptr) {
        return "--raw adds columns to a table: give it with " + tableWriterOptions("or");
    }
    return "";
}

}  // namespace vivezeru5::cli
