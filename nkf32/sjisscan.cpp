#include "sjisscan.h"

#include <cstdint>
#include <cstring>

#include "common/sjiscodec.h"

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define NKF_SJIS_SCAN_SSE2 1
#endif

namespace nkf {

namespace {

constexpr bool isBadAlone(unsigned b) { return b == 0x80 || b == 0xA0 || b >= 0xFD; }

// A byte at a time; also the end of a text too short for a block.
bool scanBytes(const unsigned char *p, const unsigned char *end, bool trailFirst)
{
    if (trailFirst) {
        if (p == end || !common::isCp932Trail(*p))
            return false;
        ++p;
    }
    while (p < end) {
        // Runs of ASCII, eight bytes at a time.
        while (end - p >= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            if (w & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char b = *p;
        if (common::isCp932Lead(b)) {
            if (end - p < 2 || !common::isCp932Trail(p[1]))
                return false;
            p += 2;
        } else if (isBadAlone(b)) {
            return false;
        } else {
            ++p;
        }
    }
    return true;
}

#ifdef NKF_SJIS_SCAN_SSE2

struct Masks {
    std::uint64_t lead = 0, bad = 0, trail = 0, high = 0;
};

// Bytes b with lo <= b <= hi (hi below 0xFF), as compared after b ^ 0x80 as
// signed bytes.
inline __m128i within(__m128i shifted, int lo, int hi)
{
    return _mm_and_si128(_mm_cmpgt_epi8(shifted, _mm_set1_epi8(static_cast<char>(lo - 129))),
                         _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(hi - 127))));
}

inline std::uint64_t bits(__m128i m) { return static_cast<std::uint32_t>(_mm_movemask_epi8(m)) & 0xFFFFu; }

inline Masks classify(const unsigned char *p)
{
    Masks m;
    const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * i));
        const std::uint64_t high = bits(v);
        if (high == 0)
            continue; // ASCII: neither lead nor bad; a trail byte if 0x40-0x7E
        const __m128i s = _mm_xor_si128(v, flip);
        const int shift = 16 * i;
        m.high |= high << shift;
        m.lead |= bits(_mm_or_si128(within(s, 0x81, 0x9F), within(s, 0xE0, 0xFC))) << shift;
        m.bad |= bits(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, flip), _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(0xA0)))),
                                   _mm_cmpgt_epi8(s, _mm_set1_epi8(0xFC - 128)))) // 0xFD-0xFF
                 << shift;
        m.trail |= bits(within(s, 0x80, 0xFC)) << shift;
    }
    return m;
}

// Trail bytes of ASCII range: 0x40-0x7E.
inline std::uint64_t asciiTrails(const unsigned char *p)
{
    std::uint64_t t = 0;
    const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
    for (int i = 0; i < 4; ++i) {
        const __m128i s = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * i)), flip);
        t |= bits(within(s, 0x40, 0x7E)) << (16 * i);
    }
    return t;
}

// Which bytes of a block are trail bytes, given the runs of lead-range
// bytes and whether the block's first byte is the trail of the last
// block's last byte; `carry` becomes that for the next block. A lead-range
// run that begins at an even bit holds trail bytes at its odd bits, one
// that begins at an odd bit at its even bits; adding the run starts at odd
// bits to the runs carries each such run one past its end, which flips the
// pattern for those runs.
inline std::uint64_t trailBytes(std::uint64_t lead, std::uint64_t &carry)
{
    constexpr std::uint64_t even = 0x5555555555555555ull;
    lead &= ~carry; // a trail byte leads nothing
    const std::uint64_t follows = lead << 1 | carry;
    const std::uint64_t oddStarts = lead & ~even & ~follows;
    const std::uint64_t sum = oddStarts + lead;
    carry = sum < lead ? 1 : 0;
    const std::uint64_t startsOnEven = sum << 1;
    return (even ^ startsOnEven) & follows;
}

#endif

} // namespace

bool isWholeSjis(std::string_view text)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *const end = p + text.size();
#ifdef NKF_SJIS_SCAN_SSE2
    std::uint64_t carry = 0;
    for (; end - p >= 64; p += 64) {
        const Masks m = classify(p);
        if ((m.high | carry) == 0)
            continue;
        const std::uint64_t trail = trailBytes(m.lead, carry);
        // Only bytes that need to be a trail and are ASCII must be 0x40-0x7E.
        const std::uint64_t asciiTrailNeeded = trail & ~m.high;
        const std::uint64_t trailOk = m.trail | (asciiTrailNeeded ? asciiTrails(p) : 0);
        if ((trail & ~trailOk) | (~trail & m.bad))
            return false;
    }
    return scanBytes(p, end, carry != 0);
#else
    return scanBytes(p, end, false);
#endif
}

} // namespace nkf
