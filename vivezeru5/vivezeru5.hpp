/*
 * vivezeru5.hpp — a C++ interface over the companion library's C API
 * (vivezeru5_reading.h), header only: it adds no symbol to the library and
 * changes nothing of its ABI. Link vivezeru5::cxx (CMake), which brings
 * vivezeru5::vivezeru5_reading. It compiles as C++17; where the compiler has
 * them it adds the C++20 conveniences: ranges (the ranges are views,
 * borrowed) and <=> on the iterators. Its types are the same in every
 * language mode (a std::span converts from its Span).
 *
 *   auto reading = vivezeru5::Reading::open("sounding.txt");   // format recognised
 *   for (const vivezeru5::Station station : reading.stations())
 *       if (auto cape = station.derived(vivezeru5::DerivedSlot::cape))
 *           std::cout << station.id() << ' ' << cape->value << ' ' << cape->flag() << '\n';
 *
 * Every name follows the C API's: vivezeru5_reading_take_block is
 * Reading::take_block, VIVEZERU5_EL_NOT_FOUND is Outcome::el_not_found, and
 * every text (flags, reasons, statuses, problems, value names) comes from the
 * library. Each function of vivezeru5_reading.h is reached from here; the
 * flag VIVEZERU5_PROGRESS_TO_STDOUT is not (a progress function writes the
 * lines wherever the caller wants them).
 *
 * Errors: the functions that open a reading throw vivezeru5::Error, a
 * std::system_error whose code is a vivezeru5::Status in status_category()
 * and whose what() says why in the library's words ("rejected by the reader:
 * declares -5 stations: a negative count", "format not recognised:
 * compressed with gzip: decompress it first", "cannot open the file: No such
 * file or directory"); its open_error() is the errno. Each has an overload
 * taking a std::error_code& instead, which sets the code and returns the
 * reading that failed: false, and its reason(), open_error() and problems()
 * say the same. Nothing else throws but std::bad_alloc, what a progress or
 * station function throws (which reaches the caller once the library has
 * returned) and read_directory's std::filesystem::filesystem_error for a
 * folder that cannot be listed (or its error_code overload).
 *
 * Errors of an input that fails part of the way are Status::read_failed;
 * the codes of cannot_open and read_failed carry the errno and compare
 * equal to their std::errc. status_category() is the companion library's
 * one object.
 *
 * Lifetimes: a Station, the stations range, their iterators and levels
 * share their Reading's data and may outlive the Reading. A block() span is
 * a plain view and must not outlive it; block() of a temporary Reading does
 * not compile. take_block() && hands the block over.
 *
 * Threads: a const Reading may be used from any number of threads at once.
 */
#ifndef VIVEZERU5_HPP
#define VIVEZERU5_HPP

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <ios>
#include <istream>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__has_include)
#  if __has_include(<version>)
#    include <version>
#  endif
#endif
#if defined(__cpp_lib_span) && __cpp_lib_span >= 202002L
#  include <span>
#  define VIVEZERU5_HPP_STD_SPAN 1
#endif
#if defined(__cpp_lib_ranges) && __cpp_lib_ranges >= 201911L
#  include <ranges>
#  define VIVEZERU5_HPP_RANGES 1
#endif
#if defined(__cpp_impl_three_way_comparison) && defined(__cpp_lib_three_way_comparison)
#  include <compare>
#  define VIVEZERU5_HPP_THREE_WAY 1
#endif

#if !defined(__cpp_exceptions) && !defined(__EXCEPTIONS) && !defined(_CPPUNWIND)
// The C API (vivezeru5_reading.h) serves a program built without exceptions.
#  error \
      "vivezeru5.hpp needs C++ exceptions (its std::string, std::vector and throwing overloads): build this unit with exceptions, or use vivezeru5/vivezeru5_reading.h"
#endif

#include "vivezeru5/vivezeru5_reading.h"

namespace vivezeru5 {

// ---- The companion's enumerations, scoped -------------------------------

enum class Format : int {
    type5 = VIVEZERU5_FORMAT_TYPE5,
    type5_plain = VIVEZERU5_FORMAT_TYPE5_PLAIN,
    rozedu = VIVEZERU5_FORMAT_ROZEDU,
    surface = VIVEZERU5_FORMAT_SURFACE
};

// no_reading is this header's: the status of a Reading that holds none
// (default-constructed, moved from, or its block taken).
enum class Status : int {
    read = VIVEZERU5_READ,
    cannot_open = VIVEZERU5_CANNOT_OPEN,
    unrecognised = VIVEZERU5_UNRECOGNISED,
    rejected = VIVEZERU5_REJECTED,
    no_memory = VIVEZERU5_NO_MEMORY,
    read_failed = VIVEZERU5_READ_FAILED,
    no_reading = -1
};

}  // namespace vivezeru5

namespace std {
template <>
struct is_error_code_enum<vivezeru5::Status> : true_type {};
}  // namespace std

namespace vivezeru5 {

// How a reading ended. no_reading is this header's: the end of a Reading
// that holds none (default-constructed, moved from, or its block taken),
// which read nothing and so did not end complete.
enum class End : int {
    no_reading = -1,
    complete = VIVEZERU5_END_COMPLETE,
    end_of_input = VIVEZERU5_END_OF_INPUT,
    not_converted = VIVEZERU5_END_NOT_CONVERTED,
    long_token = VIVEZERU5_END_LONG_TOKEN,
    limit = VIVEZERU5_END_LIMIT
};

enum class Outcome : int {
    computed = VIVEZERU5_COMPUTED,
    missing_level = VIVEZERU5_MISSING_LEVEL,
    not_a_number = VIVEZERU5_NOT_A_NUMBER,
    not_reached = VIVEZERU5_NOT_REACHED,
    no_lfc = VIVEZERU5_NO_LFC,
    el_not_found = VIVEZERU5_EL_NOT_FOUND,
    parcel_disagrees = VIVEZERU5_PARCEL_DISAGREES,
    lfc_below_lcl = VIVEZERU5_LFC_BELOW_LCL
};

enum class DerivedSlot : int {
    freezing_height = VIVEZERU5_FREEZING_HEIGHT,
    freezing_pressure = VIVEZERU5_FREEZING_PRESSURE,
    k_index = VIVEZERU5_K_INDEX,
    total_totals = VIVEZERU5_TOTAL_TOTALS,
    sweat_index = VIVEZERU5_SWEAT_INDEX,
    showalter_index = VIVEZERU5_SHOWALTER_INDEX,
    lcl_pressure = VIVEZERU5_LCL_PRESSURE,
    lcl_temperature = VIVEZERU5_LCL_TEMPERATURE,
    lcl_height = VIVEZERU5_LCL_HEIGHT,
    mean_wind_direction = VIVEZERU5_MEAN_WIND_DIRECTION,
    mean_wind_speed = VIVEZERU5_MEAN_WIND_SPEED,
    lifted_index = VIVEZERU5_LIFTED_INDEX,
    lfc_pressure = VIVEZERU5_LFC_PRESSURE,
    lfc_temperature = VIVEZERU5_LFC_TEMPERATURE,
    lfc_height = VIVEZERU5_LFC_HEIGHT,
    el_pressure = VIVEZERU5_EL_PRESSURE,
    cape = VIVEZERU5_CAPE,
    cin = VIVEZERU5_CIN,
    bulk_richardson = VIVEZERU5_BULK_RICHARDSON
};

enum class ParcelIndex : int {
    lifted_index = VIVEZERU5_PARCEL_LIFTED_INDEX,
    showalter_index = VIVEZERU5_PARCEL_SHOWALTER_INDEX
};

enum class ValueGroup : int {
    station = VIVEZERU5_STATION_VALUES,
    level = VIVEZERU5_LEVEL_VALUES,
    derived = VIVEZERU5_DERIVED_VALUES,
    surface = VIVEZERU5_SURFACE_VALUES,
    parcel_index = VIVEZERU5_PARCEL_INDEX_VALUES,
    forecast_parameter = VIVEZERU5_FORECAST_PARAMETER_VALUES  // see Parameters below
};

enum class Foreign : int {
    not_foreign = VIVEZERU5_NOT_FOREIGN,
    utf16 = VIVEZERU5_FOREIGN_UTF16,
    gzip = VIVEZERU5_FOREIGN_GZIP,
    bzip2 = VIVEZERU5_FOREIGN_BZIP2,
    xz = VIVEZERU5_FOREIGN_XZ,
    zstd = VIVEZERU5_FOREIGN_ZSTD,
    text = VIVEZERU5_FOREIGN_TEXT
};

enum class BlockFit : int {
    whole = VIVEZERU5_BLOCK_WHOLE,
    no_header = VIVEZERU5_BLOCK_NO_HEADER,
    bad_count = VIVEZERU5_BLOCK_BAD_COUNT,
    station_cut = VIVEZERU5_BLOCK_STATION_CUT,
    no_terminator = VIVEZERU5_BLOCK_NO_TERMINATOR
};

// The value a block holds where a value is missing (-9999), and the sizes a
// host may need at compile time: the derived values a block holds per
// station, the parcel indices, the outcomes (Outcome::computed counted).
inline constexpr float missing_value = VIVEZERU5_MISSING;
inline constexpr int derived_value_count = VIVEZERU5_DERIVED_COUNT;
inline constexpr int parcel_index_count = VIVEZERU5_PARCEL_INDEX_COUNT;
inline constexpr int outcome_count = VIVEZERU5_OUTCOME_COUNT;

// ---- Spans and ranges ---------------------------------------------------------

// A pointer and a length, as much of std::span as this header gives out:
// the same type in every language mode (a program may mix C++17 and C++20
// units), and a contiguous, sized range, so that a std::span converts from it
// (std::span<const float> block = reading.block();).
template <typename T>
class Span {
public:
    using element_type = T;
    using value_type = std::remove_cv_t<T>;
    using size_type = std::size_t;
    using iterator = T*;

    constexpr Span() noexcept = default;
    constexpr Span(T* data, std::size_t size) noexcept : data_(data), size_(size) {}
    // From a contiguous container of such elements (a std::span, a std::vector, an array).
    template <typename Container,
              typename = std::enable_if_t<!std::is_same_v<std::remove_cv_t<std::remove_reference_t<Container>>, Span> &&
                                          std::is_convertible_v<decltype(std::data(std::declval<Container&>())), T*>>,
              typename = decltype(std::size(std::declval<Container&>()))>
    constexpr Span(Container&& container) noexcept : data_(std::data(container)), size_(std::size(container)) {}
    // A Span<T> is a Span<const T>.
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U (*)[], T (*)[]>>>
    constexpr Span(const Span<U>& other) noexcept : data_(other.data()), size_(other.size()) {}

    constexpr T* data() const noexcept { return data_; }
    constexpr std::size_t size() const noexcept { return size_; }
    constexpr bool empty() const noexcept { return size_ == 0; }
    constexpr T* begin() const noexcept { return data_; }
    constexpr T* end() const noexcept { return data_ + size_; }
    constexpr T& operator[](std::size_t index) const noexcept { return data_[index]; }
    constexpr T& front() const noexcept { return data_[0]; }
    constexpr T& back() const noexcept { return data_[size_ - 1]; }
    // The first or last `count` elements, or `count` (all when omitted) from `offset`; the caller keeps within size().
    constexpr Span first(std::size_t count) const noexcept { return {data_, count}; }
    constexpr Span last(std::size_t count) const noexcept { return {data_ + (size_ - count), count}; }
    constexpr Span subspan(std::size_t offset, std::size_t count = static_cast<std::size_t>(-1)) const noexcept {
        return {data_ + offset, count == static_cast<std::size_t>(-1) ? size_ - offset : count};
    }

private:
    T* data_ = nullptr;
    std::size_t size_ = 0;
};

namespace detail {

#if defined(VIVEZERU5_HPP_RANGES)
using ViewBase = std::ranges::view_base;
#else
struct ViewBase {};
#endif

inline std::string_view text(const char* library_text) noexcept {
    return library_text != nullptr ? std::string_view(library_text) : std::string_view();
}

template <typename Enum>
constexpr int number(Enum value) noexcept {
    return static_cast<int>(value);
}

// `call` with `name` as a C string, copied onto the stack (names are short):
// the library's own std::string_view names passed back need no std::string.
template <typename Call>
auto with_c_string(std::string_view name, Call call) noexcept -> decltype(call(static_cast<const char*>(nullptr))) {
    char copy[256];
    if (name.size() >= sizeof copy || name.find('\0') != std::string_view::npos) {
        return call("");  // longer than any name, or cut short by a NUL: names nothing
    }
    name.copy(copy, name.size());
    copy[name.size()] = '\0';
    return call(static_cast<const char*>(copy));
}

// Equal without -Wfloat-equal's complaint, and false for NaN.
constexpr bool same(float a, float b) noexcept { return a >= b && a <= b; }

// What operator-> of an iterator whose elements are made as they are
// reached gives: the element, held for the expression.
template <typename Value>
class HeldElement {
public:
    explicit HeldElement(Value value) : value_(std::move(value)) {}
    const Value* operator->() const noexcept { return &value_; }

private:
    Value value_;
};

// The elements source(0) .. source(count - 1): a random-access, sized view.
// Each iterator holds a copy of `source` (a few pointers into what the
// elements are made of, and a share of it), never the range itself. A source
// that gives values makes each element as it is reached; one that gives
// references (the stations a reading keeps) gives elements a reference binds
// to (`for (auto& station : reading.stations())`), which live as long as what
// the source shares.
template <typename Source>
class IndexedRange : public ViewBase {
public:
    using reference = std::invoke_result_t<const Source&, std::size_t>;
    using value_type = std::remove_cv_t<std::remove_reference_t<reference>>;

