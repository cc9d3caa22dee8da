// The verification service's answer body: whatever the server (or someone between it and the
// game) sends must end in a response with or without an object, never in a crash, and a body
// read as an object must say so consistently.
#include <cstdlib>

#include "FuzzSupport.h"
#include "kit/compliance/RealNameCertifyRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_support::Quiet();
    const Vantor::RealNameCertifyResponse r =
        Vantor::RealNameCertifyRequest::ReadResponse(fuzz_support::Bytes(data, size));
    // No object: nothing read from it; an object: no reason given against it.
    if (!r.hasObject && (r.code != 0 || !r.playerId.empty() || r.error.empty())) std::abort();
    if (r.hasObject && r.json.empty()) std::abort();
    return 0;
}
