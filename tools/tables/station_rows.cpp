#include "tables/station_rows.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "reading/value_names.h"
#include "tables/utf8_text.h"
#include "tables/value_text.h"
#include "vivezeru5/vivezeru5.hpp"

namespace vivezeru5::cli {

std::string csvField(std::string_view raw) {
    const std::string text = validUtf8(raw);
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

namespace {

// ---- cells written into the table's text

// The shortest decimal that reads back as the same float (shortestText),
// appended.
void appendShortest(std::string& out, float value) {
    if (std::isnan(value)) {
        out += "nan";
        return;
    }
    char text[kShortestLength];
    out.append(text, shortestChars(text, value));  // inf and -inf as shortestText has them
}

// ---- JSON

// A JSON string of `raw`, made valid UTF-8 first.
std::string jsonString(std::string_view raw) {
    std::string quoted = "\"";
    for (const char c : validUtf8(raw)) {
        switch (c) {
            case '"':
                quoted += "\\\"";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\t':
                quoted += "\\t";
                break;
            case '\r':
                quoted += "\\r";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    quoted += escaped;
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + "\"";
}

std::string jsonMember(std::string_view key, const std::string& value) { return jsonString(key) + ": " + value; }

// A level value in a station object's levels: a number, or null for the
// missing value and for what is no number.
void appendJsonLevelValue(std::string& out, float value) {
    if (value == missing_value || !std::isfinite(value)) {
        out += "null";
        return;
    }
    appendShortest(out, value);
}

// Whether a station object carries its levels, and on how many lines.
enum class Levels { OneLine, Indented };

void appendJsonLevels(std::string& out, const SoundingStationView& station, Levels layout) {
    out += '[';
    const int levelValues = value_count(ValueGroup::level);
    const std::string_view before = layout == Levels::OneLine ? "" : "\n    ";
    const std::string_view between = layout == Levels::OneLine ? ", " : ",\n    ";
    for (std::size_t i = 0; i < station.levelCount; ++i) {
        out += i == 0 ? before : between;
        out += '[';
        for (int j = 0; j < levelValues; ++j) {
            if (j != 0) {
                out += ", ";
            }
            appendJsonLevelValue(out, shownLevelValue(station.levels + i * static_cast<std::size_t>(levelValues), j));
        }
        out += ']';
    }
    out += station.levelCount > 0 && layout == Levels::Indented ? "\n  ]" : "]";
}

// The size of the rows handed on at a time.
constexpr std::size_t kRowChunk = 64 * 1024;

// Rows being written: `text` holds room past the `used` bytes written, so
// that a row is written without zeroing its room first.
struct RowText {
    std::string text;
    std::size_t used = 0;

    // At least `size` bytes of room after the written text.
    char* room(std::size_t size) {
        if (text.size() - used < size) {
            text.resize(std::max({used + size, 2 * text.size(), kRowChunk + kRowChunk / 4}));
        }
        return text.data() + used;
    }
    void wrote(const char* end) { used = static_cast<std::size_t>(end - text.data()); }

    // The text written, without its room; empty again.
    std::string take() {
        text.resize(used);
        used = 0;
        return std::move(text);
    }
};

// Writes the rows of a table: the columns' keys and separators made once,
// the file columns' text once a file, each other cell straight into the text.
class RowWriter {
public:
    explicit RowWriter(const RowStyle& style)
        : style_(style), columns_(rowColumns(style.columns)), csv_(style.writer->cells == CellSyntax::Csv) {
        for (const Column& column : columns_) {
            const bool first = &column == &columns_.front();
            before_.push_back(csv_ ? std::string(first ? "" : ",")
                                   : (first ? "" : ", ") + jsonString(column.key) + ": ");
            fileColumn_.push_back(isFileColumn(column.kind) ? 1 : 0);
        }
        findParameters();
        null_ = csv_ ? csvField(style.noValue) : "null";
        fileCells_.resize(columns_.size());
        std::size_t word = 0;  // the longest flag, quoted
        for (int outcome = 0; outcome < outcome_count; ++outcome) {
            word = std::max(word, outcome_flag(static_cast<Outcome>(outcome)).size() + 2);
        }
        for (int outcome = 0; outcome < parameter_outcome_count; ++outcome) {
            word = std::max(word, parameterFlag(outcome).size() + 2);
        }
        cellBound_ = std::max({word, kShortestLength + 8, null_.size()});
    }

    // The columns of the parameters, when they are pairs of a parameter and
    // its flag in the parameters' order, as rowColumns gives them: written by
    // putParameters, their keys and flags copied 16 bytes at a time.
    void findParameters() {
        const auto isParameter = [](const Column& column) {
            return column.kind == Column::Kind::Parameter || column.kind == Column::Kind::ParameterFlag;
        };
        const auto begin = std::find_if(columns_.begin(), columns_.end(), isParameter);
        const auto end = std::find_if_not(begin, columns_.end(), isParameter);
        parametersBegin_ = static_cast<std::size_t>(begin - columns_.begin());
        parametersEnd_ = static_cast<std::size_t>(end - columns_.begin());
        for (std::size_t i = parametersBegin_; i < parametersEnd_; ++i) {
            const std::size_t pair = (i - parametersBegin_) / 2;
            const Column::Kind kind =
                (i - parametersBegin_) % 2 == 0 ? Column::Kind::Parameter : Column::Kind::ParameterFlag;
            if ((parametersEnd_ - parametersBegin_) % 2 != 0 || columns_[i].kind != kind ||
                columns_[i].index != static_cast<int>(pair)) {
                parametersBegin_ = parametersEnd_ = columns_.size();  // any other order: cell by cell
                parameterKeys_.clear();
                return;
            }
            parameterKeys_.push_back(padded(before_[i]));
        }
        for (int outcome = 0; outcome < parameter_outcome_count; ++outcome) {
            const std::string_view flag = parameterFlag(outcome);
            parameterFlags_[static_cast<std::size_t>(outcome)] = padded(flag.empty() ? std::string()
                                                                        : csv_       ? std::string(flag)
                                                                                     : '"' + std::string(flag) + '"');
        }
    }

    // The file of the rows that follow, and its problems.
    void startFile(const FileContents& file, std::string_view problems) {
        file_ = &file;
        rowBound_ = 4 + kPadding;  // "{", "}\n", and the room a padded copy writes past its text
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (fileColumn_[i] != 0) {
                const std::optional<std::string> text = fileColumnText(columns_[i].kind, file, problems);
                fileCells_[i] = !text ? null_ : csv_ ? csvField(*text) : jsonString(*text);
            }
            rowBound_ += before_[i].size() + (fileColumn_[i] != 0 ? fileCells_[i].size() : cellBound_);
        }
    }

    // The rows of `station` (one, or one a level), each after `between`
    // unless it is the first (`first` then cleared).
    void append(RowText& out, StationOfRow station, Levels layout, std::string_view between, bool& first) const {
        station.reading = file_;
        if (!style_.columns.levels) {
            appendRow(out, station, layout, between, first);
            return;
        }
        if (station.sounding == nullptr) {
            return;
        }
        for (station.level = 0; station.level < station.sounding->levelCount; ++station.level) {
            appendRow(out, station, layout, between, first);
        }
    }

private:
    // A text followed by 16 zeros, so that it can be copied 16 bytes at a
    // time (putPadded).
    static constexpr std::size_t kPadding = 16;
    struct PaddedText {
        std::string text;  // with the padding
        std::size_t size = 0;
    };
    static PaddedText padded(const std::string& text) { return {text + std::string(kPadding, '\0'), text.size()}; }

    // The text copied 16 bytes at a time: up to 16 bytes past its end are
    // overwritten, in the room kept for the row (kPadding).
    static char* putPadded(char* at, const PaddedText& padded) {
        const char* const text = padded.text.data();
        std::size_t k = 0;
        do {
            std::memcpy(at + k, text + k, 16);
            k += 16;
        } while (k < padded.size);
        return at + padded.size;
    }

    static char* put(char* at, std::string_view text) {
        if (text.size() <= 8) {  // a separator, a flag, an empty cell: cheaper than a call
            for (const char c : text) {
                *at++ = c;
            }
            return at;
        }
        std::memcpy(at, text.data(), text.size());
        return at + text.size();
    }

    // The row, written into room made for the longest it can be.
    void appendRow(RowText& out, const StationOfRow& station, Levels layout, std::string_view between,
                   bool& first) const {
        char* at = out.room(between.size() + rowBound_);
        if (!first) {
            at = put(at, between);
        }
        first = false;
        if (!csv_) {
            *at++ = '{';
        }
        const std::size_t count = columns_.size();
        const Column* const columns = columns_.data();
        const std::string* const before = before_.data();
        const std::string* const fileCells = fileCells_.data();
        const char* const fileColumn = fileColumn_.data();
        for (std::size_t i = 0; i < parametersBegin_; ++i) {  // every column when the row has no parameters
            at = put(at, before[i]);
            at = fileColumn[i] != 0 ? put(at, fileCells[i]) : putCell(at, cellOf(columns[i], station));
        }
        if (parametersBegin_ < count) {
            at = putParameters(at, station.parameters);
            for (std::size_t i = parametersEnd_; i < count; ++i) {
                at = put(at, before[i]);
                at = fileColumn[i] != 0 ? put(at, fileCells[i]) : putCell(at, cellOf(columns[i], station));
            }
        }
        if (csv_) {
            at = put(at, style_.writer->rowEnd);
            out.wrote(at);
            return;
        }
        if (style_.withLevels && station.sounding != nullptr && !style_.columns.levels) {
            out.wrote(at);
            std::string levels = layout == Levels::OneLine ? ", \"levels\": " : ",\n  \"levels\": ";
            appendJsonLevels(levels, *station.sounding, layout);
            at = put(out.room(levels.size() + 2), levels);
        }
        at = put(at, style_.writer->rowEnd);
        out.wrote(at);
    }

    // The parameters' columns, each parameter and its flag as cellOf gives
    // them, without the cells between.
    [[gnu::noinline]] char* putParameters(char* at, const StationParameters* parameters) const {
        const std::size_t pairs = parameterKeys_.size() / 2;
        const PaddedText* key = parameterKeys_.data();
        for (std::size_t index = 0; index < pairs; ++index) {
            at = putPadded(at, *key++);
            if (parameters == nullptr) {
                at = put(at, null_);
                at = putPadded(at, *key++);
                at = put(at, null_);
                continue;
            }
            const double value = parameters->values[index];
            at = std::isfinite(value) ? shortestChars(at, value) : put(at, null_);
            at = putPadded(at, *key++);
            const int outcome = parameters->outcomes[index];
            if (outcome >= 0 && outcome < parameter_outcome_count) {
                const PaddedText& flag = parameterFlags_[static_cast<std::size_t>(outcome)];
                at = flag.size == 0 ? put(at, null_) : putPadded(at, flag);
            } else {
                const std::string_view word = parameterFlag(outcome);
                at = word.empty() ? put(at, null_) : putCell(at, wordOf(word));
            }
        }
        return at;
    }

    static Cell wordOf(std::string_view word) {
        Cell cell;
        cell.kind = Cell::Kind::Word;
        cell.word = word;
        return cell;
    }

    char* putCell(char* at, const Cell& cell) const {
        switch (cell.kind) {
            case Cell::Kind::Null:
                return put(at, null_);
            case Cell::Kind::Number:
                if (!csv_ && !std::isfinite(cell.number)) {
                    return put(at, "null");  // JSON has no infinity; CSV readers take inf and -inf for numbers
                }
                if (std::isnan(cell.number)) {
                    return put(at, "nan");
                }
                return shortestChars(at, cell.number);
            case Cell::Kind::Decimal:
                return shortestChars(at, cell.decimal);
            case Cell::Kind::Integer:
                return std::to_chars(at, at + kShortestLength, cell.integer).ptr;
            case Cell::Kind::Identifier: {
                const std::string text = identifierText(cell.number);
                return put(at, std::string_view(text).substr(0, cellBound_));
            }
            case Cell::Kind::Word:
                if (csv_) {
                    return put(at, cell.word);
                }
                *at++ = '"';
                at = put(at, cell.word);
                *at++ = '"';
                return at;
        }
        return at;
    }

    RowStyle style_;
    std::vector<Column> columns_;
    bool csv_;
    std::vector<std::string> before_;        // each column's separator, and in JSON its key
    std::vector<char> fileColumn_;           // whether the column is a file column (isFileColumn)
    std::size_t parametersBegin_ = 0;        // the parameters' columns (findParameters)
    std::size_t parametersEnd_ = 0;          // or none
    std::vector<PaddedText> parameterKeys_;  // before_ of each
    std::array<PaddedText, parameter_outcome_count> parameterFlags_;  // a flag's cell (quoted in JSON)
    std::string null_;                                                // a cell that holds no value
    std::vector<std::string> fileCells_;                              // the file columns' text, by column
    std::size_t cellBound_ = 0;                                       // the longest any other cell can be
    std::size_t rowBound_ = 0;  // the longest a row of the file can be, without levels
    const FileContents* file_ = nullptr;
};

// The rows of the stations of a reading, in file order, `between` two rows.
std::string rowsOf(const FileContents& reading, const RowStyle& style, std::string_view problems, Levels layout,
                   std::string_view between) {
    RowWriter writer(style);
    writer.startFile(reading, problems);
    RowText rows;
    bool first = true;
    ParameterCalculation calculation;
    for (std::size_t k = 0; k < reading.view.soundings.size(); ++k) {
        const SoundingStationView& sounding = reading.view.soundings[k];
        const bool analysed = sounding.derived != nullptr && k < reading.flags.size();
        StationParameters parameters{};
        if (style.columns.parameters) {
            parameters = parametersOf(calculation, sounding);
        }
        const StationOfRow station{&reading, &sounding, nullptr, analysed ? &reading.flags[k] : nullptr,
                                   style.columns.parameters ? &parameters : nullptr};
        writer.append(rows, station, layout, between, first);
    }
    for (const SurfaceStationView& surface : reading.view.surfaces) {
        writer.append(rows, {&reading, nullptr, &surface, nullptr}, layout, between, first);
    }
    return rows.take();
}

}  // namespace

std::string csvHeader(const RowStyle& style) {
    std::string header;
    for (const Column& column : rowColumns(style.columns)) {
        if (!header.empty()) {
            header += ',';
        }
        header += column.key;
    }
    return header + "\n";
}

void PendingRows::add(const FileContents& station) {
    if (held_.empty()) {
        file_.path = station.path;
        file_.format = station.format;
        file_.view.time = station.view.time;
    }
    for (std::size_t k = 0; k < station.view.soundings.size(); ++k) {
        const SoundingStationView& sounding = station.view.soundings[k];
        Held held;
        held.sounding = sounding;
        held.analysed = sounding.derived != nullptr && k < station.flags.size();
        if (held.analysed) {
            held.values.assign(sounding.derived, sounding.derived + derivedValueCount());
            held.flags = station.flags[k];
        }
        if (style_.columns.parameters && !style_.columns.levels) {
            held.parameters = parameters_.size();
            parameters_.push_back(parametersOf(calculation_, sounding));
        }
        if (style_.withLevels || style_.columns.levels) {
            held.levels.assign(
                sounding.levels,
                sounding.levels + sounding.levelCount * static_cast<std::size_t>(value_count(ValueGroup::level)));
        }
        held_.push_back(std::move(held));
    }
    for (const SurfaceStationView& surface : station.view.surfaces) {
        Held held;
        held.surface = true;
        held.position = surface.position;
        held.fileId = surface.fileId;
        held.values.assign(surface.values, surface.values + value_count(ValueGroup::surface));
        held_.push_back(std::move(held));
    }
}

void PendingRows::finish(std::string_view problems, const std::function<void(std::string rows)>& rows) const {
    RowWriter writer(style_);
    writer.startFile(file_, problems);
    const std::string_view between = style_.writer->between;
    RowText chunk;
    bool first = true;
    for (const Held& held : held_) {
        if (held.surface) {
            const SurfaceStationView surface{held.values.data(), held.position, held.fileId};
            writer.append(chunk, {&file_, nullptr, &surface, nullptr}, Levels::OneLine, between, first);
        } else {
            SoundingStationView sounding = held.sounding;
            sounding.levels = held.levels.data();
            sounding.derived = held.analysed ? held.values.data() : nullptr;
            writer.append(chunk,
                          {&file_, &sounding, nullptr, held.analysed ? &held.flags : nullptr,
                           style_.columns.parameters ? &parameters_[held.parameters] : nullptr},
                          Levels::OneLine, between, first);
        }
        if (chunk.used >= kRowChunk) {
            rows(chunk.take());
            first = true;
        }
    }
    if (chunk.used > 0) {
        rows(chunk.take());
    }
}

std::string finishedRows(const FileContents& reading, const RowStyle& style) {
    return rowsOf(reading, style, problemsText(reading), Levels::OneLine, style.writer->between);
}

extern const TableWriter kJsonTable;  // json_table.cpp: the objects of the document

std::string jsonDocument(const FileContents& reading, const RowStyle& style) {
    const auto time = isoTime(reading.view.time);
    std::string document(1, '{');
    document += jsonMember("file", jsonString(reading.path)) + ",\n " +
                jsonMember("format", jsonString(traitsOf(reading.format).optionName)) + ",\n " +
                jsonMember("time", time ? jsonString(*time) : "null") + ",\n " + jsonMember("problems", "[");
    for (std::size_t i = 0; i < reading.problems.size(); ++i) {
        document += i == 0 ? "" : ", ";
        document += jsonString(reading.path + ": " + reading.problems[i]);
    }
    document += "],\n " + jsonMember("stations", "[");
    RowStyle objects = style;
    objects.writer = &kJsonTable;
    objects.withLevels = !style.columns.levels;
    const std::string stations = rowsOf(reading, objects, problemsText(reading), Levels::Indented, ",\n ");
    if (!stations.empty()) {
        document += "\n ";
        document += stations;
    }
    return document + (stations.empty() ? "]}\n" : "\n ]}\n");
}

}  // namespace vivezeru5::cli