    class iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = IndexedRange::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = IndexedRange::reference;
        using pointer = std::conditional_t<std::is_reference_v<reference>, std::remove_reference_t<reference>*,
                                           HeldElement<value_type>>;

        iterator() = default;
        iterator(const Source& source, std::size_t index) noexcept : source_(source), index_(index) {}

        reference operator*() const { return source_(index_); }
        pointer operator->() const {
            if constexpr (std::is_reference_v<reference>) {
                return &source_(index_);
            } else {
                return pointer(source_(index_));
            }
        }
        reference operator[](difference_type offset) const { return *(*this + offset); }
        iterator& operator++() noexcept { return *this += 1; }
        iterator operator++(int) noexcept {
            iterator before = *this;
            ++*this;
            return before;
        }
        iterator& operator--() noexcept { return *this -= 1; }
        iterator operator--(int) noexcept {
            iterator before = *this;
            --*this;
            return before;
        }
        iterator& operator+=(difference_type offset) noexcept {
            index_ = static_cast<std::size_t>(static_cast<difference_type>(index_) + offset);
            return *this;
        }
        iterator& operator-=(difference_type offset) noexcept { return *this += -offset; }
        friend iterator operator+(iterator at, difference_type offset) noexcept { return at += offset; }
        friend iterator operator+(difference_type offset, iterator at) noexcept { return at += offset; }
        friend iterator operator-(iterator at, difference_type offset) noexcept { return at -= offset; }
        friend difference_type operator-(const iterator& a, const iterator& b) noexcept {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        friend bool operator==(const iterator& a, const iterator& b) noexcept { return a.index_ == b.index_; }
#if defined(VIVEZERU5_HPP_THREE_WAY)
        friend std::strong_ordering operator<=>(const iterator& a, const iterator& b) noexcept {
            return a.index_ <=> b.index_;
        }
#else
        friend bool operator!=(const iterator& a, const iterator& b) noexcept { return a.index_ != b.index_; }
        friend bool operator<(const iterator& a, const iterator& b) noexcept { return a.index_ < b.index_; }
        friend bool operator>(const iterator& a, const iterator& b) noexcept { return a.index_ > b.index_; }
        friend bool operator<=(const iterator& a, const iterator& b) noexcept { return a.index_ <= b.index_; }
        friend bool operator>=(const iterator& a, const iterator& b) noexcept { return a.index_ >= b.index_; }
#endif

    private:
        Source source_{};
        std::size_t index_ = 0;
    };

    IndexedRange() = default;
    IndexedRange(Source source, std::size_t count) : source_(std::move(source)), count_(count) {}

    iterator begin() const noexcept { return {source_, 0}; }
    iterator end() const noexcept { return {source_, count_}; }
    std::size_t size() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }
    reference operator[](std::size_t index) const { return source_(index); }
    reference front() const { return source_(0); }
    reference back() const { return source_(count_ - 1); }

private:
    Source source_{};
    std::size_t count_ = 0;
};

}  // namespace detail

// ---- Formats, values, outcomes, the library ---------------------------------

// The short name ("type5", "type5-plain", "rozedu", "surface"), the reader
// of vivezeru5.h and the description of a format; the format of a short name.
inline std::string_view format_name(Format format) noexcept {
    return detail::text(vivezeru5_format_name(detail::number(format)));
}
inline std::string_view format_reader(Format format) noexcept {
    return detail::text(vivezeru5_format_reader(detail::number(format)));
}
inline std::string_view format_description(Format format) noexcept {
    return detail::text(vivezeru5_format_description(detail::number(format)));
}
inline std::optional<Format> format_named(std::string_view name) noexcept {
    const int format = detail::with_c_string(name, [](const char* text) { return vivezeru5_format_named(text); });
    return format != 0 ? std::optional<Format>(static_cast<Format>(format)) : std::nullopt;
}
// Whether blocks of the format carry the derived values.
inline bool format_analysed(Format format) noexcept { return vivezeru5_format_analysed(detail::number(format)) == 1; }
// Where the values of a format's blocks stand (the companion's struct).
using FormatShape = vivezeru5_format_shape;
// Where the values of the format's blocks stand.
inline FormatShape format_shape(Format format) noexcept {
    vivezeru5_format_shape shape{};
    vivezeru5_get_format_shape(detail::number(format), &shape);
    return shape;
}

// The flag ("el_not_found"; empty for a computed value), the reason and
// whether a value of the outcome means something.
inline std::string_view outcome_flag(Outcome outcome) noexcept {
    return detail::text(vivezeru5_outcome_flag(detail::number(outcome)));
}
inline std::string_view outcome_reason(Outcome outcome) noexcept {
    return detail::text(vivezeru5_outcome_reason(detail::number(outcome)));
}
inline bool outcome_meaningful(Outcome outcome) noexcept {
    return vivezeru5_outcome_meaningless(detail::number(outcome)) == 0;
}

// How tables, JSON and people name one value (the library's strings).
struct ValueName {
    std::string_view key;          // "cape_jkg", "lat", "value_5"
    std::string_view unit;         // "J/kg", "°C"; empty for a plain number
    std::string_view label;        // "CAPE"
    std::string_view description;  // "convective available potential energy ..."
    bool temperature_difference = false;
};

inline int value_count(ValueGroup group) noexcept { return vivezeru5_value_count(detail::number(group)); }
inline std::optional<ValueName> value_name(ValueGroup group, int index) noexcept {
    vivezeru5_value_name name{};
    if (vivezeru5_get_value_name(detail::number(group), index, &name) == 0) {
        return std::nullopt;
    }
    return ValueName{detail::text(name.key), detail::text(name.unit), detail::text(name.label),
                     detail::text(name.description), name.temperature_difference != 0};
}
inline ValueName value_name(DerivedSlot slot) noexcept {
    return value_name(ValueGroup::derived, detail::number(slot)).value_or(ValueName{});
}
inline ValueName value_name(ParcelIndex index) noexcept {
    return value_name(ValueGroup::parcel_index, detail::number(index)).value_or(ValueName{});
}
// Where a value of the group stands, by its key ("dewpoint_c"); empty for no such key.
inline std::optional<int> value_index(ValueGroup group, std::string_view key) noexcept {
    const int index = detail::with_c_string(
        key, [group](const char* text) { return vivezeru5_value_index(detail::number(group), text); });
    return index >= 0 ? std::optional<int>(index) : std::nullopt;
}

// The sentence for an input that holds no station data ("compressed with
// gzip: decompress it first"); empty for Foreign::not_foreign.
inline std::string_view foreign_text(Foreign foreign) noexcept {
    return detail::text(vivezeru5_foreign_text(detail::number(foreign)));
}
// A block's fit as a phrase ("a station does not fit the block"; empty when whole).
inline std::string_view block_fit_text(BlockFit fit) noexcept {
    return detail::text(vivezeru5_block_fit_text(detail::number(fit)));
}

// The calendar year of a year as a file writes it: two digits by the POSIX
// %y rule (99 is 1999, 26 is 2026), any other year as it stands.
inline int calendar_year(int year_as_written) noexcept {
    int year = year_as_written;
    vivezeru5_calendar_year(year_as_written, &year);
    return year;
}

// The height (dam) that marks a missing height in a sounding: 9999.
inline float missing_height() noexcept { return vivezeru5_missing_height(); }
// The missing value as the library gives it at run time: missing_value.
inline float library_missing_value() noexcept { return vivezeru5_missing_value(); }

inline std::string_view version() noexcept { return detail::text(vivezeru5_version_string()); }
inline int version_major() noexcept { return vivezeru5_version_major(); }
inline int version_minor() noexcept { return vivezeru5_version_minor(); }
inline int version_patch() noexcept { return vivezeru5_version_patch(); }

// The lines of a thermodynamic diagram, by the analysis's formulas (°C, K, hPa).
inline double dry_adiabat_celsius(double theta_kelvin, double pressure) noexcept {
    return vivezeru5_dry_adiabat_celsius(theta_kelvin, pressure);
}
inline double potential_temperature(double celsius, double pressure) noexcept {
    return vivezeru5_potential_temperature(celsius, pressure);
}
inline double saturation_celsius(double grams_per_kilogram, double pressure) noexcept {
    return vivezeru5_saturation_celsius(grams_per_kilogram, pressure);
}
inline double saturated_theta_e(double celsius, double pressure) noexcept {
    return vivezeru5_saturated_theta_e(celsius, pressure);
}
inline double moist_adiabat_celsius(double theta_e, double pressure) noexcept {
    return vivezeru5_moist_adiabat_celsius(theta_e, pressure);
}
// Whether the parcel energy seeks the equilibrium level at `pressure` (hPa):
// above 500 hPa only; the first such level where the parcel is colder closes
// the CAPE the block reports.
inline bool equilibrium_level_sought(double pressure) noexcept {
    return vivezeru5_equilibrium_level_sought(pressure) == 1;
}
// A surface parcel given by its surface and its LCL, lifted to `pressure`.
inline double lifted_parcel_celsius(float surface_pressure, float surface_celsius, float lcl_pressure,
                                    float lcl_celsius, double pressure) noexcept {
    return vivezeru5_lifted_parcel_celsius(surface_pressure, surface_celsius, lcl_pressure, lcl_celsius, pressure);
}

// ---- Errors ----------------------------------------------------------------

namespace detail {

// A status and the errno of a file that could not be opened or an input
// that failed, as one error_code value: status + 16 * errno.
inline constexpr int os_error_scale = 16;
constexpr int code_status(int value) noexcept { return value >= 0 ? value % os_error_scale : value; }
constexpr int code_os_error(int value) noexcept { return value >= 0 ? value / os_error_scale : 0; }

// Which C++ standard library the header is compiled against: the category
// object is shared with the companion only when both use the same one.
inline const char* standard_library_tag() noexcept {
#if defined(_LIBCPP_VERSION)
    return "libc++";
#elif defined(__GLIBCXX__) && defined(_GLIBCXX_USE_CXX11_ABI) && _GLIBCXX_USE_CXX11_ABI
    return "libstdc++ cxx11";
#elif defined(__GLIBCXX__)
    return "libstdc++";
#elif defined(_MSVC_STL_VERSION) || defined(_CPPLIB_VER)
    return "msvc";
#else
    return "unknown";
#endif
}

// The status category: the companion library defines the one object of the
// process (vivezeru5_status_category), so that codes made in a plugin built
// with hidden symbols compare equal to the program's.
class StatusCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "vivezeru5"; }
    std::string message(int value) const override {
        const int status = code_status(value);
        if (status == -1) {
            return "no reading";
        }
        const char* text = vivezeru5_status_text(status);
        std::string said = text != nullptr ? text : "unknown status " + std::to_string(status);
        if (code_os_error(value) != 0) {
            said += ": " + std::generic_category().message(code_os_error(value));
        }
        return said;
    }
    // An OS error is its std::errc: a missing file == std::errc::no_such_file_or_directory.
    std::error_condition default_error_condition(int value) const noexcept override {
        if (code_os_error(value) != 0) {
            return {code_os_error(value), std::generic_category()};
        }
        return {value, *this};
    }
};

}  // namespace detail

inline const std::error_category& status_category() noexcept {
    static const std::error_category* const category = []() noexcept -> const std::error_category* {
        if (const void* shared = vivezeru5_status_category(detail::standard_library_tag())) {
            return static_cast<const std::error_category*>(shared);
        }
        static const detail::StatusCategory own;  // a companion built with another standard library
        return &own;
    }();
    return *category;
}

inline std::error_code make_error_code(Status status) noexcept { return {detail::number(status), status_category()}; }
// The code of a reading that failed, carrying the errno of Status::cannot_open and Status::read_failed.
inline std::error_code make_error_code(Status status, int os_error) noexcept {
    const bool carried = (status == Status::cannot_open || status == Status::read_failed) && os_error > 0;
    return {detail::number(status) + (carried ? os_error * detail::os_error_scale : 0), status_category()};
}
// The Status of a code of status_category(); empty for a code of another category.
inline std::optional<Status> status_of(const std::error_code& code) noexcept {
    if (code.category() != status_category()) {
        return std::nullopt;
    }
    return static_cast<Status>(detail::code_status(code.value()));
}
// A code is its Status whatever errno it carries (error == Status::cannot_open);
// compared with std::errc it is its errno (error == std::errc::no_such_file_or_directory).
inline bool operator==(const std::error_code& code, Status status) noexcept { return status_of(code) == status; }
inline bool operator==(Status status, const std::error_code& code) noexcept { return status_of(code) == status; }
inline bool operator!=(const std::error_code& code, Status status) noexcept { return !(code == status); }
inline bool operator!=(Status status, const std::error_code& code) noexcept { return !(code == status); }

// A reading that failed: the status as its code, the errno of a file that
// could not be opened, and why in the library's words.
class Error : public std::system_error {
public:
    Error(Status status, int open_error, const std::string& source, const std::string& reason)
        : std::system_error(make_error_code(status, open_error), reason),
          open_error_(open_error),
          reason_(std::make_shared<const std::string>(reason)),
          what_(std::make_shared<const std::string>("vivezeru5: " + (source.empty() ? std::string() : source + ": ") +
                                                    status_category().message(detail::number(status)) +
                                                    (reason.empty() ? "" : ": " + reason))) {}

    const char* what() const noexcept override { return what_->c_str(); }
    int open_error() const noexcept { return open_error_; }
    // The problems or the foreign-input sentence, "; " between them; empty when the library says nothing more.
    const std::string& reason() const noexcept { return *reason_; }

private:
    int open_error_;
    std::shared_ptr<const std::string> reason_;
    std::shared_ptr<const std::string> what_;
};

