#include "skewt/values_box.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "reading/value_names.h"
#include "skewt/text_width.h"
#include "tables/value_text.h"

namespace vivezeru5::skewt {
namespace {

using Style = BoxStyle;

constexpr const char* kTitle = "Derived values (the method's surface parcel)";
constexpr const char* kNotAnalysed = "not analysed: this format carries no derived values";
constexpr const char* kFlagsTitle = "Flags";
constexpr double kNoteIndent = 8;
// The narrowest a note's lines are wrapped to.
constexpr double kNoteWidth = 300;

ListedValue derivedRow(int slot, float value, const ShownFlag& shown) {
    const ValueName name = cli::derivedValueName(slot);
    ListedValue row;
    row.label = std::string(name.label);
    // As the tables leave the cell empty: a value that means nothing, or no number.
    if (shown.meaningless || std::isnan(value)) {
        row.text = kNoValue;
    } else {
        row.text = cli::valueCell(value);  // as show prints it, unpadded
        if (!name.unit.empty()) {
            row.text.append(" ").append(name.unit);
        }
    }
    row.flag = shown.name;
    row.meaningless = shown.meaningless;
    row.rowClass = "derived";
    row.slot = slot + 1;
    row.key = std::string(name.key);
    return row;
}

double noteWidthOf(double boxWidth) { return boxWidth - 2 * Style::kPadding - kNoteIndent; }

}  // namespace

ValuesBox::ValuesBox(const float* derived, const DerivedFlags& flags, std::vector<FlagNote> notes)
    : analysed_(derived != nullptr), notes_(analysed_ ? std::move(notes) : std::vector<FlagNote>{}) {
    if (analysed_) {
        ListSection section;
        for (int slot = 0; slot < kDerivedCount; ++slot) {
            section.rows.push_back(derivedRow(slot, derived[slot], flags[slot]));
        }
        sections_.push_back(std::move(section));
    }
    columns_ = measureColumns(sections_);
}

double ValuesBox::width() const {
    double needed = std::max(columns_.width, 2 * Style::kPadding + textWidth(kTitle, Style::kTitleFontSize));
    if (!analysed_) {
        needed = std::max(needed, 2 * Style::kPadding + textWidth(kNotAnalysed, Style::kFontSize));
    }
    for (const FlagNote& note : notes_) {
        needed = std::max(needed, 2 * Style::kPadding + textWidth(note.flag, Style::kFlagFontSize));
    }
    return std::max(needed, kNoteWidth + 2 * Style::kPadding + kNoteIndent);
}

double ValuesBox::draw(SvgDocument& svg, double left, double top, double width) const {
    svg.comment("derived values and their quality flags");
    svg.open("g", {{"id", "derived-box"}, {"class", "box"}});
    double height =
        2 * Style::kPadding + Style::kRowHeight + (analysed_ ? sectionsHeight(sections_) : Style::kRowHeight);
    std::vector<std::pair<const FlagNote*, std::vector<std::string>>> notes;
    if (!notes_.empty()) {
        height += Style::kRowHeight * 1.5;
        for (const FlagNote& note : notes_) {
            notes.emplace_back(&note, wrappedNote(note.meaning, noteWidthOf(width)));
            height += Style::kRowHeight + Style::kNoteLineHeight * static_cast<double>(notes.back().second.size());
        }
    }
    drawBoxFrame(svg, left, top, width, height);
    const double x = left + Style::kPadding;
    double y = top + Style::kPadding + Style::kRowHeight - 3;
    svg.textElement("text", {{"class", "box-title"}, {"x", number(x)}, {"y", number(y)}}, kTitle);
    y += Style::kRowHeight;
    if (!analysed_) {
        svg.textElement("text", {{"class", "derived-none"}, {"x", number(x)}, {"y", number(y)}}, kNotAnalysed);
        svg.close();
        return top + height;
    }
    y = drawSections(svg, left, y, columns_, sections_);
    if (!notes.empty()) {
        y += Style::kRowHeight / 2;
        svg.textElement("text", {{"class", "box-title"}, {"x", number(x)}, {"y", number(y)}}, kFlagsTitle);
        for (const auto& [note, lines] : notes) {
            y += Style::kRowHeight;
            svg.open("g", {{"class", "flag-meaning"}});
            svg.textElement("text", {{"class", "flag"}, {"x", number(x)}, {"y", number(y)}}, note->flag);
            for (const std::string& line : lines) {
                y += Style::kNoteLineHeight;
                svg.textElement("text", {{"class", "flag-text"}, {"x", number(x + kNoteIndent)}, {"y", number(y)}},
                                line);
            }
            svg.close();
        }
    }
    svg.close();
    return top + height;
}

}  // namespace vivezeru5::skewt
