// nkf32_bench: prints
//  1. how often the code of short snippets (20, 50, 100 bytes) of the
//     fixture pages is detected right, in each code, clean and with one
//     byte damaged: by the library (byte rules), by the rules with uchardet
//     for texts that break every code's rules, and by uchardet alone;
//  2. the speed of converting a 10 MB EUC-JP page to Shift-JIS, against
//     iconv(3) in this process and against the iconv program
//     (iconv -f EUC-JP -t CP932) on the same file.
// Usage: nkf32_bench [FIXTURE_FOLDER]
#include <uchardet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <iterator>
#include <string>
#include <vector>

#include "kanjicodes.h"
#include "nkf32.h"

namespace {

// Fixture base names; each needs a .utf8 file for the accuracy table and a .euc file for the speed
// page in the fixture folder.
const char *const kPieces[] = {"ch01", "ch02", "ch03", "ch04", "ch05", "ch06", "ch09", "ch10", "ch12", "pr01"};

// Pairs the iconv name that encodes the snippets with the nkf::Code that counts as a right answer
// for them.
struct CodeInfo {
    const char *ext;
    const char *iconvName;
    nkf::Code code;
};
// The four codes tested, in the order their rows print; the iconv name is both the target of the
// conversion from UTF-8 and the row label.
const CodeInfo kCodes[] = {
    {"jis", "ISO-2022-JP", nkf::Code::Jis},
    {"euc", "EUC-JP", nkf::Code::Euc},
    {"sjis", "CP932", nkf::Code::Sjis},
    {"utf8", "UTF-8", nkf::Code::Utf8},
};

// Reads the whole file as bytes; a missing fixture ends the program with status 2 rather than
// being measured as empty.
std::string readFile(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "nkf32_bench: cannot read %s\n", path.c_str());
        std::exit(2);
    }
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Whole-text iconv; returns false when iconv refuses a byte.
bool iconvAll(iconv_t cd, const std::string &in, std::string &out)
{
    ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // The first iconv call clears shift state left by an earlier text; the buffer of twice the
    // input plus 16 bytes must hold the whole result of one call, since any stop with -1 returns
    // false.
    out.resize(in.size() * 2 + 16);
    char *src = const_cast<char *>(in.data());
    std::size_t srcLeft = in.size();
    char *dst = out.data();
    std::size_t dstLeft = out.size();
    if (::iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1))
        return false;
    ::iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.resize(out.size() - dstLeft);
    return true;
}

// Maps uchardet's charset name onto the four Japanese codes; any other name, or none when
// handle_data fails, yields Ascii, which matches no entry of kCodes and so counts as a miss. It
// also serves as the fallback passed to nkf::detect.
nkf::Code uchardetAlone(std::string_view s)
{
    uchardet_t u = uchardet_new();
    std::string name;
    if (uchardet_handle_data(u, s.data(), s.size()) == 0) {
        uchardet_data_end(u);
        name = uchardet_get_charset(u);
    }
    uchardet_delete(u);
    if (name == "SHIFT_JIS")
        return nkf::Code::Sjis;
    if (name == "EUC-JP")
        return nkf::Code::Euc;
    if (name == "UTF-8")
        return nkf::Code::Utf8;
    if (name == "ISO-2022-JP")
        return nkf::Code::Jis;
    return nkf::Code::Ascii; // ASCII or a Western code page: wrong here
}

// The start of each character of a UTF-8 text.
std::vector<std::size_t> charStarts(const std::string &u)
{
    // A byte starts a character unless its top two bits are 10; for "aé" (61 C3 A9) the starts are
    // 0 and 1, and the end 3 is appended so every character, the last too, has a following start
    // to measure its length against.
    std::vector<std::size_t> v;
    for (std::size_t i = 0; i < u.size(); ++i)
        if ((static_cast<unsigned char>(u[i]) & 0xC0) != 0x80)
            v.push_back(i);
    v.push_back(u.size());
    return v;
}