// ---- Values of a station -----------------------------------------------------

// One level of a sounding; a value the file does not give (-9999, or the
// missing height 9999) is empty. A value spelled "nan" is NaN.
struct Level {
    std::optional<float> pressure;        // hPa
    std::optional<float> height;          // dam
    std::optional<float> temperature;     // °C
    std::optional<float> dew_point;       // °C
    std::optional<float> wind_direction;  // degrees, from
    std::optional<float> wind_speed;      // m/s
};

// A derived value with the outcome the analysis reached for it.
struct Derived {
    float value = 0.0f;
    Outcome outcome = Outcome::computed;

    // False when the value means nothing (missing_level, nan, not_reached,
    // no_lfc); true for a computed value and one with a caveat.
    bool meaningful() const noexcept { return outcome_meaningful(outcome); }
    std::string_view flag() const noexcept { return outcome_flag(outcome); }
    std::string_view reason() const noexcept { return outcome_reason(outcome); }
};

// The date and hour of a file's observations, the year a calendar year
// (a file's "99" is 1999, though a type-5 block holds 2099).
struct ObservationTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
};

namespace detail {

inline std::optional<float> given(float value) noexcept {
    if (same(value, VIVEZERU5_MISSING)) {
        return std::nullopt;
    }
    return value;
}

inline std::optional<float> given_height(float value) noexcept {
    if (same(value, vivezeru5_missing_height())) {
        return std::nullopt;
    }
    return given(value);
}

inline Level level_at(const float* values) noexcept {
    return Level{given(values[0]), given_height(values[1]), given(values[2]),
                 given(values[3]), given(values[4]),        given(values[5])};
}

// The time of a block's header (`time`: year, month, day, hour as the block
// holds them) with the year as the file wrote it.
inline std::optional<ObservationTime> observation_time(const float* time, int year_as_written) noexcept {
    if (time == nullptr || same(time[0], VIVEZERU5_MISSING)) {
        return std::nullopt;
    }
    return ObservationTime{calendar_year(year_as_written), static_cast<int>(time[1]), static_cast<int>(time[2]),
                           static_cast<int>(time[3])};
}

// The levels of a station: where the first begins and how far apart they are.
struct LevelSource {
    const float* first = nullptr;
    std::size_t stride = 0;
    std::shared_ptr<const void> owner;  // what holds the floats, when shared

    Level operator()(std::size_t level) const noexcept { return level_at(first + level * stride); }
};

}  // namespace detail

// One station of a reading, or of a station-by-station reading's news: a
// view of the floats it was made from, a few pointers. A station of a
// Reading shares that reading (a copy may outlive the Reading, the range and
// the iterator it came from; the Stations a range's iterators refer to are
// the reading's own, which live as long as anything holds the reading); a
// station of news is valid during the call only. `view` and `shape` live as
// long as what the floats belong to.
class Station {
public:
    Station(const vivezeru5_reading* reading, const vivezeru5_station_news* news, const float* floats,
            const vivezeru5_station_view& view, std::size_t index, const vivezeru5_format_shape& shape,
            std::shared_ptr<const void> owner = nullptr) noexcept
        : reading_(reading),
          news_(news),
          floats_(floats),
          view_(&view),
          index_(index),
          shape_(&shape),
          owner_(std::move(owner)) {}
    // A station kept by its reading, which holds it without owning itself:
    // `keeper` gives a copy its share of the reading.
    Station(const vivezeru5_reading* reading, const float* floats, const vivezeru5_station_view& view,
            std::size_t index, const vivezeru5_format_shape& shape, const std::weak_ptr<const void>& keeper) noexcept
        : reading_(reading),
          news_(nullptr),
          floats_(floats),
          view_(&view),
          index_(index),
          shape_(&shape),
          keeper_(&keeper) {}

    // A copy shares the reading, whether this station does or its reading keeps it.
    Station(const Station& other) noexcept
        : reading_(other.reading_),
          news_(other.news_),
          floats_(other.floats_),
          view_(other.view_),
          index_(other.index_),
          shape_(other.shape_),
          owner_(other.share()) {}
    Station(Station&& other) noexcept = default;
    Station& operator=(const Station& other) noexcept {
        if (this != &other) {
            *this = Station(other);
        }
        return *this;
    }
    Station& operator=(Station&& other) noexcept = default;
    ~Station() = default;

    float id() const noexcept { return floats_[view_->start]; }
    float lon() const noexcept { return floats_[view_->start + 1]; }
    float lat() const noexcept { return floats_[view_->start + 2]; }
    // m; empty when missing or when the format carries none (rozedu).
    std::optional<float> elevation() const noexcept {
        return shape_->carries_elevation != 0 ? detail::given(floats_[view_->start + 3]) : std::nullopt;
    }
    // Its place in the file, from 0.
    std::size_t index() const noexcept { return index_; }
    // A sounding station (levels), not a surface report.
    bool sounding() const noexcept { return shape_->soundings != 0; }

    // Every float of the station, as its block holds them.
    Span<const float> values() const noexcept { return {floats_ + view_->start, view_->end - view_->start}; }

    // A value of a surface report by its key ("temperature_c", "lat": the
    // names of ValueGroup::surface); empty when missing, for another key, or
    // for a sounding station.
    std::optional<float> value(std::string_view key) const noexcept {
        if (shape_->soundings != 0) {
            return std::nullopt;
        }
        const std::optional<int> index = value_index(ValueGroup::surface, key);
        const Span<const float> all = values();
        if (!index || static_cast<std::size_t>(*index) >= all.size()) {
            return std::nullopt;
        }
        return detail::given(all[static_cast<std::size_t>(*index)]);
    }

    // Its levels, the surface first (a random-access range of Level); empty
    // for a surface report.
    detail::IndexedRange<detail::LevelSource> levels() const noexcept {
        return {detail::LevelSource{floats_ + view_->levels, static_cast<std::size_t>(shape_->level_values), share()},
                view_->level_count};
    }
    std::size_t level_count() const noexcept { return view_->level_count; }

    // A derived value and its outcome; empty when the format is not analysed.
    std::optional<Derived> derived(DerivedSlot slot) const noexcept {
        if (shape_->analysed == 0 || shape_->soundings == 0) {
            return std::nullopt;
        }
        const float value = floats_[view_->derived + static_cast<std::size_t>(detail::number(slot))];
        if (news_ != nullptr) {
            return news_->analysed != 0 ? std::optional<Derived>(Derived{
                                              value, static_cast<Outcome>(news_->outcomes[detail::number(slot)])})
                                        : std::nullopt;
        }
        const int outcome = vivezeru5_reading_outcome(reading_, index_, detail::number(slot));
        if (outcome < 0) {
            return std::nullopt;
        }
        return Derived{value, static_cast<Outcome>(outcome)};
    }

    // A parcel index (K) and its outcome; empty when the format is not analysed.
    std::optional<Derived> parcel_index(ParcelIndex index) const noexcept {
        if (news_ != nullptr) {
            return news_->analysed != 0
                       ? std::optional<Derived>(
                             Derived{news_->parcel_indices[detail::number(index)],
                                     static_cast<Outcome>(news_->parcel_index_outcomes[detail::number(index)])})
                       : std::nullopt;
        }
        Derived found;
        int outcome = 0;
        if (vivezeru5_reading_parcel_index(reading_, index_, detail::number(index), &found.value, &outcome) == 0) {
            return std::nullopt;
        }
        found.outcome = static_cast<Outcome>(outcome);
        return found;
    }

    // The surface parcel lifted to `pressure` (°C) as the parcel energy lifts
    // it; NaN when the station has no analysis.
    double parcel_celsius(double pressure) const noexcept {
        if (news_ != nullptr) {
            const std::optional<Derived> lcl_pressure = derived(DerivedSlot::lcl_pressure);
            const std::optional<Derived> lcl_celsius = derived(DerivedSlot::lcl_temperature);
            if (!lcl_pressure || !lcl_celsius || view_->level_count == 0) {
                return std::numeric_limits<double>::quiet_NaN();
            }
            const float* surface = floats_ + view_->levels;
            return lifted_parcel_celsius(surface[0], surface[2], lcl_pressure->value, lcl_celsius->value, pressure);
        }
        return vivezeru5_reading_parcel_celsius(reading_, index_, pressure);
    }

private:
    const vivezeru5_reading* reading_;
    const vivezeru5_station_news* news_;
    const float* floats_;
    const vivezeru5_station_view* view_;
    std::size_t index_;
    const vivezeru5_format_shape* shape_;
    std::shared_ptr<const void> owner_;                  // what holds the floats: the reading's state
    const std::weak_ptr<const void>* keeper_ = nullptr;  // for a station its reading keeps: the reading

    std::shared_ptr<const void> share() const noexcept {
        return owner_ || keeper_ == nullptr ? owner_ : keeper_->lock();
    }
};

// ---- The block handed over -----------------------------------------------

// Releases a block with the C runtime the library allocated it with, or a
// copy this header made (take_block of a reading still shared by its views).
struct FreeBlock {
    bool copied = false;
    void operator()(float* block) const noexcept {
        if (copied) {
            delete[] block;
        } else {
            vivezeru5_free_block(block);
        }
    }
};

struct TakenBlock {
    std::unique_ptr<float[], FreeBlock> floats;
    std::size_t length = 0;

    Span<const float> view() const noexcept { return {floats.get(), floats ? length : 0}; }
};

// Where one station stands in a block: offsets in floats of its start, its
// levels, its derived values (0 for none) and its end; its level count (the
// companion's struct).
using StationPlace = vivezeru5_station_view;

// Where each station of a block stands (as vivezeru5_block_stations walks
// it), and how the block fits its layout.
struct BlockWalk {
    std::vector<StationPlace> stations;
    BlockFit fit = BlockFit::no_header;
};

inline BlockWalk walk_block(Span<const float> block, Format format) {
    BlockWalk walk;
    std::size_t count = 0;
    vivezeru5_block_stations(block.data(), block.size(), detail::number(format), nullptr, 0, &count);
    walk.stations.resize(count);
    walk.fit = static_cast<BlockFit>(vivezeru5_block_stations(block.data(), block.size(), detail::number(format),
                                                              walk.stations.data(), count, &count));
    walk.stations.resize(count);
    return walk;
}

// ---- Inputs --------------------------------------------------------------

namespace detail {

// Bytes of any contiguous container of one-byte elements (std::vector<char>,
// std::string, std::string_view, std::span<const std::byte>, ...); a C
// array of characters is a string, taken as a std::string_view.
template <typename Bytes, typename = void>
struct IsByteBuffer : std::false_type {};
template <typename Bytes>
struct IsByteBuffer<Bytes, std::void_t<decltype(std::data(std::declval<const Bytes&>())),
                                       decltype(std::size(std::declval<const Bytes&>()))>>
    : std::bool_constant<
          !std::is_array_v<Bytes> &&
          sizeof(std::remove_pointer_t<decltype(std::data(std::declval<const Bytes&>()))>) == 1 &&
          std::is_trivially_copyable_v<std::remove_pointer_t<decltype(std::data(std::declval<const Bytes&>()))>>> {};
template <typename Bytes>
inline constexpr bool is_byte_buffer = IsByteBuffer<std::remove_cv_t<std::remove_reference_t<Bytes>>>::value;

template <typename Function>
inline constexpr bool is_progress_function = std::is_invocable_v<Function&, std::string_view>;

// A std::istream as the library's chunk reader: -1 when the stream went bad
// (or threw for another reason than its end) or was not readable to begin
// with (a std::ifstream that never opened: EBADF); what gcount() gives
// otherwise, 0 at its end.
inline long long read_istream(void* context, void* buffer, std::size_t capacity) noexcept {
    auto& in = *static_cast<std::istream*>(context);
    if (in.bad() || (in.fail() && !in.eof())) {
        errno = in.bad() ? EIO : EBADF;
        return -1;
    }
    if (in.eof()) {
        return 0;
    }
    try {
        const auto most = static_cast<std::size_t>(std::numeric_limits<std::streamsize>::max());
        in.read(static_cast<char*>(buffer), static_cast<std::streamsize>(capacity < most ? capacity : most));
        const std::streamsize count = in.gcount();
        if (count == 0 && in.bad()) {
            errno = EIO;
            return -1;
        }
        return static_cast<long long>(count);
    } catch (...) {
        if (in.eof() && !in.bad()) {  // the end, with exceptions(failbit) asked for
            return static_cast<long long>(in.gcount());
        }
        errno = EIO;
        return -1;
    }
}

// A C stream (the caller's runtime's FILE) as the library's chunk reader.
inline long long read_file(void* context, void* buffer, std::size_t capacity) noexcept {
    auto* file = static_cast<std::FILE*>(context);
    const std::size_t count = std::fread(buffer, 1, capacity, file);
    if (count == 0 && std::ferror(file) != 0) {
        return -1;
    }
    return static_cast<long long>(count);
}

// A caller's function behind a C callback: what it throws is kept, further
// calls are passed over, and it is thrown once the library has returned.
template <typename Function>
struct Relay {
    Function& function;
    std::exception_ptr failure;

