#include "utf8_paths.h"

namespace vivezeru5::cli {
namespace {

std::string bytesOf(const std::u8string& text) { return std::string(text.begin(), text.end()); }

}  // namespace

std::filesystem::path pathFromUtf8(std::string_view path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::string utf8FromPath(const std::filesystem::path& path) { return bytesOf(path.u8string()); }

std::string genericUtf8FromPath(const std::filesystem::path& path) { return bytesOf(path.generic_u8string()); }

std::FILE* openFileUtf8(const std::string& path, const char* mode) {
#if defined(_WIN32)
    std::wstring wideMode;
    for (const char* c = mode; *c != '\0'; ++c) {
        wideMode.push_back(static_cast<wchar_t>(*c));  // "rb", "wb": ASCII
    }
    return _wfopen(pathFromUtf8(path).c_str(), wideMode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

}  // namespace vivezeru5::cli
