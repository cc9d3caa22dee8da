// The progress record as it lies on disk: Base64, AES, JSON, then the record's own reader.
#include "FuzzSupport.h"
#include "kit/core/IOUtils.h"
#include "kit/core/RecordData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::Quiet();
    try {
        Vantor::RecordData record;
        from_json(Vantor::IOUtils::DecodeObject(fuzz_support::Bytes(data, size)), record);
    } catch (const Vantor::IOUtils::DataError&) {
    }
    // The same reader on clear JSON, which the cipher rarely lets the fuzzer reach.
    try {
        Vantor::RecordData record;
        from_json(Vantor::IOUtils::ParseJson(fuzz_support::Bytes(data, size)), record);
    } catch (const Vantor::IOUtils::DataError&) {
    }
    return 0;
}
