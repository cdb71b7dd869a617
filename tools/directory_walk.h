// The files under a directory that batch reads: every regular file, in name
// order, below directories walked depth first. Names that start with a dot
// (.git, editor files) are passed over. A directory reached through a
// symbolic link is walked only when links are followed, and never when it
// is one of the directories that hold it (a loop); a directory linked twice
// is walked by both paths.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vivezeru5::cli {

struct WalkedEntry {
    enum class Kind {
        File,     // to be read
        Skipped,  // a linked directory not walked: counted; `message` names the loop it closes
        Failure,  // a directory that cannot be listed: `message` says why
    };
    std::string path;
    Kind kind = Kind::File;
    std::string message;
};

struct WalkRules {
    bool followLinks = false;
    // Whether a regular file is read: its path, and its path below the directory walked.
    std::function<bool(const std::filesystem::path& file, const std::filesystem::path& below)> selected;
};

// The entries under `directory`, sorted by path.
std::vector<WalkedEntry> walkDirectory(const std::string& directory, const WalkRules& rules);

}  // namespace vivezeru5::cli
