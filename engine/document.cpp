#include "document.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <future>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "textfile.h"

namespace engine {

namespace {

constexpr std::size_t kCheckBytes = 129;

struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

struct Mapping {
    void *at = nullptr;
    std::size_t size = 0;
    ~Mapping()
    {
        if (at)
            ::munmap(at, size);
    }
};

std::string_view beforeNul(std::string_view bytes)
{
    if (const void *nul = std::memchr(bytes.data(), '\0', bytes.size()))
        return bytes.substr(0, static_cast<std::size_t>(static_cast<const char *>(nul) - bytes.data()));
    return bytes;
}

LoadedDocument failed(LoadOutcome outcome, std::string message = {}, int errorNumber = 0)
{
    LoadedDocument d;
    d.outcome = outcome;
    d.message = std::move(message);
    d.errorNumber = errorNumber;
    return d;
}

// Whether the converter would give `bytes` back unchanged, and if so their
// text with its line breaks in `text`. A large mapped page is asked on a
// second thread while its line breaks are made on this one: the answer is
// nearly always yes, and the two walks over the page then cost one. When
// the answer is no, `text` is thrown away by the caller; the released pages
// of a mapped file come back from the file for the conversion.
bool keepsWhileNormalizing(std::string_view bytes, const Conversion &conversion,
                           const std::function<void(std::size_t)> &release, std::string &text)
{
    constexpr std::size_t kAlongside = std::size_t{4} << 20;
    if (!release || bytes.size() < kAlongside) {
        if (!conversion.keeps(bytes))
            return false;
        text = release ? normalizeLineBreaks(bytes, release) : normalizeLineBreaks(bytes);
        return true;
    }
    std::future<bool> keeps = std::async(std::launch::async, [&] { return conversion.keeps(bytes); });
    try {
        text = normalizeLineBreaks(bytes, release);
    } catch (...) {
        keeps.wait();
        throw;
    }
    return keeps.get();
}

// The steps after the text check: conversion, line breaks, the size limit.
LoadedDocument finish(std::string_view bytes, const LoadRequest &request, const std::string &name, bool prepared,
                      const std::function<void(std::size_t)> &release = {})
{
    LoadedDocument d;
    bytes = beforeNul(bytes);
    if (bytes.size() > request.maxBytes)
        return failed(LoadOutcome::TooLarge, common::tooLargeText(name, request.maxBytes));
    try {
        if (request.conversion) {
            if (!prepared) {
                d.outcome = LoadOutcome::Loaded; // a refused option converts nothing: the empty text
                return d;
            }
            if (request.conversion->keeps && keepsWhileNormalizing(bytes, *request.conversion, release, d.text)) {
                if (d.text.size() > request.maxBytes)
                    return failed(LoadOutcome::TooLarge, common::tooLargeText(name, request.maxBytes));
                d.outcome = LoadOutcome::Loaded;
                return d;
            }
            d.text = std::string();
            std::string converted;
            if (!request.conversion->convert(bytes, converted))
                return failed(LoadOutcome::ConversionFailed);
            if (release)
                release(bytes.size());
            // The lead-byte rule is the Shift-JIS one, so it runs on the
            // converted text: on the page's own code it would take a break
            // after a UTF-8 or EUC-JP byte for a second byte.
            d.text = normalizeLineBreaks(converted);
        } else {
            d.text = release ? normalizeLineBreaks(bytes, release) : normalizeLineBreaks(bytes);
        }
    } catch (const std::bad_alloc &) {
        return failed(LoadOutcome::TooLarge, common::tooLargeText(name, bytes.size()));
    }
    if (d.text.size() > request.maxBytes)
        return failed(LoadOutcome::TooLarge, common::tooLargeText(name, request.maxBytes));
    d.outcome = LoadOutcome::Loaded;
    return d;
}

LoadOutcome verdictOutcome(TextVerdict v)
{
    switch (v) {
    case TextVerdict::Text:
        return LoadOutcome::Loaded;
    case TextVerdict::NotText:
        return LoadOutcome::NotText;
    default:
        return LoadOutcome::EndOfFile;
    }
}

bool prepare(const LoadRequest &request)
{
    return !request.conversion || !request.conversion->prepare || request.conversion->prepare();
}

} // namespace

LoadedDocument loadDocumentBytes(std::string_view bytes, const LoadRequest &request)
{
    const TextVerdict v = checkTextBytes(bytes.substr(0, std::min(bytes.size(), kCheckBytes)));
    if (v != TextVerdict::Text)
        return failed(verdictOutcome(v));
    const bool prepared = prepare(request);
    return finish(bytes, request, "", prepared);
}

LoadedDocument loadDocument(const std::string &path, const LoadRequest &request)
{
    Fd f;
    f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (f.fd < 0)
        return failed(LoadOutcome::CannotOpen, {}, errno);
    struct stat st {};
    if (::fstat(f.fd, &st) != 0)
        return failed(LoadOutcome::CannotOpen, {}, errno);
    if (S_ISDIR(st.st_mode))
        return failed(LoadOutcome::CannotOpen, {}, EISDIR);

    // A regular file is mapped: the check and the load see the same bytes.
    Mapping map;
    if (S_ISREG(st.st_mode) && st.st_size > 0) {
        void *m = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, f.fd, 0);
        if (m != MAP_FAILED) {
            map.at = m;
            map.size = static_cast<std::size_t>(st.st_size);
            const std::string_view bytes(static_cast<const char *>(m), map.size);
            const TextVerdict v = checkTextBytes(bytes.substr(0, std::min(bytes.size(), kCheckBytes)));
            if (v != TextVerdict::Text)
                return failed(verdictOutcome(v));
            const bool prepared = prepare(request);
            // Read ahead in large pieces now that the whole file is wanted.
            (void)::madvise(m, map.size, MADV_SEQUENTIAL);
            (void)::madvise(m, map.size, MADV_WILLNEED);
            // The bytes that are done with leave memory while the text is
            // made, so that the two are never both whole in memory.
            const auto base = reinterpret_cast<std::uintptr_t>(m);
            const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
            std::size_t released = 0;
            auto release = [&](std::size_t consumed) {
                const std::size_t upTo = consumed > 65536 ? (consumed - 65536) / page * page : 0;
                if (upTo > released) {
                    (void)::madvise(reinterpret_cast<void *>(base + released), upTo - released, MADV_DONTNEED);
                    released = upTo;
                }
            };
            return finish(bytes, request, path, prepared, release);
        }
    }

