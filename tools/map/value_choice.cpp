#include "map/value_choice.h"

#include <string>

#include "reading/value_names.h"
#include "vivezeru5/vivezeru5.hpp"

namespace vivezeru5::map {
namespace {

std::optional<int> derivedSlot(std::string_view key) {
    for (int slot = 0; slot < cli::derivedValueCount(); ++slot) {
        if (key == cli::derivedValueName(slot).key) {
            return slot;
        }
    }
    return std::nullopt;
}

std::optional<int> parameterIndex(std::string_view key) {
    return value_index(ValueGroup::forecast_parameter, std::string(key));
}

std::optional<int> surfaceIndex(std::string_view key) { return value_index(ValueGroup::surface, std::string(key)); }

}  // namespace

bool knownValueKey(std::string_view key) { return derivedSlot(key) || parameterIndex(key) || surfaceIndex(key); }

std::string valueKeyList() {
    std::string list;
    for (int slot = 0; slot < cli::derivedValueCount(); ++slot) {
        list += (list.empty() ? "" : ", ") + std::string(cli::derivedValueName(slot).key);
    }
    for (int index = 0; index < value_count(ValueGroup::forecast_parameter); ++index) {
        list += ", " + std::string(value_name(ValueGroup::forecast_parameter, index).value_or(ValueName{}).key);
    }
    for (int index = 0; index < value_count(ValueGroup::surface); ++index) {
        const std::string key(value_name(ValueGroup::surface, index).value_or(ValueName{}).key);
        if (!derivedSlot(key)) {
            list += ", " + key;
        }
    }
    return list;
}

std::string valueLabel(std::string_view key) {
    ValueName name;
    if (const auto slot = derivedSlot(key)) {
        name = cli::derivedValueName(*slot);
    } else if (const auto parameter = parameterIndex(key)) {
        name = value_name(ValueGroup::forecast_parameter, *parameter).value_or(ValueName{});
    } else if (const auto index = surfaceIndex(key)) {
        name = value_name(ValueGroup::surface, *index).value_or(ValueName{});
    }
    const std::string label(!name.label.empty() ? name.label : key);
    const std::string description = !name.description.empty() ? ": " + std::string(name.description) : "";
    return label + (!name.unit.empty() ? " (" + std::string(name.unit) + ")" : "") + description;
}

ValueClasses classesOf(std::string_view key, double low, double high) {
    std::optional<ValueClasses> classes;
    if (const auto slot = derivedSlot(key)) {
        const int inBlock = value_count(ValueGroup::derived);
        classes = *slot < inBlock ? value_classes(ValueGroup::derived, *slot, low, high)
                                  : value_classes(ValueGroup::parcel_index, *slot - inBlock, low, high);
    } else if (const auto parameter = parameterIndex(key)) {
        classes = value_classes(ValueGroup::forecast_parameter, *parameter, low, high);
    } else if (const auto index = surfaceIndex(key)) {
        classes = value_classes(ValueGroup::surface, *index, low, high);
    }
    // Every key the map takes names a value; a station id's group answers for any other.
    return classes ? *classes : value_classes(ValueGroup::station, 0, low, high).value_or(ValueClasses{});
}

std::optional<ValueSource> valueSource(const cli::FileContents& reading, std::string_view key) {
    using Group = ValueSource::Group;
    if (cli::traitsOf(reading.format).shape.soundings == 0) {
        const auto index = surfaceIndex(key);
        return index ? std::optional<ValueSource>({Group::Surface, *index}) : std::nullopt;
    }
    if (const auto index = parameterIndex(key)) {
        return ValueSource{Group::Parameter, *index};
    }
    const auto slot = derivedSlot(key);
    return slot ? std::optional<ValueSource>({Group::Derived, *slot}) : std::nullopt;
}

}  // namespace vivezeru5::map
