// Rijndael with a 256-bit block and a 256-bit key (Nb = 8, Nk = 8, 14 rounds), the block cipher of the save
// file; the common crypto libraries only offer the 128-bit AES block. Table-driven, no dependencies beyond
// OpenSSL's memory wipe. Not constant-time (table lookups): fit for files at rest, not for a network peer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Pelorin {

class Rijndael256 {
public:
    static constexpr std::size_t BlockSize = 32;
    static constexpr std::size_t KeySize = 32;
    static constexpr int Rounds = 14;

    using Block = std::array<std::uint8_t, BlockSize>;
    using Key = std::array<std::uint8_t, KeySize>;

    // Expands the key for both directions; the caller may wipe its copy of the key right after.
    explicit Rijndael256(std::span<const std::uint8_t, KeySize> key);
    // Wipes both key schedules.
    ~Rijndael256();
    Rijndael256(const Rijndael256&) = delete;
    Rijndael256& operator=(const Rijndael256&) = delete;

    // One block; `in` and `out` may be the same memory.
    void EncryptBlock(std::span<const std::uint8_t, BlockSize> in,
                      std::span<std::uint8_t, BlockSize> out) const;
    void DecryptBlock(std::span<const std::uint8_t, BlockSize> in,
                      std::span<std::uint8_t, BlockSize> out) const;

    // CBC over whole blocks, in place. `data.size()` must be a multiple of BlockSize (asserted; a trailing
    // partial block is left untouched).
    void EncryptCbc(std::span<const std::uint8_t, BlockSize> iv, std::span<std::uint8_t> data) const;
    void DecryptCbc(std::span<const std::uint8_t, BlockSize> iv, std::span<std::uint8_t> data) const;

private:
    static constexpr std::size_t ScheduleWords = 8 * (Rounds + 1);

    alignas(64) std::array<std::uint32_t, ScheduleWords> _encKeys{};
    // Round keys of the equivalent inverse cipher: reversed, with InvMixColumns applied to the inner ones.
    alignas(64) std::array<std::uint32_t, ScheduleWords> _decKeys{};
};

}  // namespace Pelorin
