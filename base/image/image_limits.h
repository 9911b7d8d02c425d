// What the guarded decoders share: the size check and the decoder's reason.
#pragma once

#include <string>

namespace base {

// Why a picture of `width` x `height` is refused; empty when it may be
// decoded.
std::string RefusedSize(long long width, long long height);

// stb's reason for its last failure, or words of our own when it gave none.
std::string DecoderReason(const char* reason);

}  // namespace base
