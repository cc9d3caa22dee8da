/*
 * Maps a whole file read-only and owns the mapping until Close, another Open or destruction.
 */
#include "engine/immediate/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::immediate {

MappedFile::~MappedFile() {
    Close();
}

bool MappedFile::Open(const std::string& path) {
    // Done first, so a failed Open leaves nothing mapped.
    Close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // mmap rejects a length of zero, so an empty file fails here.
    if (::fstat(fd, &info) != 0 || info.st_size <= 0) {
        ::close(fd);
        return false;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);  // the mapping keeps the file
    // MAP_FAILED is not null, so it must never reach data_, which Close tests against nullptr.
    if (data == MAP_FAILED) return false;
    data_ = data;
    size_ = size;
    return true;
}

void MappedFile::Close() {
    if (data_ != nullptr) ::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

}  // namespace engine::immediate
