#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace veltaro::draw {

// The draw's source of chance: xoshiro256** seeded through splitmix64. Written out here
// rather than taken from <random>, whose distributions differ between standard
// libraries, so that one seed gives one draw wherever it is drawn again.
class DrawRandom {
public:
    explicit DrawRandom(std::uint64_t seed) {
        for (std::uint64_t& word : state_) {
            seed += 0x9E3779B97F4A7C15ULL;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            word = z ^ (z >> 31);
        }
    }

    std::uint64_t next() {
        const std::uint64_t result = rotate(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = rotate(state_[3], 45);
        return result;
    }

    // A whole number from 0 to bound - 1 (bound > 0), without the bias of a plain modulo
    // (Lemire's multiply and reject).
    int below(int bound) {
        const auto range = static_cast<std::uint64_t>(bound);
        while (true) {
            const Wide product = static_cast<Wide>(next()) * range;
            const auto low = static_cast<std::uint64_t>(product);
            if (low >= range || low >= (0 - range) % range) {
                return static_cast<int>(product >> 64);
            }
        }
    }

    // A number in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

    template <typename T>
    void shuffle(std::vector<T>& items) {
        for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
            std::swap(items[static_cast<std::size_t>(i)], items[static_cast<std::size_t>(below(i + 1))]);
        }
    }

private:
    __extension__ using Wide = unsigned __int128;

    static std::uint64_t rotate(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t state_[4];
};

}  // namespace veltaro::draw
