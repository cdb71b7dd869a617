// read_input and recognise_chunks: a host's own chunks, progress lines and
// station function in one call give what Reading::open gives of the same
// file (metamorphic: the way in must not matter); a file that is not there
// and a chunk reader that fails are readings that failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "cxx_test_support.h"
#include "vivezeru5/vivezeru5.hpp"

namespace vivezeru5 {
namespace {

namespace fs = std::filesystem;

using test::example;
using test::fileBytes;

// Bytes handed out a few at a time, as a pipe or a decompressor would.
struct Chunks {
    std::string bytes;
    std::size_t at = 0;
    std::size_t most = 7;

    static long long read(void* context, void* buffer, std::size_t capacity) {
        auto& self = *static_cast<Chunks*>(context);
        const std::size_t count = std::min({capacity, self.most, self.bytes.size() - self.at});
        std::memcpy(buffer, self.bytes.data() + self.at, count);
        self.at += count;
        return static_cast<long long>(count);
    }
};

long long failingRead(void*, void*, std::size_t) {
    errno = EIO;
    return -1;
}

struct InputCase {
    const char* name;
    const char* file;
    Format format;
};

class HostInput : public ::testing::TestWithParam<InputCase> {};

INSTANTIATE_TEST_SUITE_P(Examples, HostInput,
                         ::testing::Values(InputCase{"type5", "sounding_type5.txt", Format::type5},
                                           InputCase{"type5_plain", "sounding_type5_decimal.txt", Format::type5_plain},
                                           InputCase{"rozedu", "sounding_rozedu.txt", Format::rozedu},
                                           InputCase{"surface", "surface_type1.txt", Format::surface}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_P(HostInput, ChunksGiveWhatTheFileGives) {
    const fs::path path = example(GetParam().file);
    std::string opened_lines;
    const Reading opened = Reading::open(path, std::nullopt, [&](std::string_view line) { opened_lines += line; });

    Chunks chunks{fileBytes(path)};
    ReadRequest request;
    request.chunks = {&Chunks::read, &chunks};
    std::string told_lines;
    request.progress = [&](std::string_view line) { told_lines += line; };
    std::vector<float> told_ids;
    request.each = [&](const StationNews& news) { told_ids.push_back(news.station().id()); };
    std::error_code error;
    const Reading read = read_input(request, error);

    ASSERT_FALSE(error) << error.message();
    EXPECT_EQ(read.format(), GetParam().format);
    const auto a = opened.block();
    const auto b = read.block();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    EXPECT_EQ(told_lines, opened_lines);
    std::vector<float> opened_ids;
    for (const Station& station : opened.stations()) {
        opened_ids.push_back(station.id());
    }
    EXPECT_EQ(told_ids, opened_ids);
    EXPECT_EQ(recognise_chunks({&Chunks::read, &chunks}, error), std::nullopt) << "the chunks are read through";
    Chunks again{fileBytes(path)};
    EXPECT_EQ(recognise_chunks({&Chunks::read, &again}, error), GetParam().format);
    EXPECT_FALSE(error);
}

TEST_P(HostInput, APathKeepingNoStationsTellsEachStill) {
    ReadRequest request;
    request.path = example(GetParam().file);
    request.options.format = GetParam().format;
    request.options.keep_stations = false;
    std::size_t told = 0;
    request.each = [&](const StationNews&) { ++told; };
    std::error_code error;
    const Reading read = read_input(request, error);
    ASSERT_FALSE(error) << error.message();
    EXPECT_TRUE(read.block().empty());
    EXPECT_EQ(static_cast<std::int64_t>(told), read.stations_read());
    EXPECT_GT(told, 0u);
}

TEST(HostInputFailures, AreErrorsWithTheLibrarysReason) {
    std::error_code error;
    ReadRequest missing;
    missing.path = example("no_such_file.txt");
    const Reading none = read_input(missing, error);
    EXPECT_EQ(error, Status::cannot_open);  // the code carries the errno too: == std::errc::no_such_file_or_directory
    EXPECT_EQ(none.open_error(), ENOENT);

    ReadRequest unreadable;
    unreadable.chunks = {&failingRead, nullptr};
    EXPECT_FALSE(read_input(unreadable, error));
    EXPECT_TRUE(error);
    EXPECT_EQ(recognise_chunks({&failingRead, nullptr}, error), std::nullopt);
    EXPECT_FALSE(error) << "no bytes, no format: the host knows its reader failed";

    Chunks text{"neither a sounding nor a surface report\n"};
    EXPECT_EQ(recognise_chunks({&Chunks::read, &text}, error), std::nullopt);
    EXPECT_FALSE(error);
}

TEST(HostInputFailures, WhatTheStationFunctionThrowsReachesTheCaller) {
    ReadRequest request;
    request.path = example("sounding_type5.txt");
    int calls = 0;
    request.each = [&](const StationNews&) {
        ++calls;
        throw std::runtime_error("stop");
    };
    std::error_code error;
    EXPECT_THROW(read_input(request, error), std::runtime_error);
    EXPECT_EQ(calls, 1) << "no call after the one that threw";
}

}  // namespace
}  // namespace vivezeru5
