/*
 * Turns JSON objects into encrypted text on disk and back, with plain file and folder helpers
 * beside that. Saving an object runs dump, AES, Base64 and an atomic write in that order, and
 * reading runs the same chain backwards. A failed write is logged and returned as false, while
 * text that does not decode is thrown as DataError, to which ReadObject adds the path. Both
 * directions take their key from one process-wide state, resolved on first use and kept until
 * SetKey clears it.
 */
#include "kit/core/IOUtils.h"

#include <openssl/evp.h>

#include <memory>
#include <vector>

#include "engine/core/FileUtil.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Vantor {
namespace {

// The kit's built-in file key: the default of the "fileKey" setting. Files written with one key
// are readable only with the same key, so a build that changes it cannot read older files.
constexpr std::string_view BUILT_IN_KEY = "7c1f4e9a2b8d6035e4a9c7b1f0d38e62";
// AES-256 takes exactly 32 bytes. OpenSSL gets only a pointer to the key, not its length, so the
// size checks against this constant are what keep it from reading past the end of a shorter text.
constexpr std::size_t KEY_SIZE = 32;
// Optional data asset that overrides the built-in key.
constexpr std::string_view KEY_ASSET = "IOUtils";

// An empty `overridden` means that no key was set by SetKey, and an empty `resolved` that the key
// has yet to be worked out. Empty can serve as the marker because an accepted key has 32 bytes.
struct KeyState {
    std::string overridden;
    std::string resolved;
    bool gmEnabled = false;
};

KeyState& State() {
    static KeyState state;
    return state;
}

// A missing asset, a missing field and an empty field are normal and give the built-in key
// silently. A field of the wrong type or length gives it too, but with an error in the log.
std::string ConfiguredKey() {
    if (!engine::Resources::HasJson(KEY_ASSET)) return std::string(BUILT_IN_KEY);
    const nlohmann::json* asset = engine::Resources::LoadJson(KEY_ASSET);
    if (!asset || !asset->is_object() || !asset->contains("fileKey")) {
        return std::string(BUILT_IN_KEY);
    }
    const nlohmann::json& field = (*asset)["fileKey"];
    // The type test has to come first, since get_ref throws when the field is not a string.
    if (field.is_string() && field.get_ref<const std::string&>().empty()) {
        return std::string(BUILT_IN_KEY);
    }
    // The size counts bytes, not characters: sixteen two-byte UTF-8 characters pass, 32 of them do
    // not.
    if (!field.is_string() || field.get_ref<const std::string&>().size() != KEY_SIZE) {
        // The value itself is secret, so only its shape is reported.
        engine::Log::Error(
            "IOUtils: the field \"fileKey\" of {} must be a text of {} bytes; using the built-in "
            "key",
            engine::Resources::JsonFile(KEY_ASSET).string(), KEY_SIZE);
        return std::string(BUILT_IN_KEY);
    }
    return field.get<std::string>();
}

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// AES-256-ECB with PKCS#7 padding; nothing on failure (bad padding when decrypting).
// The cipher fetched from its provider once: the built-in handle is looked up again on every
// initialisation, which cost more than a save's own encryption.
const EVP_CIPHER* Aes256Ecb() {
    struct CipherFree {
        void operator()(EVP_CIPHER* c) const { EVP_CIPHER_free(c); }
    };
    // A fetched cipher is owned and has to be freed, hence the deleter. The fallback below is
    // OpenSSL's own static object, which is not ours to free, so it stays outside the pointer.
    static const std::unique_ptr<EVP_CIPHER, CipherFree> fetched(
        EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr));
    return fetched ? fetched.get() : EVP_aes_256_ecb();
}

// Runs one whole text through the cipher in either direction with a fresh context, so calls share
// nothing but the cipher handle. The key must hold KEY_SIZE bytes; ECB takes no IV, so that
// argument is null.
std::optional<std::string> Cipher(std::string_view input, const std::string& key, bool encrypt) {
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex(ctx.get(), Aes256Ecb(), nullptr, keyBytes, nullptr,
                          encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    // Padding adds 1 to 16 bytes, so one spare block is enough: 20 bytes encrypt to 32 in a buffer
    // of 36, and 32 bytes encrypt to 48 in a buffer of 48.
    std::string out(input.size() + 16, '\0');
    int written = 0;
    int last = 0;
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), outBytes, &written,
                         reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1) {
        return std::nullopt;
    }
    // Update holds back the unfinished block, or the last block when decrypting, and Final writes
    // it right behind the rest. A wrong key usually shows here as bad padding; if the padding
    // happens to look valid, the garbled text goes on to the JSON parser.
    if (EVP_CipherFinal_ex(ctx.get(), outBytes + written, &last) != 1) return std::nullopt;
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