    template <typename Argument>
    void call(const Argument& argument) noexcept {
        if (failure) {
            return;
        }
        try {
            std::invoke(function, argument);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    void rethrow() const {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }

    static void progress_line(const char* line, void* context) noexcept {
        static_cast<Relay*>(context)->call(std::string_view(line));
    }
};

// A stream the library reads: its chunk reader and its context.
struct StreamSource {
    vivezeru5_chunk_reader read;
    void* context;
};

inline StreamSource stream_of(std::istream& in) noexcept { return {&read_istream, &in}; }
inline StreamSource stream_of(std::FILE* file) noexcept { return {&read_file, file}; }

inline std::string path_text(const std::filesystem::path& path) {
    const auto text = path.u8string();  // std::string before C++20, std::u8string since
    return std::string(text.begin(), text.end());
}

inline std::string path_text_or_empty(const std::filesystem::path& path) noexcept {
    try {
        return path_text(path);
    } catch (...) {
        return std::string();
    }
}

struct ReadingState;

// The stations of a reading, kept by its state, which the source shares.
struct StationSource {
    std::shared_ptr<const ReadingState> state;

    inline const Station& operator()(std::size_t index) const;
};

}  // namespace detail

// ---- Reading -------------------------------------------------------------

// What a reading left unread: the line (from 1) and its first word
// (quoted by the library); line 0 and no word when nothing was left.
struct UnreadText {
    std::int64_t line = 0;
    std::string_view word;
};

// What the report says of one sounding station: its id, and the level
// values its header declares and the reader converted.
struct StationValues {
    int id = 0;
    std::int64_t declared = 0;
    std::int64_t converted = 0;
};

namespace detail {

struct ReadingRelease {
    void operator()(vivezeru5_reading* reading) const noexcept { vivezeru5_reading_free(reading); }
};
using ReadingHandle = std::unique_ptr<vivezeru5_reading, ReadingRelease>;

// A reading and what the header works out of it once: the stations'
// places and the observation time. It stays where it is when its Reading
// moves, so that iterators and Stations holding it do not dangle.
struct ReadingState {
    ReadingHandle handle;
    vivezeru5_format_shape shape{};
    std::vector<vivezeru5_station_view> stations;
    std::optional<ObservationTime> time;
    std::weak_ptr<const void> self;  // this state, as the Stations it keeps give a copy its share

    // Its Stations, made when first asked for (once, whichever thread asks):
    // a Station a handle of a few pointers, holding no share of this state.
    const std::vector<Station>& kept() const {
        std::call_once(kept_once_, [this] {
            kept_.reserve(stations.size());
            for (std::size_t index = 0; index < stations.size(); ++index) {
                kept_.emplace_back(handle.get(), block(), stations[index], index, shape, self);
            }
        });
        return kept_;
    }

    explicit ReadingState(ReadingHandle reading) : handle(std::move(reading)) {
        std::size_t length = 0;
        const float* floats = vivezeru5_reading_block(handle.get(), &length);
        const int format = vivezeru5_reading_format(handle.get());
        if (floats == nullptr || vivezeru5_get_format_shape(format, &shape) == 0) {
            return;
        }
        stations = walk_block({floats, length}, static_cast<Format>(format)).stations;
        int year_as_written = 0;
        if (vivezeru5_reading_year_as_written(handle.get(), &year_as_written) != 0 &&
            length > static_cast<std::size_t>(shape.time_at) + 3) {
            time = observation_time(floats + shape.time_at, year_as_written);
        }
    }

    const float* block() const noexcept { return vivezeru5_reading_block(handle.get(), nullptr); }

private:
    mutable std::once_flag kept_once_;
    mutable std::vector<Station> kept_;
};

inline const Station& StationSource::operator()(std::size_t index) const { return state->kept()[index]; }

}  // namespace detail

// What a station-by-station reading tells of each station, as it is read.
class StationNews {
public:
    explicit StationNews(const vivezeru5_station_news& news) noexcept : news_(news) {
        vivezeru5_get_format_shape(news.format, &shape_);
    }

    Format format() const noexcept { return static_cast<Format>(news_.format); }
    std::size_t index() const noexcept { return news_.index; }
    std::optional<ObservationTime> time() const noexcept {
        return detail::observation_time(news_.time, news_.year_as_written);
    }
    // The station, a view of the news: valid during the call only.
    Station station() const noexcept { return Station(nullptr, &news_, news_.values, news_.view, news_.index, shape_); }
    // Bytes taken from the input so far, and the input's size when known.
    std::int64_t bytes_read() const noexcept { return news_.bytes_read; }
    std::optional<std::int64_t> input_size() const noexcept {
        return news_.input_size >= 0 ? std::optional<std::int64_t>(news_.input_size) : std::nullopt;
    }
    const vivezeru5_station_news& get() const noexcept { return news_; }

private:
    const vivezeru5_station_news& news_;
    vivezeru5_format_shape shape_{};
};

// How a station-by-station reading goes.
struct ReadOptions {
    std::optional<Format> format;  // empty: recognised
    bool keep_stations = true;     // false: the reading keeps no block (VIVEZERU5_KEEP_NO_STATIONS)
};

class Reading;
struct ReadRequest;
Reading read_input(const ReadRequest& request, std::error_code& error);
namespace detail {
class FolderRange;
}

class Reading {
public:
    // A reading of nothing: status() is Status::no_reading.
    Reading() noexcept = default;

    // The file at `path`, in `format` or the recognised one.
    static Reading open(const std::filesystem::path& path, std::optional<Format> format = std::nullopt) {
        return checked(open_raw(path, format), detail::path_text_or_empty(path));
    }
    static Reading open(const std::filesystem::path& path, std::optional<Format> format, std::error_code& error) {
        return unchecked(open_raw(path, format), error);
    }
    static Reading open(const std::filesystem::path& path, std::error_code& error) {
        return open(path, std::nullopt, error);
    }
    // The same, each progress line ("New Method ... EL end\n") passed to
    // `progress` as a std::string_view, which lives for the call.
    template <typename Progress, typename = std::enable_if_t<detail::is_progress_function<Progress>>>
    static Reading open(const std::filesystem::path& path, std::optional<Format> format, Progress&& progress) {
        const std::string text = detail::path_text(path);
        return checked(open_with_progress(text, format, progress), text);
    }
    template <typename Progress, typename = std::enable_if_t<detail::is_progress_function<Progress>>>
    static Reading open(const std::filesystem::path& path, std::optional<Format> format, Progress&& progress,
                        std::error_code& error) {
        return unchecked(open_with_progress(detail::path_text(path), format, progress), error);
    }

    // The bytes of a file already in memory: the same block, report and
    // outcomes. Any contiguous container of one-byte elements, or a pointer and a size.
    static Reading from_bytes(const void* data, std::size_t size, std::optional<Format> format = std::nullopt) {
        return checked(Handle(vivezeru5_read_buffer(data, size, number_of(format), 0)), "<bytes>");
    }
    static Reading from_bytes(const void* data, std::size_t size, std::optional<Format> format,
                              std::error_code& error) {
        return unchecked(Handle(vivezeru5_read_buffer(data, size, number_of(format), 0)), error);
    }
    template <typename Bytes, typename = std::enable_if_t<detail::is_byte_buffer<Bytes>>>
    static Reading from_bytes(const Bytes& bytes, std::optional<Format> format = std::nullopt) {
        return from_bytes(std::data(bytes), std::size(bytes), format);
    }
    template <typename Bytes, typename = std::enable_if_t<detail::is_byte_buffer<Bytes>>>
    static Reading from_bytes(const Bytes& bytes, std::optional<Format> format, std::error_code& error) {
        return from_bytes(std::data(bytes), std::size(bytes), format, error);
    }
    static Reading from_bytes(std::string_view text, std::optional<Format> format = std::nullopt) {
        return from_bytes(text.data(), text.size(), format);
    }
    static Reading from_bytes(std::string_view text, std::optional<Format> format, std::error_code& error) {
        return from_bytes(text.data(), text.size(), format, error);
    }
    template <typename Bytes, typename Progress,
              typename = std::enable_if_t<detail::is_byte_buffer<Bytes> && detail::is_progress_function<Progress>>>
    static Reading from_bytes(const Bytes& bytes, std::optional<Format> format, Progress&& progress) {
        return checked(bytes_with_progress(std::data(bytes), std::size(bytes), format, progress), "<bytes>");
    }
    template <typename Bytes, typename Progress,
              typename = std::enable_if_t<detail::is_byte_buffer<Bytes> && detail::is_progress_function<Progress>>>
    static Reading from_bytes(const Bytes& bytes, std::optional<Format> format, Progress&& progress,
                              std::error_code& error) {
        return unchecked(bytes_with_progress(std::data(bytes), std::size(bytes), format, progress), error);
    }

    // A stream read once, front to back: a std::istream, or a C FILE* of the
    // caller's C runtime (stdin, a pipe, a decompressor's output).
    template <typename Stream, typename = decltype(detail::stream_of(std::declval<Stream&>()))>
    static Reading from_stream(Stream&& stream, std::optional<Format> format = std::nullopt) {
        return checked(stream_raw(detail::stream_of(stream), format), "<stream>");
    }
    template <typename Stream, typename = decltype(detail::stream_of(std::declval<Stream&>()))>
    static Reading from_stream(Stream&& stream, std::optional<Format> format, std::error_code& error) {
        return unchecked(stream_raw(detail::stream_of(stream), format), error);
    }
    template <typename Stream, typename Progress, typename = decltype(detail::stream_of(std::declval<Stream&>())),
              typename = std::enable_if_t<detail::is_progress_function<Progress>>>
    static Reading from_stream(Stream&& stream, std::optional<Format> format, Progress&& progress) {
        return checked(stream_with_progress(detail::stream_of(stream), format, progress), "<stream>");
    }
    template <typename Stream, typename Progress, typename = decltype(detail::stream_of(std::declval<Stream&>())),
              typename = std::enable_if_t<detail::is_progress_function<Progress>>>
    static Reading from_stream(Stream&& stream, std::optional<Format> format, Progress&& progress,
                               std::error_code& error) {
        return unchecked(stream_with_progress(detail::stream_of(stream), format, progress), error);
    }

    // Each station as soon as it is read: `each` is called with a
    // StationNews, in file order, before the next station is read (a file's
    // rows written while it is still being read). The Reading returned is
    // the one open or from_stream would return (without a block when
    // options.keep_stations is false). What `each` throws stops the calls
    // and reaches the caller once the library has returned.
    template <typename Each>
    static Reading station_by_station(const std::filesystem::path& path, Each&& each, ReadOptions options = {}) {
        const std::string text = detail::path_text(path);
        return checked(by_station(text.c_str(), detail::StreamSource{nullptr, nullptr}, each, options), text);
    }
    template <typename Each>
    static Reading station_by_station(const std::filesystem::path& path, Each&& each, ReadOptions options,
                                      std::error_code& error) {
        const std::string text = detail::path_text(path);
        return unchecked(by_station(text.c_str(), detail::StreamSource{nullptr, nullptr}, each, options), error);
    }
    template <typename Stream, typename Each, typename = decltype(detail::stream_of(std::declval<Stream&>()))>
    static Reading station_by_station(Stream&& stream, Each&& each, ReadOptions options = {}) {
        return checked(by_station(nullptr, detail::stream_of(stream), each, options), "<stream>");
    }
    template <typename Stream, typename Each, typename = decltype(detail::stream_of(std::declval<Stream&>()))>
    static Reading station_by_station(Stream&& stream, Each&& each, ReadOptions options, std::error_code& error) {
        return unchecked(by_station(nullptr, detail::stream_of(stream), each, options), error);
    }

    Reading(Reading&&) noexcept = default;
    Reading& operator=(Reading&&) noexcept = default;
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
    ~Reading() = default;

    // True when the file was read; false for a reading that failed (its
    // status and reason say why) and for none (Status::no_reading).
    explicit operator bool() const noexcept { return status() == Status::read; }

    Status status() const noexcept {
        return state_ ? static_cast<Status>(vivezeru5_reading_status(handle())) : Status::no_reading;
    }
    // The errno of Status::cannot_open.
    int open_error() const noexcept { return vivezeru5_reading_open_error(handle()); }
    std::optional<Format> format() const noexcept {
        const int format = vivezeru5_reading_format(handle());
        return format != 0 ? std::optional<Format>(static_cast<Format>(format)) : std::nullopt;
    }
    // What an input that holds no station data is (a compressed file, UTF-16 text, ...).
    Foreign foreign() const noexcept { return static_cast<Foreign>(vivezeru5_reading_foreign(handle())); }

    // Why a reading failed, in the library's words: the system's reason for
    // a file that cannot be opened, the foreign-input sentence, the
    // problems, "; " between them; empty for a reading that did not fail.
    std::string reason() const {
        const Status now = status();
        if (now == Status::read) {
            return std::string();
        }
        if (now == Status::no_reading) {
            return "the Reading holds none (default-constructed, moved from, or its block taken)";
        }
        std::string text;
        const auto add = [&text](std::string_view sentence) {
            if (!sentence.empty()) {
                text.append(text.empty() ? "" : "; ").append(sentence);
            }
        };
        if ((now == Status::cannot_open || now == Status::read_failed) && open_error() != 0) {
            add(std::generic_category().message(open_error()));
        }
        add(foreign_text(foreign()));
        const std::string_view failed = "reading the input failed: ";  // said by the status and the errno above
        for (std::string_view problem : problems()) {
            if (now != Status::read_failed || problem.substr(0, failed.size()) != failed || open_error() == 0) {
                add(problem);
            }
        }
        return text;
    }

    // The block, float for float the format's reader's; a view of this reading.
    Span<const float> block() const& noexcept {
        std::size_t length = 0;
        const float* floats = vivezeru5_reading_block(handle(), &length);
        return {floats, floats != nullptr ? length : 0};
    }
    void block() const&& = delete;

