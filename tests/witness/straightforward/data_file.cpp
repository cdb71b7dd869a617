#include "straightforward/data_file.h"

namespace vivezeru5::straightforward {
namespace {

bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Past a byte-order mark; the offset reading starts from.
long passByteOrderMark(std::FILE* file) {
    unsigned char start[3] = {0, 0, 0};
    if (std::fread(start, 1, 3, file) == 3 && start[0] == 0xEF && start[1] == 0xBB && start[2] == 0xBF) {
        return 3;
    }
    std::rewind(file);
    return 0;
}

// The offset of the first character that makes a run of non-blank characters
// longer than kLongestRun, or -1; the file is left at `start`.
long findLongRun(std::FILE* file, long start) {
    unsigned char chunk[1 << 16];
    long offset = start;
    long run = 0;
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        for (std::size_t i = 0; i < got; ++i, ++offset) {
            run = isBlank(chunk[i]) ? 0 : run + 1;
            if (run > kLongestRun) {
                std::fseek(file, start, SEEK_SET);
                return offset;
            }
        }
    }
    std::clearerr(file);
    std::fseek(file, start, SEEK_SET);
    return -1;
}

}  // namespace

DataFile::DataFile(const char* path) : file_(path == nullptr ? nullptr : std::fopen(path, "r")) {
    if (file_ != nullptr) {
        std::fseek(file_, 0, SEEK_END);
        size_ = std::ftell(file_);
        std::rewind(file_);
        longRunAt_ = findLongRun(file_, passByteOrderMark(file_));
    }
}

DataFile::~DataFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void DataFile::passOverRestOfWord() {
    if (!ended_) {
        std::fscanf(file_, "%*[^ \t\n\v\f\r]");
        passedLongRun();
    }
}

bool DataFile::passedLongRun() {
    if (!ended_ && longRunAt_ >= 0 && std::ftell(file_) > longRunAt_) {
        ended_ = true;
    }
    return ended_;
}

}  // namespace vivezeru5::straightforward
