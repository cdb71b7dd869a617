// The manual page vivezeru5(1), in roff with the man macros, written from the
// command table; the build writes it with `vivezeru5 --man`.
#pragma once

#include <string>
#include <string_view>

namespace vivezeru5::cli {

std::string manualPage(std::string_view version);

}  // namespace vivezeru5::cli
