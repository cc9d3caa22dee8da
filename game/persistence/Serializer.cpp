/*
 * Turns a JSON value into file bytes and back, with an optional cipher around the JSON text. Write
 * picks the form, builds the whole output in memory and hands it to an atomic file write; Read
 * gives SaveGenerations a callback that deciphers, parses and applies the content. The two halves
 * share the set of blocked paths: Read fills and clears it, and Write refuses any path in it. So a
 * file should be read before it is first written, or an unreadable one is not yet known as
 * blocked.
 */
#include "game/persistence/Serializer.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>

#include "engine/core/DataPaths.h"
#include "engine/core/FileUtil.h"
#include "engine/core/JsonRead.h"
#include "engine/core/PlayerDataNotice.h"
#include "engine/core/SaveGenerations.h"
#include "engine/core/Log.h"
#include "kit/core/IOUtils.h"

namespace Brenvale {
namespace {

// Fixed salt of the key derivation; it is not a secret, only fixed for the file format.
constexpr std::array<unsigned char, 13> SALT = {'B', 'r', 'e', 'n', 'v', 'a', 'l',
                                                'e', ' ', 's', 'a', 'l', 't'};
// Both directions derive through this count and the salt, so changing either makes text enciphered
// earlier undecipherable.
constexpr int ITERATIONS = 1000;

// ---- text encodings -------------------------------------------------------------------

void PutUnit(std::string& out, std::uint32_t unit) {
    // Low byte first, whatever the machine's own byte order: U+20AC goes out as AC 20.
    out.push_back(static_cast<char>(unit & 0xff));
    out.push_back(static_cast<char>((unit >> 8) & 0xff));
}

// UTF-8 to UTF-16LE bytes; malformed sequences become U+FFFD.
std::string Utf8ToUtf16Le(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::uint32_t cp = 0xfffd;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else {
            std::size_t need = 0;
            std::uint32_t min = 0;
            // The lead byte gives the number of continuation bytes, its own payload bits and the
            // smallest code point that needs this length. A stray continuation byte such as 0x82
            // matches no branch, leaves need at 0 and is treated as malformed.
            if ((c & 0xe0) == 0xc0)
                need = 1, cp = c & 0x1f, min = 0x80;
            else if ((c & 0xf0) == 0xe0)
                need = 2, cp = c & 0x0f, min = 0x800;
            else if ((c & 0xf8) == 0xf0)
                need = 3, cp = c & 0x07, min = 0x10000;
            bool ok = need > 0;
            for (std::size_t k = 1; ok && k <= need; ++k) {
                if (i + k >= text.size()) {
                    ok = false;
                    break;
                }
                const auto cc = static_cast<unsigned char>(text[i + k]);
                if ((cc & 0xc0) != 0x80)
                    ok = false;
                else
                    cp = (cp << 6) | (cc & 0x3f);
            }
            // Rejects overlong forms (C0 80 would decode to 0, below its minimum of 0x80), values
            // past U+10FFFF and encoded surrogates.
            if (ok && cp >= min && cp <= 0x10ffff && !(cp >= 0xd800 && cp <= 0xdfff)) {
                len = need + 1;
            } else {
                // len is still 1, so only the lead byte is consumed and decoding resumes at the
                // next one. E2 82 41 therefore gives two U+FFFD and then the letter A, which is
                // not swallowed.
                cp = 0xfffd;
            }
        }
        if (cp >= 0x10000) {
            // Beyond 16 bits a surrogate pair is needed. U+1F600 less 0x10000 is 0xF600; its top
            // ten bits give D83D and its low ten DE00.
            cp -= 0x10000;
            PutUnit(out, 0xd800 | (cp >> 10));
            PutUnit(out, 0xdc00 | (cp & 0x3ff));
        } else {
            PutUnit(out, cp);
        }
        i += len;
    }
    return out;
}

// Expects a code point that is no surrogate; Utf16LeToUtf8 replaces those first. U+20AC takes the
// three-byte branch and becomes E2 82 AC.
void PutUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
}

