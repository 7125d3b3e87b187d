/*
 * Builds the key derivation up in layers: a streaming SHA-1 state, an HMAC key holding two such
 * states already fed with the padded key, and PBKDF2, which runs that key repeatedly and XORs the
 * results. Copying the prepared states is what lets one key serve many messages without being
 * absorbed again. Block buffers, padded keys and derived blocks are overwritten through Wipe after
 * use.
 */
#include "game/data/PortableCrypto.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <vector>

namespace Pelorin::PortableCrypto {

namespace {

constexpr std::size_t Sha1BlockSize = 64;

// SHA-1 over a message fed in pieces; the inner and outer hashes of HMAC reuse one state each.
class Sha1State {
public:
    // A full block is compressed at once, so _used stays below 64 between calls and input may be
    // split at any point without changing the digest.
    void Update(std::span<const std::uint8_t> data) {
        for (const std::uint8_t byte : data) {
            _block[_used++] = byte;
            if (_used == Sha1BlockSize) {
                Compress();
                _used = 0;
            }
        }
        _length += data.size();
    }

    // Ends the state's use: the padding goes through Update and alters it, so a second call would
    // not give the same digest.
    Sha1Digest Finish() {
        // Taken before padding, because Update also counts the padding bytes in _length.
        const std::uint64_t bits = _length * 8;
        const std::uint8_t one = 0x80;
        Update({&one, 1});
        const std::uint8_t zero = 0;
        // Leaves exactly 8 bytes for the length. A 3-byte message has 4 bytes used after the
        // marker and gets 52 zeros; with 60 used, the zeros first complete that block and go on to
        // byte 56 of the next.
        while (_used != Sha1BlockSize - 8)
            Update({&zero, 1});
        std::array<std::uint8_t, 8> tail{};
        // The bit count goes in with its highest byte first. These 8 bytes fill the block, so
        // Update runs the last Compress before the digest is read.
        for (int i = 0; i < 8; ++i)
            tail[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
        Update(tail);
        Sha1Digest digest{};
        for (std::size_t i = 0; i < 5; ++i)
            for (std::size_t j = 0; j < 4; ++j)
                digest[4 * i + j] = static_cast<std::uint8_t>(_h[i] >> (24 - 8 * j));
        Wipe(_block.data(), _block.size());
        return digest;
    }

private:
    void Compress() {
        std::array<std::uint32_t, 80> w{};
        for (std::size_t i = 0; i < 16; ++i)
            w[i] = std::uint32_t{_block[4 * i]} << 24 | std::uint32_t{_block[4 * i + 1]} << 16 |
                   std::uint32_t{_block[4 * i + 2]} << 8 | std::uint32_t{_block[4 * i + 3]};
        // Each further word mixes four earlier ones, so the words must be filled in ascending
        // order.
        for (std::size_t i = 16; i < 80; ++i)
            w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        std::uint32_t a = _h[0], b = _h[1], c = _h[2], d = _h[3], e = _h[4];
        for (std::size_t i = 0; i < 80; ++i) {
            std::uint32_t f, k;
            if (i < 20) {
                f = (b & c) | (~b & d);
                k = 0x5a827999;
            } else if (i < 40) {
                f = b ^ c ^ d;
                k = 0x6ed9eba1;
            } else if (i < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8f1bbcdc;
            } else {
                f = b ^ c ^ d;
                k = 0xca62c1d6;
            }
            // Unsigned arithmetic wraps modulo 2^32, as SHA-1 requires. t is computed before the
            // shifts below overwrite the values it uses.
            const std::uint32_t t = std::rotl(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = std::rotl(b, 30);
            b = a;
            a = t;
        }
        _h[0] += a;
        _h[1] += b;
        _h[2] += c;
        _h[3] += d;
        _h[4] += e;
        Wipe(w.data(), sizeof(w));
    }

    std::array<std::uint32_t, 5> _h{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};
    std::array<std::uint8_t, Sha1BlockSize> _block{};
    std::size_t _used = 0;
    std::uint64_t _length = 0;
};

// The keyed inner and outer states, computed once per key: PBKDF2 runs thousands of HMACs under one key.
struct HmacKey {
    Sha1State inner, outer;

    explicit HmacKey(std::span<const std::uint8_t> key) {
        std::array<std::uint8_t, Sha1BlockSize> padded{};
        // A key over 64 bytes is replaced by its 20-byte digest; a shorter one keeps its bytes and
        // is followed by the zeros already in the array.
        if (key.size() > Sha1BlockSize) {
            const Sha1Digest hashed = Sha1(key);
            std::copy(hashed.begin(), hashed.end(), padded.begin());
        } else {
            std::copy(key.begin(), key.end(), padded.begin());
        }
        std::array<std::uint8_t, Sha1BlockSize> pad{};
        for (std::size_t i = 0; i < Sha1BlockSize; ++i)
            pad[i] = padded[i] ^ 0x36;
        // The pad is exactly one block, so it is compressed here and need not be processed again
        // for each message.
        inner.Update(pad);
        for (std::size_t i = 0; i < Sha1BlockSize; ++i)
            pad[i] = padded[i] ^ 0x5c;
        outer.Update(pad);
        Wipe(padded.data(), padded.size());
        Wipe(pad.data(), pad.size());
    }

    Sha1Digest Mac(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b = {}) const {
        // Works on copies, because Finish uses up a state and the prepared ones must remain for
        // the next call. The two parts are hashed as if joined, which spares the caller a buffer
        // for salt and index.
        Sha1State in = inner;
        in.Update(a);
        in.Update(b);
        const Sha1Digest innerDigest = in.Finish();
        Sha1State out = outer;
        out.Update(innerDigest);
        return out.Finish();
    }
};

}  // namespace

Sha1Digest Sha1(std::span<const std::uint8_t> data) {
    Sha1State state;
    state.Update(data);
    return state.Finish();
}

Sha1Digest HmacSha1(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message) {
    return HmacKey(key).Mac(message);
}

bool Pbkdf2HmacSha1(std::string_view passPhrase, std::span<const std::uint8_t> salt, int iterations,
                    std::span<std::uint8_t> out) {
    // Zero or negative counts are refused before anything is written to the output.
    if (iterations < 1) return false;
    const HmacKey key(std::span(reinterpret_cast<const std::uint8_t*>(passPhrase.data()), passPhrase.size()));
    // PBKDF2 numbers its blocks from 1 and appends the number to the salt, highest byte first, so
    // that each block differs.
    std::uint32_t blockIndex = 1;
    for (std::size_t offset = 0; offset < out.size(); offset += 20, ++blockIndex) {
        const std::array<std::uint8_t, 4> index{
            static_cast<std::uint8_t>(blockIndex >> 24), static_cast<std::uint8_t>(blockIndex >> 16),
            static_cast<std::uint8_t>(blockIndex >> 8), static_cast<std::uint8_t>(blockIndex)};
        Sha1Digest u = key.Mac(salt, index);
        // The first result already counts as one iteration, hence the loop below starts at 1; with
        // iterations = 1 it does not run.
        Sha1Digest t = u;
        for (int i = 1; i < iterations; ++i) {
            u = key.Mac(u);
            for (std::size_t j = 0; j < t.size(); ++j)
                t[j] ^= u[j];
        }
        // For 32 output bytes the first block supplies 20 and the second is cut to 12.
        const std::size_t n = std::min<std::size_t>(20, out.size() - offset);
        std::copy_n(t.begin(), n, out.begin() + static_cast<std::ptrdiff_t>(offset));
        Wipe(u.data(), u.size());
        Wipe(t.data(), t.size());
    }
    return true;
}

bool RandomBytes(std::span<std::uint8_t> out) {
    // getentropy gives at most 256 bytes a call; in a browser it reads crypto.getRandomValues.
    for (std::size_t offset = 0; offset < out.size(); offset += 256) {
        const std::size_t n = std::min<std::size_t>(256, out.size() - offset);
        // A failure on a later chunk leaves the earlier ones filled, so the buffer is to be used
        // only after true.
        if (getentropy(out.data() + offset, n) != 0) return false;
    }
    return true;
}

void Wipe(void* data, std::size_t size) {
    // Writes through a volatile pointer count as observable, so the compiler has to keep them even
    // if the buffer is never read again.
    volatile std::uint8_t* p = static_cast<volatile std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i)
        p[i] = 0;
}

}  // namespace Pelorin::PortableCrypto