    // Hands the block over, released by its deleter; the reading holds none
    // after. While Stations or ranges of it are alive, they keep the block
    // and the caller gets a copy.
    TakenBlock take_block() && {
        std::size_t length = 0;
        const float* floats = vivezeru5_reading_block(handle(), &length);
        TakenBlock taken;
        if (floats != nullptr && state_.use_count() > 1) {
            taken.floats = std::unique_ptr<float[], FreeBlock>(new float[length], FreeBlock{true});
            std::copy(floats, floats + length, taken.floats.get());
        } else {
            taken.floats = std::unique_ptr<float[], FreeBlock>(vivezeru5_reading_take_block(mutable_handle()));
        }
        taken.length = floats != nullptr ? length : 0;
        state_.reset();
        return taken;
    }

    // Its stations in block order (sounding stations, or surface reports): a
    // random-access range of Station. The range, its iterators and its
    // Stations share the reading: any of them may outlive this Reading.
    detail::IndexedRange<detail::StationSource> stations() const noexcept {
        return {detail::StationSource{state_}, state_ ? state_->stations.size() : 0};
    }

    // When the observations were made; empty for a format without a date (rozedu).
    std::optional<ObservationTime> time() const noexcept { return state_ ? state_->time : std::nullopt; }
    // The year the file writes (99 for 1999).
    std::optional<int> year_as_written() const noexcept {
        int year = 0;
        return vivezeru5_reading_year_as_written(handle(), &year) != 0 ? std::optional<int>(year) : std::nullopt;
    }

    // The reading report.
    std::int64_t stations_declared() const noexcept { return vivezeru5_reading_stations_declared(handle()); }
    std::int64_t stations_read() const noexcept { return vivezeru5_reading_stations_read(handle()); }
    End end() const noexcept {
        return state_ ? static_cast<End>(vivezeru5_reading_end(handle(), nullptr, nullptr)) : End::no_reading;
    }
    UnreadText unread() const noexcept {
        UnreadText text;
        const char* word = nullptr;
        vivezeru5_reading_end(handle(), &text.line, &word);
        text.word = detail::text(word);
        return text;
    }
    // Per sounding station in block order, the level values declared and converted.
    std::size_t station_report_count() const noexcept { return vivezeru5_reading_station_count(handle()); }
    StationValues station_values(std::size_t station) const noexcept {
        StationValues values;
        values.id = vivezeru5_reading_station_values(handle(), station, &values.declared, &values.converted);
        return values;
    }
    // A station's id as the file writes it, sounding or surface report, in
    // block order: exact where the block's float rounds it; none for a
    // surface id written as a fraction, or when the reading kept no stations.
    std::optional<std::int64_t> station_id(std::size_t station) const noexcept {
        std::int64_t id = 0;
        if (vivezeru5_reading_station_id(handle(), station, &id) == 0) {
            return std::nullopt;
        }
        return id;
    }
    // The findings of `count` sounding stations from `first` at once, for
    // tables of every station: row k is station first + k; ids as
    // station_values gives them, outcomes in slot order
    // (derived_value_count a row), the parcel indices and their outcomes
    // (parcel_index_count a row). Fewer rows when the reading has fewer
    // stations; outcomes of -1 and indices of NaN for a format not analysed.
    struct StationTable {
        std::vector<std::int64_t> ids;
        std::vector<int> outcomes;
        std::vector<float> parcel_indices;
        std::vector<int> parcel_index_outcomes;
    };
    StationTable station_table(std::size_t first, std::size_t count) const {
        const std::size_t rows = std::min(count, station_report_count() - std::min(first, station_report_count()));
        StationTable table;
        table.ids.resize(rows);
        table.outcomes.resize(rows * static_cast<std::size_t>(derived_value_count));
        table.parcel_indices.resize(rows * static_cast<std::size_t>(parcel_index_count));
        table.parcel_index_outcomes.resize(rows * static_cast<std::size_t>(parcel_index_count));
        const std::size_t written =
            vivezeru5_reading_station_table(handle(), first, rows, table.ids.data(), table.outcomes.data(),
                                            table.parcel_indices.data(), table.parcel_index_outcomes.data());
        table.ids.resize(written);
        table.outcomes.resize(written * static_cast<std::size_t>(derived_value_count));
        table.parcel_indices.resize(written * static_cast<std::size_t>(parcel_index_count));
        table.parcel_index_outcomes.resize(written * static_cast<std::size_t>(parcel_index_count));
        return table;
    }
    // The problems, one sentence each ("declares 3 stations, 1 read"), living as long as the reading.
    std::vector<std::string_view> problems() const {
        std::vector<std::string_view> sentences;
        const std::size_t count = vivezeru5_reading_problem_count(handle());
        for (std::size_t index = 0; index < count; ++index) {
            sentences.push_back(detail::text(vivezeru5_reading_problem(handle(), index)));
        }
        return sentences;
    }
    // The outcomes of a station's derived values in slot order; empty when
    // the format is not analysed.
    std::optional<std::vector<Outcome>> outcomes(std::size_t station) const {
        int numbers[VIVEZERU5_DERIVED_COUNT] = {};
        if (vivezeru5_reading_outcomes(handle(), station, numbers) == 0) {
            return std::nullopt;
        }
        std::vector<Outcome> found;
        for (int number : numbers) {
            found.push_back(static_cast<Outcome>(number));
        }
        return found;
    }

    // The C handle, for the calls this header does not wrap; it stays the reading's.
    const vivezeru5_reading* get() const noexcept { return handle(); }

private:
    friend Reading read_input(const ReadRequest& request, std::error_code& error);  // see "A host's input"
    friend class detail::FolderRange;  // a folder's file given by value, sharing the step's reading
    using Handle = detail::ReadingHandle;

    explicit Reading(Handle reading) : state_(std::make_shared<detail::ReadingState>(std::move(reading))) {
        state_->self = state_;
    }
    // Another Reading of the same state (no copy of the reading: a share of it).
    Reading share() const { return Reading(state_); }
    explicit Reading(std::shared_ptr<detail::ReadingState> state) noexcept : state_(std::move(state)) {}

    const vivezeru5_reading* handle() const noexcept { return state_ ? state_->handle.get() : nullptr; }
    vivezeru5_reading* mutable_handle() noexcept { return state_ ? state_->handle.get() : nullptr; }

    static int number_of(std::optional<Format> format) noexcept { return format ? detail::number(*format) : 0; }

    static Handle open_raw(const std::filesystem::path& path, std::optional<Format> format) {
#if defined(_WIN32)
        static_assert(sizeof(wchar_t) == sizeof(std::uint16_t));
        return Handle(vivezeru5_read_wide(reinterpret_cast<const std::uint16_t*>(path.c_str()), number_of(format), 0));
#else
        return Handle(vivezeru5_read(path.c_str(), number_of(format), 0));
#endif
    }

    static Handle stream_raw(detail::StreamSource source, std::optional<Format> format) {
        return Handle(vivezeru5_read_stream(source.read, source.context, number_of(format), nullptr, nullptr));
    }

    template <typename Progress, typename Read>
    static Handle with_progress(Progress& progress, Read read) {
        detail::Relay<Progress> relay{progress, nullptr};
        Handle handle(read(&detail::Relay<Progress>::progress_line, &relay));
        relay.rethrow();
        return handle;
    }

    template <typename Progress>
    static Handle open_with_progress(const std::string& path, std::optional<Format> format, Progress& progress) {
        return with_progress(progress, [&](vivezeru5_progress_sink sink, void* context) {
            return vivezeru5_read_with_progress(path.c_str(), number_of(format), sink, context);
        });
    }
    template <typename Progress>
    static Handle bytes_with_progress(const void* data, std::size_t size, std::optional<Format> format,
                                      Progress& progress) {
        return with_progress(progress, [&](vivezeru5_progress_sink sink, void* context) {
            return vivezeru5_read_buffer_with_progress(data, size, number_of(format), sink, context);
        });
    }
    template <typename Progress>
    static Handle stream_with_progress(detail::StreamSource source, std::optional<Format> format, Progress& progress) {
        return with_progress(progress, [&](vivezeru5_progress_sink sink, void* context) {
            return vivezeru5_read_stream(source.read, source.context, number_of(format), sink, context);
        });
    }

    template <typename Each>
    static Handle by_station(const char* path, detail::StreamSource stream, Each& each, const ReadOptions& options) {
        detail::Relay<Each> relay{each, nullptr};
        vivezeru5_read_options chosen{};
        chosen.format = number_of(options.format);
        chosen.stations = [](const vivezeru5_station_news* news, void* context) {
            static_cast<detail::Relay<Each>*>(context)->call(StationNews(*news));
        };
        chosen.stations_context = &relay;
        chosen.flags = options.keep_stations ? 0u : VIVEZERU5_KEEP_NO_STATIONS;
        Handle handle(vivezeru5_read_station_by_station(path, stream.read, stream.context, &chosen));
        relay.rethrow();
        return handle;
    }

    static Reading checked(Handle handle, const std::string& source) {
        if (!handle) {
            throw std::bad_alloc();
        }
        Reading reading(std::move(handle));
        const Status status = reading.status();
        if (status == Status::no_memory && reading.problems().empty()) {
            throw std::bad_alloc();
        }
        if (status != Status::read) {
            throw Error(status, reading.open_error(), source, reading.reason());
        }
        return reading;
    }

    static Reading unchecked(Handle handle, std::error_code& error) {
        if (!handle) {
            error = make_error_code(Status::no_memory);
            return Reading();
        }
        try {
            Reading reading(std::move(handle));
            error = reading ? std::error_code() : make_error_code(reading.status(), reading.open_error());
            return reading;
        } catch (const std::bad_alloc&) {
            error = make_error_code(Status::no_memory);
            return Reading();
        }
    }

    std::shared_ptr<detail::ReadingState> state_;  // shared with the Stations and ranges made of it
};

// ---- Recognition -------------------------------------------------------------

// The format of a file, of bytes, of a stream, recognised from their first
// tokens; empty when none is. A file that cannot be opened throws Error (or
// sets `error`); a stream is left read as far as recognition read it.
inline std::optional<Format> recognise(const std::filesystem::path& path, std::error_code& error) {
    int format = 0;
    int open_error = 0;
    const int status = vivezeru5_recognise(detail::path_text(path).c_str(), &format, &open_error);
    error = status == VIVEZERU5_READ || status == VIVEZERU5_UNRECOGNISED
                ? std::error_code()
                : make_error_code(static_cast<Status>(status), open_error);
    return format != 0 ? std::optional<Format>(static_cast<Format>(format)) : std::nullopt;
}
inline std::optional<Format> recognise(const std::filesystem::path& path) {
    int format = 0;
    int open_error = 0;
    const std::string text = detail::path_text(path);
    const int status = vivezeru5_recognise(text.c_str(), &format, &open_error);
    if (status != VIVEZERU5_READ && status != VIVEZERU5_UNRECOGNISED) {
        throw Error(static_cast<Status>(status), open_error, text,
                    open_error != 0 ? std::generic_category().message(open_error) : std::string());
    }
    return format != 0 ? std::optional<Format>(static_cast<Format>(format)) : std::nullopt;
}
template <typename Bytes, typename = std::enable_if_t<detail::is_byte_buffer<Bytes>>>
std::optional<Format> recognise_bytes(const Bytes& bytes) noexcept {
    int format = 0;
    vivezeru5_recognise_buffer(std::data(bytes), std::size(bytes), &format);
    return format != 0 ? std::optional<Format>(static_cast<Format>(format)) : std::nullopt;
}
inline std::optional<Format> recognise_bytes(std::string_view text) noexcept {
    return recognise_bytes<std::string_view>(text);
}
template <typename Stream, typename = decltype(detail::stream_of(std::declval<Stream&>()))>
std::optional<Format> recognise_stream(Stream&& stream) noexcept {
    const detail::StreamSource source = detail::stream_of(stream);
    int format = 0;
    vivezeru5_recognise_stream(source.read, source.context, &format);
    return format != 0 ? std::optional<Format>(static_cast<Format>(format)) : std::nullopt;
}

// ---- An archive walk ---------------------------------------------------------

// What one entry of a walk is: enum vivezeru5_walk_kind.
enum class WalkKind {
    found = VIVEZERU5_WALK_FOUND,                          // a file found in a folder or by a pattern
    named = VIVEZERU5_WALK_NAMED,                          // the root itself, a file
    repeated = VIVEZERU5_WALK_REPEATED,                    // a link to what the walk reads by another path
    loop = VIVEZERU5_WALK_LOOP,                            // a link to a folder that holds it
    link_not_followed = VIVEZERU5_WALK_LINK_NOT_FOLLOWED,  // a folder link, with follow_folder_links false
    failure = VIVEZERU5_WALK_FAILURE,                      // a folder that cannot be listed, a root not there
    not_regular = VIVEZERU5_WALK_NOT_REGULAR               // a FIFO, socket or device in a folder: not read
};

// What a walk chooses: patterns (UTF-8) matched as vivezeru5_reading.h says.
struct WalkOptions {
    std::vector<std::string> include;  // a file is kept when one chooses it, or when there is none
    std::vector<std::string> exclude;  // and none of these does
    bool follow_folder_links = true;
};

// One entry of a walk: its path, to open; its path below the root ('/'
// between parts, what the patterns match: on Windows UTF-8, elsewhere the
// names' bytes); why it is not read (a loop, a link to a file read by
// another path); the errno of a failure, in std::generic_category().
struct WalkEntry {
    WalkKind kind = WalkKind::found;
    std::filesystem::path path;
    std::string relative;
    std::string reason;
    std::error_code error;