    // Pipes, FIFOs, devices, /proc files: the first bytes decide, then the
    // rest is read from the same open.
    std::string data(kCheckBytes, '\0');
    std::size_t used = 0;
    TextVerdict v = TextVerdict::EndOfFile;
    while (used < kCheckBytes) {
        const ssize_t k = ::read(f.fd, data.data() + used, kCheckBytes - used);
        if (k < 0) {
            if (errno == EINTR)
                continue;
            return failed(LoadOutcome::ReadError, common::systemErrorText(errno));
        }
        used += static_cast<std::size_t>(k);
        v = checkTextBytes(std::string_view(data.data(), used));
        if (v != TextVerdict::EndOfFile || k == 0)
            break;
    }
    if (v != TextVerdict::Text)
        return failed(verdictOutcome(v));
    const bool prepared = prepare(request);
    common::ReadLimits limits;
    limits.maxBytes = request.maxBytes;
    limits.stopAtNul = true;
    try {
        used = common::readRemaining(f.fd, data, used, limits, path);
    } catch (const common::TooLargeError &e) {
        return failed(LoadOutcome::TooLarge, e.what());
    } catch (const common::FileError &e) {
        return failed(LoadOutcome::ReadError, e.what());
    }
    data.resize(used);
    return finish(data, request, path, prepared);
}

} // namespace engine
