// SaveGenerations: loading a player file that is written with its previous generation beside
// it (FileUtil's Keep::Previous). A file that is missing while its backup exists, empty,
// unreadable, not a regular file or refused by the reader is moved aside with a time stamp
// (never overwritten), the backup is read instead and put back in its place; only when no
// good generation exists does the caller start afresh. Every outcome but a first launch is
// logged and reported to PlayerDataNotice.
#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class SaveGenerations {
public:
    enum class Outcome {
        Missing,   // neither the file nor a backup: a first launch
        Loaded,    // the file itself was good
        Restored,  // the file was bad; the backup was good and is in its place again
        Lost,      // no good generation; the caller starts afresh
        Blocked,   // bad, and it could not be moved aside: the caller must not write over it
    };

    // `apply` reads the bytes and throws (any std::exception, its text the reason) when they
    // do not make a valid object; it must leave the caller's object alone when it throws.
    using Apply = std::function<void(const std::string& bytes)>;

    static Outcome Load(const std::filesystem::path& path, std::size_t maxBytes,
                        const Apply& apply, std::string_view what);
};

}  // namespace engine