    bool to_read() const noexcept { return kind == WalkKind::found || kind == WalkKind::named; }
};

namespace detail {
struct FreeWalk {
    void operator()(vivezeru5_walk* walk) const noexcept { vivezeru5_walk_free(walk); }
};
}  // namespace detail

// Whether `pattern` chooses `relative`, a path below a walk's root, as the
// walk's include and exclude patterns do (vivezeru5_pattern_matches).
inline bool pattern_matches(std::string_view pattern, std::string_view relative) {
    return vivezeru5_pattern_matches(std::string(pattern).c_str(), std::string(relative).c_str()) != 0;
}

// The companion's walk of `root` (vivezeru5_walk_archive): a folder, a file,
// or a pattern; recursive, sorted, links followed with loops caught and
// every file once. Throws nothing but std::bad_alloc.
inline std::vector<WalkEntry> walk_archive(const std::filesystem::path& root, const WalkOptions& options = {}) {
    const auto texts = [](const std::vector<std::string>& patterns) {
        std::vector<const char*> pointers;
        for (const std::string& pattern : patterns) {
            pointers.push_back(pattern.c_str());
        }
        return pointers;
    };
    const std::vector<const char*> include = texts(options.include);
    const std::vector<const char*> exclude = texts(options.exclude);
    const vivezeru5_walk_options c_options{include.data(), include.size(), exclude.data(), exclude.size(),
                                           options.follow_folder_links ? 0u : VIVEZERU5_WALK_NO_FOLDER_LINKS};
#if defined(_WIN32)
    static_assert(sizeof(wchar_t) == sizeof(std::uint16_t));
    const std::unique_ptr<vivezeru5_walk, detail::FreeWalk> walk(
        vivezeru5_walk_archive_wide(reinterpret_cast<const std::uint16_t*>(root.c_str()), &c_options));
#else
    const std::unique_ptr<vivezeru5_walk, detail::FreeWalk> walk(vivezeru5_walk_archive(root.c_str(), &c_options));
#endif
    if (!walk) {
        throw std::bad_alloc();
    }
    std::vector<WalkEntry> entries;
    for (std::size_t index = 0; index < vivezeru5_walk_count(walk.get()); ++index) {
        const char* path = vivezeru5_walk_path(walk.get(), index);
        WalkEntry entry;
        entry.kind = static_cast<WalkKind>(vivezeru5_walk_kind(walk.get(), index));
#if defined(_WIN32) && defined(__cpp_char8_t)  // UTF-8 there
        entry.path = std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(path)));
#elif defined(_WIN32)
        entry.path = std::filesystem::u8path(path);
#else
        entry.path = std::filesystem::path(std::string(path));
#endif
        entry.relative = vivezeru5_walk_relative(walk.get(), index);
        entry.reason = vivezeru5_walk_reason(walk.get(), index);
        if (const int code = vivezeru5_walk_error(walk.get(), index); code != 0) {
            entry.error = std::error_code(code, std::generic_category());
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// ---- A folder --------------------------------------------------------------

// One file of a folder: its path, and its reading or why there is none:
// `error` (the errno of a subfolder the walk could not list, or the
// reading's Status; the errno of a file that cannot be opened is
// reading.open_error()) and the companion's sentence for it in `reason`.
struct FileReading {
    std::filesystem::path path;
    Reading reading;
    std::error_code error;
    std::string reason;
};

namespace detail {

// The files of a folder's walk, each read when an iterator standing on it
// is first dereferenced and held by that iterator and its copies until they
// move on: however often an element is dereferenced, its file is opened
// once per step. An element is given by value, its reading a share of the
// step's, so that one bound to a reference lives as long as the reference
// (`const auto& f = *read_directory(d).begin();`) and one moved out keeps
// its reading.
class FolderRange : public ViewBase {
public:
    using Entries = std::shared_ptr<const std::vector<WalkEntry>>;

    class iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using iterator_concept = std::input_iterator_tag;
        using value_type = FileReading;
        using difference_type = std::ptrdiff_t;
        using reference = FileReading;
        using pointer = HeldElement<FileReading>;

        iterator() = default;
        iterator(Entries entries, std::optional<Format> format, std::size_t index)
            : entries_(std::move(entries)), format_(format), index_(index), step_(std::make_shared<Step>()) {}

        // The file of this step, read once and kept by the iterator and its
        // copies until they move on; each dereference gives it sharing that reading.
        FileReading operator*() const {
            if (!step_->file) {
                step_->file.emplace(read(*entries_, format_, index_));
            }
            const FileReading& file = *step_->file;
            return FileReading{file.path, share(file.reading), file.error, file.reason};
        }
        pointer operator->() const { return pointer(**this); }
        iterator& operator++() {
            ++index_;
            step_ = std::make_shared<Step>();
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const iterator& a, const iterator& b) noexcept { return a.index_ == b.index_; }
        friend bool operator!=(const iterator& a, const iterator& b) noexcept { return a.index_ != b.index_; }

    private:
        // The file of one step, shared by the copies of the iterator made on it.
        struct Step {
            std::optional<FileReading> file;
        };

        Entries entries_;
        std::optional<Format> format_;
        std::size_t index_ = 0;
        std::shared_ptr<Step> step_;
    };

    FolderRange() = default;
    FolderRange(Entries entries, std::optional<Format> format) noexcept
        : entries_(std::move(entries)), format_(format) {}

    iterator begin() const { return {entries_, format_, 0}; }
    iterator end() const { return {entries_, format_, size()}; }
    std::size_t size() const noexcept { return entries_ ? entries_->size() : 0; }
    bool empty() const noexcept { return size() == 0; }
    // File `index`, read again at each call.
    FileReading operator[](std::size_t index) const { return read(*entries_, format_, index); }

private:
    static Reading share(const Reading& reading) { return reading.share(); }

    // File `index` of `entries`, read now.
    static FileReading read(const std::vector<WalkEntry>& entries, std::optional<Format> format, std::size_t index) {
        const WalkEntry& entry = entries[index];
        FileReading file{entry.path, Reading(), entry.error, entry.reason};
        if (!file.error) {
            file.reading = Reading::open(file.path, format, file.error);
            file.reason = file.reading.reason();
        }
        return file;
    }

    Entries entries_;
    std::optional<Format> format_;
};

}  // namespace detail

// The files of walk_archive(root, options) to read, in its order (below
// subfolders too), each read once when an iterator reaches it (an input
// range: a step reads the next file, dereferencing reads nothing again), in
// `format` or the recognised one: a file whose format is not recognised has
// the error Status::unrecognised, a subfolder that cannot be listed its
// errno, each with the companion's sentence in `reason`. The
// links the walk does not follow (walk_archive names them) are left out.
// When `root` is not there or cannot be listed, sets `error` and returns an
// empty range.
inline detail::FolderRange read_directory(const std::filesystem::path& root, const WalkOptions& options,
                                          std::optional<Format> format, std::error_code& error) {
    error.clear();
    std::vector<WalkEntry> entries = walk_archive(root, options);
    for (const WalkEntry& entry : entries) {
        if (entry.kind == WalkKind::failure && entry.relative.empty()) {
            error = entry.error;
            return {};
        }
    }
    entries.erase(
        std::remove_if(entries.begin(), entries.end(),
                       [](const WalkEntry& entry) { return !entry.to_read() && entry.kind != WalkKind::failure; }),
        entries.end());
    return {std::make_shared<const std::vector<WalkEntry>>(std::move(entries)), format};
}
inline detail::FolderRange read_directory(const std::filesystem::path& root, std::optional<Format> format,
                                          std::error_code& error) {
    return read_directory(root, WalkOptions{}, format, error);
}
inline detail::FolderRange read_directory(const std::filesystem::path& root, std::error_code& error) {
    return read_directory(root, WalkOptions{}, std::nullopt, error);
}
// As above; throws std::filesystem::filesystem_error when `root` is not
// there or cannot be listed.
inline detail::FolderRange read_directory(const std::filesystem::path& root, const WalkOptions& options,
                                          std::optional<Format> format = std::nullopt) {
    std::error_code error;
    auto files = read_directory(root, options, format, error);
    if (error) {
        throw std::filesystem::filesystem_error("vivezeru5: cannot walk the folder", root, error);
    }
    return files;
}
inline detail::FolderRange read_directory(const std::filesystem::path& root,
                                          std::optional<Format> format = std::nullopt) {
    return read_directory(root, WalkOptions{}, format);
}

}  // namespace vivezeru5

#if defined(VIVEZERU5_HPP_RANGES)
// The ranges' iterators hold what they refer to, not the range: borrowed.
namespace std::ranges {
template <typename Source>
inline constexpr bool enable_borrowed_range<vivezeru5::detail::IndexedRange<Source>> = true;
template <>
inline constexpr bool enable_borrowed_range<vivezeru5::detail::FolderRange> = true;
template <typename T>
inline constexpr bool enable_borrowed_range<vivezeru5::Span<T>> = true;
}  // namespace std::ranges
#endif
// ==== The forecasters' parameters ==========================================
// A station's parameters (CAPE of three parcels, shear, storm motion,
// helicity, the composites, ...) with their outcomes and names, as the
// companion computes them (vivezeru5_reading.h, "The forecasters'
// parameters"). Values are NaN where they mean nothing.

#include <array>

namespace vivezeru5 {

enum class ParameterOutcome : int {
    computed = VIVEZERU5_PARAMETER_COMPUTED,
    missing_level = VIVEZERU5_PARAMETER_MISSING_LEVEL,
    no_lfc = VIVEZERU5_PARAMETER_NO_LFC,
    no_effective_layer = VIVEZERU5_PARAMETER_NO_EFFECTIVE_LAYER,
    layer_not_reached = VIVEZERU5_PARAMETER_LAYER_NOT_REACHED,
    heights_reconstructed = VIVEZERU5_PARAMETER_HEIGHTS_RECONSTRUCTED,
    partial_layer = VIVEZERU5_PARAMETER_PARTIAL_LAYER,
};
// The number of parameter outcomes (ParameterOutcome::computed counted).
inline constexpr int parameter_outcome_count = VIVEZERU5_PARAMETER_OUTCOME_COUNT;

// The flag ("layer_not_reached"; empty for a computed value) and the reason.
inline std::string_view parameter_outcome_flag(ParameterOutcome outcome) noexcept {
    return detail::text(vivezeru5_parameter_outcome_flag(static_cast<int>(outcome)));
}
inline std::string_view parameter_outcome_reason(ParameterOutcome outcome) noexcept {
    return detail::text(vivezeru5_parameter_outcome_reason(static_cast<int>(outcome)));
}
// Why arrays cannot be a profile (forecast_parameters and lift_parcel on
// them then give nothing): "every temperature lies outside -150..70 °C: in
// kelvin? pass degrees Celsius"; empty when they can.
inline std::string_view profile_problem(const vivezeru5_profile& profile) noexcept {
    return detail::text(vivezeru5_profile_problem_text(vivezeru5_profile_problem(&profile)));
}

// Whether a value of this outcome means nothing (missing_level,
// layer_not_reached); a value of another outcome means nothing where it is NaN.
inline bool parameter_outcome_meaningless(ParameterOutcome outcome) noexcept {
    return vivezeru5_parameter_outcome_meaningless(static_cast<int>(outcome)) != 0;
}

// One parameter and why it is what it is.
struct Parameter {
    double value;
    ParameterOutcome outcome;
};

// Every parameter of one sounding, in the companion's order.
class Parameters {
public:
    static constexpr std::size_t count = VIVEZERU5_FORECAST_PARAMETER_COUNT;

    // The key ("srh_0_1km_m2s2"), unit, label and description of parameter `index`.
    static vivezeru5_value_name name(std::size_t index) noexcept {
        vivezeru5_value_name found{};
        vivezeru5_get_value_name(VIVEZERU5_FORECAST_PARAMETER_VALUES, static_cast<int>(index), &found);
        return found;
    }
    // The index of the parameter whose key is `key`; empty for none.
    static std::optional<std::size_t> index_of(const char* key) noexcept {
        const int index = vivezeru5_value_index(VIVEZERU5_FORECAST_PARAMETER_VALUES, key);
        return index >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(index)) : std::nullopt;
    }
    static std::optional<std::size_t> index_of(std::string_view key) noexcept {
        return detail::with_c_string(key, [](const char* text) { return index_of(text); });
    }

