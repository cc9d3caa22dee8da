// MappedFile: a file mapped read-only into memory. Only the pages that are read become
// resident, and they are the system's file cache rather than a private copy (a CJK font
// file is megabytes, of which rasterising a few hundred glyphs reads a small part).
#pragma once

#include <cstddef>
#include <string>

namespace engine::immediate {

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps path (dropping any earlier mapping); false when it cannot be opened or is empty.
    bool Open(const std::string& path);
    void Close();

    const void* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace engine::immediate
