// For tests only: the save-file cipher with a chosen salt and IV, so that known cipher texts can be
// reproduced. The game always goes through Security::Encrypt, which draws fresh ones.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Pelorin::detail {

std::string EncryptWithSaltAndIv(std::string_view plainText, std::string_view passPhrase,
                                 std::span<const std::uint8_t, 32> salt,
                                 std::span<const std::uint8_t, 32> iv);

}  // namespace Pelorin::detail