// UTF-16LE bytes to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16LeToUtf8(std::string_view bytes) {
    if (bytes.size() % 2 != 0) throw std::runtime_error("the text is not whole UTF-16 units");
    auto unit = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * i])) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * i + 1])) << 8);
    };
    const std::size_t n = bytes.size() / 2;
    std::string out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t u = unit(i);
        // The i + 1 < n test comes before the look ahead, so a high surrogate in the last unit is
        // not read past the end; it falls to the replacement branch below.
        if (u >= 0xd800 && u <= 0xdbff && i + 1 < n && unit(i + 1) >= 0xdc00 &&
            unit(i + 1) <= 0xdfff) {
            // Inverse of the split in Utf8ToUtf16Le: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // U+1F600. The extra increment skips the low half just used.
            u = 0x10000 + ((u - 0xd800) << 10) + (unit(i + 1) - 0xdc00);
            ++i;
        } else if (u >= 0xd800 && u <= 0xdfff) {
            u = 0xfffd;
        }
        PutUtf8(out, u);
    }
    return out;
}

// ---- cipher -----------------------------------------------------------------------------

struct CtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// 48 bytes of PBKDF2-HMAC-SHA1: the AES-256 key, then the IV.
std::array<unsigned char, 48> Derive(std::string_view key) {
    std::array<unsigned char, 48> out{};
    if (PKCS5_PBKDF2_HMAC(key.data(), static_cast<int>(key.size()), SALT.data(),
                          static_cast<int>(SALT.size()), ITERATIONS, EVP_sha1(),
                          static_cast<int>(out.size()), out.data()) != 1) {
        throw std::runtime_error("key derivation failed");
    }
    return out;
}

// Runs the whole input in one pass, in the direction that encrypt selects. Every failure throws,
// so a caller never receives partial output.
std::string AesCbc(std::string_view input, std::string_view key, bool encrypt) {
    const auto material = Derive(key);
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
    // The first 32 bytes of the material are the key and the 16 from offset 32 are the IV;
    // Derive's 48 is their sum.
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, material.data(),
                                  material.data() + 32, encrypt ? 1 : 0) != 1) {
        throw std::runtime_error("AES set-up failed");
    }
    // Padding adds 1 to 16 bytes, so one spare block is always enough: 20 bytes grow to 32, and 32
    // grow to 48. The resize below cuts the buffer to what was really produced.
    std::string out(input.size() + 16, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(ctx.get(), o, &written,
                         reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), o + written, &last) != 1) {
        throw std::runtime_error(encrypt ? "AES encryption failed"
                                         : "AES decryption failed (wrong key or damaged padding)");
    }
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

// Unreadable files that could not be moved aside: writing them would destroy the player's bytes.
std::set<std::string>& Blocked() {
    // Lives as long as the process and is keyed by the path string from PathOf, which Read and
    // Write both use, so the same file name always meets the same entry.
    static std::set<std::string> blocked;
    return blocked;
}

std::filesystem::path PathOf(std::string_view fileName) {
    return std::filesystem::path(Serializer::persistentDataPath() + std::string(fileName));
}

// Unknown numbers are reported and treated as Binary, the default form.
SerializeType Checked(SerializeType type) {
    // The enum has a fixed underlying type, so a cast number such as 7 is a legal value and gets
    // past the switch. Without a default case the compiler can still warn when a new form is
    // added.
    switch (type) {
        case SerializeType::Binary:
        case SerializeType::Xml:
        case SerializeType::Json:
            return type;
    }
    engine::Log::Error("Serialization type is not found.");
    return SerializeType::Binary;
}

}  // namespace

std::string Serializer::persistentDataPath() {
    return engine::DataPaths::Root().string() + "/";
}

std::string Serializer::Encrypt(std::string_view clearText, std::string_view key) {
    return Vantor::IOUtils::ToBase64(AesCbc(Utf8ToUtf16Le(clearText), key, true));
}