void snippetAccuracy(const std::string &folder)
{
    const std::size_t lengths[] = {20, 50, 100};
    std::printf("Detection of snippets cut at character boundaries from the %zu fixture pages\n"
                "(every 5th character a start; snippets of pure ASCII left out). library: its byte rules;\n"
                "+uchardet: the rules, and uchardet when every code's rules are broken; uchardet: alone.\n"
                "damaged: the same snippets with one byte overwritten by a random byte 0x80-0xFF:\n\n",
                std::size(kPieces));
    std::printf("%-12s %6s %8s | %8s %8s %8s | damaged: %8s %8s %8s\n", "code", "bytes", "snippets", "library", "+uchardet",
                "uchardet", "library", "+uchardet", "uchardet");
    // A fixed seed makes the damaged positions and bytes the same from run to run; next returns
    // the new state shifted right by 8, dropping its low bits.
    unsigned seed = 932;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    for (const CodeInfo &c : kCodes) {
        // One converter per code serves all its snippets, since iconvAll resets its state on each
        // call.
        iconv_t cd = ::iconv_open(c.iconvName, "UTF-8");
        for (const std::size_t n : lengths) {
            std::size_t total = 0, lib = 0, withUch = 0, uch = 0, dLib = 0, dWithUch = 0, dUch = 0;
            for (const char *piece : kPieces) {
                const std::string text = readFile(folder + "/" + piece + ".utf8");
                const auto starts = charStarts(text);
                // A snippet starts at every 5th character; the bound leaves at least one
                // character, as the last entry of starts is the end of the text.
                for (std::size_t s = 0; s + 1 < starts.size(); s += 5) {
                    // The longest run of whole characters from s whose
                    // encoding takes at most n bytes.
                    std::string best, enc;
                    bool wide = false;
                    // Grows the snippet one character at a time and re-encodes the whole prefix
                    // until iconv refuses a character or the encoding passes n bytes; best keeps
                    // the last prefix that fit. With n 20 and two-byte Shift-JIS characters, ten
                    // fit and the eleventh makes 22.
                    for (std::size_t e = s + 1; e < starts.size(); ++e) {
                        const std::string sub = text.substr(starts[s], starts[e] - starts[s]);
                        if (!iconvAll(cd, sub, enc) || enc.size() > n)
                            break;
                        best = enc;
                        // A character counts as non-ASCII by its first UTF-8 byte; snippets with
                        // none are left out, and so are those whose first character alone fails or
                        // exceeds n.
                        wide = wide || static_cast<unsigned char>(text[starts[e - 1]]) >= 0x80;
                    }
                    if (!wide || best.empty())
                        continue;
                    ++total;
                    // Passing uchardetAlone to nkf::detect gives the "+uchardet" column.
                    const nkf::Code byLib = nkf::detect(best), byWithUch = nkf::detect(best, uchardetAlone);
                    lib += byLib == c.code;
                    withUch += byWithUch == c.code;
                    // With NKF32_BENCH_MISSES set in the environment, each snippet that the
                    // library or the rules with uchardet got wrong is printed as up to 60 bytes of
                    // its UTF-8 source.
                    if (std::getenv("NKF32_BENCH_MISSES") && (byLib != c.code || byWithUch != c.code))
                        std::printf("  miss: %s as %s (with uchardet: %s): %s\n", c.iconvName, nkf::codeName(byLib),
                                    nkf::codeName(byWithUch), text.substr(starts[s], 60).c_str());
                    uch += uchardetAlone(best) == c.code;
                    // The same snippet with one byte overwritten by a byte 0x80-0xFF.
                    std::string damaged = best;
                    // One draw picks the position and another the value, forced into 0x80-0xFF by
                    // the OR; the new byte can equal the old one, leaving that snippet unchanged.
                    damaged[next() % damaged.size()] = static_cast<char>(0x80 | (next() & 0x7F));
                    dLib += nkf::detect(damaged) == c.code;
                    dWithUch += nkf::detect(damaged, uchardetAlone) == c.code;
                    dUch += uchardetAlone(damaged) == c.code;
                }
            }
            // Shares of total; a code and length with no snippets prints 0% instead of dividing by
            // zero.
            auto pct = [&](std::size_t k) { return total ? 100.0 * static_cast<double>(k) / static_cast<double>(total) : 0.0; };
            std::printf("%-12s %6zu %8zu | %7.1f%% %7.1f%% %7.1f%% |          %7.1f%% %7.1f%% %7.1f%%\n", c.iconvName, n,
                        total, pct(lib), pct(withUch), pct(uch), pct(dLib), pct(dWithUch), pct(dUch));
        }
        ::iconv_close(cd);
    }
    std::printf("\n");
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Returns the fastest of the given number of calls to f, in seconds.
template <class F>
double bestOf(int runs, F f)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, seconds(std::chrono::steady_clock::now() - t0));
    }
    return best;
}