    Parameter at(std::size_t index) const noexcept {
        return {values_[index], static_cast<ParameterOutcome>(outcomes_[index])};
    }
    // The parameter of key `key`; empty for a key that names none.
    std::optional<Parameter> operator[](const char* key) const noexcept {
        const std::optional<std::size_t> index = index_of(key);
        return index ? std::optional<Parameter>(at(*index)) : std::nullopt;
    }
    std::optional<Parameter> operator[](std::string_view key) const noexcept {
        const std::optional<std::size_t> index = index_of(key);
        return index ? std::optional<Parameter>(at(*index)) : std::nullopt;
    }

private:
    friend std::optional<Parameters> forecast_parameters(const Station& station) noexcept;
    friend std::optional<Parameters> forecast_parameters(const vivezeru5_profile& profile) noexcept;
    friend std::optional<Parameters> forecast_parameters(const vivezeru5_reading* reading,
                                                         std::size_t station) noexcept;
    friend std::optional<Parameters> forecast_parameters_of_levels(const float* levels, std::size_t level_count,
                                                                   float latitude) noexcept;
    friend class ParameterCalculation;
    std::array<double, count> values_{};
    std::array<int, count> outcomes_{};
};

// The parameters of a sounding station (its levels as the block holds them);
// empty for a surface report (as the reading's call) and when memory ran out.
inline std::optional<Parameters> forecast_parameters(const Station& station) noexcept {
    if (!station.sounding()) {
        return std::nullopt;
    }
    const auto values = station.values();
    vivezeru5_station_view view{};
    view.levels = static_cast<std::size_t>(vivezeru5_value_count(VIVEZERU5_STATION_VALUES));
    view.level_count = station.level_count();
    view.end = values.size();
    Parameters parameters;
    if (vivezeru5_station_forecast_parameters(values.data(), &view, parameters.values_.data(),
                                              parameters.outcomes_.data()) == 0) {
        return std::nullopt;
    }
    return parameters;
}

// The parameters of a profile given as arrays; empty when the arrays cannot
// be a profile (profile_problem says why) or memory ran out.
inline std::optional<Parameters> forecast_parameters(const vivezeru5_profile& profile) noexcept {
    Parameters parameters;
    if (vivezeru5_forecast_parameters(&profile, parameters.values_.data(), parameters.outcomes_.data()) == 0) {
        return std::nullopt;
    }
    return parameters;
}

// The parameters of `level_count` levels as a block holds them (six floats a
// level) and the latitude as the block holds it; empty when memory ran out.
inline std::optional<Parameters> forecast_parameters_of_levels(const float* levels, std::size_t level_count,
                                                               float latitude) noexcept {
    Parameters parameters;
    if (vivezeru5_levels_forecast_parameters(levels, level_count, latitude, parameters.values_.data(),
                                             parameters.outcomes_.data()) == 0) {
        return std::nullopt;
    }
    return parameters;
}

// Sounding station `station` of a C reading; empty when it holds none such.
inline std::optional<Parameters> forecast_parameters(const vivezeru5_reading* reading, std::size_t station) noexcept {
    Parameters parameters;
    if (vivezeru5_reading_forecast_parameters(reading, station, parameters.values_.data(),
                                              parameters.outcomes_.data()) == 0) {
        return std::nullopt;
    }
    return parameters;
}

// A calculation kept from sounding to sounding (vivezeru5_parameter_calculation):
// its working columns grow to the longest sounding seen and are used again,
// where forecast_parameters and forecast_parameters_of_levels form them
// afresh each call (about 7 % more instructions a sounding). The same
// values bit for bit. One thread at a time: each thread keeps its own. When
// memory ran out at its making it computes as the calls without one.
class ParameterCalculation {
public:
    ParameterCalculation() noexcept : calculation_(vivezeru5_parameter_calculation_new()) {}
    ~ParameterCalculation() { vivezeru5_parameter_calculation_free(calculation_); }
    ParameterCalculation(ParameterCalculation&& other) noexcept : calculation_(other.calculation_) {
        other.calculation_ = nullptr;
    }
    ParameterCalculation& operator=(ParameterCalculation&& other) noexcept {
        if (this != &other) {
            vivezeru5_parameter_calculation_free(calculation_);
            calculation_ = other.calculation_;
            other.calculation_ = nullptr;
        }
        return *this;
    }
    ParameterCalculation(const ParameterCalculation&) = delete;
    ParameterCalculation& operator=(const ParameterCalculation&) = delete;

    // forecast_parameters(profile) with this calculation.
    std::optional<Parameters> operator()(const vivezeru5_profile& profile) noexcept {
        Parameters parameters;
        if (vivezeru5_calculate_forecast_parameters(calculation_, &profile, parameters.values_.data(),
                                                    parameters.outcomes_.data()) == 0) {
            return std::nullopt;
        }
        return parameters;
    }
    // forecast_parameters_of_levels with this calculation.
    std::optional<Parameters> of_levels(const float* levels, std::size_t level_count, float latitude) noexcept {
        Parameters parameters;
        if (vivezeru5_calculate_levels_forecast_parameters(calculation_, levels, level_count, latitude,
                                                           parameters.values_.data(),
                                                           parameters.outcomes_.data()) == 0) {
            return std::nullopt;
        }
        return parameters;
    }

private:
    vivezeru5_parameter_calculation* calculation_;
};

// The CF standard name of parameter `index` and the units it is written in;
// empty where the CF table names none.
struct StandardName {
    std::string_view name;
    std::string_view units;
};
inline std::optional<StandardName> parameter_standard_name(std::size_t index) noexcept {
    const char* name = nullptr;
    const char* units = nullptr;
    if (vivezeru5_get_value_standard_name(VIVEZERU5_FORECAST_PARAMETER_VALUES, static_cast<int>(index), &name,
                                          &units) == 0) {
        return std::nullopt;
    }
    return StandardName{detail::text(name), detail::text(units)};
}

// The layer functions on a wind profile of `count` heights (m) and
// components (m/s); layers in m above the first level with a height; NaN
// where the profile does not reach the layer.
struct WindLayers {
    const double* height_m;
    const double* u_ms;
    const double* v_ms;
    std::size_t count;
};
struct Wind {
    double u_ms;
    double v_ms;
};
struct HelicityParts {
    double positive;
    double negative;
    double total;
};
inline HelicityParts storm_relative_helicity(const WindLayers& winds, double bottom_m, double top_m,
                                             Wind storm) noexcept {
    HelicityParts helicity{};
    vivezeru5_storm_relative_helicity(winds.height_m, winds.u_ms, winds.v_ms, winds.count, bottom_m, top_m, storm.u_ms,
                                      storm.v_ms, &helicity.positive, &helicity.negative, &helicity.total);
    return helicity;
}
inline Wind bulk_shear(const WindLayers& winds, double bottom_m, double top_m) noexcept {
    Wind shear{};
    vivezeru5_bulk_shear(winds.height_m, winds.u_ms, winds.v_ms, winds.count, bottom_m, top_m, &shear.u_ms,
                         &shear.v_ms);
    return shear;
}
inline Wind mean_wind(const WindLayers& winds, double bottom_m, double top_m) noexcept {
    Wind mean{};
    vivezeru5_mean_wind(winds.height_m, winds.u_ms, winds.v_ms, winds.count, bottom_m, top_m, &mean.u_ms, &mean.v_ms);
    return mean;
}
struct Movers {
    Wind right;
    Wind left;
};
inline Movers bunkers_motion(const WindLayers& winds) noexcept {
    Movers movers{};
    vivezeru5_bunkers_motion(winds.height_m, winds.u_ms, winds.v_ms, winds.count, &movers.right.u_ms,
                             &movers.right.v_ms, &movers.left.u_ms, &movers.left.v_ms);
    return movers;
}

// Precipitable water (mm) between two pressures (NaN: the first level, the
// highest dew point).
inline double precipitable_water(const double* pressure_hpa, const double* dewpoint_c, std::size_t count,
                                 double bottom_hpa, double top_hpa) noexcept {
    return vivezeru5_precipitable_water(pressure_hpa, dewpoint_c, count, bottom_hpa, top_hpa);
}

// The parcel lifted from `start_pressure_hpa`; empty when memory ran out.
inline std::optional<vivezeru5_parcel_values> lift_parcel(const vivezeru5_profile& profile,
                                                          double start_pressure_hpa) noexcept {
    vivezeru5_parcel_values parcel{};
    if (vivezeru5_lift_parcel(&profile, start_pressure_hpa, &parcel) == 0) {
        return std::nullopt;
    }
    return parcel;
}

// The parcels the calculation lifts (enum vivezeru5_parcel_kind).
enum class ParcelKind : int {
    surface_based = VIVEZERU5_PARCEL_SURFACE_BASED,
    mixed_layer = VIVEZERU5_PARCEL_MIXED_LAYER,
    most_unstable = VIVEZERU5_PARCEL_MOST_UNSTABLE,
};

// The path of a parcel as its CAPE is computed (vivezeru5_parcel_trace): its
// start and LCL pressures (hPa), and its virtual temperature (°C) at each
// pressure asked, NaN below the start.
struct ParcelTrace {
    double start_pressure_hpa;
    double lcl_pressure_hpa;
    std::vector<double> virtual_temperature_c;
};

// Parcel `kind` of the profile traced at `pressures_hpa`; empty when the
// profile gives no such parcel or memory ran out.
inline std::optional<ParcelTrace> parcel_trace(const vivezeru5_profile& profile, ParcelKind kind,
                                               const std::vector<double>& pressures_hpa) {
    ParcelTrace trace{0.0, 0.0, std::vector<double>(pressures_hpa.size())};
    if (vivezeru5_parcel_trace(&profile, static_cast<int>(kind), pressures_hpa.data(), pressures_hpa.size(),
                               trace.virtual_temperature_c.data(), &trace.start_pressure_hpa,
                               &trace.lcl_pressure_hpa) == 0) {
        return std::nullopt;
    }
    return trace;
}

// The same for `level_count` levels as a block holds them (six floats a level).
inline std::optional<ParcelTrace> parcel_trace_of_levels(const float* levels, std::size_t level_count, ParcelKind kind,
                                                         const std::vector<double>& pressures_hpa) {
    ParcelTrace trace{0.0, 0.0, std::vector<double>(pressures_hpa.size())};
    if (vivezeru5_levels_parcel_trace(levels, level_count, static_cast<int>(kind), pressures_hpa.data(),
                                      pressures_hpa.size(), trace.virtual_temperature_c.data(),
                                      &trace.start_pressure_hpa, &trace.lcl_pressure_hpa) == 0) {
        return std::nullopt;
    }
    return trace;
}

// The composites, with SPC's caps and floors.
inline double significant_tornado(double sb_cape_jkg, double sb_lcl_height_m, double srh_0_1km_m2s2,
                                  double bulk_shear_0_6km_ms) noexcept {
    return vivezeru5_significant_tornado(sb_cape_jkg, sb_lcl_height_m, srh_0_1km_m2s2, bulk_shear_0_6km_ms);
}
inline double significant_tornado_effective(double ml_cape_jkg, double ml_lcl_height_m, double ml_cin_jkg,
                                            double effective_srh_m2s2, double effective_bulk_shear_ms) noexcept {
    return vivezeru5_significant_tornado_effective(ml_cape_jkg, ml_lcl_height_m, ml_cin_jkg, effective_srh_m2s2,
                                                   effective_bulk_shear_ms);
}
inline double supercell_composite(double mu_cape_jkg, double effective_srh_m2s2,
                                  double effective_bulk_shear_ms) noexcept {
    return vivezeru5_supercell_composite(mu_cape_jkg, effective_srh_m2s2, effective_bulk_shear_ms);
}

}  // namespace vivezeru5
// ==== End of the forecasters' parameters ===================================

// ==== Pictures: what diagrams and maps draw ==================================
// The environment the parameters' parcels are measured against, where a
// height above ground lies in pressure, how a value is shown and classed on
// a map, and the station model's texts and barb (vivezeru5_reading.h,
// "Pictures").

namespace vivezeru5 {

// The environment of `level_count` levels as a block holds them at each
// pressure asked: virtual temperature (°C) and height above ground (m), NaN
// outside the profile.
struct Environment {
    std::vector<double> virtual_temperature_c;
    std::vector<double> height_agl_m;
};

// Empty when the levels give no profile of two levels or memory ran out.
inline std::optional<Environment> environment_of_levels(const float* levels, std::size_t level_count,
                                                        const std::vector<double>& pressures_hpa) {
    Environment environment{std::vector<double>(pressures_hpa.size()), std::vector<double>(pressures_hpa.size())};
    if (vivezeru5_levels_environment(levels, level_count, pressures_hpa.data(), pressures_hpa.size(),
                                     environment.virtual_temperature_c.data(), environment.height_agl_m.data()) == 0) {
        return std::nullopt;
    }
    return environment;
}

// The pressure (hPa) at each height above ground (m) asked, NaN outside the
// profile; empty as environment_of_levels.
inline std::optional<std::vector<double>> pressures_at_heights_of_levels(const float* levels, std::size_t level_count,
                                                                         const std::vector<double>& heights_agl_m) {
    std::vector<double> pressures(heights_agl_m.size());
    if (vivezeru5_levels_pressure_at_height(levels, level_count, heights_agl_m.data(), heights_agl_m.size(),
                                            pressures.data()) == 0) {
        return std::nullopt;
    }
    return pressures;
}

// How pictures show a value: its decimals and its map classes for values
// from `low` to `high`; empty for a group or index that names no value.
using ValueClasses = vivezeru5_value_classes;
inline std::optional<ValueClasses> value_classes(ValueGroup group, int index, double low, double high) noexcept {
    ValueClasses classes{};
    if (vivezeru5_get_value_classes(detail::number(group), index, low, high, &classes) == 0) {
        return std::nullopt;
    }
    return classes;
}

// The station model at a level (NaN for a value the level lacks).
using StationPlot = vivezeru5_station_plot;
inline StationPlot station_plot(double height_m, double temperature_c, double dewpoint_c, double direction_deg,
                                double speed_ms) noexcept {
    StationPlot plot{};
    vivezeru5_station_plot_of(height_m, temperature_c, dewpoint_c, direction_deg, speed_ms, &plot);
    return plot;
}

}  // namespace vivezeru5
// ==== End of pictures ========================================================

// ==== A sounding's values at a pressure or a height =========================
// The one rule every picture, table and parameter reads levels by
// (vivezeru5_reading.h, "A sounding's values at a pressure or a height").

