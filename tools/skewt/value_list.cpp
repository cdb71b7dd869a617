#include "skewt/value_list.h"

#include <algorithm>

#include "skewt/text_width.h"
#include "tables/utf8_text.h"

namespace vivezeru5::skewt {
namespace {

using Style = BoxStyle;

std::string rowClassOf(const ListedValue& row) {
    std::string rowClass = row.rowClass;
    if (!row.flag.empty()) {
        rowClass += rowClass.empty() ? "flagged" : " flagged";
    }
    if (row.meaningless) {
        rowClass += " meaningless";
    }
    return rowClass;
}

void drawRow(SvgDocument& svg, double left, double y, const ListColumns& columns, const ListedValue& row) {
    const std::string rowClass = rowClassOf(row);
    if (row.slot > 0) {
        svg.open("g", {{"class", rowClass}, {"data-slot", std::to_string(row.slot)}, {"data-key", row.key}});
    } else if (!row.key.empty()) {
        svg.open("g", {{"class", rowClass}, {"data-key", row.key}});
    } else {
        svg.open("g", {{"class", rowClass}});
    }
    svg.textElement("text", {{"class", "value-label"}, {"x", number(left + Style::kPadding)}, {"y", number(y)}},
                    row.label);
    svg.textElement("text", {{"class", "value-text"}, {"x", number(left + columns.valueRight)}, {"y", number(y)}},
                    row.text);
    if (!row.flag.empty()) {
        svg.textElement("text", {{"class", "flag"}, {"x", number(left + columns.flagLeft)}, {"y", number(y)}},
                        row.flag);
    }
    svg.close();
}

}  // namespace

ListColumns measureColumns(const std::vector<ListSection>& sections) {
    double label = 0;
    double text = 0;
    double flag = 0;
    double heading = 0;
    for (const ListSection& section : sections) {
        heading = std::max(heading, textWidth(section.heading, Style::kTitleFontSize));
        for (const ListedValue& row : section.rows) {
            label = std::max(label, textWidth(row.label, Style::kFontSize));
            text = std::max(text, textWidth(row.text, Style::kFontSize));
            flag = std::max(flag, textWidth(row.flag, Style::kFlagFontSize));
        }
    }
    ListColumns columns;
    columns.valueRight = Style::kPadding + label + Style::kGap + text;
    columns.flagLeft = columns.valueRight + Style::kGap / 2;
    columns.width = std::max(columns.flagLeft + flag, Style::kPadding + heading) + Style::kPadding;
    return columns;
}

double sectionsHeight(const std::vector<ListSection>& sections) {
    double height = 0;
    for (const ListSection& section : sections) {
        height += Style::kRowHeight * static_cast<double>(section.rows.size() + (section.heading.empty() ? 0 : 1));
    }
    return height;
}

double drawSections(SvgDocument& svg, double left, double y, const ListColumns& columns,
                    const std::vector<ListSection>& sections) {
    for (const ListSection& section : sections) {
        if (!section.heading.empty()) {
            svg.textElement("text", {{"class", "box-heading"}, {"x", number(left + Style::kPadding)}, {"y", number(y)}},
                            section.heading);
            y += Style::kRowHeight;
        }
        for (const ListedValue& row : section.rows) {
            drawRow(svg, left, y, columns, row);
            y += Style::kRowHeight;
        }
    }
    return y;
}

std::vector<std::string> wrappedNote(const std::string& text, double width) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& word : cli::wordsOf(text)) {
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && textWidth(longer, Style::kNoteFontSize) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

void drawBoxFrame(SvgDocument& svg, double left, double top, double width, double height) {
    svg.element("rect", {{"class", "box-frame"},
                         {"x", number(left)},
                         {"y", number(top)},
                         {"width", number(width)},
                         {"height", number(height)}});
}

}  // namespace vivezeru5::skewt