void speed(const std::string &folder, bool dense)
{
    // A 10 MB page: the EUC-JP pieces over and over (dense: only their
    // lines that hold Japanese text).
    std::string unit;
    for (const char *piece : kPieces) {
        const std::string euc = readFile(folder + "/" + piece + ".euc");
        if (!dense) {
            unit += euc;
            continue;
        }
        std::size_t pos = 0;
        // Splits the piece into lines that keep their '\n', the last one running to the end when
        // no newline closes it; the dense page keeps only lines with a byte of 0x80 or above.
        while (pos < euc.size()) {
            std::size_t end = euc.find('\n', pos);
            end = end == std::string::npos ? euc.size() : end + 1;
            const std::string line = euc.substr(pos, end - pos);
            if (std::any_of(line.begin(), line.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }))
                unit += line;
            pos = end;
        }
    }
    const std::size_t size = 10u * 1024 * 1024;
    std::string page;
    page.reserve(size + unit.size());
    // Whole copies of the unit are appended until the page reaches 10 MiB, so it can run past that
    // by up to one unit less a byte.
    while (page.size() < size)
        page += unit;
    std::size_t wide = 0;
    for (const char ch : page)
        wide += static_cast<unsigned char>(ch) >= 0x80;

    // The same page goes to a temporary file for the iconv program, which reads from disk.
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "nkf32_bench_page.euc";
    {
        std::ofstream f(file, std::ios::binary);
        f.write(page.data(), static_cast<std::streamsize>(page.size()));
    }
    const double mb = static_cast<double>(page.size()) / 1e6;
    std::printf("%s page: %.1f MB EUC-JP, %.0f%% of its bytes non-ASCII\n", dense ? "Dense" : "Whole", mb,
                100.0 * static_cast<double>(wide) / static_cast<double>(page.size()));

    std::vector<char> out(NkfOutputBound(page.size()));
    std::size_t needed = 0;
    SetNkfOption("-s");
    const double tAuto = bestOf(5, [&] { NkfConvertSafe(out.data(), out.size(), page.data(), page.size(), &needed); });
    // ours is copied from the detected-code runs before the -E runs write into the same buffer,
    // and is compared with iconv's output at the end.
    const std::string ours(out.data(), needed - 1);
    SetNkfOption("-s -E");
    const double tFixed = bestOf(5, [&] { NkfConvertSafe(out.data(), out.size(), page.data(), page.size(), &needed); });
    // Back to "-s" alone so that the timed detection runs without the fixed input code.
    SetNkfOption("-s");
    const double tDetect = bestOf(5, [&] { NkfDetect(page.data(), page.size()); });

    iconv_t cd = ::iconv_open("CP932", "EUC-JP");
    std::string theirs;
    const double tIconv = bestOf(5, [&] { iconvAll(cd, page, theirs); });
    ::iconv_close(cd);

    // The path is quoted for the shell and the output thrown away, so the time covers process
    // start, reading and conversion; status comes from the last of the three runs.
    const std::string cmd = "iconv -f EUC-JP -t CP932 '" + file.string() + "' > /dev/null";
    int status = 0;
    const double tProgram = bestOf(3, [&] { status = std::system(cmd.c_str()); });
    std::filesystem::remove(file);

    std::printf("  nkf32, code detected      %8.1f ms  %7.1f MB/s\n", tAuto * 1e3, mb / tAuto);
    std::printf("  nkf32, input fixed (-E)   %8.1f ms  %7.1f MB/s\n", tFixed * 1e3, mb / tFixed);
    std::printf("  nkf32 detection alone     %8.1f ms  %7.1f MB/s\n", tDetect * 1e3, mb / tDetect);
    std::printf("  iconv(3) in this process  %8.1f ms  %7.1f MB/s\n", tIconv * 1e3, mb / tIconv);
    std::printf("  iconv -f EUC-JP -t CP932  %8.1f ms  %7.1f MB/s%s\n", tProgram * 1e3, mb / tProgram,
                status == 0 ? "" : "  (failed)");
    // Ratios above 1 mean nkf32 with detection was the faster.
    std::printf("  speed of nkf32 (detected) against the iconv program: %.2fx; against iconv(3): %.2fx\n",
                tProgram / tAuto, tIconv / tAuto);
    std::printf("  output equal to iconv's: %s\n\n", ours == theirs ? "yes" : "NO");
}

} // namespace

int main(int argc, char **argv)
{
    // Without an argument the fixtures come from NKF32_FIXTURES; the accuracy table prints first,
    // then the speed on the whole page and on the dense page.
    const std::string folder = argc > 1 ? argv[1] : NKF32_FIXTURES;
    snippetAccuracy(folder);
    speed(folder, false);
    speed(folder, true);
    return 0;
}
