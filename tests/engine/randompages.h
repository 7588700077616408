#pragma once
// Pages made of random pieces of markup, the same for the same seed, for the
// property tests of the pass, the tree and saving.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class RandomPages {
public:
    // Each page holds fewer than `maxPieces` pieces drawn from `pieces`.
    RandomPages(std::uint32_t seed, std::vector<std::string_view> pieces, std::uint32_t maxPieces)
        : seed_(seed), pieces_(std::move(pieces)), maxPieces_(maxPieces)
    {
    }

    std::string next()
    {
        std::string page;
        const std::uint32_t count = draw() % maxPieces_;
        for (std::uint32_t k = 0; k < count; ++k)
            page += pieces_[draw() % pieces_.size()];
        return page;
    }

private:
    std::uint32_t draw()
    {
        seed_ = seed_ * 1664525u + 1013904223u;
        return seed_ >> 16;
    }

    std::uint32_t seed_;
    std::vector<std::string_view> pieces_;
    std::uint32_t maxPieces_;
};
