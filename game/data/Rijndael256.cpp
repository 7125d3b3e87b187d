/*
 * Enciphers and deciphers 32-byte blocks, singly or chained in CBC mode. The S-boxes and the round
 * tables are computed at compile time, so a full round needs only four lookups and XORs for each
 * column. The constructor expands the key into two schedules, and the block and CBC methods then
 * only read them. Each call loads bytes into eight big-endian column words, runs the 14 rounds
 * between two state buffers and stores the words back.
 */
#include "game/data/Rijndael256.h"

#include <bit>
#include <cassert>
#include <cstring>
#include <utility>

#include "game/data/Crypto.h"

namespace Pelorin {

namespace {

using Word = std::uint32_t;
using State = std::array<Word, 8>;

// ---- Tables, built at compile time ----------------------------------------------------------------------

constexpr std::uint8_t XTime(std::uint8_t x) {
    // Multiplies by x in GF(2^8): a bit shifted out of the top is folded back with 0x1b, so 0x80
    // becomes 0x1b.
    return static_cast<std::uint8_t>((x << 1) ^ ((x & 0x80) != 0 ? 0x1b : 0x00));
}

// Shift-and-add multiplication in GF(2^8), where adding is XOR. Mul(0x80, 3) takes 0x80 for the
// low bit and 0x1b for the next, giving 0x9b.
constexpr std::uint8_t Mul(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    while (b != 0) {
        if ((b & 1) != 0) product = static_cast<std::uint8_t>(product ^ a);
        a = XTime(a);
        b = static_cast<std::uint8_t>(b >> 1);
    }
    return product;
}

constexpr std::uint8_t Rotl8(std::uint8_t x, int shift) {
    return static_cast<std::uint8_t>((x << shift) | (x >> (8 - shift)));
}

// Walks the multiplicative group with generator 3 (p) and its inverse (q = 1/p), so every inverse is found in
// 255 steps; the affine map then gives the S-box entry.
constexpr std::array<std::uint8_t, 256> MakeSbox() {
    std::array<std::uint8_t, 256> sbox{};
    std::uint8_t p = 1;
    std::uint8_t q = 1;
    do {
        // Multiplies p by 3, as p XOR 2p.
        p = static_cast<std::uint8_t>(p ^ (p << 1) ^ ((p & 0x80) != 0 ? 0x1b : 0x00));
        // Divides q by 3, so that p times q stays 1. In the first step p becomes 3 while q goes 1,
        // 3, 0x0f, 0xff and, with the 0x09 correction, 0xf6; 3 times 0xf6 is 1 in this field.
        q = static_cast<std::uint8_t>(q ^ (q << 1));
        q = static_cast<std::uint8_t>(q ^ (q << 2));
        q = static_cast<std::uint8_t>(q ^ (q << 4));
        if ((q & 0x80) != 0) q = static_cast<std::uint8_t>(q ^ 0x09);
        const auto affine =
            static_cast<std::uint8_t>(q ^ Rotl8(q, 1) ^ Rotl8(q, 2) ^ Rotl8(q, 3) ^ Rotl8(q, 4));
        sbox[p] = static_cast<std::uint8_t>(affine ^ 0x63);
    } while (p != 1);
    // Zero has no inverse and the walk never reaches it, so its entry, the affine constant alone,
    // is set by hand.
    sbox[0] = 0x63;
    return sbox;
}

constexpr std::array<std::uint8_t, 256> Sbox = MakeSbox();

constexpr std::array<std::uint8_t, 256> MakeInverseSbox() {
    std::array<std::uint8_t, 256> inverse{};
    for (int i = 0; i < 256; ++i)
        inverse[Sbox[static_cast<std::size_t>(i)]] = static_cast<std::uint8_t>(i);
    return inverse;
}

constexpr std::array<std::uint8_t, 256> InvSbox = MakeInverseSbox();

constexpr Word Pack(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
    return (Word{b0} << 24) | (Word{b1} << 16) | (Word{b2} << 8) | Word{b3};
}

// Swapping is its own inverse, so the same function serves loading and storing.
constexpr Word BigEndian(Word w) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap32(w);
    return w;
}

constexpr Word Rotr(Word w, int shift) {
    // A shift of 0 needs its own case, because shifting a 32-bit word by 32 is undefined; the
    // tables for row 0 pass 0.
    return shift == 0 ? w : (w >> shift) | (w << (32 - shift));
}

// A column is a big-endian word: row 0 in the top byte. Table k holds the MixColumns (or InvMixColumns)
// contribution of a byte in row k, with the S-box already applied.
using Table = std::array<Word, 256>;

constexpr Table MakeEncTable(int row) {
    Table table{};
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t s = Sbox[static_cast<std::size_t>(i)];
        // The first matrix column (2, 1, 1, 3) turned down by one row for each step. Byte 0 has
        // S-box value 0x63, so its entry is 0xc66363a5 in table 0 and 0xa5c66363 in table 1.
        table[static_cast<std::size_t>(i)] = Rotr(Pack(Mul(s, 2), s, s, Mul(s, 3)), 8 * row);
    }
    return table;
}

