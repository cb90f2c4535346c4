#pragma once
// Writing a whole file safely: bytes go to a temporary file in the target's folder, which is
// renamed over the target only when complete. A failed write leaves any earlier file intact.

#include <stdexcept>
#include <string>
#include <string_view>

namespace kv {

class WriteError : public std::runtime_error {
public:
    enum class Kind { FolderMissing, Other };
    WriteError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

void saveFile(const std::string& path, std::string_view bytes);

}  // namespace kv