std::string Serializer::Decrypt(std::string_view cipherText, std::string_view key) {
    std::string text(cipherText);
    // Base64 passed through a URL or form loses its '+' to spaces.
    std::replace(text.begin(), text.end(), ' ', '+');
    const auto bytes = Vantor::IOUtils::FromBase64(text);
    if (!bytes) throw std::runtime_error("the text is not valid Base64");
    return Utf16LeToUtf8(AesCbc(*bytes, key, false));
}

bool Serializer::Write(const nlohmann::json& json, std::string_view fileName, SerializeType type,
                       std::string_view secureKey) {
    // The blocked check comes before any encoding, so a refused path costs nothing and the file
    // stays untouched.
    const std::filesystem::path path = PathOf(fileName);
    if (Blocked().contains(path.string())) {
        engine::Log::Error(
            "Serializer: {} is not written: it holds unreadable data that could "
            "not be moved aside",
            path.string());
        return false;
    }
    std::string data;
    switch (Checked(type)) {
        case SerializeType::Json:
            data = json.dump();
            // Only the JSON form uses the key; Binary ignores it both here and in Read, so the two
            // sides agree.
            if (!secureKey.empty()) data = Encrypt(data, secureKey);
            break;
        case SerializeType::Binary: {
            const std::vector<std::uint8_t> cbor = nlohmann::json::to_cbor(json);
            data.assign(cbor.begin(), cbor.end());
            break;
        }
        case SerializeType::Xml:
            engine::Log::Error("Serializer: there is no XML form; {} is not written",
                               path.string());
            return false;
    }
    std::string error;
    if (engine::PlayerDataNotice::SavingDisabled()) return false;
    // Keeping the previous file gives Read's SaveGenerations something to restore if the new one
    // proves unreadable.
    if (!engine::file::WriteAtomic(path, data, &error, engine::file::Keep::Previous)) {
        engine::Log::Error("Serializer: cannot write {}: {}", path.string(), error);
        engine::PlayerDataNotice::CannotSave();
        return false;
    }
    return true;
}

bool Serializer::Read(std::string_view fileName, SerializeType type, std::string_view secureKey,
                      bool logIfFileNotExists,
                      const std::function<void(const nlohmann::json&)>& apply) {
    const std::filesystem::path path = PathOf(fileName);
    // Normalised before the lambda below captures it by reference, so an unknown number is read as
    // Binary, just as Write would have stored it.
    type = Checked(type);
    if (type == SerializeType::Xml) {
        engine::Log::Error("Serializer: there is no XML form; {} is not read", path.string());
        return false;
    }
    // Any throw in here, from deciphering, parsing or apply, marks the content as unreadable. The
    // log line comes last, so it reports only content that apply accepted.
    const auto read = [&](const std::string& data) {
        nlohmann::json json;
        if (type == SerializeType::Json) {
            const std::string text = secureKey.empty() ? data : Decrypt(data, secureKey);
            json = engine::json::ParseText(text, engine::json::Limits{});
        } else {
            json = engine::json::ParseCbor(data, engine::json::Limits{});
        }
        apply(json);
        // The size and shape only: the file's bytes are the player's business.
        engine::Log::Info("Serializer: read {} ({} bytes, {})", path.string(), data.size(),
                          engine::json::Brief(json));
    };
    using Outcome = engine::SaveGenerations::Outcome;
    switch (engine::SaveGenerations::Load(path, engine::json::Limits{}.maxBytes, read,
                                          "Serializer")) {
        case Outcome::Loaded:
        case Outcome::Restored:
            // The path holds readable data again, so later writes are allowed.
            Blocked().erase(path.string());
            return true;
        case Outcome::Missing:
            if (logIfFileNotExists) {
                engine::Log::Error("File at path : \"{}\" does not exist.", path.string());
            }
            return false;
        // Not blocked, unlike the case below: the unreadable files were moved aside, so a new file
        // may be written here.
        case Outcome::Lost:
            return false;
        case Outcome::Blocked:
            Blocked().insert(path.string());
            return false;
    }
    // Every case above returns, so this is reached only by a value that none of them names.
    return false;
}

}  // namespace Brenvale