// The six-bit value of a Base64 character: 'b' gives 27 and '7' gives 59. Everything else gives
// -1, '=' included, so callers handle padding before asking.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

// ---- JSON ---------------------------------------------------------------------------------

std::string IOUtils::SerializeObject(const nlohmann::json& object) {
    return object.dump(2);
}

// ---- folders and files --------------------------------------------------------------------

bool IOUtils::CreateDirectory(const std::filesystem::path& dir) {
    std::string error;
    if (!engine::file::CreatePrivateFolders(dir, &error)) {
        engine::Log::Error("IOUtils: cannot create the folder {}: {}", dir.string(), error);
        return false;
    }
    return true;
}

bool IOUtils::IsDirectoryExists(const std::filesystem::path& dir) {
    // With an error code the call does not throw; a path that cannot be examined counts as no
    // directory.
    std::error_code ec;
    return std::filesystem::is_directory(dir, ec);
}

// Grows a prefix part by part: "a/b/c" tries "a", then "a/b", then "a/b/c". The parts are joined
// with '/' whatever the separator was. A folder that cannot be created is logged and the loop goes
// on to the next part.
void IOUtils::CreatePath(std::string_view path, char separator) {
    std::string prefix;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(separator, start);
        if (end == std::string_view::npos) end = path.size();
        if (start > 0) prefix += '/';
        prefix += path.substr(start, end - start);
        // A leading separator gives an empty first part: the root, which exists.
        if (!prefix.empty() && prefix != "/" && !IsDirectoryExists(prefix)) CreateDirectory(prefix);
        start = end + 1;
    }
}

bool IOUtils::IsFileExists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

bool IOUtils::SaveData(const std::filesystem::path& path, std::string_view text) {
    std::string error;
    if (!engine::file::WriteAtomic(path, text, &error)) {
        engine::Log::Error("IOUtils: cannot save {}: {}", path.string(), error);
        return false;
    }
    return true;
}

bool IOUtils::SaveData(const std::filesystem::path& path, const nlohmann::json& object) {
    const std::string json = SerializeObject(object);
    // The twin's result is dropped on purpose of the return value: only the encrypted file decides
    // whether the save succeeded.
    if (GMEnabled()) {
        // Testers read the plain twin; the game itself only ever reads the encrypted file.
        SaveData(path.string() + ".json", std::string_view(json));
        engine::Log::Debug("SaveData: " + json);
    }
    // Player files keep their previous generation beside them.
    std::string error;
    // Encryption finishes before WriteAtomic is entered, so if it throws, the file on disk has not
    // been touched.
    if (!engine::file::WriteAtomic(path, RijndaelEncrypt(json), &error,
                                   engine::file::Keep::Previous)) {
        engine::Log::Error("IOUtils: cannot save {}: {}", path.string(), error);
        return false;
    }
    return true;
}

std::optional<std::string> IOUtils::ReadData(const std::filesystem::path& path) {
    return engine::file::ReadAll(path, MAX_FILE_BYTES);
}

nlohmann::json IOUtils::ReadObject(const std::filesystem::path& path) {
    std::string error;
    const auto text = engine::file::ReadAll(path, MAX_FILE_BYTES, &error);
    if (!text) throw DataError(path.string() + ": the file cannot be read (" + error + ")");
    try {
        // DecodeObject sees only text and cannot name the file, so its error is caught here and
        // thrown again with the path in front.
        return DecodeObject(*text);
    } catch (const DataError& e) {
        throw DataError(path.string() + ": " + e.what());
    }
}

nlohmann::json IOUtils::DecodeObject(std::string_view encrypted) {
    const std::string json = RijndaelDecrypt(encrypted);
    // Logged before parsing, so that text which then fails to parse can still be seen in the log.
    if (GMEnabled()) engine::Log::Debug("ReadData: " + json);
    return ParseJson(json);
}