constexpr Table MakeDecTable(int row) {
    Table table{};
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t s = InvSbox[static_cast<std::size_t>(i)];
        // The same construction with the inverse matrix column (14, 9, 13, 11) and the inverse
        // S-box.
        table[static_cast<std::size_t>(i)] =
            Rotr(Pack(Mul(s, 14), Mul(s, 9), Mul(s, 13), Mul(s, 11)), 8 * row);
    }
    return table;
}

alignas(64) constexpr std::array<Table, 4> Te = {MakeEncTable(0), MakeEncTable(1), MakeEncTable(2),
                                                 MakeEncTable(3)};
alignas(64) constexpr std::array<Table, 4> Td = {MakeDecTable(0), MakeDecTable(1), MakeDecTable(2),
                                                 MakeDecTable(3)};

// Spot checks of known entries; a slip in the generator fails the build instead of producing files
// that cannot be read back.
static_assert(Sbox[0x00] == 0x63 && Sbox[0x01] == 0x7c && Sbox[0x53] == 0xed && Sbox[0xff] == 0x16);
static_assert(InvSbox[0x63] == 0x00 && InvSbox[0x16] == 0xff);

// ---- Rounds ---------------------------------------------------------------------------------------------

constexpr std::size_t B0(Word w) {
    // The B helpers return std::size_t so that a byte can index a table directly; the shift by 24
    // already leaves only eight bits.
    return w >> 24;
}
constexpr std::size_t B1(Word w) {
    return (w >> 16) & 0xff;
}
constexpr std::size_t B2(Word w) {
    return (w >> 8) & 0xff;
}
constexpr std::size_t B3(Word w) {
    return w & 0xff;
}

// With Nb = 8 the rows shift left by 0, 1, 3 and 4 columns (not AES's 0, 1, 2, 3).
#define RIJNDAEL_INLINE [[gnu::always_inline]] inline

// s and t must be different states, since each new column reads four old ones. The mask wraps the
// index: column 7 takes its rows from columns 7, 0, 2 and 3.
template <std::size_t... J>
RIJNDAEL_INLINE void EncRound(const State& s, State& t, const Word* rk, std::index_sequence<J...>) {
    ((t[J] = Te[0][B0(s[J])] ^ Te[1][B1(s[(J + 1) & 7])] ^ Te[2][B2(s[(J + 3) & 7])] ^
             Te[3][B3(s[(J + 4) & 7])] ^ rk[J]),
     ...);
}

// Uses the plain S-box instead of the tables, because those have MixColumns built in.
template <std::size_t... J>
RIJNDAEL_INLINE void EncLastRound(const State& s, State& t, const Word* rk, std::index_sequence<J...>) {
    ((t[J] =
          Pack(Sbox[B0(s[J])], Sbox[B1(s[(J + 1) & 7])], Sbox[B2(s[(J + 3) & 7])], Sbox[B3(s[(J + 4) & 7])]) ^
          rk[J]),
     ...);
}

// The inverse shift moves the rows right: column j takes row r from column j - offset.
template <std::size_t... J>
RIJNDAEL_INLINE void DecRound(const State& s, State& t, const Word* rk, std::index_sequence<J...>) {
    ((t[J] = Td[0][B0(s[J])] ^ Td[1][B1(s[(J + 7) & 7])] ^ Td[2][B2(s[(J + 5) & 7])] ^
             Td[3][B3(s[(J + 4) & 7])] ^ rk[J]),
     ...);
}