namespace vivezeru5 {

enum class Quantity : int {
    pressure_hpa = VIVEZERU5_QUANTITY_PRESSURE,
    height_m = VIVEZERU5_QUANTITY_HEIGHT,
    temperature_c = VIVEZERU5_QUANTITY_TEMPERATURE,
    dewpoint_c = VIVEZERU5_QUANTITY_DEWPOINT,
    wind_direction_deg = VIVEZERU5_QUANTITY_WIND_DIRECTION,
    wind_speed_ms = VIVEZERU5_QUANTITY_WIND_SPEED,
    wind_u_ms = VIVEZERU5_QUANTITY_WIND_U,
    wind_v_ms = VIVEZERU5_QUANTITY_WIND_V,
};
inline constexpr std::size_t quantity_count = VIVEZERU5_QUANTITY_COUNT;

// The quantity of a name ("temperature_c"); empty for a name that names none.
inline std::optional<Quantity> quantity_named(const char* name) noexcept {
    const int quantity = vivezeru5_sounding_quantity_named(name);
    return quantity >= 0 ? std::optional<Quantity>(static_cast<Quantity>(quantity)) : std::nullopt;
}
inline const char* quantity_name(Quantity quantity) noexcept {
    return vivezeru5_sounding_quantity_name(static_cast<int>(quantity));
}

// `quantity` at each pressure (hPa) or height (m above sea level) asked, of
// `level_count` levels as a block holds them; NaN where the levels that
// have it do not reach. Empty when memory ran out.
inline std::optional<std::vector<double>> values_at_pressures_of_levels(const float* levels, std::size_t level_count,
                                                                        Quantity quantity,
                                                                        const std::vector<double>& pressures_hpa) {
    std::vector<double> values(pressures_hpa.size());
    if (vivezeru5_levels_value_at_pressure(levels, level_count, static_cast<int>(quantity), pressures_hpa.data(),
                                           pressures_hpa.size(), values.data()) == 0) {
        return std::nullopt;
    }
    return values;
}
inline std::optional<std::vector<double>> values_at_heights_of_levels(const float* levels, std::size_t level_count,
                                                                      Quantity quantity,
                                                                      const std::vector<double>& heights_m) {
    std::vector<double> values(heights_m.size());
    if (vivezeru5_levels_value_at_height(levels, level_count, static_cast<int>(quantity), heights_m.data(),
                                         heights_m.size(), values.data()) == 0) {
        return std::nullopt;
    }
    return values;
}

// The value at one pressure or height; NaN outside the levels that have it
// (or when memory ran out).
inline double value_at_pressure_of_levels(const float* levels, std::size_t level_count, Quantity quantity,
                                          double pressure_hpa) noexcept {
    double value = std::numeric_limits<double>::quiet_NaN();
    vivezeru5_levels_value_at_pressure(levels, level_count, static_cast<int>(quantity), &pressure_hpa, 1, &value);
    return value;
}
inline double value_at_height_of_levels(const float* levels, std::size_t level_count, Quantity quantity,
                                        double height_m) noexcept {
    double value = std::numeric_limits<double>::quiet_NaN();
    vivezeru5_levels_value_at_height(levels, level_count, static_cast<int>(quantity), &height_m, 1, &value);
    return value;
}

// The same for sounding station `station` of a C reading and for a profile
// given as arrays; empty when the reading holds no such sounding station or
// memory ran out.
inline std::optional<std::vector<double>> values_at_pressures(const vivezeru5_reading* reading, std::size_t station,
                                                              Quantity quantity,
                                                              const std::vector<double>& pressures_hpa) {
    std::vector<double> values(pressures_hpa.size());
    if (vivezeru5_reading_value_at_pressure(reading, station, static_cast<int>(quantity), pressures_hpa.data(),
                                            pressures_hpa.size(), values.data()) == 0) {
        return std::nullopt;
    }
    return values;
}
inline std::optional<std::vector<double>> values_at_heights(const vivezeru5_reading* reading, std::size_t station,
                                                            Quantity quantity, const std::vector<double>& heights_m) {
    std::vector<double> values(heights_m.size());
    if (vivezeru5_reading_value_at_height(reading, station, static_cast<int>(quantity), heights_m.data(),
                                          heights_m.size(), values.data()) == 0) {
        return std::nullopt;
    }
    return values;
}
inline std::optional<std::vector<double>> values_at_pressures(const vivezeru5_profile& profile, Quantity quantity,
                                                              const std::vector<double>& pressures_hpa) {
    std::vector<double> values(pressures_hpa.size());
    if (vivezeru5_profile_value_at_pressure(&profile, static_cast<int>(quantity), pressures_hpa.data(),
                                            pressures_hpa.size(), values.data()) == 0) {
        return std::nullopt;
    }
    return values;
}
inline std::optional<std::vector<double>> values_at_heights(const vivezeru5_profile& profile, Quantity quantity,
                                                            const std::vector<double>& heights_m) {
    std::vector<double> values(heights_m.size());
    if (vivezeru5_profile_value_at_height(&profile, static_cast<int>(quantity), heights_m.data(), heights_m.size(),
                                          values.data()) == 0) {
        return std::nullopt;
    }
    return values;
}

// The same for a station of a reading as the header gives it.
inline std::optional<std::vector<double>> values_at_pressures(const Station& station, Quantity quantity,
                                                              const std::vector<double>& pressures_hpa) {
    const std::size_t first = static_cast<std::size_t>(vivezeru5_value_count(VIVEZERU5_STATION_VALUES));
    const float* levels = station.level_count() > 0 ? station.values().data() + first : nullptr;
    return values_at_pressures_of_levels(levels, station.level_count(), quantity, pressures_hpa);
}
inline std::optional<std::vector<double>> values_at_heights(const Station& station, Quantity quantity,
                                                            const std::vector<double>& heights_m) {
    const std::size_t first = static_cast<std::size_t>(vivezeru5_value_count(VIVEZERU5_STATION_VALUES));
    const float* levels = station.level_count() > 0 ? station.values().data() + first : nullptr;
    return values_at_heights_of_levels(levels, station.level_count(), quantity, heights_m);
}

// A station's level at a pressure: the usable level at that pressure or,
// with `interpolate`, each value at it by the rule; in physical units
// (`values`, by Quantity) and as a block holds a level (`block`: pressure,
// height in dam, temperature, dew point, direction, speed); NaN for a value
// lacking. Empty when there is no such level, the levels do not reach the
// pressure, or memory ran out.
struct LevelAtPressure {
    std::array<double, quantity_count> values{};
    std::array<float, 6> block{};
    double operator[](Quantity quantity) const noexcept { return values[static_cast<std::size_t>(quantity)]; }
};
inline std::optional<LevelAtPressure> level_at_pressure_of_levels(const float* levels, std::size_t level_count,
                                                                  double pressure_hpa, bool interpolate) noexcept {
    LevelAtPressure level;
    if (vivezeru5_levels_level_at_pressure(levels, level_count, pressure_hpa, interpolate ? 1 : 0, level.values.data(),
                                           level.block.data()) == 0) {
        return std::nullopt;
    }
    return level;
}

// One usable level in physical units, NaN for each value it lacks.
struct UsableLevel {
    std::array<double, quantity_count> values{};
    double operator[](Quantity quantity) const noexcept { return values[static_cast<std::size_t>(quantity)]; }
};

// The usable levels of `level_count` levels as a block holds them, from the
// ground up; empty when memory ran out.
inline std::optional<std::vector<UsableLevel>> usable_levels_of_levels(const float* levels, std::size_t level_count) {
    std::vector<UsableLevel> usable(level_count);
    std::size_t count = 0;
    if (vivezeru5_levels_usable(levels, level_count, usable.empty() ? nullptr : usable.front().values.data(), &count) ==
        0) {
        return std::nullopt;
    }
    usable.resize(count);
    return usable;
}

// A wind as direction (whence, 0 for a calm) and speed, and as components
// (u towards the east, v towards the north), in any one unit of speed; NaN
// for a direction outside 0-360, a negative speed or a NaN.
struct WindComponents {
    double u = 0.0;
    double v = 0.0;
};
struct WindFrom {
    double direction_deg = 0.0;
    double speed = 0.0;
};
inline WindComponents wind_components(double direction_deg, double speed) noexcept {
    WindComponents wind;
    vivezeru5_wind_components(direction_deg, speed, &wind.u, &wind.v);
    return wind;
}
inline WindFrom wind_from(double u, double v) noexcept {
    WindFrom wind;
    vivezeru5_wind_from_components(u, v, &wind.direction_deg, &wind.speed);
    return wind;
}
// Each float as the double nearest its shortest decimal, the text the tool
// writes for it (36.12 for the float nearest 36.12): the numbers a table shows.
inline std::vector<double> shortest_decimals(const float* values, std::size_t count) {
    std::vector<double> decimals(count);
    if (count > 0) {
        vivezeru5_shortest_decimals(values, count, decimals.data());
    }
    return decimals;
}

}  // namespace vivezeru5
// ==== End of a sounding's values =============================================

// ==== Standard names, the reasons a file is passed over, its recognition ====

namespace vivezeru5 {

// The CF standard name of value `index` of `group` and the units a CF file
// writes it in ("air_temperature", "degC"); empty where the CF table names
// none. The forecasters' parameters: parameter_standard_name.
inline std::optional<StandardName> value_standard_name(ValueGroup group, int index) noexcept {
    const char* name = nullptr;
    const char* units = nullptr;
    if (vivezeru5_get_value_standard_name(detail::number(group), index, &name, &units) == 0) {
        return std::nullopt;
    }
    return StandardName{detail::text(name), detail::text(units)};
}

// Why a file found that holds no station data is passed over: the sentence
// of its kind ("compressed with gzip: decompress it first"), or for
// Foreign::not_foreign "holds no station data (no format recognised)".
inline std::string_view no_station_data_text(Foreign foreign) noexcept {
    return detail::text(vivezeru5_no_station_data_text(detail::number(foreign)));
}

// The format the first bytes of what `reading` read are recognised as,
// whether a format was named to it or not; empty when none is. A host that
// names a format and passes over files no format is recognised in asks this
// rather than recognise(), which opens the file again.
inline std::optional<Format> recognised_format(const Reading& reading) noexcept {
    const int format = vivezeru5_reading_recognised(reading.get());
    return format != 0 ? std::optional<Format>(static_cast<Format>(format)) : std::nullopt;
}

}  // namespace vivezeru5
// ==== End of standard names, reasons and recognition =======================

// ==== A host's input ==========================================================
// A reading with everything said at once, for a host that reads its own
// bytes (standard input, a pipe, a decompressor) and wants the progress
// lines and the stations as they come from one call.

namespace vivezeru5 {

// Bytes the caller reads itself: the library's chunk reader and its context
// (vivezeru5_chunk_reader: bytes read, 0 at the end, -1 when reading failed).
struct ChunkSource {
    vivezeru5_chunk_reader read = nullptr;
    void* context = nullptr;
};

// What read_input reads and whom it tells. The input is the file at `path`
// unless chunks.read is set, then the chunks. `progress` gets each progress
// line, `each` each station as it is finished (StationNews, valid during the
// call); either may be empty: the lines are dropped, nobody is told.
struct ReadRequest {
    std::filesystem::path path;
    ChunkSource chunks;
    ReadOptions options;
    std::function<void(std::string_view)> progress;
    std::function<void(const StationNews&)> each;
};

// The reading of `request` (vivezeru5_read_station_by_station): the one
// Reading::open or from_stream would give, without a block when
// options.keep_stations is false. A reading that failed sets `error` to its
// status, as the other error_code overloads do. Throws nothing but
// std::bad_alloc and what `progress` or `each` throw, once the library has
// returned.
inline Reading read_input(const ReadRequest& request, std::error_code& error) {
    using ProgressRelay = detail::Relay<std::function<void(std::string_view)>>;
    using StationRelay = detail::Relay<std::function<void(const StationNews&)>>;
    std::function<void(std::string_view)> progress = request.progress;
    std::function<void(const StationNews&)> each = request.each;
    ProgressRelay progress_relay{progress, nullptr};
    StationRelay station_relay{each, nullptr};
    vivezeru5_read_options options{};
    options.format = Reading::number_of(request.options.format);
    if (progress) {
        options.progress = &ProgressRelay::progress_line;
        options.progress_context = &progress_relay;
    }
    if (each) {
        options.stations = [](const vivezeru5_station_news* news, void* context) {
            static_cast<StationRelay*>(context)->call(StationNews(*news));
        };
        options.stations_context = &station_relay;
    }
    options.flags = request.options.keep_stations ? 0u : VIVEZERU5_KEEP_NO_STATIONS;
    const bool by_path = request.chunks.read == nullptr;
    const std::string path = by_path ? detail::path_text(request.path) : std::string();
    detail::ReadingHandle handle(vivezeru5_read_station_by_station(
        by_path ? path.c_str() : nullptr, request.chunks.read, request.chunks.context, &options));
    progress_relay.rethrow();
    station_relay.rethrow();
    return Reading::unchecked(std::move(handle), error);
}

// The format of the chunks' bytes, recognised from their first tokens
// (vivezeru5_recognise_stream); empty when none is. A reader that fails
// gives no bytes, so no format: the host that wrote it knows it failed.
// `error` is set only when memory ran out, cleared otherwise.
inline std::optional<Format> recognise_chunks(const ChunkSource& chunks, std::error_code& error) noexcept {
    int format = 0;
    const int status = vivezeru5_recognise_stream(chunks.read, chunks.context, &format);
    error = status == VIVEZERU5_READ || status == VIVEZERU5_UNRECOGNISED ? std::error_code()
                                                                         : make_error_code(static_cast<Status>(status));
    return format != 0 ? std::optional<Format>(static_cast<Format>(format)) : std::nullopt;
}

}  // namespace vivezeru5
// ==== End of a host's input =================================================

#endif  // VIVEZERU5_HPP