nlohmann::json IOUtils::ParseJson(std::string_view text) {
    try {
        // The engine's own error type is translated here, so that callers of the read functions
        // have DataError to catch for malformed text.
        return engine::json::ParseText(text, engine::json::Limits{});
    } catch (const engine::json::ReadError& e) {
        throw DataError(std::string("the text is not valid JSON: ") + e.what());
    }
}

// ---- cipher -------------------------------------------------------------------------------

std::string IOUtils::RijndaelEncrypt(std::string_view text) {
    // The result is longer than the text: 20 bytes of JSON become 32 bytes of cipher text and then
    // 44 Base64 characters.
    auto bytes = Cipher(text, Key(), true);
    // Encryption with a 32-byte key cannot fail short of an OpenSSL fault.
    if (!bytes) throw DataError("AES encryption failed");
    return ToBase64(*bytes);
}

std::string IOUtils::RijndaelDecrypt(std::string_view base64) {
    const auto bytes = FromBase64(base64);
    if (!bytes) throw DataError("the text is not valid Base64");
    // Empty input is valid Base64 but cannot come from RijndaelEncrypt, which pads even an empty
    // text to one full block of 16 bytes.
    if (bytes->empty() || bytes->size() % 16 != 0) {
        throw DataError("the data is not a whole number of AES blocks");
    }
    auto clear = Cipher(*bytes, Key(), false);
    if (!clear) throw DataError("AES decryption failed (wrong key or damaged padding)");
    return std::move(*clear);
}

std::string IOUtils::ToBase64(std::string_view bytes) {
    // EVP_EncodeBlock ends its output with a NUL that it does not count, hence the extra byte. For
    // 16 bytes the buffer is 25 long, n is 24, and the resize cuts the NUL off.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// Works in two passes: the first rejects bad input, so the second can decode without checks. An
// empty text decodes to empty bytes, not to nullopt.
std::optional<std::string> IOUtils::FromBase64(std::string_view text) {
    // Strict: whole quartets of the standard alphabet, '=' only as the last one or two.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=') {
            // In a text of 8 characters '=' passes only at index 6 or 7. The branch below refuses
            // a character after padding, as in "ab=c".
            if (i + 2 < text.size()) return std::nullopt;
            ++padding;
        } else if (padding > 0 || Base64Value(c) < 0) {
            return std::nullopt;
        }
    }
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        // Four characters fill 24 bits from the top, and '=' shifts in zeros so that the others
        // keep their places. "TWE=" has three characters and gives the two bytes "Ma".
        std::uint32_t quad = 0;
        int chars = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            quad <<= 6;
            if (c != '=') {
                quad |= static_cast<std::uint32_t>(Base64Value(c));
                ++chars;
            }
        }
        out.push_back(static_cast<char>((quad >> 16) & 0xff));
        if (chars > 2) out.push_back(static_cast<char>((quad >> 8) & 0xff));
        if (chars > 3) out.push_back(static_cast<char>(quad & 0xff));
    }
    return out;
}

// ---- settings -----------------------------------------------------------------------------

void IOUtils::SetKey(std::string key) {
    if (!key.empty() && key.size() != KEY_SIZE) {
        engine::Log::Error("IOUtils: a file key must be {} bytes; keeping the current key",
                           KEY_SIZE);
        return;
    }
    State().overridden = std::move(key);
    // Dropping the cached key makes the next Key() call choose again. Files already written are
    // not converted to the new key.
    State().resolved.clear();
}

void IOUtils::SetGMEnabled(bool enabled) {
    State().gmEnabled = enabled;
}

bool IOUtils::GMEnabled() {
    return State().gmEnabled;
}

// Chooses the override first, then the configured key, and caches the result, so the asset is not
// consulted for each file. The reference points into the shared state, and the next accepted
// SetKey empties the text behind it.
const std::string& IOUtils::Key() {
    KeyState& state = State();
    if (state.resolved.empty()) {
        state.resolved = state.overridden.empty() ? ConfiguredKey() : state.overridden;
    }
    return state.resolved;
}

}  // namespace Vantor