// Adding 7, 5 and 4 modulo 8 is the same as going back 1, 3 and 4 columns, which undoes the shift
// of EncLastRound.
template <std::size_t... J>
RIJNDAEL_INLINE void DecLastRound(const State& s, State& t, const Word* rk, std::index_sequence<J...>) {
    ((t[J] = Pack(InvSbox[B0(s[J])], InvSbox[B1(s[(J + 7) & 7])], InvSbox[B2(s[(J + 5) & 7])],
                  InvSbox[B3(s[(J + 4) & 7])]) ^
             rk[J]),
     ...);
}

// The indices 0 to 7 as a type, which the fold expressions expand into one statement per column
// without a loop.
constexpr auto Columns = std::make_index_sequence<8>{};

template <std::size_t... J>
RIJNDAEL_INLINE void XorInto(State& s, const Word* w, std::index_sequence<J...>) {
    ((s[J] ^= w[J]), ...);
}

// Rounds 1 to 13 are full rounds, round 14 leaves out MixColumns.
RIJNDAEL_INLINE void EncryptState(State& s, const Word* rk) {
    // The first eight key words are XORed in before any round, so 14 rounds use 15 round keys, or
    // 120 words.
    XorInto(s, rk, Columns);
    rk += 8;
    State t;
    // Six pairs make 12 rounds. Going from s to t and back avoids copying the state, and each pair
    // ends in s.
    for (int pair = 0; pair < 6; ++pair) {
        EncRound(s, t, rk, Columns);
        EncRound(t, s, rk + 8, Columns);
        rk += 16;
    }
    // Round 13 goes to t and round 14 back to s, so the result is where the caller expects it.
    EncRound(s, t, rk, Columns);
    EncLastRound(t, s, rk + 8, Columns);
}

// Has the same shape as EncryptState, but rk must be the decryption schedule, which is already in
// reversed order.
RIJNDAEL_INLINE void DecryptState(State& s, const Word* rk) {
    XorInto(s, rk, Columns);
    rk += 8;
    State t;
    for (int pair = 0; pair < 6; ++pair) {
        DecRound(s, t, rk, Columns);
        DecRound(t, s, rk + 8, Columns);
        rk += 16;
    }
    DecRound(s, t, rk, Columns);
    DecLastRound(t, s, rk + 8, Columns);
}

RIJNDAEL_INLINE Word LoadWord(const std::uint8_t* in) {
    Word w;
    // Copying the bytes puts no alignment demand on the caller's buffer.
    std::memcpy(&w, in, sizeof(w));
    return BigEndian(w);
}

RIJNDAEL_INLINE void StoreWord(Word w, std::uint8_t* out) {
    w = BigEndian(w);
    std::memcpy(out, &w, sizeof(w));
}

template <std::size_t... J>
RIJNDAEL_INLINE State Load(const std::uint8_t* in, std::index_sequence<J...>) {
    return State{LoadWord(in + 4 * J)...};
}

template <std::size_t... J>
RIJNDAEL_INLINE void Store(const State& s, std::uint8_t* out, std::index_sequence<J...>) {
    (StoreWord(s[J], out + 4 * J), ...);
}

RIJNDAEL_INLINE State Load(const std::uint8_t* in) {
    return Load(in, Columns);
}
RIJNDAEL_INLINE void Store(const State& s, std::uint8_t* out) {
    Store(s, out, Columns);
}

constexpr Word SubWord(Word w) {
    return Pack(Sbox[B0(w)], Sbox[B1(w)], Sbox[B2(w)], Sbox[B3(w)]);
}

// InvMixColumns of one column: the decryption tables hold InvSbox, so the S-box cancels it first.
constexpr Word InvMixColumn(Word w) {
    return Td[0][Sbox[B0(w)]] ^ Td[1][Sbox[B1(w)]] ^ Td[2][Sbox[B2(w)]] ^ Td[3][Sbox[B3(w)]];
}

#undef RIJNDAEL_INLINE

}  // namespace

Rijndael256::Rijndael256(std::span<const std::uint8_t, KeySize> key) {
    constexpr std::size_t nk = KeySize / 4;
    for (std::size_t i = 0; i < nk; ++i)
        _encKeys[i] = Pack(key[4 * i], key[4 * i + 1], key[4 * i + 2], key[4 * i + 3]);
    std::uint8_t rcon = 0x01;
    // Each word is the one eight places back XORed with temp, so words must be made in order.
    for (std::size_t i = nk; i < ScheduleWords; ++i) {
        Word temp = _encKeys[i - 1];
        if (i % nk == 0) {
            // Rotating right by 24 is rotating left by one byte: 0x01020304 becomes 0x02030401.
            // The round constant goes into the top byte and doubles in the field each time: 0x01
            // at word 8, 0x02 at word 16, and 0x1b at word 72.
            temp = SubWord(Rotr(temp, 24)) ^ (Word{rcon} << 24);
            rcon = XTime(rcon);
        } else if (i % nk == 4) {
            // With an 8-word key the schedule also substitutes halfway through each group, without
            // rotation or constant.
            temp = SubWord(temp);
        }
        _encKeys[i] = _encKeys[i - nk] ^ temp;
    }

    // Round r of the inverse cipher uses the keys of round Rounds - r.
    for (int round = 0; round <= Rounds; ++round) {
        // Round 0 starts at word 112 of the encryption schedule and round 14 at word 0.
        const auto from = static_cast<std::size_t>(8 * (Rounds - round));
        const auto to = static_cast<std::size_t>(8 * round);
        // DecRound adds the key after InvMixColumns, so inner keys must go through that step too;
        // it is linear, so the result is the same. The first and last keys are used where there is
        // no such step.
        const bool inner = round != 0 && round != Rounds;
        for (std::size_t j = 0; j < 8; ++j)
            _decKeys[to + j] = inner ? InvMixColumn(_encKeys[from + j]) : _encKeys[from + j];
    }
}

Rijndael256::~Rijndael256() {
    Crypto::Wipe(_encKeys.data(), sizeof(_encKeys));
    Crypto::Wipe(_decKeys.data(), sizeof(_decKeys));
}

void Rijndael256::EncryptBlock(std::span<const std::uint8_t, BlockSize> in,
                               std::span<std::uint8_t, BlockSize> out) const {
    // The whole block is in the state before anything is stored, which is what lets `in` and `out`
    // be the same memory.
    State s = Load(in.data());
    EncryptState(s, _encKeys.data());
    Store(s, out.data());
}

void Rijndael256::DecryptBlock(std::span<const std::uint8_t, BlockSize> in,
                               std::span<std::uint8_t, BlockSize> out) const {
    State s = Load(in.data());
    DecryptState(s, _decKeys.data());
    Store(s, out.data());
}

void Rijndael256::EncryptCbc(std::span<const std::uint8_t, BlockSize> iv,
                             std::span<std::uint8_t> data) const {
    // Padding is the caller's job. Where asserts are compiled out, the division below rounds down:
    // 70 bytes give 2 blocks and the last 6 stay as they are.
    assert(data.size() % BlockSize == 0);
    State chain = Load(iv.data());
    const std::size_t blocks = data.size() / BlockSize;
    std::uint8_t* block = data.data();
    for (std::size_t b = 0; b < blocks; ++b, block += BlockSize) {
        const State plain = Load(block);
        // chain holds the previous cipher block, or the iv at first, and becomes the next cipher
        // block, so blocks must be processed in order.
        XorInto(chain, plain.data(), Columns);
        EncryptState(chain, _encKeys.data());
        Store(chain, block);
    }
}

void Rijndael256::DecryptCbc(std::span<const std::uint8_t, BlockSize> iv,
                             std::span<std::uint8_t> data) const {
    assert(data.size() % BlockSize == 0);
    State previous = Load(iv.data());
    const std::size_t blocks = data.size() / BlockSize;
    std::uint8_t* block = data.data();
    for (std::size_t b = 0; b < blocks; ++b, block += BlockSize) {
        // Kept apart from s because Store() overwrites this block in place, and the next block
        // needs its cipher text for the XOR.
        const State cipher = Load(block);
        State s = cipher;
        DecryptState(s, _decKeys.data());
        XorInto(s, previous.data(), Columns);
        Store(s, block);
        previous = cipher;
    }
}

}  // namespace Pelorin
